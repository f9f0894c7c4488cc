// zq.h: the records, enumerations and operations that every subsystem of the
// compiler shares. Each subsystem keeps its shared records in its own section
// below; operations that only one subsystem's callers need live in that
// module's own header.
#pragma once

#include <cstddef>
#include <cstdint>

// Booleans in records, options and results are 32-bit integers.
using zqbool = int32_t;
constexpr zqbool zqTrue = -1;
constexpr zqbool zqFalse = 0;

// ---- driver: containers --------------------------------------------------
// Pooled storage shared by every subsystem. The operations live in list.h,
// stack.h, mempool.h, hash.h and arena.h. Link words are pointer-sized.

// One heap block of nodes or items of a PoolList, ItemStack or ItemArena.
struct PoolListChunk {
    PoolListChunk *next; // null for the last chunk
    void *memory;        // all nodes of the chunk in one heap block
    int32_t count;       // nodes in the chunk
};

// Bits of PoolList::flags (callers pass -1 for all of them).
enum PoolListFlags : int32_t {
    plfZeroNodes = 1, // payloads are handed out all zero
    plfLinkFree = 2,  // the nodes of every new chunk are threaded onto the free list
    plfUsedList = 4,  // nodes in use are chained in allocation order
};

// A node: {prev link, next link, payload}. With plfUsedList the caller's item
// is the payload behind the links; without it the item is the node itself.
struct PoolListNode {
    PoolListNode *prev;
    PoolListNode *next; // on the free list: the next free node
};

// Fixed-size nodes carved from chunks, with a free list and an optional list
// of the nodes in use. Grows by a quarter of its total when the free list runs dry.
struct PoolList {
    PoolListChunk *firstChunk, *lastChunk;
    int32_t totalNodes;
    int32_t nodeSize; // payload size + the two link words
    PoolListNode *freeNode;
    PoolListNode *firstUsed, *lastUsed;
    int32_t flags;
};

// An item of an ItemStack: {prev, next, payload}.
struct ItemStackItem {
    ItemStackItem *prev;
    ItemStackItem *next;
};

// A stack of fixed-size items; all items of all chunks form one chain that
// `top` walks forward on push and backward on pop.
struct ItemStack {
    PoolListChunk *firstChunk, *lastChunk;
    int32_t total;
    int32_t itemSize; // payload size + the two link words
    ItemStackItem *top; // null when the stack is empty
    zqbool clearOnPop;
};

// Small-block allocator: class i holds blocks of (i+1) * granule bytes. Each
// block is preceded by a header holding its class index.
struct MemPool {
    int32_t classCount;
    int32_t granule;
    PoolList *lists; // classCount list headers in one heap block
};

// A key/value item of a hash chain; items come from one pool shared by every table.
struct HashChainItem {
    const char *key; // kept by pointer, never copied; a heap block when the table owns keys
    void *data;
    HashChainItem *prev, *next;
    uint32_t hash;   // the hash it was inserted under, for moving it when the table grows
};

struct HashBucket {
    HashChainItem *head, *tail;
};

// A chained hash table from string keys to pointers.
// The bucket count given at creation is where it starts: the table doubles
// its buckets whenever it holds more than two items per bucket.
struct HashTable {
    HashBucket *buckets;
    int32_t bucketCount;
    zqbool ownsKeys;
    int32_t itemCount;
};

struct StringSetEntry {
    char *text;    // heap copy owned by the set
    int32_t value; // library sets: 0 = named by the user or a source, -1 = added by the driver
};

// An insertion-ordered set of texts, each with a value, indexed by a hash table.
struct StringSet {
    PoolList entries; // of StringSetEntry, all flags
    HashTable index;  // text -> entry, keys not owned
};

// An item of an ItemArena: {next item in allocation order, payload}.
struct ArenaItem {
    ArenaItem *next;
};

// A bump allocator of fixed-size items chained in allocation order and rewound
// in one step.
struct ItemArena {
    int32_t capacity;
    int32_t leftInChunk;
    char *chunkBase;
    int32_t indexInChunk;
    ArenaItem *tail; // the item taken last, null after set-up and rewind
    PoolList chunks; // flags 0: a store of chunks only
    PoolListChunk *currentChunk;
};

// ---- driver: options, targets and core state ------------------------------
// The option record, the fixed target, CPU, family, dialect and backend
// tables, and the one global record of the compiler core. The operations are
// implemented in zq.cpp.
#include <string>

struct SymbolRecord;
struct SyntaxNode;

// Option ids: the index passed to coreOptionGet / coreOptionSet.
enum CoreOptionId : int32_t {
    optOutputKind = 0,       // 0 executable, 1 static library, 2 dynamic library, 3 objects only
    optPreprocessOnly = 1,
    optBackend = 2,          // BackendId
    optTargetOs = 3,         // TargetOsId
    optCpu = 4,              // CpuId
    optFpu = 5,              // 0 x87, 1 sse
    optFpMode = 6,           // 0 precise, 1 fast
    optVectorize = 7,        // 0..2
    optOptimize = 8,         // 0..3
    optAsmSyntax = 9,        // 0 intel, 1 att
    optDialect = 10,         // DialectId
    optDialectForced = 11,   // dialect given by -forcelang
    optDebug = 12,
    optDebugInfo = 13,
    optAssertions = 14,
    optErrorCheck = 15,
    optResumeError = 16,
    optExtraErrorCheck = 17,
    optErrorLocation = 18,
    optNullPtrCheck = 19,
    optUnwindInfo = 20,
    optArrayBoundCheck = 21,
    optProfile = 22,
    optWarnLevel = 23,       // lowest warning level shown
    optShowErrorLine = 24,
    optMaxErrors = 25,
    optWarnFlags = 26,       // WarnFlagBits
    optGosubSetjmp = 27,
    optValistAsPointer = 28,
    optNoThiscall = 29,
    optAltRuntime = 30,      // link "zqrt" instead of "zq"
    optExport = 31,
    optMsBitfields = 32,
    optLookup108 = 33,
    optMultithreaded = 34,
    optGfx = 35,
    optPic = 36,
    optStackSize = 37,       // bytes
    optCtInfo = 38,          // read and write compile-time info
    optShowIncludes = 39,
    optGuiSubsystem = 40,
    optNoCmdline = 41,       // #cmdline disabled
};
constexpr int32_t coreOptionCount = 42;

// Bits of optWarnFlags.
enum WarnFlagBits : int32_t {
    wfEscape = 0x1,
    wfParam = 0x2,
    wfNext = 0x8,
    wfSignedness = 0x20,
    wfFuncPtr = 0x40,
    wfConstness = 0x80,
    wfSuffix = 0x100,
    wfWarningsAreErrors = 0x200,
};

// The 42 option values, stored in id order except that the array bounds check
// sits between the error location and the null-pointer check.
struct CoreOptions {
    int32_t outputKind;
    int32_t preprocessOnly;
    int32_t backend;
    int32_t targetOs;
    int32_t cpu;
    int32_t fpu;
    int32_t fpMode;
    int32_t vectorize;
    int32_t optimize;
    int32_t asmSyntax;
    int32_t dialect;
    int32_t dialectForced;
    int32_t debug;
    int32_t debugInfo;
    int32_t assertions;
    int32_t errorCheck;
    int32_t resumeError;
    int32_t extraErrorCheck;
    int32_t errorLocation;
    int32_t arrayBoundCheck;
    int32_t nullPtrCheck;
    int32_t unwindInfo;
    int32_t profile;
    int32_t warnLevel;
    int32_t showErrorLine;
    int32_t maxErrors;
    int32_t warnFlags;
    int32_t gosubSetjmp;
    int32_t valistAsPointer;
    int32_t noThiscall;
    int32_t altRuntime;
    int32_t exportPublic;
    int32_t msBitfields;
    int32_t lookup108;
    int32_t multithreaded;
    int32_t gfx;
    int32_t pic;
    int32_t stackSize;
    int32_t ctInfo;
    int32_t showIncludes;
    int32_t guiSubsystem;
    int32_t noCmdline;
};

enum TargetOsId : int32_t {
    osWin32 = 0, osCygwin = 1, osLinux = 2, osDos = 3, osXbox = 4, osFreebsd = 5,
    osDragonfly = 6, osSolaris = 7, osOpenbsd = 8, osDarwin = 9, osNetbsd = 10, osJs = 11,
};
constexpr int32_t coreTargetCount = 12;

enum CpuId : int32_t {
    cpu386 = 0, cpu486 = 1, cpu586 = 2, cpu686 = 3, cpuAthlon = 4, cpuAthlonXp = 5,
    cpuAthlonFx = 6, cpuK8Sse3 = 7, cpuPentiumMmx = 8, cpuPentium2 = 9, cpuPentium3 = 10,
    cpuPentium4 = 11, cpuPentium4Sse3 = 12, cpuX86_64 = 13, cpuArmv6 = 14, cpuArmv7a = 15,
    cpuAarch64 = 16, cpuPowerpc = 17, cpuPowerpc64 = 18, cpuPowerpc64le = 19, cpuAsmjs = 20,
};
constexpr int32_t coreCpuCount = 21;

enum ArchFamilyId : int32_t {
    afX86 = 0, afX86_64 = 1, afArm = 2, afAarch64 = 3, afPowerpc = 4, afPowerpc64 = 5,
    afPowerpc64le = 6, afAsmjs = 7,
};
constexpr int32_t coreArchFamilyCount = 8;

enum DialectId : int32_t { dlZq = 0, dlDeprecated = 1, dlZqlite = 2, dlQb = 3 };
constexpr int32_t coreDialectCount = 4;

enum BackendId : int32_t { beGas = 0, beGcc = 1, beLlvm = 2, beGas64 = 3 };
constexpr int32_t coreBackendCount = 4;

enum TargetFlags : int32_t {
    tfUnixLike = 0x1,
    tfExportDirective = 0x4,
    tfCalleePopsResultPointer = 0x8,
    tfSmallUdtResultInRegs = 0x10,
    tfAlignStack16 = 0x20,
    tfObjElf = 0x40,
    tfObjCoff = 0x80,
    tfObjMachO = 0x100,
};

