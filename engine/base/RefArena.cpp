#include "engine/base/RefArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/Sanitizers.h"

#ifdef BRIVEL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace eng {

namespace {

// Chunks waiting for the next arena (main thread only, as every Ref). Plain globals: they outlive every
// static object that may still free a chunk at exit.
void* gSpareChunks[RefArena::kSpareChunks];
size_t gSpareCount = 0;

// Regions mapped by reserve(): their chunks never go to free(). A few at most (each is sized from the
// biggest tree asked for so far); past that, reserve() does nothing.
constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kMaxRegions = 8;
struct Region {
    uintptr_t begin;
    uintptr_t end;
};
Region gRegions[kMaxRegions];
size_t gRegionCount = 0;

// Region chunks not in use and not among the spares. Never destroyed, as the spares.
std::vector<void*>& RegionChunks() {
    static auto* chunks = new std::vector<void*>;
    return *chunks;
}

bool InRegion(const void* chunk) {
    const auto address = reinterpret_cast<uintptr_t>(chunk);
    for (size_t i = 0; i < gRegionCount; ++i) {
        if (address >= gRegions[i].begin && address < gRegions[i].end) return true;
    }
    return false;
}

void PoisonChunk(void* chunk) {
#ifdef BRIVEL_ASAN
    // A kept chunk is out of bounds until it is handed out again.
    ASAN_POISON_MEMORY_REGION(chunk, RefArena::kChunkBytes);
#else
    (void)chunk;
#endif
}

void UnpoisonChunk(void* chunk) {
#ifdef BRIVEL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(chunk, RefArena::kChunkBytes);
#else
    (void)chunk;
#endif
}

}  // namespace

void RefArena::reserve(size_t bytes) {
    const size_t needed = (bytes + kChunkBytes - 1) / kChunkBytes;
    const size_t kept = gSpareCount + RegionChunks().size();
    if (needed <= kept || gRegionCount == kMaxRegions) return;
    const size_t size =
        ((needed - kept) * kChunkBytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    // Mapped with a huge page's slack, then trimmed to a huge page's boundary at both ends.
    void* mapped =
        mmap(nullptr, size + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    const auto raw = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t begin = (raw + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (begin > raw) munmap(mapped, begin - raw);
    if (begin + size < raw + size + kHugePageBytes)
        munmap(reinterpret_cast<void*>(begin + size), raw + size + kHugePageBytes - (begin + size));
    // Only a hint: without huge pages the region still saves the heap's chunk-by-chunk growth.
    madvise(reinterpret_cast<void*>(begin), size, MADV_HUGEPAGE);
    gRegions[gRegionCount++] = Region{begin, begin + size};
    // Taken from the back: pushed from the top down, they are handed out in address order.
    std::vector<void*>& chunks = RegionChunks();
    for (uintptr_t chunk = begin + size; chunk > begin;) {
        chunk -= kChunkBytes;
        PoisonChunk(reinterpret_cast<void*>(chunk));
        chunks.push_back(reinterpret_cast<void*>(chunk));
    }
}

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
        PoisonChunk(chunk);
        gSpareChunks[gSpareCount++] = chunk;
    } else if (InRegion(chunk)) {
        // Its pages are kept: a reply past the spares would otherwise fault them in again every time.
        PoisonChunk(chunk);
        RegionChunks().push_back(chunk);
    } else {
        std::free(chunk);
    }
}

void* RefArena::allocateInNewChunk(size_t size, size_t alignment) {
    seal();
    void* memory = nullptr;
    std::vector<void*>& regionChunks = RegionChunks();
    if (gSpareCount > 0) {
        memory = gSpareChunks[--gSpareCount];
        UnpoisonChunk(memory);
    } else if (!regionChunks.empty()) {
        memory = regionChunks.back();
        regionChunks.pop_back();
        UnpoisonChunk(memory);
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
