// pp-pragma: #PRAGMA sets compile options from the source, saves and
// restores them on stacks of their own, marks a file to be included once,
// and reserves names.
#include "pp.h"

#include <string>

#include "diag.h"
#include "lex.h"
#include "parser.h"
#include "symb.h"
#include "zq-include.h"

enum PragmaFlags : int32_t {
    pfPushPop = 0x1,   // PUSH and POP allowed
    pfValue = 0x2,     // "= value" allowed
    pfRoutine = 0x4,   // handled by a routine of its own
    pfEcho = 0x8,      // re-emitted into the -pp output
    pfWarnBit = 0x10,  // the option id is a bit of optWarnFlags, the value a boolean
};

struct PragmaRow {
    const char *name;
    int32_t optionId;
    int32_t flags;
};

static constexpr PragmaRow ppPragmaTable[] = {
    {"msbitfields", optMsBitfields, pfPushPop | pfValue | pfEcho},
    {"lookup108", optLookup108, pfPushPop | pfValue | pfEcho},
    {"once", 0, pfRoutine},
    {"constness", 0x80, pfPushPop | pfValue | pfEcho | pfWarnBit},
    {"reserve", 0, pfRoutine},
};
static constexpr int32_t pragmaRowCount = int32_t(sizeof ppPragmaTable / sizeof ppPragmaTable[0]);
// Has to stay the index of "once" in ppPragmaTable: any other pfRoutine row is sent to
// ppPragmaReserve.
static constexpr int32_t pragmaOnceRow = 2;
static constexpr int32_t pragmaStackDepth = 8;

struct PragmaStack {
    // Number of saved values and also the index of the next free slot; slots from here on hold
    // stale data.
    int32_t count;
    int64_t values[pragmaStackDepth];
};

struct PpPragmaState {
    PragmaStack stacks[pragmaRowCount];
};

static PpPragmaState pragmas;

static constexpr int32_t tkAsmKeyword = 344;
static constexpr int32_t tkExternKeyword = 306;

void ppPragmaInit()
{
    for (PragmaStack &stack : pragmas.stacks)
        stack.count = 0;
}

// Nothing to release: the stacks are plain static arrays without heap memory.
void ppPragmaEnd() {}

void ppPragmaPush(int32_t row, int64_t value)
{
    PragmaStack &stack = pragmas.stacks[row];
    // With eight values saved, a ninth PUSH reports error 27 and leaves the saved ones untouched.
    if (stack.count >= pragmaStackDepth) {
        diagError(27, false, nullptr);
        return;
    }
    stack.values[stack.count++] = value;
}

int64_t ppPragmaPop(int32_t row)
{
    PragmaStack &stack = pragmas.stacks[row];
    if (stack.count == 0) {
        diagError(101, false, nullptr);
        return 0;
    }
    return stack.values[--stack.count];
}

// Folds ASCII capitals in a copy of the token's text, because the table names are lower case and
// are compared exactly.
static std::string lowerTokenText()
{
    std::string word = lexerTokenText();
    for (char &c : word)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return word;
}

static void skipLine()
{
    parseRecoverTo(tkEol, zqFalse, 0, zqFalse);
}

static void skipPastParen()
{
    parseRecoverTo(')', zqTrue, 0, zqFalse);
}

// The current value of a row's option, as PUSH saves it.
static int64_t currentValue(const PragmaRow &row)
{
    // Yields a boolean, not the raw bit: for constness, 0x80 set in the flags gives -1, clear
    // gives 0.
    if (row.flags & pfWarnBit)
        return (coreOptionGet(optWarnFlags) & row.optionId) ? -1 : 0;
    return coreOptionGet(row.optionId);
}

static void applyValue(const PragmaRow &row, int64_t value)
{
    if (row.flags & pfWarnBit) {
        // Keeps the other warnings' bits: flags 0x180 with value 0 for row 0x80 become 0x100, and
        // a nonzero value gives 0x180 again.
        int32_t others = coreOptionGet(optWarnFlags) & ~row.optionId;
        coreOptionSet(optWarnFlags, others | (value != 0 ? row.optionId : 0));
    } else {
        coreOptionSetFromSource(row.optionId, int32_t(value));
    }
}

