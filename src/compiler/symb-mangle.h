// symb-mangle: the names symbols are written under in every output (mangled
// in the C++ style with the dialect's vendor codes, or decorated per backend
// and target), and the generated names of temporaries, labels and profiling
// counters.
#pragma once

#include "zq.h"

// Marks a byref parameter's type word inside the mangler.
constexpr TypeWord mangleRefMarker = 0x80000u;

// Context bits of symtabMangleType.
enum MangleContext : int32_t {
    mcConstMatters = 0x1, // const qualifiers are written here
    mcInPointer = 0x2,
    mcInReference = 0x4,
};

void symtabManglingInit();
void symtabManglingEnd();

// Generated names, in one scratch buffer that the next call overwrites: copy
// at once. flags low byte 0: the C backend's "tmp$" form where it applies.
const char *symtabNewTempName(int32_t flags);
const char *symtabNewLabelName();
const char *symtabNewProfCounterName();

// Whether a symbol's output name is mangled.
zqbool symtabNeedsMangling(const SymbolRecord *sym);
// The name the backends write for a symbol.
const char *symtabEmitName(SymbolRecord *sym);
// The cached mangled name (computed on first request).
const char *symtabMangledName(SymbolRecord *sym);
const char *symtabMangleVarName(SymbolRecord *var);
const char *symtabMangleProcName(SymbolRecord *proc);

// Appends the mangling of a type (MangleContext bits in context).
void symtabMangleType(DynStr *text, TypeWord type, const SymbolRecord *subtype,
                      int32_t context);
// The builtin code of a type; isName is set for the vendor names.
const char *symtabMangleBuiltinType(TypeWord type, zqbool *isName);
void symtabMangleSubstRef(DynStr *text, int32_t index);
const char *symtabOperatorMangleCode(const SymbolRecord *proc);
// Forgets the substitution candidates of the name just built.
void symtabMangleReset();

// Puts the mangling operations into the symbol table's hooks (start-up).
void symtabMangleInstallHooks();
