/*
 * Turns the words sent by the movie panel into scene changes. init builds the panel with this node
 * as its delegate; callbackMenu compares a word with the panel's own button table and asks the
 * scene manager to pop or open a scene. The back key goes to the panel first, or straight to
 * callbackMenu when there is none.
 */
#include "menu/etc/CMenuMovie.h"

#include <string>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/etc/CMenuEtcBrowser.h"
#include "menu/etc/CMenuToLobi.h"
#include "ui/common/CUIMovie.h"

CMenuMovie::~CMenuMovie() {
    Terminate();
}

bool CMenuMovie::init() {
    if (!eng::Node::init()) return false;
    mUILayer = eng::ui::TouchGroup::create();
    addChild(mUILayer);
    mPanel = CUIMovie::create(this);
    if (mPanel == nullptr) {
        eng::LogError("CMenuMovie: the movie choice could not be made; the back key still leaves");
        return true;
    }
    // This reference is the menu's own; Terminate gives it back.
    mPanel->retain();
    return true;
}

void CMenuMovie::callbackMenu(const char* command) {
    // A null command becomes an empty word, so the comparisons below stay valid.
    const std::string word = command != nullptr ? command : "";
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr) return;
    if (word == CUIMovie::kButtonWords[0]) {
        CAppSound::PlaySE(kSoundCancel, false);
        // The pop terminates this node.
        scenes->_PopStable(nullptr);
    } else if (word == CUIMovie::kButtonWords[1]) {
        CAppSound::PlaySE(kSoundSelect, false);
        scenes->_State(kLobiScene, CMenuToLobi::CInitData::create(CMenuToLobi::kKindPlay, "", ""), true);
    } else if (word == CUIMovie::kButtonWords[2]) {
        CAppSound::PlaySE(kSoundSelect, false);
        scenes->_State(kBrowserScene, CMenuEtcBrowser::CInitData::create(kSiteVideo, ""), true);
    }
}

void CMenuMovie::ReInitialize() {
    if (mPanel != nullptr) mPanel->ReInitialize();
}

void CMenuMovie::KeyBackClicked() {
    if (mPanel != nullptr) {
        mPanel->KeyBackClicked();
        return;
    }
    callbackMenu(CUIMovie::kButtonWords[0]);
}

void CMenuMovie::Terminate() {
    // A null panel was never made or is already released, so the destructor may call this again.
    if (mPanel == nullptr) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}
