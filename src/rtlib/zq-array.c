/* Dynamic arrays: REDIM with and without PRESERVE for plain elements,
   strings and objects (their constructors run first to last, destructors
   last to first), REDIM to another array's shape, ERASE, clearing and
   destruction, LBOUND and UBOUND. String and object elements always start
   zero-filled; arrays of fixed storage are cleared instead of freed. */
#include <malloc.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "zq-rt.h"

#define MAX_DIMS 8

typedef void (*ElemProc)(void *);

typedef struct Shape {
    size_t dims;
    intptr_t lb[MAX_DIMS], ub[MAX_DIMS];
    size_t count;
} Shape;

static size_t capacityOf(const ZQARRAY *a)
{
    size_t cap = (size_t)(a->flags & ZQ_ARRAY_DIMMASK);
    return cap ? cap : MAX_DIMS;
}

static size_t elementCount(const ZQARRAY *a)
{
    if (!a->ptr || a->element_len <= 0)
        return 0;
    return (size_t)a->size / (size_t)a->element_len;
}

static char *elementAt(const ZQARRAY *a, size_t i)
{
    return (char *)a->ptr + i * (size_t)a->element_len;
}

/* Ends an element's life: a string loses its text, an object gets its
   destructor. */
static void endElement(char *e, int isString, ElemProc dtor)
{
    if (dtor)
        dtor(e);
    else if (isString)
        zq_StrDelete((ZQSTRING *)e);
}

/* Ends the lives of the elements from..count-1, last first. */
static void endElementsFrom(ZQARRAY *a, size_t from, int isString, ElemProc dtor)
{
    for (size_t i = elementCount(a); i-- > from;)
        endElement(elementAt(a, i), isString, dtor);
}

static void destroyElements(ZQARRAY *a, int isString, ElemProc dtor)
{
    endElementsFrom(a, 0, isString, dtor);
}

static void constructElements(ZQARRAY *a, ElemProc ctor)
{
    if (!ctor)
        return;
    size_t n = elementCount(a);
    for (size_t i = 0; i < n; i++)
        ctor(elementAt(a, i));
}

static void resetDescriptor(ZQARRAY *a)
{
    a->data = NULL;
    a->ptr = NULL;
    a->size = 0;
    a->dimensions = 0;
}

/* Frees the block of a dynamic array, clears one of fixed storage. */
static void releaseBlock(ZQARRAY *a)
{
    if (a->flags & ZQ_ARRAY_FIXEDSTORAGE) {
        if (a->ptr)
            memset(a->ptr, 0, (size_t)a->size);
        return;
    }
    free(a->ptr);
    resetDescriptor(a);
}

static int32_t readShape(ZQARRAY *a, size_t dims, va_list ap, Shape *s)
{
    if (dims < 1 || dims > capacityOf(a) || dims > MAX_DIMS)
        return ZQ_ERR_ILLEGAL_CALL;
    if ((a->flags & ZQ_ARRAY_FIXEDDIMS) && a->dimensions && (size_t)a->dimensions != dims)
        return ZQ_ERR_ILLEGAL_CALL;
    s->dims = dims;
    s->count = 1;
    for (size_t d = 0; d < dims; d++) {
        s->lb[d] = va_arg(ap, intptr_t);
        s->ub[d] = va_arg(ap, intptr_t);
        if (s->ub[d] < s->lb[d])
            return ZQ_ERR_OUT_OF_BOUNDS;
        /* The count of a dimension and of the whole array must fit a
           block's size (the widest bounds would wrap to nothing). */
        uintptr_t span = (uintptr_t)s->ub[d] - (uintptr_t)s->lb[d];
        if (span >= (uintptr_t)PTRDIFF_MAX)
            return ZQ_ERR_OUT_OF_MEMORY;
        size_t n = (size_t)span + 1;
        if (s->count > (size_t)PTRDIFF_MAX / n)
            return ZQ_ERR_OUT_OF_MEMORY;
        s->count *= n;
    }
    return 0;
}

