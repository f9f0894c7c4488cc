// parser: the parser's entry points for a module and an included file, the
// statement routines that the statement list offers every statement to, and
// the recovery and expression services the preprocessor and the macro
// evaluation call back. The shared ParserState record is in zq.h.
#pragma once

#include "symb-overload.h"
#include "zq.h"

// Token ids of the keywords (the rows of the keyword table).
enum KeywordTokenId : int32_t {
    kwRem = 260,
    kwIf = 266,
    kwThen = 267,
    kwElse = 268,
    kwElseif = 269,
    kwSelect = 270,
    kwCase = 271,
    kwIs = 272,
    kwWhile = 273,
    kwUntil = 274,
    kwWend = 275,
    kwContinue = 276,
    kwExit = 277,
    kwDo = 278,
    kwLoop = 279,
    kwWith = 280,
    kwFor = 281,
    kwStep = 282,
    kwNext = 283,
    kwTo = 284,
    kwScope = 285,
    kwNamespace = 286,
    kwUsing = 287,
    kwAnd = 288,
    kwOr = 289,
    kwAndalso = 290,
    kwOrelse = 291,
    kwXor = 292,
    kwEqv = 293,
    kwImp = 294,
    kwNot = 295,
    kwMod = 296,
    kwShl = 297,
    kwShr = 298,
    kwExtern = 306,
    kwStatic = 307,
    kwDim = 308,
    kwVar = 309,
    kwRedim = 310,
    kwCommon = 311,
    kwShared = 312,
    kwPreserve = 313,
    kwEndif = 314,
    kwDefined = 315,
    kwInclude = 316,
    kwDynamic = 317,
    kwExplicit = 318,
    kwByval = 319,
    kwByref = 320,
    kwDefbyte = 321,
    kwDefubyte = 322,
    kwDefshort = 323,
    kwDefushort = 324,
    kwDefint = 325,
    kwDefuint = 326,
    kwDeflng = 327,
    kwDefulng = 328,
    kwDeflongint = 329,
    kwDefulongint = 330,
    kwDefsng = 331,
    kwDefdbl = 332,
    kwDefstr = 333,
    kwDeclare = 334,
    kwConst = 335,
    kwType = 336,
    kwUnion = 337,
    kwEnum = 338,
    kwClass = 339,
    kwEnd = 340,
    kwExport = 341,
    kwImport = 342,
    kwOption = 343,
    kwAsm = 344,
    kwSub = 345,
    kwFunction = 346,
    kwConstructor = 347,
    kwDestructor = 348,
    kwOperator = 349,
    kwProperty = 350,
    kwExtends = 351,
    kwImplements = 352,
    kwBase = 353,
    kwVirtual = 354,
    kwAbstract = 355,
    kwBoolean = 356,
    kwByte = 357,
    kwUbyte = 358,
    kwShort = 359,
    kwUshort = 360,
    kwInteger = 361,
    kwUinteger = 362,
    kwLong = 363,
    kwUlong = 364,
    kwLongint = 365,
    kwUlongint = 366,
    kwSingle = 367,
    kwDouble = 368,
    kwString = 369,
    kwZstring = 370,
    kwWstring = 371,
    kwAny = 372,
    kwPtr = 373,
    kwPointer = 374,
    kwUnsigned = 375,
    kwAs = 376,
    kwTypeof = 377,
    kwPublic = 378,
    kwPrivate = 379,
    kwProtected = 380,
    kwPascal = 381,
    kwCdecl = 382,
    kwStdcall = 383,
    kwThiscall = 384,
    kwAlias = 385,
    kwLib = 386,
    kwOverload = 387,
    kwNew = 388,
    kwDelete = 389,
    kwLet = 390,
    kwReturn = 391,
    kwGoto = 392,
    kwGosub = 393,
    kwCall = 394,
    kwVarptr = 395,
    kwStrptr = 396,
    kwProcptr = 397,
    kwSadd = 398,
    kwCbool = 400,
    kwCbyte = 401,
    kwCubyte = 402,
    kwCshort = 403,
    kwCushort = 404,
    kwCint = 405,
    kwCuint = 406,
    kwClng = 407,
    kwCulng = 408,
    kwClngint = 409,
    kwCulngint = 410,
    kwCsng = 411,
    kwCdbl = 412,
    kwCsign = 413,
    kwCunsg = 414,
    kwCptr = 415,
    kwCast = 416,
    kwLset = 417,
    kwRset = 418,
    kwAsc = 419,
    kwChr = 420,
    kwWchr = 421,
    kwStr = 422,
    kwCvd = 423,
    kwCvs = 424,
    kwCvi = 425,
    kwCvl = 426,
    kwCvshort = 427,
    kwCvlongint = 428,
    kwMkd = 429,
    kwMks = 430,
    kwMki = 431,
    kwMkl = 432,
    kwMkshort = 433,
    kwMklongint = 434,
    kwWstr = 435,
    kwMid = 436,
    kwInstr = 437,
    kwInstrrev = 438,
    kwTrim = 439,
    kwRtrim = 440,
    kwLtrim = 441,
    kwLcase = 442,
    kwUcase = 443,
    kwRestore = 444,
    kwRead = 445,
    kwData = 446,
    kwAbs = 447,
    kwSgn = 448,
    kwFix = 449,
    kwFrac = 450,
    kwSin = 451,
    kwAsin = 452,
    kwCos = 453,
    kwAcos = 454,
    kwTan = 455,
    kwAtn = 456,
    kwSqr = 457,
    kwLog = 458,
    kwExp = 459,
    kwInt = 460,
    kwAtan2 = 461,
    kwPrint = 462,
    kwLprint = 463,
    kwLen = 464,
    kwSizeof = 465,
    kwPeek = 466,
    kwPoke = 467,
    kwSwap = 468,
    kwOpen = 469,
    kwClose = 470,
    kwSeek = 471,
    kwPut = 472,
    kwGet = 473,
    kwAccess = 474,
    kwWrite = 475,
    kwLock = 476,
    kwInput = 477,
    kwWinput = 478,
    kwOutput = 479,
    kwBinary = 480,
    kwRandom = 481,
    kwAppend = 482,
    kwEncoding = 483,
    kwName = 484,
    kwSpc = 485,
    kwTab = 486,
    kwLine = 487,
    kwView = 488,
    kwUnlock = 489,
    kwWidth = 490,
    kwColor = 491,
    kwField = 492,
    kwErase = 493,
    kwLbound = 494,
    kwUbound = 495,
    kwVaFirst = 496,
    kwOn = 497,
    kwError = 498,
    kwLocal = 499,
    kwErr = 500,
    kwResume = 501,
    kwIif = 502,
    kwPset = 503,
    kwPreset = 504,
    kwPoint = 505,
    kwCircle = 506,
    kwWindow = 507,
    kwPalette = 508,
    kwScreen = 509,
    kwScreenQb = 510,
    kwPaint = 511,
    kwDraw = 512,
    kwImagecreate = 513,
    kwCvaStart = 514,
    kwCvaArg = 515,
    kwCvaEnd = 516,
    kwCvaCopy = 517,
    kwThreadcall = 518,
};

