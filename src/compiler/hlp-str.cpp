// hlp-str: text helpers every subsystem shares: heap strings, replace and
// split, the literal escape codec, the text-macro splitters and the character
// tests of the C and LLVM backends.
#include "hlp-str.h"

#include <cstdlib>
#include <cstring>

#include "diag.h"
#include "list.h"

using WString = std::basic_string<HostWChar>;

// The buffers the codec operations hand out: one per operation, reused.
struct TextHelperState {
    WString replaced;       // wstrReplaceAll
    std::string encoded;    // litEncodeEscapes
    WString wencoded;       // wlitEncodeEscapes
    std::string octal;      // litToOctalEscapes
    std::string woctal;     // wlitToOctalEscapes
    std::string wutf8;      // wlitToUtf8Escapes
    std::string decoded;    // litDecodeBytes
    std::vector<uint32_t> wdecoded; // wlitDecodeBytes
};

// One buffer per operation is shared by the whole program without a lock. Output of one operation
// may be fed to another, but a second call of the same operation overwrites the first result, so a
// caller that needs both must copy the first.
static TextHelperState textHelpers;

// Null counts as length 0, so the helpers built on this treat null and empty text alike.
template <typename Ch> static size_t textLength(const Ch *text) {
    size_t n = 0;
    if (text != nullptr)
        while (text[n] != 0)
            n++;
    return n;
}

// ---- heap strings ------------------------------------------------------------

template <typename To, typename From> static void heapAssign(To **target, const From *text) {
    // An assigned text of length 0 is stored as null rather than as a one-byte block, so an empty
    // heap string has a single representation.
    size_t n = textLength(text);
    if (n == 0) {
        std::free(*target);
        *target = nullptr;
        return;
    }
    size_t current = textLength(*target);
    To *block = *target;
    // The old block is reused only when the lengths match, as it then has exactly the size needed.
    // That also makes assigning a string to itself a harmless copy in place.
    if (n != current) {
        // The new block is taken before the old one goes, so a source that
        // lies inside the target is still readable.
        block = static_cast<To *>(checkedMalloc((n + 1) * sizeof(To)));
    }
    // The bound is inclusive so that the terminating NUL is copied along with the n characters.
    for (size_t i = 0; i <= n; i++)
        block[i] = static_cast<To>(text[i]);
    if (block != *target) {
        std::free(*target);
        *target = block;
    }
}

// Appending null or empty text leaves the target as it is, so a null target stays null. Otherwise
// the block grows to old + n + 1 units, and the pointer the caller held before may no longer be
// valid.
template <typename To, typename From> static void heapAppend(To **target, const From *text) {
    size_t n = textLength(text);
    if (n == 0)
        return;
    std::basic_string<From> copy(text, n); // the source may lie inside the target
    size_t old = textLength(*target);
    // The old length has to be measured before this call, and the source copied before it, because
    // the reallocation may move the block and release the place both were read from.
    To *block = static_cast<To *>(checkedRealloc(*target, (old + n + 1) * sizeof(To)));
    for (size_t i = 0; i < n; i++)
        block[old + i] = static_cast<To>(copy[i]);
    block[old + n] = 0;
    *target = block;
}

// Unlike heapAssign, this returns a block even for null or empty text, holding just the NUL. The
// caller owns the block and frees it.
template <typename Ch> static Ch *heapDup(const Ch *text) {
    size_t n = textLength(text);
    Ch *block = static_cast<Ch *>(checkedMalloc((n + 1) * sizeof(Ch)));
    for (size_t i = 0; i < n; i++)
        block[i] = text[i];
    block[n] = 0;
    return block;
}

void heapZstrAssign(char **target, const char *text) { heapAssign(target, text); }
void heapZstrAssignWide(char **target, const HostWChar *text) { heapAssign(target, text); }
void heapWstrAssign(HostWChar **target, const HostWChar *text) { heapAssign(target, text); }
void heapWstrAssignNarrow(HostWChar **target, const char *text) { heapAssign(target, text); }
void heapZstrAppend(char **target, const char *text) { heapAppend(target, text); }
void heapZstrAppendWide(char **target, const HostWChar *text) { heapAppend(target, text); }
void heapWstrAppend(HostWChar **target, const HostWChar *text) { heapAppend(target, text); }
void heapWstrAppendNarrow(HostWChar **target, const char *text) { heapAppend(target, text); }
char *heapZstrDup(const char *text) { return heapDup(text); }
HostWChar *heapWstrDup(const HostWChar *text) { return heapDup(text); }

