/*
 * Turns one reply text into changes to the player data. Analyze marks the response status
 * unusable, parses the text, then walks gBlockName by index and hands each block it finds to the
 * handler at the same index. The getters share Lookup and turn a missing or mistyped value into a
 * default, so a reader needs no checks of its own per field. Results land in shared singletons,
 * and CUserData must exist before a reply is analyzed.
 */
#include "network/CNetworkAnalyzer.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "data/CCJson.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "network/tResponseData.h"

namespace {

constexpr const char* kLogTag = "CNetworkAnalyzer";
constexpr const char* kStatusOk = "ok";

// Inline, search and all: the readers below run it for every field of every record.
[[gnu::always_inline]] inline const eng::Ref* Lookup(const eng::Dictionary* dict, std::string_view key) {
    return dict ? dict->objectForKey(key) : nullptr;
}

}  // namespace

// The index ties each name to its handler in the table below and sets the order of the walk. The
// status header must stay at index 0: Analyze recognizes it by that index, and its reader resets
// the response status that later readers may write to.
const char* const CNetworkAnalyzer::gBlockName[kBlockNum] = {
    "statusHeader", "status", "card",    "ship", "quest", "qsta", "qend",  "reward", "item", "gacha",
    "grwd",         "order",  "sellrwd", "crlt", "lib",   "plib", "quhl",  "qhro",   "fri",  "frrq",
    "frlt",         "hrwd",   "pre",     "prlt", "bct",   "frwd", "info",  "qpe",    "fsea", "lgb",
    "clrt",         "stup",   "trc",     "ut",   "trr",   "sns",  "qrv",   "pcc",    "lrd",  "ver",
    "ask",          "lgbl",   "pvl",     "pvh",  "pvr",   "pve",  "medal",
};

// An entry added or moved here must move in gBlockName too. The compiler rejects only a table
// longer than kBlockNum; a dropped line leaves a null at the end and shifts the blocks after it to
// the wrong readers.
const CNetworkAnalyzer::tBlockHandler CNetworkAnalyzer::gBlockHandler[kBlockNum] = {
    &StatusHeaderBlock,           // "statusHeader"
    &AnalyzeStatus,               // "status"
    &AnalyzeCard,                 // "card"
    &AnalyzeShip,                 // "ship"
    &AnalyzeQuest,                // "quest"
    &AnalyzeQuestStart,           // "qsta"
    &AnalyzeQuestEnd,             // "qend"
    &AnalyzeReward,               // "reward"
    &AnalyzeItem,                 // "item"
    &AnalyzeGacha,                // "gacha"
    &AnalyzeGachaReward,          // "grwd"
    &AnalyzeOrderParts,           // "order"
    &AnalyzeSellReward,           // "sellrwd"
    &AnalyzeCompositeResult,      // "crlt"
    &AnalyzeLibrary,              // "lib"
    &AnalyzePartsLibrary,         // "plib"
    &AnalyzeQuestHelper,          // "quhl"
    &AnalyzeQuestRookie,          // "qhro"
    &AnalyzeFriend,               // "fri"
    &AnalyzeFriendRequest,        // "frrq"
    &AnalyzeFriendResponce,       // "frlt"
    &AnalyzeHelperReward,         // "hrwd"
    &AnalyzePresentBox,           // "pre"
    &AnalyzePresentResult,        // "prlt"
    &AnalyzeBuyCount,             // "bct"
    &AnalyzeFriendReward,         // "frwd"
    &AnalyzeInfomation,           // "info"
    &AnalyzeQuestPCEnemy,         // "qpe"
    &AnalyzeFriendSearch,         // "fsea"
    &AnalyzeLoginBonus,           // "lgb"
    &AnalyzeCompositeLvResult,    // "clrt"
    &AnalyzeStartUp,              // "stup"
    &AnalyzeTransferData,         // "trc"
    &AnalyzeUserParam,            // "ut"
    &AnalyzeTransferCheckResult,  // "trr"
    &AnalyzeSNSStatus,            // "sns"
    &AnalyzeRivalList,            // "qrv"
    &AnalyzePurchaseCheckResult,  // "pcc"
    &AnalyzeLvUpReward,           // "lrd"
    &AnalyzeVersion,              // "ver"
    &AnalyzeUserAskId,            // "ask"
    &AnalyzeLoginBonusList,       // "lgbl"
    &AnalyzePvpList,              // "pvl"
    &AnalyzePvpHistory,           // "pvh"
    &AnalyzePvpResult,            // "pvr"
    &AnalyzePvpEnemy,             // "pve"
    &AnalyzeMedal,                // "medal"
};

void CNetworkAnalyzer::Warn(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    // The finished line is passed as an argument, so a percent sign inside it is not read as a
    // format again. Text beyond 511 characters is cut.
    eng::LogTagged(eng::LogLevel::Warning, kLogTag, "%s", line);
}

CNetworkAnalyzer::NumberedKey::NumberedKey(const char* prefix, int number) {
    // Room for the digits of any int, its sign and the NUL; the handlers' prefixes are a few letters.
    constexpr size_t kNumberRoom = 12;
    while (*prefix && mLength < kCapacity - kNumberRoom) mText[mLength++] = *prefix++;
    // With prefix "d" and number 3, mLength is 1 after the copy and 2 after the digits, giving
    // "d3". A prefix is cut at 20 characters, and the end passed here keeps the last byte for the
    // NUL.
    const auto [end, error] = std::to_chars(mText + mLength, mText + kCapacity - 1, number);
    mLength = error == std::errc() ? static_cast<size_t>(end - mText) : mLength;
    mText[mLength] = '\0';
}

