// parser-proc: procedures: parameter lists, DECLARE, the headers of SUB and
// FUNCTION definitions and prototypes with their matching against an
// earlier DECLARE, the body opened as a block, END SUB / END FUNCTION, and
// RETURN from a procedure.
#include <cstring>
#include <string>

#include "ast-expr.h"
#include "diag.h"
#include "lex.h"
#include "parser-decl-var.h"
#include "parser-decl.h"
#include "parser-proc.h"
#include "symb-lookup.h"
#include "symb-mangle.h"
#include "zq-module.h"
#include "symb-proc.h"
#include "symb-udt.h"
#include "symb.h"

namespace {

// The count starts at 0 for an outermost list and goes up for each list read inside a parameter's
// type, so eight levels are read and a parameter at the ninth, where the count is already 8, is
// refused with error 27.
constexpr int32_t maxParamNesting = 8;

// Shared by all parameter lists of the parse. There is one alias buffer, so the text of one ALIAS
// lasts until the next one is read.
struct ProcParserState {
    int32_t paramNesting; // parameter lists being read inside each other
    char alias[lexMaxNameChars + 2];
};
ProcParserState procState;

bool isString(int32_t id) {
    return id == tkString || id == tkEscapedString || id == tkRawString;
}

// The size unit for the limits on parameters: with 8-byte pointers, 4 units are 32 bytes and 64
// units are 512.
int32_t ptrSize() {
    return int32_t(symtabTypeSize(typeAddPtr(btAny), nullptr));
}

// The calling convention keyword, or the EXTERN block's; defaultConv otherwise.
int32_t parseCallConv(int32_t defaultConv) {
    // A keyword written in the header wins over the EXTERN block's mode and is consumed here. The
    // caller's default applies when neither names a convention.
    switch (lexerTokenId(lfNone)) {
    case dkPascal:
        lexerAdvance(lfCheckSuffix);
        return ccPascal;
    case dkCdecl:
        lexerAdvance(lfCheckSuffix);
        return ccCdecl;
    case dkStdcall:
        lexerAdvance(lfCheckSuffix);
        // The target decides what STDCALL means, and an EXTERN block in mmWindows mode takes the
        // same value.
        return core.activeTarget.stdcallCallConv;
    case dkThiscall:
        lexerAdvance(lfCheckSuffix);
        // The keyword is consumed even when the option turns the convention off; the procedure
        // then gets ccNone rather than the caller's default.
        return core.optionValues.noThiscall ? ccNone : ccThiscall;
    default:
        break;
    }
    switch (parser.mangleMode) {
    case mmC:
    case mmCpp: return ccCdecl;
    case mmWindows: return core.activeTarget.stdcallCallConv;
    case mmWindowsMs: return ccStdcallMs;
    default: return defaultConv;
    }
}

// The position in the message is the number of parameters added so far plus offset. Pass 1 while
// the parameter is still being read and 0 once symtabAddParam has counted it: with two parameters
// added, an error in the third passes 1 before it is added and 0 after.
void paramError(SymbolRecord *proc, const char *name, int32_t errId, int32_t offset) {
    diagErrorInParam(proc, proc->proc.paramCount + offset, name, errId);
}

// Takes the same offset as paramError: 1 before the parameter is added, 0 after.
void paramWarning(SymbolRecord *proc, const char *name, int32_t warnId, int32_t offset) {
    diagWarningInParam(proc, proc->proc.paramCount + offset, name, warnId);
}

// An INTEGER parameter of the mode, so that an error keeps the count.
SymbolRecord *paramAddFallback(SymbolRecord *proc, int32_t mode) {
    // A mode of -1 means that neither BYVAL nor BYREF was written.
    if (mode == -1) mode = core.defaultParamMode;
    uint32_t type = mode == pmVarArg ? typeNone : uint32_t(btInteger);
    // An array gets -1 dimensions, the value that empty parentheses give in paramParseOne, and the
    // other modes get 0. The parameter has no name, since the error may have come before one was
    // read.
    return symtabAddParam(proc, nullptr, type, nullptr, mode == pmByDesc ? -1 : 0, mode, 0);
}

// The default value of a BYVAL or BYREF parameter.
SyntaxNode *paramParseDefault(SymbolRecord *param) {
    int32_t mode = param->param.mode;
    if (mode != pmByVal && mode != pmByRef) return nullptr;
    // ANY and a type known only by a forward reference give the initializer nothing to convert to.
    // A constant 0 is returned instead of null because the caller answers null with a second
    // error.
    if (typeLow(param->type) == btAny || typeBase(param->type) == btFwdRef) {
        diagError(71, false, nullptr);
        parseRecoverTo(')', zqFalse, lfNone, zqTrue);
        return astMakeIntConst(0, btInteger, nullptr);
    }
    SyntaxNode *tree = varInitParse(param, 0, param->type, param->subtype);
    // The tree is stored with the parameter and serves calls made elsewhere, where a local
    // variable of this place does not exist. A refused tree is freed here because the caller sees
    // nothing but null.
    if (tree != nullptr && astTreeHasLocalVar(tree, saTemp | saDescriptor)) {
        diagError(272, false, nullptr);
        astDiscardTree(tree);
        return nullptr;
    }
    return tree;
}

// One parameter; null when it was not added.
SymbolRecord *paramParseOne(SymbolRecord *proc, int32_t callConv, bool isPrototype) {
    // The variadic "...".
    if (lexerTokenId(lfNone) == '.') {
        // The ellipsis arrives as three separate '.' tokens: this skips the first, and the next
        // line eats the other two.
        lexerAdvance(lfNone);
        bool ok = lexerEatToken('.', lfNone) && lexerEatToken('.', lfNone);
        // A broken ellipsis is reported, yet the variadic parameter is still added below, so the
        // list keeps its shape.
        if (!ok) {
            diagError(59, false, ", ...");
            parseRecoverTo(')', zqFalse, lfNone, zqFalse);
        }
        // A variadic parameter needs an ordinary one before it. In a method the hidden THIS
        // already makes the count 1, so a method written as f(...) is refused just like a plain
        // procedure with an empty list in front of the dots.
        if (proc->proc.params.head == nullptr ||
            (proc->proc.paramCount == 1 && (proc->procFlags & pfMethod)))
            diagError(313, false, nullptr);
        else if (callConv != ccCdecl)
            diagError(312, false, nullptr);
        // The mode pmVarArg is also the signal for paramParseList to stop, which keeps this
        // parameter last.
        return symtabAddParam(proc, nullptr, typeNone, nullptr, 0, pmVarArg, 0);
    }
    // Stays -1 when no mode is written, so that the default can be chosen later, partly from the
    // type.
    int32_t mode = -1;
    if (lexerEatToken(dkByval, lfCheckSuffix)) mode = pmByVal;
    else if (lexerEatToken(dkByref, lfCheckSuffix)) mode = pmByRef;

    LexToken *tok = declToken();
    char name[lexMaxNameChars + 2] = "";
    bool hasName = true;
    // The names in a prototype declare no variables, so a keyword may stand as one. AS is left out
    // because it begins the type of an unnamed parameter.
    bool nameOk = tok->id == tkIdentifier ||
                  (isPrototype && tok->tokenClass != tcIdentifier &&
                   (tok->tokenClass == tcKeyword || tok->tokenClass == tcSharedKeyword) &&
                   tok->id != dkAs);
    // A prototype may leave the name out.
    if (isPrototype && (tok->id == '(' || tok->id == dkAs || tok->id == ',' || tok->id == ')')) {
        hasName = false;
        nameOk = true;
    }
    if (!nameOk) {
        // The token's text goes into the message when it is a word or an operator; for other
        // tokens the message gets no name.
        bool named = tok->tokenClass <= tcSharedKeyword || tok->tokenClass == tcOperator;
        paramError(proc, named ? tok->text : nullptr, 59, 1);
        // Recovery stops at the next comma and an INTEGER stands in, so the parameters that follow
        // keep their positions in later messages and in the match against a DECLARE.
        parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        return paramAddFallback(proc, mode);
    }
    // A parameter's type may be a procedure type with its own list, which leads back into this
    // function. The limit bounds that recursion.
    if (procState.paramNesting >= maxParamNesting) {
        diagError(27, false, nullptr);
        parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        return paramAddFallback(proc, mode);
    }
    uint32_t suffixType = typeNone;
    int32_t dottedLen = 0;
    if (hasName && tok->id != '(' && tok->id != dkAs && tok->id != ',' && tok->id != ')') {
        declCopyName(name, tok->text);
        dottedLen = tok->dottedLen;
        // The suffix is checked first, and the name, dotted length and type are all taken from the
        // token before lexerAdvance replaces it.
        lexerCheckSuffix(lfCheckSuffixDialect);
        if ((tok->dtype & 0x80000000u) == 0 && tok->suffix != 0) suffixType = uint32_t(tok->dtype);
        lexerAdvance(lfNone);
    } else {
        hasName = false;
    }

    // Arrays are passed by descriptor.
    int32_t dimCount = 0;
    if (lexerTokenId(lfNone) == '(') {
        lexerAdvance(lfNone);
        // An array is passed by descriptor, never by value.
        if (mode == pmByVal) paramError(proc, name, 59, 1);
        // Parentheses override a written BYVAL or BYREF. BYVAL has been reported above, while
        // BYREF passes without a message.
        mode = pmByDesc;
        if (lexerTokenId(lfNone) == ')') {
            // Empty parentheses leave the number of dimensions open, recorded as -1.
            dimCount = -1;
        } else {
            // The bounds are parsed just to count the dimensions. Their trees are not kept in the
            // parameter, so they are freed right away.
            SyntaxNode *bounds[declMaxDims * 2] = {};
            zqbool known = zqTrue;
            dimCount = declArrayDims(bounds, &known);
            for (SyntaxNode *b : bounds) astDiscardTree(b);
            if (known) paramError(proc, name, 59, 1);
        }
        if (!lexerEatToken(')', lfNone)) {
            diagError(7, false, nullptr);
            parseRecoverTo(')', zqTrue, lfNone, zqFalse);
        }
    }
    // Remembered before mode is filled in, because the choice by type further down must apply to
    // unwritten modes alone.
    bool implicitMode = mode == -1;
    if (implicitMode) {
        // A provisional mode: the type parser below takes different flags for BYREF, so some mode
        // has to be set before the type is known. A default of 0 counts as not set and gives
        // BYREF.
        mode = core.defaultParamMode != 0 ? core.defaultParamMode : pmByRef;
        if (core.optionValues.warnFlags & 0x2) paramWarning(proc, name, 15, 1);
    }

    uint32_t dtype = typeNone;
    SymbolRecord *subtype = nullptr;
    int64_t length = 0;
    zqbool lengthGiven = zqFalse;
    uint32_t attrs = 0;
    bool failed = false;
    if (lexerTokenId(lfNone) == dkAs) {
        // A type suffix and an AS clause on the same parameter exclude each other. The null
        // returned here ends the whole list in paramParseList, unlike the other errors, which
        // still add a parameter.
        if (suffixType != typeNone) {
            paramError(proc, name, 59, 1);
            parseRecoverTo(',', zqFalse, lfNone, zqFalse);
            return nullptr;
        }
        lexerAdvance(lfCheckSuffix);
        // What is passed BYREF is an address, whose size does not depend on the type, so a
        // prototype may name a type that is still a forward reference. A definition may not.
        int32_t flags = mode == pmByRef ? dtsNoFixedLength | (isPrototype ? dtsFwdRefAllowed : 0)
                                        : dtsStringNeedsPtr;
        // The count covers just the reading of the type, and it is lowered before the result is
        // tested, so a failed type does not leave it raised for later lists.
        procState.paramNesting++;
        bool ok = declDataTypeSpec(&dtype, &subtype, &length, &lengthGiven, flags) != zqFalse;
        procState.paramNesting--;
        if (!ok) {
            paramError(proc, name, 59, 1);
            // The parameter goes on as INTEGER and is still added. The failed flag delays the skip
            // to the next comma until after that, and also bypasses any default value.
            dtype = btInteger;
            subtype = nullptr;
            failed = true;
        } else if (mode == pmByVal) {
            // Passing by value makes an object of the type, which an abstract type does not allow.
            // The other modes pass an existing one.
            declCheckAbstractType(dtype, subtype);
        }
    } else {
        // Without AS the type can come from a suffix or from the name, and both need a dialect
        // that has the feature. A prototype's parameter with neither a name nor a type is an error
        // there too.
        if (!declHas(featDefTypeSuffixes)) {
            diagErrorNeedsDialect(featDefTypeSuffixes, 147, nullptr);
            failed = true;
        } else if (!hasName) {
            paramError(proc, name, 59, 1);
            failed = true;
        }
        // Marks a type that was not written with AS, whether it comes from a suffix or from the
        // name's default. matchPrototype later copies this mark from the definition to the
        // DECLARE.
        attrs |= saSuffixed;
        // A written suffix comes first, then the default type for the name, and INTEGER when there
        // is no name to go by.
        dtype = suffixType != typeNone ? suffixType
                                       : (hasName ? uint32_t(symtabDefaultTypeOf(name))
                                                  : uint32_t(btInteger));
    }
    // Now that the type is known, an unwritten mode is chosen from it in this dialect, replacing
    // the provisional one. Arrays keep passing by descriptor.
    if (implicitMode && core.optionValues.dialect == dlZq && mode != pmByDesc)
        mode = symtabDefaultParamMode(dtype, subtype);

    // Types a parameter cannot have.
    int32_t base = typePtrDepth(dtype) == 0 ? typeBase(dtype) : -1;
    // For a pointer type base is -1, so ANY PTR or ZSTRING PTR matches none of these cases. Plain
    // ANY is accepted in a prototype unless it is BYVAL, and for arrays. In a definition a BYREF x
    // AS ANY gets error 59 and goes on as ANY PTR.
    if (base == btAny && (!isPrototype || mode == pmByVal) && mode != pmByDesc) {
        paramError(proc, name, 59, 1);
        dtype = typeAddPtr(dtype);
    } else if ((base == btZstring || base == btWstring || base == btFixString) &&
               mode == pmByVal) {
        paramError(proc, name, 59, 1);
        // A pointer replaces the refused string type so the parameter stays usable: BYVAL ZSTRING
        // becomes ZSTRING PTR, and a fixed-length string becomes ZSTRING PTR as well.
        dtype = typeAddPtr(base == btFixString ? uint32_t(btZstring) : dtype);
    } else if (base == btFixString) {
        // Fixed-length strings are refused in the remaining modes too, arrays included.
        paramError(proc, name, 59, 1);
        dtype = typeAddPtr(btZstring);
    } else if (base == btStruct && !isPrototype && dottedLen > 0) {
        paramError(proc, name, 59, 1);
    }

    // A prototype's name is held back here and attached further down with symtabSetId.
    SymbolRecord *param = symtabAddParam(proc, isPrototype || !hasName ? nullptr : name, dtype,
                                         subtype, dimCount, mode, attrs);
    if (param == nullptr) return nullptr;
    // The elements of an array of ZSTRING * n or WSTRING * n are n long.
    if (mode == pmByDesc && lengthGiven && !failed && typePtrDepth(dtype) == 0)
        param->param.elementLength = length;
    // The name given here may be replaced: matchPrototype puts the definition's name over it.
    if (isPrototype && hasName && param->id == nullptr) symtabSetId(param, name);
    // The skip comes after the parameter was added, so the count already includes it.
    if (failed) {
        parseRecoverTo(',', zqFalse, lfNone, zqFalse);
        return param;
    }
    // With 8-byte pointers a parameter of 32 bytes passes quietly and one of 33 bytes warns. The
    // offset is 0 because the parameter has been counted by now.
    if (!isPrototype && param->length > 4 * ptrSize() && (core.optionValues.warnFlags & 0x4))
        paramWarning(proc, name, 17, 0);

    if (declAtAssign()) {
        lexerAdvance(lfNone);
        if (mode == pmByDesc) {
            // An array takes no default expression, just the word ANY, which is recorded as the
            // ssCExtern bit in the parameter's status.
            if (lexerTokenId(lfNone) == dkAny) {
                lexerAdvance(lfCheckSuffix);
                param->status |= ssCExtern;
            } else {
                paramError(proc, name, 59, 0);
                parseRecoverTo(',', zqFalse, lfNone, zqFalse);
            }
        } else {
            SyntaxNode *def = paramParseDefault(param);
            // Null covers a mode that takes no default as well as an expression that was refused.
            // The parameter itself stays, without a default.
            if (def == nullptr) {
                paramError(proc, name, 59, 0);
                parseRecoverTo(',', zqFalse, lfNone, zqFalse);
            } else {
                // From here the tree belongs to the parameter, and matchPrototype compares it with
                // the default in the other header.
                symtabSetParamDefault(proc, param, def);
            }
        }
    }
    return param;
}

} // namespace

