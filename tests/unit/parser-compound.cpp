// Unit tests of the stack of open blocks: the same-kind chains, the rule of
// what a block allows with its errors, the unclosed and "without" reports,
// and the skipper of refused blocks over source text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynstr.h"
#include "lex.h"
#include "module-fixture.h"
#include "parser.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

class CompoundTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        startModule();
    }

    // The source the lexer reads next.
    static void source(const char *text) {
        dynZstrAssign(&lexerCurrent->pendingText, text);
        lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
        lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
    }

    // The tokens left up to the end of file, "|" for each end of line.
    static std::string rest() {
        std::string out;
        for (int guard = 0; guard < 1000; guard++) {
            int32_t id = lexerTokenId(lfNone);
            if (id == tkEof) break;
            if (!out.empty()) out += ' ';
            out += id == tkEol ? "|" : lexerTokenText();
            lexerAdvance(lfNone);
        }
        return out;
    }

    static std::string reported(void (*run)()) {
        testing::internal::CaptureStdout();
        run();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(CompoundTest, ChainsLinkTheInnermostBlockOfEachKind) {
    CompoundContext *outerFor = compoundPush(kwFor, camExecutable);
    CompoundContext *loop = compoundPush(kwDo, camExecutable);
    CompoundContext *innerFor = compoundPush(kwFor, camExecutable);
    CompoundContext *ifBlock = compoundPush(kwIf, camExecutable);
    EXPECT_EQ(parser.forChain, innerFor);
    EXPECT_EQ(innerFor->previous, outerFor);
    EXPECT_EQ(parser.doChain, loop);
    EXPECT_EQ(parser.innermostBlockKind, kwIf);
    EXPECT_EQ(compoundTop(kwIf, zqFalse), ifBlock);
    EXPECT_EQ(compoundTop(kwFor, zqFalse), nullptr);

    compoundPop(ifBlock);
    compoundPop(innerFor);
    EXPECT_EQ(parser.forChain, outerFor);
    EXPECT_EQ(parser.innermostBlockKind, kwDo);
    compoundPop(loop);
    compoundPop(outerFor);
    EXPECT_EQ(parser.forChain, nullptr);
    EXPECT_EQ(parser.doChain, nullptr);
    EXPECT_EQ(parser.innermostBlockKind, 0);
}

TEST_F(CompoundTest, DeepNestingGrowsTheStackPastOneChunk) {
    CompoundContext *contexts[300];
    for (int i = 0; i < 300; i++) contexts[i] = compoundPush(kwWhile, camExecutable);
    EXPECT_EQ(contexts[299]->previous, contexts[298]);
    for (int i = 299; i >= 0; i--) {
        ASSERT_EQ(compoundTop(kwWhile, zqFalse), contexts[i]);
        compoundPop(contexts[i]);
    }
    EXPECT_EQ(parser.whileChain, nullptr);
}

// What each kind of innermost block allows, and the error when it refuses.
TEST_F(CompoundTest, AllowedCategoriesAndTheirErrors) {
    struct Case {
        int32_t kind;
        int32_t mask;
        int32_t category;
        const char *error; // null: allowed
    };
    const Case cases[] = {
        {0, 0, ccExecutable, nullptr},
        {kwIf, camExecutable, ccExecutable, nullptr},
        {kwIf, camExecutable, ccDeclaration, nullptr},
        {kwIf, camExecutable, ccProcedure, "error 96:"},
        {kwSelect, 0, ccExecutable, "error 62:"},
        {kwSelect, 0, ccDeclaration, "error 62:"},
        {kwProcedure, camProcBody, ccData, nullptr},
        {kwExtern, camOutsideCode, ccExecutable, "error 96:"},
        {kwExtern, camOutsideCode, ccData, "error 96:"},
        {kwNamespace, camOutsideCode, ccExternBlock, nullptr},
        {kwNamespace, camAnonNamespace, ccExternBlock, "error 96:"},
    };
    for (const Case &c : cases) {
        CompoundContext *ctx = c.kind != 0 ? compoundPush(c.kind, c.mask) : nullptr;
        static int32_t category;
        category = c.category;
        testing::internal::CaptureStdout();
        zqbool allowed = compoundAllowed(category);
        std::string out = testing::internal::GetCapturedStdout();
        if (c.error == nullptr) {
            EXPECT_NE(allowed, zqFalse) << c.kind << " " << c.category;
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(allowed, zqFalse) << c.kind << " " << c.category;
            EXPECT_NE(out.find(c.error), std::string::npos) << out;
        }
        compoundPop(ctx);
        parser.stmtCounter++;
    }
}

TEST_F(CompoundTest, RefusalInsideAProcedureIsError61) {
    SymbolRecord *proc = newProc("F", 0);
    parser.currentProc = proc;
    CompoundContext *ctx = compoundPush(kwExtern, camOutsideCode);
    std::string out = reported([] { compoundAllowed(ccExecutable); });
    EXPECT_NE(out.find("error 61: Illegal inside functions"), std::string::npos) << out;
    compoundPop(ctx);
    parser.currentProc = core.mainProc;
}

// The innermost open block is reported with the closer it lacks; with no
// block open a closer reports its "without" error.
TEST_F(CompoundTest, UnclosedAndWithoutErrors) {
    struct Case {
        int32_t kind;
        int32_t procKeyword;
        const char *unclosed;
        const char *without;
    };
    const Case cases[] = {
        {kwIf, 0, "error 32: Expected 'END IF'", "error 110: END IF without IF"},
        {kwSelect, 0, "error 35: Expected 'END SELECT'", "error 111: END SELECT without SELECT"},
        {kwWhile, 0, "error 30: Expected 'WEND'", "error 108: WEND without WHILE"},
        {kwDo, 0, "error 29: Expected 'LOOP'", "error 106: LOOP without DO"},
        {kwWith, 0, "error 60: Expected 'END WITH'", "error 109: END WITH without WITH"},
        {kwFor, 0, "error 13: Expected 'NEXT'", "error 107: NEXT without FOR"},
        {kwScope, 0, "error 95: Expected 'END SCOPE'", "error 113: END SCOPE without SCOPE"},
        {kwNamespace, 0, "error 121: Expected 'END NAMESPACE'",
         "error 114: END NAMESPACE without NAMESPACE"},
        {kwExtern, 0, "error 124: Expected 'END EXTERN'", "error 115: END EXTERN without EXTERN"},
        {kwProcedure, kwSub, "error 125: Expected 'END SUB'",
         "error 112: END SUB or FUNCTION without SUB or FUNCTION"},
        {kwProcedure, kwFunction, "error 126: Expected 'END FUNCTION'", nullptr},
        {kwProcedure, kwConstructor, "error 127: Expected 'END CONSTRUCTOR'", nullptr},
        {kwProcedure, kwDestructor, "error 128: Expected 'END DESTRUCTOR'", nullptr},
        {kwProcedure, kwOperator, "error 129: Expected 'END OPERATOR'", nullptr},
        {kwProcedure, kwProperty, "error 130: Expected 'END PROPERTY'", nullptr},
    };
    for (const Case &c : cases) {
        static int32_t kind;
        kind = c.kind;
        if (c.without != nullptr) {
            std::string out = reported([] { EXPECT_EQ(compoundTop(kind, zqTrue), nullptr); });
            EXPECT_NE(out.find(c.without), std::string::npos) << out;
            parser.stmtCounter++;
        }
        CompoundContext *ctx = compoundPush(c.kind, camExecutable);
        ctx->proc.procKeyword = c.procKeyword;
        // A closer of another kind reports the open block and changes nothing.
        kind = c.kind == kwIf ? kwFor : kwIf;
        std::string out = reported([] { EXPECT_EQ(compoundTop(kind, zqTrue), nullptr); });
        EXPECT_NE(out.find(c.unclosed), std::string::npos) << out;
        EXPECT_EQ(compoundTop(c.kind, zqFalse), ctx);
        parser.stmtCounter++;
        out = reported([] { EXPECT_EQ(compoundReportUnclosed(), zqFalse); });
        EXPECT_NE(out.find(c.unclosed), std::string::npos) << out;
        compoundPop(ctx);
        parser.stmtCounter++;
    }
    EXPECT_EQ(reported([] { EXPECT_NE(compoundReportUnclosed(), zqFalse); }), "");
}

// The skipper stands on the opening keyword and leaves the tokens after
// the block's closer; nested blocks, the bare closers and keywords that open
// nothing are told apart.
TEST_F(CompoundTest, SkipperEndsAtTheMatchingCloser) {
    struct Case {
        int32_t open, end;
        const char *text;
        const char *left;
    };
    const Case cases[] = {
        {kwWhile, kwWend, "WHILE a\nDO WHILE b\nLOOP WHILE c\nEXIT WHILE\nWEND\nrest\n", "| rest |"},
        {kwDo, kwLoop, "DO\nEXIT DO\nCONTINUE DO\nDO : LOOP\nLOOP UNTIL x : rest\n", ": rest |"},
        {kwFor, kwNext, "FOR i = 1 TO 2\nFOR j = 1 TO 2\nNEXT j, i\nrest\n", "| rest |"},
        {kwFor, kwNext, "FOR i = 1 TO 2\nOPEN \"f\" FOR INPUT AS #1\nNEXT\nrest\n", "| rest |"},
        {kwFor, kwNext, "FOR i = 1 TO 2\n10 FOR j = 1 TO 2\nNEXT\nNEXT\nrest\n", "| rest |"},
        {kwIf, -1, "IF a THEN b = 1\nrest\n", "| rest |"},
        {kwIf, -1, "IF a THEN\nIF b THEN c = 1 ELSE c = 2\nIF b THEN\nEND IF\nENDIF\nrest\n", "| rest |"},
        {kwIf, -1, "IF a THEN\nIF b THEN c = 1 ELSE c = 2 END IF\nIF b THEN c ELSE IF d THEN e ENDIF\nEND IF\nrest\n",
         "| rest |"},
        {kwSelect, -1, "SELECT CASE a\n' END SELECT\nREM END SELECT\nEND SELECT\nrest\n", "| rest |"},
        {kwFunction, -1,
         "FUNCTION f() AS INTEGER\nDECLARE FUNCTION g() AS INTEGER\nFUNCTION = 1\nEXIT FUNCTION\n"
         "END FUNCTION\nrest\n",
         "| rest |"},
        {kwSub, -1, "SUB s\nPRIVATE SUB t\nEND SUB\nEND SUB\nrest\n", "| rest |"},
        {-1, -1, "END : rest\n", ": rest |"},
        {kwWhile, kwWend, "WHILE a\nx = 1\n", ""},
    };
    for (const Case &c : cases) {
        // A fresh module per case: the lexer reads nothing after an end of file.
        coreModuleFinish();
        startModule();
        source(c.text);
        parseSkipBlock(c.open, c.end, lfNone);
        EXPECT_EQ(rest(), c.left) << c.text;
    }
}

} // namespace