// ---- main loop, statement list and recovery ----

// Start and end of the parser's own modules for one module.
void parseModulesInit();
void parseModulesEnd();
// Parses the current lexer context line by line until its end of file, while
// coreKeepGoing() holds; reports and recovers from its own errors.
void parseModule();

// Skips tokens up to the stop token at bracket depth 0 (always at an end of
// line; unless the stop token is the end of line also at ":" and a comment;
// at "," only with commaStops); eatStop consumes the stop token. A stop token
// of -1 ends the skip at the end of the statement.
void parseRecoverTo(int32_t stopToken, zqbool eatStop, int32_t lexFlags, zqbool commaStops);
// Skips a whole block from its opening keyword (the current token) through
// the matching END endKeyword (-1: END openKeyword; openKeyword -1: the
// statement only).
void parseSkipBlock(int32_t openKeyword, int32_t endKeyword, int32_t lexFlags);
// With debug information: the current source line as a comment statement.
void parseAnnotateLine();

// The statements of one line separated by ':'; the id of the token where the
// list ended.
int32_t stmtListParse();
// Skips ':' and ends of line; true at end of file or when anything was skipped.
zqbool skipEmptyStatements(int32_t lexFlags);
// A label or line number at the start of a line; true when one was defined.
zqbool stmtLineLabel();
// Takes a comment or REM at the current token (and a '$ metacommand in it);
// false when there is none.
zqbool stmtCommentSkip(int32_t flags);
// One metacommand after "'$"; the id of the token where it stopped.
int32_t stmtMetacommand();

