// The battle's shell: the list of live bullets. It fires volleys (one bullet per entry of the record's
// layout), steps every bullet at a fixed 60 steps a second, drops bullets that ended or that a bomb
// controller took over, and keeps the base-point rule the camera and monsters aim by.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/CTime60.h"
#include "battle/tBattleGunPull.h"
#include "data/tCardParam.h"
#include "engine/base/Geometry.h"

namespace eng {
class Sprite;
}  // namespace eng
class CBattleBullet;
class CBattleDelegate;
class CBattleMoveAction;

class CBattleShell {
public:
    // Where the smallest-x search starts: wider than any battle map.
    static constexpr float kSmallestXStart = 2048.0f;
    // Record layout kind whose bullets start part-way along their path.
    static constexpr int kLayoutFlyWait = 5;
    // End states a step reports.
    enum nEnd : int32_t { kEndNone = 0, kEndHeld = 16, kEndGone = 19 };

    CBattleShell() = default;
    ~CBattleShell() { Terminate(); }
    CBattleShell(const CBattleShell&) = delete;
    CBattleShell& operator=(const CBattleShell&) = delete;

    // At each turn start: +1 on the player's turn, -1 on the enemy's.
    void Initialize(float direction);
    // One volley of the card's bullet `kind` (tCardParam::nBullet); `sizeRates` (two factors, may be
    // null) replace the bullet's size factors when a monster fires. With `aimL` (map space, the enemy's
    // aimed shot) a volley laid on the target is moved so that its first bullet begins there. Answers
    // the bullets fired.
    unsigned Fire(CBattleDelegate* mediator, const tCardParamEx& card, int kind, const tBattleGunPower& power,
                  const eng::Point& baseL, CBattleMoveAction* monster, eng::Sprite* sprite, uint8_t a,
                  uint8_t b, const float* sizeRates, const eng::Point* aimL = nullptr);
    void Update(float dt, CBattleDelegate* mediator);
    // Takes one reference of the bullet; during a step it joins after the step.
    void _PushBack(CBattleBullet* bullet);
    bool IsPlay() const { return !mBullets.empty() || !mPending.empty(); }
    void MemHit(const CBattleBullet* bullet);
    bool HitPoint(eng::Point* out) const;
    eng::Point BasePosL() const;
    // Largest y (from 0) and, with `largestX`, the largest x (from 0), else the smallest x (from 2048).
    static eng::Point CalcBasePosL(const std::vector<eng::Point>& points, bool largestX);
    void Terminate();
    void DebugDraw() const {}

    const std::vector<CBattleBullet*>& Bullets() const { return mBullets; }
    const std::vector<CBattleBullet*>& Pending() const { return mPending; }
    int32_t EndState() const { return mEndState; }
    uint32_t VolleyCount() const { return mVolley; }
    float Direction() const { return mDirection; }

private:
    void ReleaseAll();

    std::vector<CBattleBullet*> mBullets;
    std::vector<CBattleBullet*> mPending;
    bool mInStep = false;
    bool mHitRecorded = false;
    float mDirection = 1.0f;
    int32_t mEndState = kEndNone;
    eng::Point mHit;
    CTime60 mTime;
    // Never reset: volley tags are never reused.
    uint32_t mVolley = 0;
};
