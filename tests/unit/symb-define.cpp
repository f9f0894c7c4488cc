// Unit tests of the built-in macros: the target macros per target, the value
// macros, the function-like macros through their callbacks, the define
// records and their parameter and token lists.
#include "symb-fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "symb-define.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

constexpr TargetChoice linux32 = {osLinux, cpu686, beGas};
constexpr TargetChoice jsTarget = {osJs, cpuAsmjs, beLlvm};
constexpr TargetChoice arm64 = {osLinux, cpuAarch64, beGcc};

// A stand-in evaluation: decimal numbers and sums of them; anything else is
// "not a constant" and gives the empty text.
std::string fakeEvaluate(const char *text)
{
    std::string t = text;
    int64_t sum = 0;
    size_t i = 0;
    // Tells a sum of 0 from no number at all: "0" gives "0", but blank text gives the empty
    // string.
    bool any = false;
    while (i < t.size()) {
        // Blanks and plus signs are skipped alike as separators, so "1+2" and "1 2" both give 3.
        while (i < t.size() && (t[i] == ' ' || t[i] == '+'))
            i++;
        if (i >= t.size())
            break;
        if (t[i] < '0' || t[i] > '9')
            return "";
        int64_t n = 0;
        // Builds the number digit by digit: for "12", n is 1 and then 1 * 10 + 2 = 12.
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            n = n * 10 + (t[i++] - '0');
        sum += n;
        any = true;
    }
    return any ? std::to_string(sum) : "";
}

class DefineTest : public ExtendedSymbolTableTest {
protected:
    void SetUp() override
    {
        // The hooks and the evaluator have to be in place before startModule, because that is
        // where symtabInit builds the table. The base SetUp is not called, as it would start a
        // module that this one would at once replace.
        installHooks();
        symtabDefinesInstallHooks();
        symtabDefines.evaluate = fakeEvaluate;
        startModule();
    }
    void TearDown() override
    {
        symtabDefines.evaluate = nullptr;
        SymbolTableTest::TearDown();
    }

    static SymbolRecord *define(const char *name)
    {
        // Asks only for symbols of class scDefine in the global namespace and gives null when
        // there is none, which the checks for absent macros depend on.
        return symtabLookupClassIn(&symtab.globalNs, name, scDefine, zqFalse, zqFalse);
    }

    // The expansion of a function-like macro for the given arguments (null
    // entries: not given); errorId receives the callback's error.
    static std::string expand(const char *name, std::initializer_list<const char *> args,
                              int32_t *errorId = nullptr, bool wide = false)
    {
        SymbolRecord *def = define(name);
        // A marker text keeps a missing macro apart from one that expands to nothing.
        if (!def)
            return "<undefined>";
        // Value-initialised, so slots beyond the given arguments stay null.
        MacroArgList list{};
        int32_t i = 0;
        for (const char *a : args)
            list.texts[i++] = a ? const_cast<char *>(a) : nullptr;
        list.count = i;
        int32_t err = 0;
        // The wide callback is used only if it is asked for and present. Otherwise the text
        // callback runs, and a macro with no callback gives the fixed text of its record.
        auto cb = wide && def->def.wideCallback ? def->def.wideCallback : def->def.textCallback;
        const char *text = cb ? cb(&list, &err) : def->def.text;
        if (errorId)
            *errorId = err;
        // A null result turns into empty text, so a failure shows only through errorId. Returning
        // std::string copies the text, which keeps a result valid while later expansions run.
        return text ? text : "";
    }
};

