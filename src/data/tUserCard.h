// The player's cards, the card power-up / evolve / sale selection, the gacha state and the card
// collection bit set: records of the player-data container filled by the reply parser's card,
// gacha and composite blocks. The card screens edit the working fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class tUserCardOne {
public:
    static constexpr int kServerDeckNum = 5;
    static constexpr int kDeckNum = 10;
    static constexpr int32_t kNotInDeck = -1;
    static constexpr const char* kNoEntry = "no entry";

    tUserCardOne();

    // The position in `deck` (clamped into 0..9).
    int32_t GetDeckNo(int deck) const;
    void SetDeckNo(int deck, int32_t pos);
    bool IsInDeckCard() const;
    // Copies every field into dst; null ignored.
    void Copy(tUserCardOne* dst) const;

    int32_t mSerial;
    std::string mCardId;
    int32_t mExp;
    int32_t mLevel;
    int32_t mSkillLevel;
    int32_t mPassiveLevel;
    std::array<int32_t, kServerDeckNum> mServerDeck;
    std::array<int32_t, kDeckNum> mDeckPos;
    bool mIsLock;
    bool mIsNew;
    uint32_t mGetTime;
};

class tUserCard {
public:
    tUserCard() : mIsDeckChanged(false) {}
    static tUserCard* Instance();

    // The first card with that serial, or null.
    tUserCardOne* FindCardOne(int32_t serial);
    const tUserCardOne* FindCardOne(int32_t serial) const;
    // Appends a card the client makes before the server knows it (level 1, first in deck 0 at its serial).
    void AddDefaultCard(int32_t serial, const char* cardId);

    std::vector<tUserCardOne> mCardList;
    // Decks edited locally and not yet uploaded.
    bool mIsDeckChanged;
};

// What a sale earned: an item id and a count.
struct tSellRewardOne {
    std::string mItemId;
    int32_t mNum = 0;
};

class tCompositeData {
public:
    static constexpr int kFoodNum = 10;
    static constexpr int kViewValueNum = 8;
    static constexpr int32_t kEmptySlot = -1;
    // The indexes of mViewValue.
    enum nViewValue : int {
        kLevelBefore = 0,
        kExpBefore,
        kSkillLevelBefore,
        kPassiveLevelBefore,
        kLevelAfter,
        kExpAfter,
        kSkillLevelAfter,
        kPassiveLevelAfter,
    };

    tCompositeData();
    static tCompositeData* Instance();

    // The non-empty material serials in slot order, joined by "," (empty when all slots are empty).
    std::string getFoodSlot() const;

    int32_t mBaseSerial;
    std::array<int32_t, kFoodNum> mFoodSerial;
    std::array<int32_t, kFoodNum> mFoodRare;
    int32_t mCost;
    int32_t mMoneyBefore;
    std::array<int32_t, kViewValueNum> mViewValue;
    std::vector<tSellRewardOne> mSellRewardList;
    int32_t mPowerUpResult;
};

// One thing a draw (or a duel result) gave.
struct tRewardData {
    int32_t mKind = 0;
    std::string mRewardId;
    int32_t mNum = 0;
    bool mIsNew = false;
    int32_t mValue = 0;
};

// The gacha draw being made and what the last one gave.
struct tGachaData {
    int32_t mGachaKind = 0;
    std::string mGachaId;
    int32_t mGachaCount = 1;
    std::string mPayItemId;
    int32_t mPayItemNum = 0;
    std::vector<tRewardData> mRewardList;
    int32_t mTicketNum = 0;
};

// A set of 1,024 bits, one per card number; also the shape of the part collection.
class tUserLibrary {
public:
    static constexpr int kWordNum = 32;
    static constexpr int kBitsPerWord = 32;

    tUserLibrary() : mFlag{} {}
    static tUserLibrary* Instance();

    // Bit n mod 32 of word n / 32, the word index clamped to 31.
    bool IsOn(uint32_t n) const;
    void Clear() { mFlag.fill(0); }

    std::array<uint32_t, kWordNum> mFlag;
};
