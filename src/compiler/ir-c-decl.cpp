// ir-c-decl: C type names, user-defined types declared once where C sees
// them before their first use, procedure headers and prototypes, and the
// declarations of globals, statics and locals.
#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "ir-c.h"
#include "ir.h"
#include "list.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"

// Turns symbol records into the C text of type names, type declarations, procedure headers and
// variables. Asking for a type name can itself write output: the name builder first declares the
// type it mentions, in a section chosen by the type's scope, so the declaration stands before the
// line being put together. Status bits on the symbols stop repeats and break cycles between
// structures that point at each other. State shared through cbe ties the rest together: names used
// by inline assembly must be recorded before prototypes and variables are written, and alias names
// collected on the way are flushed afterwards.
const char *cbeCTypeNames[typeTableRowCount] = {
    "void",    // any
    "boolean", // boolean
    "int8",    // byte
    "uint8",   // ubyte
    "",        // zstring: its remap type
    "int16",   // short
    "uint16",  // ushort
    "",        // wstring: its remap type
    "int32",   // integer (int64 on 64-bit CPUs)
    "uint32",  // uinteger
    "",        // enum
    "int32",   // long
    "uint32",  // ulong
    "int64",   // longint
    "uint64",  // ulongint
    "float",   // single
    "double",  // double
    "ZQSTRING", // string
    "",        // fixed-length string
    "__builtin_va_list", // va_list
    "",        // structure
    "",        // namespace
    "",        // function
    "void",    // forward reference
    "",        // pointer
    "",        // xmmword
};

static const char *mangled(SymbolRecord *sym) {
    const char *name = symtabMangledName(sym);
    return name != nullptr ? name : "";
}

static bool isX86() {
    return coreCpuFamily() == afX86;
}

// ---- type names ----

std::string cbeUdtKeyword(const SymbolRecord *sym) {
    // An enum gets no keyword, because it is written as a typedef and C refers to it by its bare
    // name; a structure or union is referred to by its tag and needs one.
    if (sym == nullptr || sym->symClass != scStruct) return "";
    return (sym->udt.options & uoUnion) ? "union " : "struct ";
}

std::string cbeUdtTag(SymbolRecord *sym) {
    if (typeMangleBase(sym->type) == btVaList) {
        // Kinds 3 to 5 use the alias as the tag, without the "$" that other tags get.
        int32_t k = symtabVaListKind(sym->type, sym);
        if (k >= 3 && k <= 5 && sym->alias != nullptr) return sym->alias;
    }
    return std::string("$") + mangled(sym);
}

std::string cbeUdtTypeName(SymbolRecord *sym) {
    return cbeUdtKeyword(sym) + cbeUdtTag(sym);
}

// Not a pure function: a structure, enum or procedure pointer type is declared in the output
// before its name is returned. Call it before emitting the line that uses the result. A structure
// T two pointers deep gives "struct $T**", where T stands for the mangled name.
std::string cbeTypeName(TypeWord dtype, SymbolRecord *subtype) {
    if (dtype == typeNone) return "void";
    int32_t k = symtabVaListKind(dtype, subtype);
    // Kind 2 loses one pointer level as its base is replaced, so a type one pointer deep becomes
    // plain "__builtin_va_list" without a "*". Kinds 3 to 5 keep their depth.
    if (k == 2) dtype = (typeRemovePtr(dtype) & ~typeBaseMask) | btVaList;
    else if (k >= 3 && k <= 5) dtype = (dtype & ~typeBaseMask) | btVaList;
    int32_t d = typePtrDepth(dtype);
    int32_t b = typeBase(dtype);
    std::string text;
    switch (b) {
    case btZstring:
    case btWstring: text = cbeCTypeNames[symtabTypeTable[b].remap]; break;
    case btEnum:
    case btStruct:
        if (subtype != nullptr && (subtype->symClass == scEnum || subtype->symClass == scStruct)) {
            // While a pointer level remains, a forward declaration is enough for C; at depth 0 the
            // complete type must be there first.
            cbeEmitTypeDecl(subtype, d > 0 ? zqTrue : zqFalse);
            text = cbeUdtTypeName(subtype);
        } else {
            text = b == btEnum ? cbeCTypeNames[symtabTypeTable[btEnum].remap] : "void";
        }
        break;
    case btFixString: text = "uint8"; break;
    case btFunction:
        if (subtype != nullptr && d > 0) {
            // The typedef written for a procedure type is already a pointer, "(*name)", so it uses
            // up one level: depth 1 gives "name", depth 2 gives "name*". At depth 0 there is no
            // such typedef to name and the text is "void".
            d--;
            cbeEmitTypeDecl(subtype, d > 0 ? zqTrue : zqFalse);
            text = mangled(subtype);
        } else {
            text = "void";
        }
        break;
    default: text = b < typeTableRowCount ? cbeCTypeNames[b] : ""; break;
    }
    // Empty table entries end up here as "void", as does a base type past the end of the table.
    if (text.empty()) text = "void";
    text.append(size_t(d), '*');
    return text;
}

