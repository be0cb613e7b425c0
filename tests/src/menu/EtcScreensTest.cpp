// The Etc menu's pages over the real scene stack against the dev server, on the gles2 harness: the Etc
// top's friend badge and its thirteen buttons. Screenshots go to BRIVEL_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EtcFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CStartup.h"
#include "data/tQuestGameData.h"
#include "effect/CCard.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CFriendDetailInfo.h"
#include "menu/etc/CMenuEtc.h"
#include "menu/etc/CMenuEtcFriend.h"
#include "menu/etc/CMenuEtcFriendAgreeList.h"
#include "menu/etc/CMenuEtcFriendDelete.h"
#include "menu/etc/CMenuEtcFriendDetail.h"
#include "menu/etc/CMenuEtcFriendDetailButton2.h"
#include "menu/etc/CMenuEtcFriendDialog.h"
#include "menu/etc/CMenuEtcFriendPermission.h"
#include "menu/etc/CMenuEtcFriendRequest.h"
#include "menu/etc/CMenuEtcFriendSearch.h"
#include "menu/etc/CMenuEtcItem.h"
#include "menu/etc/CMenuEtcPresent.h"
#include "menu/etc/CMenuFriendSort.h"
#include "menu/etc/CMenuWebView.h"
#include "scene/CMenuEtcScene.h"
#include "scene/CMenuHomeScene.h"
#include "ui/common/CUIScrollButtonList.h"
#include "ui/etc/CUIEtcFiendDetailBase.h"
#include "ui/etc/CUIEtcFriend.h"
#include "ui/etc/CUIEtcFriendDetail.h"
#include "ui/etc/CUIEtcPresent.h"
#include "ui/etc/CUIEtcTop.h"

namespace {

using etc_testing::EtcFixture;
using home_testing::kSeedUserId;
using home_testing::Names;

// Tests the Etc menu's pages through three fixtures. EtcScreensTest supplies builders for friend
// entries and readers that turn list rows into names and texts; PresentBoxTest and FriendPopUpTest
// derive from it and add the steps of the present box and the friend dialogs. Client data is often
// written directly through User() or Friends() before a page opens, while tests of requests go
// through the dev server and read its request log. A page covered by another scene refreshes when
// it returns to the front, so tests push and pop a side scene to trigger that.
constexpr const char* kSelect = "Sound/se/SE_SELECT.mp3";

// Unlike a fixture that starts at home, this one stops once the player is loaded, and each test
// pushes the scenes it needs.
class EtcScreensTest : public EtcFixture {
protected:
    void SetUp() override {
        EtcFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself, and Seed needs
        // the server that the base sets up.
        if (HasFatalFailure()) return;
        // Must come before LoadPlayer: what Seed puts on the server reaches the client through
        // that load.
        Seed();
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
    }
    // What the server holds for the player before the start-up loads it.
    virtual void Seed() {}
    // A reference to the live client data, not a copy: a test changes what the pages show by
    // assigning to its lists.
    static tFriendListData& Friends() { return User().mFriend; }
    // Fills in just the id and the name, enough where requests are merely counted. Use Friend
    // where sorting or the leader matters.
    static tFriendListOne Player(const std::string& id) {
        tFriendListOne one;
        one.mUserId = id;
        one.mName = "申請者" + id;
        return one;
    }
    // Builds a full entry. The level is the player's own and leaderLevel belongs to the leader
    // card. loginElapsed is in seconds since the last login, so 60 is a minute ago and 172800 is
    // two days ago.
    static tFriendListOne Friend(const char* id, int32_t level, const char* leader, int32_t leaderLevel,
                                 uint32_t loginElapsed) {
        tFriendListOne one;
        one.mUserId = id;
        one.mName = std::string("船長") + id;
        one.mLevel = level;
        one.mLeaderCardId = leader;
        one.mLeaderCardLevel = leaderLevel;
        one.mLoginElapsed = loginElapsed;
        return one;
    }
    static Names Ids(const std::vector<tFriendListOne>& list) {
        Names ids;
        for (const tFriendListOne& one : list) ids.push_back(one.mUserId);
        return ids;
    }
    // Looks the scene up by its key and returns its controller, or null when the scene is not
    // found. Callers check the pointer before using the page.
    template <class Scene, class Controller>
    static Controller* Top(const char* key) {
        auto* scene = Find<Scene>(key);
        return scene ? scene->GetController() : nullptr;
    }
    // The rows' button names (user ids; title and category rows give their panel's name).
    static Names RowNames(CMenuQuestListBase* list) {
        Names names;
        // A missing page or list gives an empty result, which then fails the comparison instead of
        // crashing.
        if (!list || !list->GetScrollList()) return names;
        for (eng::ui::Panel* row : list->GetScrollList()->GetRows()) {
            // Starts from the panel's own name and replaces it when a button is found among the
            // direct children. A title row without a button therefore reads panel_title, and a
            // friend's row reads the user id.
            std::string name = row->getName();
            for (eng::Node* child : row->getChildren()) {
                if (auto* button = dynamic_cast<eng::ui::Button*>(child)) name = button->getName();
            }
            names.push_back(name);
        }
        return names;
    }
    // Every label text under a row, in tree order.
    static void Texts(eng::Node* node, Names* out) {
        if (auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(node)) {
            // Empty labels are left out, so a row's expected texts need not list its unused
            // labels. Visibility is not checked: a hidden label with text still counts.
            if (!bm->getStringValue().empty()) out->push_back(bm->getStringValue());
        }
        // Goes down after looking at the node itself, so a parent's text comes before those of its
        // children.
        for (eng::Node* child : node->getChildren()) Texts(child, out);
    }
    static Names RowTexts(CMenuQuestListBase* list, size_t i) {
        Names texts;
        // The checked access throws when the row is missing, which fails the test instead of
        // reading past the end.
        Texts(list->GetScrollList()->GetRows().at(i), &texts);
        return texts;
    }
    void TearDown() override {
        // The sort order is static and shared by both friend lists, so a test that changed it
        // would alter the order the next test starts from.
        CMenuFriendSort::SetSortType(CMenuFriendSort::kSortLogin);
        EtcFixture::TearDown();
    }
    // Eight players: two whose leader is unknown, ties in login time, level and rarity.
    static std::vector<tFriendListOne> SortFixture() {
        // The entries are mixed on purpose so that no expected order equals the given one. f1 and
        // f6 agree in level, leader card and login time and differ in leader level, 5 against 3,
        // so they show the last tie-break.
        return {
            Friend("f1", 10, "cd0001", 5, 600),     // element 1, N, No. 1
            Friend("f2", 80, "cd0003", 1, 172800),  // element 2, N, two days ago
            Friend("u1", 99, "cd9999", 1, 99999),   // unknown leader
            Friend("f3", 20, "cd0011", 30, 600),    // element 1, UR
            Friend("f4", 20, "cd0002", 10, 600),    // element 1, R
            Friend("f5", 20, "cd0007", 1, 60),      // element 2, SR, a minute ago
            Friend("u2", 1, "", 1, 0),              // no leader
            Friend("f6", 10, "cd0001", 3, 600),     // as f1 with a lower leader level
        };
    }
};

TEST_F(EtcScreensTest, TheFriendButtonCountsTheReceivedRequestsAndItsBadgeGoesWhenNoneAreLeft) {
    // The page takes its number from the size of this list, so three entries give the 3 in the
    // button's text.
    Friends().mRequestList = {Player("20000001"), Player("20000002"), Player("20000003")};
    CUIEtcTop* top = OpenEtc();
    ASSERT_NE(top, nullptr);
    eng::ui::Widget* button = top->GetRoot()->getChildByName("button_friend");
    ASSERT_NE(button, nullptr);
    eng::ui::Widget* badge = button->getChildByName("image_new");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(Text(button->getChildByName("text_2")), "3名から申請がきています");
    EXPECT_TRUE(badge->isVisible());
    // A running action is the visible sign of the pulse; being shown is not enough.
    EXPECT_GT(badge->numberOfRunningActions(), 0u) << "the badge pulses";
    Shoot("u16-etc-requests.png");

    // Answered on a page above: the top shows it on its return.
    Friends().mRequestList.clear();
    // Covering the Etc top and uncovering it again stands in for a visit to another page. The
    // refresh happens on that return, not when the list changes.
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_PopStable(nullptr);
    mHarness->StepFrames(2);
    // Read through the pointer taken before, so the page must have updated its widgets in place.
    EXPECT_EQ(Text(button->getChildByName("text_2")), "申請はありません");
    EXPECT_FALSE(badge->isVisible());
    // The pulse must be stopped too, and not merely hidden with the badge.
    EXPECT_EQ(badge->numberOfRunningActions(), 0u);
    Shoot("u16-etc-none.png");
}

TEST_F(EtcScreensTest, EachButtonReachesItsPageAndAnyWordPlaysTheSelectSound) {
    // One button and what a press on it must lead to.
    struct Case {
        const char* button;
        const char* scene;  // the top scene after the press
        int webPage;        // -1: not the web view; else the page and the flag below
        bool script;
        // Where a request scene moves on to when its reply lands within the press's frame.
        const char* answered = nullptr;
    };
    // Twelve rows. The thirteenth button, button_title, leaves the whole menu and so is pressed at
    // the very end, outside this loop.
    const Case cases[] = {
        {"button_friend", "menuetcfriendscene", -1, false},
        {"button_announce", "menuetcnoticescene", -1, false},
        {"button_item", "menuetcitemscene", -1, false},
        {"button_character", "menuetclibcharascene", -1, false},
        {"button_parts", "menuetclibpartsscene", -1, false},
        {"button_help", "menuwebview", CNetworkManager::kUrlHelp, false},
        {"button_link", "menuetcofficialscene", -1, false},
        {"button_option", "menuetcoptionscene", -1, false},
        {"button_name", "menuetcusernamescene", -1, false},
        {"button_serialcode", "menuwebview", CNetworkManager::kUrlAmenity, true},
        {"button_devicecode", "menuetcdevicecodescene_t", -1, false, "menuetcdevicecodescene"},
        {"button_terms", "menuetctermscene", -1, false},
    };
    CUIEtcTop* top = OpenEtc();
    ASSERT_NE(top, nullptr);
    // The stack with the Etc top in front. Each press must add exactly one scene to it.
    const Names below = Stack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        eng::ui::Widget* button = top->GetRoot()->getChildByName(c.button);
        ASSERT_NE(button, nullptr);
        eng::AudioEngine::instance().clearRecord();
        // Tapped without TapWidget's extra frames, so the stack is looked at as early as possible
        // after the press.
        mHarness->Tap(Centre(button));
        Names expected = below;
        expected.push_back(c.scene);
        Names answered = below;
        if (c.answered) answered.push_back(c.answered);
        // Just the transfer-code row has a second allowed result. If its reply came in at once,
        // the stack already ends in the answered scene and the check is skipped; otherwise it must
        // end in the request scene.
        if (!c.answered || Stack() != answered) {
            EXPECT_EQ(Stack(), expected);
        }
        EXPECT_EQ(Effects(), (Names{kSelect}));
        // The web view rows also prove which page was asked for and whether scripts may call back.
        // Of the two, the serial code page alone wants the callback.
        if (c.webPage >= 0) {
            auto* scene = Find<CMenuWebViewScene>(CMenuWebViewScene::kSceneKey);
            ASSERT_TRUE(scene && scene->GetController());
            const CMenuWebView::CParam* param = scene->GetController()->GetParam();
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(param->mUrl,
                      CNetworkManager::GetURL(static_cast<CNetworkManager::nURLAction>(c.webPage)));
            EXPECT_EQ(param->mJavaScriptCallback, c.script);
        }
        // The transfer-code request may move on by itself: back to the top either way.
        ASSERT_TRUE(
            WaitFor([] { return CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone; }));
        // Done after the network is idle, since a reply arriving later could change the stack
        // again under the next case.
        Scenes()->_PopRepeatStable(CMenuEtcScene::kSceneKey, nullptr);
        mHarness->StepFrames(2);
        ASSERT_EQ(Stack(), below);
    }

