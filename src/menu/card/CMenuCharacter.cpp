/*
 * Maps the buttons of the character menu to scenes and switches between them behind a black fade.
 * A press stores the scene in mChosenScene and covers the screen; callbackFinishFade then changes
 * the scene and uncovers it again. Without a fade object the same end action runs at once.
 */
#include "menu/card/CMenuCharacter.h"

#include <cstring>

#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "app/CTutorial.h"
#include "data/CSaveData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommon.h"
#include "ui/card/CUICharacterTop.h"

namespace {

struct tChoice {
    const char* button;
    const char* scene;
};
// The button names must match the commands the panel sends, as any other command is ignored.
constexpr tChoice kChoices[] = {
    {"button_edit", "menucharadecklist"},
    {"button_powerup", "menucharacardpowerup"},
    {"button_evolve", "menucharacardevolve"},
    {"button_sale", "menucharacardsale"},
};
constexpr const char* kPowerUpScene = "menucharacardpowerup";

}  // namespace

CMenuCharacter::~CMenuCharacter() {
    Terminate();
}

bool CMenuCharacter::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mTop = CUICharacterTop::create(mLayer, this, CGameTool::MenuData::GameTime());
    if (!mTop) {
        eng::LogError("CMenuCharacter: the top panel could not be made");
        return true;
    }
    mTop->retain();
    return true;
}

void CMenuCharacter::callbackMenu(const char* command) {
    if (!command) return;
    const char* scene = nullptr;
    for (const tChoice& choice : kChoices) {
        if (std::strcmp(command, choice.button) == 0) scene = choice.scene;
    }
    if (!scene) return;
    CFadeST* fade = CFadeST::mpInstance;
    // A second press while the wipe moves would be dropped by the wipe with its end: keep the first.
    if (fade && fade->IsBusy()) return;
    mChosenScene = scene;
    // The end action holds a bare pointer to this node, so the node keeps itself alive until the
    // action has run. The release comes last in the action because it may destroy the node.
    retain();
    auto* end = eng::CallFunc::create([this] {
        callbackFinishFade();
        release();
    });
    if (fade) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime, end);
    } else {
        end->execute();
    }
}

void CMenuCharacter::callbackFinishFade() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The switch happens while the screen is covered, so the player does not see it.
    if (scenes && !mChosenScene.empty()) scenes->_State(mChosenScene.c_str(), nullptr, true);
    // The frame sets itself by the current scene and therefore has to follow the switch.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
    tSaveData* save = CSaveData::mpInstance ? &CSaveData::mpInstance->Data() : nullptr;
    // On the first visit the tutorial is requested after the power-up scene. Setting its flag
    // keeps later visits from showing it again.
    if (scenes && save && mChosenScene == kPowerUpScene && !save->IsTutorialFlag(kPowerUpTutorial)) {
        scenes->_State(kTutorialSceneKey, CTutorial::CTutorialParam::create(kPowerUpTutorial, true), true);
        save->SetTutorialFlag(kPowerUpTutorial);
    }
    if (CFadeST* fade = CFadeST::mpInstance)
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
}

void CMenuCharacter::Terminate() {
    if (mTop) {
        mTop->Terminate();
        mTop->release();
        mTop = nullptr;
    }
}
