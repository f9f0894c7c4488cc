// rtl-array-build: the calls of dynamic arrays: REDIM (with PRESERVE, and
// from another array), ERASE, clearing and destruction, LBOUND/UBOUND and
// the bound check; for structure elements the runtime gets the default
// constructor and the destructor, which must be callable as plain cdecl
// procedures of the element.
#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl.h"
#include "symb-lookup.h"
#include "symb-udt.h"

// ---- element procedures ----------------------------------------------------

void rtlCheckElemCtor(SymbolRecord *ctor, zqbool checkAccess, zqbool isErase)
{
    // A null constructor is accepted, since element types need not have one. Problems are only
    // reported: nothing is returned, and the callers go on to build the call.
    if (!ctor)
        return;
    if (checkAccess && !symtabIsVisibleHere(ctor))
        diagError(204, false, nullptr);
    if (ctor->proc.callConv != ccCdecl)
        diagError(isErase ? 174 : 171, false, nullptr);
    // The single parameter is the element itself. A constructor with a second parameter has a
    // count of 2 and is rejected, because the count makes no exception for optional ones.
    if (ctor->proc.paramCount != 1)
        diagError(isErase ? 176 : 173, false, nullptr);
}

// Same scheme as for the constructor, with its own error numbers and without a parameter count
// check.
void rtlCheckElemDtor(SymbolRecord *dtor, zqbool checkAccess, zqbool isErase)
{
    if (!dtor)
        return;
    if (checkAccess && !symtabIsVisibleHere(dtor))
        diagError(206, false, nullptr);
    if (dtor->proc.callConv != ccCdecl)
        diagError(isErase ? 175 : 172, false, nullptr);
}

void rtlElemCtorDtor(TypeWord type, SymbolRecord *subtype, SymbolRecord **ctor,
                     SymbolRecord **dtor)
{
    *ctor = *dtor = nullptr;
    // Anything but a structure with a known subtype leaves both results null, which the builders
    // below take as the sign to use the calls for plain or string elements.
    if (typeLow(type) != btStruct || !subtype)
        return;
    *ctor = symtabUdtDefaultCtor(subtype);
    *dtor = symtabUdtDtor(subtype);
}

// Makes the constructor or destructor argument of a runtime call; a constant 0 stands for an
// absent procedure.
SyntaxNode *rtlProcAddrOrZero(SymbolRecord *proc)
{
    if (!proc)
        return rtlIntConst(0);
    // The procedure is referred to only by address here, so it is marked as accessed explicitly.
    proc->status |= ssAccessed;
    return astMakeAddrOf(astMakeVar(proc, 0, typeNone, nullptr));
}

// The symbol of an array expression (the variable, or the whole array).
static SymbolRecord *arraySymbol(const SyntaxNode *array)
{
    // Follows the left links down to the first symbol that is not a procedure. Returns null for a
    // null tree or when the chain holds no such symbol.
    for (; array; array = array->l)
        if (array->sym && array->sym->symClass != scProc)
            return array->sym;
    return nullptr;
}

// The element procedures of a structure element type; a structure with
// constructors but no default one cannot have its elements made.
static void structProcs(const SyntaxNode *array, SymbolRecord **ctor, SymbolRecord **dtor)
{
    rtlElemCtorDtor(array->dtype, array->subtype, ctor, dtor);
    // Error 183 covers a structure that has some constructor but no default one. A structure
    // without any constructor passes.
    if (typeLow(array->dtype) == btStruct && array->subtype && !*ctor &&
        symtabUdtAnyCtor(array->subtype))
        diagError(183, false, nullptr);
}

// ---- clearing, erasing, destruction ----------------------------------------

SyntaxNode *rtlBuildArrayClear(SyntaxNode *array)
{
    if (!array)
        return nullptr;
    SymbolRecord *ctor, *dtor;
    structProcs(array, &ctor, &dtor);
    TypeWord type = array->dtype;
    if (ctor || dtor) {
        // Clearing reports under the ERASE set of error numbers (174 to 176), since isErase is
        // passed as true.
        rtlCheckElemCtor(ctor, zqTrue, zqTrue);
        rtlCheckElemDtor(dtor, zqTrue, zqTrue);
        return rtlCallWith(rpiArrayClearObj, "zq_ArrayClearObj",
                           {{array, type}, {rtlProcAddrOrZero(ctor)}, {rtlProcAddrOrZero(dtor)}});
    }
    // String arrays go to the string destruction call, so that the strings are released and not
    // just overwritten.
    if (typeLow(type) == btString)
        return rtlCallWith(rpiArrayDestructStr, "zq_ArrayDestructStr", {{array, type}});
    return rtlCallWith(rpiArrayClear, "zq_ArrayClear", {{array, type}});
}

