// parser-call: calls in expressions and their arguments: a procedure named
// in an expression, a method or property reached through a member, a call
// through a procedure pointer, BASE.member and a temporary constructed from
// a type name all end in one argument parser, which matches the arguments
// against one procedure's parameters or lets the symbol table choose among
// the overloads. A failing call still yields a call of the procedure with
// every parameter defaulted, so the expression around it goes on.
#include <algorithm>
#include <string>
#include <vector>

#include "ast-arg.h"
#include "ast-call.h"
#include "ast-expr.h"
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

// The pool is set up on first use, with a null firstChunk as the sign that this has not happened
// yet. The argument lists built here all draw their nodes from it, so a node must go back through
// symtabArgListFree with this same pool.
PoolList *argPool() {
    if (parser.argPool.firstChunk == nullptr)
        poolListInit(&parser.argPool, 128, sizeof(ArgNode), plfLinkFree | plfUsedList);
    return &parser.argPool;
}

std::string displayNameText(const SymbolRecord *proc) {
    return std::string(", ") + symtabProcDisplayName(proc);
}

bool isMethod(const SymbolRecord *proc) {
    return (proc->procFlags & pfMethod) != 0;
}

// The structure is read from the subtype of the first parameter, which for a method is THIS.
// Without a typed first parameter, it is the owner of the symbol table the procedure was entered
// in, and null when there is none.
SymbolRecord *methodStruct(const SymbolRecord *proc) {
    SymbolRecord *param = proc->proc.params.head;
    if (param != nullptr && param->symClass == scParam && param->subtype != nullptr) return param->subtype;
    return proc->hashTable != nullptr ? proc->hashTable->owner : nullptr;
}

// The object of a method call as the first argument.
void objectArgument(SymbolRecord *proc, SyntaxNode *object, ArgList *list, int32_t *flags) {
    if (object == nullptr) return;
    SymbolRecord *udt = methodStruct(proc);
    // An object of another structure type than the method's own, such as a derived one, is
    // converted to it first. If no conversion can be made, the object stays as it is and is left
    // to the argument matching.
    if (udt != nullptr && object->subtype != udt && typeLow(object->dtype) == btStruct) {
        SyntaxNode *converted = astMakeConversion(btStruct, udt, object, 0, nullptr);
        if (converted != nullptr) object = converted;
    }
    // zqTrue puts the node at the head of the list. bindMethod relies on this: it takes list->head
    // for the object even when the written arguments were collected before it.
    ArgNode *node = symtabArgListAppend(argPool(), list, zqTrue);
    node->expr = object;
    node->mode = object->kind == nkConst ? amByVal : amAsWritten;
    *flags |= cfThisGiven;
}

// Code that hands a tree to a call sets a->expr to null first, so after a failure halfway through
// the list, this discards just the trees that no call owns yet. The list is left empty and can be
// filled again.
void freeArgs(ArgList *list) {
    for (ArgNode *a = list->head; a != nullptr; a = a->next) {
        astDiscardTree(a->expr);
        a->expr = nullptr;
    }
    symtabArgListFree(argPool(), list);
    *list = {0, nullptr, nullptr};
}

SyntaxNode *replacementCall(SymbolRecord *proc, ArgList *list) {
    freeArgs(list);
    return astCallWithDefaultArgs(proc);
}

// Looks at proc and the overloads after it in the chain. One by-reference result among them is
// enough, because this is asked before an overload has been chosen.
bool resultByRef(SymbolRecord *proc) {
    for (SymbolRecord *p = proc; p != nullptr; p = p->proc.nextOverload)
        if ((p->procFlags & pfResultByRef) != 0) return true;
    return false;
}

// The count must leave out THIS. A lone argument such as "i = 5" in "f i = 5" is passed as a
// comparison, which is worth a warning when the procedure's result could itself be assigned to.
void warning34Check(int32_t argCount, bool equalsSeen, SymbolRecord *proc) {
    if (argCount == 1 && equalsSeen && resultByRef(proc)) diagWarning(34, nullptr, 0, nullptr);
}

bool paramIsVariadic(const SymbolRecord *param) {
    return param != nullptr && param->param.mode == pmVarArg;
}

// Inside parentheses only ")" ends the list, and it is not consumed here: the caller that opened
// the list eats it. Otherwise the list ends with the statement.
bool atArgListEnd(int32_t flags) {
    if ((flags & cfInParens) != 0) return lexerTokenId(lfNone) == tokRParen;
    return exprAtStatementEnd();
}

int32_t recoveryStop(int32_t flags) {
    return (flags & cfInParens) != 0 ? tokRParen : -1;
}

