/*
 * Applies the day and time rules to the player's status: whether a new login is due, which duel
 * figures count today and when the rival list may refresh. Day rules turn times into local
 * calendar dates and compare those, so they follow the device's time zone. Some limits come from
 * master constants, each with its own fallback when the constant is missing. The caller passes the
 * current time in, while the record itself lives in CUserData.
 */
#include "data/tUserStatus.h"

#include "app/CGameTool.h"
#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "tUserStatus";
constexpr const char* kLoginHourName = "loginHour";
constexpr const char* kDuelListRefreshName = "duelListRefresh";

// Holds the raw tm values (years since 1900, months from 0), which is enough because dates are
// only compared with each other.
struct tLocalDate {
    int mYear;
    int mMonth;
    int mDay;
    bool operator==(const tLocalDate&) const = default;
};

tLocalDate LocalDate(time_t t) {
    std::tm fields{};
    localtime_r(&t, &fields);
    return {fields.tm_year, fields.tm_mon, fields.tm_mday};
}

// The local date of the day after t's.
tLocalDate NextLocalDate(time_t t) {
    std::tm fields{};
    localtime_r(&t, &fields);
    // May give a day past the month's end, such as 32 January; mktime below turns it into 1
    // February and carries the year as well.
    fields.tm_mday += 1;
    fields.tm_hour = 12;  // noon: a daylight-saving change cannot move the normalised day
    // Lets mktime work out whether daylight saving applies at the new date instead of reusing
    // today's flag.
    fields.tm_isdst = -1;
    std::mktime(&fields);
    return {fields.tm_year, fields.tm_mon, fields.tm_mday};
}

}  // namespace

tUserStatus::tUserStatus()
    : mId(kNoEntry),
      mName(kNoEntry),
      mExp(0),
      mLevel(1),
      mMoney(0),
      mAp(0),
      mApMax(0),
      mApTime(0),
      mCardNum(0),
      mCardMax(0),
      mFriendNum(0),
      mShipBaseId(kDefaultShipBaseId),
      mFriendPoint(0),
      mCardDeckNo(0),
      mShipDeckNo(0),
      mLastLoginTime(kNeverLoggedIn),
      mHelperCount(0),
      mHelperCoin(0),
      mCounterCount(0),
      mCounterItemNum(0),
      mIsTutorial(false),
      mIsNewUid(false),
      mServerResourceVersion(1),
      mIsNoticePending(false),
      mFirstCharaNo(0),
      mInputName(kNoEntry),
      mTransferLimitTime(0),
      mShipParamRate(0.0f),
      mAgeBracket(0),
      mPurchaseCheck(0),
      mBp(0),
      mBpTime(0),
      mKp(0),
      mKpReach(0),
      mKpReachNext(0),
      mKpTime(0),
      mDefenseTime(0),
      mWinCount(0),
      mPvpWin(0),
      mPvpBattle(0),
      mRivalListTime(0) {}

tUserStatus* tUserStatus::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mStatus : nullptr;
}

bool tUserStatus::IsNeedReLogin(time_t now) const {
    // The constructor's kNeverLoggedIn lies ahead of any clock before 2038, so a record not yet
    // filled asks for no new login. It also covers a device clock set back behind the last login.
    if (static_cast<time_t>(mLastLoginTime) >= now) return false;
    time_t shift = kDefaultLoginShift;
    if (const tConstParam* hour = tConstParam::Find(kLoginHourName)) {
        shift = static_cast<time_t>(hour->Value()) * kSecondsPerHour;
    }
    // Both times move back by the same shift before their dates are compared. With the 5-hour
    // default, a login at 04:00 falls on the previous day, so at 06:00 a new login is due; after a
    // login at 05:30 it is not.
    const time_t shiftedNow = now - shift;
    const time_t last = static_cast<time_t>(mLastLoginTime);
    const time_t shiftedLast = shift > last ? 0 : last - shift;
    return !(LocalDate(shiftedNow) == LocalDate(shiftedLast));
}

