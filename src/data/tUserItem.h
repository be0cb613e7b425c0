// The player's item inventory (gems and silver coins are items) with the values of a pending item-use
// request, the shop purchase counts and the level-up reward record: filled by the reply parser's item,
// buy-count and level-up reward blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tUserItemOne {
    std::string mItemId;
    int32_t mNum = 0;
};

class tUserItem {
public:
    static constexpr const char* kSilverCoinId = "it0001";
    static constexpr const char* kGemId = "it0002";
    static constexpr const char* kBonusGemId = "it0003";

    static tUserItem* Instance();

    // Empties the inventory; the use-request values stay.
    void Reset() { mItemList.clear(); }
    // The first entry with that id (exact text), or null.
    const tUserItemOne* Find(const char* itemId) const;
    // Its count, or 0 when absent.
    int32_t ItemNum(const char* itemId) const;
    // Whether the player holds at least n; a negative count holds nothing.
    bool IsHaveItem(const char* itemId, int32_t n) const;
    int32_t GetSilvercoinNum() const { return ItemNum(kSilverCoinId); }
    // Both kinds of gem together.
    int32_t GetGemNum() const;
    bool IsHaveGem(int32_t n) const;

    std::vector<tUserItemOne> mItemList;
    // The pending item-use request, set by the screen that uses the item and sent as "use", "ii", "in"
    // and "ta" by the item-use request.
    std::string mUseId;
    std::string mUseItemId;
    int32_t mUseItemNum = 0;
    // What the item is used on, as the using screen names it; the client only forwards it.
    std::string mUseTarget;
};

// Times one shop goods was bought.
struct tUserGoodsOne {
    std::string mGoodsId;
    int32_t mNum = 0;
};

// What the player gets on reaching a level.
struct tLvUpReward {
    int32_t mLevel = 1;
    std::string mItemId;
    int32_t mNum = 0;
};
