// The menu frame's global menu and status bar on the built layouts, drawn on gles2: stamina and battle
// points recovering on the set clock with their counts, timers and gauge; a timer that waits while the
// clock is set back; values above the maximum shown as they are; the experience bar at the top level; a
// gem change shown within a second; tab presses sending their keys and badges following the tabs' NEW
// values. Screenshots go to the harness's writable folder and BRIVEL_SCREENSHOT_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ListHostOnGles2.h"
#include "ScrollListFixture.h"
#include "app/CGameTool.h"
#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "data/tMenuTemp.h"
#include "engine/base/Clock.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/TestSupport.h"
#include "support/battle/BattleHarness.h"
#include "ui/common/CUIGlobalMenu.h"
#include "ui/common/CUIPlayerStatus.h"

namespace {

using list_testing::CListHostScene;

// Base and clock times in the tests are offsets from this moment, so the expected timers are plain
// arithmetic and do not depend on the machine's clock.
constexpr time_t kNow = testing_support::TestApp::kDefaultNow;

// Keeps the keys in the order they arrive. One instance serves both panels. callbackMenu is pure
// in the base and so has to be answered, here with nothing.
class CTabDelegate : public CUIDelegate {
public:
    void callbackMenu(const char*) override {}
    void callbackGlobalMenu(const char* command) override { keys.push_back(command); }
    std::vector<std::string> keys;
};

// SetUp leaves a booted list host and a known user, but no panel: a test first changes Status() as
// it needs, then calls MakeStatus, so that the panel is created on those values.
class GlobalMenuAndStatusTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but not TearDown, which is why TearDown copes with
    // panels that were not made.
    void SetUp() override {
        mHarness = std::make_unique<testing_support::battle::BattleHarness>();
        mHost = list_testing::BootListHost(*mHarness);
        ASSERT_NE(mHost, nullptr);
        // Seconds per point: 300 for stamina, 600 for battle points.
        LoadConst(R"([{"name": "recoverAP", "value": 300}, {"name": "recoverBP", "value": 600}])");
        eng::Clock::setTime(kNow);
        tMenuTemp::Instance()->Clear();
        tUserStatus& status = Status();
        status.mName = "キャプテン";
        status.mLevel = 12;
        status.mExp = 0;
        status.mMoney = 1234567;
        status.mAp = 10;
        status.mApMax = 20;
        // 650 s is two intervals of 300 and 50 s over, so 10 + 2 = 12 points and 250 s left.
        status.mApTime = static_cast<uint32_t>(kNow - 650);
        status.mBp = 1;
        // 100 s into a 600 s interval, so no battle point has been gained yet.
        status.mBpTime = static_cast<uint32_t>(kNow - 100);
        // The bar shows the sum of both entries, 40 + 2 = 42.
        User().mItem.mItemList = {{"it0002", 40}, {"it0003", 2}};
    }
    // The panels are released while the engine still stands; after mHarness.reset() their last
    // release would run without it.
    void TearDown() override {
        // The casts give the braced list one element type, which the loop needs to deduce it.
        for (CWidgetBase* panel : {static_cast<CWidgetBase*>(mStatus), static_cast<CWidgetBase*>(mMenu)}) {
            if (panel) panel->release();
        }
        mHarness.reset();
        eng::TouchDispatcher::instance().reset();
        tMenuTemp::Instance()->Clear();
    }
    static tUserStatus& Status() { return *tUserStatus::Instance(); }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    // Rows is a JSON array of name and value pairs. A second call puts new values in place of the
    // earlier ones. A failed ASSERT leaves only this helper, and the caller goes on.
    void LoadConst(const std::string& rows) {
        std::string error;
        std::vector<uint8_t> image =
            masterdata::BuildTable(GetMasterTableLayout(eMasterTable::kConst),
                                   "{\"sorted\": false, \"rows\": " + rows + "}", &error);
        ASSERT_FALSE(image.empty()) << error;
        // LoadTable takes the buffer over, so the image is copied out of the vector into one that
        // can be moved; its size travels separately.
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(
            CResourceData::Instance()->LoadTable(eMasterTable::kConst, std::move(bytes), image.size()));
    }
    // The extra reference keeps mStatus valid until TearDown releases it. A null result is
    // returned for the caller to assert on.
    CUIPlayerStatus* MakeStatus() {
        mStatus = CUIPlayerStatus::create(mHost->mLayer, &mDelegate);
        if (mStatus) mStatus->retain();
        return mStatus;
    }
    // Frames of the status bar: the engine's and the panel's update.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The engine steps first and the panel is then updated by hand with the same frame
            // time, so 60 rounds are one second for both.
            mHarness->StepFrames(1);
            if (mStatus) mStatus->Update(testing_support::TestApp::kFrameSeconds);
        }
    }
    // A placeholder text in place of a null access, so a missing or differently typed widget shows
    // up as a readable mismatch.
    std::string Text(const char* name) const {
        eng::ui::Widget* widget = mStatus->GetRoot()->getChildByName(name);
        if (auto* label = eng::ui::WidgetAs<eng::ui::LabelBMFont>(widget)) return label->getStringValue();
        return "(no label)";
    }
    // -1 lies outside the 0 to 100 of a gauge, so a missing bar cannot equal an expected
    // percentage.
    int Percent(const char* name) const {
        auto* bar = eng::ui::WidgetAs<eng::ui::LoadingBar>(mStatus->GetRoot()->getChildByName(name));
        return bar ? bar->getPercent() : -1;
    }
    // False means unselected or absent; the numbering in the names starts at 1.
    bool Box(int i) const {
        const std::string name = "checkbox_bp_" + std::to_string(i);
        auto* box = eng::ui::WidgetAs<eng::ui::CheckBox>(mStatus->GetRoot()->getChildByName(name));
        return box && box->getSelectedState();
    }
    // Checks only that the picture was written, not what it shows.
    void Shoot(const std::string& file) {
        std::string error;
        ASSERT_TRUE(mHarness->RunScript("screenshot " + file + "\n", &error)) << error;
        const std::filesystem::path shot = mHarness->App().GetWritable().File(file);
        ASSERT_TRUE(std::filesystem::exists(shot));
        testing_support::KeepScreenshot(shot, file);
    }

    std::unique_ptr<testing_support::battle::BattleHarness> mHarness;
    // Borrowed from the scene manager; gone once the harness is reset.
    CListHostScene* mHost = nullptr;
    // Passed to the panels by address, so it has to outlive them; as a member it lasts beyond
    // TearDown.
    CTabDelegate mDelegate;
    CUIPlayerStatus* mStatus = nullptr;
    CUIGlobalMenu* mMenu = nullptr;
};

