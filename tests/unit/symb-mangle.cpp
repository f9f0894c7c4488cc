// Unit tests of output names: mangled procedures in namespaces, methods,
// constructors and operators, stdcall decoration per target, substitutions,
// variables per backend, and the generated temporary and label names.
#include "symb-fixture.h"

#include <cstdlib>
#include <string>

#include "dynstr.h"
#include "symb-mangle.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

// A target is an operating system, a processor and a backend. linux32, linuxC and linuxLlvm differ
// in the backend alone, so a difference between their expected names is due to the backend.
constexpr TargetChoice linux32 = {osLinux, cpu686, beGas};
constexpr TargetChoice linuxC = {osLinux, cpu686, beGcc};
constexpr TargetChoice linuxLlvm = {osLinux, cpu686, beLlvm};
constexpr TargetChoice win64 = {osWin32, cpuX86_64, beGas64};

// Adds a module start that also decides on the leading underscore, which the expected names below
// depend on. Tests here call start() and not startModule(), and call it again for each new target.
class MangleTest : public ExtendedSymbolTableTest {
protected:

    // A module start as the driver makes it: the leading underscore of the
    // 32-bit COFF targets, dos, xbox and darwin.
    void start(TargetChoice target)
    {
        // Must run first: coreCpuIs64() takes no argument, so it can only answer for the target
        // that is already set up.
        startModule(dlZq, target);
        // Windows gets the underscore on 32-bit processors only: a procedure in a namespace starts
        // with "__ZN" on win32, while win64 names start with "_Z".
        bool coff32 = (target.os == osWin32 || target.os == osCygwin) && !coreCpuIs64();
        core.symbolsUnderscored = target.os == osDos || target.os == osXbox ||
                                          target.os == osDarwin || coff32
                                      ? zqTrue
                                      : zqFalse;
    }
};

// Arrays of this type carry no length. Elements left out of an initializer are zero, and a zero
// mode ends the list.
struct ParamSpec {
    TypeWord type;
    int32_t mode; // 0: none (end of list)
};

// Builds a procedure in the context that is open at the call: a shell first, then its parameters
// in order, then the real record. params may be null, and overloaded adds the flag that makes even
// a global name carry its parameter types.
SymbolRecord *makeProc(const char *name, const ParamSpec *params, bool overloaded,
                       int32_t callConv = ccCdecl)
{
    SymbolRecord *shell = symtabNewProcShell(name);
    for (int32_t i = 0; params && params[i].mode; i++) {
        std::string pname = "P" + std::to_string(i);
        symtabAddParam(shell, pname.c_str(), params[i].type, nullptr, 0, params[i].mode, 0);
    }
    return symtabCreateProcHere(shell, name, nullptr, 0, nullptr, 0,
                                overloaded ? uint32_t(pfOverloaded) : 0u, callConv, pcoDefined);
}

struct ProcCase {
    const char *what;
    TargetChoice target;
    const char *ns; // null: global
    bool overloaded;
    int32_t callConv;
    // Room for two parameters at most, because the third element has to stay zero to stop the loop
    // in makeProc.
    ParamSpec params[3];
    const char *expected;
};

// Const has one bit per pointer level, the outermost lowest. The bit one above typeConstShift
// makes the zstring const and gives "PKc"; the lowest bit makes the pointer itself const, which
// leaves no trace for a by-value parameter, so the second constant gives "Pc".
const TypeWord constZstrPtr = btZstring | typePtrLevel | (1u << (typeConstShift + 1));
const TypeWord zstrConstPtr = btZstring | typePtrLevel | (1u << typeConstShift);

