// Unit tests of structure layout: offsets, lengths and alignment per target
// and packing, bitfield units, unions and nested blocks, the return types of
// functions returning structures, and forward references.
#include "symb-fixture.h"

#include "symb-array.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-var.h"

namespace {

// On this target integer and pointers take 4 bytes, and longint and double need only 4-byte
// alignment, so it gives other offsets than win32 for the same fields.
constexpr TargetChoice linux32 = {osLinux, cpu686, beGas};

using StructTest = ExtendedSymbolTableTest;

// Opens a type at the top level, with no parent. A packing of 0 leaves the alignment to the
// dialect: natural alignment in dlZq, one byte in dlQb. A nested block can't be opened with this
// helper, because it has to pass its parent as the third argument.
SymbolRecord *beginType(const char *name, int32_t packing = 0, bool isUnion = false)
{
    return symtabBeginStruct(nullptr, nullptr, nullptr, name, nullptr, isUnion ? zqTrue : zqFalse,
                             packing, zqFalse, 0, 0);
}

// Adds a field without array dimensions or attributes, so its size follows from the type. A bits
// value of 0 means a plain field. The result is null when the name is already taken in the type,
// so tests that go on to read the field rely on the name being new.
SymbolRecord *field(SymbolRecord *udt, const char *name, TypeWord type, int32_t bits = 0,
                    SymbolRecord *subtype = nullptr)
{
    return symtabAddField(udt, name, 0, nullptr, type, subtype, 0, bits, 0);
}

// One field to declare, followed by what the layout must make of it.
struct FieldSpec {
    const char *name;
    TypeWord type;
    int32_t bits;
    // For a bitfield both values describe the unit that holds it, not the bits. A field of 3 bits
    // in an integer unit has length 4, and its place inside that unit is tested by
    // BitPositionsWithinUnits.
    int64_t offset, length; // expected
    // Differs from the declared type when a bitfield moves into padding: a 4-bit integer placed in
    // one spare byte becomes btByte, and a ushort there becomes btUbyte, so signedness is kept
    // while the size shrinks.
    TypeWord typeAfter;     // expected type (low 9 bits)
};

struct LayoutCase {
    const char *what;
    TargetChoice target;
    int32_t packing;
    bool isUnion;
    bool msBitfields;
    // Entries that a row leaves out are zero-initialised, so a null name ends the list.
    FieldSpec fields[5];
    int64_t length;
    // The alignment the type reports, which packing does not lower: with FIELD = 1 a byte and an
    // integer take 5 bytes, yet the expected alignment stays 4. Packing moves the fields and the
    // padded end only.
    int32_t align;
};

// Each row changes one condition, so a failing trace name points at the rule that broke. In the
// row on shared units, A and B use 3 + 5 = 8 bits of a 32-bit unit; C needs 30 and only 24 are
// left, so it opens a unit at offset 4. In the row with FIELD = 2 and the byte last, the fields
// end at 4 + 1 = 5, which is rounded up to 6, not to the 8 that natural alignment would give.
const LayoutCase layoutCases[] = {
    {"byte then integer", linux32, 0, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btInteger, 0, 4, 4, btInteger}}, 8, 4},
    {"FIELD = 1", linux32, 1, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btInteger, 0, 1, 4, btInteger}}, 5, 4},
    {"FIELD = 2", win32, 2, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btDouble, 0, 2, 8, btDouble}}, 10, 8},
    {"integer is 8 bytes on x86-64", linux64, 0, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btInteger, 0, 8, 8, btInteger}}, 16, 8},
    {"longint aligns to 4 on linux-x86", linux32, 0, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btLongint, 0, 4, 8, btLongint}}, 12, 4},
    {"longint aligns to 8 on win32", win32, 0, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btLongint, 0, 8, 8, btLongint}}, 16, 8},
    {"double aligns to 4 on linux-x86", linux32, 0, false, false,
     {{"A", btShort, 0, 0, 2, btShort}, {"B", btDouble, 0, 4, 8, btDouble}}, 12, 4},
    {"double aligns to 8 on x86-64", linux64, 0, false, false,
     {{"A", btShort, 0, 0, 2, btShort}, {"B", btDouble, 0, 8, 8, btDouble}}, 16, 8},
    {"bitfields share a unit until it is full", linux32, 0, false, false,
     {{"A", btInteger, 3, 0, 4, btInteger},
      {"B", btInteger, 5, 0, 4, btInteger},
      {"C", btInteger, 30, 4, 4, btInteger}},
     8, 4},
    {"a plain field closes the unit", linux32, 0, false, false,
     {{"A", btInteger, 3, 0, 4, btInteger},
      {"B", btByte, 0, 4, 1, btByte},
      {"C", btByte, 2, 5, 1, btByte}},
     8, 4},
    {"bitfield in one byte of padding", linux32, 0, false, false,
     {{"A", btShort, 0, 0, 2, btShort},
      {"B", btByte, 0, 2, 1, btByte},
      {"D", btInteger, 4, 3, 1, btByte},
      {"E", btInteger, 3, 3, 1, btByte}},
     4, 4},
    {"unsigned bitfield in padding stays unsigned", linux32, 0, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"D", btUshort, 4, 1, 1, btUbyte}}, 2, 2},
    {"msbitfields use no padding", linux32, 0, false, true,
     {{"A", btShort, 0, 0, 2, btShort},
      {"B", btByte, 0, 2, 1, btByte},
      {"D", btInteger, 4, 4, 4, btInteger},
      {"E", btInteger, 3, 4, 4, btInteger}},
     8, 4},
    // The unit of a bitfield in padding stays inside the structure: three
    // bytes of padding give a two-byte unit, not a four-byte one that would
    // reach past the end of the structure; a field too wide for it takes a
    // unit of its declared type that ends where the padding ends (bit 8 of
    // the first four bytes here, as C compilers place it).
    {"bitfield in three bytes of padding", linux32, 0, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"D", btInteger, 4, 1, 2, btShort},
      {"E", btInteger, 10, 1, 2, btShort}},
     4, 4},
    {"too wide for the padding's unit", linux32, 0, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"D", btUinteger, 20, 0, 4, btUinteger}}, 4, 4},
    {"a second field joins the unit reaching back", linux32, 0, false, false,
     {{"A", btUbyte, 0, 0, 1, btUbyte}, {"D", btUlong, 20, 0, 4, btUlong},
      {"E", btUlong, 4, 0, 4, btUlong}},
     4, 4},
    {"four bytes of padding before a longint", linux64, 0, false, false,
     {{"A", btLong, 0, 0, 4, btLong}, {"D", btLongint, 20, 4, 4, btLong}}, 8, 8},
    {"FIELD above the natural alignment does not raise it", linux32, 8, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btInteger, 0, 4, 4, btInteger}}, 8, 4},
    {"FIELD = 2 pads the end to two", linux32, 2, false, false,
     {{"A", btInteger, 0, 0, 4, btInteger}, {"B", btByte, 0, 4, 1, btByte}}, 6, 4},
    {"FIELD = 4 on x86-64", linux64, 4, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btDouble, 0, 4, 8, btDouble}}, 12, 8},
    {"FIELD = 4 before a longint on win32", win32, 4, false, false,
     {{"A", btByte, 0, 0, 1, btByte}, {"B", btLongint, 0, 4, 8, btLongint}}, 12, 8},
    {"double aligns to 8 on win32", win32, 0, false, false,
     {{"A", btShort, 0, 0, 2, btShort}, {"B", btDouble, 0, 8, 8, btDouble}}, 16, 8},
    {"integer bitfields share an eight-byte unit on x86-64", linux64, 0, false, false,
     {{"A", btInteger, 3, 0, 8, btInteger},
      {"B", btInteger, 61, 0, 8, btInteger},
      {"C", btInteger, 1, 8, 8, btInteger}},
     16, 8},
    {"a narrower bitfield joins the open unit with its type", linux32, 0, false, false,
     {{"A", btInteger, 3, 0, 4, btInteger}, {"B", btByte, 2, 0, 4, btInteger}}, 4, 4},
    {"bitfields of a union share no unit", linux32, 0, true, false,
     {{"A", btInteger, 3, 0, 4, btInteger}, {"B", btInteger, 5, 0, 4, btInteger},
      {"C", btByte, 2, 0, 1, btByte}},
     4, 4},
    {"union", linux32, 0, true, false,
     {{"I", btInteger, 0, 0, 4, btInteger}, {"D", btDouble, 0, 0, 8, btDouble}}, 8, 4},
    {"union on x86-64", linux64, 0, true, false,
     {{"B", btByte, 0, 0, 1, btByte}, {"D", btDouble, 0, 0, 8, btDouble}}, 8, 8},
    {"union padded to its alignment", win32, 0, true, false,
     {{"B", btByte, 0, 0, 1, btByte}, {"S", btShort, 0, 0, 2, btShort},
      {"L", btLongint, 0, 0, 8, btLongint}},
     8, 8},
};

