/*
 * Drives the construction editor's screen from preload to exit. init starts a chain of callbacks:
 * the layouts load, then the pictures of the chosen deck's parts, then the four panels are built
 * and the deck's parts go into the edit view. A step with nothing to load calls the next one
 * directly. After that the class mostly passes calls between the panels, checking them for null
 * because a panel that failed to build is only logged. mIsChanged decides in PushEnd whether the
 * deck is written.
 */
#include "constract/CConstractRoot.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/CAppCall.h"
#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "constract/CConstractEdit.h"
#include "constract/CConstractLeftTab.h"
#include "constract/CConstractRightTab.h"
#include "constract/CConstractSlideMenu.h"
#include "data/CTextureLoader.h"
#include "data/tPartsParam.h"
#include "data/tUserShip.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"

namespace {

constexpr const char* kLogTag = "CConstractRoot";
constexpr const char* kSeSelect = "Sound/se/SE_SELECT.mp3";
constexpr const char* kSeSetParts = "Sound/se/SE_SET_PARTS.mp3";
const char* kLayouts[] = {CConstractEdit::kLayoutFile, CConstractSlideMenu::kLayoutFile,
                          CConstractRightTab::kLayoutFile, CConstractLeftTab::kLayoutFile};

// Terminate runs while the panel is still alive, then the release pairs with the retain made at
// the build. Clearing the member through the reference makes a second teardown do nothing.
template <class T>
void Drop(T*& panel) {
    if (!panel) return;
    panel->Terminate();
    panel->release();
    panel = nullptr;
}

}  // namespace

const char* const CConstractRoot::gShipElementIconNames[kElementIconCount + 1] = {
    "zk00_part.png", "zk01_part.png", "zk02_part.png", "zk03_part.png", "zk04_part.png", "zk05_part.png",
    "zk06_part.png", "zk07_part.png", "zk08_part.png", "zk09_part.png", "zk10_part.png", nullptr};

CConstractRoot::~CConstractRoot() {
    Terminate();
}

bool CConstractRoot::init() {
    if (!eng::ui::TouchGroup::init()) return false;
    // -1 means no deck yet. If ReInitialize picks one before the loading ends, the later steps
    // read it from here.
    mDeckNo = -1;
    AsyncLoadShipTex_Json();
    return true;
}

void CConstractRoot::Terminate() {
    Drop(mEdit);
    Drop(mLeftTab);
    Drop(mRightTab);
    Drop(mSlideMenu);
    RemoveLoader();
}

// The loader is held both by its parent and by the retain in AsyncLoadShipTex_Json, so it takes
// the removal and the release to let it go.
void CConstractRoot::RemoveLoader() {
    if (!mLoader) return;
    mLoader->Terminate();
    mLoader->removeFromParentAndCleanup(true);
    mLoader->release();
    mLoader = nullptr;
}

void CConstractRoot::update(float dt) {
    if (mEdit) mEdit->Update(dt);
    if (mSlideMenu) mSlideMenu->Update(dt);
}

void CConstractRoot::AsyncLoadShipTex_Json() {
    mPhase = kPhaseJson;
    auto* done =
        eng::CallFunc::create(this, eng::CallFuncSelector(&CConstractRoot::CallbackFinishLoadTex_Json));
    mLoader = CTextureLoader::create(kLayouts, static_cast<unsigned>(std::size(kLayouts)), true, done);
    if (!mLoader) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout loader cannot be made");
        CallbackFinishLoadTex_Json();
        return;
    }
    mLoader->retain();
    addChild(mLoader);
}

void CConstractRoot::CallbackFinishLoadTex_Json() {
    if (CAppCall* calls = CAppCall::mpInstance) {
        calls->RegistOnce(
            eng::CallFunc::create(this, eng::CallFuncSelector(&CConstractRoot::AsyncLoadShipTex_PartsTex)));
    } else {
        AsyncLoadShipTex_PartsTex();
    }
}

