// parser-type: the grammar of a data type ([CONST] [UNSIGNED] base [* n]
// {[CONST] PTR}), the operands of TYPEOF, SIZEOF and LEN that may be a type
// or an expression, and the constant expressions that declarations need as
// 64-bit values.
#include <cstring>
#include <string>

#include "ast-expr.h"
#include "diag.h"
#include "lex.h"
#include "parser-expr.h"
#include "symb-lookup.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

namespace {

// Caller flags of declDataTypeSpec.
constexpr int32_t typeSpecStringNeedsPtr = 0x1;
// Lets a forward reference stand without PTR. Without this flag typeSpec reports error 71 and goes
// on with ANY PTR and no subtype.
constexpr int32_t typeSpecFwdRefAlone = 0x2;
// Refuses "* n" with error 324, but only after the length has been parsed and stored, so the
// tokens are consumed either way.
constexpr int32_t typeSpecNoFixedLength = 0x4;
// Set by declTypeOrExpr, whose operand may turn out to be a value. It changes the lookup flags in
// typeName and allows the lookup chain to be left in parser.pendingLookup.
constexpr int32_t typeSpecOperand = 0x8;

// Const bit of the outermost level. typeSpec sets it on the base type before any PTR is read, and
// again after each CONST PTR has been added, so the order of those steps decides which level
// becomes const.
constexpr uint32_t constLevel0 = 1u << typeConstShift;

struct TypeKeyword {
    int32_t token;
    int32_t type;
    bool takesAlias;
};

// INTEGER, UINTEGER, SUB and FUNCTION have no row because typeSpec handles them before it searches
// this table: they can be followed by a size or by a parameter list.
constexpr TypeKeyword typeKeywords[] = {
    {tokBoolean, btBoolean, false}, {tokByte, btByte, false},       {tokUbyte, btUbyte, false},
    {tokShort, btShort, false},     {tokUshort, btUshort, false},   {tokLongint, btLongint, false},
    {tokUlongint, btUlongint, false}, {tokSingle, btSingle, false}, {tokDouble, btDouble, false},
    {tokString, btString, false},   {tokZstring, btZstring, false}, {tokWstring, btWstring, false},
    {tokLong, btLong, true},        {tokUlong, btUlong, true},      {tokAny, btAny, true},
};

// lengthGiven is true after "* n", or when a type alias or TYPEOF operand brought such a length
// along. It keeps typeSpec from recomputing length and from demanding a pointer for ZSTRING and
// WSTRING.
struct TypeResult {
    uint32_t dtype;
    SymbolRecord *subtype;
    int64_t length;
    bool lengthGiven;
};

std::string lowerText(const char *text) {
    std::string s = text;
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// ALIAS "text" after LONG, ULONG, ANY or a structure name.
void parseTypeAlias(TypeResult &t) {
    // Without ALIAS the result stays as it is, so callers can call this unconditionally. The
    // accepted texts change only the mangling bits of dtype, never its base type or length.
    if (!lexerEatName("ALIAS", lfKeyword)) return;
    if (lexerTokenClass(lfNone) != tcString) {
        diagError(17, false, nullptr);
        return;
    }
    std::string text = lowerText(lexerTokenText());
    lexerAdvance(lfNone);
    int32_t base = typeBase(t.dtype);
    if (text.empty()) {
        diagError(304, false, nullptr);
    } else if (text == "long") {
        // The text is valid for LONG and ULONG on every target, but the mangling changes only on
        // 64-bit targets that are not Unix-like. Elsewhere the alias is accepted without effect.
        if (base != btLong && base != btUlong) diagError(17, false, nullptr);
        else if (coreCpuIs64() != zqFalse && (core.activeTarget.flags & tfUnixLike) == 0)
            t.dtype = (t.dtype & ~typeMangleMask) |
                      (uint32_t(base == btLong ? btInteger : btUinteger) << typeMangleShift);
    } else if (text == "__builtin_va_list" || text == "__builtin_va_list[]") {
        if (base == btAny || base == btStruct) {
            t.dtype = (t.dtype & ~typeMangleMask) | (uint32_t(btVaList) << typeMangleShift);
            // The option is written into the structure's own symbol, so it holds for every use of
            // that structure and not just for the declaration being parsed.
            if (base == btStruct && t.subtype != nullptr)
                t.subtype->udt.options = (t.subtype->udt.options & ~int32_t(uoVaListKindMask)) |
                                         (coreVaListKind() << uoVaListKindShift);
        } else {
            diagError(17, false, nullptr);
        }
    } else if (text == "char") {
        if (base == btAny) t.dtype = (t.dtype & ~typeMangleMask) | (uint32_t(btZstring) << typeMangleShift);
        else diagError(17, false, nullptr);
    } else {
        diagError(17, false, nullptr);
    }
}

// INTEGER<n> / UINTEGER<n>
uint32_t sizedInteger(bool isUnsigned) {
    // Entered with '<' as the current token. The size expression has to end before '>', which is
    // then consumed here as the closing bracket.
    lexerAdvance(lfNone);
    SyntaxNode *size = exprStopAtGreater();
    int64_t n = exprConstInteger(size, btInteger);
    uint32_t dtype;
    switch (n) {
    case 8: dtype = btByte; break;
    case 16: dtype = btShort; break;
    case 32: dtype = btLong; break;
    case 64: dtype = btLongint; break;
    default:
        // Any other size, such as INTEGER<24>, is reported and replaced by the dialect's integer
        // type. A missing or non-constant size ends here too, because exprConstInteger returns 0
        // for it after its own error.
        diagError(310, true, nullptr);
        dtype = uint32_t(core.langIntTypes[0]);
        break;
    }
    if (lexerEatToken(tkGreater, lfNone) == zqFalse) diagError(309, false, nullptr);
    return isUnsigned ? symtabToUnsignedType(dtype) : dtype;
}

// A type name; false when it names no type (with the operand flag, the
// lookup of a value name is left for the expression parser).
bool typeName(TypeResult &t, int32_t flags) {
    // Inside a WITH block a single leading dot starts a member access and so belongs to the
    // expression parser. Two dots in a row do not count as one, and the lookup goes ahead.
    if (parser.withChain != nullptr && lexerTokenId(lfNone) == tokDot &&
        lexerLookaheadId(1, lfNoDottedJoin) != tokDot)
        return false;
    SymbolRecord *qualifier = nullptr;
    LookupResult *chain = identLookupQualified(&qualifier, (flags & typeSpecOperand) != 0 ? 0 : qlfExpression);
    if (chain == nullptr) return false;
    SymbolRecord *first = chain->symbol;
    // Symbols that are not types are passed over, so a type is found even when a variable of the
    // same name comes before it in the chain. The first type met wins.
    for (LookupResult *r = chain; r != nullptr; r = r->next) {
        for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
            switch (sym->symClass) {
            case scStruct:
            case scClass:
                lexerAdvance(lfName);
                t = {btStruct, sym, sym->length, false};
                parseTypeAlias(t);
                return true;
            case scEnum:
                lexerAdvance(lfName);
                t = {btEnum, sym, symtabTypeSize(btEnum, sym), false};
                return true;
            case scTypeAlias:
                lexerAdvance(lfName);
                // The alias hands over its complete dtype, including pointer levels, and its
                // length. With ssAliasLength the length counts as given, so an alias of ZSTRING *
                // 10 is later accepted where a bare ZSTRING would be refused.
                t = {sym->type, sym->subtype, sym->length, (sym->status & ssAliasLength) != 0};
                return true;
            case scFwdRef:
                lexerAdvance(lfName);
                t = {btFwdRef, sym, 0, false};
                return true;
            default: break;
            }
        }
    }
    // The name is a value, so its chain is kept for the expression parser that runs next.
    // declTypeOrExpr clears the field again after parsing the expression.
    if ((flags & typeSpecOperand) != 0 &&
        (first->symClass == scVariable || first->symClass == scConstant || first->symClass == scField))
        parser.pendingLookup = chain;
    return false;
}

// "* n" after a string type.
void fixedLength(TypeResult &t, int32_t flags) {
    lexerAdvance(lfNone);
    int64_t n = exprConstInteger(exprStopAtEquals(), btInteger);
    t.lengthGiven = true;
    int32_t base = typeBase(t.dtype);
    if (typePtrDepth(t.dtype) == 0 && (base == btZstring || base == btWstring)) {
        if (n < 1) {
            diagError(17, true, nullptr);
            n = 1;
        }
        // The length is in bytes and n counts the terminator: ZSTRING * 10 takes 10 bytes, and
        // WSTRING * 10 takes 20 where wide characters have 2 bytes.
        t.length = base == btWstring ? n * symtabTypeSize(uint32_t(core.activeTarget.wcharType), nullptr) : n;
    } else if (typePtrDepth(t.dtype) == 0 && base == btString) {
        t.dtype = (t.dtype & ~typeBaseMask) | btFixString;
        // Here n does not count the terminator: STRING * 5 becomes btFixString with length 6.
        // STRING * 0 would give 1, which is reported and raised to 2, the smallest length allowed.
        t.length = n + 1;
        if (t.length < 2) {
            diagError(17, true, nullptr);
            t.length = 2;
        }
    } else {
        diagError(17, false, nullptr);
    }
    if ((flags & typeSpecNoFixedLength) != 0) diagError(324, false, nullptr);
}

} // namespace

