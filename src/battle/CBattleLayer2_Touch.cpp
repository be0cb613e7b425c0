// Touch aiming: the player's drag back from the gun, like drawing a slingshot, turned into a pull; the
// trajectory preview while it moves; the shot when it is let go, or the cancel when it cannot fire.
#include <cmath>
#include <numbers>
#include <string_view>

#include "app/CAppSound.h"
#include "battle/CBattleGun.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleLayer2_Internal.h"
#include "battle/CBattleMap.h"

namespace {

using battle_layer::Command;
// A drag pulled back by more than this from its longest is a cancel once it is short, map units.
constexpr float kPullBackSlack = 5.0f;
// Camera pull heights below this count as none, map units.
constexpr float kPullHeightEpsilon = 0.01f;
// The camera follows a pull's heights with this rate.
constexpr float kPullFollowRate = 0.1f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr const char* kAimSound = "Sound/se/SE_AIM.mp3";

// Null comes back for a missing ship and also when the ship's gun is not a CBattleGun, because
// dynamic_cast yields null for a null pointer or another type; TouchProc then ignores the touch.
CBattleGun* GunOf(CBattleShip* ship) {
    return ship != nullptr ? dynamic_cast<CBattleGun*>(ship->Gun()) : nullptr;
}

using battle_layer::AimTens;

}  // namespace

// The state is handed over as it was when the touch arrived, so a State() call inside TouchProc
// does not change which branch runs. mFresh is counted whether or not the touch was taken.
bool CBattleLayer2::xtTouchesBegan(const eng::Point& point) {
    const bool took = TouchProc(nState, "began", point);
    ++mFresh;
    return took;
}

void CBattleLayer2::xtTouchesMoved(const eng::Point& point) {
    TouchProc(nState, "move", point);
    ++mFresh;
}

void CBattleLayer2::xtTouchesEnded(const eng::Point& point) {
    TouchProc(nState, "end", point);
    ++mFresh;
}

