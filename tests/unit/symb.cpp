// Unit tests of the symbol table core: the duplicate rules of every class,
// same-name chains, removal, deletion, walks and texts.
#include "symb-fixture.h"

#include <vector>

namespace {

using SymbolCore = SymbolTableTest;

// Creates a bare record of a class in the current tables.
SymbolRecord *make(int32_t symClass, const char *name, TypeWord type = btInteger,
                   uint32_t attrs = 0)
{
    // Null comes back when the duplicate rules refuse the name, so a caller has to test the result
    // before using it. No record, list or table is handed in, which leaves the choice of tables to
    // the current state of the symbol table.
    return symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, symClass, name, nullptr, type,
                              nullptr, attrs, 0);
}

// One row is two creations of the same name in one dialect. The first must succeed for the row to
// mean anything; accepted tells only whether the second one returns a record.
struct DupCase {
    int32_t dialect;
    int32_t firstClass;
    TypeWord firstType;
    uint32_t firstAttrs;
    int32_t secondClass;
    TypeWord secondType;
    uint32_t secondAttrs;
    bool accepted;
};

// One existing record of a name, then a new record of the same name.
const DupCase dupCases[] = {
    // variables
    {dlZq, scVariable, btInteger, 0, scProc, btInteger, 0, false},
    {dlZq, scVariable, btInteger, 0, scLabel, typeNone, 0, true},
    {dlZq, scVariable, btInteger, saSuffixed, scVariable, btString, saSuffixed, false},
    {dlQb, scVariable, btInteger, saSuffixed, scVariable, btString, saSuffixed, true},
    {dlDeprecated, scVariable, btInteger, saSuffixed, scVariable, btString, saSuffixed, true},
    {dlDeprecated, scVariable, btInteger, 0, scVariable, btString, 0, false},
    {dlDeprecated, scVariable, btInteger, saSuffixed, scVariable, btInteger, saSuffixed, false},
    {dlZq, scConstant, btInteger, 0, scVariable, btInteger, 0, false},
    {dlZq, scEnum, btEnum, 0, scVariable, btInteger, 0, true},
    {dlZq, scTypeAlias, btInteger, 0, scVariable, btInteger, 0, true},
    {dlZq, scFwdRef, typeNone, 0, scVariable, btInteger, 0, true},
    {dlZq, scStruct, btStruct, 0, scVariable, btInteger, 0, true},
    {dlZq, scNamespace, btNamespace, 0, scVariable, btInteger, 0, false},
    {dlZq, scParam, btInteger, 0, scVariable, btInteger, 0, false},
    {dlZq, scKeyword, typeNone, 0, scVariable, btInteger, 0, false},
    {dlZq, scField, btInteger, 0, scVariable, btInteger, 0, false},      // the same level
    {dlZq, scReserved, typeNone, 0, scVariable, btInteger, 0, false},
    {dlQb, scReserved, typeNone, 0, scVariable, btInteger, 0, false},    // neither suffixed
    {dlQb, scReserved, typeNone, 0, scVariable, btInteger, saSuffixed, true}, // another type
    {dlQb, scProc, btInteger, 0, scVariable, btInteger, saSuffixed, false}, // not a runtime one
    {dlQb, scKeyword, btString, saSuffixed, scVariable, btSingle, 0, true},
    {dlQb, scKeyword, typeNone, 0, scVariable, btSingle, 0, false},      // not a string keyword
    // constants and procedures
    {dlZq, scProc, btInteger, 0, scProc, btInteger, 0, false},
    {dlZq, scLabel, typeNone, 0, scConstant, btInteger, 0, true},
    {dlZq, scStruct, btStruct, 0, scProc, btInteger, 0, true},
    {dlZq, scReserved, typeNone, 0, scConstant, btInteger, 0, false},
    {dlZq, scKeyword, typeNone, 0, scConstant, btInteger, 0, false},
    {dlQb, scKeyword, btString, saSuffixed, scConstant, btInteger, 0, true},
    {dlQb, scKeyword, btString, saSuffixed, scProc, btString, saSuffixed, false},
    {dlZq, scEnum, btEnum, 0, scConstant, btInteger, 0, true},
    {dlZq, scParam, btInteger, 0, scProc, btInteger, 0, false},
    // parameters, scopes and imports never conflict
    {dlZq, scDefine, btZstring, 0, scParam, btInteger, 0, true},
    // defines, keywords, namespaces and fields conflict with everything
    {dlZq, scLabel, typeNone, 0, scDefine, btZstring, 0, false},
    {dlZq, scLabel, typeNone, 0, scNamespace, btNamespace, 0, false},
    {dlZq, scTypeAlias, btInteger, 0, scField, btInteger, 0, false},
    // labels
    {dlZq, scLabel, typeNone, 0, scLabel, typeNone, 0, false},
    {dlZq, scProc, btInteger, 0, scLabel, typeNone, 0, true},
    // enums, structures and type aliases
    {dlZq, scEnum, btEnum, 0, scStruct, btStruct, 0, false},
    {dlZq, scStruct, btStruct, 0, scTypeAlias, btInteger, 0, false},
    {dlZq, scVariable, btInteger, 0, scEnum, btEnum, 0, true},
    {dlZq, scFwdRef, typeNone, 0, scStruct, btStruct, 0, true},
    // forward references
    {dlZq, scFwdRef, typeNone, 0, scFwdRef, typeNone, 0, false},
    {dlZq, scStruct, btStruct, 0, scFwdRef, typeNone, 0, true},
    {dlZq, scEnum, btEnum, 0, scFwdRef, typeNone, 0, true},
    {dlZq, scDefine, btZstring, 0, scFwdRef, typeNone, 0, false},
    // reserved names
    {dlZq, scVariable, btInteger, 0, scReserved, typeNone, 0, false},
    {dlZq, scLabel, typeNone, 0, scReserved, typeNone, 0, false},
    {dlZq, scConstant, btInteger, 0, scReserved, typeNone, 0, false},
    {dlZq, scStruct, btStruct, 0, scReserved, typeNone, 0, false},
    {dlZq, scParam, btInteger, 0, scReserved, typeNone, 0, false},
    // labels beside other classes
    {dlZq, scDefine, btZstring, 0, scLabel, typeNone, 0, false},
    {dlZq, scKeyword, typeNone, 0, scLabel, typeNone, 0, false},
    {dlZq, scFwdRef, typeNone, 0, scLabel, typeNone, 0, true},
};

