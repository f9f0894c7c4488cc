// Unit tests of structure extensions: the implicit members a structure gets
// at END TYPE and the errors when its base blocks them, the LET and
// constructor classification, OBJECT with its RTTI variable, virtual-table
// elements, and the context stack with enclosing namespaces.
#include "symb-fixture.h"

#include <vector>

#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

class UdtTest : public ExtendedSymbolTableTest {};

SymbolRecord *beginType(const char *name, SymbolRecord *base = nullptr)
{
    SymbolRecord *udt = symtabBeginStruct(nullptr, nullptr, nullptr, name, nullptr, zqFalse, 0,
                                          zqTrue, 0, 0);
    if (base)
        symtabSetUdtBase(udt, base);
    return udt;
}

SymbolRecord *ctorTaking(SymbolRecord *udt, TypeWord type)
{
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(udt, shell);
    if (type != typeNone)
        symtabAddParam(shell, "V", type, nullptr, 0, pmByVal, 0);
    return symtabCreateUnnamedProc(shell, nullptr, 0, pfMethod | pfConstructor | pfCtorOrDtor,
                                   ccCdecl, pcoDefined);
}

TEST_F(UdtTest, StringFieldGetsImplicitMembers)
{
    SymbolRecord *t = beginType("T");
    symtabAddField(t, "S", 0, nullptr, btString, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqTrue);
    ASSERT_NE(t->udt.ext, nullptr);
    const UdtExtension *ext = t->udt.ext;
    EXPECT_NE(ext->defaultCtor, nullptr);
    EXPECT_NE(ext->constLet, nullptr);
    EXPECT_NE(ext->constCopyCtor, nullptr);
    EXPECT_NE(ext->dtor, nullptr);
    EXPECT_EQ(ext->copyCtor, nullptr);
    EXPECT_EQ(ext->deletingDtor, nullptr);
    EXPECT_EQ(diagErrorCount(), 0);
    EXPECT_TRUE(ext->constLet->attrs & saCompilerMade);
    EXPECT_EQ(ext->constLet->proc.paramCount, 2);
    EXPECT_STREQ(ext->constLet->proc.params.tail->id, "__ZQ_RHS__");
    EXPECT_FALSE(symtabUdtIsPlain(t));
    EXPECT_TRUE(symtabUdtHasLetOp(t));
    EXPECT_STREQ(symtabMangledName(ext->constCopyCtor), "_ZN1TC1ERKS_");
}

TEST_F(UdtTest, CppBlockTypeAlsoGetsADeletingDestructor)
{
    parser.mangleMode = mmCpp;
    SymbolRecord *t = beginType("T");
    symtabAddField(t, "S", 0, nullptr, btString, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqTrue);
    parser.mangleMode = mmNone;
    ASSERT_NE(t->udt.ext, nullptr);
    SymbolRecord *deleting = t->udt.ext->deletingDtor;
    ASSERT_NE(deleting, nullptr);
    EXPECT_TRUE(deleting->procFlags & pfDeletingDtor);
    EXPECT_TRUE(deleting->attrs & saCompilerMade);
    EXPECT_STREQ(symtabMangledName(deleting), "_ZN1TD0Ev");
    EXPECT_STREQ(symtabMangledName(t->udt.ext->dtor), "_ZN1TD1Ev");
}

TEST_F(UdtTest, BaseWithoutDefaultConstructorBlocksImplicitConstructors)
{
    SymbolRecord *base = beginType("B");
    symtabAddField(base, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    ASSERT_NE(ctorTaking(base, btInteger), nullptr);
    symtabEndStruct(base, zqTrue);
    ASSERT_EQ(symtabUdtDefaultCtor(base), nullptr);

    SymbolRecord *t = beginType("T", base);
    symtabAddField(t, "S", 0, nullptr, btString, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqTrue);
    // 186, then 188 (shown once: one error per statement at END TYPE)
    EXPECT_EQ(diagErrorCount(), 1);
    const UdtExtension *ext = t->udt.ext;
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->defaultCtor, nullptr);
    EXPECT_EQ(ext->constCopyCtor, nullptr);
    EXPECT_NE(ext->constLet, nullptr);
    EXPECT_NE(ext->dtor, nullptr);
}

