// The dev server's start-up and log-in replies, fetched with the engine's HTTP client, deciphered with
// the reply key and read by the game's reply parser into the player data: every card, ship and item
// of the reply lands in its record, and the network id reaches the system file.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <thread>

#include "TestClient.h"
#include "app/CAppSettings.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "network/CNetworkAnalyzer.h"
#include "support/MainThreadPump.h"
#include "support/ScratchWritableFolder.h"
#include "support/TestSupport.h"

namespace devserver_test {
namespace {

constexpr int kActionStartUp = 0;
constexpr int kActionLogin = 44;

// A ref-counted target for the engine's response callback. Post creates it with one reference and
// keeps that until the results are copied out, so the raw pointer captured by its wait stays
// valid. The body is copied into a string here, so nothing read later depends on the response
// object still existing.
class BodyReceiver : public eng::Ref {
public:
    void OnResponse(eng::HttpClient*, eng::HttpResponse* response) {
        done = true;
        succeed = response->isSucceed();
        body.assign(response->getResponseData().begin(), response->getResponseData().end());
    }
    bool done = false;
    bool succeed = false;
    std::string body;
};

class DevServerPlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Marks the test's own thread as the main thread of the queue, the one on which Post later
        // pumps until its callback has run.
        eng::MainThreadQueue::instance().setMainThread();
        // The settings are a process-wide singleton, so values left by an earlier test would
        // otherwise carry over.
        CAppSettings::Instance().ResetToDefaults();
        // Built after the settings reset, unlike mSave and mUser, which are constructed with the
        // fixture before SetUp runs.
        mSystem = std::make_unique<CSystemData>();
        devserver::DevServerOptions options;
        options.contentDir = ServerContentDir();
        mServer = std::make_unique<devserver::DevServer>(options);
        // A fatal failure here skips the test body but not TearDown, which can still call Stop
        // because mServer is already set.
        ASSERT_TRUE(mServer->Start());
        mClient = std::make_unique<TestClient>(*mServer);
    }
    void TearDown() override {
        // The server stops first; draining the pool then lets go of autoreleased objects while the
        // fixture's members still exist.
        mServer->Stop();
        eng::AutoreleasePool::current().drain();
    }

    // Posts one action through the engine client, pumps the main-thread queue until it completes, and
    // returns the deciphered reply ("" when it failed).
    std::string Post(int action, const Members& members, const std::string& userId = "",
                     const std::string& networkId = "") {
        auto [path, form] = mClient->Build(action, members, userId, networkId);
        auto* receiver = new BodyReceiver();
        auto* request = new eng::HttpRequest();
        // Build returns a path without a leading slash, and the base URL ends in one.
        request->setUrl(mServer->GetBaseUrl() + path);
        request->setRequestType(eng::HttpRequest::Type::Post);
        request->setRequestData(form.data(), form.size());
        request->setResponseCallback(receiver, eng::HttpResponseSelector(&BodyReceiver::OnResponse));
        eng::HttpClient::instance()->send(request);
        // Gives up Post's own reference right after sending; the request must not be touched from
        // here on.
        request->release();
        testing_support::PumpMainThreadUntil([receiver] { return receiver->done; });
        // A failed transfer and a reply that does not decipher both end as "", so callers assert
        // that the text is not empty before they parse it.
        std::string json = receiver->succeed ? mClient->OpenReply(receiver->body).value_or("") : "";
        receiver->release();
        return json;
    }

    // Declared first, so it is constructed before the save, system and user data and destroyed
    // after them; their files stay within the scratch folder's lifetime.
    testing_support::ScratchWritableFolder mDir;
    CSaveData mSave;
    std::unique_ptr<CSystemData> mSystem;
    // Analyze receives only the JSON text, yet its results are read from this object, mSave and
    // mSystem, so all three must exist before it is called.
    CUserData mUser;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestClient> mClient;
};

