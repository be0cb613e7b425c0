/*
 * Counts hit points as the covered cells of a grid, a cell being covered when its alpha byte is
 * not 0. Initialize must come first, since it sizes the buffers and every cell index is worked out
 * from the stored width. SetMaster or SetMasterByMap then settles the mask and copies it to the
 * master, which caps the mask again after healing. DeleteTrush labels the connected areas of the
 * mask and opens those too small to keep, while the CulcHigh pair sums up blocks of the mask for a
 * coarser grid.
 */
#include "battle/CHpMap.h"

#include <algorithm>
#include <cstring>

#include "battle/CAIMap.h"
#include "battle/CBattleSetting.h"

namespace {

// Label buffer values below the first area label.
constexpr uint32_t kLabelOpen = 0;
// This value doubles as the "not visited yet" mark: the fill replaces it with an area label of 2
// or more, so no cell is counted twice.
constexpr uint32_t kLabelCovered = 1;
constexpr uint32_t kFirstLabel = 2;

constexpr uint32_t kDirUp = 1;     // row y - 1
constexpr uint32_t kDirDown = 2;   // row y + 1
constexpr uint32_t kDirLeft = 4;   // column x - 1
constexpr uint32_t kDirRight = 8;  // column x + 1
// Steps 1 to 4 are the four neighbours in the order of kOrder; at 5 none is left.
constexpr int32_t kStepDone = 5;

constexpr uint8_t kCovered[CHpMap::kCellBytes] = {255, 255, 255, 255};
constexpr uint8_t kOpen[CHpMap::kCellBytes] = {0, 0, 0, 0};

// All four bytes get the same value, so a written cell is either fully set or fully clear.
void WriteCell(uint8_t* cell, bool covered) {
    std::memcpy(cell, covered ? kCovered : kOpen, CHpMap::kCellBytes);
}

// Bits run from the lowest up, 32 columns to a word: column 37 is bit 5 of word 1. A null set or a
// place outside it reads as open.
bool Bit(const uint32_t* set, uint32_t wordsPerRow, uint32_t rows, uint32_t i, uint32_t j) {
    if (set == nullptr || i >= rows || j / 32 >= wordsPerRow) return false;
    return (set[i * wordsPerRow + j / 32] >> (j % 32)) & 1u;
}

}  // namespace

// The limits are copied at construction, so a later change of the settings does not reach an
// existing object.
tScratchDustParam::tScratchDustParam()
    : mWidthLimit(CBattleSetting::gEtc.mTrushWidth),
      mHeightLimit(CBattleSetting::gEtc.mTrushHeight),
      mCountLimit(CBattleSetting::gEtc.mTrushCells) {}

void CHpMap::Initialize(uint32_t width, uint32_t height) {
    // Widened before multiplying, so the byte count is not cut to 32 bits.
    const size_t bytes = static_cast<size_t>(width) * height * kCellBytes;
    mMask.assign(bytes, 0);
    mWork.assign(bytes, 0);
    mMaster.assign(bytes, 0);
    mLabels.clear();
    mWidth = width;
    mHeight = height;
}

// Swapping with an empty vector hands the memory back, which clear() would not do.
void CHpMap::Terminate() {
    std::vector<uint8_t>().swap(mMask);
    std::vector<uint8_t>().swap(mWork);
    std::vector<uint8_t>().swap(mMaster);
    std::vector<uint32_t>().swap(mLabels);
    mWidth = 0;
    mHeight = 0;
}

void CHpMap::SetMaster() {
    // Evens out partial alpha first, so that a cell with alpha 1 becomes 255. The copy must come
    // after, or the healing cap would keep the uneven values.
    for (size_t at = 0; at < mMask.size(); at += kCellBytes) WriteCell(&mMask[at], mMask[at + kAlpha] != 0);
    mMaster = mMask;
}

