/*
 * Keeps the coating of one ship as a mask that strokes open and heals close again. The mask lives
 * twice: as a render texture that is drawn into, and as the cell map in mHpMap that is counted and
 * queried. Strokes and heals are drawn into the texture and read back into the map, while heal
 * clipping and debug damage change the map and are uploaded to the texture. Initialize has to
 * succeed before any of this works. Strokes that open cells only mark the AI map as stale; PointAI
 * brings it up to date when a target is asked for.
 */
#include "battle/CScratch3.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/CAppSprite9.h"
#include "app/CCNodeBackup.h"
#include "battle/IBattleScratchSprite.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace {

// Brush pictures are cut from a 64 x 64 clip of the atlas; at the smallest drawing scale (0.25) a
// brush of scale 1 covers 64 x 0.25 x 4 = 64 cells.
constexpr float kBrushScale = 4.0f;
// Finger strokes and plain sprites scratch a little wider than they are drawn.
constexpr float kStrokeScale = 1.25f;
// Heal pictures are drawn at the brush's scale.
constexpr float kHealScale = 4.0f;
// Brushes are drawn mirrored: a shot's rotation of 0 points its brush the other way.
constexpr float kBrushTurn = 180.0f;
// Below this the surface scale counts as none when hull-picture units are asked for.
constexpr float kScaleEpsilon = 0.000001f;
// No hull picture comes near this many cells a side; larger sizes are refused before they reach GL.
constexpr float kMaxMaskSide = 4096.0f;

// The brush's colour is dropped and the mask is multiplied by 1 - brush alpha: alpha 255 opens a
// cell in one go, alpha 128 takes a full cell from 255 to about 127.
constexpr eng::BlendFunc kErase = {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
// Adds the picture in proportion to the alpha already in the mask, so a cell opened to alpha 0
// gets nothing and stays open.
constexpr eng::BlendFunc kBrighten = {GL_DST_ALPHA, GL_ONE};

// Counts at a stroke's edge depend on how the brush is sampled: brushes are sampled nearest, so a hit
// opens exactly the cells under the brush's own alpha shape.
void UseNearest(eng::Texture2D* texture) {
    if (texture == nullptr) return;
    const eng::Texture2D::TexParams& params = texture->getTexParams();
    if (params.minFilter != GL_NEAREST || params.magFilter != GL_NEAREST) texture->setAliasTexParameters();
}

// v truncated toward zero and held within [0, limit] (NaN as 0).
int ClampCell(float v, uint32_t limit) {
    // NaN fails the comparison and, through the negation, ends here. With the limit test below,
    // the final cast only sees values that fit an int.
    if (!(v > 0.0f)) return 0;
    if (v >= static_cast<float>(limit)) return static_cast<int>(limit);
    return static_cast<int>(v);
}

// The mask side for a rectangle side at a scale; 0 when it is empty, not a number or too large.
uint32_t MaskSide(float side, float scale) {
    const float cells = side * scale;
    if (!(cells >= 1.0f) || cells > kMaxMaskSide) return 0;
    return static_cast<uint32_t>(cells);
}

}  // namespace

CScratch3::CScratch3() = default;

CScratch3::~CScratch3() {
    Terminate();
}

