// The game's server client against the local dev server: every action goes out through the real HTTP
// transport, the server deciphers it with the key the action calls for and logs its path, form fields
// and JSON members in order, and its enciphered replies reach the reply parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/CAppSettings.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "data/tMenuTemp.h"
#include "devserver/DevServer.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/jni/JavaRecorder.h"
#include "masterdata/MasterTableBuilder.h"
#include "network/CNetworkManager.h"
#include "support/DeveloperActionsOn.h"
#include "support/MainThreadPump.h"
#include "support/ScratchWritableFolder.h"
#include "support/SeedServer.h"
#include "support/TestSupport.h"

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;
// The client's JSON text: one object of quoted values.
Members ParseFlatJson(const std::string& text) {
    Members out;
    // Starts behind the opening brace. An empty text or "{}" never enters the loop below and gives
    // no members.
    size_t i = 1;
    // Expects i on an opening quote and leaves it just past the closing one. A backslash is
    // dropped and the character after it taken as it stands, so \" reads as a quote, while an
    // escape such as \n would read as a plain n.
    auto quoted = [&]() {
        std::string s;
        ++i;
        while (i < text.size() && text[i] != '"') {
            if (text[i] == '\\') ++i;
            // The bound is tested again because the backslash step may have moved i to the end of
            // the text.
            if (i < text.size()) s += text[i++];
        }
        ++i;
        return s;
    };
    // For {"a":"1","b":"2"} the first pass reads a and 1 and stops on the comma; the second steps
    // over the comma, reads b and 2 and stops on the closing brace.
    while (i < text.size() && text[i] != '}') {
        if (text[i] == ',') ++i;
        std::string key = quoted();
        ++i;  // ':'
        out.emplace_back(key, quoted());
    }
    return out;
}

// Keeps the order of the members, so comparing two results checks the names and their sequence but
// not the values.
std::vector<std::string> Names(const Members& members) {
    std::vector<std::string> names;
    for (const auto& member : members) names.push_back(member.first);
    return names;
}

// Runs the network manager without the application or its scenes: the fixture itself makes the
// data objects, starts the server and pumps the main thread. The tests share Send, which blocks
// until the reply has been handled.
class ServerClientDevServerTest : public ::testing::Test {
protected:
    // The calling thread is made the main thread first, since Send later pumps the main-thread
    // queue from it. The device id answer has to be the seed player's, because the start-up
    // actions send it as "uuid".
    void SetUp() override {
        eng::MainThreadQueue::instance().setMainThread();
        mServer = testing_support::StartSeedServer();
        ASSERT_TRUE(mServer);
        mSystem = std::make_unique<CSystemData>();
        mSystem->Data().SetNetworkId(kSeedNetworkId);
        mUser = std::make_unique<CUserData>();
        mRecorder.setAnswer("getDeviceID", std::string(kSeedDevice));
        mManager = CNetworkManager::create();
    }
    // The client goes first and the server last: the manager is deleted, the application server
    // released if one was made, and the pool drained while the dev server still runs. The settings
    // are a process-wide instance, so they are reset for the next test.
    void TearDown() override {
        delete mManager;
        if (CApplicationServer* server = TSingleton<CApplicationServer>::mpInstance) server->release();
        eng::AutoreleasePool::current().drain();
        mServer->Stop();
        CAppSettings::Instance().ResetToDefaults();
    }

