// ir-llvm-decl: names, the LLVM type texts, structure and enumeration types,
// procedure signatures, string bytes, variables (globals, stack slots,
// private string constants, procedure statics) and external declarations.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "hlp-str.h"
#include "ir-llvm.h"
#include "ir.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

const char *llbeTypeNames[typeTableRowCount] = {
    "i8",        // any (as a pointer target)
    "i8",        // boolean
    "i8",        // byte
    "i8",        // ubyte
    "i8",        // zstring: its remap type
    "i16",       // short
    "i16",       // ushort
    "",          // wstring: its remap type
    "i32",       // integer (i64 on 64-bit CPUs)
    "i32",       // uinteger
    "",          // enum: its remap type
    "i32",       // long
    "i32",       // ulong
    "i64",       // longint
    "i64",       // ulongint
    "float",     // single
    "double",    // double
    "%ZQSTRING", // string
    "i8",        // fixed-length string
    "i8",        // va_list: carried as bytes
    "",          // structure
    "i8",        // namespace
    "",          // function
    "i8",        // forward reference
    "i8",        // pointer
    "i8",        // xmmword
};

// ---- names ----

// A global whose name the assembler would read as a register is written
// under NAME$sym; module end binds that name to the real one.
const char *llbeMangled(SymbolRecord *sym) {
    const char *name = sym != nullptr ? symtabMangledName(sym) : nullptr;
    if (name == nullptr) return "";
    if (name[0] != '@' || !irAsmNameIsReserved(name + 1)) return name;
    auto found = llbe.asmAliases.find(sym);
    if (found != llbe.asmAliases.end()) return found->second.c_str();
    std::string alias = "@\"" + std::string(name + 1) + irAsmAliasSuffix + "\"";
    return llbe.asmAliases.emplace(sym, alias).first->second.c_str();
}

// The binding of each such name to its real one: the module's own
// definitions give the real name, the others take it.
void llbeEmitAsmAliases() {
    if (llbe.asmAliases.empty()) return;
    std::vector<std::string> lines;
    for (const auto &entry : llbe.asmAliases)
        irAsmAliasLines(entry.first, symtabMangledName(const_cast<SymbolRecord *>(entry.first)) + 1,
                        lines);
    for (const std::string &l : lines) llbeEmitLine("module asm \"" + l + "\"");
}

std::string llbeSymbolName(const SymbolRecord *sym) {
    if (sym == nullptr) return "";
    if (sym->alias != nullptr) return sym->alias;
    return sym->id != nullptr ? sym->id : "";
}

std::string llbeIncomingName(SymbolRecord *sym) {
    return std::string(llbeMangled(sym)) + "$";
}

static bool isGlobalOwner(const SymbolRecord *owner) {
    return owner == nullptr || owner == &symtab.globalNs;
}

// Two types of the same name (descriptor types of several shapes) get
// their own names in one module.
std::string llbeUdtName(SymbolRecord *sym) {
    auto found = llbe.udtNames.find(sym);
    if (found != llbe.udtNames.end()) return found->second;
    std::string text = "%";
    for (SymbolHash *h = sym->hashTable; h != nullptr && !isGlobalOwner(h->owner);
         h = h->owner->hashTable) {
        const SymbolRecord *owner = h->owner;
        if (owner->id != nullptr) text += std::string(owner->id) + ".";
    }
    text += llbeSymbolName(sym);
    std::string name = text;
    for (int32_t n = 1; !llbe.typeNamesTaken.insert(name).second; n++)
        name = text + "." + std::to_string(n);
    llbe.udtNames[sym] = name;
    if (sym->attrs & saLocal) llbe.procLocalTypes.push_back(sym);
    return name;
}

// ---- types ----

std::string llbeByteArrayType(int64_t n) {
    return "[" + std::to_string(n) + " x i8]";
}

