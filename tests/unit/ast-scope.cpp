// Scope blocks and the jumps out of them, seen through the recording
// backend: which variables are destroyed before a jump and in which order,
// and the reports for jumps that cross declarations or leave the procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast-scope.h"
#include "ast-stmt.h"
#include "ast.h"
#include "diag.h"
#include "module-fixture.h"
#include "symb-label.h"
#include "symb-var.h"

namespace {

using Lines = std::vector<std::string>;

// Each test builds one procedure by calling the tree functions directly, without a parser. It then
// reads what the recording backend noted while destroyedBefore closed that procedure.
class ScopeTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        startModule();
        mainProcOpen();
        proc = newProc("WORK", saPublic);
        proc->type = btAny;
        astOpenProcedure(proc, zqFalse);
    }

    // A statement of its own: the next statement counter.
    static void next() { parser.stmtCounter++; }

    // The counter moves before the variable is created, so no declaration, label or jump made
    // through these helpers shares a statement number with the one before it.
    static SymbolRecord *local(const char *name, uint32_t type) {
        next();
        return symtabCreateVariable(name, nullptr, type, nullptr, 0, 0, nullptr, 0, 0);
    }

    static SymbolRecord *label(const char *name) {
        next();
        SymbolRecord *l = symtabCreateLabel(name, lcfDefine);
        astAddStatement(astMakeLabel(l, zqTrue));
        return l;
    }

    static void jump(SymbolRecord *to) {
        next();
        astMakeScopeBreak(to);
    }

    // Closes the procedure; the variables whose addresses went to a call
    // (their destruction) before the jump to `to`, in order.
    static Lines destroyedBefore(const char *to, bool *ok = nullptr) {
        // The capture spans the close because the crossing and branching reports are printed while
        // the procedure is closed, not when the jump is made. The text stays in output for the
        // test to search.
        testing::internal::CaptureStdout();
        zqbool closed = astCloseProcedure(zqFalse);
        output = testing::internal::GetCapturedStdout();
        if (ok != nullptr) *ok = closed != zqFalse;
        Lines names;
        for (const std::string &line : trace_backend::calls) {
            // The scan stops at the jump itself, so destructions emitted after it, such as those
            // at the normal end of a scope, are not counted. If no such branch was recorded, the
            // whole recording is searched.
            if (line == std::string("slotBranch 98 ") + to) break;
            // The matched prefix is 21 characters long, so the name starts at index 21 and runs to
            // the next space: "slotAddressOp 22 var:B ..." yields "B".
            if (line.rfind("slotAddressOp 22 var:", 0) == 0)
                names.push_back(line.substr(21, line.find(' ', 21) - 21));
        }
        return names;
    }

    SymbolRecord *proc = nullptr;
    static inline std::string output;
};

TEST_F(ScopeTest, GotoOutOfNestedScopesDestroysInnerFirst) {
    SyntaxNode *outer = astOpenScope();
    local("A", btString);
    SyntaxNode *inner = astOpenScope();
    local("B", btString);
    // Flags 0 name the target without defining it. The definition comes with label("OUT") after
    // both scopes are closed, which makes this a forward jump.
    jump(symtabCreateLabel("OUT", 0));
    astCloseScope(inner);
    astCloseScope(outer);
    label("OUT");
    EXPECT_EQ(destroyedBefore("OUT"), (Lines{"B", "A"}));
    EXPECT_EQ(diagErrorCount(), 0);
}

TEST_F(ScopeTest, BackwardGotoDestroysWhatItWillDeclareAgain) {
    SymbolRecord *top = label("TOP");
    local("S", btString);
    jump(top);
    EXPECT_EQ(destroyedBefore("TOP"), (Lines{"S"}));
    EXPECT_EQ(output, "");
}

TEST_F(ScopeTest, ExitOfTheProcedureDestroysEveryLocalDeclaredBefore) {
    local("P", btString);
    SyntaxNode *scope = astOpenScope();
    local("Q", btString);
    next();
    // The exit label is kept in a payload word of the procedure node, so leaving the procedure is
    // an ordinary jump to that label. LATER is declared after the jump and must therefore be
    // missing from the list.
    astMakeScopeBreak(astPayloadPtr<SymbolRecord>(astState.astCurProc, pwExitLabel));
    local("LATER", btString);
    astCloseScope(scope);
    // The name is read while the procedure is still open, because destroyedBefore closes it.
    std::string exitName = trace_backend::symName(astPayloadPtr<SymbolRecord>(astState.astCurProc, pwExitLabel));
    Lines destroyed = destroyedBefore(exitName.c_str());
    EXPECT_EQ(destroyed, (Lines{"Q", "P"}));
}

// A forward jump over a declaration in the same scope.
TEST_F(ScopeTest, CrossingADeclarationIsReported) {
    struct Case {
        uint32_t type;
        const char *message;
        const char *text;
    };
    const Case cases[] = {
        {btString, "error 105: Branch crossing local array, var-len string or object definition",
         "to label: SKIP, local string: S"},
        {btInteger, "warning 14(2): Branch crossing local variable definition",
         "to label: SKIP, variable: S"},
    };
    for (const Case &c : cases) {
        // GoogleTest has already run SetUp for the first case and will run TearDown after the
        // last. Tearing down first keeps the calls paired.
        TearDown(); // a fresh module per case
        SetUp();
        jump(symtabCreateLabel("SKIP", 0));
        local("S", c.type);
        label("SKIP");
        bool ok = false;
        destroyedBefore("SKIP", &ok);
        EXPECT_TRUE(ok) << "crossing reports do not fail the procedure";
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_NE(output.find(c.text), std::string::npos) << output;
    }
}

TEST_F(ScopeTest, JumpToAnotherProceduresLabelFails) {
    SymbolRecord *elsewhere = symtabCreateLabel("FAR", lcfDefine | lcfGlobal);
    jump(elsewhere);
    // ok starts with the opposite of the expected result, so the test passes only if the close
    // really reports failure.
    bool ok = true;
    destroyedBefore("FAR", &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(output.find("error 104: Branching to other functions or to module-level, to label: FAR"),
              std::string::npos)
        << output;
}

TEST_F(ScopeTest, ScopesNestOnlyTo128Levels) {
    std::vector<SyntaxNode *> open;
    SyntaxNode *scope;
    while ((scope = astOpenScope()) != nullptr) open.push_back(scope);
    EXPECT_EQ(parser.scopeLevel, astMaxScopeLevel);
    // The procedure body is already level 1, so one scope fewer than the limit can be opened: with
    // 128 levels, 127 calls succeed and the next returns null.
    EXPECT_EQ(open.size(), size_t(astMaxScopeLevel - 1));
    // Scopes are closed innermost first, the reverse of the order in which they were opened. Level
    // and current scope must then be back at the procedure's own.
    for (size_t i = open.size(); i-- > 0;) astCloseScope(open[i]);
    EXPECT_EQ(parser.scopeLevel, 1);
    EXPECT_EQ(parser.currentScope, proc);
    // No label is called "-"; the call is made only to close the procedure.
    destroyedBefore("-");
}

} // namespace
