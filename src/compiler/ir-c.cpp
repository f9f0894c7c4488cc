// ir-c: the C backend's section stack and line writer, the module frame
// (prelude, float-to-integer routines, prototypes, globals, exports, the
// one write of the file) and its operation table.
#include "ir-c.h"

#include <cstring>

#include "diag.h"
#include "hlp-str.h"
#include "host.h"
#include "ir-plain.h"
#include "ir.h"
#include "list.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb.h"

// Holds the text of the generated C module in a stack of sections and writes it to the output file
// in one go. cbeModuleBegin opens section 0 for the prelude and section 1 for the module body;
// procedures and scopes push further ones, and popping a section adds its text to its parent.
// cbeModuleEnd switches back to section 0 to put in helper routines, prototypes and globals, which
// thereby precede the bodies that use them. The state is all in cbe, where current is -1 while no
// module is open.
CbeContext cbe = {{}, -1, 0, 0, {}, 0, {}, {}, 0, {}, {}, {}, {}, {},
                  {}, 0, {}, {}, {}, {}, false, {}, {}, 0};

// Two characters, a length that cbeProcBegin counts on when it works out where a header starts.
static const char *const crlf = "\r\n";

// ---- section stack ----

void cbeSectionPush() {
    int32_t index = ++cbe.current;
    // Popped sections stay in the vector and are reused, so it grows only when the nesting gets
    // deeper than before. Growing may move the sections; a reference to one must not be kept
    // across a push.
    if (int32_t(cbe.sections.size()) <= index) cbe.sections.resize(size_t(index) + 1);
    CbeSection &s = cbe.sections[size_t(index)];
    // Fresh means that nothing has been written yet and any text still there is left over. The
    // first appended line clears it, and cbeSectionPop skips a section that is still fresh.
    s.fresh = zqTrue;
    s.indent = index > 0 ? cbe.sections[size_t(index) - 1].indent : 0;
}

void cbeSectionAppendLine(const std::string &text) {
    if (cbe.current < 0) return; // no module is being written
    CbeSection &s = cbe.sections[size_t(cbe.current)];
    if (s.fresh) {
        s.text.clear();
        s.fresh = zqFalse;
    }
    s.text.append(size_t(s.indent > 0 ? s.indent : 0), '\t');
    s.text += text;
    s.text += crlf;
}

void cbeIndent() {
    cbe.sections[size_t(cbe.current)].indent++;
}

void cbeUnindent() {
    cbe.sections[size_t(cbe.current)].indent--;
}

zqbool cbeInProcedure() {
    // Section 0 holds the prelude and section 1 the module level, so procedure bodies begin at 2.
    // While cbeSectionSwitch has selected section 0 the answer is no, even if a procedure is open.
    return cbe.current > 1 ? zqTrue : zqFalse;
}

void cbeSectionPop() {
    // Typedefs written at this level or deeper go out of scope with the block. Clearing their mark
    // lets a later block write them again. The walk runs backwards so that erasing an entry does
    // not shift those still to be visited.
    for (size_t i = cbe.blockTypedefs.size(); i-- > 0;) {
        if (cbe.blockTypedefs[i].first < cbe.current) continue;
        cbe.blockTypedefs[i].second->status &= ~uint32_t(ssDeclaredInOutput);
        cbe.blockTypedefs.erase(cbe.blockTypedefs.begin() + std::ptrdiff_t(i));
    }
    if (cbe.current >= 1) {
        CbeSection &s = cbe.sections[size_t(cbe.current)];
        CbeSection &parent = cbe.sections[size_t(cbe.current) - 1];
        if (!s.fresh) {
            if (parent.fresh) {
                // An unwritten parent simply takes over the text, without a copy; its own leftover
                // text lands in s and is cleared below.
                parent.text.swap(s.text);
                parent.fresh = zqFalse;
            } else {
                parent.text += s.text;
            }
            s.text.clear();
        }
    }
    // Also done for section 0, which has no parent: its text stays where it is and current becomes
    // -1, so that further lines are dropped.
    cbe.current--;
}

// Redirects output to another section without pushing or popping. The caller keeps the returned
// index and hands it to cbeSectionRestore; nested switches have to be undone in reverse order.
int32_t cbeSectionSwitch(int32_t index) {
    int32_t saved = cbe.current;
    cbe.current = index;
    cbe.switchDepth++;
    return saved;
}

void cbeSectionRestore(int32_t saved) {
    cbe.switchDepth--;
    cbe.current = saved;
}

// ---- line writer ----

