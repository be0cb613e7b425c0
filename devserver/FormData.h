// Reading of a posted form: name=value pairs joined by "&", URL-decoded, in the order they were sent.
// Owns no I/O; the server hands it the request body.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-decoding as forms use it ("+" is a space); nullopt when a "%" is not followed by two hex digits.
std::optional<std::string> UrlDecode(std::string_view text);

// Splits and decodes a form body; nullopt when a name or value does not decode. A pair without "="
// is a name with an empty value; empty pairs ("a=1&&b=2") are skipped.
std::optional<FormFields> ParseForm(std::string_view body);

// The value of the first field called `name`, or null.
const std::string* FindField(const FormFields& fields, std::string_view name);

}  // namespace devserver
