// One reply of the game protocol being built: a JSON object whose first block is the status header,
// then the blocks in the order they are added. Values that can pass 16,777,216 go as decimal text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace devserver {

using JsonValue = rapidjson::Value;
using JsonAllocator = rapidjson::Document::AllocatorType;

// Server error codes of the protocol that the dev server itself answers.
inline constexpr int kErrorBadRequest = 500;     // the request did not decipher or parse
inline constexpr int kErrorUnknownAction = 404;  // no action has that path
inline constexpr int kErrorUnknownPlayer = 403;  // no player with that user id or device

class Reply {
public:
    // A reply whose status header says "ok".
    Reply();
    Reply(Reply&&) = default;
    Reply& operator=(Reply&&) = default;

    // A reply that reports `code` and `message` in its status header and carries no block.
    static Reply Error(int code, std::string_view message);

    // Turns the status header into an error; blocks added so far stay.
    void SetError(int code, std::string_view message);
    bool IsError() const;

    // The object block `key`, added empty at the end when it is not there yet.
    // Trap: the reference is valid only until the next block is added; fill it first.
    JsonValue& Block(std::string_view key);
    // Adds (or replaces) the top-level member `key` with `value` (moved from).
    void SetTop(std::string_view key, JsonValue& value);
    // Adds the top-level text member `key` (not a block: "prepareToken").
    void SetTopText(std::string_view key, std::string_view text);
    JsonAllocator& Allocator() { return mDocument.GetAllocator(); }
    const rapidjson::Document& Document() const { return mDocument; }

    // The reply as compact JSON text, members in the order they were added.
    std::string ToText() const;

private:
    rapidjson::Document mDocument;
};

// Writers of one member of an object block; each adds `key` at the end of `object`.
void PutInt(JsonValue& object, std::string_view key, int64_t value, JsonAllocator& allocator);
void PutFloat(JsonValue& object, std::string_view key, double value, JsonAllocator& allocator);
void PutText(JsonValue& object, std::string_view key, std::string_view value, JsonAllocator& allocator);
// An unsigned 32-bit value written as decimal text, as large values travel.
void PutU32(JsonValue& object, std::string_view key, uint32_t value, JsonAllocator& allocator);
// Adds `value` (moved from) under `key`.
void PutValue(JsonValue& object, std::string_view key, JsonValue& value, JsonAllocator& allocator);
// A new empty object.
JsonValue MakeObject();
// The decimal text of `index`, the key of the index-th entry of a list block.
std::string EntryKey(size_t index);

// Reads the status header of a plain reply's JSON text; false when it is no reply with one.
bool ReadStatusHeader(std::string_view replyJson, std::string& dataStatus, int& errorCode,
                      std::string& errorMessage);

// A list block: one object a record under the entry keys in order, each filled by fill(entry, record).
template <class Records, class Fill>
JsonValue EntryList(const Records& records, JsonAllocator& allocator, Fill fill) {
    JsonValue list = MakeObject();
    size_t n = 0;
    for (const auto& record : records) {
        JsonValue entry = MakeObject();
        fill(entry, record);
        PutValue(list, EntryKey(n++), entry, allocator);
    }
    return list;
}

}  // namespace devserver
