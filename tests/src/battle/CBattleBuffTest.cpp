// A ship's buff list: pushing, counting down, the folded result and its multipliers.
#include "battle/CBattleBuff.h"

#include <gtest/gtest.h>

#include "data/tBulletParam.h"
#include "data/tCurveParam.h"
#include "support/MasterTestFixture.h"

namespace {

using E = eMasterTable;

class CBattleBuffTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        // The records differ in type, turns and timing, so that each rule can be seen alone. For
        // the attack and guard types rateA is a percentage added to 1: 50 gives 1.5, -20 gives 0.8
        // and 100 gives 2.
        Load(E::kBuff, R"([
            {"id":"atk3","type":0,"turn":3,"rateA":50,"timing":0},
            {"id":"atk5","type":0,"turn":5,"rateA":10,"timing":0},
            {"id":"down1","type":4,"turn":1,"rateA":-20,"timing":1},
            {"id":"elemA","type":9,"turn":2,"rateA":2,"timing":0},
            {"id":"elemB","type":9,"turn":2,"rateA":5,"timing":1},
            {"id":"guard","type":3,"turn":2,"rateA":100,"timing":1},
            {"id":"immune","type":10,"turn":2,"timing":0}])",
             true);
        Load(E::kBullet1, R"([{"id":"tm0","move":0},{"id":"tm1","move":1}])", true);
    }
};

TEST_F(CBattleBuffTest, WithoutBuffsEverythingIsOne) {
    CBattleBuff buff;
    const tBattleBuffResult& result = buff.Result();
    EXPECT_EQ(result.mTypeBits, 0u);
    // With no buffs even a null bullet is accepted, and the value passes through unchanged.
    EXPECT_EQ(result.BomAttack(nullptr, 123), 123);
    EXPECT_EQ(result.ScratchAttack(tBulletParam::Find("tm1"), 77), 77);
    EXPECT_EQ(result.Defence(40), 40);
    EXPECT_EQ(result.DefElement(static_cast<nElement>(3)), static_cast<nElement>(3));
    EXPECT_EQ(buff.CalcRate(0, 0), 1.0f);
    // An index past the end answers with an empty entry, a null record and 0 turns.
    EXPECT_EQ(buff.GetBuff(0).mParam, nullptr);
    EXPECT_EQ(buff.GetBuff(0).mTurn, 0);
}

TEST_F(CBattleBuffTest, ASecondPushOfATypeOnlyRefreshesItsTurns) {
    CBattleBuff buff;
    buff.Push("atk3");
    // Counts atk3 down from 3 to 2, so that the refresh by the next push can be seen.
    buff.Update(0);
    EXPECT_EQ(buff.GetBuff(0).mTurn, 2);
    const float before =
        buff.Result().mRate[tBattleBuffResult::kGroupOther][tBattleBuffResult::kStatusBomAttack];
    // The type decides, not the id: atk5 shares type 0 with atk3, so no entry is added and the
    // rate stays 1.5 instead of changing to 1.1.
    buff.Push("atk5");
    ASSERT_EQ(buff.BuffCnt(), 1u);
    EXPECT_STREQ(buff.GetBuff(0).mParam->Id(), "atk3");
    EXPECT_EQ(buff.GetBuff(0).mTurn, 3);  // its own record's turns, not the newcomer's
    EXPECT_EQ(buff.Result().mRate[tBattleBuffResult::kGroupOther][tBattleBuffResult::kStatusBomAttack],
              before);
    EXPECT_EQ(before, 1.5f);
    // An id without a record is ignored.
    buff.Push("nothing");
    EXPECT_EQ(buff.BuffCnt(), 1u);
}