    // A word naming no button: nothing but the sound.
    eng::AudioEngine::instance().clearRecord();
    // Calls the handler directly with a word no button has, and then with null. Neither may crash
    // or move the stack, yet both play the select sound, hence two entries below.
    Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey)->GetController()->callbackMenu("button_nothing");
    Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey)->GetController()->callbackMenu(nullptr);
    EXPECT_EQ(Stack(), below);
    EXPECT_EQ(Effects(), (Names{kSelect, kSelect}));

    // The Android back key does nothing here.
    Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey)->KeyBackClicked();
    // Two frames give a wrongly pushed or popped scene time to show on the stack.
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), below);

    // Last: the way back to the title.
    mHarness->Tap(Centre(top->GetRoot()->getChildByName("button_title")));
    mHarness->StepFrames(2);
    // The way to the title clears the menu away: the boot scene is in front and the Etc scene is
    // no longer found at all.
    EXPECT_EQ(mHarness->App().CurrentScene(), CStartup::kBootSceneKey);
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcScene::kSceneKey), nullptr);
}

TEST_F(EtcScreensTest, EachSortOrderComparesItsKeysInTurnAndAnUnknownLeaderSortsFirst) {
    struct Case {
        CMenuFriendSort::nSortType type;
        Names order;
    };
    // Friends without a known leader come first in every order. Login then goes from the latest:
    // f5 at 60 seconds, the four at 600, f2 at 172800. Element puts 1 before 2, and the rarer
    // leader first within each. Rank goes by level downwards, so f2 at 80 leads, and f3, f5 and f4
    // at 20 follow as UR, SR and R.
    const Case cases[] = {
        {CMenuFriendSort::kSortLogin, {"u1", "u2", "f5", "f3", "f4", "f6", "f1", "f2"}},
        {CMenuFriendSort::kSortElement, {"u1", "u2", "f3", "f4", "f6", "f1", "f5", "f2"}},
        {CMenuFriendSort::kSortRank, {"u1", "u2", "f2", "f3", "f5", "f4", "f6", "f1"}},
    };
    CMenuFriendSort sorter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The sorter takes its order from this static setting and not from a parameter, so it has
        // to be set before the call.
        CMenuFriendSort::SetSortType(c.type);
        EXPECT_EQ(Ids(sorter.ResultSortList(SortFixture())), c.order);
    }
    // Pressing sort cycles the three orders and comes back.
    CMenuFriendSort::SetSortType(CMenuFriendSort::kSortLogin);
    // Begins with the text of the starting order. Three steps add three more, and the fourth text
    // must equal the first.
    Names texts{CMenuFriendSort::GetSortText()};
    for (int i = 0; i < 3; ++i) {
        CMenuFriendSort::NextSort();
        texts.push_back(CMenuFriendSort::GetSortText());
    }
    EXPECT_EQ(texts, (Names{"ログイン", "属性", "ランク", "ログイン"}));
}

TEST_F(EtcScreensTest, TheFriendTopCountsFriendsAgainstTheLimitAndRequestsAndLeadsToItsThreePages) {
    Friends().mFriendList.clear();
    // All twelve share one id, which does no harm here, because the page counts entries and not
    // different players.
    for (int i = 0; i < 12; ++i) Friends().mFriendList.push_back(Friend("10", 10, "cd0001", 1, 60));
    Friends().mRequestList.clear();
    // The limit depends on the player's own level; at 100 it is 30, which gives the 12 / 30 below.
    User().mStatus.mLevel = 100;  // the rank curve's limit 30
    Scenes()->_State(CMenuEtcFriendScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    auto* holder = Top<CMenuEtcFriendScene, CMenuEtcFriend>(CMenuEtcFriendScene::kSceneKey);
    ASSERT_TRUE(holder && holder->GetPanel());
    eng::ui::Widget* root = holder->GetPanel()->GetRoot();
    eng::ui::Widget* list = root->getChildByName("button_list");
    eng::ui::Widget* agree = root->getChildByName("button_agree");
    EXPECT_EQ(Text(list->getChildByName("text_2")), "あなたのフレンド一覧です ( 12 / 30 )");
    // With no request waiting, the button shows its ordinary description in place of a count.
    EXPECT_EQ(Text(agree->getChildByName("text_2")), "フレンドの申請状況を確認します");
    EXPECT_FALSE(agree->getChildByName("image_new")->isVisible());
    // Every button must start with both marks hidden, whatever the layout sets.
    for (const char* name : CUIEtcFriend::ButtonName) {
        EXPECT_FALSE(root->getChildByName(name)->getChildByName("text_attention")->isVisible()) << name;
        EXPECT_FALSE(root->getChildByName(name)->getChildByName("image_new")->isVisible()) << name;
    }
    Shoot("u16-friend-top.png");

    const Names below = Stack();
    for (int i = 0; i < CUIEtcFriend::kButtonNum; ++i) {
        SCOPED_TRACE(CUIEtcFriend::ButtonName[i]);
        eng::AudioEngine::instance().clearRecord();
        TapWidget(root->getChildByName(CUIEtcFriend::ButtonName[i]));
        // ButtonName and kPageScene are read with the same index, so the two tables have to stay
        // in step.
        EXPECT_EQ(mHarness->App().CurrentScene(), CUIEtcFriend::kPageScene[i]);
        EXPECT_EQ(Effects(), (Names{kSelect}));
        Scenes()->_PopStable(nullptr);
        mHarness->StepFrames(2);
    }
    // Requests came meanwhile: the return shows them.
    Friends().mRequestList = {Player("20000001"), Player("20000002")};
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_PopStable(nullptr);
    // Read straight after the pop, with no frame in between: the return itself refreshes the text
    // and the badge.
    EXPECT_EQ(Text(agree->getChildByName("text_2")), "2名から申請がきています");
    EXPECT_TRUE(agree->getChildByName("image_new")->isVisible());

    // The back button and the back key both leave with the cancel sound.
    eng::AudioEngine::instance().clearRecord();
    TapWidget(root->getChildByName("button_back"));
    EXPECT_EQ(Effects(), (Names{"Sound/se/SE_CANCEL.mp3"}));
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendScene::kSceneKey), nullptr);
    // The back button has just closed the page, so it is opened anew for the back key.
    Scenes()->_State(CMenuEtcFriendScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendScene::kSceneKey), nullptr);
}

