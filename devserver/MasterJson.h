// Reading the content's master tables (the JSON sources beside the server folder) for the rules that
// the dev server's actions apply.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "devserver/Reply.h"
#include "rapidjson/document.h"

namespace devserver {

// Parses a master source (comments allowed); false, logged, when it is not an object with "rows".
bool ReadMaster(const std::filesystem::path& file, rapidjson::Document& document);
// A row's text member, "" when missing or not a text.
std::string MasterText(const JsonValue& row, const char* key);
// A row's number member as an int, 0 when missing or not a number.
int MasterInt(const JsonValue& row, const char* key);
// A term text ("year/month/day hour:minute:second", local time) as a time; -1 for no term ("", "0",
// "-1") or one that does not read.
time_t MasterTermTime(const std::string& text);

}  // namespace devserver
