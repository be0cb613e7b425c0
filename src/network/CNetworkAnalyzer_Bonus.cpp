/*
 * Fills the login bonus, present box, present result and trade data from blocks of a server reply.
 * Each Analyze method looks up the shared object it writes to and returns without a change when
 * there is none. Otherwise it empties the lists it owns, or has the object reset them, before
 * reading, so a block replaces what an earlier one left. Entries are then turned into records one
 * by one, with ReadBonus and ReadTrade shared wherever two places use the same entry layout.
 */
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "data/CUserData.h"
#include "engine/base/Value.h"
#include "network/CNetworkAnalyzer.h"

namespace {

using A = CNetworkAnalyzer;

// Used for both the plain bonus list and the per-type calendars, so a change to these member names
// affects both.
tUserLoginBonusOne ReadBonus(const eng::Dictionary* entry) {
    tUserLoginBonusOne bonus;
    bonus.mBonusId = A::getString(entry, "id");
    bonus.mNum = A::getInt(entry, "nu");
    bonus.mType = A::getInt(entry, "ty");
    bonus.mDay = A::getInt(entry, "da");
    return bonus;
}

tUserMedelOne ReadTrade(const eng::Dictionary* entry) {
    tUserMedelOne trade;
    trade.mEventId = A::getString(entry, "te");
    trade.mTradeType = A::getString(entry, "tt");
    trade.mTradeItemId = A::getString(entry, "ii");
    trade.mExchangeNum = A::getInt(entry, "ex");
    return trade;
}

// The index of a key written as prefix + "%d" with a non-negative number; -1 for any other key.
int KeyIndex(const std::string& key, char prefix) {
    // The shortest key accepted is the prefix and one digit, such as "l0"; this also makes key[1]
    // below valid to read.
    if (key.size() < 2 || key[0] != prefix) return -1;
    // "%d" never writes a leading zero or a sign.
    if (key[1] == '0' && key.size() > 2) return -1;
    int index = -1;
    const char* first = key.data() + 1;
    const char* last = key.data() + key.size();
    auto [end, error] = std::from_chars(first, last, index);
    // All three checks matter: "ln" has no digits and gives an error, as does a number too big for
    // int; "l12x" stops before the end; "l-3" parses as -3, since from_chars takes a minus sign.
    // "l12" passes and gives 12.
    if (error != std::errc() || end != last || index < 0) return -1;
    return index;
}

}  // namespace

void CNetworkAnalyzer::AnalyzeLoginBonus(const eng::Dictionary* block) {
    tUserLoginBonus* bonus = tUserLoginBonus::Instance();
    if (!bonus) return;
    bonus->mBonusList.clear();
    ForEachObject(block, "lgb",
                  [&](const eng::Dictionary* entry) { bonus->mBonusList.push_back(ReadBonus(entry)); });
}

// For type 0 the day is read from "ty0da" and the calendar from "ty0". The two are independent, so
// a type may have one without the other.
void CNetworkAnalyzer::AnalyzeLoginBonusList(const eng::Dictionary* block) {
    tUserLoginBonusList* calendars = tUserLoginBonusList::Instance();
    if (!calendars) return;
    // The loops below only overwrite days that were sent and append to the lists, so the old
    // contents have to be dropped here.
    calendars->ResetBonusList();
    for (int t = 0; t < tUserLoginBonusOne::kBonusTypeNum; ++t) {
        const std::string key = "ty" + std::to_string(t) + "da";
        if (block->hasKey(key)) calendars->mDays[t] = getInt(block, key);
    }
    for (int t = 0; t < tUserLoginBonusOne::kBonusTypeNum; ++t) {
        const std::string key = "ty" + std::to_string(t);
        const eng::Ref* calendar = getDictionary(block, key);
        if (!calendar) continue;
        ForEachObject(calendar, "lgbl", [&](const eng::Dictionary* entry) {
            calendars->mBonusList[t].push_back(ReadBonus(entry));
        });
    }
}

void CNetworkAnalyzer::AnalyzePresentBox(const eng::Dictionary* block) {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    if (!data) return;
    data->mPresentList.clear();
    const eng::Ref* list = getDictionary(block, "li");
    // "ct" only decides whether the list is read at all; it does not limit how many entries are
    // taken. The old presents are already cleared, so a count of zero leaves the box empty.
    if (getInt(block, "ct") <= 0 || !list) return;
    ForEachObject(list, "pre", [&](const eng::Dictionary* entry) {
        tPresentDataOne present;
        present.mPresentId = getString(entry, "id");
        present.mText = getString(entry, "tx");
        present.mTime = getU32(entry, "st");
        present.mItemId = getString(entry, "it");
        present.mNum = getInt(entry, "in");
        data->mPresentList.push_back(std::move(present));
    });
}

void CNetworkAnalyzer::AnalyzePresentResult(const eng::Dictionary* block) {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    if (!data) return;
    // Stored as sent, before any check, so it can differ from the size of mPresentResultList when
    // the list is absent or has another length.
    data->mPresentResultCount = getInt(block, "ct");
    data->mPresentResultList.clear();
    const eng::Ref* list = getDictionary(block, "list");
    if (data->mPresentResultCount <= 0 || !list) return;
    auto text = [](const eng::Ref* value) {
        // dynamic_cast yields null for a null pointer as well as for another type, so either adds
        // an empty string and the entry still takes its place in the list.
        auto* string = dynamic_cast<const eng::String*>(value);
        return string ? string->getString() : std::string();
    };
    // The list may arrive as an object or as an array. For an object only the values are kept and
    // the keys are ignored.
    if (auto* dictionary = dynamic_cast<const eng::Dictionary*>(list)) {
        for (const auto& entry : *dictionary) data->mPresentResultList.push_back(text(entry.second));
    } else if (auto* array = dynamic_cast<const eng::Array*>(list)) {
        for (const eng::Ref* entry : *array) data->mPresentResultList.push_back(text(entry));
    } else {
        Warn("\"list\" of \"prlt\" is not a list, skipped");
    }
}

void CNetworkAnalyzer::AnalyzeMedal(const eng::Dictionary* block) {
    tUserMedelList* medals = tUserMedelList::Instance();
    if (!medals) return;
    medals->mMedelList.clear();
    const int32_t count = getInt(block, "ln");
    // The trades "l0" .. "l<count - 1>" that are present, in index order. Taken from the keys present
    // rather than by trying every index, so a huge count cannot stall the walk.
    std::vector<std::pair<int, const eng::Dictionary*>> trades;
    for (const auto& entry : *block) {
        const int index = KeyIndex(entry.first, 'l');
        // With "ln" = 3 and the keys "l0", "l2" and "l5", the first two are kept and "l5" is
        // dropped. A count of zero or less keeps none.
        if (index < 0 || index >= count) continue;
        if (auto* trade = dynamic_cast<const eng::Dictionary*>(entry.second))
            trades.emplace_back(index, trade);
    }
    // The order of the block's keys need not be numeric: as text, "l10" comes before "l2".
    std::stable_sort(trades.begin(), trades.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& trade : trades) medals->mMedelList.push_back(ReadTrade(trade.second));
    // "r0" has the layout of a trade but is kept apart from the list. When it is absent or not an
    // object, mResult is left as it was.
    if (auto* result = dynamic_cast<const eng::Dictionary*>(getDictionary(block, "r0"))) {
        medals->mResult = ReadTrade(result);
    }
}
