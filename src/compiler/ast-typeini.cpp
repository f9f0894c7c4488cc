// ast-typeini: initialisers. Elements carry their byte offset in the object;
// closing an initialiser splices nested initialisers into it, so every list
// is flat. A list becomes code (assignments, clears, constructor calls on
// copies of the target at each offset) or static data through the var-init
// operations of the backend.
#include "ast-areas.h"
#include "ast-typeini.h"

#include "ast-arg.h"
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast-scope.h"
#include "ast.h"
#include "diag.h"
#include "symb-label.h"
#include "symb-type.h"
#include "symb.h"

// Relies on the node kinds of the elements being numbered in one run from nkTypeIniPad to
// nkTypeIniScopeEnd; a new element kind has to be placed inside it.
static bool isElementKind(int32_t kind) {
    return kind >= nkTypeIniPad && kind <= nkTypeIniScopeEnd;
}

// SCOPEINI is left out on purpose: it uses the same payload word for its is-array flag, so flatten
// must not add a byte offset to it.
static bool hasOffset(int32_t kind) {
    return kind == nkTypeIniAssign || kind == nkTypeIniPad || kind == nkTypeIniCtorCall ||
           kind == nkTypeIniCtorList;
}

// ---- building ----

static SymbolRecord *tempScopeOf(const SyntaxNode *ini) {
    return astPayloadPtr<SymbolRecord>(ini, tiwTempScope);
}

// Inside another initialiser's temporary scope, that one keeps the temporaries.
static bool inInitTempScope() {
    // Recognised by the node that opened the scope: astInitListOpen passes its TYPEINI to
    // astOpenTempScope, which makes a TYPEINI the beginNode of such a scope.
    const SymbolRecord *scope = parser.currentScope;
    return scope != nullptr && scope->symClass == scScope && scope->scope.beginNode != nullptr &&
           scope->scope.beginNode->kind == nkTypeIni;
}

// Starts an empty list. While the list is being built, l is its first element and r its last, and
// tiwOffset is the offset the next element will get, counted up from startOffset. The caller ends
// the building with astInitListClose.
SyntaxNode *astInitListOpen(uint32_t dtype, SymbolRecord *subtype, zqbool noScope, int64_t startOffset) {
    SyntaxNode *ini = astNewNode(nkTypeIni, dtype, subtype);
    // The scope words have to read back as null when no scope is opened below.
    for (int64_t &word : ini->payload) word = 0;
    ini->payload[tiwOffset] = startOffset;
    if (!noScope && !inInitTempScope()) {
        SymbolRecord *saved = nullptr;
        astSetPayloadPtr(ini, tiwTempScope, astOpenTempScope(&saved, ini));
        // Kept in the node because astInitListClose needs it to go back to the scope that was
        // current here.
        astSetPayloadPtr(ini, tiwPrevScope, saved);
    }
    return ini;
}

// Links a new element at the end of the list. With typeNone and a symbol, the element takes the
// type of the symbol; otherwise dtype and subtype are used as given. The payload is zeroed, so the
// callers set just the words their kind uses.
SyntaxNode *astInitListAppend(SyntaxNode *ini, int32_t kind, SymbolRecord *sym, uint32_t dtype,
                              SymbolRecord *subtype) {
    if (dtype == typeNone && sym != nullptr) {
        dtype = sym->type;
        subtype = sym->subtype;
    }
    SyntaxNode *elem = astNewNode(kind, dtype, subtype);
    for (int64_t &word : elem->payload) word = 0;
    elem->sym = sym;
    // r gives the end directly while the list is open. After closing r is null, and the end has to
    // be found by walking from l.
    if (ini->r != nullptr) ini->r->r = elem;
    else if (ini->l == nullptr) ini->l = elem;
    else {
        SyntaxNode *last = ini->l;
        while (last->r != nullptr) last = last->r;
        last->r = elem;
    }
    ini->r = elem;
    return elem;
}

