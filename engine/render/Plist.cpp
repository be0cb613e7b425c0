/*
 * Turns property list XML into a tree of PlistValue nodes and converts those nodes to the types
 * callers ask for. Parsing runs from load through parse into a recursive builder, which checks
 * each element and logs why it refuses one. Numbers stay as text in the tree, so conversion
 * happens on each read. The point, size and rectangle parsers work on plain strings and share one
 * brace splitter.
 */
#include "engine/render/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/RenderFiles.h"

namespace eng {

namespace {

// Nesting beyond this is refused: no atlas or particle file is deeper than a few levels.
constexpr int kMaxDepth = 64;

// Strips the braces and splits "a, b" at the top-level comma.
bool SplitPair(const std::string& text, std::string* first, std::string* second) {
    size_t open = text.find('{');
    size_t close = text.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close <= open) return false;
    // For "{{1,2},{3,4}}" the inner text is "{1,2},{3,4}". The comma at index 2 sits at depth 1
    // and is passed over, so the split falls at index 5 and each half keeps its own braces.
    std::string inner = text.substr(open + 1, close - open - 1);
    int depth = 0;
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '{') ++depth;
        if (inner[i] == '}') --depth;
        if (inner[i] == ',' && depth == 0) {
            *first = inner.substr(0, i);
            *second = inner.substr(i + 1);
            return true;
        }
    }
    return false;
}

bool ParseNumber(const std::string& text, float* out) {
    const char* start = text.c_str();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    // strtod consumed nothing, as with empty text.
    if (end == start) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Only whitespace may follow the number, so "12px" is refused.
    if (*end != '\0') return false;
    *out = static_cast<float>(value);
    return true;
}

}  // namespace

// Recursive tree builder; it holds the source name so that a failure at any level can be logged
// with it.
class PlistBuilder {
public:
    explicit PlistBuilder(const std::string& what) : mWhat(what) {}

    bool build(const pugi::xml_node& node, PlistValue* out, int depth) {
        // Bounds the recursion, and so the stack a hostile or broken file can use. The top element
        // is depth 0.
        if (depth > kMaxDepth) return fail("nesting too deep");
        std::string name = node.name();
        if (name == "dict") {
            out->mType = PlistValue::Type::Dict;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Text between elements is passed over, not refused.
                if (child.type() != pugi::node_element) continue;
                if (std::strcmp(child.name(), "key") != 0) return fail("dictionary member without a key");
                pugi::xml_node value = child.next_sibling();
                while (value && value.type() != pugi::node_element) value = value.next_sibling();
                if (!value) return fail("key without a value");
                PlistValue member;
                if (!build(value, &member, depth + 1)) return false;
                // Duplicate keys are all kept; find returns the first.
                out->mChildren.emplace_back(child.text().get(), std::move(member));
                // Moves on to the value, so the loop's next step lands on the following key.
                // Without this the value itself would be taken for a key and refused.
                child = value;
            }
            return true;
        }
        if (name == "array") {
            out->mType = PlistValue::Type::Array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                PlistValue element;
                if (!build(child, &element, depth + 1)) return false;
                out->mChildren.emplace_back(std::string(), std::move(element));
            }
            return true;
        }
        if (name == "string") {
            out->mType = PlistValue::Type::String;
            out->mText = node.text().get();
            return true;
        }
        if (name == "integer" || name == "real") {
            out->mType = name == "integer" ? PlistValue::Type::Integer : PlistValue::Type::Real;
            out->mText = node.text().get();
            float unused = 0.0f;
            // The parsed float is only a check. The text is kept, so asString gives the number as
            // written and asDouble reads it at full double precision.
            if (!ParseNumber(out->mText, &unused)) return fail("bad number '" + out->mText + "'");
            return true;
        }
        if (name == "true" || name == "false") {
            out->mType = PlistValue::Type::Bool;
            out->mBool = name == "true";
            return true;
        }
        if (name == "data") {
            out->mType = PlistValue::Type::Data;
            if (!DecodeBase64(node.text().get(), &out->mData)) return fail("bad base64 data");
            return true;
        }
        if (name == "date") {
            out->mType = PlistValue::Type::String;
            out->mText = node.text().get();
            return true;
        }
        return fail("unknown element <" + name + ">");
    }

    // Returns false so that callers can log and leave in one statement. Outer levels pass the
    // false on without logging again.
    bool fail(const std::string& why) {
        LogError("Plist: '%s': %s", mWhat.c_str(), why.c_str());
        return false;
    }

