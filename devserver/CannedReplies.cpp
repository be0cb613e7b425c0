/*
 * Load checks each reply file once and keeps its text under the file stem; Find parses that text
 * again on every call, so each caller gets a Reply of its own to change.
 */
#include "devserver/CannedReplies.h"

#include <fstream>
#include <sstream>

#include <rapidjson/error/en.h>

#include "devserver/ActionTable.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

constexpr const char* kTag = "devserver";

}  // namespace

bool CannedReplies::Load(const std::filesystem::path& directory) {
    std::error_code error;
    // A path that is not a directory counts as success with nothing loaded.
    if (!std::filesystem::is_directory(directory, error)) return true;
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document document;
        document.Parse(text.str().c_str());
        // Only text that parses to an object is stored, which lets Find call GetObject without
        // checking again.
        if (!in || document.HasParseError() || !document.IsObject()) {
            eng::LogTagged(eng::LogLevel::Error, kTag, "canned reply %s is not a JSON object (%s)",
                           entry.path().string().c_str(),
                           rapidjson::GetParseError_En(document.GetParseError()));
            ok = false;
            continue;
        }
        mTexts[entry.path().stem().string()] = text.str();
    }
    return ok;
}

bool CannedReplies::Has(int action) const {
    // Actions with the same path share one file: 1, 15 and 16 all look up "user_set".
    return mTexts.count(ActionFileStem(action)) != 0;
}

std::optional<Reply> CannedReplies::Find(int action) const {
    auto found = mTexts.find(ActionFileStem(action));
    if (found == mTexts.end()) return std::nullopt;
    rapidjson::Document document;
    document.Parse(found->second.c_str());
    Reply reply;
    for (auto& member : document.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        // Copied with the reply's allocator, because the parsed document and its memory are gone
        // once this function returns.
        JsonValue value(member.value, reply.Allocator());
        reply.SetTop(key, value);
    }
    return reply;
}

}  // namespace devserver
