// rtl-string-build: the calls of the runtime's string procedures: assignment
// and initialisation of every string kind, concatenation, appending,
// comparison, release and temporaries; the conversions between numbers and
// text; and the string functions (MID, LSET/RSET, fill, ASC, CHR, INSTR,
// the trims, case conversion, SWAP).
#include <cstring>
#include <string>

#include "../rtlib/zq-numtext.h"
#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "hlp-str.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl.h"
#include "symb-const.h"
#include "symb-overload.h"
#include "symb-type.h"
#include "symb-var.h"

// ---- fixed-length sources ---------------------------------------------------

// In the qb dialect a fixed-length string is all of its characters, the
// blanks that pad it and any NUL inside included. Passed with its size it
// would be read up to its first NUL, as a zstring is; as a source it goes to
// the runtime as a view of its buffer instead, which the runtime of a qb
// program reads whole. The type then is a string's.
static SyntaxNode *wholeFixedSource(SyntaxNode *expr, TypeWord *type)
{
    // Everything except a qb fixed-length string comes back as it went in, null included, and
    // *type is then left alone. Callers can therefore run any narrow operand through here without
    // testing it first.
    if (!expr || core.optionValues.dialect != dlQb || typeLow(expr->dtype) != btFixString)
        return expr;
    SyntaxNode *view = rtlBuildStrTempDesc(expr);
    if (!view)
        return expr;
    *type = btString;
    // The type changes only together with the node. A caller that kept btFixString for the view
    // would describe a descriptor to the runtime as a raw buffer.
    return view;
}

// For callers that pass the operand on with the type its node carries and so have no separate type
// variable to update.
static SyntaxNode *wholeFixedSource(SyntaxNode *expr)
{
    TypeWord type = 0;
    return wholeFixedSource(expr, &type);
}

// ---- assignment ------------------------------------------------------------

// The routes are tried in table order (rtlStrAssignRoutes): the destination's
// kind decides first, so a wide destination always gets wide text.
static SyntaxNode *assignByRoute(SyntaxNode *dst, SyntaxNode *src, zqbool isInit)
{
    // The route is looked up before the source may be replaced by a view. Only the width of each
    // side counts: a narrow target with a wide source gives the route with wideSource set and
    // wideTarget clear.
    const StrAssignRoute *route =
        rtlStrAssignRoute(rtlIsWstring(dst->dtype), rtlIsWstring(src->dtype));
    bool init = isInit != zqFalse;
    // The view is made only for narrow sources, and before any length argument is built, so that
    // the length below describes the view and not the buffer behind it.
    if (!route->wideSource)
        src = wholeFixedSource(src);
    // Initialisation and assignment differ only in the procedure called; the arguments below are
    // the same for both. Index and name must come from the same half of the route.
    int32_t index = init ? route->initIndex : route->assignIndex;
    const char *name = init ? route->initName : route->assignName;
    TypeWord dstType = dst->dtype;
    SyntaxNode *call = nullptr;
    if (route->wideTarget && route->wideSource) {
        SyntaxNode *size = rtlWstrSizeArg(dst);
        call = rtlCallWith(index, name, {{dst}, {size}, {src}});
    } else if (route->wideTarget) {
        // Wide operands travel without a length of their own, but a wide target carries its size.
        // The narrow source needs a length argument, hence four arguments here against three
        // above.
        SyntaxNode *size = rtlWstrSizeArg(dst);
        SyntaxNode *srcLen = rtlStrLenArg(src);
        call = rtlCallWith(index, name, {{dst}, {size}, {src, src->dtype}, {srcLen}});
    } else if (route->wideSource) {
        // The size arguments are derived from the operand nodes, so they are built before those
        // nodes are handed over to the call. A narrow target also passes the fixed-length flag,
        // taken from the type it had on entry.
        SyntaxNode *dstLen = rtlStrLenArg(dst);
        call = rtlCallWith(index, name,
                           {{dst, dstType}, {dstLen}, {src}, {rtlFixedFlagArg(dstType)}});
    } else {
        SyntaxNode *dstLen = rtlStrLenArg(dst);
        SyntaxNode *srcLen = rtlStrLenArg(src);
        call = rtlCallWith(index, name,
                           {{dst, dstType}, {dstLen}, {src}, {srcLen}, {rtlFixedFlagArg(dstType)}});
    }
    // The procedures return their destination; as a statement that is dropped.
    if (call)
        astSetTypeDeep(call, btAny, nullptr);
    return call;
}

SyntaxNode *rtlBuildStringAssign(SyntaxNode *target, SyntaxNode *value, zqbool isInit)
{
    // Both operands are taken over. If one is missing the other is released here, so the caller
    // gets null and has nothing left to free.
    if (!target || !value) {
        astDiscardTree(target);
        astDiscardTree(value);
        return nullptr;
    }
    return assignByRoute(target, value, isInit);
}

SyntaxNode *rtlBuildWstringAssign(SyntaxNode *target, SyntaxNode *value, zqbool isInit)
{
    // The widths are read from the operands themselves, so this entry and the two below share one
    // path and cannot disagree with the route table.
    return rtlBuildStringAssign(target, value, isInit);
}

