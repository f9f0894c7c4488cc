// rtl-macro: the intrinsic macros, defined at every module start from the
// main table or, in the qb dialect, from the qb table.
#include "rtl-macro.h"

#include "hlp-str.h"
#include "rtl-decl.h"
#include "symb-define.h"


namespace {

// Holds the built-in macros as constexpr tables and turns them into defines. A row's body is a
// list of pieces made by t, p and s: source text, a parameter's argument, or that argument as a
// string. rtlMacrosInit picks the table for the dialect, rtlAddMacroTable skips the rows meant for
// the other word size, and rtlAddMacroRow makes parameters, tokens and a define from each row
// left. The module's defines area must be started first, or no macro is made.
constexpr IntrinsicMacroPiece t(const char *text)
{
    return {ipkText, {.text = text}};
}

// The argument of parameter i.
constexpr IntrinsicMacroPiece p(int32_t i)
{
    return {ipkParam, {.paramIndex = i}};
}

// The argument of parameter i as a string literal.
constexpr IntrinsicMacroPiece s(int32_t i)
{
    return {ipkParamString, {.paramIndex = i}};
}

constexpr IntrinsicMacroRow macro(const char *name, int32_t flags,
                                  std::initializer_list<const char *> params,
                                  std::initializer_list<IntrinsicMacroPiece> body)
{
    // The arrays have a fixed size. As the tables are constexpr, a row with too many parameters or
    // pieces fails to compile instead of writing past an array.
    IntrinsicMacroRow row{name, flags, int32_t(params.size()), {}, {}};
    int32_t i = 0;
    for (const char *param : params)
        row.paramNames[i++] = param;
    i = 0;
    for (const IntrinsicMacroPiece &piece : body)
        row.body[i++] = piece;
    // The end mark takes a body slot of its own; without it rtlAddMacroRow would read on into the
    // unused pieces.
    row.body[i] = {ipkEnd, {.paramIndex = 0}};
    return row;
}

constexpr IntrinsicMacroRow macroEnd()
{
    // The null name ends the loop in rtlAddMacroTable, so this row must stay last in each table.
    return IntrinsicMacroRow{};
}

// Shared by both tables: their bodies use no keyword that the qb dialect
// spells with "__".
constexpr IntrinsicMacroRow assertMacro(const char *name, const char *procedure)
{
    // ASSERT(n > 0) becomes: if (n > 0) = 0 then zq_Assert(__FILE__, __LINE__, __FUNCTION__, "n >
    // 0") end if. The argument is evaluated once, as its second use is only text.
    return macro(name, imfAssertion, {"E"},
                 {t("if ("), p(0), t(") = 0 then "), t(procedure),
                  t("(__FILE__, __LINE__, __FUNCTION__, "), s(0), t(") end if")});
}

constexpr IntrinsicMacroRow minVersionMacro()
{
    // A lower number counts only when the higher ones are equal. If the compiler's numbers were 3,
    // 1 and 4, a request for 3, 1, 5 would fail on the patch level and one for 2, 9, 9 would pass
    // on the major number alone.
    return macro("__ZQ_MIN_VERSION__", 0, {"MAJOR", "MINOR", "PATCH_LEVEL"},
                 {t("((__ZQ_VER_MAJOR__ > ("), p(0), t(")) or ((__ZQ_VER_MAJOR__ = ("), p(0),
                  t(")) and ((__ZQ_VER_MINOR__ > ("), p(1), t(")) or (__ZQ_VER_MINOR__ = ("),
                  p(1), t(") and __ZQ_VER_PATCH__ >= ("), p(2), t(")))))")});
}

} // namespace

