// parser-asm: inline assembly. ASM followed by text on the same line is one
// asm line; ASM alone on its line opens a block of asm lines closed by END
// ASM. The text is passed on token by token; only names of the program's own
// variables, procedures, labels and constants, the word FUNCTION, SIZEOF and
// CINT are replaced. Instruction mnemonics, size words and register names
// come from a fixed keyword set and always stay text. The same module keeps
// the reserved global names that declarations of globals are checked
// against; both sets grow through #PRAGMA RESERVE.
#include <cctype>
#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast-stmt.h"
#include "ast.h"
#include "diag.h"
#include "dynstr.h"
#include "hash.h"
#include "hlp-str.h"
#include "lex.h"
#include "list.h"
#include "parser-asm.h"
#include "parser-expr.h"
#include "parser.h"
#include "symb-const.h"
#include "symb-lookup.h"
#include "symb-proc.h"

// Instruction mnemonics and the words byte, ptr and offset.
constexpr const char *asmKeywordTable[] = {
    "byte", "ptr", "offset", "aaa", "aad", "aam", "aas", "adc", "add", "addpd", "addps", "addsd",
    "addss", "and", "andpd", "andps", "andnpd", "andnps", "arpl", "bound", "bsf", "bsr", "bswap",
    "bt", "btc", "btr", "bts", "call", "cbw", "cwde", "cdq", "clc", "cld", "clflush", "cli",
    "clts", "cmc", "cmova", "cmovae", "cmovb", "cmovbe", "cmovc", "cmove", "cmovg", "cmovge",
    "cmovl", "cmovle", "cmovna", "cmovnae", "cmovnb", "cmovnbe", "cmovnc", "cmovne", "cmovng",
    "cmovnge", "cmovnl", "cmovnle", "cmovno", "cmovnp", "cmovns", "cmovnz", "cmovo", "cmovp",
    "cmovpe", "cmovpo", "cmovs", "cmovz", "cmp", "cmppd", "cmpps", "cmps", "cmpsb", "cmpsw",
    "cmpsd", "cmpss", "cmpxchg", "cmpxchg8b", "comisd", "comiss", "cpuid", "cvtdq2pd", "cvtdq2ps",
    "cvtpd2dq", "cvtpd2pi", "cvtpd2ps", "cvtpi2pd", "cvtpi2ps", "cvtps2dq", "cvtps2pd",
    "cvtps2pi", "cvtsd2si", "cvtsd2ss", "cvtsi2sd", "cvtsi2ss", "cvtss2sd", "cvtss2si",
    "cvttpd2pi", "cvttpd2dq", "cvttps2dq", "cvttps2pi", "cvttsd2si", "cvttss2si", "cwd", "daa",
    "das", "dec", "div", "divpd", "divps", "divss", "emms", "enter", "f2xm1", "fabs", "fadd",
    "faddp", "fiadd", "fbld", "fbstp", "fchs", "fclex", "fnclex", "fcmovb", "fcmove", "fcmovbe",
    "fcmovu", "fcmovnb", "fcmovne", "fcmovnbe", "fcmovnu", "fcom", "fcomp", "fcompp", "fcomi",
    "fcomip", "fucomi", "fucomip", "fcos", "fdecstp", "fdiv", "fdivp", "fidiv", "fdivr", "fdivrp",
    "fidivr", "ffree", "ficom", "ficomp", "fild", "fincstp", "finit", "fninit", "fist", "fistp",
    "fld", "fld1", "fldl2t", "fldl2e", "fldpi", "fldlg2", "fldln2", "fldz", "fldcw", "fldenv",
    "fmul", "fmulp", "fimul", "fnop", "fpatan", "fprem", "fprem1", "fptan", "frndint", "frstor",
    "fsave", "fnsave", "fscale", "fsin", "fsincos", "fsqrt", "fst", "fstp", "fstcw", "fnstcw",
    "fstenv", "fnstenv", "fstsw", "fnstsw", "fsub", "fsubp", "fisub", "fsubr", "fsubrp", "fisubr",
    "ftst", "fucom", "fucomp", "fucompp", "fwait", "fxam", "fxch", "fxrstor", "fxsave", "fxtract",
    "fyl2x", "fyl2xp1", "hlt", "idiv", "imul", "in", "inc", "ins", "insb", "insw", "insd", "int",
    "into", "invd", "invlpg", "iret", "iretd", "ja", "jae", "jb", "jbe", "jc", "jcxz", "jecxz",
    "je", "jg", "jge", "jl", "jle", "jna", "jnae", "jnb", "jnbe", "jnc", "jne", "jng", "jnge",
    "jnl", "jnle", "jno", "jnp", "jns", "jnz", "jo", "jp", "jpe", "jpo", "js", "jz", "jmp",
    "lahf", "lar", "ldmxcsr", "lds", "les", "lfs", "lgs", "lss", "lea", "leave", "lfence", "lgdt",
    "lidt", "lldt", "lmsw", "lock", "lods", "lodsb", "lodsw", "lodsd", "loop", "loope", "loopz",
    "loopne", "loopnz", "lsl", "ltr", "maskmovdqu", "maskmovq", "maxpd", "maxps", "maxsd",
    "maxss", "mfence", "minpd", "minps", "minsd", "minss", "mov", "movapd", "movaps", "movd",
    "movdqa", "movdqu", "movdq2q", "movhlps", "movhpd", "movhps", "movlhps", "movlpd", "movlps",
    "movmskpd", "movmskps", "movntdq", "movnti", "movntpd", "movntps", "movntq", "movq",
    "movq2dq", "movs", "movsb", "movsw", "movsd", "movss", "movsx", "movupd", "movups", "movzx",
    "mul", "mulpd", "mulps", "mulsd", "mulss", "neg", "nop", "not", "or", "orpd", "orps", "out",
    "outs", "outsb", "outsw", "outsd", "packsswb", "packssdw", "packuswb", "paddb", "paddw",
    "paddd", "paddq", "paddsb", "paddsw", "paddusb", "paddusw", "pand", "pandn", "pause", "pavgb",
    "pavgw", "pcmpeqb", "pcmpeqw", "pcmpeqd", "pcmpgtb", "pcmpgtw", "pcmpgtd", "pextrw", "pinsrw",
    "pmaddwd", "pmaxsw", "pmaxub", "pminsw", "pminub", "pmovmskb", "pmulhuv", "pmulhw", "pmullw",
    "pmuludq", "pop", "popa", "popad", "popf", "popfd", "por", "prefetcht0", "prefetcht1",
    "prefetcht2", "prefetchnta", "psadbw", "pshufd", "pshufhw", "pshuflw", "pshufw", "psllw",
    "pslld", "psllq", "psraw", "psrad", "psrldq", "psrlw", "psrld", "psrlq", "psubb", "psubw",
    "psubd", "psubq", "psubsb", "psubsw", "psubusb", "psubusw", "punpckhbw", "punpckhwd",
    "punpckhdq", "punpckhqdq", "punpcklbw", "punpcklwd", "punpckldq", "punpcklqdq", "push",
    "pusha", "pushad", "pushf", "pushfd", "pxor", "rcl", "rcr", "rol", "ror", "rcpps", "rcpss",
    "rdmsr", "rdpmc", "rdtsc", "rep", "repe", "repz", "repne", "repnz", "ret", "rsm", "rsqrtps",
    "rsqrtss", "sahf", "sal", "sar", "shl", "shr", "sbb", "scas", "scasb", "scasw", "scasd",
    "seta", "setae", "setb", "setbe", "setc", "sete", "setg", "setge", "setl", "setle", "setna",
    "setnae", "setnb", "setnbe", "setnc", "setne", "setng", "setnge", "setnl", "setnle", "setno",
    "setnp", "setns", "setnz", "seto", "setp", "setpe", "setpo", "sets", "setz", "sfence", "sgdt",
    "sidt", "shld", "shrd", "shufpd", "shufps", "sldt", "smsw", "sqrtpd", "sqrtps", "sqrtsd",
    "sqrtss", "stc", "std", "sti", "stmxcsr", "stos", "stosb", "stosw", "stosd", "str", "sub",
    "subpd", "subps", "subsd", "subss", "sysenter", "sysexit", "test", "ucomisd", "ucomiss",
    "ud2", "unpckhpd", "unpckhps", "unpcklpd", "unpcklps", "verr", "verw", "wait", "wbinvd",
    "wrmsr", "xadd", "xchg", "xlat", "xlatb", "xor", "xorpd", "xorps", "pavgusb", "pfadd",
    "pfsub", "pfsubr", "pfacc", "pfcmpge", "pfcmpgt", "pfcmpeq", "pfmin", "pfmax", "pi2fw",
    "pi2fd", "pf2iw", "pf2id", "pfrcp", "pfrsqrt", "pfmul", "pfrcpit1", "pfrsqit1", "pfrcpit2",
    "pmulhrw", "pswapw", "femms", "prefetch", "prefetchw", "pfnacc", "pfpnacc", "pswapd",
    "pmulhuw",
};

