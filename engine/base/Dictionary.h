// Text-keyed, retaining dictionary of Ref objects that keeps insertion order: iteration and allKeys()
// run in the order keys were first set. Setting an existing key replaces its value in place (the key
// keeps its position). Null values are refused with a logged error.
// Each key is held once, in one block with the values: a small dictionary is searched in order, a
// larger one through an index of the keys' hashes; setObject finds and inserts with one search. A
// dictionary made in a RefArena may take its block from there too. A key of up to 7 bytes is held
// inside its entry (an entry is 16 bytes), a longer one on the heap.
#pragma once

#include <bit>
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

// A dictionary's key in one word: reads as a std::string_view and converts to a std::string.
class DictionaryKey {
public:
    // Longest key held inline; the names and numbers of server replies are a few bytes.
    static constexpr size_t kInlineBytes = 7;

    explicit DictionaryKey(std::string_view text)
        : mWord(text.size() <= kInlineBytes ? InlineWord(text.data(), text.size()) : HeapWord(text)) {}
    DictionaryKey(const DictionaryKey& other) : DictionaryKey(other.view()) {}
    DictionaryKey(DictionaryKey&& other) noexcept : mWord(other.mWord) { other.mWord = kEmptyWord; }
    DictionaryKey& operator=(DictionaryKey&& other) noexcept {
        if (this != &other) {
            if (isHeap()) freeHeap();
            mWord = other.mWord;
            other.mWord = kEmptyWord;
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

    size_t size() const { return isHeap() ? heapSize() : (mWord & 0xFF) >> 1; }
    const char* data() const { return isHeap() ? heapData() : reinterpret_cast<const char*>(&mWord) + 1; }
    std::string_view view() const { return std::string_view(data(), size()); }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }

    // Same bytes as `text`. A short key is one word comparison, inline: it runs for every key a
    // search meets.
    bool equals(std::string_view text) const {
        if (text.size() <= kInlineBytes) return mWord == InlineWord(text.data(), text.size());
        return isHeap() && equalsLong(text);
    }
    friend bool operator==(const DictionaryKey& key, std::string_view text) { return key.equals(text); }
    friend std::ostream& operator<<(std::ostream& out, const DictionaryKey& key) { return out << key.view(); }

private:
    // Inline form: the low bit set, the size in the rest of the lowest byte, the bytes above it in
    // order, the rest zero. Heap form: the address (aligned, so its low bit is clear) of the size as
    // four bytes followed by the bytes.
    static_assert(std::endian::native == std::endian::little, "the inline bytes follow the tag byte");
    static constexpr uint64_t kEmptyWord = 1;

    template <class T>
    static T Load(const char* p) {
        T value;
        std::memcpy(&value, p, sizeof(T));
        return value;
    }
    // The inline form of n <= kInlineBytes bytes, with fixed-size loads (no library call).
    static uint64_t InlineWord(const char* text, size_t n) {
        uint64_t bytes = 0;
        if (n >= 4) {
            // Two overlapping loads: the shared bytes are the same in both.
            bytes = Load<uint32_t>(text) | uint64_t{Load<uint32_t>(text + n - 4)} << (8 * (n - 4));
        } else if (n != 0) {
            // The first, middle and last bytes are every byte of one to three.
            auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(text[i])} << (8 * i); };
            bytes = byte(0) | byte(n / 2) | byte(n - 1);
        }
        return bytes << 8 | n << 1 | 1;
    }
    // InlineWord of a text with 8 bytes readable from its start: one load, the bytes past it masked off.
    static uint64_t InlineWordPadded(const char* text, size_t n) {
        const uint64_t bytes = Load<uint64_t>(text) & ((uint64_t{1} << (8 * n)) - 1);
        return bytes << 8 | n << 1 | 1;
    }
    friend class Dictionary;
    friend class PreparedKey;
    // The key of an inline word a search already made.
    struct FromWord {};
    DictionaryKey(uint64_t word, FromWord) : mWord(word) {}
    static uint64_t HeapWord(std::string_view text);
    bool isHeap() const { return (mWord & 1) == 0; }
    const char* heapData() const { return reinterpret_cast<const char*>(mWord) + sizeof(uint32_t); }
    size_t heapSize() const { return Load<uint32_t>(reinterpret_cast<const char*>(mWord)); }
    void freeHeap();
    bool equalsLong(std::string_view text) const;

    uint64_t mWord;
};

