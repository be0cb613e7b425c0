/*
 * Runs a purchase in steps: a price dialog, a request scene, then a result dialog. init looks up
 * the current and next base records and works out whether the gold suffices; the OK callback reads
 * that stored answer and either opens the shortage result or pushes the request, whose success
 * callback swaps the price dialog for the success result. If a record is missing, no dialog is
 * made and update takes the scene off the stack instead.
 */
#include "menu/ship/CMenuShipPowerUpBuy.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tShipbaseParam.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "menu/ship/CMenuShipNotice.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "ui/CMenuTexts.h"

namespace {
constexpr const char* kLogTag = "CMenuShipPowerUpBuy";
}  // namespace

CMenuShipPowerUpBuy::~CMenuShipPowerUpBuy() {
    Terminate();
}

bool CMenuShipPowerUpBuy::init() {
    if (!eng::Node::init()) return false;
    mNow = tShipbaseParam::FindNow();
    mNext = tShipbaseParam::NextRelease();
    // Past this check both records are set, so the button callbacks use mNow and mNext without
    // testing them again.
    if (!mNow || !mNext) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no %s ship base to buy from",
                       mNow ? "next" : "current");
        // init still succeeds here, and the pop is left to update, because the node need not be on
        // the scene stack yet while it is being initialised.
        mLeaving = true;
        scheduleUpdate();
        return true;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kBuyDialog),
                                               CAppModalUI2::kZorderNormal, true, nullptr)
                      : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the purchase dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShipMenu_PowerUp_Title);
    // Needs mDialog to be set already, since the price text goes straight into its label.
    InitializePrice(mNext);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gShipMenu_PowerUp_Buy_Button1);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuShipPowerUpBuy::CallbackReleaseButton_OK));
    mDialog->SetButtonText(CAppModalUI2::kButton2, gShipMenu_PowerUp_Buy_Button2);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                eng::CallFuncOSelector(&CMenuShipPowerUpBuy::CallbackReleaseButton_Cancel));
    // The layout's close button is both disabled and made deaf to touch, which leaves the two
    // answer buttons wired above.
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetButtonTouchEnable(CAppModalUI2::kButtonClose, false);
    return true;
}

// Sets the affordable flag and the price text together. The flag is worked out even without a
// dialog, and OK relies on it later instead of reading the gold again.
void CMenuShipPowerUpBuy::InitializePrice(const tShipbaseParam* next) {
    if (!next) return;
    const tUserStatus* status = tUserStatus::Instance();
    // A negative gold (a damaged record) buys nothing: it counts as none.
    const int64_t gold = status && status->mMoney > 0 ? status->mMoney : 0;
    // Compared in 64 bits, so a large gold amount is not cut down. An exact match is enough: a
    // price of 500 with 500 gold passes, with 499 it does not.
    mAffordable = static_cast<int64_t>(next->Price()) <= gold;
    char text[128];
    std::snprintf(text, sizeof text, gShipMenu_PowerUp_Buy_Text, static_cast<int>(next->Price()));
    if (mDialog) mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
}

void CMenuShipPowerUpBuy::CallbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (!mAffordable) {
        CreateResult_NoManey();
        return;
    }
    // The id is stored before the request scene is pushed; a null id is replaced by an empty
    // string.
    if (tUserOrder* order = tUserOrder::Instance())
        order->mBuyShipBaseId = mNow->NextId() ? mNow->NextId() : "";
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The one callback given is the success one, bound to this node; the other slots stay null.
    auto* param = CNetworkSceneAllowTheError::CParam::create(
        nullptr,
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuShipPowerUpBuy::CallbackNetworkSuccess)),
        nullptr, nullptr, nullptr);
    scenes->_State(kRequestScene, param, true);
}

void CMenuShipPowerUpBuy::CallbackReleaseButton_Cancel(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    // Keeps this node alive until the pop has returned.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    release();
}

void CMenuShipPowerUpBuy::CreateResult_NoManey() {
    // A result from an earlier press is removed first, so repeated presses of OK do not stack
    // notices.
    ship_notice::Destroy(mResultDialog);
    mResultDialog = ship_notice::Open(
        kNoMoneyDialog, this, eng::CallFuncOSelector(&CMenuShipPowerUpBuy::CallbackReleaseButton_NoManeyOK),
        kLogTag);
    if (mResultDialog) mResultDialog->SetLabelText(CAppModalUI2::kLabel1, gShipMenu_Gold_Short_Text);
}

void CMenuShipPowerUpBuy::CallbackReleaseButton_NoManeyOK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    ship_notice::Destroy(mResultDialog);
}

// The price dialog goes before the success result opens, so the same base cannot be bought again
// from beneath it.
void CMenuShipPowerUpBuy::CallbackNetworkSuccess() {
    ship_notice::Destroy(mDialog);
    CreateResult_Success();
}

void CMenuShipPowerUpBuy::CreateResult_Success() {
    ship_notice::Destroy(mResultDialog);
    mResultDialog = ship_notice::Open(
        kSuccessDialog, this, eng::CallFuncOSelector(&CMenuShipPowerUpBuy::CallbackReleaseButton_SuccessOK),
        kLogTag);
    if (!mResultDialog) return;
    char text[128];
    // Uses the records held since init. Looking them up again after the purchase could give the
    // new base as the current one, and the former part count would be lost.
    std::snprintf(text, sizeof text, gShipMenu_PowerUp_Success_Text, static_cast<int>(mNow->PartCount()),
                  static_cast<int>(mNext->PartCount()));
    mResultDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShipMenu_PowerUp_Success_Title);
    mResultDialog->SetLabelText(CAppModalUI2::kLabel1, text);
}

void CMenuShipPowerUpBuy::CallbackReleaseButton_SuccessOK(eng::Ref*) {
    // The menu frame is refreshed before the pop, while this scene is still in place.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance)
        frame->RefreshGlobalMenu(kShipTabMask, true);
    ship_notice::OkAndPop(this);
}

// Waits until this node's parent is the top scene, since _PopStable would otherwise take off a
// different one. The update and the flag are cleared before the pop, so it happens once and no
// member is touched after it.
void CMenuShipPowerUpBuy::update(float) {
    if (!mLeaving) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    unscheduleUpdate();
    mLeaving = false;
    scenes->_PopStable(nullptr);
}

// Relies on ship_notice::Destroy accepting null: without a shortage or a success there is no
// result dialog to remove.
void CMenuShipPowerUpBuy::Terminate() {
    ship_notice::Destroy(mResultDialog);
    ship_notice::Destroy(mDialog);
}