// Places the value at the running offset, then moves that offset on by the length of sym. From
// offset 0, a symbol of 4 bytes and one of 8 land at 0 and 4 and leave the offset at 12. Without a
// symbol the offset does not move.
SyntaxNode *astInitListAddValue(SyntaxNode *ini, SyntaxNode *expr, SymbolRecord *sym,
                                uint32_t dtype, SymbolRecord *subtype) {
    SyntaxNode *elem = astInitListAppend(ini, nkTypeIniAssign, sym, dtype, subtype);
    elem->payload[tiwOffset] = ini->payload[tiwOffset];
    elem->l = expr;
    if (sym != nullptr) ini->payload[tiwOffset] += sym->length;
    return elem;
}

// Records bytes of zero padding at the running offset but does not advance it: the next element
// gets the same offset unless the caller moves tiwOffset of the list.
SyntaxNode *astInitListAddPad(SyntaxNode *ini, int64_t bytes) {
    SyntaxNode *elem = astInitListAppend(ini, nkTypeIniPad, nullptr, astNoType, nullptr);
    elem->payload[tiwOffset] = ini->payload[tiwOffset];
    elem->payload[tiwCount] = bytes;
    return elem;
}

// The call is kept without its final object: astInitListAssign puts the place to construct into
// the call's current argument once the target is known.
SyntaxNode *astInitListAddCtorCall(SyntaxNode *ini, SymbolRecord *sym, SyntaxNode *ctorCall,
                                   uint32_t dtype, SymbolRecord *subtype) {
    SyntaxNode *elem = astInitListAppend(ini, nkTypeIniCtorCall, sym, dtype, subtype);
    elem->payload[tiwOffset] = ini->payload[tiwOffset];
    elem->l = ctorCall;
    if (sym != nullptr) ini->payload[tiwOffset] += sym->length;
    return elem;
}

// One element stands for count objects in a row, so the running offset moves by all of them: 10
// objects of 12 bytes move it by 120.
SyntaxNode *astInitListAddCtorRepeat(SyntaxNode *ini, SymbolRecord *sym, int64_t count,
                                     uint32_t dtype, SymbolRecord *subtype) {
    SyntaxNode *elem = astInitListAppend(ini, nkTypeIniCtorList, sym, dtype, subtype);
    elem->payload[tiwOffset] = ini->payload[tiwOffset];
    elem->payload[tiwCount] = count;
    if (sym != nullptr) ini->payload[tiwOffset] += count * sym->length;
    return elem;
}

// Opens a record or array level. It takes no bytes, so the running offset stays, and the offset
// word carries isArray, which astInitListEmitStatic hands to the backend.
SyntaxNode *astInitListAddScopeOpen(SyntaxNode *ini, SymbolRecord *sym, zqbool isArray) {
    SyntaxNode *elem = astInitListAppend(ini, nkTypeIniScopeIni, sym, astNoType, nullptr);
    // The append may have taken over the type of sym, but a level marker has no value and so no
    // type.
    elem->dtype = astNoType;
    elem->subtype = nullptr;
    elem->payload[tiwOffset] = isArray;
    return elem;
}

// Ends the level opened by the matching astInitListAddScopeOpen; like the opening, it takes no
// bytes.
SyntaxNode *astInitListAddScopeClose(SyntaxNode *ini, SymbolRecord *sym) {
    SyntaxNode *elem = astInitListAppend(ini, nkTypeIniScopeEnd, sym, astNoType, nullptr);
    elem->dtype = astNoType;
    elem->subtype = nullptr;
    return elem;
}