// Each row depends on startModule leaving no SAMENAME behind from the row before. Otherwise the
// variable that opens row 1 would meet the variable of row 0 and the ASSERT would stop the whole
// test.
TEST_F(SymbolCore, DuplicateRulesOfEveryClass)
{
    int i = 0;
    for (const DupCase &c : dupCases) {
        startModule(c.dialect);
        SymbolRecord *first = make(c.firstClass, "SAMENAME", c.firstType, c.firstAttrs);
        ASSERT_NE(first, nullptr) << "case " << i;
        // The second spelling differs in case on purpose: a refusal is possible only if both
        // spellings reach the same hash entry. A wrong verdict is reported with its row, counted
        // from 0, and the loop goes on; case 3 is the first dlQb row.
        SymbolRecord *second = make(c.secondClass, "SameName", c.secondType, c.secondAttrs);
        EXPECT_EQ(second != nullptr, c.accepted) << "case " << i;
        i++;
    }
}

TEST_F(SymbolCore, ScopesAndImportsCoexistWithAnything)
{
    // A define is the strictest neighbour to choose, since the table above shows it refusing
    // labels and forward references of its name. A scope that gets in beside it has therefore
    // passed without a conflict test.
    make(scDefine, "X", btZstring);
    SymbolRecord *scope = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scScope, "X",
                                             nullptr, typeNone, nullptr, 0, 0);
    EXPECT_NE(scope, nullptr);
}

