// Placeholder pictures: plain files and atlas frames drawn by their kind (Art.h), the atlas packed from
// the frames, the bitmap font of the layouts' labels, the white rectangle picture and the tutorial picture.
#pragma once

#include <filesystem>
#include <string>

#include "layoutgen/Art.h"
#include "layoutgen/Manifest.h"

namespace layoutgen {

// Writes everything under `out` (the UI directory), and the start-up logo "logo.png" beside it, at the
// content root. The bitmap font holds `characters` drawn from the TrueType font `ttf`; without it
// (unreadable), the built-in pixel font's printable ASCII only.
// `facts` gives cards and ship parts their element, rarity and kind.
bool WritePictures(const PictureSet& pictures, const ArtFacts& facts, const std::filesystem::path& out,
                   const std::u32string& characters, const std::filesystem::path& ttf, std::string* problem);

}  // namespace layoutgen
