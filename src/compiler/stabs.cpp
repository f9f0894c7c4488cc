// stabs: the stabs debug records of the default backend: source files,
// the predeclared types, procedures with their parameters, locals and
// blocks, global and static variables, type descriptors, and one line
// record per source line that produced code.
#include <string>

#include "emit-x86.h"
#include "emit.h"
#include "hlp-str.h"
#include "hlp.h"
#include "symb-enum.h"
#include "symb-label.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-var.h"
#include "zq-include.h"
#include "zq-module.h"

// The writer's module-global state.
struct StabsState {
    // The number that newType hands out next. stabsOpenFile starts it at 1 and steps it once per
    // predeclared text, so with 17 texts the first type made for user code is 18.
    int32_t typeCounter;
    // The source line whose record is still to be written, or 0 when none is waiting.
    int32_t pendingLine;
    // The code count given when the pending line began. The line earns a record if a later count
    // is greater.
    intptr_t pendingCount;
    // Marks where the pending line starts. It carries over to the next line when the pending one
    // produced no code.
    SymbolRecord *lineLabel;
    // Set after a line record is written and at procedure boundaries, so that the next
    // stabsLineBegin makes a fresh label.
    bool needLabel;
    // A copy of the last file key written, so keys are compared by content and not by pointer.
    std::string lastFile;
    bool haveLastFile;
};

static StabsState stabs;

// Indexed by base type. The values are the t numbers of the predeclared texts below, so the two
// tables must change together. The btWstring entry is replaced by stabsPatchWcharType.
static int32_t stabsTypeMap[typeTableRowCount] = {7, 16, 2, 3, 4, 5, 6, 6, 1, 8, 1, 1, 8,
                                                  9, 10, 11, 12, 13, 14, 17, 0, 0, 0, 0, 0, 0};

// The numbers must run from 1 to the count of texts without gaps, because stabsOpenFile finds the
// first free number by counting entries. The order of the texts doesn't matter for that.
static const char *const predeclared[] = {
    "integer:t1=-1", "void:t7=-11", "byte:t2=-6", "ubyte:t3=-5", "char:t4=-2", "short:t5=-3",
    "ushort:t6=-7", "uinteger:t8=-8", "longint:t9=-31", "ulongint:t10=-32", "single:t11=-12",
    "double:t12=-13", "string:t13=s12data:15,0,32;len:1,32,32;size:1,64,32;;", "fixstr:t14=-2",
    "pchar:t15=*4;", "boolean:t16=@s8;-16", "va_list:t17=-11",
};

static bool on() { return coreOptionGet(optDebugInfo) != 0; }

// The text is escaped and quoted, but the value goes out as it stands, so it can be a number, a
// label or a difference of two labels.
static void putStabs(int32_t type, const std::string &text, int32_t other, int32_t desc,
                     const std::string &value) {
    asmqWriteLine(".stabs \"" + std::string(litToOctalEscapes(text.c_str())) + "\"," +
                      std::to_string(type) + "," + std::to_string(other) + "," +
                      std::to_string(desc) + "," + value,
                  zqTrue);
}

// Kept apart from putStabn because emitLine writes the same text with a different flag to
// asmqWriteLine.
static std::string formatStabn(int32_t type, int32_t other, int32_t desc, const std::string &value) {
    return ".stabn " + std::to_string(type) + "," + std::to_string(other) + "," +
           std::to_string(desc) + "," + value;
}

static void putStabn(int32_t type, int32_t other, int32_t desc, const std::string &value) {
    asmqWriteLine(formatStabn(type, other, desc, value), zqTrue);
}

// Line and block records hold addresses relative to the procedure's own symbol, not absolute ones.
static std::string labelDiff(SymbolRecord *label, SymbolRecord *proc) {
    return x86SymName(label) + "-" + x86SymName(proc);
}

static std::string newLabel() { return symtabNewLabelName(); }

