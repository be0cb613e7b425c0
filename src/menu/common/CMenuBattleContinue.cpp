/*
 * Tells the player how many gems are held and offers the way to the shop. Close leaves at once,
 * while Buy hides the dialog and opens the shop above this scene, which stays on the stack until
 * ReInitialize pops it on return. If no dialog could be made, update does the leaving instead.
 */
#include "menu/common/CMenuBattleContinue.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "ui/CDialogTexts.h"

CMenuBattleContinue::~CMenuBattleContinue() {
    Terminate();
}

bool CMenuBattleContinue::init() {
    if (!eng::Node::init()) return false;
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    // Read once, with 0 when there is no user data. The count is not refreshed after the shop,
    // since the scene then leaves.
    mGemCount = user != nullptr ? user->GetGem() : 0;
    if (!eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlasPlist))
        eng::LogError("CMenuBattleContinue: the atlas %s could not be loaded", kAtlasPlist);
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    if (mDialog == nullptr) {
        eng::LogError("CMenuBattleContinue: the dialog could not be made; the scene leaves");
        // Init reports success so that the scene is still entered; update can then pop it once it
        // has reached the top.
        scheduleUpdate();
        return true;
    }
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_Buy);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gBattleTitleShortageGem);
    char message[256];
    // Text beyond 255 bytes is cut off, and the buffer still ends with a null.
    std::snprintf(message, sizeof message, gBattleShortageGem, static_cast<int>(mGemCount));
    mDialog->SetLabelText(CAppModalUI2::kLabel1, message);
    // The layout's second line has no use here.
    mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
    mDialog->SetIconTextrue(kGemFrame);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuBattleContinue::CallbackReleaseButton_Close));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuBattleContinue::CallbackReleaseButton_Buy));
    // The icon only shows what is short.
    if (eng::ui::Widget* icon = mDialog->GetWidgetByName("button_icon")) icon->setTouchEnabled(false);
    return true;
}

void CMenuBattleContinue::ReInitialize() {
    Leave();
}

void CMenuBattleContinue::CallbackReleaseButton_Close(eng::Ref*) {
    Leave();
}

void CMenuBattleContinue::CallbackReleaseButton_Buy(eng::Ref*) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // Hidden rather than destroyed: this scene is still below the shop, and Terminate destroys the
    // dialog later.
    if (mDialog != nullptr && dialogs != nullptr) dialogs->show(mDialog, false, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kShopScene, nullptr, true);
}

void CMenuBattleContinue::Leave() {
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuBattleContinue::update(float) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // Only the top scene can be popped, so this waits until the top is this node's parent.
    if (scenes == nullptr || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    unscheduleUpdate();
    // The pop terminates this node.
    scenes->_PopStable(nullptr);
}

void CMenuBattleContinue::Terminate() {
    // Clearing the pointer lets both an explicit call and the destructor come through here.
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
