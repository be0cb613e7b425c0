// The list host scene on the gles2 battle harness over the built content: the set-up the screens' picture
// tests share. Owns nothing; the harness stays the caller's.
#pragma once

#include <gtest/gtest.h>

#include "ScrollListFixture.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "engine/io/FileUtils.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"
#include "support/battle/BattleHarness.h"

namespace list_testing {

// Boots the harness with the plain boot scene, pushes the list host and steps two frames; the host, or
// null with a failed expectation.
inline CListHostScene* BootListHost(testing_support::battle::BattleHarness& harness) {
    using testing_support::TestApp;
    TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlainScene>);
    TestApp::EnsureScene(CListHostScene::kKey, &CSceneFactory::Make<CListHostScene>);
    eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
    if (!harness.Boot() || !harness.PushScene(CListHostScene::kKey)) {
        ADD_FAILURE() << "the list host did not boot";
        return nullptr;
    }
    harness.StepFrames(2);
    return dynamic_cast<CListHostScene*>(CSceneManager::mpInstance->SearchScene(CListHostScene::kKey));
}

}  // namespace list_testing