static void shapeOf(const ZQARRAY *a, Shape *s)
{
    s->dims = (size_t)a->dimensions;
    s->count = elementCount(a);
    for (size_t d = 0; d < s->dims && d < MAX_DIMS; d++) {
        s->lb[d] = a->dimTB[d].lbound;
        s->ub[d] = a->dimTB[d].ubound;
    }
}

/* Fills the descriptor for a new block of a shape; data is the address of
   element (0, 0, ...). */
static void setShape(ZQARRAY *a, void *block, size_t elemLen, const Shape *s)
{
    a->ptr = block;
    a->size = (intptr_t)(s->count * elemLen);
    a->element_len = (intptr_t)elemLen;
    a->dimensions = (intptr_t)s->dims;
    /* Far from zero the lower bounds put element (0, 0, ...) outside the
       address space: the offset wraps as the index arithmetic of generated
       code does. */
    uintptr_t offset = 0, stride = 1;
    for (size_t d = s->dims; d-- > 0;) {
        intptr_t n = s->ub[d] - s->lb[d] + 1;
        a->dimTB[d].elements = n;
        a->dimTB[d].lbound = s->lb[d];
        a->dimTB[d].ubound = s->ub[d];
        offset += (uintptr_t)s->lb[d] * stride;
        stride *= (uintptr_t)n;
    }
    a->data = (void *)((uintptr_t)block - offset * (uintptr_t)elemLen);
}

/* The linear index in shape s of the element at index tuple idx, or -1
   when idx lies outside it. */
static intptr_t linearIndex(const Shape *s, const intptr_t *idx)
{
    intptr_t i = 0;
    for (size_t d = 0; d < s->dims; d++) {
        if (idx[d] < s->lb[d] || idx[d] > s->ub[d])
            return -1;
        i = i * (s->ub[d] - s->lb[d] + 1) + (idx[d] - s->lb[d]);
    }
    return i;
}

/* Steps an index tuple through a shape, last index fastest. */
static int nextIndex(const Shape *s, intptr_t *idx)
{
    for (size_t d = s->dims; d-- > 0;) {
        if (idx[d] < s->ub[d]) {
            idx[d]++;
            return 1;
        }
        idx[d] = s->lb[d];
    }
    return 0;
}

/* Whether REDIM PRESERVE from shape old to shape s keeps every element at
   its place in the block: the same dimensions, the same lower bound of the
   first one and the same bounds of the others, so that only the count of
   rows at the end changes. */
static int keepsPlaces(const Shape *old, const Shape *s)
{
    if (old->dims != s->dims || old->lb[0] != s->lb[0])
        return 0;
    for (size_t d = 1; d < s->dims; d++)
        if (old->lb[d] != s->lb[d] || old->ub[d] != s->ub[d])
            return 0;
    return 1;
}

/* The elements a block holds beyond those in use: what the C library gave
   it, which growing keeps ahead of the count. */
static size_t blockCapacity(const ZQARRAY *a, size_t elemLen)
{
    return malloc_usable_size(a->ptr) / elemLen;
}

/* REDIM PRESERVE that keeps places: elements beyond the new count end,
   last first; new ones start zero-filled and constructed. Growing leaves
   half again as much room, so that growing one element at a time copies
   each element a constant number of times on average; a block much larger
   than needed shrinks. */
static int32_t resizeInPlace(ZQARRAY *a, size_t elemLen, int isString, ElemProc ctor,
                             ElemProc dtor, const Shape *s)
{
    size_t oldCount = elementCount(a), count = s->count;
    char *block = a->ptr;
    if (count > oldCount) {
        if (count > blockCapacity(a, elemLen)) {
            size_t want = count + count / 2;
            if (want > (size_t)PTRDIFF_MAX / elemLen)
                want = count;
            char *grown = realloc(block, want * elemLen);
            if (!grown && want > count)
                grown = realloc(block, count * elemLen);
            if (!grown)
                return zq_errSet(ZQ_ERR_OUT_OF_MEMORY);
            block = grown;
        }
        memset(block + oldCount * elemLen, 0, (count - oldCount) * elemLen);
    } else {
        endElementsFrom(a, count, isString, dtor);
        if (count < blockCapacity(a, elemLen) / 4) {
            char *shrunk = realloc(block, count * elemLen);
            if (shrunk)
                block = shrunk;
        }
    }
    setShape(a, block, elemLen, s);
    if (ctor)
        for (size_t i = oldCount; i < count; i++)
            ctor(block + i * elemLen);
    return zq_errSet(0);
}