// One argument: [BYVAL] expression ["()"]. The expression is null when the
// argument was left out.
struct ParsedArg {
    SyntaxNode *expr;
    // An ArgMode, or the private value -2 for BYVAL in front of a whole array "arr()". That value
    // must be mapped away before the mode is stored or matched, as checkedMode and
    // collectArguments do.
    int32_t mode;
    zqbool value; // a place written in its own parentheses
};

ParsedArg parseArgument(SymbolRecord *param, bool firstWithoutParens, bool afterCall, bool *equalsSeen) {
    ParsedArg arg{nullptr, amAsWritten, zqFalse};
    if (lexerTokenId(lfNone) == tokByval) {
        lexerAdvance(lfKeyword);
        arg.mode = amByVal;
    }
    // An argument can itself contain calls, which set these same parser fields for their own
    // parameters. They are saved here and put back after the expression, so an outer argument
    // keeps its expected type.
    uint32_t savedType = parser.expectedType;
    SymbolRecord *savedSubtype = parser.expectedSubtype;
    // With no parameter known, as for an overloaded procedure, the expression is parsed without an
    // expected type.
    parser.expectedType = param != nullptr ? param->type : typeNone;
    parser.expectedSubtype = param != nullptr ? param->subtype : nullptr;
    parser.argEqualsSeen = zqFalse;
    int32_t mode = param != nullptr && param->param.mode == pmByDesc ? -1 : 0;
    arg.expr = exprParseCallArgNoting(mode, firstWithoutParens ? zqTrue : zqFalse, afterCall ? zqTrue : zqFalse,
                                      &arg.value);
    // A leading BYVAL was already taken above, so meeting one now means that tokens were read
    // before it: the "(" that opens the list, as in "CALL p (BYVAL x)". The keyword is taken here
    // and the expression parsed after it.
    if (arg.expr == nullptr && firstWithoutParens && arg.mode == amAsWritten && lexerTokenId(lfNone) == tokByval) {
        lexerAdvance(lfKeyword);
        arg.mode = amByVal;
        arg.expr = exprParseCallArg(mode);
    }
    if (parser.argEqualsSeen != zqFalse) *equalsSeen = true;
    exprSetFlag(efCallArgParen, false);
    parser.expectedType = savedType;
    parser.expectedSubtype = savedSubtype;
    // arr() passes the whole array: the "()" after its name is skipped here.
    bool byDesc = param == nullptr || param->param.mode == pmByDesc;
    // Both tokens are checked before either is consumed, so that a "(" followed by anything else
    // is left alone. A null param counts as by-descriptor, since one of the overloads may take an
    // array.
    if (arg.expr != nullptr && byDesc && lexerTokenId(lfNone) == tokLParen &&
        lexerLookaheadId(1, lfNone) == tokRParen) {
        lexerAdvance(lfNone);
        lexerAdvance(lfNone);
        arg.mode = arg.mode == amByVal ? -2 : amWholeArray;
    }
    return arg;
}

// Whether the written mode fits the parameter; else error 22.
int32_t checkedMode(SymbolRecord *param, int32_t mode) {
    if (mode == -2) {
        diagError(22, false, nullptr);
        return amWholeArray;
    }
    // A whole array passed to a parameter that is not by descriptor is reported and then goes on
    // as an ordinary argument, so the rest of the list is still parsed.
    if (mode == amWholeArray && param != nullptr && param->param.mode != pmByDesc) {
        diagError(22, false, nullptr);
        return amAsWritten;
    }
    return mode;
}

