// Unit tests of checked allocation, pooled lists, item stacks and memory pools.
#include "list.h"
#include "mempool.h"
#include "stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Let an impossible request fail with null, so the out-of-memory path runs
// under AddressSanitizer as it does in the plain build.
extern "C" const char *__asan_default_options() {
    // The sanitizer runtime looks this hook up by name at start-up and reads its options from the
    // returned string, so no call to it appears here; the C linkage keeps the name findable.
    return "allocator_may_return_null=1";
}
#endif

namespace {

bool allBytesZero(const void *p, size_t n) {
    const auto *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; i++)
        if (b[i])
            return false;
    return true;
}

// Walks the chain from the given chunk to its null end; a null start counts as 0, as after a list
// has been ended.
int chunkCount(const PoolListChunk *chunk) {
    int n = 0;
    for (; chunk; chunk = chunk->next)
        n++;
    return n;
}

// Whether p lies inside one of the chunks of the chain.
bool inChunks(const PoolListChunk *chunk, const void *p, int32_t nodeSize) {
    for (; chunk; chunk = chunk->next) {
        const char *begin = static_cast<const char *>(chunk->memory);
        // The count is widened before the multiplication so that a large chunk cannot overflow
        // 32-bit arithmetic. The end is exclusive: a pointer just past the last node does not
        // belong to the chunk.
        const char *end = begin + static_cast<size_t>(chunk->count) * nodeSize;
        if (p >= begin && p < end)
            return true;
    }
    return false;
}

} // namespace

// ---- checked allocation ------------------------------------------------------

TEST(CheckedAlloc, BlocksAreUsableAndReallocKeepsContents) {
    auto *p = static_cast<char *>(checkedMalloc(4));
    std::memcpy(p, "abc", 4);
    // Growing from 4 to 4096 bytes may move the block, so the old pointer must be replaced by the
    // result. The four bytes copied before include the terminator, which lets the string
    // comparison prove that the contents came along.
    p = static_cast<char *>(checkedRealloc(p, 4096));
    EXPECT_STREQ(p, "abc");
    free(p);

    auto *z = static_cast<unsigned char *>(checkedCalloc(100));
    EXPECT_TRUE(allBytesZero(z, 100));
    free(z);

    // A request of no bytes still gives a block, never a failure.
    void *empty = checkedMalloc(0);
    EXPECT_NE(empty, nullptr);
    // A plain realloc to size 0 may free the block and return null, which a caller would mistake
    // for failure. The result is stored back because the old pointer is no longer valid.
    empty = checkedRealloc(empty, 0);
    EXPECT_NE(empty, nullptr);
    free(empty);
}

TEST(CheckedAllocDeathTest, FailedRequestEndsWithOutOfMemory) {
    // The threadsafe style starts each death test in a freshly executed process instead of
    // continuing in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkedMalloc(SIZE_MAX / 2), testing::ExitedWithCode(1), "out of memory");
    EXPECT_EXIT(checkedCalloc(SIZE_MAX / 2), testing::ExitedWithCode(1), "out of memory");
    void *p = checkedMalloc(8);
    // The failing call runs in a child process, so p is still owned by the parent and has to be
    // freed below. The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_EXIT(checkedRealloc(p, SIZE_MAX / 2), testing::ExitedWithCode(1),
                "runtime error 4 \\(\"out of memory\"\\) in src/compiler/list");
    free(p);
}

// ---- PoolList ---------------------------------------------------------------

TEST(PoolList, GrowsByAQuarterOfItsTotal) {
    // Total after each new node of a list set up with 4 nodes.
    const int32_t expectedTotals[] = {4, 4, 4, 4, 5, 6, 7, 8, 10, 10, 12, 12, 15, 15, 15, 18};
    PoolList list;
    poolListInit(&list, 4, 8, 6);
    std::set<void *> seen;
    int32_t taken = 0;
    // Growth adds a quarter of the current total, rounded down, once the free nodes run out: the
    // 5th node takes 4 to 5, the 9th takes 8 to 10, the 13th takes 12 to 15 and the 16th takes 15
    // to 18.
    for (int32_t expected : expectedTotals) {
        void *item = poolListNewNode(&list);
        taken++;
        EXPECT_TRUE(seen.insert(item).second) << "node handed out twice at " << taken;
        EXPECT_EQ(list.totalNodes, expected) << "after " << taken << " nodes";
    }
    // The chunks hold 4, 1, 1, 1, 1, 2, 2, 3 and 3 nodes: nine chunks, 18 nodes in total, with the
    // newest one holding 3.
    EXPECT_EQ(chunkCount(list.firstChunk), 9);
    EXPECT_EQ(list.lastChunk->count, 3);
    poolListEnd(&list);
    EXPECT_EQ(list.firstChunk, nullptr);
    EXPECT_EQ(list.totalNodes, 0);
    EXPECT_EQ(poolListFirst(&list), nullptr);
}