void stabsPatchWcharType() {
    int32_t w = core.activeTarget.wcharType;
    // The target's wide character type is itself an index into the map, so wstring shares that
    // type's number. An index of 0 or less, or past the table, gives 6, the ushort text.
    stabsTypeMap[btWstring] = (w > 0 && w < typeTableRowCount) ? stabsTypeMap[w] : 6;
}

void stabsOpenFile(const char *fileName) {
    // The state is reset before the option test, so nothing from an earlier module carries over
    // even when debug output is off.
    stabs.typeCounter = 1;
    stabs.lineLabel = nullptr;
    stabs.haveLastFile = false;
    if (!on()) return;
    std::string start = newLabel();
    asmqWriteLine(std::string(".file \"") + litToOctalEscapes(fileName) + "\"", zqTrue);
    // A name such as C:\x.bas carries its own drive and gets no directory record. For other names
    // the current directory with a closing slash is written first. Testing the first character
    // keeps an empty name from being read past its end.
    if (!(fileName[0] != 0 && fileName[1] == ':'))
        putStabs(100, currentDirectory() + "/", 0, 0, start);
    putStabs(100, fileName, 0, 0, start);
    // The main file is current from the start: its key is written under
    // the name it was opened by, as the debugger looks it up.
    if (core.inputFile.includedItem != nullptr) {
        stabs.lastFile = core.inputFile.includedItem;
        stabs.haveLastFile = true;
    }
    // The records above already refer to the start label. It is defined here, after the section is
    // chosen, so that it marks an address in that section.
    x86ApiSetSection(3, 0);
    x86PutLabel(start);
    for (const char *text : predeclared) {
        putStabs(128, text, 0, 0, "0");
        stabs.typeCounter++;
    }
    asmqWriteLine("", zqFalse);
}

void stabsCloseFile() {
    if (!on()) return;
    x86ApiSetSection(3, 0);
    std::string label = newLabel();
    // A record with an empty name closes the one opened by stabsOpenFile, and its label gives the
    // end address.
    putStabs(100, "", 0, 0, label);
    x86PutLabel(label);
}

// Writes a record when code starts to come from another file, as with an include, and again when
// it returns. A null key or the current file changes nothing.
static void sourceFile(const char *fileKey) {
    if (fileKey == nullptr || (stabs.haveLastFile && stabs.lastFile == fileKey)) return;
    x86ApiSetSection(3, 0);
    std::string label = newLabel();
    putStabs(132, coreFileKeyName(fileKey), 0, 0, label);
    x86PutLabel(label);
    stabs.lastFile = fileKey;
    stabs.haveLastFile = true;
}

static int32_t currentLine() { return lexerCurrent != nullptr ? lexerCurrent->line : 0; }

// Returns a reference into the procedure's extension, so callers can read or assign through it.
// The extension has to be ensured first, since a procedure may not have one yet.
static intptr_t &word(SymbolRecord *proc, int32_t w) {
    symtabEnsureProcExt(proc);
    return proc->proc.ext->backend[w];
}

// Runs whether or not debug output is on. stabsProcOpen reads the stored line later, when the
// lexer has moved past the header.
void stabsProcFirstLine(SymbolRecord *proc) {
    if (proc != nullptr && proc->symClass == scProc) word(proc, xfFirstLine) = currentLine();
}

void stabsProcLastLine(SymbolRecord *proc) {
    if (proc != nullptr && proc->symClass == scProc) word(proc, xfLastLine) = currentLine();
}

// ---- type texts ----

static int32_t newType() { return stabs.typeCounter++; }

// Declared early because the calls form a ring: typeOf may define a struct, whose fields need
// typeText, which calls typeOf again.
static std::string typeText(SymbolRecord *sym, int64_t dimOverride);

