/*
 * Shows one card in a detail panel and turns the panel's command words into lock changes and the
 * exit from the scene. The parameter object goes through create to init, which builds the panel
 * from an owned card when there is one, otherwise from an id with its levels. Both objects stay
 * retained until Terminate. The back key sends the panel's own close word to callbackMenu, so both
 * ways out share the lock comparison and the mClosing guard.
 */
#include "menu/card/CMenuCharactorDetail.h"

#include <cstring>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tUserCard.h"
#include "engine/base/Log.h"
#include "ui/card/CUICharaCardDetail.h"

CMenuCharactorDetail::CDetailData* CMenuCharactorDetail::CDetailData::create(
    const std::string& cardId, uint32_t level, tUserCardOne* userCard, bool lockButton, bool isNew,
    uint32_t skillLevel, uint32_t passiveLevel) {
    CDetailData* data = eng::MakeAutoreleased<CDetailData>();
    data->mCardId = cardId;
    data->mLevel = level;
    // Kept as a bare pointer with no reference taken, so the owned card must outlive the pop-up,
    // which reads and writes its lock.
    data->mUserCard = userCard;
    data->mLockButton = lockButton ? 1 : 0;
    data->mIsNew = isNew ? 1 : 0;
    data->mSkillLevel = skillLevel;
    data->mPassiveLevel = passiveLevel;
    return data;
}

CMenuCharactorDetail* CMenuCharactorDetail::create(CDetailData* data) {
    return eng::MakeInitialized<CMenuCharactorDetail>(
        [data](CMenuCharactorDetail* detail) { return detail->init(data); });
}

CMenuCharactorDetail::~CMenuCharactorDetail() {
    Terminate();
}

bool CMenuCharactorDetail::init(CDetailData* data) {
    if (!eng::Node::init()) return false;
    if (!data) {
        eng::LogError("CMenuCharactorDetail: made without its data");
        return false;
    }
    mData = data;
    mData->retain();
    if (data->mUserCard) {
        mPanel = CUICharaCardDetail::create(this, data->mUserCard, data->mIsNew != 0);
        if (mPanel) mPanel->SetLockButton(true, data->mUserCard->mIsLock, data->mLockButton != 0);
        // Closing compares against this value: a card unlocked at opening and toggled twice is
        // unlocked again, so the box is not marked.
        mLockAtOpen = data->mUserCard->mIsLock;
    } else {
        mPanel = CUICharaCardDetail::create(this, data->mCardId.c_str(), data->mLevel, data->mIsNew != 0,
                                            data->mSkillLevel, data->mPassiveLevel);
        if (mPanel) mPanel->SetLockButton(false, false, false);
    }
    if (!mPanel) {
        eng::LogError("CMenuCharactorDetail: the detail could not be made");
        return false;
    }
    mPanel->retain();
    CAppSound::PlaySE(kSoundSelect, false);
    return true;
}

void CMenuCharactorDetail::callbackMenu(const char* command) {
    if (!command || !mData) return;
    tUserCardOne* card = mData->mUserCard;
    if (std::strcmp(command, CUICharaCardDetail::kWordLock) == 0) {
        if (!card || !mData->mLockButton) return;
        card->mIsLock = !card->mIsLock;
        if (mPanel) mPanel->SetLockButton(true, card->mIsLock, true);
    } else if (std::strcmp(command, CUICharaCardDetail::kWordClose) == 0) {
        // A close and the back key in the same frame pop once.
        if (mClosing) return;
        mClosing = true;
        if (card && card->mIsLock != mLockAtOpen) {
            if (tUserCard* box = tUserCard::Instance()) box->mIsDeckChanged = true;
        }
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    }
}

void CMenuCharactorDetail::KeyBackClicked() {
    if (!mPanel || mPanel->IsBusy()) return;
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUICharaCardDetail::kWordClose);
}

void CMenuCharactorDetail::Terminate() {
    // Each pointer is cleared after its release, so the destructor can run this again after an
    // explicit Terminate without releasing twice.
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
    if (mData) {
        mData->release();
        mData = nullptr;
    }
}
