// The stretched band drawn between the gun and the finger while the player
// pulls, and the blinking dot shown instead when the finger rests on the gun.
// Both blink together.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

class CAppSprite9;
class CEffect;
namespace eng {
class Node;
class Sprite;
}  // namespace eng

class CBattlePullEffect {
public:
    static constexpr const char* kPicture = "UI/pull.png";
    // Closer than this the finger is on the gun: the dot shows instead of the
    // band.
    static constexpr float kOnGunDistance = 0.1f;
    // The dot's scale in the follow layout (no sliding cut-in).
    static constexpr float kDotScale = 4.0f;
    // Each half of the blink (seconds) and how often it repeats (as good as
    // forever).
    static constexpr float kBlinkHalf = 0.25f;
    static constexpr unsigned kBlinkTimes = 32767;

    CBattlePullEffect() = default;
    ~CBattlePullEffect() { Terminate(); }
    CBattlePullEffect(const CBattlePullEffect&) = delete;
    CBattlePullEffect& operator=(const CBattlePullEffect&) = delete;

    void Initialize(eng::Node* parent);
    // The dot at the gun when the finger is on it, else the band from the gun to
    // the finger.
    void Position(const eng::Point& gun, const eng::Point& touch);
    // The band takes the dot's blink.
    void Update();
    void Show(bool show);
    void Hide();
    void Terminate();

    CAppSprite9* Band() const { return mBand; }
    eng::Sprite* Dot() const { return mDot; }
    bool IsAnimating() const { return mAnimating; }

private:
    // Starts the blink once after each hide.
    void _Anim();
    void _VisibleSp0(bool visible);
    void _VisibleSp1(bool visible);
    void _VisibleEff(bool, const eng::Point&) {}
    // A fresh blink on the dot: to 0 and back, repeated.
    void RunBlink(uint8_t from);

    CEffect* mEffect = nullptr;
    CAppSprite9* mBand = nullptr;
    eng::Sprite* mDot = nullptr;
    bool mAnimating = false;
};
