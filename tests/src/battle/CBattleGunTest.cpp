// The ship's gun: its node tree and muzzle, the pull it measures, mirrored
// turning for a left-facing gun, the state table (repeats, set-up facing either
// way, the second shot, back to rest), the done actions held until the
// animation ends, the scratching power of a bullet.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "BattleSpriteFixture.h"
#include "battle/CBattleBulletMp.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleGun.h"
#include "battle/tBattleBuffResult.h"
#include "battle/tDefenceParam.h"
#include "effect/CEffect.h"
#include "engine/render/TextureCache.h"

namespace {

using eng::Point;
constexpr float kPi = std::numbers::pi_v<float>;

class GunTest : public battle_test::BattleSpriteTest {
protected:
    void SetUp() override {
        BattleSpriteTest::SetUp();
        for (const char* se : {CBattleGun::kSeShot, CBattleGun::kSeSetup}) {
            const std::filesystem::path file = mDir.GetPath() / se;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "sound";
        }
        mParent = eng::Node::create();
        mParent->setPosition(Point(100, 50));
        mScene->addChild(mParent);
    }
    CBattleGun* Make(bool facingLeft) {
        const tGunParam param{"gun", {64, 64, 64, 430, 84}};
        return CBattleGun::Create(param, mParent, Point(40, 30), facingLeft, 0.0f, Point(), true, 0);
    }
    // The effects playing under `node`, by the picture their animation shows.
    static std::vector<std::string> Effects(eng::Node* node) {
        std::vector<std::string> names;
        for (eng::Node* child : node->getChildren()) {
            auto* effect = dynamic_cast<CEffect*>(child);
            if (!effect || effect->IsFinished() || !effect->GetLoadSet().mpImageList) continue;
            const std::string key =
                eng::TextureCache::instance().keyForTexture(effect->GetLoadSet().mpImageList->getTexture(0));
            names.push_back(key.substr(key.rfind('/') + 1));
        }
        return names;
    }
    static int Plays(const char* se) { return PlaysOf(se); }

    eng::Node* mParent = nullptr;
};

TEST_F(GunTest, TreeMuzzleAndPull) {
    CBattleGun* gun = Make(false);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getParent(), mParent);
    EXPECT_EQ(gun->GetState(), CBattleGun::kStateConstructed);
    EXPECT_EQ(gun->Param().mValue[3], 430.0f);
    ASSERT_NE(gun->Anime(0).mpPlayer, nullptr);
    EXPECT_NE(gun->Anime(1).mpData, nullptr);
    EXPECT_EQ(gun->Anime(1).mpPlayer, nullptr);
    EXPECT_NE(gun->Anime(2).mpData, nullptr);
    // The muzzle stands on the part "part_4" of the set-up animation; the barrel
    // is "sh_cann02".
    EXPECT_EQ(gun->MuzzleNode()->getPosition(), gun->Anime(0).PositionL(CBattleGun::kMuzzlePart));
    EXPECT_NE(gun->MuzzleNode()->getPosition(), Point());
    EXPECT_EQ(gun->Barrel(), gun->Anime(0).Find(CBattleGun::kBarrelPart));
    ASSERT_NE(gun->Barrel(), nullptr);
    const Point head = gun->GunHeadW();
    EXPECT_EQ(head, Point(100 + 40 + gun->MuzzleNode()->getPosition().x,
                          50 + 30 + gun->MuzzleNode()->getPosition().y));

    // A touch closer than 1 to the muzzle pulls nothing.
    const tBattleGunPull none = gun->GetPullDistance(Point(head.x + 0.6f, head.y - 0.6f));
    EXPECT_EQ(none.mAngle, 0.0f);
    EXPECT_EQ(none.mLength, 0.0f);
    EXPECT_EQ(none.mDirection, 1.0f);
    const tBattleGunPull pull = gun->GetPullDistance(Point(head.x - 30, head.y - 40));
    EXPECT_FLOAT_EQ(pull.mLength, 50.0f);
    EXPECT_FLOAT_EQ(pull.mAngle, std::atan2(40.0f, 30.0f));
    EXPECT_EQ(gun->GetPullDistance(Point(0, 0), Point(0, 10)).mLength, 10.0f);

