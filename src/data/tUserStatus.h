// The player's status record (account, money, stamina, duel figures, times, flags) and the sharing
// record, both held inside the player-data container and filled by the reply parser's account
// blocks. Also the status's day and time rules. Times are seconds since 1970 by the device clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class tUserStatus {
public:
    static constexpr const char* kNoEntry = "no entry";
    static constexpr const char* kDefaultShipBaseId = "bd0000";
    static constexpr uint32_t kNeverLoggedIn = 2147483647;
    // Used when the master constant "loginHour" is missing: the game day starts at 05:00.
    static constexpr time_t kDefaultLoginShift = 18000;
    static constexpr time_t kSecondsPerHour = 3600;

    tUserStatus();
    // The record inside the player data (the container's own address); null before it is made.
    static tUserStatus* Instance();

    bool IsExsitTransferCode() const { return !mTransferCode.empty(); }
    // True when a new game day (local date, shifted back by "loginHour") began since the last login.
    bool IsNeedReLogin(time_t now) const;
    // The friend limit at the player's level.
    int FriendLimitNum() const;
    // The duel figures of now's day; each output is written only when it is not null. Days are
    // compared as whole local dates: the stored duel day is today, tomorrow, or stale.
    void PvPDayParam(time_t now, int32_t* outKp, int32_t* outReach, uint32_t* outBattle,
                     uint32_t* outWin) const;
    int32_t Kp(time_t now) const;
    // Seconds until the rival list may be refreshed (0 once it may).
    time_t CalcLimitTimeOfRivalUpdate(time_t now) const;
    bool IsRivalListTimeOut(time_t now) const;
    // New duel defence results: the duel menu is open and the results were never looked at, or the
    // last defence is later than the last look.
    bool IsNewDefenseData() const;
    // True when a field that the status panels show differs.
    bool IsDifference(const tUserStatus& other) const;

    std::string mId;
    std::string mName;
    int32_t mExp;
    int32_t mLevel;
    int32_t mMoney;
    int32_t mAp;
    int32_t mApMax;
    uint32_t mApTime;
    int32_t mCardNum;
    int32_t mCardMax;
    int32_t mFriendNum;
    std::string mShipBaseId;
    int32_t mFriendPoint;
    int32_t mCardDeckNo;
    int32_t mShipDeckNo;
    uint32_t mLastLoginTime;
    int32_t mHelperCount;
    int32_t mHelperCoin;
    int32_t mCounterCount;
    std::string mCounterItemId;
    int32_t mCounterItemNum;
    bool mIsTutorial;
    bool mIsNewUid;
    int32_t mServerResourceVersion;
    std::string mNoticeText;
    bool mIsNoticePending;
    int32_t mFirstCharaNo;
    std::string mInputName;
    std::string mTransferCode;
    uint32_t mTransferLimitTime;
    std::string mTransferName;
    std::string mTransferInputCode;
    std::string mTransferInputPass;
    std::string mWebCode;
    std::string mWebCodeKind;
    float mShipParamRate;
    int32_t mAgeBracket;
    std::string mPurchaseGoodsId;
    int32_t mPurchaseCheck;
    int32_t mBp;
    uint32_t mBpTime;
    int32_t mKp;
    int32_t mKpReach;
    int32_t mKpReachNext;
    uint32_t mKpTime;
    uint32_t mDefenseTime;
    int32_t mWinCount;
    uint32_t mPvpWin;
    uint32_t mPvpBattle;
    uint32_t mRivalListTime;
};

class tSNSData {
public:
    static constexpr const char* kDefaultMessage = "no message.";
    // A sharing recovery is offered again once a whole day has passed.
    static constexpr time_t kRecoveryWait = 86399;

    tSNSData();
    static tSNSData* Instance();

    bool IsRecoveryByTwitter(time_t now) const {
        return static_cast<time_t>(mTwitterTime) + kRecoveryWait < now;
    }
    bool IsRecoveryByFacebook(time_t now) const {
        return static_cast<time_t>(mFacebookTime) + kRecoveryWait < now;
    }

    std::string mMessage;
    std::string mPrepareToken;
    int32_t mShareStatus;
    uint32_t mTwitterTime;
    uint32_t mFacebookTime;
};
