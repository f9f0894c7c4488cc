// Calls and their arguments through the recording backend: argument order
// by calling convention, stack alignment and caller clean-up, hidden result
// pointers, register THIS, argument matching (by reference, BYVAL,
// variadic promotion) and virtual dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast-arg.h"
#include "ast-call.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast.h"
#include "diag.h"
#include "module-fixture.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

using Lines = std::vector<std::string>;

// One row of a signature. CallTest::proc hands the rows to symtabAddParam in list order, which
// makes the first row the first parameter.
struct Param {
    const char *name;
    uint32_t type;
    int32_t mode;
};

// Gives the tests short ways to declare procedures and structures, and to turn a call tree into
// the text lines recorded by the trace backend. Those lines, rather than machine code, are what
// most tests compare.
class CallTest : public ExprModuleTest {
protected:
    // The options must be in place before coreApplyTarget, and the module is started after that. A
    // test that calls this in a loop ends each round with TearDown, so that names can be declared
    // again.
    void start(int32_t os = osLinux, int32_t backend = beGas) {
        core.optionValues.targetOs = os;
        core.optionValues.backend = backend;
        coreApplyTarget();
        startModule();
    }

    // Parameters are collected on a shell first, and the shell then becomes the defined procedure.
    // The default result btAny stands for no value; a btStruct result needs its structure in
    // resultSub.
    static SymbolRecord *proc(const char *name, std::initializer_list<Param> params,
                              uint32_t result = btAny, int32_t cc = ccCdecl,
                              SymbolRecord *resultSub = nullptr) {
        SymbolRecord *shell = symtabNewProcShell(name);
        for (const Param &p : params) symtabAddParam(shell, p.name, p.type, nullptr, 0, p.mode, 0);
        return symtabCreateProcHere(shell, name, nullptr, result, resultSub, 0, 0, cc, pcoDefined);
    }