TEST_F(StructTest, LayoutsPerTargetAndPacking)
{
    for (const LayoutCase &c : layoutCases) {
        SCOPED_TRACE(c.what);
        // Every row declares a type named T, so each gets a module of its own, which also selects
        // the target before a size is asked for.
        startModule(dlZq, c.target);
        // Written as 0 or 1 for each row, so that a row doesn't inherit the setting of the one
        // before it. It must precede the fields, whose units depend on it.
        coreOptionSet(optMsBitfields, c.msBitfields ? 1 : 0);
        SymbolRecord *udt = beginType("T", c.packing, c.isUnion);
        ASSERT_NE(udt, nullptr);
        // The symbols are kept because the checks run in a second pass, after the type is closed,
        // and compare what the whole layout left in them.
        SymbolRecord *made[5] = {};
        for (int i = 0; i < 5 && c.fields[i].name; i++) {
            made[i] = field(udt, c.fields[i].name, c.fields[i].type, c.fields[i].bits);
            ASSERT_NE(made[i], nullptr);
        }
        // Tail padding counts in the length checked below, so the type is closed first. A short
        // and a double on x86-64 end at 16 already, while three bitfields that end in a second
        // unit reach 16 only as whole units.
        symtabEndStruct(udt, zqFalse);
        for (int i = 0; i < 5 && c.fields[i].name; i++) {
            SCOPED_TRACE(c.fields[i].name);
            EXPECT_EQ(made[i]->offset, c.fields[i].offset);
            EXPECT_EQ(made[i]->length, c.fields[i].length);
            EXPECT_EQ(typeLow(made[i]->type), c.fields[i].typeAfter);
            // Fields of a union carry the ssEmitted flag and fields of a structure do not; the
            // flag thus tells the two kinds of member apart.
            EXPECT_EQ((made[i]->status & ssEmitted) != 0, c.isUnion);
            // Every bitfield unit lies inside the structure.
            EXPECT_LE(made[i]->offset + made[i]->length, udt->length);
        }
        EXPECT_EQ(udt->length, c.length);
        EXPECT_EQ(udt->udt.align, c.align);
        // One bitfield anywhere in the type is enough to set the option. The expression looks at
        // four entries, which covers the table, as no row fills the fifth.
        EXPECT_EQ((udt->udt.options & uoBitfields) != 0,
                  c.fields[0].bits > 0 || c.fields[2].bits > 0 || c.fields[3].bits > 0 ||
                      c.fields[1].bits > 0);
    }
    // None of the layouts may raise a diagnostic, not even the bitfields that change their type or
    // unit.
    EXPECT_EQ(diagErrorCount(), 0);
}

