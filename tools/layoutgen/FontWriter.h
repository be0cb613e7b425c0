// The layouts' bitmap font drawn from a TrueType font with FreeType: one cell per character, white with
// the glyph's coverage as alpha, and its BMFont text description (font.fnt next to font.png).
#pragma once

#include <filesystem>
#include <string>

namespace layoutgen {

// Pixel size of the glyphs.
constexpr int kTtfFontPixels = 20;

// False (with the reason) when the TrueType font cannot be read or the files cannot be written.
bool WriteTtfFont(const std::filesystem::path& ttf, const std::u32string& characters,
                  const std::filesystem::path& fntPath, std::string* problem);

// The code points of a UTF-8 text (malformed bytes are skipped).
std::u32string DecodeUtf8(const std::string& text);

}  // namespace layoutgen
