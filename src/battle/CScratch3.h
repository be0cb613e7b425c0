// A ship's scratch coating: the mask as two render textures (the live mask the silver sprites are drawn
// through, and the full mask as the coating stood after Initialize) and as the HP map in memory; hits,
// finger strokes and heals drawn into the live mask and read back; the covered-cell count (the ship's
// scratch hit points); the AI map, the heal map and the places where targets fit under full coating.
// Local space: the coordinate node's, origin at the mask's bottom centre, one unit a cell.
// Drawing and read-back need pixels (gles2): under the null renderer Initialize refuses, logged.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/CAIMap.h"
#include "battle/CHpMap.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace eng

class CAppSprite9;
class IBattleScratchSprite;

class CScratch3 {
public:
    // Tags of the live mask (kept here: a render texture is not a node), the hull node while it is drawn
    // into the mask, and the coordinate node.
    static constexpr int kMaskTag = 9810;
    static constexpr int kHullTag = 9820;
    static constexpr int kCoordTag = 9830;
    // The mask is never drawn smaller than a quarter of the hull picture; smaller scales are reached by
    // block reduction.
    static constexpr float kMinDrawScale = 0.25f;

    // A request for places where a target of size x size cells lies under untouched coating, and its
    // answer (points in hull-picture units from the local origin, plus `mOrigin`).
    struct tScratchEnable {
        std::vector<eng::Point> mPoints;
        int32_t mSize = 0;
        eng::Point mOrigin;
    };

    // A coarse grid of how much was scratched off, for aiming heals. Counts and indices are 32-bit so
    // that large heal cells neither wrap nor mis-rank.
    struct tHealMap {
        // Ranks the cells by count, largest first: positions 0 .. mHighEnd hold at least
        // (unsigned)(cell x cell x rate) scratched cells (cell side truncated), mHighEnd + 1 .. mLowEnd
        // fewer but some. Both ends -1 when empty. Equal counts keep index order.
        void CalcRank(float rate);
        // Centre of heal cell (column, row) in local space.
        eng::Point ClipPos(uint32_t column, uint32_t row) const;
        void Terminate();

        std::vector<int32_t> mCounts;
        std::vector<int32_t> mRanked;
        float mOffsetX = 0.0f;
        float mCell = 0.0f;
        uint32_t mColumns = 0;
        uint32_t mRows = 0;
        int32_t mHighEnd = -1;
        int32_t mLowEnd = -1;
    };

    CScratch3();
    ~CScratch3();
    CScratch3(const CScratch3&) = delete;
    CScratch3& operator=(const CScratch3&) = delete;

    // Builds the mask from `hull`'s picture inside `rect` (hull-node units) at `scale` cells per unit, the
    // coordinate node under `parent`, the AI map when asked for, and with a reduced scale (below 0.25)
    // answers `enable`. False (logged, nothing kept) without pixels to read or with an empty mask.
    bool Initialize(eng::Node* hull, const eng::Rect& rect, float scale, eng::Node* parent, bool withAI,
                    tScratchEnable* enable);
    // Frees the buffers, both textures, the coordinate node and the AI map.
    void Terminate();
    // Makes the live mask again from the mask buffer and, with `full`, the full mask from the master.
    // The texture objects stay the same; their GL textures are new.
    void Recreate(bool full);
    // After a return to the foreground: Recreate(true) and the covered-cell count; 0 before Initialize.
    uint32_t Restore();

    // Scratches with a shot's brush (and line); see _HitCore.
    bool Hit(const IBattleScratchSprite* sprite, int* budget);
    // Draws `picture` erasing into the live mask at its own world place, turned 180 - rotation and scaled
    // scale x 4 x the surface scale. Without a budget: true when a cell was opened. With one (a bullet's
    // remaining scratch power in cells): only the picture's rectangle is read back, the budget loses the
    // cells opened, and the answer is true once it went below 0. A line picture, when given, is drawn
    // brightening after a true answer.
    bool _HitCore(eng::Sprite* picture, eng::Sprite* line, float rotation, float scale, int* budget);
    // Erases with a plain sprite, or with the inner sprite of a nine-slice line (the finger's stroke),
    // scaled by 1.25 x the surface scale; hit points become the count of alphas above `threshold`. True
    // when that count dropped.
    bool HitSprite(eng::Sprite* sprite, uint8_t threshold);
    bool HitSprite9(CAppSprite9* line9, uint8_t threshold);
    // Draws the heal picture into the live mask at the world point, with its own blend; not counted until
    // UpdateHealAfter, which limits the mask to the master and counts.
    void Heal(eng::Sprite* sprite, const eng::Point& world, float unusedRadius, bool unusedFlag);
    void UpdateHealAfter();
    // End of a turn: with `recount` the count becomes the hit points; the maximum rises to them.
    void StoreAfterTurn(bool recount);
    // Where leftover islands would be removed before a count: removes nothing, answers 0.
    uint32_t DeleteTrushEx(bool afterTurn) { return 0; }
    // Opens every cell; answers the new count (0).
    uint32_t DebugExDamage();

