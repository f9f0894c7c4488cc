// symb-type: the type table and the operations on type words. The rows that
// depend on the target (integer, uinteger, enum, pointer, string and the wide
// character) and the promotion matrix are recomputed at every module start.
#include "symb-type.h"

#include <cstdlib>

#include "diag.h"
#include "symb.h"

// The rows as they stand before symtabSetupTypeSizes adjusts them (32-bit).
static constexpr TypeTableRow baseTypeTable[typeTableRowCount] = {
    {typeClassOther, 0, zqFalse, 0, btAny, -1, "any"},
    {typeClassInteger, 1, zqTrue, 1, btBoolean, 0, "boolean"},
    {typeClassInteger, 1, zqTrue, 10, btByte, 1, "byte"},
    {typeClassInteger, 1, zqFalse, 15, btUbyte, 2, "ubyte"},
    {typeClassInteger, 1, zqFalse, 0, btUbyte, 2, "zstring"},
    {typeClassInteger, 2, zqTrue, 20, btShort, 3, "short"},
    {typeClassInteger, 2, zqFalse, 25, btUshort, 4, "ushort"},
    {typeClassInteger, 1, zqFalse, 0, btUbyte, -1, "wstring"},
    {typeClassInteger, 4, zqTrue, 41, btInteger, 5, "integer"},
    {typeClassInteger, 4, zqFalse, 46, btUinteger, 6, "uinteger"},
    {typeClassInteger, 4, zqTrue, 0, btInteger, 5, "enum"},
    {typeClassInteger, 4, zqTrue, 40, btLong, 5, "long"},
    {typeClassInteger, 4, zqFalse, 45, btUlong, 6, "ulong"},
    {typeClassInteger, 8, zqTrue, 80, btLongint, 7, "longint"},
    {typeClassInteger, 8, zqFalse, 85, btUlongint, 8, "ulongint"},
    {typeClassFloat, 4, zqTrue, 0, btSingle, 9, "single"},
    {typeClassFloat, 8, zqTrue, 0, btDouble, 10, "double"},
    {typeClassString, 12, zqFalse, 0, btString, -1, "string"},
    {typeClassString, 1, zqFalse, 0, btFixString, -1, "string"},
    {typeClassOther, -1, zqFalse, 0, btVaList, -1, "va_list"},
    {typeClassUdt, 0, zqFalse, 0, btStruct, -1, "type"},
    {typeClassUdt, 0, zqFalse, 0, btNamespace, -1, "namepace"},
    {typeClassProc, 0, zqFalse, 0, btUinteger, -1, "function"},
    {typeClassOther, 0, zqFalse, 0, btAny, -1, "fwdref"},
    {typeClassInteger, 4, zqFalse, 0, btUinteger, 6, "pointer"},
    {typeClassInteger, 16, zqFalse, 0, btXmmword, -1, "xmmword"},
};

// Working copy of the rows, indexed by base type. It holds zeros until symtabSetupTypeSizes has
// run, so sizes, classes and ranks must not be read before then.
TypeTableRow symtabTypeTable[typeTableRowCount];

// The promotion matrix over byte .. double, and the DEFxxx letters 'A'.. '_'.
struct TypeState {
    // promotion[t][x] is the cost of taking t toward x: 0 for the best candidate, then steps of 10
    // up to 140. Rows and columns below btByte stay 0.
    int32_t promotion[btDouble + 1][btDouble + 1];
    // 31 entries because 'A' (65) to '_' (95) inclusive is 31 codes; the index is the upper-case
    // letter minus 'A'.
    int32_t defaultTypes[31];
};

static TypeState types;

// Depends on core.ptrByteSize, which symtabSetupTypeSizes sets first, so the answer follows the
// target of the last set-up.
static bool is64() { return core.ptrByteSize == 8; }

// A word with a pointer level gets the pointer row whatever it points to, so callers see an
// unsigned integer of pointer size. A base beyond the table falls back to the row of btAny, so the
// result is never null.
const TypeTableRow *symtabTypeRow(TypeWord type)
{
    if (typePtrDepth(type) > 0)
        return &symtabTypeTable[btPointer];
    int32_t base = typeBase(type);
    return &symtabTypeTable[base < typeTableRowCount ? base : btAny];
}

// ---- set-up ----------------------------------------------------------------------

