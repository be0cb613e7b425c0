#include "bridge/SignIn.h"

#include <cstdio>

#include "data/UrlEncode.h"

namespace SignIn {

std::string Address(const std::string& baseAddress, const std::string& token) {
    const std::string encoded = UrlEncode::UrlEncode(token);
    const int length = std::snprintf(nullptr, 0, kAddressFormat, baseAddress.c_str(), encoded.c_str());
    if (length < 0) return "";
    // The string keeps room for the terminator snprintf writes after the text (a sized buffer with one
    // byte more makes GCC warn, wrongly, that the text is cut).
    std::string address(static_cast<size_t>(length), '\0');
    std::snprintf(address.data(), address.size() + 1, kAddressFormat, baseAddress.c_str(), encoded.c_str());
    return address;
}

}  // namespace SignIn