// Either a namespace or overloading brings in the _Z form; other names stay plain. In
// "_ZN2NS3FOOEl" N and E enclose the path, each part has its length in front, and l is the
// integer. Stdcall adds the argument bytes: integer and double give 4 + 8, so "@12". A repeated
// type is replaced by a reference: in "R8ZQSTRINGS0_" the string type is S_, the reference to it
// S0_, and the second parameter is the latter.
const ProcCase procCases[] = {
    {"namespace, integer", linux32, "NS", true, ccCdecl, {{btInteger, pmByVal}}, "_ZN2NS3FOOEl"},
    {"namespace, no parameter", linux32, "NS", true, ccCdecl, {}, "_ZN2NS3FOOEv"},
    {"namespace on dos: underscore", dos32, "NS", false, ccCdecl, {{btInteger, pmByVal}},
     "__ZN2NS3FOOEl"},
    {"stdcall on win32", win32, "NS", true, ccStdcall, {{btInteger, pmByVal}},
     "__ZN2NS3FOOEl@4"},
    {"stdcall on linux", linux32, "NS", true, ccStdcall, {{btInteger, pmByVal}},
     "_ZN2NS3FOOEl@4"},
    {"cdecl on win32: no decoration", win32, "NS", true, ccCdecl, {{btInteger, pmByVal}},
     "__ZN2NS3FOOEl"},
    {"stdcall with the C backend: no decoration", linuxC, "NS", true, ccStdcall,
     {{btInteger, pmByVal}}, "_ZN2NS3FOOEl"},
    {"plain global procedure", linux32, nullptr, false, ccCdecl, {{btInteger, pmByVal}}, "FOO"},
    {"plain stdcall on win32", win32, nullptr, false, ccStdcall,
     {{btInteger, pmByVal}, {btDouble, pmByVal}}, "_FOO@12"},
    {"overloaded global", linux32, nullptr, true, ccCdecl, {{btDouble, pmByVal}}, "_Z3FOOd"},
    {"two byref strings", linux32, nullptr, true, ccCdecl,
     {{btString, pmByRef}, {btString, pmByRef}}, "_Z3FOOR8ZQSTRINGS0_"},
    {"pointer to const zstring", linux32, nullptr, true, ccCdecl, {{constZstrPtr, pmByVal}},
     "_Z3FOOPKc"},
    {"const pointer to zstring", linux32, nullptr, true, ccCdecl, {{zstrConstPtr, pmByVal}},
     "_Z3FOOPc"},
    {"integer on 64-bit windows", win64, nullptr, true, ccCdecl, {{btInteger, pmByVal}},
     "_Z3FOOu7INTEGER"},
    {"integer on 64-bit linux", linux64, nullptr, true, ccCdecl, {{btUinteger, pmByVal}},
     "_Z3FOOm"},
    {"vendor name is a candidate", win64, nullptr, true, ccCdecl,
     {{btInteger, pmByVal}, {btInteger, pmByVal}}, "_Z3FOOu7INTEGERS_"},
    {"variadic", linux32, "NS", false, ccCdecl, {{btLong, pmByVal}, {0, pmVarArg}},
     "_ZN2NS3FOOEiz"},
    {"stdcall on dos", dos32, "NS", true, ccStdcall, {{btInteger, pmByVal}},
     "__ZN2NS3FOOEl@4"},
    {"plain stdcall on dos", dos32, nullptr, false, ccStdcall, {{btDouble, pmByVal}},
     "_FOO@8"},
    {"plain stdcall on linux: no underscore", linux32, nullptr, false, ccStdcall,
     {{btInteger, pmByVal}}, "FOO@4"},
    {"plain cdecl on dos", dos32, nullptr, false, ccCdecl, {{btInteger, pmByVal}}, "_FOO"},
    {"stdcall, LLVM on win32: quoted, 0x01, then the name", {osWin32, cpu686, beLlvm}, nullptr,
     false, ccStdcall, {{btInteger, pmByVal}}, "@\"\x01_FOO@4\""},
    {"cdecl, LLVM on win32: still quoted", {osWin32, cpu686, beLlvm}, nullptr, false, ccCdecl,
     {{btInteger, pmByVal}}, "@\"\x01_FOO\""},
    {"stdcall, LLVM on linux", linuxLlvm, nullptr, false, ccStdcall, {{btInteger, pmByVal}},
     "@\"FOO@4\""},
    {"stdcall on 64-bit windows: no decoration", win64, nullptr, false, ccStdcall,
     {{btInteger, pmByVal}}, "FOO"},
    {"array by descriptor: a template over its element", linux32, nullptr, true, ccCdecl,
     {{btInteger, pmByDesc}}, "_Z3FOOR7ZQARRAYIlE"},
    {"two arrays of one type: the second a substitution", linux32, nullptr, true, ccCdecl,
     {{btDouble, pmByDesc}, {btDouble, pmByDesc}}, "_Z3FOOR7ZQARRAYIdES0_"},
    {"byref integer and byval double", linux32, "NS", true, ccCdecl,
     {{btInteger, pmByRef}, {btDouble, pmByVal}}, "_ZN2NS3FOOERld"},
};

