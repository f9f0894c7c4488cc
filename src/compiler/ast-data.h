// ast-data: DATA tables. Every DATA statement becomes a static array of
// "__ZQ_DATADESC$" records {type int16, node pointer} that the runtime's
// READ and RESTORE walk; the end record of each array points at the next
// DATA array of the module.
#pragma once

#include "zq.h"

// Item codes of a DATASTMT item.
enum DataItemCode : int32_t {
    dicZstring = 1,
    dicOther = 2,
    dicWstring = 0x8000,
    dicAddress = 0xFFFE,
    dicEnd = 0xFFFF,
};

SyntaxNode *astMakeDataStmt();
// A null value adds the end item.
SyntaxNode *astDataAddItem(SyntaxNode *stmt, SyntaxNode *value);
// Turns the statement into its array's static data; the caller releases it.
void astDataFlushStmt(SyntaxNode *stmt);
SymbolRecord *astDataDescArrayFor(SymbolRecord *label, int32_t count);
