// ir-gas64: the 64-bit backend's state, line writer, module lifecycle,
// variable storage, static initialisers and its operation table.
#include "ir-gas64.h"

#include <cstdio>
#include <map>
#include <cstring>

#include "arena.h"
#include "diag.h"
#include "hlp-str.h"
#include "hlp.h"
#include "host.h"
#include "ir-plain.h"
#include "ir.h"
#include "symb-proc.h"
#include "symb-mangle.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

Gas64Context gas64;

static const char *const crlf = "\r\n";

// ---- line writer ----

static std::string &currentText() {
    // The buffer is returned by reference, so writeLine appends to it in place. procText cannot be
    // selected here, and any sectionSel value without a case of its own, g64Header included, falls
    // to the header text.
    switch (gas64.sectionSel) {
    case g64Data: return gas64.dataText;
    case g64ProcHead: return gas64.procHeadText;
    case g64ProcBody: return gas64.procBodyText;
    case g64ProcTail: return gas64.procTailText;
    default: return gas64.headerText;
    }
}

// Writes one line: ages the result mark and the register hold, releases
// the registers the line reads, lets the peephole see it, indents it and
// appends it to the buffer of sectionSel.
static void writeLine(std::string text, const char *indent, int32_t mode) {
    if (gas64.sectionSel == g64ProcBody && gas64DbgOn()) gas64DbgLineRecord();
    // A mark of age 1 is still set while this line is scanned and becomes age 2. The next line
    // finds 2 and drops the mark before its own scan. Labels, directives and blank lines count as
    // lines too.
    if (gas64.pendingResultReg != 0) {
        if (gas64.pendingResultAge == 1) gas64.pendingResultAge = 2;
        else gas64.pendingResultReg = 0;
    }
    // A hold of 2 lines is down to 1 after the first line and lapses on the second. heldReg keeps
    // its old value then, so heldVreg must be tested before heldReg is used.
    if (gas64.heldLines != 0 && --gas64.heldLines == 0) gas64.heldVreg = -2;
    // The scan has to come before the peephole, because the peephole may rewrite the text and the
    // registers to release are those the caller's line names.
    if (mode == 0 || mode == 3) gas64ScanRegUse(text);
    // a code line after a jump: what follows can be reached again
    if (gas64.sectionSel == g64ProcBody && !text.empty() && text[0] != '.' && text[0] != '#' && text.back() != ':')
        gas64CodeWritten();
    std::string empty;
    // The peephole gets a reference to either string. In modes 1 and 3 it sees the empty one, so
    // the real text goes out unchanged; otherwise its rewrite lands in text, which is this
    // function's own copy.
    gas64CheckOptim(mode == 1 || mode == 3 ? empty : text, indent);
    std::string &t = currentText();
    // Tested after the peephole, so a line that it emptied comes out as a blank line without
    // indentation.
    if (!text.empty()) t += indent;
    t += text;
    t += crlf;
}

void gas64EmitRaw(const std::string &text) { writeLine(text, "", 0); }

void gas64EmitLine(const std::string &text, int32_t mode) { writeLine(text, "   ", mode); }

void gas64EmitCodeLine(const std::string &text) {
    // The marker stays in the written line, where GNU as for x86 takes the # as the start of a
    // comment. Mode 3 still releases the registers the line reads.
    bool no = text.size() >= 3 && text.compare(text.size() - 3, 3, "#NO") == 0;
    gas64EmitLine(text, no ? 3 : 0);
}

void gas64SetSection(const std::string &name) {
    // The whole text is compared, flags included, so .init_array and .init_array,"aw" count as
    // different sections. There is one lastSection for all buffers, and a .section line written
    // straight through gas64EmitLine does not update it.
    if (gas64.lastSection == name) return;
    gas64.lastSection = name;
    gas64EmitLine(".section " + name);
}