TEST_F(GlobalMenuAndStatusTest, StaminaRecoversOnTheClockAndTheTimerWaitsWhileTheClockIsSetBack) {
    ASSERT_NE(MakeStatus(), nullptr);
    Frames(1);
    // 650 s after the base: two points gained, 250 s to the third.
    EXPECT_EQ(mStatus->GetNowAp(), 12);
    EXPECT_EQ(Text("text_stamina_0"), "12");
    EXPECT_EQ(Text("text_stamina_1"), "20");
    EXPECT_EQ(Text("text_time"), "04:10");
    EXPECT_TRUE(mStatus->GetApData()->IsTimerRunning());

    // 650 + 250 = 900 s is exactly three intervals: the third point arrives and a full 300 s
    // starts.
    eng::Clock::setTime(kNow + 250);
    Frames(1);
    EXPECT_EQ(mStatus->GetNowAp(), 13);
    EXPECT_EQ(Text("text_time"), "05:00");
    // Counting from the base again would give 750 s, that is 12 points with 02:30 left. The panel
    // has to hold 13 and 05:00 instead.
    eng::Clock::setTime(kNow + 100);  // set back
    Frames(3);
    EXPECT_EQ(Text("text_time"), "05:00");
    EXPECT_EQ(mStatus->GetNowAp(), 13);
    // 10 s past the highest reading so far, +250, so 300 - 10 = 290 s remain.
    eng::Clock::setTime(kNow + 260);
    Frames(1);
    EXPECT_EQ(Text("text_time"), "04:50") << "counts again once the clock passes the last reading";

    // Battle points: one held; 100 s after their base with 600 s a point, 240 s to the next at +260.
    EXPECT_EQ(mStatus->GetNowBp(), 1);
    EXPECT_TRUE(Box(1));
    EXPECT_FALSE(Box(2));
    EXPECT_FALSE(Box(3));
    EXPECT_EQ(Text("text_bp_time"), "04:00");
    EXPECT_EQ(Text("text_name"), "キャプテン");
    EXPECT_EQ(Text("text_gold"), "1,234,567");
    EXPECT_EQ(Text("text_stone"), "42");
    EXPECT_EQ(Text("text_lv"), "12");
}

TEST_F(GlobalMenuAndStatusTest, ReachingTheMaximumFillsTheGaugeOverHalfASecondAndStopsTheTimer) {
    Status().mAp = 19;
    // One second short of the interval. The gauge stands at 19 / 20 = 95 %.
    Status().mApTime = static_cast<uint32_t>(kNow - 299);
    ASSERT_NE(MakeStatus(), nullptr);
    // 40 frames are about 0.67 s, longer than the half-second fill, so the gauge rests at 95
    // before the clock moves.
    Frames(40);
    EXPECT_EQ(Percent("bar_stamina"), 95);
    EXPECT_EQ(Text("text_time"), "00:01");
    eng::Clock::setTime(kNow + 1);
    Frames(6);
    EXPECT_EQ(mStatus->GetNowAp(), 20);
    EXPECT_GT(Percent("bar_stamina"), 95);
    EXPECT_LT(Percent("bar_stamina"), 100) << "still filling after a tenth of a second";
    // With the six frames before, 0.6 s have passed since the point was gained, enough for the
    // whole fill.
    Frames(30);
    EXPECT_EQ(Percent("bar_stamina"), 100);
    EXPECT_EQ(Text("text_time"), "00:00");
    EXPECT_FALSE(mStatus->GetApData()->IsTimerRunning());
    Shoot("u2-status-full.png");
}

