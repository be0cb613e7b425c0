// The duel screens on the real scene stack against the in-process dev server: the top and its unlock
// notice (the day's figures and element rule by weekday, the reload button's wait, the rival button's
// first request and direct second opening, the card-box guard), the rival list and its renewal, scouting
// and the defence log, the deck choice with its start, refusal and give-up, and battle-point recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DuelFixture.h"
#include "HomeFixture.h"
#include "ShownWidget.h"
#include "app/CAppModalUI2.h"
#include "app/CGameTool.h"
#include "data/CSaveData.h"
#include "data/tCurveParam.h"
#include "data/tDuelRivalListData.h"
#include "data/tItemParam.h"
#include "data/tMenuTemp.h"
#include "data/tQuestParam.h"
#include "devserver/Protocol.h"
#include "effect/CCard.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "menu/duel/CMenuDuelBpRecovery.h"
#include "menu/duel/CMenuDuelCondition.h"
#include "menu/duel/CMenuDuelDeckSelect.h"
#include "menu/duel/CMenuDuelDefenseList.h"
#include "menu/duel/CMenuDuelRivalList.h"
#include "menu/duel/CMenuDuelRivalListRefresh.h"
#include "menu/duel/CMenuDuelScoutConfirm.h"
#include "menu/duel/CMenuDuelScoutResult.h"
#include "menu/duel/CMenuDuelTop.h"
#include "scene/CMenuDuelTopScene.h"
#include "support/MasterTestFixture.h"
#include "ui/common/CUIRecConfirm.h"
#include "ui/common/CUIScrollButtonList.h"
#include "ui/common/CUIUseGemConfirmDialog.h"
#include "ui/duel/CUIDuelTop.h"
#include "ui/quest/CUIQuestConfirm.h"

namespace {

using duel_testing::DuelFixture;
using home_testing::Names;

// Frames of a little more than one second of frame time.
constexpr int kOverOneSecond = 70;

// Walks the duel screens by tapping widgets and then checks three things: the texts and button
// states shown, the requests the dev server logged, and the scene stack. OpenTop and OpenRivals
// lead to a screen and assert that its controller exists, which the lookup helpers below rely on.
// The screens pass their target and lists through the tDuelRivalListData singleton, so tests plant
// or read values there. After such a change the controller's ReInitialize must run before the
// widgets are read again.
class DuelTopTest : public DuelFixture {
protected:
    // Can be called again from a deeper test: the tab is tapped only when the top is not on the
    // stack yet, and otherwise it just waits for the scene to be current.
    void OpenTop() {
        if (!Find<CMenuDuelTopScene>("menudueltop")) {
            ASSERT_NO_FATAL_FAILURE(OpenTab(true));
        }
        ASSERT_TRUE(WaitForScene("menudueltop")) << mHarness->App().CurrentScene();
        mHarness->StepFrames(2);
        // Label and the button checks dereference the panel, so it has to exist from here on.
        ASSERT_NE(Panel(), nullptr);
    }
    // Null when the scene is not found, which Panel passes on instead of dereferencing it.
    CMenuDuelTop* Top() {
        auto* scene = Find<CMenuDuelTopScene>("menudueltop");
        return scene ? scene->GetController() : nullptr;
    }
    CUIDuelTop* Panel() { return Top() ? Top()->GetPanel() : nullptr; }
    std::string Label(int n) { return Text(Panel()->GetLabel(n)); }
    const devserver::RequestRecord* LastRequest(int action) {
        // The log is copied into the member because the returned pointer points into it. The next
        // LastRequest call replaces the copy, so read a record before asking for another.
        mLog = mServer->GetRequestLog();
        // Walks backwards to find the newest request of the action.
        for (auto it = mLog.rbegin(); it != mLog.rend(); ++it) {
            if (it->action == action) return &*it;
        }
        return nullptr;
    }
    // A field that was not sent reads "(not sent)", so it can be told from one sent with an empty
    // value, as the forced renewal's "ii" is.
    static std::string Field(const devserver::RequestRecord& record, const std::string& name) {
        for (const auto& [key, value] : record.json) {
            if (key == name) return value;
        }
        for (const auto& [key, value] : record.form) {
            if (key == name) return value;
        }
        return "(not sent)";
    }
    int Requests(int action) const {
        int n = 0;
        // The comparison adds 0 or 1. Tests clear the request log first when they need the count
        // of one step.
        for (int sent : ReceivedActions()) n += sent == action;
        return n;
    }
    CMenuDuelRivalList* Rivals() {
        auto* scene = Find<CMenuDuelRivalListScene>("menuduel_rivallist");
        return scene ? scene->GetController() : nullptr;
    }
    // The rival list through the top, asked of the server.
    void OpenRivals() {
        // With a list in store the rival button would open it directly; emptying it first makes
        // the top ask the server, so each test gets the server's list.
        tDuelRivalListData::Instance()->ClearList();
        ASSERT_NO_FATAL_FAILURE(OpenTop());
        ASSERT_TRUE(mHarness->TapWidget("button_rival"));
        ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
        mHarness->StepFrames(2);
        // RivalRow goes through the list without a check, so it must be there.
        ASSERT_TRUE(Rivals() && Rivals()->GetScrollList());
    }
    // The row button of a rival (named by its user id), and one of its sub-buttons by tag.
    eng::ui::Widget* RivalRow(const std::string& id) {
        // Rows are found by name and not by index, since the list has rows that belong to no
        // rival.
        for (eng::ui::Panel* row : Rivals()->GetScrollList()->GetRows()) {
            if (eng::ui::Widget* button = row->getChildByName(id)) return button;
        }
        return nullptr;
    }
    // A missing row gives null like a missing button, and Child turns that into "(no widget)"
    // instead of crashing.
    eng::ui::Widget* RivalButton(const std::string& id, int tag) {
        eng::ui::Widget* row = RivalRow(id);
        return row ? row->findChildByTag(tag) : nullptr;
    }
    static std::string Child(eng::ui::Widget* widget, const char* name) {
        return widget ? Text(widget->getChildByName(name)) : "(no widget)";
    }
    // Taps the widget's middle by position, which works for list rows whose buttons share their
    // names.
    void TapOn(eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        mHarness->Tap(widget->convertToWorldSpace(
            eng::Point(widget->getSize().width / 2, widget->getSize().height / 2)));
    }
    // Keeps the records alive that LastRequest hands out.
    std::vector<devserver::RequestRecord> mLog;
};

TEST_F(DuelTopTest, TheTitleFollowsTheWeekdayAndTheFiguresStartEmpty) {
    // A day above 31 runs on into January: 33 becomes 2 January 2027, a Saturday, and 34 the
    // Sunday after it.
    struct Case {
        int day;  // of December 2026 or, above 31, of January 2027
        const char* title;
        const char* shot;
    };
    // 2026-12-28 is a Monday.
    const Case cases[] = {
        {30, "パー属性限定 水曜バトル", "u15-duel-top-wednesday.png"},
        {28, "闇属性限定 月曜バトル", nullptr},
        {33, "全属性 土曜バトル", "u15-duel-top-saturday.png"},
        {34, "全属性 日曜バトル", nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenTop());
    EXPECT_EQ(Label(1), "0勝0敗");
    EXPECT_EQ(Label(2), "0");
    User().mStatus.mWinCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const time_t now = c.day > 31 ? master_test::LocalTime(2027, 1, c.day - 31, 12)
                                      : master_test::LocalTime(2026, 12, c.day, 12);
        // The time is handed to the panel directly, so the clock can stay on Wednesday while the
        // weekday changes.
        Panel()->SetStatus(static_cast<long>(now));
        EXPECT_EQ(Text(Panel()->GetTitle()), c.title);
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test; the bonus number behind it is left open.
        EXPECT_EQ(Label(5).rfind("次の勝利ボーナス ", 0), 0u) << "only the bonus at streak 0: " << Label(5);
        EXPECT_EQ(Label(5).find("連勝"), std::string::npos);
        if (c.shot) {
            mHarness->StepFrames(2);
            ASSERT_NO_FATAL_FAILURE(Shoot(c.shot));
        }
    }
    // A running streak puts its own words before the bonus, so the same label now starts
    // differently.
    User().mStatus.mWinCount = 3;
    Panel()->SetStatus(static_cast<long>(master_test::LocalTime(2026, 12, 30, 12)));
    EXPECT_EQ(Label(5).rfind("現在3連勝中！次の勝利ボーナス ", 0), 0u) << Label(5);
    // Noon: twelve hours to the end of the day.
    EXPECT_EQ(Label(3), "あと 12時間");
}

// Goes through the wait from both ends: dark right after the reload, dark one second before the
// end, bright at the end, and dark again on a top that is opened anew after a later reload.
TEST_F(DuelTopTest, TheReloadSendsTheOtherFlagAndStaysDarkForTheWait) {
    const time_t start = master_test::LocalTime(2026, 12, 30, 12);
    ASSERT_NO_FATAL_FAILURE(Start(start));
    ASSERT_NO_FATAL_FAILURE(OpenTop());
    EXPECT_TRUE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
    // Drops the requests made on the way here, so that the count of 51 below belongs to the tap.
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_check"));
    // The request alone is not enough: the passing scene "menudueltop_t" must have left the stack
    // too before the top's button is read.
    ASSERT_TRUE(
        WaitFor([&] { return Requests(51) == 1 && Scenes()->SearchScene("menudueltop_t") == nullptr; }));
    mHarness->StepFrames(2);
    const devserver::RequestRecord* request = LastRequest(51);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Field(*request, "ot"), "1");
    EXPECT_EQ(Stack().back(), "menudueltop");
    EXPECT_FALSE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
    EXPECT_FALSE(Panel()->GetButton(CUIDuelTop::kButtonCheck)->isTouchEnabled());

