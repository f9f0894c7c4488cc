// ast-main: the implicit procedure that holds a module's module-level code:
// the program's entry procedure in the main module, a module constructor in
// every other one, and the library loader's entry when a dynamic library is
// built.
#include "ast-areas.h"
#include "ast.h"
#include "rtl.h"
#include "symb.h"
#include "zq-module.h"

// A generated procedure in the global namespace. Generated procedures are
// never looked up by name: the id (when any) is not hashed, and the name in
// the output is the alias.
static SymbolRecord *createProc(const char *id, const char *alias, TypeWord type, uint32_t attrs,
                                int32_t callConv) {
    SymbolRecord *proc = symtabCreateSymbol(scoKeepCase | scoNoDupCheck, nullptr,
                                            &symtab.globalNs.table.members,
                                            &symtab.globalNs.table.hash, scProc, id, alias, type,
                                            nullptr, attrs, 0);
    proc->proc.params = {proc, nullptr, nullptr};
    proc->proc.locals = {proc, nullptr, nullptr};
    proc->proc.callConv = callConv;
    proc->proc.realType = type;
    proc->status |= ssDefined;
    return proc;
}

static SymbolRecord *addParam(SymbolRecord *proc, const char *name, TypeWord type) {
    SymbolRecord *param =
        symtabCreateSymbol(scoKeepCase | scoNoDupCheck, nullptr, &proc->proc.params, nullptr,
                           scParam, name, nullptr, type, nullptr, 0, 0);
    param->param.mode = pmByVal;
    param->param.position = ++proc->proc.paramCount;
    param->length = symtabTypeSize(type, nullptr);
    return param;
}

// A module constructor runs before the program's entry procedure.
static void registerModuleCtor(SymbolRecord *proc) {
    proc->status |= ssModuleCtor | ssAccessed;
}

static bool buildingDll() {
    return coreOptionGet(optOutputKind) == 2;
}

void mainProcBuildMain() {
    const char *name = coreEntryProcName();
    if (buildingDll() && coreOptionGet(optBackend) == beGcc) name = symtabHooks.newTempName();
    SymbolRecord *proc = createProc(nullptr, name, btLong, buildingDll() ? saPrivate : saPublic,
                                    ccCdecl);
    addParam(proc, "__ZQ_ARGC__", btLong);
    addParam(proc, "__ZQ_ARGV__", typeAddPtr(typeAddPtr(btZstring)));
    core.mainProc = proc;
    proc->status |= ssMainProc;
    astOpenProcedure(proc, zqTrue);
}

void mainProcBuildModuleCtor() {
    std::string name = coreModuleCtorName();
    SymbolRecord *proc = createProc("{modlevel}", name.c_str(), typeNone, saPrivate, ccCdecl);
    core.mainProc = proc;
    registerModuleCtor(proc);
    proc->status |= ssAccessed | ssModuleProc;
    astOpenProcedure(proc, zqTrue);
}

// The loader's entry returns 1 for every reason and runs the entry procedure
// only for reason 1 (the library is being loaded).
void mainProcBuildDllMain() {
    SymbolRecord *proc = createProc(nullptr, "DllMain", btInteger, saPublic,
                                    core.activeTarget.stdcallCallConv);
    addParam(proc, "__ZQ_DLLINSTANCE__", typeAddPtr(btAny));
    SymbolRecord *reason = addParam(proc, "__ZQ_DLLREASON__", btUinteger);
    addParam(proc, "__ZQ_DLLRESERVED__", typeAddPtr(btAny));
    astOpenProcedure(proc, zqFalse);

    SymbolRecord *result = astProcResultVar(proc);
    if (result != nullptr)
        astAddStatement(astMakeAssign(astMakeVar(result, 0, typeNone, nullptr),
                                      astMakeIntConst(1, btInteger, nullptr), 0));
    SymbolRecord *skip = symtabCreateLabel(nullptr, lcfDefine);
    if (reason->param.var != nullptr)
        astAddStatement(astMakeBinOp(opNe, astMakeVar(reason->param.var, 0, typeNone, nullptr),
                                     astMakeIntConst(1, btUinteger, nullptr), skip, 0));
    mainProcEmitMainCall();
    astAddStatement(astMakeLabel(skip, zqTrue));
    astCloseProcedure(zqFalse);
}

void mainProcBuildDllCtor() {
    SymbolRecord *proc = createProc(nullptr, "__zq_DllMain_ctor", typeNone, saPrivate, ccCdecl);
    registerModuleCtor(proc);
    astOpenProcedure(proc, zqFalse);
    mainProcEmitMainCall();
    astCloseProcedure(zqFalse);
}

void mainProcEmitMainCall() {
    SyntaxNode *call = astMakeCall(core.mainProc, nullptr);
    astAddCallArg(call, astMakeIntConst(0, btInteger, nullptr), typeNone, -1);
    astAddCallArg(call, astMakeIntConst(0, typeAddPtr(btAny), nullptr), typeNone, -1);
    astSetTypeDeep(call, btAny, nullptr);
    astAddStatement(call);
}

void mainProcOpen() {
    if (core.isMainModule) mainProcBuildMain();
    else mainProcBuildModuleCtor();
    if (buildingDll() && core.isMainModule) {
        if (coreOptionGet(optTargetOs) == osWin32) mainProcBuildDllMain();
        else mainProcBuildDllCtor();
    }
}

zqbool mainProcClose() {
    if (core.isMainModule && astState.astFirstDataArray != nullptr)
        rtlBuildDataRestore(nullptr, core.mainInitCall);
    return astCloseProcedure(core.isMainModule && !buildingDll() ? zqTrue : zqFalse);
}
