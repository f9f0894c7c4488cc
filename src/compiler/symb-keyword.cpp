// symb-keyword: the keyword table, loaded into the global namespace at every
// module start so that the lexer finds keywords by the ordinary lookup, and
// the predefined FALSE, TRUE and variadic-list type.
#include "symb-keyword.h"

#include <string>

#include "symb.h"

// Name, token id, token class (1 keyword, 2 keyword user symbols may share,
// 5 operator), KeywordFlags. The first row of a token id names it in texts.
constexpr KeywordRow symtabKeywordTable[keywordTableSlots] = {
    {"AND", 288, 5, 0},
    {"OR", 289, 5, 0},
    {"ANDALSO", 290, 5, 0},
    {"ORELSE", 291, 5, 0},
    {"XOR", 292, 5, 0},
    {"EQV", 293, 5, 0},
    {"IMP", 294, 5, 0},
    {"NOT", 295, 5, 0},
    {"MOD", 296, 5, 0},
    {"SHL", 297, 5, kfQbPrefix},
    {"SHR", 298, 5, kfQbPrefix},
    {"NEW", 388, 5, kfQbPrefix},
    {"DELETE", 389, 5, kfQbPrefix},
    {"REM", 260, 1, 0},
    {"DIM", 308, 1, 0},
    {"ABS", 447, 1, 0},
    {"SGN", 448, 1, 0},
    {"FIX", 449, 1, 0},
    {"FRAC", 450, 1, kfQbPrefix},
    {"INT", 460, 1, 0},
    {"STATIC", 307, 1, 0},
    {"SHARED", 312, 1, 0},
    {"BOOLEAN", 356, 1, kfQbPrefix},
    {"BYTE", 357, 1, kfQbPrefix},
    {"UBYTE", 358, 1, kfQbPrefix},
    {"SHORT", 359, 1, kfQbPrefix},
    {"USHORT", 360, 1, kfQbPrefix},
    {"INTEGER", 361, 1, 0},
    {"UINTEGER", 362, 1, kfQbPrefix},
    {"LONG", 363, 1, 0},
    {"ULONG", 364, 1, kfQbPrefix},
    {"LONGINT", 365, 1, kfQbPrefix},
    {"ULONGINT", 366, 1, kfQbPrefix},
    {"SINGLE", 367, 1, 0},
    {"DOUBLE", 368, 1, 0},
    {"STRING", 369, 1, kfStringResult},
    {"ZSTRING", 370, 1, kfQbPrefix},
    {"WSTRING", 371, 1, kfQbPrefix},
    {"UNSIGNED", 375, 1, kfQbPrefix},
    {"ANY", 372, 1, 0},
    {"PTR", 373, 1, kfQbPrefix},
    {"POINTER", 374, 1, kfQbPrefix},
    {"TYPEOF", 377, 1, kfQbPrefix},
    {"WHILE", 273, 1, 0},
    {"UNTIL", 274, 1, 0},
    {"WEND", 275, 1, 0},
    {"CONTINUE", 276, 1, kfQbPrefix},
    {"CBOOL", 400, 1, kfQbPrefix},
    {"CBYTE", 401, 1, kfQbPrefix},
    {"CSHORT", 403, 1, kfQbPrefix},
    {"CINT", 405, 1, 0},
    {"CLNG", 407, 1, 0},
    {"CLNGINT", 409, 1, kfQbPrefix},
    {"CUBYTE", 402, 1, kfQbPrefix},
    {"CUSHORT", 404, 1, kfQbPrefix},
    {"CUINT", 406, 1, kfQbPrefix},
    {"CULNG", 408, 1, kfQbPrefix},
    {"CULNGINT", 410, 1, kfQbPrefix},
    {"CSNG", 411, 1, 0},
    {"CDBL", 412, 1, 0},
    {"CSIGN", 413, 1, kfQbPrefix},
    {"CUNSG", 414, 1, kfQbPrefix},
    {"CPTR", 415, 1, kfQbPrefix},
    {"CAST", 416, 1, kfQbPrefix},
    {"CALL", 394, 1, 0},
    {"BYVAL", 319, 1, 0},
    {"BYREF", 320, 1, 0},
    {"AS", 376, 1, 0},
    {"DECLARE", 334, 1, 0},
    {"GOTO", 392, 1, 0},
    {"CONST", 335, 1, 0},
    {"FOR", 281, 1, 0},
    {"STEP", 282, 1, 0},
    {"NEXT", 283, 1, 0},
    {"TO", 284, 1, 0},
    {"TYPE", 336, 1, 0},
    {"UNION", 337, 1, kfQbPrefix},
    {"END", 340, 1, 0},
    {"SUB", 345, 1, 0},
    {"FUNCTION", 346, 1, 0},
    {"CDECL", 382, 1, 0},
    {"STDCALL", 383, 1, 0},
    {"__THISCALL", 384, 1, 0},
    {"PASCAL", 381, 1, 0},
    {"ALIAS", 385, 1, 0},
    {"LIB", 386, 1, 0},
    {"LET", 390, 1, 0},
    {"EXIT", 277, 1, 0},
    {"DO", 278, 1, 0},
    {"LOOP", 279, 1, 0},
    {"RETURN", 391, 1, 0},
    {"IF", 266, 1, 0},
    {"THEN", 267, 1, 0},
    {"ELSE", 268, 1, 0},
    {"ELSEIF", 269, 1, 0},
    {"ENDIF", 314, 1, 0},
    {"SELECT", 270, 1, 0},
    {"CASE", 271, 1, 0},
    {"IS", 272, 1, 0},
    {"USING", 287, 1, 0},
    {"PEEK", 466, 1, 0},
    {"POKE", 467, 1, 0},
    {"SWAP", 468, 1, 0},
    {"COMMON", 311, 1, 0},
    {"ENUM", 338, 1, 0},
    {"ASM", 344, 1, kfQbPrefix},
    {"EXTERN", 306, 1, kfQbPrefix},
    {"WITH", 280, 1, kfQbPrefix},
    {"SCOPE", 285, 1, kfQbPrefix},
    {"PUBLIC", 378, 1, kfQbPrefix},
    {"PRIVATE", 379, 1, kfQbPrefix},
    {"PROTECTED", 380, 1, kfQbPrefix},
    {"PROCPTR", 397, 1, kfQbPrefix},
    {"NAMESPACE", 286, 1, kfQbPrefix},
    {"EXPORT", 341, 1, kfQbPrefix},
    {"IMPORT", 342, 1, kfQbPrefix},
    {"OVERLOAD", 387, 1, kfQbPrefix},
    {"CONSTRUCTOR", 347, 1, kfQbPrefix},
    {"DESTRUCTOR", 348, 1, kfQbPrefix},
    {"OPERATOR", 349, 1, kfQbPrefix},
    {"PROPERTY", 350, 1, kfQbPrefix},
    {"CLASS", 339, 1, kfQbPrefix},
    {"EXTENDS", 351, 1, kfQbPrefix},
    {"IMPLEMENTS", 352, 1, kfQbPrefix},
    {"BASE", 353, 1, kfQbPrefix},
    {"VIRTUAL", 354, 1, kfQbPrefix},
    {"ABSTRACT", 355, 1, kfQbPrefix},
    {"VAR", 309, 1, kfQbPrefix},
    {"IIF", 502, 1, kfQbPrefix},
    {"VA_FIRST", 496, 1, kfQbPrefix},
    {"CVA_START", 514, 1, kfQbPrefix},
    {"CVA_END", 516, 1, kfQbPrefix},
    {"CVA_ARG", 515, 1, kfQbPrefix},
    {"CVA_COPY", 517, 1, kfQbPrefix},
    {"LEN", 464, 2, 0},
    {"DATA", 446, 2, 0},
    {"FIELD", 492, 2, 0},
    {"LOCAL", 499, 2, 0},
    {"DEFINED", 315, 2, 0},
    {"SIZEOF", 465, 2, kfQbPrefix},
    {"STRPTR", 396, 2, 0},
    {"VARPTR", 395, 2, 0},
    {"DYNAMIC", 317, 2, 0},
    {"INCLUDE", 316, 2, 0},
    {"GOSUB", 393, 2, 0},
    {"DEFBYTE", 321, 2, kfQbPrefix},
    {"DEFUBYTE", 322, 2, kfQbPrefix},
    {"DEFSHORT", 323, 2, kfQbPrefix},
    {"DEFUSHORT", 324, 2, kfQbPrefix},
    {"DEFINT", 325, 2, 0},
    {"DEFUINT", 326, 2, kfQbPrefix},
    {"DEFLNG", 327, 2, 0},
    {"DEFULNG", 328, 2, kfQbPrefix},
    {"DEFLONGINT", 329, 2, kfQbPrefix},
    {"DEFULONGINT", 330, 2, kfQbPrefix},
    {"DEFSNG", 331, 2, 0},
    {"DEFDBL", 332, 2, 0},
    {"DEFSTR", 333, 2, 0},
    {"OPTION", 343, 2, 0},
    {"EXPLICIT", 318, 2, kfQbPrefix},
    {"SADD", 398, 2, 0},
    {"ON", 497, 2, 0},
    {"ERROR", 498, 2, 0},
    {"SIN", 451, 2, 0},
    {"ASIN", 452, 2, kfQbPrefix},
    {"COS", 453, 2, 0},
    {"ACOS", 454, 2, kfQbPrefix},
    {"TAN", 455, 2, 0},
    {"ATN", 456, 2, 0},
    {"SQR", 457, 2, 0},
    {"LOG", 458, 2, 0},
    {"EXP", 459, 2, 0},
    {"ATAN2", 461, 2, kfQbPrefix},
    {"RESUME", 501, 2, 0},
    {"ERR", 500, 2, 0},
    {"REDIM", 310, 2, 0},
    {"ERASE", 493, 2, 0},
    {"LBOUND", 494, 2, 0},
    {"UBOUND", 495, 2, 0},
    {"STR", 422, 2, kfStringResult},
    {"CVD", 423, 2, 0},
    {"CVS", 424, 2, 0},
    {"CVI", 425, 2, 0},
    {"CVL", 426, 2, 0},
    {"CVSHORT", 427, 2, kfQbPrefix},
    {"CVLONGINT", 428, 2, kfQbPrefix},
    {"MKD", 429, 2, kfStringResult},
    {"MKS", 430, 2, kfStringResult},
    {"MKI", 431, 2, kfStringResult},
    {"MKL", 432, 2, kfStringResult},
    {"MKSHORT", 433, 2, kfQbPrefix},
    {"MKLONGINT", 434, 2, kfQbPrefix},
    {"WSTR", 435, 2, kfQbPrefix},
    {"MID", 436, 2, kfStringResult},
    {"INSTR", 437, 2, 0},
    {"INSTRREV", 438, 2, kfQbPrefix},
    {"TRIM", 439, 2, kfQbPrefix},
    {"RTRIM", 440, 2, kfStringResult},
    {"LTRIM", 441, 2, kfStringResult},
    {"LCASE", 442, 2, kfStringResult},
    {"UCASE", 443, 2, kfStringResult},
    {"RESTORE", 444, 2, 0},
    {"READ", 445, 2, 0},
    {"PRINT", 462, 2, 0},
    {"LPRINT", 463, 2, 0},
    {"OPEN", 469, 2, 0},
    {"CLOSE", 470, 2, 0},
    {"SEEK", 471, 2, 0},
    {"PUT", 472, 2, 0},
    {"GET", 473, 2, 0},
    {"ACCESS", 474, 2, 0},
    {"WRITE", 475, 2, 0},
    {"LOCK", 476, 2, 0},
    {"INPUT", 477, 2, 0},
    {"WINPUT", 478, 2, kfQbPrefix},
    {"OUTPUT", 479, 2, 0},
    {"BINARY", 480, 2, 0},
    {"RANDOM", 481, 2, 0},
    {"APPEND", 482, 2, 0},
    {"ENCODING", 483, 2, kfQbPrefix},
    {"NAME", 484, 2, 0},
    {"WIDTH", 490, 2, 0},
    {"COLOR", 491, 2, 0},
    {"PRESERVE", 313, 2, 0},
    {"SPC", 485, 2, 0},
    {"TAB", 486, 2, 0},
    {"LINE", 487, 2, 0},
    {"VIEW", 488, 2, 0},
    {"UNLOCK", 489, 2, 0},
    {"CHR", 420, 2, kfStringResult},
    {"WCHR", 421, 2, kfQbPrefix},
    {"ASC", 419, 2, 0},
    {"LSET", 417, 2, 0},
    {"RSET", 418, 2, 0},
    {"PSET", 503, 2, 0},
    {"PRESET", 504, 2, 0},
    {"POINT", 505, 2, 0},
    {"CIRCLE", 506, 2, 0},
    {"WINDOW", 507, 2, 0},
    {"PALETTE", 508, 2, 0},
    {"SCREEN", 509, 2, kfQbPrefix},
    {"SCREEN", 510, 2, kfQbOnly},
    {"PAINT", 511, 2, 0},
    {"DRAW", 512, 2, 0},
    {"IMAGECREATE", 513, 2, kfQbPrefix},
    {"THREADCALL", 518, 2, kfQbPrefix},
};

