/*
 * Shows one tutorial picture as the close button of a modal dialog and ignores taps on it for the
 * first second. create runs init, which opens the dialog and hooks the button to windowClose;
 * update counts the open time that windowClose checks before it pops the scene. Destruction goes
 * through terminate, which gives up the dialog and the texture. A file-wide busy flag spans
 * construction to destruction.
 */
#include "app/CTutorial.h"

#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppSpeed.h"
#include "app/CSceneManager.h"
#include "data/CSaveData.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIControls.h"

namespace {

// Indexed by tutorial number. Numbers 1 to 29 show the picture numbered one lower, 0 shares tuto00
// with 1, and 30 reuses tuto23, the picture of 24.
const char* const kPictures[CTutorial::kTutorialCount] = {
    "UI/tutorial/tuto00.png", "UI/tutorial/tuto00.png", "UI/tutorial/tuto01.png", "UI/tutorial/tuto02.png",
    "UI/tutorial/tuto03.png", "UI/tutorial/tuto04.png", "UI/tutorial/tuto05.png", "UI/tutorial/tuto06.png",
    "UI/tutorial/tuto07.png", "UI/tutorial/tuto08.png", "UI/tutorial/tuto09.png", "UI/tutorial/tuto10.png",
    "UI/tutorial/tuto11.png", "UI/tutorial/tuto12.png", "UI/tutorial/tuto13.png", "UI/tutorial/tuto14.png",
    "UI/tutorial/tuto15.png", "UI/tutorial/tuto16.png", "UI/tutorial/tuto17.png", "UI/tutorial/tuto18.png",
    "UI/tutorial/tuto19.png", "UI/tutorial/tuto20.png", "UI/tutorial/tuto21.png", "UI/tutorial/tuto22.png",
    "UI/tutorial/tuto23.png", "UI/tutorial/tuto24.png", "UI/tutorial/tuto25.png", "UI/tutorial/tuto26.png",
    "UI/tutorial/tuto27.png", "UI/tutorial/tuto28.png", "UI/tutorial/tuto23.png", "UI/tutorial/gch_guide.png",
};

// One flag for all popups, not a count: the destructor of any of them clears it.
bool gBusy = false;

}  // namespace

CTutorial::CTutorialParam* CTutorial::CTutorialParam::create(int nTutorial, bool markSeen) {
    auto* param = new CTutorialParam;
    param->mTutorial = nTutorial;
    param->mMarkSeen = markSeen;
    param->autorelease();
    return param;
}

const char* CTutorial::GetPicture(int nTutorial) {
    return nTutorial >= 0 && nTutorial < kTutorialCount ? kPictures[nTutorial] : nullptr;
}

CTutorial* CTutorial::create(CTutorialParam* param) {
    auto* popup = new CTutorial;
    if (!popup->init(param)) {
        // Drops the only reference, so the destructor runs at once and clears the busy flag the
        // constructor set.
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

CTutorial::CTutorial() {
    gBusy = true;
}

CTutorial::~CTutorial() {
    terminate();
    gBusy = false;
}

bool CTutorial::init(CTutorialParam* param) {
    if (!eng::Node::init()) return false;
    if (!param || !GetPicture(param->mTutorial)) {
        eng::LogError("CTutorial: no tutorial %d", param ? param->mTutorial : -1);
        return false;
    }
    // Set only after the checks: with a refused param it stays -1, for which GetPicture is null,
    // so terminate drops no texture.
    mTutorial = param->mTutorial;
    if (CAppModalUIManager* manager = CAppModalUIManager::mpInstance) {
        mDialog = manager->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    if (mDialog) {
        if (eng::ui::Button* close = mDialog->GetButtonInstance(CAppModalUI2::kButtonClose)) {
            close->ignoreContentAdaptWithSize(true);
        }
        const char* picture = GetPicture(mTutorial);
        mDialog->SetButtonTextrue(CAppModalUI2::kButtonClose, picture, picture, nullptr);
        mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                    eng::CallFuncOSelector(&CTutorial::windowClose));
    } else {
        eng::LogError("CTutorial: the tutorial dialog could not be opened");
    }
    scheduleUpdate();
    // Marked when the popup opens, not when the player closes it.
    if (param->mMarkSeen) {
        if (tSaveData* save = tSaveData::Instance()) save->SetTutorialFlag(mTutorial);
    }
    return true;
}

void CTutorial::update(float dt) {
    mOpenTime += CAppSpeed::IsSpeedZero() ? kFrameAtSpeedZero : dt;
    // Snaps to exactly kCloseDelay, so windowClose can compare without a tolerance. At 1/60 s a
    // frame, frame 59 gives about 0.983 and stays locked, while frame 60 passes the threshold of
    // about 0.9917.
    if (mOpenTime >= kCloseDelay - kCloseDelayTolerance) mOpenTime = kCloseDelay;
}

void CTutorial::windowClose(eng::Ref* sender) {
    if (mOpenTime < kCloseDelay) return;
    CAppSound::PlaySE(kCloseSound, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CTutorial::terminate() {
    CAppModalUIManager* manager = CAppModalUIManager::mpInstance;
    if (!manager) return;
    // The dialog goes first because its button shows the picture whose texture is dropped below.
    manager->DestroyModalUI(mDialog);
    mDialog = nullptr;
    if (const char* picture = GetPicture(mTutorial))
        eng::TextureCache::instance().removeTextureForKey(picture);
}

bool CTutorial::IsBusy() {
    return gBusy;
}
