/*
 * Builds, posts and completes one game-server request at a time. SetAction fills mJson and mForm,
 * Connect closes and enciphers the JSON into the form and posts it, and onPostCallback deciphers
 * the answer, hands it to CNetworkReply and runs the finish action. SetAction must therefore come
 * before each Connect. Requests refused locally and cancelled ones also end in RunFinishAction, so
 * a waiting scene is told in the same way. mAction names the current request throughout, and
 * mConnectCount shows whether a finish action has already started the next one.
 */
#include "network/CNetworkManager.h"

#include <cstdio>
#include <memory>

#include "app/CAppPushNotificationId.h"
#include "app/CAppSettings.h"
#include "app/CAppTool.h"
#include "bridge/Palvex.h"
#include "data/Base64.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/Hex2Byte.h"
#include "data/UrlEncode.h"
#include "data/netBlowFish.h"
#include "engine/action/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/jni/WebView.h"
#include "engine/net/HttpResponse.h"
#include "network/CNetworkReply.h"

namespace {

constexpr const char* kTag = "CNetworkManager";
// Two signed 32-bit decimals take at most 22 characters, so the integer texts and the nonce's
// number pair fit with their NUL.
constexpr size_t kNumberText = 32;
// The reply counter wraps back to 0 when it reaches this.
constexpr uint32_t kReplyCounterWrap = 2147483647u;
// The reply key's eight trailing digits are the product modulo this bound, which also ends the
// multiplication.
constexpr uint32_t kProductBound = 100000000u;
// Keeps the fixed number to the seven digits that its "%07u" field reserves in the key text.
constexpr uint32_t kFixedNumberBound = 10000000u;
constexpr uint32_t kDigitBound = 10u;
constexpr int kNonceRandMax = 2147483647;
constexpr size_t kCipherBlockBytes = 8;
// "<" is not in the Base64 alphabet, so testing the first byte for it cannot turn away an
// enciphered reply.
constexpr char kMarkupStart = '<';
constexpr char kLineFeed = '\n';

}  // namespace

// Static, so the count carries on when one manager is destroyed and another is created.
int32_t CNetworkManager::mAID = 0;

// Registers the manager before Initialize runs. Initialize's result does not reach the caller;
// Connect looks for the server again on each request.
CNetworkManager* CNetworkManager::create() {
    auto* manager = new CNetworkManager();
    mpInstance = manager;
    manager->Initialize();
    return manager;
}

bool CNetworkManager::Initialize() {
    // Page scripts may call native code only from the game's own web pages.
    eng::WebView::setTrustedOrigin(BaseWebURL());
    // The pointer is only tested here. The other methods reach the server through its own
    // singleton, so they must allow for its being absent.
    return CApplicationServer::create(BaseURL()) != nullptr;
}

CNetworkManager::~CNetworkManager() {
    // A reply landing after the manager is gone (the app shut down mid-request) must find no target.
    if (mRequestInFlight) {
        if (CApplicationServer* server = TSingleton<CApplicationServer>::mpInstance) server->Cancel();
    }
    // Gives back the reference Connect took without calling update, so destroying the manager does
    // not run the pending finish action.
    if (mFinishAction != nullptr) mFinishAction->release();
    // Another manager may have registered itself since; only this one's own registration is
    // cleared.
    if (mpInstance == this) mpInstance = nullptr;
}

// The pointer belongs to the settings' string and holds only until that string changes.
const char* CNetworkManager::BaseURL() {
    return CAppSettings::Instance().mApplicationServerUrl.c_str();
}

const char* CNetworkManager::BaseWebURL() {
    return CAppSettings::Instance().mWebServerUrl.c_str();
}

