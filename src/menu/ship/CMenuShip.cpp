/*
 * Runs the ship menu's top screen by turning the panel's command words into scene changes. Three
 * words push a scene at once. "constract" first covers the screen with a black fade, then stacks
 * the editor, the deck selection and, until its flag is set, the tutorial. The node retains its
 * panel and gives it back in Terminate, which the destructor also calls.
 */
#include "menu/ship/CMenuShip.h"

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
#include "ui/ship/CUIShipTop.h"

namespace {

void RefreshShipTab() {
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance)
        frame->RefreshGlobalMenu(CMenuShip::kShipTabMask, true);
}

}  // namespace

CMenuShip::~CMenuShip() {
    Terminate();
}

bool CMenuShip::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    RefreshShipTab();
    mPanel = CUIShipTop::create(mLayer, this);
    // A missing panel does not fail init: the node stays without one, and RefreshUI and Terminate
    // both test mPanel for null.
    if (!mPanel) {
        eng::LogError("CMenuShip: the top panel could not be made");
        return true;
    }
    mPanel->retain();
    return true;
}

void CMenuShip::callbackMenu(const char* command) {
    if (!command) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (std::strcmp(command, "constract") == 0) {
        CFadeST* fade = CFadeST::mpInstance;
        // A second press while the wipe moves would be dropped with the wipe's end: keep the first.
        if (fade && fade->IsBusy()) return;
        // The fade ends later, so this reference keeps the node alive for the lambda. The lambda
        // releases it last, because that may free the node.
        retain();
        auto* end = eng::CallFunc::create([this] {
            StartConstractLoad();
            release();
        });
        if (fade) {
            fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime, end);
        } else {
            // With no fade object the action runs here, so the retain above is still balanced.
            end->execute();
        }
    } else if (std::strcmp(command, "receiveparts") == 0) {
        if (scenes) scenes->_State(kReceiveListScene, nullptr, true);
    } else if (std::strcmp(command, "baseshop") == 0) {
        if (!scenes) return;
        if (CGameTool::MenuData::IsOpenByNextShipBase()) {
            scenes->_State(kBuyScene, nullptr, true);
            // The look is recorded before the badge refresh, so the refresh already finds it set.
            CGameTool::MenuData::SetLookShipBaseShop();
            RefreshShipTab();
        } else {
            scenes->_State(kConditionScene, nullptr, true);
        }
    } else if (std::strcmp(command, "partshop") == 0) {
        if (scenes) scenes->_State(kPartsShopScene, nullptr, true);
    }
}

void CMenuShip::StartConstractLoad() {
    callbackFinishFade();
}

void CMenuShip::callbackFinishFade() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The editor uncovers the screen itself once it has loaded.
    scenes->_State(kConstractScene, nullptr, true);
    // This sits between the two pushes so that the frame is set up for the editor, not for the
    // deck selection stacked next.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) {
        frame->SetUIEnableByCurrentScene();
        frame->SetBgTextureByCurrentScene();
    }
    scenes->_State(kDeckSelectScene, nullptr, true);
    tSaveData* save = CSaveData::mpInstance ? &CSaveData::mpInstance->Data() : nullptr;
    if (save && !save->IsTutorialFlag(kConstractTutorial)) {
        scenes->_State(kTutorialScene, CTutorial::CTutorialParam::create(kConstractTutorial, true), true);
        save->SetTutorialFlag(kConstractTutorial);
    }
}

void CMenuShip::RefreshUI() {
    if (mPanel) mPanel->RefreshPowerUpButton();
}

void CMenuShip::Terminate() {
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
}
