// symb-overload: picks the procedure a call, an operator, a cast or a
// constructor initialisation means. Every candidate gets a score per
// argument (1300 exact, less for ever weaker conversions, 0 no match); the
// highest total wins, and two equal best totals are an ambiguity (98).
#include "symb-overload.h"

#include "ast.h"
#include "diag.h"
#include "list.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb.h"

// Recursion guards of the constructor and cast searches made while an
// argument is scored: a constructor or cast whose own parameter would need
// another constructor or cast is never looked into.
struct OverloadState {
    // Nonzero while a constructor search runs. Further structure parameters then skip
    // constructors, which stops A(B) and B(A) from asking for each other without end.
    int32_t ctorSearchDepth;
    // The same for cast operators; castScore returns no match while it is set.
    int32_t castSearchDepth;
};

static OverloadState overload;

// ---- argument lists ------------------------------------------------------------------------

ArgNode *symtabArgListAppend(PoolList *nodePool, ArgList *list, zqbool prepend)
{
    auto *node = static_cast<ArgNode *>(poolListNewNode(nodePool));
    node->expr = nullptr;
    // Callers fill in expr and mode afterwards. A node whose expr stays null is scored as an
    // omitted argument.
    node->mode = amAsWritten;
    node->next = nullptr;
    node->value = zqFalse;
    if (!list->head) {
        list->head = list->tail = node;
    } else if (prepend) {
        node->next = list->head;
        list->head = node;
    } else {
        list->tail->next = node;
        list->tail = node;
    }
    list->count++;
    return node;
}

void symtabArgListFree(PoolList *nodePool, ArgList *list)
{
    // Gives back only the nodes, not the expressions they point to. The list's head, tail and
    // count keep their old values, so it must be reset before it is used again.
    for (ArgNode *node = list->head; node;) {
        ArgNode *next = node->next;
        poolListDeleteNode(nodePool, node);
        node = next;
    }
}

// ---- helpers -------------------------------------------------------------------------------

static TypeWord noConst(TypeWord t) { return t & ~typeConstMask; }

static int32_t typeClassOf(TypeWord t) { return symtabTypeRow(t)->typeClass; }

// An enum stands for the integer type it is stored in.
static TypeWord remapEnum(TypeWord t)
{
    // typeLow keeps the pointer level, so a pointer to an enum is not remapped.
    if (typeLow(t) == btEnum)
        return TypeWord(symtabTypeTable[btEnum].remap);
    return t;
}

static int32_t conversionScore(TypeWord param, TypeWord arg)
{
    // Starts at 780 and falls with the promotion cost, so that among several numeric parameters
    // the one cheapest to reach wins.
    return osConversion - symtabPromotionCost(typeBase(arg), typeBase(param));
}

static bool intToPtrAllowed(TypeWord ptrType, const SyntaxNode *arg)
{
    // An installed hook decides alone. Without one, the constant 0 fits any pointer, and otherwise
    // an integer has to be exactly as wide as a pointer.
    if (symtabTreeHooks.intToPtrAllowed)
        return symtabTreeHooks.intToPtrAllowed(ptrType, arg);
    if (arg->kind == nkConst && arg->payload[0] == 0)
        return true;
    return typeClassOf(arg->dtype) == typeClassInteger &&
           symtabTypeSize(arg->dtype, arg->subtype) == core.ptrByteSize;
}

static SymbolRecord *firstRealParam(const SymbolRecord *proc)
{
    // The hidden this parameter is no argument of the call and must not be paired with one.
    SymbolRecord *p = proc->proc.params.head;
    if (p && (p->attrs & saThis))
        p = p->next;
    return p;
}

// The mask keeps the const bits, so a type with any of them set is not plain here, nor is a
// pointer to a structure.
static bool isPlainStruct(TypeWord t) { return (t & (typeLowMask | typeConstMask)) == btStruct; }

