#include "menu/card/CAppCharaCardDeckUtil.h"

#include <algorithm>

#include "data/tUserCard.h"

CAppCharaCardDeckUtil::CAppCharaCardDeckUtil(tUserCard* cards) {
    if (!cards) return;
    mDecks.resize(kDeckNum);
    for (int deck = 0; deck < kDeckNum; ++deck) {
        tDeckOne& one = mDecks[deck];
        one.mDeckNo = deck;
        for (tUserCardOne& card : cards->mCardList) {
            const int32_t pos = card.GetDeckNo(deck);
            if (pos >= 0 && pos < kPositionNum && !one.mCard[pos]) one.mCard[pos] = &card;
        }
    }
}

const CAppCharaCardDeckUtil::tDeckOne* CAppCharaCardDeckUtil::GetDeckData(int deck) const {
    if (mDecks.empty()) return nullptr;
    return &mDecks[std::clamp(deck, 0, kDeckNum - 1)];
}
