// parser-decl-initlist: the initialiser after '=' in a declaration: a scalar
// expression, a brace list per array dimension ({a, b, {c, d}}), a
// parenthesised field list for a structure ((a, b, (c, d))), or a value of
// the structure's own type that copy-constructs. The result is a TYPEINI list.
#include "ast-expr.h"
#include "ast-typeini.h"
#include "diag.h"
#include "lex.h"
#include "parser-decl-var.h"
#include "parser-decl.h"
#include "symb-array.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb.h"

namespace {

// What one initialiser is filling; copied and restored around structure levels.
struct InitContext {
    SymbolRecord *target;
    uint32_t dtype;
    SymbolRecord *subtype;
    int32_t dimension; // -1 outside any brace level
    // Copies of the context share this list. Restoring a saved context therefore brings back
    // target and type, but does not take back entries or the running offset.
    SyntaxNode *list;
    int32_t options;   // 0x1 from the caller, 0x2 the type has a constructor
    // The last scalar expression parsed, kept so that parseUdtInner can reuse it as a whole
    // structure value if it does not fit the first field.
    SyntaxNode *lastExpression;
};

struct InitListState {
    // How many structures are being parsed inside one another: 1 for an outermost structure, 2 for
    // a structure field within it.
    int32_t udtDepth;
};
InitListState initState;

bool isUdt(uint32_t dtype) {
    return typeLow(dtype) == btStruct;
}

int32_t dimsOf(const SymbolRecord *sym) {
    // Parameters and a missing target count as having no dimensions, so a brace is not accepted
    // for them.
    if (sym == nullptr) return 0;
    if (sym->symClass == scVariable || sym->symClass == scField) return sym->var.dimCount;
    return 0;
}

// The byte size of one element for padding.
int64_t elementSize(const InitContext &ctx) {
    SymbolRecord *t = ctx.target;
    // A reference takes the space of a pointer, whatever it refers to. For fixed-size strings the
    // length is kept in the symbol, because the type alone does not give it.
    if (t != nullptr && (t->attrs & saRefVar)) return symtabTypeSize(typeAddPtr(btAny), nullptr);
    int32_t base = typePtrDepth(ctx.dtype) == 0 ? typeBase(ctx.dtype) : -1;
    if (t != nullptr && (base == btZstring || base == btWstring || base == btFixString))
        return t->length;
    return symtabTypeSize(ctx.dtype, ctx.subtype);
}

// Zero bytes up to offset at, which becomes the list's running offset.
void padTo(InitContext &ctx, int64_t at) {
    // With the running offset at 5 and a field starting at 8, three zero bytes are added and the
    // offset becomes 8.
    int64_t &running = ctx.list->payload[tiwOffset];
    if (at > running) astInitListAddPad(ctx.list, at - running);
    running = at;
}

bool addValue(InitContext &ctx, SyntaxNode *expr, bool silent) {
    if (!astCheckAssignableToType(ctx.dtype, ctx.subtype, &expr)) {
        SyntaxNode *conv = astMakeConversion(ctx.dtype, ctx.subtype, expr, 0, nullptr);
        if (conv == nullptr) {
            // In silent mode the expression is neither reported nor discarded, because the caller
            // may still use it through lastExpression. Otherwise a zero value takes its place and
            // the result is true.
            if (silent) return false;
            diagError(24, true, nullptr);
            astDiscardTree(expr);
            conv = astZeroValueFor(ctx.dtype, ctx.subtype);
        }
        expr = conv;
    }
    astInitListAddValue(ctx.list, expr, ctx.target, ctx.dtype, ctx.subtype);
    return true;
}

bool parseScalar(InitContext &ctx, bool silent) {
    uint32_t savedType = parser.expectedType;
    SymbolRecord *savedSub = parser.expectedSubtype;
    // The expected type is parser-wide state, so it is put back after the expression; an enclosing
    // expression may still depend on its own.
    parser.expectedType = ctx.dtype;
    parser.expectedSubtype = ctx.subtype;
    SyntaxNode *expr = exprParse();
    parser.expectedType = savedType;
    parser.expectedSubtype = savedSub;
    if (expr == nullptr) {
        diagError(9, false, nullptr);
        parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        // A zero value fills the place of the missing one, so the values after it still land on
        // their own elements.
        expr = astZeroValueFor(ctx.dtype, ctx.subtype);
    }
    // Must be set before addValue, whose silent failure sends parseUdtInner looking for it.
    ctx.lastExpression = expr;
    return addValue(ctx, expr, silent);
}

bool parseUdt(InitContext &ctx);

bool parseArrayLevel(InitContext &ctx, bool silent) {
    // For a(0 to 1, 0 to 2) = {{1, 2, 3}, {4, 5}} nd is 2. The outer brace moves dimension from -1
    // to 0 and expects 2 values, each inner brace moves it to 1 and expects 3, and the last
    // element of the second row is filled in below.
    int32_t nd = dimsOf(ctx.target);
    bool opened = false;
    if (lexerTokenId(lfNone) == '{') {
        lexerAdvance(lfNone);
        ctx.dimension++;
        if (ctx.dimension > nd - 1) {
            diagError(nd <= 0 ? 63 : 67, false, nullptr);
            parseRecoverTo('}', zqTrue, lfNone, zqFalse);
            ctx.dimension--;
            return false;
        }
        opened = true;
    } else if (ctx.dimension < nd - 1) {
        diagError(64, false, nullptr);
        // After a missing brace the level is entered as if it had been there, so that dimension
        // keeps matching the nesting.
        ctx.dimension++;
        opened = true;
    }
    if (opened) astInitListAddScopeOpen(ctx.list, ctx.target, zqTrue);

    // The element count of the level; -1 unknown ("..." upper bound).
    int64_t count = 1;
    if (ctx.dimension >= 0 && ctx.target != nullptr && ctx.target->var.dims != nullptr) {
        const ArrayDim &dim = ctx.target->var.dims[ctx.dimension];
        // Both bounds are inclusive: 3 to 7 gives 5 elements. A plain variable keeps the count of
        // 1 set above.
        count = dim.upper == arrayDimOpenBound ? -1 : dim.upper - dim.lower + 1;
    }
    int64_t given = 0;
    for (;;) {
        bool ok;
        // A brace where a value is due is a level too many.
        if (ctx.dimension < nd - 1 || (lexerTokenId(lfNone) == '{' && !isUdt(ctx.dtype)))
            ok = parseArrayLevel(ctx, silent);
        else if (isUdt(ctx.dtype)) ok = parseUdt(ctx);
        else ok = parseScalar(ctx, silent);
        // dimension is not wound back on failure. parseUdtInner restores its saved context, and
        // varInitParse throws the list away.
        if (!ok) return false;
        given++;
        // The test comes before the comma is eaten. After a scalar the comma belongs to the next
        // declarator or field, so it must be left in place.
        if (count >= 0 && given >= count) break;
        if (!lexerEatToken(',', lfNone)) break;
    }
    if (count < 0) {
        count = given;
        // The number of values given becomes the size of the open dimension. Only then are the
        // bounds known, so the descriptor and the size check have to wait until here.
        symtabSetDimUpperByCount(ctx.target, ctx.dimension, count);
        symtabEnsureArrayDescVar(ctx.target);
        if (!symtabCheckArraySize(ctx.target->var.dimCount, ctx.target->var.dims,
                                  ctx.target->length, zqFalse)) {
            diagError(50, false, nullptr);
            // At least one value was given, so a count of 1 makes the filling below find nothing
            // missing.
            count = 1;
        }
    }
    if (given < count) {
        // Missing entries of an outer dimension are whole rows. For (0 to 3, 0 to 2) with two rows
        // given, 2 * 3 = 6 elements remain to be filled.
        int64_t missing = (count - given) * (ctx.dimension >= 0
                                                 ? symtabDimsElementCount(ctx.target,
                                                                          ctx.dimension + 1)
                                                 : 1);
        // Elements of a type with a constructor cannot just be zeroed; the rest are default
        // constructed, which needs a default constructor visible here.
        if (symtabTypeHasCtor(ctx.dtype, ctx.subtype)) {
            SymbolRecord *ctor = ctx.subtype != nullptr && ctx.subtype->udt.ext != nullptr
                                     ? ctx.subtype->udt.ext->defaultCtor
                                     : nullptr;
            if (ctor == nullptr) diagError(183, false, nullptr);
            else if (!symtabIsVisibleHere(ctor)) diagError(204, false, nullptr);
            astInitListAddCtorRepeat(ctx.list, ctx.target, missing, ctx.dtype, ctx.subtype);
        } else {
            int64_t bytes = missing * elementSize(ctx);
            astInitListAddPad(ctx.list, bytes);
            ctx.list->payload[tiwOffset] += bytes;
        }
    }
    if (opened) {
        astInitListAddScopeClose(ctx.list, ctx.target);
        if (!lexerEatToken('}', lfNone)) {
            diagError(65, false, nullptr);
            parseRecoverTo('}', zqTrue, lfNone, zqFalse);
        }
        ctx.dimension--;
    }
    return true;
}

// A structure value copy-constructed into the target.
bool copyConstruct(InitContext &ctx, SyntaxNode *expr) {
    zqbool isCtor = zqFalse;
    SyntaxNode *built = astComposeCopyConstruct(ctx.target, expr, -1, &isCtor);
    if (built == nullptr) return false;
    if (isCtor) {
        astInitListAddCtorCall(ctx.list, ctx.target, built, ctx.dtype, ctx.subtype);
        return true;
    }
    return addValue(ctx, built, false);
}

bool parseUdtInner(InitContext &ctx) {
    // A type with a constructor takes no field list, so a '(' here simply begins an ordinary
    // expression.
    if (ctx.options & 0x2) {
        uint32_t savedType = parser.expectedType;
        SymbolRecord *savedSub = parser.expectedSubtype;
        parser.expectedType = ctx.dtype;
        parser.expectedSubtype = ctx.subtype;
        SyntaxNode *expr = exprParse();
        parser.expectedType = savedType;
        parser.expectedSubtype = savedSub;
        if (expr == nullptr) {
            diagError(9, false, nullptr);
            expr = astMakeIntConst(0, btInteger, nullptr);
        }
        // A by-reference parameter given a value of exactly its own type receives it directly,
        // without a copy being constructed.
        if (ctx.target != nullptr && ctx.target->symClass == scParam &&
            ctx.target->param.mode == pmByRef && expr->dtype == ctx.dtype &&
            expr->subtype == ctx.subtype) {
            astInitListAddValue(ctx.list, expr, ctx.target, ctx.dtype, ctx.subtype);
            return true;
        }
        return copyConstruct(ctx, expr);
    }
    bool paren = lexerTokenId(lfNone) == '(';
    if (paren) {
        astInitListAddScopeOpen(ctx.list, ctx.target, zqFalse);
        lexerAdvance(lfNone);
    } else if (initState.udtDepth == 1) {
        return parseScalar(ctx, false);
    }
    InitContext saved = ctx;
    SymbolRecord *udt = ctx.subtype;
    // Field offsets count from the start of their structure: with base 16, a field at offset 4 is
    // padded to 20.
    int64_t base = ctx.list->payload[tiwOffset];
    bool first = true;
    for (SymbolRecord *field = symtabFirstField(udt); field != nullptr;
         field = symtabNextFieldOutsideUnion(field), first = false) {
        // Fewer values than fields are allowed. The loop ends at the first missing comma, and the
        // final padTo zeroes what is left.
        if (!first && !lexerEatToken(',', lfNone)) break;
        if (!symtabIsVisibleHere(field)) diagError(202, false, nullptr);
        padTo(ctx, base + field->offset);
        ctx.target = field;
        ctx.dtype = field->type;
        ctx.subtype = field->subtype;
        ctx.dimension = -1;
        // The constructor bit describes the current type, so it is worked out again for each
        // field, while the caller's bit is kept.
        ctx.options = (ctx.options & ~0x2) |
                      (symtabTypeHasCtor(field->type, field->subtype) ? 0x2 : 0);
        ctx.lastExpression = nullptr;
        if (!parseArrayLevel(ctx, true)) {
            // Only the first field can reveal this. Once it has taken a value the list is being
            // read field by field, and a later mismatch is a plain error.
            if (first && ctx.lastExpression != nullptr) {
                // The whole value is an expression of the structure's type.
                SyntaxNode *expr = ctx.lastExpression;
                // Restoring the context overwrites lastExpression, which is why the expression is
                // held in a local first.
                ctx = saved;
                if (paren) {
                    // Takes back the scope entry added for the '(', which turned out to enclose a
                    // single value and not a field list.
                    astInitListDropLast(ctx.list);
                    if (!lexerEatToken(')', lfNone)) {
                        diagError(7, false, nullptr);
                        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
                    }
                }
                return copyConstruct(ctx, expr);
            }
            diagError(24, true, nullptr);
            ctx = saved;
            return false;
        }
    }
    if (lexerTokenId(lfNone) == ',' && paren) diagError(67, false, nullptr);
    ctx = saved;
    if (paren) {
        if (!lexerEatToken(')', lfNone)) {
            diagError(7, false, nullptr);
            parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        }
        astInitListAddScopeClose(ctx.list, ctx.target);
    }
    // Covers fields left out and padding at the end: with base 0, a size of 12 and the offset at
    // 4, eight zero bytes follow.
    padTo(ctx, base + symtabTypeSize(ctx.dtype, ctx.subtype));
    return true;
}

bool parseUdt(InitContext &ctx) {
    // The counting is kept outside parseUdtInner so that each of its many returns leaves the depth
    // balanced.
    initState.udtDepth++;
    bool ok = parseUdtInner(ctx);
    initState.udtDepth--;
    return ok;
}

} // namespace

