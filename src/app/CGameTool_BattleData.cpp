// The book of the battle being played, kept in the quest session and the battle temporaries: stars,
// scratched money and boxes, island treasure, the stars a quest can give, and the power figures the
// battle-start request sends.
#include <algorithm>
#include <bit>

#include "app/CGameTool.h"
#include "data/CUserData.h"
#include "data/tBattleTemp.h"
#include "data/tCardParam.h"
#include "data/tEnemyParam.h"
#include "data/tMapParam.h"
#include "data/tQuestParam.h"
#include "engine/base/Log.h"
#include "menu/card/CAppCharaCardDeckUtil.h"

namespace {

constexpr const char* kLogTag = "CGameTool";
// Width of one island's treasure word. AddIslandTreasure checks its bit number against this,
// because shifting a 32-bit value by 32 or more is undefined.
constexpr int kMaskBits = 32;
// Enemy types whose quests give no stars: friendship battles and duels.
constexpr unsigned kEnemyTypeFriend = 5;
constexpr unsigned kEnemyTypeDuel = 8;
// The kind ScratchBox reports for a slot whose enemy row is not found.
constexpr int kDefaultScratchBox = 2;

tQuestGameData* Session() {
    return tQuestGameData::Instance();
}

// Looks the quest up again by the session's id on each call, so it follows a change of mQuestId.
// Callers have to cope with null.
const tQuestParam* SessionQuest() {
    const tQuestGameData* session = Session();
    return session ? tQuestParam::Find(session->mQuestId.c_str()) : nullptr;
}

// Range check for the session arrays that hold one entry per enemy slot.
bool IsSlot(int n) {
    return n >= 0 && n < CGameTool::BattleData::kSlotNum;
}

}  // namespace

// Resets the star result and the island figures, then records the player's state before the
// battle. The scratch counts and the enemy box counts in the session are not touched here.
void CGameTool::BattleData::Begin() {
    tQuestGameData* session = Session();
    if (session) {
        session->mIsAllStar = false;
        session->mMissingStar = -1;
        session->mIslandTreasureBit.fill(0);
        session->mIslandMoney = 0;
    }
    tBattleTemp* temp = tBattleTemp::Instance();
    // Has to come before the level, experience and clear flag are stored, since those live in the
    // same temporaries.
    temp->Clear();
    if (const tUserStatus* status = tUserStatus::Instance()) {
        temp->mBeforeLevel = status->mLevel;
        temp->mBeforeExp = status->mExp;
    }
    const tMapListData* maps = tMapListData::Instance();
    // Asked at the start, so it tells whether the quest had been cleared before this battle. It is
    // false without a session or a map list.
    temp->mIsQuestClear = session && maps && maps->IsClearMap(session->mQuestId);
}

// Adds exactly one star per call; the argument has no effect on the count.
void CGameTool::BattleData::AddStar(int) {
    ++tBattleTemp::Instance()->mStarNum;
}
int32_t CGameTool::BattleData::NumStar() {
    return tBattleTemp::Instance()->mStarNum;
}
int32_t CGameTool::BattleData::BeforeLevel() {
    return tBattleTemp::Instance()->mBeforeLevel;
}
int32_t CGameTool::BattleData::BeforeExp() {
    return tBattleTemp::Instance()->mBeforeExp;
}
bool CGameTool::BattleData::IsQuestClear() {
    return tBattleTemp::Instance()->mIsQuestClear;
}
float CGameTool::BattleData::RemainHpRate() {
    return tBattleTemp::Instance()->mRemainHpRate;
}
void CGameTool::BattleData::SetMoney(int slot, float factor) {
    tBattleTemp::Instance()->SetMoney(slot, factor);
}

int32_t CGameTool::BattleData::IslandMoney() {
    const tQuestGameData* session = Session();
    return session ? session->mIslandMoney : 0;
}

void CGameTool::BattleData::AddIslandTreasure(int island, int t) {
    tQuestGameData* session = Session();
    if (!session || island < 0 || island >= tQuestGameData::kIslandRowNum || t < 0 || t >= kMaskBits) return;
    // One bit per treasure, so reporting the same one twice still counts as one box in NumBox.
    // Treasure 3, for example, sets 0x8.
    session->mIslandTreasureBit[island] |= 1u << t;
}

