// ir-llvm-init: static initialisers, built item by item into one definition
// line (arrays as "[ ... ]", structures as "<{ ... }>" with their padding
// items), and the compile-time-info array.
#include <cstring>

#include "diag.h"
#include "hlp-str.h"
#include "ir-llvm.h"
#include "ir.h"
#include "symb-type.h"
#include "symb.h"

// Per structure level: the layout of its type and the next item of it.
struct IniStructLevel {
    std::vector<SymbolRecord *> fields;
    std::vector<int64_t> pads;
    size_t next;
};

static std::vector<IniStructLevel> structLevels(llbeMaxIniScopes);

static std::string &text() {
    return llbe.varIniText;
}

// Padding items of the structure level up to the field's item (or to its
// end when field is null); false when the field has no item of its own.
static bool padUpTo(SymbolRecord *field) {
    int32_t d = llbe.varIniDepth;
    if (d <= 0 || llbe.varIniIsArray[d]) return true;
    IniStructLevel &level = structLevels[size_t(d)];
    size_t i = level.next;
    if (field != nullptr) {
        size_t k = i;
        while (k < level.fields.size() && level.fields[k] != field) k++;
        if (k == level.fields.size()) return false;
    }
    // A padding item is a null field too: toward the end, every item counts.
    while (i < level.fields.size() && (field == nullptr || level.fields[i] != field)) {
        if (level.fields[i] == nullptr)
            text() += llbeByteArrayType(level.pads[i]) + " zeroinitializer, ";
        else
            text() += llbeVarType(level.fields[i]) + " zeroinitializer, ";
        i++;
    }
    level.next = field != nullptr ? i + 1 : i;
    return true;
}

// A record level may be opened with the structure itself.
static SymbolRecord *recordType(SymbolRecord *sym) {
    if (sym == nullptr) return nullptr;
    return sym->symClass == scStruct ? sym : sym->subtype;
}

static std::string elementType(SymbolRecord *sym) {
    if (sym->symClass == scStruct) return llbeTypeName(btStruct, sym);
    return llbeTypeName(typeLow(sym->type), sym->subtype);
}

// The type written before an item: nothing at the outermost level; in an
// array level the element type, itself an array for all but the last
// dimension; in a structure level the field's type.
static bool itemType(SymbolRecord *sym) {
    int32_t d = llbe.varIniDepth;
    if (d == 0) return true;
    if (llbe.varIniIsArray[d]) {
        SymbolRecord *array = llbe.varIniSym[d];
        int32_t dim = llbe.varIniDim[d];
        if (array != nullptr && array->symClass != scStruct && array->var.dims != nullptr &&
            dim + 1 < array->var.dimCount)
            text() += llbeArrayTypeFrom(array, dim + 1) + " ";
        else
            text() += elementType(sym) + " ";
        return true;
    }
    if (!padUpTo(sym)) return false;
    text() += sym->symClass == scStruct ? elementType(sym) + " " : llbeVarType(sym) + " ";
    return true;
}

static void separator() {
    if (llbe.varIniDepth > 0) {
        text() += ", ";
        llbe.varIniCount[llbe.varIniDepth]++;
    }
}

// The element count of an array level.
static int64_t levelLength(int32_t d) {
    SymbolRecord *array = llbe.varIniSym[d];
    int32_t dim = llbe.varIniDim[d];
    if (array == nullptr || array->var.dims == nullptr || dim < 0 || dim >= array->var.dimCount)
        return 0;
    return array->var.dims[dim].upper - array->var.dims[dim].lower + 1;
}

// An item of a field the structure's type has no place for (an overlapped
// union member) is built aside and dropped.
struct Dropped {
    std::string saved;
    bool active;
};

static Dropped beginItem(SymbolRecord *sym) {
    Dropped d{{}, false};
    if (!itemType(sym)) {
        d.saved = text();
        d.active = true;
    }
    return d;
}

static void endItem(const Dropped &d) {
    separator();
    if (d.active) text() = d.saved;
}