void cbeEmitLine(const std::string &text, zqbool noLineDirective) {
    // With debug info on, the directive precedes the line, so that gcc reports the source position
    // for it. Pass noLineDirective for text that belongs to no source line or stands inside a
    // construct, such as the entries of a jump table.
    if (!noLineDirective && coreOptionGet(optDebugInfo))
        cbeSectionAppendLine("#line " + std::to_string(cbe.lineNumber) + " \"" +
                             cbe.sourceFileName + "\"");
    cbeSectionAppendLine(text);
}

// The name as C reads it between double quotes: backslashes doubled, a
// double quote (which a file name may hold on this host) and any control
// or non-ASCII byte escaped.
void cbeSetSourceFile(const char *name) {
    cbe.sourceFileName = litToOctalEscapes(name != nullptr ? name : "");
}

void cbeEmitStaticAssert(const std::string &expr) {
    // The macro is defined on first use, in section 0, so that it precedes uses in any other
    // section. cbeModuleBegin clears the flag for the next module.
    if ((cbe.usedFlags & cufStaticAssert) == 0) {
        cbe.usedFlags |= cufStaticAssert;
        int32_t saved = cbeSectionSwitch(0);
        // A false condition gives the array the size -1, which does not compile. As an extern
        // declaration it takes no storage and can be repeated, because every one that compiles has
        // the size 1.
        cbeEmitLine("#define __ZQ_STATIC_ASSERT( expr ) extern int "
                    "__$zq_structsizecheck[(expr) ? 1 : -1]",
                    zqTrue);
        cbeSectionRestore(saved);
    }
    cbeEmitLine("__ZQ_STATIC_ASSERT( " + expr + " );", zqFalse);
}

// ---- small slot operations ----

static zqbool cbeInit() {
    irVregPoolInit();
    poolListInit(&cbe.anonBlocks, 8, sizeof(SymbolRecord *), plfLinkFree | plfUsedList);
    poolListInit(&cbe.exprItems, 32, sizeof(CbeExprItem), plfZeroNodes | plfLinkFree | plfUsedList);
    poolListInit(&cbe.vregExprs, 8, sizeof(CbeVregExpr), plfLinkFree | plfUsedList);
    cbe.vregIndex.clear();
    irBackendCaps |= capFloatImmediates | capPartialMathOps;
    bool wide = coreCpuIs64();
    // btInteger and btUinteger are as wide as the target's registers, so their C names can be set
    // only once the CPU is known.
    cbeCTypeNames[btInteger] = wide ? "int64" : "int32";
    cbeCTypeNames[btUinteger] = wide ? "uint64" : "uint32";
    return zqTrue;
}

static void cbeEnd() {
    // Releases the mapped expressions while the pools that hold them still exist; the pools
    // themselves end after it.
    cbeFreeVregExprs();
    poolListEnd(&cbe.vregExprs);
    poolListEnd(&cbe.exprItems);
    poolListEnd(&cbe.anonBlocks);
    irVregPoolEnd();
}

static int32_t cbeGetOptionValue(int32_t id) {
    // Only option 1 is known here. Any other id is reported as an error, and the answer is 0 in
    // both cases.
    if (id != 1) diagErrorAt(21, "_GETOPTIONVALUE", 0, dfTextAfterComma, nullptr);
    return 0;
}

// SGN, RSQRT, RCP, FIX and FRAC become runtime calls.
static zqbool cbeSupportsOp(int32_t op, uint32_t) {
    switch (op) {
    case opSgn:
    case opRSqrt:
    case opRcp:
    case opFix:
    case opFrac: return zqFalse;
    default: return zqTrue;
    }
}

static void storeProcLine(SymbolRecord *proc, int32_t word) {
    if (proc == nullptr) return;
    // The extension record is created on demand, since the line is stored inside it. Without a
    // current lexer the line is 0.
    symtabEnsureProcExt(proc);
    proc->proc.ext->backend[word] = lexerCurrent != nullptr ? lexerCurrent->line : 0;
}

static void cbeSetProcStartLine(SymbolRecord *proc) {
    storeProcLine(proc, cbeExtFirstLine);
}

static void cbeSetProcEndLine(SymbolRecord *proc) {
    storeProcLine(proc, cbeExtLastLine);
}

static void cbeScopeDebug(SymbolRecord *) {}

static void cbeNothing() {}

static void cbeLoadNothing(VirtualReg *) {}

// ---- module begin ----

