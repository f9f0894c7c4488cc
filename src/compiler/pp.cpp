// pp: the preprocessor's core: the directive names and their dispatch, the
// end of a directive's line, directive text, TYPEOF as text, and the plain
// directives #UNDEF, #INCLUDE, #INCLIB, #LIBPATH, #PRINT, #ERROR, #LINE,
// #LANG and #CMDLINE.
#include "pp.h"

#include <cstdlib>
#include <cstring>

#include "ast-areas.h"
#include "ast.h"
#include "diag.h"
#include "dynstr.h"
#include "hash.h"
#include "hlp.h"
#include "host.h"
#include "lex.h"
#include "parser.h"
#include "symb-keyword.h"
#include "symb-type.h"
#include "symb.h"
#include "zq-include.h"
#include "zq-module.h"
#include "zqc.h"

zqbool ppSkipping = zqFalse;
int32_t ppIfStackDepth = 0;

// One directive name: its text, its id, and its keyword symbol in the
// preprocessor's own table while a module is compiled.
struct PpDirectiveRow {
    const char *name;
    int32_t id;
    SymbolRecord *symbol;
};

static PpDirectiveRow ppDirectiveTable[] = {
    {"IF", pdIf, nullptr},         {"IFDEF", pdIfdef, nullptr},     {"IFNDEF", pdIfndef, nullptr},
    {"ELSE", pdElse, nullptr},     {"ELSEIF", pdElseif, nullptr},   {"ENDIF", pdEndif, nullptr},
    {"DEFINE", pdDefine, nullptr}, {"UNDEF", pdUndef, nullptr},     {"MACRO", pdMacro, nullptr},
    {"ENDMACRO", pdEndmacro, nullptr}, {"INCLUDE", pdInclude, nullptr}, {"LIBPATH", pdLibpath, nullptr},
    {"INCLIB", pdInclib, nullptr}, {"PRAGMA", pdPragma, nullptr},   {"PRINT", pdPrint, nullptr},
    {"ERROR", pdError, nullptr},   {"LINE", pdLine, nullptr},       {"LANG", pdLang, nullptr},
    {"ASSERT", pdAssert, nullptr}, {"CMDLINE", pdCmdline, nullptr}, {"DUMP", pdDump, nullptr},
    {"ODUMP", pdOdump, nullptr},   {"LOOKUP", pdLookup, nullptr},   {nullptr, 0, nullptr},
};

// The preprocessor's namespace: a table of its own holding the directive
// names, searched only under lfDirectiveLookup, so the names never clash
// with the language's keywords.
struct PpCoreState {
    SymbolRecord directiveNamespace;
    bool started;
};

static PpCoreState pp;

static constexpr int32_t directiveBuckets = 24;
static constexpr int32_t tkTypeofKeyword = 377;
static constexpr int32_t includeNameChars = 260;

void ppStartup()
{
    pp.directiveNamespace = SymbolRecord{};
    pp.directiveNamespace.symClass = scNamespace;
    pp.directiveNamespace.type = btNamespace;
    symtabInitTableHead(&pp.directiveNamespace, directiveBuckets);
    for (PpDirectiveRow *row = ppDirectiveTable; row->name != nullptr; row++)
        row->symbol = symtabCreateKeyword(row->name, row->id, tcKeyword,
                                          &pp.directiveNamespace.ns.head.hash, typeNone, 0);
    pp.started = true;
    ppSkipping = zqFalse;
    ppArgPoolInit();
    ppIfInit();
    ppPragmaInit();
}

void ppShutdown()
{
    if (!pp.started)
        return;
    ppPragmaEnd();
    ppIfEnd();
    ppArgPoolEnd();
    for (PpDirectiveRow *row = ppDirectiveTable; row->name != nullptr; row++) {
        if (row->symbol != nullptr)
            symtabUnlinkAndFree(row->symbol);
        row->symbol = nullptr;
    }
    htabDestroy(&pp.directiveNamespace.ns.head.hash.table);
    for (LexerContext &ctx : lexerContextStack.slots)
        if (ctx.altTable == &pp.directiveNamespace)
            ctx.altTable = nullptr;
    pp.started = false;
}