// Reads a whole list into shell, which collects the parameters before the real procedure exists.
// The parent is needed for the type of THIS, so callers pass null for anything that is no member.
// A missing list and an empty one give the same result, without an error.
void paramParseList(SymbolRecord *parent, SymbolRecord *shell, int32_t callConv,
                    zqbool isPrototype) {
    int64_t total = 0;
    if (parent != nullptr && (shell->procFlags & pfMethod)) {
        // THIS is added before the '(' is looked for, so a method has it as its first parameter
        // even when no list is written. Every later test of paramCount in a method has to allow
        // for it.
        symtabAddThisParam(parent, shell);
        total += ptrSize();
    }
    if (!lexerEatToken('(', lfNone)) return;
    if (lexerEatToken(')', lfNone)) return;
    for (;;) {
        SymbolRecord *param = paramParseOne(shell, callConv, isPrototype != zqFalse);
        // Null means that nothing was added and the place in the list is lost, so reading stops
        // and the ')' is looked for.
        if (param == nullptr) break;
        total += param->length;
        // Leaving the loop here means a comma after the ellipsis is reported as a missing ')'.
        if (param->param.mode == pmVarArg) break;
        if (!lexerEatToken(',', lfNone)) break;
    }
    if (!lexerEatToken(')', lfNone)) {
        diagError(7, false, nullptr);
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
    }
    // The sum includes THIS. With 8-byte pointers, 512 bytes pass and 513 bytes give the warning.
    if (total > 64 * ptrSize()) diagWarning(18, shell->id, 0, nullptr);
}