// Decides two things: SetAction leaves the form's "uid" out for these actions, and Connect
// enciphers them under getDocumentName() instead of the network id. kDebugCustom is also a
// development action, so both sets of rules apply to it.
bool CNetworkManager::IsStartUpAction(int32_t n) {
    switch (n) {
        case kStartUp:
        case kStartUpBuild:
        case kEntryTransferCode:
        case kPreEntryCode:
        case kTitleInfo:
        case kStartUpAsk:
        case kDebugCustom:
            return true;
        default:
            return false;
    }
}

// A range test, so the development actions must stay numbered without gaps from kDebugBuyGem to
// kDebugCustom.
bool CNetworkManager::IsDeveloperAction(int32_t n) {
    return n >= kDebugBuyGem && n <= kDebugCustom;
}

bool CNetworkManager::IsLoginAction(int32_t n) {
    return n == kStartUp || n == kStartUpBuild || n == kEntryTransferCode;
}

void CNetworkManager::SetActionAuto(nAction n, eng::Action* finish) {
    SetAction(n);
    Connect(finish);
}

void CNetworkManager::SetAction(nAction n) {
    // The finish action is held from Connect until completion, so it doubles as the in-flight
    // mark. RunFinishAction clears it before calling update, which lets a finish action start the
    // next request without this message.
    if (mFinishAction != nullptr) {
        // Building over a request in flight would post its texts under the wrong action.
        eng::LogTagged(eng::LogLevel::Error, kTag, "action %d started while action %d is in flight", n,
                       mAction);
    }
    mAction = n;
    // AddJsonMember writes the opening brace when mJson is empty, so this clearing is what begins
    // a new object. Both texts must be cleared before WriteActionParams, which may add to either.
    mJson.clear();
    mForm.clear();
    WriteActionParams(n);
    if (!IsStartUpAction(n)) AddBaseParam("uid", CNetworkReply::PlayerId());
    if (IsLoginAction(n)) {
        CAppPushNotificationId::Initialize();
        AddParam("pi", CAppPushNotificationId::getId());
        AddParam("bn", Palvex::CDeviceInfo::GetBrandName());
        AddParam("dn", Palvex::CDeviceInfo::GetModelName());
        AddParam("ov", Palvex::CDeviceInfo::GetOSVersion());
    }
    AddBaseParam("plf", kPlatform);
    AddBaseParam("ver", kClientVersion);
    // Written for every action, so the JSON has at least one member, and an open brace, when
    // Connect closes it.
    AddParam("acs", static_cast<int>(n));
    tSaveData* save = tSaveData::Instance();
    AddBaseParam("rve", save != nullptr ? save->GetResourceVersion() : 0);
    AddParam("tms", static_cast<long>(eng::Clock::getTime()));
    AddParam("nnc", getNonce());
    // Read while building, so the request carries the count as it stood before its own reply.
    AddParam("aid", static_cast<int>(mAID));
}

void CNetworkManager::Connect(eng::Action* finish) {
    // Counts refused requests too, since it comes before the checks below. RunFinishAction relies
    // on every Connect changing it.
    ++mConnectCount;
    mJson += "}";
    std::string key;
    if (IsStartUpAction()) {
        key = getDocumentName();
    } else {
        CSystemData* system = TSingleton<CSystemData>::mpInstance;
        key = system != nullptr ? system->Data().NetworkId() : "";
        // Forces exactly 16 characters: an id of 20 loses its last four, one of 10 is filled up
        // with six NULs.
        key.resize(kKeyTextLength, '\0');
    }
    // CryptParam has already URL-encoded its result, so it goes in through AddFormField;
    // AddBaseParam would encode the percent signs a second time.
    AddFormField("contents", CryptParam(mJson, key));

    std::string path = kVersionPath;
    // kActionNone is -1 and would index before the table. For kQuest the path becomes
    // "v10000/quest", followed by "?opid=" when a user is known.
    if (mAction >= 0 && mAction < kActionNum) path += gActionName[mAction];
    std::string user = UserText();
    if (!user.empty()) path += "?opid=" + UrlEncode::UrlEncode(user);

    CApplicationServer* server = TSingleton<CApplicationServer>::mpInstance;
    if (finish != nullptr) {
        // Retained before the old one is released, so passing the same action again cannot destroy
        // it. It is stored ahead of the refusals below because their completion has to find it.
        finish->retain();
        if (mFinishAction != nullptr) mFinishAction->release();
        mFinishAction = finish;
    }
    // A development action the settings do not allow fails as if no server answered: nothing is sent.
    if (IsDeveloperAction(mAction) && !CAppSettings::Instance().mDeveloperActions) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "development action %d refused by the settings", mAction);
        // Status 0 without a response counts as not transferred, so the reply code stays -1. The
        // finish action runs before Connect returns, so callers must be ready for that.
        onPostCallback(nullptr, 0, 0, nullptr);
        return;
    }
    if (server == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "no application server; action %d fails", mAction);
        onPostCallback(nullptr, 0, 0, nullptr);
        return;
    }
    // Set before Post, so that a completion delivered inside the call is not overwritten with true
    // afterwards.
    mRequestInFlight = true;
    server->Post(path.c_str(), mForm.c_str(),
                 CAppHttp::CCallback::create(this, &CNetworkManager::onPostCallback));
}

