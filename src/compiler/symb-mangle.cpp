// symb-mangle: output names. Symbols inside namespaces and structures,
// overloaded procedures and everything in an EXTERN "c++" block are mangled
// in the C++ style ("_Z", "N" ... "E", substitutions "S_" / "Sn_") with
// vendor codes for the dialect's own types and operators; every other symbol
// keeps its id, decorated per backend and target. Generated names of
// temporaries, labels and profiling counters come from here too.
#include "symb-mangle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arena.h"
#include "dynstr.h"
#include "hlp.h"
#include "symb-proc.h"
#include "symb.h"

// One substitution candidate of the name being built.
struct MangleSubst {
    int32_t index;
    TypeWord type; // as mangled: reference marker and const bits included
    const SymbolRecord *subtype;
};

struct MangleState {
    char nameBuffer[17];     // every generated name; the next one overwrites it
    int32_t tempCounter;     // temporaries, and labels of the non-C backends
    int32_t cLabelCounter;   // labels of the C backend
    int32_t profCounter;
    ItemArena substs;        // MangleSubst, rewound after every top-level name
    int32_t substCount;
    zqbool arenaMade;
    DynStr localName;        // the unqualified part of a variable name
    int32_t varNameCounter;  // locals of the LLVM and 64-bit backends, for the whole run
};

static MangleState mangle;

// ---- helpers -----------------------------------------------------------------------------

static const SymbolRecord *ownerOf(const SymbolRecord *sym)
{
    if (sym->hashTable)
        return sym->hashTable->owner;
    return sym->list ? sym->list->owner : nullptr;
}

static bool isGlobalOwner(const SymbolRecord *owner)
{
    return !owner || owner == &symtab.globalNs;
}

static bool cBackend() { return coreOptionGet(optBackend) == beGcc; }

static bool leadingUnderscore() { return !cBackend() && core.symbolsUnderscored; }

static void appendNumber(DynStr *text, int64_t value)
{
    dynZstrAppend(text, std::to_string(value).c_str());
}

static std::string takeText(DynStr *text)
{
    std::string result = text->data ? text->data : "";
    std::free(text->data);
    dynZstrInit(text);
    return result;
}

static char *heapCopy(const std::string &text)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

static const MangleSubst *findSubst(TypeWord type, const SymbolRecord *subtype)
{
    if (!mangle.arenaMade || mangle.substCount == 0)
        return nullptr;
    // Only the items taken since the last rewind are candidates; the link of
    // the newest one may still point at an item of an earlier name.
    auto *s = static_cast<const MangleSubst *>(arenaFirst(&mangle.substs));
    for (int32_t i = 0; s && i < mangle.substCount;
         i++, s = static_cast<const MangleSubst *>(arenaNext(s)))
        if (s->type == type && s->subtype == subtype)
            return s;
    return nullptr;
}

static void addSubst(TypeWord type, const SymbolRecord *subtype)
{
    if (!mangle.arenaMade)
        return;
    auto *s = static_cast<MangleSubst *>(arenaNewItem(&mangle.substs));
    *s = {mangle.substCount++, type, subtype};
}

// The source name: the length of the alias (or the id) and the text; an
// array descriptor type adds its element type between "I" and "E".
static void appendSourceName(DynStr *text, const SymbolRecord *sym)
{
    const char *name = sym->alias ? sym->alias : (sym->id ? sym->id : "");
    appendNumber(text, int64_t(std::strlen(name)));
    dynZstrAppend(text, name);
    if (sym->symClass == scStruct && (sym->attrs & saDescriptor) && sym->table.members.head) {
        const SymbolRecord *first = sym->table.members.head;
        dynZstrAppend(text, "I");
        TypeWord elem = typePtrDepth(first->type) > 0 ? typeRemovePtr(first->type) : first->type;
        symtabMangleType(text, elem, first->subtype, mcConstMatters);
        dynZstrAppend(text, "E");
    }
}