// ---- assignments ----

// '=' (299) or '=>' (305).
zqbool parserIsAssignToken(int32_t tokenId);
// Skips '=' or '=>'; false when neither stands here.
zqbool parserEatAssignToken();
// The operator code of the current token (skipped), or -1 (not skipped).
// Without operatorName only the binary operators; with it also the operator
// names of OPERATOR headers, and a binary operator followed by '=' gives its
// self-operator.
int32_t parserOperatorTokenToOp(zqbool operatorName);
// [op] '=' value after a parsed target; appends the statement.
void stmtAssignRhs(SyntaxNode *target);
// A call statement when the node is a call, else the assignment to the node;
// false (after skipping the statement) where no executable statement is allowed.
zqbool stmtAssignOrCall(SyntaxNode *target);
// True when the node was appended as a call statement.
zqbool stmtCallFromExpr(SyntaxNode *node);

// ---- keyword statements and functions ----

// The function named by a keyword symbol inside an expression, or null.
SyntaxNode *builtinFuncDispatch(SymbolRecord *keyword);
// The graphics statements and functions behind the two dispatchers.
zqbool gfxStmtDispatch(int32_t tokenId);
SyntaxNode *gfxFuncDispatch(int32_t tokenId);
// PRINT, LPRINT and '?' (keyword: the token id), WRITE, INPUT, LINE INPUT.
zqbool stmtPrint(int32_t keyword);
zqbool stmtWrite();
zqbool stmtInput();
zqbool stmtLineInput();

// ---- services called back by the preprocessor and the macro evaluation ----

// The symbols of the possibly qualified identifier at the current token; the
// last name stays the current token.
LookupResult *identLookupQualified(SymbolRecord **outNamespace, int32_t flags);
// One expression from the current token, or null.
SyntaxNode *exprParse();
// The constant converted to dtype; 0 after error 9 (no tree) or 11 (no constant).
int64_t exprConstInteger(SyntaxNode *tree, uint32_t dtype);

// ---- expressions, variables, qualified names, data types and calls ----
// (parser-expr, parser-var, parser-ident, parser-type, parser-call)

// Bits of the lookup flags of identLookupQualified.
enum QualLookupFlags : int32_t {
    qlfReport = 0x2,          // report errors; without it an unresolved name is skipped silently
    qlfDeclaration = 0x4,     // a qualifier other than the current namespace is error 131
    qlfStopAtKeyword = 0x8,   // a keyword, operator or '[' after a qualifier's '.' ends the walk
    qlfTypeQualifier = 0x10,  // a structure opened as a context may qualify
    qlfNoTypeField = 0x20,    // a field reached through a structure qualifier is error 209
    qlfTypeNeedsOption = 0x40,
};
constexpr int32_t qlfExpression = qlfReport | qlfTypeQualifier | qlfNoTypeField; // 50
constexpr int32_t qlfCall = qlfReport | qlfNoTypeField;                            // 34

// Bits of the call flags handed down the call parsers.
enum CallFlags : int32_t {
    cfInParens = 0x10,     // the argument list is inside parentheses already opened
    cfNoArgs = 0x20,       // no argument list: every parameter takes its default
    cfThisGiven = 0x40,    // the first argument is the THIS object already given
    cfGetter = 0x80,       // a property read
    cfNonVirtual = 0x800,  // BASE.member
    cfAfterCall = 0x1000,  // a call statement written with CALL
};

