// The two makers of a battle side: the player's ship with the chosen decks and helper, and the enemy of
// a wave (a monster, or a rival's ship and deck in friendship battles and duels). Sides without an enemy
// row of their own (the player, a rival) get one made in memory, laid out as the master tables are.
#include "battle/tShipCreate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "app/CGameTool.h"
#include "battle/CBattleCalc.h"
#include "data/MasterTableLayout.h"
#include "data/tDuelRivalListData.h"
#include "data/tFriendListData.h"
#include "data/tQuestGameData.h"
#include "data/tQuestParam.h"
#include "data/tUserCard.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "menu/card/CAppCharaCardDeckUtil.h"

namespace {

constexpr const char* kLogTag = "tShipCreate";
// Scale of a ship as made; the ship reads it.
constexpr float kMadeScale = 0.25f;
// The player's hull is lost once this percentage of its area is gone.
constexpr float kPlayerConditionPercent = 80.0f;
constexpr const char* kPlayerRecordId = "player";
constexpr const char* kSideFigureId = "pl99001";
// The helper's card when the chosen helper is not known.
constexpr const char* kDefaultHelperCard = "cd0235";
constexpr unsigned kEnemyTypeFriendship = 5;
constexpr unsigned kEnemyTypeDuel = 8;

// An enemy row made in memory: the bytes of one row of the enemy table and room for its texts, which
// the row reaches by offsets from each field (as a loaded table does).
class CSideRow {
public:
    static constexpr size_t kTextRoom = 48;

    // A copy of `source` (zeros without one); texts longer than the room are cut (logged).
    void Build(const tEnemyParam* source) {
        std::memset(mBytes.data(), 0, mBytes.size());
        std::memset(mTexts.data(), 0, sizeof mTexts);
        if (source) std::memcpy(mBytes.data(), source->Bytes(), tEnemyParam::kRowSize);
        size_t slot = 0;
        for (const tMasterFieldLayout& field : GetMasterTableLayout(eMasterTable::kEnemy1).mFields) {
            if (field.mType != eMasterFieldType::kText) continue;
            for (uint16_t i = 0; i < field.mRepeat; ++i) {
                const size_t offset = field.mOffset + i * field.mStride;
                const char* text = source ? RParserImage::ResolveText(source->Bytes() + offset) : nullptr;
                mSlots[slot] = offset;
                SetTextAt(slot++, text);
            }
        }
    }
    void SetText(size_t offset, const char* text) {
        for (size_t slot = 0; slot < kTextFields; ++slot) {
            if (mSlots[slot] == offset) SetTextAt(slot, text);
        }
    }
    template <class V>
    void Set(size_t offset, V value) {
        std::memcpy(mBytes.data() + offset, &value, sizeof value);
    }
    const tEnemyParam* Row() const { return reinterpret_cast<const tEnemyParam*>(mBytes.data()); }

private:
    static constexpr size_t kTextFields = 11;

    void SetTextAt(size_t slot, const char* text) {
        char* room = mTexts[slot].data();
        int32_t relative = 0;
        if (text) {
            if (std::strlen(text) >= kTextRoom)
                eng::LogTagged(eng::LogLevel::Warning, kLogTag, "text cut: %s", text);
            std::strncpy(room, text, kTextRoom - 1);
            room[kTextRoom - 1] = '\0';
            relative = static_cast<int32_t>(reinterpret_cast<const unsigned char*>(room) -
                                            (mBytes.data() + mSlots[slot]));
        }
        std::memcpy(mBytes.data() + mSlots[slot], &relative, sizeof relative);
    }

