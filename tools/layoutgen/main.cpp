// layoutgen: builds the dialog layouts and their pictures from compact manifests.
//   layoutgen <manifest dir> <output dir> [<master dir>]
// Every <name>.ui manifest becomes <output>/UI/<name>.json in the GUI-editor layout format; every plain
// picture a manifest names becomes a placeholder PNG of the widget's size with its name drawn on it; every
// atlas frame (named with "@") and every frame listed in frames.txt goes into the atlas UI/pack.plist +
// UI/pack.png (the construction editor's element, slot and arrow frames also into UI/pack_parts.plist,
// over the same picture); the bitmap font UI/font/font.fnt (the game's characters from the system TrueType
// font), the white UI/w4.png, the tutorial picture and the start-up logo (beside UI/) are made too, and every
// picture listed in pictures.txt (paths under the content root) as a placeholder. Ship layouts, the
// manifests parts/<name>.ui, become <output>/parts/<name>.json with their pictures beside them. The
// master dir's card and part lists give the cards and parts their element, rarity and kind.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CAppFontChecker.h"
#include "engine/render/LabelTTF.h"
#include "layoutgen/Art.h"
#include "layoutgen/FontWriter.h"
#include "layoutgen/Manifest.h"
#include "layoutgen/Pictures.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: layoutgen <manifest dir> <output dir> [<master dir>]\n");
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path out = fs::path(argv[2]) / "UI";
    std::error_code error;
    fs::create_directories(out / "font", error);
    fs::create_directories(out / "tutorial", error);

    std::vector<fs::path> manifests;
    for (const auto& entry : fs::directory_iterator(source, error)) {
        if (entry.path().extension() == ".ui") manifests.push_back(entry.path());
    }
    std::sort(manifests.begin(), manifests.end());
    if (manifests.empty()) {
        fprintf(stderr, "layoutgen: no manifests in %s\n", source.string().c_str());
        return 1;
    }

    layoutgen::PictureSet pictures;
    for (const fs::path& path : manifests) {
        layoutgen::Layout layout;
        std::string problem;
        if (!layoutgen::ReadManifest(path, &layout, &problem)) {
            fprintf(stderr, "layoutgen: %s: %s\n", path.string().c_str(), problem.c_str());
            return 1;
        }
        std::ofstream json(out / (path.stem().string() + ".json"));
        json << layoutgen::ToJson(layout);
        if (!json) {
            fprintf(stderr, "layoutgen: cannot write the layout of %s\n", path.string().c_str());
            return 1;
        }
        layoutgen::CollectPictures(layout, &pictures);
    }
    // Ship layouts are read by path ("parts/%s.json") with their pictures next to them.
    const char* kShipDir = "parts";
    std::vector<fs::path> ships;
    for (const auto& entry : fs::directory_iterator(source / kShipDir, error)) {
        if (entry.path().extension() == ".ui") ships.push_back(entry.path());
    }
    std::sort(ships.begin(), ships.end());
    fs::create_directories(fs::path(argv[2]) / kShipDir, error);
    for (const fs::path& path : ships) {
        layoutgen::Layout layout;
        std::string problem;
        if (!layoutgen::ReadManifest(path, &layout, &problem) ||
            !layoutgen::CollectPicturesUnder(layout, kShipDir, &pictures, &problem)) {
            fprintf(stderr, "layoutgen: %s: %s\n", path.string().c_str(), problem.c_str());
            return 1;
        }
        std::ofstream json(fs::path(argv[2]) / kShipDir / (path.stem().string() + ".json"));
        json << layoutgen::ToJson(layout);
        if (!json) {
            fprintf(stderr, "layoutgen: cannot write the layout of %s\n", path.string().c_str());
            return 1;
        }
    }
    std::string problem;
    layoutgen::ArtFacts facts;
    if (argc == 4 && !layoutgen::ReadArtFacts(argv[3], &facts, &problem)) {
        fprintf(stderr, "layoutgen: %s\n", problem.c_str());
        return 1;
    }
    if (!layoutgen::ReadFrameList(source / "frames.txt", &pictures, &problem)) {
        fprintf(stderr, "layoutgen: frames.txt: %s\n", problem.c_str());
        return 1;
    }
    if (!layoutgen::ReadPictureList(source / "pictures.txt", &pictures, &problem)) {
        fprintf(stderr, "layoutgen: pictures.txt: %s\n", problem.c_str());
        return 1;
    }
    // Printable ASCII and every character the game lets its texts show.
    std::u32string characters;
    for (char32_t c = U' '; c <= U'~'; ++c) characters.push_back(c);
    characters += layoutgen::DecodeUtf8(CAppFontChecker::kFontCharacters);
    if (!layoutgen::WritePictures(pictures, facts, out, characters, eng::LabelTTF::kSystemFontPath,
                                  &problem)) {
        fprintf(stderr, "layoutgen: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
