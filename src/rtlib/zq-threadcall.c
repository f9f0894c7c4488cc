/* THREADCALL: a thread that calls an ordinary procedure with ordinary
   arguments. Generated code passes the procedure, its calling-convention
   code, 0, the argument count, then per argument its type code (a
   structure's code 12 is followed by its field count and each field's
   codes) and the address of its value:
     2 byte, 3 ubyte, 4 short, 5 ushort, 6 long, 7 ulong, 8 longint,
     9 ulongint, 10 single, 11 double, 12 structure, 13 pointer,
     14 a heap string descriptor handed to the thread (passed as its
        address), 15 the same passed as its text (the address given is
        that of the descriptor's pointer; the procedure gets its data).
   A string of code 14 or 15 is the thread's own: it and its descriptor are
   freed once the procedure returns.
   The values are copied before the thread starts; structures are laid out
   as C lays them out. On x86_64 the call is made through libffi; on x86 the
   arguments are laid out as the cdecl stack block and passed whole. The
   result is the thread's handle for THREADWAIT, null when the call cannot
   be made. */
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "zq-rt.h"

#if defined(__x86_64__)
#include <ffi.h>
#endif

enum { TC_STRUCT = 12, TC_POINTER = 13, TC_STRING = 14, TC_TEXT = 15, MAX_DEPTH = 8 };

typedef struct TypeDesc {
    int code;
    size_t size, align;
    int fieldCount;
    struct TypeDesc *fields;
#if defined(__x86_64__)
    ffi_type ffi;
    ffi_type **elements;
#endif
} TypeDesc;

static size_t scalarSize(int code)
{
    switch (code) {
    case 2: case 3: return 1;
    case 4: case 5: return 2;
    case 6: case 7: case 10: return 4;
    case 8: case 9: case 11: return 8;
    case TC_POINTER: case TC_STRING: case TC_TEXT: return sizeof(void *);
    default: return 0;
    }
}

/* The alignment C gives a scalar inside a structure (4 at most on x86). */
static size_t scalarAlign(size_t size)
{
#if defined(__i386__)
    return size > 4 ? 4 : size;
#else
    return size;
#endif
}

static void freeDesc(TypeDesc *t)
{
    for (int i = 0; i < t->fieldCount; i++)
        freeDesc(&t->fields[i]);
    free(t->fields);
#if defined(__x86_64__)
    free(t->elements);
#endif
}

/* Reads one type description from the arguments; 0 when it is not one. */
static int readDesc(va_list *ap, TypeDesc *t, int depth)
{
    memset(t, 0, sizeof *t);
    t->code = (int)va_arg(*ap, intptr_t);
    if (t->code != TC_STRUCT) {
        t->size = scalarSize(t->code);
        t->align = scalarAlign(t->size);
        return t->size != 0;
    }
    intptr_t n = va_arg(*ap, intptr_t);
    if (n < 1 || n > 256 || depth >= MAX_DEPTH)
        return 0;
    t->fields = calloc((size_t)n, sizeof(TypeDesc));
    if (!t->fields)
        return 0;
    t->fieldCount = (int)n;
    size_t offset = 0, align = 1;
    for (int i = 0; i < t->fieldCount; i++) {
        if (!readDesc(ap, &t->fields[i], depth + 1))
            return 0;
        size_t a = t->fields[i].align;
        offset = (offset + a - 1) / a * a + t->fields[i].size;
        if (a > align)
            align = a;
    }
    t->align = align;
    t->size = (offset + align - 1) / align * align;
    return 1;
}

typedef struct ThreadCallRecord {
    void *proc;
    int argc;
    TypeDesc *types;
    void **values; /* copies of the arguments */
    ZQSTRING **owned; /* the strings handed to the thread, freed after the call */
#if defined(__x86_64__)
    ffi_cif cif;
    ffi_type **argTypes;
#else
    uint32_t *block;
    size_t words;
#endif
} ThreadCallRecord;

static void freeRecord(ThreadCallRecord *r)
{
    for (int i = 0; i < r->argc; i++) {
        if (r->types)
            freeDesc(&r->types[i]);
        if (r->values)
            free(r->values[i]);
        if (r->owned && r->owned[i]) {
            zq_StrDelete(r->owned[i]);
            free(r->owned[i]);
        }
    }
    free(r->owned);
    free(r->types);
    free(r->values);
#if defined(__x86_64__)
    free(r->argTypes);
#else
    free(r->block);
#endif
    free(r);
}

#if defined(__x86_64__)
static ffi_type *ffiScalar(int code)
{
    switch (code) {
    case 2: return &ffi_type_sint8;
    case 3: return &ffi_type_uint8;
    case 4: return &ffi_type_sint16;
    case 5: return &ffi_type_uint16;
    case 6: return &ffi_type_sint32;
    case 7: return &ffi_type_uint32;
    case 8: return &ffi_type_sint64;
    case 9: return &ffi_type_uint64;
    case 10: return &ffi_type_float;
    case 11: return &ffi_type_double;
    default: return &ffi_type_pointer;
    }
}