// A scale below kMinDrawScale takes two passes: the hull is drawn at kMinDrawScale, blocks of that
// picture are folded into single cells, and map and texture are made anew at the asked scale.
// Failures after the map is allocated go through Terminate, so a false return leaves no texture or
// node behind.
bool CScratch3::Initialize(eng::Node* hull, const eng::Rect& rect, float scale, eng::Node* parent,
                           bool withAI, tScratchEnable* enable) {
    Terminate();
    if (hull == nullptr || parent == nullptr) {
        eng::LogError("CScratch3: no %s to build the scratch mask", hull ? "parent node" : "hull node");
        return false;
    }
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        eng::LogError("CScratch3: scratch scale %f is not positive", scale);
        return false;
    }
    const bool reduced = scale < kMinDrawScale;
    const float drawScale = CalcTextureScale(scale);
    mScale = drawScale;
    const uint32_t width = MaskSide(rect.size.width, drawScale);
    const uint32_t height = MaskSide(rect.size.height, drawScale);
    if (width == 0 || height == 0) {
        eng::LogError("CScratch3: hull rectangle %g x %g at scale %g gives no mask", rect.size.width,
                      rect.size.height, drawScale);
        return false;
    }
    mHpMap.Initialize(width, height);
    mMask = eng::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    if (mMask == nullptr) {
        eng::LogError("CScratch3: no render texture of %u x %u for the scratch mask", width, height);
        Terminate();
        return false;
    }
    mMask->retain();

    bool read = false;
    {
        CCNodeBackup backup(hull, CCNodeBackup::kAll);
        hull->setScale(drawScale);
        hull->setAnchorPoint(eng::Point(0.0f, 0.0f));
        // Puts the rectangle's lower left corner on cell (0, 0), which needs the zero anchor set
        // above. With origin (-100, 20) and scale 0.5 the hull goes to (50, -10), and the corner
        // lands on 50 - 50 = 0 and -10 + 10 = 0.
        hull->setPosition(eng::Point(-drawScale * rect.origin.x, -drawScale * rect.origin.y));
        hull->setTag(kHullTag);
        mMask->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        if (mMask->isDrawing()) {
            hull->visit();
            // Read before end(), while the mask is still the target being drawn into; the other
            // read-backs below keep the same order.
            read = mMask->readPixels(0, 0, static_cast<int>(width), static_cast<int>(height), &mReadBack);
            mMask->end();
        }
    }
    if (!read) {
        eng::LogError(
            "CScratch3: the hull's pixels cannot be read back (a renderer without pixels?); the "
            "scratch surface is not built");
        Terminate();
        return false;
    }
    // The vectors trade places instead of being copied, so the map's former buffer serves the next
    // read-back.
    mReadBack.swap(mHpMap.MaskVector());

    if (reduced) {
        // Drawn cells per final cell and side. With a smallest drawing scale of 0.25, scale 0.125
        // gives 1 / 0.5 = 2: a 200 x 100 hull is drawn as 50 x 25 cells and folded to 25 x 12, the
        // size the final map also gets.
        const uint32_t factor = static_cast<uint32_t>(1.0f / (scale / kMinDrawScale));
        const uint32_t columns = width / factor;
        const uint32_t rows = height / factor;
        const uint32_t finalWidth = MaskSide(rect.size.width, scale);
        const uint32_t finalHeight = MaskSide(rect.size.height, scale);
        if (finalWidth == 0 || finalHeight == 0) {
            eng::LogError("CScratch3: hull rectangle %g x %g at scale %g gives no mask", rect.size.width,
                          rect.size.height, scale);
            Terminate();
            return false;
        }
        // Sized for the final map as well: its cells beyond the reduced grid read as open.
        const uint32_t setRows = std::max(rows, finalHeight);
        // Rounded up to whole 32-bit words: 25 columns need one word, 33 need two.
        const uint32_t wordsPerRow = (std::max(columns, finalWidth) + 31) / 32;
        std::vector<uint32_t> any(static_cast<size_t>(setRows) * wordsPerRow, 0);
        std::vector<uint32_t> all;
        if (enable) all.assign(any.size(), 0);
        for (uint32_t i = 0; i < rows; ++i) {
            for (uint32_t j = 0; j < columns; ++j) {
                const size_t word = static_cast<size_t>(i) * wordsPerRow + j / 32;
                const uint32_t bit = 1u << (j % 32);
                if (enable) {
                    // Two views of one block: any keeps a cell covered if the smallest bit of
                    // coating touches it, so thin parts of the hull survive the reduction, while
                    // all marks only cells whose whole block is coated.
                    bool someCovered = false;
                    bool allCovered = false;
                    mHpMap.CulcHighLow(factor, j, i, &someCovered, &allCovered);
                    if (someCovered) any[word] |= bit;
                    if (allCovered) all[word] |= bit;
                } else if (mHpMap.CulcHigh(factor, j, i)) {
                    any[word] |= bit;
                }
            }
        }
        // The bits had to be gathered before this point, because the Initialize below empties the
        // map that the block tests read.
        ReleaseTextures();
        mScale = scale;
        mHpMap.Initialize(finalWidth, finalHeight);
        mMask = eng::RenderTexture::create(static_cast<int>(finalWidth), static_cast<int>(finalHeight));
        if (mMask == nullptr) {
            eng::LogError("CScratch3: no render texture of %u x %u for the scratch mask", finalWidth,
                          finalHeight);
            Terminate();
            return false;
        }
        mMask->retain();
        mHpMap.SetMasterByMap(any.data(), enable ? all.data() : nullptr, wordsPerRow, setRows);
        // Uses the fully covered cells that SetMasterByMap has just put in the work buffer. It
        // must run before a hit overwrites that buffer, and after mScale holds the final scale, by
        // which the points are divided.
        if (enable) CalcScratchEnable(enable, mHpMap.Work());
    }

    mHp = mMaxHp = mHpMap.CalcHp();
    if (withAI) {
        mAI = std::make_unique<CAIMap>();
        mAI->Initialize(mHpMap.Width(), mHpMap.Height());
    }
    const uint32_t dust = DeleteTrushEx(false);
    // Taken off both numbers, so the ship starts at full strength without the removed islands.
    mHp -= dust;
    mMaxHp -= dust;
    // On the direct path the master is taken after the islands are gone, so a heal, which is held
    // to the master's alpha, cannot bring them back. The reduced path got its master from
    // SetMasterByMap.
    if (!reduced) mHpMap.SetMaster();
    if (!MakeTextures(false)) {
        Terminate();
        return false;
    }
    mCoord = eng::Node::create();
    // A reference of its own, so that Terminate can still detach and release the node if the
    // parent has dropped it.
    mCoord->retain();
    mCoord->setTag(kCoordTag);
    parent->addChild(mCoord);
    return true;
}

