// GOSUB lowering in both of its modes, seen through the recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ast-gosub.h"
#include "ast.h"
#include "module-fixture.h"
#include "symb-label.h"

namespace {

using Lines = std::vector<std::string>;

// The tests share one flow: start opens a module with a procedure WORK inside the main procedure,
// the test emits GOSUB and RETURN into WORK, and close hands back the recorded calls.
class GosubTest : public ModuleTest {
protected:
    void start(int32_t backend, bool setjmp = false) {
        // The options are filled in before coreApplyDialect and startModule run, so the module
        // opens with the chosen backend, mode and dialect.
        core.optionValues.backend = backend;
        core.optionValues.gosubSetjmp = setjmp ? zqTrue : zqFalse;
        core.optionValues.dialect = dlQb; // a dialect with GOSUB
        coreApplyDialect();
        startModule();
        mainProcOpen();
        proc = newProc("WORK", saPublic);
        proc->type = btAny;
        astOpenProcedure(proc, zqFalse);
    }

    // Closes the procedure and returns what went to the backend.
    static Lines close() {
        // The list is returned by value, so what the backend records later, during the teardown
        // for instance, does not change the lines under test.
        astCloseProcedure(zqFalse);
        return trace_backend::calls;
    }

    // Only the start of a line is compared, so "slotBranch 99" also counts "slotBranch 99 SUB1".
    static int32_t count(const Lines &lines, const std::string &prefix) {
        return int32_t(std::count_if(lines.begin(), lines.end(), [&](const std::string &l) {
            return l.rfind(prefix, 0) == 0;
        }));
    }

    SymbolRecord *proc = nullptr;
};

TEST_F(GosubTest, NativeModeCallsTheLabelAndReturns) {
    start(beGas);
    // Opening the procedure makes no context; the first GOSUB does, and the second must reuse it.
    EXPECT_EQ(proc->proc.ext->gosubVar, nullptr);
    SymbolRecord *target = symtabCreateLabel("SUB1", lcfDefine);
    gosubEmitGosub(proc, target);
    gosubEmitGosub(proc, target);
    SymbolRecord *counter = proc->proc.ext->gosubVar;
    ASSERT_NE(counter, nullptr) << "one context for both GOSUBs";
    EXPECT_EQ(typeLow(counter->type), uint32_t(btInteger));
    // The value is still 1 after two GOSUBs: it marks the label as a target and does not count the
    // jumps.
    EXPECT_EQ(target->label.gosubTarget, 1);
    EXPECT_TRUE(gosubEmitReturn(proc, nullptr));
    Lines calls = close();
    EXPECT_EQ(count(calls, "slotBranch 99 SUB1"), 2);
    EXPECT_EQ(count(calls, "slotGosubReturn 0"), 1);
    // A RETURN without GOSUB sets error 16: no runtime stack is released.
    EXPECT_EQ(count(calls, "slotCall zq_GosubExit"), 0);
    EXPECT_EQ(count(calls, "slotCall zq_ErrorSetNum"), 1);
}

TEST_F(GosubTest, SetjmpModeUsesTheRuntimeStackAndReleasesIt) {
    // Two ways lead to this mode: the beGcc backend with the option off, and beGas with it on.
    for (auto [backend, setjmp] : {std::pair{beGcc, false}, std::pair{beGas, true}}) {
        start(backend, setjmp);
        SymbolRecord *target = symtabCreateLabel("SUB1", lcfDefine);
        gosubEmitGosub(proc, target);
        EXPECT_TRUE(gosubEmitReturn(proc, nullptr));
        SymbolRecord *context = proc->proc.ext->gosubVar;
        ASSERT_NE(context, nullptr);
        // Here the context is an untyped pointer, where the native mode keeps an INTEGER.
        EXPECT_EQ(typeLow(context->type), uint32_t(btAny + typePtrLevel));
        Lines calls = close();
        EXPECT_EQ(count(calls, "slotCall zq_GosubPush"), 1);
        EXPECT_EQ(count(calls, "slotCall setjmp"), 1);
        EXPECT_EQ(count(calls, "slotCall zq_GosubReturn"), 1);
        EXPECT_EQ(count(calls, "slotBranch 99"), 0);
        // The stack is released after the body.
        auto exit = std::find_if(calls.begin(), calls.end(),
                                 [](const std::string &l) { return l.rfind("slotCall zq_GosubExit", 0) == 0; });
        ASSERT_NE(exit, calls.end());
        // Called by hand so the next pass can start a fresh module. The framework calls it again
        // after the test, so it has to tolerate a second call in a row.
        TearDown();
    }
}

TEST_F(GosubTest, ProcedureWithoutGosubHasNoContext) {
    start(beGcc);
    Lines calls = close();
    EXPECT_EQ(proc->proc.ext->gosubVar, nullptr);
    EXPECT_EQ(count(calls, "slotCall zq_GosubExit"), 0);
}

} // namespace
