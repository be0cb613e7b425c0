/*
 * Lookups for duel reach periods, their rewards and the medal events, all answered by the tables
 * in CResourceData. Without that instance they give null or leave the list alone. Rewards hang on
 * a period through its group id, and medal offers on an event through a key shared by the four
 * item tables.
 */
#include "data/tDuelReachParam.h"

#include "data/CResourceData.h"

namespace {

const CResourceData* Data() {
    return CResourceData::Instance();
}

}  // namespace

const tDuelReachParam* tDuelReachParam::Find(const char* id) {
    return Data() ? Data()->pDuelReach(id) : nullptr;
}

const tDuelReachParam* tDuelReachParam::Find(time_t now) {
    return Data() ? Data()->pDuelReach(now) : nullptr;
}

const tReachRewardParam* tReachRewardParam::Find(const char* group) {
    return Data() ? Data()->pReachReward(group) : nullptr;
}

void tReachRewardParam::Find(const char* group, std::vector<const tReachRewardParam*>& list) {
    if (Data()) Data()->pReachReward(group, list);
}

// Two steps: the time picks the period, then its GroupId picks the reward rows.
void tReachRewardParam::FindByDuel(time_t now, std::vector<const tReachRewardParam*>& list) {
    if (const tDuelReachParam* period = tDuelReachParam::Find(now)) Find(period->GroupId(), list);
}

const tMedalEventParam* tMedalEventParam::Find(const char* id) {
    return Data() ? Data()->pMedalEvent(id) : nullptr;
}

void tMedalEventParam::Find(time_t now, std::vector<const tMedalEventParam*>& list) {
    if (Data()) Data()->pMedalEvent(now, list);
}

// The list holds the shared base type, so offers from all four tables can be handled alike.
void tMedalItemChara::Find(const char* event, std::vector<const tMedalItemBaseParam*>& list) {
    if (Data()) Data()->pMedalChara(event, list);
}

void tMedalItemParts::Find(const char* event, std::vector<const tMedalItemBaseParam*>& list) {
    if (Data()) Data()->pMedalParts(event, list);
}

void tMedalItemMaterial::Find(const char* event, std::vector<const tMedalItemBaseParam*>& list) {
    if (Data()) Data()->pMedalMaterial(event, list);
}

void tMedalItemJewel::Find(const char* event, std::vector<const tMedalItemBaseParam*>& list) {
    if (Data()) Data()->pMedalJewel(event, list);
}
