// Monster controllers: one monster's states, turn label, collision box and delayed explosion, and the
// ship's turn cycle and bullet hit test over all its monsters.
#include "battle/CBattleBossCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/CAppSound.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleMoveAction.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShell.h"
#include "battle/CBattleShipCtrl.h"
#include "battle/IBattleTargetMediator.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"

namespace {
// Runs the monsters of a ship through a repeating turn cycle: a monster fires when the count
// equals its attack turn, is then struck and hidden, and comes back when the cycle wraps. HitZako
// tests a bullet against the monsters by circles, asks the mediator for the give and take codes,
// and passes them to the monster's StateHit. A destroying hit marks the monster struck at once but
// leaves the explosion pending, so Progress has to be called with the elapsed time until it runs
// out. The ship's controller owns the monster controllers, while the monsters themselves belong
// elsewhere.
constexpr const char* kLogTag = "CBattleBossCtrl";
// Colours of the blink while one turn is left.
constexpr eng::Color3B kBlinkOn(255, 0, 0);
constexpr eng::Color3B kBlinkOff(64, 0, 0);
constexpr int kNumRows = 4;
// Indexed by turns left: 0 and 1 share large red, 2 is yellow, and 3 stands for 3 or more.
constexpr CBattleZakoCtrl::tRowLook kRows[kNumRows] = {
    {255, 0, 0, 3.0f},
    {255, 0, 0, 3.0f},
    {255, 255, 0, 2.25f},
    {79, 129, 189, 1.5f},
};

void ApplyRow(eng::ui::LabelBMFont* label, int row) {
    const CBattleZakoCtrl::tRowLook look = CBattleZakoCtrl::RowLook(row);
    label->setColor(eng::Color3B(look.r, look.g, look.b));
    label->setScale(look.scale);
}

eng::Point Unit(const eng::Point& v) {
    // For example, (3, 4) has length 5 and becomes (0.6, 0.8).
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Coinciding centres push nowhere rather than along a 0/0 direction.
    if (!(length > 0.0f)) return eng::Point(0.0f, 0.0f);
    return eng::Point(v.x / length, v.y / length);
}
}  // namespace

// One monster.

CBattleZakoCtrl::tRowLook CBattleZakoCtrl::RowLook(int row) {
    // The clamp keeps an out-of-range row inside the table: -1 reads row 0 and 7 reads row 3.
    return kRows[std::clamp(row, 0, kNumRows - 1)];
}

int CBattleZakoCtrl::Row(int left) {
    return std::clamp(left, 0, kNumRows - 1);
}

