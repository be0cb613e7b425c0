// The server client: the request format of every action (paths, form fields and JSON members in
// order, escapes, keys), the web page addresses, and the completions against a loopback server
// (an enciphered reply reaching the parser, 404, mark-up and broken bodies, a time-out, a cancel).
#include "network/CNetworkManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/CAppSettings.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/jni/WebView.h"
#include "engine/net/HttpClient.h"
#include "network/CNetworkReply.h"
#include "support/MainThreadPump.h"
#include "support/ScratchWritableFolder.h"
#include "support/TestSupport.h"

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;
// The key that getDocumentName() yields while the settings hold their defaults; the first test
// compares the two. Sealed() enciphers with it and LastJson() deciphers start-up posts with it, so
// a change of the default settings must be matched here.
constexpr const char* kReplyKey = "7403177210127657";
// Stored as the network id by the login test and by the loopback SetUp(). It then serves as the
// key of requests that are not start-up actions, and kStartUpAsk sends it as its "cd" member.
constexpr const char* kNetworkId = "0123456789abcdef";
// Reads the client's JSON: one object of quoted values, members in order.
bool ParseFlatJson(const std::string& text, Members& out) {
    // Cleared first so that one vector can serve several builds in a test. After a false return it
    // may still hold the members read before the fault.
    out.clear();
    size_t i = 0;
    // Reads one quoted string at i and leaves i just past the closing quote. It gives false when
    // no quote opens the string or the text ends before one closes it.
    auto quoted = [&](std::string& s) {
        if (i >= text.size() || text[i] != '"') return false;
        ++i;
        s.clear();
        while (i < text.size() && text[i] != '"') {
            // A backslash is dropped and the character after it is taken as it stands, so an
            // escaped quote does not end the string. That undoes the escapes of quotes and
            // backslashes; a \n would come out as a plain n.
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            s += text[i++];
        }
        if (i >= text.size()) return false;
        ++i;
        return true;
    };
    if (text.empty() || text[i++] != '{') return false;
    while (i < text.size() && text[i] != '}') {
        // A comma is required before every member but the first. A trailing comma fails too,
        // because quoted() then meets the closing brace instead of a quote.
        if (!out.empty() && text[i++] != ',') return false;
        std::string key, value;
        if (!quoted(key) || i >= text.size() || text[i++] != ':' || !quoted(value)) return false;
        out.emplace_back(key, value);
    }
    // i must stand on the closing brace and the brace must be the last character. Text after the
    // object fails this, and so does an object that is never closed, where i already equals the
    // size.
    return i + 1 == text.size();
}

std::vector<std::string> Names(const Members& members) {
    std::vector<std::string> names;
    for (const auto& [name, value] : members) names.push_back(name);
    return names;
}

std::string Value(const Members& members, const std::string& name) {
    for (const auto& [key, value] : members) {
        if (key == name) return value;
    }
    // A marker that differs from an empty value, so a test can tell an absent member from one
    // written as "". With a repeated name the first one wins.
    return "<missing>";
}

// Splits a form body into its fields in order and leaves the values URL-encoded, so tests can
// check the encoding itself. LastJson() decodes the one value it needs.
Members SplitForm(const std::string& form) {
    Members fields;
    size_t start = 0;
    // An empty form gives no fields. A form that ends in '&' still takes one more pass, since
    // start then equals the size, and yields a field with empty name and value, so a stray
    // separator shows up in the name checks.
    while (start <= form.size() && !form.empty()) {
        size_t end = form.find('&', start);
        if (end == std::string::npos) end = form.size();
        std::string pair = form.substr(start, end - start);
        size_t eq = pair.find('=');
        // Only the first '=' separates name and value; later ones stay in the value. A pair
        // without '=' becomes a name with an empty value.
        fields.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
        start = end + 1;
        if (end == form.size()) break;
    }
    return fields;
}

std::string UrlDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the '%': in "%26" at i = 0, 0 + 2 < 3 holds and '&'
        // comes out. A '%' too near the end is copied as it is, and so is '+', which is not turned
        // into a space and therefore survives in Base64 text.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Gives each test fresh user and system data, fixed device answers and a new manager, and records