    // Sends action n; returns the JSON and form the client wrote, without "contents".
    void Send(CNetworkManager::nAction n, Members& json, Members& form) {
        // Set by the callback handed to Connect, which holds it by reference; the wait at the end
        // of Send is what keeps this local alive for the callback.
        bool finished = false;
        mManager->SetAction(n);
        mManager->Connect(eng::CallFunc::create([&finished] { finished = true; }));
        // Both texts are taken before the main thread is pumped, so they show what Connect wrote
        // and not what handling the reply may leave behind.
        json = ParseFlatJson(mManager->GetJsonText());
        form.clear();
        std::string text = mManager->GetFormText();
        size_t start = 0;
        // Cuts the text at each '&' and keeps the part before '='. For "a=1&b=2" the pieces are
        // "a=1" and "b=2" and the names a and b; the values are left blank, so callers can compare
        // form names only.
        while (start < text.size()) {
            size_t end = text.find('&', start);
            if (end == std::string::npos) end = text.size();
            std::string pair = text.substr(start, end - start);
            form.emplace_back(pair.substr(0, pair.find('=')), "");
            start = end + 1;
        }
        // A fatal assertion leaves Send alone, not the calling test. The caller goes on with the
        // JSON and form already filled in.
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([&finished] { return finished; })) << "action " << n;
    }

    // Replaces a master table by the rows of a JSON array.
    void LoadTable(eMasterTable table, const std::string& rows) {
        // Wraps the rows into the table builder's JSON, builds the binary image with the layout of
        // that table and hands it to the master data the way a loaded file would be. An empty
        // image means the build failed, and the error text says why.
        std::string error;
        std::vector<uint8_t> image = masterdata::BuildTable(
            GetMasterTableLayout(table), "{\"sorted\": true, \"rows\": " + rows + "}", &error);
        ASSERT_FALSE(image.empty()) << error;
        // The image is copied into a buffer of its own because LoadTable takes the buffer over by
        // move. A plain array does not know its length, so the size goes along separately.
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(mMaster.LoadTable(table, std::move(bytes), image.size()));
    }

    // Members are destroyed in reverse order: the player, system and save data go before the
    // server, and the Java recorder, log capture and scratch folder outlast them all. Keep that in
    // mind when adding a member that uses another.
    testing_support::ScratchWritableFolder mDir;
    testing_support::LogCapture mLog;
    eng::jni::JavaRecorder mRecorder;
    CResourceData mMaster;
    std::unique_ptr<devserver::DevServer> mServer;
    CSaveData mSave;
    std::unique_ptr<CSystemData> mSystem;
    std::unique_ptr<CUserData> mUser;
    // Owned by the fixture through a plain pointer: created in SetUp and deleted in TearDown,
    // before the objects above are destroyed.
    CNetworkManager* mManager = nullptr;
};

// The test gives the player no id. Start-up identifies the device, its reply has to fill in the
// id, and the login request then carries that id in its path, which shows the first reply was
// deciphered and stored before the second request was built.
TEST_F(ServerClientDevServerTest, StartUpAndLogInRepliesFillThePlayerData) {
    EXPECT_EQ(CNetworkManager::getDocumentName(), mServer->GetReplyKey());  // same built-in constants
    Members json, form;
    Send(CNetworkManager::kStartUp, json, form);
    EXPECT_EQ(mManager->GetLastHttpStatus(), 200);
    EXPECT_EQ(mUser->mResponse.mErrorCode, 0) << mUser->mResponse.mErrorMessage;
    EXPECT_EQ(mUser->mStatus.mId, kSeedUserId);  // read from the deciphered reply
    Send(CNetworkManager::kUserLogin, json, form);
    EXPECT_EQ(mUser->mResponse.mErrorCode, 0) << mUser->mResponse.mErrorMessage;
    // The log is not cleared between the two sends, so entry 0 is the start-up request and entry 1
    // the login.
    std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].path, std::string("/v10000/user/login?opid=") + kSeedUserId);
    EXPECT_EQ(CNetworkManager::mAID, 2);
}

