// The player's ten card decks as the card screens see them: for each deck 0..9 the owned card at each
// of its five positions (0 = the leader), or null. Built once from a card box; holds pointers into it,
// so the box must outlive the tool and stay unchanged. The sorted card lists are not built here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class tUserCard;
class tUserCardOne;

class CAppCharaCardDeckUtil {
public:
    static constexpr int kDeckNum = 10;
    static constexpr int kPositionNum = 5;

    struct tDeckOne {
        int32_t mDeckNo = 0;
        std::array<tUserCardOne*, kPositionNum> mCard{};
    };

    // A null card box builds nothing. The first card found at a position takes it.
    explicit CAppCharaCardDeckUtil(tUserCard* cards);
    ~CAppCharaCardDeckUtil() = default;

    // The deck of that number held within 0..9; null when nothing was built.
    const tDeckOne* GetDeckData(int deck) const;

private:
    std::vector<tDeckOne> mDecks;
};