TEST_F(EtcScreensTest, BothListsShareTheSortOrderAndARowOpensItsDetailWithThatFriend) {
    // The sort fixture is used again, so the order expected of the page is the one the sorter
    // alone is tested for.
    Friends().mFriendList = SortFixture();
    Friends().mRequestList = {Friend("r1", 5, "cd0001", 1, 86400), Friend("r2", 60, "cd0002", 40, 30)};
    Scenes()->_State(CMenuEtcFriendListScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    auto* friends = Top<CMenuEtcFriendListScene, CMenuEtcFriendList>(CMenuEtcFriendListScene::kSceneKey);
    ASSERT_TRUE(friends && friends->GetScrollList());
    // The title takes row 0, so friend n of the sorted list stands in row n + 1. The login order
    // is expected here because TearDown restores it after each test.
    Names expected{"panel_title", "u1", "u2", "f5", "f3", "f4", "f6", "f1", "f2"};
    EXPECT_EQ(RowNames(friends), expected);
    EXPECT_EQ(RowTexts(friends, 0), (Names{"フレンド一覧"}));
    eng::ui::Button* sort = friends->GetScrollList()->GetSortButton();
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(Text(sort->getChildByName(CMenuEtcFriendList::kSortLabel)), "ログイン");
    Shoot("u16-friend-list.png");

    TapWidget(sort);
    // The button names the order now in use, so one press from login must show element and rebuild
    // the rows.
    EXPECT_EQ(Text(sort->getChildByName(CMenuEtcFriendList::kSortLabel)), "属性");
    EXPECT_EQ(RowNames(friends), (Names{"panel_title", "u1", "u2", "f3", "f4", "f6", "f1", "f5", "f2"}));

    // A row press: the detail of that friend, by its place in the sorted list.
    eng::ui::Widget* row = friends->GetScrollList()->GetRows().at(3);
    TapWidget(row);
    ASSERT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendDetailScene::kSceneKey);
    ASSERT_NE(friends->GetDetailInfo(), nullptr);
    EXPECT_EQ(friends->GetDetailInfo()->mInfo.mUserId, "f3");
    // mDone tells the list and the detail that the action has been carried out. Merely opening the
    // detail must not set it.
    EXPECT_FALSE(friends->GetDetailInfo()->mDone);
    // The friend left meanwhile: the list is rebuilt without it and lets the detail go.
    std::erase_if(Friends().mFriendList, [](const tFriendListOne& one) { return one.mUserId == "f3"; });
    // The friend is already gone from the client data, so the return has to rebuild the rows from
    // there and not reuse the earlier sorted copy.
    Scenes()->_PopStable(nullptr);
    mHarness->StepFrames(2);
    // The list keeps the info while the detail is open and must drop it on return.
    EXPECT_EQ(friends->GetDetailInfo(), nullptr);
    EXPECT_EQ(RowNames(friends), (Names{"panel_title", "u1", "u2", "f4", "f6", "f1", "f5", "f2"}));
    Scenes()->_PopStable(nullptr);

    // The request list opens in the order chosen on the friend list; its rows open the other detail.
    Scenes()->_State(CMenuEtcFriendAgreeListScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    auto* requests =
        Top<CMenuEtcFriendAgreeListScene, CMenuEtcFriendAgreeList>(CMenuEtcFriendAgreeListScene::kSceneKey);
    ASSERT_TRUE(requests && requests->GetScrollList());
    eng::ui::Button* requestSort = requests->GetScrollList()->GetSortButton();
    // A different page, yet it opens with the order chosen on the friend list, because the setting
    // is static.
    EXPECT_EQ(Text(requestSort->getChildByName(CMenuEtcFriendList::kSortLabel)), "属性");
    EXPECT_EQ(RowTexts(requests, 0), (Names{"フレンド契約"}));
    TapWidget(requestSort);  // rank: r2 (60) before r1 (5)
    EXPECT_EQ(RowNames(requests), (Names{"panel_title", "r2", "r1"}));
    Shoot("u16-friend-agreelist.png");
    // Row 1 is r2 after the change to the rank order, as the title again takes row 0.
    TapWidget(requests->GetScrollList()->GetRows().at(1));
    ASSERT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendDetailButton2Scene::kSceneKey);
    EXPECT_EQ(requests->GetDetailInfo()->mInfo.mUserId, "r2");
    Scenes()->_PopStable(nullptr);

    // Empty lists say so.
    Friends().mRequestList.clear();
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_PopStable(nullptr);
    // An empty list still has its title in row 0, and the notice stands in row 1.
    EXPECT_EQ(RowTexts(requests, 1), (Names{"申請はありません。"}));
    Scenes()->_PopStable(nullptr);
    Friends().mFriendList.clear();
    Scenes()->_State(CMenuEtcFriendListScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    // The earlier friend list was popped, so the pointer has to be fetched again from the new
    // scene.
    friends = Top<CMenuEtcFriendListScene, CMenuEtcFriendList>(CMenuEtcFriendListScene::kSceneKey);
    ASSERT_TRUE(friends && friends->GetScrollList());
    EXPECT_EQ(RowTexts(friends, 1), (Names{"フレンドはいません。"}));
}

TEST_F(EtcScreensTest, AFriendRowShowsItsLeaderAndMaxAtTheRaritysTopLevel) {
    // cd0002 is R: top level 40.
    Friends().mFriendList = {Friend("m1", 30, "cd0002", 40, 600), Friend("m2", 30, "cd0002", 39, 600)};
    Scenes()->_State(CMenuEtcFriendListScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    auto* friends = Top<CMenuEtcFriendListScene, CMenuEtcFriendList>(CMenuEtcFriendListScene::kSceneKey);
    ASSERT_TRUE(friends && friends->GetScrollList());
    // The lower leader level sorts first.
    const Names below = RowTexts(friends, 1);
    // The rows are turned round against the fixture: m2 at 39 is in row 1 and m1 at 40 in row 2.
    const Names max = RowTexts(friends, 2);
    // Searched for among all texts of the row, since the row also shows names and other values
    // whose places do not matter here.
    EXPECT_NE(std::find(max.begin(), max.end(), "Lv.MAX"), max.end()) << ::testing::PrintToString(max);
    EXPECT_NE(std::find(below.begin(), below.end(), "Lv.39"), below.end()) << ::testing::PrintToString(below);
    EXPECT_NE(std::find(max.begin(), max.end(), "水夫ルカ"), max.end()) << "the leader's name";
}

TEST_F(EtcScreensTest, TheItemsPageListsSilverCoinsFirstThenEachItemOnceByItsListOrder) {
    // Eight kinds are held and five are listed. Silver coins come first although they are third
    // here, and it0012 stays before it0011 because both have order 11 and equal orders keep the
    // held sequence. it0100, it0010 and it7777 drop out.
    User().mItem.mItemList = {
        {"it0020", 3},   // order 20
        {"it0012", 1},   // order 11, held before the other item of that order
        {"it0001", 50},  // silver coins
        {"it0011", 2},   // order 11
        {"it0003", 7},   // order 3
        {"it0100", 5},   // order -1: never listed
        {"it0010", 0},   // none held
        {"it7777", 1},   // not in the master data
    };
    Scenes()->_State(CMenuEtcItemScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    auto* page = Top<CMenuEtcItemScene, CMenuEtcItem>(CMenuEtcItemScene::kSceneKey);
    ASSERT_TRUE(page && page->GetList());
    std::vector<Names> rows;
    for (eng::ui::Panel* row : page->GetList()->GetRows()) {
        // One list for each row, so the comparison also proves that a count stands beside its own
        // item.
        Names texts;
        Texts(row, &texts);
        rows.push_back(texts);
    }
    const std::vector<Names> expected = {
        {"アイテム"},     {"銀貨", "×50"},  {"無償宝石(無償)", "×7"},
        {"銀の鍵", "×1"}, {"銅の鍵", "×2"}, {"スタミナ回復薬", "×3"},
    };
    EXPECT_EQ(rows, expected);
    Shoot("u16-items.png");

    // The back key leaves (the cancel sound twice, as the page always played it).
    eng::AudioEngine::instance().clearRecord();
    // Leaves through the back key, so the page below has to be opened again for the empty case.
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcItemScene::kSceneKey), nullptr);
    EXPECT_EQ(Effects(), (Names{"Sound/se/SE_CANCEL.mp3", "Sound/se/SE_CANCEL.mp3"}));

    // Nothing to list: the title and the notice only.
    User().mItem.mItemList = {{"it0100", 5}, {"it0001", 0}};
    // The two items now held both fall away, one by its order of -1 and the other by its count of
    // 0, which leaves nothing to list.
    Scenes()->_State(CMenuEtcItemScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    page = Top<CMenuEtcItemScene, CMenuEtcItem>(CMenuEtcItemScene::kSceneKey);
    ASSERT_TRUE(page && page->GetList());
    Names all;
    // All rows are read into one list, which shows that there is nothing besides the title and the
    // notice.
    for (eng::ui::Panel* row : page->GetList()->GetRows()) Texts(row, &all);
    EXPECT_EQ(all, (Names{"アイテム", "所持しているアイテムがありません"}));
}

TEST_F(EtcScreensTest, TheResultDialogNamesTheServersAnswerAndItsOkCloses) {
    using Kind = CMenuEtcFriendDialog::CFriendDialogInfo;
    // A server code, the action it answers and the text expected for the two together.
    struct Case {
        int32_t code;
        int32_t kind;
        const char* text;
    };
    // For code 1 the text depends on the action, so it appears once for each of the four kinds.
    // Codes 2 to 9 name what went wrong. Codes 0 and 10 and the kind 4 lie outside the known
    // values and must give an empty text, not a neighbour's.
    const Case cases[] = {
        {1, Kind::kDelete, "フレンドから削除しました。"},
        {1, Kind::kApprove, "フレンド登録しました。"},
        {1, Kind::kRefuse, "承認リストから削除しました。"},
        {1, Kind::kRequest, "フレンド申請を行いました。"},
        {2, Kind::kRequest, "フレンド上限です。"},
        {3, Kind::kRequest, "すでにフレンドです。"},
        {4, Kind::kDelete, "フレンドではありません。"},
        {5, Kind::kRequest, "すでに申請済みです。"},
        {6, Kind::kApprove, "申請が見つかりません。"},
        {7, Kind::kRequest, "時間をおいて再度お試しください。"},
        {8, Kind::kApprove, "相手がフレンド上限に達しています。"},
        {9, Kind::kRequest, "相手の申請受付枠がすべて埋まっています。"},
        {0, Kind::kRequest, ""},
        {10, Kind::kRequest, ""},
        {1, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << "/" << c.kind);
        // The dialog takes the code from the loaded friend data, so it has to be set before the
        // scene opens.
        Friends().mResponseStatus = c.code;
        Kind* info = Kind::create(c.kind);
        // The test holds a reference of its own across the scene's life and gives it back at the
        // end of the case.
        info->retain();
        Scenes()->_State(CMenuEtcFriendDialogScene::kSceneKey, info, true);
        // The dialog needs these frames to emerge before its button can be pressed.
        mHarness->StepFrames(30);
        auto* scene = Find<CMenuEtcFriendDialogScene>(CMenuEtcFriendDialogScene::kSceneKey);
        ASSERT_TRUE(scene && scene->GetController() && scene->GetController()->GetDialog());
        CAppModalUI2* dialog = scene->GetController()->GetDialog();
        EXPECT_EQ(Text(dialog->GetLabelInstance(CAppModalUI2::kLabel1)), c.text);
        if (c.code == 1 && c.kind == Kind::kRequest) Shoot("u16-friend-result.png");
        eng::AudioEngine::instance().clearRecord();
        TapWidget(dialog->GetButtonInstance(CAppModalUI2::kButton1));
        EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendDialogScene::kSceneKey), nullptr);
        EXPECT_EQ(Effects(), (Names{"Sound/se/SE_OK.mp3"}));
        info->release();
    }
}

