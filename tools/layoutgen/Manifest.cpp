/*
 * Reads a line-based description of a widget tree, writes it as JSON and gathers the pictures it
 * needs with their sizes. ReadManifest checks each line and appends a widget to one flat list,
 * where children are held as indices; ToJson walks that list from index 0, so it needs a layout
 * that was read successfully. The Collect functions and the two list readers fill a shared
 * PictureSet in which the first size given for a name stays, so the order of these calls decides
 * the size. The names of dark and tick pictures are derived by one suffix rule for both the JSON
 * and the set, which keeps the two in step.
 */
#include "layoutgen/Manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace layoutgen {
namespace {

constexpr const char* kFontFile = "font/font.fnt";
constexpr int kLabelFontSize = 20;

// Splits on blanks, keeping quoted runs whole (without their quotes).
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string token;
        // A quote counts only at the start of a token, so an option with blanks is quoted whole:
        // "title=Set sail" in quotes is one token, while title="Set sail" breaks at the blank.
        // Without a closing quote the token takes the rest of the line.
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            token = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            const size_t end = line.find_first_of(" \t", i);
            token = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? line.size() : end;
        }
        out.push_back(token);
    }
    return out;
}

// Hands `take` the tokens and the "line N: " prefix of every line that is neither blank nor a comment;
// stops at the first line it refuses.
template <class Take>
bool ForEachTokenLine(std::istream& in, Take take) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the file.
        ++number;
        const std::vector<std::string> t = Tokens(line);
        // Only a # that begins the first token makes a comment; further along it is ordinary text.
        // A first token of "" is empty, and reading its [0] gives the terminating zero, so that
        // line goes on to `take`.
        if (t.empty() || t[0][0] == '#') continue;
        if (!take(t, "line " + std::to_string(number) + ": ")) return false;
    }
    return true;
}

// Reads exactly `count` comma-separated numbers. An empty part or trailing characters refuse the
// text, so "1,,2" and "3px" both fail. `out` is cleared first but may hold some values after a
// failure, so callers use it only on true.
bool Numbers(const std::string& text, std::vector<float>* out, size_t count) {
    out->clear();
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const float value = std::strtof(part.c_str(), &end);
        if (part.empty() || *end != '\0') return false;
        out->push_back(value);
    }
    return out->size() == count;
}

// Makes text fit between JSON quotes: a quote or backslash gets a backslash before it and a
// newline becomes the two characters \n. Other bytes pass unchanged, which keeps UTF-8 sequences
// whole.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Whole values are printed as integers, because %g would turn 1000000 into 1e+06; others keep up
// to six significant digits, so 0.5 stays 0.5.
std::string Number(float value) {
    char buffer[32];
    if (std::floor(value) == value) {
        snprintf(buffer, sizeof(buffer), "%d", static_cast<int>(value));
    } else {
        snprintf(buffer, sizeof(buffer), "%g", value);
    }
    return buffer;
}

// The JSON key under which a kind names its picture, or null for a kind that has none.
// TakesPicture is built on this, so adding a kind here also makes WriteWidget print its picture
// and the Collect functions gather it.
const char* PictureKey(const std::string& kind) {
    if (kind == "Button") return "normalData";
    if (kind == "ImageView") return "fileNameData";
    if (kind == "Panel" || kind == "ScrollView") return "backGroundImageData";
    if (kind == "Slider") return "barFileNameData";
    if (kind == "LoadingBar") return "textureData";
    if (kind == "CheckBox") return "backGroundBoxData";
    return nullptr;
}

// "name.png" + "_cross" -> "name_cross.png".
std::string WithSuffix(const std::string& picture, const std::string& suffix) {
    const size_t dot = picture.rfind('.');
    // With no dot, or with the dot as first character, there is no extension to keep and the
    // suffix goes at the end: "btn" becomes "btn_dark".
    if (dot == std::string::npos || dot == 0) return picture + suffix;
    return picture.substr(0, dot) + suffix + picture.substr(dot);
}

// A check box's tick picture beside its box: "chk_box.png" -> "chk_box_cross.png".
std::string CheckBoxCross(const std::string& box) {
    return WithSuffix(box, "_cross");
}

