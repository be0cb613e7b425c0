// The game server's 60 numbered actions as the dev server routes them: API path, start-up and log-in kinds.
// Owns only the table; what each action answers lives with the game state and the canned replies.
#pragma once

#include <string>
#include <string_view>

namespace devserver {

// Number of numbered actions (0 to 59).
inline constexpr int kActionCount = 60;
// Protocol version folder in front of every API path.
inline constexpr std::string_view kVersionPath = "v10000/";

struct ActionInfo {
    int number;
    const char* path;  // API path below the version folder
    bool isStartUp;    // enciphered with the reply key; no "uid" form field
    bool isLogin;      // carries the device fields "pi", "bn", "dn", "ov"
};

// The row of action `number`, or null outside 0 to 59.
const ActionInfo* FindAction(int number);
// True when `path` (below the version folder, without query) is the path of `number`.
bool ActionHasPath(int number, std::string_view path);
// The lowest action number whose path is `path`, or -1. Two paths serve several actions; the
// request's "acs" member tells them apart.
int FirstActionWithPath(std::string_view path);
// The file-name form of an action: its path with "/" replaced by "_" ("user/set" -> "user_set").
std::string ActionFileStem(int number);

}  // namespace devserver