void CBattleZakoCtrl::Initialize(CBattleMoveAction* monster, IBattleTargetMediator* mediator) {
    // Initialising again must first take the old gauge out of the tree, or the monster would carry
    // two.
    Terminate();
    mMonster = monster;
    mState = kStateActive;
    mPending = tPending{};
    // This unit box stays in place when there is no monster or the monster has no picture, since
    // both cases return early.
    mCollision = eng::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    if (!monster) return;

    mGauge = eng::ui::TouchGroup::create();
    if (eng::ui::Widget* tree = eng::ui::GUIReader::instance().widgetFromJsonFile(kGaugeFile)) {
        mGauge->addWidget(tree);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "\"%s\" cannot be read: the monster shows no turns",
                       kGaugeFile);
    }
    // The cast gives null for a missing widget as well as for one of another type; later uses of
    // the label therefore check it.
    mLabel = dynamic_cast<eng::ui::LabelBMFont*>(mGauge->getWidgetByName(kTurnLabel));
    if (mLabel) {
        mLabel->setPosition(eng::Point(kLabelX, kLabelY));
        // The yellow look of two turns left is a starting value; Gauge replaces it once it is
        // given a turn.
        ApplyRow(mLabel, 2);
        mLabel->setVisible(IsAttacker());
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "\"%s\" has no label \"%s\"", kGaugeFile, kTurnLabel);
    }
    // The gauge hangs on the monster's joint, or on the monster itself when there is no joint.
    eng::Node* pivot = monster->pJoint();
    (pivot ? pivot : static_cast<eng::Node*>(monster))->addChild(mGauge);

    eng::Sprite* picture = monster->pSprite();
    if (!picture) return;
    const float sx = picture->getScaleX() * monster->getScaleX();
    const float sy = picture->getScaleY() * monster->getScaleY();
    float size = 0.0f;
    eng::Point offset;
    // Without a mediator or a card bullet the brush size stays 0, and the box collapses to a point
    // at the monster.
    const tCardParamEx card = mediator ? mediator->FindBossBom(monster) : tCardParamEx{};
    const tBulletParamEx bullet = card.BulletEx(0);
    if (bullet.mParam) {
        size = bullet.mParam->BrushScale();
        offset = eng::Point(bullet.mParam->BrushX(), bullet.mParam->BrushY());
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "monster kind %u has no card bullet: it cannot be hit",
                       monster->Info().mKind);
    }
    const float w = sx * kCollisionUnit * size;
    const float h = sy * kCollisionUnit * size;
    // The box is centred on the brush offset. With both scales multiplying to 0.5 and a brush
    // scale of 2, each side is 0.5 * 64 * 2 = 64, and an offset of (0, 10) puts the origin at
    // (-32, -22).
    mCollision = eng::Rect(offset.x - w / 2.0f, offset.y - h / 2.0f, w, h);
}

void CBattleZakoCtrl::Terminate() {
    if (mGauge) mGauge->removeFromParentAndCleanup(true);
    mGauge = nullptr;
    // The label is part of the gauge's widget tree, so dropping the pointer is enough.
    mLabel = nullptr;
}

int CBattleZakoCtrl::ActionTurn() const {
    return mMonster ? mMonster->Info().mAttackTurn : 0;
}

bool CBattleZakoCtrl::IsEnableAttack(int turn, bool force) const {
    const int attackTurn = ActionTurn();
    // An attack turn of 0 marks a monster that does not attack, so turn 0 matches nobody, forced
    // or not.
    if (attackTurn == 0) return false;
    // The turn has to be equal, not merely reached: a monster with attack turn 2 is passed over at
    // turn 3. Force lets a struck monster count too.
    if (!IsAttacked() || force) return turn == attackTurn;
    return false;
}

bool CBattleZakoCtrl::Update(int turn, IBattleTargetMediator* mediator, const tEnemyParamEx& record) {
    // Firing leaves the monster struck, so a second call in the same turn does nothing.
    if (!IsEnableAttack(turn, false)) return false;
    StateFire(mediator, record);
    return true;
}

void CBattleZakoCtrl::StateFire(IBattleTargetMediator* mediator, const tEnemyParamEx& record) {
    if (mediator && mMonster) mediator->BossFire(mMonster, 0, record);
    // Firing uses the monster up: it is ended and hidden until Recover, even when there is no
    // mediator to make the shot.
    StateEnd();
}

void CBattleZakoCtrl::StateEnd() {
    if (mMonster) {
        mMonster->EndMove();
        mMonster->setVisible(false);
    }
    // IsAttacked reads this state, and the ship's loops and the hit test use it to pass over the
    // monster.
    mState = kStateStruck;
}

void CBattleZakoCtrl::Recover() {
    if (mMonster) {
        mMonster->setVisible(true);
        // The old movement is ended first so that StartMove begins afresh instead of on top of a
        // running one.
        mMonster->EndMove();
        mMonster->StartMove();
    }
    mState = kStateActive;
}

void CBattleZakoCtrl::AnimeAppear(float delay) {
    // A struck monster is hidden, so it has to be made visible and active before its pop can be
    // seen.
    Recover();
    if (mMonster) mMonster->AnimeAppear(delay, false);
}

