// Reads GUI-editor layout files as plain JSON, without building widgets, and lists the pictures they
// will need: the pictures of the atlases a layout declares, the plain picture files its widgets load and
// its bitmap-font files, in the order found (duplicates kept). The texture preloader uses the list.
// Main thread only.
#pragma once

#include <string>
#include <vector>

namespace eng {
class JsonValue;
}

class CAppUIJsonParser {
public:
    // Kinds of entries to collect (bits).
    enum nParseType : unsigned {
        kParseAtlas = 1,
        kParseWidget = 2,
        kParseFont = 4,
        kParseAll = kParseAtlas | kParseWidget | kParseFont,
    };

    // One listed file: its resource type (below) and its path (the layout's directory + the name).
    struct tTextureOne {
        enum : int { kTypeAtlas = 0, kTypeWidget = 1, kTypeFont = 2 };
        int mResourceType = kTypeWidget;
        std::string mPath;
    };

    CAppUIJsonParser() = default;
    virtual ~CAppUIJsonParser();

    // Empties the list and sets the kinds to collect; true.
    bool Initialize(unsigned kinds);
    // Reads one layout file (through the engine's file utilities) and appends its entries; false for a
    // null name, a file that cannot be read or is empty, or text that is not a JSON object (logged).
    bool AddJson(const char* layoutFile);
    const std::vector<tTextureOne>& GetTextreArray() const { return mTextures; }
    // Appends every entry to `out`; a null list is ignored.
    void GetTextreArray(std::vector<tTextureOne>* out) const;
    void Terminate();
    void PrintLog() const {}

private:
    void AddAtlases(const eng::JsonValue& root);
    void WalkWidget(const eng::JsonValue& widget, unsigned depth);
    // Appends `name` of the picture sub-dictionary `key` when it is a plain file with a path.
    void AddPicture(const eng::JsonValue& options, const char* key, int type);

    unsigned mKinds = kParseAll;
    std::string mDirectory;
    std::vector<tTextureOne> mTextures;
};