// Makes one scKeyword record for each row that applies to the dialect, through
// symtabCreateKeyword. The dialect is read when the function runs, so optDialect must be settled
// before the call: the spellings loaded here do not follow a later change.
void symtabLoadKeywords()
{
    bool qb = coreOptionGet(optDialect) == dlQb;
    for (const KeywordRow &row : symtabKeywordTable) {
        // The array has a fixed size, and slots without a row in the initializer are zeroed, so a
        // null name marks the end of the rows. A row placed after such a gap would not be loaded.
        if (!row.name)
            break;
        // SCREEN shows how the two flags work together. In the qb dialect token 509 is loaded as
        // "__SCREEN" and token 510 as plain "SCREEN"; in the other dialects the row of 510 is
        // skipped here, so "SCREEN" means 509 and the name is entered once.
        if ((row.flags & kfQbOnly) && !qb)
            continue;
        std::string name = row.name;
        // Keywords that carry the flag give up their plain name in the qb dialect: SHL becomes
        // "__SHL", which leaves SHL free for user symbols, while AND has no flag and keeps its
        // name. "__THISCALL" has its underscores in the table itself and is spelled alike in every
        // dialect.
        if (qb && (row.flags & kfQbPrefix))
            name = "__" + name;
        bool stringResult = row.flags & kfStringResult;
        // Rows such as MID, CHR and STRING get the string type and the saSuffixed attribute, the
        // pair a symbol written with a string suffix would carry. All other keywords stay untyped,
        // with no attributes.
        symtabCreateKeyword(name.c_str(), row.tokenId, row.tokenClass, nullptr,
                            stringResult ? TypeWord(btString) : typeNone,
                            stringResult ? uint32_t(saSuffixed) : 0u);
    }
}

