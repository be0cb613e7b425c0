// The battle's aiming formulas: the enemy's launch at a point and the pull that
// reaches a target.
#include <cmath>
#include <numbers>

#include "battle/CBattleCalc.h"
#include "battle/CBulletMath.h"
#include "battle/tBattleGunPull.h"
#include "data/tCardParam.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Below this gravity a bullet flies straight at its target.
constexpr float kStraightGravity = 0.00001f;
// The enemy lobs its curved shots at this angle (degrees), facing left.
constexpr float kEnemyLobDegrees = 135.0f;
constexpr float kEnemyFacing = -1.0f;
// Strength ranges searched for the enemy's lob and for a pull.
constexpr float kAimLow = 0.1f;
constexpr float kAimHigh = 1.0f;
constexpr float kPullLow = 0.6f;
constexpr float kPullHigh = 1.0f;
}  // namespace

tBattleGunPower CBattleCalc::CalcAim(const eng::Point& from, const eng::Point& to, const tCardParamEx& card) {
    const tBulletParamEx bullet = card.BulletEx(tCardParam::kBulletNormal);
    const float gravity = bullet.mParam ? bullet.mParam->VerticalAccel() : 0.0f;
    if (std::fabs(gravity) < kStraightGravity) {
        const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / kPi;
        return {degrees, 1.0f, kEnemyFacing};
    }
    CBulletMath math(bullet);
    const float strength = math.CalcStrength(kEnemyLobDegrees * kPi / 180.0f, from, to, kAimLow, kAimHigh);
    return {kEnemyLobDegrees, strength, kEnemyFacing};
}

void CBattleCalc::CalcPullParam(tBattleGunPull* pull, const tBulletParamEx& bullet, const eng::Point& origin,
                                const eng::Point& target, float angle) {
    if (!pull) return;
    CBulletMath math(bullet);
    pull->mLength =
        tBattleGunPull::CalcPullLength(math.CalcStrength(angle, origin, target, kPullLow, kPullHigh));
}
