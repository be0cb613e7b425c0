// The monster controllers over the fixture layout parts/monster02 (two standing monsters 60 apart, the
// left one attacking on turn 3) with a recording mediator: the bullet hit test by circles, the delayed
// explosion, the hide broken by a stronger element, the turn cycle with shots and recovery, the turn
// counter label, and a ship without monsters.
#include "battle/CBattleBossCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TargetFixtures.h"
#include "app/CAppDelegate.h"
#include "app/CStartup.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleMoveAction.h"
#include "battle/CBattleShell.h"
#include "battle/CBattleShipCtrl.h"
#include "data/tCardParam.h"
#include "data/tEnemyParam.h"
#include "effect/CCCustomSprite.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"
#include "support/MasterTestFixture.h"
#include "support/TestSupport.h"

namespace {

using M = CBattleMoveAction;
using Z = CBattleZakoCtrl;
using target_test::FakeTargetMediator;

// Brush scale and offset of the monsters' card bullet: a 32 x 32 box 4 right of and 2 below the picture.
constexpr float kBrushScale = 0.5f;
// The three brush constants mirror the bz0 row loaded in SetUp, so a change to one needs the same
// change in the other.
constexpr float kBrushX = 4.0f;
constexpr float kBrushY = -2.0f;

// Each test begins with two monsters under a running scene and a started four-turn cycle. The
// controllers work on the layout's own bullet nodes, so a test can compare what a controller
// reports with the state of the node itself.
class CBattleBossCtrlTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        eng::Director::instance().reset();
        mScene = eng::Scene::create();
        eng::Director::instance().runWithScene(mScene);
        // The search paths are saved before being replaced, because TearDown puts them back for
        // the tests that follow.
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        CCCustomSprite::createShaderCache();
        Load(eMasterTable::kZako, R"([{"id":"012","value":"0"},{"id":"013","value":"3"}])", true);
        Load(eMasterTable::kBullet1, R"([{"id":"bz0","brushScale":0.5,"brushX":4,"brushY":-2}])", true);
        // The collision box is reached through this chain: card cd9000 names bullet bz0, whose
        // brush values size and shift the box.
        Load(eMasterTable::kCard1, R"([{"id":"cd9000","bulletId":"bz0"}])", true);
        // Two enemies differ only in cycle length, and Start picks one by id: en4 wraps after four
        // turns, en1 after every turn.
        Load(eMasterTable::kEnemy1, R"([{"id":"en4","turnCycle":4},{"id":"en1","turnCycle":1}])", true);
        ASSERT_TRUE(mLayout.Initialize("parts/monster02.json"));
        ASSERT_EQ(mLayout.NumBullet(), 2u);
        // Climb from the ship node to the root of the layout's tree, so that the whole tree hangs
        // under the scene and not just a branch of it.
        eng::Node* top = mLayout.Ship();
        while (top->getParent()) top = top->getParent();
        mScene->addChild(top);
        // The fake's card must be in place before Start, since the controllers receive the fake in
        // Initialize.
        mFake.mCard.mParam = tCardParam::Find("cd9000");
        mFake.mCard.mLevel = 1;
        ASSERT_NE(mFake.mCard.mParam, nullptr);
        Start("en4");
    }
    void TearDown() override {
        // The controllers end before the layout because they were initialized with a pointer to
        // it.
        mBoss.Terminate();
        mLayout.Terminate();
        eng::Director::instance().reset();
        CCCustomSpriteCache::Destroy();
        // Drawn frames build the standard programs.
        eng::ShaderCache::instance().purge();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        eng::ui::GUIReader::purge();
        eng::TextureCache::instance().removeAllTextures();
    }
    // Tests call this again to undo strikes, hiding and pending explosions between cases. It
    // leaves the fake's recorded calls and prepared answers alone, and also the caller's hit
    // masks, so a test that needs those fresh resets them itself.
    void Start(const char* enemy) {
        mRecord.Initialize(tEnemyParam::Find(enemy), 1, 0);
        mBoss.Initialize(mRecord, &mLayout, &mFake);
        mBoss.Start();
    }
    M* Monster(unsigned i) const { return mLayout.Bullet(i); }
    // This is the middle of the collision box, not of the picture; the two differ by the brush
    // offset (4, -2).
    eng::Point Centre(unsigned i) const {
        const eng::Rect r = mBoss.Zako(i).CollRect(nullptr, 1.0f);
        return eng::Point(r.getMidX(), r.getMidY());
    }
    // A square bullet box of side `side` around `c`.
    static eng::Rect Box(const eng::Point& c, float side) {
        return eng::Rect(c.x - side / 2, c.y - side / 2, side, side);
    }
    // Both masks belong to the caller and carry over from call to call: bit i stands for monster
    // i, and a bit already set in hits makes that monster be skipped.
    int Hit(const eng::Rect& bullet, uint32_t* hits, uint32_t* first, eng::Point* dir, bool probe = false,
            nElement element = kElementNone) {
        return mBoss.HitZako(bullet, tBulletParam::kMove0, element, 1.0f, mRecord, &mFake, nullptr, hits,
                             first, dir, probe);
    }
    // Runs the director's whole main loop, so node actions advance; 15 frames at the default step
    // make a quarter second.
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(dt);
    }

    // Members are destroyed in reverse order of declaration, so the controllers go before the
    // fake, the record and the layout they were given, and the hub goes last.
    CAppDelegateST mHub{CStartup::kDelegateListCapacity};
    std::vector<std::string> mSaved;
    eng::Scene* mScene = nullptr;
    CBattleShipCtrl mLayout;
    tEnemyParamEx mRecord;
    FakeTargetMediator mFake;
    CBattleBossCtrl mBoss;
};