TEST(PoolList, UsedListKeepsAllocationOrderAndReusesDeletedNodeFirst) {
    PoolList list;
    poolListInit(&list, 4, sizeof(int32_t), 6);
    EXPECT_EQ(poolListFirst(&list), nullptr);
    EXPECT_EQ(poolListLast(&list), nullptr);

    auto *a = static_cast<int32_t *>(poolListNewNode(&list));
    auto *b = static_cast<int32_t *>(poolListNewNode(&list));
    auto *c = static_cast<int32_t *>(poolListNewNode(&list));
    *a = 1, *b = 2, *c = 3;
    // Removing the middle node makes both neighbours' links change, which is why the list is then
    // walked in both directions.
    poolListDeleteNode(&list, b);

    std::vector<int32_t> forward, backward;
    for (void *p = poolListFirst(&list); p; p = poolListNext(p))
        forward.push_back(*static_cast<int32_t *>(p));
    for (void *p = poolListLast(&list); p; p = poolListPrev(p))
        backward.push_back(*static_cast<int32_t *>(p));
    EXPECT_EQ(forward, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(backward, (std::vector<int32_t>{3, 1}));

    // The new node reuses b's storage but joins at the end of the used list, not at b's former
    // place, so the order becomes 1, 3, 4. From here on b and d are the same item.
    auto *d = static_cast<int32_t *>(poolListNewNode(&list));
    EXPECT_EQ(d, b);
    *d = 4;
    EXPECT_EQ(poolListLast(&list), d);
    EXPECT_EQ(poolListNext(c), d);
    EXPECT_EQ(poolListPrev(d), c);

    // Deleting the ends moves them; deleting everything empties the used list.
    poolListDeleteNode(&list, a);
    EXPECT_EQ(poolListFirst(&list), c);
    EXPECT_EQ(poolListPrev(c), nullptr);
    poolListDeleteNode(&list, d);
    EXPECT_EQ(poolListLast(&list), c);
    poolListDeleteNode(&list, c);
    EXPECT_EQ(poolListFirst(&list), nullptr);
    EXPECT_EQ(poolListLast(&list), nullptr);
    // Deleting null is accepted and must leave the free list as it was, or the reuse order checked
    // next would change.
    poolListDeleteNode(&list, nullptr);

    // The free list is a stack: the node deleted last comes back first.
    EXPECT_EQ(poolListNewNode(&list), c);
    // The deletions ran a, d, c, so the nodes return as c, d, a.
    EXPECT_EQ(poolListNewNode(&list), d);
    EXPECT_EQ(poolListNewNode(&list), a);
    poolListEnd(&list);
}

TEST(PoolList, DeletingAWalkedItemAfterFetchingItsSuccessor) {
    PoolList list;
    poolListInit(&list, 4, sizeof(int32_t), 6);
    for (int32_t i = 0; i < 10; i++)
        *static_cast<int32_t *>(poolListNewNode(&list)) = i;
    for (void *p = poolListFirst(&list), *next; p; p = next) {
        // The successor is read before the deletion because a deleted node leaves the used list,
        // and its links can no longer be relied on to continue the walk.
        next = poolListNext(p);
        if (*static_cast<int32_t *>(p) % 2)
            poolListDeleteNode(&list, p);
    }
    std::vector<int32_t> left;
    for (void *p = poolListFirst(&list); p; p = poolListNext(p))
        left.push_back(*static_cast<int32_t *>(p));
    EXPECT_EQ(left, (std::vector<int32_t>{0, 2, 4, 6, 8}));
    poolListEnd(&list);
}

TEST(PoolList, ZeroedNodesComeBackAllZero) {
    const int32_t payload = 40;
    // Both flag values have to give zeroed nodes; the other tests pass 6 or 2 and make no claim
    // about initial contents.
    for (int32_t flags : {7, -1}) {
        PoolList list;
        poolListInit(&list, 4, payload, flags);
        std::vector<void *> items;
        for (int i = 0; i < 9; i++) { // past the first chunk, into grown ones
            void *p = poolListNewNode(&list);
            EXPECT_TRUE(allBytesZero(p, payload)) << "flags " << flags << " node " << i;
            // Dirtying every payload byte makes the later check meaningful: the reused node can
            // only read as zero if it is cleared again when handed out, or was cleared on
            // deletion.
            std::memset(p, 0xAB, payload);
            items.push_back(p);
        }
        poolListDeleteNode(&list, items[3]);
        void *again = poolListNewNode(&list);
        EXPECT_EQ(again, items[3]);
        EXPECT_TRUE(allBytesZero(again, payload)) << "flags " << flags;
        poolListEnd(&list);
    }
}

TEST(PoolList, NodesWithoutUsedListAreTheWholeNode) {
    PoolList list;
    poolListInit(&list, 4, 24, 2);
    void *a = poolListNewNode(&list);
    void *b = poolListNewNode(&list);
    // The distance equals one node only because both nodes come from the same first chunk of 4 and
    // are handed out in ascending order.
    EXPECT_EQ(static_cast<char *>(b) - static_cast<char *>(a), list.nodeSize);
    // Even without a used list, a node has room for two pointers on top of the 24-byte payload.
    EXPECT_GE(list.nodeSize, 24 + 2 * static_cast<int32_t>(sizeof(void *)));
    EXPECT_EQ(poolListFirst(&list), nullptr); // no used list is kept
    poolListDeleteNode(&list, a);
    EXPECT_EQ(poolListNewNode(&list), a);
    poolListEnd(&list);
}

TEST(PoolList, PayloadsStayPointerAligned) {
    // Payload sizes that are not a multiple of a pointer still give aligned items.
    for (int32_t payload : {1, 12, 13, 20}) {
        PoolList list;
        poolListInit(&list, 4, payload, 6);
        // Seven nodes go past the first chunk of 4, so items from grown chunks are checked for
        // alignment as well.
        for (int i = 0; i < 7; i++) {
            void *p = poolListNewNode(&list);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(void *), 0u)
                << "payload " << payload << " node " << i;
            // Filling the whole payload exercises its last byte. Nodes 5 to 7 each sit in a chunk
            // of one node, where a node sized too small would be written past the end of its
            // memory.
            std::memset(p, 0x5A, payload);
        }
        poolListEnd(&list);
    }
}

