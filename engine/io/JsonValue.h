// The engine's JSON tree and its reader (RapidJSON underneath). Object members keep their text order,
// numbers are the parser's doubles, and the reader takes the first complete value of a text and ignores
// what follows it. The game converts the tree into its own objects itself.
// The nodes below a parsed root live in one pool that the root owns, children of a node side by side;
// copying a value copies its subtree into a pool of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/JsonReader.h"

namespace eng {

class JsonValue {
public:
    enum class Type { Null, False, True, Number, String, Array, Object };

    // Deepest nesting of arrays and objects the reader accepts.
    static constexpr size_t kMaxDepth = kJsonMaxDepth;

    JsonValue();
    explicit JsonValue(Type type);
    JsonValue(const JsonValue& other);
    JsonValue& operator=(const JsonValue& other);
    // Moving leaves `other` null.
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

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
    double getNumber() const { return mType == Type::Number ? mNumber : 0.0; }
    // The text of a string (may hold NUL bytes); empty for any other kind.
    const std::string& getString() const;

    // Elements of an array or members of an object; 0 for any other kind.
    size_t getSize() const { return mSize; }
    // Element or member value `index`, in text order; a null value when out of range.
    const JsonValue& getAt(size_t index) const;
    // Name of member `index`; empty for arrays and out of range.
    const std::string& getName(size_t index) const;
    // The first member named `name`, or null.
    const JsonValue* find(std::string_view name) const;

private:
    friend class JsonTreeBuilder;
    struct Pool;

    void copyFrom(const JsonValue& from, Pool& pool);

    Type mType = Type::Null;
    uint32_t mSize = 0;  // children of an array or object
    union {
        double mNumber = 0.0;  // a number
        JsonValue* mChildren;  // an array or object with children: mSize nodes in the pool
    };
    union {
        const std::string* mText = nullptr;  // a string: its text in the pool
        const std::string** mNames;          // an object with members: mSize names, in child order
    };
    std::unique_ptr<Pool> mPool;  // the root of a parsed or copied tree: owns every node below it
};

}  // namespace eng
