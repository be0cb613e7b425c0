// Reading layout manifests and writing them as GUI-editor layout JSON. One line per widget:
//   <kind> <name> <parent> <x>,<y>,<w>,<h> <anchorX>,<anchorY> <picture or text> <tag> [options]
// "-" is an empty field (the root has parent "-"); "@frame.png" names an atlas frame, any other
// picture a file next to the layout; texts with spaces are quoted. Options: scale=<s> or <sx>,<sy>,
// flip=x|y|xy, rotation=<degrees>, title=<text> (buttons). "textures <atlas.plist>" lines list the
// atlases. Lines starting with "#" are comments. Names are unique among siblings (and the root's is
// unique); a parent is the last widget of its name above the line. Ship layouts have two short forms:
//   piece <name> <parent> <x>,<y>,<w>,<h> <piece> [scale=.. flip=.. rotation=..] [<script>]
//   point <name> <parent> <x>,<y>
// a centred button showing "<piece>.png" with the script as its title, and a label without text.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace layoutgen {

struct Widget {
    std::string kind;
    std::string name;
    std::string parent;
    float x = 0, y = 0, width = 0, height = 0;
    float anchorX = 0.5f, anchorY = 0.5f;
    std::string value;  // picture or text
    int tag = -1;
    float scaleX = 1, scaleY = 1;
    bool flipX = false, flipY = false;
    float rotation = 0;
    std::string title;  // a button's title text
    std::vector<size_t> children;
};

struct Layout {
    std::vector<std::string> textures;
    std::vector<Widget> widgets;  // the root first
};

// A picture to make: its size, and for a button's dark copy the picture it darkens (a name in the same
// map, whose size it takes).
struct Picture {
    int width = 0;
    int height = 0;
    std::string darkOf;
};

struct PictureSet {
    std::map<std::string, Picture> files;   // plain files, by path under UI/
    std::map<std::string, Picture> frames;  // atlas frames, by frame name
    std::map<std::string, Picture> loose;   // pictures code loads by path, under the content root
};

// The disabled picture written for a button that shows `normal`: "btn_ok.png" -> "btn_ok_dark.png",
// "@btn_1.png" -> "@btn_1_dark.png".
std::string DisabledPicture(const std::string& normal);

bool ReadManifest(const std::filesystem::path& path, Layout* layout, std::string* problem);
std::string ToJson(const Layout& layout);
// Kinds whose value is a picture (the others take it as text).
bool TakesPicture(const std::string& kind);
// Every button's picture also gets its dark copy (DisabledPicture), the button's disabled picture.
void CollectPictures(const Layout& layout, PictureSet* pictures);
// The pictures of a layout written under `dir` (relative to the content root), as loose pictures there.
// False for an atlas frame, which such layouts cannot name.
bool CollectPicturesUnder(const Layout& layout, const std::string& dir, PictureSet* pictures,
                          std::string* problem);
// "<frame name> <width> <height>" lines; a missing list is no error.
bool ReadFrameList(const std::filesystem::path& path, PictureSet* pictures, std::string* problem);
// Pictures that code loads by path rather than through a layout: "<path> <width> <height>" per line, the
// path under the content root. A missing file lists none.
bool ReadPictureList(const std::filesystem::path& path, PictureSet* pictures, std::string* problem);

}  // namespace layoutgen