// Writing goes on after a fault. The raw text stays in the output, where it is no valid
// instruction, so assembling the file fails there.
void gas64Fault(const std::string &text) {
    gas64EmitLine("");
    gas64EmitRaw("FOUND AN ERROR : " + text);
    gas64EmitLine("");
}

// ---- types and names ----

static uint32_t rowOf(uint32_t dtype) {
    // Any pointer maps to btPointer whatever it points to, so a pointer to a single is not a float
    // for gas64IsFloat and has size 8.
    if (dtype & typeNone) return btAny;
    return typePtrDepth(dtype) > 0 ? uint32_t(btPointer) : uint32_t(typeBase(dtype));
}

int32_t gas64TypeSize(uint32_t dtype, SymbolRecord *subtype) {
    uint32_t row = rowOf(dtype);
    if (row == btStruct && subtype != nullptr) return int32_t(subtype->length);
    if (row == btPointer || row == btFunction) return 8;
    int32_t size = symtabTypeRow(row)->size;
    // Types to which the table gives no positive size are handled as one eight-byte word.
    return size > 0 ? size : 8;
}

bool gas64IsFloat(uint32_t dtype) {
    uint32_t row = rowOf(dtype);
    return row == btSingle || row == btDouble;
}

bool gas64IsSigned(uint32_t dtype) {
    uint32_t row = rowOf(dtype);
    if (row == btPointer) return false;
    return symtabTypeRow(row)->isSigned;
}

const char *gas64SizeKeyword(int32_t size) {
    switch (size) {
    case 1: return "byte ptr ";
    case 2: return "word ptr ";
    case 4: return "dword ptr ";
    case 8: return "qword ptr ";
    default: return "";
    }
}

// A symbol whose name GNU as reads as a register, size keyword or operator
// in Intel syntax is written under its name with the alias suffix, and
// bound to its real name at the end of the module.
static std::map<std::string, SymbolRecord *> aliasedNames;

std::string gas64SymName(SymbolRecord *sym) {
    // Asking for a reserved name also records it in aliasedNames, and that is what gets the alias
    // bound later. The map is keyed by name, so repeated requests add one entry and the alias
    // lines come out in name order. A null symbol or one without a mangled name gives an empty
    // string.
    const char *name = sym != nullptr ? symtabMangledName(sym) : nullptr;
    if (name == nullptr) return "";
    if (!irAsmNameIsReserved(name)) return name;
    aliasedNames[name] = sym;
    return std::string(name) + irAsmAliasSuffix;
}

void gas64DefineSym(SymbolRecord *sym, bool isPublic) {
    const char *name = sym != nullptr ? symtabMangledName(sym) : nullptr;
    if (name == nullptr) return;
    // isPublic plays no part for a reserved name: the alias lines are made later from the symbol
    // itself.
    if (irAsmNameIsReserved(name)) aliasedNames[name] = sym; // bound at module end
    else if (isPublic) gas64EmitLine(std::string(".globl ") + name);
}

// Has to run after the last gas64SymName call of the module: a reserved name requested later would
// be written with its suffix but not bound in this output. Clearing the map keeps the entries out
// of the next module.
static void writeAliases() {
    std::vector<std::string> lines;
    for (const auto &[name, sym] : aliasedNames) irAsmAliasLines(sym, name, lines);
    for (const std::string &line : lines) gas64EmitLine(line);
    aliasedNames.clear();
}

std::string gas64LabelName(SymbolRecord *label) { return gas64SymName(label); }

// ---- storage ----

int64_t gas64FrameAlloc(int64_t bytes, int64_t align) {
    // The frame grows downwards and the new item starts at its new end. With frameSize 12, a
    // request of 8 bytes aligned to 8 gives (12+8+7) & ~7 = 24 and the offset -24. The mask needs
    // align to be a power of two. An empty request still takes 8 bytes, so it gets an offset of
    // its own.
    if (bytes <= 0) bytes = 8;
    if (align < 1) align = 1;
    gas64.frameSize = (gas64.frameSize + bytes + align - 1) & ~(align - 1);
    return -gas64.frameSize;
}

