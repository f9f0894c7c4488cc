// symb-scope: the symbols of SCOPE blocks.
#pragma once

#include "zq.h"

SymbolRecord *symtabCreateScope(SyntaxNode *scopeBeginNode);
void symtabUnhashScope(SymbolRecord *scope);
void symtabDeleteScope(SymbolRecord *scope);
