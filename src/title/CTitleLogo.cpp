/*
 * Runs the title screen and decides where the player goes from it. A tap off the buttons leads to
 * GamePlayStart if the terms are agreed to; otherwise it opens the policy scene, and ReInitialize
 * picks the start up again on return. GamePlayStart pushes the start-up request, whose success
 * callback chooses between tutorial, download and home, while failure re-arms the tap. Two flags
 * carry this state: mStarted blocks a second request, and mWaitingForTerms marks a policy scene
 * opened by a tap.
 */
#include "title/CTitleLogo.h"

#include <string>
#include <string_view>

#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/TrisolInterface.h"
#include "data/CFileUtilEx.h"
#include "data/CResourceData.h"
#include "data/CResourceManager.h"
#include "data/CSaveData.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "menu/etc/CMenuEtcBrowser.h"
#include "network/CNetworkSceneFade.h"

namespace {

constexpr const char* kLogTag = "CTitleLogo";
constexpr const char* kMenuFrameScene = "menu";
constexpr const char* kMenuBgScene = "menubg";

}  // namespace

CTitleLogo::~CTitleLogo() {
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
    if (mLayer) mLayer->release();
}

bool CTitleLogo::init() {
    if (!eng::Layer::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    mLayer->retain();
    addChild(mLayer);
    // A layout that cannot be read is logged but does not fail init: labels and buttons stay null,
    // the code using them checks for that, and a tap can still start the game.
    if (eng::ui::Widget* root = CAppTool::pWidget(kLayoutFile, kResolutionType)) {
        mLayer->addWidget(root);
        mIdLabel = eng::ui::WidgetAs<eng::ui::LabelBMFont>(root->getChildByName(kIdLabel));
        mVersionLabel = eng::ui::WidgetAs<eng::ui::LabelBMFont>(root->getChildByName(kVersionLabel));
        for (int i = 0; i < kButtonNum; ++i) {
            mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName(mButtonNames[i]));
            if (!mButtons[i]) {
                eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: no button %s, not wired", kLayoutFile,
                               mButtonNames[i]);
                continue;
            }
            mButtons[i]->setTouchEnabled(true);
            // All the buttons share one handler, which tells them apart by widget name.
            mButtons[i]->addReleaseEvent(this,
                                         eng::CallFuncOSelector(&CTitleLogo::CallbackReleaseMenuButton));
        }
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout %s cannot be read", kLayoutFile);
    }
    SetLabel();
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    mStarted = false;
    CAppSound::PlayBgm(kBgm, true);
    // If the previous scene left the screen faded out, it has to be uncovered here or the title
    // would stay hidden.
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsFadeOut()) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    }
    return true;
}

void CTitleLogo::ReInitialize() {
    // The start resumes only if the tap itself opened the terms. The flag is cleared either way,
    // so a player who did not agree has to tap again, which reopens the policy scene.
    if (mWaitingForTerms) {
        mWaitingForTerms = false;
        const tSaveData* save = tSaveData::Instance();
        if (save && save->IsAgreeToPolicy()) GamePlayStart();
    }
    SetLabel();
}

void CTitleLogo::SetLabel() {
    const tSaveData* save = tSaveData::Instance();
    const int userId = save ? save->GetUserId() : 0;
    // User ID 0 stands for no ID yet and shows as "ID:---"; 42 shows as "ID:42". A missing save
    // counts as 0.
    if (mIdLabel) mIdLabel->setText(userId != 0 ? "ID:" + std::to_string(userId) : std::string("ID:---"));
    if (mVersionLabel) mVersionLabel->setText("Versions:" + CGameTool::TitleVersion());
}

bool CTitleLogo::IsOnTop() const {
    const CSceneManager* scenes = CSceneManager::mpInstance;
    // The stack holds scenes, so its last entry is compared with this layer's parent, not with the
    // layer.
    return scenes && !scenes->GetStack().empty() && scenes->GetStack().back() == getParent();
}

bool CTitleLogo::OnEnabledButton(const eng::Point& at) const {
    for (const eng::ui::Button* button : mButtons) {
        // Missing, disabled or hidden buttons do not count, so a tap on their place starts the
        // game like a tap anywhere else.
        if (button && button->isEnabled() && button->isVisible() && button->hitTest(at)) return true;
    }
    return false;
}

