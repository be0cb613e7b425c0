/*
 * Reads a request's named values by scanning its ordered lists, turning a missing name into an
 * empty string or zero.
 */
#include "devserver/ActionRequest.h"

#include <charconv>

namespace devserver {

namespace {

const std::string* FindMember(const JsonMembers& members, std::string_view key) {
    for (const auto& member : members) {
        // The first match wins when a key is repeated.
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

}  // namespace

std::string ActionRequest::Text(std::string_view key) const {
    const std::string* value = FindMember(json, key);
    return value ? *value : std::string();
}

int64_t ActionRequest::Int(std::string_view key) const {
    const std::string* value = FindMember(json, key);
    if (!value) return 0;
    int64_t number = 0;
    const char* begin = value->data();
    const char* end = begin + value->size();
    auto result = std::from_chars(begin, end, number);
    // Parsing stops at the first non-digit, so "12abc" gives 12, while "abc", "+5" or an
    // overflowing number gives 0.
    return result.ec == std::errc() ? number : 0;
}

bool ActionRequest::Has(std::string_view key) const {
    // Tells an absent member from one that is empty or 0.
    return FindMember(json, key) != nullptr;
}

std::string ActionRequest::Form(std::string_view key) const {
    const std::string* value = FindField(form, key);
    return value ? *value : std::string();
}

}  // namespace devserver
