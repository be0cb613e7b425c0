// Where the server client meets the player data: the player's id text, the ask id, the response
// status it sets itself (no usable reply, cancel) and the reply parser that deciphered replies go to.
// One narrow seam, so that tests can stand in for the player data. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CNetworkReply {
public:
    // The player id text of a player without an account.
    static constexpr const char* kNoEntry = "no entry";

    // Stand-ins for the player data; an empty member keeps the built-in behaviour.
    struct tHooks {
        std::function<std::string()> playerId;
        std::function<std::string()> askId;
        std::function<std::string()> gachaName;
        std::function<void(int32_t code, const char* message)> setResponse;
        std::function<void(std::string_view json)> analyze;
    };

    CNetworkReply() = delete;

    // Installs `hooks` (tests); returns the previous ones.
    static tHooks SetHooks(tHooks hooks);

    // The player's id text ("" before any reply named one).
    static std::string PlayerId();
    // The ask id that the support pages are sent.
    static std::string AskId();
    // The current gacha's name, which the gacha page is given.
    static std::string GachaName();
    // Resets the response status and sets its code and message.
    static void SetResponse(int32_t code, const char* message);
    // Hands one deciphered reply to the reply parser.
    static void Analyze(std::string_view json);
    // The code and message last set through SetResponse while no player data takes them.
    static int32_t GetFallbackCode();
    static const std::string& GetFallbackMessage();
};
