// A monster's attack and defence size rates: the battle formulas' tables for its script's sizes.
#include "battle/CBattleCalc.h"
#include "battle/CBattleMoveAction.h"

float CBattleMoveAction::tInfo::AttackSizeRateT() const {
    return CBattleCalc::MonsterAttackSizeRateT(mAttackSize);
}

float CBattleMoveAction::tInfo::AttackSizeRateB() const {
    return CBattleCalc::MonsterAttackSizeRateB(mAttackSize);
}

float CBattleMoveAction::tInfo::DefenceSizeRateT() const {
    return CBattleCalc::MonsterDefenceSizeRateT(mDefenceSize);
}

float CBattleMoveAction::tInfo::DefenceSizeRateB() const {
    return CBattleCalc::MonsterDefenceSizeRateB(mDefenceSize);
}
