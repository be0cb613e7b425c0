// Bullets, shields, lying bombs, explosions and special skills on a real map: the volley wait, the sea
// lines, the arc's top, the screen area, monster reactions through a hit stop, shields that let a bullet
// through, bounce or break, chain explosions by volley tag, the bomb waves' delays, bites and done calls,
// the bomb kinds, and the four skills with their start rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MediatorFixture.h"
#include "battle/CBattleSkills.h"
#include "data/tBomParam.h"

namespace {

using battle_test::MediatorTest;
using eng::Point;

class BulletTest : public MediatorTest {
protected:
    void SetUp() override {
        MediatorTest::SetUp();
        Load(eMasterTable::kBullet1, R"([
            {"id": "b_fade", "brushScale": 1.0, "picture": ["tm010", "tm020"], "speed": 1.0, "timeScale": 1.0, "bomKind": 1,
             "count": 1, "layoutKind": 6},
            {"id": "b_drop", "brushScale": 1.0, "picture": ["tm010"], "speed": 1.0, "gravity": -100.0, "timeScale": 1.0,
             "bomKind": 1},
            {"id": "b_top", "brushScale": 1.0, "picture": ["tm010"], "speed": 1.0, "gravity": -100.0, "timeScale": 1.0,
             "bomKind": 1, "endRule": 2, "endValue": 80.0},
            {"id": "b_pass", "brushScale": 1.0, "picture": ["tm010"], "speed": 1.0, "timeScale": 1.0, "bomKind": 1, "flags": 64},
            {"id": "b_bom", "brushScale": 1.0, "picture": ["tm010"], "bomPicture": ["ef010"], "bomId": "ring2", "biteDelay": 5.0,
             "bomScaleRate": 0.0, "bomSize": 1.0},
            {"id": "b_split", "brushScale": 1.0, "picture": ["tm010"], "bomKind": 2},
            {"id": "b_heal", "type": 1, "brushScale": 1.0, "picture": ["tm010"], "bomPicture": ["ef810"], "bomKind": 3},
            {"id": "b_stay_bom", "type": 3, "subId": "stay_bom", "brushScale": 1.0, "picture": ["ef810"]},
            {"id": "b_stay_erase", "type": 3, "subId": "stay_erase", "brushScale": 1.0, "picture": ["ef810"]},
            {"id": "b_search_star", "type": 3, "subId": "search_star", "brushScale": 1.0, "picture": ["ef810"]},
            {"id": "b_search_scratch", "type": 3, "subId": "search_scratch", "brushScale": 1.0, "picture": ["ef810"]},
            {"id": "b_shield2", "type": 2, "stay": 2, "take": [2]},
            {"id": "b_shield", "type": 2, "stay": 2},
            {"id": "b_stick", "stick": 1},
            {"id": "b_explode", "bomKind": 0}
        ])");
        Load(eMasterTable::kCard1, R"([
            {"id": "c_fade", "bulletId": "b_fade"}, {"id": "c_drop", "bulletId": "b_drop"},
            {"id": "c_top", "bulletId": "b_top"}, {"id": "c_pass", "bulletId": "b_pass"},
            {"id": "c_bom", "bulletId": "b_bom"}, {"id": "c_split", "bulletId": "b_split", "bullet2Id": "b_fade"},
            {"id": "c_heal", "bulletId": "b_heal"}, {"id": "c_stay_bom", "bulletId": "b_stay_bom"},
            {"id": "c_stay_erase", "bulletId": "b_stay_erase"}, {"id": "c_search_star", "bulletId": "b_search_star"},
            {"id": "c_search_scratch", "bulletId": "b_search_scratch"}
        ])");
        Load(eMasterTable::kBom1, R"([
            {"id": "ring2", "rings": 2, "radius": 10, "radiusStep": 20, "perRing": 2, "angleStep": 180.0,
             "firstScale": 1.0, "lastScale": 2.0, "ringDelay": 0.5},
            {"id": "ring4", "rings": 1, "radius": 100, "perRing": 4, "angleStep": 90.0, "firstScale": 0.5,
             "lastScale": 3.0, "ringDelay": 1.0}
        ])");
        mMiddle = mMap->toLocal(Point(568, 320));
    }
    // The map point at the middle of the screen.
    Point mMiddle;
};

