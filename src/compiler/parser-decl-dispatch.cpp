// parser-decl-dispatch: the declaration statement routine that the statement
// list offers every statement to first, with the PUBLIC and PRIVATE prefix,
// and the helpers the declaration modules share.
#include <cstring>

#include "diag.h"
#include "lex.h"
#include "parser-decl.h"
#include "symb-mangle.h"
#include "symb.h"

// Decides from the first tokens whether a statement is a declaration and hands it to the routine
// that parses it. stmtDeclaration reads an optional PUBLIC or PRIVATE into attribute bits, then
// picks the handler by keyword, looking one token ahead where the keyword could also start
// something else. A zqFalse result without a prefix has consumed nothing, so the statement can be
// offered elsewhere. The helpers work on the lexer's current token and leave it in place, so their
// callers do the advancing.
LexToken *declToken() {
    lexerTokenId(lfNone);
    return lexerCurrent->current;
}

bool declAtAssign() {
    int32_t id = lexerTokenId(lfNone);
    return id == tkEq || id == tkImplies;
}

bool declAtStatementEnd() {
    int32_t id = lexerTokenId(lfNone);
    return id == tkEof || id == tkEol || id == tkStatementSep || id == tkComment || id == tkRem;
}

bool declAtModuleLevel() {
    return parser.currentProc == nullptr || parser.currentProc == core.mainProc;
}

void declCopyLookup(const LookupResult *chain, DeclLookupCopy *copy) {
    // Two passes are needed: push_back may move the nodes, so the next pointers are set only once
    // the vector has its final size. Copying the finished struct would leave them pointing into
    // the source's vector.
    copy->nodes.clear();
    for (const LookupResult *r = chain; r != nullptr; r = r->next) copy->nodes.push_back(*r);
    for (size_t i = 0; i < copy->nodes.size(); i++)
        copy->nodes[i].next = i + 1 < copy->nodes.size() ? &copy->nodes[i + 1] : nullptr;
}

// Copies the current token's name into buf without consuming it. On failure buf holds a generated
// label name, so a caller may also carry on with it.
int32_t declReadName(char *buf, bool qualified, bool allowPeriods) {
    LexToken *tok = declToken();
    bool isQb = core.optionValues.dialect == dlQb;
    int32_t result = dnOk;
    if (tok->id == tkIdentifier) {
        bool inNamespace = symtab.currentContext != &symtab.globalNs;
        if (!allowPeriods && declHas(featDottedNames) && inNamespace && tok->dottedLen > 0) {
            diagError(90, false, nullptr);
        }
    } else if (tok->tokenClass == tcSharedKeyword) {
        // Outside the qb dialect a shared keyword is a name only when it is qualified and at
        // module level.
        if (!isQb && !(qualified && declAtModuleLevel())) result = dnKeyword;
    } else if (tok->tokenClass == tcKeyword || tok->tokenClass == tcOperator) {
        // Keywords and operator words only in the qb dialect, with a suffix.
        if (!isQb || (tok->dtype & 0x80000000) != 0) result = dnKeyword;
    } else {
        result = dnNotName;
    }
    if (result != dnOk) {
        // The result code doubles as the error number.
        diagError(result, false, nullptr);
        declCopyName(buf, symtabNewLabelName());
        return result;
    }
    declCopyName(buf, tok->text);
    return dnOk;
}

zqbool declRequireModuleLevel() {
    if (parser.scopeLevel == 0) return zqTrue;
    // The same misuse has two errors: 96 in the main procedure, 61 in others.
    diagError(parser.currentProc == core.mainProc ? 96 : 61, false, nullptr);
    return zqFalse;
}

// Whether the token opens a procedure definition after STATIC, CONST,
// VIRTUAL or ABSTRACT.
static bool isProcDefinitionStart(int32_t id) {
    // Relies on the ids from dkSub to dkProperty being consecutive procedure keywords.
    return (id >= dkSub && id <= dkProperty) || id == dkVirtual || id == dkAbstract;
}

zqbool stmtDeclaration() {
    // In the qb dialect a keyword written with a type suffix is no declaration.
    if (core.optionValues.dialect == dlQb && (declToken()->dtype & 0x80000000) == 0)
        return zqFalse;

    uint32_t prefix = 0;
    int32_t id = lexerTokenId(lfNone);
    switch (id) {
    case dkPublic:
    case dkPrivate:
        // Inside a scope the prefix is reported and dropped, and the statement goes on as if it
        // had none.
        if (declRequireModuleLevel()) prefix = id == dkPublic ? saPublic : saPrivate;
        lexerAdvance(lfCheckSuffix);
        id = lexerTokenId(lfNone);
        break;
    case dkDeclare:
        stmtDeclare();
        return zqTrue;
    case dkOption:
        stmtOption();
        return zqTrue;
    default:
        if (id >= dkDefByte && id <= dkDefStr) {
            stmtDefType();
            return zqTrue;
        }
        break;
    }

    // The first switch saw only the prefix, so DECLARE, OPTION or DEFxxx behind PUBLIC or PRIVATE
    // fall to the default below and give error 17.
    bool hasPrefix = prefix != 0;
    // The token after the keyword, read only where it decides.
    auto next = []() { return lexerLookaheadId(1, lfNone); };
    switch (id) {
    case dkStatic:
    case dkConst:
    case dkVirtual:
    case dkAbstract:
        // The keyword stays current, so stmtProcBegin sees STATIC, CONST, VIRTUAL or ABSTRACT
        // itself.
        if (isProcDefinitionStart(next())) {
            stmtProcBegin(prefix, 0);
            return zqTrue;
        }
        if (id == dkConst) return stmtConst(prefix), zqTrue;
        if (id == dkStatic) return declDimStatement(prefix);
        diagError(17, false, nullptr);
        return zqFalse;
    case dkSub:
    case dkFunction:
    case dkDestructor:
    case dkProperty:
        // FUNCTION = value is an assignment to the result.
        if (!hasPrefix && (next() == tkEq || next() == tkImplies)) return zqFalse;
        stmtProcBegin(prefix, 0);
        return zqTrue;
    case dkConstructor:
        // Inside a procedure a CONSTRUCTOR without a prefix is left for others to handle.
        if (!hasPrefix && !declAtModuleLevel()) return zqFalse;
        stmtProcBegin(prefix, 0);
        return zqTrue;
    case dkOperator:
        // OPERATOR = value assigns the result only inside a procedure; at module level the same
        // tokens begin a definition.
        if (!hasPrefix && !declAtModuleLevel() && (next() == tkEq || next() == tkImplies))
            return zqFalse;
        stmtProcBegin(prefix, 0);
        return zqTrue;
    case dkType:
        // TYPE followed by < or ( is no declaration.
        if (!hasPrefix && (next() == tkLess || next() == '(')) return zqFalse;
        return stmtType(prefix);
    case dkUnion:
        return stmtType(prefix);
    case dkEnum:
        stmtEnum(prefix);
        return zqTrue;
    case dkExtern:
    case dkDim:
    case dkVar:
    case dkRedim:
    case dkCommon:
        return declDimStatement(prefix);
    default:
        if (!hasPrefix) return zqFalse;
        // The prefix is already consumed, so the statement cannot be handed back: it is reported
        // and counted as handled.
        diagError(17, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
}

void declCopyName(char *dest, const char *src) {
    size_t n = strlen(src);
    // Longer names are cut to lexMaxNameChars without an error. dest needs room for that many
    // characters and the terminating zero.
    if (n > size_t(lexMaxNameChars)) n = size_t(lexMaxNameChars);
    memcpy(dest, src, n);
    dest[n] = '\0';
}
