// The reply arena's room readied up front: trees bigger than the kept chunks are built in it, released,
// and built again from the same room, with every object intact (under AddressSanitizer a chunk handed
// out twice or used after it went back shows).
#include "engine/base/RefArena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace {

// Builds `count` strings in a new arena, checks them, then releases them all.
void BuildAndRelease(size_t count) {
    std::vector<eng::String*> strings;
    {
        eng::RefArena arena;
        for (size_t i = 0; i < count; ++i) {
            const std::string text = "value " + std::to_string(i);
            strings.push_back(arena.make<eng::String>(text.data(), text.size()));
        }
    }
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(strings[i]->getString(), "value " + std::to_string(i));
    for (eng::String* string : strings) string->release();
}

TEST(RefArenaTest, AReservedTreeBeyondTheKeptChunksIsBuiltReleasedAndBuiltAgain) {
    // Three times the kept chunks' worth of objects, so that chunks of the reserved region go back both
    // to the spares and to the region's own list.
    const size_t bytes = 3 * eng::RefArena::kSpareChunks * eng::RefArena::kChunkBytes;
    const size_t count = bytes / (2 * sizeof(eng::String));
    eng::RefArena::reserve(bytes);
    BuildAndRelease(count);
    // A second reservation of the same size finds the room already there; a bigger one adds to it.
    eng::RefArena::reserve(bytes);
    BuildAndRelease(count);
    eng::RefArena::reserve(2 * bytes);
    BuildAndRelease(2 * count);
}

}  // namespace