TEST_F(SymbolCore, VariablesAtAnotherScopeLevelCoexist)
{
    ASSERT_NE(variable("V"), nullptr);
    // Only the level number changes here; no scope is opened and no other list is selected. So it
    // is the level alone that keeps the two records of V apart.
    parser.scopeLevel = 1;
    SymbolRecord *inner = variable("V");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->scopeLevel, 1);
    // The record at level 0 is still there, but this refusal comes from the one just made at level
    // 1.
    EXPECT_EQ(variable("V"), nullptr); // the same level again
    parser.scopeLevel = 0;
}

TEST_F(SymbolCore, OpenStructureRefusesVariablesOfItsName)
{
    SymbolRecord *udt = symtabHooks.beginStruct("T", nullptr);
    ASSERT_NE(udt, nullptr);
    // A finished structure lets a variable share its name, as the scStruct row in dupCases shows,
    // so the refusal below comes from this status bit alone.
    udt->status |= ssOpenUdt;
    EXPECT_EQ(variable("T"), nullptr);
    // The cast comes before the complement so that the mask is an unsigned 32-bit value and clears
    // just this one bit.
    udt->status &= ~uint32_t(ssOpenUdt);
    // This also shows that the refused attempt left no record behind, because a leftover T
    // variable at the same level would block this one.
    EXPECT_NE(variable("T"), nullptr);
}

TEST_F(SymbolCore, QbKeepsKeywordsInFrontOfTheChain)
{
    startModule(dlQb);
    // LEFT is no keyword here; MID is a string keyword in every dialect.
    SymbolRecord *kw = symtabLookupIn(&symtab.globalNs, "MID", zqFalse, zqFalse)->symbol;
    // The keyword has to be the head of its chain before the variables are added, otherwise the
    // order checked at the end would prove nothing.
    ASSERT_EQ(kw->symClass, scKeyword);
    SymbolRecord *plain = variable("MID", btSingle);                    // unsuffixed: passes
    SymbolRecord *intSuffixed = variable("MID", btInteger, saSuffixed); // another type: passes
    SymbolRecord *strSuffixed = variable("MID", btString, saSuffixed);  // same type: refused
    EXPECT_NE(plain, nullptr);
    EXPECT_NE(intSuffixed, nullptr);
    EXPECT_EQ(strSuffixed, nullptr);
    SymbolRecord *first = symtabLookupIn(&symtab.globalNs, "MID", zqFalse, zqFalse)->symbol;
    // New records are put directly behind the keyword, not at the end. The chain grows from MID to
    // MID, plain and then to MID, intSuffixed, plain; the refused string variable never enters it.
    EXPECT_EQ(first, kw);
    EXPECT_EQ(kw->nextSame, intSuffixed);
    EXPECT_EQ(intSuffixed->nextSame, plain);
}

TEST_F(SymbolCore, QbRuntimeProceduresFollowTheSuffixTest)
{
    startModule(dlQb);
    // The procedure is created as an ordinary one and marked as a runtime procedure afterwards.
    // Without the mark even a suffixed variable is refused in dlQb, as the scProc row in dupCases
    // shows.
    SymbolRecord *rtl = make(scProc, "RTLPROC", btString);
    ASSERT_NE(rtl, nullptr);
    rtl->status |= ssRtlProc;
    EXPECT_NE(variable("RTLPROC", btSingle), nullptr);                // unsuffixed beside a string
    EXPECT_NE(variable("RTLPROC", btInteger, saSuffixed), nullptr);   // another type
    EXPECT_EQ(variable("RTLPROC", btString, saSuffixed), nullptr);    // the same type
    // A new module drops the old tables, so the pointer in rtl must not be used again until the
    // next line has replaced it. The same name is free once more for that reason.
    startModule(dlZq);
    rtl = make(scProc, "RTLPROC", btString);
    rtl->status |= ssRtlProc;
    EXPECT_EQ(variable("RTLPROC", btInteger, saSuffixed), nullptr);   // only qb lets them share
}