// A "#" that begins a line (the previous token was an end of line, or none
// was read yet) starts a directive; anywhere else it is an ordinary token.
void ppHashHook()
{
    LexerContext *ctx = lexerCurrent;
    if (!pp.started || ctx->ppDepth != 0 || ctx->current == nullptr || ctx->current->id != '#')
        return;
    if (ctx->prevId != tkEol && ctx->prevId != -1)
        return;
    ctx->ppDepth++;
    ctx->altTable = &pp.directiveNamespace;
    lexerAdvance(lfDirectiveLookup);
    ppDirective();
    lexerCurrent->ppDepth--;
}

// The current token's text as a string literal, or false after error 17.
static bool takeLiteral(std::string &text)
{
    int32_t id = lexerTokenId(0);
    if (id != tkString && id != tkEscapedString && id != tkRawString) {
        diagError(17, false, nullptr);
        return false;
    }
    text = lexerTokenText();
    return true;
}

LookupResult *ppLookupName()
{
    SymbolRecord *ns = nullptr;
    LookupResult *found = identLookupQualified(&ns, 0);
    return found != nullptr ? found : lexerCurrent->current->lookup;
}

// #UNDEF name: the symbol is unhashed, so nothing finds it any more.
static void undefDirective()
{
    lexerAdvance(lfCheckSuffix | lfNoExpand);
    LookupResult *found = ppLookupName();
    SymbolRecord *sym = found != nullptr ? found->symbol : nullptr;
    if (sym != nullptr) {
        if (sym->hashTable != &symtab.globalNs.ns.head.hash) {
            diagError(123, false, nullptr);
        } else if (sym->status & ssImplicitBuilt) {
            diagError(177, false, nullptr);
        } else {
            if (core.ppFileNumber > 0 && sym->symClass != scDefine) {
                lexerEchoText("#undef");
                lexerEchoToken();
            }
            symtabUnhash(sym);
        }
    }
    lexerAdvance(lfNone);
}

// #INCLUDE [ONCE] "file"
void ppIncludeDirective()
{
    zqbool once = lexerEatName("ONCE", lfCheckSuffix);
    std::string name;
    if (!takeLiteral(name))
        return;
    lexerAdvance(lfNone);
    if (name.size() > size_t(includeNameChars)) {
        diagErrorAt(23, name.c_str(), 0, dfTextAfterComma, nullptr);
        return;
    }
    coreEnterInclude(name.c_str(), once);
}

// #INCLIB "name" and #LIBPATH "path"
static void libDirective(bool isPath)
{
    std::string text;
    if (!takeLiteral(text))
        return;
    if (core.ppFileNumber > 0) {
        lexerEchoText(isPath ? "#libpath" : "#inclib");
        lexerEchoToken();
    }
    if (isPath)
        coreLibPathListAdd(text.c_str());
    else
        coreLibListAdd(text.c_str());
    lexerAdvance(lfNone);
}

// #ERROR text: an error without number that counts like any other; the next
// error of the line is still shown.
static void errorDirective()
{
    std::string text = ppReadBodyText(zqFalse);
    diagErrorAt(-1, text.c_str(), lexerCurrent->line, dfTextAfterComma, nullptr);
    parser.stmtCounter++;
}

// #LINE n ["file"]: the line after the directive is numbered n + 1.
static void lineDirective()
{
    LexToken *token = lexerCurrent->current;
    if (lexerTokenClass(0) != tcNumber) {
        diagError(17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, 0, zqFalse);
        return;
    }
    int64_t value = std::strtoll(token->text, nullptr, 10);
    lexerCurrent->line = value < 0 ? 0 : value > INT32_MAX - 1 ? INT32_MAX - 1 : int32_t(value);
    lexerAdvance(lfNone);
    int32_t id = lexerTokenId(0);
    if (id == tkString || id == tkEscapedString || id == tkRawString) {
        coreSetCurrentFileName(lexerTokenText());
        lexerAdvance(lfNone);
    }
}