// State 5 waits for a "began" near the gun and moves to 6. State 6 follows the drag and leaves to
// 10 when the shot is fired or to 7 when it is cancelled. Other states ignore touches.
bool CBattleLayer2::TouchProc(int state, const char* phase, const eng::Point& point) {
    if (phase == nullptr) return false;
    const tBattleGunPullParam& param = tBattleGunPullParam::gParam;
    const std::string_view what(phase);
    // Touches arrive in screen space; the gun works in world space.
    const eng::Point touch = convertToWorldSpace(point);
    tShipSlot& shooter = ShooterSlot();
    CBattleGun* gun = GunOf(shooter.mShip);
    if (gun == nullptr) return false;
    const unsigned side = mTurnSide < 1 ? 0u : 1u;

    if (state == 5) {
        if (what != "began") return false;
        if (mScroll.IsBusyEase()) return false;
        if (gun->GetPullDistance(touch).mLength > param.mStartRange) return false;
        if (side == 0 && !battle_layer::IsCannonInView(shooter.mShip->GunHeadW())) return false;

        mTouchStart = touch;
        mTouchPoint = touch;
        // Reset for each new drag; a longest pull left from the last one would make this drag look
        // pulled back.
        mLongestPull = 0.0f;
        if (mCockpit != nullptr && shooter.mBattleCards.Num() > 0) {
            // The cockpit's choice is capped at the last card: with 3 cards a choice of 5 becomes
            // 2. The Num() > 0 test above keeps the subtraction from wrapping round.
            const unsigned chosen = mCockpit->GetBullet(side);
            shooter.mSelected =
                static_cast<int8_t>(std::min<unsigned>(chosen, shooter.mBattleCards.Num() - 1));
            shooter.mTurnCount = side == 0
                                     ? int16_t{0}
                                     : battle_layer::AttackInterval(
                                           shooter.mBattleCards[static_cast<size_t>(shooter.mSelected)]);
            battle_layer::ShowBulletRow(*this, shooter);
        }
        Command(*this, 3, 0, battle_layer::kPanelSeconds);

        State(6);
        const tBattleGunPull pull = gun->GetPullDistance(mTouchStart, mTouchStart);
        // Set before UpdateAim, which compares the new angle with this one, so that touching down
        // makes no aim sound.
        mAimAngle = pull.mAngle;
        UpdateAim(pull);
        // UpdateAim has prepared the line and the bullet view, but they stay hidden until the
        // first move at a valid angle.
        mBulletLine.Enable(false);
        mBulletView.Enable(false);
        const eng::Point gunW = shooter.mShip->GunHeadW();
        mScroll.ToStatePull(side, mScroll.toLocal(gunW), gunW);
        mMoveCount = 0;
        mPull = pull;
        return true;
    }
    if (state != 6) return false;

    // Clamp the drag to the longest pull, keeping its direction.
    const float maxPull = mMaxPull > 0.0f ? mMaxPull : param.mMaxLength;
    mTouchPoint = battle_layer::ClampDrag(mTouchStart, touch, maxPull);
    const float length = mTouchStart.distance(mTouchPoint);
    mPullLength = length;
    tBattleGunPull pull = gun->GetPullDistance(mTouchPoint, mTouchStart);
    // Raised before the pull-back test, so the present length is never above the longest one.
    mLongestPull = std::max(mLongestPull, length);

    bool valid = false;
    if (side == 0) {
        // Judged on the raw angle, before the clamp below; otherwise a drag outside the range
        // would be pulled to its edge and could pass as valid.
        valid = pull.mAngle >= param.mValidAngleFrom && pull.mAngle <= param.mValidAngleTo;
        if (shooter.mBattleCards.Num() > 0)
            mAimBullet = shooter.mBattleCards[static_cast<size_t>(shooter.mSelected)].BulletEx(
                tCardParam::kBulletNormal);
        float low = param.mMinAngle;
        // A negative limit means that the bullet has none of its own, and the general minimum
        // stays.
        if (mAimBullet.mParam != nullptr && mAimBullet.mParam->LimitGunAngle() >= 0.0f)
            low = mAimBullet.mParam->LimitGunAngle();
        // The upper bound is raised to at least the lower one, since std::clamp is undefined when
        // they are reversed. With low 1.0 and a maximum of 0.8 both bounds become 1.0.
        pull.mAngle = std::clamp(pull.mAngle, low, std::max(low, param.mMaxAngle));
    } else {
        // The other side fires the opposite way, between 90 and 180 degrees, and its angle is not
        // clamped.
        valid = pull.mAngle >= kPi / 2.0f && pull.mAngle <= kPi;
    }
    const bool pulledBack =
        battle_layer::IsPulledBack(mLongestPull, length, kPullBackSlack, param.mCancelLength);
    const bool stillValid = valid && !pulledBack;

    const bool canFireLength = length >= param.mFireLength;
    if (canFireLength && !stillValid) {
        // Only a pull-back cancels: a drag at a bad angle stays, merely unable to fire.
        if (pulledBack) {
            State(7);
            mScroll.ToStatePullEnd();
            return true;
        }
    }

    if (what == "end") {
        // A release without a single move since the touch began is a tap, so it cancels like a bad
        // angle or a short pull.
        if (!valid || !canFireLength || mMoveCount == 0 || pulledBack) {
            State(7);
            mScroll.ToStatePullEnd();
            return true;
        }
        State(10);
        const eng::Point gunL = mScroll.toLocal(shooter.mShip->GunHeadW());
        if (shooter.mBattleCards.Num() > 0) {
            mShell.Fire(Mediator(), shooter.mBattleCards[static_cast<size_t>(shooter.mSelected)],
                        tCardParam::kBulletNormal, pull.createPower(), gunL, nullptr, nullptr, 0, 0, nullptr);
        }
        mBulletLine.Enable(false);
        mBulletView.ReleaseBullet();
        shooter.mShip->Pull(pull.mAngle, pull.PullStrength());
        if (CBattleShip* target = TargetSlot().mShip) target->PauseAnime(true);
        mScroll.ToStatePullEnd();
        return true;
    }
    // Another "began" during the drag ends here: it has updated the touch point and longest pull
    // but does not restart the aim.
    if (what != "move") return true;

    eng::Point gunL = mScroll.toLocal(shooter.mShip->GunHeadW());
    // When this is skipped, mAimPoints and mAimHeight keep the values of the last good move.
    if (stillValid) {
        const CBattleShip* target = TargetSlot().mShip;
        const float targetX = target != nullptr ? target->getPosition().x : 0.0f;
        const CBattleBulletLine::tUpdateResult points = UpdateAim(pull, &mAimHeight, targetX);
        mAimPoints[0] = points.mEnd;
        mAimPoints[1] = points.mCross;
    }
    float heightX = mAimPoints[1].x;
    // No new line was worked out for a bad angle, so the gun's own x replaces the old crossing
    // point, also in the stored copy.
    if (!valid) {
        heightX = gunL.x;
        mAimPoints[1].x = gunL.x;
    }
    // Tiny values of either sign become exactly zero: 0.004 gives 0, while -0.02 passes unchanged.
    const float h1 = std::abs(heightX) < kPullHeightEpsilon ? 0.0f : heightX;
    const float h2 = std::abs(mAimHeight) < kPullHeightEpsilon ? 0.0f : mAimHeight;
    mScroll.UpdatePull2U(h1, h2, kPullFollowRate);
    mBulletLine.Enable(valid);
    mBulletView.Enable(valid);
    shooter.mShip->ShowArrow(true);
    mScroll.UpdatePull(pull.PullCameraRate(), gunL);
    // Read after the scroll updates above, so the effect and the character are placed by the gun
    // head's position as it is now.
    const eng::Point gunW = shooter.mShip->GunHeadW();
    mPullEffect.Position(gunW, mTouchPoint);
    mPullCharacter.Position(&gunW, pull.PullCameraRate());
    ++mMoveCount;
    mPull = pull;
    return true;
}

