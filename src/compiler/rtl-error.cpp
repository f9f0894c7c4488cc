// rtl-error: the declarations of the runtime's error handling: throwing at a
// location, the ON ERROR handler, the error number, RESUME, the error
// location names and the assertion procedures behind ASSERT and ASSERTWARN.
#include "rtl-tables.h"

extern constexpr DeclTableRow rtlErrorDeclTable[] = {
    // line, module name, resume address, resume-next address
    declRow("zq_ErrorThrowAt", nullptr, ptrTo(btAny), ccCdecl, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(ptrTo(btZstring))), byVal(cst(ptrTo(btAny))),
             byVal(cst(ptrTo(btAny)))}),
    // error number, line, module name, resume address, resume-next address
    declRow("zq_ErrorThrowEx", nullptr, ptrTo(btAny), ccCdecl, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(btLong)), byVal(cst(ptrTo(btZstring))),
             byVal(cst(ptrTo(btAny))), byVal(cst(ptrTo(btAny)))}),
    declRow("zq_ErrorSetHandler", nullptr, ptrTo(btAny), ccDefault, nullptr, 0,
            {byVal(ptrTo(btAny))}),
    declRow("zq_ErrorGetNum", nullptr, btLong, ccDefault, nullptr, 0),
    declRow("zq_ErrorSetNum", nullptr, btLong, ccDefault, nullptr, 0, {byVal(cst(btLong))}),
    declRow("zq_ErrorResume", nullptr, ptrTo(btAny), ccCdecl, nullptr, 0),
    declRow("zq_ErrorResumeNext", nullptr, ptrTo(btAny), ccCdecl, nullptr, 0),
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

void rtlErrorsInit()
{
    rtlLoadDeclTable(rtlErrorDeclTable);
}
