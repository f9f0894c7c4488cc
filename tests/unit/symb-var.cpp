// Unit tests of variables, dimensions and array descriptors: tables by
// storage class, element counts and offsets, the ZQARRAY layouts per pointer
// size, size limits, access types, and initialisation and cleanup needs.
#include "symb-fixture.h"

#include <cstring>
#include <string>

#include "symb-array.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-var.h"

namespace {

constexpr TargetChoice linux32 = {osLinux, cpu686, beGas};

using VarTest = ExtendedSymbolTableTest;

SymbolRecord *array(const char *name, int32_t count, const ArrayDim *dims, TypeWord type,
                    uint32_t attrs = 0)
{
    return symtabCreateVariable(name, nullptr, type, nullptr, 0, count, dims, attrs, 0);
}

TEST_F(VarTest, ElementCountAndDiff)
{
    struct Case { int32_t count; ArrayDim dims[3]; TypeWord type; int64_t elements, diff; };
    const Case cases[] = {
        {2, {{1, 3}, {0, 4}}, btInteger, 15, -20},
        {1, {{0, 9}}, btShort, 10, 0},
        {1, {{-5, 5}}, btByte, 11, 5},
        {3, {{1, 2}, {1, 3}, {1, 4}}, btDouble, 24, -((1 * 3 + 1) * 4 + 1) * 8},
    };
    for (const Case &c : cases) {
        startModule(dlZq, linux32);
        SymbolRecord *a = array("A", c.count, c.dims, c.type);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->var.elementCount, c.elements);
        EXPECT_EQ(a->var.diff, c.diff);
        EXPECT_EQ(symtabVarByteSize(a), c.elements * a->length);
        EXPECT_EQ(symtabDimsElementCount(a, 1), c.elements / (c.dims[0].upper - c.dims[0].lower + 1));
    }
    startModule(dlZq, linux32);
    ArrayDim d[1] = {{0, 9}};
    SymbolRecord *a = array("A", 1, d, btInteger);
    symtabSetDimUpperByCount(a, 0, 3);
    EXPECT_EQ(a->var.dims[0].upper, 2);
    EXPECT_EQ(a->var.elementCount, 3);
}

struct DescCase {
    const char *what;
    TargetChoice target;
    int32_t dims;
    TypeWord element;
    const char *id;
    const char *alias;
    int64_t length;
    int32_t dimCountBack;
};

const DescCase descCases[] = {
    {"two dimensions on 32 bits", linux32, 2, btInteger, "$ZQARRAY2<l>", "ZQARRAY2", 48, 2},
    {"one dimension on 32 bits", win32, 1, btDouble, "$ZQARRAY1<d>", "ZQARRAY1", 36, 1},
    {"count unknown", linux32, -1, btInteger, "$ZQARRAY<l>", "ZQARRAY", 24 + 8 * 12, -1},
    {"two dimensions on 64 bits", linux64, 2, btByte, "$ZQARRAY2<a>", "ZQARRAY2", 96, 2},
    {"count unknown on 64 bits", linux64, -1, btShort, "$ZQARRAY<s>", "ZQARRAY", 48 + 8 * 24, -1},
    {"fixed strings as zstring", linux32, 1, btFixString, "$ZQARRAY1<c>", "ZQARRAY1", 36, 1},
};