// A positive countHint replaces the declared bounds with one zero-based range: 10 gives
// "ar1;0;9;". Otherwise the dimensions follow one another, so (1 to 3, 0 to 4) gives
// "ar1;1;3;ar1;0;4;". The 1 after "ar" is the integer type used as index.
std::string stabsArrayRanges(const SymbolRecord *sym, int64_t countHint) {
    if (countHint > 0) return "ar1;0;" + std::to_string(countHint - 1) + ";";
    std::string text;
    for (int32_t i = 0; i < sym->var.dimCount; i++)
        text += "ar1;" + std::to_string(sym->var.dims[i].lower) + ";" + std::to_string(sym->var.dims[i].upper) + ";";
    return text;
}

// A bitfield starts at its bit within the field's bytes and is as wide as
// its bits.
std::string stabsFieldEntry(const SymbolRecord *field, const std::string &typeText) {
    // Offsets and sizes are kept in bytes but written in bits. A 4-byte integer x at offset 4
    // gives "x:1,32,32;", while a bitfield there with bitPos 3 and bitWidth 5 ends in ",35,5;".
    int64_t bits = field->offset * 8, width = symtabVarByteSize(field) * 8;
    if (field->var.bitWidth > 0) {
        bits += field->var.bitPos;
        width = field->var.bitWidth;
    }
    return std::string(field->id != nullptr ? field->id : "") + ":" + typeText + "," + std::to_string(bits) + "," +
           std::to_string(width) + ";";
}

static void defineUdt(SymbolRecord *udt, int64_t d) {
    int32_t n = newType();
    // The number is stored before the fields are visited. A struct holding a pointer to itself
    // then finds its number and refers to it; without this the recursion would not end.
    udt->udt.debugTypeNum = n;
    std::string text = std::string(symtabEmitName(udt)) + ":Tt" + std::to_string(n) + "=s" +
                       std::to_string(udt->length);
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr; f = symtabNextField(f)) {
        if (f->attrs & saDynamic) continue;
        // Passing d down lets an array field take d entries in place of its own bounds, which is
        // how a descriptor's dimTB shows the real dimension count. Types first met here write
        // their own records at once, ahead of this one.
        text += stabsFieldEntry(f, typeText(f, d));
    }
    text += ";";
    putStabs(128, text, 0, 0, "0");
}

static void defineEnum(SymbolRecord *enm) {
    int32_t n = newType();
    enm->enm.debugTypeNum = n;
    // The constants follow as name and value pairs, so RED = 0 and BLUE = 1 end the text with
    // "=eRED:0,BLUE:1,;".
    std::string text = std::string(symtabEmitName(enm)) + ":T" + std::to_string(n) + "=e";
    for (SymbolRecord *c = symtabEnumFirstConst(enm); c != nullptr; c = symtabEnumNextConst(c))
        text += std::string(c->id != nullptr ? c->id : "") + ":" + std::to_string(c->con.value.intValue) + ",";
    text += ";";
    putStabs(128, text, 0, 0, "0");
}

// Returns the text that refers to a type, writing the record of an enum or struct on its first
// use. That record goes out at once, so a caller must finish composing its own text before writing
// it.
static std::string typeOf(TypeWord type, SymbolRecord *subtype, int64_t d) {
    std::string text;
    // Pointer levels are defined inline, each under a new number. With 18 as the next number, a
    // pointer to a pointer to integer becomes "18=*19=*1".
    for (int32_t depth = typePtrDepth(type); depth > 0; depth--) text += std::to_string(newType()) + "=*";
    int32_t base = typeBase(type);
    switch (base) {
    case btEnum:
        if (subtype != nullptr) {
            if (subtype->enm.debugTypeNum <= 0) defineEnum(subtype);
            return text + std::to_string(subtype->enm.debugTypeNum);
        }
        // An enum without a symbol is shown as integer; a struct without one becomes void, number
        // 7.
        return text + "1";
    case btStruct:
        if (subtype != nullptr) {
            if (subtype->udt.debugTypeNum <= 0) defineUdt(subtype, d);
            return text + std::to_string(subtype->udt.debugTypeNum);
        }
        return text + "7";
    case btFunction:
        text += std::to_string(newType()) + "=f";
        // A function type is followed by its result type, or by void when no procedure symbol is
        // known.
        return text + (subtype != nullptr ? typeOf(subtype->type, subtype->subtype, 0) : "7");
    case btFwdRef: return text + "7";
    default: return text + std::to_string(stabsTypeMap[base]);
    }
}

