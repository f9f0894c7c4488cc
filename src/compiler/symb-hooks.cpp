// symb-hooks: the plain stand-ins for what the symbol table calls of its
// later areas (procedures, structures, variables, defines, mangling, trees).
// They keep records consistent and free what they own, so the table can be
// started, filled and ended on its own; each area replaces them at start-up.
// Contexts have one implementation only: the context stack of the structure
// extensions.
#include "symb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hash.h"
#include "list.h"
#include "symb-udt.h"

// Fills symtabHooks, the table of function pointers through which the symbol table has work on its
// records done. The delete functions release what a record owns before they unlink it, and the
// create functions pass on null when symtabCreateSymbol yields none. A structure is built in a
// fixed order: beginStruct, then addField for each field, then endStruct, which pads the final
// length. Forward references keep their users in a linked list, and generated names share one
// counter and one buffer.
static void noOp() {}
static void noOpFlag(zqbool) {}
static void noTree(SyntaxNode *) {}

// A text define owns its text.
static void deleteDefine(SymbolRecord *define)
{
    // Both tests must hold before the free; for a define with parameters or of another type the
    // pointer is only cleared.
    if (define->def.paramCount == 0 && (define->type == btZstring || define->type == btWstring))
        std::free(define->def.text);
    define->def.text = nullptr;
    symtabUnlinkAndFree(define);
}

// Procedures: the parameters and locals go with the procedure.
static void deleteProc(SymbolRecord *proc)
{
    // Both tables are embedded in the record, so they are emptied while it still exists.
    symtabClearTable(&proc->proc.params, zqFalse);
    symtabClearTable(&proc->proc.locals, zqFalse);
    symtabUnlinkAndFree(proc);
}

static SymbolRecord *noClone(SymbolRecord *) { return nullptr; }

static int64_t paramLength(SymbolRecord *param)
{
    // By reference or descriptor only a pointer is passed, however large the type: with 8-byte
    // pointers a 100-byte structure counts as 8.
    if (param->param.mode == pmByRef || param->param.mode == pmByDesc)
        return core.ptrByteSize;
    return symtabTypeSize(param->type, param->subtype);
}

static void setProcRealType(SymbolRecord *proc)
{
    proc->proc.realType = proc->type;
    proc->proc.realSubtype = proc->subtype;
}

// Identity is the only match: two separate records score 0 even when their signatures agree.
static int32_t procTypeMatch(SymbolRecord *a, SymbolRecord *b) { return a == b ? 1300 : 0; }
static std::string procTypeText(const SymbolRecord *proto)
{
    // A null prototype or id gives an empty text, since a std::string must not be built from a
    // null pointer.
    return proto && proto->id ? proto->id : "";
}
static zqbool noFwdRef(const SymbolRecord *) { return zqFalse; }

static void deleteStruct(SymbolRecord *udt)
{
    symtabClearNamespace(udt, zqTrue);
    symtabUnlinkAndFree(udt);
}

// Climbs from the derived structure through its base fields and counts the steps: if C extends B
// and B extends A, C to A gives 2. The result is 0 for the same record as well as for an unrelated
// one.
static int32_t baseDepth(const SymbolRecord *derived, const SymbolRecord *base)
{
    int32_t depth = 0;
    for (const SymbolRecord *u = derived; u && u->symClass == scStruct; depth++) {
        if (u == base)
            return depth;
        u = u->udt.baseField ? u->udt.baseField->subtype : nullptr;
    }
    return 0;
}

// Forward-reference users on heap nodes.
static void fwdRefAddUser(SymbolRecord *fwd, SymbolRecord *user)
{
    // Records of other classes are ignored, so callers may pass any non-null subtype.
    if (fwd->symClass != scFwdRef)
        return;
    // The new node goes to the front without a search, so a user added twice has two nodes.
    auto *node = static_cast<FwdRefUser *>(checkedMalloc(sizeof(FwdRefUser)));
    *node = {user, fwd->fwd.users};
    fwd->fwd.users = node;
}

static void fwdRefRemoveUser(SymbolRecord *fwd, SymbolRecord *user)
{
    if (fwd->symClass != scFwdRef)
        return;
    // The loop holds the address of the pointer that leads to each node, so removing the first
    // node needs no special case. One call removes one node at most.
    for (FwdRefUser **link = &fwd->fwd.users; *link; link = &(*link)->next) {
        if ((*link)->user == user) {
            FwdRefUser *gone = *link;
            *link = gone->next;
            std::free(gone);
            return;
        }
    }
}