    // Opened tests: alpha at or below `threshold` at the cell under the point; off the mask `outside`
    // (false for world points).
    bool IsOpened(const eng::Point& world, uint8_t threshold) const;
    bool IsOpenedL(const eng::Point& local, uint8_t threshold, bool outside) const;
    // Alpha at the cell under the local point, 0 off the mask.
    uint8_t OpenPosLValue(const eng::Point& local) const;
    // World point into local space, and back.
    eng::Point OpenPosL(const eng::Point& world) const;
    eng::Point PosL2W(const eng::Point& local) const;
    void toWorld(eng::Point* out, const eng::Point& local) const { *out = PosL2W(local); }
    // A world rectangle with its origin in local space (size unchanged).
    eng::Rect toClipRect(const eng::Rect& world) const;
    // Local point into `node`'s space through world space.
    eng::Point CalcHealMapXY(const eng::Node* node, const eng::Point& local) const;

    eng::Size getContentSize() const;
    eng::Texture2D* pMask() const;
    eng::Texture2D* pMaskFull() const;
    eng::Texture2D* pMaskBG() const { return nullptr; }
    // The render textures behind pMask() and pMaskFull(), for read-backs.
    eng::RenderTexture* LiveMask() const { return mMask; }
    eng::RenderTexture* FullMask() const { return mMaskFull; }
    bool IsInitialized() const { return mMask != nullptr; }
    // kMaskTag while the live mask exists, else -1.
    int MaskTag() const;
    static float CalcTextureScale(float s);

    // A random still-covered place for the enemy AI as fractions of the mask; (0, 0) without an AI map
    // or with nothing covered. The float is unused.
    eng::Point PointAI(float unused);
    void UpdateAIFlag();
    // The AI map as text, shown nowhere (a debugging aid).
    void PrintAI() const;

    // The heal map over `columns` x `rows` wanted cells (the cell side is the larger of the two fits).
    // Nothing (empty map) before Initialize or with 0 wanted.
    void HealMap(tHealMap* out, uint32_t columns, uint32_t rows) const;
    // Places of 2 x 2 blocks of full grid cells (side size / 2) in `cells` (the mask when null):
    // bottom row first, right to left, three columns skipped after each find. Appended to the request.
    void CalcScratchEnable(tScratchEnable* request, const uint8_t* cells) const;
    void CalcScratchEnable(std::vector<eng::Point>* points, int32_t size, const eng::Point& origin,
                           const uint8_t* cells) const;
    void CreateMaskSpriteDebug(eng::Node* node, const eng::Point& point) {}

    uint32_t MaxHp() const { return mMaxHp; }
    uint32_t Hp() const { return mHp; }
    float Scale() const { return mScale; }
    const CHpMap& HpMap() const { return mHpMap; }
    const CAIMap* AIMap() const { return mAI.get(); }
    eng::Node* CoordNode() const { return mCoord; }

private:
    // Mask column of a local x: x + half the live mask's width.
    float HalfWidth() const;
    eng::Point ToLocal(const eng::Point& world) const;
    // The sprite's world place (through its parent) as a mask position.
    eng::Point ToMaskPosition(const eng::Node* node) const;
    // The whole live mask into the mask buffer; false (logged, buffer kept) when it cannot be read.
    bool ReadWhole();
    // Both buffers into fresh textures; false (logged) when a texture cannot be made.
    bool MakeTextures(bool full);
    void UploadMask();
    // Visits `node` into the live mask (no clear).
    void DrawIntoMask(eng::Node* node);
    void ReleaseTextures();

    CHpMap mHpMap;
    eng::RenderTexture* mMaskFull = nullptr;
    eng::RenderTexture* mMask = nullptr;
    eng::Node* mCoord = nullptr;
    std::unique_ptr<CAIMap> mAI;
    uint32_t mMaxHp = 0;
    uint32_t mHp = 0;
    float mScale = 0.0f;
    // Staging for read-backs: the renderer sizes it to what was read.
    std::vector<uint8_t> mReadBack;
};
