// ast-arg: call arguments. astAddCallArg binds an argument to the call's
// next parameter and matches it: by value, by reference (the address of the
// argument, or of a temporary holding it), by descriptor (the address of an
// array descriptor) or through the variadic parameter, with the conversions,
// temporaries, copy-backs and constructor calls that this needs. Every
// report made while matching names the argument and the procedure.
#include "ast-areas.h"
#include "ast-arg.h"

#include "ast-call.h"
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast-stmt.h"
#include "ast-typeini.h"
#include "ast.h"
#include "diag.h"
#include "rtl.h"
#include "symb-array.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

// Only the outermost level of matching may convert an argument through a
// cast operator or a constructor.
struct ArgMatchState {
    // Raised while astArgMatch composes the call of a cast operator. A match that runs inside that
    // step finds it above 0 and looks for no further cast, so casts do not chain.
    int32_t castDepth;
    // Raised by udtViaCtor and udtByVal while they compose a copy construction. udtViaCtor gives
    // up when it is not 0, so the arguments of a constructor are not themselves converted through
    // constructors.
    int32_t ctorDepth;
};

// One state for all calls being matched. Every raise is paired with a lowering right after the
// composing call, before any return; a depth left raised would turn these conversions off for all
// later arguments.
static ArgMatchState argState;

static int32_t typeClassOf(uint32_t dtype) {
    return exprTypeClass(dtype);
}

static int32_t typeSizeOf(uint32_t dtype) {
    return exprTypeRow(dtype)->size;
}

static bool isStringKind(uint32_t low) {
    return low == btZstring || low == btWstring || low == btString || low == btFixString;
}

// Reports error 58 and returns false in every case, so a caller can report and fail in one
// expression; "mismatch() ? zqTrue : zqFalse" is therefore zqFalse.
static bool mismatch() {
    diagError(58, false, nullptr);
    return false;
}

// A field stored in part of a unit has no address of its own, so astArgMatch refuses it for a
// by-reference parameter.
static bool isBitfieldAccess(const SyntaxNode *e) {
    return e != nullptr && e->kind == nkField && e->sym != nullptr && e->sym->var.bitWidth > 0;
}

// ---- adding ----

SyntaxNode *astFirstParamArg(const SyntaxNode *call) {
    // The argument list runs in parameter order for ccPascal and backwards otherwise (see
    // linkArg), so the first parameter's ARG is the head in one case and the cnwLastArg word in
    // the other.
    if (call->sym != nullptr && call->sym->proc.callConv == ccPascal) return call->r;
    return astPayloadPtr<SyntaxNode>(call, cnwLastArg);
}

// Returns a copy, so the parameter keeps its own default tree for later calls; null means that the
// parameter has no default. An initialiser list is passed through astInitListCollapseSingle first.
SyntaxNode *astParamDefaultArg(SymbolRecord *param) {
    SyntaxNode *def = param->param.defaultValue;
    if (def == nullptr) return nullptr;
    if (def->kind != nkTypeIni) return astCopyTree(def);
    SyntaxNode *copy = astCopyTree(def);
    return astInitListCollapseSingle(copy);
}

// For arguments a, b, c a ccPascal call appends: r leads a, b, c and cnwLastArg moves on to c.
// Other conventions put each new ARG in front: r leads c, b, a and cnwLastArg stays at a, the
// tail. astFirstParamArg depends on both layouts.
static void linkArg(SyntaxNode *call, SyntaxNode *arg) {
    bool pascal = call->sym->proc.callConv == ccPascal;
    SyntaxNode *last = astPayloadPtr<SyntaxNode>(call, cnwLastArg);
    if (pascal) {
        if (last == nullptr) call->r = arg;
        else last->r = arg;
        astSetPayloadPtr(call, cnwLastArg, arg);
        return;
    }
    arg->r = call->r;
    call->r = arg;
    if (last == nullptr) astSetPayloadPtr(call, cnwLastArg, arg);
}