void CHpMap::SetMasterByMap(const uint32_t* any, const uint32_t* all, uint32_t wordsPerRow, uint32_t rows) {
    for (uint32_t i = 0; i < mHeight; ++i) {
        for (uint32_t j = 0; j < mWidth; ++j) {
            const size_t at = (static_cast<size_t>(i) * mWidth + j) * kCellBytes;
            // Without an `all` set the work buffer keeps what it held, while the mask is rewritten
            // either way.
            if (all != nullptr) WriteCell(&mWork[at], Bit(all, wordsPerRow, rows, i, j));
            WriteCell(&mMask[at], Bit(any, wordsPerRow, rows, i, j));
        }
    }
    mMaster = mMask;
}

// The master is left alone, so a later heal still has its cap.
void CHpMap::ExDamage() {
    std::fill(mMask.begin(), mMask.end(), 0);
}

// Lowers alpha to the master's value and never raises it: a cell healed to 255 where the master
// has 0 goes back to 0. The other three bytes stay as they are.
void CHpMap::HealAfter() {
    for (size_t at = kAlpha; at < mMask.size(); at += kCellBytes)
        mMask[at] = std::min(mMask[at], mMaster[at]);
}

uint32_t CHpMap::CalcHp() const {
    return CalcHp(mMask.data(), static_cast<uint32_t>(mMask.size()));
}

// Strictly above t: alpha 100 counts for t = 99 but not for t = 100, and t = 0 gives the same as
// CalcHp().
uint32_t CHpMap::CalcHp(uint8_t t) const {
    uint32_t count = 0;
    for (size_t at = kAlpha; at < mMask.size(); at += kCellBytes) count += mMask[at] > t;
    return count;
}

uint32_t CHpMap::CalcHp(const uint8_t* cells, uint32_t bytes) {
    uint32_t count = 0;
    for (uint32_t at = kAlpha; at < bytes; at += kCellBytes) count += cells[at] != 0;
    return count;
}

// Start and stride are in cells, not bytes: with a stride of 64, column 3 of row 2 starts at 131.
// Nothing is clipped, so the rectangle must lie inside the buffer.
uint32_t CHpMap::ClumpHpSub(const uint8_t* cells, uint32_t start, uint32_t stride, uint32_t w, uint32_t h) {
    uint32_t count = 0;
    for (uint32_t row = 0; row < h; ++row) {
        const uint8_t* cell =
            cells + (static_cast<size_t>(start) + static_cast<size_t>(row) * stride) * kCellBytes;
        for (uint32_t n = 0; n < w; ++n) count += cell[n * kCellBytes + kAlpha] != 0;
    }
    return count;
}

// The source is packed, w cells to a row without gaps, while the target rows are dstWidth apart.
// The caller must make sure the rectangle fits the target.
void CHpMap::UpdateHp(uint8_t* dst, uint32_t dstWidth, const uint8_t* src, uint32_t x, uint32_t y, uint32_t w,
                      uint32_t h) {
    for (uint32_t row = 0; row < h; ++row) {
        std::memcpy(dst + ((static_cast<size_t>(y) + row) * dstWidth + x) * kCellBytes,
                    src + static_cast<size_t>(row) * w * kCellBytes, static_cast<size_t>(w) * kCellBytes);
    }
}

bool CHpMap::IsCheckArea(const uint8_t* cells, uint32_t width, uint32_t height, uint32_t x, uint32_t y,
                         uint32_t n) {
    // In 64 bits: x + n must not wrap past the map's edge.
    if (static_cast<uint64_t>(x) + n > width || static_cast<uint64_t>(y) + n > height) return false;
    for (uint32_t row = y; row < y + n; ++row) {
        const uint8_t* cell = cells + (static_cast<size_t>(row) * width + x) * kCellBytes;
        for (uint32_t col = 0; col < n; ++col) {
            // Stricter than the hit point count: a partly covered cell counts there but fails the
            // area here.
            if (cell[col * kCellBytes + kAlpha] != kFull) return false;
        }
    }
    return true;
}

