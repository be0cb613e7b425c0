#include "engine/io/JsonValue.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>
#include <iterator>

#include "engine/base/Log.h"

namespace eng {

// Builds the tree from the reader's events. Finished values and member names wait on two shared stacks;
// a container that closes takes its children off the top into a vector of exactly their size, so no
// vector grows element by element and nothing points into one that may move.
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
        mNames.emplace_back(text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(JsonValue::Type::Array); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool IsTooDeep() const { return mTooDeep; }
    JsonValue TakeRoot() { return mValues.empty() ? JsonValue() : std::move(mValues.front()); }

private:
    struct Frame {
        JsonValue::Type type;
        size_t firstValue;
        size_t firstName;
    };

    bool AddNumber(double number) {
        JsonValue value(JsonValue::Type::Number);
        value.mNumber = number;
        return Add(std::move(value));
    }
    bool Add(JsonValue&& value) {
        mValues.push_back(std::move(value));
        return true;
    }
    bool Open(JsonValue::Type type) {
        if (mFrames.size() >= JsonValue::kMaxDepth) {
            mTooDeep = true;
            return false;
        }
        mFrames.push_back({type, mValues.size(), mNames.size()});
        return true;
    }
    bool Close() {
        const Frame frame = mFrames.back();
        mFrames.pop_back();
        JsonValue container(frame.type);
        container.mChildren.assign(std::make_move_iterator(mValues.begin() + frame.firstValue),
                                   std::make_move_iterator(mValues.end()));
        mValues.resize(frame.firstValue);
        if (frame.type == JsonValue::Type::Object) {
            container.mNames.assign(std::make_move_iterator(mNames.begin() + frame.firstName),
                                    std::make_move_iterator(mNames.end()));
            mNames.resize(frame.firstName);
        }
        return Add(std::move(container));
    }

    std::vector<JsonValue> mValues;
    std::vector<std::string> mNames;
    std::vector<Frame> mFrames;
    bool mTooDeep = false;
};

namespace {

// The first complete value only. The builder refuses nesting beyond kMaxDepth, which bounds the reader's
// recursion as well.
constexpr unsigned kParseFlags = rapidjson::kParseStopWhenDoneFlag;

const JsonValue& NullValue() {
    static const JsonValue value;
    return value;
}
const std::string& EmptyText() {
    static const std::string text;
    return text;
}

}  // namespace

bool JsonValue::parse(std::string_view text, JsonValue& out, std::string* error) {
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

const JsonValue& JsonValue::getAt(size_t index) const {
    return index < mChildren.size() ? mChildren[index] : NullValue();
}

const std::string& JsonValue::getName(size_t index) const {
    return index < mNames.size() ? mNames[index] : EmptyText();
}

const JsonValue* JsonValue::find(std::string_view name) const {
    for (size_t index = 0; index < mNames.size(); ++index) {
        if (mNames[index] == name) return &mChildren[index];
    }
    return nullptr;
}

}  // namespace eng
