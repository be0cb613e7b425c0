// The one screen layer of a battle: it owns every battle object (map, camera, ships, cockpit, cut
// scenes, mediator, shots, effects, enemy AI), keeps one slot per ship (the player and a ring of eight
// enemy waves), runs the turn state machine from its per-frame update and tears everything down when the
// battle ends. The set-up, slots and tear-down live in CBattleLayer2.cpp; the state machine, the enemy AI,
// the menu observer with the skill window, and touch aiming in the CBattleLayer2_*.cpp files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CAppArray.h"
#include "battle/CBattleBulletLine.h"
#include "battle/CBattleBulletView.h"
#include "battle/CBattleDamage.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMapScroll.h"
#include "battle/CBattlePullCharacter.h"
#include "battle/CBattlePullEffect.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleScratchInfo.h"
#include "battle/CBattleScratchItem.h"
#include "battle/CBattleShell.h"
#include "battle/CBattleSpeed.h"
#include "battle/CBattleUIDelegate.h"
#include "battle/CScratchState.h"
#include "battle/tBattleGunPull.h"
#include "battle/tShipCreate.h"
#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "data/tEnemyParam.h"
#include "effect/CNodeContainer.h"
#include "engine/base/Geometry.h"
#include "engine/input/GestureLayer.h"
#include "engine/scene/Node.h"

namespace eng {
class Ref;
}
class CAppModalUI2;
#include "battle/CBattleBomCtrl.h"
class CBattleCockpit0;
class CBattleCut;
class CBattleMap;
class CBattleShip;

class CBattleLayer2 : public eng::GestureLayer {
public:
    // Ring entries of enemy waves: the enemy of wave w lives in entry w mod kEnemySlots.
    static constexpr int kEnemySlots = 8;
    // Distance between the two ships as they are made, map units.
    static constexpr float kMakeDistance = 430.0f;
    // Both ships stand this far below the map centre, map units.
    static constexpr float kShipLowering = -230.0f;
    // Every effect made during the battle carries this tag, so the end can remove them all.
    static constexpr int kEffectTag = 8000;
    // The states (see the state machine's file): 1 is also "none pending".
    static constexpr int kStateNone = 1;

    // One ship of the battle. The first twelve fields are the maker's record.
    struct tShipSlot {
        tShipCreate mCreate;
        // The copy the turn logic reads.
        CAppArray<tCardParamEx, 6> mBattleCards;
        // Bit i: card i has fired in the current volley cycle.
        uint32_t mUsedMask = 0;
        uint32_t mAllMask = 0;
        // Enemy: turns left before its next attack; 0 on the player's side.
        int16_t mTurnCount = -1;
        int8_t mSelected = 0;
        int8_t mCardCount8 = 0;
        // The card whose skill is being fired, -1 none.
        int32_t mSkillCard = -1;
        int32_t mSkillFull[6] = {};
        int32_t mSkillLeft[6] = {};
        int32_t mCardCount = 0;
        CBattleShip* mShip = nullptr;
        std::unique_ptr<CBattleBomCtrl> mBomA;
        std::unique_ptr<CBattleBomCtrl> mBomB;
        // 0 player, 1 enemy.
        int32_t mSide = 0;
        float mChainRate = 0.0f;

        void Clear();
    };

    // The enemy's brain: a node so that its actions stop with the layer's.
    class CBattleAIx : public eng::Node {
    public:
        static CBattleAIx* create(CBattleLayer2* layer);
        // Aims the enemy's selected card at the player's ship and fires it.
        bool StartShot();
        // A monster starts its attack, or counts it down; true when something started.
        bool StartMonster(CBattleDelegate* mediator);

        CBattleLayer2* mLayer = nullptr;
        // In map space.
        eng::Point mAimPoint;
    };

    // What the cockpit asks of the layer.
    class CBattleUIDelegateEx final : public CBattleUIDelegate {
    public:
        explicit CBattleUIDelegateEx(CBattleLayer2* layer) : mLayer(layer) {}
        unsigned BattleRound() const override;
        unsigned BattleCntMaxNT() const override;
        void CallbackRapid(bool on) override;
        void CallbackSkill(unsigned card) override;
        CAppArray<tCardParamEx, 6> CardS(unsigned side) const override;
        eng::Point GunHeadW(unsigned side) const override;
        unsigned SelectedCard(unsigned side) const override;
        void setPullChara(unsigned card) override;
        unsigned ShipHitPoint(unsigned side) const override;

        CBattleLayer2* mLayer = nullptr;
    };

    static CBattleLayer2* gInstance;

    static CBattleLayer2* create();
    CBattleLayer2();
    ~CBattleLayer2() override;

    // Builds the battle of that quest and rank and enters the first state two frames later.
    bool Initialize(const char* questId, int rank);
    // Tears everything down; a second call does nothing.
    void Terminate();
    // Places both ships for the current wave; re-initialises camera and cut scenes.
    void ResetLengthTo(bool unused);

    void update(float dt) override;
    bool xtTouchesBegan(const eng::Point& point) override;
    void xtTouchesMoved(const eng::Point& point) override;
    void xtTouchesEnded(const eng::Point& point) override;

    // The turn state machine.
    void State(int state);
    void StateA(int state, unsigned delay = 0);
    void StartCut(int state, bool viaStateA);
    void callbackFinishCut();
    void callbackFinishBattleWin();
    void callbackContinueProc();
    void _TutorialView();
    void NextBullet(int side);
    // The enemy's turn passes without an immediate shot.
    void UpdateAI_NotStart();

