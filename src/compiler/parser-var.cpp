// parser-var: names that denote storage: variables (made on first use where
// no declaration exists), array elements from the declared bounds or through
// a descriptor, whole arrays, members of structures through '.', '->' and
// WITH, fields of the current method's object, characters of strings and
// elements behind pointers with '[ ]', and the targets of statements.
#include <string>

#include "ast-expr.h"
#include "ast-helpers.h"
#include "diag.h"
#include "lex.h"
#include "parser-expr.h"
#include "symb-array.h"
#include "symb-lookup.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-mangle.h"
#include "symb-type.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

// ---- implicit variables ----

static const char *tokenName() {
    return lexerCurrent->current->text;
}

// typeLow keeps the pointer depth (isProcPtr relies on that), so a pointer to a structure fails
// this test. Such a value takes the '->' or '[ ]' route, not '.'.
static bool isStructType(uint32_t dtype, const SymbolRecord *subtype) {
    return typeLow(dtype) == btStruct && subtype != nullptr;
}

// A variable made on first use: DEF type of the first letter, or the suffix's.
static SymbolRecord *implicitVariable(const char *name, uint32_t suffixType) {
    // Static storage comes from either of two conditions: the current procedure carries
    // pfStaticMember, or the code stands at scope level 0 while a context other than the global
    // namespace is current.
    uint32_t attrs = 0;
    SymbolRecord *proc = parser.currentProc;
    if (proc != nullptr && (proc->procFlags & pfStaticMember) != 0) attrs |= saStatic;
    if (parser.scopeLevel == 0 && symtab.currentContext != &symtab.globalNs) attrs |= saStatic;
    uint32_t dtype;
    if (suffixType == typeNone) {
        dtype = uint32_t(symtabDefaultTypeOf(name));
    } else {
        // saSuffixed records that the type was written at the name and not taken from the default
        // for its first letter.
        dtype = suffixType;
        attrs |= saSuffixed;
    }
    // One decision steers two places that must agree: the scope the symbol is created in and the
    // spot its declaration goes to. A variable of the scope block is declared right here; one at
    // procedure level is declared at the procedure's start, so that a later use outside the block
    // still finds it.
    bool inPlace = exprDialectHas(featScopeBlocks) && exprFlagSet(efInScopeBlock);
    SymbolRecord *var =
        symtabCreateVariable(name, nullptr, dtype, nullptr, 0, 0, nullptr, attrs, inPlace ? 0 : vcoProcLevel);
    // When the name can't be created, error 4 is reported and a variable with a generated name
    // takes its place, so the caller can go on parsing. Null comes back only if that second
    // attempt fails too.
    if (var == nullptr) {
        std::string text = name;
        diagErrorAt(4, text.c_str(), 0, 0, nullptr);
        var = symtabCreateVariable(symtabNewTempName(0), nullptr, dtype, nullptr, 0, 0, nullptr,
                                   attrs, vcoKeepCase | (inPlace ? 0 : vcoProcLevel));
        if (var == nullptr) return nullptr;
    }
    SyntaxNode *decl = astMakeDecl(var, zqTrue);
    if (decl != nullptr) {
        if (inPlace) astAddStatement(decl);
        else astAddAtProcStart(decl);
    }
    return var;
}

// The namespace a symbol was created in.
static SymbolRecord *ownerOf(const SymbolRecord *sym) {
    return sym->hashTable != nullptr ? sym->hashTable->owner : nullptr;
}

SyntaxNode *exprVarByName(LookupResult *chain, zqbool indexRequired) {
    LexToken *tok = lexerCurrent->current;
    // In this dialect a keyword without a suffix is no variable. Null is returned with the token
    // still current, so the caller can try another reading of it.
    if (exprIsQb() && lexerTokenClass(lfNone) == tcKeyword && tok->suffix == 0) return nullptr;
    bool rules = exprDialectHas(featSuffixRules);
    uint32_t suffixType = tok->suffix != 0 ? uint32_t(tok->dtype) : typeNone;
    SymbolRecord *var;
    // Under suffix rules one name can stand for several variables that differ in type, so the
    // lookup needs a type: the written suffix, or else the default type of the name. Without these
    // rules the name alone decides and the suffix is merely checked.
    if (rules) {
        if (suffixType == typeNone) var = symtabChainFindVarBySuffix(chain, symtabDefaultTypeOf(tokenName()));
        else var = symtabChainFindVarByType(chain, int32_t(typeBase(suffixType)));
    } else {
        lexerCheckSuffix(lfName);
        // The suffix is read again after lexerCheckSuffix, so the type used is that of the token
        // as the check left it.
        suffixType = tok->suffix != 0 ? uint32_t(tok->dtype) : typeNone;
        var = symtabChainFindClass(chain, scVariable);
    }
    if (var == nullptr) {
        std::string name = tokenName();
        if (core.explicitVars != zqFalse) {
            // Reported once per name; later uses get a neutral value, so they
            // do not turn into "Expected expression" errors either.
            diagErrorOnce(42, name.c_str());
            lexerAdvance(lfName);
            // An index or argument list after the unknown name is skipped as well, since the zero
            // that stands in for the variable can't take one.
            if (lexerTokenId(lfNone) == tokLParen) {
                lexerAdvance(lfNone);
                parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
            }
            return exprIntZero();
        }
        if (rules) {
            // The typed lookup failed, but a variable of that name may exist with another type. If
            // it belongs to another context, error 131 is reported before the new variable is
            // made.
            SymbolRecord *other = symtabChainFindClass(chain, scVariable);
            if (other != nullptr && ownerOf(other) != symtab.currentContext) diagError(131, false, nullptr);
        }
        var = implicitVariable(name.c_str(), suffixType);
        if (var == nullptr) {
            lexerAdvance(lfName);
            return nullptr;
        }
        // A variable that comes into being in the middle of an expression is read before anything
        // was assigned to it by name, hence the warning.
        if (exprFlagSet(efInExpression) && exprDialectHas(featScopeBlocks))
            diagWarning(11, name.c_str(), 0, nullptr);
    }
    return exprVarAccess(var, indexRequired);
}

