// The quest path's lists on the real scene stack against the in-process dev server: the quest tab, the
// map, area and rank lists and the way to the helper choice, the rows' rules (order, tags, keys,
// terms, stamina), the area list's announcements and its leaving when the map has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "HomeFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CGameTool.h"
#include "data/tCurveParam.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "data/tQuestParam.h"
#include "data/tUserItem.h"
#include "engine/base/Clock.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "menu/common/CMenuCommonAnnounce.h"
#include "menu/quest/CMenuAreaList.h"
#include "menu/quest/CMenuHelperList.h"
#include "menu/quest/CMenuMapList.h"
#include "menu/quest/CMenuMapUseKeyConfirm.h"
#include "menu/quest/CMenuQusetNewOpen.h"
#include "menu/quest/CMenuRankList.h"
#include "menu/quest/CMenuVsAreaList.h"
#include "menu/quest/CMenuVsUserList.h"
#include "scene/CMenuHomeScene.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUIPlayerStatus.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;

// Walks the quest menus by taps and direct scene changes and checks the rows they build, the ids
// they leave behind and the requests the server received. The tests write player data straight
// into User(), open a list or rebuild it with ReInitialize, and read its rows by name or make
// single rows through SetButtonData. The choices travel down the path in User().mQuestGame: map
// and quest from an area row, the rank from a rank row, then the helper or the rival. Coming back
// to a list matters as much as opening it, so another scene, kAside, is often pushed and popped to
// make the list beneath run its re-entry.
class QuestListsTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        ASSERT_NO_FATAL_FAILURE(GoHome());
    }
    void OpenMapList() {
        ASSERT_TRUE(mHarness->TapWidget("button_quest"));
        ASSERT_TRUE(WaitForScene("menumap"));
        // A list is shown only after its first frame, so tapping or reading right after the scene
        // change would come too early.
        mHarness->StepFrames(2);
    }
    // One lookup for the different list scenes, null if the scene is not found. It runs anew at
    // each call, because lists are popped and remade within a test.
    template <class Scene, class Controller>
    static Controller* Controller_(const char* key) {
        auto* scene = Find<Scene>(key);
        return scene ? scene->GetController() : nullptr;
    }
    CMenuMapList* MapList() { return Controller_<CMenuQuestScene, CMenuMapList>("menumap"); }
    CMenuAreaList* AreaList() { return Controller_<CMenuAreaListScene, CMenuAreaList>("menuarea"); }
    CMenuRankList* RankList() { return Controller_<CMenuRankListScene, CMenuRankList>("menurank"); }
    // The row names of a list, in order, from the row buttons' names.
    static Names RowNames(CMenuQuestListBase* list) {
        // A missing list gives no names, so a comparison with the expected rows fails without a
        // crash.
        Names names;
        if (!list || !list->GetScrollList()) return names;
        for (eng::ui::Panel* row : list->GetScrollList()->GetRows()) {
            names.push_back(RowName(row));
        }
        return names;
    }
    // A row's id sits on its button and not on the row panel. Rows without a button, such as the
    // title, give the panel's own name, hence "panel_title" in the expected lists.
    static std::string RowName(eng::ui::Widget* row) {
        for (eng::Node* child : row->getChildren()) {
            auto* widget = dynamic_cast<eng::ui::Widget*>(child);
            if (widget && dynamic_cast<eng::ui::Button*>(widget)) return widget->getName();
        }
        return row->getName();
    }
    // Rows and dialogs use two label classes, so both are tried. A widget that was not found ends
    // in the fallback text.
    static std::string LabelText(eng::ui::Widget* label) {
        if (auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label)) return bm->getStringValue();
        if (auto* text = dynamic_cast<eng::ui::Label*>(label)) return text->getStringValue();
        return "(not a label)";
    }
    // Stamina now and at most, as the menu frame shows it.
    void SetStamina(int now, int max) {
        // The points are stored together with the time they hold for. The closing assertion makes
        // sure that NowAp gives back exactly the number put in before a row is judged by it.
        // Unlike a plain refresh, this needs the menu frame to exist.
        User().mStatus.mAp = now;
        User().mStatus.mApMax = max;
        User().mStatus.mApTime = static_cast<uint32_t>(eng::Clock::getTime());
        ASSERT_NE(TSingleton<CMenuCommon>::mpInstance, nullptr);
        TSingleton<CMenuCommon>::mpInstance->RefreshStatus();
        ASSERT_EQ(CGameTool::Data::NowAp(), now);
    }
};