TEST_F(CBattleBuffTest, CountDownByTiming) {
    CBattleBuff buff;
    buff.Push("atk3");   // timing 0, 3 turns
    buff.Push("down1");  // timing 1, 1 turn
    buff.Push("guard");  // timing 1, 2 turns
    // Only buffs of timing 1 count down here: down1 goes from 1 to 0 and is removed, guard from 2
    // to 1, and atk3 keeps its 3. Guard then moves up to index 1.
    buff.Update(1);
    ASSERT_EQ(buff.BuffCnt(), 2u);  // the one-turn buff goes at its first update
    EXPECT_STREQ(buff.GetBuff(1).mParam->Id(), "guard");
    EXPECT_EQ(buff.GetBuff(0).mTurn, 3);
    EXPECT_EQ(buff.GetBuff(1).mTurn, 1);
    buff.Update(0);
    buff.Update(0);
    ASSERT_EQ(buff.BuffCnt(), 2u);  // three turns survive two updates
    EXPECT_EQ(buff.GetBuff(0).mTurn, 1);
    buff.Update(tBuffParam::kTimmingAll);  // counts every buff: both are at their last turn
    EXPECT_EQ(buff.BuffCnt(), 0u);
    EXPECT_FALSE(buff.IsBuff(0));
}

TEST_F(CBattleBuffTest, FoldedResult) {
    CBattleBuff buff;
    buff.Push("atk3");
    buff.Push("down1");
    buff.Push("guard");
    const tBattleBuffResult& r = buff.Result();
    // Types 0 and 4 both scale bomb attack of the other moves: 1.5 x 0.8.
    EXPECT_EQ(r.mRate[tBattleBuffResult::kGroupOther][tBattleBuffResult::kStatusBomAttack], 1.2f);
    EXPECT_EQ(r.mRate[tBattleBuffResult::kGroupMove1][tBattleBuffResult::kStatusBomAttack], 1.0f);
    // The combined 1.2 applies to the bullet of move 0, while move 1 belongs to another group and
    // keeps its 100.
    EXPECT_EQ(r.BomAttack(tBulletParam::Find("tm0"), 100), 120);
    EXPECT_EQ(r.BomAttack(tBulletParam::Find("tm1"), 100), 100);
    EXPECT_EQ(r.ScratchAttack(tBulletParam::Find("tm0"), 100), 100);
    EXPECT_EQ(r.Defence(33), 66);
    // One bit per buff type, whatever the order of pushing: types 0, 3 and 4 are set.
    EXPECT_EQ(r.mTypeBits, (1u << 0) | (1u << 4) | (1u << 3));
    EXPECT_TRUE(r.IsBuff(4));
    EXPECT_FALSE(r.IsBuff(9));
    EXPECT_TRUE(buff.IsBuff(3));

    // A removal marks the result for recomputing.
    buff.Update(1);
    buff.Update(1);
    EXPECT_EQ(buff.Result().mTypeBits, 1u << 0);
    EXPECT_EQ(buff.Result().Defence(33), 33);
}

TEST_F(CBattleBuffTest, TheLastElementBuffSetsTheDefendingElement) {
    CBattleBuff one;
    one.Push("elemA");
    // For type 9 rateA is the element itself and not a percentage: elemA replaces the given
    // element 1 by 2.
    EXPECT_EQ(one.Result().DefElement(static_cast<nElement>(1)), static_cast<nElement>(2));
    // Two element buffs cannot stand together (same type); the list's last type 9 wins, here the first.
    one.Push("elemB");
    EXPECT_EQ(one.Result().DefElement(static_cast<nElement>(1)), static_cast<nElement>(2));
    one.Terminate();
    EXPECT_EQ(one.BuffCnt(), 0u);
    // Once the list is emptied the given element passes through again, so the earlier result must
    // not linger.
    EXPECT_EQ(one.Result().DefElement(static_cast<nElement>(1)), static_cast<nElement>(1));
}

TEST_F(CBattleBuffTest, DebugText) {
    CBattleBuff buff;
    for (const char* id : {"atk3", "down1", "guard", "elemB", "immune"}) buff.Push(id);
    // Counts the buffs of timing 0, marked S in the text: atk3 shows 2/3 and immune 1/2. Those of
    // timing 1, marked E, keep their full turns. The numbers are turns left and the record's
    // turns.
    buff.Update(0);
    EXPECT_EQ(buff.PrintS("buff:"),
              "buff:atk3(S):2/3 down1(E):1/1 guard(E):2/2 elemB(E):2/2 immune(S):1/2\n");
}

}  // namespace
