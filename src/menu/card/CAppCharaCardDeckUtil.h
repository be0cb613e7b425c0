// The player's ten card decks as the card screens see them: for each deck 0..9 the owned card at each
// of its five positions (0 = the leader), or null. Built once from a card box; holds pointers into it,
// so the box must outlive the tool and stay unchanged. Also the conversion of a deck for a quest or
// duel that allows one element only. The sorted card lists are not built here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/tMasterRow.h"
#include "data/tUserCard.h"

class CAppCharaCardDeckUtil {
public:
    static constexpr int kDeckNum = 10;
    static constexpr int kPositionNum = 5;

    struct tDeckOne {
        int32_t mDeckNo = 0;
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

    // A null card box builds nothing. The first card found at a position takes it.
    explicit CAppCharaCardDeckUtil(tUserCard* cards);
    ~CAppCharaCardDeckUtil() = default;

    // The deck of that number held within 0..9; null when nothing was built.
    const tDeckOne* GetDeckData(int deck) const;

    // Slots in order up to the first empty one or the first card without a master record (those and
    // the rest stay default records, not replaced): a card of `element` (held within 1..5) is copied,
    // any other becomes the substitute (`substituteId`, or the element's entry of kConvertCardId when
    // null) at level 1, skill and passive level 1, serial -1. `ignored` is not read.
    static tConvertDeck ConvertDeckByElement(const tDeckOne& deck, nElement element, const char* substituteId,
                                             const char* ignored);

private:
    std::vector<tDeckOne> mDecks;
};
