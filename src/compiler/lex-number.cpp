// lex-number: number literals. The reader copies the literal's text into the
// token (the parser converts it later) and picks its data type from the digit
// count, the value and the suffix; the value is computed only for that choice
// and for the overflow checks of the suffixes.
#include "lex-number.h"

#include "diag.h"
#include "lex.h"
#include "symb-type.h"

namespace {

constexpr int32_t warnNumberTruncated = 8;

// Type codes the reader chooses internally; the dialect's table of literal
// types replaces the integer ones afterwards.
constexpr int32_t typeShort = 5, typeUshort = 6, typeLong = 11, typeUlong = 12;
constexpr int32_t typeLongint = 13, typeUlongint = 14, typeSingle = 15, typeDouble = 16;

struct NumberState {
    int32_t type;         // the literal's type so far
    uint64_t value;       // the value, for the type choice and suffix checks
    zqbool truncated;     // too many digits: the rest is dropped
    zqbool isUnsigned;    // a "U" suffix was taken
    uint64_t value19;     // the value at the 19th decimal digit
};

NumberState num;

inline bool isDigit(int32_t c) { return c >= '0' && c <= '9'; }

// Appends one character to the token's text; the text buffer bounds it.
void store(LexToken *token, int32_t c)
{
    if (token->length >= lexTextSize - 1)
        return;
    token->text[token->length++] = (char)c;
    token->text[token->length] = 0;
}

void warnTruncated()
{
    diagWarning(warnNumberTruncated, nullptr, 0, nullptr);
}

int32_t langIntType(int32_t index) { return core.langIntTypes[index]; }

bool isFloatType(int32_t type) { return symtabTypeRow((TypeWord)type)->typeClass == typeClassFloat; }

int64_t typeSize(int32_t type) { return symtabTypeSize((TypeWord)type, nullptr); }

// The value of a radix digit, or -1 when c is no digit of the base.
int32_t radixDigit(int32_t c, int32_t base)
{
    int32_t d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d < base ? d : -1;
}

// Digits of a fraction or an exponent: stored while the text holds fewer than
// 64 characters; the first one beyond is dropped with warning 8.
void readFractionDigits(LexToken *token, int32_t flags, bool &warned)
{
    while (isDigit(lexerCurrentChar(zqFalse))) {
        int32_t c = lexerCurrentChar(zqFalse);
        lexerEatChar();
        if (token->length < lexMaxNumberChars) {
            store(token, c);
        } else if (!warned) {
            warned = true;
            if (!(flags & lfNoContinuation))
                warnTruncated();
        }
    }
}

// [digits] [exponent] [suffix], after a point (afterDot) or on an exponent
// letter that ended the integer part.
void readFraction(LexToken *token, bool afterDot, int32_t flags)
{
    num.type = langIntType(7);
    bool warned = false;
    int32_t before = token->length;
    readFractionDigits(token, flags, warned);
    if (token->length > (afterDot ? 8 : 7))
        num.type = typeDouble;
    // "1." reads as "1.0" when no caller asked for the raw text; the "0" goes
    // right after the point (before any exponent) and does not count as a
    // digit for the type.
    if (flags == 0 && afterDot && token->length == before)
        store(token, '0');

    int32_t c = lexerCurrentChar(zqFalse);
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        if (c == 'D' || c == 'd')
            num.type = typeDouble;
        store(token, flags == 0 ? 'e' : c);
        lexerEatChar();
        c = lexerCurrentChar(zqFalse);
        if (c == '+' || c == '-') {
            store(token, c);
            lexerEatChar();
        }
        readFractionDigits(token, flags, warned);
    }

    c = lexerCurrentChar(zqFalse);
    if (c == '!' || c == '#') {
        num.type = c == '!' ? typeSingle : typeDouble;
        if (!(flags & lfNoSuffix))
            lexerEatChar();
    } else if (c == 'F' || c == 'f') {
        num.type = typeSingle;
        if (!(flags & (lfNoSuffix | lfNoLetterSuffix)))
            lexerEatChar();
    }
}