static ffi_type *ffiOf(TypeDesc *t)
{
    if (t->code != TC_STRUCT)
        return ffiScalar(t->code);
    t->elements = calloc((size_t)t->fieldCount + 1, sizeof(ffi_type *));
    if (!t->elements)
        return NULL;
    for (int i = 0; i < t->fieldCount; i++)
        if (!(t->elements[i] = ffiOf(&t->fields[i])))
            return NULL;
    t->ffi.type = FFI_TYPE_STRUCT;
    t->ffi.elements = t->elements;
    return &t->ffi;
}

static int prepare(ThreadCallRecord *r)
{
    r->argTypes = calloc((size_t)r->argc + 1, sizeof(ffi_type *));
    if (!r->argTypes)
        return 0;
    for (int i = 0; i < r->argc; i++)
        if (!(r->argTypes[i] = ffiOf(&r->types[i])))
            return 0;
    return ffi_prep_cif(&r->cif, FFI_DEFAULT_ABI, (unsigned)r->argc, &ffi_type_void,
                        r->argTypes) == FFI_OK;
}

static void makeCall(ThreadCallRecord *r)
{
    ffi_call(&r->cif, FFI_FN(r->proc), NULL, r->values);
}
#else
/* The cdecl stack block: each argument in order, small integers widened to
   4 bytes, structures copied whole and padded to 4 bytes. */
static int prepare(ThreadCallRecord *r)
{
    size_t bytes = 0;
    for (int i = 0; i < r->argc; i++)
        bytes += (r->types[i].size + 3) & ~(size_t)3;
    r->words = bytes / 4;
    r->block = calloc(r->words ? r->words : 1, 4);
    if (!r->block)
        return 0;
    unsigned char *p = (unsigned char *)r->block;
    for (int i = 0; i < r->argc; i++) {
        const TypeDesc *t = &r->types[i];
        const void *v = r->values[i];
        int32_t w;
        switch (t->code) {
        case 2: w = *(const int8_t *)v; memcpy(p, &w, 4); break;
        case 3: w = *(const uint8_t *)v; memcpy(p, &w, 4); break;
        case 4: w = *(const int16_t *)v; memcpy(p, &w, 4); break;
        case 5: w = *(const uint16_t *)v; memcpy(p, &w, 4); break;
        default: memcpy(p, v, t->size); break;
        }
        p += (t->size + 3) & ~(size_t)3;
    }
    return r->words <= 64;
}

/* Passing a structure of 64 words by value puts those words on the stack
   where a cdecl procedure finds its arguments; the words beyond the real
   arguments are never read, and the caller removes them again. */
typedef struct ArgBlock {
    uint32_t w[64];
} ArgBlock;

static void makeCall(ThreadCallRecord *r)
{
    ArgBlock b;
    memset(&b, 0, sizeof b);
    memcpy(&b, r->block, r->words * 4);
    ((void (*)(ArgBlock))r->proc)(b);
}
#endif

static void threadCallStart(void *arg)
{
    ThreadCallRecord *r = arg;
    makeCall(r);
    freeRecord(r);
}

void *zq_ThreadCall(void *proc, int32_t abi, intptr_t zero, int32_t argc, ...)
{
    (void)abi;
    (void)zero;
    if (!proc || argc < 0 || argc > 64)
        return NULL;
    ThreadCallRecord *r = calloc(1, sizeof *r);
    if (!r)
        return NULL;
    r->proc = proc;
    r->argc = argc;
    r->types = calloc((size_t)argc + 1, sizeof(TypeDesc));
    r->values = calloc((size_t)argc + 1, sizeof(void *));
    r->owned = calloc((size_t)argc + 1, sizeof(ZQSTRING *));
    int ok = r->types && r->values && r->owned;
    va_list ap;
    va_start(ap, argc);
    for (int i = 0; ok && i < argc; i++) {
        ok = readDesc(&ap, &r->types[i], 0);
        const void *addr = va_arg(ap, const void *);
        if (ok && addr) {
            r->values[i] = malloc(r->types[i].size);
            ok = r->values[i] != NULL;
            if (ok)
                memcpy(r->values[i], addr, r->types[i].size);
            int code = r->types[i].code;
            if (ok && (code == TC_STRING || code == TC_TEXT)) {
                ZQSTRING *s = *(ZQSTRING **)r->values[i];
                r->owned[i] = s;
                if (code == TC_TEXT)
                    *(char **)r->values[i] = s ? s->data : NULL;
            }
        } else {
            ok = 0;
        }
    }
    va_end(ap);
    if (ok)
        ok = prepare(r);
    void *thread = ok ? zq_ThreadCreate(threadCallStart, r, 0) : NULL;
    if (!thread)
        freeRecord(r);
    return thread;
}
