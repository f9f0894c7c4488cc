// Procedure trees and the implicit main procedure, seen through the
// recording backend: what is emitted, in which order, and what waits.
#include <gtest/gtest.h>

#include "ast-areas.h"
#include "ast.h"
#include "module-fixture.h"

class ProcTest : public ModuleTest {};

using Lines = std::vector<std::string>;

// The calls with every generated label renamed L0, L1, ... in order of first
// appearance, so a test does not depend on how many names the module start
// already took.
static Lines withLabelsInOrder(const Lines &calls) {
    std::vector<std::string> seen;
    Lines out;
    for (std::string line : calls) {
        for (size_t at = line.find(".L_"); at != std::string::npos; at = line.find(".L_", at)) {
            size_t end = line.find(' ', at);
            std::string name = line.substr(at, end == std::string::npos ? end : end - at);
            auto it = std::find(seen.begin(), seen.end(), name);
            if (it == seen.end()) it = seen.insert(seen.end(), name);
            std::string renamed = "L" + std::to_string(it - seen.begin());
            line.replace(at, name.size(), renamed);
            at += renamed.size();
        }
        out.push_back(line);
    }
    return out;
}

TEST_F(ProcTest, MainModuleGetsTheEntryProcedure) {
    startModule(true);
    mainProcOpen();
    SymbolRecord *main = core.mainProc;
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->alias, "main");
    EXPECT_EQ(main->type, uint32_t(btLong));
    EXPECT_NE(main->status & ssMainProc, 0u);
    ASSERT_NE(main->proc.params.head, nullptr);
    EXPECT_STREQ(main->proc.params.head->id, "__ZQ_ARGC__");
    EXPECT_STREQ(main->proc.params.tail->id, "__ZQ_ARGV__");
    EXPECT_EQ(main->proc.params.tail->type, typeAddPtr(typeAddPtr(btZstring)));
    // The vector is the parameter the C output declares as char**.
    EXPECT_NE(main->proc.params.tail->status & ssMainArgv, 0u);
    EXPECT_EQ(main->proc.params.head->status & ssMainArgv, 0u);
    // The body knows the file it was opened in and has its result variable.
    ASSERT_NE(main->proc.ext, nullptr);
    EXPECT_EQ(main->proc.ext->sourceFile, core.inputFile.includedItem);
    ASSERT_NE(main->proc.ext->resultVar, nullptr);
    EXPECT_STREQ(main->proc.ext->resultVar->id, "zq$result");
    EXPECT_EQ(parser.currentProc, main);
    EXPECT_EQ(parser.scopeLevel, 0);
    EXPECT_TRUE(mainProcClose());
    EXPECT_EQ(withLabelsInOrder(trace_backend::calls),
              (Lines{"slotProcBeginLine main", "slotGetOptionValue 1", "slotProcEndLine main",
                     "slotProcBegin main L0", "slotAllocParam main __ZQ_ARGC__",
                     "slotAllocParam main __ZQ_ARGV__", "slotAllocLocal main zq$result",
                     // the result starts cleared
                     "slotDeclareVar zq$result", "slotAddressOp 22 var:zq$result reg:0",
                     "slotMemOp 107 reg:0 imm:4 0",
                     // the runtime's start with the arguments and the dialect (pushed
                     // last argument first, padded to 16 bytes, removed by the caller)
                     "slotStackAlign 4", "slotPushArg L0 imm:0 0 0 -",
                     "slotSetVregType var:__ZQ_ARGV__ 68 -", "slotPushArg L1 var:__ZQ_ARGV__ 0 0 -",
                     "slotPushArg L2 var:__ZQ_ARGC__ 0 0 -", "slotCall zq_Init 16 - 0",
                     "slotLabelNow L0",
                     // the program's end with exit code 0
                     "slotLabelNow L1", "slotStackAlign 12", "slotPushArg L3 imm:0 0 0 -",
                     "slotCall zq_End 16 - 0",
                     // the result is the procedure's result
                     "slotLoadResult var:zq$result reg:1",
                     "slotProcEnd main L0 L1", "slotEmitProcStatics __ZQ_ARGC__"}));
    EXPECT_EQ(astState.procHead, nullptr);
}

TEST_F(ProcTest, EntryNameFromOptionAndTarget) {
    startModule(true);
    strcpy(core.entryName, "start_here");
    EXPECT_STREQ(coreEntryProcName(), "start_here");
    core.entryName[0] = '\0';
    core.optionValues.targetOs = osXbox;
    EXPECT_STREQ(coreEntryProcName(), "XBoxStartup");
    core.optionValues.targetOs = osLinux;
    EXPECT_STREQ(coreEntryProcName(), "main");
}

