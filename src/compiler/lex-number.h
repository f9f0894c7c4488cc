// lex-number: number literals (decimal, fraction and exponent, &H &O &B),
// their data types and type suffixes.
#pragma once

#include "zq.h"

// Reads a number literal into token; called on "&", "." or a digit.
void lexerReadNumber(LexToken *token, int32_t flags);
