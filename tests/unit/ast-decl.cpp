// Declarations, memory operations, variadic reads, NEW/DELETE and jump
// tables: the trees they build and what reaches the recording backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast-branch.h"
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast.h"
#include "module-fixture.h"
#include "symb-label.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"

namespace {

using Lines = std::vector<std::string>;

class DeclTest : public ExprModuleTest {
protected:
    void start(int32_t backend = beGas) {
        core.optionValues.backend = backend;
        startModule();
    }

    static bool treeHas(const SyntaxNode *t, int32_t kind, int64_t op = -1, int32_t word = 0) {
        if (t == nullptr) return false;
        if (t->kind == kind && (op < 0 || t->payload[word] == op)) return true;
        return treeHas(t->l, kind, op, word) || treeHas(t->r, kind, op, word);
    }

    static int32_t countCalls(const SyntaxNode *t, const SymbolRecord *proc) {
        if (t == nullptr) return 0;
        // proc null: every call.
        int32_t n = t->kind == nkCall && (proc == nullptr || t->sym == proc) ? 1 : 0;
        return n + countCalls(t->l, proc) + countCalls(t->r, proc);
    }
};

// The backend moves or clears up to its limit inline (16 bytes for the
// assembler backend, none for the C backend); larger blocks go by address.
TEST_F(DeclTest, MemoryClearsGoByAddressBeyondTheInlineLimit) {
    struct Case {
        int32_t backend;
        int64_t bytes;
        bool constant;
        bool byAddress;
    };
    const Case cases[] = {
        {beGas, 12, true, false},
        {beGas, 20, true, true},
        {beGas, 12, false, true},
        {beGcc, 12, true, true},
    };
    for (const Case &c : cases) {
        start(c.backend);
        // The recording backend answers 0; this one knows the real limits.
        static int32_t limit;
        limit = c.backend == beGas ? 16 : 0;
        irActiveTable.slotGetOptionValue = [](int32_t) { return limit; };
        SymbolRecord *x = var("X", btStruct);
        SymbolRecord *n = var("N", btInteger);
        SyntaxNode *size = c.constant ? ic(c.bytes) : v(n);
        SyntaxNode *mem = astMakeMemOp(opMemClear, v(x), size, 0);
        EXPECT_EQ(mem->l->kind != nkVar, c.byAddress) << c.backend << " " << c.bytes;
        astDiscardTree(mem);
        TearDown();
    }
}

TEST_F(DeclTest, VariadicReadsArePromoted) {
    start();
    SymbolRecord *list = var("ARGS", btAny + typePtrLevel);
    struct Case {
        uint32_t asked;
        uint32_t read;
    };
    const Case cases[] = {{btByte, btInteger}, {btSingle, btDouble}, {btLongint, btLongint}};
    for (const Case &c : cases) {
        SyntaxNode *read = astMakeVaMacro(opVaArg, v(list), nullptr, c.asked, nullptr);
        EXPECT_EQ(typeLow(read->dtype), typeLow(c.asked));
        const SyntaxNode *macro = read->kind == nkConv ? read->l : read;
        ASSERT_EQ(macro->kind, nkMacro);
        EXPECT_EQ(typeLow(macro->dtype), typeLow(c.read));
        astDiscardTree(read);
    }
}

// A structure with a destructor (a STRING field) and its default
// constructor: NEW[] writes the element count before the elements, a
// placement NEW[] neither allocates nor writes it, a single NEW has none.
TEST_F(DeclTest, NewAndDelete) {
    start();
    SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "T", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    symtabAddField(t, "S", 0, nullptr, btString, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqFalse);
    SymbolRecord *p = var("P", typeAddPtr(btStruct));
    p->subtype = t;
    SymbolRecord *buf = var("BUF", btAny + typePtrLevel);
    SymbolRecord *ctor = symtabUdtDefaultCtor(t);
    ASSERT_NE(ctor, nullptr);

    SyntaxNode *vec = astComposeNew(opNewVec, p, ic(3, btUinteger), nullptr, btStruct, t, zqFalse, nullptr, 0);
    ASSERT_NE(vec, nullptr);
    EXPECT_EQ(vec->kind, nkLoop);
    // the count stored before the block, then the pointer moved past it
    EXPECT_TRUE(treeHas(vec, nkBop, opAddSelf) || treeHas(vec, nkBop, opAdd));
    EXPECT_EQ(countCalls(vec, ctor), 1) << "one constructor call, in a loop";
    EXPECT_EQ(countCalls(vec, nullptr), 2) << "and the allocation";
    astDiscardTree(vec);

    SyntaxNode *placed = astComposeNew(opNewVec, p, ic(3, btUinteger), nullptr, btStruct, t, zqFalse,
                                       v(buf), 0);
    ASSERT_NE(placed, nullptr);
    // No allocation call: the constructor is the only call.
    EXPECT_EQ(countCalls(placed, ctor), 1);
    EXPECT_EQ(countCalls(placed, nullptr), 1);
    astDiscardTree(placed);

    SyntaxNode *del = astComposeDelete(opDelVec, v(p));
    ASSERT_NE(del, nullptr);
    // The null test jumps over everything.
    EXPECT_TRUE(treeHas(del, nkBop, opEq));
    EXPECT_EQ(countCalls(del, symtabUdtDtor(t)), 1);
    astDiscardTree(del);
}

// Cases 5, 7 and 8: bias 5, span 3, values 0, 2, 3. The assembler backend
// checks the range before it jumps through the table; the C backend gets
// the whole dispatch in one operation.
TEST_F(DeclTest, JumpTables) {
    const int64_t values[] = {0, 2, 3};
    for (int32_t backend : {beGas, beGcc, beLlvm}) {
        start(backend);
        SymbolRecord *sel = var("SEL", btUinteger);
        SymbolRecord *labels[3] = {symtabCreateLabel(nullptr, lcfDefine), symtabCreateLabel(nullptr, lcfDefine),
                                   symtabCreateLabel(nullptr, lcfDefine)};
        SymbolRecord *other = symtabCreateLabel(nullptr, lcfDefine);
        trace_backend::clear();
        SyntaxNode *table = astComposeJumpTable(sel, values, labels, 3, other, 5, 3);
        astEmitNodeToIr(table);
        astReleaseNode(table);
        Lines jt = trace_backend::callsStartingWith("slotJumpTable");
        ASSERT_EQ(jt.size(), 1u);
        bool rangeChecked = !trace_backend::callsStartingWith("slotBinaryOp 46").empty();
        EXPECT_EQ(rangeChecked, backend == beGas);
        EXPECT_EQ(!trace_backend::callsStartingWith("slotJumpIndirect").empty(), backend == beGas);
        // No case at all: only a jump to CASE ELSE, except for the C backend.
        SyntaxNode *none = astComposeJumpTable(sel, nullptr, nullptr, 0, other, 0, 0);
        EXPECT_EQ(none->kind == nkBranch, backend != beGcc);
        astDiscardTree(none);
        TearDown();
    }
}


// Under the C backend a temporary is named "tmp$" and a number.
TEST_F(DeclTest, TemporariesUnderTheCBackendAreNamedTmp) {
    start(beGcc);
    std::string name = symtabHooks.newTempName();
    EXPECT_EQ(name.rfind("tmp$", 0), 0u) << name;
    SymbolRecord *temp = astNewTempVar(btInteger, nullptr);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(std::string(temp->id).rfind("tmp$", 0), 0u) << temp->id;
    EXPECT_NE(temp->attrs & saTemp, 0u);
}

} // namespace
