// The menu frame and its two layers where their layouts cannot be read and where "menu" comes without
// "menubg": each missing part is logged and skipped, and every call the screens make stays safe.
#include <gtest/gtest.h>

#include "menu/common/CMenuCommon.h"
#include "menu/common/CMenuMainBgLayer.h"
#include "menu/common/CMenuMainUILayer.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

class MenuFrameWithoutContentTest : public engine_testing::SceneTest {};

TEST_F(MenuFrameWithoutContentTest, MissingLayoutsAreLoggedAndSkippedAndEveryCallStaysSafe) {
    testing_support::LogCapture log;
    CMenuMainBgLayer* background = CMenuMainBgLayer::create(false);
    ASSERT_NE(background, nullptr);
    scene()->addChild(background);
    CMenuCommon* frame = background->GetMenuCommon();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(TSingleton<CMenuCommon>::mpInstance, frame);
    EXPECT_EQ(frame->GetBackWidget(), nullptr);
    EXPECT_TRUE(log.Contains("UI/back.json")) << "the unreadable background is logged";

    CMenuMainUILayer* menu = CMenuMainUILayer::create();
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu);
    EXPECT_EQ(menu->GetMenuCommon(), frame);
    EXPECT_EQ(frame->GetGlobalMenu(), nullptr);
    EXPECT_EQ(frame->GetPlayerStatus(), nullptr);

    frame->SetUIEnableByCurrentScene();
    frame->SetBgTextureByCurrentScene();
    frame->RefreshGlobalMenu(0xFFFFFFFFu, true);
    frame->RefreshStatus();
    frame->ReCreateUI();
    EXPECT_EQ(frame->GetNowAp(), 0);
    EXPECT_EQ(frame->GetNowBp(), 0);
    StepFrames(3);
    // Without a scene manager a press changes nothing.
    menu->callbackGlobalButtonRelease("menumap");
    EXPECT_FALSE(menu->IsSwitching());

    scene()->removeChild(background);
    EXPECT_EQ(TSingleton<CMenuCommon>::mpInstance, nullptr) << "the frame goes with its background layer";
    EXPECT_EQ(menu->GetMenuCommon(), nullptr);
}

TEST_F(MenuFrameWithoutContentTest, TheMenuLayerWithoutTheFrameIsLoggedAndStillRuns) {
    testing_support::LogCapture log;
    CMenuMainUILayer* menu = CMenuMainUILayer::create();
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu);
    EXPECT_EQ(menu->GetMenuCommon(), nullptr);
    EXPECT_TRUE(log.Contains("without the menu frame"));
    StepFrames(3);
    EXPECT_FALSE(menu->IsSwitching());
    menu->ReInitialize(true);
    EXPECT_FALSE(menu->IsSwitching());
}

}  // namespace
