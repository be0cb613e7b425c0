// The player's ship drawn outside the battle (home, quest confirmation, ship deck choice, duel scouting):
// the empty tree of a ship layout filled with the ship base and the parts of one ship deck, and the
// rectangle those pictures cover so that the menus can place and scale it. Also the ship-base picture
// that the ship-part builder puts under every ship made from parts, in menus and in battle.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

class CBattleShipCtrl;
class tUserShipOne;

class CBattlePlayerShip : public eng::Node {
public:
    // The picture of the ship deck of that number (a negative number: the player's current ship deck);
    // a deck that does not exist gives a picture without pictures. Autoreleased.
    static CBattlePlayerShip* create(int32_t deckNo);
    // The picture of that deck, or an empty one for null. Autoreleased.
    static CBattlePlayerShip* create(const tUserShipOne* ship);

    CBattlePlayerShip();
    ~CBattlePlayerShip() override;

    bool Initialize(int32_t deckNo);
    // Builds the empty layout tree under the picture at (0, 0) and draws the deck into it.
    bool Initialize(const tUserShipOne* ship);
    // The pictures' bounding box in the picture's own space; the origin always lies inside it.
    eng::Rect CalcRect() const;
    // Takes the layout tree away from the picture and frees the layout.
    void Terminate();

    // The ship-base picture of that id (the player's current ship base when the id names no record) as
    // a shader or a plain sprite, placed at the record's position; autoreleased. Null, logged, when there
    // is no record or the picture cannot be made.
    static eng::Sprite* createShipBase(bool shaderSprites, const char* shipBaseId);

    eng::Node* Root() const { return mRoot; }
    CBattleShipCtrl* Layout() const { return mLayout.get(); }

private:
    eng::Node* mRoot = nullptr;
    std::unique_ptr<CBattleShipCtrl> mLayout;
};
