// The pool of nodes and actions: blocks cut in the order asked for (so objects made together lie
// together), sizes rounded to the grain, freed blocks handed out again by size, big ones from the heap.
#include "engine/base/SmallObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

uintptr_t Address(const void* block) {
    return reinterpret_cast<uintptr_t>(block);
}

TEST(SmallObjectPoolTest, BlocksFollowEachOtherAndAFreedOneIsReusedBySizeClass) {
    eng::SmallObjectPool pool;
    void* a = pool.allocate(48);
    void* b = pool.allocate(56);  // rounded to 64
    void* c = pool.allocate(48);
    EXPECT_EQ(Address(a) % eng::SmallObjectPool::kGrain, 0u);
    EXPECT_EQ(Address(b), Address(a) + 48);
    EXPECT_EQ(Address(c), Address(b) + 64);
    std::memset(b, 0xab, 56);

    pool.deallocate(b, 56);
    // Another size class does not take the freed block; the same class does, whatever the exact size.
    void* d = pool.allocate(48);
    EXPECT_EQ(Address(d), Address(c) + 48);
    void* e = pool.allocate(64);
    EXPECT_EQ(e, b);
    // Blocks over the largest size come from the heap and go back to it.
    void* big = pool.allocate(eng::SmallObjectPool::kLargestBlock + 1);
    std::memset(big, 0, eng::SmallObjectPool::kLargestBlock + 1);
    pool.deallocate(big, eng::SmallObjectPool::kLargestBlock + 1);
    for (void* block : {a, c, d}) pool.deallocate(block, 48);
    pool.deallocate(e, 64);
}

TEST(SmallObjectPoolTest, ANewChunkIsCutWhenTheOldOneIsFullAndNoBlockIsHandedOutTwice) {
    eng::SmallObjectPool pool;
    const size_t size = eng::SmallObjectPool::kLargestBlock;
    const size_t count = 3 * eng::SmallObjectPool::kChunkBytes / size + 7;
    std::vector<char*> blocks;
    for (size_t i = 0; i < count; ++i) {
        blocks.push_back(static_cast<char*>(pool.allocate(size)));
        std::memset(blocks.back(), static_cast<int>(i & 0x7f), size);
    }
    // Every block still holds what was written into it: none overlaps another.
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(blocks[i][0], static_cast<char>(i & 0x7f));
        EXPECT_EQ(blocks[i][size - 1], static_cast<char>(i & 0x7f));
    }
    for (char* block : blocks) pool.deallocate(block, size);
}

}  // namespace
