// parser-expr: the expression ladder from the short-circuit operators down to
// the atoms, the unary operators and the special atoms (address operators,
// dereference, CAST and CPTR, DEFINED). Every level builds its nodes through
// the tree constructors, which check types, resolve overloads and fold
// constants; a level reports its syntax errors and puts a neutral constant
// in place of a failed operand, so the statement always completes.
#include "parser-expr.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast.h"
#include "diag.h"
#include "hlp-str.h"
#include "lex.h"
#include "parser.h"
#include "symb-lookup.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

// ---- shared helpers ----

SyntaxNode *exprIntZero() {
    return astMakeIntConst(0, btInteger, nullptr);
}

// Operands nest through the parser's own recursion (parentheses, arguments,
// indexes, unary and address operators, member chains, types inside TYPEOF
// and procedure types), and the trees built of them through the recursion
// of every pass after it. Past this depth the compiler's stack (with the
// sanitizers' larger frames too) would not hold them: the statement is
// refused with error 27 and the rest of its line is skipped.
constexpr int32_t exprNestingLimit = 1000;

// A true result must be paired with one exprLeaveOperand; a refusal leaves the counter as it was,
// so the caller must not leave after it. With the counter at 999 the operand is still admitted and
// the counter becomes 1000; the next operand nested in that one is refused.
bool exprEnterOperand() {
    if (parser.exprNesting >= exprNestingLimit) {
        diagError(27, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return false;
    }
    parser.exprNesting++;
    return true;
}

// A chain of operators (a + b + c ...) is read in a loop, but the tree it
// builds is as deep as it is long: the links of the chains being read count
// toward the depth a statement's tree may have. Each loop counts its own
// links and gives them back when it ends.
struct ChainLinks {
    // The share of parser.exprChainLinks that this loop has added. The destructor takes back
    // exactly this much on whichever return ends the loop, so the links of the enclosing chains
    // stay counted.
    int32_t count = 0;
    ChainLinks() = default;
    // A copy would carry the same count and subtract it from the shared total a second time.
    ChainLinks(const ChainLinks &) = delete;
    ChainLinks &operator=(const ChainLinks &) = delete;
    ~ChainLinks() { parser.exprChainLinks -= count; }
    // One more link at the current operator; false past the depth limit,
    // after error 27 and a skip of the rest of the line.
    bool add() {
        // The test is on the total of the chains still open, not on this one alone. In a + (b + c)
        // the link of the outer '+' is added before its right operand is read, so it is still
        // counted while the inner chain adds its own.
        if (parser.exprChainLinks >= astTreeDepthLimit) {
            diagError(27, false, nullptr);
            parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
            return false;
        }
        parser.exprChainLinks++;
        count++;
        return true;
    }
};

bool exprAtStatementEnd() {
    int32_t id = lexerTokenId(lfNone);
    return id == tkEof || id == tkEol || id == tkStatementSep || id == tkComment || id == tkRem;
}

bool exprTokenIsName(int32_t flags) {
    int32_t cls = lexerTokenClass(flags);
    return cls == tcIdentifier || cls == tcSharedKeyword;
}

// Whether '=' or '=>' follows the current token (a self-assignment operator).
static bool assignFollows() {
    // Only looks ahead, so the loops can return with the operator still current. In "x += 1" the
    // level has read x, sees '+' followed by '=', and returns x, leaving both tokens to the
    // statement.
    int32_t next = lexerLookaheadId(1, lfNone);
    return next == tkEq || next == tkImplies;
}

static void skipOperator(int32_t id) {
    // The id must be that of the current token, since the advance skips whatever is current. Ids
    // from 256 up are left with lfKeyword, lower ones with lfNone.
    lexerAdvance(id >= 256 ? lfKeyword : lfNone);
}

// ---- literals ----

// An integer literal's text: decimal, or &H, &O, &B with their digits.
static uint64_t integerLiteralValue(const char *text) {
    // The letter after '&' picks the base and the digits start at the third character: "&HFF" is
    // read as "FF" in base 16 and gives 255. Another letter there gives 0, with no error from
    // here.
    if (text[0] == '&') {
        int base = 10;
        switch (text[1]) {
        case 'H': case 'h': base = 16; break;
        case 'O': case 'o': base = 8; break;
        case 'B': case 'b': base = 2; break;
        default: return 0;
        }
        return strtoull(text + 2, nullptr, base);
    }
    // strtoull stops at the first character that is no digit, so a type suffix left in the text
    // would not disturb the value. A number too large for 64 bits comes back as the largest
    // unsigned one, and no error is raised here.
    return strtoull(text, nullptr, 10);
}

static double floatLiteralValue(const char *text) {
    // strtod knows only 'e' as the exponent letter, so 1.5D3 is turned into 1.5e3, which is 1500.
    // The change is made on a copy because the token's own text must stay as written.
    std::string copy(text);
    for (char &c : copy)
        if (c == 'd' || c == 'D') c = 'e';
    return strtod(copy.c_str(), nullptr);
}

SyntaxNode *exprNumberLiteralNode() {
    // Reads the current token without advancing, so a caller can look at the literal and still has
    // to skip it. The type the lexer put on the token chooses between the double, single and
    // integer forms.
    LexToken *tok = lexerCurrent->current;
    uint32_t dtype = uint32_t(tok->dtype);
    SyntaxNode *node;
    if (typeLow(dtype) == btDouble) {
        node = astMakeFloatConst(floatLiteralValue(tok->text), btDouble);
    } else if (typeLow(dtype) == btSingle) {
        // The trip through float drops the digits a single cannot hold, so a folded constant
        // equals the value a single variable would have: 0.1 becomes about 0.10000000149 and not
        // the double nearest to 0.1.
        node = astMakeFloatConst(double(float(floatLiteralValue(tok->text))), btSingle);
    } else {
        // The unsigned value keeps its 64 bits and is only handed on as signed: &HFFFFFFFFFFFFFFFF
        // arrives as -1, beside the type taken from the token.
        node = astMakeIntConst(int64_t(integerLiteralValue(tok->text)), dtype, nullptr);
    }
    return node;
}

static SyntaxNode *numberLiteral() {
    // The node has to be built first: it is made from the lexer's current token, which the advance
    // replaces.
    SyntaxNode *node = exprNumberLiteralNode();
    lexerAdvance(lfNone);
    return node;
}

SyntaxNode *exprStringLiteralNode() {
    // Leaves the token current, like exprNumberLiteralNode. The text of an escaped literal is
    // encoded and handed on with its length; other literals are built from the text as it stands.
    LexToken *tok = lexerCurrent->current;
    bool wide = typeLow(uint32_t(tok->dtype)) == btWstring;
    std::string text(tok->text);
    SyntaxNode *node;
    if (tok->id == tkEscapedString) {
        int32_t length = 0;
        if (wide) {
            const HostWChar *encoded = wlitEncodeEscapes(text.c_str(), &length);
            node = astMakeWstrLiteral(encoded, length);
        } else {
            zqbool needsWide = zqFalse;
            std::string encoded = litEncodeEscapes(text.c_str(), &length, &needsWide);
            // A narrow literal can hold an escape that only a wide character can express. It is
            // then encoded again from the source text as a wide literal, and the second call
            // overwrites length, so that the length belongs to the encoding in use.
            if (needsWide != zqFalse) {
                const HostWChar *wencoded = wlitEncodeEscapes(text.c_str(), &length);
                node = astMakeWstrLiteral(wencoded, length);
            } else {
                node = astMakeZstrLiteral(encoded.c_str(), length);
            }
        }
    } else {
        // On a string token a dottedLen of -1 is taken to mean that a backslash was seen. Warning
        // 16 also needs a token that is not a raw string, the wfEscape option and a text
        // litHasEscapes accepts. It changes nothing in the literal, whose backslashes stay as
        // written.
        bool sawBackslash = tok->dottedLen == -1;
        if (sawBackslash && tok->id != tkRawString &&
            (coreOptionGet(optWarnFlags) & wfEscape) != 0 && litHasEscapes(text.c_str())) {
            if (wide) diagWarning(16, nullptr, 0, nullptr);
            else diagWarning(16, text.c_str(), dfTextQuoted, nullptr);
        }
        node = wide ? astMakeWstrLiteral(text.c_str()) : astMakeZstrLiteral(text.c_str());
    }
    return node;
}

// One string literal token as the VAR of its pooled literal.
static SyntaxNode *oneStringLiteral() {
    SyntaxNode *node = exprStringLiteralNode();
    lexerAdvance(lfNone);
    return node;
}

static bool atStringLiteral() {
    int32_t id = lexerTokenId(lfNone);
    return id == tkString || id == tkEscapedString || id == tkRawString;
}

// A string literal; literals written next to each other are joined with '+'.
static SyntaxNode *stringLiteral() {
    // Joins from the left: "a" "b" "c" becomes ("a" + "b") + "c". When a join fails, the text
    // gathered so far is replaced by an empty literal and the loop goes on, so the remaining
    // literals are still consumed.
    SyntaxNode *node = oneStringLiteral();
    while (atStringLiteral()) {
        SyntaxNode *next = oneStringLiteral();
        SyntaxNode *joined = astMakeBinOp(opAdd, node, next, nullptr, bopResultReg);
        if (joined == nullptr) {
            diagError(20, false, nullptr);
            joined = astMakeZstrLiteral(nullptr);
        }
        node = joined;
    }
    return node;
}

// ---- the ladder ----

static SyntaxNode *parseShortCircuit();
static SyntaxNode *parseRelational();
static SyntaxNode *parsePower();
static SyntaxNode *exprUnaryOps();

// A binary node, or the level's neutral constant after error 20.
static SyntaxNode *binaryOrZero(int32_t op, SyntaxNode *l, SyntaxNode *r, SymbolRecord *label,
                                int32_t options, SyntaxNode *(*neutral)()) {
    // The neutral constant is chosen by the level, so that an enclosing operator gets an operand
    // of the usual kind: an empty string for '&', a double for '^' and an integer for the others.
    SyntaxNode *node = astMakeBinOp(op, l, r, label, options);
    if (node != nullptr) return node;
    diagError(20, false, nullptr);
    return neutral();
}

static SyntaxNode *emptyString() {
    return astMakeZstrLiteral(nullptr);
}

static SyntaxNode *doubleZero() {
    return astMakeFloatConst(0.0, btDouble);
}

// One row of a plain binary level: its tokens and their operators.
struct BinaryLevel {
    // tokens[i] belongs to ops[i], and only the first count entries are compared. Shorter rows are
    // filled up with zeros, which count keeps out of the comparison.
    int32_t tokens[3];
    int32_t ops[3];
    int32_t count;
    // The next tighter level. The chain of these pointers is what gives the operators their
    // precedence.
    SyntaxNode *(*operand)();
    SyntaxNode *(*neutral)();
};

// The tables below take the addresses of these functions and the functions read the tables, so the
// names must be declared before either.
static SyntaxNode *parseXorLevel();
static SyntaxNode *parseOrLevel();
static SyntaxNode *parseAndLevel();
static SyntaxNode *parseIsLevel();
static SyntaxNode *parseConcatLevel();
static SyntaxNode *parseAddLevel();
static SyntaxNode *parseShiftLevel();
static SyntaxNode *parseModLevel();
static SyntaxNode *parseIntDivLevel();
static SyntaxNode *parseMulLevel();

// Left-associative loop of one level: operand { op operand }.
static SyntaxNode *parseBinaryLevel(const BinaryLevel &level) {
    // Null for the first operand means that no expression starts here; it goes up without an
    // error, because only the caller knows whether one was required. Once an operator has been
    // skipped a missing operand is an error, and the left side read so far is kept.
    SyntaxNode *left = level.operand();
    if (left == nullptr) return nullptr;
    ChainLinks links;
    for (;;) {
        int32_t id = lexerTokenId(lfNone);
        int32_t op = -1;
        for (int32_t i = 0; i < level.count; i++)
            if (level.tokens[i] == id) op = level.ops[i];
        if (op < 0) return left;
        // "a AND= b", "x += 1": a self-assignment, not an operator of the expression.
        if (assignFollows()) return left;
        // On refusal the error is out and the rest of the line skipped already, so the tree built
        // so far is returned as it is.
        if (!links.add()) return left;
        skipOperator(id);
        SyntaxNode *right = level.operand();
        if (right == nullptr) {
            diagError(9, false, nullptr);
            return left;
        }
        // Only '+' and '-' ask for pointer scaling, and for a pointer on either side, since p + 1
        // and 1 + p are both read here.
        int32_t options = op == opAdd || op == opSub ? bopResultReg | bopScalePointerLeft | bopScalePointerRight
                                                     : bopResultReg;
        // The result becomes the left operand of the next round, which makes the level
        // left-associative: 10 - 4 - 3 is built as (10 - 4) - 3 and gives 3.
        left = binaryOrZero(op, left, right, nullptr, options, level.neutral);
    }
}

// The tables run from the loosest level to the tightest. Two steps are not rows: AND takes its
// operands from parseRelational, which reaches '&' through parseIsLevel, and '*' takes its
// operands from parsePower. To move an operator, move its token and operator together to another
// row.
static const BinaryLevel xorLevel{{tokXor, tokEqv, tokImp}, {opXor, opEqv, opImp}, 3, parseOrLevel, exprIntZero};
static const BinaryLevel orLevel{{tokOr}, {opOr}, 1, parseAndLevel, exprIntZero};
static const BinaryLevel andLevel{{tokAnd}, {opAnd}, 1, parseRelational, exprIntZero};
// '&' binds looser than '+' and tighter than the comparisons: a & b + c = d is read as (a & (b +
// c)) = d.
static const BinaryLevel concatLevel{{tokAmp}, {opConcat}, 1, parseAddLevel, emptyString};
static const BinaryLevel addLevel{{tokPlus, tokMinus}, {opAdd, opSub}, 2, parseShiftLevel, exprIntZero};
static const BinaryLevel shiftLevel{{tokShl, tokShr}, {opShl, opShr}, 2, parseModLevel, exprIntZero};
static const BinaryLevel modLevel{{tokMod}, {opMod}, 1, parseIntDivLevel, exprIntZero};
static const BinaryLevel intDivLevel{{tokBackslash}, {opIntDiv}, 1, parseMulLevel, exprIntZero};
static const BinaryLevel mulLevel{{tokStar, tokSlash}, {opMul, opDiv}, 2, parsePower, exprIntZero};

static SyntaxNode *parseXorLevel() { return parseBinaryLevel(xorLevel); }
static SyntaxNode *parseOrLevel() { return parseBinaryLevel(orLevel); }
static SyntaxNode *parseAndLevel() { return parseBinaryLevel(andLevel); }
static SyntaxNode *parseConcatLevel() { return parseBinaryLevel(concatLevel); }
static SyntaxNode *parseAddLevel() { return parseBinaryLevel(addLevel); }
static SyntaxNode *parseShiftLevel() { return parseBinaryLevel(shiftLevel); }
static SyntaxNode *parseModLevel() { return parseBinaryLevel(modLevel); }
static SyntaxNode *parseIntDivLevel() { return parseBinaryLevel(intDivLevel); }
static SyntaxNode *parseMulLevel() { return parseBinaryLevel(mulLevel); }

// expr1 { (ANDALSO | ORELSE) expr1 }: the right operand's temporaries get a
// destructor scope of their own, so they are destroyed only where it runs.
static SyntaxNode *parseShortCircuit() {
    // ANDALSO and ORELSE share this one level and group from the left, so a ORELSE b ANDALSO c is
    // (a ORELSE b) ANDALSO c. They are the loosest operators of the ladder, which is why exprParse
    // starts here.
    SyntaxNode *left = parseXorLevel();
    if (left == nullptr) return nullptr;
    ChainLinks links;
    for (;;) {
        int32_t id = lexerTokenId(lfNone);
        if (id != tokAndAlso && id != tokOrElse) return left;
        if (assignFollows()) return left;
        if (!links.add()) return left;
        skipOperator(id);
        // The scope has to be open before the first token of the right operand is read, or
        // temporaries made there would be registered outside it. It is popped before the result is
        // tested, so both ways out leave the scope stack balanced.
        int32_t scope = astPendingDtorsPushScope(0);
        SyntaxNode *right = parseXorLevel();
        astPendingDtorsPopScope();
        if (right == nullptr) {
            // No operator node will be built to take this scope over, so it is detached here
            // before the early return.
            astPendingDtorsDetachScope(scope);
            diagError(9, false, nullptr);
            return left;
        }
        left = binaryOrZero(id == tokAndAlso ? opAndAlso : opOrElse, left, right,
                            astScopeAsLabel(scope), bopResultReg, exprIntZero);
        // The arm that runs the right operand has destroyed its temporaries;
        // any that remain (the operation was folded or overloaded) belong to
        // the statement, never to a scope id that a later operator reuses.
        astPendingDtorsDetachScope(scope);
    }
}

static int32_t relationalOp(int32_t id) {
    switch (id) {
    case tkEq: return opEq;
    case tkGreater: return opGt;
    case tkLess: return opLt;
    case tkNotEqual: return opNe;
    case tkLessEqual: return opLe;
    case tkGreaterEqual: return opGe;
    default: return -1;
    }
}

// expr6 { relop expr6 }; '=' and '>' may end the expression by flag.
static SyntaxNode *parseRelational() {
    // The six comparisons share one level and group from the left: a < b = c compares the result
    // of a < b with c.
    SyntaxNode *left = parseIsLevel();
    if (left == nullptr) return nullptr;
    ChainLinks links;
    for (;;) {
        int32_t id = lexerTokenId(lfNone);
        int32_t op = relationalOp(id);
        if (op < 0) return left;
        if (id == tkEq) {
            // With the flag set, '=' stays current for the caller and argEqualsSeen is left
            // untouched.
            if (exprFlagSet(efStopAtEquals)) return left;
            // Each '=' read as a comparison overwrites the record, so it tells whether the latest
            // one stood outside parentheses.
            parser.argEqualsSeen = parser.parenDepth == 0 ? zqTrue : zqFalse;
        }
        // Only a lone '>' ends the expression; '>=' and '<>' are tokens of their own and are still
        // read as comparisons. exprParenthesized clears the flag, so a '>' inside parentheses
        // compares as usual.
        if (id == tkGreater && exprFlagSet(efStopAtGreater)) return left;
        if (!links.add()) return left;
        lexerAdvance(lfNone);
        SyntaxNode *right = parseIsLevel();
        if (right == nullptr) {
            diagError(9, false, nullptr);
            return left;
        }
        left = binaryOrZero(op, left, right, nullptr, bopResultReg, exprIntZero);
    }
}

// Whether the type is a structure with run-time type information; else the
// error is reported.
static bool rttiStructOrError(uint32_t dtype, SymbolRecord *subtype) {
    // Run on both sides of IS. typeLow keeps the pointer levels, as the test against btFunction +
    // typePtrLevel in procptrAtom relies on, so a pointer to a structure is refused with error 299
    // too.
    if (typeLow(dtype) != btStruct || subtype == nullptr) {
        diagError(299, false, nullptr);
        return false;
    }
    if ((subtype->status & ssHasVtable) == 0) {
        diagError(297, false, nullptr);
        return false;
    }
    return true;
}

// expr7 [IS type]
static SyntaxNode *parseIsLevel() {
    SyntaxNode *left = parseConcatLevel();
    if (left == nullptr || lexerTokenId(lfNone) != tokIs) return left;
    // After a refusal, null marks the failure while IS and its type are still read, so that
    // parsing resumes behind the type instead of in front of it. The null test further down then
    // yields the zero without a second error.
    if (!rttiStructOrError(left->dtype, left->subtype)) {
        astDiscardTree(left);
        left = nullptr;
    }
    lexerAdvance(lfKeyword);
    uint32_t dtype = typeNone;
    SymbolRecord *subtype = nullptr;
    int64_t length = 0;
    zqbool lengthGiven = zqFalse;
    if (declDataTypeSpec(&dtype, &subtype, &length, &lengthGiven, 0) == zqFalse) {
        astDiscardTree(left);
        return nullptr;
    }
    if (left == nullptr) return exprIntZero();
    if (!rttiStructOrError(dtype, subtype)) {
        astDiscardTree(left);
        return exprIntZero();
    }
    // Asking about a type that cannot be related to the operand's would be pointless, so it is
    // refused. Equal structures pass by the first test; for different ones symtabBaseDepth must
    // find a relation, 0 standing for none.
    if (subtype != left->subtype && symtabBaseDepth(subtype, left->subtype) == 0) {
        diagError(298, false, nullptr);
        astDiscardTree(left);
        return exprIntZero();
    }
    SymbolRecord *rtti = subtype->udt.ext != nullptr ? subtype->udt.ext->rttiVar : nullptr;
    if (rtti == nullptr) {
        diagError(297, false, nullptr);
        astDiscardTree(left);
        return exprIntZero();
    }
    // The type becomes an ordinary operand here: a variable node for the structure's rttiVar,
    // which is what opIs receives on its right.
    SyntaxNode *right = astMakeVar(rtti, 0, rtti->type, rtti->subtype);
    return binaryOrZero(opIs, left, right, nullptr, bopResultReg, exprIntZero);
}

// expr14 { '^' expr14 }
static SyntaxNode *parsePower() {
    // Groups from the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64, not 512. The operands come from
    // exprUnaryOps, so 2 ^ -1 needs no parentheses.
    SyntaxNode *left = exprUnaryOps();
    if (left == nullptr) return nullptr;
    ChainLinks links;
    while (lexerTokenId(lfNone) == tokCaret) {
        if (assignFollows()) return left;
        if (!links.add()) return left;
        lexerAdvance(lfNone);
        SyntaxNode *right = exprUnaryOps();
        if (right == nullptr) {
            diagError(9, false, nullptr);
            return left;
        }
        left = binaryOrZero(opPow, left, right, nullptr, bopResultReg, doubleZero);
    }
    return left;
}

// ('-' | '+') expr13 | NOT expr5 | primary
static SyntaxNode *exprUnaryOps() {
    int32_t id = lexerTokenId(lfNone);
    int32_t op;
    SyntaxNode *(*operand)();
    switch (id) {
    // The sign takes a whole power as its operand, so it binds looser than '^' on its right: -2 ^
    // 2 is -(2 ^ 2) = -4.
    case tokMinus: op = opNeg; operand = parsePower; break;
    case tokPlus: op = opPlus; operand = parsePower; break;
    // NOT reaches down to the comparisons but not to AND: NOT a = b AND c is (NOT (a = b)) AND c.
    case tokNot: op = opNot; operand = parseRelational; break;
    default: return exprPrimary(nullptr, nullptr);
    }
    skipOperator(id);
    // A row of signs or NOTs recurses through here without passing exprPrimary in between, so each
    // of them must count as a nesting level. The level is given back before the operand is tested,
    // which keeps the counter right on the error returns.
    if (!exprEnterOperand()) return exprIntZero();
    SyntaxNode *x = operand();
    exprLeaveOperand();
    if (x == nullptr) {
        diagError(9, false, nullptr);
        return exprIntZero();
    }
    SyntaxNode *node = astMakeUnaryOp(op, x);
    if (node == nullptr) {
        diagError(20, false, nullptr);
        return exprIntZero();
    }
    return node;
}

// ---- entries ----

SyntaxNode *exprParse() {
    // The previous value is put back rather than cleared, so an expression read inside another
    // does not switch the flag off for the outer one. Null is returned without an error when
    // nothing was read; exprOrError is the entry for places that require an expression.
    bool was = exprSetFlag(efInExpression, true);
    SyntaxNode *node = parseShortCircuit();
    exprSetFlag(efInExpression, was);
    return node;
}

SyntaxNode *exprStopAtEquals() {
    // For places where '=' belongs to the statement: from "a = b" this returns a, with '=' still
    // current. Inside parentheses '=' compares again, because exprParenthesized clears the flag.
    bool was = exprSetFlag(efStopAtEquals, true);
    SyntaxNode *node = exprParse();
    exprSetFlag(efStopAtEquals, was);
    return node;
}

SyntaxNode *exprStopAtGreater() {
    bool was = exprSetFlag(efStopAtGreater, true);
    SyntaxNode *node = exprParse();
    exprSetFlag(efStopAtGreater, was);
    return node;
}

SyntaxNode *exprParseCallArg(int32_t mode) {
    // Mode -1 lets an array be named without an index, so that it can stand for the whole array;
    // for other modes the index is demanded.
    bool was = exprSetFlag(efArrayNeedsIndex, mode != -1);
    SyntaxNode *node = exprParse();
    exprSetFlag(efArrayNeedsIndex, was);
    return node;
}

SyntaxNode *exprOrError(uint32_t dtype) {
    SyntaxNode *node = exprParse();
    if (node != nullptr) return node;
    diagError(9, false, nullptr);
    // With typeNone there is no type to make a zero of, so the caller gets null after the error
    // and must be ready for it.
    if (dtype == typeNone) return nullptr;
    return astZeroValueFor(dtype, nullptr);
}

// '(' expression ')'
SyntaxNode *exprParenthesized() {
    if (lexerTokenId(lfNone) != tokLParen) return nullptr;
    lexerAdvance(lfNone);
    parser.parenDepth++;
    // The flag speaks for this one parenthesis, so it is taken and not put back. The three flags
    // after it are cleared only for the inside, where '=' and '>' are plain comparisons again, and
    // restored afterwards.
    bool argParen = exprSetFlag(efCallArgParen, false);
    bool stopEq = exprSetFlag(efStopAtEquals, false);
    bool stopGt = exprSetFlag(efStopAtGreater, false);
    bool noIndex = exprSetFlag(efNoArrayIndex, false);
    SyntaxNode *node = exprParse();
    exprSetFlag(efStopAtEquals, stopEq);
    exprSetFlag(efStopAtGreater, stopGt);
    exprSetFlag(efNoArrayIndex, noIndex);
    if (node == nullptr) {
        // "()" opening a call statement's argument list is no error.
        if (argParen) return nullptr;
        diagError(9, false, nullptr);
        parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        return exprIntZero();
    }
    if (lexerTokenId(lfNone) == tokRParen) {
        lexerAdvance(lfNone);
        parser.parenDepth--;
        return node;
    }
    // In "foo (1, 2)" the parenthesis turns out to enclose the list, not the first argument: 1 is
    // read, ',' follows, and 1 is returned without an error and with parenDepth still raised.
    if (!(argParen && parser.parenDepth > 0)) {
        diagError(7, false, nullptr);
        parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
    }
    return node;
}

// ---- special atoms ----

// Skips "(" of a function form; false after error 6 (recovered, the caller
// returns its zero).
static bool openParenOrError() {
    if (lexerEatToken(tokLParen, lfNone) != zqFalse) return true;
    diagError(6, false, nullptr);
    parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
    return false;
}

static void closeParenOrError() {
    if (lexerEatToken(tokRParen, lfNone) != zqFalse) return;
    diagError(7, false, nullptr);
    parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
}

SyntaxNode *exprMultiDeref(int32_t count, SyntaxNode *node) {
    if (node == nullptr) return nullptr;
    SyntaxNode *result = astComposeMultiDeref(count, node, node->dtype, node->subtype);
    return result != nullptr ? result : exprIntZero();
}

// '*'... primary
static SyntaxNode *derefAtom() {
    int32_t count = 0;
    // The stars are counted in a loop and applied in one call, so **p gives a count of 2 and uses
    // one nesting level. The operand is a primary, not a full expression: *p + 1 adds 1 to what p
    // points to.
    while (lexerTokenId(lfNone) == tokStar) {
        lexerAdvance(lfNone);
        count++;
    }
    SyntaxNode *operand = exprPrimary(nullptr, nullptr);
    if (operand == nullptr) {
        diagError(9, false, nullptr);
        return exprIntZero();
    }
    SyntaxNode *node = astComposeMultiDeref(count, operand, operand->dtype, operand->subtype);
    return node != nullptr ? node : exprIntZero();
}

SyntaxNode *exprProcAddress(SymbolRecord *proc, zqbool explicitType) {
    // An empty pair of parentheses after the name is accepted and ignored, so @name() takes the
    // address and calls nothing.
    if (lexerTokenId(lfNone) == tokLParen) {
        lexerAdvance(lfNone);
        if (lexerEatToken(tokRParen, lfNone) == zqFalse) {
            diagError(7, false, nullptr);
            parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        }
    }
    SymbolRecord *expected = parser.expectedSubtype;
    // The type expected by the context picks among overloads. Without an explicit type a failed
    // match falls back to the procedure found by name and leaves the complaint to the later type
    // check; with PROCPTR's explicit type it is error 99.
    if (((proc->procFlags & pfOverloaded) != 0 || explicitType != zqFalse) && expected != nullptr &&
        expected->symClass == scProc) {
        SymbolRecord *same = symtabFindSameSignature(proc, expected, zqFalse);
        if (same != nullptr) proc = same;
        else if (explicitType != zqFalse) {
            diagError(99, true, nullptr);
            return exprIntZero();
        }
    }
    // Tested after the overload has been chosen, because the flag has to be that of the procedure
    // whose address is really taken.
    if ((proc->procFlags & pfMethod) != 0) {
        std::string text = std::string(", ") + symtabProcDisplayName(proc);
        diagError(209, false, text.c_str());
        return exprIntZero();
    }
    if (symtabIsVisibleHere(proc) == zqFalse) {
        std::string text = std::string(", ") + symtabProcDisplayName(proc);
        // Only reported: the address is still built, so the expression keeps its type.
        diagError(202, false, text.c_str());
    }
    // Taking the address uses the procedure as much as a call does, so its callback, if it has
    // one, runs and the symbol is marked as accessed even when nothing calls it by name.
    if (proc->proc.rtlCallback != nullptr) proc->proc.rtlCallback(proc);
    proc->status |= ssAccessed;
    SyntaxNode *address = astComposeVarAddr(proc);
    return address != nullptr ? address : exprIntZero();
}

static bool isAddressableKind(int32_t kind) {
    return kind == nkCallCtor || kind == nkVar || kind == nkIdx || kind == nkField ||
           kind == nkDeref || kind == nkTypeIni;
}

// A fixed-size array field named without index, as '@' takes it: its
// first element, which lies where the field starts (so OFFSETOF works on it).
static bool isWholeFixedArrayField(const SyntaxNode *node) {
    // A field marked saDynamic does not qualify, so addressOfOperand still reports error 73 for it
    // where an index is required.
    if (node->kind != nkNidxArray || node->l == nullptr || node->l->kind != nkField) return false;
    const SymbolRecord *field = node->l->sym;
    return field != nullptr && (field->attrs & saDynamic) == 0;
}

// The address of the operand of '@' or VARPTR.
static SyntaxNode *addressOfOperand(SymbolRecord *qualifier, LookupResult *chain) {
    // The demand for an index is lifted while the operand is read, so that a whole array comes
    // back as a node which can be judged here. The old value is kept for that judgement as well as
    // for restoring the flag.
    bool indexNeeded = exprSetFlag(efArrayNeedsIndex, false);
    SyntaxNode *operand = exprPrimary(qualifier, chain);
    exprSetFlag(efArrayNeedsIndex, indexNeeded);
    if (operand == nullptr) {
        diagError(14, false, nullptr);
        return exprIntZero();
    }
    if (operand->kind == nkNidxArray && (indexNeeded || isWholeFixedArrayField(operand))) {
        if (!isWholeFixedArrayField(operand)) diagError(73, true, nullptr);
        operand = astStripWholeArray(operand);
    }
    SyntaxNode *below = astSkipPlainRetype(operand);
    // A bit field shares its storage unit with its neighbours and has no address of its own. The
    // test looks below plain retyping, which would otherwise hide the field node.
    if (below->kind == nkField && below->sym != nullptr && below->sym->var.bitWidth > 0) {
        diagError(24, false, nullptr);
        astDiscardTree(operand);
        return exprIntZero();
    }
    if (!isAddressableKind(below->kind)) {
        diagError(24, false, ", for @ or VARPTR");
        astDiscardTree(operand);
        return exprIntZero();
    }
    if (typeLow(operand->dtype) == btStruct && operand->subtype != nullptr) {
        // Two outcomes come back without an overload: failed set means the search went wrong and
        // gives a zero, failed clear means that the structure defines no such operator and the
        // built-in address is taken.
        zqbool failed = zqFalse;
        SymbolRecord *overload = astFindSelfOpOverload(opAddrOf, operand, nullptr, &failed);
        if (failed != zqFalse) {
            astDiscardTree(operand);
            return exprIntZero();
        }
        if (overload != nullptr) {
            SyntaxNode *call = astCallProcWith(overload, operand, nullptr, nullptr);
            return call != nullptr ? call : exprIntZero();
        }
    }
    SyntaxNode *address = astMakeAddrOf(operand);
    return address != nullptr ? address : exprIntZero();
}

// '@' operand
static SyntaxNode *addressAtom() {
    lexerAdvance(lfNone);
    // Inside WITH, "@.member" starts from the structure of the block. A second dot after the first
    // means a qualified name instead, which is left to the lookup below.
    if (parser.withChain != nullptr && lexerTokenId(lfNone) == tokDot &&
        lexerLookaheadId(1, lfNoDottedJoin) != tokDot) {
        SyntaxNode *member = exprWithMember(zqFalse);
        if (member == nullptr) return exprIntZero();
        if (isWholeFixedArrayField(member)) member = astStripWholeArray(member);
        SyntaxNode *address = astMakeAddrOf(member);
        return address != nullptr ? address : exprIntZero();
    }
    // The keywords that open a primary of their own (CAST, CPTR and the
    // address atoms) are no names to look up.
    switch (lexerTokenId(lfNone)) {
    case tokCast: case tokCptr: case tokVarptr: case tokProcptr: case tokStrptr: case tokSadd:
        return addressOfOperand(nullptr, nullptr);
    default: break;
    }
    SymbolRecord *qualifier = nullptr;
    LookupResult *chain = identLookupQualified(&qualifier, qlfExpression);
    // A procedure has to be caught before addressOfOperand: read as a primary, its name would go
    // to exprProcAtom instead of giving its address.
    if (SymbolRecord *proc = symtabChainFindClass(chain, scProc)) {
        lexerAdvance(lfName);
        return exprProcAddress(proc, zqFalse);
    }
    return addressOfOperand(qualifier, chain);
}

// VARPTR '(' operand ')'
static SyntaxNode *varptrAtom() {
    lexerAdvance(lfKeyword);
    if (!openParenOrError()) return exprIntZero();
    SyntaxNode *node = addressOfOperand(nullptr, nullptr);
    closeParenOrError();
    return node;
}

// PROCPTR '(' name [',' type] ')'
static SyntaxNode *procptrAtom() {
    lexerAdvance(lfKeyword);
    if (!openParenOrError()) return exprIntZero();
    SymbolRecord *qualifier = nullptr;
    LookupResult *chain = identLookupQualified(&qualifier, qlfExpression);
    SymbolRecord *proc = symtabChainFindClass(chain, scProc);
    if (proc == nullptr) {
        diagError(8, false, nullptr);
        parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        return exprIntZero();
    }
    lexerAdvance(lfName);
    SyntaxNode *node;
    if (lexerEatToken(tokComma, lfNone) != zqFalse) {
        uint32_t dtype = typeNone;
        SymbolRecord *subtype = nullptr;
        int64_t length = 0;
        zqbool lengthGiven = zqFalse;
        // The type must be a pointer to a procedure with exactly one pointer level; anything else
        // is error 17.
        if (declDataTypeSpec(&dtype, &subtype, &length, &lengthGiven, 0) == zqFalse ||
            typeLow(dtype) != btFunction + typePtrLevel) {
            diagError(17, true, nullptr);
            parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
            return exprIntZero();
        }
        // exprProcAddress takes the signature to match from the parser's expected type, so the
        // explicit one is lent to it for this call. The old pair must be put back, because the
        // surrounding expression is still being read against it.
        uint32_t savedType = parser.expectedType;
        SymbolRecord *savedSubtype = parser.expectedSubtype;
        parser.expectedType = dtype;
        parser.expectedSubtype = subtype;
        node = exprProcAddress(proc, zqTrue);
        parser.expectedType = savedType;
        parser.expectedSubtype = savedSubtype;
    } else {
        node = exprProcAddress(proc, zqFalse);
    }
    closeParenOrError();
    return node;
}

// STRPTR '(' string ')' and SADD '(' string ')'
static SyntaxNode *strptrAtom() {
    lexerAdvance(lfKeyword);
    if (!openParenOrError()) return exprIntZero();
    SyntaxNode *operand = exprPrimary(nullptr, nullptr);
    if (operand == nullptr) {
        diagError(24, false, nullptr);
        parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        return exprIntZero();
    }
    // A structure that extends a string type is converted first, so the tests below see the string
    // and not the structure.
    if (typeLow(operand->dtype) == btStruct && operand->subtype != nullptr &&
        (operand->subtype->udt.options & (uoExtendsZstring | uoExtendsWstring)) != 0)
        astUdtToStringCast(&operand);
    uint32_t low = typeLow(operand->dtype);
    if (low != btZstring && low != btWstring && low != btString && low != btFixString) {
        diagError(24, false, nullptr);
        astDiscardTree(operand);
        parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        return exprIntZero();
    }
    SyntaxNode *below = astSkipPlainRetype(operand);
    if (below->kind != nkVar && below->kind != nkIdx && below->kind != nkField &&
        below->kind != nkDeref && below->kind != nkTypeIni)
        diagError(24, false, ", for STRPTR");
    SyntaxNode *node;
    // A btString variable holds a descriptor, so the address of its characters has to be fetched
    // out of it. The other kinds store their characters in place and the operand's own address
    // will do; a btFixString comes out as a zstring pointer.
    if (low == btString) {
        node = astComposeStrDataAddr(operand);
    } else {
        uint32_t target = typeAddPtr(low == btWstring ? btWstring : btZstring);
        node = astMakeConversion(target, nullptr, astMakeAddrOf(operand),
                                 convExplicit | convPointerContext, nullptr);
    }
    closeParenOrError();
    return node != nullptr ? node : exprIntZero();
}

// CAST '(' type ',' expression ')' and CPTR '(' type ',' expression ')'
static SyntaxNode *castAtom(bool isCptr) {
    lexerAdvance(lfKeyword);
    if (lexerEatToken(tokLParen, lfNone) == zqFalse) {
        diagError(6, false, nullptr);
        parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        return exprIntZero();
    }
    // Stands in for a type that is unreadable or not allowed, so the value is still converted to
    // something of the right sort: a pointer for CPTR, an integer for CAST.
    uint32_t fallback = isCptr ? typeAddPtr(btAny) : uint32_t(btInteger);
    uint32_t dtype = typeNone;
    SymbolRecord *subtype = nullptr;
    int64_t length = 0;
    zqbool lengthGiven = zqFalse;
    if (declDataTypeSpec(&dtype, &subtype, &length, &lengthGiven, 0) == zqFalse) {
        diagError(17, false, nullptr);
        // Recovery aims at the comma, which the check further down then eats, so the expression
        // and the closing parenthesis are still read normally.
        parseRecoverTo(tokComma, zqFalse, lfNone, zqFalse);
        dtype = fallback;
        subtype = nullptr;
    } else if (typeLow(dtype) == btAny || typeLow(dtype) == btFixString) {
        diagError(24, true, nullptr);
        dtype = fallback;
        subtype = nullptr;
    }
    bool pointerTarget = typePtrDepth(dtype) > 0;
    // CPTR to a type that is no pointer draws warning 27, but the cast goes ahead. An integer type
    // escapes the warning while the option bit tested here is off; the two string types are named
    // because a range of type ids alone might let them through.
    if (isCptr && !pointerTarget) {
        int32_t base = typeBase(dtype);
        bool integer = (base >= btByte && base <= btUlongint && base != btZstring && base != btWstring);
        if (!integer || (coreOptionGet(optWarnFlags) & 0x10) != 0) diagWarning(27, nullptr, 0, nullptr);
    }
    if (lexerEatToken(tokComma, lfNone) == zqFalse) diagError(16, false, nullptr);
    SyntaxNode *expr = exprParse();
    if (expr == nullptr) {
        diagError(9, false, nullptr);
        expr = astZeroValueFor(dtype, subtype);
    }
    int32_t options = convExplicit | convExactCast;
    if (isCptr || pointerTarget) options |= convPointerContext;
    if ((coreOptionGet(optWarnFlags) & (wfFuncPtr | wfConstness)) == 0) options |= convNoFuncPtrWarning;
    int32_t err = 0;
    SyntaxNode *node = astMakeConversion(dtype, subtype, expr, options, &err);
    if (node == nullptr) {
        // An error number set by the conversion wins; when it is 0 the message depends on the
        // target, 28 for pointer casts and 20 for the rest. The failed operand is dropped for a
        // zero of the requested type, so the expression around it still sees that type.
        diagError(err != 0 ? err : (isCptr || pointerTarget ? 28 : 20), true, nullptr);
        astDiscardTree(expr);
        node = astZeroValueFor(dtype, subtype);
    }
    closeParenOrError();
    return node;
}

// DEFINED '(' name ')' in a preprocessor condition.
static SyntaxNode *definedAtom() {
    // lfNoExpand keeps macros from being replaced, so the question is asked about the name itself
    // and not about the text it stands for.
    lexerAdvance(lfKeyword | lfNoExpand);
    if (lexerEatToken(tokLParen, lfNoExpand) == zqFalse) diagError(6, false, nullptr);
    SymbolRecord *qualifier = nullptr;
    LookupResult *chain = identLookupQualified(&qualifier, 0);
    bool named = chain != nullptr;
    // With nothing between the parentheses there is no name to skip, and advancing would eat the
    // ')' that closeParenOrError expects.
    if (!exprAtStatementEnd() && lexerTokenId(lfNone) != tokRParen) lexerAdvance(lfNoExpand);
    closeParenOrError();
    // True is -1, with all bits set, so that the bitwise NOT of it is 0 and "NOT DEFINED(x)" works
    // as a logical test.
    return astMakeIntConst(named ? -1 : 0, btInteger, nullptr);
}

// TYPEOF(...) in a preprocessor condition: the type as text.
static SyntaxNode *typeofTextAtom() {
    lexerAdvance(lfKeyword);
    uint32_t dtype = typeNone;
    SymbolRecord *subtype = nullptr;
    int64_t length = 0;
    int32_t extra = 0;
    if (!openParenOrError()) return astMakeZstrLiteral(nullptr);
    declTypeOfOperand(&dtype, &subtype, &length, &extra);
    closeParenOrError();
    std::string text = symtabTypeToText(dtype, subtype, length, zqFalse);
    // unknownNameAtom upper-cases the names it turns into text in the same way, so letter case
    // cannot make the two differ when a condition compares them.
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return astMakeZstrLiteral(text.c_str());
}

// ---- primary and atoms ----

static SyntaxNode *primaryNode(SymbolRecord *qualifier, LookupResult *chain);

SyntaxNode *exprPrimary(SymbolRecord *qualifier, LookupResult *chain) {
    // Parentheses, indexes and operands of '@' or '*' come back through here, which makes it the
    // place where their nesting is counted.
    if (!exprEnterOperand()) return exprIntZero();
    SyntaxNode *node = primaryNode(qualifier, chain);
    exprLeaveOperand();
    return node;
}

static SyntaxNode *primaryNode(SymbolRecord *qualifier, LookupResult *chain) {
    // A chain means that the caller has looked the name up already, so the current token is not
    // examined as an operator or special form.
    if (chain != nullptr) return exprAtomByClass(qualifier, chain);
    int32_t id = lexerTokenId(lfNone);
    switch (id) {
    case tokAt: return addressAtom();
    case tokVarptr: return exprPostfixOps(varptrAtom(), zqFalse, exprFlagSet(efArrayNeedsIndex));
    case tokProcptr: return exprPostfixOps(procptrAtom(), zqFalse, exprFlagSet(efArrayNeedsIndex));
    case tokStrptr:
    case tokSadd: return exprPostfixOps(strptrAtom(), zqFalse, exprFlagSet(efArrayNeedsIndex));
    case tokStar: return exprPostfixOps(derefAtom(), zqFalse, exprFlagSet(efArrayNeedsIndex));
    case tokCptr:
    case tokCast:
        return exprPostfixOps(castAtom(id == tokCptr), zqFalse, exprFlagSet(efArrayNeedsIndex));
    case tokLParen: {
        // Must be read before exprParenthesized clears the flag. When the parenthesis may belong
        // to an argument list, no postfix operators are applied, since what follows ')' is for the
        // caller to interpret.
        bool argParen = exprFlagSet(efCallArgParen);
        SyntaxNode *node = exprParenthesized();
        if (argParen || node == nullptr) return node;
        return exprPostfixOps(node, zqFalse, exprFlagSet(efArrayNeedsIndex));
    }
    case kwNew:
        // NEW is an allocation only outside preprocessor conditions, TYPEOF and DEFINED are atoms
        // only inside them. Elsewhere the three fall through to the dispatch by token class.
        if (exprFlagSet(efPpCondition)) break;
        return exprNew();
    case tokTypeof:
        if (exprFlagSet(efPpCondition)) return typeofTextAtom();
        break;
    case tokDefined:
        if (exprFlagSet(efPpCondition)) return definedAtom();
        break;
    default: break;
    }
    return exprAtomByClass(qualifier, chain);
}

SyntaxNode *exprAtomByClass(SymbolRecord *qualifier, LookupResult *chain) {
    if (chain != nullptr) return exprSymbolAtom(qualifier, chain);
    int32_t cls = lexerTokenClass(lfNone);
    switch (cls) {
    case tcNumber: return numberLiteral();
    case tcString: return stringLiteral();
    case tcOperator:
        // Only the qb dialect lets a token of operator class name a symbol; the chain the token
        // itself carries is used. Elsewhere null tells the ladder that no operand starts here.
        if (!exprIsQb()) return nullptr;
        return exprSymbolAtom(nullptr, lexerCurrent->current->lookup);
    case tcDelimiter: {
        // A single dot inside WITH is a member of the block's structure; otherwise the dot must
        // begin a qualified name. If that names nothing the result is null, whereas an unknown
        // identifier goes on to unknownNameAtom.
        if (lexerTokenId(lfNone) != tokDot) return nullptr;
        if (parser.withChain != nullptr && lexerLookaheadId(1, lfNoDottedJoin) != tokDot)
            return exprWithMember(exprFlagSet(efArrayNeedsIndex));
        SymbolRecord *q = nullptr;
        LookupResult *found = identLookupQualified(&q, qlfExpression);
        if (found == nullptr) return nullptr;
        return exprSymbolAtom(q, found);
    }
    case tcIdentifier:
    case tcKeyword:
    case tcSharedKeyword: {
        SymbolRecord *q = nullptr;
        LookupResult *found = identLookupQualified(&q, qlfExpression);
        return exprSymbolAtom(q, found);
    }
    default: return nullptr;
    }
}

// Whether a structure type (or an alias of one) has a constructor.
static SymbolRecord *ctorStructOf(SymbolRecord *sym) {
    SymbolRecord *udt = sym;
    if (sym->symClass == scTypeAlias) {
        // An alias counts only when it stands for the structure itself; one for a pointer to it
        // has another typeLow and constructs nothing. The result is the structure and not the
        // alias, or null without a constructor.
        if (typeLow(sym->type) != btStruct) return nullptr;
        udt = sym->subtype;
    }
    if (udt == nullptr || (udt->symClass != scStruct && udt->symClass != scClass)) return nullptr;
    return symtabUdtAnyCtor(udt) != nullptr ? udt : nullptr;
}

// A name that names no symbol: in a preprocessor condition its upper-cased
// text, else an implicit variable.
static SyntaxNode *unknownNameAtom(LookupResult *chain) {
    if (exprFlagSet(efPpCondition)) {
        std::string text = lexerTokenText();
        for (char &c : text)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        lexerAdvance(lfNone);
        return astMakeZstrLiteral(text.c_str());
    }
    // A keyword cannot become an implicit variable outside the qb dialect, and operators and
    // delimiters cannot in either. Null lets the caller report a missing expression at the token.
    if (lexerTokenClass(lfNone) == tcKeyword && !exprIsQb()) return nullptr;
    if (lexerTokenClass(lfNone) == tcOperator || lexerTokenClass(lfNone) == tcDelimiter) return nullptr;
    return exprVarByName(chain, exprFlagSet(efArrayNeedsIndex));
}

static SyntaxNode *constantAtom(SymbolRecord *sym) {
    lexerAdvance(lfName);
    // The error does not stop the reading: the constant's value is used all the same, so later
    // checks see its real type.
    if (symtabIsVisibleHere(sym) == zqFalse) diagError(202, false, nullptr);
    return astMakeConstFromSymbol(sym);
}

static SyntaxNode *keywordAtom(SymbolRecord *sym) {
    // BASE is routed to the member access of the base structure; the other keywords go to the
    // built-in functions.
    if (sym->kw.tokenId == tokBase) return exprBaseMember();
    return builtinFuncDispatch(sym);
}

// In the qb dialect the symbols of a name are filtered by its type suffix.
static SyntaxNode *qbSymbolAtom(SymbolRecord *qualifier, LookupResult *chain) {
    LexToken *tok = lexerCurrent->current;
    bool hasSuffix = tok->suffix != 0;
    int32_t suffixType = hasSuffix ? typeBase(uint32_t(tok->dtype)) : -1;
    // The type that a name without suffix has by default; an empty token text counts as btInteger.
    int32_t defaultType = tok->text[0] != 0 ? symtabDefaultTypeOf(tok->text) : btInteger;
    // A variable is only remembered while the search goes on, so a constant, procedure or keyword
    // that passes the suffix filter wins even when it comes later in the chain. Among variables
    // the first usable one is kept.
    SymbolRecord *firstVar = nullptr;
    for (LookupResult *r = chain; r != nullptr; r = r->next) {
        for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
            bool symSuffixed = (sym->attrs & saSuffixed) != 0;
            bool considered;
            if (!hasSuffix) {
                // A name written without suffix reaches a suffixed variable,
                // procedure or constant only of the name's default type, as
                // the statement lookup does: COMMAND alone is no COMMAND$.
                if (sym->symClass == scKeyword) considered = !symSuffixed;
                else if (symSuffixed) {
                    considered = defaultType == btString ? symtabIsStringType(sym->type) != zqFalse
                                                         : typeLow(sym->type) == uint32_t(defaultType);
                } else considered = true;
            } else if (sym->symClass == scKeyword && sym->kw.tokenId == tokInput && suffixType == btString) {
                // INPUT$ reaches the INPUT keyword even if its symbol is not marked as suffixed,
                // which the next branch would require.
                considered = true;
            } else if (sym->symClass == scKeyword) {
                considered = symSuffixed;
            } else {
                uint32_t low = typeLow(sym->type);
                // A string suffix matches any string type, so name$ also finds a fixed-length
                // string; the other suffixes need exactly their own type.
                considered = suffixType == btString ? symtabIsStringType(sym->type) != zqFalse
                                                    : low == uint32_t(suffixType);
                // A procedure or constant declared without suffix can be named with any suffix. A
                // variable cannot: a% does not reach a variable a of type double.
                if (sym->symClass == scProc || sym->symClass == scConstant)
                    considered = considered || !symSuffixed;
            }
            if (!considered) continue;
            switch (sym->symClass) {
            case scConstant: return constantAtom(sym);
            case scProc: return exprProcAtom(qualifier, sym, 0);
            case scKeyword: return keywordAtom(sym);
            case scVariable:
                if (firstVar == nullptr && symtabVarUsableInProc(sym) != zqFalse) firstVar = sym;
                break;
            default: break;
            }
        }
    }
    if (firstVar != nullptr) return exprVarAccess(firstVar, exprFlagSet(efArrayNeedsIndex));
    return unknownNameAtom(chain);
}