// Goes through the action numbers from 0 up to kActionNum, so a newly added action is covered
// without touching this test. Each is sent once, and the server's record is compared with the
// client's own plain text.
TEST_F(ServerClientDevServerTest, EveryActionArrivesDecipheredWithItsFieldsInOrder) {
    testing_support::DeveloperActionsOn developerActions;  // the development actions are sent too
    mUser->mStatus.mId = kSeedUserId;
    // The destructive debug actions go last.
    std::vector<int> order;
    // The two actions left out here are appended after the loop, the reset before the deletion, so
    // that the other actions still find the seed player on the server.
    for (int n = 0; n < CNetworkManager::kActionNum; ++n) {
        if (n != CNetworkManager::kDebugResetUser && n != CNetworkManager::kDebugDelUser) order.push_back(n);
    }
    order.push_back(CNetworkManager::kDebugResetUser);
    order.push_back(CNetworkManager::kDebugDelUser);
    for (int n : order) {
        SCOPED_TRACE("action " + std::to_string(n));
        // With the log emptied before each send, a size of one proves that the action made exactly
        // one request.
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
        // Both sides are vectors of pairs, so a missing, extra, changed or reordered member fails
        // the comparison.
        EXPECT_EQ(record.json, json);  // every member and value, in order, as the client wrote them
        // Names only: Send leaves the form values blank, while the server's record has real ones.
        std::vector<std::string> fields = Names(record.form);
        EXPECT_EQ(fields, Names(form));
        // Must hold before back() is called below, which is undefined on an empty vector.
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(fields.back(), "contents");
        bool hasUid = std::find(fields.begin(), fields.end(), "uid") != fields.end();
        // Checks both directions: a start-up action must not send "uid", and any other action
        // must.
        EXPECT_EQ(hasUid, !CNetworkManager::IsStartUpAction(n));
        EXPECT_EQ(mManager->GetLastHttpStatus(), 200);
    }
}