// ---- indexes ----

// One index expression converted to integer; 0 after its error.
static SyntaxNode *indexExpr() {
    // The result is never null: a missing, pointer-typed or unconvertible index is reported and
    // replaced by zero, so linearIndex can build its sums without testing each operand.
    SyntaxNode *index = exprParseCallArg(0);
    if (index == nullptr) {
        diagError(9, false, nullptr);
        return exprIntZero();
    }
    if (typePtrDepth(index->dtype) > 0) {
        diagError(151, false, nullptr);
        astDiscardTree(index);
        return exprIntZero();
    }
    // A null result leaves the unconverted tree with this function, which then has to discard it.
    SyntaxNode *converted = astMakeConversion(btInteger, nullptr, index, 0, nullptr);
    if (converted == nullptr) {
        diagError(151, false, nullptr);
        astDiscardTree(index);
        return exprIntZero();
    }
    return converted;
}

static SyntaxNode *intConst(int64_t value) {
    return astMakeIntConst(value, btInteger, nullptr);
}

static SyntaxNode *addInts(SyntaxNode *a, SyntaxNode *b) {
    return astMakeBinOp(opAdd, a, b, nullptr, bopResultReg);
}

static SyntaxNode *mulInts(SyntaxNode *a, SyntaxNode *b) {
    return astMakeBinOp(opMul, a, b, nullptr, bopResultReg);
}

// An integer field of the descriptor that base points at.
static SyntaxNode *descField(SyntaxNode *base, int64_t offset) {
    // The base is turned into a byte pointer first so that offset counts bytes. The base tree
    // becomes part of the result, which is why linearIndex passes a fresh copy for each field it
    // reads.
    return astMakeDeref(astMakeBinOp(opAdd, astMakeConversion(typeAddPtr(btByte), nullptr, base, convNoCheck, nullptr),
                                     intConst(offset), nullptr, bopResultReg),
                        btInteger, nullptr, 0);
}

// The index list after '(' of an array with the given dimensions: the
// linear element number times the element length. desc (or null) is the
// address of the descriptor whose dimension records hold the bounds.
static SyntaxNode *linearIndex(SymbolRecord *sym, SyntaxNode *desc, int64_t elemLen) {
    // The element number is built from left to right: multiply what has been gathered by the
    // element count of the next dimension, then add its index. For a(0 to 2, 0 to 3) with 8-byte
    // elements, a(1, 2) gives (1 * 4 + 2) * 8 = 48. Lower bounds are not subtracted, so the offset
    // counts from the element whose indexes are all zero, whether or not the array has one.
    const ArrayDescLayout &layout = symtabArrayLayout;
    int32_t dimCount = sym->var.dimCount;
    SyntaxNode *value = nullptr;
    int32_t given = 0;
    for (;;) {
        SyntaxNode *index = indexExpr();
        // Surplus indexes are detected here for arrays with fixed bounds; with a descriptor the
        // number given is checked after the loop.
        bool beyond = desc == nullptr && (given >= dimCount || sym->var.dims == nullptr);
        if (beyond) {
            // On an array with recorded dimensions, the error is tied to the first surplus index.
            // Further ones are still parsed, to reach the ')', but dropped, so a(1, 2, 3, 4) on a
            // two-dimensional array gives one error.
            if (given == dimCount || (sym->var.dims == nullptr && given == 0)) diagError(36, false, nullptr);
            astDiscardTree(index);
            index = exprIntZero();
        } else if (desc != nullptr) {
            // Offset of this dimension's record within the descriptor. The element count sits at
            // the record's start and the lower bound dimLbound bytes further on.
            int64_t entry = layout.dimTable + int64_t(given) * layout.dimEntrySize;
            if (coreOptionGet(optArrayBoundCheck) != 0) {
                // The upper bound as lbound + elements - 1: an array without
                // elements (never dimensioned, erased) has a count of 0 there,
                // whatever its bounds say, so every index is outside it.
                SyntaxNode *lower = descField(astCopyTree(desc), entry + layout.dimLbound);
                // With a lower bound of 1 and 10 elements the upper bound is 1 + 10 - 1 = 10. With
                // a lower bound of 5 and no elements it is 4, below the lower bound, and no index
                // can pass.
                SyntaxNode *upper = astMakeBinOp(opSub, addInts(astCopyTree(lower), descField(astCopyTree(desc), entry)),
                                                 intConst(1), nullptr, bopResultReg);
                index = astMakeBoundCheckHere(index, lower, upper);
            }
            // The count comes from the descriptor at run time, since the dimensions may change
            // while the program runs. The index of this dimension is added after the
            // multiplication, at the end of the loop body.
            if (value != nullptr) value = mulInts(value, descField(astCopyTree(desc), entry));
        } else {
            const ArrayDim &dim = sym->var.dims[given];
            // An open upper bound has no value to compare with, so such a dimension gets no check.
            if (coreOptionGet(optArrayBoundCheck) != 0 && dim.upper != arrayDimOpenBound) {
                SyntaxNode *checked = astMakeBoundCheckHere(index, intConst(dim.lower), intConst(dim.upper));
                // Null means that no check could be built for this index. It is reported, and the
                // lower bound takes over as an index that lies within the dimension.
                if (checked == nullptr) {
                    diagError(92, false, nullptr);
                    checked = intConst(dim.lower);
                }
                index = checked;
            }
            if (value != nullptr) {
                // Both bounds are inclusive: -1 to 3 holds 3 - (-1) + 1 = 5 elements. An open
                // bound has no count, so 1 is used to keep the multiplication harmless.
                int64_t count = dim.upper == arrayDimOpenBound ? 1 : dim.upper - dim.lower + 1;
                value = mulInts(value, intConst(count));
            }
        }
        value = value == nullptr ? index : addInts(value, index);
        given++;
        if (lexerTokenId(lfNone) != tokComma) break;
        lexerAdvance(lfNone);
    }
    if (desc != nullptr) {
        // The first access of an array whose dimensions are not known yet fixes their count.
        symtabCheckDimCount(sym, given);
        // A count of -1 stands for dimensions not known yet. Once it is set here, later accesses
        // are measured against the number of indexes given in this one.
        if (sym->var.dimCount == -1) sym->var.dimCount = given;
        // The loop used copies of desc, so the tree handed in is still whole and is released here.
        // Callers must not use it afterwards.
        astDiscardTree(desc);
    } else if (given < dimCount) {
        // Too few indexes on a fixed array; too many were reported inside the loop.
        diagError(36, false, nullptr);
    }
    if (value == nullptr) value = exprIntZero();
    return mulInts(value, intConst(elemLen));
}