TEST_F(SymbolCore, OtherDialectsPutTheNewestFirst)
{
    startModule(dlDeprecated);
    // Two variables of one name get past the duplicate test here because both carry a suffix and
    // their types differ, integer against string.
    SymbolRecord *a = variable("N", btInteger, saSuffixed | saShared);
    SymbolRecord *b = variable("N", btString, saSuffixed | saShared);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(symtabLookupIn(&symtab.globalNs, "n", zqFalse, zqFalse)->symbol, b);
    EXPECT_EQ(b->nextSame, a);
    // A chain has a single hash item which all its records point to. Lookup by "n" finds the
    // newest record, and the older ones are reached from there through nextSame.
    EXPECT_EQ(a->hashItem, b->hashItem);
}

TEST_F(SymbolCore, RecordsWithoutIdAreNeverHashed)
{
    // Hashing is asked for, yet the empty name yields a null id and no hash item. The record is
    // still appended to the member list, so walks and deletion can reach it although lookup
    // cannot.
    SymbolRecord *r = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scVariable, "",
                                         nullptr, btInteger, nullptr, 0, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, nullptr);
    EXPECT_EQ(r->hashItem, nullptr);
    EXPECT_EQ(symtab.globalNs.table.members.tail, r);
}

TEST_F(SymbolCore, RefusedCallerRecordStaysTheCallers)
{
    ASSERT_NE(make(scProc, "P"), nullptr);
    // Value-initialised, so the null checks below really test whether a refused creation wrote to
    // the id, the alias or the list link.
    SymbolRecord mine{};
    mine.symClass = 99;
    SymbolRecord *r = symtabCreateSymbol(scoHash, &mine, nullptr, nullptr, scProc, "P", "alias",
                                         btInteger, nullptr, 0, 0);
    EXPECT_EQ(r, nullptr);
    // The duplicate test has to come before these fields are filled in. Otherwise the caller would
    // be left with strings to free and a link into a list that does not hold the record.
    EXPECT_EQ(mine.id, nullptr);
    EXPECT_EQ(mine.alias, nullptr);
    EXPECT_EQ(mine.list, nullptr);
    // Accepted in place when the name is free.
    r = symtabCreateSymbol(scoHash, &mine, &symtab.globalNs.table.members, nullptr, scProc, "Q",
                           nullptr, btInteger, nullptr, 0, 0);
    EXPECT_EQ(r, &mine);
    // The record lives on the stack, so it must leave both the hash and the member list before the
    // function returns, or the tables would keep a pointer to a dead object. The id goes last,
    // when the hash entry made for it is no longer in use.
    symtabUnhash(&mine);
    symtabUnlinkFromTable(&mine);
    symtabFreeId(mine.id);
}

TEST_F(SymbolCore, UnhashKeepsTheRecordListedAndPassesTheChainOn)
{
    startModule(dlDeprecated);
    SymbolRecord *older = variable("U", btInteger, saSuffixed | saShared);
    SymbolRecord *newer = variable("U", btString, saSuffixed | saShared);
    SymbolRecord *unhashed = variable("K", btInteger, saShared);
    symtabUnhash(unhashed);
    symtabUnhash(unhashed); // a second time changes nothing
    EXPECT_EQ(symtabLookupIn(&symtab.globalNs, "K", zqFalse, zqFalse), nullptr);
    // Unhashing ends lookup by name only. The record still belongs to its list, which remains
    // responsible for it.
    EXPECT_EQ(unhashed->list, &symtab.globalNs.table.members);

    // Removing the head of a chain must promote the next record: the hash item now has to lead to
    // older, and older must lose its link back to newer.
    symtabUnhash(newer);
    LookupResult *r = symtabLookupIn(&symtab.globalNs, "U", zqFalse, zqFalse);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->symbol, older);
    EXPECT_EQ(older->prevSame, nullptr);
    // With the last record gone the hash item goes too, so lookup returns null and not a result
    // with an empty symbol.
    symtabUnhash(older);
    EXPECT_EQ(symtabLookupIn(&symtab.globalNs, "U", zqFalse, zqFalse), nullptr);
}

