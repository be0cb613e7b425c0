// The menus' session flags over the menu temporaries, the save data and the map progress: battle
// bits, "new" marks, ship-base and menu unlocks, deck choices, duel times and the game clock.
#include "app/CGameTool.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tMenuTemp.h"
#include "data/tShipbaseParam.h"
#include "engine/base/Clock.h"

namespace {

tMenuTemp* Temp() {
    return tMenuTemp::Instance();
}

bool IsClear(const char* questId) {
    const tMapListData* maps = tMapListData::Instance();
    return maps && maps->IsClearMap(questId);
}

// Open once the quest was seen cleared; the bit keeps it open for the rest of the run.
bool IsOpenBy(uint32_t bit, const char* questId) {
    // Tested first, so the map list is no longer asked once the bit is set. While the quest is not
    // cleared nothing is stored, and the next call looks again.
    if (Temp()->IsOpenMenu(bit)) return true;
    if (!IsClear(questId)) return false;
    Temp()->AddOpenMenuBit(bit);
    return true;
}

const tShipbaseParam* CurrentShipBase() {
    const tUserStatus* status = tUserStatus::Instance();
    return status ? tShipbaseParam::Find(status->mShipBaseId.c_str()) : nullptr;
}

// Null when there is no user status, no row for the current base or no base after it, so each
// caller checks the result.
const tShipbaseParam* NextShipBase() {
    const tShipbaseParam* now = CurrentShipBase();
    return now ? now->Next() : nullptr;
}

}  // namespace

// Drops the menus' temporaries and the helper, rookie and rival lists. Scene::SceneChangeToHome
// calls it on every change to home, so nothing cleared here outlasts a return to the home scene.
void CGameTool::MenuData::Begin() {
    Temp()->Clear();
    if (tFriendListData* friends = tFriendListData::Instance()) {
        friends->mHelperList.clear();
        friends->mRookieList.clear();
        friends->ClearRaivalData();
    }
}

void CGameTool::MenuData::BattleBegin() {
    Temp()->AddBattleBit(kBattleBit);
}
void CGameTool::MenuData::BattleEnd() {
    Temp()->SubBattleBit(kBattleBit);
}
// Reads the bit that BattleBegin sets and BattleEnd takes away. A menu that wants to know has to
// ask before BattleEnd is called.
bool CGameTool::MenuData::IsBackFromBattle() {
    return Temp()->IsOnBattleBit(kBattleBit);
}

// The stored word holds several marks, and the mask picks the ones asked for. With a word of 6,
// mask 2 gives true and mask 1 gives false.
bool CGameTool::MenuData::IsGlobalMenuNew(int i, uint32_t mask) {
    return (Temp()->IsGlobalMenuNew(i) & mask) != 0;
}
void CGameTool::MenuData::SetGlobalMenuNew(int i, uint32_t word) {
    Temp()->SetGlobalMenuNew(i, word);
}

// Sets the same mark per parts id that SetBuildShipParts turns off and IsBuildShipParts reads, so
// the later of the two calls decides.
void CGameTool::MenuData::SetNewBuyShipParts(const char* partsId) {
    Temp()->SetLookBuildParts(partsId, true);
}
void CGameTool::MenuData::SetBuildShipParts(const char* partsId) {
    Temp()->SetLookBuildParts(partsId, false);
}
bool CGameTool::MenuData::IsBuildShipParts(const char* partsId) {
    return Temp()->IsLookBuildParts(partsId);
}

// True once the quest that the next ship base needs is cleared. With no next base it is false.
bool CGameTool::MenuData::IsOpenByNextShipBase() {
    const tShipbaseParam* next = NextShipBase();
    return next && IsClear(next->NeedQuestId());
}

// True means the shop has nothing new to point out, which includes the time before the next base
// opens. After that it is false until SetLookShipBaseShop stores the look.
bool CGameTool::MenuData::IsLookShipBaseShop() {
    if (!IsOpenByNextShipBase()) return true;
    const tSaveData* save = tSaveData::Instance();
    const tShipbaseParam* next = NextShipBase();
    return save && next && save->IsLookShipBaseShop(next->Id());
}

void CGameTool::MenuData::SetLookShipBaseShop() {
    tSaveData* save = tSaveData::Instance();
    const tShipbaseParam* next = NextShipBase();
    // The look is stored under the next base's id, so moving up a base makes the one after it
    // count as not looked at.
    if (save && next) save->SetLookShipBaseShop(next->Id());
}

