// The player's ship decks (parts placed on a hull), the ship-part build orders with the part screens'
// working values, and the ship-part collection: records of the player-data container filled by the
// reply parser's ship, order and part-library blocks. Also the ship totals and the early-finish price.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// One part placed on a ship.
struct tUserShipParts {
    std::string mPartsId;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mFlag = false;
};

class tUserShipOne {
public:
    // The reply format names keys for 30 parts per ship ("p0" .. "p29").
    static constexpr int kPartsMax = 30;
    // Elements 0 (none) to 5; the full forms are these plus kFullElementOffset.
    static constexpr int kElementCount = 6;
    static constexpr int kFullElementOffset = 5;

    // HP, hardness and element of the deck; each output is written only when it is not null. Parts
    // without a master row are skipped with a logged warning.
    void Culc(int32_t* outHp, int32_t* outHard, int32_t* outElement) const;
    // The element whose count is the greatest and shared with no other (0 otherwise), in its full form
    // when the ship base's threshold is reached.
    static int32_t CalcElement(const std::array<int32_t, kElementCount>& counts, const char* shipBaseId);
    void Reset();
    void Copy(const tUserShipOne& other);

    int32_t mDeckNo = 0;
    std::vector<tUserShipParts> mPartsList;
};

class tUserShip {
public:
    static tUserShip* Instance();

    // The first deck with that number, or null.
    tUserShipOne* Find(int32_t deckNo);
    const tUserShipOne* Find(int32_t deckNo) const;
    tUserShipOne* getOne(int32_t deckNo) { return Find(deckNo); }
    // Copies deck over the deck with that number, or appends a copy.
    void Set(int32_t deckNo, const tUserShipOne& deck);
    // Totals of the deck with that number; a missing deck gives zeros with a logged error.
    void Culc(int32_t deckNo, int32_t* outHp, int32_t* outHard, int32_t* outElement) const;

    std::vector<tUserShipOne> mShipList;
    int32_t mEditDeckNo = 0;
    std::string mNewShipOpenId;
};

class tUserOrderOne {
public:
    // Finishing early: 1 gem up to kFirstStep seconds left, then one more every kStep seconds.
    static constexpr int64_t kFirstStep = 1800;
    static constexpr int64_t kStep = 900;

    int32_t GetUseGemByShortOfTime(time_t now) const;

    std::string mPartsId;
    uint32_t mFinishTime = 0;
};

class tUserOrder {
public:
    static tUserOrder* Instance();

    // Orders still building at now / finished by now.
    int GetBuildItemNum(time_t now) const;
    int GetFinishItemNum(time_t now) const;
    // The first order of that part, or null.
    const tUserOrderOne* GetOne(const char* partsId) const;

    std::vector<tUserOrderOne> mOrderList;
    std::string mBuyPartsId;
    std::string mShortenPartsId;
    int32_t mShortenGem = 0;
    std::string mReceivePartsId;
    // The ship base the ship power-up screen is buying, sent as "ba" by the ship-base purchase.
    std::string mBuyShipBaseId;
};

// The id of a collected part that exists in the master data.
struct tUserPartsOne {
    std::string mPartsId;
};

// A set of 1,024 bits, one per part number.
class tUserPartsLibrary {
public:
    static constexpr int kWordNum = 32;
    static constexpr int kBitsPerWord = 32;

    tUserPartsLibrary() : mFlag{} {}
    static tUserPartsLibrary* Instance();

    // Bit n mod 32 of word n / 32, the word index clamped to 31.
    bool IsOn(uint32_t n) const;
    void Clear() { mFlag.fill(0); }

    std::array<uint32_t, kWordNum> mFlag;
};
