// hlp-str: text helpers.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "hlp-str.h"

// Temporary bodies: filled in step by step.
void heapZstrAssign(char **target, const char *text) {  }
void heapZstrAssignWide(char **target, const HostWChar *text) {  }
void heapWstrAssign(HostWChar **target, const HostWChar *text) {  }
void heapWstrAssignNarrow(HostWChar **target, const char *text) {  }
void heapZstrAppend(char **target, const char *text) {  }
void heapZstrAppendWide(char **target, const HostWChar *text) {  }
void heapWstrAppend(HostWChar **target, const HostWChar *text) {  }
void heapWstrAppendNarrow(HostWChar **target, const char *text) {  }
char * heapZstrDup(const char *text) { return nullptr; }
HostWChar * heapWstrDup(const HostWChar *text) { return nullptr; }
std::string strReplaceAll(const std::string &text, const std::string &oldText, const std::string &newText) { return {}; }
const HostWChar * wstrReplaceAll(const HostWChar *text, const HostWChar *oldText, const HostWChar *newText) { return nullptr; }
void zstrReplaceChar(char *buffer, int32_t from, int32_t to) {  }
void strSplitAt(const std::string &text, const std::string &delimiter, std::vector<std::string> &array) {  }
bool litHasEscapes(const char *text) { return false; }
bool wlitHasEscapes(const HostWChar *text) { return false; }
const char * litEncodeEscapes(const char *text, int32_t *outLen, zqbool *hasUnicode) { return nullptr; }
const HostWChar * wlitEncodeEscapes(const HostWChar *text, int32_t *outLen) { return nullptr; }
const char * litToOctalEscapes(const char *text) { return nullptr; }
const char * wlitToOctalEscapes(const HostWChar *text) { return nullptr; }
const char * litDecodeBytes(const char *text, int32_t *length) { return nullptr; }
const uint32_t * wlitDecodeBytes(const HostWChar *text, int32_t *length) { return nullptr; }
int32_t escLetterValue(int32_t letter) { return 0; }
int32_t hex4Value(const char *text) { return 0; }
bool charNeedsEscape(int32_t code, int32_t quote) { return false; }
bool isHexDigitChar(int32_t code) { return false; }
int32_t strSplitWords(const std::string &text, std::vector<std::string> &array) { return 0; }
int32_t strSplitMacroArgs(const char *text, std::vector<std::string> &array) { return 0; }
