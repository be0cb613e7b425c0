// The player's ship drawn outside the battle (home, quest confirmation, ship deck choice, duel scouting).
// So far only the ship-base picture that the ship-part builder of the battle formulas uses.
#pragma once

namespace eng {
class Sprite;
}

class CBattlePlayerShip {
public:
    // The ship-base picture of that id (the player's current ship base when unknown) as a shader or a
    // plain sprite, placed at the record's position; autoreleased, null when it cannot be made.
    static eng::Sprite* createShipBase(bool shaderSprites, const char* shipBaseId);
};