// isErase selects the ERASE call; without it the array is only destroyed. checkFlag decides
// whether the destructor's visibility is tested. A null result for a valid array can mean that no
// call is needed, not that something failed.
SyntaxNode *rtlBuildArrayErase(SyntaxNode *array, zqbool isErase, zqbool checkFlag)
{
    if (!array)
        return nullptr;
    SymbolRecord *ctor, *dtor;
    structProcs(array, &ctor, &dtor);
    TypeWord type = array->dtype;
    if (ctor || dtor) {
        rtlCheckElemDtor(dtor, checkFlag, zqTrue);
        if (isErase)
            return rtlCallWith(rpiArrayEraseObj, "zq_ArrayEraseObj",
                               {{array, type}, {rtlProcAddrOrZero(ctor)}, {rtlProcAddrOrZero(dtor)}});
        // Destruction leaves no elements to construct again, so this call takes the destructor
        // alone.
        return rtlCallWith(rpiArrayDestructObj, "zq_ArrayDestructObj",
                           {{array, type}, {rtlProcAddrOrZero(dtor)}});
    }
    if (typeLow(type) == btString)
        return isErase ? rtlCallWith(rpiArrayStrErase, "zq_ArrayStrErase", {{array, type}})
                       : rtlCallWith(rpiArrayDestructStr, "zq_ArrayDestructStr", {{array, type}});
    if (isErase)
        return rtlCallWith(rpiArrayErase, "zq_ArrayErase", {{array, type}});
    // Nothing to destroy.
    astDiscardTree(array);
    // Plain elements need no destruction. The array tree was still taken over from the caller,
    // which is why it is discarded before returning.
    return nullptr;
}

// ---- REDIM -----------------------------------------------------------------

static SyntaxNode *asInteger(SyntaxNode *bound)
{
    // A null bound and one that is already btInteger pass through unchanged.
    if (!bound || typeLow(bound->dtype) == btInteger)
        return bound;
    SyntaxNode *converted = astMakeConversion(btInteger, nullptr, bound, 0, nullptr);
    // A failed conversion leaves the operand with this function, so it is released here; the
    // caller sees null and must not discard that bound again.
    if (!converted)
        astDiscardTree(bound);
    return converted;
}

// bounds holds 2 * dimCount trees, a lower and an upper bound for each dimension. The function
// takes over the array and all bounds, so every early return has to release whatever has not yet
// gone into the call.
SyntaxNode *rtlBuildArrayRedim(SyntaxNode *array, int32_t dimCount, SyntaxNode *const *bounds,
                               zqbool preserve, zqbool clear)
{
    // Releases the bounds from index from onwards; a null bounds array is tolerated.
    auto discardBounds = [&](int32_t from) {
        for (int32_t i = from; bounds && i < 2 * dimCount; i++)
            astDiscardTree(bounds[i]);
    };
    SymbolRecord *sym = arraySymbol(array);
    if (!array || !sym) {
        astDiscardTree(array);
        discardBounds(0);
        return nullptr;
    }
    SymbolRecord *ctor, *dtor;
    // Element type and length come from the declared symbol, while the array argument is passed
    // with the type of the expression.
    rtlElemCtorDtor(sym->type, sym->subtype, &ctor, &dtor);
    TypeWord type = array->dtype;
    bool objects = ctor || dtor;
    SyntaxNode *call = nullptr;
    // With a constructor or destructor the runtime gets their addresses in place of the clear and
    // is-string flags, so clear has no effect on this path.
    if (objects) {
        rtlCheckElemCtor(ctor, zqTrue, zqFalse);
        rtlCheckElemDtor(dtor, zqTrue, zqFalse);
        call = preserve ? rtlCallWith(rpiArrayRedimPresvObj, "zq_ArrayRedimPresvObj",
                                      {{array, type}, {rtlUintConst(uint64_t(sym->length))},
                                       {rtlProcAddrOrZero(ctor)}, {rtlProcAddrOrZero(dtor)},
                                       {rtlUintConst(uint64_t(dimCount))}})
                        : rtlCallWith(rpiArrayRedimObj, "zq_ArrayRedimObj",
                                      {{array, type}, {rtlUintConst(uint64_t(sym->length))},
                                       {rtlProcAddrOrZero(ctor)}, {rtlProcAddrOrZero(dtor)},
                                       {rtlUintConst(uint64_t(dimCount))}});
    } else {
        // Flags are passed as -1 for true and 0 for false.
        int64_t isString = typeLow(sym->type) == btString ? -1 : 0;
        call = preserve ? rtlCallWith(rpiArrayRedimPresvEx, "zq_ArrayRedimPresvEx",
                                      {{array, type}, {rtlUintConst(uint64_t(sym->length))},
                                       {rtlLongConst(clear ? -1 : 0)}, {rtlLongConst(isString)},
                                       {rtlUintConst(uint64_t(dimCount))}})
                        : rtlCallWith(rpiArrayRedimEx, "zq_ArrayRedimEx",
                                      {{array, type}, {rtlUintConst(uint64_t(sym->length))},
                                       {rtlLongConst(clear ? -1 : 0)}, {rtlLongConst(isString)},
                                       {rtlUintConst(uint64_t(dimCount))}});
    }
    // The bounds follow the fixed arguments as variable ones, so no declared parameter type would
    // convert them; asInteger does that first. For dimCount 2 four values are added, and the
    // dimension count passed earlier tells the runtime how many to read.
    for (int32_t i = 0; call && i < 2 * dimCount; i++) {
        if (!rtlAddArg(&call, asInteger(bounds[i]), btInteger)) {
            // Bound i is already used up, so the cleanup starts after it: a failure at index 1 of
            // 4 releases 2 and 3.
            discardBounds(i + 1);
            return nullptr;
        }
    }
    // The call itself could not be built, so the loop above never ran and all bounds are still
    // held here.
    if (!call) {
        discardBounds(0);
        return nullptr;
    }
    return rtlWrapErrorCheck(call);
}