SyntaxNode *rtlBuildWstrFromNarrow(SyntaxNode *target, SyntaxNode *value, TypeWord)
{
    // The type argument is ignored: the type in the value's own node decides. This entry always
    // assigns and never initialises.
    return rtlBuildStringAssign(target, value, zqFalse);
}

SyntaxNode *rtlBuildWstrToNarrowAssign(SyntaxNode *target, TypeWord, SyntaxNode *value,
                                       zqbool isInit)
{
    return rtlBuildStringAssign(target, value, isInit);
}

// ---- concatenation, appending, comparison ----------------------------------

SyntaxNode *rtlBuildStrConcat(SyntaxNode *left, uint32_t leftType, SyntaxNode *right,
                              uint32_t rightType)
{
    // One wide side makes the whole concatenation wide. The test comes before the fixed-length
    // step because the mixed-width builders do that step themselves on their narrow operand.
    if (rtlIsWstring(leftType) || rtlIsWstring(rightType))
        return rtlBuildWstrConcat(left, leftType, right, rightType);
    // leftType and rightType are rewritten to btString when a view takes the operand's place. The
    // lengths must be taken after this, from the nodes that are really passed.
    left = wholeFixedSource(left, &leftType);
    right = wholeFixedSource(right, &rightType);
    SyntaxNode *leftLen = rtlStrLenArg(left);
    SyntaxNode *rightLen = rtlStrLenArg(right);
    // The result goes into a cleared temporary that the runtime marks as one.
    SymbolRecord *temp = symtabNewTempVar(btString, nullptr);
    SyntaxNode *dst = nullptr;
    if (temp)
        dst = astMakeLink(astComposeVarClear(temp), astMakeVar(temp, 0, typeNone, nullptr), 2);
    return rtlCallWith(rpiStrConcat, "zq_StrConcat",
                       {{dst}, {left, leftType}, {leftLen}, {right, rightType}, {rightLen}});
}

SyntaxNode *rtlBuildWstrConcatWideNarrow(SyntaxNode *wide, SyntaxNode *narrow, TypeWord narrowType)
{
    // The narrow operand may sit on either side, and its position is kept: this builder passes
    // wide, narrow, length, while its mirror image passes narrow, length, wide. Only the narrow
    // side has a length.
    narrow = wholeFixedSource(narrow, &narrowType);
    SyntaxNode *len = rtlStrLenArg(narrow);
    return rtlCallWith(rpiWstrConcatWA, "zq_WstrConcatWA", {{wide}, {narrow, narrowType}, {len}});
}

SyntaxNode *rtlBuildWstrConcatNarrowWide(SyntaxNode *narrow, TypeWord narrowType, SyntaxNode *wide)
{
    narrow = wholeFixedSource(narrow, &narrowType);
    SyntaxNode *len = rtlStrLenArg(narrow);
    return rtlCallWith(rpiWstrConcatAW, "zq_WstrConcatAW", {{narrow, narrowType}, {len}, {wide}});
}

SyntaxNode *rtlBuildWstrConcat(SyntaxNode *left, uint32_t leftType, SyntaxNode *right,
                               uint32_t rightType)
{
    bool leftWide = rtlIsWstring(leftType), rightWide = rtlIsWstring(rightType);
    // Mixed pairs are sent to their own procedures first. What remains is taken as wide on both
    // sides; rtlBuildStrConcat keeps to that by coming here only when at least one side is wide.
    if (leftWide && !rightWide)
        return rtlBuildWstrConcatWideNarrow(left, right, rightType);
    if (!leftWide && rightWide)
        return rtlBuildWstrConcatNarrowWide(left, leftType, right);
    return rtlCallWith(rpiWstrConcat, "zq_WstrConcat", {{left}, {right}});
}

SyntaxNode *rtlBuildStrAppend(SyntaxNode *target, SyntaxNode *value, zqbool mayAlias)
{
    // Both operands must be non-null, since their types are read at once. The types are saved
    // because the value's may be replaced in the next step while the target's must stay the
    // declared one.
    TypeWord dstType = target->dtype, srcType = value->dtype;
    // Only the value may become a view. The target is written to, so it has to remain the variable
    // itself, with its own length and fixed-length flag.
    value = wholeFixedSource(value, &srcType);
    SyntaxNode *dstLen = rtlStrLenArg(target);
    SyntaxNode *srcLen = rtlStrLenArg(value);
    // Both procedures take the same five arguments in the same order; mayAlias decides only which
    // of the two is called.
    RtlArg args[] = {{target, dstType}, {dstLen}, {value, srcType}, {srcLen},
                     {rtlFixedFlagArg(dstType)}};
    SyntaxNode *call =
        mayAlias ? rtlCallWith(rpiStrConcatByref, "zq_StrConcatByref",
                               {args[0], args[1], args[2], args[3], args[4]})
                 : rtlCallWith(rpiStrConcatAssign, "zq_StrConcatAssign",
                               {args[0], args[1], args[2], args[3], args[4]});
    if (call)
        astSetTypeDeep(call, btAny, nullptr);
    return call;
}

