// The battle camera: set-up and limits, the prepared camera moves, and the idle, fire and pull states.
#include "battle/CBattleMapScroll.h"

#include <algorithm>
#include <cmath>

#include "battle/CBattleMap.h"
#include "battle/CBattleSetting.h"
#include "engine/scene/Director.h"
#include "engine/ui/PinchScrollView.h"

// Works out the battle camera's offset and zoom and writes them to the map's scroll view. A
// prepared move goes through PrepareMove, which loads the interpolators and lets Mode pick one
// pair; UpdateScrollSet then plays that pair frame by frame. The idle, fire and pull updates
// bypass those interpolators and write the view directly. Fire and pull save the view with
// PushScrollSet on entry and ease back to it through ToStateFireEnd. Initialize has to run first,
// since it supplies the map, the gun points and the limits that the later steps read.
CBattleMapScroll::CBattleMapScroll() : mHomeZoom(CBattleSetting::gEtc.mTurnZoom), mHeightRate(1.0f) {}

float CBattleMapScroll::WindowWidth() const {
    return eng::Director::instance().getWinSize().width;
}

float CBattleMapScroll::WindowHeight() const {
    return eng::Director::instance().getWinSize().height;
}

// Despite the name this is the low end of the zoom: Initialize hands it to the view as its
// minimum. A configured 0.5 with a height rate of 1.2 gives 0.6.
float CBattleMapScroll::maxScale() const {
    return CBattleSetting::gEtc.mMaxScale * mHeightRate;
}

float CBattleMapScroll::minScale() const {
    return CBattleSetting::gEtc.mMinScale;
}

// Uses the range the view holds now, not maxScale() and minScale() of this class. Without a view
// the zoom passes through unchanged.
float CBattleMapScroll::clampScale(float zoom) const {
    const eng::ui::PinchScrollView* view = mMap != nullptr ? mMap->pScrollView() : nullptr;
    if (view == nullptr) return zoom;
    return std::clamp(zoom, view->minScale(), view->maxScale());
}

float CBattleMapScroll::MapScale() const {
    return mMap != nullptr ? mMap->ScrollViewScale() : 1.0f;
}

eng::Point CBattleMapScroll::Offset() const {
    return mMap != nullptr ? mMap->ScrollViewPosition() : eng::Point();
}

void CBattleMapScroll::SetOffset(const eng::Point& offset) {
    if (mMap != nullptr) mMap->ScrollViewPosition(offset, false);
}

void CBattleMapScroll::AddOffsetX(float dx) {
    const eng::Point offset = Offset();
    SetOffset(eng::Point(offset.x + dx, offset.y));
}

void CBattleMapScroll::SetZoom(float zoom) {
    if (mMap != nullptr && mMap->pScrollView() != nullptr) mMap->pScrollView()->setZoomScale(zoom);
}

eng::Point CBattleMapScroll::toWorld(const eng::Point& local) const {
    return mMap != nullptr ? mMap->toWorld(local) : local;
}

eng::Point CBattleMapScroll::toLocal(const eng::Point& screen) const {
    return mMap != nullptr ? mMap->toLocal(screen) : screen;
}

void CBattleMapScroll::EnableInputScrollView(bool flag) {
    if (mMap != nullptr) mMap->EnableInputScrollView(flag);
}

