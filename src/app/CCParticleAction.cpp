/*
 * Wraps particle system calls as interval actions. Each create sets the duration, startWithTarget
 * resolves the target to a particle system, and update acts on it. A target of another type leaves
 * mSystem null, which turns update into a no-op while the action still runs its course.
 */
#include "app/CCParticleAction.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace {

eng::ParticleSystem* AsParticleSystem(eng::Node* target, const char* action) {
    // The cast gives null for a null target too, but that case is not logged.
    auto* system = dynamic_cast<eng::ParticleSystem*>(target);
    if (target != nullptr && system == nullptr)
        eng::LogError("%s: the target is not a particle system", action);
    return system;
}

}  // namespace

CCParticleStop* CCParticleStop::create() {
    CCParticleStop* action = eng::MakeAutoreleased<CCParticleStop>();
    action->initWithDuration(0.0f);
    return action;
}

bool CCParticleStop::initWithDuration(float seconds) {
    return eng::ActionInterval::initWithDuration(seconds);
}

void CCParticleStop::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    mSystem = AsParticleSystem(target, "CCParticleStop");
}

// The progress value is ignored: a call to update stops the system whatever the time.
void CCParticleStop::update(float) {
    if (mSystem != nullptr) mSystem->stopSystem();
}

CCParticleStop* CCParticleStop::clone() const {
    return create();
}

CCParticleReset* CCParticleReset::create() {
    CCParticleReset* action = eng::MakeAutoreleased<CCParticleReset>();
    action->initWithDuration(0.0f);
    return action;
}

bool CCParticleReset::initWithDuration(float seconds) {
    return eng::ActionInterval::initWithDuration(seconds);
}

void CCParticleReset::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    mSystem = AsParticleSystem(target, "CCParticleReset");
}

// As with stopping, the work is done in update and not at the start, so resetSystem runs when the
// action is stepped.
void CCParticleReset::update(float) {
    if (mSystem != nullptr) mSystem->resetSystem();
}

CCParticleReset* CCParticleReset::clone() const {
    return create();
}

CCParticleSrcPosTo* CCParticleSrcPosTo::create(float duration, const eng::Point& end) {
    CCParticleSrcPosTo* action = eng::MakeAutoreleased<CCParticleSrcPosTo>();
    action->initWithDuration(duration, end);
    return action;
}

bool CCParticleSrcPosTo::initWithDuration(float duration, const eng::Point& end) {
    eng::ActionInterval::initWithDuration(duration);
    mEnd = end;
    return true;
}

void CCParticleSrcPosTo::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    mSystem = AsParticleSystem(target, "CCParticleSrcPosTo");
    if (mSystem == nullptr) return;
    // The start is read when the action begins, not when it is created, so it picks up where
    // earlier actions left the source.
    mStart = mSystem->getSourcePosition();
    mDelta = mEnd - mStart;
}

void CCParticleSrcPosTo::update(float t) {
    // From (10, 0) to (50, 0), t = 0.25 gives (20, 0).
    if (mSystem != nullptr) mSystem->setSourcePosition(mStart + mDelta * t);
}

CCParticleSrcPosTo* CCParticleSrcPosTo::clone() const {
    // Passes on the duration and the end point; the copy reads its own start in startWithTarget.
    return create(mDuration, mEnd);
}