// The score of a structure value converted through a cast operator.
static int32_t castScore(TypeWord paramType, SymbolRecord *paramSubtype, SyntaxNode *arg,
                         int32_t paramMode)
{
    if (overload.castSearchDepth != 0)
        return osNoMatch;
    overload.castSearchDepth++;
    ErrorId err = 0;
    SymbolRecord *cast = symtabFindCastOverload(paramType, paramSubtype, arg, &err, zqFalse);
    // Released right after the search, before any return, or all later cast searches would be
    // refused.
    overload.castSearchDepth--;
    if (!cast)
        return osNoMatch;
    // A cast to exactly a scalar parameter's type is an exact match of its
    // result; the scalar rules would rate a same-type pair as a plain
    // conversion (780, which the mapping below turns into 0, no match). The
    // const bits of a value do not count, as the scalar rules ignore them too.
    // A structure parameter keeps the floor: its constructors rank above casts.
    bool exact = noConst(cast->type) == noConst(paramType) && cast->subtype == paramSubtype &&
                 typeLow(paramType) != btStruct;
    int32_t s = exact ? int32_t(osExact)
                    : symtabScalarArgScore(paramType, paramSubtype, typePtrDepth(paramType),
                                           cast->type, cast->subtype, nullptr, paramMode);
    // Lowers the scores so that going through a cast ranks below a direct match: an exact result
    // gives 1300 - 520 = 780.
    if (s >= osStrong)
        return s - 520;
    if (s >= osConversion)
        return s - osConversion;
    return osViaCastFloor;
}

static int32_t arrayDimCount(const SyntaxNode *arg)
{
    const SymbolRecord *sym = arg->sym;
    if (sym && (sym->symClass == scVariable || sym->symClass == scField))
        return sym->var.dimCount;
    // The count is known only for variables and fields; -1 makes the by-descriptor check in
    // symtabArgScore let the argument pass.
    return -1;
}

// ---- scores --------------------------------------------------------------------------------

int32_t symtabScalarArgScore(TypeWord paramType, SymbolRecord *paramSubtype, int32_t,
                             TypeWord argType, SymbolRecord *argSubtype, SyntaxNode *argExpr,
                             int32_t paramMode)
{
    // Const bits are dropped on both sides; symtabArgScore weighs them for types that are
    // otherwise the same.
    TypeWord p = noConst(paramType), a = noConst(argType);
    TypeWord pl = typeLow(p), al = typeLow(a);
    int32_t pc = typeClassOf(p), ac = typeClassOf(a);
    constexpr TypeWord zstrPtr = btZstring + typePtrLevel, wstrPtr = btWstring + typePtrLevel;
    constexpr TypeWord anyPtr = btAny + typePtrLevel;

    // Pointers and character buffers belong to the integer class as well, so the string cases have
    // to be sorted out before the numeric and pointer rules.
    if (pc == typeClassInteger && ac == typeClassInteger) {
        if (pl == btZstring)
            return al == btZstring ? osExact : al == btWstring ? osStringWide : osNoMatch;
        if (pl == btWstring)
            return al == btZstring ? osStringWide : al == btWstring ? osExact : osNoMatch;
        if (pl == zstrPtr && (al == btZstring || al == btWstring))
            return al == btZstring ? osStringClose : osStringWideForPtr;
        if (pl == wstrPtr && (al == btZstring || al == btWstring))
            return al == btZstring ? osStringWideForPtr : osStringClose;
        // Character data does not turn into a number or another pointer, except when the argument
        // is a dereference. Without an expression, as for a cast result, it is refused.
        if ((al == btZstring || al == btWstring) && !(argExpr && argExpr->kind == nkDeref))
            return osNoMatch;
        // Remapped before the pointer depths are taken, so an enum argument is rated as its
        // storage integer.
        a = remapEnum(a);
        bool pp = typePtrDepth(p) > 0, ap = typePtrDepth(a) > 0;
        // Needs the expression to judge the value, so a cast result passed with a null argExpr
        // never becomes a pointer from an integer.
        if (pp && !ap)
            return argExpr && intToPtrAllowed(p, argExpr) ? osIntForPointer : osNoMatch;
        if (pp && ap) {
            // An untyped pointer on either side accepts the other, but at 780, so a parameter of
            // the exact pointer type is preferred.
            if (pl == anyPtr || typeLow(a) == anyPtr)
                return osConversion;
            return symtabTypeMatchScore(p, paramSubtype, paramMode, a, argSubtype);
        }
        // A pointer is never taken for a plain number.
        if (ap)
            return osNoMatch;
        return conversionScore(p, a);
    }
    if (pc == typeClassInteger && ac == typeClassFloat)
        return typePtrDepth(p) > 0 ? osNoMatch : conversionScore(p, a);
    if (pc == typeClassInteger && ac == typeClassString) {
        // String arguments fit only character buffers and pointers to them; narrow and wide
        // targets score differently so that overloads on both can be told apart.
        if (pl == btZstring)
            return osStringClose;
        if (pl == zstrPtr)
            return osStringNear;
        if (pl == btWstring)
            return osStringWide;
        if (pl == wstrPtr)
            return osStringWideForPtr;
        return osNoMatch;
    }
    if (pc == typeClassFloat && ac == typeClassInteger) {
        if (typePtrDepth(a) > 0)
            return osNoMatch;
        return conversionScore(p, remapEnum(a));
    }
    if (pc == typeClassFloat && ac == typeClassFloat)
        return conversionScore(p, a);
    if (pc == typeClassString) {
        if (ac == typeClassString)
            return osExact;
        if (al == btZstring)
            return osStringNear;
        if (al == btWstring)
            return osWideForString;
    }
    return osNoMatch;
}

