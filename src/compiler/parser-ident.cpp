// parser-ident: names qualified by namespaces, enums and structure types
// (NS.Sub.name) or starting at the global namespace with a leading '.': the
// walk over the qualifiers written in front of the final name, visibility,
// undefined and ambiguous names. The final name stays the current token.
#include <string>

#include "diag.h"
#include "lex.h"
#include "parser-expr.h"
#include "symb-lookup.h"
#include "symb.h"

namespace {

// What one walk found: the chain of the final name, the first and the last
// qualifier walked.
struct QualWalk {
    LookupResult *chain;
    SymbolRecord *first;
    SymbolRecord *last;
    bool failed;
};

bool report(int32_t flags) {
    return (flags & qlfReport) != 0;
}

SymbolRecord *ownerOf(const SymbolRecord *sym) {
    return sym != nullptr && sym->hashTable != nullptr ? sym->hashTable->owner : nullptr;
}

// The name and every further '.' name after it, skipped without a message.
void skipDottedName() {
    lexerAdvance(lfNoDottedJoin);
    while (lexerTokenId(lfNoDottedJoin) == tokDot) {
        int32_t cls = lexerLookaheadClass(1, lfNoDottedJoin);
        if (cls != tcIdentifier && cls != tcSharedKeyword) break;
        lexerAdvance(lfNoDottedJoin);
        lexerAdvance(lfNoDottedJoin);
    }
}

// An unresolved name: error 8 once per name, or a silent skip.
void undefinedName(int32_t flags) {
    if (report(flags)) diagErrorOnce(8, lexerTokenText());
    else skipDottedName();
}

// The structure or enum a qualifier candidate stands for, or null.
SymbolRecord *candidateOf(SymbolRecord *sym, int32_t flags) {
    switch (sym->symClass) {
    case scNamespace:
    case scEnum: return sym;
    case scStruct:
    case scClass:
        // A type opened as context qualifies; so does a closed one where its
        // members are reached through its name (T.count, T.limit, DIM T.count),
        // but not in a procedure header, which names the type by itself.
        if ((flags & qlfTypeQualifier) == 0) return nullptr;
        if ((sym->status & ssOpenUdt) == 0 && (flags & qlfNoTypeField) == 0) return nullptr;
        if ((flags & qlfTypeNeedsOption) != 0 && (sym->udt.options & 0x4000) == 0) return nullptr;
        return sym;
    case scTypeAlias:
        if (sym->subtype == nullptr) return nullptr;
        if (typeLow(sym->type) == btStruct || typeLow(sym->type) == btEnum) return candidateOf(sym->subtype, flags);
        return nullptr;
    default: return nullptr;
    }
}

// The path of the namespaces holding sym, outermost first, and its name.
std::string candidateText(const SymbolRecord *sym) {
    std::string path;
    for (const SymbolRecord *holder = ownerOf(sym); holder != nullptr && holder != &symtab.globalNs;
         holder = ownerOf(holder)) {
        std::string part = holder->id != nullptr ? std::string(holder->id)
                                                 : holder->symClass == scEnum ? "<enum>" : "<unknown>";
        path = part + "." + path;
    }
    return path + (sym->id != nullptr ? sym->id : "<unnamed>");
}

void ambiguityCheck(LookupResult *chain, SymbolRecord *qualifier) {
    if (chain == nullptr || chain->imported == zqFalse || chain->next == nullptr) return;
    bool ambiguous;
    if (qualifier != nullptr) ambiguous = qualifier != ownerOf(chain->symbol);
    else ambiguous = ownerOf(chain->symbol) != ownerOf(chain->next->symbol);
    if (!ambiguous) return;
    std::string text = " for ";
    for (LookupResult *r = chain; r != nullptr; r = r->next) {
        if (r != chain) text += ", ";
        text += candidateText(r->symbol);
    }
    diagError(255, false, text.c_str());
}

// The first symbol of the chain that is no local variable, as a chain.
LookupResult *withoutLocals(LookupResult *chain) {
    for (LookupResult *r = chain; r != nullptr; r = r->next)
        for (SymbolRecord *sym = r->symbol; sym != nullptr; sym = sym->nextSame) {
            if (sym->symClass == scVariable && (sym->attrs & saLocal) != 0) continue;
            if (r == chain && sym == chain->symbol) return chain;
            return symtabNewLookupResult(sym);
        }
    return nullptr;
}

// The leading '.' of a name starting at the global namespace. False ends
// the walk (null result).
bool leadingDot(QualWalk &walk, int32_t flags, bool declaring) {
    if (lexerLookaheadId(1, lfNoDottedJoin) == tokDot) {
        lexerAdvance(lfNoDottedJoin);
    } else if (parser.withChain != nullptr && !declaring) {
        return false;
    }
    if ((flags & qlfDeclaration) != 0 && symtab.currentContext != &symtab.globalNs) diagError(131, false, nullptr);
    lexerAdvance(lfNoDottedJoin);
    if (!exprTokenIsName(lfNoDottedJoin)) {
        if (report(flags) || declaring) diagError(14, false, nullptr);
        return false;
    }
    walk.chain = symtabLookupIn(&symtab.globalNs, lexerTokenText(), zqFalse, zqTrue);
    walk.first = walk.last = &symtab.globalNs;
    if (walk.chain == nullptr) {
        undefinedName(flags);
        return false;
    }
    return true;
}

// The walk over the qualifiers; the final name stays the current token.
QualWalk walkQualifiers(LookupResult *chain, int32_t flags, bool declaring) {
    QualWalk walk{chain, nullptr, nullptr, false};
    if (walk.chain == nullptr) {
        if (lexerTokenId(lfNoDottedJoin) != tokDot || !leadingDot(walk, flags, declaring)) {
            walk.failed = true;
            walk.chain = nullptr;
            return walk;
        }
    }
    for (;;) {
        if (walk.last != nullptr) {
            walk.chain = withoutLocals(walk.chain);
            if (walk.chain == nullptr) {
                undefinedName(flags);
                walk.failed = true;
                return walk;
            }
        }
        SymbolRecord *candidate = candidateOf(walk.chain->symbol, flags);
        if (candidate == nullptr) return walk;
        if (walk.last != nullptr && symtabIsVisibleHere(candidate) == zqFalse && (report(flags) || declaring))
            diagError(202, false, nullptr);
        if (lexerLookaheadId(1, lfNoDottedJoin) != tokDot) {
            if (candidate->symClass == scNamespace && report(flags) && !declaring) {
                lexerAdvance(lfName | lfNoDottedJoin);
                diagError(120, false, nullptr);
                walk.failed = true;
                walk.chain = nullptr;
            }
            return walk;
        }
        if (candidate->symClass == scEnum && candidate->mangleMode != mmNone) {
            if (report(flags) || declaring) diagError(257, false, nullptr);
            return walk;
        }
        lexerAdvance(lfKeyword | lfNoDottedJoin);
        lexerAdvance(lfNoDottedJoin);
        if (walk.first == nullptr) walk.first = candidate;
        walk.last = candidate;
        int32_t cls = lexerTokenClass(lfNoDottedJoin);
        if (cls == tcIdentifier || cls == tcSharedKeyword) {
            LookupResult *found = symtabLookupIn(candidate, lexerTokenText(), zqFalse, zqTrue);
            if (found == nullptr) {
                undefinedName(flags);
                walk.failed = true;
                walk.chain = nullptr;
                return walk;
            }
            if ((flags & qlfNoTypeField) != 0 && candidate->symClass != scNamespace &&
                candidate->symClass != scEnum && symtabChainFindClass(found, scField) != nullptr)
                diagError(209, false, nullptr);
            walk.chain = found;
            continue;
        }
        bool stopHere = (flags & qlfStopAtKeyword) != 0 &&
                        (cls == tcKeyword || cls == tcOperator || lexerTokenId(lfNone) == tokLBracket);
        if (stopHere) {
            walk.chain = nullptr;
            return walk;
        }
        if (report(flags) || declaring) diagError(14, false, nullptr);
        walk.failed = true;
        walk.chain = nullptr;
        return walk;
    }
}

} // namespace