    // Facing right the pull turns barrel and shot node by minus the angle.
    gun->Pull(20.0f * kPi / 180.0f, 0.0f);
    EXPECT_NEAR(gun->Angle(), -20.0f, 1e-4f);
    EXPECT_NEAR(gun->Barrel()->getRotation(), -20.0f, 1e-4f);
    EXPECT_NEAR(gun->TurnNode()->getRotation(), -20.0f, 1e-4f);
    gun->PullEnd(false);
    EXPECT_NEAR(gun->Angle(), -20.0f, 1e-4f);
    gun->PullEnd(true);
    EXPECT_EQ(gun->Angle(), 0.0f);

    gun->Show(false);
    EXPECT_FALSE(gun->IsShow());
    EXPECT_FALSE(gun->Anime(0).mpPlayer->isVisible());
}

TEST_F(GunTest, LeftFacingGunMirrorsItsAngles) {
    CBattleGun* gun = Make(true);
    EXPECT_EQ(gun->Direction(), -1.0f);
    EXPECT_EQ(gun->GetPullDistance(Point(), Point(5, 5)).mDirection, -1.0f);
    EXPECT_EQ(gun->CalcRotate(30.0f), 0.0f);
    EXPECT_EQ(gun->CalcRotate(-30.0f), -150.0f);
    EXPECT_EQ(gun->CalcRotate(0.0f), -180.0f);
    // A pull of +30 degrees asks for -30: -150 facing left.
    gun->Pull(30.0f * kPi / 180.0f, 0.0f);
    EXPECT_NEAR(gun->Angle(), -150.0f, 1e-4f);
    gun->Pull(-30.0f * kPi / 180.0f, 0.0f);
    EXPECT_EQ(gun->Angle(), 0.0f);
    EXPECT_EQ(Make(false)->CalcRotate(-30.0f), -30.0f);
}

TEST_F(GunTest, ShotPlaysOnceAndHoldsItsDoneActionUntilTheEnd) {
    CBattleGun* gun = Make(false);
    int done = 0;
    gun->State(CBattleGun::kStateShot, Counter(&done), false);
    EXPECT_EQ(gun->GetState(), CBattleGun::kStateShot);
    EXPECT_EQ(gun->CurrentAnime(), 1);
    EXPECT_EQ(gun->Anime(0).mpPlayer->getAnimation(), gun->Anime(1).mpData);
    EXPECT_EQ(Effects(gun->TurnNode()), std::vector<std::string>{"ef700.png"});
    EXPECT_EQ(Plays(CBattleGun::kSeShot), 1);
    EXPECT_EQ(done, 0);
    // The same state again: no second shot, only its done action at once.
    int again = 0;
    gun->State(CBattleGun::kStateShot, Counter(&again), false);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(Plays(CBattleGun::kSeShot), 1);
    EXPECT_EQ(done, 0);
    // The shot's 5 frames at 8 a second: its done action runs when they end, and
    // the barrel turns.
    Frames(6);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(gun->IsTurnEnabled());
    // Forced, the same state plays again.
    gun->State(CBattleGun::kStateShot, nullptr, true);
    EXPECT_EQ(Plays(CBattleGun::kSeShot), 2);
}

