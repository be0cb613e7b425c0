// The members of the enemy at a level that ask the battle formulas: hit points and sinking by the
// remaining area of the hull.
#include <cmath>
#include <limits>

#include "battle/CBattleCalc.h"
#include "data/tEnemyParam.h"

int tEnemyParamEx::Hp(float areaRate) const {
    if (!mParam) return 0;
    const float hp = CBattleCalc::HpRate(areaRate, *mParam) * static_cast<float>(mHp);
    // Cut toward zero; out of the int range (only for rates far outside 0..1) it saturates.
    if (std::isnan(hp)) return 0;
    if (hp >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (hp <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(hp);
}

bool tEnemyParamEx::IsDeadHp(float areaRate) const {
    return mParam && CBattleCalc::IsDeadAreaRate(areaRate, *mParam);
}