// the JSON handed to the analyze hook in mReplies. Without a server, tests use Build() to look at
// the request text; NetworkLoopback adds a server and sends for real.
class NetworkFixture : public ::testing::Test {
protected:
    NetworkFixture() {
        // Marks the thread that runs the test as the main one, which is the thread the loopback
        // tests later pump to let completions run.
        eng::MainThreadQueue::instance().setMainThread();
        CAppSettings::Instance().ResetToDefaults();
        mSystem = std::make_unique<CSystemData>();
        mUser = std::make_unique<CUserData>();
        mRecorder.setAnswer("getDeviceID", std::string("dev-1"));
        mRecorder.setAnswer("getRegistID", std::string("push-1"));
        // The space here and the '&' in the model name make the URL encoding visible:
        // GetUrlBuildsEveryPage expects Brand%20Co and M%261, while the JSON carries both values
        // as they are.
        mRecorder.setAnswer("getBrandName", std::string("Brand Co"));
        mRecorder.setAnswer("getModelName", std::string("M&1"));
        mRecorder.setAnswer("getOSVersion", std::string("4.4"));
        // The counter is static and outlives a manager, so without this the "aid" a test sees
        // would depend on the tests run before it.
        CNetworkManager::mAID = 0;
        mManager = CNetworkManager::create();
        CNetworkReply::tHooks hooks;
        // The lambda holds this fixture's address, so the hook must not stay installed after the
        // test; the destructor puts the previous hooks back. The text is copied because a
        // string_view does not own it.
        hooks.analyze = [this](std::string_view json) { mReplies.emplace_back(json); };
        mPreviousHooks = CNetworkReply::SetHooks(hooks);
    }
    ~NetworkFixture() override {
        // Hooks go first, while mReplies still exists. The manager is deleted in the body, so
        // mUser, mSystem and mSave, which are destroyed after the body, are still alive at that
        // point.
        CNetworkReply::SetHooks(mPreviousHooks);
        // Does nothing when a test has already deleted the manager and set the pointer to null, as
        // the in-flight destruction test does.
        delete mManager;
        if (CApplicationServer* server = TSingleton<CApplicationServer>::mpInstance) server->release();
        eng::AutoreleasePool::current().drain();
    }

    // Builds action n as Connect would post it, without posting: the JSON members and the form fields.
    void Build(CNetworkManager::nAction n, Members& json, Members& form) {
        // SetAction() picks the action and the two getters then give its text. Building can change
        // the user data: the medal actions clear parts of mUser->mMedel.mResult on the way.
        mManager->SetAction(n);
        // GetJsonText() returns the object without its closing brace, so one is added before
        // parsing. A failed ASSERT leaves only Build(), not the calling test, and form then keeps
        // its former content.
        ASSERT_TRUE(ParseFlatJson(mManager->GetJsonText() + "}", json)) << mManager->GetJsonText();
        form = SplitForm(mManager->GetFormText());
    }

    // Members are built in this order and destroyed in reverse, so the scratch folder, the log
    // capture, the recorder and the save data outlive mSystem and mUser. Keep the folder first
    // when adding members.
    testing_support::ScratchWritableFolder mDir;
    testing_support::LogCapture mLog;
    eng::jni::JavaRecorder mRecorder;
    CSaveData mSave;
    // Held by pointer so that the constructor can build it, like mUser, after the main thread is
    // set and the settings are back at their defaults.
    std::unique_ptr<CSystemData> mSystem;
    std::unique_ptr<CUserData> mUser;
    CNetworkManager* mManager = nullptr;
    CNetworkReply::tHooks mPreviousHooks;
    std::vector<std::string> mReplies;
};

using CNetworkManagerFormat = NetworkFixture;

TEST_F(CNetworkManagerFormat, TheReplyKeyComesFromTheSettings) {
    EXPECT_EQ(CNetworkManager::getDocumentName(), kReplyKey);
    // The expected text ends in that 75 padded with zeros to eight digits, 00000075, and the whole
    // key stays sixteen characters long.
    CAppSettings::Instance().mReplyKey = {1, 2, 3, 5, 2};  // 3 * 5 * 5 = 75 after two steps
    EXPECT_EQ(CNetworkManager::getDocumentName(), "1000000200000075");
    // The settings object is shared by the whole process, so the changed key is put back before
    // other tests read it.
    CAppSettings::Instance().ResetToDefaults();
}