// ---- replace and split ---------------------------------------------------------

template <typename S> static S replaceAll(const S &text, const S &oldText, const S &newText) {
    // An empty search text would match at every position without moving from forward, so the loop
    // below would not end.
    if (oldText.empty())
        return text;
    S result;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(oldText, from);
        if (at == S::npos)
            break;
        result.append(text, from, at - from);
        result += newText;
        from = at + oldText.size();
    }
    result.append(text, from, S::npos);
    return result;
}

std::string strReplaceAll(const std::string &text, const std::string &oldText,
                          const std::string &newText) {
    return replaceAll(text, oldText, newText);
}

const HostWChar *wstrReplaceAll(const HostWChar *text, const HostWChar *oldText,
                                const HostWChar *newText) {
    // Null arguments become empty strings. The copies are complete before the shared buffer is
    // assigned, so the result of an earlier call can be passed in again as an argument.
    WString t(text != nullptr ? text : ""), o(oldText != nullptr ? oldText : ""),
        n(newText != nullptr ? newText : "");
    textHelpers.replaced = replaceAll(t, o, n);
    return textHelpers.replaced.c_str();
}

// Works in place and compares single bytes, so only the low byte of from and to counts. With to
// equal to 0 the text gets shorter, yet the loop still runs on to the original NUL, because it
// tests the next byte and not the one just written.
void zstrReplaceChar(char *buffer, int32_t from, int32_t to) {
    if (buffer == nullptr)
        return;
    for (char *p = buffer; *p != 0; p++)
        if (static_cast<unsigned char>(*p) == static_cast<unsigned char>(from))
            *p = static_cast<char>(to);
}

// Collects all delimiter positions first, then cuts the pieces between them. "a,,b" split at ","
// has positions 1 and 2 and gives "a", "" and "b": adjacent delimiters keep an empty piece.
void strSplitAt(const std::string &text, const std::string &delimiter,
                std::vector<std::string> &array) {
    std::vector<size_t> positions;
    positions.reserve(10);
    if (!delimiter.empty()) {
        for (size_t at = text.find(delimiter); at != std::string::npos;
             at = text.find(delimiter, at + delimiter.size())) {
            if (positions.size() == positions.capacity())
                positions.reserve(positions.capacity() + 10);
            positions.push_back(at);
        }
    }
    // This overwrites the old elements before the pieces are cut, so text must not be an element
    // of array.
    array.assign(positions.size() + 1, std::string());
    size_t from = 0;
    for (size_t i = 0; i < positions.size(); i++) {
        array[i] = text.substr(from, positions[i] - from);
        from = positions[i] + delimiter.size();
    }
    // The last piece runs from behind the final delimiter to the end, and is empty when the text
    // ends with a delimiter. With no positions it is the whole text.
    array[positions.size()] = text.substr(from);
}

// ---- literal escape codec --------------------------------------------------------

static bool isDigit(int32_t c) { return c >= '0' && c <= '9'; }

template <typename Ch> static bool hasEscapes(const Ch *text) {
    static const char followers[] = "\"&0123456789\\Uabflnrtuv";
    size_t n = textLength(text);
    for (size_t i = 0; i + 1 < n; i++) {
        if (text[i] != '\\')
            continue;
        int32_t next = static_cast<unsigned char>(text[i + 1]);
        // strchr also finds the terminating NUL of the list, hence the separate test against 0.
        if (next != 0 && std::strchr(followers, next) != nullptr)
            return true;
    }
    return false;
}

bool litHasEscapes(const char *text) { return hasEscapes(text); }
bool wlitHasEscapes(const HostWChar *text) { return hasEscapes(text); }