TEST_F(CBattleBossCtrlTest, CollisionBoxFromTheCardBulletAtTheShipScale) {
    const M* monster = Monster(0);
    const float sx = monster->pSprite()->getScaleX() * monster->getScaleX();
    const eng::Rect box = mBoss.Zako(0).CollRect(nullptr, 2.0f);
    // The 64 wide picture times brush 0.5 gives 32, doubled by the ship scale 2 to 64 when the
    // monster's own scale is 1.
    EXPECT_FLOAT_EQ(box.size.width, sx * 64 * kBrushScale * 2.0f);
    const eng::Point picture = monster->PositionN(nullptr);
    // The box is centred on the bullet's offset from the picture (at the joint's unit scale).
    const eng::Rect unit = mBoss.Zako(0).CollRect(nullptr, 1.0f);
    EXPECT_NEAR(unit.getMidX() - picture.x, kBrushX, 1e-3);
    EXPECT_NEAR(unit.getMidY() - picture.y, kBrushY, 1e-3);
    // The height is the top edge of the higher of the two boxes, not the size of one box.
    EXPECT_FLOAT_EQ(mBoss.Height(nullptr, 1.0f),
                    std::max(unit.getMaxY(), mBoss.Zako(1).CollRect(nullptr, 1).getMaxY()));
}

