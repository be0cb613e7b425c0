// The game-server client: one action at a time, written as a JSON text of quoted values enciphered into
// the form field "contents" plus plain form fields, posted below the protocol's version folder; the
// reply is deciphered and handed to the reply parser. Also builds the web pages' addresses.
// Sections: the client, the writers and the keys (CNetworkManager.cpp); the action and page tables and
// each action's own parameters (CNetworkManager_Actions.cpp). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CAppHttp.h"
#include "app/TSingleton.h"

namespace eng {
class Action;
class HttpResponse;
}  // namespace eng

class CNetworkManager : public IAppHttpCallback, public TSingleton<CNetworkManager> {
public:
    // The server actions, numbered as the server knows them.
    enum nAction : int32_t {
        kActionNone = -1,
        kStartUp = 0,
        kUserSetName = 1,
        kCardUpdate = 2,
        kShipSetup = 3,
        kQuest = 4,
        kQuestEnd = 5,
        kGachaLot = 6,
        kGachaAdd = 7,
        kUseItem = 8,
        kShipBuy = 9,
        kShipFast = 10,
        kShipTake = 11,
        kCompositeLv = 12,
        kCompositeEvo = 13,
        kSell = 14,
        kUserSetDeck = 15,
        kUserSetShip = 16,
        kQuestKey = 17,
        kQuestHelper = 18,
        kFriend = 19,
        kFriendRequest = 20,
        kFriendGrant = 21,
        kFriendCancel = 22,
        kFriendRefuse = 23,
        kPresent = 24,
        kPresentReceive = 25,
        kUserShop = 26,
        kQuestBuyMap = 27,
        kFriendSearch = 28,
        kStartUpBuild = 29,
        kIssueTransferCode = 30,
        kEntryTransferCode = 31,
        kPreEntryCode = 32,
        kSerial = 33,
        kTwitterPrepare = 34,
        kTwitterShare = 35,
        kFacebookPrepare = 36,
        kQuestRival = 37,
        kQuestFailed = 38,
        kPurchase = 39,
        kPurchaseAge = 40,
        kShipBuyBase = 41,
        kUserItem = 42,
        kFacebookShare = 43,
        kUserLogin = 44,
        kUpdateEnd = 45,
        kTitleInfo = 46,
        kUserOption = 47,
        kStartUpAsk = 48,
        kPvp = 49,
        kPvpEnd = 50,
        kPvpGetList = 51,
        kPvpGetLog = 52,
        kPvpScout = 53,
        kMedal = 54,
        kMedalGetList = 55,
        kDebugBuyGem = 56,
        kDebugResetUser = 57,
        kDebugDelUser = 58,
        kDebugCustom = 59,
        kActionNum = 60,
    };
    // The web pages of GetURL.
    enum nURLAction : int32_t {
        kUrlService = 0,
        kUrlPolicy = 1,
        kUrlPayment = 2,
        kUrlTrade = 3,
        kUrlLicense = 4,
        kUrlHelp = 5,
        kUrlAmenity = 6,
        kUrlDeveloperPayload = 7,
        kUrlValidatePurchase = 8,
        kUrlGacha = 9,
        kUrlTwitterIos = 10,
        kUrlTwitterAndroid = 11,
        kUrlFacebookIos = 12,
        kUrlFacebookAndroid = 13,
        kUrlRestorePurchase = 14,
        kUrlAsk = 15,
        kUrlHelpPvp = 16,
        kUrlTracking = 17,
        kUrlMaker = 18,
        kUrlTwitterAccount = 19,
        kUrlFacebookPage = 20,
        kUrlYouTube = 21,
        kUrlUserCancel = 22,
        kURLActionNum = 23,
    };

    // API paths by action, and page paths or absolute links by page.
    static const char* const gActionName[kActionNum];
    static const char* const gURLActionName[kURLActionNum];

    static constexpr const char* kVersionPath = "v10000/";
    static constexpr const char* kPlatform = "Android";
    static constexpr int32_t kClientVersion = 10102;
    static constexpr int32_t kInitialHttpStatus = 200;
    static constexpr const char* kCancelMessage = "netwark cancel by client.";
    // Length of both key texts (read as 8 cipher key bytes).
    static constexpr size_t kKeyTextLength = 16;

    // The reply counter sent as "aid": counted up by every deciphered reply.
    static int32_t mAID;

