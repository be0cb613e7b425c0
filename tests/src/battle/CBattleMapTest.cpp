// The battle map: its set-up values and layers, conversions between screen and object layer, the map
// particles and the background-effects option, the sways and their timer, the rare bomb's background
// effect with its frame-rate reason, the splash effect and the input switch.
#include <gtest/gtest.h>

#include "BattleMapFixture.h"
#include "effect/CEffect.h"
#include "engine/render/ParticleSystem.h"

namespace {

using battle_test::BattleMapTest;
using eng::Point;

constexpr float kEps = 1e-3f;

// The axes are compared one by one, so a failure tells which of them is off. It is reported at
// these two lines rather than at the caller's, so the printed values have to tell the calls apart.
void ExpectNear(const Point& got, const Point& want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

// Everything is read from a map that has just been built, before any frame or Update. The map is
// 2272 x 1280, twice the view of 1136 x 640 on each axis.
TEST_F(BattleMapTest, SetUpGivesTheMapsLayersViewAndRange) {
    CBattleMap* map = MakeMap();
    ASSERT_NE(map, nullptr);
    eng::ui::PinchScrollView* view = map->pScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), map);
    EXPECT_EQ(map->Size(), eng::Size(2272, 1280));
    EXPECT_EQ(view->getContainer()->getContentSize(), eng::Size(2272, 1280));
    EXPECT_EQ(map->pWorldNode()->getContentSize(), eng::Size(2272, 1280));
    EXPECT_EQ(map->pWorldNode()->getParent(), view->getContainer());
    EXPECT_EQ(view->getViewSize(), eng::Size(1136, 640));
    // The range rectangle is the map less the same margin on both sides: 2272 - 2 x 378 = 1516
    // wide and 1280 - 2 x 213 = 854 high.
    EXPECT_EQ(view->getContentSizeMinMax().origin, Point(378, 213));
    EXPECT_EQ(view->getContentSizeMinMax().size, eng::Size(1516, 854));
    EXPECT_EQ(view->getDirection(), eng::ui::PinchDirection::Horizontal);
    EXPECT_FALSE(view->isBounceable());
    EXPECT_FLOAT_EQ(view->minScale(), 1.8f);
    EXPECT_FLOAT_EQ(view->maxScale(), 6.5f);
    EXPECT_FLOAT_EQ(map->ScrollViewScale(), 2.0f);
    // The first offset (-284, -160) at zoom 1 put map point (852, 480) at the screen centre; the zoom to
    // 2 keeps it there.
    ExpectNear(map->toLocal(Point(568, 320)), Point(852, 480));
    // Holding map point (852, 480) at the screen centre fixes the offset: 568 - 852 x 2 = -1136
    // and 320 - 480 x 2 = -640.
    ExpectNear(map->ScrollViewPosition(), Point(-1136, -640));

    eng::Node* layer = map->pNode();
    EXPECT_EQ(layer->getParent(), map->pWorldNode());
    EXPECT_EQ(layer->getZOrder(), 200);
    EXPECT_EQ(layer->getAnchorPoint(), Point());
    // The z-order sits on the parent of each holder, not on the holder itself. The far side has
    // 100, the object layer 200 and the near side 300.
    EXPECT_EQ(map->pFarHolder()->getParent()->getZOrder(), 100);
    EXPECT_EQ(map->pNearHolder()->getParent()->getZOrder(), 300);
    for (eng::Node* holder : {map->pFarHolder(), map->pNearHolder()}) {
        // Holders stand at the middle of the map, half of 2272 x 1280, so what hangs under them is
        // placed relative to that point and not to the map's corner.
        EXPECT_EQ(holder->getPosition(), Point(1136, 640));
        ASSERT_EQ(holder->getChildrenCount(), 1u) << "the background's player";
    }
    ASSERT_NE(map->pSwayPlayer(), nullptr);
    EXPECT_EQ(map->pSwayPlayer()->getParent(), layer);
    // The sway player exists from set-up on but stays hidden until PlayAnime asks for a sway.
    EXPECT_FALSE(map->pSwayPlayer()->isVisible());
    EXPECT_EQ(map->CurrentAnime(), CBattleMap::kAnimNone);
}

