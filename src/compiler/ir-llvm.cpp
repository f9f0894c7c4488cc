// ir-llvm: the LLVM backend's state, sections and line writer, the module
// frame (string type, intrinsic and external declarations, globals, the
// constructor and destructor lists, the one write of the file) and its
// operation table.
#include "ir-llvm.h"

#include "diag.h"
#include "host.h"
#include "ir-plain.h"
#include "ir.h"
#include "lex.h"
#include "symb-proc.h"
#include "symb.h"

// The one state that all parts of the backend share. llbeModuleBegin resets it for a module,
// llbeProcBegin the fields that belong to a procedure.
LlbeContext llbe;

// The file is opened in binary mode, so the line ends reach it just as they are written here.
// LLVM's reader takes the carriage return as white space.
static const char *const crlf = "\r\n";

// Procedure words of a procedure's extension holding its first and last line.
constexpr int32_t extFirstLine = 3;
constexpr int32_t extLastLine = 4;

// The default priority of a module constructor or destructor: after the
// runtime library's own, which run at the lowest numbers.
constexpr intptr_t defaultCtorPriority = 65535;

struct LlbeIntrinsic {
    // A complete line, written to the head section if the row was marked as used.
    const char *decl;
};

// The li constants index the rows, and mathRow in ir-llvm-stmt.cpp names some of them by number,
// so a new row must not shift the existing ones without changing both.
static constexpr LlbeIntrinsic intrinsicDecls[liCount] = {
    {"declare void @llvm.memset.p0i8.i32(i8*, i8, i32, i1) nounwind"},
    {"declare void @llvm.memmove.p0i8.p0i8.i32(i8*, i8*, i32, i1) nounwind"},
    {"declare float  @llvm.sin.f32(float ) nounwind"},
    {"declare double @llvm.sin.f64(double) nounwind"},
    {"declare float  @llvm.cos.f32(float ) nounwind"},
    {"declare double @llvm.cos.f64(double) nounwind"},
    {"declare float  @llvm.exp.f32(float ) nounwind"},
    {"declare double @llvm.exp.f64(double) nounwind"},
    {"declare float  @llvm.log.f32(float ) nounwind"},
    {"declare double @llvm.log.f64(double) nounwind"},
    {"declare float  @llvm.sqrt.f32(float ) nounwind"},
    {"declare double @llvm.sqrt.f64(double) nounwind"},
    {"declare float  @llvm.floor.f32(float ) nounwind"},
    {"declare double @llvm.floor.f64(double) nounwind"},
    {"declare float  @llvm.fabs.f32(float ) nounwind"},
    {"declare double @llvm.fabs.f64(double) nounwind"},
    {"declare float  @llvm.nearbyint.f32(float ) nounwind"},
    {"declare double @llvm.nearbyint.f64(double) nounwind"},
    {"declare void @llvm.va_start(i8*) nounwind"},
    {"declare void @llvm.va_end(i8*) nounwind"},
    {"declare void @llvm.va_copy(i8*, i8*) nounwind"},
    {"declare void @llvm.dbg.declare(metadata, metadata, metadata) nounwind readnone"},
    {"declare void @llvm.trap() cold noreturn nounwind"},
};

// ---- line writer ----

void llbeEmitLine(const std::string &text) {
    // With a selector outside the sections the line is dropped without a message.
    int32_t s = llbe.sectionSelector;
    if (s < 0 || s >= lsCount) return;
    std::string &out = llbe.sections[s];
    // Empty lines get no tabs. The text must not hold its own line end, which is added below.
    if (!text.empty() && llbe.indent > 0) out.append(size_t(llbe.indent), '\t');
    out += text;
    out += crlf;
}

void llbeCommentLine(const std::string &text) {
    std::string line = "; ";
    // A line break would end the comment and leave the rest to be read as instructions.
    for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
    llbeEmitLine(line);
}

void llbeBlankAndComment(const std::string &text) {
    llbeEmitLine("");
    llbeCommentLine(text);
}

// Labels stand one tab to the left of instructions: at indent 1 the label starts in the first
// column, and the indent is then put back.
void llbeLabelLine(const std::string &name) {
    int32_t saved = llbe.indent;
    if (llbe.indent > 0) llbe.indent--;
    llbeEmitLine(name + ":");
    llbe.indent = saved;
    // A label starts a new block, which can take instructions again.
    llbe.blockClosed = false;
}