TEST_F(QuestListsTest, TheQuestTabLeadsThroughMapAreaAndRankToTheHelperChoice) {
    ASSERT_NO_FATAL_FAILURE(OpenMapList());
    CMenuMapList* maps = MapList();
    ASSERT_NE(maps, nullptr);
    EXPECT_TRUE(maps->isVisible()) << "shown after its first frame";
    ASSERT_NE(maps->GetScrollList(), nullptr);
    EXPECT_FALSE(maps->GetScrollList()->GetRows().empty());
    // A fresh start counts the event maps as chosen last: the list opens at its top.
    EXPECT_TRUE(CGameTool::MenuData::IsLastSelectByEventMap());
    // The tap's result is left open on purpose: the row lies outside the view, and the test is
    // that the scene does not change.
    mHarness->TapWidget("mp0001");
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menumap") << "the story maps are below the view";
    // After a story map it opens at the story maps (the way home starts a new menu session).
    ASSERT_NO_FATAL_FAILURE(GoHome());
    // Written after going home, since that begins a new session, and before the list opens, since
    // the mark decides where its view starts.
    CGameTool::MenuData::SetLastSelectMap(false);
    ASSERT_NO_FATAL_FAILURE(OpenMapList());
    Shoot("u6-maplist.png");

    ASSERT_TRUE(mHarness->TapWidget("mp0001"));
    ASSERT_TRUE(WaitForScene("menuarea"));
    mHarness->StepFrames(2);
    ASSERT_NE(AreaList(), nullptr);
    EXPECT_EQ(AreaList()->GetMapId(), "mp0001");
    Shoot("u6-area.png");

    ASSERT_TRUE(mHarness->TapWidget("qu00001"));
    ASSERT_TRUE(WaitForScene("menurank"));
    mHarness->StepFrames(2);
    EXPECT_EQ(User().mQuestGame.mMapId, "mp0001");
    EXPECT_EQ(User().mQuestGame.mQuestId, "qu00001");
    ASSERT_NE(RankList(), nullptr);
    Shoot("u6-rank.png");

    // Filled up to the maximum so that the rank row cannot end in the refill; 50 stands in where
    // the player has no maximum yet.
    SetStamina(User().mStatus.mApMax > 0 ? User().mStatus.mApMax : 50,
               User().mStatus.mApMax > 0 ? User().mStatus.mApMax : 50);
    // Both lists are emptied so that the tap has to send the helper request counted below.
    User().mFriend.mHelperList.clear();
    User().mFriend.mRookieList.clear();
    // A value that is no rank, so that the 0 found afterwards must have been written by the tap.
    User().mQuestGame.mRank = -1;
    ASSERT_TRUE(mHarness->TapWidget("0"));
    ASSERT_TRUE(WaitForScene("menuhelper"));
    EXPECT_EQ(User().mQuestGame.mRank, 0);
    const std::vector<int> actions = ReceivedActions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), 18), 1) << "the helpers were asked for";
    // One of the two lists is enough; the server may fill either.
    EXPECT_FALSE(User().mFriend.mHelperList.empty() && User().mFriend.mRookieList.empty());

    // Filled lists and no battle since: the helper choice opens at once.
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menurank"));
    ASSERT_TRUE(mHarness->TapWidget("0"));
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhelper");
    const std::vector<int> after = ReceivedActions();
    EXPECT_EQ(std::count(after.begin(), after.end(), 18), 1);

    // The helper choice: friends first, the most recently active two leading; a row goes on.
    auto* helperScene = Find<CMenuHelperListScene>("menuhelper");
    ASSERT_NE(helperScene, nullptr);
    CMenuHelperList* helpers = helperScene->GetController();
    ASSERT_NE(helpers, nullptr);
    const auto& offered = helpers->GetCandidates();
    ASSERT_FALSE(offered.empty());
    Shoot("u6-helper.png");
    // The expected order is worked out from the player's own friends. The value is the time gone
    // by since the login, so the smallest one, first after sorting, belongs to the most recently
    // active friend.
    std::vector<uint32_t> friendLogins;
    for (const tFriendListOne& one : User().mFriend.mFriendList) friendLogins.push_back(one.mLoginElapsed);
    std::sort(friendLogins.begin(), friendLogins.end());
    // Checked only with two friends and two candidates, as the indexes below would otherwise run
    // past the end.
    if (friendLogins.size() >= 2 && offered.size() >= 2) {
        EXPECT_EQ(offered[0].mIsFriend, 1);
        EXPECT_EQ(offered[0].mPlayer.mLoginElapsed, friendLogins[0]);
        EXPECT_EQ(offered[1].mPlayer.mLoginElapsed, friendLogins[1]);
    }
    EXPECT_EQ(RowNames(helpers).size(), offered.size() + 1) << "a title and one row a candidate";
    // Copied before the tap, because offered refers to the list's own vector and the tap leads
    // away from that list.
    const std::string first = offered[0].mPlayer.mUserId;
    // By its place: a player in two sources has two rows of one name.
    eng::ui::Widget* firstRow = helpers->GetScrollList()->GetRows().at(1);
    mHarness->Tap(firstRow->convertToWorldSpace(
        eng::Point(firstRow->getSize().width / 2, firstRow->getSize().height / 2)));
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuquestconfirm");
    EXPECT_EQ(User().mQuestGame.mHelperId, first);
    // Choosing a helper leaves no rival set; the duel path does the reverse.
    EXPECT_TRUE(User().mQuestGame.mRivalId.empty());
}

// Makes a friend entry with a fixed level and leader card, and with the id as its name so that row
// texts can be foretold. lastHelped is a point in time, loginElapsed a length of time, so a small
// loginElapsed means recently active.
tFriendListOne Player(const char* id, uint32_t lastHelped, uint32_t loginElapsed) {
    tFriendListOne one;
    one.mUserId = id;
    one.mName = id;
    one.mLevel = 7;
    one.mLeaderCardId = "cd0001";
    one.mHelpValue = lastHelped;
    one.mLoginElapsed = loginElapsed;
    return one;
}

