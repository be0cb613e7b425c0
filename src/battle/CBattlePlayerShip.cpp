#include "battle/CBattlePlayerShip.h"

#include "engine/base/Log.h"

eng::Sprite* CBattlePlayerShip::createShipBase(bool, const char* shipBaseId) {
    // The ship-base picture comes with the player ship picture; until then ships are drawn without it.
    eng::LogError("CBattlePlayerShip: no ship-base picture yet for %s",
                  shipBaseId ? shipBaseId : "the current ship");
    return nullptr;
}
