// parser-kw-string: the MID statement, LSET and RSET, and the string
// functions STRING, WSTRING, STR, WSTR, MID, INSTR, INSTRREV, the TRIM and
// case functions, CHR, WCHR, ASC, CVx and MKx. Most become one runtime call;
// CHR, WCHR, ASC and the integer CVx of a literal are folded when every
// argument is a constant.
#include <cstring>
#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "hlp-str.h"
#include "lex.h"
#include "parser.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl.h"
#include "symb-const.h"
#include "symb-type.h"
#include "symb.h"

namespace {

constexpr int32_t maxChrCodes = 32;

SyntaxNode *integerZero() { return astMakeIntConst(0, btInteger, nullptr); }


bool isStringType(uint32_t dtype) {
    switch (typeLow(dtype)) {
    case btZstring: case btWstring: case btString: case btFixString: return true;
    default: return false;
    }
}

// The builder's result, or error 24 and the INTEGER 0 when it built nothing.
SyntaxNode *builtOrZero(SyntaxNode *tree) {
    if (tree != nullptr) return tree;
    diagError(24, false, nullptr);
    return integerZero();
}

// An optional "<" bits ">" after CVI, MKI: the integer type of that size,
// else the dialect's INTEGER.
uint32_t integerTypeWithBits() {
    uint32_t dtype = uint32_t(core.langIntTypes[0]);
    if (lexerTokenId(lfNone) != tkLess) return dtype;
    lexerAdvance(lfNone);
    int64_t bits = exprConstInteger(exprStopAtGreater(), btInteger);
    switch (bits) {
    case 16: dtype = btShort; break;
    case 32: dtype = btLong; break;
    case 64: dtype = btLongint; break;
    default: diagError(310, false, nullptr); break;
    }
    if (!lexerEatToken(tkGreater, lfNone)) diagError(309, false, nullptr);
    return dtype;
}

// The bytes a string literal stands for (its text is kept escape-coded).
std::string bytesOfLiteral(const SymbolRecord *literal) {
    int32_t length = 0;
    const char *bytes = literal->var.text != nullptr ? litDecodeBytes(literal->var.text, &length) : nullptr;
    return bytes != nullptr ? std::string(bytes, size_t(length)) : std::string();
}

// The bytes of a ZSTRING literal tree, or false when it is none.
bool literalBytes(const SyntaxNode *tree, std::string &bytes) {
    if (tree == nullptr || typeLow(tree->dtype) != btZstring) return false;
    SymbolRecord *literal = astStrLiteralSymOf(tree);
    if (literal == nullptr) return false;
    bytes = bytesOfLiteral(literal);
    return true;
}

SyntaxNode *runtimeCall(const char *name, int32_t index, SyntaxNode *arg) {
    SymbolRecord *proc = rtlFindProc(name, index);
    if (proc == nullptr) {
        astDiscardTree(arg);
        return nullptr;
    }
    SyntaxNode *call = astMakeCall(proc, nullptr);
    if (astAddCallArg(call, arg, typeNone, 0) == nullptr) {
        astDiscardTree(call);
        return nullptr;
    }
    return call;
}

// The variable a target's storage belongs to: its own symbol, or for an
// element reached through a pointer (a dynamic array's element, *p, a field
// behind a pointer) the one at the root of the address computed for it.
SymbolRecord *storageSymbol(const SyntaxNode *target) {
    for (const SyntaxNode *node = target; node != nullptr; node = node->l) {
        if (node->sym != nullptr) return node->sym;
        switch (node->kind) {
        case nkDeref:
        case nkConv:
        case nkBop:
        case nkField:
        case nkIdx:
        case nkAddrOf: break;
        default: return nullptr;
        }
    }
    return nullptr;
}

} // namespace

