// Unit tests of the type table and the operations on type words: sizes per
// target, promotion orders, match scores, partners, pointer levels, texts.
#include "symb-fixture.h"

#include <vector>

namespace {

using SymbolTypes = SymbolTableTest;

struct SizeCase {
    TypeWord type;
    int64_t size32;
    int64_t size64;
};

// Types that follow the word size of the target, such as integer, enum and pointers, have two
// different sizes, while long and longint have one. A string counts as its descriptor. The
// fixed-length string gives 0 because its size comes from the declaration, and btVaList gives -1,
// having no size of its own here.
const SizeCase sizeCases[] = {
    {btBoolean, 1, 1},  {btByte, 1, 1},     {btShort, 2, 2},   {btInteger, 4, 8},
    {btUinteger, 4, 8}, {btEnum, 4, 8},     {btLong, 4, 4},    {btLongint, 8, 8},
    {btSingle, 4, 4},   {btDouble, 8, 8},   {btString, 12, 24}, {btFixString, 0, 0},
    {btByte | typePtrLevel, 4, 8},          {btXmmword, 16, 16}, {btVaList, -1, -1},
};

TEST_F(SymbolTypes, SizesOn32And64BitTargets)
{
    // The fixture's own module is a 32-bit one, so the first column is checked before another
    // module is started. The order matters, as the sizes are global state that startModule
    // replaces.
    for (const SizeCase &c : sizeCases)
        EXPECT_EQ(symtabTypeSize(c.type, nullptr), c.size32) << c.type;
    EXPECT_EQ(core.ptrByteSize, 4);
    EXPECT_EQ(symtabTypeTable[btInteger].sizedIndex, 5);
    EXPECT_EQ(symtabTypeTable[btInteger].rank, 41);
    EXPECT_EQ(symtabTypeSize(btWstring, nullptr), 1); // dos: ubyte wide characters
    startModule(dlZq, linux64);
    for (const SizeCase &c : sizeCases)
        EXPECT_EQ(symtabTypeSize(c.type, nullptr), c.size64) << c.type;
    EXPECT_EQ(core.ptrByteSize, 8);
    EXPECT_EQ(symtabTypeTable[btUinteger].sizedIndex, 8);
    EXPECT_EQ(symtabTypeTable[btUinteger].rank, 86);
    // The width of a wide character depends on the system, not on the word size: 1 byte on dos, 4
    // on Linux, 2 on Windows.
    EXPECT_EQ(symtabTypeSize(btWstring, nullptr), 4);
    startModule(dlZq, win32);
    EXPECT_EQ(symtabTypeSize(btWstring, nullptr), 2);
}

// The preference order of a type, read back from the promotion matrix.
std::vector<int32_t> orderOf(int32_t type)
{
    // Costs go up in steps of ten, so a cost divided by ten is the type's place in the order.
    // Unfilled places keep -1, so a gap, or two types that share a cost, shows up in the
    // comparison. The vector has room for costs below 150.
    std::vector<int32_t> order(15, -1);
    for (int32_t x = btByte; x <= btDouble; x++)
        order[symtabPromotionCost(type, x) / 10] = x;
    return order;
}

TEST_F(SymbolTypes, PromotionOrders)
{
    // On 32 bits long comes right after integer because both have 4 bytes. On x86-64 longint takes
    // that place, and double moves ahead of single.
    EXPECT_EQ(orderOf(btInteger),
              (std::vector<int32_t>{btInteger, btLong, btUinteger, btUlong, btLongint, btUlongint,
                                    btShort, btUshort, btByte, btUbyte, btSingle, btDouble,
                                    btWstring, btZstring, btEnum}));
    // Place 1 gives a cost of 10 and place 11 a cost of 110. For boolean, byte costs nothing at
    // all.
    EXPECT_EQ(symtabPromotionCost(btInteger, btLong), 10);
    EXPECT_EQ(symtabPromotionCost(btInteger, btDouble), 110);
    EXPECT_EQ(symtabPromotionCost(btBoolean, btByte), 0);
    startModule(dlZq, linux64);
    EXPECT_EQ(orderOf(btInteger),
              (std::vector<int32_t>{btInteger, btLongint, btUinteger, btUlongint, btLong, btUlong,
                                    btShort, btUshort, btByte, btUbyte, btDouble, btSingle,
                                    btWstring, btZstring, btEnum}));
}

// A score of 0 means no match. There is one column per word size, since two types may agree in
// size on one target only.
struct ScoreCase {
    TypeWord param;
    int32_t mode;
    TypeWord arg;
    int32_t score32;
    int32_t score64;
};

// An identical type scores 1300. Types of the same size and class score 780 less the promotion
// cost: integer and long on 32 bits give 780 - 10 = 770, boolean and byte give 780 - 0. Different
// sizes, classes or pointer depths give 0.
const ScoreCase scoreCases[] = {
    {btInteger, pmByVal, btInteger, 1300, 1300},
    {btInteger, pmByVal, btLong, 770, 0},         // 8 and 4 bytes on 64-bit
    {btByte, pmByVal, btUbyte, 770, 770},
    {btBoolean, pmByVal, btByte, 780, 780},
    {btInteger, pmByVal, btDouble, 0, 0},         // other class
    {btInteger | typePtrLevel, pmByVal, btInteger, 0, 0}, // other depth
    // const pointee passed where a non-const pointee is expected
    {btInteger | typePtrLevel, pmByVal, btInteger | typePtrLevel | 0x400, 0, 0},
    // the other way is allowed, with a score for the agreeing levels
    {btInteger | typePtrLevel | 0x400, pmByVal, btInteger | typePtrLevel, 1060, 1060},
    {btInteger | typePtrLevel | 0x400, pmByRef, btInteger | typePtrLevel, 1060, 1060},
    {btInteger | typePtrLevel | 0x200, pmByRef, btInteger | typePtrLevel, 1050, 1050},
};

TEST_F(SymbolTypes, MatchScores)
{
    for (const ScoreCase &c : scoreCases)
        EXPECT_EQ(symtabTypeMatchScore(c.param, nullptr, c.mode, c.arg, nullptr), c.score32)
            << c.param << " " << c.arg;
    startModule(dlZq, linux64);
    for (const ScoreCase &c : scoreCases)
        EXPECT_EQ(symtabTypeMatchScore(c.param, nullptr, c.mode, c.arg, nullptr), c.score64)
            << c.param << " " << c.arg;
}

TEST_F(SymbolTypes, MatchScoreUsesTheArgumentsCostTowardTheParameter)
{
    // uinteger's own order puts integer later than integer's order puts uinteger.
    int32_t argCost = symtabPromotionCost(btUinteger, btInteger);
    // Swapping the two types in the cost would go unnoticed with symmetric pairs. Here it shows:
    // in integer's order uinteger has place 2, so the wrong direction would score 780 - 20 = 760.
    EXPECT_EQ(symtabTypeMatchScore(btInteger, nullptr, pmByVal, btUinteger, nullptr), 780 - argCost);
}

TEST_F(SymbolTypes, DerivedStructureMatchesByReference)
{
    SymbolRecord *a = symtabHooks.beginStruct("A", nullptr);
    SymbolRecord *b = symtabHooks.beginStruct("B", nullptr);
    // Derivation is recorded by this link alone: the base field's subtype names the base type, and
    // the match follows it from B to A.
    b->udt.baseField = symtabHooks.addField(b, "BASE$", btStruct, a);
    EXPECT_EQ(symtabTypeMatchScore(btStruct, a, pmByRef, btStruct, b), 780);
    // By value there is no match, although a reference or a pointer to B may stand for one to A.
    // In the opposite direction not even a reference matches, because an A lacks the fields of B.
    EXPECT_EQ(symtabTypeMatchScore(btStruct, a, pmByVal, btStruct, b), 0);
    EXPECT_EQ(symtabTypeMatchScore(btStruct | typePtrLevel, a, pmByVal, btStruct | typePtrLevel, b),
              780);
    EXPECT_EQ(symtabTypeMatchScore(btStruct, b, pmByRef, btStruct, a), 0);
}

// Two procedure-pointer prototypes that differ in one respect, and the
// warning the signature check gives (0: none).
struct SigCase {
    TypeWord result1, result2;
    uint32_t flags1, flags2;
    int32_t conv1, conv2;
    TypeWord param1, param2; // typeNone: no parameter
    int32_t extraParams2;    // integer parameters more in the second
    bool matches;
    // A value of 0 doesn't imply a match. In the last row the signatures differ and the number
    // stays 0, so the function's result has to be looked at as well.
    int32_t warningId;
};

constexpr TypeWord intPtr = btInteger | typePtrLevel;
// The 0x400 flag makes the integer const and not the pointer; TypeTexts spells this word "const
// integer ptr".
constexpr TypeWord constIntPtr = btInteger | typePtrLevel | 0x400;

// Parameters are compared in the direction of a call. A procedure that takes a const pointer can
// stand in for one that takes a plain pointer, since it promises more. The reverse is refused, as
// it could write through a pointer that the caller treats as const. The two stdcall variants count
// as the same convention.
const SigCase sigCases[] = {
    {btInteger, btInteger, 0, 0, ccCdecl, ccCdecl, btInteger, btInteger, 0, true, 0},
    {btInteger, btDouble, 0, 0, ccCdecl, ccCdecl, typeNone, typeNone, 0, false, 41},
    {btInteger, btInteger, pfResultByRef, 0, ccCdecl, ccCdecl, typeNone, typeNone, 0, false, 28},
    {btInteger, btInteger, 0, 0, ccStdcall, ccStdcallMs, typeNone, typeNone, 0, true, 0},
    {btInteger, btInteger, 0, 0, ccCdecl, ccStdcall, typeNone, typeNone, 0, false, 42},
    {btInteger, btInteger, 0, 0, ccCdecl, ccCdecl, btInteger, btInteger, 1, false, 43},
    // the second's parameter stands where the first's is expected
    {btInteger, btInteger, 0, 0, ccCdecl, ccCdecl, intPtr, constIntPtr, 0, true, 0},
    {btInteger, btInteger, 0, 0, ccCdecl, ccCdecl, constIntPtr, intPtr, 0, false, 0},
};

TEST_F(SymbolTypes, ProcedurePointerSignatures)
{
    for (const SigCase &c : sigCases) {
        // Built by hand on the stack and zeroed for each row, so no link or count is left from the
        // row before. The records point at one another and must all outlive the match call.
        SymbolRecord p1{}, p2{}, a1{}, a2{}, extra[2]{};
        p1.symClass = p2.symClass = scProc;
        p1.type = c.result1;
        p2.type = c.result2;
        p1.procFlags = c.flags1;
        p2.procFlags = c.flags2;
        p1.proc.callConv = c.conv1;
        p2.proc.callConv = c.conv2;
        a1.symClass = a2.symClass = scParam;
        a1.param.mode = a2.param.mode = pmByVal;
        for (SymbolRecord &e : extra) {
            e.symClass = scParam;
            e.type = btInteger;
            e.param.mode = pmByVal;
        }
        // The first parameter decides for both procedures: either each has one or neither has, so
        // param2 is read only if param1 is set.
        if (c.param1 != typeNone) {
            a1.type = c.param1;
            a2.type = c.param2;
            p1.proc.params.head = &a1;
            p2.proc.params.head = &a2;
            p1.proc.paramCount = p2.proc.paramCount = 1;
        }
        // Points at the link where the next parameter goes: behind a2 if the list has an entry,
        // otherwise the head of the list itself. The loop then needs no special case for an empty
        // list.
        SymbolRecord **tail = p2.proc.params.head ? &a2.next : &p2.proc.params.head;
        // At most two, the size of extra.
        for (int32_t i = 0; i < c.extraParams2; i++) {
            *tail = &extra[i];
            tail = &extra[i].next;
            // The count is kept in step with the list. With one extra parameter the second
            // procedure has 2 and the first 1, which gives warning 43.
            p2.proc.paramCount++;
        }
        int32_t warningId = 0;
        // The order of the arguments matters: the first is the signature expected, the second the
        // one offered. Swapping them would exchange the results of the last two rows.
        EXPECT_EQ(bool(symtabProcPtrSigMatch(&p1, &p2, &warningId)), c.matches)
            << c.result2 << " " << c.conv2 << " " << c.param2;
        EXPECT_EQ(warningId, c.warningId) << c.result2 << " " << c.conv2 << " " << c.param2;
    }
}

struct PartnerCase {
    TypeWord type;
    TypeWord signed32;
    TypeWord unsigned32;
};

// Pointers turn into the integer type of their size. A zstring maps to byte when signed but stays
// itself as its unsigned partner, and an enum is the mirror image. Const flags are kept, and
// floating-point types are their own partners.
const PartnerCase partnerCases[] = {
    {btUbyte, btByte, btUbyte},
    {btZstring, btByte, btZstring},
    {btUinteger | typePtrLevel, btLong, btUlong},
    {btWstring, btByte, btWstring},
    {btInteger | 0x200, btInteger | 0x200, btUinteger | 0x200},
    {btEnum, btEnum, btUinteger},
    {btDouble, btDouble, btDouble},
    {btUlongint, btLongint, btUlongint},
};

TEST_F(SymbolTypes, SignedAndUnsignedPartners)
{
    for (const PartnerCase &c : partnerCases) {
        EXPECT_EQ(symtabToSignedType(c.type), c.signed32) << c.type;
        EXPECT_EQ(symtabToUnsignedType(c.type), c.unsigned32) << c.type;
    }
    startModule(dlZq, linux64);
    // With 8-byte pointers the partner is longint instead of long, and the 4-byte wide characters
    // of Linux give long where dos gave byte.
    EXPECT_EQ(symtabToSignedType(btUinteger | typePtrLevel), TypeWord(btLongint));
    EXPECT_EQ(symtabToSignedType(btWstring), TypeWord(btLong));
}

TEST_F(SymbolTypes, BinaryResultTypes)
{
    // With equal sizes the unsigned type wins, as with byte and ubyte; floating-point wins over
    // integer, and double over single. A pointer is ranked as uinteger and so keeps its full type
    // against an integer.
    struct {
        TypeWord a, b, result;
    } cases[] = {
        {btInteger, btLong, btInteger}, {btByte, btUbyte, btUbyte}, {btSingle, btInteger, btSingle},
        {btDouble, btSingle, btDouble}, {btZstring, btUbyte, btUbyte}, {btShort, btShort, btShort},
        {btEnum, btInteger, btInteger},                       // the same remap type
        {btInteger, btByte | typePtrLevel, btByte | typePtrLevel}, // uinteger outranks integer
        {btUlong, btLong, btUlong},
    };
    for (auto &c : cases) {
        TypeWord t;
        SymbolRecord *s;
        symtabBinaryResultType(c.a, nullptr, c.b, nullptr, &t, &s);
        EXPECT_EQ(t, c.result) << c.a << " " << c.b;
    }
}

TEST_F(SymbolTypes, PointerLevels)
{
    // any ptr of a const integer: the const moves one level in.
    EXPECT_EQ(typeAddPtr(btInteger | 0x200), TypeWord(btInteger | typePtrLevel | 0x400));
    // Removing the level must undo the shift exactly, bringing the flag back from 0x400 to 0x200.
    EXPECT_EQ(typeRemovePtr(btInteger | typePtrLevel | 0x400), TypeWord(btInteger | 0x200));
    TypeWord twoPtr = btInteger | 2 * typePtrLevel;
    // The const flag moves by one bit for each level added: two levels take 0x200 to 0x800.
    EXPECT_EQ(symtabAddPointerLevels(twoPtr, btInteger | 0x200), TypeWord(twoPtr | 0x800));
    // A user's own const flags stay, its base level included: a const pointee
    // of a forward reference is still const once the reference resolves.
    EXPECT_EQ(symtabAddPointerLevels(btFwdRef | typePtrLevel | 0x400, btStruct),
              TypeWord(btStruct | typePtrLevel | 0x400));
    EXPECT_EQ(symtabAddPointerLevels(btFwdRef | 0x200, btInteger | typePtrLevel),
              TypeWord(btInteger | typePtrLevel | 0x200));
    // The diagnostic is printed to standard output, so it is captured to check its text and to
    // keep it out of the test log.
    testing::internal::CaptureStdout();
    // 5 + 4 = 9 levels are one more than a type word may have. The result is cut to 8 and still
    // usable, besides the error.
    TypeWord deep = symtabAddPointerLevels(btAny | 5 * typePtrLevel, btInteger | 4 * typePtrLevel);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(typePtrDepth(deep), 8);
    EXPECT_NE(out.find("Too many levels of pointer indirection"), std::string::npos) << out;
}

TEST_F(SymbolTypes, PredicatesAndPointeeSizes)
{
    // One pointer level is enough to make a string type a plain pointer.
    EXPECT_FALSE(symtabIsStringType(btZstring | typePtrLevel));
    EXPECT_TRUE(symtabIsStringType(btFixString));
    // A pointer without a base type counts in single bytes. With two levels the pointee is itself
    // a pointer, hence 4 bytes here whatever the base type.
    EXPECT_EQ(symtabPointeeSize(typePtrLevel, nullptr), 1);
    EXPECT_EQ(symtabPointeeSize(btInteger | 2 * typePtrLevel, nullptr), 4);
    EXPECT_EQ(symtabPointeeSize(btShort | typePtrLevel, nullptr), 2);
    EXPECT_TRUE(symtabTypeNeedsDtor(btString, nullptr));
    EXPECT_FALSE(symtabTypeIsPlainCopy(btString, nullptr));
    EXPECT_TRUE(symtabTypeHasFwdRef(btFwdRef | typePtrLevel, nullptr));
    EXPECT_EQ(symtabVaListKind(0x400020, nullptr), 0);       // zstring-mangled any ptr: dos
    EXPECT_EQ(symtabVaListKind(0x1300020, nullptr), 2);
    // Flags and base type decide together: the same 0x1300000 gives kind 2 with an any ptr and
    // kind 1 with a byte ptr.
    EXPECT_EQ(symtabVaListKind(btByte | typePtrLevel | 0x1300000, nullptr), 1);
}

TEST_F(SymbolTypes, VaListTypePerTarget)
{
    SymbolRecord *alias =
        symtabLookupClassIn(&symtab.globalNs, "CVA_LIST", scTypeAlias, zqFalse, zqFalse);
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->type, 0x400020u); // mangled like a zstring pointer
    startModule(dlZq, linux64);
    // Found in lower case too, so the lookup ignores the case of names.
    alias = symtabLookupClassIn(&symtab.globalNs, "cva_list", scTypeAlias, zqFalse, zqFalse);
    ASSERT_NE(alias, nullptr);
    ASSERT_NE(alias->subtype, nullptr);
    EXPECT_EQ(symtabVaListKind(alias->type, alias->subtype), 3);
    // On x86-64 Linux the type is a structure with a symbol of its own, not a pointer: two 4-byte
    // offsets and two 8-byte pointers make 24 bytes.
    EXPECT_EQ(alias->length, 24);
    startModule(dlQb);
    // The qb dialect has the type under a name with leading underscores.
    EXPECT_NE(symtabLookupClassIn(&symtab.globalNs, "__CVA_LIST", scTypeAlias, zqFalse, zqFalse),
              nullptr);
}

