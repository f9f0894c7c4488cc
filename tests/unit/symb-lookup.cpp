// Unit tests of identifier lookup: nested namespaces, USING and its
// transitivity, structure bases, scope blocks, keywords and the filters.
#include "symb-fixture.h"

namespace {

using SymbolLookup = SymbolTableTest;

// Opens a table as the current context through the hooks; variable() and lookup() then work from
// it. Each call needs its leave(), in reverse order, or later lookups start from the wrong table.
void enter(SymbolRecord *table) { symtabHooks.pushContext(table, 0); }
void leave() { symtabHooks.popContext(0); }

TEST_F(SymbolLookup, InnermostNamespaceWinsAndGlobalNamesBringImports)
{
    SymbolRecord *globalX = variable("X");
    SymbolRecord *globalY = variable("Y");
    SymbolRecord *c = symtabCreateNamespace("C", nullptr);
    enter(c);
    SymbolRecord *cy = variable("Y");
    leave();
    SymbolRecord *n = symtabCreateNamespace("N", nullptr);
    enter(n);
    SymbolRecord *nx = variable("X");
    // The global X was created first and still exists, but N is the innermost open table, so its
    // own record is found.
    EXPECT_EQ(lookup("x"), nx);
    ASSERT_TRUE(symtabUsingNamespace(c));
    // Y is only global here: the global record, then what the open tables import.
    int32_t id, cls;
    // Y has no record in N itself. The chain therefore starts with the global record, marked as
    // not imported, and goes on with the Y of C, which N imports.
    LookupResult *r = symtabLookupIdentifier("Y", &id, &cls);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->symbol, globalY);
    EXPECT_FALSE(r->imported);
    ASSERT_NE(r->next, nullptr);
    EXPECT_EQ(r->next->symbol, cy);
    EXPECT_TRUE(r->next->imported);
    EXPECT_EQ(r->next->next, nullptr);
    leave();
    // From the global namespace the global record alone decides.
    EXPECT_EQ(lookup("X"), globalX);
    r = symtabLookupIdentifier("Y", &id, &cls);
    EXPECT_EQ(r->symbol, globalY);
    // With N closed its import of C no longer counts, so the same name now gives a chain of one.
    EXPECT_EQ(r->next, nullptr);
}

TEST_F(SymbolLookup, NestedNamespacesAndQualifiedLookups)
{
    SymbolRecord *a = symtabCreateNamespace("A", nullptr);
    enter(a);
    SymbolRecord *b = symtabCreateNamespace("B", nullptr);
    enter(b);
    SymbolRecord *deep = variable("DEEP", btInteger, saShared);
    EXPECT_EQ(lookup("DEEP"), deep);
    leave();
    EXPECT_EQ(lookup("DEEP"), nullptr); // not imported into A
    leave();
    EXPECT_EQ(symtabLookupClassIn(a, "b", scNamespace, zqFalse, zqFalse), b);
    // A qualified lookup needs no open context: both namespaces are closed here, and the table to
    // search is passed in.
    EXPECT_EQ(symtabLookupClassIn(b, "deep", scVariable, zqFalse, zqFalse), deep);
    // The fourth argument asks for the name exactly as written, so "deep" does not match the
    // stored DEEP.
    EXPECT_EQ(symtabLookupClassIn(b, "deep", scVariable, zqTrue, zqFalse), nullptr); // case kept
}

TEST_F(SymbolLookup, UsingIsTransitiveAndIdempotent)
{
    SymbolRecord *c = symtabCreateNamespace("C", nullptr);
    enter(c);
    SymbolRecord *cv = variable("CV");
    leave();
    SymbolRecord *a = symtabCreateNamespace("A", nullptr);
    enter(a);
    // A must import C before B imports A, because the test wants B to pick up C by way of A.
    ASSERT_TRUE(symtabUsingNamespace(c));
    leave();
    SymbolRecord *b = symtabCreateNamespace("B", nullptr);
    enter(b);
    EXPECT_TRUE(symtabUsingNamespace(a));
    EXPECT_EQ(lookup("CV"), cv); // C came along with A
    EXPECT_TRUE(symtabUsingNamespace(a)); // again: nothing changes
    // Counts the import records of B. Two are expected, one for A and one for C, and the repeated
    // USING above must not have added a third.
    int imports = 0;
    for (SymbolRecord *imp = b->table.ext->importsHead; imp; imp = imp->imp.nextImport)
        imports++;
    EXPECT_EQ(imports, 2);
    // The last argument decides whether imports are searched: with zqTrue CV is found through C,
    // with zqFalse only B's own table counts and the result is null.
    EXPECT_EQ(symtabLookupClassIn(b, "CV", scVariable, zqFalse, zqTrue), cv);
    EXPECT_EQ(symtabLookupClassIn(b, "CV", scVariable, zqFalse, zqFalse), nullptr);
    leave();
}

