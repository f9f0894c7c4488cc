// symb-const: named constants, their texts, and the literal pools.
#pragma once

#include <string>

#include "zq.h"

constexpr int32_t symtabMaxPooledChars = 122; // longer string literals are not shared

SymbolRecord *symtabCreateConstant(const char *name, TypeWord type, SymbolRecord *subtype,
                                   const ConstValue *value, uint32_t attrs);
SymbolRecord *symtabDefineConstant(const char *name, TypeWord type, SymbolRecord *subtype,
                                   const ConstValue *value, uint32_t attrs);
SymbolRecord *symtabCloneConstant(SymbolRecord *constant);
void symtabDeleteConstant(SymbolRecord *constant);
std::string symtabConstantText(const SymbolRecord *constant);

// Literal pools; length < 0: the length of the text.
SymbolRecord *symtabStringLiteral(const char *text, int32_t length);
SymbolRecord *symtabWstringLiteral(const char *wideText, int32_t length);
SymbolRecord *symtabNumericLiteral(int64_t value, TypeWord type);
SymbolRecord *symtabNumericLiteralFromValue(double value, TypeWord type);
SymbolRecord *symtabPooledNumericConst(const char *text, TypeWord type);

// A string literal variable turned back into source text that lexes to the same string.
std::string symtabLiteralSourceText(const SymbolRecord *literal);
std::string symtabLiteralSourceTextWide(const SymbolRecord *literal);
