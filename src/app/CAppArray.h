// A fixed-capacity array of values with a count: the entries are value members, copied with the
// array (a side's battle cards travel by value). Entries past the count keep their default value.
// Header only.
#pragma once

#include <array>
#include <cstddef>

#include "engine/base/Log.h"

template <class T, size_t capacity>
class CAppArray {
public:
    static constexpr size_t kCapacity = capacity;

    // Appends a copy; false (logged) when the array is full.
    bool Add(const T& value) {
        if (mCount >= capacity) {
            eng::LogError("CAppArray full (%zu): entry not added", capacity);
            return false;
        }
        mItems[mCount++] = value;
        return true;
    }
    // Every entry back to its default value, count 0.
    void Clear() {
        mItems.fill(T{});
        mCount = 0;
    }
    size_t Num() const { return mCount; }
    bool IsEmpty() const { return mCount == 0; }
    // Entry i below the count, else null.
    T* At(size_t i) { return i < mCount ? &mItems[i] : nullptr; }
    const T* At(size_t i) const { return i < mCount ? &mItems[i] : nullptr; }
    // Any of the capacity's slots, counted or not; an index beyond the capacity reads the last slot
    // (logged), so a bad index never leaves the array.
    T& operator[](size_t i) { return mItems[Clamp(i)]; }
    const T& operator[](size_t i) const { return mItems[Clamp(i)]; }
    // The counted entries.
    T* begin() { return mItems.data(); }
    T* end() { return mItems.data() + mCount; }
    const T* begin() const { return mItems.data(); }
    const T* end() const { return mItems.data() + mCount; }

private:
    static size_t Clamp(size_t i) {
        if (i < capacity) return i;
        eng::LogError("CAppArray index %zu beyond its capacity %zu", i, capacity);
        return capacity - 1;
    }

    std::array<T, capacity> mItems{};
    size_t mCount = 0;
};
