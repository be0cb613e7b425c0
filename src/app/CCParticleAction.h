// Timed actions that drive a particle system: stop its emission, reset it, and move its emission
// source in a straight line. A target that is not a particle system is logged and left alone.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace eng {
class ParticleSystem;
}

// Stops the target's emission (duration 0).
class CCParticleStop : public eng::ActionInterval {
public:
    static CCParticleStop* create();
    bool initWithDuration(float seconds) override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    CCParticleStop* clone() const override;

private:
    eng::ParticleSystem* mSystem = nullptr;
};

// Restarts the target's emission from nothing (duration 0).
class CCParticleReset : public eng::ActionInterval {
public:
    static CCParticleReset* create();
    bool initWithDuration(float seconds) override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    CCParticleReset* clone() const override;

private:
    eng::ParticleSystem* mSystem = nullptr;
};

// Moves the target's source position from where it is at the start to `end` over the duration.
class CCParticleSrcPosTo : public eng::ActionInterval {
public:
    static CCParticleSrcPosTo* create(float duration, const eng::Point& end);
    using eng::ActionInterval::initWithDuration;
    bool initWithDuration(float duration, const eng::Point& end);
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    CCParticleSrcPosTo* clone() const override;

private:
    eng::ParticleSystem* mSystem = nullptr;
    eng::Point mEnd;
    eng::Point mStart;
    eng::Point mDelta;
};