// Runs the box against four seeded presents: two known items, a card and an item the master data
// lacks. The helpers address cells by index, in the order of the presents.
class PresentBoxTest : public EtcScreensTest {
protected:
    // Called by the base SetUp before the player is loaded, so the four presents arrive as part of
    // the normal load.
    void Seed() override {
        WithPlayer([](devserver::Player& player) {
            player.presents = {
                {"pr1", "it0020", 3, "回復薬をどうぞ", 0},
                {"pr2", "cd0002", 1, "カードをどうぞ", 0},
                {"pr3", "it0011", 2, "鍵をどうぞ", 0},
                {"pr4", "it7777", 1, "謎の品", 0},
            };
        });
    }
    CUIEtcPresent* Box() {
        auto* scene = Find<CMenuEtcPresentScene>(CMenuEtcPresentScene::kSceneKey);
        return scene && scene->GetController() ? scene->GetController()->GetPanel() : nullptr;
    }
    // Reads the children anew on each call. The grid is rebuilt after a receive, so cells must not
    // be kept across one.
    static std::vector<eng::ui::Widget*> Cells(CUIEtcPresent* box) {
        return box->GetScrollView()->getWidgetChildren();
    }
    // The press toggles: a second Mark on the same cell takes the mark away. The cell is looked up
    // with a checked index.
    void Mark(CUIEtcPresent* box, size_t i) { TapWidget(Cells(box).at(i)->getChildByName("button_icon")); }
    static bool Marked(CUIEtcPresent* box, size_t i) {
        return Cells(box).at(i)->getChildByName("image_mark")->isVisible();
    }
    // Both states must hold. A button that looks dark but takes touches, or the other way round,
    // counts as not ready.
    static bool GetBright(CUIEtcPresent* box) {
        eng::ui::Button* get = box->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonGet);
        return get->isBright() && get->isTouchEnabled();
    }
    static std::string Message(CUIEtcPresent* box) {
        return Text(box->GetDialog()->GetWidgetByName("text_1"));
    }
    // The "pid" of the last receive the server saw.
    std::string LastReceiveIds() const {
        // Stays as it is when no receive was sent, so the comparison fails with a readable text.
        std::string ids = "(none)";
        for (const devserver::RequestRecord& record : mServer->GetRequestLog()) {
            if (record.action != CNetworkManager::kPresentReceive) continue;
            for (const auto& [key, value] : record.json) {
                // Overwritten by each later receive, so the value returned is that of the last one
                // in the log.
                if (key == "pid") ids = value;
            }
        }
        return ids;
    }
    // Marks, receives and waits for the notice; its text.
    std::string Receive(CUIEtcPresent* box) {
        // The caller sets the marks first. With none set nothing is sent, no notice comes and the
        // result is the placeholder text.
        TapWidget(box->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonGet));
        if (!WaitForScene(CMenuEtcAcceptPresentScene::kSceneKey)) return "(no notice)";
        // Lets the notice emerge, so that CloseNotice can press its button afterwards.
        mHarness->StepFrames(30);
        auto* scene = Find<CMenuEtcAcceptPresentScene>(CMenuEtcAcceptPresentScene::kSceneKey);
        return scene ? Text(FindLabel(scene)) : "(none)";
    }
    // Takes the message label of the newest dialog in the manager, or null when no dialog stands.
    // Text turns a null into its placeholder.
    static eng::ui::Widget* FindLabel(CMenuEtcAcceptPresentScene* scene) {
        CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
        return dialogs && !dialogs->GetDialogs().empty()
                   ? dialogs->GetDialogs().back()->GetLabelInstance(CAppModalUI2::kLabel1)
                   : nullptr;
    }
    // The notice must be open and the newest dialog, since its button is taken from the end of the
    // manager's list. The frames afterwards let it go and the box come back.
    void CloseNotice() {
        CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
        TapWidget(dialogs->GetDialogs().back()->GetButtonInstance(CAppModalUI2::kButton1));
        mHarness->StepFrames(30);
    }
};