static void closeParen() {
    if (lexerEatToken(tokRParen, lfNone) != zqFalse) return;
    diagError(7, false, nullptr);
    parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
}

static int64_t elementLength(const SymbolRecord *sym) {
    // A declared length takes precedence, as for a STRING * n element, whose size the type alone
    // doesn't tell. Zero means none was recorded.
    if (sym->length > 0) return sym->length;
    return symtabTypeSize(sym->type, sym->subtype);
}

// The address of the descriptor of an array accessed through one.
static SyntaxNode *descriptorAddress(SymbolRecord *sym) {
    // A parameter passed by descriptor already holds the descriptor's address, so its value is
    // read. Otherwise the descriptor is a variable of its own and its address is taken; null tells
    // that the array has none.
    if ((sym->attrs & saParamByDesc) != 0) return astMakeVar(sym, 0, typeAddPtr(btAny), nullptr);
    SymbolRecord *desc = sym->var.descriptor;
    if (desc == nullptr) return nullptr;
    return astMakeAddrOf(astMakeVar(desc, 0, desc->type, desc->subtype));
}

// Whether the variable holds the address of its value.
static bool holdsAddress(const SymbolRecord *sym) {
    return (sym->attrs & (saParamByRef | saImport | saRefVar)) != 0;
}

static bool isProcPtr(uint32_t dtype) {
    // Exactly one pointer level: a pointer to a procedure pointer doesn't count and can't be
    // called directly.
    return typeLow(dtype) == btFunction + typePtrLevel;
}

// The element of sym at the byte offset given by index (or the variable
// itself for a null index). An array element reached through an address
// keeps sym on its DEREF, as an IDX does: the declared length of a
// STRING * n, ZSTRING * n or WSTRING * n element is that of its array.
static SyntaxNode *elementNode(SymbolRecord *sym, SyntaxNode *index, bool viaDescriptor) {
    // The address is formed in one of three ways: through the descriptor's data pointer, through
    // the address that the variable holds, or, for plain storage, as a VAR or IDX node with no
    // explicit address.
    SyntaxNode *at = nullptr;
    if (viaDescriptor) {
        SyntaxNode *desc = descriptorAddress(sym);
        SyntaxNode *data = astMakeDeref(desc, typeAddPtr(btByte), nullptr, 0);
        // Data is typed as a byte pointer while the offset is added, because linearIndex has
        // already multiplied by the element length. Adding it to a pointer of the element type
        // would scale it twice.
        at = index != nullptr ? astMakeBinOp(opAdd, data, index, nullptr, bopResultReg) : data;
        at = astMakeConversion(typeAddPtr(sym->type), sym->subtype, at, convNoCheck, nullptr);
    } else if (holdsAddress(sym)) {
        at = astMakeVar(sym, 0, typeNone, nullptr);
        if (index != nullptr) {
            at = astMakeConversion(typeAddPtr(btByte), nullptr, at, convNoCheck, nullptr);
            at = astMakeBinOp(opAdd, at, index, nullptr, bopResultReg);
            at = astMakeConversion(typeAddPtr(sym->type), sym->subtype, at, convNoCheck, nullptr);
        }
    }
    if (at != nullptr) {
        SyntaxNode *element = astMakeDeref(at, sym->type, sym->subtype, 0);
        // astMakeDeref may hand back a node of another kind, so the kind is tested before sym is
        // set on it. A variable reached through an address without an index keeps the node as it
        // was made.
        if (element->kind == nkDeref && (viaDescriptor || index != nullptr)) element->sym = sym;
        return element;
    }
    SyntaxNode *var = astMakeVar(sym, 0, sym->type, sym->subtype);
    if (index == nullptr) return var;
    return astMakeIndex(var, index);
}

