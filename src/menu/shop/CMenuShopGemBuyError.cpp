/*
 * Shows a notice with a single OK button and one of three fixed messages, picked by the kind in
 * the init data. The dialog is made and destroyed through the modal manager; this node only keeps
 * the pointer and receives the button. OK pops the scene, and the destructor then takes the dialog
 * down through Terminate.
 */
#include "menu/shop/CMenuShopGemBuyError.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CDialogTexts.h"

const std::array<const char*, 3> gShopMenu_GemResult_Error_Text = {
    "購入に失敗しました。", "購入をキャンセルしました。", "今月の購入限度額を超えています。"};

CMenuShopGemBuyError::~CMenuShopGemBuyError() {
    Terminate();
}

CMenuShopGemBuyError* CMenuShopGemBuyError::create(CInitData* data) {
    auto* notice = new CMenuShopGemBuyError();
    if (!notice->Initialize(data)) {
        notice->release();
        return nullptr;
    }
    notice->autorelease();
    return notice;
}

bool CMenuShopGemBuyError::Initialize(CInitData* data) {
    if (!eng::Node::init()) return false;
    mKind = data ? data->mKind : kKindFailed;
    // The kind indexes the text table below, so it must be 0 to 2 there; 3 or -1 is logged and
    // becomes 0.
    if (mKind < 0 || mKind >= static_cast<int32_t>(gShopMenu_GemResult_Error_Text.size())) {
        eng::LogTagged(eng::LogLevel::Error, GetClassName(), "unknown error kind %d shown as a failure",
                       mKind);
        mKind = kKindFailed;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mDialog =
        dialogs ? dialogs->CreateModalUI(CAppModalUI2::kUINotify, CAppModalUI2::kZorderNormal, false, nullptr)
                : nullptr;
    // A missing dialog still counts as success: create returns a node that shows nothing.
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, GetClassName(), "the notice cannot be made");
        return true;
    }
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gShopMenu_GemResult_Error_Text[static_cast<size_t>(mKind)]);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuShopGemBuyError::CallbackReleaseButton));
    if (eng::ui::Widget* close = mDialog->GetButtonInstance(CAppModalUI2::kButtonClose)) {
        close->setVisible(false);
        close->setTouchEnabled(false);
    }
    return true;
}

void CMenuShopGemBuyError::CallbackReleaseButton(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    // The pop destroys this notice; nothing of it is touched afterwards.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuShopGemBuyError::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    // Cleared so that a second call, such as the destructor's after an explicit one, does not
    // destroy the dialog twice.
    mDialog = nullptr;
}