// The call target and the THIS argument of a method; false after error 214.
bool bindMethod(SymbolRecord *qualifier, SymbolRecord *proc, ArgList *list, int32_t *flags,
                SyntaxNode **ptrExpr) {
    // A procedure without THIS may still have been reached through an object, as in
    // "obj.staticProc(1)". The object is then taken off the list and its tree discarded, or it
    // would be matched against the first real parameter.
    if (!isMethod(proc)) {
        if ((*flags & cfThisGiven) != 0 && list->head != nullptr) {
            ArgNode *first = list->head;
            list->head = first->next;
            if (list->tail == first) list->tail = nullptr;
            list->count--;
            astDiscardTree(first->expr);
            first->next = nullptr;
            // The node is unlinked and wrapped in a list of its own, so that freeing it does not
            // touch the arguments that follow.
            ArgList one{1, first, first};
            symtabArgListFree(argPool(), &one);
            *flags &= ~cfThisGiven;
        }
        return true;
    }
    if ((*flags & cfThisGiven) == 0) {
        // Inside a method, an unqualified call of another method uses the current THIS. With a
        // qualifier, or where there is no THIS, no object can be supplied and error 214 follows.
        SymbolRecord *self = qualifier == nullptr ? exprThisVar() : nullptr;
        if (self == nullptr) {
            diagError(214, true, nullptr);
            return false;
        }
        ArgNode *node = symtabArgListAppend(argPool(), list, zqTrue);
        SyntaxNode *var = astMakeVar(self, 0, typeNone, nullptr);
        // THIS may be held as a pointer. It is dereferenced once so that the argument is the
        // object itself, as it is when an object was written.
        node->expr = typePtrDepth(var->dtype) > 0 ? astMakeDeref(var, typeRemovePtr(var->dtype), var->subtype, 0) : var;
        node->mode = amAsWritten;
        *flags |= cfThisGiven;
    }
    // A non-virtual call goes straight to the procedure named, so no target expression is
    // composed. Error 307 for an abstract one does not stop the binding, and the call is still
    // built.
    if ((*flags & cfNonVirtual) != 0) {
        if ((proc->procFlags & pfAbstract) != 0) diagError(307, false, nullptr);
    } else if ((proc->procFlags & pfVirtual) != 0 && list->head != nullptr) {
        // The object is read for its virtual table and as THIS: an object
        // with calls is evaluated once, into a temporary, with THIS.
        SyntaxNode *&object = list->head->expr;
        // This may rewrite the object through the pointer, so it has to come before the virtual
        // target is composed from it. In "f().m()" the call f() would otherwise stand in both the
        // target and THIS, and run twice.
        SyntaxNode *side = astTreeHasCall(object) ? astIsolateSideEffects(&object) : nullptr;
        *ptrExpr = astComposeVirtualTarget(proc, object);
        object = astMakeLink(side, object, 2);
    }
    return true;
}

// The arguments collected for an overloaded procedure, without expected types.
bool collectArguments(ArgList *list, int32_t maxParams, int32_t flags, bool *equalsSeen) {
    if ((flags & cfNoArgs) != 0 || atArgListEnd(flags)) return true;
    // A statement call's "()" is its empty list, not an argument.
    if ((flags & cfInParens) == 0 && lexerTokenId(lfNone) == tokLParen &&
        lexerLookaheadId(1, lfNone) == tokRParen) {
        lexerAdvance(lfNone);
        lexerAdvance(lfNone);
        return true;
    }
    int32_t given = 0;
    for (;;) {
        ParsedArg arg =
            parseArgument(nullptr, given == 0 && (flags & cfInParens) == 0, (flags & cfAfterCall) != 0, equalsSeen);
        // An argument left out counts as well: "f(a,,b)" gives three nodes, the middle one with a
        // null expression, so positions stay in step with the parameters.
        given++;
        // No overload can take this many, so parsing stops at the first surplus argument. It is
        // not in the list yet, so it is discarded here, while the caller frees the others.
        if (given > maxParams) {
            astDiscardTree(arg.expr);
            diagError(1, false, nullptr);
            parseRecoverTo(recoveryStop(flags), zqFalse, lfNone, zqFalse);
            return false;
        }
        ArgNode *node = symtabArgListAppend(argPool(), list, zqFalse);
        node->expr = arg.expr;
        node->mode = arg.mode == -2 ? amWholeArray : arg.mode;
        node->value = arg.value;
        if (lexerTokenId(lfNone) != tokComma) return true;
        lexerAdvance(lfNone);
    }
}

int32_t largestParamCount(SymbolRecord *proc) {
    int32_t most = 0;
    for (SymbolRecord *p = proc; p != nullptr; p = p->proc.nextOverload) {
        // THIS is not counted, because the limit is compared with written arguments: a method with
        // THIS and two parameters gives 2. A variadic parameter raises the count to 1 << 20, or
        // 1048576, in effect no limit.
        int32_t count = p->proc.paramCount - (isMethod(p) ? 1 : 0);
        for (SymbolRecord *param = p->proc.params.head; param != nullptr; param = param->next)
            if (paramIsVariadic(param)) count = 1 << 20;
        if (count > most) most = count;
    }
    return most;
}

// Adds the remaining parameters with their defaults; false after error 1.
bool defaultRemaining(SyntaxNode *call, SymbolRecord *proc) {
    // The call keeps its next unfilled parameter in payload slot 2, and each argument added moves
    // it on, which is what ends the loop. For "p(a, b = 1, c)" called with one argument, b gets
    // its default and c, having none, gives error 1.
    for (;;) {
        SymbolRecord *param = astPayloadPtr<SymbolRecord>(call, 2);
        if (param == nullptr || param->symClass != scParam) return true;
        if (paramIsVariadic(param)) return true;
        if (param->param.defaultValue == nullptr) {
            diagError(1, false, nullptr);
            return false;
        }
        if (astAddCallArg(call, nullptr, typeNone, -1) == nullptr) return false;
        (void)proc;
    }
}

