/*
 * Drives the choice of a base card and the materials that strengthen it. Here the panel owns the
 * choice: taps add cards to it or take the base away, and SynchronizeCardList copies its cards
 * into the helper's slots, sets the grey masks and redraws the grid marks. After a change to the
 * panel, the helper's base serial must be updated before synchronizing, because the base mark is
 * drawn from it. The power-up command copies base, materials, levels and cost into the shared
 * composite record and opens the confirm scene.
 */
#include "menu/card/CMenuCharaCardPowerUp.h"

#include <cstring>

#include "app/CSceneManager.h"
#include "data/tUserCard.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "ui/card/CUICharaCardList.h"
#include "ui/card/CUICharaPowerUpSelect.h"

namespace {
constexpr const char* kLogTag = "CMenuCharaCardPowerUp";
constexpr int kAllBits = ~0;
constexpr int kBaseAndMaterials = 0x028;
}  // namespace

CMenuCharaCardPowerUp::~CMenuCharaCardPowerUp() {
    if (mPowerUp) {
        // The panel was created with this object as its listener, so it is ended before the base
        // class destructor releases the card list.
        mPowerUp->Terminate();
        mPowerUp->release();
        mPowerUp = nullptr;
    }
}

bool CMenuCharaCardPowerUp::init() {
    if (!CMenuCharaCardSelectBase::init()) return false;
    mCardList->SetTouchBlockMask(kTouchBlockBase);
    CreatePowerUp();
    if (!mPowerUp) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the power-up panel could not be made");
        return false;
    }
    // Must follow CreatePowerUp: it calls the RefreshSelectUI override, which returns at once
    // without a panel.
    RefreshCard();
    return true;
}

void CMenuCharaCardPowerUp::CreatePowerUp() {
    mPowerUp = CUICharaPowerUpSelect::create(mLayer, this);
    // Keeps the panel for as long as this object lives; the destructor releases it.
    if (mPowerUp) mPowerUp->retain();
}

void CMenuCharaCardPowerUp::RefreshSelectUI() {
    if (!mPowerUp || !mCardList || !mDeckUtil) return;
    mPowerUp->SetStateBaseSelectWait();
    mCardList->SetTouchBlockMask(kTouchBlockBase);
    mDeckUtil->mBaseCardSerial = mPowerUp->GetBaseCardSlotId();
    SynchronizeCardList();
}

void CMenuCharaCardPowerUp::SynchronizeCardList() {
    if (!mPowerUp || !mDeckUtil) return;
    // The slots are emptied before the panel's cards are sought again, otherwise a card taken out
    // of the row would keep its slot and its material mark.
    mDeckUtil->ResetSerialCardSlotNo();
    mPowerUp->SeekSerialCards();
    // kRuleAnyDeck is also what lets the base class mark the chosen materials.
    SetMarkRules(kRuleAnyDeck | kRuleBase | kRuleLock | kRuleNew);
    SynchronizeBlackOutBit();
    CMenuCharaCardSelectBase::SynchronizeCardList(mGreyMask, mKeepBrightMask);
}

void CMenuCharaCardPowerUp::SynchronizeBlackOutBit() {
    if (!mPowerUp) return;
    // A full row is tested first, since nothing more can be added then: cards outside the base and
    // the materials turn grey.
    if (mPowerUp->IsFoodCardMax()) {
        mGreyMask = kAllBits & ~kBaseAndMaterials;
        mKeepBrightMask = kBaseAndMaterials;
    } else if (!mPowerUp->GetBaseCard()) {
        // While a base is awaited, item cards are greyed.
        mGreyMask = kCondNoEvolve | kCondItem;
        mKeepBrightMask = kCondBase;
    } else {
        // Cards in a deck or locked turn grey as materials. The base is exempt: a base that is
        // itself in a deck has both kCondDeck and kCondBase, and the keep-bright mask wins.
        mGreyMask = kCondDeck | kCondLock | 0x004;
        mKeepBrightMask = kCondBase;
    }
}

void CMenuCharaCardPowerUp::RefreshCardMark() {
    // The cards on the panel follow the icon of the new sort order, and the grid is redrawn with
    // the masks already computed.
    if (mPowerUp) mPowerUp->SetCardLeftTopIconType(GetSortLeftTopIconType());
    CMenuCharaCardSelectBase::SynchronizeCardList(mGreyMask, mKeepBrightMask);
}

