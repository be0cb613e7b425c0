// Duel reach periods with their reward groups, and medal events with the four medal item tables.
#pragma once

#include <ctime>
#include <vector>

#include "data/tMasterRow.h"

class tDuelReachParam : public tMasterRow<24> {
public:
    static const tDuelReachParam* Find(const char* id);
    // The current reach period: the first enabled row whose term covers now, else the last enabled
    // row without a term.
    static const tDuelReachParam* Find(time_t now);

    const char* Id() const { return Text(0); }
    const char* GroupId() const { return Text(4); }
    bool IsEnabled() const { return I32(8) != 0; }
    const char* TermStart() const { return Text(12); }
    const char* TermEnd() const { return Text(16); }
    const char* Picture() const { return Text(20); }
    bool IsTermEnable() const { return TermEnable(12, 16); }
    bool IsTermTime(time_t now) const { return TermTime(12, 16, now); }
    time_t GetRemainingTime(time_t now) const { return TermRemaining(12, 16, now); }
};

class tReachRewardParam : public tMasterRow<24> {
public:
    static const tReachRewardParam* Find(const char* group);
    // Appends the first run of consecutive rows of a group.
    static void Find(const char* group, std::vector<const tReachRewardParam*>& list);
    // Appends the rewards of the current reach period; nothing without one.
    static void FindByDuel(time_t now, std::vector<const tReachRewardParam*>& list);

    const char* GroupId() const { return Text(0); }
    unsigned ListValue() const { return U32(4); }
    const char* ItemId() const { return Text(12); }
    unsigned Count() const { return U32(16); }
    int NeedPoint() const { return I32(20); }
};

class tMedalEventParam : public tMasterRow<20> {
public:
    static const tMedalEventParam* Find(const char* id);
    static void Find(time_t now, std::vector<const tMedalEventParam*>& list);

    const char* Id() const { return Text(0); }
    // The key of the event's offers in the four medal item tables.
    const char* OfferGroup() const { return Text(4); }
    // Also the listed flag: an event with 0 offers nothing.
    bool IsEnabled() const { return I32(8) != 0; }
    const char* TermStart() const { return Text(12); }
    const char* TermEnd() const { return Text(16); }
    bool IsTermEnable() const { return TermEnable(12, 16); }
    bool IsTermTime(time_t now) const { return TermTime(12, 16, now); }
    bool IsOpen(time_t now) const { return IsEnabled() && TermOpen(12, 16, now); }
};

// The layout shared by the four medal item tables.
class tMedalItemBaseParam : public tMasterRow<136> {
public:
    static constexpr int kUnlimited = -1;
    static constexpr int kStepCount = 10;

    // One price step: what the n-th repetition of the trade costs and gives.
    struct tItemInfo {
        uint32_t mCost = 0;
        uint32_t mCount = 0;
        uint32_t mLevel = 0;
    };

    const char* EventId() const { return Text(0); }
    const char* CountKey() const { return Text(4); }
    const char* Banner() const { return Text(8); }
    int Limit() const { return I32(12); }
    bool IsBanner() const { return Banner() != nullptr; }
    // Step 0 to 9; zeros outside.
    tItemInfo Step(int step) const {
        if (step < 0 || step >= kStepCount) return {};
        const int at = 16 + 12 * step;
        return {U32(at), U32(at + 4), U32(at + 8)};
    }
    // The exchange limit is reached at `count`.
    bool IsLimit(int count) const { return Limit() != kUnlimited && count >= Limit(); }
};

// One class per medal item table, each finding the offers of a medal event in table order.
class tMedalItemChara : public tMedalItemBaseParam {
public:
    static void Find(const char* event, std::vector<const tMedalItemBaseParam*>& list);
};
class tMedalItemParts : public tMedalItemBaseParam {
public:
    static void Find(const char* event, std::vector<const tMedalItemBaseParam*>& list);
};
class tMedalItemMaterial : public tMedalItemBaseParam {
public:
    static void Find(const char* event, std::vector<const tMedalItemBaseParam*>& list);
};
class tMedalItemJewel : public tMedalItemBaseParam {
public:
    static void Find(const char* event, std::vector<const tMedalItemBaseParam*>& list);
};
