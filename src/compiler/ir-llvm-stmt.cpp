// ir-llvm-stmt: the operations that write a procedure body: operations,
// conversions, stores, the result, address-of and dereference, calls,
// labels and jumps, jump tables, memory operations, line marks, comments,
// inline assembly, and the procedure frame whose allocations all sit in its
// entry block.
#include <cstring>
#include <vector>

#include "ast.h"
#include "hlp-str.h"
#include "ir-llvm.h"
#include "ir.h"
#include "list.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"
#include "zq-include.h"

// The type word goes through typeLow here, so a caller may pass one that still carries other bits.
// Each call makes a new register, which fits LLVM's rule that a value is assigned once.
static VirtualReg *newReg(TypeWord t, SymbolRecord *st) {
    return irNewVregReg(typeLow(t), st);
}

// An operation without a name gives an empty string, since building a std::string from a null
// pointer is undefined. The name ends up in comments alone.
static std::string opName(int32_t op) {
    const char *name = astOpName(op);
    return name != nullptr ? name : "";
}

// ---- structures in registers ----

// The address of a structure argument's storage; a structure value is put
// into a stack slot first.
static void structAddress(VirtualReg *a) {
    // A value held in a register has no address to hand out. A register that already holds a
    // pointer, and an operand in memory, take the path at the end instead.
    if (a->kind == vrReg && !llbeIsPointer(a->dtype)) {
        std::string type = llbeTypeName(typeLow(a->dtype), a->subtype);
        // The counter also numbers fresh blocks and swap buffers and is not reset between
        // procedures, so a slot name does not come back within a module: a count of 7 gives
        // "%abi.7".
        std::string slot = "%abi." + std::to_string(llbe.freshLabels++);
        // The alloca goes to the entry block while the store stays at the current place in the
        // body. An alloca written in the body would take new stack each time a loop passed it.
        int32_t saved = llbeSelectSection(lsAllocas);
        llbeEmitLine(slot + " = alloca " + type);
        llbeSelectSection(saved);
        llbeInstr("store " + type + " " + llbeVregOperand(a) + ", " + type + "* " + slot);
        // Index 0 leaves the address as it is; the instruction serves to give the slot a numbered
        // register, so that the operand can go on as an ordinary pointer.
        VirtualReg *p = newReg(typeAddPtr(typeLow(a->dtype)), a->subtype);
        llbeInstr(llbeVregName(p) + " = getelementptr " + type + ", " + type + "* " + slot + ", i32 0");
        *a = *p;
        return;
    }
    llbeAddressOf(a);
}

// The register words at a structure's address.
static std::string loadWords(VirtualReg *addr, const std::string &words) {
    // The register type here merely carries a number; the LLVM type comes from words. With "i64"
    // the two lines read "%c = bitcast T* %p to i64*" and "%v = load i64, i64* %c, align 1".
    VirtualReg *c = newReg(typeAddPtr(btAny), nullptr);
    llbeInstr(llbeVregName(c) + " = bitcast " + llbeTypeName(typeLow(addr->dtype), addr->subtype) +
              " " + llbeVregOperand(addr) + " to " + words + "*");
    VirtualReg *v = newReg(typeAddPtr(btAny), nullptr);
    // The structure may be aligned less strictly than the words it is read as, and "align 1" keeps
    // LLVM from assuming more.
    llbeInstr(llbeVregName(v) + " = load " + words + ", " + words + "* " + llbeVregName(c) +
              ", align 1");
    return llbeVregName(v);
}

// The counterpart of loadWords. The value is operand text that must already have the type named by
// words.
static void storeWords(VirtualReg *addr, const std::string &words, const std::string &value) {
    VirtualReg *c = newReg(typeAddPtr(btAny), nullptr);
    llbeInstr(llbeVregName(c) + " = bitcast " + llbeTypeName(typeLow(addr->dtype), addr->subtype) +
              " " + llbeVregOperand(addr) + " to " + words + "*");
    llbeInstr("store " + words + " " + value + ", " + words + "* " + llbeVregName(c) + ", align 1");
}

// ---- operations ----

void llbeEmitBop(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *vr,
                 SymbolRecord *label) {
    // The two optional operands choose the form: a label makes a compare and branch, a result
    // operand receives the value, and with neither the left operand is replaced.
    const char *prefix = label != nullptr ? "branchbop " : vr != nullptr ? "bop " : "selfbop ";
    llbeBlankAndComment(prefix + llbeVregText(left) + " " + opName(op) + " " + llbeVregText(right));
    // the trees may name a memory operand again later: work on copies
    VirtualReg a = *left, b = *right;
    if (vr != nullptr || label != nullptr) {
        llbeEmitBinary(op, &a, &b, vr, label);
        return;
    }
    // without a result operand the left operand names the result
    VirtualReg *r = newReg(left->dtype, left->subtype);
    // The value needs a register of its own, because LLVM does not let the left operand's register
    // be assigned again. Overwriting the caller's record makes later uses of that operand read the
    // new value.
    llbeEmitBinary(op, &a, &b, r, nullptr);
    *left = *r;
}

// The middle part of an intrinsic's name: "sqrt" becomes "@llvm.sqrt.f32" or "@llvm.sqrt.f64".
// Null sends llbeEmitUop to its fallback.
static const char *mathName(int32_t op) {
    switch (op) {
    case opAbs: return "fabs";
    case opSin: return "sin";
    case opCos: return "cos";
    case opSqrt: return "sqrt";
    case opLog: return "log";
    case opExp: return "exp";
    case opFloor: return "floor";
    default: return nullptr;
    }
}

