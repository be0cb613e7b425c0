// The real boot over the built content: the entry points, the start-up's two frames, every master
// table loaded through the file-access layer, and the hand-over to "boot" and its boot logo screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CResourceData.h"
#include "data/tCurveParam.h"
#include "engine/io/FileUtils.h"
#include "scene/CTitleScene.h"
#include "support/TestApp.h"
#include "title/CTitleBoot.h"

namespace {

using testing_support::TestApp;

TEST(BootTest, BootsOverTheBuiltContentIntoBoot) {
    TestApp::Options options;
    options.width = 1920;
    options.height = 1080;
    TestApp app(options);
    eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
    testing_support::LogCapture log;
    app.Boot();
    app.StepFrames(1);
    EXPECT_EQ(app.CurrentScene(), "startup");
    app.StepFrames(1);
    EXPECT_EQ(app.CurrentScene(), "boot");
    EXPECT_FALSE(log.Contains("master data loaded with missing tables"));
    ASSERT_NE(CResourceData::Instance(), nullptr);
    EXPECT_GT(CResourceData::Instance()->NumRows(eMasterTable::kConst), 0u);
    EXPECT_NE(tConstParam::Find("recoverAP"), nullptr);
    // The boot scene shows the boot logo screen, which stays through its logo sequence.
    auto* boot = dynamic_cast<CBootScene*>(CSceneManager::mpInstance->GetStack().back());
    ASSERT_NE(boot, nullptr);
    ASSERT_EQ(boot->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CTitleBoot*>(boot->getChildren().at(0)), nullptr);
    app.StepFrames(10);
    EXPECT_EQ(app.CurrentScene(), "boot");
}

}  // namespace