TEST(PoolList, ListSetUpTooSmallStillGrows) {
    // A quarter of 0, 1 or 3 rounds down to 0, so the quarter rule alone would never add a node;
    // growth needs a minimum for these lists.
    for (int32_t nodes : {0, 1, 3}) {
        PoolList list;
        poolListInit(&list, nodes, sizeof(int32_t), 6);
        std::set<void *> seen;
        for (int32_t i = 0; i < 20; i++) {
            auto *p = static_cast<int32_t *>(poolListNewNode(&list));
            *p = i;
            EXPECT_TRUE(seen.insert(p).second) << "set-up " << nodes << " node " << i;
        }
        // The counter serves as both the expected value and the number of items seen, so the walk
        // proves allocation order across chunks and that none of the 20 nodes is missing.
        int32_t i = 0;
        for (void *p = poolListFirst(&list); p; p = poolListNext(p))
            EXPECT_EQ(*static_cast<int32_t *>(p), i++);
        EXPECT_EQ(i, 20);
        poolListEnd(&list);
    }
}

TEST(PoolList, StringListsHoldCopies) {
    PoolList list;
    poolListInitStrings(&list, 4);
    char text[] = "name=value";
    // Five strings in a list set up for 4 also force one growth. The null input is stored as an
    // empty string, so a reader can use each item without a null check.
    const char *inputs[] = {text, "", "second", nullptr, "x"};
    for (const char *s : inputs)
        poolListAddString(&list, s);
    text[0] = 'N'; // the list keeps its own copy

    const char *expected[] = {"name=value", "", "second", "", "x"};
    int i = 0;
    for (void *p = poolListFirst(&list); p; p = poolListNext(p), i++) {
        // Stops the test before a list that is too long would read past the end of the expected
        // array.
        ASSERT_LT(i, 5);
        // An item is a slot holding a char pointer, not the characters themselves, hence the extra
        // dereference.
        EXPECT_STREQ(*static_cast<char **>(p), expected[i]);
    }
    EXPECT_EQ(i, 5);
    poolListEndStrings(&list);
    EXPECT_EQ(list.firstChunk, nullptr);
}

