// The monsters of one ship: CBattleZakoCtrl drives one monster (its state, turn counter label, collision
// shape and the delayed explosion after a hit); CBattleBossCtrl holds the controllers of a ship's
// monsters, the ship's turn cycle and the bullets' hit test against the monsters. The mediator
// (IBattleTargetMediator) makes gives, shots, explosions and hit stops.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/tBulletParam.h"
#include "data/tEnemyParam.h"
#include "data/tMasterRow.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
namespace ui {
class LabelBMFont;
class TouchGroup;
}  // namespace ui
}  // namespace eng
class CBattleMoveAction;
class CBattleShipCtrl;
class IBattleTargetMediator;

class CBattleZakoCtrl {
public:
    // The turn counter's widget tree and label.
    static constexpr const char* kGaugeFile = "UI/status_child.json";
    static constexpr const char* kTurnLabel = "text_turn";
    static constexpr const char* kHitSound = "Sound/se/SE_HIT_MONSTER.mp3";
    static constexpr const char* kHitEffect = "ef763";
    static constexpr float kHitEffectScale = 0.5f;
    static constexpr int kHitEffectZ = 300;
    // The hit effect is advanced by one frame at once so it shows during the hit stop.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // Label offset above the pivot, in points.
    static constexpr float kLabelX = 0.0f;
    static constexpr float kLabelY = 48.0f;
    // The collision box is this many picture units per unit of the monster bullet's brush scale.
    static constexpr float kCollisionUnit = 64.0f;
    // Seconds per colour of the blink when the monster fires next turn.
    static constexpr float kBlinkSeconds = 0.25f;
    // The "fires now" pop: from this scale to 0 in kTurn0Seconds.
    static constexpr float kTurn0Scale = 6.0f;
    static constexpr float kTurn0Seconds = 0.5f;
    enum nState : int32_t { kStateStruck = 0, kStateActive = 2 };
    // Take codes of a monster hit (tBulletParam::nTake).
    enum nTake : int { kTakeEnd = 1, kTakeBom = 2, kTakeBom2 = 3, kTakeHide = 4, kTakeBound = 5 };

    // The label's look for a row (by turns left).
    struct tRowLook {
        uint8_t r, g, b;
        float scale;
    };
    static tRowLook RowLook(int row);
    // Row of `left` turns left: 0 up to 0, 1 to 3 as is, 3 above.
    static int Row(int left);

    CBattleZakoCtrl() = default;
    ~CBattleZakoCtrl() { Terminate(); }
    CBattleZakoCtrl(const CBattleZakoCtrl&) = delete;
    CBattleZakoCtrl& operator=(const CBattleZakoCtrl&) = delete;

    void Initialize(CBattleMoveAction* monster, IBattleTargetMediator* mediator);
    void Terminate();

    bool IsAttacker() const { return ActionTurn() != 0; }
    int ActionTurn() const;
    bool IsAttacked() const { return mState <= 0; }
    bool IsBusyBullet() const { return mPending.mRecord != nullptr; }
    bool IsEnableAttack(int turn, bool force) const;
    bool Update(int turn, IBattleTargetMediator* mediator, const tEnemyParamEx& record);
    void StateFire(IBattleTargetMediator* mediator, const tEnemyParamEx& record);
    void StateEnd();
    void Recover();
    void AnimeAppear(float delay);
    void AnimeErase();
    void AnimeTurnMove();
    void PauseMove(bool pause);
    void RestartMove();
    void Gauge(bool show, int turn, bool shake);
    void AnimeTurn0(int turn);

    void StateHit(IBattleTargetMediator* mediator, int take, nElement element, unsigned index,
                  const tEnemyParamEx& record, const eng::Point& knockBack, const eng::Point& point);
    void Progress(float seconds, IBattleTargetMediator* mediator);
    void StateBom(IBattleTargetMediator* mediator, int take, nElement element, unsigned index,
                  const tEnemyParamEx& record, const eng::Point& knockBack);
    // A hide (take 4) against a bullet whose element beats the monster's becomes the kind-3 card's.
    void FixMonsterGive(int* give, int* take, nElement element, tBulletParam::nMove move,
                        IBattleTargetMediator* mediator) const;