TEST_F(GunTest, SetUpByFacingSecondShotAndBackToRest) {
    // Facing left the set-up sound plays without its effect.
    CBattleGun* left = Make(true);
    left->State(CBattleGun::kStateSetup, nullptr, false);
    EXPECT_EQ(Plays(CBattleGun::kSeSetup), 1);
    EXPECT_TRUE(Effects(left->MuzzleNode()).empty());
    EXPECT_EQ(left->SetupEffect(), 0u);
    EXPECT_FALSE(left->IsTurnEnabled());

    // Facing right "ef800" plays below the muzzle with the sound and is kept
    // until the next animation.
    CBattleGun* gun = Make(false);
    gun->Rotate(25.0f);
    gun->State(CBattleGun::kStateSetup, nullptr, false);
    EXPECT_EQ(Plays(CBattleGun::kSeSetup), 2);
    EXPECT_EQ(Effects(gun->MuzzleNode()), std::vector<std::string>{"ef800.png"});
    EXPECT_NE(gun->SetupEffect(), 0u);
    EXPECT_EQ(gun->Angle(), 0.0f);
    EXPECT_EQ(gun->CurrentAnime(), 0);

    // The second shot plays set 1 with "ef701"; the set-up effect goes.
    gun->State(CBattleGun::kStateShot2, nullptr, false);
    EXPECT_EQ(gun->CurrentAnime(), 1);
    EXPECT_EQ(gun->Anime(0).mpPlayer->getAnimation(), gun->Anime(1).mpData);
    EXPECT_EQ(Effects(gun->TurnNode()), std::vector<std::string>{"ef701.png"});
    EXPECT_EQ(gun->SetupEffect(), 0u);
    Frame();
    EXPECT_TRUE(Effects(gun->MuzzleNode()).empty());

    // Back to rest from another state plays the set-up again ...
    int done = 0;
    gun->State(CBattleGun::kStateBack, Counter(&done), false);
    EXPECT_EQ(gun->GetState(), CBattleGun::kStateSetup);
    EXPECT_EQ(gun->CurrentAnime(), 0);
    EXPECT_EQ(Plays(CBattleGun::kSeSetup), 3);
    EXPECT_EQ(done, 0);
    // ... and in the set-up state only resets the angle and runs its action.
    gun->Rotate(10.0f);
    int back = 0;
    gun->State(CBattleGun::kStateBack, Counter(&back), false);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(gun->Angle(), 0.0f);
    EXPECT_EQ(gun->GetState(), CBattleGun::kStateSetup);
    EXPECT_EQ(Plays(CBattleGun::kSeSetup), 3);

    // Hidden: no animation, the pending action dropped, this one run at once.
    int hidden = 0;
    gun->State(CBattleGun::kStateHide, Counter(&hidden), false);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(gun->IsShow());
    EXPECT_EQ(gun->CurrentAnime(), -1);
    Frames(10);
    EXPECT_EQ(done, 0);
    // Any other number is only stored.
    int other = 0;
    gun->State(static_cast<CBattleGun::nState>(9), Counter(&other), false);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(gun->GetState(), 9);
}

TEST_F(GunTest, GunWithoutAnimationsRunsItsActionsAtOnce) {
    CBattleGun* gun =
        CBattleGun::Create(tGunParam{"gun", {}}, mParent, Point(), false, 0.0f, Point(), false, 0);
    int done = 0;
    gun->State(CBattleGun::kStateShot, Counter(&done), false);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(gun->CurrentAnime(), 1);
    EXPECT_EQ(gun->Barrel(), nullptr);
    EXPECT_EQ(Plays(CBattleGun::kSeShot), 0);
    gun->Pull(0.5f, 0.0f);
    Frame();
}

TEST_F(GunTest, BulletPowerStartsFromTheBulletAndStopsAtZero) {
    CBattleBulletMp mp;
    EXPECT_EQ(mp.mPower, 0.0f);
    EXPECT_EQ(mp.mElement, kElementFirst);
    EXPECT_TRUE(mp.IsStopped());

    Load(eMasterTable::kBullet1, R"([{"id": "tm0001", "mpRate": 1.0}])");
    tBulletParamEx bullet = Bullet("tm0001");
    bullet.mPower = 100;
    bullet.mElement = nElement{2};
    const tBattleBuffResult buff{};
    mp.Initialize(bullet, buff);
    EXPECT_EQ(mp.mPower, CBattleCalc::BulletMp(bullet, buff));
    EXPECT_EQ(mp.mElement, nElement{2});
    ASSERT_GT(mp.mPower, 0.0f);
    const tDefenceParam defence{10, nElement{1}};
    const float expected = CBattleCalc::DeleteMp(mp.mPower, 3, nElement{2}, defence, buff);
    mp.Update(3, defence, buff);
    EXPECT_EQ(mp.mPower, expected);
    EXPECT_FALSE(mp.IsStopped());
    mp.Update(1000000, defence, buff);
    EXPECT_TRUE(mp.IsStopped());
}

}  // namespace
