/*
 * Refills something for the player in exchange for tickets or gems, with keys, texts and scenes
 * taken from mSetup. init looks up the item-use record and opens either the ticket dialog or the
 * gem confirmation. Both answer through callbackMenu, which leaves or calls SendRequest. That puts
 * the payment into the shared tUserItem and pushes the request scene, whose success callback shows
 * the result dialog and whose failure callback asks to leave. A leave that has to wait is held in
 * mLeaveRequested and carried out by update.
 */
#include "menu/common/CMenuItemRecovery.h"

#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "app/CommonText.h"
#include "data/tItemParam.h"
#include "data/tUserItem.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUIUseGemConfirmDialog.h"

CMenuItemRecovery::~CMenuItemRecovery() {
    Terminate();
}

bool CMenuItemRecovery::init() {
    if (!eng::Node::init()) return false;
    // Scheduled before the record is looked up, because the failure path below depends on update
    // to leave.
    scheduleUpdate();
    mItemUse = tItemUseParam::Find(mSetup.mItemUseId);
    if (mItemUse == nullptr) {
        eng::LogError("%s: no item-use record \"%s\"; the refill leaves", mSetup.mClassName,
                      mSetup.mItemUseId);
        mLeaveRequested = true;
        return true;
    }
    const tUserItem* items = tUserItem::Instance();
    const char* ticket = mItemUse->ItemId(kCostTicket);
    const auto ticketCount = static_cast<int32_t>(mItemUse->Count(kCostTicket));
    // Tickets come first: gems are used only when the record names no ticket or the user lacks the
    // required count. The choice is kept in mPayWithTicket, so SendRequest charges what the opened
    // dialog offered.
    mPayWithTicket =
        items != nullptr && ticket != nullptr && *ticket != '\0' && items->IsHaveItem(ticket, ticketCount);
    if (mPayWithTicket) {
        CreateTicketDialog();
    } else {
        CreateGemConfirm();
    }
    return true;
}

void CMenuItemRecovery::CreateTicketDialog() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mTicketDialog =
            dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kTicketDialogType),
                                   CAppModalUI2::kZorderNormal, true, nullptr);
    }
    if (mTicketDialog == nullptr) {
        eng::LogError("%s: the ticket dialog could not be made", mSetup.mClassName);
        return;
    }
    dialogs->show(mTicketDialog, true, true);
    char message[256];
    // The ticket text is a format taking one int, the number of tickets the refill costs. Text
    // beyond 255 characters is cut.
    std::snprintf(message, sizeof message, mSetup.mTicketText,
                  static_cast<int>(mItemUse->Count(kCostTicket)));
    mTicketDialog->SetLabelText(CAppModalUI2::kLabelTitle, mSetup.mTicketTitle);
    mTicketDialog->SetButtonText(CAppModalUI2::kButton1, mSetup.mTicketButton);
    mTicketDialog->SetLabelText(CAppModalUI2::kLabel1, message);
    mTicketDialog->SetReleaseDelegate(
        CAppModalUI2::kButtonClose, this,
        eng::CallFuncOSelector(&CMenuItemRecovery::CallbackReleaseButton_TicketClose));
    mTicketDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuItemRecovery::CallbackReleaseButton_TicketUse));
}

void CMenuItemRecovery::CreateGemConfirm() {
    CUIUseGemConfirmDialog::tInitData data;
    data.mKind = mSetup.mGemKind;
    data.mGemPrice = mItemUse->Count(kCostGem);
    mGemConfirm = CUIUseGemConfirmDialog::create(this, data);
    if (mGemConfirm == nullptr) {
        eng::LogError("%s: the gem confirmation could not be made", mSetup.mClassName);
        return;
    }
    // Holds the confirmation for as long as mGemConfirm points to it; the matching release is in
    // Terminate.
    mGemConfirm->retain();
}

void CMenuItemRecovery::update(float) {
    if (!mLeaveRequested) return;
    // Leave waits until the request scene above has gone.
    CSceneManager* scenes = CSceneManager::mpInstance;
    // Turned into a string so that the names are compared by content, not by address. While
    // another scene is current the request stays set and is tried again at the next update.
    if (scenes == nullptr || std::string(scenes->CurrentSceneName()) != mSetup.mSceneKey) return;
    // Cleared before Leave, since the pop ends this node and no member may be touched after it.
    mLeaveRequested = false;
    Leave();
}

