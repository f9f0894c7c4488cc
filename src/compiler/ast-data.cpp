// ast-data: DATA statements collected as DATASTMT items and laid out as
// static arrays of descriptor records, named after the label before the
// statement ("_{zqdata}_" and the label's name) so that RESTORE finds them.
#include "ast-areas.h"
#include "ast-data.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "ast-expr.h"
#include "ast-typeini.h"
#include "ast.h"
#include "hash.h"
#include "symb-array.h"
#include "symb-mangle.h"
#include "symb-struct.h"
#include "symb-var.h"
#include "symb.h"

// The DATA arrays of the module, each linked to the one made before it (the
// first to null); an array is in the table once a DATA statement filled it.
// A RESTORE to a label makes the array of the DATA that follows the label;
// one no DATA statement fills holds just the end record.
struct DataArrays {
    std::unordered_map<SymbolRecord *, SymbolRecord *> previous;
    std::vector<SymbolRecord *> restored;
};

static DataArrays dataArrays;

static const char dataPrefix[] = "_{zqdata}_";

static SymbolRecord *dataDescTypeHook() {
    return astState.astDataDescType;
}

static void labelDeletedHook(SymbolRecord *label) {
    if (astState.lastDataLabel == label) astState.lastDataLabel = nullptr;
}

static SymbolRecord *createDescType() {
    SymbolRecord *udt = symtabBeginStruct(&symtab.globalNs.table.members, &symtab.globalNs.table.hash,
                                          nullptr, "__ZQ_DATADESC$", nullptr, zqFalse, 1, zqFalse, 0,
                                          sboKeepCase);
    if (udt == nullptr) return nullptr;
    symtabAddField(udt, "type", 0, nullptr, btShort, nullptr, 0, 0, 0);
    symtabAddField(udt, "node", 0, nullptr, btAny + typePtrLevel, nullptr, 0, 0, 0);
    symtabEndStruct(udt, zqFalse);
    return udt;
}

void astDataStart() {
    astState.astLastDataArray = nullptr;
    astState.astFirstDataArray = nullptr;
    astState.lastDataLabel = nullptr;
    dataArrays.previous.clear();
    dataArrays.restored.clear();
    astState.astDataDescType = createDescType();
    symtabHooks.dataDescType = dataDescTypeHook;
    symtabHooks.labelDeleted = labelDeletedHook;
}

SymbolRecord *astDataArrayPrevious(SymbolRecord *array) {
    auto found = dataArrays.previous.find(array);
    return found != dataArrays.previous.end() ? found->second : nullptr;
}

void astDataForEachArray(void (*fn)(SymbolRecord *array)) {
    for (SymbolRecord *array = astState.astLastDataArray; array != nullptr;
         array = astDataArrayPrevious(array))
        fn(array);
    for (SymbolRecord *array : dataArrays.restored)
        if (dataArrays.previous.count(array) == 0) fn(array);
}

SyntaxNode *astMakeDataStmt() {
    SyntaxNode *stmt = astNewNode(nkDataStmt, astNoType, nullptr);
    for (int64_t &word : stmt->payload) word = 0;
    return stmt;
}

SyntaxNode *astDataAddItem(SyntaxNode *stmt, SyntaxNode *value) {
    SyntaxNode *item = astNewNode(nkDataStmt, astNoType, nullptr);
    for (int64_t &word : item->payload) word = 0;
    int32_t code = dicOther;
    if (value == nullptr) code = dicEnd;
    else if (SymbolRecord *lit = astStrLiteralSymOf(value))
        code = typeLow(lit->type) == btWstring ? dicWstring : dicZstring;
    else if (value->kind == nkOffset) code = dicAddress;
    item->payload[0] = code;
    item->l = value;
    if (stmt->r != nullptr) stmt->r->r = item;
    else stmt->l = item;
    stmt->r = item;
    stmt->payload[0]++;
    return item;
}

static SyntaxNode *recordsOf(SymbolRecord *array, SyntaxNode *item);

static SymbolRecord *findGlobalVar(const std::string &id) {
    const HashTable *table = &symtab.globalNs.table.hash.table;
    auto *first = static_cast<SymbolRecord *>(
        htabFindHashed(table, id.c_str(), htabStringHash(id.c_str())));
    for (SymbolRecord *r = first; r != nullptr; r = r->nextSame)
        if (r->symClass == scVariable) return r;
    return nullptr;
}