void CBattleZakoCtrl::AnimeErase() {
    if (!mMonster) return;
    mMonster->PauseMove(true);
    mMonster->AnimeErase(true);
}

void CBattleZakoCtrl::AnimeTurnMove() {
    if (!mMonster) return;
    mMonster->PauseMove(true);
    mMonster->AnimeTurnMove();
}

void CBattleZakoCtrl::PauseMove(bool pause) {
    if (mMonster) mMonster->PauseMove(pause);
}

void CBattleZakoCtrl::RestartMove() {
    if (!mMonster) return;
    // The counterpart of AnimeErase and AnimeTurnMove, which pause the movement before playing
    // their animation: the animation is stopped, then the movement goes on.
    mMonster->StopAnime();
    mMonster->PauseMove(false);
}

void CBattleZakoCtrl::Gauge(bool show, int turn, bool shake) {
    if (!mMonster) return;
    if (mGauge) mGauge->setVisible(show);
    // A monster without an attack turn has no count to show, so it just keeps moving.
    if (!IsAttacker()) {
        mMonster->PauseMove(false);
        return;
    }
    if (!show) {
        if (mLabel) mLabel->stopAllActions();
        mMonster->PauseMove(false);
        mMonster->AnimeShake(false);
        return;
    }
    if (mLabel) mLabel->setVisible(true);
    int left = 0;
    if (turn < 0) {
        // A negative turn means no new count. With shake set, the label, movement and shaking stay
        // as they are; without it, the code below resumes the movement and stops the shaking.
        if (shake) return;
    } else {
        // With attack turn 3, turn 1 leaves 2 and shows a yellow "2", while turn 2 leaves 1 and
        // shows a red "1" that blinks and may shake. An overdue monster gives a negative number,
        // which is shown as 0.
        left = ActionTurn() - turn;
        if (mLabel) {
            char text[16];
            snprintf(text, sizeof text, "%d", std::max(left, 0));
            mLabel->setText(text);
            ApplyRow(mLabel, Row(left));
            // Actions from the last call are stopped first, otherwise the blinks of successive
            // calls would run on top of each other, and a pop from AnimeTurn0 would go on
            // shrinking the label.
            mLabel->stopAllActions();
            if (left == 1) {
                mLabel->runAction(eng::RepeatForever::create(eng::Sequence::createWithTwoActions(
                    eng::TintTo::create(kBlinkSeconds, kBlinkOff.r, kBlinkOff.g, kBlinkOff.b),
                    eng::TintTo::create(kBlinkSeconds, kBlinkOn.r, kBlinkOn.g, kBlinkOn.b))));
            }
        }
    }
    mMonster->PauseMove(false);
    // With a negative turn, left is still 0 here, so the shaking is switched off.
    mMonster->AnimeShake(shake && left == 1);
}

void CBattleZakoCtrl::AnimeTurn0(int turn) {
    if (IsAttacked() || ActionTurn() != turn) return;
    // Gauge goes first because it writes the "0" and resets the label's scale and actions; the pop
    // set up below would be lost in the opposite order.
    Gauge(true, turn, true);
    if (!mLabel) return;
    mLabel->stopAllActions();
    mLabel->setScale(kTurn0Scale);
    const tRowLook look = RowLook(0);
    mLabel->setColor(eng::Color3B(look.r, look.g, look.b));
    mLabel->runAction(eng::ScaleTo::create(kTurn0Seconds, 0.0f));
}