TEST_F(SymbolCore, RenamingRehashes)
{
    SymbolRecord *r = variable("OLDNAME", btInteger, saShared);
    SymbolRecord *other = variable("OTHER", btInteger, saShared);
    // A rename has to take the record out under the old name and enter it under the new one,
    // otherwise OLDNAME would still be found or NEWNAME would not.
    symtabSetId(r, "NEWNAME");
    EXPECT_EQ(symtabLookupIn(&symtab.globalNs, "OLDNAME", zqFalse, zqFalse), nullptr);
    LookupResult *found = symtabLookupIn(&symtab.globalNs, "NEWNAME", zqFalse, zqFalse);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->symbol, r);
    // The first of a chain: the hash key follows the new first record.
    symtabSetId(other, "NEWNAME");
    // The record joins the chain of r and leaves it again. A hash key still borrowed from its id
    // would no longer read NEWNAME, which is why the key text is compared as well as the record.
    symtabSetId(other, "THIRD");
    found = symtabLookupIn(&symtab.globalNs, "NEWNAME", zqFalse, zqFalse);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->symbol->hashItem->key, "NEWNAME");
    EXPECT_EQ(found->symbol, r);
}

// The walk's callback receives a record and nothing else, so the results have to gather in this
// shared vector. It must be cleared before each walk whose result is compared.
std::vector<SymbolRecord *> seen;
void collect(SymbolRecord *r) { seen.push_back(r); }

// What the walk reports of a class before the test adds its own records
// (the predefined ones, such as the members of OBJECT).
std::vector<SymbolRecord *> predefined(int32_t symClass)
{
    seen.clear();
    symtabForEachGlobal(symClass, collect);
    // Returned by value, so the caller's copy survives the next clear.
    return seen;
}

TEST_F(SymbolCore, ForEachGlobalDescendsIntoTables)
{
    // Both lists must be taken before the test creates anything, otherwise its own records would
    // be counted as predefined and expected twice.
    std::vector<SymbolRecord *> vars = predefined(scVariable), fields = predefined(scField);
    SymbolRecord *top = variable("TOP");
    SymbolRecord *ns = symtabCreateNamespace("NS", nullptr);
    // Makes NS the current context, so that INNS is entered in the table of the namespace and not
    // in the global one. Each push needs its pop before the next global record is made.
    symtabHooks.pushContext(ns, 0);
    SymbolRecord *inNs = variable("INNS");
    symtabHooks.popContext(0);
    SymbolRecord *udt = symtabHooks.beginStruct("UDT", nullptr);
    SymbolRecord *field = symtabHooks.addField(udt, "F", btInteger, nullptr);
    SymbolRecord *scope = symtabCreateScope(nullptr);
    SymbolList *saved = symtab.currentList;
    // The scope is entered by hand: the current list and the level are both redirected for one
    // variable. Both must be put back, or later records would land in the scope's list.
    symtab.currentList = &scope->scope.members;
    parser.scopeLevel = 1;
    SymbolRecord *inScope = variable("INSCOPE");
    parser.scopeLevel = 0;
    symtab.currentList = saved;

    // New records come behind the predefined ones, in list order.
    vars.insert(vars.end(), {top, inNs, inScope});
    fields.push_back(field);
    seen.clear();
    symtabForEachGlobal(scVariable, collect);
    // The walk goes into a container at the place where it stands in the list. NS was created
    // before the scope, so INNS is reported between TOP and INSCOPE.
    EXPECT_EQ(seen, vars);
    seen.clear();
    symtabForEachGlobal(scField, collect);
    EXPECT_EQ(seen, fields);
    seen.clear();
    symtabForEachGlobal(scNamespace, collect);
    symtabForEachGlobal(scStruct, collect);
    // NS and UDT exist, yet neither walk reports them: these classes are descended into and not
    // passed to the callback.
    EXPECT_TRUE(seen.empty());
}

