// What the volley layout asks of the battle about the two ships of a turn: the defender's scratch
// targets and opened coating, the attacker's lying bombs and heal map. The battle mediator answers it;
// tests answer it with a fake. Points are in map space.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

class IBattleTargetQuery {
public:
    // The attacker's heal map ranked from the most scratched cell.
    struct tHealCells {
        // Heal-cell indices (row x columns + column), most scratched first.
        std::vector<int32_t> mRanked;
        // Last position in mRanked of the cells scratched at least the rank threshold, -1 for none.
        int mHighEnd = -1;
        // Last position of the cells scratched less than that but some, -1 for none.
        int mLowEnd = -1;
        // Map-space centre of each heal cell, by index.
        std::vector<eng::Point> mPoints;
    };

    virtual ~IBattleTargetQuery() = default;

    // The defender's weak points, and its other scratch targets.
    virtual void ScratchPoint(std::vector<eng::Point>* weak, std::vector<eng::Point>* other) = 0;
    // All of the defender's scratch targets.
    virtual void ScratchPointBoth(std::vector<eng::Point>* all) = 0;
    // The defender's coating is already scratched open at that point.
    virtual bool IsDefenceOpened(const eng::Point& point) = 0;
    // The positions of the attacker's lying bombs (the list is emptied first).
    virtual void DefenceStayPoint(std::vector<eng::Point>* out) = 0;
    // The attacker's heal map over about columns x rows cells, ranked; false when it has none.
    virtual bool AttackHealMap(unsigned columns, unsigned rows, tHealCells* out) = 0;

    // Some point of the list lies within r of p (a distance of exactly r counts).
    static bool IsPointsHit(const eng::Point& p, float r, const std::vector<eng::Point>& points);
};
