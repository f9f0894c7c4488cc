// list: checked heap allocation and the pooled list of fixed-size nodes.
#include "list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Node sizes are kept a multiple of the link word so every node, and the
// payload behind its links, stays aligned for pointer-sized fields.
static int32_t alignedNodeSize(int32_t payloadSize) {
    if (payloadSize < 0)
        payloadSize = 0;
    int32_t size = payloadSize + static_cast<int32_t>(sizeof(PoolListNode));
    int32_t word = static_cast<int32_t>(sizeof(void *));
    return (size + word - 1) / word * word;
}

static char *payloadOf(PoolListNode *node) {
    return reinterpret_cast<char *>(node) + sizeof(PoolListNode);
}

static PoolListNode *nodeOfPayload(const void *item) {
    return reinterpret_cast<PoolListNode *>(const_cast<char *>(static_cast<const char *>(item)) -
                                            sizeof(PoolListNode));
}

static PoolListNode *nodeAt(void *memory, int32_t index, int32_t nodeSize) {
    return reinterpret_cast<PoolListNode *>(static_cast<char *>(memory) +
                                            static_cast<size_t>(index) * nodeSize);
}

[[noreturn]] void listOutOfMemory() {
    std::fflush(stdout);
    std::fprintf(stderr, "Aborting : runtime error 4 (\"out of memory\") in src/compiler/list\n");
    std::exit(1);
}

// A request of 0 bytes asks for 1, so a null result always means failure.
void *checkedMalloc(size_t size) {
    void *block = std::malloc(size ? size : 1);
    if (!block)
        listOutOfMemory();
    return block;
}

void *checkedCalloc(size_t size) {
    void *block = std::calloc(size ? size : 1, 1);
    if (!block)
        listOutOfMemory();
    return block;
}

void *checkedRealloc(void *block, size_t size) {
    void *moved = std::realloc(block, size ? size : 1);
    if (!moved)
        listOutOfMemory();
    return moved;
}

void poolListInit(PoolList *list, int32_t nodes, int32_t payloadSize, int32_t flags) {
    list->firstChunk = nullptr;
    list->lastChunk = nullptr;
    list->totalNodes = 0;
    list->nodeSize = alignedNodeSize(payloadSize);
    list->freeNode = nullptr;
    list->firstUsed = nullptr;
    list->lastUsed = nullptr;
    list->flags = flags;
    poolListAddChunk(list, nodes);
}

void poolListEnd(PoolList *list) {
    PoolListChunk *chunk = list->firstChunk;
    while (chunk) {
        PoolListChunk *next = chunk->next;
        std::free(chunk->memory);
        std::free(chunk);
        chunk = next;
    }
    list->firstChunk = nullptr;
    list->lastChunk = nullptr;
    list->totalNodes = 0;
    list->freeNode = nullptr;
    list->firstUsed = nullptr;
    list->lastUsed = nullptr;
}

// Adds a chunk of `nodes` nodes; its first node becomes the free list's head
// (chunks are added only when the free list is empty), and with plfLinkFree
// the chunk's nodes are threaded in order, each pointing back at the one before.
void poolListAddChunk(PoolList *list, int32_t nodes) {
    if (nodes < 0)
        nodes = 0;
    size_t bytes = static_cast<size_t>(nodes) * static_cast<size_t>(list->nodeSize);
    void *memory = (list->flags & plfZeroNodes) ? checkedCalloc(bytes) : checkedMalloc(bytes);

    auto *chunk = static_cast<PoolListChunk *>(checkedMalloc(sizeof(PoolListChunk)));
    chunk->next = nullptr;
    chunk->memory = memory;
    chunk->count = nodes;
    if (list->lastChunk)
        list->lastChunk->next = chunk;
    else
        list->firstChunk = chunk;
    list->lastChunk = chunk;

    list->freeNode = nodes > 0 ? nodeAt(memory, 0, list->nodeSize) : nullptr;
    list->totalNodes += nodes;

    if (list->flags & plfLinkFree) {
        PoolListNode *prev = nullptr;
        for (int32_t k = 0; k < nodes; k++) {
            PoolListNode *node = nodeAt(memory, k, list->nodeSize);
            node->prev = prev;
            node->next = k + 1 < nodes ? nodeAt(memory, k + 1, list->nodeSize) : nullptr;
            prev = node;
        }
    }
}

// Takes the head of the free list, growing the list by a quarter of its total
// (at least one node) when it is empty.
void *poolListNewNode(PoolList *list) {
    if (!list->freeNode) {
        int32_t grow = static_cast<int32_t>(static_cast<uint32_t>(list->totalNodes) / 4);
        poolListAddChunk(list, grow > 0 ? grow : 1);
    }
    PoolListNode *node = list->freeNode;
    list->freeNode = node->next;

    if (!(list->flags & plfUsedList)) {
        // The caller owns the whole node: hand it out with no free-list links left in it.
        if (list->flags & plfZeroNodes) {
            node->prev = nullptr;
            node->next = nullptr;
        }
        return node;
    }
    node->prev = list->lastUsed;
    node->next = nullptr;
    if (list->lastUsed)
        list->lastUsed->next = node;
    else
        list->firstUsed = node;
    list->lastUsed = node;
    return payloadOf(node);
}

void poolListDeleteNode(PoolList *list, void *item) {
    if (!item)
        return;
    PoolListNode *node;
    if (list->flags & plfUsedList) {
        node = nodeOfPayload(item);
        if (node->prev)
            node->prev->next = node->next;
        else
            list->firstUsed = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            list->lastUsed = node->prev;
    } else {
        node = static_cast<PoolListNode *>(item);
    }
    node->next = list->freeNode;
    list->freeNode = node;
    if (list->flags & plfZeroNodes)
        std::memset(payloadOf(node), 0, list->nodeSize - sizeof(PoolListNode));
}

void *poolListFirst(const PoolList *list) {
    return list->firstUsed ? payloadOf(list->firstUsed) : nullptr;
}

void *poolListLast(const PoolList *list) {
    return list->lastUsed ? payloadOf(list->lastUsed) : nullptr;
}

void *poolListNext(const void *item) {
    PoolListNode *next = nodeOfPayload(item)->next;
    return next ? payloadOf(next) : nullptr;
}

void *poolListPrev(const void *item) {
    PoolListNode *prev = nodeOfPayload(item)->prev;
    return prev ? payloadOf(prev) : nullptr;
}

void poolListInitStrings(PoolList *list, int32_t nodes) {
    poolListInit(list, nodes, sizeof(char *), -1);
}

char **poolListAddString(PoolList *list, const char *text) {
    auto **slot = static_cast<char **>(poolListNewNode(list));
    size_t length = text ? std::strlen(text) : 0;
    *slot = static_cast<char *>(checkedMalloc(length + 1));
    if (length)
        std::memcpy(*slot, text, length);
    (*slot)[length] = '\0';
    return slot;
}

void poolListEndStrings(PoolList *list) {
    for (void *item = poolListFirst(list); item; item = poolListNext(item)) {
        auto **slot = static_cast<char **>(item);
        std::free(*slot);
        *slot = nullptr;
    }
    poolListEnd(list);
}