// Shared body of the three adders. It takes over expr: a refusal before the ARG is made discards
// the tree, and afterwards the ARG holds it. Null tells the caller that the argument was refused.
// When waiting is set, the type matching is left to astMatchWaitingArgs.
static SyntaxNode *addArg(SyntaxNode *call, SyntaxNode *expr, uint32_t dtype, int32_t mode,
                          bool waiting, bool value) {
    if (call == nullptr) {
        astDiscardTree(expr);
        return nullptr;
    }
    SymbolRecord *proc = call->sym;
    int32_t count = int32_t(call->payload[cnwArgCount]);
    // From paramCount on the tail of the parameter list is used, which lets a variadic parameter
    // at its end take any number of arguments. A null parameter, as with an empty list, is
    // reported as error 58.
    SymbolRecord *param = count < proc->proc.paramCount
                              ? astPayloadPtr<SymbolRecord>(call, cnwNextParam)
                              : proc->proc.params.tail;
    if (param == nullptr) {
        diagErrorInParam(proc, count + 1, nullptr, 58);
        astDiscardTree(expr);
        return nullptr;
    }
    // A null expr stands for an omitted argument and takes the parameter's default; without a
    // default the argument is refused.
    if (expr == nullptr) expr = astParamDefaultArg(param);
    if (expr == nullptr) {
        diagErrorInParam(proc, count + 1, nullptr, 58);
        return nullptr;
    }
    // The type passed in serves the const check below and nothing else here; the ARG is matched by
    // the type of its own tree.
    if (dtype == typeNone) dtype = expr->dtype;

    bool isThis = (param->attrs & saThis) != 0;
    // The const check is skipped for the object passed to a constructor or destructor, since a
    // const object must still be constructed and destroyed. A failing object is reported as
    // argument 0 with its own error number.
    if (!(isThis && (proc->procFlags & pfCtorOrDtor) != 0)) {
        int32_t level = 0;
        if (symtabConstMatch(param->type, dtype, param->subtype, expr->subtype, param->param.mode,
                             &level) == zqFalse) {
            if (isThis) diagErrorInParam(proc, 0, nullptr, 276);
            else diagErrorInParam(proc, count + 1, nullptr, 181);
            astDiscardTree(expr);
            return nullptr;
        }
    }

    SyntaxNode *arg = astNewNode(nkArg, astNoType, nullptr);
    // Words not set below must read as 0: a stray anwWaiting would have the argument matched a
    // second time, and a stray anwUdtBytes would give a byte count to an argument that is no
    // structure.
    for (int64_t &word : arg->payload) word = 0;
    arg->sym = param;
    arg->payload[anwMode] = mode;
    arg->payload[anwValue] = value ? 1 : 0;
    arg->l = expr;
    linkArg(call, arg);

    // The mark is set on three levels: on the ARG, on the call so that astMatchWaitingArgs finds
    // it, and on the current procedure's extension. The const check above has already been made;
    // the conversions have not.
    if (waiting) {
        arg->payload[anwWaiting] = 1;
        call->payload[cnwWaitingArgs] = 1;
        if (parser.currentProc != nullptr) {
            symtabEnsureProcExt(parser.currentProc);
            parser.currentProc->proc.ext->waitingArgCalls = 1;
        }
    } else {
        // While the context is pushed, reports name this procedure and argument. It is popped
        // before the result is tested, so a failed match leaves no context behind for later
        // reports.
        diagPushParamContext(proc, -1, count + 1, nullptr);
        zqbool ok = astArgMatch(call, param, arg);
        diagPopParamContext();
        if (!ok) return nullptr;
    }
    call->payload[cnwArgCount] = count + 1;
    // Past the last parameter the word is null, except that the variadic
    // parameter takes every argument that follows.
    if (param->param.mode != pmVarArg) astSetPayloadPtr(call, cnwNextParam, param->next);
    return arg;
}

SyntaxNode *astAddCallArg(SyntaxNode *call, SyntaxNode *expr, uint32_t dtype, int32_t mode) {
    return addArg(call, expr, dtype, mode, false, false);
}

SyntaxNode *astAddCallArgValue(SyntaxNode *call, SyntaxNode *expr, int32_t mode) {
    return addArg(call, expr, typeNone, mode, false, true);
}

SyntaxNode *astAddWaitingCallArg(SyntaxNode *call, SyntaxNode *expr, int32_t mode, zqbool value) {
    return addArg(call, expr, typeNone, mode, true, value != zqFalse);
}

// Walks a whole tree and matches the arguments that were added as waiting. Flags are cleared
// before the matching, so a second walk over the same tree does nothing to them. The arguments of
// an outer call are matched before the calls nested in them.
void astMatchWaitingArgs(SyntaxNode *tree) {
    if (tree == nullptr) return;
    if (tree->kind == nkCall && tree->payload[cnwWaitingArgs] != 0) {
        tree->payload[cnwWaitingArgs] = 0;
        for (SyntaxNode *arg = tree->r; arg != nullptr; arg = arg->r) {
            if (arg->kind != nkArg || arg->payload[anwWaiting] == 0) continue;
            arg->payload[anwWaiting] = 0;
            SymbolRecord *param = arg->sym;
            // The number comes from the parameter's position, because the call's argument count
            // has moved on since this argument was added.
            diagPushParamContext(tree->sym, -1, param->param.position, nullptr);
            if (astArgMatch(tree, param, arg) != zqFalse) arg->l = astRunOptimizerPasses(arg->l);
            diagPopParamContext();
        }
    }
    astMatchWaitingArgs(tree->l);
    // The r word of a CALL leads its ARG chain, so the walk goes along the chain and into each
    // argument's tree. For other kinds r is an ordinary child.
    if (tree->kind != nkCall) astMatchWaitingArgs(tree->r);
    else
        for (SyntaxNode *arg = tree->r; arg != nullptr; arg = arg->r) astMatchWaitingArgs(arg->l);
}