// Language features of a dialect (bits of CoreState::dialectMask).
enum DialectFeature : uint32_t {
    featScopeBlocks = 0x2,
    featNamespaces = 0x4,
    featExternBlocks = 0x8,
    featOverload = 0x10,
    featOperator = 0x20,
    featMembers = 0x40,          // constructors, destructors, properties, member procedures
    featInitialisers = 0x80,
    featInlineErrorLine = 0x100, // error lines show the source line inline
    featVar = 0x800,
    featGosub = 0x10000,
    featCall = 0x20000,
    featLet = 0x40000,
    featDottedNames = 0x80000,
    featLineNumbers = 0x100000,
    featImplicitVars = 0x200000,
    featDefTypeSuffixes = 0x400000, // DEFxxx and type suffixes
    featSuffixRules = 0x800000,
    featMetacommands = 0x1000000,   // '$ metacommands
    featOptionStatements = 0x2000000, // OPTION statements and LPRINT
    featResume = 0x8000000,
};

struct TargetInfo {
    const char *name;
    int32_t wcharType;       // data-type code of the wide character: 3 ubyte, 6 ushort, 12 ulong
    int32_t defaultCallConv; // CallConv
    int32_t stdcallCallConv; // what STDCALL means: 1 decorated, 2 undecorated
    int32_t flags;           // TargetFlags
};

struct CpuInfo {
    const char *toolchainName; // given to gcc and llc; null: use name
    const char *name;
    int32_t family;            // ArchFamilyId
    int32_t bits;              // 32 or 64
    zqbool bigEndian;
};

struct ArchFamilyInfo {
    const char *name;
    int32_t defaultCpu; // CpuId
};

struct DialectInfo {
    const char *name;
    uint32_t featureMask; // DialectFeature bits
};

// The -target names with their OS and CPU.
struct LegacyTargetRow {
    const char *name;
    int32_t osId;
    int32_t cpuId;
};

// The architecture and OS words of a target triplet.
struct TripletArchRow {
    const char *name;
    int32_t cpuId;
};

struct TripletOsRow {
    const char *name;
    int32_t osId;
};

// Bits of the restart words of CoreState.
enum RestartFlags : int32_t {
    rfDialect = 1, // the dialect was changed by #lang
    rfModule = 2,  // compile the module again
    rfRun = 4,     // compile the whole run again
};

// Source encodings found by the byte-order mark.
enum SourceEncoding : int32_t {
    encNone = 0, encUtf8 = 1, encUtf16Le = 2, encUtf16Be = 3, encUtf32Le = 4, encUtf32Be = 5,
};

constexpr int32_t corePathSize = 261; // file and directory names: 260 characters + NUL
constexpr int32_t coreNameSize = 128; // entry names

// The file being read.
struct InputFileContext {
    int32_t fileNumber;       // host file number of the open source file
    char name[corePathSize];  // the path as opened
    const char *includedItem; // its key in CoreState::includedFiles (upper-cased path)
    zqbool isMain;
    int32_t encoding;         // SourceEncoding
};

// The one global record of the compiler core; fields marked "module" are set
// when a module begins.
struct CoreState {
    PoolList cmdlineDefines;   // "-d" texts, name or name=value
    PoolList preIncludeFiles;  // "-include" files
    PoolList includeDirs;      // "-i" directories, then the installation's include directory
    CoreOptions optionValues;
    TargetInfo activeTarget;   // copy of the row of optTargetOs
    zqbool wcharIsByte;        // module: the target's wide character has size 1
    zqbool symbolsUnderscored; // module: global symbols get a leading underscore
    int32_t ptrByteSize;       // module: 0, then 4 or 8 from the symbol table's start-up
    InputFileContext inputFile;
    int32_t outFileNumber;     // the backend's output file
    char outFileName[corePathSize];
    zqbool isMainModule;
    int32_t ppFileNumber;      // the ".pp.bas" output, 0 when none
    HashTable includedFiles;   // module: every file read in the module
    HashTable includeOnceFiles; // module: files entered through #include
    HashTable pragmaOnceFiles; // module: files that used the "once" pragma
    int32_t includeDepth;      // module: 0..16
    char entryName[coreNameSize]; // module: the -entry name
    SymbolRecord *mainProc;    // module: the implicit main procedure
    SyntaxNode *mainInitCall;  // the runtime-initialisation call of the implicit main procedure
    uint32_t dialectMask;      // featureMask of optDialect
    int32_t langIntTypes[8];   // module: data-type codes for literals and integer keywords
    int32_t optionBase;        // module: OPTION state
    int32_t defaultParamMode;
    zqbool explicitVars;
    zqbool publicProcs;
    zqbool escapeStrings;
    zqbool dynamicArrays;
    zqbool gosubEnabled;
    zqbool moduleActive;       // from coreModuleBegin to coreModuleFinish
    int32_t moduleNumber;      // module: 1-based
    int32_t restartPending;    // RestartFlags words
    int32_t restartRequested;
    int32_t restartDone;
    int32_t restartsAccepted;
    StringSet libSet;          // module: libraries named by the module
    StringSet libPathSet;      // module: library paths named by the module
    zqbool ctInfoStarted;      // module: the compile-time-info section was opened
};

extern CoreState core;

// A growable string (narrow or wide; the host's wide character is one byte).
// The operations live in dynstr.h.
struct DynStr {
    char *data;       // NUL-terminated; null when there is no buffer
    int32_t length;   // characters in use
    int32_t capacity; // characters the buffer holds without the terminator
};

// The fixed tables, indexed by their ids.
extern const TargetInfo coreTargetTable[coreTargetCount];
extern const CpuInfo coreCpuTable[coreCpuCount];
extern const ArchFamilyInfo coreArchFamilyTable[coreArchFamilyCount];
extern const DialectInfo coreDialectTable[coreDialectCount];
extern const char *const coreBackendNames[coreBackendCount];
constexpr int32_t coreLegacyTargetCount = 12;
constexpr int32_t coreTripletArchCount = 17;
constexpr int32_t coreTripletOsCount = 11;
extern const LegacyTargetRow coreLegacyTargets[coreLegacyTargetCount];
extern const TripletArchRow coreTripletArchs[coreTripletArchCount];
extern const TripletOsRow coreTripletOses[coreTripletOsCount];

// Options.
void coreInitDefaults();
void coreOptionSet(int32_t id, int32_t value);
int32_t coreOptionGet(int32_t id);
void coreOptionSetFromSource(int32_t id, int32_t value);
void coreAddIncludeDir(const char *dir);
void coreAddCmdlineDefine(const char *text);
void coreAddPreInclude(const char *file);
void coreApplyDialect();
void coreApplyTarget();
uint32_t coreDialectFlagsAt(int32_t dialectId);
const char *coreDialectNameAt(int32_t dialectId);
int32_t coreDialectFromName(const char *name);
const char *coreBackendName();
int32_t coreVaListKind();

// Targets and CPUs.
zqbool coreCrossCompiling();
std::string coreTargetNameFor(int32_t osId, int32_t cpuId);
std::string coreTargetLabel();
std::string coreHostLabel();
int32_t coreOsIdFromName(const char *name);
int32_t coreArchFamilyFromName(const char *name);
int32_t coreArchFamilyDefaultCpu(const char *familyName);
int32_t coreCpuFromName(const char *text);
const char *coreCpuName();
const char *coreCpuToolchainName();
int32_t coreCpuBits();
zqbool coreCpuIs64();
int32_t coreDefaultCpuBits();
int32_t coreCpuFamily();
zqbool coreCpuBigEndian();
zqbool coreObjFormatElf();
zqbool coreObjFormatCoff();
zqbool coreObjFormatMachO();

// ---- driver: diagnostics --------------------------------------------------
// Numbered errors and warnings; the operations live in diag.h.

struct SymbolRecord;
struct CompoundContext;
struct LookupResult;

// Error numbers 1..327 and warning numbers 1..47, each with a fixed text
// (and, for warnings, a level). Error -1 is a free-text error (#ERROR).
using ErrorId = int32_t;
using WarningId = int32_t;
constexpr int32_t diagErrorIdCount = 327;
constexpr int32_t diagWarningIdCount = 47;

// Bits of the flags of a report: where the text goes behind the message.
enum DiagFlags : int32_t {
    dfTextAfterComma = 0x1, // ", " before the text
    dfTextAfterColon = 0x2, // ": " before the text (neither bit: " ")
    dfTextQuoted = 0x4,     // the text in double quotes
};

// The argument being checked while a call is built; the diagnostics name it
// in every report made while the context is pushed.
struct DiagParamContext {
    SymbolRecord *proc;    // the procedure called, or null
    int32_t tag;           // keyword token id of a built-in statement; -1 from the *InParam reports
    int32_t paramIndex;    // 1-based
    const char *paramName; // or null: taken from the procedure's parameter list
};

// ---- parser state (filled by the parser) ---------------------------------
// The parser's global record, shared with the symbol table, the syntax trees,
// the diagnostics and the preprocessor.

// Bits of ParserState::exprFlags. Every setter restores the bit it changed.
enum ExprFlags : int32_t {
    efCallArgParen = 0x1,   // a '(' at an argument's start may open a call statement's whole list
    efArrayNeedsIndex = 0x2, // an array name without index is an error (on after the reset)
    efInExpression = 0x4,   // inside an expression, not a statement's own target
    efInScopeBlock = 0x8,   // inside an explicit SCOPE block
    efStopAtEquals = 0x100, // '=' ends the expression instead of comparing
    efStopAtGreater = 0x200, // '>' ends the expression; the lexer forms no ">="
    efPpCondition = 0x400,  // a preprocessor condition is being evaluated
    efNoArrayIndex = 0x1000, // a '(' after an array name opens no index list
};

constexpr int32_t exprFlagsAfterReset = efArrayNeedsIndex;
constexpr uint32_t expectedTypeNone = 0x80000000u; // expectedType: no type expected

