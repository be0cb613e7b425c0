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
};