// Also used on a half-built object when Initialize fails, hence the null checks. Pointers are
// nulled after release, so calling it again, as the destructor may, releases nothing twice.
void CScratch3::Terminate() {
    mHpMap.Terminate();
    if (mCoord) {
        mCoord->removeFromParentAndCleanup(true);
        mCoord->release();
        mCoord = nullptr;
    }
    ReleaseTextures();
    mAI.reset();
}

void CScratch3::ReleaseTextures() {
    if (mMask) mMask->release();
    if (mMaskFull) mMaskFull->release();
    mMask = nullptr;
    mMaskFull = nullptr;
}

// Brings both textures in line with the map's buffers. The live mask is either made again from the
// mask buffer or just uploaded to; the full mask is created on the first call and made again from
// the master on later ones, whatever recreateLive says.
bool CScratch3::MakeTextures(bool recreateLive) {
    const int width = static_cast<int>(mHpMap.Width());
    const int height = static_cast<int>(mHpMap.Height());
    if (recreateLive) {
        if (!mMask->recreate(mHpMap.Mask())) {
            eng::LogError("CScratch3: the live scratch mask cannot be made again");
            return false;
        }
    } else {
        UploadMask();
    }
    if (mMaskFull) {
        if (!mMaskFull->recreate(mHpMap.Master())) {
            eng::LogError("CScratch3: the full scratch mask cannot be made again");
            return false;
        }
        return true;
    }
    mMaskFull = eng::RenderTexture::create(width, height);
    if (mMaskFull == nullptr) {
        eng::LogError("CScratch3: no render texture of %d x %d for the full scratch mask", width, height);
        return false;
    }
    mMaskFull->retain();
    // Heals sample the full mask; nearest keeps them from covering half-cells beside the coating's edge.
    mMaskFull->getTexture()->setAliasTexParameters();
    mMaskFull->uploadPixels(0, 0, width, height, mHpMap.Master());
    return true;
}

// The map in memory is the source here, so nothing drawn into the texture since the last read-back
// survives.
void CScratch3::Recreate(bool full) {
    if (mMask == nullptr) return;
    if (full) {
        MakeTextures(true);
    } else if (!mMask->recreate(mHpMap.Mask())) {
        eng::LogError("CScratch3: the live scratch mask cannot be made again");
    }
}

// Returns a fresh count of the covered cells but leaves mHp as it is.
uint32_t CScratch3::Restore() {
    if (mMask == nullptr) return 0;
    Recreate(true);
    return mHpMap.CalcHp();
}

void CScratch3::UploadMask() {
    if (mMask == nullptr) return;
    mMask->uploadPixels(0, 0, static_cast<int>(mHpMap.Width()), static_cast<int>(mHpMap.Height()),
                        mHpMap.Mask());
}

// Call between begin and end of the live mask. The swap replaces the whole map, so the rectangle
// read must be the full map; on failure the map is left as it was.
bool CScratch3::ReadWhole() {
    if (!mMask->readPixels(0, 0, static_cast<int>(mHpMap.Width()), static_cast<int>(mHpMap.Height()),
                           &mReadBack)) {
        eng::LogError("CScratch3: the scratch mask cannot be read back; the count stays");
        return false;
    }
    mReadBack.swap(mHpMap.MaskVector());
    return true;
}