namespace {

// FOR over a structure counter, read as a module: its operators "for",
// "step" and "next" are called in loop order.
class StructureCounterTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        startModule();
        mainProcOpen();
    }

    // A member operator of udt with by-reference parameters of its own type.
    static SymbolRecord *memberOp(SymbolRecord *udt, int32_t op, int32_t params, TypeWord result) {
        udt->status |= ssOpenUdt;
        symtabPushContext(udt, zqFalse);
        SymbolRecord *shell = symtabNewProcShell(nullptr);
        symtabAddThisParam(udt, shell);
        static const char *const names[] = {"E", "S"};
        for (int32_t i = 0; i < params; i++) symtabAddParam(shell, names[i], btStruct, udt, 0, pmByRef, 0);
        SymbolRecord *proc = symtabCreateOperatorProc(shell, op, nullptr, result, nullptr, 0,
                                                      pfMethod | pfOperator, ccCdecl, pcoDefined);
        symtabPopContext(zqFalse);
        udt->status &= ~uint32_t(ssOpenUdt);
        return proc;
    }

    static SymbolRecord *structure(const char *name) {
        SymbolRecord *g = &symtab.globalNs;
        SymbolRecord *udt = symtabBeginStruct(&g->table.members, &g->table.hash, nullptr, name, nullptr,
                                              zqFalse, 0, zqFalse, 0, 0);
        symtabAddField(udt, "V", 0, nullptr, btInteger, nullptr, 0, 0, 0);
        symtabEndStruct(udt, zqFalse);
        return udt;
    }

    // Parses the text; what it reports.
    static std::string parseText(const char *text) {
        lexerPushContext();
        lexerInit(zqFalse, -1);
        dynZstrAssign(&lexerCurrent->pendingText, text);
        lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
        lexerCurrent->pendingCount = lexerCurrent->pendingText.length;
        testing::internal::CaptureStdout();
        parseModule();
        std::string out = testing::internal::GetCapturedStdout();
        lexerPopContext();
        return out;
    }

    // The procedures called anywhere in the statements after `after`, in order.
    static void callsIn(const SyntaxNode *node, std::vector<const SymbolRecord *> &out) {
        if (node == nullptr) return;
        callsIn(node->l, out);
        callsIn(node->r, out);
        if (node->kind == nkCall) out.push_back(node->sym);
    }
    static std::vector<const SymbolRecord *> callsAfter(const SyntaxNode *after) {
        std::vector<const SymbolRecord *> out;
        const SyntaxNode *stmt = after != nullptr ? after->next : astState.astCurProc->l;
        for (; stmt != nullptr; stmt = stmt->next) callsIn(stmt, out);
        return out;
    }
};