TEST_F(PresentBoxTest, MarksCountTowardsTheReceiveWhichSendsTheMarkedIdsAndRebuildsTheGrid) {
    // Shows that the seed came through the load before anything is concluded from the cells.
    ASSERT_EQ(User().mPresentList.size(), 4u);
    Scenes()->_State(CMenuEtcPresentScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(30);  // the dialog has emerged
    CUIEtcPresent* box = Box();
    ASSERT_TRUE(box && box->GetDialog() && box->GetScrollView());
    ASSERT_EQ(Cells(box).size(), 4u);
    EXPECT_FALSE(GetBright(box));
    EXPECT_EQ(Message(box), "");
    // An item shows its count; a card shows itself and no count.
    EXPECT_EQ(Text(Cells(box)[0]->getChildByName("button_text_1")), "3");
    // The count label stays in the cell and is merely hidden for a card.
    EXPECT_FALSE(Cells(box)[1]->getChildByName("button_text_1")->isVisible());
    bool card = false;
    for (eng::Node* child : Cells(box)[1]->getChildren())
        card = card || dynamic_cast<CCard*>(child) != nullptr;
    EXPECT_TRUE(card);
    EXPECT_EQ(Text(Cells(box)[3]->getChildByName("button_text_1")), "1")
        << "an unknown item keeps the layout's picture";

    // Mark, unmark: the get button follows the count; the message follows the last touched present.
    eng::AudioEngine::instance().clearRecord();
    Mark(box, 0);
    Mark(box, 2);
    // Cells 0 and 2 are marked. The message and the selection frame belong to cell 2, touched
    // last, while both cells keep their marks.
    EXPECT_EQ(box->GetMarkCount(), 2);
    EXPECT_TRUE(GetBright(box));
    EXPECT_EQ(Message(box), "鍵をどうぞ");
    EXPECT_TRUE(Cells(box)[2]->getChildByName("image_select")->isVisible());
    EXPECT_FALSE(Cells(box)[0]->getChildByName("image_select")->isVisible());
    Shoot("u16-present-marked.png");
    Mark(box, 2);
    // One mark is left on cell 0, so the button must stay lit; it goes dark when the next press
    // removes that one too.
    EXPECT_TRUE(GetBright(box));
    Mark(box, 0);
    EXPECT_FALSE(GetBright(box));
    // Marking plays the cancel sound and unmarking the select sound, so the two marks and two
    // unmarks give this order. It is the reverse of what the sound names suggest.
    EXPECT_EQ(Effects(), (Names{"Sound/se/SE_CANCEL.mp3", "Sound/se/SE_CANCEL.mp3", "Sound/se/SE_SELECT.mp3",
                                "Sound/se/SE_SELECT.mp3"}));
    // All and clear.
    TapWidget(box->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonAll));
    EXPECT_EQ(box->GetMarkCount(), 4);
    EXPECT_TRUE(Marked(box, 3));
    // Marking all touches no single present, so the message is emptied.
    EXPECT_EQ(Message(box), "");
    TapWidget(box->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClear));
    EXPECT_EQ(box->GetMarkCount(), 0);
    EXPECT_FALSE(Marked(box, 0));
    EXPECT_FALSE(GetBright(box));
    // Nothing marked: the get button sends nothing.
    box->callbackToGet(nullptr);
    // The callback above was called directly, since the dark button takes no touches. These frames
    // would let a request scene appear if one had been started.
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcPresentScene::kSceneKey);

    // Two marked: one request with both ids in row order, the notice, the rebuilt grid.
    const int stamina = User().mItem.ItemNum("it0020");
    // Cleared so that the actions listed below come from this receive alone.
    mServer->ClearRequestLog();
    // Marked in reverse, cell 2 before cell 0, so the ids pr1,pr3 prove that the row order is sent
    // and not the order of touching.
    Mark(box, 2);
    Mark(box, 0);
    EXPECT_EQ(Receive(box), "2個のプレゼントを受け取りました");
    // A single entry: both presents go in one request.
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{CNetworkManager::kPresentReceive}));
    EXPECT_EQ(LastReceiveIds(), "pr1,pr3");
    // pr1 holds three of this item, which must have reached the client's own data from the reply.
    EXPECT_EQ(User().mItem.ItemNum("it0020"), stamina + 3);
    Shoot("u16-present-received.png");
    CloseNotice();
    ASSERT_EQ(mHarness->App().CurrentScene(), CMenuEtcPresentScene::kSceneKey);
    // pr2 and pr4 are left, in cells 0 and 1, and the new cells must carry over no mark from the
    // old ones.
    ASSERT_EQ(Cells(box).size(), 2u);
    EXPECT_EQ(box->GetMarkCount(), 0);
    EXPECT_FALSE(Marked(box, 0));

    // A present gone from the server meanwhile: none received.
    WithPlayer([](devserver::Player& player) { player.presents.erase(player.presents.begin()); });
    // The server no longer has pr2, but the client's grid still shows it in cell 0, so the request
    // goes out and comes back with nothing received.
    Mark(box, 0);
    EXPECT_EQ(Receive(box), "プレゼントを受け取れませんでした");
    EXPECT_EQ(LastReceiveIds(), "pr2");
    Shoot("u16-present-none.png");
    CloseNotice();
    // A failed receive must leave the box open and not close it with the notice.
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcPresentScene::kSceneKey);

    // Close leaves the box.
    TapWidget(box->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose));
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcPresentScene::kSceneKey), nullptr);
}

// The pop-ups on one other player, driven on screen against the dev server's seed: the seed player
// has the friend 10000002 (ミナミ, leader cd0015 at 30) and a request from 10000003 (カイト); 10000004
// (アヤメ) is neither.
class FriendPopUpTest : public EtcScreensTest {
protected:
    // These ids have to match the dev server's seed. The tests depend on the part each one plays:
    // friend, asker or neither.
    static constexpr const char* kFriendId = "10000002";
    static constexpr const char* kAskerId = "10000003";
    static constexpr const char* kStrangerId = "10000004";
    static constexpr const char* kResultScene = CMenuEtcFriendDialogScene::kSceneKey;

