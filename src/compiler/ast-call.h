// ast-call: CALL and CALLCTOR nodes: building a call of a procedure (direct
// or through a procedure pointer), adapting call results to where they are
// used, and emitting a call through the backend: argument pushes in list
// order, 16-byte stack alignment, the hidden result pointer, the call and
// the copy-back of string temporaries after it.
#pragma once

#include "zq.h"

// Payload words of a CALL node.
enum CallNodeWord : int32_t {
    cnwRuntime = 0,    // the procedure comes from the runtime library
    cnwArgCount = 1,   // arguments matched so far
    cnwNextParam = 2,  // parameter the next argument is matched against
    cnwLastArg = 3,    // tail of the ARG list
    cnwCopyBack = 4,   // copy-back records (CallTemp)
    cnwResultTemp = 5, // hidden result temporary
    cnwWaitingArgs = 6, // some argument waits for the callee's definition
};

// CALLCTOR: the value of a constructor call is the object it constructed.
SyntaxNode *astMakeCallCtor(SyntaxNode *ctorCall, SyntaxNode *tempVar);
// The structure result of a call as an addressable expression.
SyntaxNode *astCallResultToTemp(SyntaxNode *call);
// LINK(call, VAR(hidden result temporary)), the value on the right.
SyntaxNode *astCallHiddenResultValue(SyntaxNode *call);
// A call of a procedure returning by reference becomes the referenced object.
SyntaxNode *astDerefByrefResult(SyntaxNode *expr);
bool astIsDerefOfRefCall(const SyntaxNode *expr);
// The node's left child; the node itself goes back to the pool.
SyntaxNode *astUnwrapFirst(SyntaxNode *node);
// A call used as a statement: its result is deleted or dropped.
SyntaxNode *astCallAsStatement(SyntaxNode *call);
// A well-formed call of proc with every parameter's zero value.
SyntaxNode *astCallWithDefaultArgs(SymbolRecord *proc);
// Records a fixed-length string to be written back from the temporary after the call.
void astCallAddCopyBack(SyntaxNode *call, SymbolRecord *temp, SyntaxNode *target);
// The hidden result temporary of a call, or null.
SymbolRecord *astCallResultTemp(const SyntaxNode *call);
// Call emission: nesting depth and bytes pushed by pending argument pushes.
int32_t astCallNestingLevel();