// Options of exprLvalueParse.
enum LvalueOptions : int32_t {
    lvoWholeArray = 0x1,   // an array name may stand without index
    lvoSkipAllConv = 0x2,  // the result is checked below every conversion
    lvoInExpression = 0x4, // parsed as inside an expression
    lvoCallOrArray = 0x10, // a call or a whole array is acceptable
};

// The expression ladder with '=' ending it / with '>' ending it.
SyntaxNode *exprStopAtEquals();
SyntaxNode *exprStopAtGreater();
// One call argument: the array-needs-index bit cleared for mode -1, set otherwise.
SyntaxNode *exprParseCallArg(int32_t mode);
// exprParseCallArg noting whether, in the qb dialect, the argument is a
// place standing in its own parentheses ("(x)"): such an argument is a value
// and a BYREF parameter gets a copy of it. listParenMayOpen: the '(' may be
// the argument list's own (the first argument of a call statement whose
// list is not in parentheses yet): a '(' left open after the argument is the
// list's; so is the one of a lone "(x)" after CALL, while without CALL a
// statement's arguments have no parentheses of their own and "name (x)"
// passes a value.
SyntaxNode *exprParseCallArgNoting(int32_t mode, zqbool listParenMayOpen, zqbool afterCall,
                                   zqbool *asValue);
// '(' expression ')'; null when the current token is no '('.
SyntaxNode *exprParenthesized();
// The primary level and the atoms; qualifier and chain from a lookup made
// already, else null.
SyntaxNode *exprPrimary(SymbolRecord *qualifier, LookupResult *chain);
SyntaxNode *exprAtomByClass(SymbolRecord *qualifier, LookupResult *chain);

// The variable the chain names (a new implicit one when none), then its access.
SyntaxNode *exprVarByName(LookupResult *chain, zqbool indexRequired);
// Indexes, members and postfix operators of a known variable.
SyntaxNode *exprVarAccess(SymbolRecord *sym, zqbool indexRequired);
// '.member' of the open WITH block.
SyntaxNode *exprWithMember(zqbool indexRequired);
// The THIS variable of the method being parsed, or null.
SymbolRecord *exprThisVar();
// A field of the current method's object.
SyntaxNode *exprThisField(SymbolRecord *udt, LookupResult *chain, zqbool indexRequired,
                          int32_t callFlags);
// The counter of a FOR statement; null when the token names none.
SyntaxNode *exprForCounterTarget(LookupResult *chain, zqbool indexRequired);
// Member access after a '.' (skipped) on the structure at address.
SyntaxNode *exprUdtMember(uint32_t dtype, SymbolRecord *udt, SyntaxNode *address,
                          zqbool indexRequired, int32_t callFlags);
// While watched, an element of an array field remembers the whole field it
// lies in. exprFieldArrayWatch starts a watch (watches nest);
// exprFieldArrayTake ends one and hands over that whole field when element
// is the element read last, else null.
void exprFieldArrayWatch();
SyntaxNode *exprFieldArrayTake(const SyntaxNode *element);
// The member of udt named by the current token, or null after its error.
SymbolRecord *exprMemberId(SymbolRecord *udt);
// '[ ]', '->' and a call through a procedure pointer after node.
SyntaxNode *exprPostfixOps(SyntaxNode *node, zqbool isCall, zqbool indexRequired);
// '.member' selections on a type (SIZEOF, LEN, TYPEOF operands).
void exprMemberTypeWalk(uint32_t *dtype, SymbolRecord **subtype, int64_t *length,
                        zqbool *lengthGiven);

// A possibly qualified name being declared: the last qualifier walked, or null.
SymbolRecord *identQualifiedDeclName(int32_t flags);
// Errors 131 and 158 for a declaration outside the current namespace or class.
zqbool identCheckDeclNamespace();