// Puts expr in place of the first parameter's argument and matches it again. It serves constructor
// calls whose object becomes known after they were composed. With no argument to replace, expr is
// discarded; the call is returned either way.
SyntaxNode *astReplaceFirstArgAs(SyntaxNode *call, SyntaxNode *expr, int32_t mode) {
    SyntaxNode *arg = astFirstParamArg(call);
    if (arg == nullptr) {
        astDiscardTree(expr);
        return call;
    }
    astDiscardTree(arg->l);
    arg->l = expr;
    arg->payload[anwMode] = mode;
    // The byte count belonged to the old argument. The match below sets it again if the new one is
    // a structure passed by its bytes.
    arg->payload[anwUdtBytes] = 0;
    SymbolRecord *param = call->sym->proc.params.head;
    if (param != nullptr) astArgMatch(call, param, arg);
    return call;
}

SyntaxNode *astReplaceCurrentArg(SyntaxNode *call, SyntaxNode *expr) {
    return astReplaceFirstArgAs(call, expr, -1);
}

// ---- passing by reference ----

// The address of the argument, typed as a pointer to the parameter's type.
static void passAddress(SymbolRecord *param, SyntaxNode *arg) {
    // The plain retype is dropped first so that the address is taken of the object itself, and the
    // pointer is then given the parameter's type. If that conversion is refused, the unconverted
    // address is passed.
    SyntaxNode *e = astDropPlainRetype(arg->l);
    SyntaxNode *addr = isStringKind(typeLow(e->dtype)) ? astMakeStringAddrOf(e) : astMakeAddrOf(e);
    SyntaxNode *conv =
        astMakeConversion(typeAddPtr(param->type), param->subtype, addr, convNoConstWarning, nullptr);
    arg->l = conv != nullptr ? conv : addr;
    // The address is now the value to pass, so the ARG is marked by-value; left by-reference, it
    // would ask for the address of an address.
    arg->payload[anwMode] = pmByVal;
}

// Whether the argument was written as a value, whatever its tree is now.
static bool writtenAsValue(const SyntaxNode *arg) {
    return arg->payload[anwValue] != 0;
}

// A value that is no place goes through a temporary; a variable that only
// needs a retype is passed itself, so the callee's writes reach it, unless
// it was written as a value.
static void passByRef(SymbolRecord *param, SyntaxNode *arg) {
    SyntaxNode *e = arg->l;
    SyntaxNode *inner = astSkipRetype(e);
    // A call returning a string is left as it stands, with no temporary made and no address taken.
    if (inner != nullptr && inner->kind == nkCall && isStringKind(typeLow(inner->dtype))) return;
    if (writtenAsValue(arg) || !astIsAddressable(astSkipPlainRetype(e))) {
        SymbolRecord *temp = astNewTempVar(e->dtype, e->subtype);
        // The initialising assignment becomes the argument, and passAddress then takes the address
        // through it, so the temporary is filled before the callee sees it. If no assignment could
        // be made, the temporary's VAR stands in.
        arg->l = astMakeAssign(astMakeVar(temp, 0, e->dtype, e->subtype), e,
                               assignInit | assignNoCheck);
        if (arg->l == nullptr) arg->l = astMakeVar(temp, 0, temp->type, temp->subtype);
    }
    passAddress(param, arg);
}

// ---- strings ----

// A string argument as a pointer to its characters. Runtime procedures take
// string descriptors, so nothing happens for them unless forced.
static SyntaxNode *stringToPointer(SyntaxNode *call, SyntaxNode *e, bool forced);

// A STRING temporary holding a copy of expr, optionally written back to expr
// after the call.
static SyntaxNode *stringTemp(SyntaxNode *call, SyntaxNode *e, bool copyBack) {
    SymbolRecord *temp = astNewTempVar(btString, nullptr);
    // Registered as a pending destruction, so that the text held by the temporary is released
    // later by whoever flushes the list.
    astPendingDtorsAdd(temp);
    // The copy-back target is copied before the assignment below takes over e; one tree must not
    // hang under two parents.
    if (copyBack) astCallAddCopyBack(call, temp, astRunOptimizerPasses(astCopyTree(e)));
    // The clear runs ahead of the assignment, so that assigning to the new STRING does not find
    // leftover bytes in its descriptor. The VAR linked last is what the whole tree stands for.
    SyntaxNode *clear = astComposeVarClear(temp);
    SyntaxNode *assign = rtlBuildStringAssign(astMakeVar(temp, 0, btString, nullptr), e, 0);
    return astMakeLink(astMakeLink(clear, assign, 0), astMakeVar(temp, 0, btString, nullptr), 2);
}