// Register and size names: asm keywords, and on x86 and x86_64 targets
// also reserved global names.
constexpr const char *asmRegisterTable[] = {
    "dl", "di", "si", "cl", "bl", "al", "bp", "sp", "dx", "cx", "bx", "ax", "edx", "edi", "esi",
    "ecx", "ebx", "eax", "ebp", "esp", "st", "cs", "ds", "es", "fs", "gs", "ss", "mm0", "mm1",
    "mm2", "mm3", "mm4", "mm5", "mm6", "mm7", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5",
    "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15", "word",
    "dword", "qword", "fword", "mmword", "oword", "r8", "r9", "r10", "r11", "r12", "r13", "r14",
    "r15", "r8w", "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w", "rax", "rbp", "rbx",
    "rcx", "rdi", "rdx", "rsi", "rsp", "tbyte", "xmmword", "ymmword", "zmmword", "ah", "axl",
    "bh", "bpl", "bxl", "ch", "cxl", "dh", "dil", "dr0", "dr1", "dr2", "dr3", "dr4", "dr5", "dr6",
    "dr7", "dxl", "eip", "eq", "ge", "gt", "le", "lt", "ne", "r8b", "r9b", "r10b", "r11b", "r12b",
    "r13b", "r14b", "r15b", "r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d", "rip",
    "sil", "spl", "ymm0", "ymm1", "ymm2", "ymm3", "ymm4", "ymm5", "ymm6", "ymm7", "ymm8", "ymm9",
    "ymm10", "ymm11", "ymm12", "ymm13", "ymm14", "ymm15", "zmm0", "zmm1", "zmm2", "zmm3", "zmm4",
    "zmm5", "zmm6", "zmm7", "zmm8", "zmm9", "zmm10", "zmm11", "zmm12", "zmm13", "zmm14", "zmm15",
    "zmm16", "zmm17", "zmm18", "zmm19", "zmm20", "zmm21", "zmm22", "zmm23", "zmm24", "zmm25",
    "zmm26", "zmm27", "zmm28", "zmm29", "zmm30", "zmm31",
};