// The type of a decimal literal follows its digit count (and value).
void decimalTypeStep(int32_t digits, int32_t flags)
{
    switch (digits) {
    case 5:
        if (num.value > 32767)
            num.type = typeLong;
        break;
    case 6:
        num.type = typeLong;
        break;
    case 10:
        if (num.value > 0x7FFFFFFFull)
            num.type = num.value > 0xFFFFFFFFull ? typeLongint : typeUlong;
        break;
    case 11:
        num.type = typeLongint;
        break;
    case 19:
        if (num.value > 0x7FFFFFFFFFFFFFFFull)
            num.type = typeUlongint;
        num.value19 = num.value;
        break;
    case 20:
        num.type = typeUlongint;
        // value19 * 10 + digit passed 18446744073709551615 when it wrapped.
        if (!(flags & lfNoContinuation) &&
            (num.value19 > 0x1999999999999999ull || num.value < 0x8000000000000000ull)) {
            warnTruncated();
            num.truncated = zqTrue;
        }
        break;
    case 21:
        if (!(flags & lfNoContinuation)) {
            warnTruncated();
            num.truncated = zqTrue;
        }
        break;
    case lexMaxNumberChars:
        num.truncated = zqTrue;
        break;
    default:
        break;
    }
}

// digits [. fraction | exponent]
void readDecimal(LexToken *token, int32_t &flags)
{
    bool keepZeros = flags & (lfNoContinuation | lfNoSuffix);
    if (!keepZeros)
        while (lexerCurrentChar(zqFalse) == '0')
            lexerEatChar();

    int32_t digits = 0;
    for (int32_t c = lexerCurrentChar(zqFalse); isDigit(c); c = lexerCurrentChar(zqFalse)) {
        lexerEatChar();
        if (num.truncated)
            continue;
        store(token, c);
        digits++;
        num.value = num.value * 10 + (uint64_t)(c - '0');
        if (flags & lfNoSuffix) {
            // No type rules here, but the text stays within a number's size.
            if (digits >= lexMaxNumberChars)
                num.truncated = zqTrue;
        } else {
            decimalTypeStep(digits, flags);
        }
    }

    int32_t c = lexerCurrentChar(zqFalse);
    if (c == '.') {
        lexerEatChar();
        if (!num.truncated)
            store(token, '.');
        readFraction(token, true, flags);
    } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        // An exponent needs a mantissa in the text: "0e5", not "e5".
        if (token->length == 0)
            store(token, '0');
        readFraction(token, false, flags);
    }
    if (token->length == 0)
        store(token, '0');
}

// &H, &O or &B digits, on the base letter; the value as the final type holds it.
int64_t readRadix(LexToken *token, int32_t flags)
{
    int32_t letter = lexerCurrentChar(zqFalse);
    int32_t base;
    switch (letter) {
    case 'H': case 'h': base = 16; break;
    case 'O': case 'o': base = 8; break;
    case 'B': case 'b': base = 2; break;
    default: return 0;
    }
    store(token, '&');
    store(token, letter);
    lexerEatChar();

    // Leading zeros are kept in the text (within a number's size) but are not
    // counted as digits.
    if (!(flags & (lfNoContinuation | lfNoSuffix)))
        while (lexerCurrentChar(zqFalse) == '0') {
            lexerEatChar();
            if (token->length < lexMaxNumberChars)
                store(token, '0');
        }

    int32_t longFrom, longintFrom, truncateAt;
    int32_t count = 0;
    int32_t firstDigit = 0;
    uint64_t value = 0;
    for (int32_t c = lexerCurrentChar(zqFalse); radixDigit(c, base) >= 0; c = lexerCurrentChar(zqFalse)) {
        lexerEatChar();
        if (num.truncated)
            continue;
        int32_t d = radixDigit(c, base);
        store(token, c);
        count++;
        if (count == 1)
            firstDigit = d;
        if (base == 16) {
            longFrom = 5; longintFrom = 9; truncateAt = 17;
        } else if (base == 2) {
            longFrom = 17; longintFrom = 33; truncateAt = 65;
        } else {
            longFrom = firstDigit > 1 ? 6 : 7;
            longintFrom = firstDigit > 3 ? 11 : 12;
            truncateAt = firstDigit > 1 ? 22 : 23;
        }
        if (count == truncateAt) {
            // The digit stays in the text but not in the value.
            num.truncated = zqTrue;
            if (!(flags & lfNoContinuation))
                warnTruncated();
            continue;
        }
        if (count == longFrom)
            num.type = typeLong;
        if (count == longintFrom)
            num.type = typeLongint;
        value = value * (uint64_t)base + (uint64_t)d;
    }
    if (count == 0)
        store(token, '0');
    // A type of at most 4 bytes holds the 32-bit accumulator.
    return num.type == typeLongint ? (int64_t)value : (int64_t)(uint32_t)value;
}

