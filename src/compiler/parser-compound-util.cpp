// parser-compound-util: what every block statement builds from:
// anonymous labels, jumps, body scopes, conditions and temporaries.
#include "parser-compound.h"

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "symb-label.h"
#include "symb-var.h"
#include "symb.h"

// The label has no name and no position until blockPlaceLabel adds it to the code, so jumps to it
// can be built first.
SymbolRecord *blockNewLabel(int32_t flags) {
    return symtabCreateLabel(nullptr, flags);
}

void blockPlaceLabel(SymbolRecord *label) {
    if (label != nullptr) astAddStatement(astMakeLabel(label, zqTrue));
}

void blockJumpTo(SymbolRecord *label) {
    if (label != nullptr) astAddStatement(astMakeBranch(opJmp, label, nullptr));
}

SyntaxNode *blockOpenScope() {
    SyntaxNode *scope = astOpenScope();
    if (scope == nullptr) diagError(27, false, nullptr);
    return scope;
}

// Clearing the scope keeps a second call from closing it twice, and lets callers use this when no
// body is open.
void blockCloseScope(CompoundContext *ctx) {
    if (ctx->scope != nullptr) astCloseScope(ctx->scope);
    ctx->scope = nullptr;
}

// A missing condition is reported and replaced by the constant 0, so callers can go on building
// their block.
SyntaxNode *blockCondition() {
    SyntaxNode *cond = exprParse();
    if (cond == nullptr) {
        diagError(9, false, nullptr);
        cond = astMakeIntConst(0, btInteger, nullptr);
    }
    return cond;
}

// On false, error 24 is already reported and no branch was added.
bool blockBranchOn(SyntaxNode *cond, SymbolRecord *label, zqbool jumpIfTrue) {
    SyntaxNode *branch = astConditionToBranch(cond, label, jumpIfTrue, zqFalse);
    if (branch == nullptr) {
        diagError(24, false, nullptr);
        return false;
    }
    astAddStatement(branch);
    return true;
}

// With featScopeBlocks the caller receives the declaration in decl and must add it before the
// first use. Otherwise it goes to the start of the procedure and decl is set to null. The status
// bits are added to those the symbol already has.
SymbolRecord *blockNewTemp(uint32_t dtype, SymbolRecord *subtype, uint32_t status,
                           SyntaxNode **decl) {
    bool scoped = (core.dialectMask & featScopeBlocks) != 0;
    SymbolRecord *temp = symtabNewTempVarEx(dtype, subtype, scoped ? 0 : 2);
    if (temp == nullptr) temp = astNewTempVar(dtype, subtype);
    temp->status |= status;
    SyntaxNode *declNode = astMakeDecl(temp, zqTrue);
    if (scoped) {
        *decl = declNode;
    } else {
        astAddAtProcStart(declNode);
        *decl = nullptr;
    }
    return temp;
}