TEST_F(UdtTest, ConstructorAndLetClassification)
{
    SymbolRecord *t = beginType("T");
    symtabAddField(t, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    SymbolRecord *withInt = ctorTaking(t, btInteger);
    SymbolRecord *plain = ctorTaking(t, typeNone);
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(t, shell);
    symtabAddParam(shell, "R", btStruct, t, 0, pmByRef, 0);
    SymbolRecord *let = symtabCreateOperatorProc(shell, opAssign, nullptr, 0, nullptr, 0,
                                                 pfMethod | pfOperator, ccCdecl, pcoDefined);
    symtabEndStruct(t, zqTrue);
    ASSERT_TRUE(withInt && plain && let);
    EXPECT_EQ(symtabUdtAnyCtor(t), withInt);
    EXPECT_EQ(symtabUdtDefaultCtor(t), plain);
    EXPECT_EQ(t->udt.ext->let, let);
    EXPECT_EQ(t->udt.ext->constLet, nullptr);
    EXPECT_EQ(symtabFindOpOverloads(t, opAssign), let);
    EXPECT_TRUE(symtabUdtLastParamIsSelf(let, btStruct, t));
    EXPECT_FALSE(symtabUdtLastParamIsSelf(let, btStruct | (1u << typeConstShift), t));
    EXPECT_EQ(symtabUdtNextVtableSlot(t), 2);
    EXPECT_EQ(symtabUdtNextVtableSlot(t), 3);
}

TEST_F(UdtTest, ObjectClassAndRtti)
{
    SymbolRecord *object = symtabUdt.objectClass;
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->id, "OBJECT");
    EXPECT_TRUE(object->status & ssHasVtable);
    EXPECT_FALSE(object->status & ssOpenUdt);
    EXPECT_NE(symtabUdtDefaultCtor(object), nullptr);
    EXPECT_NE(object->udt.ext->constCopyCtor, nullptr);
    SymbolRecord *rtti = object->udt.ext->rttiVar;
    ASSERT_NE(rtti, nullptr);
    EXPECT_STREQ(symtabMangledName(rtti), "__zq_ZTS6Object");
    ASSERT_NE(symtabUdt.rttiType, nullptr);
    EXPECT_EQ(symtabUdt.rttiType->length, 3 * core.ptrByteSize);
    EXPECT_EQ(symtab.currentContext, &symtab.globalNs);

    startModule(dlQb, dos32);
    ASSERT_NE(symtabUdt.objectClass, nullptr);
    EXPECT_STREQ(symtabUdt.objectClass->id, "__OBJECT");
}

