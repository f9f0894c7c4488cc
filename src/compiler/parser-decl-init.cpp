// parser-decl-init: what makes a declared variable exist at run time: its
// initialiser and the checks on it, the DECL of the variable and of its
// array descriptor, the initialisation in place, as static data, through the
// module constructor or under a run-once guard, the first REDIM of a dynamic
// array; and the VAR statement, whose variables take their initialiser's type.
#include <cstring>

#include "ast-expr.h"
#include "ast-typeini.h"
#include "diag.h"
#include "lex.h"
#include "parser-decl-var.h"
#include "parser-decl.h"
#include "rtl.h"
#include "symb-array.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-var.h"
#include "symb.h"

namespace {

// Any one of the three bits is enough. emitInit and declVarFinish use this to tell variables set
// up once, as static data or construction code, from those initialised by an assignment in the
// procedure's own code.
bool isSharedStaticCommon(const SymbolRecord *sym) {
    return (sym->attrs & (saShared | saStatic | saCommon)) != 0;
}

// Both saStatic and saLocal must be set, and neither saShared nor saCommon. declVarFinish asks
// this to decide whether the first REDIM has to run under runOnceGuard.
bool isProcLocalStatic(const SymbolRecord *sym) {
    return (sym->attrs & saStatic) && (sym->attrs & saLocal) &&
           !(sym->attrs & (saShared | saCommon));
}

// A dereferenced null pointer of the variable's type: what a failed
// reference initialiser refers to.
SyntaxNode *nullReference(uint32_t dtype, SymbolRecord *subtype) {
    return astMakeDeref(astMakeIntConst(0, typeAddPtr(dtype), subtype), dtype, subtype, 0);
}

} // namespace

// With scope blocks the tree stays where the statement stands; without, it
// goes to the procedure's start so the variable exists from there.
static SyntaxNode *hoistToProcStart(SyntaxNode *tree) {
    if (declHas(featScopeBlocks) || tree == nullptr) return tree;
    astAddAtProcStart(tree);
    // Null tells the caller that nothing is left to place here. Callers link the result with
    // astMakeLink, so the tree must not be returned as well or it would stand in two places.
    return nullptr;
}

// The checks of an initialiser kept as static data; null when refused.
static SyntaxNode *initCheckStatic(SymbolRecord *sym, SyntaxNode *ini) {
    // Variables that are neither shared nor static may take any run-time value, so their list
    // passes through unchecked. From here on the function owns ini: each refusal discards it
    // before returning null.
    if (ini == nullptr || !(sym->attrs & (saShared | saStatic))) return ini;
    bool isRef = (sym->attrs & saRefVar) != 0;
    // A reference to a string passes, because what is stored for it is a pointer and not the
    // string itself.
    if (typeLow(sym->type) == btString && !isRef) {
        diagError(87, true, nullptr);
        astDiscardTree(ini);
        return nullptr;
    }
    // An object with a constructor may have a list that is not constant, since emitInit runs it as
    // code, under the run-once guard or through astNoteGlobalInit, instead of storing it as data.
    bool ctorObject = !isRef && symtabTypeHasCtor(sym->type, sym->subtype);
    if (!ctorObject && !astInitListIsStatic(ini)) {
        diagError(11, false, nullptr);
        astDiscardTree(ini);
        return nullptr;
    }
    uint32_t mask = saTemp | saDescriptor | ((sym->attrs & saShared) ? 0u : uint32_t(saStatic));
    if (astTreeHasLocalVar(ini, mask)) {
        diagError(272, false, nullptr);
        astDiscardTree(ini);
        return nullptr;
    }
    return ini;
}