// The row of the single-precision declaration in intrinsicDecls, with the double one right after
// it: opCos gives 4 for cos.f32, and 5 is cos.f64. Moving rows in that table means changing these
// numbers too.
static int32_t mathRow(int32_t op) {
    switch (op) {
    case opSin: return 2;
    case opCos: return 4;
    case opExp: return 6;
    case opLog: return 8;
    case opSqrt: return 10;
    case opFloor: return 12;
    case opAbs: return 14;
    default: return -1;
    }
}

void llbeEmitUop(int32_t op, VirtualReg *src, VirtualReg *vr) {
    llbeBlankAndComment(std::string(vr != nullptr ? "uop " : "selfuop ") + opName(op) + " " +
                        llbeVregText(src));
    // without a result operand the operand names the result
    VirtualReg *target = src;
    // Loading and retyping below change the operand record, so they work on a copy. target keeps
    // pointing at the caller's record for the form that writes back.
    VirtualReg copy = *src;
    src = &copy;
    bool inPlace = vr == nullptr;
    if (inPlace) vr = newReg(src->dtype, src->subtype);
    // The result's type governs the whole operation: the operand is converted to it first, so that
    // both sides of the instruction agree.
    TypeWord t = typeLow(vr->dtype);
    llbeLoadVreg(src);
    llbeSetVregType(src, t, vr->subtype);
    std::string type = llbeTypeName(t, vr->subtype);
    std::string x = llbeVregOperand(src);
    std::string name = llbeVregName(vr);
    switch (op) {
    case opNeg:
        // Floating-point negation has its own instruction because 0 - x would turn a positive zero
        // into a positive zero instead of a negative one.
        if (llbeIsFloat(t)) llbeInstr(name + " = fneg " + type + " " + x);
        else llbeInstr(name + " = sub " + type + " 0, " + x);
        break;
    // A boolean is flipped with 1, which keeps it within 0 and 1. Other types are flipped with -1,
    // whose bits are all set: 5 becomes -6.
    case opNot: llbeInstr(name + " = xor " + type + " " + x + (t == btBoolean ? ", 1" : ", -1")); break;
    default: {
        const char *math = mathName(op);
        if (math == nullptr || !llbeIsFloat(t)) {
            // LLVM has no instruction that copies a register; for an integer type, adding 0 gives
            // the operand's value the result's name.
            llbeInstr(name + " = add " + type + " " + x + ", 0");
            break;
        }
        bool single = t == btSingle;
        // Marking the row makes llbeModuleEnd write the declaration the call needs. For opSqrt the
        // row is 10 in single precision and 10 + 1 = 11 in double.
        llbeMarkIntrinsic(mathRow(op) + (single ? 0 : 1));
        llbeInstr(name + " = call " + (single ? "float @llvm." : "double @llvm.") + math +
                  (single ? ".f32(float " : ".f64(double ") + x + ")");
        break;
    }
    }
    // Without a result operand the caller's record now names the new register, as in llbeEmitBop.
    if (inPlace) *target = *vr;
}

void llbeEmitConvert(VirtualReg *dst, VirtualReg *src) {
    // A conversion without a destination writes nothing, not even its comment.
    if (dst == nullptr) return;
    llbeBlankAndComment("conv " + llbeVregText(src) + " => " + llbeVregText(dst));
    // The source is copied so that the caller's operand keeps its type and place. The destination
    // is passed as it is, because it receives the result.
    VirtualReg s = *src;
    llbeConvertInto(dst, &s);
}

void llbeEmitStore(VirtualReg *dst, VirtualReg *src) {
    llbeBlankAndComment("store " + llbeVregText(dst) + " := " + llbeVregText(src));
    // Both sides are copied, since computing an address or loading a value may rewrite the record,
    // and the trees may use either operand again.
    VirtualReg d = *dst, s = *src;
    llbeStoreInto(&d, &s);
}

// Writes the procedure's return. Each path ends in a terminator, so the block is closed afterwards
// and llbeProcEnd adds no return of its own.
void llbeEmitLoadResult(VirtualReg *v, VirtualReg *vr) {
    llbeBlankAndComment("loadres " + llbeVregText(v));
    VirtualReg copy = *v;
    v = &copy;
    llbeLoadVreg(v);
    // vr supplies just the type to return: the value is brought to it before the calling
    // convention decides how it leaves.
    llbeSetVregType(v, typeLow(vr->dtype), vr->subtype);
    LlbeProcAbi abi;
    // The convention comes from the procedure being written; with none at hand the value is
    // returned as it stands.
    if (llbe.proc != nullptr) llbeProcAbi(llbe.proc, abi);
    else abi.result = lrDirect;
    // a structure result leaves in registers or through the hidden pointer alone
    if (abi.result == lrSret) {
        llbeTerminator("ret void");
        return;
    }
    if (abi.result == lrCoerce) {
        // Here v holds the structure's address, not its contents, so the words are loaded through
        // it. A resultType of "i64" gives a load of an i64 and then "ret i64 %n".
        llbeTerminator("ret " + abi.resultType + " " + loadWords(v, abi.resultType));
        return;
    }
    llbeTerminator("ret " + llbeTypeName(typeLow(vr->dtype), vr->subtype) + " " +
                   llbeVregOperand(v));
}