bool CTitleLogo::touchBegan(eng::Touch* touch) {
    // Screens pushed over the title may take no touches of their own; a tap meant for a button is the
    // button's.
    if (!touch || !IsOnTop() || OnEnabledButton(touch->getLocation())) return false;
    CAppSound::PlaySE(kSoundOK, false);
    const tSaveData* save = tSaveData::Instance();
    // Without save data the terms count as not agreed to, so the policy scene opens.
    if (save && save->IsAgreeToPolicy()) {
        GamePlayStart();
    } else if (CSceneManager* scenes = CSceneManager::mpInstance) {
        mWaitingForTerms = true;
        // If the push is refused the flag is taken back; otherwise a later return from some other
        // screen would be treated as a return from the terms.
        if (!scenes->_State(kPolicyScene, nullptr, true)) mWaitingForTerms = false;
    }
    return true;
}

void CTitleLogo::CallbackReleaseMenuButton(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundOK, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The screen must still be on top, so a release that arrives after another scene was pushed
    // opens nothing.
    if (!button || !scenes || !IsOnTop()) return;
    const std::string& name = button->getName();
    // The order of mButtonNames fixes the targets: 0 is the title menu, 1 the official site in the
    // browser, 2 the app promotion. A change to that array must be matched here.
    if (name == mButtonNames[0]) {
        scenes->_State(kMenuScene, nullptr, true);
    } else if (name == mButtonNames[1]) {
        scenes->_State(kBrowserScene, CMenuEtcBrowser::CInitData::create(kOfficialSite, ""), true);
    } else if (name == mButtonNames[2]) {
        scenes->_State(kPromotionScene, nullptr, true);
    }
}

void CTitleLogo::GamePlayStart() {
    if (mStarted) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // Set before the request is pushed and cleared when the push is refused or
    // callbackNetworkFailed runs. Success leaves it set, since the title is being left.
    mStarted = true;
    CAppSound::PlaySE(kSoundStart, false);
    // The actions hold this layer, so the callbacks outlive the scene changes they cause.
    auto* param = CNetworkSceneFade::CParam::create(
        eng::CallFunc::create(this, eng::CallFuncSelector(&CTitleLogo::callbackNetworkSuccess)),
        eng::CallFunc::create(this, eng::CallFuncSelector(&CTitleLogo::callbackNetworkFailed)));
    if (!scenes->_State(kStartUpScene, param, true)) mStarted = false;
}

void CTitleLogo::callbackNetworkSuccess() {
    const tUserStatus* status = tUserStatus::Instance();
    if (status && status->mIsNewUid) nsTrisolInterface::actionComplete_CPI();
    const CResourceManager* resources = CResourceManager::mpInstance;
    // The order matters: a player due for the tutorial goes there even if a new resource version
    // is waiting. Without a resource manager the download is passed over and home opens.
    if (status && status->mIsTutorial) {
        SceneChangeToTutorial();
    } else if (resources && resources->IsNewVersion()) {
        CGameTool::Scene::SceneChangeToDownload();
    } else {
        SceneChangeToMainMenu();
    }
}

void CTitleLogo::callbackNetworkFailed() {
    mStarted = false;
}

void CTitleLogo::SceneChangeToMainMenu() {
    CFileUtilEx::First(false);
    // The master data is reloaded before home is opened; an incomplete reload is logged and home
    // opens all the same.
    if (CResourceData* data = CResourceData::Instance(); data && !data->Initialize()) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the master data did not reload in full");
    }
    CGameTool::Scene::SceneChangeToHome(true);
}

void CTitleLogo::SceneChangeToTutorial() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The pops below take the title down with its scene.
    retain();
    // If the stack cannot be popped down to the menu frame, the background and then the frame are
    // pushed, so the tutorial has both beneath it either way.
    if (!scenes->_PopRepeatStable(kMenuFrameScene, eng::Node::create())) {
        scenes->_State(kMenuBgScene, eng::Node::create(), true);
        scenes->_State(kMenuFrameScene, nullptr, true);
    }
    scenes->_State(kTutorialScene, nullptr, true);
    if (tSaveData* save = tSaveData::Instance()) save->SetLookCardListEmpty();
    CResourceManager::CleanupUnUsedTextureResource();
    // Done after the tutorial is pushed, because both calls go by the current scene.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) {
        frame->SetUIEnableByCurrentScene();
        frame->SetBgTextureByCurrentScene();
    }
    // This may destroy the layer, so it has to stay the last statement.
    release();
}