TEST_F(CNetworkManagerFormat, EveryActionWritesItsMembersAndFieldsInOrder) {
    mUser->mStatus.mId = "42";
    // One card and one ship part keep the numbered members down to a single group each: s0, l0 and
    // 0d0 to 9d0 for the card, p0, x0, y0 and i0 for the part. More entries here would need more
    // names in the lists below.
    mUser->mCard.mCardList.resize(1);
    mUser->mCard.mCardList[0].mDeckPos.fill(-1);
    mUser->mShip.mShipList.resize(1);
    mUser->mShip.mShipList[0].mPartsList = {{"pt0001", 1.0f, 2.0f, false}};
    const std::vector<std::string> cardBlock = {"dec", "cct", "s0",  "l0",  "0d0", "1d0", "2d0",
                                                "3d0", "4d0", "5d0", "6d0", "7d0", "8d0", "9d0"};
    const std::vector<std::string> power = {"ca", "sd", "hp"};
    std::vector<std::string> scratch;
    // Gives si0, sm0, si1, sm1 and so on up to sm7. The pairs are interleaved because the order of
    // names is compared, not just their presence.
    for (int i = 0; i < 8; ++i) {
        scratch.push_back("si" + std::to_string(i));
        scratch.push_back("sm" + std::to_string(i));
    }
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<std::string> questEnd =
        join({{"lim", "tl0", "tl1", "tm", "sc", "br"}, scratch, power, {"qs"}});
    // The row number is the action number, and a row lists only the members that belong to that
    // action. The login and common members are added in the loop, so they must not be repeated
    // here. An empty row means that the action sends the common members alone.
    const std::vector<std::vector<std::string>> own = {
        {"uuid", "ht", "pue"},                                            // 0
        {"ke", "pa"},                                                     // 1
        cardBlock,                                                        // 2
        {"sl", "p0", "x0", "y0", "i0"},                                   // 3
        join({{"map", "que", "rank", "he", "ra", "dec"}, power}),         // 4
        questEnd,                                                         // 5
        {"ty", "gid", "ct", "ii", "in"},                                  // 6
        {"ii", "in"},                                                     // 7
        {"use", "ii", "in", "ta"},                                        // 8
        {"pa"},                                                           // 9
        {"pa", "nu"},                                                     // 10
        {"pa"},                                                           // 11
        join({{"ba", "el"}, cardBlock}),                                  // 12
        join({{"ba", "el"}, cardBlock}),                                  // 13
        join({{"sl"}, cardBlock}),                                        // 14
        {"ke", "pa"},                                                     // 15
        {"ke", "pa"},                                                     // 16
        {"map"},                                                          // 17
        {},                                                               // 18
        {},                                                               // 19
        {"tid"},                                                          // 20
        {"tid"},                                                          // 21
        {"tid"},                                                          // 22
        {"tid"},                                                          // 23
        {},                                                               // 24
        {"pid"},                                                          // 25
        {"gid"},                                                          // 26
        {"map"},                                                          // 27
        {"ki", "tid"},                                                    // 28
        join({{"uuid", "na", "dt", "ht", "tl0", "tl1", "tm"}, scratch}),  // 29
        {"uuid"},                                                         // 30
        {"uuid", "uid", "cd"},                                            // 31
        {"uid", "cd"},                                                    // 32
        {"cd", "ki"},                                                     // 33
        {"snsType"},                                                      // 34
        {"ms"},                                                           // 35
        {"snsType"},                                                      // 36
        {"que"},                                                          // 37
        {},                                                               // 38
        {"gi"},                                                           // 39
        {"ag", "gi"},                                                     // 40
        {"ba"},                                                           // 41
        {},                                                               // 42
        {"ms"},                                                           // 43
        {},                                                               // 44
        {},                                                               // 45
        {},                                                               // 46
        {"pu"},                                                           // 47
        {"uuid", "ht", "cd"},                                             // 48
        {"ra", "lt", "el", "kp"},                                         // 49
        {"rs"},                                                           // 50
        {"re", "ii", "in", "ot"},                                         // 51
        {},                                                               // 52
        {"ra", "lt", "ii", "in"},                                         // 53
        {"te", "tt", "ii"},                                               // 54
        {},                                                               // 55
        {"gid"},                                                          // 56
        {},                                                               // 57
        {"uuid"},                                                         // 58
        {"uuid", "na", "dt"},                                             // 59
    };
    // A new action needs a new row; the check has to stop the test, because own[n] would otherwise
    // read past the end of the table.
    ASSERT_EQ(own.size(), static_cast<size_t>(CNetworkManager::kActionNum));
    for (int n = 0; n < CNetworkManager::kActionNum; ++n) {
        SCOPED_TRACE("action " + std::to_string(n));
        Members json, form;
        Build(static_cast<CNetworkManager::nAction>(n), json, form);
        std::vector<std::string> expectedJson = own[n];
        // Login members stand between the action's own and the common ones. Action 0 therefore
        // expects uuid, ht, pue, then pi, bn, dn, ov, then acs, tms, nnc, aid: eleven names.
        if (CNetworkManager::IsLoginAction(n)) expectedJson = join({expectedJson, {"pi", "bn", "dn", "ov"}});
        expectedJson = join({expectedJson, {"acs", "tms", "nnc", "aid"}});
        EXPECT_EQ(Names(json), expectedJson);
        std::vector<std::string> expectedForm;
        // The debug action puts its nxid first. It is also a start-up action, so no uid follows
        // and its form reads nxid, plf, ver, rve.
        if (n == CNetworkManager::kDebugCustom) expectedForm.push_back("nxid");
        if (!CNetworkManager::IsStartUpAction(n)) expectedForm.push_back("uid");
        expectedForm = join({expectedForm, {"plf", "ver", "rve"}});
        EXPECT_EQ(Names(form), expectedForm);
        EXPECT_EQ(Value(json, "acs"), std::to_string(n));
        // Only the length is checked, not the text.
        EXPECT_EQ(Value(json, "nnc").size(), 32u);
        EXPECT_EQ(Value(form, "plf"), "Android");
        EXPECT_EQ(Value(form, "ver"), "10102");
    }
    // The loop above takes its expectations from IsStartUpAction() and IsLoginAction() themselves,
    // so those two are checked here against lists written out by hand. Each login action is a
    // start-up action as well.
    const std::vector<int> startUp = {0, 29, 31, 32, 46, 48, 59};
    const std::vector<int> login = {0, 29, 31};
    for (int n = 0; n < CNetworkManager::kActionNum; ++n) {
        bool s = std::find(startUp.begin(), startUp.end(), n) != startUp.end();
        bool l = std::find(login.begin(), login.end(), n) != login.end();
        EXPECT_EQ(CNetworkManager::IsStartUpAction(n), s) << n;
        EXPECT_EQ(CNetworkManager::IsLoginAction(n), l) << n;
    }
}