// #PRAGMA [PUSH(|POP(]name [= value | , value][)]
void ppPragmaDirective()
{
    std::string word = lowerTokenText();
    bool push = word == "push", pop = word == "pop";
    if (push || pop) {
        lexerAdvance(lfCheckSuffix);
        if (!lexerEatToken('(', 0)) {
            diagError(6, false, nullptr);
            skipLine();
            return;
        }
        word = lowerTokenText();
    }
    int32_t rowIndex = -1;
    for (int32_t i = 0; i < pragmaRowCount; i++)
        if (word == ppPragmaTable[i].name)
            rowIndex = i;
    // The test for a negative index comes first, so the table is never read at -1. PUSH and POP of
    // once or reserve end here, as those rows lack pfPushPop.
    if (rowIndex < 0 || ((push || pop) && !(ppPragmaTable[rowIndex].flags & pfPushPop))) {
        diagError(17, false, nullptr);
        if (push || pop)
            skipPastParen();
        else
            skipLine();
        return;
    }
    const PragmaRow &row = ppPragmaTable[rowIndex];
    lexerAdvance(lfCheckSuffix);
    bool echo = (row.flags & pfEcho) && core.ppFileNumber > 0;

    int64_t value = -1;
    if (pop) {
        value = ppPragmaPop(rowIndex);
        if (echo)
            lexerEchoText((std::string("#pragma pop(") + row.name + ")").c_str());
    } else {
        bool valueGiven = false;
        if (push) {
            // The old value has to be saved before applyValue overwrites it further down.
            ppPragmaPush(rowIndex, currentValue(row));
            valueGiven = lexerEatToken(',', 0);
        } else if (lexerTokenId(0) == tkEq) {
            if (!(row.flags & pfValue)) {
                diagError(17, false, nullptr);
                skipLine();
                return;
            }
            lexerAdvance(lfNone);
            valueGiven = true;
        }
        if (valueGiven) {
            value = exprConstInteger(exprParse(), btInteger);
            // Any nonzero value becomes -1, the form currentValue saves, so "constness = 5" is
            // echoed as "constness = -1".
            if ((row.flags & pfWarnBit) && value != 0)
                value = -1;
        }
        if (echo) {
            std::string text = push ? std::string("#pragma push(") + row.name + ", " +
                                          std::to_string(value) + ")"
                                    : std::string("#pragma ") + row.name + " = " + std::to_string(value);
            lexerEchoText(text.c_str());
        }
    }

    if (row.flags & pfRoutine) {
        if (rowIndex == pragmaOnceRow)
            coreMarkPragmaOnce();
        else
            ppPragmaReserve();
    } else {
        applyValue(row, value);
    }
    if (push || pop) {
        // Checked only after the value is applied, so a missing ")" gives error 7 but the option
        // has already changed.
        if (!lexerEatToken(')', 0)) {
            diagError(7, false, nullptr);
            skipPastParen();
        }
    }
}

// #PRAGMA RESERVE [(ASM|EXTERN[, ...])] name
void ppPragmaReserve()
{
    if (core.ppFileNumber > 0) {
        lexerEchoText("#pragma reserve");
        // The directive's own tokens are echoed from here on, once each.
        lexerCurrent->ppDepth--;
    }
    // Errors set failed instead of returning, because the ppDepth lowered above must be raised
    // again at the end of the function.
    bool asmName = false, externName = false, failed = false;
    if (lexerTokenId(0) == '(') {
        lexerAdvance(lfNone);
        for (;;) {
            int32_t id = lexerTokenId(0);
            bool isAsm = id == tkAsmKeyword, isExtern = id == tkExternKeyword;
            if (!isAsm && !isExtern)
                break;
            std::string text = lexerTokenText();
            // On failure ppAtModuleLevel has already reported the error, so only the rest of the
            // line is skipped.
            if (!ppAtModuleLevel(text.c_str())) {
                skipLine();
                failed = true;
                break;
            }
            // Each word may appear once: "(asm, extern)" passes, "(asm, asm)" gives error 17.
            if ((isAsm && asmName) || (isExtern && externName)) {
                diagErrorAt(17, text.c_str(), 0, dfTextAfterComma, nullptr);
                skipLine();
                failed = true;
                break;
            }
            (isAsm ? asmName : externName) = true;
            lexerAdvance(lfCheckSuffix);
            if (!lexerEatToken(',', 0))
                break;
        }
        if (!failed && !lexerEatToken(')', 0)) {
            diagError(7, false, nullptr);
            skipPastParen();
        }
    }
    if (!failed) {
        ppLookupName();
        LexToken *token = lexerCurrent->current;
        // Keywords are accepted as well as identifiers, so a word of the language can be reserved
        // too.
        if (token->tokenClass != tcIdentifier && token->tokenClass != tcKeyword &&
            token->tokenClass != tcSharedKeyword) {
            diagError(14, false, nullptr);
        } else if (asmName || externName) {
            std::string name = lexerTokenText();
            bool ok = true;
            if (asmName && !asmReserveName(name.c_str()))
                ok = false;
            // Tried even if the ASM reservation failed; the two share a single error 4.
            if (externName && !asmReserveGlobalName(name.c_str()))
                ok = false;
            if (!ok) {
                diagErrorAt(4, name.c_str(), 0, dfTextAfterComma, nullptr);
                skipLine();
            } else {
                lexerAdvance(lfCheckSuffix);
            }
        } else {
            std::string name = lexerTokenText();
            // Without ASM or EXTERN the name becomes a symbol of class scReserved; a null result
            // is reported as error 4.
            SymbolRecord *sym = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scReserved,
                                                   name.c_str(), nullptr, typeNone, nullptr, 0, 0);
            if (sym == nullptr) {
                diagErrorAt(4, name.c_str(), 0, dfTextAfterComma, nullptr);
                skipLine();
            } else {
                lexerAdvance(lfCheckSuffix);
            }
        }
    }
    // Undoes the decrement at the top, under the same condition, so that ppHashHook's own
    // decrement brings the depth back to zero.
    if (core.ppFileNumber > 0)
        lexerCurrent->ppDepth++;
}