bool CGameTool::MenuData::IsOpneShipMenu() {
    return IsOpenBy(kOpenShipMenuBit, kShipMenuQuestId);
}
bool CGameTool::MenuData::IsOpneVsBattle() {
    return IsOpenBy(kOpenVsBattleBit, kVsBattleQuestId);
}
bool CGameTool::MenuData::IsOpneDuelMenu() {
    return IsOpenBy(kOpenDuelMenuBit, kDuelMenuQuestId);
}

bool CGameTool::MenuData::IsIsExistLoginBonus() {
    const tUserLoginBonus* bonus = tUserLoginBonus::Instance();
    return bonus && bonus->IsExistBonus();
}

// The sense is turned round: true means no notice is waiting, also when there is no user status.
// SceneChangeToHome opens the notice scene on false.
bool CGameTool::MenuData::IsNoticeCheck() {
    const tUserStatus* status = tUserStatus::Instance();
    return !(status && status->mIsNoticePending);
}

bool CGameTool::MenuData::IsLastSelectByEventMap() {
    return Temp()->IsLastSelectByEventMap();
}
void CGameTool::MenuData::SetLastSelectMap(bool byEvent) {
    Temp()->SetLastSelectMapType(byEvent);
}
bool CGameTool::MenuData::IsNeedInitializePalvexPurchase() {
    return Temp()->IsNeedInitializePalvexPurchase();
}
void CGameTool::MenuData::FinishInitializePalvexPurchase() {
    Temp()->FinishInitializePalvexPurchase();
}

// Gives the deck chosen in the menus, or the one in the user status while the choice is negative.
// Deck 0 is a valid choice, hence the test for >= 0. BattleData::TotalPower uses this to pick the
// deck it sums.
int32_t CGameTool::MenuData::UseCardDeck() {
    if (Temp()->UseCardDeck() >= 0) return Temp()->UseCardDeck();
    const tUserStatus* status = tUserStatus::Instance();
    return status ? status->mCardDeckNo : 0;
}

// Same rule as for the card deck: a choice of 0 or more wins over the user status, and 0 is the
// answer without one.
int32_t CGameTool::MenuData::UseShipDeck() {
    if (Temp()->UseShipDeck() >= 0) return Temp()->UseShipDeck();
    const tUserStatus* status = tUserStatus::Instance();
    return status ? status->mShipDeckNo : 0;
}

void CGameTool::MenuData::UseCardDeck(int32_t n) {
    Temp()->UseCardDeck(n);
}
void CGameTool::MenuData::UseShipDeck(int32_t n) {
    Temp()->UseShipDeck(n);
}

// Works like the C function time(): the value is returned and, if out is not null, stored there
// too. It comes from the engine clock.
time_t CGameTool::MenuData::GameTime(time_t* out) {
    const time_t now = static_cast<time_t>(eng::Clock::getTime());
    if (out) *out = now;
    return now;
}

// The overload without an argument reads and the one with an argument writes; TimeByDuelReset and
// PvPDefenseTime follow the same pattern.
int32_t CGameTool::MenuData::Time() {
    return Temp()->mMenuTime;
}
void CGameTool::MenuData::Time(int32_t t) {
    Temp()->mMenuTime = t;
}
int32_t CGameTool::MenuData::TimeByDuelReset() {
    return Temp()->mDuelResetTime;
}
void CGameTool::MenuData::TimeByDuelReset(int32_t t) {
    Temp()->mDuelResetTime = t;
}

// 0 stands for nothing stored yet and is also the answer without save data. IsLookedPvP relies on
// this.
uint32_t CGameTool::MenuData::PvPDefenseTime() {
    const tSaveData* save = tSaveData::Instance();
    return save ? save->PvPDefenseTime() : 0;
}

void CGameTool::MenuData::PvPDefenseTime(uint32_t t) {
    if (tSaveData* save = tSaveData::Instance()) save->PvPDefenseTime(t);
}

bool CGameTool::MenuData::IsLookedPvP() {
    return PvPDefenseTime() != 0;
}

void CGameTool::MenuData::LookedPvP() {
    // Any value other than 0 counts as looked, so 1 serves as a plain mark. It is written only
    // over 0, which keeps a time already stored from being lost.
    if (PvPDefenseTime() == 0) PvPDefenseTime(1);
}