TEST_F(ServerClientDevServerTest, ActionParametersComeFromThePlayerDataRecords) {
    // Power of the decks in use: cards of 120 + 80 attack in card deck 1; parts of HP 100 + 200 and
    // hardness 5 + 12 on ship deck 1. Replies replace the boxes, so they are set again before each send.
    LoadTable(eMasterTable::kCard1, R"([{"id":"cd0001","attack":120},{"id":"cd0002","attack":80}])");
    LoadTable(eMasterTable::kParts, R"([{"id":"pt0001","hp":100,"hardness":5},
                                        {"id":"pt0002","hp":200,"hardness":12}])");
    // This object is a singleton that outlives the fixture, so choices left by an earlier test are
    // cleared before the requests read them.
    tMenuTemp::Instance()->Clear();
    // Builds the same decks each time: cards with serials 1 and 2 at positions 0 and 1 of card
    // deck 1, and one ship in deck 1 with both parts. The positions are filled with -1 first, so
    // the cards belong to no other deck.
    auto setDecks = [](CUserData& user) {
        user.mStatus.mCardDeckNo = 1;
        user.mStatus.mShipDeckNo = 1;
        user.mCard.mCardList.assign(2, tUserCardOne());
        for (size_t i = 0; i < 2; ++i) {
            tUserCardOne& card = user.mCard.mCardList[i];
            card.mSerial = static_cast<int32_t>(i + 1);
            card.mCardId = i == 0 ? "cd0001" : "cd0002";
            card.mLevel = 1;
            card.mDeckPos.fill(-1);
            card.SetDeckNo(1, static_cast<int32_t>(i));
        }
        tUserShipOne ship;
        ship.mDeckNo = 1;
        ship.mPartsList = {{"pt0001"}, {"pt0002"}};
        user.mShip.mShipList = {ship};
    };
    // The card attacks add up to "ca" (120 + 80), the hardness of the parts to "sd" (5 + 12) and
    // their HP to "hp" (100 + 200).
    const Members power = {{"ca", "200"}, {"sd", "17"}, {"hp", "300"}};
    // Takes the first list by value, so the shared power and result lists stay unchanged when
    // cases extend them. The joined order does not matter, since members are looked up by name.
    auto with = [](Members members, const Members& more) {
        members.insert(members.end(), more.begin(), more.end());
        return members;
    };
    auto setResult = [](CUserData& user) {
        tQuestGameData& session = user.mQuestGame;
        session.mIsAllStar = true;
        // The second word is above 2147483647 and is expected as a signed 32-bit number:
        // 3000000000 - 4294967296 = -1294967296, the value of "tl1" below.
        session.mIslandTreasureBit = {5u, 3000000000u};
        session.mIslandMoney = 250;
        session.mMissingStar = 2;
        session.mBattleRank = 3;
        // The position in the array becomes the digit in the member name: the 4 in the last place
        // is "si7", and the 6 in the second place of the next array is "sm1". "sm7" shows that a
        // zero is sent too.
        session.mScratchBoxNum = {1, 0, 0, 0, 0, 0, 0, 4};
        session.mScratchMoneyNum = {0, 6, 0, 0, 0, 0, 0, 0};
        session.mQsValue = 77;
    };
    const Members islandAndScratch = {{"tl0", "5"}, {"tl1", "-1294967296"}, {"tm", "250"}, {"si0", "1"},
                                      {"sm1", "6"}, {"si7", "4"},           {"sm7", "0"}};
    auto setTarget = [](CUserData& user) {
        user.mDuelRival.mTargetId = "10000004";
        user.mDuelRival.mTargetTime = 1767000000;
        user.mDuelRival.mTargetElement = 3;
        user.mDuelRival.mStealKp = 23;
        user.mDuelRival.mUseItemId = "it0012";
        user.mDuelRival.mUseItemNum = 1;
        // The two refresh flags differ, so that each is seen in its own member.
        user.mDuelRival.mRefreshFlag = true;
        user.mDuelRival.mRefreshOtherFlag = false;
    };
    auto setFriend = [](CUserData& user) { user.mFriend.mTargetUserId = "10000002"; };
    // One request: set changes the player data just before the send, and expected lists the
    // members to look for. Members of the request that are not listed are not checked.
    struct Case {
        CNetworkManager::nAction action;
        std::function<void(CUserData&)> set;
        Members expected;
    };
    const Case cases[] = {
        {CNetworkManager::kStartUp, [](CUserData&) {}, {{"uuid", kSeedDevice}}},
        {CNetworkManager::kQuest,
         [](CUserData& user) {
             // Helper and rival get different ids, so that "he" and "ra" cannot be swapped
             // unnoticed.
             user.mQuestGame.mMapId = "mp0001";
             user.mQuestGame.mQuestId = "qu00002";
             user.mQuestGame.mRank = 2;
             user.mQuestGame.mHelperId = "10000002";
             user.mQuestGame.mRivalId = "10000003";
         },
         with({{"map", "mp0001"},
               {"que", "qu00002"},
               {"rank", "2"},
               {"he", "10000002"},
               {"ra", "10000003"},
               {"dec", "1"}},
              power)},
        {CNetworkManager::kQuestEnd, setResult,
         with(with({{"lim", "1"}, {"sc", "2"}, {"br", "3"}, {"qs", "77"}}, islandAndScratch), power)},
        {CNetworkManager::kUseItem,
         [](CUserData& user) {
             user.mItem.mUseId = "iu0000";
             user.mItem.mUseItemId = "it0011";
             user.mItem.mUseItemNum = 2;
             user.mItem.mUseTarget = "cd0001";
         },
         {{"use", "iu0000"}, {"ii", "it0011"}, {"in", "2"}, {"ta", "cd0001"}}},
        {CNetworkManager::kSell,
         [](CUserData& user) {
             // -1 marks an empty slot. The filled slots 2 and 6 are joined without gaps as "5,9",
             // and "cct" is expected to be 2.
             user.mComposite.mFoodSerial.fill(-1);
             user.mComposite.mFoodSerial[2] = 5;
             user.mComposite.mFoodSerial[6] = 9;
         },
         {{"sl", "5,9"}, {"cct", "2"}}},
        {CNetworkManager::kQuestKey,
         [](CUserData& user) { user.mMapList.mUseKeyMapId = "mp0106"; },
         {{"map", "mp0106"}}},
        {CNetworkManager::kQuestBuyMap,
         [](CUserData& user) { user.mMapList.mBuyMapId = "mp0104"; },
         {{"map", "mp0104"}}},
        {CNetworkManager::kFriendRequest, setFriend, {{"tid", "10000002"}}},
        {CNetworkManager::kFriendGrant, setFriend, {{"tid", "10000002"}}},
        {CNetworkManager::kFriendCancel, setFriend, {{"tid", "10000002"}}},
        {CNetworkManager::kFriendRefuse, setFriend, {{"tid", "10000002"}}},
        {CNetworkManager::kPresentReceive,
         [](CUserData& user) {
             user.mPresentReceiveIdList = {"pr01", "pr02"};
         },
         {{"pid", "pr01,pr02"}}},
        {CNetworkManager::kFriendSearch,
         [](CUserData& user) { user.mFriend.mSearchUserId = "10000005"; },
         {{"ki", "id"}, {"tid", "10000005"}}},
        {CNetworkManager::kQuestRival,
         [](CUserData& user) { user.mQuestGame.mQuestId = "qu00003"; },
         {{"que", "qu00003"}}},
        {CNetworkManager::kShipBuyBase,
         [](CUserData& user) { user.mOrder.mBuyShipBaseId = "bd0002"; },
         {{"ba", "bd0002"}}},
        {CNetworkManager::kPvp,
         setTarget,
         {{"ra", "10000004"}, {"lt", "1767000000"}, {"el", "3"}, {"kp", "23"}}},
        {CNetworkManager::kPvpEnd,
         [](CUserData& user) { user.mQuestGame.mPvpResult = false; },
         {{"rs", "0"}}},
        {CNetworkManager::kPvpGetList, setTarget, {{"re", "1"}, {"ii", "it0012"}, {"in", "1"}, {"ot", "0"}}},
        {CNetworkManager::kPvpGetList,
         [setTarget](CUserData& user) {
             setTarget(user);
             // The opposite of the previous case, which shows that both members follow their flags
             // and are not constants.
             user.mDuelRival.mRefreshFlag = false;
             user.mDuelRival.mRefreshOtherFlag = true;
         },
         {{"re", "0"}, {"ot", "1"}}},
        {CNetworkManager::kPvpScout,
         setTarget,
         {{"ra", "10000004"}, {"lt", "1767000000"}, {"ii", "it0012"}, {"in", "1"}}},
        // A start-up action that may make a new player: last.
        {CNetworkManager::kStartUpBuild, setResult, with({{"uuid", kSeedDevice}}, islandAndScratch)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action));
        mServer->ClearRequestLog();
        mUser->mStatus.mId = kSeedUserId;
        // The decks come before the case's own changes, so that a case can override them.
        setDecks(*mUser);
        c.set(*mUser);
        Members json, form;
        Send(c.action, json, form);
        std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
        ASSERT_EQ(log.size(), 1u);
        ASSERT_TRUE(log[0].accepted) << log[0].error;
        for (const auto& [name, value] : c.expected) {
            // The name is captured under an alias because C++17 does not let a lambda capture a
            // structured binding directly.
            auto found = std::find_if(log[0].json.begin(), log[0].json.end(),
                                      [&name = name](const auto& member) { return member.first == name; });
            // Fatal, because the next line dereferences the iterator.
            ASSERT_NE(found, log[0].json.end()) << name;
            EXPECT_EQ(found->second, value) << name;
        }
    }
}