TEST_F(DefineTest, TargetMacros)
{
    // Lists shorter than six are filled up with null pointers, which the loops below skip.
    struct Case {
        const char *what;
        TargetChoice target;
        const char *defined[6];
        const char *absent[6];
    };
    const Case cases[] = {
        {"dos", dos32,
         {"__ZQ_DOS__", "__ZQ_PCOS__", "__ZQ_X86__", "__ZQ_ASM__", "__ZQ_VECTORIZE__",
          "__ZQ_MAIN__"},
         {"__ZQ_UNIX__", "__ZQ_64BIT__", "__ZQ_SSE__", "__ZQ_LINUX__", "__ZQ_ARM__"}},
        {"linux 64-bit", linux64,
         {"__ZQ_LINUX__", "__ZQ_UNIX__", "__ZQ_64BIT__", "__ZQ_X86__"},
         {"__ZQ_PCOS__", "__ZQ_DOS__", "__ZQ_ARM__"}},
        {"js", jsTarget, {"__ZQ_JS__", "__ZQ_LINUX__", "__ZQ_UNIX__"},
         {"__ZQ_X86__", "__ZQ_ARM__", "__ZQ_PPC__", "__ZQ_ASM__"}},
        {"aarch64", arm64, {"__ZQ_ARM__", "__ZQ_64BIT__"}, {"__ZQ_X86__", "__ZQ_ASM__"}},
        {"win32", win32, {"__ZQ_WIN32__", "__ZQ_PCOS__"}, {"__ZQ_UNIX__"}},
    };
    for (const Case &c : cases) {
        // A new module per case, since the set of target macros is settled when the table is
        // started.
        startModule(dlZq, c.target);
        for (const char *name : c.defined) {
            if (name) {
                EXPECT_NE(define(name), nullptr) << c.what << ": " << name;
            }
        }
        for (const char *name : c.absent) {
            if (name) {
                EXPECT_EQ(define(name), nullptr) << c.what << ": " << name;
            }
        }
    }
    // The loop ends on win32, so dos has to be started again.
    startModule(dlZq, dos32);
    // One macro keeps its text in the record, the other may compute it when expanded, so the first
    // is read directly and the second goes through expand.
    EXPECT_STREQ(define("__ZQ_VECTORIZE__")->def.text, "0");
    EXPECT_EQ(expand("__ZQ_ASM__", {}), "intel");
}