TEST_F(QuestListsTest, TheHelperChoiceDrawsTheMostActiveFriendsFirstThenAtRandom) {
    User().mFriend.mHelperList.clear();
    User().mFriend.mRookieList.clear();
    // By time since login the order is f2 and f4 with 20, f5 with 70, f1 with 500 and f3 with
    // 9000. The tie between f2 and f4 is expected to keep the order of this list.
    User().mFriend.mFriendList = {Player("f1", 0, 500), Player("f2", 0, 20), Player("f3", 0, 9000),
                                  Player("f4", 0, 20), Player("f5", 0, 70)};
    CMenuHelperList* list = CMenuHelperList::create();
    ASSERT_NE(list, nullptr);
    auto ids = [&] {
        Names names;
        for (const auto& one : list->GetCandidates()) names.push_back(one.mPlayer.mUserId);
        return names;
    };
    // Each case begins with no candidates, so that ids() shows just what the one call drew.
    list->ClearCandidates();
    list->ChoiceByFriend(3, 86400);
    Names drawn = ids();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], "f2");
    EXPECT_EQ(drawn[1], "f4");
    // Two places go to the most active friends and the third is drawn from the rest, so f5 has no
    // claim to it although its time is the next smallest.
    EXPECT_TRUE(drawn[2] == "f1" || drawn[2] == "f3" || drawn[2] == "f5") << drawn[2];

    list->ClearCandidates();
    // With room for one there is no random place: the leader of the order is taken.
    list->ChoiceByFriend(1, 86400);
    EXPECT_EQ(ids(), (Names{"f2"}));

    // Taken as helper an hour ago with a day to wait: not offered.
    const uint32_t now = static_cast<uint32_t>(list->GetTimeStamp());
    // f1 has waited 3600 of the 86400 asked for and drops out, although its 5 would put it ahead
    // of f2 with 50. f2 has waited exactly 86400. The earlier friends had 0 as their last time and
    // so were long rested.
    User().mFriend.mFriendList = {Player("f1", now - 3600, 5), Player("f2", now - 86400, 50)};
    list->ClearCandidates();
    list->ChoiceByFriend(3, 86400);
    EXPECT_EQ(ids(), (Names{"f2"})) << "equal to the wait counts as rested";

    // Two near-level players with room for four: both, in some order, as others.
    list->ClearCandidates();
    // Four is an upper limit: with two players given, the call stops at two and repeats nobody.
    list->ChoiceByList({Player("h1", 0, 0), Player("h2", 0, 0)}, 4);
    drawn = ids();
    // The order is random, so both sides are compared sorted.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (Names{"h1", "h2"}));

    // The friendship points a row shows; a leader card that cannot be made leaves the row without it.
    tUIScrollButtonItemData row;
    // The second member marks a friend: 1 gives 20 points, and the 0 used further down gives 5.
    ASSERT_TRUE(list->SetButtonData(row, CMenuQuestListBase::tChoiceHelperOne{Player("f9", 0, 0), 1}));
    EXPECT_EQ(row.mText[3], "友情ポイント 20");
    EXPECT_EQ(row.mText[0], "f9(ランク 7)");
    EXPECT_NE(row.mpIconWidget, nullptr);
    EXPECT_TRUE(row.mIsIconLongTap);
    // cd9999 has no card, so whatever the row takes from the card stays away: the icon, its long
    // press, the second text and the parameter text. The row itself is still made.
    tFriendListOne stranger = Player("p1", 0, 0);
    stranger.mLeaderCardId = "cd9999";
    tUIScrollButtonItemData bare;
    ASSERT_TRUE(list->SetButtonData(bare, CMenuQuestListBase::tChoiceHelperOne{stranger, 0}));
    EXPECT_EQ(bare.mText[3], "友情ポイント 5");
    EXPECT_EQ(bare.mpIconWidget, nullptr);
    EXPECT_FALSE(bare.mIsIconLongTap);
    EXPECT_TRUE(bare.mText[1].empty());
    EXPECT_TRUE(bare.mParamText.empty());
}

