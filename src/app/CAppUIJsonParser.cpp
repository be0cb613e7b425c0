/*
 * Gathers the paths of the atlas textures, widget pictures and bitmap fonts that JSON layouts
 * refer to, without creating widgets. Initialize chooses the kinds and empties the list, AddJson
 * reads one layout at a time, and GetTextreArray copies out what was found. AddJson takes atlases
 * from the root and pictures and fonts from a walk down the widget tree. Entries pile up over
 * several AddJson calls, repeats included, until Initialize or Terminate clears them. Paths are
 * built on the folder of the current layout, so mDirectory is set before anything is added.
 */
#include "app/CAppUIJsonParser.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonValue.h"
#include "engine/io/ResourceName.h"

namespace {

// The GUI reader cuts trees at this depth; the scanner stops there too.
constexpr unsigned kMaxWidgetDepth = 128;
// A picture sub-dictionary naming a plain file (not an atlas frame).
constexpr double kResourcePlainFile = 0.0;

// Links a widget class name to the option keys under which that class keeps its pictures; a class
// without a row contributes no widget pictures.
struct tPictureKeys {
    const char* mClassName;
    std::vector<const char*> mKeys;
};

const std::vector<tPictureKeys>& PictureKeys() {
    static const std::vector<tPictureKeys> kTable = {
        {"Button", {"normalData", "pressedData", "disabledData"}},
        {"TextButton", {"normalData", "pressedData", "disabledData"}},
        {"CheckBox",
         {"backGroundBoxData", "backGroundBoxSelectedData", "frontCrossData", "backGroundBoxDisabledData",
          "frontCrossDisabledData"}},
        {"ImageView", {"fileNameData"}},
        {"Panel", {"backGroundImageData"}},
        {"ScrollView", {"backGroundImageData"}},
        {"DragPanel", {"backGroundImageData"}},
        {"PageView", {"backGroundImageData"}},
        {"Slider",
         {"barFileNameData", "ballNormalData", "ballPressedData", "ballDisabledData", "progressBarData"}},
        {"LoadingBar", {"textureData"}},
    };
    return kTable;
}

// A missing member, a member of another type and a non-object parent all give nullopt, which
// callers can tell from an empty string.
std::optional<std::string> StringMember(const eng::JsonValue& object, std::string_view name) {
    const eng::JsonValue* value = object.isObject() ? object.find(name) : nullptr;
    if (!value || !value->isString()) return std::nullopt;
    return std::string(value->getString());
}

}  // namespace

CAppUIJsonParser::~CAppUIJsonParser() {
    Terminate();
}

bool CAppUIJsonParser::Initialize(unsigned kinds) {
    mTextures.clear();
    mKinds = kinds;
    return true;
}

void CAppUIJsonParser::Terminate() {
    mTextures.clear();
}

void CAppUIJsonParser::GetTextreArray(std::vector<tTextureOne>* out) const {
    if (!out) return;
    // Appends, so entries already in the caller's vector stay.
    out->insert(out->end(), mTextures.begin(), mTextures.end());
}

bool CAppUIJsonParser::AddJson(const char* layoutFile) {
    if (!layoutFile) return false;
    eng::FileUtils* files = eng::FileUtils::instance();
    const std::string fullPath = files->getFullPath(layoutFile);
    const size_t slash = fullPath.rfind('/');
    // Keeps the trailing slash so names can be appended directly; without a slash the folder is
    // empty and names stay as they are.
    mDirectory = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);

    size_t size = 0;
    eng::FileBytes bytes = files->getFileData(fullPath.empty() ? layoutFile : fullPath, "rb", &size);
    if (!bytes || size == 0 || bytes[0] == '\0') {
        eng::LogError("CAppUIJsonParser: cannot read the layout %s", layoutFile);
        return false;
    }
    eng::JsonValue root;
    // The buffer is not assumed to be null-terminated: strnlen stops at the first zero byte or at
    // size, whichever comes first.
    const std::string_view text(reinterpret_cast<const char*>(bytes.get()),
                                strnlen(reinterpret_cast<const char*>(bytes.get()), size));
    if (!eng::JsonValue::parse(text, root) || !root.isObject()) {
        eng::LogError("CAppUIJsonParser: the layout %s is not a JSON object", layoutFile);
        return false;
    }
    if (mKinds & kParseAtlas) AddAtlases(root);
    // One walk serves both kinds; WalkWidget tests each flag itself. A layout without a widgetTree
    // object still counts as read.
    if (mKinds & (kParseWidget | kParseFont)) {
        const eng::JsonValue* tree = root.find("widgetTree");
        if (tree && tree->isObject()) WalkWidget(*tree, 0);
    }
    return true;
}

