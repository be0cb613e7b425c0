// Login bonuses (this login's and the two calendars), friend reward shares waiting to be shown, the
// present box with the last receive result, and the duel medal trades: records of the player-data
// container filled by the reply parser's bonus, present and medal blocks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class tUserLoginBonusOne {
public:
    // The two calendars.
    enum nBonusType : int32_t { kConsecutive = 0, kTotal = 1, kBonusTypeNum = 2 };

    std::string mBonusId;
    int32_t mNum = 1;
    int32_t mType = 0;
    int32_t mDay = 0;
};

// One share earned through a friend.
struct tFriendRewardOne {
    std::string mName;
    std::string mItemId;
    int32_t mNum = 0;
};

class tUserLoginBonus {
public:
    static tUserLoginBonus* Instance();

    bool IsExistBonus() const { return !mBonusList.empty() || !mFriendRewardList.empty(); }
    // Empties both lists once they were shown.
    void ResetBonus();

    std::vector<tUserLoginBonusOne> mBonusList;
    std::vector<tFriendRewardOne> mFriendRewardList;
};

class tUserLoginBonusList {
public:
    static tUserLoginBonusList* Instance();

    // Empties both calendars; both day counts 0.
    void ResetBonusList();

    std::array<std::vector<tUserLoginBonusOne>, tUserLoginBonusOne::kBonusTypeNum> mBonusList;
    std::array<int32_t, tUserLoginBonusOne::kBonusTypeNum> mDays{};
};

// A present waiting in the box.
struct tPresentDataOne {
    std::string mPresentId;
    std::string mItemId;
    int32_t mNum = 1;
    std::string mText;
    uint32_t mTime = 0;
};

// One medal trade, named as the medal trade master records name it.
struct tUserMedelOne {
    std::string mEventId;
    std::string mTradeType;
    std::string mTradeItemId;
    int32_t mExchangeNum = 0;
};

class tUserMedelList {
public:
    static tUserMedelList* Instance();

    // Times already traded of the first trade matching all three texts exactly; 0 when none does.
    int32_t getExchange(const char* eventId, const char* tradeType, const char* tradeItemId) const;

    std::vector<tUserMedelOne> mMedelList;
    tUserMedelOne mResult;
};