    // The cockpit's menu and the skill window.
    void MenuOvserver(eng::Ref* command);
    void callbackRetire();
    void callbackContinue();
    void ToStateSkillBefore(int card);
    void callbackSkill(eng::Ref* sender);
    void callbackCloseSkillWindow(eng::Ref* sender);
    void CloseSkillWindow();

    // Touch aiming.
    bool TouchProc(int state, const char* phase, const eng::Point& point);
    CBattleBulletLine::tUpdateResult UpdateAim(const tBattleGunPull& pull, float* heightOut = nullptr,
                                               float x = 0.0f);

    // The player's slot, the current wave's enemy slot, and the two choices by turn side.
    tShipSlot& PlayerSlot() { return mSlots[0]; }
    tShipSlot& EnemySlot();
    const tShipSlot& EnemySlot() const { return const_cast<CBattleLayer2*>(this)->EnemySlot(); }
    // The player's slot when the side is below 1, else the current enemy's.
    tShipSlot& ShooterSlot() { return mTurnSide < 1 ? PlayerSlot() : EnemySlot(); }
    // The player's slot when the side is 1, else the current enemy's.
    tShipSlot& TargetSlot() { return mTurnSide == 1 ? PlayerSlot() : EnemySlot(); }
    // Ring entry `ring` (0..7) of the enemy slots.
    tShipSlot& EnemyRing(int ring) { return mSlots[1 + ring]; }

    // Makes ring entry `ring` for wave `wave` of `quest` (hidden ship, fresh bomb controllers).
    void MakeEnemySlot(int ring, const tQuestParam* quest, int wave, int rank);
    // Releases the slot's bombs, deletes its controllers and removes its ship.
    void ReleaseSlot(tShipSlot& slot);
    // A duel: the quest's first enemy has type 8. A friendship battle: type 5 or 8.
    bool IsDuel() const;
    bool IsFriendship() const;

    CBattleMap* Map() const { return mMap; }
    CBattleCockpit0* Cockpit() const { return mCockpit; }
    CBattleCut* Cut() const { return mCut; }
    CBattleDelegate* Mediator() const { return mDelegate.get(); }
    CBattleMapScroll& Camera() { return mScroll; }
    CBattleShell& Shell() { return mShell; }
    CBattleAIx* AI() const { return mAI; }
    const tQuestParam* Quest() const { return mQuest; }

private:
    // The state's own work of one frame (the state machine's file).
    void UpdateState(float dt);
    void RegistSlot(tShipSlot& slot, const tShipCreate& made, int side);
    void FillSlot(tShipSlot& slot, const tShipCreate& made, int side);

public:
    // Members in the order the battle keeps them; the state machine, AI, menu and touch files use them.
    CBattleWeakEffect mWeakEffect;
    std::unique_ptr<CBattleUIDelegateEx> mUIDelegate;
    CBattleMap* mMap = nullptr;
    CBattleCockpit0* mCockpit = nullptr;
    CBattleCut* mCut = nullptr;
    CAppModalUI2* mSkillWindow = nullptr;
    int32_t nState = kStateNone;
    int32_t mPendingState = kStateNone;
    int32_t mPendingFrames = 0;
    int32_t mMoveCount = 0;
    tBattleGunPull mPull;
    std::unique_ptr<CBattleDelegate> mDelegate;
    CBattleBulletLineEx mBulletLine;
    CBattleBulletView mBulletView;
    CBattleShell mShell;
    CBattleSpeed mSpeed;
    CBattleResource mResource;
    CBattleScratchItem mScratchItem;
    CBattleCombo mCombo;
    CCNodeAnimeContainer mContainer;
    bool mPullEffectShown = false;
    bool mCutScratchItem = false;
    float mMaxPull = 0.0f;
    float mPullLength = 0.0f;
    int32_t mDuelFirst = -1;
    uint32_t mTurnFlags = 0;
    float mAimAngle = 0.0f;
    tShipSlot mSlots[1 + kEnemySlots];
    bool mRapid = false;
    CBattlePullEffect mPullEffect;
    CBattlePullCharacter mPullCharacter;
    CScratchState mScratchState;
    CBattleMapScroll mScroll;
    int32_t mFresh = 0;
    int32_t mScratchDone = 0;
    const char* mQuestId = nullptr;
    int32_t mRank = 0;
    int32_t mSavedEffectTag = -1;
    eng::Node* mSavedEffectBase = nullptr;
    eng::Point mTouchStart;
    eng::Point mTouchPoint;
    eng::Point mAimPoints[2];
    float mAimHeight = 0.0f;
    bool mCutRunning = false;
    bool mCutViaStateA = false;
    bool mEnemyFirst = false;
    bool mFirstTurnOfWave = false;
    int32_t mCutState = kStateNone;
    // -1 before the first turn of a wave, 0 the player's turn, 1 the enemy's.
    int32_t mTurnSide = 0;
    int32_t mChainCount = 0;
    int32_t mTargetHpBefore = 0;
    float mTargetAreaBefore = 0.0f;
    int32_t mWaveIndex = 0;
    int32_t mNumWaves = 4;
    int32_t mNumEnemies = 4;
    int32_t mTurnCount = 0;
    int32_t mDuelDefenceUp = 0;
    float mLongestPull = 0.0f;
    int32_t mPendingTutorial = -1;
    bool mAISkill = false;
    bool mExtraAttack = false;
    bool mMonsterAttack = false;
    tBulletParamEx mAimBullet;
    eng::Point mFollowPoint;
    CBattleAIx* mAI = nullptr;

    // Not the battle's: the quest record and whether this layer's extra reference is still held.
    const tQuestParam* mQuest = nullptr;
    bool mHeld = false;
};