// Each fault is injected again right before its send. Failures of the transport or of the body end
// as -1, whereas an error the server reports itself keeps its own number.
TEST_F(ServerClientDevServerTest, ServerFaultsGiveTheirCodes) {
    mUser->mStatus.mId = kSeedUserId;
    Members json, form;
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::HttpStatus(404));
    Send(CNetworkManager::kPresent, json, form);
    EXPECT_EQ(mManager->GetLastHttpStatus(), 404);
    EXPECT_EQ(mUser->mResponse.mErrorCode, -1);
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::MarkupPage());
    Send(CNetworkManager::kPresent, json, form);
    // The transport succeeded here, so the status alone does not tell a good reply: a markup page
    // under status 200 still has to end as -1.
    EXPECT_EQ(mManager->GetLastHttpStatus(), 200);
    EXPECT_EQ(mUser->mResponse.mErrorCode, -1);
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::TruncatedBody(5));
    Send(CNetworkManager::kPresent, json, form);
    EXPECT_EQ(mUser->mResponse.mErrorCode, -1);
    // This reply is well formed, so its code 1013 must reach the player data unchanged.
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1013, "busy"));
    Send(CNetworkManager::kPresent, json, form);
    EXPECT_EQ(mUser->mResponse.mErrorCode, 1013);
}

}  // namespace
