// Text-keyed, retaining dictionary of Ref objects that keeps insertion order: iteration and allKeys()
// run in the order keys were first set. Setting an existing key replaces its value in place (the key
// keeps its position). Null values are refused with a logged error.
// Each key is held once, beside its hash, in one block with the values: a small dictionary is searched
// through the stored hashes in order, a larger one through an index of them; setObject finds and
// inserts with one search. A dictionary made in a RefArena may take its block from there too. A key of
// up to 15 bytes is held inside its entry (an entry is 24 bytes), a longer one on the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class RefArena;

// A dictionary's key: reads as a std::string_view and converts to a std::string.
class DictionaryKey {
public:
    // Longest key held inline; the names and numbers of server replies are a few bytes.
    static constexpr size_t kInlineBytes = 15;

    explicit DictionaryKey(std::string_view text) {
        std::memset(mBytes, 0, sizeof(mBytes));
        if (text.size() <= kInlineBytes) {
            CopySmall(mBytes, text.data(), text.size());
            mBytes[kTagByte] = static_cast<char>(text.size());
        } else {
            setHeap(text);
        }
    }
    DictionaryKey(const DictionaryKey& other) : DictionaryKey(other.view()) {}
    DictionaryKey(DictionaryKey&& other) noexcept {
        std::memcpy(mBytes, other.mBytes, sizeof(mBytes));
        other.mBytes[kTagByte] = 0;
    }
    DictionaryKey& operator=(DictionaryKey&& other) noexcept {
        if (this != &other) {
            if (isHeap()) freeHeap();
            std::memcpy(mBytes, other.mBytes, sizeof(mBytes));
            other.mBytes[kTagByte] = 0;
        }
        return *this;
    }
    DictionaryKey& operator=(const DictionaryKey& other) {
        if (this != &other) *this = DictionaryKey(other);
        return *this;
    }
    ~DictionaryKey() {
        if (isHeap()) freeHeap();
    }

    size_t size() const { return isHeap() ? heapSize() : static_cast<unsigned char>(mBytes[kTagByte]); }
    const char* data() const { return isHeap() ? heapData() : mBytes; }
    std::string_view view() const { return std::string_view(data(), size()); }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }

    // Same bytes as `text`. Inline, without a call: it runs for every key a search meets.
    bool equals(std::string_view text) const {
        const size_t n = text.size();
        if (size() != n) return false;
        if (n > kInlineBytes) return equalsLong(text);
        const char* a = mBytes;
        const char* b = text.data();
        // Two overlapping loads from each end cover every size from the lower bound to twice it.
        if (n >= 8)
            return Load<uint64_t>(a) == Load<uint64_t>(b) &&
                   Load<uint64_t>(a + n - 8) == Load<uint64_t>(b + n - 8);
        if (n >= 4)
            return Load<uint32_t>(a) == Load<uint32_t>(b) &&
                   Load<uint32_t>(a + n - 4) == Load<uint32_t>(b + n - 4);
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    friend bool operator==(const DictionaryKey& key, std::string_view text) { return key.equals(text); }
    friend std::ostream& operator<<(std::ostream& out, const DictionaryKey& key) { return out << key.view(); }

private:
    static constexpr size_t kTagByte = 15;
    // Tag of a key held on the heap: its pointer in the first word, its size in the next four bytes.
    static constexpr char kHeapTag = static_cast<char>(0xFF);

    template <class T>
    static T Load(const char* p) {
        T value;
        std::memcpy(&value, p, sizeof(T));
        return value;
    }
    template <class T>
    static void Store(char* p, T value) {
        std::memcpy(p, &value, sizeof(T));
    }
    // Copies n <= kInlineBytes bytes with fixed-size moves (a variable memcpy would be a library call).
    static void CopySmall(char* to, const char* from, size_t n) {
        if (n >= 8) {
            Store(to, Load<uint64_t>(from));
            Store(to + n - 8, Load<uint64_t>(from + n - 8));
        } else if (n >= 4) {
            Store(to, Load<uint32_t>(from));
            Store(to + n - 4, Load<uint32_t>(from + n - 4));
        } else {
            for (size_t i = 0; i < n; ++i) to[i] = from[i];
        }
    }
    bool isHeap() const { return mBytes[kTagByte] == kHeapTag; }
    const char* heapData() const { return Load<const char*>(mBytes); }
    size_t heapSize() const { return Load<uint32_t>(mBytes + 8); }
    void setHeap(std::string_view text);
    void freeHeap();
    bool equalsLong(std::string_view text) const;

    // Inline: the bytes, zero filled, and their count in the last byte. On the heap: see kHeapTag.
    alignas(8) char mBytes[16];
};

class Dictionary final : public Ref {
public:
    // An entry: the key and its value, which the dictionary holds.
    struct Entry {
        DictionaryKey first;
        Ref* second;
    };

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
    void setObject(Ref* object, std::string_view key) {
        if (object) object->retain();
        adoptObject(object, key);
    }
    // As setObject, taking over the caller's holder of `object` instead of adding one.
    void adoptObject(Ref* object, std::string_view key);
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
    static bool sameKey(const DictionaryKey& held, std::string_view key) { return held.equals(key); }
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