TEST_F(StructTest, BitPositionsWithinUnits)
{
    startModule(dlZq, linux32);
    SymbolRecord *udt = beginType("T");
    SymbolRecord *a = field(udt, "A", btInteger, 3);
    SymbolRecord *b = field(udt, "B", btInteger, 5);
    SymbolRecord *c = field(udt, "C", btInteger, 30);
    symtabEndStruct(udt, zqFalse);
    EXPECT_EQ(a->var.bitPos, 0);
    EXPECT_EQ(b->var.bitPos, 3);
    // A and B end at bit 3 + 5 = 8, and 8 + 30 = 38 exceeds the 32 bits of the unit, so C starts
    // again at bit 0 of the next one. A bitfield is not split across two units.
    EXPECT_EQ(c->var.bitPos, 0);
    EXPECT_EQ(b->var.bitWidth, 5);

    // A wide bitfield after a byte starts at bit 8 of a unit at offset 0.
    SymbolRecord *w = beginType("W");
    field(w, "A", btUbyte, 0);
    SymbolRecord *wb = field(w, "B", btUlong, 20);
    SymbolRecord *wc = field(w, "C", btUlong, 4);
    symtabEndStruct(w, zqFalse);
    EXPECT_EQ(wb->var.bitPos, 8);
    // B covers bits 8 to 27, so C starts at 28 and ends at 32, exactly the size of the unit. A
    // field that fits to the last bit must still join, which the offset of 0 confirms.
    EXPECT_EQ(wc->var.bitPos, 28);
    EXPECT_EQ(wc->offset, 0);

    // In a union every bitfield starts at bit 0 of its own unit.
    SymbolRecord *u = beginType("U", 0, true);
    SymbolRecord *ua = field(u, "A", btInteger, 3);
    SymbolRecord *ub = field(u, "B", btInteger, 5);
    symtabEndStruct(u, zqFalse);
    EXPECT_EQ(ua->var.bitPos, 0);
    EXPECT_EQ(ub->var.bitPos, 0);
    EXPECT_EQ(ub->offset, 0);
}

