// The battle layer's turn rules that hold without a battle on screen: the enemy's attack countdown and
// which enemy types fire through it, the chain cap, the volley rotation of an enemy's cards, the drag
// limits of touch aiming, and the menu observer's touch switching.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/CAppMultiTouchOff.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleLayer2_Internal.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace {

TEST(BattleLayerCountdownTest, ShootsWhenTheCountWasOneOrLessAndHoldsAtZero) {
    struct Case {
        int16_t before;
        int16_t after;
        bool shoots;
    };
    const Case cases[] = {
        {3, 2, false},
        {2, 1, false},
        {1, 0, true},
        {0, 0, true},
        {-5, 0, true},
        // The 16-bit decrement wraps at the bottom: the held-at-zero rule must still shoot.
        {INT16_MIN, 0, true},
        {INT16_MAX, INT16_MAX - 1, false},
    };
    for (const Case& c : cases) {
        int16_t count = c.before;
        EXPECT_EQ(battle_layer::CountDown(count), c.shoots) << c.before;
        EXPECT_EQ(count, c.after) << c.before;
    }
}

TEST(BattleLayerCountdownTest, OnlyShipAndMonsterTypesActOnTheirOwn) {
    // Type: monster (own attack), ship (counts down and fires through the AI).
    struct Case {
        int type;
        bool monster;
        bool ship;
    };
    const Case cases[] = {
        {0, false, false}, {1, false, true}, {2, true, false},  {3, false, false}, {4, false, false},
        {5, false, true},  {6, true, true},  {7, false, false}, {8, false, true},  {-1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(battle_layer::IsMonsterType(c.type), c.monster) << c.type;
        EXPECT_EQ(battle_layer::IsShipEnemyType(c.type), c.ship) << c.type;
    }
}

TEST(BattleLayerChainTest, NeverMoreThanFourTurnsInARow) {
    // A chance that always succeeds still hands the turn over after three kept turns.
    int chain = 0;
    int inARow = 1;
    int longest = 1;
    for (int turn = 0; turn < 40; ++turn) {
        if (battle_layer::KeepsTurnByChain(chain, [](unsigned) { return true; })) {
            longest = std::max(longest, ++inARow);
        } else {
            inARow = 1;
        }
    }
    EXPECT_EQ(longest, 4);

    // A failed chain resets the depth, so the next chain starts at the first draw again.
    chain = 2;
    unsigned asked = 99;
    EXPECT_FALSE(battle_layer::KeepsTurnByChain(chain, [&](unsigned depth) {
        asked = depth;
        return false;
    }));
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(chain, 0);
}

TEST(BattleLayerDragTest, LongDragKeepsDirectionAtTheLimit) {
    const eng::Point start(100, 100);
    const eng::Point far = battle_layer::ClampDrag(start, eng::Point(100 + 600, 100 - 800), 350.0f);
    EXPECT_NEAR(start.distance(far), 350.0f, 1e-3f);
    EXPECT_NEAR(far.x, 100 + 210.0f, 1e-3f);
    EXPECT_NEAR(far.y, 100 - 280.0f, 1e-3f);
    const eng::Point near(120, 130);
    EXPECT_EQ(battle_layer::ClampDrag(start, near, 350.0f), near);
    EXPECT_EQ(battle_layer::ClampDrag(start, start, 350.0f), start);
}

TEST(BattleLayerDragTest, PullingBackCancelsOnlyWhenShortAndWellBelowTheLongest) {
    struct Case {
        float longest;
        float length;
        bool cancels;
    };
    const Case cases[] = {
        {100, 19, true},   // far back from a long drag, now short
        {100, 25, false},  // far back but still long enough
        {23, 19, false},   // short, but within the slack of its longest
        {25, 19.5f, true}, {19, 19, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(battle_layer::IsPulledBack(c.longest, c.length, 5.0f, 20.0f), c.cancels)
            << c.longest << " " << c.length;
}

TEST(BattleLayerDragTest, AimSoundStepIsTenDegrees) {
    const float degree = std::numbers::pi_v<float> / 180.0f;
    EXPECT_EQ(battle_layer::AimTens(1 * degree), battle_layer::AimTens(9 * degree));
    EXPECT_NE(battle_layer::AimTens(9 * degree), battle_layer::AimTens(11 * degree));
    EXPECT_EQ(battle_layer::AimTens(45 * degree), 4);
    EXPECT_EQ(battle_layer::AimTens(135 * degree), 13);
}

class BattleLayerBareTest : public ::testing::Test {
protected:
    void SetUp() override {
        mLayer = CBattleLayer2::create();
        ASSERT_NE(mLayer, nullptr);
        mLayer->retain();
    }
    void TearDown() override {
        CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagBattleDialog, false);
        mLayer->release();
        eng::AutoreleasePool::current().drain();
    }
    void Menu(const char* text) { mLayer->MenuOvserver(eng::String::create(text)); }
    static bool DialogReason() {
        return (CAppMultiTouchOff::GetReasons() & (1u << CAppMultiTouchOff::kFlagBattleDialog)) != 0;
    }

    CBattleLayer2* mLayer = nullptr;
};

TEST_F(BattleLayerBareTest, MenuKeepsAimingTouchOffUntilItCloses) {
    mLayer->nState = 5;
    mLayer->mTurnSide = 0;
    mLayer->setTouchEnabled(true);
    Menu("menuOpen");
    EXPECT_FALSE(mLayer->isTouchEnabled());
    EXPECT_TRUE(mLayer->mSpeed.IsPause());
    EXPECT_TRUE(DialogReason());
    Menu("somethingElse");  // any other text only closes the dialogs
    EXPECT_FALSE(mLayer->isTouchEnabled());
    EXPECT_FALSE(DialogReason());
    Menu("menuOpen");
    Menu("menuClose");
    EXPECT_TRUE(mLayer->isTouchEnabled());
    EXPECT_FALSE(mLayer->mSpeed.IsPause());
    EXPECT_FALSE(DialogReason());
}

TEST_F(BattleLayerBareTest, MenuCloseLeavesTouchOffOutsideThePlayersAim) {
    struct Case {
        int state;
        int side;
        bool touch;
    };
    const Case cases[] = {{5, 0, true},  {6, 0, true},   {5, 1, false}, {6, 1, false},
                          {7, 0, false}, {11, 0, false}, {4, 0, false}};
    for (const Case& c : cases) {
        mLayer->nState = c.state;
        mLayer->mTurnSide = c.side;
        mLayer->setTouchEnabled(!c.touch);
        Menu("menuClose");
        EXPECT_EQ(mLayer->isTouchEnabled(), c.touch) << c.state << " side " << c.side;
    }
}

TEST_F(BattleLayerBareTest, EnemyCardRotationSetsTheNextIntervalAndRestartsTheCycle) {
    mLayer->mWaveIndex = 0;
    CBattleLayer2::tShipSlot& enemy = mLayer->EnemySlot();
    enemy.mSide = 1;
    enemy.mCardCount = 3;
    const uint8_t intervals[] = {0, 3, 2};  // 0 is taken as 1
    for (uint8_t interval : intervals) {
        tCardParamEx card;
        card.mBattleA = interval;
        enemy.mBattleCards.Add(card);
    }
    enemy.mUsedMask = CBattleCockpit0::NumBulletMask(3);
    // An enemy at 0 keeps 0 until its card rotates.
    enemy.mSelected = 0;
    enemy.mTurnCount = 0;
    battle_layer::CountDown(enemy.mTurnCount);
    EXPECT_EQ(enemy.mTurnCount, 0);

    mLayer->NextBullet(1);
    EXPECT_EQ(enemy.mSelected, 1);
    EXPECT_EQ(enemy.mTurnCount, 3);
    mLayer->NextBullet(1);
    EXPECT_EQ(enemy.mSelected, 2);
    EXPECT_EQ(enemy.mTurnCount, 2);
    // The last card spent: a fresh cycle from card 0, whose interval 0 counts as 1.
    mLayer->NextBullet(1);
    EXPECT_EQ(enemy.mSelected, 0);
    EXPECT_EQ(enemy.mTurnCount, 1);
    EXPECT_EQ(enemy.mUsedMask, CBattleCockpit0::NumBulletMask(3));
}

}  // namespace
