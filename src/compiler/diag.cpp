// diag: numbered errors and warnings.
#include "diag.h"

DiagLexerHooks diagLexerHooks;
DiagSymbolHooks diagSymbolHooks;

void diagInit() {}
void diagShutdown() {}
void diagSuppress() {}
void diagResume() {}
int32_t diagErrorCount() { return 0; }
int32_t diagErrorAt(ErrorId, const char *, int32_t, int32_t, const char *) { return 0; }
int32_t diagError(ErrorId, bool, const char *) { return 0; }
void diagErrorOnce(ErrorId, const char *) {}
void diagErrorNeedsDialect(uint32_t, ErrorId, const char *) {}
void diagErrorInParam(SymbolRecord *, int32_t, const char *, ErrorId) {}
void diagWarningInParam(SymbolRecord *, int32_t, const char *, WarningId) {}
void diagWarningAt(WarningId, const char *, int32_t, int32_t, const char *) {}
void diagWarning(WarningId, const char *, int32_t, const char *) {}
void diagPushParamContext(SymbolRecord *, int32_t, int32_t, const char *) {}
void diagPopParamContext() {}
bool diagInParamContext() { return false; }
const char *diagTokenContext(bool, bool, const char *) { return ""; }
const char *diagDialectListText(uint32_t, const char *) { return ""; }
const char *diagParamContextText(const char *text) { return text ? text : ""; }
void diagPrintError(ErrorId, const char *, int32_t, int32_t, bool, const char *) {}
const char *diagErrorMessage(ErrorId) { return ""; }
const char *diagWarningMessage(WarningId) { return ""; }
int32_t diagWarningLevel(WarningId) { return -1; }