TEST_F(CNetworkManagerFormat, ValuesAreWrittenAndEscapedAsTheServerReadsThem) {
    mUser->mStatus.mId = "a&b=c%";
    mUser->mShip.mShipList.resize(2);
    // The edited ship is found by its deck number and not by its place in the list: mEditDeckNo 2
    // selects the entry at index 1, and "sl" is written as 2.
    mUser->mShip.mShipList[1].mDeckNo = 2;
    // The part with the empty id is left out and the rest are numbered without a gap, so pt0003,
    // third in the list, is written as p1. Coordinates get one decimal: 3.0f gives 3.0 and -1.25f
    // gives -1.2.
    mUser->mShip.mShipList[1].mPartsList = {
        {"pt0001", 3.0f, -1.25f, true}, {"", 9.0f, 9.0f, true}, {"pt0003", 12.5f, 0.0f, false}};
    mUser->mShip.mEditDeckNo = 2;
    Members json, form;
    Build(CNetworkManager::kShipSetup, json, form);
    EXPECT_EQ(mManager->GetJsonText().substr(0, 55),
              R"({"sl":"2","p0":"pt0001","x0":"3.0","y0":"-1.2","i0":"1")");
    EXPECT_EQ(Value(json, "p1"), "pt0003");
    EXPECT_EQ(Value(json, "x1"), "12.5");
    EXPECT_EQ(Value(json, "i1"), "0");
    // Form values are URL-encoded so that the id cannot add or split fields.
    EXPECT_EQ(mManager->GetFormText().substr(0, 18), "uid=a%26b%3Dc%25&p");

    // The quote and the backslash are escaped, the line feed and the tab are dropped, and the
    // Japanese characters pass through unchanged. The length 41 below counts bytes, six of them
    // for those two characters.
    mUser->mStatus.mInputName = "船長\"Jack\\\n\tSparrow";
    Build(CNetworkManager::kUserSetName, json, form);
    EXPECT_EQ(mManager->GetJsonText().substr(0, 41), "{\"ke\":\"name\",\"pa\":\"船長\\\"Jack\\\\Sparrow\"");

    Build(CNetworkManager::kPresentReceive, json, form);  // no presents chosen
    EXPECT_EQ(mManager->GetJsonText().substr(0, 9), R"({"pid":"")");

    // -1 marks a free slot and is skipped. With serials only in slots 3 and 7, "el" becomes 15,42
    // without empty places between the commas; "cct" is 0 because this test has no cards.
    mUser->mComposite.mFoodSerial.fill(-1);
    mUser->mComposite.mFoodSerial[3] = 15;
    mUser->mComposite.mFoodSerial[7] = 42;
    mUser->mComposite.mBaseSerial = 7;
    Build(CNetworkManager::kCompositeLv, json, form);
    EXPECT_EQ(Value(json, "el"), "15,42");
    EXPECT_EQ(Value(json, "ba"), "7");
    EXPECT_EQ(Value(json, "cct"), "0");

    // 3000000000 does not fit a signed 32-bit value and wraps to 3000000000 - 4294967296 =
    // -1294967296.
    mUser->mQuestGame.mQsValue = 3000000000u;  // unsigned values are written signed
    mUser->mQuestGame.mMissingStar = -1;
    Build(CNetworkManager::kQuestEnd, json, form);
    EXPECT_EQ(Value(json, "qs"), "-1294967296");
    EXPECT_EQ(Value(json, "sc"), "-1");

    Build(CNetworkManager::kDebugCustom, json, form);
    EXPECT_EQ(mManager->GetFormText().substr(0, 22), "nxid=a%26b%3Dc%25&plf=");

    // The time sent is the game's clock, which a test or the host may pin.
    eng::Clock::setTimeOfDay({1798599600, 250000});
    Build(CNetworkManager::kQuestHelper, json, form);
    eng::Clock::clearOverride();
    EXPECT_EQ(Names(json), (std::vector<std::string>{"acs", "tms", "nnc", "aid"}));
    EXPECT_EQ(Value(json, "tms"), "1798599600");

    mUser->mOrder.mShortenPartsId = "pt0032";
    mUser->mOrder.mShortenGem = 4;
    Build(CNetworkManager::kShipFast, json, form);
    EXPECT_EQ(Value(json, "pa"), "pt0032");
    EXPECT_EQ(Value(json, "nu"), "4");

    // The medal exchange forgets the last count before it asks; the list request forgets the texts.
    mUser->mMedel.mResult = {"ev01", "tr", "it0002", 3};
    Build(CNetworkManager::kMedal, json, form);
    EXPECT_EQ(mManager->GetJsonText().substr(0, 42), R"({"te":"ev01","tt":"tr","ii":"it0002","acs")");
    EXPECT_EQ(mUser->mMedel.mResult.mExchangeNum, 0);
    mUser->mMedel.mResult.mExchangeNum = 5;
    Build(CNetworkManager::kMedalGetList, json, form);
    EXPECT_EQ(mUser->mMedel.mResult.mEventId, "");
    EXPECT_EQ(mUser->mMedel.mResult.mExchangeNum, 0);
}

