/*
 * Maps string keys to Ref values in insertion order, keeping the entries in one raw block from
 * malloc or a RefArena. A short key is held in a single 64-bit word and matched by comparing
 * words, while a long key's word is the address of a heap copy. Small dictionaries are scanned;
 * beyond kFlatLimit, or after a large reserve, a hash index of entry numbers is used and stays
 * until everything is removed. Growing moves the entries, so pointers into the block do not
 * outlast an insertion.
 */
#include "engine/base/Dictionary.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/base/Log.h"
#include "engine/base/RefArena.h"

namespace eng {
namespace {

// The first block: most dictionaries are records of a few keys.
constexpr size_t kFirstCapacity = 4;

size_t BlockBytes(size_t capacity) {
    return capacity * sizeof(Dictionary::Entry);
}

}  // namespace

// The block holds a 4-byte length and then the text with no terminator, so a 20-byte key takes 24
// bytes. The returned word is its address, to be given back through freeHeap. Failure aborts, so
// callers need no error path.
uint64_t DictionaryKey::HeapWord(std::string_view text) {
    if (text.size() > UINT32_MAX) {
        LogError("Dictionary: a key of %zu bytes is too long", text.size());
        std::abort();
    }
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + text.size()));
    if (!block) {
        LogError("Dictionary: out of memory for a key of %zu bytes", text.size());
        std::abort();
    }
    const auto size = static_cast<uint32_t>(text.size());
    std::memcpy(block, &size, sizeof(size));
    std::memcpy(block + sizeof(size), text.data(), text.size());
    return reinterpret_cast<uintptr_t>(block);
}

void DictionaryKey::freeHeap() {
    std::free(reinterpret_cast<void*>(mWord));
}

bool DictionaryKey::equalsLong(std::string_view text) const {
    // Lengths are compared first, so memcmp cannot read past the shorter text.
    return heapSize() == text.size() && std::memcmp(heapData(), text.data(), text.size()) == 0;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

Dictionary* Dictionary::create() {
    return MakeAutoreleased<Dictionary>();
}

// Linear probing. The slot count is a power of two, which lets the mask replace a modulo, and at
// least half the slots are free, so the loop meets an empty one. The index must not be empty:
// size() - 1 would wrap.
size_t Dictionary::findIndexed(uint64_t word, uint32_t hash) const {
    const size_t mask = mIndex.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = mIndex[slot];
        // Slots hold the entry number plus one, leaving 0 to mean free; entry 0 is stored as 1.
        if (held == 0) return kNotFound;
        if (mEntries[held - 1].first.mWord == word) return held - 1;
    }
}

size_t Dictionary::findLong(std::string_view key, uint32_t hash) const {
    auto same = [&](size_t entry) {
        const DictionaryKey& held = mEntries[entry].first;
        // isHeap comes first because a short key's word is not an address to read from.
        return held.isHeap() && held.equalsLong(key);
    };
    if (!mIndex.empty()) {
        const size_t mask = mIndex.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const uint32_t held = mIndex[slot];
            if (held == 0) return kNotFound;
            if (same(held - 1)) return held - 1;
        }
    }
    // A clear bit proves that no entry has such a hash. A set bit may come from another key, so
    // the scan decides.
    if ((mHashBits & hashBit(hash)) == 0) return kNotFound;
    for (size_t entry = 0; entry < mCount; ++entry) {
        if (same(entry)) return entry;
    }
    return kNotFound;
}

// Takes over the caller's reference: the object is stored without a retain. A null object is
// refused, and a value already under the key stays.
void Dictionary::adoptPrepared(Ref* object, PreparedKey prepared) {
    const bool isShort = prepared.isShort();
    if (!object) {
        const DictionaryKey shortKey(isShort ? prepared.word() : DictionaryKey::kEmptyWord,
                                     DictionaryKey::FromWord());
        const std::string_view key = isShort ? shortKey.view() : prepared.longText();
        LogError("Dictionary: null value refused for key \"%.*s\"", static_cast<int>(key.size()), key.data());
        return;
    }
    const std::string_view key = isShort ? std::string_view() : prepared.longText();
    const uint64_t word = isShort ? prepared.word() : 0;
    const uint32_t hash = isShort ? hashOfWord(word) : hashOfLong(key);
    const size_t entry = isShort ? findShort(word, hash) : findLong(key, hash);
    if (entry != kNotFound) {
        Ref* previous = mEntries[entry].second;
        // Stored before the old value is released, so a destructor that looks up this key finds
        // the new one. The entry keeps its key and its place in the order.
        mEntries[entry].second = object;
        previous->release();
        return;
    }
    if (mCount == mCapacity)
        grow(mCapacity == 0 ? kFirstCapacity : 2 * static_cast<size_t>(mCapacity), nullptr);
    if (isShort) {
        ::new (mEntries + mCount) Entry{DictionaryKey(word, DictionaryKey::FromWord()), object};
    } else {
        ::new (mEntries + mCount) Entry{DictionaryKey(key), object};
    }
    mHashBits |= hashBit(hash);
    ++mCount;
    // Once an index exists it must learn of each new entry, even below the limit, because lookups
    // then trust it alone.
    if (!mIndex.empty() || mCount > kFlatLimit) indexEntry(mCount - 1);
}