uint32_t CNetworkAnalyzer::U32Of(const eng::Ref* value) {
    auto* text = eng::ExactCast<eng::String>(value);
    if (!text) return 0;
    const std::string& s = text->getString();
    const char* digits = s.data();
    const char* const end = digits + s.size();
    // Blanks: ' ', and '\t' to '\r'.
    while (digits != end && (*digits == ' ' || (*digits >= '\t' && *digits <= '\r'))) ++digits;
    uint64_t number = 0;
    for (; digits != end; ++digits) {
        // A character below '0' wraps to a huge unsigned value, so the one test against 9 rejects
        // both sides. A minus sign ends the number at once: "-5" gives 0.
        const unsigned digit = static_cast<unsigned char>(*digits) - unsigned{'0'};
        if (digit > 9) break;
        number = number * 10 + digit;
        // Checked after each digit, so number is at most 4294967295 before the next step and the
        // 64-bit product cannot overflow. "4294967296" returns 4294967295.
        if (number > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(number);
}

std::string CNetworkAnalyzer::StringOf(const eng::Ref* value) {
    auto* text = eng::ExactCast<eng::String>(value);
    return text ? text->getString() : std::string();
}

[[gnu::flatten]] int32_t CNetworkAnalyzer::getInt(const eng::Dictionary* dict, std::string_view key) {
    return IntOf(Lookup(dict, key));
}

[[gnu::flatten]] uint32_t CNetworkAnalyzer::getU32(const eng::Dictionary* dict, std::string_view key) {
    return U32Of(Lookup(dict, key));
}

std::string CNetworkAnalyzer::getString(const eng::Dictionary* dict, std::string_view key) {
    return StringOf(Lookup(dict, key));
}

// Only a Float counts here: a true value, which getInt reads as 1, gives 0.
[[gnu::flatten]] float CNetworkAnalyzer::getFloat(const eng::Dictionary* dict, std::string_view key) {
    auto* number = eng::ExactCast<eng::Float>(Lookup(dict, key));
    return number ? number->getValue() : 0.0f;
}

eng::Ref* CNetworkAnalyzer::getDictionary(const eng::Dictionary* dict, std::string_view key) {
    return const_cast<eng::Ref*>(Lookup(dict, key));
}

void CNetworkAnalyzer::Analyze(std::string_view text) {
    if (!TSingleton<CUserData>::mpInstance) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no player data to fill; reply ignored");
        return;
    }
    tResponseData* response = tResponseData::Instance();
    // Until a status block says otherwise this reply is not usable, whatever the last one said.
    response->reset();
    // Set before parsing, so malformed text and a reply without a status header both leave this
    // code in place.
    response->mErrorCode = tResponseData::kCodeNoReply;

    const eng::Dictionary* root = CCJson::JSONObjectWithString(text);
    if (!root) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag,
                       "the reply is not a JSON object (%zu bytes); nothing applied", text.size());
        return;
    }
    bool hasHeader = false;
    // Later blocks are still read when the status header reports a failure, since
    // StatusHeaderBlock drops the result.
    for (int i = 0; i < kBlockNum; ++i) {
        const eng::Ref* value = root->objectForKey(gBlockName[i]);
        if (!value) continue;
        auto* block = dynamic_cast<const eng::Dictionary*>(value);
        if (!block) {
            Warn("block \"%s\" is not an object, skipped", gBlockName[i]);
            continue;
        }
        // Reached only for an object: a status header of another type is skipped above, logged as
        // absent below, and leaves the code at kCodeNoReply.
        if (i == 0) hasHeader = true;
        if (gBlockHandler[i]) gBlockHandler[i](block);
    }
    if (!hasHeader) eng::LogTagged(eng::LogLevel::Error, kLogTag, "the reply has no status block");

    // The token is a plain string beside the blocks; an absent or empty one keeps the token
    // already stored.
    const std::string token = getString(root, gDirectValueKeyName);
    if (!token.empty()) AnalyzenPrepareToken(token);
}

// Resets the status first, so success is whatever reset() leaves, and only a failure writes a code
// and message. The comparison is exact, and a missing dataStatus counts as failure.
bool CNetworkAnalyzer::AnalyzeStatusHeader(const eng::Dictionary* block) {
    tResponseData* response = tResponseData::Instance();
    if (!response) return false;
    response->reset();
    if (getString(block, "dataStatus") == kStatusOk) return true;
    // A missing errorCode reads as 0 and ends up as kCodeNoReply; a code other than the two tested
    // below is kept as sent.
    const int32_t code = getInt(block, "errorCode");
    // A failed status without a code of its own must not read as code 0, success.
    response->mErrorCode = code == tResponseData::kCodeServerInternal || code == tResponseData::kCodeNone
                               ? tResponseData::kCodeNoReply
                               : code;
    response->mErrorMessage = getString(block, "errorMessage");
    return false;
}

void CNetworkAnalyzer::AnalyzenPrepareToken(const std::string& text) {
    if (tSNSData* sns = tSNSData::Instance()) sns->mPrepareToken = text;
}
