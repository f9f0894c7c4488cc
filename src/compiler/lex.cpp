// lex: lexer contexts and character input, the tokenizer, the token
// interface with its ring of four tokens, and the echo of consumed tokens
// into the preprocessed output (-pp).
#include "lex.h"

#include <cstring>

#include "diag.h"
#include "dynstr.h"
#include "host.h"
#include "lex-decode.h"
#include "lex-number.h"
#include "pp.h"
#include "symb-lookup.h"

// Turns the characters of the current context into tokens. Characters come from the context's
// pending text first and then from the file buffer, and pass through a window of the current one
// and two peeked ones. lexerReadToken builds one token from that window into a ring slot, and the
// token interface reads, looks ahead at and leaves those slots. The readers work through
// lexerCurrent, so selecting another context redirects them all. A newly pushed context needs
// lexerInit before tokens are read from it, since that links the ring and marks its slots unread.
LexerContextStack lexerContextStack;
LexerContext *lexerCurrent = &lexerContextStack.slots[0];

namespace {

constexpr int32_t warnNameTruncated = 7;
constexpr int32_t warnStringTruncated = 9;
constexpr int32_t warnMissingQuote = 12;
constexpr int32_t warnSuffixIgnored = 44;
constexpr int32_t errBlockCommentOpen = 132;
constexpr int32_t errRecursionTooDeep = 27;

constexpr int32_t lineReadWindow = 1024;

struct LexerState {
    zqbool macroMark;              // the line text is inside a macro expansion
    std::string ppEchoLine;        // the -pp output line being assembled
    char narrowText[lexMaxStringChars + 1]; // lexerTokenText of a wide literal
    char lineBuffer[lineReadWindow + 1];    // the current line re-read for diagnostics
    int32_t overflowPushes;        // pushes beyond the last slot, refused
    zqbool noFileRead[lexContextSlots]; // text evaluations never read the file
};

LexerState lexer;

inline bool isLetter(int32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(int32_t c) { return c >= '0' && c <= '9'; }
inline bool isBlank(int32_t c) { return c == ' ' || c == '\t'; }
inline bool isNameChar(int32_t c) { return isLetter(c) || isDigit(c) || c == '_'; }

// The index is a pointer difference, so ctx must point into lexerContextStack.slots. The same
// index selects the entry of noFileRead that belongs to the context.
int32_t slotIndex(const LexerContext *ctx) { return (int32_t)(ctx - lexerContextStack.slots); }

// ---- character stream ----

void appendLineText(int32_t c, bool fromPending)
{
    LexerContext *ctx = lexerCurrent;
    // The brackets are written only where the source changes. File text "a", pending text "b" and
    // file text "c" give "a [Macro Expansion: b ] c".
    if (fromPending && !lexer.macroMark) {
        dynZstrAppend(&ctx->lineText, " [Macro Expansion: ");
        lexer.macroMark = zqTrue;
    } else if (!fromPending && lexer.macroMark) {
        dynZstrAppend(&ctx->lineText, " ] ");
        lexer.macroMark = zqFalse;
    }
    // Tested after the bracket switch, so a line end from the file still closes an open expansion
    // mark although it is not stored itself.
    if (c == 0 || c == 10 || c == 13)
        return;
    if (c < 32 && c != 9 && c != 11 && c != 12)
        c = '?';
    dynZstrAppendChar(&ctx->lineText, c);
}

// Reads up to one block of the input file into the buffer, decoding it by
// the file's encoding.
void refillBuffer(LexerContext *ctx)
{
    int32_t fileNumber = core.inputFile.fileNumber;
    // The position is taken before the read moves it on. lexerReadToken adds the distance into the
    // buffer to it to find a token's place in the file.
    ctx->bufFileOffset = hostFilePosition(fileNumber);
    switch (core.inputFile.encoding) {
    case encUtf8: srcDecodeUtf8(); break;
    case encUtf16Le: srcDecodeUtf16Le(); break;
    case encUtf16Be: srcDecodeUtf16Be(); break;
    case encUtf32Le: srcDecodeUtf32Le(); break;
    case encUtf32Be: srcDecodeUtf32Be(); break;
    default: {
        int32_t got = hostFileRead(fileNumber, ctx->buffer, lexBufferChars);
        // A failed read counts as an empty block. The terminator goes behind the last character
        // read, so the buffer needs one place more than lexBufferChars.
        if (got < 0)
            got = 0;
        ctx->buffer[got] = 0;
        ctx->bufLeft = got;
        ctx->bufPos = ctx->buffer;
        break;
    }
    }
}

// The character at the stream position: pending text first, then the file.
int32_t readChar()
{
    LexerContext *ctx = lexerCurrent;
    int32_t c;
    bool fromPending = ctx->pendingCount > 0;
    if (fromPending) {
        // The cast keeps bytes above 127 positive. Without it byte 255 could arrive as -1, which
        // the character window uses to mark an empty place.
        c = (unsigned char)*ctx->pendingPos;
    } else {
        // A refill needs an exhausted buffer, a context that may read the file, and a file not yet
        // at its end. Otherwise the result is 0, which every reader takes as the end of input; a
        // text evaluation gets there as soon as its pending text is used up.
        if (ctx->bufLeft <= 0 && !lexer.noFileRead[slotIndex(ctx)] &&
            !hostFileEof(core.inputFile.fileNumber))
            refillBuffer(ctx);
        c = ctx->bufLeft > 0 ? *ctx->bufPos : 0;
    }
    // The line text grows with each call, not with each step of the stream. The window therefore
    // reads a position once and keeps the result, or characters would appear twice.
    if (core.optionValues.debugInfo && core.includeDepth == 0)
        appendLineText(c, fromPending);
    return c;
}

// Moves the stream position one character on; an end of input is never passed.
void nextChar()
{
    LexerContext *ctx = lexerCurrent;
    if (ctx->pendingCount > 0) {
        ctx->pendingCount--;
        ctx->pendingPos++;
        // Records how many pending characters follow the one just passed: with 3 pending the count
        // drops to 2 and 2 is kept. A character from the file records -1 instead. currentCharAfter
        // works from this value once something has been peeked.
        ctx->lastTakenAfter = ctx->pendingCount;
        // With the last pending character passed, the define's text is over, and later names are
        // no longer read as part of it.
        if (ctx->pendingCount == 0)
            ctx->expandingDefine = nullptr;
    } else if (ctx->bufLeft > 0 && *ctx->bufPos != 0) {
        // Reached only on a non-zero character, so calls at the end of input change nothing and
        // the 0 is read again each time.
        ctx->bufLeft--;
        ctx->bufPos++;
        ctx->lastTakenAfter = -1;
        // Taking a character of the file itself starts this count again; characters of pending
        // text leave it as it is.
        ppExpansionChain = 0;
    }
}

// One more line of the file. A file of more lines than the counter holds
// stops at its last number with one error, instead of wrapping around.
void countLine(LexerContext *ctx)
{
    if (ctx->line < INT32_MAX) {
        ctx->line++;
        return;
    }
    if (!ctx->lineLimitReported) {
        ctx->lineLimitReported = zqTrue;
        diagErrorAt(-1, "Too many lines in the source file", ctx->line, 0, nullptr);
    }
}

void newLine()
{
    // Line breaks inside pending text are not lines of the file and must not move the line number.
    if (lexerCurrent->pendingCount == 0)
        countLine(lexerCurrent);
}

// ---- tokenizer helpers ----

void setText(LexToken *token, const char *text)
{
    size_t n = std::strlen(text);
    if (n > (size_t)lexTextSize - 1)
        n = lexTextSize - 1;
    std::memcpy(token->text, text, n);
    token->text[n] = 0;
    token->length = (int32_t)n;
}

// Appends one character; the text buffer bounds every token.
void storeChar(LexToken *token, int32_t c)
{
    // The last byte is kept for the terminator. A character that no longer fits is dropped
    // silently, so the callers that warn about long names and strings test their own limits first.
    if (token->length >= lexTextSize - 1)
        return;
    token->text[token->length++] = (char)c;
    token->text[token->length] = 0;
}

void makeLineEnd(LexToken *token, int32_t id)
{
    // Serves a fresh token and also a slot that held another token, which lexerReadRestOfLine
    // turns into the line end. Type and suffix are reset for that second case.
    token->id = id;
    token->tokenClass = tcDelimiter;
    token->dtype = (int32_t)typeNone;
    token->suffix = 0;
    if (id == tkEol)
        setText(token, "\n");
    else
        setText(token, "");
}

// Name characters after the first one; stored up to 128 characters of the
// whole name, then the optional type suffix.
void scanIdentifier(LexToken *token, int32_t &flags)
{
    bool warned = false;
    int32_t c = lexerCurrentChar(zqFalse);
    // The first character is taken without a test: the caller has seen a letter, an underscore or,
    // when a dotted name is continued, the point.
    do {
        lexerEatChar();
        if (token->length < lexMaxNameChars) {
            storeChar(token, c);
        } else if (!warned) {
            warned = true;
            if (!(flags & lfNoContinuation)) {
                diagWarning(warnNameTruncated, nullptr, 0, nullptr);
                // flags is a reference, so the caller keeps this bit. If the name then goes on
                // after a point, the second scan does not report the same name again.
                flags |= lfNoContinuation;
            }
        }
        c = lexerCurrentChar(zqFalse);
    } while (isNameChar(c) || (c == '.' && (flags & lfDotInName)));

    token->dtype = (int32_t)typeNone;
    token->suffix = 0;
    if (flags & lfNoSuffix)
        return;
    // c is now the character that ended the name. A negative type means it is no suffix and stays
    // in the stream for the next token.
    int32_t type = -1;
    switch (c) {
    case '!': type = btSingle; break;
    case '#':
        // "##" is token pasting, no suffix.
        if (lexerPeekChar(zqFalse) != '#')
            type = btDouble;
        break;
    case '$': type = btString; break;
    case '%': type = core.langIntTypes[0]; break;
    case '&': type = btLong; break;
    default: break;
    }
    if (type >= 0) {
        // The suffix is consumed but kept out of the text: "name$" gives the text "name", the type
        // btString and the suffix '$'. lexerCheckSuffix puts the two together again for its
        // message.
        lexerEatChar();
        token->dtype = type;
        token->suffix = c;
    }
}

// Whether a dotted continuation must stay apart: the name is a namespace, or
// one of the symbols found is a variable of a structure type (no pointer).
bool dotEndsName(LookupResult *found)
{
    if (found == nullptr)
        return false;
    if (found->symbol != nullptr && found->symbol->symClass == scNamespace)
        return true;
    // Two chains are walked: next leads through the lookup results, nextSame through the symbols
    // behind each one. A single structure variable anywhere in them is enough to keep the point
    // apart, since it may then be a member access.
    for (LookupResult *node = found; node != nullptr; node = node->next)
        for (SymbolRecord *sym = node->symbol; sym != nullptr; sym = sym->nextSame)
            if (sym->symClass == scVariable && typeBase(sym->type) == btStruct && typePtrDepth(sym->type) == 0)
                return true;
    return false;
}

// a.b continues as one name unless "a" is a namespace or a structure variable.
void joinDottedName(LexToken *token, int32_t flags, LookupResult *found)
{
    if (lexerCurrentChar(zqFalse) != '.' || dotEndsName(found))
        return;
    // Keeps the length of the part before the first point: "ab.cd" ends with the text "ab.cd" and
    // a dottedLen of 2. It must be noted before the scan, which appends to the same text.
    token->dottedLen = token->length;
    flags |= lfDotInName;
    scanIdentifier(token, flags);
    // The lookup for the first part is replaced, so id, class and symbols now describe the whole
    // dotted name.
    token->lookup = symtabLookupIdentifier(token->text, &token->id, &token->tokenClass);
}

// Reads a name; false when a define was expanded and the token must be read
// again.
bool readIdentifier(LexToken *token, int32_t flags)
{
    token->length = 0;
    token->dottedLen = 0;
    scanIdentifier(token, flags);

    // Directive names are searched in the context's alternative table alone and are never
    // expanded. Whatever is not a keyword there comes back as a plain identifier, and
    // token->lookup stays empty.
    if (flags & lfDirectiveLookup) {
        LookupResult *found = lexerCurrent->altTable != nullptr
                                  ? symtabLookupIn(lexerCurrent->altTable, token->text, zqFalse, zqFalse)
                                  : nullptr;
        if (found != nullptr && found->symbol != nullptr && found->symbol->symClass == scKeyword) {
            token->id = found->symbol->kw.tokenId;
            token->tokenClass = found->symbol->kw.tokenClass;
        } else {
            token->id = tkIdentifier;
            token->tokenClass = tcIdentifier;
        }
        return true;
    }
    if (flags & lfNoLookup) {
        token->id = tkIdentifier;
        token->tokenClass = tcIdentifier;
        return true;
    }
    token->lookup = symtabLookupIdentifier(token->text, &token->id, &token->tokenClass);
    if (flags & lfNoExpand)
        return true;
    // ppExpandMacro also receives the define whose text is being read at the moment. When it
    // returns false, the define's name goes on as an ordinary token.
    if (token->lookup != nullptr && token->lookup->symbol != nullptr &&
        token->lookup->symbol->symClass == scDefine &&
        ppExpandMacro(token->lookup->symbol, lexerCurrent->expandingDefine)) {
        // lexerReadToken keeps this mark over its restart, so the first token of the expansion is
        // set apart by a blank in the echo.
        token->wsBefore = zqTrue;
        return false;
    }
    if ((core.dialectMask & featDottedNames) && !(flags & lfNoDottedJoin))
        joinDottedName(token, flags, token->lookup);
    return true;
}

// Stores a pair of characters that belong together (an escape mark and its
// copy, a backslash and what it escapes, a doubled quote), or neither.
bool storePair(LexToken *token, int32_t first, int32_t second)
{
    // Half a pair at the limit would change the meaning of what follows: a lone backslash at the
    // end would bind the closing quote that quoteStringToken adds.
    if (token->length + 2 > lexMaxStringChars)
        return false;
    storeChar(token, first);
    storeChar(token, second);
    return true;
}

// "text", with doubled quotes for one; the escape mark 27 is doubled for the
// internal escape-coded form; a literal ends unclosed at the end of a line.
void readString(LexToken *token, int32_t flags, bool wide)
{
    bool keepQuotes = flags & lfKeepQuotes;
    // The caller must have set token->id already, because the id decides whether a backslash
    // escapes the next character.
    bool escaped = token->id == tkEscapedString;
    // Tells the echo that quotes and doubled quotes are already in the text, so that they are not
    // added a second time.
    token->sourceForm = keepQuotes ? zqTrue : zqFalse;
    bool truncated = false;
    auto dropped = [&]() {
        if (!truncated) {
            truncated = true;
            if (!(flags & lfNoContinuation)) {
                diagWarning(warnStringTruncated, nullptr, 0, nullptr);
                // One warning is enough for a literal. The bit also silences the missing quote
                // warning below for this literal, because flags is the function's own copy.
                flags |= lfNoContinuation;
            }
        }
    };
    auto ordinary = [&](int32_t ch) {
        lexerEatChar();
        if (token->length < lexMaxStringChars)
            storeChar(token, ch);
        else
            dropped();
    };

    if (keepQuotes)
        storeChar(token, '"');
    lexerEatChar();
    for (;;) {
        int32_t c = lexerCurrentChar(zqFalse);
        if (c == '"') {
            lexerEatChar();
            // The character after a quote decides. Another quote makes the pair stand for one, so
            // "a""b" yields a"b, or stays as written when quotes are kept; anything else ends the
            // literal and is left unread.
            if (lexerCurrentChar(zqFalse) != '"') {
                if (keepQuotes)
                    storeChar(token, '"');
                break;
            }
            lexerEatChar();
            if (keepQuotes ? !storePair(token, '"', '"') : token->length >= lexMaxStringChars)
                dropped();
            else if (!keepQuotes)
                storeChar(token, '"');
        } else if (c == 27) {
            lexerEatChar();
            // Text in source form has the mark once, as the file does. The other form doubles it,
            // and quoteStringToken reduces it to one again.
            if (keepQuotes) {
                if (token->length < lexMaxStringChars)
                    storeChar(token, 27);
                else
                    dropped();
            } else if (!storePair(token, 27, 27)) {
                dropped();
            }
        } else if (c == '\\') {
            // For a string, dottedLen has a second use: -1 records that a backslash occurred in
            // it.
            token->dottedLen = -1;
            // Without escapes the backslash is an ordinary character, and a quote after it closes
            // the literal. In an escaped string the backslash and the quote are stored together
            // and the literal goes on.
            if (!escaped) {
                ordinary(c);
                continue;
            }
            lexerEatChar();
            // The escaped character; an end of line or file still ends the literal.
            int32_t next = lexerCurrentChar(zqFalse);
            if (next == 0 || next == 10 || next == 13) {
                if (token->length < lexMaxStringChars)
                    storeChar(token, '\\');
                else
                    dropped();
                // The line end has not been eaten, so the next round of the loop meets it and ends
                // the literal there.
                continue;
            }
            lexerEatChar();
            if (!storePair(token, '\\', next))
                dropped();
        } else if (c == 0 || c == 13 || c == 10) {
            if (!(flags & (lfNoContinuation | lfNoSuffix)))
                diagWarning(warnMissingQuote, nullptr, 0, nullptr);
            // The line end stays in the stream and becomes the next token, which keeps the line
            // count right.
            break;
        } else {
            ordinary(c);
        }
    }
    token->dtype = wide ? btWstring : btZstring;
}

// /' ... '/ with nesting; an unclosed comment ends the input.
void skipBlockComment()
{
    lexerEatChar(); // the apostrophe
    // Counts the comments opened inside the outer one. In /' a /' b '/ c '/ the level rises to 1,
    // the first '/ brings it back to 0 and the second one returns.
    int32_t level = 0;
    for (;;) {
        int32_t c = lexerCurrentChar(zqTrue);
        if (c == 0) {
            diagErrorAt(errBlockCommentOpen, nullptr, lexerCurrent->line, 0, nullptr);
            return;
        }
        lexerEatChar();
        if (c == 13 || c == 10) {
            if (c == 13 && lexerCurrentChar(zqFalse) == 10)
                lexerEatChar();
            // Lines inside a comment produce no line end token, so lexerAdvance never sees them
            // and they are counted here.
            newLine();
        } else if (c == '\'') {
            if (lexerCurrentChar(zqFalse) == '/') {
                lexerEatChar();
                if (level == 0)
                    return;
                level--;
            }
        } else if (c == '/') {
            if (lexerCurrentChar(zqFalse) == '\'') {
                lexerEatChar();
                level++;
            }
        }
    }
}

// Operators and delimiters of one character, and the two-character operators
// "->", "<=", "<>", ">=", "=>". Returns false when a block comment was
// skipped and the token must be read again.
bool readOperator(LexToken *token, int32_t c, int32_t flags)
{
    // The character code is the token id unless a case below replaces it. A second character
    // changes id and text but not dtype: "<=" has the id tkLessEqual and keeps '<' as dtype.
    token->id = c;
    token->dtype = c;
    token->suffix = 0;
    token->length = 0;
    storeChar(token, c);
    lexerEatChar();
    auto second = [&](int32_t id, int32_t ch) {
        lexerEatChar();
        token->id = id;
        storeChar(token, ch);
    };
    switch (c) {
    case ' ': case '\t':
        token->tokenClass = tcDelimiter;
        token->id = tkWhitespace;
        // The first blank keeps its own character, while each further one, tab or space, is stored
        // as a space.
        while (isBlank(lexerCurrentChar(zqFalse))) {
            lexerEatChar();
            storeChar(token, ' ');
        }
        break;
    case '\'':
        token->tokenClass = tcDelimiter;
        // Only the apostrophe belongs to the token. The comment's text is still in the stream, for
        // the caller to skip or read as raw characters.
        token->id = tkComment;
        break;
    case '(': case ')': case ',': case '.': case ';': case '[': case ']': case '{': case '}':
        token->tokenClass = tcDelimiter;
        break;
    case '*': case '+': case '@': case '\\': case '^':
        token->tokenClass = tcOperator;
        break;
    case '-':
        token->tokenClass = tcOperator;
        // Blanks before the second character are passed over, so "- >" reads as "->" too. If no
        // operator follows, whitespaceSeen hands the skipped blank on to the next token.
        if (lexerCurrentChar(zqTrue) == '>')
            second(tkArrow, '>');
        break;
    case '/':
        token->tokenClass = tcOperator;
        // No blanks are skipped in this test: "/ '" is a division sign followed by a line comment,
        // not a block comment.
        if (!(flags & lfNoBlockComment) && lexerCurrentChar(zqFalse) == '\'') {
            skipBlockComment();
            token->wsBefore = zqTrue;
            return false;
        }
        break;
    case ':':
        token->tokenClass = tcDelimiter;
        token->id = tkStatementSep;
        break;
    case '<': {
        token->tokenClass = tcOperator;
        token->id = tkLess;
        int32_t n = lexerCurrentChar(zqTrue);
        if (n == '=')
            second(tkLessEqual, '=');
        else if (n == '>')
            second(tkNotEqual, '>');
        break;
    }
    case '>':
        token->tokenClass = tcOperator;
        token->id = tkGreater;
        // While the parser asks to stop at '>', the sign is left alone and a following '=' becomes
        // a token of its own.
        if (!(parser.exprFlags & efStopAtGreater) && lexerCurrentChar(zqTrue) == '=')
            second(tkGreaterEqual, '=');
        break;
    case '=':
        token->tokenClass = tcOperator;
        token->id = tkEq;
        if (lexerCurrentChar(zqTrue) == '>')
            second(tkImplies, '>');
        break;
    default:
        token->tokenClass = tcOther;
        break;
    }
    return true;
}

// ---- token interface helpers ----

void shiftLookahead()
{
    LexerContext *ctx = lexerCurrent;
    // The slot left behind is marked unread so that it is filled afresh when the ring comes round
    // to it. Callers must have lookaheadCount above 0, because lastRead always lies that many
    // places after current.
    ctx->current->id = tkUnread;
    ctx->lookaheadCount--;
    ctx->current = ctx->current->next;
}

// Reads the current token when its slot is unread (and runs the directive hook).
LexToken *currentToken(int32_t flags)
{
    LexerContext *ctx = lexerCurrent;
    if (ctx->current == nullptr)
        return nullptr;
    if (ctx->current->id == tkUnread) {
        lexerReadToken(ctx->current, flags);
        ppHashHook();
    }
    // Fetched again through lexerCurrent and not from ctx, so the result is whatever slot is
    // current once the hook has run.
    return lexerCurrent->current;
}

// The slot k places ahead, read with flags when unread. Every slot passed on
// the way is read too, so tokens always come from the stream in ring order;
// a k not above the count read ahead gives the last token read.
LexToken *lookahead(int32_t k, int32_t flags)
{
    if (currentToken(flags) == nullptr)
        return nullptr;
    LexerContext *ctx = lexerCurrent;
    // Slots already read keep their content; flags apply only to those filled now. Callers limit k
    // to 3, as a fourth step would land on the current token's slot.
    while (ctx->lookaheadCount < k) {
        ctx->lookaheadCount++;
        ctx->lastRead = ctx->lastRead->next;
        if (ctx->lastRead->id == tkUnread)
            lexerReadToken(ctx->lastRead, flags);
    }
    if (ctx->lastRead->id == tkUnread)
        lexerReadToken(ctx->lastRead, flags);
    return ctx->lastRead;
}

// A string token in source form: prefix, quotes, doubled inner quotes.
std::string quoteStringToken(const LexToken *token)
{
    std::string out;
    bool escaped = token->id == tkEscapedString;
    if (escaped)
        out += '!';
    else if (token->id == tkRawString)
        out += '$';
    out += '"';
    // In an escaped string a quote behind a backslash is already escaped and must not be doubled:
    // a\"b becomes !"a\"b", while the plain text a"b becomes "a""b". Two backslashes cancel each
    // other, so a quote after them is doubled again.
    bool afterBackslash = false;
    for (int32_t i = 0; i < token->length; i++) {
        char c = token->text[i];
        if (c == '"') {
            out += afterBackslash ? "\"" : "\"\"";
            afterBackslash = false;
        } else if (c == '\\') {
            out += c;
            afterBackslash = escaped && !afterBackslash;
        } else {
            out += c;
            afterBackslash = false;
            // The escape mark is doubled inside the token; the source has one.
            if (c == 27 && i + 1 < token->length && token->text[i + 1] == 27)
                i++;
        }
    }
    out += '"';
    return out;
}

void writeEchoLine(const std::string &text)
{
    hostFilePrint(core.ppFileNumber, text + "\r\n");
}

} // namespace

// ---- contexts ----

zqbool lexerPushContext()
{
    if (slotIndex(lexerCurrent) + 1 >= lexContextSlots) {
        // Nesting beyond the stack: the current slot is read on, unharmed.
        if (lexer.overflowPushes++ == 0)
            diagErrorAt(errRecursionTooDeep, nullptr, 0, 0, nullptr);
        // The caller goes on in the same slot and still has to pop once. The refused push has been
        // counted, and only the first of a run is reported.
        return zqFalse;
    }
    // This only selects the slot. Its ring, line number and buffer state are whatever was left in
    // it until lexerInit runs.
    lexerCurrent++;
    return zqTrue;
}

void lexerPopContext()
{
    // Pops are matched with refused pushes first. After two refused pushes, two pops leave
    // lexerCurrent alone and the third really leaves the slot; moving earlier would abandon a
    // context still in use.
    if (lexer.overflowPushes > 0) {
        lexer.overflowPushes--;
        return;
    }
    LexerContext *ctx = lexerCurrent;
    dynZstrSetLength(&ctx->pendingText, 0);
    ctx->pendingCount = 0;
    ctx->pendingPos = nullptr;
    ppForgetExpansions();
    if (core.includeDepth == 0)
        dynZstrSetLength(&ctx->lineText, 0);
    // The first slot is emptied like the others but never left, so lexerCurrent always points into
    // the stack.
    if (slotIndex(ctx) > 0)
        lexerCurrent--;
}

void lexerInit(zqbool noPpInit, int32_t inherit)
{
    // A start at include depth 0 that inherits nothing begins again at the first slot and forgets
    // pushes refused earlier.
    if (core.includeDepth == 0 && inherit == 0) {
        lexerCurrent = &lexerContextStack.slots[0];
        lexer.overflowPushes = 0;
    }
    LexerContext *ctx = lexerCurrent;
    LexerContext *prev = slotIndex(ctx) > 0 ? ctx - 1 : nullptr;
    bool inherited = inherit != 0 && prev != nullptr;

    ctx->lookaheadCount = 0;
    for (int32_t i = 0; i < 4; i++) {
        // Links the four slots into a circle, 0 to 1 to 2 to 3 and back to 0.
        ctx->ring[i].next = &ctx->ring[(i + 1) % 4];
        ctx->ring[i].id = tkUnread;
        ctx->ring[i].text[0] = 0;
        ctx->ring[i].length = 0;
        ctx->ring[i].lookup = nullptr;
        ctx->ring[i].sourceForm = zqFalse;
    }
    ctx->current = ctx->lastRead = &ctx->ring[0];
    // -1 marks an empty place in the window. 0 cannot serve for that, as it is the end of input.
    ctx->curChar = ctx->peekChar1 = ctx->peekChar2 = -1;
    if (inherited) {
        // An inherited context goes on with the outer line number and position, so reports made
        // while reading its text point at the source line that caused it.
        ctx->line = prev->line;
        ctx->ppDepth = prev->ppDepth;
        ctx->expandingDefine = prev->expandingDefine;
    } else {
        ctx->line = 1;
        ctx->ppDepth = 0;
        ctx->expandingDefine = nullptr;
    }
    // No token has been left yet. lexerEchoToken recognises the start of a file by this -1.
    ctx->prevId = -1;
    ctx->bufLeft = 0;
    ctx->pendingCount = 0;
    ctx->pendingPos = nullptr;
    dynZstrEmpty(&ctx->pendingText);
    ctx->lastTakenAfter = ctx->tokenStartAfter = -1;
    ppForgetExpansions();
    // For an undecoded file bufPos stays null until the first refill, and lexerReadToken tests for
    // that before it calculates an offset.
    ctx->bufPos = (!inherited && core.inputFile.encoding == encNone) ? nullptr : ctx->buffer;
    ctx->buffer[0] = 0;
    if (inherited) {
        ctx->bufFileOffset = prev->bufFileOffset;
        ctx->tokenFileOffset = prev->tokenFileOffset;
    } else {
        ctx->bufFileOffset = 0;
        ctx->tokenFileOffset = 0;
    }
    if (core.includeDepth == 0 || inherit == -1) {
        dynZstrEmpty(&ctx->lineText);
        lexer.macroMark = zqFalse;
    }
    ctx->whitespaceSeen = zqFalse;
    ctx->lineLimitReported = zqFalse;
    // A text evaluation reads its pending text only, never the file.
    lexer.noFileRead[slotIndex(ctx)] = inherit != 0 ? zqTrue : zqFalse;
    if (!noPpInit && !inherit)
        ppStartup();
}

void lexerEnd()
{
    // Echo text not yet written by a line end or end of file token is discarded here.
    lexer.ppEchoLine.clear();
    ppShutdown();
}

// ---- characters ----

void lexerEatChar()
{
    LexerContext *ctx = lexerCurrent;
    // With nothing peeked the stream still stands on the current character and has to move. With
    // something peeked it has already moved, so only the window shifts: 'a' with 'b' and 'c'
    // peeked becomes 'b' with 'c' peeked.
    if (ctx->peekChar1 == -1) {
        nextChar();
        ctx->curChar = -1;
    } else {
        ctx->curChar = ctx->peekChar1;
        ctx->peekChar1 = ctx->peekChar2;
        ctx->peekChar2 = -1;
    }
}

int32_t lexerCurrentChar(zqbool skipBlanks)
{
    LexerContext *ctx = lexerCurrent;
    if (ctx->curChar == -1)
        ctx->curChar = readChar();
    if (skipBlanks)
        while (isBlank(ctx->curChar)) {
            ctx->whitespaceSeen = zqTrue;
            lexerEatChar();
            // The eaten blank may have been followed by a peeked character, which is then current
            // already; a read is needed only when the place is empty.
            if (ctx->curChar == -1)
                ctx->curChar = readChar();
        }
    return ctx->curChar;
}

int32_t lexerPeekChar(zqbool skipBlanks)
{
    LexerContext *ctx = lexerCurrent;
    if (ctx->curChar == -1)
        ctx->curChar = readChar();
    if (ctx->peekChar1 == -1) {
        // The stream is moved off the current character, which lives on in curChar alone. From
        // here on the stream stands on the last peeked character.
        nextChar();
        ctx->peekChar1 = readChar();
    }
    if (skipBlanks)
        while (isBlank(ctx->peekChar1)) {
            ctx->whitespaceSeen = zqTrue;
            // Blanks are removed from the window for good, while the current character stays. A
            // second peeked character moves up before the stream is asked for more.
            if (ctx->peekChar2 != -1) {
                ctx->peekChar1 = ctx->peekChar2;
                ctx->peekChar2 = -1;
            } else {
                nextChar();
                ctx->peekChar1 = readChar();
            }
        }
    return ctx->peekChar1;
}

int32_t lexerPeekChar2()
{
    LexerContext *ctx = lexerCurrent;
    if (ctx->peekChar1 == -1)
        lexerPeekChar(zqFalse);
    if (ctx->peekChar2 == -1) {
        nextChar();
        ctx->peekChar2 = readChar();
    }
    return ctx->peekChar2;
}

// ---- tokenizer ----

// The place of the character in curChar (see LexerContext::lastTakenAfter):
// the stream stands on it, or moved past it and the one or two peeked after.
static int32_t currentCharAfter(const LexerContext *ctx)
{
    // All three ways give the same answer for the same character. For pending "abc" with 'a'
    // current, nothing peeked gives 3 - 1 = 2, 'b' peeked gives lastTakenAfter 2, and 'c' peeked
    // as well gives 1 + 1 = 2.
    if (ctx->peekChar1 == -1)
        return ctx->pendingCount > 0 ? ctx->pendingCount - 1 : -1;
    if (ctx->peekChar2 == -1)
        return ctx->lastTakenAfter;
    return ctx->lastTakenAfter >= 0 ? ctx->lastTakenAfter + 1 : -1;
}

void lexerReadToken(LexToken *token, int32_t flags)
{
    LexerContext *ctx = lexerCurrent;
    // Blanks skipped while peeking for the previous token belong before this one. The flag is
    // taken over and cleared, so they count once.
    token->wsBefore = ctx->whitespaceSeen;
    ctx->whitespaceSeen = zqFalse;
    // The slot counts as read from here on: a report made while it is being
    // filled must not start reading it again.
    token->id = tkEof;

    for (;;) { // restart point: after an expanded define or a block comment
        token->text[0] = 0;
        token->length = 0;
        token->lookup = nullptr;
        token->dottedLen = 0;
        token->suffix = 0;
        token->sourceForm = zqFalse;
        bool continuation = false;
        int32_t c;

        for (;;) {
            c = lexerCurrentChar(zqFalse);
            if (c == 0) {
                makeLineEnd(token, tkEof);
                return;
            }
            if (isBlank(c)) {
                token->wsBefore = zqTrue;
                // With lfWhitespace a blank becomes a token, except on a continued line, where
                // everything up to the line end is ignored.
                if ((flags & lfWhitespace) && !continuation)
                    break;
                lexerEatChar();
            } else if (c == 13 || c == 10) {
                lexerEatChar();
                if (c == 13 && lexerCurrentChar(zqFalse) == 10)
                    lexerEatChar();
                if (!continuation) {
                    makeLineEnd(token, tkEol);
                    return;
                }
                token->wsBefore = zqTrue;
                // A continued line end yields no token, so it is counted here; a tkEol is counted
                // when lexerAdvance leaves it.
                newLine();
                continuation = false;
            } else if (c == '_') {
                if (continuation) {
                    lexerEatChar();
                } else if (flags & lfNoContinuation) {
                    break;
                } else {
                    // An underscore continues the line only when it stands alone. Before a name
                    // character, as in "_a", or before "##" it starts a name.
                    int32_t next = lexerPeekChar(zqFalse);
                    if (isNameChar(next) || (next == '#' && lexerPeekChar2() == '#'))
                        break;
                    lexerEatChar();
                    continuation = true;
                }
            } else if (continuation) {
                lexerEatChar(); // the rest of a continued line is ignored
            } else {
                break;
            }
        }

        // Token start.
        ctx->tokenStartAfter = currentCharAfter(ctx);
        // The offset counts characters, which are bytes only in an undecoded file;
        // lexerCurrentLineText relies on it for such files alone. It treats the value as
        // zero-based and seeks to the value plus 1.
        ctx->tokenFileOffset =
            ctx->bufPos != nullptr ? ctx->bufFileOffset + (ctx->bufPos - ctx->buffer) - 1 : 0;
        bool wide = core.inputFile.encoding != encNone;

        if ((c == '!' || c == '$') && lexerPeekChar(zqFalse) == '"') {
            // Eating the prefix makes the peeked quote the current character, which is where
            // readString starts.
            lexerEatChar();
            token->tokenClass = tcString;
            token->id = c == '!' ? tkEscapedString : tkRawString;
            token->dtype = (int32_t)typeNone;
            if (flags & lfKeepQuotes)
                storeChar(token, c);
            readString(token, flags, wide);
            return;
        }
        if (c == '"') {
            token->tokenClass = tcString;
            token->id = core.escapeStrings ? tkEscapedString : tkString;
            token->dtype = (int32_t)typeNone;
            readString(token, flags, wide);
            return;
        }
        if (c == '&') {
            // The letter alone decides. The '&' is not eaten before the call, because
            // lexerReadNumber recognises the radix form by it.
            int32_t n = lexerPeekChar(zqFalse);
            if (n == 'H' || n == 'h' || n == 'O' || n == 'o' || n == 'B' || n == 'b') {
                lexerReadNumber(token, flags);
            } else {
                lexerEatChar();
                token->tokenClass = tcOperator;
                token->id = '&';
                token->dtype = '&';
                setText(token, "&");
            }
            return;
        }
        // A point directly before a digit starts a fraction, and blanks between them are skipped,
        // so ". 5" reads as .5. With either flag set the point stays a delimiter.
        if (c == '.' && !(flags & (lfNoContinuation | lfNoSuffix)) && isDigit(lexerPeekChar(zqTrue))) {
            lexerReadNumber(token, flags);
            return;
        }
        if (isDigit(c)) {
            lexerReadNumber(token, flags);
            return;
        }
        if (isLetter(c) || c == '_') {
            if (readIdentifier(token, flags))
                return;
            // The loop starts over instead of calling itself, so a long chain of defines does not
            // deepen the call stack.
            continue;
        }
        if (readOperator(token, c, flags))
            return;
    }
}

// ---- token interface ----

int32_t lexerTokenId(int32_t flags)
{
    LexToken *token = currentToken(flags);
    return token != nullptr ? token->id : tkEof;
}

int32_t lexerTokenClass(int32_t flags)
{
    LexToken *token = currentToken(flags);
    return token != nullptr ? token->tokenClass : tcDelimiter;
}

int32_t lexerLookaheadId(int32_t k, int32_t flags)
{
    // The ring has four slots, the current token and three ahead. A k outside 1 to 3 gives 0
    // without reading anything.
    if (k < 1 || k > 3)
        return 0;
    LexToken *token = lookahead(k, flags);
    return token != nullptr ? token->id : tkEof;
}

int32_t lexerLookaheadClass(int32_t k, int32_t flags)
{
    if (k < 1 || k > 3)
        return 0;
    LexToken *token = lookahead(k, flags);
    return token != nullptr ? token->tokenClass : tcDelimiter;
}

void lexerAdvance(int32_t flags)
{
    // The order matters from here on: suffix check, echo, line count and prevId all use the token
    // being left, and with nothing read ahead the next read overwrites that same slot.
    LexToken *left = currentToken(flags);
    if (left == nullptr)
        return;
    lexerCheckSuffix(flags);
    // The suffix tests were meant for the token being left and must not reach the reading of the
    // next one.
    flags &= ~(lfCheckSuffix | lfCheckSuffixDialect | lfCheckSuffixNotString);

    LexerContext *ctx = lexerCurrent;
    if (core.ppFileNumber > 0 && ctx->ppDepth == 0)
        lexerEchoToken();
    if (left->id == tkEol && ctx->pendingCount == 0)
        countLine(ctx);
    ctx->prevId = left->id;
    if (ctx->lookaheadCount == 0)
        lexerReadToken(ctx->current, flags);
    else
        shiftLookahead();
    ppHashHook();
}

zqbool lexerEatToken(int32_t id, int32_t flags)
{
    // The current token is read with flags 0; the caller's flags take effect only for the token
    // after it.
    if (lexerTokenId(0) != id)
        return zqFalse;
    lexerAdvance(flags);
    return zqTrue;
}

zqbool lexerEatName(const char *name, int32_t flags)
{
    int32_t cls = lexerTokenClass(0);
    if (cls != tcIdentifier && cls != tcKeyword && cls != tcSharedKeyword)
        return zqFalse;
    const LexToken *token = lexerCurrent->current;
    for (int32_t i = 0;; i++) {
        char c = token->text[i];
        // Only the token is folded to capitals, so name has to be given in capitals: "Define"
        // matches "DEFINE". The terminators are compared too, so a mere beginning of a name does
        // not match.
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        if (c != name[i])
            return zqFalse;
        if (c == 0)
            break;
    }
    lexerAdvance(flags);
    return zqTrue;
}

void lexerTakeText(std::string &dest, int32_t flags)
{
    currentToken(flags);
    // The text is copied before the advance, which may fill the same slot with the next token.
    dest = lexerTokenText();
    lexerAdvance(flags);
}

const char *lexerTokenText()
{
    const LexToken *token = lexerCurrent->current;
    if (token == nullptr || token->id == tkUnread)
        return "";
    // Either result points into storage that is reused: the slot when the token is left,
    // narrowText at the next wide token. A caller that needs the text longer must copy it.
    if (token->dtype == btWstring) {
        // Wide characters are one byte here: the narrow copy is the same bytes.
        int32_t n = token->length < lexMaxStringChars ? token->length : lexMaxStringChars;
        std::memcpy(lexer.narrowText, token->text, (size_t)n);
        lexer.narrowText[n] = 0;
        return lexer.narrowText;
    }
    return token->text;
}

void lexerReadRestOfLine(int32_t stopChar, std::string *dest, zqbool skipOnly)
{
    bool keep = !skipOnly && dest != nullptr;
    if (keep)
        dest->clear();
    LexToken *token = currentToken(0);
    if (token == nullptr)
        return;
    LexerContext *ctx = lexerCurrent;
    auto endsLine = [&](const LexToken *t) {
        return t->id == tkEof || t->id == tkEol || (stopChar >= 0 && t->id == stopChar);
    };
    bool first = true;
    // Tokens read ahead have already left the character stream, so they are used up as tokens
    // before the rest can be taken as raw characters.
    while (ctx->lookaheadCount > 0) {
        // A line end or stop token among them stays current, and nothing behind it is touched.
        if (endsLine(ctx->current))
            return;
        if (keep) {
            // Blanks between tokens read ahead stay in the text.
            if (!first && ctx->current->wsBefore)
                *dest += ' ';
            *dest += lexerTokenText();
        }
        first = false;
        shiftLookahead();
    }
    token = ctx->current;
    if (token->id == tkUnread)
        lexerReadToken(token, 0);
    if (endsLine(token))
        return;
    if (keep) {
        if (!first && token->wsBefore)
            *dest += ' ';
        *dest += lexerTokenText();
    }

    // The rest of the line as raw characters.
    for (;;) {
        // From here nothing is tokenized: defines are not expanded, and blanks and quotes go into
        // the text as they stand.
        int32_t c = lexerCurrentChar(zqFalse);
        if (c == 0) {
            makeLineEnd(token, tkEof);
            return;
        }
        if (c == 13 || c == 10) {
            lexerEatChar();
            if (c == 13 && lexerCurrentChar(zqFalse) == 10)
                lexerEatChar();
            // The slot becomes the line end, so the caller finds a tkEol as its current token. The
            // line is counted only when lexerAdvance leaves it.
            makeLineEnd(token, tkEol);
            return;
        }
        if (c == stopChar) {
            // Read again as the first character of the next token; nothing
            // of the token it replaces (suffix, symbols) stays with it.
            token->id = stopChar;
            token->tokenClass = tcDelimiter;
            token->dtype = stopChar;
            token->suffix = 0;
            token->lookup = nullptr;
            char text[2] = {(char)stopChar, 0};
            setText(token, text);
            return;
        }
        lexerEatChar();
        if (keep)
            *dest += (char)c;
    }
}

void lexerSkipCharsToLineEnd()
{
    // Works on characters only: the current token keeps its content and the line break stays
    // unread, unlike in lexerReadRestOfLine.
    for (;;) {
        int32_t c = lexerCurrentChar(zqFalse);
        if (c == 0 || c == '\n' || c == '\r')
            return;
        lexerEatChar();
    }
}

void lexerSkipRestOfLine()
{
    lexerReadRestOfLine(-1, nullptr, zqTrue);
}

void lexerCheckSuffix(int32_t flags)
{
    LexToken *token = lexerCurrent->current;
    if (token == nullptr || token->id == tkUnread || token->suffix == 0 ||
        !(flags & (lfCheckSuffix | lfCheckSuffixDialect | lfCheckSuffixNotString)))
        return;
    // With several flags set the first test wins. lfCheckSuffix always warns, and
    // lfCheckSuffixDialect warns unless the dialect has featSuffixRules. In the last form '$' is
    // kept under those rules; without them it is removed, with a warning only if wfSuffix is on,
    // and other suffixes always warn.
    bool rules = core.dialectMask & featSuffixRules;
    bool warn = false;
    bool clear = false;
    if (flags & lfCheckSuffix) {
        warn = true;
    } else if (flags & lfCheckSuffixDialect) {
        warn = !rules;
    } else if (rules) {
        warn = token->suffix != '$';
    } else if (token->suffix == '$') {
        warn = core.optionValues.warnFlags & wfSuffix;
        clear = true;
    } else {
        warn = true;
    }
    if (warn) {
        std::string text = "in '";
        text += token->text;
        text += (char)token->suffix;
        text += "'";
        diagWarning(warnSuffixIgnored, text.c_str(), 0, nullptr);
        clear = true;
    }
    // A warning always removes the suffix and its type as well, so a second check of the same
    // token finds nothing to report.
    if (clear) {
        token->dtype = (int32_t)typeNone;
        token->suffix = 0;
    }
}

void lexerEchoToken()
{
    const LexToken *token = lexerCurrent->current;
    if (token == nullptr || token->id == tkUnread || token->id == tkComment || token->id == tkRem)
        return;
    if (token->id == tkEol || token->id == tkEof) {
        // An end of line with nothing assembled is written only straight after another line end or
        // at the start, so two line ends in a row keep one empty line in the output.
        int32_t prev = lexerCurrent->prevId;
        if (!lexer.ppEchoLine.empty()) {
            writeEchoLine(lexer.ppEchoLine);
            lexer.ppEchoLine.clear();
        } else if (token->id == tkEol && (prev == tkEol || prev == -1)) {
            // An empty source line (also the file's first) stays an empty line.
            writeEchoLine("");
        }
        return;
    }
    // A whitespace token is its own blanks: no blank goes before it.
    if (token->wsBefore && token->id != tkWhitespace)
        lexer.ppEchoLine += ' ';
    // A string read with its quotes kept is already in source form.
    if ((token->id == tkString || token->id == tkEscapedString || token->id == tkRawString) &&
        !token->sourceForm)
        lexer.ppEchoLine += quoteStringToken(token);
    else
        lexer.ppEchoLine.append(token->text, (size_t)token->length);
}

std::string lexerSourceText(const LexToken *token)
{
    // Applies the same test as the echo, but returns the text of any token without the blank
    // before it and without touching the line being assembled.
    bool literal = token->id == tkString || token->id == tkEscapedString || token->id == tkRawString;
    if (literal && !token->sourceForm)
        return quoteStringToken(token);
    return std::string(token->text, (size_t)token->length);
}

void lexerEchoText(const char *text)
{
    // The text joins the line being assembled and is written with it at the next line end or end
    // of file token.
    if (text != nullptr)
        lexer.ppEchoLine += text;
}

std::string lexerCurrentLineText(std::string &marker, zqbool trim)
{
    // Token offsets match file bytes only when nothing was decoded. This return and the next leave
    // marker as the caller passed it.
    if (core.inputFile.encoding != encNone)
        return "";
    int32_t fileNumber = core.inputFile.fileNumber;
    int64_t saved = hostFilePosition(fileNumber);
    if (saved <= 0)
        return "";
    int64_t tokenOffset = lexerCurrent->tokenFileOffset;
    // Puts the token in the middle of the window: offset 2000 starts at 1488 and leaves the token
    // at 512. Near the start of the file the window begins at 0, so offset 100 leaves it at 100.
    // Of a very long line only the part inside the window is found.
    int64_t start = tokenOffset - lineReadWindow / 2;
    if (start < 0)
        start = 0;
    int32_t got = 0;
    if (hostFileSeek(fileNumber, start + 1))
        got = hostFileRead(fileNumber, lexer.lineBuffer, lineReadWindow);
    // The next refill reads from the file's current position, so it has to be put back even when
    // the seek or the read failed.
    hostFileSeek(fileNumber, saved);
    if (got < 0)
        got = 0;
    lexer.lineBuffer[got] = 0;

    // Back from the token to the line's start: that count is the token's column.
    int32_t tokenPos = (int32_t)(tokenOffset - start);
    // A short read can end before the token; without this limit the search for the line start
    // would look at stale bytes.
    if (tokenPos > got)
        tokenPos = got;
    int32_t lineStart = tokenPos;
    while (lineStart > 0 && lexer.lineBuffer[lineStart - 1] != 13 && lexer.lineBuffer[lineStart - 1] != 10)
        lineStart--;
    int32_t column = tokenPos - lineStart;
    int32_t lineEnd = lineStart;
    while (lineEnd < got && lexer.lineBuffer[lineEnd] != 0 && lexer.lineBuffer[lineEnd] != 13 &&
           lexer.lineBuffer[lineEnd] != 10)
        lineEnd++;
    std::string line(lexer.lineBuffer + lineStart, (size_t)(lineEnd - lineStart));

    marker.clear();
    // Tabs of the line are repeated in the marker, so the caret lands under the token whatever tab
    // width the output uses.
    for (int32_t i = 0; i < column; i++)
        marker += (i < (int32_t)line.size() && line[i] == '\t') ? '\t' : ' ';
    if (trim) {
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            line.clear();
        } else {
            line.erase(line.find_last_not_of(" \t") + 1);
            line.erase(0, first);
        }
    }
    marker += '^';
    return line;
}