// MID(target, start[, length]) = value
zqbool stmtMidAssign() {
    lexerAdvance(lfCheckSuffixNotString);
    kwRequireOpen();
    SyntaxNode *target = exprOrError(btString);
    if (target == nullptr) return zqFalse;
    if (target->kind == nkConst || astStrLiteralSymOf(target) != nullptr ||
        (target->sym != nullptr && (target->sym->attrs & saConst)))
        diagError(119, true, nullptr);
    kwRequireComma();
    SyntaxNode *start = exprOrError(btInteger);
    SyntaxNode *length = nullptr;
    if (lexerEatToken(',', lfNone)) length = exprOrError(btInteger);
    if (length == nullptr) length = astMakeIntConst(-1, btInteger, nullptr);
    kwRequireClose();
    if (!lexerEatToken(tkEq, lfNone) && !lexerEatToken(tkImplies, lfNone)) diagError(10, false, nullptr);
    SyntaxNode *value = exprOrError(btString);
    if (rtlBuildMidAssign(target, start, length, value) == nullptr) diagError(24, false, nullptr);
    return zqTrue;
}

// LSET target = source, RSET target = source
zqbool stmtLsetRset(int32_t keyword) {
    bool isRset = keyword == kwRset;
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *target = exprLvalueParse(0);
    if (target == nullptr) {
        diagError(14, false, nullptr);
        target = astMakeVar(astNewTempVar(btString, nullptr), 0, btString, nullptr);
    }
    astUdtToStringCast(&target);
    uint32_t low = typeLow(target->dtype);
    if (!isStringType(target->dtype) && low != btStruct) {
        diagError(24, false, nullptr);
        astDiscardTree(target);
        target = astMakeVar(astNewTempVar(btString, nullptr), 0, btString, nullptr);
        low = btString;
    }
    if (isRset && low == btStruct) {
        diagError(24, false, nullptr);
        isRset = false;
    }
    SymbolRecord *sym = storageSymbol(target);
    if (sym == nullptr)
        diagError(14, true, nullptr);
    else if ((sym->attrs & saConst) || typeIsConstAt(target->dtype, 0))
        diagError(119, true, nullptr);

    if (!lexerEatToken(',', lfNone) && !lexerEatToken(tkEq, lfNone) && !lexerEatToken(tkImplies, lfNone))
        diagError(16, false, nullptr);
    SyntaxNode *source = exprOrError(target->dtype);
    if (source == nullptr) {
        astDiscardTree(target);
        return zqTrue;
    }
    astUdtToStringCast(&source);
    uint32_t srcLow = typeLow(source->dtype);
    if (!isStringType(source->dtype) && srcLow != btStruct) {
        diagError(24, false, nullptr);
        astDiscardTree(source);
        source = astMakeVar(astNewTempVar(btString, nullptr), 0, btString, nullptr);
        srcLow = btString;
    }
    if (low == btStruct || srcLow == btStruct) {
        if (low != btStruct || srcLow != btStruct) {
            diagError(24, false, nullptr);
            astDiscardTree(target);
            astDiscardTree(source);
            return zqTrue;
        }
        int64_t targetSize = symtabTypeSize(target->dtype, target->subtype);
        int64_t sourceSize = symtabTypeSize(source->dtype, source->subtype);
        if (!rtlBuildMemCopyClear(target, targetSize, source, sourceSize)) diagError(24, false, nullptr);
        return zqTrue;
    }
    if (!rtlBuildLsetRset(target, source, isRset ? zqTrue : zqFalse)) diagError(24, false, nullptr);
    return zqTrue;
}

