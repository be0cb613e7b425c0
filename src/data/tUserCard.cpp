/*
 * Holds and looks up the player's cards, the power-up selection and the card collection bits. The
 * three Instance functions return pointers into the one CUserData object, or null while it does
 * not exist, so callers must test the result. Cards are found by a linear search on the serial,
 * and deck positions are reached through an index clamped to the valid decks.
 */
#include "data/tUserCard.h"

#include <algorithm>

#include "data/CUserData.h"

namespace {
int ClampDeck(int deck) {
    return std::clamp(deck, 0, tUserCardOne::kDeckNum - 1);
}
}  // namespace

tUserCardOne::tUserCardOne()
    : mSerial(0),
      mCardId(kNoEntry),
      mExp(0),
      mLevel(0),
      mSkillLevel(0),
      mPassiveLevel(0),
      mIsLock(false),
      mIsNew(false),
      mGetTime(0) {
    // IsInDeckCard counts any position other than -1 as placed, so a new card must start with
    // every deck at -1.
    mServerDeck.fill(kNotInDeck);
    mDeckPos.fill(kNotInDeck);
}

int32_t tUserCardOne::GetDeckNo(int deck) const {
    return mDeckPos[ClampDeck(deck)];
}

void tUserCardOne::SetDeckNo(int deck, int32_t pos) {
    mDeckPos[ClampDeck(deck)] = pos;
}

bool tUserCardOne::IsInDeckCard() const {
    return std::any_of(mDeckPos.begin(), mDeckPos.end(), [](int32_t pos) { return pos != kNotInDeck; });
}

void tUserCardOne::Copy(tUserCardOne* dst) const {
    if (dst) *dst = *this;
}

tUserCard* tUserCard::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mCard : nullptr;
}

tUserCardOne* tUserCard::FindCardOne(int32_t serial) {
    for (tUserCardOne& card : mCardList) {
        if (card.mSerial == serial) return &card;
    }
    return nullptr;
}

const tUserCardOne* tUserCard::FindCardOne(int32_t serial) const {
    return const_cast<tUserCard*>(this)->FindCardOne(serial);
}

// Does not look for an existing serial; FindCardOne returns the earlier card if there are two. The
// append can move the list's storage, so card pointers taken before it must be looked up again.
void tUserCard::AddDefaultCard(int32_t serial, const char* cardId) {
    tUserCardOne card;
    card.mSerial = serial;
    card.mCardId = cardId ? cardId : "";
    card.mExp = 0;
    card.mLevel = 1;
    card.mSkillLevel = 1;
    card.mPassiveLevel = 1;
    card.mServerDeck[0] = serial;
    card.mDeckPos[0] = serial;
    mCardList.push_back(std::move(card));
}

tCompositeData::tCompositeData() : mBaseSerial(kEmptySlot), mCost(0), mMoneyBefore(0), mPowerUpResult(0) {
    mFoodSerial.fill(kEmptySlot);
    mFoodRare.fill(0);
    mViewValue.fill(0);
}

tCompositeData* tCompositeData::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mComposite : nullptr;
}

std::string tCompositeData::getFoodSlot() const {
    std::string text;
    for (int32_t serial : mFoodSerial) {
        if (serial == kEmptySlot) continue;
        // The comma depends on the text so far, not the slot index: slots -1, 12, -1, 40 give
        // "12,40".
        if (!text.empty()) text += ',';
        text += std::to_string(serial);
    }
    return text;
}

tUserLibrary* tUserLibrary::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mLibrary : nullptr;
}

bool tUserLibrary::IsOn(uint32_t n) const {
    // Card 70 is bit 6 of word 2.
    const uint32_t word = std::min<uint32_t>(n / kBitsPerWord, kWordNum - 1);
    return (mFlag[word] >> (n % kBitsPerWord)) & 1u;
}
