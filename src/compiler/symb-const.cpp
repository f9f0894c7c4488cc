// symb-const: CONST symbols with their redefinition rule, and the pools that
// give every string, wide-string and numeric literal one variable per module.
#include "symb-const.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diag.h"
#include "hash.h"
#include "hlp-str.h"
#include "hlp.h"
#include "list.h"
#include "symb.h"

// Creates named constants and keeps literals as variables in a pool, so that equal literals of one
// type can share a variable within a module. A literal's text becomes an id with a prefix for its
// kind; findPooled looks that id up in the global table, and newPooled adds a variable when
// nothing matches. A string constant holds a literal variable, while other constants hold their
// value directly. The functions at the end go the other way and rebuild source text from a literal
// variable.
static constexpr int32_t maxPooledWideUnits = 120; // character count × 4

static bool isStringConstType(TypeWord type)
{
    TypeWord low = typeLow(type);
    return low == btZstring || low == btWstring || low == btString || low == btFixString;
}

SymbolRecord *symtabCreateConstant(const char *name, TypeWord type, SymbolRecord *subtype,
                                   const ConstValue *value, uint32_t attrs)
{
    // The null result is passed on: symtabDefineConstant takes it as the sign that the name is in
    // use.
    SymbolRecord *c = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scConstant, name,
                                         nullptr, type, subtype, attrs, 0);
    if (c)
        c->con.value = *value;
    return c;
}

static bool sameValue(const SymbolRecord *existing, TypeWord type, const ConstValue *value)
{
    // Strings compare by their literal variable, not by characters. That works because the pool
    // hands out the same variable for the same short text.
    if (isStringConstType(type))
        return existing->con.value.literal == value->literal;
    // Other values compare as raw 64-bit patterns, so 0.0 and -0.0 count as different and a NaN
    // equals an identical NaN.
    uint64_t a, b;
    std::memcpy(&a, &existing->con.value, sizeof a);
    std::memcpy(&b, value, sizeof b);
    return a == b;
}

// CONST: a name that is taken may still be a constant of the same value, or
// a redefinable one (FALSE, TRUE) that a program replaces with warning 39.
SymbolRecord *symtabDefineConstant(const char *name, TypeWord type, SymbolRecord *subtype,
                                   const ConstValue *value, uint32_t attrs)
{
    if (SymbolRecord *c = symtabCreateConstant(name, type, subtype, value, attrs))
        return c;
    // The lookup stays in the current context, since that is where the creation above was refused.
    // A null here means the name belongs to something other than a constant.
    SymbolRecord *existing =
        symtabLookupClassIn(symtab.currentContext, name, scConstant, zqFalse, zqFalse);
    if (!existing)
        return nullptr;
    if (existing->type == type && existing->subtype == subtype &&
        sameValue(existing, type, value)) {
        // Defining the same value again settles the constant: from now on a different value is
        // refused instead of replacing it with a warning.
        existing->status &= ~uint32_t(ssRedefinable);
        return existing;
    }
    if (!(existing->status & ssRedefinable))
        return nullptr;
    diagWarning(39, nullptr, 0, nullptr);
    // The old record must leave the hash first, or creating the new one would collide with the
    // same name again. It is unhashed, not freed.
    symtabUnhash(existing);
    return symtabCreateConstant(name, type, subtype, value, attrs);
}

SymbolRecord *symtabCloneConstant(SymbolRecord *constant)
{
    // The copy has no name and is not hashed, so it can't be found by lookup or clash with the
    // original. Its type is reduced by typeLow.
    SymbolRecord *c = symtabCreateSymbol(0, nullptr, nullptr, nullptr, scConstant, nullptr, nullptr,
                                         typeLow(constant->type), constant->subtype,
                                         constant->attrs, 0);
    c->con.value = constant->con.value;
    return c;
}

void symtabDeleteConstant(SymbolRecord *constant)
{
    if (constant)
        symtabUnlinkAndFree(constant);
}