// Draws without reading back, so the map does not learn of it. That fits the line picture:
// kBrighten never turns an open cell into a covered one or the reverse.
void CScratch3::DrawIntoMask(eng::Node* node) {
    mMask->begin();
    if (!mMask->isDrawing()) return;
    node->visit();
    mMask->end();
}

bool CScratch3::Hit(const IBattleScratchSprite* sprite, int* budget) {
    if (sprite == nullptr) return false;
    return _HitCore(sprite->Sprite(), sprite->LineSprite(), sprite->Rotation(), sprite->Scale(), budget);
}

// Works in two ways. Without a budget the whole mask is read back, and the result is true when at
// least one cell opened. With a budget only the brush's rectangle is read, the opened cells are
// taken off the budget, and the result is true once it drops below 0: from 50, a hit of 30 leaves
// 20 and returns false, the next 30 leaves -10 and returns true. The line picture is drawn only on
// a true result.
bool CScratch3::_HitCore(eng::Sprite* picture, eng::Sprite* line, float rotation, float scale, int* budget) {
    if (mMask == nullptr || picture == nullptr) return false;
    const float k = mScale * kBrushScale * scale;
    // Has to be worked out before the picture is moved, as it starts from the picture's current
    // position and parent; the line picture uses the same place.
    const eng::Point at = ToMaskPosition(picture);
    {
        CCSpriteBackup backup(picture, CCSpriteBackup::kAll);
        picture->setPosition(at);
        picture->setRotation(kBrushTurn - rotation);
        picture->setScale(k);
        picture->setBlendFunc(kErase);
        UseNearest(picture->getTexture());
        if (budget == nullptr) {
            mMask->begin();
            if (!mMask->isDrawing()) return false;
            picture->setVisible(true);
            picture->visit();
            const bool read = ReadWhole();
            mMask->end();
            if (!read) return false;
            const uint32_t before = mHp;
            mHp = mHpMap.CalcHp();
            // Compared as signed 64-bit numbers, because an unsigned difference would wrap to a
            // huge value if the count had grown.
            if (static_cast<int64_t>(before) - static_cast<int64_t>(mHp) < 1) return false;
            UpdateAIFlag();
        } else {
            const eng::Size& content = picture->getContentSize();
            const float sw = content.width * k;
            const float sh = content.height * k;
            // The drawn size with an extra cell on the low side, cut to the map. A 64-cell brush
            // at x = 100 gives 67 to 132 (end not included); at x = 10 the start of -23 becomes 0
            // and the end is 42. A brush wholly beside the map leaves no width or height.
            const int x0 = ClampCell(at.x - sw / 2 - 1, mHpMap.Width());
            const int y0 = ClampCell(at.y - sh / 2 - 1, mHpMap.Height());
            const int x1 = ClampCell(at.x - sw / 2 - 1 + sw + 1, mHpMap.Width());
            const int y1 = ClampCell(at.y - sh / 2 - 1 + sh + 1, mHpMap.Height());
            const int w = x1 - x0;
            const int h = y1 - y0;
            if (w <= 0 || h <= 0) return false;
            // Counted from the map before anything is drawn; with no covered cell in the rectangle
            // there is nothing to open, and both the draw and the read-back are saved.
            const uint32_t before = mHpMap.CalcHp1Ex(x0, y0, w, h);
            if (before == 0) return false;
            mMask->begin();
            if (!mMask->isDrawing()) return false;
            picture->setVisible(true);
            picture->visit();
            const bool read = mMask->readPixels(x0, y0, w, h, &mReadBack);
            mMask->end();
            if (!read) {
                eng::LogError("CScratch3: the hit's rectangle cannot be read back; the count stays");
                return false;
            }
            std::memcpy(mHpMap.Work(), mReadBack.data(), static_cast<size_t>(w) * h * CHpMap::kCellBytes);
            // Both counts cover the same rectangle, the new one packed in the work buffer, so the
            // cost of a hit depends on the brush and not on the ship.
            const int64_t removed = static_cast<int64_t>(before) - mHpMap.CalcHp2Ex(w, h);
            if (removed < 1) return false;
            UpdateAIFlag();
            // mHp may come from a count above a threshold made by HitSprite, which can be lower
            // than the count used here; stopping at 0 keeps the unsigned value from wrapping.
            mHp = static_cast<int64_t>(mHp) > removed ? mHp - static_cast<uint32_t>(removed) : 0;
            mHpMap.UpdateHpEx(x0, y0, w, h);
            *budget -= static_cast<int>(removed);
            if (*budget >= 0) return false;
        }
    }
    if (line) {
        CCSpriteBackup backup(line, CCSpriteBackup::kAll);
        line->setBlendFunc(kBrighten);
        line->setPosition(at);
        line->setRotation(kBrushTurn - rotation);
        line->setScale(k);
        line->setVisible(true);
        DrawIntoMask(line);
    }
    return true;
}

