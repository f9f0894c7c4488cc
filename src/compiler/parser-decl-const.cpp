// parser-decl-const: CONST (named constants), DEFxxx (default types by
// initial letter) and OPTION (per-module switches): declarations that change
// the symbol table or the module's options and build no code.
#include <cctype>
#include <cstring>
#include <string>

#include "ast-expr.h"
#include "diag.h"
#include "lex.h"
#include "parser-decl.h"
#include "symb-define.h"
#include "symb.h"

// AS type of a constant (list type or per name); typeNone when refused.
static void constParseAsType(uint32_t *dtype, SymbolRecord **subtype) {
    // Expects AS as the current token. A type that cannot be read becomes INTEGER; one that is
    // read but refused becomes typeNone, so the constant then takes its type from a suffix or its
    // value.
    lexerAdvance(lfCheckSuffix);
    int64_t length = 0;
    zqbool lengthGiven = zqFalse;
    if (!declDataTypeSpec(dtype, subtype, &length, &lengthGiven, dtsStringNeedsPtr)) {
        diagError(14, false, nullptr);
        *dtype = btInteger;
        *subtype = nullptr;
        return;
    }
    // Pointers get -1 and so pass the test below: ANY is refused, ANY PTR is accepted.
    int32_t base = typePtrDepth(*dtype) == 0 ? typeBase(*dtype) : -1;
    if (base == btAny || base == btZstring || base == btWstring || base == btFixString ||
        base == btStruct || base == btFwdRef) {
        diagError(24, true, nullptr);
        *dtype = typeNone;
        *subtype = nullptr;
    }
}

// One "name [AS type] = value" of a CONST list.
static void constDeclareOne(uint32_t listType, SymbolRecord *listSubtype, uint32_t attrs) {
    // Reads the qualifier, name, type and value in that order, then defines the constant. Errors
    // before the value recover towards the next comma, so that stmtConst can go on with the rest
    // of the list.
    char name[lexMaxNameChars + 2];
    // Look ahead only behind a namespace's name, so that the token the
    // errors of the name point at stays the current one.
    int32_t first = lexerTokenId(lfNone);
    LexToken *head = declToken();
    SymbolRecord *ns = first == tkIdentifier ? symtabChainFindClass(head->lookup, scNamespace)
                                             : nullptr;
    // A qualifier is written if the statement starts with a dot or if a namespace name is followed
    // by one. A namespace name without a dot is an ordinary constant name, so ns is dropped.
    bool written = first == '.' || (ns != nullptr && lexerLookaheadId(1, lfNone) == '.');
    if (!written) ns = nullptr;
    if (ns != nullptr && lexerLookaheadId(2, lfNoDottedJoin) == tkIdentifier) {
        // NS.name: the constant goes into NS, which must be the current namespace.
        if (ns != symtab.currentContext) {
            diagError(131, false, nullptr);
            parseRecoverTo(',', zqFalse, lfNone, zqFalse);
            return;
        }
        // Steps over the namespace name and then the dot, which leaves the constant's own name as
        // the current token. Joining is turned off so that the two are not read as one dotted
        // name.
        lexerAdvance(lfCheckSuffix | lfNoDottedJoin);
        lexerAdvance(lfNoDottedJoin);
    } else if (written) {
        // A qualifier must name the current namespace; an unknown name behind
        // it is none of its constants either.
        bool ok = identCheckDeclNamespace() != zqFalse;
        if (ok && lexerTokenId(lfNone) != tkIdentifier) {
            diagError(131, true, nullptr);
            ok = false;
        }
        if (!ok) {
            parseRecoverTo(',', zqFalse, lfNone, zqFalse);
            return;
        }
    }
    // Fetched again, because a qualifier may have been skipped since head was read.
    LexToken *tok = declToken();
    int32_t nameResult = declReadName(name, false, false);
    if (nameResult != dnOk) {
        parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        return;
    }
    lexerCheckSuffix(lfCheckSuffixDialect);
    // The suffix has to be taken from the token before lexerAdvance moves past it. The high bit of
    // dtype set means that no suffix was written.
    uint32_t suffixType = (tok->dtype & 0x80000000u) == 0 && tok->suffix != 0
                              ? uint32_t(tok->dtype)
                              : typeNone;
    lexerAdvance(lfNone);

    uint32_t dtype = listType;
    SymbolRecord *subtype = listSubtype;
    bool hasAs = false;
    // A name may have its own AS only when the list has no type.
    if (listType == typeNone && lexerTokenId(lfNone) == dkAs) {
        constParseAsType(&dtype, &subtype);
        hasAs = true;
    }
    if (suffixType != typeNone) {
        // A suffix next to an AS type is error 17 and the AS type stays in force; alone, the
        // suffix supplies the type. The constant is marked saSuffixed in both cases.
        if (hasAs || listType != typeNone) diagError(17, false, nullptr);
        else dtype = suffixType;
        attrs |= saSuffixed;
    }
    if (!declAtAssign()) {
        diagError(10, false, nullptr);
        parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        return;
    }
    lexerAdvance(lfNone);

    SyntaxNode *value = exprParse();
    ConstValue cv{};
    if (value == nullptr) {
        diagError(11, false, nullptr);
        if (dtype == typeNone) dtype = btInteger;
        // A zero of the wanted type replaces the missing expression, so the name is still defined
        // and later uses of it do not fail as well.
        value = astZeroValueFor(dtype, subtype);
    }
    SymbolRecord *literal = astStrLiteralSymOf(value);
    if (literal != nullptr) {
        // A string literal keeps its own type and is defined right here, past the numeric
        // conversion below. A declared type other than STRING is reported, but the constant still
        // becomes the string.
        if (dtype != typeNone && typeLow(dtype) != btString) diagError(24, false, nullptr);
        cv.literal = literal;
        if (!symtabDefineConstant(name, value->dtype, value->subtype, &cv, attrs))
            diagError(4, false, nullptr);
        // The tree can go because cv refers to the literal's symbol and not to the node.
        astDiscardTree(value);
        return;
    }
    if (value->kind != nkConst) {
        diagError(11, false, nullptr);
        astDiscardTree(value);
        // From here on value is a constant node, which the conversion and the reading of the
        // number below depend on.
        value = astMakeIntConst(0, btInteger, nullptr);
    }
    if (dtype == typeNone) {
        // With no type from AS or a suffix, the constant has the type of its value.
        dtype = value->dtype;
        subtype = value->subtype;
    } else if (!astCheckAssignableToType(dtype, subtype, &value)) {
        diagError(20, false, nullptr);
        astDiscardTree(value);
        // A value that cannot be assigned to the type leaves a string constant under the name,
        // with the literal's type and not the declared one.
        value = astMakeZstrLiteral(nullptr);
        cv.literal = astStrLiteralSymOf(value);
        if (!symtabDefineConstant(name, value->dtype, value->subtype, &cv, attrs))
            diagError(4, false, nullptr);
        astDiscardTree(value);
        return;
    } else if (value->dtype != dtype || value->subtype != subtype) {
        SyntaxNode *conv = astMakeConversion(dtype, subtype, value, 0, nullptr);
        // The conversion must fold to a constant. If it does not, the name becomes INTEGER 0, and
        // dtype and subtype are reset along with the value so that all three agree.
        if (conv == nullptr || conv->kind != nkConst) {
            diagError(24, false, nullptr);
            // conv was built from value, so discarding conv covers both; value is discarded by
            // itself only when there is no conv.
            astDiscardTree(conv != nullptr ? conv : value);
            value = astMakeIntConst(0, btInteger, nullptr);
            dtype = btInteger;
            subtype = nullptr;
        } else {
            value = conv;
        }
    }
    // The class of the final type picks the member of cv, after conversion. CONST x AS DOUBLE = 3
    // is stored as floatValue 3.0, CONST n = 3 as intValue 3.
    if (symtabTypeRow(dtype)->typeClass == typeClassFloat) cv.floatValue = astConstDoubleValue(value);
    else cv.intValue = astConstInt64Value(value);
    if (!symtabDefineConstant(name, dtype, subtype, &cv, attrs)) diagError(4, false, nullptr);
    astDiscardTree(value);
}