TEST_F(QuestListsTest, MapRowsFollowTheirKeyTermAndWeekdayRules) {
    ASSERT_NO_FATAL_FAILURE(OpenMapList());
    // A Saturday, so that the weekend key map is in its days.
    eng::Clock::setTime(eng::Clock::getTime() + 86400.0);
    CMenuMapList* maps = MapList();
    ASSERT_NE(maps, nullptr);
    // The clock was moved after the list had opened, so it is rebuilt under the new day. Now is
    // then read from the list, so that the cases below and the row rules count from the same
    // moment.
    ASSERT_TRUE(maps->ReInitialize(nullptr));
    const uint32_t now = static_cast<uint32_t>(maps->GetTimeStamp());
    const tConstParam* keyTime = tConstParam::Find("it0011");
    ASSERT_NE(keyTime, nullptr);
    // How long a used key keeps its map open, counted like the time stamps. A key used at now -
    // hold is at its very last moment and still counts; one unit earlier is over.
    const uint32_t hold = static_cast<uint32_t>(keyTime->Value());
    // One map entry and what becomes of it: when its key was used, how many keys the player owns,
    // whether it gets a row at all, and that row's tag, second text and picture.
    struct Case {
        const char* what;
        const char* map;
        uint32_t keyUse;
        int32_t keys;
        bool listed;
        int tag;
        const char* text2;
        const char* icon;
    };
    // mp0012 goes through three states: open with tag 0 while the key time lasts, no row once it
    // is over and the player has no key, and tag 1 with the key count when two keys are left. The
    // last two cases have no row whatever the keys.
    const Case cases[] = {
        {"key time ends now: open", "mp0012", now - hold, 0, true, 0, "", "que00.png"},
        {"key time over, no keys", "mp0012", now - hold - 1, 0, false, 0, "", ""},
        {"key time over, two keys", "mp0012", now - hold - 1, 2, true, 1, "所持数 2", "que02.png"},
        {"every day", "mp0016", 0, 0, true, 0, "", "que00.png"},
        {"out of its term", "mp0020", 0, 0, false, 0, "", ""},
        {"no master record", "mp9999", 0, 0, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole item list is replaced, so no key count carries over from the case before.
        User().mItem.mItemList = {tUserItemOne{"it0011", c.keys}};
        tMapListOne entry;
        entry.mMapId = c.map;
        entry.mKeyUseTime = c.keyUse;
        tUIScrollButtonItemData row;
        // SetButtonData returns false for a map that must not be listed; the row's contents mean
        // nothing then, so the loop goes on to the next case.
        ASSERT_EQ(maps->SetButtonData(row, entry), c.listed);
        if (!c.listed) continue;
        EXPECT_EQ(row.mName, c.map);
        EXPECT_EQ(row.mTag, c.tag);
        EXPECT_EQ(row.mText[1], c.text2);
        EXPECT_EQ(row.mIconPicture, c.icon);
        if (std::string(c.map) == "mp0016") {
            EXPECT_EQ(row.mText[3], "毎日開催");
        }
    }
}

TEST_F(QuestListsTest, StaminaTagsByCostAndARankShortOfStaminaAsksForARefillUntilItIsRefilled) {
    ASSERT_NO_FATAL_FAILURE(OpenMapList());
    ASSERT_NO_FATAL_FAILURE(SetStamina(8, 30));
    struct Case {
        unsigned cost;
        int tag;
        bool touchable;
    };
    // With 8 points of at most 30, a cost up to 8 gives tag 0, a cost above that and up to 30
    // gives tag 2, still touchable because a refill can cover it, and 40 gives tag 3 with the row
    // dimmed and dead. The costs 8 and 30 test both limits.
    for (const Case& c :
         {Case{12, 2, true}, Case{5, 0, true}, Case{40, 3, false}, Case{8, 0, true}, Case{30, 2, true}}) {
        SCOPED_TRACE(c.cost);
        tUIScrollButtonItemData row;
        CMenuQuestListBase::ApplyStaminaTest(row, c.cost);
        EXPECT_EQ(row.mTag, c.tag);
        EXPECT_EQ(row.mIsTouchEnable, c.touchable);
        EXPECT_EQ(row.mIsBright, c.touchable);
    }

    // Rank 0 of qu00001 costs 5: short with 3, its tag stays, the live value decides each press.
    ASSERT_NO_FATAL_FAILURE(SetStamina(3, 30));
    // Opened while the player has 3 points, so the row for rank 0 is built as one that is short.
    ASSERT_TRUE(Scenes()->_State("menurank",
                                 CMenuRankList::CInitializeData::create("mp0001", "qu00001", false), true));
    mHarness->StepFrames(1);
    ASSERT_TRUE(mHarness->TapWidget("0"));
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuquest_aprecovery");
    // Returns to the rank list while the stamina is still 3 and raises it to 10 only afterwards.
    // The row built as short must now lead on, since 10 covers the cost of 5.
    Scenes()->_PopRepeatStable("menurank", nullptr);
    ASSERT_NO_FATAL_FAILURE(SetStamina(10, 30));
    // One helper in the list keeps the server out of it, so the choice opens within the two
    // frames.
    tFriendListOne helper;
    helper.mUserId = "10000002";
    User().mFriend.mHelperList = {helper};
    ASSERT_TRUE(mHarness->TapWidget("0"));
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhelper");
}

TEST_F(QuestListsTest, AreaRowsComeLastFirstAndABossAreaNeedsItsCountAndHasOneRank) {
    // The player may not own this map yet. A new entry is added then, and the pointer is taken
    // from the vector after the push, which could have moved its elements.
    tMapListOne* map = User().mMapList.FindMap("mp0002");
    if (!map) {
        tMapListOne added;
        added.mMapId = "mp0002";
        User().mMapList.mStoryMapList.push_back(added);
        map = &User().mMapList.mStoryMapList.back();
    }
    map->mQuestList.clear();
    // The middle quest has no master record and must vanish from the rows; the other two then show
    // the reversed order.
    for (const char* id : {"qu00003", "qu09999", "qu00041"}) {
        tQuestOne quest;
        quest.mQuestId = id;
        quest.mRankList = {tQuestRankOne{0}, tQuestRankOne{1}};
        map->mQuestList.push_back(quest);
    }
    // With none of the boss count the area has no boss row; this is the first half of the rule.
    map->mBossHaveNum = 0;
    ASSERT_TRUE(Scenes()->_State("menuarea", CMenuAreaList::CInitializeData::create("mp0002"), true));
    mHarness->StepFrames(1);
    ASSERT_NE(AreaList(), nullptr);
    EXPECT_EQ(RowNames(AreaList()), (Names{"panel_title", "qu00041", "qu00003"}))
        << "the row without a record goes";

    // Fetched again and not kept across the scene change, because the pointer goes into a vector
    // owned by the player data.
    map = User().mMapList.FindMap("mp0002");
    // One reaches the count this area asks for, so the rebuild adds qu00005 at the end. That quest
    // is not in the map's quest list: its row comes from the count alone.
    map->mBossHaveNum = 1;
    map->mBossClear = 0;
    ASSERT_TRUE(AreaList()->ReInitialize(nullptr));
    EXPECT_EQ(RowNames(AreaList()), (Names{"panel_title", "qu00041", "qu00003", "qu00005"}));

    ASSERT_TRUE(mHarness->TapWidget("qu00005"));
    ASSERT_TRUE(WaitForScene("menurank"));
    ASSERT_NE(RankList(), nullptr);
    // The title and a single rank, named "0" like an ordinary lowest rank.
    ASSERT_EQ(RowNames(RankList()).size(), 2u);
    EXPECT_EQ(RowNames(RankList())[1], "0");
    tUIScrollButtonItemData row;
    // Built directly to read its contents. With false as the last argument the row carries the new
    // mark.
    ASSERT_TRUE(RankList()->SetButtonData_BossRank(row, tQuestParam::Find("qu00005"), false));
    EXPECT_EQ(row.mText[0], "ボス級");
    EXPECT_TRUE(row.mIsNew);

    // The ordinary quest: its ranks, last first.
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menuarea"));
    ASSERT_TRUE(mHarness->TapWidget("qu00003"));
    ASSERT_TRUE(WaitForScene("menurank"));
    // The quest was given the ranks 0 and 1 in this order, so reversed the list starts with "1".
    EXPECT_EQ(RowNames(RankList()), (Names{"panel_title", "1", "0"}));
}

TEST_F(QuestListsTest, TheAreaListsReEntryShowsOneGroupOfNoticesAtATime) {
    ASSERT_TRUE(Scenes()->_State("menuarea", CMenuAreaList::CInitializeData::create("mp0001"), true));
    mHarness->StepFrames(1);
    // Cleared so that a pending notice plays no part in what the re-entry shows.
    User().mStatus.mIsNoticePending = false;
    // Finds the open notices by their titles: it walks the scene stack, skips scenes of another
    // kind or without a dialog, and notes each matching index of the title table. Two notices of
    // one group therefore give two numbers, in stack order.
    auto announced = [] {
        std::vector<int> kinds;
        for (CSceneBase* scene : Scenes()->GetStack()) {
            auto* host = dynamic_cast<CMenuCommonAnnounceScene*>(scene);
            if (!host || !host->GetController() || !host->GetController()->GetDialog()) continue;
            const std::string title = LabelText(host->GetController()->GetDialog()->GetWidgetByName(
                CAppModalUI2::GetLabelName(CAppModalUI2::kLabelTitle)));
            for (int i = 0; i < kCommonAnnounceNum; ++i) {
                if (title == gCommonAnnounce_Title[i]) kinds.push_back(i);
            }
        }
        return kinds;
    };
    struct Case {
        const char* quest;
        int32_t count;
        std::vector<int> kinds;
    };
    // qu00012 announces kinds 0 and 2 together and qu00036 kind 1, but only with a count of 0; the
    // same qu00012 with a count of 1 is silent, and qu00001 has nothing to announce.
    for (const Case& c : {Case{"qu00012", 0, {0, 2}}, Case{"qu00036", 0, {1}}, Case{"qu00012", 1, {}},
                          Case{"qu00001", 0, {}}}) {
        SCOPED_TRACE(std::string(c.quest) + " " + std::to_string(c.count));
        // Takes away the notices of the previous case, which would otherwise be found again.
        Scenes()->_PopRepeatStable("menuarea", nullptr);
        // Set after that pop, since a re-entry uses these values up and would empty them before
        // the case has begun.
        User().mMapList.mFirstClearQuestId = c.quest;
        User().mMapList.mFirstClearNum = c.count;
        // Pushing and popping a scene makes the list run its re-entry, and that is where the
        // first-clear values are read.
        Scenes()->_State(home_testing::kAside, nullptr, true);
        Scenes()->_PopStable(nullptr);
        EXPECT_EQ(announced(), c.kinds);
        // Used up by one re-entry, whether or not a notice came of it, so the same clear is not
        // announced again.
        EXPECT_TRUE(User().mMapList.mFirstClearQuestId.empty());
        EXPECT_EQ(User().mMapList.mFirstClearNum, 0);
        if (c.kinds.empty()) {
            EXPECT_EQ(mHarness->App().CurrentScene(), "menuarea") << "rebuilt in place";
        }
    }

    // A new ship part and a new map: the part notice first, the map notice next time.
    Scenes()->_PopRepeatStable("menuarea", nullptr);
    // Both are set at once to test the order. The first re-entry takes the part and leaves the map
    // id alone; closing that notice enters the list again, and only then is the map id used.
    User().mShip.mNewShipOpenId = "pt0001";
    User().mQuestGame.mNewMapId = "mp0002";
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_PopStable(nullptr);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menushippowerupnewopen");
    EXPECT_TRUE(User().mShip.mNewShipOpenId.empty());
    Scenes()->_PopStable(nullptr);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuquestnewopen");
    EXPECT_EQ(Scenes()->SearchScene("menuarea"), nullptr) << "the notice took the list's place";
    EXPECT_TRUE(User().mQuestGame.mNewMapId.empty());
}

TEST_F(QuestListsTest, AnAreaListWhoseMapHasGoneLeavesAndTheToBattleMarkerLeavesItAlone) {
    ASSERT_TRUE(Scenes()->_State("menuarea", CMenuAreaList::CInitializeData::create("mp0001"), true));
    mHarness->StepFrames(1);
    User().mStatus.mIsNoticePending = false;
    // Counted while the map is still there, to compare with after the attempted rebuild.
    const size_t rows = AreaList()->GetScrollList()->GetRows().size();
    User().mMapList.mStoryMapList.clear();
    // The marker says that the stack is being cut back on the way to a battle. ReInitialize then
    // returns false and does nothing, even though the map is gone; the ordinary re-entry that
    // follows is the one that removes the list.
    EXPECT_FALSE(AreaList()->ReInitialize(CMenuQuestListBase::CToBattleParam::create()));
    EXPECT_EQ(AreaList()->GetScrollList()->GetRows().size(), rows) << "untouched on the way into a battle";
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_PopStable(nullptr);
    EXPECT_EQ(Scenes()->SearchScene("menuarea"), nullptr);

    // The back key of a list pops it.
    ASSERT_NO_FATAL_FAILURE(OpenMapList());
    Scenes()->_State("menurank", CMenuRankList::CInitializeData::create("mp0001", "qu00001", false), true);
    ASSERT_EQ(mHarness->App().CurrentScene(), "menurank");
    // Goes through the application, so it also checks that the key reaches the scene on top;
    // elsewhere the controller's own handler is called.
    mHarness->App().PressBack();
    EXPECT_EQ(mHarness->App().CurrentScene(), "menumap");
}

TEST_F(QuestListsTest, AKeyMapRowOpensTheKeyConfirmWhoseOkSendsTheKeyRequestAndShowsTheOpeningMessage) {
    ASSERT_NO_FATAL_FAILURE(OpenMapList());
    // Two keys, so the locked map can be opened.
    User().mItem.mItemList = {tUserItemOne{"it0011", 2}};
    // Calls what a press on the row would call, with the tag of a locked map, so it does not
    // matter whether that row is listed or in view today.
    MapList()->callbackCommandExec("mp0012", CMenuQuestListBase::kTagKeyLocked);
    mHarness->StepFrames(2);
    ASSERT_EQ(mHarness->App().CurrentScene(), "menumapusekeyconfirm");
    auto* scene = Find<CMenuMapUseKeyScene>("menumapusekeyconfirm");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetController(), nullptr);
    ASSERT_NE(scene->GetController()->GetDialog(), nullptr);
    EXPECT_EQ(LabelText(scene->GetController()->GetDialog()->GetWidgetByName(
                  CAppModalUI2::GetLabelName(CAppModalUI2::kLabel1))),
              "鍵を使用して 週末の宝島 を\n開放します");
    Shoot("u6-usekey.png");
    scene->GetController()->CallbackReleaseButton_OK(nullptr);
    // Checked without a frame in between: the map id is stored by the press itself and not by the
    // server's answer.
    EXPECT_EQ(User().mMapList.mUseKeyMapId, "mp0012");
    // Waits until the server has received the key request, which goes out some frames after the
    // press.
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<int> actions = ReceivedActions();
        return std::count(actions.begin(), actions.end(), 17) == 1;
    }));

    // The close goes back to the map list.
    Scenes()->_PopRepeatStable("menumap", nullptr);
    // Opened directly with the map id, which takes the same place as the press on the locked row
    // before.
    Scenes()->_State("menumapusekeyconfirm", CMenuMapUseKeyConfirm::CInitializeData::create("mp0012"), true);
    Find<CMenuMapUseKeyScene>("menumapusekeyconfirm")->GetController()->CallbackReleaseButton_Close(nullptr);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menumap");
}

