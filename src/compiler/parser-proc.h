// parser-proc: what the procedure header parser shares with its member
// paths (parser-proc-member): the header request and the checks of
// constructors, destructors, operators and properties.
#pragma once

#include "zq.h"

// Header options.
enum ProcHeaderOptions : int32_t { phDeclare = 0x1, phMember = 0x2 };

// Accessor marks of a structure, one per PROPERTY form declared.
enum UdtPropertyMarks : int32_t {
    uoPropGetter = 0x80, uoPropSetter = 0x100, uoPropIndexedGetter = 0x200,
    uoPropIndexedSetter = 0x400,
};

struct ProcHeader {
    uint32_t attrs;
    uint32_t flags;
    bool contextPushed; // a qualified definition made its parent the context
    int32_t options;
    int32_t kind;       // SUB .. PROPERTY token id
    SymbolRecord *udt;  // phMember: the structure whose body declares it
};

// The header of every procedure kind: the procedure, or null after an
// error (the caller skips the statement or the block).
SymbolRecord *procParseHeader(ProcHeader *h);

// STATIC, CONST, VIRTUAL and ABSTRACT refused on constructors, destructors
// and properties (the bits are cleared).
void procCheckMemberAttrs(int32_t kind, uint32_t *attrs, uint32_t *flags);
// Attributes of the member operator op (NEW and DELETE are static).
void procCheckOperatorAttrs(int32_t op, uint32_t *attrs, uint32_t *flags);
// The operator's parameter counts, kinds and result; false after an error.
bool procCheckOperatorSignature(SymbolRecord *shell, SymbolRecord *parent, int32_t op,
                                uint32_t dtype, SymbolRecord *subtype);
// The first parameter after THIS is the parent passed BYVAL and every further
// one has a default.
bool procIsCloneSignature(const SymbolRecord *shell, const SymbolRecord *udt);
// Getter and setter parameter counts, optional parameters; sets the
// structure's accessor mark.
void procCheckProperty(SymbolRecord *shell, SymbolRecord *udt, bool getter);