// A value that is itself an initialiser is replaced by its elements, moved
// by the value's offset.
static void flatten(SyntaxNode *ini) {
    // at is the address of the link leading to the current element, so a splice works the same at
    // the head of the list and in the middle.
    SyntaxNode **at = &ini->l;
    while (*at != nullptr) {
        SyntaxNode *elem = *at;
        if (elem->kind != nkTypeIniAssign || elem->l == nullptr || elem->l->kind != nkTypeIni) {
            at = &elem->r;
            continue;
        }
        SyntaxNode *inner = elem->l;
        int64_t base = elem->payload[tiwOffset];
        SyntaxNode *first = inner->l;
        SyntaxNode *last = nullptr;
        for (SyntaxNode *e = first; e != nullptr; e = e->r) {
            // With the value at offset 8, inner elements at 0 and 4 end up at 8 and 12. Level
            // markers keep their word, which is no offset.
            if (hasOffset(e->kind)) e->payload[tiwOffset] += base;
            last = e;
        }
        // The rest of the list is remembered and the kept elements are unlinked before the two
        // emptied nodes are released, so the release touches nothing that lives on.
        SyntaxNode *after = elem->r;
        inner->l = inner->r = nullptr;
        elem->l = nullptr;
        astReleaseNode(inner);
        astReleaseNode(elem);
        // The inner list was counted as pending when it was closed and is no longer a list of its
        // own. The test keeps the count from going below zero for lists closed with noCount.
        if (astState.astPendingInitLists > 0) astState.astPendingInitLists--;
        // An empty inner list just makes its element vanish; at stays, as its link now leads to
        // the next element to look at.
        if (first == nullptr) {
            *at = after;
            continue;
        }
        *at = first;
        last->r = after;
        // Goes on behind the spliced elements without looking into them. The inner list must
        // therefore have been closed, and so flattened, before the outer one.
        at = &last->r;
    }
}

// Ends the building. r is cleared first because it was a shortcut to the last element, and a tree
// walk that follows both l and r would otherwise visit that element twice. noCount leaves the list
// out of astPendingInitLists, the count that makes astInitListExpandInStatement search a
// statement.
void astInitListClose(SyntaxNode *ini, zqbool noCount) {
    ini->r = nullptr;
    if (!noCount) astState.astPendingInitLists++;
    flatten(ini);
    // A scope whose list is still set counts as open and is closed here, which brings back the
    // scope saved by astInitListOpen. settleTempScope and astInitListDiscard work only on scopes
    // where it is null.
    if (SymbolRecord *scope = tempScopeOf(ini); scope != nullptr && scope->list != nullptr)
        astCloseTempScope(scope, astPayloadPtr<SymbolRecord>(ini, tiwPrevScope));
}

// Removes the last element together with its value; an empty list is left alone. The running
// offset is not moved back.
void astInitListDropLast(SyntaxNode *ini) {
    SyntaxNode **at = &ini->l;
    if (*at == nullptr) return;
    while ((*at)->r != nullptr) at = &(*at)->r;
    SyntaxNode *last = *at;
    *at = nullptr;
    astDiscardTree(last->l);
    astReleaseNode(last);
    // Only an open list holds its end in r, and that end has just been released, so it is found
    // anew. An emptied list gets null, as after opening.
    if (ini->r == last) {
        SyntaxNode *tail = ini->l;
        while (tail != nullptr && tail->r != nullptr) tail = tail->r;
        ini->r = tail;
    }
}

// The run of value elements after the first element (the opening level).
static SyntaxNode *valueRun(SyntaxNode *src) {
    return src->l != nullptr ? src->l->r : nullptr;
}

// Appends copies of the values from index n on, where 0 is the first value after the opening
// level; with three values and n = 1 the second and third are copied. The run ends at the first
// element that is not a value. src stays unchanged, and ini moves its running offset on by each
// symbol's length.
void astInitListCopyTail(SyntaxNode *ini, SyntaxNode *src, int32_t n) {
    int32_t i = 0;
    for (SyntaxNode *e = valueRun(src); e != nullptr && e->kind == nkTypeIniAssign; e = e->r, i++)
        if (i >= n) astInitListAddValue(ini, astCopyTree(e->l), e->sym, e->dtype, e->subtype);
}