    // One second short of the wait: still dark after a second of frames.
    const int wait = tConstParam::Find("duelReload")->Value();
    // The wait counts from the reload, which happened at the start time, so this is its last dark
    // second.
    eng::Clock::setTime(static_cast<double>(start + wait - 1));
    // The button follows the clock with up to a second's delay in frames. Enough frames are
    // stepped that a button due to light up would have done so.
    mHarness->StepFrames(kOverOneSecond);
    EXPECT_FALSE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
    // The wait over: bright within a second.
    eng::Clock::setTime(static_cast<double>(start + wait));
    // Elapsed time equal to the wait is already enough; the end moment belongs to the bright side.
    mHarness->StepFrames(kOverOneSecond);
    EXPECT_TRUE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
    EXPECT_TRUE(Panel()->GetButton(CUIDuelTop::kButtonCheck)->isTouchEnabled());

    // The wait outlives the screen: a reload just now keeps a new top's button dark.
    CGameTool::MenuData::Time(static_cast<int32_t>(start + wait));
    // Enters the top again, so the button state must come from the stored reload time and not from
    // the old panel. With that time set to the current moment, nothing of the wait has passed.
    ASSERT_TRUE(Scenes()->_State("menudueltop", nullptr, false));
    ASSERT_NO_FATAL_FAILURE(OpenTop());
    EXPECT_FALSE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
}

// Covers the rule that decides between asking and opening: an empty list or one whose rivals are
// all attacked is asked for, and a list with rivals left is opened as it is.
TEST_F(DuelTopTest, TheRivalButtonAsksForAListOnceThenOpensItDirectly) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    tDuelRivalListData::Instance()->ClearList();
    // Values left over from a paid renewal. The first request must ignore them, so "in", "re" and
    // "ot" are expected as 0 below.
    tDuelRivalListData::Instance()->mUseItemId = "it0001";
    tDuelRivalListData::Instance()->mRefreshOtherFlag = true;
    ASSERT_NO_FATAL_FAILURE(OpenTop());
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_rival"));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    const devserver::RequestRecord* request = LastRequest(51);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Field(*request, "ot"), "0");
    EXPECT_EQ(Field(*request, "re"), "0");
    EXPECT_EQ(Field(*request, "in"), "0");
    // The reply has filled the list by the time the scene is current, and this is what lets the
    // second tap skip the server.
    EXPECT_FALSE(tDuelRivalListData::Instance()->mAttackList.empty());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menudueltop", "menuduel_rivallist"}));

    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menudueltop"));
    mHarness->StepFrames(2);
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_rival"));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    // The list still holds rivals that were not attacked, so the tap must not reach the server.
    EXPECT_EQ(Requests(51), 0);

    // Every rival attacked: the list is asked for again.
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menudueltop"));
    mHarness->StepFrames(2);
    // Taken by reference, because the flags have to change in the stored list and not in copies.
    for (tDuelRivalListOne& rival : tDuelRivalListData::Instance()->mAttackList) rival.mIsAttacked = true;
    ASSERT_TRUE(mHarness->TapWidget("button_rival"));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    // The log was last cleared before the direct opening, which sent nothing, so the single
    // request belongs to this tap.
    EXPECT_EQ(Requests(51), 1);
}

TEST_F(DuelTopTest, AFullCardBoxGuardsTheListsAndTheMedalTradeOnly) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenTop());
    // One below the held number puts the box over its limit whatever the seed holds: with 12 cards
    // the limit becomes 11.
    User().mStatus.mCardMax = User().mStatus.mCardNum - 1;
    for (const char* button : {"button_rival", "button_log", "button_medal"}) {
        SCOPED_TRACE(button);
        mServer->ClearRequestLog();
        ASSERT_TRUE(mHarness->TapWidget(button));
        // The same scene stands in front of all three buttons, and the streamed counts tell
        // whether the box really was over its limit when the wait fails.
        ASSERT_TRUE(WaitForScene("menuexcesscharacard"))
            << mHarness->App().CurrentScene() << " " << User().mStatus.mCardNum << "/"
            << User().mStatus.mCardMax;
        // The guard comes before the request, so the server must see nothing.
        EXPECT_TRUE(ReceivedActions().empty());
        Scenes()->_PopStable(nullptr);
        ASSERT_TRUE(WaitForScene("menudueltop"));
        // Gives the top time to settle after the return before the next button is tapped.
        mHarness->StepFrames(30);
    }
    // The box is still too full here, yet the reach rewards open.
    ASSERT_TRUE(mHarness->TapWidget("button_reward"));
    ASSERT_TRUE(WaitForScene("menuduel_reachlist"));
}

TEST_F(DuelTopTest, TheLockedNoticeNamesTheOpeningQuestAndLeadsToTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    // Without this the test would say nothing: with the quest cleared the tab would lead to the
    // top.
    ASSERT_FALSE(CGameTool::MenuData::IsOpneDuelMenu()) << "the seed player has not cleared the quest";
    ASSERT_NO_FATAL_FAILURE(OpenTab(false));
    ASSERT_TRUE(WaitForScene("menuduelcondition"));
    mHarness->StepFrames(10);
    auto* scene = Find<CMenuDuelConditionScene>("menuduelcondition");
    ASSERT_TRUE(scene && scene->GetController());
    CAppModalUI2* dialog = scene->GetController()->GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "バトル");
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(), "[使用可能になる条件]");
    // Read from the master table, so the expected notice follows the quest's name there.
    const std::string quest = tQuestParam::Find("qu00012")->Name();
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel2)->getStringValue(),
              "ストーリークエスト\n" + quest + " クリア");
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-condition.png"));
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("Tutorial"));
    // The notice itself is gone from the stack, and the tutorial stands on the home screen.
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome", "Tutorial"}));
}

}  // namespace