static std::string typeText(SymbolRecord *sym, int64_t dimOverride) {
    if (sym == nullptr) return "7";
    // For a procedure the text describes its result, which is what the record in stabsProcOpen
    // needs after ":F" or ":f".
    if (sym->symClass == scProc) return typeOf(sym->proc.realType, sym->proc.realSubtype, 0);
    TypeWord type = sym->type;
    SymbolRecord *subtype = sym->subtype;
    int64_t d = 0;
    std::string text;
    // A parameter passed by descriptor is shown as the descriptor struct, with the parameter's
    // dimension count used for dimTB.
    if (sym->attrs & saParamByDesc) {
        type = btStruct;
        subtype = sym->var.descType;
        d = sym->var.dimCount;
    } else if (sym->symClass == scVariable || sym->symClass == scField) {
        // The variable's slot holds an address, so one pointer level is added to the declared
        // type.
        if (sym->attrs & saRefVar) type = typeAddPtr(type);
        if (sym->var.dimCount > 0 && sym->var.dims != nullptr) {
            // The array gets a number of its own and the element type follows its ranges: integer
            // (0 to 9) gives "18=ar1;0;9;1" when 18 is next.
            text = std::to_string(newType()) + "=";
            text += stabsArrayRanges(sym, dimOverride);
        }
        // A descriptor variable has no dimensions of its own to show, so the count comes from the
        // array it describes.
        if ((sym->attrs & saDescriptor) && sym->var.array != nullptr) d = sym->var.array->var.dimCount;
    }
    // A count of -1 means the dimensions are not known. One is shown instead, because
    // stabsArrayRanges ignores a hint that is not positive.
    if (d < 0) d = 1;
    return text + typeOf(type, subtype, d);
}

// ---- procedures and blocks ----

static bool isParamVar(const SymbolRecord *s) {
    return (s->attrs & (saParamByDesc | saParamByVal | saParamByRef)) != 0;
}

// A parameter's record. A BYREF ZSTRING is described as the pointer its
// slot holds, so the debugger shows the whole text, not its first character.
static void paramVar(SymbolRecord *s) {
    // Parameters by value get "p", the others "v". The value written is the offset of the
    // parameter's slot: x as integer by value at offset 8 gives "x:p1" with value 8.
    std::string kind = (s->attrs & saParamByVal) ? "p" : "v", type;
    if ((s->attrs & saParamByRef) && typeBase(s->type) == btZstring && typePtrDepth(s->type) == 0) {
        kind = "p";
        type = typeOf(typeAddPtr(s->type), s->subtype, 0);
    } else {
        type = typeText(s, 0);
    }
    putStabs(160, std::string(s->id != nullptr ? s->id : "") + ":" + kind + type, 0, 0, std::to_string(s->offset));
}

