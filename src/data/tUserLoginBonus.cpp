/*
 * Gives access to the login bonus, calendar and medal trade records inside CUserData, and empties
 * or searches them. Each Instance returns null until that container exists.
 */
#include "data/tUserLoginBonus.h"

#include "data/CUserData.h"

tUserLoginBonus* tUserLoginBonus::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mLoginBonus : nullptr;
}

void tUserLoginBonus::ResetBonus() {
    mBonusList.clear();
    mFriendRewardList.clear();
}

tUserLoginBonusList* tUserLoginBonusList::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mLoginBonusList : nullptr;
}

void tUserLoginBonusList::ResetBonusList() {
    // The outer array has a fixed size, one slot per calendar, so the entries are cleared and the
    // slots stay indexable by bonus type.
    for (auto& calendar : mBonusList) calendar.clear();
    mDays.fill(0);
}

tUserMedelList* tUserMedelList::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mMedel : nullptr;
}

int32_t tUserMedelList::getExchange(const char* eventId, const char* tradeType,
                                    const char* tradeItemId) const {
    // Comparing a std::string with a null pointer is undefined, so this test must come before the
    // loop.
    if (!eventId || !tradeType || !tradeItemId) return 0;
    // Whole texts: a substring test would take one trade's count for another whose id contains it.
    for (const tUserMedelOne& trade : mMedelList) {
        if (trade.mEventId == eventId && trade.mTradeType == tradeType && trade.mTradeItemId == tradeItemId) {
            return trade.mExchangeNum;
        }
    }
    return 0;
}
