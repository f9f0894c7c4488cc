// ir-gas64-peep: the peephole of the 64-bit backend's line writer. It
// remembers the last move, lea or jump of the procedure body and, when the
// next line reads what that one wrote, writes the pair as one instruction:
// the earlier line becomes a comment (its indentation is overwritten by a
// marker) and the later one is kept as a comment followed by its
// replacement. Every rule relies on the register that a removed line wrote
// being read only by the line after it, which holds for the allocator's
// temporaries and for the backend's own scratch sequences.
#include <string>

#include "ir-gas64.h"

// What the peephole remembers between lines.
struct PeepState {
    std::string prevDest, prevSrc, prevMnem;
    size_t prevPos;  // where the remembered line starts in procBodyText
    int32_t state;   // 0 a move (or nothing), 1 a lea, 2 a jump
};

static PeepState peep;

static void forget() {
    peep.prevDest.clear();
    peep.prevSrc.clear();
    peep.prevMnem.clear();
    peep.state = 0;
}

static std::string trimmed(const std::string &s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

static bool startsWith(const std::string &s, const char *p) { return s.rfind(p, 0) == 0; }

static void overwrite(const char *marker) {
    std::string &body = gas64.procBodyText;
    if (peep.prevPos + 3 <= body.size()) body.replace(peep.prevPos, 3, marker);
}

// T keeps its old text as a comment and is followed by the replacement.
static void appendReplacement(std::string &t, const char *marker, const std::string &repl, int32_t rule,
                              const char *indent) {
    t = std::string(marker) + t + "\r\n" + indent + repl + " #Optim " + std::to_string(rule);
}

static bool isGpr(const std::string &s) { return startsWith(s, "r") || startsWith(s, "e"); }

// A 32-bit register name: a move into it clears the register's upper half.
static bool isDword(const std::string &s) {
    int32_t r = gas64RegIndex(s.c_str());
    return r >= 0 && s == gas64RegName(r, 4);
}

// A rule that drops the line writing register reg relies on the line being
// written having used up that value: reg held an allocator value that this
// line's register scan released. A scratch register that the backend loads
// and reads several times is never dropped.
static bool usedUp(const std::string &reg) {
    int32_t r = gas64RegIndex(reg.c_str());
    return r > 0 && (gas64ScanReleased & (1 << r)) != 0;
}

void gas64CheckOptim(std::string &t, const char *indent) {
    if (t.empty() || gas64.sectionSel != g64ProcBody) {
        forget();
        return;
    }
    if (peep.state == 2) {
        // a jump to the very next line
        if (t == peep.prevDest + ":") overwrite("#O9");
        forget();
        return;
    }
    bool move = startsWith(t, "mov") || startsWith(t, "lea") || startsWith(t, "jmp");
    if (!move || startsWith(t, "movsx") || startsWith(t, "movzx")) {
        forget();
        return;
    }
    size_t pos = gas64.procBodyText.size();
    size_t blank = t.find(' ');
    std::string mnem = t.substr(0, blank);
    std::string dest, src;
    size_t comma = t.find(',');
    if (mnem == "jmp") {
        dest = blank == std::string::npos ? "" : trimmed(t.substr(blank + 1));
    } else if (blank != std::string::npos && comma != std::string::npos && comma > blank) {
        dest = trimmed(t.substr(blank + 1, comma - blank - 1));
        size_t hash = t.find('#');
        size_t end = hash == std::string::npos ? t.size() : (hash >= 1 ? hash - 1 : 0);
        src = end > comma ? trimmed(t.substr(comma + 1, end - comma - 1)) : "";
    } else {
        forget();
        return;
    }

    // O0: a register moved onto itself
    if (mnem == "mov" && dest == src &&
        std::string("rsi rdi rcx rdx rbx rax r8 r9 r10 r11 r12 r13 r14 r15").find(dest) != std::string::npos &&
        !dest.empty()) {
        t = "#O0" + t;
        forget();
        return;
    }
    if (mnem == "lea") {
        if (t.find("   add ") != std::string::npos) {
            peep.prevDest.clear();
            peep.prevSrc.clear();
            return;
        }
        peep.prevDest = dest;
        peep.prevSrc = src;
        peep.prevPos = pos;
        peep.state = 1;
        return;
    }
    if (mnem == "jmp") {
        // O10: a jump through the register the move just loaded
        if (peep.state == 0 && !peep.prevDest.empty() && dest == peep.prevDest && !peep.prevSrc.empty() &&
            usedUp(dest)) {
            overwrite("#10");
            appendReplacement(t, "#10", "jmp " + peep.prevSrc, 10, indent);
            forget();
            return;
        }
        peep.prevDest = dest;
        peep.prevPos = pos;
        peep.state = 2;
        return;
    }
    if (peep.state == 1) {
        const std::string &reg = peep.prevDest, &addr = peep.prevSrc;
        if (!usedUp(reg)) {
            forget();
            return;
        }
        if (!reg.empty() && dest.find("[" + reg + "]") != std::string::npos) {
            // O4: a store through the address the lea formed
            char last = src.empty() ? ' ' : src.back();
            if (isGpr(src) || (last >= '0' && last <= '9')) {
                overwrite("#O4");
                appendReplacement(t, "#O4", mnem + " " + dest.substr(0, dest.find('[')) + addr + ", " + src, 4, indent);
            }
        } else if (!reg.empty() && src == reg && startsWith(dest, "r")) {
            // O5: the address copied to another register
            overwrite("#O5");
            appendReplacement(t, "#O5", "lea " + dest + ", " + addr, 5, indent);
        } else if (!reg.empty() && (startsWith(dest, "r") || startsWith(dest, "e")) &&
                   src.size() >= reg.size() + 2 && src.compare(src.size() - reg.size() - 2, std::string::npos, "[" + reg + "]") == 0 &&
                   (src.size() == reg.size() + 2 || src.find('[') == src.size() - reg.size() - 2)) {
            // O7: a load through the address (with or without its size keyword)
            overwrite("#O7");
            appendReplacement(t, "#O7", mnem + " " + dest + ", " + src.substr(0, src.size() - reg.size() - 2) + addr, 7, indent);
        }
        forget();
        return;
    }

    // a move after a move
    const std::string pd = peep.prevDest, ps = peep.prevSrc, pm = peep.prevMnem;
    bool rewritten = false;
    std::string replMnem;
    if (!pd.empty() && src == pd) {
        if (dest == ps && !isDword(dest)) {
            // O1: the value moved back where it came from (a move into a
            // 32-bit register also clears the upper half, and stays)
            t = "#O1 " + t;
        } else if (dest == ps) {
        } else if (ps.empty()) {
            gas64Fault("prev/part empty part1=" + dest + " part2=" + src + " prevpart1=" + pd + " prevpart2=" + ps);
            return;
        } else if (startsWith(ps, "r")) {
            // O2: the remembered line moved a general register
            bool memory = pd.find('[') != std::string::npos;
            if (memory) {
                if (startsWith(dest, "x")) replMnem = mnem == "movss" ? "movd" : "movq";
                else replMnem = pm;
            } else if (usedUp(pd)) {
                overwrite("#O2");
                replMnem = mnem == "movq" || mnem == "movd" ? mnem : pm;
            }
            if (!replMnem.empty()) {
                appendReplacement(t, "#O2", replMnem + " " + dest + ", " + ps, 2, indent);
                rewritten = true;
            }
        } else if (startsWith(ps, "x") && (pd.find('[') != std::string::npos || usedUp(pd))) {
            // O3: the remembered line moved an XMM register
            bool memory = pd.find('[') != std::string::npos;
            bool toXmm = startsWith(dest, "x");
            if (memory) {
                // between two XMM registers movd does not exist
                if (toXmm) replMnem = pm == "movss" ? "movss" : "movq";
                else replMnem = pm == "movss" ? "movd" : "movq";
            } else {
                if (pm == "movq") {
                    replMnem = "movq";
                } else if (pm == "movd") {
                    replMnem = isGpr(dest) ? "movd" : "movss";
                } else {
                    gas64Fault("in check_optim 3-2 mov unknown=" + mnem);
                    replMnem = mnem;
                }
            }
            if (!memory) overwrite("#O3");
            appendReplacement(t, "#O3", replMnem + " " + dest + ", " + ps, 3, indent);
            rewritten = true;
        } else if (isGpr(dest) && pd.find('[') == std::string::npos && pm == "mov" && mnem == "mov" &&
                   usedUp(pd)) {
            // O6: a load or immediate that went through a register. Only
            // plain moves qualify: the replacement takes the remembered
            // line's mnemonic, and a movss or movsd load cannot land in a
            // general register.
            overwrite("#O6");
            replMnem = pm;
            appendReplacement(t, "#O6", replMnem + " " + dest + ", " + ps, 6, indent);
            rewritten = true;
        }
    }
    if (rewritten) {
        peep.prevDest = dest;
        peep.prevSrc = ps;
        peep.prevMnem = replMnem;
        peep.prevPos = pos + std::char_traits<char>::length(indent) + t.find("\r\n") + 2;
    } else {
        peep.prevDest = dest;
        peep.prevSrc = src;
        peep.prevMnem = mnem;
        peep.prevPos = pos;
    }
    peep.state = 0;
}