// No instruction assigns to vr: its record is overwritten with the computed operand, and later
// uses name that operand's register. An operation other than these two leaves vr untouched.
void llbeEmitAddrOp(int32_t op, VirtualReg *operand, VirtualReg *vr) {
    VirtualReg copy = *operand;
    VirtualReg *v = &copy;
    if (op == opAddrOf) {
        llbeBlankAndComment("addrof " + llbeVregText(v));
        llbeAddressOf(v);
        // An address takes the type the caller expects in vr, while a dereference keeps the type
        // that the load gave.
        llbeSetVregType(v, typeLow(vr->dtype), vr->subtype);
    } else if (op == opDeref) {
        llbeBlankAndComment("deref " + llbeVregText(v));
        llbeLoadVreg(v);
    } else {
        return;
    }
    *vr = *v;
}

// ---- calls ----

struct CallArg {
    SymbolRecord *param;
    // Points at the queued operand itself, so emitCallCommon copies it before loading or
    // converting.
    VirtualReg *vreg;
};

// The callback for irTakeQueuedArgs: context is the vector that collects the arguments, in the
// order in which they are handed over.
static void takeArg(const QueuedArg *arg, void *context) {
    static_cast<std::vector<CallArg> *>(context)->push_back({arg->param, arg->vreg});
}

// Shared by direct and indirect calls: callee is finished text, either a symbol's name or a
// pointer operand, and proc supplies parameter types, convention and result. The argument list is
// built first, then the call is written, then its result is brought to where the caller wants it.
static void emitCallCommon(const std::string &callee, SymbolRecord *proc, VirtualReg *result,
                           int32_t level) {
    std::vector<CallArg> args;
    irTakeQueuedArgs(level, takeArg, &args);
    std::vector<TypeWord> types;
    std::vector<SymbolRecord *> subtypes;
    // The two vectors run in parallel, one entry for each declared parameter. An argument whose
    // index lies past their end belongs to the variadic part.
    llbeParamTypes(proc, types, subtypes);
    LlbeProcAbi abi;
    llbeProcAbi(proc, abi);
    std::string list;
    VirtualReg hiddenPtr{};
    bool haveHidden = false;
    for (size_t i = 0; i < args.size(); i++) {
        VirtualReg copy = *args[i].vreg;
        VirtualReg *a = &copy;
        llbeCommentLine("arg " + llbeVregText(a));
        // An argument beyond the convention's own list is passed directly.
        int32_t kind = i < abi.args.size() ? abi.args[i].kind : laDirect;
        std::string item;
        if (kind == laCoerce) {
            // The structure's bytes travel as register words, so its address is needed first and
            // the words are then loaded from it.
            structAddress(a);
            item = abi.args[i].type + " " + loadWords(a, abi.args[i].type);
        } else if (kind == laByval) {
            structAddress(a);
            // The structure is passed by a pointer whose pointee must be the parameter's type,
            // because the attributes that follow the type describe a copy of that type.
            llbeSetVregType(a, typeAddPtr(types[i]), subtypes[i]);
            item = abi.args[i].type + abi.args[i].attrs + " " + llbeVregOperand(a);
        } else {
            llbeLoadVreg(a);
            TypeWord t = typeLow(a->dtype);
            SymbolRecord *st = a->subtype;
            // A declared parameter fixes the type. With one declared parameter, argument 0 is
            // converted to types[0], while a Single as argument 1 goes out as a double.
            if (i < types.size()) {
                t = types[i];
                st = subtypes[i];
            } else if (t == btSingle) {
                t = btDouble; // the promotion of a variadic argument
            }
            llbeSetVregType(a, t, st);
            // This argument is the address where the structure result belongs. It is kept after
            // its conversion, since the code behind the call refers to it again.
            if (kind == laHiddenCoerced || kind == laSret) {
                hiddenPtr = *a;
                haveHidden = true;
            }
            // The callee returns this structure in registers and expects no pointer, so the
            // argument is left out of the list. Its load had to come before this line, as the
            // address is used after the call.
            if (kind == laHiddenCoerced) continue;
            item = llbeTypeName(t, st);
            // LLVM wants parameter attributes between the type and the value.
            if (i < abi.args.size()) item += abi.args[i].attrs;
            item += " " + llbeVregOperand(a);
        }
        if (!list.empty()) list += ", ";
        list += item;
    }
    TypeWord rt = proc->proc.realType;
    // btAny as a result type means that there is no value, just as typeNone does.
    bool hasResult = rt != typeNone && typeLow(rt) != btAny;
    // The convention's own type text comes first. It applies even when the declared result is a
    // structure that LLVM would otherwise return by its type name.
    std::string resultType = abi.result != lrDirect ? abi.resultType
                             : hasResult ? llbeTypeName(typeLow(rt), proc->proc.realSubtype)
                                         : "void";
    // LLVM asks for the whole function type when the callee is variadic; for other callees the
    // result type is enough.
    std::string calleeType = llbeProcIsVariadic(proc) ? llbeFunctionType(proc) : resultType;
    std::string call = "call " + llbeCallConv(proc) + calleeType + " " + callee + "( " + list + " )";
    if (!hasResult) {
        llbeInstr(call);
        return;
    }
    VirtualReg *target = newReg(rt, proc->proc.realSubtype);
    // The callee has filled the storage itself, so the call gets no name and the result is the
    // pointer that was passed.
    if (abi.result == lrSret && haveHidden) {
        llbeInstr(call);
        *target = hiddenPtr;
    } else if (abi.result == lrCoerce && haveHidden) {
        // The returned words first get a register and are then written to the storage kept from
        // the argument loop. After that the result is named by its address, as in the case above.
        VirtualReg *words = newReg(typeAddPtr(btAny), nullptr);
        llbeInstr(llbeVregName(words) + " = " + call);
        storeWords(&hiddenPtr, abi.resultType, llbeVregName(words));
        *target = hiddenPtr;
    } else {
        llbeInstr(llbeVregName(target) + " = " + call);
    }
    // The test stands behind the call, because a call whose result nobody wants must still be
    // made.
    if (result == nullptr) return;
    if (result->kind == vrReg) {
        // The new record takes over the result's register number, so the converted value is
        // defined under the name that later operands already use. Copying it back keeps the
        // caller's record in step with the conversion.
        VirtualReg *r = newReg(result->dtype, result->subtype);
        r->reg = result->reg;
        llbeConvertInto(r, target);
        *result = *r;
    } else {
        // A result operand in memory is stored to instead of being defined.
        llbeStoreInto(result, target);
    }
}