static zqbool typeSpec(uint32_t *dtype, SymbolRecord **subtype, int64_t *length, zqbool *lengthGiven,
                       int32_t flags);

// Types nest in TYPEOF and in the results and parameters of procedure types.
zqbool declDataTypeSpec(uint32_t *dtype, SymbolRecord **subtype, int64_t *length, zqbool *lengthGiven,
                        int32_t flags) {
    // When the nesting is refused, the outputs still get defined values and exprLeaveOperand must
    // not be called. After a successful entry, typeSpec's many return paths all come back here, so
    // the leave call stays paired.
    if (!exprEnterOperand()) {
        *dtype = typeNone;
        *subtype = nullptr;
        *length = 0;
        if (lengthGiven != nullptr) *lengthGiven = zqFalse;
        return zqFalse;
    }
    zqbool found = typeSpec(dtype, subtype, length, lengthGiven, flags);
    exprLeaveOperand();
    return found;
}

static zqbool typeSpec(uint32_t *dtype, SymbolRecord **subtype, int64_t *length, zqbool *lengthGiven,
                       int32_t flags) {
    TypeResult t{typeNone, nullptr, 0, false};
    bool isConst = false, isUnsigned = false;
    int32_t ptrLevels = 0;
    bool typed = false;
    // After a leading CONST a failure still puts const ANY into dtype, so callers must test the
    // returned flag and not compare dtype with typeNone.
    auto fail = [&]() {
        *dtype = isConst ? btAny | constLevel0 : typeNone;
        *subtype = nullptr;
        *length = 0;
        if (lengthGiven != nullptr) *lengthGiven = zqFalse;
        return zqFalse;
    };

    // TYPEOF takes no CONST or UNSIGNED in front, but its result runs through the same suffix code
    // below, so TYPEOF(x) PTR adds a level to the type of x.
    if (lexerTokenId(lfNone) == tokTypeof) {
        lexerAdvance(lfKeyword);
        if (lexerEatToken(tokLParen, lfNone) == zqFalse) {
            diagError(6, false, nullptr);
            parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        } else {
            int32_t given = 0;
            declTypeOfOperand(&t.dtype, &t.subtype, &t.length, &given);
            t.lengthGiven = given != 0;
            if (lexerEatToken(tokRParen, lfNone) == zqFalse) {
                diagError(7, false, nullptr);
                parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
            }
        }
        if (t.dtype == typeNone) return fail();
        typed = true;
    } else {
        if (lexerTokenId(lfNone) == tokConst) {
            isConst = true;
            lexerAdvance(lfKeyword);
        }
        if (lexerTokenId(lfNone) == tokUnsigned) {
            isUnsigned = true;
            lexerAdvance(lfKeyword);
        }
        int32_t id = lexerTokenId(lfNone);
        if (id == tokSub || id == tokFunction) {
            lexerAdvance(lfKeyword);
            SymbolRecord *proto = declProcPtrType(id == tokFunction ? zqTrue : zqFalse);
            if (proto == nullptr) return fail();
            // A procedure type is already a pointer to its prototype. Setting ptrLevels to 1 keeps
            // a following '*' from being read as a string length.
            t = {btFunction + typePtrLevel, proto, core.ptrByteSize, false};
            ptrLevels = 1;
            typed = true;
        } else if (id == tokInteger || id == tokUinteger) {
            lexerAdvance(lfKeyword);
            bool uns = id == tokUinteger;
            if (lexerTokenId(lfNone) == tkLess) t.dtype = sizedInteger(uns);
            else t.dtype = uns ? uint32_t(btUinteger) : uint32_t(core.langIntTypes[0]);
            t.length = symtabTypeSize(t.dtype, nullptr);
            typed = true;
        } else {
            for (const TypeKeyword &k : typeKeywords) {
                if (k.token != id) continue;
                lexerAdvance(lfKeyword);
                t.dtype = uint32_t(k.type);
                // ZSTRING and WSTRING have no size of their own. The 0 stands until "* n" gives a
                // length or a PTR makes it the pointer size.
                t.length = k.type == btZstring || k.type == btWstring ? 0 : symtabTypeSize(t.dtype, nullptr);
                if (k.takesAlias) parseTypeAlias(t);
                typed = true;
                break;
            }
            // Names are tried only after all keywords have failed. A false result consumes no type
            // name, which lets declTypeOrExpr parse the same tokens as an expression.
            if (!typed && (exprTokenIsName(lfNone) || lexerTokenId(lfNone) == tokDot))
                typed = typeName(t, flags);
        }
        if (!typed) {
            if (isUnsigned) diagError(17, false, nullptr);
            return fail();
        }
        if (isUnsigned) {
            int32_t base = typeBase(t.dtype);
            if (typePtrDepth(t.dtype) == 0 &&
                (base == btByte || base == btShort || base == btInteger || base == btLong || base == btLongint)) {
                // The unsigned type is base + 1, which relies on each unsigned basic type being
                // numbered directly after its signed partner. A mangling override must follow:
                // UNSIGNED LONG ALIAS "long" may carry btInteger there, which becomes btUinteger.
                uint32_t mangle = t.dtype & typeMangleMask;
                if (mangle == uint32_t(btInteger) << typeMangleShift) mangle = uint32_t(btUinteger) << typeMangleShift;
                t.dtype = ((t.dtype & ~(typeMangleMask | typeBaseMask)) | uint32_t(base + 1)) | mangle;
            } else {
                diagError(17, true, nullptr);
            }
        }
    }

    // A fixed length and pointer levels exclude each other: after "* n" the PTR loop is skipped,
    // so a PTR behind it stays unread for the caller.
    if (lexerTokenId(lfNone) == tokStar && ptrLevels == 0) {
        fixedLength(t, flags);
        if (isConst) t.dtype |= constLevel0;
    } else {
        // The const bit has to be set before the first typeAddPtr, so that CONST BYTE PTR makes
        // the byte const and not the pointer.
        if (isConst) t.dtype |= constLevel0;
        // Counting starts at the depth the type already has, since an alias or TYPEOF may bring
        // pointer levels that count towards typeMaxPtrDepth.
        int32_t depth = typePtrDepth(t.dtype);
        for (;;) {
            int32_t id = lexerTokenId(lfNone);
            bool constLevel = false;
            if (id == tokConst) {
                // CONST behind the base type is valid only directly before PTR or POINTER.
                // Otherwise it is consumed, so that the caller does not meet it again, and the
                // suffix ends.
                int32_t next = lexerLookaheadId(1, lfNone);
                if (next != tokPtr && next != tokPointer) {
                    lexerAdvance(lfKeyword);
                    diagError(273, false, nullptr);
                    break;
                }
                lexerAdvance(lfKeyword);
                constLevel = true;
                id = lexerTokenId(lfNone);
            }
            if (id != tokPtr && id != tokPointer) break;
            lexerAdvance(lfKeyword);
            // Surplus PTR tokens are still consumed, each with an error, while the type stays at
            // the maximum depth.
            if (depth >= typeMaxPtrDepth) {
                diagError(274, false, nullptr);
                continue;
            }
            t.dtype = typeAddPtr(t.dtype);
            if (constLevel) t.dtype |= constLevel0;
            depth++;
            ptrLevels++;
        }
        if (typePtrDepth(t.dtype) == 0) {
            int32_t base = typeBase(t.dtype);
            if (base == btFwdRef && (flags & typeSpecFwdRefAlone) == 0) {
                diagError(71, true, nullptr);
                t.dtype = typeAddPtr(btAny);
                t.subtype = nullptr;
            } else if ((base == btZstring || base == btWstring) && !t.lengthGiven &&
                       (flags & typeSpecStringNeedsPtr) != 0) {
                // Parsing goes on as if PTR had been written, so the length below becomes the
                // pointer size.
                diagError(28, false, nullptr);
                t.dtype = typeAddPtr(t.dtype);
            }
            // Tested again because the two repairs above may just have turned the type into a
            // pointer. Types without a size, and those with a given length, keep the length they
            // have.
            if (typePtrDepth(t.dtype) > 0) t.length = core.ptrByteSize;
            else if (!t.lengthGiven && base != btZstring && base != btWstring && base != btFwdRef)
                t.length = symtabTypeSize(t.dtype, t.subtype);
        } else {
            t.length = core.ptrByteSize;
        }
    }
    *dtype = t.dtype;
    *subtype = t.subtype;
    *length = t.length;
    if (lengthGiven != nullptr) *lengthGiven = t.lengthGiven ? zqTrue : zqFalse;
    return zqTrue;
}

