// The duel's reward screens on the real scene stack against the in-process dev server: the reach
// rewards of the shown day with their reached marks and the day switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "app/CGameTool.h"
#include "data/CResourceData.h"
#include "data/tMenuTemp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/duel/CMenuDuelReachList.h"
#include "scene/CMenuDuelTopScene.h"
#include "support/MasterTestFixture.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;
using master_test::LocalTime;

class DuelRewardsTest : public HomeFixture {
protected:
    void Start(time_t now) {
        eng::Clock::setTime(static_cast<double>(now));
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        User().mStatus.mLastLoginTime = static_cast<uint32_t>(now);
        ASSERT_NO_FATAL_FAILURE(GoHome());
        tMenuTemp::Instance()->AddOpenMenuBit(CGameTool::MenuData::kOpenDuelMenuBit);
        ASSERT_TRUE(mHarness->TapWidget("button_battle"));
        ASSERT_TRUE(WaitForScene("menudueltop")) << mHarness->App().CurrentScene();
        mHarness->StepFrames(2);
    }
    // The day's figures as the start-up reply stores them.
    void SetDuelDay(time_t storedDay, int32_t reach, int32_t reachPreviousDay) {
        tUserStatus& status = User().mStatus;
        status.mKpTime = static_cast<uint32_t>(storedDay);
        status.mKpReach = reach;
        status.mKpReachNext = reachPreviousDay;
    }
    void OpenReachList() {
        ASSERT_TRUE(mHarness->TapWidget("button_reward"));
        ASSERT_TRUE(WaitForScene("menuduel_reachlist"));
        mHarness->StepFrames(20);
        ASSERT_TRUE(Reach() && Reach()->GetScrollList());
    }
    CMenuDuelReachList* Reach() {
        auto* scene = Find<CMenuDuelReachListScene>("menuduel_reachlist");
        return scene ? scene->GetController() : nullptr;
    }
    static std::string Text(eng::ui::Widget* label) {
        if (auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label)) return bm->getStringValue();
        return "(not a label)";
    }
    std::string Term() {
        return Text(Reach()->GetLayer()->getWidgetByName(CMenuDuelReachList::kTermLabelName));
    }
    // Each item row as "text_1|text_attention"; a category row as "[category]".
    Names Rows() {
        Names rows;
        for (eng::ui::Panel* row : Reach()->GetScrollList()->GetRows()) {
            eng::ui::Widget* button = nullptr;
            for (eng::ui::Widget* child : row->getWidgetChildren()) {
                if (dynamic_cast<eng::ui::Button*>(child)) button = child;
            }
            if (!button) {
                rows.push_back("[category]");
                continue;
            }
            rows.push_back(Text(button->getChildByName("text_1")) + "|" +
                           Text(button->getChildByName("text_attention")));
        }
        return rows;
    }
};

TEST_F(DuelRewardsTest, TheReachListMarksWhatTheDaysHighestPointsReachAndSwitchesDays) {
    const time_t now = LocalTime(2026, 6, 15, 12);
    ASSERT_NO_FATAL_FAILURE(Start(now));
    SetDuelDay(now, 300, 100);
    ASSERT_NO_FATAL_FAILURE(OpenReachList());
    // the reach without a term: its banner, then its rewards; a need equal to the points is reached
    const Names today{"[category]", "海賊P100 : 銀貨 10枚|獲得済み", "海賊P300 : 宝石 5枚|獲得済み",
                      "海賊P600 : 金の鍵 1枚|"};
    EXPECT_EQ(Rows(), today);
    EXPECT_EQ(Term(), "2026/6/15");
    EXPECT_EQ(Text(Reach()->GetDayCaption()), CMenuDuelReachList::kToPreviousDay);
    Shoot("u17-reach-today.png");

    eng::AudioEngine::instance().clearRecord();
    ASSERT_TRUE(mHarness->TapWidget(CMenuDuelReachList::kDayButtonName));
    mHarness->StepFrames(2);
    EXPECT_EQ(Effects(), Names{CMenuDuelReachList::kSoundSelect});
    EXPECT_TRUE(Reach()->IsPreviousDay());
    EXPECT_EQ(Term(), "2026/6/14");
    EXPECT_EQ(Text(Reach()->GetDayCaption()), CMenuDuelReachList::kToToday);
    EXPECT_EQ(Rows(), (Names{"[category]", "海賊P100 : 銀貨 10枚|獲得済み", "海賊P300 : 宝石 5枚|",
                             "海賊P600 : 金の鍵 1枚|"}));
    Shoot("u17-reach-previous-day.png");

    ASSERT_TRUE(mHarness->TapWidget(CMenuDuelReachList::kDayButtonName));
    mHarness->StepFrames(2);
    EXPECT_FALSE(Reach()->IsPreviousDay());
    EXPECT_EQ(Rows(), today);
    EXPECT_EQ(Term(), "2026/6/15");

    // the close button leaves; the scene keeps the back key, the controller's own path is the close's
    ASSERT_TRUE(mHarness->TapWidget(CUIScrollButtonList::kCloseButtonName));
    ASSERT_TRUE(WaitForScene("menudueltop"));
}

TEST_F(DuelRewardsTest, ThePreviousDaysPointsComeFromTheStoredDuelDay) {
    const time_t now = LocalTime(2026, 6, 15, 12);
    ASSERT_NO_FATAL_FAILURE(Start(now));
    ASSERT_NO_FATAL_FAILURE(OpenReachList());
    ASSERT_TRUE(mHarness->TapWidget(CMenuDuelReachList::kDayButtonName));
    mHarness->StepFrames(2);
    ASSERT_TRUE(Reach()->IsPreviousDay());
    struct Case {
        time_t storedDay;
        int32_t expected;
    };
    // stored today: its previous-day value; stored yesterday: its day value; older: nothing
    for (const Case& c : {Case{now, 250}, Case{now - 86400, 700}, Case{now - 2 * 86400, 0}}) {
        SetDuelDay(c.storedDay, 700, 250);
        Reach()->ReInitialize(nullptr);
        EXPECT_EQ(Reach()->GetHighestPoints(), c.expected) << c.storedDay;
    }
}

TEST_F(DuelRewardsTest, WithoutAReachTheListIsEmptyButTheDayAndItsSwitchStay) {
    const time_t now = LocalTime(2026, 6, 15, 12);
    ASSERT_NO_FATAL_FAILURE(Start(now));
    master_test::LoadRows(*CResourceData::Instance(), eMasterTable::kDuelReach,
                          R"([{"id": "dr0009", "groupId": "rg0001", "enabled": 0}])", true);
    ASSERT_NO_FATAL_FAILURE(OpenReachList());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Term(), "2026/6/15");
    EXPECT_EQ(Text(Reach()->GetDayCaption()), CMenuDuelReachList::kToPreviousDay);

    eng::AudioEngine::instance().clearRecord();
    Reach()->KeyBackClicked();
    EXPECT_EQ(Effects(), Names{CMenuDuelReachList::kSoundCancel});
    ASSERT_TRUE(WaitForScene("menudueltop"));
}

}  // namespace
