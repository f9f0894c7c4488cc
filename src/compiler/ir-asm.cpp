// ir-asm: the section state of a procedure's inline assembly, shared by the
// backends. The lines of ASM statements may switch sections (.section,
// .previous, .text, .data, .bss, .pushsection, .popsection); the state they
// leave is followed as the assembler follows it, so that each statement can
// be written to start in that state and to end in the backend's own section,
// and the code and records a backend writes between two statements stay
// where they belong.
#include <cctype>
#include <string>
#include <vector>

#include "ir.h"

namespace {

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

// The lines that enter a section state from the backend's section: for
// each saved state and then the current one, a .pushsection that keeps
// what is below and the two switches that leave the state's previous and
// current section.
void enterLines(const IrAsmSections &state, std::vector<std::string> &lines) {
    auto enter = [&](const IrAsmSection &s) {
        lines.push_back(".pushsection .text");
        if (!s.previous.empty()) lines.push_back(s.previous);
        if (!s.previous.empty() || !s.current.empty())
            lines.push_back(s.current.empty() ? std::string(".text") : s.current);
    };
    for (const IrAsmSection &s : state.saved) enter(s);
    enter(state.now);
}

} // namespace

bool irAsmFollowSections(IrAsmSections &state, const std::string &text) {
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
    if (any) state.switched = true;
    return any;
}

bool irAsmSectionLines(IrAsmSections &state, const std::string &text, IrAsmSectionLines &lines) {
    lines.enter.clear();
    lines.leave.clear();
    bool inCode = state.saved.empty() && state.now.current.empty();
    IrAsmSections before = state;
    if (!irAsmFollowSections(state, text) && inCode) return false;
    enterLines(before, lines.enter);
    lines.leave.assign(state.saved.size() + 1, ".popsection");
    return true;
}

std::string irAsmJoinLines(const std::vector<std::string> &lines, const char *separator) {
    std::string text;
    for (const std::string &l : lines) {
        text += l;
        text += separator;
    }
    return text;
}