// Whether the current name is both a TYPE and a (non-array) variable of
// that very TYPE, as after DIM t AS T: the variable is meant. Its size is the
// type's, but LEN of it or of its members measures the values it holds.
static bool namesVariableOfItsType() {
    if (!exprTokenIsName(lfNone)) return false;
    SymbolRecord *var = nullptr, *udt = nullptr;
    for (LookupResult *r = lexerCurrent->current->lookup; r != nullptr; r = r->next)
        for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
            if (var == nullptr && sym->symClass == scVariable) var = sym;
            if (udt == nullptr && (sym->symClass == scStruct || sym->symClass == scClass)) udt = sym;
        }
    // Arrays are left out by the dimCount test, and the subtype must be the very structure found
    // under the name. A variable of some other type that shares the name does not count.
    return var != nullptr && udt != nullptr && var->var.dimCount == 0 && typeLow(var->type) == btStruct &&
           var->subtype == udt;
}

// Returns null when the operand was a type, with the outputs filled in, or else the expression
// tree, which the caller then owns. A missing expression is replaced by the constant 0, so null
// always means a type.
SyntaxNode *declTypeOrExpr(int32_t keyword, uint32_t *dtype, SymbolRecord **subtype, int64_t *length,
                           zqbool *lengthGiven) {
    *dtype = typeNone;
    *subtype = nullptr;
    *length = 0;
    if (lengthGiven != nullptr) *lengthGiven = zqFalse;
    SymbolRecord *value = nullptr, *type = nullptr;
    // Only a lone name before ')' can mean both a value and a type. The candidates are collected
    // now because parsing the operand moves past the token that holds the lookup chain.
    if (lexerTokenClass(lfNone) == tcIdentifier && lexerLookaheadId(1, lfNone) == tokRParen) {
        for (LookupResult *r = lexerCurrent->current->lookup; r != nullptr; r = r->next)
            for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
                int32_t c = sym->symClass;
                // A variable declared before a type of its name sits behind
                // the type; one the procedure cannot use is no candidate.
                bool usable = c == scConstant || (c == scVariable && symtabVarUsableInProc(sym) != zqFalse);
                if (value == nullptr && usable) value = sym;
                if (type == nullptr && (c == scStruct || c == scClass || c == scTypeAlias || c == scFwdRef))
                    type = sym;
            }
    }
    int32_t id = lexerTokenId(lfNone);
    int32_t next = lexerLookaheadId(1, lfNone);
    int32_t nextClass = lexerLookaheadClass(1, lfNone);
    // An operator behind the first token means an expression, as in "x + 1". '*' and '<' are
    // excepted because STRING * 5 and INTEGER<16> are types. A '(' also means an expression,
    // except after SUB, FUNCTION and TYPEOF, where it belongs to the type.
    bool isExpr = (nextClass == tcOperator && next != tokStar && next != tkLess) || next == tokLBracket ||
                  (next == tokLParen && id != tokSub && id != tokFunction && id != tokTypeof) ||
                  (keyword == tokLen && exprIsQb()) || namesVariableOfItsType();
    bool typeParsed = false;
    if (!isExpr) typeParsed = declDataTypeSpec(dtype, subtype, length, lengthGiven, typeSpecOperand) != zqFalse;
    // The warning names the reading that was chosen. It is left out for a variable of that very
    // structure type, where both readings lead to the same type.
    if (value != nullptr && type != nullptr &&
        !(value->symClass == scVariable && value->subtype == type && typeLow(value->type) == btStruct)) {
        const char *name = keyword == tokTypeof ? "typeof" : keyword == tokLen ? "len" : "sizeof";
        SymbolRecord *chosen = typeParsed ? type : value;
        SymbolRecord *other = typeParsed ? value : type;
        std::string text = std::string("Ambigious ") + name + "()" + ", referring to " + symtabClassAndName(chosen) +
                           ", instead of " + symtabClassAndName(other);
        diagWarning(37, text.c_str(), 0, nullptr);
    }
    if (typeParsed) return nullptr;
    SyntaxNode *expr = exprParseCallArg(-1);
    parser.pendingLookup = nullptr;
    if (expr == nullptr) {
        diagError(9, false, nullptr);
        expr = astMakeIntConst(0, btInteger, nullptr);
    }
    return expr;
}

