// What the device knows about itself and how the app was opened, asked of the Java side: the device id,
// device details for the server's request log, the push registration id and the launch address's query
// parameters (namespace Palvex). Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Palvex {

class CDeviceId {
public:
    CDeviceId() = delete;
    // The device identifier ("" when the Java side gives none).
    static std::string getId();
    // Always "".
    static std::string info();
    // Kept for their callers; they do nothing.
    static void debugRemoveKey();
    static void debugSetKey(const char* key);
    static std::string debugGetKey();
};

class CDeviceInfo {
public:
    CDeviceInfo() = delete;
    static std::string GetBrandName();
    static std::string GetDeviceName();
    static std::string GetModelName();
    static std::string GetOSVersion();
};

class CPushNotificationId {
public:
    // The id's value before Initialize ran.
    static constexpr const char* kNoId = "0";

    CPushNotificationId() = delete;
    // Fetches the registration id from the Java side; `unused` is not read.
    static void Initialize(const char* unused);
    // A copy of the kept id.
    static std::string getId();
    // Puts the start value back (tests).
    static void Reset();

private:
    static std::string mId;
};

class CURLScheme {
public:
    CURLScheme() = delete;
    // Keeps `query` as the base query.
    static void Initialize(const char* query);
    // Reads the launch query again from the Java side, keeps it and returns it.
    static std::string getQuery();
    // Reads the query again and returns the value of parameter `name`, or "".
    static std::string getParam(const char* name);
    // The value of `name` in `query` ("name=value" pairs joined by "&"): the first occurrence that
    // starts the query or follows a "&" and is followed by "="; an empty value followed by "&" is
    // skipped. Exact, case-sensitive names; escapes are not decoded.
    static std::string FindParam(std::string_view query, std::string_view name);
    static const std::string& GetBaseQuery() { return mBaseQuery; }

private:
    static std::string mBaseQuery;
};

}  // namespace Palvex