// A wide string returned by a call: kept in a temporary that owns the text.
static SyntaxNode *wstrResultTemp(SyntaxNode *e) {
    uint32_t ptrType = typeAddPtr(btWstring);
    SymbolRecord *temp = astNewTempVar(ptrType, nullptr);
    temp->status |= ssEmitted;
    astPendingDtorsAdd(temp);
    // Retyped as a pointer, the call's result is stored by a pointer assignment, which moves the
    // address and copies no characters. The temporary then owns the text, and its pending
    // destruction takes care of it.
    astSetTypeDeep(e, ptrType, nullptr);
    SyntaxNode *assign = astMakeAssign(astMakeVar(temp, 0, ptrType, nullptr), e, assignInit);
    return assign != nullptr ? assign : astMakeVar(temp, 0, ptrType, nullptr);
}

static SyntaxNode *stringToPointer(SyntaxNode *call, SyntaxNode *e, bool forced) {
    // The unforced case keeps strings whole for runtime procedures; astArgMatch forces the
    // conversion when the parameter itself asks for characters.
    if (!forced && call->payload[cnwRuntime] != 0) return e;
    switch (typeLow(e->dtype)) {
    case btString:
        // The characters of a returned STRING must outlive the expression that made them, so the
        // result is first held in a temporary. A variable's data address is taken directly.
        if (astSkipRetype(e)->kind == nkCall) e = stringTemp(call, e, false);
        return astComposeStrDataAddr(e);
    case btFixString: {
        SyntaxNode *addr = astMakeStringAddrOf(e);
        // The address of a fixed-length string is retyped as a ZSTRING pointer without checks,
        // since both lead to plain characters.
        SyntaxNode *conv = astMakeConversion(typeAddPtr(btZstring), nullptr, addr, convNoCheck, nullptr);
        return conv != nullptr ? conv : addr;
    }
    case btZstring: return astMakeStringAddrOf(e);
    case btWstring:
        if (astSkipRetype(e)->kind == nkCall) return wstrResultTemp(e);
        return astMakeStringAddrOf(e);
    default: return e;
    }
}

// Chooses what stands for the argument of a STRING parameter. A STRING variable passed by
// reference is used itself, so the callee's writes reach it; nearly everything else becomes a
// STRING temporary, and by-value parameters get one in every case.
static SyntaxNode *stringForStringParam(SyntaxNode *call, SymbolRecord *param, SyntaxNode *e) {
    uint32_t at = typeLow(e->dtype);
    bool byRef = param->param.mode == pmByRef;
    bool isCall = astSkipRetype(e)->kind == nkCall;
    if (call->payload[cnwRuntime] != 0 && byRef) {
        // A runtime procedure taking a descriptor by reference gets a temporary descriptor for
        // zero-ended and fixed-length text, and a STRING returned by a call is handed on as it is.
        if (at == btZstring || at == btFixString) return rtlBuildStrTempDesc(e);
        if (at == btString && isCall) return e;
    }
    if (byRef) {
        if (at == btString && !isCall) return e;
        // A fixed-length string has no STRING descriptor, so the callee works on a temporary: temp
        // = arg, the call, then arg = temp. Without the copy-back the callee's writes would be
        // lost.
        if (at == btFixString) return stringTemp(call, e, true);
    }
    return stringTemp(call, e, false);
}

static bool matchString(SyntaxNode *call, SymbolRecord *param, SyntaxNode *arg) {
    if (!isStringKind(typeLow(arg->l->dtype))) return mismatch();
    // An argument written as a value is copied even if it is a STRING variable, which
    // stringForStringParam would pass itself. A call result needs no such protection, as no
    // variable stands behind it.
    SyntaxNode *e = writtenAsValue(arg) && astSkipRetype(arg->l)->kind != nkCall
                        ? stringTemp(call, arg->l, false)
                        : stringForStringParam(call, param, arg->l);
    if (e == nullptr) return false;
    arg->l = e;
    // A bare call result goes on without its address being taken. A by-value STRING also travels
    // as an address, but that of the copy made above, so the callee cannot change the original.
    if (param->param.mode == pmByRef) {
        if (astSkipRetype(e)->kind != nkCall) passAddress(param, arg);
    } else {
        passAddress(param, arg);
    }
    return true;
}

// ---- ANY, variadic ----