static void mangleParamList(DynStr *text, const SymbolRecord *proc, bool skipThis)
{
    bool any = false;
    for (const SymbolRecord *p = proc->proc.params.head; p; p = p->next) {
        if (skipThis && (p->attrs & saThis))
            continue;
        any = true;
        switch (p->param.mode) {
        case pmByRef:
            symtabMangleType(text, p->type | mangleRefMarker, p->subtype, 0);
            break;
        case pmByDesc:
            symtabMangleType(text, TypeWord(btStruct) | mangleRefMarker, p->param.descType,
                             mcConstMatters);
            break;
        case pmVarArg:
            dynZstrAppend(text, "z");
            break;
        default:
            symtabMangleType(text, p->type, p->subtype, 0);
            break;
        }
    }
    if (!any)
        dynZstrAppend(text, "v");
}

// The owners' source names from the outermost below the global namespace.
static void appendOwnerNames(DynStr *text, const SymbolRecord *owner)
{
    if (isGlobalOwner(owner))
        return;
    const SymbolRecord *outer = ownerOf(owner);
    if (outer != owner)
        appendOwnerNames(text, outer);
    appendSourceName(text, owner);
}

static TypeWord tableTypeOf(const SymbolRecord *table)
{
    switch (table->symClass) {
    case scNamespace: return btNamespace;
    case scEnum: return btEnum;
    default: return btStruct;
    }
}

static void appendNestedPrefix(DynStr *text, const SymbolRecord *owner, bool preRegister,
                               bool constMember)
{
    if (isGlobalOwner(owner))
        return;
    if (preRegister) {
        DynStr scratch;
        dynZstrInit(&scratch);
        symtabMangleType(&scratch, tableTypeOf(owner), owner, 0);
        std::free(scratch.data);
    }
    dynZstrAppend(text, "N");
    if (constMember)
        dynZstrAppend(text, "K");
    appendOwnerNames(text, owner);
}

static bool isExternBlock(const SymbolRecord *sym) { return sym->mangleMode != mmNone; }

// ---- start and end ---------------------------------------------------------------------------

void symtabManglingInit()
{
    if (!mangle.arenaMade)
        arenaInit(&mangle.substs, 96, int32_t(sizeof(MangleSubst)));
    mangle.arenaMade = zqTrue;
    mangle.substCount = 0;
    mangle.tempCounter = 0;
    mangle.cLabelCounter = 0;
    mangle.profCounter = 0;
    if (!mangle.localName.data)
        dynZstrInit(&mangle.localName);
}

void symtabManglingEnd()
{
    if (mangle.arenaMade)
        arenaEnd(&mangle.substs);
    mangle.arenaMade = zqFalse;
    mangle.substCount = 0;
    std::free(mangle.localName.data);
    dynZstrInit(&mangle.localName);
}

void symtabMangleReset()
{
    if (mangle.arenaMade)
        arenaRewind(&mangle.substs);
    mangle.substCount = 0;
}

// ---- generated names ---------------------------------------------------------------------------

static const char *hexName(const char *prefix, int32_t counter)
{
    std::snprintf(mangle.nameBuffer, sizeof mangle.nameBuffer, "%s%s", prefix,
                  hexDigits(uint32_t(counter)));
    return mangle.nameBuffer;
}

const char *symtabNewTempName(int32_t flags)
{
    int32_t n = mangle.tempCounter++;
    if (cBackend() && (flags & 0xff) == 0) {
        std::snprintf(mangle.nameBuffer, sizeof mangle.nameBuffer, "tmp$%d", n);
        return mangle.nameBuffer;
    }
    return hexName("Lt_", n);
}

const char *symtabNewLabelName()
{
    if (cBackend()) {
        std::snprintf(mangle.nameBuffer, sizeof mangle.nameBuffer, "label$%d",
                      mangle.cLabelCounter++);
        return mangle.nameBuffer;
    }
    return hexName(coreOptionGet(optTargetOs) == osDarwin ? "L_" : ".L_", mangle.tempCounter++);
}

const char *symtabNewProfCounterName() { return hexName("LP_", mangle.profCounter++); }

// ---- types --------------------------------------------------------------------------------