TEST_F(SymbolTypes, TypeTexts)
{
    SymbolRecord *ns = symtabCreateNamespace("NS", nullptr);
    // The namespace is open only while POINT is declared. The text is produced after it is left,
    // and so must carry the NS prefix.
    symtabHooks.pushContext(ns, 0);
    SymbolRecord *udt = symtabHooks.beginStruct("POINT", nullptr);
    symtabHooks.popContext(0);
    struct {
        TypeWord type;
        SymbolRecord *subtype;
        // A length of 0 means that no count is printed. For a zstring the count is the length
        // itself, while a fixed-length string prints one less, 21 becoming 20.
        int64_t length;
        const char *text;
    } cases[] = {
        {btInteger, nullptr, 0, "integer"},
        {btInteger | typePtrLevel | 0x400, nullptr, 0, "const integer ptr"},
        {btInteger | 2 * typePtrLevel | 0x200, nullptr, 0, "integer ptr const ptr"},
        {btZstring, nullptr, 21, "zstring * 21"},
        {btFixString, nullptr, 21, "string * 20"},
        {btStruct | typePtrLevel, udt, 0, "NS.POINT ptr"},
        {typeNone, nullptr, 0, ""},
        {btString, nullptr, 0, "string"},
        {btFunction | typePtrLevel, nullptr, 0, "function"}, // no prototype known
        {btZstring | typePtrLevel, nullptr, 0, "zstring ptr"},  // no pointer size as a count
        {btWstring | 2 * typePtrLevel, nullptr, 0, "wstring ptr ptr"},
    };
    for (auto &c : cases)
        EXPECT_EQ(symtabTypeToText(c.type, c.subtype, c.length, zqFalse), c.text);
    EXPECT_EQ(symtabTypeToText(btZstring, nullptr, 1, zqTrue), "zstring * 1");
}

