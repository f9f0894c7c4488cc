// symb-array: dimensions with their element count and the offset of the
// all-zero-index element, the 31-bit size limit of arrays, and the ZQARRAY
// descriptor types and variables. The runtime library reads descriptors
// through a fixed layout of pointer-sized fields, so the types are made here
// the same way for every element type.
#include "symb-array.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "diag.h"
#include "dynstr.h"
#include "list.h"
#include "symb-mangle.h"
#include "symb-struct.h"
#include "symb-var.h"
#include "symb.h"

// Filled by symtabArraysInit, which must run before the first descriptor type is made, since the
// dimTB field needs dimTbType.
ArrayDescLayout symtabArrayLayout;

static constexpr uint64_t arraySizeLimit = 0x7FFFFFFF;

static const char dimTbName[] = "__ZQ_ARRAYDIMTB$";
static const char descAlias[] = "ZQARRAY";

// A field of a descriptor record: the runtime's names keep their case.
static void addDescField(SymbolRecord *udt, const char *name, TypeWord type, SymbolRecord *subtype,
                         int32_t dimCount, const ArrayDim *dims)
{
    SymbolRecord *f = symtabAddField(udt, name, dimCount, dims, type, subtype, 0, 0, 0);
    if (f)
        symtabSetId(f, name);
}

// The one-dimension record of descriptors and the field offsets the trees use.
void symtabArraysInit()
{
    int64_t p = core.ptrByteSize;
    ArrayDescLayout &l = symtabArrayLayout;
    l.data = 0;
    l.ptr = p;
    l.size = 2 * p;
    // Six pointer-sized fields come before the dimension table. With 8-byte pointers it starts at
    // 48, and its entries are 24 bytes long, with lbound at 8 and ubound at 16. These offsets must
    // agree with the order of fields added below and in symtabArrayDescType.
    l.dimTable = 6 * p;
    l.dimLbound = p;
    l.dimUbound = 2 * p;
    l.dimEntrySize = 3 * p;
    SymbolRecord *g = &symtab.globalNs;
    SymbolRecord *tb = symtabBeginStruct(&g->table.members, &g->table.hash, nullptr, dimTbName,
                                         nullptr, zqFalse, 0, zqFalse, saShared, sboKeepCase);
    if (tb) {
        for (const char *name : {"elements", "lbound", "ubound"})
            addDescField(tb, name, btInteger, nullptr, 0, nullptr);
        symtabEndStruct(tb, zqFalse);
    }
    l.dimTbType = tb;
}

// ---- dimensions ----------------------------------------------------------------

static int64_t dimSize(const ArrayDim &d)
{
    // An open upper bound counts as one element, so the products stay usable until the real bound
    // is set.
    return d.upper == arrayDimOpenBound ? 1 : d.upper - d.lower + 1;
}

// Element count and the distance from the first element to the element
// whose indexes are all 0: Horner's rule over the lower bounds.
static void recompute(SymbolRecord *var)
{
    // For (1 to 3, 2 to 5) with 4-byte elements, lowSum goes from 1 to 1 * 4 + 2 = 6 and count
    // reaches 12. diff is then -24: element (0, 0) would lie 24 bytes before the first one.
    // Without dimensions the count is 1 and diff is 0.
    int64_t count = 1, lowSum = 0;
    for (int32_t i = 0; i < var->var.dimCount && var->var.dims; i++) {
        int64_t s = dimSize(var->var.dims[i]);
        lowSum = lowSum * s + var->var.dims[i].lower;
        count *= s;
    }
    var->var.elementCount = count;
    var->var.diff = -lowSum * var->length;
}

// Gives the variable its own copy of the bounds. The old table is freed before copying, so dims
// must not point into it. The variable's length must be set beforehand, because recompute scales
// diff by it.
void symtabSetDims(SymbolRecord *var, int32_t count, const ArrayDim *dims)
{
    std::free(var->var.dims);
    var->var.dims = nullptr;
    var->var.dimCount = count;
    if (count > 0 && dims) {
        size_t bytes = sizeof(ArrayDim) * size_t(count);
        var->var.dims = static_cast<ArrayDim *>(checkedMalloc(bytes));
        std::memcpy(var->var.dims, dims, bytes);
    }
    recompute(var);
}

// Sets the bound once the number of elements is known: lower bound 1 and count 5 give upper bound
// 5. An index outside the table is ignored.
void symtabSetDimUpperByCount(SymbolRecord *var, int32_t index, int64_t count)
{
    if (!var->var.dims || index < 0 || index >= var->var.dimCount)
        return;
    var->var.dims[index].upper = var->var.dims[index].lower + count - 1;
    recompute(var);
}

void symtabCheckDimCount(const SymbolRecord *var, int32_t count)
{
    // A count of -1 on either side means it is not known, and matches anything.
    if (count != -1 && var->var.dimCount != -1 && var->var.dimCount != count)
        diagErrorAt(36, var->id, 0, dfTextAfterComma, nullptr);
}

