// ast-util: the pending destructors (every temporary that needs destruction
// is destroyed right after the statement, or the conditional part of an
// expression, that made it), conditional jumps built from conditions, the
// constant fit check, and the small tree walks and predicates used across
// the tree builders and by the parser.
#include <cmath>
#include <cstring>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast.h"
#include "diag.h"
#include "list.h"
#include "rtl.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-udt.h"
#include "symb.h"

// One temporary waiting for its destruction.
struct PendingDtor {
    // Identifies the entry: findEntry compares this pointer, not a name.
    SymbolRecord *temp;
    int32_t scope;    // destructor scope id, 0 for none
    int32_t refCount; // VAR nodes of the temporary in unfinished trees
};

// The destructor scope stack and the last scope id handed out.
struct PendingDtorScopes {
    // The innermost scope is at ids[count - 1]; the array grows on demand and is freed by
    // astPendingDtorsEnd.
    int32_t *ids;
    int32_t count;
    int32_t capacity;
    // Scope ids are handed out by adding one to this, so the first is 1 and 0 stays free to mean
    // the whole statement.
    int32_t lastId;
};

static PendingDtorScopes dtorScopes;

constexpr int32_t pendingDtorChunk = 64;
constexpr int32_t scopeStackGrowth = 8;

// Lets astTreesEqualStrict treat one compiler temporary like another.
static bool isTempVariable(const SymbolRecord *sym) {
    return sym != nullptr && sym->symClass == scVariable && (sym->attrs & saTemp) != 0;
}

// ---- pending destructors ----

void astPendingDtorsStart() {
    // Sets up the list and the empty scope stack; this has to run before a temporary can be added
    // or referenced.
    poolListInit(&astState.pendingDtors, pendingDtorChunk, sizeof(PendingDtor),
                 plfLinkFree | plfUsedList);
    dtorScopes.ids = nullptr;
    dtorScopes.count = 0;
    dtorScopes.capacity = 0;
    dtorScopes.lastId = 0;
    astState.pendingDtorFlush = zqTrue;
}

void astPendingDtorsEnd() {
    // Freeing null is allowed, so this also holds when no scope was ever pushed. The record is
    // then reset so that no old pointer or capacity remains.
    free(dtorScopes.ids);
    dtorScopes = {};
    poolListEnd(&astState.pendingDtors);
}

// Strings always need it. A pointer to wstring does so only when its symbol is marked ssEmitted,
// since other such pointers are taken as plain pointers. For the rest the symbol table is asked.
// Null is answered with false.
bool astTempNeedsDtor(const SymbolRecord *temp) {
    if (temp == nullptr) return false;
    if (typeLow(temp->type) == btString) return true;
    if (typeLow(temp->type) == btWstring + typePtrLevel && (temp->status & ssEmitted) != 0) return true;
    return symtabSymHasDtor(temp) != zqFalse;
}

// Queues temp for destruction. Temporaries that need none are ignored, so callers can pass
// whatever they made without asking first.
void astPendingDtorsAdd(SymbolRecord *temp) {
    if (!astTempNeedsDtor(temp)) return;
    auto *entry = static_cast<PendingDtor *>(poolListNewNode(&astState.pendingDtors));
    entry->temp = temp;
    // Belongs to the innermost open scope, or to the statement when none is open; this decides
    // which flush destroys it.
    entry->scope = dtorScopes.count > 0 ? dtorScopes.ids[dtorScopes.count - 1] : 0;
    entry->refCount = 0;
}

static PendingDtor *findEntry(const SymbolRecord *temp) {
    // Searched from the newest entry back, so a temporary made a moment ago is found at once.
    for (auto *e = static_cast<PendingDtor *>(poolListLast(&astState.pendingDtors)); e != nullptr;
         e = static_cast<PendingDtor *>(poolListPrev(e)))
        if (e->temp == temp) return e;
    return nullptr;
}

// Counts one more VAR of temp in a tree under construction. A temporary that was never queued has
// no entry, and nothing happens.
void astPendingDtorsRef(SymbolRecord *temp) {
    if (!astTempNeedsDtor(temp)) return;
    if (PendingDtor *e = findEntry(temp)) e->refCount++;
}

