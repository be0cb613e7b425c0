// The enemy's side of a turn: the AI's aimed shot, a monster's own attack and the attack countdown that
// runs while the enemy passes. Everything here is deterministic once the target's AI map has chosen the
// aim point.
#include "battle/CBattleBossCtrl.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleLayer2_Internal.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleShip.h"

namespace {

using battle_layer::CountDown;
using battle_layer::IsMonsterType;

}  // namespace

CBattleLayer2::CBattleAIx* CBattleLayer2::CBattleAIx::create(CBattleLayer2* layer) {
    auto* node = new CBattleAIx();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    node->mLayer = layer;
    return node;
}

bool CBattleLayer2::CBattleAIx::StartShot() {
    CBattleLayer2* layer = mLayer;
    if (layer == nullptr) return false;
    tShipSlot& shooter = layer->ShooterSlot();
    tShipSlot& target = layer->TargetSlot();
    // An enemy without a ship or a card has nothing to fire; the turn's shot-end work moves on.
    if (shooter.mShip == nullptr || target.mShip == nullptr || shooter.mBattleCards.Num() == 0) return false;

    const eng::Point gunW = shooter.mShip->GunHeadW();
    const eng::Point gunL = layer->mScroll.toLocal(gunW);
    mAimPoint = target.mShip->AimPoint(layer->mMap != nullptr ? layer->mMap->pNode() : nullptr, 0.5f);
    const tCardParamEx& card = shooter.mBattleCards[static_cast<size_t>(shooter.mSelected)];
    const tBattleGunPull pull = tBattleGunPull::create(CBattleCalc::CalcAim(gunL, mAimPoint, card));

    const unsigned side = layer->mTurnSide < 1 ? 0u : 1u;
    layer->mScroll.ToStatePull(side, gunL, gunW);
    layer->State(10);
    layer->mShell.Fire(layer->Mediator(), card, tCardParam::kBulletNormal, pull.createPower(), gunL, nullptr,
                       nullptr, 0, 0, nullptr, &mAimPoint);
    layer->mBulletLine.Enable(false);
    layer->mBulletView.ReleaseBullet();
    shooter.mShip->Pull(pull.mAngle, pull.PullStrength());
    target.mShip->PauseAnime(true);
    layer->mScroll.ToStatePullEnd();
    return true;
}

namespace {

// A monster's own attack has begun: the shot-end work of state 11 takes over.
void BeginMonsterAttack(CBattleLayer2& layer) {
    layer.State(11);
    layer.mScroll.ToStateFire(layer.mTurnSide < 1 ? 0u : 1u, CBattleCalc::MonsterAttackPosWX());
    layer.mMonsterAttack = true;
    layer.mFollowPoint = layer.mShell.BasePosL();
    if (CBattleShip* target = layer.TargetSlot().mShip) target->PauseAnime(true);
}

void ResumeMonsters(CBattleShip* ship) {
    IBattleShipMonsters* monsters = ship != nullptr ? ship->Monsters() : nullptr;
    CBattleBossCtrl* boss = monsters != nullptr ? monsters->Boss() : nullptr;
    if (boss != nullptr) boss->PauseMove(false);
}

}  // namespace

bool CBattleLayer2::CBattleAIx::StartMonster(CBattleDelegate* mediator) {
    CBattleLayer2* layer = mLayer;
    if (layer == nullptr) return false;
    tShipSlot& enemy = layer->EnemySlot();
    if (enemy.mShip == nullptr) return false;
    const int type = battle_layer::ShipType(enemy.mShip);
    if (!IsMonsterType(type)) return false;
    if (enemy.mShip->UpdateMonster(mediator)) {
        BeginMonsterAttack(*layer);
        return true;
    }
    ResumeMonsters(enemy.mShip);
    if (type == CBattleShip::kKindMonster && CountDown(enemy.mTurnCount)) return StartShot();
    return false;
}

void CBattleLayer2::UpdateAI_NotStart() {
    if (mAI == nullptr) return;
    mAI->stopAllActions();
    mAI->mLayer = this;
    tShipSlot& enemy = EnemySlot();
    if (enemy.mShip == nullptr) return;
    const int type = battle_layer::ShipType(enemy.mShip);

    bool fired = false;
    if (IsMonsterType(type)) {
        if (enemy.mShip->UpdateMonster(Mediator())) {
            BeginMonsterAttack(*this);
            fired = true;
        } else {
            ResumeMonsters(enemy.mShip);
            if (type == CBattleShip::kKindMonster && CountDown(enemy.mTurnCount)) fired = mAI->StartShot();
        }
    }
    // Type 6 is a monster and a ship at once, so it also counts down here unless its monsters attacked.
    const bool shipEnemy = battle_layer::IsShipEnemyType(type);
    if (!fired && shipEnemy && CountDown(enemy.mTurnCount)) mAI->StartShot();
    if (mCockpit != nullptr) mCockpit->SetTurnText(1, enemy.mTurnCount);
}