SyntaxNode *exprSymbolAtom(SymbolRecord *qualifier, LookupResult *chain) {
    if (exprIsQb()) return qbSymbolAtom(qualifier, chain);
    // The first symbol that can be used decides, in chain order. Cases that break leave only the
    // switch, so the scan goes on: an unusable variable, a structure without constructor or a
    // reserved symbol passes the name to the next candidate, and in the end to unknownNameAtom.
    for (LookupResult *r = chain; r != nullptr; r = r->next) {
        for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
            switch (sym->symClass) {
            case scVariable:
                // A variable of module-level code hides nothing inside a
                // procedure, which cannot use it.
                if (symtabVarUsableInProc(sym) == zqFalse) break;
                return exprVarByName(chain, exprFlagSet(efArrayNeedsIndex));
            case scConstant: return constantAtom(sym);
            case scProc: return exprProcAtom(qualifier, sym, 0);
            case scKeyword: return keywordAtom(sym);
            case scStruct:
            case scClass:
            case scTypeAlias:
                if (SymbolRecord *udt = ctorStructOf(sym)) {
                    // Checked before the temporary is built, because an abstract structure must
                    // not be instantiated.
                    declCheckAbstractType(btStruct, udt);
                    lexerAdvance(lfKeyword);
                    return exprPostfixOps(exprConstructedTemp(udt), zqFalse,
                                          exprFlagSet(efArrayNeedsIndex));
                }
                break;
            case scField: {
                // A field found by its bare name is reached through the current object, so the
                // structure that declares the field goes along.
                SymbolRecord *udt = sym->parentUdt;
                return exprThisField(udt, chain, exprFlagSet(efArrayNeedsIndex), 0);
            }
            case scReserved: diagError(325, false, nullptr); break;
            default: break;
            }
        }
    }
    return unknownNameAtom(chain);
}
