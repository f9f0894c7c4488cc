// symb-var: variables created in the table their storage class calls for,
// with their dimensions and descriptors; temporaries; the type under which a
// variable is accessed; and whether it needs initialisation or cleanup.
#include "symb-var.h"

#include <cstdlib>
#include <string>

#include "symb-array.h"
#include "symb-mangle.h"
#include "symb-struct.h"
#include "symb.h"

// Creates variable records in the table their storage class selects, answers questions about their
// type, size and lifetime, and releases them. symtabCreateVariable chooses the member list and
// hash, leaves the record itself to symtabCreateSymbol, then fills in dimensions and descriptor;
// temporaries and plain clones are made through it as well. The queries only read a record's
// attributes, type and status. An array and its descriptor variable point at each other through
// var.descriptor and var.array, and symtabDeleteVar cuts both links before it frees anything. The
// symbol table core reaches these operations through symtabHooks, so symtabVariablesInstallHooks
// has to run before a table is started.
SymbolTreeHooks symtabTreeHooks;

void symtabVariablesInit() { symtabArraysInit(); }

// symtabEnd calls this after the global members are deleted, so the pointer is cleared to keep the
// next module from using a type of the ended table.
void symtabVariablesEnd() { symtabArrayLayout.dimTbType = nullptr; }

// Having no current procedure counts as module level, and so does being in the main procedure. The
// scope level is not looked at, so a block inside the main procedure still counts.
static bool atModuleLevel()
{
    return !parser.currentProc || parser.currentProc == core.mainProc;
}

SymbolRecord *symtabCreateVariable(const char *id, const char *alias, TypeWord type,
                                   SymbolRecord *subtype, int64_t length, int32_t dimCount,
                                   const ArrayDim *dims, uint32_t attrs, int32_t options)
{
    // A length of zero or less asks for the size of the type; callers pass a real length only when
    // the type alone does not give it.
    if (length <= 0)
        length = symtabTypeSize(type, subtype);
    // Noted before the alias falls back to the name, so that a later clone passes on only an alias
    // the caller really gave.
    bool explicitAlias = alias != nullptr;
    if (!alias && parser.mangleMode != mmNone)
        alias = id;

    SymbolList *list;
    SymbolHash *hash;
    SymbolRecord *ctx = symtab.currentContext;
    // These storage classes put the variable in the current context, or in the global namespace
    // when there is none or vcoGlobalNs is set. saStatic is not in the mask: a variable with
    // saStatic alone takes the other branch and becomes local.
    if (attrs & (saShared | saCommon | saExtern | saPublic)) {
        SymbolRecord *table = &symtab.globalNs;
        if (ctx && ctx != &symtab.globalNs && !(options & vcoGlobalNs))
            table = ctx;
        list = &table->table.members;
        hash = &table->table.hash;
    } else {
        attrs |= saLocal;
        list = symtab.currentList;
        // The record moves to the procedure's own list even from within an inner block, but its
        // name is still hashed in the current table, where lookups start.
        if ((options & vcoProcLevel) && parser.currentProc)
            list = &parser.currentProc->proc.locals;
        hash = symtab.currentHash;
    }
    // Null comes back when the duplicate rules refuse the name; nothing has been linked at that
    // point, so there is nothing to undo here.
    SymbolRecord *var = symtabCreateSymbol(options | scoHash, nullptr, list, hash, scVariable, id,
                                           alias, type, subtype, attrs, 0);
    if (!var)
        return nullptr;
    if (explicitAlias)
        var->status |= ssExplicitAlias;
    var->length = length;
    var->offset = 0;
    var->var.text = nullptr;
    var->var.dimCount = 0;
    var->var.dims = nullptr;
    var->var.diff = 0;
    // One element for a scalar, so that symtabVarByteSize can multiply without a special case.
    var->var.elementCount = 1;
    var->var.declStmt = parser.stmtCounter;

    // Dated to the statement after the procedure's start instead of the current one. With
    // stmtAtStart at 40 the variable counts as declared at 41.
    if ((options & vcoProcLevel) && parser.currentProc && parser.currentProc->proc.ext)
        var->var.declStmt = int32_t(parser.currentProc->proc.ext->stmtAtStart) + 1;
    if (options & vcoGlobalNs)
        var->scopeLevel = 0;

    if (dimCount != 0) {
        // Dynamic arrays and parameters passed by descriptor have no fixed bounds at this point,
        // so only the dimension count is kept and dims stays null.
        if (attrs & (saDynamic | saParamByDesc))
            var->var.dimCount = dimCount;
        else
            symtabSetDims(var, dimCount, dims);
        // A by-descriptor parameter is reached through the descriptor its caller passes, so it
        // gets no descriptor variable of its own.
        if (!(attrs & saParamByDesc))
            symtabEnsureArrayDescVar(var);
    }

    // A variable of the structure being defined is a use by value inside it.
    if (typeLow(type) == btStruct && subtype && subtype == ctx && subtype->symClass == scStruct)
        subtype->udt.options |= uoReturnedInside;
    return var;
}