std::string llbeTypeName(TypeWord dtype, SymbolRecord *subtype) {
    if (dtype == typeNone) return "void";
    int32_t p = typePtrDepth(dtype);
    int32_t b = typeBase(dtype);
    std::string text;
    switch (b) {
    case btAny:
        if (p == 0) return "void";
        text = llbeTypeNames[btAny];
        break;
    case btZstring:
    case btWstring: text = llbeTypeNames[symtabTypeTable[b].remap]; break;
    case btEnum:
    case btStruct:
        if (subtype != nullptr && (subtype->symClass == scEnum || subtype->symClass == scStruct)) {
            llbeEmitTypeDecl(subtype);
            text = llbeUdtName(subtype);
        } else {
            text = b == btEnum ? llbeTypeNames[symtabTypeTable[btEnum].remap] : "i8";
        }
        break;
    case btFunction:
        if (subtype != nullptr && p > 0) {
            p--;
            text = llbeProcSignature(subtype, true, true) + "*";
        } else {
            text = "i8";
        }
        break;
    default: text = b < typeTableRowCount ? llbeTypeNames[b] : "i8"; break;
    }
    if (text.empty()) text = "i8";
    text.append(size_t(p), '*');
    return text;
}

static bool isStringStorage(TypeWord t) {
    TypeWord low = typeLow(t);
    return low == btZstring || low == btWstring || low == btFixString;
}

std::string llbeArrayTypeFrom(SymbolRecord *sym, int32_t first) {
    std::string text;
    if (sym->attrs & saRefVar)
        text = llbeTypeName(typeAddPtr(typeLow(sym->type)), sym->subtype);
    else if (isStringStorage(sym->type))
        text = llbeByteArrayType(int64_t(uint32_t(sym->length)));
    else
        text = llbeTypeName(typeLow(sym->type), sym->subtype);
    if ((sym->attrs & (saDynamic | saParamByDesc)) != 0) return text;
    if (sym->symClass != scVariable && sym->symClass != scField) return text;
    if (sym->var.dims == nullptr) return text;
    for (int32_t i = sym->var.dimCount - 1; i >= first; i--) {
        int64_t n = sym->var.dims[i].upper - sym->var.dims[i].lower + 1;
        text = "[" + std::to_string(n) + " x " + text + "]";
    }
    return text;
}

static std::string lateDataType(SymbolRecord *array);

std::string llbeVarType(SymbolRecord *sym) {
    if (sym->symClass == scVariable && symtabIsDataDescVar(sym)) return lateDataType(sym);
    return llbeArrayTypeFrom(sym, 0);
}

static int64_t fieldBytes(const SymbolRecord *f) {
    return symtabVarByteSize(f);
}

// A structure is written packed, with explicit padding, so that every field
// sits at the offset the compiler gave it whatever its FIELD setting, and a
// member that overlaps an earlier one (unions, bitfields sharing a unit)
// adds no item: the earlier one holds its bytes.
static void emitUdt(SymbolRecord *sym) {
    if (sym->status & ssUdtBeingWritten) return;
    sym->status |= ssUdtBeingWritten;
    for (SymbolRecord *f = symtabFirstField(sym); f != nullptr; f = symtabNextField(f))
        if ((f->attrs & saDynamic) == 0) llbeEmitTypeDecl(f->subtype);
    if (sym->status & ssDeclaredInOutput) return;
    sym->status |= ssDeclaredInOutput;
    std::string name = sym->id != nullptr ? llbeUdtName(sym) : "%" + std::string(symtabNewTempName(0));
    std::string items;
    int64_t pos = 0;
    auto add = [&](const std::string &item) {
        if (!items.empty()) items += ", ";
        items += item;
    };
    for (SymbolRecord *f = symtabFirstField(sym); f != nullptr; f = symtabNextField(f)) {
        if (f->attrs & saDynamic) continue;
        int64_t size = fieldBytes(f);
        if (f->offset < pos || size <= 0) continue;
        if (f->offset > pos) add(llbeByteArrayType(f->offset - pos));
        add(llbeVarType(f));
        pos = f->offset + size;
    }
    if (sym->length > pos) add(llbeByteArrayType(sym->length - pos));
    llbeEmitLine(name + " = type <{ " + items + " }>");
    sym->status &= ~uint32_t(ssUdtBeingWritten);
}

