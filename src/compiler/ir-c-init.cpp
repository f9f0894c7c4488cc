// ir-c-init: static initialisers collected into one C initialiser text with
// nested braces, and the compile-time-info array of a module compiled as an
// object only.
#include <cinttypes>
#include <cstdio>

#include "hlp-str.h"
#include "ir-c.h"

// The item type of a scalar initialiser: base and pointer depth, one level
// more for a reference variable.
static TypeWord itemType(const SymbolRecord *sym) {
    TypeWord t = typeLow(sym->type);
    if (sym->attrs & saRefVar) t = typeAddPtr(t);
    return t;
}

static void separator() {
    if (cbe.varIniDepth > 0) cbe.varIniText += ", ";
}

static void appendItem(SymbolRecord *sym, CbeExprItem *item) {
    item = cbeCastItem(itemType(sym), sym->subtype, item);
    cbe.varIniText += cbeRenderExpr(item, false);
    separator();
}

void cbeVarIniBegin(SymbolRecord *) {
    cbe.varIniText.clear();
    cbe.varIniDepth = 0;
}

void cbeVarIniEnd(SymbolRecord *sym) {
    cbeEmitVarDecl(zqFalse, sym, cbe.varIniText.c_str());
    cbe.varIniText.clear();
}

void cbeVarIniInt(SymbolRecord *sym, int64_t value) {
    TypeWord t = itemType(sym);
    if (t == btBoolean && value != 0) value = 1;
    appendItem(sym, cbeNewIntItem(value, t));
}

void cbeVarIniFloat(SymbolRecord *sym, double value) {
    appendItem(sym, cbeNewFloatItem(value, itemType(sym)));
}

void cbeVarIniAddr(SymbolRecord *sym, SymbolRecord *target, int64_t offset) {
    appendItem(sym, cbeNewSymOffsetItem(target, offset));
}

void cbeVarIniStr(int64_t capacity, const char *text, int64_t length) {
    int64_t n = length < capacity ? length : capacity;
    int32_t decoded = 0;
    const char *bytes = litDecodeBytes(text != nullptr ? text : "", &decoded);
    if (n > decoded) n = decoded;
    if (n < 0) n = 0;
    cbeStringLiteral(cbe.varIniText, bytes, n);
    separator();
}

void cbeVarIniWstr(int64_t capacity, const char *text, int64_t length) {
    int64_t n = length < capacity ? length : capacity;
    int32_t decoded = 0;
    const uint32_t *chars = wlitDecodeBytes(text != nullptr ? text : "", &decoded);
    if (n > decoded) n = decoded;
    if (n < 0) n = 0;
    cbe.varIniText += "{ ";
    int32_t digits = 2 * cbeWcharSize();
    for (int64_t i = 0; i < n; i++) {
        if (i > 0) cbe.varIniText += ", ";
        uint32_t c = chars[i];
        if (c < 32 || c > 126 || c == '\\' || c == '\'') {
            char hex[24];
            std::snprintf(hex, sizeof hex, "L'\\x%0*" PRIX32 "'", digits, c);
            cbe.varIniText += hex;
        } else {
            cbe.varIniText += "L'";
            cbe.varIniText += char(c);
            cbe.varIniText += "'";
        }
    }
    cbe.varIniText += " }";
    separator();
}

void cbeVarIniPad(int64_t) {}

void cbeVarIniScopeBegin(SymbolRecord *, zqbool) {
    cbe.varIniDepth++;
    cbe.varIniText += "{ ";
}

void cbeVarIniScopeEnd() {
    std::string &t = cbe.varIniText;
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, ", ") == 0) t.resize(t.size() - 2);
    t += " }";
    cbe.varIniDepth--;
    separator();
}

// ---- compile-time info ----

// The strings are separated by "\000": three octal digits, so a following
// digit can never become part of the escape. Characters C would not take
// as they are inside a literal are escaped the same way.
static const char ctInfoSeparator[] = "\\000";

void cbeCtInfoBegin() {
    cbeEmitLine("", zqTrue);
    cbe.ctInfoText = "static const char ";
    cbe.ctInfoText += coreOptionGet(optTargetOs) == osDarwin
                          ? "__attribute__((used, section(\"__DATA,zqctinf\"))) "
                          : "__attribute__((used, section(\".zqctinf\"))) ";
    cbe.ctInfoText += "__zqctinf[] = \"";
}

// The text comes escaped for assembler text; its bytes are written anew.
void cbeCtInfoString(const char *text) {
    for (char byte : litOctalEscapesToBytes(text)) {
        auto c = static_cast<unsigned char>(byte);
        if (c < 32 || c > 126 || c == '\\' || c == '"' || c == '?') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            cbe.ctInfoText += escape;
        } else {
            cbe.ctInfoText += char(c);
        }
    }
    cbe.ctInfoText += ctInfoSeparator;
}

void cbeCtInfoEnd() {
    std::string &t = cbe.ctInfoText;
    size_t n = sizeof ctInfoSeparator - 1;
    if (t.size() >= n && t.compare(t.size() - n, n, ctInfoSeparator) == 0) t.resize(t.size() - n);
    t += "\";";
    cbeEmitLine(t, zqTrue);
    t.clear();
}
