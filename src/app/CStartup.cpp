#include "app/CStartup.h"

#include <memory>

#include "app/CAppCall.h"
#include "app/CAppDelegate.h"
#include "app/CAppHttp.h"
#include "app/CAppMainScene.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppMultiTouchOff.h"
#include "app/CAppObserver.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CFade.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStable.h"
#include "bridge/C5Rocks.h"
#include "bridge/CRec.h"
#include "data/CFileUtilEx.h"
#include "data/CResourceData.h"
#include "data/CResourceManager.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CTextureCacheManager.h"
#include "data/CUserData.h"
#include "effect/CCCustomSprite.h"
#include "effect/CEffectManager.h"
#include "effect/CMouseTap.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "network/CNetworkManager.h"
#include "ssplayer/CSSCache2.h"
#include "ssplayer/SSPlayer.h"
#include "ssplayer/SSSprite.h"

namespace {

// Value the main-scene hooks are given at start-up.
constexpr int kMainSceneHookValue = 30;

// Everything the start-up made and keeps for the run, in the order it was made.
struct Core {
    CSceneManager* sceneManager = nullptr;
    std::unique_ptr<CSaveData> saveData;
    std::unique_ptr<CSystemData> systemData;
    std::unique_ptr<CResourceManager> resourceManager;
    std::unique_ptr<CAppSound> sound;
    std::unique_ptr<CUserData> userData;
    std::unique_ptr<CResourceData> resourceData;
    std::unique_ptr<CNetworkManager> networkManager;
    std::unique_ptr<CSSCache2> animationCache;
    std::unique_ptr<CAppCall> call;
    std::unique_ptr<CAppDelegateST> delegate;
    std::vector<std::string> order;
    bool made = false;
};
Core gCore;

void Made(const char* service) {
    gCore.order.push_back(service);
}

// The start-up scene file's table: the scene catalogue registers it first.
const CSceneFactoryMethod kStartupScenes[] = {
    {CStartup::kStartupSceneKey, &ISceneFactoryMethod<CStartupScene>, CSceneFactoryMethod::kInTable},
};

// Constant-initialised, so a registration from any unit's static initialiser finds it ready.
CStartup::DefaultPlayerHook gDefaultPlayerHook = nullptr;

}  // namespace

std::span<const CSceneFactoryMethod> CStartup::SceneTable() {
    return kStartupScenes;
}

void CStartup::SetDefaultPlayerHook(DefaultPlayerHook hook) {
    gDefaultPlayerHook = hook;
}

CStartup::DefaultPlayerHook CStartup::GetDefaultPlayerHook() {
    return gDefaultPlayerHook;
}

void CStartup::create() {
    CStable* stable = CStable::create();
    if (stable == nullptr) eng::LogError("stable node failed to initialise; running without a root");
    gCore.sceneManager = new CSceneManager();
    gCore.sceneManager->Initialize(stable);
    gCore.sceneManager->First(kStartupSceneKey);
}

