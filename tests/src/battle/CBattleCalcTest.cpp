// The battle formulas and settings with the values they must give, bit for bit in float.
#include "battle/CBattleCalc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/CAppSpeed.h"
#include "battle/CBattleSetting.h"
#include "battle/tBattleBuffResult.h"
#include "battle/tDefenceParam.h"
#include "data/tBulletParam.h"
#include "data/tEnemyParam.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "support/MasterTestFixture.h"

namespace {

using master_test::MasterDataTest;
using E = eMasterTable;
using C = CBattleCalc;
using S = CBattleSetting;

// Lets the tests write elements as plain numbers, including 99, which lies outside the range of 0
// to 10 used elsewhere here.
nElement El(int e) {
    return static_cast<nElement>(e);
}

// Whether f draws from lrand48: the stream after it is compared with a fresh one of the same seed.
template <class F>
bool Draws(F f) {
    // If f takes a draw, the lrand48 after it is no longer the first number of seed 77, so the two
    // values differ. This reseeds the global generator, so a test that needs its own sequence must
    // seed after its last call to Draws.
    srand48(77);
    f();
    const long after = lrand48();
    srand48(77);
    return lrand48() != after;
}

TEST(CBattleCalcElements, AffinityTableAndItsInverse) {
    struct Case {
        int attacker;
        int defender;
        int affinity;
        float rate;
    };
    // Elements 6 to 10 are the full forms of 1 to 5. As defenders they double the step: attacker 1
    // has +1 against 3 but +2 against 8, and -1 against 2 but -2 against 7. As attackers they lose
    // it: 6 against 3 is 0 where 1 against 3 is +1.
    const Case cases[] = {
        {6, 3, 0, 1.0f},  {1, 8, 2, 1.75f}, {1, 3, 1, 1.5f},   {1, 2, -1, 0.5f}, {1, 7, -2, 0.25f},
        {2, 6, 2, 1.75f}, {3, 1, -1, 0.5f}, {4, 10, 2, 1.75f}, {4, 1, 0, 1.0f},  {5, 4, 1, 1.5f},
        {0, 1, 0, 1.0f},  {10, 5, 0, 1.0f}, {1, 1, 0, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(C::ElementAffinity(El(c.attacker), El(c.defender)), c.affinity)
            << c.attacker << " vs " << c.defender;
        EXPECT_EQ(C::ElementAffinityRate(El(c.attacker), El(c.defender)), c.rate)
            << c.attacker << " vs " << c.defender;
    }
    // ElementForAffinity answers the defender of each listed affinity, and the attacker itself otherwise.
    for (int a = 0; a <= 10; ++a) {
        // Runs one step past the real range of -2 to 2, so that affinities no pair has are asked
        // for too.
        for (int k = -3; k <= 3; ++k) {
            const nElement d = C::ElementForAffinity(El(a), k);
            // Getting the attacker back means no defender fits, so there is no pair to check. A
            // function that always answered the attacker would pass this loop, which is why fixed
            // pairs follow it.
            if (d != El(a)) {
                EXPECT_EQ(C::ElementAffinity(El(a), d), k) << a << " k " << k;
            }
        }
    }
    EXPECT_EQ(C::ElementForAffinity(El(1), 2), El(8));
    EXPECT_EQ(C::ElementForAffinity(El(2), -1), El(3));
    EXPECT_EQ(C::ElementForAffinity(El(4), -1), El(4));  // sun has no weakness
    // A full form has no advantage as attacker, so asking for +1 gives 7 itself back.
    EXPECT_EQ(C::ElementForAffinity(El(7), 1), El(7));
    EXPECT_EQ(C::ElementForAffinity(El(3), 5), El(3));
}

TEST(CBattleCalcElements, FullFormsShareColourAndSoundsOfTheirElement) {
    for (int e = 1; e <= 5; ++e) {
        EXPECT_STREQ(C::SeScratch(El(e + 5)), C::SeScratch(El(e)));
        EXPECT_STREQ(C::SeFly(El(e + 5)), C::SeFly(El(e)));
        EXPECT_STREQ(C::SeBom(El(e + 5)), C::SeBom(El(e)));
        EXPECT_EQ(C::ElementColor(El(e + 5)).g, C::ElementColor(El(e)).g);
    }
    EXPECT_STREQ(C::SeBom(El(2)), "Sound/se/SE_BOMB_BURST_BUBBLE.mp3");
    EXPECT_STREQ(C::SeScratch(El(0)), "Sound/se/SE_BOMB_SCRACH_NORMAL.mp3");
    EXPECT_STREQ(C::SeFly(El(99)), "Sound/se/SE_BOMB_FLY_DARK.mp3");  // held to the table
    const CBattleCalc::tColor mon = C::ElementColor(El(10));
    EXPECT_EQ(mon.r, 255);
    EXPECT_EQ(mon.g, 64);
    EXPECT_EQ(mon.b, 255);
    EXPECT_STREQ(C::ElementString(El(7)), "paa-full(water)");
    EXPECT_STREQ(C::ElementString(El(0)), "NO");
}

TEST(CBattleCalcMp, DeleteMpAndTheScratchBudget) {
    // The cost is count * (1 + defence / 11) * 4 / affinity rate: 10 - 2 * 1 * 4 / 1 = 2. At rate
    // 0.25 the cost is 32, more than the 10 there is, and the result stops at 0.
    EXPECT_EQ(C::DeleteMp(10.0f, 2, 0, 1.0f), 2.0f);
    EXPECT_EQ(C::DeleteMp(10.0f, 2, 0, 0.25f), 0.0f);
    // Each 11 of defence adds the base cost once more.
    EXPECT_EQ(C::DeleteMp(20.0f, 1, 11, 1.0f), 12.0f);
    EXPECT_EQ(C::DeleteMp(10.0f, 0, 0, 0.0f), 0.0f);  // no affinity rate: nothing is left, not NaN
    EXPECT_EQ(S::gEtc.DeleteMpRate(), 4.0f);
    EXPECT_EQ(S::gEtc.BulletHp(), 25u);

    // Against a ship: defence and element through the defender's buffs.
    tBattleBuffResult buff;
    // The buff doubles defence 11 to 22, which raises the defence factor from 1 + 1 = 2 to 1 + 2 =
    // 3.
    buff.mRate[tBattleBuffResult::kGroupOther][tBattleBuffResult::kStatusDefence] = 2.0f;
    const tDefenceParam water{11, El(2)};
    // A default buff result changes nothing: defence 11 gives 2 * 4 = 8, and 3 against 2 has the
    // rate 1.5, which divides the cost.
    EXPECT_EQ(C::DeleteMpRate(El(3), water, tBattleBuffResult()), 8.0f / 1.5f);
    // Here 1 against 2 has rate 0.5, so the cost doubles: 3 bullets * 2 * 3 * 4 = 72, leaving 28
    // of the 100.
    EXPECT_EQ(C::DeleteMp(100.0f, 3, El(1), water, buff), 100.0f - 3.0f * 2.0f * 3.0f * 4.0f);
    // With this bit and mElement set, the defender counts as element 7 instead of its own 2, while
    // the doubled defence still applies: 4 * 3 * 4 = 48.
    buff.mTypeBits = 1u << 9;
    buff.mElement = El(7);  // fire against its own worst: rate 0.25
    EXPECT_EQ(C::DeleteMpRate(El(1), water, buff), 4.0f * 3.0f * 4.0f);
}

TEST(CBattleCalcBombs, ChainsCombosAndWaits) {
    EXPECT_EQ(S::ComboBomScale(50), 1.45f);
    EXPECT_EQ(S::ComboBomScale(3), 1.1f);
    EXPECT_EQ(S::ChainBomScale(50), 1.0f);
    EXPECT_EQ(S::ComboWait(0), 0.0f);
    EXPECT_EQ(S::ComboWait(1), 0.0f);
    EXPECT_EQ(S::ComboWait(3), 0.5f);
    EXPECT_EQ(S::ComboWait(20), 2.5f);

    // Depth 0, depth 4 and a chance below 1 percent are refused before a random number is taken. A
    // change that draws first would shift the sequence for whatever uses lrand48 next.
    EXPECT_FALSE(Draws([] { EXPECT_FALSE(C::IsChain(0, 0.5f)); }));
    EXPECT_FALSE(Draws([] { EXPECT_FALSE(C::IsChain(4, 1000.0f)); }));
    EXPECT_FALSE(Draws([] { EXPECT_FALSE(C::IsChain(1, 1.9f)); }));  // 1.9 / 2 is below 1
    EXPECT_TRUE(Draws([] { C::IsChain(2, 40.0f); }));
    // Depth 1 at x 200: chance min(100, 50) / 2 = 25 percent.
    srand48(5);
    int chained = 0;
    for (int i = 0; i < 4000; ++i) chained += C::IsChain(1, 200.0f) ? 1 : 0;
    EXPECT_NEAR(chained / 4000.0, 0.25, 0.03);
}

TEST(CBattleCalcRanks, RanksDuelDefenceAndHeights) {
    // A limit belongs to the higher rank: 0.6 already gives 1 while 0.599 gives 0. A negative
    // ratio falls to rank 0.
    const struct {
        float ratio;
        int rank;
    } ranks[] = {{0.6f, 1}, {0.599f, 0}, {0.7f, 2}, {0.85f, 3}, {0.9f, 4}, {1.0f, 4}, {-1.0f, 0}};
    for (const auto& c : ranks) EXPECT_EQ(C::BattleRank(c.ratio), c.rank) << c.ratio;
    // The rank is 4 minus the count, and a negative count gives 0 rather than 5.
    EXPECT_EQ(C::StarRank(0), 4);
    EXPECT_EQ(C::StarRank(3), 1);
    EXPECT_EQ(C::StarRank(4), 0);
    EXPECT_EQ(C::StarRank(-1), 0);

    // -7 is a marker that no accepted call gives. It shows that a refused value, such as 7, leaves
    // the caller's rate untouched.
    float rate = -7.0f;
    EXPECT_TRUE(C::DuelShipDefenceUpRate(10, &rate));
    EXPECT_EQ(rate, 1.0f);
    EXPECT_TRUE(C::DuelShipDefenceUpRate(5, &rate));
    EXPECT_EQ(rate, 0.5f);
    rate = -7.0f;
    EXPECT_FALSE(C::DuelShipDefenceUpRate(7, &rate));
    EXPECT_EQ(rate, -7.0f);
    // 0 is an accepted value whose rate is 0, so only the return value tells it from a refusal.
    EXPECT_TRUE(C::DuelShipDefenceUpRate(0, &rate));
    EXPECT_EQ(rate, 0.0f);

    EXPECT_EQ(S::HeightToScaleRate(500.0f), 1.0f);
    EXPECT_EQ(S::HeightToScaleRate(578.0f), 1.0f);
    EXPECT_EQ(S::HeightToScaleRate(622.0f), 0.833333373f);  // 1.5 / 1.8 in float
    // From 666 up the rate stays at two thirds, however tall the ship is.
    for (float h : {666.0f, 700.0f, 754.0f, 755.0f, 5000.0f})
        EXPECT_EQ(S::HeightToScaleRate(h), 0.6666667f) << h;
    // A height of 300 alone would give 1, so the answer here follows the 622.
    EXPECT_EQ(C::ShipHeightToScaleRate(300.0f, 622.0f), 0.833333373f);

    EXPECT_EQ(S::tCutParam::BattleStartScale(eng::Point(0, 0), eng::Point(50, 9)), 2.0f);
    // The negative x shows that the distance counts and not the direction; nearer points give a
    // larger scale.
    EXPECT_EQ(S::tCutParam::BattleStartScale(eng::Point(0, 0), eng::Point(-400, 0)), 1.5f);
    EXPECT_EQ(S::tCutParam::BattleStartScale(eng::Point(0, 0), eng::Point(800, 0)), 1.0f);
    EXPECT_EQ(C::StartLength(1), 600.0f);
    EXPECT_EQ(C::StartLength(9), 700.0f);
    EXPECT_EQ(C::MonsterAttackSizeRateT(-1), 0.75f);
    EXPECT_EQ(C::MonsterDefenceSizeRateB(2), 1.5f);
    EXPECT_EQ(C::MonsterAttackSizeRateB(7), 1.5f);
}

TEST(CBattleCalcPictures, NamesRectanglesAndGunPosition) {
    EXPECT_STREQ(C::TreasureBoxEffect(3), "ef924");
    EXPECT_STREQ(C::TreasureBoxEffect(5), "ef926");
    EXPECT_STREQ(C::TreasureBoxEffect(0), "ef921");
    EXPECT_TRUE(C::BomCustomSprite("ef764"));
    EXPECT_FALSE(C::BomCustomSprite("ef012"));
    EXPECT_FALSE(C::BomCustomSprite(nullptr));
    EXPECT_EQ(C::ClipTextureRect("ef410").origin.x, 256.0f);
    EXPECT_EQ(C::ClipTextureRect(nullptr).origin.y, 332.0f);

    eng::Node* hull = eng::Node::create();
    hull->setPosition(300.0f, 100.0f);
    hull->setContentSize(eng::Size(400.0f, 200.0f));
    hull->setAnchorPoint(eng::Point(0.5f, 0.5f));
    // With the anchor in the middle, the hull's lower left corner is at (100, 0), and the gun lies
    // 103 right of it and 9 above. With the flag set, the x is -300 - 97 instead of 300 - 97.
    const eng::Point gun = C::CalcGunPos(hull, false);
    EXPECT_EQ(gun.x, 203.0f);
    EXPECT_EQ(gun.y, 9.0f);
    EXPECT_EQ(C::CalcGunPos(hull, true).x, -397.0f);
    EXPECT_FALSE(C::CreateShipup(hull, nullptr, false, nullptr, true, nullptr));
    // This is half the width of 400, in the node's own space, so the position at 300 plays no
    // part. A null node gives zero.
    EXPECT_EQ(C::CalcMapCenter(hull).x, 200.0f);
    EXPECT_EQ(C::CalcMapCenter(nullptr).y, 0.0f);
    // Frees the autoreleased hull, which must not be used after this.
    eng::AutoreleasePool::current().drain();
}

TEST(CBattleCalcScreen, MonsterAttackPositionAndCanonFromTheWindow) {
    // The results below come from the window, so its size is set first: 1136 * 0.65 = 738.4 for
    // the attack position, and 640 * 0.4 = 256 for the canon's y.
    eng::Director::instance().setFrameSize(eng::Size(1136, 640));
    eng::Director::instance().setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
    EXPECT_EQ(C::MonsterAttackPosWX(), 738.4f);
    const eng::Point canon = S::gEtc.CameraLookatCanonW();
    EXPECT_EQ(canon.x, 1136.0f * 0.3f);
    EXPECT_EQ(canon.y, 256.0f);
}

TEST(CBattleCalcSwitches, EffectsStopAtHighSpeed) {
    // The speed is global, so it is kept here and put back at the end. The checks between are
    // EXPECT, which go on after a failure, so the restoring line is still reached.
    const float speed = CAppSpeed::Speed();
    CAppSpeed::Speed(1.0f);
    EXPECT_TRUE(C::IsEffect());
    CAppSpeed::Speed(3.0f);
    EXPECT_FALSE(C::IsEffect());
    EXPECT_TRUE(C::IsEffectBG());
    CAppSpeed::Speed(speed);
}

class CBattleCalcRecords : public MasterDataTest {};

TEST_F(CBattleCalcRecords, SinkingByTheConditionPercentage) {
    // The table must be loaded before Find can look up its records.
    Load(E::kEnemy1, R"([{"id":"en80","conditionRate":80.0},{"id":"en0","conditionRate":0.0},
        {"id":"en150","conditionRate":150.0}])");
    const tEnemyParam& p80 = *tEnemyParam::Find("en80");
    // At 80 percent the ship is lost once 20 percent of its hull remains, so the rate is (0.6 -
    // 0.2) / 0.8 = 0.5.
    EXPECT_EQ(C::HpRate(0.6f, p80), 0.5f);
    EXPECT_EQ(C::HpRate(1.0f, p80), 1.0f);
    EXPECT_TRUE(C::IsDeadAreaRate(0.19f, p80));
    // Exactly at the limit the ship still lives; the area must fall below it.
    EXPECT_FALSE(C::IsDeadAreaRate(0.2f, p80));
    EXPECT_FALSE(C::IsDeadAreaRate(0.6f, p80));
    // Percentages outside (0, 100] count as 100: all of the hull must go.
    for (const char* id : {"en0", "en150"}) {
        const tEnemyParam& e = *tEnemyParam::Find(id);
        EXPECT_EQ(C::HpRate(0.25f, e), 0.25f) << id;
        EXPECT_FALSE(C::IsDeadAreaRate(0.0f, e)) << id;
    }

    tEnemyParamEx ex;
    ex.Initialize(&p80, 1, 0);
    ex.mHp = 1000;
    EXPECT_EQ(ex.Hp(0.6f), 500);
    // Not held at zero: (0 - 0.2) / 0.8 = -0.25 of 1000 hit points.
    EXPECT_EQ(ex.Hp(0.0f), -250);
    EXPECT_TRUE(ex.IsDeadHp(0.1f));
    EXPECT_EQ(tEnemyParamEx().Hp(0.5f), 0);
}

TEST_F(CBattleCalcRecords, BulletMpAndBombScales) {
    Load(E::kBullet1, R"([
        {"id":"tm1","mpRate":0.5,"bomScaleRate":1.0,"bomElementWeight":0.5,"bomDefence":100.0,"move":0},
        {"id":"tm2","bomScaleRate":0.0,"bomElementWeight":0.5,"bomSize":64.0},
        {"id":"tm3","bomScaleRate":1.0,"bomDefence":0.0},
        {"id":"tm4","bomScaleRate":1.0,"bomElementWeight":0.5,"bomDefence":100.0,"move":1}])");
    const tBattleBuffResult none;
    tBulletParamEx bullet;
    bullet.Initialize(tBulletParam::Find("tm1"), 1, 10000, kElementNone);
    bullet.mSizeRate1 = 2.0f;
    // Power 10000 * mpRate 0.5 * size rate 2.
    EXPECT_EQ(C::BulletMp(bullet, none), 10000.0f);