TEST_F(BulletTest, ADelayedBulletWaitsPausedThenTakesItsFireWaitThenFlies) {
    CBattleBullet* bullet = Shot("c_fade", Point(mMiddle.x, 600), 10.0f, 50.0f, 0.1f);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetState(), CBattleBullet::kStateWait);
    EXPECT_FALSE(bullet->Sprite()->IsShow());
    std::vector<int> states;
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        states.push_back(bullet->GetState());
    }
    // 0.1 s in state 1, one step of the (zero) fire wait in state 2, then flight; shown from then on.
    const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 2, 4, 4, 4};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(bullet->Sprite()->IsShow());
}

TEST_F(BulletTest, SeaLinesSplashAtTheSurfaceOrAtOnce) {
    struct Case {
        const char* name;
        float y;
        float angle;
        bool splashes;
    };
    // Falling through 410 splashes; starting below 210 splashes at once; rising from 300 (below 410 but
    // neither falling nor ever above it) does not.
    const Case cases[] = {
        {"falling through 410", 450.0f, -45.0f, true},
        {"below 210", 100.0f, 45.0f, true},
        {"rising from 300", 300.0f, 45.0f, false},
    };
    for (const Case& c : cases) {
        CBattleBullet* bullet = Shot("c_fade", Point(mMiddle.x, c.y), c.angle, 100.0f);
        const int steps = StepsUntil([&] { return bullet->GetState() == CBattleBullet::kStateSink; }, 60);
        if (!c.splashes) {
            EXPECT_NE(bullet->GetState(), CBattleBullet::kStateSink) << c.name;
            continue;
        }
        ASSERT_EQ(bullet->GetState(), CBattleBullet::kStateSink) << c.name;
        // The first step waits, the second takes the fire wait, the third flies.
        if (c.y < CBattleBullet::kSeaLow) {
            EXPECT_EQ(steps, 3) << c.name;
        }
        // It ends 0.1 s later.
        const int sink = StepsUntil([&] { return bullet->GetState() == CBattleBullet::kStateEnd; }, 30);
        EXPECT_GE(sink, 6) << c.name;
        EXPECT_LE(sink, 7) << c.name;
    }
}

TEST_F(BulletTest, EndRuleTwoExplodesAtTheTopOfTheArc) {
    // y = 500 + 70.7 t - 100 t^2 tops at t = 0.354 s, 12.5 above the start.
    CBattleBullet* bullet = Shot("c_top", Point(mMiddle.x, 500), 45.0f, 100.0f);
    float top = 0.0f;
    const int steps = StepsUntil(
        [&] {
            if (bullet->Sprite()) top = bullet->HeadPosition(mMap->pNode()).y;
            return bullet->GetState() != CBattleBullet::kStateFly && bullet->GetState() > 2;
        },
        120);
    EXPECT_EQ(bullet->GetState(), CBattleBullet::kStateFade);
    // Two steps of waiting, then the first falling step at 0.36 s.
    EXPECT_GE(steps, 23);
    EXPECT_LE(steps, 25);
    EXPECT_NEAR(top, 512.5f, 0.5f);
}

TEST_F(BulletTest, ABulletSeenOnScreenIsErasedOnceOutsideTheArea) {
    CBattleBullet* bullet = Shot("c_fade", mMiddle, 0.0f, 600.0f);
    StepsUntil([&] { return bullet->IsSeen(); }, 10);
    EXPECT_TRUE(bullet->IsSeen());
    StepsUntil([&] { return bullet->GetState() == CBattleBullet::kStateEnd; }, 600);
    EXPECT_EQ(bullet->GetState(), CBattleBullet::kStateEnd);
    EXPECT_EQ(bullet->PreviousState(), CBattleBullet::kStateErase);
}