TEST_F(CBattleBossCtrlTest, BulletTouchingBothMonsters) {
    // The result is the amount given, or 1 when nobody answers. The first mask gathers monsters up
    // to and including the first that gives something: with 2 then 0 it stops at bit 0 (1), with 0
    // then 2 it takes both bits (3).
    const struct {
        const char* name;
        int give0, give1;
        int result;
        uint32_t first;
        float dirX;  // pushes away from the monsters that gave something, averaged
    } cases[] = {
        {"2 then 0", 2, 0, 2, 1u, 1.0f},
        {"0 then 2", 0, 2, 2, 3u, -1.0f},
        {"both 2", 2, 2, 2, 1u, 0.0f},
        {"no answers", -1, -1, 1, 3u, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left both monsters struck, and a struck monster is skipped, so every
        // case needs a restart.
        Start("en4");
        mFake.mCalls.clear();
        // The pair is give and take: the first number feeds the hit result, the second selects how
        // the monster reacts.
        mFake.mGives[Monster(0)] = {c.give0, 2};
        mFake.mGives[Monster(1)] = {c.give1, 2};
        const eng::Point mid = (Centre(0) + Centre(1)) * 0.5f;
        uint32_t hits = 0, first = 0;
        // Starting from (9, 9) shows that the direction is really written, even where the expected
        // value is zero.
        eng::Point dir(9, 9);
        // R = 20 reaches both centres 30 away with their r = 16.
        EXPECT_EQ(Hit(Box(mid, 40), &hits, &first, &dir), c.result);
        EXPECT_EQ(hits, 3u);
        EXPECT_EQ(first, c.first);
        // Monster 0 on the left pushes to +1 and monster 1 on the right to -1, so when both give,
        // the average is 0.
        EXPECT_NEAR(dir.x, c.dirX, 1e-4);
        EXPECT_NEAR(dir.y, 0.0f, 1e-4);
        // Both knocked back (take 2) and struck; one hit stop each.
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_TRUE(mBoss.Zako(i).IsAttacked());
            EXPECT_TRUE(Monster(i)->IsFlag(M::kFlagPause));
            EXPECT_GT(Monster(i)->pJointNode()->numberOfRunningActions(), 0u);
        }
        // The count is asserted, not just expected, because the next line indexes the recorded
        // calls.
        ASSERT_EQ(mFake.Count("HitStop"), 2u);
        EXPECT_NEAR(mFake.Calls("HitStop")[0].mPoint.x, 0.06f, 1e-6);
        // A second test of the same bullet skips both: they are in the hit set (and struck).
        EXPECT_EQ(Hit(Box(mid, 40), &hits, &first, &dir), -1);
    }
}

TEST_F(CBattleBossCtrlTest, ProbesMissesAndHitSets) {
    mFake.mGives[Monster(0)] = {2, 2};
    uint32_t hits = 0, first = 0;
    // A probe reports 1 although the prepared answer is 2: it tests the contact without asking the
    // mediator, and leaves the masks and the monster untouched.
    EXPECT_EQ(Hit(Box(Centre(0), 4), &hits, &first, nullptr, true), 1);
    EXPECT_EQ(hits, 0u);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(mFake.Count("HitMonsterGive"), 0u);
    EXPECT_FALSE(mBoss.Zako(0).IsAttacked());
    // Far from both: no hit and no direction.
    eng::Point dir(5, 5);
    // The circles have radii 2 and 16, so 200 apart is far out of reach. The old (5, 5) must still
    // be cleared on a miss.
    EXPECT_EQ(Hit(Box(Centre(0) + eng::Point(0, 200), 4), &hits, &first, &dir), -1);
    EXPECT_EQ(dir, eng::Point(0, 0));
    // A monster already in the hit set is passed over.
    hits = 1u;
    // Bit 0 excludes the monster under the bullet, and the other one, 60 away, lies beyond the
    // reach of 2 + 16 = 18.
    EXPECT_EQ(Hit(Box(Centre(0), 4), &hits, &first, nullptr), -1);
    EXPECT_EQ(mFake.Count("HitMonsterGive"), 0u);
    // A bullet centred on the monster knocks it nowhere rather than by a 0/0 direction.
    hits = 0;
    EXPECT_EQ(Hit(Box(Centre(0), 4), &hits, &first, &dir), 2);
    EXPECT_EQ(dir, eng::Point(0, 0));
}

