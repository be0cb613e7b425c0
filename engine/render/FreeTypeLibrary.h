// FreeType, opened with the first label font rather than mapped at every program start (it brings the
// brotli libraries with it): the entry points the labels use, bound once from the library the build found.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace eng {

struct FreeTypeApi {
    decltype(&::FT_Init_FreeType) Init_FreeType;
    decltype(&::FT_Done_FreeType) Done_FreeType;
    decltype(&::FT_New_Memory_Face) New_Memory_Face;
    decltype(&::FT_Done_Face) Done_Face;
    decltype(&::FT_Select_Charmap) Select_Charmap;
    decltype(&::FT_Set_Pixel_Sizes) Set_Pixel_Sizes;
    decltype(&::FT_Load_Char) Load_Char;
    decltype(&::FT_Get_Char_Index) Get_Char_Index;
    decltype(&::FT_Get_Kerning) Get_Kerning;
};

// The build's FreeType, opened on the first call (thread-safe); null, with the failure logged once, when
// it cannot be opened or lacks an entry point.
const FreeTypeApi* FreeTypeLibrary();

// Opens `file` (a name the loader searches, or a path) and binds its entry points into `api`; false with a
// logged error when it cannot. Each call is a new attempt; a library opened stays loaded (as the libcurl
// loader does).
bool OpenFreeTypeLibrary(const char* file, FreeTypeApi* api);

}  // namespace eng