void llbeInstrHead(const std::string &text) {
    // LLVM takes an instruction behind a terminator as the start of another block, so code after a
    // jump or return gets a named one, such as ".Lb5:". Nothing jumps to it, but the text stays
    // valid and the numbering of unnamed values is not disturbed.
    if (llbe.blockClosed) llbeLabelLine(".Lb" + std::to_string(llbe.freshLabels++));
    llbeEmitLine(text);
}

void llbeInstr(const std::string &text) {
    llbeInstrHead(text + llbeDebugSuffix());
}

// The instruction goes first, because writing it may open a fresh block and clear the flag.
// Setting the flag earlier would put a needless label in front.
void llbeTerminator(const std::string &text) {
    llbeInstr(text);
    llbe.blockClosed = true;
}

// Returns the section selected before, so that a caller can write a line elsewhere and then go
// back, as the stack slots do.
int32_t llbeSelectSection(int32_t section) {
    int32_t saved = llbe.sectionSelector;
    llbe.sectionSelector = section;
    return saved;
}

void llbeMarkIntrinsic(int32_t row) {
    // A row outside the table is ignored.
    if (row >= 0 && row < liCount) llbe.intrinsicUsed[row] = true;
}

// ---- small slot operations ----

static zqbool llbeInit() {
    irVregPoolInit();
    irBackendCaps |= capFloatImmediates | capPartialMathOps;
    // The types without a fixed size take the name of the long integer that matches the target's
    // word: btLongint on a 64-bit processor and btLong on a 32-bit one, and the unsigned pair
    // likewise.
    bool wide = coreCpuIs64();
    llbeTypeNames[btInteger] = llbeTypeNames[wide ? btLongint : btLong];
    llbeTypeNames[btUinteger] = llbeTypeNames[wide ? btUlongint : btUlong];
    return zqTrue;
}

static void llbeEnd() {
    irVregPoolEnd();
}

static int32_t llbeGetOptionValue(int32_t id) {
    // An id other than 1 is reported as an error, and the answer is 0 either way.
    if (id != 1) diagErrorAt(21, "_GETOPTIONVALUE", 0, dfTextAfterComma, nullptr);
    return 0;
}

// SGN, ASIN, ACOS, TAN, ATAN, RSQRT, RCP, FIX and FRAC become runtime calls;
// ABS stays here only for floating-point values.
static zqbool llbeSupportsOp(int32_t op, uint32_t dtype) {
    switch (op) {
    case opSgn:
    case opAsin:
    case opAcos:
    case opTan:
    case opAtan:
    case opRSqrt:
    case opRcp:
    case opFix:
    case opFrac: return zqFalse;
    // An integer ABS is refused here, since llbeEmitUop has an intrinsic for the floating-point
    // one alone.
    case opAbs: return llbeIsFloat(dtype) ? zqTrue : zqFalse;
    default: return zqTrue;
    }
}

static void storeProcLine(SymbolRecord *proc, int32_t word) {
    if (proc == nullptr) return;
    // The extension must exist before its words are written. Without a current lexer the line is
    // stored as 0.
    symtabEnsureProcExt(proc);
    proc->proc.ext->backend[word] = lexerCurrent != nullptr ? lexerCurrent->line : 0;
}

static void llbeSetProcStartLine(SymbolRecord *proc) {
    storeProcLine(proc, extFirstLine);
}

static void llbeSetProcEndLine(SymbolRecord *proc) {
    storeProcLine(proc, extLastLine);
}

// Stands in operation table slots for which this backend has nothing to do; the two functions
// below do the same for other signatures.
static void llbeNothingSym(SymbolRecord *) {}

static void llbeNothing() {}

static void llbeNothingVreg(VirtualReg *) {}

// ---- module begin ----

