// One fighter on the battle map (the player's ship, an enemy or rival ship, monsters without a hull, an
// island): its node tree, animations, sea effects and smoke, the scratch surface over its hull with the
// pictures under it, and the pieces other modules build (gun, scratch targets, monsters), reached through
// IBattleShipParts. Made by kind name through CBattleShipFactoryMethod ("normal"; "boss" is CBattleBoss).
// Implemented in CBattleShip.cpp (life, tree, animation, states), CBattleShip_Scratch.cpp (scratch
// surface, colouring, geometry and forwards).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/IAppFactoryObject.h"
#include "battle/CBattleBuff.h"
#include "battle/CBattleParticle.h"
#include "battle/CBattleShipCtrl.h"
#include "battle/CBattleShipEff.h"
#include "battle/CBattleShipPoint.h"
#include "battle/CSSFindAttach.h"
#include "battle/CScratch3.h"
#include "battle/CScratchBG.h"
#include "battle/IBattleShipParts.h"
#include "battle/tDefenceParam.h"
#include "data/tEnemyParam.h"
#include "engine/scene/Node.h"
#include "ssplayer/CSSUtil.h"

namespace eng {
class FiniteTimeAction;
}
class CAppSprite9;
class CBattleDelegate;
class CCClipNode;
class CCCustomSprite;
class IBattleScratchSprite;
class tQuestParam;
class tUserShipOne;
struct tShipCreate;

// The registry of ship makers by kind name.
class CBattleShipFactoryMethod {
public:
    static constexpr size_t kCapacity = 32;
    static bool RegistFactory(const CAppFactoryMethod* method) { return gTable.RegistFactory(method); }
    // Null (logged) for a kind nobody registered: the battle layer then leaves the slot empty. The ship
    // made is autoreleased and owned by its parent.
    static IAppFactoryObject* Create(const char* name, void* param) { return gTable.Create(name, param); }

private:
    static inline constinit TAppFactoryTable<kCapacity> gTable;
};

class CBattleShip : public eng::Node, public IAppFactoryObject, public CBattleShipPoint::IShip {
public:
    // Animations.
    enum nAnim : int32_t { kAnimWave = 0, kAnimMotion1 = 1, kAnimMotion2 = 2, kAnimSink = 3, kAnimNum = 4 };
    // States driven by the battle layer, the mediator and the cut scenes.
    enum nState : int32_t {
        kStateWave = 0,
        kStateSink = 1,
        kStateMotion1 = 2,
        kStateMotion2 = 3,
        kStateGunSetup = 4,
        kStateGunShot = 5,
        kStateGunHide = 6,
        kStateGun2 = 7,
        kStateGunRest = 8,
        kStateGunShot2 = 9,
        kStateScratch = 10,
        kStateStart = 11,
        kStateDark = 12,
        kStateLight = 13,
    };
    // Ship kinds (the enemy record's type).
    enum nKind : int32_t {
        kKindPlayer = 0,
        kKindEnemy = 1,
        kKindMonster = 2,
        kKindObject = 3,
        kKindIsland = 4,
        kKindFriend = 5,
        kKindMonsterShip = 6,
        kKindNoAnime = 7,
        kKindRival = 8,
    };
    // Bit sets of point types (CBattleShipCtrl::ePointType).
    static constexpr uint32_t kAllPointTypes = 0x1F;
    static constexpr uint8_t kAnimMaskAll = 0xFF;
    // Animation mask of monster-only ships: the wave loop and the sink.
    static constexpr uint8_t kAnimMaskMonsterOnly = 0x09;
    static constexpr int kUpdatePriority = 100;
    static constexpr float kZoomScale = 3.0f;
    static constexpr int kShaderDefault = 4;
    static constexpr int kShaderDark = 7;
    static constexpr int kShaderAlpha = 8;
    // Hull pictures are measured on a grid of this many units.
    static constexpr float kHullGrid = 16.0f;
    // Tags of the tree.
    static constexpr int kTagPosition = 0;
    static constexpr int kTagScale = 1;
    static constexpr int kTagFlip = 2;
    static constexpr int kTagClip = 3;
    static constexpr int kTagUpperPart = 32767;