TEST_F(SymbolLookup, UsingAnEnclosingNamespaceIsRefused)
{
    SymbolRecord *n = symtabCreateNamespace("N", nullptr);
    enter(n);
    // A namespace cannot import itself, nor, as the next check shows, can one nested in it import
    // it while both are open.
    EXPECT_FALSE(symtabUsingNamespace(n));
    SymbolRecord *inner = symtabCreateNamespace("INNER", nullptr);
    enter(inner);
    EXPECT_FALSE(symtabUsingNamespace(n));
    // The refusal must leave nothing behind, so no import record may hang on INNER.
    EXPECT_EQ(inner->table.ext->importsHead, nullptr);
    leave();
    leave();
}

TEST_F(SymbolLookup, GlobalUsingFindsThroughTheGlobalImports)
{
    SymbolRecord *n = symtabCreateNamespace("N", nullptr);
    enter(n);
    SymbolRecord *x = variable("NX");
    leave();
    // Before USING a member of N is invisible from the global namespace, which proves that the
    // later hit comes from the import.
    EXPECT_EQ(lookup("NX"), nullptr);
    ASSERT_TRUE(symtabUsingNamespace(n));
    EXPECT_EQ(lookup("NX"), x);
    EXPECT_EQ(symtabLookupClassIn(&symtab.globalNs, "NX", scVariable, zqFalse, zqTrue), x);
    // Releasing the import withdraws the published members.
    SymbolRecord *imp = symtab.globalNs.table.ext->importsHead;
    ASSERT_NE(imp, nullptr);
    // Takes the import record itself, not the namespace. N and its member live on; only the way to
    // them from the global table goes.
    symtabReleaseImport(imp, zqFalse);
    EXPECT_EQ(lookup("NX"), nullptr);
}

TEST_F(SymbolLookup, ReopenedNamespaceRefreshesItsImporters)
{
    SymbolRecord *n = symtabCreateNamespace("N", nullptr);
    enter(n);
    SymbolRecord *first = variable("FIRST");
    leave();
    // Sets by hand what a closed NAMESPACE block leaves behind, with FIRST as the last member at
    // that time. LATER, added after the import, is then the part that the refresh has to bring in.
    n->ns.closedBlocks = 1;
    n->ns.lastAtClose = first;
    ASSERT_TRUE(symtabUsingNamespace(n));
    enter(n);
    SymbolRecord *later = variable("LATER");
    leave();
    // The refresh runs after the second block is closed and after LATER exists; the import itself
    // was made when only FIRST was there.
    symtabNamespaceRefreshImports(n);
    EXPECT_EQ(lookup("LATER"), later);
    // Each member is published once, however often it is offered.
    int32_t id, cls;
    LookupResult *r = symtabLookupIdentifier("FIRST", &id, &cls);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->symbol, first);
    // A second publication of FIRST by the refresh would show up here as a second node in the
    // chain.
    EXPECT_EQ(r->next, nullptr);
}

TEST_F(SymbolLookup, StructureBasesAndVisibility)
{
    SymbolRecord *a = symtabHooks.beginStruct("A", nullptr);
    SymbolRecord *prot = symtabHooks.addField(a, "PROT", btInteger, nullptr);
    SymbolRecord *priv = symtabHooks.addField(a, "PRIV", btInteger, nullptr);
    SymbolRecord *pub = symtabHooks.addField(a, "PUB", btInteger, nullptr);
    // The attributes are set on the finished field records, as addField is given no visibility.
    prot->attrs |= saProtectedMember;
    priv->attrs |= saPrivateMember;
    symtabHooks.endStruct(a);

    SymbolRecord *b = symtabHooks.beginStruct("B", nullptr);
    SymbolRecord *base = symtabHooks.addField(b, "BASE$", btStruct, a);
    b->udt.baseField = base;
    // Base members are found by the same means as USING: the table of the base is imported into
    // the derived structure. Setting baseField alone is a separate step, and both are done before
    // B is searched.
    ASSERT_TRUE(symtabImportNamespace(a, b));
    SymbolRecord *own = symtabHooks.addField(b, "OWN", btInteger, nullptr);

    enter(b);
    EXPECT_EQ(lookup("OWN"), own);
    EXPECT_EQ(lookup("PUB"), pub);
    // Finding a name and being allowed to use it are separate questions. Lookup returns the
    // protected field, and symtabIsVisibleHere then judges it from the open context: in B, PUB and
    // PROT pass and PRIV does not.
    EXPECT_EQ(lookup("PROT"), prot);
    EXPECT_TRUE(symtabIsVisibleHere(pub));
    EXPECT_TRUE(symtabIsVisibleHere(prot));
    EXPECT_FALSE(symtabIsVisibleHere(priv));
    // A local of a method body comes before the members.
    parser.scopeLevel = 1;
    // The local takes the name of an inherited field on purpose. scopeLevel is 1 only while it is
    // created and goes back to 0 before the lookup.
    SymbolRecord *local = symtabCreateSymbol(scoHash, nullptr, symtab.currentList, nullptr,
                                             scVariable, "PUB", nullptr, btInteger, nullptr,
                                             saLocal, 0);
    parser.scopeLevel = 0;
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(lookup("PUB"), local);
    // The local must leave the hash before the context closes, or PUB would go on giving this
    // record.
    symtabUnhash(local);
    leave();

    EXPECT_EQ(symtabLookupClassIn(b, "PROT", scField, zqFalse, zqTrue), prot);
    EXPECT_FALSE(symtabIsVisibleHere(prot)); // from module level
    enter(a);
    // PRIV is out of reach from B but visible once A itself is the open context.
    EXPECT_TRUE(symtabIsVisibleHere(priv));
    leave();
}

