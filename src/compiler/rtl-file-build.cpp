// rtl-file-build: the calls of the file and console input/output statements:
// OPEN in all its kinds, CLOSE, SEEK, PUT and GET, INPUT and LINE INPUT,
// LOCK, NAME and WIDTH of a file. A statement form checks the error code
// the runtime returns; a function form gives it to the program.
#include <cstring>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "rtl-build.h"
#include "rtl-decl.h"
#include "rtl.h"
#include "symb-type.h"
#include "zq-module.h"

// The statement form adds the checked call; both forms give the CALL back.
static SyntaxNode *finish(SyntaxNode *call, zqbool isFunction)
{
    if (call && !isFunction)
        rtlAddStatement(rtlWrapErrorCheck(call));
    return call;
}

static bool isLarge(const SyntaxNode *position)
{
    return position && rtlSizeOf(position->dtype) == 8;
}

struct FileProc {
    const char *name;
    int32_t index;
};

// ---- OPEN, CLOSE, SEEK -----------------------------------------------------

SyntaxNode *rtlBuildFileOpen(SyntaxNode *fileName, SyntaxNode *mode, SyntaxNode *access,
                             SyntaxNode *lock, SyntaxNode *fileNum, SyntaxNode *recordLength,
                             SyntaxNode *encoding, zqbool isFunction, int32_t kind)
{
    static const FileProc devices[] = {
        {"zq_FileOpenCons", rpiFileOpenCons}, {"zq_FileOpenErr", rpiFileOpenErr},
        {"zq_FileOpenPipe", rpiFileOpenPipe}, {"zq_FileOpenScrn", rpiFileOpenScrn},
        {"zq_FileOpenLpt", rpiFileOpenLpt},   {"zq_FileOpenCom", rpiFileOpenCom},
    };
    FileProc proc = {"zq_FileOpenQB", rpiFileOpenQB};
    bool withEncoding = true;
    if (kind == 0 && encoding)
        proc = {"zq_FileOpenEncod", rpiFileOpenEncod};
    else if (kind == 0)
        proc = {"zq_FileOpen", rpiFileOpen}, withEncoding = false;
    else if (kind >= 1 && kind <= 6)
        proc = devices[kind - 1];
    else
        withEncoding = false;
    if (proc.index == rpiFileOpenQB) {
        int32_t os = coreOptionGet(optTargetOs);
        if (os == osWin32 || os == osCygwin) {
            coreLibListAdd("gdi32");
            coreLibListAdd("winspool");
        }
    }
    if (!withEncoding) {
        astDiscardTree(encoding);
        return finish(rtlCallWith(proc.index, proc.name,
                                  {{fileName}, {mode}, {access}, {lock}, {fileNum}, {recordLength}}),
                      isFunction);
    }
    if (!encoding)
        encoding = astMakeIntConst(0, typeAddPtr(btZstring), nullptr);
    return finish(rtlCallWith(proc.index, proc.name,
                              {{fileName}, {mode}, {access}, {lock}, {fileNum}, {recordLength},
                               {encoding}}),
                  isFunction);
}

SyntaxNode *rtlBuildFileOpenShort(SyntaxNode *fileName, SyntaxNode *modeText,
                                  SyntaxNode *accessText, SyntaxNode *lockText,
                                  SyntaxNode *fileNum, SyntaxNode *recordLength, zqbool isFunction)
{
    return finish(rtlCallWith(rpiFileOpenShort, "zq_FileOpenShort",
                              {{modeText}, {fileNum}, {fileName}, {recordLength}, {accessText},
                               {lockText}}),
                  isFunction);
}

