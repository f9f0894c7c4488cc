// hlp: general helpers: hexadecimal texts, path pieces, file tests, the
// byte-order mark, identifier tests and quoting.
#include "hlp.h"

#include "diag.h"
#include "host.h"

#include <cstring>
#include <sys/stat.h>

// The text hexDigits hands out, overwritten by its next call.
struct HelperState {
    // Room for the longest text, 8 digits, and its terminating zero.
    char hexText[9];
};

static HelperState helpers;

static const char upperHex[] = "0123456789ABCDEF";

static bool isSep(char c) { return c == '/' || c == '\\'; }

static size_t lastSep(const std::string &path) { return path.find_last_of("/\\"); }

// Fills the text from its last digit backwards, so short values get leading zeros and bits above
// the requested digits are dropped.
static std::string hexOf(uint64_t value, int digits) {
    std::string text(digits, '0');
    for (int i = digits - 1; i >= 0; i--, value >>= 4)
        text[i] = upperHex[value & 0xF];
    return text;
}

static bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

static bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// ---- numbers as text -------------------------------------------------------

const char *hexDigits(uint32_t value) {
    // There are only two widths: 0xFFFF gives "FFFF", while 0x10000 gives "00010000".
    int digits = value > 0xFFFF ? 8 : 4;
    std::string text = hexOf(value, digits);
    std::memcpy(helpers.hexText, text.c_str(), text.size() + 1);
    return helpers.hexText;
}

std::string floatBitsHex(double value, uint32_t dtype) {
    // The low five bits of dtype hold the base type and the next four the pointer depth. A dtype
    // of 48 (16 + 32) is thus base type 16 at depth 1, and takes the 8-digit path.
    const uint32_t baseType = dtype & 0x1F, pointerDepth = (dtype >> 5) & 0xF;
    if (baseType == 16 && pointerDepth == 0) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return "0x" + hexOf(bits, 16);
    }
    // The value is rounded to single precision before its bits are read: 1.0 becomes "0x3F800000"
    // here, but "0x3FF0000000000000" above.
    float single = (float)value;
    uint32_t bits;
    std::memcpy(&bits, &single, sizeof bits);
    return "0x" + hexOf(bits, 8);
}

// The sign, then "1." (normal) or "0." (subnormal) and the 13 fraction digits
// without trailing zeros, then the binary exponent; zero is "0x0p+0".
std::string doubleToHexFloatLiteral(double value) {
    // Copying the bytes gives the exact bit pattern; reading the double through an integer pointer
    // would break the aliasing rules.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int32_t exponentField = (int32_t)((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;

    std::string text = negative ? "-0x" : "0x";
    // The stored exponent is biased by 1023. For 3.0 the field is 1024, so e is 1; the fraction is
    // 8000000000000, and the result is "0x1.8p+1".
    int32_t e = exponentField - 1023;
    if (exponentField == 0 && fraction == 0) {
        text += "0";
        e = 0;
    } else {
        // Subnormals have no implied leading 1, and their exponent is fixed at -1022 rather than
        // the -1023 the subtraction gives.
        if (exponentField == 0) {
            e = -1022;
            text += "0.";
        } else {
            text += "1.";
        }
        text += hexOf(fraction, 13);
        // The point stops this loop, so a zero fraction needs no special case: 1.0 gives
        // "0x1.p+0".
        while (text.back() == '0')
            text.pop_back();
    }
    text += e < 0 ? "p-" : "p+";
    text += std::to_string(e < 0 ? -e : e);
    return text;
}

// The last two pairs cross (303 gives 50, 304 gives 49), so adding a fixed offset to the token
// cannot replace this table.
int32_t relTokenToOp(int32_t tokenId) {
    switch (tokenId) {
    case 299: return 45; // "=" -> "=="
    case 300: return 46; // ">"
    case 301: return 47; // "<"
    case 302: return 48; // "<>"
    case 303: return 50; // "<="
    case 304: return 49; // ">="
    default:
        diagError(285, false, nullptr);
        return 45;
    }
}

// ---- files -----------------------------------------------------------------

// A directory opens for reading here, but it is no file a compile can use.
zqbool fileExists(const char *name) {
    if (name == nullptr || *name == '\0')
        return zqFalse;
    // stat follows symbolic links, so a link to a directory is refused too.
    struct stat info;
    if (stat(name, &info) != 0 || S_ISDIR(info.st_mode))
        return zqFalse;
    // stat can succeed on a file that may not be read; only opening it proves that it can be. File
    // numbers start at 1, so 0 means failure.
    int32_t f = hostFileOpen(name, hfmBinaryRead);
    if (f == 0)
        return zqFalse;
    hostFileClose(f);
    return zqTrue;
}

// Looks at the first 4 bytes (missing ones count as 0), longest marks first so
// FF FE 00 00 is UTF-32LE rather than UTF-16LE, and leaves the file just
// after the mark.
int32_t fileSkipBom(int32_t fileNumber) {
    if (!hostFileSeek(fileNumber, 1))
        return encNone;
    unsigned char b[4] = {0, 0, 0, 0};
    hostFileRead(fileNumber, b, 4);

    int32_t encoding = encNone;
    // File positions count from 1, so this is the mark's length plus one: 4 after the three UTF-8
    // bytes, and 1, the start of the file, when no mark matches.
    int64_t position = 1;
    if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) {
        encoding = encUtf32Be;
        position = 5;
    } else if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00) {
        encoding = encUtf32Le;
        position = 5;
    } else if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        encoding = encUtf8;
        position = 4;
    } else if (b[0] == 0xFF && b[1] == 0xFE) {
        encoding = encUtf16Le;
        position = 3;
    } else if (b[0] == 0xFE && b[1] == 0xFF) {
        encoding = encUtf16Be;
        position = 3;
    }
    hostFileSeek(fileNumber, position);
    return encoding;
}