TEST_F(StructureCounterTest, OperatorsAreCalledWithAndWithoutStep) {
    SymbolRecord *udt = structure("CTR");
    SymbolRecord *forPlain = memberOp(udt, opFor, 0, btAny);
    SymbolRecord *forStep = memberOp(udt, opFor, 1, btAny);
    SymbolRecord *stepPlain = memberOp(udt, opStep, 0, btAny);
    SymbolRecord *stepStep = memberOp(udt, opStep, 1, btAny);
    SymbolRecord *nextPlain = memberOp(udt, opNext, 1, btInteger);
    SymbolRecord *nextStep = memberOp(udt, opNext, 2, btInteger);
    ASSERT_TRUE(forPlain && forStep && stepPlain && stepStep && nextPlain && nextStep);
    for (const char *name : {"A", "B", "C"})
        symtabCreateVariable(name, nullptr, btStruct, udt, 0, 0, nullptr, saShared, 0);

    const SyntaxNode *before = astState.astCurProc->r;
    EXPECT_EQ(parseText("FOR a = b TO c\nNEXT\n"), "");
    std::vector<const SymbolRecord *> expected = {forPlain, stepPlain, nextPlain};
    EXPECT_EQ(callsAfter(before), expected);

    before = astState.astCurProc->r;
    EXPECT_EQ(parseText("FOR a = b TO c STEP c\nNEXT a\n"), "");
    expected = {forStep, stepStep, nextStep};
    EXPECT_EQ(callsAfter(before), expected);
}