// STRING, WSTRING, STR, WSTR, MID, INSTR, INSTRREV, TRIM, RTRIM, LTRIM,
// LCASE and UCASE
SyntaxNode *exprStringFunction(int32_t keyword) {
    bool dollarName = keyword == kwString || keyword == kwStr || keyword == kwMid ||
                      keyword == kwTrim || keyword == kwRtrim || keyword == kwLtrim ||
                      keyword == kwLcase || keyword == kwUcase;
    lexerAdvance(dollarName ? lfCheckSuffixNotString : lfCheckSuffix);
    kwRequireOpen();
    SyntaxNode *tree = nullptr;
    switch (keyword) {
    case kwString:
    case kwWstring: {
        SyntaxNode *count = exprOrError(btInteger);
        kwRequireComma();
        SyntaxNode *fill = exprOrError(btInteger);
        tree = keyword == kwString ? rtlBuildStringFill(count, fill) : rtlBuildWstringFill(count, fill);
        break;
    }
    case kwStr:
    case kwWstr: {
        SyntaxNode *value = exprOrError(btInteger);
        tree = keyword == kwStr ? rtlBuildToString(value, coreOptionGet(optDialect) == dlQb ? zqTrue : zqFalse)
                                : rtlBuildToWstring(value);
        break;
    }
    case kwMid: {
        SyntaxNode *text = exprOrError(btString);
        kwRequireComma();
        SyntaxNode *start = exprOrError(btInteger);
        SyntaxNode *length = nullptr;
        if (lexerEatToken(',', lfNone)) length = exprOrError(btInteger);
        if (length == nullptr) length = astMakeIntConst(-1, btInteger, nullptr);
        tree = rtlBuildMid(text, start, length);
        break;
    }
    case kwInstr: {
        bool anyBefore = lexerEatToken(kwAny, lfNone);
        SyntaxNode *first = exprOrError(anyBefore ? btString : btInteger);
        kwRequireComma();
        bool isAny = lexerEatToken(kwAny, lfNone) || anyBefore;
        SyntaxNode *second = exprOrError(btString);
        SyntaxNode *start, *text, *pattern;
        if (!isAny && lexerEatToken(',', lfNone)) {
            isAny = lexerEatToken(kwAny, lfNone);
            start = first;
            text = second;
            pattern = exprOrError(btString);
        } else {
            start = astMakeIntConst(1, btInteger, nullptr);
            text = first;
            pattern = second;
        }
        tree = rtlBuildInstr(start, text, pattern, isAny ? zqTrue : zqFalse);
        break;
    }
    case kwInstrrev: {
        SyntaxNode *text = exprOrError(btString);
        kwRequireComma();
        bool isAny = lexerEatToken(kwAny, lfNone);
        SyntaxNode *pattern = exprOrError(btString);
        SyntaxNode *start = nullptr;
        if (lexerEatToken(',', lfNone)) start = exprOrError(btInteger);
        if (start == nullptr) start = astMakeIntConst(-1, btInteger, nullptr);
        tree = rtlBuildInstrRev(start, text, pattern, isAny ? zqTrue : zqFalse);
        break;
    }
    case kwTrim:
    case kwRtrim:
    case kwLtrim: {
        SyntaxNode *text = exprOrError(btString);
        SyntaxNode *chars = nullptr;
        bool isAny = false;
        if (lexerEatToken(',', lfNone)) {
            isAny = lexerEatToken(kwAny, lfNone);
            chars = exprOrError(btString);
        }
        zqbool any = isAny ? zqTrue : zqFalse;
        tree = keyword == kwTrim ? rtlBuildTrim(text, chars, any)
             : keyword == kwRtrim ? rtlBuildRTrim(text, chars, any)
                                  : rtlBuildLTrim(text, chars, any);
        break;
    }
    case kwLcase:
    case kwUcase: {
        SyntaxNode *text = exprOrError(btString);
        SyntaxNode *mode = nullptr;
        if (lexerEatToken(',', lfNone)) mode = exprOrError(btInteger);
        kwRequireClose();
        return rtlBuildCaseConvert(text, mode, keyword == kwLcase ? zqTrue : zqFalse);
    }
    default: break;
    }
    kwRequireClose();
    return builtOrZero(tree);
}

// A numeric constant argument as the INTEGER its runtime call receives:
// converted as the call converts it (a float rounded, a wider integer cut to
// the INTEGER's size), so a fold gives what the call would. False for a node
// that is no numeric constant; the node stays the caller's.
static bool constIntegerArg(SyntaxNode *node, int64_t *value) {
    if (node == nullptr || node->kind != nkConst || rtlTypeClass(node->dtype) > typeClassFloat)
        return false;
    SyntaxNode *copy = astCopyTree(node);
    SyntaxNode *converted = astMakeConversion(btInteger, nullptr, copy, 0, nullptr);
    if (converted == nullptr) {
        astDiscardTree(copy);
        return false;
    }
    bool folded = converted->kind == nkConst;
    if (folded) {
        *value = converted->payload[0];
        if (symtabTypeSize(btInteger, nullptr) == 4) *value = int32_t(uint32_t(uint64_t(*value)));
    }
    astDiscardTree(converted);
    return folded;
}