void CAppUIJsonParser::AddAtlases(const eng::JsonValue& root) {
    const eng::JsonValue* textures = root.find("textures");
    if (!textures || !textures->isArray()) return;
    for (size_t i = 0; i < textures->getSize(); ++i) {
        const eng::JsonValue& name = textures->getAt(i);
        const std::string atlas(name.getString());
        // Names from data stay inside the content: a refused one is logged and not listed.
        if (!name.isString() || !eng::IsSafeResourceName(atlas, "CAppUIJsonParser atlas")) continue;
        // A name without an extension keeps its whole text as the base.
        const size_t dot = atlas.rfind('.');
        tTextureOne entry;
        entry.mResourceType = tTextureOne::kTypeAtlas;
        // Lists the texture, not the atlas description: in folder "ui/", "icons.plist" becomes
        // "ui/icons.png". Only the part after the last dot is replaced.
        entry.mPath = mDirectory + atlas.substr(0, dot) + ".png";
        mTextures.push_back(std::move(entry));
    }
}

void CAppUIJsonParser::AddPicture(const eng::JsonValue& options, const char* key, int type) {
    const eng::JsonValue* picture = options.find(key);
    if (!picture || !picture->isObject()) return;
    const eng::JsonValue* resourceType = picture->find("resourceType");
    // A picture with no numeric resourceType is skipped too, not taken for a plain file.
    if (!resourceType || !resourceType->isNumber() || resourceType->getNumber() != kResourcePlainFile) return;
    const std::optional<std::string> path = StringMember(*picture, "path");
    if (!path || path->empty() || !eng::IsSafeResourceName(*path, "CAppUIJsonParser picture")) return;
    tTextureOne entry;
    entry.mResourceType = type;
    entry.mPath = mDirectory + *path;
    mTextures.push_back(std::move(entry));
}

void CAppUIJsonParser::WalkWidget(const eng::JsonValue& widget, unsigned depth) {
    // The root has depth 0, so levels 0 to 127 are scanned. The limit also bounds the recursion;
    // what was found before it stays listed.
    if (depth >= kMaxWidgetDepth) {
        eng::LogError("CAppUIJsonParser: widget tree deeper than %u; the rest is not scanned",
                      kMaxWidgetDepth);
        return;
    }
    const std::optional<std::string> className = StringMember(widget, "classname");
    const eng::JsonValue* options = widget.find("options");
    if (className && options && options->isObject()) {
        if (mKinds & kParseWidget) {
            for (const tPictureKeys& row : PictureKeys()) {
                if (*className != row.mClassName) continue;
                for (const char* key : row.mKeys) AddPicture(*options, key, tTextureOne::kTypeWidget);
            }
        }
        // LabelBMFont has no row in PictureKeys, so a font is not listed a second time as a widget
        // picture.
        if ((mKinds & kParseFont) && *className == "LabelBMFont") {
            AddPicture(*options, "fileNameData", tTextureOne::kTypeFont);
        }
    }
    // Children are visited even when the widget itself has no usable class name or options, so a
    // plain container does not hide its contents.
    const eng::JsonValue* children = widget.find("children");
    if (!children || !children->isArray()) return;
    for (size_t i = 0; i < children->getSize(); ++i) {
        const eng::JsonValue& child = children->getAt(i);
        if (child.isObject()) WalkWidget(child, depth + 1);
    }
}
