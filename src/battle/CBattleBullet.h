// One shot in flight: it waits for its place in the volley, flies its trajectory, meets shields, monsters
// and the defender's hull through the mediator, scratches until its power is spent and then explodes,
// lies on the hull, shields, heals, splits or fades as its record says. Reference counted; the shell or a
// bomb controller holds it.
#pragma once

#include <cstdint>
#include <memory>

#include "app/CAppEasyTimer.h"
#include "battle/CBattleBulletMp.h"
#include "battle/CBattleParticle.h"
#include "battle/CBattleScratchSprite.h"
#include "battle/CBulletMath.h"
#include "battle/IBattleBomUtil.h"
#include "battle/tBattleGunPull.h"
#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
class CBattleBomCtrl;
class CBattleDelegate;
class CBattleMoveAction;
class CBattleSpecialSkillBase;
class CEffect;

class CBattleBullet : public eng::Ref, public IBattleWaitingBullet {
public:
    enum nState : int32_t {
        kStateNone = 0,
        kStateWait = 1,
        kStateFireWait = 2,
        kStatePlay = 3,
        kStateFly = 4,
        kStateStay = 5,
        kStateShield = 6,
        kStateBoundShield = 7,
        kStateBom = 8,
        kStateChainBom = 9,
        kStateFade = 10,
        kStateFadeMonster = 11,
        kStateShieldBreak = 12,
        kStateBoundShieldHit = 13,
        kStateErase = 14,
        kStateSink = 15,
        kStateHeld = 16,
        kStateSkill = 17,
        kStateHealWait = 18,
        kStateEnd = 19,
        kStateMonster = 20,
    };
    enum nFlagBit : uint32_t { kFlagHide = 1, kFlagBoundShield = 2 };
    enum nHitTimer : int { kHitFirst = 0, kHitLight = 1, kHitStrong = 2 };
    // Monster reactions.
    enum : int32_t { kReactionEnd = 1, kReactionBom = 3 };

    static constexpr float kStep = 1.0f / 60.0f;
    // Sea lines of the map (y, map units): below the low one a bullet sinks at once; the high one is the
    // surface it splashes on.
    static constexpr float kSeaLow = 210.0f;
    static constexpr float kSeaHigh = 410.0f;
    static constexpr float kSinkSeconds = 0.1f;
    // Screen area a flying bullet is kept in (world units): a quarter of the 1136 x 640 design screen
    // beyond each side and above.
    static constexpr float kScreenLeft = -284.0f;
    static constexpr float kScreenRight = 1420.0f;
    static constexpr float kScreenBottom = 0.0f;
    static constexpr float kScreenTop = 800.0f;
    // How far behind its left edge a bullet is tested against the map's left limit.
    static constexpr float kLeftMargin = 100.0f;
    // Below this frame time a monster reaction keeps waiting (a hit stop runs), seconds.
    static constexpr float kReactionMinDt = 0.005f;
    // A trajectory life shorter than this means none, seconds.
    static constexpr float kMinLife = 0.1f;
    // Vertical accelerations above this do not report a rising path.
    static constexpr float kRisingAccel = -1e-7f;
    // Flight start along the wave curve (length 32 at a 1/24 step).
    static constexpr float kFirstLength = 32.0f;
    static constexpr float kFirstLengthStep = 1.0f / 24.0f;
    static constexpr float kFadeSeconds = 0.7f;
    static constexpr unsigned kFadeBlinks = 7;
    static constexpr float kStayEffectScale = 0.25f;
    static constexpr int kStayEffectZ = 110;
    static constexpr int kTrailZ = 50;
    static constexpr int kHitParticleZ = 99;
    static constexpr int kHitEffectZ = 110;
    // Hit particles last the slow-down minus this, but at least kMinHitParticle, seconds.
    static constexpr float kHitParticleShorter = 0.3f;
    static constexpr float kMinHitParticle = 0.1f;
    // Animation speed while slowed down.
    static constexpr float kSlowAnimeSpeed = 2.0f;
    static constexpr const char* kFireNotification = "btl_gunfire";

    // Initialised and autoreleased, then retained: the caller owns one reference. Null when the bullet
    // has no record.
    static CBattleBullet* create(CBattleDelegate* mediator, const tCardParamEx& card,
                                 const tBulletParamEx& bullet, const tBattleGunPower& power,
                                 const eng::Point& baseL, float delay, float flyWaitRate,
                                 CBattleMoveAction* monster, eng::Sprite* sprite);

    CBattleBullet() = default;
    ~CBattleBullet() override;
    CBattleBullet(const CBattleBullet&) = delete;
    CBattleBullet& operator=(const CBattleBullet&) = delete;