// A local's alignment: its element's size (a reference 8), a structure's
// own alignment but at least 4, never above 16.
static int64_t localAlign(SymbolRecord *var) {
    if (var->attrs & saRefVar) return 8;
    int64_t align;
    if (typeLow(var->type) == btStruct && typePtrDepth(var->type) == 0 && var->subtype != nullptr) {
        align = var->subtype->udt.align > 4 ? var->subtype->udt.align : 4;
    } else {
        // Sizes between the steps round down: 6 bytes align to 4, 3 bytes to 2, and a 20-byte item
        // to 8.
        int64_t e = var->length;
        align = e >= 8 ? 8 : e >= 4 ? 4 : e >= 2 ? 2 : 1;
    }
    return align > 16 ? 16 : align;
}

// Locals take the room of their own size; the procedure's frame is
// rounded to 16 bytes at its end.
void gas64AllocVar(SymbolRecord *, SymbolRecord *var) {
    // These variables get no rbp offset and no entry in frameSyms. The storage of a static comes
    // from gas64AllocScopeStatics; here it gets just its debug record.
    if (var->attrs & (saDynamic | saStatic | saShared)) {
        if ((var->attrs & saStatic) && gas64DbgOn()) gas64DbgLocalVar(var, true);
        return;
    }
    var->offset = gas64FrameAlloc(symtabVarByteSize(var), localAlign(var));
    gas64.frameSyms[var] = 1;
    if (gas64DbgOn()) gas64DbgLocalVar(var, false);
}

// A parameter's home is stored in whole eight-byte words from the
// registers that bring it.
void gas64AllocParam(SymbolRecord *, SymbolRecord *var) {
    // A parameter not passed by value is held as an eight-byte address. A 12-byte structure by
    // value gets a 16-byte home, so storing its second whole word does not overwrite a neighbour.
    int64_t size = (var->attrs & saParamByVal) ? var->length : 8;
    size = (size + 7) & ~int64_t(7);
    int64_t align = localAlign(var);
    // localAlign can give less than 8, for a byte for instance, but the home is written in whole
    // words.
    var->offset = gas64FrameAlloc(size, align < 8 ? 8 : align);
    gas64.frameSyms[var] = 1;
    gas64.params.push_back(var);
    if (gas64DbgOn()) gas64DbgParam(var);
}

static int64_t symbolAlign(SymbolRecord *sym) {
    // Tested before the type, since a reference to a structure is stored as a pointer and not as
    // the structure. Structures themselves get 16 here, where localAlign follows their own
    // alignment.
    if (sym->attrs & saRefVar) return 8;
    int32_t size = gas64TypeSize(sym->type, sym->subtype);
    if (typeLow(sym->type) == btStruct) return 16;
    return size >= 8 ? 8 : (size >= 4 ? 4 : (size >= 2 ? 2 : 1));
}

static const char *dataDirective(int32_t size) {
    switch (size) {
    case 1: return ".byte";
    case 2: return ".short";
    case 4: return ".long";
    default: return ".quad";
    }
}

