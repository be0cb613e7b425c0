/*
 * Builds a one-button notice from the opening quest's name and, on OK, moves on to the tutorial
 * scene. The dialog comes from the dialog manager and calls back into this node, so the node's
 * destructor takes it down as well.
 */
#include "menu/duel/CMenuDuelCondition.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "app/CTutorial.h"
#include "data/tQuestParam.h"
#include "engine/base/Log.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUICommonDialog.h"

CMenuDuelCondition::~CMenuDuelCondition() {
    Terminate();
}

// The quest is looked up before the dialog is made, so an unknown quest fails without leaving a
// dialog behind.
bool CMenuDuelCondition::init() {
    if (!eng::Node::init()) return false;
    const tQuestParam* quest = tQuestParam::Find(kOpeningQuest);
    if (!quest) {
        eng::LogError("CMenuDuelCondition: no quest %s", kOpeningQuest);
        return false;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return false;
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                     CAppModalUI2::kZorderNormal, false, nullptr);
    if (!mDialog) {
        eng::LogError("CMenuDuelCondition: dialog %d cannot be made", kDialogType);
        return false;
    }
    dialogs->show(mDialog, true, true);
    char text[512];
    // A null name is printed as an empty string, since %s must not receive null. Text beyond 511
    // bytes is cut off, and the buffer stays terminated.
    std::snprintf(text, sizeof text, kConditionFormat, quest->Name() ? quest->Name() : "");
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, kHeading);
    mDialog->SetLabelText(CAppModalUI2::kLabel2, text);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuDuelCondition::CallbackReleaseButton));
    // With the close button disabled, the notice is left through OK, which leads to the tutorial.
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    return true;
}

// The parameter picks the tutorial by kTutorial and is made before the scene call, after which no
// member may be used.
void CMenuDuelCondition::CallbackReleaseButton(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    auto* param = CTutorial::CTutorialParam::create(kTutorial, true);
    // The replacement destroys this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kTutorialScene, param, false);
}

void CMenuDuelCondition::Terminate() {
    CUICommonDialog::Destroy(mDialog);
}