    // The collision box in world space (in `node`'s when given) at the ship's scale.
    eng::Rect CollRect(const eng::Node* node, float shipScale) const;
    // Centre and radius min(width, height) / 2 of CollRect (debug drawing).
    void CollSphere(const eng::Node* node, float shipScale, eng::Point* centre, float* radius) const;
    eng::Point PositionN(const eng::Node* node) const;

    CBattleMoveAction* Monster() const { return mMonster; }
    int State() const { return mState; }
    eng::ui::LabelBMFont* TurnLabel() const { return mLabel; }
    eng::ui::TouchGroup* GaugeLayer() const { return mGauge; }
    const eng::Rect& CollisionRect() const { return mCollision; }

private:
    struct tPending {
        eng::Point mKnockBack;
        int mTake = 0;
        nElement mElement = kElementNone;
        unsigned mIndex = 0;
        float mDelay = 0.0f;
        const tEnemyParamEx* mRecord = nullptr;
    };

    CBattleMoveAction* mMonster = nullptr;
    int32_t mState = kStateActive;
    eng::ui::TouchGroup* mGauge = nullptr;
    eng::ui::LabelBMFont* mLabel = nullptr;
    eng::Rect mCollision;
    tPending mPending;
};

class CBattleBossCtrl {
public:
    // The hit sets hold one bit per monster: monsters past this many move, fire and recover, but bullets
    // pass through them.
    static constexpr unsigned kMaxHitMonsters = 32;
    // Seconds between the monsters' appear pops.
    static constexpr float kAppearStep = 0.2f;

    CBattleBossCtrl() = default;
    ~CBattleBossCtrl() { Terminate(); }
    CBattleBossCtrl(const CBattleBossCtrl&) = delete;
    CBattleBossCtrl& operator=(const CBattleBossCtrl&) = delete;

    void Initialize(const tEnemyParamEx& record, CBattleShipCtrl* layout, IBattleTargetMediator* mediator);
    void Terminate();
    void Start() { StateRecover(); }
    void StateRecover();
    bool UpdateTurn();
    bool IsEnableAttack(bool next) const;
    bool Update(IBattleTargetMediator* mediator, const tEnemyParamEx& record);
    bool Turn0Left(eng::Point* out, const eng::Node* node) const;
    void Gauge(bool show, bool shake);
    void AnimeTurn0();
    void AnimeTurnMove();
    void RestartMove();
    void PauseMove(bool pause);
    void AnimeErase();
    void AnimeAppear();
    void StateEndZakoAll();
    void Progress(float seconds, IBattleTargetMediator* mediator);
    bool IsBusyBullet() const;
    unsigned TurnMax() const { return mTurnMax; }
    unsigned TurnCount() const { return mTurn; }
    float Height(const eng::Node* node, float shipScale) const;

    // A bullet's box (map space) against the monsters not in `hits` and not struck, by circles; see the
    // implementation for the result. `mapNode` is the map's node (monster boxes are taken into it).
    int HitZako(const eng::Rect& bullet, tBulletParam::nMove move, nElement element, float shipScale,
                const tEnemyParamEx& record, IBattleTargetMediator* mediator, const eng::Node* mapNode,
                uint32_t* hits, uint32_t* firstHits, eng::Point* direction, bool probe);

    unsigned NumMonsters() const;
    CBattleZakoCtrl& Zako(unsigned i) { return *mZako[i]; }
    const CBattleZakoCtrl& Zako(unsigned i) const { return *mZako[i]; }

private:
    std::vector<std::unique_ptr<CBattleZakoCtrl>> mZako;
    CBattleShipCtrl* mLayout = nullptr;
    unsigned mTurnMax = 0;
    unsigned mTurn = 0;
};
