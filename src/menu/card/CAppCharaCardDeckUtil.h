// The card screens' view of the player's card box: the ten decks rebuilt from the deck positions each
// owned card carries, the current and main deck numbers, ten material (serial) slots, the evolve base
// card and its automatic materials, the owned cards as a sorted node list, and a deck converted for a
// one-element quest or duel. Holds pointers into the card box: after a reply that changes the cards,
// Refresh it (or make a new one) before reading again. Owns no player data.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "data/tMasterRow.h"
#include "data/tUserCard.h"
#include "menu/card/CAppCharaCardSort.h"

class tCardParam;

class CAppCharaCardDeckUtil {
public:
    static constexpr int kDeckNum = 10;
    static constexpr int kPositionNum = 5;
    static constexpr int kSerialSlotNum = 10;
    static constexpr int32_t kEmptySerial = -1;
    // The card list types that the sort button cycles through (0..9).
    static constexpr unsigned int kCycleSortNum = 10;
    static constexpr unsigned int kLastSortType = 13;

    struct tDeckOne {
        // Set to 0 and never changed; other screens read the record as laid out.
        int32_t mLead = 0;
        // Slot 0 (the leader) to 4; null is an empty slot. Point into the card box.
        std::array<tUserCardOne*, kPositionNum> mCard{};
    };
    // A deck converted for one element: each slot's card (a copy, or the substitute), and whether the
    // slot was replaced.
    struct tConvertDeck {
        std::array<tUserCardOne, kPositionNum> mCard;
        std::array<bool, kPositionNum> mReplaced{};
    };
    // The substitute card of each element 0..5 (element 0 is never used).
    static constexpr const char* kConvertCardId[] = {"", "cd0001", "cd0005", "cd0009", "cd0013", "cd0017"};

    // Clears everything, then Initialize(cards).
    explicit CAppCharaCardDeckUtil(tUserCard* cards);
    virtual ~CAppCharaCardDeckUtil();
    CAppCharaCardDeckUtil(const CAppCharaCardDeckUtil&) = delete;
    CAppCharaCardDeckUtil& operator=(const CAppCharaCardDeckUtil&) = delete;

    // Builds the decks and the sorted list from the box; a null box leaves the object uninitialised,
    // and every query then answers null, -1 or 0.
    void Initialize(tUserCard* cards);
    // Rebuilds from the box after a reply changed it; the sort priority stays, the base card and the
    // serial slots are cleared.
    void Refresh(tUserCard* cards);
    void Terminate();
    bool IsInitialized() const { return mIsInitialized; }

    // The owned card of that serial, in box order; null when absent.
    tUserCardOne* GetCardData(int serial) const;
    // Deck held within 0..9.
    tDeckOne* GetDeckData(int deck);
    const tDeckOne* GetDeckData(int deck) const;
    // Deck held within 0..9, slot within 0..4; null when empty.
    tUserCardOne* GetDeckCardData(int deck, int slot) const;
    // Puts the owned card of that serial into the slot (deck 0..9, slot 0..4): the card that held the
    // slot leaves the deck, and the slot this card held before in the deck is emptied.
    void SetCardInDeckSlot(int deck, int slot, int serial);
    // Exchanges two slots of a deck (deck 0..9, slots 0..4); an empty slot simply moves.
    void SwapeDeckSlot(int deck, int slotA, int slotB);
    // The menus' deck choice, which answers the main deck while unset.
    int GetCurrentDeckNo() const;
    void SetCurrentDeckNo(int deck);
    // The player status's main deck; the server learns a change through the deck update request.
    int GetMainDeckNo() const;
    void SetMainDeckNo(int deck);

    // The card list type CardListSort applies, at most 13 (a value that is negative as a signed
    // number stays as it is and sorts by library number).
    void SetSortPriority(unsigned int type);
    // Cycles the list types 0..9.
    void SetNextSortPriority();
    unsigned int GetSortPriority() const { return mSortPriority; }
    void CardListSort();
    // One node per owned card in box order (its master record may be null).
    void CreateSortNode();
    // Every card's position p in deck d fills slot p of deck d; a position above 4 falls into slot 4
    // (with a warning) and a later card wins a slot.
    void CreateDeckData(tUserCard* cards);

    // Serial and rarity of material slot min(i, 9); -1 when not initialised.
    int GetSerialSlotNo(unsigned int i) const;
    int GetSerialRare(unsigned int i) const;
    // The first material slot holding that serial; -1 when none.
    int GetSerialNo(int serial) const;
    // Slot held within 0..9; -1 empties it.
    void SetSerialCardSlotNo(int i, int serial);
    void ResetSerialCardSlotNo();
    // Fills the rarity of each filled material slot from its card's master record.
    void SeekSerialFoodCardRare();
    // Fills material slot i with a free owned card (not the base card, not locked, in no deck) of the
    // base card's evolution material i; mIsEvolveReady tells whether all were found.
    void SeekEvolveFoodCard();

    // Each slot up to the first empty one or card without a master record (those and the rest stay
    // default records, not replaced): a card of `element` (held within 1..5) is copied, any other
    // becomes the substitute (`substituteId`, or the element's entry of kConvertCardId when null) at
    // level, skill and passive level 1 and serial -1. `ignored` is not read.
    static tConvertDeck ConvertDeckByElement(const tDeckOne& deck, nElement element, const char* substituteId,
                                             const char* ignored);
    // The master record of the element's substitute card (element held within 1..5).
    static const tCardParam* ConvertCardByElement(nElement element);

    // Set by the evolve and power-up screens before SeekEvolveFoodCard; -1 when none.
    int mBaseCardSerial;
    // Written by SeekEvolveFoodCard for the evolve screen (material ids and count).
    const tCardParam* mpBaseCardParam;
    bool mIsEvolveReady;
    // Read in order by the card list screens.
    std::deque<CAppCharaCardSort::tSortNode> mSortList;

private:
    bool mIsInitialized;
    tUserCard* mpCards;
    std::array<tDeckOne, kDeckNum> mDecks;
    std::array<int, kSerialSlotNum> mSerialSlot;
    std::array<int, kSerialSlotNum> mSerialRare;
    unsigned int mSortPriority;
};
