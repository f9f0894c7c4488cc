// rtl-error: the declarations of the runtime's error handling: throwing at a
// location, the ON ERROR handler, the error number, RESUME, the error
// location names and the assertion procedures behind ASSERT and ASSERTWARN.
#include "rtl-tables.h"

#include <unordered_map>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "rtl-build.h"
#include "rtl.h"
#include "symb-var.h"

extern constexpr DeclTableRow rtlErrorDeclTable[] = {
    // line, module name, resume address, resume-next address, frame of the
    // procedure that raises
    declRow("zq_ErrorThrowAt", nullptr, ptrTo(btAny), ccCdecl, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(ptrTo(btZstring))), byVal(cst(ptrTo(btAny))),
             byVal(cst(ptrTo(btAny))), byVal(cst(ptrTo(btAny)))}),
    // error number, line, module name, resume address, resume-next address,
    // frame of the procedure that raises
    declRow("zq_ErrorThrowEx", nullptr, ptrTo(btAny), ccCdecl, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(btLong)), byVal(cst(ptrTo(btZstring))),
             byVal(cst(ptrTo(btAny))), byVal(cst(ptrTo(btAny))), byVal(cst(ptrTo(btAny)))}),
    // handler address, frame of the procedure that installs it (null: the
    // procedure ends and the handler it replaced is in force again)
    declRow("zq_ErrorSetHandler", nullptr, ptrTo(btAny), ccDefault, nullptr, 0,
            {byVal(ptrTo(btAny)), byVal(cst(ptrTo(btAny)))}),
    declRow("zq_ErrorGetNum", nullptr, btLong, ccDefault, nullptr, 0),
    declRow("zq_ErrorSetNum", nullptr, btLong, ccDefault, nullptr, 0, {byVal(cst(btLong))}),
    // line and module name of the RESUME, named when it has nothing to resume
    declRow("zq_ErrorResume", nullptr, ptrTo(btAny), ccCdecl, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(ptrTo(btZstring)))}),
    declRow("zq_ErrorResumeNext", nullptr, ptrTo(btAny), ccCdecl, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(ptrTo(btZstring)))}),
    declRow("erl", "zq_ErrorGetLineNum", btLong, ccDefault, nullptr, 0),
    declRow("erfn", "zq_ErrorGetFuncName", ptrTo(btZstring), ccDefault, nullptr, DeclQbPrefixed),
    declRow("ermn", "zq_ErrorGetModName", ptrTo(btZstring), ccDefault, nullptr, DeclQbPrefixed),
    declRow("zq_ErrorSetModName", nullptr, ptrTo(btZstring), ccDefault, nullptr, 0,
            {byVal(cst(ptrTo(btZstring)))}),
    declRow("zq_ErrorSetFuncName", nullptr, ptrTo(btZstring), ccDefault, nullptr, 0,
            {byVal(cst(ptrTo(btZstring)))}),
    // file, line, function, text of the failed expression
    declRow("zq_Assert", nullptr, btAny, ccDefault, nullptr, DeclOverloaded,
            {byVal(cst(ptrTo(btZstring))), byVal(cst(btInteger)), byVal(cst(ptrTo(btZstring))),
             byVal(cst(ptrTo(btZstring)))}),
    declRow("zq_Assert", "zq_AssertW", btAny, ccDefault, nullptr, DeclOverloaded,
            {byVal(cst(ptrTo(btZstring))), byVal(cst(btLong)), byVal(cst(ptrTo(btZstring))),
             byVal(cst(ptrTo(btWstring)))}),
    declRow("zq_AssertWarn", nullptr, btAny, ccDefault, nullptr, DeclOverloaded,
            {byVal(cst(ptrTo(btZstring))), byVal(cst(btLong)), byVal(cst(ptrTo(btZstring))),
             byVal(cst(ptrTo(btZstring)))}),
    declRow("zq_AssertWarn", "zq_AssertWarnW", btAny, ccDefault, nullptr, DeclOverloaded,
            {byVal(cst(ptrTo(btZstring))), byVal(cst(btLong)), byVal(cst(ptrTo(btZstring))),
             byVal(cst(ptrTo(btWstring)))}),
    declEnd(),
};