// Replaces the reader's internal integer choice by the dialect's type.
int32_t dialectType(int32_t type)
{
    switch (type) {
    case typeShort: return langIntType(1);
    case typeUshort: return langIntType(2);
    case typeLong: return langIntType(3);
    case typeUlong: return langIntType(4);
    case typeLongint: return langIntType(5);
    case typeUlongint: return langIntType(6);
    default: return type;
    }
}

// U, then one of ! # % & D F L LL after an integer literal.
void readIntegerSuffix(int32_t flags)
{
    bool checks = !num.truncated && !(flags & lfNoContinuation);
    int32_t c = lexerCurrentChar(zqFalse);
    if (!(flags & lfNoLetterSuffix) && (c == 'U' || c == 'u')) {
        lexerEatChar();
        num.type = (int32_t)symtabToUnsignedType((uint32_t)num.type);
        num.isUnsigned = zqTrue;
        c = lexerCurrentChar(zqFalse);
    }
    bool letters = !(flags & lfNoLetterSuffix);
    switch (c) {
    case '!':
        if (!num.isUnsigned) {
            num.type = typeSingle;
            lexerEatChar();
        }
        break;
    case '#':
        if (!num.isUnsigned && lexerPeekChar(zqFalse) != '#') {
            num.type = typeDouble;
            lexerEatChar();
        }
        break;
    case '%': {
        num.type = langIntType(0);
        lexerEatChar();
        int64_t size = typeSize(num.type);
        if (checks && ((size == 2 && num.value > 0xFFFF) || (size == 4 && num.value > 0xFFFFFFFFull)))
            warnTruncated();
        break;
    }
    case '&':
        num.type = typeLong;
        lexerEatChar();
        if (checks && num.value > 0xFFFFFFFFull)
            warnTruncated();
        break;
    case 'D': case 'd':
        if (letters && !num.isUnsigned) {
            num.type = typeDouble;
            lexerEatChar();
        }
        break;
    case 'F': case 'f':
        if (letters && !num.isUnsigned) {
            num.type = typeSingle;
            lexerEatChar();
        }
        break;
    case 'L': case 'l':
        if (letters) {
            lexerEatChar();
            c = lexerCurrentChar(zqFalse);
            if (c == 'L' || c == 'l') {
                lexerEatChar();
                num.type = num.isUnsigned ? typeUlongint : typeLongint;
            } else {
                num.type = num.isUnsigned ? typeUlong : typeLong;
                if (checks && num.value > 0xFFFFFFFFull)
                    warnTruncated();
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

void lexerReadNumber(LexToken *token, int32_t flags)
{
    num = NumberState{typeShort, 0, zqFalse, zqFalse, 0};
    token->length = 0;
    token->text[0] = 0;

    int32_t c = lexerCurrentChar(zqFalse);
    if (c == '&') {
        lexerEatChar();
        num.value = (uint64_t)readRadix(token, flags);
    } else if (c == '.') {
        lexerEatChar();
        store(token, '.');
        readFraction(token, true, flags);
    } else {
        readDecimal(token, flags);
    }

    num.type = dialectType(num.type);
    if (!isFloatType(num.type) && !(flags & lfNoSuffix))
        readIntegerSuffix(flags);

    token->tokenClass = tcNumber;
    token->id = num.type;
    token->dtype = num.type;
    token->lookup = nullptr;
    token->dottedLen = 0;
    token->suffix = 0;
}
