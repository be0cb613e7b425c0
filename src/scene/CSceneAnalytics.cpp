/*
 * Wraps C5Rocks events for money and evolve items, and reads the player's balances in a form fit
 * for the cohorts. EvolveItem filters through IsEvolveItem, so callers can pass any card id.
 */
#include "scene/CSceneAnalytics.h"

#include <algorithm>

#include "bridge/C5Rocks.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"

// The reason travels as the first label and the amount as the event's value; the second label
// stays null.
void CSceneAnalytics::MoneySpent(const char* reason, int64_t amount) {
    C5Rocks::trackEvent(kCategoryMoney, kEventSpend, reason, nullptr, amount);
}

void CSceneAnalytics::MoneyGained(const char* reason, int64_t amount) {
    C5Rocks::trackEvent(kCategoryMoney, kEventGain, reason, nullptr, amount);
}

bool CSceneAnalytics::IsEvolveItem(const std::string& cardId) {
    if (cardId.empty()) return false;
    const tCardParam* card = tCardParam::Find(cardId.c_str());
    return card && card->IsEvolutionItem();
}

// The card id takes the first label here and the reason moves to the second.
bool CSceneAnalytics::EvolveItem(const char* name, const std::string& cardId, const char* reason) {
    if (!IsEvolveItem(cardId)) return false;
    C5Rocks::trackEvent(kCategoryEvolveItem, name, cardId.c_str(), reason, 1);
    return true;
}

// Gives 0 without player data; a balance of -5 is also raised to 0 before the unsigned cast.
uint32_t CSceneAnalytics::Money() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    return user ? static_cast<uint32_t>(std::max(user->mStatus.mMoney, 0)) : 0;
}

uint32_t CSceneAnalytics::Gems() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    return user ? static_cast<uint32_t>(std::max(user->GetGem(), 0)) : 0;
}