// ---- user-defined types ----

void cbeEmitTypeDecl(SymbolRecord *sym, zqbool forPointer) {
    if (sym == nullptr || (sym->status & ssDeclaredInOutput)) return;
    int32_t target = 0;
    if (sym->attrs & saLocal) {
        // A local type goes to the section of its scope, and one deeper when it hangs directly on
        // the module: level 0 gives 0 + 1 + 1 = 2, level 2 outside the global table gives 3. The
        // limit below keeps the target from passing the section now open. Types that are not local
        // go to section 0.
        target = sym->scopeLevel + 1;
        if (sym->scopeLevel == 0 || sym->hashTable == &symtab.globalNs.table.hash) target++;
        if (target > cbe.current) target = cbe.current;
    }
    int32_t saved = cbeSectionSwitch(target);
    switch (sym->symClass) {
    case scProc:
        if (sym->status & ssProcPtrProto) {
            std::string header = cbeProcHeader(sym, 3);
            // Building the header names the parameter types, which can lead back to this same
            // typedef and write it. The flag is therefore read again before the line goes out.
            if ((sym->status & ssDeclaredInOutput) == 0) {
                cbeEmitLine("typedef " + header + ";", zqFalse);
                sym->status |= ssDeclaredInOutput;
                if (target >= 2) cbe.blockTypedefs.emplace_back(target, sym);
            }
        }
        break;
    case scEnum:
        sym->status |= ssDeclaredInOutput;
        cbeEmitLine("typedef " + cbeTypeName(btEnum, nullptr) + " " + cbeUdtTypeName(sym) + ";",
                    zqFalse);
        break;
    case scStruct: cbeEmitUdt(sym, forPointer); break;
    default: break;
    }
    cbeSectionRestore(saved);
}

// Runs before the structure's own opening line, so that declarations its fields need do not land
// inside its braces. Fields of simple types have no subtype and pass through without effect.
static void emitFieldTypes(SymbolRecord *udt) {
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr; f = symtabNextField(f))
        cbeEmitTypeDecl(f->subtype, typePtrDepth(f->type) > 0 ? zqTrue : zqFalse);
}

// The anonymous-block stack holds the open UNION/TYPE blocks, innermost last.
static SymbolRecord *&blockOf(void *entry) {
    return *static_cast<SymbolRecord **>(entry);
}

// Walks outward from the field's own block, so the innermost enclosing block that is still open
// wins; null means that none of them is open.
static void *findOpenAnonBlock(const SymbolRecord *field) {
    for (const SymbolRecord *b = field->parentUdt; b != nullptr; b = b->udt.parent)
        for (void *e = poolListLast(&cbe.anonBlocks); e != nullptr; e = poolListPrev(e))
            if (blockOf(e) == b) return e;
    return nullptr;
}