TEST_F(CNetworkManagerFormat, OnlyPagesOfTheGamesWebServerMayCallNativeCode) {
    EXPECT_TRUE(eng::WebView::isTrustedPage(CNetworkManager::GetURL(CNetworkManager::kUrlHelp)));
    // The path is the same as that of the help page above, so the refusal rests on the server and
    // not on the path.
    EXPECT_FALSE(eng::WebView::isTrustedPage("http://elsewhere.invalid/v10000/help"));
}

TEST_F(CNetworkManagerFormat, LoginActionsCarryTheDeviceAndStartUpActionsNoUid) {
    mSystem->Data().SetNetworkId(kNetworkId);
    // Flags come from the save data while the device values come from the recorder's answers, so
    // both sources must be filled before the request is built.
    mSave.Data().SetOptionFlag(tSaveData::kOptionNotification);
    Members json, form;
    Build(CNetworkManager::kStartUp, json, form);
    EXPECT_EQ(Value(json, "uuid"), "dev-1");
    EXPECT_EQ(Value(json, "ht"), "1");
    EXPECT_EQ(Value(json, "pue"), "0");
    EXPECT_EQ(Value(json, "pi"), "push-1");
    EXPECT_EQ(Value(json, "bn"), "Brand Co");
    EXPECT_EQ(Value(json, "dn"), "M&1");
    EXPECT_EQ(Value(json, "ov"), "4.4");
    mUser->mStatus.mTransferInputCode = "10000001";
    // The '&' arrives unchanged in the JSON member, which is escaped by JSON rules and not
    // URL-encoded like a form value.
    mUser->mStatus.mTransferInputPass = "ab&12";
    Build(CNetworkManager::kEntryTransferCode, json, form);
    EXPECT_EQ(Names(json).front(), "uuid");
    EXPECT_EQ(Value(json, "uid"), "10000001");
    EXPECT_EQ(Value(json, "cd"), "ab&12");
    // This action is not a login action, so the device members are absent and Value() returns its
    // marker for "pi".
    Build(CNetworkManager::kStartUpAsk, json, form);
    EXPECT_EQ(Value(json, "cd"), kNetworkId);
    EXPECT_EQ(Value(json, "pi"), "<missing>");
}