// Writes the procedure's opening records in the order file, procedure, parameters, then clears the
// line state. Locals wait for stabsProcClose, when the block labels are known.
void stabsProcOpen(SymbolRecord *proc) {
    if (!on()) return;
    sourceFile(proc->proc.ext != nullptr ? proc->proc.ext->sourceFile : nullptr);
    std::string name;
    if (proc->status & ssMainProc) {
        name = coreEntryProcName();
        putStabs(42, name, 0, 1, x86SymName(proc));
        asmqWriteLine(".stabd 68,0,1", zqTrue);
        word(proc, xfFirstLine) = 1;
        word(proc, xfLastLine) = currentLine();
    } else {
        name = symtabEmitName(proc);
    }
    putStabs(36, name + ((proc->attrs & saPublic) ? ":F" : ":f") + typeText(proc, 0), 0,
             int32_t(word(proc, xfFirstLine)), x86SymName(proc));
    for (SymbolRecord *s = proc->proc.locals.head; s != nullptr; s = s->next)
        if (s->symClass == scVariable && isParamVar(s)) paramVar(s);
    for (SymbolRecord *p = proc->proc.params.head; p != nullptr; p = p->next) {
        SymbolRecord *s = p->param.var;
        // Parameter variables in the procedure's own list were written by the loop above. The list
        // test keeps them from appearing twice.
        if (s != nullptr && s->symClass == scVariable && isParamVar(s) && s->list != &proc->proc.locals) paramVar(s);
    }
    // A label left over from the previous procedure would give wrong differences, so the first
    // line here must make its own.
    stabs.needLabel = true;
    stabs.pendingLine = 0;
    stabs.pendingCount = 0;
    stabs.lineLabel = nullptr;
}

// Statics are located by symbol and automatic variables by offset. An unused static is left out,
// and an initial value selects 38 over 40.
static void localVar(SymbolRecord *var, bool isStatic) {
    std::string id = var->id != nullptr ? var->id : "";
    if (isStatic) {
        if (!(var->status & ssAccessed)) return;
        putStabs(var->var.initTree != nullptr ? 38 : 40, id + ":V" + typeText(var, 0), 0, 0,
                 x86SymName(var));
        return;
    }
    putStabs(128, id + ":" + typeText(var, 0), 0, 0, std::to_string(var->offset));
}

// Writes a block's variables, its opening record, the blocks nested in it and then its closing
// record, so the records nest as the scopes do. A null label leaves out that bracket.
static void scopeBlock(SymbolRecord *proc, SymbolRecord *block, SymbolRecord *start, SymbolRecord *end) {
    // For the outermost block stabsProcClose passes the procedure itself, whose variables sit in
    // another list than a scope's.
    SymbolRecord *first = block->symClass == scProc ? block->proc.locals.head : block->scope.members.head;
    bool hasScopes = false;
    for (SymbolRecord *s = first; s != nullptr; s = s->next) {
        if (s->symClass == scScope) {
            hasScopes = true;
            continue;
        }
        // Parameters already have their records from stabsProcOpen.
        if (s->symClass != scVariable || isParamVar(s)) continue;
        if (s->attrs & (saFuncResult | saTemp | saDynamic)) continue;
        if (s->status & ssNoDebug) continue;
        localVar(s, (s->attrs & saStatic) != 0);
    }
    if (start != nullptr) putStabn(192, 0, 0, labelDiff(start, proc));
    // Nested scopes need a second walk, since their records must follow this block's own variables
    // and opening record.
    if (hasScopes)
        for (SymbolRecord *s = first; s != nullptr; s = s->next)
            if (s->symClass == scScope)
                scopeBlock(proc, s, static_cast<SymbolRecord *>(s->scope.debugStartLabel),
                           static_cast<SymbolRecord *>(s->scope.debugEndLabel));
    if (end != nullptr) putStabn(224, 0, 0, labelDiff(end, proc));
}

static void emitLine(SymbolRecord *proc, int32_t line, SymbolRecord *label) {
    if (label == nullptr) return;
    asmqWriteLine(formatStabn(68, 0, line, labelDiff(label, proc)), zqFalse);
}

// Writes the last pending line if it produced code, as no further stabsLineBegin will do it.
void stabsProcBodyEnd(SymbolRecord *proc, intptr_t count) {
    if (!on()) return;
    if (stabs.pendingLine != 0 && count > stabs.pendingCount) {
        emitLine(proc, stabs.pendingLine, stabs.lineLabel);
        stabs.needLabel = true;
    }
    stabs.pendingLine = 0;
}