SyntaxNode *exprVarAccess(SymbolRecord *sym, zqbool indexRequired) {
    // The error doesn't end the access: parsing goes on with the symbol, so the rest of the
    // statement is still consumed.
    if (symtabIsVisibleHere(sym) == zqFalse) diagError(202, false, nullptr);
    lexerAdvance(lfName);
    // A dimension count of -1, not known yet, also counts as an array. So does a parameter passed
    // by descriptor, whatever its count.
    bool isArray = sym->var.dimCount != 0 || (sym->attrs & saParamByDesc) != 0;
    bool viaDescriptor = (sym->attrs & saParamByDesc) != 0 ||
                         ((sym->attrs & saDynamic) != 0 && sym->var.descriptor != nullptr);
    SyntaxNode *index = nullptr;
    if (lexerTokenId(lfNone) == tokLParen && !exprFlagSet(efNoArrayIndex)) {
        // For 'a()' the whole array is returned with both parentheses still unread, so the caller
        // has to consume them. On a variable that is no array they are left as well, for a call
        // through a procedure pointer.
        if (lexerLookaheadId(1, lfNone) == tokRParen) {
            if (isArray) return astMakeWholeArray(astMakeVar(sym, 0, sym->type, sym->subtype));
        } else if (isArray) {
            lexerAdvance(lfNone);
            SyntaxNode *desc = viaDescriptor ? descriptorAddress(sym) : nullptr;
            // linearIndex releases desc, so elementNode later builds its own descriptor address.
            index = linearIndex(sym, desc, elementLength(sym));
            // The ')' has to be consumed before the tests for '.' and for the postfix operators
            // further down.
            closeParen();
        } else if (!isProcPtr(sym->type)) {
            // Parentheses after a plain variable are an error, and the list is skipped. A
            // procedure pointer is exempt: its '(' stays current and starts the call in
            // exprPostfixOps.
            diagError(72, true, nullptr);
            lexerAdvance(lfNone);
            parseRecoverTo(tokRParen, zqTrue, lfNone, zqFalse);
        }
    } else if (isArray) {
        if (indexRequired == zqFalse) return astMakeWholeArray(astMakeVar(sym, 0, sym->type, sym->subtype));
        diagError(73, true, nullptr);
        if (viaDescriptor) index = exprIntZero();
    }
    SyntaxNode *node = elementNode(sym, index, viaDescriptor && index != nullptr);
    if (lexerTokenId(lfNone) == tokDot) {
        if (!isStructType(node->dtype, node->subtype)) {
            diagError(265, true, nullptr);
            parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
            return node;
        }
        lexerAdvance(lfNoDottedJoin);
        SyntaxNode *member = exprUdtMember(node->dtype, node->subtype, astMakeAddrOf(node), indexRequired, 0);
        // A whole array takes no postfix operators, so it is returned as it is, like a null
        // result.
        if (member == nullptr || member->kind == nkNidxArray) return member;
        node = member;
    }
    // With a '(' next, a procedure pointer is called at once, without looking for '->' or '[ ]'
    // first.
    bool call = isProcPtr(node->dtype) && lexerTokenId(lfNone) == tokLParen;
    return exprPostfixOps(node, call ? zqTrue : zqFalse, indexRequired);
}

// ---- members ----

SymbolRecord *exprMemberId(SymbolRecord *udt) {
    if (udt == nullptr) {
        diagError(265, true, nullptr);
        return nullptr;
    }
    int32_t cls = lexerTokenClass(lfNone);
    // Keywords and operator tokens are accepted too: after a '.', a word is taken as a member name
    // even where it has another meaning elsewhere.
    if (cls != tcIdentifier && cls != tcKeyword && cls != tcSharedKeyword && cls != tcOperator) {
        diagError(14, false, nullptr);
        return nullptr;
    }
    int32_t id = lexerTokenId(lfNone);
    if (id == tokConstructor) return symtabUdtAnyCtor(udt);
    if (id == tokDestructor) return symtabUdtDtor(udt);
    std::string name = tokenName();
    LookupResult *found = symtabLookupIn(udt, name.c_str(), zqFalse, zqTrue);
    // The first symbol of a usable class wins, over the lookup results and then over the symbols
    // that share a name within each. On success the name stays the current token, because the
    // callers advance in different ways; when nothing is found it is consumed here.
    for (LookupResult *r = found; r != nullptr; r = r->next) {
        for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
            switch (sym->symClass) {
            case scVariable:
            case scConstant:
            case scEnum:
            case scField:
                if (symtabIsVisibleHere(sym) == zqFalse) diagError(202, false, nullptr);
                return sym;
            case scProc: return sym;
            default: break;
            }
        }
    }
    diagErrorOnce(18, name.c_str());
    lexerAdvance(lfNone);
    return nullptr;
}

// The FIELD of field in the structure at address + offset.
static SyntaxNode *fieldAt(SyntaxNode *address, SyntaxNode *offset, SymbolRecord *field,
                           uint32_t outerConst) {
    // Takes over both trees. The offset is added in bytes, and the const bits of the enclosing
    // structure are merged into the field's type, so a field of a const structure is const as
    // well.
    SyntaxNode *at = astMakeConversion(typeAddPtr(btByte), nullptr, address, convNoCheck, nullptr);
    at = astMakeBinOp(opAdd, at, offset, nullptr, bopResultReg);
    uint32_t dtype = field->type | outerConst;
    at = astMakeConversion(typeAddPtr(dtype), field->subtype, at, convNoCheck, nullptr);
    return astMakeField(astMakeDeref(at, dtype, field->subtype, 0), field);
}

// The element of an array field read last while a caller watches, with the
// whole field it lies in (a copy of the structure's address and the field).
static struct {
    // A count, not a flag, so that watches can be nested. There is a single slot for the element,
    // though, and an inner watch clears what an outer one had recorded.
    int32_t watchers;
    const SyntaxNode *element;
    SyntaxNode *whole;
} fieldArrayWatch;

static void fieldArrayForget() {
    astDiscardTree(fieldArrayWatch.whole);
    fieldArrayWatch.whole = nullptr;
    fieldArrayWatch.element = nullptr;
}

void exprFieldArrayWatch() {
    // Each call is to be paired with one exprFieldArrayTake; the count stays raised otherwise and
    // whole-field copies go on being built.
    fieldArrayWatch.watchers++;
    fieldArrayForget();
}

SyntaxNode *exprFieldArrayTake(const SyntaxNode *element) {
    if (fieldArrayWatch.watchers > 0) fieldArrayWatch.watchers--;
    SyntaxNode *whole = nullptr;
    // The node's identity decides, not its contents: the caller gets the field only if its
    // expression is the very element read last, with no conversion or operator around it. The
    // returned tree then belongs to the caller; clearing the slot first keeps fieldArrayForget
    // from discarding it.
    if (element != nullptr && element == fieldArrayWatch.element) {
        whole = fieldArrayWatch.whole;
        fieldArrayWatch.whole = nullptr;
    }
    fieldArrayForget();
    return whole;
}

