// symb-define: the records of #define and #MACRO (a text, a wide text, or a
// body of tokens with named parameters, plus optional text callbacks), the
// pools of parameters and body tokens, and every macro a module starts with:
// version and option values, the target macros and the function-like macros
// whose expansion a callback computes (unique names, argument access,
// joining, quoting, evaluation).
#include "symb-define.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "ast.h"
#include "diag.h"
#include "dynstr.h"
#include "hash.h"
#include "hlp-str.h"
#include "lex.h"
#include "list.h"
#include "parser.h"
#include "pp.h"
#include "symb-const.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb.h"
#include "zq-module.h"
#include "zqc.h"

// Keeps the macros of a module: it creates their records, fills in the predefined ones and
// computes the expansions of those that have a callback. symtabDefinesInit sets up the pools and
// walks two tables, one of value macros and one of function-like macros; symtabDefinesEnd releases
// what is left. Parameters and body tokens live in pools held by this state, so they may be
// created only between those two calls. Callbacks return pointers into shared text buffers, which
// the next callback of the same kind overwrites. Evaluation macros run the expression parser in a
// separate lexer context and give back source text.
DefineState symtabDefines;

// An entry of a unique-id stack.
struct UniqueIdEntry {
    // Heap copy owned by the entry; popping the entry or ending the module frees it.
    char *name;
    UniqueIdEntry *next;
};

// Texts handed back by the callbacks and the evaluation; each stays valid
// until the next call of its kind.
struct DefineTexts {
    std::string result;     // the last callback text
    std::string wideResult; // the last wide callback text
    std::string evalWide;   // the last wide evaluation
    // Separate buffers let a callback hold several wide arguments at once, as joining two of them
    // requires.
    DynStr argWide[macroArgMax]; // one wide buffer per argument index
};

static DefineTexts texts;

// ---- static values -------------------------------------------------------------------------

static const char compilerVersionText[] = "1.0.0";
// These parts repeat the numbers of the full version text and the signature, so the five constants
// have to change together.
static const char compilerVersionMajor[] = "1";
static const char compilerVersionMinor[] = "0";
static const char compilerVersionPatch[] = "0";
static const char compilerSignature[] = "Quorvalin Compiler 1.0.0";

// The build date from the C++ compiler's "Mmm dd yyyy".
static std::string buildDate(bool iso)
{
    // Three letters per month without separators: "Mar" sits at offset 6, so i is 2 and the month
    // becomes 3.
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char *d = __DATE__;
    int month = 1;
    for (int i = 0; i < 12; i++)
        if (std::strncmp(months + 3 * i, d, 3) == 0)
            month = i + 1;
    // The day field is padded with a space when it has one digit; atoi skips leading blanks, so
    // both widths read correctly.
    int day = std::atoi(d + 4);
    int year = std::atoi(d + 7);
    char text[48];
    if (iso)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    else
        std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

// ---- value callbacks -----------------------------------------------------------------------

static const char *give(const std::string &text)
{
    // The copy in static storage is what lets a callback return a pointer to a text built in a
    // local string. A caller that needs the text beyond the next callback must copy it.
    texts.result = text;
    return texts.result.c_str();
}

// True is the text -1, not 1, so a program that compares such a macro with 1 does not match.
static const char *giveBool(bool value) { return give(value ? "-1" : "0"); }
static const char *giveInt(int64_t value) { return give(std::to_string(value)); }

// Gives the option's number unchanged, unlike the macros that go through giveBool and yield -1 or
// 0.
static const char *symtabMacroMt(const MacroArgList *, int32_t *) { return giveInt(coreOptionGet(optMultithreaded)); }
static const char *symtabMacroFile(const MacroArgList *, int32_t *) { return give(core.inputFile.name); }

static const char *symtabMacroFunction(const MacroArgList *, int32_t *)
{
    const SymbolRecord *proc = parser.currentProc;
    // Outside a procedure the name is empty. The two implicit procedures are tested before the
    // general case, so that they show a fixed name instead of their symbol's.
    if (!proc)
        return give("");
    if (proc->status & ssMainProc)
        return give("__ZQ_MAINPROC__");
    if (proc->status & ssModuleProc)
        return give("__ZQ_MODLEVELPROC__");
    return give(symtabProcDisplayName(proc));
}

static const char *symtabMacroLine(const MacroArgList *, int32_t *)
{
    // The hook may be unset, for instance when no lexer has installed it; the line is then 0.
    return giveInt(diagLexerHooks.currentLine ? diagLexerHooks.currentLine() : 0);
}

static std::tm now()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so the result does not depend on the static buffer
    // that localtime shares.
    localtime_r(&t, &local);
    return local;
}

static const char *formatNow(const char *format)
{
    // The clock is read at each expansion, so two uses of __TIME__ in one module can differ.
    std::tm local = now();
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return give(text);
}

static const char *symtabMacroDate(const MacroArgList *, int32_t *) { return formatNow("%m-%d-%Y"); }
static const char *symtabMacroDateIso(const MacroArgList *, int32_t *) { return formatNow("%Y-%m-%d"); }
static const char *symtabMacroTime(const MacroArgList *, int32_t *) { return formatNow("%H:%M:%S"); }
static const char *symtabMacroPath(const MacroArgList *, int32_t *) { return give(coreInputFileDir()); }
static const char *symtabMacroOptionByval(const MacroArgList *, int32_t *) { return giveBool(core.defaultParamMode == pmByVal); }
static const char *symtabMacroOptionDynamic(const MacroArgList *, int32_t *) { return giveBool(core.dynamicArrays); }
static const char *symtabMacroOptionEscape(const MacroArgList *, int32_t *) { return giveBool(core.escapeStrings); }
static const char *symtabMacroOptionExplicit(const MacroArgList *, int32_t *) { return giveBool(core.explicitVars); }
// The option is stored the other way round: procedures are private when publicProcs is 0.
static const char *symtabMacroOptionPrivate(const MacroArgList *, int32_t *) { return giveBool(core.publicProcs == 0); }
static const char *symtabMacroOptionGosub(const MacroArgList *, int32_t *) { return giveBool(core.gosubEnabled); }
// This and the next three macros test one option against 0 to 3, so at most one of them is true at
// a time.
static const char *symtabMacroOutExe(const MacroArgList *, int32_t *) { return giveBool(coreOptionGet(optOutputKind) == 0); }
static const char *symtabMacroOutLib(const MacroArgList *, int32_t *) { return giveBool(coreOptionGet(optOutputKind) == 1); }
static const char *symtabMacroOutDll(const MacroArgList *, int32_t *) { return giveBool(coreOptionGet(optOutputKind) == 2); }
static const char *symtabMacroOutObj(const MacroArgList *, int32_t *) { return giveBool(coreOptionGet(optOutputKind) == 3); }
static const char *symtabMacroDebug(const MacroArgList *, int32_t *) { return giveInt(coreOptionGet(optDebug)); }