    CBattleShip();
    ~CBattleShip() override;
    CBattleShip(const CBattleShip&) = delete;
    CBattleShip& operator=(const CBattleShip&) = delete;

    // Plays animation `a` when its mask bit is set; `end` (retained) runs when it ends.
    virtual void PlayAnime(int a, bool loop, eng::FiniteTimeAction* end);
    // The factory entry: a tShipCreate, or null (then nothing is built).
    bool Initialize(void* param) override;
    void Terminate() override;
    // Builds the scratch surface over the hull (nothing while it is built).
    virtual void ReInitializeScratch(float scale, bool withBackground, CScratch3::tScratchEnable* request);
    // Frees the scratch surface and the pictures under it.
    void ReTerminate() override;
    virtual eng::Point GunHeadW() const;
    virtual bool IsFireTiming() const { return true; }
    virtual void AutoHide() {}
    void update(float seconds) override;

    // Builds the ship (the boss overrides it with its own tree).
    virtual bool InitializeEx(eng::Node* parent, const tEnemyParamEx& record, const tUserShipOne* parts,
                              const eng::Point& position, float scale, bool facingLeft, bool playerSide,
                              const char* mapResourceId, const char* shipBaseId, const tQuestParam* quest);
    void ReInitializeDoubleScratch(int island);

    // Display and animation.
    void State(int state, eng::FiniteTimeAction* done, bool force);
    void PauseAnime(bool pause) { mAnimRunning = !pause; }
    void Show(bool show);
    bool IsShow() const;
    void WhiteBlink(bool on);
    void Shadow(bool on);
    void ElementColor(bool on);
    void ScratchShaderModeAlpha(bool on, float alpha);
    void ShowGun(bool show);
    bool IsShowGun() const;
    bool DidEnterBackground() const { return IsShow(); }
    void WillEnterForeground();

    // Geometry.
    eng::Point Position() const;
    void Position(const eng::Point& position);
    float PositionX() const { return Position().x; }
    void PositionX(float x);
    eng::Point PositionW() const;
    float Scale() const;
    // Sets the scale node; while scratching the ship-part offset node also undoes the scratch scale.
    void Scale(float scale, bool scratching);
    eng::Size Size() const;
    float ZoomScale() const { return mZoomScale; }
    float Height() const { return mHeight; }
    eng::Rect CollRect(const eng::Node* node) const;
    eng::Point CenterPosition(const eng::Node* node) const;
    eng::Rect CollRectW() const;
    eng::Rect getClipRect() const;
    eng::Point toShip2World(const eng::Point& hullPoint) const;
    eng::Point toPartSpace(const eng::Point& world) const;
    eng::Point AimPoint(const eng::Node* node, float unused);
    bool IsReverseLR() const { return mFacingLeft; }
    bool IsMonsterOnly() const { return mAnimMask == kAnimMaskMonsterOnly; }
    eng::Node* pNode() const { return mPositionNode; }
    eng::Node* pNodeA() const { return mArmourNode; }
    eng::Node* pNodeT() const { return mUpperPartNode; }
    CCClipNode* pNodeC() const { return mClipNode; }
    SSPlayer* pNodePlayer() const { return mShown.mpPlayer; }
    IBattleShipGun* Gun() const { return mGun; }
    // The bounding rectangle of the front layer's pictures (see culcRect in the source).
    eng::Rect culcRect(bool useMean, float grid) const;
    const eng::Rect& HullRect() const { return mHullRect; }

    // Gun.
    void Pull(float angle, float strength);
    void PullEnd();
    void ShowArrow(bool) {}

