// Unit tests of overload resolution: numeric conversions against exact
// matches, derivation depth, constructors against numeric conversion,
// defaults and omitted arguments, the strong-argument rule of global
// operators, the tie error 98, the scalar scores and the cast search.
#include "symb-fixture.h"

#include <string>
#include <vector>

#include "ast.h"
#include "list.h"
#include "symb-overload.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb-var.h"

namespace {

// ScalarScores leans on this target: its case of a pointer-sized integer passed for a pointer,
// score 1, needs btInteger to be as wide as a pointer.
constexpr TargetChoice linux32 = {osLinux, cpu686, beGas};

// Nodes made by value() and constant() belong to the fixture and stay valid until TearDown, so a
// test can pass them to several searches without freeing them.
class OverloadTest : public ExtendedSymbolTableTest {
protected:
    void SetUp() override
    {
        installHooks();
        startModule(dlZq, linux32);
        astStartup();
    }
    // The nodes go back while the tree module is still running. astShutdown must come after the
    // loop, and clearing the vector drops pointers that are no longer valid.
    void TearDown() override
    {
        for (SyntaxNode *n : nodes)
            astReleaseNode(n);
        nodes.clear();
        astShutdown();
        SymbolTableTest::TearDown();
    }

    // An expression of a type: a variable node, or a constant.
    SyntaxNode *value(TypeWord type, SymbolRecord *subtype = nullptr)
    {
        // A bare node with a type and subtype but no variable record behind it, which is enough
        // for the scoring calls in these tests.
        SyntaxNode *n = astNewNode(nkVar, type, subtype);
        nodes.push_back(n);
        return n;
    }
    SyntaxNode *constant(TypeWord type, int64_t v)
    {
        SyntaxNode *n = astNewNode(nkConst, type, nullptr);
        // The value matters as well as the type: a constant 0 of type btShort scores 1 for a
        // pointer parameter, while a btShort variable scores 0.
        n->payload[0] = v;
        nodes.push_back(n);
        return n;
    }