static const char *symtabMacroErr(const MacroArgList *, int32_t *)
{
    // Each row pairs an option with its bit in __ZQ_ERR__. Programs test these bits, so an
    // existing value must keep its meaning.
    static const int32_t bits[][2] = {
        {optErrorCheck, 0x1},      {optResumeError, 0x2},  {optExtraErrorCheck, 0x4},
        {optArrayBoundCheck, 0x8}, {optNullPtrCheck, 0x10}, {optAssertions, 0x20},
        {optDebugInfo, 0x40},      {optDebug, 0x80},       {optErrorLocation, 0x100},
        {optUnwindInfo, 0x200},
    };
    int32_t sum = 0;
    for (const auto &b : bits)
        if (coreOptionGet(b[0]) != 0)
            sum |= b[1];
    return giveInt(sum);
}

static const char *symtabMacroLang(const MacroArgList *, int32_t *) { return give(coreDialectNameAt(coreOptionGet(optDialect))); }
static const char *symtabMacroBackend(const MacroArgList *, int32_t *) { return give(coreBackendName()); }

static const char *symtabMacroFpu(const MacroArgList *, int32_t *)
{
    int32_t fpu = coreOptionGet(optFpu);
    // A setting outside the known two gives an empty text rather than an error; the floating-point
    // mode and assembler macros do the same.
    return give(fpu == 0 ? "x87" : fpu == 1 ? "sse" : "");
}

static const char *symtabMacroFpmode(const MacroArgList *, int32_t *)
{
    int32_t mode = coreOptionGet(optFpMode);
    return give(mode == 0 ? "precise" : mode == 1 ? "fast" : "");
}

static const char *symtabMacroGcc(const MacroArgList *, int32_t *) { return giveBool(coreOptionGet(optBackend) == beGcc); }
static const char *symtabMacroGui(const MacroArgList *, int32_t *) { return giveBool(coreOptionGet(optGuiSubsystem) == 1); }
static const char *symtabMacroOptimize(const MacroArgList *, int32_t *) { return giveInt(coreOptionGet(optOptimize)); }

static const char *symtabMacroAsm(const MacroArgList *, int32_t *)
{
    int32_t syntax = coreOptionGet(optAsmSyntax);
    return give(syntax == 0 ? "intel" : syntax == 1 ? "att" : "");
}

// The value macros in the order they are defined; a row with a static value
// has no callback.
struct ValueMacroRow {
    const char *name;
    // dfnString marks a macro whose value is a string. Rows such as __FILE__ and __FILE_NQ__ share
    // a callback and differ in this flag alone.
    int32_t flags; // DefineFlags
    int32_t staticValue; // 0 none, else the StaticValue below
    DefineTextCallback callback;
};

// Selects a text in staticValueText. A row needs either one of these or a callback; when both are
// set, symtabDefinesInit uses the callback.
enum StaticValue : int32_t {
    svNone = 0, svVersion, svBuildDate, svBuildDateIso, svMajor, svMinor, svPatch, svSignature,
    svSha1,
};

// Change this count together with the rows. Too many rows fail to compile, while too few leave
// zeroed rows with a null name that symtabDefinesInit would still walk.
constexpr int32_t valueMacroCount = 37;
constexpr ValueMacroRow valueMacros[valueMacroCount] = {
    {"__ZQ_VERSION__", dfnString, svVersion, nullptr},
    {"__ZQ_BUILD_DATE__", dfnString, svBuildDate, nullptr},
    {"__ZQ_BUILD_DATE_ISO__", dfnString, svBuildDateIso, nullptr},
    {"__ZQ_VER_MAJOR__", 0, svMajor, nullptr},
    {"__ZQ_VER_MINOR__", 0, svMinor, nullptr},
    {"__ZQ_VER_PATCH__", 0, svPatch, nullptr},
    {"__ZQ_SIGNATURE__", dfnString, svSignature, nullptr},
    {"__ZQ_BUILD_SHA1__", dfnString, svSha1, nullptr},
    {"__ZQ_MT__", 0, svNone, symtabMacroMt},
    {"__FILE__", dfnString, svNone, symtabMacroFile},
    {"__FILE_NQ__", 0, svNone, symtabMacroFile},
    {"__FUNCTION__", dfnString, svNone, symtabMacroFunction},
    {"__FUNCTION_NQ__", 0, svNone, symtabMacroFunction},
    {"__LINE__", 0, svNone, symtabMacroLine},
    {"__DATE__", dfnString, svNone, symtabMacroDate},
    {"__DATE_ISO__", dfnString, svNone, symtabMacroDateIso},
    {"__TIME__", dfnString, svNone, symtabMacroTime},
    {"__PATH__", dfnString, svNone, symtabMacroPath},
    {"__ZQ_OPTION_BYVAL__", 0, svNone, symtabMacroOptionByval},
    {"__ZQ_OPTION_DYNAMIC__", 0, svNone, symtabMacroOptionDynamic},
    {"__ZQ_OPTION_ESCAPE__", 0, svNone, symtabMacroOptionEscape},
    {"__ZQ_OPTION_EXPLICIT__", 0, svNone, symtabMacroOptionExplicit},
    {"__ZQ_OPTION_PRIVATE__", 0, svNone, symtabMacroOptionPrivate},
    {"__ZQ_OPTION_GOSUB__", 0, svNone, symtabMacroOptionGosub},
    {"__ZQ_OUT_EXE__", 0, svNone, symtabMacroOutExe},
    {"__ZQ_OUT_LIB__", 0, svNone, symtabMacroOutLib},
    {"__ZQ_OUT_DLL__", 0, svNone, symtabMacroOutDll},
    {"__ZQ_OUT_OBJ__", 0, svNone, symtabMacroOutObj},
    {"__ZQ_DEBUG__", 0, svNone, symtabMacroDebug},
    {"__ZQ_ERR__", 0, svNone, symtabMacroErr},
    {"__ZQ_LANG__", dfnString, svNone, symtabMacroLang},
    {"__ZQ_BACKEND__", dfnString, svNone, symtabMacroBackend},
    {"__ZQ_FPU__", dfnString, svNone, symtabMacroFpu},
    {"__ZQ_FPMODE__", dfnString, svNone, symtabMacroFpmode},
    {"__ZQ_GCC__", 0, svNone, symtabMacroGcc},
    {"__ZQ_GUI__", 0, svNone, symtabMacroGui},
    {"__ZQ_OPTIMIZE__", 0, svNone, symtabMacroOptimize},
};

