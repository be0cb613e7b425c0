#include "menu/card/CAppCharaCardDeckUtil.h"

#include <algorithm>

#include "data/tCardParam.h"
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

CAppCharaCardDeckUtil::tConvertDeck CAppCharaCardDeckUtil::ConvertDeckByElement(const tDeckOne& deck,
                                                                                nElement element,
                                                                                const char* substituteId,
                                                                                const char* ignored) {
    const int chosen = std::clamp<int>(element, kElementFirst, kElementLast);
    const char* substitute = substituteId ? substituteId : kConvertCardId[chosen];
    tConvertDeck result;
    // The result's default records carry deck positions 0, not the owned card's -1.
    for (tUserCardOne& card : result.mCard) card.mDeckPos.fill(0);
    for (int slot = 0; slot < kPositionNum; ++slot) {
        const tUserCardOne* card = deck.mCard[slot];
        if (!card) break;
        const tCardParam* param = tCardParam::Find(card->mCardId.c_str());
        if (!param) break;
        if (param->Element() == chosen) {
            card->Copy(&result.mCard[slot]);
            continue;
        }
        tUserCardOne& replaced = result.mCard[slot];
        replaced.mCardId = substitute;
        replaced.mSerial = -1;
        replaced.mLevel = 1;
        replaced.mSkillLevel = 1;
        replaced.mPassiveLevel = 1;
        result.mReplaced[slot] = true;
    }
    return result;
}