void CBattleZakoCtrl::StateHit(IBattleTargetMediator* mediator, int take, nElement element, unsigned index,
                               const tEnemyParamEx& record, const eng::Point& knockBack,
                               const eng::Point& point) {
    if (!mMonster) return;
    // The settings are read without a null check, so they have to be loaded before the first hit.
    const CBattleSetting::tEtc& etc = *CBattleSetting::EtcParam();
    switch (take) {
        case kTakeEnd:
        case kTakeBom:
        case kTakeBom2: {
            CAppSound::PlaySE(kHitSound, false);
            // The explosion waits for mMonsterBomDelay. The record is kept as a pointer, so the
            // caller's object has to live until Progress has used it.
            mPending = tPending{knockBack, take, element, index, etc.mMonsterBomDelay, &record};
            mMonster->AnimeHit(true, knockBack);
            // Set now rather than when the delay ends, so that another bullet passes over a
            // monster that is already waiting to explode.
            mState = kStateStruck;
            if (CBattleCalc::IsEffect()) {
                if (CEffectManager* effects = CEffectManager::mpInstance) {
                    CEffect* effect =
                        effects->Create(kHitEffect, CEffectManager::kNodeTypeMap, point, kHitEffectScale,
                                        kHitEffectZ, nullptr, nullptr, false, false);
                    if (effect) {
                        effect->updateCall(kFrameSeconds);
                        effect->SetZeroMoveEnable(true);
                    }
                }
            }
            if (mediator) mediator->HitStop(etc.mMonsterHitStop);
            break;
        }
        case kTakeHide:
            // Hiding and bounding leave the state active: the monster still counts for its turn
            // and can be hit by other bullets.
            mMonster->AnimeHide(true);
            break;
        case kTakeBound:
            mMonster->AnimeBound(true);
            break;
        default:
            break;
    }
}

void CBattleZakoCtrl::Progress(float seconds, IBattleTargetMediator* mediator) {
    if (!IsBusyBullet()) return;
    mPending.mDelay -= seconds;
    // With a delay of 0.5 and steps of 0.25, the first call leaves 0.25 and returns; the second
    // reaches 0 and goes on.
    if (mPending.mDelay > 0.0f) return;
    if (mMonster) mMonster->StopAnime();
    // A copy is needed because StateBom takes the knock-back by reference and clears mPending
    // before it returns.
    const tPending pending = mPending;
    StateBom(mediator, pending.mTake, pending.mElement, pending.mIndex, *pending.mRecord, pending.mKnockBack);
}

void CBattleZakoCtrl::StateBom(IBattleTargetMediator* mediator, int take, nElement, unsigned index,
                               const tEnemyParamEx& record, const eng::Point& knockBack) {
    switch (take) {
        case kTakeEnd:
            StateEnd();
            break;
        case kTakeBom:
        case kTakeBom2:
            // The explosion is made before StateEnd, while the monster is still visible and its
            // movement has not been ended.
            if (mediator && mMonster) mediator->BossBom(mMonster, index, record, knockBack);
            StateEnd();
            break;
        case kTakeBound:
            if (mMonster) mMonster->AnimeBound(true);
            break;
        default:
            break;
    }
    // Clearing the record pointer is what makes IsBusyBullet false and keeps Progress from setting
    // off the explosion twice.
    mPending = tPending{};
}

void CBattleZakoCtrl::FixMonsterGive(int* give, int* take, nElement element, tBulletParam::nMove move,
                                     IBattleTargetMediator* mediator) const {
    // Both codes are read and written in place, so this has to run after the mediator's answer and
    // before StateHit acts on the take.
    if (!mediator || !mMonster || *take != kTakeHide) return;
    if (CBattleCalc::ElementAffinity(element, mMonster->Info().mElement) <= 0) return;
    // The stronger element breaks the hide: the monster takes the bullet like the kind-3 monster.
    const tCardParamEx card = mediator->FindBossBomByType(3);
    *give = mediator->HitMonsterGiveByCard(move, card, take);
}

