// parser-kw-file: OPEN, CLOSE, SEEK, PUT #, GET #, LOCK, UNLOCK and NAME as
// statements and, with their arguments in parentheses, as functions giving
// the runtime's error code; SEEK() as the position; INPUT() and WINPUT() read
// characters. Each form is one runtime call.
#include <cctype>
#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser.h"
#include "rtl.h"
#include "symb.h"

// The kinds of OPEN: a file, the devices, and the qb dialect's short form.
enum OpenKind : int32_t {
    // The kind goes to rtlBuildFileOpen as it stands; okFile is what parseOpen keeps when no
    // device word is found.
    okFile = 0,
    okCons = 1,
    okErr = 2,
    okPipe = 3,
    okScrn = 4,
    okLpt = 5,
    okCom = 6,
    // Set for the whole qb dialect, where parseOpen looks for no device words; like okFile it may
    // turn into the short form.
    okQb = 7,
};

// OPEN ... FOR mode.
enum OpenMode : int32_t {
    // These numbers are written into the generated runtime call as integer constants, so
    // renumbering them changes what compiled programs pass.
    omBinary = 0,
    omRandom = 1,
    omInput = 2,
    omOutput = 3,
    omAppend = 4,
};

static SyntaxNode *integerConst(int64_t value) {
    return astMakeIntConst(value, btInteger, nullptr);
}