int32_t symtabArgScore(SymbolRecord *, SymbolRecord *param, SyntaxNode *arg, int32_t argMode)
{
    // An omitted argument needs a default value and then counts as a full 1300, so leaving it out
    // does not weaken a candidate.
    if (!arg)
        return param->param.defaultValue ? osExact : osNoMatch;
    int32_t mode = param->param.mode;
    TypeWord ptype = param->type;
    SymbolRecord *psub = param->subtype;
    TypeWord atype = arg->dtype;
    SymbolRecord *asub = arg->subtype;

    // Descriptor parameters and whole-array arguments go only with each other; each of the two
    // mixed cases is no match.
    if (mode == pmByDesc) {
        if (argMode != amWholeArray)
            return osNoMatch;
        int32_t s = symtabTypeMatchScore(ptype, psub, pmByDesc, atype, asub);
        if (s < osStrong)
            return osNoMatch;
        int32_t dims = arrayDimCount(arg);
        // Checked only when both counts are known: 2 against 1 is refused, while a count of 0 or
        // -1 on either side passes.
        if (param->param.dimCount > 0 && dims > 0 && dims != param->param.dimCount)
            return osNoMatch;
        return s;
    }
    if (argMode == amWholeArray)
        return osNoMatch;
    // A by-value argument for a byref parameter stands for the address itself. It must be an
    // integer-class value of pointer size, and the same-type test below then compares it with a
    // pointer to the parameter's type.
    if (mode == pmByRef && argMode == amByVal) {
        if (typeClassOf(atype) != typeClassInteger ||
            symtabTypeSize(atype, asub) != core.ptrByteSize)
            return osNoMatch;
        ptype = typeAddPtr(ptype);
    }

    if (typeLow(ptype) == typeLow(atype)) {
        int32_t s = osNoMatch;
        if (psub == asub) {
            s = osExact;
        } else if (typeBase(ptype) == btStruct && psub && asub) {
            // A derived structure, or a pointer to one, fits its base and loses 10 for each level:
            // two levels up give 1300 - 20 = 1280. The nearest base therefore wins.
            int32_t d = symtabBaseDepth(asub, psub);
            if (d > 0)
                s = osExact - 10 * d;
        } else if (typeBase(ptype) == btFunction && psub && asub) {
            ErrorId err = 0;
            s = symtabProcTypeMatch(psub, asub, &err);
        }
        if (s > osNoMatch) {
            // From here the types differ in const bits only. symtabConstMatch can refuse the pair;
            // otherwise a strong score loses 260 and regains 10 per level, so 1300 at level 1
            // becomes 1050, behind an overload with the same const bits.
            if ((ptype & typeConstMask) == (atype & typeConstMask))
                return s;
            int32_t level = 0;
            if (!symtabConstMatch(ptype, atype, psub, asub, mode, &level))
                return osNoMatch;
            if (s > osStrong)
                s -= 260;
            return s + 10 * level;
        }
    }

    if (isPlainStruct(ptype)) {
        // A structure parameter tries its own constructors before the argument's casts. The score
        // is osViaCtor however well the constructor's own parameter fits.
        if (overload.ctorSearchDepth == 0 && psub) {
            overload.ctorSearchDepth++;
            ErrorId err = 0;
            SymbolRecord *ctor = symtabFindCtorOverload(psub, arg, argMode, &err);
            overload.ctorSearchDepth--;
            if (ctor)
                return osViaCtor;
        }
        return castScore(ptype, psub, arg, mode);
    }
    // The same enum has been accepted above, so whatever gets here is another type, and numbers do
    // not convert to an enum.
    if (typeLow(ptype) == btEnum)
        return osNoMatch;
    // A structure can reach a parameter that is no structure only through one of its cast
    // operators.
    if (typeLow(atype) == btStruct)
        return castScore(param->type, psub, arg, mode);
    return symtabScalarArgScore(param->type, psub, typePtrDepth(param->type), atype, asub, arg,
                                mode);
}

