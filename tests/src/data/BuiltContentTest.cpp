// The built-in master data, as the content build writes it: every table loads through the game's
// file-access layer as at start-up, and every id one row names exists where the game will look for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BuiltMasterFixture.h"
#include "data/CCFileUtilsBrivel.h"
#include "data/CResourceData.h"
#include "data/tBomParam.h"
#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "data/tDuelReachParam.h"
#include "data/tEnemyParam.h"
#include "data/tGachaParam.h"
#include "data/tItemParam.h"
#include "data/tMapParam.h"
#include "data/tPartsParam.h"
#include "data/tQuestParam.h"
#include "data/tShipbaseParam.h"
#include "data/tShopParam.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using E = eMasterTable;

// Collects broken references in mMissing instead of stopping at the first, so that one run lists
// them together. Expect itself never fails a test: a test that calls it, directly or through
// ExpectCurve, has to end by checking that mMissing is empty, or the findings are lost. GoogleTest
// builds a new fixture object for each test, so the list starts out empty.
class BuiltContentTest : public built_master::BuiltMasterFixture {
protected:
    // Records an id that a row names but no table holds.
    void Expect(bool found, const std::string& where, const char* id) {
        // A null id is written as "(null)" because appending a null char pointer to a std::string
        // is undefined behaviour.
        if (!found) mMissing.push_back(where + " -> " + (id ? id : "(null)"));
    }
    // A null curve id means that the row names no curve and is accepted; only an id that is set
    // has to resolve.
    void ExpectCurve(const std::string& where, const char* id) {
        if (id) Expect(tCurveParam::Find(id) != nullptr, where, id);
    }

    std::vector<std::string> mMissing;
};

TEST_F(BuiltContentTest, EveryTableHasRows) {
    for (size_t i = 0; i < kMasterTableCount; ++i) {
        // The index serves both as the table's enum value and as its position in kTables, so the
        // two orders must agree for the message to name the right file.
        EXPECT_GT(mData.NumRows(static_cast<E>(i)), 0u) << master_layout::kTables[i].mFile;
    }
}

TEST_F(BuiltContentTest, MapsQuestsAndEnemiesReferToEachOther) {
    for (unsigned i = 0; i < mData.NumMap(); ++i) {
        const tMapParam* map = mData.pMap(i);
        for (int slot = 0; slot < tMapParam::kNumQuests; ++slot) {
            // A slot may be null when the map has fewer quests, so only filled slots are looked
            // up.
            if (map->QuestId(slot))
                Expect(tQuestParam::Find(map->QuestId(slot)) != nullptr, map->Id(), map->QuestId(slot));
        }
        // The sixth quest is not reached through the numbered slots and needs its own check.
        if (map->SixthQuestId())
            Expect(tQuestParam::Find(map->SixthQuestId()) != nullptr, map->Id(), map->SixthQuestId());
        if (map->NeedKeyId())
            Expect(tItemParam::Find(map->NeedKeyId()) != nullptr, map->Id(), map->NeedKeyId());
    }
    for (unsigned i = 0; i < mData.NumQuest(); ++i) {
        // The compiler can't check this cast: the table enum passed to Row and the type it is read
        // as have to be kept in step by hand, here and in the loops below.
        const tQuestParam* quest = reinterpret_cast<const tQuestParam*>(mData.Row(E::kQuest, i));
        // A quest without waves would skip the loop below and pass with nothing checked, so the
        // count itself is tested first.
        EXPECT_GT(quest->NumBattleCore(), 0) << quest->Id();
        for (int wave = 0; wave < quest->NumBattleCore(); ++wave) {
            // pEnemy follows the wave's id to its row, while EnemyId gives the bare id, which the
            // message needs when the row is absent.
            Expect(quest->pEnemy(wave) != nullptr, quest->Id(), quest->EnemyId(wave));
        }
    }
    // Enemy rows are split over two tables, and a reference in either one can break, so the same
    // checks run over both.
    for (E table : {E::kEnemy1, E::kEnemy2}) {
        for (unsigned i = 0; i < mData.NumRows(table); ++i) {
            const tEnemyParam* enemy = reinterpret_cast<const tEnemyParam*>(mData.Row(table, i));
            ExpectCurve(enemy->Id(), enemy->HpCurveId());
            ExpectCurve(enemy->Id(), enemy->DefenceCurveId());
            for (int slot = 0; slot < tEnemyParam::kNumCards; ++slot) {
                if (enemy->CardId(slot))
                    Expect(tCardParam::Find(enemy->CardId(slot)) != nullptr, enemy->Id(),
                           enemy->CardId(slot));
            }
            const char* reward = enemy->ScratchTreasureId();
            // A reward id may name an item or a card; a hit in either table is enough.
            if (reward) Expect(tItemParam::Find(reward) || tCardParam::Find(reward), enemy->Id(), reward);
        }
    }
    // These numbers belong to particular quests, so a change to the data of those rows has to be
    // followed here.
    EXPECT_EQ(mData.pQuest("qu00003")->NumBattle(), 11u);
    EXPECT_EQ(mData.pQuest("qu00002")->NumEnemy(), 2u);
    EXPECT_TRUE(mData.pQuest("qu80009")->IsFriendShipBattle());
    for (const char* id : {"mp0000", "mp0001", "mp0012", "mp0016", "mp8001", "mp9000"})
        EXPECT_NE(mData.pMap(id), nullptr) << id;
    for (const char* id : {"qu00000", "qu80009", "qu90000"}) EXPECT_NE(mData.pQuest(id), nullptr) << id;
    EXPECT_TRUE(mMissing.empty()) << ::testing::PrintToString(mMissing);
}

