/*
 * Answers which gacha row applies at a given time and how long it stays open. Row searches go to
 * CResourceData and give null while it is absent. Weekday rules use the device's local time and
 * rest on one mapping: kind is the tm_wday value plus one, with Sunday folded into the weekend
 * kind.
 */
#include "data/tGachaParam.h"

#include "data/CResourceData.h"

namespace {

constexpr int kSunday = 0;
constexpr int kSaturday = 6;

int LocalWeekday(time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_wday;
}

}  // namespace

const tGachaParam* tGachaParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pGacha(id) : nullptr;
}

const tGachaParam* tGachaParam::Find(unsigned kind, time_t now) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pGacha(kind, now) : nullptr;
}

const tGachaParam* tGachaParam::FindToJewel(time_t now) {
    int day = LocalWeekday(now);
    // Monday (1) gives kind 2 and Saturday (6) gives 7; Sunday (0) would give 1, the once kind, so
    // it is mapped by hand.
    unsigned kind = day == kSunday ? kKindWeekend : static_cast<unsigned>(day) + 1;
    return Find(kind, now);
}

bool tGachaParam::IsOnceGacha() const {
    // The kind alone is not enough: a row whose last cost slot names an item does not count.
    return (Kind() == kKindOnce || Kind() == kKindJewel) && CostItemId(kNumCosts - 1) == nullptr;
}

bool tGachaParam::IsWeekTime(time_t now) const {
    unsigned kind = Kind();
    if (kind < kKindMonday || kind > kKindWeekend) return true;
    int day = LocalWeekday(now);
    if (day == kSunday || day == kSaturday) return kind == kKindWeekend;
    return kind == static_cast<unsigned>(day) + 1;
}

time_t tGachaParam::GetLimitSec(time_t now) const {
    unsigned kind = Kind();
    if (kind >= kKindMonday && kind <= kKindFriday) {
        // Undoes the kind offset to get a weekday, so kind 2 passes 1 for Monday.
        return CGameTool::ResourceData::GetLimitSecByWeek(static_cast<int>(kind) - 1, now);
    }
    if (kind == kKindWeekend) return CGameTool::ResourceData::GetLimitSecByWeek(kSunday, now);
    if (IsTermEnable()) return CGameTool::ResourceData::GetLimitSec(TermEnd(), now);
    return 0;
}