// ---- resolution ----------------------------------------------------------------------------

SymbolRecord *symtabFindClosestOverload(SymbolRecord *head, int32_t argCount, ArgNode *firstArg,
                                        ErrorId *errorId, int32_t options)
{
    *errorId = 0;
    if (!head)
        return nullptr;
    // The flag is read from the head and holds for the whole chain. Getters and setters share that
    // chain, so they are told apart by whether they return a value.
    bool property = head->procFlags & pfProperty;
    bool wantGetter = options & ovoGetters;
    SymbolRecord *best = nullptr;
    int64_t bestTotal = 0;
    int32_t ties = 0;
    for (SymbolRecord *m = head; m; m = m->proc.nextOverload) {
        if (property) {
            bool getter = typeLow(m->type) != 0 && m->type != typeNone;
            if (getter != wantGetter)
                continue;
        }
        SymbolRecord *p = firstRealParam(m);
        // The count leaves out the hidden this, which firstRealParam has stepped over.
        int32_t n = m->proc.paramCount - (p != m->proc.params.head ? 1 : 0);
        if (n < argCount)
            continue;
        int64_t total = 0;
        int32_t strong = 0;
        bool ruledOut = false;
        ArgNode *arg = firstArg;
        for (int32_t i = 0; i < argCount && p; i++, p = p->next) {
            // When the nodes run out before argCount, the missing arguments are scored as omitted
            // ones.
            int32_t s = symtabArgScore(m, p, arg ? arg->expr : nullptr,
                                       arg ? arg->mode : amAsWritten);
            // One argument without a match rules the candidate out, however high the others score.
            if (s == osNoMatch) {
                ruledOut = true;
                break;
            }
            total += s;
            if (s >= osStrong)
                strong++;
            if (arg)
                arg = arg->next;
        }
        if (ruledOut)
            continue;
        // Parameters beyond the given arguments must all have defaults. They add nothing to the
        // total.
        for (; p; p = p->next)
            if (!p->param.defaultValue)
                ruledOut = true;
        // A call without arguments has a total of 0 by nature, so only calls with arguments need a
        // positive one.
        if (ruledOut || (total <= 0 && argCount > 0))
            continue;
        // Asked for by the global binary operators: at least one operand has to match strongly, so
        // that an operator is not picked through conversions on both sides.
        if ((options & ovoNeedStrong) && strong == 0)
            continue;
        // A better total starts the tie count anew: 2080, 2080, 2600 ends with one best candidate,
        // while 2600, 2080, 2080 never counts the lower pair.
        if (!best || total > bestTotal) {
            best = m;
            bestTotal = total;
            ties = 1;
        } else if (total == bestTotal) {
            ties++;
        }
    }
    // The tie is only passed back in errorId, not reported, because scoring also gets here through
    // constructor searches. Callers that want a message use reportTie.
    if (ties >= 2) {
        *errorId = 98;
        return nullptr;
    }
    return best;
}

