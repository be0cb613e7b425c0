/*
 * Turns the flat list of owned cards into decks, material slots and a sortable list, and writes
 * deck moves back to the cards. A deck slot is recorded twice, as a pointer in mDecks and as a
 * position in the card, so each move updates both. The pointers lead into the caller's card list,
 * which must outlive them and stay in place. Evolution works in steps: the caller sets
 * mBaseCardSerial, SeekEvolveFoodCard picks the materials, and the serial getters report them.
 */
#include "menu/card/CAppCharaCardDeckUtil.h"

#include <algorithm>
#include <cstring>

#include "app/CGameTool.h"
#include "data/tCardParam.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "CAppCharaCardDeckUtil";

// Deck 12 becomes 9 and deck -3 becomes 0, so a lookup stays inside the array.
int ClampDeck(int deck) {
    return std::clamp(deck, 0, CAppCharaCardDeckUtil::kDeckNum - 1);
}
int ClampSlot(int slot) {
    return std::clamp(slot, 0, CAppCharaCardDeckUtil::kPositionNum - 1);
}
int ClampElement(int element) {
    return std::clamp<int>(element, kElementFirst, kElementLast);
}
// The methods that move cards reject a bad index with this test instead of clamping it, since a
// clamped move would change a slot the caller did not name.
bool IsDeckSlot(int deck, int slot) {
    return deck >= 0 && deck < CAppCharaCardDeckUtil::kDeckNum && slot >= 0 &&
           slot < CAppCharaCardDeckUtil::kPositionNum;
}

}  // namespace

CAppCharaCardDeckUtil::CAppCharaCardDeckUtil(tUserCard* cards)
    : mBaseCardSerial(kEmptySerial),
      mpBaseCardParam(nullptr),
      mIsEvolveReady(false),
      mIsInitialized(false),
      mpCards(nullptr),
      mDecks{},
      mSerialSlot{},
      mSerialRare{},
      mSortPriority(0) {
    // The members are emptied first because Initialize returns early on a null box and
    // CreateDeckData writes occupied slots without clearing the others.
    Initialize(cards);
}

CAppCharaCardDeckUtil::~CAppCharaCardDeckUtil() {
    Terminate();
}

void CAppCharaCardDeckUtil::Initialize(tUserCard* cards) {
    mpCards = cards;
    if (!cards) return;
    CreateDeckData(cards);
    CreateSortNode();
    // Needs the nodes that CreateSortNode has just built.
    CardListSort();
    mBaseCardSerial = kEmptySerial;
    ResetSerialCardSlotNo();
    mIsInitialized = true;
}

void CAppCharaCardDeckUtil::Refresh(tUserCard* cards) {
    Terminate();
    // Without this, a slot that is now empty would keep its pointer from the previous build,
    // possibly to a card that is gone.
    for (tDeckOne& deck : mDecks) deck.mCard.fill(nullptr);
    Initialize(cards);
}

void CAppCharaCardDeckUtil::Terminate() {
    mIsInitialized = false;
    mBaseCardSerial = kEmptySerial;
    // Zero is not the empty mark -1, but the serial getters answer -1 while the flag is down, and
    // Initialize refills the slots with -1.
    mSerialSlot.fill(0);
}

tUserCardOne* CAppCharaCardDeckUtil::GetCardData(int serial) const {
    if (!mIsInitialized || !mpCards) return nullptr;
    for (tUserCardOne& card : mpCards->mCardList) {
        if (card.mSerial == serial) return &card;
    }
    return nullptr;
}

CAppCharaCardDeckUtil::tDeckOne* CAppCharaCardDeckUtil::GetDeckData(int deck) {
    return mIsInitialized ? &mDecks[ClampDeck(deck)] : nullptr;
}

const CAppCharaCardDeckUtil::tDeckOne* CAppCharaCardDeckUtil::GetDeckData(int deck) const {
    return mIsInitialized ? &mDecks[ClampDeck(deck)] : nullptr;
}

tUserCardOne* CAppCharaCardDeckUtil::GetDeckCardData(int deck, int slot) const {
    return mIsInitialized ? mDecks[ClampDeck(deck)].mCard[ClampSlot(slot)] : nullptr;
}

void CAppCharaCardDeckUtil::SetCardInDeckSlot(int deck, int slot, int serial) {
    if (!mIsInitialized || !mpCards || mpCards->mCardList.empty()) return;
    if (!IsDeckSlot(deck, slot)) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "deck %d slot %d does not exist; nothing placed", deck,
                       slot);
        return;
    }
    tUserCardOne* card = GetCardData(serial);
    if (!card) return;
    tDeckOne& one = mDecks[deck];
    // The previous card is taken out before the new position is written. If the card is put into
    // the slot it already holds, it is marked as not in the deck here, and the last line gives it
    // its position back.
    if (tUserCardOne* previous = one.mCard[slot]) previous->SetDeckNo(deck, tUserCardOne::kNotInDeck);
    // A card sits in one slot of a deck at most: the slot it held before is emptied.
    for (tUserCardOne*& held : one.mCard) {
        if (held == card) held = nullptr;
    }
    // Moving a card from slot 1 to an occupied slot 3 ends with slot 1 empty, this card in slot 3
    // and the former holder of slot 3 out of the deck.
    one.mCard[slot] = card;
    card->SetDeckNo(deck, slot);
}

