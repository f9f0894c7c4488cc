// parser-decl-type: TYPE and UNION declarations. The header line (name,
// ALIAS, EXTENDS, FIELD = n), then the body read line by line within the one
// statement: fields, static members, constants and enums, method prototypes,
// visibility labels and anonymous nested blocks, up to END TYPE / END UNION.
#include <cstring>
#include <string>
#include <vector>

#include "ast-expr.h"
#include "diag.h"
#include "dynstr.h"
#include "lex.h"
#include "parser-decl-type.h"
#include "parser-decl.h"
#include "symb-lookup.h"
#include "symb-mangle.h"
#include "symb-proc.h"
#include "symb-struct.h"
#include "symb-udt.h"
#include "symb.h"

namespace {

// The structure being declared: the methods met in its body (for the checks
// after END, which also hold when no method symbol could be made).
struct TypeParserState {
    // Filled by udtDeclareMethod and read by udtCheckLocalUdt, which reports one error for each
    // entry, so a method is entered even when its header failed to parse.
    std::vector<std::string> methodNames;
    std::vector<std::string> staticNames;
    // Set by udtParseBlock for the outermost block alone. stmtType reads it after the body to
    // decide whether the name has to be looked up again.
    bool entered; // the structure was made the lookup context
    // Raised and lowered by udtNestedBlock around its recursive call, so it is 0 while the
    // outermost body is read.
    int32_t nesting; // anonymous blocks open inside one another
    bool refused;    // a block nested too deep was skipped: the ones around it may be empty
};
// One instance serves the declaration in progress. stmtType moves the previous contents aside
// before reading a body and moves them back at its end, so the lists of two declarations do not
// mix.
TypeParserState typeState;

// Nested blocks are read by recursion: deeper ones are refused whole, as
// deeper blocks of statements are.
constexpr int32_t nestedBlockLimit = 128;

} // namespace

// Static members, methods, constants and enums are refused inside such blocks: their parsers ask
// this first, before they consume a token or enter the context.
static bool isAnonymous(const SymbolRecord *udt) { return (udt->udt.options & uoAnonymous) != 0; }

static bool atLineEnd() {
    // A separator counts as an end, so the first member may stand on the header line, as in "TYPE
    // t : a AS INTEGER". udtParseBody then skips the separator.
    int32_t id = lexerTokenId(lfNone);
    return id == tkEof || id == tkEol || id == tkStatementSep || id == tkComment || id == tkRem;
}

// A trailing comment; with debug information in the main file the source
// line becomes a comment statement.
static void typeLineComment() {
    stmtCommentSkip(0);
    if (core.optionValues.debugInfo && core.includeDepth == 0) {
        // Only a line with text gives a statement. The text is emptied below in either case, so
        // calling this again before the lexer has gathered more text adds no second copy.
        if (lexerCurrent->lineText.data != nullptr && lexerCurrent->lineText.length > 0)
            astAddStatement(astMakeComment(lexerCurrent->lineText.data));
        dynZstrSetLength(&lexerCurrent->lineText, 0);
    }
}

void udtEnterContext(SymbolRecord *udt) {
    // The status bit keeps the push to one per structure, however many members ask for it.
    // udtParseBlock later reads the same bit to tell symtabEndStruct whether a context was
    // entered.
    if (udt->status & ssOpenUdt) return;
    udt->status |= ssOpenUdt;
    udt->udt.options |= uoEnteredOnce;
    symtabPushContext(udt, zqFalse);
}

// FIELD = n: the packing (0 the default).
static int32_t udtFieldPacking() {
    // Without FIELD nothing is consumed and the result is 0, so stmtType can call this without
    // looking at the token first.
    if (lexerTokenId(lfNone) != ukField) return 0;
    lexerAdvance(lfCheckSuffix);
    if (!declAtAssign()) {
        diagError(17, false, nullptr);
        return 0;
    }
    lexerAdvance(lfNone);
    SyntaxNode *tree = exprParse();
    if (tree == nullptr) {
        diagError(9, false, nullptr);
        return 0;
    }
    // The packing is needed while members are being laid out, so an expression that is not
    // constant is refused and its tree released here.
    if (tree->kind != nkConst) {
        diagError(11, false, nullptr);
        astDiscardTree(tree);
        return 0;
    }
    int64_t n = astConstValueAs(btInteger, tree);
    // Out of range values fall back to the default without a message. With pointers of 8 bytes,
    // FIELD = 9 and FIELD = -1 both give 0, FIELD = 4 gives 4, and 3 is lowered to 2 by the next
    // test.
    if (n < 0 || n > core.ptrByteSize) return 0;
    if (n == 3) return 2;
    return int32_t(n);
}

