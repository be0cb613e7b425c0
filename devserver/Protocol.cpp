/*
 * Turns a posted form into a checked ActionRequest, and that request into plain reply text. Decode
 * works through the form, the path, the key, the deciphered text and the action number, and stops
 * at the first step that fails. Route then asks the game state and falls back on the canned
 * replies. Both write to a RequestRecord, so one record should follow a request through both
 * calls. A refusal is a reply too, with its error in the status header.
 */
#include "devserver/Protocol.h"

#include <rapidjson/document.h>

#include "devserver/ActionTable.h"
#include "devserver/ReplyKey.h"

namespace devserver {

namespace {

// Clears accepted as well, because Decode has already set it by the time Route can refuse.
std::string Refuse(RequestRecord& record, int code, std::string message) {
    record.accepted = false;
    record.error = message;
    return Reply::Error(code, message).ToText();
}

// The deciphered JSON: one object of valid UTF-8 whose members are all texts; false with the reason when
// it is anything else.
bool ReadMembers(const std::string& text, JsonMembers& members, const char*& reason) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    if (document.HasParseError() && document.GetParseError() == rapidjson::kParseErrorStringInvalidEncoding) {
        reason = "\"contents\" is not valid UTF-8";
        return false;
    }
    // Set ahead of the checks so that both failures below report it. It stays set on success too,
    // so only the return value tells the outcome.
    reason = "\"contents\" is not a JSON object of texts";
    if (document.HasParseError() || !document.IsObject()) return false;
    for (const auto& member : document.GetObject()) {
        // Members read before a non-text one stay in the list: {"a":"1","b":2} fails with "a"
        // already added.
        if (!member.value.IsString()) return false;
        members.emplace_back(std::string(member.name.GetString(), member.name.GetStringLength()),
                             std::string(member.value.GetString(), member.value.GetStringLength()));
    }
    return true;
}

// The first "acs" decides, even if another follows. At most two digits are taken, so the number
// stays within 0 to 99: "35" gives 3, then 3 * 10 + 5 = 35. On false, action may hold a partial or
// unknown number.
bool ReadActionNumber(const JsonMembers& members, int& action) {
    for (const auto& member : members) {
        if (member.first != "acs") continue;
        if (member.second.empty() || member.second.size() > 2) return false;
        action = 0;
        for (char c : member.second) {
            if (c < '0' || c > '9') return false;
            action = action * 10 + (c - '0');
        }
        return FindAction(action) != nullptr;
    }
    return false;
}

}  // namespace

Protocol::Protocol(const WireCodec& codec, std::string replyKey, GameState& state,
                   const CannedReplies& canned)
    : mCodec(codec), mReplyKey(std::move(replyKey)), mState(state), mCanned(canned) {}

std::optional<ActionRequest> Protocol::Decode(std::string_view actionPath, std::string_view body,
                                              uint32_t now, RequestRecord& record, std::string& refusal) {
    auto refuse = [&](int code, const char* message) -> std::optional<ActionRequest> {
        refusal = Refuse(record, code, message);
        return std::nullopt;
    };
    std::optional<FormFields> form = ParseForm(body);
    if (!form) return refuse(kErrorBadRequest, "the form does not decode");
    // Recorded before the later checks, so that a refused request still shows its fields.
    record.form = *form;

    int firstAction = FirstActionWithPath(actionPath);
    if (firstAction < 0) return refuse(kErrorUnknownAction, "no action has this path");
    const std::string* contents = FindField(record.form, "contents");
    if (!contents) return refuse(kErrorBadRequest, "the form has no \"contents\"");

    // Actions that share a path share their kind, so the path alone picks the key.
    std::string key;
    // Start-up actions use the reply key without looking at "uid"; the others need a known player,
    // whose network id makes the key.
    if (FindAction(firstAction)->isStartUp) {
        key = mReplyKey;
    } else {
        const std::string* userId = FindField(record.form, "uid");
        std::optional<std::string> networkId = userId ? mState.NetworkIdOf(*userId) : std::nullopt;
        if (!networkId) return refuse(kErrorUnknownPlayer, "no player has this \"uid\"");
        key = NetworkIdKeyText(*networkId);
    }

    std::optional<std::string> plain = mCodec.Open(key, *contents);
    if (!plain) return refuse(kErrorBadRequest, "\"contents\" does not decipher");
    const char* notMembers = nullptr;
    if (!ReadMembers(*plain, record.json, notMembers)) return refuse(kErrorBadRequest, notMembers);

    int action = -1;
    if (!ReadActionNumber(record.json, action)) return refuse(kErrorBadRequest, "\"acs\" names no action");
    // The path had to pick the key before the number could be read. Now the number picks one of
    // the actions sharing that path, and a number from another path is refused.
    if (!ActionHasPath(action, actionPath))
        return refuse(kErrorBadRequest, "\"acs\" does not match the path");
    record.action = action;
    record.accepted = true;

    ActionRequest request;
    request.action = action;
    request.form = record.form;
    request.json = record.json;
    request.now = now;
    return request;
}

std::string Protocol::Route(const ActionRequest& request, RequestRecord& record) {
    std::optional<Reply> reply = mState.Handle(request);
    // A nullopt from the game state leaves the action to the canned replies.
    if (!reply) reply = mCanned.Find(request.action);
    if (!reply) return Refuse(record, kErrorUnknownAction, "no reply is kept for this action");
    return reply->ToText();
}

}  // namespace devserver