SymbolRecord *symtabFindCtorOverload(SymbolRecord *udt, SyntaxNode *expr, int32_t argMode,
                                     ErrorId *errorId)
{
    *errorId = 0;
    SymbolRecord *first = symtabUdtAnyCtor(udt);
    if (!first)
        return nullptr;
    // The node lives on the stack, which is enough as the search keeps no pointer to it.
    ArgNode arg = {expr, argMode, nullptr};
    return symtabFindClosestOverload(first, 1, &arg, errorId, 0);
}

static bool isStructOrEnum(const SyntaxNode *node)
{
    // Pointers to structures do not count, since typeLow includes the pointer level; pointer
    // operands keep their builtin meaning.
    TypeWord t = typeLow(node->dtype);
    return t == btStruct || t == btEnum;
}

static SymbolRecord *reportTie(SymbolRecord *found, ErrorId *errorId)
{
    if (*errorId == 98)
        diagError(98, false, nullptr);
    return found;
}

SymbolRecord *symtabFindGlobalBinaryOpOverload(int32_t op, SyntaxNode *left, SyntaxNode *right,
                                               ErrorId *errorId)
{
    *errorId = 0;
    // Operators on builtin types alone are never overloaded, so the search is skipped unless one
    // side is a structure or an enum.
    if (!left || !right || (!isStructOrEnum(left) && !isStructOrEnum(right)))
        return nullptr;
    SymbolRecord *head = symtabFindOpOverloads(nullptr, op);
    if (!head)
        return nullptr;
    ArgNode second = {right, amAsWritten, nullptr};
    ArgNode first = {left, amAsWritten, &second};
    return reportTie(symtabFindClosestOverload(head, 2, &first, errorId, ovoNeedStrong), errorId);
}

SymbolRecord *symtabFindGlobalUnaryOpOverload(int32_t op, SyntaxNode *operand, ErrorId *errorId)
{
    *errorId = 0;
    if (!operand || !isStructOrEnum(operand))
        return nullptr;
    SymbolRecord *head = symtabFindOpOverloads(nullptr, op);
    if (!head)
        return nullptr;
    ArgNode arg = {operand, amAsWritten, nullptr};
    return reportTie(symtabFindClosestOverload(head, 1, &arg, errorId, 0), errorId);
}

// A member that may not be used from here is refused with error 202.
static SymbolRecord *checkAccess(SymbolRecord *found, ErrorId *errorId)
{
    // A null result passes through, so an error number set by the search before is kept.
    if (found && !symtabIsVisibleHere(found)) {
        diagErrorAt(202, symtabProcDisplayName(found), 0, 0, nullptr);
        *errorId = 202;
        return nullptr;
    }
    return found;
}

static SymbolRecord *selfOpSearch(int32_t op, SyntaxNode *target, SyntaxNode *arg, int32_t count,
                                  ErrorId *errorId)
{
    *errorId = 0;
    if (!target || typeLow(target->dtype) != btStruct || !target->subtype)
        return nullptr;
    // Looks only among the operators of the target's own structure. The target becomes the hidden
    // this and is not scored.
    SymbolRecord *head = symtabFindOpOverloads(target->subtype, op);
    if (!head)
        return nullptr;
    ArgNode node = {arg, amAsWritten, nullptr};
    // With count 0 no argument list is passed; operators whose visible parameters all have
    // defaults still fit.
    SymbolRecord *found = symtabFindClosestOverload(head, count, count ? &node : nullptr,
                                                    errorId, 0);
    // On a tie found is null, so checkAccess adds no second error and 98 stays in errorId.
    reportTie(found, errorId);
    return checkAccess(found, errorId);
}

SymbolRecord *symtabFindSelfOpOverload(int32_t op, SyntaxNode *target, SyntaxNode *arg,
                                       ErrorId *errorId)
{
    return selfOpSearch(op, target, arg, 1, errorId);
}