    // Filled by value() and constant() only. The default-value nodes made in overloadOf are not
    // entered here, so TearDown does not release them a second time.
    std::vector<SyntaxNode *> nodes;
};

// One parameter of a test procedure. The subtype is needed for btStruct, where the type word alone
// does not say which structure is meant, and is null for the scalar types.
struct Param {
    TypeWord type;
    SymbolRecord *subtype;
    int32_t mode;
    bool withDefault;
};

// Declares a procedure with parameters P0, P1 and so on. Because pfOverloaded is passed, a second
// call with the same name adds to the set of the first, and tests then start their searches from
// the first record.
SymbolRecord *overloadOf(const char *name, std::vector<Param> params, TypeWord result = btInteger)
{
    SymbolRecord *shell = symtabNewProcShell(name);
    int i = 0;
    for (const Param &p : params) {
        std::string pname = "P" + std::to_string(i++);
        SymbolRecord *param = symtabAddParam(shell, pname.c_str(), p.type, p.subtype, 0, p.mode, 0);
        if (p.withDefault)
            symtabSetParamDefault(shell, param, astNewNode(nkConst, p.type, nullptr));
    }
    return symtabCreateProcHere(shell, name, nullptr, result, nullptr, 0, pfOverloaded, ccCdecl,
                                pcoDefined);
}

// Builds a closed structure with one integer field. A base is set while the structure is still
// open and before its own field is added; keep that order when extending this helper.
SymbolRecord *typeNamed(const char *name, SymbolRecord *base = nullptr)
{
    SymbolRecord *udt = symtabBeginStruct(nullptr, nullptr, nullptr, name, nullptr, zqFalse, 0,
                                          zqFalse, 0, 0);
    if (base)
        symtabSetUdtBase(udt, base);
    symtabAddField(udt, "X", 0, nullptr, btInteger, nullptr, 0, 0, 0);
    symtabEndStruct(udt, zqFalse);
    return udt;
}

// A constructor of udt taking one value of type.
SymbolRecord *ctorTaking(SymbolRecord *udt, TypeWord type)
{
    // typeNamed has already closed the structure, so it is marked open again and its context
    // pushed while the constructor is declared. Both are undone below in reverse order; leaving
    // either in place would affect the declarations that follow.
    udt->status |= ssOpenUdt;
    symtabPushContext(udt, zqFalse);
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    // The hidden instance parameter goes in first, so V is the second parameter of the record
    // although it is the only one a caller writes.
    symtabAddThisParam(udt, shell);
    symtabAddParam(shell, "V", type, nullptr, 0, pmByVal, 0);
    SymbolRecord *ctor = symtabCreateUnnamedProc(
        shell, nullptr, 0, pfMethod | pfConstructor | pfCtorOrDtor, ccCdecl, pcoDefined);
    symtabPopContext(zqFalse);
    udt->status &= ~uint32_t(ssOpenUdt);
    return ctor;
}

// Runs the search as a call would. A null entry in args stands for an argument left out between
// commas, and it still counts towards the number of arguments.
SymbolRecord *resolve(SymbolRecord *head, std::vector<SyntaxNode *> args, ErrorId *err,
                      int32_t options = 0)
{
    // The vector gets its full size before any links are made, since growing it later would move
    // the nodes and break the next pointers. With three arguments the chain is list[0], list[1],
    // list[2], null. It lives only as long as this call.
    std::vector<ArgNode> list(args.size());
    for (size_t i = 0; i < args.size(); i++)
        list[i] = {args[i], amAsWritten, i + 1 < args.size() ? &list[i + 1] : nullptr};
    return symtabFindClosestOverload(head, int32_t(args.size()), list.empty() ? nullptr : &list[0],
                                     err, options);
}

TEST_F(OverloadTest, ExactBeatsConversionAndEqualTotalsTie)
{
    SymbolRecord *fInt = overloadOf("F", {{btInteger, nullptr, pmByVal, false}});
    SymbolRecord *fDbl = overloadOf("F", {{btDouble, nullptr, pmByVal, false}});
    ASSERT_TRUE(fInt && fDbl);
    // Starting from -1 shows that the search itself writes 0 on success, rather than leaving the
    // variable alone.
    ErrorId err = -1;
    EXPECT_EQ(resolve(fInt, {value(btInteger)}, &err), fInt);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(resolve(fInt, {value(btDouble)}, &err), fDbl);
    // Neither candidate is exact for a single, so the conversion costs decide, and going to double
    // must cost less than going to integer.
    EXPECT_EQ(resolve(fInt, {value(btSingle)}, &err), fDbl);

    // Swapped parameter types score the same total: ambiguous.
    SymbolRecord *g1 = overloadOf("G", {{btInteger, nullptr, pmByVal, false},
                                        {btDouble, nullptr, pmByVal, false}});
    SymbolRecord *g2 = overloadOf("G", {{btDouble, nullptr, pmByVal, false},
                                        {btInteger, nullptr, pmByVal, false}});
    ASSERT_TRUE(g1 && g2);
    // For G(integer, double) the first argument is exact and the second converts; for G(double,
    // integer) it is the other way round. Both sums hold one exact match and one integer-to-double
    // conversion, so no candidate leads.
    EXPECT_EQ(resolve(g1, {value(btInteger), value(btInteger)}, &err), nullptr);
    EXPECT_EQ(err, 98);
    // With a double in second place g1 is exact on both arguments, so the tie is gone, and err
    // must return from 98 to 0.
    EXPECT_EQ(resolve(g1, {value(btInteger), value(btDouble)}, &err), g1);
    EXPECT_EQ(err, 0);
}

TEST_F(OverloadTest, NumericConversionUsesTheArgumentsPromotionCost)
{
    SymbolRecord *fLong = overloadOf("F", {{btLong, nullptr, pmByVal, false}});
    SymbolRecord *param = fLong->proc.params.head;
    for (TypeWord arg : {btByte, btShort, btUlong, btLongint, btSingle, btDouble}) {
        // 780 is the 1300 of an exact match less 520. The promotion cost is then taken off, with
        // the argument's type first and the parameter's second, so a cheaper promotion gives a
        // higher score. The test checks this relation and not fixed numbers per type.
        int32_t expected = 780 - symtabPromotionCost(int32_t(arg), btLong);
        EXPECT_EQ(symtabArgScore(fLong, param, value(arg), amAsWritten), expected) << arg;
    }
}

// Each step up the inheritance chain takes 10 off the exact score of 1300: a B passed for an A
// gives 1290, a C passed for an A gives 1280.
TEST_F(OverloadTest, DerivationDepth)
{
    SymbolRecord *a = typeNamed("A");
    SymbolRecord *b = typeNamed("B", a);
    SymbolRecord *c = typeNamed("C", b);
    SymbolRecord *fA = overloadOf("F", {{btStruct, a, pmByRef, false}});
    SymbolRecord *fB = overloadOf("F", {{btStruct, b, pmByRef, false}});
    ASSERT_TRUE(fA && fB);
    EXPECT_EQ(symtabArgScore(fA, fA->proc.params.head, value(btStruct, b), amAsWritten), 1290);
    EXPECT_EQ(symtabArgScore(fA, fA->proc.params.head, value(btStruct, c), amAsWritten), 1280);
    ErrorId err = -1;
    // The search starts at fA but must not stop there: fA scores 1280 for a C (two steps) and fB
    // scores 1290 (one step).
    EXPECT_EQ(resolve(fA, {value(btStruct, c)}, &err), fB);
    EXPECT_EQ(resolve(fA, {value(btStruct, a)}, &err), fA);
    EXPECT_EQ(resolve(fA, {value(btStruct, b)}, &err), fB);
    EXPECT_EQ(err, 0);
}

TEST_F(OverloadTest, ConstructorScoresBelowNumericConversion)
{
    SymbolRecord *t = typeNamed("T");
    ASSERT_NE(ctorTaking(t, btInteger), nullptr);
    SymbolRecord *fT = overloadOf("F", {{btStruct, t, pmByVal, false}});
    ASSERT_NE(fT, nullptr);
    // A constructor match has the fixed score 580, which lies below the score of the
    // integer-to-single conversion tested further down.
    EXPECT_EQ(symtabArgScore(fT, fT->proc.params.head, value(btInteger), amAsWritten), 580);
    ErrorId err = -1;
    // As the sole candidate, the overload reached through the constructor is still chosen; a low
    // score is not a refusal.
    EXPECT_EQ(resolve(fT, {value(btInteger)}, &err), fT);
    // Declared only now, so that the same call from the same head changes its answer from fT to fS
    // once a numeric conversion is on offer.
    SymbolRecord *fS = overloadOf("F", {{btSingle, nullptr, pmByVal, false}});
    EXPECT_EQ(resolve(fT, {value(btInteger)}, &err), fS);
    // T has a single constructor, so the one found for an integer must be the one the type
    // reports.
    EXPECT_EQ(symtabFindCtorOverload(t, value(btInteger), amAsWritten, &err),
              symtabUdtAnyCtor(t));
    // Without a constructor that takes it, a structure parameter refuses a string.
    EXPECT_EQ(symtabArgScore(fT, fT->proc.params.head, value(btString), amAsWritten), 0);
}

TEST_F(OverloadTest, DefaultsAndArgumentCounts)
{
    SymbolRecord *f = overloadOf("F", {{btInteger, nullptr, pmByVal, false},
                                       {btInteger, nullptr, pmByVal, true},
                                       {btInteger, nullptr, pmByVal, false}});
    SymbolRecord *g = overloadOf("G", {{btInteger, nullptr, pmByVal, false},
                                       {btInteger, nullptr, pmByVal, true}});
    ASSERT_TRUE(f && g);
    ErrorId err = -1;
    // An omitted middle argument takes the default.
    EXPECT_EQ(resolve(f, {value(btInteger), nullptr, value(btInteger)}, &err), f);
    // A default used for an omitted argument counts as much as an exact match, so leaving it out
    // costs the candidate nothing. The first parameter has no default and gives 0, which rules the
    // candidate out.
    EXPECT_EQ(symtabArgScore(f, f->proc.params.head->next, nullptr, amAsWritten), 1300);
    EXPECT_EQ(symtabArgScore(f, f->proc.params.head, nullptr, amAsWritten), 0);
    // Fewer arguments only when every remaining parameter has a default.
    EXPECT_EQ(resolve(f, {value(btInteger), value(btInteger)}, &err), nullptr);
    // G is complete with one argument because its second parameter has a default. F above is
    // refused with two, since its third parameter has none.
    EXPECT_EQ(resolve(g, {value(btInteger)}, &err), g);
    // More arguments than parameters.
    EXPECT_EQ(resolve(g, {value(btInteger), value(btInteger), value(btInteger)}, &err), nullptr);
    // Finding no candidate gives null with err 0. Callers must tell that apart from a tie, which
    // gives null with err 98.
    EXPECT_EQ(err, 0);
}

// The same call passes without options and fails with ovoNeedStrong, because an integer that has
// to be converted to double does not count as a strong match. A double argument does.
TEST_F(OverloadTest, StrongArgumentRule)
{
    SymbolRecord *f = overloadOf("F", {{btDouble, nullptr, pmByVal, false}});
    ErrorId err = -1;
    EXPECT_EQ(resolve(f, {value(btInteger)}, &err, 0), f);
    EXPECT_EQ(resolve(f, {value(btInteger)}, &err, ovoNeedStrong), nullptr);
    EXPECT_EQ(resolve(f, {value(btDouble)}, &err, ovoNeedStrong), f);
}

// The operator takes a T and a double but is called with a T and an integer. The exact T operand
// carries the match, so converting the other operand is allowed even for a global operator.
TEST_F(OverloadTest, GlobalBinaryOperator)
{
    SymbolRecord *t = typeNamed("T");
    // No name is given: the operator is stored and searched by its index, here opAdd, which is why
    // the same operands find nothing under opSub.
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddParam(shell, "A", btStruct, t, 0, pmByRef, 0);
    symtabAddParam(shell, "B", btDouble, nullptr, 0, pmByVal, 0);
    SymbolRecord *op = symtabCreateOperatorProc(shell, opAdd, nullptr, btInteger, nullptr, 0,
                                                pfOperator, ccCdecl, pcoDefined);
    ASSERT_NE(op, nullptr);
    ErrorId err = -1;
    EXPECT_EQ(symtabFindGlobalBinaryOpOverload(opAdd, value(btStruct, t), value(btInteger), &err),
              op);
    EXPECT_EQ(err, 0);
    // Neither operand a structure or enum: no search at all.
    EXPECT_EQ(symtabFindGlobalBinaryOpOverload(opAdd, value(btDouble), value(btDouble), &err),
              nullptr);
    EXPECT_EQ(symtabFindGlobalBinaryOpOverload(opSub, value(btStruct, t), value(btDouble), &err),
              nullptr);
}

TEST_F(OverloadTest, ScalarScores)
{
    // Adding typePtrLevel to a type word makes it a pointer to that type; typePtrDepth reads the
    // level back when the cases run.
    constexpr TypeWord zstrPtr = btZstring + typePtrLevel, wstrPtr = btWstring + typePtrLevel;
    constexpr TypeWord intPtr = btInteger + typePtrLevel, anyPtr = btAny + typePtrLevel;
    struct Case {
        const char *what;
        TypeWord param, arg;
        bool zeroConst;
        int32_t score;
    };
    // The scores fall into bands: 1300 is exact, 1298 and 1299 are near-exact string forms, 776 to
    // 780 are conversions, 1 is a last resort and 0 is a refusal. The small steps matter, as they
    // rank candidates: for a zstring ptr parameter a zstring (1299) must beat a string (1298).
    const Case cases[] = {
        {"zstring for zstring ptr", zstrPtr, btZstring, false, 1299},
        {"zstring for wstring ptr", wstrPtr, btZstring, false, 776},
        {"wstring for wstring ptr", wstrPtr, btWstring, false, 1299},
        {"string for zstring", btZstring, btString, false, 1299},
        {"string for zstring ptr", zstrPtr, btString, false, 1298},
        {"string for wstring", btWstring, btString, false, 777},
        {"zstring for string", btString, btZstring, false, 1298},
        {"wstring for string", btString, btWstring, false, 778},
        {"string for string", btString, btString, false, 1300},
        {"zstring for integer", btInteger, btZstring, false, 0},
        {"any ptr for integer ptr", intPtr, anyPtr, false, 780},
        {"pointer for integer", btInteger, intPtr, false, 0},
        {"pointer-sized integer for pointer", intPtr, btInteger, false, 1},
        {"short for pointer", intPtr, btShort, false, 0},
        {"constant 0 for pointer", intPtr, btShort, true, 1},
        {"double for pointer", intPtr, btDouble, false, 0},
        {"string for double", btDouble, btString, false, 0},
    };
    for (const Case &c : cases) {
        // The zero is stored in the node, not in the type word, so the constant case needs a real
        // constant node.
        SyntaxNode *arg = c.zeroConst ? constant(c.arg, 0) : value(c.arg);
        EXPECT_EQ(symtabScalarArgScore(c.param, nullptr, typePtrDepth(c.param), c.arg, nullptr, arg,
                                       pmByVal),
                  c.score)
            << c.what;
    }
}

TEST_F(OverloadTest, CastOperators)
{
    SymbolRecord *t = typeNamed("T");
    t->status |= ssOpenUdt;
    symtabPushContext(t, zqFalse);
    // Declares one cast operator of T. It works only while T is marked open and its context is
    // pushed, so the calls must stay above symtabPopContext.
    auto cast = [t](TypeWord result) {
        SymbolRecord *shell = symtabNewProcShell(nullptr);
        symtabAddThisParam(t, shell);
        return symtabCreateOperatorProc(shell, opCast, nullptr, result, nullptr, 0,
                                        pfMethod | pfOperator, ccCdecl, pcoDefined);
    };
    // Both casts take nothing but the instance, so the result type is the only thing that tells
    // them apart.
    SymbolRecord *toInt = cast(btInteger);
    SymbolRecord *toDbl = cast(btDouble);
    symtabPopContext(zqFalse);
    t->status &= ~uint32_t(ssOpenUdt);
    ASSERT_TRUE(toInt && toDbl);
    ErrorId err = -1;
    EXPECT_EQ(symtabFindCastOverload(btInteger, nullptr, value(btStruct, t), &err, zqFalse), toInt);
    EXPECT_EQ(symtabFindCastOverload(btDouble, nullptr, value(btStruct, t), &err, zqFalse), toDbl);
    // No target type: the highest numeric type code.
    EXPECT_EQ(symtabFindCastOverload(0, nullptr, value(btStruct, t), &err, zqFalse), toDbl);
    // With zqTrue a cast whose result would still need converting is not accepted. The casts yield
    // integer and double, the target is short, so none fits, and that is not an error.
    EXPECT_EQ(symtabFindCastOverload(btShort, nullptr, value(btStruct, t), &err, zqTrue), nullptr);
    EXPECT_EQ(err, 0);
    // A structure passed for a numeric parameter goes through its cast.
    SymbolRecord *f = overloadOf("F", {{btInteger, nullptr, pmByVal, false}});
    // An integer cast for an integer parameter fits exactly and pays 520 for going through the
    // operator: 1300 - 520 = 780.
    EXPECT_EQ(symtabArgScore(f, f->proc.params.head, value(btStruct, t), amAsWritten), 1300 - 520);
    // The const of a value parameter does not make the cast a mere conversion.
    SymbolRecord *g = overloadOf("G", {{btInteger | (1u << typeConstShift), nullptr, pmByVal,
                                        false}});
    EXPECT_EQ(symtabArgScore(g, g->proc.params.head, value(btStruct, t), amAsWritten), 1300 - 520);
    // A cast that still needs a conversion scores the floor.
    SymbolRecord *h = overloadOf("H", {{btShort, nullptr, pmByVal, false}});
    EXPECT_EQ(symtabArgScore(h, h->proc.params.head, value(btStruct, t), amAsWritten), 60);

    // A structure parameter reached through a cast of another structure
    // scores the floor too, below any constructor (580).
    SymbolRecord *u = typeNamed("U");
    u->status |= ssOpenUdt;
    symtabPushContext(u, zqFalse);
    SymbolRecord *shell = symtabNewProcShell(nullptr);
    symtabAddThisParam(u, shell);
    // The cast returns a structure, so t is passed as the result's subtype; without it the result
    // type would be just btStruct.
    SymbolRecord *toT = symtabCreateOperatorProc(shell, opCast, nullptr, btStruct, t, 0,
                                                 pfMethod | pfOperator, ccCdecl, pcoDefined);
    symtabPopContext(zqFalse);
    u->status &= ~uint32_t(ssOpenUdt);
    ASSERT_NE(toT, nullptr);
    SymbolRecord *k = overloadOf("K", {{btStruct, t, pmByVal, false}});
    EXPECT_EQ(symtabArgScore(k, k->proc.params.head, value(btStruct, u), amAsWritten), 60);
}

TEST_F(OverloadTest, TiedCastOperatorsAreReported)
{
    // Two results that fit the target equally well: a tie, reported as 98.
    // A string target: a cast to string is exact (1300), and so is a cast to a
    // fixed-length string by the string-to-string rule.
    const TypeWord target = btString, first = btString, second = btFixString;
    SymbolRecord *t = typeNamed("T");
    t->status |= ssOpenUdt;
    symtabPushContext(t, zqFalse);
    // A tie needs two casts that are both accepted as declarations, which works because their
    // result types differ.
    for (TypeWord result : {first, second}) {
        SymbolRecord *shell = symtabNewProcShell(nullptr);
        symtabAddThisParam(t, shell);
        ASSERT_NE(symtabCreateOperatorProc(shell, opCast, nullptr, result, nullptr, 0,
                                           pfMethod | pfOperator, ccCdecl, pcoDefined),
                  nullptr);
    }
    symtabPopContext(zqFalse);
    t->status &= ~uint32_t(ssOpenUdt);
    ErrorId err = 0;
    // The count is compared with its earlier value, so the test checks that the search reports the
    // tie exactly once.
    int32_t before = diagErrorCount();
    // The message goes to standard output. Capturing must start before the search and end before
    // the checks, so that their own failure output is not swallowed.
    testing::internal::CaptureStdout();
    EXPECT_EQ(symtabFindCastOverload(target, nullptr, value(btStruct, t), &err, zqFalse), nullptr);
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, 98);
    EXPECT_EQ(diagErrorCount(), before + 1);
    EXPECT_NE(shown.find("Ambiguous call to overloaded function, "), std::string::npos) << shown;
    EXPECT_NE(shown.find("T.operator.cast()"), std::string::npos) << shown; // the operator is named
}

TEST_F(OverloadTest, ArgumentListNodes)
{
    PoolList pool;
    poolListInit(&pool, 4, int32_t(sizeof(ArgNode)), plfLinkFree | plfUsedList);
    ArgList list{};
    ArgNode *a = symtabArgListAppend(&pool, &list, zqFalse);
    ArgNode *b = symtabArgListAppend(&pool, &list, zqFalse);
    ArgNode *c = symtabArgListAppend(&pool, &list, zqTrue);
    // The third append asks for the front, so the order is c, a, b. The tail must stay b, or a
    // later append at the end would cut nodes off.
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.head, c);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(list.tail, b);
    // The mode was never set by the test: a new node starts as amAsWritten.
    EXPECT_EQ(b->mode, amAsWritten);
    symtabArgListFree(&pool, &list);
    // Freeing the list hands its three nodes back, so the pool has no node in use left when it is
    // closed.
    EXPECT_EQ(poolListFirst(&pool), nullptr);
    poolListEnd(&pool);
}

} // namespace