void astPendingDtorsUnref(SymbolRecord *temp) {
    if (!astTempNeedsDtor(temp)) return;
    PendingDtor *e = findEntry(temp);
    if (e == nullptr) return;
    // When the last VAR is gone, no tree uses the temporary any more and its destruction is
    // dropped with it. After two references the first call leaves 1 and the second removes the
    // entry.
    if (--e->refCount <= 0) poolListDeleteNode(&astState.pendingDtors, e);
}

// Removes the entry whatever its count, for a temporary that is not to be destroyed by a flush.
// Nothing happens if there is none.
void astPendingDtorsForget(SymbolRecord *temp) {
    if (PendingDtor *e = findEntry(temp)) poolListDeleteNode(&astState.pendingDtors, e);
}

// Opens a scope for temporaries made in a conditional part of an expression. Passing 0 asks for a
// new id, another value enters that scope again. The id returned is what astPendingDtorsFlush and
// astPendingDtorsDetachScope take.
int32_t astPendingDtorsPushScope(int32_t scope) {
    if (scope == 0) scope = ++dtorScopes.lastId;
    // Grows in steps of 8, from 0 to 8 to 16; the first call starts from a null pointer, which
    // realloc treats as a new allocation.
    if (dtorScopes.count == dtorScopes.capacity) {
        dtorScopes.capacity += scopeStackGrowth;
        dtorScopes.ids = static_cast<int32_t *>(
            checkedRealloc(dtorScopes.ids, sizeof(int32_t) * size_t(dtorScopes.capacity)));
    }
    dtorScopes.ids[dtorScopes.count++] = scope;
    return scope;
}

// Only leaves the scope: its temporaries stay queued under its id until they are flushed or
// detached. Gives 0 when no scope is open.
int32_t astPendingDtorsPopScope() {
    if (dtorScopes.count == 0) return 0;
    return dtorScopes.ids[--dtorScopes.count];
}

// Hands the temporaries of a scope over to the statement, so they are destroyed by the flush of
// scope 0 and no longer by that of the scope.
void astPendingDtorsDetachScope(int32_t scope) {
    if (scope == 0) return;
    for (auto *e = static_cast<PendingDtor *>(poolListFirst(&astState.pendingDtors)); e != nullptr;
         e = static_cast<PendingDtor *>(poolListNext(e)))
        if (e->scope == scope) e->scope = 0;
}

// The destruction of one temporary.
static SyntaxNode *destroyTemp(SymbolRecord *temp) {
    // The VAR passes to the string delete or the destructor call; if the type turns out to need
    // neither, it is discarded and the result is null.
    SyntaxNode *var = astMakeVar(temp, 0, temp->type, temp->subtype);
    if (typeLow(temp->type) == btString || typeLow(temp->type) == btWstring + typePtrLevel)
        return rtlBuildStringDelete(var);
    if (typeLow(temp->type) == btStruct && temp->subtype != nullptr) {
        if (SymbolRecord *dtor = symtabUdtDtor(temp->subtype))
            return astCallProcWith(dtor, var, nullptr, nullptr);
    }
    astDiscardTree(var);
    return nullptr;
}

// Gives the code that destroys the temporaries of one scope and takes them off the list. Going
// from the newest entry back destroys them in the reverse order of their making. Null when the
// scope has none.
SyntaxNode *astPendingDtorsFlush(int32_t scope) {
    SyntaxNode *chain = nullptr;
    auto *e = static_cast<PendingDtor *>(poolListLast(&astState.pendingDtors));
    while (e != nullptr) {
        // Read before the entry can be deleted, after which its links are gone.
        auto *prev = static_cast<PendingDtor *>(poolListPrev(e));
        if (e->scope == scope) {
            SymbolRecord *temp = e->temp;
            // Deleted before the destruction is built, so the VAR made there finds no entry to
            // count on; temp was saved because the entry no longer exists.
            poolListDeleteNode(&astState.pendingDtors, e);
            chain = astMakeLink(chain, destroyTemp(temp), 0);
        }
        e = prev;
    }
    // Scope 0 ends the statement, so the next one can number its scopes from 1 again.
    if (scope == 0) dtorScopes.lastId = 0;
    return chain;
}

// Asks only about the statement's own temporaries; those of a scope are left to that scope's
// flush.
static bool tempsPending() {
    for (auto *e = static_cast<PendingDtor *>(poolListFirst(&astState.pendingDtors)); e != nullptr;
         e = static_cast<PendingDtor *>(poolListNext(e)))
        if (e->scope == 0) return true;
    return false;
}