static void closeAnonBlocks(void *keep) {
    // The entry given as keep stays open, and null closes the whole stack. The last entry is
    // fetched anew each time because the previous one has just been deleted.
    for (void *e = poolListLast(&cbe.anonBlocks); e != nullptr && e != keep;
         e = poolListLast(&cbe.anonBlocks)) {
        cbeUnindent();
        cbeEmitLine("};", zqTrue);
        poolListDeleteNode(&cbe.anonBlocks, e);
    }
}

// Opens the blocks between `outer` (exclusive) and `inner` (inclusive), outermost first.
static void openAnonBlocks(const SymbolRecord *outer, SymbolRecord *inner) {
    std::vector<SymbolRecord *> chain;
    // The walk goes from the inside out, hence the reversed loop below. When inner is already
    // outer the chain is empty, so neighbouring fields of one block share it.
    for (SymbolRecord *b = inner; b != nullptr && b != outer; b = b->udt.parent) chain.push_back(b);
    for (size_t i = chain.size(); i-- > 0;) {
        SymbolRecord *b = chain[i];
        cbeEmitLine((b->udt.options & uoUnion) ? "union {" : "struct {", zqTrue);
        cbeIndent();
        blockOf(poolListNewNode(&cbe.anonBlocks)) = b;
    }
}

// With packing p, natural alignment a and the field structure's own packing q: p = 2, a = 8, q = 0
// gives packed, aligned(2); p = 4, a = 8, q = 2 gives aligned(4); p = 0, a = 8, q = 4 gives
// aligned(8). In gcc, aligned alone can raise a member's alignment but not lower it, so lowering
// also needs packed.
static std::string fieldAttribute(const SymbolRecord *udt, const SymbolRecord *field) {
    int32_t p = udt->udt.fieldPacking;
    int32_t a = symtabTypeAlign(field->type, field->subtype);
    bool byValueUdt = typeLow(field->type) == btStruct && field->subtype != nullptr &&
                      field->subtype->symClass == scStruct;
    int32_t q = byValueUdt ? field->subtype->udt.fieldPacking : 0;
    if (p > 0 && p < a && !(q > 0 && p >= q))
        return " __attribute__((packed, aligned(" + std::to_string(p) + ")))";
    if (byValueUdt) {
        int32_t a2 = (p > 0 && p < a) ? p : a;
        if (q > 0 && a2 > q) return " __attribute__((aligned(" + std::to_string(a2) + ")))";
    }
    return "";
}

// Fields come as a flat list, and the braces are rebuilt from the parent links. For a (direct), b
// (in a union), c (in a structure inside that union) and d (direct), the union opens before b, the
// structure before c, and both close before d.
static void emitUdtFields(SymbolRecord *udt) {
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr; f = symtabNextField(f)) {
        if (f->parentUdt == nullptr || f->parentUdt == udt) {
            closeAnonBlocks(nullptr);
        } else {
            void *entry = findOpenAnonBlock(f);
            closeAnonBlocks(entry);
            openAnonBlocks(entry != nullptr ? blockOf(entry) : udt, f->parentUdt);
        }
        // The blocks are adjusted before this test, so a field that writes no line of its own can
        // still open or close them.
        if (f->attrs & saDynamic) continue;
        std::string line = cbeTypeName(typeLow(f->type), f->subtype) + " " +
                           (f->id != nullptr ? f->id : "") + cbeArrayDims(f) +
                           fieldAttribute(udt, f) + ";";
        cbeEmitLine(line, zqTrue);
    }
    closeAnonBlocks(nullptr);
}

