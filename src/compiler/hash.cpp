// hash: chained hash tables from string keys to pointers, and string sets.
#include "hash.h"

#include "list.h"

#include <cstdlib>
#include <cstring>

// Every table takes its chain items from one pool, alive while any table is.
struct HashState {
    PoolList itemPool;
    // Counts tables between create and destroy; the pool exists exactly while this is above zero.
    int32_t liveTables;
};

static HashState hashState;

static constexpr int32_t itemPoolNodes = 8096;

// The unsigned remainder keeps the index in range for any hash, provided bucketCount is positive,
// which htabCreate ensures.
static HashBucket *bucketOf(const HashTable *table, uint32_t hash) {
    return &table->buckets[hash % static_cast<uint32_t>(table->bucketCount)];
}

// Each call needs one htabPoolRelease. The first user creates the pool, and the last release ends
// it along with all remaining items.
void htabPoolAcquire() {
    if (hashState.liveTables == 0)
        poolListInit(&hashState.itemPool, itemPoolNodes, sizeof(HashChainItem),
                     plfLinkFree | plfUsedList);
    hashState.liveTables++;
}

void htabPoolRelease() {
    if (hashState.liveTables <= 0)
        return;
    hashState.liveTables--;
    if (hashState.liveTables == 0)
        poolListEnd(&hashState.itemPool);
}

// Links the item at the end of the bucket's chain.
static void linkAtTail(HashBucket *bucket, HashChainItem *item) {
    item->prev = bucket->tail;
    item->next = nullptr;
    if (bucket->tail)
        bucket->tail->next = item;
    else
        bucket->head = item;
    bucket->tail = item;
}

// Only the links are set here; the caller must fill in key, data and hash before the item can be
// searched.
HashChainItem *htabBucketAppend(HashBucket *bucket) {
    auto *item = static_cast<HashChainItem *>(poolListNewNode(&hashState.itemPool));
    linkAtTail(bucket, item);
    return item;
}

// The item must belong to the given bucket, since an item at either end rewrites that bucket's
// head or tail. The memory goes back to the pool, so the pointer is dead afterwards.
void htabBucketUnlink(HashBucket *bucket, HashChainItem *item) {
    if (!item)
        return;
    if (item->prev)
        item->prev->next = item->next;
    else
        bucket->head = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        bucket->tail = item->prev;
    poolListDeleteNode(&hashState.itemPool, item);
}

// A table of no buckets would have nowhere to hash to: it gets one.
void htabCreate(HashTable *table, int32_t bucketCount, zqbool ownsKeys) {
    htabPoolAcquire();
    table->bucketCount = bucketCount > 0 ? bucketCount : 1;
    table->buckets = static_cast<HashBucket *>(
        checkedCalloc(sizeof(HashBucket) * static_cast<size_t>(table->bucketCount)));
    table->ownsKeys = ownsKeys;
    table->itemCount = 0;
}

void htabDestroy(HashTable *table) {
    // Null buckets mark a destroyed table, so a second call neither frees again nor releases the
    // pool twice.
    if (!table->buckets)
        return;
    for (int32_t i = 0; i < table->bucketCount; i++) {
        HashBucket *bucket = &table->buckets[i];
        // Unlinking moves head to the next item, which is what ends this loop.
        while (HashChainItem *item = bucket->head) {
            if (table->ownsKeys)
                std::free(const_cast<char *>(item->key));
            item->key = nullptr;
            htabBucketUnlink(bucket, item);
        }
    }
    std::free(table->buckets);
    table->buckets = nullptr;
    // The pool is released last, because unlinking returns items to it.
    htabPoolRelease();
}

uint32_t htabStringHash(const char *key) {
    uint32_t h = 0;
    if (key == nullptr)
        return h;
    // Bytes are read unsigned so the result does not depend on the signedness of char. "ab" gives
    // 97 * 31 + 98 = 3105; longer keys wrap at 32 bits.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(key); *p; p++)
        h = h * 31u + *p;
    return h;
}

// The caller's hash must equal the one used at insertion, or the wrong bucket is searched. Null
// serves both as "not found" and as a stored null.
void *htabFindHashed(const HashTable *table, const char *key, uint32_t hash) {
    if (key == nullptr || table->buckets == nullptr)
        return nullptr;
    for (HashChainItem *item = bucketOf(table, hash)->head; item; item = item->next)
        if (std::strcmp(item->key, key) == 0)
            return item->data;
    return nullptr;
}