// Returns null when there is no ALIAS or its string is refused, otherwise a pointer into the
// shared buffer. A caller that needs the text beyond the next ALIAS has to copy it, as
// procParseHeader does.
const char *procParseAlias() {
    if (lexerTokenId(lfNone) != dkAlias) return nullptr;
    lexerAdvance(lfCheckSuffix);
    if (!isString(lexerTokenId(lfNone))) {
        diagError(17, false, nullptr);
        return nullptr;
    }
    const char *text = lexerTokenText();
    if (text[0] == '\0') {
        diagError(304, false, nullptr);
        lexerAdvance(lfNone);
        return nullptr;
    }
    // Copied before the lexer moves on, since the text belongs to the current token.
    declCopyName(procState.alias, text);
    lexerAdvance(lfNone);
    return procState.alias;
}

// The library is recorded in the module's list and not in the procedure, so nothing is returned.
// An empty string is reported and skipped.
void procParseLib() {
    if (!lexerEatToken(dkLib, lfCheckSuffix)) return;
    if (!isString(lexerTokenId(lfNone))) {
        diagError(17, false, nullptr);
        return;
    }
    const char *text = lexerTokenText();
    if (text[0] == '\0') diagError(305, false, nullptr);
    else coreLibListAdd(text);
    lexerAdvance(lfNone);
}

// ---- headers ----

// The result type after AS; integer after an error.
static void procResultType(uint32_t flags, uint32_t *dtype, SymbolRecord **subtype,
                           int32_t *floatMode) {
    // The length is there because the type parser wants a place for it; a result does not use it.
    int64_t length = 0;
    zqbool lengthGiven = zqFalse;
    // The caller has to set pfResultByRef before the call, since it decides which types are
    // allowed below.
    bool byref = (flags & pfResultByRef) != 0;
    if (!declDataTypeSpec(dtype, subtype, &length, &lengthGiven, 0)) {
        diagError(14, false, nullptr);
        *dtype = btInteger;
        *subtype = nullptr;
        return;
    }
    int32_t base = typePtrDepth(*dtype) == 0 ? typeBase(*dtype) : -1;
    // A ZSTRING or WSTRING can be returned BYREF but not by value, and a fixed-length string in
    // neither way. STRING takes its place after the error. A pointer to any of them has base -1
    // and passes.
    if ((base == btWstring && !byref) || base == btFixString || (base == btZstring && !byref)) {
        diagError(55, false, nullptr);
        *dtype = btString;
    } else if (base == btAny) {
        diagError(24, false, nullptr);
        *dtype = typeAddPtr(*dtype);
    } else if (!byref) {
        declCheckAbstractType(*dtype, *subtype);
    }
    // OPTION("SSE") or OPTION("FPU") after a floating-point result.
    if (symtabTypeRow(*dtype)->typeClass != typeClassFloat || lexerTokenId(lfNone) != dkOption)
        return;
    // Reached for a floating-point result followed by OPTION. An unknown word leaves floatMode as
    // the caller set it, which is 2 for not given.
    lexerAdvance(lfCheckSuffix);
    if (!lexerEatToken('(', lfNone)) {
        diagError(6, false, nullptr);
        return;
    }
    if (!isString(lexerTokenId(lfNone))) {
        diagError(17, false, nullptr);
    } else {
        std::string word = lexerTokenText();
        // The cast matters because toupper is undefined for negative values, which a plain char
        // above 127 can have.
        for (char &c : word) c = char(toupper(static_cast<unsigned char>(c)));
        if (word == "SSE") *floatMode = 1;
        else if (word == "FPU") *floatMode = 0;
        else diagError(17, false, nullptr);
        lexerAdvance(lfNone);
    }
    if (!lexerEatToken(')', lfNone)) {
        diagError(7, false, nullptr);
        parseRecoverTo(')', zqTrue, lfNone, zqFalse);
    }
}

