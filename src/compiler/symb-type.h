// symb-type: the type table sized for the target, promotion, signed and
// unsigned partners, result types of binary operations, sizes, type texts,
// match scores, and the default types of implicitly typed names.
#pragma once

#include <string>

#include "zq.h"

// The rows are adjusted to the target at every module start.
extern TypeTableRow symtabTypeTable[typeTableRowCount];
// The row a type word uses: the pointer row for any pointer level.
const TypeTableRow *symtabTypeRow(TypeWord type);

// Set-up.
void symtabSetupTypeSizes();
void symtabResetDefaultTypes();
void symtabSetDefaultTypeRange(int32_t first, int32_t last, int32_t type);
int32_t symtabDefaultTypeOf(const char *name);

// Partners and combinations.
TypeWord symtabToSignedType(TypeWord type);
TypeWord symtabToUnsignedType(TypeWord type);
void symtabBinaryResultType(TypeWord type1, SymbolRecord *subtype1, TypeWord type2,
                            SymbolRecord *subtype2, TypeWord *resultType,
                            SymbolRecord **resultSubtype);
TypeWord symtabAddPointerLevels(TypeWord outer, TypeWord inner);
TypeWord symtabBetterPromotion(TypeWord type, TypeWord candidate1, TypeWord candidate2);
// The promotion cost m[t][x] (byte .. double), 0 outside.
int32_t symtabPromotionCost(int32_t type, int32_t toward);

// Predicates.
zqbool symtabTypeHasCtor(TypeWord type, const SymbolRecord *subtype);
zqbool symtabTypeHasDefaultCtor(TypeWord type, const SymbolRecord *subtype);
zqbool symtabTypeHasDtor(TypeWord type, const SymbolRecord *subtype);
zqbool symtabTypeNeedsDtor(TypeWord type, const SymbolRecord *subtype);
zqbool symtabTypeIsPlainCopy(TypeWord type, const SymbolRecord *subtype);
zqbool symtabTypeHasFwdRef(TypeWord type, const SymbolRecord *subtype);
zqbool symtabIsStringType(TypeWord type);
int32_t symtabVaListKind(TypeWord type, const SymbolRecord *subtype);

// Sizes.
int64_t symtabTypeSize(TypeWord type, const SymbolRecord *subtype);
int64_t symtabPointeeSize(TypeWord type, const SymbolRecord *subtype);

// Text of a type for messages.
std::string symtabTypeToText(TypeWord type, const SymbolRecord *subtype, int64_t length,
                             zqbool showLength);

// Type matching.
int32_t symtabTypeMatchScore(TypeWord type1, SymbolRecord *subtype1, int32_t mode,
                             TypeWord type2, SymbolRecord *subtype2);
zqbool symtabConstMatch(TypeWord type1, TypeWord type2, const SymbolRecord *subtype1,
                        const SymbolRecord *subtype2, int32_t mode, int32_t *level);
zqbool symtabPtrTypeMatch(TypeWord type1, TypeWord type2, SymbolRecord *subtype1,
                          SymbolRecord *subtype2, int32_t mode, int32_t *level,
                          int32_t *warningId);
zqbool symtabProcPtrSigMatch(SymbolRecord *proto1, SymbolRecord *proto2, int32_t *warningId);
