// parser-assign: assignment statements, the last resort of the statement
// dispatch: target = value, target op= value, LET target = value and
// LET(a, b, ...) = structure; an expression statement that is a call
// becomes a call statement. Also the table of operator tokens that
// procedure headers share.
#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "list.h"
#include "parser.h"
#include "symb-lookup.h"
#include "symb-struct.h"
#include "symb-var.h"

// ---- operator tokens ----

struct OperatorTokenRow {
    // Compared with lexerTokenId(); a one-character operator is given as its own character.
    int32_t tokenId;
    // Holds the plain operator. The assigning form of a binary row is not stored here but reached
    // through astOperatorTable[op].paired.
    int32_t op;
    bool binary; // taken also without the operator-name flag
};

// Searched from the top, and the first acceptable row wins. Rows marked false count only as
// operator names in procedure headers, so "a @= b" finds no operator here. '[', NEW and DELETE
// need further tokens, which parserOperatorTokenToOp reads after the match.
constexpr OperatorTokenRow operatorTokenRows[] = {
    {'&', opConcat, true},
    {'*', opMul, true},
    {'+', opAdd, true},
    {'-', opSub, true},
    {'/', opDiv, true},
    {'\\', opIntDiv, true},
    {'^', opPow, true},
    {kwAnd, opAnd, true},
    {kwOr, opOr, true},
    {kwAndalso, opAndAlso, true},
    {kwOrelse, opOrElse, true},
    {kwXor, opXor, true},
    {kwEqv, opEqv, true},
    {kwImp, opImp, true},
    {kwMod, opMod, true},
    {kwShl, opShl, true},
    {kwShr, opShr, true},
    {'@', opAddrOf, false},
    {'[', opPtrIndex, false},
    {kwFor, opFor, false},
    {kwStep, opStep, false},
    {kwNext, opNext, false},
    {kwNot, opNot, false},
    {tkEq, opEq, false},
    {tkGreater, opGt, false},
    {tkLess, opLt, false},
    {tkNotEqual, opNe, false},
    {tkLessEqual, opLe, false},
    {tkGreaterEqual, opGe, false},
    {kwNew, opNewSelf, false},
    {kwDelete, opDelSelf, false},
    {kwLet, opAssign, false},
    {tkArrow, opFldDeref, false},
    {kwCast, opCast, false},
    {kwAbs, opAbs, false},
    {kwSgn, opSgn, false},
    {kwFix, opFix, false},
    {kwFrac, opFrac, false},
    {kwSin, opSin, false},
    {kwAsin, opAsin, false},
    {kwCos, opCos, false},
    {kwAcos, opAcos, false},
    {kwTan, opTan, false},
    {kwAtn, opAtan, false},
    {kwSqr, opSqrt, false},
    {kwLog, opLog, false},
    {kwExp, opExp, false},
    {kwInt, opFloor, false},
    {kwLen, opLen, false},
};

zqbool parserIsAssignToken(int32_t tokenId) {
    return tokenId == tkEq || tokenId == tkImplies ? zqTrue : zqFalse;
}

// Consumes nothing when another token stands there, so the caller can still report it or skip from
// it.
zqbool parserEatAssignToken() {
    if (!parserIsAssignToken(lexerTokenId(lfNone)))
        return zqFalse;
    lexerAdvance(lfNone);
    return zqTrue;
}

// "[]" after '[' was skipped: ']' is required.
static void requireCloseBracket() {
    if (!lexerEatToken(']', lfNone))
        diagError(66, false, nullptr);
}

// Returns -1 with nothing consumed when no row fits; otherwise the lexer stands behind the
// operator. With operatorName set, "+=" matches '+', eats '=' and gives the paired op of opAdd.
// Without it the result is opAdd, and '=' is left for stmtAssignRhs to check.
int32_t parserOperatorTokenToOp(zqbool operatorName) {
    int32_t id = lexerTokenId(lfNone);
    const OperatorTokenRow *row = nullptr;
    for (const OperatorTokenRow &candidate : operatorTokenRows)
        if (candidate.tokenId == id && (operatorName || candidate.binary)) {
            row = &candidate;
            break;
        }
    if (row == nullptr)
        return -1;
    lexerAdvance(lfCheckSuffix);
    int32_t op = row->op;
    // The switch uses the saved id, because the lexer has already moved past the operator token.
    switch (id) {
    case '[':
        requireCloseBracket();
        break;
    case kwNew:
    case kwDelete:
        if (lexerEatToken('[', lfNone)) {
            requireCloseBracket();
            // Relies on the array form being numbered directly after the plain one: opNewSelf + 1
            // and opDelSelf + 1.
            op++; // new[]= and del[]=
        }
        break;
    default:
        // Limited to binary rows, so a comparison name such as '=' does not swallow a following
        // '='.
        if (operatorName && row->binary && parserEatAssignToken())
            op = astOperatorTable[op].paired;
        break;
    }
    return op;
}

