// arena: a bump allocator of fixed-size items, rewound in one step.
#pragma once

#include "zq.h"

void arenaInit(ItemArena *arena, int32_t items, int32_t payloadSize);
// The payload of a new item; its contents are whatever the slot held before.
void *arenaNewItem(ItemArena *arena);
void arenaRewind(ItemArena *arena);
void arenaEnd(ItemArena *arena);
// Walk of the items taken since set-up or the last rewind, in allocation order.
void *arenaFirst(const ItemArena *arena);
void *arenaNext(const void *item);
