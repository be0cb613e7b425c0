// Enemy-player blocks of a reply: the enemy players of a quest ("qpe") and the ship and cards of one
// duel rival ("pve"), completed in place.
#include "data/CUserData.h"
#include "network/CNetworkAnalyzer.h"

namespace {

using A = CNetworkAnalyzer;

// Fills card slots 0, 1, ... from "ca"; entries after the fifth are dropped with a logged warning.
// Each filled card is its slot's serial and sits at that position in every deck.
void ReadCards(const eng::Dictionary* owner, tQuestPCEnemy& enemy) {
    int slot = 0;
    A::ForEachObject(A::getDictionary(owner, "ca"), "ca", [&](const eng::Dictionary* entry) {
        if (slot >= tQuestPCEnemy::kCardNum) {
            if (slot == tQuestPCEnemy::kCardNum) {
                A::Warn("an enemy player lists more than %d cards; the rest are dropped",
                        tQuestPCEnemy::kCardNum);
            }
            ++slot;
            return;
        }
        tUserCardOne& card = enemy.mCardList[slot];
        card.mCardId = A::getString(entry, "id");
        card.mLevel = A::getInt(entry, "lv");
        card.mSkillLevel = A::getInt(entry, "sl");
        card.mPassiveLevel = A::getInt(entry, "pl");
        card.mSerial = slot;
        card.mServerDeck.fill(slot);
        ++slot;
    });
}

void ReadShip(const eng::Dictionary* owner, tQuestPCEnemy& enemy) {
    const eng::Ref* ship = A::getDictionary(owner, "sh");
    if (!ship) return;
    if (auto* decks = dynamic_cast<const eng::Dictionary*>(ship)) {
        A::AnalyzeData_Ship(decks, enemy.mShip.mShipList);
    } else {
        A::Warn("\"sh\" of an enemy player is not an object, skipped");
    }
}

}  // namespace

void CNetworkAnalyzer::AnalyzeQuestPCEnemy(const eng::Dictionary* block) {
    tQuestGameData* session = tQuestGameData::Instance();
    if (!session) return;
    session->mPCEnemyList.clear();
    ForEachObject(block, "qpe", [&](const eng::Dictionary* entry) {
        tQuestPCEnemy enemy;
        enemy.mUserId = getString(entry, "id");
        enemy.mName = getString(entry, "na");
        enemy.mLevel = getInt(entry, "lv");
        enemy.mShipBaseId = getString(entry, "sb");
        ReadCards(entry, enemy);
        ReadShip(entry, enemy);
        session->mPCEnemyList.push_back(std::move(enemy));
    });
}

void CNetworkAnalyzer::AnalyzePvpEnemy(const eng::Dictionary* block) {
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!duel || !block) return;
    const std::string id = getString(block, "id");
    const uint32_t time = getU32(block, "lt");
    tDuelRivalListOne* rival =
        time != 0 ? tDuelRivalListData::DefenceRivalFind(duel->mDefenceList, id, static_cast<int32_t>(time))
                  : tDuelRivalListData::DuelRivalFind(duel->mAttackList, id);
    if (!rival) return;
    tQuestPCEnemy& enemy = rival->mEnemy;
    enemy.mShipBaseId = getString(block, "sb");
    enemy.mShipParamRate = getFloat(block, "cr");
    ReadCards(block, enemy);
    // A second look at the same rival would otherwise stack its decks twice.
    enemy.mShip.mShipList.clear();
    ReadShip(block, enemy);
    enemy.mUserId = rival->mFriend.mUserId;
    enemy.mName = rival->mFriend.mName;
    enemy.mLevel = rival->mFriend.mLevel;
}