TEST_F(CNetworkManagerFormat, GetUrlBuildsEveryPage) {
    const std::string web = CAppSettings::Instance().mWebServerUrl + "v10000/";
    const std::string app = CAppSettings::Instance().mApplicationServerUrl + "v10000/";
    mUser->mStatus.mId = "no entry";  // and no saved user id: no user text
    mUser->mGacha.mGachaId = "ga 01";
    // The index is the nURLAction value, so the order matters. Entries 17 to 21 are built on the
    // server address without the version folder, and the gacha page has its id encoded, with the
    // space as %20, even when there is no user.
    const std::vector<std::string> bare = {
        web + "information/service",
        web + "information/policy",
        web + "information/payment",
        web + "information/trade",
        web + "information/license",
        web + "help",
        web + "amenity/page",
        app + "purchase/get_developer_payload",
        app + "purchase/validate_purchase",
        web + "information/gacha?gid=ga%2001",
        app + "palvex/twitteroauth_ios/index",
        app + "palvex/twitteroauth_and/index",
        app + "palvex/facebookauth/ios",
        app + "palvex/facebookauth/android",
        web + "purchase/restore_purchase",
        web + "information/ask",
        web + "help/pvp",
        CAppSettings::Instance().mWebServerUrl + "links/tracking",
        CAppSettings::Instance().mWebServerUrl + "links/maker",
        CAppSettings::Instance().mWebServerUrl + "links/twitter",
        CAppSettings::Instance().mWebServerUrl + "links/facebook",
        CAppSettings::Instance().mWebServerUrl + "links/youtube",
        app + "purchase/usercancel",
    };
    for (int n = 0; n < CNetworkManager::kURLActionNum; ++n) {
        EXPECT_EQ(CNetworkManager::GetURL(static_cast<CNetworkManager::nURLAction>(n)), bare[n]) << n;
    }
    // 23 is one past the last page; a value outside the range gives an empty address.
    EXPECT_EQ(CNetworkManager::GetURL(static_cast<CNetworkManager::nURLAction>(23)), "");

    mUser->mStatus.mId = "77";
    mUser->mResponse.mAskId = "ask9";
    const std::string query = "?user=77&plf=Android&bn=Brand%20Co&dn=M%261&ov=4.4&as=ask9";
    // These seven pages take the full query. The amenity page takes only user and platform, and
    // the tracking and PvP help pages take none although a player id is set.
    for (int n : {0, 1, 2, 3, 4, 5, 15}) {
        EXPECT_EQ(CNetworkManager::GetURL(static_cast<CNetworkManager::nURLAction>(n)), bare[n] + query) << n;
    }
    EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlAmenity), bare[6] + "?user=77&plf=Android");
    EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlTracking), bare[17]);
    EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlHelpPvp), bare[16]);
    // An empty device detail is left out; the saved user id stands in for a missing player id.
    mRecorder.setAnswer("getBrandName", std::string(""));
    mUser->mStatus.mId = "";
    mSave.Data().SetUserId("501");
    EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlHelp),
              bare[5] + "?user=501&plf=Android&dn=M%261&ov=4.4&as=ask9");
}

TEST_F(CNetworkManagerFormat, OutsideLinksAndTheShareLinkFollowTheWebServerUnlessTheSettingsNameThem) {
    CAppSettings& settings = CAppSettings::Instance();
    settings.mWebServerUrl = "http://10.0.0.5:9000/";
    EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlTwitterAccount),
              "http://10.0.0.5:9000/links/twitter");
    EXPECT_EQ(CNetworkManager::GetShareLinkURL(), "http://10.0.0.5:9000/links/game");
    // The list of outside links starts at the tracking page, so its index is the offset from that
    // page: the Twitter page is 19 and tracking is 17, which gives index 2.
    settings.mOutsideLinkUrls[CNetworkManager::kUrlTwitterAccount - CNetworkManager::kUrlTracking] =
        "https://social.example/crew";
    settings.mShareLinkUrl = "https://game.example/";
    EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlTwitterAccount), "https://social.example/crew");
    // An address set for one link leaves its neighbours on the web server.
    EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlFacebookPage),
              "http://10.0.0.5:9000/links/facebook");
    EXPECT_EQ(CNetworkManager::GetShareLinkURL(), "https://game.example/");
    // Resetting must drop the named link as well as the server address, which the check after it
    // confirms. It also keeps both from reaching later tests.
    settings.ResetToDefaults();
    EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlTwitterAccount),
              std::string(CAppSettings::kDefaultWebServerUrl) + "links/twitter");
}

