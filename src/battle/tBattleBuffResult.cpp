/*
 * Applies a ship's folded buff multipliers to attack and defence values. Each scaled value goes
 * through one saturating conversion to int, and the bullet record picks the row of rates, while
 * defence uses the row for other moves.
 */
#include "battle/tBattleBuffResult.h"

#include <cmath>
#include <limits>

#include "data/tBulletParam.h"

namespace {

// A multiplied value cut toward zero; beyond the int range it saturates instead of being undefined.
int TruncateToInt(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

bool tBattleBuffResult::IsBuff(int type) const {
    // The range test runs first because shifting by a negative count or by 32 and more is
    // undefined.
    return type >= 0 && type < 32 && (mTypeBits & (1u << type)) != 0;
}

int tBattleBuffResult::Group(const tBulletParam* record) {
    return record && record->Move() == tBulletParam::kMove1 ? kGroupMove1 : kGroupOther;
}

int tBattleBuffResult::BomAttack(const tBulletParam* record, unsigned value) const {
    // A value of 150 at rate 1.25 gives 187.5, returned as 187.
    return TruncateToInt(static_cast<float>(value) * mRate[Group(record)][kStatusBomAttack]);
}

int tBattleBuffResult::ScratchAttack(const tBulletParam* record, unsigned value) const {
    return TruncateToInt(static_cast<float>(value) * mRate[Group(record)][kStatusScratchAttack]);
}

int tBattleBuffResult::Defence(unsigned value) const {
    return TruncateToInt(static_cast<float>(value) * mRate[kGroupOther][kStatusDefence]);
}

nElement tBattleBuffResult::DefElement(nElement element) const {
    return IsBuff(kTypeElement) ? mElement : element;
}
