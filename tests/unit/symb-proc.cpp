// Unit tests of procedure declarations: parameters and their stack bytes,
// overload sets, constructors, destructors, operators, properties, methods
// with virtual-table slots, procedure-pointer prototypes, signature matching
// and the texts messages print.
#include "symb-fixture.h"

#include <cstdlib>
#include <string>

#include "symb-array.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

constexpr TargetChoice linux32 = {osLinux, cpu686, beGas};

// Default values are trees; these tests hand in plain nodes freed here.
void freeNode(SyntaxNode *node) { std::free(node); }

// A zeroed node from calloc, to be released with std::free. It must not reach the ordinary tree
// release, which is why the fixture installs freeNode as the hook.
SyntaxNode *someDefault()
{
    return static_cast<SyntaxNode *>(std::calloc(1, sizeof(SyntaxNode)));
}

// Puts freeNode in place of the hook that frees default values for the length of one test. The
// hooks are shared global state, so the old one has to be put back.
class ProcTest : public ExtendedSymbolTableTest {
protected:
    void SetUp() override
    {
        installHooks();
        // Read after installHooks, so the saved pointer is the one in force before the test's
        // replacement, and set before the module starts.
        savedFreeTree = symtabHooks.freeTree;
        symtabHooks.freeTree = freeNode;
        startModule();
    }
    void TearDown() override
    {
        // The table is closed while freeNode is still installed, because closing it may release
        // default values that came from calloc. Restoring the hook first would send them to the
        // wrong release function.
        symtabEnd();
        symtabHooks.freeTree = savedFreeTree;
    }
    void (*savedFreeTree)(SyntaxNode *) = nullptr;
};

// Has no subtype: shellWith supplies its udt argument for btStruct parameters and null for the
// others.
struct ParamSpec {
    TypeWord type;
    int32_t mode;
};

// A shell with the given parameters (null type ends the list).
SymbolRecord *shellWith(std::initializer_list<ParamSpec> params, SymbolRecord *udt = nullptr,
                        bool withThis = true)
{
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    // The instance parameter must come before the written ones. Global operators pass withThis as
    // false: they need the structure as a parameter subtype but have no instance.
    if (udt && withThis)
        symtabAddThisParam(udt, shell);
    int i = 0;
    for (const ParamSpec &p : params) {
        std::string name = "P" + std::to_string(i++);
        // A parameter passed by descriptor is given one dimension, the other modes zero.
        symtabAddParam(shell, name.c_str(), p.type, p.type == btStruct ? udt : nullptr,
                       p.mode == pmByDesc ? 1 : 0, p.mode, 0);
    }
    return shell;
}

// Declares a procedure in the current context with ccStdcall, which the text test at the end
// relies on. A null result means the declaration was refused.
SymbolRecord *declare(const char *name, std::initializer_list<ParamSpec> params,
                      uint32_t procFlags = 0, TypeWord result = 0)
{
    SymbolRecord *shell = shellWith(params);
    SymbolRecord *proc = symtabCreateProcHere(shell, name, nullptr, result, nullptr, 0, procFlags,
                                              ccStdcall, 0);
    // A refused shell still belongs to the caller and has to be freed here. An accepted one is
    // kept by the symbol table and must not be.
    if (!proc)
        symtabFreeProcShell(shell);
    return proc;
}

// The structure is returned open so that members can be declared in it; the test has to close it
// with symtabEndStruct.
SymbolRecord *openType(const char *name)
{
    return symtabBeginStruct(nullptr, nullptr, nullptr, name, nullptr, zqFalse, 0, zqTrue, 0, 0);
}

TEST_F(ProcTest, ParametersAndStackBytes)
{
    struct Case { TargetChoice target; TypeWord type; int32_t mode; int64_t length; };
    // On the 32-bit target a byte is padded to 4 and a double takes 8, while references, strings
    // and descriptors take one 4-byte pointer. On the 64-bit target the listed parameters fill 8
    // bytes. A variable argument list has no size of its own, so its length is 0.
    const Case cases[] = {
        {linux32, btByte, pmByVal, 4},      {linux32, btDouble, pmByVal, 8},
        {linux32, btInteger, pmByRef, 4},   {linux32, btString, pmByVal, 4},
        {linux32, btInteger, pmVarArg, 0},  {linux32, btInteger, pmByDesc, 4},
        {linux64, btShort, pmByVal, 8},     {linux64, btDouble, pmByRef, 8},
        {linux64, btInteger, pmByVal, 8},   {linux64, btLong, pmByVal, 8},
    };
    for (const Case &c : cases) {
        // Lengths and the default calling convention come from the active target, so the module is
        // restarted for each row before a shell is made.
        startModule(dlZq, c.target);
        SymbolRecord *shell = symtabNewProcShell(nullptr);
        EXPECT_EQ(shell->proc.callConv, core.activeTarget.defaultCallConv);
        symtabAddParam(shell, "A", btInteger, nullptr, 0, pmByVal, 0);
        SymbolRecord *p = symtabAddParam(shell, "B", c.type, nullptr, 1, c.mode, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->length, c.length) << c.type << " mode " << c.mode;
        // Positions count from 1: A is 1 and B, added after it, is 2.
        EXPECT_EQ(p->param.position, 2);
        EXPECT_EQ(shell->proc.paramCount, 2);
        EXPECT_EQ(p->param.descType != nullptr, c.mode == pmByDesc);
        // The shell was never declared, so no table owns it and the test frees it.
        symtabFreeProcShell(shell);
    }
}

