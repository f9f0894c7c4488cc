// rtl-macro: the intrinsic function-like macros every module starts with
// (RGB, ASSERT, OFFSETOF, BIT, ...), written in the dialect itself and
// expanded by the preprocessor like any #MACRO. The qb dialect has its own
// table, whose names and keywords carry the "__" prefix.
#pragma once

#include <initializer_list>

#include "zq.h"

enum IntrinsicMacroFlags : int32_t {
    imfAssertion = 0x10,  // the body only with optAssertions, else an empty body
    imfNoCBackend = 0x2000, // under the C backend an empty body, and its use is error 286
    imfOnly32Bit = 0x8000,  // defined only when the CPU is not 64-bit
    imfOnly64Bit = 0x10000, // defined only when the CPU is 64-bit
};

// Kinds of a body piece.
enum IntrinsicPieceKind : int32_t {
    ipkEnd = -1,
    ipkParam = 0,       // the argument of parameter value.paramIndex
    ipkParamString = 1, // that argument as a string literal
    ipkText = 2,        // the literal text value.text
};

struct IntrinsicMacroPiece {
    int32_t kind; // IntrinsicPieceKind
    union {
        int32_t paramIndex;
        const char *text;
    } value;
};

constexpr int32_t intrinsicMacroMaxParams = 4;
constexpr int32_t intrinsicMacroMaxPieces = 12; // the closing ipkEnd included

// One intrinsic macro; a table ends with a row whose name is null.
struct IntrinsicMacroRow {
    const char *name;
    int32_t flags; // IntrinsicMacroFlags
    int32_t paramCount;
    const char *paramNames[intrinsicMacroMaxParams];
    IntrinsicMacroPiece body[intrinsicMacroMaxPieces];
};

// The two tables (16 rows each, the closing null row not counted).
extern const IntrinsicMacroRow rtlMacroTable[];
extern const IntrinsicMacroRow rtlMacroTableQb[];
constexpr int32_t rtlMacroTableRows = 16;
constexpr int32_t rtlMacroTableQbRows = 16;

// Defines the rows of a table that apply to the target CPU.
void rtlAddMacroTable(const IntrinsicMacroRow *table);
// Defines one row as a function-like #define; null when the name is taken.
SymbolRecord *rtlAddMacroRow(const IntrinsicMacroRow *row);
