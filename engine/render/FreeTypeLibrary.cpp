// Opening FreeType at run time: the labels' entry points, bound from the library the build found.
#include "engine/render/FreeTypeLibrary.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/base/Log.h"

namespace eng {
namespace {

// By its versioned name, as the build found it: the unversioned link name is in development packages only.
constexpr const char* kFreeTypeLibrary = BRIVEL_FREETYPE_LIBRARY;

}  // namespace

bool OpenFreeTypeLibrary(const char* file, FreeTypeApi* api) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        LogError("LabelTTF: FreeType is not available: %s", dlerror());
        return false;
    }
    bool complete = true;
    auto bind = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
        complete = complete && entry != nullptr;
    };
    bind(api->Init_FreeType, "FT_Init_FreeType");
    bind(api->Done_FreeType, "FT_Done_FreeType");
    bind(api->New_Memory_Face, "FT_New_Memory_Face");
    bind(api->Done_Face, "FT_Done_Face");
    bind(api->Select_Charmap, "FT_Select_Charmap");
    bind(api->Set_Pixel_Sizes, "FT_Set_Pixel_Sizes");
    bind(api->Load_Char, "FT_Load_Char");
    bind(api->Get_Char_Index, "FT_Get_Char_Index");
    bind(api->Get_Kerning, "FT_Get_Kerning");
    if (!complete) {
        LogError("LabelTTF: \"%s\" lacks entry points the labels use", file);
        return false;
    }
    return true;
}

const FreeTypeApi* FreeTypeLibrary() {
    // Faces stay open until the font cache goes at the end of the program: the library is never closed.
    static FreeTypeApi api;
    static const bool opened = OpenFreeTypeLibrary(kFreeTypeLibrary, &api);
    return opened ? &api : nullptr;
}

}  // namespace eng