void llbeEmitTypeDecl(SymbolRecord *sym) {
    if (sym == nullptr || (sym->status & ssDeclaredInOutput)) return;
    if (sym->symClass != scEnum && sym->symClass != scStruct) return;
    int32_t saved = llbeSelectSection(lsHead);
    int32_t indent = llbe.indent;
    llbe.indent = 0;
    if (sym->symClass == scEnum) {
        sym->status |= ssDeclaredInOutput;
        llbeEmitLine(llbeUdtName(sym) + " = type " + llbeTypeName(btEnum, nullptr));
    } else {
        emitUdt(sym);
    }
    llbe.indent = indent;
    llbeSelectSection(saved);
}

// The layout items of a structure in order: a field, or null with the
// bytes of padding before the next item.
void llbeUdtLayout(SymbolRecord *sym, std::vector<SymbolRecord *> &fields,
                   std::vector<int64_t> &pads) {
    int64_t pos = 0;
    for (SymbolRecord *f = symtabFirstField(sym); f != nullptr; f = symtabNextField(f)) {
        if (f->attrs & saDynamic) continue;
        int64_t size = fieldBytes(f);
        if (f->offset < pos || size <= 0) continue;
        if (f->offset > pos) {
            fields.push_back(nullptr);
            pads.push_back(f->offset - pos);
        }
        fields.push_back(f);
        pads.push_back(0);
        pos = f->offset + size;
    }
    if (sym->length > pos) {
        fields.push_back(nullptr);
        pads.push_back(sym->length - pos);
    }
}

// ---- signatures ----

std::string llbeCallConv(const SymbolRecord *proc) {
    if (coreCpuFamily() != afX86 || proc == nullptr) return "";
    switch (proc->proc.callConv) {
    case ccStdcall:
    case ccStdcallMs:
    case ccPascal: return "x86_stdcallcc ";
    case ccThiscall: return "x86_thiscallcc ";
    default: return "";
    }
}

static void paramOrder(SymbolRecord *proc, std::vector<SymbolRecord *> &order) {
    for (SymbolRecord *p = proc->proc.params.head; p != nullptr; p = p->next)
        if (p->symClass == scParam) order.push_back(p);
    if (proc->proc.callConv == ccPascal) std::reverse(order.begin(), order.end());
}

bool llbeProcIsVariadic(const SymbolRecord *proc) {
    for (SymbolRecord *p = proc->proc.params.head; p != nullptr; p = p->next)
        if (p->symClass == scParam && p->param.mode == pmVarArg) return true;
    return false;
}

static void hiddenResultType(SymbolRecord *proc, TypeWord *t, SymbolRecord **st) {
    *t = typeAddPtr(typeLow(proc->type));
    *st = proc->subtype;
    if (typeBase(*t) != btStruct) {
        *t = typeLow(proc->proc.realType);
        *st = proc->proc.realSubtype;
    }
}

static void paramPassType(SymbolRecord *p, TypeWord *t, SymbolRecord **st) {
    if (p->status & ssMainArgv) {
        *t = typeAddPtr(typeAddPtr(btByte));
        *st = nullptr;
        return;
    }
    symtabParamPassType(p, t, st);
    *t = typeLow(*t);
}

void llbeParamTypes(SymbolRecord *proc, std::vector<TypeWord> &types,
                    std::vector<SymbolRecord *> &subtypes) {
    if (symtabProcHasHiddenResult(proc)) {
        TypeWord t;
        SymbolRecord *st;
        hiddenResultType(proc, &t, &st);
        types.push_back(t);
        subtypes.push_back(st);
    }
    std::vector<SymbolRecord *> order;
    paramOrder(proc, order);
    for (SymbolRecord *p : order) {
        if (p->param.mode == pmVarArg) break;
        TypeWord t;
        SymbolRecord *st;
        paramPassType(p, &t, &st);
        types.push_back(t);
        subtypes.push_back(st);
    }
}

static std::string resultTypeText(SymbolRecord *proc, const LlbeProcAbi &abi) {
    if (abi.result != lrDirect) return abi.resultType;
    TypeWord t = proc->proc.realType;
    if (t == typeNone) return "void";
    return llbeTypeName(typeLow(t), proc->proc.realSubtype);
}