// Limits of one encoder: the narrow one and the wide one differ only here.
struct EscapeLimits {
    // The most digits a number may take in each base; further digits are ordinary text. With two
    // hex digits, \x414 is the character 65 followed by a plain 4.
    int32_t decimalDigits, hexDigits, octalDigits, binaryDigits;
    // Larger values are reported and lowered to this one. Three decimal or octal digits can exceed
    // it in the narrow form, two hex digits cannot.
    int32_t maxValue;
    bool letterAIsNumber; // narrow: \a is the number 7
};

static const EscapeLimits narrowLimits = {3, 2, 3, 8, 255, true};
static const EscapeLimits wideLimits = {5, 4, 6, 16, 65535, false};

// Letters continue the digits from 10 upward, and a value outside the base gives -1. So 8 is no
// digit in base 8, and g, worth 16, is none in base 16.
static int32_t digitValue(int32_t c, int32_t base) {
    int32_t v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        v = c - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

// Reads at most maxDigits digits of the base from text[i..]; advances i.
template <typename Ch>
static int64_t readNumber(const Ch *text, size_t n, size_t &i, int32_t base, int32_t maxDigits) {
    // Without a single valid digit the result is 0 and i stays where it was, so an \x followed by
    // a non-digit encodes as the number 0.
    int64_t value = 0;
    for (int32_t k = 0; k < maxDigits && i < n; k++) {
        int32_t d = digitValue(static_cast<unsigned char>(text[i]), base);
        if (d < 0)
            break;
        value = value * base + d;
        i++;
    }
    return value;
}

// One pass over the source: plain characters are copied, and a backslash is replaced by the escape
// mark plus a normalized form. Every numeric notation ends as the same octal digits, so decoders
// need not know the source base. outLen must not be null; hasUnicode may be.
template <typename Ch>
static void encodeEscapes(const Ch *text, std::basic_string<Ch> &out, int32_t *outLen,
                          zqbool *hasUnicode, const EscapeLimits &limits) {
    out.clear();
    int32_t length = 0;
    zqbool unicode = zqFalse;
    size_t n = textLength(text);
    size_t i = 0;
    while (i < n) {
        Ch c = text[i];
        if (c != '\\') {
            out += c;
            length++;
            i++;
            continue;
        }
        if (i + 1 >= n)
            break; // a trailing backslash is dropped
        // The mark goes out before the kind of escape is known, and each branch below adds what
        // belongs behind it. If the text ends right after \& or \x, the mark stays as the last
        // character, and the decoders stop there without output.
        out += static_cast<Ch>(litEscapeMark);
        i++;
        c = text[i];
        int64_t number = -1;
        // i still points at the first digit here, so readNumber takes it as part of the number.
        // The other notations first step over their prefix.
        if (isDigit(static_cast<unsigned char>(c))) {
            number = readNumber(text, n, i, 10, limits.decimalDigits);
        } else if (c == '&' || c == 'x' || c == 'X') {
            int32_t base = 'H';
            if (c == '&') {
                if (i + 1 >= n)
                    break;
                base = static_cast<unsigned char>(text[i + 1]);
                i += 2;
            } else {
                i++;
                if (i >= n)
                    break;
            }
            if (base == 'H' || base == 'h') {
                number = readNumber(text, n, i, 16, limits.hexDigits);
            } else if (base == 'O' || base == 'o') {
                number = readNumber(text, n, i, 8, limits.octalDigits);
            } else if (base == 'B' || base == 'b') {
                number = readNumber(text, n, i, 2, limits.binaryDigits);
            } else {
                out += static_cast<Ch>(base); // a letter escape; the "&" is dropped
                length++;
                continue;
            }
        } else if (c == 'a' && limits.letterAIsNumber) {
            // In the narrow form \a is stored as mark, 1, "7". The wide form keeps the letter
            // instead, and escLetterValue turns it into 7 when it is decoded.
            number = 7;
            i++;
        } else if (c == 'u' || c == 'U') {
            unicode = zqTrue;
            int32_t halves = c == 'u' ? 1 : 2;
            // The source writes \U once with eight digits, the internal form splits it into two
            // units of four. \U0001F600 becomes mark, U, 0001, mark, U, F600, so only the first
            // round steps over a letter in the source.
            for (int32_t h = 0; h < halves; h++) {
                if (h > 0)
                    out += static_cast<Ch>(litEscapeMark);
                out += c;
                if (h == 0)
                    i++;
                for (int32_t k = 0; k < 4 && i < n; k++)
                    out += text[i++];
            }
            length += c == 'u' ? 2 : 4;
            continue;
        } else {
            out += c;
            length++;
            i++;
            continue;
        }
        // Narrow \300 gives a warning and is stored as 255. The clamp also bounds the digit count:
        // 255 takes three octal digits and 65535 takes six.
        if (number > limits.maxValue) {
            diagWarning(8, nullptr, 0, nullptr);
            number = limits.maxValue;
        }
        char digits[24];
        int32_t count = 0;
        // Digits come out lowest first and are written in reverse. 66 yields 2, 0, 1 and is stored
        // as mark, 3, "102". The loop body runs at least once, so 0 still gets one digit.
        do {
            digits[count++] = static_cast<char>('0' + (number & 7));
            number >>= 3;
        } while (number != 0);
        // The count is stored as a character code, not as a printable digit. That is how decoders
        // tell a numeric escape from a letter escape, and why a digit following in the text is not
        // taken into the number.
        out += static_cast<Ch>(count);
        while (count > 0)
            out += static_cast<Ch>(digits[--count]);
        length++;
    }
    *outLen = length;
    if (hasUnicode != nullptr)
        *hasUnicode = unicode;
}

const char *litEncodeEscapes(const char *text, int32_t *outLen, zqbool *hasUnicode) {
    encodeEscapes(text, textHelpers.encoded, outLen, hasUnicode, narrowLimits);
    return textHelpers.encoded.c_str();
}

const HostWChar *wlitEncodeEscapes(const HostWChar *text, int32_t *outLen) {
    encodeEscapes(text, textHelpers.wencoded, outLen, nullptr, wideLimits);
    return textHelpers.wencoded.c_str();
}

// Padding to three digits matters when ordinary text may follow: 10 becomes \012, so a following
// "3" stays separate, whereas \12 would absorb it. Callers that put another backslash next can do
// without.
static void appendOctal(std::string &out, uint32_t value, bool threeDigits) {
    // A 32-bit value has at most 11 octal digits, so 12 places suffice.
    char digits[12];
    int32_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + (value & 7));
        value >>= 3;
    } while (value != 0);
    if (threeDigits)
        while (count < 3)
            digits[count++] = '0';
    out += '\\';
    while (count > 0)
        out += digits[--count];
}