// Takes the words of the gem confirmation, and the ticket buttons and the back key send the same
// words, so both ways of paying share one path. A null command becomes an empty string, which gets
// the comparison past a null pointer.
void CMenuItemRecovery::callbackMenu(const char* command) {
    const std::string word = command != nullptr ? command : "";
    if (word == CUIUseGemConfirmDialog::kWordUseGemOk) {
        SendRequest();
    } else if (word == CUIUseGemConfirmDialog::kWordClose) {
        Leave();
    }
}

void CMenuItemRecovery::KeyBackClicked() {
    // Once the result is shown the payment is over, so the back key is ignored and the dialog's OK
    // button is the way out.
    if (mResultDialog != nullptr) return;
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIUseGemConfirmDialog::kWordClose);
}

void CMenuItemRecovery::SendRequest() {
    if (mItemUse == nullptr) return;
    tUserItem* items = tUserItem::Instance();
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (items == nullptr || scenes == nullptr) return;
    const int cost = mPayWithTicket ? kCostTicket : kCostGem;
    const char* item = mItemUse->ItemId(cost);
    // The request takes its input from these three shared fields, so they must be filled before
    // the scene is pushed. A ticket refill costing 2, for example, sets the ticket's id and 2; a
    // gem refill sets the item id and count of the gem cost.
    items->mUseId = mSetup.mItemUseId;
    items->mUseItemId = item != nullptr ? item : "";
    items->mUseItemNum = static_cast<int32_t>(mItemUse->Count(cost));
    auto* success = eng::CallFunc::create([this] { OnRequestSuccess(); });
    auto* failure = eng::CallFunc::create([this] { OnRequestFailure(); });
    // The parameter holds this controller (its target) until the request is over.
    scenes->_State(mSetup.mRequestScene,
                   CNetworkSceneAllowTheError::CParam::create(this, success, failure, nullptr, nullptr),
                   true);
}

void CMenuItemRecovery::OnRequestSuccess() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mResultDialog =
            dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kResultDialogType),
                                   CAppModalUI2::kZorderNormal, true, nullptr);
    }
    if (mResultDialog == nullptr) {
        eng::LogError("%s: the result dialog could not be made; the refill leaves", mSetup.mClassName);
        // A direct Leave would do nothing here, because the request scene is still the current
        // one; update repeats the attempt until it has gone.
        mLeaveRequested = true;
        return;
    }
    dialogs->show(mResultDialog, true, true);
    mResultDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mResultDialog->SetLabelText(CAppModalUI2::kLabel1, mSetup.mRecovered);
    mResultDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mResultDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuItemRecovery::CallbackReleaseButton_ResultOk));
    // Makes the status bar show the refilled value while the result dialog is still open.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->RefreshStatus();
}

void CMenuItemRecovery::OnRequestFailure() {
    if (mSetup.mSoundOnFailure) CAppSound::PlaySE(kSoundOk, false);
    // The request scene still lies above: the leave follows once it has gone.
    mLeaveRequested = true;
}

// Checks the scene again although update has done so, because the buttons come here directly.
// Popping while another scene is on top would remove that one instead. A call refused here is not
// remembered; only mLeaveRequested causes another try.
void CMenuItemRecovery::Leave() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr || std::string(scenes->CurrentSceneName()) != mSetup.mSceneKey) return;
    // The pop terminates this node.
    scenes->_PopStable(nullptr);
}

void CMenuItemRecovery::CallbackReleaseButton_TicketClose(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIUseGemConfirmDialog::kWordClose);
}

void CMenuItemRecovery::CallbackReleaseButton_TicketUse(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    callbackMenu(CUIUseGemConfirmDialog::kWordUseGemOk);
}

void CMenuItemRecovery::CallbackReleaseButton_ResultOk(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    Leave();
}

void CMenuItemRecovery::Terminate() {
    // The confirmation is ended before its reference is given up, as the release may destroy it.
    if (mGemConfirm != nullptr) {
        mGemConfirm->Terminate();
        mGemConfirm->release();
        mGemConfirm = nullptr;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // The loop runs over the addresses of the members, so that it can clear the members
    // themselves. They become null even without a manager, and a second call finds nothing left to
    // destroy.
    for (CAppModalUI2** dialog : {&mResultDialog, &mTicketDialog}) {
        if (*dialog != nullptr && dialogs != nullptr) dialogs->DestroyModalUI(*dialog);
        *dialog = nullptr;
    }
}
