// arena: a bump allocator of fixed-size items, rewound in one step.
#include "arena.h"

#include "list.h"

static void *payloadOf(ArenaItem *item) {
    return reinterpret_cast<char *>(item) + sizeof(ArenaItem);
}

static ArenaItem *itemOfPayload(const void *payload) {
    return reinterpret_cast<ArenaItem *>(const_cast<char *>(static_cast<const char *>(payload)) -
                                         sizeof(ArenaItem));
}

static void enterChunk(ItemArena *arena, PoolListChunk *chunk) {
    arena->currentChunk = chunk;
    arena->leftInChunk = chunk->count;
    arena->chunkBase = static_cast<char *>(chunk->memory);
    arena->indexInChunk = 0;
}

// The chunk store is a pooled list used only for its chunks; its node size is
// the stride of the items (an item's link word and payload, plus the list's links).
void arenaInit(ItemArena *arena, int32_t items, int32_t payloadSize) {
    if (items < 1)
        items = 1;
    arena->capacity = items;
    arena->tail = nullptr;
    poolListInit(&arena->chunks, items, payloadSize + static_cast<int32_t>(sizeof(ArenaItem)), 0);
    enterChunk(arena, arena->chunks.firstChunk);
}

// Takes the next slot: moves on to the next chunk when the current one is used
// up (one kept from before a rewind, or a new one of half the capacity), then
// chains the item behind the one taken last.
void *arenaNewItem(ItemArena *arena) {
    if (arena->leftInChunk <= 0) {
        PoolListChunk *next = arena->currentChunk->next;
        if (!next) {
            int32_t grow = static_cast<int32_t>(static_cast<uint32_t>(arena->capacity) / 2);
            if (grow < 1)
                grow = 1;
            arena->capacity += grow;
            poolListAddChunk(&arena->chunks, grow);
            next = arena->chunks.lastChunk;
        }
        enterChunk(arena, next);
    }
    auto *item = reinterpret_cast<ArenaItem *>(
        arena->chunkBase + static_cast<size_t>(arena->indexInChunk) * arena->chunks.nodeSize);
    arena->indexInChunk++;
    arena->leftInChunk--;
    if (arena->tail)
        arena->tail->next = item;
    arena->tail = item;
    item->next = nullptr;
    return payloadOf(item);
}

void arenaRewind(ItemArena *arena) {
    if (arena->chunks.firstChunk)
        enterChunk(arena, arena->chunks.firstChunk);
    arena->tail = nullptr;
}

void arenaEnd(ItemArena *arena) {
    arena->capacity = 0;
    arena->leftInChunk = 0;
    arena->indexInChunk = 0;
    arena->tail = nullptr;
    arena->chunkBase = nullptr;
    arena->currentChunk = nullptr;
    poolListEnd(&arena->chunks);
}

void *arenaFirst(const ItemArena *arena) {
    if (!arena->chunks.firstChunk)
        return nullptr;
    return payloadOf(static_cast<ArenaItem *>(arena->chunks.firstChunk->memory));
}

void *arenaNext(const void *item) {
    ArenaItem *next = itemOfPayload(item)->next;
    return next ? payloadOf(next) : nullptr;
}
