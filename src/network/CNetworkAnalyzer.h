// The reply parser: turns the deciphered text of a game-server reply into the player data. It walks a
// fixed table of named blocks (whatever their order in the text), hands each block present to its
// reader, and records the status block's outcome in the response status. Stateless; main thread only.
// Sections: the frame, getters and status header (CNetworkAnalyzer.cpp); account blocks (_Account);
// card, composite and gacha blocks (_Card); ship, order and part-library blocks (_Ship); item,
// buy-count and level-up blocks (_Item); login-bonus, present and medal blocks (_Bonus); quest blocks
// (_Quest); enemy-player blocks (_Enemy); friend blocks (_Friend); duel blocks (_Duel).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"

class tUserShipOne;
struct tFriendListOne;

class CNetworkAnalyzer {
public:
    // A block reader: takes the block's object. Readers never fail: missing keys read as defaults.
    using tBlockHandler = void (*)(const eng::Dictionary* block);

    static constexpr int kBlockNum = 47;
    // The block keys in the order of the walk.
    static const char* const gBlockName[kBlockNum];
    // The reader of each block, by the same index; a null reader leaves its block unread.
    static const tBlockHandler gBlockHandler[kBlockNum];
    // The one top-level key that is not a block.
    static constexpr const char* gDirectValueKeyName = "prepareToken";

    CNetworkAnalyzer() = delete;

    // Getters: none changes anything; a null dictionary (or a null key) reads as missing. The key forms
    // of a C text are inline, so that a literal key's length is known where it is written.
    // A number truncated toward zero (saturated to the int32 range); true/false as 1/0; otherwise 0.
    static int32_t getInt(const eng::Dictionary* dict, std::string_view key);
    static int32_t getInt(const eng::Dictionary* dict, const char* key) {
        return key ? getInt(dict, std::string_view(key)) : 0;
    }
    // A decimal text (leading blanks skipped, stops at the first non-digit, saturates); otherwise 0.
    static uint32_t getU32(const eng::Dictionary* dict, std::string_view key);
    static uint32_t getU32(const eng::Dictionary* dict, const char* key) {
        return key ? getU32(dict, std::string_view(key)) : 0;
    }
    // The key's string; "" when missing or not a string.
    static std::string getString(const eng::Dictionary* dict, std::string_view key);
    static std::string getString(const eng::Dictionary* dict, const char* key) {
        return key ? getString(dict, std::string_view(key)) : std::string();
    }
    // A number as stored; otherwise 0.
    static float getFloat(const eng::Dictionary* dict, std::string_view key);
    static float getFloat(const eng::Dictionary* dict, const char* key) {
        return key ? getFloat(dict, std::string_view(key)) : 0.0f;
    }
    // getInt of the key is not 0.
    static bool getBool(const eng::Dictionary* dict, std::string_view key) { return getInt(dict, key) != 0; }
    static bool getBool(const eng::Dictionary* dict, const char* key) { return getInt(dict, key) != 0; }
    // The same readings of a value already found (null reads as missing), for a reader that walks a
    // record's members once instead of looking each one up.
    static int32_t IntOf(const eng::Ref* value);
    static uint32_t U32Of(const eng::Ref* value);
    static std::string StringOf(const eng::Ref* value);
    // Whatever object the key holds, or null; also the presence test.
    static eng::Ref* getDictionary(const eng::Dictionary* dict, std::string_view key);
    static eng::Ref* getDictionary(const eng::Dictionary* dict, const char* key) {
        return key ? getDictionary(dict, std::string_view(key)) : nullptr;
    }

    // Calls fn(entry) for each entry of a list object that is itself an object: the values of a
    // dictionary in text order, or the elements of an array. Other entries are skipped with a logged
    // warning naming `what`.
    template <class Fn>
    static void ForEachObject(const eng::Ref* list, const char* what, Fn fn);

    // Parses one reply and fills the player data. The response status starts as "no usable reply"
    // (-1) and only the status block changes that, so a reply that does not parse or carries no
    // status block never reads as success.
    static void Analyze(std::string_view text);
    // Resets the response status from the block; true when the reply reports success.
    static bool AnalyzeStatusHeader(const eng::Dictionary* block);
    // Stores the sharing prepare token.
    static void AnalyzenPrepareToken(const std::string& text);

    // Account blocks.
    static void AnalyzeStatus(const eng::Dictionary* block);
    static void AnalyzeStartUp(const eng::Dictionary* block);
    static void AnalyzeTransferData(const eng::Dictionary* block);
    static void AnalyzeUserParam(const eng::Dictionary* block);
    static void AnalyzeTransferCheckResult(const eng::Dictionary* block);
    static void AnalyzeSNSStatus(const eng::Dictionary* block);
    static void AnalyzePurchaseCheckResult(const eng::Dictionary* block);
    static void AnalyzeVersion(const eng::Dictionary* block);
    static void AnalyzeUserAskId(const eng::Dictionary* block);
    static void AnalyzeInfomation(const eng::Dictionary* block);

