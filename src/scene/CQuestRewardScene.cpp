/*
 * Hosts the quest result screen and, before it, the request that reports the quest's end. On
 * success the request reads the finished quest, the decks in use and the balances from the player
 * data, turns them into analytics events and then lets the base move on to the result scene named
 * in the key table. Without player data the events are skipped and the base still runs.
 */
#include "scene/CQuestRewardScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CGameTool.h"
#include "bridge/C5Rocks.h"
#include "bridge/CRec.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "menu/card/CAppCharaCardDeckUtil.h"
#include "menu/quest/CMenuRankList.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneCatalogue.h"

namespace {

// kCategoryQuest carries the clear event with its rank text; kCategoryQuestClear carries the three
// figures for attack, defence and turns.
constexpr const char* kCategoryQuest = "クエスト";
constexpr const char* kEventClear = "クリア";
constexpr const char* kCategoryQuestClear = "クエストクリア";
constexpr const char* kEventAttack = "攻撃力";
constexpr const char* kEventDefence = "防御力";
constexpr const char* kEventTurns = "ターン数";

const CSceneFactoryMethod kQuestRewardScenes[] = {
    {CQuestRewardScene::kSceneKey, &ISceneFactoryMethod<CQuestRewardScene>, CSceneFactoryMethod::kInTable},
    {CQuestRewardNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CQuestRewardNetworkScene, CNetworkManager::kQuestEnd,
                                 CQuestRewardScene::kSceneKey>,
     CSceneFactoryMethod::kInTable},
};

// The largest value, 4294967295, has ten digits, so with the terminator it fits the 16 bytes.
std::string Decimal(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return text;
}

// The clamp must precede the cast: -1 cast directly would become 4294967295.
uint32_t NonNegative(int32_t value) {
    return static_cast<uint32_t>(std::max(value, 0));
}

}  // namespace

CSceneCatalogue::Table QuestRewardSceneTable() {
    return kQuestRewardScenes;
}

// The base's result is dropped and true is returned even when hosting the screen failed.
bool CQuestRewardScene::Initialize(eng::Ref* param) {
    THostScene::Initialize(param);
    // The icon changes whether or not the result screen could be made.
    if (CRecST* rec = CRecST::mpInstance) rec->changeRecIcon(CRec::kIconReward);
    return true;
}

// Attacks of 1000, 2000 and 3000 with two empty slots sum to 6000 and give 1200, not 2000. A deck
// number without a deck gives 0.
uint32_t CQuestRewardNetworkScene::AverageDeckAttack(int32_t deckNo) {
    CAppCharaCardDeckUtil decks(tUserCard::Instance());
    const CAppCharaCardDeckUtil::tDeckOne* deck = decks.GetDeckData(deckNo);
    // Summed in 64 bits so that large attacks do not wrap before the division.
    uint64_t sum = 0;
    if (deck) {
        for (const tUserCardOne* card : deck->mCard) {
            if (!card) continue;
            const tCardParam* param = tCardParam::Find(card->mCardId.c_str());
            if (param) sum += param->Attack(NonNegative(card->mLevel));
        }
    }
    return static_cast<uint32_t>(sum / kDeckSlots);
}

void CQuestRewardNetworkScene::NetworkSuccess() {
    if (CUserData* user = TSingleton<CUserData>::mpInstance) {
        const tQuestGameData& quest = user->mQuestGame;
        // Borrowed from the player data's string, so mQuestId must stay unchanged until the last
        // event is sent.
        const char* questId = quest.mQuestId.c_str();
        C5Rocks::userGoldCohort(NonNegative(user->mStatus.mMoney));
        C5Rocks::trackEvent(kCategoryQuest, kEventClear, questId, CMenuRankList::GetLevelText(quest.mRank));

        const uint32_t attack = AverageDeckAttack(CGameTool::MenuData::UseCardDeck());
        // The average is sent as a band text, not as the number. The temporary string lives until
        // trackEvent returns, which keeps its c_str() valid for the call.
        C5Rocks::trackEvent(kCategoryQuestClear, kEventAttack, questId,
                            C5Rocks::getGroup(kAttackGroupTop, kAttackGroupStep, attack).c_str());

        // Starts at 0 and is filled through Culc's out-pointer; the other two results are not
        // requested.
        int32_t hardness = 0;
        user->mShip.Culc(CGameTool::MenuData::UseShipDeck(), nullptr, &hardness, nullptr);
        C5Rocks::trackEvent(kCategoryQuestClear, kEventDefence, questId,
                            Decimal(static_cast<uint32_t>(hardness)).c_str());
        C5Rocks::trackEvent(kCategoryQuestClear, kEventTurns, questId, Decimal(quest.mTurnNum).c_str());
        C5Rocks::userGemCohort(NonNegative(user->GetGem()));
    }
    CNetworkSceneBase::NetworkSuccess();
}