// One plain byte of a double-quoted assembler or C string.
static void appendQuotedByte(std::string &out, unsigned char c) {
    if (c == '\\' || c == '"') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c < 32 || c > 127) {
        appendOctal(out, c, true);
    } else {
        out += static_cast<char>(c);
    }
}

// Reads the internal form, for example the result of litEncodeEscapes. The text must not be this
// function's own previous result, because the buffer is cleared before the text is read.
const char *litToOctalEscapes(const char *text) {
    std::string &out = textHelpers.octal;
    out.clear();
    size_t n = textLength(text);
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != litEscapeMark) {
            appendQuotedByte(out, c);
            continue;
        }
        if (i + 1 >= n)
            break; // a mark at the end writes nothing
        unsigned char next = static_cast<unsigned char>(text[++i]);
        if (next >= 1 && next <= 3) {
            // The stored digits are copied without padding, which is why the quotes are needed
            // after them. Mark, 1, "7" followed by a plain "1" becomes \7""1; without the quotes
            // it would read as \71.
            out += '\\';
            for (int32_t k = 0; k < next && i + 1 < n; k++)
                out += text[++i];
            out += "\"\""; // closes and reopens the string: no digit can extend the escape
        } else if (next == '"' || next == '\\' || next == 'u' || next == 'U') {
            out += '\\';
            out += static_cast<char>(next);
        } else {
            // A letter escape becomes its value: the assembler and C know
            // different sets of letter escapes (\l, \v), the value is the same
            // for both.
            int32_t value = escLetterValue(next);
            if (value == next)
                appendQuotedByte(out, next);
            else
                appendOctal(out, static_cast<uint32_t>(value), true);
        }
    }
    return out.c_str();
}