void declTypeOfOperand(uint32_t *dtype, SymbolRecord **subtype, int64_t *length, int32_t *extra) {
    zqbool given = zqFalse;
    SyntaxNode *expr = declTypeOrExpr(tokTypeof, dtype, subtype, length, &given);
    if (expr != nullptr) {
        // An expression only supplies its type and size: the tree is discarded once they are read,
        // so the operand generates no code.
        expr = astStripWholeArray(expr);
        *dtype = expr->dtype;
        *subtype = expr->subtype;
        zqbool fromSymbol = zqFalse;
        *length = astExprByteSize(expr, &fromSymbol);
        astDiscardTree(expr);
    } else {
        exprMemberTypeWalk(dtype, subtype, length, &given);
    }
    // Nonzero only when a type with an explicit length was named. For an expression it stays 0,
    // although length is filled in.
    if (extra != nullptr) *extra = given;
}

// Takes over the tree, which must already be folded to a constant. A null or non-constant tree
// gives 0 after an error, so callers that need a positive number will usually report a second one.
int64_t exprConstInteger(SyntaxNode *tree, uint32_t dtype) {
    if (tree == nullptr) {
        diagError(9, false, nullptr);
        return 0;
    }
    if (tree->kind != nkConst) {
        diagError(11, false, nullptr);
        astDiscardTree(tree);
        return 0;
    }
    return astConstValueAs(dtype, tree);
}

