// The scratch brushes of the built-in content: the atlas "Effect/tex/shell_all00.png" that every shot's
// brush is cut from, with a crisp-alpha disc inscribed in each clip rectangle the battle uses, so that a
// rotated brush opens the same cells and stays inside the rectangle the surface reads back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace scratchgen {

constexpr const char* kBrushAtlasPath = "Effect/tex/shell_all00.png";
constexpr int kAtlasSide = 512;
// Clip rectangles (x, y, width, height; top-left origin): every bullet's brush, and that of "ef410".
constexpr int kBrushClips[2][4] = {{128, 332, 64, 64}, {256, 386, 64, 64}};

// The atlas as RGBA rows, top row first: opaque white discs in the clips, transparent elsewhere.
std::vector<uint8_t> BrushAtlasPixels();
// Writes the atlas under the content root; false with a reason when it cannot.
bool WriteBrushAtlas(const std::filesystem::path& contentRoot, std::string* problem);

}  // namespace scratchgen