static void declareLiteral(SymbolRecord *sym) {
    uint32_t t = typeLow(sym->type);
    std::string value;
    int32_t wsize = symtabTypeRow(btWstring)->size;
    const char *directive;
    if (t == btZstring) {
        // .ascii adds no terminator, so the zero byte is written out as part of the string.
        value = std::string("\"") + litToOctalEscapes(sym->var.text != nullptr ? sym->var.text : "") + "\\0\"";
        directive = ".ascii";
    } else if (t == btWstring) {
        const auto *wide = reinterpret_cast<const HostWChar *>(sym->var.text != nullptr ? sym->var.text : "");
        const char *escaped = wlitToOctalEscapes(wide);
        value = std::string("\"") + (escaped != nullptr ? escaped : "");
        // The terminator is one whole wide character: with wsize 4, four zero bytes.
        for (int32_t i = 0; i < wsize; i++) value += "\\0";
        value += "\"";
        directive = ".ascii";
    } else {
        value = sym->var.text != nullptr ? sym->var.text : "0";
        directive = dataDirective(gas64TypeSize(t, nullptr));
    }
    gas64SetSection(".rodata");
    // The alignment goes before the label; the other way round the label could name the padding
    // instead of the data.
    gas64EmitLine(".balign " + std::to_string(sym->var.align != 0 ? sym->var.align : 8));
    gas64DefineSym(sym, false);
    gas64EmitRaw(gas64SymName(sym) + ":");
    gas64EmitLine(std::string(directive) + " " + value);
}

// A public variable is named with its type and size on ELF targets, so
// that a program linked with a shared library that holds it can copy it.
static void declareName(SymbolRecord *sym, int64_t size) {
    gas64DefineSym(sym, (sym->attrs & saPublic) != 0);
    if (!(sym->attrs & saPublic)) return;
    std::string name = gas64SymName(sym);
    if (gas64.targetOs != osLinux) return;
    gas64EmitLine(".type " + name + ", @object");
    gas64EmitLine(".size " + name + ", " + std::to_string(size));
}

static void declareStorage(SymbolRecord *sym) {
    std::string name = gas64SymName(sym);
    int64_t size = symtabVarByteSize(sym);
    // An item of size zero still reserves one byte, so that its label does not share the address
    // of the next item.
    if (size <= 0) size = 1;
    std::string align = std::to_string(symbolAlign(sym));
    // The linker merges common symbols of the same name from several modules and reserves the
    // space itself, so neither a section nor a label is written for them.
    if (sym->attrs & saCommon) {
        gas64EmitLine(".comm " + name + "," + std::to_string(size) + "," + align);
        return;
    }
    gas64SetSection(".bss");
    if (gas64DbgOn()) gas64DbgGlobalVar(sym, 2);
    declareName(sym, size);
    gas64EmitLine(".balign " + align);
    gas64EmitRaw(name + ":");
    gas64EmitLine(".skip " + std::to_string(size));
}

static void allocStatic(SymbolRecord *sym) {
    if (sym == nullptr || sym->symClass != scVariable) return;
    // The flag makes this function repeatable: a symbol met both in a scope walk and in the
    // module-end walk is written once.
    if (sym->status & ssDeclaredInOutput) return;
    if (sym->attrs & saLiteral) {
        uint32_t t = typeLow(sym->type);
        // An unused string is left out without being marked as declared, so a later walk can still
        // write it if it has been accessed by then. Other literals do not depend on ssAccessed.
        if ((t == btZstring || t == btWstring) && !(sym->status & ssAccessed)) return;
        sym->status |= ssDeclaredInOutput;
        declareLiteral(sym);
        return;
    }
    if (sym->status & ssJumpTableVar) return;
    if (sym->attrs & (saExtern | saDynamic)) return;
    if (sym->var.initTree != nullptr) {
        // An initialised variable that nothing accessed is written just when it is public, since
        // another module may name it. The return below covers both outcomes, so a skipped one does
        // not end up in .bss.
        if ((sym->status & ssAccessed) || (sym->attrs & saPublic)) {
            sym->status |= ssDeclaredInOutput;
            irEmitSymbolInitializer(sym);
        }
        return;
    }
    sym->status |= ssDeclaredInOutput;
    declareStorage(sym);
}

