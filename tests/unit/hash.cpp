// Unit tests of hash tables and string sets.
#include "hash.h"
#include "list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The copy includes the terminating zero and comes from checkedMalloc. Pass it to a table created
// with zqTrue, which takes ownership of the key and frees it; the tests never free it themselves.
char *heapCopy(const char *text) {
    size_t n = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(checkedMalloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// One set entry reduced to what the tests compare. The text is a std::string, so equality looks at
// characters and not at pointers, and the defaulted operator lets EXPECT_EQ compare whole vectors,
// order included.
struct Entry {
    std::string text;
    int32_t value;
    bool operator==(const Entry &) const = default;
};

// Follows the links of the entry pool and never consults the hash index, so the result shows the
// order in which the set hands out its entries as well as their contents.
std::vector<Entry> entriesOf(const StringSet &set) {
    std::vector<Entry> out;
    for (void *p = poolListFirst(&set.entries); p; p = poolListNext(p)) {
        auto *e = static_cast<StringSetEntry *>(p);
        out.push_back({e->text, e->value});
    }
    return out;
}

} // namespace

// ---- HashTable --------------------------------------------------------------

TEST(HashTable, StringHashIsTimes31PlusUnsignedByte) {
    struct Case {
        const char *key;
        uint32_t hash;
    };
    // The hash starts at 0 and each byte turns it into hash * 31 + byte, so "AB" gives 65 * 31 +
    // 66 = 2081. The two keys with bytes above 127 would give other results if char were read as
    // signed: 0xFF would count as -1 instead of 255.
    const Case cases[] = {
        {"", 0},
        {"A", 65},
        {"AB", 65 * 31 + 66},
        {"\xFF", 255}, // bytes count unsigned
        {"a\x80", 97 * 31 + 128},
    };
    for (const Case &c : cases)
        EXPECT_EQ(htabStringHash(c.key), c.hash) << "key '" << c.key << "'";

    // Long keys wrap around at 32 bits.
    std::string longKey(40, 'z');
    // The reference value is computed in 64 bits and cut back to 32 after each byte. A value below
    // 2^32 times 31 plus a byte cannot overflow 64 bits, so the mask gives exactly the 32-bit
    // wraparound.
    uint64_t h = 0;
    for (unsigned char b : longKey)
        h = (h * 31 + b) & 0xFFFFFFFFu;
    EXPECT_EQ(htabStringHash(longKey.c_str()), static_cast<uint32_t>(h));

    // A missing key hashes like the empty one and is never found.
    EXPECT_EQ(htabStringHash(nullptr), 0u);
    HashTable table;
    htabCreate(&table, 4, zqFalse);
    // The empty text is a valid key with hash 0, the same hash a null key gets. With this item in
    // place, the null lookup must be refused for being null and not merely because its bucket is
    // empty. The table's address is just a convenient non-null data pointer.
    htabInsert(&table, "", &table, htabHashNotGiven);
    EXPECT_EQ(htabFind(&table, nullptr), nullptr);
    EXPECT_EQ(htabFind(&table, ""), &table);
    htabDestroy(&table);
}

TEST(HashTable, EqualKeysQueueBehindTheFirst) {
    HashTable table;
    htabCreate(&table, 16, zqFalse);
    int first = 1, second = 2;
    uint32_t hash = htabStringHash("x");
    HashChainItem *a = htabInsert(&table, "x", &first, htabHashNotGiven);
    // The first insert lets the table compute the hash, this one supplies it. Both must reach the
    // same chain, otherwise the second item would not turn up once the first is removed.
    HashChainItem *b = htabInsert(&table, "x", &second, hash);
    EXPECT_EQ(htabFind(&table, "x"), &first);
    htabRemove(&table, a, hash);
    EXPECT_EQ(htabFind(&table, "x"), &second);
    htabRemove(&table, b, hash);
    EXPECT_EQ(htabFind(&table, "x"), nullptr);
    // Removing a null item must be harmless, here even on a table that has become empty.
    htabRemove(&table, nullptr, hash);
    htabDestroy(&table);
}

TEST(HashTable, KeysAreCaseSensitiveAndExact) {
    HashTable table;
    htabCreate(&table, 8, zqFalse);
    int upper = 1, lower = 2, longer = 3;
    htabInsert(&table, "Name", &upper, htabHashNotGiven);
    htabInsert(&table, "name", &lower, htabHashNotGiven);
    htabInsert(&table, "name2", &longer, htabHashNotGiven);
    EXPECT_EQ(htabFind(&table, "Name"), &upper);
    EXPECT_EQ(htabFind(&table, "name"), &lower);
    EXPECT_EQ(htabFind(&table, "name2"), &longer);
    EXPECT_EQ(htabFind(&table, "NAME"), nullptr);
    EXPECT_EQ(htabFind(&table, "nam"), nullptr);
    // The caller supplies the hash here, and it has to be htabStringHash of the same key, because
    // it selects the chain that is searched.
    EXPECT_EQ(htabFindHashed(&table, "name", htabStringHash("name")), &lower);
    htabDestroy(&table);
}

TEST(HashTable, ChainsSurviveRemovalAtEveryPosition) {
    // Keys of one hash share one chain however the table grows: remove the
    // middle, the head and the tail and check the rest stay reachable and the
    // chain stays sound.
    HashTable table;
    htabCreate(&table, 1, zqFalse);
    // "Aa" and "BB" hash alike: 65 * 31 + 97 = 66 * 31 + 66 = 2112. Keys of equal length built
    // from these pairs therefore share one full 32-bit hash, and no bucket count can separate
    // them.
    const char *keys[] = {"AaAaAa", "AaAaBB", "AaBBAa", "AaBBBB", "BBAaAa"};
    int data[5];
    HashChainItem *items[5];
    for (int i = 0; i < 5; i++)
        items[i] = htabInsert(&table, keys[i], &data[i], htabHashNotGiven);
    // Index 2 is in the middle of the chain, 0 is its head and 4 its tail at the moment each is
    // removed. Items 1 and 3 remain, and the link checks below rely on that.
    for (int i : {2, 0, 4}) {
        htabRemove(&table, items[i], htabStringHash(keys[i]));
        // A null slot marks the key as removed, so this round and the later ones expect its lookup
        // to fail.
        items[i] = nullptr;
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(htabFind(&table, keys[k]), items[k] ? &data[k] : nullptr)
                << "after removing " << i << ", key " << k;
    }
    // The bucket is located from the current bucket count, after all inserts, since growth may
    // have changed it. The cast keeps the modulo unsigned.
    HashBucket &chain = table.buckets[htabStringHash(keys[1]) % uint32_t(table.bucketCount)];
    EXPECT_EQ(chain.head, items[1]);
    EXPECT_EQ(chain.tail, items[3]);
    EXPECT_EQ(items[1]->next, items[3]);
    EXPECT_EQ(items[3]->prev, items[1]);
    htabDestroy(&table);
}

TEST(HashTable, GrowsWithItsItemsAndKeepsEveryItemAndKeyOrder) {
    // Many keys in a table made with one bucket: the buckets grow so chains
    // stay short, every item stays the same record, and two items of one key
    // are still found in the order they were inserted.
    HashTable table;
    htabCreate(&table, 1, zqFalse);
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; i++)
        keys.push_back("key" + std::to_string(i));
    int first = 1, second = 2;
    // The pair goes in while the table is still small, so it is carried through the later growth.
    // The returned item is used for a removal afterwards, which works only if growing relinks the
    // records instead of replacing them.
    HashChainItem *dup = htabInsert(&table, "dup", &first, htabHashNotGiven);
    htabInsert(&table, "dup", &second, htabHashNotGiven);
    std::vector<HashChainItem *> items;
    for (const std::string &k : keys)
        items.push_back(htabInsert(&table, k.c_str(), &first, htabHashNotGiven));
    // With 5002 items, 2048 buckets mean fewer than 2.5 items per chain on average.
    EXPECT_GE(table.bucketCount, 2048);
    for (size_t i = 0; i < keys.size(); i++)
        ASSERT_EQ(htabFind(&table, keys[i].c_str()), &first) << keys[i];
    EXPECT_EQ(htabFind(&table, "dup"), &first);
    htabRemove(&table, dup, htabStringHash("dup"));
    EXPECT_EQ(htabFind(&table, "dup"), &second);
    // These item pointers were collected while the table was growing. Every even one is removed,
    // and the loop after it checks that exactly the odd keys are left.
    for (size_t i = 0; i < items.size(); i += 2)
        htabRemove(&table, items[i], htabStringHash(keys[i].c_str()));
    for (size_t i = 0; i < keys.size(); i++)
        EXPECT_EQ(htabFind(&table, keys[i].c_str()), i % 2 ? &first : nullptr) << keys[i];
    htabDestroy(&table);
}

