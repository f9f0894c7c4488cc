// Emitting a hand-built module through a real backend table into a file of a
// temporary folder, and running the tools on it: the files read and written,
// a command's output captured, the module begun and ended around the tests'
// trees, and the object assembled by as --32 and linked with a C harness.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ast-expr.h"
#include "module-fixture.h"
#include "symb-proc.h"
#include "zq-include.h"

inline std::string readText(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const std::string &name, const std::string &text) {
    std::ofstream(name, std::ios::binary) << text;
}

// The command's stdout and stderr together; its wait status in *status.
inline std::string runCapture(const std::string &command, int *status) {
    std::string out;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    *status = pclose(pipe);
    return out;
}

// The options of a linux module for the CPU and backend (the SSE unit as the
// floating-point one when sse), then a fresh folder of the name pattern
// (ending in XXXXXX) in *dir.
inline void setUpEmitTarget(int32_t cpu, int32_t backend, bool sse, const char *pattern, std::string *dir) {
    resetCore();
    core.optionValues.targetOs = osLinux;
    core.optionValues.cpu = cpu;
    core.optionValues.backend = backend;
    if (sse) core.optionValues.fpu = 1;
    core.optionValues.maxErrors = 1000;
    coreApplyDialect();
    coreApplyTarget();
    std::string name = pattern;
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    *dir = name;
}

// A module that is not the main one, written to dir/outName: the harness
// brings main.
inline void beginEmitModule(const std::string &dir, const char *outName, const char *source) {
    coreModuleBegin(zqFalse, "", 1);
    std::snprintf(core.inputFile.name, sizeof core.inputFile.name, "%s", source);
    core.inputFile.includedItem = coreFileSetAdd(nullptr, &core.includedFiles, core.inputFile.name);
    std::snprintf(core.outFileName, sizeof core.outFileName, "%s/%s", dir.c_str(), outName);
    ASSERT_TRUE(irActiveTable.slotModuleBegin());
    mainProcOpen();
}

inline void endEmitModule() {
    mainProcClose();
    irActiveTable.slotModuleEnd();
    coreModuleFinish();
}

// A public cdecl procedure in the global namespace.
inline SymbolRecord *newCdeclProc(const char *name, TypeWord type) {
    SymbolRecord *p = symtabCreateSymbol(scoNoDupCheck, nullptr, &symtab.globalNs.table.members,
                                         &symtab.globalNs.table.hash, scProc, name, nullptr, type,
                                         nullptr, saPublic, 0);
    p->proc.params = {p, nullptr, nullptr};
    p->proc.locals = {p, nullptr, nullptr};
    p->proc.realType = type;
    p->proc.callConv = ccCdecl;
    return p;
}

// The procedure's body made of the statements, then closed.
inline void emitBody(SymbolRecord *p, const std::vector<SyntaxNode *> &stmts) {
    astOpenProcedure(p, zqFalse);
    for (SyntaxNode *s : stmts) astAddStatement(s);
    EXPECT_TRUE(astCloseProcedure(zqFalse));
}

// as --32 on dir/t.asm; empty, or the assembler's complaint.
inline std::string assembleModule32(const std::string &dir) {
    int status = 0;
    std::string out = runCapture("as --32 --fatal-warnings -o '" + dir + "/t.o' '" + dir + "/t.asm'", &status);
    return status == 0 ? "" : out;
}

// dir/t.asm assembled, the harness compiled by gcc -m32 with the extra
// flags, linked and run; the program's output, or the tool's complaint.
inline std::string assembleAndRun32(const std::string &dir, const std::string &harness,
                                    const char *gccFlags) {
    writeText(dir + "/h.c", harness);
    int status = 0;
    std::string out = runCapture("as --32 --fatal-warnings -o '" + dir + "/t.o' '" + dir + "/t.asm'", &status);
    if (status != 0) return "as failed:\n" + out;
    out = runCapture(std::string("gcc -m32 -std=c11 ") + gccFlags + "-no-pie -O1 -w -o '" + dir + "/h' '" + dir +
                         "/h.c' '" + dir + "/t.o' -lm -Wl,--fatal-warnings",
                     &status);
    if (status != 0) return "link failed:\n" + out;
    return runCapture("'" + dir + "/h'", &status);
}
