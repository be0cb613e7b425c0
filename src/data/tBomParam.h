// Bomb layout records of the two bomb tables: the row and its lookup. The explosions it lays out are the
// battle's (Appear is defined in battle/tBomParam_Appear.cpp).
#pragma once

#include <vector>

#include "data/tMasterRow.h"
#include "engine/base/Geometry.h"

struct tBomAppear;

class tBomParam : public tMasterRow<44> {
public:
    // Most explosions one layout may hold (a guard against corrupt rows).
    static constexpr unsigned kMaxAppear = 4096;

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

    // The explosions around `point` (map space), ring by ring and bomb by bomb; `angle` is the exploding
    // bullet's flight angle in degrees, `direction` is not used. Empty without rings.
    std::vector<tBomAppear> Appear(const eng::Point& point, float angle, float direction) const;
};
