/*
 * Counts the covered mask cells of each 2 x 2 block and draws a random block that has some.
 * Initialize sizes the grid and marks it out of date, Update recounts it and clears the mark, and
 * FindTarget and Print read the counts. No reader recounts by itself, so the caller has to check
 * the mark and call Update first.
 */
#include "battle/CAIMap.h"

#include <algorithm>

#include "app/CAppTool.h"
#include "battle/CHpMap.h"

namespace {

// Each block covers 2 x 2 cells of the mask.
constexpr uint32_t kBlock = 2;
// A block can count at most its four cells per pass, but Set may be called more often; saturate.
constexpr uint8_t kCountMax = 255;

}  // namespace

void CAIMap::Initialize(uint32_t width, uint32_t height) {
    // Rounded up, so an odd last row or column still gets a block: 5 cells make 3 blocks.
    mRows = static_cast<uint16_t>((height + 1) / kBlock);
    mColumns = static_cast<uint16_t>((width + 1) / kBlock);
    mCounts.assign(static_cast<size_t>(mRows) * mColumns, 0);
    mOutOfDate = true;
}

void CAIMap::Clear() {
    std::fill(mCounts.begin(), mCounts.end(), 0);
}

void CAIMap::Set(uint32_t x, uint32_t y) {
    const uint32_t bx = x / kBlock;
    const uint32_t by = y / kBlock;
    if (bx >= mColumns || by >= mRows) return;
    uint8_t& count = mCounts[bx + static_cast<size_t>(mColumns) * by];
    if (count < kCountMax) ++count;
}

void CAIMap::Update(const uint8_t* cells, uint32_t width, uint32_t height, uint32_t threshold) {
    Clear();
    if (cells != nullptr) {
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t alpha =
                    cells[(static_cast<size_t>(y) * width + x) * CHpMap::kCellBytes + CHpMap::kAlpha];
                if (alpha > threshold) Set(x, y);
            }
        }
    }
    // Null cells also end here: the grid is then empty but counts as current.
    mOutOfDate = false;
}

eng::Point CAIMap::FindTarget(float /*unused*/) const {
    // 32-bit indices: a grid of more than 65,535 blocks must not wrap onto another block.
    std::vector<uint32_t> found;
    // A block is listed once whatever its count, so fuller blocks get no extra weight.
    for (size_t index = 0; index < mCounts.size(); ++index) {
        if (mCounts[index] != 0) found.push_back(static_cast<uint32_t>(index));
    }
    if (found.empty()) return eng::Point(0.0f, 0.0f);
    // With 10 columns and 5 rows, index 23 is column 3 of row 2 and gives (0.3, 0.4).
    const uint32_t index = found[CAppTool::RandAreaI(0, static_cast<int>(found.size()) - 1)];
    return eng::Point(static_cast<float>(index % mColumns) / static_cast<float>(mColumns),
                      static_cast<float>(index / mColumns) / static_cast<float>(mRows));
}

std::string CAIMap::Print() const {
    std::string text;
    text.reserve(static_cast<size_t>(mRows) * (mColumns + 1));
    for (uint32_t by = 0; by < mRows; ++by) {
        for (uint32_t bx = 0; bx < mColumns; ++bx) text += Count(bx, by) != 0 ? '1' : '0';
        text += '\n';
    }
    return text;
}

uint8_t CAIMap::Count(uint32_t bx, uint32_t by) const {
    if (bx >= mColumns || by >= mRows) return 0;
    return mCounts[bx + static_cast<size_t>(mColumns) * by];
}
