// Ordered, retaining array of Ref objects: each element is retained while it is held and released when
// removed or when the array goes. Null elements are refused with a logged error.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Array final : public Ref {
public:
    // Returned by indexOfObject when the object is absent.
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    Array() = default;
    explicit Array(size_t capacity) { mItems.reserve(capacity); }
    ~Array() override;
    // Autoreleased empty array with room for `capacity` elements.
    static Array* create(size_t capacity = 0);

    size_t count() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    // Element at `index`, or null (with a logged error) when out of range.
    Ref* objectAtIndex(size_t index) const;
    Ref* lastObject() const { return mItems.empty() ? nullptr : mItems.back(); }
    size_t indexOfObject(const Ref* object) const;
    bool containsObject(const Ref* object) const { return indexOfObject(object) != kNotFound; }

    void addObject(Ref* object);
    // Inserts before `index` (index == count appends).
    void insertObject(Ref* object, size_t index);
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(size_t index);
    void removeLastObject();
    void removeAllObjects();
    // Swaps the elements at two indices.
    void exchangeObjectsAtIndex(size_t first, size_t second);

    std::vector<Ref*>::const_iterator begin() const { return mItems.begin(); }
    std::vector<Ref*>::const_iterator end() const { return mItems.end(); }

private:
    std::vector<Ref*> mItems;
};

}  // namespace eng