    alignas(8) std::array<unsigned char, tEnemyParam::kRowSize> mBytes{};
    std::array<std::array<char, kTextRoom>, kTextFields> mTexts{};
    std::array<size_t, kTextFields> mSlots{};
};

// Field offsets of the enemy row the makers change.
constexpr size_t kFieldId = 0;
constexpr size_t kFieldType = 8;
constexpr size_t kFieldElement = 16;
constexpr size_t kFieldLayout = 24;
constexpr size_t kFieldCondition = 28;
constexpr size_t kFieldCard0 = 60;

// One row for the player and one per ring entry for rivals: they live as long as the program, so the
// records the slots and ships copy stay valid for the whole battle.
CSideRow& PlayerRow() {
    static CSideRow row;
    return row;
}
CSideRow& RivalRow(int wave) {
    static std::array<CSideRow, tQuestParam::kNumWaves> rows;
    return rows[static_cast<size_t>(wave) % rows.size()];
}

tCardParamEx MakeCard(const char* id, int32_t level, int32_t skillLevel, int32_t passiveLevel) {
    tCardParamEx card;
    card.mParam = tCardParam::Find(id);
    if (!card.mParam && id && *id)
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "card %s has no master row", id);
    card.mLevel = static_cast<unsigned>(std::max(level, 0));
    card.mSkillLevel = static_cast<uint16_t>(std::clamp(skillLevel, 0, 0xFFFF));
    card.mPassiveLevel = static_cast<uint8_t>(std::clamp(passiveLevel, 0, 0xFF));
    card.mElement = -1;
    return card;
}

// A deck of fewer than five cards leaves its other slots at the record's "no entry": no card.
bool IsCard(const tUserCardOne& slot) {
    return !slot.mCardId.empty() && slot.mCardId != tUserCardOne::kNoEntry;
}

tCardParamEx MakeCard(const tUserCardOne& owned) {
    return MakeCard(owned.mCardId.c_str(), owned.mLevel, owned.mSkillLevel, owned.mPassiveLevel);
}

unsigned FirstEnemyType(const tQuestParam* quest) {
    const tEnemyParam* first = quest ? quest->pEnemy(0) : nullptr;
    return first ? first->Type() : 0;
}

const tUserShipOne* RivalShip(const tQuestPCEnemy& rival) {
    if (const tUserShipOne* deck = rival.mShip.Find(0)) return deck;
    return rival.mShip.mShipList.empty() ? nullptr : &rival.mShip.mShipList.front();
}

}  // namespace

void tShipCreate::Clear() {
    // Empty cards carry element override -1 of their own.
    *this = tShipCreate();
    mScale = kMadeScale;
    mChainRate = 0.0f;
}

eng::Point tShipCreate::CalcPosition(bool player, float distance) {
    constexpr float kLowering = -230.0f;
    return eng::Point(player ? -distance / 2.0f : distance / 2.0f, kLowering);
}

tShipCreate tShipCreate::CreatePlayerParam(eng::Node* mapNode, const eng::Point& mapCentre,
                                           const tQuestParam* quest) {
    constexpr float kMakeDistance = 430.0f;
    tShipCreate made;
    made.Clear();
    made.mIsPlayer = true;
    if (const tUserStatus* status = tUserStatus::Instance()) made.mChainRate = status->mShipParamRate;
    made.mPosition = mapCentre + CalcPosition(true, kMakeDistance);
    made.mMapNode = mapNode;
    made.mQuest = quest;
    made.mMapId = quest ? quest->MapId() : nullptr;
    const tUserShip* ships = tUserShip::Instance();
    made.mShipDeck = ships ? ships->Find(CGameTool::MenuData::UseShipDeck()) : nullptr;
    if (!made.mShipDeck) eng::LogTagged(eng::LogLevel::Error, kLogTag, "the chosen ship deck does not exist");

    int32_t hp = 0, hard = 0, element = 0;
    if (made.mShipDeck) made.mShipDeck->Culc(&hp, &hard, &element);
    CSideRow& row = PlayerRow();
    row.Build(nullptr);
    row.SetText(kFieldId, kPlayerRecordId);
    row.SetText(kFieldLayout, kSideFigureId);
    row.Set<uint32_t>(kFieldType, 0);
    row.Set<int32_t>(kFieldElement, element);
    row.Set<float>(kFieldCondition, kPlayerConditionPercent);
    made.mEnemy = tEnemyParamEx();
    made.mEnemy.mParam = row.Row();
    made.mEnemy.mHp = static_cast<uint32_t>(std::max(hp, 0));
    made.mEnemy.mDefence = static_cast<uint32_t>(std::max(hard, 0));

    const unsigned firstType = FirstEnemyType(quest);
    CAppCharaCardDeckUtil decks(tUserCard::Instance());
    if (const CAppCharaCardDeckUtil::tDeckOne* deck = decks.GetDeckData(CGameTool::MenuData::UseCardDeck())) {
        const tDuelRivalListData* duel = tDuelRivalListData::Instance();
        if (firstType == kEnemyTypeDuel && duel && duel->mTargetElement != 0) {
            const CAppCharaCardDeckUtil::tConvertDeck converted = CAppCharaCardDeckUtil::ConvertDeckByElement(
                *deck, static_cast<nElement>(duel->mTargetElement), nullptr, nullptr);
            for (const tUserCardOne& card : converted.mCard) {
                if (IsCard(card)) made.mCards.Add(MakeCard(card));
            }
        } else {
            for (const tUserCardOne* card : deck->mCard) {
                if (card) made.mCards.Add(MakeCard(*card));
            }
        }
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the chosen card deck does not exist");
    }

    if (firstType != kEnemyTypeFriendship && firstType != kEnemyTypeDuel) {
        const tQuestGameData* session = tQuestGameData::Instance();
        const tFriendListData* friends = tFriendListData::Instance();
        const tFriendListOne* helper =
            session && friends && !session->mHelperId.empty() ? friends->Find(session->mHelperId) : nullptr;
        made.mCards.Add(helper ? MakeCard(helper->mLeaderCardId.c_str(), helper->mLeaderCardLevel,
                                          helper->mLeaderSkillLevel, helper->mLeaderPassiveLevel)
                               : MakeCard(kDefaultHelperCard, 1, 1, 0));
    }
    return made;
}

