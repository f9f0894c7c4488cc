// symb: the symbol table core. Every record of every class is made by
// symtabCreateSymbol, which applies the duplicate rules, links the record into
// the same-name chain of its table and appends it to its member list.
#include "symb.h"

#include <cstdlib>
#include <cstring>

#include "diag.h"
#include "hash.h"
#include "list.h"
#include "mempool.h"
#include "symb-define.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

// Keeps the symbol records of a module: it makes, chains, finds, renames, walks and deletes them.
// A named record normally sits in two structures at once, the ordered member list of its table and
// the chain of same-name records behind one hash item, and removal has to leave both. symtabInit
// installs the hooks of the other areas before anything calls them, and symtabEnd deletes the
// records before it ends the pools they came from. Class-specific work such as deleting a
// procedure or cloning a variable goes out through symtabHooks. The current context, hash and list
// in symtab decide where a symbol goes when the caller names no table.
SymbolTableState symtab;

static constexpr int32_t symbolPoolChunk = 8000;
static constexpr int32_t idPoolItems = 1000;
static constexpr int32_t idPoolMinSize = 17;
static constexpr int32_t idPoolMaxSize = 129;
static constexpr int32_t extPoolChunk = 500;
static constexpr int32_t globalBuckets = 8000;
static constexpr int32_t importBuckets = 8000;
static constexpr int32_t importNodeChunk = 4000;

// Indexed by symClass, so the order must follow the numbering of the classes; a new class needs
// its text at the same position.
static const char *const classNames[symClassCount] = {
    "",          "variable", "constant", "procedure", "parameter",  "#define",
    "keyword",   "label",    "namespace", "enum",     "type",       "class",
    "field",     "type alias", "forward reference", "scope", "reserved", "namespace import",
};

// ---- small helpers ---------------------------------------------------------

static bool isQb() { return coreOptionGet(optDialect) == dlQb; }

// Stricter than being in the main procedure: a scope block there raises scopeLevel, and its
// symbols then become local.
static bool atModuleLevel()
{
    return parser.currentProc == core.mainProc && parser.scopeLevel == 0;
}

// Scope level of a symbol declared at procedure level (option scoProcScope).
static uint16_t procScopeLevel()
{
    // Symbols of the main or module procedure stay at level 0. Inside a procedure that itself has
    // level 0 the result is 1, however deeply the current block is nested.
    SymbolRecord *proc = parser.currentProc;
    if (!proc || proc == core.mainProc || (proc->status & (ssMainProc | ssModuleProc)))
        return 0;
    return uint16_t(proc->scopeLevel + 1);
}

