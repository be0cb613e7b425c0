// The boss: its two-layer tree, muzzle, gun and collision box from the head part; restarting both layers
// on a repeated animation; the wave with bubbles while sinking; fire timing after frame 35; the head that
// follows its anchor and stays hidden; both lifecycle handlers released by Terminate.
#include "battle/CBattleBoss.h"

#include <gtest/gtest.h>

#include "ShipFixtures.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using eng::Point;
using ship_test::Anime;
using ship_test::ShipTest;

// Writes small animations for the boss, so that frame counts and part names are known exactly. The
// "a" files feed the first layer and hold the head parts, the "b" files feed the second.
class BossTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // Rest has 40 frames, enough to pass frame 35, which the fire timing test needs.
        WriteAnime("Ship/krkn00/krkn00_00a_anime.ssba", Anime(40, {"body", "part_head", "head_01"}, "k.png"));
        WriteAnime("Ship/krkn00/krkn00_00b_anime.ssba", Anime(40, {"tail"}, "k.png"));
        // Motions 1 to 3 have just 6 frames, so the Step(8) in the tests runs past their end.
        for (int n = 1; n <= 3; ++n) {
            const std::string number = std::to_string(n);
            WriteAnime("Ship/krkn00/krkn00_0" + number + "a_anime.ssba",
                       Anime(6, {"body", "part_head", "head_01"}, "k.png"));
            WriteAnime("Ship/krkn00/krkn00_0" + number + "b_anime.ssba", Anime(6, {"tail"}, "k.png"));
        }
        WriteAnime("Ship/krkn00/krkn_awa00_00_anime.ssba", Anime(4, {"bubble"}, "k.png"));
        WriteAnime("Ship/krkn00/krkn_nami00_00_anime.ssba", Anime(4, {"wave"}, "k.png"));
        WritePicture("Ship/krkn00/Tex/k.png");
    }
    // The cast yields null if the factory made another kind of ship, which is why each test
    // asserts the pointer before using it.
    CBattleBoss* MakeBoss() { return dynamic_cast<CBattleBoss*>(Make(1, false, "boss")); }
    static int FirstFrame(const CBattleBoss* boss) { return boss->pNodePlayer()->getFrameNo(); }
    // The second layer's player is kept in set 0 whatever motion plays; the other sets are read
    // for their animation data.
    static int SecondFrame(const CBattleBoss* boss) { return boss->SecondSet(0).mpPlayer->getFrameNo(); }
};

TEST_F(BossTest, BuildsItsTwoLayersMuzzleGunAndCollisionBox) {
    CBattleBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_STREQ(boss->GetFactoryName(), "boss");
    eng::Node* scale = boss->pNode()->getChildByTag(CBattleShip::kTagScale);
    ASSERT_NE(scale, nullptr);
    eng::Node* body = scale->getChildByTag(2);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getPosition(), Point(0, 80));
    // Three holders share the body: tag 3 carries the first layer's player, tag 5 the second
    // layer's player as well as the muzzle and the gun.
    for (int tag : {3, 4, 5}) {
        ASSERT_NE(body->getChildByTag(tag), nullptr) << tag;
        EXPECT_EQ(body->getChildByTag(tag)->getZOrder(), 100);
    }
    EXPECT_EQ(boss->pNodePlayer()->getParent(), body->getChildByTag(3));
    EXPECT_EQ(boss->SecondSet(0).mpPlayer->getParent(), body->getChildByTag(5));
    EXPECT_EQ(boss->Muzzle()->getParent(), body->getChildByTag(5));
    // The gun head is the point (-150, 50) in the space of holder 5, given in world coordinates,
    // so it moves with that holder.
    EXPECT_EQ(boss->GunHeadW(), body->getChildByTag(5)->convertToWorldSpace(Point(-150, 50)));
    ASSERT_EQ(mGuns.size(), 1u);
    EXPECT_EQ(mGuns[0]->mRequest.mParent, body->getChildByTag(5));
    EXPECT_FALSE(mGuns[0]->mRequest.mAnimated);
    // The head part: an 8 x 8 picture about its centre.
    EXPECT_EQ(boss->HullRect(), eng::Rect(-4, -4, 8, 8));
    EXPECT_TRUE(boss->WaveEffect().IsLoaded());
    EXPECT_EQ(boss->WaveEffect().Set().mpPlayer->getParent(), body);
    EXPECT_NE(boss->Bubbles().mpData, nullptr);
    EXPECT_NE(boss->ForegroundCallbackId(), 0u);
    EXPECT_NE(boss->BackgroundCallbackId(), 0u);
    EXPECT_EQ(boss->CurrentAnime(), 0);
}

TEST_F(BossTest, RepeatedAnimationRestartsBothLayersOtherwiseBothSwitch) {
    CBattleBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    // Both layers must have left frame 0 first, or a restart could not be told from no change.
    Step(5);
    ASSERT_GT(FirstFrame(boss), 0);
    ASSERT_GT(SecondFrame(boss), 0);
    boss->PlayAnime(0, true, nullptr);
    EXPECT_EQ(FirstFrame(boss), 0);
    EXPECT_EQ(SecondFrame(boss), 0);
    EXPECT_EQ(boss->pNodePlayer()->getAnimation(), boss->AnimSet(0).mpData);

    int ended = 0;
    // Motion 1 does not loop, so its end calls the counter once and lets the boss go back to rest.
    boss->PlayAnime(1, false, Counter(&ended));
    EXPECT_EQ(boss->pNodePlayer()->getAnimation(), boss->AnimSet(1).mpData);
    EXPECT_EQ(boss->SecondSet(0).mpPlayer->getAnimation(), boss->SecondSet(1).mpData);
    // Motion 1 ends and the boss returns to rest on its next update.
    Step(8);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(boss->CurrentAnime(), 0);
    EXPECT_EQ(boss->pNodePlayer()->getAnimation(), boss->AnimSet(0).mpData);
}

