// ir-gas64-debug: the debug records of the 64-bit backend. Every record
// (in the stabs notation) is collected in memory and written at module end
// into two sections of our own: ".dbgdat", 16 bytes per record (32-bit
// string offset, 16-bit type, 16-bit description, 64-bit value), and
// ".dbgstr", the NUL-terminated texts the records point into.
#include <cstdio>
#include <string>
#include <vector>

#include "emit-x86.h"
#include "ir-gas64.h"
#include "hlp-str.h"
#include "hlp.h"
#include "lex.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-var.h"
#include "symb.h"
#include "zq-include.h"
#include "zq-module.h"

static constexpr const char *compilerText = "zqc 1.0.0";

// Texts are written at module end in the order they were added, so an offset stays right only
// while this order is kept and no entry is removed.
struct Gas64DbgString {
    int64_t offset;
    std::string text;
};

// The value is assembler text, not a number: it may name a label or a difference of labels whose
// address is known only when the output is assembled.
struct Gas64DbgRecord {
    int32_t strOffset;
    int32_t type;
    int32_t desc;
    std::string value;
};

// The one module-global state record of the debug records.
struct Gas64DebugState {
    int32_t typeCounter;        // next type number to hand out
    int32_t pendingLine;        // line whose record waits for the next line written, -1 none
    std::string lastSourceFile; // named by the last N_SOL record, kept across modules
    std::string lineSourceFile; // named by the latest line marker
    SymbolRecord *currentProc;  // base of every label-minus-procedure value
    std::vector<Gas64DbgString> strings;
    std::vector<Gas64DbgRecord> records;
    int64_t nextStrOffset;      // offset the next new string gets in ".dbgstr"
};

// String offsets start at 1 because byte 0 of the string section is a lone zero byte, which serves
// as the empty text.
static Gas64DebugState dbg = {1, -1, {}, {}, nullptr, {}, {}, 1};

enum : int32_t {
    nSo = 100, nSol = 132, nFun = 36, nSline = 68, nLsym = 128, nPsym = 160, nStsym = 38,
    nLcsym = 40, nMain = 42, nRbrac = 224,
};

// The entry order matters: each text carries its own number, 1 to 17, and gas64DbgStart raises the
// type counter once per entry, so the first number free for a program's own types is 18. A new
// entry must take the next number in line.
static const char *const predefTypes[17] = {
    "integer:t1=-1", "void:t7=-11", "byte:t2=-6", "ubyte:t3=-5", "char:t4=-2", "short:t5=-3",
    "ushort:t6=-7", "uinteger:t8=-8", "longint:t9=-31", "ulongint:t10=-32", "single:t11=-12",
    "double:t12=-13", "string:t13=s24data:*2,0,64;len:1,64,64;size:1,128,64;;", "fixstr:t14=-2",
    "pchar:t15=*4;", "boolean:t16=@s8;-16", "va_list:t17=-11",
};

// The type number of each base type; integer and uinteger are 64 bits wide.
static const int32_t typeOfDtype[26] = {
    7, 16, 2, 3, 4, 5, 6, 6, 9, 10, 9, 1, 8, 9, 10, 11, 12, 13, 14, 17, 0, 0, 0, 0, 0, 0,
};

bool gas64DbgOn() { return coreOptionGet(optDebugInfo) != 0; }

// Returns the offset of a text. With noDedup false, an equal text already stored is reused;
// otherwise the text is appended. The extra 1 counts the closing NUL: "DUMMY", added first, sits
// at 1 and takes 6 bytes, so the next text starts at 7.
static int32_t addString(const std::string &text, bool noDedup) {
    if (!noDedup)
        for (const Gas64DbgString &s : dbg.strings)
            if (s.text == text) return int32_t(s.offset);
    dbg.strings.push_back({dbg.nextStrOffset, text});
    dbg.nextStrOffset += int64_t(text.size()) + 1;
    return int32_t(dbg.strings.back().offset);
}

static void addRecord(const std::string &text, int32_t type, int32_t desc, const std::string &value) {
    // Only the source names of N_SO and N_SOL records are searched for and shared; other texts are
    // appended without the linear search. An empty text points at offset 0.
    int32_t offset = text.empty() ? 0 : addString(text, type != nSo && type != nSol);
    dbg.records.push_back({offset, type, int32_t(int16_t(desc)), value});
}

static std::string newLabel() { return symtabNewLabelName(); }