// The character the runtime makes of a code: CHR keeps 0..255 and gives 255
// for any other code; WCHR gives U+FFFD outside 0..U+10FFFF and keeps as many
// bits as the target's wide character holds.
static uint32_t chrCharOf(int64_t code, bool isWide) {
    if (!isWide) return code < 0 || code > 255 ? 255u : uint32_t(code);
    uint32_t c = code < 0 || code > 0x10FFFF ? 0xFFFDu : uint32_t(code);
    int64_t size = symtabTypeTable[btWstring].size;
    if (size < 4) c &= (1u << (8 * size)) - 1;
    return c;
}

// CHR(code, ...) and WCHR(code, ...): folded into a literal when every code
// is a constant other than 0.
SyntaxNode *exprChr(zqbool isWide) {
    lexerAdvance(isWide ? lfCheckSuffix : lfCheckSuffixNotString);
    kwRequireOpen();
    SyntaxNode *codes[maxChrCodes];
    int32_t count = 0;
    for (;;) {
        if (count == maxChrCodes) {
            // More codes than a call takes: refused whole.
            diagError(1, false, nullptr);
            parseRecoverTo(')', zqFalse, lfNone, zqFalse);
            break;
        }
        SyntaxNode *code = exprOrError(btUlong);
        if (code == nullptr) break;
        codes[count++] = code;
        if (!lexerEatToken(',', lfNone)) break;
    }
    kwRequireClose();
    if (count == 0) return integerZero();

    int64_t values[maxChrCodes];
    bool allConst = true;
    for (int32_t i = 0; i < count && allConst; i++)
        allConst = constIntegerArg(codes[i], &values[i]) && values[i] != 0;
    if (allConst) {
        std::string text;
        for (int32_t i = 0; i < count; i++) {
            uint32_t c = chrCharOf(values[i], isWide);
            if (c >= 32 && c <= 127) {
                text += char(c);
            } else {
                // The escape-coded form of literals: mark, digit count, octal digits.
                std::string octal;
                for (uint32_t v = c; v != 0 || octal.empty(); v >>= 3)
                    octal.insert(octal.begin(), char('0' + (v & 7)));
                text += char(27);
                text += char(octal.size());
                text += octal;
            }
            astDiscardTree(codes[i]);
        }
        SymbolRecord *literal = isWide ? symtabWstringLiteral(text.c_str(), count)
                                       : symtabStringLiteral(text.c_str(), count);
        uint32_t dtype = isWide ? btWstring : btZstring;
        return astMakeVar(literal, 0, dtype, nullptr);
    }
    return builtOrZero(rtlBuildChr(count, codes, isWide));
}

// ASC(text[, position])
SyntaxNode *exprAsc() {
    lexerAdvance(lfCheckSuffix);
    kwRequireOpen();
    SyntaxNode *text = exprOrError(btString);
    SyntaxNode *position = nullptr;
    if (lexerEatToken(',', lfNone)) position = exprOrError(btInteger);
    kwRequireClose();
    if (text == nullptr) return integerZero();
    SymbolRecord *literal = astStrLiteralSymOf(text);
    uint32_t low = typeLow(text->dtype);
    bool literalFolds = literal != nullptr &&
                        (low == btZstring || (low == btWstring && core.wcharIsByte));
    int64_t at = 1;
    if (literalFolds && (position == nullptr || constIntegerArg(position, &at))) {
        if (at < 0) at = 0;
        std::string bytes = bytesOfLiteral(literal);
        int64_t value = at >= 1 && at <= int64_t(bytes.size()) ? uint8_t(bytes[size_t(at - 1)]) : 0;
        astDiscardTree(text);
        if (position != nullptr) astDiscardTree(position);
        // ULONG, the result type of the runtime's ASC: a literal and a
        // variable holding the same text give the same value and type.
        return astMakeIntConst(value, btUlong, nullptr);
    }
    return builtOrZero(rtlBuildAsc(text, position));
}