// Takes ownership of expr. It replaces the value at index n, counted as in astInitListCopyTail,
// while the element keeps its symbol, type and offset. If the run has no such index, expr is
// discarded.
void astInitListSetElement(SyntaxNode *ini, int32_t n, SyntaxNode *expr) {
    int32_t i = 0;
    for (SyntaxNode *e = valueRun(ini); e != nullptr && e->kind == nkTypeIniAssign; e = e->r, i++) {
        if (i == n) {
            astDiscardTree(e->l);
            e->l = expr;
            return;
        }
    }
    astDiscardTree(expr);
}

// A copy's temporaries are its own, made where the copy is used.
void astInitListCopy(const SyntaxNode *source, SyntaxNode *copy) {
    // Cleared first so that the copy never names the source's scope, which the source alone gives
    // up later.
    copy->payload[tiwTempScope] = 0;
    if (SymbolRecord *scope = tempScopeOf(source)) astCloneTempScope(scope, copy);
}

// An initialiser used where it was not copied: its temporaries move to
// where it is used, and its own scope goes.
static void settleTempScope(SyntaxNode *ini) {
    SymbolRecord *scope = tempScopeOf(ini);
    // An open scope is left alone: its list is still being built and astInitListClose has yet to
    // close it.
    if (scope == nullptr || scope->list != nullptr) return;
    astCloneTempScope(scope, ini);
    // The temporaries are cloned while the scope still exists, and the node lets go of the scope
    // before it is freed, so no pointer to it is left behind.
    ini->payload[tiwTempScope] = 0;
    astFreeTempScope(scope);
}

// Turns an initialiser that is just one value of its own type into that value, so it can be
// handled as a plain expression. Everything else comes back as it was: null, other node kinds,
// empty or longer lists, and a single element of another kind or type.
SyntaxNode *astInitListCollapseSingle(SyntaxNode *ini) {
    if (ini == nullptr || ini->kind != nkTypeIni) return ini;
    SyntaxNode *elem = ini->l;
    if (elem == nullptr || elem->r != nullptr || elem->kind != nkTypeIniAssign) return ini;
    if (typeBase(elem->dtype) != typeBase(ini->dtype) || elem->subtype != ini->subtype) return ini;
    settleTempScope(ini);
    SyntaxNode *value = elem->l;
    // Unlinked so that the value outlives the two nodes released next.
    elem->l = nullptr;
    astReleaseNode(elem);
    astReleaseNode(ini);
    if (astState.astPendingInitLists > 0) astState.astPendingInitLists--;
    return value;
}

// Drops an initialiser that will not be used, whether or not it has a temporary scope. Null and
// other node kinds go straight to astDiscardTree.
void astInitListDiscard(SyntaxNode *ini) {
    if (ini != nullptr && ini->kind == nkTypeIni) {
        if (SymbolRecord *scope = tempScopeOf(ini); scope != nullptr && scope->list == nullptr) {
            // The tree goes before the scope, since its nodes may still refer to temporaries that
            // belong to the scope.
            ini->payload[tiwTempScope] = 0;
            astDiscardTree(ini);
            astFreeTempScope(scope);
            return;
        }
    }
    astDiscardTree(ini);
}

// ---- static or code ----

static bool isBitfieldSym(const SymbolRecord *sym) {
    return sym != nullptr && sym->symClass == scField && sym->var.bitWidth > 0;
}

