// The analytics kit's native bridge. The kit ships no Linux library, so this is a recording stand-in
// behind the kit's own calls: it keeps the Java VM handed over at library load, records each call in
// the Java stand-ins' format ("trackEvent(\"a\",\"b\",\"c\",\"d\")"), and answers whether a placement has
// content as configured (none by default). Main thread only.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fiverocks {

class FiveRocksBridge {
public:
    // Calls kept at most; the oldest go first, so a long session stays bounded.
    static constexpr size_t kMaxRecordedCalls = 1000;

    FiveRocksBridge() = delete;

    // The VM the kit works with (JNI_OnLoad hands it over); null before.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    static void setUserId(const char* userId);
    static void setUserLevel(int32_t level);
    static void setUserFriendCount(int32_t count);
    static void setAppDataVersion(const char* version);
    static void trackEvent(const char* category, const char* name, const char* parameter1,
                           const char* parameter2);
    static void trackEvent(const char* category, const char* name, const char* parameter1,
                           const char* parameter2, int64_t value);
    static void trackPurchase(const char* productId, const char* currencyCode, double price,
                              const char* campaignId);
    // Cohort variable `index` (1 to 5 on the kit) set to `value`.
    static void setUserCohortVariable(int32_t index, const char* value);
    static void requestPlacementContent(const char* placement);
    static bool hasPlacementContent(const char* placement);
    static void showPlacementContent(const char* placement);

    // The stand-in's own: the recorded calls, oldest first; forgetting them and the placements' content;
    // whether a placement has content to show.
    static std::vector<std::string> GetCalls();
    // Calls recorded since the process started, also those the record no longer keeps (never reset), so
    // that a follower can tell which recorded calls are new.
    static uint64_t CallCount();
    static void Reset();
    static void SetPlacementContent(const char* placement, bool hasContent);
};

// The kit's placement callbacks, for a handler the game could install.
class FiveRocksCallbackHandler {
public:
    virtual ~FiveRocksCallbackHandler() = default;
    virtual void OnPlacementContentNone(const char* placement) = 0;
    virtual void OnPlacementContentReady(const char* placement) = 0;
    virtual void OnPlacementContentShow(const char* placement) = 0;
    virtual void OnPlacementContentClose(const char* placement) = 0;
    virtual void OnPlacementContentClick(const char* placement) = 0;
    virtual void OnPlacementContentDismiss(const char* placement) = 0;
};

// The kit's action requests that a placement can make.
class FiveRocksActionRequestHandler {
public:
    virtual ~FiveRocksActionRequestHandler() = default;
    virtual void OnPurchaseRequest(const char* placement, const char* productId) = 0;
    virtual void OnRewardRequest(const char* placement, const char* itemId, int32_t quantity) = 0;
};

}  // namespace fiverocks