constexpr int32_t asmKeywordTableCount = int32_t(sizeof asmKeywordTable / sizeof asmKeywordTable[0]);
constexpr int32_t asmRegisterTableCount =
    int32_t(sizeof asmRegisterTable / sizeof asmRegisterTable[0]);
static_assert(asmKeywordTableCount == 555);
static_assert(asmRegisterTableCount == 177);

// The sets are looked up in lower case.
constexpr bool lowerCaseNames(const char *const *table, int32_t count) {
    for (int32_t i = 0; i < count; i++)
        for (const char *c = table[i]; *c != '\0'; c++)
            if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return false;
    return true;
}
static_assert(lowerCaseNames(asmKeywordTable, asmKeywordTableCount));
static_assert(lowerCaseNames(asmRegisterTable, asmRegisterTableCount));

constexpr int32_t keywordBuckets = 800;
constexpr int32_t reservedBuckets = 200;
constexpr int32_t addedNameNodes = 16;

// Tokens of an asm line: blanks come as tokens, numbers take no letter suffix.
constexpr int32_t asmLineFlags = lfWhitespace | lfNoLetterSuffix;

// A set of lower-case names: the table and the heap copies of the names
// added while the module is compiled.
struct AsmNameSet {
    HashTable table;
    PoolList added;
    zqbool built;
};