// ---- conditions ----

bool astIsRelational(const SyntaxNode *node) {
    return node != nullptr && node->kind == nkBop &&
           (astOperatorTable[node->payload[owOp]].flags & ofRelational) != 0;
}

static SyntaxNode *newBranch(int32_t op, SyntaxNode *expr, SymbolRecord *label) {
    SyntaxNode *node = astNewNode(nkBranch, astNoType, nullptr);
    for (int64_t &word : node->payload) word = 0;
    node->payload[0] = op;
    // Word 2 is where astSwapSymbolInTree looks for the label of a BRANCH, so the two have to
    // agree.
    astSetPayloadPtr(node, 2, label);
    node->l = expr;
    return node;
}

// Where the value of a LINK chain sits, so it can be replaced.
static SyntaxNode **valueSlot(SyntaxNode **at) {
    // Follows the side of each LINK that carries its value, 1 for left and 2 for right. A LINK
    // with neither has no value, and the result is null. Returning the address of the link lets
    // the caller swap the value and keep the code chained before it.
    while (*at != nullptr && (*at)->kind == nkLink) {
        int64_t side = (*at)->payload[0];
        if (side == 1) at = &(*at)->l;
        else if (side == 2) at = &(*at)->r;
        else return nullptr;
    }
    return at;
}

// Tells whether the operation leaves processor flags that a jump can test directly, which saves a
// comparison with zero. That depends on the operator and on what the backend can do for the type.
static bool flagBranchUsable(const SyntaxNode *bop) {
    switch (bop->payload[owOp]) {
    case opAdd:
    case opSub:
    case opAnd:
    case opOr:
    case opXor:
    case opImp:
    case opShl:
    case opShr: break;
    default: return false;
    }
    uint32_t low = typeLow(bop->dtype);
    if (bop->payload[owOp] == opShl || bop->payload[owOp] == opShr) {
        // A shift whose count the processor reduces to 0 leaves the flags of
        // whatever ran before it, so only a constant count that moves bits
        // may branch on them.
        int64_t mask = (low == btLongint || low == btUlongint) ? 63 : 31;
        // For a 32-bit type a count of 32 is reduced to 0 and refused, while 33 becomes 1 and is
        // accepted. For a 64-bit type 32 still moves bits.
        if (bop->r == nullptr || bop->r->kind != nkConst ||
            (astConstInt64Value(bop->r) & mask) == 0)
            return false;
    }
    if (exprTypeClass(bop->dtype) == typeClassFloat) return (irBackendCaps & capFloatFlagBranch) != 0;
    if (low == btLongint || low == btUlongint) return (irBackendCaps & capInt64FlagBranch) != 0;
    return (irBackendCaps & capIntFlagBranch) != 0;
}

// The jump made from the value itself, or null when it needs a comparison.
static SyntaxNode *directBranch(SyntaxNode *value, SymbolRecord *label, zqbool jumpIfTrue) {
    bool ifTrue = jumpIfTrue != zqFalse;
    if (value->kind == nkConst) {
        // Decided at once. The constant 5 with jumpIfTrue gives a plain jump and 0 gives a NOP;
        // with a jump on false it is the other way round. The value is read before the node is
        // released.
        bool isZero = astConstEqualsZero(value);
        astReleaseNode(value);
        return isZero == ifTrue ? astMakeNop() : newBranch(opJmp, nullptr, label);
    }
    // Needs the comparison operators to be numbered in one run from opEq to opLe.
    if (value->kind == nkBop && value->payload[owOp] >= opEq && value->payload[owOp] <= opLe) {
        // A float comparison is false when either side is NaN, and so is
        // its opposite: jumping when it is false means jumping over a jump.
        if (!ifTrue && value->l != nullptr && exprTypeClass(value->l->dtype) == typeClassFloat) {
            // For a jump on false of a < b, the comparison itself goes to over when it holds. In
            // the other cases, NaN among them, control reaches the plain jump to label.
            SymbolRecord *over = astNewAnonymousLabel();
            astSetPayloadPtr(value, owLabel, over);
            SyntaxNode *chain = astMakeLink(value, newBranch(opJmp, nullptr, label), 0);
            return astMakeLink(chain, astMakeLabel(over, zqFalse), 0);
        }
        // With a label the comparison node jumps by itself and needs no BRANCH. To jump on false
        // its operator is negated, so a < b becomes a >= b.
        astSetPayloadPtr(value, owLabel, label);
        if (!ifTrue) value->payload[owOp] = astNegateRelOp(int32_t(value->payload[owOp]));
        return value;
    }
    // These operations leave the flags of their result, so the jump tests for not zero or zero.
    // Null tells the caller that value is untouched and still has to be compared.
    if (value->kind == nkBop && flagBranchUsable(value))
        return newBranch(ifTrue ? opJne : opJeq, value, label);
    return nullptr;
}

