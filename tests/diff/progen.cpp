// zqc-progen: writes, from a seed, a BASIC program whose every printed value
// is fixed by the language, so each backend configuration must print the
// same. tests/run-diff.sh builds and runs it through every configuration.
//
//   zqc-progen SEED [-without FEATURE,...]
//
// The program goes to standard output. Its first lines name the seed, the
// features it uses and, on a line "' opts: ...", the zqc options it needs.
//
// What keeps a program well defined:
// - Every integer expression carries its static type on both CPU sizes
//   (INTEGER is 32 bits on one and 64 on the other, and the operands of an
//   operation are promoted to it) and either its exact range of values or
//   the count of low bits that are the same on both. Wrapping operations
//   (+ - * AND OR XOR NOT SHL) keep the low bits; an operation whose result
//   depends on every bit (\ MOD SHR compares, conditions, printing, a
//   conversion to a wider type) takes only exact operands that both
//   promoted types hold.
// - Division and MOD divide by a value range without 0 and -1; shift counts
//   stay below the width of the narrower promoted type.
// - Float values are dyadic numbers with few enough significant bits that
//   every operation on them is exact in single or double precision, so x87
//   intermediates and SSE give the same bits. A float converted to an integer
//   lies well inside the integer type, and never below 0 for unsigned ones.
//   The one inexact operation is a quotient stored into a SINGLE of its own
//   (feature single-store), which no other expression reads: rounded once
//   more to single precision it is the same however wide it was computed.
// - IIF chooses between two values of one signed kind, so its type holds both;
//   its condition is a truth value that is no comparison (feature iif).
// - A call that prints or changes a variable is a statement of its own or the
//   whole right side of an assignment, so the order of evaluation inside an
//   expression never shows.
// - Loops end: their counters are no variable the body assigns, and a FOR
//   counter never wraps past its limit, whether its STEP is a constant or a
//   variable set just before (feature step-var for integer counters,
//   float-step for SINGLE and DOUBLE ones, whose step may be of either sign).
// - A pointer (feature chains) points to one shared integer variable from the
//   start of the main code on; right-nested chains of 14 to 40 operations
//   (also chains) keep more values waiting than there are registers.
// - ABS of an unsigned value is the value and SGN 0 or 1, whatever its top
//   bit (feature unsigned-abs).
// - A file of a known length is written and reopened in binary mode, and
//   LOF, SEEK and LOC, LONGINT values, are divided with \ and MOD (feature
//   file-div), in the qb dialect too.
// - DATA blocks with labels lie before, between and after the procedures;
//   procedures of their own RESTORE (to any label, one further down too, or
//   to the start) and READ, and only the straight-line main code calls them,
//   so the item each READ takes is known (feature data).
// - Integer arithmetic wraps: the minimum divided by -1 is the minimum and
//   its remainder 0; a divisor may be -1 when it runs. The program built
//   with -e ends, after printing "end", with a division by zero: error 11
//   (feature div-trap).
// - A pointer set 2 GB and more before an array reaches its elements
//   through indexes that large (feature big-offset); the address wraps alike
//   on both CPU sizes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef __int128 Wide;

// --- random numbers: splitmix64, the same on every host --------------------

struct Random {
    uint64_t state;
};
Random rng;