namespace {

// Checks a fresh row, then an attacked one, then what a press on attack hands over to the deck
// choice.
TEST_F(DuelTopTest, RivalRowsShowPointsRecordAndStealAndAnAttackedRivalIsDark) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenRivals());
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    ASSERT_GE(duel->mAttackList.size(), 2u);
    // The list has two rows more than there are rivals.
    EXPECT_EQ(Rivals()->GetScrollList()->GetRows().size(), duel->mAttackList.size() + 2);
    // A copy, so the expected texts do not depend on what happens to the stored list later.
    const tDuelRivalListOne first = duel->mAttackList[0];
    eng::ui::Widget* row = RivalRow(first.mFriend.mUserId);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Child(row, "text_1"),
              first.mFriend.mName + "(ランク " + std::to_string(first.mFriend.mLevel) + ")");
    EXPECT_EQ(Child(row, "text_2"), "海賊P : " + std::to_string(first.mKp));
    EXPECT_EQ(Child(row, "text_3"),
              std::to_string(first.mWinNum) + "勝" + std::to_string(first.mLoseNum) + "敗");
    eng::ui::Widget* attack = RivalButton(first.mFriend.mUserId, CMenuDuelRivalList::kAttackTag);
    // Worked out with the points at the list's own time, the moment its rows were built for, so
    // that the expected number cannot drift from the one shown.
    const int steal = CGameTool::Data::CalcKp_Steal(User().mStatus.Kp(Rivals()->GetTime()), first.mKp);
    EXPECT_EQ(Child(attack, "text_1"), std::to_string(steal));
    // The bonus shown is the one for the streak after a win, hence the count plus one: a player
    // with no wins in a row is shown the bonus for 1.
    EXPECT_EQ(Child(attack, "text_2"),
              std::to_string(CGameTool::Data::CalcKp_WinBonus(User().mStatus.mWinCount + 1)));
    // Wednesday's scouting cost.
    EXPECT_EQ(Child(RivalButton(first.mFriend.mUserId, CMenuDuelRivalList::kScoutTag), "text_1"),
              std::to_string(tItemUseParam::Find("iu0007")->Count(0)));

    // Changed in the stored data behind the screen's back; the rebuild on the next line brings it
    // into the rows.
    duel->mAttackList[1].mIsAttacked = true;
    ASSERT_TRUE(Rivals()->ReInitialize(nullptr));
    mHarness->StepFrames(2);
    const std::string attackedId = duel->mAttackList[1].mFriend.mUserId;
    // Looked up again after the rebuild, since a widget pointer from before it may be stale.
    row = RivalRow(attackedId);
    EXPECT_EQ(Child(row, "text_2"), "攻撃済み");
    EXPECT_EQ(Child(row, "text_3"), "");
    for (int tag : {CMenuDuelRivalList::kScoutTag, CMenuDuelRivalList::kAttackTag}) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(RivalButton(attackedId, tag));
        ASSERT_NE(button, nullptr) << tag;
        // Picture and touch are separate states, so both are checked for both buttons.
        EXPECT_FALSE(button->isBright());
        EXPECT_FALSE(button->isTouchEnabled());
    }
    EXPECT_EQ(Child(RivalButton(attackedId, CMenuDuelRivalList::kAttackTag), "text_1"), "----");
    EXPECT_EQ(Child(RivalButton(attackedId, CMenuDuelRivalList::kAttackTag), "text_2"), "----");
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-rivallist-attacked.png"));
    // The marker of the way to a battle leaves the list as it is.
    EXPECT_FALSE(Rivals()->ReInitialize(CMenuDuelRivalList::CToBattleParam::create()));

    // Attack: the target, its number, the day's element and the points a win takes, then the decks.
    ASSERT_NO_FATAL_FAILURE(TapOn(RivalButton(first.mFriend.mUserId, CMenuDuelRivalList::kAttackTag)));
    ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
    // A rival of the list is targeted with time 0, while an entry of the defence log carries the
    // time of its attack. The later requests send this pair to name the opponent.
    EXPECT_EQ(duel->mTargetId, first.mFriend.mUserId);
    EXPECT_EQ(duel->mTargetTime, 0);
    EXPECT_EQ(duel->mTargetElement, 2);
    // The number shown on the button is kept for the deck choice, not worked out again there.
    EXPECT_EQ(duel->mStealKp, steal);
}

TEST_F(DuelTopTest, AScoutedRivalWithoutDetailsGoesStraightToTheScoutingRequest) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenRivals());
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    ASSERT_FALSE(duel->mAttackList.empty());
    // Marked as scouted while its opponent data is left at a bare level, so there is no result to
    // show and the press has to fetch it.
    duel->mAttackList[0].mIsScouted = true;
    duel->mAttackList[0].mEnemy.mLevel = 1;
    ASSERT_TRUE(Rivals()->ReInitialize(nullptr));
    mHarness->StepFrames(2);
    const std::string id = duel->mAttackList[0].mFriend.mUserId;
    // A scouted rival's button carries a different tag from the one that starts a scouting.
    eng::ui::Widget* scout = RivalButton(id, CMenuDuelRivalList::kScoutResultTag);
    EXPECT_EQ(Child(scout, "text_2"), "偵察済み");
    duel->mUseItemId = "it0001";
    mServer->ClearRequestLog();
    ASSERT_NO_FATAL_FAILURE(TapOn(scout));
    // Waits for the request alone, as this test ends with what was sent.
    ASSERT_TRUE(WaitFor([&] { return Requests(53) == 1; }));
    EXPECT_EQ(duel->mUseItemId, "it0001") << "the item fields are left as they are";
    // The list must remain below the request, so there is a screen to come back to.
    EXPECT_NE(Scenes()->SearchScene("menuduel_rivallist"), nullptr);
}

TEST_F(DuelTopTest, TheRenewalButtonIsDarkForTheWaitAfterARenewalAndComesBackWithinASecond) {
    const time_t start = master_test::LocalTime(2026, 12, 30, 12);
    ASSERT_NO_FATAL_FAILURE(Start(start));
    // Given a value, the function stores the moment of the last renewal. It is set before the list
    // is opened, so the button is built dark.
    CGameTool::MenuData::TimeByDuelReset(static_cast<int32_t>(start));
    ASSERT_NO_FATAL_FAILURE(OpenRivals());
    eng::ui::Widget* found = nullptr;
    for (eng::ui::Panel* row : Rivals()->GetScrollList()->GetRows()) {
        // Keeps the first match; the rows of the rivals yield null for this tag.
        if (!found) found = row->findChildByTag(CMenuDuelRivalList::kRefreshTag);
    }
    auto* renewal = eng::ui::WidgetAs<eng::ui::Button>(found);
    ASSERT_NE(renewal, nullptr);
    EXPECT_FALSE(renewal->isTouchEnabled());
    EXPECT_EQ(Text(renewal->getChildByName("text_1")),
              std::to_string(tItemUseParam::Find("iu0011")->Count(0)));
    const int wait = tConstParam::Find("duelReload")->Value();
    // Same limits as for the reload on the top: one second short is still dark, and the full wait
    // is bright.
    eng::Clock::setTime(static_cast<double>(start + wait - 1));
    mHarness->StepFrames(kOverOneSecond);
    EXPECT_FALSE(renewal->isTouchEnabled());
    eng::Clock::setTime(static_cast<double>(start + wait));
    mHarness->StepFrames(kOverOneSecond);
    EXPECT_TRUE(renewal->isTouchEnabled());
    EXPECT_TRUE(renewal->isBright());
}

}  // namespace

namespace {

// Sets the client's count of one item, changing the entry in place or adding one when there is
// none, so the id is not listed twice. The server's player is untouched; a test whose request is
// to be paid for must set that side as well.
void SetHeld(CUserData& user, const char* itemId, int32_t n) {
    for (tUserItemOne& one : user.mItem.mItemList) {
        if (one.mItemId == itemId) {
            one.mNum = n;
            return;
        }
    }
    user.mItem.mItemList.push_back({itemId, n});
}

// Opens the renewal twice, first one coin short and then with five to spare, and follows the paid
// one to the rebuilt list.
TEST_F(DuelTopTest, RenewalByItemShowsTheShortfallOrRenewsAndDarkensTheRenewalButton) {
    const time_t start = master_test::LocalTime(2026, 12, 30, 12);
    ASSERT_NO_FATAL_FAILURE(Start(start));
    ASSERT_NO_FATAL_FAILURE(OpenRivals());
    const tItemUseParam* cost = tItemUseParam::Find("iu0011");
    ASSERT_NE(cost, nullptr);
    const int need = static_cast<int>(cost->Count(0));
    // Opened straight through the scene stack with data value 0, the renewal paid by item; the
    // forced one below is created with 1.
    auto openRenewal = [&] {
        ASSERT_TRUE(Scenes()->_State("menuduel_refresh",
                                     CMenuDuelRivalListRefresh::CInitializeData::create(0), true));
        ASSERT_TRUE(WaitForScene("menuduel_refresh"));
        mHarness->StepFrames(20);
    };
    // Fetches the dialog anew each time because the scene is opened twice; null while there is
    // none.
    auto dialog = [&] {
        auto* scene = Find<CMenuDuelListRefreshScene>("menuduel_refresh");
        return scene && scene->GetController() ? scene->GetController()->GetDialog() : nullptr;
    };

    // One coin below the price gives the shortfall of 1 in the text.
    SetHeld(User(), "it0001", need - 1);
    ASSERT_NO_FATAL_FAILURE(openRenewal());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "相手を変更する");
    EXPECT_EQ(dialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "相手を変更できません。\n銀貨が1不足しています");
    EXPECT_FALSE(dialog()->IsButtonTouchEnable(CAppModalUI2::kButton1));
    EXPECT_FALSE(dialog()->GetButtonInstance(CAppModalUI2::kButton1)->isBright());
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-renewal-short.png"));
    // The second button leaves without renewing, and the rival list is current again.
    ASSERT_TRUE(mHarness->TapWidget("button_2"));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    mHarness->StepFrames(2);

