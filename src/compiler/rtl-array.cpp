// rtl-array: the declarations of the runtime's dynamic-array procedures:
// REDIM with and without PRESERVE, REDIM to another array's shape,
// clearing, erasing and destroying, the bounds and the index checks.
#include "rtl-tables.h"

extern constexpr DeclTableRow rtlArrayDeclTable[] = {
    // array, element length, clear flag, is-string flag, dimension count,
    // then the lower and upper bound of every dimension
    declRow("zq_ArrayRedimEx", nullptr, btLong, ccCdecl, nullptr, 0,
            {byDesc(btAny), byVal(cst(btUinteger)), byVal(cst(btLong)), byVal(cst(btLong)),
             byVal(cst(btUinteger)), DeclParamSlot{typeNone | declConst, pmVarArg, zqFalse, 0}}),
    declRow("zq_ArrayRedimPresvEx", nullptr, btLong, ccCdecl, nullptr, 0,
            {byDesc(btAny), byVal(cst(btUinteger)), byVal(cst(btLong)), byVal(cst(btLong)),
             byVal(cst(btUinteger)), DeclParamSlot{typeNone | declConst, pmVarArg, zqFalse, 0}}),
    // array, element length, constructor, destructor, dimension count, bounds
    declRow("zq_ArrayRedimObj", nullptr, btLong, ccCdecl, nullptr, 0,
            {byDesc(btAny), byVal(cst(btUinteger)), byVal(ptrTo(btAny)), byVal(ptrTo(btAny)),
             byVal(cst(btUinteger)), varArgs()}),
    declRow("zq_ArrayRedimPresvObj", nullptr, btLong, ccCdecl, nullptr, 0,
            {byDesc(btAny), byVal(cst(btUinteger)), byVal(ptrTo(btAny)), byVal(ptrTo(btAny)),
             byVal(cst(btUinteger)), varArgs()}),
    // destination, source, is-string flag, constructor, destructor
    declRow("zq_ArrayRedimTo", nullptr, btLong, ccDefault, nullptr, 0,
            {byDesc(btAny), byDesc(btAny), byVal(cst(btLong)), byVal(ptrTo(btAny)),
             byVal(ptrTo(btAny))}),
    declRow("zq_ArrayDestructObj", nullptr, btAny, ccDefault, nullptr, 0,
            {byDesc(btAny), byVal(ptrTo(btAny))}),
    declRow("zq_ArrayDestructStr", nullptr, btAny, ccDefault, nullptr, 0, {byDesc(btAny)}),
    declRow("zq_ArrayClear", nullptr, btLong, ccDefault, nullptr, 0, {byDesc(btAny)}),
    declRow("zq_ArrayClearObj", nullptr, btLong, ccDefault, nullptr, 0,
            {byDesc(btAny), byVal(ptrTo(btAny)), byVal(ptrTo(btAny))}),
    declRow("zq_ArrayErase", nullptr, btLong, ccDefault, nullptr, 0, {byDesc(btAny)}),
    declRow("zq_ArrayEraseObj", nullptr, btLong, ccDefault, nullptr, 0,
            {byDesc(btAny), byVal(ptrTo(btAny)), byVal(ptrTo(btAny))}),
    declRow("zq_ArrayStrErase", nullptr, btAny, ccDefault, nullptr, 0, {byDesc(btAny)}),
    declRow("zq_ArrayLBound", nullptr, btInteger, ccDefault, nullptr, 0,
            {byDesc(cst(btAny)), byVal(cst(btInteger))}),
    declRow("zq_ArrayUBound", nullptr, btInteger, ccDefault, nullptr, 0,
            {byDesc(cst(btAny)), byVal(cst(btInteger))}),
    // index, (lower bound,) upper bound, line, module name
    declRow("zq_ArraySngBoundChk", nullptr, ptrTo(btAny), ccDefault, nullptr, DeclSideEffectFree,
            {byVal(cst(btUinteger)), byVal(cst(btUinteger)), byVal(cst(btLong)),
             byVal(cst(ptrTo(btZstring)))}),
    declRow("zq_ArrayBoundChk", nullptr, ptrTo(btAny), ccDefault, nullptr, DeclSideEffectFree,
            {byVal(cst(btInteger)), byVal(cst(btInteger)), byVal(cst(btInteger)),
             byVal(cst(btLong)), byVal(cst(ptrTo(btZstring)))}),
    declEnd(),
};

void rtlArraysInit()
{
    rtlLoadDeclTable(rtlArrayDeclTable);
}
