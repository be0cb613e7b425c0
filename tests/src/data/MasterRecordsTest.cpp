/*
 * Checks what master records compute from their raw fields: levels, prices, picture names, opening
 * times, rates and links to other tables. A test writes a few JSON rows, loads them as a table,
 * finds a record by id through a static finder and compares its answers with values worked out by
 * hand. Records name curves, bullets, items or cards by id, so a referenced table has to be loaded
 * before the call that follows the link; ids left unloaded on purpose exercise the fallbacks.
 * Calendar checks pass the time in as an argument, so they do not depend on the day they run.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "data/tEnemyParam.h"
#include "data/tGachaParam.h"
#include "data/tItemParam.h"
#include "data/tMapParam.h"
#include "data/tPartsParam.h"
#include "data/tQuestParam.h"
#include "data/tShipbaseParam.h"
#include "data/tShopParam.h"
#include "support/MasterTestFixture.h"

namespace {

using master_test::LocalTime;
using master_test::MasterDataTest;
using E = eMasterTable;

// 101 curve values: value(i) = a * i + b.
std::string Curve(const std::string& id, double a, double b) {
    std::string values;
    // The index is the level the tests ask for, so Curve("cvatk", 2, 0.5) holds 20.5 at level 10.
    // The comma goes before every value but the first, which keeps the array valid JSON.
    for (int i = 0; i <= 100; ++i) values += (i ? "," : "") + std::to_string(a * i + b);
    return R"({"id":")" + id + R"(","values":[)" + values + "]}";
}

TEST(MasterIdRule, NumberAfterTheLastPrefixLetter) {
    struct Case {
        const char* id;
        const char* prefix;
        unsigned expected;
    };
    // "abcd12d3" gives 3 and not 12 because reading starts after the last "d". Text behind the
    // digits is ignored, and a missing prefix letter, missing digits or a null id give 0.
    const Case cases[] = {
        {"cd00123", "cd", 123}, {"mp0012", "mp", 12}, {"s7", "s", 7},        {"tm0099x", "tm", 99},
        {"xx0012", "mp", 0},    {"cd", "cd", 0},      {"abcd12d3", "cd", 3}, {nullptr, "cd", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MasterIdToInt(c.id, c.prefix), c.expected) << (c.id ? c.id : "null");
    EXPECT_EQ(tGachaParam::IdToInt("s0042"), 42u);
    EXPECT_EQ(tShipbaseParam::IdToInt("bd0003"), 3u);
}

TEST(MasterTruncate, CutsTowardZeroAndNeverWraps) {
    // Converting a negative or too large float straight to unsigned is undefined in C++, so the
    // helper has to hold both ends itself: -5 becomes 0 and 1e20 the largest 32-bit value.
    EXPECT_EQ(MasterTruncate(1234.9f), 1234u);
    EXPECT_EQ(MasterTruncate(-5.0f), 0u);
    EXPECT_EQ(MasterTruncate(1e20f), 4294967295u);
}

// Loads the tables that cards refer to; the card itself comes from Card(), so a test states just
// the fields it is about.
class CardTest : public MasterDataTest {
protected:
    void SetUp() override {
        // Rarity rows carry no id and are picked by position: "rare":1 on a card means the second
        // row, R. Adding a row in front would shift the expectations below.
        Load(
            E::kRare,
            R"([{"name":"N","sellGem":0,"maxLevel":50,"treasureBox":1},{"name":"R","sellGem":5,"maxLevel":50,"treasureBox":3}])");
        // cvexp is 10 x level, cvfood is 101.7 at any level, and cvatk is 2 x level + 0.5. The
        // fractions are there to make the truncation visible.
        Load(E::kCurve,
             "[" + Curve("cvexp", 10, 0) + "," + Curve("cvfood", 0, 101.7) + "," + Curve("cvatk", 2, 0.5) +
                 "]",
             true);
        Load(E::kPassive, R"([{"id":"pv0001","base":7,"curveId":"cvatk"}])");
        Load(E::kBullet1,
             R"([{"id":"tm0001","gravity":0.0},{"id":"tm0002","gravity":-0.5},{"id":"tm0003","gravity":0.5},
            {"id":"tm0004","wave":1,"gravity":-0.5}])");
    }
    // Reloads the card table under the same id, so the new fields take the place of the earlier
    // ones. The tests go on with the newly returned pointer, not one from a previous call.
    const tCardParam* Card(const std::string& fields) {
        Load(E::kCard1, R"([{"id":"cd0001",)" + fields + "}]");
        return tCardParam::Find("cd0001");
    }
};

TEST_F(CardTest, SkillTurns) {
    const tCardParam* card = Card(R"("skillTurn":8,"skillTurnCut":3)");
    // The turn count falls by one per level, but by no more than skillTurnCut: 8 - 2 = 6 at level
    // 2, and 8 - 3 = 5 at level 10.
    EXPECT_EQ(card->SkillTurn(0), 8);
    EXPECT_EQ(card->SkillTurn(2), 6);
    EXPECT_EQ(card->SkillTurn(10), 5);
    card = Card(R"("skillTurn":2,"skillTurnCut":5)");
    // The cut alone would allow 2 - 4 = -2 here; the result is held at 1.
    EXPECT_EQ(card->SkillTurn(4), 1);
}

TEST_F(CardTest, ExperienceAndPowerUpLevels) {
    // Experience needed for level L is 10 x L; the rarity's maximum is 50.
    const tCardParam* card = Card(R"("rare":1,"expCurveId":"cvexp")");
    EXPECT_EQ(card->NeedExp(50), 500u);
    // The curve has a value for level 51, but it lies above the rarity's maximum, so nothing is
    // needed any more.
    EXPECT_EQ(card->NeedExp(51), 0u);
    EXPECT_EQ(card->CompositeLevel(1, 0, 0), 1u);
    EXPECT_EQ(card->CompositeLevel(1, 0, 20 + 30), 3u);  // exactly levels 2 and 3
    // 5 and 44 make 49: 20 pays for level 2 and leaves 29, one short of the 30 for level 3.
    EXPECT_EQ(card->CompositeLevel(1, 5, 44), 2u);
    // An amount beyond the signed 32-bit range still stops at the rarity's maximum of 50.
    EXPECT_EQ(card->CompositeLevel(45, 0, 4000000000u), 50u);
    EXPECT_EQ(tCardParam::CompositePrice(3, 4), 1200u);
}

TEST_F(CardTest, FoodSaleAndAttack) {
    const tCardParam* card =
        Card(R"("rare":1,"element":2,"foodCurveId":"cvfood","attack":100,"attackCurveId":"cvatk",
        "passiveId":"pv0001","evolutionItem":1)");
    EXPECT_EQ(card->FoodExp(3, kElementFirst), 101u);
    // The matching element multiplies by 1.5 after the curve value was cut: 101 x 1.5 = 151.5
    // gives 151, whereas 101.7 x 1.5 = 152.55 would give 152.
    EXPECT_EQ(card->FoodExp(3, static_cast<nElement>(2)), 151u);
    EXPECT_EQ(card->Attack(10), 120u);  // 100 + trunc(20.5)
    EXPECT_EQ(card->Passive(3), 13);    // 7 + trunc(6.5)
    // The R row has sellGem 5, yet this evolution item yields 1. The N row's 0 further down yields
    // 0 for the same flag.
    EXPECT_EQ(card->SellGainDiamond(), 1u);
    EXPECT_EQ(card->SellGainMoney(5), 0u);  // no sale curve
    card = Card(R"("rare":0,"evolutionItem":1)");
    EXPECT_EQ(card->SellGainDiamond(), 0u);
    // There are just two rarity rows, so 7 finds none. The fallback box 2 differs from both rows'
    // boxes, 1 and 3, and so cannot be mistaken for a value read from the table.
    card = Card(R"("rare":7)");
    EXPECT_EQ(card->TreasureBox(), 2);
    EXPECT_EQ(card->Attack(10), 0u);
}

TEST_F(CardTest, LineIcons) {
    struct Case {
        const char* fields;
        int icon;
    };
    // Without a wave the sign of the gravity decides: none 1, negative 2, positive 4. A wave goes
    // before gravity, as tm0004 shows with 3 despite its -0.5. Icon 5 stands for an unknown
    // bullet, and also for an evolution item even though its bullet exists.
    const Case cases[] = {
        {R"("bulletId":"tm0001")", 1}, {R"("bulletId":"tm0002")", 2},
        {R"("bulletId":"tm0003")", 4}, {R"("bulletId":"tm0004")", 3},
        {R"("bulletId":"tm0404")", 5}, {R"("bulletId":"tm0001","evolutionItem":1)", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(Card(c.fields)->LineIcon(), c.icon) << c.fields;
}

TEST_F(CardTest, EvolutionCaptionAndDeckCard) {
    const tCardParam* card =
        Card(R"("rare":1,"evolutionId":"cd0002","materialId":["cd0003","cd0004",null,"cd0005"],
        "caption":"one[BR]two[BR]","attack":10,"passiveId":"pv0001","skillPower":77,"bulletId":"tm0001",
        "skillBulletId":"tm0003","element":3)");
    EXPECT_TRUE(card->IsEvolution());
    // Counting stops at the null entry, so cd0005 behind the gap is not included.
    EXPECT_EQ(card->NumEvolutionCard(), 2);
    std::string caption;
    card->ConvCaption(&caption);
    EXPECT_EQ(caption, "one\ntwo\n");
    // A null output string must be accepted and left alone.
    card->ConvCaption(nullptr);

    tCardParamEx deck;
    deck.mParam = card;
    deck.mLevel = 48;
    deck.mPassiveLevel = 0;
    deck.mBulletFlag = 9;
    // With 0 as second argument the rarity's maximum holds: 48 + 3 = 51 becomes 50. The 99 in the
    // next call lets the level pass it, to 50 + 10 = 60.
    deck.AddLevelEx(3, 0);
    EXPECT_EQ(deck.mLevel, 50u);
    deck.AddLevelEx(10, 99);
    EXPECT_EQ(deck.mLevel, 60u);
    EXPECT_EQ(deck.Element(), 3);
    // An element set on the deck card goes before the one of its record.
    deck.mElement = 1;
    EXPECT_EQ(deck.Element(), 1);
    EXPECT_FALSE(deck.IsExistBullet(tCardParam::kBulletSecond));

    // The skill bullet takes its power from skillPower, while the normal one below takes the deck
    // card's total attack. The deck's flag and level are handed on to the bullet.
    tBulletParamEx skill = deck.BulletEx(tCardParam::kBulletSkill);
    EXPECT_STREQ(skill.mParam->Id(), "tm0003");
    EXPECT_EQ(skill.mPower, 77u);
    EXPECT_EQ(skill.mFlag, 9);
    tBulletParamEx normal = deck.BulletEx(tCardParam::kBulletNormal);
    EXPECT_EQ(normal.mPower, deck.TotalAttack());
    EXPECT_EQ(normal.mLevel, 60);
    EXPECT_EQ(normal.mSizeRate1, 1.0f);
}

class QuestTest : public MasterDataTest {};

TEST_F(QuestTest, RankInterpolationAndBonus) {
    Load(E::kQuest,
         R"([{"id":"qu00001","apLow":10,"apTop":16,"expLow":100,"expTop":40,"rankBonus":[1,2,3,4,5]}])");
    const tQuestParam* quest = tQuestParam::Find("qu00001");
    // Interpolates from low to top by rank over maximum rank: 10 + (16 - 10) x 3 / 6 = 13. A
    // maximum of 0 divides by 1 and gives 10 + 18 = 28.
    EXPECT_EQ(quest->Ap(3, 6), 13u);
    EXPECT_EQ(quest->Ap(3, 0), 28u);
    // Dividing by 9 would give 11; with the divisor held at 6 it is 10 + 6 x 2 / 6 = 12.
    EXPECT_EQ(quest->Ap(2, 9), 12u);  // divisor held at 6
    EXPECT_EQ(quest->GainExp(3, 6), 70u);
    // 100 - 60 x 6 / 1 is -260, which would wrap as an unsigned number, so it is held at 0.
    EXPECT_EQ(quest->GainExp(6, 1), 0u);  // would be negative
    // Ranks count from 1, so rank 2 reads the second bonus. Rank 0 has no bonus, and a rank past
    // the list takes the last one.
    EXPECT_EQ(quest->QuestAddRank(0), 0u);
    EXPECT_EQ(quest->QuestAddRank(2), 2u);
    EXPECT_EQ(quest->QuestAddRank(9), 5u);
    EXPECT_EQ(quest->QuestEnemy(8).mId, nullptr);
    EXPECT_EQ(quest->EnemyId(-1), nullptr);
}

TEST_F(QuestTest, WavesOfContinuedQuestsAndEnemies) {
    Load(
        E::kEnemy1,
        R"([{"id":"en1","type":1,"baseHp":100,"hpCurveId":"cvhp"},{"id":"en4","type":4},{"id":"en5","type":5}])");
    Load(E::kCurve, "[" + Curve("cvhp", 1, 0) + "]");
    const std::string eight = R"("waveEnemyId":["en1","en1","en1","en1","en1","en1","en1","en1"])";
    Load(E::kQuest, R"([
        {"id":"qu00001","flags":4,)" +
                        eight + R"(},
        {"id":"qu00002","waveEnemyId":["en1"]},
        {"id":"qu00003","flags":4,"waveEnemyId":["en1","en4"]},
        {"id":"qu00010","waveEnemyId":["en1","en1","en4"],"waveLevel":[1,2,30],"rankBonus":[5,5,5,5,5]},
        {"id":"qu00011","waveEnemyId":["en5"]},
        {"id":"qu00020","flags":4,)" +
                        eight + R"(}
    ])");
    // Flag 4 opens the chain at qu00001 and closes it at qu00003, and the quests between count
    // too: 8 + 1 + 1 = 10. The type 4 enemy en4 is left out of the count, as in NumEnemy below.
    EXPECT_EQ(tQuestParam::Find("qu00001")->NumBattle(), 10u);
    EXPECT_EQ(tQuestParam::Find("qu00002")->NumBattle(), 1u);
    // A chain that the table never closes stops at the table end.
    EXPECT_EQ(tQuestParam::Find("qu00020")->NumBattle(), 8u);

    const tQuestParam* quest = tQuestParam::Find("qu00010");
    EXPECT_EQ(quest->NumEnemy(), 2u);
    EXPECT_FALSE(quest->IsFriendShipBattle());
    EXPECT_TRUE(tQuestParam::Find("qu00011")->IsFriendShipBattle());
    // Wave index 1 has level 2 and rank 3 adds 5, so the enemy is level 7 and has 100 + 7 = 107
    // hit points. An index past the three waves, as in the last check, gives an empty result.
    tEnemyParamEx enemy = quest->Enemy(1, 3);
    EXPECT_EQ(enemy.mLevel, 7);
    EXPECT_EQ(enemy.mAddRank, 5);
    EXPECT_EQ(enemy.mHp, 107u);
    EXPECT_EQ(quest->Enemy(5, 3).mParam, nullptr);
}

class MapTest : public MasterDataTest {};

TEST_F(MapTest, WeekdayWindowsAndCloseTimes) {
    Load(E::kMap, R"([
        {"id":"mp0001","weekKind":8},
        {"id":"mp0002","weekKind":0},
        {"id":"mp0003","weekKind":6,"termStart":"2026/01/01 00:00:00","termEnd":"2026/03/01 00:00:00"},
        {"id":"mp0004","weekKind":3},
        {"id":"mp0005","termStart":"2026/01/01 00:00:00","termEnd":"2026/01/10 12:00:00"}
    ])");
    const time_t wednesday = LocalTime(2026, 1, 7, 12);
    const time_t saturday = LocalTime(2026, 1, 10, 6);
    const time_t sunday = LocalTime(2026, 1, 11, 6);
    const tMapParam* weekend = tMapParam::Find("mp0001");
    EXPECT_TRUE(weekend->IsWeekTime(saturday));
    EXPECT_TRUE(weekend->IsWeekTime(sunday));
    EXPECT_FALSE(weekend->IsWeekTime(wednesday));
    EXPECT_TRUE(tMapParam::Find("mp0002")->IsWeekTime(wednesday));
    EXPECT_TRUE(tMapParam::Find("mp0004")->IsWeekTime(wednesday));
    EXPECT_FALSE(tMapParam::Find("mp0004")->IsWeekTime(saturday));

    // The earlier end counts: the term runs until March, but the Saturday window closes at
    // midnight. Kind 8 covers both weekend days, so it closes a day later. With neither a weekday
    // nor a term there is no close time, and the answer is 0.
    EXPECT_EQ(tMapParam::Find("mp0003")->GetTermTime(saturday), LocalTime(2026, 1, 11));
    EXPECT_EQ(weekend->GetTermTime(saturday), LocalTime(2026, 1, 12));
    EXPECT_EQ(tMapParam::Find("mp0005")->GetTermTime(wednesday), LocalTime(2026, 1, 10, 12));
    EXPECT_EQ(tMapParam::Find("mp0002")->GetTermTime(wednesday), 0);
}

TEST_F(MapTest, QuestsRanksAndKeys) {
    Load(E::kMap, R"([{"id":"mp0001","keyKind":2,"questId":["qu00005",null,"qu00001"],"questMaxRank":[3,0,4],
        "sixthQuestId":"qu00009"}])");
    const tMapParam* map = tMapParam::Find("mp0001");
    // Quest ids and maximum ranks are matched by index, and the null gap does not end the search:
    // qu00001 is at index 2 and gets 4. The sixth quest is not in that list and gets 1.
    EXPECT_EQ(map->MaxRank("qu00001"), 4u);
    EXPECT_EQ(map->MaxRank("qu00009"), 1u);
    EXPECT_EQ(map->MaxRank("qu00404"), 0u);
    EXPECT_EQ(map->MaxRank(7), 0u);
    EXPECT_EQ(map->QuestId(5), nullptr);
    EXPECT_STREQ(map->NeedKeyId(), "it0012");
    EXPECT_EQ(tMapParam::IdToInt(map->Id()), 1u);
}

class GachaTest : public MasterDataTest {};

TEST_F(GachaTest, WeekdayDrawsOnceOnlyAndLimits) {
    // Weekday kinds are numbered differently from those of maps: here 7 is the weekend, 4 is
    // Wednesday and 8 is open on Saturday too, while a map uses 8 for the weekend and 3 for
    // Wednesday.
    Load(E::kGacha, R"([
        {"id":"s1","enabled":1,"kind":7},
        {"id":"s2","enabled":1,"kind":4},
        {"id":"s3","enabled":1,"kind":8,"costItemId":["it0002",null,"it0003"]},
        {"id":"s4","enabled":1,"kind":8,"costItemId":["it0002"]},
        {"id":"s5","enabled":1,"kind":3}
    ])");
    const time_t saturday = LocalTime(2026, 1, 10, 6);
    const time_t wednesday = LocalTime(2026, 1, 7, 12);
    const time_t tuesday = LocalTime(2026, 1, 6, 20);
    EXPECT_STREQ(tGachaParam::FindToJewel(saturday)->Id(), "s1");
    EXPECT_STREQ(tGachaParam::FindToJewel(LocalTime(2026, 1, 11, 6))->Id(), "s1");
    EXPECT_STREQ(tGachaParam::FindToJewel(wednesday)->Id(), "s2");
    // s3 and s4 differ just in what follows it0002: the it0003 behind the gap is enough to make s3
    // repeatable.
    EXPECT_FALSE(tGachaParam::Find("s3")->IsOnceGacha());
    EXPECT_TRUE(tGachaParam::Find("s4")->IsOnceGacha());
    // From Tuesday 20:00 four hours are left until midnight.
    EXPECT_EQ(tGachaParam::Find("s5")->GetLimitSec(tuesday), 4 * 3600);
    EXPECT_TRUE(tGachaParam::Find("s1")->IsWeekTime(saturday));
    EXPECT_FALSE(tGachaParam::Find("s2")->IsWeekTime(saturday));
    EXPECT_TRUE(tGachaParam::Find("s4")->IsWeekTime(saturday));
}

class SmallRecordsTest : public MasterDataTest {};

TEST_F(SmallRecordsTest, ItemsPicturesAndDuelScout) {
    Load(E::kItem, R"([{"id":"it0000","picture":"gold_x"},{"id":"it0027","picture":"sheet"}])", true);
    Load(E::kItemUse, R"([{"id":"iu0005"},{"id":"iu0010"}])", true);
    std::string name;
    tItemParam::Find("it0000")->TexName(&name);
    // The name does not come from the picture field, which says gold_x.
    EXPECT_EQ(name, "it000.png");
    tItemParam::Find("it0027")->IconTexName(&name);
    EXPECT_EQ(name, "sheet_00.png");
    EXPECT_TRUE(tItemParam::Find("it0027")->IsSheetItem());
    // The ids run against the argument: a value below zero lands on iu0010 and a large one on
    // iu0005, so out-of-range input still finds a record.
    EXPECT_STREQ(tItemUseParam::FindByDuelScout(-3)->Id(), "iu0010");
    EXPECT_STREQ(tItemUseParam::FindByDuelScout(9)->Id(), "iu0005");
    EXPECT_EQ(tItemUseParam::Find("iu0005")->ItemId(2), nullptr);
}

TEST_F(SmallRecordsTest, PartsSkillTextAndBodies) {
    Load(
        E::kParts,
        R"([{"id":"pt0001","skillKind":"atk","skillValue":15},{"id":"pt0002","skillKind":"spd","skillValue":3}])");
    EXPECT_EQ(tPartsParam::Find("pt0001")->SkillText(), "ＡＴＫが15アップする");
    // A skill kind without a known stat name leaves the name out and keeps the number.
    EXPECT_EQ(tPartsParam::Find("pt0002")->SkillText(), "3アップする");
    // The test loads no ship base, so the answer has to come from the id's prefix alone.
    EXPECT_TRUE(tPartsParam::IsBody("bd0002"));
    EXPECT_FALSE(tPartsParam::IsBody("pt0002"));
}

TEST_F(SmallRecordsTest, BuffRates) {
    Load(E::kBuff, R"([{"id":"bf2","type":2,"rateA":20,"rateB":-10},{"id":"bf0","type":0,"rateA":50},
        {"id":"bf5","type":5,"rateA":50},{"id":"bf10","type":10}])");
    const tBuffParam* buff = tBuffParam::Find("bf2");
    // Rates are percentages around 1: 20 gives 1.2 and -10 gives 0.9. For type 2 the second
    // argument chooses between rateA (1) and rateB (0), and any other value tested leaves the rate
    // at 1. For type 0 the first argument decides.
    EXPECT_FLOAT_EQ(buff->TypeRate(0, 1), 1.2f);
    EXPECT_FLOAT_EQ(buff->TypeRate(0, 0), 0.9f);
    EXPECT_FLOAT_EQ(buff->TypeRate(0, 2), 1.0f);
    EXPECT_FLOAT_EQ(tBuffParam::Find("bf0")->TypeRate(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(tBuffParam::Find("bf0")->TypeRate(2, 0), 1.5f);
    EXPECT_FLOAT_EQ(tBuffParam::Find("bf5")->TypeRate(1, 1), 1.5f);
    EXPECT_TRUE(buff->IsSelf());
    EXPECT_FALSE(tBuffParam::Find("bf5")->IsSelf());
    EXPECT_TRUE(tBuffParam::Find("bf10")->IsSelf());
}

TEST_F(SmallRecordsTest, TipsDrawsBannersAndZako) {
    Load(E::kTips, R"([{"id":"ti0000"},{"id":"ti0001"},{"id":"ti0002"},{"id":"ti0003"},{"id":"ti0004"}])",
         true);
    srand48(7);
    // The null already in the list shows that Find appends and does not clear: 1 + 3 = 4 entries.
    // Which tips are drawn is not checked, just that they are real records.
    std::vector<const tTipsParam*> tips = {nullptr};
    tTipsParam::Find(3, tips);
    ASSERT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips[0], nullptr);
    for (size_t i = 1; i < tips.size(); ++i) EXPECT_NE(tips[i], nullptr);

    EXPECT_STREQ(tBannerParam::ConvertToJampScene("gacha"), "menugacha");
    EXPECT_STREQ(tBannerParam::ConvertToJampScene("quest"), "menumap");
    EXPECT_STREQ(tBannerParam::ConvertToJampScene("event"), "menuhome");
    EXPECT_EQ(tBannerParam::ConvertToJampScene(nullptr), nullptr);
    Load(E::kBanner, R"([{"id":"bn1","enabled":0},{"id":"bn2","enabled":1}])");
    std::vector<const tBannerParam*> banners;
    tBannerParam::Find(LocalTime(2026, 1, 1), banners);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_STREQ(banners[0]->Id(), "bn2");

    Load(E::kZako, R"([{"id":"3","value":"en0003"}])");
    EXPECT_STREQ(tZakoParam::Find("3"), "en0003");
    EXPECT_EQ(tZakoParam::Find("4"), nullptr);
}

TEST_F(SmallRecordsTest, ShopRemainingTimeAndShipbaseChain) {
    Load(E::kShop,
         R"([{"id":"sh01","enabled":1,"termStart":"2026/01/01 00:00:00","termEnd":"2031/01/01 00:00:00"},
        {"id":"sh02","enabled":1}])");
    EXPECT_EQ(tShopParam::Find("sh01")->GetRemainingTime(LocalTime(2026, 2, 1)), 1893423600);
    // Without a term there is nothing to count down, so the result is 0.
    EXPECT_EQ(tShopParam::Find("sh02")->GetRemainingTime(LocalTime(2026, 2, 1)), 0);
    Load(E::kShipbase, R"([{"id":"bd0001","nextId":"bd0002"},{"id":"bd0002"}])");
    EXPECT_STREQ(tShipbaseParam::Find("bd0001")->Next()->Id(), "bd0002");
    EXPECT_EQ(tShipbaseParam::Find("bd0002")->Next(), nullptr);
}

TEST_F(SmallRecordsTest, EnemyLeaderAndTreasureBox) {
    Load(E::kItem, R"([{"id":"it0100","treasureBox":4}])");
    Load(E::kRare, R"([{"name":"N","treasureBox":1},{"name":"R","treasureBox":3}])");
    Load(E::kCard1, R"([{"id":"cd0007","rare":1}])");
    Load(E::kEnemy1,
         R"([{"id":"en1","treasureId":"it0100","cardId":["cd0007"]},{"id":"en2","treasureId":"cd0007",
        "leaderCardId":"cd0009"},{"id":"en3","treasureId":"zz"}])");
    // The treasure id's prefix selects the table: it0100 reads the item's own box, 4, while cd0007
    // goes through the card's rarity to row R and gets 3. An unknown prefix falls back to 2.
    EXPECT_EQ(tEnemyParam::Find("en1")->ScratchTreasureBox(), 4);
    EXPECT_EQ(tEnemyParam::Find("en2")->ScratchTreasureBox(), 3);
    EXPECT_EQ(tEnemyParam::Find("en3")->ScratchTreasureBox(), 2);
    // Without a leaderCardId the first card of the list leads. An explicit leader is returned as
    // it stands, even though cd0009 is not loaded.
    EXPECT_STREQ(tEnemyParam::Find("en1")->LeaderCardId(), "cd0007");
    EXPECT_STREQ(tEnemyParam::Find("en2")->LeaderCardId(), "cd0009");
    EXPECT_EQ(tEnemyParam::Find(nullptr), nullptr);
}

TEST_F(SmallRecordsTest, BulletPicturesByElementAndPositions) {
    Load(E::kBulletPos, R"([{"id":"bp1","x":[0.5,-0.5],"y":[0.25]}])");
    Load(E::kBullet1,
         R"([{"id":"tm0001","picture":["tm010","ball"],"bomPicture":["ef010"],"posId":"bp1","endRule":2,
        "endValue":90},{"id":"tm0002","posId":"random","endRule":1,"endValue":3,"life":9}])");
    const tBulletParam* bullet = tBulletParam::Find("tm0001");
    // The element replaces the last digit of a numbered picture name, tm010 becoming tm013; a
    // plain name such as "ball" stays as it is. Element 7 is out of range and does not end up in
    // the name.
    EXPECT_STREQ(bullet->pBulletResource(0, static_cast<nElement>(3)), "tm013");
    EXPECT_STREQ(bullet->pBulletResource(1, static_cast<nElement>(3)), "ball");
    EXPECT_STREQ(bullet->pBomResource(0, static_cast<nElement>(5)), "ef015");
    EXPECT_EQ(bullet->pBomResource(1, kElementNone), nullptr);
    EXPECT_STREQ(bullet->pBulletResource(0, static_cast<nElement>(7)), "tm012");
    // The end value is in degrees and comes back in radians: 90 becomes half of pi.
    EXPECT_FLOAT_EQ(bullet->LimitGunAngle(), 1.5707964f);
    EXPECT_FLOAT_EQ(bullet->pPosParam()->X(1), -0.5f);
    EXPECT_FLOAT_EQ(bullet->BulletScale(10), 0.25f);
    const tBulletParam* random = tBulletParam::Find("tm0002");
    // "random" picks from the loaded position records. With a single row the result is certain; a
    // second row would make this check depend on chance.
    EXPECT_EQ(random->pPosParam(), tBulletPosParam::Find("bp1"));
    // End rule 1 takes the life from endValue, 3, and not from the life field, 9. Under rule 2 the
    // endValue is an angle and does not count as life.
    EXPECT_FLOAT_EQ(random->Life(), 3.0f);
    EXPECT_FLOAT_EQ(bullet->Life(), 0.0f);
}

}  // namespace
