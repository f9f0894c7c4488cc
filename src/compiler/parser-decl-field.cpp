// parser-decl-field: the fields of TYPE and UNION bodies in their two forms,
// name [(bounds)] [: bits] AS type [= init] and AS type name [(bounds)]
// [: bits] [= init] [, ...], optionally led by DIM or REDIM.
#include <cstring>

#include "ast-expr.h"
#include "ast-stmt.h"
#include "ast-typeini.h"
#include "diag.h"
#include "lex.h"
#include "parser-decl-type.h"
#include "parser-decl-var.h"
#include "parser-decl.h"
#include "symb-array.h"
#include "symb-mangle.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb.h"

namespace {

// The shape of one field: its dimensions and bitfield width.
struct FieldShape {
    // Starts as the caller's attributes and gains saDynamic from REDIM or from bounds that are not
    // constant.
    uint32_t attrs;
    // 0 means no bitfield.
    int32_t bits;
    int32_t dimCount; // -1 after REDIM without bounds
    ArrayDim dims[declMaxDims];
    SyntaxNode *boundInit; // a dynamic field's given bounds, as INTEGERs
};

} // namespace

// The field's name (129 bytes).
static void udtFieldName(SymbolRecord *udt, char *name) {
    LexToken *tok = declToken();
    // Field names may be keywords and operators spelled as words; the letter test keeps out
    // operator signs such as +.
    bool isName = tok->id == tkIdentifier || tok->tokenClass == tcKeyword ||
                  tok->tokenClass == tcSharedKeyword ||
                  (tok->tokenClass == tcOperator && tok->text[0] != '\0' &&
                   ((tok->text[0] >= 'A' && tok->text[0] <= 'Z') ||
                    (tok->text[0] >= 'a' && tok->text[0] <= 'z')));
    if (!isName) {
        diagError(14, false, nullptr);
        // The token is not consumed, so the shape is read from the same place.
        declCopyName(name, symtabNewLabelName());
        return;
    }
    if ((tok->dtype & 0x80000000u) == 0 && tok->suffix != 0) diagError(17, false, nullptr);
    if (tok->id == tkIdentifier && tok->dottedLen > 0) diagError(90, false, nullptr);
    if (tok->id != tkIdentifier) {
        // A type marked ssOpenUdt may not have a field named like a keyword. In other types the
        // option records that there is one.
        if (udt->status & ssOpenUdt) diagError(238, false, nullptr);
        else udt->udt.options |= uoKeywordField;
    }
    declCopyName(name, tok->text);
    lexerAdvance(lfNone);
}

// [(bounds)] [: bits]
static void udtFieldShape(int32_t keyword, FieldShape *shape) {
    // Sets bits and dimCount itself, but adds to attrs and boundInit, so the caller must pass a
    // cleared shape with its attributes filled in.
    shape->bits = 0;
    shape->dimCount = 0;
    if (keyword == dkRedim) shape->attrs |= saDynamic;
    if (lexerEatToken('(', lfNone)) {
        // Pairs of bounds: the lower one of dimension i is at i * 2, the upper one at i * 2 + 1.
        SyntaxNode *bounds[declMaxDims * 2] = {};
        zqbool known = zqTrue;
        int32_t count = declArrayDims(bounds, &known);
        shape->dimCount = count;
        if (!known) shape->attrs |= saDynamic;
        // All dimensions are checked before any is stored, because one bound that is not constant
        // makes the whole field dynamic. With (1 TO 3, 0 TO n) the first dimension must go into
        // boundInit too.
        for (int32_t i = 0; i < count && known; i++) {
            SyntaxNode *lo = bounds[i * 2], *hi = bounds[i * 2 + 1];
            if (hi == nullptr) {
                diagError(77, false, nullptr);
                hi = astMakeIntConst(0, btInteger, nullptr);
                bounds[i * 2 + 1] = hi;
            }
            if (lo == nullptr || lo->kind != nkConst || hi->kind != nkConst) {
                shape->attrs |= saDynamic;
                continue;
            }
        }
        for (int32_t i = 0; i < count; i++) {
            SyntaxNode *lo = bounds[i * 2], *hi = bounds[i * 2 + 1];
            int64_t lower = 0, upper = 0;
            if (!(shape->attrs & saDynamic) && lo != nullptr && hi != nullptr) {
                lower = astConstValueAs(btInteger, lo);
                upper = astConstValueAs(btInteger, hi);
                if (upper < lower) {
                    diagError(182, false, nullptr);
                    // After the error the dimension is kept with the single element 0.
                    lower = upper = 0;
                }
            } else if (known && lo != nullptr && hi != nullptr) {
                // Real bounds of a dynamic field: every constructor REDIMs
                // the field to them.
                if (shape->boundInit == nullptr)
                    shape->boundInit = astInitListOpen(btInteger, nullptr, zqTrue, 0);
                // The list is flat, lower before upper, dimension by dimension: (1 TO 3, 0 TO n)
                // gives 1, 3, 0, n.
                for (SyntaxNode *bound : {lo, hi}) {
                    if (bound->dtype != btInteger) {
                        SyntaxNode *conv = astMakeConversion(btInteger, nullptr, bound, convNoCheck, nullptr);
                        bound = conv != nullptr ? conv : bound;
                    }
                    astInitListAddValue(shape->boundInit, bound, nullptr, btInteger, nullptr);
                }
            } else {
                // Bounds that do not go into the list have no other owner and are discarded here.
                if (lo != nullptr) astDiscardTree(lo);
                if (hi != nullptr) astDiscardTree(hi);
            }
            // A dynamic field gets 0 to 0 here; its real bounds, if given, are in boundInit.
            shape->dims[i] = {lower, upper};
        }
        if (shape->boundInit != nullptr) astInitListClose(shape->boundInit, zqTrue);
        if (!lexerEatToken(')', lfNone)) {
            diagError(7, false, nullptr);
            parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        }
    } else if (keyword == dkRedim) {
        diagError(63, false, nullptr);
        // Counts as no dimensions in udtAddField, yet differs from 0, so a bit width behind it is
        // still refused.
        shape->dimCount = -1;
    }
    // The colon also separates statements, so it is taken as a bitfield only when a number
    // follows.
    if (lexerTokenId(lfNone) == tkStatementSep && lexerLookaheadClass(1, lfNone) == tcNumber) {
        lexerAdvance(lfNone);
        int64_t width = strtoll(declToken()->text, nullptr, 0);
        // A width below 1, or any width on an array, is an error and leaves an ordinary field.
        if (width < 1 || shape->dimCount != 0) {
            diagError(17, true, nullptr);
        } else {
            // Clamped before the narrowing: 5000000000 becomes 0x7fffffff instead of wrapping to a
            // smaller number that might look like a valid width.
            shape->bits = int32_t(width > 0x7fffffff ? 0x7fffffff : width);
        }
        lexerAdvance(lfNone);
    }
}

