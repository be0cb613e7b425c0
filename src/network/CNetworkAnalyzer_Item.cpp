/*
 * Replaces the item counts, purchase counts and level-up rewards with those of a reply. The first
 * two blocks have no fixed member names: each key is itself the id and its value the count. The
 * level-up block instead holds a list of records behind a count.
 */
#include "data/CUserData.h"
#include "network/CNetworkAnalyzer.h"

void CNetworkAnalyzer::AnalyzeItem(const eng::Dictionary* block) {
    tUserItem* items = tUserItem::Instance();
    if (!items) return;
    items->mItemList.clear();
    // The block is an object of item id to count.
    for (const auto& entry : *block) items->mItemList.push_back({entry.first, getInt(block, entry.first)});
}

void CNetworkAnalyzer::AnalyzeBuyCount(const eng::Dictionary* block) {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    if (!data) return;
    data->mBuyCountList.clear();
    for (const auto& entry : *block) data->mBuyCountList.push_back({entry.first, getInt(block, entry.first)});
}

void CNetworkAnalyzer::AnalyzeLvUpReward(const eng::Dictionary* block) {
    tQuestGameData* quest = tQuestGameData::Instance();
    if (!quest) return;
    quest->mLvUpRewardList.clear();
    const eng::Ref* list = getDictionary(block, "li");
    // Both a positive "ct" and a list are needed; otherwise the rewards stay empty, as cleared
    // above.
    if (getInt(block, "ct") <= 0 || !list) return;
    ForEachObject(list, "lrd", [&](const eng::Dictionary* entry) {
        tLvUpReward reward;
        reward.mLevel = getInt(entry, "lv");
        reward.mItemId = getString(entry, "it");
        reward.mNum = getInt(entry, "nu");
        quest->mLvUpRewardList.push_back(std::move(reward));
    });
}