// The OFFSET at the bottom of an address constant, with the constant bytes
// added on the way down; null when the value is not one.
static const SyntaxNode *addressConstant(const SyntaxNode *v, int64_t *extra) {
    *extra = 0;
    // For an OFFSET plus 4 plus 8 this walks down both additions and leaves 12 in extra.
    // Conversions are looked through. An addition that scales its operand is refused, because its
    // constant counts elements and not bytes.
    while (v != nullptr) {
        if (v->kind == nkOffset) return v;
        if (v->kind == nkConv) {
            v = v->l;
        } else if (v->kind == nkBop && v->payload[owOp] == opAdd && v->r != nullptr &&
                   v->r->kind == nkConst && (v->payload[owOptions] & (bopScalePointerLeft | bopScalePointerRight)) == 0) {
            *extra += astConstInt64Value(v->r);
            v = v->l;
        } else {
            return nullptr;
        }
    }
    return nullptr;
}

// Tells whether the backend can write the value as data: a constant, an address constant or a
// string literal. For a bitfield it also reports an error, so asking is not without effect.
bool astInitElemIsStatic(const SyntaxNode *elem) {
    if (isBitfieldSym(elem->sym)) {
        diagError(24, false, nullptr);
        return false;
    }
    const SyntaxNode *v = elem->l;
    if (v == nullptr) return false;
    if (v->kind == nkConst || v->kind == nkOffset) return true;
    int64_t extra;
    if (addressConstant(v, &extra) != nullptr) return true;
    // A string literal is a VAR of a literal symbol, not a CONST, and is recognised by that
    // symbol.
    uint32_t low = typeLow(v->dtype);
    return (low == btZstring || low == btWstring) && astStrLiteralSymOf(v) != nullptr;
}

// Stops at the first constructor element or value that needs code. Padding and level markers never
// stand in the way, and an empty list counts as static.
zqbool astInitListIsStatic(SyntaxNode *ini) {
    for (const SyntaxNode *e = ini->l; e != nullptr; e = e->r) {
        if (e->kind == nkTypeIniCtorCall || e->kind == nkTypeIniCtorList) return zqFalse;
        if (e->kind == nkTypeIniAssign && !astInitElemIsStatic(e)) return zqFalse;
    }
    return zqTrue;
}

zqbool astInitListIsWholeCtorCall(const SyntaxNode *ini, int64_t bytes) {
    if (ini == nullptr || ini->kind != nkTypeIni || ini->l == nullptr) return zqFalse;
    // covered is the end of what has been constructed so far. For 24 bytes, a call for 8 bytes at
    // offset 0 gives 8, and a repeat of two such objects at offset 8 gives 24, a match. A gap or
    // an overlap shows as an offset different from covered.
    int64_t covered = 0;
    for (const SyntaxNode *e = ini->l; e != nullptr; e = e->r) {
        if (e->kind == nkTypeIniScopeIni || e->kind == nkTypeIniScopeEnd) continue;
        if (e->kind != nkTypeIniCtorCall && e->kind != nkTypeIniCtorList) return zqFalse;
        if (typeLow(e->dtype) != btStruct || e->subtype == nullptr) return zqFalse;
        int64_t one = symtabTypeSize(e->dtype, e->subtype);
        if (e->payload[tiwOffset] != covered) return zqFalse;
        covered += e->kind == nkTypeIniCtorList ? one * e->payload[tiwCount] : one;
    }
    // A list of level markers alone covers nothing and is refused, even for an object of 0 bytes.
    return covered > 0 && covered == bytes ? zqTrue : zqFalse;
}

// Looks for a VAR of a local symbol that has none of the attributes in excludeAttrs. A symbol
// excluded that way does not end the search; the children are still walked.
zqbool astTreeHasLocalVar(const SyntaxNode *tree, uint32_t excludeAttrs) {
    if (tree == nullptr) return zqFalse;
    if (tree->kind == nkVar && tree->sym != nullptr && (tree->sym->attrs & saLocal) != 0 &&
        (tree->sym->attrs & excludeAttrs) == 0)
        return zqTrue;
    return astTreeHasLocalVar(tree->l, excludeAttrs) || astTreeHasLocalVar(tree->r, excludeAttrs)
               ? zqTrue
               : zqFalse;
}