void CConstractRoot::AsyncLoadShipTex_PartsTex() {
    const tUserShip* ships = tUserShip::Instance();
    const tUserShipOne* deck = mDeckNo >= 0 && ships ? ships->Find(mDeckNo) : nullptr;
    // With an empty list the loop below would queue nothing and the final callback would never
    // come, so this case goes straight to the build.
    if (!deck || deck->mPartsList.empty() || !mLoader) {
        CallbackFinishLoadTex_PartsTex();
        return;
    }
    mPhase = kPhasePartsTex;
    for (size_t i = 0; i < deck->mPartsList.size(); ++i) {
        const tPartsParam* record = tPartsParam::Find(deck->mPartsList[i].mPartsId.c_str());
        const std::string path =
            std::string("parts/") + (record && record->Picture() ? record->Picture() : "") + ".png";
        // Only the last texture carries the callback: with three parts, i = 0 and 1 pass null and
        // i = 2 passes it. A part without a record is queued all the same, so the callback is not
        // lost when that part is the last.
        eng::CallFunc* done =
            i + 1 == deck->mPartsList.size()
                ? eng::CallFunc::create(
                      this, eng::CallFuncSelector(&CConstractRoot::CallbackFinishLoadTex_PartsTex))
                : nullptr;
        mLoader->AddTexture(path.c_str(), done);
    }
}

void CConstractRoot::CallbackFinishLoadTex_PartsTex() {
    if (mPhase == kPhaseBuilt) return;
    mEdit = CConstractEdit::create(this);
    if (mEdit) mEdit->retain();
    mLeftTab = CConstractLeftTab::create(this);
    if (mLeftTab) mLeftTab->retain();
    mRightTab = CConstractRightTab::create(this);
    if (mRightTab) mRightTab->retain();
    mSlideMenu = CConstractSlideMenu::create(this);
    if (mSlideMenu) mSlideMenu->retain();
    if (!mEdit || !mLeftTab || !mRightTab || !mSlideMenu)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "a panel of the editor could not be made");
    InitializeLeftTab();
    InitializeSlideMenu();
    InitializeEdit();
    // Cleared after the deck is loaded, because a PartsFocus(true) during the load would have set
    // it.
    mIsChanged = false;
    mPhase = kPhaseBuilt;
    scheduleUpdate();
    if (CFadeST* fade = CFadeST::mpInstance)
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    RemoveLoader();
}

void CConstractRoot::InitializeLeftTab() {
    if (mLeftTab) mLeftTab->SetFocusMode(false);
}

void CConstractRoot::InitializeSlideMenu() {
    if (!mSlideMenu) return;
    // The rows have to exist first: InitPushEventAll hooks the callbacks only to buttons that are
    // already in the lists.
    mSlideMenu->LoadUserPartsData(0);
    mSlideMenu->InitPushEventAll(this, eng::CallFuncOSelector(&CConstractRoot::CallbackPratsPush),
                                 eng::CallFuncOSelector(&CConstractRoot::CallbackMenuMove),
                                 eng::CallFuncOSelector(&CConstractRoot::CallbackMenuCancel));
}

void CConstractRoot::InitializeEdit() {
    LoadShipData();
}

// The loaded figures are read after the last part is in, so they describe the whole deck. Without
// an edit view they are all 0.
void CConstractRoot::LoadShipData() {
    const tUserShip* ships = tUserShip::Instance();
    const tUserShipOne* deck = mDeckNo >= 0 && ships ? ships->Find(mDeckNo) : nullptr;
    if (deck && mEdit) {
        // A copy: adding parts may not touch the player data, but the list must not move under us.
        const std::vector<tUserShipParts> parts = deck->mPartsList;
        for (const tUserShipParts& part : parts)
            mEdit->AddParts(part.mPartsId.c_str(), eng::Point(part.mX, part.mY), part.mFlag);
    }
    mLoadedHp = GetCurrentHp();
    mLoadedDef = GetCurrentDef();
    // The sums above went to the status display before the loaded values were known.
    if (mEdit) mEdit->CreateTempAndDelegate(true);
    mLoadedElement = GetCurrentElement();
}

void CConstractRoot::SaveShipData() {
    if (!mEdit) return;
    mEdit->CreateWork(true).toUserData(mEdit->GetBaseOrigin());
}