// CVD, CVS, CVI[<bits>], CVL, CVSHORT, CVLONGINT (text or number)
SyntaxNode *exprCvx(int32_t keyword) {
    lexerAdvance(lfCheckSuffix);
    uint32_t result = btInteger;
    switch (keyword) {
    case kwCvd: result = btDouble; break;
    case kwCvs: result = btSingle; break;
    case kwCvi: result = integerTypeWithBits(); break;
    case kwCvl: result = btLong; break;
    case kwCvshort: result = btShort; break;
    default: result = btLongint; break;
    }
    kwRequireOpen();
    SyntaxNode *arg = exprOrError(btString);
    kwRequireClose();
    if (arg == nullptr) return integerZero();
    int64_t size = symtabTypeSize(result, nullptr);
    SyntaxNode *call;
    if (isStringType(arg->dtype) || keyword == kwCvshort) {
        std::string bytes;
        bool folds = keyword != kwCvd && keyword != kwCvs && literalBytes(arg, bytes) &&
                     int64_t(bytes.size()) >= size;
        // Folded only where the target stores integers little end first, as
        // the runtime reads them.
        if (folds && !coreCpuBigEndian()) {
            uint64_t value = 0;
            for (int64_t i = size - 1; i >= 0; i--) value = value << 8 | uint8_t(bytes[size_t(i)]);
            int64_t signedValue = size == 2 ? int64_t(int16_t(value))
                                : size == 4 ? int64_t(int32_t(value)) : int64_t(value);
            astDiscardTree(arg);
            uint32_t constType = keyword == kwCvshort || size == 2 ? uint32_t(btShort) : result;
            return astMakeIntConst(signedValue, constType, nullptr);
        }
        if (typeLow(result) == btDouble) call = runtimeCall("zq_CVD", 38, arg);
        else if (typeLow(result) == btSingle) call = runtimeCall("zq_CVS", 39, arg);
        else if (size == 2) call = runtimeCall("zq_CVSHORT", 41, arg);
        else if (size == 4) call = runtimeCall("zq_CVL", 40, arg);
        else call = runtimeCall("zq_CVLONGINT", 42, arg);
    } else {
        if (typeLow(result) == btDouble) call = runtimeCall("zq_CVDFROMLONGINT", 43, arg);
        else if (typeLow(result) == btSingle) call = runtimeCall("zq_CVSFROML", 44, arg);
        else if (size == 4) call = runtimeCall("zq_CVLFROMS", 45, arg);
        else call = runtimeCall("zq_CVLONGINTFROMD", 46, arg);
    }
    if (call == nullptr) return builtOrZero(nullptr);
    return builtOrZero(astMakeConversion(result, nullptr, call, 0, nullptr));
}

// MKD, MKS, MKI[<bits>], MKL, MKSHORT, MKLONGINT
SyntaxNode *exprMkx(int32_t keyword) {
    lexerAdvance(lfCheckSuffixNotString);
    const char *name = nullptr;
    int32_t index = 0;
    switch (keyword) {
    case kwMkd: name = "zq_MKD"; index = 32; break;
    case kwMks: name = "zq_MKS"; index = 33; break;
    case kwMkl: name = "zq_MKL"; index = 35; break;
    case kwMkshort: name = "zq_MKSHORT"; index = 36; break;
    case kwMklongint: name = "zq_MKLONGINT"; index = 37; break;
    default: {
        uint32_t dtype = integerTypeWithBits();
        int64_t size = symtabTypeSize(dtype, nullptr);
        if (typeLow(dtype) == btInteger) { name = "zq_MKI"; index = 34; }
        else if (size == 2) { name = "zq_MKSHORT"; index = 36; }
        else if (size == 4) { name = "zq_MKL"; index = 35; }
        else { name = "zq_MKLONGINT"; index = 37; }
        break;
    }
    }
    kwRequireOpen();
    SyntaxNode *value = exprOrError(btString);
    kwRequireClose();
    if (value == nullptr) return integerZero();
    return builtOrZero(runtimeCall(name, index, value));
}
