#include "bridge/SignIn.h"

#include <cstdio>

#include "data/UrlEncode.h"

namespace SignIn {

std::string Address(const std::string& baseAddress, const std::string& token) {
    const std::string encoded = UrlEncode::UrlEncode(token);
    const int length = std::snprintf(nullptr, 0, kAddressFormat, baseAddress.c_str(), encoded.c_str());
    if (length < 0) return "";
    std::string address(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(address.data(), address.size(), kAddressFormat, baseAddress.c_str(), encoded.c_str());
    address.resize(static_cast<size_t>(length));
    return address;
}

}  // namespace SignIn