std::string symtabConstantText(const SymbolRecord *constant)
{
    TypeWord type = constant->type;
    char buffer[64];
    // A pointer to a string type is excluded here, because its value is a number and not a literal
    // variable.
    if (isStringConstType(type) && typePtrDepth(type) == 0) {
        const SymbolRecord *lit = constant->con.value.literal;
        return lit && lit->var.text ? lit->var.text : "";
    }
    if (typeLow(type) == btDouble) {
        // Fifteen significant digits hide binary rounding noise: 0.1 prints as 0.1, not
        // 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.15g", constant->con.value.floatValue);
        return buffer;
    }
    if (typeLow(type) == btSingle) {
        // The value is rounded to single precision first, then printed with the seven digits a
        // single can hold.
        std::snprintf(buffer, sizeof buffer, "%.7g", double(float(constant->con.value.floatValue)));
        return buffer;
    }
    int64_t v = constant->con.value.intValue;
    if (symtabTypeRow(type)->isSigned)
        std::snprintf(buffer, sizeof buffer, "%" PRId64, v);
    else
        std::snprintf(buffer, sizeof buffer, "%" PRIu64, uint64_t(v));
    return buffer;
}

// ---- literal pools -------------------------------------------------------------

// The pooled variable of id and type, when one exists. The id is probed as a
// whole: a wide literal's escaped id can be longer than an identifier.
static SymbolRecord *findPooled(const std::string &id, TypeWord type)
{
    const HashTable *table = &symtab.globalNs.table.hash.table;
    auto *first = static_cast<SymbolRecord *>(
        htabFindHashed(table, id.c_str(), htabStringHash(id.c_str())));
    // Records with the same id hang on one chain. The type has to match too, as a numeric id
    // carries the bits but not the type.
    for (SymbolRecord *r = first; r; r = r->nextSame)
        if (r->symClass == scVariable && r->type == type)
            return r;
    return nullptr;
}

static SymbolRecord *newPooled(const std::string &id, TypeWord type, int64_t length,
                               const char *text)
{
    // The pool id serves only for lookup; the variable gets a fresh temporary name as its alias.
    std::string alias = symtabHooks.newTempName();
    SymbolRecord *var = symtabHooks.createVariable(id.c_str(), alias.c_str(), type, nullptr, length,
                                                   0, nullptr, saShared | saLiteral | saConst,
                                                   scoKeepCase | scoGlobalTable | scoNoDupCheck);
    // The record keeps its own copy of the text, so the caller's buffer may be reused after the
    // call.
    if (var)
        var->var.text = heapZstrDup(text);
    return var;
}

SymbolRecord *symtabStringLiteral(const char *text, int32_t length)
{
    int32_t n = int32_t(std::strlen(text));
    if (length < 0)
        length = n;
    // A text of up to 122 characters is its own key. A longer one gets a temporary name as id and
    // so a variable of its own.
    std::string id = n <= symtabMaxPooledChars ? std::string("{zqsc}") + text
                                               : std::string(symtabHooks.newTempName());
    if (SymbolRecord *found = findPooled(id, btZstring))
        return found;
    // One more byte is reserved for the terminator: "abc" with length -1 gives a variable of 4
    // bytes.
    return newPooled(id, btZstring, int64_t(length) + 1, text);
}

SymbolRecord *symtabWstringLiteral(const char *wideText, int32_t length)
{
    int32_t n = int32_t(std::strlen(wideText));
    if (length < 0)
        length = n;
    std::string id;
    // With the limit of 120, texts of up to 30 characters are pooled. The product is taken in 64
    // bits so that a huge length can't overflow.
    if (int64_t(n) * 4 <= maxPooledWideUnits) {
        const char *escaped = wlitToOctalEscapes(wideText);
        id = std::string("{zqwc}") + (escaped ? escaped : "");
    } else {
        id = symtabHooks.newTempName();
    }
    if (SymbolRecord *found = findPooled(id, btWstring))
        return found;
    int64_t wcharSize = symtabTypeTable[btWstring].size;
    // The size is in bytes and includes the terminator: two characters with a 4-byte wide
    // character need (2 + 1) * 4 = 12.
    return newPooled(id, btWstring, (int64_t(length) + 1) * wcharSize, wideText);
}