static std::string staticValueText(int32_t which)
{
    // The texts are built on request, once per module start, and returned without quotes;
    // symtabDefinesInit adds those for string macros.
    switch (which) {
    case svVersion: return compilerVersionText;
    case svBuildDate: return buildDate(false);
    case svBuildDateIso: return buildDate(true);
    case svMajor: return compilerVersionMajor;
    case svMinor: return compilerVersionMinor;
    case svPatch: return compilerVersionPatch;
    case svSignature: return compilerSignature;
    case svSha1: return drvSourceSha1();
    default: return "";
    }
}

// ---- argument texts ----------------------------------------------------------------------------

static const char *argAt(const MacroArgList *args, int32_t index)
{
    // Null stands for an argument that does not exist. The callbacks turn it into error 1, an
    // empty text or a default, so they have to test for it before use.
    if (!args || index < 0 || index >= macroArgMax)
        return nullptr;
    return args->texts[index];
}

static char *copyText(const char *text)
{
    size_t n = std::strlen(text);
    // The extra byte holds the terminator, which memcpy copies along. The result belongs to the
    // caller and is released with std::free.
    auto *copy = static_cast<char *>(checkedMalloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// The host's wide character is one byte, so both forms hold the same bytes.
char *symtabMacroArgText(const MacroArgList *args, int32_t index)
{
    const char *text = argAt(args, index);
    // The caller owns the returned copy, in contrast to the wide form below, whose result stays in
    // a shared buffer.
    return text ? copyText(text) : nullptr;
}

const HostWChar *symtabMacroArgTextWide(const MacroArgList *args, int32_t index)
{
    const char *text = argAt(args, index);
    if (!text)
        return nullptr;
    // The buffer belongs to the index, so fetching argument 1 leaves the text of argument 0
    // intact. Fetching the same index again replaces it.
    DynStr *buf = &texts.argWide[index];
    dynWstrAssignNarrow(buf, text);
    // A buffer that was never filled can have no data; the empty string keeps null reserved for a
    // missing argument.
    return buf->data ? buf->data : "";
}

// ---- unique-id stacks ----------------------------------------------------------------------

static UniqueIdEntry *uniqueTop(const char *name)
{
    // Null means that the id was never pushed or that its stack has been popped empty.
    return static_cast<UniqueIdEntry *>(htabFind(&symtabDefines.uniqueIds, name));
}

static HashChainItem *uniqueItem(const char *name, uint32_t hash)
{
    // The chain is walked by hand because push and pop have to change the item's data, while
    // htabFind yields just the data. The bucket is chosen from the same hash that is passed to
    // htabInsert.
    HashBucket &bucket = symtabDefines.uniqueIds.buckets[hash % uint32_t(symtabDefines.uniqueIds.bucketCount)];
    for (HashChainItem *item = bucket.head; item; item = item->next)
        if (std::strcmp(item->key, name) == 0)
            return item;
    return nullptr;
}

static const char *symtabMacroUniqueIdPush(const MacroArgList *args, int32_t *errorId)
{
    if (ppSkipping)
        return give(""); // a skipped branch: nothing happens, not even an error
    const char *id = argAt(args, 0);
    if (!id) {
        *errorId = 1;
        return give("");
    }
    auto *entry = static_cast<UniqueIdEntry *>(checkedMalloc(sizeof(UniqueIdEntry)));
    // The generated name is copied because the entry has to outlive later calls that make
    // temporary names.
    entry->name = copyText(symtabNewTempName(1));
    uint32_t hash = htabStringHash(id);
    // The item holds the top of the stack, so a push puts the new entry in front. After two pushes
    // and one pop on an id, the first name is on top again.
    if (HashChainItem *item = uniqueItem(id, hash)) {
        entry->next = static_cast<UniqueIdEntry *>(item->data);
        item->data = entry;
    } else {
        entry->next = nullptr;
        // The key is copied as well: the argument's text belongs to the macro call, while the
        // table lasts for the module.
        htabInsert(&symtabDefines.uniqueIds, copyText(id), entry, hash);
    }
    return give("");
}

static const char *symtabMacroUniqueId(const MacroArgList *args, int32_t *errorId)
{
    if (ppSkipping)
        return give(""); // a skipped branch: nothing happens, not even an error
    const char *id = argAt(args, 0);
    if (!id) {
        *errorId = 1;
        return give("");
    }
    UniqueIdEntry *top = uniqueTop(id);
    // Reading an id with no entry gives an empty text without an error; popping one reports error
    // 17.
    return give(top ? top->name : "");
}

static const char *symtabMacroUniqueIdPop(const MacroArgList *args, int32_t *errorId)
{
    if (ppSkipping)
        return give(""); // a skipped branch: nothing happens, not even an error
    const char *id = argAt(args, 0);
    if (!id) {
        *errorId = 1;
        return give("");
    }
    HashChainItem *item = uniqueItem(id, htabStringHash(id));
    auto *top = item ? static_cast<UniqueIdEntry *>(item->data) : nullptr;
    if (!top) {
        *errorId = 17;
        return give("");
    }
    // The item stays in the table even when the last entry goes and its data becomes null. A later
    // push finds it and needs no new key.
    item->data = top->next;
    std::free(top->name);
    std::free(top);
    return give("");
}

static void freeUniqueIds()
{
    HashTable &table = symtabDefines.uniqueIds;
    for (int32_t b = 0; b < table.bucketCount; b++)
        for (HashChainItem *item = table.buckets[b].head; item; item = item->next)
            for (auto *e = static_cast<UniqueIdEntry *>(item->data); e;) {
                // The link is read before the entry is freed, since it is stored inside that
                // entry.
                UniqueIdEntry *next = e->next;
                std::free(e->name);
                std::free(e);
                e = next;
            }
    // The table goes last, because its items are the only way to reach the stacks.
    htabDestroy(&table);
}

// ---- argument macros -------------------------------------------------------------------------

static int32_t splitArgs(const char *text, std::vector<std::string> &pieces)
{
    if (!text)
        return 0;
    // A text of blanks counts as no argument at all, so the count macro gives 0 for it. This is
    // decided before the splitter runs.
    bool blank = true;
    for (const char *c = text; *c; c++)
        if (*c != ' ' && *c != '\t')
            blank = false;
    if (blank)
        return 0;
    return strSplitMacroArgs(text, pieces);
}

static std::string trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    size_t b = text.find_last_not_of(" \t");
    // For "  a b " the first kept position is 2 and the last is 4, which gives 3 characters: "a
    // b". Blanks inside the text stay.
    return text.substr(a, b - a + 1);
}

static const char *symtabMacroArgCount(const MacroArgList *args, int32_t *)
{
    std::vector<std::string> pieces;
    return giveInt(splitArgs(argAt(args, 0), pieces));
}

static const char *symtabMacroArgExtract(const MacroArgList *args, int32_t *errorId)
{
    const char *argnum = argAt(args, 0);
    if (!argnum) {
        *errorId = 1;
        return give("");
    }
    // The index may be an expression, so 1+1 selects the same argument as 2. The value is kept in
    // a local string because evaluation can run other callbacks that overwrite the shared result.
    std::string value = symtabEvalMacroText(argnum);
    int64_t n = 0;
    for (char c : value) {
        // Only digits are accepted. A negative result such as -1 fails on its sign, and a fraction
        // on its point, both with error 17.
        if (c < '0' || c > '9') {
            *errorId = 17;
            return give("");
        }
        n = n * 10 + (c - '0');
        // The cap keeps a long row of digits from overflowing n. The capped index still lies
        // beyond any usual argument list.
        if (n > 1000000)
            n = 1000000;
    }
    std::vector<std::string> pieces;
    int32_t count = splitArgs(argAt(args, 1), pieces);
    // The index counts from 0: with the arguments a, b, c and index 1 the result is b, trimmed. An
    // index past the end gives an empty text and no error.
    if (n < count && size_t(n) < pieces.size())
        return give(trimmed(pieces[size_t(n)]));
    return give("");
}

static std::string upper(std::string text)
{
    // The parameter is a copy, so the caller's text keeps its case. Just the letters a to z are
    // changed, independent of the locale.
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// The words of ARG before (left) or after (right) the first word equal to SEP.
static const char *sideOf(const MacroArgList *args, int32_t *errorId, bool left)
{
    // RET may be missing, as it is only a fallback; the other two are required.
    const char *arg = argAt(args, 0), *sep = argAt(args, 1), *ret = argAt(args, 2);
    if (!arg || !sep) {
        *errorId = 1;
        return give("");
    }
    std::vector<std::string> words;
    // A text without words is an error, while a separator that is not found leads to the fallback
    // further down.
    if (strSplitWords(arg, words) == 0) {
        *errorId = 17;
        return give("");
    }
    // The separator is trimmed and compared with whole words without regard to case, so "to"
    // matches TO but not TOTAL.
    std::string wanted = upper(trimmed(sep));
    // The word count serves as the mark for "not found", as no valid index can reach it.
    size_t at = words.size();
    for (size_t i = 0; i < words.size(); i++)
        if (upper(words[i]) == wanted) {
            at = i;
            break;
        }
    std::string result;
    if (at < words.size()) {
        // For "a b TO c" with separator TO, at is 2: the left side covers words 0 and 1, giving "a
        // b", and the right side covers word 3, giving "c".
        size_t from = left ? 0 : at + 1, to = left ? at : words.size();
        for (size_t i = from; i < to; i++) {
            // Words are joined again with one space each, so the original spacing between them is
            // not kept.
            if (!result.empty())
                result += ' ';
            result += words[i];
        }
    }
    // The fallback covers two cases: the separator does not occur, or it stands at the edge and
    // leaves nothing on the wanted side.
    if (result.empty())
        return give(ret ? trimmed(ret) : "");
    return give(result);
}

static const char *symtabMacroArgLeftOf(const MacroArgList *args, int32_t *errorId) { return sideOf(args, errorId, true); }
static const char *symtabMacroArgRightOf(const MacroArgList *args, int32_t *errorId) { return sideOf(args, errorId, false); }

// ---- text macros, in an 8-bit and a wide form ----------------------------------------------

using ArgGetter = const char *(*)(const MacroArgList *args, int32_t index);

// These two getters share a signature, so joinText can be written once and be told which form to
// read.
static const char *narrowArg(const MacroArgList *args, int32_t index) { return argAt(args, index); }
static const char *wideArg(const MacroArgList *args, int32_t index) { return symtabMacroArgTextWide(args, index); }

static const char *giveWide(const std::string &text)
{
    // Wide results have a buffer of their own, so a narrow callback does not overwrite the last
    // wide text.
    texts.wideResult = text;
    return texts.wideResult.c_str();
}

static bool joinText(const MacroArgList *args, int32_t *errorId, ArgGetter get, std::string &out)
{
    // Both pointers are in use at the same time, which relies on the wide getter keeping one
    // buffer per index.
    const char *l = get(args, 0);
    const char *r = get(args, 1);
    if (!l || !r) {
        *errorId = 1;
        return false;
    }
    out = std::string(l) + r;
    return true;
}

static std::string quoteText(const char *arg)
{
    // A missing argument gives a plain pair of quotes; an existing but empty one gives the $""
    // form.
    if (!arg)
        return "\"\"";
    std::string out = "$\"";
    for (const char *c = arg; *c; c++) {
        out += *c;
        // Inner quotes are doubled so that the result lexes as one literal: a"b becomes $"a""b".
        // unquoteText reverses this.
        if (*c == '"')
            out += '"';
    }
    return out + "\"";
}

static std::string undoubleQuotes(const std::string &inner)
{
    std::string out;
    for (size_t i = 0; i < inner.size(); i++) {
        out += inner[i];
        // The second quote of a pair is skipped, so four quotes in a row become two. A single
        // quote is kept as it is.
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            i++;
    }
    return out;
}

static std::string unquoteText(const char *arg)
{
    if (!arg)
        return "";
    std::string text = arg;
    size_t n = text.size();
    // The minimum of three characters matters: in the two-character text $" the same quote would
    // count as both opening and closing. For $"a""b" the length is 7, so four characters from
    // position 2 remain, which undouble to a"b.
    if (n >= 3 && text[0] == '$' && text[1] == '"' && text[n - 1] == '"')
        return undoubleQuotes(text.substr(2, n - 3));
    if (n >= 2 && text[0] == '"' && text[n - 1] == '"')
        return undoubleQuotes(text.substr(1, n - 2));
    // Text that is not wrapped in quotes comes back unchanged, so unquoting it is not an error.
    return text;
}

static const char *symtabMacroJoin(const MacroArgList *args, int32_t *errorId)
{
    std::string out;
    // When an argument is missing, joinText has already set the error id, and the expansion is
    // empty.
    return give(joinText(args, errorId, narrowArg, out) ? out : "");
}

static const char *symtabMacroJoinWide(const MacroArgList *args, int32_t *errorId)
{
    std::string out;
    return giveWide(joinText(args, errorId, wideArg, out) ? out : "");
}

static const char *symtabMacroQuote(const MacroArgList *args, int32_t *) { return give(quoteText(narrowArg(args, 0))); }
static const char *symtabMacroQuoteWide(const MacroArgList *args, int32_t *) { return giveWide(quoteText(wideArg(args, 0))); }
static const char *symtabMacroUnquote(const MacroArgList *args, int32_t *) { return give(unquoteText(narrowArg(args, 0))); }
static const char *symtabMacroUnquoteWide(const MacroArgList *args, int32_t *) { return giveWide(unquoteText(wideArg(args, 0))); }

static const char *symtabMacroEval(const MacroArgList *args, int32_t *)
{
    // A null argument is passed through; the evaluation returns an empty text for it.
    return give(symtabEvalMacroText(narrowArg(args, 0)));
}

static const char *symtabMacroEvalWide(const MacroArgList *args, int32_t *)
{
    // The evaluated text is copied from its own buffer into the wide result, so the two buffers
    // never alias.
    return giveWide(symtabEvalMacroTextWide(wideArg(args, 0)));
}

// The function-like macros in the order they are defined.
struct FunctionMacroRow {
    const char *name;
    // Entries past paramCount are null and are not read. A macro with more than three parameters
    // needs a larger array here.
    const char *params[3];
    int32_t paramCount;
    int32_t flags; // dfnVariadic where the last parameter takes the rest
    DefineTextCallback callback;
    DefineTextCallback wideCallback;
};

// Must equal the number of rows, for the same reason as the count of value macros.
constexpr int32_t functionMacroCount = 11;
constexpr FunctionMacroRow functionMacros[functionMacroCount] = {
    {"__ZQ_UNIQUEID_PUSH__", {"ID"}, 1, 0, symtabMacroUniqueIdPush, nullptr},
    {"__ZQ_UNIQUEID__", {"ID"}, 1, 0, symtabMacroUniqueId, nullptr},
    {"__ZQ_UNIQUEID_POP__", {"ID"}, 1, 0, symtabMacroUniqueIdPop, nullptr},
    {"__ZQ_ARG_COUNT__", {"ARGS"}, 1, dfnVariadic, symtabMacroArgCount, nullptr},
    {"__ZQ_ARG_EXTRACT__", {"ARGNUM", "ARGS"}, 2, dfnVariadic, symtabMacroArgExtract, nullptr},
    {"__ZQ_ARG_LEFTOF__", {"ARG", "SEP", "RET"}, 3, dfnVariadic, symtabMacroArgLeftOf, nullptr},
    {"__ZQ_ARG_RIGHTOF__", {"ARG", "SEP", "RET"}, 3, dfnVariadic, symtabMacroArgRightOf, nullptr},
    {"__ZQ_JOIN__", {"L", "R"}, 2, 0, symtabMacroJoin, symtabMacroJoinWide},
    {"__ZQ_QUOTE__", {"ARG"}, 1, 0, symtabMacroQuote, symtabMacroQuoteWide},
    {"__ZQ_UNQUOTE__", {"ARG"}, 1, 0, symtabMacroUnquote, symtabMacroUnquoteWide},
    {"__ZQ_EVAL__", {"ARG"}, 1, 0, symtabMacroEval, symtabMacroEvalWide},
};

// ---- creation and deletion ---------------------------------------------------------------------

static SymbolRecord *newDefine(const char *name, TypeWord type)
{
    // The name is hashed in the global namespace, whatever scope is current, while the record
    // itself joins the current list. Null means that the symbol was not created, so callers test
    // for it before filling in fields.
    return symtabCreateSymbol(scoHash, nullptr, symtab.currentList, &symtab.globalNs.table.hash,
                              scDefine, name, nullptr, type, nullptr, 0, 0);
}

SymbolRecord *symtabCreateTextDefine(const char *name, const char *text, int32_t length,
                                     void *emptyParensMarker, DefineTextCallback callback,
                                     int32_t flags)
{
    SymbolRecord *def = newDefine(name, btZstring);
    if (!def)
        return nullptr;
    // A negative length is taken as 0 and not as "measure the text", unlike in the literal pools.
    if (length < 0)
        length = 0;
    def->def.text = static_cast<char *>(checkedMalloc(size_t(length) + 1));
    if (text)
        std::memcpy(def->def.text, text, size_t(length));
    // The length is given separately, so the source text needs no terminator; the copy gets one.
    def->def.text[length] = '\0';
    def->length = length;
    def->def.paramCount = 0;
    def->def.params = nullptr;
    def->def.emptyParens = emptyParensMarker;
    def->def.flags = flags;
    def->def.textCallback = callback;
    def->def.wideCallback = nullptr;
    return def;
}

SymbolRecord *symtabCreateWideTextDefine(const char *name, const HostWChar *wideText,
                                         int32_t length, void *emptyParensMarker,
                                         DefineTextCallback wideCallback, int32_t flags)
{
    // The narrow version does the work and gets no callback, as the callback passed here produces
    // wide text. This relies on a wide character being one byte on the host.
    SymbolRecord *def = symtabCreateTextDefine(name, wideText, length, emptyParensMarker, nullptr,
                                               flags);
    if (!def)
        return nullptr;
    // The type is changed only after creation, since the narrow version always makes a btZstring
    // define.
    def->type = btWstring;
    def->def.wideCallback = wideCallback;
    return def;
}

SymbolRecord *symtabCreateMacroDefine(const char *name, DefineToken *firstToken,
                                      int32_t paramCount, DefineParam *firstParam, int32_t flags)
{
    SymbolRecord *def = newDefine(name, defineMacroType);
    if (!def)
        return nullptr;
    // On success the define takes over both lists, and deleting it frees them. When creation fails
    // the caller still owns them, as the cleanup in symtabDefinesInit shows.
    def->def.tokens = firstToken;
    def->def.paramCount = paramCount;
    def->def.params = firstParam;
    def->def.emptyParens = nullptr;
    def->def.flags = flags;
    // The callbacks start empty; a predefined macro gets its own after this call.
    def->def.textCallback = nullptr;
    def->def.wideCallback = nullptr;
    return def;
}

void symtabClearDefineParamNames()
{
    // Stored items and hashes let the names be taken out one by one without a search. The table
    // itself stays ready for the next macro, and the parameters are not freed.
    for (int32_t i = 0; i < symtabDefines.paramNameCount; i++)
        htabRemove(&symtabDefines.paramNames, symtabDefines.paramItems[i],
                   symtabDefines.paramHashes[i]);
    symtabDefines.paramNameCount = 0;
}

DefineParam *symtabAddDefineParam(DefineParam *previous, const char *name)
{
    // A null previous starts the parameter list of a new macro, so the names of the last one are
    // dropped first. Otherwise an equal name in two macros would look like a duplicate.
    if (!previous && symtabDefines.paramNameCount > 0)
        symtabClearDefineParamNames();
    auto *param = static_cast<DefineParam *>(poolListNewNode(&symtabDefines.paramPool));
    // Names are stored in upper case, so x and X are the same parameter and the second one is
    // refused.
    param->name = copyText(upper(name ? name : "").c_str());
    param->next = nullptr;
    uint32_t hash = htabStringHash(param->name);
    // A duplicate gives back its name and node at once and returns null; the list built so far is
    // untouched.
    if (htabFindHashed(&symtabDefines.paramNames, param->name, hash)) {
        std::free(param->name);
        poolListDeleteNode(&symtabDefines.paramPool, param);
        return nullptr;
    }
    int32_t n = symtabDefines.paramNameCount;
    param->index = n;
    // The bound protects the two arrays that remember items and hashes for the later removal.
    if (n < macroArgMax) {
        symtabDefines.paramItems[n] = htabInsert(&symtabDefines.paramNames, param->name, param,
                                                 hash);
        symtabDefines.paramHashes[n] = hash;
        symtabDefines.paramNameCount++;
    }
    if (previous) {
        // The node goes in directly after previous and keeps what followed, so appending is simply
        // the case where nothing followed.
        param->next = previous->next;
        previous->next = param;
    }
    return param;
}

DefineToken *symtabAddDefineToken(DefineToken *previous, int32_t kind)
{
    auto *token = static_cast<DefineToken *>(poolListNewNode(&symtabDefines.tokenPool));
    token->kind = kind;
    // The text starts as null, so a token can be deleted before anyone has given it one.
    token->text = nullptr;
    if (kind == dtkParam || kind == dtkParamString)
        token->paramIndex = 0;
    token->prev = previous;
    token->next = previous ? previous->next : nullptr;
    // Both neighbours are relinked, which allows a token to be inserted in the middle of a body as
    // well as at its end.
    if (token->next)
        token->next->prev = token;
    if (previous)
        previous->next = token;
    return token;
}

static void freeToken(DefineToken *token)
{
    // Just these two kinds own a heap text. For other kinds the text must not be freed, so a
    // token's kind and content have to stay in step.
    if (token->kind == dtkText || token->kind == dtkWideText)
        std::free(token->text);
    poolListDeleteNode(&symtabDefines.tokenPool, token);
}

DefineToken *symtabDeleteDefineToken(DefineToken *token)
{
    DefineToken *prev = token->prev;
    if (prev)
        prev->next = token->next;
    if (token->next)
        token->next->prev = prev;
    freeToken(token);
    // The previous token is returned so that a caller can go on from there. Null means the first
    // token was removed; the define's own pointer to its first token is not updated here.
    return prev;
}

void symtabFreeDefineTokens(SymbolRecord *define)
{
    for (DefineToken *t = define->def.tokens; t;) {
        DefineToken *next = t->next;
        freeToken(t);
        t = next;
    }
    // Clearing the pointer makes a second call harmless.
    define->def.tokens = nullptr;
}

void symtabFreeDefineParams(SymbolRecord *define)
{
    for (DefineParam *p = define->def.params; p;) {
        DefineParam *next = p->next;
        std::free(p->name);
        poolListDeleteNode(&symtabDefines.paramPool, p);
        p = next;
    }
    // The list and its count are reset together, so that no reader expects parameters that are
    // gone.
    define->def.params = nullptr;
    define->def.paramCount = 0;
}

// A function-like define owns a token list even without parameters ("()").
zqbool symtabDeleteDefine(SymbolRecord *define)
{
    // A null define counts as deleted, so callers need no test of their own.
    if (!define)
        return zqTrue;
    if (define->type == defineMacroType) {
        // After symtabDefinesEnd the pools have already released the nodes, and following the
        // token list would read freed memory. The flag guards the parameter list below in the same
        // way.
        if (symtabDefines.started)
            symtabFreeDefineTokens(define);
    } else {
        // A text define owns plain heap memory outside the pools, so it is freed whether or not
        // the pools still exist.
        std::free(define->def.text);
        define->def.text = nullptr;
    }
    if (symtabDefines.started)
        symtabFreeDefineParams(define);
    symtabUnlinkAndFree(define);
    return zqTrue;
}

// ---- module start and end ------------------------------------------------------------------

static void defineTargetMacros(bool isMainModule)
{
    // These macros have an empty text: what counts is that the name is defined, not its value.
    auto flag = [](const char *name) { symtabCreateTextDefine(name, "", 0, nullptr, nullptr, 0); };
    // The name is built from the target, so a target called linux defines __ZQ_LINUX__.
    std::string target = "__ZQ_" + upper(core.activeTarget.name ? core.activeTarget.name : "") + "__";
    flag(target.c_str());
    // The JS target defines its own name and the Linux one, so code written for Linux is selected
    // there too.
    if (coreOptionGet(optTargetOs) == osJs)
        flag("__ZQ_LINUX__");
    flag((core.activeTarget.flags & tfUnixLike) ? "__ZQ_UNIX__" : "__ZQ_PCOS__");
    if (coreCpuIs64())
        flag("__ZQ_64BIT__");
    switch (coreCpuFamily()) {
    case afArm:
    case afAarch64:
        flag("__ZQ_ARM__");
        break;
    case afX86:
    case afX86_64:
        flag("__ZQ_X86__");
        // The assembler macro exists on x86 targets alone, and its text is read from the option at
        // each use.
        symtabCreateTextDefine("__ZQ_ASM__", "", 0, nullptr, symtabMacroAsm, dfnString);
        break;
    case afPowerpc:
    case afPowerpc64:
    case afPowerpc64le:
        flag("__ZQ_PPC__");
        break;
    default:
        // Other processor families define no family macro, and a program sees none of the three
        // names.
        break;
    }
    if (coreCpuBigEndian())
        flag("__ZQ_BIGENDIAN__");
    if (isMainModule)
        flag("__ZQ_MAIN__");
    // Fixed when the module starts, whereas __ZQ_FPU__ asks for the option again at each use.
    if (coreOptionGet(optFpu) >= 1)
        flag("__ZQ_SSE__");
    std::string vec = std::to_string(coreOptionGet(optVectorize));
    symtabCreateTextDefine("__ZQ_VECTORIZE__", vec.c_str(), int32_t(vec.size()), nullptr, nullptr, 0);
}

void symtabDefinesInit(zqbool isMainModule)
{
    // Starting while a module is still open ends that one first; otherwise its pools and tables
    // would be overwritten and their memory lost.
    if (symtabDefines.started)
        symtabDefinesEnd();
    poolListInit(&symtabDefines.paramPool, 500, int32_t(sizeof(DefineParam)),
                 plfLinkFree | plfUsedList);
    poolListInit(&symtabDefines.tokenPool, 1000, int32_t(sizeof(DefineToken)),
                 plfLinkFree | plfUsedList);
    // The id stacks start empty with each module, so unique names pushed in one do not carry over
    // to the next.
    htabCreate(&symtabDefines.uniqueIds, 16, zqTrue);
    symtabDefines.started = zqTrue;

    for (const ValueMacroRow &row : valueMacros) {
        std::string value = row.callback ? "" : staticValueText(row.staticValue);
        // Static strings are stored with their quotes, so version 1.0.0 becomes a text of 7
        // characters. Rows with a callback store an empty text and are not quoted here.
        if (!row.callback && (row.flags & dfnString))
            value = "\"" + value + "\"";
        symtabCreateTextDefine(row.name, value.c_str(), int32_t(value.size()), nullptr,
                               row.callback, row.flags);
    }
    defineTargetMacros(isMainModule);

    // This table has to exist before the first parameter is added below. Its keys are the names
    // owned by the parameter nodes.
    htabCreate(&symtabDefines.paramNames, 32, zqFalse);
    symtabDefines.paramNameCount = 0;
    for (const FunctionMacroRow &row : functionMacros) {
        DefineParam *first = nullptr, *last = nullptr;
        for (int32_t i = 0; i < row.paramCount; i++) {
            // On the first round last is null, which starts a new list and clears the names of the
            // previous row; after that each parameter follows the one before.
            last = symtabAddDefineParam(last, row.params[i]);
            if (!first)
                first = last;
        }
        // There is no token list, since the expansion comes from the callback set below.
        SymbolRecord *def = symtabCreateMacroDefine(row.name, nullptr, row.paramCount, first,
                                                    row.flags | dfnFunctionLike);
        if (!def) {
            // The macro was not created, so nothing owns its parameters and they are released here
            // before the next row.
            for (DefineParam *p = first; p;) {
                DefineParam *next = p->next;
                std::free(p->name);
                poolListDeleteNode(&symtabDefines.paramPool, p);
                p = next;
            }
            continue;
        }
        def->def.textCallback = row.callback;
        def->def.wideCallback = row.wideCallback;
    }
    // The names of the last row are taken out, so the table is empty when the first macro of the
    // program is read.
    symtabClearDefineParamNames();
}

void symtabDefinesEnd()
{
    if (!symtabDefines.started)
        return;
    // Names are removed while the nodes that hold them still exist; the keys would dangle once the
    // loop below has freed them.
    symtabClearDefineParamNames();
    htabDestroy(&symtabDefines.paramNames);
    freeUniqueIds();
    // Defines still alive give their nodes back with the pools.
    for (auto *p = static_cast<DefineParam *>(poolListFirst(&symtabDefines.paramPool)); p;
         p = static_cast<DefineParam *>(poolListNext(p)))
        std::free(p->name);
    // Texts of surviving tokens are separate heap blocks that the pool does not know, so they are
    // freed before the nodes vanish.
    for (auto *t = static_cast<DefineToken *>(poolListFirst(&symtabDefines.tokenPool)); t;
         t = static_cast<DefineToken *>(poolListNext(t)))
        if (t->kind == dtkText || t->kind == dtkWideText)
            std::free(t->text);
    poolListEnd(&symtabDefines.paramPool);
    poolListEnd(&symtabDefines.tokenPool);
    // From here on symtabDeleteDefine leaves tokens and parameters alone, because their pools are
    // gone.
    symtabDefines.started = zqFalse;
    // The wide buffers are static and outlive the module, so each is freed and reset to empty; a
    // stale pointer would otherwise be reused by the next module.
    for (DynStr &buf : texts.argWide) {
        std::free(buf.data);
        buf = DynStr{};
    }
}

// ---- text evaluation ---------------------------------------------------------------------------

// Runs the expression parser on the text in a lexer context of its own and
// gives the constant value as source text.
std::string symtabEvalMacroText(const char *text)
{
    if (!text)
        return "";
    // An installed evaluator replaces the whole procedure below, including its error reports.
    if (symtabDefines.evaluate)
        return symtabDefines.evaluate(text);
    // With every context taken (a text evaluated inside the deepest include)
    // there is nowhere to read the text: error 27 was reported.
    if (!lexerPushContext()) {
        // The pop is done even though the push failed, which keeps pushes and pops in pairs.
        lexerPopContext();
        return "";
    }
    lexerInit(zqFalse, -1);
    // Raised for the time of the parse and lowered again before the context is dropped.
    lexerCurrent->ppDepth++;
    dynZstrAssign(&lexerCurrent->pendingText, text);
    // The added newline gives the parser a line end to stop at, and the check for tkEol below
    // depends on it.
    dynZstrAppendChar(&lexerCurrent->pendingText, '\n');
    // The read position is taken after the append, because growing the buffer may move it. The
    // count includes the newline.
    lexerCurrent->pendingPos = lexerCurrent->pendingText.data;
    lexerCurrent->pendingCount = lexerCurrent->pendingText.length;

    std::string result;
    ErrorId err = 0;
    SyntaxNode *tree = exprParse();
    if (!tree) {
        err = 17;
    } else {
        // Folding comes before the tests on the node: 1 + 2 has to become a single constant to be
        // accepted, and the result is then 3.
        if (symtabTreeHooks.optimizeTree)
            tree = symtabTreeHooks.optimizeTree(tree);
        // A string result is a variable node and not a constant, so it is looked for separately.
        SymbolRecord *literal = tree && symtabTreeHooks.strLiteralOf
                                    ? symtabTreeHooks.strLiteralOf(tree)
                                    : nullptr;
        if (tree && tree->kind == nkConst && symtabTreeHooks.constAsText) {
            // The constant's text is taken with the node, which it frees.
            const char *value = symtabTreeHooks.constAsText(tree);
            result = value ? value : "";
        } else {
            if (literal)
                result = symtabLiteralSourceText(literal);
            else
                err = 11;
            // On this path the tree is still owned here, while constAsText has already freed its
            // node on the other.
            astDiscardTree(tree);
        }
        // Tokens left after a complete expression, as in "1 2", are an error as well. An earlier
        // error is kept and not replaced.
        if (err == 0 && lexerTokenId(0) != tkEol)
            err = 17;
    }
    lexerCurrent->ppDepth--;
    lexerPopContext();
    // Reported after the context has been dropped, so the lexer is back on the line that contains
    // the macro.
    if (err) {
        std::string shown = text;
        diagErrorAt(err, shown.c_str(), 0, dfTextAfterComma, nullptr);
        // The evaluation runs while the token holding the macro is read: the
        // rest of the line goes as characters, its end stays.
        lexerSkipCharsToLineEnd();
    }
    return result;
}

const HostWChar *symtabEvalMacroTextWide(const HostWChar *wideText)
{
    // The text is kept in a buffer of its own, and the returned pointer is valid until the next
    // wide evaluation.
    texts.evalWide = symtabEvalMacroText(wideText);
    return texts.evalWide.c_str();
}

// ---- hooks ---------------------------------------------------------------------------------

static void hookDeleteDefine(SymbolRecord *define) { symtabDeleteDefine(define); }

void symtabDefinesInstallHooks()
{
    // The symbol table reaches these functions through its hooks, so this has to run before the
    // first module starts.
    symtabHooks.definesInit = symtabDefinesInit;
    symtabHooks.definesEnd = symtabDefinesEnd;
    symtabHooks.deleteDefine = hookDeleteDefine;
}