// The parameter list: types as passed, with their attributes when
// withAttrs, and the incoming names unless declarationForm.
static std::string paramList(SymbolRecord *proc, const LlbeProcAbi &abi, bool declarationForm,
                             bool withAttrs) {
    // The names belong to the definition being written: the variables of
    // another procedure's parameters are gone once its body was written.
    std::vector<std::string> names;
    if (!declarationForm && symtabProcHasHiddenResult(proc)) {
        SymbolRecord *result = proc->proc.ext != nullptr ? proc->proc.ext->resultVar : nullptr;
        names.push_back(result != nullptr ? llbeIncomingName(result) : "");
    }
    std::vector<SymbolRecord *> order;
    paramOrder(proc, order);
    bool variadic = false;
    for (SymbolRecord *p : order) {
        if (p->param.mode == pmVarArg) {
            variadic = true;
            break;
        }
        if (!declarationForm)
            names.push_back(p->param.var != nullptr ? llbeIncomingName(p->param.var) : "");
    }
    std::vector<std::string> items;
    for (size_t i = 0; i < abi.args.size(); i++) {
        const LlbeArgAbi &a = abi.args[i];
        if (a.kind == laHiddenCoerced) continue;
        std::string item = a.type;
        if (withAttrs) item += a.attrs;
        if (!declarationForm && i < names.size() && !names[i].empty()) item += " " + names[i];
        items.push_back(item);
    }
    if (variadic) items.push_back("...");
    std::string text = "( ";
    for (size_t i = 0; i < items.size(); i++) {
        if (i > 0) text += ", ";
        text += items[i];
    }
    return text + " )";
}

std::string llbeFunctionType(SymbolRecord *proc) {
    LlbeProcAbi abi;
    llbeProcAbi(proc, abi);
    return resultTypeText(proc, abi) + " " + paramList(proc, abi, true, false);
}

std::string llbeProcSignature(SymbolRecord *proc, bool declarationForm, bool typeOnly) {
    LlbeProcAbi abi;
    llbeProcAbi(proc, abi);
    // the calling convention belongs to definitions and calls, not to types
    std::string text = (typeOnly ? "" : llbeCallConv(proc)) + resultTypeText(proc, abi) + " ";
    if (!typeOnly) text += llbeMangled(proc);
    text += paramList(proc, abi, declarationForm, !typeOnly);
    if (!typeOnly) {
        text += " nounwind";
        // GOSUB's setjmp: what lives in registers across it is not kept.
        if ((proc->status & ssRtlProc) && proc->alias != nullptr &&
            (std::strcmp(proc->alias, "setjmp") == 0 || std::strcmp(proc->alias, "_setjmp") == 0))
            text += " returns_twice";
        // The runtime's checks find the frame of their caller through its
        // frame pointer (the handler of an error belongs to one frame).
        if (proc->procFlags & pfNaked) text += " naked";
        else text += " \"frame-pointer\"=\"all\"";
    }
    return text;
}

// ---- string bytes ----

static const char hexDigits[] = "0123456789ABCDEF";

static void hexByte(std::string &out, uint32_t c) {
    out += '\\';
    out += hexDigits[(c >> 4) & 15];
    out += hexDigits[c & 15];
}

void llbeStringBytes(std::string &out, int64_t count, const char *data, int64_t len) {
    if (len > count) len = count;
    for (int64_t i = 0; i < len; i++) {
        auto c = uint8_t(data[i]);
        if (charNeedsEscape(c, '"')) hexByte(out, c);
        else out += char(c);
    }
    for (int64_t i = len < 0 ? 0 : len; i < count; i++) out += "\\00";
}

static int32_t wcharSize() {
    int32_t size = symtabTypeTable[btWstring].size;
    return size > 0 ? size : 1;
}

void llbeWstringBytes(std::string &out, int64_t count, const uint32_t *data, int64_t len) {
    int32_t w = wcharSize();
    if (len > count) len = count;
    for (int64_t i = 0; i < len; i++) {
        uint32_t c = data[i];
        if (c < 127 && !charNeedsEscape(int32_t(c), '"')) {
            out += char(c);
            for (int32_t k = 1; k < w; k++) out += "\\00";
        } else {
            for (int32_t k = 0; k < w; k++) hexByte(out, (c >> (8 * k)) & 0xff);
        }
    }
    for (int64_t i = len < 0 ? 0 : len; i < count; i++)
        for (int32_t k = 0; k < w; k++) out += "\\00";
}

