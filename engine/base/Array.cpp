/*
 * Keeps reference counts in step with the list: insertObject is the one place that retains, and
 * the removal paths release. The add and remove variants go through the index-based methods, which
 * hold the range checks. Objects leave the list before they are released, since a release may run
 * a destructor that calls back into the array.
 */
#include "engine/base/Array.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace eng {

Array::~Array() {
    removeAllObjects();
}

Array* Array::create(size_t capacity) {
    return MakeAutoreleased<Array>(capacity);
}

Ref* Array::objectAtIndex(size_t index) const {
    if (index >= mItems.size()) {
        LogError("Array: index %zu out of range (count %zu)", index, mItems.size());
        return nullptr;
    }
    return mItems[index];
}

// Compares pointers, not contents. The same object may be held several times, with one retain for
// each place, and the first place is returned.
size_t Array::indexOfObject(const Ref* object) const {
    auto it = std::find(mItems.begin(), mItems.end(), object);
    return it == mItems.end() ? kNotFound : static_cast<size_t>(it - mItems.begin());
}

void Array::addObject(Ref* object) {
    insertObject(object, mItems.size());
}

void Array::insertObject(Ref* object, size_t index) {
    if (!object) {
        LogError("Array: null object refused");
        return;
    }
    // With 3 elements, index 3 appends and index 4 is refused.
    if (index > mItems.size()) {
        LogError("Array: insert index %zu out of range (count %zu)", index, mItems.size());
        return;
    }
    object->retain();
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::removeObject(Ref* object) {
    size_t index = indexOfObject(object);
    if (index != kNotFound) removeObjectAtIndex(index);
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= mItems.size()) {
        LogError("Array: remove index %zu out of range (count %zu)", index, mItems.size());
        return;
    }
    Ref* object = mItems[index];
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
    // Released after the erase so that a destructor reaching back into the array sees a consistent one.
    object->release();
}

void Array::removeLastObject() {
    // An empty array is left alone here without the error removeObjectAtIndex would log.
    if (!mItems.empty()) removeObjectAtIndex(mItems.size() - 1);
}

void Array::removeAllObjects() {
    std::vector<Ref*> items;
    // Swapping first means a destructor that adds or removes objects works on the now empty mItems
    // and cannot disturb the loop below.
    items.swap(mItems);
    for (Ref* object : items) object->release();
}

void Array::exchangeObjectsAtIndex(size_t first, size_t second) {
    if (first >= mItems.size() || second >= mItems.size()) {
        LogError("Array: exchange index out of range (%zu, %zu; count %zu)", first, second, mItems.size());
        return;
    }
    // Both objects stay held, so no counts change.
    std::swap(mItems[first], mItems[second]);
}

}  // namespace eng