    // Makes the singleton and its application-server HTTP object; returns it.
    static CNetworkManager* create();
    // Creates the application-server HTTP object at BaseURL() and trusts page scripts of BaseWebURL().
    bool Initialize();
    ~CNetworkManager() override;

    static const char* BaseURL();
    static const char* BaseWebURL();
    static const char* VersionPath() { return kVersionPath; }

    // SetAction(n), then Connect(finish). The request scenes' only entry.
    void SetActionAuto(nAction n, eng::Action* finish);
    // Starts building action n: its own parameters, then the common ones.
    void SetAction(nAction n);
    // Closes and enciphers the JSON, posts the form; `finish` (retained) runs once when it ends.
    void Connect(eng::Action* finish);
    // Abandons the request in flight: response code -2, the finish action runs.
    void Cancel();

    // The address of web page n ("" for a number outside the table).
    static std::string GetURL(nURLAction n);
    // The game's page that the share text links to, under the web server unless the settings name it.
    static constexpr const char* kShareLinkPage = "links/game";
    static std::string GetShareLinkURL();

    bool IsStartUpAction() const { return IsStartUpAction(mAction); }
    bool IsLoginAction() const { return IsLoginAction(mAction); }
    static bool IsStartUpAction(int32_t n);
    static bool IsLoginAction(int32_t n);
    // The server's development actions (56 to 59), sent only while CAppSettings allows them.
    static bool IsDeveloperAction(int32_t n);

    // JSON parameters: every value quoted; texts escaped by ChangeEscapeChar.
    void AddParam(const char* key, const char* value);
    void AddParam(const char* key, const std::string& value);
    void AddParam(const char* key, int value);
    void AddParam(const char* key, unsigned value);
    void AddParam(const char* key, long value);
    void AddParam(const char* key, float value);
    void AddParam_Text(const char* key, const char* text) { AddParam(key, text); }
    // One text parameter: the texts joined by ",".
    void AddParam_JoinId(const char* key, const std::vector<std::string>& ids);
    // The card block: main deck, card count, then each card's serial, lock and ten deck positions.
    void AddParam_CardDeck();
    // Form fields: "name=value" joined by "&"; values escaped, then URL-encoded.
    void AddBaseParam(const char* key, const char* value);
    void AddBaseParam(const char* key, const std::string& value);
    void AddBaseParam(const char* key, int value);

    // Backslash and double quote get a backslash; backspace, tab, line feed, form feed and carriage
    // return are dropped; every other byte is copied.
    static void ChangeEscapeChar(std::string_view text, std::string& out);
    // The request nonce: MD5 hex of the microseconds of now and a random draw.
    static std::string getNonce();
    // The reply key text, built from the settings' constants (a secret: never log it).
    static std::string getDocumentName();
    // Blowfish-ECB under the hex-read key, Base64, URL-encoded.
    static std::string CryptParam(std::string_view plain, std::string_view key);
    // Base64-decoded and deciphered text up to its first NUL; false when it does not decode or is not
    // whole cipher blocks.
    static bool DecryptParam(std::string_view cipher, std::string_view key, std::string& out);

    // The completion of the application-server post.
    void onPostCallback(const char* body, size_t length, int status, eng::HttpResponse* response);

    int32_t GetAction() const { return mAction; }
    // Requests posted so far (Connect calls).
    uint32_t GetConnectCount() const { return mConnectCount; }
    int32_t GetLastHttpStatus() const { return mLastHttpStatus; }
    const std::string& GetJsonText() const { return mJson; }
    const std::string& GetFormText() const { return mForm; }
    // The user text of paths and pages: the player's id unless empty or "no entry", else the saved
    // user id when not 0, else "".
    static std::string UserText();

private:
    CNetworkManager() = default;
    void WriteActionParams(nAction n);
    void RunFinishAction();
    void AddJsonMember(const char* key, std::string_view quotedValue);
    void AddFormField(const char* key, std::string_view value);

    int32_t mAction = kActionNone;
    // Requests posted so far; tells a finish action that sent the next request from one that did not.
    uint32_t mConnectCount = 0;
    std::string mJson;
    std::string mForm;
    eng::Action* mFinishAction = nullptr;
    // The application server holds a completion aimed at this manager until it answers or is cancelled.
    bool mRequestInFlight = false;
    int32_t mLastHttpStatus = kInitialHttpStatus;
};
