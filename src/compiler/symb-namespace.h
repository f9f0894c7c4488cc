// symb-namespace: namespaces, the imports USING makes between tables, the
// module's import table and the published nodes, and the import links.
#pragma once

#include "zq.h"

SymbolRecord *symtabCreateNamespace(const char *id, const char *alias);
zqbool symtabUsingNamespace(SymbolRecord *ns);
zqbool symtabImportNamespace(SymbolRecord *ns, SymbolRecord *table);
SymbolRecord *symtabCreateImport(SymbolRecord *table);
SymbolRecord *symtabReleaseImport(SymbolRecord *import, zqbool keep);
void symtabNamespaceAddUse(SymbolRecord *ns);
void symtabNamespaceDropUse(SymbolRecord *ns);
void symtabPublishImports(SymbolRecord *table, SymbolRecord *firstMember);
void symtabUnpublishImports(SymbolRecord *table);
void symtabNamespaceRefreshImports(SymbolRecord *ns);
zqbool symtabIsEnclosingTable(const SymbolRecord *ns, const SymbolRecord *table);
zqbool symtabImportsAlready(const SymbolRecord *ns, const SymbolRecord *table);
void symtabClearNamespace(SymbolRecord *table, zqbool destroyHash);
void symtabDeleteNamespace(SymbolRecord *ns);

// The extension of a table-owning symbol, made on first need.
NamespaceExtension *symtabEnsureNsExt(SymbolRecord *table);
// Import links: the importing table's own-import list and the imported
// table's importer list.
void symtabNsLinkImport(SymbolRecord *table, SymbolRecord *import);
void symtabNsLinkImporter(SymbolRecord *ns, SymbolRecord *import);
void symtabNsUnlinkImport(SymbolRecord *table, SymbolRecord *import);
void symtabNsUnlinkImporter(SymbolRecord *ns, SymbolRecord *import);
// Detaches every import record that imports table.
void symtabNsForgetImporters(SymbolRecord *table);
