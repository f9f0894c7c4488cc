// symb-namespace: namespaces and the imports between tables. USING makes an
// import record in the importing table and links it into the importer list
// of the imported one. While a namespace has uses, its members are published
// in the module's import table, where the lookup finds them by name.
#include "symb-namespace.h"

#include "hash.h"
#include "list.h"
#include "symb.h"

// Ties three structures together: a table's extension holds its own imports and its importers, the
// use count decides whether the table's members are published, and the shared import table chains
// published nodes of equal names. symtabImportNamespace builds a link, spreads it to nested
// imports and then counts the use; symtabReleaseImport undoes one link and one use.
// symtabNamespaceRefreshImports brings importers up to date after a namespace has gained members
// or imports. When a table is cleared, its importers are detached and its nodes withdrawn before
// its members go, because links and nodes point into them.
static constexpr int32_t namespaceBuckets = 800;

static SymbolRecord *tableOwner(const SymbolRecord *r)
{
    // A symbol that sits in no table has no owner; the null ends the outward walk in
    // symtabIsEnclosingTable.
    return r->hashTable ? r->hashTable->owner : nullptr;
}

NamespaceExtension *symtabEnsureNsExt(SymbolRecord *table)
{
    if (!table->table.ext)
        table->table.ext = symtabNewExtension();
    return table->table.ext;
}

SymbolRecord *symtabCreateNamespace(const char *id, const char *alias)
{
    // With mangling on, a namespace without an alias takes its id as alias; a given alias wins.
    if (!alias && parser.mangleMode != mmNone)
        alias = id;
    SymbolRecord *ns = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scNamespace, id,
                                          alias, btNamespace, nullptr, 0, 0);
    if (!ns)
        return nullptr;
    symtabInitTableHead(ns, namespaceBuckets);
    ns->ns.closedBlocks = 0;
    // Null makes symtabNamespaceRefreshImports publish from the first member on.
    ns->ns.lastAtClose = nullptr;
    return ns;
}

zqbool symtabUsingNamespace(SymbolRecord *ns)
{
    return symtabImportNamespace(ns, symtab.currentContext);
}

zqbool symtabIsEnclosingTable(const SymbolRecord *ns, const SymbolRecord *table)
{
    // The walk starts with table itself, so a namespace counts as enclosing itself. It stops
    // before the global namespace, for which the answer is zqFalse.
    for (const SymbolRecord *t = table; t && t != &symtab.globalNs; t = tableOwner(t))
        if (t == ns)
            return zqTrue;
    return zqFalse;
}

zqbool symtabImportsAlready(const SymbolRecord *ns, const SymbolRecord *table)
{
    const NamespaceExtension *ext = table->table.ext;
    for (SymbolRecord *imp = ext ? ext->importsHead : nullptr; imp; imp = imp->imp.nextImport)
        if (imp->imp.imported == ns)
            return zqTrue;
    return zqFalse;
}

// Imports are transitive: the importing table also imports what ns imports.
zqbool symtabImportNamespace(SymbolRecord *ns, SymbolRecord *table)
{
    // Importing itself or a namespace it lies in is refused with zqFalse, whereas an import that
    // already exists gives zqTrue and adds no second use.
    if (!ns || !table || symtabIsEnclosingTable(ns, table))
        return zqFalse;
    symtabEnsureNsExt(ns);
    if (symtabImportsAlready(ns, table))
        return zqTrue;
    SymbolRecord *imp = symtabCreateImport(table);
    if (!imp)
        return zqFalse;
    imp->imp.imported = ns;
    imp->imp.importer = table;
    // Both links must stand before the recursion below, since they are what ends a cycle. If A and
    // B import each other and T uses A, T links A, then B, and the next try for A stops at
    // symtabImportsAlready.
    symtabNsLinkImport(table, imp);
    symtabNsLinkImporter(ns, imp);
    for (SymbolRecord *own = ns->table.ext->importsHead; own; own = own->imp.nextImport)
        if (own->imp.imported)
            symtabImportNamespace(own->imp.imported, table);
    symtabNamespaceAddUse(ns);
    return zqTrue;
}

SymbolRecord *symtabCreateImport(SymbolRecord *table)
{
    SymbolRecord *imp;
    // The current context is filled through the default lists; another table has to name its
    // member list and hash, and passes on its own saLocal bit.
    if (table == symtab.currentContext)
        imp = symtabCreateSymbol(0, nullptr, nullptr, nullptr, scImport, nullptr, nullptr, typeNone,
                                 nullptr, 0, 0);
    else
        imp = symtabCreateSymbol(0, nullptr, &table->table.members, &table->table.hash, scImport,
                                 nullptr, nullptr, typeNone, nullptr, table->attrs & saLocal, 0);
    if (imp)
        imp->imp = {};
    return imp;
}