// Arguments are pasted in as source, hence the brackets around most of them. RGB(255, 128, 0)
// gives &hFFFF8000, with the top byte set. VA_NEXT rounds the size of T up to whole pointers: 4
// bytes with 8-byte pointers give (4 + 7) and -8 = 8. The 64-bit HIWORD masks before it shifts, so
// &h123456789 gives &h2345 without the bits above 31. BIT casts the 1 to the type of X, so the
// shift has the width of X.
extern constexpr IntrinsicMacroRow rtlMacroTable[] = {
    macro("RGB", 0, {"R", "G", "B"},
          {t("culng((culng(cubyte("), p(0), t(")) shl 16) or (culng(cubyte("), p(1),
           t(")) shl 8) or culng(cubyte("), p(2), t(")) or (&hFF000000ul))")}),
    macro("RGBA", 0, {"R", "G", "B", "A"},
          {t("culng((culng(cubyte("), p(0), t(")) shl 16) or (culng(cubyte("), p(1),
           t(")) shl 8) or culng(cubyte("), p(2), t(")) or (culng(cubyte("), p(3),
           t(")) shl 24))")}),
    macro("VA_ARG", imfNoCBackend, {"A", "T"}, {t("peek("), p(1), t(","), p(0), t(")")}),
    macro("VA_NEXT", imfNoCBackend, {"A", "T"},
          {t("(cptr("), p(1), t(" ptr, cptr(byte ptr, "), p(0), t(") + (sizeof("), p(1),
           t(") + sizeof(any ptr)-1 and -sizeof(any ptr)) ) )")}),
    assertMacro("ASSERT", "zq_Assert"),
    assertMacro("ASSERTWARN", "zq_AssertWarn"),
    macro("OFFSETOF", 0, {"T", "F"}, {t("cint( @cast( "), p(0), t(" ptr, 0 )->"), p(1), t(" )")}),
    minVersionMacro(),
    macro("LOWORD", 0, {"X"}, {t("(cuint("), p(0), t(") and &h0000FFFF)")}),
    macro("HIWORD", imfOnly32Bit, {"X"}, {t("(cuint("), p(0), t(") shr 16)")}),
    macro("HIWORD", imfOnly64Bit, {"X"}, {t("((cuint("), p(0), t(") and &hFFFF0000u) shr 16)")}),
    macro("LOBYTE", 0, {"X"}, {t("(cuint("), p(0), t(") and &h000000FF)")}),
    macro("HIBYTE", 0, {"X"}, {t("((cuint("), p(0), t(") and &h0000FF00) shr 8)")}),
    macro("BIT", 0, {"X", "Y"},
          {t("((("), p(0), t(") and (cast(typeof("), p(0), t("), 1) shl ("), p(1),
           t("))) <> 0)")}),
    macro("BITSET", 0, {"X", "Y"},
          {t("(("), p(0), t(") or (cast(typeof("), p(0), t("), 1) shl ("), p(1), t(")))")}),
    macro("BITRESET", 0, {"X", "Y"},
          {t("(("), p(0), t(") and not (cast(typeof("), p(0), t("), 1) shl ("), p(1),
           t(")))")}),
    macroEnd(),
};

// __OFFSETOF has two rows under one name, for a 32-bit and a 64-bit result; their flags let just
// one through, so they must stay exclusive.
extern constexpr IntrinsicMacroRow rtlMacroTableQb[] = {
    macro("__RGB", 0, {"R", "G", "B"},
          {t("__culng((__culng(__cubyte("), p(0), t(")) __shl 16) or (__culng(__cubyte("), p(1),
           t(")) __shl 8) or __culng(__cubyte("), p(2), t(")) or &hFF000000ul)")}),
    macro("__RGBA", 0, {"R", "G", "B", "A"},
          {t("__culng((__culng(__cubyte("), p(0), t(")) __shl 16) or (__culng(__cubyte("), p(1),
           t(")) __shl 8) or __culng(__cubyte("), p(2), t(")) or (__culng(__cubyte("), p(3),
           t(")) __shl 24))")}),
    macro("__VA_ARG", imfNoCBackend, {"A", "T"}, {t("peek("), p(1), t(","), p(0), t(")")}),
    macro("__VA_NEXT", imfNoCBackend, {"A", "T"},
          {t("(__cptr("), p(1), t(" __ptr, __cptr(__byte __ptr, "), p(0), t(") + (__sizeof("),
           p(1), t(") + __sizeof(any __ptr)-1 and -__sizeof(any __ptr)) ) )")}),
    assertMacro("__ASSERT", "zq_Assert"),
    assertMacro("__ASSERTWARN", "zq_AssertWarn"),
    macro("__OFFSETOF", imfOnly32Bit, {"T", "F"},
          {t("clng( @__cast( "), p(0), t(" __ptr, 0 )->"), p(1), t(" )")}),
    macro("__OFFSETOF", imfOnly64Bit, {"T", "F"},
          {t("__clngint( @__cast( "), p(0), t(" __ptr, 0 )->"), p(1), t(" )")}),
    minVersionMacro(),
    macro("__LOWORD", 0, {"X"}, {t("(__cuint("), p(0), t(") and &h0000FFFF)")}),
    macro("__HIWORD", 0, {"X"}, {t("(__cuint("), p(0), t(") __shr 16)")}),
    macro("__LOBYTE", 0, {"X"}, {t("(__cuint("), p(0), t(") and &h000000FF)")}),
    macro("__HIBYTE", 0, {"X"}, {t("((__cuint("), p(0), t(") and &h0000FF00) __shr 8)")}),
    macro("__BIT", 0, {"X", "Y"},
          {t("((("), p(0), t(") and (__cast(__typeof("), p(0), t("), 1) __shl ("), p(1),
           t("))) <> 0)")}),
    macro("__BITSET", 0, {"X", "Y"},
          {t("(("), p(0), t(") or (__cast(__typeof("), p(0), t("), 1) __shl ("), p(1),
           t(")))")}),
    macro("__BITRESET", 0, {"X", "Y"},
          {t("(("), p(0), t(") and not (__cast(__typeof("), p(0), t("), 1) __shl ("), p(1),
           t(")))")}),
    macroEnd(),
};