void CBattleMapScroll::Initialize(CBattleMap* map, const eng::Point& shipTarget, const eng::Point& playerGun,
                                  const eng::Point& screenCentre, const eng::Point& enemyGun, float homeZoom,
                                  float, float leftMargin, float rightMargin, float heightRate) {
    mMap = map;
    mShipTarget = shipTarget;
    mPlayerGun = playerGun;
    mScreenCentre = screenCentre;
    mEnemyGun = enemyGun;
    mHomeZoom = homeZoom;
    mHeightRate = heightRate;
    mSide = 0;
    mMode = kModeEase;
    mLimitCheck = false;
    if (mMap == nullptr || mMap->pScrollView() == nullptr) return;
    eng::ui::PinchScrollView* view = mMap->pScrollView();

    // Set before ShipReset and the measuring below, so that their zooms are applied under the new
    // lower bound.
    view->minScale(maxScale());
    ResetPinchOffsetArea();
    ShipReset();
    // Reads the zoom back from the view, so the home zoom becomes what the view really took rather
    // than the requested value.
    PushScrollSet();

    const float zoomBefore = MapScale();
    // The limits are measured at the widest zoom, where a margin given in screen units covers the
    // most map: at zoom 0.5 a margin of 100 is 200 local units.
    SetZoom(maxScale());
    const float width = WindowWidth();
    mLeftLimit = mMap->toLocalX(mMap->toWorldX(mPlayerGun.x) - leftMargin);
    mRightLimit = mMap->toLocalX(mMap->toWorldX(mEnemyGun.x) + rightMargin);
    // The right limit must reach at least as far as the right screen edge does when the player's
    // gun stands at its ship target in the widest view; otherwise the two rules of
    // ScrollLimitCheck would conflict there. With gun 300, width 960, target 240 and scale 0.5
    // this is 300 + 720 / 0.5 = 1740, and 1760 with the extra room.
    mRightLimit = std::max(mRightLimit, mPlayerGun.x + (width - mShipTarget.x) / maxScale());
    mRightLimit += kRightLimitExtra;

    ShipReset();
    mIdleCount = 0;
    mLimitRate = kLimitRate;
    SetZoom(zoomBefore);
    view->setBounceable(false);
}

// Also undoes the anchor area that ToStatePull puts on the view, so leaving a pull has to pass
// through here.
void CBattleMapScroll::ResetPinchOffsetArea() {
    StopScrolling();
    if (mMap == nullptr || mMap->pScrollView() == nullptr) return;
    mMap->pScrollView()->setPinchOffsetArea(kPinchClampY, eng::Rect(0.0f, mShipTarget.y, 0.0f, 1.0f));
    mMap->pScrollView()->setBounceable(false);
}

// Ends the view's own motion and both idle movers and restarts the idle count. The flags of a
// prepared move are left alone, so ScrollLimitCheck can call this from within UpdateScrollSet
// without cancelling the move in play.
void CBattleMapScroll::StopScrolling() {
    if (mMap != nullptr && mMap->pScrollView() != nullptr) {
        mMap->pScrollView()->stopAllActionsEx();
        mMap->pScrollView()->stopScrolling();
    }
    mIdleCount = 0;
    mIdleMove.Terminate();
    mIdleEase.Terminate();
    mIdleEaseOn = false;
}

void CBattleMapScroll::ShipReset() {
    ResetPinchOffsetArea();
    if (mMap == nullptr) return;
    SetZoom(mHomeZoom);
    // As the camera has always done: the length is already scaled by the zoom and is scaled again.
    AddOffsetX(mHomeZoom * mMap->calcLengthToWorldEx(mShipTarget.x, mPlayerGun.x));
}

// There is one slot, so a second push replaces the first. The home zoom set here also feeds
// ShipReset, IdleTarget, UpdateFire and UpdatePull, so push before the view is changed.
void CBattleMapScroll::PushScrollSet() {
    mSavedOffset = Offset();
    mHomeZoom = MapScale();
}

// Starts from wherever the view stands now. Only the ease pair is loaded, hence the switch to ease
// mode, which also drops a line move still in play.
void CBattleMapScroll::PopScrollSet() {
    mEaseOffset.Initialize(kPopSeconds, Offset(), mSavedOffset, kPopPower);
    mEaseZoom.Initialize(kPopSeconds, MapScale(), mHomeZoom, kPopPower);
    mEaseOffsetOn = true;
    mEaseZoomOn = true;
    Mode(kModeEase);
}

// Finds the offset by trial: the view is really set to the target zoom, the distance from
// localPoint to screenPoint is measured there, and the view is restored. The method is const, yet
// the view changes for the length of the call.
eng::Point CBattleMapScroll::OffsetAt(float zoom, const eng::Point& screenPoint,
                                      const eng::Point& localPoint) const {
    if (mMap == nullptr || mMap->pScrollView() == nullptr) return Offset();
    eng::ui::PinchScrollView* view = mMap->pScrollView();
    const eng::Point o0 = view->getContentOffset();
    const float z0 = view->getZoomScale();
    view->setZoomScale(zoom);
    // The measured correction is added to o0, so the view has to stand at o0 when it is taken,
    // whatever the zoom change did to the offset.
    view->setContentOffset(o0);
    const eng::Point o1 = o0 + mMap->calcOffsetToWorldEx(screenPoint, localPoint);
    // Put back exactly, whatever the view's range says of z0.
    view->getContainer()->setScale(z0);
    view->setContentOffset(o0);
    return o1;
}