struct ParserState {
    ItemStack compoundStack;     // open blocks; made and freed by the module start and end
    int32_t innermostBlockKind;  // opening-keyword token id of the innermost block, 0 none
    int32_t stmtCounter;         // +1 per statement; one error is shown per statement
    CompoundContext *forChain;   // innermost open block of each kind
    CompoundContext *doChain;
    CompoundContext *whileChain;
    CompoundContext *selectChain;
    CompoundContext *procChain;
    CompoundContext *withChain;
    PoolList letTargets;         // targets of one LET(...) = assignment
    int32_t namespaceDepth;      // open NAMESPACE blocks, below 64
    LookupResult *pendingLookup; // a lookup already made for the current token
    int32_t scopeLevel;          // 0 module level, 1 in a procedure, +1 per scope
    int32_t mangleMode;          // MangleMode of the innermost EXTERN block, 0 none
    SymbolRecord *currentProc;   // procedure being parsed (the implicit main at module level)
    SymbolRecord *currentScope;  // innermost open scope block, or null
    PoolList argPool;            // argument records of the calls being parsed
    int32_t parenDepth;          // nesting of parentheses and of bare argument lists
    int32_t exprNesting;         // operands being parsed inside one another (bounded)
    int32_t exprChainLinks;      // operators joined so far in the chains being parsed (bounded)
    int32_t exprFlags;           // ExprFlags bits
    uint32_t expectedType;       // TypeWord the expression should have; expectedTypeNone when none
    SymbolRecord *expectedSubtype;
    zqbool argEqualsSeen;        // '=' taken as a comparison in a call argument
};

extern ParserState parser;

// Clears the per-module fields of the parser state (the containers are left to
// their owners). Called first of all subsystem starts of a module.
void parseStateReset();

// ---- symbols --------------------------------------------------------------
// Type words, symbol records with their per-class parts, member lists and
// hashed tables, lookup results and the keyword rows. The operations live in
// symb.h and the symb-*.h headers.

struct SymbolRecord;
struct SyntaxNode;
struct LookupResult;
struct ImportNode;
struct ProcExtension;
struct UdtExtension;

// A data type: bits 0-4 base type, bits 5-8 pointer depth (0..8), bits 9-17
// const flags (bit 9 + k for level k, level 0 the outermost), bits 20-24 the
// mangling-override base type. Only bit 31 set: no type.
using TypeWord = uint32_t;

constexpr TypeWord typeNone = 0x80000000u;
constexpr TypeWord typeBaseMask = 0x1fu;
constexpr TypeWord typePtrMask = 0x1e0u;
constexpr TypeWord typeLowMask = 0x1ffu;     // base and pointer depth
constexpr TypeWord typeConstMask = 0x3fe00u;
constexpr TypeWord typeMangleMask = 0x1f00000u;
constexpr int32_t typePtrShift = 5;
constexpr TypeWord typePtrLevel = 32u;       // one pointer level
constexpr int32_t typeConstShift = 9;
constexpr int32_t typeMangleShift = 20;
constexpr int32_t typeMaxPtrDepth = 8;

enum BaseType : int32_t {
    btAny = 0, btBoolean = 1, btByte = 2, btUbyte = 3, btZstring = 4, btShort = 5,
    btUshort = 6, btWstring = 7, btInteger = 8, btUinteger = 9, btEnum = 10, btLong = 11,
    btUlong = 12, btLongint = 13, btUlongint = 14, btSingle = 15, btDouble = 16,
    btString = 17, btFixString = 18, btVaList = 19, btStruct = 20, btNamespace = 21,
    btFunction = 22, btFwdRef = 23, btPointer = 24, btXmmword = 25,
};
constexpr int32_t typeTableRowCount = 26;

constexpr int32_t typeBase(TypeWord t) { return int32_t(t & typeBaseMask); }
constexpr int32_t typePtrDepth(TypeWord t) { return int32_t((t & typePtrMask) >> typePtrShift); }
constexpr TypeWord typeLow(TypeWord t) { return t & typeLowMask; }
constexpr int32_t typeMangleBase(TypeWord t) { return int32_t((t & typeMangleMask) >> typeMangleShift); }
// Whether level k (0 = outermost) of the word is const.
constexpr bool typeIsConstAt(TypeWord t, int32_t level) { return (t >> (typeConstShift + level)) & 1u; }
// One pointer level more: the const flags move one level inwards.
constexpr TypeWord typeAddPtr(TypeWord t)
{
    return ((t & typeLowMask) + typePtrLevel) | ((t & typeConstMask) << 1 & typeConstMask) |
           (t & typeMangleMask);
}
// One pointer level less: the reverse of typeAddPtr.
constexpr TypeWord typeRemovePtr(TypeWord t)
{
    return ((t & typeLowMask) - typePtrLevel) | ((t & typeConstMask) >> 1 & typeConstMask) |
           (t & typeMangleMask);
}

enum TypeClass : int32_t {
    typeClassInteger = 0, typeClassFloat = 1, typeClassString = 2, typeClassUdt = 3,
    typeClassProc = 4, typeClassOther = 5,
};

// A row of the type table; size -1 = set for the target, 0 = no fixed size.
struct TypeTableRow {
    int32_t typeClass;  // TypeClass
    int32_t size;
    zqbool isSigned;
    int32_t rank;       // integer rank
    int32_t remap;      // base type in which the value is stored and computed
    int32_t sizedIndex; // selects per-type runtime procedures; -1 none
    const char *name;
};

enum SymbolClass : int32_t {
    scVariable = 1, scConstant = 2, scProc = 3, scParam = 4, scDefine = 5, scKeyword = 6,
    scLabel = 7, scNamespace = 8, scEnum = 9, scStruct = 10, scClass = 11, scField = 12,
    scTypeAlias = 13, scFwdRef = 14, scScope = 15, scReserved = 16, scImport = 17,
};
constexpr int32_t symClassCount = 18; // ids 1..17

enum SymbolAttrs : uint32_t {
    saShared = 0x1, saStatic = 0x2, saDynamic = 0x4, saCommon = 0x8, saExtern = 0x10,
    saPublic = 0x20, saPrivate = 0x40, saLocal = 0x80, saExport = 0x100, saImport = 0x200,
    saLiteral = 0x400, saConst = 0x800, saTemp = 0x1000, saDescriptor = 0x2000,
    saParamByDesc = 0x4000, saParamByVal = 0x8000, saParamByRef = 0x10000,
    saFuncResult = 0x20000, saRefVar = 0x40000, saThis = 0x80000, saSuffixed = 0x100000,
    saPrivateMember = 0x200000, saProtectedMember = 0x400000, saCompilerMade = 0x800000,
};

enum ProcFlags : uint32_t {
    pfOverloaded = 0x1, pfMethod = 0x2, pfConstructor = 0x4, pfDestructor = 0x8,
    pfOperator = 0x10, pfProperty = 0x20, pfStaticMember = 0x40, pfNaked = 0x80,
    pfVirtual = 0x100, pfAbstract = 0x200, pfCtorOrDtor = 0x400, pfResultByRef = 0x800,
    pfDeletingDtor = 0x1000,
};

// Several bits mean different things by class; the names give the main use.
enum SymbolStatus : uint32_t {
    ssAccessed = 0x2,
    ssImplicitCtorCode = 0x4,   // procedure: implicit constructor code added
    ssDefined = 0x8,
    ssNoDebug = 0x10,
    ssRtlProc = 0x20,
    ssErrorResult = 0x40,
    ssClosedOk = 0x80,          // procedure: body closed without errors
    ssRttiVar = 0x100,
    ssExplicitAlias = 0x200,
    ssVtableVar = 0x400,
    ssCExtern = 0x800,          // procedure: C-style EXTERN; variable: no implicit initialisation
    ssMainProc = 0x1000,
    ssModuleProc = 0x2000,
    ssProcPtrProto = 0x4000,
    ssJumpTableVar = 0x8000,
    ssModuleCtor = 0x10000,
    ssModuleDtor = 0x20000,
    ssOpenUdt = 0x40000,
    ssNoSideEffects = 0x80000,
    ssMainArgv = 0x80000,       // parameter: the entry procedure's argument vector (char**)
    ssRedefinable = 0x100000,
    ssAliasLength = 0x200000,   // type alias with explicit length
    ssHasVtable = 0x400000,
    ssImplicitBuilt = 0x800000, // structure: implicit members built; variable: registered
    ssEmitted = 0x1000000,      // procedure: emitted; field: union member
    ssDeclaredInOutput = 0x4000000,
    ssUdtBeingWritten = 0x8000000,
};

enum CallConv : int32_t {
    ccNone = 0, ccStdcall = 1, ccStdcallMs = 2, ccCdecl = 3, ccPascal = 4, ccThiscall = 5,
};

enum MangleMode : int32_t {
    mmNone = 0, mmC = 1, mmWindows = 2, mmWindowsMs = 3, mmCpp = 4, mmRtlib = 6,
};

enum ParamMode : int32_t { pmNone = 0, pmByVal = 1, pmByRef = 2, pmByDesc = 3, pmVarArg = 4 };

// The members of a table-owning symbol in declaration order.
struct SymbolList {
    SymbolRecord *owner;
    SymbolRecord *head, *tail;
};

// The hashed table of a table-owning symbol: ids to the first record of
// their same-name chain (keys not owned), linked into the lookup chain.
struct SymbolHash {
    SymbolRecord *owner;
    HashTable table;
    SymbolHash *prev, *next; // in the lookup chain
};

// Imports of a namespace, structure or enum; made zeroed on first need.
struct NamespaceExtension {
    SymbolRecord *importsHead, *importsTail;     // import records whose importing table is this one
    SymbolRecord *importersHead, *importersTail; // import records that import this table
    int32_t useCount;
    ImportNode *publishedHead, *publishedTail;   // nodes published in the import table
};

// A node of a lookup result: the symbol is the first record of a same-name
// chain; the records behind it in that chain belong to the result too.
struct LookupResult {
    SymbolRecord *symbol;
    LookupResult *next;
    zqbool imported; // found through an import
};

// A node of the module's import table. Its first part is a LookupResult
// (next = the next node of the same id, imported always -1), so a chain of
// import nodes is handed out as a lookup result as it is.
struct ImportNode {
    LookupResult result;
    ImportNode *prev;          // previous node of the same id
    HashChainItem *hashItem;
    ImportNode *nextPublished; // next node published by the same table
};

