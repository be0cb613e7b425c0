#include <iterator>
#include <string>
#include <string_view>

#include "data/CUserData.h"
#include "network/CNetworkAnalyzer.h"

namespace {

CNetworkAnalyzer::NumberedKey Key(const char* prefix, int n) {
    return CNetworkAnalyzer::NumberedKey(prefix, n);
}

// The deck keys "d0" to "d9": read for every card of the list, so not made afresh each time.
constexpr std::string_view kDeckKey[] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9"};
static_assert(std::size(kDeckKey) == tUserCardOne::kDeckNum);

tUserCardOne ReadCard(const eng::Dictionary* entry) {
    using A = CNetworkAnalyzer;
    tUserCardOne card;
    card.mSerial = A::getInt(entry, "so");
    card.mCardId = A::getString(entry, "id");
    card.mLevel = A::getInt(entry, "lv");
    card.mExp = A::getInt(entry, "ex");
    card.mSkillLevel = A::getInt(entry, "sl");
    card.mPassiveLevel = A::getInt(entry, "pa");
    for (int j = 0; j < tUserCardOne::kServerDeckNum; ++j) {
        card.mServerDeck[j] = A::getInt(entry, kDeckKey[j]);
    }
    card.mIsLock = A::getBool(entry, "lo");
    card.mGetTime = A::getU32(entry, "gt");
    // Decks 5 to 9 repeat the server's five unless the entry names them itself.
    for (int j = 0; j < tUserCardOne::kDeckNum; ++j)
        card.mDeckPos[j] = card.mServerDeck[j % tUserCardOne::kServerDeckNum];
    // "d0" to "d4" were read above (a missing one read as 0 both times).
    for (int j = tUserCardOne::kServerDeckNum; j < tUserCardOne::kDeckNum; ++j) {
        if (entry->hasKey(kDeckKey[j])) card.mDeckPos[j] = A::getInt(entry, kDeckKey[j]);
    }
    card.mIsNew = false;
    return card;
}

}  // namespace

void CNetworkAnalyzer::AnalyzeCard(const eng::Dictionary* block) {
    tUserCard* cards = tUserCard::Instance();
    if (!cards) return;
    cards->mCardList.clear();
    // The list is sized once from the block: a start-up reply holds well over a thousand cards.
    if (block) cards->mCardList.reserve(block->count());
    ForEachObject(block, "card",
                  [&](const eng::Dictionary* entry) { cards->mCardList.push_back(ReadCard(entry)); });
}

void CNetworkAnalyzer::AnalyzeGacha(const eng::Dictionary* block) {
    // "ct" comes with the block and is not kept.
    if (CUserData* data = TSingleton<CUserData>::mpInstance) data->mGacha.mTicketNum = getInt(block, "ty");
}

void CNetworkAnalyzer::AnalyzeGachaReward(const eng::Dictionary* block) {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    if (!data) return;
    std::vector<tRewardData>& list = data->mGacha.mRewardList;
    list.clear();
    ForEachObject(block, "grwd", [&](const eng::Dictionary* entry) {
        tRewardData reward;
        reward.mKind = getInt(entry, "ic");
        reward.mRewardId = getString(entry, "id");
        reward.mNum = getInt(entry, "nu");
        reward.mIsNew = getBool(entry, "ne");
        list.push_back(std::move(reward));
    });
}

void CNetworkAnalyzer::AnalyzeSellReward(const eng::Dictionary* block) {
    tCompositeData* composite = tCompositeData::Instance();
    if (!composite) return;
    composite->mSellRewardList.clear();
    for (const auto& entry : *block) {
        composite->mSellRewardList.push_back({entry.first, getInt(block, entry.first)});
    }
}

void CNetworkAnalyzer::AnalyzeCompositeResult(const eng::Dictionary*) {
    // The block's only value, "ne", is not kept: nothing changes.
}

void CNetworkAnalyzer::AnalyzeLibrary(const eng::Dictionary* block) {
    tUserLibrary* library = tUserLibrary::Instance();
    if (!library) return;
    library->Clear();
    const int32_t words = getInt(block, "ma");
    if (words > tUserLibrary::kWordNum)
        Warn("\"lib\" names %d words; only %d are kept", words, tUserLibrary::kWordNum);
    for (int i = 0; i < words && i < tUserLibrary::kWordNum; ++i)
        library->mFlag[i] = getU32(block, Key("f", i));
}

void CNetworkAnalyzer::AnalyzeCompositeLvResult(const eng::Dictionary* block) {
    // "ex" comes with the block and is not kept.
    if (tCompositeData* composite = tCompositeData::Instance())
        composite->mPowerUpResult = getInt(block, "st");
}