TEST_F(BulletTest, AMonsterReactionWaitsThroughAHitStop) {
    CBattleBullet* bullet = Shot("c_fade", Point(mMiddle.x, 600), 0.0f, 10.0f);
    Steps(2);
    bullet->State(CBattleBullet::kStateMonster, mMediator.get());
    mMediator->HitStop(0.05f);
    EXPECT_EQ(mSpeed.GetHitStopFrames(), 4u);
    CAppSpeed::Speed(0.0f);
    Steps(3);
    EXPECT_EQ(bullet->GetState(), CBattleBullet::kStateMonster);
    CAppSpeed::Speed(1.0f);
    Steps(1);
    // Not an ending reaction, and the record fades instead of exploding.
    EXPECT_EQ(bullet->GetState(), CBattleBullet::kStateFadeMonster);
}

TEST_F(BulletTest, FirstBomStateByRecord) {
    Load(eMasterTable::kCard1,
         R"([{"id": "c_s2", "bulletId": "b_shield2"}, {"id": "c_s", "bulletId": "b_shield"},
        {"id": "c_stick", "bulletId": "b_stick"}, {"id": "c_fade", "bulletId": "b_fade"},
        {"id": "c_ex", "bulletId": "b_explode"}])");
    const std::pair<const char*, CBattleBullet::nState> cases[] = {
        {"c_s2", CBattleBullet::kStateBoundShield}, {"c_s", CBattleBullet::kStateShield},
        {"c_stick", CBattleBullet::kStateStay},     {"c_fade", CBattleBullet::kStateFade},
        {"c_ex", CBattleBullet::kStateBom},
    };
    for (const auto& [card, state] : cases) {
        CBattleBullet* bullet = Shot(card, mMiddle, 0.0f, 0.0f);
        EXPECT_EQ(bullet->FirstBomState(), state) << card;
    }
}

TEST_F(BulletTest, ShieldsLetThroughBounceAndBreak) {
    // The defender's shield lies a little right of where the shots stand.
    CBattleBullet* shield = Lying("c_fade", mMiddle + Point(8, 0), 0, &mShield[1]);
    shield->IsFlag(CBattleBullet::kFlagBoundShield, true);
    ASSERT_EQ(mShield[1].SizeOfBullet(), 1u);
    auto hit = [&](const char* card, int* give, Point* direction) {
        CBattleBullet* shot = Shot(card, mMiddle, 0.0f, 0.0f);
        return mMediator->HitShield(shot->Sprite(), shot->Bullet(), give, direction);
    };
    int give = 0;
    Point direction(5, 5);
    // Through everything: touched, no give, the shield untouched.
    EXPECT_TRUE(hit("c_pass", &give, &direction));
    EXPECT_EQ(give, -1);
    EXPECT_EQ(direction, Point());
    EXPECT_TRUE(shield->IsFlag(CBattleBullet::kFlagBoundShield));
    EXPECT_EQ(shield->GetState(), CBattleBullet::kStateHeld);
    // The bounce shield sends the shot back toward... away from its centre and becomes an ordinary one.
    EXPECT_TRUE(hit("c_fade", &give, &direction));
    EXPECT_EQ(give, 2);
    EXPECT_NEAR(direction.x, 1.0f, 1e-4f);
    EXPECT_FALSE(shield->IsFlag(CBattleBullet::kFlagBoundShield));
    EXPECT_EQ(shield->GetState(), CBattleBullet::kStateShield);
    EXPECT_EQ(mShield[1].SizeOfBullet(), 1u);
    // The next shot breaks it: back in the shell, fading, off the controller.
    EXPECT_TRUE(hit("c_fade", &give, &direction));
    EXPECT_EQ(give, 1);
    EXPECT_EQ(shield->GetState(), CBattleBullet::kStateShieldBreak);
    EXPECT_EQ(mShield[1].SizeOfBullet(), 0u);
    EXPECT_TRUE(
        std::find(mShell.Pending().begin(), mShell.Pending().end(), shield) != mShell.Pending().end() ||
        std::find(mShell.Bullets().begin(), mShell.Bullets().end(), shield) != mShell.Bullets().end());
    // Nothing left to touch.
    EXPECT_FALSE(hit("c_fade", &give, &direction));
    EXPECT_EQ(give, -1);
}