SyntaxNode *astConditionToBranch(SyntaxNode *cond, SymbolRecord *label, zqbool jumpIfTrue,
                                 zqbool keepTemporaries) {
    // Uses up cond and returns the code that jumps to label when it is true, or false, as
    // jumpIfTrue says. Null means no jump could be made: cond was null, vanished, is a string or
    // is a structure without a usable cast.
    if (cond == nullptr) return nullptr;
    cond = astOptimizeCondition(cond);
    if (cond == nullptr) return nullptr;
    uint32_t low = typeLow(cond->dtype);
    // Strings have no truth value. A dereferenced zstring or wstring gets through because it
    // stands for one character, which can be compared with zero.
    if (exprTypeClass(cond->dtype) == typeClassString ||
        ((low == btZstring || low == btWstring) && cond->kind != nkDeref)) {
        astDiscardTree(cond);
        return nullptr;
    }
    if (low == btStruct) {
        zqbool failed = zqFalse;
        // A structure is tested through its cast operator. A cast to a value is tried first, and
        // one to a pointer only when the first search found nothing and reported no error.
        SymbolRecord *cast = astFindCastOverload(btAny, nullptr, cond, zqFalse, &failed);
        if (cast == nullptr && failed == zqFalse)
            cast = astFindCastOverload(btAny + typePtrLevel, nullptr, cond, zqFalse, &failed);
        if (cast == nullptr) {
            // An error is raised here only if the search has not already reported one, so the user
            // sees a single message.
            if (failed == zqFalse) {
                std::string name = cond->subtype != nullptr && cond->subtype->id != nullptr
                                       ? cond->subtype->id
                                       : "";
                std::string text = " \"" + name + ".cast()\"";
                diagError(99, false, text.c_str());
            }
            astDiscardTree(cond);
            return nullptr;
        }
        cond = astCallProcWith(cast, cond, nullptr, nullptr);
        if (cond == nullptr) return nullptr;
    }
    // Has to come before the look at pending temporaries, because moving initialisers out can
    // queue new ones.
    cond = astInitListExpandInStatement(cond);

    bool pending = tempsPending();
    // A jump taken right away would skip the destruction of temporaries still pending. The direct
    // jump is therefore used only when there are none, or when the caller keeps them and sees to
    // them itself.
    if (!pending || keepTemporaries != zqFalse) {
        SyntaxNode **slot = valueSlot(&cond);
        if (slot != nullptr && *slot != nullptr) {
            SyntaxNode *branch = directBranch(*slot, label, jumpIfTrue);
            // A null branch leaves the slot as it was, and the value goes on to the comparison
            // below.
            if (branch != nullptr) {
                *slot = branch;
                return cond;
            }
        }
    }

    uint32_t dtype = cond->dtype;
    low = typeLow(dtype);
    // The comparison works on one character, so the string type is replaced by the type its table
    // row maps it to.
    if (low == btZstring || low == btWstring) dtype = uint32_t(symtabTypeRow(dtype)->remap);
    SyntaxNode *store = nullptr;
    // The value is saved in a temporary, the pending ones are destroyed, and only then is the
    // saved value tested. Their destruction thus runs whether or not the jump is taken.
    if (pending && keepTemporaries == zqFalse) {
        SymbolRecord *temp = astNewTempVar(dtype, cond->subtype);
        store = astMakeAssign(astMakeVar(temp, 0, dtype, cond->subtype), cond, assignInit);
        store = astMakeLink(store, astPendingDtorsFlush(0), 0);
        cond = astMakeVar(temp, 0, dtype, cond->subtype);
    }
    SyntaxNode *zero = astZeroValueFor(cond->dtype, cond->subtype);
    // The comparison carries label and so is the jump: not equal to zero for a jump on true, equal
    // to zero for one on false.
    SyntaxNode *branch = astMakeBinOp(jumpIfTrue != zqFalse ? opNe : opEq, cond, zero, label, 0);
    return astMakeLink(store, branch, 0);
}