SyntaxNode *rtlBuildWstrAppend(SyntaxNode *target, SyntaxNode *value)
{
    // The target's size goes along as the bound for the appended text. The value is passed without
    // length or conversion, so it has to be wide already.
    SyntaxNode *size = rtlWstrSizeArg(target);
    SyntaxNode *call =
        rtlCallWith(rpiWstrConcatAssign, "zq_WstrConcatAssign", {{target}, {size}, {value}});
    if (call)
        astSetTypeDeep(call, btAny, nullptr);
    return call;
}

SyntaxNode *rtlBuildStrCompare(SyntaxNode *a, uint32_t aType, SyntaxNode *b, uint32_t bType)
{
    // Both sides get the qb treatment, so the padding of a fixed-length string takes part in the
    // comparison. The call is returned as it is; no relational operator is applied here.
    a = wholeFixedSource(a, &aType);
    b = wholeFixedSource(b, &bType);
    SyntaxNode *aLen = rtlStrLenArg(a);
    SyntaxNode *bLen = rtlStrLenArg(b);
    return rtlCallWith(rpiStrCompare, "zq_StrCompare", {{a, aType}, {aLen}, {b, bType}, {bLen}});
}

SyntaxNode *rtlBuildWstrCompare(SyntaxNode *a, SyntaxNode *b)
{
    return rtlCallWith(rpiWstrCompare, "zq_WstrCompare", {{a}, {b}});
}

// ---- release and temporaries -----------------------------------------------

SyntaxNode *rtlBuildStringDelete(SyntaxNode *expr)
{
    if (!expr)
        return nullptr;
    TypeWord type = expr->dtype;
    // The test is for a pointer to wide text, not for a wide string variable. It stands before the
    // call test, so a call that yields such a pointer is released as wide text and not as a string
    // temporary.
    if (typeLow(type) == typeAddPtr(btWstring))
        return rtlCallWith(rpiWstrDelete, "zq_WstrDelete", {{expr, type}});
    // The result of a call is a temporary and goes to the procedure for those; any other
    // expression is taken for a string variable.
    if (expr->kind == nkCall)
        return rtlCallWith(rpiHStrDelTemp, "zq_hStrDelTemp", {{expr, type}});
    return rtlCallWith(rpiStrDelete, "zq_StrDelete", {{expr, type}});
}

SyntaxNode *rtlBuildStrTempResult(SyntaxNode *expr)
{
    return rtlCallWith(rpiStrAllocTempResult, "zq_StrAllocTempResult", {{expr, btString}});
}

SyntaxNode *rtlBuildStrTempDesc(SyntaxNode *expr)
{
    // Pointers are turned away first because the switch looks at the base type alone; a pointer to
    // zstring would otherwise be handled as the text itself. On null from this test the expression
    // still belongs to the caller.
    if (!expr || typePtrDepth(expr->dtype) != 0)
        return nullptr;
    switch (typeBase(expr->dtype)) {
    case btZstring: {
        SymbolRecord *lit = astStrLiteralSymOf(expr);
        // A literal's length is known here and counts the terminator, hence the subtraction: "abc"
        // has length 4 and passes 3. A zstring that is no literal goes without a length, so its
        // end has to be found at run time.
        if (lit)
            return rtlCallWith(rpiStrAllocTempDescZEx, "zq_StrAllocTempDescZEx",
                               {{expr}, {rtlIntConst(lit->length - 1)}});
        return rtlCallWith(rpiStrAllocTempDescZ, "zq_StrAllocTempDescZ", {{expr}});
    }
    case btFixString: {
        // The size is passed explicitly, which lets the view cover the whole buffer.
        // wholeFixedSource depends on this case.
        SyntaxNode *len = rtlStrLenArg(expr);
        return rtlCallWith(rpiStrAllocTempDescF, "zq_StrAllocTempDescF", {{expr}, {len}});
    }
    default:
        // Not a text the runtime can view: the expression stays the caller's.
        return nullptr;
    }
}

SyntaxNode *rtlBuildWstrAlloc(SyntaxNode *charCount)
{
    return rtlCallWith(rpiWstrAlloc, "zq_WstrAlloc", {{charCount}});
}

SyntaxNode *rtlBuildWstrToStr(SyntaxNode *wide)
{
    return rtlCallWith(rpiWstrToStr, "zq_WstrToStr", {{wide}});
}

SyntaxNode *rtlBuildStrToWstr(SyntaxNode *narrow)
{
    return rtlCallWith(rpiStrToWstr, "zq_StrToWstr", {{narrow}});
}

SyntaxNode *rtlBuildStrLen(SyntaxNode *expr)
{
    // The text is passed under btString whatever its kind, so this argument, built from the node's
    // real type, is what tells the kinds apart.
    SyntaxNode *len = rtlStrLenArg(expr);
    return rtlCallWith(rpiStrLen, "zq_StrLen", {{expr, btString}, {len}});
}

SyntaxNode *rtlBuildWstrLen(SyntaxNode *wstr)
{
    return rtlCallWith(rpiWstrLen, "zq_WstrLen", {{wstr}});
}

// ---- numbers and text ------------------------------------------------------

static SyntaxNode *convertOrDiscard(TypeWord type, SyntaxNode *expr)
{
    // The expression is used up either way: it becomes part of the conversion or is released.
    // Callers may return the result directly, null included, and must not touch expr afterwards.
    SyntaxNode *converted = astMakeConversion(type, nullptr, expr, 0, nullptr);
    if (!converted)
        astDiscardTree(expr);
    return converted;
}

