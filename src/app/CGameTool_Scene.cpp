/*
 * Moves the game between its top-level scenes by popping the scene stack down to a known point and
 * pushing the target. The changes to title, title logo and download also mark a notice as pending,
 * and the next change to home reads that mark to decide whether to open the notice scene. Without
 * a scene manager a change only logs an error.
 */
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/CRec.h"
#include "data/CResourceManager.h"
#include "data/tDuelRivalListData.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"

namespace {

constexpr const char* kMenuScene = "menu";
constexpr const char* kMenuBgScene = "menubg";
constexpr const char* kHomeScene = "menuhome";
constexpr const char* kLoginBonusScene = "menuloginbonus";
constexpr const char* kNoticeScene = "menuetcnoticescene";
constexpr const char* kBootScene = "boot";
constexpr const char* kTitleLogoScene = "titlelogo";
constexpr const char* kDownloadScene = "download";
constexpr const char* kRebootScene = "reboot";
// Every tab of the global menu.
constexpr unsigned int kAllGlobalMenuTabs = 0xFFFFFFFF;

CSceneManager* Scenes(const char* change) {
    CSceneManager* manager = CSceneManager::mpInstance;
    if (!manager) eng::LogError("%s without a scene manager", change);
    return manager;
}

CMenuCommon* MenuFrame() {
    return TSingleton<CMenuCommon>::mpInstance;
}

// Makes MenuData::IsNoticeCheck false, so the notice scene opens at a later change to home.
void SetNoticePending() {
    if (tUserStatus* status = tUserStatus::Instance()) status->mIsNoticePending = true;
}

// Down to the menu frame (or an empty stack without one), then `key` pushed over it.
void PopToMenuAndPush(CSceneManager* scenes, const char* key) {
    scenes->_PopRepeatStable(kMenuScene, eng::Node::create());
    scenes->_State(key, nullptr, true);
    // Comes after the push because the frame sets its UI by the scene that is current.
    if (CMenuCommon* frame = MenuFrame()) frame->SetUIEnableByCurrentScene();
    SetNoticePending();
}

// The ways back to the title: they leave whatever was played, a running recording with it.
void ChangeToTitle(const char* key) {
    CSceneManager* scenes = Scenes(key);
    if (!scenes) return;
    PopToMenuAndPush(scenes, key);
    // Only the ways to the title drop the rival list and cancel a recording; the change to
    // download leaves both alone.
    if (tDuelRivalListData* rivals = tDuelRivalListData::Instance()) rivals->ClearList();
    if (CRecST* rec = CRecST::mpInstance) rec->recCancel();
}

}  // namespace

void CGameTool::Scene::SceneChangeToTitle() {
    ChangeToTitle(kBootScene);
}

void CGameTool::Scene::SceneChangeToTitleLogo() {
    ChangeToTitle(kTitleLogoScene);
}

void CGameTool::Scene::SceneChangeToDownload() {
    CSceneManager* scenes = Scenes(kDownloadScene);
    if (!scenes) return;
    PopToMenuAndPush(scenes, kDownloadScene);
}

void CGameTool::Scene::SceneChangeToHome(bool cleanup) {
    CSceneManager* scenes = Scenes(kHomeScene);
    if (!scenes) return;
    // A false result means there was no menu scene to stop at, so the stack is built again:
    // background first, then the menu over it, then home.
    if (!scenes->_PopRepeatStable(kMenuScene, eng::Node::create())) {
        scenes->_State(kMenuBgScene, eng::Node::create(), true);
        scenes->_State(kMenuScene, nullptr, true);
    }
    scenes->_State(kHomeScene, nullptr, true);
    MenuData::Begin();
    // Runs with home already pushed, since the UI and the background texture are chosen by the
    // current scene.
    if (CMenuCommon* frame = MenuFrame()) {
        frame->SetUIEnableByCurrentScene();
        frame->SetBgTextureByCurrentScene();
        frame->RefreshGlobalMenu(kAllGlobalMenuTabs, true);
    }
    // Only one of the two scenes is opened over home, and the login bonus goes first. The pending
    // mark is not cleared here, so a notice passed over can still open at a later change to home.
    if (MenuData::IsIsExistLoginBonus()) {
        scenes->_State(kLoginBonusScene, nullptr, true);
    } else if (!MenuData::IsNoticeCheck()) {
        scenes->_State(kNoticeScene, nullptr, true);
    }
    // Left until last, when the scenes being left are off the stack.
    if (cleanup) CResourceManager::CleanupUnUsedTextureResource();
}

void CGameTool::Scene::ReBoot() {
    CSceneManager* scenes = Scenes(kRebootScene);
    if (!scenes) return;
    // No scene has an empty name, so this pops every scene.
    scenes->_PopRepeatStable("", nullptr);
    scenes->_State(kRebootScene, nullptr, true);
}
