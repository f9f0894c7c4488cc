// lex: lexer contexts, tokenizer, token interface and -pp echo.
#include "lex.h"

#include "pp.h"

LexerContextStack lexerContextStack;
LexerContext *lexerCurrent = &lexerContextStack.slots[0];

void lexerPushContext() { ++lexerCurrent; }
void lexerPopContext() { --lexerCurrent; }
void lexerInit(zqbool, int32_t) {}
void lexerEnd() {}
void lexerEatChar() {}
int32_t lexerCurrentChar(zqbool) { return 0; }
int32_t lexerPeekChar(zqbool) { return 0; }
int32_t lexerPeekChar2() { return 0; }
void lexerReadToken(LexToken *, int32_t) {}
int32_t lexerTokenId(int32_t) { return tkEof; }
int32_t lexerTokenClass(int32_t) { return tcDelimiter; }
int32_t lexerLookaheadId(int32_t, int32_t) { return tkEof; }
int32_t lexerLookaheadClass(int32_t, int32_t) { return tcDelimiter; }
void lexerAdvance(int32_t) {}
zqbool lexerEatToken(int32_t, int32_t) { return zqFalse; }
zqbool lexerEatName(const char *, int32_t) { return zqFalse; }
void lexerTakeText(std::string &dest, int32_t) { dest.clear(); }
const char *lexerTokenText() { return ""; }
void lexerReadRestOfLine(int32_t, std::string *, zqbool) {}
void lexerSkipRestOfLine() {}
void lexerCheckSuffix(int32_t) {}
void lexerEchoToken() {}
void lexerEchoText(const char *) {}
std::string lexerCurrentLineText(std::string &marker, zqbool) { marker = "^"; return ""; }
