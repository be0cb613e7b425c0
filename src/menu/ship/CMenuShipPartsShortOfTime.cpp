/*
 * Builds a gem-use confirm from the price held in the player's order data and turns the words it
 * answers with into scene changes. The node is the dialog's delegate: the dialog's answers arrive
 * in callbackMenu, and the back key is fed in there as a close word. The dialog is retained from
 * init until Terminate, which the destructor also runs.
 */
#include "menu/ship/CMenuShipPartsShortOfTime.h"

#include <cstring>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tUserShip.h"
#include "engine/base/Log.h"
#include "ui/common/CUIUseGemConfirmDialog.h"

namespace {
constexpr const char* kLogTag = "CMenuShipPartsShortOfTime";
}  // namespace

CMenuShipPartsShortOfTime::~CMenuShipPartsShortOfTime() {
    Terminate();
}

bool CMenuShipPartsShortOfTime::init() {
    if (!eng::Node::init()) return false;
    const tUserOrder* orders = tUserOrder::Instance();
    CUIUseGemConfirmDialog::tInitData data;
    data.mKind = CUIUseGemConfirmDialog::kKindShipParts;
    // Missing order data or a price of zero or less becomes 0, which keeps the unsigned cast from
    // wrapping: -5 would turn into 4294967291.
    data.mGemPrice = orders && orders->mShortenGem > 0 ? static_cast<uint32_t>(orders->mShortenGem) : 0;
    mGemDialog = CUIUseGemConfirmDialog::create(this, data);
    if (!mGemDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the gem confirm could not be made");
        return false;
    }
    mGemDialog->retain();
    return true;
}

void CMenuShipPartsShortOfTime::callbackMenu(const char* command) {
    if (!command) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    if (std::strcmp(command, CUIUseGemConfirmDialog::kWordClose) == 0) {
        // The extra reference keeps this node alive until the pop has returned, even if the scene
        // stack lets go of it.
        retain();
        scenes->_PopStable(nullptr);
        release();
    } else if (std::strcmp(command, CUIUseGemConfirmDialog::kWordUseGemOk) == 0) {
        retain();
        if (scenes->SearchScene(kListScene)) {
            scenes->_PopRepeatStable(kListScene, nullptr);
        } else {
            // Opened from elsewhere: popping to a missing list would empty the whole stack.
            eng::LogTagged(eng::LogLevel::Warning, kLogTag, "no order list below: only this screen goes");
            scenes->_PopStable(nullptr);
        }
        // The request is pushed after the pop; pushed first, it would sit above the list and be
        // popped with the rest.
        scenes->_State(kRequestScene, nullptr, true);
        release();
    }
}

void CMenuShipPartsShortOfTime::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIUseGemConfirmDialog::kWordClose);
}

// Clearing the pointer makes a second call, such as the destructor's, do nothing.
void CMenuShipPartsShortOfTime::Terminate() {
    if (!mGemDialog) return;
    mGemDialog->Terminate();
    mGemDialog->release();
    mGemDialog = nullptr;
}