// Puts a keyword in the global namespace's member list, hashed like any other symbol. The lexer's
// lookups upper-case the text before they hash it, and scoKeepCase is passed here, so the caller
// has to give the name in upper case already. Returns null when no record could be made.
SymbolRecord *symtabCreateKeyword(const char *name, int32_t tokenId, int32_t tokenClass,
                                  SymbolHash *hash, TypeWord type, uint32_t attrs)
{
    SymbolRecord *kw = symtabCreateSymbol(scoHash | scoKeepCase, nullptr,
                                          &symtab.globalNs.table.members, hash, scKeyword, name,
                                          nullptr, type, nullptr, attrs, 0);
    if (!kw)
        return nullptr;
    // These two fields are what the lexer's keyword pass hands back. The class also steers the
    // search: a shared keyword (class 2) only sets the token and lets user symbols of that name be
    // found, while the other classes end the lookup at this record.
    kw->kw.tokenId = tokenId;
    kw->kw.tokenClass = tokenClass;
    return kw;
}

// Reads the static table and not the loaded symbols, so it needs no earlier symtabLoadKeywords and
// gives the same text in every dialect: 297 yields "SHL" even where the loaded keyword is "__SHL".
// The text belongs to the table and must not be freed.
const char *symtabKeywordText(int32_t tokenId)
{
    // Unused slots have a null name and token id 0. Without the name test, asking for id 0 could
    // return null, where callers are promised a text.
    for (const KeywordRow &row : symtabKeywordTable)
        if (row.name && row.tokenId == tokenId)
            return row.name;
    return "";
}

