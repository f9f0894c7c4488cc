// rtl-system-thread: THREADCALL proc(arguments) becomes one call of
// zq_ThreadCall with the procedure, its calling-convention code, the
// argument count and per argument its type codes and the address of a copy
// of its value.
#pragma once

#include "zq.h"

// The type codes zq_ThreadCall reads; -1: the type cannot be passed.
enum ThreadCallTypeCode : int32_t {
    thcNone = -1, thcByte = 2, thcUbyte = 3, thcShort = 4, thcUshort = 5, thcLong = 6, thcUlong = 7,
    thcLongint = 8, thcUlongint = 9, thcSingle = 10, thcDouble = 11, thcStruct = 12, thcPointer = 13,
    // a heap string the thread owns, passed as its descriptor or as its text
    thcOwnedString = 14, thcOwnedText = 15,
};

// The CALL of a SUB rebuilt as a LINK of the argument copies and the
// zq_ThreadCall CALL (its value the call's result); null after an error.
SyntaxNode *rtlBuildThreadCall(SyntaxNode *call);
int32_t rtlThreadCallTypeCode(const SymbolRecord *sym, zqbool isField);