// A key made ready where it is read, for Dictionary::adoptEach: one of up to kInlineBytes already in
// the word its entry will hold, a longer one as its text (which must outlive the adoption).
class PreparedKey {
public:
    PreparedKey() = default;
    explicit PreparedKey(std::string_view text)
        : mBits(text.size() <= DictionaryKey::kInlineBytes
                    ? DictionaryKey::InlineWord(text.data(), text.size())
                    : reinterpret_cast<uintptr_t>(text.data())),
          mLongSize(text.size() <= DictionaryKey::kInlineBytes ? 0 : static_cast<uint32_t>(text.size())) {}

    // The same key from a text of which at least kReadableBytes bytes from its start may be read (a
    // reader's padded buffer): a short key is read in one load.
    static constexpr size_t kReadableBytes = 8;
    static PreparedKey FromPadded(std::string_view text) {
        PreparedKey key;
        if (text.size() <= DictionaryKey::kInlineBytes) {
            key.mBits = DictionaryKey::InlineWordPadded(text.data(), text.size());
        } else {
            key.mBits = reinterpret_cast<uintptr_t>(text.data());
            key.mLongSize = static_cast<uint32_t>(text.size());
        }
        return key;
    }

private:
    friend class Dictionary;
    bool isShort() const { return mLongSize == 0; }
    // A short key's word.
    uint64_t word() const { return mBits; }
    // A long key's text.
    std::string_view longText() const {
        return std::string_view(reinterpret_cast<const char*>(mBits), mLongSize);
    }

