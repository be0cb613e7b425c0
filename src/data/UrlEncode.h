// Percent-encoding of form and query values: only ASCII letters, digits and "-._~" stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace UrlEncode {

// Every other byte (space and UTF-8 bytes included) becomes "%" and two upper-case hexadecimal digits.
std::string UrlEncode(std::string_view text);

}  // namespace UrlEncode