const char *symtabMangleBuiltinType(TypeWord type, zqbool *isName)
{
    *isName = zqFalse;
    int32_t overrideBase = typeMangleBase(type);
    int32_t base = overrideBase ? overrideBase : typeBase(type);
    bool plainInteger = overrideBase || (core.activeTarget.flags & tfUnixLike) ||
                        coreCpuBits() == 32;
    switch (base) {
    case btAny: return "v";
    case btBoolean: return "b";
    case btByte: return "a";
    case btUbyte: return "h";
    case btZstring: return "c";
    case btShort: return "s";
    case btUshort: return "t";
    case btWstring: return "w";
    case btInteger:
        if (plainInteger)
            return "l";
        *isName = zqTrue;
        return "u7INTEGER";
    case btUinteger:
        if (plainInteger)
            return "m";
        *isName = zqTrue;
        return "u8UINTEGER";
    case btLong: return "i";
    case btUlong: return "j";
    case btLongint: return "x";
    case btUlongint: return "y";
    case btSingle: return "f";
    case btDouble: return "d";
    case btString:
        *isName = zqTrue;
        return "8ZQSTRING";
    case btVaList: return "c";
    default: return "";
    }
}

void symtabMangleSubstRef(DynStr *text, int32_t index)
{
    if (index == 0) {
        dynZstrAppend(text, "S_");
        return;
    }
    std::string digits;
    for (uint32_t n = uint32_t(index - 1);; n /= 36) {
        uint32_t d = n % 36;
        digits.insert(digits.begin(), char(d < 10 ? '0' + d : 'A' + (d - 10)));
        if (n < 36)
            break;
    }
    dynZstrAppend(text, "S");
    dynZstrAppend(text, digits.c_str());
    dynZstrAppend(text, "_");
}

void symtabMangleType(DynStr *text, TypeWord t, const SymbolRecord *subtype, int32_t ctx)
{
    if (const MangleSubst *s = findSubst(t, subtype)) {
        symtabMangleSubstRef(text, s->index);
        return;
    }
    if (typeBase(t) == btFwdRef && typePtrDepth(t) == 0)
        t = (t & ~typeBaseMask) | btStruct;

    if (t & mangleRefMarker) {
        dynZstrAppend(text, "R");
        symtabMangleType(text, t & ~mangleRefMarker, subtype, ctx | mcConstMatters | mcInReference);
        addSubst(t, subtype);
        return;
    }
    TypeWord outerConst = TypeWord(1) << typeConstShift;
    if (t & outerConst) {
        if (!(ctx & mcConstMatters)) {
            // A top-level const of a value is no part of the name.
            symtabMangleType(text, t & ~outerConst, subtype, ctx);
            return;
        }
        dynZstrAppend(text, "K");
        symtabMangleType(text, t & ~outerConst, subtype, ctx & ~mcConstMatters);
        addSubst(t, subtype);
        return;
    }
    if (typePtrDepth(t) > 0) {
        dynZstrAppend(text, "P");
        symtabMangleType(text, typeRemovePtr(t), subtype, ctx | mcConstMatters | mcInPointer);
        addSubst(t, subtype);
        return;
    }
    int32_t base = typeBase(t);
    if (base == btStruct && typeMangleBase(t) == btVaList) {
        int32_t kind = symtabVaListKind(t, subtype);
        if (kind == 3)
            dynZstrAppend(text, (ctx & (mcInPointer | mcInReference)) ? "A1_" : "P");
        else if (kind == 4 || kind == 5)
            dynZstrAppend(text, "St");
        symtabMangleType(text, t & ~typeMangleMask, subtype, ctx);
        addSubst(t, subtype);
        return;
    }
    switch (base) {
    case btStruct:
    case btEnum: {
        if (!subtype) {
            dynZstrAppend(text, "v");
            return;
        }
        const SymbolRecord *owner = ownerOf(subtype);
        if (isGlobalOwner(owner) || owner == subtype) {
            appendSourceName(text, subtype);
        } else {
            dynZstrAppend(text, "N");
            symtabMangleType(text, tableTypeOf(owner), owner, 0);
            appendSourceName(text, subtype);
            dynZstrAppend(text, "E");
        }
        break;
    }
    case btNamespace: {
        if (!subtype || isGlobalOwner(subtype))
            return;
        const SymbolRecord *owner = ownerOf(subtype);
        if (!isGlobalOwner(owner) && owner != subtype)
            symtabMangleType(text, tableTypeOf(owner), owner, 0);
        appendSourceName(text, subtype);
        break;
    }
    case btFunction: {
        dynZstrAppend(text, "F");
        if (subtype) {
            if (subtype->procFlags & pfResultByRef)
                dynZstrAppend(text, "R");
            if (subtype->type & outerConst)
                dynZstrAppend(text, "K");
            symtabMangleType(text, subtype->type & ~outerConst, subtype->subtype, 0);
            mangleParamList(text, subtype, false);
        }
        dynZstrAppend(text, "E");
        break;
    }
    default: {
        zqbool isName;
        const char *code = symtabMangleBuiltinType(t, &isName);
        dynZstrAppend(text, code);
        if (!isName)
            return;
        break;
    }
    }
    addSubst(t, subtype);
}

