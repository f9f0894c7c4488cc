// Statement nodes and bitfields: the shifts and masks a bitfield access is
// lowered to, LINKs that drop a call's value, and the nodes that exist only
// with debug information.
#include <gtest/gtest.h>

#include <string>

#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast-stmt.h"
#include "ast.h"
#include "module-fixture.h"
#include "symb-proc.h"
#include "symb-struct.h"

namespace {

// A tree as text: operators by name, leaves by symbol or value.
std::string text(const SyntaxNode *n) {
    if (n == nullptr) return "-";
    switch (n->kind) {
    case nkConst: return std::to_string(astConstInt64Value(n));
    case nkVar: return n->sym != nullptr && n->sym->id != nullptr ? n->sym->id : "var";
    case nkBop: return "(" + text(n->l) + " " + astOpName(int32_t(n->payload[owOp])) + " " + text(n->r) + ")";
    case nkUop: return std::string(astOpName(int32_t(n->payload[owOp]))) + " " + text(n->l);
    case nkAssign: return text(n->l) + " = " + text(n->r);
    case nkConv: return text(n->l);
    case nkDeref: return "*" + text(n->l);
    case nkAddrOf: return "@" + text(n->l);
    case nkOffset: return "@" + text(n->l);
    case nkField: return text(n->l) + "." + (n->sym != nullptr ? n->sym->id : "?");
    default: return "k" + std::to_string(n->kind);
    }
}

class StmtTest : public ExprModuleTest {
protected:
    void SetUp() override {
        ExprModuleTest::SetUp();
        startModule();
    }
    // TYPE R: A AS UINTEGER : 5 and B AS UINTEGER : 3 (at bit 5), F AS BOOLEAN : 1
    SymbolRecord *record() {
        SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "R", nullptr, zqFalse, 0,
                                            zqFalse, 0, 0);
        a = symtabAddField(t, "A", 0, nullptr, btUinteger, nullptr, 0, 5, 0);
        b = symtabAddField(t, "B", 0, nullptr, btUinteger, nullptr, 0, 3, 0);
        f = symtabAddField(t, "F", 0, nullptr, btBoolean, nullptr, 0, 1, 0);
        symtabEndStruct(t, zqFalse);
        return t;
    }
    SymbolRecord *a = nullptr, *b = nullptr, *f = nullptr;
};

TEST_F(StmtTest, BitfieldAccessesBecomeShiftsAndMasks) {
    SymbolRecord *r = var("X", btStruct);
    r->subtype = record();
    ASSERT_EQ(b->var.bitPos, 5);
    ASSERT_EQ(b->var.bitWidth, 3);
    SymbolRecord *v = var("V", btUinteger);
    auto field = [&](SymbolRecord *fld) { return astComposeVarFieldRef(r, fld, 0); };

    SyntaxNode *store = astMakeAssign(field(b), astMakeVar(v, 0, typeNone, nullptr), 0);
    ASSERT_NE(store, nullptr);
    ASSERT_GT(astState.pendingBitfields, 0);
    store = astLowerBitfields(store);
    std::string container = text(store->l);
    // NOT (7 SHL 5) folds to a 32-bit constant on this target.
    EXPECT_EQ(text(store), container + " = ((" + container + " AND " +
                               std::to_string(~(7u << 5)) + ") OR ((V AND 7) SHL 5))");
    astDiscardTree(store);

    SyntaxNode *load = astLowerBitfields(field(b));
    EXPECT_EQ(text(load), "((" + container + " SHR 5) AND 7)");
    astDiscardTree(load);
    // A field at bit 0 needs no shift.
    load = astLowerBitfields(field(a));
    EXPECT_EQ(text(load), "(" + container + " AND 31)");
    astDiscardTree(load);
    EXPECT_EQ(astState.pendingBitfields, 0);
}

// True is all ones, so a boolean field takes every bit of its mask.
TEST_F(StmtTest, BooleanBitfieldStoresAllItsBits) {
    SymbolRecord *r = var("X", btStruct);
    r->subtype = record();
    SyntaxNode *store =
        astLowerBitfields(astMakeAssign(astComposeVarFieldRef(r, f, 0), ic(-1, btBoolean), 0));
    uint32_t bit = 1u << f->var.bitPos;
    EXPECT_EQ(text(store), "X = ((X AND " + std::to_string(~bit) + ") OR " + std::to_string(bit) + ")");
    astDiscardTree(store);
}

TEST_F(StmtTest, LinksDropTheValueOfACallOnTheirOtherSide) {
    SymbolRecord *shell = symtabNewProcShell("F");
    SymbolRecord *fn = symtabCreateProcHere(shell, "F", nullptr, btInteger, nullptr, 0, 0, ccCdecl,
                                            pcoDefined);
    SyntaxNode *r = ic(1);
    EXPECT_EQ(astMakeLink(nullptr, r, 1), r);
    astReleaseNode(r);
    SyntaxNode *call = astMakeCall(fn, nullptr);
    SyntaxNode *link = astMakeLink(call, ic(2), 2);
    EXPECT_EQ(call->dtype, 0u);
    EXPECT_EQ(link->dtype, uint32_t(btInteger));
    astDiscardTree(link);
}

TEST_F(StmtTest, DebugMarkersExistOnlyWithDebugInformation) {
    EXPECT_EQ(astMakeDebugMarker(opDbgLineIni, 1, 0), nullptr);
    core.optionValues.debugInfo = zqTrue;
    SyntaxNode *marker = astMakeDebugMarker(opDbgLineIni, 1, 0);
    core.optionValues.debugInfo = zqFalse;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->kind, nkDbg);
    astReleaseNode(marker);
}

} // namespace
