// The login bonus over the real scene stack: the re-login (action 44) against the dev server gives the
// bonus of a new game day, the way home pushes the bonus, and its stamp sheet, running-bonus and
// total-days dialogs and received list follow tap by tap until OK clears the bonus and the notice list
// replaces it; the days of the cycle, a day without a running bonus and the gold event are cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "app/CAppModalUI2.h"
#include "bridge/FiveRocksBridge.h"
#include "data/tUserLoginBonus.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/home/CMenuLoginBonus.h"
#include "scene/CMenuHomeScene.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;
using home_testing::TestApp;

constexpr int64_t kDay = 86400;

// What the server gives with the log-in: the days reached before it, and the helper, counter and
// friend rewards.
struct tServed {
    int runningBefore = 9;
    int totalBefore = 9;
    devserver::Player::HelperReward reward;
    std::vector<devserver::Player::FriendShare> shares;
};

class LoginBonusTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
    }
    // The re-login on the day after the player's last one, with `served`, then the way home.
    void LogInNextDay(const tServed& served) {
        WithPlayer([&](devserver::Player& player) {
            player.SetU32("li", static_cast<uint32_t>(TestApp::kDefaultNow - kDay));
            player.loginDays = {served.runningBefore, served.totalBefore};
            player.helperReward = served.reward;
            player.friendShares = served.shares;
        });
        ASSERT_TRUE(RunRequest("menurelogin_t"));
        ASSERT_TRUE(tUserLoginBonus::Instance()->IsExistBonus());
    }
    void EnterBonus() {
        CGameTool::Scene::SceneChangeToHome(false);
        mHarness->StepFrames(3);
        ASSERT_EQ(mHarness->App().CurrentScene(), "menuloginbonus");
        ASSERT_NE(Bonus(), nullptr);
    }
    static CMenuLoginBonus* Bonus() {
        CSceneBase* scene = Scenes()->SearchScene("menuloginbonus");
        if (!scene || scene->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<CMenuLoginBonus*>(scene->getChildren().at(0));
    }
    static std::string Text(CAppModalUI2* dialog, const char* name) {
        auto* label = dynamic_cast<eng::ui::LabelBMFont*>(dialog ? dialog->GetWidgetByName(name) : nullptr);
        return label ? label->getStringValue() : "(no label " + std::string(name) + ")";
    }
    // Which slots (1 to 7) show their highlight, and which their stamp.
    static std::vector<int> Slots(const char* format) {
        std::vector<int> shown;
        for (int k = 1; k <= CMenuLoginBonus::kSlotNum; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, format, k);
            eng::ui::Widget* widget = Bonus()->GetStampDialog()->GetWidgetByName(name);
            if (widget && widget->isVisible()) shown.push_back(k);
        }
        return shown;
    }
    void TapOn() {
        ASSERT_TRUE(mHarness->TapWidget(CMenuLoginBonus::kTapPanel));
        mHarness->StepFrames(20);
    }
    // The rows of the received list: each row's two texts.
    static std::vector<Names> Rows() {
        std::vector<Names> rows;
        for (eng::ui::Panel* row : Bonus()->GetList()->GetRows()) {
            Names texts;
            for (const char* name : {"text_1", "text_2"}) {
                auto* label = dynamic_cast<eng::ui::LabelBMFont*>(row->getChildByName(name));
                texts.push_back(label ? label->getStringValue() : "");
            }
            rows.push_back(texts);
        }
        return rows;
    }
};