// The arguments are parsed before the procedure is known, then an overload is chosen by them, and
// only then is the object bound and each argument matched. Binding has to wait because the
// overloads may differ in being methods, virtual or static.
SyntaxNode *overloadedCall(SymbolRecord *qualifier, SymbolRecord *proc, SyntaxNode *ptrExpr, ArgList *list,
                           int32_t flags) {
    bool equalsSeen = false;
    int32_t thisCount = (flags & cfThisGiven) != 0 ? 1 : 0;
    if (!collectArguments(list, largestParamCount(proc), flags, &equalsSeen)) return replacementCall(proc, list);
    warning34Check(list->count - thisCount, equalsSeen, proc);
    ErrorId err = 0;
    // The choice is made on the written arguments alone. For "obj.f(1, 2)" the list holds three
    // nodes, and the search gets the count 2 and the node after THIS.
    ArgNode *first = thisCount != 0 && list->head != nullptr ? list->head->next : list->head;
    int32_t options = (proc->procFlags & pfProperty) != 0 && (flags & cfGetter) != 0 ? ovoGetters : 0;
    SymbolRecord *chosen = symtabFindClosestOverload(proc, list->count - thisCount, first, &err, options);
    if (chosen == nullptr) {
        freeArgs(list);
        // When the search names no error of its own, 99 is reported. The call returned is then of
        // proc, the overload the name led to, since none was chosen.
        diagErrorInParam(proc, 0, nullptr, err != 0 ? err : 99);
        return astCallWithDefaultArgs(proc);
    }
    if (symtabIsVisibleHere(chosen) == zqFalse) {
        std::string text = displayNameText(chosen);
        diagError((chosen->procFlags & pfConstructor) != 0 ? 205 : 202, false, text.c_str());
        return replacementCall(chosen, list);
    }
    if (!bindMethod(qualifier, chosen, list, &flags, &ptrExpr)) return replacementCall(chosen, list);
    SyntaxNode *call = astMakeCall(chosen, ptrExpr);
    for (ArgNode *a = list->head; a != nullptr; a = a->next) {
        SyntaxNode *expr = a->expr;
        // From here on the call owns the tree. Clearing the pointer keeps replacementCall from
        // discarding it a second time if this or a later argument fails to match.
        a->expr = nullptr;
        SyntaxNode *bound = a->value ? astAddCallArgValue(call, expr, a->mode)
                                     : astAddCallArg(call, expr, typeNone, a->mode);
        if (bound == nullptr) {
            diagError(22, false, nullptr);
            astDiscardTree(call);
            return replacementCall(chosen, list);
        }
    }
    symtabArgListFree(argPool(), list);
    *list = {0, nullptr, nullptr};
    if (!defaultRemaining(call, chosen)) {
        astDiscardTree(call);
        return astCallWithDefaultArgs(chosen);
    }
    return call;
}

// ---- calls made before the callee's definition ----
// A CALL of a procedure not declared yet declares it with parameters of no
// type, which its definition further on gives their types. A number passed
// to such a parameter as written waits for that type: it stays unmatched
// until the calling procedure is emitted, when the definition is known, and
// then passes through a temporary of the parameter's type like any value.
// What the other arguments passed is noted for the definition to check.

struct ShellArgNote {
    SymbolRecord *proc;
    // Compared with the position of the definition's parameters to find the one this argument was
    // passed to.
    int32_t position;
    uint32_t dtype;
    SymbolRecord *subtype;
    int32_t writtenMode; // ArgMode
    int32_t paramMode;   // ParamMode of the parameter it was passed to
    // Set for a number passed as written to a by-reference parameter with no type. Its match is
    // put off until the definition supplies the type.
    bool waits;
    bool place;          // a variable, element or field the callee may write
};

struct CallShellState {
    std::vector<SymbolRecord *> open; // procedures declared by a call, not defined yet
    std::vector<ShellArgNote> notes;
};

// Shared by all calls being parsed: exprCallShellNote opens an entry, bindArg adds notes to it,
// and exprCallShellDefine checks and removes them.
CallShellState callShells;

bool isOpenShell(const SymbolRecord *proc) {
    for (const SymbolRecord *p : callShells.open)
        if (p == proc) return true;
    return false;
}

bool isNumberType(uint32_t dtype) {
    int32_t cls = exprTypeClass(dtype);
    return cls == typeClassInteger || cls == typeClassFloat;
}

// An argument matched at once; one written as a value is passed as a copy.
SyntaxNode *matchedArg(SyntaxNode *call, SyntaxNode *expr, int32_t mode, zqbool value) {
    return value ? astAddCallArgValue(call, expr, mode) : astAddCallArg(call, expr, typeNone, mode);
}