// ---- ItemStack --------------------------------------------------------------

TEST(ItemStack, GrowsOnTheNinthPushAndReusesItemsAfterPops) {
    ItemStack stack;
    stackCreate(&stack, 8, sizeof(int32_t), zqFalse);
    EXPECT_EQ(stackTopItem(&stack), nullptr);
    std::vector<int32_t *> items;
    // Total after each push of a stack set up with 8 items.
    const int32_t expectedTotals[] = {8, 8, 8, 8, 8, 8, 8, 8, 10, 10, 12, 12, 15};
    // The quarter rule applies here too: push 9 adds 8 / 4 = 2 items, push 11 adds 10 / 4 = 2 and
    // push 13 adds 12 / 4 = 3, which ends at 15.
    for (int32_t expected : expectedTotals) {
        auto *p = static_cast<int32_t *>(stackPushItem(&stack));
        *p = static_cast<int32_t>(items.size());
        items.push_back(p);
        EXPECT_EQ(stack.total, expected) << "push " << items.size();
        EXPECT_EQ(stackTopItem(&stack), p);
    }
    EXPECT_EQ(std::set<int32_t *>(items.begin(), items.end()).size(), items.size());

    // The index is unsigned, so it is compared before being decremented: the body sees 12 down to
    // 0 and the loop ends without relying on a negative value.
    for (size_t i = items.size(); i-- > 0;) {
        ASSERT_EQ(stackTopItem(&stack), items[i]);
        EXPECT_EQ(*items[i], static_cast<int32_t>(i));
        stackPopItem(&stack);
    }
    // After the last pop the top is null again, the same state that stackTopItem reported before
    // the first push.
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_EQ(stackTopItem(&stack), nullptr);

    // Refilling walks the same chain: no new chunk, the same items in order.
    for (size_t i = 0; i < items.size(); i++)
        EXPECT_EQ(stackPushItem(&stack), items[i]) << "push " << i;
    // Popping gives no chunk back, so the total stays at the 15 reached by the first round of
    // pushes.
    EXPECT_EQ(stack.total, 15);
    stackDestroy(&stack);
    EXPECT_EQ(stack.firstChunk, nullptr);
    EXPECT_EQ(stack.total, 0);
}

TEST(ItemStack, ClearOnPopHandsOutZeroedPayloads) {
    const int32_t payload = 24;
    ItemStack stack;
    stackCreate(&stack, 8, payload, zqTrue);
    // Ten pushes use the 8 items of the set-up and the 2 of the first growth, so both kinds of
    // chunk are checked, first fresh and then after reuse.
    for (int i = 0; i < 10; i++) {
        void *p = stackPushItem(&stack);
        EXPECT_TRUE(allBytesZero(p, payload)) << "push " << i;
        std::memset(p, 0xCD, payload);
    }
    for (int i = 0; i < 10; i++)
        stackPopItem(&stack);
    for (int i = 0; i < 10; i++)
        EXPECT_TRUE(allBytesZero(stackPushItem(&stack), payload)) << "repush " << i;
    stackDestroy(&stack);
}

TEST(ItemStack, AddChunkRefusesFewerThanTwoItems) {
    ItemStack stack;
    stackCreate(&stack, 8, 4, zqFalse);
    // A refused request returns false and adds nothing, which is why the total is still 8
    // afterwards.
    EXPECT_FALSE(stackAddChunk(&stack, 1));
    EXPECT_FALSE(stackAddChunk(&stack, 0));
    EXPECT_EQ(stack.total, 8);
    stackDestroy(&stack);
}