// Creates both constants as literals of the boolean type, under names that follow the same "__"
// rule as the prefixed keywords.
SymbolRecord *symtabAddBooleanConsts()
{
    bool qb = coreOptionGet(optDialect) == dlQb;
    ConstValue no{}, yes{};
    no.intValue = 0;
    // True is -1, all bits set in two's complement, so the bitwise NOT of one constant gives the
    // other: NOT 0 is -1 and NOT -1 is 0.
    yes.intValue = -1;
    SymbolRecord *f = symtabCreateConstant(qb ? "__FALSE" : "FALSE", btBoolean, nullptr, &no,
                                           saLiteral | saConst);
    SymbolRecord *t = symtabCreateConstant(qb ? "__TRUE" : "TRUE", btBoolean, nullptr, &yes,
                                           saLiteral | saConst);
    // Either creation may fail by itself, so each record is tested before its status is touched.
    // The result tells of TRUE alone: it is null when TRUE failed, even if FALSE was made.
    if (f)
        f->status |= ssRedefinable;
    if (t)
        t->status |= ssRedefinable;
    return t;
}

// A structure form of the variadic-list type: its fields, then its ABI kind.
struct VaListField {
    const char *name;
    TypeWord type;
};

// Builds the structure through the hooks, which must run in this order: begin, fields, end. The
// fields are added in array order, so that order decides the layout and has to agree with the C
// definition of the target's ABI.
static SymbolRecord *vaListStruct(const char *name, const VaListField *fields, int32_t count,
                                  int32_t kind)
{
    SymbolRecord *udt = symtabHooks.beginStruct(name, name);
    if (!udt)
        return nullptr;
    for (int32_t i = 0; i < count; i++)
        symtabHooks.addField(udt, fields[i].name, fields[i].type, nullptr);
    symtabHooks.endStruct(udt);
    // Clears the old kind bits and keeps all other options. The shift binds tighter than the
    // bitwise or, so kind is moved into place before it is merged.
    udt->udt.options = (udt->udt.options & ~int32_t(uoVaListKindMask)) | kind << uoVaListKindShift;
    return udt;
}

