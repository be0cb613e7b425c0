// The home screen's and the login bonus's tests: the real boot on the gles2 battle harness against the
// in-process dev server, the seed player loaded by a start-up request, and the way home through the
// real scene stack (the menu frame, home, the bonus or the notice list). Screenshots are written into
// the writable folder and copied to $BRIVEL_SCREENSHOT_DIR when it is set.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppModalUIManager.h"
#include "app/CGameTool.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneFactory.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"
#include "support/battle/BattleHarness.h"

namespace home_testing {

using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;
using testing_support::TestApp;
using Names = std::vector<std::string>;

inline constexpr char kBase[] = "u4_base";
inline constexpr char kStartUpKey[] = "u4_startup_t";
inline constexpr char kAside[] = "u4_aside";
inline constexpr auto kReplyLimit = std::chrono::seconds(15);

class CPlainScene : public CSceneBase {};

class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlainScene>);
        TestApp::EnsureScene(kBase, &CSceneFactory::Make<CPlainScene>);
        TestApp::EnsureScene(kAside, &CSceneFactory::Make<CPlainScene>);
        TestApp::EnsureScene(
            kStartUpKey, &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kStartUp, kBase>);
        // The server's days follow the game's pinned clock.
        devserver::DevServerOptions options;
        options.clock = [] { return static_cast<uint32_t>(eng::Clock::getTime()); };
        mServer = testing_support::StartSeedServer(std::move(options));
        ASSERT_TRUE(mServer) << "the dev server did not start";
        mHarness = std::make_unique<testing_support::battle::BattleHarness>();
        testing_support::WriteRequestSceneSounds(mSounds);
        eng::FileUtils::instance()->setSearchPaths(
            {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
        mHarness->Java().setAnswer("getDeviceID", std::string(kSeedDevice));
        ASSERT_TRUE(mHarness->Boot());
        ASSERT_TRUE(mHarness->App().StepUntilScene(CStartup::kBootSceneKey, 5));
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        User().mStatus.mId = kSeedUserId;
    }
    void TearDown() override {
        mHarness.reset();
        if (mServer) mServer->Stop();
        testing_support::ShutDownSeedBoot(mNoApp, nullptr);
    }

    // The seed player as the server has it now (after WithPlayer), brought by a start-up request.
    void LoadPlayer() {
        ASSERT_TRUE(Scenes()->_State(kStartUpKey, nullptr, false));
        ASSERT_TRUE(WaitForScene(kBase));
        ASSERT_FALSE(User().mCard.mCardList.empty());
    }
    void WithPlayer(const std::function<void(devserver::Player&)>& change) {
        testing_support::WithSeedPlayer(*mServer, change);
    }
    // Pushes a request key and waits until the client is idle again and the request scene is gone.
    bool RunRequest(const char* key) {
        if (!Scenes()->_State(key, nullptr, true)) return false;
        return WaitFor([&] {
            return CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone &&
                   Scenes()->SearchScene(key) == nullptr;
        });
    }
    // Home as the game goes there; notices that open by themselves are closed by their OK.
    void GoHome() {
        CGameTool::Scene::SceneChangeToHome(false);
        mHarness->StepFrames(2);
        if (mHarness->App().CurrentScene() == "menuetcnoticescene") {
            ASSERT_TRUE(mHarness->TapWidget("button_1"));
            mHarness->StepFrames(2);
        }
        ASSERT_EQ(mHarness->App().CurrentScene(), "menuhome");
    }

    bool WaitFor(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + kReplyLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            mHarness->StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool WaitForScene(const std::string& key) {
        return WaitFor([&] { return mHarness->App().CurrentScene() == key; });
    }
    // The screenshot of the screen now.
    void Shoot(const std::string& file) {
        std::string error;
        ASSERT_TRUE(mHarness->RunScript("screenshot " + file + "\n", &error)) << error;
        const std::filesystem::path shot = mHarness->App().GetWritable().File(file);
        ASSERT_TRUE(std::filesystem::exists(shot));
        testing_support::KeepScreenshot(shot, file);
    }
    // Sound effects played since the audio record was cleared.
    static Names Effects() {
        Names played;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect) played.push_back(event.file);
        }
        return played;
    }
    std::vector<int> ReceivedActions() const { return testing_support::ReceivedActions(*mServer); }
    static Names Stack() {
        Names names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    template <class Scene>
    static Scene* Find(const char* key) {
        return dynamic_cast<Scene*>(Scenes()->SearchScene(key));
    }

    testing_support::TempDir mSounds;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<testing_support::battle::BattleHarness> mHarness;
    std::unique_ptr<TestApp> mNoApp;
};

}  // namespace home_testing
