// The duel top and its unlock notice on the real scene stack against the in-process dev server: the
// day's figures and element rule by weekday, the reload button's wait, the rival button's first request
// and direct second opening, the card-box guard, and the notice's texts and tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CGameTool.h"
#include "data/tCurveParam.h"
#include "data/tDuelRivalListData.h"
#include "data/tMenuTemp.h"
#include "data/tQuestParam.h"
#include "devserver/Protocol.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/duel/CMenuDuelCondition.h"
#include "menu/duel/CMenuDuelTop.h"
#include "scene/CMenuDuelTopScene.h"
#include "support/MasterTestFixture.h"
#include "ui/duel/CUIDuelTop.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;

// Frames of a little more than one second of frame time.
constexpr int kOverOneSecond = 70;

class DuelTopTest : public HomeFixture {
protected:
    void Start(time_t now) {
        eng::Clock::setTime(static_cast<double>(now));
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        // Logged in today: the tabs go straight to their screens.
        User().mStatus.mLastLoginTime = static_cast<uint32_t>(now);
        ASSERT_NO_FATAL_FAILURE(GoHome());
    }
    // The duel tab, with the opening quest cleared or not.
    void OpenTab(bool open) {
        if (open) {
            tMenuTemp::Instance()->AddOpenMenuBit(CGameTool::MenuData::kOpenDuelMenuBit);
        }
        ASSERT_TRUE(mHarness->TapWidget("button_battle"));
    }
    void OpenTop() {
        if (!Find<CMenuDuelTopScene>("menudueltop")) {
            ASSERT_NO_FATAL_FAILURE(OpenTab(true));
        }
        ASSERT_TRUE(WaitForScene("menudueltop")) << mHarness->App().CurrentScene();
        mHarness->StepFrames(2);
        ASSERT_NE(Panel(), nullptr);
    }
    CMenuDuelTop* Top() {
        auto* scene = Find<CMenuDuelTopScene>("menudueltop");
        return scene ? scene->GetController() : nullptr;
    }
    CUIDuelTop* Panel() { return Top() ? Top()->GetPanel() : nullptr; }
    static std::string Text(eng::ui::Widget* label) {
        if (auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label)) return bm->getStringValue();
        return "(not a label)";
    }
    std::string Label(int n) { return Text(Panel()->GetLabel(n)); }
    const devserver::RequestRecord* LastRequest(int action) {
        mLog = mServer->GetRequestLog();
        for (auto it = mLog.rbegin(); it != mLog.rend(); ++it) {
            if (it->action == action) return &*it;
        }
        return nullptr;
    }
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
        for (int sent : ReceivedActions()) n += sent == action;
        return n;
    }
    std::vector<devserver::RequestRecord> mLog;
};

TEST_F(DuelTopTest, TheTitleFollowsTheWeekdayAndTheFiguresStartEmpty) {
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
        Panel()->SetStatus(static_cast<long>(now));
        EXPECT_EQ(Text(Panel()->GetTitle()), c.title);
        EXPECT_EQ(Label(5).rfind("次の勝利ボーナス ", 0), 0u) << "only the bonus at streak 0: " << Label(5);
        EXPECT_EQ(Label(5).find("連勝"), std::string::npos);
        if (c.shot) {
            mHarness->StepFrames(2);
            ASSERT_NO_FATAL_FAILURE(Shoot(c.shot));
        }
    }
    User().mStatus.mWinCount = 3;
    Panel()->SetStatus(static_cast<long>(master_test::LocalTime(2026, 12, 30, 12)));
    EXPECT_EQ(Label(5).rfind("現在3連勝中！次の勝利ボーナス ", 0), 0u) << Label(5);
    // Noon: twelve hours to the end of the day.
    EXPECT_EQ(Label(3), "あと 12時間");
}

TEST_F(DuelTopTest, TheReloadSendsTheOtherFlagAndStaysDarkForTheWait) {
    const time_t start = master_test::LocalTime(2026, 12, 30, 12);
    ASSERT_NO_FATAL_FAILURE(Start(start));
    ASSERT_NO_FATAL_FAILURE(OpenTop());
    EXPECT_TRUE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_check"));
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
    eng::Clock::setTime(static_cast<double>(start + wait - 1));
    mHarness->StepFrames(kOverOneSecond);
    EXPECT_FALSE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
    // The wait over: bright within a second.
    eng::Clock::setTime(static_cast<double>(start + wait));
    mHarness->StepFrames(kOverOneSecond);
    EXPECT_TRUE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
    EXPECT_TRUE(Panel()->GetButton(CUIDuelTop::kButtonCheck)->isTouchEnabled());

    // The wait outlives the screen: a reload just now keeps a new top's button dark.
    CGameTool::MenuData::Time(static_cast<int32_t>(start + wait));
    ASSERT_TRUE(Scenes()->_State("menudueltop", nullptr, false));
    ASSERT_NO_FATAL_FAILURE(OpenTop());
    EXPECT_FALSE(Panel()->ButtonEnable(CUIDuelTop::kButtonCheck));
}

TEST_F(DuelTopTest, TheRivalButtonAsksForAListOnceThenOpensItDirectly) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    tDuelRivalListData::Instance()->ClearList();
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
    EXPECT_FALSE(tDuelRivalListData::Instance()->mAttackList.empty());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menudueltop", "menuduel_rivallist"}));

    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menudueltop"));
    mHarness->StepFrames(2);
    mServer->ClearRequestLog();
    ASSERT_TRUE(mHarness->TapWidget("button_rival"));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    EXPECT_EQ(Requests(51), 0);

    // Every rival attacked: the list is asked for again.
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menudueltop"));
    mHarness->StepFrames(2);
    for (tDuelRivalListOne& rival : tDuelRivalListData::Instance()->mAttackList) rival.mIsAttacked = true;
    ASSERT_TRUE(mHarness->TapWidget("button_rival"));
    ASSERT_TRUE(WaitForScene("menuduel_rivallist"));
    EXPECT_EQ(Requests(51), 1);
}

TEST_F(DuelTopTest, AFullCardBoxGuardsTheListsAndTheMedalTradeOnly) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenTop());
    User().mStatus.mCardMax = User().mStatus.mCardNum - 1;
    for (const char* button : {"button_rival", "button_log", "button_medal"}) {
        SCOPED_TRACE(button);
        mServer->ClearRequestLog();
        ASSERT_TRUE(mHarness->TapWidget(button));
        ASSERT_TRUE(WaitForScene("menuexcesscharacard"))
            << mHarness->App().CurrentScene() << " " << User().mStatus.mCardNum << "/"
            << User().mStatus.mCardMax;
        EXPECT_TRUE(ReceivedActions().empty());
        Scenes()->_PopStable(nullptr);
        ASSERT_TRUE(WaitForScene("menudueltop"));
        mHarness->StepFrames(30);
    }
    ASSERT_TRUE(mHarness->TapWidget("button_reward"));
    ASSERT_TRUE(WaitForScene("menuduel_reachlist"));
}

TEST_F(DuelTopTest, TheLockedNoticeNamesTheOpeningQuestAndLeadsToTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(Start(master_test::LocalTime(2026, 12, 30, 12)));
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
    const std::string quest = tQuestParam::Find("qu00012")->Name();
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel2)->getStringValue(),
              "ストーリークエスト\n" + quest + " クリア");
    ASSERT_NO_FATAL_FAILURE(Shoot("u15-duel-condition.png"));
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("Tutorial"));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome", "Tutorial"}));
}

}  // namespace