CBattleBulletLine::tUpdateResult CBattleLayer2::UpdateAim(const tBattleGunPull& pull, float* heightOut,
                                                          float x) {
    // Compares AimTens values, so the sound plays once per change and not on every small move. It
    // must come before mAimAngle is overwritten.
    if (AimTens(pull.mAngle) != AimTens(mAimAngle)) CAppSound::PlaySE(kAimSound, false);
    mAimAngle = pull.mAngle;
    tShipSlot& shooter = ShooterSlot();
    // Without a ship or cards the result is empty and heightOut is left untouched, though the
    // angle has already been stored.
    if (shooter.mShip == nullptr || shooter.mBattleCards.Num() == 0) return {};
    const eng::Point gunL = mScroll.toLocal(shooter.mShip->GunHeadW());
    const tCardParamEx& card = shooter.mBattleCards[static_cast<size_t>(shooter.mSelected)];
    mAimBullet = card.BulletEx(tCardParam::kBulletNormal);
    mBulletLine.InitializeMath(mAimBullet, pull.createPower(), gunL, card.Element());
    const CBattleBulletLine::tUpdateResult points = mBulletLine.UpdateLine(gunL.y);
    mBulletView.Set(static_cast<unsigned>(shooter.mSelected), mAimBullet);
    mBulletView.UpdatePos(gunL);
    mBulletView.Update(pull);
    shooter.mShip->Pull(pull.mAngle, pull.PullStrength());
    // Reads the trajectory that InitializeMath set up above, so it cannot be moved ahead of it.
    if (heightOut != nullptr) *heightOut = mBulletLine.Math().CalcPosY(x);
    return points;
}
