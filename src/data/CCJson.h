// Conversion of JSON texts into the engine's dictionaries, arrays and value objects, as the reply parser
// reads them: members keep their text order, nulls are dropped, numbers become 32-bit floats (so
// 16777217 arrives as 16777216), and bytes after the first complete value are ignored.
// Every result is autoreleased; main thread only (engine objects).
#pragma once

#include <string_view>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"
#include "engine/io/JsonValue.h"

class CCJson {
public:
    // The dictionary of a text whose first value is an object; null (logged) when the text does not
    // parse or its first value is not an object.
    static eng::Dictionary* JSONObjectWithString(const char* text);
    static eng::Dictionary* JSONObjectWithString(const eng::String* text);
    static eng::Dictionary* JSONObjectWithString(std::string_view text);

    // A root node (no name) converts to its value; a named member to a new dictionary holding its value
    // under the name (empty when the value converts to nothing).
    static eng::Ref* dictionaryWithJson(const eng::JsonValue& node, const char* name = nullptr);
    // Bool, Float, String, Array or Dictionary; null for a JSON null.
    static eng::Ref* parseValue(const eng::JsonValue& node);
    // Members in text order, those that convert to nothing left out.
    static eng::Dictionary* parseObject(const eng::JsonValue& node);
    // Elements in order, those that convert to nothing left out (later ones move up).
    static eng::Array* parseArray(const eng::JsonValue& node);
};