void gas64AllocScopeStatics(SymbolRecord *first) {
    // The selection is saved and restored, so this can be called while procedure text is being
    // written. Nested scopes are walked recursively, and in them too just the variables marked
    // saStatic are taken.
    int32_t saved = gas64.sectionSel;
    gas64.sectionSel = g64Data;
    for (SymbolRecord *sym = first; sym != nullptr; sym = sym->next) {
        if (sym->symClass == scScope)
            gas64AllocScopeStatics(sym->scope.members.head);
        else if (sym->symClass == scVariable && (sym->attrs & saStatic))
            allocStatic(sym);
    }
    gas64.sectionSel = saved;
}

static void emitProcStatics(SymbolRecord *first) {
    gas64AllocScopeStatics(first);
    // Unlike gas64AllocScopeStatics, this leaves the data buffer selected; whoever writes
    // procedure lines next has to select their buffer first.
    gas64.sectionSel = g64Data;
}

// The constructor and destructor lists keep their priorities in the
// section name, as the linker sorts them.
static void ctorList(ProcListNode *head, const char *section) {
    for (ProcListNode *node = head; node != nullptr; node = node->next) {
        SymbolRecord *proc = node->proc;
        // An entry for a procedure that was not emitted would refer to a symbol this module does
        // not define.
        if (proc == nullptr || !(proc->status & ssEmitted)) continue;
        int32_t priority = proc->proc.ext != nullptr ? int32_t(proc->proc.ext->ctorPriority) : 0;
        std::string name = section;
        if (priority > 0) {
            char digits[16];
            // Five digits with leading zeros make the order by name equal the order by number:
            // priority 101 gives .init_array.00101, ahead of .init_array.01000. Priority 0 keeps
            // the plain section name.
            std::snprintf(digits, sizeof digits, ".%05d", priority);
            name += digits;
        }
        gas64SetSection(name + ",\"aw\"");
        gas64EmitLine(".balign 8");
        gas64EmitLine(".quad " + gas64SymName(proc));
    }
}

// ---- initialisers ----

static uint32_t itemType(const SymbolRecord *sym) {
    uint32_t t = typeLow(sym->type);
    // A reference is initialised with an address, so its item has the size of a pointer and not
    // that of the type it refers to.
    if (sym->attrs & saRefVar) t = typeAddPtr(t);
    return t;
}

static void varIniBegin(SymbolRecord *sym) {
    // Opens the item in .data and puts the caller's selection back. The varIni functions that
    // follow write through dataLine, which names no section, so the section must not change in the
    // data buffer until the last of them is done.
    int32_t saved = gas64.sectionSel;
    gas64.sectionSel = g64Data;
    gas64SetSection(".data");
    if (gas64DbgOn()) gas64DbgGlobalVar(sym, 1);
    std::string name = gas64SymName(sym);
    declareName(sym, symtabVarByteSize(sym));
    gas64EmitLine(".balign " + std::to_string(symbolAlign(sym)));
    gas64EmitRaw(name + ":");
    gas64.sectionSel = saved;
}

static void dataLine(const std::string &text) {
    int32_t saved = gas64.sectionSel;
    gas64.sectionSel = g64Data;
    gas64EmitLine(text);
    gas64.sectionSel = saved;
}

static void varIniInt(SymbolRecord *sym, int64_t value) {
    uint32_t t = itemType(sym);
    // A boolean is stored as 0 or 1: a true value given as -1 is written as 1.
    if (t == btBoolean && value != 0) value = 1;
    int32_t size = gas64TypeSize(t, nullptr);
    if (size > 8) size = 8;
    dataLine(std::string(dataDirective(size)) + " " + std::to_string(value));
}

static void varIniFloat(SymbolRecord *sym, double value) {
    uint32_t t = itemType(sym);
    if (t != btSingle) t = btDouble;
    // The value goes out as its bit pattern in an integer directive, so the assembler has no
    // decimal text to round.
    dataLine(std::string(t == btSingle ? ".long " : ".quad ") + floatBitsHex(value, t));
}

