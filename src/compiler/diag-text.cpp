// diag-text: the fixed texts of every error and warning number, indexed by
// the number (row 0 is unused).
#include "diag.h"

namespace {

// Keeps the level and the text of one warning in a single row, so that diagWarningLevel and
// diagWarningMessage, which index the same table with the same number, cannot disagree about which
// warning they describe. Errors carry no level here, which is why their table is a bare array of
// texts. The type sits in the unnamed namespace together with both tables, so other source files
// reach the rows through the three lookup functions below, not by naming the type or the arrays.
struct DiagWarningRow {
    // A higher level makes a warning harder to silence, because the threshold is a lower bound.
    // With optWarnLevel at 2, warning 1 (level 2) and warning 20 (level 3) are shown, while
    // warning 5 (level 1) and warning 40 (level 0) are not. The rows from 1 on use the levels 0 to
    // 3. The rows are filled by position, so this member must stay in front of the text.
    int32_t level; // shown when at least optWarnLevel
    // Points at a string literal, which lives as long as the program; nothing here allocates it
    // and no holder of the pointer may free it. A row left out at the end of the table would have
    // a null here, and that is the value the check after the tables looks for.
    const char *text;
};


// The position of a text is its number; the trailing number comments only help the reader and the
// compiler doesn't check them. A new text therefore belongs at the end, together with a higher
// diagErrorIdCount. Inserting one after row 19 would move "Type mismatch" from 20 to 21 and shift
// every later text, so that error 27, which ast.h gives for a tree nested too deeply, would no
// longer read "Recursion level too deep". The extra element in the size makes room for row 0, so
// that numbers starting at 1 index the array without a subtraction.
constexpr const char *errorTexts[diagErrorIdCount + 1] = {
    "",
    "Argument count mismatch", // 1
    "Expected End-of-File", // 2
    "Expected End-of-Line", // 3
    "Duplicated definition", // 4
    "Expected 'AS'", // 5
    "Expected '('", // 6
    "Expected ')'", // 7
    "Undefined symbol", // 8
    "Expected expression", // 9
    "Expected '='", // 10
    "Expected constant", // 11
    "Expected 'TO'", // 12
    "Expected 'NEXT'", // 13
    "Expected identifier", // 14
    "Expected '-'", // 15
    "Expected ','", // 16
    "Syntax error", // 17
    "Element not defined", // 18
    "Expected 'END TYPE' or 'END UNION'", // 19
    "Type mismatch", // 20
    "Internal!", // 21
    "Parameter type mismatch", // 22
    "File not found", // 23
    "Invalid data types", // 24
    "Invalid character", // 25
    "File access error", // 26
    "Recursion level too deep", // 27
    "Expected pointer", // 28
    "Expected 'LOOP'", // 29
    "Expected 'WEND'", // 30
    "Expected 'THEN'", // 31
    "Expected 'END IF'", // 32
    "Illegal 'END'", // 33
    "Expected 'CASE'", // 34
    "Expected 'END SELECT'", // 35
    "Wrong number of dimensions", // 36
    "Array boundaries do not match the original EXTERN declaration", // 37
    "'SUB' or 'FUNCTION' without 'END SUB' or 'END FUNCTION'", // 38
    "Expected 'END SUB' or 'END FUNCTION'", // 39
    "Return type here does not match DECLARE prototype", // 40
    "Calling convention does not match DECLARE prototype", // 41
    "Variable not declared", // 42
    "Variable required", // 43
    "Illegal outside a compound statement", // 44
    "Expected 'END ASM'", // 45
    "Function not declared", // 46
    "Expected ';'", // 47
    "Undefined label", // 48
    "Too many array dimensions", // 49
    "Array too big", // 50
    "User Defined Type too big", // 51
    "Expected scalar counter", // 52
    "Illegal outside a CONSTRUCTOR, DESTRUCTOR, FUNCTION, OPERATOR, PROPERTY or SUB block", // 53
    "Expected var-len array", // 54
    "Fixed-len strings cannot be returned from functions", // 55
    "Array already dimensioned", // 56
    "Illegal without the -ex option", // 57
    "Type mismatch", // 58
    "Illegal specification", // 59
    "Expected 'END WITH'", // 60
    "Illegal inside functions", // 61
    "Statement in between SELECT and first CASE", // 62
    "Expected array", // 63
    "Expected '{'", // 64
    "Expected '}'", // 65
    "Expected ']'", // 66
    "Too many expressions", // 67
    "Expected explicit result type", // 68
    "Range too large", // 69
    "Forward references not allowed", // 70
    "Incomplete type", // 71
    "Array not dimensioned", // 72
    "Array access, index expected", // 73
    "Expected 'END ENUM'", // 74
    "Var-len arrays cannot be initialized", // 75
    "'...' ellipsis upper bound given for dynamic array (this is not supported)", // 76
    "'...' ellipsis upper bound given for array field (this is not supported)", // 77
    "Invalid bitfield", // 78
    "Too many parameters", // 79
    "Macro text too long", // 80
    "Invalid command-line option", // 81
    "Selected non-x86 CPU when compiling for DOS", // 82
    "Selected -gen gas|gas64 ASM backend is incompatible with CPU", // 83
    "-asm att used for -gen gas, but -gen gas only supports -asm intel", // 84
    "-pic used when making executable (only works when making a shared library)", // 85
    "-pic used, but not supported by target system (only works for non-x86 Unixes)", // 86
    "Var-len strings cannot be initialized", // 87
    "Recursive TYPE or UNION not allowed", // 88
    "Recursive DEFINE not allowed", // 89
    "Identifier cannot include periods", // 90
    "Executable not found", // 91
    "Array out-of-bounds", // 92
    "Missing command-line option for", // 93
    "Expected 'ANY'", // 94
    "Expected 'END SCOPE'", // 95
    "Illegal inside a compound statement or scoped block", // 96
    "UDT function results cannot be passed by reference", // 97
    "Ambiguous call to overloaded function", // 98
    "No matching overloaded function", // 99
    "Division by zero", // 100
    "Cannot pop stack, underflow", // 101
    "UDT's containing var-len string fields cannot be initialized", // 102
    "Branching to scope block containing local variables", // 103
    "Branching to other functions or to module-level", // 104
    "Branch crossing local array, var-len string or object definition", // 105
    "LOOP without DO", // 106
    "NEXT without FOR", // 107
    "WEND without WHILE", // 108
    "END WITH without WITH", // 109
    "END IF without IF", // 110
    "END SELECT without SELECT", // 111
    "END SUB or FUNCTION without SUB or FUNCTION", // 112
    "END SCOPE without SCOPE", // 113
    "END NAMESPACE without NAMESPACE", // 114
    "END EXTERN without EXTERN", // 115
    "ELSEIF without IF", // 116
    "ELSE without IF", // 117
    "CASE without SELECT", // 118
    "Cannot modify a constant", // 119
    "Expected period ('.')", // 120
    "Expected 'END NAMESPACE'", // 121
    "Illegal inside a NAMESPACE block", // 122
    "Symbols defined inside namespaces cannot be removed", // 123
    "Expected 'END EXTERN'", // 124
    "Expected 'END SUB'", // 125
    "Expected 'END FUNCTION'", // 126
    "Expected 'END CONSTRUCTOR'", // 127
    "Expected 'END DESTRUCTOR'", // 128
    "Expected 'END OPERATOR'", // 129
    "Expected 'END PROPERTY'", // 130
    "Declaration outside the original namespace", // 131
    "No end of multi-line comment, expected \"'/\"", // 132
    "Too many errors, exiting", // 133
    "Expected 'ENDMACRO'", // 134
    "EXTERN or COMMON variables cannot be initialized", // 135
    "EXTERN or COMMON dynamic arrays cannot have initial bounds", // 136
    "At least one parameter must be a user-defined type", // 137
    "Parameter or result must be a user-defined type", // 138
    "Both parameters can't be of the same type", // 139
    "Parameter and result can't be of the same type", // 140
    "Invalid result type for this operator", // 141
    "Invalid parameter type, it must be the same as the parent TYPE/CLASS", // 142
    "Vararg parameters are not allowed in overloaded functions", // 143
    "Illegal outside an OPERATOR block", // 144
    "Parameter cannot be optional", // 145
    "Only valid in -lang", // 146
    "Default types or suffixes are only valid in -lang", // 147
    "Suffixes are only valid in -lang", // 148
    "Implicit variables are only valid in -lang", // 149
    "Auto variables are only valid in -lang", // 150
    "Invalid array index", // 151
    "Operator must be a member function", // 152
    "Operator cannot be a member function", // 153
    "Method declared in anonymous UDT", // 154
    "Constant declared in anonymous UDT", // 155
    "Static variable declared in anonymous UDT", // 156
    "Expected operator", // 157
    "Declaration outside the original namespace or class", // 158
    "A destructor should not have any parameters", // 159
    "Expected class or UDT identifier", // 160
    "Var-len strings cannot be part of UNION's or nested TYPE's", // 161
    "Dynamic arrays cannot be part of UNION's or nested TYPE's", // 162
    "Fields with constructors cannot be part of UNION's or nested TYPE's", // 163
    "Fields with destructors cannot be part of UNION's or nested TYPE's", // 164
    "Illegal outside a CONSTRUCTOR block", // 165
    "Illegal outside a DESTRUCTOR block", // 166
    "UDT's with methods must have unique names", // 167
    "Parent is not a class or UDT", // 168
    "CONSTRUCTOR() chain call not at top of constructor", // 169
    "BASE() initializer not at top of constructor", // 170
    "REDIM on UDT with non-CDECL constructor", // 171
    "REDIM on UDT with non-CDECL destructor", // 172
    "REDIM on UDT with non-parameterless default constructor", // 173
    "ERASE on UDT with non-CDECL constructor", // 174
    "ERASE on UDT with non-CDECL destructor", // 175
    "ERASE on UDT with non-parameterless default constructor", // 176
    "This symbol cannot be undefined", // 177
    "RETURN mixed with 'FUNCTION =' or EXIT FUNCTION (using both styles together is unsupported when returning objects with constructors)", // 178
    "'FUNCTION =' or EXIT FUNCTION mixed with RETURN (using both styles together is unsupported when returning objects with constructors)", // 179
    "Missing RETURN to copy-construct function result", // 180
    "Invalid assignment/conversion", // 181
    "Invalid array subscript", // 182
    "TYPE or CLASS has no default constructor", // 183
    "Function result TYPE has no default constructor", // 184
    "Missing BASE() initializer (base UDT without default constructor requires manual initialization)", // 185
    "Missing default constructor implementation (base UDT without default constructor requires manual initialization)", // 186
    "Missing UDT.constructor(byref as UDT) implementation (base UDT without default constructor requires manual initialization)", // 187
    "Missing UDT.constructor(byref as const UDT) implementation (base UDT without default constructor requires manual initialization)", // 188
    "Invalid priority attribute", // 189
    "PROPERTY GET should have no parameter, or just one if indexed", // 190
    "PROPERTY SET should have one parameter, or just two if indexed", // 191
    "Expected 'PROPERTY'", // 192
    "Illegal outside a PROPERTY block", // 193
    "PROPERTY has no GET method/accessor", // 194
    "PROPERTY has no SET method/accessor", // 195
    "PROPERTY has no indexed GET method/accessor", // 196
    "PROPERTY has no indexed SET method/accessor", // 197
    "Missing overloaded operator: ", // 198
    "The NEW[] operator does not allow explicit calls to constructors", // 199
    "The NEW[] operator only supports the { ANY } initialization", // 200
    "The NEW operator cannot be used with fixed-length strings", // 201
    "Illegal member access", // 202
    "Expected ':'", // 203
    "The default constructor has no public access", // 204
    "Constructor has no public access", // 205
    "Destructor has no public access", // 206
    "Accessing base UDT's private default constructor", // 207
    "Accessing base UDT's private destructor", // 208
    "Illegal non-static member access", // 209
    "Constructor declared ABSTRACT", // 210
    "Constructor declared VIRTUAL", // 211
    "Destructor declared ABSTRACT", // 212
    "Member cannot be static", // 213
    "Member isn't static", // 214
    "Only static members can be accessed from static functions", // 215
    "The PRIVATE and PUBLIC attributes are not allowed with REDIM, COMMON or EXTERN", // 216
    "STATIC used here, but not the in the DECLARE statement", // 217
    "CONST used here, but not the in the DECLARE statement", // 218
    "VIRTUAL used here, but not the in the DECLARE statement", // 219
    "ABSTRACT used here, but not the in the DECLARE statement", // 220
    "Method declared VIRTUAL, but UDT does not extend OBJECT", // 221
    "Method declared ABSTRACT, but UDT does not extend OBJECT", // 222
    "Not overriding any virtual method", // 223
    "Implemented body for an ABSTRACT method", // 224
    "Override has different return type than overridden method", // 225
    "Override has different calling convention than overridden method", // 226
    "Implicit destructor override would have different calling convention", // 227
    "Implicit LET operator override would have different calling convention", // 228
    "Override is not a CONST member like the overridden method", // 229
    "Override is a CONST member, but the overridden method is not", // 230
    "Override has different parameters than overridden method", // 231
    "This operator cannot be STATIC", // 232
    "This operator is implicitly STATIC and cannot be VIRTUAL or ABSTRACT", // 233
    "This operator is implicitly STATIC and cannot be CONST", // 234
    "Parameter must be an integer", // 235
    "Parameter must be a pointer", // 236
    "Expected initializer", // 237
    "Fields cannot be named as keywords in TYPE's that contain member functions or in CLASS'es", // 238
    "Illegal outside a FOR compound statement", // 239
    "Illegal outside a DO compound statement", // 240
    "Illegal outside a WHILE compound statement", // 241
    "Illegal outside a SELECT compound statement", // 242
    "Expected 'FOR'", // 243
    "Expected 'DO'", // 244
    "Expected 'WHILE'", // 245
    "Expected 'SELECT'", // 246
    "No outer FOR compound statement found", // 247
    "No outer DO compound statement found", // 248
    "No outer WHILE compound statement found", // 249
    "No outer SELECT compound statement found", // 250
    "Expected 'CONSTRUCTOR', 'DESTRUCTOR', 'DO', 'FOR', 'FUNCTION', 'OPERATOR', 'PROPERTY', 'SELECT', 'SUB' or 'WHILE'", // 251
    "Expected 'DO', 'FOR' or 'WHILE'", // 252
    "Illegal outside a SUB block", // 253
    "Illegal outside a FUNCTION block", // 254
    "Ambiguous symbol access, explicit scope resolution required", // 255
    "An ENUM, TYPE or UNION cannot be empty", // 256
    "ENUM's declared inside EXTERN .. END EXTERN blocks don't open new scopes", // 257
    "STATIC used on non-member procedure", // 258
    "CONST used on non-member procedure", // 259
    "ABSTRACT used on non-member procedure", // 260
    "VIRTUAL used on non-member procedure", // 261
    "Invalid initializer", // 262
    "Objects with default [con|de]structors or methods are only allowed in the module level", // 263
    "Static member variable in nested UDT (only allowed in toplevel UDTs)", // 264
    "Symbol not a CLASS, ENUM, TYPE or UNION type", // 265
    "Too many elements", // 266
    "Only data members supported", // 267
    "UNIONs are not allowed", // 268
    "Arrays are not allowed", // 269
    "COMMON variables cannot be object instances of CLASS/TYPE's with cons/destructors", // 270
    "Cloning operators (LET, Copy constructors) can't take a byval arg of the parent's type", // 271
    "Local symbols can't be referenced", // 272
    "Expected 'PTR' or 'POINTER'", // 273
    "Too many levels of pointer indirection", // 274
    "Dynamic arrays can't be const", // 275
    "Const UDT cannot invoke non-const method", // 276
    "Elements must be empty for strings and arrays", // 277
    "GOSUB disabled, use 'OPTION GOSUB' to enable", // 278
    "Invalid -lang", // 279
    "Can't use ANY as initializer in array with ellipsis bound", // 280
    "Must have initializer with array with ellipsis bound", // 281
    "Can't use ... as lower bound", // 282
    "FOR/NEXT variable name mismatch", // 283
    "Selected option requires an SSE FPU mode", // 284
    "Expected relational operator ( =, >, <, <>, <=, >= )", // 285
    "Unsupported statement in -gen gcc mode", // 286
    "Too many labels", // 287
    "Unsupported function", // 288
    "Expected sub", // 289
    "Expected '#ENDIF'", // 290
    "Resource file given for target system that does not support them", // 291
    "-o <file> option without corresponding input file", // 292
    "Not extending a TYPE/UNION (a TYPE/UNION can only extend other TYPEs/UNIONs)", // 293
    "Illegal outside a CLASS, TYPE or UNION method", // 294
    "CLASS, TYPE or UNION not derived", // 295
    "CLASS, TYPE or UNION has no constructor", // 296
    "Symbol type has no Run-Time Type Info (RTTI)", // 297
    "Types have no hierarchical relation", // 298
    "Expected a CLASS, TYPE or UNION symbol type", // 299
    "Casting derived UDT pointer from incompatible pointer type", // 300
    "Casting derived UDT pointer from unrelated UDT pointer type", // 301
    "Casting derived UDT pointer to incompatible pointer type", // 302
    "Casting derived UDT pointer to unrelated UDT pointer type", // 303
    "ALIAS name string is empty", // 304
    "LIB name string is empty", // 305
    "UDT has unimplemented abstract methods", // 306
    "Non-virtual call to ABSTRACT method", // 307
    "#ASSERT condition failed", // 308
    "Expected '>'", // 309
    "Invalid size", // 310
    "ALIAS name here does not match ALIAS given in DECLARE prototype", // 311
    "vararg parameters are only allowed in CDECL procedures", // 312
    "the first parameter in a procedure may not be vararg", // 313
    "CONST used on constructor (not needed)", // 314
    "CONST used on destructor (not needed)", // 315
    "Byref function result not set", // 316
    "Function result assignment outside of the function", // 317
    "Type mismatch in byref function result assignment", // 318
    "-asm att|intel option given, but not supported for this target (only x86 or x86_64)", // 319
    "Reference not initialized", // 320
    "Incompatible reference initializer", // 321
    "Array of references - not supported yet", // 322
    "Invalid CASE range, start value is greater than the end value", // 323
    "Fixed-length string combined with BYREF (not supported)", // 324
    "Illegal use of reserved symbol", // 325
    "Expected ',' or ';'", // 326
    "Expected file number expression", // 327
};

// Warnings are numbered separately from errors, so the same number means different things in the
// two tables: 20 is "Type mismatch" as an error and the mixed multithreading message as a warning.
// As above, position decides the number, and a row added in the middle would also give every later
// warning its neighbour's level. Row 0 has level -1, the same answer diagWarningLevel gives for a
// number outside the table, and so stays below the levels of the real rows.
constexpr DiagWarningRow warningRows[diagWarningIdCount + 1] = {
    {-1, ""},
    {2, "Passing scalar as pointer"}, // 1
    {2, "Passing pointer to scalar"}, // 2
    {2, "Passing different pointer types"}, // 3
    {2, "Suspicious pointer assignment"}, // 4
    {1, "Implicit conversion"}, // 5
    {2, "Cannot export symbol without -export option"}, // 6
    {2, "Identifier's name too big, truncated"}, // 7
    {2, "Literal number too big, truncated"}, // 8
    {2, "Literal string too big, truncated"}, // 9
    {1, "UDT with pointer, var-len string, or var-len array fields"}, // 10
    {1, "Implicit variable allocation"}, // 11
    {1, "Missing closing quote in literal string"}, // 12
    {1, "Function result was not explicitly set"}, // 13
    {2, "Branch crossing local variable definition"}, // 14
    {1, "No explicit BYREF or BYVAL"}, // 15
    {1, "Possible escape sequence found in"}, // 16
    {1, "The type length is too large, consider passing BYREF"}, // 17
    {2, "The length of the parameters list is too large, consider passing UDT's BYREF"}, // 18
    {2, "The ANY initializer has no effect on UDT's with default constructors"}, // 19
    {3, "Object files or libraries with mixed multithreading (-mt) options"}, // 20
    {3, "Object files or libraries with mixed language (-lang) options"}, // 21
    {1, "Deleting ANY pointers is undefined"}, // 22
    {3, "Array too large for stack, consider making it var-len or SHARED"}, // 23
    {3, "Variable too large for stack, consider making it SHARED"}, // 24
    {1, "Overflow in constant conversion"}, // 25
    {1, "Variable following NEXT is meaningless"}, // 26
    {1, "Cast to non-pointer"}, // 27
    {1, "Return method mismatch"}, // 28
    {1, "Passing Pointer"}, // 29
    {1, "Command line option overrides directive"}, // 30
    {1, "Directive ignored after first pass"}, // 31
    {1, "'IF' statement found directly after multi-line 'ELSE'"}, // 32
    {1, "Shift value greater than or equal to number of bits in data type"}, // 33
    {1, "'=' parsed as equality operator in function argument, not assignment to BYREF function result"}, // 34
    {1, "Mixing signed/unsigned operands"}, // 35
    {1, "Mismatching parameter initializer"}, // 36
    {2, ""}, // 37
    {1, "Suspicious logic operation, mixed boolean and non-boolean operands"}, // 38
    {1, "Redefinition of intrinsic"}, // 39
    {0, "CONST qualifier discarded"}, // 40
    {0, "Return type mismatch"}, // 41
    {0, "Calling convention mismatch"}, // 42
    {0, "Argument count mismatch"}, // 43
    {1, "Suffix ignored"}, // 44
    {1, "FOR counter variable is unable to exceed limit value"}, // 45
    {0, "#cmdline ignored"}, // 46
    {1, "Use of reserved global or backend symbol"}, // 47
};


// Every row is filled: a missing row would leave a null at the end.
static_assert(errorTexts[diagErrorIdCount] != nullptr);
// The text is tested and not the level, because an omitted row is zero-filled: its level would be
// 0, which real rows such as 40 also have, while its text would be null. Looking at the last row
// is enough, since initialisers fill an array from the front and a gap can only appear at the end.
// A lost comma in the error table is caught the same way, as two adjacent literals join into one
// and leave the last element null. Too many rows already fail to compile against the declared
// size. Two swapped rows pass, so the order has to be checked by eye.
static_assert(warningRows[diagWarningIdCount].text != nullptr);

} // namespace