// A definition against its earlier DECLARE.
static void matchPrototype(SymbolRecord *proto, SymbolRecord *def, const char *alias,
                           uint32_t dtype, SymbolRecord *subtype, int32_t callConv,
                           int32_t floatMode) {
    // The names are compared when both headers have an alias and the DECLARE's was written out. An
    // alias that the symbol got in another way does not clash.
    if (alias != nullptr && proto->alias != nullptr && (proto->status & ssExplicitAlias) &&
        strcmp(alias, proto->alias) != 0) {
        std::string quoted = std::string(" \"") + alias + "\"";
        diagError(311, true, quoted.c_str());
    }
    if (proto->type != dtype || proto->subtype != subtype) diagError(40, true, nullptr);
    // A value of 2 means that no OPTION was given, so just SSE in one header against FPU in the
    // other gives the warning.
    if (floatMode != 2 && proto->proc.floatResultReg != 2 && floatMode != proto->proc.floatResultReg)
        diagWarning(28, nullptr, 0, nullptr);
    if (proto->proc.callConv != callConv) diagError(41, true, nullptr);
    // The pairwise walk below needs lists of equal length, so a different count ends the
    // comparison here.
    if (proto->proc.paramCount != def->proc.paramCount) {
        diagError(1, true, nullptr);
        return;
    }
    // A procedure a call declared takes the passing modes of its definition
    // too: the calls so far pass numbers as the parameters come to be.
    bool callShell = exprCallShellDefine(proto, def) != zqFalse;
    SymbolRecord *a = proto->proc.params.head, *b = def->proc.params.head;
    for (int32_t pos = 1; a != nullptr && b != nullptr; a = a->next, b = b->next, pos++) {
        // THIS follows the prototype: CONST is written on the declaration.
        if (a->param.mode == pmVarArg || (a->attrs & saThis)) continue;
        if (typeLow(a->type) == btAny && typePtrDepth(a->type) == 0) {
            // ANY takes the definition's type but not its passing mode:
            // calls compiled against the DECLARE pass as it says.
            if (!callShell && a->param.mode != b->param.mode) diagErrorInParam(proto, pos, b->id, 58);
            // The DECLARE's symbol is the one that survives, so it takes over the real type. A
            // DECLARE with BYREF x AS ANY completed by BYREF x AS LONG ends up with LONG.
            a->type = b->type;
            a->subtype = b->subtype;
            if (callShell) a->param.mode = b->param.mode;
        } else if (a->type != b->type || a->subtype != b->subtype ||
                   a->param.mode != b->param.mode ||
                   (a->param.mode == pmByDesc &&
                    (a->param.dimCount != b->param.dimCount ||
                     symtabParamElementLength(a) != symtabParamElementLength(b)))) {
            diagErrorInParam(proto, pos, b->id, 58);
        }
        // The definition's shell is freed after the match, so the body finds its parameters by
        // name through this symbol and needs the definition's names on it.
        if (b->id != nullptr) symtabSetId(a, b->id);
        a->attrs = (a->attrs & ~saSuffixed) | (b->attrs & saSuffixed);
        // Both headers must give a default for this to apply. The one in the DECLARE stays in
        // force.
        if (a->param.defaultValue != nullptr && b->param.defaultValue != nullptr &&
            !astTreesEqual(a->param.defaultValue, b->param.defaultValue))
            diagWarningInParam(proto, pos, b->id, 36);
    }
}

static void matchAttributes(SymbolRecord *proto, uint32_t attrs, uint32_t flags) {
    // The exclusive or leaves the bit set when one header returns BYREF and the other does not.
    // The DECLARE's choice is then copied into flags, so that merging them below cannot change it.
    if (((proto->procFlags ^ flags) & pfResultByRef) != 0) {
        diagError(20, true, nullptr);
        flags = (flags & ~pfResultByRef) | (proto->procFlags & pfResultByRef);
    }
    // A definition may leave out what its DECLARE says but not add to it. The chain reports the
    // first such addition and no more.
    if ((attrs & saStatic) && !(proto->attrs & saStatic)) diagError(217, false, nullptr);
    else if ((attrs & saConst) && !(proto->attrs & saConst)) diagError(218, false, nullptr);
    else if ((flags & pfAbstract) && !(proto->procFlags & pfAbstract))
        diagError(220, false, nullptr);
    else if ((flags & pfVirtual) && !(proto->procFlags & pfVirtual))
        diagError(219, false, nullptr);
    // Attributes are added and none is taken away. CONST is not among them, so it stays as the
    // DECLARE has it.
    proto->attrs |= attrs & (saPublic | saPrivate | saExport | saStatic);
    proto->procFlags |= flags;
}

// Skips what follows a refused header: the statement of a DECLARE, the
// rest of the whole block of a definition (through its END kind; nested
// blocks of the same kind are skipped whole).
static SymbolRecord *refuseHeader(const ProcHeader *h) {
    if (h->options & phDeclare) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return nullptr;
    }
    parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
    // Each round begins at a line end and looks at the first token of the next line. The END is
    // recognised by its kind, so END IF inside a refused SUB does not stop the skip, while END SUB
    // does.
    while (lexerTokenId(lfNone) == tkEol) {
        lexerAdvance(lfNone);
        int32_t id = lexerTokenId(lfNone);
        if (id == tkEof) break;
        if (id == dkEnd && lexerLookaheadId(1, lfNone) == h->kind) {
            lexerAdvance(lfCheckSuffix);
            lexerAdvance(lfCheckSuffix);
            break;
        }
        parseSkipBlock(h->kind, -1, lfNone);
    }
    return nullptr;
}

// The structure that CONSTRUCTOR or DESTRUCTOR names at the current token,
// in the qualifier's table or the lookup chain (the token is skipped); null
// with *named true when the name is something else.
static SymbolRecord *ctorTypeName(SymbolRecord *qualifier, bool *named) {
    *named = false;
    LexToken *tok = declToken();
    if (tok->tokenClass != tcIdentifier && tok->id != tkIdentifier) return nullptr;
    // With a qualifier just its own table is searched; otherwise the symbols the lexer already
    // found for the token are used.
    LookupResult *chain =
        qualifier != nullptr ? symtabLookupIn(qualifier, tok->text, zqFalse, zqTrue) : tok->lookup;
    if (chain == nullptr) return nullptr;
    *named = true;
    SymbolRecord *udt = symtabChainFindClass(chain, scStruct);
    // The token is consumed on success alone, so after a failure the caller still stands at the
    // name.
    if (udt != nullptr) lexerAdvance(lfCheckSuffixDialect);
    return udt;
}

