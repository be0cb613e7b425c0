// The cannon drawn on a ship: a small node tree with the cannon's animation,
// turned while the player pulls it back, playing its set-up and shot animations
// with their effects and sounds, and answering where its muzzle is and how a
// touch pulls away from it. Ships drive it through numbered states and reach it
// through IBattleShipGun, whose maker this module registers at program start.
#pragma once

#include <array>
#include <cstdint>

#include "battle/CSSFindAttach.h"
#include "battle/IBattleShipParts.h"
#include "battle/tBattleGunPull.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "ssplayer/CSSUtil.h"

namespace eng {
class FiniteTimeAction;
}  // namespace eng

// The gun's set-up record: a name and five numbers (the ships pass "gun", 64,
// 64, 64, 430, 84).
struct tGunParam {
    const char* mName = nullptr;
    std::array<float, 5> mValue{};
};

class CBattleGun : public eng::Node, public IBattleShipGun {
public:
    enum nState : int32_t {
        kStateConstructed = -3,
        kStateBack = -2,
        kStateHide = -1,
        kStateSetup = 0,
        kStateShot = 1,
        kStateRest = 2,
        kStateShot2 = 3,
    };
    static constexpr const char* kAnimeFiles[3] = {"motion/cn00_00_anime.ssba", "motion/cn00_01_anime.ssba",
                                                   "motion/cn00_02_anime.ssba"};
    static constexpr const char* kImageFolder = "tex";
    static constexpr const char* kBarrelPart = "sh_cann02";
    static constexpr const char* kMuzzlePart = "part_4";
    static constexpr const char* kSeShot = "Sound/se/SE_SHOT.mp3";
    static constexpr const char* kSeSetup = "Sound/se/SE_SETUP_ATTACK.mp3";
    static constexpr const char* kEffectShot = "ef700";
    static constexpr const char* kEffectShot2 = "ef701";
    static constexpr const char* kEffectSetup = "ef800";
    static constexpr const char* kEffectDon = "ef810";
    // The set-up effect stands this far below the muzzle.
    static constexpr float kSetupEffectY = -80.0f;
    static constexpr int kUpdatePriority = 1;
    static constexpr int kPlayerZ = 100;
    static constexpr int kMuzzleZ = 200;
    static constexpr int kEffectZ = 1000;
    static constexpr int kDonZ = 300;
    static constexpr float kDonScale = 0.5f;
    // A touch nearer than this to the gun pulls nothing.
    static constexpr float kMinPullDistance = 1.0f;

    // Made, added to `parent` and autoreleased; the float, the second point and
    // the integer are not used.
    static CBattleGun* Create(const tGunParam& param, eng::Node* parent, const eng::Point& base,
                              bool facingLeft, float, const eng::Point&, bool animated, int);
    // The ship's maker: a gun made from the ship's request.
    static IBattleShipGun* MakeForShip(const IBattleShipGun::tRequest& request);
    bool Initialize(const tGunParam& param, eng::Node* parent, const eng::Point& base, bool facingLeft, float,
                    const eng::Point&, bool animated, int);
    ~CBattleGun() override;

    void update(float dt) override;
    void Rotate(float degrees);
    void UpdateRotate();
    // Facing left the angle is mirrored: positive gives 0, others -180 - value.
    float CalcRotate(float degrees) const;
    void Pull(float radians, float) override;
    void PullEnd(bool rest) override;
    tBattleGunPull GetPullDistance(const eng::Point& touch, const eng::Point& reference) const;
    // From the muzzle's world position.
    tBattleGunPull GetPullDistance(const eng::Point& touch) const;
    eng::Point GunHeadW() const override;
    void Show(bool show) override;
    bool IsShow() const override;
    // Acts when forced or when the state changes; otherwise only runs `done` at
    // once.
    void State(nState state, eng::FiniteTimeAction* done, bool force);
    // The ship's numbered states (-2 .. 3); others only set the state and run `done`.
    void State(int state, eng::FiniteTimeAction* done, bool force) override {
        State(static_cast<nState>(state), done, force);
    }
    void PlayAnime(int state, eng::FiniteTimeAction* done);
    void EffectDon() override;
    void Terminate() override;
    eng::Node* GetNode() override { return this; }
    void DebugDrawNode() {}

    nState GetState() const { return mState; }
    float Angle() const { return mAngle; }
    float Direction() const { return mDirection; }
    int CurrentAnime() const { return mCurrentAnime; }
    bool IsTurnEnabled() const { return mTurnEnabled; }
    unsigned SetupEffect() const { return mSetupEffect; }
    eng::Node* Barrel() const { return mBarrel; }
    eng::Node* MuzzleNode() const { return mMuzzle; }
    eng::Node* TurnNode() const { return mTurn; }
    const CSSUtil::tLoadSet& Anime(int index) const { return mAnime[index]; }
    const tGunParam& Param() const { return mParam; }

private:
    // Runs a done action once (update with 1.0) and lets it go.
    static void RunAction(eng::FiniteTimeAction* action);
    // The shown animation ended: the barrel turns again and the pending action
    // runs.
    void endCallback();
    void ReleasePending();

    eng::Point mBase;
    eng::Node* mMirror = nullptr;
    eng::Node* mBody = nullptr;
    eng::Node* mBarrel = nullptr;
    // Looks for the barrel part until it is found (again after each animation
    // change).
    CSSFindNode mBarrelFinder;
    eng::Node* mMuzzle = nullptr;
    eng::Node* mTurn = nullptr;
    eng::Node* mEffectNode = nullptr;
    tGunParam mParam;
    nState mState = kStateConstructed;
    float mDirection = 1.0f;
    int mCurrentAnime = -1;
    float mAngle = 0.0f;
    unsigned mSetupEffect = 0;
    bool mAnimated = false;
    bool mTurnEnabled = true;
    bool mFacingLeft = false;
    std::array<CSSUtil::tLoadSet, 3> mAnime;
    eng::FiniteTimeAction* mPending = nullptr;
};