    // The newest dialog is the last in the manager's list. It is null when there is none, and the
    // text readers below accept that.
    static CAppModalUI2* TopDialog() {
        CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
        return dialogs && !dialogs->GetDialogs().empty() ? dialogs->GetDialogs().back() : nullptr;
    }
    // A missing dialog gives a readable placeholder, so a failed comparison says what was wrong
    // instead of crashing.
    static std::string Label(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind) {
        return dialog ? Text(dialog->GetLabelInstance(kind)) : "(no dialog)";
    }
    static std::string Named(CAppModalUI2* dialog, const char* name) {
        return dialog ? Text(dialog->GetWidgetByName(name)) : "(no dialog)";
    }
    static std::string Caption(CAppModalUI2* dialog, const char* button) {
        eng::ui::Widget* widget = dialog ? dialog->GetWidgetByName(button) : nullptr;
        // The caption is a child named after its button with text_ in front: button_1 holds
        // text_button_1.
        return widget ? Text(widget->getChildByName(std::string("text_") + button)) : "(no button)";
    }
    // Lit and touchable together; a missing dialog or button counts as not usable.
    static bool Usable(CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
        eng::ui::Button* button = dialog ? dialog->GetButtonInstance(kind) : nullptr;
        return button && button->isBright() && button->isTouchEnabled();
    }
    // Taps a dialog button once the dialog has emerged.
    void Press(CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
        ASSERT_NE(dialog, nullptr);
        // A press during the emerge might miss the button, so the wait comes before the tap.
        // Callers need no wait of their own.
        mHarness->StepFrames(30);
        TapWidget(dialog->GetButtonInstance(kind));
    }
    // The result dialog's text once the request has answered.
    std::string Result() {
        // When the result never comes, the text names the scene that is in front instead, which
        // shows where the flow got stuck.
        if (!WaitForScene(kResultScene)) return "(no result: " + mHarness->App().CurrentScene() + ")";
        mHarness->StepFrames(30);
        return Label(TopDialog(), CAppModalUI2::kLabel1);
    }
    // A member of the last request of `action` the server saw.
    std::string Sent(int action, const char* key) const {
        // Tells three failures apart: no such request, a request without the member, and a wrong
        // value.
        std::string found = "(not sent)";
        for (const devserver::RequestRecord& record : mServer->GetRequestLog()) {
            if (record.action != action) continue;
            // Reset for each matching request, so a member from an earlier one cannot pass for the
            // last one's.
            found = "(no member)";
            for (const auto& [name, value] : record.json) {
                if (name == key) found = value;
            }
        }
        return found;
    }
    // Makes the server answer a friend request with the given status, which reaches replies the
    // seed data alone would not produce.
    void QueueFriendStatus(int status) {
        mServer->WithState([&](devserver::GameState& state) { state.QueueFriendStatuses({status}); });
    }
    // The friend top over the Etc top, as the player walks there.
    CUIEtcFriend* OpenFriendTop() {
        // The Etc top has to lie underneath, because a later step goes back to it and reads its
        // badge.
        if (!OpenEtc()) return nullptr;
        Scenes()->_State(CMenuEtcFriendScene::kSceneKey, nullptr, true);
        mHarness->StepFrames(2);
        auto* holder = Top<CMenuEtcFriendScene, CMenuEtcFriend>(CMenuEtcFriendScene::kSceneKey);
        return holder ? holder->GetPanel() : nullptr;
    }
    // The index follows ButtonName: the tests use 1 for the received requests and 2 for the
    // search.
    void TapPage(CUIEtcFriend* top, int page) {
        TapWidget(top->GetRoot()->getChildByName(CUIEtcFriend::ButtonName[page]));
    }
    CMenuEtcFriendSearch* Search() {
        return Top<CMenuEtcFriendSearchScene, CMenuEtcFriendSearch>(CMenuEtcFriendSearchScene::kSceneKey);
    }
    // Looked up on each call, because every successful search opens a new request scene.
    CMenuEtcFriendRequest* Request() {
        return Top<CMenuEtcFriendRequestScene, CMenuEtcFriendRequest>(CMenuEtcFriendRequestScene::kSceneKey);
    }
    // Types an id into the search box (with the keyboard's return) and searches.
    void SearchFor(const std::string& id) {
        std::string error;
        ASSERT_TRUE(mHarness->RunScript("type text_edit " + id + "\n", &error)) << error;
        // The search button lights up once an id has been typed, so a dark one means that the text
        // did not arrive.
        ASSERT_TRUE(Usable(Search()->GetDialog(), CAppModalUI2::kButton1)) << id;
        mServer->ClearRequestLog();
        TapWidget(Search()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        // Waits until the network is idle. The two frames after it let the reply take effect,
        // whether as the caution or as the request scene.
        ASSERT_TRUE(
            WaitFor([] { return CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone; }));
        mHarness->StepFrames(2);
        // The search tells the server that it goes by id in ki, and sends the id itself in tid.
        EXPECT_EQ(Sent(CNetworkManager::kFriendSearch, "ki"), "id");
        EXPECT_EQ(Sent(CNetworkManager::kFriendSearch, "tid"), id);
    }
};

TEST_F(FriendPopUpTest, TheDetailShowsTheLeaderAndADeletionReturnsThroughTheConfirmToTheRebuiltList) {
    // The test stands on the seeded friendship, so that is checked before any page is opened.
    ASSERT_NE(Friends().Friend(kFriendId), nullptr);
    Scenes()->_State(CMenuEtcFriendListScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    auto* list = Top<CMenuEtcFriendListScene, CMenuEtcFriendList>(CMenuEtcFriendListScene::kSceneKey);
    ASSERT_TRUE(list && list->GetScrollList());
    TapWidget(list->GetScrollList()->GetRows().at(1));
    auto* detail = Top<CMenuEtcFriendDetailScene, CMenuEtcFriendDetail>(CMenuEtcFriendDetailScene::kSceneKey);
    ASSERT_TRUE(detail && detail->GetPanel());
    CAppModalUI2* dialog = detail->GetPanel()->GetDialog();
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), "ミナミ");
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelLv0), "30");
    // Just the closing word is looked for, since the time before it depends on how long ago the
    // friend logged in.
    EXPECT_NE(Named(dialog, "text_login").find("前"), std::string::npos) << Named(dialog, "text_login");
    EXPECT_EQ(Caption(dialog, "button_1"), "削除");
    auto* icon = eng::ui::WidgetAs<eng::ui::Button>(dialog->GetWidgetByName("button_icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getNormalSource().path, "Card/cd0015.png");
    // The icon is a button widget but serves as a picture here, so it must not take touches.
    EXPECT_FALSE(icon->isTouchEnabled());
    Shoot("u16-friend-detail.png");

    // Delete, then close the confirm: back to the detail.
    eng::AudioEngine::instance().clearRecord();
    TapWidget(dialog->GetButtonInstance(CAppModalUI2::kButton1));
    auto* confirm =
        Top<CMenuEtcFriendDeleteScene, CMenuEtcFriendDelete>(CMenuEtcFriendDeleteScene::kSceneKey);
    ASSERT_TRUE(confirm && confirm->GetDialog());
    EXPECT_EQ(Label(confirm->GetDialog(), CAppModalUI2::kLabelTitle), "フレンドの削除");
    EXPECT_EQ(Label(confirm->GetDialog(), CAppModalUI2::kLabel1), "ミナミ\nをフレンドから削除します。");
    EXPECT_EQ(Label(confirm->GetDialog(), CAppModalUI2::kLabel2), "");
    EXPECT_EQ(Caption(confirm->GetDialog(), "button_1"), "削除");
    mHarness->StepFrames(30);
    Shoot("u16-friend-delete.png");
    Press(confirm->GetDialog(), CAppModalUI2::kButtonClose);
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendDetailScene::kSceneKey);
    // Opening the confirm and closing it both play the select sound; the close of this dialog does
    // not use the cancel sound.
    EXPECT_EQ(Effects(), (Names{kSelect, kSelect}));

    // Delete for real: one cancel request naming the friend, the result, and back to the list without it.
    TapWidget(dialog->GetButtonInstance(CAppModalUI2::kButton1));
    // Closing removed the first confirm, so the pointer is fetched again before it is used.
    confirm = Top<CMenuEtcFriendDeleteScene, CMenuEtcFriendDelete>(CMenuEtcFriendDeleteScene::kSceneKey);
    ASSERT_TRUE(confirm && confirm->GetDialog());
    mServer->ClearRequestLog();
    Press(confirm->GetDialog(), CAppModalUI2::kButton1);
    EXPECT_EQ(Result(), "フレンドから削除しました。");
    // Exactly one request was sent, although the confirm was opened twice: closing it had sent
    // nothing.
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{CNetworkManager::kFriendCancel}));
    EXPECT_EQ(Sent(CNetworkManager::kFriendCancel, "tid"), kFriendId);
    Press(TopDialog(), CAppModalUI2::kButton1);
    mHarness->StepFrames(2);
    // OK on the result takes away the confirm and the detail in one go, back to the list.
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendListScene::kSceneKey);
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendDetailScene::kSceneKey), nullptr);
    EXPECT_EQ(Friends().Friend(kFriendId), nullptr);
    // The list page itself was never closed, so its old pointer is still good and must now show
    // the rebuilt rows.
    EXPECT_EQ(RowTexts(list, 1), (Names{"フレンドはいません。"}));
    // The client's list could have been changed without the server, so the server's own record is
    // checked as well.
    mServer->WithState(
        [](devserver::GameState& state) { EXPECT_TRUE(state.FindByUserId(kSeedUserId)->friends.empty()); });
}

TEST_F(FriendPopUpTest, ADeletionTheServerRefusedLeavesTheDetailOpen) {
    CFriendDetailInfo* info = CFriendDetailInfo::create(*Friends().Friend(kFriendId));
    // Keeps the info alive past both scenes, so mDone can be read after the confirm has gone.
    info->retain();
    Scenes()->_State(CMenuEtcFriendDetailScene::kSceneKey, info, true);
    // Both scenes are given the same info object; through it the confirm would tell the detail
    // that the deletion is done.
    Scenes()->_State(CMenuEtcFriendDeleteScene::kSceneKey, info, true);
    mHarness->StepFrames(2);
    // Back from the request with the error the request scene reported.
    User().mResponse.mErrorCode = 1012;
    // Covering and uncovering the confirm imitates its return from the request, and the error code
    // set above is what it finds then.
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_PopStable(nullptr);
    mHarness->StepFrames(2);
    // The confirm closes itself on an error but must leave mDone unset. Otherwise the detail would
    // close too, though the player is still a friend.
    EXPECT_FALSE(info->mDone);
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendDetailScene::kSceneKey);
    // The back key on the detail closes it with the cancel sound.
    eng::AudioEngine::instance().clearRecord();
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendDetailScene::kSceneKey), nullptr);
    EXPECT_EQ(Effects(), (Names{"Sound/se/SE_CANCEL.mp3"}));
    // Put back because the response belongs to the shared player data and not to this test.
    User().mResponse.mErrorCode = 0;
    info->release();
}