// ---- plain assignments ----

// The end of the statement follows: end of line or file, ':', a comment.
static bool statementEndsHere() {
    // Only looks at the current token; the separator stays for whoever ends the statement.
    switch (lexerTokenId(lfNone)) {
    case tkEof:
    case tkEol:
    case tkStatementSep:
    case tkComment:
    case tkRem:
        return true;
    default:
        return false;
    }
}

// The value of an assignment, parsed with the target's type expected.
static SyntaxNode *valueFor(const SyntaxNode *target) {
    parser.expectedType = target->dtype;
    parser.expectedSubtype = target->subtype;
    SyntaxNode *value = exprParse();
    // Cleared also when no value was read, so the target's type cannot influence the next
    // expression parsed.
    parser.expectedType = expectedTypeNone;
    parser.expectedSubtype = nullptr;
    return value;
}

// [op] ( '=' | '=>' ) expr
void stmtAssignRhs(SyntaxNode *target) {
    // Reported without leaving: the operator and the value are still read, so the rest of the line
    // is not taken for a new statement.
    if (astHasConstValue(target))
        diagError(119, true, nullptr);
    int32_t selfOp = -1;
    if (!parserIsAssignToken(lexerTokenId(lfNone))) {
        // For "a += 1" this eats '+' and returns opAdd with '=' as the current token; selfOp then
        // becomes the paired op of opAdd. An operator with no '=' behind it is refused like a
        // missing one.
        int32_t op = parserOperatorTokenToOp(zqFalse);
        if (op < 0 || !parserIsAssignToken(lexerTokenId(lfNone))) {
            diagError(10, false, nullptr);
            astDiscardTree(target);
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return;
        }
        selfOp = astOperatorTable[op].paired;
    }
    // Both forms meet here standing on '=' or '=>', so one advance serves plain and operator
    // assignments.
    lexerAdvance(lfNone);
    SyntaxNode *value = valueFor(target);
    if (value == nullptr) {
        diagError(9, false, nullptr);
        astDiscardTree(target);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return;
    }
    SyntaxNode *stmt;
    // A selfOp still at -1 marks the plain form. Otherwise the operator and the store are built as
    // one node from a single target tree.
    if (selfOp < 0) {
        stmt = astMakeAssign(target, value, 0);
        if (stmt == nullptr)
            diagError(181, true, nullptr);
    } else {
        stmt = astMakeSelfBinOp(selfOp, target, value, nullptr, bopScalePointerLeft);
        if (stmt == nullptr)
            diagError(20, true, nullptr);
    }
    if (stmt == nullptr) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return;
    }
    astAddStatement(stmt);
}

// On zqTrue the node has been used up in a call statement; on zqFalse it is unchanged and still
// belongs to the caller. For a call returning a reference, the end of the statement is what
// separates "f(1)" from "f(1) = x", which has to go on as an assignment.
zqbool stmtCallFromExpr(SyntaxNode *node) {
    if (astSkipAllConv(node)->kind == nkCall) {
        // The conversions around the call go, since a statement has no use for the converted
        // result.
        astAddStatement(astCallAsStatement(astDropAllConv(node)));
        return zqTrue;
    }
    // f(1) alone, where f returns a reference, still calls f.
    if (astIsDerefOfRefCall(node) && statementEndsHere()) {
        astAddStatement(astCallAsStatement(astUnwrapFirst(node)));
        return zqTrue;
    }
    return zqFalse;
}

