// dynstr: growable strings. Both forms hold one byte per character, since the
// host's wide character is one byte; every buffer stays NUL-terminated.
#include "dynstr.h"

#include <algorithm>

#include "list.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>

static size_t textLength(const char *text) { return text != nullptr ? std::strlen(text) : 0; }

// True when text points into the buffer, which the next resize may move or free.
static bool insideBuffer(const DynStr *buf, const char *text) {
    if (buf->data == nullptr || text == nullptr)
        return false;
    std::less_equal<const char *> le;
    return le(buf->data, text) && le(text, buf->data + buf->capacity);
}

static void freeBuffer(DynStr *buf) {
    std::free(buf->data);
    buf->data = nullptr;
    buf->length = 0;
    buf->capacity = 0;
}

// Sizes the buffer for n characters. A new block is made when there is none,
// when it is too small, or when a new length (not an append) needs less than
// seven eighths of it; the capacity is n rounded up to 16, and an append that
// outgrows the block at least doubles it, so a string grown piece by piece
// is copied a logarithmic number of times. A failed request is retried for
// exactly n characters through the checked allocation, which ends the
// program when that fails too. Characters not kept start as NUL.
void dynStrRealloc(DynStr *buf, int32_t n, int32_t charSize, bool keep) {
    if (n < 0)
        n = 0;
    if (charSize < 1)
        charSize = 1;
    // Near the top of the int32 range the rounding would overflow: n itself.
    int64_t rounded = ((int64_t)n + 15) & ~(int64_t)15;
    if (keep && buf->data != nullptr && buf->capacity < n)
        rounded = std::max(rounded, std::min<int64_t>((int64_t)buf->capacity * 2, INT32_MAX));
    int32_t newCapacity = rounded > INT32_MAX ? n : (int32_t)rounded;
    bool makeBlock = buf->data == nullptr || buf->capacity < n ||
                     (!keep && newCapacity < buf->capacity - buf->capacity / 8);
    if (makeBlock) {
        size_t bytes = ((size_t)newCapacity + 1) * (size_t)charSize;
        size_t kept = 0;
        char *block;
        if (keep && buf->data != nullptr) {
            kept = ((size_t)(buf->length < n ? buf->length : n)) * (size_t)charSize;
            block = (char *)std::realloc(buf->data, bytes);
            if (block == nullptr) {
                newCapacity = n;
                bytes = ((size_t)n + 1) * (size_t)charSize;
                block = (char *)checkedRealloc(buf->data, bytes);
            }
        } else {
            std::free(buf->data);
            block = (char *)std::malloc(bytes);
            if (block == nullptr) {
                newCapacity = n;
                bytes = ((size_t)n + 1) * (size_t)charSize;
                block = (char *)checkedMalloc(bytes);
            }
        }
        std::memset(block + kept, 0, bytes - kept);
        buf->data = block;
        buf->capacity = newCapacity;
    } else if (!keep) {
        buf->data[0] = '\0';
    }
    buf->length = n;
    std::memset(buf->data + (size_t)n * (size_t)charSize, 0, (size_t)charSize);
}

// ---- narrow ------------------------------------------------------------------

void dynZstrInit(DynStr *buf) {
    buf->data = nullptr;
    buf->length = 0;
    buf->capacity = 0;
}

void dynZstrSetLength(DynStr *buf, int32_t n) {
    if (n == 0) {
        if (buf->data != nullptr)
            freeBuffer(buf);
        return;
    }
    if (n == buf->length)
        return;
    dynStrRealloc(buf, n, 1, false);
}

void dynZstrEmpty(DynStr *buf) {
    buf->length = 0;
    if (buf->data != nullptr)
        buf->data[0] = '\0';
}

void dynZstrAssign(DynStr *buf, const char *text) {
    size_t length = textLength(text);
    if (length == 0) {
        freeBuffer(buf);
        return;
    }
    if (insideBuffer(buf, text)) {
        std::string copy(text, length);
        dynZstrAssign(buf, copy.c_str());
        return;
    }
    if ((int32_t)length != buf->length || buf->data == nullptr)
        dynStrRealloc(buf, (int32_t)length, 1, false);
    std::memcpy(buf->data, text, length + 1);
}

void dynZstrAssignWide(DynStr *buf, const HostWChar *text) { dynZstrAssign(buf, text); }

void dynZstrAssignChar(DynStr *buf, int32_t ch) {
    if (buf->length != 1 || buf->data == nullptr)
        dynStrRealloc(buf, 1, 1, false);
    buf->data[0] = (char)ch;
    buf->data[1] = '\0';
}

void dynZstrAppend(DynStr *buf, const char *text) {
    size_t length = textLength(text);
    if (length == 0)
        return;
    if (insideBuffer(buf, text)) {
        std::string copy(text, length);
        dynZstrAppend(buf, copy.c_str());
        return;
    }
    int32_t oldLength = buf->length;
    dynStrRealloc(buf, oldLength + (int32_t)length, 1, true);
    std::memcpy(buf->data + oldLength, text, length + 1);
}

void dynZstrAppendWide(DynStr *buf, const HostWChar *text) { dynZstrAppend(buf, text); }

void dynZstrAppendChar(DynStr *buf, int32_t ch) {
    int32_t oldLength = buf->length;
    dynStrRealloc(buf, oldLength + 1, 1, true);
    buf->data[oldLength] = (char)ch;
    buf->data[oldLength + 1] = '\0';
}

// ---- wide: the same bytes, one per host wide character ----------------------

void dynWstrInit(DynStr *buf) { dynZstrInit(buf); }

void dynWstrSetLength(DynStr *buf, int32_t n) { dynZstrSetLength(buf, n); }

void dynWstrEmpty(DynStr *buf) { dynZstrEmpty(buf); }

void dynWstrAssign(DynStr *buf, const HostWChar *text) { dynZstrAssign(buf, text); }

void dynWstrAssignNarrow(DynStr *buf, const char *text) { dynZstrAssign(buf, text); }

void dynWstrAssignChar(DynStr *buf, int32_t ch) { dynZstrAssignChar(buf, ch); }

void dynWstrAppend(DynStr *buf, const HostWChar *text) { dynZstrAppend(buf, text); }

void dynWstrAppendNarrow(DynStr *buf, const char *text) { dynZstrAppend(buf, text); }

void dynWstrAppendChar(DynStr *buf, int32_t ch) { dynZstrAppendChar(buf, ch); }
