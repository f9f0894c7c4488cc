// rtl-math: the declarations behind the operators that have no instruction
// (power, 64-bit division and remainder on 32-bit code, the unary math
// operators a backend refuses, as overload sets of single and double
// routines), RANDOMIZE and RND, the memory procedures (null-pointer check,
// SWAP, block copies, the C-library allocation keywords) and the type test.
#include "rtl-tables.h"

namespace {

// Handed to the randomize and rnd rows alone; the other rows of the math table pass a null
// callback.
constexpr DeclRowCallback randomLibs = rtlCbRandomLibs;

// One member of a math overload set, a C-library or runtime routine of one
// operand.
constexpr DeclTableRow unaryMath(const char *set, const char *alias, TypeWord result,
                                 int32_t callConv, TypeWord operand)
{
    // DeclOverloaded lets several rows carry the same set name, so "{asin}" stands for both asinf
    // and asin and the operand type picks between them. The calling convention is a parameter
    // because the C routines need ccCdecl while the zq_ routines use ccDefault.
    return declRow(set, alias, result, callConv, nullptr, DeclOverloaded, {byVal(operand)});
}

// One type serves as result and as both operands, so atan2f is single throughout and atan2 is
// double throughout. The convention is fixed to ccCdecl, since the set holds C-library routines
// only.
constexpr DeclTableRow binaryMath(const char *set, const char *alias, TypeWord t)
{
    return declRow(set, alias, t, ccCdecl, nullptr, DeclOverloaded, {byVal(t), byVal(t)});
}

// The slot for sizes and counts that must be given; an optional one, such as the size of
// callocate, is spelled out in its row.
constexpr DeclParamSlot constUinteger = byVal(cst(btUinteger));

} // namespace

// A row pairs the name the compiler looks up with the symbol that is linked: rtlBuildPow asks for
// "zq_Pow" and the call goes to pow. The builders in rtl-math-build.cpp repeat these names and the
// braced set names as strings, so a renamed row must be renamed there too. The members of {sgn}
// return a long whatever their operand, unlike {abs}, {fix} and {frac}, which keep the operand
// type. declEnd() closes the table.
extern constexpr DeclTableRow rtlMathDeclTable[] = {
    declRow("zq___divdi3", "__divdi3", btLongint, ccCdecl, nullptr, 0,
            {byVal(btLongint), byVal(btLongint)}),
    declRow("zq___udivdi3", "__udivdi3", btUlongint, ccCdecl, nullptr, 0,
            {byVal(btUlongint), byVal(btUlongint)}),
    declRow("zq___moddi3", "__moddi3", btLongint, ccCdecl, nullptr, 0,
            {byVal(btLongint), byVal(btLongint)}),
    declRow("zq___umoddi3", "__umoddi3", btUlongint, ccCdecl, nullptr, 0,
            {byVal(btUlongint), byVal(btUlongint)}),
    declRow("zq___fixunsdfdi", "__fixunsdfdi", btUlongint, ccCdecl, nullptr, 0,
            {byVal(btDouble)}),
    declRow("zq_Pow", "pow", btDouble, ccCdecl, nullptr, 0, {byVal(btDouble), byVal(btDouble)}),
    // seed, algorithm
    declRow("randomize", "zq_Randomize", btAny, ccDefault, randomLibs, 0,
            {byValOpt(btDouble, -1), byValOpt(btLong, 0)}),
    declRow("rnd", "zq_Rnd", btDouble, ccDefault, randomLibs, 0, {byValOpt(btSingle, 1)}),
    unaryMath("{asin}", "asinf", btSingle, ccCdecl, btSingle),
    unaryMath("{asin}", "asin", btDouble, ccCdecl, btDouble),
    unaryMath("{acos}", "acosf", btSingle, ccCdecl, btSingle),
    unaryMath("{acos}", "acos", btDouble, ccCdecl, btDouble),
    unaryMath("{tan}", "tanf", btSingle, ccCdecl, btSingle),
    unaryMath("{tan}", "tan", btDouble, ccCdecl, btDouble),
    unaryMath("{atan}", "atanf", btSingle, ccCdecl, btSingle),
    unaryMath("{atan}", "atan", btDouble, ccCdecl, btDouble),
    unaryMath("{abs}", "abs", btLong, ccCdecl, btLong),
    unaryMath("{abs}", "llabs", btLongint, ccCdecl, btLongint),
    unaryMath("{abs}", "fabsf", btSingle, ccCdecl, btSingle),
    unaryMath("{abs}", "fabs", btDouble, ccCdecl, btDouble),
    unaryMath("{sgn}", "zq_SGNi", btLong, ccDefault, btLong),
    unaryMath("{sgn}", "zq_SGNl", btLong, ccDefault, btLongint),
    unaryMath("{sgn}", "zq_SGNSingle", btLong, ccDefault, btSingle),
    unaryMath("{sgn}", "zq_SGNDouble", btLong, ccDefault, btDouble),
    unaryMath("{fix}", "zq_FIXSingle", btSingle, ccDefault, btSingle),
    unaryMath("{fix}", "zq_FIXDouble", btDouble, ccDefault, btDouble),
    unaryMath("{frac}", "zq_FRACf", btSingle, ccDefault, btSingle),
    unaryMath("{frac}", "zq_FRACd", btDouble, ccDefault, btDouble),
    binaryMath("{atan2}", "atan2f", btSingle),
    binaryMath("{atan2}", "atan2", btDouble),
    declEnd(),
};