void *htabFind(const HashTable *table, const char *key) {
    return htabFindHashed(table, key, htabStringHash(key));
}

// Doubles the buckets and moves every item, in bucket order, to the tail of
// its new bucket: items stay where they are in memory (callers hold them),
// and items of one key keep their order.
static void growBuckets(HashTable *table) {
    // Beyond this size doubling would overflow the count, so the table stays as it is and its
    // chains grow longer.
    if (table->bucketCount > INT32_MAX / 2)
        return;
    int32_t oldCount = table->bucketCount;
    HashBucket *old = table->buckets;
    table->bucketCount = oldCount * 2;
    table->buckets = static_cast<HashBucket *>(
        checkedCalloc(sizeof(HashBucket) * static_cast<size_t>(table->bucketCount)));
    for (int32_t i = 0; i < oldCount; i++) {
        for (HashChainItem *item = old[i].head, *next; item != nullptr; item = next) {
            // The successor is read first because linking into the new bucket overwrites next.
            next = item->next;
            // The stored hash is reused, so keys are not read again. Hash 13 moves from bucket 5
            // of 8 to bucket 13 of 16.
            linkAtTail(bucketOf(table, item->hash), item);
        }
    }
    std::free(old);
}

// Duplicate keys are not checked: a second item goes behind the first, and lookups keep finding
// the first. The key pointer is stored as given, so it must outlive the item, and a table that
// owns keys will free it.
HashChainItem *htabInsert(HashTable *table, const char *key, void *data, uint32_t hash) {
    if (hash == htabHashNotGiven)
        hash = htabStringHash(key);
    // Growth starts at an average of two items per bucket: with 8 buckets, the insertion that
    // finds 16 items present doubles them. It must come before the bucket is chosen.
    if (table->itemCount / 2 >= table->bucketCount)
        growBuckets(table);
    HashChainItem *item = htabBucketAppend(bucketOf(table, hash));
    item->key = key;
    item->data = data;
    item->hash = hash;
    table->itemCount++;
    return item;
}

// The item is unlinked from the bucket of the hash it was inserted under.
void htabRemove(HashTable *table, HashChainItem *item, uint32_t) {
    if (!item)
        return;
    // The hash is saved while the item is still valid; unlinking gives the item back to the pool.
    uint32_t hash = item->hash;
    if (table->ownsKeys)
        std::free(const_cast<char *>(item->key));
    item->key = nullptr;
    item->data = nullptr;
    htabBucketUnlink(bucketOf(table, hash), item);
    if (table->itemCount > 0)
        table->itemCount--;
}

void strSetCreate(StringSet *set, int32_t count) {
    poolListInit(&set->entries, count, sizeof(StringSetEntry), -1);
    // The index does not own its keys, since they point at texts that belong to the entries.
    htabCreate(&set->index, count, zqFalse);
}

// The first value given for a text stays; empty texts are never stored.
void strSetInsert(StringSet *set, const char *text, int32_t value) {
    if (!text || !*text)
        return;
    if (htabFind(&set->index, text))
        return;
    auto *entry = static_cast<StringSetEntry *>(poolListNewNode(&set->entries));
    size_t length = std::strlen(text);
    // The set keeps its own copy, terminator included, so the caller's text may change or go away.
    entry->text = static_cast<char *>(checkedMalloc(length + 1));
    std::memcpy(entry->text, text, length + 1);
    entry->value = value;
    htabInsert(&set->index, entry->text, entry, htabHashNotGiven);
}

// Values already in the target win over those of the other set, because each entry passes through
// strSetInsert.
void strSetInsertAll(StringSet *set, const StringSet *other) {
    for (void *item = poolListFirst(&other->entries); item; item = poolListNext(item)) {
        auto *entry = static_cast<StringSetEntry *>(item);
        strSetInsert(set, entry->text, entry->value);
    }
}

void strSetDestroy(StringSet *set) {
    // The index goes first, as its items still point at the texts freed below.
    htabDestroy(&set->index);
    for (void *item = poolListFirst(&set->entries); item; item = poolListNext(item)) {
        auto *entry = static_cast<StringSetEntry *>(item);
        std::free(entry->text);
        entry->text = nullptr;
    }
    poolListEnd(&set->entries);
}
