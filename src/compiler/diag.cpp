// diag: numbered errors and warnings, one line each on standard output.
#include "diag.h"

#include <cstdlib>
#include <cstring>

#include "hash.h"
#include "host.h"
#include "lex.h"
#include "list.h"

// What the diagnostics remember of the module being compiled.
struct DiagState {
    int32_t moduleDepth;      // > 0 while a module is compiled
    int32_t errorCount;       // errors, plus warnings counted as errors
    zqbool suppressed;        // nothing is reported
    int32_t lastErrorLine;    // of the last error reported at the current position
    int32_t lastErrorStmt;    // the parser's statement counter then
    zqbool ready;             // the two containers below are set up
    HashTable onceTexts;      // texts already reported by diagErrorOnce
    PoolList paramContexts;   // stack of DiagParamContext, top = last used node
    std::string tokenContext; // results of the text operations
    std::string dialectList;
    std::string paramContext;
};

static DiagState diag = {0, 0, zqFalse, -1, -1, zqFalse, {}, {}, {}, {}, {}};

// The lexer's own readers; tests and other callers may put their own in.
// Without a lexer context (command line, build stages, a module's end) there
// is no line, no token and no source line.
static int32_t lexCurrentLine() {
    return lexerCurrent ? lexerCurrent->line : 0;
}
static int32_t lexTokenId() {
    return lexerCurrent ? lexerTokenId(0) : tkEof;
}
static const char *lexTokenText() {
    return lexerCurrent ? lexerTokenText() : "";
}
static std::string lexLineText(std::string &marker, bool trim) {
    if (!lexerCurrent)
        return "";
    return lexerCurrentLineText(marker, trim ? zqTrue : zqFalse);
}

DiagLexerHooks diagLexerHooks = {lexCurrentLine, lexTokenId, lexTokenText, lexLineText};
DiagSymbolHooks diagSymbolHooks = {};

// Whole lines, each ended by "\n", flushed in order with child processes' output.
static void writeOut(const std::string &lines) {
    hostConsoleText(lines);
}

static bool isEmpty(const char *text) {
    return text == nullptr || text[0] == 0;
}

static int32_t currentLine() {
    return diagLexerHooks.currentLine ? diagLexerHooks.currentLine() : 0;
}

static const char *orEmpty(const char *text) {
    return text ? text : "";
}

// The text behind a message: its separator, then the text, quoted on request.
static void appendText(std::string &line, const char *text, int32_t flags) {
    if (isEmpty(text))
        return;
    if (flags & dfTextAfterComma)
        line += ", ";
    else if (flags & dfTextAfterColon)
        line += ": ";
    else
        line += " ";
    if (flags & dfTextQuoted)
        line += '"';
    line += text;
    if (flags & dfTextQuoted)
        line += '"';
}

static DiagParamContext *topParamContext() {
    if (!diag.ready)
        return nullptr;
    return static_cast<DiagParamContext *>(poolListLast(&diag.paramContexts));
}

// The name under which a procedure is shown: none for the runtime's own
// procedures, the prototype text for a procedure pointer, the full text for
// constructors, destructors and operators, else its id (or mangled name) and "()".
static std::string procDisplayName(const SymbolRecord *proc) {
    const DiagSymbolHooks &h = diagSymbolHooks;
    int32_t status = h.symbolStatus ? h.symbolStatus(proc) : 0;
    int32_t flags = h.procFlags ? h.procFlags(proc) : 0;
    const char *id = h.symbolId ? h.symbolId(proc) : nullptr;
    if ((status & 0x20) && (isEmpty(id) || std::strncmp(id, "ZQ_", 3) == 0))
        return "";
    if (status & 0x4000)
        return h.procTypeText ? orEmpty(h.procTypeText(proc)) : "";
    if (flags & (0x4 | 0x8 | 0x10 | 0x1000))
        return h.procFullText ? orEmpty(h.procFullText(proc)) : "";
    if (!isEmpty(id))
        return std::string(id) + "()";
    const char *mangled = h.mangledName ? h.mangledName(proc) : nullptr;
    if (isEmpty(mangled))
        return "";
    return std::string(mangled) + "()";
}

static bool procIsMethod(const SymbolRecord *proc) {
    return diagSymbolHooks.procFlags && (diagSymbolHooks.procFlags(proc) & 0x2);
}

void diagInit() {
    // A module started inside another one gets fresh containers too.
    if (diag.ready) {
        htabDestroy(&diag.onceTexts);
        poolListEnd(&diag.paramContexts);
    }
    diag.moduleDepth++;
    diag.errorCount = 0;
    diag.suppressed = zqFalse;
    diag.lastErrorLine = -1;
    diag.lastErrorStmt = -1;
    htabCreate(&diag.onceTexts, 64, zqTrue);
    poolListInit(&diag.paramContexts, 4, sizeof(DiagParamContext), plfLinkFree | plfUsedList);
    diag.ready = zqTrue;
}