SymbolRecord *symtabReleaseImport(SymbolRecord *import, zqbool keep)
{
    // A null imported means symtabNsForgetImporters has already detached the record, so no use is
    // dropped for it.
    if (SymbolRecord *ns = import->imp.imported) {
        symtabNamespaceDropUse(ns);
        symtabNsUnlinkImporter(ns, import);
        if (import->imp.importer)
            symtabNsUnlinkImport(import->imp.importer, import);
        import->imp.imported = nullptr;
    }
    // With keep the record stays in its table, detached; otherwise it is freed and the caller gets
    // null.
    if (keep)
        return import;
    symtabUnlinkAndFree(import);
    return nullptr;
}

void symtabNamespaceAddUse(SymbolRecord *ns)
{
    NamespaceExtension *ext = symtabEnsureNsExt(ns);
    // Only the step from 0 to 1 publishes; later uses just count, and the matching drop from 1 to
    // 0 withdraws the nodes.
    if (++ext->useCount == 1)
        symtabPublishImports(ns, ns->table.members.head);
}

void symtabNamespaceDropUse(SymbolRecord *ns)
{
    NamespaceExtension *ext = ns->table.ext;
    if (!ext || ext->useCount <= 0)
        return;
    if (--ext->useCount == 0)
        symtabUnpublishImports(ns);
}

// Whether member already has a node in the import table (a block re-opened
// and closed again may offer it twice).
static bool isPublished(const SymbolRecord *member)
{
    auto *node = static_cast<ImportNode *>(
        htabFindHashed(&symtab.importTable, member->id, member->nameHash));
    // Compares symbols, not names: different namespaces can publish the same id, and their nodes
    // share this chain.
    for (LookupResult *n = node ? &node->result : nullptr; n; n = n->next)
        if (n->symbol == member)
            return true;
    return false;
}

void symtabPublishImports(SymbolRecord *table, SymbolRecord *firstMember)
{
    NamespaceExtension *ext = symtabEnsureNsExt(table);
    for (SymbolRecord *m = firstMember; m; m = m->next) {
        // Skips members the name lookup has no hash entry for, those behind another of the same
        // name (prevSame), and those published before.
        if (!m->hashItem || m->prevSame || isPublished(m))
            continue;
        auto *node = static_cast<ImportNode *>(poolListNewNode(&symtab.importNodePool));
        auto *first = static_cast<ImportNode *>(
            htabFindHashed(&symtab.importTable, m->id, m->nameHash));
        node->result = {m, first ? &first->result : nullptr, zqTrue};
        node->prev = nullptr;
        node->nextPublished = nullptr;
        // The newest node goes to the front and takes over the hash entry. The key moves too,
        // because it points at the id of the front node's member. The older nodes keep their
        // pointer to the same entry, so whichever is in front later can still update it.
        if (first) {
            first->prev = node;
            node->hashItem = first->hashItem;
            node->hashItem->data = node;
            node->hashItem->key = m->id;
        } else {
            node->hashItem = htabInsert(&symtab.importTable, m->id, node, m->nameHash);
        }
        // This second list joins the nodes of one table across all names, so that
        // symtabUnpublishImports finds them without a search.
        if (ext->publishedTail)
            ext->publishedTail->nextPublished = node;
        else
            ext->publishedHead = node;
        ext->publishedTail = node;
    }
}

static ImportNode *nextOfId(const ImportNode *node)
{
    // Valid only while result is the first field of ImportNode and the chain holds nothing but
    // results inside such nodes.
    return reinterpret_cast<ImportNode *>(node->result.next);
}

void symtabUnpublishImports(SymbolRecord *table)
{
    NamespaceExtension *ext = table->table.ext;
    if (!ext)
        return;
    ImportNode *node = ext->publishedHead;
    while (node) {
        // Both successors are read now, as the node is given back to the pool at the end of the
        // round.
        ImportNode *following = node->nextPublished;
        ImportNode *next = nextOfId(node);
        // A node behind another is just bridged: the hash entry belongs to the front node and
        // stays as it is.
        if (node->prev) {
            node->prev->result.next = node->result.next;
            if (next)
                next->prev = node->prev;
        } else if (next) {
            // The next node becomes the front, and the entry's key must change to its symbol's id,
            // or it would point into a member that may be deleted.
            next->prev = nullptr;
            node->hashItem->data = next;
            node->hashItem->key = next->result.symbol->id;
        } else {
            // The last node of its name takes the hash entry with it. The symbol is read here, so
            // members must outlive their nodes.
            htabRemove(&symtab.importTable, node->hashItem, node->result.symbol->nameHash);
        }
        poolListDeleteNode(&symtab.importNodePool, node);
        node = following;
    }
    ext->publishedHead = ext->publishedTail = nullptr;
}

