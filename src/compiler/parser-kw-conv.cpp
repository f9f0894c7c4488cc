// parser-kw-conv: the keyword functions that become trees rather than
// runtime calls: the conversions CBOOL to CUNSG, TYPE<type>(...) and
// TYPE(...), IIF, the math functions ABS to ATAN2, and LEN and SIZEOF, which
// are sizes known at compile time except for LEN of a variable string.
#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "hlp-str.h"
#include "lex.h"
#include "parser-decl-var.h"
#include "parser-expr.h"
#include "parser.h"
#include "rtl.h"
#include "symb-lookup.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

namespace {

SyntaxNode *integerZero() { return astMakeIntConst(0, btInteger, nullptr); }


// CINT<bits> and CUINT<bits>: the integer type of that size.
uint32_t conversionBits(bool isUnsigned) {
    lexerAdvance(lfNone);
    int64_t bits = exprConstInteger(exprStopAtGreater(), btInteger);
    uint32_t dtype;
    switch (bits) {
    case 8: dtype = btByte; break;
    case 16: dtype = btShort; break;
    case 32: dtype = btLong; break;
    case 64: dtype = btLongint; break;
    default:
        diagError(310, false, nullptr);
        dtype = btInteger;
        break;
    }
    if (!lexerEatToken(tkGreater, lfNone)) diagError(309, false, nullptr);
    return isUnsigned ? symtabToUnsignedType(dtype) : dtype;
}

int32_t mathOperator(int32_t keyword) {
    switch (keyword) {
    case kwAbs: return opAbs;
    case kwSgn: return opSgn;
    case kwFix: return opFix;
    case kwFrac: return opFrac;
    case kwSin: return opSin;
    case kwAsin: return opAsin;
    case kwCos: return opCos;
    case kwAcos: return opAcos;
    case kwTan: return opTan;
    case kwAtn: return opAtan;
    case kwSqr: return opSqrt;
    case kwLog: return opLog;
    case kwExp: return opExp;
    default: return opFloor; // INT
    }
}

bool isFixedOrPlainString(uint32_t low) {
    return low == btZstring || low == btWstring || low == btString || low == btFixString;
}

// The characters a string type of size bytes was declared with: ZSTRING * n
// and WSTRING * n take n characters' room, STRING * n one byte more.
int64_t charactersOf(uint32_t low, int64_t size) {
    if (low == btFixString) return size - 1;
    int64_t charSize = low == btWstring ? symtabTypeSize(btWstring, nullptr) : 1;
    return charSize > 0 ? size / charSize : size;
}

int64_t byteSizeOf(const SyntaxNode *expr) {
    zqbool fromSymbol = zqFalse;
    return astExprByteSize(expr, &fromSymbol);
}

} // namespace

// CBOOL ... CUNSG (value)
SyntaxNode *exprConversion(int32_t keyword) {
    lexerAdvance(lfCheckSuffix);
    uint32_t dtype = btInteger;
    bool partner = false, toUnsigned = false;
    switch (keyword) {
    case kwCbool: dtype = btBoolean; break;
    case kwCbyte: dtype = btByte; break;
    case kwCubyte: dtype = btUbyte; break;
    case kwCshort: dtype = btShort; break;
    case kwCushort: dtype = btUshort; break;
    case kwCint:
        dtype = lexerTokenId(lfNone) == tkLess ? conversionBits(false) : uint32_t(core.langIntTypes[0]);
        break;
    case kwCuint:
        dtype = lexerTokenId(lfNone) == tkLess ? conversionBits(true) : uint32_t(btUinteger);
        break;
    case kwClng: dtype = btLong; break;
    case kwCulng: dtype = btUlong; break;
    case kwClngint: dtype = btLongint; break;
    case kwCulngint: dtype = btUlongint; break;
    case kwCsng: dtype = btSingle; break;
    case kwCdbl: dtype = btDouble; break;
    case kwCsign: partner = true; break;
    default: partner = true; toUnsigned = true; break; // CUNSG
    }
    kwRequireOpen();
    SyntaxNode *arg = exprParse();
    if (arg == nullptr) {
        diagError(9, false, nullptr);
        arg = integerZero();
    }
    SymbolRecord *subtype = nullptr;
    if (partner) dtype = toUnsigned ? symtabToUnsignedType(arg->dtype) : symtabToSignedType(arg->dtype);
    int32_t err = 0;
    SyntaxNode *tree = astMakeConversion(dtype, subtype, arg, 0x42, &err);
    if (tree == nullptr) {
        diagError(err != 0 ? err : 20, true, nullptr);
        tree = integerZero();
    }
    kwRequireClose();
    return tree;
}