TEST_F(FriendPopUpTest, ApprovingARequestReturnsToTheRequestListWithoutItAndTheBadgeGone) {
    CUIEtcFriend* top = OpenFriendTop();
    ASSERT_NE(top, nullptr);
    eng::ui::Widget* agree = top->GetRoot()->getChildByName("button_agree");
    // Read before the approval, so the change at the end is proven on the same widget.
    EXPECT_EQ(Text(agree->getChildByName("text_2")), "1名から申請がきています");
    TapPage(top, 1);
    auto* requests =
        Top<CMenuEtcFriendAgreeListScene, CMenuEtcFriendAgreeList>(CMenuEtcFriendAgreeListScene::kSceneKey);
    ASSERT_TRUE(requests && requests->GetScrollList());
    TapWidget(requests->GetScrollList()->GetRows().at(1));
    auto* answer = Top<CMenuEtcFriendDetailButton2Scene, CMenuEtcFriendDetailButton2>(
        CMenuEtcFriendDetailButton2Scene::kSceneKey);
    ASSERT_TRUE(answer && answer->GetPanel());
    CAppModalUI2* dialog = answer->GetPanel()->GetDialog();
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), "カイト");
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelLv0), "9");
    EXPECT_EQ(Caption(dialog, "button_1"), "承認");
    EXPECT_EQ(Caption(dialog, "button_2"), "拒否");
    Shoot("u16-friend-approve.png");

    eng::AudioEngine::instance().clearRecord();
    mServer->ClearRequestLog();
    TapWidget(dialog->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Effects(), (Names{"Sound/se/SE_OK.mp3"}));
    EXPECT_EQ(Result(), "フレンド登録しました。");
    // The grant must name the asker and not the player who approves.
    EXPECT_EQ(Sent(CNetworkManager::kFriendGrant, "tid"), kAskerId);
    Press(TopDialog(), CAppModalUI2::kButton1);
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendAgreeListScene::kSceneKey);
    // The request list was open underneath all the time and has to rebuild itself on return.
    EXPECT_EQ(RowTexts(requests, 1), (Names{"申請はありません。"}));
    // The approval moves the asker over: gone from the requests and now found among the friends.
    EXPECT_NE(Friends().Friend(kAskerId), nullptr);
    // Back on the friend top and the Etc top: no request, no badge.
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    // The friend top refreshes on its return, and the Etc top does the same one step further down.
    EXPECT_EQ(Text(agree->getChildByName("text_2")), "フレンドの申請状況を確認します");
    EXPECT_FALSE(agree->getChildByName("image_new")->isVisible());
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    auto* etc = Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey);
    ASSERT_TRUE(etc && etc->GetController() && etc->GetController()->GetTop());
    eng::ui::Widget* button = etc->GetController()->GetTop()->GetRoot()->getChildByName("button_friend");
    EXPECT_EQ(Text(button->getChildByName("text_2")), "申請はありません");
    EXPECT_FALSE(button->getChildByName("image_new")->isVisible());
}

TEST_F(FriendPopUpTest, ARefusalTheServerTurnsDownShowsItsCodeAndTheRequestStays) {
    struct Case {
        int status;
        const char* text;
        size_t requestsAfter;
    };
    // The successful refusal has to come last: it removes the seeded request, and the earlier
    // cases need that request in row 1.
    for (const Case& c :
         {Case{6, "申請が見つかりません。", 1}, Case{7, "時間をおいて再度お試しください。", 1},
          Case{1, "承認リストから削除しました。", 0}}) {
        SCOPED_TRACE(c.status);
        Scenes()->_State(CMenuEtcFriendAgreeListScene::kSceneKey, nullptr, true);
        mHarness->StepFrames(2);
        auto* requests = Top<CMenuEtcFriendAgreeListScene, CMenuEtcFriendAgreeList>(
            CMenuEtcFriendAgreeListScene::kSceneKey);
        ASSERT_TRUE(requests && requests->GetScrollList());
        TapWidget(requests->GetScrollList()->GetRows().at(1));
        auto* answer = Top<CMenuEtcFriendDetailButton2Scene, CMenuEtcFriendDetailButton2>(
            CMenuEtcFriendDetailButton2Scene::kSceneKey);
        ASSERT_TRUE(answer && answer->GetPanel());
        // Set just before the press, so this case's refusal is the request that gets the status.
        QueueFriendStatus(c.status);
        TapWidget(answer->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton2));
        EXPECT_EQ(Result(), c.text);
        EXPECT_EQ(Sent(CNetworkManager::kFriendRefuse, "tid"), kAskerId);
        Press(TopDialog(), CAppModalUI2::kButton1);
        mHarness->StepFrames(2);
        // The answer dialog closes after a failed refusal too, so the player is always brought
        // back to the list.
        EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendAgreeListScene::kSceneKey);
        // Statuses 6 and 7 leave the one request in place, and status 1 brings the count to 0.
        EXPECT_EQ(Friends().mRequestList.size(), c.requestsAfter);
        Scenes()->_PopStable(nullptr);
        mHarness->StepFrames(2);
    }
}

TEST_F(FriendPopUpTest, ASearchShowsTheCautionOrTheRequestWhoseButtonIsDarkForOneselfAndFriends) {
    CUIEtcFriend* top = OpenFriendTop();
    ASSERT_NE(top, nullptr);
    TapPage(top, 2);
    CMenuEtcFriendSearch* search = Search();
    ASSERT_TRUE(search && search->GetDialog() && search->GetEditBox());
    CAppModalUI2* dialog = search->GetDialog();
    // The search dialog shows the player's own id, to be passed on to others.
    EXPECT_EQ(Named(dialog, "text_id"), kSeedUserId);
    EXPECT_FALSE(search->GetCaution()->isVisible());
    EXPECT_FALSE(Usable(dialog, CAppModalUI2::kButton1));
    EXPECT_EQ(search->GetEditBox()->getMaxLength(), CMenuEtcFriendSearch::kIdMaxLength);
    EXPECT_EQ(search->GetEditBox()->getInputMode(), eng::ui::EditBoxInputMode::Decimal);
    EXPECT_EQ(search->GetEditBox()->getReturnType(), eng::ui::KeyboardReturnType::Done);
    // Spaces only (ideographic ones too) or nothing: still dark.
    std::string error;
    // The escaped bytes are the UTF-8 form of the ideographic space U+3000, here followed by an
    // ordinary space. A test for ASCII blanks alone would take this for an id.
    for (const char* text : {"\xE3\x80\x80 ", ""}) {
        ASSERT_TRUE(mHarness->RunScript(std::string("type text_edit ") + text + "\n", &error)) << error;
        EXPECT_FALSE(Usable(dialog, CAppModalUI2::kButton1)) << text;
    }

    // Nobody of that id: back with the caution.
    ASSERT_NO_FATAL_FAILURE(SearchFor("99999999"));
    // A search without a match opens no further scene; the caution on the search dialog is its
    // whole answer.
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendSearchScene::kSceneKey);
    EXPECT_TRUE(search->GetCaution()->isVisible());
    Shoot("u16-friend-search-caution.png");

    // Oneself, then a friend: the request confirm with its button dark; its close returns to the search.
    struct Case {
        const char* id;
        const char* name;
        bool usable;
    };
    // The caution from the failed search is still showing when the first case starts, so that case
    // also proves that a successful search clears it.
    for (const Case& c : {Case{kSeedUserId, "テスト船長", false}, Case{kFriendId, "ミナミ", false}}) {
        SCOPED_TRACE(c.id);
        ASSERT_NO_FATAL_FAILURE(SearchFor(c.id));
        ASSERT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendRequestScene::kSceneKey);
        ASSERT_TRUE(Request() && Request()->GetPanel());
        EXPECT_EQ(Label(Request()->GetPanel()->GetDialog(), CAppModalUI2::kLabelTitle), c.name);
        // The panel's own state and the button on screen are checked separately, since one could
        // change without the other.
        EXPECT_EQ(Request()->GetPanel()->getButtonState(), c.usable);
        EXPECT_FALSE(Usable(Request()->GetPanel()->GetDialog(), CAppModalUI2::kButton1));
        if (std::string(c.id) == kSeedUserId) Shoot("u16-friend-request-own.png");
        eng::AudioEngine::instance().clearRecord();
        TapWidget(Request()->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose));
        EXPECT_EQ(Effects(), (Names{"Sound/se/SE_CANCEL.mp3"}));
        EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendSearchScene::kSceneKey);
        EXPECT_FALSE(search->GetCaution()->isVisible()) << "the search found someone";
    }
}

TEST_F(FriendPopUpTest, ASearchForAStrangerSendsTheRequestAndOkReturnsToTheSearch) {
    CUIEtcFriend* top = OpenFriendTop();
    ASSERT_NE(top, nullptr);
    TapPage(top, 2);
    ASSERT_TRUE(Search() && Search()->GetDialog());
    ASSERT_NO_FATAL_FAILURE(SearchFor(kStrangerId));
    ASSERT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendRequestScene::kSceneKey);
    CUIEtcFriendDetail* confirm = Request()->GetPanel();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(Label(confirm->GetDialog(), CAppModalUI2::kLabelTitle), "アヤメ");
    EXPECT_EQ(Caption(confirm->GetDialog(), "button_1"), "フレンド申請");
    // The counterpart to the dark cases: a player who is neither oneself nor a friend can be
    // asked.
    EXPECT_TRUE(confirm->getButtonState());
    Shoot("u16-friend-request.png");

    eng::AudioEngine::instance().clearRecord();
    mServer->ClearRequestLog();
    TapWidget(confirm->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Effects(), (Names{"Sound/se/SE_OK.mp3"}));
    EXPECT_EQ(Result(), "フレンド申請を行いました。");
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{CNetworkManager::kFriendRequest}));
    EXPECT_EQ(Sent(CNetworkManager::kFriendRequest, "tid"), kStrangerId);
    Press(TopDialog(), CAppModalUI2::kButton1);
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack().back(), CMenuEtcFriendSearchScene::kSceneKey);
    // OK removes the confirm together with the result, so the search is ready for the next id.
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendRequestScene::kSceneKey), nullptr);
    // Looks into the stranger's record on the server: the request must be filed under the one
    // asked, with the player's id as the asker.
    mServer->WithState([](devserver::GameState& state) {
        const std::vector<std::string>& asked = state.FindByUserId(kStrangerId)->friendRequests;
        EXPECT_NE(std::find(asked.begin(), asked.end(), kSeedUserId), asked.end());
    });

    // Asked again: the server's refusal shows, and the search stays for the next id.
    ASSERT_NO_FATAL_FAILURE(SearchFor(kStrangerId));
    ASSERT_TRUE(Request() && Request()->GetPanel());
    // Status 5 is queued because the second request is meant to show the server's refusal and not
    // a success.
    QueueFriendStatus(5);
    TapWidget(Request()->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Result(), "すでに申請済みです。");
    Press(TopDialog(), CAppModalUI2::kButton1);
    mHarness->StepFrames(2);
    // A refused request ends on the search just as a successful one does.
    EXPECT_EQ(Stack().back(), CMenuEtcFriendSearchScene::kSceneKey);

    // The close and the back key leave the search with the cancel sound.
    eng::AudioEngine::instance().clearRecord();
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendSearchScene::kSceneKey), nullptr);
    EXPECT_EQ(Effects(), (Names{"Sound/se/SE_CANCEL.mp3"}));
}

