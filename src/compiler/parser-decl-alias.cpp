// parser-decl-alias: TYPE name AS type [, name AS type] and TYPE AS type
// name [, name]. A target that names no type yet becomes a forward
// reference, completed by a later TYPE of that name.
#include <cctype>
#include <cstring>
#include <string>

#include "diag.h"
#include "lex.h"
#include "parser-decl-type.h"
#include "parser-decl.h"
#include "symb-lookup.h"
#include "symb-mangle.h"
#include "symb-struct.h"
#include "symb.h"

namespace {

// The target of an alias list.
struct AliasTarget {
    // dtype, subtype and length count only while pending is false; for a pending name
    // typeAliasCreate works out its own values.
    uint32_t dtype;
    SymbolRecord *subtype;
    int64_t length;
    bool lengthGiven;
    bool pending;            // names a type declared later
    std::string pendingName;
    uint32_t ptrType;        // pointer levels read after the pending name (base 0)
};

constexpr int32_t maxPtrLevels = 8;

} // namespace

static uint32_t constBitsOf(uint32_t t) { return t & typeConstMask; }

// PTR, POINTER and CONST PTR after a pending name, as levels of a type
// word with base 0.
static uint32_t typeAliasPointers() {
    // Each round wraps one more pointer level around t, so the last word read is the outermost
    // level. PTR CONST PTR gives depth 2 with the const flag on the outer level.
    uint32_t t = 0;
    for (;;) {
        int32_t id = lexerTokenId(lfNone);
        bool isConst = false;
        if (id == dkConst) {
            lexerAdvance(lfCheckSuffix);
            id = lexerTokenId(lfNone);
            if (id != ukPtr && id != ukPointer) {
                // CONST is already consumed here, and the levels read before it are kept.
                diagError(273, false, nullptr);
                return t;
            }
            isConst = true;
        }
        if (id != ukPtr && id != ukPointer) return t;
        lexerAdvance(lfCheckSuffix);
        if (typePtrDepth(t) >= maxPtrLevels) {
            // The ninth PTR is consumed and reported but not added, so t stays at eight levels and
            // the loop still eats the PTR words behind it.
            diagError(274, false, nullptr);
            continue;
        }
        // The existing const flags move one level inward.
        t = typeAddPtr(t);
        if (isConst) t |= 1u << typeConstShift;
    }
}