// Copies a name into the id pool, raising only the letters a to z; other bytes stay as they are.
// The copy must go back through symtabFreeId, never through free.
char *symtabAllocId(const char *id, zqbool keepCase)
{
    size_t n = std::strlen(id);
    char *copy = static_cast<char *>(memPoolAlloc(&symtab.idPool, int32_t(n + 1)));
    // The loop runs up to and including n, so the closing zero is copied too.
    for (size_t i = 0; i <= n; i++) {
        char c = id[i];
        if (!keepCase && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        copy[i] = c;
    }
    return copy;
}

void symtabFreeId(char *id)
{
    if (id)
        memPoolFree(&symtab.idPool, id);
}

// Used for aliases, which symtabFreeRecord releases with free, unlike ids, which live in the pool.
static char *heapCopy(const char *text)
{
    size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(checkedMalloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

NamespaceExtension *symtabNewExtension()
{
    auto *ext = static_cast<NamespaceExtension *>(poolListNewNode(&symtab.extPool));
    std::memset(ext, 0, sizeof *ext);
    return ext;
}

void symtabFreeExtension(NamespaceExtension *ext)
{
    if (ext)
        poolListDeleteNode(&symtab.extPool, ext);
}

// With a bucket count of 0 the table has no buckets. It can still list members, but chainFirst
// finds nothing in it and symtabCreateSymbol does not hash names into it.
void symtabInitTableHead(SymbolRecord *record, int32_t bucketCount)
{
    TableHead *head = &record->table;
    head->members = {record, nullptr, nullptr};
    head->hash.owner = record;
    head->hash.prev = head->hash.next = nullptr;
    if (bucketCount > 0)
        htabCreate(&head->hash.table, bucketCount, zqFalse);
    else
        head->hash.table = {nullptr, 0, zqFalse, 0};
    head->ext = nullptr;
}

// Puts a record with an id into the same-name chain of hash. first is the
// chain's current first record, or null when the id is new there.
static void linkIntoChain(SymbolRecord *record, SymbolHash *hash, SymbolRecord *first)
{
    // The first record of a name creates the hash item; later ones share it. The item's data is
    // the head of the chain, and prevSame is null just for that head.
    if (!first) {
        record->hashItem = htabInsert(&hash->table, record->id, record, record->nameHash);
        record->prevSame = record->nextSame = nullptr;
        return;
    }
    record->hashItem = first->hashItem;
    if (isQb() && first->symClass == scKeyword) {
        // qb keeps its keywords in front: the new record goes behind the last of them.
        SymbolRecord *k = first;
        // For a chain K1, K2, V the loop stops at K2 and the new record N is put in behind it,
        // giving K1, K2, N, V. The hash item still points at K1.
        while (k->nextSame && k->nextSame->symClass == scKeyword)
            k = k->nextSame;
        record->prevSame = k;
        record->nextSame = k->nextSame;
        if (k->nextSame)
            k->nextSame->prevSame = record;
        k->nextSame = record;
        return;
    }
    // The new record becomes the head, so a lookup meets the latest declaration first. The key
    // moves along with the data because it points into the head record's id.
    record->hashItem->data = record;
    record->hashItem->key = record->id;
    record->prevSame = nullptr;
    record->nextSame = first;
    first->prevSame = record;
}

static SymbolRecord *chainFirst(SymbolHash *hash, const char *id, uint32_t nameHash)
{
    if (!hash || !hash->table.buckets)
        return nullptr;
    return static_cast<SymbolRecord *>(htabFindHashed(&hash->table, id, nameHash));
}

// Appending at the tail keeps members in declaration order, and the stored list lets
// symtabUnlinkFromTable find its way back without being told the table.
static void listAppend(SymbolList *list, SymbolRecord *record)
{
    record->list = list;
    record->next = nullptr;
    record->prev = list->tail;
    if (list->tail)
        list->tail->next = record;
    else
        list->head = record;
    list->tail = record;
}

// ---- life cycle ------------------------------------------------------------

static const char *diagSymbolId(const SymbolRecord *rec) { return rec ? rec->id : nullptr; }
static int32_t diagProcFlags(const SymbolRecord *rec) { return rec ? int32_t(rec->procFlags) : 0; }
static int32_t diagStatus(const SymbolRecord *rec) { return rec ? int32_t(rec->status) : 0; }

static const char *diagParamNameAt(const SymbolRecord *proc, int32_t pos)
{
    if (!proc || proc->symClass != scProc)
        return nullptr;
    // Positions count from 1; a position outside the parameter list gives null.
    int32_t i = 1;
    for (SymbolRecord *p = proc->proc.params.head; p; p = p->next, i++)
        if (i == pos)
            return p->id;
    return nullptr;
}

static const char *diagProcTypeText(const SymbolRecord *proto)
{
    // Static, so that the returned pointer outlives the call. It holds only until the next call,
    // which overwrites the text.
    static std::string text;
    text = symtabHooks.procTypeText ? symtabHooks.procTypeText(proto) : std::string();
    return text.c_str();
}

static const char *diagMangledName(const SymbolRecord *rec) { return rec ? rec->mangled : nullptr; }

// Sets up the pools, the global namespace and the hooks for diagnostics. The pools come first
// because the namespace takes its extension from one of them.
void symtabCoreInit()
{
    poolListInit(&symtab.symbolPool, symbolPoolChunk, sizeof(SymbolRecord),
                 plfLinkFree | plfUsedList);
    memPoolInit(&symtab.idPool, idPoolItems, idPoolMinSize, idPoolMaxSize);
    symtab.ringIndex = 0;
    poolListInit(&symtab.extPool, extPoolChunk, sizeof(NamespaceExtension),
                 plfZeroNodes | plfLinkFree | plfUsedList);

    // The global namespace is a member of symtab and not a pool node, which is why
    // symtabFreeRecord never gives it back to the pool.
    SymbolRecord *g = &symtab.globalNs;
    std::memset(g, 0, sizeof *g);
    g->symClass = scNamespace;
    g->type = btNamespace;
    symtabInitTableHead(g, globalBuckets);
    g->table.ext = symtabNewExtension();
    // The global namespace is hashed in its own table, so a walk from owner to owner has to stop
    // at it and not wait for null.
    g->hashTable = &g->table.hash;
    symtab.currentContext = g;
    symtab.currentHash = &g->table.hash;
    symtab.currentList = &g->table.members;

    symtab.chainFirst = symtab.chainLast = nullptr;
    symtabChainAppend(&g->table.hash);
    htabCreate(&symtab.importTable, importBuckets, zqFalse);
    poolListInit(&symtab.importNodePool, importNodeChunk, sizeof(ImportNode),
                 plfLinkFree | plfUsedList);
    symtab.lastLabel = nullptr;
    symtabSetupTypeSizes();

    diagSymbolHooks.procFlags = diagProcFlags;
    diagSymbolHooks.symbolStatus = diagStatus;
    diagSymbolHooks.symbolId = diagSymbolId;
    diagSymbolHooks.paramNameAt = diagParamNameAt;
    diagSymbolHooks.procTypeText = diagProcTypeText;
    diagSymbolHooks.mangledName = diagMangledName;
    diagSymbolHooks.keywordText = symtabKeywordText;
}

// The areas of the table (structures, variables, procedures, extensions and
// contexts, mangling, defines) put their operations in place of the plain
// defaults once, before the first module's table is started.
static void installAreaHooks()
{
    // Stays set across modules: the hooks are put in once per run, not once per symtabInit.
    static bool installed = false;
    if (installed)
        return;
    symtabStructInstallHooks();
    symtabVariablesInstallHooks();
    symtabProcsInstallHooks();
    symtabUdtInstallHooks();
    symtabMangleInstallHooks();
    symtabDefinesInstallHooks();
    installed = true;
}

// Starts the table for one module and does nothing if one is already started. The hooks must be in
// place and the core ready before the later steps, which call those hooks and create symbols.
void symtabInit(zqbool isMainModule)
{
    if (symtab.started)
        return;
    installAreaHooks();
    symtabCoreInit();
    symtabHooks.compoundInit();
    symtabHooks.manglingInit();
    symtabLoadKeywords();
    symtabHooks.definesInit(isMainModule);
    symtabHooks.typeAliasesInit();
    symtabHooks.variablesInit();
    symtabHooks.procsInit();
    symtabResetDefaultTypes();
    symtabHooks.createRttiAndObject();
    symtabAddBooleanConsts();
    symtabAddVaListTypes();
    symtab.started = zqTrue;
}

// Ends the module's table in the reverse sense: records first, then the hash tables and the areas,
// the pools last. A second call returns at once.
void symtabEnd()
{
    if (!symtab.started)
        return;
    SymbolRecord *g = &symtab.globalNs;
    // Done while everything else still stands, because deleting a record uses the hooks, unhashes
    // its name and returns memory to the pools.
    symtabDeleteGlobals();
    g->table.members.head = g->table.members.tail = nullptr;
    symtab.currentList = &g->table.members;
    poolListEnd(&symtab.importNodePool);
    htabDestroy(&symtab.importTable);
    htabDestroy(&g->table.hash.table);
    symtabHooks.rttiEnd();
    symtabHooks.procsEnd();
    symtabHooks.variablesEnd();
    symtabHooks.typeAliasesEnd();
    symtabHooks.definesEnd();
    symtabHooks.manglingEnd();
    symtabHooks.compoundEnd();
    // The extension is a node of extPool and so has to be returned before that pool ends.
    symtabFreeExtension(g->table.ext);
    g->table.ext = nullptr;
    poolListEnd(&symtab.extPool);
    memPoolEnd(&symtab.idPool);
    poolListEnd(&symtab.symbolPool);
    symtab.chainFirst = symtab.chainLast = nullptr;
    symtab.currentContext = nullptr;
    symtab.currentHash = nullptr;
    symtab.currentList = nullptr;
    symtab.lastLabel = nullptr;
    symtab.started = zqFalse;
}

// ---- creation --------------------------------------------------------------

SymbolRecord *symtabCreateSymbol(int32_t options, SymbolRecord *record, SymbolList *list,
                                 SymbolHash *hash, int32_t symClass, const char *id,
                                 const char *alias, TypeWord type, SymbolRecord *subtype,
                                 uint32_t attrs, uint32_t procFlags)
{
    // Default list: module-level code puts its symbols in the current context,
    // procedures and scope blocks make them local.
    if (!list) {
        // Only this default path adjusts saLocal. A caller that passes its own list, as
        // symtabCreateVariable does, must have set the attribute itself.
        list = symtab.currentList;
        if (atModuleLevel()) {
            attrs &= ~uint32_t(saLocal);
            if (symtab.currentContext == &symtab.globalNs)
                list = &symtab.globalNs.table.members;
        } else {
            attrs |= saLocal;
        }
    }
    if (!hash)
        hash = symtab.currentHash;

    bool fromPool = false;
    // A record supplied by the caller is not cleared: only the common fields set below are reset,
    // and its class-specific part stays as it was. A pool node may have been used before, so it is
    // zeroed in full.
    if (!record) {
        record = static_cast<SymbolRecord *>(poolListNewNode(&symtab.symbolPool));
        std::memset(record, 0, sizeof *record);
        fromPool = true;
    }

    record->symClass = symClass;
    record->attrs = attrs;
    record->procFlags = procFlags;
    record->status = 0;
    record->mangleMode = int16_t(parser.mangleMode);
    record->type = type;
    record->subtype = subtype;
    record->scopeLevel = (options & scoProcScope) ? procScopeLevel() : uint16_t(parser.scopeLevel);

    record->id = nullptr;
    // A record without a name loses scoHash, since there is nothing to hash; it is still appended
    // to the list.
    if (id && *id)
        record->id = symtabAllocId(id, (options & scoKeepCase) ? zqTrue : zqFalse);
    else
        options &= ~int32_t(scoHash);
    record->alias = alias ? heapCopy(alias) : nullptr;
    record->mangled = nullptr;
    record->length = 0;
    record->offset = 0;
    record->hashTable = hash;
    record->hashItem = nullptr;
    record->nameHash = 0;
    record->prevSame = record->nextSame = nullptr;
    record->parentUdt = nullptr;
    record->prev = record->next = nullptr;
    record->list = nullptr;

    // The hash is taken from the stored id, after the change of case, so foo and FOO meet in one
    // chain unless scoKeepCase is given.
    if ((options & scoHash) && hash && hash->table.buckets) {
        record->nameHash = htabStringHash(record->id);
        SymbolRecord *first = chainFirst(hash, record->id, record->nameHash);
        // The record is in no list or chain yet, so a refusal only has to free its two strings
        // and, if it came from the pool, the node. A record supplied by the caller stays the
        // caller's.
        if (first && !(options & scoNoDupCheck) && !symtabCanCoexist(first, record)) {
            symtabFreeId(record->id);
            record->id = nullptr;
            std::free(record->alias);
            record->alias = nullptr;
            if (fromPool)
                poolListDeleteNode(&symtab.symbolPool, record);
            return nullptr;
        }
        linkIntoChain(record, hash, first);
    }

    listAppend(list, record);
    // The forward reference has to know each record that uses it; symtabUnlinkAndFree takes the
    // entry out again.
    if (typeBase(type) == btFwdRef && subtype)
        symtabHooks.fwdRefAddUser(subtype, record);
    return record;
}

// ---- the duplicate rules -----------------------------------------------------

// qb: may a new name sit beside a keyword or runtime-library procedure?
static bool qbSuffixPasses(const SymbolRecord *n, const SymbolRecord *e)
{
    // A name with a type suffix passes if its type differs from the existing symbol's. One without
    // a suffix passes only beside a symbol of string type.
    if (n->attrs & saSuffixed)
        return typeLow(n->type) != typeLow(e->type);
    return typeLow(e->type) == btString;
}

static bool isOpenUdt(const SymbolRecord *e)
{
    return e->symClass == scStruct && (e->status & ssOpenUdt);
}

// A structure with members that need lookup inside it keeps its name to
// itself once its body is done, too: a procedure or constant of that name
// would make T(...) and T.member mean two things. (Variables may still share
// it: DIM t AS T is common.)
static bool udtOwnsName(const SymbolRecord *e)
{
    return isOpenUdt(e) || (e->symClass == scStruct && (e->udt.options & uoEnteredOnce));
}

// Whether existing record e refuses new record n of the same name.
static bool conflicts(const SymbolRecord *e, const SymbolRecord *n)
{
    bool qb = isQb();
    bool sameLevel = e->scopeLevel == n->scopeLevel;
    int32_t ec = e->symClass;
    // The outer switch goes by the new record and the inner ones by the existing one, and the
    // rules are not symmetric: a new parameter may join any chain, but an existing parameter
    // refuses a new variable.
    switch (n->symClass) {
    case scVariable:
        switch (ec) {
        case scVariable:
        case scReserved: {
            // Variables at different scope levels never clash, so an inner block can hide an outer
            // name.
            if (!sameLevel)
                return false;
            if (coreOptionGet(optDialect) == dlZq)
                return true;
            // Outside the zq dialect two variables of one name can live side by side if their
            // types differ and at least one carries a suffix. Two unsuffixed ones clash even when
            // their types differ.
            bool neitherSuffixed = !(e->attrs & saSuffixed) && !(n->attrs & saSuffixed);
            return typeLow(e->type) == typeLow(n->type) || neitherSuffixed;
        }
        case scConstant: case scParam: case scDefine: case scNamespace: case scClass:
        case scScope: case scImport:
            return true;
        case scProc:
        case scKeyword:
            if (!qb)
                return true;
            // In qb only runtime-library procedures may share their name with a variable, and then
            // only under the suffix rule.
            if (ec == scProc && !(e->status & ssRtlProc))
                return true;
            return !qbSuffixPasses(n, e);
        case scField:
            return sameLevel;
        // The structure's name is closed to variables only while its body is open.
        case scStruct:
            return isOpenUdt(e);
        default:
            return false;
        }
    case scConstant:
    case scProc:
        // A second procedure of the same name is refused here as well, so symtabCreateSymbol takes
        // two into one chain only with scoNoDupCheck.
        switch (ec) {
        case scVariable: case scConstant: case scParam: case scDefine: case scNamespace:
        case scClass: case scField: case scScope: case scReserved: case scImport: case scProc:
            return true;
        case scKeyword:
            return !qb || !qbSuffixPasses(n, e);
        case scStruct:
            return udtOwnsName(e);
        default:
            return false;
        }
    // These are accepted beside any existing name, whatever its class or level.
    case scParam:
    case scScope:
    case scImport:
        return false;
    // These accept no company: a single existing record of the name in this table is enough to
    // refuse them.
    case scDefine:
    case scKeyword:
    case scNamespace:
    case scClass:
    case scField:
        return true;
    case scLabel:
        switch (ec) {
        case scDefine: case scKeyword: case scLabel: case scNamespace: case scClass:
            return true;
        default:
            return isOpenUdt(e);
        }
    case scEnum:
    case scStruct:
    case scTypeAlias:
        // Variables, constants and procedures are missing from this list, so a type may take a
        // name that one of them already has.
        switch (ec) {
        case scDefine: case scNamespace: case scEnum: case scStruct: case scClass: case scField:
        case scTypeAlias:
            return true;
        default:
            return false;
        }
    case scFwdRef:
        // A forward reference may join a structure whose body is finished, but not one that is
        // still open, nor another forward reference.
        switch (ec) {
        case scDefine: case scNamespace: case scClass: case scFwdRef:
            return true;
        default:
            return isOpenUdt(e);
        }
    case scReserved:
        switch (ec) {
        case scVariable: case scConstant: case scDefine: case scNamespace: case scReserved:
            // For these classes the clash needs the same scope level and the same hash table;
            // every other class refuses a reserved name outright.
            return sameLevel && e->hashTable == n->hashTable;
        default:
            return true;
        }
    default:
        return false;
    }
}

zqbool symtabCanCoexist(const SymbolRecord *first, const SymbolRecord *newRecord)
{
    // Follows nextSame only, so it must be given the head of the chain; from a later record the
    // earlier ones would go unchecked.
    for (const SymbolRecord *e = first; e; e = e->nextSame)
        if (conflicts(e, newRecord))
            return zqFalse;
    return zqTrue;
}

// ---- removal, deletion and copies ------------------------------------------

void symtabUnlinkSameName(SymbolRecord *record)
{
    // Takes the record out of its same-name chain. The caller makes sure it is hashed, as
    // symtabUnhash does, because the head and last-record cases use hashItem.
    if (record->prevSame) {
        record->prevSame->nextSame = record->nextSame;
        if (record->nextSame)
            record->nextSame->prevSame = record->prevSame;
    } else if (record->nextSame) {
        // The head is leaving, so its successor takes over the hash item. The key must change too,
        // since it points into the id of the record that is going.
        SymbolRecord *successor = record->nextSame;
        successor->prevSame = nullptr;
        record->hashItem->data = successor;
        record->hashItem->key = successor->id;
    } else if (record->hashTable) {
        // This was the only record of the name, so the hash item itself goes.
        htabRemove(&record->hashTable->table, record->hashItem, record->nameHash);
    }
    record->prevSame = record->nextSame = nullptr;
}

SymbolRecord *symtabUnhash(SymbolRecord *record)
{
    // A null hashItem marks a record as not hashed, which makes a repeated call harmless.
    if (record && record->hashItem) {
        symtabUnlinkSameName(record);
        record->hashItem = nullptr;
    }
    return record;
}

// Leaves the record's name hashed; symtabUnhash deals with that half. A record in no list just has
// its links cleared.
void symtabUnlinkFromTable(SymbolRecord *record)
{
    SymbolList *list = record->list;
    if (list) {
        if (record->prev)
            record->prev->next = record->next;
        else if (list->head == record)
            list->head = record->next;
        if (record->next)
            record->next->prev = record->prev;
        else if (list->tail == record)
            list->tail = record->prev;
    }
    record->prev = record->next = nullptr;
    record->list = nullptr;
}

// Frees the strings and the node but unlinks nothing, so the record must be out of its list and
// chain beforehand.
void symtabFreeRecord(SymbolRecord *record)
{
    symtabFreeId(record->id);
    record->id = nullptr;
    std::free(record->alias);
    record->alias = nullptr;
    std::free(record->mangled);
    record->mangled = nullptr;
    if (record != &symtab.globalNs)
        poolListDeleteNode(&symtab.symbolPool, record);
}

void symtabUnlinkAndFree(SymbolRecord *record)
{
    if (!record)
        return;
    // Otherwise the forward reference would keep a pointer to a freed record among its users.
    if (typeBase(record->type) == btFwdRef && record->subtype)
        symtabHooks.fwdRefRemoveUser(record->subtype, record);
    // The name has to leave the hash while the id still exists, because the item's key may point
    // at it.
    symtabUnhash(record);
    symtabUnlinkFromTable(record);
    symtabFreeRecord(record);
}

// Sends each class to the operation that knows what the record owns. The flag matters only for
// variables and fields, where it keeps the descriptor alive.
void symtabDeleteSymbol(SymbolRecord *record, zqbool flag)
{
    if (!record)
        return;
    switch (record->symClass) {
    case scVariable:
    case scField:
        symtabHooks.deleteVar(record, flag);
        break;
    case scConstant:
        symtabDeleteConstant(record);
        break;
    case scProc:
        symtabHooks.deleteProc(record);
        break;
    case scDefine:
        symtabHooks.deleteDefine(record);
        break;
    case scLabel:
        symtabDeleteLabel(record);
        break;
    case scNamespace:
        symtabDeleteNamespace(record);
        break;
    case scEnum:
        symtabDeleteEnum(record);
        break;
    case scStruct:
        symtabHooks.deleteStruct(record);
        break;
    case scScope:
        symtabDeleteScope(record);
        break;
    case scImport:
        symtabReleaseImport(record, zqFalse);
        break;
    case scFwdRef:
        // Its users may outlive it in the list: they must forget it first.
        symtabHooks.fwdRefDetachUsers(record);
        symtabUnlinkAndFree(record);
        break;
    default:
        symtabUnlinkAndFree(record);
        break;
    }
}

// Deletes the members of a list, always the last one, until it is empty. A
// delete operation that left its record in the list would loop forever, so
// such a record is taken out by force.
static void deleteAllOf(SymbolList *list)
{
    while (SymbolRecord *last = list->tail) {
        // The flag leaves descriptors in place, so each of them is deleted in its own turn. The
        // tail is read afresh every round because one deletion may take several records with it.
        symtabDeleteSymbol(last, zqTrue);
        if (list->tail == last)
            symtabUnlinkFromTable(last);
    }
}

void symtabDeleteGlobals() { deleteAllOf(&symtab.globalNs.table.members); }

void symtabClearTable(SymbolList *list, zqbool unhashOnly)
{
    if (!list)
        return;
    if (!unhashOnly) {
        deleteAllOf(list);
        return;
    }
    // With unhashOnly the names can no longer be looked up, but the records stay in the list for
    // later use. Unhashing does not touch next, so the walk can go on from the same record.
    for (SymbolRecord *r = list->head; r; r = r->next) {
        if (r->symClass == scImport)
            symtabReleaseImport(r, zqTrue);
        else
            symtabUnhash(r);
    }
}

// Gives null for classes that have no copy operation, so callers must check the result.
SymbolRecord *symtabCloneSymbol(SymbolRecord *record)
{
    if (!record)
        return nullptr;
    switch (record->symClass) {
    case scVariable:
        return symtabHooks.cloneVar(record);
    case scConstant:
        return symtabCloneConstant(record);
    case scProc:
        return symtabHooks.cloneProcPtrType(record);
    case scLabel:
        return symtabCloneLabel(record);
    case scStruct:
        // An array descriptor type is not cloned like other structures; the hook returns the
        // descriptor type for the same element type and dimension count.
        if (record->attrs & saDescriptor)
            return symtabHooks.arrayDescType(record);
        return symtabHooks.cloneStruct(record);
    default:
        return nullptr;
    }
}

void symtabSetId(SymbolRecord *record, const char *name)
{
    // Remembered before unhashing, which clears hashItem: a record that was not hashed before is
    // not hashed by a rename.
    SymbolHash *hash = record->hashItem ? record->hashTable : nullptr;
    symtabUnhash(record);
    // The old id is freed before the new name is copied, so name must not point at the record's
    // own id.
    symtabFreeId(record->id);
    // The name is stored and hashed in the case given, and the duplicate rules are not applied. A
    // null or empty name leaves the record without an id and unhashed.
    record->id = (name && *name) ? symtabAllocId(name, zqTrue) : nullptr;
    if (hash && record->id && hash->table.buckets) {
        record->nameHash = htabStringHash(record->id);
        linkIntoChain(record, hash, chainFirst(hash, record->id, record->nameHash));
    }
}

// ---- type and length ---------------------------------------------------------

int64_t symtabComputeLength(SymbolRecord *record)
{
    // A parameter's length is not simply that of its type, so the hook gets the whole record to
    // work it out.
    if (record->symClass == scParam)
        record->length = symtabHooks.paramLength(record);
    else
        record->length = symtabTypeSize(record->type, record->subtype);
    return record->length;
}

void symtabSetType(SymbolRecord *record, TypeWord type, SymbolRecord *subtype)
{
    // Type and subtype are stored first because the length, and for a procedure the real type, are
    // then worked out from the record.
    record->type = type;
    record->subtype = subtype;
    symtabComputeLength(record);
    if (record->symClass == scProc)
        symtabHooks.setProcRealType(record);
    if (typeBase(type) == btFwdRef && subtype)
        symtabHooks.fwdRefAddUser(subtype, record);
}

// ---- queries -------------------------------------------------------------------

zqbool symtabSymHasCtor(const SymbolRecord *r) { return symtabTypeHasCtor(r->type, r->subtype); }

zqbool symtabSymHasDefaultCtor(const SymbolRecord *r)
{
    return symtabTypeHasDefaultCtor(r->type, r->subtype);
}

zqbool symtabSymHasDtor(const SymbolRecord *r) { return symtabTypeHasDtor(r->type, r->subtype); }

zqbool symtabIsDataDescVar(const SymbolRecord *r)
{
    // Any other type is ruled out before the hook is asked. A null subtype must not get that far,
    // or it could match a null descriptor type.
    if (typeLow(r->type) != btStruct || !r->subtype)
        return zqFalse;
    return r->subtype == symtabHooks.dataDescType() ? zqTrue : zqFalse;
}

zqbool symtabHasDims(const SymbolRecord *r)
{
    // The class is tested first, as var.dimCount means something only for variables and fields.
    return (r->symClass == scVariable || r->symClass == scField) && r->var.dimCount != 0
               ? zqTrue
               : zqFalse;
}

// ---- walks and texts ---------------------------------------------------------

void symtabForEachInList(SymbolRecord *first, int32_t symClass,
                         void (*callback)(SymbolRecord *record))
{
    for (SymbolRecord *r = first, *next; r; r = next) {
        // The successor is read before the callback runs, so the callback may delete the record it
        // is given.
        next = r->next;
        switch (r->symClass) {
        // Containers are entered but never handed to the callback themselves, so asking for
        // scNamespace, scStruct or scScope finds nothing.
        case scNamespace:
        case scStruct:
            symtabForEachInList(r->table.members.head, symClass, callback);
            break;
        case scScope:
            symtabForEachInList(r->scope.members.head, symClass, callback);
            break;
        default:
            if (r->symClass == symClass)
                callback(r);
            break;
        }
    }
}

void symtabForEachGlobal(int32_t symClass, void (*callback)(SymbolRecord *record))
{
    symtabForEachInList(symtab.globalNs.table.members.head, symClass, callback);
}

const char *symtabClassName(int32_t symClass)
{
    // Class 0 and numbers out of range give an empty text instead of reading past the array.
    return symClass > 0 && symClass < symClassCount ? classNames[symClass] : "";
}

std::string symtabClassAndName(const SymbolRecord *record)
{
    std::string text = symtabClassName(record->symClass);
    text += ' ';
    if (record->id)
        text += record->id;
    return text;
}

std::string symtabNamespacePrefix(const SymbolRecord *record)
{
    if (!record->hashTable)
        return "<no hash tb>";
    std::string prefix;
    // Walks outwards and puts each owner in front. For a record in B, itself inside A, the prefix
    // grows from "B." to "A.B."; the global namespace adds nothing.
    for (const SymbolRecord *owner = record->hashTable->owner;
         owner && owner != &symtab.globalNs;
         owner = owner->hashTable ? owner->hashTable->owner : nullptr) {
        std::string part = owner->id ? owner->id : "";
        prefix = part + "." + prefix;
        if (owner->hashTable && owner->hashTable->owner == owner)
            break; // a table that lists itself ends the walk
    }
    return prefix;
}
