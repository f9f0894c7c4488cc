// pp-define: #DEFINE and #MACRO, and the expansion of defines. An expanded
// define's text, with its arguments substituted, goes in front of the
// current context's unread pending text and is tokenized again, so defines
// inside it expand in turn.
#include "pp.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "diag.h"
#include "dynstr.h"
#include "hash.h"
#include "hlp.h"
#include "lex.h"
#include "list.h"
#include "parser.h"
#include "symb-define.h"
#include "symb-mangle.h"
#include "symb.h"

int32_t ppExpansionChain = 0;

// Argument lists being collected (expansions inside arguments), and the
// marker that a text define was declared with "()".
struct PpDefineState {
    int32_t argDepth;
    bool textTooLong;    // the last insertion would have passed the pending-text bound
    int32_t lastLength;  // characters of text the last insertion put in front
};

static PpDefineState defines;

// The expansions whose text a context is reading, outermost first: the
// define and where its text stands in the pending text (the characters
// after it, as LexerContext::lastTakenAfter counts, and its length). A
// token that begins inside the text of the last one, or of any one below
// it (whose text the later ones came from), is read while that define
// expands, so naming it again is a recursion.
struct OpenExpansion {
    SymbolRecord *define;
    int32_t after;
    int32_t length;
};

static std::vector<OpenExpansion> openExpansions[lexContextSlots];

static std::vector<OpenExpansion> &currentExpansions()
{
    return openExpansions[lexerCurrent - lexerContextStack.slots];
}

void ppForgetExpansions()
{
    currentExpansions().clear();
}

// Drops the expansions that the current token no longer comes from, then
// tells whether define is one of those left.
static bool expandsAlready(SymbolRecord *define)
{
    std::vector<OpenExpansion> &open = currentExpansions();
    int32_t at = lexerCurrent->tokenStartAfter;
    while (!open.empty() && !(at >= open.back().after && at < open.back().after + open.back().length))
        open.pop_back();
    return std::any_of(open.begin(), open.end(),
                       [define](const OpenExpansion &e) { return e.define == define; });
}

static char emptyParensMarker;

// Bounds of an expansion that never gets back to the file (a recursion the
// outermost-define check does not see, such as two defines naming each
// other last in their texts, or one that grows its arguments): a chain of
// expansions, nested argument lists, and the pending text.
static constexpr int32_t expansionChainLimit = 200000;
static constexpr int32_t argDepthLimit = 128;
static constexpr size_t pendingTextLimit = size_t(1) << 24;
static constexpr int32_t maxDefineParams = 32;

void ppArgPoolInit()
{
    defines.argDepth = 0;
    ppExpansionChain = 0;
}

void ppArgPoolEnd()
{
    defines.argDepth = 0;
}

// ---- declaration ----

static bool isNameToken(int32_t tokenClass)
{
    return tokenClass == tcIdentifier || tokenClass == tcKeyword || tokenClass == tcSharedKeyword;
}