// #LANG "dialect"
static void langDirective()
{
    std::string text;
    if (!takeLiteral(text))
        return;
    int32_t dialect = coreDialectFromName(text.c_str());
    if (dialect < 0) {
        diagError(279, false, nullptr);
    } else {
        if (core.ppFileNumber > 0)
            lexerEchoText((std::string("#lang \"") + coreDialectNameAt(dialect) + "\"").c_str());
        coreOptionSetFromSource(optDialect, dialect);
    }
    lexerAdvance(lfNone);
}

zqbool ppAtModuleLevel(const char *text)
{
    if (parser.scopeLevel == 0)
        return zqTrue;
    bool inMain = parser.currentProc != nullptr && parser.currentProc == core.mainProc;
    diagErrorAt(inMain ? 96 : 61, text, 0, text != nullptr ? dfTextAfterComma : 0, nullptr);
    return zqFalse;
}

// #CMDLINE "options": option words from the first module, before its code.
static void cmdlineDirective()
{
    std::string text;
    if (!takeLiteral(text))
        return;
    if (core.ppFileNumber > 0)
        lexerEchoText(("#cmdline \"" + text + "\"").c_str());
    if (!ppAtModuleLevel(nullptr)) {
    } else if (core.moduleNumber != 1 || coreOptionGet(optNoCmdline)) {
        diagWarning(46, nullptr, 0, nullptr);
    } else if (core.restartDone & (rfModule | rfRun)) {
    } else {
        std::string word = text;
        while (!word.empty() && (word.back() == ' ' || word.back() == '\t'))
            word.pop_back();
        size_t start = word.find_first_not_of(" \t");
        word = start == std::string::npos ? "" : word.substr(start);
        for (char &c : word)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        if (word == "-restart")
            coreRestartRequest(rfRun);
        if (word == "-end" || word == "-restart") {
            coreRestartPromote(rfModule | rfRun);
            diagSuppress();
        } else {
            drvSplitAndProcessArgs(text.c_str(), true);
        }
    }
    lexerAdvance(lfNone);
}

void ppFinishLine()
{
    stmtCommentSkip(0);
    if (coreOptionGet(optDebugInfo) && core.includeDepth == 0) {
        LexerContext *ctx = lexerCurrent;
        astAddStatement(astMakeComment(ctx->lineText.data != nullptr ? ctx->lineText.data : ""));
        dynZstrSetLength(&ctx->lineText, 0);
    }
    int32_t id = lexerTokenId(0);
    if (id != tkEol && id != tkEof) {
        diagError(3, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, 0, zqFalse);
    }
}

void ppDirective()
{
    int32_t id = lexerTokenId(lfDirectiveLookup);
    if (id < pdIf || id > pdLookup) {
        diagError(17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, 0, zqFalse);
        return;
    }
    switch (id) {
    case pdIf:
    case pdIfdef:
    case pdIfndef:
        ppIfDirective();
        // A false condition skipped the lines and finished the directive.
        return;
    case pdElse:
    case pdElseif:
        ppElseDirective();
        return;
    case pdEndif:
        ppEndifDirective();
        break;
    case pdDefine:
    case pdMacro:
        lexerAdvance(lfCheckSuffix | lfNoExpand);
        ppDefineDirective(id == pdMacro);
        break;
    case pdUndef:
        undefDirective();
        break;
    default:
        lexerAdvance(lfCheckSuffix);
        switch (id) {
        case pdInclude: ppIncludeDirective(); break;
        case pdInclib: libDirective(false); break;
        case pdLibpath: libDirective(true); break;
        case pdPragma: ppPragmaDirective(); break;
        case pdPrint: hostConsoleLine(ppReadBodyText(zqFalse)); break;
        case pdError: errorDirective(); break;
        case pdLine: lineDirective(); break;
        case pdLang: langDirective(); break;
        case pdAssert: ppAssertDirective(); break;
        case pdCmdline: cmdlineDirective(); break;
        default:
            // ENDMACRO outside a macro body, and the names kept for later.
            diagError(17, false, nullptr);
            parseRecoverTo(tkEol, zqFalse, 0, zqFalse);
            return;
        }
        break;
    }
    ppFinishLine();
}

