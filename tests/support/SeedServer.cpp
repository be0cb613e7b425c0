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

void WriteRequestSceneSounds(const TempDir& folder) {
    std::filesystem::create_directories(folder.GetPath() / "Sound/se");
    for (const char* sound :
         {CNetworkSceneBase::kSoundOK, CNetworkSceneBase::kSoundSelect, CNetworkSceneBase::kSoundCancel}) {
        std::ofstream(folder.File(sound)) << "mp3";
    }
}

}  // namespace testing_support