TEST_F(ProcTest, DefaultParamModes)
{
    struct Case { TypeWord type; int32_t mode; };
    // Strings and structures default to by reference, numbers and pointers to by value. A pointer
    // to a string is therefore by value although the string itself is not.
    const Case cases[] = {
        {btZstring, pmByRef}, {btWstring, pmByRef}, {btString, pmByRef}, {btFixString, pmByRef},
        {btStruct, pmByRef}, {btFwdRef, pmByRef}, {btInteger, pmByVal},
        {typeAddPtr(btString), pmByVal}, {btDouble, pmByVal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(symtabDefaultParamMode(c.type, nullptr), c.mode) << c.type;
}

TEST_F(ProcTest, OverloadSets)
{
    SymbolRecord *f1 = declare("FOO", {{btInteger, pmByVal}}, pfOverloaded);
    ASSERT_NE(f1, nullptr);
    SymbolRecord *f2 = declare("FOO", {{btDouble, pmByVal}, {btInteger, pmByVal}}, pfOverloaded);
    ASSERT_NE(f2, nullptr);
    SymbolRecord *f3 = declare("FOO", {}, pfOverloaded);
    ASSERT_NE(f3, nullptr);
    EXPECT_NE(f2->procFlags & pfOverloaded, 0u);
    // New members go directly behind the head, in the set and the same-name chain.
    EXPECT_EQ(f1->proc.nextOverload, f3);
    EXPECT_EQ(f3->proc.nextOverload, f2);
    EXPECT_EQ(f1->nextSame, f3);
    // The head keeps the smallest and largest parameter count of the set: f3 has none and f2 has
    // two, so the range is 0 to 2.
    EXPECT_EQ(f1->proc.minParams, 0);
    EXPECT_EQ(f1->proc.maxParams, 2);
    EXPECT_TRUE(symtabIsOverloadOf(f2, f1));
    EXPECT_FALSE(symtabIsOverloadOf(f1, nullptr));

    // equal signatures, and those that differ only in a copy's own const
    EXPECT_EQ(declare("FOO", {{btInteger, pmByVal}}, pfOverloaded), nullptr);
    EXPECT_EQ(declare("FOO", {{btInteger | (1u << typeConstShift), pmByVal}}, pfOverloaded),
              nullptr);
    // Passing by reference instead of by value does not make a new signature when the type is the
    // same.
    EXPECT_EQ(declare("FOO", {{btInteger, pmByRef}}, pfOverloaded), nullptr);
    // byref const is a different parameter
    EXPECT_NE(declare("FOO", {{btLong | (1u << typeConstShift), pmByRef}}, pfOverloaded), nullptr);
    // The member just added takes a const long by reference. Through a reference the const is
    // visible to the caller, so the version without it can join.
    EXPECT_NE(declare("FOO", {{btLong, pmByRef}}, pfOverloaded), nullptr);
    // a byval copy ignores only its own const, not its pointee's
    const TypeWord constShort = btShort | (1u << typeConstShift);
    EXPECT_NE(declare("FOO", {{typeAddPtr(constShort), pmByVal}}, pfOverloaded), nullptr);
    EXPECT_NE(declare("FOO", {{typeAddPtr(btShort), pmByVal}}, pfOverloaded), nullptr);
    // Here the const is added after typeAddPtr and so sits on the pointer, the copy itself. It is
    // ignored, which makes this a duplicate of the short pointer declared just above.
    EXPECT_EQ(declare("FOO", {{typeAddPtr(btShort) | (1u << typeConstShift), pmByVal}},
                      pfOverloaded),
              nullptr);
    // parameters are compared from the last one: a difference in the first counts
    EXPECT_NE(declare("FOO", {{btSingle, pmByVal}, {btInteger, pmByVal}}, pfOverloaded), nullptr);
    // The same signature a second time: the previous line shows that it could join, this one that
    // it did.
    EXPECT_EQ(declare("FOO", {{btSingle, pmByVal}, {btInteger, pmByVal}}, pfOverloaded), nullptr);
    // variadic and "as any" members cannot join
    EXPECT_EQ(declare("FOO", {{btShort, pmByVal}, {btInteger, pmVarArg}}, pfOverloaded), nullptr);
    EXPECT_EQ(declare("FOO", {{btAny, pmByRef}}, pfOverloaded), nullptr);
    // a name taken by a procedure without OVERLOAD
    ASSERT_NE(declare("BAR", {{btInteger, pmByVal}}), nullptr);
    EXPECT_EQ(declare("BAR", {{btDouble, pmByVal}}, pfOverloaded), nullptr);
    // Different parameters do not help here: without OVERLOAD on both sides the second BAR is
    // refused whether or not it asks for it.
    EXPECT_EQ(declare("BAR", {{btDouble, pmByVal}}), nullptr);
    // The refusals above are told by the null result alone, without an error being counted.
    EXPECT_EQ(diagErrorCount(), 0);
}

// OVERLOAD on a procedure that can never be overloaded is refused, and the
// refused record leaves no trace: the name stays free and the table's list
// never reaches the record its caller frees.
TEST_F(ProcTest, RefusedOverloadIsUnlinked)
{
    // The variable argument list is what rules the procedure out as an overload.
    SymbolRecord *shell = shellWith({{btInteger, pmVarArg}});
    SymbolRecord *proc = symtabCreateProcHere(shell, "VARI", nullptr, 0, nullptr, 0, pfOverloaded,
                                              ccCdecl, 0);
    EXPECT_EQ(proc, nullptr);
    // The refused shell is freed before the table is searched, so an entry left behind would now
    // lead to a freed record.
    symtabFreeProcShell(shell);
    EXPECT_EQ(symtabLookupClassIn(&symtab.globalNs, "VARI", scProc, zqFalse, zqFalse), nullptr);
    // The lookup goes by name only; walking the member list checks the other way by which the
    // record could still be reached.
    for (SymbolRecord *r = symtab.globalNs.table.members.head; r; r = r->next)
        EXPECT_NE(r, shell);
    // The name can be declared again.
    EXPECT_NE(declare("VARI", {{btInteger, pmByVal}}), nullptr);
    // Runtime-library declarations skip the check.
    SymbolRecord *rtl = shellWith({{btInteger, pmVarArg}});
    // The same kind of signature as VARI, but pcoRuntime lets it through with pfOverloaded and
    // marks the result as ssRtlProc.
    SymbolRecord *p = symtabCreateProcHere(rtl, "RTLVARI", nullptr, 0, nullptr, 0, pfOverloaded,
                                           ccCdecl, pcoRuntime);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->status & ssRtlProc, 0u);
}

TEST_F(ProcTest, PropertiesPairGettersWithSetters)
{
    SymbolRecord *udt = openType("T");
    // Declares one accessor of VALUE. A result type makes it a getter and a result of 0 a setter.
    auto prop = [&](TypeWord result, std::initializer_list<ParamSpec> params) {
        SymbolRecord *shell = shellWith(params, udt);
        SymbolRecord *p = symtabCreateProcHere(shell, "VALUE", nullptr, result, nullptr, 0,
                                               pfProperty | pfMethod | pfOverloaded, ccCdecl, 0);
        if (!p)
            symtabFreeProcShell(shell);
        return p;
    };
    SymbolRecord *getter = prop(btInteger, {{btInteger, pmByVal}});
    ASSERT_NE(getter, nullptr);
    // The parameters equal those of the getter, yet it is accepted: getter and setter of one
    // property live in the same set.
    SymbolRecord *setter = prop(0, {{btInteger, pmByVal}});
    EXPECT_NE(setter, nullptr);
    // A second getter with the same parameters is refused although its result type differs,
    // because result types do not separate getters from one another.
    EXPECT_EQ(prop(btDouble, {{btInteger, pmByVal}}), nullptr);
    EXPECT_STREQ(symtabProcDisplayName(getter), "T.VALUE.property.get");
    EXPECT_STREQ(symtabProcDisplayName(setter), "T.VALUE.property.set");
    // Both accessors have the same parameters, so the last argument decides which is meant:
    // zqFalse finds the setter, zqTrue the getter, even though the setter is the record being
    // matched.
    EXPECT_EQ(symtabFindSameSignature(getter, setter, zqFalse), setter);
    EXPECT_EQ(symtabFindSameSignature(getter, setter, zqTrue), getter);
    // A property set does not take a plain method.
    SymbolRecord *shell = shellWith({{btInteger, pmByVal}, {btInteger, pmByVal}}, udt);
    EXPECT_EQ(symtabCreateProcHere(shell, "VALUE", nullptr, 0, nullptr, 0, pfMethod | pfOverloaded,
                                   ccCdecl, 0),
              nullptr);
    symtabFreeProcShell(shell);
    symtabEndStruct(udt, zqTrue);
}

TEST_F(ProcTest, ConstructorsAndDestructors)
{
    SymbolRecord *udt = openType("T");
    // Declares an unnamed constructor or destructor in the open structure, chosen by pf. With
    // withDefault the last parameter becomes optional, so params must not be empty then, or the
    // default would land on the instance parameter.
    auto special = [&](uint32_t pf, std::initializer_list<ParamSpec> params, bool withDefault = false) {
        SymbolRecord *shell = shellWith(params, udt);
        if (withDefault)
            symtabSetParamDefault(shell, shell->proc.params.tail, someDefault());
        SymbolRecord *p = symtabCreateUnnamedProc(shell, nullptr, 0, pf | pfMethod, ccCdecl, 0);
        if (!p)
            symtabFreeProcShell(shell);
        return p;
    };
    SymbolRecord *withOpt = special(pfConstructor, {{btInteger, pmByVal}}, true);
    ASSERT_NE(withOpt, nullptr);
    EXPECT_EQ(withOpt->id, nullptr);
    EXPECT_NE(withOpt->procFlags & pfCtorOrDtor, 0u);
    EXPECT_EQ(symtabUdtAnyCtor(udt), withOpt);
    EXPECT_EQ(symtabUdtDefaultCtor(udt), withOpt); // only an optional parameter
    // One parameter of the structure's own type, by reference, is what makes this the copy
    // constructor.
    SymbolRecord *copy = special(pfConstructor, {{btStruct, pmByRef}});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(symtabUdtCopyCtor(udt), copy);
    // The first constructor also takes an integer, there with a default. A default does not change
    // the signature, so this is a duplicate.
    EXPECT_EQ(special(pfConstructor, {{btInteger, pmByVal}}), nullptr);
    SymbolRecord *dflt = special(pfConstructor, {});
    ASSERT_NE(dflt, nullptr);
    // The constructor without parameters takes over from withOpt, which could serve only because
    // its parameter is optional.
    EXPECT_EQ(symtabUdtDefaultCtor(udt), dflt);
    // Newcomers go directly behind the head, so the order is withOpt, dflt, copy.
    EXPECT_EQ(withOpt->proc.nextOverload, dflt);
    SymbolRecord *dtor = special(pfDestructor, {});
    ASSERT_NE(dtor, nullptr);
    EXPECT_EQ(symtabUdtDtor(udt), dtor);
    // A structure has one destructor; a second is refused.
    EXPECT_EQ(special(pfDestructor, {}), nullptr);
    EXPECT_EQ(symtabFindPrototypeMatch(dtor, dtor), dtor);
    symtabEndStruct(udt, zqTrue);
    EXPECT_STREQ(symtabProcDisplayName(dtor), "T.destructor");
    EXPECT_STREQ(symtabProcDisplayName(copy), "T.constructor");
    EXPECT_FALSE(symtabUdtIsPlain(udt));
}

TEST_F(ProcTest, Operators)
{
    SymbolRecord *udt = openType("T");
    // The structure is closed first, since the operators declared next are global and only use it
    // as an operand type.
    symtabEndStruct(udt, zqTrue);
    // Declares a global operator by index. On refusal it also checks the shell's state before
    // freeing it.
    auto op = [&](int32_t index, TypeWord result, std::initializer_list<ParamSpec> params) {
        SymbolRecord *shell = shellWith(params, udt, false);
        SymbolRecord *p = symtabCreateOperatorProc(shell, index, nullptr, result, nullptr, 0,
                                                   pfOperator, ccCdecl, 0);
        if (!p) {
            // A refused declaration must not leave an extension on the shell it hands back to its
            // caller.
            EXPECT_EQ(shell->proc.ext, nullptr);
            symtabFreeProcShell(shell);
        }
        return p;
    };
    SymbolRecord *add1 = op(opAdd, btStruct, {{btStruct, pmByRef}, {btInteger, pmByVal}});
    ASSERT_NE(add1, nullptr);
    SymbolRecord *add2 = op(opAdd, btStruct, {{btStruct, pmByRef}, {btDouble, pmByVal}});
    ASSERT_NE(add2, nullptr);
    EXPECT_EQ(op(opAdd, btStruct, {{btStruct, pmByRef}, {btInteger, pmByVal}}), nullptr);
    // A null structure asks for the global operators. The head of the set is the first one
    // declared.
    EXPECT_EQ(symtabFindOpOverloads(nullptr, opAdd), add1);
    EXPECT_EQ(add1->proc.nextOverload, add2);
    EXPECT_NE(add1->procFlags & pfOverloaded, 0u);
    // Operators have neither a name nor a hash entry, so a lookup by name cannot find them; they
    // are reached through their index.
    EXPECT_EQ(add1->id, nullptr);
    EXPECT_EQ(add1->hashItem, nullptr);
    EXPECT_STREQ(symtabProcDisplayName(add1), "operator.+");

    // Casts differ by result type only.
    SymbolRecord *ns = symtabCreateNamespace("N", nullptr);
    // The namespace is pushed before the structure is opened, so that U is declared inside N and
    // the display name at the end starts with N.
    symtabHooks.pushContext(ns, 0);
    SymbolRecord *inner = openType("U");
    auto cast = [&](TypeWord result) {
        SymbolRecord *shell = shellWith({}, inner);
        SymbolRecord *p = symtabCreateOperatorProc(shell, opCast, nullptr, result, nullptr, 0,
                                                   pfOperator | pfMethod, ccCdecl, 0);
        if (!p)
            symtabFreeProcShell(shell);
        return p;
    };
    SymbolRecord *toInt = cast(btInteger);
    ASSERT_NE(toInt, nullptr);
    EXPECT_NE(cast(btDouble), nullptr);
    EXPECT_EQ(cast(btInteger), nullptr);
    // For casts the result type takes part in the match. The set also holds the cast to double,
    // and the search must return the integer one.
    EXPECT_EQ(symtabFindOverloadForOp(opCast, symtabFindOpOverloads(inner, opCast), toInt), toInt);
    SymbolRecord *letShell = shellWith({}, inner);
    // Added by hand because shellWith was given no parameters: after the instance, the operator
    // takes a U by reference.
    symtabAddParam(letShell, "RHS", btStruct, inner, 0, pmByRef, 0);
    SymbolRecord *let = symtabCreateOperatorProc(letShell, opAssign, nullptr, 0, nullptr, 0,
                                                 pfOperator | pfMethod, ccCdecl, 0);
    ASSERT_NE(let, nullptr);
    symtabEndStruct(inner, zqTrue);
    symtabHooks.popContext(0);
    // Written outermost first.
    EXPECT_STREQ(symtabProcDisplayName(let), "N.U.operator.let");
}

TEST_F(ProcTest, VirtualSlotsAndOverrides)
{
    SymbolRecord *base = openType("B");
    // The flag is set by hand so that the virtual methods declared below get slots in a table.
    base->status |= ssHasVtable;
    auto method = [&](SymbolRecord *udt, const char *name, uint32_t pf,
                      std::initializer_list<ParamSpec> params) {
        SymbolRecord *shell = shellWith(params, udt);
        SymbolRecord *p = symtabCreateProcHere(shell, name, nullptr, 0, nullptr, 0,
                                               pf | pfMethod, ccCdecl, 0);
        if (!p)
            symtabFreeProcShell(shell);
        return p;
    };
    SymbolRecord *bm = method(base, "M", pfVirtual, {{btInteger, pmByVal}});
    SymbolRecord *bn = method(base, "N", pfVirtual | pfAbstract, {});
    ASSERT_NE(bm, nullptr);
    ASSERT_NE(bn, nullptr);
    // Virtual methods are numbered in order of declaration starting at 2, so M gets 2 and N gets
    // 3. Slot 0 stands for a method without a slot.
    EXPECT_EQ(symtabProcVtableSlot(bm), 2);
    EXPECT_EQ(symtabProcVtableSlot(bn), 3);
    EXPECT_EQ(symtabUdtAbstractCount(base), 1);
    symtabEndStruct(base, zqTrue);

    SymbolRecord *derived = openType("D");
    // The base is set before the first method, because overrides are recognised as methods are
    // declared. It also passes on the table flag and the count of abstract methods, here 1.
    symtabSetUdtBase(derived, base);
    EXPECT_NE(derived->status & ssHasVtable, 0u);
    EXPECT_EQ(symtabUdtAbstractCount(derived), 1);
    SymbolRecord *dm = method(derived, "M", 0, {{btInteger, pmByVal}}); // not declared virtual
    SymbolRecord *dn = method(derived, "N", pfVirtual, {});
    SymbolRecord *dz = method(derived, "Z", pfVirtual, {});
    SymbolRecord *dother = method(derived, "M2", 0, {{btDouble, pmByVal}});
    ASSERT_NE(dm, nullptr);
    // M matches the base method in name and parameters, so it takes over slot 2 even without
    // pfVirtual. Calls through a B would otherwise miss it.
    EXPECT_EQ(symtabProcVtableSlot(dm), 2);
    EXPECT_EQ(symtabProcOverridden(dm), bm);
    EXPECT_EQ(symtabProcVtableSlot(dn), 3);
    // Overriding N fills the only abstract slot, so the count goes from 1 to 0.
    EXPECT_EQ(symtabUdtAbstractCount(derived), 0);
    // A new virtual method comes behind the inherited slots 2 and 3.
    EXPECT_EQ(symtabProcVtableSlot(dz), 4);
    // M2 is neither virtual nor an override, so it has no slot.
    EXPECT_EQ(symtabProcVtableSlot(dother), 0);
    symtabCheckOverride(dm, zqFalse);
    EXPECT_EQ(diagErrorCount(), 0);
    symtabEndStruct(derived, zqTrue);
}

TEST_F(ProcTest, OverrideMismatches)
{
    struct Case { const char *what; TypeWord resultA, resultB; int32_t ccB; uint32_t constB;
                  TypeWord paramB; ErrorId error; };
    // Each row after the first differs from procedure a in one respect, so the error number can be
    // tied to that one difference.
    const Case cases[] = {
        {"same", btInteger, btInteger, ccCdecl, 0, btInteger, 0},
        {"result type", btInteger, typeAddPtr(btInteger), ccCdecl, 0, btInteger, 225},
        {"calling convention", btInteger, btInteger, ccStdcall, 0, btInteger, 226},
        {"const", btInteger, btInteger, ccCdecl, saConst, btInteger, 230},
        {"parameter", btInteger, btInteger, ccCdecl, 0, typeAddPtr(btInteger), 231},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startModule(dlZq, linux32);
        SymbolRecord *a = symtabNewProcShell(nullptr);
        symtabAddParam(a, "X", btInteger, nullptr, 0, pmByVal, 0);
        // Result, convention and attributes are written straight into the shells. Neither is
        // declared, so both are freed at the end of the row.
        a->type = c.resultA;
        a->proc.callConv = ccCdecl;
        SymbolRecord *b = symtabNewProcShell(nullptr);
        symtabAddParam(b, "X", c.paramB, nullptr, 0, pmByVal, 0);
        b->type = c.resultB;
        b->proc.callConv = c.ccB;
        // This is the const of the method itself, not of a parameter.
        b->attrs |= c.constB;
        ErrorId err = -1;
        int32_t score = symtabProcTypeMatch(a, b, &err);
        EXPECT_EQ(err, c.error);
        // A match gives a positive score and sets err to 0, a mismatch gives no positive score and
        // the number of the error to report.
        EXPECT_EQ(score > 0, c.error == 0);
        symtabFreeProcShell(a);
        symtabFreeProcShell(b);
    }
}

TEST_F(ProcTest, StackBytesPoppedAndCounted)
{
    struct Case { TargetChoice target; int32_t cc; int64_t argBytes, popBytes; };
    // byval byte, byval double, byref integer, byval T (T has a copy constructor)
    const Case cases[] = {
        {linux32, ccStdcall, 4 + 8 + 4 + 8, 4 + 8 + 4 + 4},
        {linux32, ccCdecl, 24, 0},
        {win32, ccThiscall, 24, 20},
        {linux32, ccThiscall, 24, 0},
        {linux64, ccStdcall, 8 + 8 + 8 + 8, 32},
    };
    for (const Case &c : cases) {
        startModule(dlZq, c.target);
        SymbolRecord *udt = openType("T");
        symtabAddField(udt, "A", 0, nullptr, btLong, nullptr, 0, 0, 0);
        symtabAddField(udt, "B", 0, nullptr, btLong, nullptr, 0, 0, 0);
        // The copy constructor is declared before the structure is closed. It is what turns the
        // by-value T into a pointer on the stack.
        SymbolRecord *ctorShell = shellWith({{btStruct, pmByRef}}, udt);
        ASSERT_NE(symtabCreateUnnamedProc(ctorShell, nullptr, 0, pfConstructor | pfMethod,
                                          ccCdecl, 0),
                  nullptr);
        symtabEndStruct(udt, zqTrue);
        SymbolRecord *shell = shellWith({{btByte, pmByVal}, {btDouble, pmByVal},
                                         {btInteger, pmByRef}});
        // Added separately because handing udt to shellWith would also add an instance parameter,
        // which a plain procedure does not have.
        symtabAddParam(shell, "U", btStruct, udt, 0, pmByVal, 0);
        SymbolRecord *p = symtabCreateProcHere(shell, "F", nullptr, 0, nullptr, 0, 0, c.cc, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(symtabProcArgBytes(p), c.argBytes) << c.cc;
        EXPECT_EQ(symtabProcPopBytes(p), c.popBytes) << c.cc;
    }
}

// The hidden result pointer: removed by the callee or, on linux, by the
// callee whatever the convention.
TEST_F(ProcTest, HiddenResults)
{
    struct Case { TargetChoice target; int32_t cc; bool hidden; int64_t popBytes; };
    // The hidden pointer takes 4 bytes. Under cdecl the callee pops just that on linux32 and dos32
    // and nothing on win32; under win32 stdcall it pops the long as well, 4 + 4 = 8. On linux64
    // the three longs need no hidden pointer.
    const Case cases[] = {
        {linux32, ccCdecl, true, 4},
        {dos32, ccCdecl, true, 4},
        {win32, ccCdecl, true, 0},
        {win32, ccStdcall, true, 4 + 4},
        {linux64, ccCdecl, false, 0},
    };
    for (const Case &c : cases) {
        startModule(dlZq, c.target);
        SymbolRecord *udt = openType("R");
        // Three longs make 12 bytes, too large for a register pair on the 32-bit targets but not
        // on linux64.
        for (const char *n : {"A", "B", "C"})
            symtabAddField(udt, n, 0, nullptr, btLong, nullptr, 0, 0, 0);
        symtabEndStruct(udt, zqTrue);
        SymbolRecord *shell = shellWith({{btLong, pmByVal}});
        SymbolRecord *p = symtabCreateProcHere(shell, "F", nullptr, btStruct, udt, 0, 0, c.cc, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(symtabProcHasHiddenResult(p) != 0, c.hidden);
        EXPECT_EQ(symtabProcPopBytes(p), c.popBytes);
        if (c.hidden) {
            // An extension made for other reasons holds no result variable yet.
            symtabEnsureProcExt(p);
            SymbolRecord *res = symtabAddResultVar(p);
            ASSERT_NE(res, nullptr);
            EXPECT_EQ(symtabProcResultVar(p), res);
            // The caller supplies the storage, so the result variable is a reference to it and not
            // a local copy.
            EXPECT_NE(res->attrs & saParamByRef, 0u);
        }
    }
}

TEST_F(ProcTest, ParameterAndResultVariables)
{
    SymbolRecord *shell = shellWith({{btInteger, pmByVal}, {btString, pmByRef},
                                     {btInteger, pmByDesc}, {btInteger, pmVarArg}});
    SymbolRecord *p = symtabCreateProcHere(shell, "F", nullptr, btDouble, nullptr, 0, 0, ccCdecl, 0);
    ASSERT_NE(p, nullptr);
    // Indexed by the position of the parameter. The fourth, the variable argument list, has no
    // entry, so the loop must leave that row before it reads the array.
    const uint32_t want[] = {saParamByVal, saParamByRef, saParamByDesc};
    int i = 0;
    for (SymbolRecord *param = p->proc.params.head; param; param = param->next, i++) {
        SymbolRecord *v = symtabParamToVar(param);
        if (i == 3) {
            // A variable argument list has no single type or place, so no variable is made for it.
            EXPECT_EQ(v, nullptr);
            continue;
        }
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->attrs & (saParamByVal | saParamByRef | saParamByDesc), want[i]);
        EXPECT_NE(v->status & ssDefined, 0u);
        if (i == 2) {
            // The variable shares the descriptor type of its parameter and has no descriptor of
            // its own: the caller passes one in. It is therefore accessed as a pointer to that
            // descriptor type, as the next checks show.
            EXPECT_EQ(v->var.descType, param->param.descType);
            EXPECT_EQ(v->var.descriptor, nullptr);
            TypeWord t;
            SymbolRecord *s;
            symtabVarAccessType(v, &t, &s);
            EXPECT_EQ(t, typeAddPtr(btStruct));
            EXPECT_EQ(s, param->param.descType);
        }
    }
    SymbolRecord *res = symtabAddResultVar(p);
    ASSERT_NE(res, nullptr);
    // The result variable has a fixed name containing a dollar sign, and is also found from the
    // procedure through symtabProcResultVar.
    EXPECT_STREQ(res->id, "zq$result");
    EXPECT_NE(res->attrs & saFuncResult, 0u);
    EXPECT_EQ(symtabProcResultVar(p), res);
    // A double is returned as it is, so the real type equals the declared one.
    EXPECT_EQ(p->proc.realType, btDouble);
}

TEST_F(ProcTest, RealResultTypes)
{
    struct Case { TypeWord result; uint32_t pf; TypeWord real; };
    // The real type is what the procedure hands back in practice: strings and results by reference
    // come back as pointers, while a plain integer stays unchanged.
    const Case cases[] = {
        {btString, 0, typeAddPtr(btString)},
        {btWstring, 0, typeAddPtr(btWstring)},
        {btInteger, pfResultByRef, typeAddPtr(btInteger)},
        {btInteger, 0, btInteger},
    };
    for (const Case &c : cases) {
        SymbolRecord *shell = symtabNewProcShell(nullptr);
        shell->type = c.result;
        shell->procFlags = c.pf;
        symtabSetProcRealType(shell);
        EXPECT_EQ(shell->proc.realType, c.real);
        symtabFreeProcShell(shell);
    }
}

TEST_F(ProcTest, ProcPointerPrototypes)
{
    // Asks for the prototype of a function pointer taking one integer, with or without a default
    // value, and returns the record the table settled on.
    auto proto = [](bool withDefault) {
        SymbolRecord *shell = symtabNewProcShell(nullptr);
        SymbolRecord *p = symtabAddParam(shell, "A", btInteger, nullptr, 0, pmByVal, 0);
        if (withDefault)
            symtabSetParamDefault(shell, p, someDefault());
        SymbolRecord *got = symtabGetProcPtrType(shell, btInteger, nullptr, 0, 0, ccCdecl);
        // If an equal prototype exists, that one is returned and the new shell is left over, to be
        // freed here. If the shell itself comes back, the table has kept it, and freeing it would
        // leave a dangling entry.
        if (got != shell)
            symtabFreeProcShell(shell);
        return got;
    };
    SymbolRecord *plain = proto(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->status & ssProcPtrProto, 0u);
    EXPECT_NE(plain->status & ssDefined, 0u);
    EXPECT_EQ(std::string(plain->id).rfind("{zqfp}", 0), 0u);
    // The same signature gives the same record, so prototypes can be compared by pointer.
    EXPECT_EQ(proto(false), plain);
    SymbolRecord *defaulted = proto(true);
    ASSERT_NE(defaulted, nullptr);
    EXPECT_NE(defaulted, plain);
    // The default value is not part of the generated name. Two records share one name, so the
    // search has to look at the defaults as well.
    EXPECT_STREQ(defaulted->id, plain->id);
    // Finds the second record behind the shared name and does not create a third.
    EXPECT_EQ(proto(true), defaulted);
    EXPECT_EQ(symtabCloneProcPtrType(plain), plain);
}

TEST_F(ProcTest, TypeTexts)
{
    struct Case { TargetChoice target; int32_t cc; TypeWord result; ParamSpec params[2];
                  const char *text; };
    // Texts leave out what is the default. The convention is shown only where it differs from the
    // target's: cdecl appears on win32 but not on dos32. A mode is shown only where it differs
    // from the type's: an integer by reference gets byref, a string by value gets byval. A result
    // type of 0 prints as sub.
    const Case cases[] = {
        {dos32, ccCdecl, 0, {{btInteger, pmByVal}}, "sub(as integer)"},
        {dos32, ccStdcall, btDouble, {{btInteger, pmByRef}, {btString, pmByRef}},
         "function stdcall(byref as integer, as string) as double"},
        {win32, ccCdecl, 0, {{btInteger, pmVarArg}}, "sub cdecl(...)"},
        {win32, ccStdcall, btLong, {{btInteger, pmByDesc}}, "function((any) as integer) as long"},
        {linux32, ccThiscall, 0, {{btString, pmByVal}}, "sub thiscall(byval as string)"},
        {linux32, ccCdecl, 0, {{btZstring, pmByRef}, {btWstring, pmByRef}},
         "sub(as zstring, as wstring)"},
        {linux64, ccCdecl, typeAddPtr(btWstring), {{btByte, pmByVal}, {typeAddPtr(btZstring), pmByVal}},
         "function(as byte, as zstring ptr) as wstring ptr"},
    };
    for (const Case &c : cases) {
        startModule(dlZq, c.target);
        SymbolRecord *shell = symtabNewProcShell(nullptr);
        // Rows with a single parameter leave the second type at 0, which ends the loop.
        for (int i = 0; i < 2 && c.params[i].type; i++)
            symtabAddParam(shell, "X", c.params[i].type, nullptr, 1, c.params[i].mode, 0);
        shell->type = c.result;
        shell->proc.callConv = c.cc;
        EXPECT_EQ(symtabProcTypeText(shell), c.text);
        symtabFreeProcShell(shell);
    }
    startModule(dlZq, dos32);
    SymbolRecord *ns = symtabCreateNamespace("N", nullptr);
    symtabHooks.pushContext(ns, 0);
    SymbolRecord *f = declare("F", {{btInteger, pmByVal}}, 0, btInteger);
    symtabHooks.popContext(0);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(symtabProcDisplayName(f), "N.F");
    // The name replaces the word function, and stdcall is printed because declare uses it and it
    // is not the default on dos32.
    EXPECT_EQ(symtabProcFullText(f), "N.F stdcall(as integer) as integer");
}

TEST_F(ProcTest, ModuleConstructorsAndDestructors)
{
    SymbolRecord *a = declare("A", {});
    SymbolRecord *b = declare("B", {});
    symtabAddGlobalCtor(a);
    symtabAddGlobalCtor(b);
    symtabAddGlobalDtor(b);
    // Nothing in the program need call these procedures, so registering them also marks them as
    // accessed.
    EXPECT_EQ(a->status & (ssModuleCtor | ssAccessed), ssModuleCtor | ssAccessed);
    EXPECT_EQ(b->status & (ssModuleDtor | ssAccessed), ssModuleDtor | ssAccessed);
    ASSERT_NE(symtabProcLists.ctorHead, nullptr);
    // The list keeps the order of registration, a before b, and the tail is where the next one
    // goes.
    EXPECT_EQ(symtabProcLists.ctorHead->proc, a);
    EXPECT_EQ(symtabProcLists.ctorHead->next->proc, b);
    EXPECT_EQ(symtabProcLists.ctorTail->proc, b);
    EXPECT_EQ(symtabProcLists.dtorHead->proc, b);
    // The lists are global and point to records of the old module, so starting a new one has to
    // empty them.
    startModule();
    EXPECT_EQ(symtabProcLists.ctorHead, nullptr);
}

} // namespace