// The upper-cased text of the current token.
static std::string upperToken() {
    std::string text = lexerTokenText();
    // The cast keeps toupper defined for bytes above 127, which are negative where char is signed.
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Compares the text rather than the token id, so word must be given in upper case.
static bool tokenIs(const char *word) {
    return upperToken() == word;
}

// ['#'] file number; a missing number is error 327 and 0.
static SyntaxNode *parseFileNum() {
    lexerEatToken('#', lfNone);
    SyntaxNode *number = exprParse();
    if (number == nullptr) {
        diagError(327, false, nullptr);
        // The zero lets parsing go on after the error; callers use the result without a null test.
        return astZeroValueFor(btInteger, nullptr);
    }
    return number;
}

// ACCESS and LOCK operands: WRITE 2, READ 1, READ WRITE 3, anything else 0.
static int64_t readWriteValue() {
    if (lexerTokenId(lfNone) == kwWrite) {
        lexerAdvance(lfCheckSuffix);
        return 2;
    }
    // WRITE is known by its token id but READ by its text. For READ WRITE, READ is skipped first,
    // then WRITE turns the 1 into 3. When neither word is there, no token is consumed.
    if (!tokenIs("READ"))
        return 0;
    lexerAdvance(lfCheckSuffix);
    if (lexerTokenId(lfNone) == kwWrite) {
        lexerAdvance(lfCheckSuffix);
        return 3;
    }
    return 1;
}

// A ',' the function form allows after each clause of OPEN.
static void optionalComma(zqbool isFunction) {
    if (isFunction)
        lexerEatToken(',', lfNone);
}

// OPEN mode [#]file, name [, [length] [, [access] [, lock]]] after the mode.
static SyntaxNode *parseOpenShort(SyntaxNode *modeText, zqbool isFunction) {
    // What parseOpen read as the file name turned out to be the mode, so it arrives here as
    // modeText and the real name follows the file number.
    SyntaxNode *file = parseFileNum();
    kwRequireComma();
    SyntaxNode *name = exprOrError(btString);
    SyntaxNode *length = nullptr, *access = nullptr, *lock = nullptr;
    SyntaxNode **places[] = {&length, &access, &lock};
    // Each round eats one comma and fills one place. For , , "W" the first round sees a second
    // comma and leaves length null, the next sets access to "W", and the third finds no comma and
    // stops with lock null.
    for (SyntaxNode **place : places) {
        if (!lexerEatToken(',', lfNone))
            break;
        if (lexerTokenId(lfNone) == ',')
            continue;
        *place = exprOrError(place == &length ? uint32_t(btInteger) : uint32_t(btString));
    }
    if (length == nullptr)
        length = integerConst(0);
    if (access == nullptr)
        access = astMakeZstrLiteral("");
    if (lock == nullptr)
        lock = astMakeZstrLiteral("");
    if (isFunction)
        kwRequireClose();
    // Tested after the closing parenthesis, so a refused OPEN has still had its operands read. The
    // trees belong to this function until the runtime call is built, hence the discards.
    if (name == nullptr || modeText == nullptr) {
        astDiscardTree(name);
        astDiscardTree(modeText);
        astDiscardTree(file);
        astDiscardTree(length);
        astDiscardTree(access);
        astDiscardTree(lock);
        return nullptr;
    }
    return rtlBuildFileOpenShort(name, modeText, access, lock, file, length, isFunction);
}

// The mode word after FOR, or -1.
static int32_t openModeWord() {
    static const struct {
        const char *word;
        int32_t mode;
    } modes[] = {{"INPUT", omInput},   {"OUTPUT", omOutput}, {"BINARY", omBinary},
                 {"RANDOM", omRandom}, {"APPEND", omAppend}};
    std::string word = upperToken();
    for (const auto &row : modes)
        if (word == row.word)
            return row.mode;
    // Below every OpenMode value, so the caller can test for a negative mode.
    return -1;
}

// OPEN, with its keyword skipped: the long form (name FOR mode ... AS file),
// the devices, the short form; null when refused.
static SyntaxNode *parseOpen(zqbool isFunction) {
    int32_t kind = okFile;
    if (coreOptionGet(optDialect) == dlQb) {
        kind = okQb;
    } else {
        static const struct {
            const char *word;
            int32_t kind;
        } devices[] = {{"CONS", okCons}, {"PIPE", okPipe}, {"SCRN", okScrn},
                       {"LPT", okLpt},   {"COM", okCom}};
        std::string word = upperToken();
        // ERR is matched by text alone. The other device words count only when the lexer found no
        // symbol under that name, so a program's own variable called COM is still read as a file
        // name expression.
        if (word == "ERR") {
            kind = okErr;
            lexerAdvance(lfCheckSuffix);
        } else if (lexerCurrent->current->lookup == nullptr) {
            for (const auto &row : devices)
                if (word == row.word) {
                    kind = row.kind;
                    lexerAdvance(lfCheckSuffix);
                    break;
                }
        }
    }
    // The device word stands before the parenthesis, as in OPEN CONS (...), so this must come
    // after the word has been skipped.
    if (isFunction)
        kwRequireOpen();

    SyntaxNode *name;
    // These three devices take no name; the literal keeps name from being null, which would be
    // treated as a refusal at the end.
    if (kind == okCons || kind == okErr || kind == okScrn) {
        name = astMakeZstrLiteral("");
    } else {
        name = exprOrError(btString);
        if (kind == okFile || kind == okQb) {
            bool isShort;
            if (isFunction) {
                // In a function call a comma may follow the name in the long form too, so the
                // token after it decides: OPEN("f", FOR INPUT, AS 1) is long, while OPEN("R", 1,
                // "f") is short because 1 starts no long-form clause.
                lexerEatToken(',', lfNone);
                int32_t id = lexerTokenId(lfNone);
                isShort = id != kwFor && id != kwAccess && id != kwAs && !tokenIs("ACCESS");
            } else {
                // In the statement the comma alone tells the forms apart, since the long form has
                // none after the name.
                isShort = lexerEatToken(',', lfNone);
            }
            // parseOpenShort takes over the name tree and also requires the closing parenthesis.
            if (isShort)
                return parseOpenShort(name, isFunction);
        } else if (isFunction) {
            lexerEatToken(',', lfNone);
        }
    }

    // An OPEN without FOR is random access.
    int32_t mode = omRandom;
    if (lexerTokenId(lfNone) == kwFor) {
        lexerAdvance(lfCheckSuffix);
        mode = openModeWord();
        if (mode < 0) {
            // OPEN f FOR UPDATE: refused whole, so nothing of it is read again.
            diagError(17, false, nullptr);
            astDiscardTree(name);
            parseRecoverTo(isFunction ? ')' : -1, isFunction, lfNone, zqFalse);
            return nullptr;
        }
        lexerAdvance(lfCheckSuffix);
        optionalComma(isFunction);
    }

    SyntaxNode *encoding = nullptr;
    // Read only for the text modes. After FOR BINARY the word ENCODING stays unread, matches no
    // later clause and ends in error 5 at the AS test.
    if (lexerTokenId(lfNone) == kwEncoding && coreOptionGet(optDialect) != dlQb &&
        (mode == omInput || mode == omOutput || mode == omAppend)) {
        lexerAdvance(lfCheckSuffix);
        encoding = exprOrError(btString);
        optionalComma(isFunction);
    }

    int64_t access = 0;
    if (tokenIs("ACCESS")) {
        lexerAdvance(lfCheckSuffix);
        access = readWriteValue();
        optionalComma(isFunction);
    }

    int64_t lock = 0;
    // SHARED leaves lock at 0, the same value as no clause at all, while LOCK READ WRITE gives 3.
    if (lexerTokenId(lfNone) == kwShared) {
        lexerAdvance(lfCheckSuffix);
        optionalComma(isFunction);
    } else if (tokenIs("LOCK")) {
        lexerAdvance(lfCheckSuffix);
        lock = readWriteValue();
        optionalComma(isFunction);
    }

    // A missing AS is reported, but the file number is read as though it had been there.
    if (!lexerEatToken(kwAs, lfCheckSuffix))
        diagError(5, false, nullptr);
    SyntaxNode *file = parseFileNum();
    optionalComma(isFunction);

    SyntaxNode *length;
    if (tokenIs("LEN")) {
        lexerAdvance(lfCheckSuffix);
        if (parserEatAssignToken()) {
            length = exprOrError(btInteger);
        } else {
            diagError(10, false, nullptr);
            length = nullptr;
        }
    } else {
        length = nullptr;
    }
    // Covers a missing LEN clause as well as one that failed to parse.
    if (length == nullptr)
        length = integerConst(0);
    if (isFunction)
        kwRequireClose();
    // Only name needs the test: file and length have had zeros put in for missing values, and a
    // null encoding just means that no clause was given.
    if (name == nullptr) {
        astDiscardTree(file);
        astDiscardTree(length);
        astDiscardTree(encoding);
        return nullptr;
    }
    return rtlBuildFileOpen(name, integerConst(mode), integerConst(access), integerConst(lock), file,
                            length, encoding, isFunction, kind);
}

// CLOSE [[#]file {',' [#]file}]; the function form takes one number.
static SyntaxNode *parseClose(zqbool isFunction) {
    lexerAdvance(lfCheckSuffix);
    if (isFunction)
        kwRequireOpen();
    SyntaxNode *result = nullptr;
    bool first = true;
    do {
        bool hash = lexerEatToken('#', lfNone);
        SyntaxNode *number = exprParse();
        // A bare CLOSE is legal: its first round finds no number and passes null on. CLOSE # and
        // the empty place after the comma in CLOSE 1, are errors and go on with 0.
        if (number == nullptr && (!first || hash)) {
            diagError(327, false, nullptr);
            number = astZeroValueFor(btInteger, nullptr);
        }
        // Every number gets its own runtime call, so CLOSE 1, 2 builds two. The function form
        // makes one pass, so result is that call's error code.
        result = rtlBuildFileClose(number, isFunction);
        first = false;
    } while (!isFunction && lexerEatToken(',', lfNone));
    if (isFunction)
        kwRequireClose();
    return result;
}

// A name followed by "()" stands for the whole array: read without an index
// and with the "()" skipped (isWhole set); null when the tokens are not of
// that form.
static SyntaxNode *parseWholeArrayArg(bool asTarget, bool *isWhole) {
    *isWhole = false;
    int32_t tokenClass = lexerTokenClass(lfNone);
    // Lookahead consumes nothing, so after a null return the caller can parse the same tokens as
    // an ordinary operand.
    if ((tokenClass != tcIdentifier && tokenClass != tcSharedKeyword) ||
        lexerLookaheadId(1, lfNone) != '(' || lexerLookaheadId(2, lfNone) != ')')
        return nullptr;
    int32_t saved = parser.exprFlags;
    // The flags are shared parser state: they let a bare array name through for this one parse and
    // must be put back before anything else is parsed.
    parser.exprFlags = (parser.exprFlags | efNoArrayIndex) & ~efArrayNeedsIndex;
    SyntaxNode *tree = asTarget ? exprLvalueParse(lvoWholeArray | lvoCallOrArray) : exprParse();
    parser.exprFlags = saved;
    // A call such as f() has the same tokens but gives no whole-array node; its tree is returned
    // with isWhole false and treated as plain data.
    if (tree == nullptr || tree->kind != nkNidxArray)
        return tree;
    SyntaxNode *array = astStripWholeArray(tree);
    // The parse may stop in front of the "()", which would otherwise be taken for the next part of
    // the statement.
    if (lexerTokenId(lfNone) == '(' && lexerLookaheadId(1, lfNone) == ')') {
        lexerAdvance(lfNone);
        lexerAdvance(lfNone);
    }
    *isWhole = true;
    return array;
}

static bool isStringType(uint32_t dtype) {
    uint32_t low = typeLow(dtype);
    return low == btString || low == btFixString;
}

// The data of PUT # or the target of GET # was refused: recovery, 0.
static SyntaxNode *refuseTransfer(SyntaxNode *file, SyntaxNode *position, zqbool isFunction) {
    astDiscardTree(file);
    astDiscardTree(position);
    // The second argument stays false in the function form as well, because exprFileFunction calls
    // kwRequireClose after this returns. The refusal in parseOpen has no such call after it and
    // passes isFunction.
    parseRecoverTo(isFunction ? ')' : -1, zqFalse, lfNone, zqFalse);
    return integerConst(0);
}

// [',' count]: null without one; strings and whole arrays take none (277).
static SyntaxNode *parseTransferCount(bool countRefused) {
    if (!lexerEatToken(',', lfNone))
        return nullptr;
    if (countRefused) {
        // An empty place is accepted, so GET #1, , s, , n can still name a bytes-read variable for
        // a string. A real count is reported, then parsed and thrown away to get past it.
        if (lexerTokenId(lfNone) != ',' && lexerTokenId(lfNone) != ')') {
            diagError(277, false, nullptr);
            astDiscardTree(exprParse());
        }
        return nullptr;
    }
    // The count was left out before a bytes-read operand; the second comma is left for
    // parseFileGet to eat.
    if (lexerTokenId(lfNone) == ',')
        return nullptr;
    SyntaxNode *count = exprParse();
    if (count == nullptr) {
        diagError(9, false, nullptr);
        return nullptr;
    }
    if (typePtrDepth(count->dtype) != 0)
        diagWarning(2, nullptr, 0, nullptr);
    if (typeLow(count->dtype) != btInteger) {
        SyntaxNode *conv = astMakeConversion(btInteger, nullptr, count, 0, nullptr);
        // A failed conversion leaves count with this function, so it is discarded here; otherwise
        // conv takes its place.
        if (conv == nullptr) {
            diagError(17, true, nullptr);
            astDiscardTree(count);
            return nullptr;
        }
        count = conv;
    }
    return count;
}

// PUT # [#]file ',' [position] ',' data [',' count]
static SyntaxNode *parseFilePut(zqbool isFunction) {
    SyntaxNode *file = parseFileNum();
    kwRequireComma();
    SyntaxNode *position = exprParse();
    kwRequireComma();
    bool wholeArray;
    SyntaxNode *data = parseWholeArrayArg(false, &wholeArray);
    if (data == nullptr)
        data = exprOrError(btInteger);
    if (data == nullptr)
        return refuseTransfer(file, position, isFunction);
    // The data must be something with storage: a plain number or an address constant is refused,
    // so PUT #1, , 5 gives error 14.
    if (data->kind == nkConst || data->kind == nkOffset) {
        diagError(14, true, nullptr);
        astDiscardTree(data);
        return refuseTransfer(file, position, isFunction);
    }
    if (wholeArray && typeLow(data->dtype) == btString) {
        diagError(24, true, nullptr);
        astDiscardTree(data);
        return refuseTransfer(file, position, isFunction);
    }
    SyntaxNode *count = parseTransferCount(wholeArray || isStringType(data->dtype));
    if (wholeArray)
        return rtlBuildFilePutArray(file, position, data, isFunction);
    return rtlBuildFilePut(file, position, data, count, isFunction);
}

// A bytes-read variable: an integer as wide as a pointer.
static SyntaxNode *parseBytesRead() {
    SyntaxNode *target = exprLvalueParse(0);
    if (target == nullptr) {
        diagError(14, false, nullptr);
        return nullptr;
    }
    uint32_t dtype = target->dtype;
    int32_t base = typeBase(dtype);
    // The range test relies on the order of the type codes; the two string types and enums are
    // taken out by name.
    bool integer = base >= btByte && base <= btUlongint && base != btZstring && base != btWstring &&
                   base != btEnum;
    // Size decides as well: where pointers have 8 bytes, a 4-byte integer is refused with error
    // 24.
    if (typePtrDepth(dtype) != 0 || !integer ||
        symtabTypeSize(dtype, nullptr) != core.ptrByteSize) {
        diagError(24, false, nullptr);
        astDiscardTree(target);
        return nullptr;
    }
    // A constant target is reported but the tree is still returned, so the GET is parsed to its
    // end.
    if (astHasConstValue(target))
        diagError(119, false, nullptr);
    return target;
}

// GET # [#]file ',' [position] ',' target [',' [count] [',' bytes-read]]
static SyntaxNode *parseFileGet(zqbool isFunction) {
    SyntaxNode *file = parseFileNum();
    kwRequireComma();
    SyntaxNode *position = exprParse();
    kwRequireComma();
    bool wholeArray;
    SyntaxNode *target = parseWholeArrayArg(true, &wholeArray);
    if (target == nullptr)
        target = exprLvalueParse(0);
    if (target == nullptr) {
        diagError(14, false, nullptr);
        return refuseTransfer(file, position, isFunction);
    }
    if (astHasConstValue(target))
        diagError(119, false, nullptr);
    SyntaxNode *count = parseTransferCount(wholeArray || isStringType(target->dtype));
    SyntaxNode *bytesRead = nullptr;
    // In GET #1, , buf, 100, n the count has taken the first comma and 100, and this comma
    // introduces n. If parseBytesRead refuses the variable, the call is built without one.
    if (lexerEatToken(',', lfNone))
        bytesRead = parseBytesRead();
    if (wholeArray)
        return rtlBuildFileGetArray(file, position, target, bytesRead, isFunction);
    return rtlBuildFileGet(file, position, target, count, bytesRead, isFunction);
}

// NAME old AS new, NAME(old, new)
static SyntaxNode *parseName(zqbool isFunction) {
    bool paren;
    if (isFunction) {
        kwRequireOpen();
        paren = true;
    } else {
        // The statement may have parentheses too; paren remembers that one was opened so that it
        // must be closed.
        paren = lexerEatToken('(', lfNone);
    }
    SyntaxNode *oldName = exprOrError(btString);
    if (isFunction) {
        kwRequireComma();
    } else if (!lexerEatToken(kwAs, lfCheckSuffix) && !lexerEatToken(',', lfNone)) {
        diagError(5, false, nullptr);
    }
    SyntaxNode *newName = exprOrError(btString);
    if (paren)
        kwRequireClose();
    if (oldName == nullptr || newName == nullptr) {
        astDiscardTree(oldName);
        astDiscardTree(newName);
        return nullptr;
    }
    // The new name is passed before the old one, the reverse of the source order.
    return rtlBuildFileRename(newName, oldName, isFunction);
}

// SEEK, LOCK and UNLOCK: [#]file ','
static SyntaxNode *parseFileClause() {
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *file = parseFileNum();
    kwRequireComma();
    return file;
}

// True means the keyword was handled here, even when its operands were refused and no call was
// built; false leaves it to others.
zqbool stmtFileStatement(int32_t keyword) {
    switch (keyword) {
    case kwOpen:
        lexerAdvance(lfCheckSuffix);
        parseOpen(zqFalse);
        return zqTrue;
    case kwClose:
        parseClose(zqFalse);
        return zqTrue;
    case kwPut:
    case kwGet:
        // Without '#' these are the graphics PUT and GET. The test looks ahead before anything is
        // skipped, so gfxStmtDispatch can still start from the keyword.
        if (lexerLookaheadId(1, lfNone) != '#')
            return zqFalse;
        lexerAdvance(lfCheckSuffix);
        if (keyword == kwPut)
            parseFilePut(zqFalse);
        else
            parseFileGet(zqFalse);
        return zqTrue;
    case kwName:
        lexerAdvance(lfCheckSuffix);
        parseName(zqFalse);
        return zqTrue;
    case kwSeek: {
        SyntaxNode *file = parseFileClause();
        SyntaxNode *position = exprOrError(btInteger);
        if (position == nullptr) {
            astDiscardTree(file);
            return zqTrue;
        }
        rtlBuildFileSeek(file, position);
        return zqTrue;
    }
    case kwLock:
    case kwUnlock: {
        SyntaxNode *file = parseFileClause();
        SyntaxNode *first = exprOrError(btInteger);
        SyntaxNode *last = nullptr;
        // LOCK #1, 5 TO 9 passes 5 and 9; LOCK #1, 5 passes 5 and 0. So last is null only when the
        // expression after TO failed.
        if (lexerEatToken(kwTo, lfCheckSuffix))
            last = exprOrError(btInteger);
        else
            last = integerConst(0);
        if (first == nullptr || last == nullptr) {
            astDiscardTree(file);
            astDiscardTree(first);
            astDiscardTree(last);
            return zqTrue;
        }
        rtlBuildFileLock(keyword == kwLock, file, first, last);
        return zqTrue;
    }
    default:
        return zqFalse;
    }
}

// INPUT|WINPUT '(' count [',' [#]file] ')'
static SyntaxNode *parseInputChars(int32_t keyword) {
    lexerAdvance(keyword == kwInput ? lfCheckSuffixNotString : lfCheckSuffix);
    kwRequireOpen();
    SyntaxNode *count = exprOrError(btInteger);
    SyntaxNode *file = nullptr;
    if (lexerEatToken(',', lfNone)) {
        lexerEatToken('#', lfNone);
        file = exprOrError(btInteger);
    }
    // File number 0 is passed when no file is given.
    if (file == nullptr)
        file = integerConst(0);
    kwRequireClose();
    if (count == nullptr) {
        astDiscardTree(file);
        return nullptr;
    }
    return rtlBuildInputChars(count, file, keyword);
}

// A null result stands both for a keyword not handled here and for a form that was refused.
SyntaxNode *exprFileFunction(int32_t keyword) {
    switch (keyword) {
    case kwOpen:
        lexerAdvance(lfCheckSuffix);
        return parseOpen(zqTrue);
    case kwClose:
        return parseClose(zqTrue);
    case kwSeek: {
        lexerAdvance(lfCheckSuffix);
        kwRequireOpen();
        SyntaxNode *file = exprOrError(btInteger);
        kwRequireClose();
        // As a function SEEK asks for the current position, so it builds a tell call rather than
        // the statement's seek.
        return file != nullptr ? rtlBuildFileTell(file) : nullptr;
    }
    case kwPut:
    case kwGet: {
        lexerAdvance(lfCheckSuffix);
        // PUT and GET have their parentheses handled here, around the shared parsers; parseOpen,
        // parseClose and parseName deal with their own.
        kwRequireOpen();
        SyntaxNode *tree = keyword == kwPut ? parseFilePut(zqTrue) : parseFileGet(zqTrue);
        kwRequireClose();
        return tree;
    }
    case kwName:
        lexerAdvance(lfCheckSuffix);
        return parseName(zqTrue);
    case kwInput:
    case kwWinput:
        return parseInputChars(keyword);
    default:
        return nullptr;
    }
}