    // The coins go to both sides: the client's count decides whether the button is active, and the
    // server's pays for the request. A price of 3 would leave both with 8.
    WithPlayer([&](devserver::Player& player) { player.items.emplace_back("it0001", need + 5); });
    SetHeld(User(), "it0001", need + 5);
    ASSERT_NO_FATAL_FAILURE(openRenewal());
    EXPECT_EQ(dialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "銀貨" + std::to_string(need) + "個で対戦相手を変更しますか？\n(" + std::to_string(need + 5) +
                  "個所持)");
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    // Waits for the passing scene to go as well, so that the list read below is the renewed one.
    ASSERT_TRUE(
        WaitFor([&] { return Requests(51) == 1 && Scenes()->SearchScene("menuduel_refresh_t") == nullptr; }));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    mHarness->StepFrames(2);
    const devserver::RequestRecord* request = LastRequest(51);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Field(*request, "ii"), "it0001");
    // The price is sent along with the item, and "re" tells a paid renewal from the plain fetch,
    // which sends 0.
    EXPECT_EQ(Field(*request, "in"), std::to_string(need));
    EXPECT_EQ(Field(*request, "re"), "1");
    EXPECT_EQ(Field(*request, "ot"), "0");
    // The moment of the renewal is stored, and it is what keeps the button dark below. The clock
    // has not been set since the start.
    EXPECT_EQ(CGameTool::MenuData::TimeByDuelReset(), static_cast<int32_t>(start));
    eng::ui::Widget* found = nullptr;
    for (eng::ui::Panel* row : Rivals()->GetScrollList()->GetRows()) {
        // Searched again, as the button of the old list is of no use after the renewal.
        if (!found) found = row->findChildByTag(CMenuDuelRivalList::kRefreshTag);
    }
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->isTouchEnabled()) << "dark for the wait after the renewal";
}

// Builds the stack by hand, list, deck choice and notice, and checks that the forced renewal drops
// the upper two and asks for a list without paying.
TEST_F(DuelTopTest, AForcedRenewalReturnsToTheListWithoutRebuildingAndTheNewListRebuildsIt) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenRivals());
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    // Left over as from a paid renewal; the forced one must clear both, so "ii" goes out empty and
    // "re" as 0.
    duel->mUseItemId = "it0001";
    duel->mRefreshFlag = true;
    ASSERT_TRUE(Scenes()->_State("menuduel_deckselect", nullptr, true));
    ASSERT_TRUE(
        Scenes()->_State("menuduel_refresh", CMenuDuelRivalListRefresh::CInitializeData::create(1), true));
    ASSERT_TRUE(WaitForScene("menuduel_refresh"));
    mHarness->StepFrames(20);
    auto* scene = Find<CMenuDuelListRefreshScene>("menuduel_refresh");
    ASSERT_TRUE(scene && scene->GetController() && scene->GetController()->GetDialog());
    EXPECT_EQ(scene->GetController()->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "対戦リストが古くなっています。\n再取得します。");
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(
        WaitFor([&] { return Requests(51) == 1 && Scenes()->SearchScene("menuduel_refresh_t") == nullptr; }));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    const devserver::RequestRecord* request = LastRequest(51);
    ASSERT_NE(request, nullptr);
    // Sent but empty; a field left out would read "(not sent)" and fail here.
    EXPECT_EQ(Field(*request, "ii"), "");
    EXPECT_EQ(Field(*request, "re"), "0");
    // The deck choice is gone too, since a deck would be chosen against a rival of the old list.
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menudueltop", "menuduel_rivallist"}));
}

}  // namespace

namespace {

// Starts from an open deck choice for the first rival on a Wednesday. OpenDecks reaches it through
// the rival list, so the target, its element and the points to steal are set by the attack button
// as in play. It keeps a copy of the rival to compare with, and with recording switched off the
// start button goes straight to the duel's checks.
class DuelDeckSelectTest : public DuelTopTest {
protected:
    // The first rival's attack button on Wednesday, recording switched off.
    void OpenDecks() {
        ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
        // With recording unsupported no recording choice opens in between, so "button_1" leads
        // directly to the start.
        mHarness->Java().setAnswer("isSupported", false);
        ASSERT_NO_FATAL_FAILURE(OpenRivals());
        // at() throws on an empty list, which fails the test instead of reading past the end. The
        // copy stays valid when the stored list changes.
        mRival = tDuelRivalListData::Instance()->mAttackList.at(0);
        ASSERT_NO_FATAL_FAILURE(TapOn(RivalButton(mRival.mFriend.mUserId, CMenuDuelRivalList::kAttackTag)));
        ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
        mHarness->StepFrames(30);
        ASSERT_NE(Decks(), nullptr);
        ASSERT_NE(Decks()->GetPanel(), nullptr);
    }
    CMenuDuelDeckSelect* Decks() {
        auto* scene = Find<CMenuDuelDeckSelectScene>("menuduel_deckselect");
        return scene ? scene->GetController() : nullptr;
    }
    std::string DialogText(CAppModalUI2::eLabelKind kind) {
        return Decks()->GetPanel()->GetDialog()->GetLabelInstance(kind)->getStringValue();
    }
    tDuelRivalListOne mRival;
};

// Follows one duel from the text of the deck choice through the start request to the battle, then
// checks what the start leaves in the shared data.
TEST_F(DuelDeckSelectTest, TheDeckChoiceNamesTheRivalAndWhatAWinBringsAndStartsTheDuel) {
    ASSERT_NO_FATAL_FAILURE(OpenDecks());
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    // Taken from what the attack press stored, so the sum in the text is checked against the same
    // number.
    const int steal = duel->mStealKp;
    const int bonus = CGameTool::Data::CalcKp_WinBonus(User().mStatus.mWinCount + 1);
    EXPECT_EQ(DialogText(CAppModalUI2::kLabelTitle),
              mRival.mFriend.mName + "(ランク " + std::to_string(mRival.mFriend.mLevel) + ") とバトル");
    // The sum comes first and its two parts behind it: a steal of 20 with a bonus of 5 would read
    // 25P.
    EXPECT_EQ(DialogText(CAppModalUI2::kLabel1), "勝利で " + std::to_string(steal + bonus) + "P 獲得(略奪" +
                                                     std::to_string(steal) + "P 勝利ボーナス" +
                                                     std::to_string(bonus) + "P)");
    EXPECT_EQ(Text(Decks()->GetPanel()->GetAlert()).rfind("パー属性以外は", 0), 0u)
        << "decks shown converted to Wednesday's element: " << Text(Decks()->GetPanel()->GetAlert());
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-deckselect.png"));

    // A reach reward of an earlier battle, which the result of this one must not show.
    duel->mResultList.push_back({0, "it0001", 10, false, 100});
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    // One frame is enough for a recording choice to appear if it were offered, and too early for
    // the battle to matter.
    mHarness->StepFrames(1);
    EXPECT_EQ(Decks()->GetRecConfirm(), nullptr) << "recording unsupported: no offer";
    ASSERT_TRUE(WaitForScene("battle"));
    const devserver::RequestRecord* request = LastRequest(49);
    ASSERT_NE(request, nullptr);
    // Opponent, target time and the day's element make up the duel; time 0 stands for a rival of
    // the list.
    EXPECT_EQ(Field(*request, "ra"), mRival.mFriend.mUserId);
    EXPECT_EQ(Field(*request, "lt"), "0");
    EXPECT_EQ(Field(*request, "el"), "2");
    // The deck choice and the rival list are dropped, so the way back from the battle leads to the
    // top, which stays on the stack but hidden.
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menudueltop", "battle"}));
    EXPECT_FALSE(Scenes()->SearchScene("menudueltop")->isVisible());
    ASSERT_NE(duel->Find(mRival.mFriend.mUserId), nullptr);
    // Marked on the client at the start and not at the result, so the rival cannot be chosen
    // twice.
    EXPECT_TRUE(duel->Find(mRival.mFriend.mUserId)->mIsAttacked);
    EXPECT_TRUE(CGameTool::MenuData::IsBackFromBattle());
    EXPECT_TRUE(duel->mResultList.empty()) << "the start empties the reach rewards of earlier battles";
}

// Shows the order of the checks on the start button: the age of the list is looked at first and
// the battle points after it, both without a start request.
TEST_F(DuelDeckSelectTest, AnOutdatedListOrNoBattlePointsStopTheStartBeforeTheServer) {
    ASSERT_NO_FATAL_FAILURE(OpenDecks());
    // Cleared once for both halves, so the last check covers the two refused starts together.
    mServer->ClearRequestLog();
    // The list's time-out moment counts as timed out.
    const int refresh = tConstParam::Find("duelListRefresh")->Value();
    // An age equal to the limit is already too old, unlike a log entry, which is still good at
    // exactly one day.
    eng::Clock::setTime(static_cast<double>(User().mStatus.mRivalListTime + refresh));
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_refresh"));
    EXPECT_EQ(Find<CMenuDuelListRefreshScene>("menuduel_refresh")->GetController()->GetMode(),
              CMenuDuelRivalListRefresh::kModeForce);
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
    mHarness->StepFrames(20);

    // One second younger than the limit, so the first check passes and the empty battle points are
    // reached.
    eng::Clock::setTime(static_cast<double>(User().mStatus.mRivalListTime + refresh - 1));
    User().mStatus.mBp = 0;
    // Points grow back with time, so their time is set to now along with the zero; an older time
    // could leave the player with points again.
    User().mStatus.mBpTime = static_cast<uint32_t>(eng::Clock::getTime());
    // The shared menu keeps its own view of the status and has to be told of the change.
    TSingleton<CMenuCommon>::mpInstance->RefreshStatus();
    ASSERT_TRUE(CGameTool::Data::IsBpEmpty());
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_bprecovery"));
    EXPECT_EQ(Requests(49), 0);
}

}  // namespace