// The operand of TYPEOF, LEN or SIZEOF (keyword token id): the expression, or
// null with the type in the outs.
SyntaxNode *declTypeOrExpr(int32_t keyword, uint32_t *dtype, SymbolRecord **subtype,
                           int64_t *length, zqbool *lengthGiven);
// Whether value, read by srcType's signedness, lies in dstType's range.
zqbool constFitsType(uint32_t srcType, int64_t value, uint32_t dstType);
// The procedure-pointer prototype of AS SUB ... / AS FUNCTION ...
SymbolRecord *declProcPtrType(zqbool isFunction);

// The arguments of a call of proc (or of the pointer expression) against
// its parameters, after those already in list; on failure a call with every
// parameter defaulted.
SyntaxNode *procParseArgs(SymbolRecord *qualifier, SymbolRecord *proc, SyntaxNode *ptrExpr,
                          ArgList *list, int32_t callFlags);
// A call statement of proc (object: a method's object); null when it was
// appended, else the value a by-reference result gives, for an assignment.
SyntaxNode *stmtCallStatement(SymbolRecord *qualifier, SymbolRecord *proc, SyntaxNode *ptrExpr,
                              SyntaxNode *object, zqbool parensRequired, int32_t callFlags);

// The operand of TYPEOF after "(": its type, subtype and length.
void declTypeOfOperand(uint32_t *dtype, SymbolRecord **subtype, int64_t *length, int32_t *extra);
// Reserve a name for inline assembly / for global and backend symbols; false
// when it is there already.
zqbool asmReserveName(const char *name);
zqbool asmReserveGlobalName(const char *name);
// Whether the lower-cased name is a reserved global or backend symbol.
zqbool asmIsReservedGlobalName(const char *name);


// ---- statement routines of the statement list, in the order it offers a
// statement to them. Each returns true when it took the statement (also
// after reporting an error and skipping), false with nothing consumed when
// the statement is not of its kind. ----

// Declarations: DECLARE, DEFxxx, OPTION, CONST, TYPE, UNION, ENUM, DIM and
// the other variable declarations, procedure definitions.
zqbool stmtDeclaration();
// Block statements and the statements that act on the stack of open blocks.
zqbool stmtCompound();
// Statements that begin with a name: calls, assignments, result assignment.
zqbool stmtCallOrAssign();
// Keyword statements with their own syntax; tokenId -1: the current token.
zqbool builtinStmtDispatch(int32_t tokenId);
// Inline assembly.
zqbool stmtAsm();
// The last resort: an assignment (LET, LET(...) = and target op= value).
zqbool stmtAssignParse();

// ---- stack of open blocks ----

// Allow-mask categories a statement asks compoundAllowed for.
enum CompoundCategory : int32_t {
    ccExecutable = 0x1,
    ccProcedure = 0x2,
    ccNamespace = 0x4,
    ccDeclarative = 0x8,
    ccDeclaration = 0x9,
    ccExternBlock = 0x10,
    ccData = 0x20,
};
// Start and end of the block statements' own tables for one module.
void compoundModuleInit();
void compoundModuleEnd();
// True when the innermost block allows the category (or none is open);
// otherwise reports the refusal and returns false.
zqbool compoundAllowed(int32_t category);
// Reports the innermost open block as unclosed (false); true when none is open.
zqbool compoundReportUnclosed();

// ---- expressions and targets ----

// A call argument (the records of ParserState::argPool) and a counted list
// of them.
using CallArg = ArgNode;
using CallArgList = ArgList;
// exprParse; without an expression error 9 and the zero value of dtype (null
// when dtype is expectedTypeNone).
SyntaxNode *exprOrError(uint32_t dtype);
// The target of a statement (a variable, element, field or dereference), or
// null; options: 0x1 an array may stand without index, 0x2 skip every
// conversion in the check, 0x4 parse as inside an expression, 0x10 a call or
// a whole array is acceptable.
SyntaxNode *exprLvalueParse(int32_t options);

