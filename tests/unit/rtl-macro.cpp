// Unit tests of the intrinsic macros: the two tables, their texts with
// arguments put in, the choice by CPU, and the #define records made from
// them for the assertion option and the C backend.
#include "symb-fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "rtl-decl.h"
#include "rtl-macro.h"
#include "symb-define.h"
#include "symb-lookup.h"

namespace {

// The body of a row with the arguments put in; a string-literal piece
// quotes its argument.
std::string expandRow(const IntrinsicMacroRow &row, const std::vector<std::string> &args)
{
    std::string text;
    for (const IntrinsicMacroPiece &piece : row.body) {
        // The body array has a fixed length, so entries behind the end mark are filler and must
        // not be expanded. A body without an end mark would still stop at the array's last entry;
        // the table test checks that the mark is there.
        if (piece.kind == ipkEnd)
            break;
        // Pieces are joined in body order, not argument order. For VA_ARG with the arguments "ap"
        // and "long", the text "peek(" is followed by argument 1, a comma and argument 0, which
        // gives "peek(long,ap)". at() throws when a case supplies too few arguments, so a short
        // list fails the test instead of reading past the vector.
        if (piece.kind == ipkText)
            text += piece.value.text;
        else if (piece.kind == ipkParam)
            text += args.at(size_t(piece.value.paramIndex));
        else
            text += "\"" + args.at(size_t(piece.value.paramIndex)) + "\"";
    }
    return text;
}

// The same for the tokens of a define record.
std::string expandDefine(const SymbolRecord *define, const std::vector<std::string> &args)
{
    std::string text;
    // Unlike a row's body, the tokens form a linked list that ends at null. A define with no
    // tokens therefore expands to the empty string.
    for (const DefineToken *tok = define->def.tokens; tok; tok = tok->next) {
        if (tok->kind == dtkText)
            text += tok->text;
        else if (tok->kind == dtkParam)
            text += args.at(size_t(tok->paramIndex));
        else
            text += "\"" + args.at(size_t(tok->paramIndex)) + "\"";
    }
    return text;
}

// Returns the first row of that name, or null. With flags at -1 any row of the name will do;
// otherwise the flags must be equal as a whole, not merely contain the given bits. That is how the
// two HIWORD rows are told apart.
const IntrinsicMacroRow *findRow(const IntrinsicMacroRow *table, const char *name,
                                 int32_t flags = -1)
{
    // The table carries no length here: a row with a null name ends it.
    for (const IntrinsicMacroRow *row = table; row->name; row++)
        if (std::strcmp(row->name, name) == 0 && (flags < 0 || row->flags == flags))
            return row;
    return nullptr;
}

// One row of a table with sample arguments and its full expected text. The qb field picks the
// table to search, and args must hold one entry for each parameter, in parameter order.
struct ExpansionCase {
    bool qb;
    const char *name;
    int32_t flags; // -1: the only row of the name
    std::vector<std::string> args;
    const char *expected;
};

// A new table row needs a case here, because the number of cases is compared with the two row
// counts together. A name with one row per CPU size appears twice, with its flags given. The
// 64-bit HIWORD masks first because higher bits would otherwise survive the shift: &h1234567890
// shr 16 is &h123456, while the masked form gives &h3456.
const ExpansionCase expansionCases[] = {
    {false, "RGB", -1, {"r", "g", "b"},
     "culng((culng(cubyte(r)) shl 16) or (culng(cubyte(g)) shl 8) or culng(cubyte(b)) or "
     "(&hFF000000ul))"},
    {false, "RGBA", -1, {"r", "g", "b", "a"},
     "culng((culng(cubyte(r)) shl 16) or (culng(cubyte(g)) shl 8) or culng(cubyte(b)) or "
     "(culng(cubyte(a)) shl 24))"},
    {false, "VA_ARG", -1, {"ap", "long"}, "peek(long,ap)"},
    {false, "VA_NEXT", -1, {"ap", "long"},
     "(cptr(long ptr, cptr(byte ptr, ap) + (sizeof(long) + sizeof(any ptr)-1 and "
     "-sizeof(any ptr)) ) )"},
    {false, "ASSERT", -1, {"x > 1"},
     "if (x > 1) = 0 then zq_Assert(__FILE__, __LINE__, __FUNCTION__, \"x > 1\") end if"},
    {false, "ASSERTWARN", -1, {"p"},
     "if (p) = 0 then zq_AssertWarn(__FILE__, __LINE__, __FUNCTION__, \"p\") end if"},
    {false, "OFFSETOF", -1, {"T", "f"}, "cint( @cast( T ptr, 0 )->f )"},
    {false, "__ZQ_MIN_VERSION__", -1, {"1", "2", "3"},
     "((__ZQ_VER_MAJOR__ > (1)) or ((__ZQ_VER_MAJOR__ = (1)) and ((__ZQ_VER_MINOR__ > (2)) or "
     "(__ZQ_VER_MINOR__ = (2) and __ZQ_VER_PATCH__ >= (3)))))"},
    {false, "LOWORD", -1, {"v"}, "(cuint(v) and &h0000FFFF)"},
    {false, "HIWORD", imfOnly32Bit, {"v"}, "(cuint(v) shr 16)"},
    {false, "HIWORD", imfOnly64Bit, {"v"}, "((cuint(v) and &hFFFF0000u) shr 16)"},
    {false, "LOBYTE", -1, {"v"}, "(cuint(v) and &h000000FF)"},
    {false, "HIBYTE", -1, {"v"}, "((cuint(v) and &h0000FF00) shr 8)"},
    {false, "BIT", -1, {"v", "3"}, "(((v) and (cast(typeof(v), 1) shl (3))) <> 0)"},
    {false, "BITSET", -1, {"v", "3"}, "((v) or (cast(typeof(v), 1) shl (3)))"},
    {false, "BITRESET", -1, {"v", "3"}, "((v) and not (cast(typeof(v), 1) shl (3)))"},
    {true, "__RGB", -1, {"r", "g", "b"},
     "__culng((__culng(__cubyte(r)) __shl 16) or (__culng(__cubyte(g)) __shl 8) or "
     "__culng(__cubyte(b)) or &hFF000000ul)"},
    {true, "__RGBA", -1, {"r", "g", "b", "a"},
     "__culng((__culng(__cubyte(r)) __shl 16) or (__culng(__cubyte(g)) __shl 8) or "
     "__culng(__cubyte(b)) or (__culng(__cubyte(a)) __shl 24))"},
    {true, "__VA_ARG", -1, {"ap", "long"}, "peek(long,ap)"},
    {true, "__VA_NEXT", -1, {"ap", "long"},
     "(__cptr(long __ptr, __cptr(__byte __ptr, ap) + (__sizeof(long) + __sizeof(any __ptr)-1 "
     "and -__sizeof(any __ptr)) ) )"},
    {true, "__ASSERT", -1, {"x"},
     "if (x) = 0 then zq_Assert(__FILE__, __LINE__, __FUNCTION__, \"x\") end if"},
    {true, "__ASSERTWARN", -1, {"x"},
     "if (x) = 0 then zq_AssertWarn(__FILE__, __LINE__, __FUNCTION__, \"x\") end if"},
    {true, "__OFFSETOF", imfOnly32Bit, {"T", "f"}, "clng( @__cast( T __ptr, 0 )->f )"},
    {true, "__OFFSETOF", imfOnly64Bit, {"T", "f"}, "__clngint( @__cast( T __ptr, 0 )->f )"},
    {true, "__ZQ_MIN_VERSION__", -1, {"1", "2", "3"},
     "((__ZQ_VER_MAJOR__ > (1)) or ((__ZQ_VER_MAJOR__ = (1)) and ((__ZQ_VER_MINOR__ > (2)) or "
     "(__ZQ_VER_MINOR__ = (2) and __ZQ_VER_PATCH__ >= (3)))))"},
    {true, "__LOWORD", -1, {"v"}, "(__cuint(v) and &h0000FFFF)"},
    {true, "__HIWORD", -1, {"v"}, "(__cuint(v) __shr 16)"},
    {true, "__LOBYTE", -1, {"v"}, "(__cuint(v) and &h000000FF)"},
    {true, "__HIBYTE", -1, {"v"}, "((__cuint(v) and &h0000FF00) __shr 8)"},
    {true, "__BIT", -1, {"v", "3"}, "(((v) and (__cast(__typeof(v), 1) __shl (3))) <> 0)"},
    {true, "__BITSET", -1, {"v", "3"}, "((v) or (__cast(__typeof(v), 1) __shl (3)))"},
    {true, "__BITRESET", -1, {"v", "3"}, "((v) and not (__cast(__typeof(v), 1) __shl (3)))"},
};

// Checks the shape of the rows without looking at their wording, so that code walking a body or
// indexing the parameter names can rely on it.
TEST(IntrinsicMacroTables, CountsAndInvariants)
{
    struct TableCase {
        const IntrinsicMacroRow *table;
        int32_t rows;
        bool qb;
    };
    const TableCase tables[] = {{rtlMacroTable, rtlMacroTableRows, false},
                                {rtlMacroTableQb, rtlMacroTableQbRows, true}};
    for (const TableCase &tc : tables) {
        int32_t n = 0;
        // Counts up to the null name. The comparison after the loop then catches both a row count
        // that was not updated and an end row in the wrong place.
        for (const IntrinsicMacroRow *row = tc.table; row->name; row++, n++) {
            SCOPED_TRACE(row->name);
            EXPECT_GE(row->paramCount, 1);
            EXPECT_LE(row->paramCount, intrinsicMacroMaxParams);
            // Clears the four known flags; whatever bit remains is one that no row may carry.
            EXPECT_EQ(row->flags & ~(imfAssertion | imfNoCBackend | imfOnly32Bit | imfOnly64Bit),
                      0);
            // The two CPU flags exclude each other: a row may have one or neither, but not both.
            EXPECT_NE(row->flags & (imfOnly32Bit | imfOnly64Bit), imfOnly32Bit | imfOnly64Bit);
            // The names must fill the front of the array without gaps. With a paramCount of 2,
            // slots 0 and 1 are set and each later slot is null.
            for (int32_t i = 0; i < intrinsicMacroMaxParams; i++)
                EXPECT_EQ(row->paramNames[i] != nullptr, i < row->paramCount);
            // The body ends inside its 12 entries, and every parameter it
            // names exists; every parameter is used.
            bool ended = false;
            std::vector<bool> used(size_t(row->paramCount), false);
            for (const IntrinsicMacroPiece &piece : row->body) {
                if (piece.kind == ipkEnd) {
                    ended = true;
                    break;
                }
                // A text piece has no parameter index, so it must skip the index checks below.
                if (piece.kind == ipkText) {
                    EXPECT_NE(piece.value.text, nullptr);
                    continue;
                }
                // These are ASSERTs, not EXPECTs, because the index is used to write into the
                // vector just after; going on with a bad one would write outside it.
                ASSERT_TRUE(piece.kind == ipkParam || piece.kind == ipkParamString);
                ASSERT_GE(piece.value.paramIndex, 0);
                ASSERT_LT(piece.value.paramIndex, row->paramCount);
                used[size_t(piece.value.paramIndex)] = true;
            }
            EXPECT_TRUE(ended);
            for (bool u : used)
                EXPECT_TRUE(u);
            // Every qb name carries the prefix.
            if (tc.qb) {
                EXPECT_EQ(std::strncmp(row->name, "__", 2), 0);
            }
        }
        EXPECT_EQ(n, tc.rows);
    }
}

TEST(IntrinsicMacroTables, ExpandToTheirTexts)
{
    for (const ExpansionCase &c : expansionCases) {
        SCOPED_TRACE(c.name);
        const IntrinsicMacroRow *row = findRow(c.qb ? rtlMacroTableQb : rtlMacroTable, c.name,
                                               c.flags);
        // A fatal check, since the row is dereferenced next. It ends the whole test, so later
        // cases do not run.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(expandRow(*row, c.args), c.expected);
    }
    // Every row of both tables has its case.
    EXPECT_EQ(std::size(expansionCases), size_t(rtlMacroTableRows + rtlMacroTableQbRows));
}

// The #define records made at a module start.
class IntrinsicMacros : public SymbolTableTest {
protected:
    void SetUp() override
    {
        SymbolTableTest::SetUp();
    }