// count default constructions at the place, one element after the other.
static SyntaxNode *ctorRepeatToCode(SyntaxNode *lvalue, SymbolRecord *sym, uint32_t dtype,
                                    SymbolRecord *subtype, int64_t count) {
    // One object needs neither pointer nor counter and is constructed directly at the place.
    if (count <= 1) return astComposeDefaultCtorCall(subtype, lvalue);
    // The loop constructs through a pointer that starts at the address of the place and is bumped
    // by one object per round, so the place itself is evaluated just once.
    SymbolRecord *p = astNewTempVar(typeAddPtr(dtype), subtype);
    SymbolRecord *counter = astNewTempVar(btInteger, nullptr);
    SymbolRecord *label = symtabCreateLabel(nullptr, lcfDefine);
    (void)sym;
    SyntaxNode *chain = astMakeAssign(astMakeVar(p, 0, p->type, p->subtype), astMakeAddrOf(lvalue),
                                      assignInit);
    chain = astComposeLoopInit(chain, counter, label, 0, zqTrue);
    chain = astMakeLink(chain, astComposeDefaultCtorCall(subtype, astComposeVarDeref(p)), 0);
    chain = astMakeLink(chain, astComposeVarBump(p, 1), 0);
    return astComposeLoopStep(chain, counter, label, astMakeIntConst(count, btInteger, nullptr));
}

// Turns the list into code on target, one piece per element in list order. Both target and ini are
// used up. consumed says that the list was counted as pending and is now taken care of. A null ini
// gives null, while a list that needs no code gives a NOP.
SyntaxNode *astInitListAssign(SyntaxNode *target, SyntaxNode *ini, zqbool consumed,
                              int32_t assignOptions) {
    if (ini == nullptr) {
        astDiscardTree(target);
        return nullptr;
    }
    if (consumed && astState.astPendingInitLists > 0) astState.astPendingInitLists--;
    if (ini->kind == nkTypeIni) settleTempScope(ini);
    SyntaxNode *chain = nullptr;
    // Each element gets its own copy of target. With more than one element a call inside it would
    // run several times, so its side effects are moved to the front of the chain and run once.
    if (ini->l != nullptr && ini->l->r != nullptr && astTreeHasCall(target))
        chain = astIsolateSideEffects(&target);
    SyntaxNode *elem = ini->l;
    // The elements are released one by one in the loop, so the list node must no longer own them.
    ini->l = ini->r = nullptr;
    while (elem != nullptr) {
        SyntaxNode *next = elem->r;
        int64_t offset = elem->payload[tiwOffset];
        SymbolRecord *sym = elem->sym;
        SyntaxNode *piece = nullptr;
        switch (elem->kind) {
        case nkTypeIniAssign: {
            // The field at bit 0 opens a new storage unit, which is cleared as a whole before its
            // first assignment. Fields at bits 0, 3 and 8 of one unit give one clear and three
            // assignments; clearing again at bit 3 would wipe the first field.
            if (isBitfieldSym(sym) && sym->var.bitPos == 0) {
                SyntaxNode *unit = astComposeOffsetDeref(astCopyTree(target), offset, sym->type,
                                                         sym->subtype, nullptr);
                chain = astMakeLink(
                    chain,
                    astMakeMemOp(opMemClear, unit,
                                 astMakeIntConst(symtabTypeSize(sym->type, sym->subtype), btInteger,
                                                 nullptr),
                                 0),
                    0);
            }
            SyntaxNode *lvalue = astComposeOffsetDeref(astCopyTree(target), offset, elem->dtype,
                                                       elem->subtype, sym);
            piece = astMakeAssign(lvalue, elem->l, assignOptions | assignNoCheck);
            // The value now belongs to the assignment; without this the discard after the switch
            // would free it too.
            elem->l = nullptr;
            break;
        }
        case nkTypeIniPad: {
            // Typed as a single byte, since the clear only needs the address and takes its size
            // from the pad's count.
            SyntaxNode *lvalue =
                astComposeOffsetDeref(astCopyTree(target), offset, btUbyte, nullptr, nullptr);
            piece = astMakeMemOp(opMemClear, lvalue,
                                 astMakeIntConst(elem->payload[tiwCount], btInteger, nullptr), 0);
            break;
        }
        case nkTypeIniCtorCall: {
            SyntaxNode *lvalue = astComposeOffsetDeref(astCopyTree(target), offset, elem->dtype,
                                                       elem->subtype, sym);
            // The call was built before the object's place was known; the place goes into it here.
            piece = astReplaceCurrentArg(elem->l, lvalue);
            elem->l = nullptr;
            break;
        }
        case nkTypeIniCtorList: {
            SyntaxNode *lvalue = astComposeOffsetDeref(astCopyTree(target), offset, elem->dtype,
                                                       elem->subtype, nullptr);
            piece = ctorRepeatToCode(lvalue, sym, elem->dtype, elem->subtype,
                                     elem->payload[tiwCount]);
            break;
        }
        // Level markers describe the layout for static data and produce no code.
        default: break;
        }
        astDiscardTree(elem->l);
        elem->l = nullptr;
        astReleaseNode(elem);
        chain = astMakeLink(chain, piece, 0);
        elem = next;
    }
    astReleaseNode(ini);
    astDiscardTree(target);
    return chain != nullptr ? chain : astMakeNop();
}

