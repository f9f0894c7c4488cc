// A module started through the per-module compile with the recording
// backend of trace-backend.h in place of the selected one; ended after every
// test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "ast-areas.h"
#include "ast.h"
#include "list.h"
#include "diag.h"
#include "ir.h"
#include "symb.h"
#include "trace-backend.h"
#include "zq-module.h"

// The option defaults again; the lists of the previous set-up are freed.
inline void resetCore() {
    static bool made = false;
    if (made) {
        poolListEndStrings(&core.cmdlineDefines);
        poolListEndStrings(&core.preIncludeFiles);
        poolListEndStrings(&core.includeDirs);
    }
    coreInitDefaults();
    made = true;
}

class ModuleTest : public testing::Test {
protected:
    // Options as a test needs them, before startModule.
    void SetUp() override {
        resetCore();
        core.optionValues.targetOs = osLinux;
        core.optionValues.cpu = cpu686;
        core.optionValues.backend = beGas;
        core.optionValues.maxErrors = 1000;
        coreApplyDialect();
        coreApplyTarget();
    }

    void startModule(bool isMain = true, const char *outName = "out/prog.asm") {
        coreModuleBegin(isMain ? zqTrue : zqFalse, "", 1);
        irActiveTable = trace_backend::table;
        trace_backend::clear();
        core.isMainModule = isMain ? zqTrue : zqFalse;
        strncpy(core.outFileName, outName, sizeof core.outFileName - 1);
        started = true;
    }

    void TearDown() override {
        if (started) coreModuleFinish();
        started = false;
    }

    // A procedure symbol in the global namespace.
    static SymbolRecord *newProc(const char *name, uint32_t attrs) {
        SymbolRecord *proc = symtabCreateSymbol(
            scoNoDupCheck, nullptr, &symtab.globalNs.table.members, &symtab.globalNs.table.hash,
            scProc, name, nullptr, typeNone, nullptr, attrs, 0);
        proc->proc.params = {proc, nullptr, nullptr};
        proc->proc.locals = {proc, nullptr, nullptr};
        return proc;
    }

    // The names of the procedures emitted, in order.
    static std::vector<std::string> emittedProcs() {
        std::vector<std::string> names;
        for (const std::string &line : trace_backend::callsStartingWith("slotProcBegin ")) {
            size_t a = line.find(' ') + 1;
            names.push_back(line.substr(a, line.find(' ', a) - a));
        }
        return names;
    }

    bool started = false;
};

// A module for building expression trees: variables, their places and
// integer constants.
class ExprModuleTest : public ModuleTest {
protected:
    static SymbolRecord *var(const char *name, uint32_t type, uint32_t attrs = 0) {
        SymbolRecord *sym = symtabCreateSymbol(scoNoDupCheck, nullptr, nullptr, nullptr,
                                               scVariable, name, nullptr, type, nullptr, attrs, 0);
        sym->attrs |= attrs;
        return sym;
    }
    static SyntaxNode *v(SymbolRecord *sym) { return astMakeVar(sym, 0, typeNone, nullptr); }
    static SyntaxNode *ic(int64_t value, uint32_t type = btInteger) {
        return astMakeIntConst(value, type, nullptr);
    }
};