TEST_F(QuestListsTest, TheNewMapNoticeNamesTheMapAndWithoutOneLeavesByItself) {
    User().mQuestGame.mNewMapId = "mp0002";
    // Puts a known scene under the notice, so that the test can tell where leaving it leads.
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_State("menuquestnewopen", nullptr, true);
    mHarness->StepFrames(2);
    auto* scene = Find<CMenuQuestNewOpenScene>("menuquestnewopen");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetController(), nullptr);
    ASSERT_NE(scene->GetController()->GetDialog(), nullptr);
    EXPECT_EQ(LabelText(scene->GetController()->GetDialog()->GetWidgetByName(
                  CAppModalUI2::GetLabelName(CAppModalUI2::kLabel1))),
              "嵐の岬が\n開放されました");
    mHarness->StepFrames(30);
    Shoot("u6-newmap.png");
    scene->GetController()->callbackReleaseButton_OK(nullptr);
    EXPECT_EQ(mHarness->App().CurrentScene(), home_testing::kAside);

    // This map has no master record, so there is nothing to name. The notice has to go within the
    // three frames without a press, as there is no button to press.
    User().mQuestGame.mNewMapId = "mp9999";
    Scenes()->_State("menuquestnewopen", nullptr, true);
    mHarness->StepFrames(3);
    EXPECT_EQ(mHarness->App().CurrentScene(), home_testing::kAside) << "no dialog, no stuck screen";
}