LookupResult *identLookupQualified(SymbolRecord **outNamespace, int32_t flags) {
    if (outNamespace != nullptr) *outNamespace = nullptr;
    LookupResult *chain = parser.pendingLookup;
    parser.pendingLookup = nullptr;
    if (chain == nullptr) chain = lexerCurrent->current->lookup;
    if (!exprDialectHas(featNamespaces)) return chain;
    QualWalk walk = walkQualifiers(chain, flags, false);
    if (outNamespace != nullptr) *outNamespace = walk.first;
    if (walk.failed || walk.chain == nullptr) return nullptr;
    if (report(flags)) {
        if ((flags & qlfDeclaration) != 0) {
            if (walk.first != nullptr && walk.first != &symtab.globalNs && walk.first != symtab.currentContext) {
                diagError(131, false, nullptr);
                return nullptr;
            }
        } else {
            ambiguityCheck(walk.chain, walk.last);
        }
    }
    return walk.chain;
}

SymbolRecord *identQualifiedDeclName(int32_t flags) {
    if (!exprDialectHas(featNamespaces)) return nullptr;
    QualWalk walk = walkQualifiers(lexerCurrent->current->lookup, flags, true);
    if (walk.failed) return nullptr;
    // A namespace named alone (no '.' after it) is skipped.
    if (walk.chain != nullptr && walk.chain->symbol->symClass == scNamespace &&
        lexerLookaheadId(1, lfNoDottedJoin) != tokDot) {
        lexerAdvance(lfName | lfNoDottedJoin);
        if ((flags & 0x1) == 0) diagError(120, false, nullptr);
        return walk.chain->symbol;
    }
    // A type written first stands for the namespace that holds it.
    SymbolRecord *first = walk.first;
    while (first != nullptr && (first->symClass == scStruct || first->symClass == scClass) &&
           first != symtab.currentContext)
        first = ownerOf(first);
    if ((flags & qlfDeclaration) != 0 && first != nullptr && first != &symtab.globalNs &&
        first != symtab.currentContext) {
        diagError(131, false, nullptr);
        return nullptr;
    }
    return walk.last;
}

zqbool identCheckDeclNamespace() {
    SymbolRecord *table = identQualifiedDeclName(0);
    if (table == nullptr || table == symtab.currentContext) return zqTrue;
    if (table->symClass == scNamespace) diagError(131, false, nullptr);
    else diagError(158, false, nullptr);
    return zqFalse;
}
