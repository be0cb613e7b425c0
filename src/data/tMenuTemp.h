// The menus' flags and choices for this run of the app: parts already shown in the build menu, the
// global menu's "new" words, the map list chosen last, opened menus, battle bits, the purchase-kit
// flag, the decks chosen for the next battle and two duel times. One static record; never saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class tMenuTemp {
public:
    static constexpr int kLookBuildPartsWordNum = 32;
    static constexpr int kLookBuildPartsBitNum = kLookBuildPartsWordNum * 32;
    static constexpr int kGlobalMenuNum = 7;
    static constexpr int32_t kNoDeck = -1;
    static constexpr int32_t kLastDeck = 9;

    static tMenuTemp* Instance();

    // Every field 0, then both deck choices -1.
    void Clear();
    // The part's mark by its number (a negative number counts as 0); numbers of 1024 or more have no
    // mark: they read as not shown and setting them is ignored with a logged warning.
    bool IsLookBuildParts(const char* partsId) const;
    void SetLookBuildParts(const char* partsId, bool on);
    // The "new" word of global-menu button i; i of 6 or more uses word 6, a negative i word 0.
    uint32_t IsGlobalMenuNew(int i) const;
    void SetGlobalMenuNew(int i, uint32_t value);
    bool IsLastSelectByEventMap() const { return mLastSelectMapType == 0; }
    void SetLastSelectMapType(bool byEvent) { mLastSelectMapType = byEvent ? 0 : 1; }
    bool IsOpenMenu(uint32_t mask) const { return (mOpenMenuBit & mask) != 0; }
    void AddOpenMenuBit(uint32_t mask) { mOpenMenuBit |= mask; }
    bool IsOnBattleBit(uint32_t mask) const { return (mBattleBit & mask) != 0; }
    void AddBattleBit(uint32_t mask) { mBattleBit |= mask; }
    void SubBattleBit(uint32_t mask) { mBattleBit &= ~mask; }
    bool IsNeedInitializePalvexPurchase() const { return mIsPalvexPurchaseInit == 0; }
    void FinishInitializePalvexPurchase() { mIsPalvexPurchaseInit = 1; }
    // The stored deck choice (-1 none); storing clamps into 0..9.
    int32_t UseCardDeck() const { return mUseCardDeck; }
    int32_t UseShipDeck() const { return mUseShipDeck; }
    void UseCardDeck(int32_t n);
    void UseShipDeck(int32_t n);

    std::array<uint32_t, kLookBuildPartsWordNum> mLookBuildPartsBit{};
    std::array<uint32_t, kGlobalMenuNum> mGlobalMenuNew{};
    int32_t mLastSelectMapType = 0;
    uint32_t mOpenMenuBit = 0;
    uint32_t mBattleBit = 0;
    int32_t mIsPalvexPurchaseInit = 0;
    int32_t mUseCardDeck = kNoDeck;
    int32_t mUseShipDeck = kNoDeck;
    int32_t mMenuTime = 0;
    int32_t mDuelResetTime = 0;
};