void ppTrimBodyText(std::string &text)
{
    while (text.size() > 1 && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
        text.pop_back();
}

// Directive text: blanks become one blank (none in front), "##" pastes, a
// macro body runs over lines up to its #ENDMACRO, TYPEOF gives a type name.
std::string ppReadBodyText(zqbool isMacro)
{
    std::string text;
    int32_t nesting = 0;
    bool afterHash = false; // blanks after a "#" are lost
    for (;;) {
        LexToken *token = lexerCurrent->current;
        int32_t id = lexerTokenId(ppBodyFlags);
        switch (id) {
        case tkWhitespace:
            if (!text.empty())
                text += ' ';
            lexerAdvance(ppBodyFlags);
            continue;
        case '#': {
            int32_t next = lexerLookaheadId(1, ppHashLookFlags);
            if (next == '#') {
                lexerAdvance(ppBodyFlags);
                lexerAdvance(ppBodyFlags | lfNoContinuation);
                token = lexerCurrent->current;
                if (std::strcmp(token->text, "_") != 0)
                    text += "##";
                text.append(token->text, size_t(token->length));
                lexerAdvance(ppBodyFlags);
                continue;
            }
            if (isMacro && next == pdMacro) {
                nesting++;
            } else if (isMacro && next == pdEndmacro) {
                if (nesting == 0) {
                    lexerAdvance(ppBodyFlags);
                    lexerAdvance(ppBodyFlags);
                    ppTrimBodyText(text);
                    return text;
                }
                nesting--;
            }
            text += '#';
            lexerAdvance(ppBodyFlags);
            afterHash = true;
            continue;
        }
        case tkEof:
            if (isMacro)
                diagError(134, false, nullptr);
            return text;
        case tkEol:
            if (!isMacro)
                return text;
            if (!text.empty())
                text += '\n';
            lexerAdvance(ppBodyFlags);
            continue;
        case tkComment:
        case tkRem:
            if (!isMacro)
                return text;
            while (lexerTokenId(ppBodyFlags) != tkEol && lexerTokenId(ppBodyFlags) != tkEof)
                lexerAdvance(ppBodyFlags);
            continue;
        case tkTypeofKeyword:
            // Only the first word was read with lookup: TYPEOF is known there.
            text += ppTypeOfText();
            return text;
        default:
            // Blanks skipped while a define looked for its "(" stay one blank.
            if (token->wsBefore && !afterHash && !text.empty() && text.back() != ' ')
                text += ' ';
            afterHash = false;
            // The first word was read like any token: a literal there gets
            // its quotes back.
            text += lexerSourceText(token);
            lexerAdvance(ppBodyFlags);
            continue;
        }
    }
}

std::string ppTypeOfText()
{
    lexerAdvance(lfCheckSuffix);
    if (!lexerEatToken('(', 0)) {
        diagError(6, false, nullptr);
        return "";
    }
    uint32_t dtype = typeNone;
    SymbolRecord *subtype = nullptr;
    int64_t length = 0;
    int32_t extra = 0;
    declTypeOfOperand(&dtype, &subtype, &length, &extra);
    std::string text = symtabTypeToText(dtype, subtype, length, zqFalse);
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (!lexerEatToken(')', 0)) {
        diagError(7, false, nullptr);
        parseRecoverTo(')', zqTrue, 0, zqFalse);
    }
    return text;
}