void llbeVarIniBegin(SymbolRecord *sym) {
    std::string linkage = llbeGlobalLinkage(sym);
    if (linkage == "external ") linkage = "";
    text() = std::string(llbeMangled(sym)) + " = " + linkage + "global " + llbeVarType(sym) + " ";
    llbe.varIniDepth = 0;
    llbe.varIniIsArray[0] = 0;
    llbe.varIniSym[0] = sym;
    llbe.varIniDim[0] = -1;
}

void llbeVarIniEnd(SymbolRecord *sym) {
    llbeEmitLine(text() + llbeDebugGlobal(sym));
    text().clear();
}

void llbeVarIniInt(SymbolRecord *sym, int64_t value) {
    Dropped d = beginItem(sym);
    TypeWord t = typeLow(sym->type);
    if (t == btBoolean && value != 0) value = 1;
    if (llbeIsFloat(t)) {
        double v = double(value);
        int64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        text() += llbeFloatConstText(t, bits);
    } else {
        text() += llbeIntConstText(t, sym->subtype, value);
    }
    endItem(d);
}

void llbeVarIniFloat(SymbolRecord *sym, double value) {
    Dropped d = beginItem(sym);
    TypeWord t = typeLow(sym->type);
    if (llbeIsFloat(t)) {
        int64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        text() += llbeFloatConstText(t, bits);
    } else {
        text() += llbeIntConstText(t, sym->subtype, int64_t(value));
    }
    endItem(d);
}

void llbeVarIniAddr(SymbolRecord *sym, SymbolRecord *target, int64_t offset) {
    Dropped d = beginItem(sym);
    TypeWord a = typeLow(sym->type);
    std::string A = llbeTypeName(a, sym->subtype);
    std::string P;
    std::string e = llbeMangled(target);
    if (target->symClass == scProc) {
        P = llbeProcSignature(target, true, true) + "*";
    } else {
        P = llbeVarType(target) + "*";
    }
    if (offset != 0) {
        std::string I = llbeTypeName(btUinteger, nullptr);
        e = "inttoptr (" + I + " add (" + I + " ptrtoint (" + P + " " + e + " to " + I + "), " + I +
            " " + std::to_string(offset) + ") to " + P + ")";
    }
    if (P != A) {
        const char *op = llbeIsPointer(a) ? "bitcast" : "ptrtoint";
        e = std::string(op) + " (" + P + " " + e + " to " + A + ")";
    }
    text() += e;
    endItem(d);
}

// In a structure, a string item fills the next field of the layout: the
// padding before it is written first.
static void padToNextField() {
    int32_t d = llbe.varIniDepth;
    if (d <= 0 || llbe.varIniIsArray[d]) return;
    IniStructLevel &level = structLevels[size_t(d)];
    while (level.next < level.fields.size() && level.fields[level.next] == nullptr) {
        text() += llbeByteArrayType(level.pads[level.next]) + " zeroinitializer, ";
        level.next++;
    }
    level.next++;
}

// At most capacity characters: the last unit stays the terminator.
static int64_t storedChars(int64_t capacity, int64_t textLen, int64_t decoded) {
    int64_t n = textLen < decoded ? textLen : decoded;
    return n > capacity ? capacity : n;
}

static void stringItem(int64_t bytes, const std::string &body) {
    if (llbe.varIniDepth > 0) text() += llbeByteArrayType(bytes) + " ";
    text() += "c\"" + body + "\"";
}

void llbeVarIniStr(int64_t capacity, const char *str, int64_t textLen) {
    padToNextField();
    int32_t len = 0;
    const char *data = litDecodeBytes(str != nullptr ? str : "", &len);
    std::string body;
    int64_t n = storedChars(capacity, textLen, len);
    llbeStringBytes(body, capacity + 1, data, n);
    stringItem(capacity + 1, body);
    separator();
}

void llbeVarIniWstr(int64_t capacity, const char *wtext, int64_t textLen) {
    padToNextField();
    int32_t len = 0;
    const uint32_t *data = wlitDecodeBytes(wtext != nullptr ? wtext : "", &len);
    std::vector<uint32_t> codes(data, data + len);
    codes.push_back(0);
    int64_t n = storedChars(capacity, textLen, len);
    std::string body;
    llbeWstringBytes(body, capacity + 1, codes.data(), n);
    int32_t w = symtabTypeTable[btWstring].size > 0 ? symtabTypeTable[btWstring].size : 1;
    stringItem((capacity + 1) * w, body);
    separator();
}