int tUserStatus::FriendLimitNum() const {
    const CResourceData* data = CResourceData::Instance();
    if (!data) return 0;
    // A negative level is looked up as 0, since the cast would otherwise make it a huge unsigned
    // number.
    return static_cast<int>(data->RankLimitFriend(mLevel < 0 ? 0u : static_cast<unsigned>(mLevel)));
}

void tUserStatus::PvPDayParam(time_t now, int32_t* outKp, int32_t* outReach, uint32_t* outBattle,
                              uint32_t* outWin) const {
    // These zeros are the answer for a stale duel day, so old figures do not carry over.
    int32_t kp = 0;
    int32_t reach = 0;
    uint32_t battle = 0;
    uint32_t win = 0;
    const tLocalDate kpDay = LocalDate(static_cast<time_t>(mKpTime));
    if (kpDay == LocalDate(now)) {
        kp = mKp;
        reach = mKpReach;
        battle = mPvpBattle;
        win = mPvpWin;
    } else if (kpDay == NextLocalDate(now)) {
        // The stored day is already tomorrow, so only the reach value kept for the day before it
        // applies; points, battles and wins stay 0.
        reach = mKpReachNext;
    }
    if (outKp) *outKp = kp;
    if (outReach) *outReach = reach;
    if (outBattle) *outBattle = battle;
    if (outWin) *outWin = win;
}

int32_t tUserStatus::Kp(time_t now) const {
    int32_t kp = 0;
    PvPDayParam(now, &kp, nullptr, nullptr, nullptr);
    return kp;
}

namespace {
// Without the constant the wait is 0, so the rival list counts as due from its own stored time.
time_t RivalListRefresh() {
    const tConstParam* refresh = tConstParam::Find(kDuelListRefreshName);
    if (!refresh) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the master constant \"%s\" is missing",
                       kDuelListRefreshName);
        return 0;
    }
    return refresh->Value();
}
}  // namespace

time_t tUserStatus::CalcLimitTimeOfRivalUpdate(time_t now) const {
    // Reaches 0 at the same second IsRivalListTimeOut turns true: a list time of 1000 and a
    // refresh of 300 leave 100 at 1200 and 0 at 1300.
    const time_t left = static_cast<time_t>(mRivalListTime) + RivalListRefresh() - now;
    return left > 0 ? left : 0;
}

bool tUserStatus::IsRivalListTimeOut(time_t now) const {
    return now >= static_cast<time_t>(mRivalListTime) + RivalListRefresh();
}

// Compares a chosen subset; the duel points and the ship base, for instance, are left out. A field
// newly shown on the panels must be added here, or its change goes unnoticed.
bool tUserStatus::IsDifference(const tUserStatus& other) const {
    return mExp != other.mExp || mLevel != other.mLevel || mMoney != other.mMoney || mAp != other.mAp ||
           mApMax != other.mApMax || mApTime != other.mApTime || mCardNum != other.mCardNum ||
           mCardMax != other.mCardMax || mFriendNum != other.mFriendNum ||
           mFriendPoint != other.mFriendPoint || mCardDeckNo != other.mCardDeckNo ||
           mShipDeckNo != other.mShipDeckNo || mHelperCount != other.mHelperCount ||
           mHelperCoin != other.mHelperCoin || mId != other.mId || mName != other.mName ||
           mNoticeText != other.mNoticeText;
}

// Zero times make both recovery tests true on any present-day clock, so sharing counts as
// available until a time is stored.
tSNSData::tSNSData() : mMessage(kDefaultMessage), mShareStatus(0), mTwitterTime(0), mFacebookTime(0) {}

bool tUserStatus::IsNewDefenseData() const {
    if (!CGameTool::MenuData::IsOpneDuelMenu()) return false;
    if (!CGameTool::MenuData::IsLookedPvP()) return true;
    // Strictly later, so a defence in the same second as the last look does not count as new.
    return mDefenseTime > CGameTool::MenuData::PvPDefenseTime();
}

tSNSData* tSNSData::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mSNS : nullptr;
}