// A structure named in front of a member's name ("T." at the current token,
// in the qualifier's table or the lookup chain): skipped with its '.'.
// Closed structures are no qualifiers of the declaration walk.
static SymbolRecord *structQualifier(SymbolRecord *qualifier) {
    LexToken *tok = declToken();
    if (tok->tokenClass != tcIdentifier && tok->id != tkIdentifier) return nullptr;
    LookupResult *chain =
        qualifier != nullptr ? symtabLookupIn(qualifier, tok->text, zqFalse, zqTrue) : tok->lookup;
    SymbolRecord *udt = chain != nullptr ? symtabChainFindClass(chain, scStruct) : nullptr;
    // A structure's name alone is not enough, since a procedure may share it; the '.' after it
    // decides. The flag keeps the lexer from joining T.f into one name, which would hide the '.'.
    if (udt == nullptr || lexerLookaheadId(1, lfNoDottedJoin) != '.') return nullptr;
    lexerAdvance(lfCheckSuffix | lfNoDottedJoin);
    lexerAdvance(lfNoDottedJoin);
    return udt;
}

// The operator of an OPERATOR header; '+' after an error.
static int32_t headerOperator(bool isMember) {
    int32_t op = parserOperatorTokenToOp(zqTrue);
    // The short-circuit operators may leave their right operand unevaluated, so they cannot be
    // turned into a procedure call with both operands as arguments.
    if (op < 0 || op == opAndAlso || op == opOrElse || op == opAndAlsoSelf ||
        op == opOrElseSelf) {
        diagError(157, false, nullptr);
        return opAdd;
    }
    bool memberOnly = (astOperatorTable[op].flags & ofMemberOnly) != 0;
    // An operator meant for members alone is replaced by '+' when it stands outside a structure,
    // so the rest of the header can still be read. The opposite mismatch below is reported but
    // keeps its operator.
    if (memberOnly && !isMember) {
        diagError(152, true, nullptr);
        return opAdd;
    }
    if (!memberOnly && isMember) diagError(153, false, " (TODO)");
    return op;
}

// The result of a procedure that may return one: BYREF (where allowed) and
// AS type; no AS gives INTEGER after error 68 where the result is required.
static void memberResult(ProcHeader *h, bool byrefAllowed, bool required, uint32_t *dtype,
                         SymbolRecord **subtype, int32_t *floatMode) {
    if (lexerTokenId(lfNone) == dkByref) {
        // The flag is set before the type is read because procResultType tests it.
        if (byrefAllowed) h->flags |= pfResultByRef;
        else diagError(17, false, nullptr);
        lexerAdvance(lfCheckSuffix);
    }
    if (lexerTokenId(lfNone) == dkAs) {
        lexerAdvance(lfCheckSuffix);
        procResultType(h->flags, dtype, subtype, floatMode);
        // This is the case of constructors, destructors and operators without a result. The type
        // is read all the same so that parsing goes on behind it, and is then dropped.
        if (!required && !byrefAllowed) {
            diagError(17, false, nullptr);
            *dtype = btAny;
            *subtype = nullptr;
        }
    } else if (required) {
        diagError(68, false, nullptr);
        *dtype = btInteger;
    }
}

