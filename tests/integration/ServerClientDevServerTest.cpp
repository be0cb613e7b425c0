// The game's server client against the local dev server: every action goes out through the real HTTP
// transport, the server deciphers it with the key the action calls for and logs its path, form fields
// and JSON members in order, and its enciphered replies reach the reply parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/CAppSettings.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "devserver/DevServer.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "network/CNetworkManager.h"
#include "network/tNetworkRequestData.h"
#include "support/TestSupport.h"

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kSeedDevice = "devserver-device-0001";
constexpr const char* kSeedUserId = "10000001";
constexpr const char* kSeedNetworkId = "3f9a6c0e5b7d2148";
constexpr auto kPumpLimit = std::chrono::seconds(15);

// The client's JSON text: one object of quoted values.
Members ParseFlatJson(const std::string& text) {
    Members out;
    size_t i = 1;
    auto quoted = [&]() {
        std::string s;
        ++i;
        while (i < text.size() && text[i] != '"') {
            if (text[i] == '\\') ++i;
            if (i < text.size()) s += text[i++];
        }
        ++i;
        return s;
    };
    while (i < text.size() && text[i] != '}') {
        if (text[i] == ',') ++i;
        std::string key = quoted();
        ++i;  // ':'
        out.emplace_back(key, quoted());
    }
    return out;
}

std::vector<std::string> Names(const Members& members) {
    std::vector<std::string> names;
    for (const auto& member : members) names.push_back(member.first);
    return names;
}

class ServerClientDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::Instance().SetMainThread();
        devserver::DevServerOptions options;
        options.contentDir = testing_support::SourceDir() / "content" / "server";
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->Start());
        CAppSettings::Instance().ResetToDefaults();
        CAppSettings::Instance().mApplicationServerUrl = mServer->GetBaseUrl();
        eng::FileUtils::PurgeInstance();
        eng::FileUtils::GetInstance()->SetWritablePath(mDir.GetPath().string());
        mSystem = std::make_unique<CSystemData>();
        mSystem->Data().SetNetworkId(kSeedNetworkId);
        mUser = std::make_unique<CUserData>();
        mRecorder.SetAnswer("getDeviceID", std::string(kSeedDevice));
        tNetworkRequestData::Instance().Clear();
        mManager = CNetworkManager::create();
    }
    void TearDown() override {
        delete mManager;
        if (CApplicationServer* server = TSingleton<CApplicationServer>::mpInstance) server->release();
        eng::AutoreleasePool::Current().Drain();
        mServer->Stop();
        CAppSettings::Instance().ResetToDefaults();
        tNetworkRequestData::Instance().Clear();
        eng::FileUtils::PurgeInstance();
    }

    // Sends action n; returns the JSON and form the client wrote, without "contents".
    void Send(CNetworkManager::nAction n, Members& json, Members& form) {
        bool finished = false;
        mManager->SetAction(n);
        mManager->Connect(eng::CallFunc::create([&finished] { finished = true; }));
        json = ParseFlatJson(mManager->GetJsonText());
        form.clear();
        std::string text = mManager->GetFormText();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('&', start);
            if (end == std::string::npos) end = text.size();
            std::string pair = text.substr(start, end - start);
            form.emplace_back(pair.substr(0, pair.find('=')), "");
            start = end + 1;
        }
        ASSERT_TRUE(PumpUntil([&finished] { return finished; })) << "action " << n;
    }

    template <class Condition>
    static bool PumpUntil(Condition condition) {
        const auto end = std::chrono::steady_clock::now() + kPumpLimit;
        while (!condition() && std::chrono::steady_clock::now() < end) {
            eng::MainThreadQueue::Instance().RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }

    testing_support::TempDir mDir;
    testing_support::LogCapture mLog;
    eng::jni::JavaRecorder mRecorder;
    std::unique_ptr<devserver::DevServer> mServer;
    CSaveData mSave;
    std::unique_ptr<CSystemData> mSystem;
    std::unique_ptr<CUserData> mUser;
    CNetworkManager* mManager = nullptr;
};

TEST_F(ServerClientDevServerTest, StartUpAndLogInRepliesFillThePlayerData) {
    EXPECT_EQ(CNetworkManager::getDocumentName(), mServer->GetReplyKey());  // same built-in constants
    Members json, form;
    Send(CNetworkManager::kStartUp, json, form);
    EXPECT_EQ(mManager->GetLastHttpStatus(), 200);
    EXPECT_EQ(mUser->mResponse.mErrorCode, 0) << mUser->mResponse.mErrorMessage;
    EXPECT_EQ(mUser->mStatus.mId, kSeedUserId);  // read from the deciphered reply
    Send(CNetworkManager::kUserLogin, json, form);
    EXPECT_EQ(mUser->mResponse.mErrorCode, 0) << mUser->mResponse.mErrorMessage;
    std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].path, std::string("/v10000/user/login?opid=") + kSeedUserId);
    EXPECT_EQ(CNetworkManager::mAID, 2);
}

TEST_F(ServerClientDevServerTest, EveryActionArrivesDecipheredWithItsFieldsInOrder) {
    mUser->mStatus.mId = kSeedUserId;
    // The destructive debug actions go last.
    std::vector<int> order;
    for (int n = 0; n < CNetworkManager::kActionNum; ++n) {
        if (n != CNetworkManager::kDebugResetUser && n != CNetworkManager::kDebugDelUser) order.push_back(n);
    }
    order.push_back(CNetworkManager::kDebugResetUser);
    order.push_back(CNetworkManager::kDebugDelUser);
    for (int n : order) {
        SCOPED_TRACE("action " + std::to_string(n));
        mServer->ClearRequestLog();
        mUser->mStatus.mId = kSeedUserId;  // replies may rename the player
        Members json, form;
        Send(static_cast<CNetworkManager::nAction>(n), json, form);
        std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
        ASSERT_EQ(log.size(), 1u);
        const devserver::RequestRecord& record = log[0];
        EXPECT_TRUE(record.accepted) << record.error;
        EXPECT_EQ(record.action, n);
        EXPECT_EQ(record.path,
                  std::string("/v10000/") + CNetworkManager::gActionName[n] + "?opid=" + kSeedUserId);
        EXPECT_EQ(record.json, json);  // every member and value, in order, as the client wrote them
        std::vector<std::string> fields = Names(record.form);
        EXPECT_EQ(fields, Names(form));
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(fields.back(), "contents");
        bool hasUid = std::find(fields.begin(), fields.end(), "uid") != fields.end();
        EXPECT_EQ(hasUid, !CNetworkManager::IsStartUpAction(n));
        EXPECT_EQ(mManager->GetLastHttpStatus(), 200);
    }
}

TEST_F(ServerClientDevServerTest, ServerFaultsGiveTheirCodes) {
    mUser->mStatus.mId = kSeedUserId;
    Members json, form;
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::HttpStatus(404));
    Send(CNetworkManager::kPresent, json, form);
    EXPECT_EQ(mManager->GetLastHttpStatus(), 404);
    EXPECT_EQ(mUser->mResponse.mErrorCode, -1);
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::MarkupPage());
    Send(CNetworkManager::kPresent, json, form);
    EXPECT_EQ(mManager->GetLastHttpStatus(), 200);
    EXPECT_EQ(mUser->mResponse.mErrorCode, -1);
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::TruncatedBody(5));
    Send(CNetworkManager::kPresent, json, form);
    EXPECT_EQ(mUser->mResponse.mErrorCode, -1);
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1013, "busy"));
    Send(CNetworkManager::kPresent, json, form);
    EXPECT_EQ(mUser->mResponse.mErrorCode, 1013);
}

}  // namespace