TEST_F(DefineTest, ValueMacros)
{
    startModule(dlZq, dos32);
    // Options are set after startModule, which would reset them. The macros still see them because
    // their values are worked out at expansion.
    core.optionValues.errorCheck = 1;
    core.optionValues.arrayBoundCheck = 1;
    core.optionValues.debug = 1;
    core.optionValues.fpu = 1;
    core.optionValues.outputKind = 2;
    core.explicitVars = zqTrue;
    core.defaultParamMode = pmByRef;
    struct Case {
        const char *name;
        const char *value;
    };
    // Yes and no are written as -1 and 0 by most of these macros, but __ZQ_MT__ and __ZQ_DEBUG__
    // use 1. The 137 of __ZQ_ERR__ falls to 9 further down when debug is cleared, so debug
    // accounts for 128 of it.
    const Case cases[] = {
        {"__ZQ_ERR__", "137"},           {"__ZQ_DEBUG__", "1"},
        {"__ZQ_FPU__", "sse"},           {"__ZQ_FPMODE__", "precise"},
        {"__ZQ_OUT_DLL__", "-1"},        {"__ZQ_OUT_EXE__", "0"},
        {"__ZQ_OPTION_EXPLICIT__", "-1"}, {"__ZQ_OPTION_BYVAL__", "0"},
        {"__ZQ_LANG__", "zq"},           {"__ZQ_GCC__", "0"},
        {"__ZQ_MT__", "0"},              {"__ZQ_OPTIMIZE__", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expand(c.name, {}), c.value) << c.name;

    SymbolRecord *version = define("__ZQ_VERSION__");
    ASSERT_NE(version, nullptr);
    // The record of this string macro holds the quotes as part of its text.
    EXPECT_STREQ(version->def.text, "\"1.0.0\"");
    EXPECT_EQ(version->def.flags, dfnString);
    EXPECT_STREQ(define("__ZQ_VER_MAJOR__")->def.text, "1");
    std::string date = define("__ZQ_BUILD_DATE_ISO__")->def.text;
    // Ten characters of date plus two quotes. The opening quote moves the first dash from index 4
    // to 5.
    EXPECT_EQ(date.size(), 12u) << date;
    EXPECT_EQ(date[5], '-');
    std::string time = expand("__TIME__", {});
    ASSERT_EQ(time.size(), 8u);
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');

    // The other settings of the same options.
    core.optionValues.fpu = 0;
    core.optionValues.fpMode = 1;
    core.optionValues.outputKind = 3;
    core.optionValues.asmSyntax = 1;
    core.optionValues.guiSubsystem = 1;
    core.optionValues.multithreaded = 1;
    core.optionValues.backend = beGcc;
    // The macro reports the opposite of this flag: procedures not public by default make
    // __ZQ_OPTION_PRIVATE__ -1.
    core.publicProcs = zqFalse;
    core.defaultParamMode = pmByVal;
    const Case others[] = {
        {"__ZQ_FPU__", "x87"},           {"__ZQ_FPMODE__", "fast"},
        {"__ZQ_OUT_OBJ__", "-1"},        {"__ZQ_OUT_LIB__", "0"},
        {"__ZQ_OUT_DLL__", "0"},         {"__ZQ_ASM__", "att"},
        {"__ZQ_GUI__", "-1"},            {"__ZQ_MT__", "1"},
        {"__ZQ_GCC__", "-1"},            {"__ZQ_BACKEND__", "gcc"},
        {"__ZQ_OPTION_PRIVATE__", "-1"}, {"__ZQ_OPTION_BYVAL__", "-1"},
        {"__ZQ_ERR__", "9"}, // error and bound checks, no longer debug
    };
    // Must come before the loop, where the expansions take place; the table above holds only names
    // and expected texts.
    core.optionValues.debug = 0;
    for (const Case &c : others)
        EXPECT_EQ(expand(c.name, {}), c.value) << c.name;
    // For these three options a setting of 2 has no name, and the macros then give empty text
    // instead of a neighbour's name.
    core.optionValues.fpu = 2;
    core.optionValues.fpMode = 2;
    core.optionValues.asmSyntax = 2;
    EXPECT_EQ(expand("__ZQ_FPU__", {}), "");
    EXPECT_EQ(expand("__ZQ_FPMODE__", {}), "");
    EXPECT_EQ(expand("__ZQ_ASM__", {}), "");
}

// Today's date in both forms, and the build date in both forms, name one day.
TEST_F(DefineTest, DateMacros)
{
    std::string us = expand("__DATE__", {}), iso = expand("__DATE_ISO__", {});
    ASSERT_EQ(us.size(), 10u) << us;
    ASSERT_EQ(iso.size(), 10u) << iso;
    EXPECT_EQ(us[2], '-');
    EXPECT_EQ(us[5], '-');
    EXPECT_EQ(iso[4], '-');
    EXPECT_EQ(iso[7], '-');
    // The two expansions read the clock one after the other, so they are compared only if both
    // fell on the same day.
    if (us.substr(3, 2) == iso.substr(8, 2)) { // not across midnight
        // Rebuilds year-month-day from month-day-year: the year starts at offset 6, the month at 0
        // and the day at 3.
        EXPECT_EQ(us.substr(6, 4) + "-" + us.substr(0, 2) + "-" + us.substr(3, 2), iso);
    }
    EXPECT_EQ(define("__DATE__")->def.flags, dfnString);

    std::string build = define("__ZQ_BUILD_DATE__")->def.text;
    std::string buildIso = define("__ZQ_BUILD_DATE_ISO__")->def.text;
    ASSERT_EQ(build.size(), 12u) << build;
    ASSERT_EQ(buildIso.size(), 12u) << buildIso;
    EXPECT_EQ(build.front(), '"');
    EXPECT_EQ(build.back(), '"');
    // The same rearrangement with each offset one higher, 7, 1 and 4, because the text opens with
    // a quote.
    EXPECT_EQ("\"" + build.substr(7, 4) + "-" + build.substr(1, 2) + "-" + build.substr(4, 2) +
                  "\"",
              buildIso);
}

TEST_F(DefineTest, FunctionNameMacro)
{
    // The procedure has to be created while N is the current context, or its name would lack the
    // "N." prefix. The context can then be popped, since the macro goes by parser.currentProc.
    symtabPushContext(symtabCreateNamespace("N", nullptr), zqFalse);
    SymbolRecord *shell = symtabNewProcShell("WORK");
    SymbolRecord *proc = symtabCreateProcHere(shell, "WORK", nullptr, 0, nullptr, 0, 0, ccCdecl,
                                              pcoDefined);
    symtabPopContext(zqFalse);
    ASSERT_NE(proc, nullptr);
    parser.currentProc = proc;
    EXPECT_EQ(expand("__FUNCTION__", {}), "N.WORK");
    // The main-procedure status bit takes precedence over the name: the record is still called
    // WORK, but the macro gives the fixed text.
    proc->status |= ssMainProc;
    EXPECT_EQ(expand("__FUNCTION_NQ__", {}), "__ZQ_MAINPROC__");
    // Clears the shared parser pointer before the table that owns the procedure is ended.
    parser.currentProc = nullptr;
}

TEST_F(DefineTest, ArgumentMacros)
{
    struct Case {
        const char *macro;
        const char *args[3];
        int32_t count;
        const char *expansion;
        int32_t error;
    };
    // Commas inside parentheses do not split, so "a, (b, c), d" counts as 3. Extraction counts
    // from 0: "1+1" picks c, an index past the end gives empty text without an error, and "x",
    // which does not evaluate, picks the first item. The separator word matches in any case, and
    // the third argument is the fallback when it is missing or nothing follows it.
    const Case cases[] = {
        {"__ZQ_ARG_COUNT__", {"a, (b, c), d"}, 1, "3", 0},
        {"__ZQ_ARG_COUNT__", {nullptr}, 0, "0", 0},
        {"__ZQ_ARG_EXTRACT__", {"1", "a, b, c"}, 2, "b", 0},
        {"__ZQ_ARG_EXTRACT__", {"5", "a, b"}, 2, "", 0},
        {"__ZQ_ARG_EXTRACT__", {"x", "a"}, 2, "a", 0},
        {"__ZQ_ARG_EXTRACT__", {"1+1", "a, b, c"}, 2, "c", 0},
        {"__ZQ_ARG_EXTRACT__", {nullptr, "a"}, 2, "", 1},
        {"__ZQ_ARG_LEFTOF__", {"a b to c", "TO"}, 2, "a b", 0},
        {"__ZQ_ARG_RIGHTOF__", {"a b to c", "to", "none"}, 3, "c", 0},
        {"__ZQ_ARG_LEFTOF__", {"a b", "to", "none"}, 3, "none", 0},
        {"__ZQ_ARG_RIGHTOF__", {"a b to", "to", "none"}, 3, "none", 0},
        {"__ZQ_ARG_LEFTOF__", {"  ", "to"}, 2, "", 17},
        {"__ZQ_ARG_LEFTOF__", {"a", nullptr}, 2, "", 1},
        {"__ZQ_JOIN__", {"ab", "cd"}, 2, "abcd", 0},
        {"__ZQ_JOIN__", {"ab", nullptr}, 2, "", 1},
        {"__ZQ_QUOTE__", {"say \"hi\""}, 1, "$\"say \"\"hi\"\"\"", 0},
        {"__ZQ_QUOTE__", {nullptr}, 0, "\"\"", 0},
        {"__ZQ_UNQUOTE__", {"$\"say \"\"hi\"\"\""}, 1, "say \"hi\"", 0},
        {"__ZQ_UNQUOTE__", {"\"x\""}, 1, "x", 0},
        {"__ZQ_UNQUOTE__", {"plain"}, 1, "plain", 0},
        {"__ZQ_EVAL__", {"1+2"}, 1, "3", 0},
    };
    for (const Case &c : cases) {
        SymbolRecord *def = define(c.macro);
        ASSERT_NE(def, nullptr) << c.macro;
        EXPECT_TRUE(def->def.flags & dfnFunctionLike) << c.macro;
        MacroArgList list{};
        for (int32_t i = 0; i < c.count; i++)
            list.texts[i] = const_cast<char *>(c.args[i]);
        list.count = c.count;
        int32_t err = 0;
        // Building a std::string needs a non-null pointer, so a callback has to return some text
        // even when it reports an error.
        std::string text = def->def.textCallback(&list, &err);
        EXPECT_EQ(err, c.error) << c.macro << "(" << (c.args[0] ? c.args[0] : "") << ")";
        // In rows that expect an error the expansion is only a filler and is not compared.
        if (c.error == 0) {
            EXPECT_EQ(text, c.expansion) << c.macro << "(" << (c.args[0] ? c.args[0] : "") << ")";
        }
    }
}

TEST_F(DefineTest, WideJoinKeepsBothArguments)
{
    SymbolRecord *join = define("__ZQ_JOIN__");
    ASSERT_NE(join, nullptr);
    ASSERT_NE(join->def.wideCallback, nullptr);
    MacroArgList list{};
    list.texts[0] = const_cast<char *>("left");
    list.texts[1] = const_cast<char *>("right");
    list.count = 2;
    int32_t err = 0;
    EXPECT_STREQ(join->def.wideCallback(&list, &err), "leftright");
    // Both pointers are fetched before either is read. If the two conversions shared one buffer, a
    // would read "right" as well.
    const HostWChar *a = symtabMacroArgTextWide(&list, 0);
    const HostWChar *b = symtabMacroArgTextWide(&list, 1);
    EXPECT_STREQ(a, "left");
    EXPECT_STREQ(b, "right");
    char *copy = symtabMacroArgText(&list, 1);
    EXPECT_STREQ(copy, "right");
    // The narrow copy belongs to the caller and is released with free; the wide texts above are
    // not freed here.
    std::free(copy);
    // Index 2 lies past the count of 2, and the answer is null rather than empty text.
    EXPECT_EQ(symtabMacroArgText(&list, 2), nullptr);
}

TEST_F(DefineTest, UniqueIdStacks)
{
    int32_t err = 0;
    // Reading a name with nothing pushed gives empty text, whereas popping it is an error.
    EXPECT_EQ(expand("__ZQ_UNIQUEID__", {"s"}, &err), "");
    EXPECT_EQ(expand("__ZQ_UNIQUEID_POP__", {"s"}, &err), "");
    EXPECT_EQ(err, 17);
    expand("__ZQ_UNIQUEID_PUSH__", {"s"}, &err);
    std::string first = expand("__ZQ_UNIQUEID__", {"s"}, &err);
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(first.rfind("Lt_", 0), 0u) << first;
    // A second push under the same name covers the first id without losing it; the pop further
    // down brings it back.
    expand("__ZQ_UNIQUEID_PUSH__", {"s"}, &err);
    std::string second = expand("__ZQ_UNIQUEID__", {"s"}, &err);
    EXPECT_NE(first, second);
    EXPECT_EQ(expand("__ZQ_UNIQUEID__", {"S"}, &err), ""); // names are case-sensitive
    expand("__ZQ_UNIQUEID_POP__", {"s"}, &err);
    // expand writes err on each call, so this 0 comes from the pop itself and is not left over.
    EXPECT_EQ(err, 0);
    EXPECT_EQ(expand("__ZQ_UNIQUEID__", {"s"}, &err), first);
    expand("__ZQ_UNIQUEID_PUSH__", {nullptr}, &err);
    EXPECT_EQ(err, 1);
    // The C backend still gets the assembler form of the name.
    startModule(dlZq, {osLinux, cpu686, beGcc});
    // The name is pushed afresh for the new module, so the check does not depend on ids from the
    // one before.
    expand("__ZQ_UNIQUEID_PUSH__", {"s"}, &err);
    EXPECT_EQ(expand("__ZQ_UNIQUEID__", {"s"}, &err).rfind("Lt_", 0), 0u);
}

TEST_F(DefineTest, DefineRecordsAndLists)
{
    // Null as the previous parameter starts a list; passing the last one appends to it and gives
    // the next index. Names are stored in upper case.
    DefineParam *a = symtabAddDefineParam(nullptr, "a");
    DefineParam *b = symtabAddDefineParam(a, "b");
    ASSERT_TRUE(a && b);
    EXPECT_STREQ(a->name, "A");
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(symtabAddDefineParam(b, "A"), nullptr); // duplicate
    DefineToken *t1 = symtabAddDefineToken(nullptr, dtkParam);
    DefineToken *t2 = symtabAddDefineToken(t1, dtkText);
    // Four bytes hold the three characters of "+ 1" and the terminator. The text comes from malloc
    // because the token takes it over; the test never frees it.
    t2->text = static_cast<char *>(std::malloc(4));
    std::strcpy(t2->text, "+ 1");
    DefineToken *t3 = symtabAddDefineToken(t2, dtkParamString);
    t3->paramIndex = 1;
    // Deleting a token joins its neighbours and returns the one before it, so t2 must not be
    // touched afterwards.
    EXPECT_EQ(symtabDeleteDefineToken(t2), t1);
    EXPECT_EQ(t1->next, t3);
    // The record takes the heads of both lists, t1 and a, with 2 as the number of parameters.
    SymbolRecord *m = symtabCreateMacroDefine("MAC", t1, 2, a, dfnFunctionLike);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type, defineMacroType);
    // The name is already taken by a macro, so a text define under it is refused with null.
    EXPECT_EQ(symtabCreateTextDefine("MAC", "x", 1, nullptr, nullptr, 0), nullptr);

    // A function-like define with an empty parameter list owns tokens, not text.
    DefineToken *body = symtabAddDefineToken(nullptr, dtkText);
    body->text = static_cast<char *>(std::malloc(2));
    std::strcpy(body->text, "1");
    SymbolRecord *empty = symtabCreateMacroDefine("EMPTY", body, 0, nullptr, dfnFunctionLike);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(symtabDeleteDefine(empty), zqTrue);
    // Deleting null counts as success, so callers need no check of their own.
    EXPECT_EQ(symtabDeleteDefine(nullptr), zqTrue);

    SymbolRecord *text = symtabCreateTextDefine("T", "abc", 3, nullptr, nullptr, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->def.text, "abc");
    // Here the length leaves out the terminator, unlike a string literal's record, where "abc" has
    // length 4.
    EXPECT_EQ(text->length, 3);
    EXPECT_EQ(text->type, TypeWord(btZstring));
    SymbolRecord *wide = symtabCreateWideTextDefine("W", "xy", 2, nullptr, nullptr, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->type, TypeWord(btWstring));
}