// bg00 and the default share the id ef910, so only the bg03 case proves that the id is read from
// the background's own set.
TEST_F(BattleMapTest, HazardIdsComeFromTheBackgroundsSetOrTheDefault) {
    struct Case {
        const char* map;
        const char* hazard;
    };
    for (const Case& c : {Case{"bg00", "ef910"}, Case{"bg03", "ef913"}, Case{"nosuchmap", "ef910"}}) {
        testing_support::LogCapture log;
        CBattleMap* map = MakeMap(c.map);
        ASSERT_NE(map, nullptr) << c.map;
        EXPECT_EQ(map->HazardEffectId(), c.hazard) << c.map;
        CEffect* splash = map->HazardEffect(Point(400, 300), nullptr, true);
        ASSERT_NE(splash, nullptr) << c.map;
        // The splash hangs on the object layer, so the position passed in is a map position and
        // the splash scrolls and zooms with the map.
        EXPECT_EQ(splash->getParent(), map->pNode());
        EXPECT_EQ(splash->getPosition(), Point(400, 300));
        EXPECT_FLOAT_EQ(splash->getScale(), 0.5f);
        EXPECT_EQ(splash->getZOrder(), 110);
        ASSERT_NE(splash->GetPlayer(), nullptr) << "the content has the splash of " << c.map;
    }
    // A map without background files still builds, with empty holders.
    testing_support::LogCapture log;
    // Built again because the captures inside the loop end with each case. This one is still open
    // when the log is read for the background file that was not found.
    CBattleMap* bare = MakeMap("nosuchmap");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->pFarHolder()->getChildrenCount(), 0u);
    EXPECT_TRUE(log.Contains("BG/nosuchmap_1_anime.ssba"));
}

// Each case sets a view, then checks that the conversions undo each other and that the calc
// functions give the offset change that brings a map point to a chosen screen point.
TEST_F(BattleMapTest, ConversionsRoundTripThroughZoomOffsetAndSway) {
    CBattleMap* map = MakeMap();
    struct Case {
        Point offset;
        float zoom;
        int sway;
    };
    for (const Case& c : {Case{Point(-1136, -640), 2.0f, -1}, Case{Point(-300, -50), 1.8f, -1},
                          Case{Point(-2500, -1900), 6.5f, -1}, Case{Point(-1000, -600), 3.0f, 0}}) {
        // The zoom comes before the offset: zooming about the screen centre shifts the offset too,
        // so in the other order the case would not start from the offset it names.
        map->ScrollViewScale(Point(568, 320), c.zoom);
        map->ScrollViewPosition(c.offset, true);
        map->PlayAnime(c.sway);
        Frame(0.25f);
        map->Update(0.25f);
        for (const Point& p : {Point(0, 0), Point(1136, 640), Point(950.5f, 412.25f)}) {
            ExpectNear(map->toLocal(map->toWorld(p)), p, 2e-3f);
            // A swaying world turns: the offset changes below hold for the level world only.
            if (c.sway >= 0) continue;
            // For a level world the screen point is offset + point x zoom. With offset (-1136,
            // -640) and zoom 2, map point (1136, 640) shows at (1136, 640).
            ExpectNear(map->toWorld(p), c.offset + p * c.zoom, 2e-3f);
            // The offset change that calcLengthToWorldEx gives brings the point to that screen x.
            const float dx = map->calcLengthToWorldEx(200.0f, p.x);
            // The Ex form is a change of the scroll offset, the plain form the same way measured
            // in map units. At zoom 2 and offset x -1136, moving map x 1136 to screen x 200 takes
            // -936 in the first and -468 in the second.
            EXPECT_NEAR(dx, c.zoom * map->calcLengthToWorld(200.0f, p.x), 2e-3f);
            const float dy = map->calcLengthToWorldExY(100.0f, p.y);
            const Point before = map->ScrollViewPosition();
            map->ScrollViewPosition(before + Point(dx, dy), false);
            ExpectNear(map->toWorld(p), Point(200, 100), 5e-3f);
            // calcOffsetToWorldEx measures from the current view, so the offset goes back first.
            // Otherwise the change would be worked out from the view already moved by dx and dy.
            map->ScrollViewPosition(before, false);
            map->ScrollViewPosition(before + map->calcOffsetToWorldEx(Point(900, 500), p), false);
            ExpectNear(map->toWorld(p), Point(900, 500), 5e-3f);
            map->ScrollViewPosition(before, false);
        }
        // The one-axis forms take the other coordinate as 0. That matters in the swaying case,
        // where a turned world makes the screen x depend on y as well.
        EXPECT_FLOAT_EQ(map->toWorldX(10.0f), map->toWorld(Point(10, 0)).x);
        EXPECT_FLOAT_EQ(map->toLocalY(10.0f), map->toLocal(Point(0, 10)).y);
    }
}