// Where the wide character is one byte, a literal changes width at compile
// time: both keep their text in the same internal form. Null otherwise.
static SyntaxNode *literalOtherWidth(SyntaxNode *expr, bool toWide)
{
    if (!core.wcharIsByte)
        return nullptr;
    SymbolRecord *lit = astStrLiteralSymOf(expr);
    // A literal that already has the wanted width is refused too, so a caller falls through to its
    // ordinary handling. Every null return leaves expr untouched and still the caller's.
    if (!lit || !lit->var.text || rtlIsWstring(lit->type) == toWide)
        return nullptr;
    // This is the character size of the literal as it is now, not as it will be: on the way to
    // wide the source is narrow, so it is 1.
    int64_t charSize = toWide ? 1 : symtabTypeSize(btWstring, nullptr);
    if (charSize <= 0)
        return nullptr;
    // The stored length is in bytes and includes the terminator. With a character size of 1, a
    // length of 4 gives 4 / 1 - 1 = 3 characters.
    int32_t length = int32_t(lit->length / charSize - 1);
    SymbolRecord *other = toWide ? symtabWstringLiteral(lit->var.text, length)
                                 : symtabStringLiteral(lit->var.text, length);
    // The old node is released only once the new literal exists, because the text and length above
    // were read through its symbol.
    astDiscardTree(expr);
    return astMakeVar(other, 0, typeNone, nullptr);
}

// The integer conversion procedures of one family, chosen by sized index:
// unsigned of up to 32 bits, 64-bit signed, 64-bit unsigned, else signed.
struct IntProcs {
    // Names and indices run in parallel: one position picks both, so the two lists must keep the
    // same order.
    const char *names[4];
    int32_t indices[4];
};

static SyntaxNode *intProcCall(const IntProcs &procs, SyntaxNode *expr)
{
    // Position 0, the signed procedure, also serves every sized index the switch does not list.
    // Index 7 gives position 2, which in toStrProcs is zq_LongintToStr.
    int32_t pick = 0;
    switch (rtlSizedIndex(expr->dtype)) {
    case 2:
    case 4:
    case 6: pick = 1; break;
    case 7: pick = 2; break;
    case 8: pick = 3; break;
    default: break;
    }
    return rtlCallWith(procs.indices[pick], procs.names[pick], {{expr}});
}

// The order inside each table is fixed by intProcCall: signed, unsigned, 64-bit signed, 64-bit
// unsigned. Swapping two entries would print numbers with the wrong sign or width.
constexpr IntProcs toStrProcs = {
    {"zq_IntToStr", "zq_UIntToStr", "zq_LongintToStr", "zq_ULongintToStr"},
    {rpiIntToStr, rpiUIntToStr, rpiLongintToStr, rpiULongintToStr}};
constexpr IntProcs toStrQbProcs = {
    {"zq_IntToStrQB", "zq_UIntToStrQB", "zq_LongintToStrQB", "zq_ULongintToStrQB"},
    {rpiIntToStrQB, rpiUIntToStrQB, rpiLongintToStrQB, rpiULongintToStrQB}};
// There is no qb table for wide text; rtlBuildToWstring takes no qb flag.
constexpr IntProcs toWstrProcs = {
    {"zq_IntToWstr", "zq_UIntToWstr", "zq_LongintToWstr", "zq_ULongintToWstr"},
    {rpiIntToWstr, rpiUIntToWstr, rpiLongintToWstr, rpiULongintToWstr}};

SyntaxNode *rtlBuildToString(SyntaxNode *expr, zqbool qbForm)
{
    if (!expr)
        return nullptr;
    if (expr->kind == nkConst) {
        TypeWord type = expr->dtype;
        // The qb form keeps a place for the sign: 5 becomes " 5" and -5 stays "-5". Unsigned types
        // always get the blank without a look at the value, and booleans never do.
        bool blank = qbForm && typeLow(type) != btBoolean &&
                     (!symtabTypeRow(type)->isSigned || astConstDoubleValue(expr) >= 0.0);
        std::string text = blank ? " " : "";
        text += astConstAsText(expr);
        return astMakeZstrLiteral(text.c_str());
    }
    if (SyntaxNode *narrow = literalOtherWidth(expr, false))
        return narrow;
    // The cast works through the pointer and may replace the node or set it to null, so expr is
    // tested again and its type is read only after this.
    astUdtToStringCast(&expr);
    if (!expr)
        return nullptr;
    TypeWord type = expr->dtype;
    switch (rtlTypeClass(type)) {
    case typeClassInteger:
        // A pointer is turned into text as an unsigned number. The type must be read again from
        // the new node, or the tests below would still see the pointer type.
        if (typePtrDepth(type) > 0) {
            expr = convertOrDiscard(btUinteger, expr);
            if (!expr)
                return nullptr;
            type = expr->dtype;
        }
        // These text tests must come before intProcCall, whose default would treat a zstring or
        // wstring in this branch as a signed integer.
        if (typeLow(type) == btZstring)
            return expr;
        if (typeLow(type) == btWstring)
            return rtlBuildWstrToStr(expr);
        // Booleans have one procedure for both forms, in line with constants, which get no qb
        // blank for them either.
        if (typeLow(type) == btBoolean)
            return rtlCallWith(rpiBoolToStr, "zq_BoolToStr", {{expr}});
        return intProcCall(qbForm ? toStrQbProcs : toStrProcs, expr);
    case typeClassFloat:
        if (typeLow(type) == btSingle)
            return qbForm ? rtlCallWith(rpiFloatToStrQB, "zq_FloatToStrQB", {{expr}})
                          : rtlCallWith(rpiFloatToStr, "zq_FloatToStr", {{expr}});
        return qbForm ? rtlCallWith(rpiDoubleToStrQB, "zq_DoubleToStrQB", {{expr}})
                      : rtlCallWith(rpiDoubleToStr, "zq_DoubleToStr", {{expr}});
    case typeClassString:
        if (typeLow(type) == btWstring)
            return rtlBuildWstrToStr(expr);
        return expr;
    case typeClassUdt:
        // A structure that the string cast above left as it was gets one more chance through a
        // general conversion.
        return convertOrDiscard(btString, expr);
    default:
        astDiscardTree(expr);
        return nullptr;
    }
}

