/*
 * Answers when a map is open, which key it needs and how far its quests rank, working from one
 * master row. Weekday kinds 1 to 6 equal tm_wday, but Sunday is kind 7 while tm_wday has 0, so
 * Sunday is treated apart. Days are taken in local time.
 */
#include "data/tMapParam.h"

#include "data/CResourceData.h"

namespace {

constexpr int kSunday = 0;
constexpr int kSaturday = 6;
constexpr const char* kKeyItems[] = {"it0011", "it0012", "it0013"};
constexpr int kNumKeys = 3;

}  // namespace

const tMapParam* tMapParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pMap(id) : nullptr;
}

void tMapParam::Find(time_t now, std::vector<const tMapParam*>& list) {
    // Without master data the list is left as it was.
    if (const CResourceData* data = CResourceData::Instance()) data->pMap(now, list);
}

bool tMapParam::IsWeekTime(time_t now) const {
    int kind = WeekKind();
    // Kinds outside 1..8, which include none (0) and every day (9), set no weekday limit.
    if (kind < kWeekMonday || kind > kWeekWeekend) return true;
    std::tm local{};
    localtime_r(&now, &local);
    if (local.tm_wday == kSunday) return kind == kWeekSunday || kind == kWeekWeekend;
    if (local.tm_wday == kSaturday) return kind == kWeekSaturday || kind == kWeekWeekend;
    return kind == local.tm_wday;
}

time_t tMapParam::GetTermTime(time_t now) const {
    int kind = WeekKind();
    if (kind >= kWeekMonday && kind <= kWeekSaturday) {
        // The helper gives seconds left; adding now makes the result a point in time, unlike
        // tGachaParam::GetLimitSec, which returns the remainder.
        return now + CGameTool::ResourceData::GetLimitSecByWeek(kind, now);
    }
    if (kind == kWeekSunday || kind == kWeekWeekend) {
        return now + CGameTool::ResourceData::GetLimitSecByWeek(kSunday, now);
    }
    if (IsTermEnable()) return now + CGameTool::ResourceData::GetLimitSec(TermEnd(), now);
    return 0;
}

const char* tMapParam::NeedKeyId() const {
    int kind = KeyKind();
    // Kinds count from 1, so kind 1 picks entry 0, "it0011".
    return kind >= 1 && kind <= kNumKeys ? kKeyItems[kind - 1] : nullptr;
}

unsigned tMapParam::MaxRank(const char* questId) const {
    if (!questId) return 0;
    for (int slot = 0; slot < kNumQuests; ++slot) {
        const char* id = QuestId(slot);
        // Empty slots are skipped and do not end the search. A result of 0 can mean a quest whose
        // maximum is 0 as well as an unknown one.
        if (id && std::strcmp(id, questId) == 0) return MaxRank(slot);
    }
    const char* sixth = SixthQuestId();
    return sixth && std::strcmp(sixth, questId) == 0 ? 1 : 0;
}