// TYPE<type>(values) and TYPE(values) where a type is expected
SyntaxNode *exprTypeInit() {
    lexerAdvance(lfCheckSuffix);
    uint32_t dtype = typeNone;
    SymbolRecord *subtype = nullptr;
    if (lexerTokenId(lfNone) == tkLess) {
        lexerAdvance(lfNone);
        int64_t length = 0;
        zqbool lengthGiven = zqFalse;
        int32_t saved = parser.exprFlags;
        parser.exprFlags |= efStopAtGreater;
        if (!declDataTypeSpec(&dtype, &subtype, &length, &lengthGiven, 0)) {
            diagError(14, false, nullptr);
            dtype = btInteger;
            subtype = nullptr;
        }
        parser.exprFlags = saved;
        if (!lexerEatToken(tkGreater, lfNone)) {
            diagError(17, false, nullptr);
            parseRecoverTo(tkGreater, zqTrue, lfNone, zqFalse);
        }
    } else {
        dtype = parser.expectedType;
        subtype = parser.expectedSubtype;
        int32_t base = typeBase(dtype);
        if (dtype == expectedTypeNone || (typePtrDepth(dtype) == 0 && (base == btAny || base == btFwdRef))) {
            diagError(71, false, nullptr);
            dtype = btInteger;
            subtype = nullptr;
        }
    }
    declCheckAbstractType(dtype, subtype);
    if (typeLow(dtype) == btStruct && symtabTypeHasCtor(dtype, subtype))
        return exprConstructedTemp(subtype);
    SymbolRecord *temp = astNewTempVar(dtype, subtype);
    SyntaxNode *tree = varInitParse(temp, 0, typeNone, nullptr);
    if (tree != nullptr) astSwapSymbolInTree(tree, temp, nullptr);
    symtabDeleteSymbol(temp, zqFalse);
    return tree != nullptr ? tree : integerZero();
}

// IIF(condition, true value, false value)
SyntaxNode *exprIif() {
    lexerAdvance(lfCheckSuffix);
    kwRequireOpen();
    SyntaxNode *cond = exprOrError(btInteger);
    kwRequireComma();
    int32_t trueScope = astPendingDtorsPushScope(0);
    SyntaxNode *trueValue = exprOrError(btInteger);
    astPendingDtorsPopScope();
    kwRequireComma();
    uint32_t savedType = parser.expectedType;
    SymbolRecord *savedSubtype = parser.expectedSubtype;
    if (trueValue != nullptr) {
        parser.expectedType = trueValue->dtype;
        parser.expectedSubtype = trueValue->subtype;
    }
    int32_t falseScope = astPendingDtorsPushScope(0);
    SyntaxNode *falseValue = exprOrError(btInteger);
    astPendingDtorsPopScope();
    parser.expectedType = savedType;
    parser.expectedSubtype = savedSubtype;
    kwRequireClose();
    if (cond == nullptr || trueValue == nullptr || falseValue == nullptr) {
        astDiscardTree(cond);
        astDiscardTree(trueValue);
        astDiscardTree(falseValue);
        return integerZero();
    }
    SyntaxNode *tree = astMakeIif(cond, trueValue, trueScope, falseValue, falseScope);
    if (tree == nullptr) {
        diagError(24, true, nullptr);
        return integerZero();
    }
    return tree;
}

// ABS ... INT (value), ATAN2(y, x)
SyntaxNode *exprMathFunction(int32_t keyword, zqbool) {
    lexerAdvance(lfCheckSuffix);
    kwRequireOpen();
    SyntaxNode *x = exprOrError(btInteger);
    SyntaxNode *tree = nullptr;
    if (keyword == kwAtan2) {
        kwRequireComma();
        SyntaxNode *y = x;
        SyntaxNode *xArg = exprOrError(btInteger);
        if (y != nullptr && xArg != nullptr) {
            tree = astMakeBinOp(opAtan2, y, xArg, nullptr, bopResultReg);
        } else {
            astDiscardTree(y);
            astDiscardTree(xArg);
        }
    } else if (x != nullptr) {
        tree = astMakeUnaryOp(mathOperator(keyword), x);
    }
    kwRequireClose();
    if (tree == nullptr) {
        diagError(24, false, nullptr);
        return integerZero();
    }
    return tree;
}

