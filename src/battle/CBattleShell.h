// The battle's shell: the list of live bullets. So far only its base-point rule over a list of points,
// which the monster controllers use to aim the camera at the monsters about to fire.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

class CBattleShell {
public:
    // Largest y (from 0) and, with `largestX`, the largest x (from 0), else the smallest x (from 2048).
    static eng::Point CalcBasePosL(const std::vector<eng::Point>& points, bool largestX);

    // Where the smallest-x search starts: wider than any battle map.
    static constexpr float kSmallestXStart = 2048.0f;
};