static SymbolRecord *newTemp(TypeWord type, SymbolRecord *subtype, uint32_t attrs,
                             int32_t options)
{
    // The generated name is passed with vcoKeepCase so that it is stored exactly as made, and the
    // variable is kept out of debug output by ssNoDebug.
    std::string name = symtabNewTempName(0);
    SymbolRecord *var = symtabCreateVariable(name.c_str(), nullptr, type, subtype, 0, 0, nullptr,
                                             attrs, options | vcoKeepCase);
    if (var)
        var->status |= ssNoDebug;
    return var;
}

SymbolRecord *symtabNewTempVar(TypeWord type, SymbolRecord *subtype)
{
    // With scope blocks a temporary belongs to the block in which it is made; without them it goes
    // to the procedure's locals.
    int32_t options = (core.dialectMask & featScopeBlocks) ? 0 : vcoProcLevel;
    return newTemp(type, subtype, saTemp, options);
}

SymbolRecord *symtabNewTempVarEx(TypeWord type, SymbolRecord *subtype, int32_t options)
{
    return newTemp(type, subtype, 0, options);
}

SymbolRecord *symtabNewBackendTempVar(TypeWord type)
{
    SymbolRecord *var = symtabNewTempVar(type, nullptr);
    // The slot is requested only if the active back end fills in this hook; otherwise the variable
    // is returned as it is.
    if (var && irActiveTable.slotAllocLocal)
        irActiveTable.slotAllocLocal(parser.currentProc, var);
    return var;
}

// A reference variable takes one pointer whatever its type's length. Ten elements of length 4 give
// 40 bytes, while a single reference with 8-byte pointers gives 8.
int64_t symtabVarByteSize(const SymbolRecord *var)
{
    int64_t element = (var->attrs & saRefVar) ? core.ptrByteSize : var->length;
    return element * var->var.elementCount;
}

void symtabVarAccessType(const SymbolRecord *var, TypeWord *type, SymbolRecord **subtype)
{
    *type = var->type;
    *subtype = var->subtype;
    // A by-value parameter whose type cannot be copied plainly is accessed through a pointer, just
    // like a by-reference one.
    if (var->attrs & saParamByVal) {
        if (!symtabTypeIsPlainCopy(var->type, var->subtype))
            *type = typeAddPtr(*type);
    } else if (var->attrs & saParamByRef) {
        *type = typeAddPtr(*type);
    } else if (var->attrs & saParamByDesc) {
        *type = typeAddPtr(btStruct);
        *subtype = var->var.descType;
    }
    // Tested apart from the chain above, so this pointer level comes on top of the one a parameter
    // may already have.
    if (var->attrs & (saRefVar | saImport))
        *type = typeAddPtr(*type);
}

// Variables that are never initialised or cleaned up by their declaration.
static bool exempt(const SymbolRecord *var)
{
    return var->attrs & (saShared | saStatic | saCommon | saTemp | saParamByDesc |
                         saParamByVal | saParamByRef | saFuncResult | saRefVar);
}

static bool ownedWstringPtr(const SymbolRecord *var)
{
    // Such a pointer counts as owned only once ssEmitted is set; before that it needs neither
    // initialisation nor cleanup.
    return typeLow(var->type) == typeAddPtr(btWstring) && (var->status & ssEmitted);
}

static bool isStructValue(const SymbolRecord *var)
{
    return typeLow(var->type) == btStruct;
}