namespace {

// The block of reduced cell (j, i) at factor f, with one cell of margin, clipped to width x height.
struct Block {
    uint32_t row0, row1, col0, col1;
};

// For f = 4, j = 2, i = 0 this gives columns 7 to 12 and rows 0 to 4, the end values being
// exclusive at 13 and 5. A block wholly outside the grid comes out empty.
Block BlockOf(uint32_t f, uint32_t j, uint32_t i, uint32_t width, uint32_t height) {
    const uint64_t top = static_cast<uint64_t>(i) * f;
    const uint64_t left = static_cast<uint64_t>(j) * f;
    Block b;
    b.row0 = static_cast<uint32_t>(std::min<uint64_t>(top > 0 ? top - 1 : 0, height));
    b.row1 = static_cast<uint32_t>(std::min<uint64_t>(top + f + 1, height));
    b.col0 = static_cast<uint32_t>(std::min<uint64_t>(left > 0 ? left - 1 : 0, width));
    b.col1 = static_cast<uint32_t>(std::min<uint64_t>(left + f + 1, width));
    return b;
}

}  // namespace

bool CHpMap::CulcHigh(uint32_t f, uint32_t j, uint32_t i) const {
    const Block b = BlockOf(f, j, i, mWidth, mHeight);
    for (uint32_t row = b.row0; row < b.row1; ++row) {
        for (uint32_t col = b.col0; col < b.col1; ++col) {
            if (mMask[(static_cast<size_t>(row) * mWidth + col) * kCellBytes + kAlpha] != 0) return true;
        }
    }
    return false;
}

void CHpMap::CulcHighLow(uint32_t f, uint32_t j, uint32_t i, bool* any, bool* all) const {
    const Block b = BlockOf(f, j, i, mWidth, mHeight);
    bool someCovered = false;
    bool someOpen = false;
    // Once a covered and an open cell have both been seen, neither answer can change.
    for (uint32_t row = b.row0; row < b.row1 && !(someCovered && someOpen); ++row) {
        for (uint32_t col = b.col0; col < b.col1; ++col) {
            if (mMask[(static_cast<size_t>(row) * mWidth + col) * kCellBytes + kAlpha] != 0) {
                someCovered = true;
            } else {
                someOpen = true;
            }
            if (someCovered && someOpen) break;
        }
    }
    if (any) *any = someCovered;
    // An empty block has no open cell, so it reports `all` true and `any` false.
    if (all) *all = !someOpen;
}

uint32_t CHpMap::_CalcDirBit(int32_t x, int32_t y) const {
    uint32_t bits = 0;
    if (y >= 1) bits |= kDirUp;
    // Signed 64-bit keeps a height of 0 from wrapping: the limit becomes -1 and no direction down
    // is given.
    if (y < static_cast<int64_t>(mHeight) - 1) bits |= kDirDown;
    if (x >= 1) bits |= kDirLeft;
    if (x < static_cast<int64_t>(mWidth) - 1) bits |= kDirRight;
    return bits;
}

// Cells are unit squares, so cell 5 spans 5 to 6. From x = 5 and width 1, cell 7 widens the
// rectangle to 3, and cell 4 moves its left edge to 4 with width 2.
void CHpMap::_UpdateAreaRect(int32_t x, int32_t y, eng::Rect* rect) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (fx < rect->getMinX()) {
        // The size must be set before the origin moves, because getMaxX depends on both.
        rect->size.width = rect->getMaxX() - fx;
        rect->origin.x = fx;
    } else if (fx + 1.0f > rect->getMaxX()) {
        rect->size.width = fx - rect->origin.x + 1.0f;
    }
    if (fy < rect->getMinY()) {
        rect->size.height = rect->getMaxY() - fy;
        rect->origin.y = fy;
    } else if (fy + 1.0f > rect->getMaxY()) {
        rect->size.height = fy - rect->origin.y + 1.0f;
    }
}

