#include "menu/etc/CMenuEtcUserName.h"

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkSceneAllowTheError.h"

namespace {

constexpr const char* kLogTag = "CMenuEtcUserName";

tUserStatus* Status() {
    return tUserStatus::Instance();
}

}  // namespace

CMenuEtcUserName* CMenuEtcUserName::create(nJsonType type) {
    auto* screen = new CMenuEtcUserName();
    if (!screen->Initialize(type)) {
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
    if (!CMenuInputBase::Initialize(type)) return false;
    CAppModalUI2* dialog = GetDialog();
    mCaution = dialog->GetLabelInstance(CAppModalUI2::kLabelCaution);
    if (mCaution) {
        mCaution->setVisible(false);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the name dialog has no caution label");
    }
    if (eng::ui::EditBox* box = GetEditBox()) {
        if (const tUserStatus* status = Status()) box->setText(status->mName);
        box->setMaxLength(kNameMaxLength);
        box->setReturnType(eng::ui::KeyboardReturnType::Done);
        box->setInputMode(eng::ui::EditBoxInputMode::SingleLine);
        box->setInputFlag(eng::ui::EditBoxInputFlag::InitialCapsSentence);
    }
    dialog->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    dialog->SetButtonText(CAppModalUI2::kButton1, kButton);
    return true;
}

void CMenuEtcUserName::InputTextIsEmpty() {
    if (mCaution) mCaution->setVisible(true);
    const tUserStatus* status = Status();
    if (GetEditBox() && status) GetEditBox()->setText(status->mName);
}

void CMenuEtcUserName::InputTextIsSpaceOnly() {
    InputTextIsEmpty();
}

void CMenuEtcUserName::InputTextIsSafe() {
    if (mCaution) mCaution->setVisible(false);
}

void CMenuEtcUserName::CallbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOK, false);
    // Sent as it stands: the keyboard's checks run only on its return key; the server judges the name.
    if (tUserStatus* status = Status(); status && GetEditBox()) status->mInputName = GetEditBox()->getText();
    auto* param = CNetworkSceneAllowTheError::CParam::create(
        nullptr,
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuEtcUserName::CallbackNetworkSuccess)),
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuEtcUserName::CallbackNetworkFailed)), nullptr,
        kSuccess);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kRequestScene, param, true);
}

void CMenuEtcUserName::CallbackNetworkSuccess() {
    if (mCaution) mCaution->setVisible(false);
    // Going back takes this page down with its scene.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopRepeatStable(kEtcTopScene, nullptr);
    release();
}

void CMenuEtcUserName::CallbackNetworkFailed() {
    if (mCaution) mCaution->setVisible(true);
}

void CMenuEtcUserName::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    release();
}