TEST_F(StructTest, BitfieldTypesAllowed)
{
    // The rule under test has three parts: the type must be boolean or an integer type, it must be
    // no wider than the target handles in one word, and the width must lie between 1 and the bits
    // of the type.
    struct Case { TargetChoice target; TypeWord type; int32_t bits; bool allowed; };
    // Both ends of the range are covered: for an integer on linux-x86, widths 1 and 32 pass while
    // 0 and 33 fail. A longint is refused there but accepted with 40 bits on x86-64. Enums are
    // refused although their size is that of an integer.
    const Case cases[] = {
        {linux32, btInteger, 1, true},     {linux32, btInteger, 32, true},
        {linux32, btInteger, 33, false},   {linux32, btInteger, 0, false},
        {linux32, btBoolean, 1, true},     {linux32, btUbyte, 8, true},
        {linux32, btLongint, 4, false},    {linux64, btLongint, 40, true},
        {linux32, btSingle, 4, false},     {linux32, btEnum, 4, false},
        {linux32, typeAddPtr(btInteger), 4, false}, {linux32, btZstring, 4, false},
    };
    for (const Case &c : cases) {
        startModule(dlZq, c.target);
        // The size is asked for after the module starts, because it differs per target; the width
        // limit would otherwise be taken from the wrong one.
        EXPECT_EQ(symtabBitfieldAllowed(nullptr, c.type, symtabTypeSize(c.type, nullptr), c.bits) != 0,
                  c.allowed)
            << c.type << " : " << c.bits;
    }
}