static const char *const preludeLines[] = {
    "typedef   signed char       int8;",
    "typedef unsigned char      uint8;",
    "typedef   signed short      int16;",
    "typedef unsigned short     uint16;",
    "typedef   signed int        int32;",
    "typedef unsigned int       uint32;",
    "typedef   signed long long  int64;",
    "typedef unsigned long long uint64;",
};

static zqbool cbeModuleBegin() {
    // A length of 0 or more means the file exists; the old output is removed before the new one is
    // opened.
    if (hostFileLengthByName(core.outFileName) >= 0) hostFileDelete(core.outFileName);
    int32_t file = hostFileOpen(core.outFileName, hfmBinary);
    // Failing here leaves the section stack and the flags untouched.
    if (file == 0) return zqFalse;
    core.outFileNumber = file;
    // Pushing increments first, so starting at -1 makes the first push below open section 0.
    cbe.current = -1;
    cbe.switchDepth = 0;
    cbe.lineNumber = 0;
    cbe.usedFlags = 0;
    cbe.declPass = 0;
    cbe.exportText.clear();
    cbe.udtTagsWritten.clear();
    cbe.blockTypedefs.clear();
    cbe.namedFromAsm.clear();
    cbe.asmAliases.clear();
    cbeSetSourceFile(core.inputFile.name);
    cbeSectionPush();
    for (const char *line : preludeLines) cbeEmitLine(line, zqTrue);
    // The two length fields follow the register width of the target, as btInteger does.
    cbeEmitLine(coreCpuIs64() ? "typedef struct { char *data; int64 len; int64 size; } ZQSTRING;"
                              : "typedef struct { char *data; int32 len; int32 size; } ZQSTRING;",
                zqTrue);
    cbeEmitLine("typedef int8 boolean;", zqTrue);
    // Section 1 collects everything at module level. Section 0 stays open for additions until
    // cbeModuleEnd joins the two.
    cbeSectionPush();
    return zqTrue;
}

// ---- module end ----

// x87 rounding conversion as an inline function (32-bit x86, signed results).
static void emitX87FloatToInt(const char *name, TypeWord resultType, TypeWord argType) {
    std::string r = cbeTypeName(resultType, nullptr);
    std::string a = cbeTypeName(argType, nullptr);
    std::string load, store;
    // This syntax puts the operand size into the instruction name: a single to a 64-bit integer
    // becomes flds and fistpq, a double to a 32-bit one fldl and fistpl. In the other syntax the
    // suffixes stay empty.
    if (coreOptionGet(optAsmSyntax) == 1) {
        store = symtabTypeRow(resultType)->size == 8 ? "q" : "l";
        load = argType == btSingle ? "s" : "l";
    }
    cbeEmitLine("", zqTrue);
    cbeEmitLine("static inline " + r + " zq_" + name + "( " + a + " value )", zqTrue);
    cbeEmitLine("{", zqTrue);
    cbeIndent();
    cbeEmitLine("volatile " + r + " result;", zqTrue);
    cbeEmitLine("__asm__(", zqTrue);
    cbeIndent();
    cbeEmitLine("\"fld" + load + " %1;\"", zqTrue);
    // fistp rounds by the current x87 rounding mode, to nearest by default, and can only store to
    // memory, hence the memory operand for the result.
    cbeEmitLine("\"fistp" + store + " %0;\"", zqTrue);
    cbeEmitLine(":\"=m\" (result)", zqTrue);
    cbeEmitLine(":\"m\" (value)", zqTrue);
    cbeEmitLine(":\"st\"", zqTrue);
    cbeUnindent();
    cbeEmitLine(");", zqTrue);
    cbeEmitLine("return result;", zqTrue);
    cbeUnindent();
    cbeEmitLine("}", zqTrue);
}

static void emitNearbyintFloatToInt(const char *name, TypeWord resultType, TypeWord argType) {
    std::string r = cbeTypeName(resultType, nullptr);
    const char *f = argType == btSingle ? "nearbyintf" : "nearbyint";
    // nearbyint rounds by the current rounding mode as well. The argument is named once in the
    // macro, so it is evaluated once.
    cbeEmitLine(std::string("#define zq_") + name + "( value ) ((" + r + ")__builtin_" + f +
                    "( value ))",
                zqTrue);
}

static void emitFloatToIntHelper(const char *name, TypeWord resultType, TypeWord argType) {
    // fistp stores signed integers only, so values from 2^63 upwards would not fit; the unsigned
    // 64-bit result takes the other way even on this CPU.
    if (coreCpuFamily() == afX86 && (resultType == btLong || resultType == btLongint))
        emitX87FloatToInt(name, resultType, argType);
    else
        emitNearbyintFloatToInt(name, resultType, argType);
}

