// symb-enum: ENUM blocks. A hashed enum keeps its constants in its own table;
// an unhashed one (an EXTERN block without EXPLICIT) leaves them to the
// enclosing table and keeps only the count.
#include "symb-enum.h"

#include "symb.h"

static constexpr int32_t enumBuckets = 16;

SymbolRecord *symtabCreateEnum(const char *name, const char *alias, uint32_t attrs, zqbool hashed)
{
    if (!alias && parser.mangleMode != mmNone)
        alias = name;
    SymbolRecord *enm = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scEnum, name, alias,
                                           btEnum, nullptr, attrs, 0);
    if (!enm)
        return nullptr;
    symtabInitTableHead(enm, hashed ? enumBuckets : 0);
    enm->enm.memberCount = 0;
    enm->enm.debugTypeNum = -1;
    symtabHooks.fwdRefResolve(enm);
    return enm;
}

SymbolRecord *symtabAddEnumConst(SymbolRecord *enm, const char *name, int64_t value,
                                 uint32_t attrs)
{
    ConstValue v{};
    v.intValue = value;
    SymbolRecord *constant = symtabCreateConstant(name, btEnum, enm, &v, attrs);
    enm->enm.memberCount++;
    return constant;
}

SymbolRecord *symtabEnumFirstConst(SymbolRecord *enm)
{
    for (SymbolRecord *r = enm->table.members.head; r; r = r->next)
        if (r->symClass == scConstant)
            return r;
    return nullptr;
}

SymbolRecord *symtabEnumNextConst(SymbolRecord *constant)
{
    for (SymbolRecord *r = constant->next; r; r = r->next)
        if (r->symClass == scConstant)
            return r;
    return nullptr;
}

void symtabDeleteEnum(SymbolRecord *enm)
{
    if (!enm)
        return;
    symtabClearNamespace(enm, enm->table.hash.table.buckets ? zqTrue : zqFalse);
    symtabUnlinkAndFree(enm);
}