void CMenuCharaCardPowerUp::callbackCharaCardSerial(const char*, int index, int serial) {
    // Slot index and serial go straight to the helper, which is asked for them again when marks
    // are drawn and the record is filled.
    if (mDeckUtil) mDeckUtil->SetSerialCardSlotNo(index, serial);
}

void CMenuCharaCardPowerUp::callbackScrollCardListByUnique(const char* command) {
    if (!command || std::strcmp(command, kWordCardPush) != 0 || !mCardList || !mPowerUp || !mDeckUtil) return;
    const int serial = mCardList->GetSelectSlot();
    // A tap on the base itself removes it and returns to waiting for one.
    if (serial == mPowerUp->GetBaseCardSlotId()) {
        mPowerUp->SetStateBaseSelectWait();
        mCardList->SetTouchBlockMask(kTouchBlockBase);
    } else {
        tUserCardOne* owned = mDeckUtil->GetCardData(serial);
        CCard* card = owned ? CCard::create(owned, false, false) : nullptr;
        if (!card) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "card serial %d cannot be shown: not taken",
                           serial);
        } else {
            // The same call serves the first card, which becomes the base, and the later ones,
            // which become materials; the panel tells them apart.
            mPowerUp->AddCard(card, GetSortLeftTopIconType());
        }
        mCardList->SetTouchBlockMask(kTouchBlockFood);
    }
    mCardList->ResetSelectSlot();
    // Read back after the panel has handled the tap, so it is right whether the base was set,
    // removed or left as it was.
    mDeckUtil->mBaseCardSerial = mPowerUp->GetBaseCardSlotId();
    SynchronizeCardList();
}

void CMenuCharaCardPowerUp::callbackMenuByUnique(const char* command) {
    if (!command || !mPowerUp || !mDeckUtil || !mCardList) return;
    if (std::strcmp(command, CUICharaPowerUpSelect::kWordCardPush) == 0) {
        mDeckUtil->mBaseCardSerial = mPowerUp->GetBaseCardSlotId();
        mCardList->SetTouchBlockMask(kTouchBlockBase);
        SynchronizeCardList();
    } else if (std::strcmp(command, CUICharaPowerUpSelect::kWordPowerUp) == 0) {
        SceneChangeToPowerUpCofirm();
    }
}

void CMenuCharaCardPowerUp::SceneChangeToPowerUpCofirm() {
    tCompositeData* record = tCompositeData::Instance();
    if (!record || !mDeckUtil || !mPowerUp) return;
    *record = tCompositeData();
    record->mBaseSerial = mDeckUtil->mBaseCardSerial;
    record->mViewValue[tCompositeData::kLevelBefore] = static_cast<int32_t>(mPowerUp->GetLevelBefore());
    record->mViewValue[tCompositeData::kLevelAfter] = static_cast<int32_t>(mPowerUp->GetLevelAfter());
    // Has to run before the loop, which reads the rarities it looks up for the filled slots.
    mDeckUtil->SeekSerialFoodCardRare();
    for (int i = 0; i < tCompositeData::kFoodNum; ++i) {
        record->mFoodSerial[static_cast<size_t>(i)] = mDeckUtil->GetSerialSlotNo(static_cast<unsigned>(i));
        record->mFoodRare[static_cast<size_t>(i)] = mDeckUtil->GetSerialRare(static_cast<unsigned>(i));
    }
    record->mCost = static_cast<int32_t>(mPowerUp->GetCost());
    const tUserStatus* status = tUserStatus::Instance();
    record->mMoneyBefore = status ? status->mMoney : 0;
    // If the base is not in the box, the skill, passive and experience values keep the defaults of
    // the fresh record.
    if (const tUserCardOne* base = mDeckUtil->GetCardData(record->mBaseSerial)) {
        record->mViewValue[tCompositeData::kSkillLevelBefore] = base->mSkillLevel;
        record->mViewValue[tCompositeData::kPassiveLevelBefore] = base->mPassiveLevel;
        // The count-up of the result starts where the card was.
        record->mViewValue[tCompositeData::kExpBefore] = base->mExp;
    }
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kConfirmKey, nullptr, true);
}
