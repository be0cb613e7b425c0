// The battle camera: drives the map's scroll view (content offset and zoom) with eased or linear moves
// for the cut scenes, follows the gun while the player pulls and a bullet while it flies, and in the
// idle state keeps the turn side's gun in view and slowly returns to it. It owns no node; the map is
// borrowed and outlives it. Main thread only.
#pragma once

#include "app/CAppEaseMove.h"
#include "battle/CAppCcsDebugUIBridge.h"
#include "engine/base/Geometry.h"

class CBattleMap;

class CBattleMapScroll : public CAppCcsDebugUIBridge {
public:
    // Which pair of interpolators a camera move plays.
    enum nMode { kModeEase = 0, kModeLine = 1 };

    // Eased return to the saved view after a pull or a shot: seconds and power.
    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kPopPower = 4.0f;
    // Share of the limit error corrected per 1/60 s (times the frame time).
    static constexpr float kLimitRate = 0.5f;
    static constexpr float kLimitFramesPerSecond = 60.0f;
    // Errors smaller than this (offset units) are left alone.
    static constexpr float kLimitEpsilon = 0.001f;
    // ScrollLimitCheck rate that corrects the whole error at once.
    static constexpr float kLimitAtOnce = 10000.0f;
    // Extra room (local units) past the right limit.
    static constexpr float kRightLimitExtra = 20.0f;
    // Idle: frames without input before the camera returns, its speed (units per second) and longest
    // time (seconds).
    static constexpr unsigned kIdleFrames = 180;
    static constexpr float kIdleSpeed = 50.0f;
    static constexpr float kIdleLongest = 30.0f;
    // LookAtStay's ease: seconds and power.
    static constexpr float kLookAtSeconds = 0.5f;
    static constexpr float kLookAtPower = 4.0f;
    // Seconds of a pull after which the pull zoom reaches the widest view.
    static constexpr float kPullZoomSeconds = 0.875f;
    // Pull speeds below this count as none; a step below it is taken whole.
    static constexpr float kPullSpeedEpsilon = 0.01f;
    static constexpr float kPullFollowRate = 0.1f;
    // Screen shares the pull follows along x (the pulling side's quarter) and y.
    static constexpr float kPullFollowLeft = 0.25f;
    static constexpr float kPullFollowRight = 0.75f;
    static constexpr float kPullFollowY = 0.75f;
    // SetPosScale's move: seconds, powers and a time step that lands it at once.
    static constexpr float kPosScaleSeconds = 0.5f;
    static constexpr float kPosScalePower = 4.0f;
    static constexpr float kLandAtOnce = 9999.0f;
    // Pinch offset area kind 2: the pinch centre is held along y only.
    static constexpr int kPinchClampY = 2;

    CBattleMapScroll();
    ~CBattleMapScroll() override = default;

    // Set-up; the seventh argument is not used. The margins widen the limits past the two guns.
    void Initialize(CBattleMap* map, const eng::Point& shipTarget, const eng::Point& playerGun,
                    const eng::Point& screenCentre, const eng::Point& enemyGun, float homeZoom, float unused,
                    float leftMargin, float rightMargin, float heightRate);

    // Camera moves; UpdateScrollSet plays the one prepared last.
    void SetScrollSet(int mode, const eng::Point& screenPoint, const eng::Point& localPoint, float zoom,
                      float duration, float offsetPower, float zoomPower, float speed, bool limitCheck);
    // The target offset and zoom as given (the zoom not clamped; the view still holds its range).
    void SetScrollSetDirect(int mode, const eng::Point& offset, float zoom, float duration, float offsetPower,
                            float zoomPower, float speed);
    void SetScrollSetX(int mode, float screenX, float localX, float zoom, float duration, float offsetPower,
                       float zoomPower, float speed);
    // Lands at once with localPoint at screenPoint and the (clamped) zoom.
    void SetPosScale(const eng::Point& screenPoint, const eng::Point& localPoint, float zoom);
    void SetPosScaleX(float screenX, float localX, float zoom);
    // Eases back to the saved offset and the home zoom.
    void PopScrollSet();
    // Saves the offset; the present zoom becomes the home zoom.
    void PushScrollSet();
    // Plays the selected pair; true while either still moves.
    bool UpdateScrollSet(float dt);
    bool IsBusyScroll() const;
    void Mode(int mode);
    void StopScrolling();
    void ShipReset();
    void ResetPinchOffsetArea();