// The pool is keyed on the bit pattern and the type: a single and an integer
// of the same bits are two variables.
SymbolRecord *symtabPooledNumericConst(const char *text, TypeWord type)
{
    std::string id = std::string("{zqnc}") + text;
    if (SymbolRecord *found = findPooled(id, type))
        return found;
    return newPooled(id, type, symtabTypeSize(type, nullptr), text);
}

SymbolRecord *symtabNumericLiteral(int64_t value, TypeWord type)
{
    char text[24];
    // The digits follow the size of the type, so -1 becomes 0xFFFFFFFF in four bytes and
    // 0xFFFFFFFFFFFFFFFF in eight. Smaller types also use the eight-digit form.
    if (symtabTypeSize(type, nullptr) == 8)
        std::snprintf(text, sizeof text, "0x%016" PRIX64, uint64_t(value));
    else
        std::snprintf(text, sizeof text, "0x%08" PRIX32, uint32_t(uint64_t(value)));
    return symtabPooledNumericConst(text, type);
}

SymbolRecord *symtabNumericLiteralFromValue(double value, TypeWord type)
{
    return symtabPooledNumericConst(floatBitsHex(value, type).c_str(), type);
}

// ---- literal source texts ------------------------------------------------------

static void appendHex(std::string &out, uint32_t value, int32_t digits)
{
    static const char hex[] = "0123456789ABCDEF";
    // Digits come out from the highest down, zeros included: value 0x41 with 4 digits starts at
    // shift 12 and gives 0041.
    for (int32_t shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 0xF];
}

// The non-escaped form "$"..."" can stand only for printable bytes, with the
// quotes doubled; anything else takes the escaped form, one escape per unit.
static bool allPrintable(const uint32_t *codes, int32_t count)
{
    // An empty text passes, so an empty literal takes the plain form.
    for (int32_t i = 0; i < count; i++)
        if (codes[i] < 32 || codes[i] > 126)
            return false;
    return true;
}

static std::string plainForm(const uint32_t *codes, int32_t count)
{
    std::string out = "$\"";
    for (int32_t i = 0; i < count; i++) {
        // A quote is written twice to keep it from ending the literal: a"b becomes $"a""b".
        if (codes[i] == '"')
            out += '"';
        out += char(codes[i]);
    }
    return out + "\"";
}

static std::string escapedForm(const uint32_t *codes, int32_t count, bool unicode)
{
    std::string out = "!\"";
    for (int32_t i = 0; i < count; i++) {
        out += unicode ? "\\u" : "\\x";
        appendHex(out, codes[i], unicode ? 4 : 2);
    }
    return out + "\"";
}

// The units of a literal variable's text: bytes of a zstring, codes of a wstring.
static std::vector<uint32_t> literalUnits(const SymbolRecord *literal, bool *wide)
{
    std::vector<uint32_t> units;
    const char *text = literal->var.text ? literal->var.text : "";
    *wide = typeLow(literal->type) == btWstring;
    int32_t length = 0;
    if (*wide) {
        const uint32_t *codes = wlitDecodeBytes(text, &length);
        units.assign(codes, codes + length);
    } else {
        const char *bytes = litDecodeBytes(text, &length);
        // The cast goes through unsigned char; where char is signed, byte 0xE9 would otherwise
        // turn into 0xFFFFFFE9 and print wrongly.
        for (int32_t i = 0; i < length; i++)
            units.push_back(static_cast<unsigned char>(bytes[i]));
    }
    return units;
}

std::string symtabLiteralSourceText(const SymbolRecord *literal)
{
    bool wide;
    std::vector<uint32_t> units = literalUnits(literal, &wide);
    int32_t count = int32_t(units.size());
    // Wide literals are always escaped here, since the plain form would read back as a narrow
    // string.
    if (wide)
        return escapedForm(units.data(), count, true);
    if (allPrintable(units.data(), count))
        return plainForm(units.data(), count);
    return escapedForm(units.data(), count, false);
}

std::string symtabLiteralSourceTextWide(const SymbolRecord *literal)
{
    bool wide;
    std::vector<uint32_t> units = literalUnits(literal, &wide);
    int32_t count = int32_t(units.size());
    if (wide && allPrintable(units.data(), count))
        return plainForm(units.data(), count);
    return escapedForm(units.data(), count, true);
}
