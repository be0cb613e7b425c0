// The explosions a bomb layout row lays out around an exploding bullet: ring by ring, bomb by bomb.
#include <cmath>
#include <cstdint>

#include "battle/tBomAppear.h"
#include "data/tBomParam.h"
#include "engine/base/Log.h"

std::vector<tBomAppear> tBomParam::Appear(const eng::Point& point, float angle, float) const {
    std::vector<tBomAppear> out;
    const unsigned rings = NumRing();
    const unsigned perRing = NumPerRing();
    // A corrupt row could ask for billions of explosions; no layout of the game comes near this.
    if (static_cast<uint64_t>(rings) * perRing > kMaxAppear) {
        eng::LogError("bomb \"%s\": %u rings of %u explosions is too many", Id() ? Id() : "", rings, perRing);
        return out;
    }
    for (unsigned i = 0; i < rings; ++i) {
        const float t = rings > 1 ? static_cast<float>(i) / static_cast<float>(rings - 1) : 0.0f;
        const float scale = FirstScale() + t * (LastScale() - FirstScale());
        const float delay = static_cast<float>(i) * RingDelay();
        const float radius = static_cast<float>(Radius() + i * RadiusStep());
        float a = StartAngle() + (IsAddBulletAngle() ? angle : 0.0f);
        for (unsigned k = 0; k < perRing; ++k) {
            // (r, 0) turned clockwise by a degrees.
            const float rad = a * static_cast<float>(M_PI) / 180.0f;
            out.push_back(
                {point + eng::Point(radius * std::cos(rad), -radius * std::sin(rad)), scale, delay});
            a += AngleStep();
        }
    }
    return out;
}