// ---- variables ----

static bool hasGlobalStorage(const SymbolRecord *sym) {
    return (sym->attrs & (saShared | saStatic | saCommon | saExtern | saPublic)) != 0;
}

std::string llbeGlobalLinkage(const SymbolRecord *sym) {
    if (sym->attrs & saPublic) return "";
    if (sym->attrs & saCommon) return "common ";
    if (sym->attrs & saExtern) return "external ";
    return "internal ";
}

static void emitLiteral(SymbolRecord *sym) {
    if ((sym->status & ssAccessed) == 0) return;
    TypeWord low = typeLow(sym->type);
    if (low != btZstring && low != btWstring) return;
    std::string bytes;
    int64_t count;
    if (low == btZstring) {
        int32_t len = 0;
        const char *data = litDecodeBytes(sym->var.text != nullptr ? sym->var.text : "", &len);
        count = int64_t(uint32_t(sym->length));
        llbeStringBytes(bytes, count, data, std::min<int64_t>(len + 1, count));
    } else {
        int32_t len = 0;
        const uint32_t *data = wlitDecodeBytes(sym->var.text != nullptr ? sym->var.text : "", &len);
        count = sym->length / wcharSize();
        std::vector<uint32_t> codes(data, data + len);
        codes.push_back(0);
        llbeWstringBytes(bytes, count, codes.data(), std::min<int64_t>(len + 1, count));
    }
    std::string type = low == btZstring ? llbeByteArrayType(count) : llbeByteArrayType(count * wcharSize());
    llbeEmitLine(std::string(llbeMangled(sym)) + " = private unnamed_addr constant " + type + " c\"" +
                 bytes + "\"");
}

// The sets of written variables hold addresses of symbols, and the symbols
// of a procedure are freed when it ends: a record made later in the same
// place counts as written only when it carries the mark put on it here.
using WrittenVars = std::unordered_set<const SymbolRecord *>;

static bool isWritten(const WrittenVars &set, const SymbolRecord *sym) {
    return (sym->status & ssDeclaredInOutput) != 0 && set.count(sym) != 0;
}

// False when it was written already.
static bool markWritten(WrittenVars &set, SymbolRecord *sym) {
    if (isWritten(set, sym)) return false;
    set.insert(sym);
    sym->status |= ssDeclaredInOutput;
    return true;
}

static void emitVariable(SymbolRecord *sym, bool used) {
    if (sym == nullptr || sym->symClass != scVariable) return;
    if (isWritten(llbe.emittedVars, sym)) return;
    if (sym->attrs & saLiteral) {
        if (used) sym->status |= ssAccessed;
        if ((sym->status & ssAccessed) == 0) return;
        markWritten(llbe.emittedVars, sym);
        int32_t saved = llbeSelectSection(lsHead);
        int32_t indent = llbe.indent;
        llbe.indent = 0;
        emitLiteral(sym);
        llbe.indent = indent;
        llbeSelectSection(saved);
        return;
    }
    bool global = hasGlobalStorage(sym);
    if (sym->var.initTree != nullptr && ((sym->attrs & saLocal) == 0 || (sym->attrs & saStatic))) {
        if (used || (sym->attrs & saLocal) || (sym->status & ssAccessed) || (sym->attrs & saPublic)) {
            markWritten(llbe.emittedVars, sym);
            int32_t saved = llbeSelectSection(lsHead);
            int32_t indent = llbe.indent;
            llbe.indent = 0;
            irEmitSymbolInitializer(sym);
            llbe.indent = indent;
            llbeSelectSection(saved);
        }
        return;
    }
    if (sym->attrs & (saDynamic | saParamByDesc)) return;
    std::string type = llbeVarType(sym);
    if (!global) {
        // a stack slot of the procedure being written, in its entry block
        if (llbe.proc == nullptr || !markWritten(llbe.procVars, sym)) return;
        int32_t saved = llbeSelectSection(lsAllocas);
        llbeEmitLine(std::string(llbeMangled(sym)) + " = alloca " + type);
        llbeSelectSection(saved);
        if ((sym->attrs & saTemp) == 0) llbeDebugDeclare(sym, type + "* " + llbeMangled(sym), 0, false);
        return;
    }
    markWritten(llbe.emittedVars, sym);
    std::string linkage = llbeGlobalLinkage(sym);
    std::string line = std::string(llbeMangled(sym)) + " = " + linkage + "global " + type;
    if (linkage != "external ") line += " zeroinitializer" + llbeDebugGlobal(sym);
    int32_t saved = llbeSelectSection(lsHead);
    int32_t indent = llbe.indent;
    llbe.indent = 0;
    llbeEmitLine(line);
    llbe.indent = indent;
    llbeSelectSection(saved);
}

