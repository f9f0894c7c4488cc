// ast-main: the implicit procedure that holds a module's module-level code:
// the program's entry procedure in the main module, a module constructor in
// every other one, and the library loader's entry when a dynamic library is
// built.
#include "ast-areas.h"
#include "ast.h"
#include "rtl.h"
#include "symb-proc.h"
#include "symb.h"
#include "zq-module.h"

// A generated procedure in the global namespace, made from a shell that
// already holds its parameters. Generated procedures are never looked up by
// name: the id (when any) cannot be written in a source, and the name in the
// output is the alias.
static SymbolRecord *createProc(SymbolRecord *shell, const char *id, const char *alias,
                                TypeWord type, uint32_t attrs, int32_t callConv) {
    SymbolRecord *global = &symtab.globalNs;
    SymbolRecord *proc =
        symtabCreateProc(shell, global, &global->table.members, &global->table.hash, id, alias,
                         type, nullptr, attrs, 0, callConv, pcoKeepCase | pcoDefined);
    if (proc == nullptr) symtabFreeProcShell(shell);
    return proc;
}

static SymbolRecord *addParam(SymbolRecord *shell, const char *name, TypeWord type) {
    return symtabAddParam(shell, name, type, nullptr, 0, pmByVal, 0);
}

static bool buildingDll() {
    return coreOptionGet(optOutputKind) == 2;
}

void mainProcBuildMain() {
    const char *name = coreEntryProcName();
    if (buildingDll() && coreOptionGet(optBackend) == beGcc) name = symtabHooks.newTempName();
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    addParam(shell, "__ZQ_ARGC__", btLong);
    SymbolRecord *argv = addParam(shell, "__ZQ_ARGV__", typeAddPtr(typeAddPtr(btZstring)));
    // Outside a dynamic library the C output declares the vector as char**.
    if (argv != nullptr && !buildingDll()) argv->status |= ssMainArgv;
    SymbolRecord *proc = createProc(shell, nullptr, name, btLong,
                                    buildingDll() ? saPrivate : saPublic, ccCdecl);
    if (proc == nullptr) return;
    core.mainProc = proc;
    proc->status |= ssMainProc;
    astOpenProcedure(proc, zqTrue);
}

void mainProcBuildModuleCtor() {
    std::string name = coreModuleCtorName();
    SymbolRecord *proc = createProc(symtabNewProcShell(nullptr), "{modlevel}", name.c_str(),
                                    btAny, saPrivate, ccCdecl);
    if (proc == nullptr) return;
    core.mainProc = proc;
    symtabAddGlobalCtor(proc);
    proc->status |= ssAccessed | ssModuleProc;
    astOpenProcedure(proc, zqTrue);
}

// The loader's entry returns 1 for every reason and runs the entry procedure
// only for reason 1 (the library is being loaded).
void mainProcBuildDllMain() {
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    addParam(shell, "__ZQ_DLLINSTANCE__", typeAddPtr(btAny));
    SymbolRecord *reason = addParam(shell, "__ZQ_DLLREASON__", btUinteger);
    addParam(shell, "__ZQ_DLLRESERVED__", typeAddPtr(btAny));
    SymbolRecord *proc =
        createProc(shell, nullptr, "DllMain", btInteger, saPublic, core.activeTarget.stdcallCallConv);
    if (proc == nullptr) return;
    astOpenProcedure(proc, zqFalse);

    SymbolRecord *result = symtabProcResultVar(proc);
    if (result != nullptr)
        astAddStatement(astMakeAssign(astMakeVar(result, 0, typeNone, nullptr),
                                      astMakeIntConst(1, proc->type, nullptr), 0));
    SymbolRecord *skip = symtabCreateLabel(nullptr, lcfDefine);
    if (reason != nullptr && reason->param.var != nullptr)
        astAddStatement(astMakeBinOp(opNe, astMakeVar(reason->param.var, 0, typeNone, nullptr),
                                     astMakeIntConst(1, btUinteger, nullptr), skip, 0));
    mainProcEmitMainCall();
    astAddStatement(astMakeLabel(skip, zqTrue));
    astCloseProcedure(zqFalse);
}

void mainProcBuildDllCtor() {
    SymbolRecord *proc = createProc(symtabNewProcShell(nullptr), nullptr, "__zq_DllMain_ctor", btAny,
                                    saPrivate, ccCdecl);
    if (proc == nullptr) return;
    symtabAddGlobalCtor(proc);
    astOpenProcedure(proc, zqFalse);
    mainProcEmitMainCall();
    astCloseProcedure(zqFalse);
}

void mainProcEmitMainCall() {
    if (core.mainProc == nullptr) return;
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