void llbeEmitCall(SymbolRecord *proc, int32_t, VirtualReg *result, int32_t level) {
    llbeBlankAndComment("call " + llbeSymbolName(proc) + "()");
    emitCallCommon(llbeCallee(proc), proc, result, level);
}

void llbeEmitCallIndirect(SymbolRecord *procType, VirtualReg *ptr, VirtualReg *result, int32_t,
                          int32_t level) {
    llbeBlankAndComment("callptr " + llbeVregText(ptr));
    VirtualReg copy = *ptr;
    ptr = &copy;
    llbeLoadVreg(ptr);
    // The loaded pointer is converted to a pointer to the procedure type, because LLVM checks the
    // callee operand against the types used in the call.
    if (procType != nullptr && procType->symClass == scProc) {
        VirtualReg *p = newReg(btAny, nullptr);
        p->dtype = typeAddPtr(btFunction);
        p->subtype = procType;
        llbeConvertInto(p, ptr);
        *ptr = *p;
    }
    emitCallCommon(llbeVregOperand(ptr), procType, result, level);
}

// ---- labels and jumps ----

void llbeEmitLabel(SymbolRecord *label) {
    std::string name = llbeMangled(label);
    llbeBlankAndComment("label " + llbeSymbolName(label));
    // An LLVM block must end in a terminator, so falling into a label becomes an explicit jump.
    // After a goto or a return the block is closed already and none is written.
    if (!llbe.blockClosed) llbeTerminator("br label %" + name);
    llbeLabelLine(name);
}

// Code that follows the jump before the next label gets a block of its own from llbeInstrHead.
void llbeEmitBranch(int32_t, SymbolRecord *label) {
    llbeBlankAndComment("goto " + llbeSymbolName(label));
    llbeTerminator("br label %" + std::string(llbeMangled(label)));
}

// The destinations of a computed jump are the labels whose address the
// procedure takes; the list is filled in at procedure end.
void llbeEmitJumpIndirect(VirtualReg *v) {
    llbeBlankAndComment("jumpptr " + llbeVregText(v));
    VirtualReg copy = *v;
    v = &copy;
    llbeLoadVreg(v);
    llbeSetVregType(v, typeAddPtr(btAny), nullptr);
    // The marker holds the place of the list until llbeProcEnd, because a label's address may
    // still be taken further down in the body.
    llbeTerminator("indirectbr i8* " + llbeVregOperand(v) + ", [" + llbeJumpListMarker + "]");
}

// Writes one switch instruction over several lines. A case value is bias + values[i], so a bias of
// 10 with the values 0, 1 and 4 gives the cases 10, 11 and 14; any other index goes to
// defaultLabel. The addition is unsigned, so it wraps where signed arithmetic would be undefined.
void llbeEmitJumpTable(VirtualReg *index, SymbolRecord *, const int64_t *values,
                       SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                       int64_t bias, int64_t) {
    llbeBlankAndComment("jmptb " + llbeVregText(index));
    VirtualReg copy = *index;
    index = &copy;
    llbeLoadVreg(index);
    TypeWord t = typeLow(index->dtype);
    std::string T = llbeTypeName(t, index->subtype);
    // The head is written without a debug suffix, which belongs at the end of the instruction,
    // after the closing bracket.
    llbeInstrHead("switch " + T + " " + llbeVregOperand(index) + ", label %" +
              llbeMangled(defaultLabel) + " [");
    llbe.indent++;
    for (int32_t i = 0; i < count; i++)
        llbeEmitLine(T + " " + llbeIntConstText(t, index->subtype, int64_t(uint64_t(bias) + uint64_t(values[i]))) +
                     ", label %" + llbeMangled(labels[i]));
    llbe.indent--;
    llbeEmitLine("]" + llbeDebugSuffix());
    // The switch ends its block but did not pass through llbeTerminator, so the flag is set by
    // hand.
    llbe.blockClosed = true;
}

// ---- memory ----

static void toBytePtr(VirtualReg *v) {
    // The operand's value is taken as the address. Where the operand is itself the storage,
    // listPointer takes its address instead.
    llbeLoadVreg(v);
    llbeSetVregType(v, typeAddPtr(btByte), nullptr);
}

// All three operands are finished text. memmove also copes with overlapping areas, and the last
// argument marks the copy as not volatile.
static void memmoveCall(const std::string &dst, const std::string &src, const std::string &bytes) {
    llbeMarkIntrinsic(liMemmove);
    llbeInstr("call void @llvm.memmove.p0i8.p0i8.i32( i8* " + dst + ", i8* " + src + ", i32 " +
              bytes + ", i1 false )");
}