// A loopback game server: records each post and answers with the next queued reply.
class NetworkLoopback : public NetworkFixture {
protected:
    // The default values are what a post receives when nothing is queued: status 200 with an empty
    // body and no delay.
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };

    void SetUp() override {
        // One request per connection, so no idle connection is kept open between posts or when the
        // server is stopped.
        mServer.set_keep_alive_max_count(1);
        // The handler runs on the server's threads while the test runs on its own, so the lists
        // they share are touched here under mMutex.
        mServer.Post(R"(/v10000/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            {
                // The lock ends before the sleep below. A delayed reply therefore does not block
                // Queue() or LastJson(), and since it has already left the queue, the next post
                // gets the next reply.
                std::lock_guard<std::mutex> lock(mMutex);
                // target keeps the query, which the login check with ?opid=12 relies on; path
                // would drop it.
                mPaths.push_back(req.target);
                mBodies.push_back(req.body);
                if (!mQueued.empty()) {
                    reply = mQueued.front();
                    mQueued.erase(mQueued.begin());
                }
            }
            if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            res.status = reply.status;
            res.set_content(reply.body, "text/plain");
        });
        // Binding comes before the thread starts, so the port the system picked is known here and
        // test runs side by side do not collide.
        int port = mServer.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind() blocks until the server is stopped, hence the thread of its own. The
        // wait that follows makes sure the server is running before a test posts or TearDown()
        // stops it.
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([this] { return mServer.is_running(); }));
        mBase = "http://127.0.0.1:" + std::to_string(port) + "/";
        TSingleton<CApplicationServer>::mpInstance->ChangeServer(mBase.c_str());
        mSystem->Data().SetNetworkId(kNetworkId);
    }
    void TearDown() override {
        // Stopping makes the listening call return, and only then can the join finish. Both must
        // happen before the fixture's members go, as the handler uses them.
        mServer.stop();
        mThread.join();
        // The HTTP client is shared between tests, and the time-out test shortens its read time.
        eng::HttpClient::instance()->setTimeoutForRead(eng::HttpClient::kDefaultReadTimeoutSeconds);
    }

    void Queue(Reply reply) {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueued.push_back(std::move(reply));
    }
    // Makes a reply body as the client expects it. CryptParam() gives text encoded for a form, so
    // the URL encoding is taken off again. Replies use the reply key whatever key the request
    // used.
    static std::string Sealed(const std::string& json) {
        return UrlDecode(CNetworkManager::CryptParam(json, kReplyKey));
    }
    // Sends action n and waits for its finish action.
    void Send(CNetworkManager::nAction n) {
        // The finish action runs while the main thread is pumped, so the counter must be 0 before
        // the request starts. The action number is noted inside the callback because it is still n
        // there and becomes kActionNone only afterwards.
        mFinished = 0;
        mManager->SetActionAuto(n, eng::CallFunc::create([this] {
                                    ++mFinished;
                                    mActionAtFinish = mManager->GetAction();
                                }));
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([this] { return mFinished > 0; }));
        EXPECT_EQ(mActionAtFinish, n);
        EXPECT_EQ(mManager->GetAction(), CNetworkManager::kActionNone);
    }
    // The deciphered JSON of the last post, under `key`.
    Members LastJson(const std::string& key) {
        std::lock_guard<std::mutex> lock(mMutex);
        Members form = SplitForm(mBodies.back());
        EXPECT_EQ(form.back().first, "contents");
        std::string json;
        EXPECT_TRUE(CNetworkManager::DecryptParam(UrlDecode(form.back().second), key, json));
        Members members;
        EXPECT_TRUE(ParseFlatJson(json, members)) << json;
        return members;
    }

    httplib::Server mServer;
    std::thread mThread;
    std::string mBase;
    // Guards mQueued, mPaths and mBodies between the server's handler and the test thread.
    std::mutex mMutex;
    // Replies leave from the front, so they are answered in the order of the Queue() calls.
    std::vector<Reply> mQueued;
    std::vector<std::string> mPaths;
    std::vector<std::string> mBodies;
    int mFinished = 0;
    int32_t mActionAtFinish = 0;
};

TEST_F(NetworkLoopback, AnEncipheredReplyReachesTheParser) {
    const std::string reply = R"({"statusHeader":{"errorCode":"0"}})";
    Queue({200, Sealed(reply)});
    Queue({200, "\n" + Sealed(reply)});  // a leading line feed is dropped
    Send(CNetworkManager::kStartUp);
    EXPECT_EQ(mPaths.back(), "/v10000/startup");  // no user yet: no query
    Members json = LastJson(kReplyKey);           // start-up actions use the reply key
    EXPECT_EQ(Value(json, "acs"), "0");
    EXPECT_EQ(Value(json, "aid"), "0");
    EXPECT_EQ(mReplies, std::vector<std::string>{reply});
    // The request carried 0 and the counter moved on when its reply came in, so the next request
    // must send 1.
    EXPECT_EQ(CNetworkManager::mAID, 1);

    mUser->mStatus.mId = "12";
    Send(CNetworkManager::kUserLogin);
    EXPECT_EQ(mPaths.back(), "/v10000/user/login?opid=12");
    json = LastJson(kNetworkId);  // other actions use the device key
    EXPECT_EQ(Value(json, "aid"), "1");
    EXPECT_EQ(mReplies.size(), 2u);
    EXPECT_EQ(mReplies.back(), reply);
    EXPECT_EQ(mManager->GetLastHttpStatus(), 200);
}

TEST_F(NetworkLoopback, FailedRepliesGiveTheirCodes) {
    struct Case {
        const char* what;
        Reply reply;
        int status;
        // Whether the reply moves mAID on.
        bool counted;
    };
    // The first three are turned down before the counter moves, even the 404 whose body is
    // properly enciphered. The last two do advance it and fail later, on deciphering: the final
    // one is valid Base64 but holds only four bytes, less than a whole block.
    const Case cases[] = {
        {"not found", {404, Sealed("{}")}, 404, false},
        {"mark-up page", {200, "<html>proxy</html>"}, 200, false},
        {"empty body", {200, ""}, 200, false},
        {"not Base64", {200, "@@@@"}, 200, true},
        {"not whole blocks", {200, "QUJDRA=="}, 200, true},
    };
    mUser->mStatus.mId = "12";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t before = CNetworkManager::mAID;
        // Cleared for each case so that the -1 below comes from this reply and not from the one
        // before. The counter is not reset; it is compared with its value before the send.
        mUser->mResponse.mErrorCode = 0;
        Queue(c.reply);
        Send(CNetworkManager::kPresent);
        EXPECT_EQ(mManager->GetLastHttpStatus(), c.status);
        EXPECT_EQ(mUser->mResponse.mErrorCode, -1);
        EXPECT_EQ(CNetworkManager::mAID, before + (c.counted ? 1 : 0));
        EXPECT_TRUE(mReplies.empty());
    }
}

