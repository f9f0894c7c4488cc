// Expression trees, the type tables: the result type of every numeric
// operator pair on 32- and 64-bit targets and in the "qb" dialect (no
// integer promotion), the signedness of folded comparisons, wrap-around of
// folded arithmetic, and which conversions between the scalar types are
// plain retypes, with the folds of float constants to every scalar type.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "ast-expr.h"
#include "ast.h"
#include "module-fixture.h"

namespace {

// Rows and columns of the tables below, in this order.
constexpr uint32_t numericTypes[] = {btByte,    btUbyte,    btShort,  btUshort,
                                     btInteger, btUinteger, btLong,   btUlong,
                                     btLongint, btUlongint, btSingle, btDouble};
// The loops use this as the length of numericTypes, as the number of strings in a PairTable and as
// the number of words in each string, so a type added to the list needs a new row and a new word
// in every row.
constexpr int32_t numericCount = 12;

// Gives the words that the pair tables are written in, so a name changed here must change there
// too. Boolean is no row or column of those tables but is needed for the messages of the
// conversion tests. A type not listed reads as "?", which matches no table entry.
const char *shortName(uint32_t type) {
    switch (type) {
    case btBoolean: return "bo";
    case btByte: return "b";
    case btUbyte: return "ub";
    case btShort: return "sh";
    case btUshort: return "us";
    case btInteger: return "i";
    case btUinteger: return "ui";
    case btLong: return "l";
    case btUlong: return "ul";
    case btLongint: return "li";
    case btUlongint: return "uli";
    case btSingle: return "s";
    case btDouble: return "d";
    default: return "?";
    }
}

// Tests that cover several targets call start and TearDown themselves once per case. The framework
// then calls TearDown again after the body, so TearDown has to bear a call with no start before
// it, and start has to work without a fresh SetUp.
class ExprTypesTest : public ModuleTest {
protected:
    // Target and dialect are stored before the two apply calls that follow, and the module is
    // opened last, so that it starts under the settings of this case. The defaults of the type
    // names, such as the 32-bit integer on cpu686 and the 64-bit one on cpuX86_64, depend on this
    // order.
    void start(int32_t cpu, int32_t dialect = dlZq) {
        core.optionValues.cpu = cpu;
        core.optionValues.dialect = dialect;
        coreApplyDialect();
        coreApplyTarget();
        startModule();
    }
    // Every variable gets the same name "V", and a test makes hundreds of them in one module,
    // hence scoNoDupCheck.
    static SymbolRecord *var(uint32_t type) {
        return symtabCreateSymbol(scoNoDupCheck, nullptr, nullptr, nullptr, scVariable, "V",
                                  nullptr, type, nullptr, 0, 0);
    }
    // A variable operand has no known value, so the operator or conversion stays in the tree,
    // where its type and kind can be looked at. Constants from ic are for the tests that want the
    // fold instead.
    static SyntaxNode *v(uint32_t type) { return astMakeVar(var(type), 0, typeNone, nullptr); }
    static SyntaxNode *ic(int64_t value, uint32_t type) { return astMakeIntConst(value, type, nullptr); }
};

// ---- result types of operator pairs ----

// One table: rows are the left operand's type, columns the right one's, each
// entry the result type's short name; "rt" where the operation goes to the
// runtime library (64-bit integer division) instead of a BOP.
struct PairTable {
    const char *name;
    int32_t cpu;
    int32_t dialect;
    int32_t op;
    // One string per left operand type, with words parted by blanks in numericTypes order. In "+
    // 32-bit" the row of ubyte has "ui" as its sixth word: ubyte + uinteger gives uinteger.
    const char *rows[numericCount];
};

const PairTable pairTables[] = {
    {"+ 32-bit", cpu686, dlZq, opAdd,
     {"i i i i i ui i ui li uli s d", "i i i i i ui i ui li uli s d", "i i i i i ui i ui li uli s d",
      "i i i i i ui i ui li uli s d", "i i i i i ui i ui li uli s d",
      "ui ui ui ui ui ui ui ui li uli s d", "i i i i i ui i ui li uli s d",
      "ui ui ui ui ui ui ui ui li uli s d", "li li li li li li li li li uli s d",
      "uli uli uli uli uli uli uli uli uli uli s d", "s s s s s s s s s s s d",
      "d d d d d d d d d d d d"}},
    {"+ 64-bit", cpuX86_64, dlZq, opAdd,
     {"i i i i i ui i i i ui s d", "i i i i i ui i i i ui s d", "i i i i i ui i i i ui s d",
      "i i i i i ui i i i ui s d", "i i i i i ui i i i ui s d",
      "ui ui ui ui ui ui ui ui ui ui s d", "i i i i i ui i i i ui s d",
      "i i i i i ui i i i ui s d", "i i i i i ui i i i ui s d",
      "ui ui ui ui ui ui ui ui ui ui s d", "s s s s s s s s s s s d",
      "d d d d d d d d d d d d"}},
    {"+ qb 32-bit", cpu686, dlQb, opAdd,
     {"b ub sh us i ui l ul li uli s d", "ub ub sh us i ui l ul li uli s d",
      "sh sh sh us i ui l ul li uli s d", "us us us us i ui l ul li uli s d",
      "i i i i i ui i ul li uli s d", "ui ui ui ui ui ui ui ui li uli s d",
      "l l l l i ui l ul li uli s d", "ul ul ul ul ul ui ul ul li uli s d",
      "li li li li li li li li li uli s d", "uli uli uli uli uli uli uli uli uli uli s d",
      "s s s s s s s s s s s d", "d d d d d d d d d d d d"}},
    {"/ 32-bit", cpu686, dlZq, opDiv,
     {"d d d d d d d d d d d d", "d d d d d d d d d d d d", "d d d d d d d d d d d d",
      "d d d d d d d d d d d d", "d d d d d d d d d d d d", "d d d d d d d d d d d d",
      "d d d d d d d d d d d d", "d d d d d d d d d d d d", "d d d d d d d d d d d d",
      "d d d d d d d d d d d d", "d d d d d d d d d d s d", "d d d d d d d d d d d d"}},
    {"\\ 32-bit", cpu686, dlZq, opIntDiv,
     {"i i i i i ui i ui rt rt i i", "i i i i i ui i ui rt rt i i", "i i i i i ui i ui rt rt i i",
      "i i i i i ui i ui rt rt i i", "i i i i i ui i ui rt rt i i",
      "ui ui ui ui ui ui ui ui rt rt ui ui", "i i i i i ui i ui rt rt i i",
      "ui ui ui ui ui ui ui ui rt rt ui ui", "rt rt rt rt rt rt rt rt rt rt rt rt",
      "rt rt rt rt rt rt rt rt rt rt rt rt", "i i i i i ui i ui rt rt i i",
      "i i i i i ui i ui rt rt i i"}},
    {"\\ 64-bit", cpuX86_64, dlZq, opIntDiv,
     {"i i i i i ui i i i ui i i", "i i i i i ui i i i ui i i", "i i i i i ui i i i ui i i",
      "i i i i i ui i i i ui i i", "i i i i i ui i i i ui i i",
      "ui ui ui ui ui ui ui ui ui ui ui ui", "i i i i i ui i i i ui i i",
      "i i i i i ui i i i ui i i", "i i i i i ui i i i ui i i",
      "ui ui ui ui ui ui ui ui ui ui ui ui", "i i i i i ui i i i ui i i",
      "i i i i i ui i i i ui i i"}},
    // unpromoted operands: 64-bit code divides longint itself
    {"\\ qb 64-bit", cpuX86_64, dlQb, opIntDiv,
     {"b ub sh us i ui l ul li uli i i", "ub ub sh us i ui l ul li uli i i",
      "sh sh sh us i ui l ul li uli i i", "us us us us i ui l ul li uli i i",
      "i i i i i ui i i i uli i i", "ui ui ui ui ui ui ui ui ui ui ui ui",
      "l l l l i ui l ul li uli i i", "ul ul ul ul i ui ul ul li uli i i",
      "li li li li i ui li li li uli i i", "uli uli uli uli uli ui uli uli uli uli uli uli",
      "i i i i i ui i i i uli i i", "i i i i i ui i i i uli i i"}},
    {"SHL 32-bit", cpu686, dlZq, opShl,
     {"i i i i i ui i ui li uli i i", "i i i i i ui i ui li uli i i", "i i i i i ui i ui li uli i i",
      "i i i i i ui i ui li uli i i", "i i i i i ui i ui li uli i i",
      "ui ui ui ui ui ui ui ui li uli ui ui", "i i i i i ui i ui li uli i i",
      "ui ui ui ui ui ui ui ui li uli ui ui", "li li li li li li li li li uli li li",
      "uli uli uli uli uli uli uli uli uli uli uli uli", "i i i i i ui i ui li uli i i",
      "i i i i i ui i ui li uli i i"}},
};

// Runs 144 pairs for each table. A wrong entry is reported with both type names and the run goes
// on, since these checks are EXPECT and not ASSERT.
TEST_F(ExprTypesTest, ResultTypeOfEveryNumericPair) {
    for (const PairTable &table : pairTables) {
        start(table.cpu, table.dialect);
        for (int32_t row = 0; row < numericCount; row++) {
            // The row is read one word per column, in step with the inner loop. If a row is a word
            // short, want stays empty and the check fails, but surplus words at the end of a row
            // go unnoticed.
            std::istringstream expected(table.rows[row]);
            for (int32_t col = 0; col < numericCount; col++) {
                std::string want;
                expected >> want;
                uint32_t lt = numericTypes[row], rt = numericTypes[col];
                SyntaxNode *n = astMakeBinOp(table.op, v(lt), v(rt), nullptr, bopResultReg);
                // A null result and any node other than a BOP both read as "rt", so an "rt" entry
                // says only that no BOP was built, not which runtime function is called.
                std::string got = n == nullptr || n->kind != nkBop ? "rt" : shortName(typeLow(n->dtype));
                EXPECT_EQ(got, want) << table.name << ": " << shortName(lt) << " with " << shortName(rt);
                if (n != nullptr && n->kind == nkBop) {
                    // Both operands meet in the result type; a shift count keeps its own.
                    EXPECT_EQ(typeLow(n->l->dtype), typeLow(n->dtype)) << table.name;
                    // In integer SHL longint the left operand is brought to longint like the
                    // result. The count is left out of the check because it need not have the
                    // result's type.
                    if (table.op != opShl) {
                        EXPECT_EQ(typeLow(n->r->dtype), typeLow(n->dtype)) << table.name;
                    }
                }
                astDiscardTree(n);
            }
        }
        TearDown();
    }
}

// The whole dtype is compared, not just typeLow of it, so the result must be a plain integer even
// where the operands meet in longint, ulongint or double.
TEST_F(ExprTypesTest, ComparisonsAreIntegerWhateverTheOperands) {
    for (int32_t cpu : {cpu686, cpuX86_64}) {
        start(cpu);
        for (int32_t op : {opEq, opGt, opLt, opNe, opGe, opLe})
            for (uint32_t lt : numericTypes)
                for (uint32_t rt : numericTypes) {
                    SyntaxNode *n = astMakeBinOp(op, v(lt), v(rt), nullptr, bopResultReg);
                    ASSERT_NE(n, nullptr);
                    EXPECT_EQ(n->dtype, uint32_t(btInteger)) << shortName(lt) << " " << shortName(rt);
                    astDiscardTree(n);
                }
        TearDown();
    }
}

// ---- signedness, shown by folds ----

struct SignCase {
    int32_t cpu;
    int32_t dialect;
    // Types of the constants -1 and 1. The common type of the two, after any promotion, decides
    // whether -1 is compared as a negative number or as a very large one.
    uint32_t left, right;
    int64_t lessThan; // the folded (-1 as left) < (1 as right)
    bool warns35;
};

// True folds to -1 and false to 0. For integer with uinteger on the 32-bit target the test becomes
// 4294967295 < 1, which is 0. In the two cases that expect warning 35 the common type is unsigned
// and 64 bits wide; there -1 has the bits of 18446744073709551615, so the answer is 0 again.
TEST_F(ExprTypesTest, FoldedComparisonsAreSignedOrUnsignedByTheCommonType) {
    const SignCase cases[] = {
        {cpu686, dlZq, btInteger, btInteger, -1, false},
        {cpu686, dlZq, btByte, btUbyte, -1, false},     // both promoted to integer
        {cpu686, dlZq, btInteger, btUinteger, 0, false}, // -1 is 4294967295, not negative
        {cpu686, dlZq, btLong, btUlong, 0, false},
        {cpu686, dlZq, btInteger, btUlongint, 0, true}, // -1 stays negative in 64 bits
        {cpu686, dlZq, btLongint, btUinteger, -1, false},
        {cpuX86_64, dlZq, btInteger, btUinteger, 0, true},
        {cpuX86_64, dlZq, btLong, btUlong, -1, false}, // both promoted to the 64-bit integer
        {cpu686, dlQb, btShort, btUshort, 0, false},   // no promotion: ushort
        {cpu686, dlQb, btByte, btShort, -1, false},
    };
    for (const SignCase &c : cases) {
        start(c.cpu, c.dialect);
        // Only the fold runs while output is captured, so the text holds nothing but its messages.
        // The capture ends before the ASSERT below: a failed ASSERT leaves the function, and a
        // capture still open then would break the next one.
        testing::internal::CaptureStdout();
        SyntaxNode *n = astMakeBinOp(opLt, ic(-1, c.left), ic(1, c.right), nullptr, 0);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(n->kind, nkConst);
        EXPECT_EQ(n->payload[0], c.lessThan) << shortName(c.left) << " < " << shortName(c.right);
        EXPECT_EQ(out.find("warning 35") != std::string::npos, c.warns35)
            << shortName(c.left) << " < " << shortName(c.right) << ": " << out;
        astDiscardTree(n);
        TearDown();
    }
}

// ---- wrap-around ----

struct WrapCase {
    int32_t cpu;
    int32_t dialect;
    int32_t op;
    // Type of both operands. The result may be wider, which is why resultType is given apart.
    uint32_t type;
    int64_t a, b;
    // The value as payload[0] keeps it in 64 bits: sign-extended for signed types, zero-extended
    // for unsigned ones. All ones in 32 bits is therefore 4294967295 for uinteger but -1 for
    // integer.
    int64_t result;
    uint32_t resultType;
};

TEST_F(ExprTypesTest, FoldedArithmeticWrapsAtTheResultWidth) {
    const WrapCase cases[] = {
        {cpu686, dlZq, opAdd, btInteger, INT32_MAX, 1, INT32_MIN, btInteger},
        {cpu686, dlZq, opSub, btUinteger, 0, 1, 4294967295, btUinteger},
        {cpu686, dlZq, opMul, btUinteger, 0xFFFFFFFF, 2, 0xFFFFFFFE, btUinteger},
        {cpu686, dlZq, opAdd, btUbyte, 200, 100, 300, btInteger}, // promoted first
        {cpu686, dlQb, opAdd, btUbyte, 200, 100, 44, btUbyte},
        {cpu686, dlQb, opAdd, btShort, 32767, 1, -32768, btShort},
        {cpu686, dlQb, opMul, btByte, 100, 2, -56, btByte},
        {cpuX86_64, dlZq, opAdd, btInteger, INT64_MAX, 1, INT64_MIN, btInteger},
        {cpuX86_64, dlZq, opAdd, btLong, INT32_MAX, 1, int64_t(INT32_MAX) + 1, btInteger},
        {cpu686, dlZq, opShr, btInteger, -8, 1, -4, btInteger},
        {cpu686, dlZq, opShr, btUinteger, 0xFFFFFFF8, 1, 0x7FFFFFFC, btUinteger},
        {cpu686, dlZq, opShl, btInteger, 0x40000000, 1, INT32_MIN, btInteger},
        {cpu686, dlZq, opIntDiv, btInteger, -7, 2, -3, btInteger},
        {cpu686, dlZq, opMod, btInteger, -7, 2, -1, btInteger},
        {cpu686, dlZq, opIntDiv, btUinteger, 0xFFFFFFFF, 2, 0x7FFFFFFF, btUinteger},
        {cpu686, dlZq, opEqv, btInteger, 5, 3, ~(5 ^ 3), btInteger},
        {cpu686, dlZq, opImp, btUinteger, 0, 0, 0xFFFFFFFF, btUinteger},
    };
    for (const WrapCase &c : cases) {
        start(c.cpu, c.dialect);
        testing::internal::CaptureStdout();
        SyntaxNode *n = astMakeBinOp(c.op, ic(c.a, c.type), ic(c.b, c.type), nullptr, 0);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(n->kind, nkConst) << c.op;
        EXPECT_EQ(n->payload[0], c.result) << c.op << " on " << shortName(c.type);
        EXPECT_EQ(n->dtype, c.resultType) << c.op << " on " << shortName(c.type);
        // Stricter than a search for one warning number: a message of any kind fails the case.
        EXPECT_EQ(out, "") << "wrapping is silent";
        astDiscardTree(n);
        TearDown();
    }
}

// The smallest value divided by -1 wraps to itself in its own width (with
// warning 25), its remainder is 0; a wider integer holds the quotient.
struct MinByMinusOneCase {
    int32_t cpu;
    int32_t dialect;
    int32_t op;
    uint32_t type;
    // The left operand; the right one is -1 in every case. The last case puts -7 here as an
    // ordinary division to compare with.
    int64_t smallest;
    int64_t result;
    bool warns;
};

// The fold cannot leave this to a plain C++ division: INT64_MIN / -1 overflows, which is undefined
// and traps on x86, and the same holds for the remainder.
TEST_F(ExprTypesTest, SmallestValueByMinusOneWrapsInItsOwnWidth) {
    const MinByMinusOneCase cases[] = {
        {cpu686, dlZq, opIntDiv, btInteger, INT32_MIN, INT32_MIN, true},
        {cpu686, dlZq, opMod, btInteger, INT32_MIN, 0, true},
        {cpu686, dlZq, opIntDiv, btLong, INT32_MIN, INT32_MIN, true},
        {cpu686, dlZq, opIntDiv, btLongint, INT64_MIN, INT64_MIN, true},
        {cpu686, dlZq, opMod, btLongint, INT64_MIN, 0, true},
        {cpuX86_64, dlZq, opIntDiv, btInteger, INT64_MIN, INT64_MIN, true},
        {cpuX86_64, dlZq, opIntDiv, btLong, INT32_MIN, int64_t(INT32_MAX) + 1, false},
        {cpuX86_64, dlQb, opIntDiv, btLong, INT32_MIN, INT32_MIN, true},
        {cpuX86_64, dlQb, opMod, btLongint, INT64_MIN, 0, true},
        {cpu686, dlQb, opIntDiv, btShort, INT16_MIN, INT16_MIN, false},
        {cpu686, dlQb, opIntDiv, btByte, INT8_MIN, INT8_MIN, false},
        {cpu686, dlZq, opIntDiv, btInteger, -7, 7, false},
    };
    for (const MinByMinusOneCase &c : cases) {
        start(c.cpu, c.dialect);
        testing::internal::CaptureStdout();
        SyntaxNode *n = astMakeBinOp(c.op, ic(c.smallest, c.type), ic(-1, c.type), nullptr, 0);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(n->kind, nkConst);
        EXPECT_EQ(n->payload[0], c.result) << c.op << " on " << shortName(c.type);
        EXPECT_EQ(out.find("warning 25") != std::string::npos, c.warns) << shortName(c.type) << ": " << out;
        astDiscardTree(n);
        TearDown();
    }
}

// ---- conversions between the scalar types ----

constexpr uint32_t scalarTypes[] = {btBoolean, btByte,   btUbyte,    btShort,   btUshort,
                                    btInteger, btUinteger, btLong,   btUlong,   btLongint,
                                    btUlongint, btSingle, btDouble};

// Rows: the source type, columns: the target type (scalarTypes order);
// "=" the same type (the node itself), "r" a plain retype, "v" a value
// conversion.
struct ConvTable {
    int32_t cpu;
    // One character per target type with no blanks, read by index, so each string must have
    // exactly 13 characters.
    const char *rows[13];
};

// A retype needs equal width and no change between integer and float. With cpu686, integer,
// uinteger, long and ulong form one 32-bit group and longint with ulongint another. With
// cpuX86_64, integer and uinteger move to the group of longint, leaving long and ulong as a pair.
// Boolean converts by value to and from every other type, byte included.
const ConvTable convTables[] = {
    {cpu686,
     {"=vvvvvvvvvvvv", "v=rvvvvvvvvvv", "vr=vvvvvvvvvv", "vvv=rvvvvvvvv", "vvvr=vvvvvvvv",
      "vvvvv=rrrvvvv", "vvvvvr=rrvvvv", "vvvvvrr=rvvvv", "vvvvvrrr=vvvv", "vvvvvvvvv=rvv",
      "vvvvvvvvvr=vv", "vvvvvvvvvvv=v", "vvvvvvvvvvvv="}},
    {cpuX86_64,
     {"=vvvvvvvvvvvv", "v=rvvvvvvvvvv", "vr=vvvvvvvvvv", "vvv=rvvvvvvvv", "vvvr=vvvvvvvv",
      "vvvvv=rvvrrvv", "vvvvvr=vvrrvv", "vvvvvvv=rvvvv", "vvvvvvvr=vvvv", "vvvvvrrvv=rvv",
      "vvvvvrrvvr=vv", "vvvvvvvvvvv=v", "vvvvvvvvvvvv="}},
};

TEST_F(ExprTypesTest, RetypeOrValueConversionBetweenEveryScalarPair) {
    for (const ConvTable &table : convTables) {
        start(table.cpu);
        for (int32_t row = 0; row < 13; row++)
            for (int32_t col = 0; col < 13; col++) {
                uint32_t from = scalarTypes[row], to = scalarTypes[col];
                SyntaxNode *n = astMakeConversion(to, nullptr, v(from), 0, nullptr);
                ASSERT_NE(n, nullptr);
                // The source is a variable, so getting an nkVar back means that no conversion node
                // was put on top. Otherwise a zero in payload[cwConvert] marks a node that changes
                // only the type.
                char got = n->kind == nkVar ? '=' : n->payload[cwConvert] == 0 ? 'r' : 'v';
                EXPECT_EQ(got, table.rows[row][col])
                    << table.cpu << ": " << shortName(from) << " to " << shortName(to);
                EXPECT_EQ(n->dtype, to);
                astDiscardTree(n);
            }
        TearDown();
    }
}

// Float constants converted to every scalar type (32-bit target): rounded
// to nearest with halves to even, cut to the width, and warning 25 where
// the value is out of the target's range (the range check knows the sized
// types; integer and uinteger always fit).
struct FloatFoldCase {
    double value;
    // Thirteen words parted by blanks. The integers are in decimal, floats as "%.9g" prints them.
    const char *results; // one per scalarTypes entry; "!" after a value: warning 25
};

TEST_F(ExprTypesTest, FloatConstantsToEveryScalarType) {
    // Where a literal is split, the blank at the end of its first part keeps two words apart. 1e10
    // leaves 1410065408 in 32 bits and 58368 in 16, which is -7168 as a short. For 1e19 longint
    // gets the smallest 64-bit value, and the narrower integers get that value's low bits, which
    // are 0. Boolean is -1 even for -0.5, which the integer types round to 0.
    const FloatFoldCase cases[] = {
        {2.5, "-1! 2 2 2 2 2 2 2 2 2 2 2.5 2.5"},
        {3.5, "-1! 4 4 4 4 4 4 4 4 4 4 3.5 3.5"},
        {-2.5, "-1! -2 254 -2 65534 -2 4294967294 -2 4294967294 -2 18446744073709551614 -2.5 -2.5"},
        {-0.5, "-1! 0 0 0 0 0 0 0 0 0 0 -0.5 -0.5"},
        {255.5, "-1! 0! 0! 256 256 256 256 256 256 256 256 255.5 255.5"},
        {1e10, "-1! 0! 0! -7168! 58368! 1410065408 1410065408 1410065408! 1410065408! "
               "10000000000 10000000000 1e+10 1e+10"},
        {4294967295.5, "-1! 0! 0! 0! 0! 0 0 0! 0! 4294967296 4294967296 4.2949673e+09 "
                       "4.2949673e+09"},
        {1e19, "-1! 0! 0! 0! 0! 0 0 0! 0! -9223372036854775808 10000000000000000000 "
               "9.99999998e+18 1e+19"},
    };
    // All cases share one module, so the framework's own TearDown is enough here.
    start(cpu686);
    for (const FloatFoldCase &c : cases) {
        std::istringstream expected(c.results);
        for (uint32_t to : scalarTypes) {
            std::string want;
            expected >> want;
            bool warns = !want.empty() && want.back() == '!';
            if (warns) want.pop_back();
            testing::internal::CaptureStdout();
            SyntaxNode *n = astMakeConversion(to, nullptr, astMakeFloatConst(c.value, btDouble), 0, nullptr);
            std::string out = testing::internal::GetCapturedStdout();
            ASSERT_NE(n, nullptr);
            char text[64];
            // The format follows the target type because payload[0] alone does not show its
            // signedness: the same 64 bits print as -2 for longint and as 18446744073709551614 for
            // ulongint. Nine digits are enough to tell any two single values apart.
            if (to == btSingle || to == btDouble)
                snprintf(text, sizeof text, "%.9g", astConstGetDouble(n));
            else if (symtabTypeRow(to)->isSigned != zqFalse)
                snprintf(text, sizeof text, "%lld", (long long)n->payload[0]);
            else
                snprintf(text, sizeof text, "%llu", (unsigned long long)n->payload[0]);
            EXPECT_EQ(text, want) << c.value << " to " << shortName(to);
            EXPECT_EQ(out.find("warning 25") != std::string::npos, warns) << c.value << " to " << shortName(to);
            astDiscardTree(n);
        }
    }
}

} // namespace
