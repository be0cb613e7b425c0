// A client of the dev server for the tests, writing requests the way the game does: JSON members all
// quoted in the given order, "contents" enciphered with the key the action calls for, Base64 and
// URL-encoded, posted as a form to "v10000/<path>".
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>
#include <rapidjson/document.h>

#include "data/UrlEncode.h"
#include "devserver/ActionTable.h"
#include "devserver/DevServer.h"
#include "devserver/ReplyKey.h"
#include "devserver/WireCodec.h"

namespace devserver_test {

using Members = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    int status = 0;                   // HTTP status, -1 when the transfer failed
    std::string body;                 // as received
    std::optional<std::string> json;  // the deciphered reply, when it deciphers
    rapidjson::Document document;     // the reply parsed (null when it does not parse)

    // "dataStatus" of the status header ("" when absent).
    std::string DataStatus() const;
    int ErrorCode() const;
};

class TestClient {
public:
    explicit TestClient(const devserver::DevServer& server,
                        std::chrono::milliseconds readTimeout = std::chrono::seconds(10));

    // The JSON text the game writes for these members (every value quoted, no spaces).
    static std::string WriteJson(const Members& members);

    // Posts action `action` with its own `members` followed by the common ones ("acs", "tms", "nnc",
    // "aid"); `userId` is sent as "uid" when not empty; `networkId` is the device key (start-up actions
    // use the reply key instead).
    Answer Send(int action, const Members& members, const std::string& userId = "",
                const std::string& networkId = "");
    // The path below the server's base ("v10000/<path>") and the form body that Send posts.
    std::pair<std::string, std::string> Build(int action, const Members& members,
                                              const std::string& userId = "",
                                              const std::string& networkId = "") const;
    // The reply text deciphered with the reply key, when it deciphers.
    std::optional<std::string> OpenReply(const std::string& body) const;
    // Posts a raw form body to "v10000/<path>".
    Answer PostRaw(const std::string& path, const std::string& form);

    std::string SealRequest(int action, const std::string& json, const std::string& networkId) const;
    const std::string& GetReplyKey() const { return mReplyKey; }

private:
    Answer Finish(httplib::Result result) const;

    httplib::Client mClient;
    std::string mReplyKey;
};

// The source tree's content/server, and the built devserver program. Found from this file's and the test
// program's own places: CTest does not hand the programs their environment entries.
std::filesystem::path ServerContentDir();
std::filesystem::path DevServerProgram();

// The seeded player the tests log in as.
inline constexpr const char* kSeedDevice = "devserver-device-0001";
inline constexpr const char* kSeedUserId = "10000001";
inline constexpr const char* kSeedNetworkId = "3f9a6c0e5b7d2148";

}  // namespace devserver_test