// Scratches with the sprite as it stands: its own rotation, visibility and scale count, the last
// multiplied into mask cells. Only cells with alpha above the threshold are counted as covered
// afterwards, so with a threshold over 0 half-erased cells already count as opened.
bool CScratch3::HitSprite(eng::Sprite* sprite, uint8_t threshold) {
    if (mMask == nullptr || sprite == nullptr) return false;
    bool read = false;
    {
        CCSpriteBackup backup(sprite, CCSpriteBackup::kAll);
        sprite->setPosition(ToMaskPosition(sprite));
        sprite->setScale(sprite->getScale() * mScale * kStrokeScale);
        sprite->setBlendFunc(kErase);
        mMask->begin();
        if (!mMask->isDrawing()) return false;
        sprite->visit();
        read = ReadWhole();
        mMask->end();
    }
    if (!read) return false;
    const uint32_t before = mHp;
    mHp = mHpMap.CalcHp(threshold);
    if (static_cast<int64_t>(before) - static_cast<int64_t>(mHp) < 1) return false;
    UpdateAIFlag();
    return true;
}

bool CScratch3::HitSprite9(CAppSprite9* line9, uint8_t threshold) {
    if (mMask == nullptr || line9 == nullptr || line9->GetSprite() == nullptr) return false;
    eng::Scale9Sprite* inner = line9->GetSprite();
    bool read = false;
    {
        CCNodeBackup backup(inner, CCNodeBackup::kAll);
        // The blend function is kept and put back by hand. That is why a failed begin does not
        // return early here: the line that restores it must be reached.
        const eng::BlendFunc blend = inner->getBlendFunc();
        inner->setPosition(ToMaskPosition(inner));
        inner->setScale(line9->getScale() * mScale * kStrokeScale);
        inner->setBlendFunc(kErase);
        mMask->begin();
        if (mMask->isDrawing()) {
            inner->visit();
            read = ReadWhole();
            mMask->end();
        }
        inner->setBlendFunc(blend);
    }
    if (!read) return false;
    const uint32_t before = mHp;
    mHp = mHpMap.CalcHp(threshold);
    if (static_cast<int64_t>(before) - static_cast<int64_t>(mHp) < 1) return false;
    UpdateAIFlag();
    return true;
}

// Only draws the heal, with the sprite's own blend function, and reads the mask back. Coating may
// now lie outside the ship's shape, and mHp is still the old count, so one or more heals have to
// be followed by UpdateHealAfter.
void CScratch3::Heal(eng::Sprite* sprite, const eng::Point& world, float /*unusedRadius*/,
                     bool /*unusedFlag*/) {
    if (mMask == nullptr || sprite == nullptr) return;
    CCNodeBackup backup(sprite, CCNodeBackup::kAll);
    eng::Point at = ToLocal(world);
    at.x += HalfWidth();
    sprite->setPosition(at);
    sprite->setScale(sprite->getScale() * mScale * kHealScale);
    sprite->setVisible(true);
    mMask->begin();
    if (!mMask->isDrawing()) return;
    sprite->visit();
    ReadWhole();
    mMask->end();
}

void CScratch3::UpdateHealAfter() {
    if (mMask == nullptr) return;
    // Clipped to the master first and uploaded next, so that the texture also loses what the heal
    // pictures covered beyond the original coating.
    mHpMap.HealAfter();
    UploadMask();
    mHp = mHpMap.CalcHp() - DeleteTrushEx(false);
    UpdateAIFlag();
}

void CScratch3::StoreAfterTurn(bool recount) {
    if (mMask == nullptr) return;
    // A recount returns to the measure of alpha not 0, replacing a threshold count that HitSprite
    // or HitSprite9 may have left.
    if (recount) mHp = mHpMap.CalcHp();
    mHp -= DeleteTrushEx(true);
    // The maximum can only rise here, so damage never lowers it.
    if (mHp >= mMaxHp) mMaxHp = mHp;
}

