/*
 * Turns presses on the Etc menu panel into scene changes. The panel is built on a touch layer with
 * this node as its delegate, so a press arrives in callbackMenu as a word, which is looked up in
 * the panel's name table. The resulting index selects a web view page, the return to the title or
 * a scene from kPageScene. The node holds its own reference on the panel from init until
 * Terminate.
 */
#include "menu/etc/CMenuEtc.h"

#include <cstring>

#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/etc/CMenuWebView.h"
#include "network/CNetworkManager.h"
#include "ui/etc/CUIEtcTop.h"

namespace {

// The scene each button pushes, by the button's index; null where the button does something else.
constexpr const char* kPageScene[CUIEtcTop::kButtonNum] = {"menuetcfriendscene",
                                                           "menuetcnoticescene",
                                                           "menuetcitemscene",
                                                           "menuetclibcharascene",
                                                           "menuetclibpartsscene",
                                                           nullptr,
                                                           "menuetcofficialscene",
                                                           "menuetcoptionscene",
                                                           "menuetcusernamescene",
                                                           nullptr,
                                                           "menuetcdevicecodescene_t",
                                                           "menuetctermscene",
                                                           nullptr};
// These three indices are the null entries of kPageScene; moving a button means changing the table
// and these constants together.
constexpr int kHelp = 5;
constexpr int kSerialCode = 9;
constexpr int kTitle = 12;
constexpr const char* kWebViewScene = "menuwebview";

// The page address and the script callback switch travel to the web view scene in one parameter
// object. Without a scene manager nothing is opened.
void PushWebView(CNetworkManager::nURLAction page, bool javaScriptCallback) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    scenes->_State(kWebViewScene,
                   CMenuWebView::CParam::create(CNetworkManager::GetURL(page), javaScriptCallback), true);
}

}  // namespace

CMenuEtc::~CMenuEtc() {
    Terminate();
}

bool CMenuEtc::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mTop = CUIEtcTop::create(mLayer, this);
    if (!mTop) {
        eng::LogError("CMenuEtc: the top panel could not be made");
        // A missing panel does not fail the node: the layer stays empty, and the other methods
        // check mTop before using it.
        return true;
    }
    mTop->retain();
    return true;
}

void CMenuEtc::ReInitialize() {
    if (mTop) mTop->ReInitialize();
}

void CMenuEtc::Terminate() {
    if (mTop) {
        mTop->Terminate();
        mTop->release();
        mTop = nullptr;
    }
}

// Example: the word equal to ButtonName[8] gives index 8 and pushes "menuetcusernamescene". A null
// or unknown word leaves the index at -1, which matches no branch, so only the sound plays.
void CMenuEtc::callbackMenu(const char* word) {
    int index = -1;
    for (int i = 0; word && i < CUIEtcTop::kButtonNum; ++i) {
        if (std::strcmp(word, CUIEtcTop::ButtonName[i]) == 0) {
            index = i;
            break;
        }
    }
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (index == kHelp) {
        PushWebView(CNetworkManager::kUrlHelp, false);
    } else if (index == kSerialCode) {
        PushWebView(CNetworkManager::kUrlAmenity, true);
    } else if (index == kTitle) {
        CGameTool::Scene::SceneChangeToTitle();
    } else if (index >= 0 && kPageScene[index] && scenes) {
        scenes->_State(kPageScene[index], nullptr, true);
    }
    CAppSound::PlaySE(kSoundSelect, false);
}
