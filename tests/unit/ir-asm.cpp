// The section state of inline assembly: what is written around each asm
// statement of a procedure, given the statements before it. The programs
// under tests/programs/asm run these shapes through every backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir.h"

TEST(IrAsmSections, EachStatementEntersTheStateTheOnesBeforeItLeft) {
    struct Case {
        std::vector<std::string> statements; // the procedure's, the last one checked
        std::string enter, leave;            // its lines, joined by '|'; "" when it is left alone
    };
    const Case cases[] = {
        // code alone, and a switch and back within one statement
        {{"mov eax, 1"}, "", ""},
        {{".data\n.long 1\n.text"}, ".pushsection .text|", ".popsection|"},
        // after a switch the next lines start in that section; .text ends it
        {{".section .rodata", ".ascii \"a;b\""}, ".pushsection .text|.section .rodata|",
         ".popsection|"},
        {{".section .rodata", ".text", "nop"}, "", ""},
        // .previous needs the section before the current one
        {{".data", ".bss", ".previous"}, ".pushsection .text|.data|.bss|", ".popsection|"},
        {{".data; .previous", "nop"}, "", ""},
        // every .pushsection the lines left open is entered again, innermost last
        {{".pushsection .data", ".section .bss", "2: .skip 4"},
         ".pushsection .text|.pushsection .text|.section .data|.section .bss|",
         ".popsection|.popsection|"},
        {{".pushsection .data", ".popsection"},
         ".pushsection .text|.pushsection .text|.section .data|", ".popsection|"},
        // a .popsection with nothing pushed changes nothing
        {{".popsection", "nop"}, "", ""},
        // a label in front of a directive; flags and subsections are kept
        {{"lbl: .section .data.x, \"aw\", @progbits", "nop"},
         ".pushsection .text|.section .data.x, \"aw\", @progbits|", ".popsection|"},
        {{".text 1", "nop"}, ".pushsection .text|.text 1|", ".popsection|"},
    };
    for (const Case &k : cases) {
        IrAsmSections state{};
        IrAsmSectionLines lines;
        bool wrapped = false;
        for (const std::string &s : k.statements) wrapped = irAsmSectionLines(state, s, lines);
        std::string enter = wrapped ? irAsmJoinLines(lines.enter, "|") : "";
        std::string leave = wrapped ? irAsmJoinLines(lines.leave, "|") : "";
        EXPECT_EQ(enter, k.enter) << k.statements.back();
        EXPECT_EQ(leave, k.leave) << k.statements.back();
        EXPECT_EQ(wrapped, !k.enter.empty()) << k.statements.back();
    }
}
