// Ship-base master records: the hulls that parts are placed on, each naming the base that follows it.
#pragma once

#include "data/tMasterRow.h"

class tShipbaseParam : public tMasterRow<52> {
public:
    static const tShipbaseParam* Find(const char* id);
    // The row of the player's current ship base (the player status's); null when the table lacks it.
    static const tShipbaseParam* FindNow();
    // The row of the base that follows the current one; null for the last base or an unknown one.
    static const tShipbaseParam* NextRelease();
    static unsigned IdToInt(const char* id) { return MasterIdToInt(id, "bd"); }

    const char* Id() const { return Text(0); }
    const char* Picture() const { return Text(8); }
    unsigned HullSize() const { return U32(16); }
    float OffsetX() const { return F32(24); }
    float OffsetY() const { return F32(28); }
    // How many parts the base holds. Placed by this project: the word between the offsets and the
    // element threshold (inferred).
    unsigned PartCount() const { return U32(32); }
    unsigned ElementThreshold() const { return U32(36); }
    const char* NextId() const { return Text(40); }
    unsigned Price() const { return U32(44); }
    const char* NeedQuestId() const { return Text(48); }
    // The base that follows this one; null for the last.
    const tShipbaseParam* Next() const { return Find(NextId()); }
};
