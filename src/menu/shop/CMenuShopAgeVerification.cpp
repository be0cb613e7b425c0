/*
 * Asks for an age bracket, stores it with the user data and sends it on through a request scene.
 * The three answer buttons meet in Choose, which writes the bracket and then starts the request;
 * on success a static callback reads the purchase check in the user data and opens either the
 * purchase scene or an error scene. Closing the question pops it without storing anything.
 */
#include "menu/shop/CMenuShopAgeVerification.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/shop/CMenuShopGemBuyError.h"
#include "network/CNetworkSceneErrorToTitle.h"

CMenuShopAgeVerification::~CMenuShopAgeVerification() {
    Terminate();
}

bool CMenuShopAgeVerification::init() {
    if (!eng::Node::init()) return false;
    CreateModal();
    return true;
}

void CMenuShopAgeVerification::CreateModal() {
    // A second call keeps the existing dialog, so there is at most one to destroy in Terminate.
    if (mDialog) return;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogLayout),
                                               CAppModalUI2::kZorderNormal, true, nullptr)
                      : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, GetClassName(), "the age question cannot be made");
        return;
    }
    using Self = CMenuShopAgeVerification;
    // Each answer has its own callback because the delegate does not carry a bracket; they differ
    // only in the constant passed to Choose.
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&Self::CallbackReleaseButton_Under16));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                eng::CallFuncOSelector(&Self::CallbackReleaseButton_Under20));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton3, this,
                                eng::CallFuncOSelector(&Self::CallbackReleaseButton_Over20));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&Self::CallbackReleaseButton_Close));
}

void CMenuShopAgeVerification::CallbackReleaseButton_Under16(eng::Ref*) {
    Choose(kUnder16);
}

void CMenuShopAgeVerification::CallbackReleaseButton_Under20(eng::Ref*) {
    Choose(kUnder20);
}

void CMenuShopAgeVerification::CallbackReleaseButton_Over20(eng::Ref*) {
    Choose(kOver20);
}

// The bracket is written before the request scene is pushed, so whatever reads it from the user
// data from then on gets the new choice.
void CMenuShopAgeVerification::Choose(int bracket) {
    CAppSound::PlaySE(kSoundOk, false);
    if (CUserData* user = TSingleton<CUserData>::mpInstance) user->mStatus.mAgeBracket = bracket;
    ToBuyNetwork();
}

void CMenuShopAgeVerification::ToBuyNetwork() {
    // The success callback is a lambda without captures that calls a static method. It holds no
    // pointer to this node and can run even if the question has been destroyed by then.
    auto* param = CNetworkSceneErrorToTitle::CParam::create(
        nullptr, eng::CallFunc::create([] { CallbackAgeNetworkSuccess(); }), nullptr, nullptr);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kRequestScene, param, false);
}

void CMenuShopAgeVerification::CallbackAgeNetworkSuccess() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!scenes || !user) return;
    // The check is read when the request has succeeded, not when the button was pressed. 0 goes on
    // to the purchase; any other value, such as 1, opens the error scene with the monthly-limit
    // kind.
    if (user->mStatus.mPurchaseCheck == 0) {
        scenes->_State(kPurchaseScene, nullptr, false);
        return;
    }
    scenes->_State(kErrorScene,
                   CMenuShopGemBuyError::CInitData::create(CMenuShopGemBuyError::kKindMonthlyLimit), false);
}

void CMenuShopAgeVerification::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    // The pop destroys this question; nothing of it is touched afterwards.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

// The manager destroys the dialog if it still exists; the pointer is cleared either way, so a
// later call from the destructor does nothing.
void CMenuShopAgeVerification::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
