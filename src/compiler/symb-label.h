// symb-label: line labels, referenced and defined, and the report of labels
// that were never defined.
#pragma once

#include "zq.h"

enum LabelCreateFlags : int32_t {
    lcfDefine = 0x4,   // the label is defined here
    lcfGlobal = 0x8,   // in the global namespace whatever the context
    lcfGenAlias = 0x40, // a generated alias even for a named label
};

SymbolRecord *symtabCreateLabel(const char *name, int32_t flags);
SymbolRecord *symtabCloneLabel(SymbolRecord *label);
void symtabDeleteLabel(SymbolRecord *label);
int32_t symtabReportUndefinedLabels(SymbolRecord *first);