void llbeEmitMemOp(int32_t op, VirtualReg *dstOperand, VirtualReg *srcOperand, int64_t bytes) {
    if (dstOperand == nullptr) return;
    VirtualReg d = *dstOperand;
    // Without a source operand the byte count takes its place as a constant, which is how
    // opMemClear gets a fixed length.
    VirtualReg s = srcOperand != nullptr ? *srcOperand : *irNewVregImmInt(btLong, nullptr, bytes);
    VirtualReg *dst = &d, *src = &s;
    switch (op) {
    case opMemClear: {
        llbeBlankAndComment("memclear " + llbeVregText(dst));
        toBytePtr(dst);
        // For a clear the second operand is the length and not an address, so it is loaded and
        // brought to the intrinsic's i32.
        llbeLoadVreg(src);
        llbeSetVregType(src, btLong, nullptr);
        llbeMarkIntrinsic(liMemset);
        llbeInstr("call void @llvm.memset.p0i8.i32( i8* " + llbeVregOperand(dst) + ", i8 0, i32 " +
                  llbeVregOperand(src) + ", i1 false )");
        break;
    }
    case opMemMove:
        llbeBlankAndComment("memmove " + llbeVregText(dst) + " <= " + llbeVregText(src));
        toBytePtr(dst);
        toBytePtr(src);
        memmoveCall(llbeVregOperand(dst), llbeVregOperand(src), std::to_string(uint64_t(bytes)));
        break;
    case opMemSwap: {
        // through a buffer in the entry block
        llbeBlankAndComment("memswap " + llbeVregText(dst) + " <=> " + llbeVregText(src));
        toBytePtr(dst);
        toBytePtr(src);
        // The buffer is allocated in the entry block for the same reason as the slot in
        // structAddress: a swap inside a loop must not use up more stack on each pass.
        std::string buf = "%swap." + std::to_string(llbe.freshLabels++);
        int32_t saved = llbeSelectSection(lsAllocas);
        llbeEmitLine(buf + " = alloca " + llbeByteArrayType(bytes));
        llbeSelectSection(saved);
        VirtualReg *b = newReg(typeAddPtr(btByte), nullptr);
        llbeInstr(llbeVregName(b) + " = bitcast " + llbeByteArrayType(bytes) + "* " + buf + " to i8*");
        std::string n = std::to_string(uint64_t(bytes));
        // The order matters. With A at dst and B at src, the buffer takes A, dst takes B and src
        // then takes A from the buffer; copying src to dst first would lose A.
        memmoveCall(llbeVregName(b), llbeVregOperand(dst), n);
        memmoveCall(llbeVregOperand(dst), llbeVregOperand(src), n);
        memmoveCall(llbeVregOperand(src), llbeVregName(b), n);
        break;
    }
    default: break;
    }
}

// ---- variadic lists ----

// The list's storage as a byte pointer, as the intrinsics take it.
static std::string listPointer(VirtualReg *list) {
    // The operand is the list's storage, so its address is taken rather than its value, and on a
    // copy, because the caller's record must go on naming the list.
    VirtualReg copy = *list;
    llbeAddressOf(&copy);
    llbeSetVregType(&copy, typeAddPtr(btByte), nullptr);
    return llbeVregOperand(&copy);
}

// CVA_START, CVA_ARG, CVA_COPY and CVA_END on the System V list record,
// through the intrinsics and the va_arg instruction, so that a list is
// read and handed on as C does.
void llbeEmitVarArgOp(int32_t op, VirtualReg *list, VirtualReg *second, VirtualReg *result) {
    if (list == nullptr) return;
    switch (op) {
    case opVaStart:
        llbeBlankAndComment("va_start " + llbeVregText(list));
        llbeMarkIntrinsic(liVaStart);
        llbeInstr("call void @llvm.va_start(i8* " + listPointer(list) + ")");
        break;
    case opVaEnd:
        llbeBlankAndComment("va_end " + llbeVregText(list));
        llbeMarkIntrinsic(liVaEnd);
        llbeInstr("call void @llvm.va_end(i8* " + listPointer(list) + ")");
        break;
    case opVaCopy: {
        // A missing second operand here, or a missing result for opVaArg, means that nothing is
        // written.
        if (second == nullptr) return;
        llbeBlankAndComment("va_copy " + llbeVregText(list) + " <= " + llbeVregText(second));
        // Each call may write instructions. Separate statements fix their order, which C++ leaves
        // open between the operands of one expression.
        std::string d = listPointer(list);
        std::string s = listPointer(second);
        llbeMarkIntrinsic(liVaCopy);
        llbeInstr("call void @llvm.va_copy(i8* " + d + ", i8* " + s + ")");
        break;
    }
    case opVaArg: {
        if (result == nullptr) return;
        llbeBlankAndComment("va_arg " + llbeVregText(list));
        std::string p = listPointer(list);
        // The instruction defines the result's own register, so that register must not have a
        // value yet. It also moves the list on to the next argument.
        llbeInstr(llbeVregName(result) + " = va_arg i8* " + p + ", " +
                  llbeTypeName(typeLow(result->dtype), result->subtype));
        break;
    }
    default: break;
    }
}

// ---- line marks, comments and inline assembly ----

