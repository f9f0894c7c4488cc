// ast-node-const: numeric constants (CONST nodes holding one 64-bit word: an
// integer for every integer-class type, the bits of a double for single and
// double), default values of types, string literals as VAR nodes of pooled
// literal symbols, queries and texts of constants, and their emission.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "../rtlib/zq-numtext.h"
#include "ast-expr.h"
#include "ast-typeini.h"
#include "symb-struct.h"
#include "ast.h"
#include "symb.h"

// Decides how payload[0] has to be read, so it is asked before the word is used: the word of the
// double 1.0 taken as an integer would be 0x3FF0000000000000, not 1.
static bool isFloatClass(uint32_t dtype) {
    return symtabTypeRow(dtype)->typeClass == typeClassFloat;
}

static bool isSignedType(uint32_t dtype) {
    return symtabTypeRow(dtype)->isSigned != zqFalse;
}

// Copies the bits without converting them, so the caller must already know that the node is of a
// float type.
double astConstGetDouble(const SyntaxNode *node) {
    double value;
    memcpy(&value, &node->payload[0], sizeof value);
    return value;
}

// Neither rounds nor touches dtype; whoever stores a single has to round the value first, as
// convertConstValue does.
void astConstSetDouble(SyntaxNode *node, double value) {
    memcpy(&node->payload[0], &value, sizeof value);
}

// ---- constructors ----

SyntaxNode *astMakeIntConst(int64_t value, uint32_t dtype, SymbolRecord *subtype) {
    // The value starts as a 64-bit constant so that no bit is lost before the conversion cuts it
    // to dtype: 300 becomes 44 in an unsigned 8-bit type. convNoCheck skips the pointer check,
    // which would refuse a nonzero 8-byte constant where pointers have 4 bytes.
    SyntaxNode *node = astNewNode(nkConst, btLongint, nullptr);
    node->payload[0] = value;
    SyntaxNode *result = astMakeConversion(dtype, subtype, node, convNoCheck, nullptr);
    // A refused conversion, for example to btZstring, has not freed the node, so it is still owned
    // here.
    if (result == nullptr) astReleaseNode(node);
    return result;
}

SyntaxNode *astMakeFloatConst(double value, uint32_t dtype) {
    SyntaxNode *node = astNewNode(nkConst, btDouble, nullptr);
    astConstSetDouble(node, value);
    SyntaxNode *result = astMakeConversion(dtype, nullptr, node, 0, nullptr);
    if (result == nullptr) astReleaseNode(node);
    return result;
}

SyntaxNode *astMakeConstFromValue(const ConstValue *value, uint32_t dtype, SymbolRecord *subtype) {
    if (isFloatClass(dtype)) return astMakeFloatConst(value->floatValue, dtype);
    return astMakeIntConst(value->intValue, dtype, subtype);
}

// A string constant comes back as a VAR node on its literal and is null when no literal is set. A
// numeric one gets a fresh node on each call, so the caller may fold or convert it in place
// without changing the symbol.
SyntaxNode *astMakeConstFromSymbol(SymbolRecord *sym) {
    uint32_t low = typeLow(sym->type);
    if (low == btZstring || low == btWstring) {
        SymbolRecord *literal = sym->con.value.literal;
        if (literal == nullptr) return nullptr;
        return astMakeVar(literal, 0, literal->type, literal->subtype);
    }
    return astMakeConstFromValue(&sym->con.value, sym->type, sym->subtype);
}

SyntaxNode *astMakeZstrLiteral(const char *text, int32_t length) {
    SymbolRecord *literal = symtabStringLiteral(text != nullptr ? text : "", length);
    if (literal == nullptr) return nullptr;
    return astMakeVar(literal, 0, literal->type, literal->subtype);
}

SyntaxNode *astMakeWstrLiteral(const HostWChar *wtext, int32_t length) {
    SymbolRecord *literal = symtabWstringLiteral(wtext != nullptr ? wtext : "", length);
    if (literal == nullptr) return nullptr;
    return astMakeVar(literal, 0, literal->type, literal->subtype);
}

// A structure's default value: an initialiser with every field's own zero
// value at the field's offset (of a union, only its first member).
static SyntaxNode *structZero(SymbolRecord *udt) {
    // Null tells the caller that there is no zero value. A field that is itself a structure comes
    // back here through astZeroValueFor, which nests its initialiser.
    if (udt == nullptr || udt->symClass != scStruct) return nullptr;
    SyntaxNode *ini = astInitListOpen(btStruct, udt, zqTrue, 0);
    astInitListAddScopeOpen(ini, udt, zqFalse);
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr; f = symtabNextFieldOutsideUnion(f)) {
        SyntaxNode *zero = astZeroValueFor(f->type, f->subtype);
        // A field whose type has no zero value gets no element; the remaining fields are still
        // added.
        if (zero == nullptr) continue;
        SyntaxNode *elem = astInitListAddValue(ini, zero, f, typeNone, nullptr);
        elem->payload[tiwOffset] = f->offset;
    }
    astInitListAddScopeClose(ini, udt);
    astInitListClose(ini, zqFalse);
    return ini;
}