zqbool constFitsType(uint32_t srcType, int64_t value, uint32_t dstType) {
    struct Limits {
        int64_t min, max;
        uint64_t umax;
    };
    // Indexed by sizedIndex, with signed and unsigned rows alternating. A signed destination is
    // checked against min and max, an unsigned one against umax only.
    static constexpr Limits rows[9] = {
        {-1, 0, 0},
        {-128, 127, 127},
        {0, 127, 255},
        {-32768, 32767, 32767},
        {0, 32767, 65535},
        {-2147483648LL, 2147483647LL, 2147483647ULL},
        {0, 2147483647LL, 4294967295ULL},
        {INT64_MIN, INT64_MAX, uint64_t(INT64_MAX)},
        {0, INT64_MAX, UINT64_MAX},
    };
    const TypeTableRow *src = symtabTypeRow(srcType);
    const TypeTableRow *dst = symtabTypeRow(dstType);
    // Destinations that are not integers, or have no row, accept every value, so no range warning
    // arises for them.
    if (dst->typeClass != typeClassInteger || dst->sizedIndex < 0 || dst->sizedIndex > 8) return zqTrue;
    const Limits &limit = rows[dst->sizedIndex];
    bool dstSigned = dst->isSigned != zqFalse;
    // The value is read as signed here: -1 fits BYTE but not UBYTE, while 200 fits UBYTE but not
    // BYTE.
    if (src->isSigned != zqFalse || src->typeClass != typeClassInteger) {
        if (dstSigned) return value >= limit.min && value <= limit.max ? zqTrue : zqFalse;
        return value >= 0 && uint64_t(value) <= limit.umax ? zqTrue : zqFalse;
    }
    // An unsigned source reuses the same 64 bits: a stored -1 means 18446744073709551615, which
    // fits only a destination whose umax is UINT64_MAX.
    uint64_t unsignedValue = uint64_t(value);
    uint64_t max = dstSigned ? uint64_t(limit.max) : limit.umax;
    return unsignedValue <= max ? zqTrue : zqFalse;
}