// With debug information each source line is marked by a comment.
void llbeDebugLine(int32_t op, SymbolRecord *, intptr_t lineNumber, intptr_t fileName) {
    // The other debug operations write nothing here.
    if (op != opDbgLineIni) return;
    // the file comes as its key in the included-file set
    const char *name = coreFileKeyName(reinterpret_cast<const char *>(fileName));
    // A key without a name falls back to the main input file.
    if (name == nullptr) name = core.inputFile.name;
    llbeCommentLine("line " + std::to_string(lineNumber) + " \"" + (name != nullptr ? name : "") + "\"");
    llbe.lastLineNumber = int32_t(lineNumber);
    llbeDebugLocation(lineNumber, name);
}

void llbeEmitComment(const char *text) {
    // Line breaks in the text become blanks in llbeCommentLine, so the comment stays on one line.
    llbeCommentLine(text != nullptr ? text : "");
}

// ---- inline assembly ----

// Template text: '$' starts an operand reference, and in the Intel dialect
// "$$" stands for nothing, so inside a quoted string a '$' becomes the
// assembler's octal escape; quotes, backslashes and control characters are
// written as LLVM string escapes.
static void asmEscape(std::string &out, const std::string &text) {
    static const char hex[] = "0123456789ABCDEF";
    // The text counts as quoted when the whole piece starts and ends with a quote; the length test
    // keeps a lone quote from being both its ends.
    bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    // Read as unsigned, a byte above 127 stays positive, so that both hex digits below index
    // within the table.
    for (unsigned char c : text) {
        if (c == '$' && quoted) {
            // "\5C" is LLVM's escape for a backslash, so the assembler sees "\044", octal for 36,
            // the code of '$'.
            out += "\\5C044";
        } else if (c == '$') {
            out += "$$";
        } else if (c < 32 || c > 126 || c == '"' || c == '\\') {
            // Two hex digits follow the backslash: a line feed, code 10, becomes "\0A" and a
            // quote, code 34, becomes "\22".
            out += '\\';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
}

// The assembler name of a global or procedure: its LLVM name without the
// '@' and the quotes around it.
static std::string asmSymbolName(SymbolRecord *sym) {
    std::string name = llbeMangled(sym);
    // The '@' stands outside the quotes, so it has to go first: @"f" becomes "f" in quotes and
    // then f.
    if (!name.empty() && name[0] == '@') name.erase(0, 1);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

// A negative number brings its own sign: 8 gives "+8" and -8 gives "-8". Callers leave out an
// offset of zero.
static std::string offsetText(int64_t offset) {
    return (offset > 0 ? "+" : "") + std::to_string(offset);
}

// A variable with a stack slot of the procedure being written: the pointer
// to its storage as an indirect operand, typed "T* elementtype(T) %slot".
static bool asmSlotOperand(SymbolRecord *sym, std::string &operand) {
    if (llbe.proc == nullptr || sym->symClass != scVariable) return false;
    // Storage is secured before the name is looked at, since the name's first character then tells
    // a stack slot ('%') from a global, which returns false and is named in the text instead.
    llbeEnsureStorage(sym);
    std::string name = llbeMangled(sym);
    if (name.empty() || name[0] != '%') return false;
    std::string type;
    // A parameter is described by the type its accesses use, other variables by their own. An i32
    // variable gives "i32* elementtype(i32) %x".
    if (sym->attrs & (saParamByDesc | saParamByVal | saParamByRef)) {
        TypeWord t;
        SymbolRecord *st;
        symtabVarAccessType(sym, &t, &st);
        type = llbeTypeName(typeLow(t), st);
    } else {
        type = llbeVarType(sym);
    }
    operand = type + "* elementtype(" + type + ") " + name;
    return true;
}

// The registers an asm text may change, as LLVM clobbers.
static std::string asmRegisterClobbers() {
    // Stack and frame pointer are in neither list, as LLVM reaches the procedure's frame through
    // them.
    static const char *const x86[] = {"eax", "ebx", "ecx", "edx", "edi", "esi"};
    static const char *const x64[] = {"rax", "rbx", "rcx", "rdx", "rdi", "rsi", "r8", "r9",
                                      "r10", "r11", "r12", "r13", "r14", "r15"};
    int32_t family = coreCpuFamily();
    std::string text;
    if (family == afX86)
        for (const char *r : x86) text += std::string("~{") + r + "},";
    if (family == afX86_64)
        for (const char *r : x64) text += std::string("~{") + r + "},";
    // Every entry ends with a comma, so the caller can append its fixed clobbers directly. With
    // this option x86-64 lists sixteen xmm registers and 32-bit x86 eight; a processor of another
    // family gets an empty text.
    if (coreOptionGet(optFpu) == 1 && (family == afX86 || family == afX86_64)) {
        int32_t xmm = family == afX86_64 ? 16 : 8;
        for (int32_t i = 0; i < 8; i++) text += "~{mm" + std::to_string(i) + "},";
        for (int32_t i = 0; i < xmm; i++) text += "~{xmm" + std::to_string(i) + "},";
    }
    return text;
}

// One asm statement becomes one Intel-dialect LLVM inline-assembly call.
// A variable with a stack slot is a memory operand "$N", whose printed form
// carries its own brackets: "[x]" is written "$N" and "[x+REST]" "$N[REST]",
// the variable's offset going first into the index. Each such variable is
// an indirect output, and again an input (the text may read and write it).
// Globals and procedures are named by their assembler names. A label the
// text names is a block address operand "${N:l}", and then the statement is
// a callbr that goes on at each label it names or at a fresh block after it.
// On ELF a statement that switches sections, or that comes after one that
// left another section, starts in the state the statements before it left
// and ends in llc's section, where llc goes on with its code and line
// records.
void llbeEmitInlineAsm(AsmPiece *pieces) {
    // plain is the statement as the assembler would read it, for the section scan and the comment;
    // body is the escaped template, in which labels are still placeholders.
    std::string plain, body;
    // A slot's index is its operand number in the template. Label numbers start after the slots
    // and are settled once all pieces are read.
    std::vector<std::string> slots, labels;
    bool inBrackets = false; // inside "[x ...]" after a slot operand
    int64_t bracketOffset = 0;
    std::string rest;

    // "]" after a slot operand: the index it got, if any; closed is false
    // when the brackets end without "]" (written back as they came).
    auto closeBrackets = [&](bool closed) {
        size_t first = rest.find_first_not_of(" \t");
        size_t last = rest.find_last_not_of(" \t");
        std::string inner = first == std::string::npos ? "" : rest.substr(first, last - first + 1);
        if (!inner.empty() && inner[0] == '+') inner.erase(0, 1);
        // For "[x+4]" with x at offset 8, rest is "+4", inner becomes "4" and then "8+4", and the
        // template gets "$0[8+4]". With "-4" it is "8-4", and with neither offset nor rest no
        // index is written.
        if (bracketOffset != 0)
            inner = std::to_string(bracketOffset) + (inner.empty() || inner[0] == '-' ? "" : "+") + inner;
        if (!inner.empty() || !closed) body += "[" + inner + (closed ? "]" : "");
        inBrackets = false;
        rest.clear();
    };

    for (AsmPiece *p = pieces; p != nullptr; p = p->next) {
        if (p->kind == 0 && p->text != nullptr) {
            plain += p->text;
            std::string text;
            asmEscape(text, p->text);
            if (inBrackets) {
                size_t close = text.find(']');
                if (close == std::string::npos) {
                    // The bracket goes on in a later piece, so the text waits in rest and nothing
                    // reaches body yet.
                    rest += text;
                    continue;
                }
                rest += text.substr(0, close);
                // The index must reach body before the text that follows the bracket.
                closeBrackets(true);
                text.erase(0, close + 1);
            }
            body += text;
            continue;
        }
        if (p->kind != 1 || p->sym == nullptr) continue;
        SymbolRecord *sym = p->sym;
        // A second symbol inside the brackets ends the collecting: what was gathered is written
        // with an open bracket, and the "]" arrives later as ordinary text.
        if (inBrackets) closeBrackets(false);
        std::string operand;
        if (sym->symClass == scLabel && llbe.proc != nullptr) {
            plain += llbeSymbolName(sym);
            std::string name = llbeMangled(sym);
            size_t index = 0;
            while (index < labels.size() && labels[index] != name) index++;
            // A label named twice shares one operand, so it appears once among the jump targets.
            if (index == labels.size()) labels.push_back(name);
            // The operand number depends on how many slots there will be, so the index is put
            // between two bytes of value 1. Text cannot bring in such a byte, because asmEscape
            // writes control characters as hex digits.
            body += "\x01" + std::to_string(index) + "\x01";
        } else if (asmSlotOperand(sym, operand)) {
            plain += llbeSymbolName(sym);
            // Blanks between "[" and the variable are skipped, and they are removed together with
            // the bracket that the operand prints itself.
            size_t open = body.find_last_not_of(" \t");
            bool bracketed = open != std::string::npos && body[open] == '[';
            if (bracketed) body.erase(open);
            body += "$" + std::to_string(slots.size());
            slots.push_back(operand);
            if (bracketed) {
                inBrackets = true;
                bracketOffset = sym->offset;
            } else if (sym->offset != 0) {
                // Outside brackets the offset becomes an index of its own: offset 4 gives "$0[4]".
                body += "[" + std::to_string(sym->offset) + "]";
            }
        } else {
            // The assembler name works only if the variable exists in the module, so its storage
            // is secured first. Its offset is joined to the name, as in "x+4".
            if (sym->symClass == scVariable) llbeEnsureStorage(sym);
            std::string name = asmSymbolName(sym);
            if (sym->offset != 0) name += offsetText(sym->offset);
            plain += name;
            asmEscape(body, name);
        }
    }
    if (inBrackets) closeBrackets(false);

    // the label operands follow the slots' outputs and inputs
    size_t firstLabel = 2 * slots.size();
    std::string text;
    for (size_t i = 0; i < body.size(); i++) {
        if (body[i] != '\x01') {
            text += body[i];
            continue;
        }
        size_t end = body.find('\x01', i + 1);
        // With two slots the outputs take 0 and 1 and the inputs 2 and 3, so firstLabel is 4 and
        // label index 1 becomes "${5:l}".
        text += "${" + std::to_string(firstLabel + std::stoul(body.substr(i + 1, end - i - 1))) + ":l}";
        // The loop's own step then moves past the closing marker.
        i = end;
    }

    std::string constraints, args;
    auto add = [](std::string &list, const std::string &item) {
        if (!list.empty()) list += ",";
        list += item;
    };
    // Constraints are matched to arguments by position: outputs, inputs and labels, then the
    // clobbers, which have no argument.
    for (size_t i = 0; i < slots.size(); i++) add(constraints, "=*m");
    for (size_t i = 0; i < slots.size(); i++) add(constraints, "*m");
    for (size_t i = 0; i < labels.size(); i++) add(constraints, "X");
    if (!constraints.empty()) constraints += ",";
    constraints += asmRegisterClobbers() + "~{dirflag},~{fpsr},~{flags},~{memory}";
    // The slots are passed twice, once for the outputs and once for the inputs.
    for (int32_t pass = 0; pass < 2; pass++)
        for (const std::string &s : slots) {
            if (!args.empty()) args += ", ";
            args += s;
        }
    for (const std::string &l : labels) {
        if (!args.empty()) args += ", ";
        args += "i8* blockaddress(" + std::string(llbeMangled(llbe.proc)) + ", %" + l + ")";
    }

    IrAsmSectionLines around;
    // The scan reads the unescaped text, since section directives and line breaks would not be
    // recognisable in the template. It works on the section state that llbeProcBegin resets for
    // each procedure.
    if (coreObjFormatElf() && irAsmSectionLines(llbe.asmSections, plain, around)) {
        std::string wrapped;
        asmEscape(wrapped, irAsmJoinLines(around.enter, "\n"));
        wrapped += text;
        // Each closing line starts with a line break, which separates it from a statement that
        // does not end in one.
        for (const std::string &l : around.leave) asmEscape(wrapped, "\n" + l);
        text = wrapped;
    }

    llbeCommentLine("asm " + plain);
    std::string call = "asm sideeffect inteldialect \"" + text + "\", \"" + constraints + "\"(" + args + ")";
    if (labels.empty()) {
        llbeInstr("call void " + call);
        return;
    }
    // callbr ends its block, so the path that simply falls out of the text needs a named block,
    // which is opened right after it.
    std::string next = ".Lb" + std::to_string(llbe.freshLabels++);
    std::string targets;
    for (const std::string &l : labels) {
        if (!targets.empty()) targets += ", ";
        targets += "label %" + l;
    }
    llbeTerminator("callbr void " + call + " to label %" + next + " [" + targets + "]");
    llbeLabelLine(next);
}

// ---- procedures ----

void llbeProcBegin(SymbolRecord *proc, SymbolRecord *) {
    // Register names are local to a function in LLVM, so numbering can start over. The counter for
    // fresh labels runs on.
    irResetVregNumbers();
    llbe.proc = proc;
    llbe.blockClosed = false;
    llbe.addressedLabels.clear();
    llbe.procVars.clear();
    llbe.asmSections = IrAsmSections{};
    // Both sections collect text for one procedure, and llbeProcEnd puts them together.
    llbe.sections[lsAllocas].clear();
    llbe.sections[lsBody].clear();
    llbe.sectionSelector = lsBody;
    llbe.indent = 1;
    llbeDebugProcBegin(proc);
}

// Keeps the first mention of each label and drops repeats, so the targets come in the order in
// which addresses were taken: a, b, a gives "label %a, label %b".
static std::string jumpList() {
    std::string list;
    std::vector<std::string> seen;
    for (const std::string &l : llbe.addressedLabels) {
        bool dup = false;
        for (const std::string &s : seen) dup = dup || s == l;
        if (dup) continue;
        seen.push_back(l);
        if (!list.empty()) list += ", ";
        list += "label %" + l;
    }
    return list;
}

void llbeProcEnd(SymbolRecord *proc, SymbolRecord *, SymbolRecord *) {
    TypeWord rt = proc->proc.realType;
    // Control that reaches the end of a procedure without a result returns there. With a result
    // the return comes from llbeEmitLoadResult, so a block still open here is declared unreachable
    // to give it the terminator LLVM requires.
    if (rt == typeNone || typeLow(rt) == btAny) {
        if (!llbe.blockClosed) llbeTerminator("ret void");
    } else if (!llbe.blockClosed) {
        llbeTerminator("unreachable");
    }
    // The addressed labels are complete by now, so every marker in the body can be replaced with
    // the same list.
    std::string body = strReplaceAll(llbe.sections[lsBody], llbeJumpListMarker, jumpList());
    llbe.sectionSelector = lsProcs;
    llbe.indent = 0;
    llbeEmitLine("");
    std::string linkage;
    // An export mark counts on these two targets only. Elsewhere the procedure goes on to the
    // private test.
    if ((proc->attrs & saExport) && (coreOptionGet(optTargetOs) == osWin32 ||
                                     coreOptionGet(optTargetOs) == osCygwin))
        linkage = "dllexport ";
    else if (proc->attrs & saPrivate)
        linkage = "internal ";
    // Once the procedure's assembly has switched sections, its own section is named outright.
    std::string section = llbe.asmSections.switched ? " section \".text\"" : "";
    llbeEmitLine("define " + linkage + llbeProcSignature(proc, false, false) + section +
                 llbeDebugProcAttachment());
    llbeEmitLine("{");
    // The allocations come directly after the opening brace and so land in the entry block. Both
    // texts are appended as they are, since they already carry tabs and line ends.
    llbe.sections[lsProcs] += llbe.sections[lsAllocas];
    llbe.sections[lsProcs] += body;
    llbeEmitLine("}");
    llbe.sections[lsAllocas].clear();
    llbe.sections[lsBody].clear();
    // A null procedure is how asmSlotOperand and llbeEmitLoadResult tell that none is being
    // written.
    llbe.proc = nullptr;
    llbeDebugProcEnd();
    // Both maps are keyed by the record's address, so an entry left behind could match another
    // type that is later placed at the same address.
    for (const SymbolRecord *type : llbe.procLocalTypes) {
        llbe.udtNames.erase(type);
        llbe.dbg.structs.erase(type);
    }
    llbe.procLocalTypes.clear();
    // Comes last, because the register records made by newReg do not outlive the procedure.
    irFreeAllVregs();
}