zqbool symtabVarNeedsInit(const SymbolRecord *var)
{
    if (exempt(var))
        return zqFalse;
    // Any array needs initialisation, whereas symtabVarNeedsCleanup asks for saDynamic: a fixed
    // array of plain elements has nothing to release.
    if (typeLow(var->type) == btString || ownedWstringPtr(var) || var->var.dimCount != 0)
        return zqTrue;
    return isStructValue(var) && symtabSymHasDefaultCtor(var) ? zqTrue : zqFalse;
}

zqbool symtabVarNeedsCleanup(const SymbolRecord *var)
{
    if (exempt(var))
        return zqFalse;
    if (typeLow(var->type) == btString || ownedWstringPtr(var) || (var->attrs & saDynamic))
        return zqTrue;
    return isStructValue(var) && symtabSymHasDtor(var) ? zqTrue : zqFalse;
}

// Module-level code may use every variable. Inside a procedure a non-local one must be shared, and
// a local one must have a scope level above 0, which rules out locals of the main level.
zqbool symtabVarUsableInProc(const SymbolRecord *var)
{
    if (atModuleLevel())
        return zqTrue;
    if (!(var->attrs & saLocal))
        return (var->attrs & saShared) ? zqTrue : zqFalse;
    return var->scopeLevel > 0 ? zqTrue : zqFalse;
}

// A variable and a descriptor forget each other before either goes, so the
// one deleted later never reaches a freed record. A field's descriptor is a
// field of the same structure and goes with the structure's members.
void symtabDeleteVar(SymbolRecord *var, zqbool keepDescriptor)
{
    std::free(var->var.dims);
    var->var.dims = nullptr;
    if (SymbolRecord *array = var->var.array) {
        if (array->var.descriptor == var)
            array->var.descriptor = nullptr;
        var->var.array = nullptr;
    }
    if (SymbolRecord *desc = var->var.descriptor) {
        var->var.descriptor = nullptr;
        desc->var.array = nullptr;
        // The descriptor's array pointer is already null, so the nested call cannot come back to
        // this record. With keepDescriptor set the descriptor survives on its own.
        if (!keepDescriptor && var->symClass == scVariable && desc->symClass == scVariable)
            symtabDeleteVar(desc, zqTrue);
    }
    // The attributes tell what the record owns: a literal its heap text, a descriptor its
    // initialiser tree, which must go through the tree hook.
    if (var->attrs & saLiteral)
        std::free(var->var.text);
    else if ((var->attrs & saDescriptor) && var->var.initTree)
        symtabHooks.freeTree(var->var.initTree);
    var->var.text = nullptr;
    symtabUnlinkAndFree(var);
}

// The copy is declared in the current table, not in that of the source. A descriptor becomes a new
// descriptor of the same array and a temporary gets a fresh name; other variables keep their name,
// so the result is null if the duplicate rules refuse it there.
SymbolRecord *symtabCloneVariable(SymbolRecord *var)
{
    if (var->var.array)
        return symtabCreateArrayDescVar(var->var.array);
    if (var->attrs & saTemp)
        return symtabNewTempVar(var->type, var->subtype);
    const char *alias = (var->status & ssExplicitAlias) ? var->alias : nullptr;
    return symtabCreateVariable(var->id, alias, var->type, var->subtype, var->length,
                                var->var.dimCount, var->var.dims, var->attrs, vcoKeepCase);
}

// ---- hooks ---------------------------------------------------------------------------

static SymbolRecord *sameDescType(SymbolRecord *descType)
{
    // The descriptor type is not copied: its element type and dimension count are read back and
    // used to ask for the matching type.
    TypeWord type;
    SymbolRecord *subtype;
    symtabDescElementType(descType, &type, &subtype);
    return symtabArrayDescType(symtabDescDimCount(descType), type, subtype);
}

void symtabVariablesInstallHooks()
{
    symtabHooks.variablesInit = symtabVariablesInit;
    symtabHooks.variablesEnd = symtabVariablesEnd;
    symtabHooks.deleteVar = symtabDeleteVar;
    symtabHooks.cloneVar = symtabCloneVariable;
    symtabHooks.arrayDescType = sameDescType;
    symtabHooks.varUsableInProc = symtabVarUsableInProc;
    symtabHooks.createVariable = symtabCreateVariable;
}