// The initialiser of a reference: the address of the lvalue it refers to.
static SyntaxNode *refInitializer(SymbolRecord *sym, SyntaxNode *expr) {
    // Three cases fall back to the null reference: no expression, a type the pointer check
    // rejects, and a function call, whose result is not accepted as a variable to refer to.
    if (expr == nullptr || !astPtrAssignCheck(sym->type, sym->subtype, expr) ||
        expr->kind == nkCall) {
        diagError(24, false, nullptr);
        astDiscardTree(expr);
        // The replacement keeps the rest of the path uniform: the caller still gets a list holding
        // one address, here the address of a dereferenced 0.
        expr = nullReference(sym->type, sym->subtype);
    } else if (expr->kind == nkDeref && expr->l != nullptr && expr->l->kind == nkVar &&
               expr->l->sym != nullptr && (expr->l->sym->attrs & saRefVar)) {
        // A reference to a reference refers to the first variable.
        SyntaxNode *first = expr->l->sym->var.initTree;
        // The walk follows the shape this function builds itself: list, first element, address-of,
        // variable. If b refers to a and a was set up as a reference to x, b's list ends up
        // holding the address of x. emitInit fills var.initTree in its static data branch, so for
        // a reference initialised by assignment the expression can stay a dereference of that
        // reference.
        SyntaxNode *elem = first != nullptr ? first->l : nullptr;
        SyntaxNode *addr = elem != nullptr ? elem->l : nullptr;
        if (addr != nullptr && addr->kind == nkAddrOf && addr->l != nullptr &&
            addr->l->kind == nkVar && addr->l->dtype == expr->dtype) {
            astDiscardTree(expr);
            // A copy is needed because the original node still belongs to the first reference's
            // own initialiser.
            expr = astCopyTree(addr->l);
        }
    }
    // The list has the type pointer to sym->type, not sym->type, because a reference is stored as
    // the address of its target.
    SyntaxNode *ini = astInitListOpen(typeAddPtr(sym->type), sym->subtype, zqFalse, 0);
    astInitListAddValue(ini, astMakeAddrOf(expr), sym, typeAddPtr(sym->type), sym->subtype);
    astInitListClose(ini, zqFalse);
    return initCheckStatic(sym, ini);
}