struct AsmState {
    AsmNameSet keywords; // mnemonics, size words, registers, RESERVE (ASM) names
    AsmNameSet reserved; // register names on x86 targets, RESERVE (EXTERN) names
};

static AsmState asmState;

static std::string lowerCased(const char *name) {
    std::string lower = name != nullptr ? name : "";
    for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

static void nameSetOpen(AsmNameSet *set, int32_t buckets) {
    htabCreate(&set->table, buckets, zqFalse);
    poolListInitStrings(&set->added, addedNameNodes);
    set->built = zqTrue;
}

// A name of one of the fixed tables: it lives as long as the program.
static void nameSetAddFixed(AsmNameSet *set, const char *name) {
    htabInsert(&set->table, name, const_cast<char *>(name), htabHashNotGiven);
}

static bool nameSetHas(const AsmNameSet *set, const char *name) {
    return set->built && htabFind(&set->table, name) != nullptr;
}

void asmNameSetAdd(AsmNameSet *set, const char *name) {
    char *copy = *poolListAddString(&set->added, name);
    htabInsert(&set->table, copy, copy, htabHashNotGiven);
}

void asmNameSetFree(AsmNameSet *set) {
    if (!set->built) return;
    htabDestroy(&set->table);
    poolListEndStrings(&set->added);
    set->built = zqFalse;
}

void asmKeywordsInit() {
    AsmNameSet *set = &asmState.keywords;
    if (set->built) return;
    nameSetOpen(set, keywordBuckets);
    for (const char *name : asmKeywordTable) nameSetAddFixed(set, name);
    for (const char *name : asmRegisterTable) nameSetAddFixed(set, name);
}

void asmReservedNamesInit() {
    AsmNameSet *set = &asmState.reserved;
    if (set->built) return;
    nameSetOpen(set, reservedBuckets);
    int32_t family = coreCpuFamily();
    if (family == afX86 || family == afX86_64)
        for (const char *name : asmRegisterTable) nameSetAddFixed(set, name);
}

void asmModuleInit() {
    asmReservedNamesInit();
}

void asmModuleEnd() {
    asmNameSetFree(&asmState.reserved);
    asmNameSetFree(&asmState.keywords);
}

zqbool asmIsKeyword(const char *name) {
    asmKeywordsInit();
    return nameSetHas(&asmState.keywords, name) ? zqTrue : zqFalse;
}

zqbool asmReserveName(const char *name) {
    std::string lower = lowerCased(name);
    if (asmIsKeyword(lower.c_str())) return zqFalse;
    asmNameSetAdd(&asmState.keywords, lower.c_str());
    return zqTrue;
}

zqbool asmReserveGlobalName(const char *name) {
    asmReservedNamesInit();
    std::string lower = lowerCased(name);
    if (nameSetHas(&asmState.reserved, lower.c_str())) return zqFalse;
    asmNameSetAdd(&asmState.reserved, lower.c_str());
    return zqTrue;
}

zqbool asmIsReservedGlobalName(const char *name) {
    std::string lower = lowerCased(name);
    return nameSetHas(&asmState.reserved, lower.c_str()) ? zqTrue : zqFalse;
}

// ---- one asm line ----

// What one token of an asm line becomes.
struct AsmToken {
    std::string text;   // the text written, unless sym is set
    SymbolRecord *sym;  // a variable, procedure or label
    bool dropped;       // an error was reported: the token adds nothing
    bool passed;        // the operand parser already left the token behind
};

// SIZEOF or CINT with its operand: the constant's text.
static void constantFunction(AsmToken *out, SyntaxNode *tree) {
    if (tree == nullptr) {
        diagError(17, false, nullptr);
        out->dropped = true;
    } else if (tree->kind != nkConst) {
        diagError(11, false, nullptr);
        astDiscardTree(tree);
        out->dropped = true;
    } else {
        out->text = astConstAsText(tree);
    }
}

// A name of the program: the first procedure, label, constant or variable
// found decides; anything else found is passed over.
static void programName(AsmToken *out) {
    LookupResult *chain = identLookupQualified(nullptr, qlfReport | qlfNoTypeField);
    for (LookupResult *r = chain; r != nullptr; r = r->next) {
        for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
            switch (sym->symClass) {
            case scProc:
            case scLabel:
                out->sym = sym;
                return;
            case scConstant:
                out->text = symtabConstantText(sym);
                return;
            case scVariable: {
                SymbolRecord *var = symtabChainFindClass(r, scVariable);
                if (var != nullptr) {
                    var->status |= ssAccessed;
                    out->sym = var;
                }
                return;
            }
            default:
                break;
            }
        }
    }
}