// An element just read: the watcher learns its whole field (when there is one).
static SyntaxNode *fieldArrayElement(SyntaxNode *element, SyntaxNode *whole) {
    // A null whole means that nobody was watching when the field was read, so there is nothing to
    // record.
    if (whole == nullptr) return element;
    fieldArrayForget();
    fieldArrayWatch.element = element;
    fieldArrayWatch.whole = whole;
    return element;
}

// The FIELD of field in the structure at address + its offset; an array
// field takes its index.
static SyntaxNode *fieldAccess(SyntaxNode *address, SymbolRecord *field, uint32_t outerConst,
                               zqbool indexRequired) {
    SyntaxNode *offset = intConst(field->offset);
    bool isArray = field->var.dimCount != 0;
    bool wholeArray = false;
    // What an element of this field leaves for the watcher; any other field
    // read after an element hides that element.
    SyntaxNode *whole = nullptr;
    // The index expressions parsed below may read array fields themselves and fill the slot. The
    // outer element is recorded after them, so it is the one that remains.
    if (fieldArrayWatch.watchers > 0) fieldArrayForget();
    if (isArray) {
        if (lexerTokenId(lfNone) != tokLParen || exprFlagSet(efNoArrayIndex)) {
            // The error is reported, yet the whole array is still returned, so callers that
            // require an index can receive one.
            if (indexRequired != zqFalse) diagError(73, true, nullptr);
            wholeArray = true;
        } else if (lexerLookaheadId(1, lfNone) == tokRParen) {
            // As with variables, '()' is left for the caller to consume.
            wholeArray = true;
        } else if ((field->attrs & saDynamic) != 0 && field->var.descriptor != nullptr) {
            // A dynamic array field: bounds and data come from the descriptor
            // embedded in the structure.
            if (fieldArrayWatch.watchers > 0)
                whole = fieldAt(astCopyTree(address), intConst(field->offset), field, outerConst);
            lexerAdvance(lfNone);
            // Any copy for the watcher has to be made before this point, since address now becomes
            // part of the descriptor's tree.
            SyntaxNode *desc = astMakeConversion(typeAddPtr(btByte), nullptr, address, convNoCheck, nullptr);
            desc = astMakeBinOp(opAdd, desc, intConst(field->var.descriptor->offset), nullptr, bopResultReg);
            // A copy goes in because linearIndex releases its descriptor tree, while the original
            // is still needed to load the data pointer.
            SyntaxNode *index = linearIndex(field, astCopyTree(desc), elementLength(field));
            closeParen();
            SyntaxNode *data = astMakeDeref(astMakeBinOp(opAdd, desc, intConst(symtabArrayLayout.data), nullptr,
                                                         bopResultReg),
                                            typeAddPtr(btByte), nullptr, 0);
            uint32_t dtype = field->type | outerConst;
            // The data pointer replaces the field's own offset: the elements lie outside the
            // structure, which holds just the descriptor.
            SyntaxNode *at = astMakeBinOp(opAdd, data, index, nullptr, bopResultReg);
            at = astMakeConversion(typeAddPtr(dtype), field->subtype, at, convNoCheck, nullptr);
            // A FIELD as for a fixed array field: the element's declared
            // length is the field's.
            SyntaxNode *element = astMakeField(astMakeDeref(at, dtype, field->subtype, 0), field);
            return fieldArrayElement(element, whole);
        } else {
            if (fieldArrayWatch.watchers > 0)
                whole = fieldAt(astCopyTree(address), intConst(field->offset), field, outerConst);
            lexerAdvance(lfNone);
            // For a field at offset 16 declared (1 to 3) with 4-byte elements, diff is -4. Index 2
            // yields 8 bytes, and 16 - 4 + 8 = 20 is where the second element lies.
            SyntaxNode *index = linearIndex(field, nullptr, elementLength(field));
            // The index counts from the all-zero element, which lies diff
            // bytes from the field's first element.
            offset = addInts(intConst(field->offset + field->var.diff), index);
            closeParen();
        }
    }
    // Reached for plain fields, whole arrays and elements of fixed arrays; the first two still
    // have the field's own offset here.
    SyntaxNode *node = fieldAt(address, offset, field, outerConst);
    if (wholeArray) return astMakeWholeArray(node);
    return fieldArrayElement(node, whole);
}

SyntaxNode *exprUdtMember(uint32_t dtype, SymbolRecord *udt, SyntaxNode *address, zqbool indexRequired,
                          int32_t callFlags) {
    // Ownership moves along the chain: address is held until the first field is read, and node
    // from then on. The function takes over address on each path, so callers must not use it after
    // the call.
    bool first = true;
    SyntaxNode *node = nullptr;
    for (;;) {
        SymbolRecord *member = exprMemberId(udt);
        if (member == nullptr) {
            // One of the two is null here: node before the first field, address after it.
            astDiscardTree(address);
            astDiscardTree(node);
            return nullptr;
        }
        switch (member->symClass) {
        case scVariable:
            // A variable among the members doesn't depend on the object, so the path that led to
            // it is dropped. exprVarAccess parses the rest of the chain, including further members
            // and postfix operators.
            astDiscardTree(address);
            astDiscardTree(node);
            node = exprVarAccess(member, indexRequired);
            return node;
        case scConstant:
            lexerAdvance(lfKeyword);
            astDiscardTree(address);
            astDiscardTree(node);
            return astMakeConstFromSymbol(member);
        case scProc: {
            SyntaxNode *object;
            // A method needs its object as a value: directly after the start it is rebuilt from
            // the address, later it is the field reached so far.
            if (first) object = astMakeDeref(address, dtype, udt, 0);
            else object = node;
            return exprMemberCall(member, object, callFlags);
        }
        case scEnum:
            lexerAdvance(lfKeyword);
            astDiscardTree(address);
            astDiscardTree(node);
            return nullptr;
        case scField: {
            lexerAdvance(lfKeyword);
            // dtype is taken from the node after each step, and fieldAccess has merged the outer
            // const bits into it. In a.b.c, a const a therefore makes b const and, through b, also
            // c.
            uint32_t outerConst = dtype & typeConstMask;
            if (!first) address = astMakeAddrOf(node);
            node = fieldAccess(address, member, outerConst, indexRequired);
            address = nullptr;
            first = false;
            // The walk goes on only through a structure followed by '.'. A field that is a pointer
            // ends it here, and a following '->' or '[' is left to exprPostfixOps.
            if (node->kind == nkNidxArray || !isStructType(member->type, member->subtype) ||
                lexerTokenId(lfNone) != tokDot)
                return node;
            dtype = node->dtype;
            udt = member->subtype;
            break;
        }
        default:
            diagError(21, false, ", CUDTMEMBER");
            astDiscardTree(address);
            astDiscardTree(node);
            return nullptr;
        }
        if (lexerTokenId(lfNone) != tokDot) return node;
        // exprMemberId expects the member's name as the current token, so the '.' is consumed
        // before the next round.
        lexerAdvance(lfNoDottedJoin | lfKeyword);
    }
}