eng::Rect CBattleZakoCtrl::CollRect(const eng::Node* node, float shipScale) const {
    const eng::Sprite* picture = mMonster ? mMonster->pSprite() : nullptr;
    // Without a picture there is no place to convert, and the result is a unit box at the origin.
    if (!picture) return eng::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    // The origin goes from the picture's parent space to world space and then into the node's
    // space. The size is multiplied by the ship's scale alone: a 64 by 64 box at scale 0.5 becomes
    // 32 by 32, and it stays upright however the nodes are turned.
    eng::Point origin = mCollision.origin + picture->getPosition();
    if (const eng::Node* parent = picture->getParent()) origin = parent->convertToWorldSpace(origin);
    if (node) origin = node->convertToNodeSpace(origin);
    return eng::Rect(origin,
                     eng::Size(mCollision.size.width * shipScale, mCollision.size.height * shipScale));
}

void CBattleZakoCtrl::CollSphere(const eng::Node* node, float shipScale, eng::Point* centre,
                                 float* radius) const {
    const eng::Rect rect = CollRect(node, shipScale);
    if (centre) *centre = eng::Point(rect.getMidX(), rect.getMidY());
    // HitZako uses half the longer side instead, so for a box that is not square this circle is
    // smaller than the one bullets are tested against.
    if (radius) *radius = std::min(rect.size.width, rect.size.height) / 2.0f;
}

eng::Point CBattleZakoCtrl::PositionN(const eng::Node* node) const {
    if (!mMonster || !mMonster->pSprite()) return eng::Point(0.0f, 0.0f);
    return mMonster->JointPositionN(node);
}

// All monsters of a ship.

void CBattleBossCtrl::Initialize(const tEnemyParamEx& record, CBattleShipCtrl* layout,
                                 IBattleTargetMediator* mediator) {
    Terminate();
    // A missing layout counts as no monsters, and the controller then stays idle.
    const unsigned n = layout ? layout->NumBullet() : 0;
    if (n > kMaxHitMonsters) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                       "%u monsters: bullets pass through those past the first %u", n, kMaxHitMonsters);
    }
    mZako.reserve(n);
    // Monsters past the hit limit get a controller as well, since they still take part in the turn
    // cycle.
    for (unsigned i = 0; i < n; ++i) {
        mZako.push_back(std::make_unique<CBattleZakoCtrl>());
        mZako.back()->Initialize(layout->Bullet(i), mediator);
    }
    // The pointer also serves as the ready flag: while it is null, NumMonsters is 0 and the loops
    // over the monsters do nothing.
    mLayout = n > 0 ? layout : nullptr;
    mTurnMax = record.mParam ? record.mParam->TurnCycle() : 0;
    mTurn = 0;
}

void CBattleBossCtrl::Terminate() {
    for (auto& zako : mZako) zako->Terminate();
    mZako.clear();
    mLayout = nullptr;
    mTurnMax = 0;
    mTurn = 0;
}

unsigned CBattleBossCtrl::NumMonsters() const {
    return mLayout ? static_cast<unsigned>(mZako.size()) : 0;
}

void CBattleBossCtrl::StateRecover() {
    if (!mLayout) return;
    mTurn = 0;
    for (auto& zako : mZako) zako->Recover();
}

bool CBattleBossCtrl::UpdateTurn() {
    if (!mLayout) return false;
    // With a cycle of 3, two calls return false at counts 1 and 2; the third reaches 3, recovers
    // the monsters, sets the count back to 0 and returns true. A cycle of 0 or 1 recovers on each
    // call.
    ++mTurn;
    if (mTurn < mTurnMax) return false;
    StateRecover();
    return true;
}

bool CBattleBossCtrl::IsEnableAttack(bool next) const {
    // With next set, this looks one turn ahead without changing the count. In a cycle of 4 at
    // count 2 it asks about turn 3; at count 3 it wraps to turn 0, which is no monster's attack
    // turn, so the answer is false.
    const unsigned c = mTurn + (next ? 1u : 0u);
    const int turn = c < mTurnMax ? static_cast<int>(c) : 0;
    const bool force = c >= mTurnMax;
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        if (mZako[i]->IsEnableAttack(turn, force)) return true;
    }
    return false;
}