// Padding comes from the structure layouts themselves.
void llbeVarIniPad(int64_t) {}

void llbeVarIniScopeBegin(SymbolRecord *sym, zqbool isArray) {
    int32_t parent = llbe.varIniDepth;
    itemType(sym);
    llbe.varIniDepth++;
    if (llbe.varIniDepth >= llbeMaxIniScopes) {
        diagError(21, 0, "global variable/array initializer nesting level too deep (MAXVARINISCOPES=128)");
        llbe.varIniDepth = llbeMaxIniScopes - 1;
    }
    int32_t d = llbe.varIniDepth;
    llbe.varIniIsArray[d] = isArray ? 1 : 0;
    llbe.varIniSym[d] = sym;
    llbe.varIniCount[d] = 0;
    // an inner list of the same array lists the next dimension
    bool sameArray = parent > 0 && llbe.varIniIsArray[parent] && llbe.varIniSym[parent] == sym;
    llbe.varIniDim[d] = isArray ? (sameArray ? llbe.varIniDim[parent] + 1 : 0) : -1;
    if (isArray) {
        text() += "[ ";
        return;
    }
    IniStructLevel &level = structLevels[size_t(d)];
    level.fields.clear();
    level.pads.clear();
    level.next = 0;
    SymbolRecord *udt = recordType(sym);
    if (udt != nullptr && udt->symClass == scStruct) llbeUdtLayout(udt, level.fields, level.pads);
    text() += "<{ ";
}

void llbeVarIniScopeEnd() {
    int32_t d = llbe.varIniDepth;
    if (!llbe.varIniIsArray[d]) {
        padUpTo(nullptr);
    } else {
        // elements the initialiser leaves out are zero
        SymbolRecord *array = llbe.varIniSym[d];
        for (int64_t n = levelLength(d); llbe.varIniCount[d] < n && array != nullptr;) {
            itemType(array);
            text() += "zeroinitializer";
            separator();
        }
    }
    std::string &t = text();
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, ", ") == 0) t.resize(t.size() - 2);
    t += llbe.varIniIsArray[d] ? " ]" : " }>";
    if (llbe.varIniDepth > 0) llbe.varIniDepth--;
    separator();
}

// ---- compile-time info ----
// Every byte is written as an escape, so the array's declared length is the
// count of the strings' bytes and their terminators whatever they hold.

void llbeCtInfoBegin() {
    llbeEmitLine("");
    llbe.ctInfoText.clear();
    llbe.ctInfoLength = 0;
}

// The text comes escaped for assembler text; its bytes are written anew.
void llbeCtInfoString(const char *str) {
    static const char hex[] = "0123456789ABCDEF";
    for (char byte : litOctalEscapesToBytes(str)) {
        auto c = static_cast<unsigned char>(byte);
        llbe.ctInfoText += '\\';
        llbe.ctInfoText += hex[c >> 4];
        llbe.ctInfoText += hex[c & 15];
        llbe.ctInfoLength++;
    }
    llbe.ctInfoText += "\\00";
    llbe.ctInfoLength++;
}

// The array is kept through the compiler-used list: the plain used list
// would give the section the ELF "retain" flag.
void llbeCtInfoEnd() {
    std::string type = llbeByteArrayType(llbe.ctInfoLength);
    bool darwin = coreOptionGet(optTargetOs) == osDarwin;
    llbeEmitLine("@__zqctinf = internal constant " + type + " c\"" + llbe.ctInfoText +
                 "\", section \"" + (darwin ? "__DATA,zqctinf" : ".zqctinf") + "\"");
    llbeEmitLine("@llvm.compiler.used = appending global [1 x i8*] [i8* getelementptr inbounds (" +
                 type + ", " + type + "* @__zqctinf, i32 0, i32 0)], section \"llvm.metadata\"");
    llbe.ctInfoText.clear();
    llbe.ctInfoLength = 0;
}
