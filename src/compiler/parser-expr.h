// parser-expr: what the expression modules of the parser (parser-expr,
// parser-var, parser-ident, parser-type, parser-call) share among
// themselves: the token ids they test and a few small helpers. The entry
// points other parts of the parser call are in parser.h.
#pragma once

#include "parser.h"
#include "zq.h"

// Token ids of the keywords and characters the expression parser reads.
enum ExprToken : int32_t {
    tokAmp = '&', tokStar = '*', tokPlus = '+', tokMinus = '-', tokDot = '.', tokSlash = '/',
    tokBackslash = '\\', tokCaret = '^', tokAt = '@', tokLParen = '(', tokRParen = ')',
    tokComma = ',', tokLBracket = '[', tokRBracket = ']',
    tokAnd = 288, tokOr = 289, tokAndAlso = 290, tokOrElse = 291, tokXor = 292, tokEqv = 293,
    tokImp = 294, tokNot = 295, tokMod = 296, tokShl = 297, tokShr = 298,
    tokIs = 272, tokDefined = 315, tokByval = 319, tokByref = 320,
    tokConst = 335, tokSub = 345, tokFunction = 346,
    tokConstructor = 347, tokDestructor = 348, tokOperator = 349, tokProperty = 350,
    tokBase = 353, tokBoolean = 356, tokByte = 357, tokUbyte = 358, tokShort = 359,
    tokUshort = 360, tokInteger = 361, tokUinteger = 362, tokLong = 363, tokUlong = 364,
    tokLongint = 365, tokUlongint = 366, tokSingle = 367, tokDouble = 368, tokString = 369,
    tokZstring = 370, tokWstring = 371, tokAny = 372, tokPtr = 373, tokPointer = 374,
    tokUnsigned = 375, tokAs = 376, tokTypeof = 377, tokPascal = 381, tokCdecl = 382,
    tokStdcall = 383, tokThiscall = 384, tokDelete = 389, tokCall = 394, tokVarptr = 395,
    tokStrptr = 396, tokProcptr = 397, tokSadd = 398, tokCptr = 415, tokCast = 416, tokLen = 464,
    tokInput = 477,
};

// Lexer flags of the skips: past a keyword, past a name.
constexpr int32_t lfKeyword = lfCheckSuffix;
constexpr int32_t lfName = lfCheckSuffixDialect;

inline bool exprDialectHas(uint32_t feature) {
    return (core.dialectMask & feature) != 0;
}
inline bool exprIsQb() {
    return coreOptionGet(optDialect) == dlQb;
}
inline bool exprFlagSet(int32_t bit) {
    return (parser.exprFlags & bit) != 0;
}
// One level deeper in the operands, member chains and types being parsed
// inside one another; false past the nesting limit, after error 27 and a
// skip of the rest of the line. Each true is matched by exprLeaveOperand.
bool exprEnterOperand();
inline void exprLeaveOperand() {
    parser.exprNesting--;
}
// Sets or clears one ExprFlags bit and returns its previous state.
inline bool exprSetFlag(int32_t bit, bool on) {
    bool was = (parser.exprFlags & bit) != 0;
    if (on) parser.exprFlags |= bit;
    else parser.exprFlags &= ~bit;
    return was;
}

// The number literal, or the one string literal (as the VAR of its pooled
// literal), at the current token; the token stays current.
SyntaxNode *exprNumberLiteralNode();
SyntaxNode *exprStringLiteralNode();
// The integer constant 0 that stands in for a failed operand.
SyntaxNode *exprIntZero();
// Whether the token ends a statement (end of line or file, ':', a comment).
bool exprAtStatementEnd();
// Whether the token is an identifier or a keyword user symbols may share.
bool exprTokenIsName(int32_t flags);

// The atom of a symbol chain (qualifier or null).
SyntaxNode *exprSymbolAtom(SymbolRecord *qualifier, LookupResult *chain);
// Address of a procedure for '@' and PROCPTR.
SyntaxNode *exprProcAddress(SymbolRecord *proc, zqbool explicitType);

// The dereference of `count` pointer levels of node.
SyntaxNode *exprMultiDeref(int32_t count, SyntaxNode *node);

// ---- calls (parser-call) ----
// Accessor marks in the option word of a structure with properties.
enum PropertyAccessorMarks : int32_t {
    pamGetter = 0x80, pamSetter = 0x100, pamIndexedGetter = 0x200, pamIndexedSetter = 0x400,
};
// Whether the structure of property proc has the accessor.
bool exprPropertyHas(SymbolRecord *proc, int32_t mark);
// A procedure named in an expression: skip the name, then the call's value.
SyntaxNode *exprProcAtom(SymbolRecord *qualifier, SymbolRecord *proc, int32_t callFlags);
// A call in an expression (object: a method's object, or null).
SyntaxNode *exprCallInExpr(SymbolRecord *qualifier, SymbolRecord *proc, SyntaxNode *ptrExpr,
                           SyntaxNode *object, int32_t callFlags);
// A method or property reached through a member, after the object.
SyntaxNode *exprMemberCall(SymbolRecord *proc, SyntaxNode *object, int32_t callFlags);
// T(args) for a structure type with a constructor.
SyntaxNode *exprConstructedTemp(SymbolRecord *udt);
// BASE.member in an expression.
SyntaxNode *exprBaseMember();
// A call through a procedure pointer after its node; a statement outside expressions.
SyntaxNode *exprCallThroughPointer(SyntaxNode *ptrNode);
