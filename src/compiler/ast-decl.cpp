// ast-decl: DECL, MACRO and MEM nodes, and NEW / DELETE composed from the
// allocation calls, null checks, element-count headers and constructor or
// destructor loops. A NEW[] block of a type that needs destruction starts
// with a UINTEGER element count; the pointer NEW[] yields points behind it.
#include "ast-areas.h"
#include "ast-decl.h"

#include "ast-arg.h"
#include "ast-branch.h"
#include "ast-call.h"
#include "ast-expr.h"
#include "ast-helpers.h"
#include "ast-typeini.h"
#include "ast.h"
#include "rtl.h"
#include "symb-label.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

static bool emitting() {
    return astState.emitFlag != zqFalse;
}

static SyntaxNode *varOf(SymbolRecord *sym) {
    return astMakeVar(sym, 0, sym->type, sym->subtype);
}

static SyntaxNode *link0(SyntaxNode *a, SyntaxNode *b) {
    return astMakeLink(a, b, 0);
}

// ---- DECL ----

SyntaxNode *astMakeDecl(SymbolRecord *sym, zqbool withInit) {
    SyntaxNode *node = astNewNode(nkDecl, astNoType, nullptr);
    node->sym = sym;
    node->l = withInit ? astDeclVarInit(sym) : nullptr;
    return node;
}

// Under the C backend a temporary is already declared with its block's
// locals, so its DECL declares nothing again.
VirtualReg *astEmitDecl(SyntaxNode *node) {
    bool declaredWithBlock = node->sym != nullptr && (node->sym->attrs & saTemp) != 0 &&
                             coreOptionGet(optBackend) == beGcc;
    if (emitting() && node->sym != nullptr && (node->sym->attrs & saLocal) != 0 &&
        !declaredWithBlock && irActiveTable.slotDeclareVar != nullptr)
        irActiveTable.slotDeclareVar(node->sym);
    if (node->l != nullptr) {
        astEmitNodeToIr(node->l);
        astReleaseNode(node->l);
        node->l = nullptr;
    }
    return nullptr;
}

SyntaxNode *astDeclArrayCtorLoop(SymbolRecord *sym) {
    uint32_t ptrType = typeAddPtr(sym->type);
    SymbolRecord *p = astNewTempVar(ptrType, sym->subtype);
    SymbolRecord *counter = astNewTempVar(btInteger, nullptr);
    SymbolRecord *label = symtabCreateLabel(nullptr, lcfDefine);
    SyntaxNode *chain =
        astMakeAssign(varOf(p), astMakeAddrOf(varOf(sym)), assignInit);
    chain = astComposeLoopInit(chain, counter, label, 0, zqTrue);
    chain = link0(chain, astComposeDefaultCtorCall(sym->subtype, astComposeVarDeref(p)));
    chain = link0(chain, astComposeVarBump(p, 1));
    return astComposeLoopStep(chain, counter, label,
                              astMakeIntConst(sym->var.elementCount, btInteger, nullptr));
}

SyntaxNode *astDeclVarInit(SymbolRecord *sym) {
    if ((sym->attrs & (saShared | saStatic | saDynamic | saCommon)) != 0) return nullptr;
    if ((sym->status & ssCExtern) != 0) return nullptr;
    if (!symtabSymHasDefaultCtor(sym)) {
        int64_t bytes = sym->var.elementCount * sym->length;
        return astMakeMemOp(opMemClear, varOf(sym), astMakeIntConst(bytes, btInteger, nullptr), 0);
    }
    if ((sym->attrs & saFuncResult) != 0) return nullptr;
    if (sym->var.dimCount != 0) return astDeclArrayCtorLoop(sym);
    return astComposeDefaultCtorCall(sym->subtype, varOf(sym));
}

// ---- variadic lists ----

SyntaxNode *astMakeVaMacro(int32_t op, SyntaxNode *l, SyntaxNode *r, uint32_t dtype,
                           SymbolRecord *subtype) {
    uint32_t readType = dtype;
    if (op == opVaArg && typePtrDepth(dtype) == 0) {
        const TypeTableRow *row = symtabTypeRow(dtype);
        if (row->typeClass == typeClassInteger && typeBase(dtype) != btEnum &&
            row->size < symtabTypeRow(btInteger)->size)
            readType = (dtype & ~typeLowMask) | btInteger;
        else if (row->typeClass == typeClassFloat && row->size < symtabTypeRow(btDouble)->size)
            readType = (dtype & ~typeLowMask) | btDouble;
    }
    SyntaxNode *node = astNewNode(nkMacro, readType, readType == dtype ? subtype : nullptr);
    node->sym = l != nullptr ? l->sym : nullptr;
    node->payload[0] = op;
    node->l = l;
    node->r = r;
    if (readType == dtype) return node;
    SyntaxNode *conv = astMakeConversion(dtype, subtype, node, 0, nullptr);
    return conv != nullptr ? conv : node;
}

