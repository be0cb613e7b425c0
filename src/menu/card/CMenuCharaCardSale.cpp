/*
 * Drives the choice of cards to sell. There is no base card: each tap that yields a card goes to
 * the panel's sale row, after which SynchronizeCardList copies the row into the helper's slots,
 * sets the masks and redraws the grid marks. The sale command copies the row and its proceeds into
 * the shared composite record and opens the confirm scene.
 */
#include "menu/card/CMenuCharaCardSale.h"

#include <cstring>

#include "app/CSceneManager.h"
#include "data/tUserCard.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "ui/card/CUICharaCardList.h"
#include "ui/card/CUICharaSaleSelect.h"

namespace {
constexpr const char* kLogTag = "CMenuCharaCardSale";
constexpr int kAllBits = ~0;
}  // namespace

CMenuCharaCardSale::~CMenuCharaCardSale() {
    if (mSale) {
        // The panel reports to this object, so it is ended here, ahead of the card list in the
        // base class.
        mSale->Terminate();
        mSale->release();
        mSale = nullptr;
    }
}

bool CMenuCharaCardSale::init() {
    if (!CMenuCharaCardSelectBase::init()) return false;
    mCardList->SetTouchBlockMask(kTouchBlock);
    CreateSale();
    if (!mSale) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the sale panel could not be made");
        return false;
    }
    // Needs the panel, because the RefreshSelectUI override it calls gives up without one.
    RefreshCard();
    return true;
}

void CMenuCharaCardSale::CreateSale() {
    mSale = CUICharaSaleSelect::create(mLayer, this);
    if (mSale) mSale->retain();
}

void CMenuCharaCardSale::RefreshSelectUI() {
    if (!mSale || !mCardList) return;
    // Empties the sale row, so a refresh of the card box also drops the earlier choice.
    mSale->PurgeAllCard();
    mCardList->SetTouchBlockMask(kTouchBlock);
    SynchronizeCardList();
}

void CMenuCharaCardSale::SynchronizeCardList() {
    if (!mSale || !mDeckUtil) return;
    // Clearing first keeps cards that have left the row from holding on to a slot, and with it
    // their order number.
    mDeckUtil->ResetSerialCardSlotNo();
    mSale->SeekSerialCards();
    SetMarkRules(kRuleAnyDeck | kRuleLock | kRuleNew);
    SynchronizeBlackOutBit();
    CMenuCharaCardSelectBase::SynchronizeCardList(mGreyMask, mKeepBrightMask);
}

void CMenuCharaCardSale::SynchronizeBlackOutBit() {
    if (!mSale) return;
    // With a full row any condition greys a card; before that, being locked or in a deck is
    // enough. Cards already in the row stay bright in both cases through kCondMaterial.
    mGreyMask = mSale->IsFoodCardMax() ? kAllBits : (kCondDeck | kCondLock | 0x004);
    mKeepBrightMask = kCondMaterial;
}

void CMenuCharaCardSale::RefreshCardMark() {
    // Only the icons and marks depend on the sort order, so the row is not read again.
    if (mSale) mSale->SetCardLeftTopIconType(GetSortLeftTopIconType());
    CMenuCharaCardSelectBase::SynchronizeCardList(mGreyMask, mKeepBrightMask);
}

void CMenuCharaCardSale::callbackCharaCardSerial(const char*, int index, int serial) {
    if (mDeckUtil) mDeckUtil->SetSerialCardSlotNo(index, serial);
}

void CMenuCharaCardSale::callbackScrollCardListByUnique(const char* command) {
    if (!command || std::strcmp(command, kWordCardPush) != 0 || !mCardList || !mSale || !mDeckUtil) return;
    const int serial = mCardList->GetSelectSlot();
    tUserCardOne* owned = mDeckUtil->GetCardData(serial);
    CCard* card = owned ? CCard::create(owned, false, false) : nullptr;
    if (!card) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "card serial %d cannot be shown: not taken", serial);
    } else {
        // A second tap on a card of the row takes the same path; there is no separate branch for
        // removal here.
        mSale->AddCard(card, GetSortLeftTopIconType());
    }
    mCardList->SetTouchBlockMask(kTouchBlock);
    mCardList->ResetSelectSlot();
    SynchronizeCardList();
}

void CMenuCharaCardSale::callbackMenuByUnique(const char* command) {
    if (command && std::strcmp(command, CUICharaSaleSelect::kWordSale) == 0) SceneChangeToSaleCofirm();
}

void CMenuCharaCardSale::SceneChangeToSaleCofirm() {
    tCompositeData* record = tCompositeData::Instance();
    if (!record || !mDeckUtil || !mSale) return;
    *record = tCompositeData();
    // Looks up the rarities that the loop below copies, so it must come first.
    mDeckUtil->SeekSerialFoodCardRare();
    for (int i = 0; i < tCompositeData::kFoodNum; ++i) {
        record->mFoodSerial[static_cast<size_t>(i)] = mDeckUtil->GetSerialSlotNo(static_cast<unsigned>(i));
        record->mFoodRare[static_cast<size_t>(i)] = mDeckUtil->GetSerialRare(static_cast<unsigned>(i));
    }
    // The cost field carries the money gained by the sale on this path, not a price to pay.
    record->mCost = static_cast<int32_t>(mSale->GetGainMoney());
    const tUserStatus* status = tUserStatus::Instance();
    record->mMoneyBefore = status ? status->mMoney : 0;
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kConfirmKey, nullptr, true);
}