TEST_F(BuiltContentTest, CardsCoverEveryRarityAndElementAndTheirReferencesExist) {
    // Both sets are filled during the walk over the cards and compared afterwards with the full
    // range of rarities and elements.
    std::set<unsigned> rarities;
    std::set<int> elements;
    for (E table : {E::kCard1, E::kCard2}) {
        for (unsigned i = 0; i < mData.NumRows(table); ++i) {
            const tCardParam* card = reinterpret_cast<const tCardParam*>(mData.Row(table, i));
            // The rarity is a number and not an id, so the message carries a fixed text in its
            // place.
            Expect(tRareParam::Find(card->Rare()) != nullptr, card->Id(), "rarity row");
            rarities.insert(card->Rare());
            elements.insert(card->Element());
            ExpectCurve(card->Id(), card->AttackCurveId());
            ExpectCurve(card->Id(), card->ExpCurveId());
            ExpectCurve(card->Id(), card->FoodCurveId());
            ExpectCurve(card->Id(), card->SellCurveId());
            for (const char* bullet : {card->BulletId(), card->Bullet2Id(), card->SkillBulletId()}) {
                if (bullet) Expect(tBulletParam::Find(bullet) != nullptr, card->Id(), bullet);
            }
            // The lookup goes through the card's own accessor, which covers its step from id to
            // row as well as the presence of the row.
            if (card->PassiveId()) Expect(card->pPassive() != nullptr, card->Id(), card->PassiveId());
            if (card->EvolutionId())
                Expect(tCardParam::Find(card->EvolutionId()) != nullptr, card->Id(), card->EvolutionId());
            // There is no null test for materials: NumEvolutionCard bounds the loop, and an id is
            // expected at each index below it.
            for (int m = 0; m < card->NumEvolutionCard(); ++m) {
                Expect(tCardParam::Find(card->MaterialId(m)) != nullptr, card->Id(), card->MaterialId(m));
            }
        }
    }
    // Rarities count from 0, so the valid ones run up to the number of rarity rows minus one: with
    // 3 rows, cards of rarity 0, 1 and 2 must exist.
    for (unsigned r = 0; r < mData.NumRare(); ++r)
        EXPECT_TRUE(rarities.count(r)) << "no card of rarity " << r;
    for (int e = kElementFirst; e <= kElementLast; ++e)
        EXPECT_TRUE(elements.count(e)) << "no card of element " << e;
    for (E table : {E::kBullet1, E::kBullet2}) {
        for (unsigned i = 0; i < mData.NumRows(table); ++i) {
            const tBulletParam* bullet = reinterpret_cast<const tBulletParam*>(mData.Row(table, i));
            if (bullet->BomId()) Expect(bullet->pBom() != nullptr, bullet->Id(), bullet->BomId());
            if (bullet->PosId())
                Expect(tBulletPosParam::Find(bullet->PosId()) != nullptr, bullet->Id(), bullet->PosId());
            // What SubId refers to depends on the bullet type: a buff row for kTypeBuff, a skill
            // resource for kTypeSkill, which the battle test below checks.
            if (bullet->Type() == tBulletParam::kTypeBuff)
                Expect(bullet->pBuff() != nullptr, bullet->Id(), bullet->SubId());
            ExpectCurve(bullet->Id(), bullet->CurveId());
        }
    }
    std::vector<const tCardParam*> library;
    // This overload fills the vector passed in rather than returning one row; the test only
    // requires that it finds some cards.
    tCardParam::Find(library);
    EXPECT_GT(library.size(), 0u);
    EXPECT_TRUE(mMissing.empty()) << ::testing::PrintToString(mMissing);
}

