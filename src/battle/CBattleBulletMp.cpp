// A bullet's remaining scratching power.
#include "battle/CBattleBulletMp.h"

#include "battle/CBattleCalc.h"
#include "data/tBulletParam.h"

void CBattleBulletMp::Initialize(const tBulletParamEx& bullet, const tBattleBuffResult& attack) {
    mPower = CBattleCalc::BulletMp(bullet, attack);
    mElement = bullet.mElement;
}

void CBattleBulletMp::Update(unsigned scratched, const tDefenceParam& defence,
                             const tBattleBuffResult& buff) {
    // Each call starts from what the last one left. DeleteMp returns exactly 0 once the power is
    // spent, which IsStopped relies on.
    mPower = CBattleCalc::DeleteMp(mPower, scratched, mElement, defence, buff);
}