TEST_F(SymbolLookup, LocalsOfScopeBlocksAreSkippedByQualifiedLookups)
{
    SymbolRecord *scope = symtabCreateScope(nullptr);
    // New symbols go to symtab.currentList, so it is pointed at the member list of the scope and
    // the old list is kept to be put back afterwards.
    SymbolList *saved = symtab.currentList;
    symtab.currentList = &scope->scope.members;
    parser.scopeLevel = 1;
    SymbolRecord *local = variable("INSIDE");
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(local->attrs & saLocal);
    EXPECT_EQ(lookup("INSIDE"), local);
    // The plain lookup above finds the local, but asking the global table for the name must not,
    // even with imports allowed.
    EXPECT_EQ(symtabLookupIn(&symtab.globalNs, "INSIDE", zqFalse, zqTrue), nullptr);
    parser.scopeLevel = 0;
    symtab.currentList = saved;
    // Leaving a block takes two steps: unhashing ends the visibility of the names, while the
    // records stay in the member list, as the next checks show, until symtabDeleteScope.
    symtabUnhashScope(scope);
    EXPECT_EQ(lookup("INSIDE"), nullptr);
    EXPECT_EQ(scope->scope.members.head, local);
    symtabDeleteScope(scope);
    EXPECT_EQ(symtab.globalNs.table.members.tail->symClass, scTypeAlias); // cva_list is last again
}

TEST_F(SymbolLookup, UsingInsideAScopeBlockEndsWithTheBlock)
{
    SymbolRecord *n = symtabCreateNamespace("N", nullptr);
    enter(n);
    SymbolRecord *q = variable("Q");
    leave();
    SymbolRecord *scope = symtabCreateScope(nullptr);
    SymbolList *saved = symtab.currentList;
    symtab.currentList = &scope->scope.members;
    parser.scopeLevel = 1;
    ASSERT_TRUE(symtabUsingNamespace(n));
    // USING in a block appends its import record to the current list, so it is the tail of the
    // scope's members and is marked local like a variable there.
    SymbolRecord *imp = scope->scope.members.tail;
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->symClass, scImport);
    EXPECT_TRUE(imp->attrs & saLocal);
    EXPECT_EQ(lookup("Q"), q);
    parser.scopeLevel = 0;
    symtab.currentList = saved;
    symtabUnhashScope(scope);
    // Unhashing the scope also undoes the import: the record no longer points at N and the use
    // count of N is back to 0, although the record still exists until the scope is deleted.
    EXPECT_EQ(imp->imp.imported, nullptr);
    EXPECT_EQ(lookup("Q"), nullptr);
    EXPECT_EQ(n->table.ext->useCount, 0);
    symtabDeleteScope(scope);
    ASSERT_TRUE(symtabUsingNamespace(n)); // a new import once the old one is gone
    EXPECT_EQ(lookup("Q"), q);
}

TEST_F(SymbolLookup, SharedKeywordSetsTheTokenAndKeepsTheChain)
{
    SymbolRecord *ns = symtabCreateNamespace("N", nullptr);
    enter(ns);
    SymbolRecord *data = variable("DATA"); // a namespace table may hold the name
    ASSERT_NE(data, nullptr);
    int32_t id = 0, cls = 0;
    LookupResult *r = symtabLookupIdentifier("data", &id, &cls);
    // A shared keyword gives two answers at once: the token id and class of the keyword, and the
    // chain with the symbol of that name, so the caller can choose by context.
    EXPECT_EQ(id, 446);
    EXPECT_EQ(cls, tcSharedKeyword);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->symbol, data);
    // A keyword that symbols may not share is the whole result.
    r = symtabLookupIdentifier("Integer", &id, &cls);
    EXPECT_EQ(id, 361);
    EXPECT_EQ(cls, tcKeyword);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->symbol->symClass, scKeyword);
    r = symtabLookupIdentifier("nothing_here", &id, &cls);
    EXPECT_EQ(r, nullptr);
    // Without a match the chain is null, but id and class are still written, here over the values
    // that the Integer lookup left in them.
    EXPECT_EQ(id, tkIdentifier);
    EXPECT_EQ(cls, tcIdentifier);
    leave();
}