tShipCreate tShipCreate::CreateEnemyParam(eng::Node* mapNode, const eng::Point& mapCentre,
                                          const tQuestParam* quest, int wave, int rank) {
    constexpr float kMakeDistance = 430.0f;
    tShipCreate made;
    made.Clear();
    if (quest) made.mEnemy = quest->Enemy(wave, static_cast<unsigned>(std::max(rank, 0)));
    made.mMapId = quest ? quest->MapId() : nullptr;
    made.mPosition = mapCentre + CalcPosition(false, kMakeDistance);
    made.mMapNode = mapNode;
    made.mQuest = quest;

    const unsigned type = made.mEnemy.mParam ? made.mEnemy.mParam->Type() : 0;
    if (type != kEnemyTypeFriendship && type != kEnemyTypeDuel) {
        made.mCards = made.mEnemy.CardS();
        return made;
    }
    const tQuestGameData* session = tQuestGameData::Instance();
    if (!session || session->mPCEnemyList.empty()) {
        // The quest start names the rival; without one the wave is fought as the bare record.
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "wave %d needs a rival but the quest has none", wave);
        return made;
    }
    const tQuestPCEnemy& rival = session->mPCEnemyList.front();
    for (const tUserCardOne& card : rival.mCardList) {
        if (IsCard(card)) made.mCards.Add(MakeCard(card));
    }
    if (type == kEnemyTypeFriendship && made.mCards.Num() > 0) {
        tCardParamEx special = made.mCards[0];
        special.mBulletFlag = 1;
        made.mCards.Add(special);
    }
    made.mChainRate = rival.mShipParamRate;
    made.mShipBaseId = rival.mShipBaseId.c_str();
    made.mShipDeck = RivalShip(rival);

    int32_t hp = 0, hard = 0, element = 0;
    if (made.mShipDeck) made.mShipDeck->Culc(&hp, &hard, &element);
    CSideRow& row = RivalRow(wave);
    row.Build(made.mEnemy.mParam);
    row.SetText(kFieldLayout, kSideFigureId);
    row.Set<uint32_t>(kFieldType, type);
    row.Set<int32_t>(kFieldElement, element);
    row.SetText(kFieldCard0,
                made.mCards.Num() > 0 && made.mCards[0].mParam ? made.mCards[0].mParam->Id() : nullptr);
    made.mEnemy.mParam = row.Row();
    made.mEnemy.mHp = static_cast<uint32_t>(std::max(hp, 0));
    made.mEnemy.mDefence = static_cast<uint32_t>(std::max(hard, 0));
    float rate = 0.0f;
    if (type == kEnemyTypeDuel && CBattleCalc::DuelShipDefenceUpRate(0, &rate)) {
        made.mEnemy.mDefenceRate = std::bit_cast<uint32_t>(rate);
    }
    return made;
}