// The argument bound to the call's next parameter: matched at once, or, for
// an open procedure, noted and left waiting when it is a number. What is
// no place as written stays a value while it waits, however the optimiser
// reduces it ("x% + 0" is an expression, not x%).
SyntaxNode *bindArg(SyntaxNode *call, SyntaxNode *expr, int32_t mode, zqbool value) {
    SymbolRecord *proc = call != nullptr ? call->sym : nullptr;
    // Arguments that are left out, belong to a procedure already declared or defined, or lie
    // beyond the declared parameters take the normal path and leave no note.
    if (proc == nullptr || expr == nullptr || !isOpenShell(proc) ||
        call->payload[cnwArgCount] >= proc->proc.paramCount)
        return matchedArg(call, expr, mode, value);
    SymbolRecord *param = astPayloadPtr<SymbolRecord>(call, cnwNextParam);
    if (param == nullptr || typeLow(param->type) != btAny) return matchedArg(call, expr, mode, value);
    bool place = value == zqFalse && astIsAddressable(astSkipPlainRetype(expr));
    ShellArgNote note{proc, param->param.position, expr->dtype, expr->subtype, mode, param->param.mode,
                      false, place};
    // For a procedure "s" declared by its call, "CALL s(x%)" waits as a place and "CALL s(5)"
    // waits as a value. "CALL s(BYVAL x%)" and a string argument do not wait, but are noted all
    // the same.
    note.waits = mode == amAsWritten && param->param.mode == pmByRef && isNumberType(expr->dtype);
    callShells.notes.push_back(note);
    // The last argument is the reverse of place: it tells the waiting argument to remain a value
    // even if it is later reduced to a plain variable.
    if (note.waits) return astAddWaitingCallArg(call, expr, mode, place ? zqFalse : zqTrue);
    return matchedArg(call, expr, mode, value);
}

// Whether what a noted argument passed suits the defined parameter.
bool noteSuits(const ShellArgNote &note, const SymbolRecord *param) {
    bool sameType = typeLow(param->type) == typeLow(note.dtype) && param->subtype == note.subtype;
    // An array was passed through its descriptor, so the definition must take a descriptor of
    // exactly the same element type.
    if (note.paramMode == pmByDesc) return param->param.mode == pmByDesc && sameType;
    if (note.writtenMode == amByVal) return true;
    // An argument that did not wait was already bound by reference with its own type, and nothing
    // will convert it later. The parameter must therefore be by reference and of that same type.
    if (!note.waits) return param->param.mode == pmByRef && sameType;
    if (!isNumberType(param->type)) return false;
    // A by-value parameter, or an argument the callee cannot write back to, takes a converted
    // copy, so any number type will do.
    if (param->param.mode != pmByRef || !note.place) return true;
    // The callee may write into the caller's variable, so class and size must both agree. A 2-byte
    // integer variable suits another 2-byte integer parameter, but not a 4-byte integer, nor a
    // float of whatever size.
    return exprTypeClass(param->type) == exprTypeClass(note.dtype) &&
           symtabTypeSize(param->type, param->subtype) == symtabTypeSize(note.dtype, note.subtype);
}

} // namespace

SyntaxNode *exprParseCallArgNoting(int32_t mode, zqbool listParenMayOpen, zqbool afterCall,
                                   zqbool *asValue) {
    *asValue = zqFalse;
    // Parentheses around a single place matter only in the QB dialect, where they ask for a copy
    // to be passed. In other cases asValue stays false.
    if (!exprIsQb() || lexerTokenId(lfNone) != tokLParen) return exprParseCallArg(mode);
    // Counts the "(" in a row from the current token, which is the first, and stops at four. They
    // must be counted now, because the parse below consumes them.
    int32_t opened = 1;
    while (opened < 4 && lexerLookaheadId(opened, lfNone) == tokLParen) opened++;
    int32_t depth = parser.parenDepth;
    SyntaxNode *expr = exprParseCallArg(mode);
    if (expr == nullptr || !astIsAddressable(astSkipPlainRetype(expr))) return expr;
    // A place with '(' in front of it: every one of them closed around it,
    // but for the list's own '(' left open, or standing for a whole list of
    // one argument after CALL.
    int32_t open = parser.parenDepth - depth;
    // After the parse, one level may still be open, and only if it can be the list's own "(". With
    // any other balance the parentheses are not judged and the argument is passed as written.
    if (open < 0 || open > 1 || (open == 1 && listParenMayOpen == zqFalse)) return expr;
    // One "(" belongs to the list and is not counted against the argument. "CALL p(x)" goes from 1
    // to 0 and passes x itself, while "CALL p((x), y)" goes from 2 to 1 and passes a copy of x. In
    // "p (x)" without CALL the count stays 1, so this too is a copy.
    if (open == 1 || (listParenMayOpen != zqFalse && afterCall != zqFalse && exprAtStatementEnd())) opened--;
    if (opened > 0) *asValue = zqTrue;
    return expr;
}

