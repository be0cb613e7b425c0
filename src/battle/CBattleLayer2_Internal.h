// Small steps that the battle layer's state machine, enemy AI, menu and touch files share: the cockpit's
// bullet row of a slot, the speed of the rapid rule, input switches and card queries. Not for other users.
#pragma once

#include <algorithm>
#include <cstdint>

#include "app/CAppMultiTouchOff.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShip.h"

namespace battle_layer {

// The rapid mode's speed is held to this, times normal: beyond it the shot's hit checks skip frames.
constexpr float kRapidSpeedCap = 4.0f;
// Every slot's used-card mask has all six bits set once the volley cycle is spent.
constexpr uint32_t kAllCardsUsed = 0x3F;
// Cockpit panels move in and out in this long, seconds.
constexpr float kPanelSeconds = 0.25f;

// Chains never give a side more than four turns in a row: the first and three kept.
constexpr int kMaxChainDepth = 3;

inline bool IsMonsterType(int type) {
    return type == CBattleShip::kKindMonster || type == CBattleShip::kKindMonsterShip;
}

// Enemies that count their attack down like a ship (type 6 is a monster and a ship at once).
inline bool IsShipEnemyType(int type) {
    return type == CBattleShip::kKindEnemy || type == CBattleShip::kKindFriend ||
           type == CBattleShip::kKindMonsterShip || type == CBattleShip::kKindRival;
}

// The attack countdown: a 16-bit decrement held at 0; true when the value before it was 1 or less (the
// enemy shoots now).
inline bool CountDown(int16_t& count) {
    const int16_t before = count;
    // Decremented in int: a 16-bit wrap at the bottom would turn the lowest value into the longest wait.
    count = static_cast<int16_t>(std::max(0, before - 1));
    return before <= 1;
}

// Whether the side that had the turn keeps it by a chain; `chainTest` is the chance draw for a depth.
template <typename ChainTest>
bool KeepsTurnByChain(int& chainCount, ChainTest&& chainTest) {
    if (chainCount < kMaxChainDepth && chainTest(static_cast<unsigned>(chainCount))) {
        ++chainCount;
        return true;
    }
    chainCount = 0;
    return false;
}

// A drag held to `maxLength` from its start, keeping its direction.
inline eng::Point ClampDrag(const eng::Point& start, const eng::Point& touch, float maxLength) {
    const float length = start.distance(touch);
    if (length <= maxLength || length <= 0.0f) return touch;
    return start + (touch - start) * (maxLength / length);
}

// Pulled back towards the gun: more than `slack` shorter than its longest and shorter than `cancel`.
inline bool IsPulledBack(float longest, float length, float slack, float cancel) {
    return longest - length > slack && length < cancel;
}

// The aim sound plays when this changes: the angle in whole tens of degrees.
inline int AimTens(float radians) {
    return static_cast<int>(radians * 180.0f / 3.14159265f / 10.0f);
}

inline bool IsRapidState(int state) {
    return state == 4 || state == 5 || state == 6 || state == 10 || state == 11 || state == 12;
}

// Normal speed by the rapid rule for the layer's current state.
inline void ApplyRapidSpeed(CBattleLayer2& layer) {
    const bool rapid = layer.mRapid && IsRapidState(layer.nState);
    layer.mSpeed.NormalSpeed(rapid ? std::min(CBattleSetting::gEtc.mFastSpeed, kRapidSpeedCap) : 1.0f);
}

// The turns an enemy waits between attacks with this card, at least 1.
inline int16_t AttackInterval(const tCardParamEx& card) {
    return static_cast<int16_t>(std::max<int>(1, card.mBattleA));
}

// The enemy record's type (CBattleShip::nKind), -1 without a ship or record.
inline int ShipType(const CBattleShip* ship) {
    const tEnemyParam* param = ship != nullptr ? ship->Record().mParam : nullptr;
    return param != nullptr ? static_cast<int>(param->Type()) : -1;
}

inline int SlotSide(const CBattleLayer2::tShipSlot& slot) {
    return slot.mSide == 0 ? 0 : 1;
}

inline void Command(CBattleLayer2& layer, int kind, int command, float seconds, const char* name = nullptr) {
    if (layer.mCockpit != nullptr)
        layer.mCockpit->Command(static_cast<CBattleCockpit0::nKind>(kind), command, seconds, nullptr, name);
}

// Cockpit bullet row, fire bullet and turn text of a slot.
inline void ShowBulletRow(CBattleLayer2& layer, CBattleLayer2::tShipSlot& slot) {
    CBattleCockpit0* cockpit = layer.mCockpit;
    if (cockpit == nullptr) return;
    const int side = SlotSide(slot);
    const unsigned selected = static_cast<unsigned>(std::max<int>(0, slot.mSelected));
    cockpit->SetBullet(side, selected, slot.mUsedMask, false);
    if (slot.mBattleCards.Num() > 0) cockpit->SetFireBullet(side, slot.mBattleCards[selected], true);
    cockpit->SetTurnText(side, slot.mTurnCount);
}

// A fresh volley cycle: nothing used, card 0 selected, the enemy waiting card 0's interval.
inline void ResetVolley(CBattleLayer2& layer, CBattleLayer2::tShipSlot& slot) {
    slot.mUsedMask = CBattleCockpit0::NumBulletMask(static_cast<unsigned>(slot.mCardCount));
    if (layer.mCockpit != nullptr)
        layer.mCockpit->ResetBullet(SlotSide(slot), static_cast<unsigned>(slot.mCardCount));
    slot.mTurnCount = SlotSide(slot) == 0 || slot.mBattleCards.Num() == 0
                          ? int16_t{0}
                          : AttackInterval(slot.mBattleCards[0]);
    slot.mSelected = 0;
    ShowBulletRow(layer, slot);
}

// Layer touch on only while the player aims or pulls.
inline void ApplyLayerTouch(CBattleLayer2& layer) {
    layer.setTouchEnabled((layer.nState == 5 || layer.nState == 6) && layer.mTurnSide != 1);
}

inline void ApplyCameraInput(CBattleLayer2& layer) {
    layer.mScroll.EnableInputScrollView(layer.nState == 5);
}

inline void MultiTouchReason(int reason, bool on) {
    CAppMultiTouchOff::Set(reason, on);
}

// Battle settings: the gun head is close enough to where turn cameras put the cannon.
inline bool IsCannonInView(const eng::Point& gunHeadW) {
    const float lookAtX = CBattleSetting::gEtc.CameraLookatCanonW().x;
    return std::abs(lookAtX - gunHeadW.x) <= CBattleSetting::gEtc.mPullStartDistance;
}

}  // namespace battle_layer