// Takes over the target in every case. zqFalse comes back only when executable code is not allowed
// here, and by then the target is discarded and the statement skipped.
zqbool stmtAssignOrCall(SyntaxNode *target) {
    if (!compoundAllowed(ccExecutable)) {
        astDiscardTree(target);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqFalse;
    }
    if (!stmtCallFromExpr(target))
        stmtAssignRhs(target);
    return zqTrue;
}

// ---- LET ----

// LET target = value
static zqbool plainLet() {
    if (!compoundAllowed(ccExecutable)) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqFalse;
    }
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *target = exprLvalueParse(0);
    if (target == nullptr) {
        diagError(14, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        // zqTrue although the target is missing: LET was recognised and its statement has been
        // skipped.
        return zqTrue;
    }
    stmtAssignRhs(target);
    return zqTrue;
}

// "1st", "2nd", "3rd", "4th" ...
static std::string ordinalText(int32_t n) {
    const char *suffix = "th";
    if (n == 1)
        suffix = "st";
    else if (n == 2)
        suffix = "nd";
    else if (n == 3)
        suffix = "rd";
    return "at the " + std::to_string(n) + suffix + " element of LET()";
}

static void emptyLetTargets() {
    for (auto *slot = static_cast<SyntaxNode **>(poolListFirst(&parser.letTargets));
         slot != nullptr;) {
        // The successor is fetched before the slot is deleted, since the walk cannot go on from a
        // deleted node. Slots set to null by destructuringLet have handed their tree over, so only
        // unused targets are discarded.
        auto *next = static_cast<SyntaxNode **>(poolListNext(slot));
        astDiscardTree(*slot);
        poolListDeleteNode(&parser.letTargets, slot);
        slot = next;
    }
}

// Every token of a refused LET(...) is skipped: none of it is read again as
// a statement of its own.
static zqbool refuseLet(ErrorId errId) {
    if (errId != 0)
        diagError(errId, false, nullptr);
    // parser.letTargets is shared by all LET statements; a target left in it would be counted as
    // the first element of the next one.
    emptyLetTargets();
    parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
    return zqTrue;
}

// The assignment of one structure field to the target of slot j, or null
// after its error.
static SyntaxNode *letFieldAssign(SymbolRecord *field, SymbolRecord *pointer, SymbolRecord *udt,
                                  SyntaxNode *target, int32_t j) {
    // The class is tested first because the later checks treat the symbol as a field. Only the
    // first failing check is reported.
    ErrorId errId = 0;
    if (field->symClass != scField)
        errId = 267;
    else if (!symtabIsVisibleHere(field))
        errId = 202;
    else if (field->var.dimCount > 0)
        errId = 269;
    SyntaxNode *stmt = nullptr;
    if (errId == 0) {
        // Builds target = field, reading the field at its offset behind the temporary pointer. The
        // target tree is used up either way: by the assignment here, or by the discard when the
        // field was refused.
        SyntaxNode *base = astMakeVar(pointer, 0, pointer->type, udt);
        SyntaxNode *access = astMakeDeref(base, field->type, field->subtype, field->offset);
        stmt = astMakeAssign(target, astMakeField(access, field), 0);
        if (stmt == nullptr)
            errId = 181;
    } else {
        astDiscardTree(target);
    }
    // j counts from 1, so an error in the second place reads "at the 2nd element of LET()".
    if (errId != 0)
        diagErrorAt(errId, ordinalText(j).c_str(), 0, dfTextAfterComma, nullptr);
    return stmt;
}