    // Card, composite and gacha blocks.
    static void AnalyzeCard(const eng::Dictionary* block);
    static void AnalyzeGacha(const eng::Dictionary* block);
    static void AnalyzeGachaReward(const eng::Dictionary* block);
    static void AnalyzeSellReward(const eng::Dictionary* block);
    static void AnalyzeCompositeResult(const eng::Dictionary* block);
    static void AnalyzeLibrary(const eng::Dictionary* block);
    static void AnalyzeCompositeLvResult(const eng::Dictionary* block);

    // Ship, order and part-library blocks.
    static void AnalyzeShip(const eng::Dictionary* block);
    // Appends one deck per entry of block to list (does not empty it); shared by the enemy-ship blocks.
    static void AnalyzeData_Ship(const eng::Dictionary* block, std::vector<tUserShipOne>& list);
    static void AnalyzeOrderParts(const eng::Dictionary* block);
    static void AnalyzePartsLibrary(const eng::Dictionary* block);

    // Item, buy-count and level-up reward blocks.
    static void AnalyzeItem(const eng::Dictionary* block);
    static void AnalyzeBuyCount(const eng::Dictionary* block);
    static void AnalyzeLvUpReward(const eng::Dictionary* block);

    // Login-bonus, present and medal blocks.
    static void AnalyzeLoginBonus(const eng::Dictionary* block);
    static void AnalyzeLoginBonusList(const eng::Dictionary* block);
    static void AnalyzePresentBox(const eng::Dictionary* block);
    static void AnalyzePresentResult(const eng::Dictionary* block);
    static void AnalyzeMedal(const eng::Dictionary* block);

    // Quest blocks.
    static void AnalyzeQuest(const eng::Dictionary* block);
    static void AnalyzeQuestStart(const eng::Dictionary* block);
    static void AnalyzeQuestEnd(const eng::Dictionary* block);
    static void AnalyzeReward(const eng::Dictionary* block);
    static void AnalyzeQuestHelper(const eng::Dictionary* block);
    static void AnalyzeQuestRookie(const eng::Dictionary* block);
    static void AnalyzeHelperReward(const eng::Dictionary* block);

    // Enemy-player blocks.
    static void AnalyzeQuestPCEnemy(const eng::Dictionary* block);
    static void AnalyzePvpEnemy(const eng::Dictionary* block);

    // Friend blocks.
    // Empties list, then reads one player per entry of "li" when "ct" is above 0; shared by the
    // helper, newcomer and rival blocks.
    static void AnalyzeData_Friend(const eng::Dictionary* block, std::vector<tFriendListOne>& list);
    static void AnalyzeFriend(const eng::Dictionary* block);
    static void AnalyzeFriendRequest(const eng::Dictionary* block);
    static void AnalyzeFriendResponce(const eng::Dictionary* block);
    static void AnalyzeFriendSearch(const eng::Dictionary* block);
    static void AnalyzeFriendReward(const eng::Dictionary* block);

    // Duel blocks.
    static void AnalyzePvpList(const eng::Dictionary* block);
    static void AnalyzePvpHistory(const eng::Dictionary* block);
    static void AnalyzePvpResult(const eng::Dictionary* block);
    static void AnalyzeRivalList(const eng::Dictionary* block);

    // A numbered key ("d3", "f12": the pattern "%s%d") made on the stack.
    class NumberedKey {
    public:
        NumberedKey(const char* prefix, int number);
        const char* c_str() const { return mText; }
        operator std::string_view() const { return std::string_view(mText, mLength); }

    private:
        // A short prefix and the digits of any int.
        static constexpr size_t kCapacity = 32;
        char mText[kCapacity];
        size_t mLength = 0;
    };

    // Logs a warning under the parser's tag.
    static void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

private:
    static void StatusHeaderBlock(const eng::Dictionary* block) { AnalyzeStatusHeader(block); }
};

// Inline: a record reader calls it for most of its fields.
inline int32_t CNetworkAnalyzer::IntOf(const eng::Ref* value) {
    if (auto* number = eng::ExactCast<eng::Float>(value)) {
        const float f = number->getValue();
        // The plain conversion is undefined outside the range; the server never sends such values.
        if (std::isnan(f)) return 0;
        if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
        if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(f);
    }
    if (auto* flag = eng::ExactCast<eng::Bool>(value)) return flag->getValue() ? 1 : 0;
    return 0;
}

template <class Fn>
void CNetworkAnalyzer::ForEachObject(const eng::Ref* list, const char* what, Fn fn) {
    auto visit = [&](eng::Ref* entry) {
        if (auto* object = eng::ExactCast<eng::Dictionary>(entry)) {
            fn(object);
        } else {
            Warn("an entry of \"%s\" is not an object, skipped", what);
        }
    };
    if (auto* dictionary = eng::ExactCast<eng::Dictionary>(list)) {
        for (const auto& entry : *dictionary) visit(entry.second);
    } else if (auto* array = eng::ExactCast<eng::Array>(list)) {
        for (eng::Ref* entry : *array) visit(entry);
    } else if (list) {
        Warn("\"%s\" is not a list, skipped", what);
    }
}
