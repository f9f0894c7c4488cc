// rtl-build: what the runtime call builders share: a call of a runtime
// procedure with its arguments in parameter order, the constants they pass,
// the string length and fixed-length arguments, and the choice of a
// procedure by the sized-type index of an operand.
#pragma once

#include <initializer_list>

#include "zq.h"

// One argument of a runtime call: the expression and its type hint (typeNone
// lets the expression's own type apply; a string operand passed to a byref
// any parameter gives its string type).
struct RtlArg {
    SyntaxNode *expr;
    TypeWord hint = typeNone;
};

// A CALL of the runtime procedure declared as name (cached under index) with
// the arguments in parameter order. Null when the procedure is not declared
// or an argument is refused: the call and the arguments not yet bound are
// released.
SyntaxNode *rtlCallWith(int32_t index, const char *name, std::initializer_list<RtlArg> args);
// The same for a procedure symbol in hand.
SyntaxNode *rtlCallProcWith(SymbolRecord *proc, std::initializer_list<RtlArg> args);
// Binds one more argument; false (the call released) when it is refused.
bool rtlAddArg(SyntaxNode **call, SyntaxNode *expr, TypeWord hint = typeNone);
// Releases every expression of the list.
void rtlDiscardArgs(std::initializer_list<RtlArg> args);

// Constants passed to runtime procedures.
SyntaxNode *rtlIntConst(int64_t value);  // integer
SyntaxNode *rtlLongConst(int64_t value); // long
SyntaxNode *rtlUintConst(uint64_t value); // uinteger

// The length argument of a string operand (rtlCalcStrLenArg) as a constant.
SyntaxNode *rtlStrLenArg(SyntaxNode *expr);
// -1 for a fixed-length string destination, else 0, as a constant.
SyntaxNode *rtlFixedFlagArg(TypeWord type);
// The size in wide characters of a wstring destination.
SyntaxNode *rtlWstrSizeArg(SyntaxNode *expr);

bool rtlIsWstring(TypeWord type);
// zstring, string or fixed-length string, no pointer level.
bool rtlIsNarrowString(TypeWord type);
// The class of a type's row (any pointer counts as the pointer row).
int32_t rtlTypeClass(TypeWord type);
// The size of a type's row (any pointer counts as the pointer row).
int32_t rtlSizeOf(TypeWord type);
// The index among the sized types; integer, uinteger, enum and pointers take
// the index of their size.
int32_t rtlSizedIndex(TypeWord type);

// The address of a label, as the error routines take it.
SyntaxNode *rtlLabelAddr(SymbolRecord *label);
// A new anonymous label, defined where it is placed.
SymbolRecord *rtlNewLabel();
// The line the lexer is on, and the name of the module's source file.
int32_t rtlCurrentLine();
const char *rtlModuleFileName();

// Adds the statement; the statement kept, or null.
SyntaxNode *rtlAddStatement(SyntaxNode *stmt);

// The statement form of a WIDTH call: error-checked when a width was given;
// a query (no width) only asks for the current width, so its result is no
// error code and is dropped.
SyntaxNode *rtlWidthStatement(SyntaxNode *call, bool widthGiven);
// Whether a width operand sets a width: not when it is missing or the
// constant -1 (the parser's "no width").
bool rtlWidthGiven(const SyntaxNode *width);