TEST_F(BattleMapTest, MapParticlesNeedTheOptionAndASetThatNamesThem) {
    {
        CBattleMap* map = MakeMap("bg01");
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(map->MapParticle(i).IsExist()) << i;
            eng::ParticleSystem* system = map->MapParticle(i).pSubstance();
            EXPECT_EQ(system->getParent(), map->pFarHolder());
            EXPECT_EQ(system->getZOrder(), 101);
            // The map goes on using its particle systems after they stop, so they must not remove
            // themselves; the check after Terminate still reaches the system.
            EXPECT_FALSE(system->isAutoRemoveOnFinish());
        }
        // Resource positions less half the map's middle.
        ExpectNear(map->MapParticle(0).pSubstance()->getPosition(), Point(820 - 568, 330 - 320));
        // The two places come to (252, 10) and (332, 130), measured from the far holder.
        ExpectNear(map->MapParticle(1).pSubstance()->getPosition(), Point(900 - 568, 450 - 320));
        map->Terminate();
        EXPECT_FALSE(map->MapParticle(0).pSubstance()->isActive()) << "stopped by Terminate";
    }
    EXPECT_FALSE(MakeMap("bg00")->MapParticle(0).IsExist()) << "bg00 names no particle";
    testing_support::LogCapture log;  // bg03 has no background files in the content
    CBattleMap* one = MakeMap("bg03");
    EXPECT_TRUE(one->MapParticle(0).IsExist());
    EXPECT_FALSE(one->MapParticle(1).IsExist());

    // A set flag means that the effects are off. It is set before the map is built, and bg01,
    // which had both particles above, now gets neither.
    mSave->Data().SetOptionFlag(tSaveData::kOptionEffect);
    CBattleMap* off = MakeMap("bg01");
    EXPECT_FALSE(off->MapParticle(0).IsExist());
    EXPECT_FALSE(off->MapParticle(1).IsExist());
}

TEST_F(BattleMapTest, LoopingSwayHoldsHalfASecondFromItsLatestRequest) {
    CBattleMap* map = MakeMap();
    SSPlayer* player = map->pSwayPlayer();
    map->PlayAnime(CBattleMap::kAnimLoop);
    map->PlayAnime(CBattleMap::kAnimLoop);
    EXPECT_TRUE(player->isVisible());
    // A loop count of 0 repeats without end, so the map's own timer has to stop this sway; the
    // one-shot sways use a count of 1.
    EXPECT_EQ(player->getLoop(), 0);
    Frame(0.125f);
    map->Update(0.125f);
    const float position = player->getFramePosition();
    EXPECT_GT(position, 0.0f);
    map->PlayAnime(CBattleMap::kAnimLoop);
    EXPECT_FLOAT_EQ(player->getFramePosition(), position) << "a second request does not restart it";
    // The request put the timer back to 0.5 from the 0.375 left after the first Update. Whoever
    // wants the sway to last has to keep asking for it.
    EXPECT_FLOAT_EQ(map->SwayTimer(), 0.5f);
    // 0.5 s after that request it still plays (the timer is at 0, not below); a moment later it stops.
    for (int i = 0; i < 4; ++i) map->Update(0.125f);
    // Steps of 0.125 are exact in binary, so four of them bring the timer to exactly 0. Steps of
    // 0.1 could end on either side of it.
    EXPECT_EQ(map->CurrentAnime(), CBattleMap::kAnimLoop);
    map->Update(0.001f);
    EXPECT_EQ(map->CurrentAnime(), CBattleMap::kAnimNone);
    EXPECT_FALSE(player->isVisible());
    EXPECT_FLOAT_EQ(player->getStep(), 0.0f);
}

TEST_F(BattleMapTest, OneShotSwayMovesTheWorldByItsCellAndEndsBackHome) {
    CBattleMap* map = MakeMap();
    map->PlayAnime(CBattleMap::kAnimOnce1);
    EXPECT_EQ(map->pSwayPlayer()->getLoop(), 1);
    // cm00_01 puts its cell at x 6 in its second frame (16 a second).
    Frame(1.0f / 16.0f);
    // Frame moves the player on and Update then carries the cell's pose over to the world node, so
    // both are needed, in this order.
    map->Update(1.0f / 16.0f);
    ExpectNear(map->pWorldNode()->getPosition(), Point(6, 0));
    eng::Node* cell = CSSUtil::Find(map->pSwayPlayer(), CBattleMap::kSwayCellName);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->isVisible());
    // Stopping another sway changes nothing.
    map->StopAnime(CBattleMap::kAnimLoop);
    EXPECT_EQ(map->CurrentAnime(), CBattleMap::kAnimOnce1);
    // The bound of eight frames makes a missing end callback fail the checks below instead of
    // looping forever.
    for (int i = 0; i < 8 && map->CurrentAnime() != CBattleMap::kAnimNone; ++i) {
        Frame(1.0f / 16.0f);
        map->Update(1.0f / 16.0f);
    }
    EXPECT_EQ(map->CurrentAnime(), CBattleMap::kAnimNone) << "the end callback stops it";
    EXPECT_EQ(map->pWorldNode()->getPosition(), Point());
    EXPECT_FLOAT_EQ(map->pWorldNode()->getRotation(), 0.0f);
    // The same sway again restarts from its first frame.
    map->PlayAnime(CBattleMap::kAnimOnce1);
    Frame(1.0f / 32.0f);
    map->PlayAnime(CBattleMap::kAnimOnce1);
    // Unlike kAnimLoop, which keeps its position on a second request, a one-shot sway goes back to
    // frame 0.
    EXPECT_FLOAT_EQ(map->pSwayPlayer()->getFramePosition(), 0.0f);
}

