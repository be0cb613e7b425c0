// Arbitrary bytes as a layout read by the texture preloader's scanner (atlases, widget pictures and
// bitmap fonts it lists without building widgets): a list or a refusal, never a crash, and every
// listed path lies below the layout's folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "FuzzQuiet.h"
#include "app/CAppUIJsonParser.h"

namespace {

// Relative, without a backslash or a ".." component (an atlas's ".png" may pass the length limit).
bool StaysInside(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    const std::string padded = "/" + path + "/";
    return padded.find("/../") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    FuzzFiles::Install().Set("ui/fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    CAppUIJsonParser parser;
    parser.Initialize(CAppUIJsonParser::kParseAll);
    parser.AddJson("ui/fuzz.json");
    std::vector<CAppUIJsonParser::tTextureOne> listed;
    parser.GetTextreArray(&listed);
    // The layout is served from memory, so its folder is empty and each path is the name as read.
    for (const CAppUIJsonParser::tTextureOne& entry : listed) {
        if (!StaysInside(entry.mPath)) std::abort();
    }
    parser.Terminate();
    return 0;
}