// Both lists hold plain pointers to symbol records, so they must be emptied before those records
// go away.
void exprCallShellsReset() {
    callShells.open.clear();
    callShells.notes.clear();
}

// Must be called before the arguments of the declaring call are bound. Until then bindArg treats
// the procedure as an ordinary one, and nothing is noted for its definition.
void exprCallShellNote(SymbolRecord *proc) {
    callShells.open.push_back(proc);
}

// Returns zqFalse for a prototype that no call declared. Otherwise it compares the notes with the
// definition, closes the entry and returns zqTrue, whether or not errors were reported.
zqbool exprCallShellDefine(SymbolRecord *proto, SymbolRecord *def) {
    if (!isOpenShell(proto)) return zqFalse;
    std::vector<int32_t> reported;
    for (const ShellArgNote &note : callShells.notes) {
        if (note.proc != proto) continue;
        const SymbolRecord *param = def->proc.params.head;
        while (param != nullptr && param->param.position != note.position) param = param->next;
        if (param == nullptr || noteSuits(note, param)) continue;
        // One error per parameter is enough: if three calls pass something unsuitable in position
        // 2, error 58 appears once.
        if (std::find(reported.begin(), reported.end(), note.position) != reported.end()) continue;
        reported.push_back(note.position);
        diagErrorInParam(proto, note.position, param->id, 58);
    }
    // The notes go together with the entry, so a later call of the procedure is matched against
    // its real parameters.
    std::erase_if(callShells.notes, [proto](const ShellArgNote &n) { return n.proc == proto; });
    std::erase(callShells.open, proto);
    return zqTrue;
}

// On entry the list holds at most what was given ahead of the written arguments, such as the
// object. On return it is empty on every path, its trees having moved into the call or been
// discarded. A closing ")" is left for the caller to eat.
SyntaxNode *procParseArgs(SymbolRecord *qualifier, SymbolRecord *proc, SyntaxNode *ptrExpr, ArgList *list,
                          int32_t flags) {
    // A procedure marked as overloaded but with no further overload after it is handled below as a
    // single one, so its arguments are parsed with the parameter types expected.
    if ((proc->procFlags & pfOverloaded) != 0 && proc->proc.nextOverload != nullptr)
        return overloadedCall(qualifier, proc, ptrExpr, list, flags);
    if (symtabIsVisibleHere(proc) == zqFalse) {
        std::string text = displayNameText(proc);
        diagError((proc->procFlags & pfConstructor) != 0 ? 205 : 202, false, text.c_str());
        astDiscardTree(ptrExpr);
        return replacementCall(proc, list);
    }
    if (!bindMethod(qualifier, proc, list, &flags, &ptrExpr)) {
        astDiscardTree(ptrExpr);
        return replacementCall(proc, list);
    }
    SyntaxNode *call = astMakeCall(proc, ptrExpr);
    for (ArgNode *a = list->head; a != nullptr; a = a->next) {
        SyntaxNode *expr = a->expr;
        a->expr = nullptr;
        if (bindArg(call, expr, a->mode, a->value) == nullptr) {
            astDiscardTree(call);
            return replacementCall(proc, list);
        }
    }
    symtabArgListFree(argPool(), list);
    *list = {0, nullptr, nullptr};

    // Read after the object was bound, so this is the first parameter a written argument can fill.
    // A method with no parameter but THIS has none left here.
    SymbolRecord *param = astPayloadPtr<SymbolRecord>(call, 2);
    bool hasParams = param != nullptr && param->symClass == scParam;
    if (hasParams) {
        int32_t stop = recoveryStop(flags);
        bool equalsSeen = false;
        int32_t given = 0;
        if ((flags & cfNoArgs) == 0 && !atArgListEnd(flags)) {
            for (;;) {
                // Read again for each argument, because binding one moves the call on to its next
                // parameter.
                param = astPayloadPtr<SymbolRecord>(call, 2);
                if (param == nullptr || param->symClass != scParam) {
                    diagError(1, false, nullptr);
                    parseRecoverTo(stop, zqFalse, lfNone, zqFalse);
                    break;
                }
                ParsedArg arg = parseArgument(param, given == 0 && (flags & cfInParens) == 0, (flags & cfAfterCall) != 0,
                                              &equalsSeen);
                given++;
                int32_t mode = checkedMode(param, arg.mode);
                // An argument left out needs a default. Without one, error 1 is given and a zero
                // of the parameter's type takes its place, so that the remaining arguments still
                // meet their own parameters. A variadic parameter may simply receive nothing.
                if (arg.expr == nullptr && param->param.defaultValue == nullptr) {
                    if (paramIsVariadic(param)) break;
                    diagErrorInParam(proc, param->param.position, param->id, 1);
                    arg.expr = astZeroValueFor(param->type, param->subtype);
                }
                // An expression still null here means that the parameter has a default, and the
                // mode -1 asks for it, just as in defaultRemaining.
                if (bindArg(call, arg.expr, arg.expr == nullptr ? -1 : mode, arg.value) == nullptr) {
                    parseRecoverTo(stop, zqFalse, lfNone, zqFalse);
                    astDiscardTree(call);
                    return astCallWithDefaultArgs(proc);
                }
                if (lexerTokenId(lfNone) != tokComma) break;
                lexerAdvance(lfNone);
            }
        }
        warning34Check(given, equalsSeen, proc);
        if (!defaultRemaining(call, proc)) {
            astDiscardTree(call);
            return astCallWithDefaultArgs(proc);
        }
    } else if ((flags & cfInParens) == 0 && lexerTokenId(lfNone) == tokLParen) {
        // A statement call of a procedure without parameters may still write "()". Anything
        // between the parentheses gives error 7 and is passed over up to the ")".
        lexerAdvance(lfNone);
        if (lexerEatToken(tokRParen, lfNone) == zqFalse) {
            diagError(7, false, nullptr);
            parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        }
    }
    return call;
}

