// parser-call-stmt: statements that begin with a name: procedure calls with
// or without parentheses, property setters, assignments whose target begins
// with a variable, constant or field, the function-result assignment
// (FUNCTION = x, the function's own name = x, RETURN x), CALL, constructor
// chaining and BASE initialisers, BASE.member calls and '.' members of WITH.
#include <string>

#include "ast-arg.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "diag.h"
#include "lex.h"
#include "list.h"
#include "parser-expr.h"
#include "symb-lookup.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

namespace {

// Sets the pool up on first use. The argument lists built in this file all take their nodes from
// it, and have to be freed into it as well.
PoolList *argPool() {
    if (parser.argPool.firstChunk == nullptr)
        poolListInit(&parser.argPool, 128, sizeof(ArgNode), plfLinkFree | plfUsedList);
    return &parser.argPool;
}

// For calls given up before procParseArgs receives the list. It discards the expression trees as
// well as the nodes, and leaves an empty list behind, so the caller's variable holds no pointers
// to freed nodes.
void freeArgList(ArgList *list) {
    for (ArgNode *a = list->head; a != nullptr; a = a->next) {
        astDiscardTree(a->expr);
        a->expr = nullptr;
    }
    symtabArgListFree(argPool(), list);
    *list = {0, nullptr, nullptr};
}

bool atAssignToken() {
    int32_t id = lexerTokenId(lfNone);
    return id == tkEq || id == tkImplies;
}

void skipStatement() {
    parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
}

// The main procedure counts as module level, so having a current procedure is not enough to allow
// FUNCTION = x.
bool atModuleLevel() {
    return parser.currentProc == nullptr || parser.currentProc == core.mainProc;
}

// nextOverload leads one way only, so both directions are tried. In a chain A, B with B current, a
// name resolving to A is found by the first loop; with A current and a name resolving to B, by the
// second.
bool isOverloadOfCurrent(SymbolRecord *proc) {
    SymbolRecord *current = parser.currentProc;
    if (current == nullptr) return false;
    if (proc == current) return true;
    for (SymbolRecord *p = proc; p != nullptr; p = p->proc.nextOverload)
        if (p == current) return true;
    for (SymbolRecord *p = current; p != nullptr; p = p->proc.nextOverload)
        if (p == proc) return true;
    return false;
}

bool isCallNode(SyntaxNode *node) {
    return node != nullptr && astSkipAllConv(node)->kind == nkCall;
}

// A parsed target: a call becomes a call statement, anything else the
// target of an assignment.
void assignOrCall(SyntaxNode *node) {
    // Null means there is nothing left to do here: the parse of the name has already ended the
    // matter.
    if (node == nullptr) return;
    // Checked after the target was read, so the tree has to be discarded along with the rest of
    // the statement.
    if (compoundAllowed(ccExecutable) == zqFalse) {
        astDiscardTree(node);
        skipStatement();
        return;
    }
    if (isCallNode(node)) {
        astAddStatement(astCallAsStatement(node));
        return;
    }
    stmtAssignRhs(node);
}

// A node parsed after CALL must be a call.
void callOnly(SyntaxNode *node) {
    if (node == nullptr) return;
    // Something like CALL x, with x a variable, ends here: the node is discarded and the line
    // skipped, so no assignment is tried after CALL.
    if (!isCallNode(node)) {
        diagError(17, false, nullptr);
        astDiscardTree(node);
        skipStatement();
        return;
    }
    astAddStatement(astCallAsStatement(node));
}

// Positions count from 1, and in a method position 1 is the hidden THIS. A method with only THIS
// gives 1 > 1 and has no parameters; a SUB with one parameter gives 1 > 0 and has.
bool hasParams(const SymbolRecord *proc) {
    for (const SymbolRecord *p = proc->proc.params.head; p != nullptr; p = p->next)
        if (p->symClass == scParam && p->param.position > ((proc->procFlags & pfMethod) != 0 ? 1 : 0)) return true;
    return false;
}

// Declared ahead because statementBySymbol hands procedures to it.
bool procStatement(SymbolRecord *qualifier, SymbolRecord *proc, bool withCall, int32_t callFlags);

// The symbols of the chain decide what the statement is.
bool statementBySymbol(SymbolRecord *qualifier, LookupResult *chain, bool withCall, int32_t callFlags) {
    if (chain == nullptr) return false;
    // Only the first symbol of the chain is looked at; the qb dialect, which has to choose by type
    // suffix, uses qbStatementLookup instead.
    SymbolRecord *sym = chain->symbol;
    SyntaxNode *node = nullptr;
    switch (sym->symClass) {
    case scVariable: node = exprVarByName(chain, zqTrue); break;
    case scConstant:
        lexerAdvance(lfName);
        // A constant still becomes a node, so one written as a target gets as far as the constant
        // check in stmtAssignRhs.
        node = astMakeConstFromSymbol(sym);
        break;
    case scField: node = exprThisField(sym->parentUdt, chain, zqTrue, callFlags); break;
    case scProc: return procStatement(qualifier, sym, withCall, callFlags);
    case scKeyword: return builtinStmtDispatch(sym->kw.tokenId);
    default: return false;
    }
    if (withCall) callOnly(node);
    else assignOrCall(node);
    return true;
}

// A property written before '=' is set through its setter, unless the
// statement stands inside that property's own one-parameter procedure.
bool assignsOwnProperty(SymbolRecord *proc) {
    // Any overload of the current property counts as its own, not just the very symbol the name
    // resolved to.
    SymbolRecord *current = parser.currentProc;
    return current != nullptr && (current->procFlags & pfProperty) != 0 && current->proc.paramCount == 1 &&
           isOverloadOfCurrent(proc);
}

// Returns true even after an error, since by then the statement has been consumed or skipped.
bool procStatement(SymbolRecord *qualifier, SymbolRecord *proc, bool withCall, int32_t callFlags) {
    if (compoundAllowed(ccExecutable) == zqFalse) {
        skipStatement();
        return true;
    }
    lexerAdvance(lfName);
    bool isProperty = (proc->procFlags & pfProperty) != 0;
    // A name before '=' has three meanings. A property outside its own procedure falls through to
    // stmtCallStatement, which calls the setter. The current function's or property's own name
    // stores the result. Any other procedure cannot be assigned to and is an error, as is '='
    // after CALL.
    if (atAssignToken() && !(isProperty && !assignsOwnProperty(proc))) {
        if (!withCall && (isOverloadOfCurrent(proc) || (isProperty && assignsOwnProperty(proc)))) {
            lexerAdvance(lfNone);
            stmtFuncResultAssign(zqFalse);
            return true;
        }
        diagError(withCall ? 17 : 317, false, nullptr);
        skipStatement();
        return true;
    }
    SyntaxNode *node =
        stmtCallStatement(qualifier, proc, nullptr, nullptr, zqFalse, callFlags | (withCall ? cfAfterCall : 0));
    // A node comes back when the call returned a reference that still has to be assigned, as in
    // f(1) = 5.
    if (node != nullptr) stmtAssignRhs(node);
    return true;
}

// FUNCTION, OPERATOR and PROPERTY written as the target of the result.
bool resultKeyword(int32_t id) {
    // Reached with FUNCTION, OPERATOR or PROPERTY only; the last branch is therefore PROPERTY.
    SymbolRecord *proc = parser.currentProc;
    if (id == tokFunction) {
        if (atModuleLevel()) {
            diagError(254, false, nullptr);
            skipStatement();
            return true;
        }
        // The wrong keyword inside an operator or property is reported, but the value is still
        // parsed as the result. At module level there is no result to store, so the whole
        // statement is skipped instead.
        if ((proc->procFlags & pfOperator) != 0) diagError(157, false, nullptr);
        else if ((proc->procFlags & pfProperty) != 0) diagError(192, false, nullptr);
    } else if (id == tokOperator) {
        // The null test is needed here because this branch does not go through atModuleLevel.
        if (proc == nullptr || (proc->procFlags & pfOperator) == 0) {
            diagError(144, false, nullptr);
            skipStatement();
            return true;
        }
    } else {
        if (atModuleLevel()) {
            diagError(193, false, nullptr);
            skipStatement();
            return true;
        }
        if ((proc->procFlags & pfProperty) == 0) diagError(193, false, nullptr);
    }
    lexerAdvance(lfKeyword);
    // A missing '=' is reported and the value is read all the same, so one slip gives one error.
    if (atAssignToken()) lexerAdvance(lfNone);
    else diagError(10, false, nullptr);
    stmtFuncResultAssign(zqFalse);
    return true;
}

// Whether the constructor body holds no statement yet besides labels,
// declarations, comments and debug markers.
bool atTopOfBody() {
    SyntaxNode *procNode = astState.astCurProc;
    // With no procedure node there are no statements yet, which counts as the top.
    if (procNode == nullptr) return true;
    for (SyntaxNode *s = procNode->l; s != nullptr; s = s->next) {
        // A kind missing from this list ends the top of the body, so a new node kind that runs no
        // code has to be added here, or CONSTRUCTOR(...) and BASE(...) are refused after it.
        switch (s->kind) {
        case nkLabel:
        case nkDecl:
        case nkLit:
        case nkDbg:
        case nkDataStmt:
        case nkNop:
        case nkScopeBegin: continue;
        default: return false;
        }
    }
    return true;
}

// THIS is the first parameter of a method. Outside a method the result is null, which thisObject
// and ownStruct pass on to their callers.
SymbolRecord *thisVar() {
    SymbolRecord *proc = parser.currentProc;
    if (proc == nullptr || (proc->procFlags & pfMethod) == 0) return nullptr;
    SymbolRecord *param = proc->proc.params.head;
    return param != nullptr && param->symClass == scParam ? param->param.var : nullptr;
}

SyntaxNode *thisObject() {
    SymbolRecord *self = thisVar();
    if (self == nullptr) return nullptr;
    SyntaxNode *var = astMakeVar(self, 0, typeNone, nullptr);
    // When the variable holds a pointer to the object, one dereference is added, so callers get
    // the object itself in both cases.
    if (typePtrDepth(var->dtype) > 0) var = astMakeDeref(var, typeRemovePtr(var->dtype), var->subtype, 0);
    return var;
}

SymbolRecord *ownStruct() {
    SymbolRecord *self = thisVar();
    return self != nullptr ? self->subtype : nullptr;
}

// CONSTRUCTOR(args) at the top of a constructor.
void constructorChaining() {
    SymbolRecord *proc = parser.currentProc;
    if (proc == nullptr || (proc->procFlags & pfConstructor) == 0) {
        diagError(165, false, nullptr);
        skipStatement();
        return;
    }
    // Has to come before ext is read, since the extension may not exist yet.
    symtabEnsureProcExt(proc);
    ProcExtension *ext = proc->proc.ext;
    // A set baseCtorCall means BASE(...) came first. The error does not stop the parse;
    // baseInitializer, by contrast, skips its statement in the same situation.
    if (!atTopOfBody() || ext->baseCtorCall != nullptr) diagError(169, false, nullptr);
    proc->status |= ssImplicitCtorCode;
    lexerAdvance(lfKeyword);
    SymbolRecord *udt = ownStruct();
    SymbolRecord *ctor = udt != nullptr ? symtabUdtAnyCtor(udt) : nullptr;
    SyntaxNode *object = thisObject();
    if (ctor == nullptr || object == nullptr) {
        astDiscardTree(object);
        skipStatement();
        return;
    }
    // The object makes this a call on THIS: it becomes the first argument, so the other
    // constructor fills the same object and no new one is created.
    stmtCallStatement(nullptr, ctor, nullptr, object, zqFalse, 0);
}

// BASE(args) at the top of a constructor of a derived structure.
void baseInitializer() {
    SymbolRecord *proc = parser.currentProc;
    if (proc == nullptr || (proc->procFlags & pfConstructor) == 0) {
        diagError(165, false, nullptr);
        skipStatement();
        return;
    }
    SymbolRecord *udt = ownStruct();
    // A derived structure holds its base as a field; without such a field there is nothing for
    // BASE(...) to construct.
    SymbolRecord *baseField = udt != nullptr ? udt->udt.baseField : nullptr;
    if (baseField == nullptr || baseField->subtype == nullptr) {
        diagError(295, false, nullptr);
        skipStatement();
        return;
    }
    symtabEnsureProcExt(proc);
    ProcExtension *ext = proc->proc.ext;
    // One initialiser is the limit: a second BASE(...) finds baseCtorCall set and is refused
    // before its arguments are read.
    if (!atTopOfBody() || ext->baseCtorCall != nullptr) {
        diagError(170, false, nullptr);
        skipStatement();
        return;
    }
    lexerAdvance(lfKeyword);
    SymbolRecord *base = baseField->subtype;
    // A base without constructors has nothing to call, so the arguments are skipped.
    if (symtabUdtAnyCtor(base) == nullptr) {
        skipStatement();
        return;
    }
    // The base constructor runs on THIS's base part itself: no temporary.
    SyntaxNode *init = exprConstructedTemp(base);
    // The constructor call arrives wrapped together with a temporary; unwrapping keeps just the
    // call.
    if (init != nullptr && init->kind == nkCallCtor) {
        if (init->l == nullptr) {
            astDiscardTree(init);
            return;
        }
        init = astUnwrapCtorCall(init);
    }
    // Stored with the procedure and not added to the body as a statement. The stored call also
    // serves as the mark that a later CONSTRUCTOR(...) or BASE(...) tests.
    ext->baseCtorCall = init;
}

// BASE.member as a statement.
bool baseMemberStatement() {
    SyntaxNode *node = exprBaseMember();
    // A constant is dropped without a statement; assignOrCall would try it as the target of an
    // assignment.
    if (node != nullptr && node->kind == nkConst) {
        astDiscardTree(node);
        return true;
    }
    assignOrCall(node);
    return true;
}

// CALL name [args] in every dialect but qb.
bool callKeyword() {
    if (!exprDialectHas(featCall)) {
        diagErrorNeedsDialect(featCall, 146, nullptr);
        skipStatement();
        return true;
    }
    if (compoundAllowed(ccExecutable) == zqFalse) {
        skipStatement();
        return true;
    }
    lexerAdvance(lfKeyword);
    SymbolRecord *qualifier = nullptr;
    // The lookup fills in qualifier, which is passed on to the call if the name turns out to be a
    // procedure.
    LookupResult *chain = identLookupQualified(&qualifier, qlfCall);
    if (chain == nullptr) {
        diagError(14, false, nullptr);
        skipStatement();
        return true;
    }
    if (!statementBySymbol(qualifier, chain, true, 0)) {
        diagError(17, false, nullptr);
        skipStatement();
    }
    return true;
}

// ---- qb dialect ----

// The symbols of a name filtered by its type suffix, as the qb atom does.
bool qbStatementLookup(LookupResult *chain, bool withCall) {
    LexToken *tok = lexerCurrent->current;
    bool hasSuffix = tok->suffix != 0;
    // The -1 is never compared: suffixType is read only in the branch for names with a suffix.
    int32_t suffixType = hasSuffix ? typeBase(uint32_t(tok->dtype)) : -1;
    int32_t defaultType = symtabDefaultTypeOf(tok->text);
    SymbolRecord *firstVar = nullptr;
    // Walks the chain and, within each entry, the symbols of the same name. The first matching
    // procedure or keyword decides at once, while a variable is only remembered, so a procedure
    // found later still wins over it.
    for (LookupResult *r = chain; r != nullptr; r = r->next)
        for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
            bool suffixed = (sym->attrs & saSuffixed) != 0;
            bool considered;
            if (sym->symClass == scKeyword) considered = hasSuffix == suffixed;
            else if (!hasSuffix)
                considered = !suffixed || (defaultType == btString ? symtabIsStringType(sym->type) != zqFalse
                                                                    : typeLow(sym->type) == uint32_t(defaultType));
            else
                considered = suffixType == btString ? symtabIsStringType(sym->type) != zqFalse
                                                    : typeLow(sym->type) == uint32_t(suffixType);
            if (!considered) continue;
            if (sym->symClass == scProc) return procStatement(nullptr, sym, withCall, 0);
            if (sym->symClass == scKeyword) return builtinStmtDispatch(sym->kw.tokenId);
            if (sym->symClass == scVariable && firstVar == nullptr && symtabVarUsableInProc(sym) != zqFalse)
                firstVar = sym;
        }
    // Nothing has been consumed yet, so the caller is free to report the name or try another kind
    // of statement.
    if (firstVar == nullptr) return false;
    SyntaxNode *node = exprVarAccess(firstVar, zqTrue);
    if (withCall) callOnly(node);
    else assignOrCall(node);
    return true;
}

