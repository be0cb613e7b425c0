/*
 * Wires a layout's five buttons to their handlers. init walks two parallel tables, names and
 * callbacks; the back button pops the scene, and the other four go through ToBrowser, which opens
 * the browser scene with the chosen site number.
 */
#include "ui/etc/CUIEtcOfficial.h"

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/etc/CMenuEtcBrowser.h"
#include "ui/etc/CUIEtcBrowser.h"

namespace {
constexpr const char* kLogTag = "CUIEtcOfficial";
}  // namespace

// Matched to CallbackEvents by index: entry 4, button_movie, runs callbackYoutube. Add or move
// entries in both tables together; a name left out of the list would leave a null slot.
const char* const CUIEtcOfficial::ButtonNames[kButtonCount] = {
    "button_back", "button_homepage", "button_twitter", "button_facebook", "button_movie"};
const eng::SEL_CallFuncO CUIEtcOfficial::CallbackEvents[kButtonCount] = {
    eng::CallFuncOSelector(&CUIEtcOfficial::callbackBack),
    eng::CallFuncOSelector(&CUIEtcOfficial::callbackHomepage),
    eng::CallFuncOSelector(&CUIEtcOfficial::callbackTwitter),
    eng::CallFuncOSelector(&CUIEtcOfficial::callbackFacebook),
    eng::CallFuncOSelector(&CUIEtcOfficial::callbackYoutube)};

CUIEtcOfficial* CUIEtcOfficial::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIEtcOfficial>(
        [&](CUIEtcOfficial* panel) { return panel->init(layer, delegate); });
}

bool CUIEtcOfficial::init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    mLayer = layer;
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (mRoot == nullptr) return false;
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName(ButtonNames[i]));
        if (button == nullptr) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks \"%s\"", kLayoutFile, ButtonNames[i]);
            // A missing button is logged and skipped, so the remaining ones still work.
            continue;
        }
        button->setTouchEnabled(true);
        button->addReleaseEvent(this, CallbackEvents[i]);
    }
    return true;
}

// Nothing of the panel is used after the pop, which may take it down.
void CUIEtcOfficial::callbackBack(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CUIEtcOfficial::callbackHomepage(eng::Ref*) {
    ToBrowser(CUIEtcBrowser::kSiteOfficial);
}

void CUIEtcOfficial::callbackTwitter(eng::Ref*) {
    ToBrowser(CUIEtcBrowser::kSiteTwitter);
}

void CUIEtcOfficial::callbackFacebook(eng::Ref*) {
    ToBrowser(CUIEtcBrowser::kSiteFacebook);
}

void CUIEtcOfficial::callbackYoutube(eng::Ref*) {
    ToBrowser(CUIEtcBrowser::kSiteYoutube);
}

// Needs no panel state: the site travels to the browser scene in the init data. Without a scene
// manager the press does nothing.
void CUIEtcOfficial::ToBrowser(int site) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr) return;
    scenes->_State(CMenuEtcBrowser::kSceneKey, CMenuEtcBrowser::CInitData::create(site, ""), true);
}