float CBattleMapScroll::OffsetXAt(float zoom, float screenX, float localX) const {
    if (mMap == nullptr || mMap->pScrollView() == nullptr) return Offset().x;
    eng::ui::PinchScrollView* view = mMap->pScrollView();
    const eng::Point o0 = view->getContentOffset();
    const float z0 = view->getZoomScale();
    view->setZoomScale(zoom);
    view->setContentOffset(o0);
    const float x1 = o0.x + mMap->calcLengthToWorldEx(screenX, localX);
    view->getContainer()->setScale(z0);
    view->setContentOffset(o0);
    return x1;
}

void CBattleMapScroll::PrepareMove(int mode, const eng::Point& o1, float z1, float duration,
                                   float offsetPower, float zoomPower, float speed) {
    const eng::Point o0 = Offset();
    const float z0 = MapScale();
    // Here speed is seconds per offset unit and can only shorten the move: with duration 1 and
    // speed 0.002, a distance of 300 takes 0.6 s, while 800 keeps the full 1 s. A negative speed
    // switches this off.
    if (speed >= 0.0f) duration = std::min(duration, speed * o0.distance(o1));
    mEaseOffset.Initialize(duration, o0, o1, offsetPower);
    mEaseZoom.Initialize(duration, z0, z1, zoomPower);
    mLineOffset.Initialize(duration, o0, o1, 0.0f);
    mLineZoom.Initialize(duration, z0, z1, 0.0f);
    // Raises all four flags and leaves it to Mode to clear the pair that is not chosen, so Mode
    // has to come after this line.
    mEaseOffsetOn = mEaseZoomOn = mLineOffsetOn = mLineZoomOn = true;
    Mode(mode);
}

void CBattleMapScroll::SetScrollSet(int mode, const eng::Point& screenPoint, const eng::Point& localPoint,
                                    float zoom, float duration, float offsetPower, float zoomPower,
                                    float speed, bool limitCheck) {
    // Clamped before OffsetAt, so that the offset is worked out for the same zoom the interpolator
    // will end on.
    const float z1 = clampScale(zoom);
    const eng::Point o1 = OffsetAt(z1, screenPoint, localPoint);
    mLimitCheck = limitCheck;
    PrepareMove(mode, o1, z1, duration, offsetPower, zoomPower, speed);
}

void CBattleMapScroll::SetScrollSetDirect(int mode, const eng::Point& offset, float zoom, float duration,
                                          float offsetPower, float zoomPower, float speed) {
    mLimitCheck = false;
    PrepareMove(mode, offset, zoom, duration, offsetPower, zoomPower, speed);
}

void CBattleMapScroll::SetScrollSetX(int mode, float screenX, float localX, float zoom, float duration,
                                     float offsetPower, float zoomPower, float speed) {
    const float z1 = clampScale(zoom);
    const eng::Point o1(OffsetXAt(z1, screenX, localX), Offset().y);
    mLimitCheck = false;
    PrepareMove(mode, o1, z1, duration, offsetPower, zoomPower, speed);
}

void CBattleMapScroll::SetPosScale(const eng::Point& screenPoint, const eng::Point& localPoint, float zoom) {
    SetScrollSet(kModeEase, screenPoint, localPoint, zoom, kPosScaleSeconds, kPosScalePower, kPosScalePower,
                 -1.0f, false);
    // The step of 9999 s lies far past the 0.5 s duration, so a single update carries both
    // interpolators to their end.
    UpdateScrollSet(kLandAtOnce);
}

void CBattleMapScroll::SetPosScaleX(float screenX, float localX, float zoom) {
    SetScrollSetX(kModeEase, screenX, localX, zoom, kPosScaleSeconds, kPosScalePower, kPosScalePower, -1.0f);
    UpdateScrollSet(kLandAtOnce);
}

void CBattleMapScroll::Mode(int mode) {
    mMode = mode;
    if (mode == kModeLine) {
        mEaseOffsetOn = false;
        mEaseZoomOn = false;
    } else if (mode == kModeEase) {
        mLineOffsetOn = false;
        mLineZoomOn = false;
    }
}