// Code -2 tells a cancelled request from a failed one, which is -1. The finish action runs inside
// this call, and mLastHttpStatus keeps its earlier value.
void CNetworkManager::Cancel() {
    mRequestInFlight = false;
    if (CApplicationServer* server = TSingleton<CApplicationServer>::mpInstance) server->Cancel();
    CNetworkReply::SetResponse(-2, kCancelMessage);
    RunFinishAction();
}

void CNetworkManager::onPostCallback(const char* body, size_t length, int status,
                                     eng::HttpResponse* response) {
    mRequestInFlight = false;
    // A reply refused here (past the size limit) after its status line is a failed reply of that status.
    if (status == eng::HttpResponse::kRefusedCode && response != nullptr)
        status = response->getReceivedStatus();
    mLastHttpStatus = status;
    // Every completion starts from "no usable reply"; only a parsed status header changes that.
    CNetworkReply::SetResponse(-1, "");
    // Either the plain status 200 or the response's own success is enough; a local refusal has
    // neither.
    bool transferred = status == kInitialHttpStatus || (response != nullptr && response->isSucceed());
    // A transfer that failed was logged by the HTTP client; a whole one that is no reply is logged here.
    if (transferred && (body == nullptr || length == 0) && response != nullptr && response->isSucceed()) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "reply of action %d is empty", mAction);
    } else if (transferred && body != nullptr && length > 0 && body[0] == kMarkupStart) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "reply of action %d is a mark-up page, not a game reply",
                       mAction);
    }
    if (transferred && body != nullptr && length > 0 && body[0] != kMarkupStart) {
        // Added as unsigned to avoid signed overflow. From 2147483646 the sum reaches the wrap
        // value and the counter returns to 0. It moves before deciphering, so an undecipherable
        // body is counted as well.
        uint32_t counted = static_cast<uint32_t>(mAID) + 1u;
        mAID = counted >= kReplyCounterWrap ? 0 : static_cast<int32_t>(counted);
        std::string_view text(body, length);
        // Drops a single leading line feed before the Base64 text. A body of just that one byte
        // becomes empty and fails in DecryptParam.
        if (text.front() == kLineFeed) text.remove_prefix(1);
        std::string json;
        // Replies use the getDocumentName() key for every action, even where Connect enciphered
        // the request under the network id.
        if (DecryptParam(text, getDocumentName(), json)) {
            CNetworkReply::Analyze(json);
        } else {
            eng::LogTagged(eng::LogLevel::Error, kTag, "reply of action %d does not decipher", mAction);
        }
    }
    RunFinishAction();
}

