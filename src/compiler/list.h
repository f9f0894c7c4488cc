// list: checked heap allocation and the pooled list of fixed-size nodes.
#pragma once

#include "zq.h"

// Heap requests that never return null: a failed request ends the program
// with the fatal "out of memory" error. Blocks are released with free().
void *checkedMalloc(size_t size);
void *checkedCalloc(size_t size);
void *checkedRealloc(void *block, size_t size);
// The common failure path of the three: prints the abort message, exit code 1.
[[noreturn]] void listOutOfMemory();

void poolListInit(PoolList *list, int32_t nodes, int32_t payloadSize, int32_t flags);
void poolListEnd(PoolList *list);
void poolListAddChunk(PoolList *list, int32_t nodes);
void *poolListNewNode(PoolList *list);
void poolListDeleteNode(PoolList *list, void *item);

// Walks of the used list (lists with plfUsedList only), in allocation order.
void *poolListFirst(const PoolList *list);
void *poolListLast(const PoolList *list);
void *poolListNext(const void *item);
void *poolListPrev(const void *item);

// A list whose payload is one string (a heap copy of a text).
void poolListInitStrings(PoolList *list, int32_t nodes);
// Takes a new node and stores a copy of the text in it; returns the node's payload.
char **poolListAddString(PoolList *list, const char *text);
// Frees the text of every node, then ends the list.
void poolListEndStrings(PoolList *list);
