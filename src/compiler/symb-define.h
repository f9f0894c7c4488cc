// symb-define: #define and #MACRO records with their parameter and body
// token pools, the macros every module starts with, the texts of their
// callbacks, and the evaluation of a text as a constant expression.
#pragma once

#include <string>

#include "host.h"
#include "zq.h"

// The arguments of one macro use, built by the preprocessor: up to 32
// texts (null: not given), 8-bit or, for Unicode sources, wide.
constexpr int32_t macroArgMax = 32;
struct MacroArgList {
    char *texts[macroArgMax];
    int32_t count; // arguments given
};

// Token kinds of a function-like body.
enum DefineTokenKind : int32_t {
    dtkParam = 0, dtkParamString = 1, dtkText = 2, dtkWideText = 3,
};

// The record type of a function-like define.
constexpr TypeWord defineMacroType = 0x80000000u;

using DefineTextCallback = const char *(*)(const MacroArgList *args, int32_t *errorId);

// The module's define state.
struct DefineState {
    PoolList paramPool; // DefineParam, 500 per chunk
    PoolList tokenPool; // DefineToken, 1000 per chunk
    HashTable uniqueIds; // stack name (owned) -> top UniqueIdEntry
    HashTable paramNames; // names of the parameter list being built
    HashChainItem *paramItems[macroArgMax];
    uint32_t paramHashes[macroArgMax];
    int32_t paramNameCount;
    zqbool started;
    // Stands in for the evaluation of macro texts through the lexer and the
    // expression parser while those cannot run (null: the real evaluation).
    std::string (*evaluate)(const char *text);
};

extern DefineState symtabDefines;

// Creation and deletion; null when the name is taken.
SymbolRecord *symtabCreateTextDefine(const char *name, const char *text, int32_t length,
                                     void *emptyParensMarker, DefineTextCallback callback,
                                     int32_t flags);
SymbolRecord *symtabCreateWideTextDefine(const char *name, const HostWChar *wideText,
                                         int32_t length, void *emptyParensMarker,
                                         DefineTextCallback wideCallback, int32_t flags);
SymbolRecord *symtabCreateMacroDefine(const char *name, DefineToken *firstToken,
                                      int32_t paramCount, DefineParam *firstParam,
                                      int32_t flags);
DefineParam *symtabAddDefineParam(DefineParam *previous, const char *name);
DefineToken *symtabAddDefineToken(DefineToken *previous, int32_t kind);
DefineToken *symtabDeleteDefineToken(DefineToken *token);
void symtabFreeDefineTokens(SymbolRecord *define);
void symtabFreeDefineParams(SymbolRecord *define);
zqbool symtabDeleteDefine(SymbolRecord *define);
void symtabClearDefineParamNames();

// Module start and end.
void symtabDefinesInit(zqbool isMainModule);
void symtabDefinesEnd();

// Argument texts. The 8-bit copy is the caller's to free; the wide text of
// each argument index has a buffer of its own, valid until the next request
// of that index.
char *symtabMacroArgText(const MacroArgList *args, int32_t index);
const HostWChar *symtabMacroArgTextWide(const MacroArgList *args, int32_t index);

// The value of a text read as a constant expression, as source text;
// reports errors 11 and 17 itself.
std::string symtabEvalMacroText(const char *text);
// The same for wide text, in a buffer shared by all calls.
const HostWChar *symtabEvalMacroTextWide(const HostWChar *wideText);

// Puts the define operations into the symbol table's hooks (start-up).
void symtabDefinesInstallHooks();