void CNetworkManager::RunFinishAction() {
    // The finish action runs while the current action still names the finished request; when it sends
    // the next request itself (a request scene entering another), that one stays current.
    const uint32_t connected = mConnectCount;
    if (mFinishAction != nullptr) {
        eng::Action* finish = mFinishAction;
        // Cleared before update, so a Connect made by the finish action can store its own without
        // releasing this one. The local pointer keeps Connect's reference until the releases
        // below.
        mFinishAction = nullptr;
        finish->retain();
        finish->update(1.0f);
        finish->release();
        finish->release();
    }
    // If the count was 5 and update sent another request, it is now 6 and mAction already names
    // the new one. Members are read after update, so a finish action must not destroy the manager.
    if (mConnectCount == connected) mAction = kActionNone;
}

// Escapes the key but takes the value as it is, so callers pass escaped text or plain digits. The
// first member opens the object, later ones start with a comma: {"ke":"name","pa":"x" stays open
// until Connect.
void CNetworkManager::AddJsonMember(const char* key, std::string_view quotedValue) {
    std::string escapedKey;
    ChangeEscapeChar(key != nullptr ? key : "", escapedKey);
    mJson += mJson.empty() ? "{\"" : ",\"";
    mJson += escapedKey;
    mJson += "\":\"";
    mJson += quotedValue;
    mJson += "\"";
}

void CNetworkManager::AddParam(const char* key, const char* value) {
    std::string escaped;
    ChangeEscapeChar(value != nullptr ? value : "", escaped);
    AddJsonMember(key, escaped);
}

// Goes through c_str(), so anything after an embedded NUL is not sent.
void CNetworkManager::AddParam(const char* key, const std::string& value) {
    AddParam(key, value.c_str());
}

void CNetworkManager::AddParam(const char* key, int value) {
    char text[kNumberText];
    std::snprintf(text, sizeof(text), "%d", value);
    AddJsonMember(key, text);
}

// For example, 4294967295 goes out as "-1".
void CNetworkManager::AddParam(const char* key, unsigned value) {
    // Written signed, as the server has always read it.
    AddParam(key, static_cast<int>(value));
}

// On a 64-bit long, 3000000000 goes out as "-1294967296".
void CNetworkManager::AddParam(const char* key, long value) {
    // The device's long is 32 bits wide: the server reads the low 32 bits as a signed number.
    AddParam(key, static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value))));
}

void CNetworkManager::AddParam(const char* key, float value) {
    char text[kNumberText];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(value));
    AddJsonMember(key, text);
}

// An empty list still writes the member, with an empty value. The ids are joined unchecked, so a
// comma inside one would read as two ids.
void CNetworkManager::AddParam_JoinId(const char* key, const std::vector<std::string>& ids) {
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) joined += ",";
        joined += ids[i];
    }
    AddParam(key, joined);
}

// Adds the value unchanged; it must already be fit for a form.
void CNetworkManager::AddFormField(const char* key, std::string_view value) {
    if (!mForm.empty()) mForm += "&";
    mForm += key;
    mForm += "=";
    mForm += value;
}

void CNetworkManager::AddBaseParam(const char* key, const char* value) {
    std::string escaped;
    ChangeEscapeChar(value != nullptr ? value : "", escaped);
    // Values are URL-encoded so that "&", "=" or "%" in one cannot split or change the form.
    AddFormField(key, UrlEncode::UrlEncode(escaped));
}

void CNetworkManager::AddBaseParam(const char* key, const std::string& value) {
    AddBaseParam(key, value.c_str());
}

void CNetworkManager::AddBaseParam(const char* key, int value) {
    char text[kNumberText];
    std::snprintf(text, sizeof(text), "%d", value);
    AddFormField(key, text);
}

// Clears `out` first, so `text` must not be a view into it. The four characters a"b and a tab
// become a\"b: the quote gains a backslash and the tab is lost.
void CNetworkManager::ChangeEscapeChar(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
            case '"':
                out += '\\';
                out += c;
                break;
            case '\b':
            case '\t':
            case '\n':
            case '\f':
            case '\r':
                break;
            default:
                out += c;
                break;
        }
    }
}

