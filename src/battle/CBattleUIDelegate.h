// What the cockpit asks of the battle and tells it: waves, cards and hit points, fast mode, the skill
// window and the pull character. The battle layer implements it; tests use a fake.
#pragma once

#include "app/CAppArray.h"
#include "data/tCardParam.h"
#include "engine/base/Geometry.h"

class CBattleUIDelegate {
public:
    virtual ~CBattleUIDelegate() = default;
    virtual unsigned BattleRound() const = 0;
    virtual unsigned BattleCntMaxNT() const = 0;
    virtual void CallbackRapid(bool on) = 0;
    virtual void CallbackSkill(unsigned card) = 0;
    virtual CAppArray<tCardParamEx, 6> CardS(unsigned side) const = 0;
    virtual eng::Point GunHeadW(unsigned side) const = 0;
    virtual unsigned SelectedCard(unsigned side) const = 0;
    virtual void setPullChara(unsigned card) = 0;
    virtual unsigned ShipHitPoint(unsigned side) const = 0;
};
