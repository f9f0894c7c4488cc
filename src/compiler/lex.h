// lex: lexer contexts and character input, the tokenizer, the token
// interface with lookahead, and the echo of consumed tokens into the
// preprocessed output (-pp).
#pragma once

#include <string>

#include "zq.h"

// ---- contexts and characters ----

// Makes the next context slot current (include files, text evaluations);
// false after error 27 when every slot is taken (the current one stays).
zqbool lexerPushContext();
// Frees the current slot's pending text and makes the previous slot current.
void lexerPopContext();
// Prepares the current context: (0, 0) at module start (also starts the
// preprocessor), (-1, 0) for an include file, (0, -1) for a text evaluation
// (inherits line, directive depth, expanding define and file offsets).
void lexerInit(zqbool noPpInit, int32_t inherit);
// Ends the lexer for the module: empties the -pp line, ends the preprocessor.
void lexerEnd();

// Consumes the current character.
void lexerEatChar();
// The current character; with skipBlanks, blanks and tabs are consumed first.
int32_t lexerCurrentChar(zqbool skipBlanks);
// The character after the current one; with skipBlanks, blanks and tabs
// between them are dropped.
int32_t lexerPeekChar(zqbool skipBlanks);
// The second character after the current one (after lexerPeekChar).
int32_t lexerPeekChar2();

// ---- tokenizer ----

// Fills the token from the current context's character stream.
void lexerReadToken(LexToken *token, int32_t flags);

// ---- token interface ----

int32_t lexerTokenId(int32_t flags);
int32_t lexerTokenClass(int32_t flags);
// Id or class of the token k places ahead (k 1..3; asked in order 1, 2, 3).
int32_t lexerLookaheadId(int32_t k, int32_t flags);
int32_t lexerLookaheadClass(int32_t k, int32_t flags);
// Leaves the current token (suffix check, -pp echo, line count) and reads
// the next one.
void lexerAdvance(int32_t flags);
// Advances over the current token when its id is id.
zqbool lexerEatToken(int32_t id, int32_t flags);
// Advances over the current identifier or keyword when its upper-cased text
// equals name (given in upper case).
zqbool lexerEatName(const char *name, int32_t flags);
// Copies the current token's text into dest and advances.
void lexerTakeText(std::string &dest, int32_t flags);
// The current token's text as 8-bit text (valid until the next call).
const char *lexerTokenText();
// The rest of the line as raw text, up to stopChar (-1: none) or the end of
// the line; dest may be null, and is left alone with skipOnly.
void lexerReadRestOfLine(int32_t stopChar, std::string *dest, zqbool skipOnly);
void lexerSkipRestOfLine();
// Consumes the characters up to the end of the line (not the line end
// itself): the skip a define's expansion makes while a token is being read.
void lexerSkipCharsToLineEnd();
// Warning 44 for a type suffix on the current token that flags do not allow.
void lexerCheckSuffix(int32_t flags);
// Appends the current token, or text, to the -pp output line.
void lexerEchoToken();
// A token as written in the source: string literals with prefix and quotes.
std::string lexerSourceText(const LexToken *token);
void lexerEchoText(const char *text);
// The source line of the current token for diagnostics (8-bit sources only,
// else empty); marker gets one blank (or tab) per column before the token
// and "^".
std::string lexerCurrentLineText(std::string &marker, zqbool trim);