static zqbool llbeModuleBegin() {
    // A length of zero or more means that the file exists, and it is removed so that no old
    // contents remain.
    if (hostFileLengthByName(core.outFileName) >= 0) hostFileDelete(core.outFileName);
    int32_t file = hostFileOpen(core.outFileName, hfmBinary);
    // A file that cannot be opened ends the call before any state is changed.
    if (file == 0) return zqFalse;
    core.outFileNumber = file;
    llbe.indent = 0;
    llbe.ctorList.clear();
    llbe.dtorList.clear();
    llbe.ctorCount = llbe.dtorCount = 0;
    for (std::string &s : llbe.sections) s.clear();
    llbe.lastLineNumber = 0;
    llbe.sectionSelector = lsHead;
    for (bool &used : llbe.intrinsicUsed) used = false;
    llbe.proc = nullptr;
    llbe.blockClosed = false;
    // Reset here and not for each procedure, so generated names differ across the whole module.
    llbe.freshLabels = 0;
    llbe.addressedLabels.clear();
    llbe.emittedVars.clear();
    llbe.declaredNames.clear();
    llbe.divisionGuarded = false;
    llbe.udtNames.clear();
    llbe.procLocalTypes.clear();
    llbe.typeNamesTaken.clear();
    llbe.asmAliases.clear();
    llbe.lateTexts.clear();
    llbe.lateDataTypes.clear();
    llbeDebugModuleBegin();
    // The head section is already selected, because this call writes a comment line.
    if (coreOptionGet(optDebugInfo)) llbeDebugLine(opDbgLineIni, nullptr, 0, 0);
    // A data pointer and two integers of the target's word size: 24 bytes on a 64-bit processor,
    // 12 on a 32-bit one.
    llbeEmitLine(coreCpuIs64() ? "%ZQSTRING = type { i8*, i64, i64 }"
                               : "%ZQSTRING = type { i8*, i32, i32 }");
    // From here on lines go to the procedure section; the head is filled further at module end.
    llbe.sectionSelector = lsProcs;
    return zqTrue;
}

// ---- module end ----

static void ctorEntry(SymbolRecord *sym, std::string &list) {
    if (!list.empty()) list += ", ";
    // No extension and a priority of zero or less both count as not given. LLVM runs constructors
    // from the lowest number up, so 101 comes before the default of 65535.
    intptr_t priority = sym->proc.ext != nullptr ? sym->proc.ext->ctorPriority : 0;
    if (priority <= 0) priority = defaultCtorPriority;
    list += "{ i32, void ()*, i8* } { i32 " + std::to_string(priority) + ", void ()* " +
            llbeMangled(sym) + ", i8* null }";
}

void llbeCollectCtorDtor(SymbolRecord *sym) {
    if (sym->status & ssProcPtrProto) return;
    // The entry names the function, so a procedure whose body was not written is left out. One
    // that carries both marks goes into the constructor list.
    if ((sym->status & ssModuleCtor) && (sym->status & ssEmitted)) {
        llbe.ctorCount++;
        ctorEntry(sym, llbe.ctorList);
    } else if ((sym->status & ssModuleDtor) && (sym->status & ssEmitted)) {
        llbe.dtorCount++;
        ctorEntry(sym, llbe.dtorList);
    }
}

static void emitCtorList(const char *name, int32_t count, const std::string &list) {
    // The count becomes the array's length, which LLVM checks against the entries, so it must rise
    // with each ctorEntry call. With none there is no array.
    if (count <= 0) return;
    llbeEmitLine(std::string(name) + " = appending global [" + std::to_string(count) +
                 " x { i32, void ()*, i8* }] [" + list + "]");
}

// The target of a guarded division by zero: the C library's raise with
// SIGFPE (a handler that returns is followed by a trap). raise is declared
// here unless the module declares it itself.
static void emitDivByZero() {
    int32_t os = coreOptionGet(optTargetOs);
    // On these targets the name is quoted and begins with the byte 1, which tells LLVM to use it
    // as it stands, without decoration of its own. That is why the underscore is added here.
    bool quoted = os == osWin32 || os == osCygwin || os == osXbox;
    std::string raise = std::string("@") + (quoted ? "\"\x01" : "") +
                        (core.symbolsUnderscored ? "_" : "") + "raise" + (quoted ? "\"" : "");
    // insert reports whether the name was new, so a second declaration, which LLVM would reject,
    // is not written.
    if (llbe.declaredNames.insert(raise).second) llbeEmitLine("declare i32 " + raise + "(i32)");
    llbeEmitLine("define internal void @zq_DivByZero() cold noinline noreturn nounwind {");
    llbeEmitLine("\tcall i32 " + raise + "(i32 " + std::to_string(irTargetSigfpe()) + ")");
    llbeEmitLine("\tcall void @llvm.trap()");
    // The function is marked noreturn, and its block still needs a terminator.
    llbeEmitLine("\tunreachable");
    llbeEmitLine("}");
}