// ---- identifiers and quoting -----------------------------------------------

void zstrUpperCopy(const char *source, char *destination) {
    if (destination == nullptr)
        return;
    if (source == nullptr) {
        *destination = '\0';
        return;
    }
    // Testing after the copy carries the terminating zero across too, so the destination needs the
    // source's length plus one byte.
    do {
        char c = *source;
        *destination++ = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
    } while (*source++ != '\0');
}

// Works byte by byte in place, so the length stays the same and a two-byte UTF-8 letter becomes
// "zz". Different names can end up equal: "a-b" and "a.b" both give "azb". A leading digit is
// kept, so the result may still fail isIdentifier.
void identSanitize(char *text) {
    if (text == nullptr)
        return;
    for (; *text != '\0'; text++)
        if (!isAsciiLetter(*text) && !isAsciiDigit(*text) && *text != '_')
            *text = 'z';
}

void identSanitize(std::string &text) {
    for (char &c : text)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_')
            c = 'z';
}

zqbool isIdentifier(const char *text) {
    if (text == nullptr || *text == '\0')
        return zqFalse;
    // A digit is allowed from the second character on: "_1" passes, "1a" does not.
    if (!isAsciiLetter(*text) && *text != '_')
        return zqFalse;
    for (const char *p = text + 1; *p != '\0'; p++)
        if (!isAsciiLetter(*p) && !isAsciiDigit(*p) && *p != '_')
            return zqFalse;
    return zqTrue;
}

zqbool isQuoted(const std::string &text) {
    // Without this, a lone quote character would count as both its opening and closing quote.
    if (text.size() < 2)
        return zqFalse;
    char first = text.front(), last = text.back();
    return ((first == '"' && last == '"') || (first == '\'' && last == '\'')) ? zqTrue : zqFalse;
}

// Only the outer pair is removed; quotes inside stay as they are.
std::string unquote(const std::string &text) {
    return isQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

// ---- paths -----------------------------------------------------------------

int32_t pathExtPosition(const std::string &path) {
    size_t dot = path.rfind('.');
    size_t sep = lastSep(path);
    // A dot before the last separator belongs to a folder: "a.b/c" has its dot at 1 and its
    // separator at 3, so the result is 5, the path's size. pathWithoutExt then keeps the whole
    // path.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return (int32_t)path.size();
    return (int32_t)dot;
}

std::string pathWithoutExt(const std::string &path) { return path.substr(0, pathExtPosition(path)); }

// The extension comes back in lower case and without its dot: "x.TAR.GZ" gives "gz". A name ending
// in a dot and a name without one both give an empty text.
std::string pathExtension(const std::string &path) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return "";
    std::string ext = path.substr(dot + 1);
    if (ext.find_first_of("/\\") != std::string::npos)
        return "";
    for (char &c : ext)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return ext;
}

std::string pathFileName(const std::string &path) {
    size_t sep = lastSep(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The separator stays on the directory, so pathDirectory plus pathFileName always rebuilds the
// path.
std::string pathDirectory(const std::string &path) {
    size_t sep = lastSep(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

void pathSetSeparators(char *text, char sep) {
    if (text == nullptr)
        return;
    for (; *text != '\0'; text++)
        if (isSep(*text))
            *text = sep;
}

void pathSetSeparators(std::string &text, char sep) {
    for (char &c : text)
        if (isSep(c))
            c = sep;
}

// A root keeps its separator: without it "/" would be empty and "c:\" would
// name the drive's current directory instead of its root.
std::string pathTrimTrailingSep(const std::string &path) {
    if (path.empty() || !isSep(path.back()))
        return path;
    if (path.size() == 1)
        return path;
    if (path.size() == 3 && path[1] == ':')
        return path;
    return path.substr(0, path.size() - 1);
}

zqbool pathHasDrive(const char *text) {
    // The test for an empty text comes first, so text[1] is at worst the terminating zero.
    return (text != nullptr && text[0] != '\0' && text[1] == ':') ? zqTrue : zqFalse;
}

std::string currentDirectory() { return pathTrimTrailingSep(hostCurrentDirectory()); }

// Either separator may follow the directory; the root directory already ends
// in one.
std::string pathRelativeToCurrent(const std::string &path) {
    std::string dir = currentDirectory();
    // An empty directory means that it could not be determined. A path equal to the directory is
    // returned whole rather than as an empty text.
    if (dir.empty() || path.size() <= dir.size() || path.compare(0, dir.size(), dir) != 0)
        return path;
    if (isSep(dir.back()))
        return path.substr(dir.size());
    // A matching prefix must end at a folder boundary: with directory "/w/ab", "/w/abc/x" stays
    // whole, while "/w/ab/x" becomes "x".
    if (!isSep(path[dir.size()]))
        return path;
    return path.substr(dir.size() + 1);
}
