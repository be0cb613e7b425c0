// Bomb layout records of the two bomb tables. Only the row and its lookup; the explosions that the
// battle lays out from it are the battle's.
#pragma once

#include "data/tMasterRow.h"

class tBomParam : public tMasterRow<44> {
public:
    // First bomb table, then the second; null when in neither.
    static const tBomParam* Find(const char* id);

    const char* Id() const { return Text(0); }
    unsigned NumRing() const { return U32(4); }
    unsigned Radius() const { return U32(8); }
    unsigned RadiusStep() const { return U32(12); }
    float StartAngle() const { return F32(16); }
    unsigned NumPerRing() const { return U32(20); }
    float AngleStep() const { return F32(24); }
    // The exploding bullet's flight angle is added to the start angle.
    bool IsAddBulletAngle() const { return I32(28) != 0; }
    float FirstScale() const { return F32(32); }
    float LastScale() const { return F32(36); }
    float RingDelay() const { return F32(40); }
};
