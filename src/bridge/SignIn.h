// What the Twitter and Facebook sign-ins share: the address of the game's sign-in page with its
// one-time token, and how long an unanswered poll of the Java side may go on. Main thread only.
#pragma once

#include <string>

namespace SignIn {

// The page address, then the token.
inline constexpr const char* kAddressFormat = "%s?preparetoken=%s";
// Real seconds a sign-in may go unanswered before it ends with result 0: a player who left the browser
// without finishing gets the game back instead of a screen that waits for good.
inline constexpr double kResultTimeoutSeconds = 180.0;

// The base address as given, the token URL-encoded (plain letters and digits stay as they are).
std::string Address(const std::string& baseAddress, const std::string& token);

}  // namespace SignIn