TEST_F(CBattleBossCtrlTest, ExplosionComesAfterTheDelay) {
    // Takes 2 and 3 end in an explosion after the delay; take 1 makes the monster vanish without
    // one.
    const struct {
        int take;
        size_t booms;
    } cases[] = {{2, 1}, {3, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.take);
        Start("en4");
        mFake.mCalls.clear();
        mFake.mGives[Monster(0)] = {2, c.take};
        uint32_t hits = 0, first = 0;
        // The bullet sits 10 left of the centre: near enough to hit (10 < 18), yet off centre so
        // that the knock-back has a direction.
        ASSERT_EQ(Hit(Box(Centre(0) + eng::Point(-10, 0), 4), &hits, &first, nullptr), 2);
        EXPECT_TRUE(mBoss.IsBusyBullet());
        // The steps of 0.05 and 0.06 bracket the delay: nothing has happened at 0.05 s, and
        // everything is done by 0.11 s.
        mBoss.Progress(0.05f, &mFake);
        EXPECT_EQ(mFake.Count("BossBom"), 0u);
        EXPECT_TRUE(Monster(0)->isVisible());
        mBoss.Progress(0.06f, &mFake);
        EXPECT_FALSE(mBoss.IsBusyBullet());
        ASSERT_EQ(mFake.Count("BossBom"), c.booms);
        if (c.booms) {
            const FakeTargetMediator::tCall boom = mFake.Calls("BossBom")[0];
            EXPECT_EQ(boom.mA, 0);
            EXPECT_EQ(boom.mObject, Monster(0));
            // Knocked away from the bullet (to the right) by r x 1.333.
            EXPECT_NEAR(boom.mPoint.x, 16 * 1.333f, 1e-3);
        }
        EXPECT_FALSE(Monster(0)->isVisible());
        // A long further step must not set off the same explosion again.
        mBoss.Progress(1.0f, &mFake);
        EXPECT_EQ(mFake.Count("BossBom"), c.booms);
    }
}

TEST_F(CBattleBossCtrlTest, HideBrokenOnlyByAStrongerElement) {
    const nElement monster = Monster(0)->Info().mElement;
    nElement stronger = kElementNone, other = kElementNone;
    // The elements are picked by affinity against the monster's own element, so the test does not
    // depend on which element the layout gives it.
    for (int e = kElementFirst; e <= kElementLast; ++e) {
        const int a = CBattleCalc::ElementAffinity(static_cast<nElement>(e), monster);
        if (a > 0 && stronger == kElementNone) stronger = static_cast<nElement>(e);
        if (a <= 0 && other == kElementNone) other = static_cast<nElement>(e);
    }
    ASSERT_NE(stronger, kElementNone);
    // The monster's own answer gives 0 and hides; the kind-3 answer gives 3 with take 2. The
    // returned number therefore tells which of the two was used.
    mFake.mGives[Monster(0)] = {0, Z::kTakeHide};
    mFake.mKind3 = {3, 2};
    uint32_t hits = 0, first = 0;
    // An element that is not stronger leaves the hide standing: result 0, no search for another
    // card, and no explosion pending.
    EXPECT_EQ(Hit(Box(Centre(0), 4), &hits, &first, nullptr, false, other), 0);
    EXPECT_EQ(mFake.Count("FindBossBomByType"), 0u);
    EXPECT_TRUE(Monster(0)->IsFlag(M::kFlagHide));
    EXPECT_FALSE(mBoss.IsBusyBullet());

    Start("en4");
    // Start does not touch these locals; with bit 0 still set, the second shot would pass the
    // monster over.
    hits = first = 0;
    EXPECT_EQ(Hit(Box(Centre(0), 4), &hits, &first, nullptr, false, stronger), 3);
    ASSERT_EQ(mFake.Count("FindBossBomByType"), 1u);
    EXPECT_EQ(mFake.Calls("FindBossBomByType")[0].mA, 3);
    // The kind-3 card's take 2: struck with an explosion pending.
    EXPECT_TRUE(mBoss.IsBusyBullet());
}