// ---- whether and how a symbol is mangled -------------------------------------------------------

zqbool symtabNeedsMangling(const SymbolRecord *sym)
{
    // Locals are never mangled, not even in an EXTERN "c++" block.
    if (sym->symClass == scVariable && sym->scopeLevel != 0)
        return zqFalse;
    if (sym->mangleMode == mmCpp)
        return zqTrue;
    if (sym->status & ssRtlProc)
        return zqFalse;
    // On procedures 0x800 marks a C-style EXTERN; on variables it means "no
    // implicit initialisation", so there the block's mode itself counts: the
    // modes that mark a procedure C-style ("c", "windows", "windows-ms").
    bool cStyle = sym->symClass == scVariable
                      ? sym->mangleMode == mmC || sym->mangleMode == mmWindows ||
                            sym->mangleMode == mmWindowsMs
                      : (sym->status & ssCExtern) != 0;
    if (cStyle)
        return zqFalse;
    if (sym->mangleMode == mmRtlib && !(sym->attrs & saCompilerMade))
        return zqFalse;
    if (!isGlobalOwner(ownerOf(sym)))
        return zqTrue;
    return sym->symClass == scProc && (sym->procFlags & pfOverloaded) ? zqTrue : zqFalse;
}

const char *symtabOperatorMangleCode(const SymbolRecord *proc)
{
    static const char *const codes[astOperatorCount] = {
        "aS", "pL", "mI", "mL", "dV", "v28selfidiv", "rM", "aN", "oR", "aA", "oO", "eO",
        "v27selfeqv", "v27selfimp", "lS", "rS", "v27selfpow", "v27selfcat",
        "nw", "na", "dl", "da", "ad", "ix", nullptr, nullptr, nullptr, nullptr,
        "pl", "mi", "ml", "dv", "v24idiv", "rm", "an", "or", "aa", "oo", "eo",
        "v23eqv", "v23imp", "ls", "rs", "v23pow", "v23cat",
        "eq", "gt", "lt", "ne", "ge", "le", nullptr,
        "co", "ps", "ng", nullptr, "v13abs", "v13sgn", "v13sin", "v14asin", "v13cos",
        "v14acos", "v13tan", "v13atn", nullptr, "v13sqr", nullptr, nullptr, "v13log",
        "v13exp", "v13int", "v13fix", "v14frac", "v13len", nullptr, nullptr, "de", "pt",
        "nw", "na", "dl", "da",
    };
    if (!proc->proc.ext)
        return nullptr;
    int64_t op = proc->proc.ext->operatorIndex;
    if (op < 0 || op >= astOperatorCount)
        return nullptr;
    int32_t others = proc->proc.paramCount - ((proc->procFlags & pfMethod) ? 1 : 0);
    switch (op) {
    case opFor: return others == 1 ? "v13for" : "v03for";
    case opStep: return others == 1 ? "v14step" : "v04step";
    case opNext: return others == 2 ? "v24next" : "v14next";
    default: return codes[op];
    }
}