// A number literal: its value as text.
static void numberText(AsmToken *out) {
    SyntaxNode *tree = exprNumberLiteralNode();
    if (tree != nullptr) out->text = astConstAsText(tree);
}

// The characters of a literal for an assembler string, each piece between
// two backslashes written by encode (a narrow literal's bytes, or a wide
// literal's characters as UTF-8, the narrow form the runtime gives wide
// text); a backslash written in the source reaches the assembler as its own
// escape.
static std::string asmStringBody(const char *chars, const char *(*encode)(const char *)) {
    std::string body, piece;
    for (const char *c = chars; *c != 0; c++) {
        if (*c == '\\') {
            body += encode(piece.c_str());
            body += '\\';
            piece.clear();
            continue;
        }
        piece += *c;
        // The character after an escape mark is part of its escape.
        if (*c == char(27) && c[1] != 0) piece += *++c;
    }
    return body + encode(piece.c_str());
}

// A string literal: its characters between double quotes.
static void stringText(AsmToken *out) {
    SyntaxNode *tree = exprStringLiteralNode();
    SymbolRecord *literal = astStrLiteralSymOf(tree);
    if (literal != nullptr) {
        const char *chars = literal->var.text != nullptr ? literal->var.text : "";
        if (typeLow(literal->type) == btWstring) {
            out->text = "\"" + asmStringBody(chars, wlitToUtf8Escapes) + "\"";
        } else {
            out->text = "\"" + asmStringBody(chars, litToOctalEscapes) + "\"";
        }
    }
    astDiscardTree(tree);
}

static void keywordToken(AsmToken *out, int32_t id) {
    if (id == kwFunction) {
        SymbolRecord *proc = parser.currentProc;
        SymbolRecord *result = proc != nullptr ? symtabProcResultVar(proc) : nullptr;
        if (result == nullptr) {
            diagError(17, false, nullptr);
            out->dropped = true;
            return;
        }
        result->status |= ssAccessed;
        out->sym = result;
    } else if (id == kwCint) {
        constantFunction(out, exprConversion(kwCint));
        out->passed = true;
    }
}