TEST_F(DevServerPlayerDataTest, StartUpReplyFillsThePlayerData) {
    // Plants an error so that the later IsError check proves the reply cleared it; a fresh object
    // could pass without being written at all.
    mUser.mResponse.mErrorCode = 1000;
    const std::string json = Post(kActionStartUp, {{"uuid", kSeedDevice}, {"ht", "0"}, {"pue", "1"}});
    ASSERT_FALSE(json.empty());
    rapidjson::Document reply;
    reply.Parse(json.c_str());
    ASSERT_TRUE(reply.IsObject());

    // The same text goes through plain RapidJSON and the game's parser, so most expected values
    // come from the reply itself rather than from constants.
    CNetworkAnalyzer::Analyze(json);
    EXPECT_FALSE(mUser.mResponse.IsError());
    const tUserStatus& status = mUser.mStatus;
    EXPECT_EQ(status.mId, kSeedUserId);
    EXPECT_EQ(status.mLevel, 12);
    EXPECT_EQ(status.mName, reply["status"]["na"].GetString());
    EXPECT_EQ(status.mMoney, reply["status"]["mo"].GetInt());
    EXPECT_EQ(status.mCardNum, static_cast<int>(mUser.mCard.mCardList.size()));
    EXPECT_EQ(mSave.Data().GetUserId(), std::atoi(kSeedUserId));
    EXPECT_EQ(mSystem->Data().NetworkId(), kSeedNetworkId);
    // A second object reads the file back, which shows that the network id was saved and not only
    // held in memory by mSystem.
    CSystemData written;
    ASSERT_TRUE(written.Read());
    EXPECT_EQ(written.Data().NetworkId(), kSeedNetworkId);

    // Every card, deck and item, in reply order.
    const auto& cards = reply["card"];
    // Must be fatal: the loop indexes mCardList by n, and a shorter list would be read past its
    // end.
    ASSERT_EQ(mUser.mCard.mCardList.size(), cards.MemberCount());
    size_t n = 0;
    for (auto it = cards.MemberBegin(); it != cards.MemberEnd(); ++it, ++n) {
        const tUserCardOne& card = mUser.mCard.mCardList[n];
        EXPECT_EQ(card.mSerial, it->value["so"].GetInt());
        EXPECT_EQ(card.mCardId, it->value["id"].GetString());
        EXPECT_EQ(card.mDeckPos[0], it->value["d0"].GetInt());
        // Times are sent as decimal text, so they are converted before comparing.
        EXPECT_EQ(card.mGetTime, std::stoul(it->value["gt"].GetString()));
    }
    const auto& ships = reply["ship"];
    ASSERT_EQ(mUser.mShip.mShipList.size(), ships.MemberCount());
    n = 0;
    for (auto it = ships.MemberBegin(); it != ships.MemberEnd(); ++it, ++n) {
        EXPECT_EQ(mUser.mShip.mShipList[n].mDeckNo, it->value["sl"].GetInt());
        EXPECT_EQ(static_cast<int>(mUser.mShip.mShipList[n].mPartsList.size()), it->value["pc"].GetInt());
    }
    const auto& items = reply["item"];
    ASSERT_EQ(mUser.mItem.mItemList.size(), items.MemberCount());
    for (auto it = items.MemberBegin(); it != items.MemberEnd(); ++it) {
        // Items are looked up by id, the member's name, so their order in the list does not matter
        // here.
        EXPECT_EQ(mUser.mItem.ItemNum(it->name.GetString()), it->value.GetInt());
    }
    EXPECT_EQ(mUser.mOrder.mOrderList.size(), reply["order"]["li"].MemberCount());
    EXPECT_EQ(mUser.mPresentList.size(), reply["pre"]["li"].MemberCount());
    EXPECT_EQ(mUser.mStatus.mServerResourceVersion, reply["ver"]["rv"].GetInt());
    EXPECT_EQ(mUser.mLibrary.mFlag[0], std::stoul(reply["lib"]["f0"].GetString()));
}

TEST_F(DevServerPlayerDataTest, LoginReplyBringsTheBonuses) {
    // This reply is only checked for arrival and never analyzed, so what the player data holds
    // below comes from the login reply alone.
    ASSERT_FALSE(Post(kActionStartUp, {{"uuid", kSeedDevice}, {"ht", "1"}, {"pue", "1"}}).empty());
    const std::string json = Post(kActionLogin, {}, kSeedUserId, kSeedNetworkId);
    ASSERT_FALSE(json.empty());
    rapidjson::Document reply;
    reply.Parse(json.c_str());
    ASSERT_TRUE(reply.IsObject());
    CNetworkAnalyzer::Analyze(json);
    EXPECT_FALSE(mUser.mResponse.IsError());
    ASSERT_TRUE(reply.HasMember("lgb"));
    EXPECT_EQ(mUser.mLoginBonus.mBonusList.size(), reply["lgb"].MemberCount());
    // The block has to be present but may be empty; the flag must then be false.
    EXPECT_EQ(mUser.mLoginBonus.IsExistBonus(), reply["lgb"].MemberCount() > 0);
    if (reply.HasMember("lgbl")) {
        EXPECT_EQ(mUser.mLoginBonusList.mDays[0], reply["lgbl"]["ty0da"].GetInt());
        EXPECT_EQ(mUser.mLoginBonusList.mBonusList[0].size(), reply["lgbl"]["ty0"].MemberCount());
    }
    EXPECT_EQ(mUser.mStatus.mLastLoginTime, std::stoul(reply["status"]["li"].GetString()));
}

}  // namespace
}  // namespace devserver_test