static std::string upperCopy(const char *text)
{
    std::string s = text;
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Three "." after the last parameter mark it variadic.
static bool paramIsVariadic()
{
    return lexerTokenId(lfNoLookup | lfNoExpand) == '.' &&
           lexerLookaheadId(1, lfNoLookup | lfNoExpand) == '.' &&
           lexerLookaheadId(2, lfNoLookup | lfNoExpand) == '.';
}

static DefineToken *addTextToken(DefineToken *last, DefineToken **first, int32_t kind,
                                 const std::string &text)
{
    DefineToken *token = symtabAddDefineToken(last, kind);
    token->text = static_cast<char *>(checkedMalloc(text.size() + 1));
    std::memcpy(token->text, text.c_str(), text.size() + 1);
    if (*first == nullptr)
        *first = token;
    return token;
}

static DefineToken *addParamToken(DefineToken *last, DefineToken **first, int32_t kind,
                                  int32_t index)
{
    DefineToken *token = symtabAddDefineToken(last, kind);
    token->paramIndex = index;
    if (*first == nullptr)
        *first = token;
    return token;
}

// Trailing blanks and line feeds of a body go.
static DefineToken *trimBodyTokens(DefineToken *first, DefineToken *last)
{
    while (last != nullptr && last->kind == dtkText &&
           (std::strcmp(last->text, " ") == 0 || std::strcmp(last->text, "\n") == 0)) {
        DefineToken *prev = symtabDeleteDefineToken(last);
        if (last == first)
            first = nullptr;
        last = prev;
    }
    return first;
}

// The body of a define with parameters, as tokens: text, parameters and
// stringized parameters; "##" joins its neighbours by leaving nothing between.
static DefineToken *parseMacroBody(zqbool isMacro)
{
    DefineToken *first = nullptr, *last = nullptr;
    int32_t nesting = 0;
    for (;;) {
        int32_t id = lexerTokenId(ppBodyFlags);
        LexToken *token = lexerCurrent->current;
        if (id == tkWhitespace) {
            if (first != nullptr)
                last = addTextToken(last, &first, dtkText, " ");
        } else if (id == '#') {
            int32_t next = lexerLookaheadId(1, ppHashLookFlags);
            LexToken *after = lexerCurrent->current->next;
            if (next == '#') {
                lexerAdvance(ppBodyFlags);
            } else if (isMacro && next == pdMacro) {
                nesting++;
                last = addTextToken(last, &first, dtkText, "#");
            } else if (isMacro && next == pdEndmacro) {
                if (nesting == 0) {
                    lexerAdvance(ppBodyFlags);
                    lexerAdvance(ppBodyFlags);
                    return trimBodyTokens(first, last);
                }
                nesting--;
                last = addTextToken(last, &first, dtkText, "#");
            } else if (after->tokenClass == tcIdentifier && next == tkIdentifier) {
                // #name: the argument (or the name) as a string literal.
                lexerAdvance(ppBodyFlags);
                token = lexerCurrent->current;
                std::string name = upperCopy(token->text);
                auto *param = static_cast<DefineParam *>(htabFind(&symtabDefines.paramNames, name.c_str()));
                if (param != nullptr)
                    last = addParamToken(last, &first, dtkParamString, param->index);
                else
                    last = addTextToken(last, &first, dtkText, std::string("#") + token->text);
            } else {
                last = addTextToken(last, &first, dtkText, "#");
            }
        } else if (id == tkEof) {
            if (isMacro)
                diagError(134, false, nullptr);
            return trimBodyTokens(first, last);
        } else if (id == tkEol) {
            if (!isMacro)
                return trimBodyTokens(first, last);
            if (first != nullptr)
                last = addTextToken(last, &first, dtkText, "\n");
        } else if (id == tkComment || id == tkRem) {
            if (!isMacro)
                return trimBodyTokens(first, last);
            while (lexerTokenId(ppBodyFlags) != tkEol && lexerTokenId(ppBodyFlags) != tkEof)
                lexerAdvance(ppBodyFlags);
            continue;
        } else if (isNameToken(token->tokenClass) && id != tkString && id != tkEscapedString &&
                   id != tkRawString) {
            std::string name = upperCopy(token->text);
            auto *param = static_cast<DefineParam *>(htabFind(&symtabDefines.paramNames, name.c_str()));
            if (param != nullptr)
                last = addParamToken(last, &first, dtkParam, param->index);
            else
                last = addTextToken(last, &first, dtkText, token->text);
        } else {
            last = addTextToken(last, &first, dtkText, std::string(token->text, size_t(token->length)));
        }
        lexerAdvance(ppBodyFlags);
    }
}

// A define without parameters: its text is the rest of the line (or the
// macro body); an identical redefinition is accepted.
static void createTextDefine(SymbolRecord *existing, const char *name, void *marker,
                             zqbool isMacro, int32_t flags, bool refused)
{
    std::string text = ppReadBodyText(isMacro);
    if (refused)
        return;
    if (existing == nullptr) {
        symtabCreateTextDefine(name, text.c_str(), int32_t(text.size()), marker, nullptr, flags);
        return;
    }
    const DefinePart &def = existing->def;
    bool sameForm = existing->type == btZstring && def.paramCount == 0 && def.textCallback == nullptr &&
                    (def.emptyParens != nullptr) == (marker != nullptr);
    if (sameForm && def.text != nullptr && text == def.text)
        return;
    diagErrorAt(4, existing->id, 0, dfTextAfterComma, nullptr);
}

// #DEFINE name[(params)] text  |  #MACRO name[?](params) <lines> #ENDMACRO
void ppDefineDirective(zqbool isMacro)
{
    LookupResult *found = ppLookupName();
    SymbolRecord *existing = found != nullptr ? found->symbol : nullptr;

    int32_t readFlags = isMacro ? ppBodyFlags & ~lfWhitespace : ppBodyFlags;
    LexToken *token = lexerCurrent->current;
    bool isName = token->length <= lexMaxNameChars && token->id != tkString &&
                  token->id != tkEscapedString && token->id != tkRawString && isIdentifier(token->text);
    std::string name = isName ? token->text : "";
    lexerAdvance(readFlags);
    if (!isName) {
        diagError(14, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, 0, zqFalse);
        return;
    }
    if (lexerTokenId(readFlags) == '.')
        diagError(90, false, nullptr);

    bool refused = false;
    if (existing != nullptr && existing->symClass != scDefine) {
        if (existing->status & ssRedefinable) {
            diagWarning(39, existing->id, dfTextAfterComma, nullptr);
            symtabUnhash(existing);
        } else {
            diagErrorAt(4, existing->id, 0, dfTextAfterComma, nullptr);
            refused = true;
        }
        existing = nullptr;
    }

    int32_t flags = dfnFunctionLike;
    if (isMacro && lexerTokenId(readFlags) == '?') {
        lexerAdvance(lfNoExpand);
        flags &= ~dfnFunctionLike;
    }

    constexpr int32_t paramFlags = lfNoLookup | lfNoExpand;
    if (lexerTokenId(readFlags) != '(') {
        if (!isMacro && lexerTokenId(readFlags) == tkWhitespace)
            lexerAdvance(readFlags);
        createTextDefine(existing, name.c_str(), nullptr, isMacro, flags, refused);
        return;
    }
    lexerAdvance(paramFlags);
    if (lexerTokenId(paramFlags) == ')') {
        lexerAdvance(readFlags);
        createTextDefine(existing, name.c_str(), &emptyParensMarker, isMacro, flags, refused);
        return;
    }

    DefineParam *firstParam = nullptr, *lastParam = nullptr;
    int32_t count = 0;
    for (;;) {
        token = lexerCurrent->current;
        lexerTokenId(paramFlags);
        std::string paramName;
        if (isNameToken(token->tokenClass) && token->id != tkString && token->id != tkEscapedString &&
            token->id != tkRawString) {
            paramName = token->text;
            lexerAdvance(paramFlags);
        } else {
            diagError(14, false, nullptr);
            paramName = symtabNewLabelName();
        }
        if (count == maxDefineParams - 1) {
            diagError(79, false, nullptr);
            parseRecoverTo(')', zqTrue, paramFlags, zqFalse);
            symtabClearDefineParamNames();
            return;
        }
        DefineParam *param = symtabAddDefineParam(lastParam, paramName.c_str());
        if (param == nullptr) {
            diagErrorAt(4, paramName.c_str(), 0, dfTextAfterComma, nullptr);
        } else {
            if (firstParam == nullptr)
                firstParam = param;
            lastParam = param;
            count++;
        }
        if (paramIsVariadic()) {
            lexerAdvance(paramFlags);
            lexerAdvance(paramFlags);
            lexerAdvance(paramFlags);
            flags |= dfnVariadic;
            break;
        }
        if (lexerTokenId(paramFlags) != ',')
            break;
        lexerAdvance(paramFlags);
    }
    if (lexerTokenId(paramFlags) == ')') {
        lexerAdvance(readFlags);
    } else {
        diagError(7, false, nullptr);
        parseRecoverTo(')', zqTrue, paramFlags, zqFalse);
    }
    if (existing != nullptr) {
        diagErrorAt(4, existing->id, 0, dfTextAfterComma, nullptr);
        refused = true;
    }
    if (refused) {
        // The parameters belong to no define: they go back to their pool.
        SymbolRecord scratch{};
        scratch.def.params = firstParam;
        symtabFreeDefineParams(&scratch);
        symtabClearDefineParamNames();
        return;
    }
    DefineToken *body = parseMacroBody(isMacro);
    symtabCreateMacroDefine(name.c_str(), body, count, firstParam, flags);
    symtabClearDefineParamNames();
}

// ---- expansion ----

static void macroError(SymbolRecord *define, int32_t errorId)
{
    std::string text = std::string("expanding: ") + (define->id != nullptr ? define->id : "");
    diagErrorAt(errorId, text.c_str(), 0, dfTextAfterComma, nullptr);
}

static bool macroAllowed(SymbolRecord *define)
{
    if ((define->def.flags & dfnRtlMacro) && coreOptionGet(optBackend) == beGcc && !ppSkipping) {
        diagErrorAt(286, define->id, 0, dfTextAfterComma, nullptr);
        return false;
    }
    return true;
}

// Puts text in front of the unread pending text. Characters the lexer has
// taken off the stream into its look-ahead window go back between the two,
// so they are read again after the expansion.
// The unread text sits at the end of its buffer: an insertion goes into the
// room in front of it, where the read characters were, and only when that
// is too small is the buffer made again, with as much room in front as it
// then holds, so that the copying stays proportional to the text inserted.
static bool insertPending(const std::string &text)
{
    LexerContext *ctx = lexerCurrent;
    std::string front = text;
    if (ctx->peekChar1 != -1) {
        if (ctx->curChar > 0)
            front += char(ctx->curChar);
        if (ctx->peekChar2 != -1 && ctx->peekChar1 > 0)
            front += char(ctx->peekChar1);
    }
    size_t rest = ctx->pendingCount > 0 ? size_t(ctx->pendingCount) : 0;
    if (front.size() + rest > pendingTextLimit) {
        defines.textTooLong = true;
        return false;
    }
    DynStr &buf = ctx->pendingText;
    size_t room = rest > 0 ? size_t(ctx->pendingPos - buf.data) : 0;
    if (room < front.size()) {
        std::string unread(rest > 0 ? ctx->pendingPos : "", rest);
        room = front.size() + unread.size() + 64;
        dynZstrSetLength(&buf, int32_t(room + unread.size()));
        std::memcpy(buf.data + room, unread.data(), unread.size());
        buf.data[room + unread.size()] = 0;
    } else {
        room = size_t(ctx->pendingPos - buf.data);
    }
    if (!front.empty()) {
        char *start = buf.data + room - front.size();
        std::memcpy(start, front.data(), front.size());
        ctx->pendingPos = start;
        ctx->pendingCount = int32_t(front.size() + rest);
    }
    ctx->curChar = ctx->peekChar1 = ctx->peekChar2 = -1;
    defines.lastLength = int32_t(text.size());
    return true;
}

// The text of one argument after blanks at either end are dropped.
static std::string trimBlanks(const std::string &arg)
{
    size_t start = arg.find_first_not_of(' ');
    if (start == std::string::npos)
        return "";
    size_t end = arg.find_last_not_of(' ');
    return arg.substr(start, end - start + 1);
}

// Collects the arguments of a define with parameters and builds its text;
// false when the define is not expanded here.
static bool expandWithArgs(SymbolRecord *define, std::string &out)
{
    const DefinePart &def = define->def;
    bool hasParen = lexerCurrentChar(zqTrue) == '(';
    if (!hasParen && (defines.argDepth > 0 || (def.flags & dfnFunctionLike)))
        return false;
    if (!macroAllowed(define))
        return false;
    defines.argDepth++;
    if (hasParen)
        lexerEatChar();

    int32_t paramCount = def.paramCount > 0 ? def.paramCount : 1;
    bool variadic = def.flags & dfnVariadic;
    std::string args[maxDefineParams];
    int32_t count = 0, depth = hasParen ? 1 : 0, terminator = -1;
    int32_t top = depth;
    bool listEnded = false;
    int32_t param = 0;
    LexToken token{};
    for (; param < paramCount && !listEnded; param++) {
        bool commasEnd = !(variadic && param == paramCount - 1);
        for (;;) {
            lexerReadToken(&token, lfWhitespace | lfNoSuffix | lfKeepQuotes | lfNoDottedJoin);
            int32_t id = token.id;
            if (id == tkWhitespace) {
                args[param].append(token.text, size_t(token.length));
            } else if (id == '(') {
                depth++;
                count = count < 1 ? 1 : count;
                args[param] += '(';
            } else if (id == ')' && depth > 0) {
                if (--depth == 0 && hasParen) {
                    listEnded = true;
                    break;
                }
                args[param] += ')';
            } else if (id == ',' && depth == top) {
                count = (count < 1 ? 1 : count) + 1;
                if (commasEnd)
                    break;
                args[param] += ',';
            } else if (id == tkEol || id == tkEof) {
                if (hasParen)
                    macroError(define, 7);
                else
                    terminator = id == tkEol ? '\n' : 0;
                listEnded = true;
                break;
            } else if (id == tkStatementSep && !hasParen) {
                terminator = ':';
                listEnded = true;
                break;
            } else {
                count = count < 1 ? 1 : count;
                // Blanks skipped while a define after them looked for its
                // "(" are not lost.
                if (token.wsBefore && !args[param].empty() && args[param].back() != ' ')
                    args[param] += ' ';
                if (id == tkStatementSep)
                    args[param] += ':';
                else
                    args[param].append(token.text, size_t(token.length));
            }
        }
        args[param] = trimBlanks(args[param]);
    }
    if (!listEnded) {
        // Every parameter has its argument and a comma asked for one more.
        macroError(define, 1);
        while (depth > 0) {
            lexerReadToken(&token, lfNoSuffix | lfKeepQuotes | lfNoDottedJoin);
            if (token.id == tkEol || token.id == tkEof)
                break;
            if (token.id == '(')
                depth++;
            else if (token.id == ')')
                depth--;
        }
    } else if (param < paramCount && !(variadic && param == paramCount - 1) && def.paramCount > 0) {
        macroError(define, 1);
    }

    // The list is collected: what the text does from here (a callback that
    // evaluates it, say) reads outside any argument list.
    defines.argDepth--;

    if (def.textCallback != nullptr) {
        MacroArgList list{};
        for (int32_t i = 0; i < def.paramCount && i < macroArgMax; i++)
            list.texts[i] = i < param && count > 0 ? const_cast<char *>(args[i].c_str()) : nullptr;
        list.count = count;
        int32_t errorId = 0;
        const char *text = def.textCallback(&list, &errorId);
        if (errorId != 0) {
            macroError(define, errorId);
            out.clear();
        } else {
            out = text != nullptr ? text : "";
        }
    } else {
        out.clear();
        for (const DefineToken *t = def.tokens; t != nullptr; t = t->next) {
            switch (t->kind) {
            case dtkParam:
                if (t->paramIndex < maxDefineParams)
                    out += args[t->paramIndex];
                break;
            case dtkParamString: {
                const std::string &arg = t->paramIndex < maxDefineParams ? args[t->paramIndex] : args[0];
                if (arg.empty()) {
                    out += "\"\"";
                    break;
                }
                out += "$\"";
                for (char c : arg) {
                    out += c;
                    if (c == '"')
                        out += '"';
                }
                out += '"';
                break;
            }
            default:
                out += t->text != nullptr ? t->text : "";
                break;
            }
        }
    }
    if (terminator > 0)
        out += char(terminator);
    return true;
}

// One expansion: the text of the define (its arguments substituted, or its
// callback's text) inserted as pending text; false when it is not expanded.
static bool insertMacroText(SymbolRecord *define)
{
    const DefinePart &def = define->def;
    std::string text;
    if (define->type == defineMacroType) {
        if (!expandWithArgs(define, text))
            return false;
    } else if (def.textCallback != nullptr) {
        MacroArgList list{};
        int32_t errorId = 0;
        const char *value = def.textCallback(&list, &errorId);
        text = value != nullptr ? value : "";
        if (def.flags & dfnString)
            text = "$\"" + text + "\"";
    } else {
        if (def.emptyParens != nullptr) {
            if (lexerCurrentChar(zqTrue) == '(') {
                lexerEatChar();
                if (lexerCurrentChar(zqTrue) == ')')
                    lexerEatChar();
                else
                    diagError(7, false, nullptr);
            } else if (defines.argDepth > 0 || (def.flags & dfnFunctionLike)) {
                return false;
            }
        }
        text = def.text != nullptr ? std::string(def.text, size_t(define->length)) : "";
    }
    return insertPending(text);
}

zqbool ppExpandMacro(SymbolRecord *define, SymbolRecord *expanding)
{
    LexerContext *ctx = lexerCurrent;
    bool nested = expandsAlready(define);
    bool recursion = define == expanding || nested || ++ppExpansionChain > expansionChainLimit ||
                     defines.argDepth >= argDepthLimit;
    if (!recursion) {
        defines.textTooLong = false;
        size_t depth = currentExpansions().size();
        if (insertMacroText(define)) {
            if (ctx->pendingCount > 0 && ctx->expandingDefine == nullptr)
                ctx->expandingDefine = define;
            // Expansions made while the arguments were read came before it.
            std::vector<OpenExpansion> &open = currentExpansions();
            if (open.size() > depth)
                open.resize(depth);
            if (defines.lastLength > 0)
                open.push_back({define, ctx->pendingCount - defines.lastLength, defines.lastLength});
            return zqTrue;
        }
        if (!defines.textTooLong)
            return zqFalse;
    }
    diagErrorAt(89, nullptr, 0, 0, nullptr);
    if (define != expanding && !nested) {
        // A recursion found by its bounds: what it has produced so far goes.
        ctx->pendingCount = 0;
        ctx->pendingPos = nullptr;
        ctx->expandingDefine = nullptr;
        ppForgetExpansions();
        ppExpansionChain = 0;
    }
    // After a recursion nothing more of the line is read as tokens.
    lexerSkipCharsToLineEnd();
    return zqTrue;
}