static int32_t redim(ZQARRAY *a, size_t elemLen, int isString, ElemProc ctor, ElemProc dtor,
                     size_t dims, va_list ap, int preserve)
{
    if (!a || elemLen == 0)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (a->flags & ZQ_ARRAY_FIXEDSTORAGE)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    Shape s;
    int32_t r = readShape(a, dims, ap, &s);
    if (r)
        return zq_errSet(r);
    if (s.count > (size_t)PTRDIFF_MAX / elemLen)
        return zq_errSet(ZQ_ERR_OUT_OF_MEMORY);
    preserve = preserve && a->ptr && (size_t)a->element_len == elemLen;
    Shape old;
    if (preserve) {
        shapeOf(a, &old);
        if (keepsPlaces(&old, &s))
            return resizeInPlace(a, elemLen, isString, ctor, dtor, &s);
    }
    char *block = calloc(s.count, elemLen);
    if (!block)
        return zq_errSet(ZQ_ERR_OUT_OF_MEMORY);
    uint8_t *filled = NULL;
    if (preserve) {
        /* Each element keeps its indexes; what falls outside the new bounds
           ends its life, new places are constructed. */
        filled = calloc(s.count, 1);
        size_t oldCount = elementCount(a);
        uint8_t *moved = calloc(oldCount ? oldCount : 1, 1);
        if (!filled || !moved) {
            free(moved);
            free(filled);
            free(block);
            return zq_errSet(ZQ_ERR_OUT_OF_MEMORY);
        }
        if (old.dims == s.dims) {
            intptr_t idx[MAX_DIMS];
            for (size_t d = 0; d < old.dims; d++)
                idx[d] = old.lb[d];
            size_t i = 0;
            do {
                intptr_t j = linearIndex(&s, idx);
                if (j >= 0) {
                    memcpy(block + (size_t)j * elemLen, elementAt(a, i), elemLen);
                    filled[j] = moved[i] = 1;
                }
                i++;
            } while (i < oldCount && nextIndex(&old, idx));
        } else {
            /* Another number of dimensions: elements keep their order. */
            for (size_t i = 0; i < oldCount && i < s.count; i++) {
                memcpy(block + i * elemLen, elementAt(a, i), elemLen);
                filled[i] = moved[i] = 1;
            }
        }
        /* The elements left behind end, last first. */
        for (size_t i = oldCount; i-- > 0;)
            if (!moved[i])
                endElement(elementAt(a, i), isString, dtor);
        free(moved);
    } else if (a->ptr) {
        destroyElements(a, isString, dtor);
    }
    free(a->ptr);
    setShape(a, block, elemLen, &s);
    if (ctor)
        for (size_t i = 0; i < s.count; i++)
            if (!filled || !filled[i])
                ctor(block + i * elemLen);
    free(filled);
    return zq_errSet(0);
}

int32_t zq_ArrayRedimEx(ZQARRAY *array, uintptr_t elemLen, int32_t clear, int32_t isString,
                        uintptr_t dims, ...)
{
    (void)clear;
    va_list ap;
    va_start(ap, dims);
    int32_t r = redim(array, elemLen, isString, NULL, NULL, dims, ap, 0);
    va_end(ap);
    return r;
}

int32_t zq_ArrayRedimPresvEx(ZQARRAY *array, uintptr_t elemLen, int32_t clear,
                             int32_t isString, uintptr_t dims, ...)
{
    (void)clear;
    va_list ap;
    va_start(ap, dims);
    int32_t r = redim(array, elemLen, isString, NULL, NULL, dims, ap, 1);
    va_end(ap);
    return r;
}

int32_t zq_ArrayRedimObj(ZQARRAY *array, uintptr_t elemLen, void *ctor, void *dtor,
                         uintptr_t dims, ...)
{
    va_list ap;
    va_start(ap, dims);
    int32_t r = redim(array, elemLen, 0, (ElemProc)ctor, (ElemProc)dtor, dims, ap, 0);
    va_end(ap);
    return r;
}

