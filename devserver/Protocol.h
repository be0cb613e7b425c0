// The game protocol on the server side: reads a posted form, deciphers "contents" with the key the
// action calls for, checks the JSON, routes by the action's path and builds the reply. Knows nothing of
// HTTP; the server seals the reply text with the reply key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/ActionRequest.h"
#include "devserver/CannedReplies.h"
#include "devserver/GameState.h"
#include "devserver/WireCodec.h"

namespace devserver {

// One request as the log keeps it.
struct RequestRecord {
    int action = -1;        // -1 when the request named no action
    std::string path;       // as requested, with its query
    FormFields form;        // decoded fields in the order sent
    JsonMembers json;       // deciphered members in the order sent
    bool accepted = false;  // deciphered, parsed and routed
    std::string error;      // why it was refused
    int httpStatus = 0;     // what the server answered
    // The reply's status header: "ok", or "ng" with the server error code and message; empty when the
    // answer was no protocol reply (an HTTP status, a page, a resource file).
    std::string dataStatus;
    int errorCode = 0;
    std::string errorMessage;
};

class Protocol {
public:
    // The references must outlive the protocol; `replyKey` is the reply key text.
    Protocol(const WireCodec& codec, std::string replyKey, GameState& state, const CannedReplies& canned);

    // Reads a post to `actionPath` (below the version folder, no query) with `body`, filling the action,
    // form, members and error of `record`; nullopt when it is refused, with the error reply in `refusal`.
    std::optional<ActionRequest> Decode(std::string_view actionPath, std::string_view body, uint32_t now,
                                        RequestRecord& record, std::string& refusal);
    // Runs a decoded request on the game state (or its canned reply) and returns the plain reply JSON.
    std::string Route(const ActionRequest& request, RequestRecord& record);

    const std::string& GetReplyKey() const { return mReplyKey; }

private:
    const WireCodec& mCodec;
    std::string mReplyKey;
    GameState& mState;
    const CannedReplies& mCanned;
};

}  // namespace devserver
