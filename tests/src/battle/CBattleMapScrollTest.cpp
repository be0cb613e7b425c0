// The battle camera over a real map: set-up, limits and home zoom, the prepared moves (landing at once,
// durations cut by speed, clamped and unclamped zooms), the limit check, the idle return, following a
// shot and a pull, the eased returns, the pinch callback, and identical traces across runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BattleMapFixture.h"
#include "battle/CBattleMapScroll.h"
#include "engine/input/Touch.h"

namespace {

using eng::Point;

constexpr float kEps = 1e-3f;

class BattleMapScrollTest : public battle_test::BattleMapTest {
protected:
    // The battle layer's ship target (0.3 W, 0.4 H), guns in map space and margins.
    const Point kShipTarget{0.3f * kW, 0.4f * kH};
    const Point kPlayerGun{950.0f, 420.0f};
    const Point kEnemyGun{1400.0f, 420.0f};
    const Point kCentre{kW * 0.5f, kH * 0.5f};
    static constexpr float kLeftMargin = 360.0f;
    static constexpr float kRightMargin = 540.0f;

    void SetUp() override {
        BattleMapTest::SetUp();
        mMap = MakeMap();
        ASSERT_NE(mMap, nullptr);
    }
    void InitCamera(CBattleMapScroll& camera, float heightRate = 1.0f, Point enemyGun = Point(-1, -1),
                    float rightMargin = kRightMargin) {
        if (enemyGun.x < 0.0f) enemyGun = kEnemyGun;
        camera.Initialize(mMap, kShipTarget, kPlayerGun, kCentre, enemyGun, 3.0f, 123.0f, kLeftMargin,
                          rightMargin, heightRate);
    }
    Point Offset() const { return mMap->ScrollViewPosition(); }
    float Zoom() const { return mMap->ScrollViewScale(); }