std::string CNetworkManager::getNonce() {
    const eng::TimeOfDay now = eng::Clock::getTimeOfDay();
    char text[kNumberText];
    std::snprintf(text, sizeof(text), "%d%d", static_cast<int>(now.microseconds),
                  CAppTool::RandAreaI(0, kNonceRandMax));
    return CAppTool::md5string(text);
}

// Multiplies the seed until the product has nine digits or the steps run out. With made-up
// constants of seed 7 and factor 13, seven steps give 439239619, whose last eight digits are
// 39239619; leading digit 4 and fixed number 123 then make "4000012339239619".
std::string CNetworkManager::getDocumentName() {
    const CAppSettings::tReplyKeyConstants& constants = CAppSettings::Instance().mReplyKey;
    uint32_t product = constants.mSeed;
    for (uint32_t step = 0; step < constants.mMaxSteps && product < kProductBound; ++step) {
        product *= constants.mFactor;
    }
    char text[kKeyTextLength + 1];
    // The widths 1, 7 and 8 add up to kKeyTextLength, and each modulo keeps its number within its
    // width.
    std::snprintf(text, sizeof(text), "%01u%07u%08u", constants.mLeadingDigit % kDigitBound,
                  constants.mFixedNumber % kFixedNumberBound, product % kProductBound);
    return std::string(text, kKeyTextLength);
}

std::string CNetworkManager::CryptParam(std::string_view plain, std::string_view key) {
    std::unique_ptr<uint8_t[]> keyBytes;
    size_t keyLength = 0;
    Hex2Byte::HexToByte(key, keyBytes, keyLength);
    netBlowFish::BLOWFISH cipher(keyBytes.get(), keyLength);
    size_t sealedLength = 0;
    std::unique_ptr<uint8_t[]> sealed =
        cipher.Encrypt_ECB(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), sealedLength);
    std::string base64;
    // A null result from the cipher becomes an empty span, so the returned text is empty rather
    // than read through a null pointer.
    Base64::encode_base64(std::span<const uint8_t>(sealed.get(), sealed ? sealedLength : 0), base64);
    return UrlEncode::UrlEncode(base64);
}

bool CNetworkManager::DecryptParam(std::string_view cipher, std::string_view key, std::string& out) {
    out.clear();
    std::vector<uint8_t> bytes;
    // Blowfish works on 8-byte blocks: 16 decoded bytes pass, 12 are rejected before the cipher
    // sees them.
    if (!Base64::decode_base64(cipher, bytes) || bytes.empty() || bytes.size() % kCipherBlockBytes != 0) {
        return false;
    }
    std::unique_ptr<uint8_t[]> keyBytes;
    size_t keyLength = 0;
    Hex2Byte::HexToByte(key, keyBytes, keyLength);
    netBlowFish::BLOWFISH blowfish(keyBytes.get(), keyLength);
    size_t plainLength = 0;
    std::unique_ptr<uint8_t[]> plain = blowfish.Decrypt_ECB(bytes.data(), bytes.size(), plainLength);
    if (!plain) return false;
    const char* text = reinterpret_cast<const char*>(plain.get());
    // The plain text comes in whole blocks, so its end is the first NUL, or plainLength when there
    // is none.
    size_t end = 0;
    while (end < plainLength && text[end] != '\0') ++end;
    out.assign(text, end);
    return true;
}

// The id from the replies wins; the saved number serves until one has arrived. Connect and GetURL
// leave the user out when this is empty.
std::string CNetworkManager::UserText() {
    std::string id = CNetworkReply::PlayerId();
    if (!id.empty() && id != CNetworkReply::kNoEntry) return id;
    tSaveData* save = tSaveData::Instance();
    int saved = save != nullptr ? save->GetUserId() : 0;
    if (saved != 0) return std::to_string(saved);
    return "";
}
