// The two cipher keys of the game protocol as key texts: the reply key built from its constants, and a
// player's network id brought to the 16 characters the request cipher reads. Never log either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

// The constants the reply key is built from; client and server must hold the same values.
struct ReplyKeyConstants {
    uint32_t leadingDigit;  // 0 to 9, the key's first character
    uint32_t fixedNumber;   // written as the next seven digits
    uint32_t seed;          // multiplied by `factor` in 32-bit arithmetic ...
    uint32_t factor;
    uint32_t maxSteps;  // ... until it reaches 100,000,000 or this many steps are done
};

// The project's built-in reply-key constants (the client's settings default to the same values).
inline constexpr ReplyKeyConstants kDefaultReplyKeyConstants = {7, 4031772, 2719, 40503, 6};

// The 16 decimal digits of the reply key.
std::string MakeReplyKey(const ReplyKeyConstants& constants);

// Length of every key text; the request cipher reads it as 8 key bytes.
inline constexpr size_t kKeyTextLength = 16;

// A network id as request key text: cut to 16 characters or filled up with NUL characters.
std::string NetworkIdKeyText(std::string_view networkId);

}  // namespace devserver
