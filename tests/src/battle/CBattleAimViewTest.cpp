// What the player sees while aiming: the battle's aim line (element colour,
// crawling dots, enable), the bullet at the muzzle (kept for its number,
// carried round upright or turning with the gun), the pull band and dot, and
// the enemy's aim and the pull that reaches a target.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BattleSpriteFixture.h"
#include "app/CAppSprite9.h"
#include "battle/CBattleBulletLine.h"
#include "battle/CBattleBulletView.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattlePullEffect.h"
#include "battle/tBattleGunPull.h"
#include "data/tCardParam.h"
#include "engine/base/Array.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

namespace {

using eng::Point;
constexpr float kPi = std::numbers::pi_v<float>;

class AimViewTest : public battle_test::BattleSpriteTest {
protected:
    void SetUp() override {
        BattleSpriteTest::SetUp();
        Load(eMasterTable::kBullet1, R"([
            {"id": "tm0001", "speed": 100.0, "timeScale": 1.0, "picture": ["tm010"], "brushScale": 1.0},
            {"id": "tm0002", "speed": 100.0, "timeScale": 1.0, "picture": ["tm020"], "brushScale": 1.0,
             "flags": 1},
            {"id": "tm0003", "speed": 600.0, "gravity": -400.0, "timeScale": 1.0, "picture": ["tm010"]}
        ])");
        Load(eMasterTable::kCard1, R"([
            {"id": "cd0001", "element": 1, "bulletId": "tm0001"},
            {"id": "cd0002", "element": 2, "bulletId": "tm0003"}
        ])");
    }
};

TEST_F(AimViewTest, AimLineTakesTheElementColourAndItsDotsCrawlOneSpacingInSixtyFrames) {
    CBattleBulletLineEx line;
    line.InitializeLine(mScene);
    line.InitializeMath(Bullet("tm0001"), tBattleGunPower{0.0f, 1.0f, 1.0f}, Point(0, 500), nElement{2});
    const CBattleCalc::tColor c = CBattleCalc::ElementColor(nElement{2});
    line.UpdateLine(0.0f);
    eng::Array* markers = line.Line().Markers();
    ASSERT_EQ(markers->count(), CBattleBulletLine::kMaxMarkers);
    auto* first = static_cast<eng::Sprite*>(markers->objectAtIndex(0));
    EXPECT_EQ(first->getColor(), eng::Color3B(c.r, c.g, c.b));
    EXPECT_FLOAT_EQ(first->getScale(), CBattleBulletLineEx::kLineScale * CBattleBulletLine::kMarkerScale);

    // Level flight at 100 units a second: marker 0 after n frames is at (n mod
    // 60) / 60 of a spacing (10 / 150 s).
    const float spacing = 100.0f * 10.0f / 150.0f;
    for (int frame = 2; frame <= 61; ++frame) {
        line.UpdateLine(0.0f);
        if (frame == 30 || frame == 60 || frame == 61) {
            EXPECT_NEAR(first->getPosition().x, spacing * (frame % 60) / 60.0f, 1e-3f) << frame;
        }
    }
    // A change of visibility starts the crawl again.
    line.Enable(false);
    EXPECT_FALSE(line.Line().IsShow());
    line.Enable(true);
    line.UpdateLine(0.0f);
    EXPECT_NEAR(first->getPosition().x, spacing / 60.0f, 1e-3f);
}

TEST_F(AimViewTest, MuzzleViewKeepsItsSpriteForTheNumberAndTurnsWithThePull) {
    eng::Node* parent = eng::Node::create();
    mScene->addChild(parent);
    CBattleBulletView view;
    view.Initialize(parent, Point(30, 0));
    ASSERT_EQ(parent->getChildByTag(CBattleBulletView::kTurnTag), view.TurnNode());
    eng::Node* holder = view.TurnNode()->getChildByTag(CBattleBulletView::kHolderTag);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getPosition(), Point(30, 0));

    view.Update(tBattleGunPull{0.5f, 100.0f, 1.0f});  // nothing to turn yet
    EXPECT_EQ(view.TurnNode()->getRotation(), 0.0f);

    view.Set(7, Bullet("tm0001"));
    CBattleBulletSprite* sprite = view.BulletSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pNode()->getParent(), holder);
    EXPECT_TRUE(view.IsUpright());
    view.Enable(false);
    EXPECT_FALSE(sprite->IsShow());
    // The same number makes no new sprite; it shows the old one again.
    view.Set(7, Bullet("tm0002"));
    EXPECT_EQ(view.BulletSprite(), sprite);
    EXPECT_TRUE(sprite->IsShow());

    // Upright (flag bit 0 clear): the picture turns back against the turning
    // node.
    const float radians = 30.0f * kPi / 180.0f;
    view.Update(tBattleGunPull{radians, 100.0f, 1.0f});
    EXPECT_NEAR(view.TurnNode()->getRotation(), -30.0f, 1e-4f);
    EXPECT_NEAR(sprite->Rotation(), 30.0f, 1e-4f);

    // Another number with flag bit 0 set: a new sprite that turns with the gun.
    view.Set(8, Bullet("tm0002"));
    EXPECT_EQ(view.Number(), 8u);
    ASSERT_NE(view.BulletSprite(), nullptr);
    EXPECT_FALSE(view.IsUpright());
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    view.Update(tBattleGunPull{radians, 100.0f, 1.0f});
    EXPECT_EQ(view.BulletSprite()->Rotation(), 0.0f);

    view.UpdatePos(Point(5, 6));
    EXPECT_EQ(view.TurnNode()->getPosition(), Point(5, 6));
    view.ReleaseBullet();
    EXPECT_EQ(view.Number(), 0u);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    view.Terminate();
    EXPECT_EQ(parent->getChildByTag(CBattleBulletView::kTurnTag), nullptr);
}

