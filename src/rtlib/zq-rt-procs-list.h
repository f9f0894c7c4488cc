/* The procedures of zq-rt-procs.h that have a declaration row (kept in
   step with it by hand; the prototype test counts them). zq_ThreadCreate
   is left out: its row declares a procedure-pointer parameter by its
   prototype, which the comparison does not spell. */
#ifndef ZQ_RT_PROCS_LIST_H
#define ZQ_RT_PROCS_LIST_H

/* Applies the caller's one-argument macro X to each listed procedure name, so one list can yield a
   table, a count or a series of checks. Nothing stands between the entries, so X must supply its
   own separator: with X(p) defined as #p, the expansion starts "zq_CpuDetect", "zq_Init", and ends
   in a comma. Only names are held here, so an X that uses a procedure's type or address needs the
   prototypes in scope first. Names pasted together by ZQ_RADIX_PROTOS (20 per use) and
   ZQ_PRINT_PROTOS (14 per use) are spelled out singly. Every line but the last needs its trailing
   backslash, or the list ends there. */
#define ZQ_RT_DECLARED_PROCS(X) \
    X(zq_CpuDetect) X(zq_Init) X(zq_InitSignals) X(zq_End) X(zq_StrInit) \
    X(zq_WstrAssignToA_Init) X(zq_StrAssign) X(zq_WstrAssign) X(zq_WstrAssignFromA) \
    X(zq_WstrAssignToA) X(zq_StrDelete) X(zq_hStrDelTemp) X(zq_WstrDelete) X(zq_StrConcat) \
    X(zq_StrConcatByref) X(zq_WstrConcat) X(zq_WstrConcatWA) X(zq_WstrConcatAW) \
    X(zq_StrCompare) X(zq_WstrCompare) X(zq_StrConcatAssign) X(zq_WstrConcatAssign) \
    X(zq_StrAllocTempResult) X(zq_StrAllocTempDescF) X(zq_StrAllocTempDescZ) \
    X(zq_StrAllocTempDescZEx) X(zq_WstrAlloc) X(zq_StrLen) X(zq_WstrLen) X(zq_WstrToStr) \
    X(zq_StrToWstr) X(zq_BoolToStr) X(zq_IntToStr) X(zq_IntToStrQB) X(zq_BoolToWstr) \
    X(zq_IntToWstr) X(zq_UIntToStr) X(zq_UIntToStrQB) X(zq_UIntToWstr) X(zq_LongintToStr) \
    X(zq_LongintToStrQB) X(zq_LongintToWstr) X(zq_ULongintToStr) X(zq_ULongintToStrQB) \
    X(zq_ULongintToWstr) X(zq_FloatToStr) X(zq_FloatToStrQB) X(zq_FloatToWstr) \
    X(zq_DoubleToStr) X(zq_DoubleToStrQB) X(zq_DoubleToWstr) X(zq_StrMid) X(zq_WstrMid) \
    X(zq_StrAssignMid) X(zq_WstrAssignMid) X(zq_StrFill1) X(zq_WstrFill1) X(zq_StrFill2) \
    X(zq_WstrFill2) X(zq_StrLset) X(zq_WstrLset) X(zq_StrRset) X(zq_WstrRset) X(zq_ASC) \
    X(zq_WstrAsc) X(zq_CHR) X(zq_WstrChr) X(zq_StrInstr) X(zq_WstrInstr) X(zq_StrInstrAny) \
    X(zq_WstrInstrAny) X(zq_StrInstrRev) X(zq_WstrInstrRev) X(zq_StrInstrRevAny) \
    X(zq_WstrInstrRevAny) X(zq_TRIM) X(zq_WstrTrim) X(zq_TrimAny) X(zq_WstrTrimAny) \
    X(zq_TrimEx) X(zq_WstrTrimEx) X(zq_RTRIM) X(zq_WstrRTrim) X(zq_RTrimAny) \
    X(zq_WstrRTrimAny) X(zq_RTrimEx) X(zq_WstrRTrimEx) X(zq_LTRIM) X(zq_WstrLTrim) \
    X(zq_LTrimAny) X(zq_WstrLTrimAny) X(zq_LTrimEx) X(zq_WstrLTrimEx) X(zq_StrSwap) \
    X(zq_WstrSwap) X(zq_VAL) X(zq_WstrVal) X(zq_VALBOOL) X(zq_WstrValBool) X(zq_VALINT) \
    X(zq_WstrValInt) X(zq_VALUINT) X(zq_WstrValUInt) X(zq_VALLNG) X(zq_WstrValLng) \
    X(zq_VALULNG) X(zq_WstrValULng) X(zq_HEX_b) X(zq_HEX_s) X(zq_HEX_i) X(zq_HEX_l) \
    X(zq_HEX_p) X(zq_HEXEx_b) X(zq_HEXEx_s) X(zq_HEXEx_i) X(zq_HEXEx_l) X(zq_HEXEx_p) \
    X(zq_WstrHex_b) X(zq_WstrHex_s) X(zq_WstrHex_i) X(zq_WstrHex_l) X(zq_WstrHex_p) \
    X(zq_WstrHexEx_b) X(zq_WstrHexEx_s) X(zq_WstrHexEx_i) X(zq_WstrHexEx_l) \
    X(zq_WstrHexEx_p) X(zq_OCT_b) X(zq_OCT_s) X(zq_OCT_i) X(zq_OCT_l) X(zq_OCT_p) \
    X(zq_OCTEx_b) X(zq_OCTEx_s) X(zq_OCTEx_i) X(zq_OCTEx_l) X(zq_OCTEx_p) X(zq_WstrOct_b) \
    X(zq_WstrOct_s) X(zq_WstrOct_i) X(zq_WstrOct_l) X(zq_WstrOct_p) X(zq_WstrOctEx_b) \
    X(zq_WstrOctEx_s) X(zq_WstrOctEx_i) X(zq_WstrOctEx_l) X(zq_WstrOctEx_p) X(zq_BIN_b) \
    X(zq_BIN_s) X(zq_BIN_i) X(zq_BIN_l) X(zq_BIN_p) X(zq_BINEx_b) X(zq_BINEx_s) \
    X(zq_BINEx_i) X(zq_BINEx_l) X(zq_BINEx_p) X(zq_WstrBin_b) X(zq_WstrBin_s) \
    X(zq_WstrBin_i) X(zq_WstrBin_l) X(zq_WstrBin_p) X(zq_WstrBinEx_b) X(zq_WstrBinEx_s) \
    X(zq_WstrBinEx_i) X(zq_WstrBinEx_l) X(zq_WstrBinEx_p) X(zq_MKD) X(zq_MKS) X(zq_MKSHORT) \
    X(zq_MKI) X(zq_MKL) X(zq_MKLONGINT) X(zq_CVD) X(zq_CVS) X(zq_CVSHORT) X(zq_CVL) \
    X(zq_CVLONGINT) X(zq_CVDFROMLONGINT) X(zq_CVSFROML) X(zq_CVLFROMS) X(zq_CVLONGINTFROMD) \
    X(zq_LEFT) X(zq_WstrLeft) X(zq_LEFTSELF) X(zq_RIGHT) X(zq_WstrRight) X(zq_SPACE) \
    X(zq_WstrSpace) X(zq_StrLcase2) X(zq_WstrLcase2) X(zq_StrUcase2) X(zq_WstrUcase2) \
    X(zq_PrintVoid) X(zq_PrintBool) X(zq_PrintByte) X(zq_PrintUByte) X(zq_PrintShort) \
    X(zq_PrintUShort) X(zq_PrintInt) X(zq_PrintUInt) X(zq_PrintLongint) X(zq_PrintULongint) \
    X(zq_PrintSingle) X(zq_PrintDouble) X(zq_PrintString) X(zq_PrintWstr) X(zq_LPrintVoid) \
    X(zq_LPrintBool) X(zq_LPrintByte) X(zq_LPrintUByte) X(zq_LPrintShort) X(zq_LPrintUShort) \
    X(zq_LPrintInt) X(zq_LPrintUInt) X(zq_LPrintLongint) X(zq_LPrintULongint) \
    X(zq_LPrintSingle) X(zq_LPrintDouble) X(zq_LPrintString) X(zq_LPrintWstr) \
    X(zq_WriteVoid) X(zq_WriteBool) X(zq_WriteByte) X(zq_WriteUByte) X(zq_WriteShort) \
    X(zq_WriteUShort) X(zq_WriteInt) X(zq_WriteUInt) X(zq_WriteLongint) X(zq_WriteULongint) \
    X(zq_WriteSingle) X(zq_WriteDouble) X(zq_WriteString) X(zq_WriteWstr) X(zq_PrintSPC) \
    X(zq_PrintTab) X(zq_PrintUsingInit) X(zq_LPrintUsingInit) X(zq_PrintUsingStr) \
    X(zq_PrintUsingWstr) X(zq_PrintUsingSingle) X(zq_PrintUsingDouble) \
    X(zq_PrintUsingLongint) X(zq_PrintUsingULongint) X(zq_PrintUsingBoolean) \
    X(zq_PrintUsingEnd) X(zq_ErrorThrowAt) X(zq_ErrorThrowEx) X(zq_ErrorSetHandler) \
    X(zq_ErrorGetNum) X(zq_ErrorSetNum) X(zq_ErrorResume) X(zq_ErrorResumeNext) \
    X(zq_ErrorGetLineNum) X(zq_ErrorGetFuncName) X(zq_ErrorGetModName) X(zq_ErrorSetModName) \
    X(zq_ErrorSetFuncName) X(zq_Assert) X(zq_AssertW) X(zq_AssertWarn) X(zq_AssertWarnW) \
    X(zq_ConsoleView) X(zq_ReadXY) X(zq_Width) X(zq_WidthDev) X(zq_WidthFile) X(zq_Locate) \
    X(zq_GetX) X(zq_Pos) X(zq_GetY) X(zq_Cls) X(zq_Color) X(zq_Inkey) X(zq_InkeyQB) \
    X(zq_Getkey) X(zq_PageCopy) X(zq_PageSet) X(zq_DataRestore) X(zq_DataReadStr) \
    X(zq_DataReadWstr) X(zq_DataReadBool) X(zq_DataReadByte) X(zq_DataReadShort) \
    X(zq_DataReadInt) X(zq_DataReadLongint) X(zq_DataReadUByte) X(zq_DataReadUShort) \
    X(zq_DataReadUInt) X(zq_DataReadULongint) X(zq_DataReadSingle) X(zq_DataReadDouble) \
    X(zq_GosubPush) X(zq_GosubPop) X(zq_GosubReturn) X(zq_GosubExit) X(zq_FileOpen) \
    X(zq_FileOpenEncod) X(zq_FileOpenShort) X(zq_FileOpenCons) X(zq_FileOpenErr) \
    X(zq_FileOpenPipe) X(zq_FileOpenScrn) X(zq_FileOpenLpt) X(zq_FileOpenCom) \
    X(zq_FileOpenQB) X(zq_FileClose) X(zq_FileCloseAll) X(zq_FilePut) X(zq_FilePutLarge) \
    X(zq_FilePutStr) X(zq_FilePutStrLarge) X(zq_FilePutArray) X(zq_FilePutArrayLarge) \
    X(zq_FileGet) X(zq_FileGetLarge) X(zq_FileGetStr) X(zq_FileGetWstr) \
    X(zq_FileGetStrLarge) X(zq_FileGetWstrLarge) X(zq_FileGetArray) X(zq_FileGetArrayLarge) \
    X(zq_FileGetIOB) X(zq_FileGetLargeIOB) X(zq_FileGetStrIOB) X(zq_FileGetWstrIOB) \
    X(zq_FileGetStrLargeIOB) X(zq_FileGetWstrLargeIOB) X(zq_FileGetArrayIOB) \
    X(zq_FileGetArrayLargeIOB) X(zq_FileTell) X(zq_FileSeek) X(zq_FileSeekLarge) \
    X(zq_FileStrInput) X(zq_FileWstrInput) X(zq_FileLineInput) X(zq_FileLineInputWstr) \
    X(zq_LineInput) X(zq_LineInputWstr) X(zq_FileInput) X(zq_ConsoleInput) X(zq_InputBool) \
    X(zq_InputByte) X(zq_InputUbyte) X(zq_InputShort) X(zq_InputUshort) X(zq_InputInt) \
    X(zq_InputUint) X(zq_InputLongint) X(zq_InputUlongint) X(zq_InputSingle) \
    X(zq_InputDouble) X(zq_InputString) X(zq_InputWstr) X(zq_FileLock) X(zq_FileLockLarge) \
    X(zq_FileUnlock) X(zq_FileUnlockLarge) X(zq_FileFree) X(zq_FileEof) X(zq_FileKill) \
    X(zq_FileReset) X(zq_FileResetEx) X(zq_FileSize) X(zq_FileLocation) X(zq_LPos) \
    X(zq_FileRename) X(zq_ArrayRedimEx) X(zq_ArrayRedimPresvEx) X(zq_ArrayRedimObj) \
    X(zq_ArrayRedimPresvObj) X(zq_ArrayRedimTo) X(zq_ArrayDestructObj) \
    X(zq_ArrayDestructStr) X(zq_ArrayClear) X(zq_ArrayClearObj) X(zq_ArrayErase) \
    X(zq_ArrayEraseObj) X(zq_ArrayStrErase) X(zq_ArrayLBound) X(zq_ArrayUBound) \
    X(zq_ArraySngBoundChk) X(zq_ArrayBoundChk) X(zq_Randomize) X(zq_Rnd) X(zq_SGNi) \
    X(zq_SGNl) X(zq_SGNSingle) X(zq_SGNDouble) X(zq_FIXSingle) X(zq_FIXDouble) X(zq_FRACf) \
    X(zq_FRACd) X(zq_NullPtrChk) X(zq_MemSwap) X(zq_MemCopyClear) X(zq_GetMemAvail) \
    X(zq_IsTypeOf) X(zq_ThreadWait) X(zq_MutexCreate) X(zq_MutexDestroy) X(zq_MutexLock) \
    X(zq_MutexUnlock) X(zq_CondCreate) X(zq_CondDestroy) X(zq_CondSignal) \
    X(zq_CondBroadcast) X(zq_CondWait) X(zq_ThreadCall) X(zq_Command) X(zq_CurDir) \
    X(zq_ExePath) X(zq_Timer) X(zq_Time) X(zq_Date) X(zq_Shell) X(zq_GetEnviron) \
    X(zq_SetEnviron) X(zq_Sleep) X(zq_SleepQB) X(zq_SleepEx) X(zq_MkDir) X(zq_RmDir) \
    X(zq_ChDir) X(zq_Beep) X(zq_Run) X(zq_Chain) X(zq_Exec) X(zq_Dir) X(zq_Dir64) \
    X(zq_DirNext) X(zq_DirNext64) X(zq_SetTime) X(zq_SetDate) X(zq_DylibLoad) \
    X(zq_DylibSymbol) X(zq_DylibSymbolByOrd) X(zq_DylibFree)

#endif