// ---- the frame of a handler -------------------------------------------------
//
// An ON ERROR handler is a label of one procedure, valid only on the frame
// of the procedure activation that installed it. Every procedure that
// installs a handler or raises an error passes the address of a marker
// variable of its own frame: zq_ErrorSetHandler records the handler with
// that frame (a new entry above the caller's when the frame differs, the
// same entry when it is the same frame); zq_ErrorThrowAt and zq_ErrorThrowEx
// jump to the handler only when the raising frame is the one the innermost
// handler was installed on, and give the fatal message otherwise. A
// procedure that installed a handler restores its caller's on the way out
// with a null frame, which drops its entry.

struct RtlErrorState {
    std::unordered_map<const SymbolRecord *, SymbolRecord *> frameMarkers;
};

static RtlErrorState rtlError;

static SymbolRecord *currentProc()
{
    return astState.astCurProc ? astState.astCurProc->sym : nullptr;
}

static SymbolRecord *newFrameVar(TypeWord type);

// The address of the frame marker of the procedure being built, made at its
// first use and kept at the procedure's own level.
static SyntaxNode *frameMarkerAddr()
{
    SymbolRecord *proc = currentProc();
    SymbolRecord *&marker = rtlError.frameMarkers[proc];
    if (!marker)
        marker = newFrameVar(typeAddPtr(btAny));
    if (!marker)
        return rtlUintConst(0);
    return astMakeAddrOf(astMakeVar(marker, 0, typeNone, nullptr));
}

// A variable of the procedure being built that lives as long as its frame:
// declared (cleared) at the procedure's start, in the procedure's own scope
// even when its first use is inside a block.
static SymbolRecord *newFrameVar(TypeWord type)
{
    SymbolRecord *var = symtabNewTempVarEx(type, nullptr, vcoProcLevel);
    if (var) {
        var->attrs |= saTemp;
        var->status |= ssDefined;
        astAddAtProcStart(astMakeDecl(var, zqTrue));
    }
    return var;
}

static SyntaxNode *labelAddrOrZero(SymbolRecord *label)
{
    return label ? rtlLabelAddr(label) : rtlUintConst(0);
}

// ---- error checks and ERROR --------------------------------------------------

SyntaxNode *rtlBuildErrorThrowAt(SymbolRecord *resumeLabel, SymbolRecord *nextLabel)
{
    bool resume = coreOptionGet(optResumeError) != 0;
    return rtlCallWith(rpiErrorThrowAt, "zq_ErrorThrowAt",
                       {{rtlLongConst(rtlCurrentLine())},
                        {astMakeZstrLiteral(rtlModuleFileName())},
                        {labelAddrOrZero(resumeLabel)},
                        {labelAddrOrZero(resume ? nextLabel : nullptr)},
                        {frameMarkerAddr()}});
}

// [R:] IF call() = 0 GOTO N; GOTO *zq_ErrorThrowAt(...); N:
SyntaxNode *rtlWrapErrorCheck(SyntaxNode *call)
{
    if (!call)
        return nullptr;
    SyntaxNode *tree = nullptr;
    SymbolRecord *resumeLabel = nullptr;
    if (coreOptionGet(optResumeError)) {
        resumeLabel = rtlNewLabel();
        tree = astMakeLabel(resumeLabel, zqTrue);
    }
    if (!coreOptionGet(optErrorCheck))
        return astMakeLink(tree, call, 0);
    SymbolRecord *next = rtlNewLabel();
    SyntaxNode *test = astMakeBinOp(opEq, call, rtlLongConst(0), next, 0);
    SyntaxNode *jump = astMakeBranch(opJumpPtr, nullptr, rtlBuildErrorThrowAt(resumeLabel, next));
    tree = astMakeLink(tree, test, 0);
    tree = astMakeLink(tree, jump, 0);
    return astMakeLink(tree, astMakeLabel(next, zqTrue), 0);
}