TEST_F(StructTest, AnonymousUnionFoldsIntoParent)
{
    startModule(dlZq, linux32);
    SymbolRecord *udt = beginType("T");
    SymbolRecord *a = field(udt, "A", btByte);
    // A null name with udt as the parent makes this an anonymous block, and zqTrue makes it a
    // union.
    SymbolRecord *block = symtabBeginStruct(nullptr, nullptr, udt, nullptr, nullptr, zqTrue, 0,
                                            zqFalse, 0, 0);
    ASSERT_NE(block, nullptr);
    SymbolRecord *b = field(block, "B", btInteger);
    SymbolRecord *c = field(block, "C", btShort);
    // The merge takes the place of symtabEndStruct for the block. It turns offsets within the
    // block into offsets within the parent: B and C are both at 0 in the union, the union needs
    // 4-byte alignment after the byte A, so both end up at 4. D must be added after the merge to
    // land behind the block, at 4 + 4 = 8.
    symtabMergeAnonBlock(udt, block);
    SymbolRecord *d = field(udt, "D", btByte);
    symtabEndStruct(udt, zqFalse);
    EXPECT_EQ(b->offset, 4);
    EXPECT_EQ(c->offset, 4);
    EXPECT_EQ(d->offset, 8);
    // The fields end at 9, and the alignment of 4 that came in with the union's integer rounds
    // this up to 12.
    EXPECT_EQ(udt->length, 12);
    EXPECT_EQ(udt->udt.align, 4);
    // Members of the block are found through the named parent.
    EXPECT_EQ(symtabLookupClassIn(udt, "C", scField, zqFalse, zqFalse), c);
    EXPECT_EQ(symtabFirstField(udt), a);
    EXPECT_EQ(symtabNextField(a), b);
    // This walk visits one member per union: from A it reaches B, the first member, and from B it
    // skips C, which shares the same bytes, and goes on to D. The plain walk with symtabNextField
    // goes through the members one by one.
    EXPECT_EQ(symtabNextFieldOutsideUnion(b), d);
    EXPECT_EQ(symtabNextFieldOutsideUnion(a), b);
}

TEST_F(StructTest, FieldKindsAndTheirErrors)
{
    startModule(dlZq, linux32);
    SymbolRecord *u = beginType("U", 0, true);
    // Errors are compared with this starting count, so each step states how many it adds. The
    // statement counter has to move on between two expected errors, or the second one would not be
    // counted.
    int32_t before = diagErrorCount();
    ArrayDim dims[1] = {{0, -1}};
    // A dynamic array needs construction and destruction, which members that share their bytes
    // can't have, so a union reports it. The variable-length string below is refused in the same
    // way.
    SymbolRecord *dyn = symtabAddField(u, "A", 1, dims, btInteger, nullptr, 0, 0, saDynamic);
    EXPECT_NE(dyn, nullptr); // reported, kept
    EXPECT_EQ(diagErrorCount(), before + 1);
    parser.stmtCounter++; // one error is shown per statement
    field(u, "S", btString);
    EXPECT_EQ(diagErrorCount(), before + 2);
    symtabEndStruct(u, zqFalse);

    SymbolRecord *t = beginType("T");
    field(t, "X", btByte);
    // The same declaration is accepted in a structure: the error count stays at two, and the type
    // takes on the duty to construct and destroy the field.
    dyn = symtabAddField(t, "A", 1, dims, btInteger, nullptr, 0, 0, saDynamic);
    ASSERT_NE(dyn, nullptr);
    symtabEndStruct(t, zqFalse);
    EXPECT_EQ(diagErrorCount(), before + 2);
    EXPECT_EQ(t->udt.options & (uoDynamicData | uoFieldCtors | uoFieldDtors),
              uoDynamicData | uoFieldCtors | uoFieldDtors);
    // The dynamic field lives in its descriptor, which takes the space.
    SymbolRecord *desc = dyn->var.descriptor;
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->attrs & saDescriptor, saDescriptor);
    // Field and descriptor refer to each other, and both carry the same offset, so code can start
    // from either symbol.
    EXPECT_EQ(desc->var.array, dyn);
    EXPECT_EQ(dyn->offset, desc->offset);
    // X takes byte 0, and the descriptor is aligned to 4 behind it. The length is then computed
    // from the descriptor's own length rather than a literal, since that size belongs to the array
    // code.
    EXPECT_EQ(desc->offset, 4);
    EXPECT_EQ(t->length, 4 + desc->length);
    // A lookup by name must yield the array the user declared, not the descriptor that holds its
    // place in the layout.
    EXPECT_EQ(symtabLookupClassIn(t, "A", scField, zqFalse, zqFalse), dyn);

    SymbolRecord *p = beginType("P");
    field(p, "Q", typeAddPtr(btByte));
    symtabEndStruct(p, zqFalse);
    // A pointer field alone sets uoDynamicData, without an array or string in the type: the option
    // also covers data that the type merely refers to.
    EXPECT_NE(p->udt.options & uoDynamicData, 0);

    EXPECT_EQ(field(p, "Q", btByte), nullptr); // a taken name
}