TEST_F(BulletTest, ChainBomSparesTheSameVolleyAndTagZeroTakesAll) {
    CBattleBullet* same = Lying("c_fade", mMiddle, 1);
    CBattleBullet* other = Lying("c_fade", mMiddle + Point(6, 0), 2);
    CBattleBullet* far = Lying("c_fade", mMiddle + Point(400, 0), 2);
    ASSERT_EQ(mStay[0].SizeOfBullet(), 3u);
    CBattleBullet* shot = Shot("c_fade", mMiddle, 0.0f, 0.0f);
    shot->setTag(1);
    EXPECT_TRUE(mMediator->ChainBom(shot->Sprite(), 1));
    EXPECT_EQ(other->PreviousState(), CBattleBullet::kStateChainBom);
    EXPECT_EQ(same->GetState(), CBattleBullet::kStateHeld);
    EXPECT_EQ(mStay[0].SizeOfBullet(), 2u);
    EXPECT_TRUE(mMediator->ChainBom(shot->Sprite(), 0));
    EXPECT_EQ(same->PreviousState(), CBattleBullet::kStateChainBom);
    EXPECT_EQ(far->GetState(), CBattleBullet::kStateHeld);
    EXPECT_FALSE(mMediator->ChainBom(shot->Sprite(), 0));
    EXPECT_EQ(mStay[0].SizeOfBullet(), 1u);
}

TEST_F(BulletTest, ChainBomAllExplodesAndEraseAllEndsWithoutExploding) {
    Lying("c_fade", mMiddle, 1);
    Lying("c_fade", mMiddle + Point(300, 0), 1);
    CBattleBullet* theirs = Lying("c_fade", mMiddle, 1, &mStay[1]);
    EXPECT_FALSE(mMediator->IsEmptyChainBom());
    EXPECT_TRUE(mMediator->ChainBomAll());
    EXPECT_TRUE(mMediator->IsEmptyChainBom());
    EXPECT_FALSE(mMediator->ChainBomAll());
    mMediator->ChainBomEraseAll();
    EXPECT_EQ(mStay[1].SizeOfBullet(), 0u);
    EXPECT_EQ(theirs->GetState(), CBattleBullet::kStateEnd);
    EXPECT_EQ(theirs->PreviousState(), CBattleBullet::kStateHeld);
}

TEST_F(BulletTest, ALyingBombReleasedByItsControllerForgetsIt) {
    // The controller lets go of its bombs at the battle's end; one still held elsewhere must not reach
    // the controller (freed with the battle) when it ends later.
    CBattleBullet* bomb = Lying("c_fade", mMiddle, 1);
    EXPECT_EQ(bomb->HoldingCtrl(), &mStay[0]);
    mStay[0].ReleaseAll();
    EXPECT_EQ(bomb->HoldingCtrl(), nullptr);
    bomb->StateEnd();
    EXPECT_EQ(mStay[0].SizeOfBullet(), 0u);
}

TEST_F(BulletTest, ABombWaveBitesOnFinishingAndCallsDoneOnceAfterTheDelayedRing) {
    const tCardParamEx card = Card("c_bom");
    mMediator->Bom(mMiddle, 0.0f, 1.0f, card.BulletEx(0), tDefenceParam(), false, 0);
    CBattleBomUtil* util = Util(0);
    ASSERT_EQ(util->Live().size(), 4u);
    // The first ring is shown at once, the second waits its 0.5 s ring delay.
    EXPECT_FALSE(util->Live()[0]->IsWaiting());
    EXPECT_FALSE(util->Live()[1]->IsWaiting());
    EXPECT_TRUE(util->Live()[2]->IsWaiting());
    EXPECT_FALSE(util->Live()[0]->IsClipped());
    CBattleBom* first = util->Live()[0];
    first->retain();
    StepsUntil([&] { return !util->Finished().empty() || util->Live().size() < 4; }, 120);
    // Its animation ended before its 5 s bite delay: it bit then, and the wave is not over.
    EXPECT_TRUE(first->IsClipped());
    first->release();
    EXPECT_EQ(mWaves[0], 0);
    StepsUntil([&] { return !util->IsBusy(); }, 300);
    EXPECT_FALSE(util->IsBusy());
    EXPECT_EQ(mWaves[0], 1);
    Steps(10);
    EXPECT_EQ(mWaves[0], 1);
}

