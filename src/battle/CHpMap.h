// The scratch mask of one ship in memory: mask, work and master buffers of RGBA cells (one cell a pixel,
// rows bottom first, as read back from the render texture), with every count, block test and copy the
// scratch surface needs, the area labelling fill and the removal of small leftover islands of coating.
// A cell is covered while its alpha is not 0. Knows nothing of GL: CScratch3 does the drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

class CAIMap;

// Leftover islands narrower, lower and smaller than these are removed by DeleteTrush; the battle settings'
// leftover limits unless set otherwise.
struct tScratchDustParam {
    tScratchDustParam();

    uint32_t mWidthLimit;
    uint32_t mHeightLimit;
    uint32_t mCountLimit;
};

// One entry of the fill's explicit stack: a cell of the label buffer, its place, and the next
// neighbour to try (0 = not yet visited, 1 to 4 = the four directions, 5 = done).
struct tAreaStack {
    uint32_t* mCell;
    int32_t mX;
    int32_t mY;
    int32_t mStep;
};

class CHpMap {
public:
    static constexpr uint32_t kCellBytes = 4;
    static constexpr uint32_t kAlpha = 3;
    static constexpr uint8_t kFull = 255;

    CHpMap() = default;
    ~CHpMap() { Terminate(); }
    CHpMap(const CHpMap&) = delete;
    CHpMap& operator=(const CHpMap&) = delete;

    // The three buffers of width x height cells, all zero (open).
    void Initialize(uint32_t width, uint32_t height);
    void Terminate();

    // Every mask cell becomes covered (255, 255, 255, 255) when its alpha is not 0, else open (0, 0, 0, 0);
    // then the mask is copied to the master.
    void SetMaster();
    // Builds the buffers from bit sets (row i at word i x wordsPerRow, cell j = bit j % 32 of word j / 32)
    // of `rows` rows: `any` to the mask (and master), `all` (when given) to the work buffer. Cells beyond
    // the sets' rows or words read as open.
    void SetMasterByMap(const uint32_t* any, const uint32_t* all, uint32_t wordsPerRow, uint32_t rows);
    // Everything open.
    void ExDamage();
    // Each mask alpha becomes min(mask alpha, master alpha): a heal never covers more than the start.
    void HealAfter();

    // Counts of covered cells: alpha not 0; alpha above t; over a buffer of that many bytes.
    uint32_t CalcHp() const;
    uint32_t CalcHp(uint8_t t) const;
    static uint32_t CalcHp(const uint8_t* cells, uint32_t bytes);
    // Covered cells in h rows of w cells from cell `start`, rows `stride` cells apart.
    static uint32_t ClumpHpSub(const uint8_t* cells, uint32_t start, uint32_t stride, uint32_t w, uint32_t h);
    static uint32_t CalcHp1(const uint8_t* cells, uint32_t stride, uint32_t x, uint32_t y, uint32_t w,
                            uint32_t h) {
        return ClumpHpSub(cells, x + stride * y, stride, w, h);
    }
    static uint32_t CalcHp2(const uint8_t* cells, uint32_t w, uint32_t h) {
        return ClumpHpSub(cells, 0, w, w, h);
    }
    // That rectangle of the mask (the caller keeps it inside the map).
    uint32_t CalcHp1Ex(uint32_t x, uint32_t y, uint32_t w, uint32_t h) const {
        return CalcHp1(mMask.data(), mWidth, x, y, w, h);
    }
    // A packed w x h rectangle at the start of the work buffer.
    uint32_t CalcHp2Ex(uint32_t w, uint32_t h) const { return CalcHp2(mWork.data(), w, h); }

    // Copies h rows of w cells from the packed `src` into `dst` (rows dstWidth cells) at (x, y).
    static void UpdateHp(uint8_t* dst, uint32_t dstWidth, const uint8_t* src, uint32_t x, uint32_t y,
                         uint32_t w, uint32_t h);
    // The same from the work buffer into the mask.
    void UpdateHpEx(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
        UpdateHp(mMask.data(), mWidth, mWork.data(), x, y, w, h);
    }

    // True when the n x n block at (x, y) fits the map and every alpha in it is 255 (true for n = 0).
    static bool IsCheckArea(const uint8_t* cells, uint32_t width, uint32_t height, uint32_t x, uint32_t y,
                            uint32_t n);
    // Block tests of reduced cell (j, i) at factor f over the mask: the f x f block with one cell of margin
    // on every side, clipped to the map. CulcHigh: some alpha not 0. CulcHighLow: any (some alpha not 0)
    // and all (no alpha 0; true for an empty block); either pointer may be null.
    bool CulcHigh(uint32_t f, uint32_t j, uint32_t i) const;
    void CulcHighLow(uint32_t f, uint32_t j, uint32_t i, bool* any, bool* all) const;

    // The fill: labels the 4-connected area of unlabelled covered cells holding (x, y) with `label`,
    // grows `rect` over it, adds each cell to the AI map when given, and returns its size. `cell` is
    // (x, y)'s entry of the label buffer (0 open, 1 covered and unlabelled, 2 and above labels).
    uint32_t _CalcArea(uint32_t* cell, int32_t x, int32_t y, eng::Rect* rect, uint32_t label, CAIMap* ai);
    // Directions that stay inside the map: 1 row y - 1, 2 row y + 1, 4 column x - 1, 8 column x + 1.
    uint32_t _CalcDirBit(int32_t x, int32_t y) const;
    static void _UpdateAreaRect(int32_t x, int32_t y, eng::Rect* rect);
    // Opens every mask cell of the area labelled `label` (which lies inside `rect`).
    void _MarkChange(uint32_t label, const eng::Rect& rect);
    // Removes every area smaller than the leftover limits from the mask; returns the cells removed and
    // writes whether any were (when given). The AI map, when given, is cleared and refilled on the way.
    uint32_t DeleteTrush(bool* removedAny, CAIMap* ai);

    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    uint8_t* Mask() { return mMask.data(); }
    const uint8_t* Mask() const { return mMask.data(); }
    uint8_t* Work() { return mWork.data(); }
    const uint8_t* Work() const { return mWork.data(); }
    uint8_t* Master() { return mMaster.data(); }
    const uint8_t* Master() const { return mMaster.data(); }
    // The mask as a vector of width x height x 4 bytes, for a whole read-back to be swapped in.
    std::vector<uint8_t>& MaskVector() { return mMask; }
    const tScratchDustParam& DustParam() const { return mDust; }
    void SetDustParam(const tScratchDustParam& dust) { mDust = dust; }

private:
    tScratchDustParam mDust;
    std::vector<uint8_t> mMask;
    std::vector<uint8_t> mWork;
    std::vector<uint8_t> mMaster;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    // Area labels of the fill, one 32-bit word a cell so that labels never repeat within a pass.
    std::vector<uint32_t> mLabels;
};