TEST_F(VarTest, DescriptorTypeLayouts)
{
    const char *fieldNames[] = {"data", "ptr", "size", "element_len", "dimensions", "flags", "dimTB"};
    for (const DescCase &c : descCases) {
        SCOPED_TRACE(c.what);
        startModule(dlZq, c.target);
        int64_t p = core.ptrByteSize;
        SymbolRecord *dt = symtabArrayDescType(c.dims, c.element, nullptr);
        ASSERT_NE(dt, nullptr);
        EXPECT_STREQ(dt->id, c.id);
        EXPECT_STREQ(dt->alias, c.alias);
        EXPECT_EQ(dt->length, c.length);
        EXPECT_EQ(dt->attrs & saDescriptor, saDescriptor);
        EXPECT_EQ(symtabDescDimCount(dt), c.dimCountBack);
        int i = 0;
        for (SymbolRecord *f = symtabFirstField(dt); f; f = symtabNextField(f), i++) {
            ASSERT_LT(i, 7);
            EXPECT_STREQ(f->id, fieldNames[i]);
            EXPECT_EQ(f->offset, i * p);
            if (i < 6) {
                EXPECT_EQ(f->length, p);
            }
        }
        EXPECT_EQ(i, 7);
        TypeWord et;
        SymbolRecord *es;
        symtabDescElementType(dt, &et, &es);
        EXPECT_EQ(typeBase(et), c.element == btFixString ? int32_t(btZstring) : int32_t(c.element));
        EXPECT_EQ(typePtrDepth(et), 0);
        // One type per dimension count and element type.
        EXPECT_EQ(symtabArrayDescType(c.dims, c.element, nullptr), dt);
        EXPECT_NE(symtabArrayDescType(c.dims == 2 ? 3 : 2, c.element, nullptr), dt);
        // The layout constants the trees address descriptors with.
        EXPECT_EQ(symtabArrayLayout.ptr, p);
        EXPECT_EQ(symtabArrayLayout.size, 2 * p);
        EXPECT_EQ(symtabArrayLayout.dimTable, 6 * p);
        EXPECT_EQ(symtabArrayLayout.dimLbound, p);
        EXPECT_EQ(symtabArrayLayout.dimUbound, 2 * p);
        ASSERT_NE(symtabArrayLayout.dimTbType, nullptr);
        EXPECT_EQ(symtabArrayLayout.dimTbType->length, 3 * p);
    }
}

TEST_F(VarTest, DescriptorVariables)
{
    startModule(dlZq, linux32);
    ArrayDim d[2] = {{1, 3}, {0, 4}};
    SymbolRecord *fixed = array("A", 2, d, btInteger);
    ASSERT_NE(fixed->var.descriptor, nullptr);
    SymbolRecord *desc = fixed->var.descriptor;
    EXPECT_EQ(desc->var.array, fixed);
    EXPECT_EQ(desc->subtype, fixed->var.descType);
    EXPECT_EQ(desc->length, 48);
    EXPECT_NE(desc->status & ssNoDebug, 0u);
    EXPECT_EQ(desc->hashItem, nullptr);
    EXPECT_STRNE(desc->id, "A");

    SymbolRecord *dyn = array("B", -1, nullptr, btInteger, saDynamic | saShared | saPublic);
    ASSERT_NE(dyn->var.descriptor, nullptr);
    EXPECT_STREQ(dyn->var.descriptor->id, "B");
    EXPECT_EQ(dyn->var.descriptor->attrs & (saShared | saPublic), saShared | saPublic);
    EXPECT_STREQ(dyn->var.descType->alias, "ZQARRAY");
    EXPECT_EQ(dyn->var.dims, nullptr);

    // The descriptor of a suffixed dynamic or COMMON array carries the type
    // code, and "$" as well with the C backend; an auxiliary descriptor
    // never takes extern or public.
    SymbolRecord *suffixed = array("S", 1, nullptr, btInteger, saDynamic | saSuffixed);
    ASSERT_NE(suffixed->var.descriptor, nullptr);
    EXPECT_EQ(std::string(suffixed->var.descriptor->id), "S" + std::to_string(btInteger));
    SymbolRecord *aux = array("X", 2, d, btInteger, saShared | saPublic);
    ASSERT_NE(aux->var.descriptor, nullptr);
    EXPECT_EQ(aux->var.descriptor->attrs & (saShared | saPublic | saExtern), saShared);
    startModule(dlZq, {osLinux, cpu686, beGcc});
    SymbolRecord *common = array("S", 1, d, btInteger, saCommon | saSuffixed);
    ASSERT_NE(common->var.descriptor, nullptr);
    EXPECT_EQ(std::string(common->var.descriptor->id), "S" + std::to_string(btInteger) + "$");
    EXPECT_NE(common->var.descriptor->attrs & saCommon, 0u);
    startModule(dlZq, linux32);
    fixed = array("A", 2, d, btInteger);
    desc = fixed->var.descriptor;
    dyn = array("B", -1, nullptr, btInteger, saDynamic | saShared | saPublic);

    // Same element type and count: one descriptor type.
    SymbolRecord *other = array("C", 2, d, btInteger);
    EXPECT_EQ(other->var.descType, fixed->var.descType);

    ArrayDim open[1] = {{0, arrayDimOpenBound}};
    SymbolRecord *pending = array("E", 1, open, btInteger);
    EXPECT_TRUE(symtabArrayHasOpenBound(pending));
    EXPECT_EQ(pending->var.descriptor, nullptr);
    symtabSetDimUpperByCount(pending, 0, 4);
    symtabEnsureArrayDescVar(pending);
    EXPECT_NE(pending->var.descriptor, nullptr);

    // Deleting the array takes its descriptor with it; a second delete of a
    // cloned descriptor leaves the array alone.
    SymbolRecord *clone = symtabCloneVariable(desc);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->var.array, fixed);
    symtabDeleteVar(clone, zqFalse);
    symtabDeleteVar(fixed, zqFalse);
    EXPECT_EQ(symtabLookupClassIn(&symtab.globalNs, "A", scVariable, zqFalse, zqFalse), nullptr);
}

