// Storage for the small objects a frame walks by the thousand (nodes, actions). Blocks are cut one
// after another from big chunks in the order they are asked for, so objects made together (a node's
// chain of actions, a layer's children) lie together with no heap header between them; a freed block
// goes on a free list of its size class and is handed out again before new room is cut. Chunks are kept
// for the life of the pool, so it holds as much as the most objects alive at once. Main thread only, as
// every Ref. Under AddressSanitizer the shared pools hand everything to the heap, so that leaks and
// overruns of nodes and actions are still found.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Sanitizers.h"

namespace eng {

class SmallObjectPool {
public:
    // Bigger blocks come from the heap.
    static constexpr size_t kLargestBlock = 256;
    // Every block is aligned to this (what the heap gives for new), and its size rounded up to it.
    static constexpr size_t kGrain = 16;
    static constexpr size_t kChunkBytes = 256 * 1024;

    SmallObjectPool() = default;
    // Frees the chunks: only for a pool whose blocks are all given back (the tests' own pools).
    ~SmallObjectPool();
    SmallObjectPool(const SmallObjectPool&) = delete;
    SmallObjectPool& operator=(const SmallObjectPool&) = delete;

    // A block of at least `bytes`; throws std::bad_alloc as new does.
    void* allocate(size_t bytes);
    // Gives back a block from allocate(bytes), with the same `bytes`.
    void deallocate(void* block, size_t bytes);

    // The pools of the node and the action classes (never destroyed: objects released during static
    // destruction still give their blocks back).
    static SmallObjectPool& nodes();
    static SmallObjectPool& actions();
    // Whether the shared pools are in use (off under AddressSanitizer).
    static constexpr bool sharedPoolsEnabled() {
#ifdef BRIVEL_ASAN
        return false;
#else
        return true;
#endif
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kClasses = kLargestBlock / kGrain;

    FreeBlock* mFree[kClasses] = {};
    char* mCursor = nullptr;  // the uncut rest of the newest chunk
    char* mEnd = nullptr;
    std::vector<void*> mChunks;
};

// Class-level new and delete through a shared pool, for a class and all its subclasses (the delete
// gets the dynamic type's size through the virtual destructor).
#define ENG_SMALL_OBJECT_NEW(pool)                                    \
    static void* operator new(size_t bytes) {                         \
        if constexpr (::eng::SmallObjectPool::sharedPoolsEnabled()) { \
            return ::eng::SmallObjectPool::pool().allocate(bytes);    \
        } else {                                                      \
            return ::operator new(bytes);                             \
        }                                                             \
    }                                                                 \
    static void operator delete(void* block, size_t bytes) {          \
        if constexpr (::eng::SmallObjectPool::sharedPoolsEnabled()) { \
            ::eng::SmallObjectPool::pool().deallocate(block, bytes);  \
        } else {                                                      \
            ::operator delete(block);                                 \
        }                                                             \
    }

}  // namespace eng