// Counts one hit on the enemy slot n; a slot out of range is ignored.
void CGameTool::BattleData::AddScratchMoney(int n) {
    if (tQuestGameData* session = Session(); session && IsSlot(n)) ++session->mScratchMoneyNum[n];
}

void CGameTool::BattleData::AddScratchTreasure(int n) {
    if (tQuestGameData* session = Session(); session && IsSlot(n)) ++session->mScratchBoxNum[n];
}

int32_t CGameTool::BattleData::RoundBox(int n) {
    const tQuestGameData* session = Session();
    return session && IsSlot(n) ? session->mEnemyBoxNum[n] : 0;
}

// The arguments come slot first, but the table is indexed by island first. Either index out of
// range gives 0.
int32_t CGameTool::BattleData::LandTreasureBox(int slot, int island) {
    const tQuestGameData* session = Session();
    if (!session || island < 0 || island >= tQuestGameData::kIslandRowNum || slot < 0 ||
        slot >= tQuestGameData::kIslandBoxNum) {
        return 0;
    }
    return session->mIslandBox[island][slot];
}

void CGameTool::BattleData::SetBattleRank(int32_t rank) {
    if (tQuestGameData* session = Session()) session->mBattleRank = rank;
}

// Counts the boxes won up to a wave: island treasures, enemy slots that hold a box, and scratched
// boxes. The wave limits only the enemy slots. A slot adds one however many boxes it holds, while
// scratched boxes are added in full.
int32_t CGameTool::BattleData::NumBox(int wave, bool inclusive) {
    const tQuestGameData* session = Session();
    if (!session) return 0;
    const tQuestParam* quest = SessionQuest();
    const int64_t enemies = quest ? quest->NumEnemy() : 0;
    // A negative wave means every enemy. With inclusive set, wave 2 covers slots 0, 1 and 2, and
    // without it slots 0 and 1.
    int64_t n = wave < 0 ? enemies : static_cast<int64_t>(wave) + (inclusive ? 1 : 0);
    // Keeps the loop inside both the quest's enemies and mEnemyBoxNum: wave 9 of a quest with 5
    // enemies stops at 5. Without a quest, n is at most 0 and no slot is counted.
    n = std::min<int64_t>({n, enemies, kSlotNum});
    int64_t boxes =
        std::popcount(session->mIslandTreasureBit[0]) + std::popcount(session->mIslandTreasureBit[1]);
    for (int64_t i = 0; i < n; ++i) {
        if (session->mEnemyBoxNum[i] != 0) ++boxes;
    }
    for (uint32_t scratched : session->mScratchBoxNum) boxes += scratched;
    return static_cast<int32_t>(std::min<int64_t>(boxes, INT32_MAX));
}

// Lists one entry per scratched box, holding its kind, in slot order. Counts of 2, 0 and 1 give
// the first enemy's kind twice and then the third's once.
std::vector<int> CGameTool::BattleData::ScratchBox() {
    std::vector<int> kinds;
    const tQuestGameData* session = Session();
    const tQuestParam* quest = SessionQuest();
    if (!session || !quest) return kinds;
    // The slot limit keeps the index inside mScratchBoxNum when a quest has more enemies than
    // slots.
    const unsigned enemies = std::min<unsigned>(quest->NumEnemy(), kSlotNum);
    for (unsigned i = 0; i < enemies; ++i) {
        const tEnemyParam* enemy = quest->pEnemy(static_cast<int>(i));
        const int kind = enemy ? enemy->ScratchTreasureBox() : kDefaultScratchBox;
        kinds.insert(kinds.end(), session->mScratchBoxNum[i], kind);
    }
    return kinds;
}