// The blocks of SWAP and of the copies are by-reference btAny parameters, so any type can be
// passed and the size has to travel as a separate argument. zq_NullPtrChk returns a pointer, which
// lets the checked value go on being used in an expression. Defaults fill omitted arguments:
// callocate with a count of 10 becomes calloc(10, 1), and clear without a value fills with 0. NEW
// and DELETE also reach allocate and deallocate when a structure has no operator of its own.
extern constexpr DeclTableRow rtlMemoryDeclTable[] = {
    // pointer, line, module name
    declRow("zq_NullPtrChk", nullptr, ptrTo(btAny), ccDefault, nullptr, DeclSideEffectFree,
            {byVal(cst(ptrTo(btAny))), byVal(cst(btLong)), byVal(cst(ptrTo(btZstring)))}),
    // a, b, size
    declRow("zq_MemSwap", nullptr, btAny, ccDefault, nullptr, 0,
            {byRef(btAny), byRef(btAny), byVal(cst(btInteger))}),
    // destination, its size, source, its size
    declRow("zq_MemCopyClear", nullptr, btAny, ccDefault, nullptr, 0,
            {byRef(btAny), constUinteger, byRef(cst(btAny)), constUinteger}),
    declRow("fre", "zq_GetMemAvail", btUinteger, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0)}),
    declRow("allocate", "malloc", ptrTo(btAny), ccCdecl, nullptr, DeclQbPrefixed,
            {constUinteger}),
    // count, size
    declRow("callocate", "calloc", ptrTo(btAny), ccCdecl, nullptr, DeclQbPrefixed,
            {constUinteger, byValOpt(cst(btUinteger), 1)}),
    declRow("reallocate", "realloc", ptrTo(btAny), ccCdecl, nullptr, DeclQbPrefixed,
            {byVal(cst(ptrTo(btAny))), constUinteger}),
    declRow("deallocate", "free", btAny, ccCdecl, nullptr, DeclQbPrefixed,
            {byVal(cst(ptrTo(btAny)))}),
    // destination, value, size
    declRow("clear", "memset", ptrTo(btAny), ccCdecl, nullptr, 0,
            {byRef(btAny), byValOpt(cst(btLong), 0), constUinteger}),
    // destination, source, size
    declRow("zq_MemMove", "memmove", ptrTo(btAny), ccCdecl, nullptr, 0,
            {byRef(btAny), byRef(cst(btAny)), constUinteger}),
    declRow("zq_MemCopy", "memcpy", ptrTo(btAny), ccCdecl, nullptr, 0,
            {byRef(btAny), byRef(cst(btAny)), constUinteger}),
    declEnd(),
};

// Both operands go by reference, and the answer is a long that rtlBuildIsTypeOf hands back as an
// expression.
extern constexpr DeclTableRow rtlTypeTestDeclTable[] = {
    // object, type information
    declRow("zq_IsTypeOf", nullptr, btLong, ccDefault, nullptr, 0, {byRef(btAny), byRef(btAny)}),
    declEnd(),
};

// Declares the arithmetic routines together with RANDOMIZE and RND.
void rtlMathInit()
{
    rtlLoadDeclTable(rtlMathDeclTable);
}

// Declares the memory procedures, including the malloc and free rows that storageCall falls back
// on.
void rtlMemoryInit()
{
    rtlLoadDeclTable(rtlMemoryDeclTable);
}

// The type test has a table of its own, so it is loaded apart from the math and memory rows.
void rtlTypeTestInit()
{
    rtlLoadDeclTable(rtlTypeTestDeclTable);
}
