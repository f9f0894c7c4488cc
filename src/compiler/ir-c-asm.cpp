// ir-c-asm: inline assembly in the C output. Each asm statement of a module
// becomes one GNU C __asm__ statement. In Intel syntax the text is the
// template of an extended asm statement: every variable becomes a numbered
// memory operand, every label a goto label operand, and the registers the
// text may touch are declared clobbered. In AT&T syntax the source already
// writes the whole asm body, operands included, and is passed on as it is.
#include <cctype>
#include <string>
#include <vector>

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

// The statements of an asm text (ended by a new line or ';' outside a
// quoted string), trimmed, labels in front taken off.
std::vector<std::string> asmStatements(const std::string &text) {
    std::vector<std::string> list;
    std::string stmt;
    bool quoted = false;
    auto finish = [&]() {
        size_t at = 0;
        for (;;) {
            at = stmt.find_first_not_of(" \t\r", at);
            if (at == std::string::npos) {
                stmt.clear();
                return;
            }
            size_t name = at;
            while (at < stmt.size() && (std::isalnum(static_cast<unsigned char>(stmt[at])) ||
                                        stmt[at] == '_' || stmt[at] == '.' || stmt[at] == '$'))
                at++;
            if (at == name || at >= stmt.size() || stmt[at] != ':') {
                at = name;
                break;
            }
            at++;
        }
        list.push_back(stmt.substr(at, stmt.find_last_not_of(" \t\r") - at + 1));
        stmt.clear();
    };
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (quoted && c == '\\' && i + 1 < text.size()) {
            stmt += c;
            stmt += text[++i];
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '\n' || c == ';')) finish();
        else stmt += c;
    }
    finish();
    return list;
}

enum SectionOp { soNone, soSwitch, soPush, soPop, soPrevious };

// What a statement does to the section state; *enter is the directive that
// enters the section it switches or pushes to ("" for the code section).
SectionOp sectionOp(const std::string &stmt, std::string *enter) {
    size_t end = stmt.find_first_of(" \t");
    std::string word = stmt.substr(0, end);
    for (char &c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string args =
        end == std::string::npos ? "" : stmt.substr(stmt.find_first_not_of(" \t", end));
    if (word == ".popsection") return soPop;
    if (word == ".previous") return soPrevious;
    if (word == ".text" || word == ".data" || word == ".bss") {
        *enter = word == ".text" && args.empty() ? "" : stmt;
        return soSwitch;
    }
    if ((word == ".section" || word == ".pushsection") && !args.empty()) {
        *enter = args == ".text" ? "" : ".section " + args;
        return word == ".section" ? soSwitch : soPush;
    }
    return soNone;
}

// Follows the section directives of an asm text; whether it has any.
bool followSections(CbeAsmSections &state, const std::string &text) {
    bool any = false;
    for (const std::string &stmt : asmStatements(text)) {
        std::string enter;
        switch (sectionOp(stmt, &enter)) {
        case soNone: continue;
        case soPush: state.saved.push_back(state.now); [[fallthrough]];
        case soSwitch:
            state.now.previous = state.now.current;
            state.now.current = enter;
            break;
        case soPop:
            // nothing pushed: the assembler ignores it
            if (!state.saved.empty()) {
                state.now = state.saved.back();
                state.saved.pop_back();
            }
            break;
        case soPrevious: std::swap(state.now.current, state.now.previous); break;
        }
        any = true;
    }
    return any;
}

// The lines that enter a section state from gcc's section: for each saved
// state and then the current one, a .pushsection that keeps what is below
// and the two switches that leave the state's previous and current section.
std::string enterSections(const CbeAsmSections &state) {
    std::string text;
    auto enter = [&](const CbeAsmSection &s) {
        text += ".pushsection .text\n\t";
        if (!s.previous.empty()) text += s.previous + "\n\t";
        if (!s.previous.empty() || !s.current.empty())
            text += (s.current.empty() ? std::string(".text") : s.current) + "\n\t";
    };
    for (const CbeAsmSection &s : state.saved) enter(s);
    enter(state.now);
    return text;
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
    // (ELF assemblers keep the section stack this needs.)
    CbeAsmSections &sections = cbe.asmSections;
    bool inCode = sections.saved.empty() && sections.now.current.empty();
    CbeAsmSections before = sections;
    if (!inProc) {
        // a NAKED body: its text is the function, written as it stands
        if (followSections(sections, written)) sections.switched = true;
    } else if (!att && coreObjFormatElf() && (followSections(sections, written) || !inCode)) {
        sections.switched = true;
        std::string enter;
        appendTemplateText(enter, enterSections(before).c_str(), true);
        body = enter + body;
        for (size_t i = 0; i <= sections.saved.size(); i++) body += "\n\t.popsection";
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
    cbe.asmSections = CbeAsmSections{};
}


std::string cbeAsmCodeAttribute() {
    if (!cbe.asmSections.switched) return "";
    return "__attribute__(( noinline, noclone, section( \".text\" ) )) ";
}