SyntaxNode *astZeroValueFor(uint32_t dtype, SymbolRecord *subtype) {
    switch (typeLow(dtype)) {
    // btAny is refused as a conversion target, so its zero is a plain integer 0. The string types
    // below are refused too and get a literal instead.
    case btAny: return astMakeIntConst(0, btInteger, nullptr);
    case btZstring:
    case btString:
    case btFixString: return astMakeZstrLiteral("");
    case btWstring: return astMakeWstrLiteral("");
    case btStruct: return structZero(subtype);
    default: break;
    }
    if (isFloatClass(dtype)) return astMakeFloatConst(0.0, dtype);
    return astMakeIntConst(0, dtype, subtype);
}

// ---- queries ----

bool astConstEqualsZero(const SyntaxNode *node) {
    // Compared as a double because -0.0 is also zero although its word is not 0.
    if (isFloatClass(node->dtype)) return astConstGetDouble(node) == 0.0;
    return node->payload[0] == 0;
}

bool astConstIsNonNegative(const SyntaxNode *node) {
    // A NaN fails this comparison and so counts as negative, while -0.0 passes.
    if (isFloatClass(node->dtype)) return astConstGetDouble(node) >= 0.0;
    if (isSignedType(node->dtype)) return node->payload[0] >= 0;
    // An unsigned value with its top bit set looks negative in payload[0] but is not.
    return true;
}

bool astConstIsBoolValue(const SyntaxNode *node) {
    // 0 and -1 are the two words that a conversion to boolean stores. The node itself may have any
    // type outside the float class, so an integer -1 qualifies and an integer 1 does not.
    return node != nullptr && node->kind == nkConst && !isFloatClass(node->dtype) &&
           (node->payload[0] == 0 || node->payload[0] == -1);
}

// The word of an integer is returned as it stands, so an unsigned value of 2^63 or more comes out
// negative. Floats are rounded, halves to even by default: 2.5 gives 2 and 3.5 gives 4.
int64_t astConstInt64Value(const SyntaxNode *node) {
    if (!isFloatClass(node->dtype)) return node->payload[0];
    double value = std::nearbyint(astConstGetDouble(node));
    // Out of range, the FPU gives its "integer indefinite" value.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
    return int64_t(value);
}

double astConstDoubleValue(const SyntaxNode *node) {
    if (isFloatClass(node->dtype)) return astConstGetDouble(node);
    if (isSignedType(node->dtype)) return double(node->payload[0]);
    // Without the unsigned cast the word -1 of an unsigned 8-byte type would give -1.0 instead of
    // about 1.8e19.
    return double(uint64_t(node->payload[0]));
}

int64_t astConstValueAs(uint32_t dtype, SyntaxNode *node) {
    // The node must be a CONST, which is converted in place; the payload[0] of a CONV node would
    // be a flag, not a value. The node is used up on both paths, and a refused conversion answers
    // 0.
    SyntaxNode *converted = astMakeConversion(dtype, nullptr, node, 0, nullptr);
    if (converted == nullptr) {
        astDiscardTree(node);
        return 0;
    }
    int64_t value = converted->payload[0];
    astDiscardTree(converted);
    return value;
}

// ---- texts ----

// The texts come from the rules the runtime library formats with, so a
// folded constant prints as the same value computed at run time.
const char *astConstAsText(SyntaxNode *node) {
    // One buffer serves all calls, so a text must be used or copied before the next call,
    // including one made by astConstAsWideText.
    static char text[ZQ_NUMTEXT_MAX];
    text[0] = '\0';
    if (node == nullptr) return text;
    uint32_t low = typeLow(node->dtype);
    if (low == btSingle) {
        zq_numTextSingle(text, float(astConstGetDouble(node)));
    } else if (low == btDouble) {
        zq_numTextDouble(text, astConstGetDouble(node));
    } else if (low == btBoolean) {
        zq_numTextBool(text, node->payload[0] != 0);
    } else if (isSignedType(node->dtype)) {
        zq_numTextInt(text, node->payload[0]);
    } else {
        zq_numTextUInt(text, uint64_t(node->payload[0]));
    }
    // The node is consumed here; callers must not touch it after asking for its text.
    astDiscardTree(node);
    return text;
}

const HostWChar *astConstAsWideText(SyntaxNode *node) {
    static HostWChar wide[65];
    const char *text = astConstAsText(node);
    size_t n = 0;
    // Stops after 64 characters, which leaves the last of the 65 elements for the terminator.
    for (; text[n] != '\0' && n < 64; n++) wide[n] = HostWChar(text[n]);
    wide[n] = 0;
    return wide;
}

// ---- emission ----

VirtualReg *astEmitConst(SyntaxNode *node) {
    // With emission off there is no register, so callers must be ready for null.
    if (astState.emitFlag == zqFalse) return nullptr;
    uint32_t low = typeLow(node->dtype);
    if (isFloatClass(node->dtype))
        return irActiveTable.slotNewVregImmFloat(low, node->subtype, astConstGetDouble(node));
    return irActiveTable.slotNewVregImmInt(low, node->subtype, node->payload[0]);
}