SyntaxNode *exprWithMember(zqbool indexRequired) {
    // The '.' is consumed before the WITH context is looked at, so it is gone even when error 14
    // follows.
    lexerAdvance(lfNoDottedJoin);
    CompoundContext *with = parser.withChain;
    SymbolRecord *var = with != nullptr ? with->with.sym : nullptr;
    zqbool isPointer = with != nullptr ? with->with.isPointer : zqFalse;
    if (var == nullptr) {
        diagError(14, false, nullptr);
        return nullptr;
    }
    SyntaxNode *address;
    uint32_t dtype;
    SymbolRecord *udt;
    // If the WITH variable holds a pointer, its value is already the structure's address and one
    // pointer level comes off the type. Otherwise the variable is the structure itself and its
    // address is taken.
    if (isPointer != zqFalse) {
        address = astMakeVar(var, 0, var->type, var->subtype);
        dtype = typeRemovePtr(var->type);
        udt = var->subtype;
    } else {
        address = astMakeAddrOf(astMakeVar(var, 0, var->type, var->subtype));
        dtype = var->type;
        udt = var->subtype;
    }
    SyntaxNode *node = exprUdtMember(dtype, udt, address, indexRequired, 0);
    if (node == nullptr) return nullptr;
    bool call = isProcPtr(node->dtype) && lexerTokenId(lfNone) == tokLParen;
    return exprPostfixOps(node, call ? zqTrue : zqFalse, indexRequired);
}

SymbolRecord *exprThisVar() {
    // The object is the first parameter of a method, and the result is the variable that belongs
    // to that parameter. Null outside a procedure, in one without pfMethod, or when the first
    // parameter is missing.
    SymbolRecord *proc = parser.currentProc;
    if (proc == nullptr || (proc->procFlags & pfMethod) == 0) return nullptr;
    SymbolRecord *param = proc->proc.params.head;
    if (param == nullptr || param->symClass != scParam) return nullptr;
    return param->param.var;
}

SyntaxNode *exprThisField(SymbolRecord *udt, LookupResult *, zqbool indexRequired, int32_t callFlags) {
    SymbolRecord *self = exprThisVar();
    if (self == nullptr) {
        diagError(215, false, nullptr);
        lexerAdvance(lfName);
        return nullptr;
    }
    SyntaxNode *address = astMakeVar(self, 0, typeNone, nullptr);
    // exprUdtMember expects an address. If the node for the object is not a pointer, its address
    // is taken, so both forms continue alike.
    if (typePtrDepth(address->dtype) == 0) address = astMakeAddrOf(address);
    SymbolRecord *structure = self->subtype != nullptr ? self->subtype : udt;
    // The pointer depth is removed from the type, since the structure behind the address is what
    // counts. The const bits that remain pass on to the members.
    SyntaxNode *node = exprUdtMember(self->type & ~typePtrMask, structure, address, indexRequired, callFlags);
    if (node == nullptr) return nullptr;
    bool call = isProcPtr(node->dtype) && lexerTokenId(lfNone) == tokLParen;
    return exprPostfixOps(node, call ? zqTrue : zqFalse, indexRequired);
}

SyntaxNode *exprForCounterTarget(LookupResult *chain, zqbool indexRequired) {
    // A target is either a name or, inside a WITH block, a '.' member. For anything else null is
    // returned with no error and no token consumed, leaving the report to the caller.
    if (exprTokenIsName(lfNone)) return exprVarByName(chain, indexRequired);
    if (lexerTokenId(lfNone) == tokDot && parser.withChain != nullptr) return exprWithMember(indexRequired);
    return nullptr;
}

void exprMemberTypeWalk(uint32_t *dtype, SymbolRecord **subtype, int64_t *length, zqbool *lengthGiven) {
    // Follows '.a.b' for the types alone, without building a tree. If a member is not found, the
    // outputs keep the values of the last one that was.
    while (lexerTokenId(lfNone) == tokDot && isStructType(*dtype, *subtype)) {
        lexerAdvance(lfNoDottedJoin);
        SymbolRecord *member = exprMemberId(*subtype);
        if (member == nullptr) return;
        lexerAdvance(lfKeyword);
        *dtype = member->type;
        *subtype = member->subtype;
        // The length of a string constant is that of its literal. Fields and variables use their
        // own byte size, which can cover a declared length; other members have just the size of
        // their type.
        if (member->symClass == scConstant && symtabIsStringType(member->type) != zqFalse &&
            member->con.value.literal != nullptr)
            *length = member->con.value.literal->length;
        else
            *length = member->symClass == scField || member->symClass == scVariable
                          ? symtabVarByteSize(member)
                          : symtabTypeSize(member->type, member->subtype);
        // The length now comes from the member, so one given earlier no longer applies.
        if (lengthGiven != nullptr) *lengthGiven = zqFalse;
    }
}