// Outside a procedure the base is "0", so that "label-0" is still an expression the assembler
// accepts.
static std::string procName() {
    return dbg.currentProc != nullptr ? gas64SymName(dbg.currentProc) : std::string("0");
}

// A label written here and the record of its distance from the procedure.
static void labelRecord(int32_t type, int32_t desc) {
    std::string label = newLabel();
    // The label marks the current output position, so callers must come here exactly when the code
    // they describe is about to be written.
    gas64EmitRaw(label + ":");
    addRecord("", type, desc, label + "-" + procName());
}

void gas64DbgStart(const char *fileName) {
    dbg.typeCounter = 1;
    dbg.strings.clear();
    dbg.strings.reserve(1000);
    dbg.records.clear();
    dbg.records.reserve(1000);
    dbg.nextStrOffset = 1;
    dbg.pendingLine = -1;
    std::string name = fileName != nullptr ? fileName : "";
    gas64EmitRaw(".file \"" + std::string(litToOctalEscapes(name.c_str())) + "\"");
    // The label is named before it is written because the records below only store its name as
    // text; it is placed in the output after them.
    std::string start = newLabel();
    addRecord("DUMMY", 0, 0, "0");
    addRecord(compilerText, 255, 0, "0");
    if (!pathHasDrive(name.c_str())) addRecord(std::string(currentDirectory()) + "/", nSo, 0, start);
    addRecord(name, nSo, 0, start);
    gas64EmitRaw(start + ":");
    for (const char *text : predefTypes) {
        addRecord(text, nLsym, 0, "0");
        dbg.typeCounter++;
    }
}

void gas64DbgSourceFile(const std::string &name) {
    if (name == dbg.lastSourceFile) return;
    addRecord(name, nSol, 0, "0");
    dbg.lastSourceFile = name;
}

// ---- type strings ----

static std::string typeString(SymbolRecord *sym, int64_t countHint);

static std::string num(int64_t n) { return std::to_string(n); }

static void structType(SymbolRecord *udt, int64_t countHint) {
    // The number is stored before the fields are walked. A field that points back to this
    // structure then finds it set and refers to it, where it would otherwise recurse without end.
    // Field types that need records of their own add them first: an outer structure may be 18 and
    // its inner one 19, with the record of 19 ahead.
    int32_t n = dbg.typeCounter++;
    udt->udt.debugTypeNum = n;
    std::string text = std::string(symtabEmitName(udt)) + ":Tt" + num(n) + "=s" + num(udt->length);
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr; f = symtabNextField(f)) {
        if (f->attrs & saDynamic) continue;
        text += stabsFieldEntry(f, typeString(f, countHint));
    }
    addRecord(text + ";", nLsym, 0, "0");
}

static void enumType(SymbolRecord *enm) {
    int32_t n = dbg.typeCounter++;
    enm->enm.debugTypeNum = n;
    // Two constants red = 0 and green = 1 in an enum named Color with number 18 give
    // "Color:T18=ered:0,green:1,;".
    std::string text = std::string(symtabEmitName(enm)) + ":T" + num(n) + "=e";
    for (SymbolRecord *c = symtabEnumFirstConst(enm); c != nullptr; c = symtabEnumNextConst(c))
        text += std::string(c->id != nullptr ? c->id : "") + ":" + num(c->con.value.intValue) + ",";
    addRecord(text + ";", nLsym, 0, "0");
}

// Pointer levels from the outermost, then the base type.
static std::string typeOf(uint32_t type, SymbolRecord *subtype, int64_t count) {
    std::string text;
    // Each level takes a fresh number and is defined in place. With the counter at 18, a pointer
    // to a pointer to type 1 becomes "18=*19=*1" and leaves the counter at 20.
    for (int32_t depth = typePtrDepth(type); depth > 0; depth--) {
        int32_t n = dbg.typeCounter++;
        text += num(n) + "=*";
    }
    int32_t base = typeBase(type);
    switch (base) {
    case btEnum:
        if (subtype == nullptr) return text + "9";
        // The definition is made on first use and adds its own record at once, so it precedes the
        // record whose text is being built here. Later uses find the stored number.
        if (subtype->enm.debugTypeNum <= 0) enumType(subtype);
        return text + num(subtype->enm.debugTypeNum);
    case btStruct:
        if (subtype == nullptr) return text + "7";
        if (subtype->udt.debugTypeNum <= 0) structType(subtype, count);
        return text + num(subtype->udt.debugTypeNum);
    case btFunction: {
        int32_t n = dbg.typeCounter++;
        text += num(n) + "=f";
        return text + (subtype != nullptr ? typeString(subtype, 0) : "7");
    }
    case btFwdRef: return text + "7";
    // A base type outside the table is described as void, number 7.
    default: return text + num(base >= 0 && base < 26 ? typeOfDtype[base] : 7);
    }
}

