/*
 * Shows a confirm panel and, once the player answers, runs a short sequence of states, one per
 * frame, that may open the device browser and then pops the scene. callbackMenu pushes the states
 * in reverse order onto a small stack, and update runs the current one, which pops itself to
 * uncover the next. From the answer on, the game speed is zero and a blocking dialog is up.
 * EndState closes that dialog, and Terminate gives the speed back.
 */
#include "menu/etc/CMenuEtcBrowser.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSpeed.h"
#include "app/CSceneManager.h"
#include "bridge/Browser.h"
#include "bridge/CJavaAccessor.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/etc/CUIEtcBrowser.h"

CMenuEtcBrowser::CInitData* CMenuEtcBrowser::CInitData::create(int32_t index, const std::string& text) {
    CInitData* data = eng::MakeAutoreleased<CInitData>();
    data->mIndex = index;
    data->mText = text;
    return data;
}

CMenuEtcBrowser* CMenuEtcBrowser::create(CInitData* data) {
    return eng::MakeInitialized<CMenuEtcBrowser>([data](CMenuEtcBrowser* menu) { return menu->init(data); });
}

CMenuEtcBrowser::~CMenuEtcBrowser() {
    Terminate();
}

bool CMenuEtcBrowser::init(CInitData* data) {
    if (!eng::Node::init()) return false;
    if (data == nullptr) {
        eng::LogError("CMenuEtcBrowser: entered without its parameter");
        return false;
    }
    mData = data;
    // Balanced by the release in Terminate, as is the panel's retain below.
    mData->retain();
    mUILayer = eng::ui::TouchGroup::create();
    addChild(mUILayer);
    mPanel = CUIEtcBrowser::create(mUILayer, this, static_cast<CUIEtcBrowser::eSITE>(data->mIndex));
    if (mPanel == nullptr) {
        eng::LogError("CMenuEtcBrowser: the browser confirm could not be made");
        return false;
    }
    mPanel->retain();
    scheduleUpdate();
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        // Made hidden in advance; callbackMenu shows it once an answer has come.
        mBlockDialog = dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal);
        dialogs->show(mBlockDialog, false, false);
    }
    return true;
}

void CMenuEtcBrowser::update(float) {
    // No state is set until the player answers, so the frames before that do nothing.
    if (mState == nullptr) return;
    // EndState pops the scene, which may release this node before the state returns.
    retain();
    (this->*mState)();
    release();
}

// The last state pushed runs first. For the open word the pushes are EndState, ToBrowserState and
// three WaitStates, so frames 1 to 3 wait, frame 4 opens the browser and frame 5 pops the scene.
// For the close word frame 4 already pops it.
void CMenuEtcBrowser::callbackMenu(const char* command) {
    mSavedSpeed = CAppSpeed::Speed();
    mSpeedSaved = true;
    CAppSpeed::Speed(0.0f);
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->show(mBlockDialog, true, true);
    const std::string word = command != nullptr ? command : "";
    bool pushing = true;
    if (word == CUIEtcBrowser::kWordClose) {
        pushing = PushState(&CMenuEtcBrowser::EndState);
    } else if (word == CUIEtcBrowser::kWordOpen) {
        pushing = PushState(&CMenuEtcBrowser::EndState) && PushState(&CMenuEtcBrowser::ToBrowserState);
    }
    for (int i = 0; pushing && i < kWaitFrames; ++i) pushing = PushState(&CMenuEtcBrowser::WaitState);
}

void CMenuEtcBrowser::ReInitialize() {
    if (mPanel != nullptr) mPanel->ReInitialize();
}

void CMenuEtcBrowser::Terminate() {
    // Terminate is reached from the owner and again from the destructor; the flag keeps the second
    // call from setting the game speed again.
    if (mTerminated) return;
    mTerminated = true;
    if (mPanel != nullptr) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
    if (mData != nullptr) {
        mData->release();
        mData = nullptr;
    }
    CAppModalUIManager::Close(mBlockDialog);
    // Without an answer mSavedSpeed is still its initial 0, and restoring it would stop the game.
    if (mSpeedSaved) CAppSpeed::Speed(mSavedSpeed);
    mState = nullptr;
    mStateCount = 0;
}

// The current state lives outside the array, so the first push onto an idle node uses no slot. The
// open sequence of five states takes four of the seven slots.
bool CMenuEtcBrowser::PushState(State state) {
    if (mStateCount >= kStateStackSize) return false;
    if (mState != nullptr) mStates[mStateCount++] = mState;
    mState = state;
    return true;
}

void CMenuEtcBrowser::PopState() {
    mState = mStateCount > 0 ? mStates[--mStateCount] : nullptr;
}

void CMenuEtcBrowser::WaitState() {
    PopState();
}

void CMenuEtcBrowser::ToBrowserState() {
    if (mData != nullptr) {
        // With kIndexAddress, or without a panel, the text of the data is the address; otherwise
        // the panel supplies the address of its site.
        const bool address = mData->mIndex == CInitData::kIndexAddress || mPanel == nullptr;
        const std::string url = address ? mData->mText : mPanel->GetURL();
        // A given address comes from the server's notice text: only web pages go to the browser.
        if (address && !CJavaAccessor::IsWebAddress(url.c_str())) {
            eng::LogTagged(eng::LogLevel::Warning, "CMenuEtcBrowser",
                           "\"%s\" is not an http or https address: the browser is not opened", url.c_str());
        } else {
            Browser::Open(url.c_str());
        }
    }
    // Popped whether or not the browser was opened, so EndState follows on the next frame.
    PopState();
}

void CMenuEtcBrowser::EndState() {
    CAppModalUIManager::Close(mBlockDialog);
    // The state goes before the scene: popping the scene terminates this node.
    PopState();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}