TEST_F(BuiltContentTest, TheBattleFindsItsCardsAndEveryKindOfBulletBuffAndEnemy) {
    for (const char* id : {"cd9000", "cd9010", "cd9020", "cd9030", "cd9040", "cd9050", "cd9100", "cd9110",
                           "cd9120", "cd9130", "cd9200", "cd9201", "cd9202", "cd0235", "cd0243"}) {
        const tCardParam* card = tCardParam::Find(id);
        // The card pointer is tested first, so an absent card is recorded like a card without a
        // normal bullet and is not dereferenced.
        Expect(card && card->pBullet(tCardParam::kBulletNormal), "battle card", id);
    }
    std::set<int> layouts, targets, boms, types, buffs, enemies;
    for (E table : {E::kBullet1, E::kBullet2}) {
        for (unsigned i = 0; i < mData.NumRows(table); ++i) {
            const tBulletParam* bullet = reinterpret_cast<const tBulletParam*>(mData.Row(table, i));
            // Heal bullets are entered as layout 9 whatever their LayoutKind says. The expected
            // set 0 to 9 therefore needs layouts 0 to 8 from other bullets and at least one heal
            // bullet.
            layouts.insert(bullet->Type() == tBulletParam::kTypeHeal ? 9 : bullet->LayoutKind());
            targets.insert(bullet->TargetKind());
            boms.insert(bullet->BomKind());
            types.insert(bullet->Type());
            if (bullet->Type() == tBulletParam::kTypeSkill)
                Expect(bullet->pSkillResource() != nullptr, bullet->Id(), bullet->SubId());
        }
    }
    for (unsigned i = 0; i < mData.NumRows(E::kBuff); ++i)
        buffs.insert(reinterpret_cast<const tBuffParam*>(mData.Row(E::kBuff, i))->Type());
    for (E table : {E::kEnemy1, E::kEnemy2}) {
        for (unsigned i = 0; i < mData.NumRows(table); ++i)
            enemies.insert(
                static_cast<int>(reinterpret_cast<const tEnemyParam*>(mData.Row(table, i))->Type()));
    }
    // Comparing whole sets fails in both directions: when a kind has no bullet left, and when a
    // row brings in a value outside the expected range.
    EXPECT_EQ(layouts, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(targets, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(boms, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4}));
    // Buff and enemy types are tested one by one for presence, so further types in the data do not
    // fail the test, unlike the sets above.
    for (int type : {0, 4, 8, 9, 10}) EXPECT_TRUE(buffs.count(type)) << "buff type " << type;
    for (int type : {1, 2, 4, 5, 6, 8}) EXPECT_TRUE(enemies.count(type)) << "enemy type " << type;
    EXPECT_EQ(mData.NumBulletPos(), 5u);
    EXPECT_TRUE(mMissing.empty()) << ::testing::PrintToString(mMissing);
}

// What a battle loads by name: both backgrounds of every map, and the picture and the shot of every card
// a player can hold (the helper's and the test players' cards too).
TEST_F(BuiltContentTest, EveryMapHasItsBackgroundsAndEveryPlayerCardItsPictureAndShot) {
    const eng::FileUtils* files = eng::FileUtils::instance();
    for (unsigned i = 0; i < mData.NumMap(); ++i) {
        const std::string map = mData.pMap(i)->Id();
        // Each map needs two files built from its id: mp0000 needs BG/mp0000_0_anime.ssba and
        // BG/mp0000_1_anime.ssba.
        for (const char* layer : {"_0_anime.ssba", "_1_anime.ssba"})
            Expect(files->isFileExist("BG/" + map + layer), map, ("BG/" + map + layer).c_str());
    }
    // Only the first card table is walked here; rows of kCard2 are not asked for a picture or a
    // shot in this test.
    for (unsigned i = 0; i < mData.NumRows(E::kCard1); ++i) {
        const tCardParam* card = reinterpret_cast<const tCardParam*>(mData.Row(E::kCard1, i));
        // A card without a picture is looked up as "Card/(none)", so it ends up in the list of
        // missing files instead of passing a null pointer to the string.
        const std::string picture = std::string("Card/") + (card->Picture() ? card->Picture() : "(none)");
        Expect(files->isFileExist(picture), card->Id(), picture.c_str());
        // Item cards (evolution items and material-only cards) never go into a deck.
        if (!card->IsItemCard())
            Expect(card->pBullet(tCardParam::kBulletNormal) != nullptr, card->Id(), "shot");
    }
    EXPECT_TRUE(mMissing.empty()) << ::testing::PrintToString(mMissing);
}