void cbeEmitUdt(SymbolRecord *udt, zqbool forPointer) {
    // A structure reached again through a pointer while its fields are being prepared gets a
    // forward declaration, once, with ssAccessed as the marker. Reached again by value it runs on
    // and is written in full, since C needs a complete type there.
    if ((udt->status & ssUdtBeingWritten) && forPointer) {
        if ((udt->status & ssAccessed) == 0) {
            udt->status |= ssAccessed;
            cbeEmitLine(cbeUdtTypeName(udt) + ";", zqFalse);
        }
        return;
    }
    udt->status |= ssUdtBeingWritten;
    bool bitfields = (udt->udt.options & uoBitfields) != 0;
    if (!bitfields) emitFieldTypes(udt);
    // The field types may have written this one already. If A holds a pointer to B and B holds an
    // A by value, preparing A leads to B, which writes A in full before itself; back here nothing
    // is left to do.
    if (udt->status & ssDeclaredInOutput) {
        udt->status &= ~uint32_t(ssUdtBeingWritten);
        return;
    }
    // Set before the body is written, so that naming the field types does not start this
    // declaration again.
    udt->status |= ssDeclaredInOutput;
    // A local type is seen only in the body it is written in: another one
    // of the same name elsewhere is a type of its own.
    if ((udt->attrs & saLocal) == 0 &&
        !cbe.udtTagsWritten.insert(cbeUdtKeyword(udt) + cbeUdtTag(udt)).second) {
        // Another record with the same keyword and tag has been written. This one stays marked as
        // declared, so later uses refer to the first.
        udt->status &= ~uint32_t(ssUdtBeingWritten);
        return;
    }
    std::string open = cbeUdtKeyword(udt);
    // On Windows gcc may follow Microsoft's layout rules by default; gcc_struct asks for its own.
    if (coreOptionGet(optTargetOs) == osWin32 && udt->udt.fieldPacking != 0)
        open += "__attribute__((gcc_struct)) ";
    cbeEmitLine(open + cbeUdtTag(udt) + " {", zqTrue);
    cbeIndent();
    // A structure with bitfields is its bytes, aligned as the structure is,
    // so it sits where it should inside other structures. FIELD = n caps
    // the alignment: the length is padded to that multiple only, and C
    // pads a structure to its alignment. A field of this type in a
    // structure aligned wider gets its own attribute (fieldAttribute).
    if (bitfields) {
        // Example: length 12, alignment 8 and packing 4 give aligned(4) and a C size of 12. With
        // aligned(8), C would round the size up to 16.
        int32_t align = udt->udt.align > 0 ? udt->udt.align : 1;
        int32_t packing = udt->udt.fieldPacking;
        if (packing > 0 && packing < align) align = packing;
        cbeEmitLine("uint8 __zq_struct_body[" + std::to_string(udt->length) + "] __attribute__((aligned(" +
                        std::to_string(align) + ")));",
                    zqTrue);
    } else
        emitUdtFields(udt);
    cbeUnindent();
    cbeEmitLine("};", zqTrue);
    udt->status &= ~uint32_t(ssUdtBeingWritten);
    // Both kinds of body reach this check, which compares C's size with the length the compiler
    // worked out. A change to field attributes or padding has to keep the two equal.
    cbeEmitStaticAssert("sizeof( " + cbeUdtKeyword(udt) + cbeUdtTag(udt) +
                        " ) == " + std::to_string(uint64_t(udt->length)));
}

// ---- array dimensions ----

std::string cbeArrayDims(const SymbolRecord *sym) {
    if (sym->attrs & saImport) return "";
    std::string text;
    // Bounds are inclusive: 0 to 9 gives [10]. Descriptor parameters and dynamic arrays get no
    // dimensions here.
    if ((sym->symClass == scVariable || sym->symClass == scField) &&
        (sym->attrs & (saParamByDesc | saDynamic)) == 0 && sym->var.dims != nullptr)
        for (int32_t i = 0; i < sym->var.dimCount; i++)
            text += "[" + std::to_string(sym->var.dims[i].upper - sym->var.dims[i].lower + 1) + "]";
    // Text held in place adds its own last dimension, so ten fixed strings of length 21 give
    // [10][21]. For wide text the length is divided by the character size: 40 with two-byte
    // characters gives [20]. References and pointers are skipped because they do not hold the
    // characters themselves.
    if ((sym->attrs & saRefVar) == 0 && typePtrDepth(sym->type) == 0) {
        int64_t n = 0;
        switch (typeBase(sym->type)) {
        case btFixString:
        case btZstring: n = sym->length; break;
        case btWstring: n = sym->length / cbeWcharSize(); break;
        default: break;
        }
        if (n > 0) text += "[" + std::to_string(n) + "]";
    }
    return text;
}

