// The etc and friend roads against the in-process dev server, the screens' presses made by the test:
// the friend search with and without a result, the approve, delete, refuse and request events under
// their conditions, the helper lists emptied by every friend request (failed ones too), the receipt of
// presents with its evolve items, money and cohorts, the invitation code, the device code, and leaving
// the options page back to the Etc menu.
#include <gtest/gtest.h>

#include "MenuChainFixture.h"
#include "bridge/C5Rocks.h"
#include "devserver/DevServer.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "menu/quest/CMenuRankList.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "scene/CMenuEtcScene.h"
#include "scene/CSceneAnalytics.h"
#include "ui/common/CUIGlobalMenu.h"

namespace {

using menu_chain::Calls;
using menu_chain::kHome;
using menu_chain::Recorded;
using N = CNetworkManager;
using FriendType = CMenuEtcFriendRequest::CFriendRequestType;

// These roles describe the seed state only. Approving, refusing or deleting changes them on the
// server, so a later step that needs a role again has to restore it.
constexpr const char* kFriend = "10000002";      // already a friend
constexpr const char* kAskedFirst = "10000003";  // asked the seed player to be friends
constexpr const char* kStranger = "10000004";    // neither

// Makes the expected entry by recording the same tracking call, so the comparison does not depend
// on how a call is written to the log. The change is signed: 1 for a friend gained, -1 for one
// lost.
std::string FriendCount(const char* reason, int64_t change) {
    return Recorded([&] { C5Rocks::trackEvent("フレンド", "フレンド総数", reason, nullptr, change); }).at(0);
}

// Each test starts with the seed player loaded into the client. The tests write their choice into
// the client's friend, present or status data, enter a request key, then compare the scene stack,
// the server's request log and the recorded reports.
class EtcFriendChainTest : public menu_chain::MenuChainTest {
protected:
    void SetUp() override {
        MenuChainTest::SetUp();
        LoadPlayer();
    }
    // A reference to the live client data: what a test writes here is what the next request reads.
    static tFriendListData& Friends() { return User().mFriend; }
};

TEST_F(EtcFriendChainTest, ASearchThatFindsAPlayerOpensTheRequestWithTheSameTypeAndOneThatDoesNotGoesBack) {
    Scenes()->_State("menuetcfriendsearchscene", nullptr, true);
    FriendType* type = FriendType::create(FriendType::kRequestSearch);
    // The same type object is given to two requests with frames run in between, so the test holds
    // its own reference until the last use.
    type->retain();
    // The id to search for travels through the friend data; the parameter carries only the type.
    Friends().mSearchUserId = kStranger;
    Scenes()->_State("menuetcfriendsearchnetworkscene", type, true);
    ASSERT_TRUE(WaitForScene("menuetcfriendrequestscene"));
    EXPECT_EQ(Stack(),
              (std::vector<std::string>{kHome, "menuetcfriendsearchscene", "menuetcfriendrequestscene"}));
    ASSERT_EQ(Friends().mSearchList.size(), 1u);
    auto* confirm = dynamic_cast<CMenuEtcFriendRequestScene*>(Top());
    ASSERT_TRUE(confirm && confirm->GetController());
    // The type given to the search must come out unchanged at the confirm page, while the target
    // id is that of the player found.
    EXPECT_EQ(confirm->GetController()->GetType(), FriendType::kRequestSearch);
    EXPECT_EQ(confirm->GetController()->GetTargetId(), kStranger);
    EXPECT_TRUE(Sent().empty());

    // Takes the confirm page off, so the second search again starts from the search page.
    Scenes()->_PopStable(nullptr);
    ClearLogs();
    // No player has this id. The result list held one entry from the first search, so finding it
    // empty shows that the old result does not survive.
    Friends().mSearchUserId = "99999999";
    ASSERT_TRUE(RunRequest("menuetcfriendsearchnetworkscene", type));
    EXPECT_TRUE(Friends().mSearchList.empty());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuetcfriendsearchscene"}));
    // The search page is uncovered (its re-entry shows the not-found caution).
    auto* search = dynamic_cast<CMenuEtcFriendSearchScene*>(Top());
    ASSERT_TRUE(search && search->GetController() && search->GetController()->GetCaution());
    EXPECT_TRUE(search->GetController()->GetCaution()->isVisible());
    type->release();
}

TEST_F(EtcFriendChainTest, FriendChangesReportTheFriendCountOnlyWhenTheyChangedIt) {
    struct Case {
        const char* key;
        const char* target;
        Calls expected;
        int32_t friendsAfter;
    };
    // The order matters, as the cases share one server state. The list starts with one friend; the
    // request and the refusal leave it at 1, the approval makes it 2, and the deletion of that
    // same player brings it back to 1.
    const std::vector<Case> cases = {
        {"menuetcfriendrequestnetworkscene", kStranger, {}, 1},  // the stranger has still to grant it
        {"menuetcfriendrefusalnetworkscene", kAskedFirst, {}, 1},
        {"menuetcfriendapprovenetworkscene", kAskedFirst, {FriendCount("フレンド承認", 1)}, 2},
        {"menuetcfrienddeletenetworkscene", kAskedFirst, {FriendCount("フレンド削除", -1)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (std::string(c.key) == "menuetcfriendapprovenetworkscene") {
            // Asked again, after the refusal above.
            WithPlayer([](devserver::Player& player) { player.friendRequests.push_back(kAskedFirst); });
        }
        // Removes the dialog of the previous case, which would otherwise satisfy the wait for the
        // dialog scene at once.
        Scenes()->_PopRepeatStable(kHome, nullptr);
        ClearLogs();
        Friends().mTargetUserId = c.target;
        auto* info = CMenuEtcFriendDialog::CFriendDialogInfo::create(3);
        // Retained so that the pointer compared with the dialog's data below still belongs to this
        // object.
        info->retain();
        Scenes()->_State(c.key, info, true);
        ASSERT_TRUE(WaitForScene("menuetcfrienddialogscene"));
        ASSERT_EQ(mServer->GetRequestLog().size(), 1u);
        EXPECT_EQ(mServer->GetRequestLog()[0].dataStatus, "ok");
        // The server's "ok" and the client's done status are checked separately: a request without
        // a report must still have succeeded, not merely have stayed silent.
        EXPECT_EQ(Friends().mResponseStatus, CMenuEtcFriendNetworkScene::kStatusDone);
        EXPECT_EQ(static_cast<int32_t>(Friends().mFriendList.size()), c.friendsAfter);
        EXPECT_SENT(c.expected);
        // The dialog is made from the info the request was entered with.
        auto* dialog =
            dynamic_cast<CMenuEtcFriendDialogScene*>(Scenes()->SearchScene("menuetcfrienddialogscene"));
        ASSERT_TRUE(dialog && dialog->GetController());
        EXPECT_EQ(dialog->GetController()->GetInitData(), info);
        info->release();
    }

    // A request to a player who asked first makes a friend at once: that one counts.
    Scenes()->_PopRepeatStable(kHome, nullptr);
    // The deletion above left this player no longer a friend, so putting the request back sets up
    // the case where both sides have asked.
    WithPlayer([](devserver::Player& player) { player.friendRequests.push_back(kAskedFirst); });
    ClearLogs();
    Friends().mTargetUserId = kAskedFirst;
    // Entered without dialog info this time; the dialog scene still has to open.
    Scenes()->_State("menuetcfriendrequestnetworkscene", nullptr, true);
    ASSERT_TRUE(WaitForScene("menuetcfrienddialogscene"));
    ASSERT_NE(Friends().Friend(kAskedFirst), nullptr);
    // The change is 1 as for an approval, but the reason names the request, so the two roads stay
    // apart in the report.
    EXPECT_SENT((Calls{FriendCount("フレンド申請", 1)}));
}

TEST_F(EtcFriendChainTest, EveryFriendRequestEmptiesTheHelperListsEvenWhenItFails) {
    for (const char* key : {"menuetcfrienddeletenetworkscene", "menuetcfriendapprovenetworkscene",
                            "menuetcfriendrefusalnetworkscene", "menuetcfriendsearchnetworkscene",
                            "menuetcfriendrequestnetworkscene"}) {
        SCOPED_TRACE(key);
        // The helper choice of the last quest start is still held.
        tFriendListOne helper;
        helper.mUserId = kFriend;
        Friends().mHelperList = {helper};
        // Both lists are filled again for each key, since the previous pass emptied them.
        Friends().mRookieList = {helper, helper};
        // Shows that the filled lists lead straight to the helper scene. Without this the check
        // after the failure could pass with no change at all.
        ASSERT_STREQ(CMenuRankList::GetHelperSceneKey(), CMenuRankList::kHelperScene);
        mServer->ClearFaults();
        // The fault applies to any action, so one setup serves all five requests.
        mServer->InjectFault(devserver::kAnyAction, devserver::Fault::ServerError(1012));
        Friends().mTargetUserId = kStranger;
        ASSERT_NE(Scenes()->_State(key, nullptr, true), nullptr);
        // Checked right after the entry, before the test waits for the reply: the lists are
        // emptied when the request starts, whatever its outcome.
        EXPECT_TRUE(Friends().mHelperList.empty());
        EXPECT_TRUE(Friends().mRookieList.empty());
        ASSERT_TRUE(WaitFor([] { return CNetworkManager::mpInstance->GetAction() == N::kActionNone; }));
        auto* request = dynamic_cast<CNetworkSceneBase*>(Top());
        ASSERT_NE(request, nullptr) << "the failed request shows its error";
        // One failure means that the request was tried once and now waits on its error.
        EXPECT_EQ(request->GetFailureCount(), 1u);
        // So the next quest start asks the server for helpers.
        EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), CMenuRankList::kHelperRequestScene);
        mServer->ClearFaults();
        Scenes()->_PopRepeatStable(kHome, nullptr);
    }
}

TEST_F(EtcFriendChainTest, ReceivingPresentsReportsTheEvolveItemTheMoneyAndBothCohorts) {
    ASSERT_EQ(User().mPresentList.size(), 4u);
    const uint32_t moneyBefore = Money();
    Scenes()->_State("menuetcpresentscene", nullptr, true);
    // The box's "get": a gem present, the gold and the evolve item.
    User().mPresentReceiveIdList = {"pr0001", "pr0003", "pr0004"};
    // On entry the request keeps the whole present list, all four and not just the three chosen,
    // and the money of that moment. Both are checked before the reply can change the client's
    // data.
    auto* request =
        dynamic_cast<CMenuEtcPresentNetworkScene*>(Scenes()->_State("menuetcpersent_t", nullptr, true));
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(request->GetKept().size(), 4u);
    EXPECT_EQ(request->GetKept()[3].mItemId, "cd0013");
    EXPECT_EQ(request->GetKeptMoney(), moneyBefore);
    ASSERT_TRUE(WaitForScene("menuetcacceptpresentscene"));
    EXPECT_EQ(Money(), moneyBefore + 500);
    const Calls sent = Sent();
    // The order is part of the expectation: the evolve item, the money gained, then the gold and
    // gem cohorts. The 500 reported is the same amount the money rose by.
    Calls expected = Recorded([] {
        C5Rocks::trackEvent(CSceneAnalytics::kCategoryEvolveItem, CSceneAnalytics::kEventObtain, "cd0013",
                            "プレゼント", 1);
        C5Rocks::trackEvent(CSceneAnalytics::kCategoryMoney, CSceneAnalytics::kEventGain, "プレゼント",
                            nullptr, 500);
    });
    // Recorded after the reply, because the cohorts must carry the new totals of money and gems.
    for (const std::string& cohort : Recorded([&] {
             C5Rocks::userGoldCohort(Money());
             C5Rocks::userGemCohort(Gems());
         }))
        expected.push_back(cohort);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuetcpresentscene", "menuetcacceptpresentscene"}));

    // A present of neither money nor an evolve item: only the gem cohort.
    Scenes()->_PopStable(nullptr);
    ClearLogs();
    // The other three presents were received above, so this is the one left of the four.
    User().mPresentReceiveIdList = {"pr0002"};
    Scenes()->_State("menuetcpersent_t", nullptr, true);
    ASSERT_TRUE(WaitForScene("menuetcacceptpresentscene"));
    EXPECT_SENT(Recorded([] { C5Rocks::userGemCohort(Gems()); }));
}

TEST_F(EtcFriendChainTest, OnlyAnInvitationCodeIsReported) {
    // Runs the invitation kind, another kind and an empty one; the request is the same and only
    // the report differs.
    for (const char* kind : {"ivt", "gft", ""}) {
        SCOPED_TRACE(kind);
        ClearLogs();
        User().mStatus.mWebCode = "ABCD1234";
        User().mStatus.mWebCodeKind = kind;
        ASSERT_TRUE(RunRequest("menuetcserialcodescene_t"));
        EXPECT_EQ(SentActions(), (std::vector<int>{N::kSerial}));
        // The kind reaches the server even when it is empty, so a missing report is the client's
        // choice and not a request left unsent.
        EXPECT_EQ(LastRequestMember("ki"), kind);
        const Calls sent = Sent();
        const Calls expected =
            std::string(kind) == "ivt"
                ? Recorded([] { C5Rocks::trackEvent("登録系", "招待登録", nullptr, nullptr); })
                : Calls{};
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(Stack(), (std::vector<std::string>{kHome}));
    }
}

TEST_F(EtcFriendChainTest, TheDeviceCodeRequestShowsTheIssuedCode) {
    Scenes()->_State("menuetc", nullptr, true);
    // Empty beforehand, so the eight characters found later can only have come with this request.
    ASSERT_TRUE(User().mStatus.mTransferCode.empty());
    Scenes()->_State("menuetcdevicecodescene_t", nullptr, true);
    ASSERT_TRUE(WaitForScene("menuetcdevicecodescene"));
    EXPECT_EQ(User().mStatus.mTransferCode.size(), 8u);
    // The request key has left the stack: the code page stands directly on the Etc menu, so going
    // back does not ask for another code.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuetc", "menuetcdevicecodescene"}));
}

TEST_F(EtcFriendChainTest, LeavingTheOptionsPageLandsOnTheEtcMenuWithItsMenuFrame) {
    Scenes()->_State("menubg", eng::Node::create(), true);
    Scenes()->_State("menu", nullptr, true);
    // Read only after the "menu" scene is entered, and asserted before its global menu is used.
    CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance;
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetGlobalMenu(), nullptr);
    Scenes()->_State("menuetc", nullptr, true);
    Scenes()->_State("menuetcoptionscene", nullptr, true);
    // Called by hand to bring the frame in line with the options page. The global menu must be
    // hidden first, or finding it enabled at the end would prove nothing.
    frame->SetUIEnableByCurrentScene();
    ASSERT_FALSE(frame->GetGlobalMenu()->IsEnabled()) << "the options page hides the global menu";
    ClearLogs();
    // The options page's back.
    ASSERT_TRUE(RunRequest("menuetcoption_t"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kUserOption}));
    // Both the request and the options page under it are gone, two levels for one press of back.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menubg", "menu", "menuetc"}));
    EXPECT_TRUE(frame->GetGlobalMenu()->IsEnabled()) << "the etc menu shows it again";
    // Without the frame for the rest.
    Scenes()->_PopRepeatStable(kHome, nullptr);
    Scenes()->_State("menuetc", nullptr, true);

    // Answered while something covers it, the request goes back alone and the page below stays.
    Scenes()->_State("menuetcoptionscene", nullptr, true);
    Scenes()->_State("menuetcoption_t", nullptr, true);
    // A second home scene is pushed before the reply arrives, so the request is no longer on top
    // when it is answered.
    Scenes()->_State(kHome, nullptr, true);
    ASSERT_TRUE(WaitFor([] { return CNetworkManager::mpInstance->GetAction() == N::kActionNone; }));
    // The action is already over here; the extra frames let any scene change that follows the
    // reply take place before the stack is read.
    mApp->StepFrames(2);
    // Nothing under the covering scene is popped: the options page and the request key are both
    // still in the stack, unlike in the uncovered case above.
    EXPECT_EQ(Stack(),
              (std::vector<std::string>{kHome, "menuetc", "menuetcoptionscene", "menuetcoption_t", kHome}));
}

}  // namespace
