// mempool: a small-block allocator with one pooled list per size class.
#pragma once

#include "zq.h"

void memPoolInit(MemPool *pool, int32_t nodesPerClass, int32_t minSize, int32_t maxSize);
void memPoolEnd(MemPool *pool);
// A block of at least `size` bytes, or null when size <= 0.
void *memPoolAlloc(MemPool *pool, int32_t size);
void memPoolFree(MemPool *pool, void *block);