VirtualReg *astEmitVaMacro(SyntaxNode *node) {
    int32_t op = int32_t(node->payload[0]);
    VirtualReg *l = astEmitNodeToIr(node->l);
    VirtualReg *r = nullptr;
    if (op == opVaStart || op == opVaCopy || op == opVaArg) r = astEmitNodeToIr(node->r);
    VirtualReg *result = nullptr;
    if (emitting()) {
        if (op == opVaArg) result = irActiveTable.slotNewVregReg(node->dtype, node->subtype);
        irActiveTable.slotVarArgOp(op, l, r, result);
    }
    astDiscardTree(node->l);
    astDiscardTree(node->r);
    node->l = node->r = nullptr;
    return result;
}

// ---- MEM ----

SyntaxNode *astMakeMemOp(int32_t op, SyntaxNode *dst, SyntaxNode *src, int64_t bytes) {
    int64_t limit = irActiveTable.slotGetOptionValue != nullptr ? irActiveTable.slotGetOptionValue(1) : 0;
    uint64_t size = uint64_t(bytes);
    if (op == opMemClear && src != nullptr) {
        if (src->kind == nkConst) size = uint64_t(astConstInt64Value(src));
        else size = uint64_t(limit) + 1;
    }
    if (limit == 0 || size > uint64_t(limit)) {
        dst = astMakeAddrOf(dst);
        if (op == opMemMove) src = astMakeAddrOf(src);
    }
    SyntaxNode *node = astNewNode(nkMem, astNoType, nullptr);
    node->payload[0] = bytes;
    node->payload[2] = op;
    node->l = dst;
    node->r = src;
    return node;
}

VirtualReg *astEmitMemOp(SyntaxNode *node) {
    VirtualReg *dst = astEmitNodeToIr(node->l);
    VirtualReg *src = astEmitNodeToIr(node->r);
    if (emitting()) irActiveTable.slotMemOp(int32_t(node->payload[2]), dst, src, node->payload[0]);
    astReleaseNode(node->l);
    astReleaseNode(node->r);
    node->l = node->r = nullptr;
    return nullptr;
}

// ---- NEW ----

enum class NewInit { none, assign, ctorCall, defaultCtor, ctorLoop, clear };

// One use of the count expression: a copy while more uses follow.
static SyntaxNode *useCount(SyntaxNode **count, int32_t *usesLeft) {
    if (--*usesLeft > 0) return astCopyTree(*count);
    SyntaxNode *last = *count;
    *count = nullptr;
    return last;
}

static SyntaxNode *asUinteger(SyntaxNode *x) {
    SyntaxNode *conv = astMakeConversion(btUinteger, nullptr, x, 0, nullptr);
    return conv != nullptr ? conv : x;
}

// Elements constructed first to last; a count of 0 constructs none.
static SyntaxNode *newCtorLoop(SymbolRecord *ptrVar, SyntaxNode *count, uint32_t dtype,
                               SymbolRecord *subtype) {
    SymbolRecord *p = astNewTempVar(typeAddPtr(dtype), subtype);
    SymbolRecord *counter = astNewTempVar(btUinteger, nullptr);
    SymbolRecord *loopLabel = symtabCreateLabel(nullptr, lcfDefine);
    SymbolRecord *exitLabel = symtabCreateLabel(nullptr, lcfDefine);
    SyntaxNode *chain = astMakeAssign(varOf(p), varOf(ptrVar), assignInit);
    chain = astComposeCountedLoopHead(chain, counter, loopLabel, exitLabel, asUinteger(count), zqTrue);
    chain = link0(chain, astComposeDefaultCtorCall(subtype, astComposeVarDeref(p)));
    chain = link0(chain, astComposeVarBump(p, 1));
    chain = astComposeCountedLoopTail(chain, counter, loopLabel, exitLabel, zqTrue);
    return astMakeLoop(exitLabel, astMakeLoop(loopLabel, chain));
}