void symtabNamespaceRefreshImports(SymbolRecord *ns)
{
    NamespaceExtension *ext = ns->table.ext;
    if (!ext)
        return;
    // Only members added after lastAtClose are offered, and not while ns is still the open
    // context.
    if (ext->useCount > 0 && symtab.currentContext != ns) {
        SymbolRecord *from = ns->ns.lastAtClose ? ns->ns.lastAtClose->next : ns->table.members.head;
        symtabPublishImports(ns, from);
    }
    // Hands on imports that ns gained after it was imported itself: if T uses A and A later
    // imports B, T now imports B too. Those T already has end early in symtabImportNamespace.
    for (SymbolRecord *importer = ext->importersHead; importer;
         importer = importer->imp.nextImporter) {
        SymbolRecord *table = importer->imp.importer;
        for (SymbolRecord *own = ext->importsHead; own && table; own = own->imp.nextImport)
            if (own->imp.imported)
                symtabImportNamespace(own->imp.imported, table);
    }
}

void symtabClearNamespace(SymbolRecord *table, zqbool destroyHash)
{
    symtabNsForgetImporters(table);
    // Published nodes carry the members' ids as keys: withdraw them before
    // the members go.
    symtabUnpublishImports(table);
    while (SymbolRecord *last = table->table.members.tail) {
        symtabDeleteSymbol(last, zqTrue);
        // If the deletion left the symbol in the list, it is unlinked here; otherwise the same
        // tail would come back forever.
        if (table->table.members.tail == last)
            symtabUnlinkFromTable(last);
    }
    // Freed after the members, since import records among them are linked through it. The null
    // lets symtabEnsureNsExt make a new one if the table is used again.
    symtabFreeExtension(table->table.ext);
    table->table.ext = nullptr;
    if (destroyHash)
        htabDestroy(&table->table.hash.table);
}

void symtabDeleteNamespace(SymbolRecord *ns)
{
    if (!ns)
        return;
    symtabClearNamespace(ns, zqTrue);
    symtabUnlinkAndFree(ns);
}

// ---- import links ------------------------------------------------------------

void symtabNsLinkImport(SymbolRecord *table, SymbolRecord *import)
{
    NamespaceExtension *ext = symtabEnsureNsExt(table);
    import->imp.nextImport = nullptr;
    import->imp.prevImport = ext->importsTail;
    if (ext->importsTail)
        ext->importsTail->imp.nextImport = import;
    else
        ext->importsHead = import;
    ext->importsTail = import;
}

void symtabNsLinkImporter(SymbolRecord *ns, SymbolRecord *import)
{
    NamespaceExtension *ext = symtabEnsureNsExt(ns);
    import->imp.nextImporter = nullptr;
    import->imp.prevImporter = ext->importersTail;
    if (ext->importersTail)
        ext->importersTail->imp.nextImporter = import;
    else
        ext->importersHead = import;
    ext->importersTail = import;
}

void symtabNsUnlinkImport(SymbolRecord *table, SymbolRecord *import)
{
    NamespaceExtension *ext = table->table.ext;
    if (!ext)
        return;
    // A record in neither place leaves the list unchanged: with null links, head and tail move
    // only if they point at it. So unlinking twice does no harm.
    if (import->imp.prevImport)
        import->imp.prevImport->imp.nextImport = import->imp.nextImport;
    else if (ext->importsHead == import)
        ext->importsHead = import->imp.nextImport;
    if (import->imp.nextImport)
        import->imp.nextImport->imp.prevImport = import->imp.prevImport;
    else if (ext->importsTail == import)
        ext->importsTail = import->imp.prevImport;
    import->imp.prevImport = import->imp.nextImport = nullptr;
}

void symtabNsUnlinkImporter(SymbolRecord *ns, SymbolRecord *import)
{
    NamespaceExtension *ext = ns->table.ext;
    if (!ext)
        return;
    if (import->imp.prevImporter)
        import->imp.prevImporter->imp.nextImporter = import->imp.nextImporter;
    else if (ext->importersHead == import)
        ext->importersHead = import->imp.nextImporter;
    if (import->imp.nextImporter)
        import->imp.nextImporter->imp.prevImporter = import->imp.prevImporter;
    else if (ext->importersTail == import)
        ext->importersTail = import->imp.prevImporter;
    import->imp.prevImporter = import->imp.nextImporter = nullptr;
}

void symtabNsForgetImporters(SymbolRecord *table)
{
    NamespaceExtension *ext = table->table.ext;
    if (!ext)
        return;
    // Unlinking moves importersHead on, which ends the loop. The records stay in their importers'
    // tables and useCount is not changed.
    while (SymbolRecord *imp = ext->importersHead) {
        symtabNsUnlinkImporter(table, imp);
        if (imp->imp.importer)
            symtabNsUnlinkImport(imp->imp.importer, imp);
        imp->imp.imported = nullptr;
    }
}
