// symb-overload: overload resolution, operator lookup and the deletion of
// procedure records.
#pragma once

#include "zq.h"

// Deletes a procedure: its parameters, its extension, then the record.
void symtabDeleteProc(SymbolRecord *proc);