void rtlBuildErrorThrow(SyntaxNode *number, int32_t line, const char *moduleName)
{
    bool resume = coreOptionGet(optResumeError) != 0;
    SymbolRecord *resumeLabel = rtlNewLabel();
    rtlAddStatement(astMakeLabel(resumeLabel, zqTrue));
    SymbolRecord *next = rtlNewLabel();
    SyntaxNode *call = rtlCallWith(rpiErrorThrowEx, "zq_ErrorThrowEx",
                                   {{number},
                                    {rtlLongConst(line)},
                                    {astMakeZstrLiteral(moduleName ? moduleName : "")},
                                    {labelAddrOrZero(resume ? resumeLabel : nullptr)},
                                    {labelAddrOrZero(resume ? next : nullptr)},
                                    {frameMarkerAddr()}});
    if (!call)
        return;
    rtlAddStatement(astMakeBranch(opJumpPtr, nullptr, call));
    rtlAddStatement(astMakeLabel(next, zqTrue));
}

// ---- ON ERROR, ERR, RESUME ---------------------------------------------------

// ON [LOCAL] ERROR GOTO handler. Inside a procedure the handler it replaces
// is saved at the first ON ERROR and restored at the procedure's end, local
// or not: a handler never outlives the frame it belongs to. The restore
// (the saved variable as the handler) passes a null frame.
void rtlBuildOnErrorSet(SyntaxNode *handler, zqbool)
{
    SymbolRecord *proc = currentProc();
    ProcExtension *ext = proc ? proc->proc.ext : nullptr;
    bool restore = ext && handler && handler->kind == nkVar && ext->savedErrHandler &&
                   handler->sym == ext->savedErrHandler;
    SyntaxNode *frame = restore ? rtlUintConst(0) : frameMarkerAddr();
    SyntaxNode *call = rtlCallWith(rpiErrorSetHandler, "zq_ErrorSetHandler", {{handler}, {frame}});
    if (!call)
        return;
    if (!restore && ext && proc != core.mainProc && !ext->savedErrHandler) {
        SymbolRecord *saved = newFrameVar(typeAddPtr(btAny));
        if (saved) {
            ext->savedErrHandler = saved;
            rtlAddStatement(astMakeAssign(astMakeVar(saved, 0, typeNone, nullptr), call, 0));
            return;
        }
    }
    rtlAddStatement(call);
}

SyntaxNode *rtlBuildErrGet()
{
    return rtlCallWith(rpiErrorGetNum, "zq_ErrorGetNum", {});
}

void rtlBuildErrSet(SyntaxNode *number)
{
    rtlAddStatement(rtlCallWith(rpiErrorSetNum, "zq_ErrorSetNum", {{number}}));
}

// The line and module go with the call: a RESUME with nothing to resume
// is the failing statement.
void rtlBuildResume(zqbool isNext)
{
    SyntaxNode *line = rtlLongConst(rtlCurrentLine());
    SyntaxNode *module = astMakeZstrLiteral(rtlModuleFileName());
    SyntaxNode *call = isNext ? rtlCallWith(rpiErrorResumeNext, "zq_ErrorResumeNext", {{line}, {module}})
                              : rtlCallWith(rpiErrorResume, "zq_ErrorResume", {{line}, {module}});
    if (call)
        rtlAddStatement(astMakeBranch(opJumpPtr, nullptr, call));
}

// ---- error location names --------------------------------------------------

// With a procedure the previous name is kept in a temporary of it, which its
// end code passes back.
static SyntaxNode *setName(SymbolRecord *proc, SyntaxNode *text, bool isModule)
{
    SyntaxNode *call = isModule
                           ? rtlCallWith(rpiErrorSetModName, "zq_ErrorSetModName", {{text}})
                           : rtlCallWith(rpiErrorSetFuncName, "zq_ErrorSetFuncName", {{text}});
    if (!call || !proc)
        return call;
    ProcExtension *ext = proc->proc.ext;
    SymbolRecord *saved = newFrameVar(typeAddPtr(btZstring));
    if (!ext || !saved)
        return call;
    (isModule ? ext->savedErrModule : ext->savedErrFunction) = saved;
    return astMakeAssign(astMakeVar(saved, 0, typeNone, nullptr), call, 0);
}

SyntaxNode *rtlBuildSetErrorModule(SymbolRecord *proc, SyntaxNode *text)
{
    return setName(proc, text, true);
}

SyntaxNode *rtlBuildSetErrorFunction(SymbolRecord *proc, SyntaxNode *text)
{
    return setName(proc, text, false);
}

void rtlErrorsInit()
{
    rtlError.frameMarkers.clear();
    rtlLoadDeclTable(rtlErrorDeclTable);
}