static void closeParenOrRecover() {
    if (lexerEatToken(tokRParen, lfNone) != zqFalse) return;
    diagError(7, false, nullptr);
    parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
}

bool exprPropertyHas(SymbolRecord *proc, int32_t mark) {
    SymbolRecord *udt = methodStruct(proc);
    // With no structure to look the mark up in, the property is taken to have the accessor, and no
    // error arises from it.
    if (udt == nullptr || (udt->symClass != scStruct && udt->symClass != scClass)) return true;
    return (udt->udt.options & mark) != 0;
}

SyntaxNode *exprCallInExpr(SymbolRecord *qualifier, SymbolRecord *proc, SyntaxNode *ptrExpr, SyntaxNode *object,
                           int32_t flags) {
    // Set even when no "(" follows. In that case cfNoArgs is added further down, so the parser
    // takes no argument from the tokens after the name.
    flags |= cfInParens;
    ArgList list{0, nullptr, nullptr};
    objectArgument(proc, object, &list, &flags);
    SyntaxNode *call;
    bool paren = lexerTokenId(lfNone) == tokLParen;
    if ((proc->procFlags & pfProperty) != 0) {
        flags |= cfGetter;
        // Whether a "(" follows decides which getter is needed, the indexed one or the plain one.
        // After the error the call is parsed all the same.
        if (!exprPropertyHas(proc, paren ? pamIndexedGetter : pamGetter))
            diagError(paren ? 196 : 194, paren, nullptr);
        if (paren) {
            lexerAdvance(lfNone);
            call = procParseArgs(qualifier, proc, ptrExpr, &list, flags);
            closeParenOrRecover();
        } else {
            call = procParseArgs(qualifier, proc, ptrExpr, &list, flags | cfNoArgs);
        }
    } else if (paren) {
        lexerAdvance(lfNone);
        call = procParseArgs(qualifier, proc, ptrExpr, &list, flags);
        closeParenOrRecover();
    } else {
        call = procParseArgs(qualifier, proc, ptrExpr, &list, flags | cfNoArgs);
    }
    if (call == nullptr) return exprIntZero();
    // Overload choice may have replaced proc, so the result type and the by-reference flag are
    // taken from the procedure actually called.
    SymbolRecord *target = call->sym != nullptr ? call->sym : proc;
    // A procedure without a result cannot stand in an expression. It gives error 17, and an
    // integer zero takes its place.
    if (typeLow(call->dtype) == btAny && typePtrDepth(call->dtype) == 0 &&
        (target->type == btAny || target->type == typeNone)) {
        diagError(17, false, nullptr);
        astDiscardTree(call);
        return exprIntZero();
    }
    // The call yields an address here, so it must be dereferenced before the postfix operators,
    // which then apply to the object referred to and not to its address.
    if ((target->procFlags & pfResultByRef) != 0) call = astDerefByrefResult(call);
    return exprPostfixOps(call, zqFalse, exprFlagSet(efArrayNeedsIndex));
}

SyntaxNode *exprProcAtom(SymbolRecord *qualifier, SymbolRecord *proc, int32_t callFlags) {
    int32_t flags = lfKeyword;
    if ((proc->status & ssRtlProc) != 0) flags = lfCheckSuffixNotString;
    else if ((proc->attrs & saSuffixed) != 0) flags = lfName;
    lexerAdvance(flags);
    return exprCallInExpr(qualifier, proc, nullptr, nullptr, callFlags);
}