    CBattleMap* mMap = nullptr;
};

TEST_F(BattleMapScrollTest, SetUpGivesHomeZoomRangeAndLimits) {
    struct Case {
        float heightRate;
        Point enemyGun;
        // Whether the enemy's side sets the right limit (else the player's view does).
        bool enemySets;
    };
    for (const Case& c : {Case{1.0f, kEnemyGun, true}, Case{0.6666667f, kEnemyGun, true},
                          Case{1.0f, Point(1000, 420), false}}) {
        CBattleMapScroll camera;
        EXPECT_FLOAT_EQ(camera.HomeZoom(), 3.3f) << "before set-up";
        InitCamera(camera, c.heightRate, c.enemyGun);
        EXPECT_FLOAT_EQ(camera.HomeZoom(), 3.0f);
        EXPECT_FLOAT_EQ(Zoom(), 3.0f);
        EXPECT_FLOAT_EQ(camera.maxScale(), 1.8f * c.heightRate);
        EXPECT_FLOAT_EQ(camera.minScale(), 6.5f);
        EXPECT_FLOAT_EQ(mMap->pScrollView()->minScale(), camera.maxScale());
        EXPECT_FLOAT_EQ(mMap->pScrollView()->maxScale(), 6.5f);
        EXPECT_EQ(camera.Side(), 0u);
        EXPECT_EQ(camera.IdleCount(), 0u);
        EXPECT_FALSE(mMap->pScrollView()->isBounceable());
        EXPECT_EQ(mMap->pScrollView()->getPinchOffsetKind(), eng::ui::PinchOffsetKind::ClampY);
        EXPECT_FLOAT_EQ(mMap->pScrollView()->getPinchOffsetArea().origin.y, kShipTarget.y);

        // The limits are taken at the widest zoom, where a screen length m is m / maxScale in the map.
        const float z = camera.maxScale();
        EXPECT_NEAR(camera.LeftLimit(), kPlayerGun.x - kLeftMargin / z, 2e-3f);
        const float byEnemy = c.enemyGun.x + kRightMargin / z;
        const float byPlayer = kPlayerGun.x + (kW - kShipTarget.x) / z;
        EXPECT_EQ(byEnemy > byPlayer, c.enemySets);
        EXPECT_NEAR(camera.RightLimit(), std::max(byEnemy, byPlayer) + 20.0f, 2e-3f);

        for (const auto& [x, over] :
             std::vector<std::pair<float, bool>>{{camera.LeftLimit() - 1.0f, true},
                                                 {camera.LeftLimit() + 1.0f, false},
                                                 {camera.RightLimit() - 1.0f, false},
                                                 {camera.RightLimit() + 1.0f, true}}) {
            EXPECT_EQ(camera.IsOverLX(x), over) << x;
        }
    }
}

TEST_F(BattleMapScrollTest, SetPosScaleLandsAtOnceOnItsPointAndClampedZoom) {
    CBattleMapScroll camera;
    InitCamera(camera);
    struct Case {
        float zoom;
        float landed;
    };
    for (const Case& c : {Case{4.0f, 4.0f}, Case{9.0f, 6.5f}, Case{1.0f, 1.8f}}) {
        camera.SetPosScale(Point(300, 200), Point(1200, 500), c.zoom);
        EXPECT_FALSE(camera.IsBusyScroll());
        EXPECT_FLOAT_EQ(Zoom(), c.landed);
        const Point shown = mMap->toWorld(Point(1200, 500));
        EXPECT_NEAR(shown.x, 300.0f, kEps);
        EXPECT_NEAR(shown.y, 200.0f, kEps);

        const float y = Offset().y;
        camera.SetPosScaleX(700.0f, 1000.0f, c.zoom);
        EXPECT_NEAR(mMap->toWorldX(1000.0f), 700.0f, kEps);
        EXPECT_FLOAT_EQ(Offset().y, y) << "the x form keeps the height";
    }
}

TEST_F(BattleMapScrollTest, MoveDurationIsCutBySpeedOnlyWhenSpeedIsNotNegative) {
    CBattleMapScroll camera;
    InitCamera(camera);
    struct Case {
        float speed;
        float lasts;
    };
    // 100 units at 0.002 s per unit: 0.2 s of the 0.5 s asked for.
    for (const Case& c : {Case{-1.0f, 0.5f}, Case{0.002f, 0.2f}, Case{1.0f, 0.5f}}) {
        const Point start = Offset();
        for (int mode : {CBattleMapScroll::kModeEase, CBattleMapScroll::kModeLine}) {
            mMap->ScrollViewPosition(start, true);
            camera.SetScrollSetDirect(mode, start + Point(100, 0), Zoom(), 0.5f, 2.0f, 2.0f, c.speed);
            EXPECT_TRUE(camera.UpdateScrollSet(c.lasts - 0.01f)) << c.speed;
            EXPECT_FALSE(camera.UpdateScrollSet(0.02f)) << c.speed;
            EXPECT_NEAR(Offset().x, start.x + 100.0f, kEps);
        }
        mMap->ScrollViewPosition(start, true);
    }
}

TEST_F(BattleMapScrollTest, OnlyDirectMovesKeepAnUnclampedTargetZoom) {
    CBattleMapScroll camera;
    InitCamera(camera);
    const Point start = Offset();
    const float z0 = Zoom();
    // Linear moves of 1 s, a quarter of the way in.
    camera.SetScrollSetDirect(CBattleMapScroll::kModeLine, start, 10.0f, 1.0f, 1.0f, 1.0f, -1.0f);
    camera.UpdateScrollSet(0.25f);
    EXPECT_NEAR(Zoom(), z0 + (10.0f - z0) * 0.25f, kEps);
    camera.UpdateScrollSet(0.5f);
    EXPECT_FLOAT_EQ(Zoom(), 6.5f) << "the view holds its range";

    mMap->ScrollViewScale(kCentre, z0);
    camera.SetScrollSet(CBattleMapScroll::kModeLine, kCentre, mMap->toLocal(kCentre), 10.0f, 1.0f, 1.0f, 1.0f,
                        -1.0f, false);
    camera.UpdateScrollSet(0.25f);
    EXPECT_NEAR(Zoom(), z0 + (6.5f - z0) * 0.25f, kEps);

    mMap->ScrollViewScale(kCentre, z0);
    camera.SetScrollSetX(CBattleMapScroll::kModeLine, kCentre.x, mMap->toLocalX(kCentre.x), 10.0f, 1.0f, 1.0f,
                         1.0f, -1.0f);
    camera.UpdateScrollSet(0.25f);
    EXPECT_NEAR(Zoom(), z0 + (6.5f - z0) * 0.25f, kEps);
}

TEST_F(BattleMapScrollTest, LimitCheckMovesAShareOfTheErrorPerFrameOrAllAtOnce) {
    CBattleMapScroll camera;
    InitCamera(camera);
    // Gun 60 screen units right of its place: the error is -60.
    camera.SetPosScale(Point(kShipTarget.x + 60.0f, kShipTarget.y), kPlayerGun, 3.0f);
    const float x0 = Offset().x;
    EXPECT_TRUE(camera.ScrollLimitCheck(1.0f / 60.0f));
    EXPECT_NEAR(Offset().x, x0 - 60.0f * 0.5f, kEps) << "30 x dt of the error";
    EXPECT_TRUE(camera.ScrollLimitCheck(CBattleMapScroll::kLimitAtOnce));
    EXPECT_NEAR(mMap->toWorldX(kPlayerGun.x), kShipTarget.x, kEps);
    EXPECT_FALSE(camera.ScrollLimitCheck(CBattleMapScroll::kLimitAtOnce)) << "nothing left to correct";

    // Past the right limit: the right edge is brought back onto it.
    camera.SetPosScaleX(kW, camera.RightLimit() + 40.0f, 3.0f);
    EXPECT_TRUE(camera.ScrollLimitCheck(CBattleMapScroll::kLimitAtOnce));
    EXPECT_NEAR(mMap->toLocalX(kW), camera.RightLimit(), kEps);
}

TEST_F(BattleMapScrollTest, StayTakesThePinchedZoomAndReturnsAfter180QuietFrames) {
    constexpr float kDt = 1.0f / 60.0f;
    struct Case {
        // The enemy's gun x; the view starts centred on x 1100 at zoom 2.5, the gun of the player left
        // of its place and the right limit far away, so that nothing but the idle move shifts the view.
        float enemyX;
        // Whether the way back at 50 units a second is cut to 30 s.
        bool capped;
    };
    for (const Case& c : {Case{1200.0f, false}, Case{2400.0f, true}}) {
        CBattleMapScroll camera;
        InitCamera(camera, 1.0f, Point(c.enemyX, 420), 6000.0f);
        camera.SetPosScale(kCentre, Point(1100, 420), 3.0f);
        mMap->ScrollViewScale(kCentre, 2.5f);
        camera.ToStateStay(1);
        const float x0 = Offset().x;
        for (int i = 0; i < 179; ++i) camera.UpdateStay(kDt, false);
        EXPECT_FLOAT_EQ(camera.HomeZoom(), 2.5f) << "the pinched zoom becomes the home zoom";
        EXPECT_FALSE(camera.IsIdleMoving());
        EXPECT_FLOAT_EQ(Offset().x, x0);
        // A touch, then a drag, start the count again.
        camera.UpdateStay(kDt, true);
        EXPECT_EQ(camera.IdleCount(), 0u);
        for (int i = 0; i < 100; ++i) camera.UpdateStay(kDt, false);
        eng::Touch finger(1, Point(600, 300));
        mMap->pScrollView()->touchesBegan({&finger});
        finger.moveTo(Point(590, 300));
        mMap->pScrollView()->touchesMoved({&finger});
        ASSERT_TRUE(mMap->pScrollView()->isDragging());
        camera.UpdateStay(kDt, false);
        EXPECT_EQ(camera.IdleCount(), 0u);
        mMap->pScrollView()->touchesEnded({&finger});
        mMap->pScrollView()->stopScrolling();

        const float x1 = Offset().x;
        for (int i = 0; i < 180; ++i) camera.UpdateStay(kDt, false);
        EXPECT_TRUE(camera.IsIdleMoving()) << c.enemyX;
        EXPECT_FLOAT_EQ(Offset().x, x1) << "the move starts on the 180th frame and steps from the next";
        // The way, as the camera computes it: home zoom times a length already scaled by the zoom.
        const float way = 2.5f * 2.5f * (mMap->toLocalX(kCentre.x) - c.enemyX);
        const float seconds = std::min(std::fabs(way) / 50.0f, 30.0f);
        EXPECT_EQ(seconds == 30.0f, c.capped) << c.enemyX;
        camera.UpdateStay(kDt, false);
        EXPECT_NEAR(Offset().x - x1, way / seconds * kDt, 1e-2f) << c.enemyX;
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 1; i < frames - 1; ++i) camera.UpdateStay(kDt, false);
        EXPECT_TRUE(camera.IsIdleMoving()) << c.enemyX;
        for (int i = 0; i < 3; ++i) camera.UpdateStay(kDt, false);
        EXPECT_FALSE(camera.IsIdleMoving()) << c.enemyX;
        EXPECT_NEAR(Offset().x - x1, way, 0.05f) << c.enemyX;
    }
}

