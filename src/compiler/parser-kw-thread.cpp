// parser-kw-thread: THREADCALL and the variadic-argument access of CDECL
// procedures with a "..." parameter: VA_FIRST, CVA_ARG, CVA_START, CVA_END
// and CVA_COPY. Where the target's variadic list is a plain pointer they
// become pointer arithmetic on the argument area, else the backend's
// va-macros.
#include <strings.h>

#include "ast-areas.h"
#include "ast-decl.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser-expr.h"
#include "parser.h"
#include "rtl-system-thread.h"
#include "symb-lookup.h"
#include "symb-type.h"
#include "symb.h"

namespace {

// The result lets each caller choose its recovery: CVA_ARG skips to ")" and yields 0, while the
// CVA statements skip and return false.
bool requireOpen() {
    if (lexerEatToken('(', lfNone)) return true;
    diagError(6, false, nullptr);
    return false;
}

// A missing comma is reported but nothing is skipped, so the next operand is parsed as if the
// comma had been there.
void requireComma() {
    if (!lexerEatToken(',', lfNone)) diagError(16, false, nullptr);
}

void requireClose() {
    if (!lexerEatToken(')', lfNone)) {
        diagError(7, false, nullptr);
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
    }
}

// Value returned after a reported error, so that the surrounding expression still gets a tree to
// work with.
SyntaxNode *intZero() {
    return astMakeIntConst(0, btInteger, nullptr);
}

// The last named parameter of the current CDECL procedure whose last
// parameter is "...", with its variable; false elsewhere.
bool vaContext(SymbolRecord **proc, SymbolRecord **param, SymbolRecord **var) {
    // The three outputs are written only once every test has passed; exprVaFirst leaves its
    // variables uninitialised and therefore has to return at once on false.
    SymbolRecord *p = parser.currentProc;
    if (p == nullptr || (p->status & ssMainProc) != 0 || p->symClass != scProc) return false;
    if (p->proc.callConv != ccCdecl) return false;
    SymbolRecord *last = p->proc.params.tail;
    // A procedure whose sole parameter is "..." fails here too: without a named parameter before
    // it there is no anchor for the argument area.
    if (last == nullptr || last->param.mode != pmVarArg || last->prev == nullptr) return false;
    SymbolRecord *named = last->prev;
    if (named->param.var == nullptr) return false;
    *proc = p;
    *param = named;
    *var = named->param.var;
    return true;
}

// Callers split on this value: 0 and 1 use pointer arithmetic, 2 and above use the va-macros. Kind
// 0 can still reach them, because vaCheckList lets ANY PTR and structure operands through.
int32_t listKind(const SyntaxNode *list) {
    return symtabVaListKind(list->dtype, list->subtype);
}

// A variadic list operand: false after reporting.
bool vaCheckList(const SyntaxNode *list, bool constAllowed) {
    if (list == nullptr) {
        diagError(14, false, nullptr);
        return false;
    }
    // Only the outermost level is tested for CONST. The source of CVA_COPY passes constAllowed,
    // since it is read and not changed.
    if (!constAllowed && typeIsConstAt(list->dtype, 0)) {
        diagError(119, false, nullptr);
        return false;
    }
    int32_t base = typeBase(list->dtype);
    if (base != btAny && base != btStruct && listKind(list) == 0) {
        diagError(24, false, nullptr);
        return false;
    }
    // ANY passed the previous test whatever its pointer depth; here only ANY with at least one
    // pointer level is let through.
    if (base == btAny && typePtrDepth(list->dtype) == 0) {
        diagError(24, false, nullptr);
        return false;
    }
    return true;
}

// Nodes typed as the target's variadic list get the list's own base type.
void vaRetypeList(SyntaxNode *tree) {
    // Recurses through both children, even below a node that was already retyped, so list nodes
    // nested in a larger expression are converted as well.
    if (tree == nullptr) return;
    int32_t kind = symtabVaListKind(tree->dtype, tree->subtype);
    // For these kinds one pointer level is dropped before the base type is replaced; from kind 3
    // on the pointer depth is kept.
    if (kind == 1 || kind == 2) {
        tree->dtype = (typeRemovePtr(tree->dtype) & ~typeBaseMask) | btVaList;
    } else if (kind >= 3) {
        // A kind 3 list that is itself a BYVAL parameter keeps its declared type.
        bool byvalParam = kind == 3 && tree->kind == nkVar && tree->sym != nullptr &&
                          (tree->sym->attrs & saParamByVal) != 0;
        if (!byvalParam) tree->dtype = (tree->dtype & ~typeBaseMask) | btVaList;
    }
    vaRetypeList(tree->l);
    vaRetypeList(tree->r);
}

// A positive recorded length takes precedence over the size computed from the type.
int64_t paramLength(const SymbolRecord *param) {
    if (param->length > 0) return param->length;
    return symtabTypeSize(param->type, param->subtype);
}

// ANY PTR address of the last named parameter plus its length: the first
// variadic argument on a stack argument area.
SyntaxNode *firstVarArgAddress(SymbolRecord *param, SymbolRecord *var) {
    SyntaxNode *addr = astMakeAddrOf(astMakeVar(var, 0, var->type, var->subtype));
    addr = astMakeConversion(typeAddPtr(btAny), nullptr, addr, 0, nullptr);
    SyntaxNode *len = astMakeIntConst(paramLength(param), btUinteger, nullptr);
    return astMakeBinOp(opAdd, addr, len, nullptr, bopNoUdtRetry);
}

// Null means that the error has been reported and the tree discarded, so callers just recover and
// do not report again.
SyntaxNode *parseList(bool constAllowed) {
    SyntaxNode *list = exprLvalueParse(0);
    if (!vaCheckList(list, constAllowed)) {
        astDiscardTree(list);
        return nullptr;
    }
    return list;
}

} // namespace

