// parser-decl-var: DIM, REDIM [PRESERVE], STATIC, COMMON, EXTERN [IMPORT]
// and their SHARED forms: the statement entry, the declarator list with
// names, dimensions, types and aliases, the evaluation of the bounds, and the
// declaration or reuse of the variable symbol.
#include <cstring>

#include "ast-expr.h"
#include "ast-helpers.h"
#include "diag.h"
#include "lex.h"
#include "parser-decl.h"
#include "parser-decl-var.h"
#include "rtl.h"
#include "symb-array.h"
#include "symb-lookup.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

namespace {

// One declared variable of a list, from its name to its symbol.
struct Declarator {
    // A copy and not a pointer into the token, since bounds, alias and type are parsed before the
    // name is used.
    char name[lexMaxNameChars + 2];
    SymbolRecord *qualifier;   // the namespace written in front of the name, or null
    DeclLookupCopy lookup;     // the symbols of the name, taken before bounds and type
    uint32_t suffixType;       // typeNone without suffix
    uint32_t dtype;
    SymbolRecord *subtype;
    int64_t length;
    uint32_t attrs;
    int32_t dimCount;          // 0 none, -1 fixed later
    // False for "()" and for ANY dimensions, true when bounds were written and also for a plain
    // variable. dimCount has to be read with it: "(ANY, ANY)" gives a count of 2 with unknown
    // bounds.
    zqbool boundsKnown;
    // Dimension i keeps its lower bound at i * 2 and its upper bound at i * 2 + 1. A null upper
    // bound stands for "...". The trees belong to the declarator until they are evaluated,
    // discarded or handed to declVarFinish.
    SyntaxNode *bounds[declMaxDims * 2];
    // Filled by boundsEvaluate for arrays of fixed size only; a dynamic array keeps its bounds as
    // trees.
    ArrayDim dims[declMaxDims];
    char alias[lexMaxNameChars + 2];
    bool hasAlias;
    // noTypeGiven is set only for a REDIM without AS and suffix, whose type then comes from the
    // existing array. redimExisting marks a REDIM without SHARED that may act on an array found
    // elsewhere.
    bool fromSuffix, noTypeGiven, redimExisting, alreadyDeclared;
    SyntaxNode *exprTarget;    // REDIM of an array expression
    SymbolRecord *existing;
};

void discardBounds(Declarator *d) {
    // Goes over the whole table and not just dimCount pairs, since the count may already have been
    // changed to -1. Clearing each slot keeps a second call from releasing a tree twice.
    for (SyntaxNode *&b : d->bounds) {
        astDiscardTree(b);
        b = nullptr;
    }
}

SyntaxNode *intConst(int64_t value) {
    return astMakeIntConst(value, btInteger, nullptr);
}

bool isStringToken(int32_t id) {
    // Used to tell EXTERN followed by a string, which is not a variable declaration, from EXTERN
    // followed by a name.
    return id == tkString || id == tkEscapedString || id == tkRawString;
}

// The namespace whose table holds the symbol, or null for procedure locals.
SymbolRecord *namespaceOf(const SymbolRecord *sym) {
    // A table owned by something other than a namespace, such as a structure, also gives null, so
    // null alone does not prove that the symbol is a local.
    if (sym->hashTable == nullptr) return nullptr;
    SymbolRecord *owner = sym->hashTable->owner;
    if (owner == nullptr) return nullptr;
    if (owner == &symtab.globalNs || owner->symClass == scNamespace) return owner;
    return nullptr;
}

// One bound: an expression converted to INTEGER, or null after an error.
SyntaxNode *readBoundExpr(bool stopAtTo) {
    SyntaxNode *tree = exprParse();
    if (tree == nullptr) {
        diagError(9, false, nullptr);
        // When the lower bound fails right at TO, the token is kept so that readOneDim can still
        // read the upper bound. Otherwise the input is skipped to the next comma.
        if (!(stopAtTo && lexerTokenId(lfNone) == dkTo))
            parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    SyntaxNode *converted = astMakeConversion(btInteger, nullptr, tree, 0, nullptr);
    if (converted == nullptr) {
        diagError(24, true, nullptr);
        // A failed conversion leaves the original tree with this function, so it is released here
        // and null is returned. After a success the tree is part of the converted one.
        astDiscardTree(tree);
    }
    return converted;
}

// "..." followed by ')', ',' or TO.
bool atEllipsis() {
    if (lexerTokenId(lfNone) != '.' || lexerLookaheadId(1, lfNone) != '.' ||
        lexerLookaheadId(2, lfNone) != '.')
        return false;
    // The dots arrive as three separate tokens. The one after them is checked as well, so a bound
    // expression that merely begins with dots is not taken for an ellipsis.
    int32_t after = lexerLookaheadId(3, lfNone);
    return after == ')' || after == ',' || after == dkTo;
}

void skipEllipsis() {
    for (int i = 0; i < 3; i++) lexerAdvance(lfNone);
}

// One dimension: [lower TO] upper, either bound possibly "...".
void readOneDim(SyntaxNode **lower, SyntaxNode **upper) {
    // With an option base of 0, "5" gives 0 TO 5 and "..." gives 0 with a null upper bound. "1 TO
    // ..." gives 1 with a null upper bound. The lower bound is filled in on every path.
    bool open = atEllipsis();
    SyntaxNode *first = nullptr;
    if (open) skipEllipsis();
    else first = readBoundExpr(true);
    // Without TO the one expression read was the upper bound, and the lower bound is the option
    // base. If that expression failed, the upper bound becomes a copy of the lower one, which
    // makes a single element.
    if (!lexerEatToken(dkTo, lfNone)) {
        *lower = intConst(core.optionBase);
        *upper = open ? nullptr : (first != nullptr ? first : astCopyTree(*lower));
        return;
    }
    if (open) {
        // The lower bound cannot be open. It is reported and taken as 0, and the upper bound is
        // still read.
        diagError(282, false, nullptr);
        first = intConst(0);
    }
    *lower = first != nullptr ? first : intConst(core.optionBase);
    if (atEllipsis()) {
        skipEllipsis();
        *upper = nullptr;
        return;
    }
    // A failed upper bound becomes a copy of the lower one. It has to be a copy, as each slot is
    // released or evaluated on its own.
    SyntaxNode *second = readBoundExpr(false);
    *upper = second != nullptr ? second : astCopyTree(*lower);
}

} // namespace

// ---- dimensions ----

int32_t declArrayDims(SyntaxNode **bounds, zqbool *boundsKnown) {
    // Reads from after '(' and leaves ')' to the caller. The caller's table must hold declMaxDims
    // pairs, all null at the start, because slots of ANY dimensions are not written.
    int32_t count = 0;
    *boundsKnown = zqTrue;
    bool anySeen = false;
    for (;;) {
        // Tested before a dimension is read, so the pair at index declMaxDims, just past the
        // table, is never written.
        if (count == declMaxDims) {
            diagError(49, false, nullptr);
            parseRecoverTo(')', zqFalse, lfNone, zqFalse);
            break;
        }
        // ANY must be used for every dimension or for none: it is accepted as the first one, or
        // when the earlier ones were ANY too. "(ANY, 5)" and "(5, ANY)" are both reported as a
        // mixture.
        if (lexerTokenId(lfNone) == dkAny && (count == 0 || anySeen)) {
            lexerAdvance(lfCheckSuffix);
            anySeen = true;
            *boundsKnown = zqFalse;
        } else if (anySeen || lexerTokenId(lfNone) == dkAny) {
            diagError(94, false, nullptr);
            if (lexerTokenId(lfNone) == dkAny) lexerAdvance(lfCheckSuffix);
            else parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        } else {
            readOneDim(&bounds[count * 2], &bounds[count * 2 + 1]);
        }
        count++;
        if (!lexerEatToken(',', lfNone)) break;
    }
    return count;
}

// Turns constant bounds into dimensions; a bound that is not constant makes
// the array dynamic. Static bounds are consumed.
static void boundsEvaluate(Declarator *d) {
    bool allConst = true;
    for (int32_t i = 0; i < d->dimCount * 2; i++)
        if (d->bounds[i] != nullptr && d->bounds[i]->kind != nkConst) allConst = false;
    if (!allConst) d->attrs |= saDynamic;
    // For a dynamic array the trees are left in place, even when they are constant, because
    // declVarFinish receives them.
    if (d->attrs & saDynamic) return;
    for (int32_t i = 0; i < d->dimCount; i++) {
        int64_t lower = astConstValueAs(btInteger, d->bounds[i * 2]);
        int64_t upper = arrayDimOpenBound;
        if (d->bounds[i * 2 + 1] != nullptr) {
            upper = astConstValueAs(btInteger, d->bounds[i * 2 + 1]);
            // "5 TO 2" is reported and becomes 0 TO 0. A written value equal to arrayDimOpenBound
            // is refused as well, since it could not be told from an open bound afterwards.
            if (upper < lower || upper == arrayDimOpenBound) {
                diagError(182, false, nullptr);
                lower = upper = 0;
            }
        }
        // The trees were used up by the evaluation, so the slots are cleared to keep discardBounds
        // from releasing them again.
        d->bounds[i * 2] = d->bounds[i * 2 + 1] = nullptr;
        d->dims[i] = {lower, upper};
    }
}

// A dynamic array cannot have an open upper bound: it becomes 0.
static void checkEllipsisDynamic(Declarator *d) {
    for (int32_t i = 0; i < d->dimCount; i++) {
        // Runs after boundsEvaluate has left the trees in place, so a null upper bound here can
        // only come from "..." or from a bound that was not read.
        if (d->bounds[i * 2 + 1] == nullptr) {
            diagError(76, false, nullptr);
            d->bounds[i * 2 + 1] = intConst(0);
        }
    }
}

// ---- types ----

void declVarTypeAfterAs(uint32_t *dtype, SymbolRecord **subtype, int64_t *length,
                        zqbool isReference, zqbool noLengthCheck) {
    // For a reference a fixed length string is refused. Otherwise a string type needs a length or
    // a pointer, unless noLengthCheck lifts that, as EXTENDS does.
    int32_t flags = isReference ? dtsNoFixedLength : dtsStringNeedsPtr;
    if (noLengthCheck) flags &= ~dtsStringNeedsPtr;
    zqbool lengthGiven = zqFalse;
    if (!declDataTypeSpec(dtype, subtype, length, &lengthGiven, flags)) {
        // After an unreadable type the outputs are set to INTEGER with its size, so callers can go
        // on without a failure result to test.
        diagError(14, false, nullptr);
        *dtype = btInteger;
        *subtype = nullptr;
        *length = symtabTypeSize(btInteger, nullptr);
        return;
    }
    // ANY alone (or with a mangling override only) is no variable type.
    if (typeLow(*dtype) == btAny) {
        // A pointer level is added after the error, so ANY becomes ANY PTR, which has a size that
        // the later steps can work with.
        diagError(24, false, nullptr);
        *dtype = typeAddPtr(*dtype);
        *length = symtabTypeSize(*dtype, nullptr);
    }
}

void declCheckAbstractType(uint32_t dtype, SymbolRecord *subtype) {
    // Callers leave this out for BYREF variables, since a reference creates no object of the
    // abstract type.
    if (typeLow(dtype) == btStruct && subtype != nullptr && subtype->symClass == scStruct &&
        subtype->udt.ext != nullptr && subtype->udt.ext->abstractCount > 0)
        diagError(306, false, nullptr);
}

static void checkConstDynamic(const SymbolRecord *sym) {
    // Looks at the existing symbol, which may be null for a new name. A dynamic array whose own
    // type is constant is reported, because its elements could not be assigned after a REDIM.
    if (sym != nullptr && (sym->attrs & saDynamic) && typeIsConstAt(sym->type, 0))
        diagError(275, false, nullptr);
}

// ---- declare or reuse ----

// Whether the declaration gives a ZSTRING * n, WSTRING * n or STRING * n
// of another length than the earlier symbol's.
static bool otherFixedLength(const Declarator *d, const SymbolRecord *ex) {
    int32_t base = typeBase(d->dtype);
    // Only strings with a length of their own are compared. STRING * 10 against STRING * 20
    // differs, while a ZSTRING PTR does not count, as its length is that of a pointer.
    bool sized = base == btZstring || base == btWstring || base == btFixString;
    return sized && typePtrDepth(d->dtype) == 0 && d->length != ex->length;
}

// An earlier EXTERN declaration must agree with this one; on a mismatch the
// declaration goes on with the earlier symbol's type and dimensions.
static void matchExtern(Declarator *d, SymbolRecord *ext) {
    bool ok = true;
    bool refA = (d->attrs & saRefVar) != 0, refB = (ext->attrs & saRefVar) != 0;
    // The checks go from type to dynamic or fixed, then to the number of dimensions, and the first
    // mismatch ends them. Bounds are compared only when all of these agree.
    if (d->dtype != ext->type || d->subtype != ext->subtype || refA != refB ||
        otherFixedLength(d, ext)) {
        diagError(20, false, nullptr);
        ok = false;
    } else if (((d->attrs ^ ext->attrs) & saDynamic) != 0) {
        diagError(54, false, nullptr);
        ok = false;
    } else {
        int32_t a = d->dimCount, b = ext->var.dimCount;
        // A count of -1 means an array whose dimensions are not fixed yet. It agrees with any
        // other array but not with a plain variable: -1 against 2 passes, -1 against 0 fails, and
        // 1 against 2 fails.
        if ((a != -1 && b != -1 && a != b) || ((a == -1 || b == -1) && ((a == 0) != (b == 0)))) {
            diagError(36, false, nullptr);
            ok = false;
        } else if (!(ext->attrs & saDynamic) && a > 0 && a == b && ext->var.dims != nullptr) {
            for (int32_t i = 0; i < a; i++) {
                const ArrayDim &o = ext->var.dims[i];
                // An open upper bound in the new declaration accepts whatever the earlier one has.
                // With 0 TO 9 declared before, "0 TO ..." agrees and "0 TO 8" does not.
                if (o.lower != d->dims[i].lower ||
                    (o.upper != d->dims[i].upper && d->dims[i].upper != arrayDimOpenBound))
                    diagError(37, false, nullptr);
            }
        }
    }
    if (!ok) {
        d->dtype = ext->type;
        d->subtype = ext->subtype;
        d->length = ext->length;
        d->dimCount = ext->var.dimCount;
        // Only a fixed array has known bounds to take over. For a dynamic array or a plain
        // variable this becomes false, so the caller does not go by the bounds written here.
        d->boundsKnown = !(ext->attrs & saDynamic) && ext->var.dimCount > 0 ? zqTrue : zqFalse;
        for (int32_t i = 0; i < d->dimCount && ext->var.dims != nullptr; i++)
            d->dims[i] = ext->var.dims[i];
    }
}

static SymbolRecord *declareOrReuse(Declarator *d, int32_t keyword) {
    // There are three ways out: the earlier symbol is completed or used again, the declaration is
    // refused with null, or a new variable is made. The order of the tests matters, because an
    // EXTERN symbol must be handled before the general REDIM rules.
    SymbolRecord *ex = d->existing;
    if (ex != nullptr && (ex->attrs & saExtern)) {
        matchExtern(d, ex);
        // Repeating EXTERN, or declaring inside a procedure, leaves the earlier symbol as it is.
        // Only a declaration at module level without EXTERN turns it into the definition.
        if (!(d->attrs & saExtern) && parser.scopeLevel == 0) {
            // The definition of an EXTERN declaration.
            ex->attrs = (ex->attrs & ~saExtern) | saPublic | saShared;
            // An array has a descriptor variable beside it, and the two must change from extern to
            // defined together. The initial value of the descriptor is built only if the hook is
            // installed.
            SymbolRecord *desc = ex->var.dimCount != 0 ? ex->var.descriptor : nullptr;
            if (desc != nullptr) {
                desc->attrs = (desc->attrs & ~saExtern) | saShared;
                if (ex->attrs & saDynamic) desc->attrs |= saPublic;
                if (symtabTreeHooks.composeArrayDescInit)
                    desc->var.initTree = symtabTreeHooks.composeArrayDescInit(desc, ex, nullptr);
            }
        }
        // Combined with the earlier value, so a symbol that was already defined is passed on to
        // declVarFinish as declared before.
        d->alreadyDeclared = d->alreadyDeclared || (ex->status & ssDefined) != 0;
        return ex;
    }
    // Covers REDIM of a dynamic array or of an array parameter, and the later declaration of a
    // COMMON array, where the keyword may also be DIM. No new symbol is made.
    if (ex != nullptr && (d->attrs & saDynamic) && d->boundsKnown &&
        ((ex->attrs & saDynamic) || ex->symClass == scParam || (ex->attrs & saParamByDesc)) &&
        (keyword == dkRedim || (ex->attrs & saCommon))) {
        // An array declared with "()" has the count -1 and takes the count of the first
        // declaration that gives bounds. After that each further one must match it.
        if ((ex->attrs & saDynamic) && ex->var.dimCount == -1) ex->var.dimCount = d->dimCount;
        else symtabCheckDimCount(ex, d->dimCount);
        // Its elements keep their length: another one is another element
        // type, as a REDIM with another type would be.
        if (!d->noTypeGiven && otherFixedLength(d, ex)) diagError(4, false, nullptr);
        d->alreadyDeclared = true;
        return ex;
    }
    // REDIM of an array whose bounds are fixed.
    if (ex != nullptr && keyword == dkRedim && ex->symClass == scVariable &&
        ex->var.dimCount != 0 && !(ex->attrs & (saDynamic | saParamByDesc))) {
        diagError(54, false, nullptr);
        return nullptr;
    }
    // A qualified name can complete or resize something that exists, but a new variable cannot be
    // made in another namespace. This is reached only when none of the earlier cases applied.
    if (d->qualifier != nullptr) diagError(4, false, nullptr);
    uint32_t attrs = d->attrs;
    if (d->fromSuffix) attrs |= saSuffixed;
    // Without scope blocks in the dialect a variable belongs to the whole procedure, even when it
    // is declared inside a nested block.
    int32_t options = declHas(featScopeBlocks) ? 0 : vcoProcLevel;
    SymbolRecord *sym = symtabCreateVariable(d->name, d->hasAlias ? d->alias : nullptr, d->dtype,
                                             d->subtype, d->length,
                                             d->boundsKnown ? d->dimCount : d->dimCount,
                                             d->dimCount > 0 && !(attrs & saDynamic) ? d->dims
                                                                                     : nullptr,
                                             attrs, options);
    if (sym == nullptr) {
        // Creation fails when the name cannot be used here, for example because it is already
        // taken. The caller then drops the bounds and goes on with the next name.
        diagError(4, false, nullptr);
        return nullptr;
    }
    // Only variables that are visible outside their procedure and sit in the global namespace are
    // checked against the names reserved by the assembler.
    if ((attrs & (saShared | saCommon | saExtern | saPublic)) &&
        symtab.currentContext == &symtab.globalNs) {
        std::string lower(d->name);
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // can hold.
        for (char &c : lower) c = char(tolower(static_cast<unsigned char>(c)));
        if (asmIsReservedGlobalName(lower.c_str())) diagWarning(47, d->name, 0, nullptr);
    }
    return sym;
}

// ---- the declarator list ----

// The existing symbol the declaration may complete or repeat.
static SymbolRecord *findExisting(Declarator *d) {
    LookupResult *chain = d->lookup.head();
    if (chain == nullptr) {
        // With a namespace in front, the name must already exist there. Without one an empty chain
        // simply means a new variable.
        if (d->qualifier != nullptr && d->qualifier != &symtab.globalNs)
            diagError(131, true, nullptr);
        return nullptr;
    }
    SymbolRecord *found = nullptr;
    // With no type written the search goes from narrow to wide: first a variable of the default
    // type, then one of whatever type, then a field. A written suffix or type is matched directly
    // instead.
    if (d->noTypeGiven) {
        if (declHas(featDefTypeSuffixes))
            found = symtabChainFindVarBySuffix(chain, int32_t(typeBase(d->dtype)));
        if (found == nullptr) found = symtabChainFindClass(chain, scVariable);
        if (found == nullptr) found = symtabChainFindClass(chain, scField);
    } else if (d->suffixType != typeNone) {
        found = symtabChainFindVarByType(chain, int32_t(typeBase(d->suffixType)));
    } else {
        found = symtabChainFindTyped(chain, scVariable, d->dtype);
        if (found == nullptr) found = symtabChainFindTyped(chain, scField, d->dtype);
    }
    // An EXTERN declaration is completed whatever its type, which must then match.
    if (found == nullptr) {
        // Without this fallback a definition of another type would be taken for a new variable,
        // and matchExtern would not get to report the difference.
        SymbolRecord *var = symtabChainFindClass(chain, scVariable);
        if (var != nullptr && (var->attrs & saExtern)) found = var;
    }
    bool plain = d->qualifier == nullptr || d->qualifier == &symtab.globalNs;
    if (!plain) {
        if (found == nullptr) {
            diagError(131, true, nullptr);
        } else if (!d->redimExisting &&
                   (!(found->attrs & saExtern) || found->hashTable == nullptr ||
                    found->hashTable->owner != d->qualifier)) {
            diagError(158, false, nullptr);
        }
        return found;
    }
    if (found == nullptr) return nullptr;
    SymbolRecord *ns = namespaceOf(found);
    // A symbol from another namespace does not stand in the way of a new one here, so it is
    // ignored. REDIM is the exception, as it may resize an array declared further out.
    if (ns != nullptr && ns != symtab.currentContext && !d->redimExisting) return nullptr;
    return found;
}

static void readAlias(Declarator *d) {
    const char *alias = procParseAlias();
    if (alias == nullptr) return;
    // Copied into the declarator because the type and bounds steps still follow before the symbol
    // is created. hasAlias guards the buffer, which is not cleared between names.
    declCopyName(d->alias, alias);
    d->hasAlias = true;
}

// REDIM of an expression naming a dynamic array: the whole-array use.
static bool readExprTarget(Declarator *d) {
    int32_t saved = parser.exprFlags;
    // These flags let the expression parser accept an array without an index and stop before '('.
    // The bounds that follow are then left for the dimension step. The old flags are restored
    // right after the parse.
    parser.exprFlags = (parser.exprFlags | efNoArrayIndex) & ~efArrayNeedsIndex;
    SyntaxNode *tree = exprParse();
    parser.exprFlags = saved;
    // Only a whole array use whose child is a variable or a field names something that can be
    // resized. Other trees, and a failed parse, end in the error below.
    SyntaxNode *target = tree != nullptr && tree->kind == nkNidxArray ? tree->l : nullptr;
    SymbolRecord *sym = target != nullptr && (target->kind == nkVar || target->kind == nkField)
                            ? target->sym
                            : nullptr;
    if (sym == nullptr || !((sym->attrs & saDynamic) || (sym->attrs & saParamByDesc))) {
        diagError(54, true, nullptr);
        astDiscardTree(tree);
        return false;
    }
    // The tree now belongs to the declarator. declDimList either discards it or hands it on to
    // declVarFinish.
    d->exprTarget = tree;
    d->existing = sym;
    declCopyName(d->name, sym->id != nullptr ? sym->id : "");
    // The type comes from the array itself, so the type step in declDimList is skipped for such a
    // target.
    d->dtype = typeLow(sym->type);
    d->subtype = sym->subtype;
    d->length = sym->length;
    return true;
}

// REDIM of a field by its bare name inside a method: the field of THIS, as
// if written "this.name". Elsewhere a field is never the variable declared.
static void thisFieldTarget(Declarator *d) {
    SymbolRecord *field = d->existing;
    SymbolRecord *self = d->redimExisting ? exprThisVar() : nullptr;
    // Cleared first, so that outside a method, or for a field that is not an array, the field is
    // forgotten and the name can become a new variable.
    d->existing = nullptr;
    if (self == nullptr || field->var.dimCount == 0) return;
    // A field of fixed bounds is kept as the existing symbol so that the caller neither creates a
    // variable nor finishes one. When no type was given, the caller reports the error itself,
    // which is why it is left out here.
    d->existing = field;
    if (!(field->attrs & saDynamic)) {
        if (!d->noTypeGiven) diagError(54, false, nullptr);
        return;
    }
    // From here on the field is handled like an expression target, exactly as if the array had
    // been reached through readExprTarget.
    d->exprTarget = astMakeWholeArray(astComposeVarFieldRef(self, field, 0));
}

SymbolRecord *declDimList(uint32_t attrs, zqbool preserve, int32_t keyword, zqbool single) {
    // In a namespace or a structure body at module level there is no procedure to hold a local, so
    // the variables are made shared and static.
    if (symtab.currentContext != &symtab.globalNs && declAtModuleLevel())
        attrs |= saShared | saStatic;

    // BYREF in front of AS holds for the whole list, as in "DIM BYREF AS t a, b". In "DIM BYREF a
    // AS t, b AS t" it belongs to a alone, and b would need its own.
    bool firstByref = lexerEatToken(dkByref, lfCheckSuffix) != zqFalse;
    bool asFirst = false;
    uint32_t listType = typeNone;
    SymbolRecord *listSubtype = nullptr;
    int64_t listLength = 0;
    if (lexerTokenId(lfNone) == dkAs) {
        asFirst = true;
        lexerAdvance(lfCheckSuffix);
        // With the type in front, every name of the list starts from it. A later suffix or type of
        // its own is not accepted.
        declVarTypeAfterAs(&listType, &listSubtype, &listLength, firstByref, zqFalse);
        if (!firstByref) declCheckAbstractType(listType, listSubtype);
    }

    Declarator d;
    for (bool first = true;; first = false) {
        // One declarator serves the whole list, so what an earlier name left behind is reset
        // before each new one. The bounds must start as null, as declArrayDims writes only the
        // slots it reads.
        memset(d.bounds, 0, sizeof d.bounds);
        d.lookup.nodes.clear();
        d.suffixType = typeNone;
        d.dtype = listType;
        d.subtype = listSubtype;
        d.length = listLength;
        d.attrs = attrs;
        d.dimCount = 0;
        d.boundsKnown = zqTrue;
        d.hasAlias = false;
        d.fromSuffix = d.noTypeGiven = d.alreadyDeclared = false;
        d.exprTarget = nullptr;
        d.existing = nullptr;
        d.qualifier = nullptr;

        bool byref = asFirst ? firstByref : (first && firstByref);
        if (!asFirst && lexerEatToken(dkByref, lfCheckSuffix)) byref = true;
        if (byref) d.attrs |= saRefVar;
        // SHARED makes REDIM declare a variable of its own. Unknown bounds clear this flag later
        // for the same reason.
        d.redimExisting = keyword == dkRedim && !(attrs & saShared);

        // A namespace written in front of the name.
        int32_t startId = lexerTokenId(lfNone);
        if (startId == tkIdentifier || startId == '.')
            d.qualifier = identQualifiedDeclName(d.redimExisting ? 0x72 : 0x76);

        // The name, or for REDIM an expression naming the array.
        int32_t next = lexerLookaheadId(1, lfNone);
        // A plain name is followed by one of these tokens. "REDIM a(5)" therefore takes the name
        // path, while "REDIM p->a(5)" and "REDIM (x)(5)" are read as expressions.
        bool plainFollows = next == '(' || next == ',' || next == tkEof || next == tkEol ||
                            next == tkStatementSep || next == dkAs;
        if (d.redimExisting && d.qualifier == nullptr &&
            (lexerTokenId(lfNone) == '(' || !plainFollows)) {
            // The error has been reported already. Since it is not known where the target ends,
            // the rest of the statement is skipped and the list is given up.
            if (!readExprTarget(&d)) {
                parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
                return nullptr;
            }
        } else {
            LexToken *tok = declToken();
            if (declReadName(d.name, d.qualifier != nullptr, false) == dnOk) {
                lexerCheckSuffix(lfCheckSuffixDialect);
                if ((tok->dtype & 0x80000000u) == 0 && tok->suffix != 0)
                    d.suffixType = uint32_t(tok->dtype);
                // The lookup chain is copied because parsing the bounds and the type moves the
                // lexer on, while findExisting needs the symbols of this name afterwards.
                declCopyLookup(d.qualifier != nullptr
                                   ? symtabLookupIn(d.qualifier, d.name, zqFalse, zqFalse)
                                   : tok->lookup,
                               &d.lookup);
            }
            // A name that failed is skipped too, but never the end of the statement.
            if (!declAtStatementEnd()) lexerAdvance(lfNone);
        }

        if (d.suffixType != typeNone) {
            // A suffix after a type in front is an error and is dropped, so the type of the list
            // stays in force. Otherwise the suffix sets type and length until an AS replaces them.
            if (asFirst) {
                diagError(17, false, nullptr);
                d.suffixType = typeNone;
            } else {
                d.dtype = d.suffixType;
                d.length = symtabTypeSize(d.dtype, nullptr);
                d.fromSuffix = true;
            }
        }

        // Dimensions.
        if (single || lexerTokenId(lfNone) != '(') {
            if (d.exprTarget == nullptr) {
                // REDIM needs dimensions. Other keywords drop the dynamic attribute here, which
                // COMMON and the dynamic array option set before it was known whether the name is
                // an array.
                if (keyword == dkRedim) {
                    diagError(63, false, nullptr);
                    d.dimCount = -1;
                } else {
                    d.attrs &= ~saDynamic;
                }
            }
        } else {
            lexerAdvance(lfNone);
            // Arrays of references are not accepted. The reference attribute is removed, so the
            // declaration goes on as an array of values.
            if (d.attrs & saRefVar) {
                diagError(322, false, nullptr);
                d.attrs &= ~saRefVar;
            }
            if (lexerTokenId(lfNone) == ')') {
                // Empty parentheses declare a dynamic array whose number of dimensions is settled
                // by a later REDIM.
                d.dimCount = -1;
                d.boundsKnown = zqFalse;
                d.attrs |= saDynamic;
            } else {
                d.dimCount = declArrayDims(d.bounds, &d.boundsKnown);
                if (!d.boundsKnown) {
                    d.attrs |= saDynamic;
                } else if ((d.attrs & saCommon) ||
                           ((d.attrs & saExtern) && (d.attrs & saDynamic))) {
                    diagError(136, false, nullptr);
                    discardBounds(&d);
                    d.dimCount = -1;
                    d.boundsKnown = zqFalse;
                }
            }
            if (!lexerEatToken(')', lfNone)) {
                diagError(7, false, nullptr);
                parseRecoverTo(')', zqTrue, lfNone, zqFalse);
            }
            // Nothing can be resized without bounds, so "REDIM a()" and "REDIM a(ANY)" declare an
            // array instead.
            if (!d.boundsKnown) d.redimExisting = false;
        }

        if (d.attrs & (saExtern | saPublic)) readAlias(&d);

        // The type.
        if (!asFirst && d.exprTarget == nullptr) {
            if (lexerTokenId(lfNone) == dkAs) {
                // With both a suffix and AS the error is reported and AS wins, as the type read
                // below overwrites the one from the suffix.
                if (d.suffixType != typeNone) {
                    diagError(17, false, nullptr);
                    d.suffixType = typeNone;
                }
                lexerAdvance(lfCheckSuffix);
                declVarTypeAfterAs(&d.dtype, &d.subtype, &d.length,
                                   (d.attrs & saRefVar) != 0 ? zqTrue : zqFalse, zqFalse);
                if (!(d.attrs & saRefVar)) declCheckAbstractType(d.dtype, d.subtype);
                d.fromSuffix = false;
            } else if (d.suffixType == typeNone) {
                // In a dialect with default types the name alone determines the type. It is stored
                // even for REDIM, because findExisting searches by it first.
                if (declHas(featDefTypeSuffixes)) {
                    d.dtype = uint32_t(symtabDefaultTypeOf(d.name));
                    d.length = symtabTypeSize(d.dtype, nullptr);
                    d.fromSuffix = true;
                }
                // REDIM may leave the type out and take it from the array found below, so the
                // error for a missing type waits until the search has been made.
                if (d.redimExisting) {
                    d.noTypeGiven = true;
                } else if (!declHas(featDefTypeSuffixes)) {
                    diagErrorNeedsDialect(featDefTypeSuffixes, 147, nullptr);
                    d.dtype = btInteger;
                    d.length = symtabTypeSize(btInteger, nullptr);
                }
            }
        }

        if (d.exprTarget == nullptr) {
            // The search runs after the type step because it compares types. A field is then
            // either turned into a use through THIS or forgotten.
            d.existing = findExisting(&d);
            if (d.existing != nullptr && d.existing->symClass == scField) thisFieldTarget(&d);
        }

        if (d.noTypeGiven) {
            SymbolRecord *ex = d.existing;
            // The elements keep the type they were declared with. If a symbol was found that is
            // not an array, or nothing was found in a dialect without default types, the missing
            // type is reported and INTEGER is used.
            if (ex != nullptr && (ex->symClass == scVariable || ex->symClass == scField) &&
                ex->var.dimCount != 0) {
                d.dtype = typeLow(ex->type);
                d.subtype = ex->subtype;
                d.length = ex->length;
                if (!(ex->attrs & (saDynamic | saParamByDesc))) diagError(54, false, nullptr);
            } else if (ex != nullptr || !declHas(featDefTypeSuffixes)) {
                diagErrorNeedsDialect(featDefTypeSuffixes, 147, nullptr);
                d.dtype = btInteger;
                d.length = symtabTypeSize(btInteger, nullptr);
            }
        }

        // Bounds.
        if (d.dimCount > 0 && d.boundsKnown) {
            SymbolRecord *ex = d.existing;
            // DIM with bounds after a COMMON declaration of the same array acts like REDIM: the
            // array is made dynamic before the bounds are evaluated, and declareOrReuse then
            // returns the COMMON symbol.
            if (keyword == dkDim && ex != nullptr && (ex->attrs & saCommon) &&
                ex->var.dimCount != 0) {
                d.attrs |= saDynamic;
                d.redimExisting = true;
            }
            boundsEvaluate(&d);
            if (d.attrs & saDynamic) {
                // boundsEvaluate may just have made the array dynamic because of a bound that is
                // not constant, so the attribute is tested only after that call.
                checkEllipsisDynamic(&d);
            } else if (!symtabCheckArraySize(d.dimCount, d.dims, d.length,
                                             !(d.attrs & (saShared | saStatic)))) {
                diagError(50, false, nullptr);
                d.dimCount = 1;
                d.dims[0] = {0, 0};
            }
        } else if (d.dimCount == 0 && !(d.attrs & (saShared | saStatic)) &&
                   d.length > core.optionValues.stackSize) {
            // A single local variable larger than the configured stack gets only a warning, and
            // the declaration goes on.
            diagWarning(24, nullptr, 0, nullptr);
        }

        if ((d.attrs & saCommon) &&
            (symtabTypeHasCtor(d.dtype, d.subtype) || symtabTypeHasDtor(d.dtype, d.subtype)))
            diagError(270, true, nullptr);

        // Bounds of a dynamic array are applied by code that runs, so this is allowed only where
        // executable statements are. REDIM was tested for that in declDimStatement before the list
        // began.
        if ((d.attrs & saDynamic) && d.boundsKnown && d.dimCount > 0 && keyword != dkRedim &&
            !compoundAllowed(ccExecutable)) {
            discardBounds(&d);
            astDiscardTree(d.exprTarget);
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return nullptr;
        }
        checkConstDynamic(d.existing);

        // An expression target needs no declaration, as its symbol exists already. Both this and
        // the next case can leave sym null after an error that has been reported.
        SymbolRecord *sym = d.exprTarget != nullptr ? d.existing : nullptr;
        // A field of fixed bounds was reported above.
        if (d.exprTarget == nullptr && (d.existing == nullptr || d.existing->symClass != scField))
            sym = declareOrReuse(&d, keyword);
        if (d.exprTarget != nullptr) d.alreadyDeclared = true;
        if (sym == nullptr) {
            // One failed name does not end the list: its bounds are released and the loop goes on
            // after the comma.
            discardBounds(&d);
        } else if (keyword != dkExtern) {
            DeclVarInput in{sym, d.alreadyDeclared, single, keyword, preserve, d.dimCount,
                            d.boundsKnown, d.bounds, d.exprTarget};
            // The tree now belongs to the input of declVarFinish. Clearing the field before the
            // call keeps the discard further down from releasing it a second time.
            d.exprTarget = nullptr;
            if (!declVarFinish(&in)) {
                discardBounds(&d);
                parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
                return nullptr;
            }
        } else {
            // EXTERN builds nothing; an initialiser is refused.
            discardBounds(&d);
            if (declAtAssign()) declVarInitializer(sym, true, nullptr);
        }
        astDiscardTree(d.exprTarget);

        // Only a call for a single variable gets a symbol back, and it returns before a comma is
        // looked at. For a list the result is null after success too, so it says nothing about
        // failure.
        if (single) return sym;
        if (!lexerEatToken(',', lfNone)) break;
    }
    return nullptr;
}

// ---- the statement ----

zqbool declDimStatement(uint32_t prefixAttrs) {
    int32_t keyword = lexerTokenId(lfNone);
    uint32_t attrs = prefixAttrs;
    zqbool preserve = zqFalse;
    auto prefixCheck = [&attrs]() {
        // PUBLIC and PRIVATE in front are accepted for DIM but not for EXTERN, REDIM and COMMON,
        // which call this helper. The attributes are captured by reference, so the change reaches
        // the list.
        if (attrs & (saPublic | saPrivate)) {
            diagError(216, false, nullptr);
            attrs &= ~saPublic;
        }
    };
    switch (keyword) {
    case dkExtern:
        // Returns with nothing consumed when a string follows, so the caller can try the statement
        // as something other than a variable declaration.
        if (prefixAttrs == 0 && isStringToken(lexerLookaheadId(1, lfNone))) return zqFalse;
        // Inside a procedure EXTERN cannot refer to another module. The variable then goes on as a
        // static local, without the extern and shared attributes.
        if (declRequireModuleLevel()) attrs |= saShared | saStatic | saExtern;
        else attrs = (attrs & ~(saShared | saExtern)) | saStatic;
        prefixCheck();
        lexerAdvance(lfCheckSuffix);
        break;
    case dkStatic:
        if (!compoundAllowed(ccDeclaration)) {
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        attrs |= saStatic;
        lexerAdvance(lfCheckSuffix);
        // "STATIC VAR x = 1" infers its type, so it goes to the parser for VAR, with the static
        // attribute passed along.
        if (lexerTokenId(lfNone) == dkVar) {
            declVarStatement(attrs);
            return zqTrue;
        }
        break;
    case dkVar:
        declVarStatement(attrs);
        return zqTrue;
    case dkRedim:
        // REDIM runs code, so it is held to the places of executable statements, while DIM and
        // STATIC need only a place for declarations.
        if (!compoundAllowed(ccExecutable)) {
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        attrs |= saDynamic;
        prefixCheck();
        lexerAdvance(lfCheckSuffix);
        if (lexerEatToken(dkPreserve, lfCheckSuffix)) preserve = zqTrue;
        break;
    case dkCommon:
        // COMMON arrays are dynamic from the start. For a name without parentheses declDimList
        // takes the attribute away again.
        if (declRequireModuleLevel()) attrs |= saStatic | saDynamic | saCommon;
        else attrs = (attrs & ~saCommon) | saStatic | saDynamic;
        prefixCheck();
        lexerAdvance(lfCheckSuffix);
        break;
    default: // DIM
        if (!compoundAllowed(ccDeclaration)) {
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        lexerAdvance(lfCheckSuffixDialect);
        break;
    }

    // The option applies to every declaration, whether it holds arrays or not, and declDimList
    // removes the attribute from plain variables.
    if (core.dynamicArrays) attrs |= saDynamic;
    if (attrs & saExtern) {
        // IMPORT is consumed on each target, because the token test stands first, but it has an
        // effect only on Windows and Cygwin.
        if (lexerEatToken(dkImport, lfCheckSuffix) &&
            (core.optionValues.targetOs == osWin32 || core.optionValues.targetOs == osCygwin))
            attrs |= saImport;
    } else if (lexerEatToken(dkShared, lfCheckSuffix)) {
        // SHARED inside a procedure is not accepted; the variable is then static without being
        // shared.
        if (declRequireModuleLevel()) attrs |= saShared | saStatic;
        else attrs |= saStatic;
    }
    // This flag on the current procedure makes each variable declared in it static, whatever
    // keyword was used, so it is added after the keyword's own attributes.
    if (parser.currentProc != nullptr && (parser.currentProc->procFlags & pfStaticMember))
        attrs |= saStatic;
    declDimList(attrs, preserve, keyword, zqFalse);
    return zqTrue;
}
