/*
 * Loads master tables from in-memory images into CResourceData and checks the lookups built on
 * them: by id, index, kind, group, event, time and rank. Most tests write their rows as JSON and
 * pass them to the fixture's Load; those that need a damaged or unusual image assemble it with
 * TableImageWriter and use LoadImage, which hands back the loader's verdict. The static Find
 * methods take no holder and answer from the live instance, which is the fixture's mData. Loading
 * a table replaces its earlier rows and a refused load leaves it empty, so the order of loads
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/CResourceData.h"
#include "data/tBomParam.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "data/tDuelReachParam.h"
#include "data/tEnemyParam.h"
#include "data/tGachaParam.h"
#include "data/tMapParam.h"
#include "data/tShopParam.h"
#include "support/MasterTestFixture.h"
#include "support/TestSupport.h"
#include "tableimage/TableImageWriter.h"

namespace {

using master_test::Bytes;
using master_test::LocalTime;
using master_test::MasterDataTest;
using E = eMasterTable;

class HolderTest : public MasterDataTest {
protected:
    bool LoadImage(E table, const std::vector<uint8_t>& image) {
        return mData.LoadTable(table, Bytes(image), image.size());
    }
};

std::vector<uint8_t> Image(const tableimage::TableImageWriter& writer) {
    return writer.Build();
}

TEST_F(HolderTest, HolderIsTheLiveInstance) {
    EXPECT_EQ(CResourceData::Instance(), &mData);
    EXPECT_EQ(mData.NumCard(), 0u);
    EXPECT_EQ(mData.pCard("cd0001"), nullptr);
    EXPECT_EQ(mData.pCard(nullptr), nullptr);
}

TEST_F(HolderTest, SortedAndUnsortedTablesGiveTheSameAnswers) {
    // The ids are deliberately out of order, so the unsorted pass cannot succeed by relying on
    // order.
    const std::string rows =
        R"([{"id":"it0005"},{"id":"it0001"},{"id":"it0100"},{"id":"it0003"},{"id":"it0050"}])";
    // Besides the five ids present, the probes fall below the first id, into a gap, above the last
    // and on the empty text.
    const char* probes[] = {"it0001", "it0003", "it0005", "it0050", "it0100",
                            "it0000", "it0004", "it9999", ""};
    std::map<std::string, bool> found;
    for (bool sorted : {false, true}) {
        Load(E::kItem, rows, sorted);
        EXPECT_EQ(mData.IsSorted(E::kItem), sorted);
        for (const char* id : probes) {
            const unsigned char* row = mData.FindRow(E::kItem, id);
            if (row) {
                // A row begins with its id field, so the row pointer itself can be resolved as a
                // text.
                EXPECT_STREQ(RParserImage::ResolveText(row), id);
            }
            // The unsorted pass runs first and stores its answers; the sorted pass is then held
            // against them. The fixed checks after the loop make sure the stored answers are
            // themselves right.
            if (!sorted) found[id] = row != nullptr;
            EXPECT_EQ(row != nullptr, found[id]) << id;
        }
    }
    EXPECT_TRUE(found["it0001"] && found["it0100"]);
    EXPECT_FALSE(found["it0004"]);
}

TEST_F(HolderTest, PairedTablesAskTheFirstThenTheSecond) {
    Load(E::kCard1, R"([{"id":"cd0001","bookNo":1},{"id":"cd0002","bookNo":-1},{"id":"cd0003","bookNo":0}])",
         true);
    Load(E::kCard2, R"([{"id":"cd0001","name":"second"},{"id":"cd0900","bookNo":5}])", true);
    // cd0001 is in both tables, and the row of the first one wins.
    EXPECT_EQ(mData.pCard("cd0001"), mData.pCard1("cd0001"));
    EXPECT_EQ(mData.pCard("cd0900"), mData.pCard2("cd0900"));
    EXPECT_NE(mData.pCard("cd0900"), nullptr);
    // Rows are counted, not distinct ids: 3 + 2 = 5, with cd0001 counted twice.
    EXPECT_EQ(mData.NumCard(), 5u);

    std::vector<const tCardParam*> book = {nullptr};
    mData.pCard(book);
    // One entry was there and two are added. cd0002 is left out for its bookNo of -1, while 0
    // still counts; cd0900 has bookNo 5 but sits in the second table.
    ASSERT_EQ(book.size(), 3u);  // appended behind what the list held, table 5 only
    EXPECT_STREQ(book[1]->Id(), "cd0001");
    EXPECT_STREQ(book[2]->Id(), "cd0003");

    // Only the second table of each pair is loaded here, so a lookup must go on to it when the
    // first one is empty.
    Load(E::kEnemy2, R"([{"id":"en9"}])");
    Load(E::kBullet2, R"([{"id":"tm9"}])");
    Load(E::kBom2, R"([{"id":"bm9"}])");
    EXPECT_NE(tEnemyParam::Find("en9"), nullptr);
    EXPECT_NE(tBulletParam::Find("tm9"), nullptr);
    EXPECT_NE(tBomParam::Find("bm9"), nullptr);
    EXPECT_EQ(mData.NumEnemy(), 1u);
}

TEST_F(HolderTest, IndexLookupsStayInsideTheTable) {
    Load(E::kRare, R"([{"name":"N","maxLevel":30},{"name":"R","maxLevel":40}])");
    Load(E::kMap, R"([{"id":"mp0001"}])");
    // Indices start at 0, so 1 is the row "R", and 2 below is one past the end.
    EXPECT_EQ(tRareParam::MaxLevel(1), 40u);
    EXPECT_EQ(mData.pRare(2), nullptr);
    // The unsigned suffix selects the index overload; a plain 0 could also convert to a null id
    // pointer.
    EXPECT_NE(mData.pMap(0u), nullptr);
    EXPECT_EQ(mData.pMap(1u), nullptr);
    // This table was never loaded, so even index 0 gives null.
    EXPECT_EQ(mData.pBulletPosByIndex(0), nullptr);
}

TEST_F(HolderTest, TimeListsTakeEnabledRowsWithoutTermOrCovered) {
    time_t now = LocalTime(2026, 1, 15, 12);
    Load(E::kShop, R"([
        {"id":"sh01","enabled":1},
        {"id":"sh02","enabled":1,"termStart":"2026/01/01 00:00:00","termEnd":"2026/01/31 23:59:59"},
        {"id":"sh03","enabled":1,"termStart":"2025/01/01 00:00:00","termEnd":"2025/01/31 23:59:59"},
        {"id":"sh04","enabled":0,"termStart":"2026/01/01 00:00:00","termEnd":"2026/01/31 23:59:59"},
        {"id":"sh05","enabled":0},
        {"id":"sh06","enabled":1,"termStart":"0","termEnd":"2025/01/31 23:59:59"}
    ])");
    std::vector<const tShopParam*> shops;
    tShopParam::Find(now, shops);
    std::vector<std::string> ids;
    for (const tShopParam* row : shops) ids.push_back(row->Id());
    // sh03 is out because its term is over, sh04 and sh05 because they are disabled. sh06 is
    // listed although its end has passed: a start of "0" makes it count as a row without a term.
    EXPECT_EQ(ids, (std::vector<std::string>{"sh01", "sh02", "sh06"}));

    // Maps have no enabled word: only the term counts.
    Load(
        E::kMap,
        R"([{"id":"mp0001"},{"id":"mp0002","termStart":"2025/01/01 00:00:00","termEnd":"2025/02/01 00:00:00"}])");
    std::vector<const tMapParam*> maps;
    tMapParam::Find(now, maps);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_STREQ(maps[0]->Id(), "mp0001");
}

TEST_F(HolderTest, GoodsByKindWithAndWithoutTime) {
    time_t now = LocalTime(2026, 1, 15, 12);
    Load(E::kGoods, R"([
        {"id":"g1","enabled":1,"kind":3},
        {"id":"g2","enabled":1,"kind":3,"termStart":"2025/01/01 00:00:00","termEnd":"2025/02/01 00:00:00"},
        {"id":"g3","enabled":0,"kind":3},
        {"id":"g4","enabled":1,"kind":0}
    ])");
    std::vector<const tGoodsParam*> open, all;
    tGoodsParam::Find(3, now, open);
    tGoodsParam::Find(3, all);
    // With a time only g1 remains, as the term of g2 is over. Without one g2 comes back, but the
    // disabled g3 stays out.
    EXPECT_EQ(open.size(), 1u);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_STREQ(all[1]->Id(), "g2");
}

TEST_F(HolderTest, GachaOfAKindPrefersACoveringTermThenTheLastWithout) {
    time_t now = LocalTime(2026, 1, 15, 12);
    const std::string base = R"({"id":"s1","enabled":1,"kind":0},{"id":"s2","enabled":1,"kind":0},
        {"id":"s3","enabled":0,"kind":0},{"id":"s4","enabled":1,"kind":8})";
    Load(E::kGacha, "[" + base + "]");
    ASSERT_NE(tGachaParam::Find(0, now), nullptr);
    // s1 and s2 both qualify without a term and the later one is taken. s3 is disabled and s4 is
    // of another kind.
    EXPECT_STREQ(tGachaParam::Find(0, now)->Id(), "s2");
    EXPECT_EQ(tGachaParam::Find(5, now), nullptr);

    Load(
        E::kGacha,
        R"([{"id":"s0","enabled":1,"kind":0,"termStart":"2025/01/01 00:00:00","termEnd":"2025/02/01 00:00:00"},)" +
            base +
            R"(,{"id":"s9","enabled":1,"kind":0,"termStart":"2026/01/01 00:00:00","termEnd":"2026/02/01 00:00:00"}])");
    // s9 has a term that covers the given time and so goes before s2, which has none; s0 has
    // expired.
    EXPECT_STREQ(tGachaParam::Find(0, now)->Id(), "s9");
}

TEST_F(HolderTest, DuelReachPeriodAndRewardRuns) {
    time_t now = LocalTime(2026, 1, 15, 12);
    Load(E::kDuelReach, R"([
        {"id":"dr1","groupId":"g1","enabled":1,"termStart":"2025/01/01 00:00:00","termEnd":"2025/02/01 00:00:00"},
        {"id":"dr2","groupId":"g2","enabled":1}
    ])");
    ASSERT_NE(tDuelReachParam::Find(now), nullptr);
    // The term of dr1 is over, so dr2, which has none, is the current period, and its group g2
    // decides the rewards below.
    EXPECT_STREQ(tDuelReachParam::Find(now)->Id(), "dr2");

    Load(E::kReachReward,
         R"([{"groupId":"g1","points":10},{"groupId":"g2","points":20},{"groupId":"g2","points":30},
        {"groupId":"g1","points":40},{"groupId":"g2","points":50}])");
    std::vector<const tReachRewardParam*> rewards;
    tReachRewardParam::FindByDuel(now, rewards);
    // Only the first unbroken run of a group is taken: 20 and 30 are adjacent, while 50 comes
    // after a g1 row and is not reached. In the same way g1 gives 10 but not 40. Rows of one group
    // must therefore stand together in the table.
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->NeedPoint(), 20);
    EXPECT_EQ(rewards[1]->NeedPoint(), 30);
    rewards.clear();
    tReachRewardParam::Find("g1", rewards);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->NeedPoint(), 10);
}

TEST_F(HolderTest, MedalItemsOfAnEventInTableOrder) {
    Load(E::kMedalParts, R"([{"eventId":"me1","limit":5},{"eventId":"me2"},{"eventId":"me1","limit":-1}])");
    std::vector<const tMedalItemBaseParam*> offers;
    tMedalItemParts::Find("me1", offers);
    ASSERT_EQ(offers.size(), 2u);
    // A limit of 5 is reached at 5 and not yet at 4. The limit of -1 on the other offer is not
    // reached even at 1000.
    EXPECT_TRUE(offers[0]->IsLimit(5));
    EXPECT_FALSE(offers[0]->IsLimit(4));
    EXPECT_FALSE(offers[1]->IsLimit(1000));
    offers.clear();
    tMedalItemChara::Find("me1", offers);
    // Parts and characters come from separate tables, so the same event id finds nothing here.
    EXPECT_TRUE(offers.empty());
}

TEST_F(HolderTest, RankCurvesSwitchCurveAfterRank100) {
    std::string low = "[", high = "[";
    // Each curve gets 101 values, for indices 0 to 100.
    for (int i = 0; i <= 100; ++i) {
        low += (i ? "," : "") + std::to_string(i * 10) + ".9";
        high += (i ? "," : "") + std::to_string(5000 + i);
    }
    Load(E::kCurve, R"([{"id":"cvr0000","values":)" + low + R"(]},{"id":"cvr0001","values":)" + high + "]}]",
         true);
    EXPECT_EQ(mData.RankExp(0), 0u);
    EXPECT_EQ(mData.RankExp(100), 1000u);  // 1000.9 truncated
    // Past rank 100 the second curve is read at rank - 100: rank 101 reads index 1, which is 5001,
    // and rank 200 reads index 100, which is 5100.
    EXPECT_EQ(mData.RankExp(101), 5001u);
    EXPECT_EQ(mData.RankExp(200), 5100u);
    EXPECT_EQ(mData.RankExp(250), 5100u);  // beyond the curves: held at their last value

    testing_support::LogCapture log;
    // The curve for this value is not loaded; the answer is 0 and an error is logged.
    EXPECT_EQ(mData.RankAp(10), 0u);
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(HolderTest, MalformedTablesAreRejectedAndLeftEmpty) {
    // A good row goes in first, so the count of 0 below shows that a refused load also drops the
    // rows held before.
    Load(E::kItem, R"([{"id":"it0001"}])");
    testing_support::LogCapture log;

    EXPECT_FALSE(LoadImage(E::kItem, {'n', 'o', 'p', 'e'}));
    EXPECT_FALSE(mData.LoadTable(E::kItem, nullptr, 0));
    EXPECT_EQ(mData.NumItem(), 0u);

    // Rows of another table's size: the directory holds 28-byte rows where 52 are needed.
    tableimage::TableImageWriter shortRows;
    shortRows.Add("tShipbaseParam", tableimage::RecordBuilder().Text("bd0001").Pad(24));
    EXPECT_FALSE(LoadImage(E::kShipbase, Image(shortRows)));
    EXPECT_EQ(mData.NumShipbase(), 0u);

    tableimage::TableImageWriter otherType;
    // At 28 bytes the row has the size of an item row, so it is the type name that gets the image
    // refused.
    otherType.Add("tFL", tableimage::RecordBuilder().Text("it0001").Pad(24));
    EXPECT_FALSE(LoadImage(E::kItem, Image(otherType)));

    // A text field that was never relocated holds a wild offset.
    tableimage::TableImageWriter wild;
    // The row is 4 + 4 + 20 = 28 bytes, again the right size, so only the second field is at
    // fault.
    wild.Add("tItemParam", tableimage::RecordBuilder().Text("it0001").U32(0x7fffff00).Pad(20));
    EXPECT_FALSE(LoadImage(E::kItem, Image(wild)));
    EXPECT_EQ(mData.pItem("it0001"), nullptr);
    EXPECT_TRUE(log.Contains("txp/item_list.xtb"));
}

TEST_F(HolderTest, FalseSortedFlagFallsBackToAScan) {
    tableimage::TableImageWriter writer;
    for (const char* id : {"it0009", "it0001"})
        writer.Add("tItemParam", tableimage::RecordBuilder().Text(id).Pad(24));
    std::vector<uint8_t> bytes = Image(writer);
    // The flags are in byte 6 of the image. Setting the bit after the build claims an order that
    // the rows, 9 before 1, do not have.
    bytes[6] |= RParserImage::kFlagSorted;
    testing_support::LogCapture log;
    ASSERT_TRUE(LoadImage(E::kItem, bytes));
    // The table still loads, but the claim is dropped: a binary search over misordered rows could
    // miss an id that is there.
    EXPECT_FALSE(mData.IsSorted(E::kItem));
    EXPECT_NE(mData.pItem("it0001"), nullptr);
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(HolderTest, InitializeReadsEveryTableAndReloadReplacesThem) {
    int generation = 1;
    std::vector<std::string> asked;
    mData.SetFileReader([&](const char* path, size_t* size) -> eng::FileBytes {
        asked.push_back(path);
        const tMasterTableLayout* layout = masterdata::FindLayout(masterdata::BaseName(
            *std::find_if(std::begin(master_layout::kTables), std::end(master_layout::kTables),
                          [path](const tMasterTableLayout& l) { return std::string(l.mFile) == path; })));
        if (layout->mTable == E::kBanner) return nullptr;  // missing file
        // The single row of each table carries the generation in its key field, row1 or row2, so a
        // later lookup tells which load it came from.
        std::string key = layout->mTable == E::kRare ? "name" : layout->mFields[0].mName;
        std::string source = R"({"rows":[{")" + key + R"(":"row)" + std::to_string(generation) + R"("}]})";
        std::vector<uint8_t> image = masterdata::BuildTable(*layout, source, nullptr);
        *size = image.size();
        return Bytes(image);
    });
    testing_support::LogCapture log;
    // One missing file makes the result false, yet the remaining files are still asked for and
    // their tables filled.
    EXPECT_FALSE(mData.Initialize());
    ASSERT_EQ(asked.size(), kMasterTableCount);
    EXPECT_EQ(asked.front(), "txp/map_list.xtb");
    EXPECT_EQ(asked.back(), "txp/reachreward_list.xtb");
    EXPECT_TRUE(log.Contains("txp/banner_list.xtb"));
    EXPECT_EQ(mData.NumBanner(), 0u);
    const tMapParam* before = mData.pMap("row1");
    ASSERT_NE(before, nullptr);

    generation = 2;
    EXPECT_FALSE(mData.Initialize());
    // The second load replaces the rows instead of adding to them: row1 is gone, and each table
    // that loaded counts one row.
    EXPECT_EQ(mData.pMap("row1"), nullptr);
    EXPECT_NE(mData.pMap("row2"), nullptr);
    for (size_t i = 0; i < kMasterTableCount; ++i) {
        E table = static_cast<E>(i);
        EXPECT_EQ(mData.NumRows(table), table == E::kBanner ? 0u : 1u) << i;
    }
}

TEST_F(HolderTest, BigEndianImagesReadTheSame) {
    tableimage::TableImageWriter writer;
    writer.SetBigEndian(true);
    writer.Add("tConstParam", tableimage::RecordBuilder().Text("recoverAP").I32(300));
    ASSERT_TRUE(LoadImage(E::kConst, Image(writer)));
    ASSERT_NE(tConstParam::Find("recoverAP"), nullptr);
    // Both the id's offset and the number have to be swapped on loading. Read unswapped on a
    // little-endian machine, 300 (0x0000012C) would come out as 0x2C010000.
    EXPECT_EQ(tConstParam::Find("recoverAP")->Value(), 300);
}

}  // namespace
