#include "HostDemoScenes.h"

#include <deque>
#include <memory>

#include "app/CSceneBase.h"
#include "app/CSceneFactory.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"

namespace host {
namespace {

// A screen with nothing on it; entering it is what the demo waits for.
class CHostDemoScreen : public CSceneBase {
public:
    bool Initialize(eng::Ref*) override { return true; }
};

template <CNetworkManager::nAction kAction>
CSceneBase* MakeDemoRequest(const char* key, eng::Ref*) {
    auto* scene = new CNetworkSceneBase();
    scene->SetAction(kAction);
    scene->SetNextKey(kDemoHomeKey);
    if (!scene->initEx(key)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void Ensure(const char* key, SceneFactoryFunction factory) {
    static std::deque<std::unique_ptr<CSceneFactoryMethod>> records;
    if (CSceneFactory::Find(key) == nullptr)
        records.push_back(std::make_unique<CSceneFactoryMethod>(key, factory));
}

}  // namespace

void RegisterDemoScenes() {
    Ensure(kDemoHomeKey, &CSceneFactory::Make<CHostDemoScreen>);
    Ensure("host_startup_t", &MakeDemoRequest<CNetworkManager::kStartUp>);
    Ensure("host_login_t", &MakeDemoRequest<CNetworkManager::kUserLogin>);
    Ensure("host_present_t", &MakeDemoRequest<CNetworkManager::kPresent>);
}

}  // namespace host