// ---- procedure headers ----

static void ctorDtorAttribute(std::string &text, const SymbolRecord *proc, bool leading) {
    // The leading form is for definitions, where gcc does not take attributes after the parameter
    // list; the trailing form is for prototypes. Priority 0 leaves the parentheses out.
    if ((proc->status & (ssModuleCtor | ssModuleDtor)) == 0) return;
    if (!leading) text += " ";
    text += "__attribute__(( ";
    text += (proc->status & ssModuleCtor) ? "constructor" : "destructor";
    intptr_t priority = proc->proc.ext != nullptr ? proc->proc.ext->ctorPriority : 0;
    if (priority != 0) text += "( " + std::to_string(priority) + " )";
    text += " ))";
    if (leading) text += " ";
}

std::string cbeProcLinkName(SymbolRecord *proc, zqbool withUnderscore) {
    // Also used for variables, hence the class test before the calling convention is read. A
    // stdcall procedure foo with 8 bytes of arguments becomes "_foo@8" on x86 when symbols are
    // underscored.
    std::string name = mangled(proc);
    if (withUnderscore && core.symbolsUnderscored) name = "_" + name;
    if (isX86() && proc->symClass == scProc && proc->proc.callConv == ccStdcall)
        name += "@" + std::to_string(symtabProcArgBytes(proc));
    return name;
}

// Reads the calling convention without looking at the symbol class, so callers must make sure that
// they hold a procedure.
zqbool cbeNeedsAsmName(const SymbolRecord *proc) {
    int32_t os = coreOptionGet(optTargetOs);
    if (!isX86() || (os != osWin32 && os != osCygwin && os != osXbox)) return zqFalse;
    int32_t cc = proc->proc.callConv;
    return cc == ccStdcall || cc == ccStdcallMs || cc == ccPascal ? zqTrue : zqFalse;
}

// gcc writes symbol names bare into Intel-syntax text.
static bool aliasesReservedNames() {
    int32_t family = coreCpuFamily();
    return (family == afX86 || family == afX86_64) && coreOptionGet(optAsmSyntax) == 0;
}

static bool needsAlias(SymbolRecord *sym) {
    if (!aliasesReservedNames()) return false;
    // A decorated name has its asm label already; an automatic local none.
    if (sym->symClass == scProc ? cbeNeedsAsmName(sym) != zqFalse
                                : (sym->attrs & saLocal) && !(sym->attrs & saStatic))
        return false;
    return irAsmNameIsReserved(cbeProcLinkName(sym, zqTrue).c_str());
}

// Records the symbol when an alias is needed, so cbeEmitAsmAliases has to run after the last call;
// otherwise the suffixed name stays without its alias lines. Repeated calls for one name share a
// single entry.
std::string cbeAsmName(SymbolRecord *sym) {
    std::string name = cbeProcLinkName(sym, zqTrue);
    if (!needsAlias(sym)) return name;
    cbe.asmAliases[name] = sym;
    return name + irAsmAliasSuffix;
}

// Answers without recording an alias, unlike cbeAsmName; callers use it to decide whether to write
// a label at all.
bool cbeHasAsmLabel(SymbolRecord *sym) {
    return (sym->symClass == scProc && cbeNeedsAsmName(sym)) || needsAlias(sym);
}

