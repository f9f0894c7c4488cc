// lex-number: number literals.
#include "lex-number.h"

void lexerReadNumber(LexToken *, int32_t) {}