// A picture under `name` (a frame name without its "@") and, for a button, its dark copy at the size the
// picture has, so both match wherever the picture was first named.
void AddPicture(const std::string& name, const Picture& size, bool button,
                std::map<std::string, Picture>* into) {
    // emplace returns the entry already there when the name is known. If a button's picture was
    // first named at 100 x 40 and comes again at 200 x 80, both it and its dark copy stay 100 x
    // 40. The reference survives the second emplace because map entries do not move.
    const Picture& normal = into->emplace(name, size).first->second;
    // The third field names the picture the dark copy is made from; the other entries leave it
    // empty.
    if (button) into->emplace(WithSuffix(name, "_dark"), Picture{normal.width, normal.height, name});
}

// A leading @ marks an atlas frame: "@ok.png" gives resourceType 1 and path "ok.png", while
// "ok.png" gives 0 and the same path.
std::string PictureJson(const std::string& value) {
    const bool frame = !value.empty() && value[0] == '@';
    return std::string("{\"resourceType\": ") + (frame ? "1" : "0") + ", \"path\": \"" +
           Escape(frame ? value.substr(1) : value) + "\"}";
}

// Appends one widget and, by recursion, everything below it. The closing brace gets no comma or
// line break, as only the caller knows whether a sibling follows. The recursion ends because
// ReadManifest lets a widget be a child only of one read earlier, so child indices are higher than
// their parent's.
void WriteWidget(const Layout& layout, size_t index, int depth, std::string* out) {
    const Widget& w = layout.widgets[index];
    const std::string pad(static_cast<size_t>(depth) * 2, ' ');
    *out += pad + "{\"classname\": \"" + w.kind + "\", \"options\": {";
    *out += "\"name\": \"" + Escape(w.name) + "\"";
    // A negative tag stands for none, which ReadManifest sets for "-".
    if (w.tag >= 0) *out += ", \"tag\": " + std::to_string(w.tag);
    *out += ", \"x\": " + Number(w.x) + ", \"y\": " + Number(w.y);
    *out += ", \"width\": " + Number(w.width) + ", \"height\": " + Number(w.height);
    *out += ", \"anchorPointX\": " + Number(w.anchorX) + ", \"anchorPointY\": " + Number(w.anchorY);
    // Scale, flips and rotation are written only when they change something; the two scales go out
    // together even if just one differs from 1.
    if (w.scaleX != 1 || w.scaleY != 1)
        *out += ", \"scaleX\": " + Number(w.scaleX) + ", \"scaleY\": " + Number(w.scaleY);
    if (w.flipX) *out += ", \"flipX\": true";
    if (w.flipY) *out += ", \"flipY\": true";
    if (w.rotation != 0) *out += ", \"rotation\": " + Number(w.rotation);
    if (!w.title.empty()) *out += ", \"text\": \"" + Escape(w.title) + "\"";
    if (TakesPicture(w.kind)) {
        *out += ", \"ignoreSize\": false";
        // A widget whose picture was given as "-" has an empty value and gets no picture key,
        // though it still keeps its own size through ignoreSize.
        if (!w.value.empty())
            *out += std::string(", \"") + PictureKey(w.kind) + "\": " + PictureJson(w.value);
        // Without a disabled picture a dark button would look like a bright one.
        if (w.kind == "Button" && !w.value.empty())
            *out += ", \"disabledData\": " + PictureJson(DisabledPicture(w.value));
        if (w.kind == "CheckBox" && !w.value.empty())
            *out += ", \"frontCrossData\": " + PictureJson(CheckBoxCross(w.value));
    } else if (w.kind == "LabelBMFont") {
        *out += ", \"text\": \"" + Escape(w.value) +
                "\", \"fileNameData\": {\"resourceType\": 0, \"path\": \"" + kFontFile + "\"}";
    } else if (w.kind == "Label") {
        *out += ", \"text\": \"" + Escape(w.value) + "\", \"fontSize\": " + std::to_string(kLabelFontSize);
    } else if (w.kind == "TextField") {
        *out += ", \"placeHolder\": \"" + Escape(w.value) +
                "\", \"fontSize\": " + std::to_string(kLabelFontSize) + ", \"ignoreSize\": false";
    }
    *out += "}";
    if (!w.children.empty()) {
        *out += ", \"children\": [\n";
        for (size_t i = 0; i < w.children.size(); ++i) {
            WriteWidget(layout, w.children[i], depth + 1, out);
            *out += i + 1 < w.children.size() ? ",\n" : "\n";
        }
        *out += pad + "]";
    }
    *out += "}";
}