TEST_F(BattleMapScrollTest, FireZoomFollowsTheBulletsHeightWithinItsBounds) {
    CBattleMapScroll camera;
    InitCamera(camera);
    camera.ToStateFire(0, 500.0f);
    const float home = camera.HomeZoom();
    struct Case {
        // Screen height of the bullet when the frame starts.
        float screenY;
        float zoom;
    };
    const float kKeep = kH - 150.0f;
    for (const Case& c : {Case{kKeep, home}, Case{kKeep * 1.25f, home / 1.25f}, Case{kKeep * 4.0f, 1.8f},
                          Case{kKeep * 0.5f, home}, Case{-20.0f, home}}) {
        mMap->ScrollViewScale(kCentre, home);
        const Point bullet = mMap->toLocal(Point(600.0f, c.screenY));
        camera.UpdateFire(bullet);
        EXPECT_NEAR(Zoom(), c.zoom, kEps) << c.screenY;
        EXPECT_NEAR(mMap->toWorldX(bullet.x), 500.0f, kEps) << "held at the fire x";
    }
    // The view does not run past the limits to follow the bullet.
    camera.UpdateFire(Point(camera.RightLimit() + 2000.0f, 400.0f));
    EXPECT_NEAR(mMap->toLocalX(kW), camera.RightLimit(), kEps);
    camera.UpdateFire(Point(camera.LeftLimit() - 2000.0f, 400.0f));
    EXPECT_NEAR(mMap->toLocalX(0.0f), camera.LeftLimit(), kEps);
}

