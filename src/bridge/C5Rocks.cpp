#include "bridge/C5Rocks.h"

#include <cstdio>

#include "engine/base/Log.h"

namespace {

using fiverocks::FiveRocksBridge;

// The bands join their bounds with the full-width tilde U+FF5E.
constexpr const char* kClosedBand = "%u～%u";
constexpr const char* kOpenBand = "%u～";
constexpr const char* kLowestBand = "0～%u";
constexpr const char* kLowestGoldBand = "0～50";
constexpr const char* kLowestGemBand = "0～499";

// Coin bounds, descending: each band starts one above a bound and ends at the next larger one.
constexpr uint32_t kGoldBounds[] = {100000000, 50000000, 10000000, 5000000, 1000000, 500000, 100000, 50000,
                                    10000,     5000,     1000,     500,     100,     50,     0};
// Gem bounds, descending: each band starts at its bound.
constexpr uint32_t kGemBounds[] = {4800, 2400, 1000, 500};

std::string Format(const char* format, uint32_t first, uint32_t second = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

std::string GoldBand(uint32_t coins) {
    if (coins == 0) return kLowestGoldBand;
    constexpr size_t count = sizeof kGoldBounds / sizeof kGoldBounds[0];
    for (size_t i = 0; i < count; ++i) {
        if (coins < kGoldBounds[i] + 1) continue;
        if (i == 0) return Format(kOpenBand, kGoldBounds[0] + 1);
        return Format(kClosedBand, kGoldBounds[i] + 1, kGoldBounds[i - 1]);
    }
    return kLowestGoldBand;  // not reached: every coin count above 0 passes the last bound
}

std::string GemBand(uint32_t gems) {
    if (gems >= kGemBounds[0]) return Format(kOpenBand, kGemBounds[0]);
    constexpr size_t count = sizeof kGemBounds / sizeof kGemBounds[0];
    for (size_t i = 1; i < count; ++i) {
        if (gems >= kGemBounds[i]) return Format(kClosedBand, kGemBounds[i], kGemBounds[i - 1] - 1);
    }
    return kLowestGemBand;
}

}  // namespace

void C5Rocks::setUserData(const char* userId, int32_t level, int32_t friendCount, const char* dataVersion) {
    FiveRocksBridge::setUserId(userId);
    FiveRocksBridge::setUserLevel(level);
    FiveRocksBridge::setUserFriendCount(friendCount);
    FiveRocksBridge::setAppDataVersion(dataVersion);
}

void C5Rocks::trackEvent(const char* category, const char* name, const char* parameter1,
                         const char* parameter2) {
    FiveRocksBridge::trackEvent(category, name, parameter1, parameter2);
}

void C5Rocks::trackEvent(const char* category, const char* name, const char* parameter1,
                         const char* parameter2, int64_t value) {
    FiveRocksBridge::trackEvent(category, name, parameter1, parameter2, value);
}

void C5Rocks::trackPurchase(const char* productId, const char* currencyCode, double price,
                            const char* campaignId) {
    FiveRocksBridge::trackPurchase(productId, currencyCode, price, campaignId);
}

void C5Rocks::userGoldCohort(uint32_t coins) {
    FiveRocksBridge::setUserCohortVariable(kCohortGold, GoldBand(coins).c_str());
}

void C5Rocks::userGemCohort(uint32_t gems) {
    FiveRocksBridge::setUserCohortVariable(kCohortGem, GemBand(gems).c_str());
}

std::string C5Rocks::getGroup(uint32_t top, uint32_t step, uint32_t value) {
    if (top == 0) return Format(kLowestBand, step);
    if (value > top) return Format(kOpenBand, top + 1);
    if (step == 0) {
        // Stepping by nothing would never reach the bottom.
        eng::LogTagged(eng::LogLevel::Error, "C5Rocks", "band step 0 below %u", top);
        return Format(kLowestBand, top);
    }
    // Walk down from the top; a top that is not a whole number of steps ends in a shorter lowest band
    // instead of stepping past 0.
    uint32_t t = top;
    while (t > step) {
        t -= step;
        if (t < value) return Format(kClosedBand, t + 1, t + step);
    }
    return Format(kLowestBand, t);
}

void C5Rocks::setCampaign() {
    for (const char* placement : kCampaignPlacements) FiveRocksBridge::requestPlacementContent(placement);
}

void C5Rocks::showCampaign(const char* placement) {
    if (FiveRocksBridge::hasPlacementContent(placement)) FiveRocksBridge::showPlacementContent(placement);
}
