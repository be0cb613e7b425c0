/*
 * Totals a ship deck's parts, prices and counts build orders, and reads the part collection bits.
 * A total by deck number finds the deck, sums its parts' master rows, then passes the count per
 * element and the player's ship base to CalcElement. The order functions take the current time
 * from the caller, so related queries should be given the same value to agree with each other.
 */
#include "data/tUserShip.h"

#include <algorithm>
#include <cstring>

#include "data/CUserData.h"
#include "data/tPartsParam.h"
#include "data/tShipbaseParam.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kLogTag = "tUserShip";
}  // namespace

void tUserShipOne::Culc(int32_t* outHp, int32_t* outHard, int32_t* outElement) const {
    std::array<int32_t, kElementCount> counts{};
    int64_t hp = 0;
    int64_t hard = 0;
    for (const tUserShipParts& part : mPartsList) {
        const tPartsParam* param = tPartsParam::Find(part.mPartsId.c_str());
        if (!param) {
            eng::LogTagged(eng::LogLevel::Warning, kLogTag, "deck %d: part \"%s\" has no master row, skipped",
                           mDeckNo, part.mPartsId.c_str());
            continue;
        }
        hp += param->Hp();
        hard += param->Hardness();
        // The clamp keeps the index inside the array: a master element below 0 counts as 0, and
        // one above 5 counts as 5.
        ++counts[std::clamp<int32_t>(param->Element(), 0, kElementCount - 1)];
    }
    // The sums are 64-bit, so many large parts cannot wrap; they are cut to the 32-bit maximum
    // only here.
    if (outHp) *outHp = static_cast<int32_t>(std::min<int64_t>(hp, INT32_MAX));
    if (outHard) *outHard = static_cast<int32_t>(std::min<int64_t>(hard, INT32_MAX));
    if (outElement) {
        const tUserStatus* status = tUserStatus::Instance();
        *outElement = CalcElement(counts, status ? status->mShipBaseId.c_str() : nullptr);
    }
}

// One pass keeps the greatest count so far, starting with element 0, so another element must
// strictly beat the parts that have none. Counts {1, 3, 0, 0, 0, 0} give element 1, or 6 in its
// full form if the base's threshold is 3 or less.
int32_t tUserShipOne::CalcElement(const std::array<int32_t, kElementCount>& counts, const char* shipBaseId) {
    int32_t element = 0;
    int32_t most = counts[0];
    for (int32_t k = 1; k < kElementCount; ++k) {
        if (counts[k] > most) {
            element = k;
            most = counts[k];
        } else if (counts[k] == most) {
            // A tie drops the element but keeps the count, so a later greater count can still win:
            // {0, 2, 2, 3, 0, 0} gives 3, while {0, 3, 3, 1, 0, 0} gives 0.
            element = 0;
        }
    }
    if (element != 0 && shipBaseId) {
        const tShipbaseParam* base = tShipbaseParam::Find(shipBaseId);
        if (base && static_cast<int64_t>(base->ElementThreshold()) <= most) element += kFullElementOffset;
    }
    return element;
}

void tUserShipOne::Reset() {
    mDeckNo = 0;
    mPartsList.clear();
}

void tUserShipOne::Copy(const tUserShipOne& other) {
    mDeckNo = other.mDeckNo;
    mPartsList = other.mPartsList;
}

tUserShip* tUserShip::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mShip : nullptr;
}

tUserShipOne* tUserShip::Find(int32_t deckNo) {
    for (tUserShipOne& deck : mShipList) {
        if (deck.mDeckNo == deckNo) return &deck;
    }
    return nullptr;
}

const tUserShipOne* tUserShip::Find(int32_t deckNo) const {
    return const_cast<tUserShip*>(this)->Find(deckNo);
}

// The stored entry takes its number from deck.mDeckNo, not from deckNo, so the two must match for
// later searches to find it. Appending can move the list, which makes pointers from an earlier
// Find unusable.
void tUserShip::Set(int32_t deckNo, const tUserShipOne& deck) {
    if (tUserShipOne* existing = Find(deckNo)) {
        if (existing != &deck) existing->Copy(deck);
        return;
    }
    mShipList.push_back(deck);
}

void tUserShip::Culc(int32_t deckNo, int32_t* outHp, int32_t* outHard, int32_t* outElement) const {
    if (const tUserShipOne* deck = Find(deckNo)) {
        deck->Culc(outHp, outHard, outElement);
        return;
    }
    eng::LogTagged(eng::LogLevel::Error, kLogTag, "no ship deck %d to total", deckNo);
    if (outHp) *outHp = 0;
    if (outHard) *outHard = 0;
    if (outElement) *outElement = 0;
}

// The division rounds down: 1799 seconds left cost 1 gem, 1800 to 2699 cost 2, and 2700 cost 3. An
// order whose time has come costs 0.
int32_t tUserOrderOne::GetUseGemByShortOfTime(time_t now) const {
    const int64_t remaining = static_cast<int64_t>(mFinishTime) - static_cast<int64_t>(now);
    if (remaining <= 0) return 0;
    if (remaining < kFirstStep) return 1;
    return static_cast<int32_t>(2 + (remaining - kFirstStep) / kStep);
}

tUserOrder* tUserOrder::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mOrder : nullptr;
}

int tUserOrder::GetBuildItemNum(time_t now) const {
    return static_cast<int>(
        std::count_if(mOrderList.begin(), mOrderList.end(),
                      [now](const tUserOrderOne& o) { return static_cast<time_t>(o.mFinishTime) > now; }));
}

// Counted as the rest of the list, so each order is in exactly one of the two counts. One
// finishing exactly at now is finished, matching its price of 0 gems.
int tUserOrder::GetFinishItemNum(time_t now) const {
    return static_cast<int>(mOrderList.size()) - GetBuildItemNum(now);
}

const tUserOrderOne* tUserOrder::GetOne(const char* partsId) const {
    if (!partsId) return nullptr;
    for (const tUserOrderOne& order : mOrderList) {
        if (order.mPartsId == partsId) return &order;
    }
    return nullptr;
}

tUserPartsLibrary* tUserPartsLibrary::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mPartsLibrary : nullptr;
}

bool tUserPartsLibrary::IsOn(uint32_t n) const {
    // Part 37 is bit 5 of word 1.
    const uint32_t word = std::min<uint32_t>(n / kBitsPerWord, kWordNum - 1);
    return (mFlag[word] >> (n % kBitsPerWord)) & 1u;
}
