// symb-array: array dimensions, the size limit of arrays, and the array
// descriptor types (ZQARRAY) and variables the runtime library reads.
#pragma once

#include "zq.h"

// Byte offsets of descriptor fields, set for the target's pointer size when
// the variables start.
struct ArrayDescLayout {
    int64_t data, ptr, size;    // fields of the descriptor
    int64_t dimTable;           // the first dimension entry
    int64_t dimLbound, dimUbound; // inside one dimension entry
    int64_t dimEntrySize;
    SymbolRecord *dimTbType;    // __ZQ_ARRAYDIMTB$
};

extern ArrayDescLayout symtabArrayLayout;

// Count of dimension entries of the descriptor whose count is not known.
constexpr int32_t arrayDescUnknownDims = 8;

void symtabArraysInit();
SymbolRecord *symtabArrayDescType(int32_t dimCount, TypeWord elementType,
                                  SymbolRecord *elementSubtype);
void symtabDescElementType(const SymbolRecord *descType, TypeWord *type,
                           SymbolRecord **subtype);
int32_t symtabDescDimCount(const SymbolRecord *descType);
SymbolRecord *symtabCreateArrayDescVar(SymbolRecord *array);
void symtabEnsureArrayDescVar(SymbolRecord *array);
zqbool symtabArrayHasOpenBound(const SymbolRecord *array);
void symtabSetDims(SymbolRecord *var, int32_t count, const ArrayDim *dims);
void symtabSetDimUpperByCount(SymbolRecord *var, int32_t index, int64_t count);
void symtabCheckDimCount(const SymbolRecord *var, int32_t count);
int64_t symtabDimsElementCount(const SymbolRecord *var, int32_t fromIndex);
zqbool symtabCheckArraySize(int32_t dimCount, const ArrayDim *dims, int64_t elementLength,
                            zqbool onStack);