static void matchAnyByRef(SyntaxNode *call, SymbolRecord *param, SyntaxNode *arg) {
    // An argument marked by-value for an ANY parameter is itself the address to pass, so no
    // address is taken; strings become pointers to their characters, except for runtime
    // procedures.
    if (arg->payload[anwMode] == pmByVal) {
        arg->l = stringToPointer(call, arg->l, false);
        return;
    }
    SyntaxNode *value = astSkipPlainRetype(arg->l);
    // Outside the dlQb dialect a constant or OFFSET is taken as the address itself: a literal 0
    // arrives as a null pointer, not as the address of a temporary holding 0.
    if (coreOptionGet(optDialect) != dlQb && (value->kind == nkConst || value->kind == nkOffset))
        return;
    passByRef(param, arg);
}

// With no declared type to convert to, the argument gets the widening that C applies to variadic
// arguments. Strings become character pointers, and structures end in the mismatch of the default
// case.
static bool matchVariadic(SyntaxNode *call, SyntaxNode *arg) {
    SyntaxNode *e = arg->l;
    uint32_t at = typeLow(e->dtype);
    switch (typeClassOf(e->dtype)) {
    case typeClassInteger:
        // ZSTRING and WSTRING can come out with the integer type class, so they are caught before
        // the size test, which would otherwise treat them as small integers.
        if (at == btZstring || at == btWstring) {
            arg->l = stringToPointer(call, e, false);
        } else if (typeSizeOf(e->dtype) < 4) {
            // The signedness is kept in the widening: a 2-byte 65535 stays 65535 if unsigned,
            // while the same bits in a signed type stay -1.
            bool isSigned = exprTypeRow(e->dtype)->isSigned != zqFalse;
            SyntaxNode *conv = astMakeConversion(isSigned ? btLong : btUlong, nullptr, e, 0, nullptr);
            if (conv != nullptr) arg->l = conv;
        }
        return true;
    case typeClassFloat:
        if (at == btSingle) {
            SyntaxNode *conv = astMakeConversion(btDouble, nullptr, e, 0, nullptr);
            if (conv != nullptr) arg->l = conv;
        }
        return true;
    case typeClassString: arg->l = stringToPointer(call, e, false); return true;
    default: return mismatch();
    }
}

// ---- descriptors ----

static bool dimsMatch(int32_t a, int32_t b) {
    // -1 stands for a dimension count that is not fixed and agrees with any other: 2 against -1
    // matches, 2 against 1 does not.
    return a == b || a == -1 || b == -1;
}

// Whether an array of sym's elements can stand for the parameter: elements
// of a fixed-length string kind must be as long as the parameter's, which
// indexes them and writes them by its own length.
static bool elementLengthsMatch(const SymbolRecord *param, const SymbolRecord *sym) {
    uint32_t low = typeLow(sym->type);
    if (low != btZstring && low != btWstring && low != btFixString) return true;
    return sym->length == symtabParamElementLength(param);
}

// A descriptor for a fixed-size array field, made and filled in place.
static SyntaxNode *fieldArrayDesc(SyntaxNode *fieldExpr, SymbolRecord *field) {
    SymbolRecord *desc = symtabCreateArrayDescVar(field);
    if (desc == nullptr) return nullptr;
    SyntaxNode *ini = astComposeArrayDescInit(desc, field, fieldExpr);
    SyntaxNode *init = ini != nullptr ? astInitListAssignVar(desc, ini, zqTrue, assignInit) : nullptr;
    // The descriptor is declared and then filled, and both steps hang on the link whose value is
    // the descriptor's address. The argument thus carries its own set-up code.
    SyntaxNode *decl = astMakeLink(astMakeDecl(desc, zqFalse), init, 0);
    return astMakeLink(astMakeAddrOf(astMakeVar(desc, 0, desc->type, desc->subtype)), decl, 1);
}