struct ArrayDim {
    int64_t lower;
    int64_t upper; // INT64_MIN: an open "..." bound
};
constexpr int64_t arrayDimOpenBound = INT64_MIN;

enum KeywordFlags : int32_t {
    kfQbPrefix = 0x1,     // spelled with "__" in the qb dialect
    kfStringResult = 0x2, // the keyword yields a string
    kfQbOnly = 0x4,       // loaded only in the qb dialect
};

struct KeywordRow {
    const char *name; // upper case
    int32_t tokenId;  // TokenId, 260..518
    int32_t tokenClass; // TokenClass: 1, 2 or 5
    int32_t flags;    // KeywordFlags
};
constexpr int32_t keywordTableSlots = 262;
constexpr int32_t keywordCount = 246;

// Per-class parts.

// Variables (1) and fields (12).
struct VariablePart {
    union {
        char *text;           // literal text (owned under saLiteral)
        SyntaxNode *initTree; // static or descriptor initialiser
    };
    int32_t dimCount;         // 0 scalar, -1 not known yet
    ArrayDim *dims;           // heap array of dimCount entries, or null
    int64_t diff;             // byte offset of the all-zero-index element from the first
    int64_t elementCount;     // 1 for a scalar
    SymbolRecord *descriptor; // descriptor variable of an array
    SymbolRecord *descType;   // its ZQARRAY type
    SymbolRecord *array;      // on a descriptor variable: the array it describes
    int32_t declStmt;         // statement counter at the declaration
    int32_t bitPos, bitWidth; // bitfields; width 0 or less: not a bitfield
    int32_t align;            // forced alignment, 0 = natural
};

// The value of a constant: a signed integer, a double (single constants too),
// or for string types the pooled literal variable.
union ConstValue {
    int64_t intValue;
    double floatValue;
    SymbolRecord *literal;
};

struct ConstantPart {
    ConstValue value;
};

struct ProcedurePart {
    int16_t paramCount;       // the hidden THIS included
    int16_t optParamCount;
    SymbolList params;        // owner = the procedure
    int32_t callConv;         // CallConv
    TypeWord realType;
    SymbolRecord *realSubtype;
    int32_t floatResultReg;   // 0 FPU, 1 SSE, 2 target default
    zqbool (*rtlCallback)(SymbolRecord *proc); // runtime-library declaration callback
    int16_t minParams, maxParams; // on the head of an overload set
    SymbolRecord *nextOverload;
    ProcExtension *ext;
    SymbolList locals;        // local symbols of the body, apart from the parameters
};

// Made zeroed on first use and freed with its procedure; the fields are
// pointer-sized so that the backends may keep pointers or numbers in theirs.
constexpr int32_t procExtBackendFields = 9;
struct ProcExtension {
    SymbolRecord *resultVar;
    intptr_t backend[procExtBackendFields]; // frame layout, debug line record ...
    intptr_t operatorIndex;   // OperatorCode of an operator
    void *staticDtorList;     // procedure-static variables that need a destructor
    intptr_t backendExtra;
    intptr_t stmtAtStart;     // statement counter at the procedure's start
    intptr_t ctorPriority;    // module constructor or destructor priority
    SymbolRecord *gosubVar;   // GOSUB context variable
    SyntaxNode *baseCtorCall;
    intptr_t vtableSlot;      // 0 = not virtual
    SymbolRecord *overridden; // the base method this one overrides
    const char *sourceFile;   // included-files key of the file the body was opened in
    SymbolRecord *savedErrHandler;  // previous error handler, restored at the end
    SymbolRecord *savedErrModule;   // previous error module name
    SymbolRecord *savedErrFunction; // previous error function name
    intptr_t resultMarks;     // 0x1 RETURN with a value, 0x2 result used by name
    intptr_t waitingArgCalls; // holds calls whose arguments wait for the callee's definition
    // Bytes of the local frame given out so far by the default backend; a
    // scope block gives its bytes back when it ends, never below the floor
    // (slots the backend keeps for the whole procedure).
    intptr_t frameBytes;
    intptr_t frameFloor;
};

struct ParameterPart {
    int32_t mode;             // ParamMode
    SymbolRecord *var;        // the variable standing for it inside the body
    SyntaxNode *defaultValue; // owned
    int32_t dimCount;
    SymbolRecord *descType;
    int32_t position;         // 1-based; the hidden THIS is 1
    int64_t elementLength;    // an array's declared ZSTRING * n or WSTRING * n length, else 0
};

struct DefineParam {
    char *name; // upper-cased
    int32_t index;
    DefineParam *next;
};

struct DefineToken {
    int32_t kind; // 0 parameter, 1 parameter as a string literal, 2 text, 3 wide text
    union {
        int32_t paramIndex;
        char *text;
    };
    DefineToken *prev, *next;
};

enum DefineFlags : int32_t {
    dfnString = 0x1, dfnRtlMacro = 0x2, dfnVariadic = 0x4, dfnFunctionLike = 0x8,
};

struct MacroArgList;

struct DefinePart {
    int32_t paramCount;
    DefineParam *params;
    union {
        char *text;
        DefineToken *tokens;
    };
    void *emptyParens;       // not null: declared with "()"
    int32_t flags;           // DefineFlags
    const char *(*textCallback)(const MacroArgList *args, int32_t *errorId);
    const char *(*wideCallback)(const MacroArgList *args, int32_t *errorId);
};

struct KeywordPart {
    int32_t tokenId;
    int32_t tokenClass;
};

struct LabelPart {
    SymbolRecord *scope;  // scope block of the definition
    zqbool defined;
    int32_t stmtCounter;  // at the definition
    uint8_t gosubTarget;
};

// The first three items of every table-owning part (namespace, enum, structure).
struct TableHead {
    SymbolList members;
    SymbolHash hash;
    NamespaceExtension *ext;
};

struct NamespacePart {
    TableHead head;
    int32_t closedBlocks;
    SymbolRecord *lastAtClose;
};

struct EnumPart {
    TableHead head;
    int32_t memberCount;
    int32_t debugTypeNum;
};

struct UdtPart {
    TableHead head;
    SymbolRecord *baseField;
    SymbolRecord *parent;
    int32_t align;
    int64_t unpaddedLength;
    int32_t options;      // UdtOptions
    uint8_t bitPos;
    uint8_t fieldPacking;
    TypeWord returnType;
    int32_t sysvRetClass;
    int32_t debugTypeNum;
    UdtExtension *ext;
};

enum UdtOptions : int32_t {
    uoUnion = 0x1, uoAnonymous = 0x2, uoDynamicData = 0x4, uoFieldCtors = 0x8,
    uoFieldDtors = 0x10, uoByvalSelf = 0x20, uoReturnedInside = 0x40,
    uoEnteredOnce = 0x100, // was entered as lookup context: no procedure or constant may share its name
    uoFieldInits = 0x1000,
    uoContainsUnion = 0x2000, // an anonymous union merged into it (its members overlap)
    uoBitfields = 0x8000, uoExtendsWstring = 0x10000, uoExtendsZstring = 0x20000,
    uoVaListKindShift = 20, uoVaListKindMask = 0xf00000,
};

// The special members of a structure; made zeroed on first use.
constexpr int32_t udtSelfOpChains = 28;
struct UdtExtension {
    SymbolRecord *firstCtor;
    SymbolRecord *defaultCtor;
    SymbolRecord *copyCtor;
    SymbolRecord *constCopyCtor;
    SymbolRecord *dtor;
    SymbolRecord *deletingDtor;
    SymbolRecord *let;
    SymbolRecord *constLet;
    SymbolRecord *selfOps[udtSelfOpChains]; // chain heads per OperatorCode 0..27
    int32_t nextVtableSlot;                  // 0 until needed, then from 2
    SymbolRecord *vtableVar;
    SymbolRecord *rttiVar;
    int32_t abstractCount;                   // unimplemented abstract methods
};

struct FwdRefUser {
    SymbolRecord *user;
    FwdRefUser *next;
};

struct FwdRefPart {
    FwdRefUser *users;
};

struct ScopePart {
    SyntaxNode *beginNode;
    intptr_t savedFrameBytes; // the procedure's frame bytes when the block began
    SymbolList members;
    int32_t debugStartLine, debugEndLine;
    void *debugStartLabel, *debugEndLabel;
};

struct ImportPart {
    SymbolRecord *imported;  // null once released
    SymbolRecord *prevImport, *nextImport;
    SymbolRecord *importer;  // the importing table
    SymbolRecord *prevImporter, *nextImporter;
};

struct SymbolRecord {
    int32_t symClass;     // SymbolClass
    uint32_t attrs;       // SymbolAttrs
    uint32_t procFlags;   // ProcFlags
    uint32_t status;      // SymbolStatus
    char *id;             // from the id pool; null when unnamed
    char *alias;          // heap
    char *mangled;        // heap, cached by the name mangling
    TypeWord type;
    SymbolRecord *subtype;
    uint16_t scopeLevel;
    int16_t mangleMode;   // MangleMode
    int64_t length;
    int64_t offset;
    union {
        VariablePart var;
        ConstantPart con;
        ProcedurePart proc;
        ParameterPart param;
        DefinePart def;
        KeywordPart kw;
        LabelPart label;
        TableHead table;  // namespaces, enums, structures
        NamespacePart ns;
        EnumPart enm;
        UdtPart udt;
        FwdRefPart fwd;
        ScopePart scope;
        ImportPart imp;
    };
    SymbolHash *hashTable;   // the table it was created in
    HashChainItem *hashItem; // null when not hashed
    uint32_t nameHash;
    SymbolRecord *prevSame, *nextSame; // same-name chain
    SymbolList *list;                  // member list it belongs to
    SymbolRecord *parentUdt;           // field: the structure block that declared it
    SymbolRecord *prev, *next;         // in the member list
};