TEST_F(DefineTest, DefineInNamespaceIsGlobal)
{
    SymbolRecord *ns = symtabCreateNamespace("N", nullptr);
    symtabPushContext(ns, zqFalse);
    SymbolRecord *d = symtabCreateTextDefine("INSIDE", "1", 1, nullptr, nullptr, 0);
    symtabPopContext(zqFalse);
    ASSERT_NE(d, nullptr);
    // define searches the global namespace alone, so finding the record there shows that the
    // pushed context N was ignored.
    EXPECT_EQ(define("INSIDE"), d);
}

TEST_F(DefineTest, MacroTableCounts)
{
    int32_t functionLike = 0, values = 0;
    // Walks the member list, so built-in macros are counted whether or not another test names
    // them.
    for (SymbolRecord *s = symtab.globalNs.table.members.head; s; s = s->next) {
        if (s->symClass != scDefine)
            continue;
        if (s->def.flags & dfnFunctionLike)
            functionLike++;
        else
            values++;
    }
    // An exact count: a new built-in macro makes this test fail until the number is raised.
    // ArgumentMacros runs eight of the eleven, and the three unique-id macros make up the rest.
    EXPECT_EQ(functionLike, 11);
    // 37 value macros and, on dos, the target, PCOS, X86, ASM, MAIN and VECTORIZE macros.
    EXPECT_EQ(values, 37 + 6);
}

} // namespace