TEST_F(GlobalMenuAndStatusTest, EdgeValuesAboveTheMaximumAtTheTopLevelAndWithoutRecovery) {
    // Above the maximum of 20: the value is not cut, and no timer runs although the base is 650 s
    // old.
    Status().mAp = 25;
    Status().mLevel = 200;
    // At the top level the experience held no longer counts, so both bar and text stay at 0.
    Status().mExp = 5000;
    ASSERT_NE(MakeStatus(), nullptr);
    Frames(1);
    EXPECT_EQ(Text("text_stamina_0"), "25") << "shown as the server gave it";
    EXPECT_EQ(Text("text_time"), "00:00");
    EXPECT_EQ(mStatus->GetNowAp(), 25);
    EXPECT_EQ(Percent("bar_exp"), 0);
    EXPECT_EQ(Text("text_exp"), "0");

    LoadConst(R"([{"name": "recoverAP", "value": 0}, {"name": "recoverBP", "value": -5}])");
    // The base time is still 650 s old, so an interval of 300 would make this 4 + 2 = 6. Zero and
    // a negative interval both have to leave the points alone.
    Status().mAp = 4;
    mStatus->RefreshAllUI();
    Frames(2);
    EXPECT_EQ(mStatus->GetNowAp(), 4) << "no recovery without a positive interval";
    EXPECT_EQ(mStatus->GetNowBp(), 1);
    EXPECT_EQ(Text("text_time"), "00:00");
    EXPECT_FALSE(mStatus->GetApData()->IsTimerRunning());
}

TEST_F(GlobalMenuAndStatusTest, AGemChangeShowsWithinASecond) {
    ASSERT_NE(MakeStatus(), nullptr);
    Frames(1);
    // Replaces the whole list, so the two of it0003 go as well and the total is 10.
    User().mItem.mItemList = {{"it0002", 10}};
    // Half a second after the change the old count still stands: the panel looks at intervals, not
    // in each frame.
    Frames(30);
    EXPECT_EQ(Text("text_stone"), "42");
    // 62 frames since the change, just over a second.
    Frames(32);
    EXPECT_EQ(Text("text_stone"), "10");
    Status().mMoney = 5;
    Frames(62);
    EXPECT_EQ(Text("text_gold"), "5");
}

TEST_F(GlobalMenuAndStatusTest, TabsSendTheirKeysAndBadgesFollowTheNewValues) {
    ASSERT_NE(MakeStatus(), nullptr);
    // Set before the menu is created, since creation already has to show the badges without a
    // Refresh.
    CGameTool::MenuData::SetGlobalMenuNew(3, 1);
    CGameTool::MenuData::SetGlobalMenuNew(6, 4);
    mMenu = CUIGlobalMenu::create(mHost->mLayer, &mDelegate);
    ASSERT_NE(mMenu, nullptr);
    mMenu->retain();
    for (int tab = 0; tab < CUIGlobalMenu::kTabNum; ++tab) {
        SCOPED_TRACE(tab);
        ASSERT_NE(mMenu->GetBadge(tab), nullptr);
        EXPECT_EQ(mMenu->GetBadge(tab)->isVisible(), tab == 3 || tab == 6);
    }
    CGameTool::MenuData::SetGlobalMenuNew(3, 0);
    mMenu->Refresh();
    EXPECT_FALSE(mMenu->GetBadge(3)->isVisible());
    // Switched on again for the picture and for the check after ReCreate.
    CGameTool::MenuData::SetGlobalMenuNew(3, 1);
    mMenu->Refresh();
    Frames(40);  // the gauge has filled to 60 %
    Shoot("u2-status-below-full.png");

    for (int tab = 0; tab < CUIGlobalMenu::kTabNum; ++tab) {
        ASSERT_TRUE(mHarness->TapWidget(CUIGlobalMenu::kButtonNames[tab])) << tab;
        Frames(2);
    }
    // The keys come in tab order, so the badges on 3 and 6 belong to menuchara and menushop.
    EXPECT_EQ(mDelegate.keys, (std::vector<std::string>{"menuhome", "menumap", "menudueltop", "menuchara",
                                                        "menuship", "menugacha", "menushop"}));
    // Rebuilding replaces the widgets, so button and badge are asked for anew; the badge has to
    // come back from the stored NEW value.
    mMenu->ReCreate();
    ASSERT_NE(mMenu->GetTabButton(0), nullptr);
    EXPECT_TRUE(mMenu->GetBadge(3)->isVisible());
}

}  // namespace