// What the symbol table calls of its later areas (syntax trees, defines,
// procedures, structures, variables, name mangling). Each area puts its own
// operations in at start-up, before the first symtabInit; until then the
// symbol table's plain defaults stand in, so the core runs alone.
struct SymbolHooks {
    // syntax trees
    void (*freeTree)(SyntaxNode *node);
    // defines and built-in macros
    void (*definesInit)(zqbool isMainModule);
    void (*definesEnd)();
    void (*deleteDefine)(SymbolRecord *define);
    // procedures
    void (*procsInit)();
    void (*procsEnd)();
    void (*deleteProc)(SymbolRecord *proc);
    SymbolRecord *(*cloneProcPtrType)(SymbolRecord *proto);
    int64_t (*paramLength)(SymbolRecord *param);
    void (*setProcRealType)(SymbolRecord *proc);
    int32_t (*procTypeMatch)(SymbolRecord *proto1, SymbolRecord *proto2);
    std::string (*procTypeText)(const SymbolRecord *proto);
    zqbool (*procHasFwdRef)(const SymbolRecord *proc);
    // structures, contexts, type aliases and forward references
    void (*compoundInit)();
    void (*compoundEnd)();
    void (*pushContext)(SymbolRecord *table, int32_t flags);
    void (*popContext)(int32_t flags);
    void (*typeAliasesInit)();
    void (*typeAliasesEnd)();
    void (*createRttiAndObject)();
    void (*rttiEnd)();
    void (*deleteStruct)(SymbolRecord *udt);
    SymbolRecord *(*cloneStruct)(SymbolRecord *udt);
    int32_t (*baseDepth)(const SymbolRecord *derived, const SymbolRecord *base);
    void (*fwdRefAddUser)(SymbolRecord *fwdRef, SymbolRecord *user);
    void (*fwdRefRemoveUser)(SymbolRecord *fwdRef, SymbolRecord *user);
    void (*fwdRefDetachUsers)(SymbolRecord *fwdRef); // users forget the reference
    void (*fwdRefResolve)(SymbolRecord *type);       // pending references of its name
    SymbolRecord *(*createTypeAlias)(const char *name, TypeWord type, SymbolRecord *subtype,
                                     int64_t length);
    SymbolRecord *(*beginStruct)(const char *name, const char *alias);
    SymbolRecord *(*addField)(SymbolRecord *udt, const char *name, TypeWord type,
                              SymbolRecord *subtype);
    void (*endStruct)(SymbolRecord *udt);
    SymbolRecord *(*udtAnyCtor)(const SymbolRecord *udt);
    SymbolRecord *(*udtDefaultCtor)(const SymbolRecord *udt);
    SymbolRecord *(*udtDtor)(const SymbolRecord *udt);
    zqbool (*udtIsPlain)(const SymbolRecord *udt);
    SymbolRecord *(*dataDescType)(); // the DATA descriptor record type, or null
    void (*labelDeleted)(SymbolRecord *label); // the DATA tables forget the label
    // variables and arrays
    void (*variablesInit)();
    void (*variablesEnd)();
    void (*deleteVar)(SymbolRecord *var, zqbool flag);
    SymbolRecord *(*cloneVar)(SymbolRecord *var);
    SymbolRecord *(*arrayDescType)(SymbolRecord *descType); // same dimensions and element type
    zqbool (*varUsableInProc)(const SymbolRecord *var);
    SymbolRecord *(*createVariable)(const char *name, const char *alias, TypeWord type,
                                    SymbolRecord *subtype, int64_t length, int32_t dimCount,
                                    const ArrayDim *dims, uint32_t attrs, int32_t options);
    // name mangling and generated names
    void (*manglingInit)();
    void (*manglingEnd)();
    const char *(*newTempName)();  // scratch buffer, copy at once
    const char *(*newLabelName)(); // scratch buffer, copy at once
};

extern SymbolHooks symtabHooks;

// What the declarations of variables and procedures build as trees; the
// syntax trees fill these at start-up. Null: nothing is built.
struct SymbolTreeHooks {
    SyntaxNode *(*makeDecl)(SymbolRecord *sym, zqbool withInit);
    SyntaxNode *(*addStatement)(SyntaxNode *stmt);
    SyntaxNode *(*copyTree)(SyntaxNode *tree);
    // The initialiser of an array descriptor variable (arrayExpr may be null).
    SyntaxNode *(*composeArrayDescInit)(SymbolRecord *desc, SymbolRecord *array,
                                        SyntaxNode *arrayExpr);
    // The body of an implicit member of udt (default or copy constructor,
    // destructor, deleting destructor, LET): opened, written and closed.
    void (*buildImplicitBody)(SymbolRecord *udt, SymbolRecord *proc);
    // The constant initialiser of an RTTI variable: no standard-library
    // table, the address of a literal holding idText, the address of baseRtti
    // (0 when null).
    SyntaxNode *(*composeRttiInit)(SymbolRecord *rttiVar, const char *idText,
                                   SymbolRecord *baseRtti);
    // The constant initialiser of an array of addresses: element i is the
    // address of elements[i], 0 where it is null.
    SyntaxNode *(*composeAddressTable)(SymbolRecord *var, SymbolRecord *const *elements,
                                       int32_t count);
    // Whether an integer argument passes for a pointer parameter without a
    // report (the constant 0 or a pointer-sized integer). Null: that rule.
    zqbool (*intToPtrAllowed)(TypeWord ptrType, const SyntaxNode *arg);
    // Evaluation of macro texts: the optimiser (null: the tree as it is), the
    // value of a constant node as text, and the literal symbol of a string
    // constant (null when the node has none).
    SyntaxNode *(*optimizeTree)(SyntaxNode *tree);
    const char *(*constAsText)(SyntaxNode *node);
    SymbolRecord *(*strLiteralOf)(const SyntaxNode *node);
};

extern SymbolTreeHooks symtabTreeHooks;


// ---- lexer ----------------------------------------------------------------
// Tokens and the stack of lexer contexts. The operations live in lex.h
// (contexts, tokens, lookahead, -pp echo), lex-decode.h (source decoders),
// lex-number.h (number literals) and pp.h (the preprocessor).
struct SymbolRecord;
struct LookupResult;

// Token ids. A number literal's id is its data-type code (below 32); 33..255
// are one-character tokens (the character code); keywords carry the ids of
// the keyword table (260..518), and inside a directive line 266..288 name
// the directives.
enum TokenId : int32_t {
    tkUnread = -1,          // a ring slot that has not been read yet
    tkWhitespace = 32,      // a run of blanks and tabs, only under lfWhitespace
    tkEof = 256,
    tkEol = 257,
    tkStatementSep = 258,   // ":"
    tkComment = 259,        // "'": the comment's text stays in the stream
    tkRem = 260,            // the keyword REM
    tkString = 262,
    tkEscapedString = 263,  // "!" prefix, or any literal under OPTION ESCAPE
    tkRawString = 264,      // "$" prefix
    tkIdentifier = 265,     // an identifier that is no keyword
    tkEq = 299,             // "="
    tkGreater = 300,        // ">"
    tkLess = 301,           // "<"
    tkNotEqual = 302,       // "<>"
    tkLessEqual = 303,      // "<="
    tkGreaterEqual = 304,   // ">="
    tkImplies = 305,        // "=>"
    tkArrow = 399,          // "->"
};

enum TokenClass : int32_t {
    tcIdentifier = 0,
    tcKeyword = 1,
    tcSharedKeyword = 2,    // a keyword that user symbols may share
    tcNumber = 3,
    tcString = 4,
    tcOperator = 5,         // the operator keywords included
    tcDelimiter = 6,        // brackets , . ; : end of line, end of file, comment, whitespace
    tcOther = 7,
};

// The flag bits every token-reading call takes.
enum LexerFlags : int32_t {
    lfNone = 0,
    lfNoContinuation = 0x1,       // no "_" continuation, no truncation warnings, "." starts no number
    lfNoExpand = 0x2,             // defines are not expanded, dotted names not joined
    lfWhitespace = 0x4,           // blanks and tabs come back as a whitespace token
    lfNoSuffix = 0x8,             // no type suffix after names and numbers; "." starts no number
    lfKeepQuotes = 0x10,          // string tokens keep their prefix and quotes
    lfNoLookup = 0x20,            // identifiers are not looked up
    lfNoDottedJoin = 0x40,        // no dotted-name joining
    lfDotInName = 0x80,           // "." is an identifier character
    lfDirectiveLookup = 0x100,    // identifiers are looked up only in the context's altTable
    lfNoBlockComment = 0x200,     // "/'" opens no block comment
    lfNoLetterSuffix = 0x400,     // the letter suffixes of numbers (U, L, LL, D, F) are not taken
    lfCheckSuffix = 0x800,        // suffix checks when a token is left
    lfCheckSuffixDialect = 0x1000,
    lfCheckSuffixNotString = 0x2000,
};

constexpr int32_t lexTextSize = 1028;       // bytes of a token's text buffer
constexpr int32_t lexMaxStringChars = 1024; // string literal characters kept
constexpr int32_t lexMaxNameChars = 128;    // identifier characters kept
constexpr int32_t lexMaxNumberChars = 64;   // number literal characters kept
constexpr int32_t lexBufferChars = 8192;    // decoded characters per refill

// One token of a context's ring.
struct LexToken {
    int32_t id;                 // TokenId; -1 for a slot not read yet
    int32_t tokenClass;         // TokenClass
    int32_t dtype;              // literal type, suffix type, character code, or 0x80000000
    char text[lexTextSize];     // NUL-terminated
    int32_t length;             // characters in text
    LookupResult *lookup;       // symbols found for an identifier or keyword
    int32_t dottedLen;          // name: length before a joined "."; string: -1 after a backslash
    int32_t suffix;             // ! # $ % & taken after an identifier, else 0
    zqbool wsBefore;            // blanks, a continuation or a block comment came before
    LexToken *next;             // next slot of the ring
    zqbool sourceForm;          // a string read under lfKeepQuotes: text holds prefix and quotes
};