// Reads one option token into `w`; false with the problem for an unknown or malformed one. Without
// `scriptAllowed` every token must be an option; with it, one token that is no option is the title.
bool ReadOption(const std::string& token, bool scriptAllowed, Widget* w, std::string* problem) {
    // A token without = is all key with an empty value, so a bare "scale" fails both number reads
    // below and is reported as a bad scale.
    const size_t equals = token.find('=');
    const std::string key = equals == std::string::npos ? token : token.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : token.substr(equals + 1);
    std::vector<float> numbers;
    if (key == "scale") {
        // One number scales both axes and two set them apart: scale=2 gives 2 and 2, scale=2,3
        // gives 2 and 3.
        if (Numbers(value, &numbers, 1)) {
            w->scaleX = w->scaleY = numbers[0];
        } else if (Numbers(value, &numbers, 2)) {
            w->scaleX = numbers[0];
            w->scaleY = numbers[1];
        } else {
            *problem = "bad scale " + value;
            return false;
        }
    } else if (key == "flip") {
        if (value != "x" && value != "y" && value != "xy") {
            *problem = "bad flip " + value + " (x, y or xy)";
            return false;
        }
        // Both flags are set each time, so a later flip replaces an earlier one instead of adding
        // to it.
        w->flipX = value.find('x') != std::string::npos;
        w->flipY = value.find('y') != std::string::npos;
    } else if (key == "rotation") {
        if (!Numbers(value, &numbers, 1)) {
            *problem = "bad rotation " + value;
            return false;
        }
        w->rotation = numbers[0];
    } else if (key == "title" && !scriptAllowed) {
        w->title = value;
    } else if (scriptAllowed && w->title.empty()) {
        // The whole token is kept, including any = in it. It is taken only while the title is
        // empty, so a second such token is reported as unknown.
        w->title = token;
    } else {
        *problem = "unknown option " + token;
        return false;
    }
    // Tested after each option, so the caller must have set the kind before reading options; both
    // callers do.
    if (!w->title.empty() && w->kind != "Button") {
        *problem = "only buttons take a title";
        return false;
    }
    return true;
}

// The short forms of ship layouts as full widgets.
bool ReadShortForm(const std::vector<std::string>& t, Widget* w, std::string* problem) {
    std::vector<float> rect;
    if (t[0] == "point") {
        // A point takes exactly four tokens, so it has no size, picture or options.
        if (t.size() != 4 || !Numbers(t[3], &rect, 2)) {
            *problem = "expected point <name> <parent> <x>,<y>";
            return false;
        }
        w->kind = "Label";
        w->name = t[1];
        w->parent = t[2];
        w->x = rect[0];
        w->y = rect[1];
        return true;
    }
    if (t.size() < 5 || !Numbers(t[3], &rect, 4)) {
        *problem = "expected piece <name> <parent> <x>,<y>,<w>,<h> <piece> [options] [script]";
        return false;
    }
    w->kind = "Button";
    w->name = t[1];
    w->parent = t[2];
    w->x = rect[0];
    w->y = rect[1];
    w->width = rect[2];
    w->height = rect[3];
    // The piece is named without its extension: "piece a root 10,20,30,40 pt0001 flip=x" becomes a
    // 30 x 40 Button at 10,20 with the picture pt0001.png, flipped in x.
    w->value = t[4] + ".png";
    for (size_t i = 5; i < t.size(); ++i) {
        if (!ReadOption(t[i], true, w, problem)) return false;
    }
    return true;
}

}  // namespace

// The suffix goes before the extension and leaves a leading @ in place, so "@ok.png" gives
// "@ok_dark.png", the name AddPicture stores without its @.
std::string DisabledPicture(const std::string& normal) {
    return WithSuffix(normal, "_dark");
}

