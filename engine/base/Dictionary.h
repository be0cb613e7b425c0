// Text-keyed, retaining dictionary of Ref objects that keeps insertion order: iteration and allKeys()
// run in the order keys were first set. Setting an existing key replaces its value in place (the key
// keeps its position). Null values are refused with a logged error.
// Each key is held once, beside its hash, in one block with the values: a small dictionary is searched
// through the stored hashes in order, a larger one through an index of them; setObject finds and
// inserts with one search. A dictionary made in a RefArena may take its block from there too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class RefArena;

class Dictionary final : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;

    Dictionary() = default;
    ~Dictionary() override;
    static Dictionary* create();

    size_t count() const { return mCount; }
    // Value of `key`, or null.
    Ref* objectForKey(std::string_view key) const {
        const size_t entry = find(key, hashOf(key));
        return entry == kNotFound ? nullptr : mEntries[entry].second;
    }
    bool hasKey(std::string_view key) const { return find(key, hashOf(key)) != kNotFound; }
    void setObject(Ref* object, std::string_view key);
    void removeObjectForKey(std::string_view key);
    void removeAllObjects();
    // Keys in insertion order.
    std::vector<std::string> allKeys() const;
    // Room for `count` entries, so that setting that many keys allocates nothing more; from `arena`
    // when one is given and the block is small.
    void reserve(size_t count, RefArena* arena = nullptr);

    // Entries (key, value) in insertion order. Do not set or remove keys while iterating.
    const Entry* begin() const { return mEntries; }
    const Entry* end() const { return mEntries + mCount; }

private:
    static constexpr size_t kNotFound = static_cast<size_t>(-1);
    // Up to this many entries a search walks the stored hashes; beyond it the index is kept. Records of
    // a server reply have a dozen or so keys.
    static constexpr size_t kFlatLimit = 16;

    // Searches are inline: they run for every value a reader asks for.
    static uint32_t hashOf(std::string_view key) {
        // FNV-1a: keys are short names and numbers.
        uint32_t hash = 2166136261u;
        for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
        return hash;
    }
    static uint64_t hashBit(uint32_t hash) { return uint64_t{1} << (hash & 63); }
    static bool sameKey(const std::string& held, std::string_view key) {
        if (held.size() != key.size()) return false;
        // Keys are a few bytes: a plain loop beats a call.
        const char* a = held.data();
        for (size_t i = 0; i < key.size(); ++i) {
            if (a[i] != key[i]) return false;
        }
        return true;
    }
    size_t find(std::string_view key, uint32_t hash) const {
        if (!mIndex.empty()) return findIndexed(key, hash);
        if ((mHashBits & hashBit(hash)) == 0) return kNotFound;
        const uint32_t count = mCount;
        uint32_t i = mSearchStart < count ? mSearchStart : 0;
        for (uint32_t left = count; left != 0; --left) {
            if (mHashes[i] == hash && sameKey(mEntries[i].first, key)) {
                mSearchStart = i + 1;
                return i;
            }
            if (++i == count) i = 0;
        }
        return kNotFound;
    }
    size_t findIndexed(std::string_view key, uint32_t hash) const;
    // Moves the entries to a block of `capacity` (from `arena` when given and it has room).
    void grow(size_t capacity, RefArena* arena);
    // Places entry `entry` in the index, growing (and rebuilding) it when it is half full.
    void indexEntry(size_t entry);
    void rebuildIndex(size_t slots);

    // One block: mCapacity entries (the first mCount made), then mCapacity hashes of their keys.
    Entry* mEntries = nullptr;
    uint32_t* mHashes = nullptr;
    uint32_t mCount = 0;
    uint32_t mCapacity = 0;
    bool mBlockInArena = false;
    // Where a flat search starts: just after the last key found. Readers tend to ask for a record's
    // keys in the order the record was written, so the next one is usually found first.
    mutable uint32_t mSearchStart = 0;
    // One bit per hash value modulo 64 of the keys held, so that a flat search for a key not held (every
    // insert) mostly ends at once.
    uint64_t mHashBits = 0;
    // Open addressing by hash: entry + 1, 0 when free. Empty while the dictionary is small; once it is
    // not, every entry is in it.
    std::vector<uint32_t> mIndex;
};

}  // namespace eng
