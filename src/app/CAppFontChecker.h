// Keeps shown texts within the characters that the game's bitmap font can draw. The character list is
// generated (CAppFontChecker_Chars.cpp); membership is what counts, not the order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CAppFontChecker {
public:
    CAppFontChecker() = delete;

    // The font's characters as one UTF-8 text (no ASCII).
    static const char kFontCharacters[];

    // Whether `bytes` are exactly the UTF-8 bytes of one character of the font list.
    static bool IsTrueStringBytes(std::string_view bytes);
    // A copy of the text without a leading byte-order mark, each multi-byte character the font cannot
    // draw replaced by "*"; one-byte characters pass. Null gives "".
    static std::string Fix(const char* text);
    // Kept for its callers; does nothing.
    static void ConvertOKText();
    // True when something other than ASCII and ideographic spaces is left; "" also gives true and null
    // false. The name entry reads false as "only spaces" and "" as "empty".
    static bool IsSpaceOnlyWord(const char* text);
};
