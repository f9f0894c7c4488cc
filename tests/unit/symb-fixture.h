// A module's symbol table started for a chosen dialect and target, ended
// after every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "diag.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

struct TargetChoice {
    int32_t os;
    int32_t cpu;
    int32_t backend;
};

constexpr TargetChoice dos32 = {osDos, cpu686, beGas};
constexpr TargetChoice linux64 = {osLinux, cpuX86_64, beGas64};
constexpr TargetChoice win32 = {osWin32, cpu686, beGas};

class SymbolTableTest : public testing::Test {
protected:
    void startModule(int32_t dialect = dlZq, TargetChoice target = dos32)
    {
        if (symtab.started)
            symtabEnd();
        core.optionValues = CoreOptions{};
        core.optionValues.targetOs = target.os;
        core.optionValues.cpu = target.cpu;
        core.optionValues.backend = target.backend;
        core.optionValues.dialect = dialect;
        core.optionValues.warnLevel = 0;
        core.optionValues.maxErrors = 1000;
        coreApplyDialect();
        coreApplyTarget();
        core.mainProc = nullptr;
        parser.currentProc = nullptr;
        parser.currentScope = nullptr;
        parser.scopeLevel = 0;
        parser.mangleMode = 0;
        parser.stmtCounter = 0;
        diagInit();
        symtabInit(zqTrue);
    }

    void SetUp() override { startModule(); }
    void TearDown() override { symtabEnd(); }

    // A variable in the current tables, with a type and optional suffix flag.
    // Without saShared a variable is local, which qualified lookups skip.
    static SymbolRecord *variable(const char *name, TypeWord type = btInteger, uint32_t attrs = 0)
    {
        return symtabHooks.createVariable(name, nullptr, type, nullptr, 0, 0, nullptr, attrs, 0);
    }

    // The first symbol of a lookup of name from the current context.
    static SymbolRecord *lookup(const char *name)
    {
        int32_t id = 0, cls = 0;
        LookupResult *r = symtabLookupIdentifier(name, &id, &cls);
        return r ? r->symbol : nullptr;
    }
};

// The symbol table with the structure, variable, procedure, mangling and
// structure-extension areas in place.
class ExtendedSymbolTableTest : public SymbolTableTest {
protected:
    static void installHooks()
    {
        symtabStructInstallHooks();
        symtabVariablesInstallHooks();
        symtabProcsInstallHooks();
        symtabMangleInstallHooks();
        symtabUdtInstallHooks();
    }

    void SetUp() override
    {
        installHooks();
        startModule();
    }
};
