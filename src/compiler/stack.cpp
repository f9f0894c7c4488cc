// stack: a stack of fixed-size items carved from chunks.
#include "stack.h"

#include "list.h"

#include <cstdlib>
#include <cstring>

// An item is its header followed by the payload, rounded up to whole pointers so that the next
// header in the chunk is aligned. With a 16-byte header and 8-byte pointers, a payload of 5 makes
// 21 and then 24 bytes.
static int32_t alignedItemSize(int32_t payloadSize) {
    if (payloadSize < 0)
        payloadSize = 0;
    int32_t size = payloadSize + static_cast<int32_t>(sizeof(ItemStackItem));
    int32_t word = static_cast<int32_t>(sizeof(void *));
    return (size + word - 1) / word * word;
}

static void *payloadOf(ItemStackItem *item) {
    return reinterpret_cast<char *>(item) + sizeof(ItemStackItem);
}

static ItemStackItem *itemAt(void *memory, int32_t index, int32_t itemSize) {
    return reinterpret_cast<ItemStackItem *>(static_cast<char *>(memory) +
                                             static_cast<size_t>(index) * itemSize);
}

// A quarter of the stack's size, but never a chunk too small to be added.
static int32_t growthItems(const ItemStack *stack) {
    int32_t grow = static_cast<int32_t>(static_cast<uint32_t>(stack->total) / 4);
    return grow >= 2 ? grow : 2;
}

void stackCreate(ItemStack *stack, int32_t items, int32_t payloadSize, zqbool clearOnPop) {
    stack->firstChunk = nullptr;
    stack->lastChunk = nullptr;
    stack->total = 0;
    stack->itemSize = alignedItemSize(payloadSize);
    stack->top = nullptr;
    stack->clearOnPop = clearOnPop;
    // stackAddChunk reads itemSize, clearOnPop and top, so it has to come last. With one item or
    // fewer it adds nothing, and the first push allocates instead.
    stackAddChunk(stack, items);
}

// Payload pointers handed out earlier are invalid afterwards. The item size and clearOnPop are
// kept, so a later push starts a new first chunk.
void stackDestroy(ItemStack *stack) {
    PoolListChunk *chunk = stack->firstChunk;
    while (chunk) {
        // The link has to be read before the chunk that holds it is freed.
        PoolListChunk *next = chunk->next;
        std::free(chunk->memory);
        std::free(chunk);
        chunk = next;
    }
    stack->firstChunk = nullptr;
    stack->lastChunk = nullptr;
    stack->total = 0;
    stack->top = nullptr;
}

// Adds a chunk and chains its items after the current top, so that the chain
// of all items runs through the chunks in the order they were added.
bool stackAddChunk(ItemStack *stack, int32_t items) {
    if (items <= 1)
        return false;
    size_t bytes = static_cast<size_t>(items) * static_cast<size_t>(stack->itemSize);
    // Together with the memset in stackPopItem, this lets fresh and reused items start out alike
    // when clearOnPop is set.
    void *memory = stack->clearOnPop ? checkedCalloc(bytes) : checkedMalloc(bytes);

    auto *chunk = static_cast<PoolListChunk *>(checkedMalloc(sizeof(PoolListChunk)));
    chunk->next = nullptr;
    chunk->memory = memory;
    chunk->count = items;
    if (stack->lastChunk)
        stack->lastChunk->next = chunk;
    else
        stack->firstChunk = chunk;
    stack->lastChunk = chunk;
    stack->total += items;

    ItemStackItem *prev = stack->top;
    for (int32_t k = 0; k < items; k++) {
        ItemStackItem *item = itemAt(memory, k, stack->itemSize);
        item->prev = prev;
        item->next = k + 1 < items ? itemAt(memory, k + 1, stack->itemSize) : nullptr;
        prev = item;
    }
    // With an empty stack there is nothing to link from; the first push starts at item 0 of the
    // first chunk. Otherwise the top's next link is overwritten, so the top should be the last
    // item of the chain, as it is when stackPushItem calls.
    if (stack->top)
        stack->top->next = itemAt(memory, 0, stack->itemSize);
    return true;
}

void *stackPushItem(ItemStack *stack) {
    // The stack may have been emptied by pops and still own chunks, which are used again from the
    // first item.
    if (!stack->top) {
        if (!stack->firstChunk)
            stackAddChunk(stack, growthItems(stack));
        stack->top = itemAt(stack->firstChunk->memory, 0, stack->itemSize);
        return payloadOf(stack->top);
    }
    // Popped items stay chained after the top, so a chunk is added only at the end of the chain.
    // Existing chunks don't move, and payload pointers to lower items stay valid.
    if (!stack->top->next)
        stackAddChunk(stack, growthItems(stack));
    stack->top = stack->top->next;
    return payloadOf(stack->top);
}

void stackPopItem(ItemStack *stack) {
    ItemStackItem *top = stack->top;
    if (!top)
        return;
    // The header is left alone because its links are still needed by the next push.
    if (stack->clearOnPop)
        std::memset(payloadOf(top), 0, stack->itemSize - sizeof(ItemStackItem));
    // The bottom item has a null prev, so popping it leaves the stack empty.
    stack->top = top->prev;
}

void *stackTopItem(const ItemStack *stack) {
    return stack->top ? payloadOf(stack->top) : nullptr;
}
