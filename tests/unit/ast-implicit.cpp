// The code procedures and structures get implicitly: the bodies of a
// structure's implicit constructor, destructor and LET, and the
// declaration, construction and destruction of locals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ast-expr.h"
#include "ast.h"
#include "module-fixture.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

using Lines = std::vector<std::string>;

class ImplicitTest : public ExprModuleTest {
protected:
    void SetUp() override {
        ExprModuleTest::SetUp();
        startModule();
        mainProcOpen();
    }

    // The backend calls made inside the body of proc.
    static Lines bodyOf(SymbolRecord *proc) {
        Lines body;
        bool inside = false;
        std::string name = trace_backend::symName(proc);
        for (const std::string &line : trace_backend::calls) {
            if (line.rfind("slotProcBegin " + name + " ", 0) == 0) inside = true;
            else if (line.rfind("slotProcEnd " + name + " ", 0) == 0) inside = false;
            else if (inside) body.push_back(line);
        }
        return body;
    }

    static int32_t count(const Lines &lines, const std::string &prefix) {
        int32_t n = 0;
        for (const std::string &l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// TYPE T: S AS STRING, N AS INTEGER. Its implicit members have bodies: the
// destructor deletes the string, LET copies both fields (the string through
// the runtime), the constructor clears N.
TEST_F(ImplicitTest, StructureWithAStringGetsMemberBodies) {
    SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "T", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    symtabAddField(t, "S", 0, nullptr, btString, nullptr, 0, 0, 0);
    symtabAddField(t, "N", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqFalse);
    SymbolRecord *dtor = symtabUdtDtor(t);
    SymbolRecord *ctor = symtabUdtDefaultCtor(t);
    ASSERT_NE(dtor, nullptr);
    ASSERT_NE(ctor, nullptr);
    ASSERT_NE(t->udt.ext->constLet, nullptr);
    SymbolRecord *let = t->udt.ext->constLet;

    // A local of T is constructed at its declaration and destroyed at the end.
    SymbolRecord *a = symtabCreateVariable("A", nullptr, btStruct, t, 0, 0, nullptr, 0, 0);
    SymbolRecord *b = symtabCreateVariable("B", nullptr, btStruct, t, 0, 0, nullptr, 0, 0);
    astAddStatement(astMakeDecl(a, zqTrue));
    astAddStatement(astMakeDecl(b, zqTrue));
    astAddStatement(astMakeAssign(v(a), v(b), 0));
    EXPECT_TRUE(mainProcClose());

    Lines dtorBody = bodyOf(dtor);
    EXPECT_EQ(count(dtorBody, "slotCall zq_StrDelete"), 1);
    Lines letBody = bodyOf(let);
    EXPECT_EQ(count(letBody, "slotCall zq_StrAssign"), 1);
    EXPECT_GE(count(letBody, "slotStore"), 1) << "N is copied";
    Lines ctorBody = bodyOf(ctor);
    EXPECT_GE(count(ctorBody, "slotMemOp 107"), 1) << "the fields start cleared";
    Lines mainBody = bodyOf(core.mainProc);
    EXPECT_EQ(count(mainBody, "slotCall " + trace_backend::symName(ctor)), 2);
    EXPECT_EQ(count(mainBody, "slotCall " + trace_backend::symName(let)), 1);
    EXPECT_EQ(count(mainBody, "slotCall " + trace_backend::symName(dtor)), 2);
}

// The constructor of an array element type runs once per element.
TEST_F(ImplicitTest, ArrayOfObjectsIsConstructedElementByElement) {
    SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "E", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    symtabAddField(t, "S", 0, nullptr, btString, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqFalse);
    ArrayDim dim = {0, 4};
    SymbolRecord *arr = symtabCreateVariable("ARR", nullptr, btStruct, t, 0, 1, &dim, 0, 0);
    SymbolRecord *plain = symtabCreateVariable("PLAIN", nullptr, btInteger, nullptr, 0, 1, &dim, 0, 0);
    SyntaxNode *objects = astMakeDecl(arr, zqTrue);
    SyntaxNode *numbers = astMakeDecl(plain, zqTrue);
    ASSERT_NE(objects->l, nullptr);
    ASSERT_NE(numbers->l, nullptr);
    EXPECT_EQ(numbers->l->kind, nkMem) << "one clear of 5 elements";
    EXPECT_EQ(numbers->l->payload[2], opMemClear);
    astAddStatement(objects);
    astAddStatement(numbers);
    mainProcClose();
    Lines mainBody = bodyOf(core.mainProc);
    // One call in a loop that runs five times.
    EXPECT_EQ(count(mainBody, "slotCall " + trace_backend::symName(symtabUdtDefaultCtor(t))), 1);
    EXPECT_GE(count(mainBody, "slotBinaryOp"), 1);
}


// IIF of objects: each arm is copy-constructed into the result, with no
// default construction in between.
TEST_F(ImplicitTest, IifCopyConstructsItsArms) {
    SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "T", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    symtabAddField(t, "S", 0, nullptr, btString, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqFalse);
    SymbolRecord *copy = symtabUdtCopyCtor(t) != nullptr ? symtabUdtCopyCtor(t) : t->udt.ext->constCopyCtor;
    ASSERT_NE(copy, nullptr);
    SymbolRecord *a = var("A", btStruct), *b = var("B", btStruct), *c = var("C", btInteger);
    a->subtype = b->subtype = t;
    SyntaxNode *iif = astMakeIif(v(c), v(a), 0, v(b), 0);
    ASSERT_NE(iif, nullptr);
    std::function<int32_t(const SyntaxNode *, const SymbolRecord *)> calls =
        [&](const SyntaxNode *n, const SymbolRecord *p) -> int32_t {
        if (n == nullptr) return 0;
        return (n->kind == nkCall && n->sym == p ? 1 : 0) + calls(n->l, p) + calls(n->r, p);
    };
    EXPECT_EQ(calls(iif, copy), 2);
    EXPECT_EQ(calls(iif, symtabUdtDefaultCtor(t)), 0);
    astDiscardTree(iif);
}

} // namespace
