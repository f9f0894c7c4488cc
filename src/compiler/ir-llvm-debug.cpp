// ir-llvm-debug: DWARF debug information under -g, as LLVM metadata. The
// module gets a compile unit for its source file; every procedure a
// subprogram, every instruction of its body the location of the source line
// marked last, and every named local and parameter a variable declared on
// its stack slot (llvm.dbg.declare) with its type: base types, pointers,
// arrays with their bounds, structures with their fields, strings.
// The metadata lines are collected apart and written after the procedures.
#include <algorithm>

#include "hlp.h"
#include "ir-llvm.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb-var.h"
#include "symb.h"
#include "zq-include.h"

constexpr int32_t extFirstLine = 3;
constexpr int32_t maxTypeNesting = 32;

static LlbeDebug &dbg() {
    return llbe.dbg;
}

static std::string ref(int32_t id) {
    return "!" + std::to_string(id);
}

// A metadata string: printable characters as they are, the rest, the
// backslash and the double quote as \XX.
static std::string mdString(const std::string &text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c < 32 || c > 126 || c == '"' || c == '\\') {
            out += '\\';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

static int32_t newId() {
    return dbg().next++;
}

static void define(int32_t id, const std::string &body) {
    dbg().text += ref(id) + " = " + body + "\r\n";
}

// A node that is not distinct: one number for each different text.
static int32_t node(const std::string &body) {
    auto found = dbg().nodes.find(body);
    if (found != dbg().nodes.end()) return found->second;
    int32_t id = newId();
    dbg().nodes[body] = id;
    define(id, body);
    return id;
}

static std::string fileName(const char *name) {
    return name != nullptr && name[0] != '\0' ? name : core.inputFile.name;
}

// The file is named by its whole path with no directory of its own: the
// assembler reads the one-name form of the file directive that gives.
static int32_t fileNode(const std::string &name) {
    std::string path = !name.empty() && name[0] == '/' ? name : currentDirectory() + "/" + name;
    return node("!DIFile(filename: " + mdString(path) + ", directory: \"\")");
}

bool llbeDebugOn() {
    return dbg().on;
}

void llbeDebugModuleBegin() {
    LlbeDebug &d = dbg();
    d.on = coreOptionGet(optDebugInfo) != 0;
    d.next = 0;
    d.text.clear();
    d.nodes.clear();
    d.structs.clear();
    d.sub = d.loc = -1;
    d.stringType = -1;
    d.blocks.clear();
    if (!d.on) return;
    d.cu = newId();
    d.mainFile = fileNode(fileName(nullptr));
    d.globals.clear();
}

void llbeDebugModuleEnd() {
    LlbeDebug &d = dbg();
    if (!d.on) return;
    int32_t globals = node("!{" + d.globals + "}");
    define(d.cu, "distinct !DICompileUnit(language: DW_LANG_C99, file: " + ref(d.mainFile) +
                     ", producer: \"zqc\", isOptimized: false, runtimeVersion: 0, "
                     "emissionKind: FullDebug, globals: " + ref(globals) + ")");
    int32_t version = node("!{i32 7, !\"Dwarf Version\", i32 5}");
    int32_t info = node("!{i32 2, !\"Debug Info Version\", i32 3}");
    int32_t saved = llbeSelectSection(lsTail);
    llbeEmitLine("");
    llbeEmitLine("!llvm.dbg.cu = !{" + ref(d.cu) + "}");
    llbeEmitLine("!llvm.module.flags = !{" + ref(version) + ", " + ref(info) + "}");
    llbe.sections[lsTail] += d.text;
    llbeSelectSection(saved);
    d.text.clear();
}

// ---- types ----

static int32_t typeNode(TypeWord t, SymbolRecord *st, int32_t depth);
static int32_t subroutineNode(SymbolRecord *proc, int32_t depth);

static int32_t basicNode(const char *name, int64_t bytes, const char *encoding) {
    return node("!DIBasicType(name: " + mdString(name) + ", size: " + std::to_string(8 * bytes) +
                ", encoding: " + encoding + ")");
}

static int32_t charNode() {
    return basicNode("zstring", 1, "DW_ATE_signed_char");
}

static int32_t arrayNode(int32_t element, int64_t bytes, const std::vector<std::pair<int64_t, int64_t>> &ranges) {
    std::string list;
    for (const auto &r : ranges) {
        if (!list.empty()) list += ", ";
        list += ref(node("!DISubrange(count: " + std::to_string(r.second - r.first + 1) +
                         ", lowerBound: " + std::to_string(r.first) + ")"));
    }
    int32_t elements = node("!{" + list + "}");
    return node("!DICompositeType(tag: DW_TAG_array_type, baseType: " + ref(element) +
                ", size: " + std::to_string(8 * bytes) + ", elements: " + ref(elements) + ")");
}

static int32_t charArrayNode(int64_t bytes, int32_t width) {
    int32_t element = width == 1 ? charNode() : basicNode("wstring", width, "DW_ATE_unsigned");
    return arrayNode(element, bytes, {{0, bytes / width - 1}});
}

static int32_t memberNode(int32_t scope, const char *name, int32_t type, int64_t bits, int64_t offsetBits,
                          const std::string &extra) {
    return node("!DIDerivedType(tag: DW_TAG_member, name: " + mdString(name != nullptr ? name : "") +
                ", scope: " + ref(scope) + ", file: " + ref(dbg().mainFile) + ", baseType: " +
                ref(type) + ", size: " + std::to_string(bits) + ", offset: " +
                std::to_string(offsetBits) + extra + ")");
}

// The type of a variable or field, its array dimensions included.
static int32_t varTypeNode(SymbolRecord *sym, int32_t depth);

static int32_t structNode(SymbolRecord *udt, int32_t depth) {
    auto found = dbg().structs.find(udt);
    if (found != dbg().structs.end()) return found->second;
    int32_t id = newId();
    dbg().structs[udt] = id;
    if (udt->attrs & saLocal) llbe.procLocalTypes.push_back(udt);
    std::string members;
    for (SymbolRecord *f = symtabFirstField(udt); f != nullptr; f = symtabNextField(f)) {
        if (f->attrs & saDynamic) continue;
        int32_t type = varTypeNode(f, depth + 1);
        if (type < 0) continue;
        int32_t m;
        if (f->var.bitWidth > 0)
            m = memberNode(id, f->id, type, f->var.bitWidth, 8 * f->offset + f->var.bitPos,
                           ", flags: DIFlagBitField, extraData: i64 " + std::to_string(8 * f->offset));
        else
            m = memberNode(id, f->id, type, 8 * symtabVarByteSize(f), 8 * f->offset, "");
        if (!members.empty()) members += ", ";
        members += ref(m);
    }
    int32_t elements = node("!{" + members + "}");
    define(id, "distinct !DICompositeType(tag: DW_TAG_structure_type, name: " +
                   mdString(llbeSymbolName(udt)) + ", file: " + ref(dbg().mainFile) + ", size: " +
                   std::to_string(8 * udt->length) + ", elements: " + ref(elements) + ")");
    return id;
}

static int32_t stringNode() {
    LlbeDebug &d = dbg();
    if (d.stringType >= 0) return d.stringType;
    int32_t id = newId();
    d.stringType = id;
    int64_t p = symtabTypeSize(typeAddPtr(btAny), nullptr);
    int32_t text = node("!DIDerivedType(tag: DW_TAG_pointer_type, baseType: " + ref(charNode()) +
                        ", size: " + std::to_string(8 * p) + ")");
    int32_t count = basicNode("integer", p, "DW_ATE_signed");
    std::string members = ref(memberNode(id, "DATA", text, 8 * p, 0, "")) + ", " +
                          ref(memberNode(id, "LEN", count, 8 * p, 8 * p, "")) + ", " +
                          ref(memberNode(id, "SIZE", count, 8 * p, 16 * p, ""));
    int32_t elements = node("!{" + members + "}");
    define(id, "distinct !DICompositeType(tag: DW_TAG_structure_type, name: \"STRING\", file: " +
                   ref(d.mainFile) + ", size: " + std::to_string(24 * p) + ", elements: " +
                   ref(elements) + ")");
    return id;
}

// -1: no type the debugger could show.
static int32_t typeNode(TypeWord t, SymbolRecord *st, int32_t depth) {
    if (depth > maxTypeNesting || t == typeNone) return -1;
    t = typeLow(t);
    if (typePtrDepth(t) > 0) {
        TypeWord to = typeRemovePtr(t);
        std::string base;
        if (typeLow(to) == btAny) {
            base = "null";
        } else if (typeBase(to) == btFunction && typePtrDepth(to) == 0) {
            // a procedure pointer: the debugger calls through it with the
            // prototype's parameters and shows its result
            base = st != nullptr && st->symClass == scProc
                       ? ref(subroutineNode(st, depth + 1))
                       : ref(node("!DISubroutineType(types: !{null})"));
        } else {
            int32_t b = typeNode(to, st, depth + 1);
            base = b >= 0 ? ref(b) : "null";
        }
        return node("!DIDerivedType(tag: DW_TAG_pointer_type, baseType: " + base + ", size: " +
                    std::to_string(8 * symtabTypeSize(t, st)) + ")");
    }
    int64_t size = symtabTypeSize(t, st);
    switch (typeBase(t)) {
    case btBoolean: return basicNode("boolean", 1, "DW_ATE_boolean");
    case btByte: return basicNode("byte", 1, "DW_ATE_signed");
    case btUbyte: return basicNode("ubyte", 1, "DW_ATE_unsigned");
    case btZstring: return charNode();
    case btShort: return basicNode("short", 2, "DW_ATE_signed");
    case btUshort: return basicNode("ushort", 2, "DW_ATE_unsigned");
    case btWstring: return basicNode("wstring", size, "DW_ATE_unsigned");
    case btInteger: return basicNode("integer", size, "DW_ATE_signed");
    case btUinteger: return basicNode("uinteger", size, "DW_ATE_unsigned");
    case btEnum:
        return basicNode(st != nullptr ? llbeSymbolName(st).c_str() : "enum", size, "DW_ATE_signed");
    case btLong: return basicNode("long", 4, "DW_ATE_signed");
    case btUlong: return basicNode("ulong", 4, "DW_ATE_unsigned");
    case btLongint: return basicNode("longint", 8, "DW_ATE_signed");
    case btUlongint: return basicNode("ulongint", 8, "DW_ATE_unsigned");
    case btSingle: return basicNode("single", 4, "DW_ATE_float");
    case btDouble: return basicNode("double", 8, "DW_ATE_float");
    case btString: return stringNode();
    case btStruct:
        return st != nullptr && st->symClass == scStruct ? structNode(st, depth) : -1;
    default: return -1;
    }
}

static int32_t varTypeNode(SymbolRecord *sym, int32_t depth) {
    TypeWord low = typeLow(sym->type);
    int64_t bytes = symtabVarByteSize(sym);
    int32_t element;
    if (sym->attrs & saRefVar) {
        element = typeNode(typeAddPtr(low), sym->subtype, depth);
    } else if (low == btZstring || low == btFixString) {
        int64_t each = sym->var.elementCount > 1 ? bytes / sym->var.elementCount : bytes;
        element = charArrayNode(each, 1);
    } else if (low == btWstring) {
        int32_t w = symtabTypeTable[btWstring].size > 0 ? symtabTypeTable[btWstring].size : 1;
        int64_t each = sym->var.elementCount > 1 ? bytes / sym->var.elementCount : bytes;
        element = charArrayNode(each, w);
    } else {
        element = typeNode(low, sym->subtype, depth);
    }
    if (element < 0 || sym->var.dims == nullptr || sym->var.dimCount <= 0) return element;
    if (sym->attrs & (saDynamic | saParamByDesc)) return -1;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (int32_t i = 0; i < sym->var.dimCount; i++)
        ranges.push_back({sym->var.dims[i].lower, sym->var.dims[i].upper});
    return arrayNode(element, bytes, ranges);
}

// ---- procedures and locations ----

static int64_t firstLine(const SymbolRecord *proc) {
    return proc->proc.ext != nullptr ? int64_t(proc->proc.ext->backend[extFirstLine]) : 0;
}

static int32_t locationNode(int64_t line, int32_t scope) {
    return node("!DILocation(line: " + std::to_string(line < 0 ? 0 : line) + ", column: 1, scope: " +
                ref(scope) + ")");
}

// What a BYREF parameter of type t is to the debugger, given the node
// of the value it refers to: a reference, but a ZSTRING's text as a pointer
// to its characters, which the debugger shows as the string.
static int32_t byRefNode(TypeWord t, int32_t type) {
    const char *tag = typeLow(t) == btZstring ? "DW_TAG_pointer_type" : "DW_TAG_reference_type";
    if (typeLow(t) == btZstring) type = charNode();
    return node(std::string("!DIDerivedType(tag: ") + tag + ", baseType: " + ref(type) + ", size: " +
                std::to_string(8 * symtabTypeSize(typeAddPtr(btAny), nullptr)) + ")");
}

// The type of a procedure: its result and its parameters as they are passed
// (a BYREF parameter as a reference), so that the debugger shows the value
// a function returns and can call it. A structure result is given by value
// even where it comes back through a hidden pointer: the debugger knows that
// convention. A parameter of no type the debugger knows ends the list as
// unspecified ones, as a variadic procedure's "..." does.
static int32_t subroutineNode(SymbolRecord *proc, int32_t depth) {
    std::string types;
    int32_t result = -1;
    if (symtabProcHasHiddenResult(proc) && typeLow(proc->type) == btStruct) {
        result = typeNode(proc->type, proc->subtype, depth);
    } else {
        TypeWord t = proc->proc.realType != typeNone ? proc->proc.realType : proc->type;
        SymbolRecord *st = proc->proc.realType != typeNone ? proc->proc.realSubtype : proc->subtype;
        if (t != typeNone && typeLow(t) != btAny) result = typeNode(t, st, depth);
    }
    types = result >= 0 ? ref(result) : "null";
    std::vector<SymbolRecord *> order;
    for (SymbolRecord *p = proc->proc.params.head; p != nullptr; p = p->next)
        if (p->symClass == scParam) order.push_back(p);
    if (proc->proc.callConv == ccPascal) std::reverse(order.begin(), order.end());
    for (SymbolRecord *p : order) {
        int32_t type = -1;
        if (p->param.mode != pmVarArg) {
            TypeWord t;
            SymbolRecord *st;
            if (p->param.mode == pmByRef) {
                type = typeNode(p->type, p->subtype, depth);
                if (type >= 0) type = byRefNode(p->type, type);
            } else {
                symtabParamPassType(p, &t, &st);
                type = typeNode(t, st, depth);
            }
        }
        if (type < 0) {
            types += ", null";
            break;
        }
        types += ", " + ref(type);
    }
    return node("!DISubroutineType(types: !{" + types + "})");
}

void llbeDebugProcBegin(SymbolRecord *proc) {
    LlbeDebug &d = dbg();
    if (!d.on || proc == nullptr) return;
    d.sub = newId();
    d.blocks.clear();
    int64_t line = firstLine(proc);
    d.line = line;
    d.procFile = fileNode(fileName(coreFileKeyName(proc->proc.ext != nullptr ? proc->proc.ext->sourceFile
                                                                             : nullptr)));
    std::string linkage = llbeMangled(proc);
    if (!linkage.empty() && linkage[0] == '@') linkage.erase(0, 1);
    if (linkage.size() >= 2 && linkage.front() == '"') linkage = linkage.substr(1, linkage.size() - 2);
    int32_t type = subroutineNode(proc, 0);
    std::string name = llbeSymbolName(proc);
    if (proc->status & ssMainProc) name = linkage;
    define(d.sub, "distinct !DISubprogram(name: " + mdString(name) + ", linkageName: " +
                      mdString(linkage) + ", scope: " + ref(d.procFile) + ", file: " + ref(d.procFile) +
                      ", line: " + std::to_string(line) + ", type: " + ref(type) + ", scopeLine: " +
                      std::to_string(line) + ", flags: DIFlagPrototyped, spFlags: DISPFlagDefinition, unit: " +
                      ref(d.cu) + ")");
    d.loc = locationNode(line, d.sub);
}

void llbeDebugProcEnd() {
    dbg().sub = dbg().loc = -1;
    dbg().blocks.clear();
}

std::string llbeDebugProcAttachment() {
    return dbg().on && dbg().sub >= 0 ? " !dbg " + ref(dbg().sub) : "";
}

// The innermost block of the procedure open now.
static int32_t currentScope() {
    const LlbeDebug &d = dbg();
    return d.blocks.empty() ? d.sub : d.blocks.back();
}

void llbeDebugLocation(int64_t line, const char *file) {
    LlbeDebug &d = dbg();
    if (!d.on || d.sub < 0) return;
    d.line = line;
    int32_t f = fileNode(fileName(file));
    int32_t scope = currentScope();
    // a line of another file (an include's module-level code): the block
    // seen in that file
    if (f != d.procFile)
        scope = node("!DILexicalBlockFile(scope: " + ref(scope) + ", file: " + ref(f) +
                     ", discriminator: 0)");
    d.loc = locationNode(line, scope);
}

// A block of statements with locals of its own (a FOR, a SCOPE, ...) is a
// lexical block, so that two blocks' locals of one name stay apart.
void llbeDebugScopeBegin(SymbolRecord *) {
    LlbeDebug &d = dbg();
    if (!d.on || d.sub < 0) return;
    int32_t block = newId();
    define(block, "distinct !DILexicalBlock(scope: " + ref(currentScope()) + ", file: " +
                      ref(d.procFile) + ", line: " + std::to_string(d.line < 0 ? 0 : d.line) +
                      ", column: 1)");
    d.blocks.push_back(block);
}

void llbeDebugScopeEnd(SymbolRecord *) {
    if (!dbg().blocks.empty()) dbg().blocks.pop_back();
}

std::string llbeDebugSuffix() {
    const LlbeDebug &d = dbg();
    if (!d.on || d.sub < 0 || d.loc < 0 || llbe.proc == nullptr) return "";
    return ", !dbg " + ref(d.loc);
}

// Declares a named variable of the procedure on its storage, given as the
// typed pointer text ("i32* %X.3"); argNo counts parameters from 1, 0 for a
// local.
void llbeDebugDeclare(SymbolRecord *sym, const std::string &storage, int32_t argNo, bool byRef) {
    LlbeDebug &d = dbg();
    if (!d.on || d.sub < 0 || llbe.proc == nullptr || sym == nullptr || sym->id == nullptr) return;
    if (sym->status & ssNoDebug) return;
    int32_t type = varTypeNode(sym, 0);
    if (type < 0) return;
    if (byRef) type = byRefNode(sym->type, type);
    int64_t line = firstLine(llbe.proc);
    std::string arg = argNo > 0 ? ", arg: " + std::to_string(argNo) : "";
    // one variable per symbol, even where two blocks of a procedure use one name
    int32_t var = newId();
    // the declaration's location puts the variable in its block
    define(var, "distinct !DILocalVariable(name: " + mdString(llbeSymbolName(sym)) + arg + ", scope: " +
                    ref(currentScope()) + ", file: " + ref(d.procFile) + ", line: " + std::to_string(line) +
                    ", type: " + ref(type) + ")");
    llbeMarkIntrinsic(liDbgDeclare);
    int32_t saved = llbeSelectSection(lsAllocas);
    llbeEmitLine("call void @llvm.dbg.declare(metadata " + storage + ", metadata " + ref(var) +
                 ", metadata !DIExpression()), !dbg " + ref(locationNode(line, currentScope())));
    llbeSelectSection(saved);
}

// The attachment of a variable with global storage defined in this module
// (", !dbg !N"), or nothing for one the debugger need not show.
std::string llbeDebugGlobal(SymbolRecord *sym) {
    LlbeDebug &d = dbg();
    if (!d.on || sym == nullptr || sym->id == nullptr || sym->symClass != scVariable) return "";
    if ((sym->status & ssNoDebug) || (sym->attrs & (saTemp | saDescriptor | saLiteral))) return "";
    int32_t type = varTypeNode(sym, 0);
    if (type < 0) return "";
    int32_t var = newId();
    // the declaration's location puts the variable in its block
    define(var, "distinct !DIGlobalVariable(name: " + mdString(llbeSymbolName(sym)) + ", scope: " +
                    ref(d.cu) + ", file: " + ref(d.mainFile) + ", type: " + ref(type) +
                    ", isLocal: " + ((sym->attrs & saPublic) ? "false" : "true") +
                    ", isDefinition: true)");
    int32_t expr = newId();
    define(expr, "!DIGlobalVariableExpression(var: " + ref(var) + ", expr: !DIExpression())");
    if (!d.globals.empty()) d.globals += ", ";
    d.globals += ref(expr);
    return ", !dbg " + ref(expr);
}