// LEN(type or expression), SIZEOF(type or expression)
SyntaxNode *exprLenSizeof(int32_t keyword, zqbool leaveParen) {
    bool isLen = keyword == kwLen;
    lexerAdvance(lfCheckSuffix);
    kwRequireOpen();
    uint32_t dtype = typeNone;
    SymbolRecord *subtype = nullptr;
    int64_t length = 0;
    zqbool lengthGiven = zqFalse;
    SyntaxNode *expr = declTypeOrExpr(keyword, &dtype, &subtype, &length, &lengthGiven);
    if (expr != nullptr && expr->kind == nkNidxArray) {
        // A whole array is measured as SIZEOF of it.
        SyntaxNode *inner = expr->l;
        expr->l = nullptr;
        astDiscardTree(expr);
        expr = inner;
        isLen = false;
    }

    int64_t size = -1;
    if (expr == nullptr) {
        // A type, possibly followed by .member names of a structure.
        while (lexerTokenId(lfNone) == '.' && typeLow(dtype) == btStruct && subtype != nullptr) {
            lexerAdvance(lfNone);
            std::string name = lexerTokenText();
            SymbolRecord *field = symtabLookupClassIn(subtype, name.c_str(), scField, zqFalse, zqFalse);
            if (field == nullptr) {
                diagError(14, false, nullptr);
                break;
            }
            lexerAdvance(lfNone);
            dtype = field->type;
            subtype = field->subtype;
            length = field->length;
            lengthGiven = zqTrue;
        }
        size = lengthGiven && length > 0 ? length : symtabTypeSize(dtype, subtype);
        uint32_t low = typeLow(dtype);
        // Every fixed-length string counts its characters, whether named by
        // its type, a variable or a member.
        if (isLen && isFixedOrPlainString(low) && low != btString)
            size = charactersOf(low, size);
    }

    if (!leaveParen) kwRequireClose();
    else if (lexerTokenId(lfNone) != ')') diagError(7, false, nullptr);

    if (expr == nullptr) return astMakeIntConst(size, btInteger, nullptr);

    if (!isLen) {
        size = byteSizeOf(expr);
        astDiscardTree(expr);
        return astMakeIntConst(size, btInteger, nullptr);
    }
    uint32_t low = typeLow(expr->dtype);
    SymbolRecord *literal = astStrLiteralSymOf(expr);
    switch (low) {
    case btString:
        return rtlBuildStrLen(expr);
    case btZstring:
        if (literal != nullptr && typePtrDepth(expr->dtype) == 0) {
            int32_t bytes = 0;
            litDecodeBytes(literal->var.text != nullptr ? literal->var.text : "", &bytes);
            astDiscardTree(expr);
            return astMakeIntConst(bytes, btInteger, nullptr);
        }
        return rtlBuildStrLen(expr);
    case btWstring:
        if (literal != nullptr && typePtrDepth(expr->dtype) == 0) {
            int32_t units = 0;
            wlitDecodeBytes(literal->var.text != nullptr ? literal->var.text : "", &units);
            astDiscardTree(expr);
            return astMakeIntConst(units, btInteger, nullptr);
        }
        return rtlBuildWstrLen(expr);
    case btFixString:
        size = byteSizeOf(expr) - 1;
        astDiscardTree(expr);
        return astMakeIntConst(size, btInteger, nullptr);
    case btStruct:
        // A structure with its own LEN operator is measured by it.
        if (expr->subtype != nullptr && symtabFindOpOverloads(expr->subtype, opLen) != nullptr) {
            SyntaxNode *tree = astMakeUnaryOp(opLen, expr);
            if (tree != nullptr) return tree;
            diagError(24, false, nullptr);
            return integerZero();
        }
        break;
    default: break;
    }
    size = byteSizeOf(expr);
    astDiscardTree(expr);
    return astMakeIntConst(size, btInteger, nullptr);
}