int32_t zq_ArrayRedimPresvObj(ZQARRAY *array, uintptr_t elemLen, void *ctor, void *dtor,
                              uintptr_t dims, ...)
{
    va_list ap;
    va_start(ap, dims);
    int32_t r = redim(array, elemLen, 0, (ElemProc)ctor, (ElemProc)dtor, dims, ap, 1);
    va_end(ap);
    return r;
}

/* REDIM dst to the bounds of src, its elements fresh. */
int32_t zq_ArrayRedimTo(ZQARRAY *dst, ZQARRAY *src, int32_t isString, void *ctor, void *dtor)
{
    if (!dst || !src || !src->dimensions || src->element_len <= 0)
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    if (dst->flags & ZQ_ARRAY_FIXEDSTORAGE || (size_t)src->dimensions > capacityOf(dst))
        return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    Shape s;
    shapeOf(src, &s);
    char *block = calloc(s.count ? s.count : 1, (size_t)src->element_len);
    if (!block)
        return zq_errSet(ZQ_ERR_OUT_OF_MEMORY);
    if (dst->ptr)
        destroyElements(dst, isString, (ElemProc)dtor);
    free(dst->ptr);
    setShape(dst, block, (size_t)src->element_len, &s);
    constructElements(dst, (ElemProc)ctor);
    return zq_errSet(0);
}

/* The end of an array's scope: its elements end and a dynamic array's
   block goes. */
void zq_ArrayDestructObj(ZQARRAY *array, void *dtor)
{
    if (!array || !array->ptr)
        return;
    destroyElements(array, 0, (ElemProc)dtor);
    if (!(array->flags & ZQ_ARRAY_FIXEDSTORAGE)) {
        free(array->ptr);
        resetDescriptor(array);
    }
}

void zq_ArrayDestructStr(ZQARRAY *array)
{
    if (!array || !array->ptr)
        return;
    destroyElements(array, 1, NULL);
    if (!(array->flags & ZQ_ARRAY_FIXEDSTORAGE)) {
        free(array->ptr);
        resetDescriptor(array);
    }
}

int32_t zq_ArrayClear(ZQARRAY *array)
{
    if (array && array->ptr)
        memset(array->ptr, 0, (size_t)array->size);
    return zq_errSet(0);
}

int32_t zq_ArrayClearObj(ZQARRAY *array, void *ctor, void *dtor)
{
    if (!array || !array->ptr)
        return zq_errSet(0);
    destroyElements(array, 0, (ElemProc)dtor);
    memset(array->ptr, 0, (size_t)array->size);
    constructElements(array, (ElemProc)ctor);
    return zq_errSet(0);
}

int32_t zq_ArrayErase(ZQARRAY *array)
{
    if (array)
        releaseBlock(array);
    return zq_errSet(0);
}

int32_t zq_ArrayEraseObj(ZQARRAY *array, void *ctor, void *dtor)
{
    if (!array || !array->ptr)
        return zq_errSet(0);
    destroyElements(array, 0, (ElemProc)dtor);
    releaseBlock(array);
    if (array->ptr)
        constructElements(array, (ElemProc)ctor);
    return zq_errSet(0);
}

void zq_ArrayStrErase(ZQARRAY *array)
{
    if (!array || !array->ptr)
        return;
    destroyElements(array, 1, NULL);
    releaseBlock(array);
}

static intptr_t bound(const ZQARRAY *array, intptr_t dim, int lower)
{
    int64_t dims = array ? (int64_t)array->dimensions : 0, out;
    if (array && !array->ptr && !(array->flags & ZQ_ARRAY_FIXEDSTORAGE))
        dims = 0;
    if (zq_ruleBound(dims, dim, lower, &out))
        return (intptr_t)out;
    return lower ? array->dimTB[dim - 1].lbound : array->dimTB[dim - 1].ubound;
}

intptr_t zq_ArrayLBound(const ZQARRAY *array, intptr_t dim)
{
    return bound(array, dim, 1);
}

intptr_t zq_ArrayUBound(const ZQARRAY *array, intptr_t dim)
{
    return bound(array, dim, 0);
}
