/*
 * Runs the dev server inside the test process and boots a test app against it. The link between
 * the two is the shared app settings, which receive the server's addresses once it has started and
 * must hold them before the app boots. Tests can then read the server's request log or change its
 * player state directly, and shutting down restores the settings for the next test.
 */
#include "support/SeedServer.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/CAppSettings.h"
#include "app/CStartup.h"
#include "devserver/GameState.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "network/CNetworkSceneBase.h"

namespace testing_support {

std::unique_ptr<devserver::DevServer> StartSeedServer(devserver::DevServerOptions options) {
    if (options.contentDir.empty()) options.contentDir = SourceDir() / "content" / "server";
    // Read before `options` is moved into the server below.
    const bool servesResources = !options.resourceDir.empty();
    auto server = std::make_unique<devserver::DevServer>(std::move(options));
    if (!server->Start()) return nullptr;
    CAppSettings& settings = CAppSettings::Instance();
    // Reset first, so that the resource address stays at its default when the server offers no
    // resources.
    settings.ResetToDefaults();
    settings.mApplicationServerUrl = server->GetBaseUrl();
    settings.mWebServerUrl = server->GetBaseUrl();
    if (servesResources) settings.mResourceServerUrl = server->GetResourceBaseUrl();
    return server;
}

std::vector<int> ReceivedActions(const devserver::DevServer& server) {
    std::vector<int> actions;
    for (const devserver::RequestRecord& record : server.GetRequestLog()) actions.push_back(record.action);
    return actions;
}

void WithSeedPlayer(devserver::DevServer& server, const std::function<void(devserver::Player&)>& change) {
    server.WithState([&](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        // Inside a lambda the assertion returns from the lambda only: the change is skipped and
        // the failure recorded, but the caller carries on.
        ASSERT_NE(player, nullptr);
        change(*player);
    });
}

void WriteRequestSceneSounds(const TempDir& folder) {
    std::filesystem::create_directories(folder.GetPath() / "Sound/se");
    for (const char* sound :
         {CNetworkSceneBase::kSoundOK, CNetworkSceneBase::kSoundSelect, CNetworkSceneBase::kSoundCancel}) {
        std::ofstream(folder.File(sound)) << "mp3";
    }
}

void BootAgainstSeedServer(std::unique_ptr<devserver::DevServer>& server, std::unique_ptr<TestApp>& app,
                           const TempDir& sounds, devserver::DevServerOptions options,
                           const TestApp::Options& appOptions) {
    server = StartSeedServer(std::move(options));
    ASSERT_TRUE(server) << "the dev server did not start";
    app = std::make_unique<TestApp>(appOptions);
    WriteRequestSceneSounds(sounds);
    // Has to follow the making of the app, whose scratch folder purges the file utilities and
    // would drop search paths set earlier.
    eng::FileUtils::instance()->setSearchPaths({BuiltContentDir().string(), sounds.GetPath().string()});
    app->Boot();
    ASSERT_TRUE(app->StepUntilScene(CStartup::kBootSceneKey, 5)) << "the boot scene did not come";
}

void ShutDownSeedBoot(std::unique_ptr<TestApp>& app, devserver::DevServer* server) {
    app.reset();
    // Stopped but not destroyed, as the caller still owns it.
    if (server) server->Stop();
    CAppSettings::Instance().ResetToDefaults();
    eng::TouchDispatcher::instance().reset();
}

}  // namespace testing_support