// One source being read: the main file, an include file or a text evaluation.
// Pending text (macro expansions, evaluated texts) is read before the file.
// A wide character is one byte on this host, so the narrow and the wide form
// of pendingText hold the same bytes.
struct LexerContext {
    LexToken ring[4];
    int32_t lookaheadCount;     // tokens read ahead of the current one (0..3)
    LexToken *current;
    LexToken *lastRead;         // equal to current when nothing is read ahead
    int32_t curChar;            // -1 when not read yet
    int32_t peekChar1;
    int32_t peekChar2;
    int32_t line;               // current line, from 1
    int32_t prevId;             // id of the token last left, -1 at the start
    int32_t ppDepth;            // above 0 inside a directive or an evaluation
    SymbolRecord *expandingDefine;
    SymbolRecord *altTable;     // searched under lfDirectiveLookup
    int32_t pendingCount;       // pending characters not read yet
    const char *pendingPos;     // next pending character
    DynStr pendingText;         // pending macro or evaluation text
    int32_t bufLeft;            // characters left in the buffer
    unsigned char *bufPos;      // next character; null before the first refill
    unsigned char buffer[lexBufferChars + 4];
    int64_t bufFileOffset;      // one-based file position of the block's first byte
    int64_t tokenFileOffset;    // zero-based file offset where the current token began
    DynStr lineText;            // current source line, kept for debug information
    zqbool whitespaceSeen;      // a blank or tab was skipped since the last token began
    zqbool lineLimitReported;   // the line counter reached its limit and said so
    // Where a character stands in the pending text, counted as the pending
    // characters after it (a number that reading and insertions in front
    // leave unchanged), -1 for a character of the file: the one the stream
    // last moved past, and the first one of the token being read.
    int32_t lastTakenAfter;
    int32_t tokenStartAfter;
};

// Main file, sixteen nested includes and one text evaluation inside the
// deepest include.
constexpr int32_t lexContextSlots = 18;

struct LexerContextStack {
    LexerContext slots[lexContextSlots];
};

extern LexerContextStack lexerContextStack;
extern LexerContext *lexerCurrent;


// ---- trees and the backend interface -------------------------------------
// Syntax nodes, the operator numbering and its property table, the tree
// subsystem's module-global state, and the operation table through which
// trees reach a backend. The operations live in ast.h and ir.h.

struct SymbolRecord;
struct SyntaxNode;
struct VirtualReg;
struct AsmPiece;
struct VregUseNode;
struct ThreeAddrRecord;

enum SyntaxNodeKind : int32_t {
    nkNop = 0, nkLoad = 1, nkAssign = 2, nkBop = 3, nkUop = 4, nkConv = 5, nkAddrOf = 6,
    nkBranch = 7, nkJmpTb = 8, nkCall = 9, nkCallCtor = 10, nkStack = 11, nkMem = 12,
    nkLoop = 13, nkComp = 14, nkLink = 15, nkConst = 16, nkVar = 17, nkIdx = 18,
    nkField = 19, nkDeref = 20, nkLabel = 21, nkArg = 22, nkOffset = 23, nkDecl = 24,
    nkNidxArray = 25, nkIif = 26, nkLit = 27, nkAsm = 28, nkDataStmt = 29, nkDbg = 30,
    nkBoundChk = 31, nkPtrChk = 32, nkScopeBegin = 33, nkScopeEnd = 34, nkScopeBreak = 35,
    nkTypeIni = 36, nkTypeIniPad = 37, nkTypeIniAssign = 38, nkTypeIniCtorCall = 39,
    nkTypeIniCtorList = 40, nkTypeIniScopeIni = 41, nkTypeIniScopeEnd = 42, nkProc = 43,
    nkMacro = 44,
};
constexpr int32_t astNodeKindCount = 45;

// The type word of a node without a value (statements).
constexpr uint32_t astNoType = 0x80000000u;

constexpr int32_t astPayloadWords = 9;

// One node of an expression or statement tree. The payload words are
// pointer-sized so that a word can hold a symbol or list pointer; a 64-bit
// value lives whole in the first of the two words the kind gives it.
struct SyntaxNode {
    int32_t kind;          // SyntaxNodeKind
    uint32_t dtype;        // TypeWord of the value; astNoType for statements
    SymbolRecord *subtype; // structure, enum, procedure type or forward reference of dtype
    SymbolRecord *sym;     // per kind: variable, procedure, label, field, scope, an element's array ...
    int32_t vectorWidth;   // 0 scalar, 2..4 after vectorising
    int64_t payload[astPayloadWords];
    SyntaxNode *l, *r;     // children
    SyntaxNode *prev, *next; // statement lists, the PROC list, SCOPE_BREAK lists
};

// Payload words that hold pointers.
template <typename T> inline T *astPayloadPtr(const SyntaxNode *node, int32_t word) {
    return reinterpret_cast<T *>(static_cast<intptr_t>(node->payload[word]));
}
inline void astSetPayloadPtr(SyntaxNode *node, int32_t word, const void *pointer) {
    node->payload[word] = static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
}

// Payload words of a PROC node.
enum ProcNodeWord : int32_t {
    pwEnclosingScope = 0, // always null: ends the scope walks
    pwStmtAtOpen = 1,
    pwStmtAtClose = 2,
    pwInitLabel = 3,
    pwExitLabel = 4,
    pwBreakHead = 5,      // SCOPE_BREAK list
    pwBreakTail = 6,
    pwIsMain = 7,
    pwInitInsertPoint = 8, // last statement inserted by astAddAtProcStart
};

// One numbering of operators for the trees, the backend operations and the
// three-address code of the default backend.
enum OperatorCode : int32_t {
    opAssign = 0, opAddSelf, opSubSelf, opMulSelf, opDivSelf, opIntDivSelf, opModSelf,
    opAndSelf, opOrSelf, opAndAlsoSelf, opOrElseSelf, opXorSelf, opEqvSelf, opImpSelf,
    opShlSelf, opShrSelf, opPowSelf, opConcatSelf,
    opNewSelf = 18, opNewVecSelf, opDelSelf, opDelVecSelf,
    opAddrOf = 22, opPtrIndex = 23, opFor = 24, opStep = 25, opNext = 26, opCast = 27,
    opAdd = 28, opSub, opMul, opDiv, opIntDiv, opMod, opAnd, opOr, opAndAlso, opOrElse,
    opXor, opEqv, opImp, opShl, opShr, opPow, opConcat,
    opEq = 45, opGt, opLt, opNe, opGe, opLe, opIs,
    opNot = 52, opPlus, opNeg, opHAdd, opAbs, opSgn, opSin, opAsin, opCos, opAcos, opTan,
    opAtan, opAtan2 = 64,
    opSqrt = 65, opRSqrt, opRcp, opLog, opExp, opFloor, opFix, opFrac, opLen, opConvFd2Fs,
    opSwzRep,
    opDeref = 76, opFldDeref = 77, opNew = 78, opNewVec, opDel, opDelVec,
    opToInt = 82, opToFlt, opToBool, opLoad = 85, opLoadRes = 86, opSpillRegs = 87,
    opPush = 88, opPop, opPushUdt, opStackAlign,
    opJeq = 92, opJgt, opJlt, opJne, opJge, opJle, opJmp, opCall, opLabel, opRet,
    opCallFunct = 102, opCallPtr, opJumpPtr,
    opMemMove = 105, opMemSwap, opMemClear, opStkClear,
    opVaStart = 109, opVaEnd, opVaCopy, opVaArg,
    opDbgLineIni = 113, opDbgLineEnd, opDbgScopeIni, opDbgScopeEnd,
    opLitComment = 117, opLitAsm = 118, opToSigned = 119, opToUnsigned = 120,
};
constexpr int32_t astOperatorCount = 121;

// Bits of OperatorInfo::flags.
enum OperatorFlags : uint32_t {
    ofMemberOnly = 0x1,  // an overload must be a member (without it: must not be)
    ofCommutative = 0x2,
    ofNoResult = 0x4,    // an overload has no result type
    ofRelational = 0x8,
};

struct OperatorInfo {
    int32_t nodeKind;         // SyntaxNodeKind implementing it (0 for 119, 120)
    uint32_t flags;           // OperatorFlags
    const char *overloadName; // lower-case name of overloads and messages, or null
    int32_t paired;           // self-operator <-> plain operator; NEW/DEL forms -> 18..21
    const char *printName;    // the operator's own name (astOpName)
};

extern const OperatorInfo astOperatorTable[astOperatorCount];

// One piece of an inline-assembly statement.
struct AsmPiece {
    int32_t kind;      // 0 text, 1 symbol
    char *text;        // kind 0: owned copy
    SymbolRecord *sym; // kind 1: variable, label or procedure
    AsmPiece *next;
};

// The module-global state of the tree subsystem (astStartup .. astShutdown).
struct SyntaxTreeState {
    PoolList nodePool;
    SyntaxNode *procHead, *procTail; // PROC list: open or waiting procedures
    SyntaxNode *astCurProc;          // PROC node receiving statements
    PoolList callTempPool;           // call temporaries {symbol, expression, next}
    PoolList moduleInitList;         // generated module initialisation entries
    int32_t moduleInitCount;
    int32_t moduleDtorCount;
    SymbolRecord *astDataDescType;   // DATA state
    SymbolRecord *astLastDataArray;
    SymbolRecord *astFirstDataArray;
    SymbolRecord *lastDataLabel;
    SyntaxNode *astCurScope;         // innermost open scope node
    zqbool emitFlag;                 // false while an unused private procedure is dropped
    int32_t astPendingInitLists;     // pending initialisers
    int32_t pendingBitfields;        // pending bitfield FIELD nodes
    PoolList pendingDtors;           // pending-destructor list
    ItemStack pendingDtorScopes;     // its scope stack
    zqbool pendingDtorFlush;         // destructors are attached after each statement
    PoolList asmPiecePool;
    int32_t astFoldDepth;            // folding depth of the operator constructors
    SyntaxNode *lentTrees[8];        // roots lent to constructions (astLendTree)
    int32_t lentDropped[8];          // 0 kept, 1 node released, 2 tree discarded
    int32_t lentCount;
};

extern SyntaxTreeState astState;

// Capability bits of the active backend (irBackendCaps).
enum BackendCaps : uint32_t {
    capSseFloat = 0x1,
    capFloatImmediates = 0x2,
    capFloatFlagBranch = 0x4,
    capFloatSelfOps = 0x8,
    capIntFlagBranch = 0x100,
    capIntSelfOps = 0x200,
    capInt64FlagBranch = 0x400,
    capScaledIndex = 0x10000,
    capPartialMathOps = 0x20000,
};

