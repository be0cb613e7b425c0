// The shell's base-point rule.
#include "battle/CBattleShell.h"

#include <algorithm>

eng::Point CBattleShell::CalcBasePosL(const std::vector<eng::Point>& points, bool largestX) {
    eng::Point base(largestX ? 0.0f : kSmallestXStart, 0.0f);
    for (const eng::Point& p : points) {
        base.x = largestX ? std::max(base.x, p.x) : std::min(base.x, p.x);
        base.y = std::max(base.y, p.y);
    }
    return base;
}