namespace {

// Runs the recovery twice from the same deck choice: with tickets held, up to the refilled points,
// and then without, where gems are asked for.
TEST_F(DuelDeckSelectTest, WithoutBattlePointsTicketsRefillThemElseTheGemConfirmationOpens) {
    // Given on the server before the player is loaded, so they arrive with the start-up reply; the
    // check after the opening makes sure they did.
    WithPlayer([](devserver::Player& player) { player.items.emplace_back("it0021", 2); });
    ASSERT_NO_FATAL_FAILURE(OpenDecks());
    ASSERT_EQ(User().mItem.ItemNum("it0021"), 2);
    // Needed twice, because the ticket fills the points up again in between.
    auto emptyBp = [&] {
        User().mStatus.mBp = 0;
        User().mStatus.mBpTime = static_cast<uint32_t>(eng::Clock::getTime());
        TSingleton<CMenuCommon>::mpInstance->RefreshStatus();
    };
    // Looked up on each use, as the recovery scene is closed and opened again within the test.
    auto recovery = [&] {
        auto* scene = Find<CMenuBpRecoveryScene>("menuduel_bprecovery");
        return scene ? scene->GetController() : nullptr;
    };
    emptyBp();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_bprecovery"));
    mHarness->StepFrames(20);
    ASSERT_TRUE(recovery() && recovery()->GetTicketDialog());
    EXPECT_EQ(recovery()->GetGemConfirm(), nullptr) << "tickets pay even with gems held";
    CAppModalUI2* ticket = recovery()->GetTicketDialog();
    EXPECT_EQ(ticket->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "BPがたりません");
    EXPECT_EQ(ticket->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "BP回復薬1個で\nBPを満タンまで回復できます。");
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-bp-ticket.png"));
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    // The controller is tested before its dialog, since the scene may be missing while the request
    // runs.
    ASSERT_TRUE(WaitFor([&] { return recovery() && recovery()->GetResultDialog(); }));
    mHarness->StepFrames(20);
    const devserver::RequestRecord* request = LastRequest(8);
    ASSERT_NE(request, nullptr);
    // Names the use and the item that pays for it, with a count of one ticket.
    EXPECT_EQ(Field(*request, "use"), "iu0004");
    EXPECT_EQ(Field(*request, "ii"), "it0021");
    EXPECT_EQ(Field(*request, "in"), "1");
    EXPECT_EQ(recovery()->GetResultDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "BPを回復しました");
    // One of the two tickets is spent, which the client takes over from the reply.
    EXPECT_EQ(User().mItem.ItemNum("it0021"), 1);
    EXPECT_FALSE(CGameTool::Data::IsBpEmpty());
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-bp-recovered.png"));
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    // The result leads back to the deck choice and not into the duel, so the start has to be
    // pressed again.
    ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
    mHarness->StepFrames(20);

    // No ticket left: the gems' confirmation.
    User().mItem.mItemList.erase(
        std::remove_if(User().mItem.mItemList.begin(), User().mItem.mItemList.end(),
                       [](const tUserItemOne& one) { return one.mItemId == "it0021"; }),
        User().mItem.mItemList.end());
    // The refill from the first half has to be undone, or the start would go through to the duel.
    emptyBp();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_bprecovery"));
    mHarness->StepFrames(20);
    ASSERT_NE(recovery(), nullptr);
    EXPECT_EQ(recovery()->GetTicketDialog(), nullptr);
    ASSERT_NE(recovery()->GetGemConfirm(), nullptr);
    // The price in gems is the second count of the same use; the counts are indexed from 0.
    EXPECT_EQ(recovery()->GetGemConfirm()->GetGemPrice(), tItemUseParam::Find("iu0004")->Count(1));
}

}  // namespace

namespace {

// Scouting and the defence log. The seed's defence log holds アヤメ (10000004, attacked the player at
// 04:40 on 2026-01-01, defence held) and カイト (10000003, 20:20 the day before, 15 points lost, scouted).
class DuelScoutTest : public DuelTopTest {
protected:
    // The two attacks lie 30000 seconds, or 8 hours 20 minutes, apart. When カイト's entry has passed
    // its day, アヤメ's is still current, so the tests can let them run out one by one.
    static constexpr int32_t kAyameLogTime = 1767210000;
    static constexpr int32_t kKaitoLogTime = 1767180000;