// The size in bytes of the target's wide character.
static int32_t targetWcharSize() {
    switch (core.activeTarget.wcharType) {
    case 3: return 1;
    case 6: return 2;
    default: return 4;
    }
}

// Decodes the wide internal form into code points. A \U escape (two units of
// mark, 'U', four hex digits) becomes one code point.
static void decodeWide(const HostWChar *text, std::vector<uint32_t> &codes) {
    codes.clear();
    size_t n = textLength(text);
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != litEscapeMark) {
            codes.push_back(c);
            i++;
            continue;
        }
        if (i + 1 >= n)
            break;
        unsigned char next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 1 && next <= 11) {
            // A numeric escape with fewer digits left than its count ends the decoding, and what
            // was decoded so far is kept. The test also keeps the digit loop inside the text.
            if (n - (i + 2) < next)
                break;
            uint32_t value = 0;
            for (int32_t k = 0; k < next; k++)
                value = value * 8 + static_cast<uint32_t>(text[i + 2 + k] - '0');
            codes.push_back(value);
            i += 2 + next;
        } else if (next == 'u') {
            if (n - (i + 2) < 4)
                break;
            // hex4Value does not validate its input and can return a negative or oversized number
            // for other characters; the mask keeps the code within 16 bits.
            codes.push_back(static_cast<uint32_t>(hex4Value(text + i + 2)) & 0xFFFF);
            i += 6;
        } else if (next == 'U' && n - i >= 12 && text[i + 6] == litEscapeMark &&
                   text[i + 7] == 'U') {
            uint32_t high = static_cast<uint32_t>(hex4Value(text + i + 2)) & 0xFFFF;
            uint32_t low = static_cast<uint32_t>(hex4Value(text + i + 8)) & 0xFFFF;
            // The first unit holds the upper 16 bits: 0001 and F600 combine to 0x1F600. Twelve
            // characters must remain, six for each unit, otherwise the U is decoded as a plain
            // letter.
            codes.push_back((high << 16) | low);
            i += 12;
        } else {
            codes.push_back(static_cast<uint32_t>(escLetterValue(next)));
            i += 2;
        }
    }
}

// Code points as units of a wide character of the given size: code points
// above 0xFFFF become surrogate pairs for 2-byte characters.
static void toWideUnits(const std::vector<uint32_t> &codes, int32_t size,
                        std::vector<uint32_t> &units) {
    units.clear();
    for (uint32_t code : codes) {
        // For 0x1F600 the remainder is 0xF600; its upper bits 0x3D give 0xD83D and its lower ten
        // bits 0x200 give 0xDE00. Codes that need no pair, and all codes for other sizes, pass
        // through unchanged.
        if (size == 2 && code > 0xFFFF && code <= 0x10FFFF) {
            code -= 0x10000;
            units.push_back(0xD800 + (code >> 10));
            units.push_back(0xDC00 + (code & 0x3FF));
        } else {
            units.push_back(code);
        }
    }
}

const char *wlitToOctalEscapes(const HostWChar *text) {
    if (textLength(text) == 0)
        return nullptr;
    int32_t size = targetWcharSize();
    std::vector<uint32_t> codes, units;
    decodeWide(text, codes);
    toWideUnits(codes, size, units);
    std::string &out = textHelpers.woctal;
    out.clear();
    // Each unit is written lowest byte first, so 0x263A as a 2-byte character becomes \72\46. The
    // short escapes are unambiguous because each is followed by another backslash or the end of
    // the text.
    for (uint32_t unit : units)
        for (int32_t b = 0; b < size; b++)
            appendOctal(out, (unit >> (8 * b)) & 0xFF, false);
    return out.c_str();
}

