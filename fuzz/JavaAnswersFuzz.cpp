// Arbitrary answers of the Java side (no VM: the recorder answers each static method the bridge calls)
// for every text, number and flag the game asks it for: device and push ids, the URL-scheme query and
// its parameters, device names, purchase and sign-in results. No crash; a parameter found in the query
// is a piece of it without "&".
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "bridge/CJavaAccessor.h"
#include "bridge/Palvex.h"
#include "bridge/PalvexPurchase.h"
#include "engine/jni/JavaRecorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static eng::jni::JavaRecorder java;
    java.clearCalls();
    // Texts split at NUL bytes, in the order the methods are listed; missing ones answer "".
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t at = 0; at <= input.size();) {
        const size_t end = std::min(input.find('\0', at), input.size());
        parts.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    auto number = [&](size_t i) {
        const std::string text = part(i);
        int32_t value = 0;
        for (size_t k = 0; k < text.size() && k < 4; ++k) value = value << 8 | static_cast<uint8_t>(text[k]);
        return value;
    };
    const char* texts[] = {
        "getDeviceID",   "getRegistID",  "getURLSchemeQuery", "getBrandName",
        "getDeviceName", "getModelName", "getOSVersion",      "PalvexPurchaseGetProductId"};
    for (size_t i = 0; i < std::size(texts); ++i) java.setAnswer(texts[i], eng::jni::Answer(part(i)));
    java.setAnswer("twitterGetResult", eng::jni::Answer(number(8)));
    java.setAnswer("FacebookGetResult", eng::jni::Answer(number(9)));
    java.setAnswer("PalvexPurchaseGetPurchaseState", eng::jni::Answer(number(10)));
    java.setAnswer("PalvexPurchaseGetErrorCode", eng::jni::Answer(number(11)));

    (void)Palvex::CDeviceId::getId();
    (void)Palvex::CDeviceInfo::GetBrandName();
    (void)Palvex::CDeviceInfo::GetDeviceName();
    (void)Palvex::CDeviceInfo::GetModelName();
    (void)Palvex::CDeviceInfo::GetOSVersion();
    Palvex::CPushNotificationId::Initialize(nullptr);
    (void)Palvex::CPushNotificationId::getId();
    Palvex::CURLScheme::Initialize(nullptr);
    const std::string query = Palvex::CURLScheme::getQuery();
    const std::string name = part(12);
    const std::string value = Palvex::CURLScheme::getParam(name.c_str());
    if (!value.empty() && (value.find('&') != std::string::npos || query.find(value) == std::string::npos))
        std::abort();
    (void)CJavaAccessor::TwitterGetResult();
    (void)CJavaAccessor::FacebookAuthGetResult();
    (void)PalvexPurchase::GetPurchaseState();
    (void)PalvexPurchase::GetErrorCode();
    (void)PalvexPurchase::GetProductId();
    return 0;
}
