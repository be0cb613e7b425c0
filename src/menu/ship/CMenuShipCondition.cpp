/*
 * Shows a notice naming the quest that opens the ship menu, and replaces itself with a tutorial
 * when OK is pressed. If the quest has no record, init still succeeds but opens no dialog, and
 * update pops the scene later.
 */
#include "menu/ship/CMenuShipCondition.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CSceneManager.h"
#include "app/CTutorial.h"
#include "data/tQuestParam.h"
#include "engine/base/Log.h"
#include "menu/ship/CMenuShipNotice.h"
#include "ui/CMenuTexts.h"

namespace {
constexpr const char* kLogTag = "CMenuShipCondition";
constexpr const char* kTutorialScene = "Tutorial";
}  // namespace

CMenuShipCondition::~CMenuShipCondition() {
    Terminate();
}

bool CMenuShipCondition::init() {
    if (!eng::Node::init()) return false;
    const tQuestParam* quest = tQuestParam::Find(kQuestId);
    if (!quest) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the quest %s that opens the ship menu has no record",
                       kQuestId);
        mLeaving = true;
        scheduleUpdate();
        return true;
    }
    mDialog = ship_notice::Open(kDialogType, this,
                                eng::CallFuncOSelector(&CMenuShipCondition::CallbackReleaseButton), kLogTag);
    if (!mDialog) return false;
    char text[256];
    // The buffer holds 255 characters and the terminator; snprintf cuts a longer text instead of
    // overrunning it.
    std::snprintf(text, sizeof text, gShipMenu_Top_Next_Text02, quest->Name());
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShipMenu_Top_Title);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gShipMenu_Top_Next_Text01);
    mDialog->SetLabelText(CAppModalUI2::kLabel2, text);
    return true;
}

void CMenuShipCondition::CallbackReleaseButton(eng::Ref*) {
    // The pop may free this node, so what follows uses only statics and constants.
    ship_notice::OkAndPop(this);
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State(kTutorialScene, CTutorial::CTutorialParam::create(kTutorial, true), true);
}

void CMenuShipCondition::update(float) {
    if (!mLeaving) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    // A pop removes the top scene, so this waits until the node's own parent is on top; otherwise
    // another scene would be taken down.
    if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    unscheduleUpdate();
    mLeaving = false;
    scenes->_PopStable(nullptr);
}

void CMenuShipCondition::Terminate() {
    ship_notice::Destroy(mDialog);
}