private:
    std::string mWhat;
};

bool PlistValue::parse(const std::string& text, const std::string& what, PlistValue* out) {
    *out = PlistValue();
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    PlistBuilder builder(what);
    if (!result) return builder.fail(std::string("not XML: ") + result.description());
    pugi::xml_node root = document.child("plist");
    if (!root) return builder.fail("no <plist> element");
    // Only the first element under the root is read; later siblings are ignored.
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) return builder.fail("empty plist");
    // Built apart from the caller's object, which stays an empty value if any level fails.
    PlistValue value;
    if (!builder.build(top, &value, 0)) return false;
    *out = std::move(value);
    return true;
}

bool PlistValue::load(const std::string& path, PlistValue* out) {
    std::vector<uint8_t> bytes;
    if (!ReadRenderFile(path, &bytes)) {
        *out = PlistValue();
        return false;
    }
    return parse(std::string(bytes.begin(), bytes.end()), path, out);
}

const PlistValue* PlistValue::find(const std::string& key) const {
    // Array elements have empty names, so without this test an empty key would match the first
    // one.
    if (mType != Type::Dict) return nullptr;
    for (const auto& [name, value] : mChildren) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::string PlistValue::asString() const {
    // Booleans carry no text, only the flag.
    if (mType == Type::Bool) return mBool ? "true" : "false";
    return mText;
}

double PlistValue::asDouble() const {
    if (mType == Type::Bool) return mBool ? 1.0 : 0.0;
    // Reads the leading number: "12abc" gives 12, and text without a number gives 0, as do arrays
    // and dictionaries.
    return std::strtod(mText.c_str(), nullptr);
}

int PlistValue::asInt() const {
    const double value = asDouble();
    // Must come before the clamp, which lets NaN through to a cast that is undefined for it.
    if (std::isnan(value)) return 0;
    // The fraction is dropped toward zero: 2.9 gives 2, while 3e9 gives 2147483647.
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

bool PlistValue::asBool() const {
    if (mType == Type::Bool) return mBool;
    // The words are case-sensitive, so "yes" is false; "0.5" is true.
    return mText == "true" || mText == "YES" || std::strtod(mText.c_str(), nullptr) != 0.0;
}

double PlistValue::getDouble(const std::string& key, double fallback) const {
    const PlistValue* value = find(key);
    // The fallback covers a missing key only. A member that is present but not numeric gives 0.
    return value ? value->asDouble() : fallback;
}

float PlistValue::getFloat(const std::string& key, float fallback) const {
    return static_cast<float>(getDouble(key, fallback));
}

int PlistValue::getInt(const std::string& key, int fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asInt() : fallback;
}

bool PlistValue::getBool(const std::string& key, bool fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asBool() : fallback;
}

std::string PlistValue::getString(const std::string& key, const std::string& fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asString() : fallback;
}

bool ParsePlistPoint(const std::string& text, Point* out) {
    std::string x, y;
    float fx = 0.0f, fy = 0.0f;
    // Both halves must parse before the output is written, so a failure leaves it untouched.
    if (!SplitPair(text, &x, &y) || !ParseNumber(x, &fx) || !ParseNumber(y, &fy)) return false;
    *out = Point(fx, fy);
    return true;
}

bool ParsePlistSize(const std::string& text, Size* out) {
    Point point;
    if (!ParsePlistPoint(text, &point)) return false;
    *out = Size(point.x, point.y);
    return true;
}

bool ParsePlistRect(const std::string& text, Rect* out) {
    std::string origin, size;
    Point o;
    Size s;
    if (!SplitPair(text, &origin, &size) || !ParsePlistPoint(origin, &o) || !ParsePlistSize(size, &s))
        return false;
    *out = Rect(o, s);
    return true;
}

bool DecodeBase64(const std::string& text, std::vector<uint8_t>* out) {
    out->clear();
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return false;
        // Old bits shift out of the top harmlessly, since at most 12 are still needed. "TWFu"
        // starts with 19 and 22, making 12 bits; the upper 8 give 77 and 4 wait for the next
        // character.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out->push_back(static_cast<uint8_t>((bits >> count) & 0xFF));
        }
    }
    // Leftover bits are dropped: "TQ==" gives the single byte 77. Padding is optional, and text
    // after the first '=' is not examined.
    return true;
}

}  // namespace eng