TEST(HashTable, BucketAppendAndUnlink) {
    HashTable table;
    htabCreate(&table, 4, zqFalse); // keeps the shared item pool alive
    // This bucket belongs to no table, so the append and unlink functions are tested on their own
    // links without any hashing or growth.
    HashBucket bucket = {nullptr, nullptr};
    HashChainItem *a = htabBucketAppend(&bucket);
    HashChainItem *b = htabBucketAppend(&bucket);
    EXPECT_EQ(bucket.head, a);
    EXPECT_EQ(bucket.tail, b);
    EXPECT_EQ(a->prev, nullptr);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(b->next, nullptr);
    htabBucketUnlink(&bucket, nullptr);
    // Unlinking the head must move head to b and leave tail there, since b is now the only item.
    // Unlinking b afterwards has to clear both ends.
    htabBucketUnlink(&bucket, a);
    EXPECT_EQ(bucket.head, b);
    EXPECT_EQ(bucket.tail, b);
    htabBucketUnlink(&bucket, b);
    EXPECT_EQ(bucket.head, nullptr);
    EXPECT_EQ(bucket.tail, nullptr);
    htabDestroy(&table);
}

TEST(HashTable, OwnedKeysAreFreedAndOthersLeftAlone) {
    // Run under AddressSanitizer, a key freed twice or not at all, or a
    // borrowed key freed, fails this test.
    HashTable owning, borrowing;
    // The last argument decides key ownership: with zqTrue the table frees each key along with its
    // item, with zqFalse keys stay the caller's, which is why an array and a literal can be used
    // below.
    htabCreate(&owning, 4, zqTrue);
    htabCreate(&borrowing, 4, zqFalse);
    char borrowed[] = "borrowed";
    int d = 0;
    HashChainItem *removed = htabInsert(&owning, heapCopy("gone"), &d, htabHashNotGiven);
    htabInsert(&owning, heapCopy("kept"), &d, htabHashNotGiven);
    // An equal text in a separate allocation. Both items stay in the table, so destroying it has
    // to free both copies.
    htabInsert(&owning, heapCopy("kept"), &d, htabHashNotGiven);
    htabInsert(&borrowing, borrowed, &d, htabHashNotGiven);
    htabInsert(&borrowing, "literal", &d, htabHashNotGiven);
    // Removal also frees the item's key, so the hash is taken from a literal and not from the
    // stored text.
    htabRemove(&owning, removed, htabStringHash("gone"));
    EXPECT_EQ(htabFind(&owning, "gone"), nullptr);
    EXPECT_EQ(htabFind(&owning, "kept"), &d);
    htabDestroy(&owning);
    // The null bucket pointer is the visible sign that a table has been destroyed.
    EXPECT_EQ(owning.buckets, nullptr);
    htabDestroy(&owning); // a second destroy changes nothing
    htabDestroy(&borrowing);
    EXPECT_STREQ(borrowed, "borrowed");
}