    // Declares a structure of integer fields F0, F1 and so on. The field count sets the size,
    // which is how a test gets a result too big for registers.
    static SymbolRecord *udt(const char *name, int32_t fields) {
        SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, name, nullptr, zqFalse, 0,
                                            zqFalse, 0, 0);
        for (int32_t i = 0; i < fields; i++) {
            std::string f = "F" + std::to_string(i);
            symtabAddField(t, f.c_str(), 0, nullptr, btInteger, nullptr, 0, 0, 0);
        }
        symtabEndStruct(t, zqFalse);
        return t;
    }

    // The emitted calls of the tree, which is consumed.
    static Lines emit(SyntaxNode *tree, const char *prefix = "slot") {
        // Clearing first keeps lines from earlier trees out of the result. The tree is released
        // below, so a caller must not touch it afterwards.
        trace_backend::clear();
        astEmitNodeToIr(tree);
        astReleaseNode(tree);
        Lines out;
        // rfind with position 0 is a starts-with test. Option queries share the "slot" prefix and
        // are dropped, because tests index the result and expect real output at the front and the
        // back.
        for (const std::string &line : trace_backend::callsStartingWith(prefix))
            if (line.rfind("slotGetOptionValue", 0) != 0) out.push_back(line);
        return out;
    }

    // Arguments hang off the call in a chain of r links, and each one's sym is the parameter it
    // was matched to. The names therefore come out in push order, not in the order they were
    // added.
    static Lines argOrder(const SyntaxNode *call) {
        Lines names;
        for (const SyntaxNode *arg = call->r; arg != nullptr; arg = arg->r)
            names.push_back(arg->sym->id);
        return names;
    }

    // Searches the node itself, then its left and right subtrees. A null sym accepts a node of the
    // wanted kind whatever its symbol.
    static bool treeHas(const SyntaxNode *t, int32_t kind, const SymbolRecord *sym = nullptr) {
        if (t == nullptr) return false;
        if (t->kind == kind && (sym == nullptr || t->sym == sym)) return true;
        return treeHas(t->l, kind, sym) || treeHas(t->r, kind, sym);
    }

    // Matches by prefix, so a short prefix also counts longer names: "slotCall" would take in
    // slotCallIndirect lines too.
    static int32_t count(const Lines &lines, const std::string &prefix) {
        int32_t n = 0;
        for (const std::string &line : lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(CallTest, ArgumentListRunsInPushOrderOfTheConvention) {
    start();
    for (int32_t cc : {ccCdecl, ccStdcall, ccPascal}) {
        // The three procedures share one module, so each convention needs a name of its own.
        SymbolRecord *p = proc(cc == ccPascal ? "P3" : cc == ccCdecl ? "C3" : "S3",
                               {{"A", btInteger, pmByVal}, {"B", btInteger, pmByVal},
                                {"C", btInteger, pmByVal}},
                               btAny, cc);
        SyntaxNode *call = astMakeCall(p, nullptr);
        // The arguments are added as A, B, C under each convention; placing them in the chain is
        // left to astAddCallArg. Pascal keeps that order, while cdecl and stdcall turn it into C,
        // B, A.
        for (int32_t i = 0; i < 3; i++) ASSERT_NE(astAddCallArg(call, ic(i), typeNone, -1), nullptr);
        EXPECT_EQ(argOrder(call), cc == ccPascal ? (Lines{"A", "B", "C"}) : (Lines{"C", "B", "A"}));
        // The first parameter's argument is the one astReplaceCurrentArg aims at.
        EXPECT_STREQ(astFirstParamArg(call)->sym->id, "A");
        astDiscardTree(call);
    }
}

// A cdecl call made while an outer call has pushed 4 bytes: the pad makes
// the inner call's arguments end on 16 bytes, and the caller removes both.
TEST_F(CallTest, StackAlignmentUnderTheAssemblerBackend) {
    struct Case {
        int32_t backend;
        int32_t innerArgs;
        Lines expected;
    };
    // A LONG takes 4 bytes here. With three inner arguments, 4 already pushed + 12 = 16 and no pad
    // is needed. With two, 4 + 8 = 12, so 4 are padded and the caller removes 8 + 4 = 12 after F.
    // Under beGcc no pad is emitted and F's count is its plain 8 bytes. G's own four arguments
    // make 16 in each case.
    const Case cases[] = {
        {beGas, 3, {"slotCall F 12 reg:0 1", "slotCall G 16 - 0"}},
        {beGas, 2, {"slotStackAlign 4", "slotCall F 12 reg:0 1", "slotCall G 16 - 0"}},
        {beGcc, 2, {"slotCall F 8 reg:0 1", "slotCall G 16 - 0"}},
    };
    for (const Case &c : cases) {
        // Each case declares F and G anew and may change the backend, so it runs in its own
        // module, closed by TearDown at the end of the round.
        start(osLinux, c.backend);
        SymbolRecord *g = proc("G", {{"A", btLong, pmByVal}, {"B", btLong, pmByVal},
                                     {"C", btLong, pmByVal}, {"D", btLong, pmByVal}});
        SymbolRecord *f = c.innerArgs == 3 ? proc("F", {{"X", btLong, pmByVal}, {"Y", btLong, pmByVal},
                                                        {"Z", btLong, pmByVal}},
                                                  btLong)
                                           : proc("F", {{"X", btLong, pmByVal}, {"Y", btLong, pmByVal}},
                                                  btLong);
        SyntaxNode *inner = astMakeCall(f, nullptr);
        for (int32_t i = 0; i < c.innerArgs; i++) astAddCallArg(inner, ic(i, btLong), typeNone, -1);
        SyntaxNode *outer = astMakeCall(g, nullptr);
        astAddCallArg(outer, ic(1, btLong), typeNone, -1);
        astAddCallArg(outer, ic(2, btLong), typeNone, -1);
        // cdecl pushes from the last argument back, so D's 4 bytes are on the stack when F is
        // called to produce C.
        astAddCallArg(outer, inner, typeNone, -1); // C: pushed after D
        astAddCallArg(outer, ic(4, btLong), typeNone, -1);
        Lines calls = emit(outer);
        Lines got;
        // Push lines are left out, since the expected lists hold nothing but calls and alignment.
        for (const std::string &line : calls)
            if (line.rfind("slotCall", 0) == 0 || line.rfind("slotStackAlign", 0) == 0) got.push_back(line);
        EXPECT_EQ(got, c.expected) << "backend " << c.backend << ", " << c.innerArgs << " inner";
        TearDown();
    }
}

// The hidden result pointer is the last push; a cdecl caller removes it only
// where the callee does not.
TEST_F(CallTest, HiddenResultPointerIsPushedLast) {
    for (int32_t os : {osLinux, osWin32}) {
        start(os);
        // Three integer fields make the structure too big for a register result, so the procedure
        // gets a hidden result pointer; the assertion below confirms it before the test relies on
        // it.
        SymbolRecord *t = udt("BIG", 3);
        SymbolRecord *f = proc("MAKE", {{"N", btInteger, pmByVal}}, btStruct, ccCdecl, t);
        ASSERT_TRUE(symtabProcHasHiddenResult(f));
        SyntaxNode *call = astMakeCall(f, nullptr);
        // The temporary that receives the result is requested before the argument is added, yet
        // its address must still come out as the last push.
        ASSERT_NE(astCallResultTemp(call), nullptr);
        astAddCallArg(call, ic(7), typeNone, -1);
        Lines calls = emit(call);
        Lines pushes;
        // The space after slotCall keeps indirect calls out. What remains must be exactly three
        // lines: N, the hidden pointer and the call.
        for (const std::string &line : calls)
            if (line.rfind("slotPushArg", 0) == 0 || line.rfind("slotCall ", 0) == 0) pushes.push_back(line);
        ASSERT_EQ(pushes.size(), 3u);
        EXPECT_EQ(pushes[0], "slotPushArg N imm:7 0 0 -");
        // The hidden pointer belongs to no declared parameter, so the trace shows "-" where a name
        // would be.
        EXPECT_EQ(pushes[1].rfind("slotPushArg - ", 0), 0u) << pushes[1];
        // linux pads 8 bytes (4 of argument, 4 of pointer) and its callee removes
        // the pointer; win32 has no padding and the caller removes both.
        std::string popped = os == osLinux ? "12" : "8";
        EXPECT_EQ(pushes[2].rfind("slotCall MAKE " + popped + " ", 0), 0u) << pushes[2];
        // The temporary is cleared before its address goes out (no constructor).
        EXPECT_EQ(count(calls, "slotMemOp 107"), 1);
        TearDown();
    }
}

TEST_F(CallTest, ThiscallPassesThisInARegisterOn32BitX86) {
    start(osWin32);
    // SELF is the first parameter and so comes last in the trace, after N.
    SymbolRecord *m = proc("M", {{"SELF", btInteger + typePtrLevel, pmByVal}, {"N", btInteger, pmByVal}},
                           btAny, ccThiscall);
    SyntaxNode *call = astMakeCall(m, nullptr);
    astAddCallArg(call, ic(0, btInteger + typePtrLevel), typeNone, -1);
    astAddCallArg(call, ic(5), typeNone, -1);
    Lines calls = emit(call);
    ASSERT_EQ(count(calls, "slotPushArg"), 2);
    EXPECT_EQ(calls[0], "slotPushArg N imm:5 0 0 -");
    // The last field names a register for SELF, where N has "-" because it goes on the stack. The
    // call line shows 0 bytes for the caller to remove, as a thiscall callee clears N itself.
    EXPECT_EQ(calls[1].rfind("slotPushArg SELF imm:0 0 0 reg:", 0), 0u) << calls[1];
    EXPECT_EQ(calls.back(), "slotCall M 0 - 0");
}

// One row per argument: what matching makes of it, or the error it reports.
TEST_F(CallTest, ArgumentMatching) {
    start();
    SymbolRecord *l = var("L", btLong), *i = var("I", btInteger), *d = var("D", btDouble);
    SymbolRecord *pi = var("PI", btInteger + typePtrLevel);
    struct Case {
        const char *what;
        Param param;
        // A plain function pointer, so the lambdas in the table cannot capture; the variables are
        // passed in instead. Building the argument on demand gives each row a fresh tree for
        // astAddCallArg to take over.
        SyntaxNode *(*arg)(SymbolRecord *l, SymbolRecord *i, SymbolRecord *d, SymbolRecord *pi);
        // -1 leaves the mode to the parameter; pmByVal stands for BYVAL written at the call.
        int32_t mode;
        bool accepted;
        // Rejected rows hold 0 here, which is not looked at, because no argument node exists to
        // compare.
        uint32_t passedType; // type of the argument as pushed
        // Recognised by an assignment inside the argument's tree.
        bool viaTemp;        // the value goes through a temporary
    };
    const uint32_t anyPtr = btAny + typePtrLevel;
    const Case cases[] = {
        {"byte to variadic", {"V", btAny, pmVarArg},
         [](SymbolRecord *, SymbolRecord *, SymbolRecord *, SymbolRecord *) { return ic(-3, btByte); },
         -1, true, btLong, false},
        {"ubyte to variadic", {"V", btAny, pmVarArg},
         [](SymbolRecord *, SymbolRecord *, SymbolRecord *, SymbolRecord *) { return ic(3, btUbyte); },
         -1, true, btUlong, false},
        {"single to variadic", {"V", btAny, pmVarArg},
         [](SymbolRecord *, SymbolRecord *, SymbolRecord *, SymbolRecord *) {
             return astMakeFloatConst(1.5, btSingle);
         },
         -1, true, btDouble, false},
        {"BYVAL pointer to byref", {"R", btInteger, pmByRef},
         [](SymbolRecord *, SymbolRecord *, SymbolRecord *, SymbolRecord *p) { return v(p); },
         pmByVal, true, btInteger + typePtrLevel, false},
        {"BYVAL double to byref", {"R", btInteger, pmByRef},
         [](SymbolRecord *, SymbolRecord *, SymbolRecord *d, SymbolRecord *) { return v(d); },
         pmByVal, false, 0, false},
        {"expression to byref", {"R", btInteger, pmByRef},
         [](SymbolRecord *, SymbolRecord *i, SymbolRecord *, SymbolRecord *) {
             // I + 1 has no address of its own, so its value is first stored in a temporary and
             // that address is passed.
             return astMakeBinOp(opAdd, v(i), ic(1), nullptr, 0);
         },
         -1, true, btInteger + typePtrLevel, true},
        {"integer variable to byref single", {"R", btSingle, pmByRef},
         [](SymbolRecord *, SymbolRecord *i, SymbolRecord *, SymbolRecord *) { return v(i); },
         -1, false, 0, false},
        // Same class and size: the variable itself is passed, so the callee's
        // writes reach it.
        {"long variable to byref integer", {"R", btInteger, pmByRef},
         [](SymbolRecord *l, SymbolRecord *, SymbolRecord *, SymbolRecord *) { return v(l); },
         -1, true, btInteger + typePtrLevel, false},
        {"constant to byref any", {"R", btAny, pmByRef},
         [](SymbolRecord *, SymbolRecord *, SymbolRecord *, SymbolRecord *) { return ic(9); },
         -1, true, btInteger, false},
        {"variable to byref any", {"R", btAny, pmByRef},
         [](SymbolRecord *, SymbolRecord *i, SymbolRecord *, SymbolRecord *) { return v(i); },
         -1, true, anyPtr, false},
    };
    int32_t n = 0;
    for (const Case &c : cases) {
        // The rows share one module, so each target procedure gets a new name: TARGET0, TARGET1
        // and so on.
        std::string name = "TARGET" + std::to_string(n++);
        SymbolRecord *p = proc(name.c_str(), {c.param});
        SyntaxNode *call = astMakeCall(p, nullptr);
        parser.stmtCounter++; // one error is reported per statement
        // The error count keeps growing over the rows, so a refusal is seen as an increase rather
        // than as a fixed number.
        int32_t errors = diagErrorCount();
        // Diagnostics go to standard output; capturing them keeps the expected errors out of the
        // test log.
        testing::internal::CaptureStdout();
        SyntaxNode *arg = astAddCallArg(call, c.arg(l, i, d, pi), typeNone, c.mode);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(arg != nullptr, c.accepted) << c.what;
        EXPECT_EQ(diagErrorCount() > errors, !c.accepted) << c.what;
        if (arg != nullptr) {
            // typeLow is applied to both sides, so only that part of the type is compared.
            EXPECT_EQ(typeLow(arg->l->dtype), typeLow(c.passedType)) << c.what;
            EXPECT_EQ(treeHas(arg->l, nkAssign), c.viaTemp) << c.what;
        }
        // The call still belongs to the test when its argument was refused, so it is discarded
        // either way.
        astDiscardTree(call);
    }
    // The LONG argument's own address is what goes out.
    SymbolRecord *p = proc("BYREFINT", {{"R", btInteger, pmByRef}});
    SyntaxNode *call = astMakeCall(p, nullptr);
    SyntaxNode *arg = astAddCallArg(call, v(l), typeNone, -1);
    ASSERT_NE(arg, nullptr);
    // By now the reference has become an address, and that address is itself passed by value.
    EXPECT_EQ(arg->payload[anwMode], pmByVal);
    // Both ways of writing an address are accepted, but L must be in the tree: a copy in a
    // temporary would lose what the callee writes.
    EXPECT_TRUE(treeHas(arg->l, nkOffset, l) || treeHas(arg->l, nkAddrOf));
    EXPECT_TRUE(treeHas(arg->l, nkVar, l));
    astDiscardTree(call);
}

TEST_F(CallTest, ExtraArgumentsGoToTheVariadicParameter) {
    start();
    SymbolRecord *p = proc("PRINTF", {{"FMT", btInteger, pmByVal}, {"...", btAny, pmVarArg}});
    SyntaxNode *call = astMakeCall(p, nullptr);
    astAddCallArg(call, ic(0), typeNone, -1);
    // FMT has taken the first argument; the next five all have to land on the last parameter, and
    // each SHORT is widened to LONG on the way.
    for (int32_t n = 0; n < 5; n++) {
        SyntaxNode *arg = astAddCallArg(call, ic(n, btShort), typeNone, -1);
        ASSERT_NE(arg, nullptr);
        EXPECT_EQ(arg->sym, p->proc.params.tail);
        EXPECT_EQ(typeLow(arg->l->dtype), uint32_t(btLong));
    }
    astDiscardTree(call);
}

TEST_F(CallTest, ResultOfACallUsedAsAStatement) {
    start();
    SymbolRecord *f = proc("NUM", {}, btInteger);
    SyntaxNode *call = astMakeCall(f, nullptr);
    // The same node comes back with its type changed to btAny, so the integer result is dropped
    // and no second node has to be released.
    SyntaxNode *stmt = astCallAsStatement(call);
    EXPECT_EQ(stmt, call);
    EXPECT_EQ(typeBase(stmt->dtype), btAny);
    Lines calls = emit(stmt);
    // "-" stands where a used result would show its register, as in the "reg:0" of the alignment
    // cases.
    EXPECT_EQ(calls, (Lines{"slotCall NUM 0 - 0"}));
}

// f()->method() with a virtual method reads the object for its table and
// for THIS, and still calls f once.
TEST_F(CallTest, VirtualCallEvaluatesItsObjectOnce) {
    start();
    SymbolRecord *t = udt("SHAPE", 2);
    // The structure is marked open and made the current context while its method is declared. Both
    // steps are undone in reverse order afterwards, so later declarations do not end up inside
    // SHAPE.
    t->status |= ssOpenUdt;
    symtabPushContext(t, zqFalse);
    SymbolRecord *shell = symtabNewProcShell("AREA");
    symtabAddThisParam(t, shell);
    SymbolRecord *area = symtabCreateProcHere(shell, "AREA", nullptr, btInteger, nullptr, 0,
                                              pfMethod | pfVirtual, ccCdecl, pcoDefined);
    symtabPopContext(zqFalse);
    t->status &= ~uint32_t(ssOpenUdt);
    ASSERT_NE(area, nullptr);
    // The table slot is assigned by hand, and must be set before the call is composed.
    symtabSetProcVtableSlot(area, 3);
    SymbolRecord *getter = proc("PICK", {}, btStruct + typePtrLevel, ccCdecl, t);
    // The object is whatever PICK's returned pointer refers to, so evaluating the object means
    // calling PICK.
    SyntaxNode *object = astMakeDeref(astMakeCall(getter, nullptr), typeNone, nullptr, 0);
    SyntaxNode *call = astComposeProcCall(area, object, nullptr, nullptr);
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->kind, nkCall);
    // The left child holds the computed target of an indirect call; a direct call would leave it
    // null.
    EXPECT_NE(call->l, nullptr); // through the virtual table
    Lines calls = emit(call);
    // The object is needed twice, for the table and for THIS. Simply duplicating its tree would
    // give two PICK calls here.
    EXPECT_EQ(count(calls, "slotCall PICK"), 1);
    EXPECT_EQ(count(calls, "slotCallIndirect"), 1);
}


// LBOUND and UBOUND of a fixed array are constants; dimension 0 asks for
// the dimension count, a dimension past the last gives 0 and -1.
TEST_F(CallTest, ConstantArrayBounds) {
    start();
    // Each pair is a lower and an upper bound: 1 to 4, 0 to 9 and -2 to 2.
    ArrayDim dims[3] = {{1, 4}, {0, 9}, {-2, 2}};
    SymbolRecord *a = symtabCreateVariable("A3", nullptr, btInteger, nullptr, 0, 3, dims, 0, 0);
    struct Case {
        int32_t dim;
        bool lower;
        int64_t value;
    };
    // Dimension 0 runs from 1 to 3, the valid dimension numbers. Dimension 4 gives 0 and -1, an
    // upper bound below the lower one, so a loop over it does not run.
    const Case cases[] = {{0, false, 3}, {0, true, 1}, {4, false, -1}, {4, true, 0},
                          {1, true, 1},  {2, false, 9}, {3, true, -2}};
    for (const Case &c : cases) {
        // 494 asks for the lower bound and 495 for the upper. The result must already be a
        // constant node, or its value could not be read without running code.
        SyntaxNode *bound = astComposeArrayBound(v(a), ic(c.dim), c.lower ? 494 : 495);
        ASSERT_NE(bound, nullptr);
        ASSERT_EQ(bound->kind, nkConst) << c.dim;
        EXPECT_EQ(astConstInt64Value(bound), c.value) << c.dim << (c.lower ? " lower" : " upper");
        astDiscardTree(bound);
    }
}

// A function returning by reference whose type is still a forward
// reference is error 71 and goes on as an integer.
TEST_F(CallTest, ReferenceResultOfAnIncompleteType) {
    start();
    SymbolRecord *fwd = symtabCreateForwardRef("LATER");
    ASSERT_NE(fwd, nullptr);
    SymbolRecord *f = proc("REFFN", {}, btFwdRef, ccCdecl, fwd);
    // The by-reference result is set up by hand: the flag marks it, and the real type is a pointer
    // to the still undefined type.
    f->procFlags |= pfResultByRef;
    f->proc.realType = typeAddPtr(btFwdRef);
    f->proc.realSubtype = fwd;
    testing::internal::CaptureStdout();
    // The error is printed during this call, so the capture has to surround it.
    SyntaxNode *deref = astDerefByrefResult(astMakeCall(f, nullptr));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("error 71"), std::string::npos) << out;
    ASSERT_EQ(deref->kind, nkDeref);
    // Falling back to an integer gives the dereference a complete type, so the tree stays usable
    // after the error and is still recognised as a dereferenced reference call.
    EXPECT_EQ(typeLow(deref->dtype), uint32_t(btInteger));
    EXPECT_TRUE(astIsDerefOfRefCall(deref));
    astDiscardTree(deref);
}

} // namespace