void diagShutdown() {
    if (diag.ready) {
        htabDestroy(&diag.onceTexts);
        poolListEnd(&diag.paramContexts);
        diag.ready = zqFalse;
    }
    if (diag.moduleDepth > 0)
        diag.moduleDepth--;
}

void diagSuppress() {
    diag.suppressed = zqTrue;
}
void diagResume() {
    diag.suppressed = zqFalse;
}
int32_t diagErrorCount() {
    return diag.errorCount;
}

const char *diagTokenContext(bool before, bool comma, const char *tokenText) {
    diag.tokenContext.clear();
    if (tokenText == nullptr)
        tokenText = diagLexerHooks.tokenText ? diagLexerHooks.tokenText() : nullptr;
    int32_t id = diagLexerHooks.tokenId ? diagLexerHooks.tokenId() : tkEof;
    if (isEmpty(tokenText) || id <= 32 || id == tkEol || id == tkEof)
        return diag.tokenContext.c_str();
    if (comma)
        diag.tokenContext += ", ";
    diag.tokenContext += before ? "before '" : "found '";
    diag.tokenContext += tokenText;
    diag.tokenContext += "'";
    return diag.tokenContext.c_str();
}

const char *diagDialectListText(uint32_t featureBit, const char *tokenText) {
    std::string names;
    for (int32_t i = 0; i < coreDialectCount; i++) {
        if (!(coreDialectFlagsAt(i) & featureBit))
            continue;
        if (!names.empty())
            names += " or ";
        names += coreDialectNameAt(i);
    }
    names += diagTokenContext(false, !names.empty(), tokenText);
    diag.dialectList = names;
    return diag.dialectList.c_str();
}

// text, then "at parameter N (name)" and " of " the procedure or statement
// whose argument is being checked.
const char *diagParamContextText(const char *text) {
    const DiagParamContext *ctx = topParamContext();
    diag.paramContext = orEmpty(text);
    if (ctx == nullptr)
        return diag.paramContext.c_str();

    std::string more;
    int32_t n = ctx->paramIndex;
    if (n > 0) {
        more += "at parameter " + std::to_string(n);
        const char *name = ctx->paramName;
        if (isEmpty(name) && ctx->proc && diagSymbolHooks.paramNameAt) {
            // A method's hidden THIS is parameter 0, the first of its list.
            int32_t pos = procIsMethod(ctx->proc) ? n + 1 : n;
            name = diagSymbolHooks.paramNameAt(ctx->proc, pos);
        }
        if (!isEmpty(name))
            more += std::string(" (") + name + ")";
    }
    std::string owner;
    if (ctx->proc)
        owner = procDisplayName(ctx->proc);
    else if (diagSymbolHooks.keywordText)
        owner = orEmpty(diagSymbolHooks.keywordText(ctx->tag));
    if (!owner.empty()) {
        if (n > 0)
            more += " of ";
        more += owner;
    }
    if (more.empty())
        return diag.paramContext.c_str();
    if (!diag.paramContext.empty())
        diag.paramContext += " ";
    diag.paramContext += more;
    return diag.paramContext.c_str();
}

void diagPrintError(ErrorId errId, const char *text, int32_t flags, int32_t line,
                    bool showSourceLine, const char *extra) {
    std::string out;
    if (core.inputFile.name[0] != 0) {
        out += core.inputFile.name;
        out += "(";
        if (line > 0)
            out += std::to_string(line);
        out += ") ";
    }
    out += "error";

    if (errId < 0) {
        // A free-text error (#ERROR).
        out += ": ";
        out += orEmpty(text);
        out += "\n";
        writeOut(out);
        return;
    }

    out += " " + std::to_string(errId) + ": " + diagErrorMessage(errId);
    out += orEmpty(extra);
    appendText(out, text, flags);

    if (showSourceLine && line > 0 && diagLexerHooks.currentLineText) {
        bool inline_ = (core.dialectMask & featInlineErrorLine) != 0;
        std::string marker;
        std::string source = diagLexerHooks.currentLineText(marker, inline_);
        if (!source.empty()) {
            if (inline_) {
                out += " in '" + source + "'\n";
            } else {
                out += "\n" + source + "\n" + marker + "\n";
            }
            writeOut(out);
            return;
        }
    }
    out += "\n";
    writeOut(out);
}

