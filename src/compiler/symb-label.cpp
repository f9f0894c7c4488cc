// symb-label: line labels. A label met in a jump before its definition is
// made undefined and completed when the definition comes.
#include "symb-label.h"

#include <string>

#include "diag.h"
#include "symb.h"

// Records the parser's present position, so it must be called while the parser stands at the
// definition. A label first met in a jump thereby gets the scope of its definition.
static void markDefined(SymbolRecord *label)
{
    label->label.defined = zqTrue;
    label->label.scope = parser.currentScope;
    label->label.stmtCounter = parser.stmtCounter;
    label->scopeLevel = uint16_t(parser.scopeLevel);
}

// Two jumps to an unseen label share one undefined record, which the definition then completes.
// Null means a second definition or a failed creation.
SymbolRecord *symtabCreateLabel(const char *name, int32_t flags)
{
    if (name && !*name)
        name = nullptr;
    if (name) {
        SymbolRecord *found = symtabLookupClassIn(symtab.currentContext, name, scLabel, zqFalse,
                                                  zqTrue);
        if (found) {
            if (!(flags & lcfDefine))
                return found;
            if (found->label.defined)
                return nullptr;
            markDefined(found);
            return found;
        }
    }

    // Unnamed labels need a generated alias too, having no name to use.
    std::string alias = name && !(flags & lcfGenAlias) ? name : symtabHooks.newLabelName();

    SymbolList *list;
    SymbolHash *hash;
    uint32_t attrs = 0;
    if (flags & lcfGlobal) {
        list = &symtab.globalNs.table.members;
        hash = &symtab.globalNs.table.hash;
    } else if (parser.currentProc == core.mainProc || !parser.currentProc) {
        bool global = symtab.currentContext == &symtab.globalNs;
        list = global ? &symtab.globalNs.table.members : symtab.currentList;
        hash = global ? &symtab.globalNs.table.hash : symtab.currentHash;
    } else {
        // Inside a procedure the record joins the procedure's locals, though it is hashed in the
        // current table.
        attrs = saLocal;
        list = &parser.currentProc->proc.locals;
        hash = symtab.currentHash;
    }

    // An unnamed label is not hashed, so only the returned pointer leads to it.
    SymbolRecord *label = symtabCreateSymbol(name ? scoHash : 0, nullptr, list, hash, scLabel, name,
                                             alias.c_str(), typeNone, nullptr, attrs, 0);
    if (!label)
        return nullptr;
    // Must precede markDefined, whose fields it would wipe.
    label->label = {};
    if (flags & lcfDefine)
        markDefined(label);
    return label;
}

// Ignores its argument and makes a fresh unnamed label, defined at the parser's current position.
SymbolRecord *symtabCloneLabel(SymbolRecord *) { return symtabCreateLabel(nullptr, lcfDefine); }

// A label of a procedure goes with the procedure's locals: nothing may still
// name it as the last label defined, whose record a new label may reuse.
void symtabDeleteLabel(SymbolRecord *label)
{
    if (!label)
        return;
    if (symtab.lastLabel == label)
        symtab.lastLabel = nullptr;
    // The hook runs first, while the record still exists.
    symtabHooks.labelDeleted(label);
    symtabUnlinkAndFree(label);
}

int32_t symtabReportUndefinedLabels(SymbolRecord *first)
{
    int32_t count = 0;
    for (SymbolRecord *r = first; r; r = r->next) {
        // Unnamed labels are passed over, having no name to report.
        if (r->symClass != scLabel || !r->id || r->label.defined)
            continue;
        diagErrorAt(48, r->id, -1, dfTextAfterComma, nullptr);
        count++;
    }
    return count;
}