// CALL of a procedure not declared yet: a SUB taking every argument by
// reference (string or ANY) is declared and called.
void qbUndeclaredCall() {
    if (lexerTokenClass(lfNone) != tcIdentifier) {
        diagError(14, false, nullptr);
        parseRecoverTo(tokLParen, zqFalse, lfNone, zqFalse);
        return;
    }
    LexToken *tok = lexerCurrent->current;
    // Copied because the lexer moves past this token, while the name is needed again once all
    // arguments are read.
    std::string name = tok->text;
    if (exprDialectHas(featDottedNames) && symtab.currentContext != &symtab.globalNs &&
        name.find('.') != std::string::npos)
        diagError(90, false, nullptr);
    if (tok->suffix != 0) diagError(17, false, nullptr);
    lexerAdvance(lfNone);
    // The parameter list is derived from the arguments: CALL f(a$, b), with b a number, declares f
    // with a string and an ANY parameter, both by reference.
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    ArgList args{0, nullptr, nullptr};
    if (lexerEatToken(tokLParen, lfNone) != zqFalse) {
        if (lexerTokenId(lfNone) != tokRParen) {
            for (;;) {
                zqbool value = zqFalse;
                SyntaxNode *arg = exprParseCallArgNoting(-1, zqFalse, zqTrue, &value);
                if (arg == nullptr) {
                    diagError(9, false, nullptr);
                    break;
                }
                // "a()" passes the whole array. The empty parentheses are recognised by looking
                // ahead, so any other '(' stays unread.
                bool whole = lexerTokenId(lfNone) == tokLParen && lexerLookaheadId(1, lfNone) == tokRParen;
                if (whole) {
                    lexerAdvance(lfNone);
                    lexerAdvance(lfNone);
                }
                uint32_t type = symtabIsStringType(arg->dtype) != zqFalse ? uint32_t(btString) : uint32_t(btAny);
                // Parameter and argument are appended in the same round, which keeps the two lists
                // equal in length and order for the call built below.
                symtabAddParam(shell, nullptr, type, nullptr, whole ? -1 : 0, whole ? pmByDesc : pmByRef, 0);
                ArgNode *node = symtabArgListAppend(argPool(), &args, zqFalse);
                node->expr = arg;
                node->mode = whole ? amWholeArray : amAsWritten;
                node->value = whole ? zqFalse : value;
                if (lexerEatToken(tokComma, lfNone) == zqFalse) break;
            }
        }
        if (lexerEatToken(tokRParen, lfNone) == zqFalse) diagError(7, false, nullptr);
    }
    // Can only happen after the arguments, since they supply the signature.
    SymbolRecord *proc = symtabCreateProcHere(shell, name.c_str(), nullptr, btAny, nullptr, 0, 0,
                                              core.activeTarget.defaultCallConv, 0);
    if (proc == nullptr) {
        diagError(4, true, nullptr);
        // No call will take the arguments over, so the trees and then their nodes are released
        // here.
        for (ArgNode *a = args.head; a != nullptr; a = a->next) astDiscardTree(a->expr);
        symtabArgListFree(argPool(), &args);
        return;
    }
    exprCallShellNote(proc);
    // cfNoArgs goes with a list that is already complete: the source holds no more arguments to
    // read.
    SyntaxNode *call = procParseArgs(nullptr, proc, nullptr, &args, cfNoArgs);
    astAddStatement(astCallAsStatement(call));
}

