// zqc-usage: the usage text and the version banner.
#include <string>

#include "host.h"
#include "zqc.h"

#ifndef ZQC_SOURCE_SHA1
// Used only when the build does not define the macro itself, so a value given by the build wins.
// Whatever it expands to must be usable as a const char * in drvSourceSha1, which checks it at run
// time before showing it.
#define ZQC_SOURCE_SHA1 ""
#endif

namespace {

// Fixed when the compiler is built.
constexpr const char *compilerVersion = "1.0.0";
// Plain text placed as it stands between parentheses in the first banner line; nothing parses it
// or compares it.
constexpr const char *compilerBuildDate = "2025-06-01";
constexpr const char *compilerCopyright =
    "Copyright (C) 2004-2025 The Quorvalin development team.";

// drvShowUsage names the one form to leave out and prints the rest. It leaves out 1 or 2, so rows
// with ufBoth pass in either form, and so would any further value added here.
enum UsageForm : int32_t {
    ufBoth = 0,
    ufLongOnly = 1,  // printed only under -v
    ufShortOnly = 2, // replaced by more detailed lines under -v
};

// One output line of the usage text. The rows are filled by position, so the order of the two
// fields matters, and a row written without a form would get 0, which is ufBoth.
struct UsageLine {
    // Points to a string literal, so nothing is freed; it carries its own indentation and no line
    // break.
    const char *text;
    int32_t form;
};

} // namespace