    // Scratch surface.
    bool Hit(const IBattleScratchSprite* sprite, int* budget);
    bool HitSprite9(CAppSprite9* line, uint8_t kind);
    bool UpdateHitted();
    void Heal(const eng::Point& world, CCCustomSprite* sprite, float radius, bool flag);
    void UpdateScratch(bool recount);
    void PrintAI() const;
    eng::Point PointAI();
    bool IsHitOpened(const eng::Point& hullPoint, uint8_t threshold) const;
    bool IsHitOpenedL(const eng::Point& local, uint8_t threshold) const override;
    bool IsHitOpenedW(const eng::Point& world, uint8_t threshold) const;
    eng::Point PointOpenPosL(const eng::Point& layoutPoint) const override;
    uint32_t Area() const;
    uint32_t MaxArea() const;
    float AreaRate() const;
    bool IsMaxArea() const { return Area() >= MaxArea(); }
    void ScratchIcon(uint32_t index, CScratchBG::nMode mode, IScratchIconAppear* mediator);
    eng::Sprite* ScratchIconSprite(uint32_t index) const;
    bool IsScratchReady() const { return mScratchReady; }
    CScratch3& Scratch() { return mScratch; }
    CScratchBG& ScratchBG() { return mScratchBG; }

    // Targets.
    void VisitPoints(CBattleDelegate* mediator, uint8_t threshold);
    bool IsAllPointOpened() const;
    int ScratchCheck(CBattleDelegate* mediator, int* index);
    bool ScratchBom(CBattleDelegate* mediator);
    bool ScratchItem(CBattleDelegate* mediator);
    bool IsScratchBom() const;
    bool IsScratchItem() const;
    void ResetScratchCombo();
    void ResetPoints();
    eng::Point ScratchPointW(int index) const;
    // Whether targets of that type count for this kind of ship.
    bool EffectivePoints(CBattleShipCtrl::ePointType type) const;
    static bool EffectivePoints(int kind, CBattleShipCtrl::ePointType type);

    // Weak point.
    bool IsHitWeak() const { return mWeakState == 1; }
    // True once after SetWeak.
    bool UpdateWeak();
    bool IsHitedWeak() const { return mWeakState != 0; }
    void SetWeak() { mWeakState = 1; }

    // Monsters.
    int HitMonster(const eng::Rect& bullet, tBulletParam::nMove move, nElement element,
                   CBattleDelegate* mediator, uint32_t* hits, uint32_t* firstHits, eng::Point* direction,
                   bool probe);
    void ProgressMonster(float seconds, CBattleDelegate* mediator);
    bool IsAttackMonster() const;
    bool UpdateMonster(CBattleDelegate* mediator);
    void ViewMonsterGauge(bool show);

    // Values.
    tDefenceParam DefenceParam() const;
    nElement BuffedElement();
    const tEnemyParamEx& Record() const { return mRecord; }
    tEnemyParamEx& Record() { return mRecord; }
    int Kind() const;
    bool IsPlayerSide() const { return mPlayerSide; }
    CBattleBuff& Buff() { return mBuff; }
    CBattleShipCtrl* Layout() const { return mLayout.get(); }
    IBattleShipTargets* Targets() const { return mTargets.get(); }
    IBattleShipMonsters* Monsters() const { return mMonsters.get(); }

    // Smoke.
    // Seconds to the next puff at the current area rate (one draw below a rate of 0.75).
    float CalcSmokeEffectCycyle() const { return CalcSmokeEffectCycyle(AreaRate()); }
    static float CalcSmokeEffectCycyle(float areaRate);
    void UpdateSmokeCycle();
    const CParticleEmitter& Smoke() const { return mSmoke; }

    // State and animation, for the battle and its tests.
    int32_t GetState() const { return mState; }
    int32_t CurrentAnime() const { return mCurrentAnime; }
    uint8_t AnimMask() const { return mAnimMask; }
    const CSSUtil::tLoadSet& AnimSet(int a) const { return mAnimSets[a]; }
    const CBattleShipEff& WaveEffect() const { return mWaveEffect; }
    const CBattleShipEff& SinkEffect() const { return mSinkEffect; }
    bool IsDarkBlink() const { return mDarkBlink; }
    int8_t ShaderIndex() const { return mShaderIndex; }
    uint8_t Alpha() const { return mAlpha; }
    unsigned ForegroundCallbackId() const { return mForegroundId; }
    unsigned BackgroundCallbackId() const { return mBackgroundId; }
    eng::Node* HullGroup() const { return mHull; }
    eng::Node* FrontLayer() const { return mFront; }
    eng::Node* MonsterLayer() const { return mMonsterLayer; }
    eng::Node* LayoutRoot() const { return mRoot; }
    eng::Node* FlipNode() const { return mFlipNode; }
    eng::Node* BodyNode() const { return mBodyNode; }