// LET '(' [target] {',' [target]} ')' '=' structure
static zqbool destructuringLet() {
    if (!compoundAllowed(ccExecutable)) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqFalse;
    }
    // Two advances: one for LET, one for the '(' that stmtAssignParse saw by looking ahead.
    lexerAdvance(lfCheckSuffix);
    lexerAdvance(lfCheckSuffix);
    int32_t targets = 0;
    for (;;) {
        // An empty place is stored as a null slot, so positions keep matching fields: LET(a, , c)
        // stores a, null, c and counts 2 targets.
        SyntaxNode *target = nullptr;
        int32_t id = lexerTokenId(lfNone);
        if (id != ',' && id != ')') {
            target = exprLvalueParse(0);
            if (target != nullptr) {
                targets++;
                if (astHasConstValue(target))
                    diagError(119, false, nullptr);
            }
        }
        auto *slot = static_cast<SyntaxNode **>(poolListNewNode(&parser.letTargets));
        *slot = target;
        if (!lexerEatToken(',', lfNone))
            break;
    }
    // Counts real targets and not slots: LET(,) has two slots but nothing to assign.
    if (targets == 0)
        return refuseLet(14);
    if (!lexerEatToken(')', lfNone)) {
        diagError(7, false, nullptr);
        emptyLetTargets();
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    if (!parserEatAssignToken())
        return refuseLet(10);
    SyntaxNode *value = exprParse();
    if (value == nullptr)
        return refuseLet(9);
    if (typeLow(value->dtype) != btStruct || value->subtype == nullptr) {
        astDiscardTree(value);
        return refuseLet(24);
    }
    SymbolRecord *udt = value->subtype;
    if (udt->udt.options & (uoUnion | 0x2000)) {
        astDiscardTree(value);
        return refuseLet(268);
    }

    // The structure is reached through a temporary pointer to it.
    if (value->kind == nkCall)
        value = astCallResultToTemp(value);
    TypeWord pointerType = typeAddPtr(btStruct);
    // Going through one pointer evaluates the structure once, however many fields are read from
    // it.
    SymbolRecord *pointer = symtabNewTempVar(pointerType, udt);
    SyntaxNode *stmt = astMakeAssign(astMakeVar(pointer, 0, pointerType, udt), astMakeAddrOf(value),
                                     assignNoCheck);
    // Slots and fields advance together: in LET(a, , c) = s, a takes the first field, the second
    // is passed over and c takes the third. Fields beyond the last slot are not read.
    SymbolRecord *field = symtabFirstField(udt);
    int32_t j = 0;
    for (auto *slot = static_cast<SyntaxNode **>(poolListFirst(&parser.letTargets));
         slot != nullptr; slot = static_cast<SyntaxNode **>(poolListNext(slot))) {
        j++;
        SyntaxNode *target = *slot;
        *slot = nullptr;
        // More places than fields: each surplus slot is reported and its target discarded, while
        // the assignments already linked are kept.
        if (field == nullptr) {
            astDiscardTree(target);
            diagError(266, false, nullptr);
            continue;
        }
        if (target != nullptr) {
            SyntaxNode *assign = letFieldAssign(field, pointer, udt, target, j);
            // A refused field leaves an empty node in the chain, so the remaining targets are
            // still checked and assigned.
            stmt = astMakeLink(stmt, assign != nullptr ? assign : astMakeNop(), 0);
        }
        field = symtabNextField(field);
    }
    // The slots are all null by now, so this frees the list nodes without touching the trees
    // linked into stmt.
    emptyLetTargets();
    astAddStatement(stmt);
    return zqTrue;
}

// LET is settled first, by dialect and then by the token behind it. Without LET the target is read
// as an expression, and only what follows shows whether it is a call or an assignment.
zqbool stmtAssignParse() {
    if (lexerTokenId(lfNone) == kwLet) {
        if (core.dialectMask & featLet)
            return plainLet();
        if (lexerLookaheadId(1, lfNone) == '(')
            return destructuringLet();
        // The error is given, then the statement is parsed as a plain LET so that its tokens are
        // consumed.
        diagErrorNeedsDialect(featLet, 146, nullptr);
        return plainLet();
    }
    SyntaxNode *proc = astState.astCurProc;
    // Taken before the target is read, because reading it can itself add a statement; the
    // comparison below depends on this order.
    SyntaxNode *lastBefore = proc != nullptr ? proc->r : nullptr;
    SyntaxNode *target = exprLvalueParse(lvoSkipAllConv);
    // A method called through a pointer (p->m()) made its call statement
    // while the target was read.
    if (target == nullptr)
        return proc != nullptr && proc->r != lastBefore ? zqTrue : zqFalse;
    if (stmtCallFromExpr(target))
        return zqTrue;
    // The two differ when something more than a plain retype lies on the target, which makes it a
    // converted value and not a place to store to.
    if (astSkipPlainRetype(target) != astSkipAllConv(target)) {
        // The target was read: its tokens are not read again.
        diagError(24, false, nullptr);
        astDiscardTree(target);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    return stmtAssignOrCall(target);
}