bool TakesPicture(const std::string& kind) {
    return PictureKey(kind) != nullptr;
}

// Expects a layout without widgets, since the first one read becomes the root. After a failure the
// layout keeps what was read before the refused line, so it should not be used.
bool ReadManifest(const std::filesystem::path& path, Layout* layout, std::string* problem) {
    std::ifstream in(path);
    if (!in) {
        *problem = "cannot read";
        return false;
    }
    static const std::vector<std::string> kKinds = {"Panel",      "Button",     "ImageView", "LabelBMFont",
                                                    "Label",      "TextField",  "CheckBox",  "Slider",
                                                    "LoadingBar", "ScrollView", "Widget"};
    std::map<std::string, size_t> byName;
    const bool read = ForEachTokenLine(in, [&](const std::vector<std::string>& t, const std::string& where) {
        if (t[0] == "textures") {
            // Such lines add up and create no widget, so they may stand anywhere, even before the
            // root.
            layout->textures.insert(layout->textures.end(), t.begin() + 1, t.end());
            return true;
        }
        Widget w;
        if (t[0] == "piece" || t[0] == "point") {
            if (!ReadShortForm(t, &w, problem)) {
                *problem = where + *problem;
                return false;
            }
        } else {
            // The fields are kind, name, parent, rectangle, anchor, value and tag; whatever
            // follows is read as options.
            if (t.size() < 7) {
                *problem = where + "expected 7 fields";
                return false;
            }
            if (std::find(kKinds.begin(), kKinds.end(), t[0]) == kKinds.end()) {
                *problem = where + "unknown kind " + t[0];
                return false;
            }
            w.kind = t[0];
            w.name = t[1];
            w.parent = t[2];
            std::vector<float> rect, anchor;
            if (!Numbers(t[3], &rect, 4) || !Numbers(t[4], &anchor, 2)) {
                *problem = where + "bad rectangle or anchor";
                return false;
            }
            w.x = rect[0];
            w.y = rect[1];
            w.width = rect[2];
            w.height = rect[3];
            w.anchorX = anchor[0];
            w.anchorY = anchor[1];
            w.value = t[5] == "-" ? "" : t[5];
            w.tag = t[6] == "-" ? -1 : std::atoi(t[6].c_str());
            for (size_t i = 7; i < t.size(); ++i) {
                if (!ReadOption(t[i], false, &w, problem)) {
                    *problem = where + *problem;
                    return false;
                }
            }
        }
        // The index this widget will get once it is appended below; the parent stores it
        // beforehand, so nothing may be added to the list in between.
        const size_t index = layout->widgets.size();
        if (layout->widgets.empty()) {
            if (w.parent != "-") {
                *problem = where + "the first widget is the root (parent -)";
                return false;
            }
        } else {
            // A parent is the last widget of that name so far: the rows of a scroll list repeat the
            // names of their labels and buttons, each row under its own parent.
            auto parent = byName.find(w.parent);
            if (parent == byName.end()) {
                *problem = where + "unknown parent " + w.parent;
                return false;
            }
            // This reference points into the widget list, and appending to that list may move its
            // elements, so it is used only before the push_back.
            std::vector<size_t>& siblings = layout->widgets[parent->second].children;
            // Names must differ only among children of the same parent. Two rows may each hold an
            // "ok", but one row may not hold two.
            for (size_t sibling : siblings) {
                if (layout->widgets[sibling].name == w.name) {
                    *problem = where + "name used twice under " + w.parent + ": " + w.name;
                    return false;
                }
            }
            siblings.push_back(index);
        }
        // The root's name stays unique, so a line naming it as parent reaches the root however
        // many widgets came between.
        if (index > 0 && w.name == layout->widgets[0].name) {
            *problem = where + "name used twice: " + w.name + " is the root's";
            return false;
        }
        // Replaces an earlier widget of the same name, so the lines that follow attach to the
        // newest one. This makes the order of lines matter: a row's contents must come before the
        // next row reuses their names.
        byName[w.name] = index;
        layout->widgets.push_back(w);
        return true;
    });
    // The refused line has already set the problem, with its line number.
    if (!read) return false;
    // Reached when the file holds only blank lines, comments and textures.
    if (layout->widgets.empty()) {
        *problem = "no widgets";
        return false;
    }
    return true;
}

