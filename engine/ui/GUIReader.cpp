// Layout JSON to widget trees: the common keys of every widget, then each kind's own keys.
#include "engine/ui/GUIReader.h"

#include <cmath>
#include <cstdarg>
#include <limits>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonValue.h"
#include "engine/io/ResourceName.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"

namespace eng::ui {

namespace {

// Parses a layout's text, loads the sprite atlases it names, then builds widgets depth first from
// the JSON tree. For one tree node, readWidget creates the widget, applies the keys of its kind,
// then the common keys, and only then recurses into the children. Option values are read through a
// short-lived OptionReader that falls back to a default and counts an error when a type does not
// match. The file name, the directory and the error count live in the single reader object, so one
// layout is read at a time and the count restarts with the next one.
constexpr int kColorMax = 255;
// Deeper trees than this are cut (the JSON reader allows more; widget depth costs stack).
constexpr int kMaxWidgetDepth = 128;

// NaN is caught first because it compares false with both bounds and would otherwise pass through
// to the casts below. It becomes 0, not the lower bound.
double Clamp(double value, double low, double high) {
    if (std::isnan(value)) return 0.0;
    return value < low ? low : (value > high ? high : value);
}

// Casting a double outside the range of int is undefined in C++, so the value is clamped first.
// For example 3e9 gives 2147483647, and 12.9 is cut to 12.
int ToInt(double value) {
    return static_cast<int>(Clamp(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The same guard for float: a JSON number such as 1e300 becomes the largest finite float, so no
// infinity gets into positions or sizes.
float ToFloat(double value) {
    return static_cast<float>(
        Clamp(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
}

}  // namespace

// Typed access to one widget's "options", logging values of the wrong type.
class OptionReader {
public:
    // Holds references and a pointer, not copies: the JSON value, the widget name, the file name
    // and the counter must outlive the reader. It is therefore only made as a local inside one
    // apply or picture call.
    OptionReader(const JsonValue& options, const std::string& widget, int* errors, const std::string& file)
        : mOptions(options), mWidget(widget), mErrors(errors), mFile(file) {}

    // The base of the typed getters below. An absent key gives null silently, since options may be
    // left out; a key of another type gives null too, but is logged and counted, so the caller
    // uses its fallback in both cases.
    const JsonValue* get(const char* key, JsonValue::Type type) const {
        const JsonValue* value = mOptions.find(key);
        if (value == nullptr) return nullptr;
        // Type::True stands for "a boolean" here. True and false are separate JSON types, so
        // comparing getType() with True would reject a plain false.
        const bool match = type == JsonValue::Type::True ? value->isBool() : value->getType() == type;
        if (!match) {
            LogError("GUI: %s: option '%s' of widget '%s' has the wrong type and is ignored", mFile.c_str(),
                     key, mWidget.c_str());
            ++*mErrors;
            return nullptr;
        }
        return value;
    }
    // Tests presence only, whatever the type. A key holding the wrong type still passes, and the
    // typed read that follows logs it and returns the fallback.
    bool has(const char* key) const { return mOptions.find(key) != nullptr; }
    float number(const char* key, float fallback) const {
        const JsonValue* value = get(key, JsonValue::Type::Number);
        return value ? ToFloat(value->getNumber()) : fallback;
    }
    int integer(const char* key, int fallback) const {
        const JsonValue* value = get(key, JsonValue::Type::Number);
        return value ? ToInt(value->getNumber()) : fallback;
    }
    // Clamped to 0..255 before the cast so that a value does not wrap around: 300 gives 255 and
    // not 44, and -5 gives 0.
    uint8_t byte(const char* key, uint8_t fallback) const {
        const JsonValue* value = get(key, JsonValue::Type::Number);
        return value ? static_cast<uint8_t>(Clamp(value->getNumber(), 0, kColorMax)) : fallback;
    }
    bool flag(const char* key, bool fallback) const {
        const JsonValue* value = get(key, JsonValue::Type::True);
        return value ? value->getBool() : fallback;
    }
    std::string text(const char* key, const std::string& fallback = "") const {
        const JsonValue* value = get(key, JsonValue::Type::String);
        return value ? std::string(value->getString()) : fallback;
    }
    // The channels fall back one by one. With only the red key set to 200 and a white fallback,
    // the result is (200, 255, 255).
    Color3B color(const char* r, const char* g, const char* b, const Color3B& fallback) const {
        return Color3B(byte(r, fallback.r), byte(g, fallback.g), byte(b, fallback.b));
    }
    // A picture sub-dictionary: {"resourceType": 0 file | 1 atlas frame, "path": ...}; false when absent
    // or empty. File paths are made relative to the layout's directory.
    bool picture(const char* key, const std::string& directory, std::string* path,
                 TextureResType* type) const {
        const JsonValue* data = get(key, JsonValue::Type::Object);
        if (data == nullptr) return false;
        // The nested object gets its own reader with the same widget name and counter, so a bad
        // value inside it is reported against the same widget.
        OptionReader inner(*data, mWidget, mErrors, mFile);
        const std::string name = inner.text("path");
        // An editor entry with an empty path means "no picture", so it is not counted as an error.
        if (name.empty()) return false;
        // Any number other than the Plist value is taken as a plain file. Atlas frames are cache
        // keys, not paths, so they get neither the name check nor the directory prefix.
        const int kind = inner.integer("resourceType", 0);
        *type =
            kind == static_cast<int>(TextureResType::Plist) ? TextureResType::Plist : TextureResType::Local;
        // A file name stays inside the content folders; the widget then shows no picture, as for a
        // missing file.
        if (*type == TextureResType::Local && !IsSafeResourceName(name, "layout picture")) {
            // Counted by hand because the message is logged directly and not through
            // GUIReader::error. The output path is left untouched on this exit, so callers may use
            // it only after a true result.
            ++*mErrors;
            LogError("GUIReader: '%s': widget '%s' names a picture outside the content", mFile.c_str(),
                     mWidget.c_str());
            return false;
        }
        *path = *type == TextureResType::Local ? directory + name : name;
        return true;
    }

private:
    const JsonValue& mOptions;
    const std::string& mWidget;
    int* mErrors;
    const std::string& mFile;
};

GUIReader& GUIReader::instance() {
    static GUIReader reader;
    return reader;
}

// Works on the shared instance, so getLastErrorCount() gives 0 afterwards.
void GUIReader::purge() {
    GUIReader& reader = instance();
    reader.mFile.clear();
    reader.mDirectory.clear();
    reader.mErrors = 0;
}

// Formats into a fixed buffer; vsnprintf cuts a longer message to 511 characters and still ends it
// with a zero. The current mFile is put in front, so it has to be set before the first error of a
// layout.
void GUIReader::error(const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    LogError("GUI: %s: %s", mFile.c_str(), message);
    ++mErrors;
}

Widget* GUIReader::widgetFromJsonFile(const std::string& file) {
    FileUtils* files = FileUtils::instance();
    // The resolved path is needed only for its directory, against which the layout's pictures and
    // atlases are looked up. A result of "res/ui/main.json" gives "res/ui/"; a path without a
    // slash gives an empty directory.
    const std::string full = files->getFullPath(file);
    const size_t slash = full.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    size_t size = 0;
    FileBytes bytes = files->getFileData(file, "rb", &size);
    if (!bytes || size == 0) {
        mFile = file;
        // Reset before error() so that the count is exactly 1 for an unreadable file and holds
        // nothing from the layout before it.
        mErrors = 0;
        error("the layout cannot be read or is empty");
        return nullptr;
    }
    // Built with the explicit size, because the file bytes need not end in a zero.
    std::string text(reinterpret_cast<const char*>(bytes.get()), size);
    // Set before the call, since widgetFromJsonText keeps a name that is already there and uses
    // "layout" only for an empty one.
    mFile = file;
    return widgetFromJsonText(text, directory);
}

Widget* GUIReader::widgetFromJsonText(const std::string& text, const std::string& directory) {
    if (mFile.empty()) mFile = "layout";
    mDirectory = directory;
    mErrors = 0;
    JsonValue document;
    std::string reason;
    if (!JsonValue::parse(text, document, &reason)) {
        error("malformed layout JSON (%s)", reason.c_str());
        // The name is dropped on the way out, here and at the exits below, so that a later layout
        // given as text is not logged under this one's name.
        mFile.clear();
        return nullptr;
    }
    if (!document.isObject()) {
        error("the layout is not a JSON object");
        mFile.clear();
        return nullptr;
    }
    // Atlases come before the tree, because widgets that name an atlas frame look it up while they
    // are being built. A bad entry is logged and skipped; the remaining atlases and the tree are
    // still read.
    if (const JsonValue* textures = document.find("textures")) {
        if (!textures->isArray()) error("\"textures\" is not an array");
        for (size_t i = 0; textures->isArray() && i < textures->getSize(); ++i) {
            const JsonValue& entry = textures->getAt(i);
            const std::string atlas(entry.getString());
            if (!entry.isString() || !IsSafeResourceName(atlas, "layout atlas")) {
                error("atlas %zu of \"textures\" is not a file name", i);
                continue;
            }
            if (!SpriteFrameCache::instance().addSpriteFramesWithFile(directory + atlas)) {
                error("atlas '%s' cannot be loaded", atlas.c_str());
            }
        }
    }
    const JsonValue* tree = document.find("widgetTree");
    Widget* root = nullptr;
    if (tree == nullptr || !tree->isObject())
        error("the layout has no \"widgetTree\" object");
    else
        root = readWidget(*tree, 0);
    mFile.clear();
    return root;
}

// Builds one widget with its subtree. The root has depth 0 and a child one more than its parent.
// Bad options or children cost only themselves: the widget made so far is still returned.
Widget* GUIReader::readWidget(const JsonValue& node, int depth) {
    const JsonValue* classValue = node.find("classname");
    const std::string classname =
        classValue != nullptr && classValue->isString() ? std::string(classValue->getString()) : "";
    Widget* widget = nullptr;
    if (classname == "Panel")
        widget = Panel::create();
    else if (classname == "Button" || classname == "TextButton")
        widget = Button::create();
    else if (classname == "ImageView")
        widget = ImageView::create();
    else if (classname == "Label")
        widget = Label::create();
    else if (classname == "LabelBMFont")
        widget = LabelBMFont::create();
    else if (classname == "LabelAtlas")
        widget = LabelAtlas::create();
    else if (classname == "TextField")
        widget = TextField::create();
    else if (classname == "CheckBox")
        widget = CheckBox::create();
    else if (classname == "Slider")
        widget = Slider::create();
    else if (classname == "LoadingBar")
        widget = LoadingBar::create();
    else if (classname == "ScrollView" || classname == "DragPanel")
        widget = ScrollView::create();
    else if (classname == "PageView")
        widget = PageView::create();
    else if (classname == "Widget")
        widget = Widget::create();
    else {
        // The children are still built, under a plain widget holding the unknown one's place.
        error("widget kind '%s' is unknown; a plain widget takes its place", classname.c_str());
        widget = Widget::create();
    }

    // With absent or invalid options the two apply functions still run on this empty object, so
    // such a widget gets the same defaults as one whose keys were left out.
    static const JsonValue kEmpty(JsonValue::Type::Object);
    const JsonValue* options = node.find("options");
    if (options != nullptr && !options->isObject()) {
        error("\"options\" of a '%s' is not an object", classname.c_str());
        options = nullptr;
    }
    // The kind's keys go first because applyCommon takes several fallbacks from the widget itself,
    // such as size, anchor and colour, and must see what the kind has already set.
    applyKind(widget, classname, options ? *options : kEmpty);
    applyCommon(widget, options ? *options : kEmpty);

    const JsonValue* children = node.find("children");
    if (children == nullptr) return widget;
    if (!children->isArray()) {
        error("\"children\" of '%s' is not an array", widget->getName().c_str());
        return widget;
    }
    // Widgets at depth 128 are still built, but their children are not, which bounds the recursion
    // of this function.
    if (depth >= kMaxWidgetDepth) {
        error("widgets nested deeper than %d under '%s' are left out", kMaxWidgetDepth,
              widget->getName().c_str());
        return widget;
    }
    for (size_t i = 0; i < children->getSize(); ++i) {
        const JsonValue& child = children->getAt(i);
        if (!child.isObject()) {
            error("child %zu of '%s' is not an object", i, widget->getName().c_str());
            continue;
        }
        if (Widget* built = readWidget(child, depth + 1)) widget->addChild(built);
    }
    return widget;
}

void GUIReader::applyCommon(Widget* widget, const JsonValue& json) {
    OptionReader options(json, widget->getName(), &mErrors, mFile);
    widget->setName(options.text("name", widget->getName()));
    widget->setTag(options.integer("tag", widget->getTag()));
    widget->setZOrder(options.integer("ZOrder", widget->getZOrder()));
    // Decided before the size below, which is applied only when the widget does not take its size
    // from its content. Without the key the widget keeps its kind's own setting.
    if (options.has("ignoreSize")) widget->ignoreContentAdaptWithSize(options.flag("ignoreSize", true));
    if (!widget->isIgnoreContentAdaptWithSize() && (options.has("width") || options.has("height"))) {
        // A single given dimension is enough: with only "width" present, the current height is
        // kept.
        widget->setSize(Size(options.number("width", widget->getSize().width),
                             options.number("height", widget->getSize().height)));
    }
    widget->setAnchorPoint(Point(options.number("anchorPointX", widget->getAnchorPoint().x),
                                 options.number("anchorPointY", widget->getAnchorPoint().y)));
    // Unlike tag or anchor, position, scale, rotation, flips and the three state flags fall back
    // to fixed values, so whatever the widget had before is overwritten when a key is missing.
    widget->setPosition(Point(options.number("x", 0.0f), options.number("y", 0.0f)));
    widget->setScaleX(options.number("scaleX", 1.0f));
    widget->setScaleY(options.number("scaleY", 1.0f));
    widget->setRotation(options.number("rotation", 0.0f));
    widget->setFlipX(options.flag("flipX", false));
    widget->setFlipY(options.flag("flipY", false));
    widget->setVisible(options.flag("visible", true));
    widget->setEnabled(options.flag("enabled", true));
    widget->setBright(options.flag("bright", true));
    widget->setTouchEnabled(options.flag("touchAble", widget->isTouchEnabled()));
    widget->setColor(options.color("colorR", "colorG", "colorB", widget->getColor()));
    widget->setOpacity(options.byte("opacity", widget->getOpacity()));
    const int sizeType = options.integer("sizeType", 0);
    // The percentages are stored before the type is switched, so the widget is never in percent
    // mode without them. Other type numbers leave the widget's mode as it is. Position works the
    // same way below.
    if (sizeType == static_cast<int>(SizeType::Percent)) {
        widget->setSizePercent(
            Point(options.number("sizePercentX", 0.0f), options.number("sizePercentY", 0.0f)));
        widget->setSizeType(SizeType::Percent);
    }
    const int positionType = options.integer("positionType", 0);
    if (positionType == static_cast<int>(PositionType::Percent)) {
        widget->setPositionPercent(
            Point(options.number("positionPercentX", 0.0f), options.number("positionPercentY", 0.0f)));
        widget->setPositionType(PositionType::Percent);
    }
}

// Finds the kind from the widget's real type, not from the class name, which serves only for
// messages. The first matching branch returns; a plain Widget matches none and gets only the
// common keys.
void GUIReader::applyKind(Widget* widget, const std::string& classname, const JsonValue& json) {
    OptionReader options(json, classname, &mErrors, mFile);
    std::string path;
    TextureResType type = TextureResType::Local;
    // Fills the shared path and type, so a load call must use them right after a true result,
    // before the next picture overwrites them.
    auto picture = [&](const char* key) { return options.picture(key, mDirectory, &path, &type); };
    // A failed load only raises the error count here; the widget stays in the tree.
    auto loaded = [&](bool ok) {
        if (!ok) ++mErrors;
    };

    // A dynamic_cast is used so that scroll views, handled inside this branch, also get the
    // panel's background and clipping keys.
    if (auto* panel = dynamic_cast<Panel*>(widget)) {
        if (options.has("width") || options.has("height")) {
            // The size is set here as well as in applyCommon because the inner container of a
            // scroll view, a few lines down, falls back to the view's size.
            panel->setSize(Size(options.number("width", 0.0f), options.number("height", 0.0f)));
        }
        if (picture("backGroundImageData")) loaded(panel->setBackGroundImage(path, type));
        panel->setBackGroundColor(options.color("bgColorR", "bgColorG", "bgColorB", Color3B::white()));
        panel->setBackGroundColorOpacity(options.byte("bgColorOpacity", 255));
        if (options.integer("colorType", 0) == static_cast<int>(BackgroundColorType::Solid)) {
            panel->setBackGroundColorType(BackgroundColorType::Solid);
        }
        panel->setClippingEnabled(options.flag("clipAble", panel->isClippingEnabled()));
        if (auto* view = WidgetAs<ScrollView>(widget)) {
            const int direction = options.integer("direction", static_cast<int>(ScrollDirection::Vertical));
            // Checked before the cast to the enum, since a number such as 5 would give a direction
            // with no name. A refused value leaves the view's direction unchanged.
            if (direction < static_cast<int>(ScrollDirection::None) ||
                direction > static_cast<int>(ScrollDirection::Both)) {
                error("scroll direction %d of '%s' is not 0 to 3", direction, classname.c_str());
            } else {
                view->setDirection(static_cast<ScrollDirection>(direction));
            }
            view->setBounceEnabled(options.flag("bounceEnable", false));
            view->setInnerContainerSize(Size(options.number("innerWidth", view->getSize().width),
                                             options.number("innerHeight", view->getSize().height)));
        }
        return;
    }
    if (auto* button = WidgetAs<Button>(widget)) {
        if (picture("normalData")) loaded(button->loadTextureNormal(path, type));
        if (picture("pressedData")) loaded(button->loadTexturePressed(path, type));
        if (picture("disabledData")) loaded(button->loadTextureDisabled(path, type));
        // Set only when the key is present, so the button keeps its own font name, size and text
        // otherwise. The title colour is set regardless, to white by default.
        if (options.has("fontName")) button->setTitleFontName(options.text("fontName"));
        if (options.has("fontSize"))
            button->setTitleFontSize(options.number("fontSize", Button::kDefaultTitleFontSize));
        button->setTitleColor(options.color("textColorR", "textColorG", "textColorB", Color3B::white()));
        if (options.has("text")) button->setTitleText(options.text("text"));
        return;
    }
    if (auto* image = WidgetAs<ImageView>(widget)) {
        if (picture("fileNameData")) loaded(image->loadTexture(path, type));
        return;
    }
    if (auto* label = WidgetAs<Label>(widget)) {
        label->setFontName(options.text("fontName"));
        label->setFontSize(options.number("fontSize", Label::kDefaultFontSize));
        if (options.has("areaWidth") || options.has("areaHeight")) {
            label->setTextAreaSize(
                Size(options.number("areaWidth", 0.0f), options.number("areaHeight", 0.0f)));
        }
        label->setText(options.text("text"));
        return;
    }
    if (auto* label = WidgetAs<LabelBMFont>(widget)) {
        label->setText(options.text("text"));
        if (picture("fileNameData")) loaded(label->setFntFile(path));
        return;
    }
    if (auto* label = WidgetAs<LabelAtlas>(widget)) {
        std::string map;
        // Text, map and cell size go in through one call, so without a usable map picture none of
        // them is applied.
        if (options.picture("charMapFileData", mDirectory, &map, &type)) {
            loaded(label->setProperty(options.text("stringValue"), map, options.integer("itemWidth", 0),
                                      options.integer("itemHeight", 0), options.text("startCharMap", "0")));
        }
        return;
    }
    if (auto* field = WidgetAs<TextField>(widget)) {
        field->setFontName(options.text("fontName"));
        field->setFontSize(options.number("fontSize", TextField::kDefaultFontSize));
        field->setPlaceHolder(options.text("placeHolder"));
        // The length limit and the password flag are set before the text, so setText already runs
        // with them in force.
        field->setMaxLength(options.integer("maxLength", 0));
        field->setMaxLengthEnabled(options.flag("maxLengthEnable", false));
        field->setPasswordEnabled(options.flag("passwordEnable", false));
        field->setText(options.text("text"));
        return;
    }
    if (auto* box = WidgetAs<CheckBox>(widget)) {
        // The index is cast to CheckBox::Picture, so the keys must stay in the order of that enum.
        // A picture added there without a key here would leave a null pointer at the end of the
        // table.
        static const char* const kKeys[CheckBox::kPictureCount] = {
            "backGroundBoxData", "backGroundBoxSelectedData", "frontCrossData", "backGroundBoxDisabledData",
            "frontCrossDisabledData"};
        for (int i = 0; i < CheckBox::kPictureCount; ++i) {
            if (picture(kKeys[i])) loaded(box->loadPicture(static_cast<CheckBox::Picture>(i), path, type));
        }
        box->setSelectedState(options.flag("selectedState", false));
        return;
    }
    if (auto* slider = WidgetAs<Slider>(widget)) {
        // As for the check box, the order must follow Slider::Picture.
        static const char* const kKeys[Slider::kPictureCount] = {
            "barFileNameData", "progressBarData", "ballNormalData", "ballPressedData", "ballDisabledData"};
        for (int i = 0; i < Slider::kPictureCount; ++i) {
            if (picture(kKeys[i])) loaded(slider->loadPicture(static_cast<Slider::Picture>(i), path, type));
        }
        slider->setPercent(options.integer("percent", 0));
        return;
    }
    if (auto* bar = WidgetAs<LoadingBar>(widget)) {
        if (picture("textureData")) loaded(bar->loadTexture(path, type));
        // Any number other than the Right value, including a missing one, fills from the left. A
        // missing percent gives a full bar.
        bar->setDirection(options.integer("direction", 0) == static_cast<int>(LoadingBarDirection::Right)
                              ? LoadingBarDirection::Right
                              : LoadingBarDirection::Left);
        bar->setPercent(options.integer("percent", 100));
    }
}

}  // namespace eng::ui
