// Reader of XML property lists (the engine's sprite-frame atlases and particle files) into a small value
// tree, and the "{x,y}" / "{{x,y},{w,h}}" text forms they store points, sizes and rectangles in.
// Dictionaries keep their file order. Bad input gives false and a logged error, never a partial tree.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Bool, Data, Array, Dict };

    // Parses plist XML text; `what` names the file in errors.
    static bool parse(const std::string& text, const std::string& what, PlistValue* out);
    // Reads and parses a file.
    static bool load(const std::string& path, PlistValue* out);

    Type getType() const { return mType; }
    bool isDict() const { return mType == Type::Dict; }
    bool isArray() const { return mType == Type::Array; }

    // Member of a dictionary, or null.
    const PlistValue* find(const std::string& key) const;
    // Members in file order (dictionaries) or elements (arrays; keys empty).
    const std::vector<std::pair<std::string, PlistValue>>& getChildren() const { return mChildren; }

    // Scalars converted as a reader expects: numbers from strings, strings from numbers, "true"/"1".
    std::string asString() const;
    double asDouble() const;
    // Saturates at the int range, NaN giving 0: a file's number may be anything.
    int asInt() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    bool asBool() const;
    // Decoded bytes of a <data> element (base64).
    const std::vector<uint8_t>& getData() const { return mData; }

    // Member helpers with a default for a missing key.
    double getDouble(const std::string& key, double fallback = 0.0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    int getInt(const std::string& key, int fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    std::string getString(const std::string& key, const std::string& fallback = std::string()) const;

private:
    friend class PlistBuilder;

    Type mType = Type::None;
    std::string mText;  // strings, and numbers as written
    bool mBool = false;
    std::vector<uint8_t> mData;
    std::vector<std::pair<std::string, PlistValue>> mChildren;
};

// "{x, y}" -> point; false when the text has another form.
bool ParsePlistPoint(const std::string& text, Point* out);
bool ParsePlistSize(const std::string& text, Size* out);
// "{{x, y}, {w, h}}" -> rectangle.
bool ParsePlistRect(const std::string& text, Rect* out);
// Base64 text (whitespace ignored) to bytes; false on other characters.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>* out);

}  // namespace eng