TEST_F(AimViewTest, PullBandOrDotAndTheirBlink) {
    eng::Node* parent = eng::Node::create();
    mScene->addChild(parent);
    CBattlePullEffect pull;
    pull.Initialize(parent);
    ASSERT_NE(pull.Band(), nullptr);
    ASSERT_NE(pull.Dot(), nullptr);
    EXPECT_EQ(pull.Band()->getParent(), parent);
    EXPECT_FALSE(pull.Band()->isVisible());
    EXPECT_FALSE(pull.Dot()->isVisible());

    // The finger on the gun (closer than 0.1): the dot at the gun.
    const Point gun(200, 300);
    pull.Position(gun, Point(200.05f, 300));
    EXPECT_TRUE(pull.Dot()->isVisible());
    EXPECT_FALSE(pull.Band()->isVisible());
    EXPECT_EQ(pull.Dot()->getPosition(), gun);
    EXPECT_TRUE(pull.IsAnimating());
    EXPECT_EQ(pull.Dot()->numberOfRunningActions(), 1u);

    // Pulled away: the band from the gun to the finger; the blink is not
    // restarted.
    pull.Position(gun, Point(120, 240));
    EXPECT_FALSE(pull.Dot()->isVisible());
    EXPECT_TRUE(pull.Band()->isVisible());
    EXPECT_EQ(pull.Band()->Position(0), gun);
    EXPECT_EQ(pull.Dot()->numberOfRunningActions(), 1u);
    // A quarter second in, the dot has faded out and the band blinks with it.
    Frames(1);
    pull.Dot()->setOpacity(40);
    pull.Update();
    EXPECT_EQ(pull.Band()->GetSprite()->getOpacity(), 40);

    pull.Hide();
    EXPECT_FALSE(pull.Band()->isVisible());
    EXPECT_FALSE(pull.Dot()->isVisible());
    EXPECT_FALSE(pull.IsAnimating());
    EXPECT_EQ(pull.Dot()->numberOfRunningActions(), 0u);
    pull.Terminate();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(AimViewTest, EnemyAimAndThePullThatReachesATarget) {
    tCardParamEx straight;
    straight.mParam = mMaster->pCard("cd0001");
    ASSERT_NE(straight.mParam, nullptr);
    const tBattleGunPower at = CBattleCalc::CalcAim(Point(800, 300), Point(200, 500), straight);
    EXPECT_NEAR(at.mAngle, std::atan2(200.0f, -600.0f) * 180.0f / kPi, 1e-3f);
    EXPECT_EQ(at.mStrength, 1.0f);
    EXPECT_EQ(at.mDirection, -1.0f);

    // A curved bullet is lobbed at 135 degrees with the strength that lands on
    // the target.
    tCardParamEx lob;
    lob.mParam = mMaster->pCard("cd0002");
    CBulletMath curve;
    curve.Initialize(lob.BulletEx(tCardParam::kBulletNormal), tBattleGunPower{135.0f, 0.8f, -1.0f},
                     Point(800, 300));
    const Point target = curve.CalcPos(0.7f, true);
    const tBattleGunPower aim = CBattleCalc::CalcAim(Point(800, 300), target, lob);
    EXPECT_EQ(aim.mAngle, 135.0f);
    EXPECT_NEAR(aim.mStrength, 0.8f, 0.005f);
    EXPECT_EQ(aim.mDirection, -1.0f);

    tBattleGunPull pull;
    CBattleCalc::CalcPullParam(&pull, lob.BulletEx(tCardParam::kBulletNormal), Point(800, 300), target,
                               135.0f * kPi / 180.0f);
    EXPECT_NEAR(pull.mLength, tBattleGunPull::CalcPullLength(0.8f), 2.0f);
    CBattleCalc::CalcPullParam(nullptr, lob.BulletEx(tCardParam::kBulletNormal), Point(), target, 0.0f);
}

}  // namespace