TEST_F(FriendPopUpTest, TheQuestHelpersRequestFindsTheHelperInEitherListAndIsRefusedWithoutOne) {
    using Type = CMenuEtcFriendRequest::CFriendRequestType;
    // h1 goes into both lists, h2 into the rookie list alone and h9 into neither, so the cases
    // cover each way of finding the helper and the failure to find one.
    tFriendListOne helper = Friend("h1", 30, "cd0002", 40, 600);
    tFriendListOne rookie = Friend("h2", 3, "cd0001", 1, 60);
    struct Case {
        const char* helperId;
        const char* shown;  // null: refused
    };
    for (const Case& c : {Case{"h1", "船長h1"}, Case{"h2", "船長h2"}, Case{"h9", nullptr}}) {
        SCOPED_TRACE(c.helperId);
        Friends().mHelperList = {helper};
        Friends().mRookieList = {helper, rookie};
        // In this mode the page takes the person to ask from the quest data, not from a search, so
        // the id has to be set before the scene opens.
        tQuestGameData::Instance()->mHelperId = c.helperId;
        Scenes()->_State(CMenuEtcFriendRequestScene::kSceneKey, Type::create(Type::kRequestQuestHelper),
                         true);
        mHarness->StepFrames(2);
        if (!c.shown) {
            // Without a matching helper the scene takes itself away within the two frames, so
            // there is nothing to close before the next case.
            EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendRequestScene::kSceneKey), nullptr);
            continue;
        }
        ASSERT_TRUE(Request() && Request()->GetPanel());
        // Checked besides the name, because this id is what the request would send.
        EXPECT_EQ(Request()->GetTargetId(), c.helperId);
        EXPECT_EQ(Label(Request()->GetPanel()->GetDialog(), CAppModalUI2::kLabelTitle), c.shown);
        EXPECT_TRUE(Request()->GetPanel()->getButtonState());
        // The result's return closes it.
        Scenes()->_State(home_testing::kAside, nullptr, true);
        Scenes()->_PopStable(nullptr);
        mHarness->StepFrames(2);
        EXPECT_EQ(Scenes()->SearchScene(CMenuEtcFriendRequestScene::kSceneKey), nullptr);
    }
}

TEST_F(FriendPopUpTest, ThePermissionChoiceApprovesOrRefusesAndItsCloseHandsTheInfoBack) {
    // The first seeded request is the asker's, so the ids and names below are those of kAskerId.
    CFriendDetailInfo* info = CFriendDetailInfo::create(Friends().mRequestList.at(0));
    info->retain();
    // A neutral scene underneath shows how far the stack unwinds: when it is in front again, both
    // the choice and the result have gone.
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_State(CMenuEtcFriendPermissionScene::kSceneKey, info, true);
    auto* choice = Top<CMenuEtcFriendPermissionScene, CMenuEtcFriendPermission>(
        CMenuEtcFriendPermissionScene::kSceneKey);
    ASSERT_TRUE(choice && choice->GetDialog());
    CAppModalUI2* dialog = choice->GetDialog();
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), "カイト");
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelLv0), "9");
    EXPECT_EQ(Named(dialog, "text_login"), "") << "no last login here";
    EXPECT_EQ(Caption(dialog, "button_1"), "承認");
    EXPECT_EQ(Caption(dialog, "button_2"), "拒否");
    // The back key does not reach it.
    mHarness->App().PressBack();
    // Back is ignored here, so the player has to pick approve, refuse or close.
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcFriendPermissionScene::kSceneKey);

    // Approve: the grant request with the asker, the result, and back past the choice.
    mServer->ClearRequestLog();
    Press(dialog, CAppModalUI2::kButton1);
    EXPECT_EQ(Result(), "フレンド登録しました。");
    EXPECT_EQ(Sent(CNetworkManager::kFriendGrant, "tid"), kAskerId);
    Press(TopDialog(), CAppModalUI2::kButton1);
    mHarness->StepFrames(2);
    // OK on the result goes past the choice as well, so an answered request cannot be answered
    // twice.
    EXPECT_EQ(mHarness->App().CurrentScene(), home_testing::kAside);

    // Refuse on a new choice, then close one: the info comes back to what lies below.
    Scenes()->_State(CMenuEtcFriendPermissionScene::kSceneKey, info, true);
    choice = Top<CMenuEtcFriendPermissionScene, CMenuEtcFriendPermission>(
        CMenuEtcFriendPermissionScene::kSceneKey);
    ASSERT_TRUE(choice && choice->GetDialog());
    // The asker was approved a moment ago, and the queued status 6 gives the matching answer that
    // no request is found.
    QueueFriendStatus(6);
    Press(choice->GetDialog(), CAppModalUI2::kButton2);
    EXPECT_EQ(Result(), "申請が見つかりません。");
    EXPECT_EQ(Sent(CNetworkManager::kFriendRefuse, "tid"), kAskerId);
    Press(TopDialog(), CAppModalUI2::kButton1);
    mHarness->StepFrames(2);
    // The choice closes after a failed refusal too, just as it does after a success.
    EXPECT_EQ(mHarness->App().CurrentScene(), home_testing::kAside);

    // Over a detail that leaves when its info says done: the close hands the info down to it.
    Scenes()->_State(CMenuEtcFriendDetailScene::kSceneKey, info, true);
    // Three scenes now lie on each other: the side scene, the detail and the choice, the upper two
    // sharing one info.
    Scenes()->_State(CMenuEtcFriendPermissionScene::kSceneKey, info, true);
    choice = Top<CMenuEtcFriendPermissionScene, CMenuEtcFriendPermission>(
        CMenuEtcFriendPermissionScene::kSceneKey);
    ASSERT_TRUE(choice && choice->GetDialog());
    // Set by hand while the choice covers the detail, so the detail can act on it only after the
    // close hands the info down.
    info->mDone = true;
    eng::AudioEngine::instance().clearRecord();
    Press(choice->GetDialog(), CAppModalUI2::kButtonClose);
    mHarness->StepFrames(2);
    EXPECT_EQ(Effects(), (Names{"Sound/se/SE_CANCEL.mp3"}));
    // One press closes both: the choice leaves, the detail receives an info that says done and
    // follows it. Without the handed-down info the detail would still be in front.
    EXPECT_EQ(mHarness->App().CurrentScene(), home_testing::kAside);
    info->release();
}

TEST_F(EtcScreensTest, TheDetailsLevelIsMaxAtTheRaritysTopLevelAndBareForAnUnknownLeader) {
    // The leader card, its level and the text expected for the pair.
    struct Case {
        const char* leader;
        int32_t level;
        const char* text;
    };
    // cd0002 is R (top level 40).
    for (const Case& c : {Case{"cd0002", 40, "MAX"}, Case{"cd0002", 41, "MAX"}, Case{"cd0002", 39, "39"},
                          Case{"cd9999", 7, "7"}, Case{"", 1, "1"}}) {
        SCOPED_TRACE(::testing::Message() << c.leader << " " << c.level);
        // The text is worked out from the entry alone, so no page is opened. At top level 40, both
        // 40 and 41 give MAX and 39 stays a number. cd9999 and an empty leader id have no known
        // rarity to set a top level, so their numbers appear as they are.
        EXPECT_EQ(CUIEtcFiendDetailBase::LevelText(Friend("x", 1, c.leader, c.level, 0)), c.text);
    }
}

}  // namespace
