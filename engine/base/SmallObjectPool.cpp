#include "engine/base/SmallObjectPool.h"

#include <cstdlib>
#include <new>

#ifdef BRIVEL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace eng {
namespace {

constexpr size_t kChunkAlignment = 64;

size_t RoundUp(size_t bytes) {
    return (bytes + SmallObjectPool::kGrain - 1) / SmallObjectPool::kGrain * SmallObjectPool::kGrain;
}

}  // namespace

SmallObjectPool::~SmallObjectPool() {
    for (void* chunk : mChunks) std::free(chunk);
}

void* SmallObjectPool::allocate(size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kLargestBlock) return ::operator new(bytes);
    const size_t size = RoundUp(bytes);
    FreeBlock*& head = mFree[size / kGrain - 1];
    if (head) {
        FreeBlock* block = head;
#ifdef BRIVEL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
        head = block->next;
        return block;
    }
    if (static_cast<size_t>(mEnd - mCursor) < size) {
        // The tail of the old chunk too small for this block stays uncut.
        // On a cache line, so that blocks of whole lines (a plain node) each start one.
        void* chunk = std::aligned_alloc(kChunkAlignment, kChunkBytes);
        if (!chunk) throw std::bad_alloc();
        mChunks.push_back(chunk);
        mCursor = static_cast<char*>(chunk);
        mEnd = mCursor + kChunkBytes;
#ifdef BRIVEL_ASAN
        ASAN_POISON_MEMORY_REGION(chunk, kChunkBytes);
#endif
    }
    void* block = mCursor;
    mCursor += size;
#ifdef BRIVEL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
    return block;
}

void SmallObjectPool::deallocate(void* block, size_t bytes) {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const size_t size = RoundUp(bytes);
    FreeBlock*& head = mFree[size / kGrain - 1];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = head;
    head = freed;
#ifdef BRIVEL_ASAN
    // Past the link: a use after the free is reported.
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(block) + sizeof(FreeBlock), size - sizeof(FreeBlock));
#endif
}

SmallObjectPool& SmallObjectPool::nodes() {
    static SmallObjectPool* pool = new SmallObjectPool;
    return *pool;
}

SmallObjectPool& SmallObjectPool::actions() {
    static SmallObjectPool* pool = new SmallObjectPool;
    return *pool;
}

}  // namespace eng