void CAppCharaCardDeckUtil::SwapeDeckSlot(int deck, int slotA, int slotB) {
    if (!mIsInitialized) return;
    if (!IsDeckSlot(deck, slotA) || !IsDeckSlot(deck, slotB)) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag,
                       "deck %d slots %d and %d: no such slot; nothing swapped", deck, slotA, slotB);
        return;
    }
    tDeckOne& one = mDecks[deck];
    std::swap(one.mCard[slotA], one.mCard[slotB]);
    // After the swap each card is told the slot it holds now. An empty slot has no card to tell,
    // and equal slot numbers just write the same position again.
    if (one.mCard[slotB]) one.mCard[slotB]->SetDeckNo(deck, slotB);
    if (one.mCard[slotA]) one.mCard[slotA]->SetDeckNo(deck, slotA);
}

int CAppCharaCardDeckUtil::GetCurrentDeckNo() const {
    return mIsInitialized ? CGameTool::MenuData::UseCardDeck() : 0;
}

void CAppCharaCardDeckUtil::SetCurrentDeckNo(int deck) {
    if (mIsInitialized) CGameTool::MenuData::UseCardDeck(ClampDeck(deck));
}

int CAppCharaCardDeckUtil::GetMainDeckNo() const {
    const tUserStatus* status = tUserStatus::Instance();
    // The answer 0 is also a real deck number, so callers cannot tell from it that the status or
    // the initialisation is missing.
    return mIsInitialized && status ? status->mCardDeckNo : 0;
}

void CAppCharaCardDeckUtil::SetMainDeckNo(int deck) {
    tUserStatus* status = tUserStatus::Instance();
    if (mIsInitialized && status) status->mCardDeckNo = ClampDeck(deck);
}

void CAppCharaCardDeckUtil::SetSortPriority(unsigned int type) {
    // The comparison is signed: 20 becomes 13, while 4294967295 reads as -1, counts as smaller
    // than 13 and comes back unchanged.
    mSortPriority =
        static_cast<unsigned int>(std::min(static_cast<int>(type), static_cast<int>(kLastSortType)));
}

void CAppCharaCardDeckUtil::SetNextSortPriority() {
    // Goes from 9 back to 0. A type outside the cycle re-enters it: 13 gives 14 % 10 = 4. The list
    // keeps its order until CardListSort is called.
    mSortPriority = (mSortPriority + 1) % kCycleSortNum;
}

void CAppCharaCardDeckUtil::CardListSort() {
    CAppCharaCardSort::Sort(&mSortList, mSortPriority);
}

void CAppCharaCardDeckUtil::CreateSortNode() {
    if (!mpCards) return;
    mSortList.clear();
    for (const tUserCardOne& card : mpCards->mCardList) {
        mSortList.emplace_back();
        // The node is filled in place after being appended, and it receives the address of the
        // owned card, not of a copy.
        mSortList.back().Initialize(&card, tCardParam::Find(card.mCardId.c_str()));
    }
}

void CAppCharaCardDeckUtil::CreateDeckData(tUserCard* cards) {
    if (!cards) return;
    for (tUserCardOne& card : cards->mCardList) {
        // Positions are kept per deck, so one card can appear in several decks.
        for (int deck = 0; deck < kDeckNum; ++deck) {
            const int32_t pos = card.GetDeckNo(deck);
            if (pos == tUserCardOne::kNotInDeck) continue;
            if (pos < 0 || pos >= kPositionNum) {
                eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                               "card %d has position %d in deck %d; slot %d taken", card.mSerial, pos, deck,
                               ClampSlot(pos));
            }
            // Position 7 lands in slot 4 and a negative one other than kNotInDeck in slot 0. The
            // position stored in the card is left as it is.
            mDecks[deck].mCard[ClampSlot(pos)] = &card;
        }
    }
}

int CAppCharaCardDeckUtil::GetSerialSlotNo(unsigned int i) const {
    // Only the upper end needs a limit because the index is unsigned; a negative argument turns
    // into a huge number and reads slot 9. An empty slot also answers -1.
    return mIsInitialized ? mSerialSlot[std::min(i, static_cast<unsigned int>(kSerialSlotNum - 1))] : -1;
}

int CAppCharaCardDeckUtil::GetSerialRare(unsigned int i) const {
    return mIsInitialized ? mSerialRare[std::min(i, static_cast<unsigned int>(kSerialSlotNum - 1))] : -1;
}