int32_t diagErrorAt(ErrorId errId, const char *text, int32_t line, int32_t flags,
                    const char *extra) {
    if (diag.suppressed)
        return 0;
    std::string shown = orEmpty(text);
    if (diag.moduleDepth > 0)
        shown = diagParamContextText(text);

    // Only the first error of a statement is shown at the current position.
    if (line == 0) {
        if (parser.stmtCounter == diag.lastErrorStmt)
            return 0;
        line = currentLine();
        diag.lastErrorLine = line;
        diag.lastErrorStmt = parser.stmtCounter;
    }

    diagPrintError(errId, shown.c_str(), flags, line, coreOptionGet(optShowErrorLine) != 0, extra);

    diag.errorCount++;
    if (diag.errorCount >= coreOptionGet(optMaxErrors)) {
        diagPrintError(133, nullptr, 0, line, false, nullptr);
        diagSuppress();
    }
    return 0;
}

int32_t diagError(ErrorId errId, bool beforeToken, const char *extra) {
    std::string text;
    if (!diagInParamContext())
        text = diagTokenContext(beforeToken, false, nullptr);
    return diagErrorAt(errId, text.c_str(), 0, dfTextAfterComma, extra);
}

void diagErrorOnce(ErrorId errId, const char *text) {
    const char *key = orEmpty(text);
    if (diag.ready) {
        if (htabFind(&diag.onceTexts, key) != nullptr)
            return;
        size_t size = std::strlen(key) + 1;
        char *copy = static_cast<char *>(checkedMalloc(size));
        std::memcpy(copy, key, size);
        // Any non-null data marks the text as seen.
        htabInsert(&diag.onceTexts, copy, &diag, htabHashNotGiven);
    }
    diagErrorAt(errId, text, 0, dfTextAfterComma, nullptr);
}

void diagErrorNeedsDialect(uint32_t featureBit, ErrorId errId, const char *tokenText) {
    std::string text = diagDialectListText(featureBit, tokenText);
    diagErrorAt(errId, text.c_str(), 0, 0, nullptr);
}

void diagErrorInParam(SymbolRecord *proc, int32_t paramIndex, const char *paramName,
                      ErrorId errId) {
    diagPushParamContext(proc, -1, paramIndex, paramName);
    diagErrorAt(errId, nullptr, 0, dfTextAfterComma, nullptr);
    diagPopParamContext();
}

void diagWarningInParam(SymbolRecord *proc, int32_t paramIndex, const char *paramName,
                        WarningId warnId) {
    diagPushParamContext(proc, -1, paramIndex, paramName);
    diagWarning(warnId, nullptr, dfTextAfterComma, nullptr);
    diagPopParamContext();
}

void diagWarningAt(WarningId warnId, const char *text, int32_t line, int32_t flags,
                   const char *extra) {
    if (warnId < 1 || warnId > diagWarningIdCount || diag.suppressed)
        return;
    int32_t level = diagWarningLevel(warnId);
    if (level < coreOptionGet(optWarnLevel))
        return;
    bool asError = (coreOptionGet(optWarnFlags) & wfWarningsAreErrors) != 0;
    if (asError)
        diag.errorCount++;

    std::string shown = orEmpty(text);
    if (diag.moduleDepth > 0)
        shown = diagParamContextText(text);

    std::string out;
    if (core.inputFile.name[0] != 0) {
        out += core.inputFile.name;
    } else if (!shown.empty()) {
        // With no file open the text takes the file name's place.
        out += shown;
        shown.clear();
    }
    out += line > 0 ? "(" + std::to_string(line) + ")" : "()";
    if (asError)
        out += " error";
    out += " warning " + std::to_string(warnId) + "(" + std::to_string(level) +
           "): " + diagWarningMessage(warnId);
    out += orEmpty(extra);
    appendText(out, shown.c_str(), flags);
    out += "\n";
    writeOut(out);
}

void diagWarning(WarningId warnId, const char *text, int32_t flags, const char *extra) {
    diagWarningAt(warnId, text, currentLine(), flags, extra);
}

void diagPushParamContext(SymbolRecord *proc, int32_t tag, int32_t paramIndex,
                          const char *paramName) {
    if (!diag.ready)
        return;
    // A method's hidden THIS is not counted by the caller's numbering.
    if (proc && procIsMethod(proc) && paramIndex > 1)
        paramIndex--;
    auto *ctx = static_cast<DiagParamContext *>(poolListNewNode(&diag.paramContexts));
    *ctx = {proc, tag, paramIndex, paramName};
}

void diagPopParamContext() {
    DiagParamContext *ctx = topParamContext();
    if (ctx)
        poolListDeleteNode(&diag.paramContexts, ctx);
}

bool diagInParamContext() {
    return topParamContext() != nullptr;
}