SyntaxNode *rtlBuildToWstring(SyntaxNode *expr)
{
    if (!expr)
        return nullptr;
    // Constants become wide literals at compile time, with no sign blank. This and the literal
    // step come before the type switch, so neither costs a runtime call.
    if (expr->kind == nkConst)
        return astMakeWstrLiteral(astConstAsWideText(expr));
    if (SyntaxNode *wide = literalOtherWidth(expr, true))
        return wide;
    astUdtToStringCast(&expr);
    if (!expr)
        return nullptr;
    TypeWord type = expr->dtype;
    switch (rtlTypeClass(type)) {
    case typeClassInteger:
        if (typePtrDepth(type) > 0) {
            expr = convertOrDiscard(btUinteger, expr);
            if (!expr)
                return nullptr;
            type = expr->dtype;
        }
        if (typeLow(type) == btWstring)
            return expr;
        if (typeLow(type) == btZstring)
            return rtlBuildStrToWstr(expr);
        if (typeLow(type) == btBoolean)
            return rtlCallWith(rpiBoolToWstr, "zq_BoolToWstr", {{expr}});
        return intProcCall(toWstrProcs, expr);
    case typeClassFloat:
        if (typeLow(type) == btSingle)
            return rtlCallWith(rpiFloatToWstr, "zq_FloatToWstr", {{expr}});
        return rtlCallWith(rpiDoubleToWstr, "zq_DoubleToWstr", {{expr}});
    case typeClassString:
        if (typeLow(type) == btWstring)
            return expr;
        return rtlBuildStrToWstr(expr);
    case typeClassUdt:
        // The wide counterpart converts a structure to a pointer to wide text, where
        // rtlBuildToString asks for btString.
        return convertOrDiscard(typeAddPtr(btWstring), expr);
    default:
        astDiscardTree(expr);
        return nullptr;
    }
}

SyntaxNode *rtlBuildStrToNumber(SyntaxNode *expr, uint32_t targetType)
{
    if (!expr)
        return nullptr;
    TypeWord target = targetType;
    if (typeLow(target) == btStruct)
        return convertOrDiscard(target, expr);
    // The reader stays null for a target that text cannot be read into, such as another string;
    // that case is caught below and the expression released.
    const char *reader = nullptr;
    int32_t index = 0;
    if (typeLow(target) == btBoolean) {
        reader = "zq_VALBOOL";
        index = rpiVALBOOL;
    } else if (typeLow(target) == btSingle || typeLow(target) == btDouble) {
        // Both floating types are read by the same procedure; the conversion at the end brings the
        // result to the exact target.
        reader = "val";
        index = rpiVal;
    } else if (rtlTypeClass(target) == typeClassInteger && !rtlIsNarrowString(target) &&
               !rtlIsWstring(target)) {
        // Small integers are read at a larger size and converted afterwards. A target with sized
        // index 2 is read by valuint, just like index 6, and only the last step narrows it.
        switch (rtlSizedIndex(target)) {
        case 2:
        case 4:
        case 6: reader = "valuint", index = rpiValuint; break;
        case 7: reader = "vallng", index = rpiVallng; break;
        case 8: reader = "valulng", index = rpiValulng; break;
        default: reader = "valint", index = rpiValint; break;
        }
    }
    if (!reader) {
        astDiscardTree(expr);
        return nullptr;
    }
    // The reader name stands for a set of overloads, so the fitting one is chosen by the type of
    // the text argument. A missing set and a failed match end in the same release of expr.
    SymbolRecord *set = rtlFindProc(reader, index);
    ArgNode arg = {expr, amAsWritten, nullptr};
    ErrorId err = 0;
    SymbolRecord *proc = set ? symtabFindClosestOverload(set, 1, &arg, &err, 0) : nullptr;
    if (!proc) {
        astDiscardTree(expr);
        return nullptr;
    }
    SyntaxNode *call = rtlCallProcWith(proc, {{expr}});
    // Once the call is built, expr belongs to it, so from here on only the call is converted or
    // released.
    return call ? convertOrDiscard(target, call) : nullptr;
}

// ---- string functions ------------------------------------------------------

