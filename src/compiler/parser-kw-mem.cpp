// parser-kw-mem: statements and functions on arrays and memory: ERASE, SWAP,
// LBOUND and UBOUND, NEW and DELETE, PEEK and POKE.
#include "ast-areas.h"
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast-scope.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser-decl-var.h"
#include "parser-expr.h"
#include "parser.h"
#include "rtl.h"
#include "symb-lookup.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb.h"

static SyntaxNode *integerConst(int64_t value) {
    return astMakeIntConst(value, btInteger, nullptr);
}

// The symbol of an array expression (a variable or a field), or null.
static SymbolRecord *arraySymbolOf(const SyntaxNode *tree) {
    if (tree != nullptr && (tree->kind == nkVar || tree->kind == nkField))
        return tree->sym;
    return nullptr;
}

// A whole array: the expression without its whole-array wrapper, or null
// after error 14 or 63 (nothing skipped).
static SyntaxNode *parseWholeArray(bool before) {
    SyntaxNode *tree = exprLvalueParse(lvoWholeArray | lvoCallOrArray);
    if (tree == nullptr) {
        diagError(14, false, nullptr);
        return nullptr;
    }
    tree = astStripWholeArray(tree);
    SymbolRecord *sym = arraySymbolOf(tree);
    if (sym == nullptr || !symtabHasDims(sym)) {
        diagError(63, before, nullptr);
        astDiscardTree(tree);
        return nullptr;
    }
    return tree;
}

// ---- ERASE ----

// ERASE array {',' array}: dynamic arrays are freed, static ones cleared.
zqbool stmtErase() {
    lexerAdvance(lfCheckSuffix);
    do {
        SyntaxNode *array = parseWholeArray(false);
        if (array == nullptr) {
            parseRecoverTo(',', zqFalse, lfNone, zqTrue);
            continue;
        }
        if (typeIsConstAt(array->dtype, 0))
            diagError(119, false, nullptr);
        SymbolRecord *sym = arraySymbolOf(array);
        SyntaxNode *tree = (sym->attrs & (saDynamic | saParamByDesc)) != 0
                               ? rtlBuildArrayErase(array, zqTrue, zqTrue)
                               : rtlBuildArrayClear(array);
        if (tree != nullptr)
            astAddStatement(tree);
    } while (lexerEatToken(',', lfNone));
    return zqTrue;
}

// ---- SWAP ----

static bool isNarrowString(uint32_t dtype) {
    uint32_t low = typeLow(dtype);
    return low == btString || low == btFixString || low == btZstring;
}

static bool isAnyString(uint32_t dtype) {
    return isNarrowString(dtype) || typeLow(dtype) == btWstring;
}

// A structure that extends ZSTRING or WSTRING, beside a string of that kind,
// is swapped as that string.
static void castExtendedString(SyntaxNode **a, SyntaxNode *b) {
    uint32_t low = typeLow(b->dtype);
    if (typeLow((*a)->dtype) == btStruct && (low == btZstring || low == btWstring)) {
        SyntaxNode *cast = *a;
        if (astUdtToStringCast(&cast) && typeLow(cast->dtype) == low)
            *a = cast;
    }
}