bool qbCallOrAssign() {
    int32_t id = lexerTokenId(lfNone);
    if (id == tokCall) {
        if (compoundAllowed(ccExecutable) == zqFalse) {
            skipStatement();
            return false;
        }
        lexerAdvance(lfKeyword);
        // A null lookup means the name is not known yet, which after CALL is allowed and declares
        // a SUB.
        LookupResult *chain = lexerCurrent->current->lookup;
        if (chain == nullptr) {
            qbUndeclaredCall();
            return true;
        }
        if (!qbStatementLookup(chain, true)) {
            diagError(17, false, nullptr);
            skipStatement();
        }
        return true;
    }
    // Statements that do not begin with a name or keyword are left untouched for the rest of the
    // dispatch.
    int32_t cls = lexerTokenClass(lfNone);
    if (cls != tcIdentifier && cls != tcKeyword && cls != tcSharedKeyword && cls != tcOperator) return false;
    return qbStatementLookup(lexerCurrent->current->lookup, false);
}

} // namespace

// Returns null when the statement is finished, whether added or refused. A node comes back only
// for a call returning a reference; it is not yet a statement, and the caller has to assign to it
// or use it otherwise.
SyntaxNode *stmtCallStatement(SymbolRecord *qualifier, SymbolRecord *proc, SyntaxNode *ptrExpr, SyntaxNode *object,
                              zqbool parensRequired, int32_t callFlags) {
    ArgList list{0, nullptr, nullptr};
    // The object goes into the list before anything is parsed, so it precedes the written
    // arguments; cfThisGiven tells procParseArgs that it is there.
    if (object != nullptr) {
        ArgNode *node = symtabArgListAppend(argPool(), &list, zqTrue);
        node->expr = object;
        node->mode = object->kind == nkConst ? amByVal : amAsWritten;
        callFlags |= cfThisGiven;
    }
    // A call through a procedure pointer needs parentheses even if the caller did not ask for
    // them.
    bool required = parensRequired != zqFalse || ptrExpr != nullptr;
    bool isSetter = false;
    if ((proc->procFlags & pfProperty) != 0) {
        // An optional index, then '=' and the value for the setter.
        bool indexed = lexerTokenId(lfNone) == tokLParen;
        if (lexerEatToken(tokLParen, lfNone) != zqFalse) {
            SyntaxNode *index = exprParse();
            if (index == nullptr) {
                diagError(9, false, nullptr);
                // Zero stands in for the missing index, so the argument count stays right and
                // parsing can go on after the error.
                index = exprIntZero();
            }
            ArgNode *node = symtabArgListAppend(argPool(), &list, zqFalse);
            node->expr = index;
            if (lexerEatToken(tokRParen, lfNone) == zqFalse) {
                diagError(7, false, nullptr);
                parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
            }
        }
        if (atAssignToken()) {
            // Checked before the value is read, so a property without the setter gives this one
            // error and the line is skipped.
            if (!exprPropertyHas(proc, indexed ? pamIndexedSetter : pamSetter)) {
                diagError(indexed ? 197 : 195, true, nullptr);
                freeArgList(&list);
                skipStatement();
                return nullptr;
            }
            lexerAdvance(lfNone);
            isSetter = true;
            SyntaxNode *value = exprParse();
            if (value == nullptr) {
                diagError(9, false, nullptr);
                value = exprIntZero();
            }
            ArgNode *node = symtabArgListAppend(argPool(), &list, zqFalse);
            node->expr = value;
            callFlags |= cfNoArgs;
        } else {
            if (!exprPropertyHas(proc, indexed ? pamIndexedGetter : pamGetter)) {
                diagError(indexed ? 196 : 194, false, nullptr);
                freeArgList(&list);
                return nullptr;
            }
            callFlags |= cfGetter | cfNoArgs;
        }
        required = false;
        SyntaxNode *call = procParseArgs(qualifier, proc, ptrExpr, &list, callFlags);
        if (call != nullptr) astAddStatement(astCallAsStatement(call));
        (void)isSetter;
        return nullptr;
    }
    // Without parameters the parentheses may be left out even where they are required. With
    // parameters their absence is reported, and the arguments are then read as an unparenthesised
    // list.
    if (required && !hasParams(proc) && lexerTokenId(lfNone) != tokLParen) required = false;
    if (required && lexerTokenId(lfNone) != tokLParen) {
        diagError(6, false, nullptr);
        required = false;
    }
    // parenDepth is shared with the argument parser, so it is reset for each call and read again
    // afterwards to see how many parentheses are still open.
    parser.parenDepth = 0;
    if (required) {
        lexerAdvance(lfNone);
        parser.parenDepth = 1;
        callFlags |= cfInParens;
    } else {
        // Set only for a call written without its own parentheses and cleared again below on both
        // paths, so it does not reach the next expression.
        exprSetFlag(efCallArgParen, true);
    }
    SyntaxNode *call = procParseArgs(qualifier, proc, ptrExpr, &list, callFlags);
    // The innermost open parenthesis has to be closed by ')'. Any still counted after that are
    // skipped by recovery without a further error.
    if (parser.parenDepth > 0) {
        parser.parenDepth--;
        if (lexerEatToken(tokRParen, lfNone) == zqFalse) {
            diagError(7, false, nullptr);
            parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        }
        while (parser.parenDepth > 0) {
            parser.parenDepth--;
            parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        }
    }
    exprSetFlag(efCallArgParen, false);
    if (call == nullptr) return nullptr;
    // The call may name another procedure than the one passed in, and it is the called one whose
    // result kind matters.
    SymbolRecord *target = call->sym != nullptr ? call->sym : proc;
    if ((target->procFlags & pfResultByRef) != 0) {
        SyntaxNode *node = exprPostfixOps(astDerefByrefResult(call), zqFalse, zqTrue);
        // With '=' or '.' next the statement goes on, so the node is returned as a target.
        // Otherwise a bare call, with or without its dereference, is complete and becomes a
        // statement.
        if (atAssignToken() || lexerTokenId(lfNone) == tokDot) return node;
        if (isCallNode(node) || (node->kind == nkDeref && isCallNode(node->l))) {
            astAddStatement(astCallAsStatement(node->kind == nkDeref ? node : node));
            return nullptr;
        }
        return node;
    }
    astAddStatement(astCallAsStatement(call));
    return nullptr;
}

