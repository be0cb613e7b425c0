/*
 * Builds a reply as one JSON document and reads the status header back out of reply text. The
 * constructor puts the header in first, and SetError and IsError rely on it being there. Keys and
 * texts are copied into the document's allocator, while whole values are moved in, so a value must
 * be built with the Allocator() of the reply that receives it.
 */
#include "devserver/Reply.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace devserver {

namespace {

constexpr const char* kStatusHeader = "statusHeader";
constexpr const char* kStatusOk = "ok";
constexpr const char* kStatusFailed = "ng";

// Copies the characters by length, so the view needs no closing NUL and may point at a temporary,
// such as the number text in PutU32. Text values are made this way too.
JsonValue MakeKey(std::string_view key, JsonAllocator& allocator) {
    return JsonValue(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator);
}

}  // namespace

Reply::Reply() {
    mDocument.SetObject();
    JsonValue header = MakeObject();
    PutText(header, "dataStatus", kStatusOk, Allocator());
    PutValue(mDocument, kStatusHeader, header, Allocator());
}

Reply Reply::Error(int code, std::string_view message) {
    Reply reply;
    reply.SetError(code, message);
    return reply;
}

void Reply::SetError(int code, std::string_view message) {
    JsonValue header = MakeObject();
    PutText(header, "dataStatus", kStatusFailed, Allocator());
    PutInt(header, "errorCode", code, Allocator());
    PutText(header, "errorMessage", message, Allocator());
    // Assigning over the existing member keeps the header in front of the blocks.
    mDocument[kStatusHeader] = header;
}

bool Reply::IsError() const {
    const JsonValue& status = mDocument[kStatusHeader]["dataStatus"];
    // The views compare characters, not pointers; a status other than "ok" counts as an error.
    return std::string_view(status.GetString(), status.GetStringLength()) != kStatusOk;
}

JsonValue& Reply::Block(std::string_view key) {
    JsonValue name = MakeKey(key, Allocator());
    auto found = mDocument.FindMember(name);
    // An existing block comes back with its contents, so a second call for the same key goes on
    // filling it.
    if (found != mDocument.MemberEnd()) return found->value;
    mDocument.AddMember(name, MakeObject(), Allocator());
    // AddMember appends, so the new block is the last member. It may also move the member array to
    // grow it, which is what ends earlier references.
    return (mDocument.MemberEnd() - 1)->value;
}

void Reply::SetTop(std::string_view key, JsonValue& value) {
    JsonValue name = MakeKey(key, Allocator());
    auto found = mDocument.FindMember(name);
    if (found != mDocument.MemberEnd()) {
        // Replacing keeps the member's position; the caller's value is null afterwards.
        found->value = value;
    } else {
        mDocument.AddMember(name, value, Allocator());
    }
}

void Reply::SetTopText(std::string_view key, std::string_view text) {
    JsonValue value = MakeKey(text, Allocator());
    SetTop(key, value);
}

std::string Reply::ToText() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    mDocument.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The three results are written only once the header and its status text are found, so on false
// they keep their old values.
bool ReadStatusHeader(std::string_view replyJson, std::string& dataStatus, int& errorCode,
                      std::string& errorMessage) {
    rapidjson::Document document;
    document.Parse(replyJson.data(), replyJson.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    auto header = document.FindMember(kStatusHeader);
    if (header == document.MemberEnd() || !header->value.IsObject()) return false;
    auto status = header->value.FindMember("dataStatus");
    if (status == header->value.MemberEnd() || !status->value.IsString()) return false;
    dataStatus.assign(status->value.GetString(), status->value.GetStringLength());
    auto code = header->value.FindMember("errorCode");
    // A code that is missing, not an integer or outside the range of int reads as 0.
    errorCode = code != header->value.MemberEnd() && code->value.IsInt() ? code->value.GetInt() : 0;
    auto message = header->value.FindMember("errorMessage");
    if (message != header->value.MemberEnd() && message->value.IsString()) {
        errorMessage.assign(message->value.GetString(), message->value.GetStringLength());
    } else {
        errorMessage.clear();
    }
    return true;
}

// AddMember does not look for an existing key: putting the same key twice leaves two members with
// that name. This holds for the other Put functions as well.
void PutInt(JsonValue& object, std::string_view key, int64_t value, JsonAllocator& allocator) {
    object.AddMember(MakeKey(key, allocator), JsonValue(value), allocator);
}

// The value must be finite, since JSON has no number for NaN or infinity.
void PutFloat(JsonValue& object, std::string_view key, double value, JsonAllocator& allocator) {
    object.AddMember(MakeKey(key, allocator), JsonValue(value), allocator);
}

void PutText(JsonValue& object, std::string_view key, std::string_view value, JsonAllocator& allocator) {
    object.AddMember(MakeKey(key, allocator), MakeKey(value, allocator), allocator);
}

void PutU32(JsonValue& object, std::string_view key, uint32_t value, JsonAllocator& allocator) {
    PutText(object, key, std::to_string(value), allocator);
}

void PutValue(JsonValue& object, std::string_view key, JsonValue& value, JsonAllocator& allocator) {
    object.AddMember(MakeKey(key, allocator), value, allocator);
}

JsonValue MakeObject() {
    return JsonValue(rapidjson::kObjectType);
}

std::string EntryKey(size_t index) {
    return std::to_string(index);
}

}  // namespace devserver