// ---- postfix operators ----

// p[index] on a string: its character as an lvalue.
static SyntaxNode *stringChar(SyntaxNode *node, SyntaxNode *index) {
    // Concatenated literals are folded into one first, so that there is a single string whose
    // address can be taken.
    node = astFoldLiteralConcat(node);
    if (astSkipAllConv(node)->kind == nkCall) diagError(17, true, nullptr);
    uint32_t low = typeLow(node->dtype);
    bool wide = low == btWstring;
    uint32_t charType = wide ? uint32_t(core.activeTarget.wcharType) : uint32_t(btUbyte);
    // The characters of a const string are const too, which keeps the resulting lvalue from losing
    // that mark.
    charType |= node->dtype & typeConstMask;
    SyntaxNode *data;
    // A btString variable is a descriptor, so the address of its character data has to be fetched
    // from it. The other string types are the characters themselves, and their own address will
    // do.
    if (low == btString) {
        data = astMakeConversion(typeAddPtr(btUbyte), nullptr, astComposeStrDataAddr(node), convNoCheck, nullptr);
    } else {
        data = astMakeConversion(typeAddPtr(btUbyte), nullptr, astMakeAddrOf(node), convNoCheck, nullptr);
    }
    // The index counts characters from 0 while the address counts bytes: with 2-byte wide
    // characters, s[3] starts at byte 6.
    if (wide) index = mulInts(index, intConst(symtabTypeSize(charType & typeLowMask, nullptr)));
    // The check sits on the data address before the index is added; afterwards a null address
    // would no longer compare equal to zero for a nonzero index. It depends on the array bound
    // option, not on the null pointer option.
    if (coreOptionGet(optArrayBoundCheck) != 0) data = astMakeNullPtrCheckHere(data);
    SyntaxNode *at = astMakeBinOp(opAdd, data, index, nullptr, bopResultReg);
    at = astMakeConversion(typeAddPtr(charType), nullptr, at, convNoCheck, nullptr);
    return astMakeDeref(at, charType, nullptr, 0);
}

// '->' member on a pointer to a structure.
static SyntaxNode *arrowMember(SyntaxNode *node, zqbool indexRequired, bool *stop) {
    uint32_t target = typeRemovePtr(node->dtype);
    if (typeLow(target) == btAny || typeBase(target) == btFwdRef || !isStructType(target, node->subtype)) {
        // A pointer without a type, or to a type only announced so far, gets error 71; a pointer
        // to something other than a structure gets 24. Either way the caller is told to stop and
        // receives a zero.
        if (typeLow(target) == btAny || typeBase(target) == btFwdRef) diagError(71, true, nullptr);
        else diagError(24, false, nullptr);
        *stop = true;
        astDiscardTree(node);
        return exprIntZero();
    }
    lexerAdvance(lfNoDottedJoin);
    // Stars after the arrow apply to the member, not to the pointer: p->*m reads m and then
    // dereferences it, as *(p->m) would.
    int32_t stars = 0;
    while (lexerTokenId(lfNone) == tokStar) {
        lexerAdvance(lfNone);
        stars++;
    }
    // The pointer is checked before a field's offset is added, because a null pointer plus an
    // offset of 8 would pass as non-null.
    if (coreOptionGet(optNullPtrCheck) != 0) node = astMakeNullPtrCheckHere(node);
    // exprUdtMember returns null both after an error and when a method call was turned into a
    // statement; comparing the error count tells the two apart.
    int32_t errorsBefore = diagErrorCount();
    SyntaxNode *member = exprUdtMember(target, node->subtype, node, indexRequired, 0);
    if (member == nullptr) {
        *stop = true;
        // In a statement, a method reached through the pointer has become a
        // call statement of its own: no value stands in for it.
        if (!exprFlagSet(efInExpression) && diagErrorCount() == errorsBefore) return nullptr;
        return exprIntZero();
    }
    if (member->kind == nkNidxArray) {
        if (stars > 0) diagError(28, false, nullptr);
        *stop = true;
        return member;
    }
    return stars > 0 ? exprMultiDeref(stars, member) : member;
}

static SyntaxNode *postfixChain(SyntaxNode *node, zqbool isCall, zqbool indexRequired);

// A member reached through a call's result goes on through this function
// again: every link of a chain is one level deeper.
SyntaxNode *exprPostfixOps(SyntaxNode *node, zqbool isCall, zqbool indexRequired) {
    if (node == nullptr) return nullptr;
    // If the nesting level can't be entered, the node is returned without its postfix operators.
    // exprLeaveOperand must run only after a successful entry, or the depth would go out of step.
    if (!exprEnterOperand()) return node;
    node = postfixChain(node, isCall, indexRequired);
    exprLeaveOperand();
    return node;
}