// The place a function result is stored: the result variable, or the caller's
// memory that a hidden pointer names.
static SyntaxNode *resultTarget(SymbolRecord *result, bool byRef) {
    SyntaxNode *target = astMakeVar(result, 0, typeNone, nullptr);
    // A hidden pointer is followed once to reach the caller's memory. A function returning by
    // reference is the exception: there the pointer itself is what gets stored.
    if ((result->attrs & saParamByRef) != 0 && !byRef)
        target = astMakeDeref(target, result->type, result->subtype, 0);
    return target;
}

// Expects '=' or RETURN to be consumed already. Shared by FUNCTION = x, the function's own name =
// x and RETURN x, which differ only in isReturn. Errors also return zqTrue, as the statement is
// used up.
zqbool stmtFuncResultAssign(zqbool isReturn) {
    SymbolRecord *proc = parser.currentProc;
    SymbolRecord *result = proc != nullptr ? astProcResultVar(proc) : nullptr;
    if (result == nullptr) {
        diagError(17, false, nullptr);
        skipStatement();
        return zqTrue;
    }
    bool byRef = (proc->procFlags & pfResultByRef) != 0;
    symtabEnsureProcExt(proc);
    ProcExtension *ext = proc->proc.ext;
    // For a type with a default constructor the two ways of setting the result exclude each other.
    // FUNCTION = x leaves mark 0x2, so a later RETURN y gives 178; RETURN first leaves 0x1, and
    // FUNCTION = x then gives 179.
    if (!byRef && symtabTypeHasDefaultCtor(proc->type, proc->subtype) != zqFalse) {
        if (isReturn != zqFalse && (ext->resultMarks & 0x2) != 0) diagError(178, false, nullptr);
        if (isReturn == zqFalse && (ext->resultMarks & 0x1) != 0) diagError(179, false, nullptr);
    }
    // Set after the checks, so repeating the same form, such as several RETURN statements, raises
    // no error.
    ext->resultMarks |= isReturn != zqFalse ? 0x1 : 0x2;
    uint32_t savedType = parser.expectedType;
    SymbolRecord *savedSubtype = parser.expectedSubtype;
    parser.expectedType = proc->type;
    parser.expectedSubtype = proc->subtype;
    // In a function returning by reference, BYVAL means the expression already is the address to
    // return, so it is parsed as a plain value and no address is taken.
    bool byval = lexerEatToken(tokByval, lfKeyword) != zqFalse;
    SyntaxNode *value;
    if (byRef && !byval) {
        value = exprLvalueParse(lvoInExpression);
        if (value != nullptr) {
            SyntaxNode *below = astSkipAllConv(value);
            // The storage of a non-static local ends with the procedure, so a reference to it
            // would point nowhere.
            if (below->kind == nkVar && astIsLocalNonStatic(below->sym)) diagError(272, false, nullptr);
            if (typeLow(value->dtype) != typeLow(proc->type)) {
                diagError(318, false, nullptr);
                astDiscardTree(value);
                // After a type mismatch a null pointer of the right type takes the value's place,
                // and the assignment below can still be built.
                value = astMakeIntConst(0, typeAddPtr(proc->type), proc->subtype);
            } else {
                value = astMakeAddrOf(value);
            }
        }
    } else {
        value = exprParse();
    }
    parser.expectedType = expectedTypeNone;
    parser.expectedSubtype = nullptr;
    (void)savedType;
    (void)savedSubtype;
    if (value == nullptr) {
        diagError(9, false, nullptr);
        skipStatement();
        return zqTrue;
    }
    result->status |= ssAccessed;
    int32_t options = 0;
    // Only RETURN constructs the result. FUNCTION = x stores with an ordinary assignment, even for
    // a type with constructors.
    if (isReturn != zqFalse && !byRef && symtabTypeHasCtor(proc->type, proc->subtype) != zqFalse) {
        // RETURN of an object: the result is copy-constructed from the value;
        // a constructor call made for it is pointed at the result directly.
        int32_t mode = -1;
        // "RETURN a()" returns a whole array; the parentheses are consumed and the copy is
        // composed in descriptor mode.
        if (lexerTokenId(lfNone) == tokLParen && lexerLookaheadId(1, lfNone) == tokRParen) {
            lexerAdvance(lfNone);
            lexerAdvance(lfNone);
            mode = pmByDesc;
        }
        zqbool isCtor = zqFalse;
        SyntaxNode *built = astComposeCopyConstruct(result, value, mode, &isCtor);
        if (built == nullptr) return zqTrue;
        if (isCtor != zqFalse) {
            // The constructor's first argument is the object it fills. Putting the result there
            // builds it in place, so no assignment follows.
            astAddStatement(astReplaceFirstArgAs(built, resultTarget(result, byRef), -1));
            return zqTrue;
        }
        value = built;
        // The copy came back as a plain value and not as a constructor call, so the store is made
        // as an initialisation of the result.
        options = assignInit;
    }
    SyntaxNode *target = resultTarget(result, byRef);
    SyntaxNode *assign = astMakeAssign(target, value, options);
    if (assign == nullptr) {
        diagError(181, false, nullptr);
        return zqTrue;
    }
    astAddStatement(assign);
    return zqTrue;
}