SymbolRecord *symtabFindSelfOpOverloadNoArg(int32_t op, SyntaxNode *target, ErrorId *errorId)
{
    return selfOpSearch(op, target, nullptr, 0, errorId);
}

SymbolRecord *symtabFindCastOverload(TypeWord targetType, SymbolRecord *targetSubtype,
                                     SyntaxNode *expr, ErrorId *errorId, zqbool exactOnly)
{
    *errorId = 0;
    // Only a structure value has cast operators; a pointer to one does not.
    if (!expr || typeLow(expr->dtype) != btStruct || !expr->subtype)
        return nullptr;
    SymbolRecord *head = symtabFindOpOverloads(expr->subtype, opCast);
    if (!head)
        return nullptr;

    SymbolRecord *best = nullptr;
    int32_t ties = 0;
    // Without a target type no tie can arise, as ties stays 0. With casts to an integer and to a
    // double, the double is taken; results above btDouble, pointers and results with a subtype are
    // passed over.
    if (typeLow(targetType) == 0) {
        // No target type: the plain numeric result of the highest type code.
        int32_t bestBase = -1;
        for (SymbolRecord *c = head; c; c = c->proc.nextOverload) {
            int32_t b = typeBase(c->type);
            if (!c->subtype && typePtrDepth(c->type) == 0 && b <= btDouble && b > bestBase) {
                best = c;
                bestBase = b;
            }
        }
    } else {
        int32_t bestScore = 0;
        for (SymbolRecord *c = head; c; c = c->proc.nextOverload) {
            int32_t s = osNoMatch;
            TypeWord rt = c->type;
            // The only way in under exactOnly. It still accepts a difference in const bits, at
            // osStrong instead of 1300.
            if (typeLow(rt) == typeLow(targetType) && c->subtype == targetSubtype) {
                s = rt == targetType ? osExact : osStrong;
            } else if (typeLow(rt) == typeLow(targetType) && typePtrDepth(rt) > 0) {
                // Pointers of the same base and depth but different subtypes are kept away from
                // the looser rules below.
                s = osNoMatch;
            } else if (exactOnly) {
                s = osNoMatch;
            } else if (typeBase(rt) != btStruct && typeBase(targetType) != btStruct &&
                       typeLow(rt) != btEnum) {
                // Structure and enum results count only when they are the target type itself, so
                // just scalar results come here. The null expression keeps pointers and plain
                // integers apart.
                s = symtabScalarArgScore(rt, c->subtype, typePtrDepth(rt), targetType,
                                         targetSubtype, nullptr, pmByVal);
            }
            // bestScore starts at 0, so a candidate without a match is never chosen.
            if (s > bestScore) {
                best = c;
                bestScore = s;
                ties = 1;
            } else if (s > 0 && s == bestScore) {
                ties++;
            }
        }
    }
    // Unlike symtabFindClosestOverload, a tie is reported right here, so callers need not report
    // it again.
    if (ties >= 2) {
        // Reported against the cast operators, named in the message.
        diagErrorInParam(head, 0, nullptr, 98);
        *errorId = 98;
        return nullptr;
    }
    return checkAccess(best, errorId);
}

// ---- deletion ------------------------------------------------------------------------------

void symtabDeleteProc(SymbolRecord *proc)
{
    // Taken from the tail, one per round; symtabUnlinkAndFree must move the tail back for the loop
    // to end.
    while (SymbolRecord *p = proc->proc.params.tail) {
        // The default value's tree is given back through the hook first, while the parameter can
        // still be reached, and the pointer is cleared so that nothing later finds the freed tree.
        if (p->param.defaultValue)
            symtabHooks.freeTree(p->param.defaultValue);
        p->param.defaultValue = nullptr;
        symtabUnlinkAndFree(p);
    }
    proc->proc.paramCount = 0;
    symtabClearTable(&proc->proc.locals, zqFalse);
    // The extension is reached through the procedure's record, so it has to go before the record
    // itself is freed.
    symtabFreeProcExt(proc);
    symtabUnlinkAndFree(proc);
}
