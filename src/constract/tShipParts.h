// The construction editor's value records of placed parts: one part on the placement area and an ordered
// set of them with their bounds and stat sums, and the set's conversion into the player's ship deck.
// Records own nothing: sprites and ids point into the area's nodes and the master data. Main thread only.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

struct tShipParts {
    // Gives the picture's texture, size and anchor; not owned, null in the sets the editor builds.
    eng::Sprite* mSprite = nullptr;
    // The master record's id; points into the master data.
    const char* mPartsId = nullptr;
    // Centre in the placement area's own (unscaled) coordinates.
    eng::Point mPosition;
    // Stacking priority, also the drawing order (higher on top).
    uint32_t mPriority = 0;
    int32_t mHp = 0;
    int32_t mHardness = 0;
    int32_t mElement = 0;
    uint8_t mIsInGrid = 0;
    uint8_t mIsFix = 0;
};

class tShipPartsSet {
public:
    // Writes the inside-grid parts, lowest priority first (ties later-first), as the edited ship deck of
    // the player data, positions relative to `origin`. Parts without a master row are skipped and logged.
    void toUserData(const eng::Point& origin) const;
    // A new autoreleased node with one sprite per part at its position, z-order its priority.
    eng::Node* createPartsSprite() const;
    // Union of the parts' picture rectangles, from the empty rectangle at the origin.
    eng::Rect calcRect() const;
    // Moves every part by `offset`, then refreshes the bounds.
    void AddOffset(const eng::Point& offset);
    // Debugging aid; writes nothing.
    void Print() const {}
    void Clear();
    // Appends a part and adds it to the sums.
    void Add(const tShipParts& part);

    std::deque<tShipParts> mParts;
    eng::Rect mRect;
    int32_t mHp = 0;
    int32_t mHardness = 0;
};