// The reverse of litToOctalEscapes, and of the assembler's reading of it.
std::string litOctalEscapesToBytes(const char *body) {
    std::string text = body != nullptr ? body : "";
    std::string bytes;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        // Escaped quotes are consumed together with their backslash further down, so a quote met
        // here is one that closes or reopens the string. \101""1 therefore gives the two bytes "A"
        // and "1".
        if (c == '"')
            continue;
        // A backslash at the very end has nothing to escape and is kept as an ordinary byte.
        if (c != '\\' || i + 1 >= text.size()) {
            bytes += c;
            continue;
        }
        char next = text[++i];
        if (next >= '0' && next <= '7') {
            int32_t value = 0;
            for (int32_t k = 0; k < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; k++)
                value = value * 8 + (text[i++] - '0');
            // The digit loop stops one past the last digit; stepping back lets the outer loop's
            // increment land on the next unread character.
            i--;
            bytes += static_cast<char>(value & 0xFF);
        } else {
            switch (next) {
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            default: bytes += next; break;
            }
        }
    }
    return bytes;
}

// Numeric escapes are reduced to one byte and letter escapes go through escLetterValue. An escape
// cut off at the end stops the decoding. Since a byte may be 0, callers must rely on length rather
// than on the terminating NUL.
const char *litDecodeBytes(const char *text, int32_t *length) {
    std::string &out = textHelpers.decoded;
    out.clear();
    size_t n = textLength(text);
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != litEscapeMark) {
            out += static_cast<char>(c);
            i++;
            continue;
        }
        if (i + 1 >= n)
            break;
        unsigned char next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 1 && next <= 3) {
            if (n - (i + 2) < next)
                break;
            uint32_t value = 0;
            for (int32_t k = 0; k < next; k++)
                value = value * 8 + static_cast<uint32_t>(text[i + 2 + k] - '0');
            out += static_cast<char>(value & 0xFF);
            i += 2 + next;
        } else {
            out += static_cast<char>(escLetterValue(next));
            i += 2;
        }
    }
    *length = static_cast<int32_t>(out.size());
    return out.c_str();
}

const char *wlitToUtf8Escapes(const HostWChar *text) {
    std::vector<uint32_t> codes;
    decodeWide(text, codes);
    std::string &out = textHelpers.wutf8;
    out.clear();
    for (uint32_t code : codes) {
        // Values beyond the last Unicode code point have no UTF-8 form and are replaced by a
        // question mark.
        if (code > 0x10FFFF) code = '?';
        if (code < 0x80) {
            appendQuotedByte(out, static_cast<unsigned char>(code));
            continue;
        }
        // tail is the number of continuation bytes, each carrying six bits; the lead byte takes
        // the bits above them. 0x20AC has tail 2 and gives E2, 82, AC, written as \342\202\254.
        int32_t tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        static const unsigned char lead[] = {0, 0xC0, 0xE0, 0xF0};
        appendQuotedByte(out, static_cast<unsigned char>(lead[tail] | (code >> (6 * tail))));
        for (int32_t k = tail - 1; k >= 0; k--)
            appendQuotedByte(out, static_cast<unsigned char>(0x80 | ((code >> (6 * k)) & 0x3F)));
    }
    return out.c_str();
}

const uint32_t *wlitDecodeBytes(const HostWChar *text, int32_t *length) {
    std::vector<uint32_t> codes;
    decodeWide(text, codes);
    toWideUnits(codes, targetWcharSize(), textHelpers.wdecoded);
    *length = static_cast<int32_t>(textHelpers.wdecoded.size());
    // The terminator is added only after length has been taken, so it is not counted. The returned
    // pointer refers to the shared vector and ends with the next call.
    textHelpers.wdecoded.push_back(0);
    return textHelpers.wdecoded.data();
}

int32_t escLetterValue(int32_t letter) {
    switch (letter) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'l': return 10;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return letter;
    }
}

int32_t hex4Value(const char *text) {
    int32_t value = 0;
    for (int32_t k = 0; k < 4; k++) {
        // Subtracting 48 maps the digits to 0..9. "A" gives 17 and, less 7, 10; "a" gives 49, then
        // 42, which is above 16 and drops by 32 to 10 as well. The caller must make sure four
        // characters are readable.
        int32_t d = static_cast<unsigned char>(text[k]) - 48;
        if (d > 9) {
            d -= 7;
            if (d > 16)
                d -= 32;
        }
        value = value * 16 + d;
    }
    return value;
}