struct FloatToIntRow {
    // The bit that cbeEmitConvert sets in cbe.usedFlags when it writes a call to the routine.
    int32_t flag;
    const char *name;
    TypeWord resultType, argType;
};

// Each name gets the prefix zq_ when written and must then match what floatToIntRoutine puts into
// the call.
static constexpr FloatToIntRow floatToIntRows[] = {
    {cufF2I, "F2I", btLong, btSingle},      {cufF2L, "F2L", btLongint, btSingle},
    {cufF2UL, "F2UL", btUlongint, btSingle}, {cufD2I, "D2I", btLong, btDouble},
    {cufD2L, "D2L", btLongint, btDouble},   {cufD2UL, "D2UL", btUlongint, btDouble},
};

// An integer division by zero raises SIGFPE, as the divide instruction
// does on x86 with the other backends, instead of leaving C's undefined
// behaviour to the optimiser; a signed division by -1 wraps (the smallest
// value divided by -1 is itself, its remainder 0). Each operand is read
// once and named once, so nested divisions do not repeat their text.
static void emitDivisionGuards() {
    // The routine is declared under a name of its own and bound to the C library's raise by its
    // assembler name, which has a leading underscore on some targets.
    std::string raiseName = core.symbolsUnderscored ? "_raise" : "raise";
    cbeEmitLine("", zqTrue);
    cbeEmitLine("int32 zq_raise( int32 ) __asm__( \"" + raiseName + "\" );", zqTrue);
    cbeEmitLine("static void zq_DivByZero( void ) __attribute__(( noreturn, cold ));", zqTrue);
    cbeEmitLine("static void zq_DivByZero( void )", zqTrue);
    cbeEmitLine("{", zqTrue);
    cbeIndent();
    cbeEmitLine("zq_raise( " + std::to_string(irTargetSigfpe()) + " );", zqTrue);
    // A signal handler may return, but a noreturn function must not, so execution stops here in
    // that case.
    cbeEmitLine("__builtin_trap();", zqTrue);
    cbeUnindent();
    cbeEmitLine("}", zqTrue);
    // The S forms add the test for -1. In the others it would be wrong: an unsigned divisor with
    // all bits set compares equal to -1 but is a valid large number. Negating as uint64 avoids
    // signed overflow: for int32, -2147483648 becomes 2147483648, and the cast back gives
    // -2147483648 again.
    static const char *const guards[] = {
        "#define zq_DIV( a, d ) __extension__ ({ __auto_type zq_a = ( a ); __auto_type zq_d = ( d ); "
        "if( zq_d == 0 ) zq_DivByZero(); zq_a / zq_d; })",
        "#define zq_MOD( a, d ) __extension__ ({ __auto_type zq_a = ( a ); __auto_type zq_d = ( d ); "
        "if( zq_d == 0 ) zq_DivByZero(); zq_a % zq_d; })",
        "#define zq_SDIV( a, d ) __extension__ ({ __auto_type zq_a = ( a ); __auto_type zq_d = ( d ); "
        "if( zq_d == 0 ) zq_DivByZero(); "
        "zq_d == -1 ? ( __typeof__( zq_a / zq_d ) )-( uint64 )zq_a : zq_a / zq_d; })",
        "#define zq_SMOD( a, d ) __extension__ ({ __auto_type zq_a = ( a ); __auto_type zq_d = ( d ); "
        "if( zq_d == 0 ) zq_DivByZero(); zq_d == -1 ? 0 : zq_a % zq_d; })",
    };
    for (const char *line : guards) cbeEmitLine(line, zqTrue);
}

// One line of the .drectve export block for an exported procedure.
static void exportDirective(SymbolRecord *sym) {
    if ((sym->attrs & saExport) == 0) return;
    std::string name = cbeProcLinkName(sym, zqFalse);
    // The escapes are peeled off in two stages. For the name Foo, the C compiler passes on .ascii
    // " -export:\"Foo\"", and the assembler stores -export:"Foo" for the linker, with a space in
    // front that separates the entries.
    cbe.exportText += "\t\"\\t.ascii \\\" -export:\\\\\\\"" + name + "\\\\\\\"\\\"\\n\"\n";
}