// Zoom is written before the offset, so the interpolated offset has the last word over anything
// the zoom change did to it. A flag drops in the same call that writes its final value, so the
// result can already be false on the landing frame.
bool CBattleMapScroll::UpdateScrollSet(float dt) {
    if (mMode == kModeEase) {
        if (mEaseZoomOn) {
            SetZoom(mEaseZoom.Update(dt));
            if (mEaseZoom.IsOver()) mEaseZoomOn = false;
        }
        if (mEaseOffsetOn) {
            SetOffset(mEaseOffset.Update(dt));
            if (mEaseOffset.IsOver()) mEaseOffsetOn = false;
        }
    } else if (mMode == kModeLine) {
        if (mLineZoomOn) {
            SetZoom(mLineZoom.Update(dt));
            if (mLineZoom.IsOver()) mLineZoomOn = false;
        }
        if (mLineOffsetOn) {
            SetOffset(mLineOffset.Update(dt));
            if (mLineOffset.IsOver()) mLineOffsetOn = false;
        }
    }
    // Checked after the move has written its offset, and on each call while the flag is set, even
    // once the move has landed. The share 10000 * 0.5 * 60 is capped to 1, so the whole error goes
    // at once.
    if (mLimitCheck) ScrollLimitCheck(kLimitAtOnce);
    return IsBusyScroll();
}

bool CBattleMapScroll::IsBusyScroll() const {
    if (mMode == kModeEase) return mEaseZoomOn || mEaseOffsetOn;
    if (mMode == kModeLine) return mLineZoomOn || mLineOffsetOn;
    return false;
}

bool CBattleMapScroll::ScrollLimitCheck(float rate) {
    if (mMap == nullptr) return false;
    float error = 0.0f;
    // Only a gun to the right of its screen place counts as an error; to the left of it the player
    // has simply scrolled along the map.
    if (mPlayerGun.x > mMap->toLocalX(mShipTarget.x)) {
        error = mMap->calcLengthToWorldEx(mShipTarget.x, mPlayerGun.x);
    }
    const float width = WindowWidth();
    // Assigned over the first error, so the right limit wins when both rules are broken.
    if (mMap->toLocalX(width) > mRightLimit) error = mMap->calcLengthToWorldEx(width, mRightLimit);
    if (std::fabs(error) < kLimitEpsilon) return false;
    StopScrolling();
    // At a frame time of 1/60 the share is 0.5, so an error of 10 shrinks to 5 and then 2.5. The
    // cap at 1 keeps a long frame from overshooting.
    AddOffsetX(error * std::min(rate * mLimitRate * kLimitFramesPerSecond, 1.0f));
    return true;
}

bool CBattleMapScroll::IsOverLX(float localX) const {
    return localX < mLeftLimit || localX > mRightLimit;
}

// Side 0 aims the player's gun at the ship target, any other side aims the enemy gun at the screen
// centre. The result is a fixed offset taken from the present view; the movers do not follow later
// zoom changes.
float CBattleMapScroll::IdleTarget(unsigned side) const {
    if (mMap == nullptr) return Offset().x;
    const float length = side == 0 ? mMap->calcLengthToWorldEx(mShipTarget.x, mPlayerGun.x)
                                   : mMap->calcLengthToWorldEx(mScreenCentre.x, mEnemyGun.x);
    // Scaled twice, as ShipReset.
    return Offset().x + mHomeZoom * length;
}

void CBattleMapScroll::ToMoveTo(unsigned side, float speed, float limit) {
    mIdleMove.Initialize(speed, Offset().x, IdleTarget(side), limit);
}

void CBattleMapScroll::ToMoveEase(unsigned side, float duration, float power) {
    mIdleEase.Initialize(duration, Offset().x, IdleTarget(side), power);
    mIdleEaseOn = true;
}

void CBattleMapScroll::ToStateStay(unsigned side) {
    mSide = side;
    mIdleCount = 0;
    mIdleMove.Terminate();
}

