// The aim line: markers reused across frames and never more than 200, the stops (below the lowest
// height, past the life, falling for a bullet that ends at its top, an origin already below), the
// crossing of the marking height, colour and scale of old and new markers.
#include <gtest/gtest.h>

#include "BattleSpriteFixture.h"
#include "battle/CBattleBulletLine.h"
#include "battle/tBattleGunPull.h"
#include "engine/base/Array.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

namespace {

class BulletLineTest : public battle_test::BattleSpriteTest {
protected:
    void SetUp() override {
        BattleSpriteTest::SetUp();
        // Level flights of 0.05 s (counts as unlimited) and 1 s, an arc, and an arc that ends at its top.
        Load(eMasterTable::kBullet1, R"([
            {"id": "tm0001", "speed": 100.0, "timeScale": 1.0, "life": 0.05},
            {"id": "tm0002", "speed": 100.0, "timeScale": 1.0, "life": 1.0},
            {"id": "tm0003", "speed": 600.0, "gravity": -400.0, "timeScale": 1.0},
            {"id": "tm0004", "speed": 600.0, "gravity": -400.0, "timeScale": 1.0, "endRule": 2, "endValue": 10}
        ])");
        mLine.Initialize(mScene);
    }
    CBulletMath Math(const char* id, float degrees, eng::Point origin) {
        CBulletMath math;
        math.Initialize(Bullet(id), tBattleGunPower{degrees, 1.0f, 1.0f}, origin);
        return math;
    }
    eng::Sprite* Marker(size_t k) const {
        return static_cast<eng::Sprite*>(mLine.Markers()->objectAtIndex(k));
    }
    size_t Shown() const {
        size_t shown = 0;
        for (eng::Ref* m : *mLine.Markers()) shown += static_cast<eng::Sprite*>(m)->isVisible() ? 1 : 0;
        return shown;
    }
    // Index of the first hidden marker (the count when all show).
    size_t FirstHidden() const {
        for (size_t k = 0; k < mLine.Markers()->count(); ++k)
            if (!Marker(k)->isVisible()) return k;
        return mLine.Markers()->count();
    }

    CBattleBulletLine mLine;
};

TEST_F(BulletLineTest, ShortLifeDrawsTheWholeRangeAndReusesItsMarkers) {
    ASSERT_NE(mLine.Batch(), nullptr);
    EXPECT_EQ(mLine.Batch()->getParent(), mScene);
    const CBulletMath level = Math("tm0001", 0.0f, {0, 500});
    const CBattleBulletLine::tUpdateResult result = mLine.Update(level, 10, 410, 0, 0, false);
    ASSERT_EQ(mLine.Markers()->count(), CBattleBulletLine::kMaxMarkers);
    EXPECT_EQ(Shown(), CBattleBulletLine::kMaxMarkers);
    EXPECT_EQ(mLine.Batch()->getChildrenCount(), CBattleBulletLine::kMaxMarkers);
    // Marker k at k x 10 / 150 s; the end is the last one.
    EXPECT_FLOAT_EQ(Marker(3)->getPosition().x, level.Calc(30.0f / 150.0f).mPos.x);
    EXPECT_EQ(result.mEnd, Marker(199)->getPosition());
    EXPECT_EQ(result.mCross, eng::Point());

    eng::Sprite* first = Marker(0);
    mLine.Update(Math("tm0001", 0.0f, {0, 600}), 10, 410, 0, 0, false);
    EXPECT_EQ(Marker(0), first);
    EXPECT_EQ(mLine.Markers()->count(), CBattleBulletLine::kMaxMarkers);
    EXPECT_EQ(first->getPosition().y, 600.0f);
}

