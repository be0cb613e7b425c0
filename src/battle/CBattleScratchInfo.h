// The scratch targets of one ship. So far only the target record: what lies under the coating at one
// place (content, box kind, slot); its picture and icon files follow from the content.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

class CBattleScratchInfo {
public:
    // One scratch target that has a picture under the coating.
    struct tData {
        // Picture under the coating and the icon shown when it is found (the enemy record's scratch
        // texture table for the content and box kind); null for none.
        const char* pTexBG() const;
        const char* pTexIcon() const;

        // In hull-group space.
        eng::Point mPos;
        // What the cell holds (tEnemyParam::nScratch): 0 to 2 bombs, 3 treasure box, 4 money, 6 island box.
        int16_t mScratch = 0;
        // Treasure box kind (tEnemyParam::nTreasureBox) for contents 3 and 6, else 0.
        uint8_t mTreasureBox = 0;
        // Index of the target within its own point list.
        uint8_t mSlot = 0;
    };
};