    bool Initialize(CBattleDelegate* mediator, const tCardParamEx& card, const tBulletParamEx& bullet,
                    const tBattleGunPower& power, const eng::Point& baseL, float delay, float flyWaitRate,
                    CBattleMoveAction* monster, eng::Sprite* sprite);
    void Progress(float dt, CBattleDelegate* mediator);
    void State(nState state, CBattleDelegate* mediator);
    nState GetState() const { return mState; }
    nState PreviousState() const { return mPrevState; }
    void StateShieldBreak(CBattleDelegate* mediator, nElement element);
    void StateChainBom(CBattleDelegate* mediator);
    // IBattleWaitingBullet: a second end does nothing.
    void StateEnd() override;
    void setTag(int tag) override { mTag = tag; }
    eng::Ref* WaitingRef() override { return this; }
    void LeftByCtrl() override { mCtrl = nullptr; }
    int getTag() const { return mTag; }
    bool IsFlag(uint32_t bit) const { return (mFlags & bit) != 0; }
    void IsFlag(uint32_t bit, bool on) { mFlags = on ? (mFlags | bit) : (mFlags & ~bit); }

    eng::Rect CollRect(const eng::Node* node) const;
    eng::Point HeadPosition(const eng::Node* node) const;
    eng::Point PositionL() const;
    eng::Point BasePositionL() const { return mSprite ? mBase : eng::Point(); }
    void MemHit(const eng::Point& point);
    bool HitPoint(eng::Point* out) const;
    void BoundBullet(const eng::Point& direction);
    void ReCreateSprite(unsigned index);
    void Terminate();

    CBattleBulletSprite* Sprite() const { return mSprite.get(); }
    const tBulletParamEx& Bullet() const { return mBullet; }
    const tCardParamEx& Card() const { return mCard; }
    const CBulletMath& Math() const { return mMath; }
    const CAppEasyTimer& Timer() const { return mTimer; }
    CBattleBomCtrl* HoldingCtrl() const { return mCtrl; }
    float FlightTime() const { return mFlightTime; }
    float SpeedRate() const { return mSpeedRate; }
    float SlowDown() const { return mSlowDown; }
    int StepHit() const { return mStepHit; }
    unsigned ScratchBudget() const { return static_cast<unsigned>(mScratchBudget); }
    int32_t Reaction() const { return mReaction; }
    bool IsSeen() const { return mSeen; }
    CBattleSpecialSkillBase* Skill() const { return mSkill; }

    // The first-bomb state of this record.
    nState FirstBomState() const;

private:
    void _StateFirstBom(CBattleDelegate* mediator) { State(FirstBomState(), mediator); }
    void StartStateEnd();
    void StartStateBom(CBattleDelegate* mediator, bool chained);
    void StartFade(CBattleDelegate* mediator, bool hitEffect, bool removeTrail);
    void _UpdateBullet(CBattleDelegate* mediator);
    bool HitShip(CBattleDelegate* mediator, bool* scratched);
    void SpeedDown(nHitTimer timer);
    void HitEffect(CBattleDelegate* mediator, const char* effect, const char* particle);
    void ScaleOverTime();
    void StopSounds();
    void ReleaseSprite();
    void ReleaseEffects();
    void LeaveCtrl();
    void ReleaseSkill();
    void callbackAfterUpdate(SSPlayer* player);

    int32_t mReaction = 0;
    CBulletMath mMath;
    tBattleGunPower mPower;
    tCardParamEx mCard;
    tBulletParamEx mBullet;
    CBattleBulletMp mMp;
    CAppEasyTimer mTimer;
    nState mState = kStateNone;
    nState mAfterFire = kStateFly;
    nState mPrevState = kStateNone;
    float mFireWait = 0.0f;
    uint32_t mCardAttack = 0;
    int mScratchBudget = 0;
    int mTag = 0;
    int mStepHit = 0;
    bool mSeen = false;
    bool mAboveSea = false;
    eng::Point mBase;
    eng::Point mMonsterDir{1.0f, 0.0f};
    CBattleBomCtrl* mCtrl = nullptr;
    std::unique_ptr<CBattleBulletSprite> mSprite;
    bool mHitRecorded = false;
    eng::Point mHit;
    // Retained; its effects' end calls hold it too.
    CBattleSpecialSkillBase* mSkill = nullptr;
    float mTime = 0.0f;
    float mFlightTime = 0.0f;
    float mAngle = 0.0f;
    uint32_t mGiveMask = 0;
    uint32_t mTakeMask = 0;
    uint32_t mFlySe = 0;
    uint32_t mScratchSe = 0;
    CBattleParticle mTrail;
    CBattleParticle mHitParticles[3];
    CEffect* mHitEffect = nullptr;
    float mSlowDown = -1.0f;
    float mSpeedRate = 1.0f;
    float mFadeTime = 0.0f;
    bool mFirstHullHit = false;
    uint32_t mFlags = 0;
    // Kept so that a second end, or one from inside a controller, does nothing.
    bool mEnded = false;
};
