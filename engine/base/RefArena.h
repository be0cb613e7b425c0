// Bump allocation of Ref objects that are made in bulk and dropped together (the reply parser's trees).
// An object made here is an ordinary Ref, counted, retained and autoreleased like any other; when its
// last holder goes it is destroyed in place, and its chunk goes back to the heap once every object in
// it is gone and the arena has moved past it. An object kept after the rest of its tree keeps only its
// own chunk. Main thread only, as every Ref.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "engine/base/Ref.h"

namespace eng {

class RefArena {
public:
    // Chunks are aligned to their size, so an object finds its chunk from its own address.
    static constexpr size_t kChunkBytes = 64 * 1024;
    // Bigger objects are made on the heap as usual.
    static constexpr size_t kLargestObject = 1024;
    // Bigger blocks for the objects' own storage come from the heap.
    static constexpr size_t kLargestBlock = 4096;
    // Freed chunks kept for the next arena, so that a reply a frame does not go back to the system
    // and fault its pages in again each time: at most 2 MB kept, the tree of a start-up reply of
    // about 200 KB (some 700 KB of objects) with room to spare.
    static constexpr size_t kSpareChunks = 32;

    RefArena() = default;
    // Hands the chunk in use back to its objects (freed now when none is left).
    ~RefArena();
    RefArena(const RefArena&) = delete;
    RefArena& operator=(const RefArena&) = delete;

    // A new T made with `args`, with a count of 1 and not autoreleased: the caller holds it.
    template <class T, class... Args>
    T* make(Args&&... args) {
        void* place = sizeof(T) <= kLargestObject ? allocate(sizeof(T), alignof(T)) : nullptr;
        if (!place) return new T(std::forward<Args>(args)...);
        T* object = ::new (place) T(std::forward<Args>(args)...);
        static_cast<Ref*>(object)->mCountWord |= Ref::kInArenaBit;
        return object;
    }

    // Readies room for about `bytes` of objects before a big tree is built (sized from its text), so
    // that the first tree of a process does not take a page fault for every 4 KB it fills: what the
    // kept chunks do not cover is mapped as one region on huge pages, where the system gives them.
    // Later trees reuse those chunks; the region stays mapped for the process (it is as big as the
    // biggest tree reserved for).
    static void reserve(size_t bytes);

    // Storage for an object made here (a dictionary's entries), from the chunk in use, aligned for any
    // type; null when it is bigger than kLargestBlock or no chunk can be had. Its chunk stays while the
    // block is held; FreeBlock gives it back.
    void* allocateBlock(size_t bytes);
    static void freeBlock(void* block);

private:
    friend class Ref;
    struct Chunk {
        uint32_t live = 0;    // objects and blocks placed here and not yet given back
        bool sealed = false;  // the arena has moved on: the last one to go frees the chunk
    };

    // Room for one object in the chunk in use (counted as live there); null when no chunk can be had.
    // Inline while the chunk in use has room: it runs for every value of a reply.
    void* allocate(size_t size, size_t alignment) {
        const size_t offset = (mUsed + alignment - 1) / alignment * alignment;
        if (!mChunk || offset + size > kChunkBytes) return allocateInNewChunk(size, alignment);
        mUsed = offset + size;
        ++mChunk->live;
        return reinterpret_cast<unsigned char*>(mChunk) + offset;
    }
    void* allocateInNewChunk(size_t size, size_t alignment);
    void seal();
    // Runs the destructor of an object made here and returns its room to its chunk. Inline, as the
    // count below: a tree's teardown runs them for every value.
    static void destroy(Ref* object) {
        object->~Ref();
        drop(object);
    }
    // One fewer live object or block in the chunk of `address`.
    static void drop(const void* address) {
        auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(address) & ~(kChunkBytes - 1));
        if (--chunk->live == 0 && chunk->sealed) freeChunk(chunk);
    }
    static void freeChunk(Chunk* chunk);

    Chunk* mChunk = nullptr;
    size_t mUsed = 0;
};

}  // namespace eng