static void fillPromotionMatrix()
{
    for (int32_t t = 0; t <= btDouble; t++)
        for (int32_t x = 0; x <= btDouble; x++)
            types.promotion[t][x] = 0;
    // For each source type, sorts the 15 candidates from best to worst and turns the position into
    // a cost. The sort compares through symtabBetterPromotion, which reads symtabTypeTable, so the
    // rows must already have their final sizes.
    for (int32_t t = btByte; t <= btDouble; t++) {
        TypeWord list[15];
        for (int32_t i = 0; i < 15; i++)
            list[i] = TypeWord(btByte + i);
        // Exchange sort: after pass i, list[i] is the best of what remains. A tie returns the
        // first argument, so a swap happens only for a strictly better candidate.
        for (int32_t i = 0; i < 14; i++)
            for (int32_t j = i + 1; j < 15; j++)
                if (symtabBetterPromotion(TypeWord(t), list[i], list[j]) == list[j]) {
                    TypeWord swap = list[i];
                    list[i] = list[j];
                    list[j] = swap;
                }
        // For btByte on a 32-bit target the order starts byte 0, ubyte 10, short 20, ushort 30,
        // integer 40, long 50 and ends with wstring 120, zstring 130, enum 140.
        for (int32_t i = 0; i < 15; i++)
            types.promotion[t][list[i]] = 10 * i;
    }
}

// The steps depend on each other: pointer size, fresh rows, pointer-sized rows, wide character
// row, and last the promotion matrix that is computed from them all.
void symtabSetupTypeSizes()
{
    core.ptrByteSize = coreCpuIs64() ? 8 : 4;
    // Starting again from the constant rows drops what an earlier module's target patched in;
    // otherwise a 64-bit set-up would leak into a following 32-bit one.
    for (int32_t i = 0; i < typeTableRowCount; i++)
        symtabTypeTable[i] = baseTypeTable[i];
    int32_t p = core.ptrByteSize;
    bool wide = p == 8;
    for (int32_t row : {btInteger, btUinteger, btEnum, btPointer})
        symtabTypeTable[row].size = p;
    // The string descriptor takes three pointer-sized units: 12 bytes on 32-bit targets, 24 on
    // 64-bit ones.
    symtabTypeTable[btString].size = 3 * p;
    // The index equals that of the fixed-size type of the same width: long and ulong (5, 6) on
    // 32-bit, longint and ulongint (7, 8) on 64-bit.
    symtabTypeTable[btInteger].sizedIndex = wide ? 7 : 5;
    symtabTypeTable[btUinteger].sizedIndex = wide ? 8 : 6;
    symtabTypeTable[btEnum].sizedIndex = wide ? 7 : 5;
    symtabTypeTable[btPointer].sizedIndex = wide ? 8 : 6;
    // The rank stays one above the fixed-size type of equal width and sign, so integer wins over
    // long (41 to 40) on 32-bit and over longint (81 to 80) on 64-bit.
    symtabTypeTable[btInteger].rank = wide ? 81 : 41;
    symtabTypeTable[btUinteger].rank = wide ? 86 : 46;

    int32_t wchar = core.activeTarget.wcharType;
    // Just these three types are accepted as the wide character; any other setting is treated as a
    // one-byte character.
    if (wchar != btUbyte && wchar != btUshort && wchar != btUlong)
        wchar = btUbyte;
    TypeTableRow &w = symtabTypeTable[btWstring];
    const TypeTableRow &from = symtabTypeTable[wchar];
    w.typeClass = from.typeClass;
    w.size = from.size;
    w.isSigned = from.isSigned;
    // Taking over remap makes a wstring act as its character type in symtabBinaryResultType; rank
    // and sizedIndex are not copied, so it keeps no place of its own there.
    w.remap = from.remap;
    w.rank = 0;
    w.sizedIndex = -1;
    // Has to come last, since the matrix is built from the sizes, classes and signs patched above.
    fillPromotionMatrix();
}

// Gives all letters the dialect's default, so the dialect option must be set before this runs, and
// ranges set earlier are lost.
void symtabResetDefaultTypes()
{
    int32_t type = coreOptionGet(optDialect) == dlQb ? btSingle : btInteger;
    for (int32_t &entry : types.defaultTypes)
        entry = type;
}