    // One "UI/w4.png" marker per layout point of that type, on the layout root.
    void ShowShipPointCtrl(CBattleShipCtrl::ePointType type);
    // Debug aids that draw nothing.
    void Test() {}
    void DebugDraw() {}
    void PrintHierarchy() {}

    void endCallback();
    void endCallbackToWave();
    void callbackSmokeBefore();
    void RemoveDelegate();

protected:
    // Loads the kind's animations.
    virtual void InitializeAnim(int kind);
    // Runs a done action once (retained for the call).
    static void RunAction(eng::FiniteTimeAction* action);
    // Keeps `action` (retained) as the end action, releasing the one before.
    void SetEndAction(eng::FiniteTimeAction* action);
    // The position node under the ship and the scale node under it, which every kind's tree hangs from.
    void MakePositionAndScaleNodes(const eng::Point& position, float scale);
    // The front layer's shader sprites.
    template <class F>
    void ForEachShaderSprite(F&& f) const;
    // Every shader sprite dark in the shadow colour, or back to the ship's own shader and opacity.
    void ShadeSprites(bool dark);
    // Gun state forward, or the done action at once without a gun.
    void GunState(int state, eng::FiniteTimeAction* done, bool force);
    void ReleaseNodes();

    tEnemyParamEx mRecord;
    CBattleShipEff mWaveEffect;
    CBattleShipEff mSinkEffect;
    // Retained through its node while held.
    IBattleShipGun* mGun = nullptr;
    eng::Node* mPositionNode = nullptr;
    eng::Node* mBodyNode = nullptr;
    eng::Node* mSmokeOriginNode = nullptr;
    eng::Node* mArmourNode = nullptr;
    eng::Node* mUpperPartNode = nullptr;
    eng::Node* mScaleNode = nullptr;
    eng::Node* mFlipNode = nullptr;
    CCClipNode* mClipNode = nullptr;
    eng::Node* mGunHeadFallback = nullptr;
    CSSFindAttach mFollower;
    eng::Node* mShipPartOffsetNode = nullptr;
    eng::Node* mOffsetParentNode = nullptr;
    CScratch3 mScratch;
    CScratchBG mScratchBG;
    bool mFacingLeft = false;
    bool mGunShotEffect = true;
    uint8_t mAnimMask = 0;
    bool mAnimRunning = true;
    bool mHitThisTurn = false;
    int32_t mState = 0;
    bool mScratchReady = false;
    eng::Rect mHullRect;
    CParticleEmitter mSmoke;
    bool mSmokeEnabled = true;
    bool mHasSmoke = false;
    bool mClipAtSink = true;
    bool mDarkBlink = false;
    bool mPlayerSide = false;
    int32_t mWeakState = 0;
    float mScratchScale = 1.0f;
    float mZoomScale = kZoomScale;
    float mHeight = 0.0f;
    // A copy of set 0: never released through this copy.
    CSSUtil::tLoadSet mShown;
    CBattleBuff mBuff;
    std::unique_ptr<CBattleShipCtrl> mLayout;
    eng::Node* mRoot = nullptr;
    eng::Node* mHull = nullptr;
    eng::Node* mBack = nullptr;
    eng::Node* mFront = nullptr;
    eng::Node* mMonsterLayer = nullptr;
    unsigned mForegroundId = 0;
    // The background handler's id, where one is registered (the boss); released with the other.
    unsigned mBackgroundId = 0;
    uint8_t mAlpha = 255;
    int8_t mShaderIndex = kShaderDefault;
    std::array<CSSUtil::tLoadSet, kAnimNum> mAnimSets;
    bool mBackToWave = false;
    int32_t mCurrentAnime = -1;
    eng::FiniteTimeAction* mEndAction = nullptr;
    std::unique_ptr<IBattleShipTargets> mTargets;
    std::unique_ptr<IBattleShipMonsters> mMonsters;
};
