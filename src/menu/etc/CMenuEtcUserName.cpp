/*
 * Fills the inherited name dialog with this page's texts and the current name, then handles its
 * two buttons. OK sends the name with two callbacks: success leaves for the Etc top, failure stays
 * here and shows the caution.
 */
#include "menu/etc/CMenuEtcUserName.h"

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "engine/action/ActionInstant.h"

CMenuEtcUserName* CMenuEtcUserName::create(nJsonType type) {
    auto* screen = new CMenuEtcUserName();
    if (!screen->Initialize(type)) {
        // The new object starts with one reference: a failed set-up gives it back at once, a
        // successful one leaves it to the autorelease pool.
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

CMenuEtcUserName::~CMenuEtcUserName() {
    Terminate();
}

bool CMenuEtcUserName::Initialize(nJsonType type) {
    // Has to succeed before the rest, which uses the dialog without a null check.
    if (!InitializeName(type, "CMenuEtcUserName")) return false;
    const tUserStatus* status = tUserStatus::Instance();
    SetUpNameBox(status ? status->mName : std::string());
    CAppModalUI2* dialog = GetDialog();
    dialog->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    dialog->SetButtonText(CAppModalUI2::kButton1, kButton);
    return true;
}

void CMenuEtcUserName::CallbackReleaseButton_OK(eng::Ref*) {
    SendName(kRequestScene,
             eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuEtcUserName::CallbackNetworkSuccess)),
             eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuEtcUserName::CallbackNetworkFailed)),
             kSuccess);
}

void CMenuEtcUserName::CallbackNetworkSuccess() {
    ShowCaution(false);
    // Going back takes this page down with its scene.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopRepeatStable(kEtcTopScene, nullptr);
    release();
}

void CMenuEtcUserName::CallbackNetworkFailed() {
    ShowCaution(true);
}

void CMenuEtcUserName::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    // Holds the page through the pop, which could otherwise free it while its own callback is
    // still running.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    release();
}
