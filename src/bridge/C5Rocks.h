// The game's analytics front over the FiveRocks kit's native bridge: user data, events, purchases,
// the coin and gem cohorts with their band texts, and the campaign placements requested at start-up
// and shown when a battle is lost. Static; no result is awaited. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "bridge/FiveRocksBridge.h"

class C5Rocks {
public:
    // The placements requested at start-up, in this order.
    static constexpr const char* kCampaignPlacements[] = {"battle lose-qu00006-0", "battle lose-qu00012-0",
                                                          "battle lose-qu00021-0"};
    // The kit's cohort variables for the coin and the gem bands.
    static constexpr int32_t kCohortGold = 1;
    static constexpr int32_t kCohortGem = 2;

    C5Rocks() = delete;

    // setUserId, setUserLevel, setUserFriendCount and setAppDataVersion, in this order.
    static void setUserData(const char* userId, int32_t level, int32_t friendCount, const char* dataVersion);
    static void trackEvent(const char* category, const char* name, const char* parameter1,
                           const char* parameter2);
    static void trackEvent(const char* category, const char* name, const char* parameter1,
                           const char* parameter2, int64_t value);
    static void trackPurchase(const char* productId, const char* currencyCode, double price,
                              const char* campaignId);
    // Cohort 1 set to the band of `coins` ("0～50", "51～100", ... "100000001～").
    static void userGoldCohort(uint32_t coins);
    // Cohort 2 set to the band of `gems` ("0～499", "500～999", ... "4800～").
    static void userGemCohort(uint32_t gems);
    // The band of `value` in bands of `step` below `top`: "t+1～t+step", "0～step" at the bottom and
    // "top+1～" above; a step of 0 gives the one band "0～top".
    static std::string getGroup(uint32_t top, uint32_t step, uint32_t value);
    // Requests the content of every campaign placement.
    static void setCampaign();
    // Shows the placement's content when it has some.
    static void showCampaign(const char* placement);
};

// The kit's placement callbacks, all ignored; nothing installs it.
class C5RocksCallbackHandler : public fiverocks::FiveRocksCallbackHandler {
public:
    void OnPlacementContentNone(const char* placement) override {}
    void OnPlacementContentReady(const char* placement) override {}
    void OnPlacementContentShow(const char* placement) override {}
    void OnPlacementContentClose(const char* placement) override {}
    void OnPlacementContentClick(const char* placement) override {}
    void OnPlacementContentDismiss(const char* placement) override {}
};

// The kit's action requests, all ignored; nothing installs it.
class C5RocksActionRequestHandler : public fiverocks::FiveRocksActionRequestHandler {
public:
    void OnPurchaseRequest(const char* placement, const char* productId) override {}
    void OnRewardRequest(const char* placement, const char* itemId, int32_t quantity) override {}
};
