/*
 * Builds the home screen on two layers and keeps it fresh. ReInitialize either refreshes the panel
 * or starts the purchase kit, in which case mPollingKit makes update ask for the answer frame by
 * frame. The answer closes the loading dialog and leads to the restore scene or to the refresh
 * that was put off. Scene jumps come from the panel through callbackMenu.
 */
#include "menu/home/CMenuHome.h"

#include <string_view>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "bridge/CPartyTrack.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommon.h"
#include "menu/shop/CMenuShopGemBuy.h"
#include "ui/home/CUIHome.h"

namespace {

constexpr const char* kLogTag = "CMenuHome";

}  // namespace

CMenuHome::~CMenuHome() {
    Terminate();
}

bool CMenuHome::init() {
    if (!eng::Node::init()) return false;
    CAppSound::PlayBgm(kBgm, true);
    mUpperLayer = eng::ui::TouchGroup::create();
    mLowerLayer = eng::ui::TouchGroup::create();
    if (!mUpperLayer || !mLowerLayer) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the UI layers cannot be made");
        return false;
    }
    mUpperLayer->retain();
    mLowerLayer->retain();
    addChild(mUpperLayer, kUpperLayerZOrder);
    addChild(mLowerLayer, kLowerLayerZOrder);
    mPanel = CUIHome::create(mUpperLayer, mLowerLayer, this);
    // A missing panel is logged but does not fail init, so every later use of mPanel tests it;
    // missing layers do fail it.
    if (mPanel) {
        mPanel->retain();
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the home panel cannot be built");
    }
    // Asked before FinishUpdateTutorial, so the two events depend on the tutorial state found on
    // entry.
    if (CGameTool::Data::IsTutorial()) {
        CPartyTrack::tracking(CPartyTrack::kKindTutorialFinish);
        C5Rocks::trackEvent(kAnalyticsCategory, kAnalyticsEvent, nullptr, nullptr);
    }
    CGameTool::Data::FinishUpdateTutorial();
    scheduleUpdate();
    return true;
}

void CMenuHome::Terminate() {
    CloseLoading();
    mPollingKit = false;
    // The panel goes before the layers it was built on. Each layer loses its parent's reference
    // and then the one taken in init.
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
    if (mUpperLayer) {
        mUpperLayer->removeFromParentAndCleanup(true);
        mUpperLayer->release();
        mUpperLayer = nullptr;
    }
    if (mLowerLayer) {
        mLowerLayer->removeFromParentAndCleanup(true);
        mLowerLayer->release();
        mLowerLayer = nullptr;
    }
}

void CMenuHome::ReInitialize() {
    // The kit's answer refreshes the screen when it comes.
    if (mPollingKit) return;
    if (CGameTool::MenuData::IsNeedInitializePalvexPurchase()) {
        // The need is marked as met before the start, so a later call goes straight to the
        // refresh.
        CGameTool::MenuData::FinishInitializePalvexPurchase();
        CMenuShopGemBuy::InitializePalvexPurchase();
        mPollingKit = true;
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
            mLoading = dialogs->CreateModalUI(CAppModalUI2::kUILoading, CAppModalUI2::kZorderTopmost, false,
                                              nullptr);
        }
        return;
    }
    if (mPanel) mPanel->RefreshUI();
}

void CMenuHome::CloseLoading() {
    if (!mLoading) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mLoading);
    // Cleared even without a dialog manager, so the pointer is not used again.
    mLoading = nullptr;
}

void CMenuHome::PollPurchaseKit() {
    const CMenuShopGemBuy::ePalvexPurchaseInit answer = CMenuShopGemBuy::PollInitializePalvexPurchase();
    if (answer == CMenuShopGemBuy::kPalvexInitBusy) return;
    // Cleared ahead of any scene change, because ReInitialize returns early while it is set.
    mPollingKit = false;
    CloseLoading();
    if (answer == CMenuShopGemBuy::kPalvexInitRestored) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kRestoreScene, nullptr, true);
        return;
    }
    if (mPanel) mPanel->RefreshUI();
}

void CMenuHome::update(float dt) {
    // A scene change below may take this scene down: the controller lives to the end of the frame.
    retain();
    autorelease();
    if (mPollingKit) PollPurchaseKit();
    // Tested after the poll, which may have changed the scene and cleared mPanel through
    // Terminate.
    if (mPanel) mPanel->Update(dt);
}

void CMenuHome::callbackMenu(const char* sceneKey) {
    if (!sceneKey) return;
    CAppSound::PlaySE(kSoundOk, false);
    // The comparison is by content, not by pointer. The flag is set before the change so that the
    // map scene can find it.
    if (std::string_view(sceneKey) == kMapScene) CGameTool::MenuData::SetLastSelectMap(true);
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no scene manager for %s", sceneKey);
        return;
    }
    scenes->_State(sceneKey, nullptr, false);
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}
