// dynstr: growable strings in a narrow and a wide form. The host's wide
// character is one byte, so both forms hold bytes; lengths and capacities
// count characters, and the buffer always has room for capacity + 1.
#pragma once

#include "zq.h"
#include "host.h"

// The one growth routine: sizes the buffer for n characters (capacity rounded
// up to 16) and sets the length to n; with keep the contents stay.
void dynStrRealloc(DynStr *buf, int32_t n, int32_t charSize, bool keep);

void dynZstrInit(DynStr *buf);
void dynZstrSetLength(DynStr *buf, int32_t n);
void dynZstrEmpty(DynStr *buf);
void dynZstrAssign(DynStr *buf, const char *text);
void dynZstrAssignWide(DynStr *buf, const HostWChar *text);
void dynZstrAssignChar(DynStr *buf, int32_t ch);
void dynZstrAppend(DynStr *buf, const char *text);
void dynZstrAppendWide(DynStr *buf, const HostWChar *text);
void dynZstrAppendChar(DynStr *buf, int32_t ch);

void dynWstrInit(DynStr *buf);
void dynWstrSetLength(DynStr *buf, int32_t n);
void dynWstrEmpty(DynStr *buf);
void dynWstrAssign(DynStr *buf, const HostWChar *text);
void dynWstrAssignNarrow(DynStr *buf, const char *text);
void dynWstrAssignChar(DynStr *buf, int32_t ch);
void dynWstrAppend(DynStr *buf, const HostWChar *text);
void dynWstrAppendNarrow(DynStr *buf, const char *text);
void dynWstrAppendChar(DynStr *buf, int32_t ch);