zqbool stmtConst(uint32_t attrs) {
    if (!compoundAllowed(ccDeclaration)) {
        // The statement is passed over and still counts as handled, hence zqTrue after an error
        // too.
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    uint32_t listType = typeNone;
    SymbolRecord *listSubtype = nullptr;
    if (lexerTokenId(lfNone) == dkAs) constParseAsType(&listType, &listSubtype);
    // The loop body runs before the comma test, so CONST without a name is reported by
    // constDeclareOne.
    do {
        constDeclareOne(listType, listSubtype, attrs);
    } while (lexerEatToken(',', lfNone));
    return zqTrue;
}

// ---- DEFxxx ----

zqbool stmtDefType() {
    if (!declHas(featDefTypeSuffixes)) {
        diagErrorNeedsDialect(featDefTypeSuffixes, 146, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    bool isQb = core.optionValues.dialect == dlQb;
    // DEFxxx counts as a declaration in the qb dialect and as a declarative statement in the
    // others, which changes where compoundAllowed accepts it.
    if (!compoundAllowed(isQb ? ccDeclaration : ccDeclarative)) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    // Indexed by the distance of the token from dkDefByte, so the order must follow the token ids.
    // The current token must be one of dkDefByte to dkDefStr, which stmtDeclaration checks before
    // the call. Token dkDefByte + 4 finds -1, and INTEGER is then taken from core.langIntTypes.
    static constexpr int32_t defTypes[] = {
        btByte,    btUbyte,    btShort,  btUshort, -1 /* INTEGER */, btUinteger, btLong,
        btUlong,   btLongint,  btUlongint, btSingle, btDouble, btString,
    };
    int32_t type = defTypes[lexerTokenId(lfNone) - dkDefByte];
    if (type < 0) type = core.langIntTypes[0];
    lexerAdvance(lfCheckSuffix);
    // Reads one letter in upper case and consumes its token. Longer text is error 16, but its
    // first character still counts: AB acts as A.
    auto letter = []() {
        const char *text = lexerTokenText();
        if (strlen(text) != 1) diagError(16, false, nullptr);
        int32_t c = toupper(static_cast<unsigned char>(text[0]));
        lexerAdvance(lfNone);
        return c;
    };
    do {
        if (declAtStatementEnd()) {
            diagError(14, false, nullptr);
            break;
        }
        int32_t first = letter();
        // A single letter is a range of one, such as A to A.
        int32_t last = first;
        if (lexerEatToken('-', lfNone)) last = letter();
        symtabSetDefaultTypeRange(first, last, type);
    } while (lexerEatToken(',', lfNone));
    return zqTrue;
}

// ---- OPTION ----

// OPTION NOKEYWORD name [, name ...]
static void optionNoKeyword() {
    do {
        // Reads the token without macro expansion; otherwise the name of a define would be
        // replaced by its text before it could be looked up.
        lexerTokenId(lfNoExpand);
        LexToken *tok = lexerCurrent->current;
        if (tok->tokenClass > tcSharedKeyword) {
            diagError(17, false, nullptr);
            parseRecoverTo(',', zqFalse, lfNoExpand, zqFalse);
            // In a do loop, continue goes to the comma test, so the list resumes with the next
            // name.
            continue;
        }
        if (tok->tokenClass == tcIdentifier) {
            SymbolRecord *proc = symtabChainFindClass(tok->lookup, scProc);
            SymbolRecord *def = symtabChainFindClass(tok->lookup, scDefine);
            // A procedure takes precedence over a define of the same name. It must belong to the
            // runtime library; a procedure of the program is error 14.
            SymbolRecord *sym = proc != nullptr ? proc : def;
            if (sym == nullptr || (proc != nullptr && !(proc->status & ssRtlProc))) {
                diagError(14, false, nullptr);
            } else if (sym->hashTable != nullptr && sym->hashTable->owner != &symtab.globalNs) {
                diagError(123, false, nullptr);
            } else if (sym->status & 0x800000u) {
                diagError(177, false, nullptr);
            } else {
                // Taking the symbol out of the hash table frees the name for the program's own
                // use; the record itself is not deleted here.
                symtabUnhash(sym);
            }
        } else {
            SymbolRecord *kw = symtabChainFindClass(tok->lookup, scKeyword);
            if (kw == nullptr) diagError(14, false, nullptr);
            else symtabUnhash(kw);
        }
        lexerAdvance(lfNoExpand);
    } while (lexerEatToken(',', lfNoExpand));
}

zqbool stmtOption() {
    if (!declHas(featOptionStatements)) {
        diagErrorNeedsDialect(featOptionStatements, 146, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    if (!compoundAllowed(ccDeclarative)) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    int32_t id = lexerTokenId(lfNone);
    // Copied, since the text is changed to upper case. Options that are keywords are recognised by
    // token id below, the other words by this text.
    std::string word = lexerTokenText();
    for (char &c : word) c = char(toupper(static_cast<unsigned char>(c)));
    // Both GOSUB options need the dialect feature. After the error the setting is unchanged, and
    // the word is still consumed by the shared advance at the end.
    auto gosubWord = [](zqbool enable) {
        if (!declHas(featGosub)) {
            diagErrorNeedsDialect(featGosub, 146, nullptr);
            return;
        }
        core.gosubEnabled = enable;
    };
    if (id == dkStatic) core.dynamicArrays = zqFalse;
    else if (id == dkDynamic) core.dynamicArrays = zqTrue;
    else if (id == dkByval) core.defaultParamMode = pmByVal;
    else if (id == dkGosub) gosubWord(zqTrue);
    else if (word == "NOGOSUB") gosubWord(zqFalse);
    else if (word == "EXPLICIT") core.explicitVars = zqTrue;
    else if (word == "PRIVATE") core.publicProcs = zqFalse;
    else if (word == "ESCAPE") core.escapeStrings = zqTrue;
    else if (word == "BASE") {
        lexerAdvance(lfCheckSuffix);
        LexToken *tok = declToken();
        if (tok->tokenClass != tcNumber) {
            diagError(17, false, nullptr);
            parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
            return zqTrue;
        }
        // The number is read while its token is current; the shared advance at the end then
        // consumes it.
        core.optionBase = int32_t(strtoll(tok->text, nullptr, 0));
    } else if (word == "NOKEYWORD") {
        // The first name must be read without expansion too, so NOKEYWORD advances by itself and
        // returns without the shared advance.
        lexerAdvance(lfNoExpand);
        optionNoKeyword();
        return zqTrue;
    } else {
        diagError(17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    return zqTrue;
}
