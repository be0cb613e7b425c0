/*
 * Drives a share dialog and the result dialog that follows a post. init opens the share dialog,
 * binds its buttons and stores the text to post in the shared SNS data. A service button records
 * which service was chosen and opens that service's scene; on return, ReInitialize reads the share
 * status from the same SNS data, shows the result and checks the buttons again. mService carries
 * the choice across that trip, so it must be set before the scene changes.
 */
#include "menu/etc/CMenuTweetsMenu.h"

#include <cstdio>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/tMapListData.h"
#include "data/tQuestParam.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "network/CNetworkManager.h"
#include "ui/CMenuTexts.h"

namespace {
constexpr const char* kLogTag = "CMenuTweetsMenu";

// Measures first, then writes. snprintf's count leaves out the terminating zero, hence the extra
// byte: "%s!" with "ab" gives n = 3 and a buffer of 4. An error or an empty result gives an empty
// string. A format with a single placeholder simply ignores b.
std::string Format(const char* format, const char* a, const char* b = "") {
    const int n = std::snprintf(nullptr, 0, format, a, b);
    if (n <= 0) return std::string();
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), format, a, b);
    return std::string(text.data(), static_cast<size_t>(n));
}
}  // namespace

CMenuTweetsMenu::~CMenuTweetsMenu() {
    Terminate();
}

bool CMenuTweetsMenu::init() {
    if (!eng::Node::init()) return false;
    mShareDialog = CAppModalUIManager::Open(kShareDialogType, kLogTag, CAppModalUI2::kZorderNormal, false,
                                            nullptr, false);
    if (mShareDialog == nullptr) return false;
    InitializeWidget();
    InitializeText();
    return true;
}

void CMenuTweetsMenu::InitializeWidget() {
    // ReInitialize calls this as well, so the delegates are bound again after each post.
    if (mShareDialog == nullptr) return;
    mShareDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                     eng::CallFuncOSelector(&CMenuTweetsMenu::CallbackReleaseButton_Twitter));
    mShareDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuTweetsMenu::CallbackReleaseButton_Facebook));
    mShareDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                     eng::CallFuncOSelector(&CMenuTweetsMenu::CallbackReleaseButton_Close));
    const tSNSData* sns = tSNSData::Instance();
    // Without SNS data the buttons are bound but neither is dimmed.
    if (sns == nullptr) return;
    const time_t now = CGameTool::MenuData::GameTime();
    // Both services are tested against the same moment, and each button is paired with its own
    // service's check; keep the pairs in step with the delegates bound above.
    const struct {
        CAppModalUI2::eButtonKind button;
        bool due;
    } services[] = {{CAppModalUI2::kButton2, sns->IsRecoveryByTwitter(now)},
                    {CAppModalUI2::kButton1, sns->IsRecoveryByFacebook(now)}};
    for (const auto& service : services) {
        if (service.due) continue;
        mShareDialog->SetButtonBright(service.button, false);
        mShareDialog->SetButtonTouchEnable(service.button, false);
    }
}

std::string CMenuTweetsMenu::ShareText(const char* questName) {
    return Format(gSNS_TweetsMessage, questName != nullptr ? questName : "",
                  CNetworkManager::GetShareLinkURL().c_str());
}

// Every early return leaves both the dialog's label and the message kept for posting as they were.
// With story maps A and B, where B lists quests b1 and b2, the text names b2.
void CMenuTweetsMenu::InitializeText() {
    const tMapListData* maps = tMapListData::Instance();
    if (maps == nullptr || maps->mStoryMapList.empty()) return;
    const tMapListOne& map = maps->mStoryMapList.back();
    if (map.mQuestList.empty()) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "story map %s lists no quest", map.mMapId.c_str());
        return;
    }
    const std::string& questId = map.mQuestList.back().mQuestId;
    const tQuestParam* quest = tQuestParam::Find(questId.c_str());
    if (quest == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "quest %s is missing from the master data",
                       questId.c_str());
        return;
    }
    const std::string text = ShareText(quest->Name());
    if (mShareDialog != nullptr) mShareDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    // The label and the stored message come from one string, so the player sees exactly what is
    // kept for the post.
    if (tSNSData* sns = tSNSData::Instance()) sns->mMessage = text;
}

void CMenuTweetsMenu::ReInitialize() {
    const tSNSData* sns = tSNSData::Instance();
    // Status 0 counts as posted; any other value, or no SNS data at all, shows the failure text.
    CreateResultModal(sns != nullptr && sns->mShareStatus == 0);
    // Runs after the post because its reward may no longer be due, in which case that button is
    // dimmed now.
    InitializeWidget();
    // A rewarded post refilled the stamina that the status bar shows.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->RefreshStatus();
}

void CMenuTweetsMenu::CreateResultModal(bool posted) {
    // Closes an earlier result first, so its pointer is not overwritten while the dialog is still
    // up.
    DestroyResult();
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs == nullptr) return;
    mResultDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kResultDialogType),
                                           CAppModalUI2::kZorderNormal, true, nullptr);
    if (mResultDialog == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d cannot be made", kResultDialogType);
        return;
    }
    dialogs->show(mResultDialog, true, true);
    // Only OK answers the result: the layout's close button would do nothing.
    mResultDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    // mService indexes kServiceNames directly, so the enum values must follow the array's order:
    // kFacebook = 1 picks "facebook".
    const std::string text = Format(posted ? gSNS_TweetsSuccess : gSNS_TweetsFailed, kServiceNames[mService]);
    mResultDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    mResultDialog->SetButtonText(CAppModalUI2::kButton1, kResultButtonText);
    mResultDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuTweetsMenu::CallbackReleaseButton_ResultOK));
}

void CMenuTweetsMenu::CallbackReleaseButton_Twitter(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    mService = kTwitter;
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kTwitterScene, nullptr, true);
}

void CMenuTweetsMenu::CallbackReleaseButton_Facebook(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    mService = kFacebook;
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kFacebookScene, nullptr, true);
}

void CMenuTweetsMenu::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    // The pop takes this node down inside the press.
    retain();
    // Balances the retain above, but only when the autorelease pool drains, so the node outlives
    // this callback.
    autorelease();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuTweetsMenu::CallbackReleaseButton_ResultOK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    DestroyResult();
}

void CMenuTweetsMenu::DestroyResult() {
    CAppModalUIManager::Close(mResultDialog);
}

void CMenuTweetsMenu::Terminate() {
    // The result callbacks and the share callbacks both target this node, so neither dialog may
    // stay open after it.
    DestroyResult();
    CAppModalUIManager::Close(mShareDialog);
}
