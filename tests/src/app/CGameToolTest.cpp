// The game-wide helpers outside the term rules: the reboot scene change without the rest of the game,
// the fixed frame rate and the title screen's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CAppSpeed.h"
#include "app/CGameTool.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStable.h"
#include "data/CSaveData.h"
#include "engine/scene/Director.h"
#include "support/TestSupport.h"

namespace {

class CPlainScene : public CSceneBase {};

CSceneFactoryMethod gGameToolA("gt_a", &CSceneFactory::Make<CPlainScene>);
CSceneFactoryMethod gGameToolB("gt_b", &CSceneFactory::Make<CPlainScene>);

// "reboot" is the catalogue's: it replaces itself by "boot" at once.
TEST(GameToolSceneTest, ReBootEmptiesTheStackAndRebootsIntoBoot) {
    eng::Director::instance().reset();
    auto* manager = new CSceneManager();
    manager->Initialize(CStable::create());
    manager->First("gt_a");
    manager->_State("gt_b", nullptr, true);
    ASSERT_EQ(manager->GetStack().size(), 2u);

    CGameTool::Scene::ReBoot();
    ASSERT_EQ(manager->GetStack().size(), 1u);
    EXPECT_STREQ(manager->CurrentSceneName(), "boot");

    eng::Director::instance().reset();
    manager->release();
    testing_support::LogCapture log;
    CGameTool::Scene::ReBoot();
    EXPECT_TRUE(log.HasErrors());
}

TEST(GameToolTest, FixFpsForwardsItsReasons) {
    CGameTool::FixFps(true, CAppSpeed::kFixFpsBattleC);
    EXPECT_NE(CAppSpeed::FixFpsReasons() & CAppSpeed::kFixFpsBattleC, 0u);
    CGameTool::FixFps(false, CAppSpeed::kFixFpsBattleC);
    EXPECT_EQ(CAppSpeed::FixFpsReasons() & CAppSpeed::kFixFpsBattleC, 0u);
}

TEST(GameToolTest, TitleTextsComeFromTheSaveData) {
    EXPECT_EQ(CGameTool::TitleVersion(), "1.1.2.0");
    CSaveData save;
    save.Data().SetResourceVersion(37);
    save.Data().SetUserId("123456");
    EXPECT_EQ(CGameTool::TitleVersion(), "1.1.2.37");
    EXPECT_EQ(CGameTool::TitleUserId(), 123456);
}

}  // namespace