TEST_F(BuiltContentTest, RankCurvesCoverRanks0To200AndTheConstantsExist) {
    // Starts at 1 because each rank is compared with the one below it, which brings rank 0 in too.
    // Equal neighbours are allowed, but a drop is not.
    for (unsigned rank = 1; rank <= 200; ++rank) {
        EXPECT_GE(mData.RankExp(rank), mData.RankExp(rank - 1)) << rank;
        EXPECT_GE(mData.RankAp(rank), mData.RankAp(rank - 1)) << rank;
        EXPECT_GE(mData.RankLimitFriend(rank), mData.RankLimitFriend(rank - 1)) << rank;
    }
    // The experience curve changes after rank 100: rank 100 reads cvr0000 at 100, while rank 101
    // reads cvr0001 at 101 - 100 = 1. An offset error at the seam would show in one of these two
    // lines.
    EXPECT_EQ(mData.RankExp(100), MasterTruncate(mData.pCurve("cvr0000")->Value(100)));
    EXPECT_EQ(mData.RankExp(101), MasterTruncate(mData.pCurve("cvr0001")->Value(1)));
    for (const char* name :
         {"recoverAP", "recoverBP", "loginHour", "duelListRefresh", "duelReload", "duelStealMaxKp",
          "duelStealMinKp", "duelStealKpRate", "duelStealAddRate", "duelWinClamp", "helperRecoveryTime",
          "helperFriendNum", "helperNearLvNum", "helperRookieNum", "it0011", "it0012", "it0013"}) {
        const tConstParam* constant = tConstParam::Find(name);
        // A fatal check, since the next line dereferences the pointer; the first absent constant
        // ends the test.
        ASSERT_NE(constant, nullptr) << name;
        EXPECT_GT(constant->Value(), 0) << name;
    }
}

TEST_F(BuiltContentTest, ShopGachaPartsAndRewardsNameRealItems) {
    // Costs, prices, goods and rewards may each name an item or a card, and null stands for an
    // unused field, so they share this check.
    auto item = [&](const std::string& where, const char* id) {
        if (id) Expect(tItemParam::Find(id) || tCardParam::Find(id), where, id);
    };
    for (unsigned i = 0; i < mData.NumGacha(); ++i) {
        const tGachaParam* gacha = reinterpret_cast<const tGachaParam*>(mData.Row(E::kGacha, i));
        for (int c = 0; c < tGachaParam::kNumCosts; ++c) item(gacha->Id(), gacha->CostItemId(c));
    }
    for (unsigned i = 0; i < mData.NumGoods(); ++i) {
        const tGoodsParam* goods = reinterpret_cast<const tGoodsParam*>(mData.Row(E::kGoods, i));
        item(goods->Id(), goods->PayItemId());
        item(goods->Id(), goods->GiveItemId());
        item(goods->Id(), goods->BonusId());
    }
    for (unsigned i = 0; i < mData.NumParts(); ++i) {
        const tPartsParam* part = reinterpret_cast<const tPartsParam*>(mData.Row(E::kParts, i));
        for (int p = 0; p < tPartsParam::kNumPrices; ++p) item(part->Id(), part->PriceItemId(p));
    }
    for (unsigned i = 0; i < mData.NumReachReward(); ++i) {
        const tReachRewardParam* reward =
            reinterpret_cast<const tReachRewardParam*>(mData.Row(E::kReachReward, i));
        // The message names the reward's group, which leads to the set of rows to look in.
        item(reward->GroupId(), reward->ItemId());
    }
    for (unsigned i = 0; i < mData.NumDuelReach(); ++i) {
        const tDuelReachParam* period = reinterpret_cast<const tDuelReachParam*>(mData.Row(E::kDuelReach, i));
        // A period refers to its rewards by group id, so the lookup asks for a reward row of that
        // group.
        Expect(tReachRewardParam::Find(period->GroupId()) != nullptr, period->Id(), period->GroupId());
    }
    // The top level is included: each scout level from 0 to kMaxDuelScoutLevel needs an item use
    // row.
    for (int level = 0; level <= tItemUseParam::kMaxDuelScoutLevel; ++level) {
        EXPECT_NE(tItemUseParam::FindByDuelScout(level), nullptr) << level;
    }
    // Follows the chain of base rows from bd0001 until Next returns null; a base without a
    // required quest is passed over.
    for (const tShipbaseParam* base = tShipbaseParam::Find("bd0001"); base; base = base->Next()) {
        if (base->NeedQuestId())
            Expect(tQuestParam::Find(base->NeedQuestId()) != nullptr, base->Id(), base->NeedQuestId());
    }
    // These ids are spelled out here and not read from a row, so the walks above do not guarantee
    // that they exist.
    for (const char* id : {"it0000", "it0001", "it0002", "it0003", "it0010", "it0027", "it9100"})
        item("fixed role", id);
    EXPECT_NE(tTipsParam::Find("ti0000"), nullptr);
    EXPECT_TRUE(mMissing.empty()) << ::testing::PrintToString(mMissing);
}

}  // namespace
