// A battle stand-in for the cockpit: fixed answers and a record of what the cockpit told it.
#pragma once

#include <vector>

#include "battle/CBattleUIDelegate.h"

namespace battle_testing {

// Tests set the public fields to choose the answers and read the three vectors for the calls
// received. The unsigned arguments of the queries are ignored, so both sides of a battle get the
// same cards and hit points.
struct FakeUIDelegate : CBattleUIDelegate {
    unsigned BattleRound() const override { return round; }
    unsigned BattleCntMaxNT() const override { return waves; }
    // Appends rather than overwrites, so a test can check the number and order of calls, not just
    // the last one.
    void CallbackRapid(bool on) override { rapid.push_back(on); }
    void CallbackSkill(unsigned card) override { skills.push_back(card); }
    CAppArray<tCardParamEx, 6> CardS(unsigned) const override { return cards; }
    eng::Point GunHeadW(unsigned) const override { return eng::Point(0, 0); }
    unsigned SelectedCard(unsigned) const override { return 0; }
    void setPullChara(unsigned card) override { pulls.push_back(card); }
    unsigned ShipHitPoint(unsigned) const override { return hitPoints; }

    unsigned round = 0;
    unsigned waves = 3;
    unsigned hitPoints = 100;
    CAppArray<tCardParamEx, 6> cards;
    std::vector<bool> rapid;
    std::vector<unsigned> skills;
    std::vector<unsigned> pulls;
};

}  // namespace battle_testing
