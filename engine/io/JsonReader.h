// The engine's JSON reading rules in one place, for every consumer of the reader's events (the engine's
// JSON tree, the game's direct conversion into engine objects): the first complete value of a text only,
// bytes after it ignored; numbers as the parser's doubles; nesting bounded by kJsonMaxDepth; a malformed
// text refused with a logged reason and its offset. RapidJSON's SAX reader underneath.
#pragma once

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace eng {

// Deepest nesting of arrays and objects the reader accepts.
inline constexpr size_t kJsonMaxDepth = 512;
// ReadJson's texts (strings and names) may be read this many bytes from their start, past their end:
// a handler can read a short name in one load.
inline constexpr size_t kJsonTextPadding = 8;

namespace json_detail {

// Turns RapidJSON's events into the handler's: every number kind as a double, the depth counted. A
// handler with onWholeNumber(int64_t) gets there the numbers written without fraction or exponent that
// fit 32 bits (signed or not), as they are; onNumber(double) gets the rest.
template <class Handler>
class Events {
public:
    explicit Events(Handler& handler) : mHandler(handler) {}

    bool Null() { return mHandler.onNull(); }
    bool Bool(bool value) { return mHandler.onBool(value); }
    bool Int(int value) { return Whole(value); }
    bool Uint(unsigned value) { return Whole(value); }
    bool Int64(int64_t value) { return mHandler.onNumber(static_cast<double>(value)); }
    bool Uint64(uint64_t value) { return mHandler.onNumber(static_cast<double>(value)); }
    bool Double(double value) { return mHandler.onNumber(value); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }  // not requested by our flags
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return mHandler.onString(std::string_view(text, length));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return mHandler.onKey(std::string_view(text, length));
    }
    bool StartObject() { return Open() && mHandler.onStartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --mDepth;
        return mHandler.onEndObject(members);
    }
    bool StartArray() { return Open() && mHandler.onStartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --mDepth;
        return mHandler.onEndArray(elements);
    }

    bool IsTooDeep() const { return mTooDeep; }

private:
    bool Whole(int64_t value) {
        if constexpr (requires(Handler & handler) { handler.onWholeNumber(value); }) {
            return mHandler.onWholeNumber(value);
        } else {
            return mHandler.onNumber(static_cast<double>(value));
        }
    }
    bool Open() {
        if (mDepth >= kJsonMaxDepth) {
            mTooDeep = true;
            return false;
        }
        ++mDepth;
        return true;
    }

    Handler& mHandler;
    size_t mDepth = 0;
    bool mTooDeep = false;
};

// The first complete value only. The depth bound also bounds the reader's recursion. Strings are decoded
// in place, in a copy of the text, rather than built up beside it.
constexpr unsigned kParseFlags = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseInsituFlag;

// A NUL-terminated, writable copy of a text for the in-place reading, padded after the NUL so that
// kJsonTextPadding bytes may be read from the start of any text in it. The buffer is kept for the next
// text of the thread, up to kKeptBytes; a longer text, or one read while another is (a handler reading
// JSON itself), gets a buffer of its own.
class JsonScratch {
public:
    static constexpr size_t kKeptBytes = 1024 * 1024;

    explicit JsonScratch(std::string_view text);
    ~JsonScratch();
    JsonScratch(const JsonScratch&) = delete;
    JsonScratch& operator=(const JsonScratch&) = delete;
    char* data() { return mBuffer->data(); }

private:
    std::string* mBuffer;
    std::string mOwn;
    bool mKept = false;
};

}  // namespace json_detail

// Reads the first complete value of `text`, a writable NUL-terminated text that is decoded in place
// (the texts handed to the handler point into it), into `handler`, as ReadJson does.
template <class Handler>
bool ReadJsonInPlace(char* text, Handler& handler, std::string* error = nullptr) {
    rapidjson::InsituStringStream stream(text);
    rapidjson::Reader reader;
    json_detail::Events<Handler> events(handler);
    const rapidjson::ParseResult result = reader.Parse<json_detail::kParseFlags>(stream, events);
    if (!result) {
        std::string reason = events.IsTooDeep() ? "nesting deeper than " + std::to_string(kJsonMaxDepth)
                                                : rapidjson::GetParseError_En(result.Code());
        reason += " at offset " + std::to_string(result.Offset());
        LogError("JSON: malformed text: %s", reason.c_str());
        if (error) *error = std::move(reason);
        return false;
    }
    if (error) error->clear();
    return true;
}

// Reads the first complete value of `text` into `handler`, which offers onNull(), onBool(bool),
// onNumber(double), onString(string_view), onKey(string_view), onStartObject(), onEndObject(size_t),
// onStartArray() and onEndArray(size_t), each returning false to stop. On malformed text returns false,
// logs an error and (when given) writes the reason and offset to `error`; the handler may have seen part
// of the events. The texts handed to the handler live until ReadJson returns, and kJsonTextPadding
// bytes from the start of each may be read.
template <class Handler>
bool ReadJson(std::string_view text, Handler& handler, std::string* error = nullptr) {
    json_detail::JsonScratch scratch(text);
    return ReadJsonInPlace(scratch.data(), handler, error);
}

}  // namespace eng