// A structure that extends a string type becomes that string; null (the
// operand released) when the cast fails.
static SyntaxNode *asString(SyntaxNode *expr)
{
    if (expr)
        astUdtToStringCast(&expr);
    return expr;
}

SyntaxNode *rtlBuildMid(SyntaxNode *text, SyntaxNode *start, SyntaxNode *length)
{
    text = asString(text);
    // With the text gone no call can be built, so the remaining operands are released here;
    // rtlDiscardArgs is given the optional length as well.
    if (!text) {
        rtlDiscardArgs({{start}, {length}});
        return nullptr;
    }
    // The procedure always takes three arguments, so an omitted length is passed as -1.
    if (!length)
        length = rtlIntConst(-1);
    // The width is read after the cast because a structure shows its string type only then.
    if (rtlIsWstring(text->dtype))
        return rtlCallWith(rpiWstrMid, "zq_WstrMid", {{text}, {start}, {length}});
    return rtlCallWith(rpiStrMid, "zq_StrMid", {{text}, {start}, {length}});
}

SyntaxNode *rtlBuildMidAssign(SyntaxNode *target, SyntaxNode *start, SyntaxNode *length,
                              SyntaxNode *value)
{
    target = asString(target);
    if (!target) {
        rtlDiscardArgs({{start}, {length}, {value}});
        return nullptr;
    }
    if (!length)
        length = rtlIntConst(-1);
    SyntaxNode *call = nullptr;
    if (rtlIsWstring(target->dtype)) {
        // The wide procedure also takes the target's size, placed between target and start; the
        // narrow one has no such argument.
        SyntaxNode *size = rtlWstrSizeArg(target);
        call = rtlCallWith(rpiWstrAssignMid, "zq_WstrAssignMid",
                           {{target}, {size}, {start}, {length}, {value}});
    } else {
        call = rtlCallWith(rpiStrAssignMid, "zq_StrAssignMid",
                           {{target}, {start}, {length}, {value}});
    }
    // The call is added to the program as a statement here, unlike rtlBuildMid, which hands its
    // call back as an expression.
    return rtlAddStatement(call);
}