void llbeEmitVariable(SymbolRecord *sym) {
    emitVariable(sym, false);
}

// A variable an instruction names gets its storage now when nothing
// allocated or defined it before (temporaries, statics used before their
// procedure's statics are written, literals).
void llbeEnsureStorage(SymbolRecord *sym) {
    if (sym == nullptr || sym->symClass != scVariable) return;
    // written at module end, once every DATA statement filled and linked it
    if (symtabIsDataDescVar(sym)) return;
    if (isWritten(llbe.emittedVars, sym) || isWritten(llbe.procVars, sym)) return;
    if (sym->attrs & (saParamByDesc | saParamByVal | saParamByRef)) return;
    emitVariable(sym, true);
}

void llbeEmitGlobalVar(SymbolRecord *sym) {
    if (symtabIsDataDescVar(sym)) return;
    if ((sym->attrs & saExtern) && (sym->attrs & (saPublic | saCommon)) == 0 &&
        (sym->status & ssAccessed) == 0)
        return;
    llbeEmitVariable(sym);
}

// The statics of a procedure and of its scope blocks are module globals.
void llbeEmitProcStatics(SymbolRecord *first) {
    for (SymbolRecord *sym = first; sym != nullptr; sym = sym->next) {
        if (sym->symClass == scScope) {
            llbeEmitProcStatics(sym->scope.members.head);
        } else if (sym->symClass == scVariable && (sym->attrs & (saStatic | saShared))) {
            llbeEmitVariable(sym);
            if (sym->var.descriptor != nullptr) llbeEmitVariable(sym->var.descriptor);
        }
    }
}

// A parameter declared AS ANY may take a type of its own in the body that
// follows, and llc wants every use of a function to have its type.
static bool mayChangeType(const SymbolRecord *proc) {
    if (proc->status & (ssRtlProc | ssClosedOk | ssEmitted)) return false;
    for (const SymbolRecord *p = proc->proc.params.head; p != nullptr; p = p->next)
        if (p->symClass == scParam && p->param.mode != pmVarArg && typeLow(p->type) == btAny)
            return true;
    return false;
}

static std::string lateMarker(size_t entry) {
    return std::string(llbeLateMarker) + std::to_string(entry) + "\x01";
}

static size_t addLateText(int32_t kind, SymbolRecord *sym, std::string written) {
    llbe.lateTexts.push_back({kind, sym, std::move(written)});
    return llbe.lateTexts.size() - 1;
}

std::string llbeCallee(SymbolRecord *proc) {
    if (!mayChangeType(proc)) return llbeMangled(proc);
    return lateMarker(addLateText(lkCallee, proc, llbeFunctionType(proc)));
}

// The type of a DATA array, as a marker: a procedure written before the
// module's later DATA statements may name an array that a RESTORE made with
// one record and that its DATA statement sizes afterwards.
static std::string lateDataType(SymbolRecord *array) {
    auto found = llbe.lateDataTypes.find(array);
    if (found == llbe.lateDataTypes.end())
        found = llbe.lateDataTypes.emplace(array, addLateText(lkDataType, array, "")).first;
    return lateMarker(found->second);
}

static std::string lateTextOf(const LlbeLateText &late) {
    if (late.kind == lkDataType) return llbeArrayTypeFrom(late.sym, 0);
    std::string defined = llbeFunctionType(late.sym);
    std::string name = llbeMangled(late.sym);
    if (defined == late.written) return name;
    return "bitcast (" + defined + "* " + name + " to " + late.written + "*)";
}

