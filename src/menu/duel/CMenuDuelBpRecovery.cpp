#include "menu/duel/CMenuDuelBpRecovery.h"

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

CMenuDuelBpRecovery::~CMenuDuelBpRecovery() {
    Terminate();
}

bool CMenuDuelBpRecovery::init() {
    if (!eng::Node::init()) return false;
    scheduleUpdate();
    mItemUse = tItemUseParam::Find(kItemUseId);
    if (mItemUse == nullptr) {
        eng::LogError("CMenuDuelBpRecovery: no item-use record \"%s\"; the refill leaves", kItemUseId);
        mLeaveRequested = true;
        return true;
    }
    const tUserItem* items = tUserItem::Instance();
    const char* ticket = mItemUse->ItemId(kCostTicket);
    const auto ticketCount = static_cast<int32_t>(mItemUse->Count(kCostTicket));
    mPayWithTicket =
        items != nullptr && ticket != nullptr && *ticket != '\0' && items->IsHaveItem(ticket, ticketCount);
    if (mPayWithTicket) {
        CreateTicketDialog();
    } else {
        CreateGemConfirm();
    }
    return true;
}

void CMenuDuelBpRecovery::CreateTicketDialog() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mTicketDialog =
            dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kTicketDialogType),
                                   CAppModalUI2::kZorderNormal, true, nullptr);
    }
    if (mTicketDialog == nullptr) {
        eng::LogError("CMenuDuelBpRecovery: the ticket dialog could not be made");
        return;
    }
    dialogs->show(mTicketDialog, true, true);
    char message[256];
    std::snprintf(message, sizeof message, kTicketText, static_cast<int>(mItemUse->Count(kCostTicket)));
    mTicketDialog->SetLabelText(CAppModalUI2::kLabelTitle, kTicketTitle);
    mTicketDialog->SetButtonText(CAppModalUI2::kButton1, kTicketButton);
    mTicketDialog->SetLabelText(CAppModalUI2::kLabel1, message);
    mTicketDialog->SetReleaseDelegate(
        CAppModalUI2::kButtonClose, this,
        eng::CallFuncOSelector(&CMenuDuelBpRecovery::CallbackReleaseButton_TicketClose));
    mTicketDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuDuelBpRecovery::CallbackReleaseButton_TicketUse));
}

void CMenuDuelBpRecovery::CreateGemConfirm() {
    CUIUseGemConfirmDialog::tInitData data;
    data.mKind = CUIUseGemConfirmDialog::kKindBattlePoints;
    data.mGemPrice = mItemUse->Count(kCostGem);
    mGemConfirm = CUIUseGemConfirmDialog::create(this, data);
    if (mGemConfirm == nullptr) {
        eng::LogError("CMenuDuelBpRecovery: the gem confirmation could not be made");
        return;
    }
    mGemConfirm->retain();
}

void CMenuDuelBpRecovery::update(float) {
    if (!mLeaveRequested) return;
    // Leave waits until the request scene above has gone.
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr || std::string(scenes->CurrentSceneName()) != kSceneKey) return;
    mLeaveRequested = false;
    Leave();
}

void CMenuDuelBpRecovery::callbackMenu(const char* command) {
    const std::string word = command != nullptr ? command : "";
    if (word == CUIUseGemConfirmDialog::kWordUseGemOk) {
        SendRequest();
    } else if (word == CUIUseGemConfirmDialog::kWordClose) {
        Leave();
    }
}

void CMenuDuelBpRecovery::KeyBackClicked() {
    if (mResultDialog != nullptr) return;
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIUseGemConfirmDialog::kWordClose);
}

void CMenuDuelBpRecovery::SendRequest() {
    if (mItemUse == nullptr) return;
    tUserItem* items = tUserItem::Instance();
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (items == nullptr || scenes == nullptr) return;
    const int cost = mPayWithTicket ? kCostTicket : kCostGem;
    const char* item = mItemUse->ItemId(cost);
    items->mUseId = kItemUseId;
    items->mUseItemId = item != nullptr ? item : "";
    items->mUseItemNum = static_cast<int32_t>(mItemUse->Count(cost));
    auto* success = eng::CallFunc::create([this] { OnRequestSuccess(); });
    auto* failure = eng::CallFunc::create([this] { OnRequestFailure(); });
    // The parameter holds this controller (its target) until the request is over.
    scenes->_State(kRequestScene,
                   CNetworkSceneAllowTheError::CParam::create(this, success, failure, nullptr, nullptr),
                   true);
}

void CMenuDuelBpRecovery::OnRequestSuccess() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mResultDialog =
            dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kResultDialogType),
                                   CAppModalUI2::kZorderNormal, true, nullptr);
    }
    if (mResultDialog == nullptr) {
        eng::LogError("CMenuDuelBpRecovery: the result dialog could not be made; the refill leaves");
        mLeaveRequested = true;
        return;
    }
    dialogs->show(mResultDialog, true, true);
    mResultDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mResultDialog->SetLabelText(CAppModalUI2::kLabel1, kRecovered);
    mResultDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mResultDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuDuelBpRecovery::CallbackReleaseButton_ResultOk));
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->RefreshStatus();
}

void CMenuDuelBpRecovery::OnRequestFailure() {
    CAppSound::PlaySE(kSoundOk, false);
    // The request scene still lies above: the leave follows once it has gone.
    mLeaveRequested = true;
}

void CMenuDuelBpRecovery::Leave() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr || std::string(scenes->CurrentSceneName()) != kSceneKey) return;
    // The pop terminates this node.
    scenes->_PopStable(nullptr);
}

void CMenuDuelBpRecovery::CallbackReleaseButton_TicketClose(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIUseGemConfirmDialog::kWordClose);
}

void CMenuDuelBpRecovery::CallbackReleaseButton_TicketUse(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    callbackMenu(CUIUseGemConfirmDialog::kWordUseGemOk);
}

void CMenuDuelBpRecovery::CallbackReleaseButton_ResultOk(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    Leave();
}

void CMenuDuelBpRecovery::Terminate() {
    if (mGemConfirm != nullptr) {
        mGemConfirm->Terminate();
        mGemConfirm->release();
        mGemConfirm = nullptr;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    for (CAppModalUI2** dialog : {&mResultDialog, &mTicketDialog}) {
        if (*dialog != nullptr && dialogs != nullptr) dialogs->DestroyModalUI(*dialog);
        *dialog = nullptr;
    }
}
