// ir-llvm-abi: how structures cross a call so that BASIC and C agree. On
// x86_64 System V targets a structure of at most 16 bytes whose fields are
// all aligned travels in registers: each eightbyte is INTEGER when any of
// its bytes belongs to an integer or pointer field, else SSE, and the
// structure is passed and returned as those words ({ i64, double }, ...).
// Larger or misaligned structures, and those for which too few registers are
// left, are copied onto the stack (byval); their results come back through a
// hidden pointer (sret). On 32-bit x86 every structure argument is a stack
// copy and every structure result a hidden pointer.
#include <algorithm>

#include "ir-llvm.h"

#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

enum WordClass : int32_t { wcNone = 0, wcSse = 1, wcInteger = 2 };

constexpr int32_t sysvIntRegs = 6;
constexpr int32_t sysvSseRegs = 8;
constexpr int32_t maxNesting = 64;

static bool isSysv() {
    if (coreCpuFamily() != afX86_64) return false;
    int32_t os = coreOptionGet(optTargetOs);
    return os != osWin32 && os != osCygwin && os != osXbox;
}

static bool lowersStructs() {
    return isSysv() || coreCpuFamily() == afX86;
}

static bool isByValueStruct(TypeWord t, const SymbolRecord *st) {
    return typeLow(t) == btStruct && st != nullptr && st->symClass == scStruct;
}

// Marks the eightbytes a field covers; false when a field is misaligned,
// which puts the whole structure in memory.
static bool classifyFields(const SymbolRecord *udt, int64_t base, int32_t words[2], int32_t depth) {
    if (udt == nullptr || depth > maxNesting) return false;
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr; f = symtabNextField(f)) {
        if (f->attrs & saDynamic) continue;
        int64_t at = base + f->offset;
        int64_t count = f->var.elementCount > 0 ? f->var.elementCount : 1;
        TypeWord t = typeLow(f->type);
        if (isByValueStruct(t, f->subtype)) {
            for (int64_t k = 0; k < count; k++)
                if (!classifyFields(f->subtype, at + k * f->subtype->length, words, depth + 1))
                    return false;
            continue;
        }
        int64_t size = symtabVarByteSize(f);
        if (size <= 0) continue;
        int32_t align = symtabTypeAlign(t, f->subtype);
        if (f->var.bitWidth <= 0 && align > 1 && at % align != 0) return false;
        int32_t c = llbeIsFloat(t) ? wcSse : wcInteger;
        for (int64_t w = at / 8; w <= (at + size - 1) / 8 && w < 2; w++)
            if (c > words[w]) words[w] = c;
    }
    return true;
}

// The register words of a structure passed by value on System V, or an
// empty text when it goes through memory.
static std::string sysvWords(const SymbolRecord *udt, int32_t *ints, int32_t *sses) {
    *ints = *sses = 0;
    int64_t size = udt->length;
    if (size <= 0 || size > 16 || !symtabUdtIsPlain(udt)) return "";
    int32_t words[2] = {wcNone, wcNone};
    if (!classifyFields(udt, 0, words, 0)) return "";
    int32_t n = size > 8 ? 2 : 1;
    std::string items[2];
    for (int32_t w = 0; w < n; w++) {
        int64_t bytes = size - 8 * w < 8 ? size - 8 * w : 8;
        if (words[w] == wcSse) {
            items[w] = bytes <= 4 ? "float" : "double";
            (*sses)++;
        } else {
            items[w] = "i" + std::to_string(8 * bytes);
            (*ints)++;
        }
    }
    if (n == 1) return items[0];
    return "{ " + items[0] + ", " + items[1] + " }";
}

static std::string structType(SymbolRecord *udt) {
    return llbeTypeName(btStruct, udt);
}

static std::string byvalAttrs(SymbolRecord *udt) {
    return " byval(" + structType(udt) + ") align " + (coreCpuFamily() == afX86 ? "4" : "8");
}

void llbeProcAbi(SymbolRecord *proc, LlbeProcAbi &abi) {
    abi.result = lrDirect;
    abi.resultType.clear();
    abi.args.clear();
    std::vector<TypeWord> types;
    std::vector<SymbolRecord *> subtypes;
    llbeParamTypes(proc, types, subtypes);
    bool hidden = symtabProcHasHiddenResult(proc) != zqFalse;
    bool lower = lowersStructs();
    int32_t ints = 0, sses = 0;
    size_t first = 0;
    if (hidden) {
        LlbeArgAbi a{laDirect, llbeTypeName(types[0], subtypes[0]), ""};
        SymbolRecord *udt = subtypes[0];
        int32_t ni = 0, ns = 0;
        std::string words = lower && isSysv() && isByValueStruct(typeRemovePtr(types[0]), udt)
                                ? sysvWords(udt, &ni, &ns)
                                : "";
        if (!words.empty()) {
            abi.result = lrCoerce;
            abi.resultType = words;
            a.kind = laHiddenCoerced;
        } else if (lower && isByValueStruct(typeRemovePtr(types[0]), udt)) {
            abi.result = lrSret;
            abi.resultType = "void";
            a.kind = laSret;
            a.attrs = " sret(" + structType(udt) + ")";
            ints++;
        }
        abi.args.push_back(a);
        first = 1;
    }
    for (size_t i = first; i < types.size(); i++) {
        TypeWord t = types[i];
        SymbolRecord *st = subtypes[i];
        LlbeArgAbi a{laDirect, llbeTypeName(t, st), ""};
        if (isSysv() && isByValueStruct(t, st) &&
            ((st->udt.options & uoVaListKindMask) >> uoVaListKindShift) == 3) {
            // the System V list is an array of one record: C hands on its address
            a.kind = laByval;
            a.type = structType(st) + "*";
            ints++;
        } else if (lower && isByValueStruct(t, st)) {
            int32_t ni = 0, ns = 0;
            std::string words = isSysv() ? sysvWords(st, &ni, &ns) : "";
            if (!words.empty() && ints + ni <= sysvIntRegs && sses + ns <= sysvSseRegs) {
                a.kind = laCoerce;
                a.type = words;
                ints += ni;
                sses += ns;
            } else {
                a.kind = laByval;
                a.type = structType(st) + "*";
                a.attrs = byvalAttrs(st);
            }
        } else if (llbeIsFloat(t)) {
            sses++;
        } else {
            ints++;
        }
        abi.args.push_back(a);
    }
}

const LlbeArgAbi *llbeParamAbiOf(SymbolRecord *proc, SymbolRecord *var, LlbeProcAbi &abi) {
    if (proc == nullptr || var == nullptr || proc->symClass != scProc) return nullptr;
    llbeProcAbi(proc, abi);
    size_t i = 0;
    if (symtabProcHasHiddenResult(proc)) {
        SymbolRecord *result = proc->proc.ext != nullptr ? proc->proc.ext->resultVar : nullptr;
        if (result == var) return abi.args.empty() ? nullptr : &abi.args[0];
        i = 1;
    }
    std::vector<SymbolRecord *> order;
    for (SymbolRecord *p = proc->proc.params.head; p != nullptr; p = p->next)
        if (p->symClass == scParam) order.push_back(p);
    if (proc->proc.callConv == ccPascal) std::reverse(order.begin(), order.end());
    for (SymbolRecord *p : order) {
        if (p->param.mode == pmVarArg) break;
        if (p->param.var == var) return i < abi.args.size() ? &abi.args[i] : nullptr;
        i++;
    }
    return nullptr;
}
