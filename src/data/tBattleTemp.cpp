/*
 * Holds the one record of the current battle and derives values from it and the master data. The
 * stamina and friend limits are looked up anew on each call from the starting level. SetMoney
 * works out one slot from the session's map and then writes the sum of both slots to the session,
 * so the two stay in step.
 */
#include "data/tBattleTemp.h"

#include <cmath>

#include "data/CResourceData.h"
#include "data/tMapParam.h"
#include "data/tQuestGameData.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "tBattleTemp";
tBattleTemp gBattleTemp;

unsigned LevelOf(int32_t level) {
    return level < 0 ? 0u : static_cast<unsigned>(level);
}

// The float-to-unsigned conversion is undefined outside the range.
uint32_t ToMoney(float value) {
    // Negating the comparison makes NaN give 0 as well.
    if (!(value > 0.0f)) return 0;
    if (value >= 4294967296.0f) return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

}  // namespace

tBattleTemp* tBattleTemp::Instance() {
    return &gBattleTemp;
}

void tBattleTemp::Clear() {
    *this = tBattleTemp{};
}

unsigned tBattleTemp::ApMax() const {
    const CResourceData* master = CResourceData::Instance();
    return master ? master->RankAp(LevelOf(mBeforeLevel)) : 0;
}

unsigned tBattleTemp::NumFriends() const {
    const CResourceData* master = CResourceData::Instance();
    return master ? master->RankLimitFriend(LevelOf(mBeforeLevel)) : 0;
}

uint32_t tBattleTemp::Money() const {
    return mMoney[0] + mMoney[1];
}

void tBattleTemp::SetMoney(int slot, float factor) {
    if (slot < 0 || slot >= kMoneySlotNum) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "money slot %d out of range", slot);
        return;
    }
    tQuestGameData* session = tQuestGameData::Instance();
    const tMapParam* map = session ? tMapParam::Find(session->mMapId.c_str()) : nullptr;
    if (!map) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "session map \"%s\" unknown: money rate 0",
                       session ? session->mMapId.c_str() : "");
    }
    const float rate = map ? static_cast<float>(map->MoneyRate()) : 0.0f;
    // The slot is replaced, not added to, so repeating a call does not count the money twice: rate
    // 150 with factor 1.5 stores 225.
    mMoney[slot] = ToMoney(rate * factor);
    if (session) session->mIslandMoney = static_cast<int32_t>(Money());
}