uint32_t CScratch3::DebugExDamage() {
    mHpMap.ExDamage();
    UploadMask();
    mHp = mHpMap.CalcHp();
    UpdateAIFlag();
    return mHp;
}

// Local space has x = 0 at the middle of the mask and y = 0 at its bottom row, so this is added to
// a local x to get a column: with 200 columns, local x -30 is column 70.
float CScratch3::HalfWidth() const {
    return static_cast<float>(mHpMap.Width()) * 0.5f;
}

eng::Point CScratch3::ToLocal(const eng::Point& world) const {
    return mCoord ? mCoord->convertToNodeSpace(world) : world;
}

eng::Point CScratch3::ToMaskPosition(const eng::Node* node) const {
    const eng::Node* parent = node->getParent();
    const eng::Point world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    eng::Point at = ToLocal(world);
    at.x += HalfWidth();
    return at;
}

bool CScratch3::IsOpened(const eng::Point& world, uint8_t threshold) const {
    return IsOpenedL(ToLocal(world), threshold, false);
}

bool CScratch3::IsOpenedL(const eng::Point& local, uint8_t threshold, bool outside) const {
    const float column = local.x + HalfWidth();
    const float row = local.y;
    const float lastColumn = static_cast<float>(mHpMap.Width()) - 1.0f;
    const float lastRow = static_cast<float>(mHpMap.Height()) - 1.0f;
    // NaN also ends up outside, through the negation. With an empty map the last column and row
    // are -1, so no point gets past this test and the mask is not read.
    if (!(column >= 0.0f && column <= lastColumn && row >= 0.0f && row <= lastRow)) return outside;
    // With 200 columns, local (-30, 5.5) is column 70 in row 5: cell 5 x 200 + 70 = 1070, whose
    // alpha is byte 4283.
    const size_t at = static_cast<size_t>(row) * mHpMap.Width() + static_cast<size_t>(column);
    return mHpMap.Mask()[at * CHpMap::kCellBytes + CHpMap::kAlpha] <= threshold;
}

uint8_t CScratch3::OpenPosLValue(const eng::Point& local) const {
    const float column = local.x + HalfWidth();
    const float row = local.y;
    const float lastColumn = static_cast<float>(mHpMap.Width()) - 1.0f;
    const float lastRow = static_cast<float>(mHpMap.Height()) - 1.0f;
    // A point outside the map gives 0, the same as a fully opened cell, so the caller cannot tell
    // the two apart.
    if (!(column >= 0.0f && column <= lastColumn && row >= 0.0f && row <= lastRow)) return 0;
    const size_t at = static_cast<size_t>(row) * mHpMap.Width() + static_cast<size_t>(column);
    return mHpMap.Mask()[at * CHpMap::kCellBytes + CHpMap::kAlpha];
}

eng::Point CScratch3::OpenPosL(const eng::Point& world) const {
    return ToLocal(world);
}

eng::Point CScratch3::PosL2W(const eng::Point& local) const {
    if (mCoord == nullptr) return local;
    // Converts through the parent of mCoord, so this undoes ToLocal only while mCoord keeps the
    // default placement it was created with.
    const eng::Node* parent = mCoord->getParent();
    return parent ? parent->convertToWorldSpace(local) : mCoord->convertToWorldSpace(local);
}

eng::Rect CScratch3::toClipRect(const eng::Rect& world) const {
    return eng::Rect(ToLocal(world.origin), world.size);
}

eng::Point CScratch3::CalcHealMapXY(const eng::Node* node, const eng::Point& local) const {
    const eng::Point world = PosL2W(local);
    return node ? node->convertToNodeSpace(world) : world;
}

eng::Size CScratch3::getContentSize() const {
    if (mMask == nullptr) return eng::Size();
    return eng::Size(static_cast<float>(mMask->getPixelsWide()), static_cast<float>(mMask->getPixelsHigh()));
}

eng::Texture2D* CScratch3::pMask() const {
    return mMask ? mMask->getTexture() : nullptr;
}

eng::Texture2D* CScratch3::pMaskFull() const {
    return mMaskFull ? mMaskFull->getTexture() : nullptr;
}

int CScratch3::MaskTag() const {
    return mMask ? kMaskTag : eng::Node::kInvalidTag;
}