int64_t symtabDimsElementCount(const SymbolRecord *var, int32_t fromIndex)
{
    // Counting can start at an inner dimension: for (1 to 3, 2 to 5), index 1 gives 4 and index 0
    // gives 12. Past the last dimension the result is 1, and a negative index is taken as 0.
    int64_t count = 1;
    for (int32_t i = fromIndex < 0 ? 0 : fromIndex; i < var->var.dimCount && var->var.dims; i++)
        count *= dimSize(var->var.dims[i]);
    return count;
}

zqbool symtabArrayHasOpenBound(const SymbolRecord *array)
{
    // The bounds of dynamic arrays and descriptor parameters live in a descriptor at run time, so
    // they never count as open here.
    if (array->attrs & (saDynamic | saParamByDesc))
        return zqFalse;
    for (int32_t i = 0; i < array->var.dimCount && array->var.dims; i++)
        if (array->var.dims[i].upper == arrayDimOpenBound)
            return zqTrue;
    return zqFalse;
}

// Sizes are multiplied as wide integers so that no bound pair can wrap
// around into a size that looks valid.
zqbool symtabCheckArraySize(int32_t dimCount, const ArrayDim *dims, int64_t elementLength,
                            zqbool onStack)
{
    __int128 product = 1;
    for (int32_t i = 0; i < dimCount && dims; i++) {
        __int128 s = dims[i].upper == arrayDimOpenBound
                         ? 1
                         : __int128(dims[i].upper) - dims[i].lower + 1;
        // Checking the factor as well as the product keeps the multiplication far inside 128 bits.
        // Bounds (1 to 0) give 0 and pass, while (5 to 1) gives -3 and is refused. Two dimensions
        // of 50000 pass singly but fail as a product of 2500000000.
        if (s < 0 || s > __int128(arraySizeLimit))
            return zqFalse;
        product *= s;
        if (product > __int128(arraySizeLimit))
            return zqFalse;
    }
    __int128 bytes = product * (elementLength < 0 ? 0 : elementLength);
    if (bytes > __int128(arraySizeLimit))
        return zqFalse;
    // An array larger than the configured stack gets a warning, but it is still accepted.
    if (onStack && bytes > __int128(coreOptionGet(optStackSize)))
        diagWarning(23, nullptr, 0, nullptr);
    return zqTrue;
}

// ---- descriptor types --------------------------------------------------------------

static bool atModuleLevel()
{
    // The main procedure counts as module level, but not while a scope inside it is open.
    return (!parser.currentProc || parser.currentProc == core.mainProc) && parser.scopeLevel == 0;
}

// Finds or makes the descriptor type for an element type and dimension count. The id is built from
// both, so the same pair leads to the same record when looked up in the same table.
SymbolRecord *symtabArrayDescType(int32_t dimCount, TypeWord elementType,
                                  SymbolRecord *elementSubtype)
{
    // Fixed-length strings are described as zstring. Replacing just the base bits keeps the
    // pointer levels.
    if (typeBase(elementType) == btFixString)
        elementType = (elementType & ~typeBaseMask) | btZstring;
    std::string alias = descAlias;
    // Two known dimensions give ZQARRAY2, while an unknown count keeps the bare alias.
    // symtabDescDimCount tells the two cases apart by this.
    if (dimCount > 0)
        alias += std::to_string(dimCount);
    DynStr mangled;
    dynZstrInit(&mangled);
    symtabMangleType(&mangled, elementType, elementSubtype, 1);
    std::string id = "$" + alias + "<" + (mangled.data ? mangled.data : "") + ">";
    std::free(mangled.data);

    SymbolRecord *table = &symtab.globalNs;
    SymbolRecord *ctx = symtab.currentContext;
    // Inside a procedure or scope, a current namespace holds the type instead of the global table.
    if (!atModuleLevel() && ctx && ctx != &symtab.globalNs && ctx->symClass == scNamespace)
        table = ctx;
    if (SymbolRecord *found = symtabLookupClassIn(table, id.c_str(), scStruct, zqTrue, zqFalse))
        return found;

    // The type sits in a module-wide table and is found again from every
    // procedure: it is local only when its element type is a procedure's own.
    bool local = !atModuleLevel() && elementSubtype != nullptr && (elementSubtype->attrs & saLocal) != 0;
    uint32_t attrs = saDescriptor | (local ? saLocal : saShared);
    SymbolRecord *desc = symtabBeginStruct(&table->table.members, &table->table.hash, nullptr,
                                           id.c_str(), alias.c_str(), zqFalse, 0, zqFalse, attrs,
                                           sboKeepCase);
    if (!desc)
        return nullptr;
    // An element type already at the greatest pointer depth can't take another level, so a plain
    // pointer type stands in.
    TypeWord elemPtr = typePtrDepth(elementType) < typeMaxPtrDepth ? typeAddPtr(elementType)
                                                                   : TypeWord(typePtrLevel);
    // The data field must come first: symtabDescElementType recovers the element type from it. The
    // fields after it follow the offsets set in symtabArraysInit.
    addDescField(desc, "data", elemPtr, elementSubtype, 0, nullptr);
    addDescField(desc, "ptr", elemPtr, elementSubtype, 0, nullptr);
    for (const char *name : {"size", "element_len", "dimensions", "flags"})
        addDescField(desc, name, btInteger, nullptr, 0, nullptr);
    // Upper bounds are inclusive, so two dimensions make entries 0 to 1. An unknown count reserves
    // arrayDescUnknownDims entries.
    ArrayDim entries = {0, (dimCount > 0 ? dimCount : arrayDescUnknownDims) - 1};
    addDescField(desc, "dimTB", btStruct, symtabArrayLayout.dimTbType, 1, &entries);
    symtabEndStruct(desc, zqFalse);
    return desc;
}