TEST_F(StructTest, TooBigStopsGrowth)
{
    startModule(dlZq, linux32);
    SymbolRecord *t = beginType("T");
    // Bounds 0 to 0x3FFFFFFF make 0x40000000 elements, and at 4 bytes each that is 0x100000000
    // bytes, one more than 32 bits can count.
    ArrayDim dims[1] = {{0, 0x3FFFFFFF}};
    SymbolRecord *a = symtabAddField(t, "A", 1, dims, btInteger, nullptr, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(diagErrorCount(), 1);
    // The field is still created, so later uses of its name resolve, but it adds nothing to the
    // length. The next field therefore starts at 0, as if A took no space.
    EXPECT_EQ(t->length, 0);
    SymbolRecord *b = field(t, "B", btInteger);
    EXPECT_EQ(b->offset, 0);
}

// How a function returns a structure of the given fields: as a scalar in one register, as btStruct
// in a pair of registers, or through a pointer to memory, written as typeAddPtr(btStruct).
struct ReturnCase {
    const char *what;
    TargetChoice target;
    // A zero type word ends the list.
    TypeWord fields[4];
    TypeWord returnType;
    // Non-zero only when the result uses two registers. The rows give 2 for two integer registers,
    // 6 for two floating-point ones, 3 for integer then floating-point and 5 for the reverse.
    int32_t sysvCode;
};

// On win32 the padded size decides. Three bytes have no scalar of their size and go through
// memory, but a short and a byte are padded from 3 to 4 and return as an integer; a lone single or
// double keeps its floating-point type. On x86-64 the limit is 16 bytes: three longs and a longint
// take 12, padded to 16, plus 8, which makes 24 and goes through memory. On linux-x86 even a
// single integer does.
const ReturnCase returnCases[] = {
    {"one byte", win32, {btByte}, btByte, 0},
    {"two shorts", win32, {btShort, btShort}, btInteger, 0},
    {"a lone single", win32, {btSingle}, btSingle, 0},
    {"a lone double", win32, {btDouble}, btDouble, 0},
    {"two integers", win32, {btInteger, btInteger}, btLongint, 0},
    {"three bytes", win32, {btByte, btByte, btByte}, typeAddPtr(btStruct), 0},
    {"short and byte", win32, {btShort, btByte}, btInteger, 0},
    {"twelve bytes", win32, {btInteger, btInteger, btInteger}, typeAddPtr(btStruct), 0},
    {"no small results in registers", linux32, {btInteger}, typeAddPtr(btStruct), 0},
    {"three longs", linux64, {btLong, btLong, btLong}, btStruct, 2},
    {"six longs", linux64, {btLong, btLong, btLong, btLongint}, typeAddPtr(btStruct), 0},
    {"one long", linux64, {btLong}, btLongint, 0},
    {"two singles", linux64, {btSingle, btSingle}, btDouble, 0},
    {"two doubles", linux64, {btDouble, btDouble}, btStruct, 6},
    {"integer then double", linux64, {btInteger, btDouble}, btStruct, 3},
    {"double then pointer", linux64, {btDouble, typeAddPtr(btAny)}, btStruct, 5},
    {"twelve bytes of singles", linux64, {btSingle, btSingle, btSingle}, btStruct, 6},
};

TEST_F(StructTest, ReturnTypes)
{
    for (const ReturnCase &c : returnCases) {
        SCOPED_TRACE(c.what);
        startModule(dlZq, c.target);
        SymbolRecord *udt = beginType("R");
        const char *names[4] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4 && c.fields[i]; i++)
            field(udt, names[i], c.fields[i]);
        // The return type depends on the final size and on all fields, so it can be read only once
        // the type is closed.
        symtabEndStruct(udt, zqFalse);
        EXPECT_EQ(udt->udt.returnType, c.returnType);
        EXPECT_EQ(udt->udt.sysvRetClass, c.sysvCode);
    }
}