void stabsProcClose(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel) {
    if (!on()) return;
    scopeBlock(proc, proc, initLabel, exitLabel);
    // The closing record has an empty name, and its value is the distance from the procedure's
    // symbol to this label, which is the procedure's size.
    std::string end = newLabel();
    x86PutLabel(end);
    putStabs(36, "", 0, 0, end + "-" + x86SymName(proc));
    stabs.needLabel = true;
    stabs.pendingLine = 0;
    stabs.pendingCount = 0;
    stabs.lineLabel = nullptr;
}

// Writes a record for a known label directly, without touching the pending line.
void stabsEmitLineAt(SymbolRecord *proc, int32_t line, SymbolRecord *label) {
    if (!on() || label == nullptr) return;
    putStabn(68, 0, line, labelDiff(label, proc));
}

void stabsLineBegin(SymbolRecord *proc, int32_t line, intptr_t count, const char *fileKey) {
    if (!on()) return;
    // The previous line is settled first. If it began at count 40 and the count is now 43, its
    // record is written; if the count is still 40, it is dropped and its label serves the new
    // line. This must precede sourceFile, or the old line would be credited to the new file.
    if (stabs.pendingLine != 0 && count > stabs.pendingCount) {
        emitLine(proc, stabs.pendingLine, stabs.lineLabel);
        stabs.needLabel = true;
    }
    sourceFile(fileKey);
    stabs.pendingLine = line;
    stabs.pendingCount = count;
    if (stabs.needLabel) {
        stabs.lineLabel = symtabCreateLabel(nullptr, lcfDefine);
        if (stabs.lineLabel != nullptr) x86PutLabel(x86SymName(stabs.lineLabel));
        stabs.needLabel = false;
    }
}

void stabsLineEnd(SymbolRecord *proc, intptr_t count) {
    if (!on()) return;
    if (stabs.pendingLine != 0 && count > stabs.pendingCount) {
        emitLine(proc, stabs.pendingLine, stabs.lineLabel);
        stabs.needLabel = true;
    }
    // Clearing the line keeps stabsLineBegin or stabsProcBodyEnd from writing it a second time.
    stabs.pendingLine = 0;
}

// Makes the label without placing it; stabsScopeOpenMark places it where the scope's code starts.
// scopeBlock refers to any label that is not null, so each one made here needs its mark.
void stabsScopeOpenLabels(SymbolRecord *scope) {
    if (!on() || scope == nullptr) return;
    scope->scope.debugStartLine = currentLine();
    scope->scope.debugStartLabel = symtabCreateLabel(nullptr, lcfDefine);
}

void stabsScopeCloseLabels(SymbolRecord *scope) {
    if (!on() || scope == nullptr) return;
    scope->scope.debugEndLine = currentLine();
    scope->scope.debugEndLabel = symtabCreateLabel(nullptr, lcfDefine);
}

void stabsScopeOpenMark(SymbolRecord *scope) {
    // A scope opened while debug output was off has no label to place.
    if (!on() || scope == nullptr || scope->scope.debugStartLabel == nullptr) return;
    x86PutLabel(x86SymName(static_cast<SymbolRecord *>(scope->scope.debugStartLabel)));
}

void stabsScopeCloseMark(SymbolRecord *scope) {
    if (!on() || scope == nullptr || scope->scope.debugEndLabel == nullptr) return;
    x86PutLabel(x86SymName(static_cast<SymbolRecord *>(scope->scope.debugEndLabel)));
}

// Locals are left to scopeBlock. The letter after the colon tells a public or common variable (G)
// from a module-level static (S); others get the bare type.
void stabsGlobalVar(SymbolRecord *sym, zqbool initialised) {
    if (!on() || (sym->attrs & saLocal)) return;
    std::string kind = (sym->attrs & (saPublic | saCommon)) ? ":G" : (sym->attrs & saStatic) ? ":S" : ":";
    putStabs(initialised ? 38 : 40, std::string(symtabEmitName(sym)) + kind + typeText(sym, 0), 0, 0,
             x86SymName(sym));
}
