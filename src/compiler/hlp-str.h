// hlp-str: text helpers every subsystem shares: strings kept in single heap
// blocks, replace-all and splitting, the codec of the compiler's internal
// escape-coded literal form, the splitters of the built-in text macros, and
// the character tests of the C and LLVM backends.
//
// Internal escape-coded form: bytes stand for themselves, except that the
// escape mark (27) introduces a numeric escape (mark, digit count 1..3, the
// octal digits; wide texts: count 1..6, decoders take up to 11), a letter
// escape (mark, the character), a \u escape (mark, 'u', four hex digits) or a
// \U escape (mark, 'U', four digits, mark, 'U', four digits).
//
// The results of the codec operations live in buffers owned by this module,
// one per operation: each stays valid until the next call of the same
// operation.
#pragma once

#include <string>
#include <vector>

#include "host.h"
#include "zq.h"

constexpr int32_t litEscapeMark = 27;

// ---- heap strings: null or one heap block holding the text and its NUL ----

void heapZstrAssign(char **target, const char *text);
void heapZstrAssignWide(char **target, const HostWChar *text);
void heapWstrAssign(HostWChar **target, const HostWChar *text);
void heapWstrAssignNarrow(HostWChar **target, const char *text);
void heapZstrAppend(char **target, const char *text);
void heapZstrAppendWide(char **target, const HostWChar *text);
void heapWstrAppend(HostWChar **target, const HostWChar *text);
void heapWstrAppendNarrow(HostWChar **target, const char *text);
// A new block holding a copy (a 1-character block for an empty or null text).
char *heapZstrDup(const char *text);
HostWChar *heapWstrDup(const HostWChar *text);

// ---- replace and split ----

// Every occurrence of oldText replaced by newText, left to right; inserted
// text is never searched again. An empty oldText leaves the text unchanged.
std::string strReplaceAll(const std::string &text, const std::string &oldText,
                          const std::string &newText);
// The wide twin; the result lives in a module-owned buffer.
const HostWChar *wstrReplaceAll(const HostWChar *text, const HostWChar *oldText,
                                const HostWChar *newText);
void zstrReplaceChar(char *buffer, int32_t from, int32_t to);
// The pieces between the delimiters: k delimiters give k + 1 pieces; none
// (or an empty delimiter) gives the whole text as the only piece.
void strSplitAt(const std::string &text, const std::string &delimiter,
                std::vector<std::string> &array);

// ---- literal escape codec ----

// A backslash followed by " & 0-9 \ U a b f l n r t u v.
bool litHasEscapes(const char *text);
bool wlitHasEscapes(const HostWChar *text);
// Source escapes -> internal form. outLen: the literal's length as recorded;
// hasUnicode: a \u or \U escape was seen. Reports warning 8 for a number
// above 255 (wide: 65535).
const char *litEncodeEscapes(const char *text, int32_t *outLen, zqbool *hasUnicode);
const HostWChar *wlitEncodeEscapes(const HostWChar *text, int32_t *outLen);
// Internal form -> the body of a double-quoted assembler or C string.
const char *litToOctalEscapes(const char *text);
// Wide internal form -> the body of a double-quoted byte string holding the
// literal as target wide characters (every byte escaped); null for an empty text.
const char *wlitToOctalEscapes(const HostWChar *text);
// The body of a double-quoted assembler string -> the bytes it stands for:
// \ooo octal, \ and a letter, \\ and \"; a pair of unescaped quotes (closing
// and reopening) stands for nothing.
std::string litOctalEscapesToBytes(const char *body);
// Internal form -> the raw bytes (NUL-terminated; length counts embedded NULs).
const char *litDecodeBytes(const char *text, int32_t *length);
// Wide internal form -> one code per unit. The host's wide character is a
// single byte, too narrow for codes up to 65535, so the codes come as 32-bit
// values (a 0 terminates the array; length counts every unit).
const uint32_t *wlitDecodeBytes(const HostWChar *text, int32_t *length);
// Wide internal form -> the UTF-8 bytes of its characters (a \U escape is
// one code point) as text between double quotes, as litToOctalEscapes
// writes bytes.
const char *wlitToUtf8Escapes(const HostWChar *text);
// a 7, b 8, f 12, l 10, n 10, r 13, t 9, v 11; anything else stands for itself.
int32_t escLetterValue(int32_t letter);
// The first four characters read as hex digits (not validated).
int32_t hex4Value(const char *text);
// Codes below 32, above 126, the backslash, or the quote character.
bool charNeedsEscape(int32_t code, int32_t quote);
bool isHexDigitChar(int32_t code);

// ---- splitters of the built-in text macros ----

// Words separated by blanks (and the character 7); with no word the array is
// left alone and 0 returned.
int32_t strSplitWords(const std::string &text, std::vector<std::string> &array);
// A macro argument list split at commas outside parentheses, strings and
// comments; null text gives 0.
int32_t strSplitMacroArgs(const char *text, std::vector<std::string> &array);