void CStartup::createCore() {
    if (gCore.made) {
        eng::LogError("core services already made");
        return;
    }
    gCore.made = true;

    // A write stopped before its rename leaves its temporary file; none can be running yet.
    CAppTool::RemoveStaleTemporaries(CSaveData::kFileName);
    CAppTool::RemoveStaleTemporaries(CSystemData::kFileName);
    gCore.saveData = std::make_unique<CSaveData>();
    if (!gCore.saveData->Read()) gCore.saveData->Clear(true);
    Made("CSaveData");

    gCore.systemData = std::make_unique<CSystemData>();
    if (!gCore.systemData->Read()) gCore.systemData->Clear();
    Made("CSystemData");

    gCore.resourceManager = std::make_unique<CResourceManager>();
    if (!gCore.resourceManager->Initialize()) eng::LogError("resource server client not made; no downloads");
    Made("CResourceManager");
    if (!CFileUtilEx::Create()) eng::LogError("file-access layer not installed; the engine's files serve");
    Made("CFileUtilEx");
    // Without a file list nothing counts as downloaded.
    if (!gCore.resourceManager->InitializeFileList()) gCore.saveData->Data().SetResourceVersion(0);

    CAppMainScene::Initialize(nullptr, kMainSceneHookValue);
    Made("CAppMainScene");

    gCore.sound = std::make_unique<CAppSound>();
    Made("CAppSound");

    // The master-data holder CMasterData joins here.

    gCore.userData = std::make_unique<CUserData>();
    Made("CUserData");

    gCore.resourceData = std::make_unique<CResourceData>();
    Made("CResourceData");

    gCore.networkManager.reset(CNetworkManager::create());
    Made("CNetworkManager");

    gCore.animationCache = std::make_unique<CSSCache2>();
    gCore.animationCache->Initialize();
    Made("CSSCache2");

    CTextureCacheManager* textureCache = CTextureCacheManager::create();
    Made("CTextureCacheManager");

    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagCamera, true);
    Made("multi-touch off");

    CFileUtilEx::FirstEncryptMode(true);
    if (!gCore.resourceData->Initialize()) eng::LogError("master data loaded with missing tables");
    CFileUtilEx::FirstEncryptMode(false);
    Made("master tables");

    // CTestData::Set(nullptr) goes here: the canned default player, once the player data and the master
    // data both exist and before the root node's update starts; the server's replies replace it.
    if (gDefaultPlayerHook) {
        gDefaultPlayerHook();
        Made("CTestData::Set");
    }

    CStable* stable = gCore.sceneManager ? gCore.sceneManager->GetStable() : nullptr;
    if (stable) stable->start();
    CAppMainScene::Changed(stable, nullptr);
    Made("CStable::start");

    // The texture cache manager is added to the stable node here.
    if (stable && textureCache) stable->addChild(textureCache);

    gCore.call = std::make_unique<CAppCall>();
    gCore.call->Initialize();
    Made("CAppCall");

    // Adds its markers and itself to the stable node at z 30000.
    if (CMouseTapST* tap = CMouseTapST::create()) {
        tap->Initialize(stable);
    } else {
        eng::LogError("tap-marker layer failed to initialise");
    }
    Made("CMouseTapST");

    if (CFadeST* fade = CFadeST::create()) {
        if (stable) stable->addChild(fade, CFade::kZOrder);
    } else {
        eng::LogError("fade wipe failed to initialise");
    }
    CSceneManager::SetFadeOutQuery([] { return CFadeST::mpInstance && CFadeST::mpInstance->IsFadeOut(); });
    Made("CFadeST");

    gCore.delegate = std::make_unique<CAppDelegateST>(kDelegateListCapacity);
    Made("CAppDelegateST");

    CCCustomSprite::createShaderCache();
    Made("CCCustomSprite::createShaderCache");
    SSPlayer::createShaderCache();
    Made("SSPlayer::createShaderCache");

    if (CAppModalUIManager* dialogs = CAppModalUIManager::create()) {
        if (stable) stable->addChild(dialogs, CAppModalUI2::kZorderNormal);
    } else {
        eng::LogError("dialog manager failed to initialise");
    }
    Made("CAppModalUIManager");

    // Effects made without a parent hang under the manager, so it joins the stable node to play them.
    if (CEffectManager* effects = CEffectManager::create()) {
        effects->Initialize(stable);
        if (stable) stable->addChild(effects);
    } else {
        eng::LogError("effect manager failed to initialise");
    }
    Made("CEffectManager");

    CAppObserver::Initialize();
    Made("CAppObserver");

    eng::Director::instance().setDisplayStats(false);
    Made("frame statistics off");

    CAppSound::VolumeSE(kStartupSEVolume);
    Made("sound-effect volume");

    if (CRecST* rec = CRecST::create()) {
        if (stable) stable->addChild(rec, CRec::kZOrder);
    } else {
        eng::LogError("recording layer failed to initialise");
    }
    Made("CRecST");

    C5Rocks::setCampaign();
    Made("C5Rocks::setCampaign");
}

const std::vector<std::string>& CStartup::CoreOrder() {
    return gCore.order;
}

bool CStartup::IsCoreMade() {
    return gCore.made;
}

void CStartup::Terminate() {
    eng::Director::instance().reset();
    // The dialog manager holds itself to the end of the process; a new start makes a new one.
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        dialogs->Terminate();
        dialogs->removeFromParentAndCleanup(true);
        dialogs->release();
    }
    // Before the lifecycle hub: their foreground callbacks leave it with them.
    CCCustomSSSpriteCache::Destroy();
    CCCustomSpriteCache::Destroy();
    gCore.delegate.reset();
    gCore.call.reset();
    gCore.animationCache.reset();
    gCore.networkManager.reset();
    // The application server's singleton reference, taken when the server client was made.
    if (CApplicationServer::mpInstance) CApplicationServer::mpInstance->release();
    gCore.resourceData.reset();
    gCore.userData.reset();
    gCore.sound.reset();
    gCore.resourceManager.reset();
    gCore.systemData.reset();
    gCore.saveData.reset();
    if (gCore.sceneManager) gCore.sceneManager->release();
    gCore = Core();
}

CStartupScene::~CStartupScene() {
    // Destroyed with the whole tree (no parent any more): the logo goes with its own parent, and
    // removing it here would change the child list being torn down.
    if (getParent() == nullptr) mLogo = nullptr;
    RemoveLogo();
}

bool CStartupScene::Initialize(eng::Ref* param) {
    eng::Sprite* logo = eng::Sprite::create(kLogoFile);
    CSceneManager* manager = CSceneManager::mpInstance;
    if (logo == nullptr || manager == nullptr) {
        eng::LogError("start-up logo \"%s\" not shown", kLogoFile);
        return true;
    }
    logo->setPosition(CAppTool::WinCenter());
    logo->setRotation(kLogoRotation);
    manager->AddToStable(logo);
    mLogo = logo;
    return true;
}

void CStartupScene::Terminate() {
    RemoveLogo();
}

void CStartupScene::update(float dt) {
    // Counted first: the change to "boot" destroys this scene. Only the second update acts, so an
    // unregistered "boot" that leaves this scene in place cannot make the core twice.
    const int frame = mFrame++;
    if (frame != 1) return;
    CStartup::createCore();
    if (CSceneManager::mpInstance) CSceneManager::mpInstance->_State(CStartup::kBootSceneKey, nullptr, false);
}

void CStartupScene::RemoveLogo() {
    if (mLogo == nullptr) return;
    mLogo->removeFromParentAndCleanup(true);
    mLogo = nullptr;
    eng::TextureCache::instance().removeTextureForKey(kLogoFile);
}
