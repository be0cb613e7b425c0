#include "engine/base/RefArena.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define BRIVEL_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIVEL_ARENA_ASAN 1
#endif
#endif
#ifdef BRIVEL_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace eng {

namespace {

// Chunks waiting for the next arena (main thread only, as every Ref). Plain globals: they outlive every
// static object that may still free a chunk at exit.
void* gSpareChunks[RefArena::kSpareChunks];
size_t gSpareCount = 0;

}  // namespace

RefArena::~RefArena() {
    seal();
}

void RefArena::seal() {
    if (!mChunk) return;
    Chunk* chunk = mChunk;
    mChunk = nullptr;
    chunk->sealed = true;
    if (chunk->live == 0) freeChunk(chunk);
}

void RefArena::freeChunk(Chunk* chunk) {
    chunk->~Chunk();
    if (gSpareCount < kSpareChunks) {
#ifdef BRIVEL_ARENA_ASAN
        // A kept chunk is out of bounds until it is handed out again.
        ASAN_POISON_MEMORY_REGION(chunk, kChunkBytes);
#endif
        gSpareChunks[gSpareCount++] = chunk;
    } else {
        std::free(chunk);
    }
}

void* RefArena::allocateInNewChunk(size_t size, size_t alignment) {
    seal();
    void* memory = nullptr;
    if (gSpareCount > 0) {
        memory = gSpareChunks[--gSpareCount];
#ifdef BRIVEL_ARENA_ASAN
        ASAN_UNPOISON_MEMORY_REGION(memory, kChunkBytes);
#endif
    } else {
        memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
    }
    if (!memory) return nullptr;
    mChunk = ::new (memory) Chunk();
    // Objects start after the header.
    const size_t offset = (sizeof(Chunk) + alignment - 1) / alignment * alignment;
    mUsed = offset + size;
    ++mChunk->live;
    return reinterpret_cast<unsigned char*>(mChunk) + offset;
}

void* RefArena::allocateBlock(size_t bytes) {
    if (bytes > kLargestBlock) return nullptr;
    return allocate(bytes, alignof(std::max_align_t));
}

void RefArena::freeBlock(void* block) {
    drop(block);
}

}  // namespace eng