TEST_F(VarTest, WrongDimensionCount)
{
    startModule(dlZq, linux32);
    ArrayDim d[2] = {{0, 1}, {0, 1}};
    SymbolRecord *a = array("A", 2, d, btInteger);
    symtabCheckDimCount(a, 2);
    symtabCheckDimCount(a, -1);
    EXPECT_EQ(diagErrorCount(), 0);
    symtabCheckDimCount(a, 1);
    EXPECT_EQ(diagErrorCount(), 1);
}

TEST_F(VarTest, ArraySizeLimits)
{
    struct Case { ArrayDim dims[2]; int32_t count; int64_t elementLength; bool ok; };
    const Case cases[] = {
        {{{0, 2147483646}}, 1, 1, true},
        {{{0, 2147483647}}, 1, 1, false},
        {{{0, 0x3FFFFFFF}}, 1, 2, false},
        {{{0, 0xFFFF}, {0, 0xFFFF}}, 2, 1, false},
        {{{5, 3}}, 1, 4, false},
        {{{5, 4}}, 1, 4, true},
        {{{INT64_MIN + 1, INT64_MAX}}, 1, 1, false},
        {{{0, arrayDimOpenBound}}, 1, 8, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(symtabCheckArraySize(c.count, c.dims, c.elementLength, zqFalse) != 0, c.ok)
            << c.dims[0].lower << ".." << c.dims[0].upper;

    coreOptionSet(optStackSize, 1024 * 1024);
    ArrayDim big[1] = {{0, 1999999}};
    int32_t errors = diagErrorCount();
    EXPECT_TRUE(symtabCheckArraySize(1, big, 4, zqTrue));
    EXPECT_TRUE(symtabCheckArraySize(1, big, 4, zqFalse));
    EXPECT_EQ(diagErrorCount(), errors); // a warning, not an error
}

TEST_F(VarTest, TablesByStorageClass)
{
    startModule(dlZq, linux32);
    SymbolRecord *ns = symtabCreateNamespace("NS", nullptr);
    ASSERT_NE(ns, nullptr);
    symtabHooks.pushContext(ns, 0);
    SymbolRecord *shared = symtabCreateVariable("S", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                                saShared, 0);
    SymbolRecord *global = symtabCreateVariable("G", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                                saShared, vcoGlobalNs);
    SymbolRecord *local = symtabCreateVariable("L", nullptr, btInteger, nullptr, 0, 0, nullptr, 0, 0);
    symtabHooks.popContext(0);
    EXPECT_EQ(shared->list, &ns->table.members);
    EXPECT_EQ(global->list, &symtab.globalNs.table.members);
    EXPECT_EQ(global->scopeLevel, 0);
    EXPECT_NE(local->attrs & saLocal, 0u);
    EXPECT_EQ(shared->attrs & saLocal, 0u);

    parser.mangleMode = mmC;
    SymbolRecord *ext = symtabCreateVariable("X", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                             saExtern, 0);
    parser.mangleMode = 0;
    EXPECT_STREQ(ext->alias, "X");
    EXPECT_EQ(ext->status & ssExplicitAlias, 0u);
    SymbolRecord *aliased = symtabCreateVariable("Y", "y_", btInteger, nullptr, 0, 0, nullptr,
                                                 saShared, 0);
    EXPECT_NE(aliased->status & ssExplicitAlias, 0u);
    EXPECT_EQ(symtabCreateVariable("Y", nullptr, btInteger, nullptr, 0, 0, nullptr, saShared, 0),
              nullptr);
}

TEST_F(VarTest, TemporariesAndAccessTypes)
{
    startModule(dlZq, linux32);
    SymbolRecord *t1 = symtabNewTempVar(btInteger, nullptr);
    SymbolRecord *t2 = symtabNewTempVar(btInteger, nullptr);
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(t2, nullptr);
    EXPECT_STRNE(t1->id, t2->id);
    EXPECT_NE(t1->attrs & saTemp, 0u);
    EXPECT_NE(t1->status & ssNoDebug, 0u);
    EXPECT_EQ(symtabNewTempVarEx(btByte, nullptr, 0)->attrs & saTemp, 0u);

    struct Case { uint32_t attrs; TypeWord type; TypeWord access; };
    const Case cases[] = {
        {saParamByVal, btInteger, btInteger},
        {saParamByRef, btInteger, typeAddPtr(btInteger)},
        {saRefVar, btDouble, typeAddPtr(btDouble)},
        {saImport | saExtern, btShort, typeAddPtr(btShort)},
        {0, btByte, btByte},
    };
    const char *names[] = {"V0", "V1", "V2", "V3", "V4"};
    int i = 0;
    for (const Case &c : cases) {
        SymbolRecord *v = symtabCreateVariable(names[i++], nullptr, c.type, nullptr, 0, 0, nullptr,
                                               c.attrs, 0);
        ASSERT_NE(v, nullptr);
        TypeWord t;
        SymbolRecord *s;
        symtabVarAccessType(v, &t, &s);
        EXPECT_EQ(t, c.access) << c.attrs;
    }
    SymbolRecord *ref = symtabCreateVariable("R", nullptr, btDouble, nullptr, 0, 0, nullptr,
                                             saRefVar, 0);
    EXPECT_EQ(symtabVarByteSize(ref), 4);
}

TEST_F(VarTest, InitialisationAndCleanup)
{
    startModule(dlZq, linux32);
    ArrayDim d[1] = {{0, 9}};
    struct Case { const char *name; TypeWord type; uint32_t attrs; int32_t count; bool init, cleanup; };
    const Case cases[] = {
        {"S", btString, 0, 0, true, true},
        {"SS", btString, saShared, 0, false, false},
        {"ST", btString, saStatic, 0, false, false},
        {"TMP", btString, saTemp, 0, false, false},
        {"PARAM", btString, saParamByRef, 0, false, false},
        {"RES", btString, saFuncResult, 0, false, false},
        {"I", btInteger, 0, 0, false, false},
        {"FIXED", btInteger, 0, 1, true, false},
        {"DYN", btInteger, saDynamic, -1, true, true},
    };
    for (const Case &c : cases) {
        SymbolRecord *v = symtabCreateVariable(c.name, nullptr, c.type, nullptr, 0, c.count,
                                               c.count > 0 ? d : nullptr, c.attrs, 0);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(symtabVarNeedsInit(v) != 0, c.init) << c.name;
        EXPECT_EQ(symtabVarNeedsCleanup(v) != 0, c.cleanup) << c.name;
    }
}

TEST_F(VarTest, UsableInProcedure)
{
    startModule(dlZq, linux32);
    SymbolRecord *shared = symtabCreateVariable("S", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                                saShared, 0);
    SymbolRecord *moduleLocal = symtabCreateVariable("M", nullptr, btInteger, nullptr, 0, 0,
                                                     nullptr, 0, 0);
    SymbolRecord *common = symtabCreateVariable("C", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                                saCommon, 0);
    EXPECT_TRUE(symtabVarUsableInProc(moduleLocal));
    SymbolRecord *proc = symtabNewProcShell(nullptr);
    parser.currentProc = proc;
    parser.scopeLevel = 1;
    SymbolRecord *inProc = symtabCreateVariable("P", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                                0, 0);
    EXPECT_TRUE(symtabVarUsableInProc(shared));
    EXPECT_FALSE(symtabVarUsableInProc(moduleLocal));
    EXPECT_FALSE(symtabVarUsableInProc(common));
    EXPECT_TRUE(symtabVarUsableInProc(inProc));
    parser.currentProc = nullptr;
    parser.scopeLevel = 0;
    symtabFreeProcShell(proc);
}

} // namespace