SyntaxNode *rtlBuildFileClose(SyntaxNode *fileNum, zqbool isFunction)
{
    int32_t form = isFunction ? cfResultUsed : 0;
    if (coreOptionGet(optDialect) == dlQb)
        form |= cfNotOpenIgnored;
    if (!fileNum)
        return finish(rtlCallWith(rpiFileCloseAll, "zq_FileCloseAll", {{rtlIntConst(form)}}),
                      isFunction);
    return finish(rtlCallWith(rpiFileClose, "zq_FileClose", {{fileNum}, {rtlIntConst(form)}}),
                  isFunction);
}

zqbool rtlBuildFileSeek(SyntaxNode *fileNum, SyntaxNode *position)
{
    SyntaxNode *call = isLarge(position)
                           ? rtlCallWith(rpiFileSeekLarge, "zq_FileSeekLarge", {{fileNum}, {position}})
                           : rtlCallWith(rpiFileSeek, "zq_FileSeek", {{fileNum}, {position}});
    return finish(call, zqFalse) ? zqTrue : zqFalse;
}

SyntaxNode *rtlBuildFileTell(SyntaxNode *fileNum)
{
    return rtlCallWith(rpiFileTell, "zq_FileTell", {{fileNum}});
}

// ---- PUT and GET -----------------------------------------------------------

// PUT and GET of a structure holding pointers or dynamic data, or of a
// pointer, move the bytes only: a warning names the data parameter.
static void warnAboutData(SymbolRecord *proc, const SyntaxNode *data)
{
    if (!proc || !data)
        return;
    TypeWord type = data->dtype;
    if (typePtrDepth(type) > 0)
        diagWarningInParam(proc, 3, nullptr, 29);
    else if (typeBase(type) == btStruct && data->subtype &&
             (data->subtype->udt.options & uoDynamicData))
        diagWarningInParam(proc, 3, nullptr, 10);
}

// The byte count of a PUT or GET: the data's length, times the count when
// one is given.
static SyntaxNode *dataLength(SyntaxNode *data, SyntaxNode *count, bool isString)
{
    int64_t length = isString ? rtlCalcStrLenArg(data, data->dtype) : rtlCalcArgSize(data);
    SyntaxNode *len = astMakeIntConst(length, isString ? btInteger : btUinteger, nullptr);
    return count ? astMakeBinOp(opMul, count, len, nullptr, 0) : len;
}

// The byte count of a PUT of wide text: the characters of a fixed-length
// one without its terminator, else as many as the text holds now.
static SyntaxNode *wideDataLength(SyntaxNode *data, SyntaxNode *count)
{
    int64_t charSize = symtabTypeSize(btWstring, nullptr);
    int64_t chars = rtlCalcStrLenArg(data, data->dtype);
    SyntaxNode *len = chars > 0 ? astMakeIntConst((chars - 1) * charSize, btUinteger, nullptr)
                                : astMakeBinOp(opMul, rtlBuildWstrLen(astCopyTree(data)),
                                               astMakeIntConst(charSize, btUinteger, nullptr), nullptr, 0);
    return count ? astMakeBinOp(opMul, count, len, nullptr, 0) : len;
}

SyntaxNode *rtlBuildFilePut(SyntaxNode *fileNum, SyntaxNode *position, SyntaxNode *data,
                            SyntaxNode *count, zqbool isFunction)
{
    if (!data) {
        rtlDiscardArgs({{fileNum}, {position}, {count}});
        return nullptr;
    }
    bool isString = symtabIsStringType(data->dtype) != zqFalse;
    // Wide text goes out as the bytes of its characters: the string rows
    // count narrow characters.
    bool isWide = isString && rtlIsWstring(data->dtype);
    bool large = isLarge(position);
    static const FileProc procs[2][2] = {
        {{"zq_FilePut", rpiFilePut}, {"zq_FilePutLarge", rpiFilePutLarge}},
        {{"zq_FilePutStr", rpiFilePutStr}, {"zq_FilePutStrLarge", rpiFilePutStrLarge}}};
    const FileProc &proc = procs[isString && !isWide][large];
    if (!position)
        position = rtlIntConst(0);
    SymbolRecord *sym = rtlFindProc(proc.name, proc.index);
    warnAboutData(sym, data);
    SyntaxNode *length = isWide ? wideDataLength(data, count) : dataLength(data, count, isString);
    return finish(rtlCallProcWith(sym, {{fileNum}, {position}, {data, data->dtype}, {length}}),
                  isFunction);
}