enum VirtualRegKind : int32_t {
    vrImm = 0, vrVar = 1, vrIdx = 2, vrPtr = 3, vrReg = 4, vrOfs = 5,
};

// The operand of the backend operations.
struct VirtualReg {
    int32_t kind;          // VirtualRegKind
    uint32_t dtype;        // TypeWord
    SymbolRecord *subtype;
    int32_t reg;           // REG: sequence number per procedure; other kinds: -1
    int32_t sse;           // default backend: the value lives in an SSE register
    int32_t vectorWidth;
    int64_t imm;           // IMM: integer value or the bits of a double
    SymbolRecord *sym;     // VAR, IDX, OFS
    int64_t offset;        // VAR, IDX, PTR, OFS
    int32_t mult;          // IDX multiplier (default backend only)
    VirtualReg *index;     // IDX: index register; PTR: base register
    VirtualReg *high;      // default backend: high half of a 64-bit integer
    VregUseNode *firstUse; // default backend: use list
    VregUseNode *lastUse;
    ThreeAddrRecord *lastRecord;
};

// One argument queued by the C, LLVM and 64-bit backends until its call.
struct QueuedArg {
    SymbolRecord *param; // null for a hidden argument
    VirtualReg *vreg;
    int32_t level;       // call nesting level
};

// The 68 operations through which trees reach a backend, in slot order.
struct IrBackendTable {
    zqbool (*slotInit)();
    void (*slotEnd)();
    zqbool (*slotModuleBegin)();
    void (*slotModuleEnd)();
    int32_t (*slotGetOptionValue)(int32_t id);
    zqbool (*slotSupportsOp)(int32_t op, uint32_t dtype);
    void (*slotProcBeginLine)(SymbolRecord *proc);
    void (*slotProcEndLine)(SymbolRecord *proc);
    void (*slotAllocParam)(SymbolRecord *proc, SymbolRecord *var);
    void (*slotAllocLocal)(SymbolRecord *proc, SymbolRecord *var);
    const char *(*slotFrameRegName)();
    void (*slotScopeDebugOpen)(SymbolRecord *scope);
    void (*slotScopeDebugClose)(SymbolRecord *scope);
    void (*slotEmitProcStatics)(SymbolRecord *firstLocal);
    void (*slotConvert)(VirtualReg *dst, VirtualReg *src);
    void (*slotLabelNow)(SymbolRecord *label);
    void (*slotLabel)(SymbolRecord *label);
    void (*slotGosubReturn)(int32_t bytes);
    void (*slotProcBegin)(SymbolRecord *proc, SymbolRecord *initLabel);
    void (*slotProcEnd)(SymbolRecord *proc, SymbolRecord *initLabel, SymbolRecord *exitLabel);
    void (*slotPushArg)(SymbolRecord *param, VirtualReg *arg, int64_t udtBytes, int32_t level,
                        VirtualReg *reg);
    void (*slotInlineAsm)(AsmPiece *pieces);
    void (*slotComment)(const char *text);
    void (*slotBinaryOp)(int32_t op, VirtualReg *left, VirtualReg *right, VirtualReg *result,
                         SymbolRecord *label);
    void (*slotUnaryOp)(int32_t op, VirtualReg *operand, VirtualReg *result);
    void (*slotStore)(VirtualReg *dst, VirtualReg *src);
    void (*slotSpillAll)();
    void (*slotLoad)(VirtualReg *value);
    void (*slotLoadResult)(VirtualReg *value, VirtualReg *result);
    void (*slotStackOp)(int32_t op, VirtualReg *value, int32_t extra);
    void (*slotAddressOp)(int32_t op, VirtualReg *value, VirtualReg *result);
    void (*slotCall)(SymbolRecord *proc, int32_t bytesToPop, VirtualReg *result, int32_t level);
    void (*slotCallIndirect)(SymbolRecord *procType, VirtualReg *pointer, VirtualReg *result,
                             int32_t bytesToPop, int32_t level);
    void (*slotStackAlign)(int32_t bytes);
    void (*slotJumpIndirect)(VirtualReg *pointer);
    void (*slotBranch)(int32_t op, SymbolRecord *label);
    void (*slotJumpTable)(VirtualReg *index, SymbolRecord *table, const int64_t *values,
                          SymbolRecord *const *labels, int32_t count, SymbolRecord *defaultLabel,
                          int64_t bias, int64_t span);
    void (*slotMemOp)(int32_t op, VirtualReg *dst, VirtualReg *srcOrSize, int64_t bytes);
    void (*slotVarArgOp)(int32_t op, VirtualReg *first, VirtualReg *second, VirtualReg *result);
    void (*slotScopeBegin)(SymbolRecord *scope);
    void (*slotScopeEnd)(SymbolRecord *scope);
    void (*slotDeclareVar)(SymbolRecord *var);
    void (*slotDebugInfo)(int32_t op, SymbolRecord *proc, intptr_t data, intptr_t extra);
    void (*slotVarInitBegin)(SymbolRecord *sym);
    void (*slotVarInitEnd)(SymbolRecord *sym);
    void (*slotVarInitInt)(SymbolRecord *sym, int64_t value);
    void (*slotVarInitFloat)(SymbolRecord *sym, double value);
    void (*slotVarInitAddress)(SymbolRecord *sym, SymbolRecord *target, int64_t offset);
    void (*slotVarInitString)(int64_t capacity, const char *text, int64_t length);
    void (*slotVarInitWideString)(int64_t capacity, const char *text, int64_t length);
    void (*slotVarInitPad)(int64_t bytes);
    void (*slotVarInitScopeBegin)(SymbolRecord *sym, zqbool isArray);
    void (*slotVarInitScopeEnd)();
    void (*slotCtInfoBegin)();
    void (*slotCtInfoString)(const char *text);
    void (*slotCtInfoEnd)();
    VirtualReg *(*slotNewVregReg)(uint32_t dtype, SymbolRecord *subtype);
    VirtualReg *(*slotNewVregImmInt)(uint32_t dtype, SymbolRecord *subtype, int64_t value);
    VirtualReg *(*slotNewVregImmFloat)(uint32_t dtype, SymbolRecord *subtype, double value);
    VirtualReg *(*slotNewVregVar)(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                                  int64_t offset);
    VirtualReg *(*slotNewVregIndexed)(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                                      int64_t offset, int32_t mult, VirtualReg *index);
    VirtualReg *(*slotNewVregPointer)(uint32_t dtype, SymbolRecord *subtype, int64_t offset,
                                      VirtualReg *base);
    VirtualReg *(*slotNewVregOffset)(uint32_t dtype, SymbolRecord *subtype, SymbolRecord *sym,
                                     int64_t offset);
    void (*slotSetVregType)(VirtualReg *value, uint32_t dtype, SymbolRecord *subtype);
    int32_t (*slotLastUseDistance)(VirtualReg *value);
    void (*slotAssignRegister)(int32_t reg, VirtualReg *value, zqbool noLoad);
    void (*slotSpillToTemp)(VirtualReg *value, VirtualReg *second);
    void (*slotFpuExchange)(int32_t reg);
};
constexpr int32_t irSlotCount = 68;

// The active table (copied from the selected backend at every module start)
// and its capability word.
extern IrBackendTable irActiveTable;
extern uint32_t irBackendCaps;


// ---- runtime-library interface --------------------------------------------
struct SymbolRecord;

// The callback of a runtime procedure's declaration, run whenever a call of
// it is built or its address is taken (adds link libraries, sets optGfx or
// optMultithreaded); always returns true.
using DeclRowCallback = zqbool (*)(SymbolRecord *proc);

// Gating and attribute bits of a declaration row; other bits are never set.
enum DeclRowFlags : uint32_t {
    DeclOverloaded = 0x1,          // created as one overload of its name
    DeclErrorResult = 0x2,         // result is an error code (status 0x40, checked as statement)
    DeclFeatureBit0 = 0x4,         // only when dialect feature bit 0x1 is set (not qb)
    DeclSuffixName = 0x40,         // suffixed-name attribute
    DeclQbPrefixed = 0x80,         // in qb declared as "__" + name
    DeclQbOnly = 0x100,            // only in qb
    DeclNonDefaultDialect = 0x200, // in every dialect but zq
    DeclDefaultDialectOnly = 0x400, // only in zq
    DeclSideEffectFree = 0x800,    // status 0x80000: calls have no side effects
    DeclX86Only = 0x4000,          // only when the target CPU family is x86
};

// One parameter of a declaration row. An optional single/double slot defaults
// to its whole-number default widened to float; an optional string slot to
// the empty string; an optional pointer-to-function slot (base 22, one pointer
// level) has no default: defaultValue counts the prototype parameter slots that
// follow it, then one more slot gives the prototype's result type; any other
// optional slot gets defaultValue sign-extended as a constant of its type.
struct DeclParamSlot {
    TypeWord type;        // typeNone on a variadic slot: pointer to any
    int32_t mode;         // ParamMode
    int32_t optional;     // 0 or not 0
    int32_t defaultValue;
};

constexpr int32_t declMaxParams = 16;

// One runtime-procedure declaration; a table is a constexpr array of rows
// ended by a row whose name is null.
struct DeclTableRow {
    const char *name;  // runtime symbol, keyword, or braced overload-set name
    const char *alias; // emitted symbol; null = the name
    TypeWord resultType;
    int32_t callConv;  // CallConv, or -1 for the target's default
    DeclRowCallback callback;
    uint32_t flags;    // DeclRowFlags
    int32_t paramCount; // slots used, prototype slots included
    DeclParamSlot params[declMaxParams];
};