TEST_F(SymbolLookup, OldRulesStopAtTheFirstTable)
{
    // The option is switched on for this test alone and off again at its end.
    core.optionValues.lookup108 = zqTrue;
    SymbolRecord *g = variable("G");
    SymbolRecord *n = symtabCreateNamespace("N", nullptr);
    enter(n);
    SymbolRecord *ng = variable("G");
    // Both G records exist; the search ends at N when it is open and reaches the global one only
    // after leave().
    EXPECT_EQ(lookup("G"), ng);
    leave();
    EXPECT_EQ(lookup("G"), g);
    int32_t id, cls;
    symtabLookupIdentifier("WEND", &id, &cls);
    // Keywords must still be found under the old rules, although no table in the test holds WEND
    // as a symbol of its own.
    EXPECT_EQ(id, 275);
    core.optionValues.lookup108 = zqFalse;
}

TEST_F(SymbolLookup, ChainFilters)
{
    // Four variables of the same name S are accepted in this dialect: one without a suffix and
    // three marked saSuffixed.
    startModule(dlDeprecated);
    SymbolRecord *plain = variable("S", btInteger, saShared);
    SymbolRecord *str = variable("S", btString, saSuffixed | saShared);
    SymbolRecord *fix = variable("S", btFixString | 0x200, saSuffixed | saShared); // a const fixed string
    SymbolRecord *lng = variable("S", btLong, saSuffixed | saShared);
    ASSERT_TRUE(plain && str && fix && lng);
    LookupResult *r = symtabLookupIn(&symtab.globalNs, "S", zqFalse, zqFalse);
    // Newest first: lng, fix, str, plain. The string suffix wants the whole
    // word to be a string type; the type filter looks at base and depth only.
    EXPECT_EQ(symtabChainFindVarBySuffix(r, btString), str);
    EXPECT_EQ(symtabChainFindVarBySuffix(r, btLong), lng);
    // No S is a double, so the filter falls back on the one without a suffix.
    EXPECT_EQ(symtabChainFindVarBySuffix(r, btDouble), plain);
    // fix is newer than str and its base type counts as a string whatever its const bit, so this
    // filter stops at fix where the suffix filter went on to str.
    EXPECT_EQ(symtabChainFindVarByType(r, btString), fix);
    EXPECT_EQ(symtabChainFindVarByType(r, btInteger), plain);
    EXPECT_EQ(symtabChainFindTyped(r, scVariable, btLong), lng);
    // A chain without a record of the wanted class gives null, not its first node.
    EXPECT_EQ(symtabChainFindClass(r, scConstant), nullptr);
}

TEST_F(SymbolLookup, RingHandsOutNodeOneFirstAndWraps)
{
    EXPECT_EQ(symtab.ringIndex, 0);
    LookupResult *first = symtabRingNext();
    // The index starts at 0 and moves on before a node is handed out, so slot 1 comes first.
    EXPECT_EQ(first, &symtab.ring[1]);
    for (int32_t i = 0; i < symtabRingSize - 1; i++)
        symtabRingNext();
    // One call plus symtabRingSize - 1 more hand out each slot once, so the next call returns the
    // first node again. A node is therefore good only until the ring comes round.
    EXPECT_EQ(symtabRingNext(), first);
}

TEST_F(SymbolLookup, UnhashedEnumFindsNothingInside)
{
    parser.mangleMode = mmC;
    SymbolRecord *e = symtabCreateEnum("COLORS", nullptr, 0, zqFalse);
    ASSERT_NE(e, nullptr);
    // The alias is taken at creation, while the mode is mmC; the mode is put back only after the
    // constant is added.
    EXPECT_STREQ(e->alias, "COLORS");
    SymbolRecord *red = symtabAddEnumConst(e, "RED", 0, 0);
    parser.mangleMode = mmNone;
    ASSERT_NE(red, nullptr);
    // The constant can be found by its plain name from outside, but not by a lookup in the enum's
    // own table, even though the enum counts it as a member.
    EXPECT_EQ(symtabLookupIn(e, "RED", zqFalse, zqFalse), nullptr);
    EXPECT_EQ(lookup("RED"), red);
    EXPECT_EQ(e->enm.memberCount, 1);
}

} // namespace
