/*
 * Takes another player's id and starts a search for it. CMenuInputBase builds the dialog, and
 * Initialize then fills in the own id, hides the caution and turns the search button off. The
 * InputTextIs callbacks switch that button according to the text entered. OK stores the text in
 * mSearchUserId and enters the search scene, and ReInitialize reads mSearchList to decide on the
 * caution.
 */
#include "menu/etc/CMenuEtcFriendSearch.h"

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "data/tFriendListData.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CMenuEtcFriendRequest.h"

namespace {
constexpr const char* kLogTag = "CMenuEtcFriendSearch";
}  // namespace

CMenuEtcFriendSearch::~CMenuEtcFriendSearch() {
    Terminate();
}

bool CMenuEtcFriendSearch::init() {
    return Initialize(kJsonSearchId);
}

bool CMenuEtcFriendSearch::Initialize(nJsonType type) {
    // Comes first because the dialog and the edit box used below are obtained from the base.
    if (!CMenuInputBase::Initialize(type)) return false;
    CAppModalUI2* dialog = GetDialog();
    const tUserStatus* status = tUserStatus::Instance();
    if (!CAppUIUtil::SetText(dialog->GetWidgetByName(kIdLabel), status ? status->mId.c_str() : "")) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the search dialog has no %s", kIdLabel);
    }
    mCaution = dialog->GetLabelInstance(CAppModalUI2::kLabelCaution);
    if (mCaution) {
        mCaution->setVisible(false);
    } else {
        // A missing label is logged but does not stop the page; ReInitialize tests the pointer
        // before using it.
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the search dialog has no caution label");
    }
    SetSearchEnabled(false);
    if (eng::ui::EditBox* box = GetEditBox()) {
        box->setMaxLength(kIdMaxLength);
        box->setReturnType(eng::ui::KeyboardReturnType::Done);
        box->setInputMode(eng::ui::EditBoxInputMode::Decimal);
    }
    return true;
}

// Look and touch are switched together, so that a dark button never reacts and a bright one does.
void CMenuEtcFriendSearch::SetSearchEnabled(bool enabled) {
    if (CAppModalUI2* dialog = GetDialog()) {
        dialog->SetButtonBright(CAppModalUI2::kButton1, enabled);
        dialog->SetButtonTouchEnable(CAppModalUI2::kButton1, enabled);
    }
}

void CMenuEtcFriendSearch::InputTextIsSafe() {
    SetSearchEnabled(true);
}

void CMenuEtcFriendSearch::InputTextIsEmpty() {
    SetSearchEnabled(false);
}

void CMenuEtcFriendSearch::InputTextIsSpaceOnly() {
    SetSearchEnabled(false);
}

void CMenuEtcFriendSearch::CallbackReleaseButton_OK(eng::Ref* sender) {
    // The id has to be stored before _State, so that it is there when the search scene starts.
    if (tFriendListData* friends = tFriendListData::Instance(); friends && GetEditBox())
        friends->mSearchUserId = GetEditBox()->getText();
    if (CSceneManager* scenes = CSceneManager::mpInstance) {
        scenes->_State(kSearchScene,
                       CMenuEtcFriendRequest::CFriendRequestType::create(
                           CMenuEtcFriendRequest::CFriendRequestType::kRequestSearch),
                       true);
    }
    CAppSound::PlaySE(kSoundOk, false);
}

void CMenuEtcFriendSearch::ReInitialize() {
    const tFriendListData* friends = tFriendListData::Instance();
    // Missing friend data counts as nobody found. A search with a hit also hides the caution left
    // by an earlier one.
    if (mCaution) mCaution->setVisible(!friends || friends->mSearchList.empty());
}

void CMenuEtcFriendSearch::CallbackReleaseButton_Close(eng::Ref* sender) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
}

void CMenuEtcFriendSearch::KeyBackClicked() {
    CallbackReleaseButton_Close(nullptr);
}

void CMenuEtcFriendSearch::Terminate() {
    // The label was not retained here, so the pointer is just dropped, before the base ends its
    // own part.
    mCaution = nullptr;
    CMenuInputBase::Terminate();
}