// Brings the editor in line with the deck chosen in tUserShip. Before the panels exist this does
// little more than record the deck number, which the build then loads; later it resets the edit
// view and loads the new deck at once. Without a tUserShip the choice is -1, which adds no parts.
void CConstractRoot::ReInitialize(eng::Ref* param) {
    if (dynamic_cast<CReInitParam*>(param)) return;
    const tUserShip* ships = tUserShip::Instance();
    const int32_t chosen = ships ? ships->mEditDeckNo : -1;
    if (chosen != mDeckNo) {
        mDeckNo = chosen;
        if (mEdit) mEdit->SetDefault();
        LoadShipData();
        mIsChanged = false;
    }
    // The same deck keeps what is on the area, and its changes stay unsaved until saved.
}

void CConstractRoot::CallbackPratsPush(eng::Ref*) {
    CAppSound::PlaySE(kSeSelect, false);
}

// Follows the finger that holds a palette row. While the palette is open, nothing is added until
// the finger reaches the add threshold: with a threshold x of 240, a move to 250 does nothing,
// while one to 240 adds the part named by the button, begins its drag and closes the palette. From
// then on each move goes to that part through mDragIndex.
void CConstractRoot::CallbackMenuMove(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button || !mSlideMenu || !mEdit) return;
    button->setHighlighted(true);
    const eng::Point p = button->getTouchMovePos();
    if (mSlideMenu->IsOpening()) {
        if (mIsPalletDrag) {
            mEdit->PratsMoving(mDragIndex, p);
        } else if (p.x <= mSlideMenu->GetAddThreshold().x) {
            mDragIndex = mEdit->AddParts(button->getName().c_str());
            if (mDragIndex < 0) return;
            mIsPalletDrag = true;
            mEdit->PratsMoveBegan(mDragIndex, p);
            mSlideMenu->Close();
        }
    } else {
        mEdit->PratsMoving(mDragIndex, p);
    }
}

void CConstractRoot::CallbackMenuCancel(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button || !mSlideMenu || !mEdit) return;
    button->setHighlighted(false);
    // The drop comes before Open, because opening takes the focus off and dims the palette rows
    // from the work set, and both should act on the part where it was dropped.
    mEdit->PratsMoveEnd(mDragIndex, button->getTouchEndPos());
    mSlideMenu->Open();
    if (mIsPalletDrag) {
        CAppSound::PlaySE(kSeSetParts, false);
        mIsPalletDrag = false;
    }
}

// Any focus counts as a change, even when the part is then left where it was, and losing the focus
// does not take the mark back.
void CConstractRoot::PartsFocus(bool focused) {
    if (focused) mIsChanged = true;
    if (mLeftTab) mLeftTab->SetFocusMode(focused);
}

void CConstractRoot::PushFix() {
    if (mEdit) mEdit->FocusFix();
}

void CConstractRoot::PushErase() {
    if (mEdit) mEdit->FocusDelete();
}

void CConstractRoot::PushReset() {
    if (mEdit) mEdit->SetDefault();
}

void CConstractRoot::AddZoomLevel() {
    if (mEdit) mEdit->AddZoomLevel();
}

void CConstractRoot::SlideOpen() {
    if (mEdit) mEdit->FocusOff();
}

const tShipPartsSet& CConstractRoot::CreateWork(bool force) {
    static const tShipPartsSet kEmpty;
    return mEdit ? mEdit->CreateWork(force) : kEmpty;
}

uint32_t CConstractRoot::GetCurrentHp() {
    return mEdit ? static_cast<uint32_t>(mEdit->CreateTempAndDelegate(false).mHp) : 0;
}

uint32_t CConstractRoot::GetCurrentDef() {
    return mEdit ? static_cast<uint32_t>(mEdit->CreateTempAndDelegate(false).mHardness) : 0;
}

int32_t CConstractRoot::GetCurrentElement() const {
    return mEdit ? mEdit->GetElement() : 0;
}

bool CConstractRoot::IsCaution() const {
    return mEdit && mEdit->IsCaution();
}

// Leaving with save but without changes goes the same way as leaving without save: nothing is
// written and the deck selection opens.
void CConstractRoot::PushEnd(bool save) {
    if (save && mIsChanged) {
        SaveShipData();
        CallbackFinishFade_Save();
    } else {
        CallbackFinishFade_NoSave();
    }
}

void CConstractRoot::CallbackFinishFade_Save() {
    // Only the server's answer makes the save real; the edits stay marked until then.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kSaveScene, nullptr, true);
}

void CConstractRoot::CallbackFinishFade_NoSave() {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kDeckSelectScene, nullptr, true);
}