    CMenuDuelScoutConfirm* Confirm() {
        auto* scene = Find<CMenuDuelScoutConfirmScene>("menuduel_scoutconfirm");
        return scene ? scene->GetController() : nullptr;
    }
    CMenuDuelScoutResult* Result() {
        auto* scene = Find<CMenuDuelScoutResultScene>("menuduel_scoutresult");
        return scene ? scene->GetController() : nullptr;
    }
    CMenuDuelDefenseList* Log() {
        auto* scene = Find<CMenuDuelDefenseListScene>("menuduel_defenselist");
        return scene ? scene->GetController() : nullptr;
    }
    // Needs an open confirmation, which OpenConfirm or a wait for the scene has to ensure first.
    std::string ConfirmText(CAppModalUI2::eLabelKind kind) {
        return Confirm()->GetDialog()->GetLabelInstance(kind)->getStringValue();
    }
    std::string ResultText(const char* name) { return Text(Result()->GetDialog()->GetWidgetByName(name)); }
    // Held silver coins, on the server and in the player data alike.
    void SetCoins(int32_t n) {
        WithPlayer([n](devserver::Player& player) {
            // The old entries go first, so that exactly one entry with the wanted count remains.
            std::erase_if(player.items, [](const auto& item) { return item.first == "it0001"; });
            player.items.emplace_back("it0001", n);
        });
        // The client judges from its own count whether the price can be paid, so it must agree
        // with the server's.
        SetHeld(User(), "it0001", n);
    }
    // The scouting confirmation of a target of the rival list, opened as the list opens it.
    void OpenConfirm(const std::string& id) {
        tDuelRivalListData* duel = tDuelRivalListData::Instance();
        // The confirmation gets no argument; it reads its target from the shared data, which must
        // therefore be set before the scene is opened.
        duel->mTargetId = id;
        duel->mTargetTime = 0;
        ASSERT_TRUE(Scenes()->_State("menuduel_scoutconfirm", nullptr, true));
        ASSERT_TRUE(WaitForScene("menuduel_scoutconfirm"));
        mHarness->StepFrames(20);
        ASSERT_TRUE(Confirm() && Confirm()->GetDialog());
    }
    // The log through the duel top, asked of the server.
    void OpenLog() {
        ASSERT_NO_FATAL_FAILURE(OpenTop());
        ASSERT_TRUE(mHarness->TapWidget("button_log"));
        ASSERT_TRUE(WaitForScene("menuduel_defenselist"));
        mHarness->StepFrames(20);
        ASSERT_TRUE(Log() && Log()->GetScrollList());
    }
    // An entry's row button, and one of its sub-buttons by command, chosen by the entry's time.
    eng::ui::Widget* LogRow(const std::string& id, int32_t time) {
        for (eng::ui::Panel* row : Log()->GetScrollList()->GetRows()) {
            // Entries of one attacker share the row name, so the name alone is not enough. The
            // attack button's tag holds the time of the entry and tells them apart, and it is
            // tested for null before its tag is read.
            eng::ui::Widget* button = row->getChildByName(id);
            if (button && button->getChildByName("atk" + id) &&
                button->getChildByName("atk" + id)->getTag() == time)
                return button;
        }
        return nullptr;
    }
    eng::ui::Widget* LogButton(const std::string& command, const std::string& id, int32_t time) {
        eng::ui::Widget* row = LogRow(id, time);
        // The buttons are named by command and id: "atk" attacks, "sco" scouts and "end" shows the
        // result of an earlier scouting. An entry has either "sco" or "end".
        return row ? row->getChildByName(command + id) : nullptr;
    }
    size_t LogRows() { return Log()->GetScrollList()->GetRows().size(); }
};

// Opens the confirmation once for each case and leaves it by its second button, so no request is
// sent and the rival list stays below.
TEST_F(DuelScoutTest, TheConfirmationAsksForTheDaysCostOrTellsTheShortfall) {
    struct Case {
        int day;  // of December 2026 or, above 31, of January 2027
        int32_t coins;
        int32_t money;
        const char* text;
        bool okActive;
    };
    // Wednesday costs 4 silver coins (iu0007); the weekend 100 gold (iu0010).
    const Case cases[] = {
        {30, 3, 0, "偵察できません\n銀貨が1不足しています", false},
        {30, 10, 0, "銀貨4個で偵察しますか？\n(10個所持)", true},
        {33, 0, 250, "100ゴールドで偵察しますか？\n(250ゴールド所持)", true},
        {34, 0, 40, "偵察できません\nゴールドが60不足しています", false},
    };
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenRivals());
    const tDuelRivalListOne rival = tDuelRivalListData::Instance()->mAttackList.at(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before the confirmation is opened, because the day's price is chosen from the clock:
        // day 30 is a Wednesday, 33 and 34 are the weekend.
        eng::Clock::setTime(static_cast<double>(c.day > 31 ? master_test::LocalTime(2027, 1, c.day - 31, 12)
                                                           : master_test::LocalTime(2026, 12, c.day, 12)));
        // Both purses are set in each case, so a wrong choice of currency shows. On day 33 there
        // are no coins but enough gold, and on day 34 the 40 gold leave 60 missing.
        SetHeld(User(), "it0001", c.coins);
        User().mStatus.mMoney = c.money;
        ASSERT_NO_FATAL_FAILURE(OpenConfirm(rival.mFriend.mUserId));
        EXPECT_EQ(ConfirmText(CAppModalUI2::kLabelTitle),
                  rival.mFriend.mName + "(ランク " + std::to_string(rival.mFriend.mLevel) + ")");
        EXPECT_EQ(ConfirmText(CAppModalUI2::kLabel1), c.text);
        // An unaffordable scouting must both look dark and take no touch.
        EXPECT_EQ(Confirm()->GetDialog()->IsButtonTouchEnable(CAppModalUI2::kButton1), c.okActive);
        EXPECT_EQ(Confirm()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1)->isBright(), c.okActive);
        // True for the second case alone: the first is refused and the last two hold no coins.
        if (c.okActive && c.coins > 0) {
            ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-scout-confirm.png"));
        }
        ASSERT_TRUE(mHarness->TapWidget("button_2"));
        ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
        mHarness->StepFrames(2);
    }
}

// Follows a paid scouting from the list to its result, then opens the result again for free and
// goes on to the deck choice.
TEST_F(DuelScoutTest, ScoutingPaysShowsTheRivalsCardsAndShipAndMarksItScouted) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenRivals());
    SetCoins(10);
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    const std::string id = duel->mAttackList.at(0).mFriend.mUserId;
    ASSERT_NO_FATAL_FAILURE(TapOn(RivalButton(id, CMenuDuelRivalList::kScoutTag)));
    ASSERT_TRUE(WaitForScene("menuduel_scoutconfirm"));
    mHarness->StepFrames(20);
    // Stored by the press on the scout button and compared with the result screen later.
    const int steal = duel->mStealKp;
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_scoutresult"));
    mHarness->StepFrames(30);
    const devserver::RequestRecord* request = LastRequest(53);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Field(*request, "ra"), id);
    EXPECT_EQ(Field(*request, "lt"), "0");
    EXPECT_EQ(Field(*request, "ii"), "it0001");
    // Wednesday's price, taken from the 10 coins held, so 6 are left.
    EXPECT_EQ(Field(*request, "in"), "4");
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menudueltop", "menuduel_rivallist", "menuduel_scoutresult"}))
        << "the request replaced the confirmation";
    EXPECT_EQ(User().mItem.ItemNum("it0001"), 6);

    ASSERT_TRUE(Result() && Result()->GetDialog());
    // Fetched after the reply, so it is the entry that now holds the scouted details.
    const tDuelRivalListOne* target = duel->Find(id);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->mIsScouted);
    EXPECT_EQ(ResultText("text_title"),
              target->mFriend.mName + "(ランク " + std::to_string(target->mFriend.mLevel) + ")");
    EXPECT_EQ(ResultText("text_1"), std::to_string(steal));
    EXPECT_EQ(ResultText("text_2"),
              std::to_string(CGameTool::Data::CalcKp_WinBonus(User().mStatus.mWinCount + 1)));
    // The seed's アヤメ defends with two cards (levels 18 and 14) and a two-part ship.
    for (int slot : {0, 1}) {
        eng::ui::Widget* button =
            Result()->GetDialog()->GetWidgetByName(("button_character_" + std::to_string(slot)).c_str());
        ASSERT_NE(button, nullptr);
        // Looks for the card's own widget inside the slot, as the slot button is there with or
        // without a card.
        EXPECT_NE(button->getChildByName(CCard::kWidgetName), nullptr) << slot;
    }
    EXPECT_EQ(ResultText("text_character_0"), "Lv.18");
    // An unused slot keeps its label with an empty text.
    EXPECT_EQ(ResultText("text_character_2"), "") << "no third card";
    ASSERT_NE(Result()->GetShip(), nullptr);
    int32_t hard = 0;
    // The results come back through pointers, and null is passed for those that are not needed
    // here.
    target->mEnemy.mShip.Culc(0, nullptr, &hard, nullptr);
    // Makes sure the ship counts at all, since a 0 would match an empty ship's text as well.
    EXPECT_GT(hard, 0);
    EXPECT_EQ(ResultText("text_def"), std::to_string(hard));
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-scout-result.png"));

    // Closed at once: back to the list, where the rival offers its result again without a request.
    ASSERT_TRUE(mHarness->TapWidget("button_close"));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    // Rebuilt explicitly, so the row shows the scouted state when it is read.
    ASSERT_TRUE(Rivals()->ReInitialize(nullptr));
    mHarness->StepFrames(2);
    EXPECT_EQ(Child(RivalButton(id, CMenuDuelRivalList::kScoutResultTag), "text_2"), "偵察済み");
    mServer->ClearRequestLog();
    ASSERT_NO_FATAL_FAILURE(TapOn(RivalButton(id, CMenuDuelRivalList::kScoutResultTag)));
    ASSERT_TRUE(WaitForScene("menuduel_scoutresult"));
    mHarness->StepFrames(20);
    // The details are kept with the rival, so the second look costs nothing; a scouted rival
    // without them would ask the server again.
    EXPECT_EQ(Requests(53), 0);
    // Attack goes on to the deck choice.
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
}