static void fwdRefDetachUsers(SymbolRecord *fwd)
{
    while (FwdRefUser *node = fwd->fwd.users) {
        fwd->fwd.users = node->next;
        // A user that has meanwhile been given another subtype keeps it; the rest are set to null
        // so that none points to a deleted record.
        if (node->user->subtype == fwd)
            node->user->subtype = nullptr;
        std::free(node);
    }
}

static void fwdRefResolve(SymbolRecord *) {}

static SymbolRecord *createTypeAlias(const char *name, TypeWord type, SymbolRecord *subtype,
                                     int64_t length)
{
    SymbolRecord *alias = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scTypeAlias,
                                             name, nullptr, type, subtype, 0, 0);
    if (alias)
        alias->length = length;
    return alias;
}

static SymbolRecord *beginStruct(const char *name, const char *alias)
{
    SymbolRecord *udt = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scStruct, name,
                                           alias, btStruct, nullptr, 0, 0);
    if (!udt)
        return nullptr;
    // The members get a hash table of their own, which addField fills and deleteStruct clears.
    symtabInitTableHead(udt, 16);
    udt->udt.align = 1;
    udt->udt.returnType = typeNone;
    udt->udt.debugTypeNum = -1;
    return udt;
}

static SymbolRecord *addField(SymbolRecord *udt, const char *name, TypeWord type,
                              SymbolRecord *subtype)
{
    SymbolRecord *field = symtabCreateSymbol(scoHash, nullptr, &udt->table.members,
                                             &udt->table.hash, scField, name, nullptr, type,
                                             subtype, 0, 0);
    if (!field)
        return nullptr;
    field->length = symtabTypeSize(type, subtype);
    // A field is aligned to its own size, capped at the pointer size. An empty field counts as 1,
    // which also keeps the division below from dividing by zero.
    int64_t align = field->length > 0 ? field->length : 1;
    if (align > core.ptrByteSize)
        align = core.ptrByteSize;
    // Rounds the end of the previous field up to the alignment: after a 1-byte field, a 4-byte one
    // lands at (1 + 3) / 4 * 4 = 4 and the length becomes 8.
    field->offset = (udt->length + align - 1) / align * align;
    field->parentUdt = udt;
    field->var.elementCount = 1;
    udt->length = field->offset + field->length;
    if (align > udt->udt.align)
        udt->udt.align = int32_t(align);
    return field;
}

static void endStruct(SymbolRecord *udt)
{
    // Must be saved before the rounding below: an 8-byte field followed by a 1-byte one leaves 9
    // here and a padded length of 16.
    udt->udt.unpaddedLength = udt->length;
    int64_t a = udt->udt.align > 0 ? udt->udt.align : 1;
    udt->length = (udt->length + a - 1) / a * a;
}

static SymbolRecord *noMember(const SymbolRecord *) { return nullptr; }
static zqbool plainUdt(const SymbolRecord *) { return zqTrue; }
static SymbolRecord *noDataDesc() { return nullptr; }
static void noLabelUse(SymbolRecord *) {}

// Variables: the literal text and the dimensions belong to the variable.
static void deleteVar(SymbolRecord *var, zqbool)
{
    // Only a literal's text is freed; for other variables the pointer is just dropped.
    if (var->attrs & saLiteral)
        std::free(var->var.text);
    var->var.text = nullptr;
    std::free(var->var.dims);
    var->var.dims = nullptr;
    symtabUnlinkAndFree(var);
}

static zqbool varUsable(const SymbolRecord *) { return zqTrue; }

