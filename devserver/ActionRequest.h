// One deciphered request as the action handlers see it: the action, its form fields and its JSON members,
// each kept in the order the client sent them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/FormData.h"

namespace devserver {

using JsonMembers = std::vector<std::pair<std::string, std::string>>;

struct ActionRequest {
    int action = -1;
    FormFields form;
    JsonMembers json;
    uint32_t now = 0;  // the server's clock, seconds since 1970

    // The JSON member `key` ("" when absent; every member travels as text).
    std::string Text(std::string_view key) const;
    // The JSON member `key` read as a signed decimal number (0 when absent or not a number).
    int64_t Int(std::string_view key) const;
    bool Has(std::string_view key) const;
    // The form field `key` ("" when absent).
    std::string Form(std::string_view key) const;
};

}  // namespace devserver
