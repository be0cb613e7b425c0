// Battle particles and the interval emitter. The particle file name is formed from caller text, so it
// passes the resource-name check before it becomes a path.
#include "battle/CBattleParticle.h"

#include <utility>

#include "battle/CBattleCalc.h"
#include "data/ResourceName.h"
#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"

// Wraps one retained engine particle system and, on top of that, re-emits such systems on a timer.
// The emitter's Update adds up frame time and, once a cycle is full, lets go of the last particle
// and builds the next through Terminate, Initialize and the setters. The setters act on the
// current system, so they have to follow Initialize. Both destructors go through Terminate, which
// gives back the references still held.
CBattleParticle::~CBattleParticle() {
    Terminate();
}

// The reference changes hands without a retain or release; the emptied source then has nothing to
// release in its destructor.
CBattleParticle::CBattleParticle(CBattleParticle&& other) noexcept
    : mSystem(std::exchange(other.mSystem, nullptr)),
      mAutoRelease(std::exchange(other.mAutoRelease, false)) {}

CBattleParticle& CBattleParticle::operator=(CBattleParticle&& other) noexcept {
    // Without this test a self-move would terminate the very system it is meant to keep.
    if (this != &other) {
        Terminate();
        mSystem = std::exchange(other.mSystem, nullptr);
        mAutoRelease = std::exchange(other.mAutoRelease, false);
    }
    return *this;
}

void CBattleParticle::Initialize(eng::Node* parent, const char* name, int z, bool autoRelease) {
    if (mSystem != nullptr) {
        mSystem->release();
        mSystem = nullptr;
    }
    if (name == nullptr || !IsSafeResourceName(name, "battle particle")) {
        eng::LogError("battle particle: no particle for name \"%s\"", name ? name : "(null)");
        return;
    }
    mSystem = eng::ParticleSystem::create(std::string("particl/") + name + ".plist");
    mSystem->retain();
    mSystem->setPositionType(eng::ParticleSystem::PositionType::Relative);
    if (parent != nullptr) parent->addChild(mSystem, z);
    AutoRelease(autoRelease);
}

void CBattleParticle::Position(const eng::Point& position) {
    if (mSystem) mSystem->setPosition(position);
}

void CBattleParticle::SourcePosition(const eng::Point& position) {
    if (!mSystem) return;
    const float scale = mSystem->getScale();
    // The system's own scale multiplies this point again: at scale 2, x = 10 is stored as 5 and
    // lands at 10. A later Scale call moves the point, so set the scale first.
    mSystem->setSourcePosition(scale != 0.0f ? eng::Point(position.x / scale, position.y / scale) : position);
}

void CBattleParticle::Scale(float scale) {
    if (mSystem) mSystem->setScale(scale);
}

void CBattleParticle::Duration(float seconds) {
    if (mSystem) mSystem->setDuration(seconds);
}

float CBattleParticle::getDuration() const {
    return mSystem ? mSystem->getDuration() : 0.0f;
}

void CBattleParticle::Stop() {
    if (mSystem) mSystem->stopSystem();
}

void CBattleParticle::Reset() {
    if (mSystem) mSystem->resetSystem();
}

void CBattleParticle::Hide() {
    if (mSystem) mSystem->setVisible(false);
}

void CBattleParticle::AutoRelease(bool on) {
    mAutoRelease = on;
    if (mSystem) mSystem->setAutoRemoveOnFinish(on);
}

void CBattleParticle::Terminate() {
    if (mSystem != nullptr) {
        // With auto-release on, only the reference is dropped, and the system plays on in its
        // parent until it finishes.
        if (!mAutoRelease) {
            mSystem->setVisible(false);
            mSystem->removeFromParentAndCleanup(true);
        }
        mSystem->release();
        mSystem = nullptr;
    }
    mAutoRelease = false;
}

CParticleEmitter::~CParticleEmitter() {
    Terminate();
}

void CParticleEmitter::Initialize(const char* name, float cycle, eng::Node* parent,
                                  const eng::Point& position, float scale, int z) {
    mName = name ? name : "";
    mCycle = cycle;
    // Starting with a full cycle makes the first Update emit at once.
    mElapsed = cycle;
    mParent = parent;
    mPosition = position;
    mScale = scale;
    mZ = z;
    mEnabled = true;
}

void CParticleEmitter::Update(float dt) {
    if (!mEnabled || mName.empty()) return;
    mElapsed += dt;
    if (mElapsed < mCycle) return;
    // The remainder carries over: with cycle 1.0 and 1.25 elapsed, 0.25 stays and the next
    // emission comes 0.75 s later. One call emits at most once, even after a long frame.
    mElapsed -= mCycle;
    if (mUpdateAction != nullptr) {
        eng::FiniteTimeAction* action = mUpdateAction;
        // Held during the call, since the action could replace itself through RegistUpdateAction.
        action->retain();
        action->update(1.0f);
        action->release();
    }
    mParticle.Terminate();
    if (mEffectCheck && !CBattleCalc::IsEffect()) return;
    mParticle.Initialize(mParent, mName.c_str(), mZ, true);
    mParticle.Position(mPosition);
    mParticle.Scale(mScale);
    mParticle.Duration(mDuration);
}

void CParticleEmitter::RegistUpdateAction(eng::FiniteTimeAction* action) {
    // Retaining before releasing keeps an action alive when the same one is registered again.
    if (action) action->retain();
    if (mUpdateAction) mUpdateAction->release();
    mUpdateAction = action;
}

void CParticleEmitter::ResetNextCycle(float cycle) {
    mCycle = cycle;
    mElapsed = 0.0f;
}

void CParticleEmitter::Terminate() {
    RegistUpdateAction(nullptr);
}
