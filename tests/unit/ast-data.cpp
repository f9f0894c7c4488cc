// DATA tables and static initialisers: the records a DATA statement lays
// out, the chain from one DATA array to the next, and what static data the
// var-init operations receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast-data.h"
#include "ast-expr.h"
#include "ast-typeini.h"
#include "ast.h"
#include "ir.h"
#include "module-fixture.h"
#include "symb-label.h"
#include "symb-struct.h"

namespace {

using Lines = std::vector<std::string>;

class DataTest : public ExprModuleTest {
protected:
    void SetUp() override {
        ExprModuleTest::SetUp();
        startModule();
    }

    // The static data of a symbol as the backend receives it, with literal
    // and array names replaced by what they hold or stand for.
    static Lines emitted(SymbolRecord *sym) {
        trace_backend::clear();
        irEmitSymbolInitializer(sym);
        return trace_backend::calls;
    }
};

TEST_F(DataTest, DataStatementBecomesRecordsEndedByALinkToTheNext) {
    SymbolRecord *l1 = symtabCreateLabel("L1", lcfDefine);
    symtab.lastLabel = l1;
    SyntaxNode *stmt = astMakeDataStmt();
    astDataAddItem(stmt, ic(1));
    astDataAddItem(stmt, astMakeZstrLiteral("ab"));
    astDataAddItem(stmt, astMakeZstrLiteral(""));
    astDataFlushStmt(stmt);
    astReleaseNode(stmt);
    SymbolRecord *first = astState.astFirstDataArray;
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->id, "_{zqdata}_L1");
    EXPECT_EQ(first->var.dims[0].upper, 3); // three items and the end record
    // A record is packed: 2 bytes of type, a pointer.
    EXPECT_EQ(astState.astDataDescType->length, 2 + core.ptrByteSize);

    // The next DATA without a new label gets a made-up name; the first
    // array's end record now leads to it.
    stmt = astMakeDataStmt();
    astDataAddItem(stmt, ic(7));
    astDataFlushStmt(stmt);
    astReleaseNode(stmt);
    SymbolRecord *second = astState.astLastDataArray;
    ASSERT_NE(second, first);
    EXPECT_EQ(std::string(second->id).rfind("_{zqdata}_", 0), std::string::npos);
    EXPECT_EQ(astDataArrayPrevious(second), first);

    Lines data = emitted(first);
    std::string rec = trace_backend::symName(astState.astDataDescType);
    std::string arr = trace_backend::symName(first);
    auto find = [&](const std::string &line) { return std::find(data.begin(), data.end(), line) != data.end(); };
    EXPECT_EQ(data.front(), "slotVarInitBegin " + arr);
    EXPECT_EQ(data.back(), "slotVarInitEnd " + arr);
    EXPECT_TRUE(find("slotVarInitInt TYPE 1")) << "the text of 1 has 1 character";
    EXPECT_TRUE(find("slotVarInitInt TYPE 2"));
    EXPECT_TRUE(find("slotVarInitInt TYPE 0")) << "an empty narrow string";
    EXPECT_TRUE(find("slotVarInitInt TYPE -1")) << "the end record";
    EXPECT_TRUE(find("slotVarInitAddress NODE " + trace_backend::symName(second) + " 0"));
    EXPECT_EQ(std::count(data.begin(), data.end(), "slotVarInitScopeBegin " + rec + " 0"), 4);
    // The module's arrays are walked newest first.
    std::vector<SymbolRecord *> walked;
    static std::vector<SymbolRecord *> *seen;
    seen = &walked;
    irForEachDataArray([](SymbolRecord *a) { seen->push_back(a); });
    EXPECT_EQ(walked, (std::vector<SymbolRecord *>{second, first}));
}

// RESTORE of a label whose DATA follows later makes the array first; the
// DATA statement then finds it and gives it its size.
TEST_F(DataTest, RestoreBeforeItsDataMakesTheArray) {
    SymbolRecord *l2 = symtabCreateLabel("L2", lcfDefine);
    SymbolRecord *early = astDataDescArrayFor(l2, 0);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->var.dims[0].upper, 0);
    symtab.lastLabel = l2;
    SyntaxNode *stmt = astMakeDataStmt();
    astDataAddItem(stmt, astMakeZstrLiteral("x"));
    astDataAddItem(stmt, astMakeZstrLiteral("y"));
    astDataFlushStmt(stmt);
    astReleaseNode(stmt);
    EXPECT_EQ(astState.astFirstDataArray, early);
    EXPECT_EQ(early->var.dims[0].upper, 2);
}

