#include <string>
#include <string_view>

#include "data/CUserData.h"
#include "network/CNetworkAnalyzer.h"

namespace {

CNetworkAnalyzer::NumberedKey Key(const char* prefix, int n) {
    return CNetworkAnalyzer::NumberedKey(prefix, n);
}

// A two-letter member name as one number, for a switch over a record's names.
constexpr int NameCode(char first, char second) {
    return static_cast<unsigned char>(first) << 8 | static_cast<unsigned char>(second);
}
constexpr int NameCode(const char (&name)[3]) {
    return NameCode(name[0], name[1]);
}

// One pass over the entry's members instead of a search per field (a start-up reply holds well over a
// thousand cards). Each field reads as its getter reads the member; one not sent reads as the getter's
// default.
void ReadCard(const eng::Dictionary* entry, tUserCardOne& card) {
    using A = CNetworkAnalyzer;
    const eng::Ref* id = nullptr;
    const eng::Ref* getTime = nullptr;
    card.mSerial = 0;
    card.mLevel = 0;
    card.mExp = 0;
    card.mSkillLevel = 0;
    card.mPassiveLevel = 0;
    card.mServerDeck.fill(0);
    card.mIsLock = false;
    // Decks 5 to 9 that the entry names itself, by bit.
    unsigned namedDecks = 0;
    for (const auto& [key, value] : *entry) {
        const std::string_view name = key;
        if (name.size() != 2) continue;
        switch (NameCode(name[0], name[1])) {
            case NameCode("so"):
                card.mSerial = A::IntOf(value);
                break;
            case NameCode("id"):
                id = value;
                break;
            case NameCode("lv"):
                card.mLevel = A::IntOf(value);
                break;
            case NameCode("ex"):
                card.mExp = A::IntOf(value);
                break;
            case NameCode("sl"):
                card.mSkillLevel = A::IntOf(value);
                break;
            case NameCode("pa"):
                card.mPassiveLevel = A::IntOf(value);
                break;
            case NameCode("lo"):
                card.mIsLock = A::IntOf(value) != 0;
                break;
            case NameCode("gt"):
                getTime = value;
                break;
            default:
                if (name[0] == 'd' && name[1] >= '0' && name[1] <= '9') {
                    const int deck = name[1] - '0';
                    if (deck < tUserCardOne::kServerDeckNum) {
                        card.mServerDeck[deck] = A::IntOf(value);
                    } else {
                        card.mDeckPos[deck] = A::IntOf(value);
                        namedDecks |= 1u << deck;
                    }
                }
                break;
        }
    }
    // As getString reads it, copied once.
    if (auto* text = eng::ExactCast<eng::String>(id)) {
        card.mCardId = text->getString();
    } else {
        card.mCardId.clear();
    }
    card.mGetTime = A::U32Of(getTime);
    // Decks 5 to 9 repeat the server's five unless the entry names them itself.
    for (int j = 0; j < tUserCardOne::kServerDeckNum; ++j) card.mDeckPos[j] = card.mServerDeck[j];
    for (int j = tUserCardOne::kServerDeckNum; j < tUserCardOne::kDeckNum; ++j) {
        if (!(namedDecks & 1u << j)) card.mDeckPos[j] = card.mServerDeck[j - tUserCardOne::kServerDeckNum];
    }
    card.mIsNew = false;
}

}  // namespace

void CNetworkAnalyzer::AnalyzeCard(const eng::Dictionary* block) {
    tUserCard* cards = tUserCard::Instance();
    if (!cards) return;
    cards->mCardList.clear();
    // The list is sized once from the block: a start-up reply holds well over a thousand cards.
    if (block) cards->mCardList.reserve(block->count());
    ForEachObject(block, "card",
                  [&](const eng::Dictionary* entry) { ReadCard(entry, cards->mCardList.emplace_back()); });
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