TEST_F(BattleMapScrollTest, PullAndFireEaseBackToTheSavedViewInHalfASecond) {
    CBattleMapScroll camera;
    InitCamera(camera);
    const Point saved = Offset();
    const float zoom = Zoom();
    const Point anchor(300, 250);
    const Point pullPoint = mMap->toLocal(Point(340, 256));

    camera.ToStatePull(0, pullPoint, anchor);
    EXPECT_FLOAT_EQ(mMap->pScrollView()->getPinchOffsetArea().origin.x, anchor.x);
    EXPECT_NEAR(camera.PullLimit().x, mMap->toLocalX(0.0f), kEps);
    for (const auto& [t, want] :
         std::vector<std::pair<float, float>>{{0.0f, 3.0f}, {0.4375f, 2.4f}, {0.875f, 1.8f}, {2.0f, 1.8f}}) {
        camera.UpdatePull(t, Point());
        EXPECT_NEAR(camera.PullZoom(), want, kEps) << t;
        EXPECT_NEAR(Zoom(), want, kEps) << t;
        const Point shown = mMap->toWorld(pullPoint);
        EXPECT_NEAR(shown.x, anchor.x, kEps);
        EXPECT_NEAR(shown.y, anchor.y, kEps);
    }
    camera.ToStatePullEnd();
    EXPECT_TRUE(camera.UpdatePullEnd(0.49f));
    EXPECT_FALSE(camera.UpdatePullEnd(0.02f));
    EXPECT_NEAR(Offset().x, saved.x, kEps);
    EXPECT_NEAR(Offset().y, saved.y, kEps);
    EXPECT_FLOAT_EQ(Zoom(), zoom);

    camera.ToStateFire(0, 600.0f);
    camera.UpdateFire(mMap->toLocal(Point(900.0f, 620.0f)));
    ASSERT_NE(Zoom(), zoom);
    camera.ToStateFireEnd();
    EXPECT_TRUE(camera.UpdateFireEnd(0.49f));
    EXPECT_FALSE(camera.UpdateFireEnd(0.02f));
    EXPECT_NEAR(Offset().x, saved.x, kEps);
    EXPECT_FLOAT_EQ(Zoom(), zoom);
}