float CScratch3::CalcTextureScale(float s) {
    return std::max(s, kMinDrawScale);
}

eng::Point CScratch3::PointAI(float unused) {
    if (!mAI) return eng::Point(0.0f, 0.0f);
    // The AI map is refreshed only when a target is wanted, so a run of hits between two calls
    // costs a single Update.
    if (mAI->IsOutOfDate()) mAI->Update(mHpMap.Mask(), mHpMap.Width(), mHpMap.Height(), 0);
    return mAI->FindTarget(unused);
}

void CScratch3::UpdateAIFlag() {
    if (mAI) mAI->SetOutOfDate();
}

void CScratch3::PrintAI() const {
    if (mAI) static_cast<void>(mAI->Print());
}

// Adds up, for each square of a coarse grid, how many cells of coating have been lost since the
// start. Whatever the result held before is dropped first, so it stays empty when there is no mask
// or a grid side is 0.
void CScratch3::HealMap(tHealMap* out, uint32_t columns, uint32_t rows) const {
    if (out == nullptr) return;
    out->Terminate();
    out->mCell = 0.0f;
    out->mColumns = out->mRows = 0;
    out->mOffsetX = 0.0f;
    if (mMask == nullptr) return;
    if (columns == 0 || rows == 0) {
        eng::LogError("CScratch3: a heal map of %u x %u cells", columns, rows);
        return;
    }
    const uint32_t tw = mHpMap.Width();
    const uint32_t th = mHpMap.Height();
    // The larger ratio keeps the squares big enough for both sides, so the grid can come out
    // smaller than asked: a 200 x 100 mask in 10 x 10 gives a side of 20, with 10 columns and 5
    // rows.
    const float cell = std::max(static_cast<float>(tw) / static_cast<float>(columns),
                                static_cast<float>(th) / static_cast<float>(rows));
    const uint32_t healColumns = static_cast<uint32_t>((static_cast<float>(tw) + cell - 1.0f) / cell);
    const uint32_t healRows = static_cast<uint32_t>((static_cast<float>(th) + cell - 1.0f) / cell);
    if (healColumns == 0 || healRows == 0) return;
    out->mCounts.assign(static_cast<size_t>(healColumns) * healRows, 0);
    const uint8_t* mask = mHpMap.Mask();
    const uint8_t* master = mHpMap.Master();
    for (uint32_t y = 0; y < th; ++y) {
        // The row count above already makes room for the last y; the min guards against float
        // rounding that would index past the end of the counts.
        const uint32_t row = std::min(static_cast<uint32_t>(static_cast<float>(y) / cell), healRows - 1);
        for (uint32_t x = 0; x < tw; ++x) {
            const uint32_t column =
                std::min(static_cast<uint32_t>(static_cast<float>(x) / cell), healColumns - 1);
            const size_t alpha = (static_cast<size_t>(y) * tw + x) * CHpMap::kCellBytes + CHpMap::kAlpha;
            const int32_t m = master[alpha] == 0 ? 1 : 0;
            // A coated cell that is now open adds 1 and one that is still covered adds 0. A cell
            // outside the original coating adds 0 while open and -1 while covered.
            out->mCounts[static_cast<size_t>(row) * healColumns + column] += mask[alpha] != 0 ? -m : 1 - m;
        }
    }
    out->mCell = cell;
    out->mColumns = healColumns;
    out->mRows = healRows;
    out->mOffsetX = -(static_cast<float>(tw) * 0.5f);
}

// Orders the squares by lost cells, most first, and finds where the heavily and the lightly
// damaged ones end. The limit is the square's area times rate: side 20 and rate 0.5 give 200.
void CScratch3::tHealMap::CalcRank(float rate) {
    const uint32_t side = static_cast<uint32_t>(mCell);
    const float threshold = static_cast<float>(side) * static_cast<float>(side) * rate;
    const int64_t t = threshold > 0.0f ? static_cast<int64_t>(threshold) : 0;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    pairs.reserve(mCounts.size());
    for (size_t index = 0; index < mCounts.size(); ++index) {
        pairs.emplace_back(mCounts[index], static_cast<int32_t>(index));
    }
    // Stable, so squares with equal losses stay in grid order and the ranking is repeatable.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    mRanked.clear();
    mHighEnd = mLowEnd = -1;
    bool walking = true;
    for (size_t p = 0; p < pairs.size(); ++p) {
        mRanked.push_back(pairs[p].second);
        if (!walking) continue;
        // The ends are ranks, not grid indices, and stay -1 when the group is empty. With a limit
        // of 200, losses of 250, 200, 30 and 0 give mHighEnd 1 and mLowEnd 2. The ranking itself
        // still takes in the squares after the walk has stopped.
        if (pairs[p].first >= t) {
            mHighEnd = static_cast<int32_t>(p);
        } else if (pairs[p].first <= 0) {
            walking = false;
        } else {
            mLowEnd = static_cast<int32_t>(p);
        }
    }
}