// Finds or makes the descriptor for an array argument. A plain false leaves the report to
// astArgMatch, which calls mismatch() for it.
static bool matchDescriptor(SyntaxNode *call, SymbolRecord *param, SyntaxNode *arg) {
    // An argument marked by-value is taken to be the descriptor's address already and is not
    // checked further.
    if (arg->payload[anwMode] == pmByVal) return true;
    SyntaxNode *e = arg->l = astStripWholeArray(arg->l);
    SymbolRecord *sym = e->sym;
    if (sym == nullptr || (e->kind != nkVar && e->kind != nkField)) return false;
    // Runtime procedures and ANY parameters accept arrays of any element type. For the others
    // class, size and string length must agree, because the callee steps through the array by its
    // own element size.
    if (call->payload[cnwRuntime] == 0 && typeLow(param->type) != btAny) {
        if (typeClassOf(e->dtype) != typeClassOf(param->type) ||
            typeSizeOf(e->dtype) != typeSizeOf(param->type) || !elementLengthsMatch(param, sym))
            return false;
    }
    // The structure types must be identical here; even a derived type is refused, as its elements
    // may be longer than those the callee steps by.
    if (typeLow(e->dtype) == btStruct && typeLow(param->type) == btStruct &&
        e->subtype != param->subtype)
        return mismatch();
    int32_t paramDims = param->param.dimCount;
    // An array that came in by descriptor is a parameter already holding the descriptor's address.
    // It is retyped as that pointer and passed on, with no new address taken.
    if (e->kind == nkVar && (sym->attrs & saParamByDesc) != 0) {
        if (!dimsMatch(sym->var.dimCount, paramDims)) return false;
        astSetTypeDeep(e, typeAddPtr(btStruct), sym->var.descType);
        return true;
    }
    if (e->kind == nkVar) {
        if (sym->var.descriptor == nullptr || !dimsMatch(sym->var.dimCount, paramDims)) return false;
        SymbolRecord *desc = sym->var.descriptor;
        // The array expression is dropped, since its descriptor is a separate variable and the
        // address of that is what the callee needs.
        astDiscardTree(e);
        arg->l = astMakeAddrOf(astMakeVar(desc, 0, desc->type, desc->subtype));
        return true;
    }
    // A dynamic array field is its own descriptor inside the record, so the field is retyped as
    // the descriptor structure and its address is passed.
    if ((sym->attrs & saDynamic) != 0) {
        if (!dimsMatch(sym->var.dimCount, paramDims)) return false;
        astSetTypeDeep(e, btStruct, sym->var.descType != nullptr ? sym->var.descType : sym->subtype);
        arg->l = astMakeAddrOf(e);
        return true;
    }
    // A fixed-size array field has no descriptor in the record, so one is built for this argument.
    if (sym->var.dimCount > 0) {
        if (!dimsMatch(sym->var.dimCount, paramDims)) return false;
        SyntaxNode *desc = fieldArrayDesc(e, sym);
        if (desc == nullptr) return false;
        arg->l = desc;
        return true;
    }
    return false;
}

// ---- structures ----

static bool udtByVal(SymbolRecord *param, SyntaxNode *arg);

static bool udtViaCtor(SymbolRecord *param, SyntaxNode *arg) {
    // Tries to build the parameter's type from the argument with a constructor. On false arg->l is
    // still the original tree, so the caller can go on to another conversion.
    if (!symtabSymHasCtor(param) || argState.ctorDepth != 0) return false;
    zqbool isCtor = zqFalse;
    argState.ctorDepth++;
    SyntaxNode *ctorCall =
        astComposeCopyConstruct(param, astCopyTree(arg->l), int32_t(arg->payload[anwMode]), &isCtor);
    argState.ctorDepth--;
    if (!isCtor) {
        astDiscardTree(ctorCall);
        return false;
    }
    if (ctorCall == nullptr) return false;
    astDiscardTree(arg->l);
    SymbolRecord *temp = astNewTempVar(btStruct, param->subtype);
    astPendingDtorsAdd(temp);
    // The constructor call was composed before its object existed; its first argument is now
    // replaced by the temporary to be constructed.
    astReplaceCurrentArg(ctorCall, astMakeVar(temp, 0, temp->type, temp->subtype));
    arg->l = astMakeCallCtor(ctorCall, astMakeVar(temp, 0, temp->type, temp->subtype));
    // The mode written for the original argument no longer applies to the constructed object,
    // which is passed the way the parameter asks.
    arg->payload[anwMode] = -1;
    if (param->param.mode == pmByVal) return udtByVal(param, arg);
    passAddress(param, arg);
    return true;
}

static bool udtByVal(SymbolRecord *param, SyntaxNode *arg) {
    SyntaxNode *e = arg->l;
    SymbolRecord *udt = param->subtype;
    // A plain structure is passed by its bytes, with anwUdtBytes holding its length. Other types
    // take the path below, where a copy is constructed and its address is passed.
    if (symtabUdtIsPlain(udt)) {
        SyntaxNode *inner = astSkipRetype(e);
        if (inner->kind == nkCall && astCallResultTemp(inner) != nullptr) {
            arg->l = astCallHiddenResultValue(astDropPlainRetype(e));
            arg->payload[anwUdtBytes] = udt->length;
        } else if (inner->kind == nkCall) {
            // A call without a hidden result temporary returns the structure as a value of its
            // real type, so the tree takes that type and no byte count is set.
            astSetTypeDeep(e, inner->sym->proc.realType, inner->sym->proc.realSubtype);
        } else {
            arg->payload[anwUdtBytes] = udt->length;
        }
        return true;
    }
    // The caller makes the callee's private copy in a temporary and registers its destruction.
    // Writes by the callee change this copy and not the argument.
    SymbolRecord *temp = astNewTempVar(btStruct, udt);
    astPendingDtorsAdd(temp);
    SyntaxNode *filled;
    // An initialiser list is written straight into the temporary, which saves constructing an
    // object and then copying it.
    if (e->kind == nkTypeIni) {
        filled = astMakeLink(astInitListAssignVar(temp, e, zqTrue, assignInit),
                             astMakeVar(temp, 0, temp->type, temp->subtype), 2);
    } else {
        zqbool isCtor = zqFalse;
        // Raised without testing it: the copy itself is needed at any depth, but matching done
        // inside must not begin a conversion through another constructor.
        argState.ctorDepth++;
        SyntaxNode *ctorCall = astComposeCopyConstruct(param, astCopyTree(e), -1, &isCtor);
        argState.ctorDepth--;
        if (isCtor && ctorCall != nullptr) {
            astDiscardTree(e);
            astReplaceCurrentArg(ctorCall, astMakeVar(temp, 0, temp->type, temp->subtype));
            filled = astMakeCallCtor(ctorCall, astMakeVar(temp, 0, temp->type, temp->subtype));
        } else {
            // With no constructor to call, the copy is an initialising assignment. Here e is moved
            // into the tree, while the branch above discards it because the constructor call holds
            // a copy.
            astDiscardTree(ctorCall);
            SyntaxNode *assign =
                astMakeAssign(astMakeVar(temp, 0, temp->type, temp->subtype), e, assignInit);
            filled = astMakeLink(assign, astMakeVar(temp, 0, temp->type, temp->subtype), 2);
        }
    }
    arg->l = filled;
    passAddress(param, arg);
    return true;
}