// Builds the parameter list and, when the body is wanted, the body tokens,
// then the define itself. An assertion macro without the assertion option,
// and a C-backend-refused macro under the C backend, get an empty body.
SymbolRecord *rtlAddMacroRow(const IntrinsicMacroRow *row)
{
    // Without the module's defines area started no macro can be made.
    if (!symtabDefines.started)
        return nullptr;

    // Cleared before and after the loop, so that this row's parameter names do not mix with those
    // of other defines.
    symtabClearDefineParamNames();
    DefineParam *firstParam = nullptr, *lastParam = nullptr;
    for (int32_t i = 0; i < row->paramCount; i++) {
        lastParam = symtabAddDefineParam(lastParam, row->paramNames[i]);
        if (!firstParam)
            firstParam = lastParam;
    }
    symtabClearDefineParamNames();

    int32_t defineFlags = row->paramCount > 0 ? dfnFunctionLike : 0;
    bool wanted = !(row->flags & imfAssertion) || coreOptionGet(optAssertions) != 0;
    // The macro is still defined with its parameters, but wanted = false skips the token loop and
    // leaves firstToken null. dfnRtlMacro marks this case only; an assertion switched off does not
    // get it.
    if ((row->flags & imfNoCBackend) && coreOptionGet(optBackend) == beGcc) {
        wanted = false;
        defineFlags |= dfnRtlMacro;
    }

    DefineToken *firstToken = nullptr, *lastToken = nullptr;
    for (int32_t i = 0; wanted && i < intrinsicMacroMaxPieces; i++) {
        const IntrinsicMacroPiece &piece = row->body[i];
        if (piece.kind == ipkEnd)
            break;
        lastToken = symtabAddDefineToken(lastToken, piece.kind);
        if (!firstToken)
            firstToken = lastToken;
        // The piece's value holds either a text or an index, so the kind must be tested before it
        // is read. The text is copied, which keeps the token from pointing into the constant
        // table.
        if (piece.kind == ipkText)
            lastToken->text = heapZstrDup(piece.value.text);
        else
            lastToken->paramIndex = piece.value.paramIndex;
    }

    SymbolRecord *define = symtabCreateMacroDefine(row->name, firstToken, row->paramCount,
                                                   firstParam, defineFlags);
    if (!define) {
        // Without a define nothing owns the tokens, so they are freed here; each delete returns
        // the token to go on with.
        for (DefineToken *token = firstToken; token;)
            token = symtabDeleteDefineToken(token);
    }
    return define;
}

void rtlAddMacroTable(const IntrinsicMacroRow *table)
{
    bool is64 = coreCpuIs64() != 0;
    for (const IntrinsicMacroRow *row = table; row->name; row++) {
        if ((row->flags & imfOnly32Bit) && is64)
            continue;
        if ((row->flags & imfOnly64Bit) && !is64)
            continue;
        // The result is not looked at: a row that could not be defined does not stop the ones
        // after it.
        rtlAddMacroRow(row);
    }
}

void rtlMacrosInit()
{
    // Only dlQb gets the table with "__" names; every other dialect takes the main one, unlike
    // GET, which treats all dialects but dlZq alike.
    rtlAddMacroTable(coreOptionGet(optDialect) == dlQb ? rtlMacroTableQb : rtlMacroTable);
}
