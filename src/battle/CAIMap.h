// The enemy AI's picture of a ship's coating: a half-resolution grid counting the covered cells of each
// 2 x 2 block of the scratch mask, from which a random still-covered place is drawn. Owned by the
// scratch surface and rebuilt from its mask only when asked for and out of date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class CAIMap {
public:
    CAIMap() = default;

    // A grid for a mask of width x height cells: (width + 1) / 2 columns, (height + 1) / 2 rows, cleared.
    void Initialize(uint32_t width, uint32_t height);
    void Clear();
    // One more covered cell in the block of mask cell (x, y); cells beyond the grid are ignored.
    void Set(uint32_t x, uint32_t y);
    // Cleared, then every cell of `cells` (RGBA, width x height) with alpha above `threshold` counted.
    void Update(const uint8_t* cells, uint32_t width, uint32_t height, uint32_t threshold);
    // A block with covered cells drawn at random (CAppTool::RandAreaI over them in index order), as its
    // lower-left corner in fractions of the grid; (0, 0) when nothing is covered. The float is unused.
    eng::Point FindTarget(float unused) const;
    // The grid as text, "1" for a block with covered cells, one line per row (a debugging aid).
    std::string Print() const;

    bool IsOutOfDate() const { return mOutOfDate; }
    void SetOutOfDate() { mOutOfDate = true; }
    uint16_t Rows() const { return mRows; }
    uint16_t Columns() const { return mColumns; }
    // Count of block (bx, by); 0 outside the grid.
    uint8_t Count(uint32_t bx, uint32_t by) const;

private:
    std::vector<uint8_t> mCounts;
    uint16_t mRows = 0;
    uint16_t mColumns = 0;
    bool mOutOfDate = true;
};