static SyntaxNode *swapOperand() {
    SyntaxNode *tree = exprLvalueParse(lvoCallOrArray);
    if (tree == nullptr) {
        diagError(14, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    if (astHasConstValue(tree))
        diagError(119, true, nullptr);
    return tree;
}

static zqbool swapMismatch(SyntaxNode *a, SyntaxNode *b) {
    diagError(20, false, nullptr);
    astDiscardTree(a);
    astDiscardTree(b);
    return zqTrue;
}

// An operand whose address holds a call is evaluated once, before the swap.
static SyntaxNode *spilled(SyntaxNode **operand) {
    return astTreeHasCall(*operand) ? astSpillToTemp(operand) : nullptr;
}

static zqbool swapBody() {
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *a = swapOperand();
    if (a == nullptr)
        return zqTrue;
    kwRequireComma();
    SyntaxNode *b = swapOperand();
    if (b == nullptr) {
        astDiscardTree(a);
        return zqTrue;
    }
    if (typeLow(a->dtype) != typeLow(b->dtype)) {
        castExtendedString(&a, b);
        castExtendedString(&b, a);
    }
    if (isAnyString(a->dtype) || isAnyString(b->dtype)) {
        if (isNarrowString(a->dtype) && isNarrowString(b->dtype)) {
            if (!rtlBuildStrSwap(a, b))
                diagError(20, false, nullptr);
            return zqTrue;
        }
        if (typeLow(a->dtype) == btWstring && typeLow(b->dtype) == btWstring) {
            if (!rtlBuildWstrSwap(a, b))
                diagError(20, false, nullptr);
            return zqTrue;
        }
        return swapMismatch(a, b);
    }
    SyntaxNode *probe = astCopyTree(b);
    bool assignable = astCheckAssignable(a, &probe);
    astDiscardTree(probe);
    probe = astCopyTree(a);
    assignable = assignable && astCheckAssignable(b, &probe);
    astDiscardTree(probe);
    if (!assignable)
        return swapMismatch(a, b);
    if (typeLow(a->dtype) == btStruct || typeLow(b->dtype) == btStruct) {
        if (!rtlBuildMemSwap(a, b))
            diagError(20, false, nullptr);
        return zqTrue;
    }

    // temp = a: a = b: b = temp
    SyntaxNode *tree = astMakeLink(spilled(&a), spilled(&b), 0);
    SymbolRecord *temp = astNewTempVar(a->dtype, a->subtype);
    SyntaxNode *save = astMakeAssign(astMakeVar(temp, 0, a->dtype, a->subtype), astCopyTree(a), 0);
    SyntaxNode *first = astMakeAssign(a, astCopyTree(b), 0);
    SyntaxNode *second = astMakeAssign(b, astMakeVar(temp, 0, temp->type, temp->subtype), 0);
    if (save == nullptr || first == nullptr || second == nullptr) {
        diagError(20, false, nullptr);
        astDiscardTree(tree);
        astDiscardTree(save);
        astDiscardTree(first);
        astDiscardTree(second);
        return zqTrue;
    }
    tree = astMakeLink(tree, save, 0);
    tree = astMakeLink(tree, first, 0);
    astAddStatement(astMakeLink(tree, second, 0));
    return zqTrue;
}

// SWAP a ',' b, inside a scope of its own for its temporaries.
zqbool stmtSwap() {
    SyntaxNode *scope = astOpenScope();
    zqbool taken = swapBody();
    if (scope != nullptr)
        astCloseScope(scope);
    return taken;
}

// ---- LBOUND and UBOUND ----

// LBOUND|UBOUND '(' array [',' dimension] ')'
SyntaxNode *exprArrayBound(int32_t keyword) {
    lexerAdvance(lfCheckSuffix);
    kwRequireOpen();
    SyntaxNode *array = parseWholeArray(true);
    if (array == nullptr) {
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        return integerConst(0);
    }
    SyntaxNode *dimension = lexerEatToken(',', lfNone) ? exprOrError(btInteger) : integerConst(1);
    kwRequireClose();
    if (dimension == nullptr)
        dimension = integerConst(1);
    return astComposeArrayBound(array, dimension, keyword);
}

// ---- PEEK and POKE ----

// The address of PEEK or POKE made a pointer-sized integer; false after
// error 24.
static bool checkAddress(SyntaxNode **address) {
    uint32_t dtype = (*address)->dtype;
    if (isAnyString(dtype) && typePtrDepth(dtype) == 0) {
        diagError(24, false, nullptr);
        return false;
    }
    if (typePtrDepth(dtype) == 0 && (typeBase(dtype) == btSingle || typeBase(dtype) == btDouble)) {
        SyntaxNode *conv = astMakeConversion(btUinteger, nullptr, *address, 0, nullptr);
        if (conv == nullptr) {
            diagError(24, false, nullptr);
            return false;
        }
        *address = conv;
        return true;
    }
    if (symtabTypeSize(dtype, (*address)->subtype) != core.ptrByteSize) {
        diagError(24, false, nullptr);
        return false;
    }
    return true;
}

// [type ','] address: the address with the type read through it; null when
// the address check failed (the type is still given).
static SyntaxNode *parseMemOperand(uint32_t *dtype, SymbolRecord **subtype) {
    int64_t length = 0;
    zqbool lengthGiven = zqFalse;
    *dtype = btUbyte;
    *subtype = nullptr;
    SyntaxNode *address = declTypeOrExpr(kwSizeof, dtype, subtype, &length, &lengthGiven);
    if (address == nullptr) {
        if (typeLow(*dtype) == btAny || typeLow(*dtype) == btFixString) {
            diagError(24, true, nullptr);
            *dtype = btUbyte;
            *subtype = nullptr;
        }
        kwRequireComma();
        address = exprParse();
        if (address == nullptr) {
            diagError(9, false, nullptr);
            address = integerConst(0);
        }
    } else {
        *dtype = btUbyte;
        *subtype = nullptr;
    }
    if (!checkAddress(&address)) {
        astDiscardTree(address);
        return nullptr;
    }
    return address;
}

// POKE [type ','] address ',' value
zqbool stmtPoke() {
    lexerAdvance(lfCheckSuffix);
    uint32_t dtype;
    SymbolRecord *subtype;
    SyntaxNode *address = parseMemOperand(&dtype, &subtype);
    kwRequireComma();
    SyntaxNode *value = exprOrError(btInteger);
    if (address == nullptr || value == nullptr) {
        astDiscardTree(address);
        astDiscardTree(value);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    if (coreOptionGet(optWarnFlags) & 0x80) {
        SyntaxNode *conv = astMakeConversion(typeAddPtr(dtype), subtype, address, 0, nullptr);
        if (conv != nullptr)
            address = conv;
    }
    SyntaxNode *assign = astMakeAssign(astMakeDeref(address, dtype, subtype, 0), value, 0);
    if (assign == nullptr)
        diagError(24, false, nullptr);
    else
        astAddStatement(assign);
    return zqTrue;
}

// PEEK '(' [type ','] address ')' ['.' member]
SyntaxNode *exprPeek() {
    lexerAdvance(lfCheckSuffix);
    kwRequireOpen();
    uint32_t dtype;
    SymbolRecord *subtype;
    SyntaxNode *address = parseMemOperand(&dtype, &subtype);
    kwRequireClose();
    if (address == nullptr)
        address = integerConst(0);
    if (lexerTokenId(lfNone) == '.') {
        if (typeLow(dtype) == btStruct) {
            lexerAdvance(lfNoDottedJoin);
            return exprUdtMember(dtype, subtype, address,
                                 (parser.exprFlags & efArrayNeedsIndex) ? zqTrue : zqFalse, 0);
        }
        diagError(265, true, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
    }
    return astMakeDeref(address, dtype, subtype, 0);
}

// ---- NEW and DELETE ----

static bool isFixedOrCString(uint32_t dtype) {
    uint32_t low = typeLow(dtype);
    return low == btZstring || low == btWstring || low == btFixString;
}

// '{' ANY '}' after NEW type[count]: false when ANY turns the clearing off.
static bool newVecInitClears(uint32_t dtype, SymbolRecord *subtype) {
    lexerAdvance(lfNone);
    bool clears = true;
    if (lexerTokenId(lfNone) == kwAny) {
        lexerAdvance(lfCheckSuffix);
        if (typeLow(dtype) == btString)
            diagError(24, false, nullptr);
        else if (symtabTypeHasDefaultCtor(dtype, subtype))
            diagWarning(19, nullptr, 0, nullptr);
        clears = false;
    } else {
        diagError(200, false, nullptr);
        parseRecoverTo('}', zqFalse, lfNone, zqFalse);
    }
    if (!lexerEatToken('}', lfNone)) {
        diagError(65, false, nullptr);
        parseRecoverTo('}', zqTrue, lfNone, zqFalse);
    }
    return clears;
}

// NEW ['(' placement ')'] type ['[' count ']' ['{' ANY '}']] ['(' init ')']
SyntaxNode *exprNew() {
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *placement = nullptr;
    if (lexerEatToken('(', lfNone)) {
        placement = exprParse();
        if (placement == nullptr)
            diagError(9, true, nullptr);
        if (!lexerEatToken(')', lfNone)) {
            diagError(7, false, nullptr);
            parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        }
    }

    uint32_t dtype;
    SymbolRecord *subtype;
    int64_t length = 0;
    declVarTypeAfterAs(&dtype, &subtype, &length, zqFalse, zqFalse);
    if (isFixedOrCString(dtype) && typePtrDepth(dtype) == 0) {
        diagError(201, true, nullptr);
        dtype = btString;
        subtype = nullptr;
    }
    declCheckAbstractType(dtype, subtype);

    bool vec = false, clears = true;
    SyntaxNode *count = nullptr;
    if (lexerEatToken('[', lfNone)) {
        vec = true;
        count = exprParse();
        if (count == nullptr)
            diagError(9, false, nullptr);
        if (!lexerEatToken(']', lfNone)) {
            diagError(66, false, nullptr);
            parseRecoverTo(']', zqTrue, lfNone, zqFalse);
        }
        if (lexerTokenId(lfNone) == '{')
            clears = newVecInitClears(dtype, subtype);
    }
    if (count == nullptr) {
        count = astMakeIntConst(1, btUinteger, nullptr);
    } else if (count->kind == nkConst) {
        int64_t n = astConstInt64Value(count);
        astDiscardTree(count);
        count = astMakeIntConst(n, btUinteger, nullptr);
    } else if (typeLow(count->dtype) != btUinteger) {
        SyntaxNode *conv = astMakeConversion(btUinteger, nullptr, count, 0, nullptr);
        if (conv == nullptr) {
            diagError(20, true, nullptr);
            count = astMakeIntConst(1, btUinteger, nullptr);
        } else {
            count = conv;
        }
    }

    SymbolRecord *temp = astNewTempVar(typeAddPtr(dtype), subtype);
    if (placement != nullptr) {
        // The placement address is taken as the new object's address.
        SyntaxNode *cast =
            astMakeConversion(typeAddPtr(dtype), subtype, placement, convNoCheck, nullptr);
        if (cast == nullptr) {
            diagError(24, false, nullptr);
            astDiscardTree(placement);
        }
        placement = cast;
    }
    SyntaxNode *init = nullptr;
    bool hasCtors = typeLow(dtype) == btStruct && symtabTypeHasCtor(dtype, subtype);
    bool paren = lexerTokenId(lfNone) == '(';
    // The initialiser's temporaries live inside the allocated arm only.
    int32_t initScope = astPendingDtorsPushScope(0);
    if (hasCtors) {
        if (paren) {
            if (vec)
                diagError(199, true, nullptr);
            init = exprConstructedTemp(subtype);
            // The object is constructed in the new memory, never in the
            // temporary: nothing may destroy the temporary.
            if (init != nullptr && init->kind == nkCallCtor && init->r != nullptr &&
                init->r->sym != nullptr)
                astPendingDtorsForget(init->r->sym);
            if (vec) {
                astDiscardTree(init);
                init = nullptr;
            }
        } else if (!symtabTypeHasDefaultCtor(dtype, subtype)) {
            diagError(183, false, nullptr);
        } else if (vec) {
            SymbolRecord *ctor = symtabUdtDefaultCtor(subtype);
            if (ctor != nullptr && !symtabIsVisibleHere(ctor))
                diagError(204, false, nullptr);
        }
    } else if (paren) {
        if (vec) {
            diagError(200, true, nullptr);
            parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        } else if (lexerLookaheadId(1, lfNone) == kwAny) {
            lexerAdvance(lfNone);
            lexerAdvance(lfCheckSuffix);
            kwRequireClose();
            clears = false;
        } else {
            init = varInitParse(temp, 0, dtype, subtype);
            if (init == nullptr)
                diagError(9, false, nullptr);
        }
    }

    astPendingDtorsPopScope();
    SyntaxNode *tree = astComposeNew(vec ? opNewVec : opNew, temp, count, init, dtype, subtype,
                                     clears ? zqTrue : zqFalse, placement, initScope);
    if (tree == nullptr) {
        diagError(24, false, nullptr);
        return astMakeIntConst(0, typeAddPtr(dtype), subtype);
    }
    return astMakeLink(tree, astMakeVar(temp, 0, temp->type, temp->subtype), 2);
}

// DELETE ['[' ']'] pointer
void stmtDelete() {
    lexerAdvance(lfCheckSuffix);
    bool vec = false;
    if (lexerEatToken('[', lfNone)) {
        if (!lexerEatToken(']', lfNone)) {
            diagError(66, false, nullptr);
            parseRecoverTo(']', zqTrue, lfNone, zqFalse);
            return;
        }
        vec = true;
    }
    SyntaxNode *pointer = exprLvalueParse(lvoInExpression);
    if (pointer == nullptr) {
        diagError(14, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return;
    }
    uint32_t dtype = pointer->dtype;
    if (typePtrDepth(dtype) == 0) {
        diagError(28, false, nullptr);
        astDiscardTree(pointer);
        return;
    }
    uint32_t target = typeRemovePtr(dtype);
    if (typePtrDepth(target) == 0 && typeBase(target) == btAny) {
        diagWarning(22, nullptr, 0, nullptr);
    } else if (typePtrDepth(target) == 0 && typeBase(target) == btFwdRef) {
        diagError(71, true, nullptr);
        astDiscardTree(pointer);
        return;
    } else if (typePtrDepth(target) == 0 && typeBase(target) == btStruct &&
               pointer->subtype != nullptr) {
        SymbolRecord *dtor = symtabUdtDtor(pointer->subtype);
        if (dtor != nullptr && !symtabIsVisibleHere(dtor)) {
            diagError(206, false, nullptr);
            astDiscardTree(pointer);
            return;
        }
    }
    SyntaxNode *tree = astComposeDelete(vec ? opDelVec : opDel, pointer);
    if (tree != nullptr)
        astAddStatement(tree);
}