TEST_F(UdtTest, ClassWithVirtualTableGetsRttiAndTable)
{
    SymbolRecord *c = beginType("C", symtabUdt.objectClass);
    c->status |= ssHasVtable;
    symtabAddField(c, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabEndStruct(c, zqTrue);
    const UdtExtension *ext = c->udt.ext;
    ASSERT_NE(ext, nullptr);
    ASSERT_NE(ext->rttiVar, nullptr);
    ASSERT_NE(ext->vtableVar, nullptr);
    // "TS" / "TV" and the nested name of the structure that holds them.
    EXPECT_STREQ(symtabMangledName(ext->rttiVar), "_ZTSN1CE");
    EXPECT_STREQ(symtabMangledName(ext->vtableVar), "_ZTVN1CE");
    std::vector<SymbolRecord *> elements(8);
    EXPECT_EQ(symtabUdtVtableElements(c, elements.data(), 8), 2);
    EXPECT_EQ(elements[0], nullptr);
    EXPECT_EQ(elements[1], ext->rttiVar);
}

TEST_F(UdtTest, RttiAndVirtualTableNamesInsideANamespace)
{
    SymbolRecord *ns = symtabCreateNamespace("NS", nullptr);
    ASSERT_NE(ns, nullptr);
    symtabPushContext(ns, zqFalse);
    SymbolRecord *d = beginType("D", symtabUdt.objectClass);
    d->status |= ssHasVtable;
    symtabAddField(d, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabEndStruct(d, zqTrue);
    symtabPopContext(zqFalse);
    ASSERT_TRUE(d->udt.ext && d->udt.ext->rttiVar && d->udt.ext->vtableVar);
    EXPECT_STREQ(symtabMangledName(d->udt.ext->rttiVar), "_ZTSN2NS1DE");
    EXPECT_STREQ(symtabMangledName(d->udt.ext->vtableVar), "_ZTVN2NS1DE");
    EXPECT_TRUE(d->udt.ext->rttiVar->attrs & saStatic); // private to the module
}

// A virtual SUB of udt, declared while udt is open (beginType opens it).
SymbolRecord *virtualSub(SymbolRecord *udt, const char *name)
{
    SymbolRecord *shell = symtabNewProcShell(name);
    symtabAddThisParam(udt, shell);
    return symtabCreateProcHere(shell, name, nullptr, 0, nullptr, 0, pfMethod | pfVirtual,
                                ccCdecl, pcoDefined);
}

TEST_F(UdtTest, VirtualTablesOfABaseAndADerivedClass)
{
    SymbolRecord *a = beginType("A", symtabUdt.objectClass);
    a->status |= ssHasVtable;
    SymbolRecord *a1 = virtualSub(a, "M1");
    SymbolRecord *a2 = virtualSub(a, "M2");
    symtabEndStruct(a, zqTrue);
    ASSERT_TRUE(a1 && a2 && a->udt.ext);
    std::vector<SymbolRecord *> elements(8);
    ASSERT_EQ(symtabUdtVtableElements(a, elements.data(), 8), 4);
    EXPECT_EQ(elements[0], nullptr);
    EXPECT_EQ(elements[1], a->udt.ext->rttiVar);
    EXPECT_EQ(elements[2], a1);
    EXPECT_EQ(elements[3], a2);

    // B overrides M2 and adds M3: five elements, its own M2 in element 3.
    SymbolRecord *b = beginType("B", a);
    b->status |= ssHasVtable;
    SymbolRecord *b2 = virtualSub(b, "M2");
    SymbolRecord *b3 = virtualSub(b, "M3");
    symtabEndStruct(b, zqTrue);
    ASSERT_TRUE(b2 && b3 && b->udt.ext);
    ASSERT_EQ(symtabUdtVtableElements(b, elements.data(), 8), 5);
    EXPECT_EQ(elements[1], b->udt.ext->rttiVar);
    EXPECT_EQ(elements[2], a1);
    EXPECT_EQ(elements[3], b2);
    EXPECT_EQ(elements[4], b3);
}

TEST_F(UdtTest, ContextStackWithEnclosingNamespaces)
{
    SymbolRecord *outer = symtabCreateNamespace("OUTER", nullptr);
    symtabPushContext(outer, zqFalse);
    SymbolRecord *inner = symtabCreateNamespace("INNER", nullptr);
    SymbolRecord *v = variable("OUTERVAR", btInteger, saShared);
    symtabPopContext(zqFalse);
    ASSERT_TRUE(inner && v);
    EXPECT_EQ(lookup("OUTERVAR"), nullptr);

    symtabPushContext(inner, zqTrue);
    EXPECT_EQ(symtab.currentContext, inner);
    EXPECT_EQ(lookup("OUTERVAR"), v); // the enclosing namespace is searched too
    symtabPopContext(zqTrue);
    EXPECT_EQ(symtab.currentContext, &symtab.globalNs);
    EXPECT_EQ(lookup("OUTERVAR"), nullptr);

    symtabPushContext(inner, zqFalse);
    EXPECT_EQ(lookup("OUTERVAR"), nullptr);
    symtabPopContext(zqFalse);
}

} // namespace
