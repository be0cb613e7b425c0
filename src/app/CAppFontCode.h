// The text-code front every shown text passes through. All texts are UTF-8, so both directions are
// the identity; the calls stay so that callers keep one place to change.
#pragma once

#include <string>

class CAppFontCode {
public:
    CAppFontCode() = delete;

    // The argument itself (the same pointer for a C text).
    static const char* SJis2Utf8(const char* text) { return text; }
    static const char* Utf8_2SJis(const char* text) { return text; }
    static std::string SJis2Utf8(const std::string& text) { return text; }
    static std::string Utf8_2SJis(const std::string& text) { return text; }
};
