// One explosion of a bomb layout: where it goes off (map space), its scale and its delay. The bomb
// records lay out a list of these for each exploding bullet.
#pragma once

#include "engine/base/Geometry.h"

struct tBomAppear {
    eng::Point mPoint;
    float mScale = 0.0f;
    float mDelay = 0.0f;  // seconds
};