// The element type is given by the caller and not read from either array.
SyntaxNode *rtlBuildArrayRedimTo(SyntaxNode *dst, SyntaxNode *src, uint32_t elemType,
                                 SymbolRecord *elemSubtype)
{
    SymbolRecord *ctor, *dtor;
    rtlElemCtorDtor(elemType, elemSubtype, &ctor, &dtor);
    // Visibility is not checked for this form, but calling convention and parameter count still
    // are.
    rtlCheckElemCtor(ctor, zqFalse, zqFalse);
    rtlCheckElemDtor(dtor, zqFalse, zqFalse);
    int64_t isString = typeLow(elemType) == btString ? -1 : 0;
    SyntaxNode *call = rtlCallWith(rpiArrayRedimTo, "zq_ArrayRedimTo",
                                   {{dst}, {src}, {rtlLongConst(isString)},
                                    {rtlProcAddrOrZero(ctor)}, {rtlProcAddrOrZero(dtor)}});
    return call ? rtlWrapErrorCheck(call) : nullptr;
}

// ---- bounds ----------------------------------------------------------------

SyntaxNode *rtlBuildArrayBound(SyntaxNode *array, SyntaxNode *dimension, zqbool isLower)
{
    // Both calls take the array by descriptor and the dimension as a btInteger by value, so they
    // differ only in the procedure called.
    if (isLower)
        return rtlCallWith(rpiArrayLBound, "zq_ArrayLBound", {{array}, {dimension}});
    return rtlCallWith(rpiArrayUBound, "zq_ArrayUBound", {{array}, {dimension}});
}

// Builds the check of one index and takes over index, lower and upper. A null lower selects the
// form with an upper bound only.
SyntaxNode *rtlBuildBoundCheck(SyntaxNode *index, SyntaxNode *lower, SyntaxNode *upper,
                               int32_t line, const char *moduleName)
{
    SyntaxNode *checked = index ? astMakeConversion(btInteger, nullptr, index, convNoConstWarning,
                                                    nullptr)
                                : nullptr;
    if (!checked) {
        // index is released along with the bounds because a failed conversion does not consume it.
        rtlDiscardArgs({{index}, {lower}, {upper}});
        return nullptr;
    }
    // A missing module name becomes an empty literal, so the runtime gets a string in every case.
    SyntaxNode *module = astMakeZstrLiteral(moduleName ? moduleName : "");
    if (lower)
        return rtlCallWith(rpiArrayBoundChk, "zq_ArrayBoundChk",
                           {{checked}, {lower, btInteger}, {upper, btInteger},
                            {rtlLongConst(line)}, {module}});
    // This procedure declares index and upper bound as unsigned. An index of -1 thus arrives as
    // the largest value, above any ordinary upper bound, so no separate lower bound has to be
    // passed.
    return rtlCallWith(rpiArraySngBoundChk, "zq_ArraySngBoundChk",
                       {{checked}, {upper, btInteger}, {rtlLongConst(line)}, {module}});
}
