// The analytics events that the catalogue's request scenes send on success: game money spent or
// gained, and evolve items used or obtained, in the two event families the game reports. Thin over
// C5Rocks; reads the card master data only. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CSceneAnalytics {
public:
    static constexpr const char* kCategoryMoney = "ゲーム内通貨";
    static constexpr const char* kEventSpend = "消費";
    static constexpr const char* kEventGain = "獲得";
    static constexpr const char* kCategoryEvolveItem = "進化アイテム";
    static constexpr const char* kEventUse = "使用";
    static constexpr const char* kEventObtain = "入手";

    CSceneAnalytics() = delete;

    // "ゲーム内通貨" / "消費" with the reason and the amount.
    static void MoneySpent(const char* reason, int64_t amount);
    // "ゲーム内通貨" / "獲得" with the reason and the amount.
    static void MoneyGained(const char* reason, int64_t amount);
    // Whether the card master record of `cardId` marks an evolve item; false for an unknown or empty id.
    static bool IsEvolveItem(const std::string& cardId);
    // "進化アイテム" / `name` ("使用" or "入手") with the card and the reason, value 1, when the card is an
    // evolve item; nothing otherwise. Whether it was sent.
    static bool EvolveItem(const char* name, const std::string& cardId, const char* reason);
    // The player's money and gems for the cohorts: negative counts count 0.
    static uint32_t Money();
    static uint32_t Gems();
};