// The number under which every call builder requests its runtime procedure
// (rtlFindProc); gaps are numbers no builder requests.
enum RuntimeProcIndex : int32_t {
    rpiStrInit,
    rpiStrDelete,
    rpiHStrDelTemp,
    rpiStrAssign,
    rpiStrConcat,
    rpiStrConcatByref,
    rpiStrCompare,
    rpiStrConcatAssign,
    rpiStrAllocTempResult,
    rpiStrAllocTempDescF,
    rpiStrAllocTempDescZ,
    rpiStrAllocTempDescZEx,
    rpiBoolToStr,
    rpiIntToStr,
    rpiUIntToStr,
    rpiLongintToStr,
    rpiULongintToStr,
    rpiFloatToStr,
    rpiDoubleToStr,
    rpiWstrToStr,
    rpiIntToStrQB,
    rpiUIntToStrQB,
    rpiLongintToStrQB,
    rpiULongintToStrQB,
    rpiFloatToStrQB,
    rpiDoubleToStrQB,
    rpiVALBOOL,
    rpiValint,
    rpiValuint,
    rpiVallng,
    rpiValulng,
    rpiVal,
    rpiMKD,
    rpiMKS,
    rpiMKI,
    rpiMKL,
    rpiMKSHORT,
    rpiMKLONGINT,
    rpiCVD,
    rpiCVS,
    rpiCVL,
    rpiCVSHORT,
    rpiCVLONGINT,
    rpiCVDFROMLONGINT,
    rpiCVSFROML,
    rpiCVLFROMS,
    rpiCVLONGINTFROMD,
    rpiStrMid,
    rpiStrAssignMid,
    rpiStrFill1,
    rpiStrFill2,
    rpiStrLen,
    rpiStrLset,
    rpiStrRset,
    rpiASC,
    rpiCHR,
    rpiStrInstr,
    rpiStrInstrAny,
    rpiStrInstrRev,
    rpiStrInstrRevAny,
    rpiTRIM,
    rpiTrimAny,
    rpiTrimEx,
    rpiRTRIM,
    rpiRTrimAny,
    rpiRTrimEx,
    rpiLTRIM,
    rpiLTrimAny,
    rpiLTrimEx,
    rpiStrLcase2,
    rpiStrUcase2,
    rpiStrSwap,
    rpiWstrAlloc,
    rpiWstrDelete,
    rpiWstrAssign,
    rpiWstrAssignFromA,
    rpiWstrAssignToA,
    rpiWstrAssignToA_Init,
    rpiWstrConcat,
    rpiWstrConcatWA,
    rpiWstrConcatAW,
    rpiWstrCompare,
    rpiWstrConcatAssign,
    rpiBoolToWstr,
    rpiIntToWstr,
    rpiUIntToWstr,
    rpiLongintToWstr,
    rpiULongintToWstr,
    rpiFloatToWstr,
    rpiDoubleToWstr,
    rpiStrToWstr,
    rpiWstrMid,
    rpiWstrAssignMid,
    rpiWstrFill1,
    rpiWstrFill2,
    rpiWstrLen,
    rpiWstrLset,
    rpiWstrRset,
    rpiWstrAsc,
    rpiWstrChr,
    rpiWstrInstr,
    rpiWstrInstrAny,
    rpiWstrInstrRev,
    rpiWstrInstrRevAny,
    rpiWstrTrim,
    rpiWstrTrimAny,
    rpiWstrTrimEx,
    rpiWstrRTrim,
    rpiWstrRTrimAny,
    rpiWstrRTrimEx,
    rpiWstrLTrim,
    rpiWstrLTrimAny,
    rpiWstrLTrimEx,
    rpiWstrLcase2,
    rpiWstrUcase2,
    rpiWstrSwap,
    rpiDivdi3,
    rpiUdivdi3,
    rpiModdi3,
    rpiUmoddi3,
    rpiFixunsdfdi,
    rpiArrayDestructObj,
    rpiArrayDestructStr,
    rpiArrayClear,
    rpiArrayClearObj,
    rpiArrayErase,
    rpiArrayEraseObj,
    rpiArrayStrErase,
    rpiArrayRedimEx,
    rpiArrayRedimObj,
    rpiArrayRedimPresvEx,
    rpiArrayRedimPresvObj,
    rpiArrayRedimTo,
    rpiArrayLBound,
    rpiArrayUBound,
    rpiArraySngBoundChk,
    rpiArrayBoundChk,
    rpiNullPtrChk,
    rpiIsTypeOf,
    rpiCpuDetect,
    rpiInit,
    rpiInitSignals,
    rpiMain,
    rpiEnd,
    rpiAtexit,
    rpiDataRestore,
    rpiDataReadStr,
    rpiDataReadWstr,
    rpiDataReadBool,
    rpiDataReadByte,
    rpiDataReadShort,
    rpiDataReadInt,
    rpiDataReadLongint,
    rpiDataReadUByte,
    rpiDataReadUShort,
    rpiDataReadUInt,
    rpiDataReadULongint,
    rpiDataReadSingle,
    rpiDataReadDouble,
    rpiPow,
    rpiPrintVoid,
    rpiPrintBool,
    rpiPrintByte,
    rpiPrintUByte,
    rpiPrintShort,
    rpiPrintUShort,
    rpiPrintInt,
    rpiPrintUInt,
    rpiPrintLongint,
    rpiPrintULongint,
    rpiPrintSingle,
    rpiPrintDouble,
    rpiPrintString,
    rpiPrintWstr,
    rpiLPrintVoid,
    rpiLPrintBool,
    rpiLPrintByte,
    rpiLPrintUByte,
    rpiLPrintShort,
    rpiLPrintUShort,
    rpiLPrintInt,
    rpiLPrintUInt,
    rpiLPrintLongint,
    rpiLPrintULongint,
    rpiLPrintSingle,
    rpiLPrintDouble,
    rpiLPrintString,
    rpiLPrintWstr,
    rpiPrintSPC,
    rpiPrintTab,
    rpiWriteVoid,
    rpiWriteBool,
    rpiWriteByte,
    rpiWriteUByte,
    rpiWriteShort,
    rpiWriteUShort,
    rpiWriteInt,
    rpiWriteUInt,
    rpiWriteLongint,
    rpiWriteULongint,
    rpiWriteSingle,
    rpiWriteDouble,
    rpiWriteString,
    rpiWriteWstr,
    rpiPrintUsingInit,
    rpiPrintUsingStr,
    rpiPrintUsingWstr,
    rpiPrintUsingSingle,
    rpiPrintUsingDouble,
    rpiPrintUsingLongint,
    rpiPrintUsingULongint,
    rpiPrintUsingBoolean,
    rpiPrintUsingEnd,
    rpiLPrintUsingInit,
    rpiConsoleView,
    rpiReadXY,
    rpiColor,
    rpiPageSet,
    rpiMemSwap = 219,
    rpiMemCopyClear,
    rpiAllocate = 222,
    rpiDeallocate,
    rpiFileOpen,
    rpiFileOpenEncod,
    rpiFileOpenShort,
    rpiFileOpenCons,
    rpiFileOpenErr,
    rpiFileOpenPipe,
    rpiFileOpenScrn,
    rpiFileOpenLpt,
    rpiFileOpenCom,
    rpiFileOpenQB,
    rpiFileClose,
    rpiFileCloseAll,
    rpiFilePut,
    rpiFilePutLarge,
    rpiFilePutStr,
    rpiFilePutStrLarge,
    rpiFilePutArray = 242,
    rpiFilePutArrayLarge,
    rpiFileGet,
    rpiFileGetLarge,
    rpiFileGetStr,
    rpiFileGetStrLarge,
    rpiFileGetWstr,
    rpiFileGetWstrLarge,
    rpiFileGetArray,
    rpiFileGetArrayLarge,
    rpiFileGetIOB,
    rpiFileGetLargeIOB,
    rpiFileGetStrIOB,
    rpiFileGetStrLargeIOB,
    rpiFileGetWstrIOB,
    rpiFileGetWstrLargeIOB,
    rpiFileGetArrayIOB,
    rpiFileGetArrayLargeIOB,
    rpiFileTell,
    rpiFileSeek,
    rpiFileSeekLarge,
    rpiFileStrInput,
    rpiFileWstrInput,
    rpiFileLineInput,
    rpiFileLineInputWstr,
    rpiLineInput,
    rpiLineInputWstr,
    rpiFileInput,
    rpiConsoleInput,
    rpiInputBool,
    rpiInputByte,
    rpiInputUbyte,
    rpiInputShort,
    rpiInputUshort,
    rpiInputInt,
    rpiInputUint,
    rpiInputLongint,
    rpiInputUlongint,
    rpiInputSingle,
    rpiInputDouble,
    rpiInputString,
    rpiInputWstr,
    rpiFileLock,
    rpiFileLockLarge,
    rpiFileUnlock,
    rpiFileUnlockLarge,
    rpiRename,
    rpiWidth,
    rpiWidthDev,
    rpiWidthFile,
    rpiErrorThrowAt,
    rpiErrorThrowEx,
    rpiErrorSetHandler,
    rpiErrorGetNum,
    rpiErrorSetNum,
    rpiErrorResume,
    rpiErrorResumeNext,
    rpiErrorSetModName,
    rpiErrorSetFuncName,
    rpiGfxPset,
    rpiGfxPoint,
    rpiGfxLine,
    rpiGfxEllipse,
    rpiGfxPaint,
    rpiGfxDraw,
    rpiGfxDrawString,
    rpiGfxView,
    rpiGfxWindow,
    rpiGfxPalette,
    rpiGfxPaletteUsing,
    rpiGfxPaletteUsing64,
    rpiGfxPaletteGet,
    rpiGfxPaletteGet64,
    rpiGfxPaletteGetUsing,
    rpiGfxPaletteGetUsing64,
    rpiGfxPut,
    rpiHPutTrans,
    rpiHPutPSet,
    rpiHPutPReset,
    rpiHPutAnd,
    rpiHPutOr,
    rpiHPutXor,
    rpiHPutAlpha,
    rpiHPutBlend,
    rpiHPutAdd,
    rpiHPutCustom,
    rpiGfxGet,
    rpiGfxGetQB,
    rpiGfxScreen,
    rpiGfxScreenQB,
    rpiGfxImageCreate,
    rpiGfxImageCreateQB,
    rpiMcount,
    rpiMonstartup,
    rpiGosubPush,
    rpiGosubPop,
    rpiGosubReturn,
    rpiGosubExit,
    rpiSetJmp,
    rpiSgn,
    rpiAsin,
    rpiAcos,
    rpiTan,
    rpiAtan,
    rpiAbs,
    rpiFix,
    rpiFrac,
    rpiAtan2,
    rpiThreadCall = 366,
    rpiCount = 367,
};