TEST_F(SymbolTypes, DefaultTypesOfNames)
{
    EXPECT_EQ(symtabDefaultTypeOf("abc"), btInteger);
    // The range covers first letters, so "yes" falls between x and z.
    symtabSetDefaultTypeRange('z', 'x', btDouble); // either order
    EXPECT_EQ(symtabDefaultTypeOf("yes"), btDouble);
    // The upper bound 200 lies outside the table of first characters and is cut to '_', which
    // still takes in "_under".
    symtabSetDefaultTypeRange('[', 200, btString); // clamped to '_'
    EXPECT_EQ(symtabDefaultTypeOf("_under"), btString);
    // A name that starts with no letter or underscore has no entry in the table and gets the
    // dialect's default: integer here, single in qb.
    EXPECT_EQ(symtabDefaultTypeOf("9lives"), btInteger);
    startModule(dlQb);
    EXPECT_EQ(symtabDefaultTypeOf("abc"), btSingle);
    EXPECT_EQ(symtabDefaultTypeOf("9lives"), btSingle);
}

TEST_F(SymbolTypes, TableInvariants)
{
    // Pins the number of rows, so that adding a type fails here until the expectations have been
    // gone over.
    EXPECT_EQ(typeTableRowCount, 26);
    for (int32_t i = 0; i < typeTableRowCount; i++) {
        const TypeTableRow &row = symtabTypeTable[i];
        EXPECT_NE(row.name, nullptr);
        EXPECT_GE(row.remap, 0);
        // The remap value is an index into this same table, so it has to name an existing row.
        EXPECT_LT(row.remap, typeTableRowCount);
        // Ranks order the integer types among themselves; a positive rank on a row of another
        // class would draw it into that comparison.
        if (row.rank > 0) {
            EXPECT_EQ(row.typeClass, typeClassInteger) << i;
        }
    }
    // Shares its name with the variable-length string, so the name alone doesn't identify a row.
    // In type texts the count behind it makes the difference.
    EXPECT_STREQ(symtabTypeTable[btFixString].name, "string");
}

} // namespace