// The type after AS.
static void udtFieldType(uint32_t *dtype, SymbolRecord **subtype, int64_t *length) {
    declVarTypeAfterAs(dtype, subtype, length, zqFalse, zqFalse);
    declCheckAbstractType(*dtype, *subtype);
}

// [= init | = ANY]: the field's default.
static void udtFieldInit(SymbolRecord *udt, SymbolRecord *field, SyntaxNode *boundInit) {
    // Given bounds count as a default of the field, so they set uoFieldInits even when no =
    // follows.
    if (boundInit != nullptr) {
        udt->udt.options |= uoFieldInits;
        udtEnterContext(udt);
        field->var.initTree = boundInit;
    }
    if (!declAtAssign()) {
        // A structure held by value is built and destroyed along with the type around it. If it
        // has constructors, one must be a default constructor visible here, and a destructor must
        // be visible as well. Pointers, and structures without constructors, need no constructor
        // check.
        if (typeLow(field->type) == btStruct && typePtrDepth(field->type) == 0 &&
            field->subtype != nullptr && field->subtype->symClass == scStruct) {
            SymbolRecord *sub = field->subtype;
            if (symtabUdtAnyCtor(sub) != nullptr) {
                SymbolRecord *ctor = symtabUdtDefaultCtor(sub);
                if (ctor == nullptr) diagError(183, false, nullptr);
                else if (!symtabIsVisibleHere(ctor)) diagError(204, false, nullptr);
            }
            SymbolRecord *dtor = symtabUdtDtor(sub);
            if (dtor != nullptr && !symtabIsVisibleHere(dtor)) diagError(206, false, nullptr);
        }
        return;
    }
    if (!declHas(featInitialisers)) {
        diagErrorNeedsDialect(featInitialisers, 146, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    // Fields of unions and anonymous types cannot have defaults.
    if (udt->udt.options & (uoUnion | uoAnonymous)) {
        diagError(163, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    lexerAdvance(lfNone);
    udt->udt.options |= uoFieldInits;
    if (lexerTokenId(lfNone) == dkAny) {
        // = ANY builds no tree and only marks the field. It is refused for a STRING held by value.
        if (typeLow(field->type) == btString && typePtrDepth(field->type) == 0)
            diagError(24, false, nullptr);
        else field->status |= ssCExtern;
        lexerAdvance(lfCheckSuffix);
        return;
    }
    // The type's context is entered before the default is parsed, so that names in it are looked
    // up from there.
    udtEnterContext(udt);
    SyntaxNode *tree = varInitParse(field, 0, typeNone, nullptr);
    if (tree == nullptr) return;
    // The default stays with the field after this statement, so one that depends on a local
    // variable is refused and its tree discarded.
    if (astTreeHasLocalVar(tree, saTemp | saDescriptor)) {
        diagError(272, true, nullptr);
        astInitListDiscard(tree);
        return;
    }
    astUncountBitfields(tree);
    field->var.initTree = tree;
}

// Adds the field and reads its default; false when the name was taken.
static bool udtAddField(SymbolRecord *udt, const char *name, FieldShape *shape, uint32_t dtype,
                        SymbolRecord *subtype, int64_t length) {
    // Turns the -1 of a REDIM without bounds into no dimensions.
    int32_t dimCount = shape->dimCount < 0 ? 0 : shape->dimCount;
    bool dynamic = (shape->attrs & saDynamic) != 0;
    if (dimCount > 0 && !dynamic &&
        !symtabCheckArraySize(dimCount, shape->dims, length > 0 ? length
                                                                : symtabTypeSize(dtype, subtype),
                              zqFalse)) {
        diagError(50, false, nullptr);
        // An array that is too large shrinks to the one element 0, so the layout can continue.
        dimCount = 1;
        shape->dims[0] = {0, 0};
    }
    int32_t bits = shape->bits;
    // A width the type cannot take is dropped and the field is added at full size.
    if (bits > 0 && !symtabBitfieldAllowed(udt, dtype, symtabTypeSize(dtype, subtype), bits)) {
        diagError(78, true, nullptr);
        bits = 0;
    }
    // A type cannot contain itself by value, nor can a nested one contain the outermost type
    // around it, as the size would have no end. After the error the field becomes an INTEGER.
    // Pointers to the type are allowed.
    if (typePtrDepth(dtype) == 0 && typeLow(dtype) == btStruct && subtype != nullptr) {
        SymbolRecord *outer = udt;
        while (outer->udt.parent != nullptr) outer = outer->udt.parent;
        if (subtype == outer || subtype == udt) {
            diagError(88, false, nullptr);
            dtype = btInteger;
            subtype = nullptr;
            length = 0;
        }
    }
    // A dynamic field passes its number of dimensions but null for the bounds.
    SymbolRecord *field = symtabAddField(udt, name, dimCount, dynamic ? nullptr : shape->dims,
                                         dtype, subtype, length, bits, shape->attrs);
    if (field == nullptr) {
        diagErrorAt(4, name, 0, dfTextAfterComma, nullptr);
        return false;
    }
    // Registers the field with the forward reference, so that completing the type later reaches
    // it.
    if (subtype != nullptr && subtype->symClass == scFwdRef) symtabAddFwdRefUser(subtype, field);
    if (dynamic && typeIsConstAt(dtype, 0)) diagError(275, false, nullptr);
    // Taken out of the shape because the tree now goes to the field, which keeps it as its
    // initTree.
    SyntaxNode *boundInit = shape->boundInit;
    shape->boundInit = nullptr;
    udtFieldInit(udt, field, boundInit);
    return true;
}

void udtFieldsAsType(int32_t keyword, SymbolRecord *udt, uint32_t attrs) {
    lexerAdvance(lfCheckSuffix);
    uint32_t dtype;
    SymbolRecord *subtype;
    int64_t length;
    // The type is read once and applies to all names behind it, while bounds, bit width and
    // default belong to each name.
    udtFieldType(&dtype, &subtype, &length);
    for (;;) {
        char name[lexMaxNameChars + 2];
        udtFieldName(udt, name);
        // A cleared shape per name; left-over bounds or a dynamic flag would otherwise pass to the
        // next field.
        FieldShape shape{};
        shape.attrs = attrs;
        udtFieldShape(keyword, &shape);
        // A name already taken ends the list, leaving the rest of the statement unread here.
        if (!udtAddField(udt, name, &shape, dtype, subtype, length)) return;
        if (!lexerEatToken(',', lfNone)) return;
    }
}

void udtFieldNamed(int32_t keyword, SymbolRecord *udt, uint32_t attrs) {
    char name[lexMaxNameChars + 2];
    udtFieldName(udt, name);
    FieldShape shape{};
    shape.attrs = attrs;
    // In this form bounds and bit width come before AS, so the shape is complete before the type
    // is known. Checks that need both wait for udtAddField.
    udtFieldShape(keyword, &shape);
    if (!lexerEatToken(dkAs, lfCheckSuffix)) {
        diagError(17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    uint32_t dtype;
    SymbolRecord *subtype;
    int64_t length;
    udtFieldType(&dtype, &subtype, &length);
    udtAddField(udt, name, &shape, dtype, subtype, length);
}

void udtFieldStatement(int32_t keyword, SymbolRecord *udt, uint32_t attrs) {
    lexerAdvance(lfCheckSuffix);
    // AS directly behind DIM or REDIM selects the form with the type first. The keyword is passed
    // on because REDIM makes the field dynamic and requires bounds.
    if (lexerTokenId(lfNone) == dkAs) udtFieldsAsType(keyword, udt, attrs);
    else udtFieldNamed(keyword, udt, attrs);
}
