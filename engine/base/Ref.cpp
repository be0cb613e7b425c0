/*
 * Ends an object's life when its last holder lets go, and keeps the list of releases put off until
 * the pool is drained.
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefArena.h"

namespace eng {

Ref::~Ref() = default;

void Ref::releaseLast() {
    if ((mCountWord & kCountMask) == 0) {
        LogError("Ref::release on an object with no holders (%p)", static_cast<void*>(this));
        return;
    }
    // Clears the count but keeps the arena bit, so a nonzero word now means the memory belongs to
    // an arena.
    mCountWord &= kInArenaBit;
    if (mCountWord != 0) {
        RefArena::destroy(this);
    } else {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) mObjects.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> objects;
    // Swapped out first: a destructor run by the loop may autorelease and grow mObjects.
    objects.swap(mObjects);
    for (Ref* object : objects) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

}  // namespace eng