// Procedures a CALL declared before their definition (the qb dialect): the
// per-module list is cleared; a procedure is entered when the call declares
// it; its definition checks the arguments passed so far against its
// parameters (error 58 at a parameter none of them suits) and ends its entry.
// The last returns false for a procedure that was no such entry.
void exprCallShellsReset();
void exprCallShellNote(SymbolRecord *proc);
zqbool exprCallShellDefine(SymbolRecord *proto, SymbolRecord *def);

// ---- keyword statements and functions of their families ----
// The bracket rules they share: a missing '(' is error 6 and a missing ','
// error 16, each assumed; a missing ')' is error 7 with recovery past ')'.
void kwRequireOpen();
void kwRequireComma();
void kwRequireClose();

// Statements return true when taken; functions return the tree or null.

// GOTO, GOSUB, RETURN, ON, RESUME, ERROR and ERR.
zqbool stmtJump(int32_t keyword);
zqbool stmtOn();
zqbool stmtError();
zqbool stmtErrAssign();
SyntaxNode *exprErr();
// DATA, READ and RESTORE.
zqbool stmtData(int32_t keyword);
// ERASE, SWAP, POKE, LBOUND, UBOUND, PEEK, NEW and DELETE.
zqbool stmtErase();
zqbool stmtSwap();
zqbool stmtPoke();
SyntaxNode *exprArrayBound(int32_t keyword);
SyntaxNode *exprPeek();
// NEW in an expression; the DELETE statement, its keyword current (it adds
// its statement itself).
SyntaxNode *exprNew();
void stmtDelete();
// File statements and functions.
zqbool stmtFileStatement(int32_t keyword);
SyntaxNode *exprFileFunction(int32_t keyword);
// VIEW PRINT, WIDTH and COLOR (a statement is taken when a tree came back),
// the SCREEN function.
SyntaxNode *parseViewPrint(zqbool isFunction);
SyntaxNode *parseWidth(zqbool isFunction);
SyntaxNode *parseColor(zqbool isFunction);
SyntaxNode *parseScreenFunction();
// String statements and functions.
zqbool stmtMidAssign();
zqbool stmtLsetRset(int32_t keyword);
SyntaxNode *exprStringFunction(int32_t keyword);
SyntaxNode *exprCvx(int32_t keyword);
SyntaxNode *exprMkx(int32_t keyword);
SyntaxNode *exprChr(zqbool isWide);
SyntaxNode *exprAsc();
// Conversions, TYPE expressions, IIF, math functions, LEN and SIZEOF.
SyntaxNode *exprConversion(int32_t keyword);
SyntaxNode *exprTypeInit();
SyntaxNode *exprIif();
SyntaxNode *exprMathFunction(int32_t keyword, zqbool leaveParen);
SyntaxNode *exprLenSizeof(int32_t keyword, zqbool leaveParen);
// THREADCALL and the variadic statements and functions.
SyntaxNode *exprThreadCall();
SyntaxNode *exprVaFirst();
SyntaxNode *exprCvaArg();
zqbool stmtCvaStatement(int32_t keyword);

// ---- inline assembly ----

// Start and end of the asm keyword set and the reserved global names.
void asmModuleInit();
void asmModuleEnd();

// ---- blocks: the stack of open blocks and the block statements ----------
// (parser-compound.cpp holds the stack core, EXIT, CONTINUE and END;
// parser-compound-<block>.cpp the block statements.)


// What a block allows (CompoundCategory bits).
enum CompoundAllowMask : int32_t {
    camExecutable = ccExecutable, // IF, DO, FOR, WHILE, WITH, SCOPE; SELECT after its first CASE
    camProcBody = ccExecutable | ccData,
    camOutsideCode = ~(ccExecutable | ccData),  // EXTERN, TYPE and UNION bodies, named NAMESPACE
    camAnonNamespace = ~(ccExecutable | ccData | ccExternBlock),
};

// A value of a FOR loop: the variable that holds it, or (sym null) the
// constant value in the operand's type.
struct ForOperand {
    SymbolRecord *sym;
    ConstValue value;
    uint32_t dtype; // without const bits
};