// The counter is 0 after Start. Three updates bring it to 3, the left monster's turn, and the
// fourth wraps it to 0 and returns true.
TEST_F(CBattleBossCtrlTest, TurnCycleFiresAndRecovers) {
    EXPECT_EQ(mBoss.TurnMax(), 4u);
    eng::Point at;
    EXPECT_FALSE(mBoss.IsEnableAttack(false));
    EXPECT_FALSE(mBoss.Turn0Left(&at, nullptr));
    EXPECT_FALSE(mBoss.UpdateTurn());
    EXPECT_FALSE(mBoss.UpdateTurn());
    // The argument true asks about the next turn: the counter is 2 here, so turn 3 is the one
    // judged.
    EXPECT_TRUE(mBoss.IsEnableAttack(true));
    EXPECT_FALSE(mBoss.UpdateTurn());
    // Counter 3: the left monster's turn; the next turn would be turn 0, which nobody has.
    EXPECT_TRUE(mBoss.IsEnableAttack(false));
    EXPECT_FALSE(mBoss.IsEnableAttack(true));
    ASSERT_TRUE(mBoss.Turn0Left(&at, nullptr));
    EXPECT_EQ(at, CBattleShell::CalcBasePosL({mBoss.Zako(0).PositionN(nullptr)}, false));
    // The first Update on the attack turn fires and returns true. The monster then counts as
    // attacked and is invisible, so the second Update finds nothing to fire.
    EXPECT_TRUE(mBoss.Update(&mFake, mRecord));
    ASSERT_EQ(mFake.Count("BossFire"), 1u);
    EXPECT_EQ(mFake.Calls("BossFire")[0].mObject, Monster(0));
    EXPECT_TRUE(mBoss.Zako(0).IsAttacked());
    EXPECT_FALSE(Monster(0)->isVisible());
    EXPECT_FALSE(mBoss.Update(&mFake, mRecord));
    // The cycle restarts: back and active.
    EXPECT_TRUE(mBoss.UpdateTurn());
    EXPECT_EQ(mBoss.TurnCount(), 0u);
    EXPECT_FALSE(mBoss.Zako(0).IsAttacked());
    EXPECT_TRUE(Monster(0)->isVisible());

    // With a cycle of one turn every update wraps, so monster 1 must be active again each time,
    // even right after StateEnd.
    Start("en1");
    for (int i = 0; i < 3; ++i) {
        mBoss.Zako(1).StateEnd();
        EXPECT_TRUE(mBoss.UpdateTurn());
        EXPECT_FALSE(mBoss.Zako(1).IsAttacked());
    }
}

TEST_F(CBattleBossCtrlTest, TurnLabelByTurnsLeft) {
    Z& zako = mBoss.Zako(0);
    eng::ui::LabelBMFont* label = zako.TurnLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), eng::Point(0, 48));
    // The monster that never attacks has its label hidden.
    ASSERT_NE(mBoss.Zako(1).TurnLabel(), nullptr);
    EXPECT_FALSE(mBoss.Zako(1).TurnLabel()->isVisible());

    // The monster attacks on turn 3, so the text is 3 minus the turn, held at 0 once the turn has
    // passed: turn 1 shows 2, turn 4 shows 0. One turn left blinks whatever the shake argument
    // says, but shakes only when that is true.
    const struct {
        int turn;
        bool shake;
        const char* text;
        eng::Color3B colour;
        float scale;
        bool blinks, shakes;
    } cases[] = {
        {2, true, "1", eng::Color3B(255, 0, 0), 3.0f, true, true},
        {4, false, "0", eng::Color3B(255, 0, 0), 3.0f, false, false},
        {3, true, "0", eng::Color3B(255, 0, 0), 3.0f, false, false},
        {1, true, "2", eng::Color3B(255, 255, 0), 2.25f, false, false},
        {0, true, "3", eng::Color3B(79, 129, 189), 1.5f, false, false},
        {2, false, "1", eng::Color3B(255, 0, 0), 3.0f, true, false},
    };
    // The monster is not restarted between rows, so the order counts: the second row also proves
    // that the blink and shake of the first are taken away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        zako.Gauge(true, c.turn, c.shake);
        EXPECT_TRUE(zako.GaugeLayer()->isVisible());
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->getStringValue(), c.text);
        EXPECT_EQ(label->getColor(), c.colour);
        EXPECT_FLOAT_EQ(label->getScale(), c.scale);
        EXPECT_EQ(label->numberOfRunningActions() > 0, c.blinks);
        EXPECT_EQ(Monster(0)->IsFlag(M::kFlagShake), c.shakes);
    }
    // The blink: a quarter second to dark red, another back.
    zako.Gauge(true, 2, true);
    // A frame of zero length lets the new action begin, so that the 15 frames after it count in
    // full.
    Frames(1, 0.0f);
    Frames(15);
    EXPECT_EQ(label->getColor(), eng::Color3B(64, 0, 0));
    Frames(15);
    EXPECT_EQ(label->getColor(), eng::Color3B(255, 0, 0));
    // Hidden: no blink, no shake.
    zako.Gauge(false, 2, true);
    EXPECT_FALSE(zako.GaugeLayer()->isVisible());
    EXPECT_EQ(label->numberOfRunningActions(), 0u);
    EXPECT_FALSE(Monster(0)->IsFlag(M::kFlagShake));
}

