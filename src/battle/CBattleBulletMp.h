// The scratching power a bullet has left: set from the bullet and its
// attacker's buffs when it flies, eaten away by the hull's defence as it
// scratches, stopped at 0.
#pragma once

#include "data/tMasterRow.h"

struct tBattleBuffResult;
struct tBulletParamEx;
struct tDefenceParam;

class CBattleBulletMp {
public:
    void Initialize(const tBulletParamEx& bullet, const tBattleBuffResult& attack);
    // After `scratched` cells against the defender.
    void Update(unsigned scratched, const tDefenceParam& defence, const tBattleBuffResult& buff);
    bool IsStopped() const { return mPower == 0.0f; }

    float mPower = 0.0f;
    ::nElement mElement = kElementFirst;
};