// A node's box in world space.
eng::Rect WorldBox(const eng::Node* node) {
    // A bounding box is given in the parent's coordinates, so the parent does the conversion; the
    // node itself would apply its own position a second time.
    const eng::Rect box = node->boundingBox();
    const eng::Node* parent = node->getParent();
    // A node without a parent is in the outermost space already.
    if (!parent) return box;
    // Two opposite corners are converted and the size is taken from their distance, so the scale
    // of the nodes above goes into width and height. This holds for boxes that are not rotated.
    const eng::Point low = parent->convertToWorldSpace(box.origin);
    const eng::Point high = parent->convertToWorldSpace(
        eng::Point(box.origin.x + box.size.width, box.origin.y + box.size.height));
    return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Every shown widget of a tree with an area, parents first.
void ShownWidgets(eng::ui::Widget* widget, std::vector<eng::ui::Widget*>& out) {
    // A hidden widget ends the walk for its whole branch, as its children are not shown either.
    if (!widget || !widget->isVisible()) return;
    // A widget without an area is left out itself, but its children are still visited, since a
    // mere holder can carry visible parts.
    if (widget->getSize().width > 0.0f && widget->getSize().height > 0.0f) out.push_back(widget);
    // A child that is no widget casts to null and ends there, so what hangs below it is not
    // collected.
    for (eng::Node* child : widget->getChildren()) ShownWidgets(dynamic_cast<eng::ui::Widget*>(child), out);
}

// The row button of that name in a list, or null.
eng::ui::Widget* RowButton(CMenuQuestListBase* list, const std::string& name) {
    // Gives the button and not the row, because the tag to be checked is on the button.
    if (!list || !list->GetScrollList()) return nullptr;
    for (eng::ui::Panel* row : list->GetScrollList()->GetRows()) {
        for (eng::Node* child : row->getChildren()) {
            auto* button = dynamic_cast<eng::ui::Button*>(child);
            if (button && button->getName() == name) return button;
        }
    }
    return nullptr;
}

TEST_F(QuestListsTest, DuelQuestsAskForTheirRivalsOnceUntilABattleAndARivalOpensTheConfirm) {
    // A duel map made by hand, with three known quests and one, qu89999, without a master record.
    tMapListOne duel;
    duel.mMapId = "mp8001";
    for (const char* id : {"qu80010", "qu80011", "qu80012", "qu89999"}) {
        tQuestOne quest;
        quest.mQuestId = id;
        duel.mQuestList.push_back(quest);
    }
    User().mMapList.mEventMapList.push_back(duel);
    // Without stored rivals the first choice has to ask the server, which makes the request counts
    // below certain.
    User().mFriend.ClearRaivalData();
    ASSERT_NO_FATAL_FAILURE(SetStamina(8, 30));
    ASSERT_TRUE(Scenes()->_State("menuvsarea", CMenuVsAreaList::CInitializeData::create("mp8001"), true));
    mHarness->StepFrames(2);
    auto vsArea = [] { return Controller_<CMenuVsAreaListScene, CMenuVsAreaList>("menuvsarea"); };
    ASSERT_NE(vsArea(), nullptr);
    // Last first; a quest without a master record has no row.
    EXPECT_EQ(RowNames(vsArea()), (Names{"panel_title", "qu80012", "qu80011", "qu80010"}));
    struct Case {
        const char* quest;
        int tag;
    };
    // Read against 8 points of at most 30: qu80011 is within reach now, qu80010 needs a refill
    // first and qu80012 costs more than the maximum.
    for (const Case& c : {Case{"qu80010", 2}, Case{"qu80011", 0}, Case{"qu80012", 3}}) {
        SCOPED_TRACE(c.quest);
        eng::ui::Widget* button = RowButton(vsArea(), c.quest);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), c.tag);
    }
    Shoot("u6-vsarea.png");
    // The list's back button stays clear of the status bar above the list.
    eng::ui::Button* back = vsArea()->GetScrollList()->GetBackButton();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    CUIPlayerStatus* status = TSingleton<CMenuCommon>::mpInstance->GetPlayerStatus();
    ASSERT_TRUE(status && status->GetWidget());
    std::vector<eng::ui::Widget*> bar;
    // Starts at the children, so the bar's root widget does not count as something in the way.
    for (eng::Node* child : status->GetWidget()->getChildren())
        ShownWidgets(dynamic_cast<eng::ui::Widget*>(child), bar);
    // With no widgets found the loop below would pass without having compared anything.
    ASSERT_FALSE(bar.empty());
    for (eng::ui::Widget* widget : bar)
        EXPECT_FALSE(WorldBox(back).intersectsRect(WorldBox(widget))) << widget->getName();

    // Tag 2 and still short: the stamina refill, nothing stored.
    User().mQuestGame.mQuestId.clear();
    // The quest id was emptied before the tap, so finding it still empty shows that a refused
    // choice leaves no trace.
    ASSERT_TRUE(mHarness->TapWidget("qu80010"));
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuquest_aprecovery");
    EXPECT_TRUE(User().mQuestGame.mQuestId.empty());
    Scenes()->_PopRepeatStable("menuvsarea", nullptr);

    // The first choice asks the server for the rivals, the second finds them.
    User().mQuestGame.mRank = 3;
    // The rank was set to 3 beforehand; the 0 expected later shows that the duel path writes its
    // own rank over one left from an ordinary quest.
    ASSERT_TRUE(mHarness->TapWidget("qu80011"));
    ASSERT_TRUE(WaitForScene("menuvsuser"));
    mHarness->StepFrames(2);
    // Counts the rival requests since the start of the test, so a repeated choice that sends
    // nothing leaves the number as it was.
    auto rivalsOf = [&] {
        const std::vector<int> actions = ReceivedActions();
        return std::count(actions.begin(), actions.end(), 37);
    };
    EXPECT_EQ(rivalsOf(), 1);
    EXPECT_EQ(User().mQuestGame.mMapId, "mp8001");
    EXPECT_EQ(User().mQuestGame.mQuestId, "qu80011");
    EXPECT_EQ(User().mQuestGame.mRank, 0);
    auto vsUser = [] { return Controller_<CMenuVsUserListScene, CMenuVsUserList>("menuvsuser"); };
    ASSERT_NE(vsUser(), nullptr);
    const auto& rivals = vsUser()->GetCandidates();
    ASSERT_FALSE(rivals.empty());
    Names expected{"panel_title", "panel_category"};
    // Built from the candidates in reverse, because their order is random or up to the server
    // while the rows are sure to run against it.
    for (auto it = rivals.rbegin(); it != rivals.rend(); ++it) expected.push_back(it->mPlayer.mUserId);
    EXPECT_EQ(RowNames(vsUser()), expected) << "title, category, the rivals last first";
    for (const auto& rival : rivals) EXPECT_EQ(rival.mIsFriend, 0);
    Shoot("u6-vsuser.png");
    // A rival's wins and losses.
    tFriendListOne fought;
    fought.mUserId = "r1";
    fought.mName = "r1";
    fought.mLeaderCardId = "cd0001";
    // Losses are not stored: 12 fights with 5 wins leave the 7 that the third text shows.
    fought.mVsBattleNum = 12;
    fought.mVsWinNum = 5;
    tUIScrollButtonItemData row;
    ASSERT_TRUE(vsUser()->SetButtonData2(row, CMenuQuestListBase::tChoiceHelperOne{fought, 0}));
    EXPECT_EQ(row.mText[1], "5勝");
    EXPECT_EQ(row.mText[2], "7敗");

    // The way back does not touch the stored rivals, so the second choice opens within two frames
    // and the count stays at 1.
    vsUser()->KeyBackClicked();
    ASSERT_TRUE(WaitForScene("menuvsarea"));
    ASSERT_TRUE(mHarness->TapWidget("qu80011"));
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuvsuser");
    EXPECT_EQ(rivalsOf(), 1) << "the stored rivals are reused";

    // A rival goes on to the confirmation in place of a helper.
    const std::string rival = vsUser()->GetCandidates().back().mPlayer.mUserId;
    // A helper is planted to show that choosing a rival clears it. The rival is the last
    // candidate, which is the first row under the headings and so in view for the tap.
    User().mQuestGame.mHelperId = "10000002";
    ASSERT_TRUE(mHarness->TapWidget(rival));
    ASSERT_TRUE(WaitForScene("menuquestconfirm"));
    EXPECT_EQ(User().mQuestGame.mRivalId, rival);
    EXPECT_TRUE(User().mQuestGame.mHelperId.empty());

    // After a battle the rivals are asked for again.
    CGameTool::MenuData::BattleBegin();
    // Coming back with the battle mark set makes the list clear the mark and give up the stored
    // rivals, so the next choice sends a second request.
    Scenes()->_PopRepeatStable("menuvsarea", nullptr);
    mHarness->StepFrames(2);
    EXPECT_FALSE(CGameTool::MenuData::IsBackFromBattle());
    ASSERT_TRUE(mHarness->TapWidget("qu80011"));
    ASSERT_TRUE(WaitForScene("menuvsuser"));
    EXPECT_EQ(rivalsOf(), 2);

    // The to-battle marker leaves the list alone; a map gone from the player's list pops it.
    Scenes()->_PopRepeatStable("menuvsarea", nullptr);
    EXPECT_FALSE(vsArea()->ReInitialize(CMenuQuestListBase::CToBattleParam::create()));
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuvsarea");
    // Removes the duel map pushed at the start. The next re-entry finds no such map and takes the
    // list off the stack.
    User().mMapList.mEventMapList.pop_back();
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_PopStable(nullptr);
    mHarness->StepFrames(2);
    EXPECT_EQ(Scenes()->SearchScene("menuvsarea"), nullptr);
    // Both lists need their start data; without it create gives null and no half-made list.
    EXPECT_EQ(CMenuVsAreaList::create(nullptr), nullptr);
    EXPECT_EQ(CMenuVsUserList::create(nullptr), nullptr);
}

}  // namespace