TEST_F(CBattleBossCtrlTest, TurnZeroPopShrinksTheLabel) {
    Z& zako = mBoss.Zako(0);
    // The monster's turn is 3, so turn 2 does not start the pop, which would show as scale 6.
    zako.AnimeTurn0(2);  // not its turn
    EXPECT_FLOAT_EQ(zako.TurnLabel()->getScale(), 2.25f);
    zako.AnimeTurn0(3);
    EXPECT_FLOAT_EQ(zako.TurnLabel()->getScale(), 6.0f);
    EXPECT_EQ(zako.TurnLabel()->getColor(), eng::Color3B(255, 0, 0));
    Frames(1, 0.0f);
    // Thirty frames are half a second, the time the label takes to shrink from 6 to nothing.
    Frames(30);
    EXPECT_NEAR(zako.TurnLabel()->getScale(), 0.0f, 1e-4);
}

TEST_F(CBattleBossCtrlTest, ShipWithoutMonstersAnswersNothing) {
    CBattleBossCtrl none;
    // A null layout stands for the ship without monsters; the controller must accept it and answer
    // every query below.
    none.Initialize(mRecord, nullptr, &mFake);
    uint32_t hits = 0, first = 0;
    // The box lies over a monster of the fixture's own controller, so the miss comes from having
    // no monsters and not from the distance.
    EXPECT_EQ(none.HitZako(Box(Centre(0), 40), tBulletParam::kMove0, kElementNone, 1, mRecord, &mFake,
                           nullptr, &hits, &first, nullptr, false),
              -1);
    EXPECT_FALSE(none.UpdateTurn());
    EXPECT_FALSE(none.IsEnableAttack(false));
    EXPECT_FALSE(none.Update(&mFake, mRecord));
    EXPECT_EQ(none.Height(nullptr, 1), 0.0f);
    eng::Point at;
    EXPECT_FALSE(none.Turn0Left(&at, nullptr));
    EXPECT_TRUE(mFake.mCalls.empty());
}

TEST(CBattleShellBasePos, SmallestOrLargestXAndLargestY) {
    const std::vector<eng::Point> points = {{300, 10}, {100, 50}, {200, -5}};
    // The two coordinates are chosen separately: the largest y, 50, belongs to the point with x
    // 100, yet it is paired with x 300 when the largest x is asked for.
    EXPECT_EQ(CBattleShell::CalcBasePosL(points, false), eng::Point(100, 50));
    EXPECT_EQ(CBattleShell::CalcBasePosL(points, true), eng::Point(300, 50));
    // An empty list returns the starting values of the search: 2048 for the smallest x and 0 for
    // the largest y.
    EXPECT_EQ(CBattleShell::CalcBasePosL({}, false), eng::Point(2048, 0));
    // The search for the largest starts at 0, so negative coordinates never win.
    EXPECT_EQ(CBattleShell::CalcBasePosL({{-3, -4}}, true), eng::Point(0, 0));
}

}  // namespace
