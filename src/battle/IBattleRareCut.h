// What the battle mediator asks of the cut-scene player: the rare-item cut scene played over the battle
// when a rare item is found. The cut-scene player derives from it; tests record it.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace eng {
class FiniteTimeAction;
}  // namespace eng

class IBattleRareCut {
public:
    virtual ~IBattleRareCut() = default;
    virtual void Initialize_BattleRare(int value, int32_t scratchKind, const eng::Point& point,
                                       eng::FiniteTimeAction* end, bool flag) = 0;
};