// One open block: the payload of an item of parser.compoundStack. The push
// sets kind, allowMask, scope and previous; each statement writes every
// other field it later reads.
struct CompoundContext {
    int32_t kind;          // token id of the opening keyword (kwProcedure for procedures)
    int32_t allowMask;     // CompoundAllowMask of the statements allowed directly inside
    SyntaxNode *scope;     // SCOPEBEGIN of the scope open inside the block, or null
    CompoundContext *previous; // FOR, DO, WHILE, SELECT, procedure, WITH: the next outer one
    union {
        struct {
            zqbool singleLine;
            SymbolRecord *nextLabel; // where a false condition goes; null after ELSE
            SymbolRecord *endLabel;
            int32_t elseCount;
        } ifBlock;
        struct {
            zqbool isConst;
            SymbolRecord *selector; // the variable tested
            int32_t caseCount;      // -1 after CASE ELSE
            int32_t tableBase;      // AS CONST: first entry of the case-value table
            SymbolRecord *elseLabel;
            uint32_t valueType;
            uint64_t bias;
            SymbolRecord *nextLabel; // next CASE test; AS CONST: the dispatch label
            SymbolRecord *exitLabel;
            SyntaxNode *outerScope;
            zqbool wideSelector;     // the selector is read through a wide-string pointer
        } select;
        struct {
            SymbolRecord *startLabel, *exitLabel;
        } whileLoop;
        struct {
            zqbool topCondition;
            SymbolRecord *startLabel, *continueLabel, *exitLabel;
        } doLoop;
        struct {
            SymbolRecord *sym;
            zqbool isPointer;
        } with;
        struct {
            SyntaxNode *outerScope;
            ForOperand counter, limit, step, stepSign;
            SymbolRecord *testLabel, *topLabel, *continueLabel, *exitLabel;
            zqbool hasStep;
            SymbolRecord *udt; // the counter's structure, null for other counters
        } forLoop;
        struct {
            zqbool wasInScope;
        } scopeBlock;
        struct {
            SymbolRecord *ns;
            int32_t levels;
        } nsBlock;
        struct {
            int32_t savedMangleMode;
        } externBlock;
        struct {
            int32_t procKeyword; // kwSub .. kwProperty
            zqbool lookupPushed;
            SymbolRecord *exitLabel;
        } proc;
    };
};
// Bytes of one item of the stack of open blocks (ParserState::compoundStack).
constexpr int32_t parseCompoundItemSize = int32_t(sizeof(CompoundContext));

// The kind of a procedure body's context.
constexpr int32_t kwProcedure = kwFunction;

// The new innermost block; linked into its kind's chain.
CompoundContext *compoundPush(int32_t kind, int32_t allowMask);
// The innermost block when it has this kind, else null; with report, the
// innermost other block is reported unclosed, or the "without" error of kind.
CompoundContext *compoundTop(int32_t kind, zqbool report);
void compoundPop(CompoundContext *ctx);
// Closes every block still open above ctx (the innermost reported unclosed),
// with its scopes, so that ctx is innermost again.
void compoundCloseInner(CompoundContext *ctx);
// Clears the chains; called by the parser state reset.
void compoundReset();

// The block statements (stmtCompound hands them the statement): each
// returns true when it took the statement.
zqbool stmtEnd();
zqbool stmtEndBlock();
zqbool stmtExit();
zqbool stmtContinue();
zqbool stmtIf();
zqbool stmtElse();
zqbool stmtEndIf();
zqbool stmtDo();
zqbool stmtLoop();
zqbool stmtWhile();
zqbool stmtWend();
zqbool stmtFor();
zqbool stmtNext();
zqbool stmtSelect();
zqbool stmtCase();
zqbool stmtEndSelect();
// SELECT CASE AS CONST, called by the plain SELECT statements.
void selectConstBegin();
void selectConstCase(CompoundContext *ctx);
void selectConstEnd(CompoundContext *ctx);