SyntaxNode *astComposeNew(int32_t op, SymbolRecord *ptrVar, SyntaxNode *countExpr,
                          SyntaxNode *initExpr, uint32_t dtype, SymbolRecord *subtype,
                          zqbool clearFlag, SyntaxNode *placement, int32_t initScope) {
    bool vec = op == opNewVec;
    NewInit kind = NewInit::none;
    if (initExpr != nullptr) {
        if (!symtabTypeHasCtor(dtype, subtype)) kind = NewInit::assign;
        else if (initExpr->kind == nkCallCtor) kind = NewInit::ctorCall;
    } else if (symtabTypeHasDefaultCtor(dtype, subtype)) {
        kind = vec ? NewInit::ctorLoop : NewInit::defaultCtor;
    } else if (clearFlag) {
        kind = NewInit::clear;
    }
    if (kind == NewInit::none && initExpr != nullptr) {
        astDiscardTree(initExpr);
        initExpr = nullptr;
    }
    bool header = vec && placement == nullptr && symtabTypeNeedsDtor(dtype, subtype);
    int32_t uintSize = int32_t(symtabTypeSize(btUinteger, nullptr));

    int32_t uses = (placement == nullptr ? 1 : 0) + (header ? 1 : 0) +
                   (kind == NewInit::ctorLoop || kind == NewInit::clear ? 1 : 0);
    SyntaxNode *chain = nullptr;
    if (uses > 1 && astTreeHasCall(countExpr)) chain = astIsolateSideEffects(&countExpr);
    if (uses == 0) {
        astDiscardTree(countExpr);
        countExpr = nullptr;
    }

    if (placement == nullptr) {
        SyntaxNode *size = astMakeBinOp(
            opMul, asUinteger(useCount(&countExpr, &uses)),
            astMakeIntConst(symtabTypeSize(dtype, subtype), btUinteger, nullptr), nullptr,
            bopResultReg);
        if (header)
            size = astMakeBinOp(opAdd, size, astMakeIntConst(uintSize, btUinteger, nullptr), nullptr,
                                bopResultReg);
        placement = rtlBuildAllocate(op, size, dtype, subtype);
        if (placement == nullptr) {
            astPendingDtorsDetachScope(initScope);
            astDiscardTree(chain);
            astDiscardTree(countExpr);
            astDiscardTree(initExpr);
            return nullptr;
        }
    }
    chain = link0(chain, astMakeAssign(varOf(ptrVar), placement, assignInit));
    SymbolRecord *done = symtabCreateLabel(nullptr, lcfDefine);
    SyntaxNode *test = astMakeBinOp(opNe, varOf(ptrVar), astMakeIntConst(0, ptrVar->type, ptrVar->subtype),
                                    nullptr, bopResultReg);
    // The test makes no temporary; those pending belong to the count and the
    // initialiser, which are still to run.
    chain = link0(chain, astConditionToBranch(test, done, zqFalse, zqTrue));

    if (header) {
        SyntaxNode *at = astMakeConversion(typeAddPtr(btUinteger), nullptr, varOf(ptrVar), convNoCheck,
                                           nullptr);
        chain = link0(chain, astMakeAssign(astMakeDeref(at, btUinteger, nullptr, 0),
                                           asUinteger(useCount(&countExpr, &uses)), assignInit));
        SyntaxNode *bytePtr = astMakeVar(ptrVar, 0, typeAddPtr(btAny), nullptr);
        chain = link0(chain, astMakeSelfBinOp(opAddSelf, bytePtr,
                                              astMakeIntConst(uintSize, btInteger, nullptr), nullptr,
                                              bopResultReg));
    }

    SyntaxNode *target = astMakeDeref(varOf(ptrVar), dtype, subtype, 0);
    switch (kind) {
    case NewInit::assign:
        chain = link0(chain, initExpr->kind == nkTypeIni
                                 ? astInitListAssign(target, initExpr, zqTrue, assignInit)
                                 : astMakeAssign(target, initExpr, assignInit));
        target = nullptr;
        break;
    case NewInit::ctorCall: {
        SyntaxNode *call = astUnwrapCtorCall(initExpr);
        chain = link0(chain, astReplaceCurrentArg(call, target));
        target = nullptr;
        break;
    }
    case NewInit::defaultCtor:
        chain = link0(chain, astComposeDefaultCtorCall(subtype, target));
        target = nullptr;
        break;
    case NewInit::ctorLoop:
        chain = link0(chain, newCtorLoop(ptrVar, useCount(&countExpr, &uses), dtype, subtype));
        break;
    case NewInit::clear: {
        SyntaxNode *bytes = astMakeBinOp(
            opMul, asUinteger(useCount(&countExpr, &uses)),
            astMakeIntConst(symtabTypeSize(dtype, subtype), btUinteger, nullptr), nullptr,
            bopResultReg);
        chain = link0(chain, astMakeMemOp(opMemClear, target, asUinteger(bytes), 0));
        target = nullptr;
        break;
    }
    case NewInit::none: break;
    }
    astDiscardTree(target);
    astDiscardTree(countExpr);
    if (initScope != 0) chain = link0(chain, astPendingDtorsFlush(initScope));
    chain = link0(chain, astMakeLabel(done, zqTrue));
    return astMakeLoop(done, chain);
}

