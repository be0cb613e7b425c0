#include "data/CCJson.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefArena.h"
#include "engine/io/JsonReader.h"

namespace {
constexpr const char* kLogTag = "CCJson";

// Builds the engine objects of a text straight from the reader's events, by the conversion's rules: a
// null is left out (with its member name), numbers pass through a float, members are set in text order
// (a repeated name replaces the value and keeps its first place). Finished values wait on one stack
// with their member names (texts of the reader, alive for the whole reading); a container that closes
// takes its entries off the top, sized at once. The objects come from one arena, so the whole tree goes
// back in one step when it is released; only the root is autoreleased, every other object is held by
// its container alone.
class ObjectBuilder {
public:
    ~ObjectBuilder() {
        for (const Pending& pending : mPending) pending.value->release();
    }

    // A member whose value is null is left out, name and all.
    bool onNull() { return true; }
    bool onBool(bool value) { return Add(mArena.make<eng::Bool>(value)); }
    bool onNumber(double number) { return Add(mArena.make<eng::Float>(static_cast<float>(number))); }
    bool onString(std::string_view text) { return Add(mArena.make<eng::String>(std::string(text))); }
    bool onKey(std::string_view text) {
        mKey = text;
        return true;
    }
    bool onStartObject() { return Open(true); }
    bool onEndObject(size_t) {
        const Frame frame = mFrames.back();
        eng::Dictionary* dictionary = mArena.make<eng::Dictionary>();
        dictionary->reserve(mPending.size() - frame.firstPending, &mArena);
        for (size_t i = frame.firstPending; i < mPending.size(); ++i) {
            const Pending& pending = mPending[i];
            dictionary->setObject(pending.value, pending.key);
            pending.value->release();
        }
        return Close(frame, dictionary);
    }
    bool onStartArray() { return Open(false); }
    bool onEndArray(size_t) {
        const Frame frame = mFrames.back();
        eng::Array* array = mArena.make<eng::Array>(mPending.size() - frame.firstPending);
        for (size_t i = frame.firstPending; i < mPending.size(); ++i) {
            array->addObject(mPending[i].value);
            mPending[i].value->release();
        }
        return Close(frame, array);
    }

    // The converted first value, held by the caller; null when there is none.
    eng::Ref* TakeRoot() {
        if (mPending.empty()) return nullptr;
        eng::Ref* root = mPending.front().value;
        mPending.clear();
        return root;
    }

private:
    struct Pending {
        eng::Ref* value;
        std::string_view key;  // the member name; unused in arrays
    };
    struct Frame {
        size_t firstPending;
        std::string_view key;  // the name this container goes under in its parent object
    };

    bool Add(eng::Ref* value) {
        mPending.push_back({value, mKey});
        return true;
    }
    bool Open(bool) {
        mFrames.push_back({mPending.size(), mKey});
        return true;
    }
    // The container's entries were taken; it goes on the stack in their place, under its own name.
    bool Close(const Frame& frame, eng::Ref* container) {
        mPending.resize(frame.firstPending);
        mFrames.pop_back();
        mKey = frame.key;
        return Add(container);
    }

    eng::RefArena mArena;
    std::vector<Pending> mPending;
    std::vector<Frame> mFrames;
    std::string_view mKey;  // the name of the value to come, inside an object
};

}  // namespace

eng::Dictionary* CCJson::JSONObjectWithString(const char* text) {
    if (text == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no text to convert");
        return nullptr;
    }
    return JSONObjectWithString(std::string_view(text));
}

eng::Dictionary* CCJson::JSONObjectWithString(const eng::String* text) {
    if (text == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no text to convert");
        return nullptr;
    }
    return JSONObjectWithString(std::string_view(text->getString()));
}

eng::Dictionary* CCJson::JSONObjectWithString(std::string_view text) {
    // The same conversion as dictionaryWithJson over the parsed tree, without the tree.
    eng::Ref* root = nullptr;
    {
        ObjectBuilder builder;
        if (!eng::ReadJson(text, builder)) return nullptr;
        root = builder.TakeRoot();
    }
    auto* dictionary = eng::ExactCast<eng::Dictionary>(root);
    // Callers take the result as a dictionary; another kind of root would be read as the wrong type.
    if (!dictionary) {
        if (root) root->release();
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the text's first value is not an object");
        return nullptr;
    }
    dictionary->autorelease();
    return dictionary;
}

eng::Ref* CCJson::dictionaryWithJson(const eng::JsonValue& node, const char* name) {
    eng::Ref* value = parseValue(node);
    if (name == nullptr) return value;
    eng::Dictionary* named = eng::Dictionary::create();
    if (value != nullptr) named->setObject(value, name);
    return named;
}

eng::Ref* CCJson::parseValue(const eng::JsonValue& node) {
    switch (node.getType()) {
        case eng::JsonValue::Type::False:
            return eng::Bool::create(false);
        case eng::JsonValue::Type::True:
            return eng::Bool::create(true);
        case eng::JsonValue::Type::Number:
            return eng::Float::create(static_cast<float>(node.getNumber()));
        case eng::JsonValue::Type::String:
            return eng::String::create(node.getString());
        case eng::JsonValue::Type::Array:
            return parseArray(node);
        case eng::JsonValue::Type::Object:
            return parseObject(node);
        case eng::JsonValue::Type::Null:
            break;
    }
    return nullptr;
}

eng::Dictionary* CCJson::parseObject(const eng::JsonValue& node) {
    eng::Dictionary* dictionary = eng::Dictionary::create();
    for (size_t i = 0; i < node.getSize(); ++i) {
        if (eng::Ref* value = parseValue(node.getAt(i))) dictionary->setObject(value, node.getName(i));
    }
    return dictionary;
}

eng::Array* CCJson::parseArray(const eng::JsonValue& node) {
    eng::Array* array = eng::Array::create(node.getSize());
    for (size_t i = 0; i < node.getSize(); ++i) {
        if (eng::Ref* value = parseValue(node.getAt(i))) array->addObject(value);
    }
    return array;
}
