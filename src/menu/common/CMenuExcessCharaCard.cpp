/*
 * Shows a dialog with three choices and a close button, and turns a choice into a scene change
 * hidden behind a black wipe. The buttons pass an index from 0 to 2 to Choose, which starts the
 * cover; at its end ChangeScenes rebuilds the scene stack and starts the uncover. The close button
 * and the back key pop the scene without a wipe. mLeaving is set on each of these ways out and
 * makes the back key do nothing from then on.
 */
#include "menu/common/CMenuExcessCharaCard.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "ui/CDialogTexts.h"

// Each row is pushed from left to right: the parent screen first, then the screen that ends up on
// top. Button 2, for example, is row 1: "menuchara" below, "menucharacardsale" above it.
const char* const CMenuExcessCharaCard::kChoiceScenes[kChoiceNum][2] = {
    {"menushop", "menushopcardslotlist"},
    {"menuchara", "menucharacardsale"},
    {"menuchara", "menucharacardpowerup"},
};

CMenuExcessCharaCard::~CMenuExcessCharaCard() {
    Terminate();
}

bool CMenuExcessCharaCard::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    // A missing dialog does not fail init: the node stays alive without buttons, and
    // KeyBackClicked can still leave because it never touches mDialog.
    if (mDialog == nullptr) {
        eng::LogError("CMenuExcessCharaCard: the dialog could not be made");
        return true;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gExcessCharaCard_Title);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gExcessCharaCard_Text);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gExcessCharaCard_Button1);
    mDialog->SetButtonText(CAppModalUI2::kButton2, gExcessCharaCard_Button2);
    mDialog->SetButtonText(CAppModalUI2::kButton3, gExcessCharaCard_Button3);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuExcessCharaCard::CallbackReleaseButton_Close));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuExcessCharaCard::CallbackReleaseButton_1));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                eng::CallFuncOSelector(&CMenuExcessCharaCard::CallbackReleaseButton_2));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton3, this,
                                eng::CallFuncOSelector(&CMenuExcessCharaCard::CallbackReleaseButton_3));
    return true;
}

void CMenuExcessCharaCard::KeyBackClicked() {
    if (mLeaving) return;
    CallbackReleaseButton_Close(nullptr);
}

void CMenuExcessCharaCard::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    mLeaving = true;
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuExcessCharaCard::CallbackReleaseButton_1(eng::Ref*) {
    Choose(0);
}

void CMenuExcessCharaCard::CallbackReleaseButton_2(eng::Ref*) {
    Choose(1);
}

void CMenuExcessCharaCard::CallbackReleaseButton_3(eng::Ref*) {
    Choose(2);
}

void CMenuExcessCharaCard::Choose(int choice) {
    CAppSound::PlaySE(kSoundOk, false);
    // Set before the wipe starts, so that a back key during the cover cannot pop the scene that
    // ChangeScenes is about to replace.
    mLeaving = true;
    CFadeST* fade = CFadeST::mpInstance;
    if (fade == nullptr) {
        eng::LogError("CMenuExcessCharaCard: no screen wipe; the scenes change at once");
        ChangeScenes(choice);
        return;
    }
    // A second start while the wipe runs is ignored by the wipe itself.
    fade->Fade(CFade::kColorBlack, CFade::kFadeCover, kWipeSeconds,
               eng::CallFunc::create([choice] { ChangeScenes(choice); }));
}

void CMenuExcessCharaCard::ChangeScenes(int choice) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes != nullptr && choice >= 0 && choice < kChoiceNum) {
        // The stack is first taken back to the menu scene, then the two screens go on top of it.
        scenes->_PopRepeatStable(kMenuScene, eng::Node::create());
        scenes->_State(kChoiceScenes[choice][0], nullptr, true);
        scenes->_State(kChoiceScenes[choice][1], nullptr, true);
        // Both calls read the current scene, so they must follow the pushes. After button 2 the
        // key "menucharacardsale" has mask 3, which hides the global menu (1) and the status bar
        // (2) and keeps the background. "menushopcardslotlist" is not in the table, so all three
        // parts stay.
        if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) {
            frame->SetUIEnableByCurrentScene();
            frame->SetBgTextureByCurrentScene();
        }
    }
    // Outside the block above on purpose: even when no scene was changed, the cover has to be
    // lifted or the screen would stay black.
    if (CFadeST* fade = CFadeST::mpInstance)
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, kWipeSeconds, nullptr);
}

// Clearing the pointer makes a repeated call harmless, as when the destructor runs after an
// explicit Terminate.
void CMenuExcessCharaCard::Terminate() {
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
