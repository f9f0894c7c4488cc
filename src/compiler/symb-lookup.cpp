// symb-lookup: resolving names against the open tables. The lookup chain
// holds the global namespace's table first and every namespace, structure or
// enum made current after it; searches run from the innermost table out.
// Results are nodes of a fixed ring, so a lookup never allocates.
#include "symb.h"

#include <cstring>

#include "hash.h"

// ---- lookup chain --------------------------------------------------------------

void symtabChainAppend(SymbolHash *hash)
{
    hash->next = nullptr;
    hash->prev = symtab.chainLast;
    if (symtab.chainLast)
        symtab.chainLast->next = hash;
    else
        symtab.chainFirst = hash;
    symtab.chainLast = hash;
}

SymbolHash *symtabChainInsertBefore(SymbolHash *existing, SymbolHash *hash)
{
    hash->next = existing;
    hash->prev = existing->prev;
    if (existing->prev)
        existing->prev->next = hash;
    else
        symtab.chainFirst = hash;
    existing->prev = hash;
    return existing;
}

SymbolHash *symtabChainRemove(SymbolHash *hash)
{
    if (hash->prev)
        hash->prev->next = hash->next;
    else if (symtab.chainFirst == hash)
        symtab.chainFirst = hash->next;
    if (hash->next)
        hash->next->prev = hash->prev;
    else if (symtab.chainLast == hash)
        symtab.chainLast = hash->prev;
    hash->prev = hash->next = nullptr;
    return hash;
}

// ---- result nodes ----------------------------------------------------------------

LookupResult *symtabRingNext()
{
    symtab.ringIndex = (symtab.ringIndex + 1) % symtabRingSize;
    return &symtab.ring[symtab.ringIndex];
}

LookupResult *symtabNewLookupResult(SymbolRecord *symbol)
{
    LookupResult *node = symtabRingNext();
    node->symbol = symbol;
    node->next = nullptr;
    node->imported = zqFalse;
    return node;
}

// Appends a node for symbol (found through an import) to the chain head/tail.
static void appendImported(LookupResult **head, LookupResult **tail, SymbolRecord *symbol)
{
    LookupResult *node = symtabNewLookupResult(symbol);
    node->imported = zqTrue;
    if (*tail)
        (*tail)->next = node;
    else
        *head = node;
    *tail = node;
}

// ---- helpers -------------------------------------------------------------------------

