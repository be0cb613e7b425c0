/*
 * Registers the boot, title, maintenance and account transfer scenes, and clears the typed
 * transfer input when a transfer ends. The pre-check request clears it when the player leaves for
 * the title; the transfer request clears it then and also on success. Each handler wipes first and
 * then passes control to its own base.
 */
#include "scene/CTitleScene.h"

#include "network/CNetworkSceneFactory.h"
#include "scene/CDownloadScene.h"

namespace {

// Given to the makers of the logo and the three device change screens; the other hosted scenes are
// made without it.
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

// A request row may name the scene that follows as a third template argument. "maintenance_t" and
// "startup_t" send the same kStartUp action, but only the first names a next scene, "maintenance";
// likewise the code transfer leads to its complete screen.
const CSceneFactoryMethod kTitleScenes[] = {
    {CBootScene::kSceneKey, &ISceneFactoryMethod<CBootScene>, CSceneFactoryMethod::kInTable},
    {CReBootScene::kSceneKey, &ISceneFactoryMethod<CReBootScene>, CSceneFactoryMethod::kInTable},
    {CMaintenanceNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMaintenanceNetworkScene, CNetworkManager::kStartUp,
                                 CMaintenanceScene::kSceneKey>,
     CSceneFactoryMethod::kInTable},
    {CMaintenanceScene::kSceneKey, &ISceneFactoryMethod<CMaintenanceScene>, CSceneFactoryMethod::kInTable},
    {CTitleLogoScene::kSceneKey, &ISceneFactoryMethod<CTitleLogoScene, kShown>,
     CSceneFactoryMethod::kInTable},
    {CStartUpetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CStartUpetworkScene, CNetworkManager::kStartUp>,
     CSceneFactoryMethod::kInTable},
    {CTitleDownloadScene::kSceneKey, &ISceneFactoryMethod<CTitleDownloadScene>,
     CSceneFactoryMethod::kInTable},
    {CTitleDeviceChangeCodeInputScene::kSceneKey,
     &ISceneFactoryMethod<CTitleDeviceChangeCodeInputScene, kShown>, CSceneFactoryMethod::kInTable},
    {CTitleDeviceChangeConfirmNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CTitleDeviceChangeConfirmNetworkScene, CNetworkManager::kPreEntryCode>,
     CSceneFactoryMethod::kInTable},
    {CTitleDeviceChangeConfirmScene::kSceneKey, &ISceneFactoryMethod<CTitleDeviceChangeConfirmScene, kShown>,
     CSceneFactoryMethod::kInTable},
    {CTitleDeviceChangeCodeInputNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CTitleDeviceChangeCodeInputNetworkScene, CNetworkManager::kEntryTransferCode,
                                 CTitleDeviceChangeCodeInputCompleteScene::kSceneKey>,
     CSceneFactoryMethod::kInTable},
    {CTitleDeviceChangeCodeInputCompleteScene::kSceneKey,
     &ISceneFactoryMethod<CTitleDeviceChangeCodeInputCompleteScene, kShown>, CSceneFactoryMethod::kInTable},
    {CTitleMenuScene::kSceneKey, &ISceneFactoryMethod<CTitleMenuScene>, CSceneFactoryMethod::kInTable},
};

}  // namespace

// Only leaving for the title wipes here. This class adds no wipe on success, because the transfer
// request that comes after the confirmation still needs the typed ID and code.
void CTitleDeviceChangeConfirmNetworkScene::CallbackReleaseButton_ToTitle(eng::Ref* sender) {
    CTitleDeviceCodeInput::WipeTransferInput();
    CNetworkSceneAllowTheError::CallbackReleaseButton_ToTitle(sender);
}

// The input has served its purpose once the server accepted the transfer; it is wiped before the
// base moves on to the complete screen.
void CTitleDeviceChangeCodeInputNetworkScene::NetworkSuccess() {
    CTitleDeviceCodeInput::WipeTransferInput();
    CNetworkSceneErrorToTitle::NetworkSuccess();
}

// Covers the failed transfer that the player gives up. A retry does not pass through this handler,
// so the input remains for it.
void CTitleDeviceChangeCodeInputNetworkScene::CallbackReleaseButton_ToTitle(eng::Ref* sender) {
    CTitleDeviceCodeInput::WipeTransferInput();
    CNetworkSceneErrorToTitle::CallbackReleaseButton_ToTitle(sender);
}

// Returns a view, not a copy, of the static table; the catalogue calls it during registration.
CSceneCatalogue::Table TitleSceneTable() {
    return kTitleScenes;
}