TEST_F(DuelScoutTest, AnOutdatedTargetLeadsToTheNoticeJudgedAtTheMomentTheConfirmationOpened) {
    // Thursday 2026-01-01 noon: カイト's entry is 15 h 40 min old.
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 1, 1, 12)));
    // More than Thursday's price of 8, so money is not what stops the request.
    SetCoins(20);
    ASSERT_NO_FATAL_FAILURE(OpenLog());
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    // Moves the clock first and opens the confirmation after it, because the age of the target is
    // taken when the confirmation opens. The target is set by hand to カイト's entry.
    auto openFor = [&](int32_t time) {
        eng::Clock::setTime(static_cast<double>(time));
        ASSERT_TRUE(Log()->GetScrollList() != nullptr);
        duel->mTargetId = "10000003";
        duel->mTargetTime = kKaitoLogTime;
        ASSERT_TRUE(Scenes()->_State("menuduel_scoutconfirm", nullptr, true));
        ASSERT_TRUE(WaitForScene("menuduel_scoutconfirm"));
        mHarness->StepFrames(20);
    };
    // Opened one second past the day: the outdated-log notice replaces it.
    ASSERT_NO_FATAL_FAILURE(openFor(kKaitoLogTime + 86401));
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_refresh"));
    EXPECT_EQ(Find<CMenuDuelListRefreshScene>("menuduel_refresh")->GetController()->GetMode(),
              CMenuDuelRivalListRefresh::kModeDefenseTimeOut);
    // The notice took the confirmation's place, so closing it leads to the log.
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menudueltop", "menuduel_defenselist", "menuduel_refresh"}));
    mHarness->StepFrames(20);
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_defenselist"));
    mHarness->StepFrames(2);
    EXPECT_EQ(LogRow("10000003", kKaitoLogTime), nullptr) << "the log rebuilt without the old entry";

    // Opened exactly one day after the attack and pressed later: still current, so the request goes.
    ASSERT_NO_FATAL_FAILURE(openFor(kKaitoLogTime + 86400));
    // Thirty seconds later the entry is over a day old, but the age at the opening, exactly 86400
    // seconds, decides.
    eng::Clock::setTime(static_cast<double>(kKaitoLogTime + 86400 + 30));
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    // The log was cleared before the first press, so a count of one also proves that the outdated
    // target sent nothing.
    ASSERT_TRUE(WaitFor([&] { return Requests(53) == 1; }));
    EXPECT_EQ(Field(*LastRequest(53), "lt"), std::to_string(kKaitoLogTime));
    EXPECT_EQ(Requests(51), 0);
}

// Compares each row in full, then changes the stored data and the clock behind the screen and
// rebuilds the log after each change.
TEST_F(DuelScoutTest, TheLogListsTheLastDaysAttacksWithTheirOutcomeAndTime) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 1, 1, 12)));
    mServer->ClearRequestLog();
    ASSERT_NO_FATAL_FAILURE(OpenLog());
    EXPECT_EQ(Requests(52), 1);
    ASSERT_EQ(LogRows(), 2u);
    EXPECT_FALSE(Log()->GetNoLogLabel()->isVisible());
    struct Row {
        const char* id;
        int32_t time;
        const char* texts[5];
        const char* scoutCommand;
        // A scouted entry shows dashes in place of a price, since looking at its result is free.
        const char* scoutTexts[2];
    };
    const Row rows[] = {
        {"10000004",
         kAyameLogTime,
         {"アヤメ(ランク 15)", "海賊P : 210", "6勝3敗", "防衛成功!", "01/01 04:40"},
         "sco",
         {"8", "偵察"}},
        {"10000003",
         kKaitoLogTime,
         {"カイト(ランク 8)", "海賊P : 50", "2勝4敗", "15海賊P奪われた!", "12/31 20:20"},
         "end",
         {"----", "偵察済み"}},
    };
    // Own points at the log's time, the same basis as its rows, so the steal numbers below agree.
    const int own = User().mStatus.Kp(Log()->GetTime());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        eng::ui::Widget* row = LogRow(r.id, r.time);
        ASSERT_NE(row, nullptr);
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(Child(row, ("text_" + std::to_string(n + 1)).c_str()), r.texts[n]);
        eng::ui::Widget* scout = LogButton(r.scoutCommand, r.id, r.time);
        ASSERT_NE(scout, nullptr);
        // The scout button carries the entry's time too, which is how a press knows its entry.
        EXPECT_EQ(scout->getTag(), r.time);
        EXPECT_EQ(Child(scout, "text_1"), r.scoutTexts[0]);
        EXPECT_EQ(Child(scout, "text_2"), r.scoutTexts[1]);
        // Found by id and time together, as one attacker may stand in the log more than once.
        const tDuelRivalListOne* entry =
            tDuelRivalListData::DefenceRivalFind(tDuelRivalListData::Instance()->mDefenceList, r.id, r.time);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Child(LogButton("atk", r.id, r.time), "text_1"),
                  std::to_string(CGameTool::Data::CalcKp_Steal(own, entry->mKp)));
    }
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-defencelog.png"));

    // Struck back: the record texts give way to "攻撃済み" and both buttons go dark.
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    // The lookup returns a pointer into the stored list, so the change is seen by the next
    // rebuild.
    tDuelRivalListData::DefenceRivalFind(duel->mDefenceList, "10000004", kAyameLogTime)->mIsAttacked = true;
    Log()->ReInitialize(nullptr);
    mHarness->StepFrames(2);
    EXPECT_EQ(Child(LogRow("10000004", kAyameLogTime), "text_2"), "攻撃済み");
    EXPECT_EQ(Child(LogRow("10000004", kAyameLogTime), "text_3"), "");
    for (const char* command : {"sco", "atk"}) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(LogButton(command, "10000004", kAyameLogTime));
        ASSERT_NE(button, nullptr) << command;
        EXPECT_FALSE(button->isBright());
        EXPECT_FALSE(button->isTouchEnabled());
    }
    EXPECT_EQ(Child(LogButton("atk", "10000004", kAyameLogTime), "text_1"), "----");

    // Exactly one day old is still listed; a second more and it is gone; all gone shows the empty form.
    eng::Clock::setTime(static_cast<double>(kKaitoLogTime + 86400));
    Log()->ReInitialize(nullptr);
    EXPECT_NE(LogRow("10000003", kKaitoLogTime), nullptr);
    // The age is judged at the rebuild, so the clock is moved first. カイト's entry is now 86401
    // seconds old and アヤメ's 56401, which leaves one row.
    eng::Clock::setTime(static_cast<double>(kKaitoLogTime + 86401));
    Log()->ReInitialize(nullptr);
    EXPECT_EQ(LogRow("10000003", kKaitoLogTime), nullptr);
    EXPECT_EQ(LogRows(), 1u);
    eng::Clock::setTime(static_cast<double>(kAyameLogTime + 86401));
    Log()->ReInitialize(nullptr);
    mHarness->StepFrames(2);
    // No row at all, not even an empty one; the message is a label of its own that is switched on
    // instead.
    EXPECT_EQ(LogRows(), 0u);
    EXPECT_TRUE(Log()->GetNoLogLabel()->isVisible());
    EXPECT_EQ(Text(Log()->GetNoLogLabel()), "防衛履歴はありません");
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-defencelog-empty.png"));
    ASSERT_TRUE(mHarness->TapWidget("button_close"));
    ASSERT_TRUE(WaitForScene("menudueltop"));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menudueltop"}));
}