static bool matchUdt(SymbolRecord *param, SyntaxNode *arg) {
    SyntaxNode *e = arg->l;
    if (typeLow(e->dtype) != btStruct) {
        if (udtViaCtor(param, arg)) return true;
        return mismatch();
    }
    if (e->subtype != param->subtype) {
        // An argument whose type derives from the parameter's is converted in place and not
        // rebuilt by a constructor, so a by-reference callee works on the caller's own object.
        if (symtabBaseDepth(e->subtype, param->subtype) != 0) {
            SyntaxNode *conv = astMakeConversion(param->type, param->subtype, e, 0, nullptr);
            if (conv == nullptr) return mismatch();
            arg->l = e = conv;
        } else {
            // For unrelated types the constructor is tried before the general conversion; if both
            // fail, the mismatch is reported.
            if (udtViaCtor(param, arg)) return true;
            SyntaxNode *conv = astMakeConversion(param->type, param->subtype, e, 0, nullptr);
            if (conv == nullptr) return mismatch();
            arg->l = e = conv;
        }
    }
    if (param->param.mode == pmByRef) {
        e = arg->l = astDropPlainRetype(e);
        // Such a call leaves its result in no memory, so there is no address to pass. The result
        // is stored in a temporary first, without an overloaded assignment since the temporary
        // holds no object yet, and the linked address is passed as the value.
        if (e->kind == nkCall && astCallResultTemp(e) == nullptr) {
            SymbolRecord *temp = astNewTempVar(btStruct, e->subtype);
            SyntaxNode *store = astMakeAssign(astMakeVar(temp, 0, temp->type, temp->subtype), e,
                                              assignInit | assignNoOverload);
            arg->l = astMakeLink(store, astMakeAddrOf(astMakeVar(temp, 0, temp->type, temp->subtype)),
                                 2);
            arg->payload[anwMode] = pmByVal;
        } else {
            passAddress(param, arg);
        }
        return true;
    }
    return udtByVal(param, arg);
}

// ---- matching ----

