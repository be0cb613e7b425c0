// The built-in resource set of each battle background: which effects play for hazards, for the ship and
// for sinking, and which particle files decorate it where. A constant table; rows are never copied.
#pragma once

#include "engine/base/Geometry.h"

struct tMapResourceParam {
    const char* mId;
    const char* mHazardEffect;
    const char* mShipEffect;
    const char* mSinkEffect;
    // A missing particle has a null name and position 0.
    const char* mParticle0;
    unsigned mParticle0X;
    unsigned mParticle0Y;
    const char* mParticle1;
    unsigned mParticle1X;
    unsigned mParticle1Y;

    // The row of a background id, or null.
    static const tMapResourceParam* Find(const char* id);
    // The row "bg00", which the battle uses for an unknown background.
    static const tMapResourceParam* FindDefault();
    // Name of particle 1 when i is 1, else of particle 0.
    const char* pParticle(int i) const;
    // Position of particle 1 when i is 1, else of particle 0.
    eng::Point pParticlePos(int i) const;
};
