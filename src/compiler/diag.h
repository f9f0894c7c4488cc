// diag: numbered errors and warnings. Every subsystem reports through these
// operations; each report is one line on standard output (errors of the
// "qb"-like dialects add the source line and a marker line).
#pragma once

#include <string>

#include "zq.h"

// What the diagnostics read of the lexer and the symbol table, which sit above
// the driver. The lexer readers start out as the lexer's own (its current
// context and token); the symbol readers are handed in by the symbol table
// when it starts. A reader left null stands for "nothing there": no line, no
// token, no name.
struct DiagLexerHooks {
    int32_t (*currentLine)();   // line number of the current lexer context, 0 when none
    int32_t (*tokenId)();       // id of the current token
    const char *(*tokenText)(); // text of the current token
    // The current source line; marker gets one blank (a tab under a tab) per
    // character before the current token, then "^"; with trim the line comes
    // without leading and trailing blanks and tabs.
    std::string (*currentLineText)(std::string &marker, bool trim);
};

struct DiagSymbolHooks {
    int32_t (*procFlags)(const SymbolRecord *proc);    // ProcFlags word
    int32_t (*symbolStatus)(const SymbolRecord *proc); // SymbolStatus word
    const char *(*symbolId)(const SymbolRecord *proc); // id, or null/empty
    const char *(*paramNameAt)(
        const SymbolRecord *proc,
        int32_t pos); // name of the pos-th (1-based) entry of the parameter list, or null
    const char *(*procTypeText)(
        const SymbolRecord *proc); // type text of a procedure-pointer prototype
    const char *(*procFullText)(
        const SymbolRecord *proc); // full text of a constructor, destructor or operator
    const char *(*mangledName)(const SymbolRecord *proc); // mangled name
    const char *(*keywordText)(int32_t tokenId);          // keyword text of a token id
};

extern DiagLexerHooks diagLexerHooks;
extern DiagSymbolHooks diagSymbolHooks;

// Start and end of one module's diagnostics: the error count, the suppression,
// the one-error-per-statement memory and the texts reported once are reset.
void diagInit();
void diagShutdown();

// While suppressed nothing is reported (after error 133, a restart request,
// an include failure, or on the preprocessor's request).
void diagSuppress();
void diagResume();

// Errors of the current module (or of the command line before the first
// module), plus warnings counted as errors.
int32_t diagErrorCount();

// An error. text (or null) follows the message behind the separator of flags
// (DiagFlags); extra (or null) follows the message directly. line > 0 is
// printed as it is; 0 means the current line of the lexer, where only the
// first error of a statement is shown; -1 means no line. errId -1 prints the
// text as a free-text error. The result carries no meaning.
int32_t diagErrorAt(ErrorId errId, const char *text, int32_t line, int32_t flags,
                    const char *extra);

// An error at the current token: the token is named as context ("found 'x'",
// or "before 'x'" with beforeToken) unless a parameter context is pushed.
int32_t diagError(ErrorId errId, bool beforeToken, const char *extra);

// An error shown only the first time this exact text is met in the module.
void diagErrorOnce(ErrorId errId, const char *text);

// An error naming the dialects that have the feature bit (errors 146 to 150),
// followed by the token context of tokenText (null: the current token).
void diagErrorNeedsDialect(uint32_t featureBit, ErrorId errId, const char *tokenText);

// An error / a warning about the paramIndex-th argument of a call of proc.
void diagErrorInParam(SymbolRecord *proc, int32_t paramIndex, const char *paramName, ErrorId errId);
void diagWarningInParam(SymbolRecord *proc, int32_t paramIndex, const char *paramName,
                        WarningId warnId);

// A warning, shown when its level is at least optWarnLevel; counted as an
// error when warnings are errors (-w error). diagWarning reports at the
// current line of the lexer.
void diagWarningAt(WarningId warnId, const char *text, int32_t line, int32_t flags,
                   const char *extra);
void diagWarning(WarningId warnId, const char *text, int32_t flags, const char *extra);

// The argument whose checks are running; every report made meanwhile names it.
// For a method (hidden THIS first) paramIndex > 1 is lowered by one.
void diagPushParamContext(SymbolRecord *proc, int32_t tag, int32_t paramIndex,
                          const char *paramName);
void diagPopParamContext();
bool diagInParamContext();

// Texts built by the diagnostics; each stays valid until the next call of the
// same operation.
//   diagTokenContext: "[, ]before 'tok'" / "[, ]found 'tok'" for a real token,
//     else empty (tokenText null: the current token's text).
//   diagDialectListText: the dialects having the feature bit, joined by " or ",
//     then the token context.
//   diagParamContextText: text extended by the top parameter context.
const char *diagTokenContext(bool before, bool comma, const char *tokenText);
const char *diagDialectListText(uint32_t featureBit, const char *tokenText);
const char *diagParamContextText(const char *text);

// Writes one error line (and the source line with its marker where asked);
// the printing half of diagErrorAt.
void diagPrintError(ErrorId errId, const char *text, int32_t flags, int32_t line,
                    bool showSourceLine, const char *extra);

// The fixed texts: empty for ids outside the tables; the level is -1 there.
const char *diagErrorMessage(ErrorId errId);
const char *diagWarningMessage(WarningId warnId);
int32_t diagWarningLevel(WarningId warnId);