zqbool astArgMatch(SyntaxNode *call, SymbolRecord *param, SyntaxNode *arg) {
    // Matches one argument to its parameter and rewrites arg->l into what is passed. The order
    // matters: descriptor, variadic and ANY parameters need no type match, a cast operator runs
    // before the type is looked at, then come strings and structures, and the scalar rules close
    // the match.
    arg->l = astFoldLiteralConcat(arg->l);
    if (arg->l == nullptr) return zqFalse;
    int32_t pmode = param->param.mode;
    uint32_t pt = typeLow(param->type);

    switch (pmode) {
    case pmByDesc: return matchDescriptor(call, param, arg) ? zqTrue : (mismatch(), zqFalse);
    case pmVarArg: return matchVariadic(call, arg) ? zqTrue : zqFalse;
    case pmByRef:
        if (pt == btAny) {
            matchAnyByRef(call, param, arg);
            return zqTrue;
        }
        if (arg->payload[anwMode] == pmByVal) {
            // By-value for a by-reference parameter means that the argument is the address. It
            // must be an integer-class value of pointer size: with 8-byte pointers an 8-byte value
            // passes and a 4-byte one is refused.
            bool ok = typeClassOf(arg->l->dtype) == typeClassInteger &&
                      symtabTypeSize(arg->l->dtype, arg->l->subtype) == core.ptrByteSize;
            return ok ? zqTrue : (mismatch(), zqFalse);
        }
        if (isBitfieldAccess(arg->l)) return mismatch() ? zqTrue : zqFalse;
        break;
    default: break;
    }

    // The cast's result replaces the argument before the checks below, so it is matched as if it
    // had been written there. Without a fitting cast the structure goes on unchanged.
    if (typeLow(arg->l->dtype) == btStruct && argState.castDepth == 0) {
        zqbool failed = zqFalse;
        SymbolRecord *cast =
            astFindCastOverload(param->type, param->subtype, arg->l, zqFalse, &failed);
        if (cast != nullptr) {
            argState.castDepth++;
            arg->l = astComposeProcCall(cast, arg->l, nullptr, nullptr);
            argState.castDepth--;
            if (arg->l == nullptr) return zqFalse;
        }
    }

    if (pt == btString) return matchString(call, param, arg) ? zqTrue : zqFalse;
    if (pt == btZstring || pt == btWstring) {
        if (!isStringKind(typeLow(arg->l->dtype))) return mismatch() ? zqTrue : zqFalse;
    }
    if (pt == btStruct) return matchUdt(param, arg) ? zqTrue : zqFalse;

    SyntaxNode *e = arg->l;
    uint32_t at = typeLow(e->dtype);
    if (isStringKind(at)) {
        bool toZ = pt == btZstring || pt == typeAddPtr(btZstring);
        bool toW = pt == btWstring || pt == typeAddPtr(btWstring);
        // Text of the other character width is converted first, because the callee reads the
        // characters in its own width. Both the string type and one pointer to it count as a
        // character parameter.
        if (toZ) {
            if (at == btWstring) e = rtlBuildToString(e, zqFalse);
        } else if (toW) {
            if (at != btWstring) e = rtlBuildToWstring(e);
        } else {
            return mismatch() ? zqTrue : zqFalse;
        }
        if (e == nullptr) {
            arg->l = nullptr;
            return zqFalse;
        }
        // Forced, because this parameter wants characters and not a descriptor, even in a runtime
        // procedure.
        e = stringToPointer(call, e, true);
        // A pointer parameter takes the pointer itself. A ZSTRING or WSTRING parameter gets the
        // text behind it, so that the by-reference step at the end can take its address again.
        if (!exprIsPointer(pt)) e = astMakeDeref(e, typeNone, nullptr, 0);
        arg->l = e;
        at = typeLow(e->dtype);
    } else if (at == btStruct) {
        return mismatch() ? zqTrue : zqFalse;
    }

    if ((typeBase(pt) == btEnum || typeBase(at) == btEnum) && typeClassOf(pt) != typeClassOf(at))
        diagWarning(5, nullptr, 0, nullptr);

    if (exprIsPointer(pt)) {
        // Pointers that do not fit mostly give a warning and go on: 1 for an integer the hook does
        // not allow, 3 for a pointer to another type. The exception is a base-type pointer for a
        // parameter pointing to a derived type, an error because the object may lack the derived
        // fields.
        if (!astPtrAssignCompatible(param->type, param->subtype, pmode, e)) {
            if (!exprIsPointer(at)) {
                if (symtabTreeHooks.intToPtrAllowed == nullptr ||
                    !symtabTreeHooks.intToPtrAllowed(param->type, e))
                    diagWarning(1, nullptr, 0, nullptr);
            } else if (typeBase(pt) == btStruct && typeBase(at) == btStruct &&
                       symtabBaseDepth(param->subtype, e->subtype) > 0) {
                diagError(24, false, nullptr);
                return zqFalse;
            } else {
                diagWarning(3, nullptr, 0, nullptr);
            }
        }
    } else if (exprIsPointer(at)) {
        diagWarning(2, nullptr, 0, nullptr);
    }

    if (at != pt || e->subtype != param->subtype) {
        bool differ = typeClassOf(at) != typeClassOf(pt) || typeSizeOf(at) != typeSizeOf(pt);
        // A variable of another class or size cannot be passed by reference, since the callee
        // would read and write it by the parameter's size: a 2-byte variable for a 4-byte
        // parameter is refused. Written as a value, it is converted and goes through a temporary.
        if (differ && pmode == pmByRef && !writtenAsValue(arg) && astIsAddressable(astSkipPlainRetype(e)))
            return mismatch() ? zqTrue : zqFalse;
        SyntaxNode *conv = astMakeConversion(param->type, param->subtype, e, 0, nullptr);
        if (conv == nullptr) {
            diagError(24, false, nullptr);
            return zqFalse;
        }
        arg->l = conv;
    }
    // Comes after the conversion so that the address has the parameter's type. passByRef looks
    // through a plain retype, so a variable differing only in its type name is still passed
    // itself.
    if (pmode == pmByRef) passByRef(param, arg);
    return zqTrue;
}