// STATIC name AS type: declared here, defined by a module-level DIM of the
// qualified name.
static void udtStaticMember(SymbolRecord *udt, uint32_t visibility) {
    if (isAnonymous(udt)) {
        diagError(156, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    lexerAdvance(lfCheckSuffix);
    // The context must be the structure before the declaration list is parsed, because declDimList
    // and the symbol it creates depend on the current context.
    udtEnterContext(udt);
    udt->udt.options |= uoStaticMembers;
    // The name is copied as text now, since parsing the list moves the lexer past this token.
    LexToken *tok = declToken();
    std::string first = tok->text;
    // Passing dkExtern makes declDimList declare the symbol without calling declVarFinish, and an
    // initialiser written here is refused.
    SymbolRecord *var =
        declDimList(saShared | saStatic | saExtern | visibility, zqFalse, dkExtern, zqFalse);
    typeState.staticNames.push_back(var != nullptr && var->id != nullptr ? var->id : first);
}

// DECLARE [STATIC | [CONST] [VIRTUAL | ABSTRACT]] SUB | FUNCTION | ... header
static void udtDeclareMethod(SymbolRecord *udt, uint32_t visibility) {
    if (isAnonymous(udt)) {
        diagError(154, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    // A dialect without methods is reported, but the prototype is still parsed so that the rest of
    // the body stays in step.
    if (!declHas(featMembers)) diagErrorNeedsDialect(featMembers, 146, nullptr);
    udtEnterContext(udt);
    lexerAdvance(lfCheckSuffix);
    uint32_t attrs = visibility;
    uint32_t flags = 0;
    // STATIC excludes the other modifiers: CONST, VIRTUAL and ABSTRACT are looked for only when it
    // is absent, and CONST has to come before the other two.
    if (lexerEatToken(dkStatic, lfCheckSuffix)) {
        attrs |= saStatic;
    } else {
        if (lexerEatToken(dkConst, lfCheckSuffix)) attrs |= saConst;
        int32_t id = lexerTokenId(lfNone);
        if (id == dkVirtual || id == dkAbstract) {
            // Virtual methods need a structure with a vtable. Without one the word is reported and
            // skipped, and the method goes on as an ordinary one.
            if (!(udt->status & ssHasVtable)) {
                diagError(id == dkVirtual ? 221 : 222, false, nullptr);
            } else {
                flags |= pfVirtual;
                // An abstract method carries both flags, so code that tests only pfVirtual finds
                // it too.
                if (id == dkAbstract) flags |= pfAbstract;
            }
            lexerAdvance(lfCheckSuffix);
        }
    }
    int32_t kind = lexerTokenId(lfNone);
    // The test relies on the token ids of the method kinds lying together from dkSub to
    // dkProperty. A kind added outside that range would be refused here.
    if (kind < dkSub || kind > dkProperty) {
        diagError(17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    // The method's name for the checks after END: its symbol's, else the
    // keyword's.
    std::string keyword = lexerTokenText();
    // These three kinds are followed by a name, so the token after the keyword is peeked at. The
    // lookahead call comes first because it makes sure that current->next has been read. This must
    // happen before procParseMethodDecl moves on.
    if (kind == dkSub || kind == dkFunction || kind == dkProperty) {
        lexerLookaheadId(1, lfNone);
        keyword = lexerCurrent->current->next->text;
    }
    SymbolRecord *method = procParseMethodDecl(udt, attrs, flags);
    typeState.methodNames.push_back(method != nullptr && method->id != nullptr ? method->id
                                                                                : keyword);
}

// CONST or ENUM inside the body.
static void udtMemberConstOrEnum(SymbolRecord *udt, uint32_t visibility, bool isEnum) {
    if (isAnonymous(udt)) {
        diagError(155, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        return;
    }
    // Entering first means that stmtEnum and stmtConst run with the structure as the current
    // context, not the one around it.
    udtEnterContext(udt);
    if (isEnum) stmtEnum(visibility);
    else stmtConst(visibility);
}

// Declared ahead because the calls form a ring: udtParseBlock reads a body, the body meets a
// nested block, and that block calls udtParseBlock again.
static SymbolRecord *udtParseBlock(SymbolRecord *parent, const char *name, const char *alias,
                                   bool isUnion, int32_t packing, SymbolRecord *base,
                                   int32_t strKind, uint32_t attrs);

// TYPE or UNION inside a body: an anonymous block, or a field so named.
static bool isNestedBlockStart() {
    int32_t next = lexerLookaheadId(1, lfNone);
    // After a separator the next token decides. "TYPE : 3 AS INTEGER" is a field named TYPE with a
    // width, while "UNION : a AS INTEGER" opens a block on one line.
    if (next == tkStatementSep) return lexerLookaheadClass(2, lfNone) != tcNumber;
    return next == tkEof || next == tkEol || next == tkComment || next == tkRem ||
           next == ukField;
}

static void udtNestedBlock(SymbolRecord *udt, uint32_t visibility) {
    bool isUnion = lexerTokenId(lfNone) == dkUnion;
    // The count is tested before it is raised, so 128 blocks can be open inside one another and
    // the next one is skipped through its end.
    if (typeState.nesting >= nestedBlockLimit) {
        diagError(27, false, nullptr);
        parseSkipBlock(isUnion ? dkUnion : dkType, -1, lfNone);
        // The enclosing block may now have no field that was read, so this flag suppresses the
        // empty structure error in udtParseBlock.
        typeState.refused = true;
        return;
    }
    bool parentUnion = (udt->udt.options & uoUnion) != 0;
    // Kinds must alternate: a TYPE block belongs in a union and a UNION block in a structure. A
    // block of the same kind as its parent is reported and read as the other kind.
    if (isUnion == parentUnion) {
        diagError(17, false, nullptr);
        isUnion = !isUnion;
    }
    lexerAdvance(lfCheckSuffix);
    // Without FIELD the block inherits the packing of its parent. A FIELD whose value is refused
    // gives 0 instead, the default and not the parent's value.
    int32_t packing = lexerTokenId(lfNone) == ukField ? udtFieldPacking() : int32_t(udt->udt.fieldPacking);
    // The block has no name in the source, but symtabBeginStruct takes one, so a temporary name is
    // made up.
    std::string name = symtabNewTempName(0);
    typeState.nesting++;
    SymbolRecord *block =
        udtParseBlock(udt, name.c_str(), nullptr, isUnion, packing, nullptr, 0, 0);
    typeState.nesting--;
    if (block == nullptr) return;
    if (isUnion) udt->udt.options |= uoNestedUnion;
    // The label in force around the block is added to its members while they are still in the
    // table of the block, so this loop has to run before the merge. Public is 0 and changes
    // nothing.
    for (SymbolRecord *m = block->table.members.head; m != nullptr; m = m->next)
        m->attrs |= visibility;
    symtabMergeAnonBlock(udt, block);
}

// PUBLIC:, PRIVATE:, PROTECTED:
static void udtVisibility(SymbolRecord *udt, uint32_t *visibility) {
    int32_t id = lexerTokenId(lfNone);
    // A label in a union is reported but still read and applied, which keeps the tokens after it
    // in step.
    if (udt->udt.options & uoUnion) diagError(17, false, nullptr);
    *visibility = id == dkPrivate     ? uint32_t(saPrivateMember)
                  : id == ukProtected ? uint32_t(saProtectedMember)
                                      : 0u;
    lexerAdvance(lfCheckSuffix);
    // The colon arrives as a statement separator. If it is missing, the error is given and the
    // body continues at the current token.
    if (!lexerEatToken(tkStatementSep, lfNone)) diagError(203, false, nullptr);
}

// The body lines up to END (not consumed) or the end of the file.
static void udtParseBody(SymbolRecord *udt) {
    // Each body starts out public, and a label holds until the next label of the same body. A
    // nested block gets its own variable, so its labels do not leak out.
    uint32_t visibility = 0;
    for (;;) {
        int32_t id = lexerTokenId(lfNone);
        if (id == tkEof) break;
        if (id == tkEol) {
            lexerAdvance(lfNone);
            // Body lines are consumed here and not by the statement loop, so the statement counter
            // has to be kept up by hand.
            parser.stmtCounter++;
            continue;
        }
        if (id == tkStatementSep) {
            lexerAdvance(lfNone);
            continue;
        }
        if (stmtCommentSkip(0)) continue;
        // A label clears this, so that a member may follow it on the same line, as in "PRIVATE: a
        // AS INTEGER", without the end of line check below.
        bool member = true;
        switch (id) {
        case dkStatic: udtStaticMember(udt, visibility); break;
        case dkDim:
        case dkRedim: udtFieldStatement(id, udt, visibility); break;
        case dkAs: udtFieldsAsType(dkDim, udt, visibility); break;
        case dkDeclare: udtDeclareMethod(udt, visibility); break;
        case dkConst: udtMemberConstOrEnum(udt, visibility, false); break;
        case dkEnum: udtMemberConstOrEnum(udt, visibility, true); break;
        case dkType:
        case dkUnion:
            if (isNestedBlockStart()) udtNestedBlock(udt, visibility);
            else udtFieldNamed(dkDim, udt, visibility);
            break;
        case dkEnd: {
            // END followed by '(', a separator or AS is a field named END, as in "END AS INTEGER".
            // Otherwise the function returns with END still current, for udtParseBlock to match.
            int32_t next = lexerLookaheadId(1, lfNone);
            if (next != '(' && next != tkStatementSep && next != dkAs) return;
            udtFieldNamed(dkDim, udt, visibility);
            break;
        }
        case dkPublic:
        case dkPrivate:
        case ukProtected:
            udtVisibility(udt, &visibility);
            member = false;
            break;
        default: udtFieldNamed(dkDim, udt, visibility); break;
        }
        if (!member) continue;
        typeLineComment();
        int32_t end = lexerTokenId(lfNone);
        // Whatever remains after a member is reported once and skipped to the end of the line,
        // since the loop would otherwise read it as another field.
        if (end != tkEol && end != tkEof && end != tkStatementSep) {
            diagError(3, false, nullptr);
            parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        }
    }
}

static bool hasField(const SymbolRecord *udt) {
    for (SymbolRecord *m = udt->table.members.head; m != nullptr; m = m->next)
        if (m->symClass == scField && m != udt->udt.baseField) return true;
    return udt->udt.baseField != nullptr;
}

// Opens the structure, reads its body and END TYPE / END UNION, and closes it.
static SymbolRecord *udtParseBlock(SymbolRecord *parent, const char *name, const char *alias,
                                   bool isUnion, int32_t packing, SymbolRecord *base,
                                   int32_t strKind, uint32_t attrs) {
    SymbolRecord *udt = symtabBeginStruct(nullptr, nullptr, parent, name, alias,
                                          isUnion ? zqTrue : zqFalse, packing, zqFalse, attrs, 0);
    if (udt == nullptr) {
        // The name could not be used. A generated one takes its place so that the body is still
        // parsed and checked, and only if that fails too is the block skipped whole.
        diagErrorAt(4, name, 0, dfTextAfterComma, nullptr);
        udt = symtabBeginStruct(nullptr, nullptr, parent, symtabNewLabelName(), nullptr,
                                isUnion ? zqTrue : zqFalse, packing, zqFalse, attrs, 0);
        if (udt == nullptr) {
            parseSkipBlock(isUnion ? dkUnion : dkType, -1, lfNone);
            return nullptr;
        }
    }
    // strKind already holds the option bit itself, uoExtendsZstring or uoExtendsWstring, so it can
    // be added directly.
    if (strKind != 0) udt->udt.options |= strKind;
    if (base != nullptr) symtabSetUdtBase(udt, base);

    typeLineComment();
    if (!atLineEnd()) {
        diagError(17, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
    }
    udtParseBody(udt);
    if (!hasField(udt) && !typeState.refused) diagError(256, false, nullptr);
    // Read before the structure is closed, because symtabEndStruct must be told whether
    // udtEnterContext pushed a context for it.
    bool entered = (udt->status & ssOpenUdt) != 0;
    if (parent == nullptr) typeState.entered = entered;
    symtabEndStruct(udt, entered ? zqTrue : zqFalse);

    // END is tried first and the kind only after it, so a body stopped by the end of the file
    // fails at the first test. One message covers both cases.
    if (!lexerEatToken(dkEnd, lfCheckSuffix) ||
        !lexerEatToken(isUnion ? dkUnion : dkType, lfCheckSuffix)) {
        diagError(19, false, nullptr);
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
    }
    return udt;
}

// EXTENDS type [, type]: the base structure and the string kind extended.
static SymbolRecord *udtParseExtends(int32_t *strKind) {
    *strKind = 0;
    SymbolRecord *base = nullptr;
    // The second pass exists for "EXTENDS ZSTRING, Base": the string kind is taken first, then the
    // comma, then the structure. After a structure the loop stops at once, so a string kind can
    // only come first.
    for (int32_t pass = 0; pass < 2; pass++) {
        uint32_t dtype;
        SymbolRecord *subtype;
        int64_t length;
        // The last argument drops the rule that a string type needs a length or a pointer, so a
        // bare ZSTRING or WSTRING is accepted as a base.
        declVarTypeAfterAs(&dtype, &subtype, &length, zqFalse, zqTrue);
        if (typePtrDepth(dtype) == 0 && typeLow(dtype) == btStruct && subtype != nullptr &&
            subtype->symClass == scStruct && base == nullptr) {
            base = subtype;
        } else if (pass == 0 && typePtrDepth(dtype) == 0 &&
                   (typeLow(dtype) == btZstring || typeLow(dtype) == btWstring)) {
            *strKind = typeLow(dtype) == btZstring ? uoExtendsZstring : uoExtendsWstring;
            if (lexerEatToken(',', lfNone)) continue;
        } else {
            diagError(293, false, nullptr);
        }
        break;
    }
    if (base != nullptr) {
        int32_t baseKind = base->udt.options & (uoExtendsZstring | uoExtendsWstring);
        if (baseKind != 0) {
            // The string kind is inherited through the base. If another kind was also written, the
            // clash is reported and the kind of the base wins.
            if (*strKind != 0 && *strKind != baseKind) diagError(24, false, nullptr);
            *strKind = baseKind;
        }
    }
    return base;
}

// After END: members that a local structure cannot have.
static void udtCheckLocalUdt(SymbolRecord *udt) {
    // Level 0 is outside procedures and blocks, where methods and static members are allowed. The
    // caller restores scopeLevel before this call, so the level is that of the place where the
    // declaration stands.
    if (parser.scopeLevel == 0) return;
    for (const std::string &m : typeState.methodNames)
        diagErrorAt(263, m.c_str(), 0, dfTextAfterComma, nullptr);
    for (const std::string &s : typeState.staticNames)
        diagErrorAt(264, s.c_str(), 0, dfTextAfterComma, nullptr);
    (void)udt;
}

// Methods and value members that named the structure before it was
// complete get their sizes again.
static void udtFixSelfMembers(SymbolRecord *udt) {
    for (SymbolRecord *m = udt->table.members.head; m != nullptr; m = m->next) {
        if (m->symClass == scProc) {
            // uoByvalSelf and uoReturnedInside tell whether such uses occurred at all. Lengths
            // worked out while the structure was open rest on an unfinished size, so they are
            // computed anew for BYVAL parameters of exactly this type; pointers to it do not
            // depend on its size.
            if (udt->udt.options & uoByvalSelf) {
                for (SymbolRecord *p = m->proc.params.head; p != nullptr; p = p->next)
                    if (p->param.mode == pmByVal && typeLow(p->type) == btStruct &&
                        typePtrDepth(p->type) == 0 && p->subtype == udt)
                        symtabComputeLength(p);
            }
            // How a result is returned can depend on the finished structure, so its real type is
            // set again. Results by reference do not need this.
            if ((udt->udt.options & uoReturnedInside) && m->subtype == udt &&
                !(m->procFlags & pfResultByRef))
                symtabSetProcRealType(m);
        }
    }
}

// A refused declaration: its lines are passed over through the END TYPE or
// END UNION that closes it (those of anonymous blocks inside counted).
static void skipTypeBody() {
    int32_t depth = 0;
    for (;;) {
        parseRecoverTo(tkEol, zqFalse, lfNone, zqFalse);
        if (lexerTokenId(lfNone) == tkEof) return;
        lexerAdvance(lfNone);
        parser.stmtCounter++;
        int32_t id = lexerTokenId(lfNone);
        int32_t next = lexerLookaheadId(1, lfNone);
        if ((id == dkType || id == dkUnion) && (next == tkEol || next == ukField)) depth++;
        if (id == dkEnd && (next == dkType || next == dkUnion)) {
            // The depth is tested before it is lowered. With one UNION block inside a TYPE it goes
            // to 1, END UNION finds 1 and leaves 0, and END TYPE finds 0 and ends the skipping.
            if (depth-- == 0) {
                lexerAdvance(lfNone);
                lexerAdvance(lfCheckSuffix);
                return;
            }
        }
    }
}

// TYPE | UNION name [ALIAS "text"] [EXTENDS base] [FIELD = n] <eol> body END TYPE | UNION
zqbool stmtType(uint32_t attrs) {
    bool isUnion = lexerTokenId(lfNone) == dkUnion;
    lexerAdvance(lfCheckSuffix);

    char name[lexMaxNameChars + 2];
    LexToken *tok = declToken();
    // "TYPE AS type name" has no name in front, so this form is recognised before a name is
    // demanded.
    if (tok->id == dkAs && !isUnion) {
        typeAliasList();
        return zqTrue;
    }
    if (tok->id == tkIdentifier || tok->tokenClass == tcSharedKeyword) {
        identCheckDeclNamespace();
        if (declHas(featDottedNames) && symtab.currentContext != &symtab.globalNs &&
            tok->dottedLen > 0)
            diagError(90, false, nullptr);
        // Copied before the lexer advances, because the token's text does not outlive it.
        declCopyName(name, tok->text);
        lexerAdvance(lfCheckSuffixDialect);
    } else {
        diagError(14, false, nullptr);
        // With no usable name the declaration goes on under a temporary one. A keyword or operator
        // in its place is skipped; other tokens, such as the end of the line, stay for the header
        // parser.
        declCopyName(name, symtabNewTempName(0));
        if (tok->tokenClass == tcKeyword || tok->tokenClass == tcOperator) lexerAdvance(lfNone);
    }
    if (lexerTokenId(lfNone) == dkAs) {
        if (isUnion) diagError(17, false, nullptr);
        typeAliasNamed(name);
        return zqTrue;
    }
    if (!compoundAllowed(ccDeclaration)) {
        // The body lines must be consumed as well, or they would be read as ordinary statements.
        // The returns up to here come before the parser state is saved, so they have nothing to
        // restore.
        skipTypeBody();
        return zqTrue;
    }
    std::string alias;
    bool hasAlias = false;
    if (const char *a = procParseAlias()) {
        // Copied at once, before EXTENDS and FIELD are parsed, so the text does not depend on
        // storage owned by the other parser.
        alias = a;
        hasAlias = true;
    }
    SymbolRecord *base = nullptr;
    int32_t strKind = 0;
    if (lexerEatToken(ukExtends, lfCheckSuffix)) base = udtParseExtends(&strKind);
    int32_t packing = udtFieldPacking();

    CompoundContext *ctx = compoundPush(dkType, camOutsideCode);
    (void)ctx;
    // Parsing prototypes in the body can change the current procedure, scope and level. They are
    // saved here and put back as soon as the block has been read.
    SyntaxNode *savedProcNode = astState.astCurProc;
    SyntaxNode *savedScopeNode = astState.astCurScope;
    SymbolRecord *savedProc = parser.currentProc;
    SymbolRecord *savedScope = parser.currentScope;
    int32_t savedLevel = parser.scopeLevel;
    TypeParserState outer = std::move(typeState);
    typeState = TypeParserState{};
    SymbolRecord *udt = udtParseBlock(nullptr, name, hasAlias ? alias.c_str() : nullptr, isUnion,
                                      packing, base, strKind, attrs);
    astState.astCurProc = savedProcNode;
    astState.astCurScope = savedScopeNode;
    parser.currentProc = savedProc;
    parser.currentScope = savedScope;
    parser.scopeLevel = savedLevel;

    // Runs after the level is restored and before typeState gets its outer contents back, since it
    // needs both the restored level and the lists of this declaration.
    if (udt != nullptr) udtCheckLocalUdt(udt);
    CompoundContext *top = compoundTop(dkType, zqTrue);
    if (top != nullptr) compoundPop(top);

    if (udt != nullptr && typeState.entered) {
        // Once the structure has been a lookup context, its name must stand alone in the context
        // around it. The chain of equal names is walked and the first symbol other than this one
        // is reported.
        LookupResult *found = symtabLookupIn(symtab.currentContext, name, zqFalse, zqFalse);
        SymbolRecord *same = found != nullptr ? found->symbol : nullptr;
        for (; same != nullptr; same = same->nextSame)
            if (same != udt) {
                diagErrorAt(167, name, 0, dfTextAfterComma, nullptr);
                break;
            }
        if (udt->udt.options & uoKeywordField) diagError(238, false, nullptr);
    }
    if (udt != nullptr && !symtabUdtIsPlain(udt)) udtFixSelfMembers(udt);
    // Comes last, as the checks above still read the state of this declaration.
    typeState = std::move(outer);
    return zqTrue;
}
