// Unit tests of item arenas.
#include "arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Whether p lies in the memory of the n-th chunk of the arena.
bool inChunk(const ItemArena &arena, int n, const void *p) {
    const PoolListChunk *chunk = arena.chunks.firstChunk;
    for (int i = 0; i < n && chunk; i++)
        chunk = chunk->next;
    // The chain may be shorter than n, in which case no address can match.
    if (!chunk)
        return false;
    const char *begin = static_cast<const char *>(chunk->memory);
    // The stride is the arena's nodeSize, not the item size the test asked for; end is one past
    // the last node.
    const char *end = begin + static_cast<size_t>(chunk->count) * arena.chunks.nodeSize;
    return p >= begin && p < end;
}

std::vector<int32_t> walk(const ItemArena &arena) {
    std::vector<int32_t> out;
    for (void *p = arenaFirst(&arena); p; p = arenaNext(p))
        out.push_back(*static_cast<int32_t *>(p));
    return out;
}

} // namespace

TEST(ItemArena, GrowsByHalfAndReusesChunksAfterRewind) {
    ItemArena arena;
    arenaInit(&arena, 96, 12);
    std::vector<void *> items;
    // Capacity after each block of new items: 96 from the first chunk, then 48, then 72.
    struct Step {
        int count;
        int chunk;
        int32_t capacity;
    };
    // Growth is half of the total so far, not of the last chunk: 96 + 48 = 144, 144 + 72 = 216,
    // 216 + 108 = 324. The single item of the last step is enough to bring in the fourth chunk.
    const Step steps[] = {{96, 0, 96}, {48, 1, 144}, {72, 2, 216}, {1, 3, 324}};
    for (const Step &s : steps) {
        for (int i = 0; i < s.count; i++) {
            void *p = arenaNewItem(&arena);
            EXPECT_TRUE(inChunk(arena, s.chunk, p)) << "item " << items.size();
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(void *), 0u);
            // Fills the full 12 bytes, so bookkeeping kept inside an item's own space would be
            // destroyed and the later steps would fail.
            std::memset(p, 0x11, 12);
            items.push_back(p);
        }
        EXPECT_EQ(arena.capacity, s.capacity);
    }

    arenaRewind(&arena);
    EXPECT_EQ(arena.tail, nullptr);
    // 154 items use up the first two chunks and reach 10 items into the third, so the same
    // addresses must come back across two chunk borders. Capacity stays 324 because rewinding
    // keeps the chunks.
    for (size_t i = 0; i < 96 + 48 + 10; i++)
        ASSERT_EQ(arenaNewItem(&arena), items[i]) << "item " << i << " after rewind";
    EXPECT_EQ(arena.capacity, 324);
    arenaEnd(&arena);
    EXPECT_EQ(arena.capacity, 0);
    EXPECT_EQ(arenaFirst(&arena), nullptr);
}

TEST(ItemArena, WalkVisitsExactlyTheItemsTakenSinceRewind) {
    ItemArena arena;
    arenaInit(&arena, 8, sizeof(int32_t));
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 30; i++) { // across several grown chunks
        *static_cast<int32_t *>(arenaNewItem(&arena)) = i;
        expected.push_back(i);
    }
    EXPECT_EQ(walk(arena), expected);

    // After a rewind the old chain must not leak into the walk.
    arenaRewind(&arena);
    // Three items stay within the first 8, while the earlier run linked 30; the walk has to stop
    // after the third.
    for (int32_t i = 0; i < 3; i++)
        *static_cast<int32_t *>(arenaNewItem(&arena)) = 100 + i;
    EXPECT_EQ(walk(arena), (std::vector<int32_t>{100, 101, 102}));

    arenaRewind(&arena);
    expected.clear();
    for (int32_t i = 0; i < 20; i++) { // into the kept second and third chunks
        *static_cast<int32_t *>(arenaNewItem(&arena)) = 200 + i;
        expected.push_back(200 + i);
    }
    EXPECT_EQ(walk(arena), expected);
    arenaEnd(&arena);
}

TEST(ItemArena, ArenaSetUpTooSmallStillGrows) {
    // Half of 0 and half of 1 are both 0 in integer arithmetic, so growth by half alone would
    // never make room for the 12 items.
    for (int32_t items : {0, 1}) {
        ItemArena arena;
        arenaInit(&arena, items, sizeof(int32_t));
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < 12; i++) {
            *static_cast<int32_t *>(arenaNewItem(&arena)) = i;
            expected.push_back(i);
        }
        EXPECT_EQ(walk(arena), expected) << "set-up " << items;
        arenaEnd(&arena);
    }
}