// The usage text: 69 lines in the short form, 94 in the long one.
constexpr UsageLine drvUsageLines[] = {
    {"usage: zqc [options] <input files>", ufBoth},
    {"input files:", ufBoth},
    {"  *.a = static library, *.o = object file, *.bas = source", ufBoth},
    {"  *.rc = resource script, *.res = compiled resource (win32)", ufBoth},
    {"  *.xpm = icon resource (*nix/*bsd)", ufBoth},
    {"options:", ufBoth},
    {"  @<file>          Read more command line arguments from a file", ufBoth},
    {"  -a <file>        Treat file as .o/.a input file", ufBoth},
    {"  -arch <type>     Set target architecture (default: 686)", ufBoth},
    {"  -asm att|intel   Set asm format (-gen gcc|llvm, x86 or x86_64 only)", ufBoth},
    {"  -b <file>        Treat file as .bas input file", ufBoth},
    {"  -c               Compile only, do not link", ufBoth},
    {"  -C               Preserve temporary .o files", ufBoth},
    {"  -d <name>[=<val>]  Add a global #define", ufBoth},
    {"  -dll             Same as -dylib", ufBoth},
    {"  -dylib           Create a DLL (win32) or shared library (*nix/*BSD)", ufBoth},
    {"  -e               Enable runtime error checking", ufBoth},
    {"  -earray          Enable array bounds checking", ufLongOnly},
    {"  -eassert         Enable assert() and assertwarn() checking", ufLongOnly},
    {"  -edebug          Enable __ZQ_DEBUG__", ufLongOnly},
    {"  -edebuginfo      Add debug info", ufLongOnly},
    {"  -elocation       Enable error location reporting", ufLongOnly},
    {"  -enullptr        Enable null-pointer checking", ufLongOnly},
    {"  -eunwind         Enable call stack unwind information", ufLongOnly},
    {"  -entry           Change the entry point of the program from main()", ufBoth},
    {"  -ex              -e plus RESUME support", ufBoth},
    {"  -exx             -ex plus array bounds/null-pointer checking", ufBoth},
    {"  -export          Export symbols for dynamic linkage", ufBoth},
    {"  -forcelang <name>  Override #lang statements in source code", ufBoth},
    {"  -fpmode fast|precise  Select floating-point math accuracy/speed", ufBoth},
    {"  -fpu x87|sse     Set target FPU", ufBoth},
    {"  -g               Add debug info, enable __ZQ_DEBUG__, and enable assert()", ufBoth},
    {"  -gen gas         Select GNU gas 32-bit assembler backend", ufLongOnly},
    {"  -gen gas64       Select GNU gas 64-bit assembler backend", ufLongOnly},
    {"  -gen gcc         Select GNU gcc C backend", ufLongOnly},
    {"  -gen llvm        Select LLVM backend", ufLongOnly},
    {"  -gen gas|gas64|gcc|llvm  Select code generation backend", ufShortOnly},
    {"  [-]-help         Show this help output", ufBoth},
    {"  -i <path>        Add an include file search path", ufBoth},
    {"  -include <file>  Pre-#include a file for each input .bas", ufBoth},
    {"  -l <name>        Link in a library", ufBoth},
    {"  -lang <name>     Select ZQ dialect: zq, deprecated, zqlite, qb", ufBoth},
    {"  -lib             Create a static library", ufBoth},
    {"  -m <name>        Specify main module (default if not -c: first input .bas)", ufBoth},
    {"  -map <file>      Save linking map to file", ufBoth},
    {"  -maxerr <n>      Only show <n> errors", ufBoth},
    {"  -mt              Use thread-safe ZQ runtime", ufBoth},
    {"  -nodeflibs       Do not include the default libraries", ufBoth},
    {"  -noerrline       Do not show source context in error messages", ufBoth},
    {"  -noobjinfo       Do not read/write compile-time info from/to .o and .a files", ufBoth},
    {"  -nostrip         Do not strip symbol information from the output file", ufBoth},
    {"  -o <file>        Set .o (or -pp .bas) file name for prev/next input file", ufBoth},
    {"  -O <value>       Optimization level (default: 0)", ufBoth},
    {"  -p <path>        Add a library search path", ufBoth},
    {"  -pic             Generate position-independent code (non-x86 Unix shared libs)", ufBoth},
    {"  -pp              Write out preprocessed input file (.pp.bas) only", ufBoth},
    {"  -prefix <path>   Set the compiler prefix path", ufBoth},
    {"  -print host|target  Display host/target system name", ufBoth},
    {"  -print zqlibdir  Display the compiler's lib/ path", ufBoth},
    {"  -print x         Display output binary/library file name (if known)", ufBoth},
    {"  -print sha-1     Display compiler's source code commit sha-1 (if known)", ufLongOnly},
    {"  -profile         Enable function profiling", ufBoth},
    {"  -r               Write out .asm/.c/.ll (-gen gas/gcc/llvm) only", ufBoth},
    {"  -rr              Write out the final .asm only", ufBoth},
    {"  -R               Preserve temporary .asm/.c/.ll/.def files", ufBoth},
    {"  -RR              Preserve the final .asm file", ufBoth},
    {"  -s console|gui   Select win32 subsystem", ufBoth},
    {"  -showincludes    Display a tree of file names of #included files", ufBoth},
    {"  -static          Prefer static libraries over dynamic ones when linking", ufBoth},
    {"  -strip           Omit all symbol information from the output file", ufBoth},
    {"  -t <value>       Set .exe stack size in kbytes, default: 1024 (win32/dos)", ufBoth},
    {"  -target <name>   Set cross-compilation target", ufBoth},
    {"  -title <name>    Set XBE display title (xbox)", ufBoth},
    {"  -v               Be verbose", ufBoth},
    {"  -vec <n>         Automatic vectorization level (default: 0)", ufBoth},
    {"  [-]-version      Show compiler version", ufBoth},
    {"  -w all|pedantic|<n>  Set min warning level: all, pedantic or a value", ufBoth},
    {"  -w all           Enable all warnings", ufLongOnly},
    {"  -w none          Disable all warnings", ufLongOnly},
    {"  -w param         Enable parameter warnings", ufLongOnly},
    {"  -w escape        Enable string escape sequence warnings", ufLongOnly},
    {"  -w next          Enable next statement warnings", ufLongOnly},
    {"  -w signedness    Enable type signedness warnings", ufLongOnly},
    {"  -w constness     Enable const type warnings", ufLongOnly},
    {"  -w suffix        Enable invalid suffix warnings", ufLongOnly},
    {"  -w error         Report warnings as errors", ufLongOnly},
    {"  -Wa <a,b,c>      Pass options to 'as'", ufBoth},
    {"  -Wc <a,b,c>      Pass options to 'gcc' (-gen gcc) or 'llc' (-gen llvm)", ufBoth},
    {"  -Wl <a,b,c>      Pass options to 'ld'", ufBoth},
    {"  -x <file>        Set output executable/library file name", ufBoth},
    {"  -z gosub-setjmp  Use setjmp/longjmp to implement GOSUB", ufLongOnly},
    {"  -z valist-as-ptr Use pointer expressions to implement CVA_*() macros", ufLongOnly},
    {"  -z no-thiscall   Don't use '__thiscall' calling convention", ufLongOnly},
    {"  -z zqrt          Link with 'zqrt' instead of 'zq' runtime library", ufLongOnly},
    {"  -z nocmdline     Disable #cmdline source directives", ufLongOnly},
};
// Counts rows, not printed lines: neither form prints the whole table.
constexpr int32_t drvUsageLineCount = sizeof(drvUsageLines) / sizeof(drvUsageLines[0]);
// Adding or removing a row stops the build until this number is changed too. The 95 rows are 68
// for both forms, 26 long-only and 1 short-only, so the short form prints 95 - 26 = 69 and the
// long one 95 - 1 = 94. Only the total is checked: changing the form of a row passes here, and the
// counts stated above the table must then be corrected by hand.
static_assert(drvUsageLineCount == 95);