static SymbolRecord *createVariable(const char *name, const char *alias, TypeWord type,
                                    SymbolRecord *subtype, int64_t length, int32_t dimCount,
                                    const ArrayDim *dims, uint32_t attrs, int32_t options)
{
    SymbolList *list = nullptr;
    SymbolHash *hash = nullptr;
    if (options & scoGlobalTable) {
        list = &symtab.globalNs.table.members;
        hash = &symtab.globalNs.table.hash;
    }
    // The global table choice is already settled by list and hash, so only these three options are
    // passed on, and hashing is always added.
    int32_t createOptions = scoHash | (options & (scoKeepCase | scoProcScope | scoNoDupCheck));
    SymbolRecord *var = symtabCreateSymbol(createOptions, nullptr, list, hash, scVariable, name,
                                           alias, type, subtype, attrs, 0);
    if (!var)
        return nullptr;
    if (alias)
        var->status |= ssExplicitAlias;
    // A length of 0 means that the size follows from the type.
    var->length = length ? length : symtabTypeSize(type, subtype);
    var->var.dimCount = dimCount;
    var->var.elementCount = 1;
    if (dimCount > 0 && dims) {
        // The bounds are copied, so the caller keeps its own array and deleteVar frees this one.
        var->var.dims = static_cast<ArrayDim *>(checkedMalloc(sizeof(ArrayDim) * size_t(dimCount)));
        std::memcpy(var->var.dims, dims, sizeof(ArrayDim) * size_t(dimCount));
        // Both bounds are inclusive: 0 to 9 and 1 to 3 give 10 * 3 = 30 elements.
        for (int32_t i = 0; i < dimCount; i++)
            var->var.elementCount *= dims[i].upper - dims[i].lower + 1;
    }
    var->var.declStmt = parser.stmtCounter;
    return var;
}

// Generated names: a counter shared by temporaries and labels.
static int32_t nameCounter;
static char nameBuffer[17];

// Restarting the counter makes the names repeat from 0000 after each call.
static void manglingInit() { nameCounter = 0; }

static const char *newName(const char *prefix)
{
    // Four hex digits are used up to FFFF, then eight: 26 gives Lt_001A, 65536 gives Lt_00010000.
    // The next call overwrites the buffer, so a name that is to last must be copied.
    std::snprintf(nameBuffer, sizeof nameBuffer, nameCounter > 0xFFFF ? "%s%08X" : "%s%04X",
                  prefix, unsigned(nameCounter));
    nameCounter++;
    return nameBuffer;
}

// Because the counter is shared, a temporary followed by a label gives Lt_0000 and .L_0001.
static const char *newTempName() { return newName("Lt_"); }
static const char *newLabelName() { return newName(".L_"); }

// The table is writable so that entries can be replaced one by one. A member left out here would
// be a null pointer, which is why even hooks with nothing to do get a function.
SymbolHooks symtabHooks = {
    .freeTree = noTree,
    .definesInit = noOpFlag,
    .definesEnd = noOp,
    .deleteDefine = deleteDefine,
    .procsInit = noOp,
    .procsEnd = noOp,
    .deleteProc = deleteProc,
    .cloneProcPtrType = noClone,
    .paramLength = paramLength,
    .setProcRealType = setProcRealType,
    .procTypeMatch = procTypeMatch,
    .procTypeText = procTypeText,
    .procHasFwdRef = noFwdRef,
    .compoundInit = symtabCompoundInit,
    .compoundEnd = symtabCompoundEnd,
    .pushContext = symtabPushContext,
    .popContext = symtabPopContext,
    .typeAliasesInit = noOp,
    .typeAliasesEnd = noOp,
    .createRttiAndObject = noOp,
    .rttiEnd = noOp,
    .deleteStruct = deleteStruct,
    .cloneStruct = noClone,
    .baseDepth = baseDepth,
    .fwdRefAddUser = fwdRefAddUser,
    .fwdRefRemoveUser = fwdRefRemoveUser,
    .fwdRefDetachUsers = fwdRefDetachUsers,
    .fwdRefResolve = fwdRefResolve,
    .createTypeAlias = createTypeAlias,
    .beginStruct = beginStruct,
    .addField = addField,
    .endStruct = endStruct,
    .udtAnyCtor = noMember,
    .udtDefaultCtor = noMember,
    .udtDtor = noMember,
    .udtIsPlain = plainUdt,
    .dataDescType = noDataDesc,
    .labelDeleted = noLabelUse,
    .variablesInit = noOp,
    .variablesEnd = noOp,
    .deleteVar = deleteVar,
    .cloneVar = noClone,
    .arrayDescType = noClone,
    .varUsableInProc = varUsable,
    .createVariable = createVariable,
    .manglingInit = manglingInit,
    .manglingEnd = noOp,
    .newTempName = newTempName,
    .newLabelName = newLabelName,
};
