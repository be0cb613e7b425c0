// Intrusive reference counting for every engine and game object, and the per-frame autorelease pool.
// Main thread only: counts are plain integers; worker threads hand data over, never Ref objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one holder.
    void retain() { ++mCountWord; }
    // Drops one holder; the object is deleted when the last one goes.
    void release() {
        if ((mCountWord & kCountMask) > 1) {
            --mCountWord;
        } else {
            releaseLast();
        }
    }
    // Hands one holder to the current autorelease pool, which releases it at the end of the frame.
    Ref* autorelease();
    // Number of holders, including pending autoreleases.
    uint32_t getReferenceCount() const { return mCountWord & kCountMask; }

private:
    friend class RefArena;
    // The count and, in its top bit, whether a RefArena made the object (its memory then goes back to
    // the arena's chunk, not to the heap). One word, so that a small value object is 16 bytes.
    static constexpr uint32_t kInArenaBit = uint32_t{1} << 31;
    static constexpr uint32_t kCountMask = kInArenaBit - 1;
    void releaseLast();

    uint32_t mCountWord = 1;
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

// `object` as a T when it is exactly a T, else null. For a final class that is dynamic_cast's answer,
// found with one type comparison instead of a search of the class tree.
template <class T>
const T* ExactCast(const Ref* object) {
    static_assert(std::is_final_v<T>, "only a final class has no subclass the comparison would miss");
    return object && typeid(*object) == typeid(T) ? static_cast<const T*>(object) : nullptr;
}
template <class T>
T* ExactCast(Ref* object) {
    return const_cast<T*>(ExactCast<T>(static_cast<const Ref*>(object)));
}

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