static SyntaxNode *postfixChain(SyntaxNode *node, zqbool isCall, zqbool indexRequired) {
    if (isCall == zqFalse) {
        for (;;) {
            int32_t id = lexerTokenId(lfNone);
            if (id == tkArrow) {
                if (typePtrDepth(node->dtype) == 0) {
                    // A structure may overload '->': the member access goes on
                    // from the pointer that its overload returns.
                    zqbool failed = zqFalse;
                    SymbolRecord *overload = isStructType(node->dtype, node->subtype)
                                                 ? astFindGlobalUnaryOverload(opFldDeref, node, &failed)
                                                 : nullptr;
                    SyntaxNode *call = overload != nullptr ? astCallProcWith(overload, node, nullptr, nullptr) : nullptr;
                    if (call == nullptr || typePtrDepth(call->dtype) == 0) {
                        if (failed == zqFalse) diagError(28, true, nullptr);
                        if (call != nullptr) return call;
                        break;
                    }
                    // The '->' has not been consumed, so the next round meets it again, this time
                    // with the pointer from the overload on its left, and goes through
                    // arrowMember.
                    node = call;
                    continue;
                }
                bool stop = false;
                node = arrowMember(node, indexRequired, &stop);
                if (stop) return node;
                continue;
            }
            if (id != tokLBracket) break;
            lexerAdvance(lfNone);
            SyntaxNode *index = exprParseCallArg(0);
            if (index == nullptr) {
                diagError(9, false, nullptr);
                index = exprIntZero();
            }
            if (lexerEatToken(tokRBracket, lfNone) == zqFalse) {
                diagError(17, false, nullptr);
                parseRecoverTo(tokRBracket, zqTrue, lfNone, zqFalse);
            }
            // Conversion precedes the choice of what is being indexed, so strings, overloads and
            // pointers all receive an integer index.
            index = astMakeConversion(btInteger, nullptr, index, 0, nullptr);
            if (index == nullptr) index = exprIntZero();
            // The pointer depth is tested first: p[i] on a pointer to a string steps over whole
            // strings, whereas s[i] on a string itself picks one character.
            if (typePtrDepth(node->dtype) == 0 && symtabIsStringType(node->dtype) != zqFalse) {
                node = stringChar(node, index);
            } else if (isStructType(node->dtype, node->subtype)) {
                zqbool failed = zqFalse;
                SymbolRecord *overload = astFindSelfOpOverload(opPtrIndex, node, index, &failed);
                if (overload == nullptr) {
                    if (failed == zqFalse) diagError(28, false, nullptr);
                    astDiscardTree(index);
                    return node;
                }
                SyntaxNode *call = astCallProcWith(overload, node, index, nullptr);
                if (call == nullptr) return exprIntZero();
                // An overload that returns by reference yields an address; dereferencing it gives
                // the element itself, which can then be assigned to.
                node = (overload->procFlags & pfResultByRef) != 0 ? astDerefByrefResult(call) : call;
                if (lexerTokenId(lfNone) == tokDot && isStructType(node->dtype, node->subtype)) {
                    lexerAdvance(lfNoDottedJoin);
                    node = exprUdtMember(node->dtype, node->subtype, astMakeAddrOf(node), indexRequired, 0);
                    if (node == nullptr) return nullptr;
                }
            } else if (typePtrDepth(node->dtype) > 0) {
                uint32_t target = typeRemovePtr(node->dtype);
                int64_t size = symtabTypeSize(target, node->subtype);
                // A target without a size can't be stepped over. After the error the size of an
                // integer is used, so that the rest of the chain can still be parsed.
                if (size == 0) {
                    diagError(71, false, nullptr);
                    size = symtabTypeSize(btInteger, nullptr);
                }
                // Kept aside because node is about to be wrapped in a byte pointer conversion,
                // while the type of the element and a following '.' still need it.
                SymbolRecord *subtype = node->subtype;
                SyntaxNode *at = astMakeConversion(typeAddPtr(btByte), nullptr, node, convNoCheck, nullptr);
                // The index is scaled here, as the addition works on bytes: with 8-byte elements
                // p[3] lies 24 bytes further on.
                at = astMakeBinOp(opAdd, at, mulInts(index, intConst(size)), nullptr, bopResultReg);
                at = astMakeConversion(typeAddPtr(target), subtype, at, convNoCheck, nullptr);
                if (coreOptionGet(optNullPtrCheck) != 0) at = astMakeNullPtrCheckHere(at);
                node = astMakeDeref(at, target, subtype, 0);
                if (lexerTokenId(lfNone) == tokDot) {
                    if (!isStructType(target, subtype)) {
                        diagError(24, false, nullptr);
                        return node;
                    }
                    lexerAdvance(lfNoDottedJoin);
                    node = exprUdtMember(target, subtype, astMakeAddrOf(node), indexRequired, 0);
                    if (node == nullptr) return nullptr;
                }
            } else {
                astDiscardTree(index);
                diagError(28, true, nullptr);
                break;
            }
        }
    }
    // Reached with isCall set, or when the loop finds neither '->' nor '['. This way p[2](x) calls
    // the procedure pointer stored in the element.
    if (lexerTokenId(lfNone) == tokLParen && isProcPtr(node->dtype)) return exprCallThroughPointer(node);
    return node;
}

// ---- statement targets ----

SyntaxNode *exprLvalueParse(int32_t options) {
    // exprSetFlag returns the previous setting, which is put back after the parse, so a target
    // read in the middle of another expression leaves that expression's flags unchanged.
    bool needIndex = exprSetFlag(efArrayNeedsIndex, (options & lvoWholeArray) == 0);
    // Saved separately, since the flag is set only on request; restoring it below is then right in
    // both cases.
    bool inExpr = parser.exprFlags & efInExpression;
    if ((options & lvoInExpression) != 0) exprSetFlag(efInExpression, true);
    SyntaxNode *node = exprPrimary(nullptr, nullptr);
    exprSetFlag(efArrayNeedsIndex, needIndex);
    exprSetFlag(efInExpression, inExpr);
    if (node == nullptr) return nullptr;
    // Conversions are looked through just to judge what lies beneath; the node returned keeps
    // them. lvoSkipAllConv widens this from plain retyping to conversions of other kinds.
    SyntaxNode *below = (options & lvoSkipAllConv) != 0 ? astSkipAllConv(node) : astSkipPlainRetype(node);
    switch (below->kind) {
    case nkVar:
    case nkIdx:
    case nkField:
    case nkDeref: return node;
    case nkCall:
    case nkNidxArray:
        // A call or a whole array is no storage of a single value, so it passes only if the caller
        // asked for it. Otherwise it ends in error 24, like a constant or an operator's result,
        // and the tree is discarded.
        if ((options & lvoCallOrArray) != 0) return node;
        break;
    default: break;
    }
    diagError(24, false, nullptr);
    astDiscardTree(node);
    return nullptr;
}
