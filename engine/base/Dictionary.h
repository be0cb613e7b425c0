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
    Ref* objectForKey(std::string_view key) const;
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

    static uint32_t hashOf(std::string_view key);
    size_t find(std::string_view key, uint32_t hash) const;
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
    // Open addressing by hash: entry + 1, 0 when free. Empty while the dictionary is small; once it is
    // not, every entry is in it.
    std::vector<uint32_t> mIndex;
};

}  // namespace eng