SyntaxNode *exprMemberCall(SymbolRecord *proc, SyntaxNode *object, int32_t callFlags) {
    lexerAdvance(lfName);
    // Outside an expression the member call is a statement of its own and goes to the statement
    // parser, which receives the same object and flags.
    if (exprFlagSet(efInExpression)) return exprCallInExpr(nullptr, proc, nullptr, object, callFlags);
    SyntaxNode *node = stmtCallStatement(nullptr, proc, nullptr, object, zqFalse, callFlags);
    return node;
}

SyntaxNode *exprConstructedTemp(SymbolRecord *udt) {
    SymbolRecord *temp = symtabNewTempVar(btStruct, udt);
    // Registered before the constructor's arguments are parsed, so the temporary comes ahead of
    // any others that those arguments add.
    astPendingDtorsAdd(temp);
    bool paren = lexerEatToken(tokLParen, lfNone) != zqFalse;
    ArgList list{0, nullptr, nullptr};
    ArgNode *self = symtabArgListAppend(argPool(), &list, zqFalse);
    self->expr = astMakeVar(temp, 0, temp->type, temp->subtype);
    self->mode = amAsWritten;
    SymbolRecord *ctor = symtabUdtAnyCtor(udt);
    SyntaxNode *call = procParseArgs(nullptr, ctor, nullptr, &list, paren ? 0x50 : 0x70);
    if (paren) closeParenOrRecover();
    // The temporary gets a second variable node here, because the first one now belongs to the
    // constructor call's tree.
    return astMakeCallCtor(call, astMakeVar(temp, 0, temp->type, temp->subtype));
}

// BASE { '.' BASE } '.' member: the structure one or more levels up.
static SymbolRecord *baseStructOrError() {
    SymbolRecord *proc = parser.currentProc;
    if (proc == nullptr || !isMethod(proc)) {
        diagError(294, false, nullptr);
        return nullptr;
    }
    SymbolRecord *udt = methodStruct(proc);
    for (;;) {
        // Each pass starts with BASE as the current token and climbs one level. In a method of C,
        // which extends B, which extends A, "BASE.BASE.x" passes through B and returns A, with x
        // as the current token.
        SymbolRecord *baseField = udt != nullptr ? udt->udt.baseField : nullptr;
        if (baseField == nullptr || baseField->subtype == nullptr) {
            diagError(295, false, nullptr);
            return nullptr;
        }
        udt = baseField->subtype;
        lexerAdvance(lfKeyword | lfNoDottedJoin);
        if (lexerEatToken(tokDot, lfNoDottedJoin) == zqFalse) {
            diagError(120, false, nullptr);
            return nullptr;
        }
        if (lexerTokenId(lfNone) != tokBase) return udt;
    }
}

SyntaxNode *exprBaseMember() {
    SymbolRecord *udt = baseStructOrError();
    // Null here means either that an error was already given for the base or that there is no
    // THIS. Both skip the rest of the statement and yield a zero.
    SymbolRecord *self = udt != nullptr ? exprThisVar() : nullptr;
    if (self == nullptr) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return exprIntZero();
    }
    // The member is looked up in the base and called without virtual dispatch.
    SyntaxNode *object = astMakeVar(self, 0, typeNone, nullptr);
    // THIS may be a pointer or the object itself. Its address is taken in the second case, so that
    // the conversion below starts from a pointer either way.
    if (typePtrDepth(object->dtype) == 0) object = astMakeAddrOf(object);
    // The check can be left out because udt was reached by following the base fields of THIS's own
    // structure.
    object = astMakeConversion(typeAddPtr(btStruct), udt, object, convNoCheck, nullptr);
    // cfNonVirtual keeps bindMethod from dispatching through the virtual table, which could lead
    // back to the overriding method that made this call.
    SyntaxNode *node = exprUdtMember(btStruct, udt, object, exprFlagSet(efArrayNeedsIndex), cfNonVirtual);
    if (node == nullptr) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return exprIntZero();
    }
    return node;
}

SyntaxNode *exprCallThroughPointer(SyntaxNode *ptrNode) {
    if (coreOptionGet(optNullPtrCheck) != 0) ptrNode = astMakeNullPtrCheckHere(ptrNode);
    SymbolRecord *proto = ptrNode->subtype;
    if (proto == nullptr || proto->symClass != scProc) {
        diagError(17, false, nullptr);
        astDiscardTree(ptrNode);
        return exprIntZero();
    }
    bool isSub = typeLow(proto->type) == btAny || proto->type == typeNone;
    // As a statement the call may be of a procedure with or without a result, so this comes before
    // the test that rejects one without a result.
    if (!exprFlagSet(efInExpression)) return stmtCallStatement(nullptr, proto, ptrNode, nullptr, zqTrue, 0);
    if (isSub) {
        diagError(17, false, nullptr);
        astDiscardTree(ptrNode);
        return exprIntZero();
    }
    return exprCallInExpr(nullptr, proto, ptrNode, nullptr, 0);
}
