/*
 * Implements two one-button dialogs about opening a map: one asks whether to spend a key, the
 * other tells that a map has been opened. Both look up the map record, show a modal dialog through
 * the shared helpers below, put the map's name into its text and bind its buttons to their own
 * methods. Each node holds its dialog and destroys it in Terminate, which the destructor also
 * calls. The first refuses to be created without a dialog, while the second starts anyway and
 * leaves by itself.
 */
#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tMapParam.h"
#include "engine/base/Log.h"
#include "menu/quest/CMenuMapUseKeyConfirm.h"
#include "menu/quest/CMenuQusetNewOpen.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "ui/CDialogTexts.h"

const char* const gMapUseKey_Title = "地図の開放";
const char* const gMapUseKey_Text = "鍵を使用して %s を\n開放します";
const char* const gMapUseKey_Button = "開放";
const char* const gMapListData_NewOpen = "%sが\n開放されました";

namespace {

// The format must hold exactly one %s. A missing map or name is put in as an empty text, and the
// result is cut to what fits into 511 bytes.
std::string WithName(const char* format, const tMapParam* map) {
    char text[512];
    std::snprintf(text, sizeof text, format, map && map->Name() ? map->Name() : "");
    return text;
}

// The dialog is shown before it is returned, so callers set its texts and buttons on one already
// on display. Null comes back when there is no manager or it makes no dialog.
CAppModalUI2* MakeDialog(int type, bool emerge) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return nullptr;
    CAppModalUI2* dialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(type),
                                                  CAppModalUI2::kZorderNormal, emerge, nullptr);
    if (dialog) dialogs->show(dialog, true, true);
    return dialog;
}

// Takes the pointer by reference and clears it, so calling Terminate and then the destructor
// destroys the dialog once.
void DestroyDialog(CAppModalUI2*& dialog) {
    if (!dialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(dialog);
    dialog = nullptr;
}

}  // namespace

CMenuMapUseKeyConfirm* CMenuMapUseKeyConfirm::create(CInitializeData* data) {
    return eng::MakeInitialized<CMenuMapUseKeyConfirm>(
        [data](CMenuMapUseKeyConfirm* menu) { return menu->Initialize(data); });
}

CMenuMapUseKeyConfirm::~CMenuMapUseKeyConfirm() {
    Terminate();
}

bool CMenuMapUseKeyConfirm::Initialize(CInitializeData* data) {
    if (!eng::Node::init()) return false;
    mMap = data ? tMapParam::Find(data->mMapId.c_str()) : nullptr;
    if (!mMap) {
        eng::LogError("CMenuMapUseKeyConfirm: no map %s", data ? data->mMapId.c_str() : "(none)");
        return false;
    }
    // From here a failure may leave the node half set up; the destructor copes because mDialog is
    // still null.
    mDialog = MakeDialog(kDialogType, false);
    if (!mDialog) return false;
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gMapUseKey_Title);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, WithName(gMapUseKey_Text, mMap).c_str());
    mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
    mDialog->SetButtonText(CAppModalUI2::kButton1, gMapUseKey_Button);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuMapUseKeyConfirm::CallbackReleaseButton_OK));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuMapUseKeyConfirm::CallbackReleaseButton_Close));
    mDialog->SetIconTextrue(CAppModalUI2::kTextureQue02);
    return true;
}

void CMenuMapUseKeyConfirm::CallbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    // The map id has to be in the user data before the request scene is entered below. The opening
    // message is also built now, while mMap is still at hand.
    if (CUserData* user = TSingleton<CUserData>::mpInstance; user && mMap && mMap->Id()) {
        user->mMapList.mUseKeyMapId = mMap->Id();
    }
    auto* param = CNetworkSceneAllowTheError::CParam::create(nullptr, nullptr, nullptr, nullptr,
                                                             WithName(gMapListData_NewOpen, mMap).c_str());
    // The replacement destroys this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kRequestScene, param, false);
}

void CMenuMapUseKeyConfirm::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuMapUseKeyConfirm::Terminate() {
    DestroyDialog(mDialog);
}

CMenuQusetNewOpen::~CMenuQusetNewOpen() {
    Terminate();
}

bool CMenuQusetNewOpen::init() {
    if (!eng::Node::init()) return false;
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    const tMapParam* map = user ? tMapParam::Find(user->mQuestGame.mNewMapId.c_str()) : nullptr;
    // Without a map record no dialog is tried, so an unknown map and a failed dialog end in the
    // same branch below.
    if (map) mDialog = MakeDialog(kDialogType, true);
    if (!mDialog) {
        // Nothing could close the scene: it leaves once it is on top.
        eng::LogError("CMenuQusetNewOpen: no notice for map \"%s\"; the scene leaves",
                      user ? user->mQuestGame.mNewMapId.c_str() : "");
        // Popping right here would be too early, since the scene is still being made; update()
        // waits for the right moment. Returning true keeps the scene alive until then.
        scheduleUpdate();
        return true;
    }
    // The notice names no title and only its OK closes it.
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mDialog->SetLabelText(CAppModalUI2::kLabel1, WithName(gMapListData_NewOpen, map).c_str());
    mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuQusetNewOpen::callbackReleaseButton_OK));
    return true;
}

void CMenuQusetNewOpen::callbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    // The pop destroys this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuQusetNewOpen::update(float) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The pop takes whatever scene is on top, so it waits until that is the scene holding this
    // node; otherwise it would remove another one.
    if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    // Has to precede the pop, after which this node must not be touched.
    unscheduleUpdate();
    // The pop destroys this node.
    scenes->_PopStable(nullptr);
}

void CMenuQusetNewOpen::Terminate() {
    DestroyDialog(mDialog);
}