static void llbeModuleEnd() {
    // These lines go to the head section, which lands before the procedures in the file although
    // it is completed after them.
    llbe.sectionSelector = lsHead;
    if (llbe.divisionGuarded) {
        // The trap has to be marked before the loop below writes the declarations of the marked
        // rows.
        llbeMarkIntrinsic(liTrap);
        emitDivByZero();
    }
    for (int32_t row = 0; row < liCount; row++)
        if (llbe.intrinsicUsed[row]) llbeEmitLine(intrinsicDecls[row].decl);
    llbeEmitLine("");
    symtabForEachGlobal(scProc, llbeDeclareProc);
    llbeEmitLine("");
    symtabForEachGlobal(scVariable, llbeEmitGlobalVar);
    irForEachDataArray(llbeEmitVariable);
    // The two lists must be complete before they are written, since each becomes a single line
    // with its count in front.
    symtabForEachGlobal(scProc, llbeCollectCtorDtor);
    emitCtorList("@llvm.global_ctors", llbe.ctorCount, llbe.ctorList);
    emitCtorList("@llvm.global_dtors", llbe.dtorCount, llbe.dtorList);
    llbeEmitAsmAliases();
    llbeDebugModuleEnd();
    // Comes after the steps that add text and before the sections are written out.
    llbeResolveLateTexts();
    llbe.sectionSelector = lsTail;
    if (core.outFileNumber > 0) {
        // The order of the section constants is the order of the text in the file; empty sections
        // are skipped.
        for (int32_t s = lsHead; s <= lsTail; s++)
            if (!llbe.sections[s].empty())
                hostFileWrite(core.outFileNumber, llbe.sections[s].data(),
                              int32_t(llbe.sections[s].size()));
        hostFileClose(core.outFileNumber);
    }
    // Zero marks the file as closed, matching the test above.
    core.outFileNumber = 0;
    llbe.emittedVars.clear();
    llbe.declaredNames.clear();
}

// ---- the operation table ----

extern const IrBackendTable llbeOpTable = {
    llbeInit,
    llbeEnd,
    llbeModuleBegin,
    llbeModuleEnd,
    llbeGetOptionValue,
    llbeSupportsOp,
    llbeSetProcStartLine,
    llbeSetProcEndLine,
    llbeAllocParam,
    llbeAllocLocal,
    plainFrameRegName,
    llbeNothingSym,
    llbeNothingSym,
    llbeEmitProcStatics,
    llbeEmitConvert,
    llbeEmitLabel,
    llbeEmitLabel,
    plainGosubReturn,
    llbeProcBegin,
    llbeProcEnd,
    irQueueArg,
    llbeEmitInlineAsm,
    llbeEmitComment,
    llbeEmitBop,
    llbeEmitUop,
    llbeEmitStore,
    llbeNothing,
    llbeNothingVreg,
    llbeEmitLoadResult,
    plainStackOp,
    llbeEmitAddrOp,
    llbeEmitCall,
    llbeEmitCallIndirect,
    plainStackAlign,
    llbeEmitJumpIndirect,
    llbeEmitBranch,
    llbeEmitJumpTable,
    llbeEmitMemOp,
    llbeEmitVarArgOp,
    llbeDebugScopeBegin,
    llbeDebugScopeEnd,
    llbeNothingSym,
    llbeDebugLine,
    llbeVarIniBegin,
    llbeVarIniEnd,
    llbeVarIniInt,
    llbeVarIniFloat,
    llbeVarIniAddr,
    llbeVarIniStr,
    llbeVarIniWstr,
    llbeVarIniPad,
    llbeVarIniScopeBegin,
    llbeVarIniScopeEnd,
    llbeCtInfoBegin,
    llbeCtInfoString,
    llbeCtInfoEnd,
    irNewVregReg,
    irNewVregImmInt,
    irNewVregImmFloat,
    irNewVregVar,
    irNewVregIndexed,
    irNewVregPointer,
    irNewVregOffset,
    llbeSetVregType,
    plainLastUseDistance, // the register allocator's callbacks: never reached
    plainAssignRegister,
    plainSpillToTemp,
    plainFpuExchange,
};