TEST_F(BattleMapScrollTest, PullFollowKeepsItsClamps) {
    CBattleMapScroll camera;
    InitCamera(camera);
    camera.ToStatePull(0, mMap->toLocal(Point(340, 256)), Point(340, 256));
    // A tenth of the clamped way a frame: to the right at most until the right limit reaches the right
    // edge or the enemy's gun the centre.
    const float x0 = Offset().x;
    const float way = std::max(mMap->calcLengthToWorldEx(kW, camera.RightLimit()),
                               mMap->calcLengthToWorldEx(kW * 0.5f, kEnemyGun.x));
    camera.UpdatePull2(50000.0f, 0.0f);
    EXPECT_NEAR(Offset().x - x0, way * 0.1f, kEps);
    EXPECT_FLOAT_EQ(camera.PullSpeedX(), 50000.0f);

    // Rate 1 takes the whole clamped step, so where the view lands shows which clamp held.
    camera.UpdatePull2U(50000.0f, 0.0f, 1.0f);
    const float right = mMap->toLocalX(kW);
    const float enemyShown = mMap->toWorldX(kEnemyGun.x);
    EXPECT_LE(right, camera.RightLimit() + kEps);
    EXPECT_GE(enemyShown, kW * 0.5f - kEps);
    EXPECT_TRUE(std::fabs(right - camera.RightLimit()) < kEps || std::fabs(enemyShown - kW * 0.5f) < kEps);
    // Back to the left no further than the pull's start (the pull limit) or the left limit.
    camera.UpdatePull2U(-50000.0f, 0.0f, 1.0f);
    EXPECT_NEAR(mMap->toLocalX(0.0f), std::max(camera.LeftLimit(), camera.PullLimit().x), kEps);

    // Vertically no lower than the pull's start.
    const float y = Offset().y;
    mMap->ScrollViewPosition(Offset() + Point(0, 100), false);
    camera.UpdatePull2U(0.0f, -50000.0f, 1.0f);
    EXPECT_NEAR(mMap->toLocalY(0.0f), camera.PullLimit().y, kEps);
    EXPECT_NEAR(Offset().y, y, kEps);

    // Speeds below 0.01 count as none and move nothing.
    const Point before = Offset();
    camera.UpdatePull2(0.005f, -0.005f);
    EXPECT_EQ(Offset(), before);
    EXPECT_FLOAT_EQ(camera.PullSpeedX(), 0.0f);
    EXPECT_FLOAT_EQ(camera.PullSpeedY(), 0.0f);
}

TEST_F(BattleMapScrollTest, PinchCallbackSpansTheRangeAndScrollLockSwitchesInput) {
    CBattleMapScroll camera;
    InitCamera(camera);
    camera.callbackPinch(1.0f, kCentre);
    EXPECT_FLOAT_EQ(Zoom(), camera.maxScale());
    camera.callbackPinch(0.5f, kCentre);
    EXPECT_FLOAT_EQ(Zoom(), (camera.maxScale() + camera.minScale()) * 0.5f);
    camera.callbackScrollLock(false);
    EXPECT_TRUE(CAppMultiTouchOff::GetReasons() & 1u);
    camera.EnableInputScrollView(true);
    EXPECT_FALSE(CAppMultiTouchOff::GetReasons() & 1u);
}

// A scripted turn: a pull of one second with the finger moving, the shot across the map, the eased
// return; every frame's offset and zoom as text.
std::vector<std::string> ScriptedTurn(CBattleMap* map, CBattleMapScroll& camera) {
    std::vector<std::string> trace;
    auto record = [&] {
        char line[96];
        const Point o = map->ScrollViewPosition();
        std::snprintf(line, sizeof line, "%.4f %.4f %.5f", o.x, o.y, map->ScrollViewScale());
        trace.push_back(line);
    };
    constexpr float kDt = 1.0f / 60.0f;
    camera.ToStateStay(0);
    for (int i = 0; i < 30; ++i, record()) camera.UpdateStay(kDt, false);
    camera.ToStatePull(0, map->toLocal(Point(340, 256)), Point(340, 256));
    for (int i = 0; i < 60; ++i, record()) {
        camera.UpdatePull(i * kDt, Point());
        camera.UpdatePull2(30.0f * std::sin(i * 0.1f), 10.0f * std::cos(i * 0.1f));
    }
    camera.ToStatePullEnd();
    for (int i = 0; i < 40; ++i, record()) camera.UpdatePullEnd(kDt);
    camera.ToStateFire(0, 400.0f);
    for (int i = 0; i < 90; ++i, record()) {
        camera.UpdateFire(Point(950.0f + i * 8.0f, 420.0f + 300.0f * std::sin(i * 0.035f)));
    }
    camera.ToStateFireEnd();
    for (int i = 0; i < 40; ++i, record()) camera.UpdateFireEnd(kDt);
    return trace;
}

TEST_F(BattleMapScrollTest, ScriptedPullFireAndReturnTraceTheSameEveryRun) {
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs) {
        mMap->removeFromParent();
        mMap = MakeMap();
        CBattleMapScroll camera;
        InitCamera(camera);
        run = ScriptedTurn(mMap, camera);
    }
    ASSERT_EQ(runs[0].size(), 260u);
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][60], runs[0][0]) << "the script moves the camera";
}

}  // namespace
