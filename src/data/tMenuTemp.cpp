/*
 * Backs the run-wide menu record: one static object that callers reach through Instance(). Part
 * numbers, menu indexes and deck numbers pass through a file-local helper first, which clamps them
 * or rejects them, so no array is indexed out of bounds.
 */
#include "data/tMenuTemp.h"

#include <algorithm>

#include "data/tPartsParam.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "tMenuTemp";
constexpr int kBitsPerWord = 32;
tMenuTemp gMenuTemp;

int32_t ClampDeck(int32_t n) {
    return std::clamp<int32_t>(n, 0, tMenuTemp::kLastDeck);
}

int GlobalMenuWord(int i) {
    return std::clamp(i, 0, tMenuTemp::kGlobalMenuNum - 1);
}

// The bit index of a part, or -1 beyond the set.
int64_t PartBit(const char* partsId) {
    // The signed cast makes a number of 2^31 or more negative, and it then lands on bit 0, the
    // same bit an id without a number uses.
    const int64_t n = static_cast<int32_t>(tPartsParam::IdToInt(partsId));
    const int64_t bit = n < 0 ? 0 : n;
    return bit < tMenuTemp::kLookBuildPartsBitNum ? bit : -1;
}

}  // namespace

tMenuTemp* tMenuTemp::Instance() {
    return &gMenuTemp;
}

// Restores the member defaults, which is the way back to kNoDeck: UseCardDeck(n) and
// UseShipDeck(n) clamp -1 to 0.
void tMenuTemp::Clear() {
    *this = tMenuTemp{};
}

bool tMenuTemp::IsLookBuildParts(const char* partsId) const {
    const int64_t bit = PartBit(partsId);
    if (bit < 0) return false;
    // Part number 70 is bit 6 of word 2 (70 / 32 and 70 % 32).
    return ((mLookBuildPartsBit[bit / kBitsPerWord] >> (bit % kBitsPerWord)) & 1u) != 0;
}

void tMenuTemp::SetLookBuildParts(const char* partsId, bool on) {
    const int64_t bit = PartBit(partsId);
    if (bit < 0) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "part \"%s\" has no build-menu mark",
                       partsId ? partsId : "");
        return;
    }
    const uint32_t mask = 1u << (bit % kBitsPerWord);
    uint32_t& word = mLookBuildPartsBit[bit / kBitsPerWord];
    word = on ? (word | mask) : (word & ~mask);
}

uint32_t tMenuTemp::IsGlobalMenuNew(int i) const {
    return mGlobalMenuNew[GlobalMenuWord(i)];
}

void tMenuTemp::SetGlobalMenuNew(int i, uint32_t value) {
    mGlobalMenuNew[GlobalMenuWord(i)] = value;
}

void tMenuTemp::UseCardDeck(int32_t n) {
    mUseCardDeck = ClampDeck(n);
}

void tMenuTemp::UseShipDeck(int32_t n) {
    mUseShipDeck = ClampDeck(n);
}