static void varIniAddr(SymbolRecord *, SymbolRecord *target, int64_t offset) {
    std::string text = ".quad " + gas64SymName(target);
    // A negative number brings its own sign: offset 12 gives x+12 and offset -4 gives x-4.
    if (offset != 0) text += (offset > 0 ? "+" : "") + std::to_string(offset);
    dataLine(text);
}

static void varIniStr(int64_t capacity, const char *text, int64_t length) {
    if (capacity < length) diagWarning(9, nullptr, 0, nullptr);
    int32_t decoded = 0;
    const char *bytes = litDecodeBytes(text != nullptr ? text : "", &decoded);
    // With capacity 5 and the text abc, n is 3 and the .skip below adds 5+1-3 = 3 zero bytes. A
    // text of 8 gives the warning, is cut to 5 bytes and keeps one zero byte as terminator. The
    // limit by decoded stops the loop from reading past the decoded bytes.
    int64_t n = length < capacity ? length : capacity;
    if (n > decoded) n = decoded;
    std::string line = ".ascii \"";
    for (int64_t i = 0; i < n; i++) {
        char esc[8];
        // Three octal digits each time, so a digit that follows in the text cannot be read as part
        // of the escape. Without the unsigned cast a byte above 127 would be sign-extended and
        // print as a much longer number.
        std::snprintf(esc, sizeof esc, "\\%03o", static_cast<unsigned char>(bytes[i]));
        line += esc;
    }
    dataLine(line + "\"");
    // The rest, terminator included: the item is capacity + 1 bytes.
    dataLine(".skip " + std::to_string(capacity + 1 - n));
}

static void varIniWstr(int64_t capacity, const char *text, int64_t length) {
    if (capacity < length) diagWarning(9, nullptr, 0, nullptr);
    int32_t decoded = 0;
    const uint32_t *chars = wlitDecodeBytes(text != nullptr ? text : "", &decoded);
    int64_t n = length < capacity ? length : capacity;
    if (n > decoded) n = decoded;
    int32_t wsize = symtabTypeRow(btWstring)->size;
    for (int64_t i = 0; i < n; i++)
        dataLine(std::string(dataDirective(wsize)) + " " + std::to_string(chars[i]));
    // Capacity counts characters and .skip counts bytes: capacity 4 with 2 characters of 4 bytes
    // leaves (4+1-2)*4 = 12 bytes.
    dataLine(".skip " + std::to_string((capacity + 1 - n) * wsize));
}

static void varIniPad(int64_t bytes) {
    if (bytes > 0) dataLine(".skip " + std::to_string(bytes));
}

static void ctInfoString(const char *text) {
    int32_t saved = gas64.sectionSel;
    gas64.sectionSel = g64Data;
    // This changes lastSection as well, so the next storage item switches back to its section by
    // itself. Called between varIniBegin and the last item of an initialiser, it would send the
    // remaining items here.
    gas64SetSection(".zqctinf");
    // The text comes escaped for assembler text; its bytes are written anew.
    std::string line = ".ascii \"";
    for (char byte : litOctalEscapesToBytes(text)) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\%03o", static_cast<unsigned char>(byte));
        line += esc;
    }
    gas64EmitLine(line + "\\000\"");
    gas64.sectionSel = saved;
}

// ---- small slot operations ----

static zqbool gas64Init() {
    arenaInit(&gas64.spillList, 256, int32_t(sizeof(Gas64SpillNode)));
    irVregPoolInit();
    irBackendCaps |= capPartialMathOps | capIntSelfOps | capIntFlagBranch;
    return zqTrue;
}

static void gas64End() {
    irVregPoolEnd();
    arenaEnd(&gas64.spillList);
}

static int32_t gas64GetOptionValue(int32_t id) {
    // Each id gives 0; the ids other than 1 also report an error.
    if (id != 1) diagErrorAt(21, "_GETOPTIONVALUE", 0, dfTextAfterComma, nullptr);
    return 0;
}