bool CBattleBossCtrl::Update(IBattleTargetMediator* mediator, const tEnemyParamEx& record) {
    bool fired = false;
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        // The loop does not stop at the first shot, because several monsters may share an attack
        // turn.
        if (mZako[i]->Update(static_cast<int>(mTurn), mediator, record)) fired = true;
    }
    return fired;
}

bool CBattleBossCtrl::Turn0Left(eng::Point* out, const eng::Node* node) const {
    std::vector<eng::Point> positions;
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        const CBattleZakoCtrl& zako = *mZako[i];
        if (!zako.IsAttacked() && zako.IsEnableAttack(static_cast<int>(mTurn), false)) {
            positions.push_back(zako.PositionN(node));
        }
    }
    // When no active monster fires this turn, the caller's point is left untouched.
    if (positions.empty()) return false;
    if (out) *out = CBattleShell::CalcBasePosL(positions, false);
    return true;
}

void CBattleBossCtrl::Gauge(bool show, bool shake) {
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        if (!mZako[i]->IsAttacked()) mZako[i]->Gauge(show, static_cast<int>(mTurn), shake);
    }
}

void CBattleBossCtrl::AnimeTurn0() {
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        if (mZako[i]->IsAttacked()) continue;
        mZako[i]->AnimeTurn0(static_cast<int>(mTurn));
        // This has to follow AnimeTurn0, whose call to Gauge sets a firing monster moving again.
        // Active monsters that do not fire are halted as well.
        mZako[i]->PauseMove(true);
    }
}

void CBattleBossCtrl::AnimeTurnMove() {
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        CBattleZakoCtrl& zako = *mZako[i];
        // Monsters about to fire this turn are left out; they are the ones AnimeTurn0 gives its
        // pop.
        if (!zako.IsAttacked() && !zako.IsEnableAttack(static_cast<int>(mTurn), false)) zako.AnimeTurnMove();
    }
}

void CBattleBossCtrl::RestartMove() {
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        if (!mZako[i]->IsAttacked()) mZako[i]->RestartMove();
    }
}

void CBattleBossCtrl::PauseMove(bool pause) {
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        if (!mZako[i]->IsAttacked()) mZako[i]->PauseMove(pause);
    }
}

void CBattleBossCtrl::AnimeErase() {
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        if (!mZako[i]->IsAttacked()) mZako[i]->AnimeErase();
    }
}

void CBattleBossCtrl::AnimeAppear() {
    // Struck monsters are brought back too, as the controller's AnimeAppear recovers them. The
    // delays grow by index: the third monster starts after 2 * 0.2 = 0.4 seconds.
    for (unsigned i = 0; i < NumMonsters(); ++i) mZako[i]->AnimeAppear(static_cast<float>(i) * kAppearStep);
}

void CBattleBossCtrl::StateEndZakoAll() {
    for (unsigned i = 0; i < NumMonsters(); ++i) mZako[i]->StateEnd();
}

void CBattleBossCtrl::Progress(float seconds, IBattleTargetMediator* mediator) {
    // Struck monsters must not be skipped here, because a monster waiting for its explosion is
    // already struck.
    for (unsigned i = 0; i < NumMonsters(); ++i) mZako[i]->Progress(seconds, mediator);
}

bool CBattleBossCtrl::IsBusyBullet() const {
    for (unsigned i = 0; i < NumMonsters(); ++i) {
        if (mZako[i]->IsBusyBullet()) return true;
    }
    return false;
}

float CBattleBossCtrl::Height(const eng::Node* node, float shipScale) const {
    // Starting from 0 means the height is not negative, and it is 0 for a ship without monsters.
    // Struck monsters count as well.
    float top = 0.0f;
    for (unsigned i = 0; i < NumMonsters(); ++i)
        top = std::max(top, mZako[i]->CollRect(node, shipScale).getMaxY());
    return top;
}

