/*
 * Steers the step between confirming a start and sending its request. The panel is hidden, the
 * recording choice may come up, and its answer returns as a word that either restores the panel or
 * starts the request. Derived classes supply the panel and the request itself.
 */
#include "menu/common/CMenuStartConfirm.h"

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "bridge/CRec.h"
#include "data/CSaveData.h"
#include "engine/base/Log.h"
#include "ui/common/CUIRecConfirm.h"
#include "ui/quest/CUIQuestConfirm.h"

CMenuStartConfirm::~CMenuStartConfirm() {
    Terminate();
}

// Releases the panel, so a derived class must store it in mPanel with a reference held. The
// pointers are nulled, so the destructor may run this again after an explicit call.
void CMenuStartConfirm::Terminate() {
    ReleaseRecConfirm();
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
}

void CMenuStartConfirm::ReleaseRecConfirm() {
    if (!mRecConfirm) return;
    mRecConfirm->Terminate();
    mRecConfirm->release();
    mRecConfirm = nullptr;
}

// Missing save data counts as the option being off, so recording is still offered. After the
// choice is shown, the request waits for HandleRecordingWord.
void CMenuStartConfirm::OfferRecordingThenStart() {
    const CRecST* recorder = CRecST::mpInstance;
    const tSaveData* save = tSaveData::Instance();
    const bool offer =
        recorder && recorder->isSupported() && !(save && save->IsOptionFlag(tSaveData::kOptionRecord));
    if (mPanel) mPanel->Show(false);
    if (offer && !mRecConfirm) {
        mRecConfirm = CUIRecConfirm::create(this);
        if (mRecConfirm) {
            mRecConfirm->retain();
            return;
        }
        eng::LogError("%s: the recording choice cannot be shown; the %s starts", mLogName, mStarted);
    }
    StartRequest();
}

bool CMenuStartConfirm::HandleRecordingWord(const std::string& word) {
    if (word == CUIRecConfirm::kWordClose) {
        ReleaseRecConfirm();
        if (mPanel) mPanel->Show(true);
    } else if (word == CUIRecConfirm::kWordBattle) {
        // The choice is only hidden here; it is released when the request fails or on Terminate.
        if (mRecConfirm && mRecConfirm->GetDialog()) mRecConfirm->GetDialog()->Show(false, true);
        if (mPanel) mPanel->Show(false);
        StartRequest();
    } else {
        return false;
    }
    return true;
}

void CMenuStartConfirm::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIQuestConfirm::kWordClose);
}

void CMenuStartConfirm::CallbackNetworkFailed() {
    if (mPanel) mPanel->Show(true);
    ReleaseRecConfirm();
    if (CRecST* recorder = CRecST::mpInstance) recorder->recCancel();
}