void asmParseLine() {
    AsmPiece *first = nullptr, *last = nullptr;
    for (;;) {
        int32_t id = lexerTokenId(asmLineFlags);
        if (id == tkEof || id == tkEol || id == tkComment || id == tkRem || id == kwEnd) break;
        AsmToken token{lexerTokenText(), nullptr, false, false};
        switch (lexerTokenClass(asmLineFlags)) {
        case tcIdentifier:
        case tcSharedKeyword:
            if (id == kwSizeof) {
                // The ')' stays, so the blanks after it are read as tokens.
                constantFunction(&token, exprLenSizeof(kwSizeof, zqTrue));
                token.passed = lexerTokenId(lfNone) != ')';
            } else if (!asmIsKeyword(lowerCased(token.text.c_str()).c_str())) {
                programName(&token);
            }
            break;
        case tcKeyword:
            keywordToken(&token, id);
            break;
        case tcNumber:
            numberText(&token);
            break;
        case tcString:
            stringText(&token);
            break;
        default:
            break;
        }
        if (!token.dropped) {
            last = token.sym != nullptr ? astAsmPieceSymbol(last, token.sym)
                                        : astAsmPieceText(last, token.text.c_str());
            if (first == nullptr) first = last;
        }
        if (!token.passed) lexerAdvance(asmLineFlags);
    }
    if (first != nullptr) astAddStatement(astMakeAsm(first));
}

// ---- the statement ----

// With debug information in the main file, the source line becomes a
// comment statement.
static void annotateLine() {
    if (!core.optionValues.debugInfo || core.includeDepth != 0) return;
    if (lexerCurrent->lineText.data != nullptr && lexerCurrent->lineText.length > 0)
        astAddStatement(astMakeComment(lexerCurrent->lineText.data));
    dynZstrSetLength(&lexerCurrent->lineText, 0);
}

static void addLineMarker(int32_t op) {
    SyntaxNode *marker = op == opDbgLineIni
                             ? astMakeDebugMarker(op, lexerCurrent->line,
                                                  intptr_t(core.inputFile.includedItem))
                             : astMakeDebugMarker(op, 0, 0);
    if (marker != nullptr) astAddStatement(marker);
}

// ASM text <eol> | ASM <eol> { text <eol> } END ASM
zqbool stmtAsm() {
    if (lexerTokenId(lfNone) != kwAsm) return zqFalse;
    if (!compoundAllowed(ccExecutable)) {
        // A one-line ASM is skipped to its line end, a block through END ASM.
        int32_t next = lexerLookaheadId(1, lfNone);
        if (next == tkEol || next == tkEof || next == tkComment || next == tkRem)
            parseSkipBlock(kwAsm, kwAsm, lfNone);
        else
            parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);

    bool block;
    if (stmtCommentSkip(lfNone)) {
        annotateLine();
        if (!skipEmptyStatements(lfNone)) {
            diagError(3, false, nullptr);
            parseRecoverTo(tkEol, zqTrue, lfNone, zqFalse);
        }
        block = true;
    } else {
        block = skipEmptyStatements(lfNone) != zqFalse;
    }

    for (;;) {
        if (block) addLineMarker(opDbgLineIni);
        asmParseLine();
        stmtCommentSkip(asmLineFlags);
        int32_t id = lexerTokenId(asmLineFlags);
        // The END ASM line is annotated whole by the line loop.
        if (id != kwEnd) annotateLine();
        if (id == tkEol) {
            if (!block) break;
            lexerAdvance(lfNone);
            parser.stmtCounter++;
        } else if (id == tkEof || id == kwEnd) {
            break;
        } else {
            diagError(3, false, nullptr);
            parseRecoverTo(tkEol, zqTrue, lfNone, zqFalse);
        }
        if (block) addLineMarker(opDbgLineEnd);
    }

    if (block) {
        if (lexerTokenId(lfNone) == kwEnd && lexerLookaheadId(1, lfNone) == kwAsm) {
            lexerAdvance(lfCheckSuffix);
            lexerAdvance(lfCheckSuffix);
        } else {
            diagError(45, false, nullptr);
            // The END of another block (END SUB) still closes that block.
            if (lexerTokenId(lfNone) == kwEnd) {
                parser.stmtCounter++;
                stmtListParse();
            }
        }
    }
    return zqTrue;
}