// Upper-cases a name into buffer (cut to an identifier's length) and hashes it.
static uint32_t prepareName(char *buffer, const char *name, bool preserveCase)
{
    int32_t n = 0;
    for (; name[n] && n < symtabNameBufferSize - 1; n++) {
        char c = name[n];
        if (!preserveCase && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        buffer[n] = c;
    }
    buffer[n] = 0;
    return htabStringHash(buffer);
}

static SymbolRecord *findIn(const SymbolHash *hash, const char *name, uint32_t nameHash)
{
    if (!hash || !hash->table.buckets)
        return nullptr;
    return static_cast<SymbolRecord *>(htabFindHashed(&hash->table, name, nameHash));
}

// The records of a same-name chain the current procedure can see, from the
// first: a variable of module-level code that is not SHARED cannot be used
// inside a procedure, so there it is no record of the name at all and hides
// nothing behind it or in the tables further out.
static bool hiddenHere(const SymbolRecord *r)
{
    return r->symClass == scVariable && !symtabHooks.varUsableInProc(r);
}

static SymbolRecord *findVisibleIn(const SymbolHash *hash, const char *name, uint32_t nameHash)
{
    SymbolRecord *r = findIn(hash, name, nameHash);
    while (r && hiddenHere(r))
        r = r->nextSame;
    return r;
}

LookupResult *symtabImportChain(const char *name, uint32_t nameHash)
{
    auto *node = static_cast<ImportNode *>(htabFindHashed(&symtab.importTable, name, nameHash));
    return node ? &node->result : nullptr;
}

// The keyword pass of the lexer's lookups: a keyword that user symbols may
// not share is the whole result; one of token class 2 only sets the token.
static LookupResult *keywordPass(const char *name, uint32_t nameHash, int32_t *tokenId,
                                 int32_t *tokenClass)
{
    for (SymbolHash *h = symtab.chainLast; h; h = h->prev) {
        for (SymbolRecord *r = findIn(h, name, nameHash); r; r = r->nextSame) {
            if (r->symClass != scKeyword)
                continue;
            *tokenId = r->kw.tokenId;
            *tokenClass = r->kw.tokenClass;
            if (r->kw.tokenClass != tcSharedKeyword)
                return symtabNewLookupResult(r);
        }
    }
    return nullptr;
}

// The table that lists a record: the owner of its member list.
static SymbolRecord *listOwner(const SymbolRecord *r) { return r->list ? r->list->owner : nullptr; }

static bool isUdtClass(const SymbolRecord *r)
{
    return r && (r->symClass == scStruct || r->symClass == scClass);
}

// Whether a same-name chain holds keywords only: a keyword that user symbols
// may share names no symbol, so it hides no USING import of that name.
static bool onlyKeywords(const SymbolRecord *first)
{
    for (const SymbolRecord *r = first; r; r = r->nextSame)
        if (r->symClass != scKeyword)
            return false;
    return true;
}

// A node for a global chain of keywords only, followed by the imports.
static LookupResult *keywordsThenImports(SymbolRecord *first, const char *name, uint32_t nameHash)
{
    LookupResult *node = symtabNewLookupResult(first);
    node->next = symtabImportChain(name, nameHash);
    return node;
}

// ---- the lexer's lookups ---------------------------------------------------------

LookupResult *symtabLookupIdentifier(const char *name, int32_t *tokenId, int32_t *tokenClass)
{
    if (coreOptionGet(optLookup108))
        return symtabLookupOldRules(name, tokenId, tokenClass);
    if (isUdtClass(symtab.currentContext))
        return symtabLookupInUdt(name, tokenId, tokenClass);
    return symtabLookupNormal(name, tokenId, tokenClass);
}

LookupResult *symtabLookupNormal(const char *name, int32_t *tokenId, int32_t *tokenClass)
{
    static char buffer[symtabNameBufferSize];
    *tokenId = tkIdentifier;
    *tokenClass = tcIdentifier;
    uint32_t h = prepareName(buffer, name, false);
    if (LookupResult *kw = keywordPass(buffer, h, tokenId, tokenClass))
        return kw;

    // The innermost table that has the name decides, unless it is only the
    // global table seen from inside another context: then imports join in.
    SymbolRecord *kept = nullptr;
    for (SymbolHash *t = symtab.chainLast; t; t = t->prev) {
        SymbolRecord *first = findVisibleIn(t, buffer, h);
        if (!first)
            continue;
        if (t->owner != &symtab.globalNs ||
            (symtab.currentContext == &symtab.globalNs && !onlyKeywords(first)))
            return symtabNewLookupResult(first);
        kept = first;
        break;
    }
    LookupResult *imports = symtabImportChain(buffer, h);
    if (!kept)
        return imports;
    LookupResult *node = symtabNewLookupResult(kept);
    node->next = imports;
    return node;
}

LookupResult *symtabLookupInUdt(const char *name, int32_t *tokenId, int32_t *tokenClass)
{
    static char buffer[symtabNameBufferSize];
    *tokenId = tkIdentifier;
    *tokenClass = tcIdentifier;
    uint32_t h = prepareName(buffer, name, false);
    if (LookupResult *kw = keywordPass(buffer, h, tokenId, tokenClass))
        return kw;

    // Locals of the method body come first.
    for (SymbolHash *t = symtab.chainLast; t; t = t->prev)
        for (SymbolRecord *r = findVisibleIn(t, buffer, h); r; r = r->nextSame)
            if ((r->attrs & saLocal) && !hiddenHere(r))
                return symtabNewLookupResult(r);

    // Then the structure's own members.
    SymbolRecord *udt = symtab.currentContext;
    for (SymbolRecord *r = findIn(&udt->table.hash, buffer, h); r; r = r->nextSame)
        if (!(r->attrs & saLocal))
            return symtabNewLookupResult(r);

    // Then the members of its bases.
    if (udt->table.ext && udt->table.ext->importsHead) {
        for (LookupResult *n = symtabLookupImports(udt, buffer, h); n; n = n->next)
            for (SymbolRecord *r = n->symbol; r; r = r->nextSame) {
                SymbolRecord *owner = listOwner(r);
                if (owner && owner->symClass == scStruct && symtabHooks.baseDepth(udt, owner) > 0)
                    return symtabNewLookupResult(n->symbol);
            }
    }

    for (SymbolHash *t = symtab.chainLast; t; t = t->prev)
        if (SymbolRecord *first = findVisibleIn(t, buffer, h)) {
            if (t->owner == &symtab.globalNs && onlyKeywords(first))
                return keywordsThenImports(first, buffer, h);
            return symtabNewLookupResult(first);
        }
    return symtabImportChain(buffer, h);
}

LookupResult *symtabLookupOldRules(const char *name, int32_t *tokenId, int32_t *tokenClass)
{
    static char buffer[symtabNameBufferSize];
    *tokenId = tkIdentifier;
    *tokenClass = tcIdentifier;
    uint32_t h = prepareName(buffer, name, false);

    LookupResult *kept = nullptr;
    for (SymbolHash *t = symtab.chainLast; t; t = t->prev) {
        SymbolRecord *first = findVisibleIn(t, buffer, h);
        if (!first)
            continue;
        LookupResult *node = symtabNewLookupResult(first);
        if (first->symClass == scKeyword) {
            *tokenId = first->kw.tokenId;
            *tokenClass = first->kw.tokenClass;
            if (first->kw.tokenClass != tcSharedKeyword)
                return node;
        }
        if (t->owner != &symtab.globalNs || symtab.currentContext == &symtab.globalNs)
            return node;
        kept = node;
        break;
    }
    LookupResult *imports = symtabImportChain(buffer, h);
    if (!kept)
        return imports;
    kept->next = imports;
    return kept;
}

// ---- lookups in one table ------------------------------------------------------------

LookupResult *symtabLookupIn(SymbolRecord *table, const char *name, zqbool preserveCase,
                             zqbool withImports)
{
    static char buffer[symtabNameBufferSize];
    if (!table || !table->table.hash.table.buckets)
        return nullptr; // an unhashed enum
    uint32_t h = prepareName(buffer, name, preserveCase != 0);
    for (SymbolRecord *r = findIn(&table->table.hash, buffer, h); r; r = r->nextSame)
        if (!(r->symClass == scVariable && (r->attrs & saLocal)))
            return symtabNewLookupResult(r);

    NamespaceExtension *ext = table->table.ext;
    if (!withImports || !ext || !ext->importsHead)
        return nullptr;
    if (table == &symtab.globalNs)
        return symtabLookupImportsOfGlobal(table, buffer, h);
    if (isUdtClass(table) && !coreOptionGet(optLookup108))
        return symtabLookupUdtBases(table, buffer, h);
    return symtabLookupImports(table, buffer, h);
}

SymbolRecord *symtabLookupClassIn(SymbolRecord *table, const char *name, int32_t symClass,
                                  zqbool preserveCase, zqbool withImports)
{
    return symtabChainFindClass(symtabLookupIn(table, name, preserveCase, withImports), symClass);
}

LookupResult *symtabLookupImportsOfGlobal(SymbolRecord *globalNs, const char *name,
                                          uint32_t nameHash)
{
    LookupResult *head = nullptr, *tail = nullptr;
    for (LookupResult *n = symtabImportChain(name, nameHash); n; n = n->next) {
        SymbolRecord *holder = n->symbol->hashTable ? n->symbol->hashTable->owner : nullptr;
        NamespaceExtension *ext = holder ? holder->table.ext : nullptr;
        if (!ext)
            continue;
        for (SymbolRecord *imp = ext->importersHead; imp; imp = imp->imp.nextImporter)
            if (imp->imp.importer == globalNs)
                appendImported(&head, &tail, n->symbol);
    }
    return head;
}

// The records named name in the namespaces table imports, in import order;
// keep (when given) chooses among them.
static LookupResult *lookupInImports(SymbolRecord *table, const char *name, uint32_t nameHash,
                                     bool (*keep)(const SymbolRecord *table, const SymbolRecord *hit))
{
    LookupResult *head = nullptr, *tail = nullptr;
    NamespaceExtension *ext = table->table.ext;
    for (SymbolRecord *imp = ext ? ext->importsHead : nullptr; imp; imp = imp->imp.nextImport) {
        SymbolRecord *ns = imp->imp.imported;
        if (!ns)
            continue;
        SymbolRecord *hit = findIn(&ns->table.hash, name, nameHash);
        if (hit && (!keep || keep(table, hit)))
            appendImported(&head, &tail, hit);
    }
    return head;
}

// Whether a record found through a structure's imports belongs to one of its
// bases or to an enum.
static bool inBaseOrEnum(const SymbolRecord *udt, const SymbolRecord *hit)
{
    SymbolRecord *owner = listOwner(hit);
    if (!owner)
        return false;
    return (owner->symClass == scStruct && symtabHooks.baseDepth(udt, owner) > 0) ||
           owner->symClass == scEnum;
}

LookupResult *symtabLookupImports(SymbolRecord *table, const char *name, uint32_t nameHash)
{
    return lookupInImports(table, name, nameHash, nullptr);
}

LookupResult *symtabLookupUdtBases(SymbolRecord *udt, const char *name, uint32_t nameHash)
{
    return lookupInImports(udt, name, nameHash, inBaseOrEnum);
}

// ---- chain filters -----------------------------------------------------------------------

// Walks every record of a result: each node's symbol and its same-name chain.
// The first record that match accepts is returned; a variable only when the
// current procedure may use it.
template <typename Match>
static SymbolRecord *findInChain(LookupResult *result, Match match)
{
    for (LookupResult *n = result; n; n = n->next)
        for (SymbolRecord *r = n->symbol; r; r = r->nextSame)
            if (match(r)) {
                if (r->symClass == scVariable && !symtabHooks.varUsableInProc(r))
                    return nullptr;
                return r;
            }
    return nullptr;
}

static bool isAnyStringWord(TypeWord t)
{
    return t == btZstring || t == btString || t == btFixString;
}

SymbolRecord *symtabChainFindClass(LookupResult *result, int32_t symClass)
{
    return findInChain(result, [&](const SymbolRecord *r) { return r->symClass == symClass; });
}

SymbolRecord *symtabChainFindVarByType(LookupResult *result, int32_t baseType)
{
    return findInChain(result, [&](const SymbolRecord *r) {
        if (r->symClass != scVariable)
            return false;
        if (baseType == btString)
            return isAnyStringWord(typeLow(r->type));
        return typeLow(r->type) == TypeWord(baseType);
    });
}

SymbolRecord *symtabChainFindVarBySuffix(LookupResult *result, int32_t suffixType)
{
    return findInChain(result, [&](const SymbolRecord *r) {
        if (r->symClass != scVariable)
            return false;
        if (!(r->attrs & saSuffixed))
            return true;
        if (suffixType == btString)
            return isAnyStringWord(r->type);
        return typeLow(r->type) == TypeWord(suffixType);
    });
}

SymbolRecord *symtabChainFindTyped(LookupResult *result, int32_t symClass, TypeWord type)
{
    return findInChain(result, [&](const SymbolRecord *r) {
        return r->symClass == symClass && r->type == type;
    });
}

// ---- visibility --------------------------------------------------------------------------

static SymbolRecord *tableOwner(const SymbolRecord *r)
{
    return r->hashTable ? r->hashTable->owner : nullptr;
}

zqbool symtabIsVisibleHere(const SymbolRecord *member)
{
    uint32_t kind = member->attrs & (saPrivateMember | saProtectedMember);
    if (!kind)
        return zqTrue;
    SymbolRecord *owner = tableOwner(member);
    while (owner && owner->symClass != scStruct && owner != &symtab.globalNs)
        owner = tableOwner(owner);
    if (!owner || owner->symClass != scStruct)
        return zqFalse;
    for (SymbolRecord *ctx = symtab.currentContext; ctx && ctx != &symtab.globalNs;
         ctx = tableOwner(ctx)) {
        if (ctx->symClass != scStruct)
            continue;
        if (ctx == owner)
            return zqTrue;
        if ((kind & saProtectedMember) && !(kind & saPrivateMember) &&
            symtabHooks.baseDepth(ctx, owner) > 0)
            return zqTrue;
    }
    return zqFalse;
}
