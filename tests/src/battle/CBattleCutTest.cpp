// The cut scenes over real ships, camera and cockpit: every builder's chain of steps and tags, the
// immediate changes that are not steps (the destroy sound, the box drop, the zero damage), where the
// damage number and the turn camera come to rest, the continue barrier, and what Reset and ResetAll keep.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CutSceneFixture.h"
#include "app/CAppSound.h"
#include "battle/CBattleBossCtrl.h"
#include "data/tQuestGameData.h"
#include "effect/CEffectManager.h"

namespace {

using cut_test::Chain;
using cut_test::CutSceneTest;
using cut_test::LoadRows;

// Tests take the play count of this sound before the call and compare against that, so plays left
// over from earlier cut scenes do not disturb the result.
constexpr const char* kDestroy = "Sound/se/SE_DESTROY.mp3";

// The table pins the text Chain gives for a builder: commas separate steps that follow one
// another, a bar separates the branches of a spawn, and the number after a colon is the step's
// tag. Tags depend on the steps in front, so an added step shifts the later ones: plain damage
// reads number:100, pipe:101, and with the camera it becomes cam:100, number:101, pipe:102. A
// deliberate change to a builder needs its string changed here as well.
TEST_F(CutSceneTest, EveryBuilderRunsItsChainWithItsTags) {
    int ends = 0;
    eng::FiniteTimeAction* end = Counter(&ends);
    // One end action is handed to case after case. The extra reference keeps it alive when a
    // replaced chain lets go of it, and the release at the bottom of the test gives it back.
    end->retain();
    tCardParamEx plain;
    plain.mParam = tCardParam::Find("cd0001");
    tCardParamEx resourced;
    // Both cards are run on side 0, so the difference between their chains comes from the card:
    // cd0002 brings the shadow steps and plays ef600 beside a second pair of particles, while
    // cd0001 has neither there.
    resourced.mParam = tCardParam::Find("cd0002");
    ASSERT_NE(resourced.mParam, nullptr);

    struct Case {
        const char* name;
        std::function<void(CBattleCut*)> build;
        std::string chain;
    };
    // This shared opening leaves its outer spawn unclosed on purpose. A case that uses it has to
    // finish the banner branch and add "| move:100)", the branch that brings the ship in at the
    // same time.
    const std::string start = "spawn(uncover, spawn(ui(0,2):101 | ui(1,2):102), pipe:103, tap(0.5,0.05), ";
    // The lambdas capture the locals above by reference, which works because they are called
    // within this test. Damage of 0 without heal has no row: it builds no chain and runs its end
    // inside the call, which would break the count checked below. A heal of 0 does build its two
    // steps.
    const std::vector<Case> cases = {
        {"quest opening", [&](CBattleCut* c) { c->Initialize_StartQuest("", end, false); },
         "spawn(move:200 | bgm BGM02, fx ef990_00, tap(0.1,0.05), cover, ui(4,1):201, ui(13,7):202, "
         "pipe:203)"},
        {"battle start", [&](CBattleCut* c) { c->Initialize_StartBattle(0, 3, false, end, false); },
         (start + "cnt ef990_10, tap(0.1,0.05), pipe:104, pipe:105 | move:100)")},
        {"battle start, extra", [&](CBattleCut* c) { c->Initialize_StartBattle(1, 3, true, end, false); },
         (start + "cnt ef990_10, tap(0.1,0.05), pipe:104, fx ef990_14, pipe:105 | move:100)")},
        {"boss start",
         [&](CBattleCut* c) { c->Initialize_StartBattleBoss(tEnemyParam::kTelopBoss2, false, end, false); },
         (start + "fx ef990_04, tap(0.1,0.05), pipe:104, pipe:105 | move:100)")},
        {"first turn", [&](CBattleCut* c) { c->Initialize_Turn(true, 0, false, false, false, end, false); },
         "cam:100, fx ef990_01, pipe:101"},
        {"chained turn", [&](CBattleCut* c) { c->Initialize_Turn(true, 1, false, true, false, end, false); },
         "cam:100, fx ef990_15, pipe:101"},
        {"all turn flags: only the enemy view and the defence banner",
         [&](CBattleCut* c) { c->Initialize_Turn(true, 0, false, true, true, end, false); },
         "cam, fx ef990_16, tap(0.5,0.5), cam:100, pipe:101"},
        {"plain turn", [&](CBattleCut* c) { c->Initialize_Turn(false, 1, false, false, false, end, false); },
         "cam:100, pipe:101"},
        {"turn without an end",
         [&](CBattleCut* c) { c->Initialize_Turn(false, 1, false, false, false, nullptr, false); },
         "cam:100"},
        {"turn camera", [&](CBattleCut* c) { c->Initialize_TurnCamera(0, end, false); }, "cam:100, pipe:101"},
        {"monster turn without an attacker", [&](CBattleCut* c) { c->Initialize_MonstTurn0(end, false); },
         "cam:100, pipe:101, wait, pipe:102, tap(0.125,0.05), pipe:103"},
        {"monster recovery", [&](CBattleCut* c) { c->Initialize_MonstRecover(end, false); },
         "cam:100, pipe:101, tap(1,0.05), pipe:102, tap(0.25,0.05), pipe:103"},
        {"damage", [&](CBattleCut* c) { c->Initialize_Damage(1, 30, 0.5f, 70, 0.7f, {}, false, end, false); },
         "number:100, pipe:101"},
        {"damage with camera",
         [&](CBattleCut* c) { c->Initialize_Damage(0, 30, 0.5f, 70, 0.7f, {}, true, end, false); },
         "cam:100, number:101, pipe:102"},
        {"heal of 0",
         [&](CBattleCut* c) { c->Initialize_Damage(0, 0, 0.0f, 70, 0.7f, {}, false, end, true); },
         "number:100, pipe:101"},
        {"ship scratch", [&](CBattleCut* c) { c->Initialize_ShipScratch(0, end, false); },
         "cam:100, pipe:101"},
        {"skill on the own side",
         [&](CBattleCut* c) { c->Initialize_Skill(0, "player", plain, end, nullptr, false); },
         "cutin ef990, cam:100, se SE_FINALSTRIKE_START, pt pe90_00a, pt pe90_00b, bg off, pipe:101"},
        {"enemy skill on the other side",
         [&](CBattleCut* c) { c->Initialize_Skill(1, "enemy", plain, end, nullptr, false); },
         "cutin ef991, cam:100, se SE_FINALSTRIKE_START, bg off, shadow on, pt pe90_00a, pt pe90_00b, fx "
         "ef600, "
         "shadow off, pipe:101"},
        {"skill with a resource",
         [&](CBattleCut* c) { c->Initialize_Skill(0, nullptr, resourced, end, nullptr, false); },
         "cutin ef990, cam:100, se SE_FINALSTRIKE_START, bg off, shadow on, pt pe90_00a, pt pe90_00b, "
         "spawn(fx ef600 | wait, pt pe90_00a, pt pe90_00b), shadow off, pipe:101"},
        {"rare scratch",
         [&](CBattleCut* c) {
             // The effect sits between two camera steps, which is why the end carries tag 102 here
             // and not 101 as in the ship scratch.
             c->Initialize_BattleRare(0, 0, {500, 300}, end, false);
         },
         "cam:100, fx ef931, cam:101, pipe:102"},
        {"scratch start", [&](CBattleCut* c) { c->Initialize_StartScratch(end, end, false); },
         "uncover, move:0, fx ef990_05, tap(0.5,0.05), cover, pipe:1, uncover, pipe, waitdialogs, pipe:2, "
         "fx ef990_07, fx ef990_13, pipe"},
        {"scratch start without a tutorial action stops there",
         [&](CBattleCut* c) { c->Initialize_StartScratch(end, nullptr, false); },
         "uncover, move:0, fx ef990_05, tap(0.5,0.05), cover, pipe:1, uncover"},
        {"second scratch chance", [&](CBattleCut* c) { c->Initialize_StartScratchDouble(end, end, false); },
         "cover, pipe:0, uncover, fx ef990_06, tap(0.5,0.05), dialog, fx ef990_07, fx ef990_13, pipe"},
        {"scratch countdown", [&](CBattleCut* c) { c->Initialize_StartScratchCD(end, false); },
         "fx ef990_13, pipe"},
        {"scratch end", [&](CBattleCut* c) { c->Initialize_EndScratch(end, false); },
         "pt pe60_00a, pt pe60_00b, pt pe60_00c, fx ef990_09, tap(0.5,0.05), pipe"},
        {"won, more battles to come",
         [&](CBattleCut* c) {
             // The first argument is the result, 1 for a win. The second is the battle's index
             // from zero: 0 with a third argument of 3 leaves battles to come, so the chain takes
             // ef990_12 and the cover.
             c->Initialize_BattleEnd(1, 0, 3, 3, nullptr, end, false, false, false, false);
         },
         "cam:100, se BGM07, fx ef990_12, cover, pipe:101"},
        {"won the last battle, battle and enemy counts equal: no cover",
         [&](CBattleCut* c) {
             // Index 2 is the last of 3 (2 + 1 == 3), which swaps ef990_12 for the particles,
             // ef990_02 and the tips step. That step is in the chain even though the ninth
             // argument, set to true in the next case, is false here.
             c->Initialize_BattleEnd(1, 2, 3, 3, nullptr, end, false, false, false, false);
         },
         "cam:100, se BGM07, pt pe60_00a, pt pe60_00b, pt pe60_00c, fx ef990_02, tips, pipe:101"},
        {"won the last battle with more battles than enemies, and tips",
         [&](CBattleCut* c) { c->Initialize_BattleEnd(1, 2, 3, 4, nullptr, end, false, false, true, false); },
         "cam:100, se BGM07, pt pe60_00a, pt pe60_00b, pt pe60_00c, fx ef990_02, tips, cover, pipe, wait, "
         "pipe:101"},
        {"neither won nor lost: no victory tune",
         [&](CBattleCut* c) {
             // Result 2 follows the same path as the win with battles to come, down to ef990_12
             // and the cover. Only the BGM07 step drops out.
             c->Initialize_BattleEnd(2, 0, 3, 3, nullptr, end, false, false, false, false);
         },
         "cam:100, fx ef990_12, cover, pipe:101"},
        {"lost with the continue offer",
         [&](CBattleCut* c) { c->Initialize_BattleEnd(0, 2, 3, 3, nullptr, end, false, true, false, false); },
         "cam:100, fx ef990_03, ui(11,0):101, barrier, pipe:102"},
        {"lost in the tutorial",
         [&](CBattleCut* c) { c->Initialize_BattleEnd(0, 0, 3, 3, nullptr, end, true, true, false, false); },
         "cam:100, fx ef990_03, dialog, pipe:101"},
        {"lost: never a cover",
         [&](CBattleCut* c) {
             // A win gets a cover with index 0 and also with the counts 3 and 4. Both are given
             // here together with result 0, so it is the loss that keeps the cover out.
             c->Initialize_BattleEnd(0, 0, 3, 4, nullptr, end, false, false, false, false);
         },
         "cam:100, fx ef990_03, pipe:101"},
        {"lose end", [&](CBattleCut* c) { c->Initialize_LoseEnd(end, false); }, "cover, pipe"},
        {"continue", [&](CBattleCut* c) { c->Initialize_Continue(end, end, false); },
         "cover, pipe, uncover, pipe"},
        {"continue without a first end stops after the cover",
         [&](CBattleCut* c) { c->Initialize_Continue(nullptr, end, false); }, "cover"},
        {"tutorial", [&](CBattleCut* c) { c->Initialize_Tutorial(3, end); }, "tutorialend, pipe"},
    };
    // No frame runs between building and reading, so the chain is seen whole, before a step has
    // been used up. Nothing is reset between cases either: a builder that added to the old chain
    // instead of replacing it would show the previous case's steps.
    for (const Case& c : cases) {
        c.build(mCut);
        EXPECT_EQ(Chain(mCut), c.chain) << c.name;
    }
    // Neither building, replacing nor dropping a chain may run its end, so the count is still 0
    // after every case has been built.
    mCut->ResetAll();
    EXPECT_EQ(ends, 0);
    end->release();
}

TEST_F(CutSceneTest, AMonsterShipSinksAsStepsAndItsAttackingTurnAddsTheFireCamera) {
    UseMonsterEnemy();
    ASSERT_NE(mEnemy->Monsters(), nullptr);
    CBattleBossCtrl* monsters = mEnemy->Monsters()->Boss();
    ASSERT_NE(monsters, nullptr);
    ASSERT_GT(monsters->NumMonsters(), 0u);
    // The water monster attacks on turn 3 of 4.
    mEnemy->Monsters()->Start();
    // Turns are advanced until the monsters report an attack that is due now. Five tries cover the
    // whole cycle of four, and the assertion below tells a found attack from a loop that simply
    // ran out.
    for (int turn = 0; turn < 5 && !monsters->Turn0Left(nullptr, mMap->pNode()); ++turn)
        monsters->UpdateTurn();
    ASSERT_TRUE(monsters->Turn0Left(nullptr, mMap->pNode()));
    // Taken before the builder is called, so that a camera moved while the chain is being built
    // shows up. As no frame runs in between, the values can be compared exactly.
    const eng::Point offset = mMap->pScrollView()->getContentOffset();
    const float zoom = mMap->pScrollView()->getZoomScale();
    mCut->Initialize_MonstTurn0(nullptr, false);
    // Compared with the monster turn without an attacker, cam:103 comes in before the tap. The two
    // pipes remain although no end was passed, so they are the builder's own steps; the pipe after
    // the tap is the one that belonged to the end.
    EXPECT_EQ(Chain(mCut), "cam:100, pipe:101, wait, pipe:102, cam:103, tap(0.125,0.05)");
    // Working out the fire view left the camera where it was.
    EXPECT_EQ(mMap->pScrollView()->getContentOffset(), offset);
    EXPECT_EQ(mMap->pScrollView()->getZoomScale(), zoom);

    const int before = cut_test::PlaysOf(kDestroy);
    // Apart from the missing end these are the arguments of the first win in the table, so what
    // the chain gains comes from the monsters: SE_DESTROY ahead of the tune, then a wait and a
    // state change ahead of the effect.
    mCut->Initialize_BattleEnd(1, 0, 3, 3, nullptr, nullptr, false, false, false, false);
    EXPECT_EQ(Chain(mCut), "cam:100, se SE_DESTROY, se BGM07, wait, state 1, fx ef990_12, cover");
    // The monsters' ship sinks as a step, so the sound waits for it.
    EXPECT_EQ(cut_test::PlaysOf(kDestroy), before);
    mCut->ResetAll();
}

TEST_F(CutSceneTest, TheBattleStartBringsThePlayerInFromBehindWhileItsBannerChainRuns) {
    int ends = 0;
    const eng::Point home = mCut->PlayerHome();
    mCut->Initialize_StartBattle(0, 3, false, Counter(&ends), false);
    // The builder itself puts the ship 200 to the left of its home, before a frame has run; the
    // move step then brings it back.
    EXPECT_EQ(mPlayer->Position(), home + eng::Point(-200.0f, 0.0f));
    EXPECT_TRUE(mEnemy->IsShow());
    Frames(60);
    EXPECT_GT(mPlayer->Position().x, home.x - 200.0f);
    EXPECT_LT(mPlayer->Position().x, home.x);
    // The end is the last step of the banner branch, while the ship moves in the other branch of
    // the spawn. The end alone therefore does not prove that the ship has arrived, so the position
    // is checked after the whole chain is done.
    ASSERT_TRUE(StepUntil([&] { return ends == 1; }, 900));
    ASSERT_TRUE(StepUntil([&] { return !mCut->IsBusyAction(); }, 300));
    EXPECT_EQ(mPlayer->Position(), home);
}

TEST_F(CutSceneTest, WinOverAShipWithoutMonstersSinksItAndPlaysTheDestroySoundAtOnce) {
    const int before = cut_test::PlaysOf(kDestroy);
    mCut->Initialize_BattleEnd(1, 0, 3, 3, nullptr, nullptr, false, false, false, false);
    // No frame has run since the call, so both the sound and the sinking state come from the
    // builder and not from a step.
    EXPECT_EQ(cut_test::PlaysOf(kDestroy), before + 1);
    EXPECT_EQ(mEnemy->GetState(), CBattleShip::kStateSink);
    mCut->ResetAll();
}

TEST_F(CutSceneTest, TheBattlesTreasureBoxDropsFromTheEnemyGunUnlessItIsZero) {
    // The battle index picks the entry: battle 0 has 0 and drops nothing, battle 1 has 4 and drops
    // a box when it is won.
    tQuestGameData::Instance()->mEnemyBoxNum = {0, 4, 0, 0, 0, 0, 0, 0};
    mCut->Initialize_BattleEnd(1, 0, 3, 3, mMediator.get(), nullptr, false, false, false, false);
    Frames(1);
    EXPECT_FALSE(mItems.IsPlay());
    // A lost battle drops nothing either.
    mCut->Initialize_BattleEnd(0, 1, 3, 3, mMediator.get(), nullptr, false, false, false, false);
    Frames(1);
    EXPECT_FALSE(mItems.IsPlay());
    // Same battle as the lost one above, with the result alone changed from 0 to 1. The item is in
    // flight without a frame having run, so the drop is no step of the chain.
    mCut->Initialize_BattleEnd(1, 1, 3, 3, mMediator.get(), nullptr, false, false, false, false);
    ASSERT_TRUE(mItems.IsPlay());
    CBattleScratchItem::COne* item = mItems.at(0);
    EXPECT_EQ(item->mKind, CBattleDelegate::kScratchBox);
    EXPECT_EQ(item->mStart, mEnemy->GunHeadW());
    mCut->ResetAll();
}

TEST_F(CutSceneTest, ZeroDamageWithoutHealRunsTheEndAtOnceAndShowsNothing) {
    int ends = 0;
    // A chain is put in place first, and checked to be running, so that the idle state after the
    // damage call shows a replacement and not a scene that had nothing to do.
    mCut->Initialize_TurnCamera(0, nullptr, false);
    ASSERT_TRUE(mCut->IsBusyAction());
    mCut->Initialize_Damage(1, 0, 0.0f, 50, 0.5f, {}, false, Counter(&ends), false);
    EXPECT_EQ(ends, 1);
    // The turn camera was still replaced.
    EXPECT_FALSE(mCut->IsBusyAction());
    // A few frames give a wrongly queued number the chance to appear. Panel 0 shows damage and
    // panel 1 heals.
    Frames(5);
    EXPECT_FALSE(mCut->Damage().Panel(0)->isVisible());
    EXPECT_FALSE(mCut->Damage().Panel(1)->isVisible());
}

TEST_F(CutSceneTest, TheDamageNumberSitsAtTheCentreTheMapPointOrUnderTheCamera) {
    struct Case {
        const char* name;
        eng::Point point;
        bool camera;
        bool heal;
    };
    const eng::Point mapPoint(800.0f, 500.0f);
    // A point less than 1 away from the origin counts as no point at all: {0.5, 0.5} has length
    // 0.71 and gives the screen centre, while (800, 500) is converted from map to screen. The
    // camera flag wins over the point, so the last case ignores the same map point.
    for (const Case& c : {Case{"origin", {}, false, false}, Case{"under a point", {0.5f, 0.5f}, false, false},
                          Case{"map point", mapPoint, false, true}, Case{"camera", mapPoint, true, false}}) {
        int ends = 0;
        mCut->Initialize_Damage(0, 12, 0.5f, 88, 0.88f, c.point, c.camera, Counter(&ends), c.heal);
        const eng::Point expected = c.camera                                ? eng::Point(kW / 2, 100 + kH / 2)
                                    : std::hypot(c.point.x, c.point.y) >= 1 ? mScroll.toWorld(c.point)
                                                                            : eng::Point(kW / 2, kH / 2);
        // The map point case is the one with heal set, so it is checked on the other panel. The
        // position is already final here, before the first step: the chain shows and hides the
        // panel but the builder places it.
        CBattleDamage::COne* panel = mCut->Damage().Panel(c.heal ? 1 : 0);
        EXPECT_NEAR(panel->getPosition().x, expected.x, 0.01f) << c.name;
        EXPECT_NEAR(panel->getPosition().y, expected.y, 0.01f) << c.name;
        // Hidden until its step, shown for its seconds, then hidden again before the end.
        EXPECT_FALSE(panel->isVisible()) << c.name;
        ASSERT_TRUE(StepUntil([&] { return panel->isVisible(); }, 60)) << c.name;
        ASSERT_TRUE(StepUntil([&] { return ends == 1; }, 200)) << c.name;
        EXPECT_FALSE(panel->isVisible()) << c.name;
    }
}

TEST_F(CutSceneTest, ThePlayersTurnCameraHoldsTheGunAtThirtyPercentTheEnemysAtTheCentre) {
    for (unsigned side : {0u, 1u}) {
        int ends = 0;
        mCut->Initialize_Turn(false, side, false, false, false, Counter(&ends), false);
        // With no banner the chain is just the camera and the end, so the end running means the
        // camera has come to rest and the gun can be measured.
        ASSERT_TRUE(StepUntil([&] { return ends == 1; }, 200)) << side;
        CBattleShip* ship = side == 0 ? mPlayer : mEnemy;
        const eng::Point gun = mScroll.toWorld(mScroll.toLocal(ship->GunHeadW()));
        EXPECT_NEAR(gun.x, side == 0 ? kW * 0.3f : kW / 2, 1.0f) << side;
        EXPECT_NEAR(gun.y, kH / 2, 1.0f) << side;
        // The end was the last step: the chain is gone right after it.
        Frames(1);
        EXPECT_FALSE(mCut->IsBusyAction()) << side;
    }
}

TEST_F(CutSceneTest, TheContinueOfferHoldsAtItsBarrierUntilAReset) {
    int ends = 0;
    mCut->Initialize_BattleEnd(0, 0, 3, 3, nullptr, Counter(&ends), false, true, false, false);
    // Long enough for the camera and the effect in front of the barrier to finish. The chain is
    // still busy and its end has not run, so the barrier is what holds it.
    Frames(600);
    EXPECT_TRUE(mCut->IsBusyAction());
    EXPECT_EQ(ends, 0);
    // Reset throws the waiting end away instead of running it; the two frames after it would show
    // an end that was merely delayed.
    mCut->Reset();
    EXPECT_FALSE(mCut->IsBusyAction());
    Frames(2);
    EXPECT_EQ(ends, 0);
}

TEST_F(CutSceneTest, ResetKeepsLoopingEffectsAndParticleHoldersResetAllRemovesThem) {
    // This has to come before the effect and the holder are registered, because a builder clears
    // both lists, as the second call below shows.
    mCut->Initialize_TurnCamera(0, nullptr, false);
    CEffect* loop = CEffectManager::mpInstance->Create("ef990_01", mCut, eng::Point(), 1.0f, 0, nullptr,
                                                       nullptr, true, false);
    ASSERT_NE(loop, nullptr);
    mCut->RegistLoopEffect(loop);
    eng::Node* holder = eng::Node::create();
    mCut->addChild(holder);
    mCut->RegistNode(holder);
    // A barrier does not finish by itself, so the idle state after Reset can only come from Reset
    // stopping the action.
    mCut->runAction(CBCBarrier::create());
    mCut->Reset();
    EXPECT_FALSE(mCut->IsBusyAction());
    EXPECT_EQ(mCut->LoopEffects().Size(), 1u);
    EXPECT_EQ(mCut->Nodes().Size(), 1u);
    EXPECT_EQ(holder->getParent(), mCut);
    // A new cut scene replaces the old one whole.
    mCut->Initialize_TurnCamera(0, nullptr, false);
    EXPECT_EQ(mCut->LoopEffects().Size(), 0u);
    EXPECT_EQ(mCut->Nodes().Size(), 0u);
    // Leaving the list is not enough: the effect itself must have been stopped too, or it would go
    // on looping with nothing left to end it.
    EXPECT_FALSE(CEffectManager::mpInstance->IsPlaying(loop));
    mCut->ResetAll();
}

TEST_F(CutSceneTest, SkillEndShowsTheMapAgainAndTakesTheShadowsOff) {
    mCut->Initialize_Skill(1, "enemy", tCardParamEx{}, nullptr, nullptr, false);
    // The skill has to be caught in the middle, after its step that hides the far holder. Ending
    // it sooner would find the map still visible and prove nothing.
    ASSERT_TRUE(StepUntil([&] { return !mMap->pFarHolder()->isVisible(); }, 300));
    mCut->Initialize_SkillEnd();
    EXPECT_TRUE(mMap->pFarHolder()->isVisible());
    EXPECT_FALSE(mCut->IsBusyAction());
}

}  // namespace