SyntaxNode *astInitListAssignVar(SymbolRecord *sym, SyntaxNode *ini, zqbool consumed,
                                 int32_t assignOptions) {
    return astInitListAssign(astMakeVar(sym, 0, sym->type, sym->subtype), ini, consumed,
                             assignOptions);
}

// ---- static data ----

static void emitStaticValue(SyntaxNode *elem, SymbolRecord *sym) {
    // An element without a symbol of its own initialises the whole object, so the object's symbol
    // gives type and length.
    SymbolRecord *item = elem->sym != nullptr ? elem->sym : sym;
    uint32_t itemType = item->type;
    // A reference variable holds an address, so its data has the type of a pointer to the declared
    // type.
    if ((item->attrs & saRefVar) != 0) itemType = typeAddPtr(itemType);
    SyntaxNode *value = elem->l;
    elem->l = nullptr;
    uint32_t low = typeLow(value->dtype);
    SymbolRecord *lit = astStrLiteralSymOf(value);
    int64_t extra = 0;
    const SyntaxNode *offset = nullptr;
    if ((low == btZstring || low == btWstring) && lit != nullptr) {
        const char *text = lit->var.text != nullptr ? lit->var.text : "";
        bool wideLit = low == btWstring;
        // The fallback of 1 keeps the divisions below from dividing by zero.
        int64_t wcharSize = symtabTypeTable[btWstring].size > 0 ? symtabTypeTable[btWstring].size : 1;
        // Length in characters, with the terminator: a wide literal of 8 bytes with 2-byte
        // characters gives 4, and 3 is passed on. The room in the item is likewise passed less
        // one.
        int64_t chars = wideLit ? lit->length / wcharSize : lit->length;
        if (typeLow(itemType) == btWstring)
            irActiveTable.slotVarInitWideString(item->length / wcharSize - 1, text, chars - 1);
        else
            irActiveTable.slotVarInitString(item->length - 1, text, chars - 1);
    } else if ((offset = addressConstant(value, &extra)) != nullptr) {
        // Adds the constant bytes met on the way down to the offset the OFFSET node already holds.
        irActiveTable.slotVarInitAddress(item, offset->sym, offset->payload[0] + extra);
    } else {
        // Converted first so that the constant read below is already in the form of the item. If
        // no conversion can be built, the value is used as it is.
        if (typeBase(value->dtype) != typeBase(itemType) || typePtrDepth(value->dtype) != typePtrDepth(itemType)) {
            SyntaxNode *conv = astMakeConversion(itemType, item->subtype, value, convNoCheck, nullptr);
            if (conv != nullptr) value = conv;
        }
        if (value->kind == nkConst && exprTypeClass(itemType) == typeClassFloat)
            irActiveTable.slotVarInitFloat(item, astConstDoubleValue(value));
        else if (value->kind == nkConst)
            irActiveTable.slotVarInitInt(item, astConstInt64Value(value));
        else
            irActiveTable.slotVarInitInt(item, 0);
    }
    astDiscardTree(value);
}