static std::string typeString(SymbolRecord *sym, int64_t countHint) {
    if (sym == nullptr) return "7";
    // A procedure is described by its result type alone; this also serves the function pointer
    // case in typeOf.
    if (sym->symClass == scProc) return typeOf(sym->proc.realType, sym->proc.realSubtype, 0);
    uint32_t type = sym->type;
    SymbolRecord *subtype = sym->subtype;
    int64_t count = 0;
    std::string text;
    // An array passed by descriptor is shown as the descriptor structure. Its dimension count
    // travels down through typeOf and structType to the array ranges of the structure's fields.
    if (sym->attrs & saParamByDesc) {
        type = btStruct;
        subtype = sym->var.descType;
        count = sym->var.dimCount;
    } else if (sym->symClass == scVariable || sym->symClass == scField) {
        // A reference variable holds an address, so it is described with one more pointer level.
        if (sym->attrs & saRefVar) type = typeAddPtr(type);
        if (sym->var.dimCount > 0 && sym->var.dims != nullptr) {
            // The array takes its number before the element type takes any, since the text reads
            // from the outside in: number, ranges, then element.
            int32_t n = dbg.typeCounter++;
            text = num(n) + "=";
            text += stabsArrayRanges(sym, countHint);
        }
        if ((sym->attrs & saDescriptor) && sym->var.array != nullptr) count = sym->var.array->var.dimCount;
    }
    // A negative dimension count is treated as one dimension.
    if (count < 0) count = 1;
    return text + typeOf(type, subtype, count);
}

// ---- procedures, lines and variables ----

void gas64DbgProcBegin(SymbolRecord *proc) {
    gas64DbgSourceFile(core.inputFile.name);
    std::string text;
    // The extension must exist before its backend slots are used: slot 4 is read below for every
    // procedure, not just the main one.
    symtabEnsureProcExt(proc);
    if (proc->status & ssMainProc) {
        addRecord(coreEntryProcName(), nMain, 1, gas64SymName(proc));
        proc->proc.ext->backend[4] = 1;
        proc->proc.ext->backend[5] = lexerCurrent != nullptr ? lexerCurrent->line : 0;
        text = coreEntryProcName();
    } else {
        text = symtabEmitName(proc);
    }
    // This must be set before any label record of the procedure, as line, epilogue and end records
    // are all measured from it. A line marker still waiting from earlier code is dropped so that
    // it cannot land in this procedure.
    dbg.currentProc = proc;
    dbg.pendingLine = -1;
    text += (proc->attrs & saPublic) ? ":F" : ":f";
    addRecord(text + typeString(proc, 0), nFun, int32_t(proc->proc.ext->backend[4]), gas64SymName(proc));
    addRecord("", nSline, 1, "0");
}

// Before the first line written after a line marker: the line's label.
void gas64DbgLineRecord() {
    // Outside a procedure body the marker is left waiting, not lost.
    if (dbg.pendingLine < 0 || gas64.sectionSel != g64ProcBody) return;
    int32_t line = dbg.pendingLine;
    dbg.pendingLine = -1;
    // The file record has to come before the line record, because a line belongs to the source
    // file named last.
    gas64DbgSourceFile(dbg.lineSourceFile);
    labelRecord(nSline, line);
}

void gas64DbgNoLine() { dbg.pendingLine = -1; }

void gas64DbgProcEpilogue() { labelRecord(nRbrac, 0); }

// An N_FUN record without a name closes the procedure; its value, end label minus procedure, is
// the size of the code in bytes.
void gas64DbgProcEnd() { labelRecord(nFun, 0); }

void gas64DbgGlobalVar(SymbolRecord *sym, int32_t kind) {
    if (sym->attrs & saLocal) return;
    std::string text = symtabEmitName(sym);
    if (sym->attrs & (saPublic | saCommon)) text += ":G";
    else if (sym->attrs & saStatic) text += ":S";
    else text += ":";
    // Kind 1 selects the record type for initialised data, any other kind the one for
    // uninitialised data.
    addRecord(text + typeString(sym, 0), kind == 1 ? nStsym : nLcsym, 0, gas64SymName(sym));
}

