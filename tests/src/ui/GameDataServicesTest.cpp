// The game data, storage and server link as the screens use them: one row per operation or record
// that the battle's rows leave out, each checking the result the screens rely on, each in a freshly
// booted app (the battle's row harness; its clock stands on Friday 2014-07-11 10:00 in Tokyo).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle/ServiceRows.h"
#include "data/CResourceManager.h"
#include "data/CSaveData.h"
#include "data/tCurveParam.h"
#include "data/tGachaParam.h"
#include "data/tItemParam.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "network/CNetworkManager.h"

namespace {

using services_test::ServiceRowTest;
using services_test::tServiceRow;

// 2014-07-11 10:00:00 in Tokyo, a Friday: the test app's clock.
constexpr time_t kFriday = 1405040400;
constexpr time_t kHour = 3600;
constexpr time_t kDay = 86400;

// Each row pairs a title with a check that gets the fixture as env. Rows do not build on one
// another, since every one starts from a fresh boot; a row loads the tables and sets the user data
// it needs.
const tServiceRow kRows[] = {
    {"tUserStatus::IsNeedReLogin (by \"loginHour\", whole local days)",
     [](ServiceRowTest& env) {
         tUserStatus& status = *tUserStatus::Instance();
         // 10:00 less 6 hours is 04:00 the same day, the hour at which the login day turns under
         // the constant loaded below.
         const time_t fourOClock = kFriday - 6 * kHour;
         struct Case {
             time_t last, now;
             bool relogin;
         };
         env.Load(eMasterTable::kConst, R"([{"name": "loginHour", "value": 4}])");
         // What counts is whether a 04:00 lies between the two times, not how long they are apart.
         // From 03:59:59 to 04:00:00 is one second and asks for a login; from 04:00:00 to 03:59:59
         // the next day is almost 24 hours and does not. A last login 10 s ahead of the clock asks
         // for none either.
         for (const Case& c :
              {Case{fourOClock - 1, fourOClock, true}, Case{fourOClock, fourOClock + kDay - 1, false},
               Case{fourOClock, fourOClock + kDay, true}, Case{kFriday, kFriday, false},
               Case{kFriday + 10, kFriday, false}}) {
             status.mLastLoginTime = static_cast<uint32_t>(c.last);
             EXPECT_EQ(status.IsNeedReLogin(c.now), c.relogin) << c.last << " -> " << c.now;
         }
         env.Load(eMasterTable::kConst, "[]");  // 05:00 without the constant
         // The same edges one hour later: 04:59:59 to 05:00:00 crosses the turn, 05:00:00 to
         // 04:59:59 the next day does not.
         status.mLastLoginTime = static_cast<uint32_t>(fourOClock + kHour - 1);
         EXPECT_TRUE(status.IsNeedReLogin(fourOClock + kHour));
         status.mLastLoginTime = static_cast<uint32_t>(fourOClock + kHour);
         EXPECT_FALSE(status.IsNeedReLogin(fourOClock + kHour + kDay - 1));
     }},
    {"tUserStatus::IsDifference / operator=",
     [](ServiceRowTest&) {
         tUserStatus& live = *tUserStatus::Instance();
         live.mName = "captain";
         live.mAp = 7;
         tUserStatus shown;
         // Right after the assignment nothing may differ. The later cases assign again before
         // changing a field, so each difference found comes from that one field.
         shown = live;
         EXPECT_FALSE(live.IsDifference(shown));
         shown.mAp = 8;
         EXPECT_TRUE(live.IsDifference(shown));
         shown = live;
         shown.mName = "mate";
         EXPECT_TRUE(live.IsDifference(shown));
         shown = live;
         shown.mMoney += 1;
         EXPECT_TRUE(live.IsDifference(shown));
     }},
    {"tUserOrderOne::GetUseGemByShortOfTime",
     [](ServiceRowTest&) {
         // The cost is one gem per full 900 s left, and at least one while time remains: 1799 /
         // 900 gives 1, 1800 / 900 gives 2, 2699 still 2, 2700 gives 3. With nothing left, or past
         // the finish, it is 0.
         tUserOrderOne order;
         order.mFinishTime = static_cast<uint32_t>(kFriday);
         const std::pair<time_t, int32_t> cases[] = {{0, 0},    {-5, 0},   {1, 1},    {1799, 1},
                                                     {1800, 2}, {2699, 2}, {2700, 3}, {3600, 4}};
         // The finish time stays fixed and the clock moves: -5 means a call 5 s after the finish.
         for (const auto& [left, gems] : cases)
             EXPECT_EQ(order.GetUseGemByShortOfTime(kFriday - left), gems) << left;
     }},
    {"tMapListOne::IsOpenKeyTime",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kMap, R"([{"id": "mp0001", "keyKind": 0}, {"id": "mp0002", "keyKind": 1}])");
         // The opening time of a key comes from the constant named after the item, here one hour.
         env.Load(eMasterTable::kConst, R"([{"name": "it0011", "value": 3600}])");
         tMapListOne map;
         // Used 3000 s ago, so 600 s of the hour remain. At kFriday + 601 the key is 3601 s old
         // and the map is shut.
         map.mKeyUseTime = static_cast<uint32_t>(kFriday - 3000);
         EXPECT_TRUE(map.IsOpenKeyTime(tMapParam::Find("mp0001"), kFriday)) << "no key";
         EXPECT_TRUE(map.IsOpenKeyTime(tMapParam::Find("mp0002"), kFriday));
         EXPECT_FALSE(map.IsOpenKeyTime(tMapParam::Find("mp0002"), kFriday + 601));
         // Without a map record the answer is false, unlike the map that needs no key.
         EXPECT_FALSE(map.IsOpenKeyTime(nullptr, kFriday));
     }},
    {"tGachaParam::Find (by kind) / FindToJewel / IsOnceGacha / GetLimitSec",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kGacha, R"([
             {"id": "s0001", "enabled": 1, "kind": 1, "costItemId": ["it0002"], "costCount": [5]},
             {"id": "s0002", "enabled": 1, "kind": 8, "costItemId": ["it0002"], "costCount": [5]},
             {"id": "s0003", "enabled": 1, "kind": 8, "costItemId": ["it0002"], "costCount": [5],
              "termStart": "2014/07/01 00:00:00", "termEnd": "2014/07/12 00:00:00"},
             {"id": "s0004", "enabled": 1, "kind": 6},
             {"id": "s0005", "enabled": 1, "kind": 7},
             {"id": "s0006", "enabled": 1, "kind": 0, "costItemId": ["it0001", "", "it0001"],
              "costCount": [1, 0, 10]}])");
         // Both s0002 and s0003 are of kind 8 and valid on Friday. The one with a term is
         // preferred although it stands later in the table.
         EXPECT_EQ(tGachaParam::Find(8, kFriday), tGachaParam::Find("s0003")) << "the term-limited one wins";
         // On Saturday at 10:00 the term of s0003 has been over since midnight, so the search
         // falls back to s0002, which has no term.
         EXPECT_EQ(tGachaParam::Find(8, kFriday + kDay), tGachaParam::Find("s0002"));
         // The jewel gacha depends on the weekday: the kind 6 row on Friday, the kind 7 row on
         // Saturday and Sunday.
         EXPECT_EQ(tGachaParam::FindToJewel(kFriday), tGachaParam::Find("s0004"));
         EXPECT_EQ(tGachaParam::FindToJewel(kFriday + kDay), tGachaParam::Find("s0005"));
         EXPECT_EQ(tGachaParam::FindToJewel(kFriday + 2 * kDay), tGachaParam::Find("s0005"));
         // s0001 and s0002 have one cost entry; s0006 has a cost of 1 and one of 10 with an empty
         // slot between them.
         EXPECT_TRUE(tGachaParam::Find("s0001")->IsOnceGacha());
         EXPECT_TRUE(tGachaParam::Find("s0002")->IsOnceGacha());
         EXPECT_FALSE(tGachaParam::Find("s0006")->IsOnceGacha());
         EXPECT_EQ(tGachaParam::Find("s0004")->GetLimitSec(kFriday), 14 * kHour) << "to the end of Friday";
         // From Saturday 10:00 to the end of Sunday: 14 hours to midnight and one full day more.
         EXPECT_EQ(tGachaParam::Find("s0005")->GetLimitSec(kFriday + kDay), kDay + 14 * kHour);
         // Here the limit comes from termEnd, Saturday 00:00, which is also 14 hours away.
         EXPECT_EQ(tGachaParam::Find("s0003")->GetLimitSec(kFriday), 14 * kHour);
         // Neither a term nor a weekday kind: 0 stands for no limit, not for one that has run out.
         EXPECT_EQ(tGachaParam::Find("s0006")->GetLimitSec(kFriday), 0);
     }},
    {"tBannerParam::ConvertToJampScene",
     [](ServiceRowTest&) {
         EXPECT_STREQ(tBannerParam::ConvertToJampScene("gacha"), "menugacha");
         EXPECT_STREQ(tBannerParam::ConvertToJampScene("shop"), "menushop");
         EXPECT_STREQ(tBannerParam::ConvertToJampScene("quest"), "menumap");
         // "duel" and the empty word both lead to the home scene, so a banner always gets a scene
         // name here.
         EXPECT_STREQ(tBannerParam::ConvertToJampScene("duel"), "menuhome");
         EXPECT_STREQ(tBannerParam::ConvertToJampScene(""), "menuhome");
     }},
    {"tDownloadMemoParam::Find (enabled, term) / tCompositeParam::Find (enabled, term)",
     [](ServiceRowTest& env) {
         // One set of rows for two tables that differ in the name of their text field; "%s" holds
         // its place.
         const char* rows = R"([
             {"id": "x0001", "enabled": 1, "%s": "always"},
             {"id": "x0002", "enabled": 0, "%s": "off"},
             {"id": "x0003", "enabled": 1, "termStart": "2014/07/11 00:00:00", "termEnd": "2014/07/11 12:00:00",
              "%s": "this morning"},
             {"id": "x0004", "enabled": 1, "termStart": "2014/07/12 00:00:00", "termEnd": "2014/07/13 00:00:00",
              "%s": "tomorrow"}])";
         // Replaces every "%s" by the field name. The loop ends because the names passed in
         // contain no "%s" themselves.
         auto table = [rows](const char* field) {
             std::string text = rows;
             for (size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, field);
             return text;
         };
         env.Load(eMasterTable::kDownloadMemo, table("memo"), false);
         env.Load(eMasterTable::kComposite, table("notice"), false);
         std::vector<const tDownloadMemoParam*> memos;
         tDownloadMemoParam::Find(kFriday, memos);
         // On Friday at 10:00 the row without a term and this morning's row pass, in table order.
         // x0002 is disabled, and x0004 starts at midnight.
         ASSERT_EQ(memos.size(), 2u);
         EXPECT_STREQ(memos[0]->Memo(), "always");
         EXPECT_STREQ(memos[1]->Memo(), "this morning");
         std::vector<const tCompositeParam*> campaigns;
         // A day later x0003 has ended and x0004 runs until Sunday 00:00, so the second place
         // changes hands.
         tCompositeParam::Find(kFriday + kDay, campaigns);
         ASSERT_EQ(campaigns.size(), 2u);
         EXPECT_STREQ(campaigns[1]->Notice(), "tomorrow");
         // Tells a row that has a term from one that is open without end: x0004 has one, x0001
         // does not.
         EXPECT_TRUE(campaigns[1]->IsTermEnable());
         EXPECT_FALSE(campaigns[0]->IsTermEnable());
     }},
    {"tItemParam::IconTexName / TexName / IsGoldItem / IsSheetItem",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kItem,
                  R"([{"id": "it0000", "picture": "gold"}, {"id": "it0010", "picture": "sheet"},
             {"id": "it0101", "picture": "key_a"}])");
         std::string icon, picture;
         tItemParam::Find("it0000")->IconTexName(&icon);
         tItemParam::Find("it0000")->TexName(&picture);
         // The gold row's "picture" is not used: icon and picture are both it000.png. An ordinary
         // item such as it0101 takes its picture name, with "_00" added for the icon.
         EXPECT_EQ(icon, "it000.png");
         EXPECT_EQ(picture, "it000.png");
         tItemParam::Find("it0101")->IconTexName(&icon);
         tItemParam::Find("it0101")->TexName(&picture);
         EXPECT_EQ(icon, "key_a_00.png");
         EXPECT_EQ(picture, "key_a.png");
         EXPECT_TRUE(tItemParam::Find("it0000")->IsGoldItem());
         EXPECT_TRUE(tItemParam::Find("it0010")->IsSheetItem());
         EXPECT_FALSE(tItemParam::Find("it0101")->IsSheetItem());
     }},
    {"tSaveData look marks (shop parts, maps, gachas, special sales, owned cards)",
     [](ServiceRowTest& env) {
         tSaveData& save = *tSaveData::Instance();
         // Every kind of mark is tested with a neighbouring id that must stay unmarked, so setting
         // one mark may not spill over to the next.
         EXPECT_FALSE(save.IsLookShopParts("pt0012"));
         save.SetLookShopParts("pt0012");
         EXPECT_TRUE(save.IsLookShopParts("pt0012"));
         EXPECT_FALSE(save.IsLookShopParts("pt0013"));
         save.SetLookMap("mp0030");
         EXPECT_TRUE(save.IsLookMap("mp0030"));
         EXPECT_FALSE(save.IsLookMap("mp0031"));
         save.SetLookGacha("s0002");
         EXPECT_TRUE(save.IsLookGacha("s0002"));
         EXPECT_FALSE(save.IsLookGacha("s0003"));
         save.SetLookShop("sh0003");
         EXPECT_TRUE(save.IsLookShop("sh0003"));
         EXPECT_FALSE(save.IsLookShop("sh0002"));
         tUserCard& cards = env.User().mCard;
         // Emptied first, so that serials 5 and 2000 are the only cards owned.
         cards.mCardList.clear();
         cards.AddDefaultCard(5, "cd0001");
         cards.AddDefaultCard(2000, "cd0001");
         // Marks the owned cards as seen in one go: 5 is marked without a call of its own, and 6,
         // which is not owned, stays unmarked. Serial 2000 is too high to be stored and must not
         // turn up under 1023 instead.
         save.SetLookCardListEmpty();
         EXPECT_TRUE(save.IsLookCardList(5));
         EXPECT_FALSE(save.IsLookCardList(1023)) << "a serial beyond the set marks nothing";
         EXPECT_FALSE(save.IsLookCardList(6));
     }},
    {"CNetworkManager::GetURL (pages 0 to 21)",
     [](ServiceRowTest&) {
         const std::pair<CNetworkManager::nURLAction, const char*> paths[] = {
             {CNetworkManager::kUrlService, "information/service"},
             {CNetworkManager::kUrlPolicy, "information/policy"},
             {CNetworkManager::kUrlPayment, "information/payment"},
             {CNetworkManager::kUrlTrade, "information/trade"},
             {CNetworkManager::kUrlLicense, "information/license"},
             {CNetworkManager::kUrlHelp, "help"},
             {CNetworkManager::kUrlAmenity, "amenity/page"},
             {CNetworkManager::kUrlDeveloperPayload, "purchase/get_developer_payload"},
             {CNetworkManager::kUrlValidatePurchase, "purchase/validate_purchase"},
             {CNetworkManager::kUrlGacha, "information/gacha?gid="},
             {CNetworkManager::kUrlRestorePurchase, "purchase/restore_purchase"},
             {CNetworkManager::kUrlAsk, "information/ask"},
         };
         for (const auto& [page, path] : paths) {
             const std::string url = CNetworkManager::GetURL(page);
             // Looks for the path anywhere in the address, so the row does not depend on which
             // host the build uses.
             EXPECT_NE(url.find(path), std::string::npos) << page << ": " << url;
         }
         // The remaining pages are walked by number, so a page added between these two enumerators
         // is covered without a new entry. For them the test checks no more than that an address
         // comes back.
         for (int page = CNetworkManager::kUrlHelpPvp; page <= CNetworkManager::kUrlYouTube; ++page) {
             const std::string url = CNetworkManager::GetURL(static_cast<CNetworkManager::nURLAction>(page));
             // rfind from position 0 can match at the start alone, so this means "begins with
             // http" and takes https too.
             EXPECT_EQ(url.rfind("http", 0), 0u) << page << ": " << url;
         }
     }},
    {"CResourceManager::IsNewVersion",
     [](ServiceRowTest&) {
         CResourceManager* resources = CResourceManager::mpInstance;
         ASSERT_NE(resources, nullptr);
         // The saved version stays at 4 while the server's goes from 5 to 4 to 3. Only a higher
         // number counts as new, so a server that has gone back does not set off a download.
         tSaveData::Instance()->SetResourceVersion(4);
         tUserStatus::Instance()->mServerResourceVersion = 5;
         EXPECT_TRUE(resources->IsNewVersion());
         tUserStatus::Instance()->mServerResourceVersion = 4;
         EXPECT_FALSE(resources->IsNewVersion());
         tUserStatus::Instance()->mServerResourceVersion = 3;
         EXPECT_FALSE(resources->IsNewVersion());
     }},
};

// Adds nothing to the fixture; a class of its own gives these rows their own suite, apart from
// others built on ServiceRowTest.
class GameDataServices : public ServiceRowTest {};

TEST_P(GameDataServices, Row) {
    // An ASSERT that fails inside a row leaves the row's lambda; nothing follows it here, so the
    // test ends with the failure recorded.
    GetParam().mCheck(*this);
}

// Makes one test of each row, so a failing row is reported by itself and the others still run.
INSTANTIATE_TEST_SUITE_P(ScreensGameData, GameDataServices, ::testing::ValuesIn(kRows),
                         services_test::RowName);

}  // namespace