TEST_F(StructureCounterTest, MissingOperatorsAreReported) {
    SymbolRecord *udt = structure("PLAIN");
    memberOp(udt, opFor, 0, btAny);
    memberOp(udt, opNext, 1, btInteger);
    for (const char *name : {"P", "Q"})
        symtabCreateVariable(name, nullptr, btStruct, udt, 0, 0, nullptr, saShared, 0);
    std::string out = parseText("FOR p = q TO q STEP q\nNEXT\n");
    EXPECT_NE(out.find("error 198: Missing overloaded operator: for (with step)"), std::string::npos) << out;
    EXPECT_NE(out.find("error 198: Missing overloaded operator: step\n"), std::string::npos) << out;
}

// WITH on a variable reads its members directly, on any other expression
// through a pointer temporary; a structure is no SELECT selector.
TEST_F(StructureCounterTest, WithObjectsAndStructureSelectors) {
    SymbolRecord *udt = structure("REC");
    symtabCreateVariable("R", nullptr, btStruct, udt, 0, 0, nullptr, saShared, 0);
    symtabCreateVariable("P", nullptr, typeAddPtr(btStruct), udt, 0, 0, nullptr, saShared, 0);

    // The last assignment after `after`, and whether one before it stores a pointer.
    auto lastAssign = [](const SyntaxNode *after, bool *storesAddress) -> const SyntaxNode * {
        const SyntaxNode *found = nullptr;
        *storesAddress = false;
        for (const SyntaxNode *stmt = after->next; stmt != nullptr; stmt = stmt->next) {
            const SyntaxNode *store = stmt->kind == nkLink ? stmt->r : stmt;
            if (store == nullptr || store->kind != nkAssign) continue;
            if (found != nullptr && typePtrDepth(found->l->dtype) == 1) *storesAddress = true;
            found = store;
        }
        return found;
    };
    bool storesAddress = false;
    const SyntaxNode *before = astState.astCurProc->r;
    EXPECT_EQ(parseText("WITH r\n.v = 5\nEND WITH\n"), "");
    const SyntaxNode *last = lastAssign(before, &storesAddress);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->l->kind, nkField);
    EXPECT_STREQ(last->l->sym->id, "V");
    EXPECT_FALSE(storesAddress);
    EXPECT_EQ(parser.withChain, nullptr);

    before = astState.astCurProc->r;
    EXPECT_EQ(parseText("WITH *p\n.v = 6\nEND WITH\n"), "");
    last = lastAssign(before, &storesAddress);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->l->kind, nkField);
    // The member is reached through the temporary that holds the address.
    EXPECT_TRUE(storesAddress);

    std::string out = parseText("SELECT CASE r\nCASE 1\nEND SELECT\n");
    EXPECT_NE(out.find("error 24: Invalid data types"), std::string::npos) << out;
}

} // namespace