SymbolRecord *astDataDescArrayFor(SymbolRecord *label, int32_t count) {
    std::string id;
    ArrayDim dim = {0, 0};
    if (label != nullptr) {
        id = std::string(dataPrefix) + (label->id != nullptr ? label->id : "");
    } else {
        SymbolRecord *last = symtab.lastLabel;
        if (last == nullptr || last == astState.lastDataLabel) {
            id = symtabNewLabelName();
        } else {
            id = std::string(dataPrefix) + (last->id != nullptr ? last->id : "");
            astState.lastDataLabel = last;
        }
        dim.upper = count - 1;
    }
    SymbolRecord *array = findGlobalVar(id);
    // Labels of different procedures may share a name: an array that an
    // earlier DATA statement filled is not taken again, or the chain of
    // arrays would lead back to itself.
    if (array != nullptr && label == nullptr && dataArrays.previous.count(array) != 0) {
        id = symtabNewLabelName();
        array = nullptr;
    }
    SymbolRecord *descType = astState.astDataDescType;
    if (array == nullptr) {
        std::string alias = symtabNewLabelName();
        array = symtabCreateVariable(id.c_str(), alias.c_str(), btStruct, descType, 0, 1, &dim,
                                     saShared | saStatic, vcoKeepCase | vcoGlobalNs);
        if (array != nullptr && label != nullptr && descType != nullptr) {
            SyntaxNode *end = astMakeDataStmt();
            astDataAddItem(end, nullptr);
            array->var.initTree = recordsOf(array, end->l);
            end->l = end->r = nullptr;
            astReleaseNode(end);
            dataArrays.restored.push_back(array);
        }
    } else if (label == nullptr) {
        symtabSetDims(array, 1, &dim);
        symtabEnsureArrayDescVar(array);
    }
    return array;
}

static SyntaxNode *shortConst(int64_t v) {
    return astMakeIntConst(int16_t(v), btShort, nullptr);
}

static SyntaxNode *addressOf(SymbolRecord *var) {
    return astMakeAddrOf(astMakeVar(var, 0, var->type, var->subtype));
}

// The end record's pointer in an array's initialiser: the last "node" value.
static SyntaxNode *lastNodeValue(SyntaxNode *ini, SymbolRecord *nodeField) {
    SyntaxNode *found = nullptr;
    for (SyntaxNode *e = ini != nullptr ? ini->l : nullptr; e != nullptr; e = e->r)
        if (e->kind == nkTypeIniAssign && e->sym == nodeField) found = e;
    return found;
}

// The static initialiser of an array: one record per item, first to last;
// the items are released.
static SyntaxNode *recordsOf(SymbolRecord *array, SyntaxNode *item) {
    SymbolRecord *descType = astState.astDataDescType;
    SymbolRecord *typeField = symtabFirstField(descType);
    SymbolRecord *nodeField = typeField != nullptr ? symtabNextField(typeField) : nullptr;
    int64_t wcharSize = symtabTypeTable[btWstring].size > 0 ? symtabTypeTable[btWstring].size : 1;

    SyntaxNode *ini = astInitListOpen(array->type, array->subtype, zqTrue, 0);
    astInitListAddScopeOpen(ini, array, zqTrue);
    while (item != nullptr) {
        SyntaxNode *next = item->r;
        SyntaxNode *value = item->l;
        int64_t type;
        SyntaxNode *node;
        switch (int32_t(item->payload[0])) {
        case dicZstring: {
            SymbolRecord *lit = astStrLiteralSymOf(value);
            type = lit->length - 1;
            node = astMakeAddrOf(value);
            break;
        }
        case dicWstring: {
            SymbolRecord *lit = astStrLiteralSymOf(value);
            type = lit->length / wcharSize + 0x7FFF;
            node = astMakeAddrOf(value);
            break;
        }
        case dicAddress:
            type = dicAddress;
            node = value;
            break;
        case dicEnd:
            type = dicEnd;
            node = astMakeIntConst(0, btAny + typePtrLevel, nullptr);
            break;
        default: {
            std::string text = astConstAsText(value);
            SyntaxNode *lit = astMakeZstrLiteral(text.c_str());
            type = int64_t(text.size());
            node = astMakeAddrOf(lit);
            break;
        }
        }
        astInitListAddScopeOpen(ini, descType, zqFalse);
        astInitListAddValue(ini, shortConst(type), typeField, typeNone, nullptr);
        astInitListAddValue(ini, node, nodeField, typeNone, nullptr);
        astInitListAddScopeClose(ini, descType);
        item->l = nullptr;
        astReleaseNode(item);
        item = next;
    }
    astInitListAddScopeClose(ini, array);
    astInitListClose(ini, zqTrue);
    return ini;
}

void astDataFlushStmt(SyntaxNode *stmt) {
    astDataAddItem(stmt, nullptr);
    SymbolRecord *array = astDataDescArrayFor(nullptr, int32_t(stmt->payload[0]));
    SymbolRecord *descType = astState.astDataDescType;
    if (array == nullptr || descType == nullptr) {
        astDiscardTree(stmt->l);
        stmt->l = stmt->r = nullptr;
        return;
    }
    SyntaxNode *ini = recordsOf(array, stmt->l);
    stmt->l = stmt->r = nullptr;
    SymbolRecord *typeField = symtabFirstField(descType);
    SymbolRecord *nodeField = typeField != nullptr ? symtabNextField(typeField) : nullptr;
    if (array->var.initTree != nullptr) astDiscardTree(array->var.initTree);
    array->var.initTree = ini;

    if (SymbolRecord *prev = astState.astLastDataArray) {
        if (SyntaxNode *end = lastNodeValue(prev->var.initTree, nodeField)) {
            astDiscardTree(end->l);
            end->l = addressOf(array);
        }
    }
    dataArrays.previous[array] = astState.astLastDataArray;
    astState.astLastDataArray = array;
    if (astState.astFirstDataArray == nullptr) astState.astFirstDataArray = array;
}