// Reads one header and returns the procedure, or null when none could be made. For a DECLARE it
// creates the prototype; for a definition it completes a matching prototype or creates a new
// procedure. Attributes and flags in h change along the way. If h->contextPushed is true on
// return, the caller has to pop that context, even when the result is null.
SymbolRecord *procParseHeader(ProcHeader *h) {
    bool isDeclare = (h->options & phDeclare) != 0;
    bool inBody = (h->options & phMember) != 0;
    bool isCtor = h->kind == dkConstructor, isDtor = h->kind == dkDestructor;
    h->contextPushed = false;
    switch (h->kind) {
    case dkConstructor: h->flags |= pfOverloaded | pfMethod | pfConstructor; break;
    case dkDestructor: h->flags |= pfMethod | pfDestructor; break;
    case dkOperator: h->flags |= pfOverloaded | pfOperator; break;
    case dkProperty: h->flags |= pfOverloaded | pfMethod | pfProperty; break;
    default: break;
    }

    // The parent: the structure of the body, or the qualifier written in
    // front of the name (a constructor's or destructor's name is its type).
    SymbolRecord *parent = inBody ? h->udt : nullptr;
    bool qualified = false;
    if (!inBody) {
        int32_t first = lexerTokenId(lfNone);
        // As for every declared name, but a namespace other than the current one
        // may qualify a definition.
        int32_t walkFlags = h->kind == dkOperator ? 0x1a : (isCtor || isDtor) ? 0x13 : 0x12;
        // The walk may end at a namespace or a structure, or find no qualifier at all, which gives
        // null.
        if (first == tkIdentifier || first == '.') parent = identQualifiedDeclName(walkFlags);
        if (!isCtor && !isDtor) {
            if (parent == nullptr || parent->symClass != scStruct)
                if (SymbolRecord *udt = structQualifier(parent)) parent = udt;
        } else {
            bool named = false;
            SymbolRecord *udt = ctorTypeName(parent, &named);
            if (udt == nullptr) {
                // The name belongs to something that is no structure in the first case, and is
                // unknown in the second.
                diagError(named ? 168 : 160, false, nullptr);
                return refuseHeader(h);
            }
            parent = udt;
        }
        // A DECLARE outside a structure's body cannot name a member. The qualifier is dropped
        // after the error and the rest is read as a plain procedure.
        if (parent != nullptr && isDeclare) {
            diagError(158, false, nullptr);
            parent = nullptr;
        }
        qualified = parent != nullptr;
    }
    // A parent may also be a namespace: such a definition is qualified but no member, and gets no
    // THIS.
    bool isMember = parent != nullptr && parent->symClass == scStruct;

    if (!isMember) {
        if (h->kind == dkProperty) {
            diagError(parent == nullptr ? 160 : 168, false, nullptr);
            return refuseHeader(h);
        }
        // Each stray member attribute is cleared once reported, so the rest of the header treats
        // the procedure as an ordinary one.
        if (h->attrs & saStatic) {
            diagError(258, true, nullptr);
            h->attrs &= ~saStatic;
        }
        if (h->attrs & saConst) {
            diagError(259, true, nullptr);
            h->attrs &= ~saConst;
        }
        if (h->flags & pfAbstract) {
            diagError(260, true, nullptr);
            // stmtProcBegin sets both bits for ABSTRACT, so both are cleared and the VIRTUAL error
            // is not given on top.
            h->flags &= ~(pfAbstract | pfVirtual);
        } else if (h->flags & pfVirtual) {
            diagError(261, true, nullptr);
            h->flags &= ~pfVirtual;
        }
    } else {
        procCheckMemberAttrs(h->kind, &h->attrs, &h->flags);
    }

    // The name; the earlier procedure of that name is the candidate prototype.
    char name[lexMaxNameChars + 2] = "";
    SymbolRecord *candidate = nullptr;
    bool suffixed = false;
    uint32_t suffixType = typeNone;
    // Stays -1 for everything that is no operator; the tests for op >= 0 below rely on that.
    int32_t op = -1;
    if (h->kind == dkOperator) {
        op = headerOperator(isMember);
        if (isMember) procCheckOperatorAttrs(op, &h->attrs, &h->flags);
    } else if (!isCtor && !isDtor) {
        LexToken *tok = declToken();
        if (declReadName(name, qualified, false) != dnOk) {
            parseRecoverTo('(', zqFalse, lfNone, zqFalse);
        } else {
            // A suffix gives a result type, which a SUB does not have and a PROPERTY does not take
            // this way.
            if ((tok->dtype & 0x80000000u) == 0 && tok->suffix != 0) {
                if (h->kind == dkSub || h->kind == dkProperty) diagError(25, false, nullptr);
                else {
                    suffixType = uint32_t(tok->dtype);
                    suffixed = true;
                }
            }
            // This must come before the advance, because tok->lookup belongs to the current token.
            // A qualified name is searched in its parent alone. Inside a structure's body no
            // candidate is sought, as a DECLARE there completes nothing.
            if (qualified) candidate = symtabLookupClassIn(parent, name, scProc, zqFalse, zqFalse);
            else if (!inBody) candidate = symtabChainFindClass(tok->lookup, scProc);
            lexerAdvance(lfCheckSuffixDialect);
        }
        // A member SUB or FUNCTION is a method unless it is static; a
        // definition follows its prototype there.
        if (isMember && (h->kind == dkSub || h->kind == dkFunction)) {
            // For DECLARE STATIC SUB f(a) in T, the definition SUB T.f(a) need not repeat STATIC.
            // Without this look at the prototype it would get a THIS, and its two parameters would
            // not match the one declared.
            bool isStatic = !isDeclare && candidate != nullptr
                                ? (candidate->attrs & saStatic) != 0
                                : (h->attrs & saStatic) != 0;
            if (!isStatic) h->flags |= pfMethod;
            h->flags |= pfOverloaded;
        }
    }
    if (suffixed && declHas(featSuffixRules)) h->attrs |= saSuffixed;

    // NAKED is matched by its text and not as a keyword token.
    if (lexerEatName("NAKED", lfCheckSuffix)) h->flags |= pfNaked;
    int32_t callConv = parseCallConv(isCtor || isDtor ? int32_t(ccCdecl)
                                                      : core.activeTarget.defaultCallConv);
    if (lexerTokenId(lfNone) == dkOverload) {
        if (!declHas(featOverload)) diagErrorNeedsDialect(featOverload, 146, nullptr);
        else h->flags |= pfOverloaded;
        lexerAdvance(lfCheckSuffix);
    }
    if (isDeclare) procParseLib();
    std::string aliasText;
    const char *alias = procParseAlias();
    // The parameter list and result type read below may contain another ALIAS, which would
    // overwrite the shared buffer, so the text moves to a string that lives as long as this call.
    if (alias != nullptr) aliasText = alias;
    alias = alias != nullptr ? aliasText.c_str() : nullptr;

    // The body belongs to the parent: its names, then those of the namespaces
    // holding it, come before any other namespace open here.
    if (!isDeclare && qualified && parent != symtab.currentContext) {
        // Done before the parameters are read, so that their types and default values can already
        // use the parent's names. The flag is set at once because the refusals below return
        // without popping.
        symtabPushContext(parent, zqTrue);
        h->contextPushed = true;
    }
    SymbolRecord *shell = symtabNewProcShell(isCtor || isDtor || op >= 0 ? nullptr : name);
    shell->attrs = h->attrs;
    shell->procFlags = h->flags;
    paramParseList(isMember ? parent : nullptr, shell, callConv, isDeclare ? zqTrue : zqFalse);

    // The result, by kind.
    uint32_t dtype = btAny; // no result
    SymbolRecord *subtype = nullptr;
    int32_t floatMode = 2; // how a float result returns: 1 SSE, 0 FPU, 2 not given
    bool refused = false;
    if (isDtor) {
        // The one parameter allowed is THIS.
        if (shell->proc.paramCount > 1) diagError(159, false, nullptr);
        memberResult(h, false, false, &dtype, &subtype, &floatMode);
    } else if (isCtor) {
        if (procIsCloneSignature(shell, parent)) {
            diagError(271, true, nullptr);
            refused = true;
        } else if (shell->proc.params.tail != nullptr &&
                   shell->proc.params.tail->param.mode == pmVarArg) {
            diagErrorInParam(shell, 1, nullptr, 143);
            // Dropped, so the rest of the module sees the constructor without it.
            symtabDeleteSymbol(shell->proc.params.tail, zqFalse);
            shell->proc.paramCount--;
        }
        if (!refused) memberResult(h, false, false, &dtype, &subtype, &floatMode);
    } else if (h->kind == dkOperator) {
        // With a single parameter the operator is unary: '+' becomes opPlus, '-' becomes opNeg and
        // '*' becomes opDeref. This has to come before the table is asked about the result, as the
        // flags belong to the final operator.
        if (shell->proc.paramCount == 1) {
            if (op == opAdd) op = opPlus;
            else if (op == opSub) op = opNeg;
            else if (op == opMul) op = opDeref;
        }
        bool noResult = (astOperatorTable[op].flags & ofNoResult) != 0;
        memberResult(h, !noResult, !noResult, &dtype, &subtype, &floatMode);
        if (op == opAssign && isMember && procIsCloneSignature(shell, parent)) {
            diagError(271, true, nullptr);
            refused = true;
        } else if (!procCheckOperatorSignature(shell, isMember ? parent : nullptr, op, dtype,
                                               subtype)) {
            refused = true;
        }
    } else if (h->kind == dkProperty) {
        if (lexerTokenId(lfNone) == dkByref) {
            h->flags |= pfResultByRef;
            lexerAdvance(lfCheckSuffix);
        }
        // A property with a result type is the one that reads the value; without AS it is the one
        // that sets it. BYREF makes sense just for the former, so without AS it is reported and
        // removed.
        bool getter = lexerTokenId(lfNone) == dkAs;
        if (getter) {
            lexerAdvance(lfCheckSuffix);
            procResultType(h->flags, &dtype, &subtype, &floatMode);
        } else if (h->flags & pfResultByRef) {
            diagError(68, false, nullptr);
            h->flags &= ~pfResultByRef;
        }
        procCheckProperty(shell, parent, getter);
    } else {
        if (lexerTokenId(lfNone) == dkByref) {
            if (h->kind == dkFunction) h->flags |= pfResultByRef;
            else diagError(17, false, nullptr);
            lexerAdvance(lfCheckSuffix);
        }
        if (h->kind == dkFunction) {
            if (lexerTokenId(lfNone) == dkAs) {
                // The type after AS replaces the one from the suffix once the error is given.
                if (suffixed) diagError(17, false, nullptr);
                lexerAdvance(lfCheckSuffix);
                procResultType(h->flags, &dtype, &subtype, &floatMode);
            } else if (!declHas(featDefTypeSuffixes)) {
                diagErrorNeedsDialect(featDefTypeSuffixes, 147, nullptr);
                dtype = btInteger;
            } else {
                dtype = suffixType != typeNone ? suffixType : uint32_t(symtabDefaultTypeOf(name));
            }
        } else if (lexerTokenId(lfNone) == dkAs) {
            diagError(17, false, nullptr);
            lexerAdvance(lfCheckSuffix);
            // The type is parsed to get past it, then thrown away, since a SUB returns nothing.
            procResultType(h->flags, &dtype, &subtype, &floatMode);
            dtype = btAny;
            subtype = nullptr;
        }
        // A member whose last parameter is variadic cannot be overloaded.
        if (isMember && shell->proc.params.tail != nullptr &&
            shell->proc.params.tail->param.mode == pmVarArg)
            h->flags &= ~pfOverloaded;
    }
    if (refused) {
        // The context pushed above stays in place here; stmtProcBegin pops it when it gets null.
        symtabFreeProcShell(shell);
        return refuseHeader(h);
    }

    shell->proc.floatResultReg = floatMode;
    // The flags have changed since the shell was made, for instance by BYREF or by a variadic last
    // parameter, so they are copied again.
    shell->procFlags = h->flags;
    if (isDeclare) {
        SymbolRecord *proc = nullptr;
        if (isCtor || isDtor)
            proc = symtabCreateUnnamedProc(shell, alias, h->attrs, h->flags, callConv, 0);
        else if (op >= 0)
            proc = symtabCreateOperatorProc(shell, op, alias, dtype, subtype, h->attrs, h->flags,
                                            callConv, 0);
        else
            proc = symtabCreateProcHere(shell, name, alias, dtype, subtype, h->attrs, h->flags,
                                        callConv, 0);
        if (proc == nullptr) {
            diagError(4, false, nullptr);
            symtabFreeProcShell(shell);
            return nullptr;
        }
        if (inBody && !isCtor) {
            // The search for the overridden method has to run first, because the check behind
            // OVERRIDE asks for its outcome. Constructors do not take part.
            symtabCheckOverride(proc, zqFalse);
            if (lexerEatName("OVERRIDE", lfCheckSuffix) && symtabProcOverridden(proc) == nullptr)
                diagError(223, false, nullptr);
        }
        return proc;
    }

    // Trailing attributes of a definition.
    bool moduleCtor = false, moduleDtor = false;
    int64_t priority = 0;
    // CONSTRUCTOR or DESTRUCTOR behind the header marks a procedure to be entered in the module's
    // list of constructors or destructors. It takes no arguments, so a parameter other than THIS
    // is an error.
    if (lexerTokenId(lfNone) == dkConstructor || lexerTokenId(lfNone) == dkDestructor) {
        moduleCtor = lexerTokenId(lfNone) == dkConstructor;
        moduleDtor = !moduleCtor;
        if (h->kind == dkFunction || (h->flags & pfMethod)) diagError(17, true, nullptr);
        if (shell->proc.paramCount > ((h->flags & pfMethod) ? 1 : 0))
            diagError(1, false, nullptr);
        lexerAdvance(lfCheckSuffix);
        LexToken *num = declToken();
        if (num->tokenClass == tcNumber) {
            // Base 0 makes strtoll accept a hexadecimal or octal prefix, so 0x100 reads as 256.
            // The range takes in both ends: 100 gives error 189, while 101 and 65535 are accepted.
            priority = strtoll(num->text, nullptr, 0);
            if (priority < 101 || priority > 65535) diagError(189, false, nullptr);
            lexerAdvance(lfNone);
        }
    }
    // STATIC behind the header sets another flag than STATIC in front of it, which stmtProcBegin
    // turns into saStatic.
    if (lexerEatToken(dkStatic, lfCheckSuffix)) h->flags |= pfStaticMember;
    if (lexerTokenId(lfNone) == dkExport) {
        if (moduleCtor || moduleDtor) diagError(17, false, nullptr);
        else if (h->attrs & saPrivate) {
            diagError(17, false, nullptr);
            h->attrs &= ~saPrivate;
        }
        coreOptionSet(optExport, zqTrue);
        h->attrs |= saPublic | saExport;
        lexerAdvance(lfCheckSuffix);
    }

    // The prototype this definition completes.
    shell->procFlags = h->flags;
    // The shell needs its result type now, because the searches below compare whole signatures.
    shell->type = dtype;
    shell->subtype = subtype;
    SymbolRecord *proto = nullptr;
    // For a qualified definition the context pushed above is the parent, so its operators are the
    // ones searched.
    SymbolRecord *owner = symtab.currentContext != nullptr ? symtab.currentContext
                                                           : &symtab.globalNs;
    if (isCtor) {
        proto = symtabFindPrototypeMatch(symtabUdtAnyCtor(parent), shell);
    } else if (isDtor) {
        proto = symtabUdtDtor(parent);
    } else if (op >= 0) {
        proto = symtabFindOverloadForOp(op, symtabFindOpOverloads(owner, op), shell);
    } else {
        proto = candidate;
        // A property and an ordinary procedure of the same name do not complete each other.
        if (proto != nullptr && ((proto->procFlags ^ h->flags) & pfProperty) != 0) proto = nullptr;
        // Among overloads just an equal signature counts. Without overloading the candidate is
        // taken whatever its parameters are, and matchPrototype reports the differences.
        if (proto != nullptr && (proto->procFlags & pfOverloaded)) {
            bool getter = (h->flags & pfProperty) && dtype != btAny;
            proto = symtabFindSameSignature(proto, shell, getter ? zqTrue : zqFalse);
            h->flags |= pfOverloaded;
        }
    }
    SymbolRecord *proc = nullptr;
    if (proto != nullptr && !(proto->status & ssDefined)) {
        // The match reads the shell's parameters, so it has to run before the shell is freed. The
        // prototype then stands for the procedure, which keeps earlier calls tied to the same
        // symbol.
        matchPrototype(proto, shell, alias, dtype, subtype, callConv, floatMode);
        matchAttributes(proto, h->attrs, h->flags);
        if ((moduleCtor || moduleDtor) && (proto->procFlags & pfMethod))
            diagError(17, false, nullptr);
        proto->status |= ssDefined;
        symtabFreeProcShell(shell);
        proc = proto;
    } else {
        // A second body for a defined procedure is an error, and proc stays null. A qualified
        // definition without a DECLARE is reported as well, but still creates its procedure.
        if (proto != nullptr) diagError(4, true, nullptr);
        else if (qualified) diagError(158, false, nullptr);
        if (proto == nullptr) {
            if (isCtor || isDtor)
                proc = symtabCreateUnnamedProc(shell, alias, h->attrs, h->flags, callConv,
                                               pcoDefined);
            else if (op >= 0)
                proc = symtabCreateOperatorProc(shell, op, alias, dtype, subtype, h->attrs,
                                                h->flags, callConv, pcoDefined);
            else
                proc = symtabCreateProcHere(shell, name, alias, dtype, subtype, h->attrs,
                                            h->flags, callConv, pcoDefined);
        }
        // Either the procedure was already defined, which has been reported, or creating it
        // failed, which is reported now.
        if (proc == nullptr) {
            if (proto == nullptr) diagError(4, false, nullptr);
            // The body is still parsed, under a generated name.
            uint32_t plain = h->flags & ~(pfOverloaded | pfConstructor | pfDestructor |
                                          pfOperator | pfProperty | pfVirtual | pfAbstract);
            // The flags for special roles are stripped so the substitute counts as a plain
            // procedure. pfMethod stays, as the shell may hold THIS.
            proc = symtabCreateProcHere(shell, symtabNewLabelName(), nullptr, dtype, subtype,
                                        h->attrs, plain, callConv, pcoDefined);
            if (proc == nullptr) {
                symtabFreeProcShell(shell);
                return nullptr;
            }
        }
    }

    // The name is tested in lower case, so the warning does not depend on how it was written.
    // Constructors, destructors and operators have an empty name here and are passed over.
    if ((proc->attrs & (saShared | saCommon | saExtern | saPublic)) &&
        symtab.currentContext == &symtab.globalNs && name[0] != '\0') {
        std::string lower(name);
        for (char &c : lower) c = char(tolower(static_cast<unsigned char>(c)));
        if (asmIsReservedGlobalName(lower.c_str())) diagWarning(47, name, 0, nullptr);
    }
    if (moduleCtor || moduleDtor) {
        if (proc->attrs & (saPrivateMember | saProtectedMember))
            diagError(moduleCtor ? 205 : 206, false, nullptr);
        // The priority is stored in the extension record, so that has to exist first. A priority
        // of 0 means that none was written.
        symtabEnsureProcExt(proc);
        proc->proc.ext->ctorPriority = priority;
        if (moduleCtor) symtabAddGlobalCtor(proc);
        else symtabAddGlobalDtor(proc);
    }
    return proc;
}