// A structure inside another is classified at its own offset in the outer
// one: its fields after the first eight bytes decide the second register.
TEST_F(StructTest, NestedStructuresClassifiedAtTheirOffset)
{
    // The members sum and code describe the same choice in two numberings: 6 goes with 5, 9 with
    // 3, 10 with 6 and 5 with 2. The first comes from symtabUdtRegClass, the second is stored in
    // the type.
    struct Case { TypeWord outerFirst; TypeWord innerA, innerB; int32_t sum; TypeWord ret; int32_t code; };
    // The first outer field fills eight bytes in every row, so the inner fields alone decide the
    // second register. A double followed by two longs gives code 5, the same as the double and
    // pointer in returnCases.
    const Case cases[] = {
        {btDouble, btLong, btLong, 6, btStruct, 5},
        {btLongint, btSingle, btSingle, 9, btStruct, 3},
        {btDouble, btSingle, btSingle, 10, btStruct, 6},
        {btLongint, btLong, btLong, 5, btStruct, 2},
    };
    for (const Case &c : cases) {
        startModule(dlZq, linux64);
        // The inner type is closed before the outer one uses it, since its length and alignment
        // have to be final by then.
        SymbolRecord *inner = beginType("INNER");
        field(inner, "A", c.innerA);
        field(inner, "B", c.innerB);
        symtabEndStruct(inner, zqFalse);
        SymbolRecord *outer = beginType("OUTER");
        field(outer, "X", c.outerFirst);
        SymbolRecord *in = field(outer, "IN", btStruct, 0, inner);
        symtabEndStruct(outer, zqFalse);
        // The rows are meaningful only if the inner structure starts exactly at the second
        // register's bytes.
        EXPECT_EQ(in->offset, 8);
        EXPECT_EQ(symtabUdtRegClass(outer), c.sum);
        EXPECT_EQ(outer->udt.returnType, c.ret);
        EXPECT_EQ(outer->udt.sysvRetClass, c.code);
    }
}

TEST_F(StructTest, ForwardReferenceResolvedAtEndType)
{
    startModule(dlZq, linux32);
    SymbolRecord *fwd = symtabCreateForwardRef("NODE");
    ASSERT_NE(fwd, nullptr);
    EXPECT_EQ(symtabPendingFwdRefs(), 1);
    SymbolRecord *list = beginType("LIST");
    // The field is a pointer, so its size is known although NODE isn't declared yet; only the type
    // word and subtype have to be patched later.
    SymbolRecord *head = field(list, "HEAD", typeAddPtr(btFwdRef), 0, fwd);
    symtabEndStruct(list, zqFalse);
    // A variable outside any structure, with two pointer levels, shows that resolution reaches
    // symbols of both kinds and keeps each one's own depth.
    SymbolRecord *var = symtabCreateVariable("P", nullptr, typeAddPtr(typeAddPtr(btFwdRef)), fwd,
                                             0, 0, nullptr, 0, 0);
    ASSERT_NE(var, nullptr);

    SymbolRecord *node = beginType("NODE");
    field(node, "VALUE", btInteger);
    symtabEndStruct(node, zqFalse);
    // Once the real type is closed, no reference is pending, the users point at the new symbol
    // instead of the placeholder, and the placeholder can't be found in the global namespace any
    // more.
    EXPECT_EQ(symtabPendingFwdRefs(), 0);
    EXPECT_EQ(head->type, typeAddPtr(btStruct));
    EXPECT_EQ(head->subtype, node);
    EXPECT_EQ(head->length, 4);
    EXPECT_EQ(var->type, typeAddPtr(typeAddPtr(btStruct)));
    EXPECT_EQ(var->subtype, node);
    EXPECT_EQ(symtabLookupClassIn(&symtab.globalNs, "NODE", scFwdRef, zqFalse, zqFalse), nullptr);
}