    // The word of a short key (the empty key's by default), or the address of a long key's text.
    uint64_t mBits = DictionaryKey::kEmptyWord;
    uint32_t mLongSize = 0;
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
        const size_t entry = find(key);
        return entry == kNotFound ? nullptr : mEntries[entry].second;
    }
    bool hasKey(std::string_view key) const { return find(key) != kNotFound; }
    void setObject(Ref* object, std::string_view key) {
        if (object) object->retain();
        adoptObject(object, key);
    }
    // As setObject, taking over the caller's holder of `object` instead of adding one.
    void adoptObject(Ref* object, std::string_view key) { adoptPrepared(object, PreparedKey(key)); }
    // adoptObject for `count` values in order, `entry(i)` giving value i and its key as a
    // std::pair<Ref*, PreparedKey>, with room made first (from `arena` when given). A short key is
    // placed with at most one search: in a small dictionary none when its hash bit is new (a parsed
    // object's members, most of them), in a large one a single probe of the index, which the room
    // made keeps under half full.
    template <class EntryAt>
    void adoptEach(size_t count, EntryAt&& entry, RefArena* arena = nullptr) {
        reserve(mCount + count, arena);
        // The count and hash bits stay in registers while entries go in; they are stored before
        // anything else can read them. Room for all of them is made: a small dictionary stays flat.
        uint32_t held = mCount;
        uint64_t bits = mHashBits;
        const bool indexed = !mIndex.empty();
        for (size_t i = 0; i < count; ++i) {
            const auto [object, key] = entry(i);
            if (object && key.isShort()) [[likely]] {
                const uint64_t word = key.word();
                const uint32_t hash = hashOfWord(word);
                const uint64_t bit = hashBit(hash);
                if (!indexed) {
                    if ((bits & bit) == 0) [[likely]] {
                        ::new (mEntries + held) Entry{DictionaryKey(word, DictionaryKey::FromWord()), object};
                        bits |= bit;
                        ++held;
                        continue;
                    }
                } else {
                    const size_t found = placeIndexed(object, word, hash, held);
                    if (found == kNotFound) {
                        bits |= bit;
                        ++held;
                    } else {
                        mCount = held;
                        mHashBits = bits;
                        Ref* previous = mEntries[found].second;
                        mEntries[found].second = object;
                        previous->release();
                        held = mCount;
                        bits = mHashBits;
                    }
                    continue;
                }
            }
            mCount = held;
            mHashBits = bits;
            adoptPrepared(object, key);
            held = mCount;
            bits = mHashBits;
        }
        mCount = held;
        mHashBits = bits;
    }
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
    // Up to this many entries a search walks the keys; beyond it the index is kept. Records of
    // a server reply have a dozen or so keys.
    static constexpr size_t kFlatLimit = 16;

    // Searches for a short key are inline, in registers: they run for every value a reader asks for.
    // Such a key is found by the word its entry would hold (one comparison a candidate); the rare long
    // key by its text, out of line.
    static uint32_t hashOfWord(uint64_t word) {
        // One multiply: the word is the whole key. The high half is well mixed.
        return static_cast<uint32_t>((word * 0x9E3779B97F4A7C15u) >> 32);
    }
    static uint32_t hashOfLong(std::string_view key) {
        // FNV-1a.
        uint32_t hash = 2166136261u;
        for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
        return hash;
    }
    // The hash of a held key, as its search computes it.
    static uint32_t hashOf(const DictionaryKey& key) {
        return key.isHeap() ? hashOfLong(key.view()) : hashOfWord(key.mWord);
    }
    static uint64_t hashBit(uint32_t hash) { return uint64_t{1} << (hash & 63); }
    size_t find(std::string_view key) const {
        if (key.size() > DictionaryKey::kInlineBytes) return findLong(key, hashOfLong(key));
        const uint64_t word = DictionaryKey::InlineWord(key.data(), key.size());
        return findShort(word, hashOfWord(word));
    }
    size_t findShort(uint64_t word, uint32_t hash) const {
        if (!mIndex.empty()) return findIndexed(word, hash);
        if ((mHashBits & hashBit(hash)) == 0) return kNotFound;
        const uint32_t count = mCount;
        uint32_t i = mSearchStart < count ? mSearchStart : 0;
        for (uint32_t left = count; left != 0; --left) {
            if (mEntries[i].first.mWord == word) {
                mSearchStart = i + 1;
                return i;
            }
            if (++i == count) i = 0;
        }
        return kNotFound;
    }
    size_t findIndexed(uint64_t word, uint32_t hash) const;
    size_t findLong(std::string_view key, uint32_t hash) const;
    void adoptPrepared(Ref* object, PreparedKey key);
    // For adoptEach, with `held` entries made and the index under half full with one more: places a
    // new short key as entry `held` (kNotFound), or finds the entry that holds it already.
    size_t placeIndexed(Ref* object, uint64_t word, uint32_t hash, uint32_t held) {
        const size_t mask = mIndex.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const uint32_t entry = mIndex[slot];
            if (entry == 0) {
                ::new (mEntries + held) Entry{DictionaryKey(word, DictionaryKey::FromWord()), object};
                mIndex[slot] = held + 1;
                return kNotFound;
            }
            if (mEntries[entry - 1].first.mWord == word) return entry - 1;
        }
    }
    // Moves the entries to a block of `capacity` (from `arena` when given and it has room).
    void grow(size_t capacity, RefArena* arena);
    // Places entry `entry` in the index, growing (and rebuilding) it when it is half full.
    void indexEntry(size_t entry);
    void rebuildIndex(size_t slots);

    // First, so that it fills the room left at the end of Ref.
    uint32_t mCount = 0;
    // One block of mCapacity entries, the first mCount made. Hashes are not kept: a short key's is
    // one multiply of its word.
    Entry* mEntries = nullptr;
    uint32_t mCapacity = 0;
    // Where a flat search starts: just after the last key found. Readers tend to ask for a record's
    // keys in the order the record was written, so the next one is usually found first.
    mutable uint32_t mSearchStart = 0;
    // One bit per hash value modulo 64 of the keys held, so that a flat search for a key not held (every
    // insert) mostly ends at once.
    uint64_t mHashBits = 0;
    // Open addressing by hash: entry + 1, 0 when free. Empty while the dictionary is small; once it is
    // not, every entry is in it.
    std::vector<uint32_t> mIndex;
    bool mBlockInArena = false;
};

}  // namespace eng
