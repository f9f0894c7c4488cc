// ir-c-asm: inline assembly in the C output. Each asm statement of a module
// becomes one GNU C __asm__ statement. In Intel syntax the text is the
// template of an extended asm statement: every variable becomes a numbered
// memory operand, every label a goto label operand, and the registers the
// text may touch are declared clobbered. In AT&T syntax the source already
// writes the whole asm body, operands included, and is passed on as it is.
#include <string>

#include "ir-c.h"
#include "symb-mangle.h"

namespace {

const char *mangledName(SymbolRecord *sym) {
    const char *name = symtabMangledName(sym);
    return name != nullptr ? name : "";
}

void appendListed(std::string &list, const std::string &item) {
    if (!list.empty()) list += ", ";
    list += item;
}

// Registers an asm text may change, by CPU family and floating-point unit.
std::string registerClobbers() {
    std::string text;
    int32_t family = coreCpuFamily();
    bool sse = coreOptionGet(optFpu) == 1;
    switch (family) {
    case afX86:
        text += ", \"eax\", \"ebx\", \"ecx\", \"edx\", \"edi\", \"esi\"";
        break;
    case afX86_64:
        text += ", \"rax\", \"rbx\", \"rcx\", \"rdx\", \"rdi\", \"rsi\"";
        text += ", \"r8\", \"r9\", \"r10\", \"r11\", \"r12\", \"r13\", \"r14\", \"r15\"";
        break;
    case afArm:
    case afAarch64:
        text += ", \"r0\", \"r1\", \"r2\", \"r3\", \"r4\", \"r5\", \"r6\"";
        text += ", \"r8\", \"r9\", \"r10\", \"r11\", \"r12\", \"r13\", \"r14\", \"r15\"";
        if (family == afAarch64) {
            text += ", \"r16\", \"r17\", \"r18\", \"r19\"";
            text += ", \"r20\", \"r21\", \"r22\", \"r23\", \"r24\", \"r25\", \"r26\", \"r27\", \"r28\"";
            text += ", \"r30\"";
        }
        break;
    default:
        break;
    }
    if (sse && (family == afX86 || family == afX86_64)) {
        text += ", \"mm0\", \"mm1\", \"mm2\", \"mm3\", \"mm4\", \"mm5\", \"mm6\", \"mm7\"";
        text += ", \"xmm0\", \"xmm1\", \"xmm2\", \"xmm3\", \"xmm4\", \"xmm5\", \"xmm6\", \"xmm7\"";
        if (family == afX86_64)
            text += ", \"xmm8\", \"xmm9\", \"xmm10\", \"xmm11\", \"xmm12\", \"xmm13\", \"xmm14\", "
                    "\"xmm15\"";
    }
    return text;
}

// Text of the template of an extended asm statement: '%' and the dialect
// marks '{', '|' and '}' are written as the characters themselves.
void appendTemplateText(std::string &body, const char *text, bool extended) {
    for (const char *c = text; *c != '\0'; c++) {
        if (extended && (*c == '%' || *c == '{' || *c == '|' || *c == '}')) body += '%';
        body += *c;
    }
}

} // namespace

// Two passes over the pieces: the first finds whether the text jumps to
// labels (then the statement is an asm goto, which takes no outputs, so the
// variables become inputs) and counts the variable operands, whose numbers
// come before the labels'; the second builds the template and the lists.
void cbeEmitInlineAsm(AsmPiece *pieces) {
    bool hasLabels = false;
    int32_t variableCount = 0;
    for (AsmPiece *p = pieces; p != nullptr; p = p->next) {
        if (p->kind != 1 || p->sym == nullptr) continue;
        if (p->sym->symClass == scLabel) hasLabels = true;
        else if (p->sym->symClass == scVariable) variableCount++;
    }

    bool inProc = cbeInProcedure() != zqFalse;
    bool att = coreOptionGet(optAsmSyntax) != 0;
    std::string line = "__asm__";
    if (inProc) line += " __volatile__";
    if (hasLabels) line += " goto";
    line += "( ";

    std::string body, outputs, inputs, labels, written;
    int32_t nextOperand = 0, nextLabel = variableCount;
    for (AsmPiece *p = pieces; p != nullptr; p = p->next) {
        if (p->kind == 0) {
            if (p->text != nullptr) {
                appendTemplateText(body, p->text, inProc && !att);
                written += p->text;
            }
            continue;
        }
        written += ' ';
        if (p->kind != 1 || p->sym == nullptr) continue;
        SymbolRecord *sym = p->sym;
        if (att) {
            body += mangledName(sym);
            cbe.namedFromAsm.insert(sym);
        } else if (!inProc) {
            body += cbeAsmName(sym);
            cbe.namedFromAsm.insert(sym);
        } else if (sym->symClass == scVariable) {
            body += "%" + std::to_string(nextOperand++);
            std::string operand = std::string(" (") + mangledName(sym) + ")";
            if (hasLabels) appendListed(inputs, "\"m\"" + operand);
            else appendListed(outputs, "\"+m\"" + operand);
        } else if (sym->symClass == scLabel) {
            body += "%l" + std::to_string(nextLabel++);
            appendListed(labels, mangledName(sym));
        } else {
            body += cbeAsmName(sym);
            cbe.namedFromAsm.insert(sym);
        }
    }

    // An Intel-syntax line in a procedure that switches sections, or that
    // comes after one that left another section, enters the section state
    // the earlier lines left and leaves for gcc's section at its end.
    IrAsmSections &sections = cbe.asmSections;
    IrAsmSectionLines around;
    if (!inProc) {
        // a NAKED body: its text is the function, written as it stands
        irAsmFollowSections(sections, written);
    } else if (!att && coreObjFormatElf() && irAsmSectionLines(sections, written, around)) {
        std::string enter;
        appendTemplateText(enter, irAsmJoinLines(around.enter, "\n\t").c_str(), true);
        body = enter + body;
        for (const std::string &l : around.leave) body += "\n\t" + l;
    }

    if (att) {
        line += body;
    } else {
        cbeStringLiteral(line, body.data(), int64_t(body.size()));
        if (inProc) {
            line += " : " + outputs + " : " + inputs + " : \"cc\", \"memory\"" + registerClobbers();
            if (hasLabels) line += " : " + labels;
        }
    }
    line += " );";
    cbeEmitLine(line, zqFalse);
}

void cbeAsmSectionsReset() {
    cbe.asmSections = IrAsmSections{};
}


std::string cbeAsmCodeAttribute() {
    if (!cbe.asmSections.switched) return "";
    return "__attribute__(( noinline, noclone, section( \".text\" ) )) ";
}
