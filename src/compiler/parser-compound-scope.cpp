// parser-compound-scope: the blocks without control flow of their own:
// SCOPE (a scope for local variables), WITH (a default object for .member),
// NAMESPACE (a lookup context, dotted names opening one per part), USING and
// EXTERN (a naming mode for the declarations inside).
#include "parser-compound.h"

#include <cctype>
#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "symb-mangle.h"
#include "symb-namespace.h"
#include "symb-udt.h"
#include "symb.h"
#include "zq-module.h"

// A closer: its block innermost (else the report) with END and the keyword
// taken; null after the report, the rest of the line skipped.
static CompoundContext *takeBlockEnd(int32_t kind) {
    CompoundContext *ctx = compoundTop(kind, zqTrue);
    if (ctx == nullptr) {
        // Skipping to the end of the line lets each closer simply return zqTrue on null, with no
        // context popped and no state restored.
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    lexerAdvance(lfNone);
    lexerAdvance(lfCheckSuffix);
    return ctx;
}

// ---- SCOPE ----

// SCOPE
zqbool stmtScope() {
    // This test comes before anything is opened or pushed, so a refused SCOPE leaves no context
    // behind and its body is skipped as a block.
    if ((core.dialectMask & featScopeBlocks) == 0) {
        diagErrorNeedsDialect(featScopeBlocks, 146, nullptr);
        parseSkipBlock(kwScope, -1, lfNone);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *scope = blockOpenScope();
    CompoundContext *ctx = compoundPush(kwScope, camExecutable);
    ctx->scope = scope;
    // efInScopeBlock is a single bit, so each block saves what it found. With two nested SCOPEs
    // the outer one saves false and the inner one true: the inner END SCOPE leaves the bit set and
    // only the outer one clears it.
    ctx->scopeBlock.wasInScope = (parser.exprFlags & efInScopeBlock) != 0 ? zqTrue : zqFalse;
    parser.exprFlags |= efInScopeBlock;
    return zqTrue;
}

// END SCOPE
zqbool stmtEndScope() {
    CompoundContext *ctx = takeBlockEnd(kwScope);
    if (ctx == nullptr) return zqTrue;
    // The saved state is read from ctx here, before compoundPop gives the context up.
    if (ctx->scopeBlock.wasInScope != zqFalse) parser.exprFlags |= efInScopeBlock;
    else parser.exprFlags &= ~efInScopeBlock;
    blockCloseScope(ctx);
    compoundPop(ctx);
    return zqTrue;
}

// ---- WITH ----

// The temporaries the WITH expression made inside the block's scope live
// to END WITH: declared now, no longer destroyed at the statement's end.
static SyntaxNode *keepScopeTemps(SyntaxNode *scope, SyntaxNode *stmt) {
    // Without a real scope symbol there is no member list to walk, and the statement goes back
    // unchanged.
    if (scope == nullptr || scope->sym == nullptr || scope->sym->symClass != scScope) return stmt;
    for (SymbolRecord *sym = scope->sym->scope.members.head; sym != nullptr; sym = sym->next) {
        if (sym->symClass != scVariable) continue;
        // Without this the temporary would be destroyed at the end of the WITH statement, while
        // the body still refers to it.
        astPendingDtorsForget(sym);
        sym->attrs &= ~uint32_t(saTemp);
        stmt = astMakeLink(stmt, astMakeDecl(sym, zqTrue), 0);
    }
    return stmt;
}

// WITH expr
zqbool stmtWith() {
    lexerAdvance(lfCheckSuffix);
    // The scope must be open before the expression is parsed: temporaries made on the way then
    // become its members, which is where keepScopeTemps looks for them.
    SyntaxNode *scope = blockOpenScope();
    SyntaxNode *expr = exprParse();
    if (expr == nullptr) diagError(14, false, nullptr);
    else if (typeLow(expr->dtype) != btStruct) diagError(24, false, nullptr);
    // After either error an integer temporary stands in for the object, so the WITH context is
    // still pushed and END WITH finds its opener.
    if (expr == nullptr || typeLow(expr->dtype) != btStruct) {
        astDiscardTree(expr);
        expr = astMakeVar(astNewTempVar(btInteger, nullptr), 0, btInteger, nullptr);
    }
    // A call result is first given storage, since the code below needs a variable or an address.
    // This has to come before keepScopeTemps, or a temporary made here could miss the extension to
    // END WITH.
    if (expr->kind == nkCall) expr = astCallResultToTemp(expr);

    SyntaxNode *stmt = keepScopeTemps(scope, nullptr);
    SymbolRecord *sym;
    zqbool isPointer = zqFalse;
    SyntaxNode *value = astLinkValueNode(expr);
    // A plain variable whose payload[0] is 0 is used directly. Anything else has its address taken
    // once and kept in a pointer temporary: for WITH a(i), changing i in the body does not move
    // the block to another element.
    if (value != nullptr && value->kind == nkVar && value->sym != nullptr && value->payload[0] == 0) {
        sym = value->sym;
        // Only the value node is dropped; whatever else was linked to the expression is still
        // emitted, so its side effects happen.
        stmt = astMakeLink(stmt, astDropLinkValue(expr), 0);
    } else {
        uint32_t ptrType = typeAddPtr(expr->dtype);
        SymbolRecord *subtype = expr->subtype;
        SyntaxNode *decl = nullptr;
        sym = blockNewTemp(ptrType, subtype, ssCExtern, &decl);
        SyntaxNode *address = astMakeAddrOf(expr);
        SyntaxNode *store = address != nullptr ? astMakeAssign(astMakeVar(sym, 0, ptrType, subtype), address, 0)
                                               : nullptr;
        if (store == nullptr) diagError(24, false, nullptr);
        // The order is the kept temporaries, then the pointer's declaration, then the store into
        // it, so that everything is declared before it is used.
        stmt = astMakeLink(stmt, astMakeLink(decl, store, 0), 0);
        isPointer = zqTrue;
    }
    astAddStatement(stmt);
    CompoundContext *ctx = compoundPush(kwWith, camExecutable);
    ctx->scope = scope;
    ctx->with.sym = sym;
    // Tells users of the block whether sym is the object itself or holds its address.
    ctx->with.isPointer = isPointer;
    return zqTrue;
}

// END WITH
zqbool stmtEndWith() {
    CompoundContext *ctx = takeBlockEnd(kwWith);
    if (ctx == nullptr) return zqTrue;
    blockCloseScope(ctx);
    compoundPop(ctx);
    return zqTrue;
}

// ---- NAMESPACE ----

constexpr int32_t namespaceDepthLimit = 64;

// The tokens that may directly follow NAMESPACE when it has no name.
static bool atStatementEnd(int32_t id) {
    return id == tkEol || id == tkEof || id == tkStatementSep || id == tkComment || id == tkRem;
}

// Pushes the block context and the lookup context as a pair; stmtEndNamespace pops one of each per
// level. The level count of 1 holds for a single part, and finish in stmtNamespace raises it on
// the last part of a dotted name.
static void enterNamespace(SymbolRecord *ns, int32_t mask) {
    CompoundContext *ctx = compoundPush(kwNamespace, mask);
    ctx->nsBlock.ns = ns;
    ctx->nsBlock.levels = 1;
    symtabPushContext(ns, zqFalse);
}

// The namespace of the name in the current namespace, or null; error 4 when
// the name is taken by something else.
static SymbolRecord *existingNamespace(const LookupResult *chain, bool *taken) {
    *taken = false;
    for (; chain != nullptr; chain = chain->next) {
        SymbolRecord *sym = chain->symbol;
        if (sym == nullptr) continue;
        if (sym->symClass == scNamespace) {
            // Only a namespace declared directly in the current one is reopened. One visible from
            // further out does not count: NAMESPACE b inside a makes a new a.b even when a global
            // b exists.
            if (sym->hashTable == symtab.currentHash) return sym;
            continue;
        }
        if (sym->hashTable == symtab.currentHash) *taken = true;
    }
    return nullptr;
}

// The ALIAS clause of the first part, or the empty text.
static std::string namespaceAlias() {
    if (lexerTokenId(lfNone) != kwAlias) return "";
    lexerAdvance(lfCheckSuffix);
    int32_t id = lexerTokenId(lfNone);
    if (id != tkString && id != tkEscapedString && id != tkRawString) {
        diagError(17, false, nullptr);
        return "";
    }
    // The text is copied before lexerAdvance moves off the token it belongs to.
    std::string alias = lexerTokenText();
    if (alias.empty()) diagError(304, false, nullptr);
    lexerAdvance(lfNone);
    return alias;
}

// NAMESPACE [name[.name ...] [ALIAS "text"]]
zqbool stmtNamespace() {
    if ((core.dialectMask & featNamespaces) == 0) {
        diagErrorNeedsDialect(featNamespaces, 146, nullptr);
        parseSkipBlock(kwNamespace, -1, lfNone);
        return zqTrue;
    }
    if (compoundAllowed(ccNamespace) == zqFalse) {
        parseSkipBlock(kwNamespace, -1, lfNone);
        return zqTrue;
    }
    // lfNoDottedJoin keeps a.b as separate tokens, so the loop below can look up and enter one
    // part at a time.
    constexpr int32_t partFlags = lfCheckSuffix | lfNoDottedJoin;
    lexerAdvance(partFlags);
    if (atStatementEnd(lexerTokenId(partFlags))) {
        // A nameless block gets a generated name and a statement mask of its own, and always
        // counts as one level.
        SymbolRecord *ns = symtabCreateNamespace(symtabNewLabelName(), nullptr);
        if (ns == nullptr) return zqTrue;
        enterNamespace(ns, camAnonNamespace);
        parser.namespaceDepth++;
        return zqTrue;
    }
    // The last context closes every part: the depth counts them all.
    auto finish = [](int32_t parts) {
        CompoundContext *last = compoundTop(kwNamespace, zqFalse);
        // With no part entered the innermost namespace context belongs to an enclosing NAMESPACE,
        // whose level count must stay as it is.
        if (last != nullptr && parts > 0) last->nsBlock.levels = parts;
        parser.namespaceDepth += parts;
    };
    for (int32_t parts = 1;; parts++) {
        // namespaceDepth is raised only in finish, so the parts of this statement are added here.
        // From depth 62 the first part gives 63 and passes; the second gives 64, reports error 27,
        // and finish(1) records the one part entered.
        if (parser.namespaceDepth + parts >= namespaceDepthLimit) {
            diagError(27, false, nullptr);
            finish(parts - 1);
            return zqTrue;
        }
        int32_t tokenClass = lexerTokenClass(partFlags);
        std::string name;
        const LookupResult *chain = nullptr;
        bool hadName = false;
        // A shared keyword can name a namespace only inside another namespace; at global level it
        // is error 4.
        if (tokenClass == tcIdentifier ||
            (tokenClass == tcSharedKeyword && symtab.currentContext != &symtab.globalNs)) {
            name = std::string(lexerTokenText()).substr(0, lexMaxNameChars);
            chain = lexerCurrent->current->lookup;
            hadName = true;
        } else if (tokenClass == tcSharedKeyword) {
            diagError(4, false, nullptr);
        } else {
            diagError(14, false, nullptr);
        }
        bool taken = false;
        SymbolRecord *ns = existingNamespace(chain, &taken);
        if (taken) {
            diagError(4, false, nullptr);
            // Clearing the name makes the code below generate one, so the body still gets a
            // namespace despite the clash.
            name.clear();
        }
        // The token is passed only now because chain was taken from it and existingNamespace had
        // to read it first. A token that was no name stays unread.
        if (hadName) lexerAdvance(partFlags);
        if (name.empty()) name = symtabNewLabelName();
        std::string alias;
        if (ns == nullptr) {
            if (parts == 1) alias = namespaceAlias();
            ns = symtabCreateNamespace(name.c_str(), alias.empty() ? nullptr : alias.c_str());
            if (ns == nullptr) {
                diagError(4, false, nullptr);
                ns = symtabCreateNamespace(symtabNewLabelName(), nullptr);
            }
            if (ns == nullptr) {
                finish(parts - 1);
                return zqTrue;
            }
        }
        // Entering the part before the dot is passed makes it the current namespace, so the next
        // name is looked up and created inside it.
        enterNamespace(ns, camOutsideCode);
        // An alias ends the name; otherwise only a dot leads to another part.
        if (!alias.empty() || lexerTokenId(partFlags) != '.') {
            finish(parts);
            return zqTrue;
        }
        lexerAdvance(lfNoDottedJoin);
    }
}

// END NAMESPACE: closes every context its NAMESPACE opened.
zqbool stmtEndNamespace() {
    CompoundContext *ctx = takeBlockEnd(kwNamespace);
    if (ctx == nullptr) return zqTrue;
    int32_t levels = ctx->nsBlock.levels;
    parser.namespaceDepth -= levels;
    // NAMESPACE a.b.c pushed three contexts with the levels 1, 1 and 3. The innermost is on top,
    // so its 3 makes this loop pop c, b and a in that order.
    for (int32_t i = 0; i < levels && ctx != nullptr; i++) {
        SymbolRecord *ns = ctx->nsBlock.ns;
        symtabPopContext(zqFalse);
        // The count is tested before it is raised, so the first close of a namespace refreshes
        // nothing and each later one does. The refresh runs before lastAtClose moves to the new
        // tail.
        if (ns->ns.closedBlocks++ > 0) symtabNamespaceRefreshImports(ns);
        ns->ns.lastAtClose = ns->ns.head.members.tail;
        compoundPop(ctx);
        ctx = compoundTop(kwNamespace, zqFalse);
    }
    return zqTrue;
}

// USING name [, name ...]
zqbool stmtUsing() {
    if ((core.dialectMask & featNamespaces) == 0) {
        diagErrorNeedsDialect(featNamespaces, 146, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    do {
        int32_t tokenClass = lexerTokenClass(lfNone);
        SymbolRecord *qualifier = nullptr;
        // Without reports: a namespace named alone is what USING wants.
        LookupResult *chain = identLookupQualified(&qualifier, 0);
        SymbolRecord *found = chain != nullptr ? chain->symbol : nullptr;
        if (found == nullptr) {
            diagError(tokenClass == tcIdentifier ? 8 : 14, false, nullptr);
            parseRecoverTo(',', zqFalse, lfNone, zqFalse);
            // In a do-while, continue goes to the condition: the comma that recovery stopped at is
            // eaten there and the next name is tried.
            continue;
        }
        SymbolRecord *ns = nullptr;
        // The name may have several meanings; the first namespace in the chain wins, whatever
        // stands before it.
        for (LookupResult *r = chain; r != nullptr && ns == nullptr; r = r->next)
            if (r->symbol != nullptr && r->symbol->symClass == scNamespace) ns = r->symbol;
        if (ns != nullptr) symtabUsingNamespace(ns);
        else diagError(20, false, nullptr);
        lexerAdvance(lfCheckSuffix);
    } while (lexerEatToken(',', lfNone) != zqFalse);
    return zqTrue;
}

// ---- EXTERN ----

struct ExternModeRow {
    const char *name;
    int32_t mode;
};

// The names are in lower case because stmtExtern lowers the text before comparing, so "Windows-MS"
// matches too.
constexpr ExternModeRow externModes[] = {
    {"c", mmC}, {"windows", mmWindows}, {"windows-ms", mmWindowsMs}, {"c++", mmCpp}, {"rtlib", mmRtlib},
};

static bool isStringToken(int32_t id) {
    return id == tkString || id == tkEscapedString || id == tkRawString;
}

// EXTERN "mode" [LIB "name"]
zqbool stmtExtern() {
    if ((core.dialectMask & featExternBlocks) == 0) {
        diagErrorNeedsDialect(featExternBlocks, 146, nullptr);
        parseSkipBlock(kwExtern, -1, lfNone);
        return zqTrue;
    }
    if (compoundAllowed(ccExternBlock) == zqFalse) {
        parseSkipBlock(kwExtern, -1, lfNone);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    // The mode that stays in force when the string is absent or unknown; the block is opened all
    // the same, so END EXTERN has something to close.
    int32_t mode = mmC;
    if (!isStringToken(lexerTokenId(lfNone))) {
        diagError(17, false, nullptr);
    } else {
        std::string text = lexerTokenText();
        // std::tolower is defined only for EOF and values that fit an unsigned char, hence the
        // cast for bytes that would be negative as char.
        for (char &c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        bool known = false;
        for (const ExternModeRow &row : externModes) {
            if (text == row.name) {
                mode = row.mode;
                known = true;
            }
        }
        if (!known) diagError(17, false, nullptr);
        lexerAdvance(lfNone);
    }
    if (lexerEatToken(kwLib, lfCheckSuffix) != zqFalse) {
        if (!isStringToken(lexerTokenId(lfNone))) {
            diagError(17, false, nullptr);
        } else {
            std::string lib = lexerTokenText();
            if (lib.empty()) diagError(305, false, nullptr);
            else coreLibListAdd(lib.c_str());
            lexerAdvance(lfNone);
        }
    }
    CompoundContext *ctx = compoundPush(kwExtern, camOutsideCode);
    // Each block keeps the mode it replaced, so nesting unwinds: "c++" inside "c" saves mmC, and
    // its END EXTERN brings mmC back.
    ctx->externBlock.savedMangleMode = parser.mangleMode;
    parser.mangleMode = mode;
    return zqTrue;
}

// END EXTERN
zqbool stmtEndExtern() {
    CompoundContext *ctx = takeBlockEnd(kwExtern);
    if (ctx == nullptr) return zqTrue;
    parser.mangleMode = ctx->externBlock.savedMangleMode;
    compoundPop(ctx);
    return zqTrue;
}
