/*
 * Adds name handling to the shared input dialog: it sets up the edit box, reacts to the outcome of
 * the text check and hands the name to a request scene. The saved name and the name to be sent
 * both live in the shared user status, which links this screen to the request.
 */
#include "menu/common/CMenuNameInputBase.h"

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkSceneAllowTheError.h"

// Only a failed base dialog fails the call. Without a caution label mCaution stays null, and
// ShowCaution then does nothing.
bool CMenuNameInputBase::InitializeName(nJsonType type, const char* tag) {
    if (!CMenuInputBase::Initialize(type)) return false;
    mCaution = GetDialog()->GetLabelInstance(CAppModalUI2::kLabelCaution);
    if (mCaution) {
        mCaution->setVisible(false);
    } else {
        eng::LogTagged(eng::LogLevel::Error, tag, "the name dialog has no caution label");
    }
    return true;
}

void CMenuNameInputBase::SetUpNameBox(const std::string& name) {
    eng::ui::EditBox* box = GetEditBox();
    if (!box) return;
    box->setText(name);
    box->setMaxLength(kNameMaxLength);
    box->setReturnType(eng::ui::KeyboardReturnType::Done);
    box->setInputMode(eng::ui::EditBoxInputMode::SingleLine);
    box->setInputFlag(eng::ui::EditBoxInputFlag::InitialCapsSentence);
}

void CMenuNameInputBase::ShowCaution(bool shown) {
    if (mCaution) mCaution->setVisible(shown);
}

// The caution goes up even when there is no user status; in that case the box keeps what was
// typed.
void CMenuNameInputBase::InputTextIsEmpty() {
    ShowCaution(true);
    const tUserStatus* status = tUserStatus::Instance();
    if (GetEditBox() && status) GetEditBox()->setText(status->mName);
}

void CMenuNameInputBase::InputTextIsSpaceOnly() {
    InputTextIsEmpty();
}

void CMenuNameInputBase::InputTextIsSafe() {
    ShowCaution(false);
}

// The parameter carries only the callbacks and the success text, so the name has to be in
// mInputName before the scene is entered.
void CMenuNameInputBase::SendName(const char* scene, eng::FiniteTimeAction* success,
                                  eng::FiniteTimeAction* failed, const char* successText) {
    CAppSound::PlaySE(kSoundOK, false);
    // Sent as it stands: the keyboard's checks run only on its return key; the server judges the name.
    if (tUserStatus* status = tUserStatus::Instance(); status && GetEditBox())
        status->mInputName = GetEditBox()->getText();
    auto* param = CNetworkSceneAllowTheError::CParam::create(nullptr, success, failed, nullptr, successText);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(scene, param, true);
}
