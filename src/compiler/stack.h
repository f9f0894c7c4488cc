// stack: a stack of fixed-size items carved from chunks.
#pragma once

#include "zq.h"

void stackCreate(ItemStack *stack, int32_t items, int32_t payloadSize, zqbool clearOnPop);
void stackDestroy(ItemStack *stack);
// Returns the payload of the new top item.
void *stackPushItem(ItemStack *stack);
void stackPopItem(ItemStack *stack);
// The payload of the top item, or null when the stack is empty.
void *stackTopItem(const ItemStack *stack);
bool stackAddChunk(ItemStack *stack, int32_t items);