// Finds the text by a range check and one array access, without a search or any formatting. The
// texts hold no printf placeholders, and some stop where a name would naturally follow, such as
// 198, which ends in a colon and a space; that trailing space is part of the text. The way back
// from text to number isn't unique, since 20 and 58 are both "Type mismatch", so code that must
// tell errors apart has to compare numbers.
const char *diagErrorMessage(ErrorId errId) {
    // Both ends are tested before the array is touched. The upper test uses > and not >=, because
    // the array has one element more than the count and the last number is valid: with the 327
    // errors listed, 327 gives "Expected file number expression" and 328 is turned away. Number 0
    // is turned away too, although row 0 exists. A rejected number gets a literal and not a null
    // pointer, so the result can be printed without a null test.
    if (errId < 1 || errId > diagErrorIdCount)
        return "";
    // The result points at static storage and stays valid across later calls, unlike that of
    // astOpName, which may reuse one buffer for its answers. For example, 100 passes the check and
    // gives "Division by zero" straight from row 100.
    return errorTexts[errId];
}

// Gives the text alone and doesn't look at the level, so asking for a message says nothing about
// whether the warning is to be shown; a caller that filters has to ask diagWarningLevel with the
// same number.
const char *diagWarningMessage(WarningId warnId) {
    // The limit is the warning count, which is much smaller than the error count: 47 is the last
    // warning, so 100, a good error number, is rejected here. A number that is valid in both
    // tables can't be caught this way, and passing an error's number up to 47 would quietly give
    // an unrelated warning's text.
    if (warnId < 1 || warnId > diagWarningIdCount)
        return "";
    // Only the pointer is copied out of the row, so the caller shares the literal with the table
    // and must treat it as read-only. Warning 33, for instance, gives the message about a shift
    // value that reaches the number of bits in the data type.
    return warningRows[warnId].text;
}

// Returns the stored level and leaves the comparison with optWarnLevel to the caller, so the
// result doesn't depend on the current options and is the same on each call for one number.
int32_t diagWarningLevel(WarningId warnId) {
    // An unknown number gets -1 and not 0, because 0 is a level that real warnings have (40 to 43
    // and 46). The caller can thus tell "no such warning" from "lowest level", and a comparison
    // against a threshold of 0 or more leaves the unknown number out without a separate test.
    if (warnId < 1 || warnId > diagWarningIdCount)
        return -1;
    // The check above has limited the index to the filled rows, 1 up to the count. Warning 23, an
    // array too large for the stack, gives 3 and so still passes a threshold of 3, where warning
    // 22 with level 1 does not.
    return warningRows[warnId].level;
}