void cbeEmitAsmAliases() {
    std::vector<std::string> lines;
    for (const auto &entry : cbe.asmAliases) irAsmAliasLines(entry.second, entry.first, lines);
    cbe.asmAliases.clear();
    if (lines.empty()) return;
    std::string text = "__asm__(";
    // The lines go into C string literals unescaped, so they must not contain quotes or
    // backslashes of their own.
    for (const std::string &l : lines) text += " \"" + l + "\\n\"";
    cbeEmitLine(text + " );", zqFalse);
}

static std::string callConvAttribute(const SymbolRecord *proc) {
    if (!isX86()) return "";
    int32_t os = coreOptionGet(optTargetOs);
    bool ms = os == osWin32 || os == osXbox;
    switch (proc->proc.callConv) {
    case ccStdcall:
    case ccStdcallMs:
    case ccPascal: return ms ? " __stdcall" : " __attribute__((stdcall))";
    case ccThiscall: return ms ? " __thiscall" : " __attribute__((thiscall))";
    default: return "";
    }
}

// flags 0 gives a definition's header with parameter names, 1 a prototype without names but with
// the asm label and attributes, and 3 the pointer form used in typedefs. Return and parameter
// types are named here, so their declarations may be written before this returns.
std::string cbeProcHeader(SymbolRecord *proc, int32_t flags) {
    bool prototype = (flags & 1) != 0;
    bool pointer = (flags & 2) != 0;
    std::string text;
    if (flags == 0) ctorDtorAttribute(text, proc, true);
    if (!pointer && (proc->attrs & saPrivate)) text += "static ";
    text += cbeTypeName(proc->proc.realType, proc->proc.realSubtype);
    text += callConvAttribute(proc);
    text += " ";
    text += pointer ? "(*" + std::string(mangled(proc)) + ")" : std::string(mangled(proc));
    text += "( ";
    std::vector<std::string> params;
    // A result returned through memory becomes the first parameter. A definition names it after
    // the result variable, adding a pointer level if its access type has none.
    if (symtabProcHasHiddenResult(proc)) {
        if (prototype) {
            params.push_back(cbeTypeName(typeAddPtr(btStruct), proc->subtype));
        } else {
            SymbolRecord *result = proc->proc.ext != nullptr ? proc->proc.ext->resultVar : nullptr;
            if (result != nullptr) {
                TypeWord t;
                SymbolRecord *st;
                symtabVarAccessType(result, &t, &st);
                if (typePtrDepth(t) == 0) t = typeAddPtr(t);
                params.push_back(cbeTypeName(t, st) + " " + mangled(result));
            } else {
                params.push_back(cbeTypeName(typeAddPtr(btStruct), proc->subtype));
            }
        }
    }
    std::vector<SymbolRecord *> order;
    for (SymbolRecord *p = proc->proc.params.head; p != nullptr; p = p->next)
        if (p->symClass == scParam) order.push_back(p);
    // Pascal pushes arguments from left to right, but it is written as stdcall, which pushes from
    // right to left. Turning (a, b, c) into (c, b, a) makes a the first one pushed; calls have to
    // use the same order.
    if (proc->proc.callConv == ccPascal) std::reverse(order.begin(), order.end());
    for (SymbolRecord *p : order) {
        if (p->param.mode == pmVarArg) {
            params.push_back("...");
            continue;
        }
        std::string item;
        if (p->status & ssMainArgv) {
            item = "char**";
        } else {
            TypeWord t;
            SymbolRecord *st;
            symtabParamPassType(p, &t, &st);
            item = cbeTypeName(t, st);
        }
        // A qualifier on the parameter itself is not part of a C function's type, so the prototype
        // can leave it out and still match.
        if (flags == 0) item += cbeLocalQualifier(p->param.var);
        if (!prototype && p->param.var != nullptr) item += std::string(" ") + mangled(p->param.var);
        params.push_back(item);
    }
    if (params.empty()) {
        // Empty parentheses in a C prototype may leave the parameters unspecified; "void" says
        // there are none.
        text += "void";
    } else {
        for (size_t i = 0; i < params.size(); i++) {
            if (i > 0) text += ", ";
            text += params[i];
        }
    }
    text += " )";
    if (prototype && !pointer) {
        // The asm label belongs to the prototype, as gcc does not accept one on a definition. The
        // prototype therefore has to come before the body.
        if (cbeHasAsmLabel(proc)) text += " asm(\"" + cbeAsmName(proc) + "\")";
        if (cbeIsSetjmp(proc)) text += " __attribute__((returns_twice))";
        ctorDtorAttribute(text, proc, false);
    }
    return text;
}