TEST(HashTable, SharedPoolOutlivesEachTableAndIsMadeAgain) {
    std::vector<std::string> keys;
    for (int i = 0; i < 10000; i++) // more than the pool's first chunk
        keys.push_back("id" + std::to_string(i));

    // The second round starts after both tables are gone, so creating its first table has to set
    // up the shared pool again.
    for (int round = 0; round < 2; round++) {
        HashTable first, second;
        htabCreate(&first, 7, zqFalse);
        htabCreate(&second, 64, zqFalse);
        // Even keys go to the first table and odd ones to the second, which interleaves their
        // inserts into the shared pool. The data pointers refer to elements of keys, so that
        // vector must not change size from here on.
        for (size_t i = 0; i < keys.size(); i++)
            htabInsert(i % 2 ? &second : &first, keys[i].c_str(), &keys[i], htabHashNotGiven);
        htabDestroy(&first); // the second table's items stay valid
        for (size_t i = 1; i < keys.size(); i += 2)
            ASSERT_EQ(htabFind(&second, keys[i].c_str()), &keys[i]) << "round " << round;
        EXPECT_EQ(htabFind(&second, keys[0].c_str()), nullptr);
        htabDestroy(&second); // the last table: the pool goes with it
    }
}

TEST(HashTable, TableWithNoBucketsStillWorks) {
    HashTable table;
    // A bucket is chosen by hash modulo bucket count, so a requested count of zero must not reach
    // that division.
    htabCreate(&table, 0, zqFalse);
    int d = 0;
    htabInsert(&table, "a", &d, htabHashNotGiven);
    EXPECT_EQ(htabFind(&table, "a"), &d);
    htabDestroy(&table);
}