// One star per enemy of the quest. The result is 0 for the map's sixth quest, during the tutorial,
// for friendship battles and duels, and when the session or quest is not found. End takes 0 to
// mean that stars do not apply.
int32_t CGameTool::BattleData::MaxStar() {
    const tQuestGameData* session = Session();
    if (!session) return 0;
    const tMapParam* map = tMapParam::Find(session->mMapId.c_str());
    const char* sixth = map ? map->SixthQuestId() : nullptr;
    if (sixth && session->mQuestId == sixth) return 0;
    if (Data::IsTutorial()) return 0;
    const tQuestParam* quest = SessionQuest();
    if (!quest) return 0;
    // The first enemy alone decides whether the whole quest counts as a friendship battle or a
    // duel.
    if (const tEnemyParam* first = quest->pEnemy(0)) {
        if (first->Type() == kEnemyTypeFriend || first->Type() == kEnemyTypeDuel) return 0;
    }
    return static_cast<int32_t>(std::min<unsigned>(quest->NumEnemy(), INT32_MAX));
}

// Settles the star result in the session and returns the maximum. It reads the count kept by
// AddStar, so it has to run after the last star and before the next Begin clears the temporaries.
int32_t CGameTool::BattleData::End() {
    tQuestGameData* session = Session();
    if (!session) return 0;
    session->mIsAllStar = false;
    session->mMissingStar = -1;
    const int32_t max = MaxStar();
    // Leaves the neutral result set just above, not all stars and -1 missing. Going on would make
    // 0 stars of 0 count as complete.
    if (max == 0) return max;
    const int32_t stars = tBattleTemp::Instance()->mStarNum;
    session->mIsAllStar = static_cast<uint32_t>(stars) >= static_cast<uint32_t>(max);
    // With a maximum of 5 and 3 stars won, mIsAllStar is false and 2 are missing.
    session->mMissingStar = max - stars;
    return max;
}

bool CGameTool::BattleData::AlreadyCompleteStar() {
    const tQuestGameData* session = Session();
    const tMapListData* maps = tMapListData::Instance();
    // The rank is tested before its cast to unsigned below, where -1 would turn into 4294967295.
    if (!session || !maps || session->mRank < 0) return false;
    const tQuestRankOne* rank =
        maps->FindQuestRank(session->mMapId, session->mQuestId, static_cast<uint32_t>(session->mRank));
    return rank && rank->mIsStarComplete;
}

// Each output may be null, and a null one is left out. Attack is summed card by card, while
// hardness and hp come from one call on the ship. A deck or ship that is not found gives 0.
void CGameTool::BattleData::TotalPower(int32_t* attack, int32_t* hardness, int32_t* hp) {
    if (attack) {
        // Summed in 64 bits and cut to INT32_MAX at the end, so a strong deck cannot wrap to a
        // negative figure.
        int64_t sum = 0;
        CAppCharaCardDeckUtil decks(tUserCard::Instance());
        // UseCardDeck prefers the deck chosen in the menus over the one in the user status.
        if (const CAppCharaCardDeckUtil::tDeckOne* deck = decks.GetDeckData(MenuData::UseCardDeck())) {
            for (const tUserCardOne* card : deck->mCard) {
                if (!card) continue;
                const tCardParam* param = tCardParam::Find(card->mCardId.c_str());
                if (!param) {
                    eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                                   "deck card \"%s\" has no master row, skipped", card->mCardId.c_str());
                    continue;
                }
                tCardParamEx ex;
                ex.mParam = param;
                ex.mLevel = static_cast<unsigned>(std::max(card->mLevel, 0));
                // Clamped before narrowing, because a plain cast would wrap: 70000 would become
                // 4464 instead of 65535. The passive level below is held to 255 for the same
                // reason.
                ex.mSkillLevel = static_cast<uint16_t>(std::clamp(card->mSkillLevel, 0, 0xFFFF));
                ex.mPassiveLevel = static_cast<uint8_t>(std::clamp(card->mPassiveLevel, 0, 0xFF));
                sum += ex.TotalAttack();
            }
        }
        *attack = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    }
    if (hardness || hp) {
        int32_t shipHp = 0;
        int32_t shipHard = 0;
        tUserShip* ships = tUserShip::Instance();
        if (const tUserShipOne* ship = ships ? ships->getOne(MenuData::UseShipDeck()) : nullptr) {
            // Writes to locals, so the caller may ask for only one of the two figures.
            ship->Culc(&shipHp, &shipHard, nullptr);
        }
        if (hardness) *hardness = shipHard;
        if (hp) *hp = shipHp;
    }
}
