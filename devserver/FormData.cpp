/*
 * Turns a posted body into decoded name and value pairs in one pass: ParseForm cuts the raw text
 * at "&" and "=", UrlDecode decodes each piece, and one bad escape fails the whole body.
 */
#include "devserver/FormData.h"

namespace devserver {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // With "%41" at index 0 the last digit is at index 2 of 3, so it passes; "%4" stops
            // here before a read past the end.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<FormFields> ParseForm(std::string_view body) {
    FormFields fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            size_t equals = pair.find('=');
            // The cut comes before decoding, so an escaped "%26" or "%3D" stays inside its value.
            // Only the first "=" separates: "a=b=c" gives "a" and "b=c".
            std::optional<std::string> name = UrlDecode(pair.substr(0, equals));
            std::optional<std::string> value =
                equals == std::string_view::npos ? std::string() : UrlDecode(pair.substr(equals + 1));
            if (!name || !value) return std::nullopt;
            fields.emplace_back(std::move(*name), std::move(*value));
        }
        // After the last pair this passes body.size() and ends the loop.
        start = end + 1;
    }
    return fields;
}

const std::string* FindField(const FormFields& fields, std::string_view name) {
    for (const auto& field : fields) {
        if (field.first == name) return &field.second;
    }
    return nullptr;
}

}  // namespace devserver