TEST_F(MangleTest, ProcedureNames)
{
    for (const ProcCase &c : procCases) {
        start(c.target);
        SymbolRecord *ns = nullptr;
        if (c.ns) {
            ns = symtabCreateNamespace(c.ns, nullptr);
            ASSERT_NE(ns, nullptr) << c.what;
            // The namespace must be open while the procedure is created, since this is how the
            // procedure becomes a member of it.
            symtabPushContext(ns, zqFalse);
        }
        SymbolRecord *proc = makeProc("FOO", c.params, c.overloaded, c.callConv);
        ASSERT_NE(proc, nullptr) << c.what;
        if (ns)
            symtabPopContext(zqFalse);
        // By now the namespace is closed again, so its part of the name has to come from the
        // procedure's record and not from the open context.
        EXPECT_STREQ(symtabMangledName(proc), c.expected) << c.what;
    }
}

// A structure T with a method, a constructor, a destructor and a LET, in an
// optional namespace.
struct Members {
    SymbolRecord *udt, *method, *ctor, *copyCtor, *dtor, *let;
};

// The order matters: the structure is begun and given a field, then opened as context so that the
// procedures become its members, then closed and ended. Contexts are popped in reverse order. A
// null nsName puts T in the global namespace.
Members makeMembers(const char *nsName)
{
    Members m{};
    SymbolRecord *ns = nullptr;
    if (nsName) {
        ns = symtabCreateNamespace(nsName, nullptr);
        symtabPushContext(ns, zqFalse);
    }
    m.udt = symtabBeginStruct(nullptr, nullptr, nullptr, "T", nullptr, zqFalse, 0, zqFalse, 0, 0);
    symtabAddField(m.udt, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabPushContext(m.udt, zqFalse);

    SymbolRecord *shell = symtabNewProcShell("M");
    // The instance parameter goes in before the declared ones. It does not show in the name: M
    // with one integer becomes "_ZN1T1MEl", with a single l.
    symtabAddThisParam(m.udt, shell);
    symtabAddParam(shell, "A", btInteger, nullptr, 0, pmByVal, 0);
    m.method = symtabCreateProcHere(shell, "M", nullptr, 0, nullptr, 0, pfMethod, ccCdecl,
                                    pcoDefined);

    shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(m.udt, shell);
    // Constructors have no name of their own; pfConstructor or pfDestructor is what leads to C1 or
    // D1 in the result. With no parameter but the instance, the list is written as v.
    m.ctor = symtabCreateUnnamedProc(shell, nullptr, 0, pfMethod | pfConstructor | pfCtorOrDtor,
                                     ccCdecl, pcoDefined);

    shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(m.udt, shell);
    // The const bit on the structure type is what puts the K into "_ZN1TC1ERKS_". The LET below
    // takes its operand without it and ends in "RS_".
    symtabAddParam(shell, "RHS", btStruct | (1u << typeConstShift), m.udt, 0, pmByRef, 0);
    m.copyCtor = symtabCreateUnnamedProc(shell, nullptr, 0,
                                         pfMethod | pfConstructor | pfCtorOrDtor, ccCdecl,
                                         pcoDefined);

    shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(m.udt, shell);
    m.dtor = symtabCreateUnnamedProc(shell, nullptr, 0, pfMethod | pfDestructor | pfCtorOrDtor,
                                     ccCdecl, pcoDefined);

    shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(m.udt, shell);
    symtabAddParam(shell, "RHS", btStruct, m.udt, 0, pmByRef, 0);
    // The operator is given by its index instead of a name; opAssign becomes "aS".
    m.let = symtabCreateOperatorProc(shell, opAssign, nullptr, 0, nullptr, 0,
                                     pfMethod | pfOperator, ccCdecl, pcoDefined);
    symtabPopContext(zqFalse);
    symtabEndStruct(m.udt, zqFalse);
    if (ns)
        symtabPopContext(zqFalse);
    return m;
}

TEST_F(MangleTest, MethodsConstructorsAndMemberOperators)
{
    struct Case {
        const char *what;
        TargetChoice target;
        const char *ns;
        const char *method, *ctor, *copyCtor, *dtor, *let;
    };
    // The last row shows how the numbering shifts. For a global T the type itself is the first
    // candidate, S_. In a namespace NS takes S_ and NS::T becomes S0_, so the same by-reference
    // parameter ends in "S0_".
    const Case cases[] = {
        {"global type on linux", linux32, nullptr, "_ZN1T1MEl", "_ZN1TC1Ev", "_ZN1TC1ERKS_",
         "_ZN1TD1Ev", "_ZN1TaSERS_"},
        {"global type on dos", dos32, nullptr, "__ZN1T1MEl", "__ZN1TC1Ev", "__ZN1TC1ERKS_",
         "__ZN1TD1Ev", "__ZN1TaSERS_"},
        {"type in a namespace", linux32, "NS", "_ZN2NS1T1MEl", "_ZN2NS1TC1Ev",
         "_ZN2NS1TC1ERKS0_", "_ZN2NS1TD1Ev", "_ZN2NS1TaSERS0_"},
    };
    for (const Case &c : cases) {
        start(c.target);
        Members m = makeMembers(c.ns);
        // Checked before any name is read, because a failed creation leaves a null pointer in the
        // structure.
        ASSERT_TRUE(m.method && m.ctor && m.copyCtor && m.dtor && m.let) << c.what;
        EXPECT_STREQ(symtabMangledName(m.method), c.method) << c.what;
        EXPECT_STREQ(symtabMangledName(m.ctor), c.ctor) << c.what;
        EXPECT_STREQ(symtabMangledName(m.copyCtor), c.copyCtor) << c.what;
        EXPECT_STREQ(symtabMangledName(m.dtor), c.dtor) << c.what;
        EXPECT_STREQ(symtabMangledName(m.let), c.let) << c.what;
    }
}

TEST_F(MangleTest, GlobalOperatorsCarryTheirParameters)
{
    start(linux32);
    SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "T", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    symtabAddField(t, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabEndStruct(t, zqFalse);
    SymbolRecord *u = symtabBeginStruct(nullptr, nullptr, nullptr, "U", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    symtabAddField(u, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabEndStruct(u, zqFalse);

    // Creates an operator at global level with two by-reference operands. Without the instance
    // parameter of a method, both operands appear in the name.
    auto binaryOp = [](int32_t op, SymbolRecord *left, SymbolRecord *right, TypeWord result) {
        SymbolRecord *shell = symtabNewProcShell(nullptr);
        symtabAddParam(shell, "A", btStruct, left, 0, pmByRef, 0);
        symtabAddParam(shell, "B", btStruct, right, 0, pmByRef, 0);
        // The result type is handed over but does not appear in the name: none of the three
        // expected names has a code for the integer.
        return symtabCreateOperatorProc(shell, op, nullptr, result, nullptr, 0, pfOperator,
                                        ccCdecl, pcoDefined);
    };
    SymbolRecord *addT = binaryOp(opAdd, t, t, btInteger);
    SymbolRecord *addU = binaryOp(opAdd, u, u, btInteger);
    SymbolRecord *eqT = binaryOp(opEq, t, u, btInteger);
    ASSERT_TRUE(addT && addU && eqT);
    // T becomes candidate S_ and the reference to T becomes S0_, so the second operand shrinks to
    // "S0_". In the T and U pair below nothing repeats and both are spelled out.
    EXPECT_STREQ(symtabMangledName(addT), "_ZplR1TS0_");
    EXPECT_STREQ(symtabMangledName(addU), "_ZplR1US0_");
    EXPECT_STREQ(symtabMangledName(eqT), "_ZeqR1TR1U");
}

TEST_F(MangleTest, CastOperatorsAndProperties)
{
    start(linux32);
    SymbolRecord *t = symtabBeginStruct(nullptr, nullptr, nullptr, "T", nullptr, zqFalse, 0,
                                        zqFalse, 0, 0);
    symtabAddField(t, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    // The structure is flagged as open by hand while members are added, and the flag is cleared
    // before symtabEndStruct.
    t->status |= ssOpenUdt;
    symtabPushContext(t, zqFalse);
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(t, shell);
    // For a cast the result type is part of the operator's name: "cv" followed by d for double,
    // then E and v for no parameters.
    SymbolRecord *toDouble = symtabCreateOperatorProc(shell, opCast, nullptr, btDouble, nullptr,
                                                      0, pfMethod | pfOperator, ccCdecl,
                                                      pcoDefined);
    shell = symtabNewProcShell("P");
    symtabAddThisParam(t, shell);
    // A property with a result and no value parameter is a getter; the one below, with a value and
    // no result, is a setter. This picks "__get__" or "__set__", which keeps the two names of one
    // property apart.
    SymbolRecord *getter = symtabCreateProcHere(shell, "P", nullptr, btInteger, nullptr, 0,
                                                pfMethod | pfProperty, ccCdecl, pcoDefined);
    shell = symtabNewProcShell("Q");
    symtabAddThisParam(t, shell);
    symtabAddParam(shell, "V", btShort, nullptr, 0, pmByVal, 0);
    SymbolRecord *setter = symtabCreateProcHere(shell, "Q", nullptr, 0, nullptr, 0,
                                                pfMethod | pfProperty, ccCdecl, pcoDefined);
    symtabPopContext(zqFalse);
    t->status &= ~uint32_t(ssOpenUdt);
    symtabEndStruct(t, zqFalse);
    ASSERT_TRUE(toDouble && getter && setter);
    EXPECT_STREQ(symtabMangledName(toDouble), "_ZN1TcvdEv");
    EXPECT_STREQ(symtabMangledName(getter), "_ZN1T8P__get__Ev"); // length counts the 7
    // Q plus the seven added characters make 8, and the s at the end is the short value.
    EXPECT_STREQ(symtabMangledName(setter), "_ZN1T8Q__set__Es");
}

TEST_F(MangleTest, ExternBlocksAndLocals)
{
    // A local of a procedure in an EXTERN "c++" block keeps its plain name.
    start(linuxC);
    parser.mangleMode = mmCpp;
    // The parser's level makes the variable a local when it is created. The level on the record is
    // set by hand afterwards, as the naming code is called outside any procedure.
    parser.scopeLevel = 1;
    SymbolRecord *local = symtabCreateVariable("A", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                               0, 0);
    parser.scopeLevel = 0;
    ASSERT_NE(local, nullptr);
    local->scopeLevel = 1;
    EXPECT_FALSE(symtabNeedsMangling(local));
    EXPECT_STREQ(symtabMangledName(local), "A"); // the alias inside an EXTERN block

    // A shared variable in a namespace: mangled in a "c++" block, not in a
    // "windows" one; nor is a variable with no implicit initialisation.
    struct Case {
        const char *what;
        int32_t mode;
        uint32_t status;
        zqbool mangled;
    };
    // The block mode decides here: mmCpp and mmNone expect mangling, mmC and mmWindows do not. The
    // ssCExtern status in the last row does not switch it off.
    const Case cases[] = {
        {"c++ block", mmCpp, 0, zqTrue},
        {"c block", mmC, 0, zqFalse},
        {"windows block", mmWindows, 0, zqFalse},
        {"no block, no implicit initialisation", mmNone, ssCExtern, zqTrue},
    };
    for (const Case &c : cases) {
        start(linux32);
        SymbolRecord *ns = symtabCreateNamespace("NS", nullptr);
        symtabPushContext(ns, zqFalse);
        // The mode matters while the variable is created. It is back to mmNone before
        // symtabNeedsMangling is asked, so the answer rests on what the record kept.
        parser.mangleMode = c.mode;
        SymbolRecord *v = symtabCreateVariable("V", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                               saShared, 0);
        parser.mangleMode = mmNone;
        symtabPopContext(zqFalse);
        ASSERT_NE(v, nullptr) << c.what;
        // Added after creation but before the question, which is early enough because the check
        // works on the finished record.
        v->status |= c.status;
        EXPECT_EQ(symtabNeedsMangling(v), c.mangled) << c.what;
    }
}

TEST_F(MangleTest, SubstitutionReferences)
{
    struct Case {
        int32_t index;
        const char *text;
    };
    // Index 0 is the bare "S_"; any other is written as index - 1 in base 36 with digits and
    // capitals. So 11 gives 10, which is A; 37 gives 36, which is "10"; 1296 gives 1295, which is
    // "ZZ"; and 1297 is the first with three digits.
    const Case cases[] = {{0, "S_"}, {1, "S0_"}, {10, "S9_"}, {11, "SA_"}, {34, "SX_"},
                          {36, "SZ_"}, {37, "S10_"}, {38, "S11_"}, {1296, "SZZ_"}, {1297, "S100_"}};
    for (const Case &c : cases) {
        DynStr text;
        // The string has to be initialised before the mangler writes to it.
        dynZstrInit(&text);
        symtabMangleSubstRef(&text, c.index);
        EXPECT_STREQ(text.data, c.text) << c.index;
        // The buffer belongs to the caller, so each round frees its own.
        std::free(text.data);
    }
}

TEST_F(MangleTest, VariableNamesPerBackend)
{
    struct Case {
        const char *what;
        TargetChoice target;
        uint32_t attrs;
        int32_t scopeLevel;
        const char *expected;
    };
    // One variable A under each naming scheme. The C backend adds a dollar sign, with a number
    // after it for the local; LLVM puts @ in front of the shared one. For the import on win32
    // "__imp_" is set before the name that already has its underscore, "_A".
    const Case cases[] = {
        {"shared, C backend", linuxC, saShared, 0, "A$"},
        {"shared, assembler on linux", linux32, saShared, 0, "A"},
        {"shared, assembler on dos", dos32, saShared, 0, "_A"},
        {"local, C backend", linuxC, 0, 1, "A$1"},
        {"imported on win32", win32, saShared | saExtern | saImport, 0, "__imp__A"},
        {"shared, LLVM", linuxLlvm, saShared, 0, "@A"},
    };
    for (const Case &c : cases) {
        start(c.target);
        parser.scopeLevel = c.scopeLevel;
        SymbolRecord *var = symtabCreateVariable("A", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                                 c.attrs, 0);
        ASSERT_NE(var, nullptr) << c.what;
        // The local case needs the level in two places: in the parser while the variable is
        // created, and on the record when the name is built.
        var->scopeLevel = uint16_t(c.scopeLevel);
        EXPECT_STREQ(symtabMangledName(var), c.expected) << c.what;
        // Put back so that the next case starts at module level.
        parser.scopeLevel = 0;
    }
}

TEST_F(MangleTest, LlvmLocalsAreNumberedAcrossModules)
{
    start(linuxLlvm);
    SymbolRecord *a = symtabCreateVariable("A", nullptr, btInteger, nullptr, 0, 0, nullptr, 0, 0);
    // A level above 0 makes this a local for the naming code, hence the % where a shared variable
    // gets @.
    a->scopeLevel = 1;
    std::string first = symtabMangledName(a);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    ASSERT_EQ(first.rfind("%A.", 0), 0u) << first;
    // Skips the three characters "%A." to read the number. Its value is not fixed, because names
    // made earlier in the same run may have moved the counter on.
    int counter = std::atoi(first.c_str() + 3);
    start(linuxLlvm);
    SymbolRecord *b = symtabCreateVariable("A", nullptr, btInteger, nullptr, 0, 0, nullptr, 0, 0);
    b->scopeLevel = 1;
    // Starting a module must not reset the counter: if the first name was "%A.7", this one is
    // "%A.8".
    EXPECT_EQ(std::string(symtabMangledName(b)), "%A." + std::to_string(counter + 1));
}

TEST_F(MangleTest, NamespacedSharedVariable)
{
    start(linux32);
    SymbolRecord *ns = symtabCreateNamespace("NS", nullptr);
    symtabPushContext(ns, zqFalse);
    SymbolRecord *v = symtabCreateVariable("V", nullptr, btInteger, nullptr, 0, 0, nullptr,
                                           saShared, 0);
    symtabPopContext(zqFalse);
    ASSERT_NE(v, nullptr);
    // A variable has no parameter list, so its name ends with the E that closes the path.
    EXPECT_STREQ(symtabMangledName(v), "_ZN2NS1VE");
    // A namespace on its own gives only its length and name, the piece that the variable's name
    // above contains.
    EXPECT_STREQ(symtabMangledName(ns), "2NS");
}

TEST_F(MangleTest, GeneratedNames)
{
    start(linux32);
    EXPECT_STREQ(symtabNewTempName(0), "Lt_0000");
    EXPECT_STREQ(symtabNewTempName(0), "Lt_0001");
    // Labels and temporaries share one counter for the assembler, so after two temporaries the
    // label gets number 2. The profiling names count on their own and begin at 0.
    EXPECT_STREQ(symtabNewLabelName(), ".L_0002");
    EXPECT_STREQ(symtabNewProfCounterName(), "LP_0000");
    for (int i = 3; i < 0x10000; i++)
        symtabNewTempName(0);
    // Numbers 0 to 2 are used up above and the loop takes 3 to 0xFFFF, so this one is 0x10000. It
    // no longer fits in four hex digits and is written with eight.
    EXPECT_STREQ(symtabNewTempName(0), "Lt_00010000");

    start({osDarwin, cpuX86_64, beGas64});
    // A new module starts the count at 0 again, and on darwin the label has no dot in front.
    EXPECT_STREQ(symtabNewLabelName(), "L_0000");

    start(linuxC);
    EXPECT_STREQ(symtabNewTempName(0), "tmp$0");
    // With argument 1 the C backend uses the assembler's form, but the number still comes from the
    // same counter as "tmp$0".
    EXPECT_STREQ(symtabNewTempName(1), "Lt_0001");
    // Here labels count apart from temporaries: two of those were made before, and the first label
    // is still 0.
    EXPECT_STREQ(symtabNewLabelName(), "label$0");
    EXPECT_STREQ(symtabNewLabelName(), "label$1");
}

TEST_F(MangleTest, OperatorCodes)
{
    start(linux32);
    // A bare record on the stack is enough, because only the class, the flags, the parameter count
    // and the operator index are filled in for the call. ext must outlive the use of fake, which
    // points to it.
    SymbolRecord fake{};
    fake.symClass = scProc;
    ProcExtension ext{};
    fake.proc.ext = &ext;
    struct Case {
        int32_t op;
        int16_t params;
        const char *code;
    };
    // Operators without a standard code get v, an operand digit, the length and the name:
    // "v28selfidiv" is 2 operands and 8 letters. For and Next count one less than paramCount, so
    // opFor with 2 parameters gives "v13for" and with 1 gives "v03for". Null means no fixed code;
    // a cast, for one, needs its result type as well.
    const Case cases[] = {
        {opAssign, 2, "aS"}, {opIntDivSelf, 2, "v28selfidiv"}, {opCast, 1, nullptr},
        {opFor, 2, "v13for"}, {opFor, 1, "v03for"}, {opNext, 3, "v24next"},
        {opNext, 2, "v14next"}, {opAdd, 2, "pl"}, {opLe, 2, "le"}, {opIs, 2, nullptr},
        {opNeg, 1, "ng"}, {opAtan2, 1, nullptr}, {opLen, 1, "v13len"},
        {opFldDeref, 1, "pt"}, {opNew, 1, "nw"}, {opDelVec, 1, "da"},
    };
    for (const Case &c : cases) {
        ext.operatorIndex = c.op;
        fake.proc.paramCount = c.params;
        // The flags are the same for each row, so the codes differ only by operator and parameter
        // count.
        fake.procFlags = pfOperator | pfMethod;
        const char *code = symtabOperatorMangleCode(&fake);
        if (c.code)
            EXPECT_STREQ(code, c.code) << c.op;
        else
            EXPECT_EQ(code, nullptr) << c.op;
    }
}

} // namespace