TEST_F(BulletTest, ChainedBombsAfterTheFirstWaitTheChainDelay) {
    const tCardParamEx card = Card("c_bom");
    // Without a bomb record one bomb at scale 1: each chained call is one bomb.
    tBulletParamEx bullet = card.BulletEx(0);
    Load(eMasterTable::kBom1, R"([])");
    mMediator->Bom(mMiddle, 0.0f, 1.0f, bullet, tDefenceParam(), true, 0);
    mMediator->Bom(mMiddle, 0.0f, 1.0f, bullet, tDefenceParam(), true, 0);
    CBattleBomUtil* util = Util(0);
    ASSERT_EQ(util->Live().size(), 2u);
    EXPECT_EQ(util->Live()[0]->Chain(), 0);
    EXPECT_FALSE(util->Live()[0]->IsWaiting());
    EXPECT_EQ(util->Live()[1]->Chain(), 1);
    EXPECT_TRUE(util->Live()[1]->IsWaiting());
    // 0.6 s later it is shown; meanwhile the first finished but the done call waits for it.
    const int steps =
        StepsUntil([&] { return !util->Live().empty() && !util->Live().back()->IsWaiting(); }, 120);
    EXPECT_GE(steps, 36);
    EXPECT_LE(steps, 38);
    EXPECT_EQ(mWaves[0], 0);
    StepsUntil([&] { return !util->IsBusy(); }, 300);
    EXPECT_EQ(mWaves[0], 1);
    EXPECT_EQ(util->ChainCount(), 0u);
}

TEST_F(BulletTest, ImmuneDefenderTakesNoBite) {
    Load(eMasterTable::kBuff, R"([{"id": "bf10", "type": 10, "turn": 3}])");
    auto* defender = new CBattleShip();
    defender->autorelease();
    defender->retain();
    Turn(nullptr, defender);
    Lying("c_fade", mMiddle, 0);
    const tCardParamEx card = Card("c_bom");
    mMediator->Bom(mMiddle, 0.0f, 1.0f, card.BulletEx(0), tDefenceParam(), false, 0);
    CBattleBom* bom = Util(0)->Live()[0];
    defender->Buff().Push("bf10");
    EXPECT_FALSE(mMediator->ClipBom(bom));
    EXPECT_EQ(mStay[0].SizeOfBullet(), 1u);
    Turn(nullptr, nullptr);
    mStay[0].ReleaseAll();
    defender->release();
}

TEST_F(BulletTest, BombKindsFadeSplitAndHeal) {
    // Kind 2: the card's second bullet flies from where the first was.
    CBattleBullet* split = Shot("c_split", mMiddle, 0.0f, 10.0f);
    Steps(1);
    const size_t before = mShell.Bullets().size();
    split->State(CBattleBullet::kStateBom, mMediator.get());
    EXPECT_EQ(split->GetState(), CBattleBullet::kStateEnd);
    Steps(1);
    EXPECT_EQ(mShell.Bullets().size(), before);  // the split one left, its child came in
    ASSERT_FALSE(mShell.Bullets().empty());
    EXPECT_STREQ(mShell.Bullets().back()->Bullet().mParam->Id(), "b_fade");
    // Kind 3: waits in state 18 until the heal effect ends.
    CBattleBullet* heal = Shot("c_heal", mMiddle, 0.0f, 0.0f);
    heal->State(CBattleBullet::kStateBom, mMediator.get());
    EXPECT_EQ(heal->GetState(), CBattleBullet::kStateHealWait);
    const int steps = StepsUntil([&] { return heal->GetState() == CBattleBullet::kStateEnd; }, 120);
    EXPECT_EQ(heal->GetState(), CBattleBullet::kStateEnd);
    EXPECT_GT(steps, 1);
    // Kind 1: fades for 0.7 s, then ends.
    CBattleBullet* fade = Shot("c_fade", mMiddle, 0.0f, 0.0f);
    fade->State(fade->FirstBomState(), mMediator.get());
    EXPECT_EQ(fade->GetState(), CBattleBullet::kStateFade);
    const int fading = StepsUntil([&] { return fade->GetState() == CBattleBullet::kStateEnd; }, 120);
    EXPECT_GE(fading, 42);
    EXPECT_LE(fading, 43);
}