static zqbool gas64SupportsOp(int32_t op, uint32_t) {
    // The answer depends on the operation alone, not on the type. The default promises support, so
    // an operation taken off this list needs code in the emitters of gas64OpTable.
    switch (op) {
    case opSgn:
    case opRSqrt:
    case opRcp:
    case opFix:
    case opFrac:
    case opHAdd:
    case opSwzRep: return zqFalse;
    default: return zqTrue;
    }
}

static void storeProcLine(SymbolRecord *proc, int32_t word) {
    if (proc == nullptr) return;
    // The extension record may be missing (ctorList tests for that), so it is created before its
    // words are written. The line is 0 when there is no current token.
    symtabEnsureProcExt(proc);
    proc->proc.ext->backend[word] = lexerCurrent != nullptr ? lexerCurrent->line : 0;
}

static void setProcStartLine(SymbolRecord *proc) { storeProcLine(proc, 4); }
static void setProcEndLine(SymbolRecord *proc) { storeProcLine(proc, 5); }

static zqbool gas64EmitBegin() {
    if (hostFileLengthByName(core.outFileName) >= 0) hostFileDelete(core.outFileName);
    // Binary mode suits the writer, which ends each line with its own CR LF pair. When the open
    // fails, the function returns before it touches the buffers.
    int32_t file = hostFileOpen(core.outFileName, hfmBinary);
    if (file == 0) return zqFalse;
    core.outFileNumber = file;
    gas64.headerText.clear();
    gas64.procText.clear();
    gas64.dataText.clear();
    // With a name left over from the previous module, gas64SetSection could take the .text below
    // for a repeat and drop it.
    gas64.lastSection.clear();
    gas64.sectionSel = g64Header;
    gas64.targetOs = core.optionValues.targetOs;
    gas64.stackLimit = gas64.targetOs == osLinux ? 0x800000 : core.optionValues.stackSize;
    gas64RegsModuleBegin();
    if (gas64DbgOn()) gas64DbgStart(core.inputFile.name);
    gas64EmitLine(".intel_syntax noprefix");
    // Sends the unwind tables that the .cfi directives produce to .debug_frame instead of the
    // default .eh_frame.
    if (core.optionValues.unwindInfo != 0) gas64EmitLine(".cfi_sections .debug_frame");
    gas64SetSection(".text");
    if (core.optionValues.nullPtrCheck != 0) gas64EmitLine("mov qword ptr $totalstacksize[rip], 0");
    return zqTrue;
}

static void gas64EmitEnd() {
    gas64.sectionSel = g64Data;
    // Variables and data arrays come first, then the constructor lists and debug records. These
    // steps can request symbol names, so writeAliases has to follow them all.
    symtabForEachGlobal(scVariable, allocStatic);
    irForEachDataArray(allocStatic);
    ctorList(symtabProcLists.ctorHead, ".init_array");
    ctorList(symtabProcLists.dtorHead, ".fini_array");
    if (core.optionValues.nullPtrCheck != 0) {
        gas64SetSection(".bss");
        if (gas64.targetOs == osLinux) {
            // .local before .comm keeps the zeroed counter private to this object; the other
            // targets get the same effect from .lcomm alone.
            gas64EmitLine(".local $totalstacksize");
            gas64EmitLine(".comm $totalstacksize,8,8");
        } else {
            gas64EmitLine(".lcomm $totalstacksize,8,8");
        }
    }
    if (gas64DbgOn()) gas64DbgModuleEnd();
    writeAliases();
    // The section line below is written directly and bypasses gas64SetSection, so the remembered
    // name would no longer match the output.
    gas64.lastSection.clear();
    // On ELF an empty section of this name tells the linker that the object needs no executable
    // stack.
    gas64EmitLine(".section .note.GNU-stack,\"\",@progbits");
    if (core.outFileNumber > 0) {
        // The module's text reaches the file here, after the data is complete. Finished procedures
        // stand between header and data, whatever order the buffers were filled in.
        for (std::string *t : {&gas64.headerText, &gas64.procText, &gas64.dataText})
            if (!t->empty()) hostFileWrite(core.outFileNumber, t->data(), int32_t(t->size()));
        hostFileClose(core.outFileNumber);
    }
    core.outFileNumber = 0;
    for (std::string *t : {&gas64.headerText, &gas64.procText, &gas64.dataText}) {
        // Clearing alone would keep the capacity of a large module allocated; shrink_to_fit asks
        // for it to be given back.
        t->clear();
        t->shrink_to_fit();
    }
}