TEST_F(BossTest, SinkingPlaysTheWaveWithBubblesAndLeavingEndsThem) {
    CBattleBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    // The wave's own data is kept before sinking, because the same player is switched to the
    // bubbles and has to get this data back.
    const SSAnimationDataPtr wave = boss->WaveEffect().Set().mpData;
    int ended = 0;
    boss->PlayAnime(3, false, Counter(&ended));
    EXPECT_EQ(boss->CurrentAnime(), 3);
    EXPECT_TRUE(boss->WaveEffect().IsEnabled());
    EXPECT_EQ(boss->WaveEffect().Set().mpPlayer->getAnimation(), boss->Bubbles().mpData);
    Step(8);
    EXPECT_EQ(ended, 1);
    // Unlike motion 1, the sinking motion does not fall back to rest when it ends; only a new
    // PlayAnime leaves it.
    EXPECT_EQ(boss->CurrentAnime(), 3);
    boss->PlayAnime(0, true, nullptr);
    EXPECT_EQ(boss->WaveEffect().Set().mpPlayer->getAnimation(), wave);
}

TEST_F(BossTest, FiresOnlyAfterFrame35) {
    CBattleBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    int frames = 0;
    // The limit of 60 steps keeps the loop finite if the animation stalls. Frame 35 itself must
    // not fire yet; 36 is the first that does.
    while (FirstFrame(boss) <= 35 && frames < 60) {
        EXPECT_FALSE(boss->IsFireTiming()) << FirstFrame(boss);
        Step();
        ++frames;
    }
    EXPECT_EQ(FirstFrame(boss), 36);
    EXPECT_TRUE(boss->IsFireTiming());
}

TEST_F(BossTest, HeadFollowsItsAnchorAndStaysHidden) {
    CBattleBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    // Checked over several updates, since the hiding and the following must hold on every frame
    // and not just the first.
    for (int i = 0; i < 3; ++i) {
        Step();
        ASSERT_NE(boss->HeadPart(), nullptr);
        EXPECT_FALSE(boss->HeadPart()->isVisible());
        ASSERT_NE(boss->HeadAnchor(), nullptr);
        EXPECT_EQ(boss->HeadHolder()->getPosition(), boss->HeadAnchor()->getPosition());
    }
    // A new animation forgets the parts; the next update finds and hides them again.
    boss->PlayAnime(2, false, nullptr);
    // The found parts belong to the animation that was playing, so the pointer must be null until
    // the next update looks them up in the new one.
    EXPECT_EQ(boss->HeadPart(), nullptr);
    Step();
    ASSERT_NE(boss->HeadPart(), nullptr);
    EXPECT_FALSE(boss->HeadPart()->isVisible());
}

TEST_F(BossTest, TerminateReleasesBothHandlers) {
    CBattleBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    // The ids are read before Terminate so that they can still be tried afterwards; a false from
    // ReleaseCallback then means that the handler was already gone.
    const unsigned foreground = boss->ForegroundCallbackId();
    const unsigned background = boss->BackgroundCallbackId();
    boss->Terminate();
    EXPECT_FALSE(mApp->ReleaseCallback(foreground));
    EXPECT_FALSE(mApp->ReleaseCallback(background));
    EXPECT_EQ(boss->SecondSet(0).mpPlayer, nullptr);
    EXPECT_EQ(boss->Bubbles().mpData, nullptr);
}

// Built on ShipTest rather than BossTest, so the small animations of BossTest are not written and
// the real data is what gets tested.
TEST_F(ShipTest, BossOfTheBuiltContentFindsItsHeadAndFiresLate) {
    // Only the built content: the boss's own files, not this program's fixtures.
    eng::FileUtils::instance()->setSearchPaths({(testing_support::BuildDir() / "content").string()});
    auto* boss = dynamic_cast<CBattleBoss*>(Make(1, false, "boss"));
    ASSERT_NE(boss, nullptr);
    EXPECT_GT(boss->HullRect().size.width, 0.0f);
    EXPECT_NE(boss->Bubbles().mpData, nullptr);
    EXPECT_TRUE(boss->WaveEffect().IsLoaded());
    for (int a = 0; a < 4; ++a) {
        // All four motions need data for both layers, since a change of motion switches the two
        // together.
        EXPECT_NE(boss->AnimSet(a).mpData, nullptr) << a;
        EXPECT_NE(boss->SecondSet(a).mpData, nullptr) << a;
    }
    Step();
    EXPECT_NE(boss->HeadPart(), nullptr);
    EXPECT_NE(boss->HeadAnchor(), nullptr);
    EXPECT_FALSE(boss->IsFireTiming());
    // Stops at the first frame past 35, or after 60 steps if that frame does not come, in which
    // case the next check fails.
    for (int i = 0; i < 60 && boss->pNodePlayer()->getFrameNo() <= 35; ++i) Step();
    EXPECT_TRUE(boss->IsFireTiming());
    // The head holder follows the anchor.
    EXPECT_EQ(boss->HeadHolder()->getPosition(), boss->HeadAnchor()->getPosition());
}

}  // namespace