const char *symtabMangleVarName(SymbolRecord *var)
{
    if (var->mangled)
        return var->mangled;
    symtabMangleReset();
    int32_t backend = coreOptionGet(optBackend);
    bool mangled = symtabNeedsMangling(var);
    bool global = var->attrs & (saShared | saStatic | saCommon | saExtern | saPublic);
    bool inExtern = isExternBlock(var);
    bool suffixed = var->attrs & saSuffixed;
    DynStr text;
    dynZstrInit(&text);

    if (global) {
        if (backend == beLlvm)
            dynZstrAppend(&text, "@");
        if (leadingUnderscore())
            dynZstrAppend(&text, "_");
        int32_t os = coreOptionGet(optTargetOs);
        if ((var->attrs & saImport) && (os == osWin32 || os == osCygwin))
            dynZstrAppend(&text, "_imp__");
        if (mangled) {
            dynZstrAppend(&text, "_Z");
            if (var->status & ssRttiVar)
                dynZstrAppend(&text, "TS");
            else if (var->status & ssVtableVar)
                dynZstrAppend(&text, "TV");
        }
    } else if (backend == beLlvm) {
        dynZstrAppend(&text, "%");
    }
    // RTTI and virtual-table variables live in their structure's table: "TS"
    // or "TV" is followed by the structure's nested name, "N1TE". They are
    // private to the module, so no other object file refers to them.
    const SymbolRecord *owner = ownerOf(var);
    bool nested = mangled && !isGlobalOwner(owner);
    if (mangled)
        appendNestedPrefix(&text, owner, false, false);

    // The local part.
    DynStr *local = &mangle.localName;
    dynZstrEmpty(local);
    const char *id = var->id ? var->id : "";
    const char *alias = var->alias ? var->alias : id;
    zqbool isName;
    const char *suffixCode = symtabMangleBuiltinType(typeLow(var->type), &isName);
    bool isStatic = var->attrs & saStatic;
    if (var->status & (ssRttiVar | ssVtableVar)) {
        // the "TS" / "TV" name is the owner's
    } else if (var->status & ssExplicitAlias) {
        dynZstrAppend(local, alias);
    } else if ((var->attrs & (saShared | saCommon | saExtern | saPublic)) || mangled) {
        if (!inExtern) {
            dynZstrAppend(local, id);
            if (backend == beGcc || backend == beGas64)
                dynZstrAppend(local, "$");
        } else {
            dynZstrAppend(local, alias);
        }
        if (suffixed) {
            dynZstrAppend(local, suffixCode);
            if (backend == beGcc)
                dynZstrAppend(local, "$");
        }
    } else if (backend == beGcc) {
        if (isStatic && symtabTypeHasDtor(var->type, var->subtype)) {
            dynZstrAppend(local, symtabNewTempName(0));
        } else if (!inExtern) {
            dynZstrAppend(local, id);
            dynZstrAppend(local, "$");
            if (suffixed) {
                dynZstrAppend(local, suffixCode);
                dynZstrAppend(local, "$");
            }
            appendNumber(local, var->scopeLevel);
        } else {
            dynZstrAppend(local, alias);
        }
    } else if (backend == beLlvm || backend == beGas64) {
        if (!inExtern) {
            dynZstrAppend(local, id);
            if (suffixed)
                dynZstrAppend(local, suffixCode);
            dynZstrAppend(local, ".");
            appendNumber(local, mangle.varNameCounter++);
        } else if (backend == beGas64 && isStatic) {
            dynZstrAppend(local, symtabNewTempName(0));
        } else {
            dynZstrAppend(local, alias);
        }
    } else {
        if (isStatic)
            dynZstrAppend(local, symtabNewTempName(0));
        else if (irActiveTable.slotFrameRegName)
            dynZstrAppend(local, irActiveTable.slotFrameRegName());
    }
    if (local->length > 0) {
        if (mangled)
            appendNumber(&text, local->length);
        dynZstrAppend(&text, local->data);
    }
    if (nested)
        dynZstrAppend(&text, "E");
    var->mangled = heapCopy(takeText(&text));
    return var->mangled ? var->mangled : "";
}

