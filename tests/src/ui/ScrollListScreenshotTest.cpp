// The scroll list drawn on gles2 through the battle harness's host-script steps: a map list (type 3)
// dragged to the middle, and the login-bonus list (type 8) in its dialog layout. The screenshots are
// written into the harness's writable folder, and copied into BRIVEL_SCREENSHOT_DIR when that is set so
// that someone can look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ListHostOnGles2.h"
#include "ScrollListFixture.h"
#include "app/CAppUIUtil.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "support/TestSupport.h"
#include "support/battle/BattleHarness.h"

namespace {

using list_testing::CListHostScene;
using List = CUIScrollButtonList;

// Each test builds one list through Make, fills it, lays it out with Adjustment and
// ResetScrollPos, steps two frames and then calls Shoot. The culling checks come after the shot,
// so they read the state the script left behind.
class ScrollListScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        mHarness = std::make_unique<testing_support::battle::BattleHarness>();
        mHost = list_testing::BootListHost(*mHarness);
        ASSERT_NE(mHost, nullptr);
        ASSERT_TRUE(mHarness->App().IsRendererReady());
    }
    void TearDown() override {
        // A fatal failure in SetUp skips the test body but still runs TearDown, so there may be no
        // list yet. When there is one, it goes before the harness that runs the scene it was built
        // on.
        if (mList) {
            mList->Terminate();
            mList->release();
        }
        mHarness.reset();
        // The dispatcher is a singleton that outlives the harness, so touch state has to be
        // cleared here or it would reach the next test.
        eng::TouchDispatcher::instance().reset();
    }
    // Takes a reference that TearDown gives back. Call it once per test: mList holds a single
    // list, and a second call would overwrite the pointer still needed for the first one's
    // release.
    List* Make(List::nListType type) {
        mList = List::create(mHost->mLayer, nullptr, type);
        if (mList) mList->retain();
        return mList;
    }
    // Runs the script; the screenshot it names ends up in the writable folder (and the shared one).
    void Shoot(const std::string& steps, const std::string& file) {
        std::string error;
        // The screenshot step is appended last, so it captures the result of all the steps before
        // it. A failed assertion returns from Shoot only, and the calling test carries on with its
        // own checks.
        ASSERT_TRUE(mHarness->RunScript(steps + "\nscreenshot " + file + "\n", &error)) << error;
        const std::filesystem::path shot = mHarness->App().GetWritable().File(file);
        ASSERT_TRUE(std::filesystem::exists(shot));
        // Only a non-empty file is required; the picture's content is not compared.
        EXPECT_GT(std::filesystem::file_size(shot), 0u);
        testing_support::KeepScreenshot(shot, file);
    }

    std::unique_ptr<testing_support::battle::BattleHarness> mHarness;
    CListHostScene* mHost = nullptr;
    List* mList = nullptr;
};

TEST_F(ScrollListScreenshotTest, AMapListMidScroll) {
    List* list = Make(List::kListIconText4);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->AddTitleItem({"title", 0, "マップ選択", false, false}));
    const char* maps[] = {"はじまりの海", "嵐の海峡", "霧の群島", "氷の海", "灼熱の海"};
    for (int i = 0; i < 60; ++i) {
        // A category row goes in ahead of buttons 0 and 30, so row indices run ahead of the button
        // tags.
        if (i == 0 || i == 30) {
            tUIScrollCategoryItemData category;
            category.mName = i == 0 ? "story" : "event";
            category.mCategory = i == 0 ? "ストーリー" : "イベント";
            category.mSubText = i == 0 ? "" : "あと 3日";
            ASSERT_TRUE(list->AddCategoryItem(category));
        }
        tUIScrollButtonItemData item;
        char name[16];
        std::snprintf(name, sizeof name, "mp%04d", i + 1);
        item.mName = name;
        item.mTag = i;
        item.mIsIconAtlas = true;
        // Multiples of 3 get the boss icon, other odd numbers que01 and other even ones que00: 1
        // gives que01, 2 gives que00, 3 the boss.
        item.mIconPicture = i % 3 == 0 ? "que00_boss.png" : (i % 2 ? "que01.png" : "que00.png");
        item.mText[0] = std::string(maps[i % 5]) + " " + std::to_string(i / 5 + 1);
        item.mText[1] = "クエスト " + std::to_string(i % 4 + 3) + " 個";
        item.mParamText = "スタミナ " + std::to_string(5 + i % 6);
        item.mIsNew = i % 7 == 0;
        // The new and clear marks can meet on one row: button 7 has both, since 7 % 7 is 0 and 7 %
        // 3 is 1.
        item.mIsClear = i % 3 == 1;
        ASSERT_TRUE(list->AddButtonItem(item));
    }
    list->Adjustment();
    list->ResetScrollPos();
    CAppUIUtil::SetText(list->GetBackButton(), "戻る");
    mHarness->StepFrames(2);
    Shoot("drag 568 150 568 550 40\nwait 40\ndrag 568 150 568 550 40\nwait 40", "list_type3_mid_scroll.png");
    // These two bounds show that the drags left the top of the list without reaching its end.
    EXPECT_GT(list->GetCullingFirst(), 3);
    EXPECT_LT(list->GetCullingLast(), 60);
    for (int i = 0; i < int(list->GetRows().size()); ++i) {
        // The culling range is inclusive at both ends: with 5 to 12, rows 5 and 12 are visible
        // while 4 and 13 are hidden.
        EXPECT_EQ(list->GetRows()[i]->isVisible(),
                  list->GetCullingFirst() <= i && i <= list->GetCullingLast());
    }
}

TEST_F(ScrollListScreenshotTest, ALoginBonusList) {
    List* list = Make(List::kListRewardList);
    ASSERT_NE(list, nullptr);
    const char* icons[] = {"it000.png", "it0001.png", "it0002.png", "it0010.png",
                           "it000.png", "it0027.png", "it0003.png"};
    const char* gifts[] = {"ゴールド ×1000", "銀貨 ×3",     "ジェム ×1", "ガチャ券 ×1",
                           "ゴールド ×3000", "ガチャ券 ×2", "ジェム ×5"};
    // The index is zero-based and the labels are one-based: index 2 is named day3, reads 3日目 and
    // is the one marked new, matching the attention text below, while indices 0 and 1 are marked
    // clear.
    for (int day = 0; day < 7; ++day) {
        tUIScrollButtonItemData item;
        item.mName = "day" + std::to_string(day + 1);
        item.mTag = day;
        item.mIsIconAtlas = true;
        item.mIconPicture = icons[day];
        item.mText[0] = std::to_string(day + 1) + "日目";
        item.mText[1] = gifts[day];
        item.mIsNew = day == 2;
        item.mIsClear = day < 2;
        item.mIsTouchEnable = false;
        ASSERT_TRUE(list->AddButtonItem(item));
    }
    list->Adjustment();
    list->ResetScrollPos();
    eng::ui::Widget* root = list->GetWidget();
    CAppUIUtil::SetText(root->getChildByName("text_title"), "ログインボーナス");
    CAppUIUtil::SetText(root->getChildByName("text_attention"), "3日目のボーナスを受け取りました");
    CAppUIUtil::SetText(root->getChildByName("text_button_1"), "OK");
    mHarness->StepFrames(2);
    Shoot("wait 10", "list_type8_login_bonus.png");
    // Nothing scrolls this list, so its first row must still be in the culling range.
    EXPECT_EQ(list->GetCullingFirst(), 0);
}

}  // namespace
