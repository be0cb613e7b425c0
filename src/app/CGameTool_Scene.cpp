#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CResourceManager.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "menu/common/CMenuCommon.h"

namespace {

constexpr const char* kMenuKey = "menu";
constexpr const char* kMenuBgKey = "menubg";
constexpr const char* kMenuHomeKey = "menuhome";
constexpr const char* kDownloadKey = "download";
constexpr const char* kLoginBonusKey = "menuloginbonus";
constexpr const char* kNoticeKey = "menuetcnoticescene";
// Every global menu button.
constexpr uint32_t kAllGlobalMenu = 0xFFFFFFFF;

CSceneManager* Manager(const char* what) {
    CSceneManager* manager = CSceneManager::mpInstance;
    if (!manager) eng::LogError("%s without a scene manager", what);
    return manager;
}

void SetNoticePending() {
    if (tUserStatus* status = tUserStatus::Instance()) status->mIsNoticePending = true;
}

}  // namespace

void CGameTool::Scene::ReBoot() {
    CSceneManager* manager = CSceneManager::mpInstance;
    if (!manager) {
        eng::LogError("ReBoot without a scene manager");
        return;
    }
    // No scene has an empty name, so this pops every scene.
    manager->_PopRepeatStable("", nullptr);
    manager->_State("reboot", nullptr, true);
}

void CGameTool::Scene::SceneChangeToDownload() {
    CSceneManager* manager = Manager("SceneChangeToDownload");
    if (!manager) return;
    manager->_PopRepeatStable(kMenuKey, eng::Node::create());
    manager->_State(kDownloadKey, nullptr, true);
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
    SetNoticePending();
}

void CGameTool::Scene::SceneChangeToHome(bool cleanup) {
    CSceneManager* manager = Manager("SceneChangeToHome");
    if (!manager) return;
    if (!manager->_PopRepeatStable(kMenuKey, eng::Node::create())) {
        manager->_State(kMenuBgKey, eng::Node::create(), true);
        manager->_State(kMenuKey, nullptr, true);
    }
    manager->_State(kMenuHomeKey, nullptr, true);
    CGameTool::MenuData::Begin();
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) {
        frame->SetUIEnableByCurrentScene();
        frame->SetBgTextureByCurrentScene();
        frame->RefreshGlobalMenu(kAllGlobalMenu, true);
    }
    if (CGameTool::MenuData::IsIsExistLoginBonus()) {
        manager->_State(kLoginBonusKey, nullptr, true);
    } else if (!CGameTool::MenuData::IsNoticeCheck()) {
        manager->_State(kNoticeKey, nullptr, true);
    }
    if (cleanup) CResourceManager::CleanupUnUsedTextureResource();
}