// ---- StringSet --------------------------------------------------------------

TEST(StringSet, KeepsFirstValueOrderAndSkipsEmptyTexts) {
    StringSet set;
    // The 5 is a starting size and not a limit: eight entries end up in the set.
    strSetCreate(&set, 5);
    char name[] = "zq";
    strSetInsert(&set, name, -1);
    name[0] = 'Z'; // the set holds its own copy
    struct Insert {
        const char *text;
        int32_t value;
    };
    // Of the eleven rows, the empty and null texts are skipped, and "zq" and the second "m" are
    // already present, so neither changes its stored value. Seven new entries follow the first
    // "zq", and "Zq" counts as a different text.
    const Insert inserts[] = {{"zq", 0}, {"", 0}, {nullptr, 0}, {"m", 0},
                              {"Zq", 0}, {"m", -1}, {"gcc", -1}, {"c", 0},
                              {"d", 0},  {"e", 0},  {"f", 0}}; // past the first 5 entries
    for (const Insert &i : inserts)
        strSetInsert(&set, i.text, i.value);
    const std::vector<Entry> expected = {{"zq", -1}, {"m", 0}, {"Zq", 0}, {"gcc", -1},
                                         {"c", 0},   {"d", 0}, {"e", 0},  {"f", 0}};
    EXPECT_EQ(entriesOf(set), expected);
    // The entries are also reachable through the set's hash index, which must stay in step with
    // the pool that entriesOf walks.
    EXPECT_NE(htabFind(&set.index, "gcc"), nullptr);
    strSetDestroy(&set);
}

TEST(StringSet, InsertAllAddsInOrderAndKeepsExistingValues) {
    StringSet user, link;
    strSetCreate(&user, 16);
    strSetCreate(&link, 32);
    // "c" is in the target first with -1, so the 0 that comes from user must neither overwrite it
    // nor move it behind "a".
    strSetInsert(&link, "c", -1);
    strSetInsert(&user, "a", 0);
    strSetInsert(&user, "c", 0);
    strSetInsert(&user, "b", 0);
    strSetInsertAll(&link, &user);
    strSetInsertAll(&link, &link); // a set into itself changes nothing
    const std::vector<Entry> expected = {{"c", -1}, {"a", 0}, {"b", 0}};
    EXPECT_EQ(entriesOf(link), expected);
    strSetDestroy(&user);
    strSetDestroy(&link);
}
