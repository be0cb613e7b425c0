/*
 * Keeps an in-memory log of analytics calls. Apart from the VM accessors, the kit's calls hand
 * their method name and arguments to Note, which turns them into a line of text and appends it to
 * the one shared Record. hasPlacementContent also answers from a set of names that
 * SetPlacementContent edits, and GetCalls and CallCount read the log back.
 */
#include "bridge/FiveRocksBridge.h"

#include <deque>
#include <initializer_list>
#include <set>

#include "engine/jni/JavaCall.h"

namespace fiverocks {

namespace {

struct Record {
    JavaVM* vm = nullptr;
    std::deque<std::string> calls;
    // Not reduced by trimming: after 1005 calls it is 1005 while the deque holds the last 1000, so
    // a follower that last saw 1002 takes the final three lines.
    uint64_t callCount = 0;
    std::set<std::string> placementsWithContent;
};

// The record is built on first use, so a call made while other statics are still being set up
// finds it ready.
Record& State() {
    static Record record;
    return record;
}

void Note(const char* method, std::initializer_list<eng::jni::Arg> args) {
    eng::jni::StaticCall call;
    call.method = method;
    call.args.assign(args.begin(), args.end());
    std::deque<std::string>& calls = State().calls;
    calls.push_back(call.toRecordText());
    ++State().callCount;
    while (calls.size() > FiveRocksBridge::kMaxRecordedCalls) calls.pop_front();
}

}  // namespace

void FiveRocksBridge::setJavaVM(JavaVM* vm) {
    State().vm = vm;
}

JavaVM* FiveRocksBridge::getJavaVM() {
    return State().vm;
}

void FiveRocksBridge::setUserId(const char* userId) {
    Note("setUserId", {userId});
}

void FiveRocksBridge::setUserLevel(int32_t level) {
    Note("setUserLevel", {level});
}

void FiveRocksBridge::setUserFriendCount(int32_t count) {
    Note("setUserFriendCount", {count});
}

void FiveRocksBridge::setAppDataVersion(const char* version) {
    Note("setAppDataVersion", {version});
}

void FiveRocksBridge::trackEvent(const char* category, const char* name, const char* parameter1,
                                 const char* parameter2) {
    Note("trackEvent", {category, name, parameter1, parameter2});
}

void FiveRocksBridge::trackEvent(const char* category, const char* name, const char* parameter1,
                                 const char* parameter2, int64_t value) {
    Note("trackEvent", {category, name, parameter1, parameter2, value});
}

void FiveRocksBridge::trackPurchase(const char* productId, const char* currencyCode, double price,
                                    const char* campaignId) {
    Note("trackPurchase", {productId, currencyCode, price, campaignId});
}

void FiveRocksBridge::setUserCohortVariable(int32_t index, const char* value) {
    Note("setUserCohortVariable", {index, value});
}

void FiveRocksBridge::requestPlacementContent(const char* placement) {
    Note("requestPlacementContent", {placement});
}

bool FiveRocksBridge::hasPlacementContent(const char* placement) {
    // The question itself is recorded, so asking also raises CallCount.
    Note("hasPlacementContent", {placement});
    // Null is ruled out first, because the lookup would build a std::string from it, which is
    // undefined.
    return placement != nullptr && State().placementsWithContent.count(placement) > 0;
}

void FiveRocksBridge::showPlacementContent(const char* placement) {
    Note("showPlacementContent", {placement});
}

// Returns a copy, so later calls do not change a list the caller holds.
std::vector<std::string> FiveRocksBridge::GetCalls() {
    const std::deque<std::string>& calls = State().calls;
    return std::vector<std::string>(calls.begin(), calls.end());
}

uint64_t FiveRocksBridge::CallCount() {
    return State().callCount;
}

// Leaves the VM and callCount alone; a follower comparing counts would otherwise see the number go
// backwards.
void FiveRocksBridge::Reset() {
    State().calls.clear();
    State().placementsWithContent.clear();
}

void FiveRocksBridge::SetPlacementContent(const char* placement, bool hasContent) {
    if (placement == nullptr) return;
    if (hasContent) {
        State().placementsWithContent.insert(placement);
    } else {
        State().placementsWithContent.erase(placement);
    }
}

}  // namespace fiverocks