SyntaxNode *rtlBuildFilePutArray(SyntaxNode *fileNum, SyntaxNode *position, SyntaxNode *array,
                                 zqbool isFunction)
{
    bool large = isLarge(position);
    FileProc proc = large ? FileProc{"zq_FilePutArrayLarge", rpiFilePutArrayLarge}
                          : FileProc{"zq_FilePutArray", rpiFilePutArray};
    if (!position)
        position = rtlIntConst(0);
    SymbolRecord *sym = rtlFindProc(proc.name, proc.index);
    warnAboutData(sym, array);
    return finish(rtlCallProcWith(sym, {{fileNum}, {position}, {array}}), isFunction);
}

SyntaxNode *rtlBuildFileGet(SyntaxNode *fileNum, SyntaxNode *position, SyntaxNode *data,
                            SyntaxNode *count, SyntaxNode *bytesRead, zqbool isFunction)
{
    if (!data) {
        rtlDiscardArgs({{fileNum}, {position}, {count}, {bytesRead}});
        return nullptr;
    }
    bool isString = symtabIsStringType(data->dtype) != zqFalse;
    int32_t kind = !isString ? 0 : rtlIsWstring(data->dtype) ? 2 : 1;
    bool large = isLarge(position);
    // [plain, string, wide][small, large][plain, bytes read]
    static const FileProc procs[3][2][2] = {
        {{{"zq_FileGet", rpiFileGet}, {"zq_FileGetIOB", rpiFileGetIOB}},
         {{"zq_FileGetLarge", rpiFileGetLarge}, {"zq_FileGetLargeIOB", rpiFileGetLargeIOB}}},
        {{{"zq_FileGetStr", rpiFileGetStr}, {"zq_FileGetStrIOB", rpiFileGetStrIOB}},
         {{"zq_FileGetStrLarge", rpiFileGetStrLarge},
          {"zq_FileGetStrLargeIOB", rpiFileGetStrLargeIOB}}},
        {{{"zq_FileGetWstr", rpiFileGetWstr}, {"zq_FileGetWstrIOB", rpiFileGetWstrIOB}},
         {{"zq_FileGetWstrLarge", rpiFileGetWstrLarge},
          {"zq_FileGetWstrLargeIOB", rpiFileGetWstrLargeIOB}}}};
    const FileProc &proc = procs[kind][large][bytesRead ? 1 : 0];
    if (!position)
        position = rtlIntConst(0);
    SymbolRecord *sym = rtlFindProc(proc.name, proc.index);
    warnAboutData(sym, data);
    SyntaxNode *length = dataLength(data, count, isString);
    TypeWord hint = kind == 2 ? typeNone : data->dtype;
    SyntaxNode *call =
        bytesRead ? rtlCallProcWith(sym, {{fileNum}, {position}, {data, hint}, {length}, {bytesRead}})
                  : rtlCallProcWith(sym, {{fileNum}, {position}, {data, hint}, {length}});
    return finish(call, isFunction);
}

SyntaxNode *rtlBuildFileGetArray(SyntaxNode *fileNum, SyntaxNode *position, SyntaxNode *array,
                                 SyntaxNode *bytesRead, zqbool isFunction)
{
    bool large = isLarge(position);
    static const FileProc procs[2][2] = {
        {{"zq_FileGetArray", rpiFileGetArray}, {"zq_FileGetArrayIOB", rpiFileGetArrayIOB}},
        {{"zq_FileGetArrayLarge", rpiFileGetArrayLarge},
         {"zq_FileGetArrayLargeIOB", rpiFileGetArrayLargeIOB}}};
    const FileProc &proc = procs[large][bytesRead ? 1 : 0];
    if (!position)
        position = rtlIntConst(0);
    SymbolRecord *sym = rtlFindProc(proc.name, proc.index);
    warnAboutData(sym, array);
    SyntaxNode *call = bytesRead ? rtlCallProcWith(sym, {{fileNum}, {position}, {array}, {bytesRead}})
                                 : rtlCallProcWith(sym, {{fileNum}, {position}, {array}});
    return finish(call, isFunction);
}