// Prints and returns; ending the run is left to the caller. drvMain passes false when there are no
// arguments, as nothing has been parsed yet, and otherwise passes the state of -v.
void drvShowUsage(bool longForm) {
    // The choice is inverted: this is the form to leave out. The long form drops the single
    // combined -gen line because it prints the four separate -gen lines instead.
    int32_t skipped = longForm ? ufShortOnly : ufLongOnly;
    for (const UsageLine &line : drvUsageLines) {
        if (line.form != skipped) hostConsoleLine(line.text);
    }
}

// Builds a comma-separated list in place: adding "a" and then "b" to an empty list gives "a", then
// "a, b". The separator depends on the list alone, so an empty item added to a filled list leaves
// a trailing ", ".
void drvListAppend(std::string &list, const char *item) {
    if (!list.empty()) list += ", ";
    list += item;
}

// A revision id is usable only as 40 hexadecimal digits; anything else (a
// build outside a git work tree) reads as all zeros.
const char *drvSourceSha1() {
    // The check runs once, at the first call, and later calls return the stored pointer.
    static const char *sha1 = [] {
        const char *given = ZQC_SOURCE_SHA1;
        int32_t n = 0;
        for (; given[n] != '\0'; n++) {
            char c = given[n];
            // Both letter cases pass and the text is not normalised. Comparing ranges directly
            // also works for bytes that are negative as a plain char.
            bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            // Leaves the lambda only, so the zeros become the stored result.
            if (!hex) return "0000000000000000000000000000000000000000";
        }
        // The loop has accepted each character, so only the length is left to test: 39 or 41
        // digits give zeros as well.
        return n == 40 ? given : "0000000000000000000000000000000000000000";
    }();
    // Either result has static storage: callers may keep the pointer and must not free it.
    return sha1;
}

// With -version, drvMain passes the state of -v. For the banner of an ordinary verbose run it
// passes false, because its run loop calls drvShowTargetInfo itself once the directories are
// resolved.
void drvShowVersion(bool longForm) {
    // Starting from a std::string makes each + a string concatenation; two bare C strings cannot
    // be added. A width of 64 ends the line with "(64bit)".
    hostConsoleLine(std::string("Quorvalin Compiler - Version ") + compilerVersion + " (" +
                    compilerBuildDate + "), built for " + coreHostLabel() + " (" +
                    std::to_string(coreDefaultCpuBits()) + "bit)");
    hostConsoleLine(compilerCopyright);
    std::string features;
    drvListAppend(features, "standalone");
    // An empty list would otherwise print a blank line in the banner.
    if (!features.empty()) hostConsoleLine(features);
    if (longForm) {
        drvShowTargetInfo();
        // Prints the checked value, the same text that -print sha-1 gives, so the two cannot
        // differ.
        hostConsoleLine(std::string("source sha-1: ") + drvSourceSha1());
    }
}
