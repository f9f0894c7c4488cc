// parser-decl: what the declaration modules (dispatch, variables, constants,
// DEFxxx and OPTION, enums, parameters and procedures) share among
// themselves: the keyword ids they test, the current token, and the readers
// of declared names. The entry points the other areas call are in parser.h.
#pragma once

#include <vector>

#include "parser.h"
#include "zq.h"

// Token ids of the keywords the declarations read.
enum DeclKeyword : int32_t {
    dkIf = 266, dkElse = 268, dkNamespace = 286, dkExtern = 306, dkStatic = 307, dkDim = 308,
    dkVar = 309, dkRedim = 310, dkCommon = 311, dkShared = 312, dkPreserve = 313,
    dkEndif = 314, dkDynamic = 317, dkExplicit = 318, dkByval = 319, dkByref = 320,
    dkDefByte = 321, dkDefStr = 333, dkDeclare = 334, dkConst = 335, dkType = 336,
    dkUnion = 337, dkEnum = 338, dkEnd = 340, dkExport = 341, dkImport = 342, dkOption = 343,
    dkSub = 345, dkFunction = 346, dkConstructor = 347, dkDestructor = 348, dkOperator = 349,
    dkProperty = 350, dkVirtual = 354, dkAbstract = 355, dkAny = 372, dkAs = 376,
    dkPublic = 378, dkPrivate = 379, dkPascal = 381, dkCdecl = 382, dkStdcall = 383,
    dkThiscall = 384, dkAlias = 385, dkLib = 386, dkOverload = 387, dkReturn = 391,
    dkGosub = 393, dkTo = 284,
};

// The current token (read with no flags).
LexToken *declToken();
// Whether the current token is '=' or "=>".
bool declAtAssign();
// Whether the current token ends a statement: end of file, end of line, ':',
// a comment or REM.
bool declAtStatementEnd();
// Whether the dialect has the feature bit.
inline bool declHas(uint32_t feature) { return (core.dialectMask & feature) != 0; }
// At module level: the current procedure is the implicit main procedure.
bool declAtModuleLevel();

// A lookup chain copied out of the symbol table's result ring, so that the
// lookups a declaration makes while it reads its bounds and type cannot
// recycle the nodes of the name it declares.
struct DeclLookupCopy {
    std::vector<LookupResult> nodes;
    LookupResult *head() { return nodes.empty() ? nullptr : &nodes[0]; }
};
void declCopyLookup(const LookupResult *chain, DeclLookupCopy *copy);

// Outcome of reading a declared name.
enum DeclNameResult : int32_t { dnOk = 0, dnKeyword = 4, dnNotName = 14 };
// Reads a declared name into buf (129 bytes): identifiers, and keywords as the
// dialect allows; after a refusal the name is a generated label name. Does
// not advance; the caller checks the suffix and skips the token.
int32_t declReadName(char *buf, bool qualified, bool allowPeriods);

// At most this many array dimensions.
constexpr int32_t declMaxDims = 8;

// Copies a name of at most 128 characters into a buffer of 130 bytes.
void declCopyName(char *dest, const char *src);