    const tDefenceParam plain{10, kElementNone};
    EXPECT_EQ(C::BomScale(bullet, 10, kElementNone, none, none), 4.0f);
    // Without a curve the bullet's bomb scale is 0.1.
    EXPECT_EQ(C::BomScale(bullet, plain, none, none), 0.400000006f);
    // The result grows with power: 10000 gives 0.4, so 100 would give 0.004 and is raised to the
    // minimum, while 1000000 would give 40 and is cut to the maximum.
    bullet.mPower = 100;
    EXPECT_EQ(C::BomScale(bullet, plain, none, none), S::gEtc.mBomScaleMin);
    bullet.mPower = 1000000;
    EXPECT_EQ(C::BomScale(bullet, plain, none, none), S::gEtc.mBomScaleMax);

    // Fire against wood (+1, rate 1.5) at weight 0.5: factor 1.5; a card flag makes it 1.
    tBulletParamEx fixed;
    fixed.Initialize(tBulletParam::Find("tm2"), 1, 100, El(1));
    fixed.mExtraB = 3;
    const tDefenceParam wood{0, El(3)};
    EXPECT_EQ(C::BomScale(fixed, wood, none, none), 6.60000038f);
    // The flag drops the element factor: 6.6 / 1.5 = 4.4.
    fixed.mFlag = 1;
    EXPECT_EQ(C::BomScale(fixed, wood, none, none), 4.4000001f);

    // The move-1 group takes the move-1 bomb multiplier.
    tBattleBuffResult attack;
    attack.mRate[tBattleBuffResult::kGroupMove1][tBattleBuffResult::kStatusBomAttack] = 2.0f;
    tBulletParamEx move1;
    move1.Initialize(tBulletParam::Find("tm4"), 1, 10000, kElementNone);
    EXPECT_EQ(C::BomScale(move1, 10, kElementNone, attack, none), 8.0f);
    // This bullet has move 0, so the multiplier passes it by. Its power is still the 1000000 set
    // above, a hundred times the first case, hence 4 * 100; this form does not apply the maximum.
    EXPECT_EQ(C::BomScale(bullet, 10, kElementNone, attack, none), 400.0f);

    // No defence constant against no defence gives no bomb instead of NaN.
    tBulletParamEx bare;
    bare.Initialize(tBulletParam::Find("tm3"), 1, 100, kElementNone);
    EXPECT_EQ(C::BomScale(bare, 0, kElementNone, none, none), 0.0f);
    // A bullet without a record also gives no bomb, even against a real defence.
    EXPECT_EQ(C::BomScale(tBulletParamEx(), plain, none, none), 0.0f);
}

}  // namespace