// ---- DELETE ----

// Elements destroyed last to first, from the count stored before the block.
static SyntaxNode *deleteArrayDtorLoop(SyntaxNode *ptrExpr) {
    uint32_t ptrType = ptrExpr->dtype;
    SymbolRecord *elemSub = ptrExpr->subtype;
    int32_t uintSize = int32_t(symtabTypeSize(btUinteger, nullptr));
    SymbolRecord *n = astNewTempVar(btInteger, nullptr);
    SymbolRecord *p = astNewTempVar(ptrType, elemSub);
    SymbolRecord *counter = astNewTempVar(btInteger, nullptr);
    SymbolRecord *loopLabel = symtabCreateLabel(nullptr, lcfDefine);
    SymbolRecord *exitLabel = symtabCreateLabel(nullptr, lcfDefine);

    SyntaxNode *countAt = astMakeConversion(typeAddPtr(btUinteger), nullptr, astCopyTree(ptrExpr),
                                            convNoCheck, nullptr);
    SyntaxNode *chain =
        astMakeAssign(varOf(n), astMakeDeref(countAt, btUinteger, nullptr, -int64_t(uintSize)),
                      assignInit);
    SyntaxNode *end = astMakeBinOp(opAdd, ptrExpr, varOf(n), nullptr,
                                   bopResultReg | bopScalePointerLeft | bopScalePointerRight);
    chain = link0(chain, astMakeAssign(varOf(p), end, assignInit));
    chain = astComposeCountedLoopHead(chain, counter, loopLabel, exitLabel, varOf(n), zqTrue);
    chain = link0(chain, astComposeVarBump(p, -1));
    chain = link0(chain, astComposeValueDtor(astComposeVarDeref(p)));
    return astComposeCountedLoopTail(chain, counter, loopLabel, exitLabel, zqTrue);
}

SyntaxNode *astComposeDelete(int32_t op, SyntaxNode *ptrExpr) {
    if (ptrExpr == nullptr) return nullptr;
    uint32_t elemType = exprIsPointer(ptrExpr->dtype) ? typeRemovePtr(ptrExpr->dtype) : ptrExpr->dtype;
    SymbolRecord *elemSub = ptrExpr->subtype;
    SyntaxNode *chain = nullptr;
    if (astTreeHasCall(ptrExpr)) chain = astIsolateSideEffects(&ptrExpr);
    SymbolRecord *done = symtabCreateLabel(nullptr, lcfDefine);
    chain = link0(chain, astMakeBinOp(opEq, astCopyTree(ptrExpr),
                                      astMakeIntConst(0, ptrExpr->dtype, ptrExpr->subtype), done, 0));
    if (symtabTypeNeedsDtor(elemType, elemSub)) {
        if (op == opDelVec) {
            chain = link0(chain, deleteArrayDtorLoop(astCopyTree(ptrExpr)));
            int32_t intSize = int32_t(symtabTypeSize(btInteger, nullptr));
            uint32_t t = ptrExpr->dtype;
            SyntaxNode *bytes = astMakeConversion(typeAddPtr(btAny), nullptr, ptrExpr, convNoCheck, nullptr);
            bytes = astMakeBinOp(opAdd, bytes, astMakeIntConst(-intSize, btInteger, nullptr), nullptr,
                                 bopResultReg);
            ptrExpr = astMakeConversion(t, elemSub, bytes, convNoCheck, nullptr);
        } else {
            chain = link0(chain, astComposeValueDtor(astMakeDeref(astCopyTree(ptrExpr), elemType,
                                                                  elemSub, 0)));
        }
    }
    chain = link0(chain, rtlBuildDeallocate(op, ptrExpr, elemType, elemSub));
    return link0(chain, astMakeLabel(done, zqTrue));
}