// With dtype typeNone the type comes from target, which must then not be null. The returned list
// belongs to the caller; null means the initialiser was refused.
SyntaxNode *varInitParse(SymbolRecord *target, int32_t options, uint32_t dtype,
                         SymbolRecord *subtype) {
    if (target != nullptr && (target->attrs & (saDynamic | saParamByDesc | saCommon))) {
        diagError(75, true, nullptr);
        return nullptr;
    }
    InitContext ctx{};
    ctx.target = target;
    ctx.dtype = dtype != typeNone ? dtype : target->type;
    ctx.subtype = dtype != typeNone ? subtype : target->subtype;
    // The list for a reference holds an address, so the type to parse is a pointer to the declared
    // one.
    if (target != nullptr && (target->attrs & saRefVar)) ctx.dtype = typeAddPtr(ctx.dtype);
    ctx.dimension = -1;
    ctx.options = options & 0x1;
    if (symtabTypeHasCtor(ctx.dtype, ctx.subtype)) ctx.options |= 0x2;
    ctx.list = astInitListOpen(ctx.dtype, ctx.subtype,
                               target != nullptr && (target->attrs & saLocal) ? zqTrue : zqFalse,
                               0);
    bool ok;
    // Variables and fields may have dimensions and go through the brace levels. For other targets,
    // such as parameters, the type alone picks the parser.
    if (target != nullptr && (target->symClass == scVariable || target->symClass == scField))
        ok = parseArrayLevel(ctx, false);
    else if (isUdt(ctx.dtype))
        ok = parseUdt(ctx);
    else
        ok = parseScalar(ctx, false);
    // The list is closed even after a failure, before it is discarded.
    astInitListClose(ctx.list, (options & 0x1) ? zqTrue : zqFalse);
    if (!ok) {
        astInitListDiscard(ctx.list);
        return nullptr;
    }
    return ctx.list;
}
