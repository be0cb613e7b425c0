#include "menu/common/CMenuCommon.h"

#include <cstdio>

#include "app/CSceneManager.h"
#include "ui/CStandInScreen.h"

CMenuCommon::CMenuCommon() {
    TSingleton<CMenuCommon>::mpInstance = this;
}

CMenuCommon::~CMenuCommon() {
    if (TSingleton<CMenuCommon>::mpInstance == this) TSingleton<CMenuCommon>::mpInstance = nullptr;
}

void CMenuCommon::SetStatusPanel(bool shown, int nowAp, int nowBp) {
    mHasStatusPanel = shown;
    mNowAp = nowAp;
    mNowBp = nowBp;
}

void CMenuCommon::ReCreateUI() {
    CStandInScreen::RecordCall("CMenuCommon", "ReCreateUI");
}

void CMenuCommon::SetUIEnableByCurrentScene() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    CStandInScreen::RecordCall("CMenuCommon", "SetUIEnableByCurrentScene", nullptr,
                               scenes ? scenes->CurrentSceneName() : CSceneManager::kUnknownSceneName);
}

void CMenuCommon::SetBgTextureByCurrentScene() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    CStandInScreen::RecordCall("CMenuCommon", "SetBgTextureByCurrentScene", nullptr,
                               scenes ? scenes->CurrentSceneName() : CSceneManager::kUnknownSceneName);
}

void CMenuCommon::RefreshGlobalMenu(unsigned int mask, bool force) {
    char argument[32];
    std::snprintf(argument, sizeof argument, "%#x %s", mask, force ? "true" : "false");
    CStandInScreen::RecordCall("CMenuCommon", "RefreshGlobalMenu", nullptr, argument);
}