// Puts two entries of one attacker in the log and checks that each button acts on its own entry,
// for the attack and for the scouting.
TEST_F(DuelScoutTest, AnEntrysButtonsMakeItTheTargetByItsTime) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 1, 1, 12)));
    SetCoins(20);
    ASSERT_NO_FATAL_FAILURE(OpenLog());
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    // A second attack by アヤメ an hour earlier, with other points: a target of its own.
    tDuelRivalListOne earlier =
        *tDuelRivalListData::DefenceRivalFind(duel->mDefenceList, "10000004", kAyameLogTime);
    // The different time makes it an entry of its own, and 900 points give a steal number that
    // cannot be mistaken for the other entry's.
    earlier.mTime = kAyameLogTime - 3600;
    earlier.mKp = 900;
    // A copy is added, so the growth of the list does not matter to it; pointers taken into the
    // list before this must not be used afterwards.
    duel->mDefenceList.push_back(earlier);
    Log()->ReInitialize(nullptr);
    mHarness->StepFrames(2);
    ASSERT_EQ(LogRows(), 3u);
    const int own = User().mStatus.Kp(Log()->GetTime());

    ASSERT_NO_FATAL_FAILURE(TapOn(LogButton("atk", "10000004", earlier.mTime)));
    ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
    EXPECT_EQ(duel->mTargetId, "10000004");
    // The time and not just the id has to reach the shared target, or the wrong entry would be
    // attacked.
    EXPECT_EQ(duel->mTargetTime, earlier.mTime);
    EXPECT_EQ(duel->mTargetElement, 3) << "Thursday";
    EXPECT_EQ(duel->mStealKp, CGameTool::Data::CalcKp_Steal(own, 900));
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menuduel_defenselist"));
    mHarness->StepFrames(20);

    // Scouting the seed's entry: Thursday's 8 coins, the entry's time as the target number.
    ASSERT_NO_FATAL_FAILURE(TapOn(LogButton("sco", "10000004", kAyameLogTime)));
    ASSERT_TRUE(WaitForScene("menuduel_scoutconfirm"));
    mHarness->StepFrames(20);
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_scoutresult"));
    const devserver::RequestRecord* request = LastRequest(53);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Field(*request, "lt"), std::to_string(kAyameLogTime));
    // Thursday's price of 8 out of the 20 coins.
    EXPECT_EQ(Field(*request, "in"), "8");
    mHarness->StepFrames(20);
    // The entry is marked through the same id and time that were sent.
    EXPECT_TRUE(
        tDuelRivalListData::DefenceRivalFind(duel->mDefenceList, "10000004", kAyameLogTime)->mIsScouted);
    EXPECT_FALSE(
        tDuelRivalListData::DefenceRivalFind(duel->mDefenceList, "10000004", earlier.mTime)->mIsScouted)
        << "the other entry of the same attacker stays as it was";
    // Back on the log, rebuilt: the entry offers its result.
    ASSERT_TRUE(mHarness->TapWidget("button_close"));
    ASSERT_TRUE(WaitForScene("menuduel_defenselist"));
    mHarness->StepFrames(2);
    // One attacker, two states: the scouted entry now has the result button while the earlier one
    // can still be scouted.
    EXPECT_NE(LogButton("end", "10000004", kAyameLogTime), nullptr);
    EXPECT_NE(LogButton("sco", "10000004", earlier.mTime), nullptr);
}

}  // namespace

namespace {

// Tries the start on both sides of the one-day limit, using a different entry for each, and then
// looks at what the server has stored.
TEST_F(DuelScoutTest, ALogTargetStaysCurrentForOneDayAtTheStartAndTheServerRecordsTheStrikeBack) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 1, 1, 12)));
    mHarness->Java().setAnswer("isSupported", false);
    ASSERT_NO_FATAL_FAILURE(OpenLog());
    // The clock is moved without rebuilding the log, so an outdated entry still has its attack
    // button and reaches the deck choice, where the start checks its age.
    auto startFor = [&](const char* id, int32_t time, int32_t at) {
        eng::Clock::setTime(static_cast<double>(at));
        ASSERT_NO_FATAL_FAILURE(TapOn(LogButton("atk", id, time)));
        ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
        mHarness->StepFrames(30);
        ASSERT_TRUE(mHarness->TapWidget("button_1"));
    };
    // A second past the day: the outdated-log notice in place of the deck choice, nothing asked.
    mServer->ClearRequestLog();
    ASSERT_NO_FATAL_FAILURE(startFor("10000003", kKaitoLogTime, kKaitoLogTime + 86401));
    ASSERT_TRUE(WaitForScene("menuduel_refresh"));
    // The deck choice is replaced, so the notice lies on the log and its button leads back there.
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menudueltop", "menuduel_defenselist", "menuduel_refresh"}));
    EXPECT_EQ(Requests(49), 0);
    mHarness->StepFrames(20);
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("menuduel_defenselist"));
    mHarness->StepFrames(20);

    // Exactly one day: the duel starts, and the server keeps the strike back on that entry.
    ASSERT_NO_FATAL_FAILURE(startFor("10000004", kAyameLogTime, kAyameLogTime + 86400));
    ASSERT_TRUE(WaitForScene("battle"));
    const devserver::RequestRecord* request = LastRequest(49);
    ASSERT_NE(request, nullptr);
    // The server tells a strike back from an ordinary attack by the entry's time in this field.
    EXPECT_EQ(Field(*request, "lt"), std::to_string(kAyameLogTime));
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    EXPECT_TRUE(
        tDuelRivalListData::DefenceRivalFind(duel->mDefenceList, "10000004", kAyameLogTime)->mIsAttacked);
    // The attacker may also be in the rival list or be missing from it; both are fine as long as
    // that entry is not marked.
    EXPECT_FALSE(duel->Find("10000004") && duel->Find("10000004")->mIsAttacked)
        << "the list's entry is another";
    WithPlayer([](devserver::Player& player) {
        // The mark 2 is kept under id and time together, so the same opponent under time 0 is
        // still unmarked.
        EXPECT_EQ(player.DuelMarkOf("10000004", static_cast<uint32_t>(kAyameLogTime)), 2);
        EXPECT_EQ(player.DuelMarkOf("10000004", 0), 0);
        // Asserted before it is read, since reading an empty optional is undefined.
        ASSERT_TRUE(player.duelStart.has_value());
        EXPECT_EQ(player.duelStart->time, static_cast<uint32_t>(kAyameLogTime));
    });
}

// Goes through two ways of not starting, closing the recording choice and giving up after a
// refusal. Both must bring the panel back.
TEST_F(DuelScoutTest, AGivenUpStartShowsThePanelAgainAndDropsTheRecording) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    // With recording supported, the start button first opens the recording choice; the option is
    // unset so that its boxes begin unticked.
    mHarness->Java().setAnswer("isSupported", true);
    tSaveData::Instance()->UnsetOptionFlag(tSaveData::kOptionRecord);
    ASSERT_NO_FATAL_FAILURE(OpenRivals());
    const std::string id = tDuelRivalListData::Instance()->mAttackList.at(0).mFriend.mUserId;
    // Attacked already on another device: the server refuses the start.
    WithPlayer([&](devserver::Player& player) { player.SetDuelMark(id, 0, 2); });
    ASSERT_NO_FATAL_FAILURE(TapOn(RivalButton(id, CMenuDuelRivalList::kAttackTag)));
    ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
    mHarness->StepFrames(30);
    // Kept through the whole refused start, which relies on the deck choice remaining on the stack
    // until the end.
    auto* decks = Find<CMenuDuelDeckSelectScene>("menuduel_deckselect")->GetController();
    mServer->ClearRequestLog();

    // The recording choice comes first; closing it shows the panel again without a request.
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    mHarness->StepFrames(2);
    ASSERT_NE(decks->GetRecConfirm(), nullptr);
    // The panel is hidden while the choice is open, so the next tap on "button_1" meets the
    // choice's button and not the panel's.
    EXPECT_FALSE(decks->GetPanel()->GetDialog()->IsShow());
    // Sends the close word to the controller directly in place of a tap.
    decks->callbackMenu(CUIRecConfirm::kWordClose);
    EXPECT_EQ(decks->GetRecConfirm(), nullptr);
    EXPECT_TRUE(decks->GetPanel()->GetDialog()->IsShow());
    EXPECT_EQ(Requests(49), 0);

    // Started without recording, refused, given up: the panel again, the choice gone, no battle.
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    mHarness->StepFrames(2);
    ASSERT_NE(decks->GetRecConfirm(), nullptr);
    ASSERT_TRUE(mHarness->TapWidget("button_1")) << "start with neither box ticked";
    // Waits for the refused request to be logged; the answer and its dialog come some frames
    // later.
    ASSERT_TRUE(WaitFor([&] { return Requests(49) == 1; }));
    mHarness->StepFrames(30);
    // Both conditions are needed: the button name is used on several screens, and the scene name
    // makes sure that the dialog belongs to the start request.
    ASSERT_TRUE(WaitFor([&] {
        return host::FindShownWidget("button_1") != nullptr &&
               mHarness->App().CurrentScene() == std::string("duelstart_t");
    }));
    ASSERT_TRUE(mHarness->TapWidget("button_1")) << "the error dialog's give-up";
    ASSERT_TRUE(WaitForScene("menuduel_deckselect"));
    mHarness->StepFrames(2);
    EXPECT_EQ(decks->GetRecConfirm(), nullptr);
    EXPECT_TRUE(decks->GetPanel()->GetDialog()->IsShow());
    EXPECT_EQ(Scenes()->SearchScene("battle"), nullptr);
    // The client marks a rival as attacked after an accepted start, so a refused one must leave
    // the entry as it was.
    EXPECT_FALSE(tDuelRivalListData::Instance()->Find(id)->mIsAttacked);
}

}  // namespace