// The result is the give code of the first monster that answered other than -1 or 0 (the mediator and
// the bullet act on it); 1 when monsters were hit but none so answered; -1 when none was hit. The first
// hits are the monsters hit while the result was still -1 or 0; the direction is the mean push away
// from the monsters that gave something.
int CBattleBossCtrl::HitZako(const eng::Rect& bullet, tBulletParam::nMove move, nElement element,
                             float shipScale, const tEnemyParamEx& record, IBattleTargetMediator* mediator,
                             const eng::Node* mapNode, uint32_t* hits, uint32_t* firstHits,
                             eng::Point* direction, bool probe) {
    if (!mLayout) return -1;
    if (direction) *direction = eng::Point(0.0f, 0.0f);
    const eng::Point centre(bullet.getMidX(), bullet.getMidY());
    // The circle takes half the longer side, so a 100 by 40 bullet is tested with radius 50.
    const float radius = std::max(bullet.size.width, bullet.size.height) / 2.0f;
    const float knockBackRate = CBattleSetting::EtcParam()->mKnockBackRate;
    int result = -1;
    unsigned numHits = 0;
    unsigned pushes = 0;
    // The limit keeps the shift below within the 32 bits of the hit sets.
    const unsigned n = std::min(NumMonsters(), kMaxHitMonsters);
    for (unsigned i = 0; i < n; ++i) {
        const uint32_t bit = 1u << i;
        CBattleZakoCtrl& zako = *mZako[i];
        // The caller keeps the hit set between calls, so a bullet that stays over a monster for
        // several frames hits it once.
        if ((hits && (*hits & bit)) || zako.IsAttacked()) continue;
        const eng::Rect box = zako.CollRect(mapNode, shipScale);
        const eng::Point c(box.getMidX(), box.getMidY());
        const float r = std::max(box.size.width, box.size.height) / 2.0f;
        const float dx = c.x - centre.x;
        const float dy = c.y - centre.y;
        // Circles that just touch count as a hit.
        if (std::sqrt(dx * dx + dy * dy) > radius + r) continue;
        // A probe answers at the first overlap, before the monsters or hit sets are changed; the
        // direction has already been zeroed.
        if (probe) return 1;

        int take = -1;
        int give = mediator ? mediator->HitMonsterGive(move, zako.Monster(), &take) : -1;
        // The correction may change both codes, and StateHit below has to see the corrected take.
        zako.FixMonsterGive(&give, &take, element, move, mediator);

        const eng::Point unit = Unit(eng::Point(dx, dy));
        // The push points from the bullet to the monster and grows with the monster's radius:
        // direction (0.6, 0.8), radius 50 and rate 0.5 give (15, 20).
        const eng::Point knockBack(unit.x * r * knockBackRate, unit.y * r * knockBackRate);
        const eng::Point mid((centre.x + c.x) / 2.0f, (centre.y + c.y) / 2.0f);
        zako.StateHit(mediator, take, element, i, record, knockBack, mid);

        // With gives of 0, 2 and 3 in order, the result becomes 0, then 2, and stays 2; the first
        // two monsters are marked as first hits.
        if (result == -1 || result == 0) {
            result = give;
            if (firstHits) *firstHits |= bit;
        }
        if (direction && give != -1 && give != 0) {
            *direction = *direction - unit;
            ++pushes;
        }
        if (hits) *hits |= bit;
        ++numHits;
    }
    // A result left at -1 becomes 1 here, but a 0 is returned as it is: gives of -1 then 0 return
    // 0, while 0 then -1 return 1.
    if (numHits > 0 && result == -1) result = 1;
    // The mean is not brought back to length 1: monsters hit at (1, 0) and (0, 1) give (-0.5,
    // -0.5), and two on opposite sides cancel to zero.
    if (direction && pushes > 0) *direction = *direction * (1.0f / static_cast<float>(pushes));
    return result;
}