static void cbeModuleEnd() {
    cbeSetSourceFile(core.inputFile.name);
    // The bodies are complete in section 1 by now, so it is known which helpers they use; what is
    // written here lands in section 0, ahead of them.
    int32_t saved = cbeSectionSwitch(0);
    for (const FloatToIntRow &row : floatToIntRows)
        if (cbe.usedFlags & row.flag) emitFloatToIntHelper(row.name, row.resultType, row.argType);
    if (cbe.usedFlags & cufDivisor) emitDivisionGuards();
    symtabForEachGlobal(scProc, cbeEmitProcProto);
    // The globals and data arrays are walked twice, with declPass telling the visitors which round
    // it is. It returns to 0 afterwards, its value outside these walks.
    for (int32_t pass = 1; pass <= 2; pass++) {
        cbe.declPass = pass;
        symtabForEachGlobal(scVariable, cbeVisitGlobalVar);
        irForEachDataArray(cbeEmitGlobalVar);
    }
    cbe.declPass = 0;
    cbeSectionRestore(saved);

    if ((core.activeTarget.flags & tfExportDirective) && coreOptionGet(optExport)) {
        symtabForEachGlobal(scProc, exportDirective);
        if (!cbe.exportText.empty()) {
            cbeEmitLine("\n__asm__( \n\t\".section .drectve\\n\"\n" + cbe.exportText + ");", zqTrue);
            // The export block leaves the assembler in .drectve; this returns it to the code
            // section for what follows.
            cbeEmitLine("__asm__( \".text\" );", zqFalse);
            cbe.exportText.clear();
        }
    }
    cbeEmitAsmAliases();

    // Joins the module body to the end of the root section, which then holds the whole file.
    cbeSectionPop();
    CbeSection &root = cbe.sections[0];
    // The one write of the output. It is left out if nothing was written or no file is open.
    if (!root.fresh && core.outFileNumber > 0)
        hostFileWrite(core.outFileNumber, root.text.data(), int32_t(root.text.size()));
    cbeSectionPop();
    root.text.clear();
    // Clearing alone would keep the capacity, and the text of a whole module can be large.
    root.text.shrink_to_fit();
    if (core.outFileNumber > 0) hostFileClose(core.outFileNumber);
    // Zero marks the file as closed, which the checks above rely on.
    core.outFileNumber = 0;
}

// ---- the operation table ----
// Slots no caller reaches with this backend hold the plain no-operations.

extern const IrBackendTable cbeOpTable = {
    cbeInit,
    cbeEnd,
    cbeModuleBegin,
    cbeModuleEnd,
    cbeGetOptionValue,
    cbeSupportsOp,
    cbeSetProcStartLine,
    cbeSetProcEndLine,
    plainAllocParam, // never reached: locals are declared by slotDeclareVar
    plainAllocLocal,
    plainFrameRegName,
    cbeScopeDebug,
    cbeScopeDebug,
    cbeEmitProcStatics,
    cbeEmitConvert,
    cbeEmitLabel,
    cbeEmitLabel,
    plainGosubReturn, // GOSUB is lowered to calls for this backend
    cbeProcBegin,
    cbeProcEnd,
    irQueueArg,
    cbeEmitInlineAsm,
    cbeEmitComment,
    cbeEmitBop,
    cbeEmitUop,
    cbeEmitStore,
    cbeNothing,
    cbeLoadNothing,
    cbeEmitLoadResult,
    plainStackOp,
    cbeEmitAddrOp,
    cbeEmitCall,
    cbeEmitCallIndirect,
    plainStackAlign,
    cbeEmitJumpIndirect,
    cbeEmitBranch,
    cbeEmitJumpTable,
    cbeEmitMemOp,
    cbeEmitVarArgOp,
    cbeScopeBegin,
    cbeScopeEnd,
    cbeDeclareVar,
    cbeDebugLine,
    cbeVarIniBegin,
    cbeVarIniEnd,
    cbeVarIniInt,
    cbeVarIniFloat,
    cbeVarIniAddr,
    cbeVarIniStr,
    cbeVarIniWstr,
    cbeVarIniPad,
    cbeVarIniScopeBegin,
    cbeVarIniScopeEnd,
    cbeCtInfoBegin,
    cbeCtInfoString,
    cbeCtInfoEnd,
    irNewVregReg,
    irNewVregImmInt,
    irNewVregImmFloat,
    irNewVregVar,
    irNewVregIndexed,
    irNewVregPointer,
    irNewVregOffset,
    cbeSetVregType,
    plainLastUseDistance, // the register allocator's callbacks: never reached
    plainAssignRegister,
    plainSpillToTemp,
    plainFpuExchange,
};
