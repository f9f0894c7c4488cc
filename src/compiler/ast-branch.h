// ast-branch: jumps (BRANCH), jump tables (JMPTB) and loop bodies (LOOP).
#pragma once

#include "zq.h"

// op: JEQ..JLE, JMP, CALL (GOSUB), RET, JUMPPTR (expr is the address).
SyntaxNode *astMakeBranch(int32_t op, SymbolRecord *label, SyntaxNode *expr);
// SELECT CASE AS CONST: values are offsets from bias, ascending, count of
// them with their labels; selectors outside go to elseLabel. The arrays stay
// the caller's.
SyntaxNode *astComposeJumpTable(SymbolRecord *selectorSym, const int64_t *values,
                                SymbolRecord *const *labels, int32_t count,
                                SymbolRecord *elseLabel, int64_t bias, int64_t span);
SyntaxNode *astMakeJumpTableNode(SyntaxNode *selectorExpr, SymbolRecord *tableSym,
                                 const int64_t *values, SymbolRecord *const *labels, int32_t count,
                                 SymbolRecord *elseLabel, int64_t bias, int64_t span);
SyntaxNode *astMakeLoop(SymbolRecord *label, SyntaxNode *body);
