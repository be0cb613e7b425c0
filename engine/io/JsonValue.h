// The engine's JSON tree and its reader (RapidJSON underneath). Object members keep their text order,
// numbers are the parser's doubles, and the reader takes the first complete value of a text and ignores
// what follows it. The game converts the tree into its own objects itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JsonValue {
public:
    enum class Type { Null, False, True, Number, String, Array, Object };

    // Deepest nesting of arrays and objects the reader accepts.
    static constexpr size_t kMaxDepth = 512;

    JsonValue() = default;
    explicit JsonValue(Type type) : mType(type) {}

    // Parses the first complete value of `text`; bytes after it are ignored. On malformed text returns
    // false, leaves `out` null, logs an error and (when given) writes the reason and offset to `error`.
    static bool parse(std::string_view text, JsonValue& out, std::string* error = nullptr);

    Type getType() const { return mType; }
    bool isNull() const { return mType == Type::Null; }
    bool isBool() const { return mType == Type::False || mType == Type::True; }
    bool isNumber() const { return mType == Type::Number; }
    bool isString() const { return mType == Type::String; }
    bool isArray() const { return mType == Type::Array; }
    bool isObject() const { return mType == Type::Object; }

    // The value of a true or false; false for any other kind.
    bool getBool() const { return mType == Type::True; }
    // The number as parsed; 0 for any other kind.
    double getNumber() const { return mNumber; }
    // The text of a string (may hold NUL bytes); empty for any other kind.
    const std::string& getString() const { return mString; }

    // Elements of an array or members of an object; 0 for any other kind.
    size_t getSize() const { return mChildren.size(); }
    // Element or member value `index`, in text order; a null value when out of range.
    const JsonValue& getAt(size_t index) const;
    // Name of member `index`; empty for arrays and out of range.
    const std::string& getName(size_t index) const;
    // The first member named `name`, or null.
    const JsonValue* find(std::string_view name) const;

private:
    friend class JsonTreeBuilder;

    Type mType = Type::Null;
    double mNumber = 0.0;
    std::string mString;
    std::vector<JsonValue> mChildren;
    std::vector<std::string> mNames;  // parallel to mChildren for objects
};

}  // namespace eng
