// Intrusive reference counting for every engine and game object, and the per-frame autorelease pool.
// Main thread only: counts are plain integers; worker threads hand data over, never Ref objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one holder.
    void retain();
    // Drops one holder; the object is deleted when the last one goes.
    void release();
    // Hands one holder to the current autorelease pool, which releases it at the end of the frame.
    Ref* autorelease();
    // Number of holders, including pending autoreleases.
    uint32_t getReferenceCount() const { return mReferenceCount; }

private:
    uint32_t mReferenceCount = 1;
};

// Releases, at drain time, every object handed to it since the last drain.
class AutoreleasePool {
public:
    // The pool the director drains at the end of each frame.
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases everything added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t getCount() const { return mObjects.size(); }

private:
    std::vector<Ref*> mObjects;
};

// Makes a new T with `args`, owned by the current autorelease pool (a count of 1 until the frame ends).
template <class T, class... Args>
T* MakeAutoreleased(Args&&... args) {
    T* object = new T(static_cast<Args&&>(args)...);
    object->autorelease();
    return object;
}

// Makes a new T and runs `init(object)`: owned by the current autorelease pool when that succeeds,
// else released again (nothing kept) and null.
template <class T, class Init>
T* MakeInitialized(Init init) {
    T* object = new T();
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