void symtabDescElementType(const SymbolRecord *descType, TypeWord *type, SymbolRecord **subtype)
{
    // Undoes the pointer level that symtabArrayDescType added to the data field. A null or empty
    // descriptor type gives typeNone and a null subtype.
    SymbolRecord *data = descType ? symtabFirstField(descType) : nullptr;
    if (!data) {
        *type = typeNone;
        *subtype = nullptr;
        return;
    }
    *type = typeRemovePtr(data->type);
    *subtype = data->subtype;
}

int32_t symtabDescDimCount(const SymbolRecord *descType)
{
    if (!descType->alias || std::strcmp(descType->alias, descAlias) == 0)
        return -1;
    int64_t p = core.ptrByteSize;
    // The count follows from the size: with 8-byte pointers, a length of 96 less the 48 bytes of
    // fixed fields leaves two entries of 24.
    return int32_t((descType->length - 6 * p) / (3 * p));
}

// ---- descriptor variables ------------------------------------------------------------

SymbolRecord *symtabCreateArrayDescVar(SymbolRecord *array)
{
    SymbolRecord *descType = array->var.descType;
    if (!descType)
        descType = symtabArrayDescType(array->var.dimCount, array->type, array->subtype);
    if (!descType)
        return nullptr;
    bool isField = array->symClass == scField;
    std::string id, alias;
    bool hasAlias = false;
    uint32_t attrs = saDescriptor;
    uint32_t status = 0;
    SymbolList *list = array->list;
    SymbolHash *hash = array->hashTable;
    if (!isField && (array->attrs & (saDynamic | saCommon))) {
        // The descriptor is the array's real storage: it takes the array's names.
        id = array->id ? array->id : "";
        // Adding the base type number keeps arrays apart that share a name but differ in their
        // type suffix.
        if (array->attrs & saSuffixed) {
            id += std::to_string(typeBase(array->type));
            if (coreOptionGet(optBackend) == beGcc)
                id += "$";
        }
        if (array->alias) {
            alias = array->alias;
            hasAlias = true;
        }
        status |= array->status & ssExplicitAlias;
        attrs |= array->attrs & (saShared | saStatic | saCommon | saExtern | saPublic | saLocal);
    } else {
        // Other arrays hold their own data, so the descriptor is a helper under a temporary name.
        // ssNoDebug keeps scopeBlock in stabs.cpp from listing it.
        id = symtabNewTempName(0);
        status |= ssNoDebug;
        if (isField) {
            attrs |= saLocal;
            // A field's own list belongs to its struct, so the descriptor goes among the locals of
            // the main procedure at module level, or into the current list elsewhere.
            bool moduleLevel = atModuleLevel() && parser.currentProc;
            list = moduleLevel ? &parser.currentProc->proc.locals : symtab.currentList;
            hash = symtab.currentHash;
        } else {
            attrs |= array->attrs & (saShared | saStatic | saCommon | saLocal);
            if (parser.mangleMode != mmNone) {
                alias = id;
                hasAlias = true;
            }
        }
    }
    SymbolRecord *desc = symtabCreateSymbol(scoKeepCase, nullptr, list, hash, scVariable,
                                            id.c_str(), hasAlias ? alias.c_str() : nullptr,
                                            btStruct, descType, attrs, 0);
    if (!desc)
        return nullptr;
    // Usage noted on the array before its descriptor existed is carried over, so the descriptor
    // counts as used as well.
    desc->status |= status | (array->status & ssAccessed);
    desc->length = descType->length;
    desc->var.elementCount = 1;
    desc->var.declStmt = array->var.declStmt;
    // The link back lets stabs.cpp read the array's dimension count when it describes this
    // variable.
    desc->var.array = array;
    return desc;
}

void symtabEnsureArrayDescVar(SymbolRecord *array)
{
    // Scalars and arrays with an open bound get no descriptor. An existing one is kept, which
    // makes repeated calls harmless.
    if (array->var.dimCount == 0 || array->var.descriptor || symtabArrayHasOpenBound(array))
        return;
    SymbolRecord *desc = symtabCreateArrayDescVar(array);
    if (!desc)
        return;
    // The links are set before the initialiser is composed, so the hook sees an array that already
    // has its descriptor. The hook is optional.
    array->var.descriptor = desc;
    array->var.descType = desc->subtype;
    if (symtabTreeHooks.composeArrayDescInit)
        desc->var.initTree = symtabTreeHooks.composeArrayDescInit(desc, array, nullptr);
}