// ---- DECLARE ----

zqbool stmtDeclare() {
    if (!compoundAllowed(ccDeclarative)) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    int32_t kind = lexerTokenId(lfNone);
    // These are the kinds that can be declared outside a structure.
    if (kind != dkSub && kind != dkFunction && kind != dkOperator) {
        diagError(17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    // No context is pushed for a DECLARE, so there is none to pop, and the result can be ignored
    // because errors have been reported by then.
    ProcHeader h{0, 0, false, phDeclare, kind, nullptr};
    procParseHeader(&h);
    return zqTrue;
}

// ---- definitions ----

zqbool stmtProcBegin(uint32_t attrs, uint32_t procFlags) {
    // Without a written visibility the module's default applies, so exactly one path decides it
    // before the header is read.
    if (!(attrs & (saPublic | saPrivate))) attrs |= core.publicProcs ? saPublic : saPrivate;
    // Method attributes, refused on procedures that are no members.
    if (lexerEatToken(dkStatic, lfCheckSuffix)) {
        attrs |= saStatic;
    } else {
        if (lexerEatToken(dkConst, lfCheckSuffix)) attrs |= saConst;
        if (lexerEatToken(dkVirtual, lfCheckSuffix)) procFlags |= pfVirtual;
        else if (lexerEatToken(dkAbstract, lfCheckSuffix)) procFlags |= pfVirtual | pfAbstract;
    }
    int32_t kind = lexerTokenId(lfNone);
    switch (kind) {
    case dkConstructor:
    case dkDestructor:
    case dkProperty:
        if (!declHas(featMembers)) diagErrorNeedsDialect(featMembers, 146, nullptr);
        break;
    case dkOperator:
        if (!declHas(featOperator)) diagErrorNeedsDialect(featOperator, 146, nullptr);
        break;
    case dkSub:
    case dkFunction:
        break;
    default:
        diagError(17, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    if (!compoundAllowed(ccProcedure)) {
        // The whole block is skipped, not just the header, because its lines would otherwise be
        // parsed as statements of the surrounding code.
        parseSkipBlock(kind, -1, lfNone);
        return zqTrue;
    }
    lexerAdvance(lfCheckSuffix);
    ProcHeader h{attrs, procFlags, false, 0, kind, nullptr};
    SymbolRecord *proc = procParseHeader(&h);
    if (proc == nullptr) {
        // No block was opened, so stmtProcEnd will not undo the push and it has to happen here.
        if (h.contextPushed) symtabPopContext(zqTrue);
        return zqTrue;
    }
    if (proc->procFlags & pfAbstract) diagError(224, false, nullptr);
    // Comes before the exit label is fetched, because astCurProc is the node of the procedure
    // opened here.
    astOpenProcedure(proc, zqFalse);
    CompoundContext *ctx = compoundPush(kwProcedure, camProcBody);
    ctx->proc.procKeyword = kind;
    // Hands the duty to pop the context over to stmtProcEnd.
    ctx->proc.lookupPushed = h.contextPushed ? zqTrue : zqFalse;
    SyntaxNode *procNode = astState.astCurProc;
    ctx->proc.exitLabel =
        procNode != nullptr ? astPayloadPtr<SymbolRecord>(procNode, pwExitLabel) : nullptr;
    return zqTrue;
}

// Entered at the END token. It checks the word behind it, looks at the result, and then closes the
// tree, the lookup context and the block, the reverse of how stmtProcBegin opened them. Without an
// open procedure block the statement is skipped.
zqbool stmtProcEnd() {
    CompoundContext *ctx = compoundTop(kwProcedure, zqTrue);
    if (ctx == nullptr) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    int32_t keyword = ctx->proc.procKeyword;
    lexerAdvance(lfCheckSuffix);
    int32_t id = lexerTokenId(lfNone);
    if (id == keyword) {
        lexerAdvance(lfCheckSuffix);
    } else {
        static constexpr int32_t endErrors[] = {125, 126, 127, 128, 129, 130};
        // The index counts from dkSub, so the six kinds must stay consecutive and in the order of
        // the table: a block opened by SUB gives 125, and the kind numbered one higher gives 126.
        diagError(endErrors[keyword - dkSub], false, nullptr);
        // A wrong kind word is swallowed, so END FUNCTION closes an open SUB after one error.
        if (id >= dkSub && id <= dkProperty) lexerAdvance(lfCheckSuffix);
    }
    SymbolRecord *proc = parser.currentProc;
    SymbolRecord *result = proc != nullptr ? symtabProcResultVar(proc) : nullptr;
    // A result that was not touched in the body draws a warning, or an error when it is returned
    // BYREF, as there would be nothing to refer to. A NAKED procedure is exempt.
    if (result != nullptr && !(result->status & ssAccessed) && !(proc->procFlags & pfNaked)) {
        if (proc->procFlags & pfResultByRef) diagError(316, false, nullptr);
        else diagWarning(13, nullptr, 0, nullptr);
    }
    astCloseProcedure(zqFalse);
    // The flag lives in the block's record, so it is read before compoundPop gives that record up.
    if (ctx->proc.lookupPushed) symtabPopContext(zqTrue);
    compoundPop(ctx);
    return zqTrue;
}

// ---- RETURN from a procedure ----

zqbool stmtReturnFromProc() {
    CompoundContext *ctx = parser.procChain;
    if (ctx == nullptr || ctx->proc.exitLabel == nullptr) {
        diagError(53, false, nullptr);
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqTrue;
    }
    SymbolRecord *proc = parser.currentProc;
    lexerAdvance(lfCheckSuffix);
    int32_t id = lexerTokenId(lfNone);
    // In a one-line IF, as in IF a THEN RETURN ELSE b = 1, the word ELSE ends the RETURN just as a
    // line end does.
    bool atEnd = declAtStatementEnd() || id == dkElse || id == dkEndif || id == dkEnd;
    bool hasResult = proc->type != typeNone && typeLow(proc->type) != btAny;
    // A procedure with a result goes this way even for a bare RETURN, and one without a result
    // goes this way when something follows, so stmtFuncResultAssign deals with both cases.
    if (hasResult || !atEnd) {
        if (!stmtFuncResultAssign(zqTrue)) return zqFalse;
    }
    // The result is stored first, then the jump leads to the exit label set up when the procedure
    // was opened.
    astMakeScopeBreak(ctx->proc.exitLabel);
    return zqTrue;
}
