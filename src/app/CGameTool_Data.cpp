// Game-wide questions about the player: level, leader card, tutorial flags, gems, the stamina and
// duel points the menu frame shows, login-age texts and the duel point formulas.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/CGameTool.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "engine/base/Value.h"
#include "menu/common/CMenuCommon.h"

// LonginTimeText passes these five texts to snprintf with a single uint32_t. A changed text must
// keep exactly one %u and, once filled in, fit a 64-byte buffer in which each Japanese character
// takes several bytes.
const char* const gEtcMenu_Friend_Login_LimitDay = "%u日以上前";
const char* const gEtcMenu_Friend_Login_Day = "%u日前";
const char* const gEtcMenu_Friend_Login_Hour = "%u時間前";
const char* const gEtcMenu_Friend_Login_Min = "%u分前";
const char* const gEtcMenu_Friend_Login_Sec = "%u秒前";

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kSecondsPerMinute = 60;
constexpr int32_t kPercent = 100;
constexpr int32_t kWinClampCap = 100;
constexpr const char* kWinBonusCurve = "cvk0000";

// A missing row reads as 0, so the duel formulas go on with 0 for that term instead of failing.
int32_t Constant(const char* name) {
    const tConstParam* row = tConstParam::Find(name);
    return row ? row->Value() : 0;
}

}  // namespace

bool CGameTool::Data::IsPlayerRankMax() {
    const tUserStatus* status = tUserStatus::Instance();
    return status && status->mLevel >= kRankMax;
}

// Finds the first card whose GetDeckNo for the deck in the user status is 0. It does not look at
// the deck chosen in the menus, which MenuData::UseCardDeck would prefer. The pointer leads into
// mCardList, so do not keep it across a change of that list.
const tUserCardOne* CGameTool::Data::LeaderCard() {
    const tUserStatus* status = tUserStatus::Instance();
    const tUserCard* cards = tUserCard::Instance();
    if (!status || !cards) return nullptr;
    for (const tUserCardOne& card : cards->mCardList) {
        if (card.GetDeckNo(status->mCardDeckNo) == 0) return &card;
    }
    return nullptr;
}

bool CGameTool::Data::IsTutorial() {
    const tUserStatus* status = tUserStatus::Instance();
    return status && status->mIsTutorial;
}

void CGameTool::Data::FinishUpdateTutorial() {
    if (tUserStatus* status = tUserStatus::Instance()) status->mIsTutorial = false;
}

bool CGameTool::Data::IsNewUid() {
    const tUserStatus* status = tUserStatus::Instance();
    return status && status->mIsNewUid;
}

int32_t CGameTool::Data::NumGem() {
    const tUserItem* item = tUserItem::Instance();
    return item ? item->GetGemNum() : 0;
}

bool CGameTool::Data::IsHaveGem(uint32_t n) {
    // A negative count is treated as 0, and the 64-bit comparison keeps an n above INT32_MAX from
    // turning negative. Asking for 0 gems is always true.
    const int64_t gems = std::max<int32_t>(NumGem(), 0);
    return gems >= static_cast<int64_t>(n);
}

// Asks the menu frame, not the user data, so the answer is 0 while no frame exists. NowBp works
// the same way.
int CGameTool::Data::NowAp() {
    const CMenuCommon* menu = TSingleton<CMenuCommon>::mpInstance;
    return menu ? menu->GetNowAp() : 0;
}

int CGameTool::Data::NowBp() {
    const CMenuCommon* menu = TSingleton<CMenuCommon>::mpInstance;
    return menu ? menu->GetNowBp() : 0;
}

// Without a menu frame this is false although NowBp gives 0, so the two do not agree in that case.
bool CGameTool::Data::IsBpEmpty() {
    const CMenuCommon* menu = TSingleton<CMenuCommon>::mpInstance;
    return menu && menu->GetNowBp() < 1;
}

// Shows the age in its largest whole unit, rounded down: 59 stays in seconds, 7199 gives 1 hour
// and 90000 gives 1 day.
eng::String* CGameTool::Data::LonginTimeText(uint32_t seconds) {
    const char* format = gEtcMenu_Friend_Login_Sec;
    uint32_t value = seconds;
    // An age of exactly kLoginTextLimit is still shown by its own unit; only a longer one gets the
    // fixed text.
    if (seconds > kLoginTextLimit) {
        format = gEtcMenu_Friend_Login_LimitDay;
        value = kLoginTextLimitDays;
    } else if (seconds / kSecondsPerDay != 0) {
        format = gEtcMenu_Friend_Login_Day;
        value = seconds / kSecondsPerDay;
    } else if (seconds / kSecondsPerHour != 0) {
        format = gEtcMenu_Friend_Login_Hour;
        value = seconds / kSecondsPerHour;
    } else if (seconds / kSecondsPerMinute != 0) {
        format = gEtcMenu_Friend_Login_Min;
        value = seconds / kSecondsPerMinute;
    }
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return eng::String::create(text);
}

// Takes a percentage of the rival's lead and adds a flat amount, then holds the result between the
// two limits. With a rate of 10 and 5 to add, 1000 against 1500 gives 10 * 500 / 100 + 5 = 55
// before the limits.
int32_t CGameTool::Data::CalcKp_Steal(int32_t own, int32_t rival) {
    const int64_t max = Constant("duelStealMaxKp");
    const int64_t min = Constant("duelStealMinKp");
    const int64_t rate = Constant("duelStealKpRate");
    const int64_t add = Constant("duelStealAddRate");
    // 64 bits: rate times a difference of two 32-bit counts does not fit in 32.
    const int64_t v = rate * (static_cast<int64_t>(rival) - own) / kPercent + add;
    // Both limits come from the table. std::clamp would be undefined if the minimum were above the
    // maximum, and this form is not.
    const int64_t result = v < min ? min : std::min(v, max);
    return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

// Reads the bonus from a curve at the number of wins. Wins are held to 0 up to duelWinClamp,
// itself at most 100: with a clamp of 50, 70 wins read the curve at 50.
int32_t CGameTool::Data::CalcKp_WinBonus(int32_t wins) {
    const int32_t top = std::clamp(Constant("duelWinClamp"), 0, kWinClampCap);
    const int32_t i = std::clamp(wins, 0, top);
    const tCurveParam* curve = tCurveParam::Find(kWinBonusCurve);
    if (!curve) return 0;
    const float value = curve->Value(static_cast<unsigned>(i));
    // Converting NaN to an integer is undefined, and the clamp below would let it through.
    if (std::isnan(value)) return 0;
    // 2147483520 is the largest float below 2^31. INT32_MAX itself would round up to 2^31 as a
    // float, and the cast would overflow.
    return static_cast<int32_t>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

int32_t CGameTool::Data::CalcKp(int32_t own, int32_t rival, int32_t wins) {
    const int64_t sum = static_cast<int64_t>(CalcKp_Steal(own, rival)) + CalcKp_WinBonus(wins);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Maps the weekday in the device's own time zone to an element number: Wednesday, tm_wday 3, gives
// 2. Saturday, Sunday and a failed conversion all give 0.
int32_t CGameTool::Data::DayElemnt(time_t t) {
    // Indexed by tm_wday, Sunday first.
    static constexpr int32_t kElementByWeekday[] = {0, 5, 1, 2, 3, 4, 0};
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return kElementByWeekday[local.tm_wday];
}