// ---- tree walks and predicates ----

static bool constsEqual(const SyntaxNode *a, const SyntaxNode *b) {
    // Floats are compared as numbers, so a NaN constant is not equal even to itself, while 0.0 and
    // -0.0 are equal.
    if (exprTypeClass(a->dtype) == typeClassFloat) return astConstGetDouble(a) == astConstGetDouble(b);
    if (exprTypeClass(a->dtype) == typeClassInteger) return a->payload[0] == b->payload[0];
    return true;
}

bool astTreesEqual(const SyntaxNode *a, const SyntaxNode *b) {
    // Two missing children match; one missing child does not.
    if (a == nullptr || b == nullptr) return a == b;
    if (a->kind != b->kind || a->dtype != b->dtype || a->subtype != b->subtype) return false;
    switch (a->kind) {
    // Nodes that run code or steer control are never equal here, not even to an identical one, so
    // a match does not hide a repeated effect.
    case nkLoad:
    case nkAssign:
    case nkBranch:
    case nkCall:
    case nkLink: return false;
    case nkBop:
        // Word 2 of a BOP is its label, so two comparisons that jump to different places differ.
        if (a->payload[0] != b->payload[0] || a->payload[1] != b->payload[1] ||
            a->payload[2] != b->payload[2])
            return false;
        break;
    case nkUop:
        if (a->payload[0] != b->payload[0] || a->payload[1] != b->payload[1]) return false;
        break;
    case nkAddrOf:
        if (a->sym != b->sym || a->payload[0] != b->payload[0]) return false;
        break;
    case nkConst:
        if (!constsEqual(a, b)) return false;
        break;
    case nkVar:
    case nkOffset:
        if (a->sym != b->sym || a->payload[0] != b->payload[0]) return false;
        break;
    case nkIdx:
        if (a->payload[0] != b->payload[0] || a->payload[2] != b->payload[2]) return false;
        break;
    case nkField:
        if (a->sym != b->sym) return false;
        break;
    case nkDeref:
        if (a->payload[0] != b->payload[0]) return false;
        break;
    default: break;
    }
    return astTreesEqual(a->l, b->l) && astTreesEqual(a->r, b->r);
}

static bool sameOrTemps(const SymbolRecord *a, const SymbolRecord *b) {
    // Building the same expression twice makes different temporaries, so two temporaries match
    // although their symbols differ.
    return a == b || (isTempVariable(a) && isTempVariable(b));
}

// Unlike astTreesEqual, this also compares into calls, links, loads, assignments and branches, and
// it accepts temporaries for one another. It asks whether two trees have the same form, not
// whether one may stand in for the other.
bool astTreesEqualStrict(const SyntaxNode *a, const SyntaxNode *b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->kind != b->kind || a->dtype != b->dtype) return false;
    if (a->subtype != b->subtype) {
        // Procedure pointer types written separately have different subtype records, so their
        // signatures are compared instead.
        bool procTypes = typeBase(a->dtype) == btFunction && a->subtype != nullptr &&
                         b->subtype != nullptr &&
                         symtabProcTypeMatch(a->subtype, b->subtype, nullptr) > 0;
        if (!procTypes) return false;
    }
    switch (a->kind) {
    case nkLink:
        if (a->payload[0] != b->payload[0]) return false;
        break;
    case nkVar:
    case nkOffset:
        if (!sameOrTemps(a->sym, b->sym) || a->payload[0] != b->payload[0]) return false;
        break;
    case nkAddrOf:
        if (!sameOrTemps(a->sym, b->sym) || a->payload[0] != b->payload[0]) return false;
        break;
    case nkField:
        if (!sameOrTemps(a->sym, b->sym)) return false;
        break;
    case nkConst:
        if (!constsEqual(a, b)) return false;
        break;
    case nkDeref:
        if (a->payload[0] != b->payload[0]) return false;
        break;
    case nkIdx:
        if (a->payload[0] != b->payload[0] || a->payload[2] != b->payload[2]) return false;
        break;
    // Labels are not compared here, so two comparisons with different jump targets still match.
    case nkBop:
    case nkUop:
        if (a->payload[0] != b->payload[0] || a->payload[1] != b->payload[1]) return false;
        break;
    case nkCall:
        if (a->sym != b->sym) return false;
        break;
    default: break;
    }
    return astTreesEqualStrict(a->l, b->l) && astTreesEqualStrict(a->r, b->r);
}

