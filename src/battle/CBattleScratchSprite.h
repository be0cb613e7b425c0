// The drawn form of every bullet and bomb on the battle map
// (CBattleScratchSprite): a root node with the shot's animation and, hidden
// beside it, the brush picture that the scratch surface draws into the hull
// when the shot hits; its positions in the different node spaces and its
// collision circles. The bullet's variant, made from a bullet record, is
// CBattleBulletSprite. Main thread only.
#pragma once

#include <memory>

#include "battle/CBulletMath.h"
#include "battle/IBattleScratchSprite.h"
#include "engine/base/Geometry.h"
#include "ssplayer/CSSUtil.h"

namespace eng {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace eng

// A collision circle: centre and diameter.
struct tPosScale {
    eng::Point mPos;
    float mSize = 0.0f;
};

class CBattleScratchSprite : public IBattleScratchSprite {
public:
    static constexpr const char* kBrushFile = "Effect/tex/shell_all00.png";
    // The brush cut of shots made from a picture rather than an animation.
    static constexpr float kDefaultClipX = 128.0f, kDefaultClipY = 332.0f, kDefaultClipSide = 64.0f;
    // z orders inside the root.
    static constexpr int kAnimeZ = 200;
    static constexpr int kBrushZ = 210;
    // Half the brush picture's side: the contact point lies this far out at
    // scale 1.
    static constexpr float kContactRadius = 32.0f;

    CBattleScratchSprite() = default;
    virtual ~CBattleScratchSprite() { Terminate(); }
    CBattleScratchSprite(const CBattleScratchSprite&) = delete;
    CBattleScratchSprite& operator=(const CBattleScratchSprite&) = delete;

    // The shot "Effect/<effect>_anime.ssba" under a new root added to `parent` at
    // `z`, looping or once.
    void Initialize(eng::Node* parent, const char* effect, float brushScale, const eng::Point& brushOffset,
                    int z, bool loop);
    // The shot drawn as a copy of `sprite` (scaled as `scaleNode`), without an
    // animation.
    void InitializeFromSprite(eng::Node* parent, eng::Node* scaleNode, eng::Sprite* sprite, float brushScale,
                              const eng::Point& brushOffset, int z);
    // Hides, releases the animation and removes the root with clean-up.
    void Terminate();

    // What the scratch surface draws with.
    eng::Sprite* Sprite() const override { return mBrush; }
    eng::Sprite* LineSprite() const override { return mLine; }
    eng::Node* pNode() const { return mRoot; }
    SSPlayer* Player() const { return mAnime.mpPlayer; }

    // Transform of the root; nothing, or zero, without one.
    void Position(const eng::Point& position);
    eng::Point Position() const;
    void Rotation(float degrees);
    float Rotation() const override;
    void AddRotation(float degrees);
    void Scale(float scale);
    // Root scale x brush scale.
    float Scale() const override;
    // Rotation, then position.
    virtual void PosAngle(const tPosAngle& pa);
    virtual void Show(bool show);
    bool IsShow() const;
    eng::Size ContentSize() const;
    // The brush's height (the brush is square).
    float Size() const;
    // The rotation mirrored left to right.
    float ReverseRotateLR() const;

    // Spaces: a null node means world space.
    eng::Point PositionW() const;
    eng::Point PositionN(const eng::Node* node) const;
    eng::Point ClipPositionW() const;
    eng::Point ClipPositionN(const eng::Node* node) const;
    eng::Point toLocal(const eng::Point& world) const;
    eng::Point HeadPosition(const eng::Node* node = nullptr) const;

    // Collision: scaled sizes for the clip circles, unscaled for CollideCircle.
    tPosScale PosScaleN(const eng::Node* node) const;
    tPosScale ClipPosScaleN(const eng::Node* node) const;
    // Clip position and half the scaled size.
    tPosScale CollideRadius(const eng::Node* node) const;
    bool Collide(const eng::Node* node, const tPosScale& other) const;
    bool CollideCircle(const eng::Node* node, const CBattleScratchSprite& other) const;
    eng::Rect CollRect(const eng::Node* node) const;
    // The point on the brush's rim at `angle` degrees (clockwise) from the root's
    // position.
    eng::Point culcContactPoint(float angle) const;

    // Moves the root to `node` at `point` of its space; with `mirror` the
    // rotation is mirrored.
    void ReplaceL(eng::Node* node, const eng::Point& point, bool mirror);
    // The same from a world point.
    void Replace(eng::Node* node, const eng::Point& world, bool mirror);

    void Speed(float speed) { mAnime.Speed(speed); }
    void SetFinishFrame() { mAnime.SetFinishFrame(); }
    void setAfterUpdateCallback(eng::Ref* target, SEL_SSPlayerCallback callback);
    // Runs `action` when the animation ends; at once without an animation.
    void setEndDelegate(eng::FiniteTimeAction* action);
    // True without an animation, else once it has played through at least once.
    bool IsPlayEnd() const;
    bool IsExistLine() const { return mLine != nullptr; }
    void ShowLine(bool show);

private:
    // Root (retained) at `z` on `parent` with the animation and brush holders,
    // and the hidden brush cut to `clip`.
    void MakeRoot(eng::Node* parent, int z, float brushScale, const eng::Point& brushOffset,
                  const eng::Rect& clip);

    eng::Sprite* mBrush = nullptr;
    eng::Sprite* mLine = nullptr;
    eng::Node* mRoot = nullptr;
    eng::Node* mBrushHolder = nullptr;
    eng::Size mBrushSize;
    eng::Node* mAnimeHolder = nullptr;
    CSSUtil::tLoadSet mAnime;
};

class CBattleBulletSprite : public CBattleScratchSprite {
public:
    // The bullet's z order in its parent.
    static constexpr int kBulletZ = 100;
    // Blink opacities of Hide.
    static constexpr uint8_t kDimOpacity = 100;

    // The bullet's picture `resource` at its brush scale and offset, scaled by
    // the bullet's scale; null without a bullet row. The two flags are not used.
    static std::unique_ptr<CBattleBulletSprite> Create(eng::Node* parent, const tBulletParamEx& bullet, bool,
                                                       bool, unsigned resource);
    static std::unique_ptr<CBattleBulletSprite> Create(eng::Node* parent, const CBulletMath& math, bool a,
                                                       bool b, unsigned resource) {
        return Create(parent, math.Bullet(), a, b, resource);
    }
    // The bullet drawn as a copy of `sprite` (a target's or monster's picture).
    static std::unique_ptr<CBattleBulletSprite> CreateFromSprite(eng::Node* parent, const CBulletMath& math,
                                                                 bool, bool, eng::Node* scaleNode,
                                                                 eng::Sprite* sprite);

    // With `rotate` position and angle, else the position only; then turned by
    // `spin`.
    void PosAngleR(const tPosAngle& pa, bool rotate, float spin);
    // Root scale = k x base scale.
    void AddScale(float k);
    float BaseScale() const { return mBaseScale; }
    // Blinks `times` over `duration` seconds, then hides.
    void AnimeBlink(float duration, unsigned times);
    // Every part of the animation white at opacity 100 (dim) or 255.
    void Hide(bool dim);
    void PrintHierarchy(eng::Node*) {}

private:
    float mBaseScale = 1.0f;
};