// Asking for -1 finds the first empty slot, as that is the value empty slots hold.
int CAppCharaCardDeckUtil::GetSerialNo(int serial) const {
    if (!mIsInitialized) return -1;
    for (int i = 0; i < kSerialSlotNum; ++i) {
        if (mSerialSlot[i] == serial) return i;
    }
    return -1;
}

void CAppCharaCardDeckUtil::SetSerialCardSlotNo(int i, int serial) {
    if (mIsInitialized) mSerialSlot[std::clamp(i, 0, kSerialSlotNum - 1)] = serial;
}

void CAppCharaCardDeckUtil::ResetSerialCardSlotNo() {
    mSerialSlot.fill(kEmptySerial);
}

void CAppCharaCardDeckUtil::SeekSerialFoodCardRare() {
    mSerialRare.fill(0);
    if (!mpCards) return;
    int matches = 0;
    for (const tUserCardOne& card : mpCards->mCardList) {
        if (matches >= kSerialSlotNum) break;
        // The walk ends at the first empty slot, so filled slots count when they follow each other
        // from slot 0. With serials 12, -1, 30 slot 0 gets its rarity and slot 2 keeps 0.
        for (int i = 0; i < kSerialSlotNum && mSerialSlot[i] != kEmptySerial; ++i) {
            if (mSerialSlot[i] != card.mSerial) continue;
            const tCardParam* param = tCardParam::Find(card.mCardId.c_str());
            // A card without a master record gets rarity 0 but still counts as a match.
            mSerialRare[i] = param ? static_cast<int>(param->Rare()) : 0;
            ++matches;
            break;
        }
    }
}

void CAppCharaCardDeckUtil::SeekEvolveFoodCard() {
    // Cleared first, so that each early return below leaves empty slots and a false ready flag.
    ResetSerialCardSlotNo();
    mIsEvolveReady = false;
    if (mBaseCardSerial == kEmptySerial || !mpCards) return;
    const tUserCardOne* base = mpCards->FindCardOne(mBaseCardSerial);
    mpBaseCardParam = base ? tCardParam::Find(base->mCardId.c_str()) : nullptr;
    if (!mpBaseCardParam || !mpBaseCardParam->IsEvolution()) return;
    const int need = mpBaseCardParam->NumEvolutionCard();
    int found = 0;
    for (const tUserCardOne& card : mpCards->mCardList) {
        if (found >= need) break;
        // The base card is excluded by its address and not by its card id, so another copy of the
        // same card can serve as material.
        if (&card == base || card.mIsLock || card.IsInDeckCard()) continue;
        for (int i = 0; i < need; ++i) {
            // Skipping taken slots lets a material be required more than once. For materials A, A,
            // B and cards B, A, A, the B goes to slot 2, the first A to slot 0 and the second A to
            // slot 1.
            if (mSerialSlot[i] != kEmptySerial) continue;
            const char* material = mpBaseCardParam->MaterialId(i);
            if (material && card.mCardId == material) {
                mSerialSlot[i] = card.mSerial;
                ++found;
                // One card fills one slot; without leaving the loop it would also be used for the
                // next slot that needs the same material.
                break;
            }
        }
    }
    mIsEvolveReady = found >= need;
}

CAppCharaCardDeckUtil::tConvertDeck CAppCharaCardDeckUtil::ConvertDeckByElement(const tDeckOne& deck,
                                                                                nElement element,
                                                                                const char* substituteId,
                                                                                const char* /*ignored*/) {
    const int chosen = ClampElement(element);
    const char* substitute = substituteId ? substituteId : kConvertCardId[chosen];
    tConvertDeck result;
    // The result's default records carry deck positions 0, not the owned card's -1.
    for (tUserCardOne& card : result.mCard) card.mDeckPos.fill(0);
    for (int slot = 0; slot < kPositionNum; ++slot) {
        const tUserCardOne* card = deck.mCard[slot];
        // Ends the conversion instead of skipping the slot: with slot 2 empty, slots 3 and 4 stay
        // default records even if they hold cards.
        if (!card) break;
        const tCardParam* param = tCardParam::Find(card->mCardId.c_str());
        if (!param) break;
        if (param->Element() == chosen) {
            card->Copy(&result.mCard[slot]);
            continue;
        }
        tUserCardOne& replaced = result.mCard[slot];
        // For element 2 without a given substitute, a deck starting with cards of elements 2 and 1
        // keeps a copy of the first and gets cd0005 in slot 1, marked as replaced.
        replaced.mCardId = substitute;
        replaced.mSerial = -1;
        replaced.mLevel = 1;
        replaced.mSkillLevel = 1;
        replaced.mPassiveLevel = 1;
        result.mReplaced[slot] = true;
    }
    return result;
}

const tCardParam* CAppCharaCardDeckUtil::ConvertCardByElement(nElement element) {
    // Clamping keeps the index within the table and away from its unused entry 0.
    return tCardParam::Find(kConvertCardId[ClampElement(element)]);
}