// A call marked ssNoSideEffects does not count, but its arguments are still searched. A call
// without a symbol counts, since nothing is known about what it calls.
bool astTreeHasCall(const SyntaxNode *tree) {
    if (tree == nullptr) return false;
    if (tree->kind == nkCall && (tree->sym == nullptr || (tree->sym->status & ssNoSideEffects) == 0))
        return true;
    return astTreeHasCall(tree->l) || astTreeHasCall(tree->r);
}

// Tells whether evaluating tree could touch the storage of sym. It leans towards yes: a
// dereference could point anywhere, and a parameter passed by reference or descriptor could stand
// for sym itself.
bool astTreeMayAlias(const SymbolRecord *sym, const SyntaxNode *tree) {
    if (tree == nullptr) return false;
    switch (tree->kind) {
    case nkDeref: return true;
    case nkAddrOf:
    case nkVar:
    case nkIdx:
    case nkField:
    case nkOffset:
        if (tree->sym != nullptr &&
            (tree->sym == sym || (tree->sym->attrs & (saParamByRef | saParamByDesc)) != 0))
            return true;
        break;
    default: break;
    }
    return astTreeMayAlias(sym, tree->l) || astTreeMayAlias(sym, tree->r);
}

// Walks right links in a loop and recurses only to the left, so a long chain to the right does not
// deepen the stack.
void astSwapSymbolInTree(SyntaxNode *tree, SymbolRecord *oldSym, SymbolRecord *newSym) {
    for (; tree != nullptr; tree = tree->r) {
        if (tree->sym == oldSym) tree->sym = newSym;
        int32_t labelWord = -1;
        switch (tree->kind) {
        case nkBop:
        case nkUop:
        case nkBranch:
        // The label sits in a payload word that depends on the node kind, outside tree->sym, and a
        // swap that missed it would leave a jump to the old label.
        case nkLoop: labelWord = 2; break;
        case nkIif: labelWord = 0; break;
        default: break;
        }
        if (labelWord >= 0 && astPayloadPtr<SymbolRecord>(tree, labelWord) == oldSym)
            astSetPayloadPtr(tree, labelWord, newSym);
        // A call also keeps symbols of temporaries that are not children in the tree, so they are
        // swapped separately.
        if (tree->kind == nkCall) astCallTempsSwap(tree, oldSym, newSym);
        astSwapSymbolInTree(tree->l, oldSym, newSym);
    }
}

void astResolveFwdTypeInTree(SyntaxNode *tree, SymbolRecord *fwdRef, uint32_t ptrLevels,
                             SymbolRecord *resolved) {
    if (tree == nullptr) return;
    if (typeBase(tree->dtype) == btFwdRef && tree->subtype == fwdRef) {
        // The levels of the resolved type are added to those already there: a pointer to the
        // forward type, resolved to a type that is itself one pointer, becomes a pointer of two
        // levels.
        tree->dtype = symtabAddPointerLevels(tree->dtype, ptrLevels);
        tree->subtype = resolved;
    }
    astResolveFwdTypeInTree(tree->l, fwdRef, ptrLevels, resolved);
    astResolveFwdTypeInTree(tree->r, fwdRef, ptrLevels, resolved);
}

bool astHasConstValue(const SyntaxNode *node) {
    if (node == nullptr) return false;
    // A symbol marked constant is enough, even when the node is not a CONST; otherwise the node
    // must be one or its type be constant at the outermost level.
    if (node->sym != nullptr && (node->sym->attrs & saConst) != 0) return true;
    return node->kind == nkConst || typeIsConstAt(node->dtype, 0);
}

SymbolRecord *astStrLiteralSymOf(const SyntaxNode *node) {
    if (node != nullptr && node->kind == nkVar && node->sym != nullptr &&
        (node->sym->attrs & saLiteral) != 0)
        return node->sym;
    return nullptr;
}

// Gives the new type to the node and to the children its value comes from, so the levels agree:
// the value side of a LINK, the left child of FIELD and IIF, the right one of CALLCTOR. A LINK
// without a value ends the walk.
void astSetTypeDeep(SyntaxNode *node, uint32_t dtype, SymbolRecord *subtype) {
    while (node != nullptr) {
        node->dtype = dtype;
        node->subtype = subtype;
        switch (node->kind) {
        case nkLink:
            node = node->payload[0] == 1 ? node->l : node->payload[0] == 2 ? node->r : nullptr;
            break;
        case nkField:
        case nkIif: node = node->l; break;
        case nkCallCtor: node = node->r; break;
        default: return;
        }
    }
}

