// The explosions of a bullet: tBomCreateParam (what one explosion is made from), CBattleBom (a picture
// with a scratching shape that bites the defender's hull once, hitting monsters and chaining lying bombs)
// and CBattleBomUtil (one side's live and finished explosions and the done call of a wave).
#pragma once

#include <cstdint>
#include <vector>

#include "battle/CBCBase.h"
#include "battle/CBattleScratchSprite.h"
#include "battle/IBattleBomUtil.h"
#include "battle/tDefenceParam.h"
#include "data/tBulletParam.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class FiniteTimeAction;
}  // namespace eng
class CBattleDelegate;
struct tBattleBuffResult;

struct tBomCreateParam {
    tBomCreateParam() = default;
    tBomCreateParam(eng::Node* node, const eng::Point& point, const tBulletParamEx& bullet,
                    const tDefenceParam& defence, bool chained, uint32_t monsterMask, float scale,
                    float delay, const tBattleBuffResult* attack, const tBattleBuffResult* defenceBuff)
        : mNode(node),
          mPoint(point),
          mBullet(bullet),
          mDefence(defence),
          mChained(chained),
          mMonsterMask(monsterMask),
          mScale(scale),
          mDelay(delay),
          mAttack(attack),
          mDefenceBuff(defenceBuff) {}

    eng::Node* mNode = nullptr;
    eng::Point mPoint;  // map space
    tBulletParamEx mBullet;
    tDefenceParam mDefence;
    bool mChained = false;
    // The exploding bullet's give mask without the bits of its take mask.
    uint32_t mMonsterMask = 0;
    float mScale = 1.0f;
    float mDelay = 0.0f;  // seconds
    const tBattleBuffResult* mAttack = nullptr;
    const tBattleBuffResult* mDefenceBuff = nullptr;
};

class CBattleBom : public eng::Node, public CBattleScratchSprite {
public:
    // Below this a delay counts as none, seconds.
    static constexpr float kMinDelay = 0.0001f;
    static constexpr int kPictureZ = 500;
    static constexpr unsigned kFixFpsBom = 16;
    static constexpr const char* kEffectBom = "bom";
    static constexpr const char* kEffectRare = "rare";
    static constexpr const char* kBomEffect = "ef820";
    static constexpr float kBomEffectScale = 0.5f;
    static constexpr int kBomEffectZ = 300;

    // Creates the explosion when its wait is over.
    class CEffect : public CBCBase {
    public:
        static CEffect* create(CBattleBom* bom, const tBomCreateParam& param, unsigned chain,
                               eng::FiniteTimeAction* done);
        ~CEffect() override;
        void Start() override;

    private:
        CBattleBom* mBom = nullptr;
        tBomCreateParam mParam;
        unsigned mChain = 0;
        eng::FiniteTimeAction* mDone = nullptr;
    };

    static CBattleBom* create();
    ~CBattleBom() override;

    // The picture's node, or null while creation waits for its delay.
    eng::Node* Create(const tBomCreateParam& param, unsigned chain, eng::FiniteTimeAction* done);
    // The bite, once.
    void Clip();
    bool IsClipped() const { return mClipped; }
    bool IsWaiting() const { return mWaiting; }
    void HitMonster(CBattleDelegate* mediator);
    void Terminate();

    uint16_t Chain() const { return mChain; }
    uint32_t MonsterMask() const { return mMonsterMask; }
    nElement Element() const { return mElement; }

private:
    void _Create(const tBomCreateParam& param, unsigned chain, eng::FiniteTimeAction* done);

    eng::Node* mPicture = nullptr;
    uint32_t mMonsterMask = 0;
    uint16_t mChain = 0;
    bool mClipped = true;
    bool mWaiting = false;
    bool mFixFps = false;
    nElement mElement = kElementNone;
};

class CBattleBomUtil final : public IBattleBomUtil {
public:
    CBattleBomUtil() = default;
    ~CBattleBomUtil() override { Terminate(); }
    CBattleBomUtil(const CBattleBomUtil&) = delete;
    CBattleBomUtil& operator=(const CBattleBomUtil&) = delete;

    void Initialize(eng::FiniteTimeAction* done) override;
    void Create(const tBomCreateParam& param) override;
    // The same, answering the new bomb's picture node (null while it waits).
    eng::Node* CreateBom(const tBomCreateParam& param);
    bool IsBusy() const override { return !mLive.empty() || !mFinished.empty(); }
    // Releases the finished bombs.
    void Update() override;
    void ReleaseAll() override;
    void Terminate();
    void ResetChain() { mChain = 0; }
    void FinishCallback(CBattleBom* bom);

    const std::vector<CBattleBom*>& Live() const { return mLive; }
    const std::vector<CBattleBom*>& Finished() const { return mFinished; }
    uint32_t ChainCount() const { return mChain; }

private:
    static void Release(CBattleBom* bom);

    // Growable: a big chain may have more than 128 explosions alive or finished at once. Each holds one
    // reference.
    std::vector<CBattleBom*> mLive;
    std::vector<CBattleBom*> mFinished;
    eng::FiniteTimeAction* mDone = nullptr;
    uint32_t mChain = 0;
};