TEST_F(LoginBonusTest, DayTenStampsTwoSlotsThenShowsTheRunningTheTotalAndTheListAndOkLeavesForTheNotices) {
    tServed served;
    served.reward = {3, 30, 2, "it0002", 4};
    served.shares = {{"ルイ", "it0001", 20}};
    ASSERT_NO_FATAL_FAILURE(LogInNextDay(served));
    ASSERT_NO_FATAL_FAILURE(EnterBonus());
    mHarness->StepFrames(20);
    Shoot("bonus_1_sheet_day10.png");
    EXPECT_EQ(Bonus()->GetStampDay(), 3);
    EXPECT_EQ(Slots(CMenuLoginBonus::kSelectFormat), (std::vector<int>{3}));
    EXPECT_EQ(Slots(CMenuLoginBonus::kFrameFormat), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(Slots(CMenuLoginBonus::kStampFormat), (std::vector<int>{1, 2}));
    auto* icon =
        dynamic_cast<eng::ui::ImageView*>(Bonus()->GetStampDialog()->GetWidgetByName("image_icon_3"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureSource().path, "it0002.png") << "the cycle's third entry";

    // The running bonus: day 3 of the cycle, today's third entry and tomorrow's fourth.
    ASSERT_NO_FATAL_FAILURE(TapOn());
    CAppModalUI2* running = Bonus()->GetRunningDialog();
    ASSERT_NE(running, nullptr);
    Shoot("bonus_2_running_day10.png");
    EXPECT_EQ(Text(running, "text_1"), "連続3日");
    EXPECT_EQ(Text(running, "text_2"), "宝石1個");
    EXPECT_EQ(Text(running, "text_3"), "銀貨300個");
    EXPECT_EQ(Text(running, "text_4"), "あと4日");
    EXPECT_FALSE(Bonus()->GetSheet()->isVisible()) << "a copy stands behind the dialogs";

    // Total day 10: the total calendar's day-10 entry, given today.
    ASSERT_NO_FATAL_FAILURE(TapOn());
    EXPECT_EQ(Bonus()->GetRunningDialog(), nullptr);
    CAppModalUI2* total = Bonus()->GetTotalDialog();
    ASSERT_NE(total, nullptr);
    Shoot("bonus_3_total_day10.png");
    EXPECT_EQ(Text(total, "text_1"), "通算10日目");
    EXPECT_EQ(Text(total, "text_2"), "通算10日目報酬");
    EXPECT_EQ(Text(total, "text_3"), "宝石1個");
    EXPECT_EQ(Text(total, "text_4"), "本日獲得");

    // The list: both bonuses, the helper reward, the share and the counter reward.
    fiverocks::FiveRocksBridge::Reset();
    ASSERT_NO_FATAL_FAILURE(TapOn());
    ASSERT_NE(Bonus()->GetList(), nullptr);
    Shoot("bonus_4_list_day10.png");
    EXPECT_EQ(Rows(), (std::vector<Names>{{"宝石 1 個", "連続ログインボーナス"},
                                          {"宝石 1 個", "通算ログインボーナス"},
                                          {"銀貨 30 個", "3 人のサポートをしました"},
                                          {"銀貨 20 個", "ルイからの山分け"},
                                          {"宝石 4 個", "2 人を返り討ちにしました"}}));
    const Names analytics = fiverocks::FiveRocksBridge::GetCalls();
    for (const std::string& call : analytics) {
        EXPECT_EQ(call.find("ゲーム内通貨"), std::string::npos) << "no gold, no currency event: " << call;
    }
    EXPECT_FALSE(analytics.empty()) << "the user data goes out";

    // OK: the bonus is cleared and the notices take the bonus's place; their OK leads home.
    ASSERT_TRUE(mHarness->TapWidget(CMenuLoginBonus::kOkButton));
    mHarness->StepFrames(3);
    EXPECT_FALSE(tUserLoginBonus::Instance()->IsExistBonus());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome", "menuetcnoticescene"}));
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    mHarness->StepFrames(3);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhome");
    EXPECT_FALSE(CGameTool::MenuData::IsIsExistLoginBonus());
}

TEST_F(LoginBonusTest, TheCyclesSeventhDayStampsSixSlotsAndTakesTomorrowFromTheFirstEntry) {
    tServed served;
    served.runningBefore = 13;
    served.totalBefore = 20;
    ASSERT_NO_FATAL_FAILURE(LogInNextDay(served));
    ASSERT_NO_FATAL_FAILURE(EnterBonus());
    EXPECT_EQ(Bonus()->GetStampDay(), 7);
    EXPECT_EQ(Slots(CMenuLoginBonus::kSelectFormat), (std::vector<int>{7}));
    EXPECT_EQ(Slots(CMenuLoginBonus::kStampFormat), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_NO_FATAL_FAILURE(TapOn());
    CAppModalUI2* running = Bonus()->GetRunningDialog();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(Text(running, "text_1"), "連続7日");
    EXPECT_EQ(Text(running, "text_2"), "宝石5個");
    EXPECT_EQ(Text(running, "text_3"), "銀貨100個") << "tomorrow starts the cycle again";
    EXPECT_EQ(Text(running, "text_4"), "あと7日");
    // Total 21: the next total reward is day 30's.
    ASSERT_NO_FATAL_FAILURE(TapOn());
    CAppModalUI2* total = Bonus()->GetTotalDialog();
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(Text(total, "text_1"), "通算21日目");
    EXPECT_EQ(Text(total, "text_2"), "通算30日目報酬");
    EXPECT_EQ(Text(total, "text_3"), "宝石3個");
    EXPECT_EQ(Text(total, "text_4"), "あと9日");
    ASSERT_NO_FATAL_FAILURE(TapOn());
    EXPECT_EQ(Rows(), (std::vector<Names>{{"宝石 5 個", "連続ログインボーナス"}}))
        << "no helper, share or counter";
}

TEST_F(LoginBonusTest, WithoutARunningBonusNoSlotIsMarkedAndTheTapGoesStraightToTheTotal) {
    ASSERT_NO_FATAL_FAILURE(LogInNextDay({}));
    // Only the total-days bonus came (as a server with no running calendar gives it).
    tUserLoginBonus::Instance()->mBonusList = {{"it0002", 1, tUserLoginBonusOne::kTotal, 10}};
    ASSERT_NO_FATAL_FAILURE(EnterBonus());
    EXPECT_EQ(Bonus()->GetStampDay(), 0);
    EXPECT_TRUE(Slots(CMenuLoginBonus::kSelectFormat).empty());
    EXPECT_TRUE(Slots(CMenuLoginBonus::kStampFormat).empty());
    EXPECT_EQ(Slots(CMenuLoginBonus::kFrameFormat).size(), 7u);
    ASSERT_NO_FATAL_FAILURE(TapOn());
    EXPECT_EQ(Bonus()->GetRunningDialog(), nullptr);
    ASSERT_NE(Bonus()->GetTotalDialog(), nullptr);
    EXPECT_EQ(Text(Bonus()->GetTotalDialog(), "text_4"), "本日獲得");
}

TEST_F(LoginBonusTest, WithoutATotalRewardAheadTheTotalDialogIsSkipped) {
    tServed served;
    served.totalBefore = 40;
    ASSERT_NO_FATAL_FAILURE(LogInNextDay(served));
    ASSERT_NO_FATAL_FAILURE(EnterBonus());
    ASSERT_NO_FATAL_FAILURE(TapOn());
    ASSERT_NE(Bonus()->GetRunningDialog(), nullptr);
    ASSERT_NO_FATAL_FAILURE(TapOn());
    EXPECT_EQ(Bonus()->GetTotalDialog(), nullptr);
    EXPECT_NE(Bonus()->GetList(), nullptr) << "straight to the list";
}

TEST_F(LoginBonusTest, GoldInTheBonusSendsTheCurrencyEventOnlyWhenItIsNotZero) {
    struct Case {
        int gold;
        bool event;
    };
    for (const Case c : {Case{0, false}, Case{250, true}}) {
        SCOPED_TRACE(c.gold);
        ASSERT_NO_FATAL_FAILURE(LogInNextDay({}));
        tUserLoginBonus::Instance()->mBonusList.push_back(
            {"it0000", c.gold, tUserLoginBonusOne::kConsecutive, 3});
        ASSERT_NO_FATAL_FAILURE(EnterBonus());
        ASSERT_NO_FATAL_FAILURE(TapOn());
        ASSERT_NO_FATAL_FAILURE(TapOn());
        fiverocks::FiveRocksBridge::Reset();
        ASSERT_NO_FATAL_FAILURE(TapOn());
        ASSERT_NE(Bonus()->GetList(), nullptr);
        const Names calls = fiverocks::FiveRocksBridge::GetCalls();
        const std::string event = R"(trackEvent("ゲーム内通貨","獲得","ログインボーナス",)";
        size_t events = 0;
        for (const std::string& call : calls) events += call.rfind(event, 0) == 0 ? 1 : 0;
        EXPECT_EQ(events, c.event ? 1u : 0u);
        EXPECT_EQ(Rows().back().front(), std::to_string(c.gold) + "ゴールド");
        ASSERT_TRUE(mHarness->TapWidget(CMenuLoginBonus::kOkButton));
        mHarness->StepFrames(3);
    }
}

}  // namespace
