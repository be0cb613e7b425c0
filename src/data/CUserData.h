// The player-data container: the player's state as the game server last reported it, one record per
// concern, each reached through its own Instance(). The reply parser writes it block by block; every
// screen reads it. Main thread only; made once at start-up and kept for the life of the process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/TSingleton.h"
#include "data/tDuelRivalListData.h"
#include "data/tFriendListData.h"
#include "data/tMapListData.h"
#include "data/tQuestGameData.h"
#include "data/tUserCard.h"
#include "data/tUserItem.h"
#include "data/tUserLoginBonus.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "network/tResponseData.h"

class CUserData {
public:
    // Registers itself as TSingleton<CUserData>::mpInstance; no member's constructor reads the
    // container, so registering in the body is as early as any of them can notice.
    CUserData();
    // Unregisters when it is the registered instance (the game never destroys it; tests do).
    ~CUserData();
    CUserData(const CUserData&) = delete;
    CUserData& operator=(const CUserData&) = delete;

    // Both kinds of gem of the inventory together.
    int32_t GetGem() const { return mItem.GetGemNum(); }

    // The status comes first: its Instance() is the container's address.
    tUserStatus mStatus;
    tUserCard mCard;
    tUserShip mShip;
    tUserOrder mOrder;
    tQuestGameData mQuestGame;
    tUserItem mItem;
    tCompositeData mComposite;
    tGachaData mGacha;
    std::vector<tUserPartsOne> mPartsList;
    tUserLibrary mLibrary;
    tUserPartsLibrary mPartsLibrary;
    std::vector<tUserGoodsOne> mBuyCountList;
    std::string mBuyGoodsId;
    std::vector<tPresentDataOne> mPresentList;
    // The presents the present box chose to receive next, sent joined by "," as "pid".
    std::vector<std::string> mPresentReceiveIdList;
    int32_t mPresentResultCount = 0;
    std::vector<std::string> mPresentResultList;
    tUserLoginBonus mLoginBonus;
    tResponseData mResponse;
    tSNSData mSNS;
    tUserLoginBonusList mLoginBonusList;
    tUserMedelList mMedel;
    tMapListData mMapList;
    tFriendListData mFriend;
    tDuelRivalListData mDuelRival;
};
