// parser-decl-type: what the TYPE and UNION body modules (the block, its
// fields, the alias forms) share among themselves.
#pragma once

#include "zq.h"

// Structure options that only the body parser sets.
enum UdtBodyOptions : int32_t {
    uoKeywordField = 0x800,  // a field is named like a keyword
    uoNestedUnion = 0x2000,  // holds a nested UNION block
    uoStaticMembers = 0x4000,
};

// Token ids the bodies read besides the declaration keywords.
enum UdtKeyword : int32_t {
    ukExtends = 351, ukPtr = 373, ukPointer = 374, ukZstring = 370, ukWstring = 371,
    ukProtected = 380, ukField = 492,
};

// Makes the structure the lookup context, once (its members named inside
// the body are then found).
void udtEnterContext(SymbolRecord *udt);

// Fields: DIM or REDIM current; AS current; a name current. Each takes the
// rest of its statement.
void udtFieldStatement(int32_t keyword, SymbolRecord *udt, uint32_t attrs);
void udtFieldsAsType(int32_t keyword, SymbolRecord *udt, uint32_t attrs);
void udtFieldNamed(int32_t keyword, SymbolRecord *udt, uint32_t attrs);

// TYPE AS type name [, name]: AS current.
void typeAliasList();
// TYPE name AS type [, name AS type]: AS current.
void typeAliasNamed(const char *name);