TEST_F(ProcTest, OtherModuleGetsAModuleConstructorEmittedOnlyWithCode) {
    for (bool withCode : {false, true}) {
        startModule(false, "out/my-mod.asm");
        mainProcOpen();
        SymbolRecord *ctor = core.mainProc;
        EXPECT_STREQ(ctor->alias, "zq_ctor__myzmod");
        EXPECT_STREQ(ctor->id, "{modlevel}");
        EXPECT_NE(ctor->attrs & saPrivate, 0u);
        EXPECT_EQ(ctor->status & (ssModuleCtor | ssAccessed | ssModuleProc),
                  uint32_t(ssModuleCtor | ssAccessed | ssModuleProc));
        if (withCode) astAddStatement(astMakeComment("module-level code"));
        EXPECT_TRUE(mainProcClose());
        EXPECT_EQ(emittedProcs(), withCode ? Lines{"zq_ctor__myzmod"} : Lines{}) << withCode;
        coreModuleFinish();
        started = false;
    }
}

TEST_F(ProcTest, PrivateProceduresWaitAndAreEmittedOnlyWhenUsed) {
    startModule(true);
    mainProcOpen();
    SymbolRecord *used = newProc("USED", saPrivate);
    SymbolRecord *unused = newProc("UNUSED", saPrivate);
    SymbolRecord *pub = newProc("PUB", saPublic);
    for (SymbolRecord *proc : {unused, used, pub}) {
        astOpenProcedure(proc, zqFalse);
        EXPECT_EQ(parser.scopeLevel, 1);
        astAddStatement(astMakeComment(proc->id));
        EXPECT_TRUE(astCloseProcedure(zqFalse));
        EXPECT_EQ(parser.currentProc, core.mainProc);
    }
    // The public one goes at once; the private ones wait for the main close.
    EXPECT_EQ(emittedProcs(), Lines{"PUB"});
    astAddStatement(astMakeCall(used, nullptr));
    EXPECT_TRUE(mainProcClose());
    EXPECT_EQ(emittedProcs(), (Lines{"PUB", "main", "USED"}));
    // The dropped one left no trace: its comment never reached the backend.
    EXPECT_EQ(trace_backend::callsStartingWith("slotComment"), (Lines{"slotComment PUB",
                                                                      "slotComment USED"}));
    EXPECT_NE(used->status & ssEmitted, 0u);
    EXPECT_EQ(unused->status & ssEmitted, 0u);
}

TEST_F(ProcTest, StatementsChainInOrder) {
    startModule(true);
    mainProcOpen();
    SyntaxNode *b = astAddStatement(astMakeComment("b"));
    astAddStatement(astMakeComment("d"));
    astInsertStatementAfter(astMakeComment("c"), b);
    // At the procedure start: after the first statement, then after each other.
    astAddAtProcStart(astMakeComment("s1"));
    astAddAtProcStart(astMakeComment("s2"));
    astInsertStatementAfter(astMakeComment("head"), nullptr);
    EXPECT_TRUE(mainProcClose());
    EXPECT_EQ(trace_backend::callsStartingWith("slotComment"),
              (Lines{"slotComment head", "slotComment s1", "slotComment s2", "slotComment b",
                     "slotComment c", "slotComment d"}));
}

static Lines prepassOrder;
static AstPrepassStep savedSteps[astPrepassStepCount];

template <int N> static SyntaxNode *tracedStep(SyntaxNode *stmt) {
    prepassOrder.push_back(std::to_string(N));
    return savedSteps[N](stmt);
}

TEST_F(ProcTest, PrepassRunsItsStepsInOrderAndDropsRuntimeResults) {
    startModule(true);
    mainProcOpen();
    std::copy(std::begin(astPrepassSteps), std::end(astPrepassSteps), savedSteps);
    AstPrepassStep traced[astPrepassStepCount] = {tracedStep<0>, tracedStep<1>, tracedStep<2>,
                                                  tracedStep<3>, tracedStep<4>, tracedStep<5>,
                                                  tracedStep<6>};
    std::copy(std::begin(traced), std::end(traced), astPrepassSteps);
    prepassOrder.clear();

    SymbolRecord *rtl = newProc("RTLFN", saPublic);
    rtl->type = btInteger;
    rtl->status |= ssRtlProc;
    SyntaxNode *call = astAddStatement(astMakeCall(rtl, nullptr));
    EXPECT_EQ(prepassOrder, (Lines{"0", "1", "2", "3", "4", "5", "6"}));
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->dtype, 0u);

    std::copy(std::begin(savedSteps), std::end(savedSteps), astPrepassSteps);
    EXPECT_TRUE(mainProcClose());
}

TEST_F(ProcTest, FirstRealStatementSkipsLabelsAndComments) {
    // A module constructor: no start-up call comes first.
    startModule(false);
    mainProcOpen();
    astAddStatement(astMakeComment("x"));
    astAddStatement(astMakeNop());
    SyntaxNode *call = astAddStatement(astMakeCall(newProc("P", saPublic), nullptr));
    EXPECT_EQ(astFirstRealStatement(astState.astCurProc), call);
    EXPECT_TRUE(mainProcClose());
}

TEST_F(ProcTest, ProcedureClosedAfterAnErrorIsNotEmitted) {
    startModule(true);
    mainProcOpen();
    diagErrorAt(10, nullptr, -1, 0, nullptr);
    SymbolRecord *pub = newProc("PUB", saPublic);
    astOpenProcedure(pub, zqFalse);
    astAddStatement(astMakeComment("lost"));
    astCloseProcedure(zqFalse);
    mainProcClose();
    EXPECT_TRUE(emittedProcs().empty());
    EXPECT_EQ(astState.procHead, nullptr);
}