int64_t exprConstValueOf(SyntaxNode *tree, uint32_t dtype) {
    if (tree == nullptr) {
        diagError(9, false, nullptr);
        return 0;
    }
    if (tree->kind != nkConst) {
        diagError(11, false, nullptr);
        astDiscardTree(tree);
        return 0;
    }
    uint32_t srcType = tree->dtype;
    int64_t value = astConstValueAs(btLongint, tree);
    // Overflow only warns, and the value comes back unchanged: 300 for a UBYTE gives warning 25
    // and still returns 300, so callers must narrow it themselves.
    if (constFitsType(srcType, value, dtype) == zqFalse) diagWarning(25, nullptr, 0, nullptr);
    return value;
}

SymbolRecord *declProcPtrType(zqbool isFunction) {
    // The default depends on the mangling block around the declaration. An explicit convention
    // keyword, which must come before the parameter list, replaces it.
    int32_t conv = parser.mangleMode == mmWindows || parser.mangleMode == mmWindowsMs
                       ? core.activeTarget.stdcallCallConv
                       : core.activeTarget.defaultCallConv;
    switch (lexerTokenId(lfNone)) {
    case tokCdecl: conv = ccCdecl; lexerAdvance(lfKeyword); break;
    case tokStdcall: conv = core.activeTarget.stdcallCallConv; lexerAdvance(lfKeyword); break;
    case tokPascal: conv = ccPascal; lexerAdvance(lfKeyword); break;
    case tokThiscall: conv = ccThiscall; lexerAdvance(lfKeyword); break;
    default: break;
    }
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    if (lexerTokenId(lfNone) == tokLParen) paramParseList(nullptr, shell, conv, zqTrue);
    uint32_t procFlags = 0;
    if (lexerTokenId(lfNone) == tokByref) {
        lexerAdvance(lfKeyword);
        if (isFunction == zqFalse) diagError(17, false, nullptr);
        else procFlags |= pfResultByRef;
    }
    uint32_t dtype = typeNone;
    SymbolRecord *subtype = nullptr;
    if (lexerTokenId(lfNone) == tokAs) {
        lexerAdvance(lfKeyword);
        int64_t length = 0;
        zqbool given = zqFalse;
        // The type after AS is parsed even for a SUB, so that its tokens are consumed after the
        // error; the result is then dropped.
        if (isFunction == zqFalse) diagError(17, false, nullptr);
        if (declDataTypeSpec(&dtype, &subtype, &length, &given, 0) == zqFalse) {
            diagError(17, false, nullptr);
            dtype = uint32_t(core.langIntTypes[0]);
        }
        if (isFunction == zqFalse) dtype = typeNone;
    } else if (isFunction != zqFalse) {
        diagError(68, false, nullptr);
        dtype = uint32_t(core.langIntTypes[0]);
    }
    // A SUB is stored with result type ANY, whatever the branches above left in dtype.
    if (isFunction == zqFalse) dtype = btAny;
    return symtabGetProcPtrType(shell, dtype, subtype, 0, procFlags, conv);
}
