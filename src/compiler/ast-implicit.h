// ast-implicit: code a procedure gets without its programmer writing it:
// parameter variables, result construction and load, constructor and
// destructor bodies of structures (bases, fields, the virtual-table
// pointer), the deleting destructor, profiling and error-location calls, and
// the module's generated initialisation and destruction procedures.
#pragma once

#include "zq.h"

void astNoteGlobalInit(SymbolRecord *var, SyntaxNode *init, zqbool needsDtor);
SymbolRecord *astNoteStaticDtor(SymbolRecord *var);
void astAddVarDtorCall(SymbolRecord *var);
// For every element of an array variable or of an array field of the
// structure var points at (field non-null), the default constructor (first
// to last) or the destructor (last to first).
SyntaxNode *astComposeElementLoop(zqbool isConstructor, SymbolRecord *var, SymbolRecord *field);
// The structure a member procedure belongs to (the type of its THIS), or null.
SymbolRecord *astProcThisUdt(SymbolRecord *proc);

// The symbol table's hooks for what it asks of the trees (declarations,
// descriptor, RTTI and virtual-table initialisers, implicit member bodies).
void astImplicitHooksInstall();
void astImplicitHooksRemove();