TEST_F(ProcTest, DynamicLibraryOnWin32GetsDllMain) {
    core.optionValues.outputKind = 2;
    core.optionValues.targetOs = osWin32;
    coreApplyTarget();
    startModule(true);
    mainProcOpen();
    SymbolRecord *main = core.mainProc;
    EXPECT_NE(main->attrs & saPrivate, 0u);
    // Inside a dynamic library the vector is declared as it is typed.
    EXPECT_EQ(main->proc.params.tail->status & ssMainArgv, 0u);
    // DllMain is public and goes out at its own close, calling the entry.
    EXPECT_EQ(emittedProcs(), Lines{"DllMain"});
    Lines calls = trace_backend::calls;
    // The entry is cdecl: the caller removes its two arguments.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "slotCall main 8 - 0"), calls.end());
    // Reason 1 runs the entry; every reason returns.
    Lines compares = trace_backend::callsStartingWith("slotBinaryOp 48 var:__ZQ_DLLREASON__ imm:1 - .L_");
    EXPECT_EQ(compares.size(), 1u);
    // The result is 1 before the reason is looked at.
    auto store = std::find(calls.begin(), calls.end(), "slotStore var:zq$result imm:1");
    EXPECT_LT(store, std::find(calls.begin(), calls.end(), compares.front()));
    EXPECT_EQ(parser.currentProc, main);
    EXPECT_TRUE(mainProcClose());
    EXPECT_EQ(emittedProcs(), (Lines{"DllMain", "main"}));
}

TEST_F(ProcTest, DynamicLibraryElsewhereGetsALibraryConstructor) {
    core.optionValues.outputKind = 2;
    startModule(true);
    mainProcOpen();
    EXPECT_TRUE(emittedProcs().empty());
    EXPECT_TRUE(mainProcClose());
    EXPECT_EQ(emittedProcs(), (Lines{"main", "__zq_DllMain_ctor"}));
}

TEST_F(ProcTest, NakedProcedureGetsNoGeneratedVariables) {
    startModule(true);
    mainProcOpen();
    for (bool naked : {false, true}) {
        SymbolRecord *proc = newProc(naked ? "NAKED" : "DRESSED", saPublic);
        proc->type = btInteger;
        if (naked) proc->procFlags |= pfNaked;
        trace_backend::clear();
        astOpenProcedure(proc, zqFalse);
        EXPECT_EQ(proc->proc.ext->resultVar == nullptr, naked) << naked;
        EXPECT_TRUE(astCloseProcedure(zqFalse));
        EXPECT_EQ(trace_backend::callsStartingWith("slotAllocLocal").empty(), naked) << naked;
        EXPECT_EQ(emittedProcs(), Lines{proc->id});
    }
    EXPECT_TRUE(mainProcClose());
}

TEST_F(ProcTest, UndefinedLabelFailsTheClose) {
    startModule(true);
    mainProcOpen();
    SymbolRecord *proc = newProc("JUMPER", saPublic);
    astOpenProcedure(proc, zqFalse);
    SymbolRecord *label = symtabCreateLabel("NOWHERE", 0);
    ASSERT_NE(label, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(astCloseProcedure(zqFalse));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("error 48: Undefined label, NOWHERE"), std::string::npos) << out;
    EXPECT_EQ(proc->status & ssClosedOk, 0u);
    EXPECT_TRUE(emittedProcs().empty());
    // The implicit procedure is the current one again.
    EXPECT_EQ(parser.currentProc, core.mainProc);
    EXPECT_EQ(astState.astCurProc, astState.procHead);
    mainProcClose();
    EXPECT_EQ(astState.procHead, nullptr);
}

// A procedure whose prototype still names a forward-referenced type: the
// default backend emits it at once, the others keep it until the main close.
TEST_F(ProcTest, ForwardReferencedPrototypeWaitsOutsideTheDefaultBackend) {
    for (int32_t backend : {beGas, beGcc}) {
        core.optionValues.backend = backend;
        startModule(true);
        mainProcOpen();
        SymbolRecord *proc = newProc("FWD", saPublic);
        SymbolRecord *param = symtabCreateSymbol(scoNoDupCheck, nullptr, &proc->proc.params,
                                                 nullptr, scParam, "X", nullptr,
                                                 typeAddPtr(btFwdRef), nullptr, 0, 0);
        ASSERT_NE(param, nullptr);
        param->param.mode = pmByVal;
        astOpenProcedure(proc, zqFalse);
        EXPECT_TRUE(astCloseProcedure(zqFalse));
        EXPECT_EQ(emittedProcs(), backend == beGas ? Lines{"FWD"} : Lines{}) << backend;
        EXPECT_TRUE(mainProcClose());
        EXPECT_EQ(emittedProcs(), backend == beGas ? (Lines{"FWD", "main"}) : (Lines{"main", "FWD"}))
            << backend;
        coreModuleFinish();
        started = false;
    }
}
