/*
 * Fetches device details, the push id and the launch query from the Java side. Device details are
 * asked for anew on each call, while the push id is fetched once by Initialize and then served
 * from mId. The launch query is read again on every getQuery or getParam, and FindParam picks a
 * single value out of it.
 */
#include "bridge/Palvex.h"

#include "bridge/CJavaAccessor.h"

namespace Palvex {

std::string CPushNotificationId::mId = CPushNotificationId::kNoId;
std::string CURLScheme::mBaseQuery;

std::string CDeviceId::getId() {
    return CJavaAccessor::GetDeviceID();
}

std::string CDeviceId::info() {
    return "";
}

void CDeviceId::debugRemoveKey() {}

void CDeviceId::debugSetKey(const char*) {}

std::string CDeviceId::debugGetKey() {
    return "";
}

std::string CDeviceInfo::GetBrandName() {
    return CJavaAccessor::GetBrandName();
}

std::string CDeviceInfo::GetDeviceName() {
    return CJavaAccessor::GetDeviceName();
}

std::string CDeviceInfo::GetModelName() {
    return CJavaAccessor::GetModelName();
}

std::string CDeviceInfo::GetOSVersion() {
    return CJavaAccessor::GetOSVersion();
}

void CPushNotificationId::Initialize(const char*) {
    mId = CJavaAccessor::GetRegistID();
}

std::string CPushNotificationId::getId() {
    return mId;
}

void CPushNotificationId::Reset() {
    // Moved in whole: GCC 12 warns falsely (-Wrestrict) on assigning the literal in place.
    mId = std::string(kNoId);
}

void CURLScheme::Initialize(const char* query) {
    mBaseQuery = query != nullptr ? query : "";
}

// Overwrites whatever Initialize kept, so GetBaseQuery shows the last Java answer from then on.
std::string CURLScheme::getQuery() {
    mBaseQuery = CJavaAccessor::GetURLSchemeQuery();
    return mBaseQuery;
}

std::string CURLScheme::getParam(const char* name) {
    getQuery();
    return FindParam(mBaseQuery, name != nullptr ? name : "");
}

std::string CURLScheme::FindParam(std::string_view query, std::string_view name) {
    if (query.empty() || name.empty()) return "";
    size_t from = 0;
    while (true) {
        size_t at = query.find(name, from);
        if (at == std::string_view::npos) return "";
        // Moves on by one character, so a rejected match is not found again and the loop must end.
        from = at + 1;
        bool startsPair = at == 0 || query[at - 1] == '&';
        size_t equals = at + name.size();
        // With "xid=5&id=7" and the name "id", the match at 1 follows "x" and is rejected; the one
        // at 6 follows "&" and has "=" at 8, so the value starts at 9 and "7" is returned. The
        // size test also keeps the index inside the query.
        if (!startsPair || equals >= query.size() || query[equals] != '=') continue;
        size_t value = equals + 1;
        size_t end = query.find('&', value);
        if (end == value) continue;  // "name=&": an empty value with more to come
        // The last pair has no "&" after it, so its value runs to the end; a closing "name=" gives
        // "".
        if (end == std::string_view::npos) end = query.size();
        return std::string(query.substr(value, end - value));
    }
}

}  // namespace Palvex
