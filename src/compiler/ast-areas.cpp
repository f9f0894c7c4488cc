// ast-areas: the plain forms of the tree areas' operations: constructors
// that build their node without type checks, overloads or folding, and
// passes that leave a statement as it is.
#include "ast-areas.h"

#include <cstdlib>
#include <cstring>

#include "ast.h"
#include "list.h"
#include "symb-proc.h"
#include "symb-var.h"
#include "symb.h"

// ---- statements ----

[[gnu::weak]] void astAsmPiecesFree(AsmPiece *first) {
    while (first != nullptr) {
        // The link is read before the node goes back to the pool, because a deleted node may be
        // reused and its next must not be read afterwards.
        AsmPiece *next = first->next;
        free(first->text);
        poolListDeleteNode(&astState.asmPiecePool, first);
        first = next;
    }
}

// Copies the list in order. The texts are duplicated while the symbols are shared, so source and
// copy can each be released with astAsmPiecesFree without freeing the same text twice. An empty
// list gives null.
[[gnu::weak]] AsmPiece *astAsmPiecesCopy(const AsmPiece *first) {
    AsmPiece *head = nullptr, *last = nullptr;
    for (; first != nullptr; first = first->next) {
        auto *piece = static_cast<AsmPiece *>(poolListNewNode(&astState.asmPiecePool));
        piece->kind = first->kind;
        piece->text = first->text != nullptr ? strdup(first->text) : nullptr;
        piece->sym = first->sym;
        piece->next = nullptr;
        if (last == nullptr) head = piece;
        else last->next = piece;
        last = piece;
    }
    return head;
}

// ---- tree utilities ----

[[gnu::weak]] SymbolRecord *astNewAnonymousLabel() {
    return symtabCreateLabel(nullptr, lcfDefine);
}

[[gnu::weak]] SymbolRecord *astNewTempVar(uint32_t dtype, SymbolRecord *subtype) {
    // Without a name hook the temporary has no name.
    const char *name = symtabHooks.newTempName != nullptr ? symtabHooks.newTempName() : nullptr;
    SymbolRecord *var = nullptr;
    if (symtabHooks.createVariable != nullptr)
        var = symtabHooks.createVariable(name, nullptr, dtype, subtype, 0, 0, nullptr, saTemp,
                                         scoKeepCase);
    // The plain symbol is the fallback both when no createVariable hook is set and when the hook
    // returned null. It skips the duplicate check, so a null or repeated name is no obstacle here.
    if (var == nullptr)
        var = symtabCreateSymbol(scoNoDupCheck | scoKeepCase, nullptr, nullptr, nullptr,
                                 scVariable, name, nullptr, dtype, subtype, saTemp, 0);
    if (var != nullptr) var->status |= ssNoDebug;
    return var;
}