const char *symtabMangleProcName(SymbolRecord *proc)
{
    if (proc->mangled)
        return proc->mangled;
    symtabMangleReset();
    int32_t backend = coreOptionGet(optBackend);
    int32_t os = coreOptionGet(optTargetOs);
    bool mangled = symtabNeedsMangling(proc);
    bool isOperator = proc->procFlags & pfOperator;
    bool decorated = proc->proc.callConv == ccStdcall && coreCpuFamily() == afX86 &&
                     backend != beGcc;
    bool quoted = false;
    DynStr text;
    dynZstrInit(&text);

    if (backend == beLlvm) {
        dynZstrAppend(&text, "@");
        if (decorated) {
            dynZstrAppend(&text, "\"");
            quoted = true;
        }
        if (os == osWin32 || os == osCygwin || os == osXbox) {
            if (!quoted)
                dynZstrAppend(&text, "\"");
            quoted = true;
            dynZstrAppendChar(&text, 0x01);
        }
    }
    if (leadingUnderscore())
        dynZstrAppend(&text, "_");
    if (mangled || isOperator)
        dynZstrAppend(&text, "_Z");
    const SymbolRecord *owner = ownerOf(proc);
    if (mangled)
        appendNestedPrefix(&text, owner, true, proc->attrs & saConst);

    if (proc->status & ssExplicitAlias) {
        const char *alias = proc->alias ? proc->alias : "";
        if (mangled)
            appendNumber(&text, int64_t(std::strlen(alias)));
        dynZstrAppend(&text, alias);
    } else if (isOperator) {
        int64_t op = proc->proc.ext ? proc->proc.ext->operatorIndex : -1;
        if (op == opCast) {
            dynZstrAppend(&text, "cv");
            symtabMangleType(&text, proc->type, proc->subtype, 0);
        } else if (const char *code = symtabOperatorMangleCode(proc)) {
            dynZstrAppend(&text, code);
        }
    } else if (proc->procFlags & pfConstructor) {
        dynZstrAppend(&text, "C1");
    } else if (proc->procFlags & pfDeletingDtor) {
        dynZstrAppend(&text, "D0");
    } else if (proc->procFlags & pfDestructor) {
        dynZstrAppend(&text, "D1");
    } else {
        const char *name = isExternBlock(proc) && proc->alias ? proc->alias
                                                              : (proc->id ? proc->id : "");
        bool property = proc->procFlags & pfProperty;
        if (mangled)
            appendNumber(&text, int64_t(std::strlen(name)) + (property ? 7 : 0));
        dynZstrAppend(&text, name);
        if (property)
            dynZstrAppend(&text, typeLow(proc->type) != 0 && proc->type != typeNone ? "__get__"
                                                                                   : "__set__");
    }
    // Operators always carry their parameter list, so that two global
    // operators of one kind never share a name.
    if (mangled || isOperator) {
        if (mangled && !isGlobalOwner(owner))
            dynZstrAppend(&text, "E");
        mangleParamList(&text, proc, true);
    }
    if (decorated) {
        dynZstrAppend(&text, "@");
        appendNumber(&text, symtabProcArgBytes(proc));
    }
    if (quoted)
        dynZstrAppend(&text, "\"");
    proc->mangled = heapCopy(takeText(&text));
    return proc->mangled ? proc->mangled : "";
}

const char *symtabMangledName(SymbolRecord *sym)
{
    if (sym->mangled)
        return sym->mangled;
    switch (sym->symClass) {
    case scVariable:
        symtabMangleVarName(sym);
        break;
    case scProc:
        symtabMangleProcName(sym);
        break;
    case scNamespace:
    case scEnum:
    case scStruct:
    case scClass:
    case scFwdRef: {
        DynStr text;
        dynZstrInit(&text);
        const SymbolRecord *owner = ownerOf(sym);
        bool nested = !isGlobalOwner(owner) && owner != sym;
        if (nested)
            appendNestedPrefix(&text, owner, true, false);
        appendSourceName(&text, sym);
        if (nested)
            dynZstrAppend(&text, "E");
        sym->mangled = heapCopy(takeText(&text));
        break;
    }
    default:
        return sym->alias ? sym->alias : (sym->id ? sym->id : "");
    }
    symtabMangleReset();
    if (sym->mangled && cBackend() && (core.dialectMask & featDottedNames))
        for (char *c = sym->mangled; *c; c++)
            if (*c == '.')
                *c = '$';
    return sym->mangled ? sym->mangled : "";
}

const char *symtabEmitName(SymbolRecord *sym)
{
    const char *id = sym->id ? sym->id : "";
    bool table = sym->symClass == scNamespace || sym->symClass == scEnum ||
                 sym->symClass == scStruct || sym->symClass == scClass;
    if (symtabNeedsMangling(sym)) {
        if (table)
            return sym->alias ? sym->alias : id;
        return symtabMangledName(sym);
    }
    if (sym->symClass == scStruct && (sym->attrs & saDescriptor) && sym->alias)
        return sym->alias;
    return id;
}

// ---- hooks ---------------------------------------------------------------------------------

static const char *hookTempName() { return symtabNewTempName(0); }

void symtabMangleInstallHooks()
{
    symtabHooks.manglingInit = symtabManglingInit;
    symtabHooks.manglingEnd = symtabManglingEnd;
    symtabHooks.newTempName = hookTempName;
    symtabHooks.newLabelName = symtabNewLabelName;
}