// Folds lower case to upper and forces everything else into 'A' .. '_', which keeps c - 'A' within
// 0 .. 30. For example '5' becomes 'A' and '~' becomes '_'.
static int32_t clampLetter(int32_t c)
{
    if (c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
    return c < 'A' ? 'A' : c > '_' ? '_' : c;
}

void symtabSetDefaultTypeRange(int32_t first, int32_t last, int32_t type)
{
    first = clampLetter(first);
    last = clampLetter(last);
    // The ends may come in either order. They are compared after folding, so 'z' to 'a' fills
    // indexes 0 to 25.
    if (first > last) {
        int32_t swap = first;
        first = last;
        last = swap;
    }
    for (int32_t c = first; c <= last; c++)
        types.defaultTypes[c - 'A'] = type;
}

int32_t symtabDefaultTypeOf(const char *name)
{
    // A null or empty name gives 0, which misses the letter range and ends at the dialect default
    // below.
    int32_t c = name ? static_cast<unsigned char>(name[0]) : 0;
    if (c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
    // Unlike clampLetter, a character outside the range is not pulled to the nearest letter; it
    // gets the dialect default even if ranges were changed.
    if (c >= 'A' && c <= '_')
        return types.defaultTypes[c - 'A'];
    return coreOptionGet(optDialect) == dlQb ? btSingle : btInteger;
}

// ---- partners and combinations ---------------------------------------------------

static constexpr TypeWord keptBits = typeConstMask | typeMangleMask;

TypeWord symtabToSignedType(TypeWord type)
{
    // Pointers pass this test because the pointer row is of the integer class; floats, strings and
    // structures are returned untouched.
    if (type == typeNone || symtabTypeRow(type)->typeClass != typeClassInteger)
        return type;
    // The const flags and the mangling modifier are saved here and put back on the partner type.
    TypeWord kept = type & keptBits;
    // A pointer turns into a plain signed integer of its own width, with no pointer level left.
    if (typePtrDepth(type) > 0)
        return TypeWord(is64() ? btLongint : btLong) | kept;
    switch (typeBase(type)) {
    case btUbyte:
    case btZstring:
        return btByte | kept;
    case btUshort:
        return btShort | kept;
    case btUinteger:
        return btInteger | kept;
    case btUlong:
        return btLong | kept;
    case btUlongint:
        return btLongint | kept;
    case btWstring: {
        // The partner of the target's wide character, without the word's other bits.
        int32_t wchar = core.activeTarget.wcharType;
        return wchar == btUshort ? btShort : wchar == btUlong ? btLong : btByte;
    }
    default:
        return type;
    }
}

// Not an exact inverse of symtabToSignedType: an enum becomes uinteger here but is left alone
// there, while zstring and wstring stay as they are.
TypeWord symtabToUnsignedType(TypeWord type)
{
    if (type == typeNone)
        return type;
    TypeWord kept = type & keptBits;
    if (typePtrDepth(type) > 0)
        return TypeWord(is64() ? btUlongint : btUlong) | kept;
    switch (typeBase(type)) {
    case btByte:
        return btUbyte | kept;
    case btShort:
        return btUshort | kept;
    case btInteger:
    case btEnum:
        return btUinteger | kept;
    case btLong:
        return btUlong | kept;
    case btLongint:
        return btUlongint | kept;
    default:
        return type;
    }
}

void symtabBinaryResultType(TypeWord type1, SymbolRecord *subtype1, TypeWord type2,
                            SymbolRecord *subtype2, TypeWord *resultType,
                            SymbolRecord **resultSubtype)
{
    if (typeLow(type1) == typeLow(type2) && subtype1 == subtype2) {
        *resultType = type1;
        *resultSubtype = subtype1;
        return;
    }
    // Both operands are compared by their remapped type, so an enum counts as integer and a
    // zstring as ubyte.
    int32_t r1 = symtabTypeRow(type1)->remap;
    int32_t r2 = symtabTypeRow(type2)->remap;
    // Different types with one remap meet in that type without a subtype: two distinct enums give
    // integer, zstring with ubyte gives ubyte.
    if (r1 == r2) {
        *resultType = TypeWord(r1);
        *resultSubtype = nullptr;
        return;
    }
    const TypeTableRow &row1 = symtabTypeTable[r1];
    const TypeTableRow &row2 = symtabTypeTable[r2];
    // The winner is returned as its original word and subtype, not remapped: an enum against a
    // byte wins by 41 to 10 on 32-bit and stays that enum.
    bool firstWins;
    // Two integers are decided by rank, so byte (10) with ushort (25) gives ushort. As soon as one
    // side is no integer, the higher type number wins, which puts double above single and both
    // above the integers.
    if (row1.typeClass == typeClassInteger && row2.typeClass == typeClassInteger)
        firstWins = row1.rank > row2.rank;
    else
        firstWins = r1 > r2;
    *resultType = firstWins ? type1 : type2;
    *resultSubtype = firstWins ? subtype1 : subtype2;
}

// Wraps inner in outer's pointer levels. Const level 0 is the outermost value and the level equal
// to the depth is the base, so inner's flags have to move up by outer's depth.
TypeWord symtabAddPointerLevels(TypeWord outer, TypeWord inner)
{
    int32_t dOuter = typePtrDepth(outer);
    int32_t dInner = typePtrDepth(inner);
    // After the error, outer's levels are cut so that the total is exactly the maximum and the
    // depth field cannot overflow into the flags.
    if (dInner + dOuter > typeMaxPtrDepth) {
        diagError(274, false, nullptr);
        dOuter = typeMaxPtrDepth - dInner;
    }
    TypeWord result = TypeWord(typeBase(inner)) | TypeWord(dInner + dOuter) << typePtrShift;
    // Example: outer is one pointer level with const at level 0, inner is a const byte. Inner's
    // flag moves from level 0 to 1, and the result is a const pointer to a const byte.
    result |= ((inner & typeConstMask) << dOuter) & typeConstMask;
    // outer's flags stay at their own levels; its base level is inner's value.
    result |= outer & typeConstMask & ((TypeWord(1) << (typeConstShift + dOuter + 1)) - 1);
    result |= inner & typeMangleMask;
    return result;
}

// Maps a type and its unsigned counterpart to the same base, so ubyte and byte compare equal as a
// family.
static int32_t signedPartnerBase(TypeWord t) { return typeBase(symtabToSignedType(t)); }

// Tells which of x and y suits type better. The tests run from most to least important and the
// first one that separates the two decides; a full tie gives x, which fillPromotionMatrix relies
// on.
TypeWord symtabBetterPromotion(TypeWord type, TypeWord x, TypeWord y)
{
    // Candidates that lose against any other, in this order.
    static constexpr int32_t losers[] = {btEnum, btZstring, btWstring, btBoolean};
    for (int32_t loser : losers) {
        // When the source itself is boolean, a boolean candidate carries no penalty.
        if (loser == btBoolean && typeLow(type) == btBoolean)
            continue;
        bool xl = typeLow(x) == TypeWord(loser), yl = typeLow(y) == TypeWord(loser);
        if (xl != yl)
            return xl ? y : x;
    }
    const TypeTableRow *rt = symtabTypeRow(type);
    const TypeTableRow *rx = symtabTypeRow(x);
    const TypeTableRow *ry = symtabTypeRow(y);
    bool cx = rx->typeClass == rt->typeClass, cy = ry->typeClass == rt->typeClass;
    if (cx != cy)
        return cx ? x : y;
    // A candidate that can hold the source beats a narrower one, however close: for short, longint
    // beats byte although byte is nearer in size.
    bool bx = rx->size >= rt->size, by = ry->size >= rt->size;
    if (bx != by)
        return bx ? x : y;
    int32_t dx = std::abs(rx->size - rt->size), dy = std::abs(ry->size - rt->size);
    if (dx != dy)
        return dx < dy ? x : y;
    bool sx = rx->isSigned == rt->isSigned, sy = ry->isSigned == rt->isSigned;
    if (sx != sy)
        return sx ? x : y;
    // Separates types equal in size and sign: for long on a 32-bit target, long wins over integer
    // because its family is the source's own.
    int32_t pt = signedPartnerBase(type);
    bool px = signedPartnerBase(x) == pt, py = signedPartnerBase(y) == pt;
    if (px != py)
        return px ? x : y;
    // Last preference, for a source of neither family: byte on a 32-bit target takes integer
    // before long.
    bool ix = signedPartnerBase(x) == btInteger, iy = signedPartnerBase(y) == btInteger;
    if (ix != iy)
        return ix ? x : y;
    return x;
}

int32_t symtabPromotionCost(int32_t type, int32_t toward)
{
    // Guards the matrix indexes; types outside byte .. double, such as boolean, therefore cost
    // nothing. The cost has a direction, so swapping the arguments can change it.
    if (type < btByte || type > btDouble || toward < btByte || toward > btDouble)
        return 0;
    return types.promotion[type][toward];
}

// ---- predicates --------------------------------------------------------------------

static bool isUdtValue(TypeWord type, const SymbolRecord *subtype)
{
    // typeLow includes the pointer levels, so a pointer to a structure is no structure value. The
    // null test also means the hooks below are asked only with a real subtype.
    return typeLow(type) == btStruct && subtype;
}

zqbool symtabTypeHasCtor(TypeWord type, const SymbolRecord *subtype)
{
    return isUdtValue(type, subtype) && symtabHooks.udtAnyCtor(subtype) ? zqTrue : zqFalse;
}

zqbool symtabTypeHasDefaultCtor(TypeWord type, const SymbolRecord *subtype)
{
    return isUdtValue(type, subtype) && symtabHooks.udtDefaultCtor(subtype) ? zqTrue : zqFalse;
}

zqbool symtabTypeHasDtor(TypeWord type, const SymbolRecord *subtype)
{
    return isUdtValue(type, subtype) && symtabHooks.udtDtor(subtype) ? zqTrue : zqFalse;
}

zqbool symtabTypeNeedsDtor(TypeWord type, const SymbolRecord *subtype)
{
    // A variable-length string needs destruction without having any destructor symbol, hence the
    // separate test.
    return typeLow(type) == btString || symtabTypeHasDtor(type, subtype) ? zqTrue : zqFalse;
}

zqbool symtabTypeIsPlainCopy(TypeWord type, const SymbolRecord *subtype)
{
    if (typeLow(type) == btString)
        return zqFalse;
    if (isUdtValue(type, subtype))
        return symtabHooks.udtIsPlain(subtype) ? zqTrue : zqFalse;
    // Reached by numbers, pointers, fixed-length strings and also a structure word that has no
    // subtype.
    return zqTrue;
}

// Looks at the base under any pointer levels, so a pointer to a forward reference counts too. For
// procedures the question passes to the hook.
zqbool symtabTypeHasFwdRef(TypeWord type, const SymbolRecord *subtype)
{
    if (type == typeNone)
        return zqFalse;
    if (typeBase(type) == btFwdRef)
        return zqTrue;
    if (typeBase(type) == btFunction && subtype)
        return symtabHooks.procHasFwdRef(subtype) ? zqTrue : zqFalse;
    return zqFalse;
}

zqbool symtabIsStringType(TypeWord type)
{
    // Compares the whole word, so a pointer level, const flag or mangling modifier makes the
    // answer no.
    return type == btZstring || type == btWstring || type == btString || type == btFixString
               ? zqTrue
               : zqFalse;
}

int32_t symtabVaListKind(TypeWord type, const SymbolRecord *subtype)
{
    // The kind is carried by the mangling modifier; a type without the btVaList modifier gives 0,
    // whatever its base.
    if (type == typeNone || typeMangleBase(type) != btVaList)
        return 0;
    switch (typeBase(type)) {
    case btAny:
        return typePtrDepth(type) > 0 ? 2 : 0;
    case btStruct:
        // For a structure the kind is stored in the option bits of its symbol, and without a
        // symbol it is 0.
        return subtype ? (subtype->udt.options & uoVaListKindMask) >> uoVaListKindShift : 0;
    default:
        return typePtrDepth(type) > 0 && symtabTypeRow(type)->typeClass == typeClassInteger ? 1
                                                                                            : 0;
    }
}

// ---- sizes -------------------------------------------------------------------------

int64_t symtabTypeSize(TypeWord type, const SymbolRecord *subtype)
{
    if (type == typeNone)
        return 0;
    if (typePtrDepth(type) > 0)
        return symtabTypeTable[btPointer].size;
    switch (typeBase(type)) {
    case btFixString:
        // A fixed-length string has no size in its type word; callers have to use the length kept
        // with the symbol.
        return 0;
    case btStruct:
        return subtype ? subtype->length : 0;
    default:
        return symtabTypeRow(type)->size;
    }
}

int64_t symtabPointeeSize(TypeWord type, const SymbolRecord *subtype)
{
    if (type == typeNone || typePtrDepth(type) == 0)
        return 0;
    int64_t size = symtabTypeSize(typeRemovePtr(type), subtype);
    // An unflagged single pointer to any has a pointee of size 0; it is reported as 1, so stepping
    // such a pointer moves by bytes.
    if (size == 0 && type == typePtrLevel)
        return 1;
    return size;
}

// ---- texts ---------------------------------------------------------------------------

std::string symtabTypeToText(TypeWord type, const SymbolRecord *subtype, int64_t length,
                             zqbool showLength)
{
    if (type == typeNone)
        return "";
    int32_t depth = typePtrDepth(type);
    int32_t base = typeBase(type);
    // A missing length is the size of what the text names at its base: for a
    // pointer that is the pointed-to type, never the pointer's own size.
    if (length <= 0)
        length = symtabTypeSize(depth > 0 ? TypeWord(base) : type, subtype);
    std::string text;
    // The level equal to the depth is the pointed-to base, whose const is written in front; those
    // of the pointers follow in the loop at the end.
    if (typeIsConstAt(type, depth))
        text = "const ";
    const TypeTableRow &row = symtabTypeTable[base < typeTableRowCount ? base : btAny];
    switch (base) {
    case btZstring:
    case btWstring:
    case btFixString:
        text += row.name;
        if (length != row.size || showLength) {
            int64_t count = length;
            // Lengths are in bytes: a fixed string of 11 prints as "string * 10", a wstring of 20
            // with two-byte characters as "wstring * 10", and a zstring prints its length
            // unchanged.
            if (base == btFixString)
                count = length - 1;
            else if (base == btWstring)
                count = length / (row.size > 0 ? row.size : 1);
            text += " * " + std::to_string(count);
        }
        break;
    case btEnum:
    case btStruct:
    case btFwdRef:
        if (subtype) {
            text += symtabNamespacePrefix(subtype);
            text += subtype->id ? subtype->id : "";
        } else {
            text += row.name;
        }
        break;
    case btFunction: {
        // One pointer level belongs to the procedure pointer itself.
        if (depth > 0)
            depth--;
        // Further pointer levels need typeof( ), so that the " ptr" added below applies to the
        // whole procedure type and not to the end of its text.
        std::string proc = subtype ? symtabHooks.procTypeText(subtype) : row.name;
        text += depth > 0 ? "typeof(" + proc + ")" : proc;
        break;
    }
    default:
        text += row.name;
        break;
    }
    // Walks from the innermost pointer out to level 0: one level with const on both base and
    // pointer gives "const byte const ptr".
    for (int32_t level = depth - 1; level >= 0; level--) {
        if (typeIsConstAt(type, level))
            text += " const";
        text += " ptr";
    }
    return text;
}

// ---- type matching -------------------------------------------------------------------

zqbool symtabConstMatch(TypeWord type1, TypeWord type2, const SymbolRecord *,
                        const SymbolRecord *, int32_t mode, int32_t *level)
{
    *level = 0;
    // Without a const flag on either side, or for variable arguments, everything matches and the
    // level stays 0.
    if (((type1 | type2) & typeConstMask) == 0 || mode == pmVarArg)
        return zqTrue;
    int32_t d1 = typePtrDepth(type1), d2 = typePtrDepth(type2);
    int32_t i = 0, j = d2;
    // By value the outermost level is copied, so its const cannot cause a rejection and the loop
    // starts at 1. The level set here already exceeds any j, so the loop can then only reject.
    if (mode == pmByVal) {
        i = 1;
        *level = typeIsConstAt(type1, 0) ? d2 + 2 : d2 + 1;
    } else if (mode == pmNone) {
        i = 1;
    } else {
        j = d2 + 1;
    }
    // j falls as i goes deeper, so agreement near the outside scores higher. By reference with one
    // pointer level on each side, i = 0 is worth 2 and i = 1 is worth 1.
    for (; i <= d1 && i <= d2; i++, j--) {
        bool c1 = typeIsConstAt(type1, i), c2 = typeIsConstAt(type2, i);
        if (c1 == c2 && *level < j)
            *level = j;
        // type1 may add const but not drop it: a byte ptr fits a const byte ptr, the reverse
        // fails. The level may already have been written by then.
        if (c2 && !c1)
            return zqFalse;
    }
    return zqTrue;
}

int32_t symtabTypeMatchScore(TypeWord type1, SymbolRecord *subtype1, int32_t mode,
                             TypeWord type2, SymbolRecord *subtype2)
{
    // Scores fall in bands: 1300 for identical words, 1040 plus 10 per const level for types
    // differing just in flags, 780 or less for related integers and structures, 0 for no match.
    // Procedure types use the hook's score.
    if (type1 == type2 && subtype1 == subtype2)
        return 1300;
    if (typePtrDepth(type1) != typePtrDepth(type2))
        return 0;
    int32_t level = 0;
    if (!symtabConstMatch(type1, type2, subtype1, subtype2, mode, &level))
        return 0;
    if (typeLow(type1) == typeLow(type2) && subtype1 == subtype2)
        return 1040 + 10 * level;
    int32_t b1 = typeBase(type1), b2 = typeBase(type2);
    if (b1 != b2) {
        const TypeTableRow &r1 = symtabTypeTable[b1 < typeTableRowCount ? b1 : btAny];
        const TypeTableRow &r2 = symtabTypeTable[b2 < typeTableRowCount ? b2 : btAny];
        // Integers match only at equal size. A long argument for an integer parameter on a 32-bit
        // target costs 10 and scores 770; since a cost is at most 140, the score stays at 640 or
        // more.
        if (r1.typeClass == typeClassInteger && r2.typeClass == typeClassInteger &&
            r1.size == r2.size)
            return 780 - symtabPromotionCost(b2, b1); // the argument's cost toward the parameter
        return 0;
    }
    if (b1 == btStruct) {
        // subtype2 has to derive from subtype1. That fits through a pointer or by reference, while
        // a derived structure passed by value gives 0.
        if ((typePtrDepth(type1) > 0 || mode == pmByRef) && subtype1 && subtype2 &&
            symtabHooks.baseDepth(subtype2, subtype1) > 0)
            return 780;
        return 0;
    }
    if (b1 == btFunction && subtype1 && subtype2)
        return symtabHooks.procTypeMatch(subtype1, subtype2);
    return 0;
}

zqbool symtabPtrTypeMatch(TypeWord type1, TypeWord type2, SymbolRecord *subtype1,
                          SymbolRecord *subtype2, int32_t mode, int32_t *level,
                          int32_t *warningId)
{
    // A const mismatch returns without touching warningId; of the checks here, just the signature
    // comparison writes it.
    if (!symtabConstMatch(type1, type2, subtype1, subtype2, mode, level))
        return zqFalse;
    if (typeBase(type1) == btFunction && typeBase(type2) == btFunction && subtype1 && subtype2)
        return symtabProcPtrSigMatch(subtype1, subtype2, warningId);
    return zqTrue;
}

static bool sameConvention(int32_t a, int32_t b)
{
    // The two stdcall variants count as one convention; all others must be equal.
    auto isStdcall = [](int32_t c) { return c == ccStdcall || c == ccStdcallMs; };
    return a == b || (isStdcall(a) && isStdcall(b));
}

// The checks run in a fixed order and stop at the first mismatch, which decides the warning
// number. Parameters go back through symtabPtrTypeMatch, so procedure pointers nested in
// parameters are compared recursively.
zqbool symtabProcPtrSigMatch(SymbolRecord *p1, SymbolRecord *p2, int32_t *warningId)
{
    int32_t resultMode = (p1->procFlags & pfResultByRef) ? pmByRef : pmByVal;
    if (symtabTypeMatchScore(p1->type, p1->subtype, resultMode, p2->type, p2->subtype) == 0) {
        *warningId = 41;
        return zqFalse;
    }
    if ((p1->procFlags & pfResultByRef) != (p2->procFlags & pfResultByRef)) {
        *warningId = 28;
        return zqFalse;
    }
    if (!sameConvention(p1->proc.callConv, p2->proc.callConv)) {
        *warningId = 42;
        return zqFalse;
    }
    // With equal counts checked first, the two parameter lists can be walked in step below.
    if (p1->proc.paramCount != p2->proc.paramCount) {
        *warningId = 43;
        return zqFalse;
    }
    SymbolRecord *a = p1->proc.params.head, *b = p2->proc.params.head;
    for (; a && b; a = a->next, b = b->next) {
        int32_t level = 0;
        // The sides are swapped against the result check: p2's parameter receives what a caller
        // passes for p1's. So p2 may take a const byte ptr where p1 has a byte ptr, but not the
        // other way round.
        if (!symtabPtrTypeMatch(b->type, a->type, b->subtype, a->subtype, a->param.mode, &level,
                                warningId))
            return zqFalse;
    }
    return zqTrue;
}