// Writes the list as data of sym and releases it. Element offsets are not handed to the backend,
// so the order of the list together with its pads and levels has to follow the layout. Constructor
// elements produce nothing here, which is why astInitListIsStatic should have agreed first.
void astInitListEmitStatic(SyntaxNode *ini, SymbolRecord *sym) {
    if (ini == nullptr) return;
    settleTempScope(ini);
    irActiveTable.slotVarInitBegin(sym);
    SyntaxNode *elem = ini->l;
    ini->l = ini->r = nullptr;
    while (elem != nullptr) {
        SyntaxNode *next = elem->r;
        switch (elem->kind) {
        case nkTypeIniPad: irActiveTable.slotVarInitPad(elem->payload[tiwCount]); break;
        case nkTypeIniScopeIni:
            irActiveTable.slotVarInitScopeBegin(elem->sym, zqbool(elem->payload[tiwOffset]));
            break;
        case nkTypeIniScopeEnd: irActiveTable.slotVarInitScopeEnd(); break;
        case nkTypeIniAssign:
            if (elem->l != nullptr) emitStaticValue(elem, sym);
            break;
        default: break;
        }
        astDiscardTree(elem->l);
        elem->l = nullptr;
        astReleaseNode(elem);
        elem = next;
    }
    irActiveTable.slotVarInitEnd(sym);
    astReleaseNode(ini);
}

// ---- initialisers left inside a statement ----

static SyntaxNode *replaceInits(SyntaxNode *tree, SyntaxNode **inits) {
    if (tree == nullptr) return nullptr;
    if (tree->kind == nkTypeIni) {
        // The initialiser needs an object to work on, so it gets a temporary, queued for
        // destruction if its type needs that. A VAR of the temporary takes its place in the tree.
        SymbolRecord *temp = astNewTempVar(tree->dtype, tree->subtype);
        astPendingDtorsAdd(temp);
        SyntaxNode *init = astInitListAssignVar(temp, tree, zqTrue, assignInit);
        SyntaxNode *inner = nullptr;
        // The code of an initialiser can itself contain initialisers, for example in constructor
        // arguments. Theirs are collected in inner and linked in front, so they have run before
        // they are read.
        init = replaceInits(init, &inner);
        *inits = astMakeLink(*inits, astMakeLink(inner, init, 0), 0);
        return astMakeVar(temp, 0, temp->type, temp->subtype);
    }
    // an IIF's parts had theirs moved out when it was built: a chain of
    // ANDALSO or ORELSE, an IIF in the condition of the next, is not walked
    // again at each link
    if (isElementKind(tree->kind) || tree->kind == nkIif) return tree;
    tree->l = replaceInits(tree->l, inits);
    tree->r = replaceInits(tree->r, inits);
    return tree;
}

// Moves the initialisers still inside a statement into temporaries that are filled before it. The
// pending count spares the walk for statements without one.
SyntaxNode *astInitListExpandInStatement(SyntaxNode *stmt) {
    if (astState.astPendingInitLists <= 0 || stmt == nullptr) return stmt;
    SyntaxNode *inits = nullptr;
    stmt = replaceInits(stmt, &inits);
    // The 2 makes the right side, the statement, the value of the chain, so an expression keeps
    // its value behind the added code.
    return astMakeLink(inits, stmt, 2);
}