// THREADCALL sub [(arguments)]
SyntaxNode *exprThreadCall() {
    lexerAdvance(lfCheckSuffix);
    SymbolRecord *ns = nullptr;
    LookupResult *chain = identLookupQualified(&ns, qlfExpression);
    if (chain == nullptr) return nullptr;
    SymbolRecord *proc = symtabChainFindClass(chain, scProc);
    // Only a procedure without a result qualifies, its type being ANY or none; a function gets
    // error 289.
    if (proc == nullptr || !(typeLow(proc->type) == btAny || proc->type == typeNone)) {
        diagError(289, false, nullptr);
        return nullptr;
    }
    lexerAdvance(lfCheckSuffixDialect);
    bool paren = lexerTokenId(lfNone) == '(';
    // Parentheses may be left out only for a sub that declares no parameters at all.
    if (!paren && proc->proc.paramCount > 0) {
        diagError(6, false, nullptr);
        return nullptr;
    }
    ArgList list{0, nullptr, nullptr};
    SyntaxNode *call;
    if (paren) {
        lexerAdvance(lfNone);
        // The depth is set to 1 just for the argument list and restored before the ")" test, so
        // the error return below leaves the parser state intact too.
        int32_t depth = parser.parenDepth;
        parser.parenDepth = 1;
        call = procParseArgs(ns, proc, nullptr, &list, cfInParens);
        parser.parenDepth = depth;
        if (!lexerEatToken(')', lfNone)) {
            diagError(7, false, nullptr);
            astDiscardTree(call);
            return nullptr;
        }
    } else {
        call = procParseArgs(ns, proc, nullptr, &list, cfNoArgs);
    }
    return rtlBuildThreadCall(call);
}

// VA_FIRST [()]
SyntaxNode *exprVaFirst() {
    SymbolRecord *proc, *param, *var;
    // Tested before any token is consumed, so on null the keyword is still current and the caller
    // can try another meaning.
    if (!vaContext(&proc, &param, &var)) return nullptr;
    lexerAdvance(lfCheckSuffix);
    if (lexerEatToken('(', lfNone)) requireClose();
    // The parentheses are consumed first, so parsing goes on after VA_FIRST even when the gcc
    // backend refuses it.
    if (core.optionValues.backend == beGcc) {
        diagError(286, true, nullptr);
        return intZero();
    }
    return firstVarArgAddress(param, var);
}

// CVA_ARG(list, type)
SyntaxNode *exprCvaArg() {
    lexerAdvance(lfCheckSuffix);
    if (!requireOpen()) {
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        return intZero();
    }
    SyntaxNode *list = parseList(false);
    uint32_t dtype = 0;
    SymbolRecord *subtype = nullptr;
    int64_t length = 0;
    zqbool lengthGiven = zqFalse;
    bool typeOk = false;
    if (list != nullptr) {
        requireComma();
        typeOk = declDataTypeSpec(&dtype, &subtype, &length, &lengthGiven, dtsStringNeedsPtr);
        if (!typeOk) diagError(9, false, nullptr);
    }
    if (list == nullptr || !typeOk) {
        astDiscardTree(list);
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        return intZero();
    }
    requireClose();
    // Here the macro both reads the argument and moves the list, so none of the pointer steps
    // below are needed.
    if (listKind(list) > 1) {
        vaRetypeList(list);
        return astMakeVaMacro(opVaArg, list, nullptr, dtype, subtype);
    }
    // The list expression is used three times below: as assignment target, in the sum and in the
    // read. A call inside it would run each time, so it is evaluated beforehand in "pre".
    SyntaxNode *pre = nullptr;
    if (astTreeHasCall(list))
        pre = astIsAddressable(list) ? astSpillToTemp(&list) : astIsolateSideEffects(&list);
    int64_t ptrSize = symtabTypeSize(typeAddPtr(btAny), nullptr);
    int64_t size = symtabTypeSize(dtype, subtype);
    // Rounds the size up to whole pointer slots. With 8-byte pointers a 12-byte type gives (12 +
    // 7) / 8 * 8 = 16, and a 1-byte type gives 8.
    int64_t step = (size + ptrSize - 1) / ptrSize * ptrSize;
    SyntaxNode *advance = astMakeAssign(
        astCopyTree(list),
        astMakeBinOp(opAdd, astCopyTree(list), astMakeIntConst(step, btInteger, nullptr), nullptr,
                     bopNoUdtRetry),
        assignNoCheck);
    // The list has already moved when the value is read, so the step is taken off again. A list at
    // 1000 with step 8 becomes 1008, and the read goes to 1000. This holds only while the
    // assignment stays linked in front of the read.
    SyntaxNode *at = astMakeBinOp(opSub, list, astMakeIntConst(step, btInteger, nullptr), nullptr,
                                  bopNoUdtRetry);
    SyntaxNode *value = astMakeDeref(at, dtype, subtype, 0);
    SyntaxNode *tree = astMakeLink(advance, value, 2);
    return pre != nullptr ? astMakeLink(pre, tree, 2) : tree;
}

