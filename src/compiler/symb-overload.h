// symb-overload: overload resolution with per-argument scores, the operator,
// cast and constructor searches, the counted argument lists the callers hand
// in, and the deletion of procedure records.
#pragma once

#include "zq.h"

// Argument modes of an ArgNode.
enum ArgMode : int32_t {
    amAsWritten = -1, // no BYVAL at the call
    amByVal = 1,      // passed with BYVAL
    amWholeArray = 3, // an array passed whole
};

// One call argument; the nodes come from a PoolList the caller owns.
struct ArgNode {
    SyntaxNode *expr; // null for an omitted argument
    int32_t mode;     // ArgMode
    ArgNode *next;
    zqbool value = zqFalse; // written as a value where its tree is a place: passed as a copy
};

// A counted list of call arguments.
struct ArgList {
    int32_t count;
    ArgNode *head, *tail;
};

// The fixed points of argument scores (larger is better, 0 = no match).
enum OverloadScore : int32_t {
    osNoMatch = 0,
    osIntForPointer = 1,
    osViaCastFloor = 60,
    osViaCtor = 580,
    osStringWideForPtr = 776,
    osStringWide = 777,
    osWideForString = 778,
    osConversion = 780,
    osStrong = 1040,
    osStringNear = 1298,
    osStringClose = 1299,
    osExact = 1300,
};

// Options of symtabFindClosestOverload.
enum OverloadOptions : int32_t {
    ovoGetters = 0x1,      // a property set: look among the getters
    ovoNeedStrong = 0x2,   // a candidate needs at least one strong argument
};

// Argument lists.
ArgNode *symtabArgListAppend(PoolList *nodePool, ArgList *list, zqbool prepend);
void symtabArgListFree(PoolList *nodePool, ArgList *list);

// Resolution; errorId is 0, or 98 for a tie. Does not report.
SymbolRecord *symtabFindClosestOverload(SymbolRecord *head, int32_t argCount,
                                        ArgNode *firstArg, ErrorId *errorId, int32_t options);
int32_t symtabArgScore(SymbolRecord *proc, SymbolRecord *param, SyntaxNode *argExpr,
                       int32_t argMode);
int32_t symtabScalarArgScore(TypeWord paramType, SymbolRecord *paramSubtype,
                             int32_t paramPtrDepth, TypeWord argType, SymbolRecord *argSubtype,
                             SyntaxNode *argExpr, int32_t paramMode);

// Operator searches; ties (98) and refused members (202) are reported here.
SymbolRecord *symtabFindGlobalBinaryOpOverload(int32_t op, SyntaxNode *left, SyntaxNode *right,
                                               ErrorId *errorId);
SymbolRecord *symtabFindGlobalUnaryOpOverload(int32_t op, SyntaxNode *operand,
                                              ErrorId *errorId);
SymbolRecord *symtabFindSelfOpOverload(int32_t op, SyntaxNode *target, SyntaxNode *arg,
                                       ErrorId *errorId);
SymbolRecord *symtabFindSelfOpOverloadNoArg(int32_t op, SyntaxNode *target, ErrorId *errorId);
SymbolRecord *symtabFindCastOverload(TypeWord targetType, SymbolRecord *targetSubtype,
                                     SyntaxNode *expr, ErrorId *errorId, zqbool exactOnly);
// Does not report.
SymbolRecord *symtabFindCtorOverload(SymbolRecord *udt, SyntaxNode *expr, int32_t argMode,
                                     ErrorId *errorId);

// Deletes a procedure: its parameters, its extension, then the record.
void symtabDeleteProc(SymbolRecord *proc);