TEST_F(BattleMapTest, RareBombEffectHidesTheFarBackgroundAndHoldsTheFrameRate) {
    CBattleMap* map = MakeMap();
    map->BgEffect("ignored", true, nullptr);
    CEffect* effect = map->pBgEffect();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetPlayer(), nullptr);
    EXPECT_FALSE(map->pFarHolder()->isVisible());
    // As a child of the map itself and not of the scrolled container, the effect stays at the
    // screen centre (568, 320) whatever the view's offset and zoom.
    EXPECT_EQ(effect->getParent(), map);
    EXPECT_EQ(effect->getZOrder(), -1);
    EXPECT_EQ(effect->getPosition(), Point(568, 320));
    // The reasons are bits in one mask, so only the effect's own bit is tested; other holders may
    // have theirs set.
    EXPECT_TRUE(CAppSpeed::FixFpsReasons() & CBattleMap::kFixFpsBgEffect);
    ASSERT_TRUE(map->BgEffectParticle().IsExist());
    EXPECT_EQ(map->BgEffectParticle().pSubstance()->getParent(), map);
    EXPECT_EQ(map->BgEffectParticle().pSubstance()->getPosition(), Point(568, 0));
    EXPECT_TRUE(map->BgEffectParticle().pSubstance()->isAutoRemoveOnFinish());

    // It plays on while the game stands still, and gives everything back when it ends.
    CAppSpeed::Speed(0.0f);
    Frame();
    EXPECT_GT(effect->PlayingFrame(), 0.0f);
    // At zero speed it advances one animation interval (1/60 s) a frame: 1.5 s is 90 frames.
    for (int i = 0; i < 200 && map->pBgEffect() != nullptr; ++i) Frame();
    // Nothing here stops the effect: the pointer turns null through the effect's own end. The
    // loop's limit of 200 frames leaves ample room over the 90 it needs.
    EXPECT_EQ(map->pBgEffect(), nullptr);
    EXPECT_TRUE(map->pFarHolder()->isVisible());
    EXPECT_FALSE(CAppSpeed::FixFpsReasons() & CBattleMap::kFixFpsBgEffect);
}

TEST_F(BattleMapTest, RareBombEffectOffOrGoneWithTheMapLeavesNothingBehind) {
    CBattleMap* map = MakeMap();
    map->BgEffect(nullptr, true, nullptr);
    map->BgEffect(nullptr, true, nullptr);
    EXPECT_EQ(mManager->NumPlay(), 2) << "a second start replaces the first";
    map->finishBgEffect();
    EXPECT_EQ(map->pBgEffect(), nullptr);
    EXPECT_FALSE(CAppSpeed::FixFpsReasons() & CBattleMap::kFixFpsBgEffect);

    // The map goes while the effect plays: the effect's end no longer reaches it.
    map->BgEffect(nullptr, true, nullptr);
    map->removeFromParent();
    // Draining the pool lets go of references whose release was put off, so that the map is really
    // destroyed here. The map pointer must not be used from this line on.
    eng::AutoreleasePool::current().drain();
    EXPECT_FALSE(CAppSpeed::FixFpsReasons() & CBattleMap::kFixFpsBgEffect);
    Frames(40);
}

TEST_F(BattleMapTest, ScrollInputSwitchesMultiTouchReasonZero) {
    CBattleMap* map = MakeMap();
    map->EnableInputScrollView(true);
    EXPECT_TRUE(map->pScrollView()->isTouchEnabled());
    // Bit 0 is a reason for multi-touch to be off, so it is clear while scrolling takes input and
    // set once scrolling is locked.
    EXPECT_FALSE(CAppMultiTouchOff::GetReasons() & 1u);
    map->EnableInputScrollView(false);
    EXPECT_FALSE(map->pScrollView()->isTouchEnabled());
    EXPECT_TRUE(CAppMultiTouchOff::GetReasons() & 1u);
}

}  // namespace