// A variable on the stack is recorded by its frame offset, a static one by its symbol name. A
// static that is never accessed gets no record.
void gas64DbgLocalVar(SymbolRecord *sym, bool isStatic) {
    std::string text = sym->id != nullptr ? sym->id : "";
    if (!isStatic) {
        addRecord(text + ":" + typeString(sym, 0), nLsym, 0, num(sym->offset));
        return;
    }
    if (!(sym->status & ssAccessed)) return;
    addRecord(text + ":V" + typeString(sym, 0), sym->var.initTree != nullptr ? nStsym : nLcsym, 0,
              gas64SymName(sym));
}

void gas64DbgParam(SymbolRecord *sym) {
    std::string text = std::string(sym->id != nullptr ? sym->id : "") + ":" +
                       ((sym->attrs & saParamByVal) ? "p" : "v");
    addRecord(text + typeString(sym, 0), nPsym, 0, num(sym->offset));
}

// slotDebugInfo: a line marker makes the next line written carry its record.
void gas64EmitDebug(int32_t op, SymbolRecord *, intptr_t line, intptr_t fileName) {
    switch (op) {
    case opDbgLineIni: {
        // the file comes as its key in the included-file set
        const char *name = coreFileKeyName(reinterpret_cast<const char *>(fileName));
        dbg.lineSourceFile = name != nullptr ? name : core.inputFile.name;
        // A second marker arriving before any line is written replaces the first, so only the
        // latest line gets a record.
        dbg.pendingLine = int32_t(line);
        break;
    }
    case opDbgLineEnd:
    case opDbgScopeIni:
    case opDbgScopeEnd: break;
    default:
        gas64Fault("Other emitdbg not handled=" + num(op) + "for ref AST_OP_DBG_LINEEND=114");
        break;
    }
}

// ---- module end ----

// A text in an .ascii string: backslashes doubled, and a double quote or a
// control character (which would end or break the string) in octal.
static std::string asciiBody(const std::string &text) {
    std::string out;
    for (char c : text) {
        // The unsigned copy keeps bytes above 127 from comparing as negative and being escaped as
        // control characters.
        auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"' || u < 32) {
            char esc[8];
            // Three digits are always written, a quote as \042, so a digit that follows in the
            // text is not read as part of the escape. Each escape assembles to one byte, which
            // keeps the offsets counted by addString right.
            std::snprintf(esc, sizeof esc, "\\%03o", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out;
}

// Runs last: it closes the source with an unnamed N_SO record at the end of the code, then writes
// both tables and empties them. Records added after the first loop would not reach the output.
void gas64DbgModuleEnd() {
    std::string end = newLabel();
    gas64SetSection(".text");
    gas64EmitRaw(end + ":");
    addRecord("", nSo, 0, end);
    bool linux = gas64IsSysV();
    gas64SetSection(linux ? ".dbgdat,\"a\"" : ".dbgdat,\"dr\"");
    for (const Gas64DbgRecord &r : dbg.records) {
        // The casts to unsigned stop a negative description from spreading into other fields.
        // String offset 7, type 68 and description 1 give 1004400000007 hex, which in
        // little-endian memory lies as offset, type, description.
        uint64_t word = uint64_t(uint32_t(r.strOffset)) | (uint64_t(uint16_t(r.type)) << 32) |
                        (uint64_t(uint16_t(r.desc)) << 48);
        char hex[24];
        std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(word));
        gas64EmitLine(std::string(".quad 0x") + hex + " # " + num(int16_t(r.type)) + " " +
                      num(int16_t(r.desc)) + " " + num(r.strOffset));
        gas64EmitLine(".quad " + r.value);
    }
    gas64SetSection(linux ? ".dbgstr,\"a\"" : ".dbgstr,\"dr\"");
    // This byte is offset 0, the empty text, and the reason why the first stored string starts at
    // 1.
    gas64EmitLine(".byte 0");
    for (const Gas64DbgString &s : dbg.strings)
        gas64EmitLine(".ascii \"" + asciiBody(s.text) + "\\0\"");
    dbg.strings.clear();
    dbg.records.clear();
}