zqbool rtlBuildLsetRset(SyntaxNode *target, SyntaxNode *value, zqbool isRset)
{
    if (!target) {
        astDiscardTree(value);
        return zqFalse;
    }
    SyntaxNode *call = nullptr;
    // The target alone decides the width; the value is passed on as it is, without conversion.
    if (rtlIsWstring(target->dtype))
        call = isRset ? rtlCallWith(rpiWstrRset, "zq_WstrRset", {{target}, {value}})
                      : rtlCallWith(rpiWstrLset, "zq_WstrLset", {{target}, {value}});
    else
        call = isRset ? rtlCallWith(rpiStrRset, "zq_StrRset", {{target}, {value}})
                      : rtlCallWith(rpiStrLset, "zq_StrLset", {{target}, {value}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

SyntaxNode *rtlBuildStringFill(SyntaxNode *count, SyntaxNode *fill)
{
    // A narrow text fill goes to Fill2. Any other fill, null included, is passed to Fill1. The
    // wide builder below follows the same pattern but tests for wide text.
    if (fill && rtlIsNarrowString(fill->dtype))
        return rtlCallWith(rpiStrFill2, "zq_StrFill2", {{count}, {fill}});
    return rtlCallWith(rpiStrFill1, "zq_StrFill1", {{count}, {fill}});
}

SyntaxNode *rtlBuildWstringFill(SyntaxNode *count, SyntaxNode *fill)
{
    if (fill && rtlIsWstring(fill->dtype))
        return rtlCallWith(rpiWstrFill2, "zq_WstrFill2", {{count}, {fill}});
    return rtlCallWith(rpiWstrFill1, "zq_WstrFill1", {{count}, {fill}});
}

SyntaxNode *rtlBuildAsc(SyntaxNode *text, SyntaxNode *position)
{
    text = asString(text);
    // The default position is made before the text is checked, so that a failed cast has exactly
    // one other operand to release, given or not.
    if (!position)
        position = rtlIntConst(1);
    if (!text) {
        astDiscardTree(position);
        return nullptr;
    }
    if (rtlIsWstring(text->dtype))
        return rtlCallWith(rpiWstrAsc, "zq_WstrAsc", {{text}, {position}});
    return rtlCallWith(rpiASC, "zq_ASC", {{text}, {position}});
}

// CHR(code, ...): the count, then every code as an integer; text, structures
// and procedures are no codes.
SyntaxNode *rtlBuildChr(int32_t count, SyntaxNode *const *codes, zqbool isWide)
{
    // The call starts with the count alone and grows by one argument per code, since the number of
    // codes is known only here.
    SyntaxNode *call = isWide ? rtlCallWith(rpiWstrChr, "zq_WstrChr", {{rtlLongConst(count)}})
                              : rtlCallWith(rpiCHR, "zq_CHR", {{rtlLongConst(count)}});
    for (int32_t i = 0; i < count; i++) {
        SyntaxNode *code = codes[i];
        // The class comparison shuts out everything ranked above the floating types. zstring and
        // wstring are tested by name because the class alone does not exclude them.
        bool bad = !code || rtlTypeClass(code->dtype) > typeClassFloat ||
                   typeLow(code->dtype) == btZstring || typeLow(code->dtype) == btWstring;
        if (bad) {
            // Parameters are counted from 1 in the message: a bad code at i = 0 is reported as "at
            // parameter: 1".
            std::string text = "at parameter: " + std::to_string(i + 1);
            diagErrorAt(58, text.c_str(), 0, dfTextAfterComma, nullptr);
        } else if (rtlTypeClass(code->dtype) != typeClassInteger) {
            code = convertOrDiscard(btInteger, code);
            bad = !code;
        }
        if (bad || !call) {
            for (int32_t k = i; k < count; k++)
                astDiscardTree(codes[k]);
            // The codes before i are already arguments of the call, so they are released along
            // with it.
            astDiscardTree(call);
            return nullptr;
        }
        if (!rtlAddArg(&call, code, btInteger)) {
            // Code i has been handed to rtlAddArg, so the release starts one further on: a failure
            // at i = 1 of 4 releases codes 2 and 3.
            for (int32_t k = i + 1; k < count; k++)
                astDiscardTree(codes[k]);
            return nullptr;
        }
    }
    return call;
}

// The procedure of a string function by its width and form.
struct StrProc {
    const char *name;
    int32_t index;
};
struct StrProcPair {
    StrProc narrow, wide;
};

static const StrProc &pick(const StrProcPair &pair, SyntaxNode *text)
{
    // The searched or trimmed text decides the width, never the pattern or the characters; a null
    // text counts as narrow. The reference stays valid because the pairs live in constant tables
    // at file scope.
    return text && rtlIsWstring(text->dtype) ? pair.wide : pair.narrow;
}

// Row 0 is the plain search and row 1 the Any form; the table for the reverse search is laid out
// the same way.
constexpr StrProcPair instrProcs[2] = {
    {{"zq_StrInstr", rpiStrInstr}, {"zq_WstrInstr", rpiWstrInstr}},
    {{"zq_StrInstrAny", rpiStrInstrAny}, {"zq_WstrInstrAny", rpiWstrInstrAny}}};
constexpr StrProcPair instrRevProcs[2] = {
    {{"zq_StrInstrRev", rpiStrInstrRev}, {"zq_WstrInstrRev", rpiWstrInstrRev}},
    {{"zq_StrInstrRevAny", rpiStrInstrRevAny}, {"zq_WstrInstrRevAny", rpiWstrInstrRevAny}}};

SyntaxNode *rtlBuildInstr(SyntaxNode *start, SyntaxNode *text, SyntaxNode *pattern, zqbool isAny)
{
    text = asString(text);
    pattern = asString(pattern);
    if (!start)
        start = rtlIntConst(1);
    // isAny is reduced to 0 or 1 before it is used as an index, so any non-zero flag stays inside
    // the table.
    const StrProc &proc = pick(instrProcs[isAny ? 1 : 0], text);
    return rtlCallWith(proc.index, proc.name, {{start}, {text}, {pattern}});
}

SyntaxNode *rtlBuildInstrRev(SyntaxNode *start, SyntaxNode *text, SyntaxNode *pattern,
                             zqbool isAny)
{
    text = asString(text);
    pattern = asString(pattern);
    // The search from the end differs in two ways: a missing start is -1 instead of 1, and the
    // start is the last argument instead of the first.
    if (!start)
        start = rtlIntConst(-1);
    const StrProc &proc = pick(instrRevProcs[isAny ? 1 : 0], text);
    return rtlCallWith(proc.index, proc.name, {{text}, {pattern}, {start}});
}

// The plain, Ex (given characters) and Any forms of one trim.
struct TrimProcs {
    StrProcPair plain, ex, any;
};

constexpr TrimProcs trimBoth = {{{"zq_TRIM", rpiTRIM}, {"zq_WstrTrim", rpiWstrTrim}},
                                {{"zq_TrimEx", rpiTrimEx}, {"zq_WstrTrimEx", rpiWstrTrimEx}},
                                {{"zq_TrimAny", rpiTrimAny}, {"zq_WstrTrimAny", rpiWstrTrimAny}}};
constexpr TrimProcs trimRight = {
    {{"zq_RTRIM", rpiRTRIM}, {"zq_WstrRTrim", rpiWstrRTrim}},
    {{"zq_RTrimEx", rpiRTrimEx}, {"zq_WstrRTrimEx", rpiWstrRTrimEx}},
    {{"zq_RTrimAny", rpiRTrimAny}, {"zq_WstrRTrimAny", rpiWstrRTrimAny}}};
constexpr TrimProcs trimLeft = {
    {{"zq_LTRIM", rpiLTRIM}, {"zq_WstrLTrim", rpiWstrLTrim}},
    {{"zq_LTrimEx", rpiLTrimEx}, {"zq_WstrLTrimEx", rpiWstrLTrimEx}},
    {{"zq_LTrimAny", rpiLTrimAny}, {"zq_WstrLTrimAny", rpiWstrLTrimAny}}};

static SyntaxNode *buildTrim(const TrimProcs &procs, SyntaxNode *text, SyntaxNode *chars,
                             zqbool isAny)
{
    text = asString(text);
    chars = asString(chars);
    // The Any form is taken even when no characters are given; without the flag, the presence of
    // characters chooses between Ex and plain. Only the plain form passes a single argument.
    if (isAny || chars) {
        const StrProc &proc = pick(isAny ? procs.any : procs.ex, text);
        return rtlCallWith(proc.index, proc.name, {{text}, {chars}});
    }
    const StrProc &proc = pick(procs.plain, text);
    return rtlCallWith(proc.index, proc.name, {{text}});
}

SyntaxNode *rtlBuildTrim(SyntaxNode *text, SyntaxNode *chars, zqbool isAny)
{
    return buildTrim(trimBoth, text, chars, isAny);
}

SyntaxNode *rtlBuildRTrim(SyntaxNode *text, SyntaxNode *chars, zqbool isAny)
{
    return buildTrim(trimRight, text, chars, isAny);
}

SyntaxNode *rtlBuildLTrim(SyntaxNode *text, SyntaxNode *chars, zqbool isAny)
{
    return buildTrim(trimLeft, text, chars, isAny);
}

// ASCII case folding of a literal without escape sequences; null otherwise.
SymbolRecord *rtlFoldCaseLiteral(SymbolRecord *literal, zqbool isLcase)
{
    if (!literal || !literal->var.text)
        return nullptr;
    bool wide = rtlIsWstring(literal->type);
    int64_t charSize = wide ? symtabTypeSize(btWstring, nullptr) : 1;
    if (charSize <= 0)
        return nullptr;
    std::string text = literal->var.text;
    // This detects escape sequences: their stored form is longer than the characters it stands
    // for. "abc" has length 4, and 4 / 1 - 1 = 3 matches the three stored bytes, so it may be
    // folded. On a mismatch, folding byte by byte could alter the escapes.
    if (literal->length / charSize - 1 != int64_t(text.size()))
        return nullptr;
    // ASCII-only folding, the runtime library's mode 1.
    for (char &c : text)
        c = char(isLcase ? zq_ruleAsciiLower(static_cast<unsigned char>(c))
                         : zq_ruleAsciiUpper(static_cast<unsigned char>(c)));
    // Folding changes no length and works on a copy, so the original literal, which other
    // expressions may use, keeps its text.
    int32_t length = int32_t(text.size());
    return wide ? symtabWstringLiteral(text.c_str(), length)
                : symtabStringLiteral(text.c_str(), length);
}

SyntaxNode *rtlBuildCaseConvert(SyntaxNode *text, SyntaxNode *mode, zqbool isLcase)
{
    SymbolRecord *lit = text ? astStrLiteralSymOf(text) : nullptr;
    // Folding at compile time is limited to a constant mode of 1. With another mode, a missing one
    // or one known only at run time, the conversion is left to the runtime.
    if (lit && mode && mode->kind == nkConst && astConstInt64Value(mode) == 1) {
        SymbolRecord *folded = rtlFoldCaseLiteral(lit, isLcase);
        if (folded) {
            // The folded literal replaces the whole call, so both operands are released. If
            // folding was refused, they are still intact for the call below.
            astDiscardTree(text);
            astDiscardTree(mode);
            return astMakeVar(folded, 0, typeNone, nullptr);
        }
    }
    text = asString(text);
    // A missing mode is passed as 0, which is not the mode folded above.
    if (!mode)
        mode = rtlLongConst(0);
    bool wide = text && rtlIsWstring(text->dtype);
    if (isLcase)
        return wide ? rtlCallWith(rpiWstrLcase2, "zq_WstrLcase2", {{text}, {mode}})
                    : rtlCallWith(rpiStrLcase2, "zq_StrLcase2", {{text}, {mode}});
    return wide ? rtlCallWith(rpiWstrUcase2, "zq_WstrUcase2", {{text}, {mode}})
                : rtlCallWith(rpiStrUcase2, "zq_StrUcase2", {{text}, {mode}});
}

zqbool rtlBuildStrSwap(SyntaxNode *a, SyntaxNode *b)
{
    if (!a || !b) {
        // Either operand may be the missing one, so both are handed over for release.
        rtlDiscardArgs({{a}, {b}});
        return zqFalse;
    }
    // Both sides are written to, so neither is turned into a qb view here. Each contributes three
    // arguments: the text under its own type, its length and its fixed-length flag.
    TypeWord aType = a->dtype, bType = b->dtype;
    SyntaxNode *aLen = rtlStrLenArg(a);
    SyntaxNode *bLen = rtlStrLenArg(b);
    SyntaxNode *call = rtlCallWith(rpiStrSwap, "zq_StrSwap",
                                   {{a, aType}, {aLen}, {rtlFixedFlagArg(aType)},
                                    {b, bType}, {bLen}, {rtlFixedFlagArg(bType)}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

zqbool rtlBuildWstrSwap(SyntaxNode *a, SyntaxNode *b)
{
    if (!a || !b) {
        rtlDiscardArgs({{a}, {b}});
        return zqFalse;
    }
    // Each side carries its size, since each receives the other's text. Both operands have to be
    // wide; nothing here tests or converts them.
    SyntaxNode *aLen = rtlWstrSizeArg(a);
    SyntaxNode *bLen = rtlWstrSizeArg(b);
    SyntaxNode *call = rtlCallWith(rpiWstrSwap, "zq_WstrSwap", {{a}, {aLen}, {b}, {bLen}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}