int64_t astExprByteSize(const SyntaxNode *expr, zqbool *fromSymbol) {
    *fromSymbol = zqFalse;
    // The type of a fixed-length string does not tell how much room it has, so the length comes
    // from the symbol when there is one; fromSymbol reports which source was used.
    uint32_t low = typeLow(expr->dtype);
    if ((low == btZstring || low == btWstring || low == btFixString) && expr->sym != nullptr) {
        *fromSymbol = zqTrue;
        return expr->sym->length;
    }
    return symtabTypeSize(expr->dtype, expr->subtype);
}

bool astIsLocalNonStatic(const SymbolRecord *sym) {
    // Static and shared variables are declared locally but do not live in the frame of the
    // procedure, so they are excluded.
    return sym != nullptr && (sym->attrs & saLocal) != 0 &&
           (sym->attrs & (saStatic | saShared)) == 0;
}

bool astIsCallOrLocalVar(const SyntaxNode *node) {
    if (node == nullptr) return false;
    switch (node->kind) {
    case nkCall: return true;
    case nkVar: return astIsLocalNonStatic(node->sym);
    case nkIdx:
        // For an array passed by descriptor the symbol is only the descriptor; the elements lie
        // elsewhere.
        return node->sym != nullptr && (node->sym->attrs & saParamByDesc) == 0 &&
               astIsLocalNonStatic(node->sym);
    case nkField: {
        const SyntaxNode *child = node->l;
        // A field access can be written as a dereference of an address plus the field's offset.
        // For DEREF(ADD(ADDROF(x), n)) the test goes on with x, the object the field belongs to.
        if (child != nullptr && child->kind == nkDeref && child->l != nullptr &&
            child->l->kind == nkBop && child->l->payload[owOp] == opAdd && child->l->l != nullptr &&
            child->l->l->kind == nkAddrOf)
            child = child->l->l->l;
        if (child == nullptr) return false;
        // A field inside a field is followed outwards until the outermost object is reached.
        if (child->kind == nkField) return astIsCallOrLocalVar(child);
        if (child->kind == nkCall) return true;
        if (child->kind == nkVar || child->kind == nkIdx) return astIsLocalNonStatic(child->sym);
        return false;
    }
    default: return false;
    }
}

// Replaces the string additions in tree by calls of the run-time concatenation. A node whose type
// is not one of the three string types is returned without looking below it.
SyntaxNode *astFoldLiteralConcat(SyntaxNode *tree) {
    if (tree == nullptr) return nullptr;
    uint32_t low = typeLow(tree->dtype);
    if (low != btWstring && low != btString && low != btFixString) return tree;
    // Children go first: for a + b + c the concatenation of a and b is built, and its result
    // becomes the left side of the one with c.
    tree->l = astFoldLiteralConcat(tree->l);
    tree->r = astFoldLiteralConcat(tree->r);
    if (tree->kind != nkBop || tree->payload[owOp] != opAdd) return tree;
    SyntaxNode *l = tree->l, *r = tree->r;
    // The operands live on in the new call, so they are unlinked before the addition is released.
    tree->l = tree->r = nullptr;
    astReleaseNode(tree);
    if (low == btWstring) return rtlBuildWstrConcat(l, l->dtype, r, r->dtype);
    return rtlBuildStrConcat(l, l->dtype, r, r->dtype);
}