// Dispatches on the first token. zqFalse means the token begins none of these statements, or its
// symbol cannot begin one. The qb dialect has its own path because there the type suffix takes
// part in choosing the symbol.
zqbool stmtCallOrAssign() {
    if (exprIsQb()) return qbCallOrAssign() ? zqTrue : zqFalse;
    int32_t id = lexerTokenId(lfNone);
    switch (id) {
    case tokFunction:
    case tokOperator:
    case tokProperty: return resultKeyword(id) ? zqTrue : zqFalse;
    case tokConstructor: constructorChaining(); return zqTrue;
    case tokBase:
        // The token behind BASE decides: "BASE.m" uses a member, anything else is taken as the
        // initialiser. lfNoDottedJoin keeps the '.' a token of its own in this lookahead.
        if (lexerLookaheadId(1, lfNoDottedJoin) == tokDot) return baseMemberStatement() ? zqTrue : zqFalse;
        baseInitializer();
        return zqTrue;
    case tokCall: return callKeyword() ? zqTrue : zqFalse;
    case tokDelete: stmtDelete(); return zqTrue;
    case tokDot: {
        // Inside WITH, ".x = 1" names a member of the WITH object. A second '.' behind the first,
        // or no open WITH, sends the name through the ordinary qualified lookup.
        if (parser.withChain != nullptr && lexerLookaheadId(1, lfNoDottedJoin) != tokDot) {
            assignOrCall(exprWithMember(zqTrue));
            return zqTrue;
        }
        SymbolRecord *qualifier = nullptr;
        LookupResult *chain = identLookupQualified(&qualifier, qlfExpression);
        return statementBySymbol(qualifier, chain, false, 0) ? zqTrue : zqFalse;
    }
    default: break;
    }
    // Tested before the lookup, so a token that cannot be a name is left unread.
    if (!exprTokenIsName(lfNone)) return zqFalse;
    SymbolRecord *qualifier = nullptr;
    LookupResult *chain = identLookupQualified(&qualifier, qlfExpression);
    return statementBySymbol(qualifier, chain, false, 0) ? zqTrue : zqFalse;
}
