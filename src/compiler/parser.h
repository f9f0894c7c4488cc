// parser: the parser's entry points for a module and an included file, and
// the recovery and expression services the preprocessor and the macro
// evaluation call back. The shared ParserState record is in zq.h.
#pragma once

#include "zq.h"

// Bytes of one item of the stack of open blocks (ParserState::compoundStack).
constexpr int32_t parseCompoundItemSize = 256;

// Start and end of the parser's own modules for one module.
void parseModulesInit();
void parseModulesEnd();
// Parses the current lexer context line by line until its end of file, while
// coreKeepGoing() holds; reports and recovers from its own errors.
void parseModule();

// Skips tokens up to the stop token at bracket depth 0 (always at an end of
// line; unless the stop token is the end of line also at ":" and a comment;
// at "," only with commaStops); eatStop consumes the stop token.
void parseRecoverTo(int32_t stopToken, zqbool eatStop, int32_t lexFlags, zqbool commaStops);
// The symbols of the possibly qualified identifier at the current token; the
// last name stays the current token.
LookupResult *identLookupQualified(SymbolRecord **outNamespace, int32_t flags);
// One expression from the current token, or null.
SyntaxNode *exprParse();
// The constant converted to dtype; 0 after error 9 (no tree) or 11 (no constant).
int64_t exprConstInteger(SyntaxNode *tree, uint32_t dtype);
// Takes a comment or REM at the current token; false when there is none.
zqbool stmtCommentSkip(int32_t flags);
// The operand of TYPEOF after "(": its type, subtype and length.
void declTypeOfOperand(uint32_t *dtype, SymbolRecord **subtype, int64_t *length, int32_t *extra);
// Reserve a name for inline assembly / for global and backend symbols; false
// when it is there already.
zqbool asmReserveName(const char *name);
zqbool asmReserveGlobalName(const char *name);
