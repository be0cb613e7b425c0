#include "data/CCJson.h"

#include <string>

#include "engine/base/Log.h"

namespace {
constexpr const char* kLogTag = "CCJson";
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
    eng::JsonValue root;
    if (!eng::JsonValue::parse(text, root)) return nullptr;
    // Callers take the result as a dictionary; another kind of root would be read as the wrong type.
    if (!root.isObject()) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the text's first value is not an object");
        return nullptr;
    }
    return static_cast<eng::Dictionary*>(dictionaryWithJson(root));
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