// CVA_START(list, lastparam), CVA_END(list), CVA_COPY(destination, source)
zqbool stmtCvaStatement(int32_t keyword) {
    SymbolRecord *proc = nullptr, *param = nullptr, *var = nullptr;
    // CVA_START alone needs a variadic procedure, to find the last named parameter; CVA_END and
    // CVA_COPY are accepted anywhere. The test precedes the first lexerAdvance, so a refusal
    // leaves the keyword unread.
    if (keyword == kwCvaStart && !vaContext(&proc, &param, &var)) return zqFalse;
    lexerAdvance(lfCheckSuffix);
    if (!requireOpen()) {
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        return zqFalse;
    }
    SyntaxNode *list = parseList(false);
    if (list == nullptr) {
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        return zqFalse;
    }
    int32_t kind = listKind(list);
    switch (keyword) {
    case kwCvaStart: {
        requireComma();
        // a name other than the last named parameter's is refused at the name
        bool reported = false;
        // Names compare without regard to case. The flag keeps the tree checks below from
        // reporting the same argument a second time.
        if (lexerTokenClass(lfNone) == tcIdentifier && param->id != nullptr &&
            strcasecmp(lexerTokenText(), param->id) != 0) {
            diagError(14, false, nullptr);
            reported = true;
        }
        SyntaxNode *named = exprLvalueParse(lvoWholeArray);
        if (named == nullptr) {
            if (!reported) diagError(9, false, nullptr);
        } else {
            SyntaxNode *base = astStripWholeArray(named);
            // Looks through one dereference, so a parameter that is reached through its variable's
            // address still compares equal to that variable.
            if (base->kind == nkDeref && base->l != nullptr) base = base->l;
            // Compares the symbol itself, not the name: an expression that merely starts with the
            // right name, such as a field access, is refused here.
            if ((base->kind != nkVar || base->sym != var) && !reported) diagError(14, false, nullptr);
            // The operand serves only for checking. The statement below is built from the variable
            // found by vaContext, even after a wrong name was reported.
            astDiscardTree(named);
        }
        requireClose();
        SyntaxNode *stmt;
        if (kind < 2) {
            stmt = astMakeAssign(list, firstVarArgAddress(param, var), assignNoCheck);
        } else {
            vaRetypeList(list);
            stmt = astMakeVaMacro(opVaStart, list, astMakeVar(var, 0, var->type, var->subtype),
                                  typeNone, nullptr);
        }
        if (stmt != nullptr) astAddStatement(stmt);
        return zqTrue;
    }
    case kwCvaEnd:
        requireClose();
        // A plain pointer list needs no cleanup, so CVA_END emits no statement and just frees the
        // operand's tree.
        if (kind < 2) {
            astDiscardTree(list);
        } else {
            vaRetypeList(list);
            astAddStatement(astMakeVaMacro(opVaEnd, list, nullptr, typeNone, nullptr));
        }
        return zqTrue;
    // Reached for CVA_COPY. The destination's kind alone selects between plain assignment and
    // macro, and in the macro form both operands are retyped.
    default: {
        requireComma();
        SyntaxNode *source = parseList(true);
        if (source == nullptr) {
            astDiscardTree(list);
            parseRecoverTo(')', zqTrue, lfNone, zqFalse);
            return zqFalse;
        }
        requireClose();
        SyntaxNode *stmt;
        if (kind < 2) {
            stmt = astMakeAssign(list, source, assignNoCheck);
        } else {
            vaRetypeList(list);
            vaRetypeList(source);
            stmt = astMakeVaMacro(opVaCopy, list, source, typeNone, nullptr);
        }
        if (stmt != nullptr) astAddStatement(stmt);
        return zqTrue;
    }
    }
}