// Expects the current token to be the '='. Null comes back both after an error and for a legal
// ANY; only *noInit, set in the ANY case alone, tells them apart.
SyntaxNode *declVarInitializer(SymbolRecord *sym, bool alreadyDeclared, bool *noInit) {
    // Without a symbol there is no type to parse against, so the text is skipped up to the next
    // comma, where the following declarator can start.
    if (sym == nullptr) {
        parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    if ((sym->attrs & (saExtern | saCommon)) || alreadyDeclared) {
        diagError(135, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    if (!declHas(featInitialisers)) {
        diagErrorNeedsDialect(featInitialisers, 146, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    // Steps over the '='. The refusals above return before this point and leave the skipping to
    // parseRecoverTo.
    lexerAdvance(lfNone);
    if (sym->attrs & saRefVar) {
        SyntaxNode *target = exprParse();
        if (target == nullptr) {
            diagError(14, false, nullptr);
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return nullptr;
        }
        return refInitializer(sym, target);
    }
    if (lexerTokenId(lfNone) == dkAny) {
        // ANY gives no values to count, so an array whose upper bound is to come from its
        // initialiser cannot use it. Variable-length strings are refused as well.
        if (symtabArrayHasOpenBound(sym)) diagError(280, false, nullptr);
        else if (typeLow(sym->type) == btString) diagError(24, false, nullptr);
        else if (typeIsConstAt(sym->type, 0)) {
            diagError(237, false, nullptr);
            return nullptr;
        } else {
            sym->status |= ssCExtern; // no default initialisation
            // declVarFinish hands this on to rtlBuildArrayRedim, so that a dynamic array declared
            // with ANY gets its REDIM with the last argument false.
            if (noInit != nullptr) *noInit = true;
        }
        lexerAdvance(lfCheckSuffix);
        return nullptr;
    }
    return initCheckStatic(sym, varInitParse(sym, 1, typeNone, nullptr));
}

// The default construction of a variable without initialiser, or null.
static SyntaxNode *defaultCtorInit(SymbolRecord *sym, bool alreadyDeclared) {
    if (sym == nullptr || (sym->attrs & saExtern)) return nullptr;
    if (typeIsConstAt(sym->type, 0)) {
        diagError(237, false, nullptr);
        return nullptr;
    }
    if (symtabTypeHasDefaultCtor(sym->type, sym->subtype)) {
        // A dynamic array has no elements yet at its declaration; they come with the REDIM that
        // declVarFinish builds. A variable already declared must not be constructed a second time.
        if ((sym->attrs & (saDynamic | saCommon)) || alreadyDeclared) return nullptr;
        SymbolRecord *ctor = sym->subtype != nullptr && sym->subtype->udt.ext != nullptr
                                 ? sym->subtype->udt.ext->defaultCtor
                                 : nullptr;
        // An inaccessible constructor is reported, but the construction list is still built, so
        // the declaration goes on in its normal form.
        if (ctor != nullptr && !symtabIsVisibleHere(ctor)) diagError(204, false, nullptr);
        return astComposeArrayCtorList(sym);
    }
    // Reached when the type has constructors but no default one: such an object needs an explicit
    // initialiser.
    if (symtabTypeHasCtor(sym->type, sym->subtype)) diagError(183, false, nullptr);
    return nullptr;
}

// The tree guarded so that it runs on the first pass only: a hidden static
// flag, tested, set, then the tree.
static SyntaxNode *runOnceGuard(SyntaxNode *tree) {
    char name[lexMaxNameChars + 2];
    declCopyName(name, symtabNewLabelName());
    // The flag is static, so it starts at 0 and keeps its value between calls of the procedure.
    SymbolRecord *guard = symtabCreateVariable(name, nullptr, btInteger, nullptr, 0, 0, nullptr,
                                               saStatic, 0);
    if (guard == nullptr) return tree;
    guard->status |= ssNoDebug;
    SymbolRecord *label = astNewAnonymousLabel();
    // On the first pass the flag is 0, the test 0 = 0 holds and control falls through. On later
    // passes 1 = 0 fails and control jumps to the label behind the tree.
    SyntaxNode *test = astMakeBinOp(opEq, astMakeVar(guard, 0, typeNone, nullptr),
                                    astMakeIntConst(0, btInteger, nullptr), nullptr, 0);
    SyntaxNode *chain = astMakeDecl(guard, zqTrue);
    chain = astMakeLink(chain, astConditionToBranch(test, label, zqFalse, zqFalse), 0);
    // The flag is set before the tree runs. If the initialiser calls the same procedure again, the
    // inner call already finds 1 and skips the tree instead of recursing into it.
    chain = astMakeLink(chain,
                        astMakeAssign(astMakeVar(guard, 0, typeNone, nullptr),
                                      astMakeIntConst(1, btInteger, nullptr), 0),
                        0);
    chain = astMakeLink(chain, tree, 0);
    // Destructors of temporaries made by the tree must stay in front of the label. Behind it they
    // would also run on passes where the temporaries were never built.
    chain = astMakeLink(chain, astPendingDtorsFlush(0), 0);
    return astMakeLink(chain, astMakeLabel(label, zqTrue), 0);
}

// The statement that declares and initialises the variable.
static SyntaxNode *emitInit(SymbolRecord *sym, SyntaxNode *decl, SyntaxNode *ini, bool hasDtor) {
    bool isRef = (sym->attrs & saRefVar) != 0;
    // A reference does not own the object it refers to, so the destructor's visibility matters
    // only for real objects.
    if (!isRef && hasDtor && sym->subtype != nullptr && sym->subtype->udt.ext != nullptr &&
        sym->subtype->udt.ext->dtor != nullptr && !symtabIsVisibleHere(sym->subtype->udt.ext->dtor))
        diagError(206, false, nullptr);
    // Without an initialiser the DECL alone is enough, except for a shared, static or common
    // variable with a destructor, which must still be registered for destruction below.
    if (ini == nullptr) {
        if (!(isSharedStaticCommon(sym) && hasDtor)) return decl;
    } else if (!isSharedStaticCommon(sym)) {
        // The assignment is returned to the caller in both dialects; only the DECL may move to the
        // procedure's start.
        return astMakeLink(hoistToProcStart(decl), astInitListAssignVar(sym, ini, zqFalse, 0x40),
                           0);
    } else if (isRef || !symtabTypeHasCtor(sym->type, sym->subtype)) {
        // Static data.
        sym->var.initTree = ini;
        // The list now belongs to the symbol. Clearing ini keeps the code below from emitting it a
        // second time at run time, while a variable with a destructor still goes on to be
        // registered.
        ini = nullptr;
        if (isRef || !hasDtor) return hoistToProcStart(decl);
    }
    // A static inside a procedure is constructed when control first reaches it, hence the guard.
    // Other variables that get here are handed to astNoteGlobalInit and leave only their DECL in
    // the statement.
    if (sym->attrs & saLocal) {
        SyntaxNode *body = ini != nullptr ? astInitListAssignVar(sym, ini, zqFalse, 0x40) : nullptr;
        if (hasDtor) astNoteStaticDtor(sym);
        SyntaxNode *out = hoistToProcStart(decl);
        return body != nullptr ? astMakeLink(out, runOnceGuard(body), 0) : out;
    }
    SyntaxNode *out = hoistToProcStart(decl);
    if (ini != nullptr || hasDtor) astNoteGlobalInit(sym, ini, hasDtor ? zqTrue : zqFalse);
    return out;
}

// Returns false when a reference or an open-bound array lacks its initialiser. On both outcomes
// in->exprTarget is used up, either discarded or moved into the REDIM.
bool declVarFinish(DeclVarInput *in) {
    SymbolRecord *sym = in->sym;
    SyntaxNode *ini = nullptr;
    SyntaxNode *setAside = nullptr;
    bool noInit = false;
    bool hasDefaultTree = false;
    if (!in->single) {
        if (declAtAssign()) {
            ini = declVarInitializer(sym, in->alreadyDeclared, &noInit);
            // In this dialect the variable exists from the procedure's start, so it is default
            // constructed there, while the written value is set aside and assigned where the
            // statement stands.
            if (ini != nullptr && !declHas(featScopeBlocks) && !isSharedStaticCommon(sym)) {
                setAside = ini;
                ini = defaultCtorInit(sym, in->alreadyDeclared);
                hasDefaultTree = ini != nullptr;
            }
        } else {
            if ((sym->attrs & saRefVar) && !(sym->attrs & saExtern)) {
                diagError(320, false, nullptr);
                astDiscardTree(in->exprTarget);
                return false;
            }
            // An upper bound left open can only be taken from the number of values given, so such
            // an array must have an initialiser.
            if (symtabArrayHasOpenBound(sym)) {
                diagError(281, false, nullptr);
                astDiscardTree(in->exprTarget);
                return false;
            }
            ini = defaultCtorInit(sym, in->alreadyDeclared);
            hasDefaultTree = ini != nullptr;
        }
    }

    SyntaxNode *stmt = nullptr;
    bool hasDtor = symtabSymHasDtor(sym) != zqFalse;
    if (!in->alreadyDeclared) {
        // A constructor call that builds the object is its only construction.
        bool built = ini != nullptr && !hasDefaultTree &&
                     astInitListIsWholeCtorCall(ini, sym->var.elementCount * sym->length);
        SyntaxNode *decl =
            astMakeDecl(sym, hasDefaultTree || in->single || built ? zqFalse : zqTrue);
        // An array's descriptor is declared along with the array. The second argument is true only
        // if the descriptor has no initialiser of its own.
        SymbolRecord *desc = sym->var.dimCount != 0 ? sym->var.descriptor : nullptr;
        if (desc != nullptr) {
            decl = astMakeLink(decl, astMakeDecl(desc, desc->var.initTree == nullptr), 0);
            desc->status |= ssDefined;
        }
        bool localArray = ((sym->attrs & saDynamic) || sym->var.dimCount != 0) &&
                          !isSharedStaticCommon(sym);
        if (localArray) {
            decl = hoistToProcStart(decl);
            // For a local array the descriptor is filled in by code next to the DECL. Its tree is
            // moved out of the symbol and the field cleared, so that the tree has one owner.
            if (desc != nullptr && desc->var.initTree != nullptr) {
                SyntaxNode *descInit = astInitListAssignVar(desc, desc->var.initTree, zqFalse, 0);
                desc->var.initTree = nullptr;
                decl = astMakeLink(decl, descInit, 0);
            }
        }
        sym->status |= ssDefined;
        if (declHas(featScopeBlocks)) {
            stmt = emitInit(sym, decl, ini, hasDtor);
        } else {
            astAddAtProcStart(emitInit(sym, decl, ini, hasDtor));
            if (setAside != nullptr) {
                // The statement may be reached again, for instance in a loop, and the variable
                // already holds a value by then. What it holds is cleaned up before the new value
                // is written over it.
                if (symtabVarNeedsCleanup(sym)) stmt = astComposeVarDtor(sym, zqFalse);
                stmt = astMakeLink(stmt, astInitListAssignVar(sym, setAside, zqFalse, 0x40), 0);
            }
        }
    } else {
        // The earlier declaration already made the variable, so no DECL or initialisation is
        // emitted and both trees are dropped.
        astDiscardTree(ini);
        astDiscardTree(setAside);
    }

    if ((sym->attrs & (saDynamic | saParamByDesc)) && in->boundsKnown && in->dimCount > 0) {
        SyntaxNode *target = in->exprTarget != nullptr ? in->exprTarget
                                                       : astMakeVar(sym, 0, typeNone, nullptr);
        // The target tree goes into the REDIM call. Clearing the field keeps the discard at the
        // end from freeing it.
        in->exprTarget = nullptr;
        SyntaxNode *redim = rtlBuildArrayRedim(target, in->dimCount, in->bounds, in->preserve,
                                               noInit ? zqFalse : zqTrue);
        // Each dimension has two bound trees, so two dimensions clear four entries. The trees are
        // now part of the REDIM and must not be reached through the input again.
        for (int32_t i = 0; i < in->dimCount * 2; i++) in->bounds[i] = nullptr;
        // A static dynamic array in a procedure is dimensioned once. Without the guard, each call
        // would run the REDIM again on an array that should keep its contents.
        if (redim != nullptr && isProcLocalStatic(sym) && !in->alreadyDeclared)
            redim = runOnceGuard(redim);
        stmt = astMakeLink(stmt, redim, 0);
    }
    astDiscardTree(in->exprTarget);
    in->exprTarget = nullptr;
    astAddStatement(stmt);
    return true;
}

// ---- VAR ----

void declVarStatement(uint32_t attrs) {
    if (!declHas(featVar)) {
        diagErrorNeedsDialect(featVar, 150, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return;
    }
    if (!compoundAllowed(ccDeclaration)) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return;
    }
    lexerAdvance(lfCheckSuffix);
    if (lexerEatToken(dkShared, lfCheckSuffix)) {
        // Where SHARED is not accepted, the variable is still made static, so parsing goes on with
        // a usable attribute set.
        if (declRequireModuleLevel()) attrs |= saShared | saStatic;
        else attrs |= saStatic;
    }
    if (parser.currentProc != nullptr && (parser.currentProc->procFlags & pfStaticMember))
        attrs |= saStatic;
    // A variable inside a namespace at module level is shared even if SHARED is not written.
    if (symtab.currentContext != &symtab.globalNs && declAtModuleLevel())
        attrs |= saShared | saStatic;

    for (;;) {
        bool isRef = lexerEatToken(dkByref, lfCheckSuffix) != zqFalse;
        char name[lexMaxNameChars + 2];
        LexToken *tok = declToken();
        DeclLookupCopy lookup;
        if (declReadName(name, false, false) == dnOk) {
            lexerCheckSuffix(lfCheckSuffixDialect);
            if ((tok->dtype & 0x80000000u) == 0 && tok->suffix != 0) diagError(17, false, nullptr);
            declCopyLookup(tok->lookup, &lookup);
        }
        // A name that failed is skipped too, but never the end of the statement.
        if (!declAtStatementEnd()) lexerAdvance(lfNone);
        // VAR declares no arrays: a parenthesis after the name is reported and skipped through its
        // closing one.
        if (lexerTokenId(lfNone) == '(') {
            diagError(20, false, nullptr);
            lexerAdvance(lfNone);
            parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        }
        SymbolRecord *existing = symtabChainFindClass(lookup.head(), scVariable);
        // An earlier declaration as a reference makes this one a reference too, even without
        // BYREF.
        if (existing != nullptr && (existing->attrs & saRefVar)) isRef = true;
        if (!declAtAssign()) {
            diagError(10, false, nullptr);
        } else {
            lexerAdvance(lfNone);
        }
        // The value is parsed before the variable is created, so in VAR x = x + 1 the x on the
        // right is one that was visible before this statement.
        SyntaxNode *value = exprParse();
        if (value == nullptr) {
            diagError(237, false, nullptr);
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            // An integer 0 stands in for the missing value, so the name still gets declared and
            // later uses of it resolve.
            value = isRef ? nullReference(btInteger, nullptr)
                          : astMakeIntConst(0, btInteger, nullptr);
        }
        // Constness belongs to the value and not to the new variable, which can be written to
        // afterwards.
        uint32_t dtype = value->dtype & ~uint32_t(typeConstMask);
        SymbolRecord *subtype = value->subtype;
        if (!isRef) {
            // Pointers get -1 here, so a pointer to a zstring keeps its type. Only string values
            // themselves are converted below, to the variable-length btString.
            int32_t base = typePtrDepth(dtype) == 0 ? typeBase(dtype) : -1;
            if (base == btWstring) {
                diagError(24, true, nullptr);
                astDiscardTree(value);
                value = astMakeIntConst(0, btInteger, nullptr);
                dtype = btInteger;
                subtype = nullptr;
            } else if (base == btZstring || base == btFixString) {
                dtype = btString;
            }
        }
        uint32_t varAttrs = attrs | (isRef ? uint32_t(saRefVar) : 0u);
        int32_t options = declHas(featScopeBlocks) ? 0 : vcoProcLevel;
        SymbolRecord *sym = existing;
        // An EXTERN variable declared earlier is completed by reusing its symbol. In other cases a
        // new one is created, and null from there is reported as error 4.
        if (sym == nullptr || !(sym->attrs & saExtern))
            sym = symtabCreateVariable(name, nullptr, dtype, subtype, 0, 0, nullptr, varAttrs,
                                       options);
        if (sym == nullptr) {
            diagError(4, false, nullptr);
            astDiscardTree(value);
        } else {
            SyntaxNode *ini;
            if (isRef) {
                ini = refInitializer(sym, value);
            } else {
                ini = astInitListOpen(sym->type, sym->subtype, zqFalse, 0);
                zqbool isCtor = zqFalse;
                if (symtabTypeHasCtor(sym->type, sym->subtype)) {
                    // isCtor tells what came back: a constructor call that builds sym directly, or
                    // a plain value still to be stored. The two need different list entries.
                    SyntaxNode *built = astComposeCopyConstruct(sym, value, -1, &isCtor);
                    if (isCtor) astInitListAddCtorCall(ini, sym, built, sym->type, sym->subtype);
                    else astInitListAddValue(ini, built, sym, sym->type, sym->subtype);
                } else {
                    astInitListAddValue(ini, value, sym, sym->type, sym->subtype);
                }
                astInitListClose(ini, zqFalse);
                ini = initCheckStatic(sym, ini);
            }
            SyntaxNode *decl = astMakeDecl(sym, zqFalse);
            sym->status |= ssDefined;
            // The assignment for an ordinary variable stays at this statement even without scope
            // blocks, since only the DECL is hoisted by emitInit.
            astAddStatement(emitInit(sym, decl, ini, symtabSymHasDtor(sym) != zqFalse));
        }
        if (!lexerEatToken(',', lfNone)) break;
    }
}