TEST_F(NetworkLoopback, ATimeOutAndACancel) {
    mUser->mStatus.mId = "12";
    CAppHttp::ReadTimeout(1);
    // The reply takes 1500 ms against a read limit of 1 second, so the client gives up first. No
    // HTTP status was received, which leaves 0.
    Queue({200, Sealed("{}"), 1500});
    Send(CNetworkManager::kFriend);
    EXPECT_EQ(mManager->GetLastHttpStatus(), 0);
    EXPECT_EQ(mUser->mResponse.mErrorCode, -1);

    // 300 ms keeps the request in flight during Cancel() but stays under the read limit, so the
    // late reply really arrives.
    Queue({200, Sealed("{}"), 300});
    mFinished = 0;
    mManager->SetActionAuto(CNetworkManager::kFriend, eng::CallFunc::create([this] { ++mFinished; }));
    mManager->Cancel();
    // Nothing has been pumped since the request was sent, so Cancel() itself runs the finish
    // action before it returns.
    EXPECT_EQ(mFinished, 1);
    EXPECT_EQ(mUser->mResponse.mErrorCode, -2);
    EXPECT_EQ(mUser->mResponse.mErrorMessage, "netwark cancel by client.");
    EXPECT_EQ(mManager->GetAction(), CNetworkManager::kActionNone);
    // Waits for the cancelled request to end; only then do the last two checks prove that its
    // reply neither runs the finish action again nor reaches the parser.
    ASSERT_TRUE(testing_support::PumpMainThreadUntil(
        [] { return eng::HttpClient::instance()->getInFlightCount() == 0; }));
    EXPECT_EQ(mFinished, 1);
    EXPECT_TRUE(mReplies.empty());
}

TEST_F(NetworkLoopback, AManagerDestroyedWithARequestInFlightIsNotReachedByItsReply) {
    // The app shutting down mid-request: the reply lands after the manager is gone.
    mUser->mStatus.mId = "12";
    // The delay keeps the request open while the manager is deleted on the next lines.
    Queue({200, Sealed("{}"), 200});
    mManager->SetActionAuto(CNetworkManager::kFriend, eng::CallFunc::create([this] { ++mFinished; }));
    delete mManager;
    // The fixture's destructor deletes this pointer too, so it must be null by then.
    mManager = nullptr;
    ASSERT_TRUE(testing_support::PumpMainThreadUntil(
        [] { return eng::HttpClient::instance()->getInFlightCount() == 0; }));
    // Unlike Cancel(), destroying the manager does not run the finish action.
    EXPECT_EQ(mFinished, 0);
    EXPECT_TRUE(mReplies.empty());
}

TEST_F(NetworkLoopback, AFinishActionThatSendsTheNextRequestLeavesItCurrent) {
    // A request scene whose success enters the next request scene sends from inside the finish action.
    mUser->mStatus.mId = "12";
    Queue({200, Sealed("{}")});
    Queue({200, Sealed("{}")});
    // The inner callback holds a reference to this local, so the test waits for the second request
    // before it returns.
    int secondFinished = 0;
    mFinished = 0;
    mManager->SetActionAuto(CNetworkManager::kFriend, eng::CallFunc::create([this, &secondFinished] {
                                ++mFinished;
                                mManager->SetActionAuto(
                                    CNetworkManager::kPresent,
                                    eng::CallFunc::create([&secondFinished] { ++secondFinished; }));
                            }));
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([this] { return mFinished > 0; }));
    // The first request's clean-up must not set the action to kActionNone once its finish action
    // has started another. It falls back to none only when the second request is done.
    EXPECT_EQ(mManager->GetAction(), CNetworkManager::kPresent);  // in flight, so its time-out watch counts
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&secondFinished] { return secondFinished > 0; }));
    EXPECT_EQ(mManager->GetAction(), CNetworkManager::kActionNone);
}

TEST_F(NetworkLoopback, TheReplyCounterWraps) {
    Queue({200, Sealed("{}")});
    // One below the largest signed 32-bit value. The next step would reach 2147483647, and the
    // counter goes to 0 instead, so it neither overflows nor turns negative.
    CNetworkManager::mAID = 2147483646;
    Send(CNetworkManager::kTitleInfo);
    EXPECT_EQ(CNetworkManager::mAID, 0);
}

}  // namespace