// Whatever the target, the program sees one alias name; coreVaListKind chooses what stands behind
// it. Kinds 3 to 5 first build a structure and share the alias creation at the end, while the
// pointer forms return their alias at once.
SymbolRecord *symtabAddVaListTypes()
{
    const char *name = coreOptionGet(optDialect) == dlQb ? "__cva_list" : "cva_list";
    constexpr TypeWord anyPtr = typePtrLevel;
    // The mark sits in the mangling bits, above the type proper, so it can be joined to a pointer
    // or a structure type without changing what that type is.
    constexpr TypeWord vaMark = TypeWord(btVaList) << typeMangleShift;
    int32_t kind = coreVaListKind();
    SymbolRecord *udt = nullptr;
    switch (kind) {
    case 2:
        return symtabHooks.createTypeAlias(name, anyPtr | vaMark, nullptr, core.ptrByteSize);
    case 3: {
        // The register save layout of the x86-64 System V ABI: two offsets, then two pointers.
        static constexpr VaListField fields[] = {
            {"gp_offset", btUlong}, {"fp_offset", btUlong},
            {"overflow_arg_area", anyPtr}, {"reg_save_area", anyPtr}};
        udt = vaListStruct("__va_list_tag", fields, 4, 3);
        break;
    }
    case 4: {
        // The 64-bit ARM layout: three pointers come first, then the two offsets, which are
        // signed.
        static constexpr VaListField fields[] = {
            {"__stack", anyPtr}, {"__gr_top", anyPtr}, {"__vr_top", anyPtr},
            {"__gr_offs", btLong}, {"__vr_offs", btLong}};
        udt = vaListStruct("__va_list", fields, 5, 4);
        break;
    }
    case 5: {
        // Has the same structure name as kind 4 but a single pointer inside. A call takes only one
        // case, and the kind stored in the options tells the two forms apart.
        static constexpr VaListField fields[] = {{"__ap", anyPtr}};
        udt = vaListStruct("__va_list", fields, 1, 5);
        break;
    }
    default:
        // Mangled like a zstring pointer.
        return symtabHooks.createTypeAlias(name, anyPtr | TypeWord(btZstring) << typeMangleShift,
                                           nullptr, core.ptrByteSize);
    }
    // Only the structure cases get here, and null means that the structure could not be begun.
    if (!udt)
        return nullptr;
    // The alias takes its size from the structure, so this has to come after vaListStruct has
    // ended it.
    return symtabHooks.createTypeAlias(name, btStruct | vaMark, udt, udt->length);
}