void cbeEmitProcProto(SymbolRecord *proc) {
    if ((proc->status & ssProcPtrProto) || (proc->status & ssAccessed) == 0) return;
    // A private procedure whose body was never written (an empty module
    // constructor, an unused one) would be a static function without a
    // definition.
    if ((proc->attrs & saPrivate) && (proc->status & ssEmitted) == 0) return;
    const char *name = symtabMangledName(proc);
    if (name == nullptr || name[0] == '\0') return;
    int32_t saved = cbeSectionSwitch(0);
    // gcc does not see references made inside assembly text and could drop a static procedure that
    // nothing else uses. This works if the assembly has been emitted, and the name recorded,
    // before the prototype.
    std::string used = cbe.namedFromAsm.count(proc) != 0 ? " __attribute__((used))" : "";
    cbeEmitLine(cbeProcHeader(proc, 1) + used + ";", zqFalse);
    cbeSectionRestore(saved);
}

// ---- variables ----

void cbeEmitVarDecl(zqbool isExtern, SymbolRecord *sym, const char *initText) {
    std::string text;
    if (isExtern)
        text = "extern ";
    else if ((sym->attrs & saStatic) && (sym->attrs & (saCommon | saExtern | saPublic)) == 0)
        text = "static ";
    TypeWord t;
    SymbolRecord *st;
    symtabVarAccessType(sym, &t, &st);
    text += cbeTypeName(t, sym->subtype);
    if (!isExtern && cbe.current >= 2) text += cbeLocalQualifier(sym);
    text += " ";
    text += mangled(sym);
    text += cbeArrayDims(sym);
    if (cbeHasAsmLabel(sym)) text += " asm(\"" + cbeAsmName(sym) + "\")";
    if ((sym->attrs & saCommon) && !isExtern) text += " __attribute__((common))";
    if (!isExtern && cbe.namedFromAsm.count(sym) != 0) text += " __attribute__((used))";
    if (initText != nullptr) {
        text += " = ";
        text += initText;
    }
    text += ";";
    cbeEmitLine(text, zqFalse);
}

void cbeDeclareStatic(SymbolRecord *sym) {
    if (sym->attrs & (saDynamic | saParamByDesc)) return;
    // An initializer takes the symbol through irEmitSymbolInitializer; without one the plain
    // declaration is enough.
    if ((sym->attrs & saStatic) && sym->var.initTree != nullptr)
        irEmitSymbolInitializer(sym);
    else
        cbeEmitVarDecl(zqFalse, sym, nullptr);
}

static void defineGlobal(SymbolRecord *sym) {
    // A variable with an initializer that is neither public nor accessed writes nothing.
    if (sym->var.initTree == nullptr)
        cbeEmitVarDecl(zqFalse, sym, nullptr);
    else if ((sym->attrs & saPublic) || (sym->status & ssAccessed))
        irEmitSymbolInitializer(sym);
}