TEST(ItemStack, StackSetUpTooSmallStillGrows) {
    // A quarter of 5 is 1, and of the smaller sizes 0. stackAddChunk refuses both amounts, so
    // growth has to ask for at least two items for these stacks to take 30 pushes.
    for (int32_t items : {0, 1, 2, 5}) {
        ItemStack stack;
        stackCreate(&stack, items, sizeof(int32_t), zqFalse);
        for (int32_t i = 0; i < 30; i++)
            *static_cast<int32_t *>(stackPushItem(&stack)) = i;
        for (int32_t i = 29; i >= 0; i--) {
            ASSERT_NE(stackTopItem(&stack), nullptr) << "set-up " << items;
            EXPECT_EQ(*static_cast<int32_t *>(stackTopItem(&stack)), i);
            stackPopItem(&stack);
        }
        EXPECT_EQ(stackTopItem(&stack), nullptr);
        stackPopItem(&stack); // popping an empty stack leaves it empty
        EXPECT_EQ(stackTopItem(&stack), nullptr);
        stackDestroy(&stack);
    }
}

// ---- MemPool ----------------------------------------------------------------

TEST(MemPool, SizesGoToTheirClassOrTheHeap) {
    MemPool pool;
    memPoolInit(&pool, 1000, 17, 129);
    // The requested granule of 17 is rounded up to 20, and 7 classes of 20 bytes reach 140, the
    // first multiple that covers the limit of 129.
    EXPECT_EQ(pool.granule, 20);
    EXPECT_EQ(pool.classCount, 7);

    struct Case {
        int32_t size;
        int32_t sizeClass; // -1: null result, 7: from the heap
    };
    // A size belongs to class (size - 1) / 20, so the cases sit on both sides of the boundaries:
    // 20 gives 0, 21 gives 1, 140 gives 6, and 141 is past the last class.
    const Case cases[] = {{0, -1}, {-5, -1}, {1, 0},  {20, 0},  {21, 1},
                          {40, 1}, {41, 2},  {140, 6}, {141, 7}, {1000, 7}};
    for (const Case &c : cases) {
        void *block = memPoolAlloc(&pool, c.size);
        if (c.sizeClass < 0) {
            EXPECT_EQ(block, nullptr) << "size " << c.size;
            continue;
        }
        ASSERT_NE(block, nullptr) << "size " << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void *), 0u);
        std::memset(block, 0xEE, c.size);
        for (int32_t i = 0; i < pool.classCount; i++) {
            const PoolList &list = pool.lists[i];
            // Each class is checked, not just the expected one. For a heap block the expected
            // index 7 matches no list, so the block has to lie outside all of them.
            EXPECT_EQ(inChunks(list.firstChunk, block, list.nodeSize), i == c.sizeClass)
                << "size " << c.size << " class " << i;
        }
        memPoolFree(&pool, block);
        if (c.sizeClass < pool.classCount) { // back on its own class's free list
            // The free list hands back the most recently freed block first, so the same address
            // must return. Heap blocks are left out because the system allocator promises no such
            // reuse. The block taken here is not freed again; it is left for memPoolEnd.
            EXPECT_EQ(memPoolAlloc(&pool, c.size), block) << "size " << c.size;
        }
    }
    memPoolFree(&pool, nullptr);
    memPoolEnd(&pool);
    EXPECT_EQ(pool.lists, nullptr);
}

TEST(MemPool, AFullBlockLeavesItsNeighbourIntact) {
    MemPool pool;
    memPoolInit(&pool, 4, 17, 129);
    std::vector<char *> blocks;
    for (int i = 0; i < 12; i++) { // through a grown chunk
        auto *b = static_cast<char *>(memPoolAlloc(&pool, 20));
        // Each block gets its own letter over its full 20 bytes, the largest size of class 0, so a
        // write that spills into a neighbour shows up as a wrong letter once all blocks are
        // filled.
        std::memset(b, 'a' + i, 20);
        blocks.push_back(b);
    }
    for (int i = 0; i < 12; i++)
        for (int k = 0; k < 20; k++)
            ASSERT_EQ(blocks[i][k], 'a' + i) << "block " << i;
    // Every block still knows its class: freeing all and taking them again
    // hands out the same class-0 blocks.
    for (char *b : blocks)
        memPoolFree(&pool, b);
    // Sets are compared because the blocks come back in a different order: the one freed last is
    // returned first. A request of 1 byte falls into the same class as one of 20. memPoolFree is
    // given no size, so the class has to be found from the block pointer alone, even after the
    // block was completely filled.
    std::set<char *> again;
    for (int i = 0; i < 12; i++)
        again.insert(static_cast<char *>(memPoolAlloc(&pool, 1)));
    EXPECT_EQ(again, std::set<char *>(blocks.begin(), blocks.end()));
    memPoolEnd(&pool);
}