uint64_t nextRandom() {
    uint64_t z = (rng.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
int pick(int n) { return n <= 1 ? 0 : (int)(nextRandom() % (uint64_t)n); }
int between(int lo, int hi) { return lo + pick(hi - lo + 1); }
bool chance(int percent) { return pick(100) < percent; }
template <class T> const T &oneOf(const std::vector<T> &v) { return v[pick((int)v.size())]; }

// --- features ----------------------------------------------------------------

enum Feature {
    fIntDiv, fShift, fBitwise, fSgnAbs, fUnsignedSgnAbs, fFloat, fFloatToInt,
    fBigUnsignedFloat, fStrings, fSelect, fSelectConst, fLoops, fProcs, fByref,
    fRecursion, fArrays, fDynArrays, fTypes, fTypeInit, fStaticInit, fQb,
    // chosen from a stream of their own, so that a program without them is
    // the one its seed gave before they were added
    fChains, fIif, fUnsignedAbs, fSingleStore, fStepVar,
    fFloatStep, fFileDiv, fData, fDivTrap, fBigOffset,
    featureCount
};
const char *featureNames[featureCount] = {
    "intdiv", "shift", "bitwise", "sgnabs", "unsigned-sgnabs", "float", "float-to-int",
    "big-unsigned-float", "strings", "select", "select-const", "loops", "procs", "byref",
    "recursion", "arrays", "dyn-arrays", "types", "type-init", "static-init", "qb",
    "chains", "iif", "unsigned-abs", "single-store", "step-var",
    "float-step", "file-div", "data", "div-trap", "big-offset"};
bool features[featureCount];
bool on(Feature f) { return features[f]; }

// --- integer types -----------------------------------------------------------

// A static type as one CPU size sees it.
struct Width {
    int bits;
    bool isSigned;
};

enum IntKind { kByte, kUbyte, kShort, kUshort, kLong, kUlong, kLongint, kUlongint, kInteger, kUinteger, intKindCount };

struct IntKindRow {
    const char *name;   // as declared
    const char *qbName; // under -lang qb, or null where the dialect has none
    const char *conv;   // the conversion function
    Width narrow, wide; // on the 32-bit and the 64-bit CPU
    char tag;           // in variable names
};
const IntKindRow intKinds[intKindCount] = {
    {"byte", nullptr, "cbyte", {8, true}, {8, true}, 'b'},
    {"ubyte", nullptr, "cubyte", {8, false}, {8, false}, 'c'},
    {"short", "integer", "cshort", {16, true}, {16, true}, 's'},
    {"ushort", nullptr, "cushort", {16, false}, {16, false}, 'w'},
    {"long", "long", "clng", {32, true}, {32, true}, 'l'},
    {"ulong", nullptr, "culng", {32, false}, {32, false}, 'u'},
    {"longint", nullptr, "clngint", {64, true}, {64, true}, 'q'},
    {"ulongint", nullptr, "culngint", {64, false}, {64, false}, 'r'},
    {"integer", nullptr, "cint", {32, true}, {64, true}, 'i'},
    {"uinteger", nullptr, "cuint", {32, false}, {64, false}, 'j'},
};

Wide typeMin(Width w) { return w.isSigned ? -((Wide)1 << (w.bits - 1)) : 0; }
Wide typeMax(Width w) { return w.isSigned ? ((Wide)1 << (w.bits - 1)) - 1 : ((Wide)1 << w.bits) - 1; }
bool holds(Width w, Wide lo, Wide hi) { return lo >= typeMin(w) && hi <= typeMax(w); }

// The range a variable of the kind holds on both CPU sizes: INTEGER and
// UINTEGER variables only ever get values of 32 bits.
Width kindRange(IntKind k) { return intKinds[k].narrow; }

// The type an operand is computed in: below INTEGER it becomes INTEGER, a
// 32-bit unsigned operand on the 64-bit CPU too; 64-bit unsigned stays so.
// The qb dialect does not promote.
Width promote(Width w, bool wideCpu) {
    if (on(fQb)) return w;
    if (!wideCpu) {
        if (w.bits == 64) return w;
        if (w.bits == 32 && !w.isSigned) return w;
        return {32, true};
    }
    if (w.bits == 64 && !w.isSigned) return w;
    return {64, true};
}

// The type of a binary operation: the wider promoted operand, at equal width
// the unsigned one.
Width common(Width a, Width b, bool wideCpu) {
    a = promote(a, wideCpu);
    b = promote(b, wideCpu);
    if (a.bits != b.bits) return a.bits > b.bits ? a : b;
    return a.isSigned ? b : a;
}

std::string wideText(Wide v) {
    if (v == 0) return "0";
    bool neg = v < 0;
    unsigned __int128 u = neg ? (unsigned __int128)(-(v + 1)) + 1 : (unsigned __int128)v;
    std::string s;
    while (u) {
        s.insert(s.begin(), (char)('0' + (int)(u % 10)));
        u /= 10;
    }
    return neg ? "-" + s : s;
}

// An integer expression: its text, its static type on both CPU sizes, and
// either its exact range or the count of low bits both agree on.
struct IntExpr {
    std::string text;
    Width type[2];
    bool exact;
    Wide lo, hi;
    int bits;
};

IntExpr exactExpr(const std::string &text, Width narrow, Width wide, Wide lo, Wide hi) {
    IntExpr e;
    e.text = text;
    e.type[0] = narrow;
    e.type[1] = wide;
    e.exact = true;
    e.lo = lo;
    e.hi = hi;
    e.bits = 64;
    return e;
}

// The low bits an operand offers: all of an exact one, else its count.
int operandBits(const IntExpr &e) { return e.exact ? 64 : e.bits; }

// Both promoted types hold the operand's value unchanged.
bool promotesExactly(const IntExpr &e, Width t0, Width t1) {
    return e.exact && holds(t0, e.lo, e.hi) && holds(t1, e.lo, e.hi);
}

// --- float expressions ---------------------------------------------------------

// A float expression: its text, whether it is DOUBLE, and its values: every
// value is a multiple of 2^-frac within [lo, hi].
struct FloatExpr {
    std::string text;
    bool isDouble;
    double lo, hi;
    int frac;
};

int magnitudeBits(double lo, double hi) {
    double m = std::fmax(std::fabs(lo), std::fabs(hi));
    int bits = 0;
    while (std::ldexp(1.0, bits) <= m) bits++;
    return bits;
}
int floatBits(const FloatExpr &f) { return magnitudeBits(f.lo, f.hi) + f.frac; }
// The significant bits a value of the type may need so that the operations
// on it stay exact.
bool floatFits(const FloatExpr &f) { return floatBits(f) <= (f.isDouble ? 50 : 22) && f.frac <= 16; }

std::string floatLiteral(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s += "0";
    return s;
}

// --- the program's variables ---------------------------------------------------

enum VarClass { vcInt, vcFloat, vcString, vcType };

struct Var {
    std::string name;
    VarClass cls;
    IntKind kind;    // vcInt
    int typeIndex;   // vcType: the user type
    bool isDouble;   // vcFloat
    double limit;    // vcFloat: |value| <= limit
    int frac;        // vcFloat: a multiple of 2^-frac
    bool locked;     // a loop counter the body must not assign
    bool assignable; // BYVAL parameters and fields are, constants are not
};

// A user type: its name and fields.
struct TypeDef {
    std::string name;
    std::vector<Var> fields;
    int innerType; // index of a nested type field's type, or -1
    std::string innerField;
    bool hasString;
};
std::vector<TypeDef> typeDefs;

// An array the main code may index: bounds known at each point of the
// straight-line main code.
struct ArrayDef {
    std::string name;
    VarClass cls;
    IntKind kind;
    bool isDouble;
    int typeIndex; // >= 0: an array of that user type
    int lb, ub;
    int firstUb; // a REDIM never goes below it, so procedures may index up to it
    bool dynamic;
    bool twoDim;
    int lb2, ub2;
};
std::vector<ArrayDef> arrays;

// A procedure the code may call.
struct Param {
    Var var;
    bool byref;
    int typeIndex; // >= 0: a user type
};
struct ProcDef {
    std::string name;
    bool isFunction;
    VarClass resultCls;
    IntKind resultKind;
    bool resultDouble;
    double resultLimit;
    int resultFrac;
    int resultType; // >= 0: returns a user type
    std::vector<Param> params;
    bool pure;      // prints nothing and changes nothing outside
    bool recursive; // first parameter is the depth
};
std::vector<ProcDef> procs;

// A pointer to a shared integer variable, set at the start of the main code
// and never changed: its dereference reads the variable as it is then.
struct PtrDef {
    std::string name;
    IntKind kind;
    std::string target;
};
std::vector<PtrDef> pointers;

// The scope code is generated in.
struct Scope {
    std::vector<Var> vars;
    bool inProc;
    int loopDepth;
    bool pure; // the body of a pure function: no prints, no global writes
    int procIndex;
};

std::string out;
int indentLevel;
int tagCount;
int uniqueCount;

void line(const std::string &s) {
    out.append(indentLevel * 2, ' ');
    out += s;
    out += '\n';
}
std::string newName(const char *prefix) { return prefix + std::to_string(++uniqueCount); }
std::string tag() { return "\"t" + std::to_string(++tagCount) + "\""; }

const char *kindName(IntKind k) { return on(fQb) ? intKinds[k].qbName : intKinds[k].name; }
const char *floatName(bool isDouble) { return isDouble ? "double" : "single"; }

std::vector<IntKind> usableKinds() {
    std::vector<IntKind> v;
    for (int k = 0; k < intKindCount; k++)
        if (kindName((IntKind)k)) v.push_back((IntKind)k);
    return v;
}

// --- integer expressions ---------------------------------------------------------

IntExpr genInt(Scope &sc, int depth);
FloatExpr genFloat(Scope &sc, int depth, bool wantDouble);
std::string genString(Scope &sc, int depth);
std::string genCondition(Scope &sc, int depth);

Var makeIntVar(const std::string &name, IntKind k) {
    Var v{};
    v.name = name;
    v.cls = vcInt;
    v.kind = k;
    v.assignable = true;
    return v;
}

IntExpr varExpr(const Var &v) {
    const IntKindRow &row = intKinds[v.kind];
    Width r = kindRange(v.kind);
    return exactExpr(v.name, row.narrow, row.wide, typeMin(r), typeMax(r));
}

IntExpr literalExpr(Wide v) {
    Width narrow = on(fQb) ? Width{16, true} : Width{32, true};
    Width wide = on(fQb) ? Width{16, true} : Width{64, true};
    if (on(fQb) && (v < -32768 || v > 32767)) narrow = wide = {32, true};
    std::string t = v < 0 ? "(" + wideText(v) + ")" : wideText(v);
    return exactExpr(t, narrow, wide, v, v);
}

Wide randomLiteral() {
    switch (pick(5)) {
    case 0: return between(0, 9);
    case 1: return between(-20, 20);
    case 2: return between(-300, 300);
    case 3: return (Wide)between(-32768, 32767) * (chance(50) ? 1 : 3);
    default: return on(fQb) ? (Wide)between(-30000, 30000) : (Wide)between(-1000000, 1000000) * between(1, 2000);
    }
}

std::vector<const Var *> varsOf(Scope &sc, VarClass cls) {
    std::vector<const Var *> v;
    for (const Var &x : sc.vars)
        if (x.cls == cls) v.push_back(&x);
    return v;
}

// The variable a pointer points to, read through it.
IntExpr derefExpr(const PtrDef &p) {
    IntExpr e = varExpr(makeIntVar("(*" + p.name + ")", p.kind));
    return e;
}

IntExpr intLeaf(Scope &sc) {
    if (on(fChains) && !pointers.empty() && chance(8)) return derefExpr(oneOf(pointers));
    std::vector<const Var *> vs = varsOf(sc, vcInt);
    if (!vs.empty() && chance(70)) return varExpr(*oneOf(vs));
    return literalExpr(randomLiteral());
}

// An exact expression of the range, made exact by a conversion when it was
// not: the kind's conversion keeps the low bits.
IntExpr convertTo(IntKind k, const IntExpr &e) {
    IntKindRow row = intKinds[k];
    if (on(fQb) && k == kShort) row.conv = "cint"; // INTEGER is 16 bits there
    Width r = row.narrow;
    if (e.exact && holds(r, e.lo, e.hi) && (k != kInteger && k != kUinteger))
        return exactExpr(std::string(row.conv) + "(" + e.text + ")", row.narrow, row.wide, e.lo, e.hi);
    if (k == kInteger || k == kUinteger) {
        // Only a value that both sizes hold gives the same INTEGER.
        if (e.exact && holds(r, e.lo, e.hi))
            return exactExpr(std::string(row.conv) + "(" + e.text + ")", row.narrow, row.wide, e.lo, e.hi);
        IntExpr inner = convertTo(k == kInteger ? kLong : kUlong, e);
        return exactExpr(std::string(row.conv) + "(" + inner.text + ")", row.narrow, row.wide, inner.lo, inner.hi);
    }
    if (!e.exact && e.bits < r.bits) {
        // The good bits first, zero-extended where the dialect can.
        IntKind narrow = e.bits >= 32 ? (on(fQb) ? kLong : kUlong) : e.bits >= 16 ? (on(fQb) ? kShort : kUshort) : kUbyte;
        IntExpr inner = convertTo(narrow, e);
        return exactExpr(std::string(row.conv) + "(" + inner.text + ")", row.narrow, row.wide, typeMin(r), typeMax(r));
    }
    return exactExpr(std::string(row.conv) + "(" + e.text + ")", row.narrow, row.wide, typeMin(r), typeMax(r));
}

// The result of a binary operation: exact when both operands are and the
// mathematical range fits the result type on both sizes, else its good bits.
IntExpr binaryResult(const std::string &text, const IntExpr &a, const IntExpr &b, bool haveRange, Wide lo, Wide hi) {
    IntExpr r;
    r.text = text;
    r.type[0] = common(a.type[0], b.type[0], false);
    r.type[1] = common(a.type[1], b.type[1], true);
    r.lo = lo;
    r.hi = hi;
    r.exact = haveRange && a.exact && b.exact && holds(r.type[0], lo, hi) && holds(r.type[1], lo, hi) &&
              promotesExactly(a, r.type[0], r.type[1]) && promotesExactly(b, r.type[0], r.type[1]);
    r.bits = std::min(std::min(operandBits(a), operandBits(b)), std::min(r.type[0].bits, r.type[1].bits));
    if (r.exact) r.bits = 64;
    return r;
}

bool small(Wide v) { return v > -((Wide)1 << 62) && v < ((Wide)1 << 62); }

// a + b, a - b or a * b (op 0, 1, 2).
IntExpr arithOf(const IntExpr &a, const IntExpr &b, int op) {
    const char *ops[] = {" + ", " - ", " * "};
    std::string text = "(" + a.text + ops[op] + b.text + ")";
    bool have = a.exact && b.exact && small(a.lo) && small(a.hi) && small(b.lo) && small(b.hi);
    Wide lo = 0, hi = 0;
    if (have) {
        if (op == 0) { lo = a.lo + b.lo; hi = a.hi + b.hi; }
        else if (op == 1) { lo = a.lo - b.hi; hi = a.hi - b.lo; }
        else {
            Wide c[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
            lo = hi = c[0];
            for (Wide x : c) { lo = std::min(lo, x); hi = std::max(hi, x); }
        }
    }
    return binaryResult(text, a, b, have, lo, hi);
}

IntExpr arith(Scope &sc, int depth) {
    IntExpr a = genInt(sc, depth + 1), b = genInt(sc, depth + 1);
    return arithOf(a, b, pick(3));
}

// a AND b, a OR b or a XOR b (op 0, 1, 2).
IntExpr bitwiseOf(const IntExpr &a, const IntExpr &b, int op) {
    const char *ops[] = {" and ", " or ", " xor "};
    IntExpr r = binaryResult("(" + a.text + ops[op] + b.text + ")", a, b, false, 0, 0);
    // On signed types of both sizes the bits above extend the sign alike.
    if (a.exact && b.exact && r.type[0].isSigned && r.type[1].isSigned && promotesExactly(a, r.type[0], r.type[1]) &&
        promotesExactly(b, r.type[0], r.type[1]) && small(a.lo) && small(a.hi) && small(b.lo) && small(b.hi)) {
        Wide m = std::max(std::max(-a.lo, a.hi), std::max(-b.lo, b.hi));
        Wide p = 1;
        while (p <= m) p <<= 1;
        if (holds(r.type[0], -p, p - 1)) {
            r.exact = true;
            r.lo = -p;
            r.hi = p - 1;
            r.bits = 64;
        }
    }
    return r;
}

IntExpr bitwise(Scope &sc, int depth) {
    IntExpr a = genInt(sc, depth + 1);
    if (chance(40)) {
        // A small mask gives a small exact value whatever the sizes.
        Wide m = ((Wide)1 << between(1, 14)) - 1;
        IntExpr b = literalExpr(m);
        IntExpr r = binaryResult("(" + a.text + " and " + b.text + ")", a, b, false, 0, 0);
        if (a.exact || a.bits >= 16) {
            r.exact = true;
            r.lo = 0;
            r.hi = m;
            r.bits = 64;
        }
        return r;
    }
    IntExpr b = genInt(sc, depth + 1);
    return bitwiseOf(a, b, pick(3));
}

IntExpr unary(Scope &sc, int depth) {
    IntExpr a = genInt(sc, depth + 1);
    bool isNot = chance(50);
    IntExpr r = binaryResult((isNot ? "(not " : "(-") + a.text + ")", a, a, false, 0, 0);
    Width t0 = r.type[0], t1 = r.type[1];
    if (a.exact && t0.isSigned && t1.isSigned && promotesExactly(a, t0, t1)) {
        Wide lo = isNot ? -a.hi - 1 : -a.hi, hi = isNot ? -a.lo - 1 : -a.lo;
        if (holds(t0, lo, hi) && holds(t1, lo, hi)) {
            r.exact = true;
            r.lo = lo;
            r.hi = hi;
            r.bits = 64;
        }
    }
    return r;
}

// A shift count below the narrower promoted width of the operand.
IntExpr shiftCount(Scope &sc, int limit) {
    if (chance(50)) return literalExpr(between(0, limit - 1));
    IntExpr c = genInt(sc, 3);
    Wide m = limit == 64 ? 63 : 31;
    if (on(fQb)) m = 15;
    IntExpr mask = literalExpr(m);
    IntExpr r = binaryResult("(" + c.text + " and " + mask.text + ")", c, mask, false, 0, 0);
    r.exact = true;
    r.lo = 0;
    r.hi = m;
    return r;
}

// A shift has the common type of its operand and its count, as the other
// binary operators; the count, below the narrower width of that type, is
// not converted.
IntExpr shift(Scope &sc, int depth) {
    IntExpr a = genInt(sc, depth + 1);
    Width t0 = promote(a.type[0], false), t1 = promote(a.type[1], true);
    IntExpr c = shiftCount(sc, std::min(t0.bits, t1.bits));
    if (chance(50)) {
        IntExpr r = binaryResult("(" + a.text + " shl " + c.text + ")", a, c, false, 0, 0);
        r.bits = std::min(operandBits(a), std::min(r.type[0].bits, r.type[1].bits));
        return r;
    }
    Width r0 = common(a.type[0], c.type[0], false), r1 = common(a.type[1], c.type[1], true);
    if (!promotesExactly(a, r0, r1)) {
        // A value both result types hold: a wide unsigned count makes the
        // shift unsigned, so the operand must not be negative then.
        bool nonNegative = !r0.isSigned || !r1.isSigned;
        a = convertTo(nonNegative ? kUshort : kLong, a);
        c = shiftCount(sc, std::min(promote(a.type[0], false).bits, promote(a.type[1], true).bits));
        r0 = common(a.type[0], c.type[0], false);
        r1 = common(a.type[1], c.type[1], true);
        if (on(fQb) || !promotesExactly(a, r0, r1)) return a;
    }
    IntExpr r = binaryResult("(" + a.text + " shr " + c.text + ")", a, c, false, 0, 0);
    r.exact = true;
    r.lo = std::min(a.lo, (Wide)0);
    r.hi = std::max(a.hi, (Wide)0);
    r.bits = 64;
    return r;
}

// A divisor whose range holds neither 0 nor -1.
IntExpr divisor(Scope &sc) {
    if (chance(30)) {
        Wide v = between(1, 40) * (chance(30) ? -1 : 1);
        if (v == -1) v = -2;
        return literalExpr(v);
    }
    IntExpr d = genInt(sc, 3);
    Wide m = ((Wide)1 << between(1, 12)) - 1;
    Wide c = chance(70) ? between(1, 9) : -(m + between(2, 9));
    std::string masked = "(" + d.text + " and " + wideText(m) + ")";
    IntExpr r = binaryResult(masked, d, literalExpr(m), false, 0, 0);
    if (c < 0 && (!r.type[0].isSigned || !r.type[1].isSigned)) {
        // an unsigned sum would wrap below 0
        masked = "clng" + masked;
        r.type[0] = r.type[1] = intKinds[kLong].narrow;
    }
    std::string t = "(" + masked + " + " + (c < 0 ? "(" + wideText(c) + ")" : wideText(c)) + ")";
    r.text = t;
    r.type[0] = common(r.type[0], literalExpr(c).type[0], false);
    r.type[1] = common(r.type[1], literalExpr(c).type[1], true);
    r.exact = true;
    r.lo = c;
    r.hi = m + c;
    r.bits = 64;
    return r;
}

IntExpr division(Scope &sc, int depth) {
    IntExpr a = genInt(sc, depth + 1);
    // a LONG that holds -1 when the program runs
    bool minusOne = on(fDivTrap) && chance(15);
    IntExpr d = minusOne ? exactExpr("dvm1", intKinds[kLong].narrow, intKinds[kLong].wide, -1, -1) : divisor(sc);
    Width t0 = common(a.type[0], d.type[0], false), t1 = common(a.type[1], d.type[1], true);
    if (!promotesExactly(a, t0, t1) || !promotesExactly(d, t0, t1)) {
        a = convertTo(kLong, a);
        t0 = common(a.type[0], d.type[0], false);
        t1 = common(a.type[1], d.type[1], true);
        if (!promotesExactly(a, t0, t1) || !promotesExactly(d, t0, t1)) return a;
    }
    // the type's minimum divided by -1 wraps: only the minimum-1-statement
    // shows that, where the result is known
    if (minusOne && (a.lo <= typeMin(t0) || a.lo <= typeMin(t1))) return a;
    bool isMod = chance(50);
    IntExpr r = binaryResult("(" + a.text + (isMod ? " mod " : " \\ ") + d.text + ")", a, d, false, 0, 0);
    Wide dm = std::max(-d.lo, d.hi), dmin = d.lo > 0 ? d.lo : -d.hi;
    Wide am = std::max(-a.lo, a.hi);
    r.exact = true;
    r.bits = 64;
    if (isMod) {
        r.lo = a.lo < 0 ? -(dm - 1) : 0;
        r.hi = a.hi > 0 ? dm - 1 : 0;
    } else {
        r.lo = -(am / dmin);
        r.hi = am / dmin;
    }
    return r;
}

// A comparison of two exact values that both promoted types hold: -1 or 0.
// A comparison is an INTEGER, 32 or 64 bits wide with the CPU, in the qb
// dialect too.
IntExpr comparisonExpr(const std::string &text) { return exactExpr(text, {32, true}, {64, true}, -1, 0); }

IntExpr compareValue(Scope &sc, int depth) { return comparisonExpr("(" + genCondition(sc, depth + 1) + ")"); }

// ABS and SGN of an unsigned value of any size: ABS is the value itself and
// SGN 0 or 1, whatever the top bit.
IntExpr unsignedSgnAbs(Scope &sc, int depth) {
    std::vector<IntKind> ks;
    for (IntKind k : usableKinds())
        if (!kindRange(k).isSigned) ks.push_back(k);
    IntKind k = oneOf(ks);
    std::vector<const Var *> vs;
    for (const Var &v : sc.vars)
        if (v.cls == vcInt && v.kind == k) vs.push_back(&v);
    IntExpr a = !vs.empty() && chance(60) ? varExpr(*oneOf(vs)) : convertTo(k, genInt(sc, depth + 1));
    if (chance(50)) return exactExpr("clng(sgn(" + a.text + "))", {32, true}, {32, true}, 0, 1);
    IntExpr r = a;
    r.text = "abs(" + a.text + ")";
    r.type[0] = promote(a.type[0], false);
    r.type[1] = promote(a.type[1], true);
    return r;
}

IntExpr sgnAbs(Scope &sc, int depth) {
    if (on(fUnsignedAbs) && chance(40)) return unsignedSgnAbs(sc, depth);
    if (on(fFloat) && chance(30)) {
        FloatExpr f = genFloat(sc, depth + 1, chance(50));
        if (chance(50)) return exactExpr("clng(sgn(" + f.text + "))", {32, true}, {32, true}, -1, 1);
        IntExpr i = literalExpr(0);
        i.text = "clng(abs(" + f.text + "))";
        i.type[0] = i.type[1] = {32, true};
        double m = std::fmax(std::fabs(f.lo), std::fabs(f.hi));
        if (m >= 2.0e9) return literalExpr(1);
        i.lo = 0;
        i.hi = (Wide)m + 1;
        return i;
    }
    IntExpr a = genInt(sc, depth + 1);
    if (!a.exact) a = convertTo(oneOf(usableKinds()), a);
    // SGN and ABS work on the promoted operand as signed: a 32-bit unsigned
    // value from 2^31 up is negative on one size and not on the other, so only
    // values below that; a ULONGINT may hold any value where the feature
    // allows it.
    Width p0 = promote(a.type[0], false), p1 = promote(a.type[1], true);
    bool isUnsigned = !p0.isSigned || !p1.isSigned;
    if (isUnsigned) {
        bool whole = on(fUnsignedSgnAbs) && p0.bits == 64 && p1.bits == 64;
        if (!whole && a.hi > typeMax(Width{std::min(p0.bits, p1.bits), true}))
            a = convertTo(on(fQb) ? kLong : kLongint, convertTo(kLong, a));
    }
    Width t = a.type[0].bits < a.type[1].bits ? a.type[0] : a.type[1];
    if (chance(50)) return exactExpr("clng(sgn(" + a.text + "))", {32, true}, {32, true}, -1, 1);
    // ABS of the type's lowest value overflows: keep it out of the range.
    if (t.isSigned && a.lo == typeMin(t)) a = convertTo(kLong, literalExpr(0)), a.text = "clng(0)";
    if (!a.type[0].isSigned || !a.type[1].isSigned) {
        IntExpr r = a;
        r.text = "abs(" + a.text + ")";
        r.type[0] = promote(a.type[0], false);
        r.type[1] = promote(a.type[1], true);
        if (a.hi > typeMax(Width{63, false}) ) { r.exact = false; r.bits = 64; }
        return r;
    }
    Wide m = std::max(-a.lo, a.hi);
    IntKind k = on(fQb) ? kLong : kLongint;
    if (!on(fQb) && m > typeMax(Width{63, false})) return literalExpr(2);
    IntExpr r = exactExpr(std::string(intKinds[k].conv) + "(abs(" + a.text + "))", intKinds[k].narrow, intKinds[k].wide, 0, m);
    if (on(fQb) && m > 2147483647) return literalExpr(3);
    return r;
}

IntExpr stringInt(Scope &sc, int depth) {
    std::string s = genString(sc, depth + 1);
    // LEN and INSTR give an INTEGER, ASC a ULONG (in the qb dialect too).
    Width narrow = intKinds[kInteger].narrow, wide = intKinds[kInteger].wide;
    if (on(fQb)) narrow = wide = intKinds[kLong].narrow;
    switch (pick(4)) {
    case 0: return exactExpr("len(" + s + ")", narrow, wide, 0, 1000000);
    case 1:
        return exactExpr("asc(" + s + " + \"!\")", {32, false}, {32, false}, 0, 255);
    case 2: return exactExpr("instr(" + s + ", " + genString(sc, 3) + ")", narrow, wide, 0, 1000000);
    default:
        return exactExpr("instr(" + std::to_string(between(1, 6)) + ", " + s + ", " + genString(sc, 3) + ")",
                         narrow, wide, 0, 1000000);
    }
}

// A float converted to an integer type that holds it with room to spare.
IntExpr floatToInt(Scope &sc, int depth) {
    FloatExpr f = genFloat(sc, depth + 1, chance(50));
    std::vector<IntKind> ks;
    for (IntKind k : usableKinds()) {
        Width w = kindRange(k);
        if (f.lo - 1 >= (double)typeMin(w) && f.hi + 1 <= (double)typeMax(w) && (w.isSigned || f.lo >= 0)) ks.push_back(k);
    }
    if (ks.empty()) return literalExpr(4);
    IntKind k = oneOf(ks);
    IntKindRow row = intKinds[k];
    if (on(fQb) && k == kShort) row.conv = "cint";
    return exactExpr(std::string(row.conv) + "(" + f.text + ")", row.narrow, row.wide, (Wide)std::floor(f.lo),
                     (Wide)std::ceil(f.hi));
}

IntExpr pureCall(Scope &sc, int depth);
std::string intComparison(Scope &sc, int depth);
std::string caseLiteral(Wide v);

// A truth value that is no comparison: an exact integer (true when it is not
// 0), alone, masked, or combined with a comparison or a constant, as long as
// the combination stays exact (the bits above a 32-bit unsigned value
// differ between the sizes).
std::string truthValue(Scope &sc, int depth) {
    IntExpr c = genInt(sc, depth + 1);
    if (!c.exact) c = convertTo(oneOf(usableKinds()), c);
    IntExpr r = c;
    switch (pick(5)) {
    case 0: break;
    case 1: r.text = "(" + c.text + " and " + std::to_string(between(1, 15)) + ")"; break; // the low bits agree
    case 2: {
        IntExpr cmp = comparisonExpr("(" + intComparison(sc, depth + 1) + ")");
        r = bitwiseOf(c, cmp, 2);
        break;
    }
    case 3: r = bitwiseOf(c, literalExpr(between(0, 3)), 1); break;
    default: r = arithOf(c, literalExpr(between(-3, 3)), 1); break;
    }
    return r.exact ? r.text : c.text;
}

// IIF between two values of one signed kind, on a truth value that is no
// comparison: the result's type holds both.
IntExpr iifExpr(Scope &sc, int depth) {
    std::string cond = truthValue(sc, depth);
    std::vector<IntKind> ks;
    for (IntKind k : usableKinds())
        if (kindRange(k).isSigned) ks.push_back(k);
    IntKind k = oneOf(ks);
    IntExpr a = convertTo(k, genInt(sc, depth + 1)), b = convertTo(k, genInt(sc, depth + 1));
    return exactExpr("iif(" + cond + ", " + a.text + ", " + b.text + ")", intKinds[k].narrow, intKinds[k].wide,
                     std::min(a.lo, b.lo), std::max(a.hi, b.hi));
}

// A right-nested chain, l1 op (l2 op (... (innermost))), longer than there are
// registers: every operand waits for the value inside it. The operands are
// mostly variables of one kind, so every width gets its turn; the innermost
// value is a call, an IIF, a division or a dereference.
IntExpr deepChain(Scope &sc) {
    IntKind k = oneOf(usableKinds());
    std::vector<const Var *> vs;
    for (const Var &v : sc.vars)
        if (v.cls == vcInt && v.kind == k) vs.push_back(&v);
    IntExpr e;
    switch (pick(4)) {
    case 0: e = on(fProcs) ? pureCall(sc, 0) : intLeaf(sc); break;
    case 1: e = on(fIif) ? iifExpr(sc, 1) : compareValue(sc, 1); break;
    case 2: e = on(fIntDiv) ? division(sc, 1) : intLeaf(sc); break;
    default: e = !pointers.empty() ? derefExpr(oneOf(pointers)) : intLeaf(sc); break;
    }
    int n = between(14, 40);
    for (int i = 0; i < n; i++) {
        IntExpr l = !vs.empty() && chance(75) ? varExpr(*oneOf(vs)) : chance(50) ? convertTo(k, intLeaf(sc)) : intLeaf(sc);
        int op = pick(11);
        if (op < 4) e = arithOf(l, e, op < 2 ? 0 : 1);
        else if (op == 4) e = arithOf(l, e, 2);
        else if (on(fBitwise)) e = bitwiseOf(l, e, (op - 5) % 3);
        else e = arithOf(l, e, op % 2);
    }
    return e;
}

IntExpr genInt(Scope &sc, int depth) {
    if (depth >= 3 || chance(25)) return intLeaf(sc);
    if (on(fChains) && depth == 0 && chance(12)) return deepChain(sc);
    if (on(fIif) && chance(8)) return iifExpr(sc, depth);
    for (;;) {
        switch (pick(12)) {
        case 0: case 1: case 2: return arith(sc, depth);
        case 3: return convertTo(oneOf(usableKinds()), genInt(sc, depth + 1));
        case 4: if (on(fBitwise)) return bitwise(sc, depth); break;
        case 5: if (on(fBitwise)) return unary(sc, depth); break;
        case 6: if (on(fShift)) return shift(sc, depth); break;
        case 7: if (on(fIntDiv)) return division(sc, depth); break;
        case 8: if (on(fSgnAbs)) return sgnAbs(sc, depth); break;
        case 9: if (on(fStrings) && chance(50)) return stringInt(sc, depth); return compareValue(sc, depth);
        case 10: if (on(fFloatToInt) && on(fFloat)) return floatToInt(sc, depth); break;
        case 11: if (on(fProcs)) return pureCall(sc, depth); break;
        }
    }
}

// --- float expressions -------------------------------------------------------------

FloatExpr floatLeaf(Scope &sc, bool wantDouble) {
    std::vector<const Var *> vs = varsOf(sc, vcFloat);
    if (!vs.empty() && chance(65)) {
        const Var &v = *oneOf(vs);
        return {v.name, v.isDouble, -v.limit, v.limit, v.frac};
    }
    int frac = between(0, 3);
    double v = std::ldexp((double)between(-400, 400), -frac);
    std::string t = floatLiteral(v);
    if (v < 0) t = "(" + t + ")";
    if (!wantDouble) return {"csng(" + t + ")", false, v, v, frac};
    if (chance(15)) return {"val(\"" + floatLiteral(v) + "\")", true, v, v, frac};
    return {t, true, v, v, frac};
}

FloatExpr genFloat(Scope &sc, int depth, bool wantDouble) {
    if (depth >= 3 || chance(30)) return floatLeaf(sc, wantDouble);
    for (int tries = 0; tries < 8; tries++) {
        FloatExpr r;
        switch (pick(7)) {
        case 0: case 1: case 2: {
            FloatExpr a = genFloat(sc, depth + 1, wantDouble), b = genFloat(sc, depth + 1, wantDouble && chance(70));
            int op = pick(3);
            const char *ops[] = {" + ", " - ", " * "};
            r.text = "(" + a.text + ops[op] + b.text + (op == 2 ? " + 0)" : ")");
            r.isDouble = a.isDouble || b.isDouble;
            if (op == 0) { r.lo = a.lo + b.lo; r.hi = a.hi + b.hi; r.frac = std::max(a.frac, b.frac); }
            else if (op == 1) { r.lo = a.lo - b.hi; r.hi = a.hi - b.lo; r.frac = std::max(a.frac, b.frac); }
            else {
                double c[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
                r.lo = r.hi = c[0];
                for (double x : c) { r.lo = std::fmin(r.lo, x); r.hi = std::fmax(r.hi, x); }
                r.frac = a.frac + b.frac;
            }
            break;
        }
        case 3: {
            FloatExpr a = genFloat(sc, depth + 1, wantDouble);
            int k = between(1, 2);
            r = a;
            r.text = "(" + a.text + " / " + std::to_string(1 << k) + ")";
            r.lo = std::ldexp(a.lo, -k);
            r.hi = std::ldexp(a.hi, -k);
            r.frac = a.frac + k;
            break;
        }
        case 4: {
            FloatExpr a = genFloat(sc, depth + 1, wantDouble);
            r = a;
            switch (pick(4)) {
            // A negative zero prints as "-0" where the x87 keeps its sign and
            // SSE rounds through an integer: adding 0 makes it +0.
            case 0: r.text = "(0 - " + a.text + ")"; r.lo = -a.hi; r.hi = -a.lo; break;
            case 1: r.text = "abs(" + a.text + ")"; r.lo = 0; r.hi = std::fmax(-a.lo, a.hi); break;
            case 2: r.text = "(int(" + a.text + ") + 0)"; r.lo = std::floor(a.lo); r.hi = std::ceil(a.hi); r.frac = 0; break;
            default: r.text = "(fix(" + a.text + ") + 0)"; r.lo = std::floor(a.lo); r.hi = std::ceil(a.hi); r.frac = 0; break;
            }
            break;
        }
        case 5: {
            // An integer whose every value the float type holds exactly.
            IntExpr i = genInt(sc, depth + 1);
            if (!i.exact || !small(i.lo) || !small(i.hi)) i = convertTo(on(fQb) ? kShort : kByte, i);
            r.isDouble = wantDouble;
            r.text = (wantDouble ? "cdbl(" : "csng(") + i.text + ")";
            r.lo = (double)i.lo;
            r.hi = (double)i.hi;
            r.frac = 0;
            break;
        }
        default: {
            FloatExpr a = genFloat(sc, depth + 1, !wantDouble);
            r = a;
            r.text = (wantDouble ? "cdbl(" : "csng(") + a.text + ")";
            r.isDouble = wantDouble;
            break;
        }
        }
        if (floatFits(r)) return r;
    }
    return floatLeaf(sc, wantDouble);
}

// --- string expressions ---------------------------------------------------------------

std::string stringLiteral() {
    static const char *words[] = {"", "a", "Zq", "hello", " pad ", "x y z", "MiXeD", "42", "-3.5", "  lead", "trail  ", "abcabc", "QRST"};
    return std::string("\"") + words[pick(13)] + "\"";
}

// A small exact integer for a string function's count or position.
std::string smallInt(Scope &sc, int lo, int hi) {
    if (on(fIif) && chance(15))
        return "iif(" + truthValue(sc, 2) + ", " + std::to_string(between(lo, hi)) + ", " + std::to_string(between(lo, hi)) + ")";
    if (chance(60)) return std::to_string(between(lo, hi));
    IntExpr e = genInt(sc, 3);
    int m = 7;
    return "(" + convertTo(kLong, e).text + " and " + std::to_string(m) + ")" + (lo > 0 ? " + " + std::to_string(lo) : "");
}

// A string function's name: the qb dialect writes them with a '$'.
std::string sf(const char *name) { return on(fQb) ? std::string(name) + "$(" : std::string(name) + "("; }

std::string genString(Scope &sc, int depth) {
    std::vector<const Var *> vs = varsOf(sc, vcString);
    if (depth >= 3 || chance(30)) {
        if (!vs.empty() && chance(60)) return oneOf(vs)->name;
        return stringLiteral();
    }
    if (on(fIif) && chance(8))
        return "iif(" + truthValue(sc, depth) + ", " + genString(sc, depth + 1) + ", " + genString(sc, depth + 1) + ")";
    switch (pick(14)) {
    case 0: case 1: return "(" + genString(sc, depth + 1) + " + " + genString(sc, depth + 1) + ")";
    case 2: return sf("left") + genString(sc, depth + 1) + ", " + smallInt(sc, 0, 6) + ")";
    case 3: return sf("right") + genString(sc, depth + 1) + ", " + smallInt(sc, 0, 6) + ")";
    case 4: return sf("mid") + genString(sc, depth + 1) + ", " + smallInt(sc, 1, 8) +
                   (chance(50) ? ", " + smallInt(sc, 0, 5) : std::string()) + ")";
    case 5: return sf(chance(50) ? "lcase" : "ucase") + genString(sc, depth + 1) + ")";
    case 6:
        if (on(fQb)) return sf(chance(50) ? "ltrim" : "rtrim") + genString(sc, depth + 1) + ")";
        return oneOf(std::vector<std::string>{"ltrim(", "rtrim(", "trim("}) + genString(sc, depth + 1) + ")";
    case 7: {
        IntExpr e = genInt(sc, depth + 1);
        if (!e.exact) e = convertTo(oneOf(usableKinds()), e);
        return sf("str") + e.text + ")";
    }
    case 8:
        if (on(fFloat)) return sf("str") + genFloat(sc, depth + 1, chance(50)).text + ")";
        return stringLiteral();
    case 9: return sf("chr") + std::to_string(between(33, 126)) + (chance(30) ? ", " + std::to_string(between(65, 90)) : "") + ")";
    case 10: return sf("space") + smallInt(sc, 0, 4) + ")";
    case 11: return sf("string") + smallInt(sc, 0, 5) + ", " + (chance(50) ? std::to_string(between(35, 122)) : stringLiteral() == "\"\"" ? "\"#\"" : "\"*\"") + ")";
    case 12: {
        IntExpr e = stringInt(sc, depth + 1);
        return sf("str") + e.text + ")";
    }
    default:
        if (!vs.empty()) return oneOf(vs)->name;
        return stringLiteral();
    }
}

// --- conditions ---------------------------------------------------------------------

const char *relations[] = {" = ", " <> ", " < ", " > ", " <= ", " >= "};

std::string intComparison(Scope &sc, int depth) {
    for (int tries = 0; tries < 6; tries++) {
        IntExpr a = genInt(sc, depth + 1), b = genInt(sc, depth + 1);
        if (!a.exact) a = convertTo(oneOf(usableKinds()), a);
        if (!b.exact) b = convertTo(oneOf(usableKinds()), b);
        Width t0 = common(a.type[0], b.type[0], false), t1 = common(a.type[1], b.type[1], true);
        if (promotesExactly(a, t0, t1) && promotesExactly(b, t0, t1)) return a.text + relations[pick(6)] + b.text;
    }
    return "1 < 2";
}

std::string genCondition(Scope &sc, int depth) {
    if (depth < 3 && chance(20)) {
        const char *joins[] = {" and ", " or ", " andalso ", " orelse ", " xor "};
        std::string a = genCondition(sc, depth + 1), b = genCondition(sc, depth + 1);
        if (chance(25)) return "not (" + a + ")";
        if (!on(fQb) || pick(5) < 2 || true) return "(" + a + ")" + joins[on(fQb) ? pick(2) : pick(5)] + "(" + b + ")";
    }
    int what = pick(10);
    if (what < 2 && on(fFloat)) {
        FloatExpr a = genFloat(sc, depth + 1, chance(50)), b = genFloat(sc, depth + 1, chance(50));
        return a.text + relations[pick(6)] + b.text;
    }
    if (what < 4 && on(fStrings)) return genString(sc, depth + 1) + relations[pick(6)] + genString(sc, depth + 1);
    if (what == 4) {
        // An exact integer as a truth value; inside NOT, XOR and the like only
        // through a comparison, since NOT 1 is true and the bits above a
        // 32-bit unsigned value differ between the sizes.
        IntExpr a = genInt(sc, depth + 1);
        if (!a.exact) a = convertTo(oneOf(usableKinds()), a);
        return depth == 0 ? a.text : "(" + a.text + ") <> 0";
    }
    return intComparison(sc, depth);
}

// --- statements ---------------------------------------------------------------------------

void genBlock(Scope &sc, int count, int depth);

std::vector<const Var *> assignableOf(Scope &sc, VarClass cls) {
    std::vector<const Var *> v;
    for (const Var &x : sc.vars)
        if (x.cls == cls && !x.locked && x.assignable) v.push_back(&x);
    return v;
}

void printLine(Scope &sc, const std::string &what) {
    if (!sc.pure) line("print " + tag() + "; " + what);
}

// The value of an integer expression for a variable of the kind: exact on
// both sizes after the store.
std::string intValueFor(IntKind k, const IntExpr &e) {
    Width r = kindRange(k);
    if (k == kInteger || k == kUinteger) {
        if (e.exact && holds(r, e.lo, e.hi)) return e.text;
        return convertTo(k == kInteger ? kLong : kUlong, e).text;
    }
    if (e.exact || e.bits >= r.bits) return e.text;
    return convertTo(k, e).text;
}

void assignInt(Scope &sc) {
    std::vector<const Var *> vs = assignableOf(sc, vcInt);
    if (vs.empty()) return;
    const Var &v = *oneOf(vs);
    IntExpr e = genInt(sc, 0);
    if (chance(20) && !on(fQb) && (e.exact || e.bits >= 32) && v.kind != kInteger && v.kind != kUinteger) {
        const char *ops[] = {" += ", " -= ", " *= "};
        line(v.name + ops[pick(3)] + intValueFor(v.kind, e));
    } else {
        line(v.name + " = " + intValueFor(v.kind, e));
    }
    printLine(sc, v.name);
}

// A float expression within the variable's limits, or a literal that is.
FloatExpr floatFor(Scope &sc, double limit, int frac, bool isDouble) {
    for (int tries = 0; tries < 12; tries++) {
        FloatExpr f = genFloat(sc, 0, isDouble);
        if (std::fmax(-f.lo, f.hi) <= limit && f.frac <= frac) return f;
    }
    double v = std::ldexp((double)between(-(int)std::fmin(limit, 1000), (int)std::fmin(limit, 1000)), -std::min(frac, 2));
    return {floatLiteral(v), true, v, v, std::min(frac, 2)};
}

void assignFloat(Scope &sc) {
    std::vector<const Var *> vs = assignableOf(sc, vcFloat);
    if (vs.empty()) return;
    const Var &v = *oneOf(vs);
    line(v.name + " = " + floatFor(sc, v.limit, v.frac, v.isDouble).text);
    printLine(sc, v.name);
}

void assignString(Scope &sc) {
    std::vector<const Var *> vs = assignableOf(sc, vcString);
    if (vs.empty()) return;
    const Var &v = *oneOf(vs);
    if (chance(20) && !on(fQb)) line(v.name + " += " + genString(sc, 1));
    else line(v.name + " = " + sf("left") + genString(sc, 0) + ", " + std::to_string(between(8, 40)) + ")");
    line(v.name + " = " + sf("left") + v.name + ", 40)");
    printLine(sc, "\"[\"; " + v.name + "; \"]\"; len(" + v.name + ")");
}

void printExprs(Scope &sc) {
    std::string items;
    int n = between(1, 3);
    for (int i = 0; i < n; i++) {
        if (i) items += "; \" \"; ";
        int what = pick(4);
        if (what == 0 && on(fFloat)) items += genFloat(sc, 0, chance(50)).text;
        else if (what == 1 && on(fStrings)) items += "\"<\"; " + genString(sc, 0) + "; \">\"";
        else {
            IntExpr e = genInt(sc, 0);
            if (!e.exact) e = convertTo(oneOf(usableKinds()), e);
            items += e.text;
        }
    }
    printLine(sc, items);
}

void genIf(Scope &sc, int depth) {
    line("if " + genCondition(sc, 0) + " then");
    indentLevel++;
    genBlock(sc, between(1, 3), depth + 1);
    indentLevel--;
    if (chance(40)) {
        line("elseif " + genCondition(sc, 0) + " then");
        indentLevel++;
        genBlock(sc, between(1, 2), depth + 1);
        indentLevel--;
    }
    if (chance(50)) {
        line("else");
        indentLevel++;
        genBlock(sc, between(1, 2), depth + 1);
        indentLevel--;
    }
    line("end if");
}

// CASE values within the selector's range.
Wide caseValue(const IntExpr &sel, Wide lo, Wide hi) {
    lo = std::max(lo, sel.lo);
    hi = std::min(hi, sel.hi);
    if (lo > hi) return sel.lo;
    return lo + (Wide)(nextRandom() % (uint64_t)(hi - lo + 1));
}

std::string caseLiteral(Wide v) { return v < 0 ? "(" + wideText(v) + ")" : wideText(v); }

void genSelect(Scope &sc, int depth) {
    bool isConst = on(fSelectConst) && chance(40);
    if (on(fStrings) && !isConst && chance(30)) {
        line("select case " + genString(sc, 0));
        int n = between(1, 4);
        for (int i = 0; i < n; i++) {
            switch (pick(3)) {
            case 0: line("case " + stringLiteral() + ", " + stringLiteral()); break;
            case 1: line("case " + stringLiteral() + " to " + stringLiteral()); break;
            default: line("case is " + std::string(relations[pick(6)]) + stringLiteral()); break;
            }
            indentLevel++;
            genBlock(sc, between(1, 2), depth + 1);
            indentLevel--;
        }
    } else {
        IntExpr sel = genInt(sc, 1);
        Width t = kindRange(on(fQb) ? kShort : kLong);
        if (isConst || !sel.exact || !holds(t, sel.lo, sel.hi)) {
            // A narrow selector, so that the CASE values cover it.
            IntKind k = isConst ? (on(fQb) ? kShort : oneOf(std::vector<IntKind>{kByte, kUbyte, kShort, kLong})) : kShort;
            sel = convertTo(k, isConst ? IntExpr(binaryResult("(" + sel.text + " and 63)", sel, literalExpr(63), false, 0, 0)) : sel);
            if (isConst) sel.lo = 0, sel.hi = 63;
        }
        line(std::string(isConst ? "select case as const " : "select case ") + sel.text);
        int n = between(1, 5);
        Wide lo = std::max(sel.lo, (Wide)-200), hi = std::min(sel.hi, (Wide)200);
        // an unsigned selector compares unsigned: no CASE value below 0
        if (!sel.type[0].isSigned || !sel.type[1].isSigned) lo = std::max(lo, (Wide)0);
        std::vector<bool> used(64, false);
        for (int i = 0; i < n; i++) {
            if (isConst) {
                // The values of a jump table are all different.
                int a = between(0, 63), b = std::min(63, a + between(0, 5) * pick(2));
                bool clash = false;
                for (int v = a; v <= b; v++) clash = clash || used[v];
                if (clash) continue;
                for (int v = a; v <= b; v++) used[v] = true;
                line("case " + std::to_string(a) + (b > a ? " to " + std::to_string(b) : ""));
                indentLevel++;
                genBlock(sc, between(1, 2), depth + 1);
                indentLevel--;
                continue;
            }
            int what = pick(3);
            if (what == 0) {
                std::string list = caseLiteral(caseValue(sel, lo, hi));
                for (int j = between(0, 2); j > 0; j--) list += ", " + caseLiteral(caseValue(sel, lo, hi));
                line("case " + list);
            } else if (what == 1) {
                Wide a = caseValue(sel, lo, hi), b = caseValue(sel, lo, hi);
                if (a > b) std::swap(a, b);
                line("case " + caseLiteral(a) + " to " + caseLiteral(b));
            } else {
                line("case is" + std::string(relations[pick(6)]) + caseLiteral(caseValue(sel, lo, hi)));
            }
            indentLevel++;
            genBlock(sc, between(1, 2), depth + 1);
            indentLevel--;
        }
    }
    if (chance(60)) {
        line("case else");
        indentLevel++;
        genBlock(sc, between(1, 2), depth + 1);
        indentLevel--;
    }
    line("end select");
}

// An EXIT or CONTINUE of the loop under a condition.
void loopJump(Scope &sc, const char *kind) {
    if (!chance(35)) return;
    line("if " + genCondition(sc, 1) + " then " + (chance(50) || on(fQb) ? "exit " : "continue ") + kind);
}

// Declares a local counter and returns its name; it is locked in the scope.
Var &counterVar(Scope &sc, IntKind k) {
    Var v{};
    v.name = newName("k");
    v.cls = vcInt;
    v.kind = k;
    v.locked = true;
    v.assignable = true;
    line("dim " + v.name + " as " + kindName(k));
    sc.vars.push_back(v);
    return sc.vars.back();
}

void genFor(Scope &sc, int depth) {
    size_t mark = sc.vars.size();
    if (on(fFloat) && chance(25)) {
        Var v{};
        v.name = newName("x");
        v.cls = vcFloat;
        v.isDouble = chance(50);
        v.limit = 32;
        v.frac = 2;
        v.locked = true;
        v.assignable = true;
        line("dim " + v.name + " as " + floatName(v.isDouble));
        double a = between(-8, 8) / 2.0, step = between(1, 6) / 4.0 * (chance(30) ? -1 : 1);
        double b = a + step * between(0, 12);
        std::string st = floatLiteral(step);
        if (on(fFloatStep) && chance(60)) {
            // the step in a SINGLE or DOUBLE variable, or half of one: the
            // loop's direction is decided when it runs
            std::string sv = newName("stp");
            bool half = chance(40);
            line("dim " + sv + " as " + floatName(chance(50)));
            line(sv + " = " + floatLiteral(half ? step * 2 : step));
            st = half ? sv + " / 2" : sv;
        }
        line("for " + v.name + " = " + floatLiteral(a) + " to " + floatLiteral(b) + " step " + st);
        sc.vars.push_back(v);
    } else {
        std::vector<IntKind> ks = usableKinds();
        IntKind k = oneOf(ks);
        Width w = kindRange(k);
        int step = between(1, 7) * (chance(30) ? -1 : 1);
        int a, b;
        if (w.isSigned) a = between(-50, 50);
        else a = between(step < 0 ? 20 : 0, 60);
        b = a + step * between(-1, 10);
        if (!w.isSigned && b < std::max(0, -step)) b = std::max(0, -step); // an unsigned counter stays at or above 0
        std::string name = counterVar(sc, k).name;
        std::string st = step == 1 && chance(50) ? "" : " step " + caseLiteral(step);
        if (on(fStepVar) && chance(60)) {
            // the step in a variable of the counter's kind or another one: the
            // loop's direction is decided when it runs
            std::vector<IntKind> sks;
            for (IntKind sk : usableKinds())
                if (sk == k || (kindRange(sk).isSigned && sk != kLongint && sk != kUlongint) || step > 0) sks.push_back(sk);
            IntKind sk = oneOf(sks);
            if (step < 0 && !kindRange(sk).isSigned) sk = on(fQb) ? kShort : kLong;
            std::string sv = newName("stp");
            line("dim " + sv + " as " + kindName(sk));
            line(sv + " = " + caseLiteral(step));
            st = " step " + sv;
        }
        line("for " + name + " = " + caseLiteral(a) + " to " + caseLiteral(b) + st);
    }
    indentLevel++;
    sc.loopDepth++;
    printLine(sc, sc.vars.back().name);
    loopJump(sc, "for");
    genBlock(sc, between(1, 3), depth + 1);
    sc.loopDepth--;
    indentLevel--;
    line("next");
    sc.vars.resize(mark);
}

void genDo(Scope &sc, int depth) {
    size_t mark = sc.vars.size();
    std::string k = counterVar(sc, on(fQb) ? kShort : kLong).name;
    int limit = between(0, 9);
    line(k + " = 0");
    int form = pick(4);
    const char *kind = "do";
    if (form == 0) line("do while " + k + " < " + std::to_string(limit));
    else if (form == 1) line("do until " + k + " >= " + std::to_string(limit));
    else if (form == 2) line("do");
    else { line("while " + k + " < " + std::to_string(limit)); kind = "while"; }
    indentLevel++;
    sc.loopDepth++;
    line(k + " = " + k + " + 1");
    printLine(sc, k);
    loopJump(sc, kind);
    genBlock(sc, between(1, 3), depth + 1);
    sc.loopDepth--;
    indentLevel--;
    if (form == 2) line(std::string(chance(50) ? "loop while " + k + " < " : "loop until " + k + " >= ") + std::to_string(limit));
    else if (form == 3) line("wend");
    else line("loop");
    sc.vars.resize(mark);
}

std::string indexInto(Scope &sc, int lb, int ub) {
    int n = ub - lb + 1;
    if (chance(40) || n < 2) return std::to_string(between(lb, ub));
    int m = 1;
    while (m * 2 <= n) m *= 2;
    IntExpr e = convertTo(kLong, genInt(sc, 2));
    return "(" + caseLiteral(lb) + " + (" + e.text + " and " + std::to_string(m - 1) + "))";
}

// An element of the array as a variable: its text and its class.
Var elementVar(Scope &sc, const ArrayDef &a) {
    Var v{};
    v.name = a.name + "(" + indexInto(sc, a.lb, a.ub) + (a.twoDim ? ", " + indexInto(sc, a.lb2, a.ub2) : "") + ")";
    v.cls = a.cls;
    v.kind = a.kind;
    v.isDouble = a.isDouble;
    v.limit = 4096;
    v.frac = 4;
    v.assignable = true;
    return v;
}

// A value for the field of a TYPE, stored through the text that names it.
void assignField(Scope &sc, const std::string &el, const Var &f, int depth) {
    if (f.cls == vcInt) line(el + " = " + intValueFor(f.kind, genInt(sc, depth)));
    else if (f.cls == vcFloat) line(el + " = " + floatFor(sc, f.limit, f.frac, f.isDouble).text);
    else line(el + " = " + sf("left") + genString(sc, depth) + ", 20)");
}

void genArrayStmt(Scope &sc, int depth) {
    if (arrays.empty()) return;
    ArrayDef &a = arrays[pick((int)arrays.size())];
    int what = pick(6);
    if (a.typeIndex >= 0) {
        const TypeDef &t = typeDefs[a.typeIndex];
        const Var &f = t.fields[pick((int)t.fields.size())];
        int ub = sc.inProc ? a.firstUb : a.ub;
        std::string el = a.name + "(" + indexInto(sc, a.lb, ub) + ")." + f.name;
        assignField(sc, el, f, 0);
        printLine(sc, a.name + "(" + std::to_string(between(a.lb, ub)) + ")." + f.name);
        return;
    }
    // A REDIM only in the straight-line main code, where the bounds that
    // follow are known.
    if (what == 0 && a.dynamic && !sc.inProc && depth == 0) {
        int ub = a.ub + between(-2, 4);
        if (ub < a.firstUb) ub = a.firstUb;
        if (a.twoDim) {
            line("redim " + a.name + "(" + std::to_string(a.lb) + " to " + std::to_string(ub) + ", " +
                 std::to_string(a.lb2) + " to " + std::to_string(a.ub2) + ")");
        } else {
            line("redim " + std::string(chance(70) ? "preserve " : "") + a.name + "(" + std::to_string(a.lb) + " to " +
                 std::to_string(ub) + ")");
        }
        a.ub = ub;
        printLine(sc, "lbound(" + a.name + "); ubound(" + a.name + ")");
        return;
    }
    if (what == 1) {
        // Every element through its bounds.
        size_t mark = sc.vars.size();
        std::string i = counterVar(sc, kLong).name;
        line("for " + i + " = lbound(" + a.name + ") to ubound(" + a.name + ")");
        indentLevel++;
        std::string el = a.name + "(" + i + (a.twoDim ? ", " + std::to_string(a.lb2) : "") + ")";
        if (a.cls == vcString) printLine(sc, i + "; \" \"; " + el);
        else printLine(sc, i + "; " + el);
        indentLevel--;
        line("next");
        sc.vars.resize(mark);
        return;
    }
    int ub = a.ub;
    if (sc.inProc) a.ub = a.firstUb;
    Var el = elementVar(sc, a);
    a.ub = ub;
    if (a.cls == vcInt) line(el.name + " = " + intValueFor(a.kind, genInt(sc, 0)));
    else if (a.cls == vcFloat) line(el.name + " = " + floatFor(sc, 4096, 4, a.isDouble).text);
    else line(el.name + " = " + sf("left") + genString(sc, 0) + ", 24)");
    printLine(sc, el.name);
}

// Arguments for the procedure's parameters: by-reference ones get a variable of
// the same type, or a copy when none is at hand.
bool callArgs(Scope &sc, const ProcDef &p, std::string &args, int depth) {
    args.clear();
    for (size_t i = 0; i < p.params.size(); i++) {
        const Param &pr = p.params[i];
        if (i) args += ", ";
        if (p.recursive && i == 0) {
            args += std::to_string(between(0, 9));
            continue;
        }
        if (pr.typeIndex >= 0) {
            std::vector<std::string> cands;
            for (const Var &v : sc.vars)
                if (v.cls == vcType && v.typeIndex == pr.typeIndex) cands.push_back(v.name);
            if (cands.empty()) return false;
            args += oneOf(cands);
            continue;
        }
        if (pr.byref) {
            std::vector<std::string> cands;
            for (const Var &v : sc.vars)
                if (v.cls == pr.var.cls && !v.locked && v.assignable && v.name.find('(') == std::string::npos &&
                    (v.cls == vcString || (v.cls == vcInt && v.kind == pr.var.kind) ||
                     (v.cls == vcFloat && v.isDouble == pr.var.isDouble && v.limit <= pr.var.limit && v.frac <= pr.var.frac)))
                    cands.push_back(v.name);
            if (cands.empty()) return false;
            args += oneOf(cands);
            continue;
        }
        if (pr.var.cls == vcInt) args += intValueFor(pr.var.kind, genInt(sc, depth + 1));
        else if (pr.var.cls == vcFloat) args += floatFor(sc, pr.var.limit, pr.var.frac, pr.var.isDouble).text;
        else args += genString(sc, depth + 1);
    }
    return true;
}

IntExpr pureCall(Scope &sc, int depth) {
    std::vector<int> cands;
    for (size_t i = 0; i < procs.size(); i++)
        if (procs[i].pure && procs[i].isFunction && procs[i].resultCls == vcInt && (int)i != sc.procIndex) cands.push_back((int)i);
    if (cands.empty() || depth >= 2) return intLeaf(sc);
    const ProcDef &p = procs[oneOf(cands)];
    std::string args;
    if (!callArgs(sc, p, args, 2)) return intLeaf(sc);
    IntExpr e = varExpr(makeIntVar("", p.resultKind));
    e.text = p.name + "(" + args + ")";
    return e;
}

void genCall(Scope &sc) {
    std::vector<int> cands;
    for (size_t i = 0; i < procs.size(); i++)
        if ((int)i != sc.procIndex && (!sc.pure || procs[i].pure)) cands.push_back((int)i);
    if (cands.empty()) return;
    const ProcDef &p = procs[oneOf(cands)];
    std::string args;
    if (!callArgs(sc, p, args, 1)) return;
    if (!p.isFunction) {
        if (on(fQb)) line("call " + p.name + "(" + args + ")");
        else line(p.name + (args.empty() || chance(50) ? "(" + args + ")" : " " + args));
        return;
    }
    std::string call = p.name + "(" + args + ")";
    if (p.resultType >= 0) {
        std::vector<std::string> cands2;
        for (const Var &v : sc.vars)
            if (v.cls == vcType && v.typeIndex == p.resultType && v.assignable) cands2.push_back(v.name);
        if (cands2.empty()) return;
        std::string dst = oneOf(cands2);
        line(dst + " = " + call);
        const TypeDef &t = typeDefs[p.resultType];
        printLine(sc, dst + "." + t.fields[0].name + "; \" \"; " + dst + "." + t.fields.back().name);
        return;
    }
    std::vector<const Var *> vs;
    for (const Var &v : sc.vars)
        if (v.cls == p.resultCls && !v.locked && v.assignable &&
            (v.cls != vcInt || v.kind == p.resultKind || (v.kind != kInteger && v.kind != kUinteger && intKinds[v.kind].narrow.bits <= intKinds[p.resultKind].narrow.bits)) &&
            (v.cls != vcFloat || (v.isDouble == p.resultDouble && v.limit >= p.resultLimit && v.frac >= p.resultFrac)))
            vs.push_back(&v);
    if (vs.empty()) {
        if (!sc.pure) line("print " + tag() + "; " + call);
        return;
    }
    const Var &dst = *oneOf(vs);
    line(dst.name + " = " + call);
    printLine(sc, dst.name);
}

void genTypeStmt(Scope &sc) {
    std::vector<const Var *> tv;
    for (const Var &v : sc.vars)
        if (v.cls == vcType && v.assignable) tv.push_back(&v);
    if (tv.empty()) return;
    const Var &v = *oneOf(tv);
    const TypeDef &t = typeDefs[v.typeIndex];
    if (chance(20) && tv.size() > 1) {
        std::vector<const Var *> same;
        for (const Var *x : tv)
            if (x->typeIndex == v.typeIndex && x != &v) same.push_back(x);
        if (!same.empty()) {
            line(v.name + " = " + oneOf(same)->name);
            printLine(sc, v.name + "." + t.fields[0].name);
            return;
        }
    }
    const Var &f = t.fields[pick((int)t.fields.size())];
    std::string el = v.name + "." + f.name;
    assignField(sc, el, f, 0);
    printLine(sc, el);
}

void genGosub();

// A quotient that no SINGLE holds exactly, stored into a SINGLE: the store
// rounds it to single precision on every configuration, as the DOUBLE it is
// read into shows. (One inexact operation, rounded once more: the SINGLE is
// the quotient rounded to single precision however wide the operation ran.)
// The two variables are the statement's own, so no later expression meets
// a value that is not dyadic.
void singleStore(Scope &sc, bool tagLast) {
    // a variable in the quotient, so that it is computed when the program runs
    std::vector<const Var *> vs = varsOf(sc, vcFloat);
    FloatExpr f = genFloat(sc, 0, chance(50));
    if (chance(40)) {
        // a value the C compiler may fold: a SINGLE of its own set just before
        std::string nv = newName("sn");
        double x = std::ldexp((double)between(-400, 400), -between(0, 3));
        line("dim " + nv + " as single");
        line(nv + " = " + floatLiteral(x));
        f = {nv, false, x, x, 3};
    } else if (!vs.empty() && chance(80)) {
        const Var &v = *oneOf(vs);
        f = {v.name, v.isDouble, -v.limit, v.limit, v.frac};
    }
    std::string sv = newName("sg"), dv = newName("sd");
    line("dim " + sv + " as single");
    line("dim " + dv + " as double");
    line(sv + " = " + f.text + " / " + std::to_string(oneOf(std::vector<int>{3, 5, 7, 9, 10, 11, 13})));
    line(dv + " = " + sv);
    // the tag after the values: nothing is called between the store and the
    // print that could make the compiler store the value in memory first
    if (tagLast) line("print " + dv + "; \" \"; " + sv + "; \" \"; " + tag());
    else printLine(sc, dv + "; \" \"; " + sv);
}

// A small procedure of SINGLE stores alone, in which a C compiler that
// optimises sees every value at once.
void genSingleProc() {
    line("sub singles()");
    indentLevel++;
    Scope sc;
    sc.inProc = true;
    sc.loopDepth = 0;
    sc.pure = false;
    sc.procIndex = -1;
    for (int i = between(2, 4); i > 0; i--) singleStore(sc, true);
    indentLevel--;
    line("end sub");
    line("");
}

// A file of a known length reopened in binary mode: LOF, SEEK and LOC are
// LONGINT values that \ and MOD divide.
void fileDiv(Scope &sc) {
    int n = between(1, 3000), at = between(1, n);
    line("open \"fd.tmp\" for output as #1");
    line("print #1, " + sf("string") + std::to_string(n) + ", \"x\");");
    line("close #1");
    line("open \"fd.tmp\" for binary as #1");
    line("seek #1, " + std::to_string(at));
    std::vector<std::string> values = {"lof(1)", "seek(1)", "loc(1)", "(lof(1) - 1)"};
    std::string items;
    for (int i = between(2, 4); i > 0; i--) {
        std::string v = oneOf(values);
        // a LONGINT times a 16-bit value stays far inside LONGINT
        if (chance(30)) v = "(" + v + " * " + convertTo(kShort, genInt(sc, 2)).text + ")";
        Wide d = chance(40) ? 512 : (Wide)between(2, 1000) * (chance(20) ? -1 : 1);
        items += (items.empty() ? "" : "; \" \"; ") + v + (chance(50) ? " \\ " : " mod ") + caseLiteral(d);
    }
    printLine(sc, items);
    line("close #1");
}

// --- DATA ---------------------------------------------------------------------------------

// The DATA items in the order of the source, the labels before them, and
// the procedures that RESTORE and READ.
struct DataItem {
    int cls; // 0 integer, 1 string, 2 float
    std::string text;
};
std::vector<DataItem> dataItems;
struct DataBlock {
    std::string label;
    int first, count; // items
    int slot;         // where it stands: before procedure slot, or at the end
};
std::vector<DataBlock> dataBlocks;
struct DataProc {
    std::string name;
    int target; // the item its RESTORE goes to
    std::string restore;
    int count; // the items it reads
    int slot;
};
std::vector<DataProc> dataProcs;
int dataNext; // the item the main code's next READ takes

const char *dataVarType(int cls) { return cls == 0 ? "long" : cls == 1 ? "string" : "double"; }

// Reads the items from `at` on into variables of their own, and prints them.
void readItems(int at, int count, bool pure) {
    std::string names, shown;
    for (int i = 0; i < count; i++) {
        std::string v = newName("dr");
        line("dim " + v + " as " + dataVarType(dataItems[at + i].cls));
        names += (i ? ", " : "") + v;
        shown += std::string(i ? "; \" \"; " : "") + (dataItems[at + i].cls == 1 ? "\"[\"; " + v + "; \"]\"" : v);
    }
    line("read " + names);
    if (!pure) line("print " + tag() + "; " + shown);
}

// Plans the DATA blocks and the procedures that read them, for procCount
// procedures: slot i stands before procedure i, slot procCount after the
// last one, and slot procCount + 1 at the end of the program.
void planData(int procCount) {
    int nb = between(2, 4), slot = 0;
    const char *words[] = {"a", "Zq", "hello", "x y z", "42", "-3.5", "  lead"};
    for (int b = 0; b < nb; b++) {
        DataBlock db;
        db.label = newName("dl");
        db.first = (int)dataItems.size();
        db.count = between(1, 5);
        slot = std::min(procCount + 1, slot + pick(2));
        db.slot = slot;
        for (int i = 0; i < db.count; i++) {
            int cls = pick(on(fFloat) ? 3 : 2);
            std::string t = cls == 0 ? caseLiteral(between(-500, 500)) : cls == 1 ? std::string("\"") + words[pick(7)] + "\""
                                                                               : floatLiteral(std::ldexp((double)between(-400, 400), -2));
            if (cls == 0 && t[0] == '(') t = t.substr(1, t.size() - 2);
            dataItems.push_back({cls, t});
        }
        dataBlocks.push_back(db);
    }
    for (int i = between(1, 2); i > 0; i--) {
        DataProc p;
        p.name = newName("rd");
        const DataBlock &b = oneOf(dataBlocks);
        bool toStart = chance(25);
        p.target = toStart ? 0 : b.first;
        p.restore = toStart ? "restore" : "restore " + b.label;
        p.count = std::min(between(1, 3), (int)dataItems.size() - p.target);
        p.slot = between(0, procCount);
        dataProcs.push_back(p);
    }
}

// The DATA blocks and data procedures of the slot.
void emitDataSlot(int slot) {
    for (const DataProc &p : dataProcs) {
        if (p.slot != slot) continue;
        line("sub " + p.name + "()");
        indentLevel++;
        line(p.restore);
        readItems(p.target, p.count, false);
        indentLevel--;
        line("end sub");
        line("");
    }
    for (const DataBlock &b : dataBlocks) {
        if (b.slot != slot) continue;
        line(b.label + ":");
        std::string items;
        for (int i = 0; i < b.count; i++) {
            if (i == 3) {
                line("data " + items);
                items.clear();
            }
            items += (items.empty() ? "" : ", ") + dataItems[b.first + i].text;
        }
        line("data " + items);
    }
}

// In the straight-line main code: a RESTORE, a call of a data procedure, or
// nothing, then READs of what follows.
void dataStmt() {
    int total = (int)dataItems.size();
    switch (pick(3)) {
    case 0: {
        const DataBlock &b = oneOf(dataBlocks);
        line("restore " + b.label);
        dataNext = b.first;
        break;
    }
    case 1: {
        const DataProc &p = oneOf(dataProcs);
        line(on(fQb) ? "call " + p.name + "()" : p.name + "()");
        dataNext = p.target + p.count;
        break;
    }
    default: break;
    }
    if (dataNext >= total) {
        line("restore");
        dataNext = 0;
    }
    int n = std::min(between(1, 4), total - dataNext);
    readItems(dataNext, n, false);
    dataNext += n;
}

// --- wrapping division ---------------------------------------------------------------------

// The minimum of LONG and LONGINT divided by -1: the minimum, remainder 0,
// whether the optimiser sees the values or not.
void minimumByMinusOne(Scope &sc) {
    std::vector<std::string> forms = {"clng(dvminl \\ dvm1)", "clng(dvminl mod dvm1)", "clng(dvminl \\ (-1))",
                                      "clng(dvminl mod (-1))", "clng(clng(-2147483647 - 1) \\ clng(-1))"};
    if (!on(fQb)) {
        forms.push_back("(dvminq \\ dvm1q)");
        forms.push_back("(dvminq mod dvm1q)");
        forms.push_back("(dvminq \\ (-1))");
        forms.push_back("((clngint(-9223372036854775807ll) - 1) \\ (-1))");
        forms.push_back("((clngint(-9223372036854775807ll) - 1) mod dvm1)");
    }
    std::string items;
    for (int i = between(1, 3); i > 0; i--) items += (items.empty() ? "" : "; \" \"; ") + oneOf(forms);
    if (!on(fQb) && chance(30)) {
        // the compound forms
        std::string v = newName("dvc");
        bool wide = chance(50);
        line("dim " + v + " as " + (wide ? "longint" : "long"));
        line(v + " = " + (wide ? "dvminq" : "dvminl"));
        line(v + (chance(50) ? " \\= " : " mod= ") + (wide ? "dvm1q" : "dvm1"));
        items += "; \" \"; " + v;
    }
    printLine(sc, items);
}

// The last statement of a program built with -e: a division by zero, seen
// by the optimiser or not, whose result is printed or not.
void divisionByZero() {
    bool wide = !on(fQb) && chance(40);
    std::string z = "dvz";
    if (chance(40)) {
        z = newName("dz");
        line("dim " + z + " as " + (wide ? "longint" : "long"));
        line(z + " = 0");
    }
    std::string op = chance(50) ? " \\ " : " mod ";
    std::string e = std::to_string(between(1, 99)) + op + z;
    if (chance(50)) {
        line("print " + e);
    } else {
        std::string r = newName("dq");
        line("dim " + r + " as " + (wide ? "longint" : "long"));
        line(r + " = " + e);
    }
    line("print \"after\"");
}

// --- offsets past 2 GB ------------------------------------------------------------------------

// A pointer that far before an array reaches its elements through an index
// that large, constant or not, and through a pointer to a TYPE.
void bigOffset(Scope &sc) {
    Wide k = (Wide)between(2200, 6000) * 1000000 + between(0, 999);
    int i = between(0, 7);
    std::string kt = wideText(k);
    switch (pick(4)) {
    case 0:
        line("bop = @bob(0) - " + kt);
        line("bop[" + wideText(k + i) + "] = " + std::to_string(between(-9999, 9999)));
        printLine(sc, "bob(" + std::to_string(i) + "); \" \"; bop[" + kt + " + " + std::to_string(i) + "]");
        break;
    case 1: {
        std::string idx = "(" + convertTo(kLong, genInt(sc, 2)).text + " and 7)";
        line("bop = @bob(0) - " + kt);
        printLine(sc, "bop[" + kt + " + " + idx + "]");
        break;
    }
    case 2: {
        Wide m = (Wide)between(150, 400) * 1000000 + between(0, 999);
        int j = between(0, 3);
        std::string mt = wideText(m);
        line("botp = @bot(0) - " + mt);
        line("botp[" + wideText(m + j) + "].x = " + std::to_string(between(-9999, 9999)));
        line("botp[" + mt + " + " + std::to_string(j) + "].y = " + floatLiteral(std::ldexp((double)between(-400, 400), -2)));
        printLine(sc, "bot(" + std::to_string(j) + ").x; \" \"; bot(" + std::to_string(j) + ").y; \" \"; botp[" +
                          wideText(m + j) + "].z");
        break;
    }
    default:
        line("boq = " + kt);
        line("bop = @bob(0) + boq");
        printLine(sc, "bop[-boq + " + std::to_string(i) + "]");
        break;
    }
}

void genStatement(Scope &sc, int depth) {
    if (on(fSingleStore) && chance(5)) {
        singleStore(sc, false);
        return;
    }
    if (on(fFileDiv) && !sc.pure && chance(3)) {
        fileDiv(sc);
        return;
    }
    if (on(fData) && !sc.inProc && depth == 0 && chance(6)) {
        dataStmt();
        return;
    }
    if (on(fDivTrap) && !sc.pure && chance(3)) {
        minimumByMinusOne(sc);
        return;
    }
    if (on(fBigOffset) && !sc.pure && chance(3)) {
        bigOffset(sc);
        return;
    }
    for (int tries = 0; tries < 20; tries++) {
        int what = pick(16);
        size_t before = out.size();
        switch (what) {
        case 0: case 1: case 2: assignInt(sc); break;
        case 3: if (on(fFloat)) assignFloat(sc); break;
        case 4: if (on(fStrings)) assignString(sc); break;
        case 5: printExprs(sc); break;
        case 6: if (depth < 3) genIf(sc, depth); break;
        case 7: if (depth < 3 && on(fSelect)) genSelect(sc, depth); break;
        case 8: if (depth < 2 && on(fLoops)) genFor(sc, depth); break;
        case 9: if (depth < 2 && on(fLoops)) genDo(sc, depth); break;
        case 10: case 11: if (on(fProcs)) genCall(sc); break;
        case 12: if (on(fArrays) && !sc.pure) genArrayStmt(sc, depth); break;
        case 13: if (on(fTypes)) genTypeStmt(sc); break;
        case 14: if (on(fQb) && !sc.inProc) genGosub(); break;
        default: if (on(fFloat)) assignFloat(sc); else assignInt(sc); break;
        }
        if (out.size() != before) return;
    }
}

void genBlock(Scope &sc, int count, int depth) {
    for (int i = 0; i < count; i++) genStatement(sc, depth);
}

// --- GOSUB routines of the qb dialect ----------------------------------------------

int gosubCount;
std::vector<std::string> gosubBodies;

void genGosub() {
    if (gosubCount == 0) return;
    line("gosub g" + std::to_string(between(1, gosubCount)));
}

// --- declarations ---------------------------------------------------------------------------

Var makeFloatVar(const std::string &name, bool isDouble) {
    Var v{};
    v.name = name;
    v.cls = vcFloat;
    v.isDouble = isDouble;
    v.limit = isDouble ? (chance(50) ? 1 << 20 : 4096) : (chance(50) ? 4096 : 256);
    v.frac = isDouble ? between(2, 8) : between(1, 4);
    v.assignable = true;
    return v;
}
Var makeStringVar(const std::string &name) {
    Var v{};
    v.name = name;
    v.cls = vcString;
    v.kind = (IntKind)0;
    v.assignable = true;
    return v;
}

std::string intInitialiser(IntKind k) {
    Width w = kindRange(k);
    Wide v;
    switch (pick(4)) {
    case 0: v = typeMax(w) - between(0, 3); break;
    case 1: v = typeMin(w) + between(0, 3); break;
    default: v = (Wide)between(-100000, 100000) * between(1, 50000); break;
    }
    if (v < typeMin(w) || v > typeMax(w)) v = w.isSigned ? between(-100, 100) : between(0, 200);
    if (on(fQb) || (v >= -2147483647 && v <= 2147483647)) return wideText(v);
    // A wide literal through its own conversion.
    return std::string(intKinds[k].conv) + "(" + wideText(v) + (v < 0 ? "ll" : "ull") + ")";
}

std::string floatInitialiser(const Var &v) {
    double x = std::ldexp((double)between(-(int)std::fmin(v.limit, 3000), (int)std::fmin(v.limit, 3000)), -std::min(v.frac, 3));
    if (std::fabs(x) > v.limit) x = 0;
    return floatLiteral(x);
}

// A variable of a random class, declared with DIM (or DIM SHARED, or STATIC).
Var declareVar(const char *how, bool init) {
    int cls = pick(on(fFloat) && on(fStrings) ? 4 : on(fFloat) || on(fStrings) ? 3 : 2);
    Var v;
    std::string decl;
    if (cls <= 1) {
        IntKind k = oneOf(usableKinds());
        v = makeIntVar(newName(std::string("v").append(1, intKinds[k].tag).c_str()), k);
        decl = std::string(kindName(k));
        if (init) decl += " = " + intInitialiser(k);
    } else if (cls == 2 && on(fFloat)) {
        v = makeFloatVar(newName("vf"), chance(50));
        decl = floatName(v.isDouble);
        if (init) decl += " = " + floatInitialiser(v);
    } else if (on(fStrings)) {
        v = makeStringVar(newName("vz"));
        decl = "string"; // a variable-length string takes no initialiser
    } else {
        v = makeIntVar(newName("vl"), on(fQb) ? kShort : kLong);
        decl = kindName(v.kind);
    }
    line(std::string(how) + v.name + " as " + decl);
    return v;
}

void declareTypes() {
    int n = between(1, 3);
    for (int i = 0; i < n; i++) {
        TypeDef t;
        t.name = "T" + std::to_string(i + 1);
        t.innerType = i > 0 && chance(60) ? pick(i) : -1;
        t.hasString = false;
        line("type " + t.name);
        indentLevel++;
        int nf = between(1, 5);
        for (int j = 0; j < nf; j++) {
            Var f;
            std::string name = std::string("f") + (char)('a' + j);
            int c = pick(on(fStrings) ? 4 : 3);
            if (c <= 1) f = makeIntVar(name, oneOf(usableKinds()));
            else if (c == 2 && on(fFloat)) f = makeFloatVar(name, chance(50));
            else if (c == 3) { f = makeStringVar(name); t.hasString = true; }
            else f = makeIntVar(name, kLong);
            line(name + " as " + (f.cls == vcInt ? kindName(f.kind) : f.cls == vcFloat ? floatName(f.isDouble) : "string"));
            t.fields.push_back(f);
        }
        if (t.innerType >= 0) {
            t.innerField = "inner";
            line("inner as " + typeDefs[t.innerType].name);
            if (typeDefs[t.innerType].hasString) t.hasString = true;
        }
        indentLevel--;
        line("end type");
        typeDefs.push_back(t);
    }
}

// A variable of a user type.
Var typeVar(const std::string &name, int index) {
    Var v{};
    v.name = name;
    v.cls = vcType;
    v.typeIndex = index;
    v.assignable = true;
    return v;
}

// The scope's variables a TYPE variable's fields add: each field is a
// variable of its own.
void addFields(Scope &sc, const Var &tv) {
    const TypeDef &t = typeDefs[tv.typeIndex];
    for (const Var &f : t.fields) {
        Var x = f;
        x.name = tv.name + "." + f.name;
        x.assignable = tv.assignable;
        sc.vars.push_back(x);
    }
    if (t.innerType >= 0) {
        Var in = typeVar(tv.name + "." + t.innerField, t.innerType);
        in.assignable = tv.assignable;
        addFields(sc, in);
    }
}

std::string typeInitialiser(int index) {
    const TypeDef &t = typeDefs[index];
    std::string s = "(";
    for (size_t i = 0; i < t.fields.size(); i++) {
        const Var &f = t.fields[i];
        if (i) s += ", ";
        if (f.cls == vcInt) s += intInitialiser(f.kind);
        else if (f.cls == vcFloat) s += floatInitialiser(f);
        else s += stringLiteral();
    }
    if (t.innerType >= 0) s += ", " + typeInitialiser(t.innerType);
    return s + ")";
}

void declareGlobals(Scope &sc) {
    const char *how = on(fQb) ? "dim shared " : "dim shared ";
    int n = between(6, 14);
    // The qb dialect has no initialisers.
    for (int i = 0; i < n; i++) sc.vars.push_back(declareVar(how, !on(fQb) && chance(60)));
    if (on(fTypes)) {
        int nt = between(1, 4);
        for (int i = 0; i < nt; i++) {
            int ti = pick((int)typeDefs.size());
            Var v = typeVar(newName("vt"), ti);
            bool init = on(fTypeInit) && !typeDefs[ti].hasString && chance(50);
            line(std::string(how) + v.name + " as " + typeDefs[ti].name + (init ? " = " + typeInitialiser(ti) : ""));
            sc.vars.push_back(v);
            addFields(sc, v);
        }
    }
    if (on(fArrays)) {
        int na = between(1, 3);
        for (int i = 0; i < na; i++) {
            ArrayDef a{};
            a.name = newName("a");
            a.lb = between(-3, 2);
            a.ub = a.lb + between(0, 7);
            a.firstUb = a.ub;
            a.dynamic = on(fDynArrays) && chance(50);
            a.twoDim = chance(20);
            a.lb2 = between(0, 1);
            a.ub2 = a.lb2 + between(0, 2);
            a.typeIndex = -1;
            int c = pick(4);
            std::string ty;
            if (on(fTypes) && c == 3 && !a.twoDim) {
                a.typeIndex = pick((int)typeDefs.size());
                a.cls = vcString;
                ty = typeDefs[a.typeIndex].name;
            } else if (c == 2 && on(fStrings)) {
                a.cls = vcString;
                ty = "string";
            } else if (c == 1 && on(fFloat)) {
                a.cls = vcFloat;
                a.isDouble = chance(50);
                ty = floatName(a.isDouble);
            } else {
                a.cls = vcInt;
                a.kind = oneOf(usableKinds());
                ty = kindName(a.kind);
            }
            std::string bounds = std::to_string(a.lb) + " to " + std::to_string(a.ub);
            if (a.twoDim) bounds += ", " + std::to_string(a.lb2) + " to " + std::to_string(a.ub2);
            if (a.dynamic && on(fQb)) {
                line("redim shared " + a.name + "(" + bounds + ") as " + ty);
            } else if (a.dynamic) {
                line(std::string(how) + a.name + "() as " + ty);
                line("redim " + a.name + "(" + bounds + ")");
            } else {
                line(std::string(how) + a.name + "(" + bounds + ") as " + ty);
            }
            arrays.push_back(a);
        }
    }
}

// Pointers to a few of the shared integer variables.
void declarePointers(Scope &sc) {
    std::vector<const Var *> vs;
    for (const Var &v : sc.vars)
        if (v.cls == vcInt && v.name.find_first_of(".(") == std::string::npos) vs.push_back(&v);
    if (vs.empty()) return;
    int n = between(1, 3);
    for (int i = 0; i < n; i++) {
        const Var &v = *oneOf(vs);
        PtrDef p{newName("ptr"), v.kind, v.name};
        line("dim shared " + p.name + " as " + kindName(p.kind) + " ptr");
        pointers.push_back(p);
    }
}

std::string paramDecl(const Param &p) {
    std::string s = std::string(p.byref ? "byref " : "byval ") + p.var.name + " as ";
    if (p.typeIndex >= 0) return s + typeDefs[p.typeIndex].name;
    if (p.var.cls == vcInt) return s + kindName(p.var.kind);
    if (p.var.cls == vcFloat) return s + floatName(p.var.isDouble);
    return s + "string";
}

void genProc(int index, Scope &globals) {
    ProcDef p{};
    p.name = newName(chance(50) ? "fn" : "pr");
    p.isFunction = chance(75);
    p.pure = chance(40);
    p.recursive = on(fRecursion) && p.isFunction && chance(30);
    p.resultType = -1;
    if (p.recursive) p.pure = true;
    int np = between(0, 4);
    if (p.recursive) {
        Param d{makeIntVar("depth", on(fQb) ? kShort : kLong), false, -1};
        p.params.push_back(d);
    }
    for (int i = 0; i < np; i++) {
        Param pr{};
        pr.typeIndex = -1;
        std::string name = "p" + std::to_string(i + 1);
        pr.byref = on(fByref) && !p.pure && chance(40);
        int c = pick(5);
        if (c == 4 && on(fTypes) && !p.recursive) {
            pr.typeIndex = pick((int)typeDefs.size());
            pr.var = typeVar(name, pr.typeIndex);
            if (!pr.byref && p.pure) pr.byref = false;
        } else if (c == 3 && on(fStrings)) pr.var = makeStringVar(name);
        else if (c == 2 && on(fFloat)) pr.var = makeFloatVar(name, chance(50));
        else pr.var = makeIntVar(name, oneOf(usableKinds()));
        p.params.push_back(pr);
    }
    if (p.isFunction) {
        int c = pick(6);
        if (p.recursive) c = 0;
        if (c == 5 && on(fTypes)) {
            p.resultType = pick((int)typeDefs.size());
            p.resultCls = vcString;
        } else if (c == 4 && on(fStrings)) {
            p.resultCls = vcString;
        } else if (c == 3 && on(fFloat)) {
            p.resultCls = vcFloat;
            p.resultDouble = chance(50);
            p.resultLimit = p.resultDouble ? 4096 : 256;
            p.resultFrac = p.resultDouble ? 8 : 4;
        } else {
            p.resultCls = vcInt;
            p.resultKind = oneOf(usableKinds());
        }
    }
    std::string header = (p.isFunction ? "function " : "sub ") + p.name + "(";
    for (size_t i = 0; i < p.params.size(); i++) header += (i ? ", " : "") + paramDecl(p.params[i]);
    header += ")";
    if (p.isFunction) {
        if (p.resultType >= 0) header += " as " + typeDefs[p.resultType].name;
        else if (p.resultCls == vcInt) header += std::string(" as ") + kindName(p.resultKind);
        else if (p.resultCls == vcFloat) header += std::string(" as ") + floatName(p.resultDouble);
        else header += " as string";
    }
    line(header);
    indentLevel++;
    Scope sc;
    sc.inProc = true;
    sc.loopDepth = 0;
    sc.pure = p.pure;
    sc.procIndex = index;
    // A pure procedure sees the globals but may not change them.
    for (Var v : globals.vars) {
        if (p.pure) v.assignable = false;
        sc.vars.push_back(v);
    }
    for (const Param &pr : p.params) {
        Var v = pr.var;
        if (pr.typeIndex >= 0) {
            if (p.pure && pr.byref) v.assignable = false;
            sc.vars.push_back(v);
            addFields(sc, v);
        } else {
            if (p.recursive && &pr == &p.params[0]) v.locked = true;
            sc.vars.push_back(v);
        }
    }
    int nl = between(0, 3);
    for (int i = 0; i < nl; i++) sc.vars.push_back(declareVar("dim ", !on(fQb) && chance(50)));
    if (on(fStaticInit) && !on(fQb) && !p.pure && chance(60)) {
        // Printed before it changes, so each call shows what the last left.
        Var v = declareVar("static ", true);
        sc.vars.push_back(v);
        printLine(sc, "\"static\"; " + v.name);
        if (v.cls == vcInt) line(v.name + " = " + intValueFor(v.kind, genInt(sc, 1)));
        else if (v.cls == vcFloat) line(v.name + " = " + floatFor(sc, v.limit, v.frac, v.isDouble).text);
        else line(v.name + " = " + sf("left") + v.name + " + " + genString(sc, 2) + ", 30)");
    }
    procs.push_back(p); // visible to itself from here for recursion
    if (p.recursive) {
        std::string base = intValueFor(p.resultKind, genInt(sc, 1));
        if (on(fQb)) line("if depth <= 0 then " + p.name + " = " + base + ": exit function");
        else line("if depth <= 0 then return " + base);
        genBlock(sc, between(0, 3), 1);
        IntExpr e = genInt(sc, 1);
        IntExpr rec = varExpr(makeIntVar("", p.resultKind));
        rec.text = p.name + "(depth - 1" + std::string(p.params.size() > 1 ? ", " : "");
        std::string args;
        for (size_t i = 1; i < p.params.size(); i++) {
            const Param &pr = p.params[i];
            if (i > 1) args += ", ";
            if (pr.var.cls == vcInt) args += intValueFor(pr.var.kind, genInt(sc, 2));
            else if (pr.var.cls == vcFloat) args += floatFor(sc, pr.var.limit, pr.var.frac, pr.var.isDouble).text;
            else args += sf("left") + genString(sc, 2) + ", 12)";
        }
        rec.text += args + ")";
        IntExpr sum = binaryResult("(" + rec.text + " + " + e.text + ")", rec, e, false, 0, 0);
        line((on(fQb) ? p.name + " = " : std::string("return ")) + intValueFor(p.resultKind, sum));
    } else {
        genBlock(sc, between(1, 5), 1);
        if (p.isFunction) {
            std::string value;
            if (p.resultType >= 0) {
                std::string r = newName("res");
                line("dim " + r + " as " + typeDefs[p.resultType].name);
                Var rv = typeVar(r, p.resultType);
                sc.vars.push_back(rv);
                addFields(sc, rv);
                genTypeStmt(sc);
                const TypeDef &t = typeDefs[p.resultType];
                const Var &f = t.fields[0];
                std::string el = r + "." + f.name;
                assignField(sc, el, f, 1);
                // A RETURN copies only types without strings today.
                if (on(fQb)) line(p.name + " = " + r);
                else line((t.hasString || chance(50) ? "function = " : "return ") + r);
            } else {
                if (p.resultCls == vcInt) value = intValueFor(p.resultKind, genInt(sc, 0));
                else if (p.resultCls == vcFloat) value = floatFor(sc, p.resultLimit, p.resultFrac, p.resultDouble).text;
                else value = sf("left") + genString(sc, 0) + ", 30)";
                if (on(fQb)) line(p.name + " = " + value);
                else line((chance(50) ? "return " : chance(50) ? "function = " : p.name + " = ") + value);
            }
        }
    }
    indentLevel--;
    line(p.isFunction ? "end function" : "end sub");
    line("");
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zqc-progen SEED [-without FEATURE,...]\n");
        return 1;
    }
    uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    std::string without;
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "-without") == 0) without += "," + std::string(argv[i + 1]) + ",";
    rng.state = seed * 0x2545F4914F6CDD1Dull + 1;
    // Each program uses a random choice of the features, so a fault shows in
    // a program that holds little else; one in eight is a qb program.
    for (int f = 0; f <= fQb; f++) features[f] = chance(70);
    features[fQb] = pick(8) == 0;
    Random saved = rng;
    rng.state = seed * 0x9E3779B97F4A7C15ull + 7;
    for (int f = fQb + 1; f < featureCount; f++) features[f] = chance(70);
    rng = saved;
    for (int f = 0; f < featureCount; f++)
        if (without.find("," + std::string(featureNames[f]) + ",") != std::string::npos) features[f] = false;
    if (on(fQb)) {
        // The dialect has no unsigned types, no initialisers, no TYPE results and
        // no IIF here.
        features[fTypeInit] = features[fStaticInit] = features[fShift] = false;
        features[fUnsignedSgnAbs] = features[fBigUnsignedFloat] = false;
        features[fSelectConst] = false;
        features[fUnsignedAbs] = features[fIif] = false;
        features[fBigOffset] = false; // no pointers
    }
    if (!on(fTypes)) features[fTypeInit] = false;

    std::string list;
    for (int f = 0; f < featureCount; f++)
        if (on((Feature)f)) list += std::string(list.empty() ? "" : " ") + featureNames[f];
    line("' generated by zqc-progen from seed " + std::to_string(seed));
    line("' features: " + list);
    line(std::string(on(fQb) ? "' opts: -lang qb" : "' opts:") + (on(fDivTrap) ? " -e" : ""));

    Scope globals;
    globals.inProc = false;
    globals.loopDepth = 0;
    globals.pure = false;
    globals.procIndex = -1;
    if (on(fTypes)) declareTypes();
    declareGlobals(globals);
    if (on(fChains) && !on(fQb)) declarePointers(globals);
    if (on(fDivTrap)) {
        line("dim shared dvm1 as long, dvz as long, dvminl as long");
        if (!on(fQb)) line("dim shared dvm1q as longint, dvminq as longint");
    }
    if (on(fBigOffset)) {
        line("type BigPt");
        line("  x as long");
        line("  y as double");
        line("  z as short");
        line("end type");
        line("dim shared bob(0 to 7) as long, bop as long ptr, boq as longint");
        line("dim shared bot(0 to 3) as BigPt, botp as BigPt ptr");
    }
    line("");
    int procCount = on(fProcs) ? between(1, 6) : 0;
    if (on(fData)) planData(procCount);
    for (int i = 0; i < procCount; i++) {
        if (on(fData)) emitDataSlot(i);
        genProc(i, globals);
    }
    if (on(fData)) emitDataSlot(procCount);
    if (on(fSingleStore)) genSingleProc();
    if (on(fQb)) gosubCount = between(1, 3);
    for (const PtrDef &p : pointers) line(p.name + " = @" + p.target);
    if (on(fSingleStore)) line(on(fQb) ? "call singles()" : "singles()");
    if (on(fDivTrap)) {
        line("dvm1 = -1");
        line("dvminl = -2147483647 - 1");
        if (!on(fQb)) line("dvm1q = -1 : dvminq = clngint(-9223372036854775807ll) - 1");
    }
    genBlock(globals, between(25, 60), 0);
    line("print \"end\"");
    if (on(fDivTrap)) divisionByZero();
    if (on(fQb)) {
        line("end");
        for (int i = 1; i <= gosubCount; i++) {
            line("g" + std::to_string(i) + ":");
            indentLevel++;
            int saved = gosubCount;
            gosubCount = 0; // no GOSUB from a routine: no unbounded nesting
            genBlock(globals, between(1, 3), 1);
            gosubCount = saved;
            line("return");
            indentLevel--;
        }
    }
    if (on(fData)) emitDataSlot(procCount + 1);
    std::fputs(out.c_str(), stdout);
    return 0;
}