// Variadic-list operations use the registers a call clobbers as their own:
// what those hold goes to its slot first.
static void emitVarArgOp(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result) {
    // Pending values are computed before the scratch registers are taken, since computing them may
    // need registers itself. The destructor of scratch gives the registers back after the
    // operation has been written. The list code relies on this when it uses rax, rcx and r11, and
    // for a System V copy rsi and rdi.
    gas64FlushPending();
    Gas64Scratch scratch;
    scratch.takeCallClobbered();
    gas64EmitVarArgOp(op, first, second, result);
}

// Fillers for the table slots that need no work in this backend, one for each signature.
static void nothingSym(SymbolRecord *) {}
static void nothing() {}
static void nothingVreg(VirtualReg *) {}
static void nothingText(const char *) {}
static void nothingScope(SymbolRecord *, zqbool) {}

static void retypeVreg(VirtualReg *v, uint32_t dtype, SymbolRecord *subtype) {
    // Just the description changes: no instruction is written, and a value already in a register
    // or slot keeps its bits.
    if (v == nullptr) return;
    v->dtype = dtype;
    v->subtype = subtype;
}

// The entries are matched by position, so their order must be that of the fields of
// IrBackendTable. Swapping two with the same signature, such as setProcStartLine and
// setProcEndLine, still compiles. A const object at namespace scope is local to its file unless
// declared extern, hence the keyword on a definition.
extern const IrBackendTable gas64OpTable = {
    gas64Init,
    gas64End,
    gas64EmitBegin,
    gas64EmitEnd,
    gas64GetOptionValue,
    gas64SupportsOp,
    setProcStartLine,
    setProcEndLine,
    gas64AllocParam,
    gas64AllocVar,
    plainFrameRegName,
    nothingSym,
    nothingSym,
    emitProcStatics,
    gas64EmitConvert,
    gas64EmitLabel,
    gas64EmitLabel,
    gas64EmitGosubReturn,
    gas64ProcBegin,
    gas64ProcEnd,
    irQueueArg,
    gas64EmitAsm,
    nothingText,
    gas64EmitBop,
    gas64EmitUop,
    gas64EmitStore,
    nothing,
    nothingVreg,
    gas64EmitLoadResult,
    gas64EmitStackOp,
    gas64EmitAddr,
    gas64EmitCall,
    gas64EmitCallIndirect,
    plainStackAlign,
    gas64EmitJumpIndirect,
    gas64EmitBranch,
    gas64EmitJumpTable,
    gas64EmitMemOp,
    emitVarArgOp,
    nothingSym,
    nothingSym,
    nothingSym,
    gas64EmitDebug,
    varIniBegin,
    nothingSym,
    varIniInt,
    varIniFloat,
    varIniAddr,
    varIniStr,
    varIniWstr,
    varIniPad,
    nothingScope,
    nothing,
    nothing,
    ctInfoString,
    nothing,
    irNewVregReg,
    irNewVregImmInt,
    irNewVregImmFloat,
    irNewVregVar,
    irNewVregIndexed,
    irNewVregPointer,
    irNewVregOffset,
    retypeVreg,
    plainLastUseDistance, // the allocator callbacks of the default backend: never reached
    plainAssignRegister,
    plainSpillToTemp,
    plainFpuExchange,
};