// Tells whether the constant can be stored in dtype without losing its value, and warns if not. An
// integer may use the range of the signed and the unsigned type of its size together: 200 and -100
// both fit a byte, 300 does not.
bool astConstFitsType(uint32_t dtype, const SyntaxNode *c) {
    bool isFloat = exprTypeClass(c->dtype) == typeClassFloat;
    double d = isFloat ? astConstGetDouble(c) : double(c->payload[0]);
    int64_t v = isFloat ? 0 : c->payload[0];
    bool fits = true;
    // A pointer is checked as btPointer, whatever it points to.
    int32_t row = typePtrDepth(dtype) > 0 ? btPointer : typeBase(dtype);
    auto inRange = [&](double lo, double hi) {
        // A float is judged by its rounded value, as 255.4 becomes 255 and still fits a byte. NaN
        // passes.
        if (isFloat) return std::isnan(d) || (std::nearbyint(d) >= lo && std::nearbyint(d) <= hi);
        return double(v) >= lo && double(v) <= hi;
    };
    switch (row) {
    case btBoolean:
        // Both 1 and -1 are accepted as true.
        fits = isFloat ? (d == 0.0 || d == 1.0 || d == -1.0) : (v == 0 || v == 1 || v == -1);
        break;
    case btSingle:
        // Only values near the limits of a single need the closer look; zero and infinity fit as
        // they are. 1e-46 is rounded to 0 as a single and does not fit, nor does 1e39, which is
        // too large.
        if (d != 0.0 && !std::isinf(d) && (std::fabs(d) < 2e-45 || std::fabs(d) > 3e38)) {
            bool finiteSingle = std::fabs(d) < 3.4028235677973366e38;
            // The size is tested first so that a double beyond the range of a single is never
            // converted.
            fits = finiteSingle && float(d) != 0.0f;
        }
        break;
    case btByte:
    case btUbyte:
    case btZstring: fits = inRange(-128, 255); break;
    case btShort:
    case btUshort: fits = inRange(-32768, 65535); break;
    case btLong:
    case btUlong: fits = inRange(-2147483648.0, 4294967295.0); break;
    case btLongint:
    case btUlongint:
        // An integer constant is already held in 64 bits and fits; only a float can lie outside
        // -2^63 to 2^64.
        if (isFloat) fits = d >= -9.223372036854776e18 && d <= 1.8446744073709552e19;
        break;
    default: break;
    }
    // No warning while astFoldDepth is above zero; the result is the same either way.
    if (!fits && astState.astFoldDepth == 0) diagWarning(25, nullptr, 0, nullptr);
    return fits;
}

// ---- overloads ----

// Global and self operator overloads and cast operators are found by the
// symbol table's overload resolution; a structure or enum without any
// overload of the operator has nothing to offer.
// Found, or null; *failed only when the resolution reported an error.
static SymbolRecord *resolved(SymbolRecord *proc, ErrorId errorId, zqbool *failed) {
    *failed = proc == nullptr && errorId != 0 ? zqTrue : zqFalse;
    return proc;
}

SymbolRecord *astFindGlobalBinaryOverload(int32_t op, SyntaxNode *left, SyntaxNode *right,
                                          zqbool *failed) {
    // Starts at 0 so that finding no overload can be told from an error: only a value set by the
    // search makes failed true.
    ErrorId errorId = 0;
    SymbolRecord *proc = symtabFindGlobalBinaryOpOverload(op, left, right, &errorId);
    return resolved(proc, errorId, failed);
}

SymbolRecord *astFindGlobalUnaryOverload(int32_t op, SyntaxNode *operand, zqbool *failed) {
    ErrorId errorId = 0;
    SymbolRecord *proc = symtabFindGlobalUnaryOpOverload(op, operand, &errorId);
    return resolved(proc, errorId, failed);
}

// Without a value: the self-operators that take no argument.
SymbolRecord *astFindSelfOpOverload(int32_t op, SyntaxNode *target, SyntaxNode *value,
                                    zqbool *failed) {
    ErrorId errorId = 0;
    SymbolRecord *proc = value != nullptr ? symtabFindSelfOpOverload(op, target, value, &errorId)
                                          : symtabFindSelfOpOverloadNoArg(op, target, &errorId);
    return resolved(proc, errorId, failed);
}

// With exactOnly false the search may settle for a cast that does not match dtype exactly;
// astConditionToBranch uses it that way to find some value to test.
SymbolRecord *astFindCastOverload(uint32_t dtype, SymbolRecord *subtype, SyntaxNode *expr,
                                  zqbool exactOnly, zqbool *failed) {
    ErrorId errorId = 0;
    SymbolRecord *proc = symtabFindCastOverload(dtype, subtype, expr, &errorId, exactOnly);
    return resolved(proc, errorId, failed);
}

// Operands the procedure does not take are passed as null, as destroyTemp does for a destructor
// with just its object.
SyntaxNode *astCallProcWith(SymbolRecord *proc, SyntaxNode *first, SyntaxNode *second,
                            SyntaxNode *third) {
    return astComposeProcCall(proc, first, second, third);
}