// What the block statements call of the statement list and of the other
// block and procedure statements.
// The declarator list of DIM; in single mode one variable, whose symbol is
// returned (FOR counter AS type).
SymbolRecord *declDimList(uint32_t attrs, zqbool preserve, int32_t keyword, zqbool single);
// The value of a constant expression as LONGINT (warning 25 when it does not
// fit dtype); 0 after error 9 (no tree) or 11 (no constant).
int64_t exprConstValueOf(SyntaxNode *tree, uint32_t dtype);
// WITH, SCOPE, NAMESPACE, USING and EXTERN blocks and their END statements.
zqbool stmtWith();
zqbool stmtScope();
zqbool stmtNamespace();
zqbool stmtUsing();
zqbool stmtExtern();
zqbool stmtEndWith();
zqbool stmtEndScope();
zqbool stmtEndNamespace();
zqbool stmtEndExtern();
// END SUB, END FUNCTION and the other procedure ends.
zqbool stmtProcEnd();

// ---- data types (the type reader) ----
// Flags of declDataTypeSpec.
enum DataTypeFlags : int32_t {
    dtsStringNeedsPtr = 0x1, // ZSTRING and WSTRING without a length must be pointers
    dtsFwdRefAllowed = 0x2,  // a forward-referenced type may stand without pointer
    dtsNoFixedLength = 0x4,  // no "* n" (BYREF parameters)
    dtsTypeOfOperand = 0x8,
};
// The data type at the current token; false when none was recognised.
zqbool declDataTypeSpec(uint32_t *dtype, SymbolRecord **subtype, int64_t *length,
                        zqbool *lengthGiven, int32_t flags);
// The function-result assignment (FUNCTION = value, name = value, RETURN value)
// with the current token at the value; false when it does not take it.
zqbool stmtFuncResultAssign(zqbool isReturn);

// ---- structures ----
// TYPE and UNION declarations (also TYPE aliases), with TYPE or UNION current.
zqbool stmtType(uint32_t attrs);

// ---- declarations and procedures ----
// EXTERN, STATIC, DIM, VAR, REDIM, COMMON at the current token.
zqbool declDimStatement(uint32_t prefixAttrs);
// The declarator list; in single mode one variable, whose symbol is returned.
SymbolRecord *declDimList(uint32_t attrs, zqbool preserve, int32_t keyword, zqbool single);
// True at module level; else error 96 or 61 and false.
zqbool declRequireModuleLevel();
// The type after AS of a variable (INTEGER after an error).
void declVarTypeAfterAs(uint32_t *dtype, SymbolRecord **subtype, int64_t *length,
                        zqbool isReference, zqbool noLengthCheck);
void declCheckAbstractType(uint32_t dtype, SymbolRecord *subtype);
// The dimensions inside "(...)"; each entry of bounds is a pair of trees
// (lower, upper; a null upper is an open "..." bound). Returns the count.
int32_t declArrayDims(SyntaxNode **bounds, zqbool *boundsKnown);
zqbool stmtConst(uint32_t attrs);
zqbool stmtDefType();
zqbool stmtOption();
zqbool stmtEnum(uint32_t attrs);
zqbool stmtDeclare();
// A procedure definition: the header, then the body as a block of kind SUB.
zqbool stmtProcBegin(uint32_t attrs, uint32_t procFlags);
// RETURN from a procedure (no GOSUB active), with RETURN the current token.
zqbool stmtReturnFromProc();
// The parenthesised parameter list of a procedure (shell) being declared.
void paramParseList(SymbolRecord *parent, SymbolRecord *shell, int32_t callConv,
                    zqbool isPrototype);
// A method prototype in a TYPE body, after DECLARE and the method attributes
// (the current token SUB, FUNCTION, CONSTRUCTOR, DESTRUCTOR, OPERATOR or
// PROPERTY), declared in the structure udt: the method, or null after an
// error (the statement is skipped).
SymbolRecord *procParseMethodDecl(SymbolRecord *udt, uint32_t attrs, uint32_t procFlags);
// The ALIAS and LIB parts of headers; the alias (or null) in a static buffer.
const char *procParseAlias();
void procParseLib();