TEST_F(StructTest, ForwardReferenceToAlias)
{
    startModule(dlZq, linux32);
    SymbolRecord *fwd = symtabCreateForwardRef("HANDLE");
    SymbolRecord *v = symtabCreateVariable("H", nullptr, typeAddPtr(btFwdRef), fwd, 0, 0, nullptr,
                                           0, 0);
    // An alias can resolve a reference as well as a structure can. The base becomes btLong under
    // the variable's one pointer level, and the subtype is cleared, because a plain long has no
    // symbol to point to.
    SymbolRecord *alias = symtabCreateTypeAlias("HANDLE", btLong, nullptr, 0);
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->length, 4);
    EXPECT_EQ(v->type, typeAddPtr(btLong));
    EXPECT_EQ(v->subtype, nullptr);
    EXPECT_EQ(symtabPendingFwdRefs(), 0);
    // A second declaration is refused even though it is identical to the first.
    EXPECT_EQ(symtabCreateTypeAlias("HANDLE", btLong, nullptr, 0), nullptr);
}

TEST_F(StructTest, BaseDepthAndExtends)
{
    startModule(dlZq, linux32);
    SymbolRecord *a = beginType("A");
    field(a, "X", btInteger);
    symtabEndStruct(a, zqFalse);
    SymbolRecord *b = beginType("B");
    // The base is set before the type's own fields, so that it lies at offset 0 and Y follows its
    // 4 bytes. A pointer to B is then also a valid pointer to its A part.
    symtabSetUdtBase(b, a);
    SymbolRecord *y = field(b, "Y", btByte);
    symtabEndStruct(b, zqFalse);
    SymbolRecord *c = beginType("C");
    symtabSetUdtBase(c, b);
    symtabEndStruct(c, zqFalse);
    EXPECT_EQ(b->udt.baseField->offset, 0);
    EXPECT_EQ(y->offset, 4);
    // Counts the steps along the chain from C over B to A. The result is 0 for the type itself,
    // for a type that isn't derived from the other and for null, so 0 alone doesn't tell these
    // apart.
    EXPECT_EQ(symtabBaseDepth(c, a), 2);
    EXPECT_EQ(symtabBaseDepth(c, c), 0);
    EXPECT_EQ(symtabBaseDepth(a, c), 0);
    EXPECT_EQ(symtabBaseDepth(nullptr, a), 0);
}

TEST_F(StructTest, QbPacksAtOneByDefault)
{
    startModule(dlQb, linux32);
    SymbolRecord *t = beginType("T");
    field(t, "A", btByte);
    SymbolRecord *b = field(t, "B", btLong);
    symtabEndStruct(t, zqFalse);
    // The dialect changes what a packing of 0 means: the long follows the byte directly, for 1 + 4
    // = 5 bytes, where dlZq would place it at 4 and reach 8.
    EXPECT_EQ(b->offset, 1);
    EXPECT_EQ(t->length, 5);
}

TEST_F(StructTest, CloneCopiesFields)
{
    startModule(dlZq, linux32);
    SymbolRecord *t = beginType("T");
    field(t, "A", btByte);
    field(t, "B", btInteger);
    symtabEndStruct(t, zqFalse);
    SymbolRecord *copy = symtabCloneUdt(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, t);
    EXPECT_EQ(copy->length, t->length);
    // The copy must have a field list of its own, with the names, order and offsets of the
    // original; B stays at 4 behind the byte A.
    SymbolRecord *f = symtabFirstField(copy);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->id, "A");
    EXPECT_EQ(symtabNextField(f)->offset, 4);
}

} // namespace
