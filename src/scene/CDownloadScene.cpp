/*
 * Carries a running game from old resources to new ones through a chain of scenes, each replacing
 * the one before. CDownloadScene starts the updater and waits for its done action, which covers
 * the screen in black before CInitScene takes over. CInitScene reloads the data and passes on to
 * CUpdateEndNetworkScene, whose success goes home and lifts the cover. A step that falls due while
 * a wipe moves is kept in mPendingStep and run from update. CReBootScene stands apart and goes to
 * the boot scene.
 */
#include "scene/CDownloadScene.h"

#include <algorithm>
#include <vector>

#include "app/CAppHttp.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CFileUtilEx.h"
#include "data/CResourceData.h"
#include "data/CResourceManager.h"
#include "data/CTextureCacheManager.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "network/CNetworkSceneFactory.h"
#include "title/CTitleDownloadUpdate.h"

namespace {

const CSceneFactoryMethod kDownloadScenes[] = {
    {CDownloadScene::kSceneKey, &ISceneFactoryMethod<CDownloadScene, CSceneBase::kFlagShowUnderPush>,
     CSceneFactoryMethod::kInTable},
    {CInitScene::kSceneKey, &ISceneFactoryMethod<CInitScene>, CSceneFactoryMethod::kInTable},
    {CUpdateEndNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CUpdateEndNetworkScene, CNetworkManager::kUpdateEnd>,
     CSceneFactoryMethod::kInTable},
};

// May be null, so each caller tests it; with no fade, callbackFinished goes straight to the step
// that would follow the cover.
CFadeST* Fade() {
    return CFadeST::mpInstance;
}

// Replaces the top scene by `key`; the caller may be the scene that goes.
void ReplaceTop(const char* key) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(key, nullptr, false);
}

}  // namespace

CSceneCatalogue::Table DownloadSceneTable() {
    return kDownloadScenes;
}

// Uncovers a screen that is still covered, so that the progress window can be seen. The done
// action may already run inside DownLoad, and if that wipe is still moving it is left as the
// pending step.
bool CDownloadScene::Initialize(eng::Ref* param) {
    if (CFadeST* fade = Fade(); fade && fade->IsFadeOut()) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    }
    CResourceManager* resources = CResourceManager::mpInstance;
    const tUserStatus* status = tUserStatus::Instance();
    // The clamp comes before the cast: a version of -1 becomes 0 instead of a huge unsigned
    // number.
    const unsigned version = status ? static_cast<unsigned>(std::max(status->mServerResourceVersion, 0)) : 0;
    const bool started =
        resources &&
        resources->DownLoad(
            version, eng::CallFunc::create(this, eng::CallFuncSelector(&CDownloadScene::callbackFinished)));
    if (started) {
        // The call hands back the former time-out, which callbackFinished restores. A separate
        // flag marks it as saved, so a former value of 0 is restored too.
        mSavedReadTimeout = CAppHttp::ReadTimeout(kDownloadReadTimeoutSeconds);
        mHasSavedReadTimeout = true;
        auto* window = new CTitleDownloadUpdate();
        // After autorelease the scene's child list keeps the window alive. If init fails the
        // window is released at once and the download runs without one; mWindow then stays null,
        // which update and Terminate check.
        if (window->init()) {
            window->autorelease();
            mWindow = window;
            addChild(window);
            resources->RegistDownLoadError(window);
        } else {
            window->release();
        }
        CFileUtilEx::WriteResident();
        return true;
    }
    // The updater runs the done action itself when the version is already there; a download that could
    // not start at all would otherwise leave this scene waiting for ever.
    if (!mFinished && !mPendingStep) {
        eng::LogError("download of resource version %u did not start; going on with the resources held",
                      version);
        callbackFinished();
    }
    CFileUtilEx::First(false);
    return false;
}

// The updater must not keep a pointer to a window that goes with this scene. The download itself
// is not stopped here, so callbackFinished can still come later.
void CDownloadScene::Terminate() {
    if (mWindow) {
        if (CResourceManager* resources = CResourceManager::mpInstance)
            resources->RegistDownLoadError(nullptr);
    }
}

void CDownloadScene::update(float dt) {
    if (mWindow) {
        if (const CResourceManager* resources = CResourceManager::mpInstance) {
            // The rate is scaled to per cent: 0.25 is shown as 25.
            mWindow->SetProgressRate(resources->ProgressRate().NowRate() * 100.0f);
        }
    }
    if (CFadeST* fade = Fade(); fade && fade->IsBusy()) return;
    if (mPendingStep) (this->*mPendingStep)();
}

// Reached from the updater, from Initialize when nothing started, or from update as the pending
// step.
void CDownloadScene::callbackFinished() {
    if (CFadeST* fade = Fade(); fade && fade->IsBusy()) {
        mPendingStep = &CDownloadScene::callbackFinished;
        return;
    }
    mPendingStep = nullptr;
    mFinished = true;
    // Done ahead of the stack check, so that a scene left during the download still puts the
    // time-out back. Clearing the flag keeps a second call from restoring it again.
    if (mHasSavedReadTimeout) {
        CAppHttp::ReadTimeout(mSavedReadTimeout);
        mHasSavedReadTimeout = false;
        mSavedReadTimeout = 0;
    }
    CFileUtilEx::First(false);
    // The updater's done action holds this scene: one that was left meanwhile changes nothing.
    if (!IsOnStack()) {
        eng::LogTagged(eng::LogLevel::Warning, "scene",
                       "download ended after its scene was left; no scene change");
        return;
    }
    eng::CallFunc* covered =
        eng::CallFunc::create(this, eng::CallFuncSelector(&CDownloadScene::callbackFinishedFadeOut));
    if (CFadeST* fade = Fade()) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime, covered);
    } else {
        covered->execute();
    }
}

// Looks for this very object at any depth of the stack; without a scene manager the answer is
// false.
bool CDownloadScene::IsOnStack() const {
    const CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return false;
    const std::vector<CSceneBase*>& stack = scenes->GetStack();
    return std::find(stack.begin(), stack.end(), this) != stack.end();
}

void CDownloadScene::callbackFinishedFadeOut() {
    // The replacement destroys this scene.
    retain();
    ReplaceTop(kNextScene);
    release();
}

bool CInitScene::Initialize(eng::Ref* param) {
    CFileUtilEx::First(false);
    if (CResourceData* master = CResourceData::Instance()) {
        // A failed reload is only logged, and the chain goes on with the tables that did load.
        if (!master->Initialize()) eng::LogError("master data reloaded with missing tables");
    }
    // The caches are emptied before the menu frame is rebuilt, so that the new frame is not made
    // from old resources.
    CResourceManager::CleanupAllResource();
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->ReCreateUI();
    ReplaceTop(kNextScene);
    return false;
}

void CUpdateEndNetworkScene::NetworkSuccess() {
    // Home pops this scene with the rest.
    retain();
    ReleaseParam();
    CGameTool::Scene::SceneChangeToHome(true);
    // Lifts the black cover laid at the end of the download; without this wipe home would stay
    // hidden behind it.
    if (CFadeST* fade = Fade())
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    release();
}

// Unlike CInitScene, this also empties the texture cache and purges the shared caches, and it
// leaves the master data alone.
bool CReBootScene::Initialize(eng::Ref* param) {
    if (CTextureCacheManager* textures = CTextureCacheManager::mpInstance) textures->AllReleaseCache();
    CResourceManager::CleanupAllResource();
    CResourceManager::PurgeResourceCache();
    ReplaceTop(kNextScene);
    return false;
}