TEST_F(SymbolCore, ClassAndNameAndNamespacePrefix)
{
    SymbolRecord *m = symtabCreateNamespace("M", nullptr);
    symtabHooks.pushContext(m, 0);
    SymbolRecord *n = symtabCreateNamespace("N", nullptr);
    symtabHooks.pushContext(n, 0);
    SymbolRecord *x = variable("X");
    symtabHooks.popContext(0);
    symtabHooks.popContext(0);
    SymbolRecord *udt = symtabHooks.beginStruct("T", nullptr);
    SymbolRecord *field = symtabHooks.addField(udt, "A", btInteger, nullptr);

    EXPECT_EQ(symtabClassAndName(field), "field A");
    EXPECT_EQ(symtabClassAndName(x), "variable X");
    // The prefix names the enclosing namespaces from the outermost inwards, each followed by a
    // dot, and leaves out the record itself. X in N in M gives "M.N.", and M, which lies directly
    // in the global namespace, gives an empty text.
    EXPECT_EQ(symtabNamespacePrefix(x), "M.N.");
    EXPECT_EQ(symtabNamespacePrefix(n), "M.");
    EXPECT_EQ(symtabNamespacePrefix(m), "");
    // A record that was never entered has no table to climb from, so a placeholder text is
    // returned. It needs no cleanup, as no list or hash knows it.
    SymbolRecord loose{};
    EXPECT_EQ(symtabNamespacePrefix(&loose), "<no hash tb>");
}

TEST_F(SymbolCore, DeletingAForwardReferenceFirstDetachesItsUsers)
{
    // A user listed before the reference is deleted after it (last first).
    SymbolRecord *user = variable("P", typePtrLevel);
    SymbolRecord *fwd = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scFwdRef, "LATER",
                                           nullptr, typeNone, nullptr, 0, 0);
    ASSERT_NE(fwd, nullptr);
    // Giving the variable this type registers it in the users list of the reference. The pointer
    // level lets it name a type that is not defined yet.
    symtabSetType(user, btFwdRef | typePtrLevel, fwd);
    // Without a registered user the deletion below would have nothing to detach and the test would
    // pass without testing anything.
    ASSERT_NE(fwd->fwd.users, nullptr);
    symtabEnd(); // under AddressSanitizer a freed reference would be caught here
    EXPECT_FALSE(symtab.started);
}

TEST_F(SymbolCore, StartAndEndAreIdempotent)
{
    SymbolRecord *t = symtabLookupClassIn(&symtab.globalNs, "TRUE", scConstant, zqFalse, zqFalse);
    symtabInit(zqTrue); // already started: nothing changes
    // Comparing the addresses shows that the tables were not built a second time: a rebuild would
    // have replaced the record.
    EXPECT_EQ(symtabLookupClassIn(&symtab.globalNs, "TRUE", scConstant, zqFalse, zqFalse), t);
    symtabEnd();
    symtabEnd();
    EXPECT_FALSE(symtab.started);
    startModule();
    // Only presence is checked here. The old record was freed by symtabEnd, so t must not be
    // followed or compared any more.
    EXPECT_NE(symtabLookupClassIn(&symtab.globalNs, "TRUE", scConstant, zqFalse, zqFalse), nullptr);
}

TEST_F(SymbolCore, ClearTableUnhashesOrDeletes)
{
    SymbolRecord *proc = make(scProc, "PROC");
    // Builds an empty list owned by the procedure; the record made below becomes its head.
    proc->proc.locals = {proc, nullptr, nullptr};
    SymbolList *saved = symtab.currentList;
    symtab.currentList = &proc->proc.locals;
    parser.scopeLevel = 1;
    SymbolRecord *local = symtabCreateSymbol(scoHash, nullptr, symtab.currentList, nullptr,
                                             scVariable, "LOCALV", nullptr, btInteger, nullptr,
                                             saLocal, 0);
    parser.scopeLevel = 0;
    symtab.currentList = saved;
    ASSERT_NE(local, nullptr);
    // With zqTrue the records lose their hash entries but remain in the list, so the pointer in
    // local is still valid for the two checks that follow.
    symtabClearTable(&proc->proc.locals, zqTrue);
    EXPECT_EQ(local->hashItem, nullptr);
    EXPECT_EQ(proc->proc.locals.head, local);
    // With zqFalse the records themselves are deleted. From here on local dangles, so only the
    // head of the list is examined.
    symtabClearTable(&proc->proc.locals, zqFalse);
    EXPECT_EQ(proc->proc.locals.head, nullptr);
}

} // namespace
