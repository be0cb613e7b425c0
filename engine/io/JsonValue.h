// The engine's JSON tree and its reader (RapidJSON underneath). Object members keep their text order,
// numbers are the parser's doubles, and the reader takes the first complete value of a text and ignores
// what follows it. The game converts the tree into its own objects itself.
// The nodes below a parsed root live in one pool that the root owns, children of a node side by side,
// with the root's copy of the text, decoded in place: strings and member names are views of it, valid as
// long as the tree. Copying a value copies its subtree and its texts into a pool of its own.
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

    Type getType() const { return mNode.type; }
    bool isNull() const { return mNode.type == Type::Null; }
    bool isBool() const { return mNode.type == Type::False || mNode.type == Type::True; }
    bool isNumber() const { return mNode.type == Type::Number; }
    bool isString() const { return mNode.type == Type::String; }
    bool isArray() const { return mNode.type == Type::Array; }
    bool isObject() const { return mNode.type == Type::Object; }

    // The value of a true or false; false for any other kind.
    bool getBool() const { return mNode.type == Type::True; }
    // The number as parsed; 0 for any other kind.
    double getNumber() const { return mNode.type == Type::Number ? mNode.number : 0.0; }
    // The text of a string (may hold NUL bytes); empty for any other kind. Valid while the tree lives.
    std::string_view getString() const {
        return mNode.type == Type::String ? std::string_view(mNode.chars, mNode.size) : std::string_view();
    }

    // Elements of an array or members of an object; 0 for any other kind.
    size_t getSize() const {
        return mNode.type == Type::Array || mNode.type == Type::Object ? mNode.size : 0;
    }
    // Element or member value `index`, in text order; a null value when out of range.
    const JsonValue& getAt(size_t index) const;
    // Name of member `index`; empty for arrays and out of range. Valid while the tree lives.
    std::string_view getName(size_t index) const;
    // The first member named `name`, or null.
    const JsonValue* find(std::string_view name) const;

private:
    friend class JsonTreeBuilder;
    struct Pool;

    // What a value is, apart from who owns its pool: plain data, so the reader moves it with plain
    // copies.
    struct Node {
        Type type = Type::Null;
        uint32_t size = 0;  // children of an array or object; bytes of a string
        union {
            double number = 0.0;  // a number
            JsonValue* children;  // an array or object with children: `size` nodes in the pool
            const char* chars;    // a string: its `size` bytes in the pool
        };
        const std::string_view* names = nullptr;  // an object with members: `size` names, in child order
    };

    explicit JsonValue(const Node& node);
    void copyFrom(const JsonValue& from, Pool& pool);

    Node mNode;
    std::unique_ptr<Pool> mPool;  // the root of a parsed or copied tree: owns every node below it
};

}  // namespace eng
