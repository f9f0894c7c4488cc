// rtl-tables: the notation in which the runtime declaration tables are
// written. A row reads like the runtime procedure's own declaration: name,
// emitted symbol, result, calling convention, callback, flags, then its
// parameters by mode and type; the parameter count follows from the list.
#pragma once

#include <initializer_list>

#include "rtl-decl.h"
#include "zq.h"

// The calling convention of a row that uses the target's default one.
constexpr int32_t ccDefault = -1;

// One pointer level more.
constexpr TypeWord ptrTo(TypeWord t) { return typeAddPtr(t); }

// Const on the level the callee reads: the value or reference itself, or the
// data a pointer points to.
constexpr TypeWord cst(TypeWord t)
{
    return t | (1u << (typeConstShift + typePtrDepth(t)));
}

constexpr DeclParamSlot byVal(TypeWord t) { return {t, pmByVal, zqFalse, 0}; }
constexpr DeclParamSlot byValOpt(TypeWord t, int32_t def) { return {t, pmByVal, zqTrue, def}; }
constexpr DeclParamSlot byRef(TypeWord t) { return {t, pmByRef, zqFalse, 0}; }
constexpr DeclParamSlot byRefOpt(TypeWord t, int32_t def) { return {t, pmByRef, zqTrue, def}; }
constexpr DeclParamSlot byDesc(TypeWord t) { return {t, pmByDesc, zqFalse, 0}; }
// The "..." of a variadic procedure; its arguments are passed as pointers to any.
constexpr DeclParamSlot varArgs() { return {typeNone, pmVarArg, zqFalse, 0}; }

// A by-value pointer to a procedure whose prototype follows: the next
// protoParams slots are the prototype's parameters, the slot after them
// (protoResult) its result type.
constexpr DeclParamSlot byValProcPtr(int32_t protoParams)
{
    return {ptrTo(btFunction), pmByVal, zqTrue, protoParams};
}
constexpr DeclParamSlot protoResult(TypeWord t) { return {t, pmNone, zqFalse, 0}; }

constexpr DeclTableRow declRow(const char *name, const char *alias, TypeWord result,
                               int32_t callConv, DeclRowCallback callback, uint32_t flags,
                               std::initializer_list<DeclParamSlot> params = {})
{
    DeclTableRow row{name, alias, result, callConv, callback, flags, int32_t(params.size()), {}};
    int32_t i = 0;
    for (const DeclParamSlot &p : params)
        row.params[i++] = p;
    return row;
}

// The row that ends a table.
constexpr DeclTableRow declEnd() { return DeclTableRow{}; }

// Rows in a table, the closing null row not counted.
constexpr int32_t declRowCount(const DeclTableRow *table)
{
    int32_t n = 0;
    while (table[n].name)
        n++;
    return n;
}