// ---- INPUT and LINE INPUT --------------------------------------------------

// The keyword token of the wide form of INPUT$.
constexpr int32_t tokenWinput = 478;

SyntaxNode *rtlBuildInputChars(SyntaxNode *count, SyntaxNode *fileNum, int32_t keywordToken)
{
    if (!fileNum)
        fileNum = rtlLongConst(0);
    if (keywordToken == tokenWinput)
        return rtlCallWith(rpiFileWstrInput, "zq_FileWstrInput", {{count}, {fileNum}});
    return rtlCallWith(rpiFileStrInput, "zq_FileStrInput", {{count}, {fileNum}});
}

// The question-mark and new-line flags are passed as they are (non-zero: on).
static SyntaxNode *promptOrEmpty(SyntaxNode *prompt)
{
    return prompt ? prompt : astMakeZstrLiteral(nullptr);
}

static zqbool addStatement(SyntaxNode *call)
{
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

zqbool rtlBuildLineInput(zqbool hasFileNum, SyntaxNode *fileNumOrPrompt, SyntaxNode *target,
                         zqbool questionMark, zqbool newLine)
{
    if (!target) {
        astDiscardTree(fileNumOrPrompt);
        return zqFalse;
    }
    TypeWord type = target->dtype;
    SyntaxNode *len = rtlStrLenArg(target);
    SyntaxNode *fixed = rtlFixedFlagArg(type);
    if (hasFileNum) {
        return addStatement(rtlCallWith(rpiFileLineInput, "zq_FileLineInput",
                                        {{fileNumOrPrompt}, {target, type}, {len}, {fixed}}));
    }
    return addStatement(rtlCallWith(rpiLineInput, "zq_LineInput",
                                    {{promptOrEmpty(fileNumOrPrompt)}, {target, type}, {len}, {fixed},
                                     {rtlLongConst(questionMark)},
                                     {rtlLongConst(newLine)}}));
}

zqbool rtlBuildLineInputWide(zqbool hasFileNum, SyntaxNode *fileNumOrPrompt, SyntaxNode *target,
                             zqbool questionMark, zqbool newLine)
{
    if (!target) {
        astDiscardTree(fileNumOrPrompt);
        return zqFalse;
    }
    SyntaxNode *len = rtlWstrSizeArg(target);
    if (hasFileNum) {
        return addStatement(rtlCallWith(rpiFileLineInputWstr, "zq_FileLineInputWstr",
                                        {{fileNumOrPrompt}, {target}, {len}}));
    }
    SyntaxNode *prompt = fileNumOrPrompt ? fileNumOrPrompt : astMakeWstrLiteral(nullptr);
    return addStatement(rtlCallWith(rpiLineInputWstr, "zq_LineInputWstr",
                                    {{prompt}, {target}, {len},
                                     {rtlLongConst(questionMark)},
                                     {rtlLongConst(newLine)}}));
}

zqbool rtlBuildInputBegin(zqbool hasFileNum, SyntaxNode *fileNumOrPrompt, zqbool questionMark,
                          zqbool newLine)
{
    if (hasFileNum) {
        return addStatement(rtlCallWith(rpiFileInput, "zq_FileInput", {{fileNumOrPrompt}}));
    }
    return addStatement(rtlCallWith(rpiConsoleInput, "zq_ConsoleInput",
                                    {{promptOrEmpty(fileNumOrPrompt)},
                                     {rtlLongConst(questionMark)},
                                     {rtlLongConst(newLine)}}));
}

zqbool rtlBuildInputItem(SyntaxNode *target)
{
    if (!target)
        return zqFalse;
    TypeWord type = target->dtype;
    if (typeLow(type) == btBoolean)
        return addStatement(rtlCallWith(rpiInputBool, "zq_InputBool", {{target}}));
    if (rtlIsNarrowString(type)) {
        SyntaxNode *len = rtlStrLenArg(target);
        return addStatement(rtlCallWith(rpiInputString, "zq_InputString",
                                        {{target, type}, {len}, {rtlFixedFlagArg(type)}}));
    }
    if (rtlIsWstring(type)) {
        SyntaxNode *len = rtlWstrSizeArg(target);
        return addStatement(rtlCallWith(rpiInputWstr, "zq_InputWstr", {{target}, {len}}));
    }
    if (typeLow(type) == btSingle)
        return addStatement(rtlCallWith(rpiInputSingle, "zq_InputSingle", {{target}}));
    if (typeLow(type) == btDouble)
        return addStatement(rtlCallWith(rpiInputDouble, "zq_InputDouble", {{target}}));
    static const FileProc readers[] = {
        {"zq_InputByte", rpiInputByte},     {"zq_InputUbyte", rpiInputUbyte},
        {"zq_InputShort", rpiInputShort},   {"zq_InputUshort", rpiInputUshort},
        {"zq_InputInt", rpiInputInt},       {"zq_InputUint", rpiInputUint},
        {"zq_InputLongint", rpiInputLongint}, {"zq_InputUlongint", rpiInputUlongint},
    };
    int32_t index = rtlTypeClass(type) == typeClassInteger ? rtlSizedIndex(type) : -1;
    if (index < 1 || index > 8) {
        diagError(24, false, nullptr);
        astDiscardTree(target);
        return zqFalse;
    }
    const FileProc &reader = readers[index - 1];
    return addStatement(rtlCallWith(reader.index, reader.name, {{target}}));
}

// ---- LOCK, NAME, WIDTH -------------------------------------------------------

zqbool rtlBuildFileLock(zqbool isLock, SyntaxNode *fileNum, SyntaxNode *from, SyntaxNode *to)
{
    bool large = isLarge(from) || isLarge(to);
    static const FileProc procs[2][2] = {
        {{"zq_FileUnlock", rpiFileUnlock}, {"zq_FileUnlockLarge", rpiFileUnlockLarge}},
        {{"zq_FileLock", rpiFileLock}, {"zq_FileLockLarge", rpiFileLockLarge}}};
    const FileProc &proc = procs[isLock ? 1 : 0][large];
    if (!to)
        to = astMakeIntConst(0, large ? btLongint : btUlong, nullptr);
    return addStatement(rtlCallWith(proc.index, proc.name, {{fileNum}, {from}, {to}}));
}

// NAME old AS new: the runtime's rename sets the error number, so ERR and
// the fatal message name the failure, and the function form returns it.
SyntaxNode *rtlBuildFileRename(SyntaxNode *newName, SyntaxNode *oldName, zqbool isFunction)
{
    return finish(rtlCallWith(rpiRename, "zq_rename", {{oldName}, {newName}}), isFunction);
}

// WIDTH #f[, width]: without a width it asks for the current width.
SyntaxNode *rtlBuildFileWidth(SyntaxNode *fileNum, SyntaxNode *width, zqbool isFunction)
{
    bool widthGiven = rtlWidthGiven(width);
    SyntaxNode *call = rtlCallWith(rpiWidthFile, "zq_WidthFile",
                                   {{fileNum}, {width ? width : rtlLongConst(-1)}});
    if (call && !isFunction)
        rtlAddStatement(rtlWidthStatement(call, widthGiven));
    return call;
}
