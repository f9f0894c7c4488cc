// symb-scope: SCOPE blocks. A block's symbols are hashed in the table around
// it and listed in the block's own list; they are unhashed when it closes.
#include "symb-scope.h"

#include "symb.h"

SymbolRecord *symtabCreateScope(SyntaxNode *scopeBeginNode)
{
    SymbolRecord *scope = symtabCreateSymbol(0, nullptr, symtab.currentList, nullptr, scScope,
                                             nullptr, nullptr, typeNone, nullptr, 0, 0);
    scope->scope = {};
    scope->scope.beginNode = scopeBeginNode;
    scope->scope.members.owner = scope;
    return scope;
}

void symtabUnhashScope(SymbolRecord *scope)
{
    for (SymbolRecord *r = scope->scope.members.tail; r; r = r->prev) {
        if (r->symClass == scImport)
            symtabReleaseImport(r, zqTrue);
        else
            symtabUnhash(r);
    }
}

void symtabDeleteScope(SymbolRecord *scope)
{
    if (!scope)
        return;
    symtabClearTable(&scope->scope.members, zqFalse);
    symtabUnlinkAndFree(scope);
}
