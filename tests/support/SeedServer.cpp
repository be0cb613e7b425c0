#include "support/SeedServer.h"

#include <filesystem>
#include <fstream>

#include "app/CAppSettings.h"
#include "network/CNetworkSceneBase.h"

namespace testing_support {

std::unique_ptr<devserver::DevServer> StartSeedServer(devserver::DevServerOptions options) {
    if (options.contentDir.empty()) options.contentDir = SourceDir() / "content" / "server";
    const bool servesResources = !options.resourceDir.empty();
    auto server = std::make_unique<devserver::DevServer>(std::move(options));
    if (!server->Start()) return nullptr;
    CAppSettings& settings = CAppSettings::Instance();
    settings.ResetToDefaults();
    settings.mApplicationServerUrl = server->GetBaseUrl();
    if (servesResources) settings.mResourceServerUrl = server->GetResourceBaseUrl();
    return server;
}

std::vector<int> ReceivedActions(const devserver::DevServer& server) {
    std::vector<int> actions;
    for (const devserver::RequestRecord& record : server.GetRequestLog()) actions.push_back(record.action);
    return actions;
}

void WriteRequestSceneSounds(const TempDir& folder) {
    std::filesystem::create_directories(folder.GetPath() / "Sound/se");
    for (const char* sound :
         {CNetworkSceneBase::kSoundOK, CNetworkSceneBase::kSoundSelect, CNetworkSceneBase::kSoundCancel}) {
        std::ofstream(folder.File(sound)) << "mp3";
    }
}

}  // namespace testing_support