void cbeEmitGlobalVar(SymbolRecord *sym) {
    if (sym->attrs & saLiteral) return;
    if ((sym->attrs & saExtern) && (sym->status & ssAccessed) == 0) return;
    if (sym->attrs & (saDynamic | saParamByDesc)) return;
    // Pass 1 declares shared variables as extern and defines private ones; pass 2 defines the
    // common and public ones. A public X thus gives an "extern" line first and its definition
    // later, so initializers in between can already refer to it. One that is merely extern gets no
    // definition.
    if (cbe.declPass == 1) {
        if (sym->attrs & (saCommon | saExtern | saPublic))
            cbeEmitVarDecl(zqTrue, sym, nullptr);
        else
            defineGlobal(sym);
    } else if (cbe.declPass == 2) {
        if (sym->attrs & (saCommon | saPublic)) defineGlobal(sym);
    }
}

void cbeVisitGlobalVar(SymbolRecord *sym) {
    if (!symtabIsDataDescVar(sym)) cbeEmitGlobalVar(sym);
}

zqbool cbeStaticNeedsDtor(const SymbolRecord *sym) {
    // A reference variable is left out because it refers to an object rather than holding it.
    return (sym->attrs & saStatic) && (sym->attrs & saRefVar) == 0 && symtabSymHasDtor(sym)
               ? zqTrue
               : zqFalse;
}

static void declareStaticsWithDtors(SymbolRecord *first) {
    // Nested scopes are searched too. An array's descriptor is written right after the array.
    for (SymbolRecord *sym = first; sym != nullptr; sym = sym->next) {
        if (sym->symClass == scScope) {
            declareStaticsWithDtors(sym->scope.members.head);
        } else if (sym->symClass == scVariable && cbeStaticNeedsDtor(sym)) {
            cbeDeclareStatic(sym);
            if (sym->var.descriptor != nullptr) cbeDeclareStatic(sym->var.descriptor);
        }
    }
}

void cbeEmitProcStatics(SymbolRecord *firstSym) {
    // Section 0 lies outside the procedure's body, so code elsewhere in the output can name these
    // variables too.
    int32_t saved = cbeSectionSwitch(0);
    declareStaticsWithDtors(firstSym);
    cbeSectionRestore(saved);
}

bool cbeIsSetjmp(const SymbolRecord *proc) {
    // The runtime flag is required as well as the alias, so a user's own procedure called setjmp
    // does not count.
    if (proc == nullptr || proc->symClass != scProc || (proc->status & ssRtlProc) == 0 ||
        proc->alias == nullptr)
        return false;
    return std::strcmp(proc->alias, "setjmp") == 0 || std::strcmp(proc->alias, "_setjmp") == 0;
}

bool cbeIsVolatileLocal(const SymbolRecord *sym) {
    // The set is filled by cbeLocalQualifier, so this becomes true once the local's declaration
    // has been composed.
    return !cbe.volatileLocals.empty() && cbe.volatileLocals.count(sym) != 0;
}

// By the C standard, a local that is neither volatile nor left alone between
// setjmp and longjmp has no certain value once setjmp returns again. A
// va_list is left as it is: the builtins that use it take no volatile one.
std::string cbeLocalQualifier(const SymbolRecord *sym) {
    if (!cbe.volatileFrame || sym == nullptr || sym->symClass != scVariable) return "";
    // The setjmp rule concerns automatic variables; these storage classes live outside the frame
    // and keep their values.
    if (sym->attrs & (saShared | saStatic | saCommon | saExtern | saPublic | saLiteral)) return "";
    if (typeBase(sym->type) == btVaList || typeMangleBase(sym->type) == btVaList ||
        symtabVaListKind(sym->type, sym->subtype) != 0)
        return "";
    // Asking for the qualifier also records the local, so call this when its declaration is really
    // being written with it.
    cbe.volatileLocals.insert(sym);
    return " volatile";
}

void cbeSetVregType(VirtualReg *vreg, uint32_t dtype, SymbolRecord *subtype) {
    if (vreg == nullptr) return;
    vreg->dtype = dtype;
    vreg->subtype = subtype;
}