TEST_F(BulletTest, SkillsStartRules) {
    auto bullet = [&](const char* card) { return Card(card).BulletEx(0); };
    EXPECT_FALSE(CBattleSpecialSkill::IsStart(bullet("c_stay_bom"), mMediator.get()));
    EXPECT_FALSE(CBattleSpecialSkill::IsStart(bullet("c_stay_erase"), mMediator.get()));
    EXPECT_FALSE(CBattleSpecialSkill::IsStart(bullet("c_search_star"), mMediator.get()));
    EXPECT_FALSE(CBattleSpecialSkill::IsStart(bullet("c_search_scratch"), mMediator.get()));
    EXPECT_TRUE(CBattleSpecialSkill::IsStart(bullet("c_fade"), mMediator.get()));
    Lying("c_fade", mMiddle, 0);
    EXPECT_TRUE(CBattleSpecialSkill::IsStart(bullet("c_stay_bom"), mMediator.get()));
    EXPECT_FALSE(CBattleSpecialSkill::IsStart(bullet("c_stay_erase"), mMediator.get()));
    // A heal is refused while the attacker's hull is whole (a ship without a surface counts as whole).
    auto* attacker = new CBattleShip();
    attacker->autorelease();
    attacker->retain();
    Turn(attacker, nullptr);
    EXPECT_FALSE(CBattleSpecialSkill::IsStart(bullet("c_heal"), mMediator.get()));
    Turn(nullptr, nullptr);
    attacker->release();
}

TEST_F(BulletTest, StayBomExplodesEveryLyingBombAfterItsEffectsAndEndsWhenNoneIsLeft) {
    Lying("c_fade", mMiddle, 0);
    Lying("c_fade", mMiddle + Point(300, 0), 0);
    CBattleBullet* skill = Shot("c_stay_bom", mMiddle, 0.0f, 0.0f);
    ASSERT_EQ(skill->GetState(), CBattleBullet::kStateSkill);
    ASSERT_NE(skill->Skill(), nullptr);
    EXPECT_EQ(skill->Skill()->Count(), 2);
    Steps(1);
    EXPECT_EQ(mStay[0].SizeOfBullet(), 2u);  // the effects still play
    StepsUntil([&] { return skill->GetState() == CBattleBullet::kStateEnd; }, 120);
    EXPECT_EQ(skill->GetState(), CBattleBullet::kStateEnd);
    EXPECT_EQ(mStay[0].SizeOfBullet(), 0u);
}

TEST_F(BulletTest, StayEraseWipesTheDefendersBombs) {
    CBattleBullet* theirs = Lying("c_fade", mMiddle, 0, &mStay[1]);
    CBattleBullet* skill = Shot("c_stay_erase", mMiddle, 0.0f, 0.0f);
    StepsUntil([&] { return skill->GetState() == CBattleBullet::kStateEnd; }, 120);
    EXPECT_EQ(skill->GetState(), CBattleBullet::kStateEnd);
    EXPECT_EQ(mStay[1].SizeOfBullet(), 0u);
    EXPECT_EQ(theirs->PreviousState(), CBattleBullet::kStateHeld);
}

TEST_F(BulletTest, SearchesWithoutTargetsEndAtOnce) {
    // No star: no skill, the bullet ends on its first step. No icons: one update, then the end.
    CBattleBullet* star = Shot("c_search_star", mMiddle, 0.0f, 0.0f);
    EXPECT_EQ(star->Skill(), nullptr);
    CBattleBullet* scratch = Shot("c_search_scratch", mMiddle, 0.0f, 0.0f);
    ASSERT_NE(scratch->Skill(), nullptr);
    EXPECT_EQ(scratch->Skill()->Count(), 0);
    Steps(1);
    EXPECT_EQ(star->GetState(), CBattleBullet::kStateEnd);
    EXPECT_EQ(scratch->GetState(), CBattleBullet::kStateEnd);
}

}  // namespace
