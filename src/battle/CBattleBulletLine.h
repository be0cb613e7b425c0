// The dotted aim line shown while the player pulls the gun: up to 200 marker sprites in one batch, laid
// along a flight curve and reused from frame to frame (CBattleBulletLine), and the battle's form of it
// with its own curve, the element's colour and dots that crawl along the curve (CBattleBulletLineEx).
#pragma once

#include <cstdint>

#include "battle/CBulletMath.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {
class Array;
class Node;
class SpriteBatchNode;
}  // namespace eng

class CBattleBulletLine {
public:
    static constexpr const char* kMarkerFile = "UI/marker.png";
    static constexpr unsigned kMaxMarkers = 200;
    // Marker k stands at (phase + k) x step / kTimeDivisor seconds of flight.
    static constexpr float kTimeDivisor = 150.0f;
    // A life below this (seconds) counts as unlimited (kUnlimitedLife).
    static constexpr float kShortLife = 0.1f;
    static constexpr float kUnlimitedLife = 1000000.0f;
    // Life kind of a bullet that ends where its curve turns down.
    static constexpr int kLifeKindTop = 2;
    // Markers are drawn at this share of the line's scale.
    static constexpr float kMarkerScale = 0.5f;

    struct tUpdateResult {
        // The last point computed.
        eng::Point mEnd;
        // The first shown marker back below the marking height after one above it; (0, 0) when none.
        eng::Point mCross;
    };

    CBattleBulletLine() = default;
    ~CBattleBulletLine() { Terminate(); }
    CBattleBulletLine(const CBattleBulletLine&) = delete;
    CBattleBulletLine& operator=(const CBattleBulletLine&) = delete;

    // Makes the marker list and the batch (each once) and adds the batch to `parent`.
    void Initialize(eng::Node* parent);
    void SetScale(float scale) { mScale = scale; }
    // Stores the colour and gives it to every marker made so far.
    void Color(const eng::Color3B& color);
    void Show(bool show);
    bool IsShow() const;
    // Lays the markers along `math` (Calc with the wave): stops at the first one below `lowest`, past the
    // bullet's life or, for a bullet that ends at its top, falling. The bool is not used.
    tUpdateResult Update(const CBulletMath& math, float step, float lowest, float mark, float phase, bool);
    // Removes the batch with clean-up and releases the list.
    void Terminate();

    eng::SpriteBatchNode* Batch() const { return mBatch; }
    eng::Array* Markers() const { return mMarkers; }

private:
    eng::SpriteBatchNode* mBatch = nullptr;
    eng::Array* mMarkers = nullptr;
    eng::Color3B mColor = eng::Color3B::white();
    float mScale = 1.0f;
};

class CBattleBulletLineEx {
public:
    static constexpr float kLineScale = 0.25f;
    // UpdateLine's step, lowest height (map units) and frames for one full crawl of the dots.
    static constexpr float kStep = 10.0f;
    static constexpr float kLowest = 410.0f;
    static constexpr unsigned kCrawlFrames = 60;

    // Line scale 0.25, then the line's Initialize.
    void InitializeLine(eng::Node* parent);
    // Launches the curve, colours the line by the element and restarts the crawl.
    void InitializeMath(const tBulletParamEx& bullet, const tBattleGunPower& power, const eng::Point& origin,
                        nElement element);
    // One frame of the crawl.
    CBattleBulletLine::tUpdateResult UpdateLine(float markingHeight);
    // Shows or hides the line; a change restarts the crawl.
    void Enable(bool enable);
    void Terminate() { mLine.Terminate(); }

    const CBulletMath& Math() const { return mMath; }
    const CBattleBulletLine& Line() const { return mLine; }

private:
    CBulletMath mMath;
    CBattleBulletLine mLine;
    uint32_t mFrame = 0;
};
