/*
 * Posts forms to a running dev server over loopback and turns each result into an Answer. Send
 * gets its path and form from Build, which writes the JSON, seals it and URL-encodes it; PostRaw
 * skips that and posts the caller's form as it is. Both end in Finish, which deciphers and parses
 * the reply. Requests are sealed with a key chosen by action, but replies are opened with the
 * reply key whatever the action was.
 */
#include "TestClient.h"

#include "support/TestSupport.h"

namespace devserver_test {

std::filesystem::path ServerContentDir() {
    return testing_support::SourceDir() / "content" / "server";
}

// Goes two levels up from the running test program, so /b/tests/t leads to /b/devserver/devserver.
// The build must keep the two programs in sibling directories.
std::filesystem::path DevServerProgram() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return self.parent_path().parent_path() / "devserver" / "devserver";
}

std::string Answer::DataStatus() const {
    // RapidJSON allows HasMember on objects only, and the document is null after a failed transfer
    // or an unreadable reply.
    if (!document.IsObject() || !document.HasMember("statusHeader")) return {};
    const auto& header = document["statusHeader"];
    return header.HasMember("dataStatus") && header["dataStatus"].IsString()
               ? header["dataStatus"].GetString()
               : "";
}

int Answer::ErrorCode() const {
    // 0 also stands for a missing header, so it does not prove that the server reported success.
    if (!document.IsObject() || !document.HasMember("statusHeader")) return 0;
    const auto& header = document["statusHeader"];
    return header.HasMember("errorCode") && header["errorCode"].IsNumber() ? header["errorCode"].GetInt() : 0;
}

// Port and reply key are read once, here, so the server must have both before the client is made.
TestClient::TestClient(const devserver::DevServer& server, std::chrono::milliseconds readTimeout)
    : mClient("127.0.0.1", server.GetPort()), mReplyKey(server.GetReplyKey()) {
    mClient.set_read_timeout(readTimeout);
    mClient.set_connection_timeout(std::chrono::seconds(5));
}

std::string TestClient::WriteJson(const Members& members) {
    std::string json;
    for (const auto& member : members) {
        // An empty text marks the first member, which gets the opening brace; later ones get a
        // comma. Values are written as they come, so the caller supplies any JSON escapes.
        json += json.empty() ? "{" : ",";
        json += "\"" + member.first + "\":\"" + member.second + "\"";
    }
    return json + "}";
}

std::string TestClient::SealRequest(int action, const std::string& json, const std::string& networkId) const {
    const devserver::ActionInfo* info = devserver::FindAction(action);
    // An action number outside the table has no entry and falls to the network id key.
    std::string key = info && info->isStartUp ? mReplyKey : devserver::NetworkIdKeyText(networkId);
    return devserver::GameWireCodec().Seal(key, json);
}

std::pair<std::string, std::string> TestClient::Build(int action, const Members& members,
                                                      const std::string& userId,
                                                      const std::string& networkId) const {
    Members all = members;
    all.emplace_back("acs", std::to_string(action));
    all.emplace_back("tms", "1767229000");
    all.emplace_back("nnc", "0123456789abcdef0123456789abcdef");
    all.emplace_back("aid", "0");
    std::string form;
    if (!userId.empty()) form += "uid=" + UrlEncode::UrlEncode(userId) + "&";
    // Base64 text can hold + and =, which mean a space and a separator in a form, so the sealed
    // text is URL-encoded.
    form += "plf=Android&ver=10102&rve=1&contents=" +
            UrlEncode::UrlEncode(SealRequest(action, WriteJson(all), networkId));
    const devserver::ActionInfo* info = devserver::FindAction(action);
    return {std::string("v10000/") + (info ? info->path : "unknown"), form};
}

std::optional<std::string> TestClient::OpenReply(const std::string& body) const {
    return devserver::GameWireCodec().Open(mReplyKey, body);
}

Answer TestClient::Send(int action, const Members& members, const std::string& userId,
                        const std::string& networkId) {
    auto [path, form] = Build(action, members, userId, networkId);
    return Finish(mClient.Post(("/" + path).c_str(), form, "application/x-www-form-urlencoded"));
}

Answer TestClient::PostRaw(const std::string& path, const std::string& form) {
    return Finish(mClient.Post(("/v10000/" + path).c_str(), form, "application/x-www-form-urlencoded"));
}

Answer TestClient::Finish(httplib::Result result) const {
    Answer answer;
    if (!result) {
        answer.status = -1;
        return answer;
    }
    answer.status = result->status;
    answer.body = result->body;
    // Deciphering is tried whatever the HTTP status; a body that does not decipher leaves json
    // empty and the document null.
    answer.json = OpenReply(answer.body);
    if (answer.json) answer.document.Parse(answer.json->c_str());
    if (answer.document.HasParseError()) answer.document.SetNull();
    return answer;
}

}  // namespace devserver_test
