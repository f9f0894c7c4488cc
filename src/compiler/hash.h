// hash: chained hash tables from string keys to pointers, and string sets.
#pragma once

#include "zq.h"

// A hash of -1 passed to htabInsert makes it compute the key's hash itself.
constexpr uint32_t htabHashNotGiven = 0xFFFFFFFFu;

void htabCreate(HashTable *table, int32_t bucketCount, zqbool ownsKeys);
void htabDestroy(HashTable *table);
uint32_t htabStringHash(const char *key);
void *htabFindHashed(const HashTable *table, const char *key, uint32_t hash);
void *htabFind(const HashTable *table, const char *key);
HashChainItem *htabInsert(HashTable *table, const char *key, void *data, uint32_t hash);
void htabRemove(HashTable *table, HashChainItem *item, uint32_t hash);

// The shared pool of chain items: set up by the first live table, ended by the last.
void htabPoolAcquire();
void htabPoolRelease();
HashChainItem *htabBucketAppend(HashBucket *bucket);
void htabBucketUnlink(HashBucket *bucket, HashChainItem *item);

// String sets. Walk one with poolListFirst/poolListNext on its entries.
void strSetCreate(StringSet *set, int32_t count);
void strSetInsert(StringSet *set, const char *text, int32_t value);
void strSetInsertAll(StringSet *set, const StringSet *other);
void strSetDestroy(StringSet *set);
