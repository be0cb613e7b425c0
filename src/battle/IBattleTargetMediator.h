// What the scratch targets and the monster controllers ask of the battle mediator: firing found bombs
// and monster shots, flying and counting found items, combos and the rare cut-in, monster gives and
// explosions, hit stops and the map's coordinates. The battle mediator answers it; tests record it.
#pragma once

#include "battle/CScratchBG.h"
#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "data/tEnemyParam.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
class CBattleMoveAction;

class IBattleTargetMediator : public IScratchIconAppear {
public:
    // Found targets.

    // Fires a found bomb cell (content 0 to 2) from a world point with its icon as the bullets' picture;
    // `position` is its 1-based place in the turn's found list, `count` the 1-based bombs fired so far.
    virtual void ScratchBom(const eng::Point& world, int content, eng::Sprite* icon, unsigned position,
                            unsigned count) = 0;
    // A found item flies from a world point to the cockpit with its picture.
    virtual void ScratchItem(const eng::Point& world, int content, eng::Sprite* picture, float scale) = 0;
    // Records a found item in the battle result; `slot` is the island slot (-1 for a star).
    virtual void AddScratchItem(int content, int slot) = 0;
    // Shows the combo count at a map point.
    virtual void SetCombo(const eng::Point& map, unsigned count) = 0;
    // The rare-item cut-in at a world point.
    virtual void ScratchItemCut(int index, int content, const eng::Point& world) = 0;
    // The star picture of the battle resources (null without one).
    virtual eng::Sprite* StarPicture() = 0;
    // A world point in the battle map's space, and the map's node.
    virtual eng::Point toLocal(const eng::Point& world) = 0;
    virtual const eng::Node* MapNode() = 0;

    // Monsters.

    // Give of the monster's own card for a move kind; *take its take (-1 give for move kind 3).
    virtual int HitMonsterGive(tBulletParam::nMove move, const CBattleMoveAction* monster, int* take) = 0;
    virtual int HitMonsterGiveByCard(tBulletParam::nMove move, const tCardParamEx& card, int* take) = 0;
    virtual tCardParamEx FindBossBom(const CBattleMoveAction* monster) = 0;
    virtual tCardParamEx FindBossBomByType(unsigned kind) = 0;
    // Explodes a struck monster along `direction`.
    virtual void BossBom(CBattleMoveAction* monster, unsigned index, const tEnemyParamEx& record,
                         const eng::Point& direction) = 0;
    // The monster's shot at the defender.
    virtual void BossFire(CBattleMoveAction* monster, unsigned index, const tEnemyParamEx& record) = 0;
    // Freezes the battle for about `seconds`.
    virtual void HitStop(float seconds) = 0;

protected:
    ~IBattleTargetMediator() = default;
};

class CBattleDelegate;
// How the ship's parts reach these operations from the ship's mediator pointer: the battle mediator
// installs it when it is built; until then (and in tests that install none) the parts go on without a
// mediator, so found targets fire, fly and count nothing.
using tTargetMediatorResolver = IBattleTargetMediator* (*)(CBattleDelegate* delegate);
tTargetMediatorResolver& TargetMediatorResolver();
IBattleTargetMediator* ToTargetMediator(CBattleDelegate* delegate);