void llbeResolveLateTexts() {
    if (llbe.lateTexts.empty()) return;
    std::vector<std::string> texts;
    for (const LlbeLateText &late : llbe.lateTexts) texts.push_back(lateTextOf(late));
    size_t markerLength = std::strlen(llbeLateMarker);
    for (std::string &section : llbe.sections) {
        size_t at = section.find(llbeLateMarker);
        if (at == std::string::npos) continue;
        std::string out;
        size_t from = 0;
        while (at != std::string::npos) {
            size_t digits = at + markerLength;
            size_t end = section.find('\x01', digits);
            if (end == std::string::npos) break;
            size_t entry = std::strtoul(section.c_str() + digits, nullptr, 10);
            out.append(section, from, at - from);
            if (entry < texts.size()) out += texts[entry];
            from = end + 1;
            at = section.find(llbeLateMarker, from);
        }
        out.append(section, from, std::string::npos);
        section.swap(out);
    }
    llbe.lateTexts.clear();
    llbe.lateDataTypes.clear();
}

void llbeDeclareProc(SymbolRecord *sym) {
    if (sym->status & ssProcPtrProto) return;
    if ((sym->status & ssAccessed) == 0) return;
    if (sym->status & (ssClosedOk | ssEmitted)) return;
    const char *name = llbeMangled(sym);
    if (name[0] == '\0') return;
    if (!llbe.declaredNames.insert(name).second) return;
    int32_t saved = llbeSelectSection(lsHead);
    llbeEmitLine("declare " + llbeProcSignature(sym, true, false));
    llbeSelectSection(saved);
}

// A parameter's stack slot receives the value as it arrives: a structure in
// registers is stored word by word, a structure copied by the call is used
// where it lies, and a result in registers gets a slot of its own for the
// hidden pointer to point to.
void llbeAllocParam(SymbolRecord *proc, SymbolRecord *sym) {
    llbeBlankAndComment("paramvar " + llbeSymbolName(sym));
    TypeWord t;
    SymbolRecord *st;
    symtabVarAccessType(sym, &t, &st);
    t = typeLow(t);
    std::string name = llbeMangled(sym);
    std::string incoming = llbeIncomingName(sym);
    std::string type = llbeTypeName(t, st);
    LlbeProcAbi abi;
    const LlbeArgAbi *a = llbeParamAbiOf(proc, sym, abi);
    int32_t kind = a != nullptr ? a->kind : laDirect;
    int32_t saved = llbeSelectSection(lsAllocas);
    std::string storage = type + "* " + name;
    switch (kind) {
    case laCoerce: {
        std::string words = "%abi." + std::to_string(llbe.freshLabels++);
        llbeEmitLine(name + " = alloca " + type);
        llbeEmitLine(words + " = bitcast " + type + "* " + name + " to " + a->type + "*");
        llbeEmitLine("store " + a->type + " " + incoming + ", " + a->type + "* " + words + ", align 1");
        break;
    }
    case laByval:
        llbeEmitLine(name + " = getelementptr " + type + ", " + type + "* " + incoming + ", i32 0");
        storage = type + "* " + incoming;
        break;
    case laHiddenCoerced:
        llbeEmitLine(incoming + " = alloca " + llbeTypeName(typeRemovePtr(t), st));
        [[fallthrough]];
    default:
        llbeEmitLine(name + " = alloca " + type);
        llbeEmitLine("store " + type + " " + incoming + ", " + type + "* " + name);
        break;
    }
    llbeSelectSection(saved);
    int32_t argNo = 0, n = 0;
    for (SymbolRecord *p = proc != nullptr ? proc->proc.params.head : nullptr; p != nullptr; p = p->next) {
        if (p->symClass != scParam) continue;
        n++;
        if (p->param.var == sym) argNo = n;
    }
    if (argNo > 0 && (sym->attrs & saParamByDesc) == 0)
        llbeDebugDeclare(sym, storage, argNo, (sym->attrs & saParamByRef) != 0);
}

void llbeAllocLocal(SymbolRecord *proc, SymbolRecord *sym) {
    // a temporary made while no body is written gets its slot when used
    if (llbe.proc == nullptr || proc != llbe.proc) return;
    llbeBlankAndComment("localvar " + llbeSymbolName(sym));
    llbeEmitVariable(sym);
}
