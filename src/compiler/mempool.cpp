// mempool: a small-block allocator with one pooled list per size class.
#include "mempool.h"

#include "list.h"

#include <cstdlib>

// Every block carries its class index in a header in front of it. The header
// takes a whole link word so that the block behind it stays pointer-aligned.
static constexpr int32_t headerSize = static_cast<int32_t>(sizeof(void *));

static int32_t roundUp4(int32_t n) {
    return (n + 3) / 4 * 4;
}

// Class i holds blocks of (i+1) * granule bytes; a list node is as large as
// its payload plus two link words, so a node holds the header and the block.
void memPoolInit(MemPool *pool, int32_t nodesPerClass, int32_t minSize, int32_t maxSize) {
    pool->granule = roundUp4(minSize > 0 ? minSize : 1);
    int32_t top = roundUp4(maxSize > 0 ? maxSize : 0);
    pool->classCount = (pool->granule + top - 1) / pool->granule;
    pool->lists = static_cast<PoolList *>(
        checkedMalloc(sizeof(PoolList) * static_cast<size_t>(pool->classCount)));
    for (int32_t i = 0; i < pool->classCount; i++)
        poolListInit(&pool->lists[i], nodesPerClass, (i + 1) * pool->granule, plfLinkFree);
}

void memPoolEnd(MemPool *pool) {
    for (int32_t i = 0; i < pool->classCount; i++)
        poolListEnd(&pool->lists[i]);
    std::free(pool->lists);
    pool->lists = nullptr;
    pool->classCount = 0;
}

void *memPoolAlloc(MemPool *pool, int32_t size) {
    if (size <= 0)
        return nullptr;
    int32_t sizeClass = (size - 1) / pool->granule;
    char *header;
    if (sizeClass < pool->classCount)
        header = static_cast<char *>(poolListNewNode(&pool->lists[sizeClass]));
    else
        header = static_cast<char *>(checkedMalloc(static_cast<size_t>(size) + headerSize));
    *reinterpret_cast<int32_t *>(header) = sizeClass;
    return header + headerSize;
}

void memPoolFree(MemPool *pool, void *block) {
    if (!block)
        return;
    char *header = static_cast<char *>(block) - headerSize;
    int32_t sizeClass = *reinterpret_cast<int32_t *>(header);
    if (sizeClass < pool->classCount)
        poolListDeleteNode(&pool->lists[sizeClass], header);
    else
        std::free(header);
}