    // States, driven by the battle layer.
    void ToStateSet() { ShipReset(); }
    void ToStateStay(unsigned side);
    void UpdateStay(float dt, bool touching);
    void LookAtStay();
    bool IsBusyEase() const;
    void ToStateFire(unsigned side, float fireX);
    void UpdateFire(const eng::Point& bulletLocal);
    void ToStateFireEnd();
    bool UpdateFireEnd(float dt) { return UpdateScrollSet(dt); }
    void ToStatePull(unsigned side, const eng::Point& pullLocal, const eng::Point& anchorScreen);
    // `t`: seconds since the pull began; the point is not used.
    void UpdatePull(float t, const eng::Point& point);
    void UpdatePull2(float speedX, float speedY);
    void UpdatePull2U(float speedX, float speedY, float rate);
    void ToStatePullEnd() { ToStateFireEnd(); }
    bool UpdatePullEnd(float dt) { return UpdateFireEnd(dt); }

    // Pulls the player's gun back to its screen place and the right edge inside the right limit;
    // `rate` is a frame time, or kLimitAtOnce. True when the offset moved.
    bool ScrollLimitCheck(float rate);
    // Outside [left limit, right limit].
    bool IsOverLX(float localX) const;
    float MapScale() const;
    float HeightRate() const { return mHeightRate; }
    // The widest view the camera uses (smallest zoom) and the closest.
    float maxScale() const;
    float minScale() const;
    // Into the scroll view's own zoom range.
    float clampScale(float zoom) const;
    const eng::Point& ShipTarget() const { return mShipTarget; }
    void EnemyPosL(const eng::Point& local) { mEnemyGun = local; }
    eng::Point toWorld(const eng::Point& local) const;
    eng::Point toLocal(const eng::Point& screen) const;
    void EnableInputScrollView(bool flag);

    void callbackPinch(float t, const eng::Point& screenPoint) override;
    void callbackScrollLock(bool flag) override { EnableInputScrollView(flag); }
    // Computes the two limit lines; draws nothing.
    void DebugDrawLimit() const;

    // Read by the battle layer and the tests.
    CBattleMap* Map() const { return mMap; }
    float HomeZoom() const { return mHomeZoom; }
    float LeftLimit() const { return mLeftLimit; }
    float RightLimit() const { return mRightLimit; }
    unsigned IdleCount() const { return mIdleCount; }
    unsigned Side() const { return mSide; }
    int GetMode() const { return mMode; }
    float PullZoom() const { return mPullZoom; }
    float PullSpeedX() const { return mPullSpeedX; }
    float PullSpeedY() const { return mPullSpeedY; }
    const eng::Point& PullLimit() const { return mPullLimit; }
    bool IsIdleMoving() const { return mIdleMove.IsEnable(); }

private:
    // Offset and zoom targets of a move, then the four interpolators.
    void PrepareMove(int mode, const eng::Point& o1, float z1, float duration, float offsetPower,
                     float zoomPower, float speed);
    // The offset at which localPoint shows at screenPoint with zoom z (the view is put back).
    eng::Point OffsetAt(float zoom, const eng::Point& screenPoint, const eng::Point& localPoint) const;
    float OffsetXAt(float zoom, float screenX, float localX) const;
    void SetZoom(float zoom);
    void SetOffset(const eng::Point& offset);
    void AddOffsetX(float dx);
    eng::Point Offset() const;
    float IdleTarget(unsigned side) const;
    void ToMoveTo(unsigned side, float speed, float limit);
    void ToMoveEase(unsigned side, float duration, float power);
    float WindowWidth() const;
    float WindowHeight() const;

    eng::Point mSavedOffset;
    float mHomeZoom = 0.0f;
    float mFireX = 0.0f;
    CBattleMap* mMap = nullptr;
    eng::Point mShipTarget;
    eng::Point mPlayerGun;
    eng::Point mScreenCentre;
    eng::Point mEnemyGun;
    eng::Point mPullPoint;
    eng::Point mPullAnchor;
    CAppEaseMove mEaseOffset;
    CAppEaseMove1 mEaseZoom;
    CAppLineMove mLineOffset;
    CAppLineMove1 mLineZoom;
    // Which interpolators still play (the movers keep no such flag of their own).
    bool mEaseOffsetOn = false;
    bool mEaseZoomOn = false;
    bool mLineOffsetOn = false;
    bool mLineZoomOn = false;
    int mMode = kModeEase;
    bool mLimitCheck = false;
    CAppMoveTo1 mIdleMove;
    CAppEaseMove1 mIdleEase;
    bool mIdleEaseOn = false;
    float mLeftLimit = 0.0f;
    float mRightLimit = 0.0f;
    float mLimitRate = kLimitRate;
    unsigned mIdleCount = 0;
    unsigned mSide = 0;
    float mHeightRate = 1.0f;
    float mPullZoom = 0.0f;
    float mPullSpeedX = 0.0f;
    float mPullSpeedY = 0.0f;
    eng::Point mPullLimit;
};