// `capacity` must be at least mCount. Without an arena, or when the arena gives no block, malloc
// is used, so an arena block outgrown by adoptPrepared is replaced by a heap one.
void Dictionary::grow(size_t capacity, RefArena* arena) {
    const size_t bytes = BlockBytes(capacity);
    void* block = arena ? arena->allocateBlock(bytes) : nullptr;
    const bool inArena = block != nullptr;
    if (!block) block = std::malloc(bytes);
    if (!block) {
        LogError("Dictionary: out of memory for %zu entries", capacity);
        std::abort();
    }
    auto* entries = static_cast<Entry*>(block);
    // The new block is raw memory, so entries are move-constructed into it and the old ones
    // destroyed before their block is freed.
    for (size_t i = 0; i < mCount; ++i) {
        ::new (entries + i) Entry(std::move(mEntries[i]));
        std::destroy_at(mEntries + i);
    }
    if (mEntries) {
        if (mBlockInArena) {
            RefArena::freeBlock(mEntries);
        } else {
            std::free(mEntries);
        }
    }
    mEntries = entries;
    mCapacity = static_cast<uint32_t>(capacity);
    // Remembered so that the block is later given back to the allocator it came from.
    mBlockInArena = inArena;
}

void Dictionary::indexEntry(size_t entry) {
    // At most half full, so probes stay short. A new index places every entry, this one included.
    if (mIndex.size() < 2 * static_cast<size_t>(mCount)) {
        // 9 entries give bit_ceil(36) = 64 slots, which last until the 33rd entry asks for
        // bit_ceil(132) = 256.
        rebuildIndex(std::bit_ceil(4 * static_cast<size_t>(mCount)));
        return;
    }
    const size_t mask = mIndex.size() - 1;
    size_t slot = hashOf(mEntries[entry].first) & mask;
    while (mIndex[slot] != 0) slot = (slot + 1) & mask;
    mIndex[slot] = static_cast<uint32_t>(entry + 1);
}

// `slots` must be a power of two greater than mCount, or the probing below would go wrong or never
// end.
void Dictionary::rebuildIndex(size_t slots) {
    mIndex.assign(slots, 0);
    const size_t mask = slots - 1;
    for (size_t entry = 0; entry < mCount; ++entry) {
        size_t slot = hashOf(mEntries[entry].first) & mask;
        while (mIndex[slot] != 0) slot = (slot + 1) & mask;
        mIndex[slot] = static_cast<uint32_t>(entry + 1);
    }
}

void Dictionary::reserve(size_t count, RefArena* arena) {
    if (count > mCapacity) grow(count, arena);
    // May build the index while the dictionary is still empty, which spares rebuilds during a bulk
    // fill: a count of 100 gives 512 slots.
    if (count > kFlatLimit && mIndex.size() < 2 * count) rebuildIndex(std::bit_ceil(4 * count));
}

void Dictionary::removeObjectForKey(std::string_view key) {
    const size_t entry = find(key);
    if (entry == kNotFound) return;
    // Saved now, as the shift below overwrites this entry. Shifting, rather than moving the last
    // entry into the gap, keeps the insertion order.
    Ref* object = mEntries[entry].second;
    for (size_t i = entry + 1; i < mCount; ++i) {
        mEntries[i - 1] = std::move(mEntries[i]);
    }
    --mCount;
    std::destroy_at(mEntries + mCount);
    // Several keys can share a bit, so the removed key's bit cannot just be cleared; the set is
    // gathered again from the entries left.
    mHashBits = 0;
    for (size_t i = 0; i < mCount; ++i) mHashBits |= hashBit(hashOf(mEntries[i].first));
    // Later entries moved up one place; the index is laid out again (removals are rare).
    if (!mIndex.empty()) rebuildIndex(mIndex.size());
    // Released last, when entries, bits and index agree again, since a destructor may use this
    // dictionary.
    object->release();
}

void Dictionary::removeAllObjects() {
    // The block is taken out first: a value's destructor may use this dictionary, which is empty by then.
    Entry* entries = mEntries;
    const size_t count = mCount;
    const bool inArena = mBlockInArena;
    mEntries = nullptr;
    mCount = 0;
    mCapacity = 0;
    mBlockInArena = false;
    mHashBits = 0;
    // Old slots would name entries that are gone, so the index is emptied before any value is
    // released.
    mIndex.clear();
    for (size_t i = 0; i < count; ++i) {
        entries[i].second->release();
        std::destroy_at(entries + i);
    }
    if (!entries) return;
    if (inArena) {
        RefArena::freeBlock(entries);
    } else {
        std::free(entries);
    }
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(mCount);
    // Keys are copied in entry order, so the result stays valid when the dictionary changes.
    for (size_t i = 0; i < mCount; ++i) keys.emplace_back(mEntries[i].first.view());
    return keys;
}

}  // namespace eng
