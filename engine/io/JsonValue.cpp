#include "engine/io/JsonValue.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>

#include "engine/base/Log.h"

namespace eng {

// Builds the tree from the reader's events. Open containers wait on a stack and move into their parent
// when they close, so nothing points into a vector that may grow.
class JsonTreeBuilder {
public:
    bool Null() { return Add(JsonValue(JsonValue::Type::Null)); }
    bool Bool(bool value) { return Add(JsonValue(value ? JsonValue::Type::True : JsonValue::Type::False)); }
    bool Int(int value) { return AddNumber(static_cast<double>(value)); }
    bool Uint(unsigned value) { return AddNumber(static_cast<double>(value)); }
    bool Int64(int64_t value) { return AddNumber(static_cast<double>(value)); }
    bool Uint64(uint64_t value) { return AddNumber(static_cast<double>(value)); }
    bool Double(double value) { return AddNumber(value); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }  // not requested by our flags
    bool String(const char* text, rapidjson::SizeType length, bool) {
        JsonValue value(JsonValue::Type::String);
        value.mString.assign(text, length);
        return Add(std::move(value));
    }
    bool StartObject() { return Open(JsonValue::Type::Object); }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        mOpen.back().mNames.emplace_back(text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(JsonValue::Type::Array); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool IsTooDeep() const { return mTooDeep; }
    JsonValue TakeRoot() { return std::move(mRoot); }

private:
    bool AddNumber(double number) {
        JsonValue value(JsonValue::Type::Number);
        value.mNumber = number;
        return Add(std::move(value));
    }
    bool Add(JsonValue&& value) {
        if (mOpen.empty()) {
            mRoot = std::move(value);
        } else {
            mOpen.back().mChildren.push_back(std::move(value));
        }
        return true;
    }
    bool Open(JsonValue::Type type) {
        if (mOpen.size() >= JsonValue::kMaxDepth) {
            mTooDeep = true;
            return false;
        }
        mOpen.emplace_back(type);
        return true;
    }
    bool Close() {
        JsonValue value = std::move(mOpen.back());
        mOpen.pop_back();
        return Add(std::move(value));
    }

    std::vector<JsonValue> mOpen;
    JsonValue mRoot;
    bool mTooDeep = false;
};

namespace {

// The first complete value only; iterative, so hostile nesting cannot exhaust the stack.
constexpr unsigned kParseFlags = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag;

const JsonValue& NullValue() {
    static const JsonValue value;
    return value;
}
const std::string& EmptyText() {
    static const std::string text;
    return text;
}

}  // namespace

bool JsonValue::Parse(std::string_view text, JsonValue& out, std::string* error) {
    out = JsonValue();
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    JsonTreeBuilder builder;
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, builder);
    if (!result) {
        std::string reason = builder.IsTooDeep() ? "nesting deeper than " + std::to_string(kMaxDepth)
                                                 : rapidjson::GetParseError_En(result.Code());
        reason += " at offset " + std::to_string(result.Offset());
        LogError("JSON: malformed text: %s", reason.c_str());
        if (error) *error = std::move(reason);
        return false;
    }
    out = builder.TakeRoot();
    if (error) error->clear();
    return true;
}

const JsonValue& JsonValue::GetAt(size_t index) const {
    return index < mChildren.size() ? mChildren[index] : NullValue();
}

const std::string& JsonValue::GetName(size_t index) const {
    return index < mNames.size() ? mNames[index] : EmptyText();
}

const JsonValue* JsonValue::Find(std::string_view name) const {
    for (size_t index = 0; index < mNames.size(); ++index) {
        if (mNames[index] == name) return &mChildren[index];
    }
    return nullptr;
}

}  // namespace eng
