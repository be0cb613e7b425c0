// The text-code front every shown text passes through. All texts are UTF-8, so both directions are
// the identity; the calls stay so that callers keep one place to change.
#pragma once

#include <string>

class CAppFontCode {
public:
    CAppFontCode() = delete;

    static std::string SJis2Utf8(const std::string& text) { return text; }
    static std::string Utf8_2SJis(const std::string& text) { return text; }
};
