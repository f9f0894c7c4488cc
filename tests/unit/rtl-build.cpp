// Unit tests of the runtime call builders: which procedure a statement or an
// operation calls and what it passes (the lengths -1/0/n, the masks, the
// fixed-length flag), the program's start and end, and the latches of the
// declaration callbacks per module.
#include "module-fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ast-expr.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl-gfx.h"
#include "rtl.h"
#include "symb-const.h"
#include "symb-var.h"

namespace {

using Lines = std::vector<std::string>;

// Whether the call builder binds arguments to parameters in the order they
// are added (else they come out last parameter first, as its plain form
// does); asked once of a two-parameter procedure.
bool bindsInParameterOrder()
{
    // -1 means not asked yet, then 0 or 1. The cached answer is a plain number and no symbol or
    // tree, so it stays valid when a later test starts another module. The first call needs an
    // open module, because it looks up a procedure.
    static int answer = -1;
    if (answer < 0) {
        SymbolRecord *proc = rtlFindProc("zq_StrAllocTempDescZEx", rpiStrAllocTempDescZEx);
        SyntaxNode *call = astMakeCall(proc, nullptr);
        // The constants 7 and 8 mark the order of adding: if 7 turns up on the parameter at
        // position 1, arguments are bound in the order they were added.
        astAddCallArg(call, astMakeIntConst(7, typeAddPtr(btZstring), nullptr), typeNone, -1);
        astAddCallArg(call, astMakeIntConst(8, btInteger, nullptr), typeNone, -1);
        answer = 0;
        for (const SyntaxNode *arg = call->r; arg; arg = arg->r)
            if (arg->sym && arg->sym->param.position == 1 && arg->l->kind == nkConst)
                answer = astConstInt64Value(arg->l) == 7 ? 1 : 0;
        // The probe call is thrown away and is not added to the procedure, so it does not show up
        // among the statements a test compares.
        astDiscardTree(call);
    }
    return answer == 1;
}

// The arguments of a call in parameter order.
std::vector<const SyntaxNode *> callArgs(const SyntaxNode *call)
{
    std::vector<const SyntaxNode *> args;
    // Arguments form a chain through r, starting at the call's own r, and each holds its value in
    // l.
    for (const SyntaxNode *arg = call->r; arg; arg = arg->r)
        args.push_back(arg);
    // The list comes in push order: the last argument first.
    std::reverse(args.begin(), args.end());
    // Reversing the chain is enough when arguments bind last parameter first. When they bind in
    // order of adding, the parameter positions decide, and the sort puts them right.
    if (bindsInParameterOrder())
        std::stable_sort(args.begin(), args.end(), [](const SyntaxNode *a, const SyntaxNode *b) {
            // An argument without a parameter symbol counts as position 0. The stable sort keeps
            // arguments of equal position in the order the reversal left them.
            return (a->sym ? a->sym->param.position : 0) < (b->sym ? b->sym->param.position : 0);
        });
    return args;
}

// A tree as text: calls as name(arguments) in parameter order, constants by
// value, variables by name, literals quoted; the conversions and addresses
// the trees wrap arguments in are looked through.
std::string render(const SyntaxNode *node)
{
    // A missing tree gives a word of its own, so a comparison fails with readable text and does
    // not crash.
    if (!node)
        return "null";
    switch (node->kind) {
    case nkConv:
    case nkAddrOf:
    case nkOffset:
        return render(node->l);
    case nkConst:
        // std::to_string writes six decimals, which is why a coordinate of 1 is expected as
        // 1.000000 in the graphics tests.
        if (symtabTypeRow(node->dtype)->typeClass == typeClassFloat)
            return std::to_string(astConstDoubleValue(node));
        return std::to_string(astConstInt64Value(node));
    case nkVar:
        // Labels are rendered alike, since the expected texts have no way to know the name of a
        // generated one.
        if (node->sym && node->sym->symClass == scLabel)
            return "label";
        // The literal test comes before the one for temporaries, so that a literal shows its text
        // even if its symbol has a generated name.
        if (node->sym && (node->sym->attrs & saLiteral) && node->sym->var.text)
            return std::string("\"") + node->sym->var.text + "\"";
        // rfind with position 0 tests for the prefix "Lt_". Such names differ from run to run of
        // the counter, so they are reduced to one word.
        if (node->sym && ((node->sym->attrs & saTemp) ||
                          (node->sym->id && std::string(node->sym->id).rfind("Lt_", 0) == 0)))
            return "temp";
        return node->sym ? (node->sym->id ? node->sym->id : "?") : "?";
    case nkLink:
        return "link(" + render(node->l) + ", " + render(node->r) + ")";
    case nkMem:
        return "clear(" + render(node->l) + ")";
    case nkCall: {
        std::vector<const SyntaxNode *> args = callArgs(node);
        // The alias is the name the linker sees, which can differ from the name a procedure is
        // looked up by: zq_rename is rendered as zq_FileRename.
        std::string text = node->sym && node->sym->alias ? node->sym->alias : "?";
        text += "(";
        for (size_t i = 0; i < args.size(); i++)
            text += (i ? ", " : "") + render(args[i]->l);
        return text + ")";
    }
    default:
        // An unexpected node shows its kind number in the failure message, which tells where to
        // look.
        return "kind" + std::to_string(node->kind);
    }
}

// The shared fixture of the builder tests: begin opens main in a chosen dialect, the helpers make
// operands, and statements gives back what the builders added. Builders called in statement form
// add to the current procedure; trees they return instead must be discarded by the test.
class RtlBuild : public ExprModuleTest {
protected:
    void begin(int32_t dialect = dlZq)
    {
        // Options have to be set before begin, or at the latest here before the module starts.
        // Tests that need other options write them first and then call begin.
        core.optionValues.dialect = dialect;
        coreApplyDialect();
        startModule(false);
        mainProcOpen();
    }
    // A variable with its declared size (zstring and fixed-length buffers
    // with the NUL, wide buffers in bytes).
    static SymbolRecord *sized(const char *name, TypeWord type, int64_t length)
    {
        SymbolRecord *sym = var(name, type);
        // The length is overwritten after the variable is made, because buffer lengths passed to
        // the runtime come from it. A wide buffer of 44 bytes is expected as 11 characters of 4
        // bytes.
        sym->length = length;
        return sym;
    }
    // A dynamic array with its descriptor, as a declaration makes it.
    static SymbolRecord *dynArray(const char *name, TypeWord type, int64_t length)
    {
        // -1 stands in the place of the dimension count and no bounds are given, as the array gets
        // them from a later REDIM.
        return symtabCreateVariable(name, nullptr, type, nullptr, length, -1, nullptr,
                                    saShared | saDynamic, 0);
    }
    static SyntaxNode *lit(const char *text)
    {
        // With -1 the length comes from the text itself. A literal with escapes passes its length
        // explicitly, because stored and real characters differ in number.
        return astMakeVar(symtabStringLiteral(text, -1), 0, typeNone, nullptr);
    }
    // The calls of the statements added since the module began, as text.
    static Lines statements()
    {
        Lines lines;
        // Only bare calls are listed. A call wrapped in an error check is a link node and is left
        // out, so tests of checked statements look at the procedure's last node instead.
        for (const SyntaxNode *s = firstStatement(); s; s = s->next)
            if (s->kind == nkCall)
                lines.push_back(render(s));
        return lines;
    }
    static const SyntaxNode *firstStatement()
    {
        // The current procedure keeps its first statement in l and its last in r; statements are
        // chained through next and prev.
        const SyntaxNode *proc = astState.astCurProc;
        return proc ? proc->l : nullptr;
    }
};

// String assignment picks its procedure by the destination's kind first: a
// wide destination never gets the narrow-writing procedure, whatever the
// source. Lengths: -1 descriptor, 0 zstring through a pointer, n buffer.
TEST_F(RtlBuild, StringAssignmentRoutesAndLengths)
{
    begin();
    SymbolRecord *s = var("S", btString);
    SymbolRecord *z = sized("Z", btZstring, 20);
    SymbolRecord *f = sized("F", btFixString, 11);
    SymbolRecord *w = sized("W", btWstring, 44);
    SymbolRecord *w2 = sized("W2", btWstring, 24);
    SymbolRecord *p = var("P", typeAddPtr(btZstring));
    // Each use of the lambda makes a new tree, since a tree can have one owner at a time.
    auto deref = [&] { return astMakeDeref(v(p), btZstring, nullptr, 0); };
    struct Case {
        const char *name;
        SyntaxNode *dst, *src;
        // init tells a first store into raw memory from an assignment over an old value, which
        // picks the Init procedures. Wide to wide has one procedure for both.
        zqbool init;
        const char *expected;
    };
    // "hello" is passed as 6 with its NUL, a descriptor as -1 and Z as its 20 bytes. The last
    // argument of the narrow procedures is -1 for a fixed-length destination such as F and 0
    // otherwise. A wide source goes without a length.
    const Case cases[] = {
        {"literal to descriptor", v(s), lit("hello"), zqFalse, "zq_StrAssign(S, -1, \"hello\", 6, 0)"},
        {"descriptor to buffer", v(z), v(s), zqFalse, "zq_StrAssign(Z, 20, S, -1, 0)"},
        {"to fixed length", v(f), v(s), zqFalse, "zq_StrAssign(F, 11, S, -1, -1)"},
        // The characters behind the pointer are passed by their address.
        {"through a pointer", v(s), deref(), zqTrue, "zq_StrInit(S, -1, P, 0, 0)"},
        {"narrow to wide", v(w), v(s), zqFalse, "zq_WstrAssignFromA(W, 11, S, -1)"},
        {"wide to narrow", v(s), v(w), zqFalse, "zq_WstrAssignToA(S, -1, W, 0)"},
        {"wide to narrow init", v(f), v(w), zqTrue, "zq_WstrAssignToA_Init(F, 11, W, -1)"},
        {"wide to wide", v(w), v(w2), zqFalse, "zq_WstrAssign(W, 11, W2)"},
        {"wide to wide init", v(w), v(w2), zqTrue, "zq_WstrAssign(W, 11, W2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both entries route alike: the wide one is no shortcut past the table.
        for (bool wideEntry : {false, true}) {
            // Each entry gets its own trees; the originals go after both.
            SyntaxNode *dst = astCopyTree(c.dst);
            // The builder puts its operands into the call, so discarding the call frees the copies
            // and leaves the table's trees whole for the second entry.
            SyntaxNode *src = astCopyTree(c.src);
            SyntaxNode *call = wideEntry ? rtlBuildWstringAssign(dst, src, c.init)
                                         : rtlBuildStringAssign(dst, src, c.init);
            ASSERT_NE(call, nullptr);
            EXPECT_EQ(render(call), c.expected);
            EXPECT_EQ(call->dtype, uint32_t(btAny)) << "the destination result is dropped";
            astDiscardTree(call);
        }
        // The originals were not part of a call, so they have to be discarded separately.
        astDiscardTree(c.dst);
        astDiscardTree(c.src);
    }
}

TEST_F(RtlBuild, ConcatenationComparisonAppendAndRelease)
{
    begin();
    SymbolRecord *s = var("S", btString);
    SymbolRecord *z = sized("Z", btZstring, 20);
    SymbolRecord *f = sized("F", btFixString, 11);
    SymbolRecord *w = sized("W", btWstring, 44);
    struct Case {
        const char *name;
        SyntaxNode *tree;
        const char *expected;
    };
    // The destination is a new temporary that is cleared and then passed, which the link node does
    // in one argument: its left side clears, its right side is the value. The runtime must not
    // take leftover bytes for an old string.
    SyntaxNode *call = rtlBuildStrConcat(v(s), btString, lit("ab"), btZstring);
    // Lengths differ in meaning between procedures: the concatenation passes "ab" as 3, with its
    // NUL, while the descriptor view passes "abc" as 3, without it. The final -1 of the append
    // marks F as fixed-length. Deleting a function's result goes to the procedure for temporaries,
    // and deleting a variable to the one for variables.
    const Case cases[] = {
        {"concat into a cleared temporary", call,
         "zq_StrConcat(link(clear(temp), temp), S, -1, \"ab\", 3)"},
        {"wide then narrow", rtlBuildWstrConcat(v(w), btWstring, v(z), btZstring),
         "zq_WstrConcatWA(W, Z, 20)"},
        {"narrow then wide", rtlBuildWstrConcat(v(z), btZstring, v(w), btWstring),
         "zq_WstrConcatAW(Z, 20, W)"},
        {"compare", rtlBuildStrCompare(v(f), btFixString, v(s), btString),
         "zq_StrCompare(F, 11, S, -1)"},
        {"append", rtlBuildStrAppend(v(f), v(s), zqFalse),
         "zq_StrConcatAssign(F, 11, S, -1, -1)"},
        {"append that may overlap", rtlBuildStrAppend(v(s), v(s), zqTrue),
         "zq_StrConcatByref(S, -1, S, -1, 0)"},
        {"wide append", rtlBuildWstrAppend(v(w), v(w)), "zq_WstrConcatAssign(W, 11, W)"},
        {"delete a variable", rtlBuildStringDelete(v(s)), "zq_StrDelete(S)"},
        {"delete a result", rtlBuildStringDelete(rtlBuildToString(v(var("N", btLong)), zqFalse)),
         "zq_hStrDelTemp(zq_IntToStr(N))"},
        {"view of a literal", rtlBuildStrTempDesc(lit("abc")),
         "zq_StrAllocTempDescZEx(\"abc\", 3)"},
        {"view of a buffer", rtlBuildStrTempDesc(v(z)), "zq_StrAllocTempDescZ(Z)"},
        {"view of a fixed-length string", rtlBuildStrTempDesc(v(f)),
         "zq_StrAllocTempDescF(F, 11)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(c.tree), c.expected);
        astDiscardTree(c.tree);
    }
    // No view of a number: nothing built, nothing reported, the operand kept.
    SyntaxNode *number = ic(1);
    // A null return means that the builder did not take the operand, so the test still owns the
    // number and discards it.
    EXPECT_EQ(rtlBuildStrTempDesc(number), nullptr);
    EXPECT_EQ(diagErrorCount(), 0);
    astDiscardTree(number);
}

// PRINT masks: 1 ends the line, 2 goes to the next zone, 0x10 marks qb; the
// procedure follows the item's type, a pointer printing as an unsigned
// integer of its width.
TEST_F(RtlBuild, PrintItemsAndMasks)
{
    struct Case {
        int32_t dialect;
        // With neither separator the mask is 1, with a comma 2 and with a semicolon 0. Under qb 16
        // is added, which gives 17, 18 and 16.
        zqbool comma, semicolon;
        TypeWord type;
        const char *expected;
    };
    const Case cases[] = {
        {dlZq, zqFalse, zqFalse, btLong, "zq_PrintInt(0, X, 1)"},
        {dlZq, zqTrue, zqFalse, btDouble, "zq_PrintDouble(0, X, 2)"},
        {dlZq, zqFalse, zqTrue, btString, "zq_PrintString(0, X, 0)"},
        {dlQb, zqFalse, zqFalse, btShort, "zq_PrintShort(0, X, 17)"},
        {dlQb, zqTrue, zqFalse, btUlongint, "zq_PrintULongint(0, X, 18)"},
        {dlQb, zqFalse, zqTrue, btSingle, "zq_PrintSingle(0, X, 16)"},
        {dlZq, zqFalse, zqFalse, btInteger, "zq_PrintInt(0, X, 1)"},
        {dlZq, zqFalse, zqFalse, typeAddPtr(btAny), "zq_PrintUInt(0, X, 1)"},
        {dlZq, zqFalse, zqFalse, btBoolean, "zq_PrintBool(0, X, 1)"},
        {dlZq, zqFalse, zqFalse, btWstring, "zq_PrintWstr(0, X, 1)"},
        {dlZq, zqFalse, zqFalse, btUbyte, "zq_PrintUByte(0, X, 1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // SetUp has already run for this test, so an open module is finished before the fixture is
        // set up again. This gives each case an empty statement list and its own dialect.
        if (started)
            coreModuleFinish();
        SetUp();
        begin(c.dialect);
        // A null file operand stands for the screen and is passed as 0.
        EXPECT_TRUE(rtlBuildPrint(nullptr, c.comma, c.semicolon, v(var("X", c.type)), zqFalse));
        EXPECT_EQ(statements(), Lines{c.expected});
    }
    // No item: only the line end; WRITE never carries the qb bit.
    if (started)
        coreModuleFinish();
    SetUp();
    begin(dlQb);
    // No item but a file number: the line end goes to file 3 through the procedure without a
    // value, with 1 + 16 as its mask.
    rtlBuildPrint(ic(3, btLong), zqFalse, zqFalse, nullptr, zqFalse);
    // The dialect is still qb here, yet the comma mask of WRITE is plain 2 and not 18.
    rtlBuildWrite(nullptr, zqTrue, v(var("X", btLong)));
    rtlBuildWrite(nullptr, zqFalse, nullptr);
    rtlBuildPrintSpcTab(nullptr, ic(5), zqTrue, zqFalse);
    EXPECT_EQ(statements(), (Lines{"zq_PrintVoid(3, 17)", "zq_WriteInt(0, X, 2)",
                                   "zq_WriteVoid(0, 1)", "zq_PrintTab(0, 5)"}));
    // A structure that stays one prints nothing.
    SymbolRecord *udt = var("U", btStruct);
    // The false result tells the caller that nothing was added for the structure.
    EXPECT_FALSE(rtlBuildPrint(nullptr, zqFalse, zqFalse, v(udt), zqFalse));
}

TEST_F(RtlBuild, PrintUsingItems)
{
    begin();
    struct Case {
        TypeWord type;
        const char *proc;
    };
    // Integers are widened to the 64-bit procedure of their signedness, so a short prints through
    // Longint and an unsigned integer through ULongint. A pointer goes through the double
    // procedure.
    const Case cases[] = {
        {btZstring, "zq_PrintUsingStr"},     {btWstring, "zq_PrintUsingWstr"},
        {btSingle, "zq_PrintUsingSingle"},   {btDouble, "zq_PrintUsingDouble"},
        {btShort, "zq_PrintUsingLongint"},   {btUinteger, "zq_PrintUsingULongint"},
        {btBoolean, "zq_PrintUsingBoolean"}, {typeAddPtr(btLong), "zq_PrintUsingDouble"},
    };
    Lines expected;
    for (const Case &c : cases) {
        // The semicolon flag says that more follows, so the mask is 0.
        rtlBuildPrintUsingItem(nullptr, v(var("X", c.type)), zqFalse, zqTrue, zqFalse);
        // Text that is no descriptor travels in a temporary one.
        const char *item = c.type == btZstring ? "zq_StrAllocTempDescZ(X)" : "X";
        // The expected line is built beside the call, so that adding a row to the table needs no
        // second list.
        expected.push_back(std::string(c.proc) + "(0, " + item + ", 0)");
    }
    // The last item of the statement ends the line.
    rtlBuildPrintUsingItem(nullptr, v(var("X", btLong)), zqFalse, zqFalse, zqFalse);
    // The mask is passed as a signed 32-bit number, so 0x80000001 appears as -2147483647. Its
    // lowest bit is the line end.
    expected.push_back("zq_PrintUsingLongint(0, X, " + std::to_string(int32_t(0x80000001u)) + ")");
    EXPECT_EQ(statements(), expected);
}

// WIDTH of a device: a query (no width) is not error-checked in statement
// form, since its result is the width and not an error code.
TEST_F(RtlBuild, DeviceWidthQueryIsNoError)
{
    // Error checking is on, because without it a checked and an unchecked call would look the
    // same.
    core.optionValues.errorCheck = zqTrue;
    begin();
    SyntaxNode *query = rtlBuildDeviceWidth(lit("lpt1:"), nullptr, zqFalse);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->dtype, uint32_t(btAny));
    // The last statement of the procedure is the one just added.
    const SyntaxNode *last = astState.astCurProc->r;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->kind, nkCall) << "the query is added unwrapped";
    // The missing width becomes -1, and the device name travels in a temporary descriptor with
    // length 5, without its NUL.
    EXPECT_EQ(render(last), "zq_WidthDev(zq_StrAllocTempDescZEx(\"lpt1:\", 5), -1)");
    rtlBuildDeviceWidth(lit("lpt1:"), ic(80, btLong), zqFalse);
    // With a width the same procedure returns an error code, so the statement is wrapped and its
    // root is no longer a call.
    EXPECT_NE(astState.astCurProc->r->kind, nkCall) << "a width setting is checked";
}

// The latches of the library callbacks hold for one module: the next module
// of the same pass adds the libraries to its own set again.
TEST_F(RtlBuild, LibraryCallbacksLatchPerModule)
{
    // The printer libraries are those of Windows, so the target is chosen and applied before a
    // module starts.
    core.optionValues.targetOs = osWin32;
    coreApplyTarget();
    for (int module = 0; module < 2; module++) {
        SCOPED_TRACE(module);
        if (started)
            coreModuleFinish();
        startModule(module == 0);
        // The second call within a module must add nothing, and the first call in the next module
        // must add both again. A latch that outlived its module would leave the second list empty.
        rtlCbPrinterLibs(nullptr);
        rtlCbPrinterLibs(nullptr);
        std::vector<std::string> libs;
        // The entries are read in the order they were added, which the comparison below relies on.
        for (void *p = poolListFirst(&core.libSet.entries); p; p = poolListNext(p))
            libs.push_back(static_cast<StringSetEntry *>(p)->text);
        EXPECT_EQ(libs, (Lines{"winspool", "gdi32"}));
    }
}

} // namespace

namespace {

// A wrapped call as text: the statements of its LINK chain in order.
void flatten(const SyntaxNode *node, Lines &out)
{
    if (!node)
        return;
    // Left before right is the order in which the linked parts run, so the lines read like the
    // program.
    if (node->kind == nkLink) {
        flatten(node->l, out);
        flatten(node->r, out);
        return;
    }
    switch (node->kind) {
    case nkLabel: out.push_back("label"); break;
    // The test is written as a fixed phrase: the operator and the target label are not looked at,
    // just the checked call on the left.
    case nkBop: out.push_back("if " + render(node->l) + " = 0 goto next"); break;
    // The jump goes to an address held in a value, here the one the error routine returns, and not
    // to a fixed label.
    case nkBranch: out.push_back("goto *" + render(node->l)); break;
    default: out.push_back(render(node)); break;
    }
}

// The frame marker of a call to the error routines: its last argument.
const SymbolRecord *lastArgVar(const SyntaxNode *call)
{
    // The arguments are put in parameter order first, since the raw chain would give another end
    // of the list.
    std::vector<const SyntaxNode *> args = callArgs(call);
    const SyntaxNode *found = args.empty() ? nullptr : args.back()->l;
    // The marker is passed by address, so address, conversion and offset nodes are peeled off to
    // reach its variable.
    while (found && (found->kind == nkAddrOf || found->kind == nkConv || found->kind == nkOffset))
        found = found->l;
    // Null means that the last argument is no variable, for example when a frame of 0 is passed.
    return found && found->kind == nkVar ? found->sym : nullptr;
}

TEST_F(RtlBuild, ErrorCheckWrapping)
{
    struct Case {
        zqbool check, resume;
        Lines expected;
    };
    // A checked call that returns 0 skips to the closing label; otherwise control goes to the
    // address that zq_ErrorThrowAt returns. RESUME support puts a label before the statement and
    // passes labels where 0, 0 stood. With RESUME alone the leading label is set but nothing is
    // tested.
    const Case cases[] = {
        {zqFalse, zqFalse, {"zq_FileClose(1)"}},
        {zqTrue, zqFalse,
         {"if zq_FileClose(1) = 0 goto next", "goto *zq_ErrorThrowAt(1, \"t.bas\", 0, 0, temp)",
          "label"}},
        {zqTrue, zqTrue,
         {"label", "if zq_FileClose(1) = 0 goto next",
          "goto *zq_ErrorThrowAt(1, \"t.bas\", label, label, temp)", "label"}},
        {zqFalse, zqTrue, {"label", "zq_FileClose(1)"}},
    };
    for (const Case &c : cases) {
        if (started)
            coreModuleFinish();
        SetUp();
        core.optionValues.errorCheck = c.check;
        core.optionValues.resumeError = c.resume;
        begin();
        // The name is written after begin has started the module and before the wrapping, which
        // puts it into the call.
        strcpy(core.inputFile.name, "t.bas");
        SyntaxNode *call = rtlCallWith(rpiFileClose, "zq_FileClose", {{ic(1, btLong)}});
        Lines lines;
        // Flattening also covers the unchecked form, where a bare call comes out as a single line.
        flatten(rtlWrapErrorCheck(call), lines);
        EXPECT_EQ(lines, c.expected);
    }
}

// An ON ERROR handler belongs to the frame that installed it: the handler,
// every error raised and the restore name one marker per procedure; inside
// a procedure the caller's handler is saved at the first ON ERROR (LOCAL or
// not) and given back with a null frame at the end.
TEST_F(RtlBuild, ErrorHandlerIsTiedToItsFrame)
{
    // With checks on, raising an error also names the frame, which the end of this test compares.
    core.optionValues.errorCheck = zqTrue;
    begin();
    SymbolRecord *label = rtlNewLabel();
    rtlBuildOnErrorSet(rtlLabelAddr(label), zqFalse);
    const SyntaxNode *mainSet = astState.astCurProc->r;
    // At module level there is no caller whose handler could be saved, so the call stands alone
    // and no assignment surrounds it.
    ASSERT_EQ(mainSet->kind, nkCall) << "module level keeps no saved handler";
    const SymbolRecord *mainFrame = lastArgVar(mainSet);
    ASSERT_NE(mainFrame, nullptr);

    SymbolRecord *sub = newProc("S", saPublic);
    // The procedure is marked as defined before its body is opened, as a real declaration with a
    // body would be.
    sub->status |= ssDefined;
    astOpenProcedure(sub, zqFalse);
    rtlBuildOnErrorSet(rtlLabelAddr(rtlNewLabel()), zqFalse);
    const SyntaxNode *subSet = astState.astCurProc->r;
    // The runtime call returns the previous handler, and the assignment keeps it in
    // savedErrHandler. The call is therefore found on the assignment's right side.
    ASSERT_EQ(subSet->kind, nkAssign) << "the caller's handler is saved";
    ASSERT_NE(sub->proc.ext->savedErrHandler, nullptr);
    const SymbolRecord *subFrame = lastArgVar(subSet->r);
    ASSERT_NE(subFrame, nullptr);
    // The marker must differ from main's; with a shared one the runtime could not tell whose
    // handler is installed.
    EXPECT_NE(subFrame, mainFrame);
    // A second ON ERROR saves nothing more.
    rtlBuildOnErrorSet(rtlLabelAddr(rtlNewLabel()), zqTrue);
    // The caller's handler is already saved, and saving again would overwrite it with the
    // procedure's own first handler.
    EXPECT_EQ(astState.astCurProc->r->kind, nkCall);

    rtlBuildErrorThrow(ic(5, btLong), 3, "t.bas");
    // The throw ends with a label, so the jump is the statement before the last one.
    const SyntaxNode *jump = astState.astCurProc->r->prev;
    ASSERT_EQ(jump->kind, nkBranch);
    // The jump's operand is the call to the error routine, whose last argument is again the frame
    // marker.
    EXPECT_EQ(lastArgVar(jump->l), subFrame) << "raised on the frame of the procedure";

    // Passing the saved variable as the new handler is how a restore is written. The builder then
    // gives 0 for the frame, because the handler belongs to the caller and not to this procedure.
    rtlBuildOnErrorSet(astMakeVar(sub->proc.ext->savedErrHandler, 0, typeNone, nullptr), zqFalse);
    const SyntaxNode *restore = astState.astCurProc->r;
    ASSERT_EQ(restore->kind, nkCall);
    EXPECT_EQ(render(restore), "zq_ErrorSetHandler(temp, 0)");
}

} // namespace

namespace {

// main's start: zq_Init with the dialect; with error checks the signal
// handlers and, on x86 only and never in a dynamic library, the processor
// check with its messages and END 1.
TEST_F(RtlBuild, ProgramStartAndCpuCheck)
{
    struct Case {
        const char *name;
        int32_t cpu, fpu, outputKind, dialect;
        zqbool errorCheck;
        Lines expected;
    };
    // The length is 44, the characters of the message without a NUL.
    const std::string need686 = "zq_PrintString(0, zq_StrAllocTempDescZEx(\"This program requires at least a 686 to run.\", 44), 1)";
    // The dialect number passed to zq_Init is 0 for zq and 3 for qb. A Pentium 4 target still asks
    // for family 6, and a 486 for 4. The SSE test compares with 100663296, which is bits 25 and 26
    // together, so both SSE and SSE2 must be present.
    const Case cases[] = {
        {"plain", cpu686, 0, 0, dlZq, zqFalse, {"zq_Init(__ZQ_ARGC__, __ZQ_ARGV__, 0)"}},
        {"qb dialect", cpu686, 0, 0, dlQb, zqFalse, {"zq_Init(__ZQ_ARGC__, __ZQ_ARGV__, 3)"}},
        {"checked", cpuPentium4, 0, 0, dlZq, zqTrue,
         {"zq_Init(__ZQ_ARGC__, __ZQ_ARGV__, 0)", "zq_InitSignals()",
          "if zq_CpuDetect() >= 6", need686, "zq_End(1)"}},
        {"checked 486", cpu486, 0, 0, dlZq, zqTrue,
         {"zq_Init(__ZQ_ARGC__, __ZQ_ARGV__, 0)", "zq_InitSignals()", "if zq_CpuDetect() >= 4",
          "zq_PrintString(0, zq_StrAllocTempDescZEx(\"This program requires at least a 486 to run.\", 44), 1)",
          "zq_End(1)"}},
        {"checked sse", cpu686, 1, 0, dlZq, zqTrue,
         {"zq_Init(__ZQ_ARGC__, __ZQ_ARGV__, 0)", "zq_InitSignals()", "if zq_CpuDetect() >= 6",
          need686, "zq_End(1)", "if zq_CpuDetect() == 100663296",
          "zq_PrintString(0, zq_StrAllocTempDescZEx(\"This program requires SSE and SSE2 instructions to run.\", 55), 1)",
          "zq_End(1)"}},
        {"dynamic library", cpu686, 0, 2, dlZq, zqTrue, {"zq_Init(__ZQ_ARGC__, __ZQ_ARGV__, 0)"}},
        {"64-bit", cpuX86_64, 0, 0, dlZq, zqTrue,
         {"zq_Init(__ZQ_ARGC__, __ZQ_ARGV__, 0)", "zq_InitSignals()"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (started)
            coreModuleFinish();
        SetUp();
        // All options are in place before the module starts, because the start code depends on
        // them. The fixture's begin is not used here, since it starts a module without that code.
        core.optionValues.cpu = c.cpu;
        core.optionValues.fpu = c.fpu;
        core.optionValues.outputKind = c.outputKind;
        core.optionValues.errorCheck = c.errorCheck;
        core.optionValues.dialect = c.dialect;
        // The 64-bit processor is paired with the 64-bit backend before the target is applied.
        if (c.cpu == cpuX86_64)
            core.optionValues.backend = beGas64;
        coreApplyDialect();
        coreApplyTarget();
        startModule(true);
        mainProcOpen();
        Lines lines;
        // Calls and comparisons are listed; other statements, such as labels, are passed over. The
        // expected lines thus show what runs and in which order, but not where a jump lands.
        for (const SyntaxNode *s = firstStatement(); s; s = s->next) {
            if (s->kind == nkCall) {
                lines.push_back(render(s));
            } else if (s->kind == nkBop) {
                const SyntaxNode *test = s->l;
                // An operator other than >= is shown as ==, which is enough for the two kinds of
                // check made here.
                const char *op = s->payload[owOp] == opGe ? " >= " : " == ";
                // The compared value: the detected word shifted or masked.
                lines.push_back("if " + render(test->l) + op + render(s->r));
            }
        }
        EXPECT_EQ(lines, c.expected);
    }
}

} // namespace

namespace {

// The file calls: procedures by kind, string-ness and position width; the
// byte counts of PUT and GET; statement forms checked, queries not.
TEST_F(RtlBuild, FileCalls)
{
    begin();
    SymbolRecord *f = sized("F", btFixString, 10);
    SymbolRecord *w = sized("W", btWstring, 44);
    SymbolRecord *n = var("N", btLong);
    // The type of the position operand picks the procedure: a longint leads to the Large forms,
    // while a missing position is passed as 0 to the plain ones.
    SymbolRecord *big = var("BIG", btLongint);
    SymbolRecord *got = var("GOT", btUinteger);
    // Names and numbers come from lambdas because each builder takes over the trees it is given.
    auto name = [] { return lit("x.txt"); };
    auto l = [](int64_t value) { return ic(value, btLong); };
    struct Case {
        const char *name;
        SyntaxNode *call;
        const char *expected;
    };
    // Sizes follow the variable: F gives its 10 bytes, 5 longs give 5 * 4 = 20, and the 44 bytes
    // of W give 11 characters. The function form is asked for throughout, so the calls come back
    // unwrapped and can be compared directly.
    const Case cases[] = {
        {"open", rtlBuildFileOpen(name(), l(2), l(0), l(0), l(1), l(0), nullptr, zqTrue, 0),
         "zq_FileOpen(zq_StrAllocTempDescZEx(\"x.txt\", 5), 2, 0, 0, 1, 0)"},
        {"open with an encoding",
         rtlBuildFileOpen(name(), l(2), l(0), l(0), l(1), l(0), lit("utf-8"), zqTrue, 0),
         "zq_FileOpenEncod(zq_StrAllocTempDescZEx(\"x.txt\", 5), 2, 0, 0, 1, 0, \"utf-8\")"},
        {"open cons", rtlBuildFileOpen(lit(""), l(3), l(0), l(0), l(1), l(0), nullptr, zqTrue, 1),
         "zq_FileOpenCons(zq_StrAllocTempDescZEx(\"\", 0), 3, 0, 0, 1, 0, 0)"},
        {"short open", rtlBuildFileOpenShort(name(), lit("I"), lit(""), lit(""), l(1), l(0), zqTrue),
         "zq_FileOpenShort(zq_StrAllocTempDescZEx(\"I\", 1), 1, zq_StrAllocTempDescZEx(\"x.txt\", 5), 0, "
         "zq_StrAllocTempDescZEx(\"\", 0), zq_StrAllocTempDescZEx(\"\", 0))"},
        // the function form tells the library that the program gets the result
        {"close all", rtlBuildFileClose(nullptr, zqTrue), "zq_FileCloseAll(1)"},
        {"close", rtlBuildFileClose(l(2), zqTrue), "zq_FileClose(2, 1)"},
        {"put a fixed-length string", rtlBuildFilePut(l(1), nullptr, v(f), nullptr, zqTrue),
         "zq_FilePutStr(1, 0, F, 10)"},
        {"put at a 64-bit position", rtlBuildFilePut(l(1), v(big), v(f), nullptr, zqTrue),
         "zq_FilePutStrLarge(1, BIG, F, 10)"},
        {"get counted longs", rtlBuildFileGet(l(1), nullptr, v(n), ic(5), nullptr, zqTrue),
         "zq_FileGet(1, 0, N, 20)"},
        {"get wide with bytes read", rtlBuildFileGet(l(1), v(big), v(w), nullptr, v(got), zqTrue),
         "zq_FileGetWstrLargeIOB(1, BIG, W, 11, GOT)"},
        {"input chars", rtlBuildInputChars(ic(3), l(2), 0), "zq_FileStrInput(3, 2)"},
        {"name passes the old name first", rtlBuildFileRename(lit("new"), lit("old"), zqTrue),
         "zq_FileRename(zq_StrAllocTempDescZEx(\"old\", 3), zq_StrAllocTempDescZEx(\"new\", 3))"},
        {"tell", rtlBuildFileTell(l(1)), "zq_FileTell(1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(c.call), c.expected);
        astDiscardTree(c.call);
    }
}

// NAME goes to the runtime's rename, which sets ERR: a statement checks its
// result. WIDTH #f without a width asks for the width: never checked.
TEST_F(RtlBuild, RenameIsCheckedAndFileWidthQueryIsNot)
{
    core.optionValues.errorCheck = zqTrue;
    begin();
    SymbolRecord *rename = rtlFindProc("zq_rename", rpiRename);
    ASSERT_NE(rename, nullptr);
    // The symbol is looked up by one name and linked by another, so a call must be compared by its
    // alias.
    EXPECT_STREQ(rename->alias, "zq_FileRename");
    rtlBuildFileRename(lit("new"), lit("old"), zqFalse);
    // A link at the root means that the result is tested; a bare call means that it is dropped.
    EXPECT_EQ(astState.astCurProc->r->kind, nkLink) << "the call is checked";
    rtlBuildFileWidth(ic(1, btLong), nullptr, zqFalse);
    EXPECT_EQ(astState.astCurProc->r->kind, nkCall);
    // Both a null width and the constant -1 mean a query, and both have to lead to the same
    // unchecked call.
    EXPECT_EQ(render(astState.astCurProc->r), "zq_WidthFile(1, -1)");
    // The parser passes the constant -1 for a missing width.
    rtlBuildFileWidth(ic(1, btLong), ic(-1, btLong), zqFalse);
    EXPECT_EQ(astState.astCurProc->r->kind, nkCall);
    rtlBuildDeviceWidth(lit("LPT1:"), ic(-1, btLong), zqFalse);
    EXPECT_EQ(render(astState.astCurProc->r), "zq_WidthDev(zq_StrAllocTempDescZEx(\"LPT1:\", 5), -1)");
    rtlBuildScreenWidth(nullptr, nullptr, zqFalse);
    // The screen form is a query when neither value is given, and both places are filled with -1.
    EXPECT_EQ(render(astState.astCurProc->r), "zq_Width(-1, -1)");
    rtlBuildScreenWidth(ic(-1, btLong), ic(50, btLong), zqFalse);
    // One real value makes it a setting: the columns stay at -1 and the 50 rows are enough to have
    // the result checked.
    EXPECT_EQ(astState.astCurProc->r->kind, nkLink) << "setting the rows is checked";
    rtlBuildFileWidth(ic(1, btLong), ic(80, btLong), zqFalse);
    EXPECT_EQ(astState.astCurProc->r->kind, nkLink);
}

TEST_F(RtlBuild, ConsoleInputAndData)
{
    begin();
    SymbolRecord *s = var("S", btString);
    SymbolRecord *z = sized("Z", btZstring, 20);
    // The last argument tells which colours were left out: 1 for the first, 2 for the second, 3
    // for both. The runtime needs it because the 0 passed in an empty place is also a colour.
    rtlBuildColor(nullptr, ic(3, btLong), zqFalse);
    rtlBuildColor(ic(2, btLong), nullptr, zqFalse);
    rtlBuildColor(nullptr, nullptr, zqFalse);
    // A page that was left out is passed as -1, since 0 is a page number.
    rtlBuildPageSet(nullptr, ic(1, btLong), zqFalse);
    // The console form with no prompt passes an empty one. The destination is a descriptor, so its
    // length is -1.
    rtlBuildLineInput(zqFalse, nullptr, v(s), zqFalse, zqTrue);
    // A file number picks the other procedure, which has no prompt, and Z is passed with its 20
    // bytes.
    rtlBuildLineInput(zqTrue, ic(2, btLong), v(z), zqFalse, zqFalse);
    rtlBuildInputBegin(zqFalse, lit("n"), zqTrue, zqTrue);
    // A number needs its address alone, while text such as Z also brings its length and the
    // fixed-length flag.
    rtlBuildInputItem(v(var("X", btShort)));
    rtlBuildInputItem(v(z));
    rtlBuildDataRead(v(var("D", btUlongint)));
    rtlBuildDataRead(v(z));
    // All the calls above are plain statements in the order they were made, because error checking
    // is off and nothing is wrapped.
    EXPECT_EQ(statements(),
              (Lines{"zq_Color(0, 3, 1)", "zq_Color(2, 0, 2)", "zq_Color(0, 0, 3)",
                     "zq_PageSet(-1, 1)", "zq_LineInput(zq_StrAllocTempDescZEx(\"\", 0), S, -1, 0, 0, -1)",
                     "zq_FileLineInput(2, Z, 20, 0)", "zq_ConsoleInput(zq_StrAllocTempDescZEx(\"n\", 1), -1, -1)",
                     "zq_InputShort(X)", "zq_InputString(Z, 20, 0)", "zq_DataReadULongint(D)",
                     "zq_DataReadStr(Z, 20, 0)"}));
    // No reader for a structure: INPUT reports error 24, READ builds nothing.
    EXPECT_FALSE(rtlBuildDataRead(v(var("U", btStruct))));
    // The failed READ leaves the count at 0, so the single error counted below comes from INPUT
    // alone.
    EXPECT_EQ(diagErrorCount(), 0);
    EXPECT_FALSE(rtlBuildInputItem(v(var("U2", btStruct))));
    EXPECT_EQ(diagErrorCount(), 1);
    // The operands are swapped on the way: the builder gets 4, 9 and the runtime gets 9, 4. The
    // missing third operand becomes 0.
    EXPECT_EQ(render(rtlBuildScreenRead(ic(4, btLong), ic(9, btLong), nullptr)),
              "zq_ReadXY(9, 4, 0)");
}

} // namespace

namespace {

TEST_F(RtlBuild, ArrayCalls)
{
    begin();
    SymbolRecord *strs = dynArray("STRS", btString, 24);
    SymbolRecord *ints = dynArray("INTS", btLong, 4);
    // Bounds come in pairs of lower and upper, and the count given to the builder is that of
    // dimensions. One dimension from 1 to 10 ends the call with 1, 1, 10.
    SyntaxNode *bounds[] = {ic(1, btLong), ic(10)};
    SyntaxNode *redim = rtlBuildArrayRedim(v(strs), 1, bounds, zqFalse, zqTrue);
    // Two dimensions take four values, which appear as 2, 0, 3, 0, 4 at the end of the call.
    SyntaxNode *bounds2[] = {ic(0), ic(3), ic(0), ic(4)};
    SyntaxNode *preserve = rtlBuildArrayRedim(v(ints), 2, bounds2, zqTrue, zqFalse);
    struct Case {
        const char *name;
        SyntaxNode *call;
        const char *expected;
    };
    // The procedure depends on the element type and on the purpose. An ERASE statement and the
    // destruction at the end of a scope differ for strings, which have to be freed one by one.
    // Without a lower bound the check uses the shorter procedure with the upper bound alone.
    const Case cases[] = {
        {"redim of strings", redim, "zq_ArrayRedimEx(STRS, 24, -1, -1, 1, 1, 10)"},
        {"redim preserve", preserve, "zq_ArrayRedimPresvEx(INTS, 4, 0, 0, 2, 0, 3, 0, 4)"},
        {"erase of integers", rtlBuildArrayErase(v(ints), zqTrue, zqTrue), "zq_ArrayErase(INTS)"},
        {"erase of strings", rtlBuildArrayErase(v(strs), zqTrue, zqTrue),
         "zq_ArrayStrErase(STRS)"},
        {"destruction of strings", rtlBuildArrayErase(v(strs), zqFalse, zqTrue),
         "zq_ArrayDestructStr(STRS)"},
        {"clear of integers", rtlBuildArrayClear(v(ints)), "zq_ArrayClear(INTS)"},
        {"lbound", rtlBuildArrayBound(v(ints), ic(1), zqTrue), "zq_ArrayLBound(INTS, 1)"},
        {"bound check", rtlBuildBoundCheck(ic(5), ic(1), ic(9), 7, "m.bas"),
         "zq_ArrayBoundChk(5, 1, 9, 7, \"m.bas\")"},
        {"single bound check", rtlBuildBoundCheck(ic(5), nullptr, ic(9), 7, "m.bas"),
         "zq_ArraySngBoundChk(5, 9, 7, \"m.bas\")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(c.call), c.expected);
        astDiscardTree(c.call);
    }
    // Destroying an integer array needs no call.
    EXPECT_EQ(rtlBuildArrayErase(v(ints), zqFalse, zqTrue), nullptr);
}

TEST_F(RtlBuild, MathAndMemoryCalls)
{
    begin();
    struct Case {
        const char *name;
        SyntaxNode *call;
        const char *expected;
    };
    SymbolRecord *a = var("A", btLongint), *b = var("B", btLongint);
    // An unsigned operand type leads to the unsigned helper: __umoddi3 in place of __moddi3.
    SymbolRecord *ua = var("UA", btUlongint);
    SymbolRecord *d = var("D", btDouble), *n = var("N", btLong), *big = var("BIG", btLongint);
    // 64-bit division goes to the compiler support library, and ABS picks abs, llabs or fabs by
    // the operand's type, since a wrong one would cut off the value.
    const Case cases[] = {
        {"divide", rtlBuildLongDiv(btLongint, v(a), btLongint, v(b), btLongint),
         "__divdi3(A, B)"},
        {"unsigned remainder", rtlBuildLongMod(btUlongint, v(ua), btUlongint, v(ua), btUlongint),
         "__umoddi3(UA, UA)"},
        {"power", rtlBuildPow(v(d), v(d)), "pow(D, D)"},
        {"abs of a long", rtlBuildMathIntrinsic(opAbs, v(n)), "abs(N)"},
        {"abs of a double", rtlBuildMathIntrinsic(opAbs, v(d)), "fabs(D)"},
        {"abs of a longint", rtlBuildMathIntrinsic(opAbs, v(big)), "llabs(BIG)"},
        {"atan2", rtlBuildMathIntrinsic2(opAtan2, v(d), v(d)), "atan2(D, D)"},
        {"allocate", rtlBuildAllocate(opNew, ic(8), btLong, nullptr), "malloc(8)"},
        {"null check", rtlBuildNullPtrCheck(v(var("P", typeAddPtr(btLong))), 4, "m.bas"),
         "zq_NullPtrChk(P, 4, \"m.bas\")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(c.call), c.expected);
        astDiscardTree(c.call);
    }
    // SIN has no runtime form: nothing is built and the operand stays.
    SyntaxNode *x = v(d);
    // Null means that the operand was not taken, so it can still be discarded on the next line.
    EXPECT_EQ(rtlBuildMathIntrinsic(opSin, x), nullptr);
    astDiscardTree(x);
}

} // namespace

namespace {

// Numbers to text: constants fold into literals (the qb form with its
// blank before non-negative and unsigned values), variables call the
// procedure of their size; text to numbers picks the VAL reader by the
// target type.
TEST_F(RtlBuild, ConversionsBetweenNumbersAndText)
{
    begin();
    struct Case {
        const char *name;
        SyntaxNode *tree;
        const char *expected;
    };
    SymbolRecord *s = var("S", btString);
    // Small types share the procedure of a wider one: a ushort prints through UInt and a ubyte is
    // read by VALUINT. A string needs no conversion, so its own tree comes back and no call is
    // made.
    const Case cases[] = {
        {"constant", rtlBuildToString(ic(5), zqFalse), "\"5\""},
        {"qb constant", rtlBuildToString(ic(5), zqTrue), "\" 5\""},
        {"qb negative constant", rtlBuildToString(ic(-5), zqTrue), "\"-5\""},
        {"qb unsigned constant", rtlBuildToString(ic(7, btUlong), zqTrue), "\" 7\""},
        {"long", rtlBuildToString(v(var("L", btLong)), zqFalse), "zq_IntToStr(L)"},
        {"ushort", rtlBuildToString(v(var("U", btUshort)), zqFalse), "zq_UIntToStr(U)"},
        {"single", rtlBuildToString(v(var("F", btSingle)), zqFalse), "zq_FloatToStr(F)"},
        {"string stays", rtlBuildToString(v(s), zqFalse), "S"},
        {"wide of a double", rtlBuildToWstring(v(var("D", btDouble))), "zq_DoubleToWstr(D)"},
        {"wide of a zstring", rtlBuildToWstring(v(sized("Z", btZstring, 8))), "zq_StrToWstr(Z)"},
        {"to ubyte", rtlBuildStrToNumber(v(s), btUbyte), "zq_VALUINT(S)"},
        {"to longint", rtlBuildStrToNumber(v(s), btLongint), "zq_VALLNG(S)"},
        {"to single", rtlBuildStrToNumber(v(s), btSingle), "zq_VAL(S)"},
        {"to boolean", rtlBuildStrToNumber(v(s), btBoolean), "zq_VALBOOL(S)"},
        {"wide to long", rtlBuildStrToNumber(v(sized("W", btWstring, 44)), btLong),
         "zq_WstrValInt(W)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(c.tree), c.expected);
        astDiscardTree(c.tree);
    }
    // A wide string is no number, so there is no reader for it and no call is built.
    EXPECT_EQ(rtlBuildStrToNumber(v(s), btWstring), nullptr);
}

// With a one-byte wide character a literal changes width at compile time.
TEST_F(RtlBuild, LiteralsChangeWidthWhenTheWideCharacterIsAByte)
{
    begin();
    // The flag is set by hand after the module has begun, so the rest of the target stays as it
    // was.
    core.wcharIsByte = zqTrue;
    SyntaxNode *narrow =
        rtlBuildToString(astMakeVar(symtabWstringLiteral("ab", -1), 0, typeNone, nullptr), zqFalse);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(render(narrow), "\"ab\"");
    // The characters stay the same and the type must change; a literal still typed as wide would
    // send later string calls to the wide procedures.
    EXPECT_EQ(typeLow(narrow->dtype), TypeWord(btZstring));
    SyntaxNode *wide = rtlBuildToWstring(lit("cd"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(render(wide), "\"cd\"");
    EXPECT_EQ(typeLow(wide->dtype), TypeWord(btWstring));
    astDiscardTree(narrow);
    astDiscardTree(wide);
    // Otherwise the runtime converts.
    core.wcharIsByte = zqFalse;
    SyntaxNode *call = rtlBuildToWstring(lit("cd"));
    // With wide characters larger than a byte the literal cannot simply be retyped, so the call
    // stays in the tree.
    EXPECT_EQ(render(call), "zq_StrToWstr(\"cd\")");
    astDiscardTree(call);
}

TEST_F(RtlBuild, QbFormsOfNumbersToText)
{
    begin(dlQb);
    SyntaxNode *q = rtlBuildToString(v(var("Q", btLongint)), zqTrue);
    // A variable's sign is not known at compile time, so the blank is left to a separate procedure
    // for the qb form.
    EXPECT_EQ(render(q), "zq_LongintToStrQB(Q)");
    astDiscardTree(q);
    SyntaxNode *b = rtlBuildToString(astMakeIntConst(1, btBoolean, nullptr), zqTrue);
    EXPECT_EQ(render(b), "\"true\"") << "no blank before a boolean";
    astDiscardTree(b);
}

TEST_F(RtlBuild, StringFunctions)
{
    begin();
    SymbolRecord *s = var("S", btString);
    SymbolRecord *w = sized("W", btWstring, 44);
    // The three codes are an integer, a single and a variable. The single 66.0 has to arrive as
    // the integer 66, and the variable keeps the whole call from folding.
    SyntaxNode *codes[] = {ic(65), astMakeFloatConst(66.0, btSingle), v(var("N", btLong))};
    struct Case {
        const char *name;
        SyntaxNode *tree;
        const char *expected;
    };
    const Case cases[] = {
        {"mid", rtlBuildMid(v(s), ic(2), nullptr), "zq_StrMid(S, 2, -1)"},
        {"wide mid", rtlBuildMid(v(w), ic(2), ic(3)), "zq_WstrMid(W, 2, 3)"},
        {"asc without a position", rtlBuildAsc(v(s), nullptr), "zq_ASC(S, 1)"},
        {"chr of three codes", rtlBuildChr(3, codes, zqFalse), "zq_CHR(3, 65, 66, N)"},
        {"instr", rtlBuildInstr(ic(1), v(s), lit("x"), zqFalse), "zq_StrInstr(1, S, zq_StrAllocTempDescZEx(\"x\", 1))"},
        {"instrrev takes its start last", rtlBuildInstrRev(ic(4), v(w), v(w), zqTrue),
         "zq_WstrInstrRevAny(W, W, 4)"},
        {"trim", rtlBuildTrim(v(s), nullptr, zqFalse), "zq_TRIM(S)"},
        {"rtrim of characters", rtlBuildRTrim(v(s), lit("ab"), zqFalse),
         "zq_RTrimEx(S, zq_StrAllocTempDescZEx(\"ab\", 2))"},
        {"ltrim of any", rtlBuildLTrim(v(w), v(w), zqTrue), "zq_WstrLTrimAny(W, W)"},
        {"fill with a code", rtlBuildStringFill(ic(3), ic(42)), "zq_StrFill1(3, 42)"},
        {"fill with text", rtlBuildStringFill(ic(3), v(s)), "zq_StrFill2(3, S)"},
        {"lcase folded", rtlBuildCaseConvert(lit("ABc"), ic(1, btLong), zqTrue), "\"abc\""},
        {"ucase called", rtlBuildCaseConvert(lit("abc"), ic(0, btLong), zqFalse),
         "zq_StrUcase2(zq_StrAllocTempDescZEx(\"abc\", 3), 0)"},
        {"escapes are never folded",
         rtlBuildCaseConvert(astMakeVar(symtabStringLiteral("A\\n", 2), 0, typeNone, nullptr),
                             ic(1, btLong), zqTrue),
         "zq_StrLcase2(zq_StrAllocTempDescZEx(\"A\\n\", 2), 1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(c.tree), c.expected);
        astDiscardTree(c.tree);
    }
    // CHR of text: error 58 naming the parameter, no call.
    SyntaxNode *bad[] = {ic(1), v(s)};
    // The second code is a string, which fails the whole call even though the first one is fine.
    EXPECT_EQ(rtlBuildChr(2, bad, zqFalse), nullptr);
    EXPECT_EQ(diagErrorCount(), 1);
    // Both sides of a swap carry their length and fixed-length flag, because either one is also
    // written: S gives -1, 0 and F gives 11, -1.
    rtlBuildStrSwap(v(s), v(sized("F", btFixString, 11)));
    rtlBuildLsetRset(v(w), v(w), zqTrue);
    EXPECT_EQ(statements(), (Lines{"zq_StrSwap(S, -1, 0, F, 11, -1)", "zq_WstrRset(W, W)"}));
}

} // namespace

namespace {

TEST_F(RtlBuild, RestoreAndGosub)
{
    begin(dlQb);
    // Without DATA the trees make an empty table for RESTORE to point at.
    EXPECT_TRUE(rtlBuildDataRestore(nullptr, nullptr));
    // The first RESTORE made this symbol. It is kept here because its generated name is needed for
    // the expected text at the end.
    SymbolRecord *empty = astState.astFirstDataArray;
    ASSERT_NE(empty, nullptr);
    SymbolRecord *block = var("DATA1", btAny);
    // With a table present, a RESTORE without a label must point at that table and make no further
    // empty one.
    astState.astFirstDataArray = block;
    EXPECT_TRUE(rtlBuildDataRestore(nullptr, nullptr));
    SymbolRecord *ctx = var("CTX", typeAddPtr(btAny));
    // The runtime changes the GOSUB context, so it is passed by address, in a new tree for each
    // call.
    auto addr = [&] { return astMakeAddrOf(v(ctx)); };
    SyntaxNode *push = rtlBuildGosubPush(addr());
    SyntaxNode *pop = rtlBuildGosubPop(addr());
    SyntaxNode *exit = rtlBuildGosubExit(addr());
    SyntaxNode *jmp = rtlBuildSetJmp(v(var("BUF", typeAddPtr(btAny))));
    EXPECT_EQ(render(push), "zq_GosubPush(CTX)");
    EXPECT_EQ(render(pop), "zq_GosubPop(CTX)");
    EXPECT_EQ(render(exit), "zq_GosubExit(CTX)");
    EXPECT_EQ(render(jmp), "setjmp(BUF)");
    // These four builders return their call without adding it, so the trees are discarded here and
    // do not appear among the statements.
    for (SyntaxNode *tree : {push, pop, exit, jmp})
        astDiscardTree(tree);
    // RETURN is different: the builder adds the statement itself and reports success.
    EXPECT_TRUE(rtlBuildGosubReturn(addr()));
    EXPECT_EQ(statements(), (Lines{std::string("zq_DataRestore(") + empty->id + ")",
                                   "zq_DataRestore(DATA1)", "zq_GosubReturn(CTX)"}));
    // The pointer was set by hand to a variable of this module, so it is cleared before the module
    // goes away.
    astState.astFirstDataArray = nullptr;
}

// The graphics calls: what stands in for the operands a statement left out,
// the PAINT pattern form, PALETTE GET without green and blue, the blender
// of each put mode, and the forms GET and IMAGECREATE take by dialect.
TEST_F(RtlBuild, GraphicsCalls)
{
    begin();
    SymbolRecord *img = var("IMG", typeAddPtr(btAny));
    SymbolRecord *c = var("C", btLong);
    SymbolRecord *pattern = var("PAT", btString);
    auto f = [](double value) { return astMakeFloatConst(value, btSingle); };
    auto l = [](int64_t value) { return ic(value, btLong); };
    EXPECT_TRUE(rtlBuildGfxPset(nullptr, f(1), f(2), nullptr, int32_t(0x80000004), zqFalse));
    // The angles that were left out stand for a full circle, from 0 to about two pi, and the
    // missing aspect is passed as 0.
    EXPECT_TRUE(rtlBuildGfxCircle(v(img), f(5), f(5), f(3), l(2), nullptr, nullptr, nullptr,
                                  zqFalse, 4));
    // A string as the paint operand is a pattern: it is passed in its own place with the form 1. A
    // number is passed as the colour, with an empty pattern and the form 0.
    EXPECT_TRUE(rtlBuildGfxPaint(nullptr, f(1), f(1), v(pattern), l(7), 4));
    EXPECT_TRUE(rtlBuildGfxPaint(nullptr, f(1), f(1), l(3), l(7), 4));
    // Setting a colour without green and blue fills the three parts with -1.
    EXPECT_TRUE(rtlBuildGfxPalette(l(3), nullptr, nullptr, nullptr, zqFalse));
    // Reading passes addresses, so the parts that were left out become 0, a null pointer, and not
    // -1.
    EXPECT_TRUE(rtlBuildGfxPalette(l(3), v(c), nullptr, nullptr, zqTrue));
    // Without a font the drawing needs no blender, so 0 is passed although the mode is given.
    EXPECT_TRUE(rtlBuildGfxDrawString(nullptr, f(0), f(0), lit("x"), l(4), nullptr, 4, pmodeAlpha,
                                      nullptr, nullptr, nullptr));
    // With a font image the blend value 99 takes the place where the colour 4 stood, and the
    // blender of the mode is passed.
    EXPECT_TRUE(rtlBuildGfxDrawString(nullptr, f(0), f(0), lit("x"), l(4), v(img), 4, pmodeBlend,
                                      l(99), nullptr, nullptr));
    // A WINDOW without corners passes four zeros.
    EXPECT_TRUE(rtlBuildGfxWindow(nullptr, nullptr, nullptr, nullptr, 1));
    EXPECT_EQ(statements(),
              (Lines{"zq_GfxPset(0, 1.000000, 2.000000, 0, -2147483644, 0)",
                     "zq_GfxEllipse(IMG, 5.000000, 5.000000, 3.000000, 2, 0.000000, 0.000000, "
                     "6.283186, 0, 4)",
                     "zq_GfxPaint(0, 1.000000, 1.000000, 4294901760, 7, PAT, 1, 4)",
                     "zq_GfxPaint(0, 1.000000, 1.000000, 3, 7, zq_StrAllocTempDescZEx(\"\", 0), 0, 4)",
                     "zq_GfxPalette(3, -1, -1, -1)", "zq_GfxPaletteGet(3, C, 0, 0)",
                     "zq_GfxDrawString(0, 0.000000, 0.000000, 4, zq_StrAllocTempDescZEx(\"x\", 1), 4, 0, 6, "
                     "0, 0, 0)",
                     "zq_GfxDrawString(0, 0.000000, 0.000000, 4, zq_StrAllocTempDescZEx(\"x\", 1), 99, IMG, 9, "
                     "ZQ_HPUTBLEND, 0, 0)",
                     "zq_GfxWindow(0.000000, 0.000000, 0.000000, 0.000000, 1)"}));

    // Modes outside the list blend through the custom blender, like CUSTOM.
    const struct {
        int32_t mode;
        const char *blender;
    } modes[] = {{pmodeTrans, "ZQ_HPUTTRANS"}, {pmodeXor, "ZQ_HPUTXOR"}, {pmodeAdd, "ZQ_HPUTADD"},
                 {pmodeCustom, "ZQ_HPUTCUSTOM"}, {pmodeBlend, "ZQ_HPUTBLEND"},
                 {42, "ZQ_HPUTCUSTOM"}, {-1, "ZQ_HPUTCUSTOM"}};
    for (const auto &m : modes) {
        SyntaxNode *blender = rtlPutModeProc(m.mode);
        // The blender comes back as the address of a procedure, which is rendered by its name.
        EXPECT_EQ(render(blender), m.blender) << "mode " << m.mode;
        astDiscardTree(blender);
    }
}

TEST_F(RtlBuild, GraphicsFormsByDialect)
{
    for (int32_t dialect : {dlZq, dlDeprecated, dlZqlite, dlQb}) {
        SCOPED_TRACE(dialect);
        // begin starts a module of its own for each dialect, which is why the loop closes it at
        // its end.
        begin(dialect);
        SymbolRecord *img = var("IMG", typeAddPtr(btAny));
        auto f = [](double value) { return astMakeFloatConst(value, btSingle); };
        EXPECT_TRUE(rtlBuildGfxGet(nullptr, f(0), f(0), f(1), f(1), v(img), 0, nullptr));
        SyntaxNode *create = rtlBuildGfxImageCreate(ic(2, btLong), ic(2, btLong), nullptr, nullptr,
                                                    int32_t(0x80000000));
        // Just the zq dialect takes the plain forms; the other three share the QB ones.
        bool qb = dialect != dlZq;
        EXPECT_EQ(statements(), (Lines{std::string(qb ? "zq_GfxGetQB" : "zq_GfxGet") +
                                       "(0, 0.000000, 0.000000, 1.000000, 1.000000, IMG, 0, 0)"}));
        // The flag word 0x80000000 is passed as a signed number, hence -2147483648.
        EXPECT_EQ(render(create), std::string(qb ? "zq_GfxImageCreateQB" : "zq_GfxImageCreate") +
                                      "(2, 2, 0, 0, -2147483648)");
        astDiscardTree(create);
        // The module is closed by hand so that the next dialect starts afresh. The test framework
        // calls TearDown once more after the last round.
        TearDown();
    }
}

} // namespace