    static SymbolRecord *define(const char *name)
    {
        // Two chains are walked: the lookup results, and within each result the symbols of the
        // same name. Symbols of other classes are passed over, and null means that no #define of
        // the name exists, which some cases expect.
        LookupResult *r = symtabLookupIn(&symtab.globalNs, name, 0, 0);
        for (; r; r = r->next)
            for (SymbolRecord *s = r->symbol; s; s = s->nextSame)
                if (s->symClass == scDefine)
                    return s;
        return nullptr;
    }

    // Restarts the module with the options and defines the macros.
    void startWith(int32_t dialect, TargetChoice target, int32_t assertions)
    {
        // The order matters: dialect, target and the assertion option must all be in place before
        // rtlMacrosInit, because the records it makes depend on them. Setting the option later
        // would not change bodies already made.
        startModule(dialect, target);
        core.optionValues.assertions = assertions;
        rtlMacrosInit();
    }
};

TEST_F(IntrinsicMacros, AssertBodyOnlyWithAssertions)
{
    startWith(dlZq, dos32, zqFalse);
    SymbolRecord *off = define("ASSERT");
    ASSERT_NE(off, nullptr);
    // Without assertions the macro is still defined and still takes its one argument, but its body
    // is empty, so a use of it expands to nothing.
    EXPECT_EQ(off->def.tokens, nullptr);
    EXPECT_EQ(off->def.paramCount, 1);
    EXPECT_TRUE(off->def.flags & dfnFunctionLike);

    startWith(dlZq, dos32, zqTrue);
    SymbolRecord *on = define("ASSERT");
    ASSERT_NE(on, nullptr);
    // The argument appears twice, once as code in the condition and once quoted as the message
    // text.
    EXPECT_EQ(expandDefine(on, {"a = b"}),
              "if (a = b) = 0 then zq_Assert(__FILE__, __LINE__, __FUNCTION__, \"a = b\") end if");
}

TEST_F(IntrinsicMacros, BodiesAndChoicesPerTarget)
{
    struct Case {
        int32_t dialect;
        TargetChoice target;
        const char *name;
        std::vector<std::string> args;
        const char *expected; // null: not defined
    };
    // The null cases show that the tables do not mix: plain names are absent in qb, and "__" names
    // are absent in the default dialect. Their argument lists stay empty because nothing is
    // expanded. HIWORD and __OFFSETOF are tried on both CPU sizes to see the right twin chosen.
    const Case cases[] = {
        {dlZq, dos32, "HIWORD", {"v"}, "(cuint(v) shr 16)"},
        {dlZq, linux64, "HIWORD", {"v"}, "((cuint(v) and &hFFFF0000u) shr 16)"},
        {dlZq, dos32, "BITSET", {"n", "2"}, "((n) or (cast(typeof(n), 1) shl (2)))"},
        {dlZq, dos32, "RGB", {"1", "2", "3"},
         "culng((culng(cubyte(1)) shl 16) or (culng(cubyte(2)) shl 8) or culng(cubyte(3)) or "
         "(&hFF000000ul))"},
        {dlZq, dos32, "__RGB", {}, nullptr},
        {dlQb, dos32, "OFFSETOF", {}, nullptr},
        {dlQb, dos32, "RGB", {}, nullptr},
        {dlQb, dos32, "__OFFSETOF", {"T", "f"}, "clng( @__cast( T __ptr, 0 )->f )"},
        {dlQb, linux64, "__OFFSETOF", {"T", "f"}, "__clngint( @__cast( T __ptr, 0 )->f )"},
        {dlQb, linux64, "__HIWORD", {"v"}, "(__cuint(v) __shr 16)"},
        {dlDeprecated, dos32, "OFFSETOF", {"T", "f"}, "cint( @cast( T ptr, 0 )->f )"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh module, so a define made for the previous dialect or target
        // cannot satisfy this one.
        startWith(c.dialect, c.target, zqFalse);
        SymbolRecord *d = define(c.name);
        if (!c.expected) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(expandDefine(d, c.args), c.expected);
        EXPECT_EQ(d->def.paramCount, int32_t(c.args.size()));
        // Parameters in their order, upper-cased names.
        int32_t i = 0;
        for (const DefineParam *p = d->def.params; p; p = p->next, i++)
            EXPECT_EQ(p->index, i);
        // After the loop i is the length of the parameter list, so this catches a list that
        // disagrees with paramCount.
        EXPECT_EQ(i, int32_t(c.args.size()));
    }
}

TEST_F(IntrinsicMacros, VaMacrosRefusedUnderTheCBackend)
{
    startWith(dlZq, {osLinux, cpuX86_64, beGcc}, zqFalse);
    for (const char *name : {"VA_ARG", "VA_NEXT"}) {
        SCOPED_TRACE(name);
        SymbolRecord *d = define(name);
        ASSERT_NE(d, nullptr);
        // An empty body alone does not mark a refused macro, since ASSERT without assertions has
        // none either. The dfnRtlMacro flag is what sets these two apart, so both are checked.
        EXPECT_EQ(d->def.tokens, nullptr);
        EXPECT_TRUE(d->def.flags & dfnRtlMacro);
        EXPECT_TRUE(d->def.flags & dfnFunctionLike);
    }
    // Other macros keep their bodies there.
    SymbolRecord *bit = define("BIT");
    ASSERT_NE(bit, nullptr);
    EXPECT_FALSE(bit->def.flags & dfnRtlMacro);
    EXPECT_NE(bit->def.tokens, nullptr);

    // With another backend the same name gets its body back and loses the flag, which shows that
    // the refusal depends on the target and not on the row alone.
    startWith(dlZq, dos32, zqFalse);
    SymbolRecord *gas = define("VA_ARG");
    ASSERT_NE(gas, nullptr);
    EXPECT_FALSE(gas->def.flags & dfnRtlMacro);
    EXPECT_EQ(expandDefine(gas, {"ap", "long"}), "peek(long,ap)");
}

} // namespace