// Fills depth first from one covered cell, labels what it reaches through the four sides, grows
// `rect` around it and returns the number of cells. Cells that touch only at a corner belong to
// different areas.
uint32_t CHpMap::_CalcArea(uint32_t* cell, int32_t x, int32_t y, eng::Rect* rect, uint32_t label,
                           CAIMap* ai) {
    // One explicit stack for every direction, the step to the right included: a winding area would
    // otherwise nest one call per turn and could run the thread's stack out.
    std::vector<tAreaStack> stack;
    stack.push_back({cell, x, y, 0});
    uint32_t count = 0;
    const int32_t width = static_cast<int32_t>(mWidth);
    while (!stack.empty()) {
        tAreaStack top = stack.back();
        stack.pop_back();
        if (top.mStep == 0) {
            // Step 0 is a first visit. The label is written at once, so that no neighbour takes
            // the cell a second time.
            if (*top.mCell != kLabelCovered) continue;
            *top.mCell = label;
            _UpdateAreaRect(top.mX, top.mY, rect);
            if (ai) ai->Set(static_cast<uint32_t>(top.mX), static_cast<uint32_t>(top.mY));
            ++count;
            top.mStep = 1;
        }
        const uint32_t dirs = _CalcDirBit(top.mX, top.mY);
        struct Neighbour {
            uint32_t dir;
            int32_t dx, dy;
        };
        static constexpr Neighbour kOrder[] = {
            {kDirUp, 0, -1}, {kDirDown, 0, 1}, {kDirLeft, -1, 0}, {kDirRight, 1, 0}};
        for (int32_t step = top.mStep; step < kStepDone; ++step) {
            const Neighbour& n = kOrder[step - 1];
            // This test must come before the pointer is formed, or a border cell would reach into
            // the next row or out of the buffer.
            if (!(dirs & n.dir)) continue;
            uint32_t* next = top.mCell + n.dy * width + n.dx;
            if (*next != kLabelCovered) continue;
            // The current cell goes back first, set to resume at the next direction, and the
            // neighbour on top of it. The neighbour's whole branch is thus finished before this
            // cell goes on.
            stack.push_back({top.mCell, top.mX, top.mY, step + 1});
            stack.push_back({next, top.mX + n.dx, top.mY + n.dy, 0});
            break;
        }
    }
    return count;
}

void CHpMap::_MarkChange(uint32_t label, const eng::Rect& rect) {
    const uint32_t x0 = static_cast<uint32_t>(rect.getMinX());
    const uint32_t y0 = static_cast<uint32_t>(rect.getMinY());
    const uint32_t x1 = std::min(mWidth, static_cast<uint32_t>(rect.getMaxX()));
    const uint32_t y1 = std::min(mHeight, static_cast<uint32_t>(rect.getMaxY()));
    for (uint32_t y = y0; y < y1; ++y) {
        for (uint32_t x = x0; x < x1; ++x) {
            const size_t at = static_cast<size_t>(y) * mWidth + x;
            // The label is compared because the rectangle of one area can also hold cells of
            // another.
            if (mLabels[at] == label) mMask[at * kCellBytes + kAlpha] = 0;
        }
    }
}

// Works on a label copy of the mask, so cells opened on the way do not disturb the scan. The
// result is the number of cells opened, by which CalcHp() drops.
uint32_t CHpMap::DeleteTrush(bool* removedAny, CAIMap* ai) {
    bool removed = false;
    uint32_t total = 0;
    mLabels.resize(static_cast<size_t>(mWidth) * mHeight);
    for (size_t at = 0; at < mLabels.size(); ++at) {
        mLabels[at] = mMask[at * kCellBytes + kAlpha] != 0 ? kLabelCovered : kLabelOpen;
    }
    if (ai) ai->Clear();
    uint32_t label = kFirstLabel;
    for (uint32_t y = 0; y < mHeight; ++y) {
        for (uint32_t x = 0; x < mWidth; ++x) {
            uint32_t* cell = &mLabels[static_cast<size_t>(y) * mWidth + x];
            if (*cell != kLabelCovered) continue;
            // Starts as the unit square of the first cell, which the fill then widens.
            eng::Rect rect(static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f);
            const uint32_t n =
                _CalcArea(cell, static_cast<int32_t>(x), static_cast<int32_t>(y), &rect, label, ai);
            // An area goes only if it is below all three limits. With limits 8, 8 and 20, an area
            // 7 by 7 of 19 cells goes, while a strip 8 long and 1 high stays.
            if (rect.size.width < static_cast<float>(mDust.mWidthLimit) &&
                rect.size.height < static_cast<float>(mDust.mHeightLimit) && n < mDust.mCountLimit) {
                _MarkChange(label, rect);
                total += n;
                removed = true;
            }
            // A fresh number for each area lets _MarkChange tell neighbouring areas apart.
            ++label;
        }
    }
    if (removedAny) *removedAny = removed;
    return total;
}