bool charNeedsEscape(int32_t code, int32_t quote) {
    return code < 32 || code > 126 || code == '\\' || code == quote;
}

bool isHexDigitChar(int32_t code) {
    return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'f') ||
           (code >= 'A' && code <= 'F');
}

// ---- splitters of the built-in text macros ----------------------------------------

int32_t strSplitWords(const std::string &text, std::vector<std::string> &array) {
    // The words are gathered in a separate vector and moved over at the end, so text may be an
    // element of array, and array stays untouched when no word is found.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == 7))
            i++;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != 7)
            i++;
        // Trailing blanks lead to one last round that finds no word; this test keeps it from
        // adding an empty one.
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    if (words.empty())
        return 0;
    array = std::move(words);
    return static_cast<int32_t>(array.size());
}

int32_t strSplitMacroArgs(const char *text, std::vector<std::string> &array) {
    if (text == nullptr)
        return 0;
    // The array starts with ten empty elements and grows by ten, so its size is not the number of
    // arguments; only the returned count tells that. Blank text returns 0 but still leaves the ten
    // empty strings.
    array.assign(10, std::string());
    size_t n = std::strlen(text);
    size_t i = 0;
    // Only blanks before the first argument are skipped. Those after a comma stay, so "a, b" gives
    // "a" and " b".
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        i++;
    if (i >= n)
        return 0;
    int32_t count = 1;
    int32_t depth = 0;
    while (i < n) {
        char c = text[i];
        std::string &arg = array[count - 1];
        if (c == '(') {
            depth++;
            arg += c;
            i++;
        } else if (c == ')') {
            // A closing parenthesis without an opening one is copied but does not take the depth
            // below 0, so later commas still split.
            if (depth >= 1)
                depth--;
            arg += c;
            i++;
        } else if (c == ',' && depth == 0) {
            count++;
            // The resize may move the elements and invalidate arg, which is not used again in this
            // round and is bound anew in the next. An eleventh argument enlarges the array from 10
            // to 20.
            if (count > static_cast<int32_t>(array.size()))
                array.resize(array.size() + 10);
            i++;
        } else if (c == '"' || c == '!' || c == '$') {
            // A plain string follows the global setting, while a prefix decides for itself: !
            // turns backslash escapes on and $ turns them off. A prefix without a quote behind it
            // is an ordinary character.
            bool escaped = core.escapeStrings != 0;
            if (c != '"') {
                arg += c;
                i++;
                if (i >= n || text[i] != '"')
                    continue;
                escaped = c == '!';
            }
            arg += '"';
            i++;
            while (i < n) {
                char s = text[i];
                if (escaped && s == '\\' && i + 1 < n && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    arg += s;
                    arg += text[i + 1];
                    i += 2;
                } else if (s == '"') {
                    arg += s;
                    i++;
                    // A doubled quote stands for a quote inside the string, so "a""b" is one
                    // string. Both characters are kept, as the argument is returned in source
                    // form. An unclosed string runs to the end of the text.
                    if (i < n && text[i] == '"') {
                        arg += '"';
                        i++;
                    } else {
                        break;
                    }
                } else {
                    arg += s;
                    i++;
                }
            }
        } else if (c == '/' && i + 1 < n && text[i + 1] == '\'') {
            // The search starts behind the opening pair, so its apostrophe cannot also serve as
            // the start of the closing one. The comment is copied whole, commas included, and
            // without a closing pair it reaches to the end.
            size_t end = std::string(text).find("'/", i + 2);
            size_t stop = end == std::string::npos ? n : end + 2;
            arg.append(text + i, stop - i);
            i = stop;
        } else if (c == '\'') {
            // A lone apostrophe starts a comment that takes the rest of the text, so the remainder
            // goes to the current argument and splitting ends.
            arg.append(text + i);
            return count;
        } else {
            arg += c;
            i++;
        }
    }
    return count;
}
