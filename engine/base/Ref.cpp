#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ++mReferenceCount;
}

void Ref::release() {
    if (mReferenceCount == 0) {
        LogError("Ref::release on an object with no holders (%p)", static_cast<void*>(this));
        return;
    }
    if (--mReferenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::Current().Add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::Current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::Add(Ref* object) {
    if (object) mObjects.push_back(object);
}

void AutoreleasePool::Drain() {
    std::vector<Ref*> objects;
    objects.swap(mObjects);
    for (Ref* object : objects) object->release();
}

bool AutoreleasePool::Contains(const Ref* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

}  // namespace eng