std::string ToJson(const Layout& layout) {
    std::string out = "{\n\"textures\": [";
    for (size_t i = 0; i < layout.textures.size(); ++i) {
        out += (i ? ", \"" : "\"") + Escape(layout.textures[i]) + "\"";
    }
    out += "],\n\"widgetTree\":\n";
    // Starts at the root without checking, so the layout must hold at least one widget.
    WriteWidget(layout, 0, 0, &out);
    out += "\n}\n";
    return out;
}

void CollectPictures(const Layout& layout, PictureSet* pictures) {
    for (const Widget& w : layout.widgets) {
        if (!TakesPicture(w.kind) || w.value.empty()) continue;
        // Fractions are dropped and each side is at least 1, so a widget of 40.7 x 0 asks for a 40
        // x 1 picture.
        const Picture size{
            std::max(1, static_cast<int>(w.width)), std::max(1, static_cast<int>(w.height)), {}};
        const bool button = w.kind == "Button";
        if (w.value[0] == '@') {
            // Frames are stored without the @, which only tells the two maps apart.
            AddPicture(w.value.substr(1), size, button, &pictures->frames);
        } else {
            AddPicture(w.value, size, button, &pictures->files);
        }
        if (w.kind == "CheckBox") {
            // The suffix rule keeps a leading @, so the tick picture lands in the same map as its
            // box.
            const std::string cross = CheckBoxCross(w.value);
            if (cross[0] == '@') {
                pictures->frames.emplace(cross.substr(1), size);
            } else {
                pictures->files.emplace(cross, size);
            }
        }
    }
}

// Gathers a layout's pictures as loose files, each name prefixed with `dir`: "a.png" under "ui"
// becomes "ui/a.png". An atlas frame is refused, and pictures gathered before it stay in the set.
bool CollectPicturesUnder(const Layout& layout, const std::string& dir, PictureSet* pictures,
                          std::string* problem) {
    for (const Widget& w : layout.widgets) {
        if (!TakesPicture(w.kind) || w.value.empty()) continue;
        if (w.value[0] == '@') {
            *problem = w.name + ": a layout under " + dir + " cannot name the atlas frame " + w.value;
            return false;
        }
        const Picture size{
            std::max(1, static_cast<int>(w.width)), std::max(1, static_cast<int>(w.height)), {}};
        AddPicture(dir + "/" + w.value, size, w.kind == "Button", &pictures->loose);
    }
    return true;
}

namespace {

// Lines of "<name> <width> <height>" into `into`.
bool ReadSizedList(const std::filesystem::path& path, const char* nameWord,
                   std::map<std::string, Picture>* into, std::string* problem) {
    std::ifstream in(path);
    // The list is optional: a file that cannot be opened adds nothing and is no error.
    if (!in) return true;
    return ForEachTokenLine(in, [&](const std::vector<std::string>& t, const std::string& where) {
        // atoi gives 0 for text that does not start with a number, so the test for positive sizes
        // refuses words as well as zero and negative values.
        if (t.size() != 3 || std::atoi(t[1].c_str()) <= 0 || std::atoi(t[2].c_str()) <= 0) {
            *problem = where + "expected <" + nameWord + "> <width> <height>";
            return false;
        }
        // A name already in the map keeps its size, whether it came from an earlier line or from a
        // layout gathered before.
        into->emplace(t[0], Picture{std::atoi(t[1].c_str()), std::atoi(t[2].c_str()), {}});
        return true;
    });
}

}  // namespace

// Adds to the same map as the @ pictures of CollectPictures, so names here are written without the
// @.
bool ReadFrameList(const std::filesystem::path& path, PictureSet* pictures, std::string* problem) {
    return ReadSizedList(path, "frame", &pictures->frames, problem);
}

// Adds to the map that CollectPicturesUnder fills, so a path here includes its folder.
bool ReadPictureList(const std::filesystem::path& path, PictureSet* pictures, std::string* problem) {
    return ReadSizedList(path, "path", &pictures->loose, problem);
}

}  // namespace layoutgen