eng::Point CScratch3::tHealMap::ClipPos(uint32_t column, uint32_t row) const {
    // The centre of a square in local space: with side 20 and offset -100, column 0 and row 0 give
    // (-90, 10).
    return eng::Point(mCell / 2 + static_cast<float>(column) * mCell + mOffsetX,
                      mCell / 2 + static_cast<float>(row) * mCell);
}

void CScratch3::tHealMap::Terminate() {
    // Swapping with an empty vector gives the memory back, which clear() need not do. The ends
    // found by CalcRank keep their values until it runs again.
    std::vector<int32_t>().swap(mRanked);
    std::vector<int32_t>().swap(mCounts);
}

void CScratch3::CalcScratchEnable(tScratchEnable* request, const uint8_t* cells) const {
    if (request == nullptr) return;
    CalcScratchEnable(&request->mPoints, request->mSize, request->mOrigin, cells);
}

// Finds places where a square of the given size fits on unbroken coating and appends their
// centres, without clearing what the list already holds. The map is cut into blocks of half the
// size, and a place is 2 x 2 fully covered blocks, so squares can start at half-size steps.
void CScratch3::CalcScratchEnable(std::vector<eng::Point>* points, int32_t size, const eng::Point& origin,
                                  const uint8_t* cells) const {
    if (points == nullptr) return;
    if (cells == nullptr) cells = mHpMap.Mask();
    const int32_t half = size / 2;
    if (cells == nullptr || half <= 0) return;
    const uint32_t width = mHpMap.Width();
    const uint32_t height = mHpMap.Height();
    const int32_t gridRows = static_cast<int32_t>(height / static_cast<uint32_t>(half));
    const int32_t gridColumns = static_cast<int32_t>(width / static_cast<uint32_t>(half));
    if (gridRows < 2 || gridColumns < 2) return;
    std::vector<uint8_t> full(static_cast<size_t>(gridRows) * gridColumns, 0);
    auto at = [&](int32_t j, int32_t i) -> uint8_t& {
        return full[static_cast<size_t>(i) * gridColumns + j];
    };
    for (int32_t i = 0; i < gridRows; ++i) {
        for (int32_t j = 0; j < gridColumns; ++j) {
            at(j, i) = CHpMap::IsCheckArea(cells, width, height, j * half, i * half, half) ? 1 : 0;
        }
    }
    // Takes mask cells back to hull-picture units; the test avoids dividing by a scale of
    // practically 0.
    const float q = mScale < kScaleEpsilon ? 1.0f : 1.0f / mScale;
    for (int32_t i = 0; i + 1 < gridRows; ++i) {
        int32_t j = gridColumns - 1;
        while (j >= 0) {
            // Walks from right to left; at the last column there is no right-hand neighbour, so
            // the index test has to come before the block lookups.
            if (j + 1 < gridColumns && at(j, i) && at(j + 1, i) && at(j, i + 1) && at(j + 1, i + 1)) {
                at(j, i) = at(j + 1, i) = at(j, i + 1) = at(j + 1, i + 1) = 0;
                // The corner shared by the four blocks is the centre. With half = 5, 100 columns
                // and scale 0.5, j = 12 and i = 0 give ((65 - 50) x 2, 5 x 2) = (30, 10), plus the
                // origin.
                points->push_back(eng::Point((static_cast<float>((j + 1) * half) - HalfWidth()) * q,
                                             static_cast<float>((i + 1) * half) * q) +
                                  origin);
                // The four used blocks were cleared so that no later square overlaps them.
                // Clearing the two above and stepping 3 to the left also leaves a gap of one block
                // between neighbours: the next square to the left covers j - 3 and j - 2 at most,
                // and j - 1 stays free.
                if (i + 2 < gridRows) at(j, i + 2) = at(j + 1, i + 2) = 0;
                j -= 3;
            } else {
                j -= 1;
            }
        }
    }
}