void CBattleMapScroll::UpdateStay(float dt, bool touching) {
    if (mMap == nullptr) return;
    // The player's pinch sets the idle zoom.
    mHomeZoom = MapScale();
    // A correction takes the whole frame. It has also reset the idle count through StopScrolling,
    // so the wait begins only when the view is back inside its limits.
    if (ScrollLimitCheck(dt)) return;
    const eng::ui::PinchScrollView* view = mMap->pScrollView();
    if ((view != nullptr && view->isDragging()) || touching) {
        mIdleCount = 0;
        mIdleMove.Terminate();
    } else {
        ++mIdleCount;
        // Equality starts the return once per quiet spell: the count runs on past 180 until input,
        // a correction or a state change resets it. It counts frames, so 180 is 3 s at 60 frames
        // per second.
        if (mIdleCount == kIdleFrames) {
            ToMoveTo(mSide, kIdleSpeed, kIdleLongest);
            return;
        }
    }
    const eng::Point offset = Offset();
    if (mIdleMove.IsEnable()) {
        SetOffset(eng::Point(mIdleMove.Update(dt), offset.y));
    } else if (mIdleEaseOn) {
        SetOffset(eng::Point(mIdleEase.Update(dt), offset.y));
        if (mIdleEase.IsOver()) mIdleEaseOn = false;
    }
}

void CBattleMapScroll::LookAtStay() {
    ToMoveEase(mSide, kLookAtSeconds, kLookAtPower);
    // UpdateStay prefers mIdleMove to the ease, so a return already under way has to end before
    // the ease can play.
    mIdleMove.Terminate();
}

bool CBattleMapScroll::IsBusyEase() const {
    return mIdleEaseOn && !mIdleEase.IsOver();
}

// fireX is the screen x at which UpdateFire tries to hold the bullet.
void CBattleMapScroll::ToStateFire(unsigned side, float fireX) {
    mSide = side;
    PushScrollSet();
    mFireX = fireX;
}

void CBattleMapScroll::UpdateFire(const eng::Point& bulletLocal) {
    if (mMap == nullptr) return;
    const float y = mMap->toWorld(bulletLocal).y;
    if (y > 0.0f) {
        // Scales the zoom so that the bullet's height lands at the window height less the offset.
        // With scale 0.8, window 640, offset 40 and y 1200 this gives 0.8 * 600 / 1200 = 0.4. A y
        // of 0 or below skips the step, which also avoids the division by zero.
        float zoom = MapScale() * (WindowHeight() - CBattleSetting::gEtc.mFireZoomOffset) / y;
        zoom = zoom < maxScale() ? maxScale() : std::min(zoom, mHomeZoom);
        SetZoom(zoom);
    }
    // Measured after the zoom is set, because the length depends on it. A positive shift may bring
    // the left limit no further than the left screen edge, and a negative one the right limit no
    // further than the right edge.
    float d = mMap->calcLengthToWorldEx(mFireX, bulletLocal.x);
    if (d > 0.0f) {
        d = std::min(d, mMap->calcLengthToWorldEx(0.0f, mLeftLimit));
    } else {
        d = std::max(d, mMap->calcLengthToWorldEx(WindowWidth(), mRightLimit));
    }
    AddOffsetX(d);
}

void CBattleMapScroll::ToStateFireEnd() {
    ResetPinchOffsetArea();
    PopScrollSet();
}

void CBattleMapScroll::ToStatePull(unsigned side, const eng::Point& pullLocal,
                                   const eng::Point& anchorScreen) {
    mSide = side;
    PushScrollSet();
    mPullZoom = 0.0f;
    mPullPoint = pullLocal;
    mPullAnchor = anchorScreen;
    if (mMap != nullptr && mMap->pScrollView() != nullptr) {
        mMap->pScrollView()->setPinchOffsetArea(kPinchClampY,
                                                eng::Rect(anchorScreen.x, anchorScreen.y, 1.0f, 1.0f));
    }
    mPullSpeedX = 0.0f;
    mPullSpeedY = 0.0f;
    // Remembers which map point lies at the pulling side's screen edge, at y 0, when the pull
    // begins. UpdatePull2U uses it as a bound, so it must be taken before the pull moves the view.
    mPullLimit = toLocal(eng::Point(side != 0 ? WindowWidth() : 0.0f, 0.0f));
}

