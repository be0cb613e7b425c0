/*
 * Lets the player pick a ship deck in a panel placed inside an empty modal dialog, and acts on the
 * panel's three words. OK stores the deck and pops back to the editor, while the main word changes
 * the local status. Close runs a chain: the save scene, then on its success a black cover, then
 * two pops and the uncovering. The node holds its own reference to the panel until Terminate.
 */
#include "menu/ship/CMenuShipDeckSelect.h"

#include <cstring>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "constract/CConstractRoot.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "network/CNetworkSceneGiveUpError.h"
#include "ui/common/CUICommonDialog.h"
#include "ui/ship/CUIShipDeckSelect.h"

namespace {

constexpr const char* kLogTag = "CMenuShipDeckSelect";

}  // namespace

CMenuShipDeckSelect::~CMenuShipDeckSelect() {
    Terminate();
}

bool CMenuShipDeckSelect::init() {
    if (!eng::Node::init()) return false;
    mDialog = CAppModalUIManager::CreateShownEmptyModalUI(CAppModalUI2::kZorderNormal);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog could not be made");
        return false;
    }
    // UseShipDeck without an argument reads the deck last stored, so the selection opens where it
    // was left; OK and the closing step store it through the overload with an argument.
    mPanel = CUIShipDeckSelect::create(CGameTool::MenuData::UseShipDeck(), mDialog->GetUILayer(), this);
    if (!mPanel) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the deck panel could not be made");
        // The dialog already exists here; the destructor's Terminate destroys it.
        return false;
    }
    mPanel->retain();
    SetMainDeckIcon();
    mDialog->Anime_In(nullptr);
    return true;
}

void CMenuShipDeckSelect::SetMainDeckIcon() {
    const tUserStatus* status = tUserStatus::Instance();
    if (mPanel && status) mPanel->SetMainDeckNo(status->mShipDeckNo);
}

void CMenuShipDeckSelect::callbackMenu(const char* command) {
    if (!mPanel || !command) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    const int deck = mPanel->GetCurrentDeck();
    if (std::strcmp(command, CUIShipDeckSelect::kWordOK) == 0) {
        // Both values are written before the pop, so the editor below finds the new deck when it
        // comes back on top.
        if (tUserShip* ships = tUserShip::Instance()) ships->mEditDeckNo = deck;
        CGameTool::MenuData::UseShipDeck(deck);
        // The pop takes this node down with its scene.
        retain();
        if (scenes) scenes->_PopStable(nullptr);
        release();
    } else if (std::strcmp(command, CUIShipDeckSelect::kWordMain) == 0) {
        if (tUserStatus* status = tUserStatus::Instance()) status->mShipDeckNo = deck;
        SetMainDeckIcon();
    } else if (std::strcmp(command, CUIShipDeckSelect::kWordClose) == 0) {
        if (!scenes) return;
        // Only the success callback is given. The save scene is pushed over this one, so this node
        // is still there to receive it.
        auto* param = CNetworkSceneGiveUpError::CParam::create(
            nullptr,
            eng::CallFunc::create(this,
                                  eng::CallFuncSelector(&CMenuShipDeckSelect::CallbackMainNetworkSuccess)),
            nullptr, nullptr);
        scenes->_State(kMainSaveScene, param, true);
    }
}

void CMenuShipDeckSelect::CallbackMainNetworkSuccess() {
    auto* finish =
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuShipDeckSelect::CallbackFadeFinish));
    if (CFadeST* fade = CFadeST::mpInstance) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime, finish);
    } else {
        // Without a fade object the closing step runs at once, so leaving does not depend on the
        // fade.
        CallbackFadeFinish();
    }
}

void CMenuShipDeckSelect::CallbackFadeFinish() {
    // The deck is read before the pops, since Terminate clears mPanel.
    if (mPanel) CGameTool::MenuData::UseShipDeck(mPanel->GetCurrentDeck());
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The first pop takes this node down with its scene: nothing of it is touched after the pops.
    retain();
    if (scenes) {
        // The first pop removes this selection and hands the editor a re-init parameter; the
        // second removes the editor and leaves the ship menu on top.
        scenes->_PopStable(CConstractRoot::CReInitParam::create());
        scenes->_PopStable(nullptr);
    }
    release();
    // The frame is set after both pops, so the current scene is the ship menu, and before the
    // uncovering, so the change stays hidden behind the black.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) {
        frame->SetUIEnableByCurrentScene();
        frame->SetBgTextureByCurrentScene();
    }
    if (CFadeST* fade = CFadeST::mpInstance)
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
}

// The panel was built in the dialog's UI layer, so its reference is given up before the dialog is
// destroyed.
void CMenuShipDeckSelect::Terminate() {
    if (mPanel) {
        mPanel->release();
        mPanel = nullptr;
    }
    CUICommonDialog::Destroy(mDialog);
}
