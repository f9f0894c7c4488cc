// ast-arg: the arguments of a call. Each argument is matched against its
// parameter and becomes an ARG node: passed by value, by reference, by
// descriptor or through the variadic parameter, with the conversions,
// temporaries, copy-backs and constructor calls that this needs.
#pragma once

#include "zq.h"

// Payload words of an ARG node.
enum ArgNodeWord : int32_t {
    anwMode = 0,    // ParamMode or -1 (as declared)
    anwUdtBytes = 1, // structure passed by value as bytes: its length
    anwWaiting = 2, // not matched yet: waits for the callee's definition
    anwValue = 3,   // a value as written: a BYREF parameter gets a copy of it
};

// Replaces the argument of the call's first parameter by expr and matches it again.
SyntaxNode *astReplaceCurrentArg(SyntaxNode *call, SyntaxNode *expr);
SyntaxNode *astReplaceFirstArgAs(SyntaxNode *call, SyntaxNode *expr, int32_t mode);
// A copy of the parameter's default value, or null.
SyntaxNode *astParamDefaultArg(SymbolRecord *param);
zqbool astArgMatch(SyntaxNode *call, SymbolRecord *param, SyntaxNode *arg);
// The ARG that holds the first parameter's argument, or null.
SyntaxNode *astFirstParamArg(const SyntaxNode *call);
// astAddCallArg for an argument written as a value even where its tree is a
// place (a variable in its own parentheses in the qb dialect): a BYREF
// parameter gets a temporary copy converted to its type, never the place.
SyntaxNode *astAddCallArgValue(SyntaxNode *call, SyntaxNode *expr, int32_t mode);
// Binds an argument to the call's next parameter without matching it: the
// parameter's type is not known yet. The procedure being built is marked as
// holding such a call, and astMatchWaitingArgs matches it later. A value
// (an expression as written, or as astAddCallArgValue takes it) stays one
// even when the optimiser has reduced it to a variable by then.
SyntaxNode *astAddWaitingCallArg(SyntaxNode *call, SyntaxNode *expr, int32_t mode, zqbool value);
// Matches every waiting argument in the tree against its parameter as it is
// now; run on a procedure's statements before they are emitted.
void astMatchWaitingArgs(SyntaxNode *tree);
