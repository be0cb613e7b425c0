/*
 * Loads the title menu's layout into a touch layer and wires its named buttons to handler methods.
 * The cache handler opens a confirmation dialog, held in mDialog, whose two buttons call back into
 * this class; the other handlers ask the scene manager to change scene. OK resets the saved
 * resource version, and both answers end in DestroyDialog, as do Terminate and the destructor.
 * create runs init before handing the panel out, so a caller gets either a panel whose layout has
 * loaded or null.
 */
#include "ui/title/CUITitleMenu.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "app/CommonText.h"
#include "data/CSaveData.h"
#include "engine/base/Log.h"
#include "engine/base/Selectors.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/etc/CMenuWebView.h"
#include "network/CNetworkManager.h"

const char* const gCleanCache_Confirm_Title = "キャッシュの削除";
const char* const gCleanCache_Confirm_Text =
    "キャッシュデータを削除して、\nデータ修復を行います。\n(ゲームのプレイデータは消えません)";

namespace {

constexpr const char* kLogTag = "CUITitleMenu";
constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

using Handler = void (CUITitleMenu::*)(eng::Ref*);
// Entry i handles the button named ButtonNames[i] in the header: index 3 pairs "button_reset" with
// callbackToCache. The two arrays must be reordered together, since a mismatch still compiles and
// wires buttons to the wrong handlers.
constexpr Handler CallbackEvents[CUITitleMenu::kButtonNum] = {
    &CUITitleMenu::callbackToBack, &CUITitleMenu::callbackToInfo, &CUITitleMenu::callbackToChange,
    &CUITitleMenu::callbackToCache, &CUITitleMenu::CallbackToAsk};

CSceneManager* Scenes() {
    return CSceneManager::mpInstance;
}

}  // namespace

CUITitleMenu* CUITitleMenu::create(eng::ui::TouchGroup* layer) {
    auto* panel = new CUITitleMenu();
    if (!panel->init(layer)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUITitleMenu::~CUITitleMenu() {
    DestroyDialog();
}

bool CUITitleMenu::init(eng::ui::TouchGroup* layer) {
    if (!layer) return false;
    mLayer = layer;
    eng::ui::Widget* root = CAppTool::pWidget(kLayoutFile, kResolutionType);
    if (!root) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout %s cannot be read", kLayoutFile);
        return false;
    }
    // Both failure returns come before this, so a failed init leaves the layer as it was.
    layer->addWidget(root);
    Initialize(root, "root");
    for (int i = 0; i < kButtonNum; ++i) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName(ButtonNames[i]));
        // A missing button costs its own wiring and nothing else: it is logged and skipped, the
        // rest are still wired and init still succeeds.
        if (!button) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: no button %s, not wired", kLayoutFile,
                           ButtonNames[i]);
            continue;
        }
        button->setTouchEnabled(true);
        button->addReleaseEvent(this, eng::CallFuncOSelector(CallbackEvents[i]));
    }
    return true;
}

void CUITitleMenu::callbackToBack(eng::Ref* sender) {
    // The pop takes the menu down with its scene.
    retain();
    if (CSceneManager* scenes = Scenes()) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
    release();
}

void CUITitleMenu::callbackToInfo(eng::Ref* sender) {
    if (CSceneManager* scenes = Scenes()) scenes->_State(kNoticeScene, nullptr, true);
}

void CUITitleMenu::callbackToChange(eng::Ref* sender) {
    if (CSceneManager* scenes = Scenes()) scenes->_State(kTransferScene, nullptr, true);
}

void CUITitleMenu::callbackToCache(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    // A second press replaces the dialog instead of stacking another: the old one goes before
    // mDialog is overwritten. It also leaves mDialog null if the manager is absent or creation
    // fails.
    DestroyDialog();
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return;
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kConfirmDialogType),
                                     CAppModalUI2::kZorderTopmost, true, nullptr);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the cache repair's dialog cannot be made");
        return;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gCleanCache_Confirm_Title);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gCleanCache_Confirm_Text);
    // With the close button disabled, the dialog is answered through the two buttons below, and
    // both of their handlers clear mDialog.
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetButtonText(CAppModalUI2::kButton1, "OK");
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CUITitleMenu::CallbackCleanCacheOK));
    mDialog->SetButtonText(CAppModalUI2::kButton2, gCommonText_Cancel);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                eng::CallFuncOSelector(&CUITitleMenu::CallbackCleanCacheClose));
}

void CUITitleMenu::CallbackToAsk(eng::Ref* sender) {
    if (CSceneManager* scenes = Scenes()) {
        scenes->_State(kWebViewScene,
                       CMenuWebView::CParam::create(CNetworkManager::GetURL(CNetworkManager::kUrlAsk), false),
                       true);
    }
}

void CUITitleMenu::CallbackCleanCacheOK(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundOK, false);
    // Marked changed (SetResourceVersion does), so the repair survives a restart before the next save.
    if (tSaveData* save = tSaveData::Instance()) save->SetResourceVersion(0);
    DestroyDialog();
}

void CUITitleMenu::CallbackCleanCacheClose(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    DestroyDialog();
}

void CUITitleMenu::Terminate() {
    DestroyDialog();
}

// Works with no dialog open, so it can be called repeatedly. The pointer is cleared even when the
// manager no longer exists, so GetDialog does not return a dialog that was given up.
void CUITitleMenu::DestroyDialog() {
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    }
    mDialog = nullptr;
}
