// The record from which the battle ship factory makes one side's ship: what the battle layer's two
// makers fill for the player and for an enemy wave. A plain value; the pointers are borrowed.
#pragma once

#include "app/CAppArray.h"
#include "data/tCardParam.h"
#include "data/tEnemyParam.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
}
class tQuestParam;
class tUserShipOne;

struct tShipCreate {
    // The cards of this side.
    CAppArray<tCardParamEx, 6> mCards;
    tEnemyParamEx mEnemy;
    // The ship whose parts build the hull, or null (monsters, islands).
    const tUserShipOne* mShipDeck = nullptr;
    const tQuestParam* mQuest = nullptr;
    // The ship-base id of the hull picture: the rival's, or empty for the player's current one.
    const char* mShipBaseId = nullptr;
    // In map space.
    eng::Point mPosition;
    float mScale = 0.0f;
    // Probability figure of extra attacks.
    float mChainRate = 0.0f;
    // The quest's map id (the ship's effects are looked up by it).
    const char* mMapId = nullptr;
    bool mIsPlayer = false;
    bool mFacingLeft = false;
    // The ship's parent.
    eng::Node* mMapNode = nullptr;

    // Six empty cards (element override -1), no count, scale 0.25, chain rate 0.
    void Clear();
    // The player's side: the chosen ship deck and card deck, and the helper's card unless the quest is a
    // friendship battle or a duel.
    static tShipCreate CreatePlayerParam(eng::Node* mapNode, const eng::Point& mapCentre,
                                         const tQuestParam* quest);
    // The enemy of wave `wave` at rank `rank`; a rival's ship and deck for friendship battles and duels.
    static tShipCreate CreateEnemyParam(eng::Node* mapNode, const eng::Point& mapCentre,
                                        const tQuestParam* quest, int wave, int rank);
    // The offset from the map centre of a ship at `distance` from the other one.
    static eng::Point CalcPosition(bool player, float distance);
};