static void typeAliasTarget(AliasTarget *target) {
    // pending and ptrType are reset first because declDataTypeSpec decides between two outcomes:
    // true fills in a known type, false leaves a token that is taken as the name of a later type.
    target->pending = false;
    target->ptrType = 0;
    zqbool lengthGiven = zqFalse;
    if (declDataTypeSpec(&target->dtype, &target->subtype, &target->length, &lengthGiven,
                         dtsFwdRefAllowed)) {
        target->lengthGiven = lengthGiven != zqFalse;
        return;
    }
    target->pending = true;
    LexToken *tok = declToken();
    if (tok->id == tkIdentifier || tok->tokenClass == tcSharedKeyword) {
        char name[lexMaxNameChars + 2];
        declCopyName(name, tok->text);
        target->pendingName = name;
        lexerAdvance(lfCheckSuffixDialect);
    } else {
        diagError(14, false, nullptr);
        // A generated name stands in for the missing one, so the caller still gets a pending
        // target and can create its aliases as forward references.
        target->pendingName = symtabNewTempName(0);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    target->ptrType = typeAliasPointers();
}

static void typeAliasName(char *name) {
    identCheckDeclNamespace();
    LexToken *tok = declToken();
    // The test relies on the order of the token classes: those up to tcSharedKeyword may serve as
    // names. Otherwise the token is left unread and a generated label name is used.
    if (tok->tokenClass > tcSharedKeyword) {
        diagError(14, false, nullptr);
        declCopyName(name, symtabNewLabelName());
        return;
    }
    if (declHas(featDottedNames) && symtab.currentContext != &symtab.globalNs &&
        tok->dottedLen > 0)
        diagError(90, false, nullptr);
    declCopyName(name, tok->text);
    lexerAdvance(lfCheckSuffixDialect);
}

static std::string upper(const std::string &s) {
    std::string u = s;
    for (char &c : u) c = char(toupper(static_cast<unsigned char>(c)));
    return u;
}

// Turns the target into a type word, subtype and length, then enters the alias. Called once per
// name, so a pending target is looked up again for each name of a list.
static void typeAliasCreate(const char *name, const AliasTarget *target) {
    uint32_t dtype = target->dtype;
    SymbolRecord *subtype = target->subtype;
    int64_t length = target->length;
    if (target->pending) {
        // The comparison ignores case and pointer levels: TYPE T AS t PTR also lands here and
        // becomes a pointer to btAny.
        if (upper(name) == upper(target->pendingName)) {
            // TYPE T AS T: an opaque type.
            dtype = btAny;
            subtype = nullptr;
            length = 0;
        } else {
            SymbolRecord *fwd = nullptr;
            LookupResult *found =
                symtabLookupIn(symtab.currentContext, target->pendingName.c_str(), zqFalse,
                               zqFalse);
            if (found != nullptr) {
                SymbolRecord *sym = found->symbol;
                // An existing forward reference of that name is shared. A symbol of another class
                // is error 4, and the new forward reference then gets a generated name so that it
                // does not clash.
                if (sym->symClass == scFwdRef) fwd = sym;
                else diagError(4, false, nullptr);
            }
            if (fwd == nullptr)
                fwd = symtabCreateForwardRef(found == nullptr ? upper(target->pendingName).c_str()
                                                              : symtabNewTempName(0));
            dtype = btFwdRef;
            subtype = fwd;
            length = -1;
        }
        uint32_t added = typePtrDepth(target->ptrType);
        if (added > 0) {
            uint32_t depth = typePtrDepth(dtype) + added;
            if (depth > uint32_t(maxPtrLevels)) {
                diagError(274, false, nullptr);
                depth = maxPtrLevels;
            }
            // Const flags of the base move inward by the number of added levels, and those read
            // after the name take the outer places. With two added levels, base flags shift left
            // by 2.
            uint32_t consts = (constBitsOf(dtype) << added) | constBitsOf(target->ptrType);
            uint32_t t = typeBase(dtype);
            for (uint32_t i = 0; i < depth; i++) t = typeAddPtr(t);
            dtype = (t & ~typeConstMask) | (consts & typeConstMask) | (dtype & typeMangleMask);
            // Whatever the base is, a pointer has the pointer size; this replaces the 0 or -1 set
            // above.
            length = core.ptrByteSize;
        }
    }
    SymbolRecord *alias = symtabCreateTypeAlias(name, dtype, subtype, length);
    // Null means the name is taken. Repeating an alias with the same type word and subtype is
    // accepted silently; the whole chain is searched, since several symbols can share the name.
    if (alias == nullptr) {
        LookupResult *found = symtabLookupIn(symtab.currentContext, name, zqFalse, zqFalse);
        bool same = false;
        for (; found != nullptr; found = found->next) {
            SymbolRecord *s = found->symbol;
            if (s->symClass == scTypeAlias && s->type == dtype && s->subtype == subtype) same = true;
        }
        if (!same) diagError(4, true, nullptr);
        return;
    }
    // Registers the alias with the forward reference, so that the TYPE which completes it later
    // can reach the alias too.
    if (subtype != nullptr && subtype->symClass == scFwdRef) symtabAddFwdRefUser(subtype, alias);
    if (target->lengthGiven) alias->status |= ssAliasLength;
}

void typeAliasList() {
    if (!compoundAllowed(ccDeclaration)) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    lexerAdvance(lfCheckSuffix);
    AliasTarget target{};
    // The target is read once and shared by the whole list of names.
    typeAliasTarget(&target);
    for (;;) {
        char name[lexMaxNameChars + 2];
        typeAliasName(name);
        typeAliasCreate(name, &target);
        if (!lexerEatToken(',', lfNone)) return;
    }
}

void typeAliasNamed(const char *first) {
    if (!compoundAllowed(ccDeclaration)) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    // first is copied because the buffer is filled again with each later name of the list.
    char name[lexMaxNameChars + 2];
    declCopyName(name, first);
    for (;;) {
        if (!lexerEatToken(dkAs, lfCheckSuffix)) {
            diagError(17, false, nullptr);
            parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
            return;
        }
        // A new target in each round keeps the pending name and the length flag of one alias out
        // of the next.
        AliasTarget target{};
        typeAliasTarget(&target);
        typeAliasCreate(name, &target);
        if (!lexerEatToken(',', lfNone)) return;
        typeAliasName(name);
    }
}