// RESTORE of a label no DATA statement follows: its array holds just the
// end record, so READ finds the data exhausted, and it is walked with the
// module's arrays so that every backend writes it.
TEST_F(DataTest, RestoreWithoutDataAfterItsLabelIsAnEndRecord) {
    symtab.lastLabel = symtabCreateLabel("L1", lcfDefine);
    SyntaxNode *stmt = astMakeDataStmt();
    astDataAddItem(stmt, ic(1));
    astDataFlushStmt(stmt);
    astReleaseNode(stmt);
    SymbolRecord *filled = astState.astLastDataArray;
    SymbolRecord *empty = astDataDescArrayFor(symtabCreateLabel("L9", lcfDefine), 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->var.dims[0].upper, 0);
    Lines data = emitted(empty);
    EXPECT_NE(std::find(data.begin(), data.end(), "slotVarInitInt TYPE -1"), data.end());
    std::vector<SymbolRecord *> walked;
    static std::vector<SymbolRecord *> *seen;
    seen = &walked;
    irForEachDataArray([](SymbolRecord *a) { seen->push_back(a); });
    EXPECT_EQ(walked, (std::vector<SymbolRecord *>{filled, empty}));
}

TEST_F(DataTest, ModuleWithoutDataHasNoArrays) {
    EXPECT_EQ(astState.astFirstDataArray, nullptr);
    EXPECT_NE(astState.astDataDescType, nullptr);
}

// A nested initialiser is spliced into its parent at the field's offset.
TEST_F(DataTest, NestedInitialisersAreFlattened) {
    SymbolRecord *inner = symtabBeginStruct(nullptr, nullptr, nullptr, "IN", nullptr, zqFalse, 0,
                                            zqFalse, 0, 0);
    SymbolRecord *x = symtabAddField(inner, "X", 0, nullptr, btLong, nullptr, 0, 0, 0);
    SymbolRecord *y = symtabAddField(inner, "Y", 0, nullptr, btLong, nullptr, 0, 0, 0);
    symtabEndStruct(inner, zqFalse);
    int32_t pendingBefore = astState.astPendingInitLists;
    SyntaxNode *in = astInitListOpen(btStruct, inner, zqTrue, 0);
    astInitListAddValue(in, ic(1, btLong), x, typeNone, nullptr);
    astInitListAddValue(in, ic(2, btLong), y, typeNone, nullptr);
    astInitListClose(in, zqFalse);
    SyntaxNode *outer = astInitListOpen(btStruct, inner, zqTrue, 0);
    astInitListAddValue(outer, ic(0, btLong), x, typeNone, nullptr);
    SyntaxNode *elem = astInitListAddValue(outer, in, nullptr, btStruct, inner);
    elem->payload[tiwOffset] = 8;
    astInitListClose(outer, zqFalse);
    EXPECT_EQ(astState.astPendingInitLists, pendingBefore + 1);
    std::vector<int64_t> offsets;
    for (SyntaxNode *e = outer->l; e != nullptr; e = e->r) offsets.push_back(e->payload[tiwOffset]);
    EXPECT_EQ(offsets, (std::vector<int64_t>{0, 8, 12}));
    EXPECT_TRUE(astInitListIsStatic(outer));
    SymbolRecord *target = var("T", btStruct);
    target->subtype = inner;
    SyntaxNode *code = astInitListAssignVar(target, outer, zqTrue, assignInit);
    EXPECT_EQ(astState.astPendingInitLists, pendingBefore);
    ASSERT_NE(code, nullptr);
    astDiscardTree(code);
}


// The zero value of a structure is an initialiser of every field's zero
// value at the field's offset.
TEST_F(DataTest, ZeroValueOfAStructure) {
    SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "Z", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    SymbolRecord *a = symtabAddField(t, "A", 0, nullptr, btByte, nullptr, 0, 0, 0);
    SymbolRecord *d = symtabAddField(t, "D", 0, nullptr, btDouble, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqFalse);
    SyntaxNode *zero = astZeroValueFor(btStruct, t);
    ASSERT_NE(zero, nullptr);
    ASSERT_EQ(zero->kind, nkTypeIni);
    std::vector<std::pair<SymbolRecord *, int64_t>> values;
    for (SyntaxNode *e = zero->l; e != nullptr; e = e->r)
        if (e->kind == nkTypeIniAssign) values.push_back({e->sym, e->payload[tiwOffset]});
    EXPECT_EQ(values, (std::vector<std::pair<SymbolRecord *, int64_t>>{{a, 0}, {d, d->offset}}));
    EXPECT_TRUE(astInitListIsStatic(zero));
    astInitListDiscard(zero);
}

} // namespace
