// symb-var: variables in the table their storage class calls for,
// temporaries, the type a variable is accessed under, its byte size, and
// whether it needs initialisation or cleanup.
#pragma once

#include "zq.h"

// Options of symtabCreateVariable (the others pass to symtabCreateSymbol).
enum VarCreateOptions : int32_t {
    vcoKeepCase = 0x1,
    vcoProcLevel = 0x2,   // the current procedure's list, declared as of its start
    vcoGlobalNs = 0x8,    // the global namespace at scope level 0 even inside a namespace
};

void symtabVariablesInit();
void symtabVariablesEnd();
SymbolRecord *symtabCreateVariable(const char *id, const char *alias, TypeWord type,
                                   SymbolRecord *subtype, int64_t length, int32_t dimCount,
                                   const ArrayDim *dims, uint32_t attrs, int32_t options);
SymbolRecord *symtabNewTempVar(TypeWord type, SymbolRecord *subtype);
SymbolRecord *symtabNewTempVarEx(TypeWord type, SymbolRecord *subtype, int32_t options);
SymbolRecord *symtabNewBackendTempVar(TypeWord type);
int64_t symtabVarByteSize(const SymbolRecord *var);
void symtabVarAccessType(const SymbolRecord *var, TypeWord *type, SymbolRecord **subtype);
zqbool symtabVarNeedsInit(const SymbolRecord *var);
zqbool symtabVarNeedsCleanup(const SymbolRecord *var);
zqbool symtabVarUsableInProc(const SymbolRecord *var);
void symtabDeleteVar(SymbolRecord *var, zqbool keepDescriptor);
SymbolRecord *symtabCloneVariable(SymbolRecord *var);

// Puts the variable operations into the symbol table's hooks (start-up).
void symtabVariablesInstallHooks();