TEST_F(BulletLineTest, StopsHideTheRest) {
    struct Case {
        const char* id;
        eng::Point origin;
        size_t shown;
    };
    // Life 1 s: markers at k / 15 s, so 0 .. 14. The arc from 500 at 45 degrees falls below 410 on
    // the way down; the top-ending arc stops at its first falling marker, before that.
    const CBulletMath arc = Math("tm0003", 45.0f, {0, 500});
    size_t below = 0;
    for (unsigned k = 0; arc.Calc(k * 10.0f / 150.0f).mPos.y >= 410.0f; ++k) below = k + 1;
    size_t top = 0;
    for (unsigned k = 0; arc.Calc(k * 10.0f / 150.0f).mPos.y >= arc.Calc((k - 1.0f) * 10.0f / 150.0f).mPos.y;
         ++k)
        top = k + 1;
    ASSERT_LT(top, below);
    for (const Case& c :
         {Case{"tm0002", {0, 500}, 15}, Case{"tm0003", {0, 500}, below}, Case{"tm0004", {0, 500}, top}}) {
        // Start from a full line each time: the stop hides markers made before.
        mLine.Update(Math("tm0001", 0.0f, {0, 500}), 10, 410, 0, 0, false);
        mLine.Update(Math(c.id, c.id[5] == '2' ? 0.0f : 45.0f, c.origin), 10, 410, 0, 0, false);
        EXPECT_EQ(mLine.Markers()->count(), CBattleBulletLine::kMaxMarkers) << c.id;
        EXPECT_EQ(FirstHidden(), c.shown) << c.id;
        EXPECT_EQ(Shown(), c.shown) << c.id;
    }

    // An origin already below the lowest height: nothing shows, the end is the origin.
    const CBattleBulletLine::tUpdateResult result =
        mLine.Update(Math("tm0001", 0.0f, {7, 300}), 10, 410, 0, 0, false);
    EXPECT_EQ(Shown(), 0u);
    EXPECT_EQ(result.mEnd, eng::Point(7, 300));
}

TEST_F(BulletLineTest, NewLineMakesOnlyWhatItShowsAndFindsItsCrossing) {
    // An arc from 300 over the marking height 350 and back down, ended at 0.
    const CBulletMath arc = Math("tm0003", 60.0f, {0, 300});
    const CBattleBulletLine::tUpdateResult result = mLine.Update(arc, 10, 0, 350, 0, false);
    const size_t made = mLine.Markers()->count();
    ASSERT_GT(made, 2u);
    ASSERT_LT(made, CBattleBulletLine::kMaxMarkers);
    EXPECT_EQ(Shown(), made);
    size_t k = 0;
    while (Marker(k)->getPosition().y <= 350.0f) ++k;
    while (Marker(k)->getPosition().y >= 350.0f) ++k;
    EXPECT_EQ(result.mCross, Marker(k)->getPosition());
    EXPECT_LT(result.mEnd.y, 0.0f);
}

TEST_F(BulletLineTest, ColourReachesOldAndNewMarkersAndScaleHalvesOnMarkers) {
    mLine.SetScale(0.25f);
    mLine.Update(Math("tm0002", 0.0f, {0, 500}), 10, 410, 0, 0, false);
    const eng::Color3B red(255, 0, 0);
    mLine.Color(red);
    EXPECT_EQ(Marker(0)->getColor(), red);
    mLine.Update(Math("tm0001", 0.0f, {0, 500}), 10, 410, 0, 0, false);
    EXPECT_EQ(Marker(199)->getColor(), red);
    EXPECT_FLOAT_EQ(Marker(199)->getScale(), 0.125f);

    mLine.Show(false);
    EXPECT_FALSE(mLine.IsShow());
    mLine.Terminate();
    EXPECT_EQ(mLine.Batch(), nullptr);
    EXPECT_EQ(mScene->getChildrenCount(), 1u);
    // Without a batch the answer is two zero points.
    const CBattleBulletLine::tUpdateResult none =
        mLine.Update(Math("tm0001", 0.0f, {0, 500}), 10, 410, 0, 0, false);
    EXPECT_EQ(none.mEnd, eng::Point());
}

}  // namespace