void CBattleMapScroll::UpdatePull(float t, const eng::Point&) {
    if (mMap == nullptr) return;
    // Linear from the home zoom to the widest view, then held: from 0.8 to 0.4, half the time
    // (0.4375 s) gives 0.6.
    mPullZoom = mHomeZoom + (maxScale() - mHomeZoom) * std::min(t / kPullZoomSeconds, 1.0f);
    SetZoom(mPullZoom);
    const eng::Point offset = Offset();
    // Corrects the offset after zooming, so the pulled point stays under its screen anchor.
    SetOffset(offset + mMap->calcOffsetToWorldEx(mPullAnchor, mPullPoint));
}

void CBattleMapScroll::UpdatePull2(float speedX, float speedY) {
    if (std::fabs(speedX) < kPullSpeedEpsilon) speedX = 0.0f;
    if (std::fabs(speedY) < kPullSpeedEpsilon) speedY = 0.0f;
    mPullSpeedX = speedX;
    mPullSpeedY = speedY;
    UpdatePull2U(speedX, speedY, kPullFollowRate);
}

void CBattleMapScroll::UpdatePull2U(float speedX, float speedY, float rate) {
    if (mMap == nullptr) return;
    const float width = WindowWidth();
    if (std::fabs(speedX) >= kPullSpeedEpsilon) {
        // speedX goes in where other calls pass a map x, so the shift aims to bring that x to the
        // quarter or three-quarter line of the screen.
        float a =
            mMap->calcLengthToWorldEx(width * (mSide != 0 ? kPullFollowLeft : kPullFollowRight), speedX);
        const float gunX = mSide != 0 ? mPlayerGun.x : mEnemyGun.x;
        const float e = mMap->calcLengthToWorldEx(width * 0.5f, gunX);
        // The bounds are applied in order and the last one wins. For a side other than 0 the
        // player's gun may not be pushed right of the screen centre; for side 0 the enemy gun may
        // not be pushed left of it.
        if (mSide != 0) {
            a = std::min(a, mMap->calcLengthToWorldEx(0.0f, mLeftLimit));
            a = std::max(a, mMap->calcLengthToWorldEx(width, std::min(mRightLimit, mPullLimit.x)));
            a = std::min(a, e);
        } else {
            a = std::min(a, mMap->calcLengthToWorldEx(0.0f, std::max(mLeftLimit, mPullLimit.x)));
            a = std::max(a, mMap->calcLengthToWorldEx(width, mRightLimit));
            a = std::max(a, e);
        }
        float step = a * rate;
        // Ends the approach instead of creeping forever: at rate 0.1 a rest of 0.04 gives a step
        // of 0.004, doubled 0.008, below 0.01, so the rest is taken whole and the stored speed
        // cleared. A rest of 50 moves 5.
        if (std::fabs(2.0f * step) < kPullSpeedEpsilon) {
            step = a;
            mPullSpeedX = 0.0f;
        }
        AddOffsetX(step);
    }
    if (std::fabs(speedY) >= kPullSpeedEpsilon) {
        float a = mMap->calcLengthToWorldExY(WindowHeight() * kPullFollowY, speedY);
        // Keeps the view from sinking below the bottom edge it had when the pull began.
        a = std::min(a, mMap->calcLengthToWorldExY(0.0f, mPullLimit.y));
        float step = rate * a;
        // One-sided as the camera has always had it: any downward step is taken whole.
        if (2.0f * step < kPullSpeedEpsilon) {
            step = a;
            mPullSpeedY = 0.0f;
        }
        const eng::Point offset = Offset();
        SetOffset(eng::Point(offset.x, offset.y + step));
    }
}

// t runs from the closest view at 0 to the widest at 1: with scales 1.0 and 0.4, a t of 0.5 gives
// 0.7. t is not clamped here.
void CBattleMapScroll::callbackPinch(float t, const eng::Point& screenPoint) {
    if (mMap != nullptr) mMap->ScrollViewScale(screenPoint, minScale() + (maxScale() - minScale()) * t);
}

void CBattleMapScroll::DebugDrawLimit() const {
    // The two limit lines, x = limit from y 0 to the map's height, as the debug view would draw them.
    const eng::Point lines[4] = {
        toWorld(eng::Point(mLeftLimit, 0.0f)), toWorld(eng::Point(mLeftLimit, CBattleMap::kMapHeight)),
        toWorld(eng::Point(mRightLimit, 0.0f)), toWorld(eng::Point(mRightLimit, CBattleMap::kMapHeight))};
    (void)lines;
}
