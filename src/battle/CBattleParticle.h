// Battle particles: CBattleParticle holds one engine particle system from "particl/<name>.plist" and
// decides whether the system removes itself when it finishes or its holder removes it; CParticleEmitter
// makes such a particle again at a fixed interval (a damaged ship's smoke). Plain values held by their
// owners; main thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class FiniteTimeAction;
class Node;
class ParticleSystem;
}  // namespace eng

class CBattleParticle {
public:
    CBattleParticle() = default;
    // Terminates.
    ~CBattleParticle();
    CBattleParticle(const CBattleParticle&) = delete;
    CBattleParticle& operator=(const CBattleParticle&) = delete;
    CBattleParticle(CBattleParticle&& other) noexcept;
    CBattleParticle& operator=(CBattleParticle&& other) noexcept;

    // Makes the system of "particl/<name>.plist" in `parent` at `z`, its particles relative to it. A system
    // held before is forgotten, not removed: owners call Terminate first. A refused name (empty, absolute,
    // too long, with ".." or a backslash) makes none, logged.
    void Initialize(eng::Node* parent, const char* name, int z, bool autoRelease);
    // The operations below do nothing without a system.
    void Position(const eng::Point& position);
    // Where particles are born, in the parent's units (divided by the system's scale).
    void SourcePosition(const eng::Point& position);
    void Scale(float scale);
    void Duration(float seconds);
    // 0 without a system.
    float getDuration() const;
    // Stops emitting; living particles go on.
    void Stop();
    // Starts the system afresh.
    void Reset();
    void Hide();
    // On: the system leaves its parent by itself once it has finished.
    void AutoRelease(bool on);
    bool IsExist() const { return mSystem != nullptr; }
    eng::ParticleSystem* pSubstance() const { return mSystem; }
    // Auto-release: the system is left to remove itself. Otherwise it is hidden and removed at once.
    // Either way it is forgotten and auto-release is off afterwards.
    void Terminate();

private:
    // Retained while held, so that a system that removed itself is never reached freed.
    eng::ParticleSystem* mSystem = nullptr;
    bool mAutoRelease = false;
};

class CParticleEmitter {
public:
    CParticleEmitter() = default;
    // Terminates.
    ~CParticleEmitter();
    CParticleEmitter(const CParticleEmitter&) = delete;
    CParticleEmitter& operator=(const CParticleEmitter&) = delete;

    // Names the particle and where it goes, and enables the emitter; the first Update emits.
    void Initialize(const char* name, float cycle, eng::Node* parent, const eng::Point& position, float scale,
                    int z);
    // Counts `dt` seconds; each full cycle runs the update action, ends the previous particle and makes
    // a new one (none while effects are off, when the effect check is on).
    void Update(float dt);
    void Position(const eng::Point& position) { mPosition = position; }
    const eng::Point& GetPosition() const { return mPosition; }
    void Enable(bool enable) { mEnabled = enable; }
    bool IsEnable() const { return mEnabled; }
    // Retained; run once at every emission, before the particle is made.
    void RegistUpdateAction(eng::FiniteTimeAction* action);
    // The next emission after `cycle` seconds from now.
    void ResetNextCycle(float cycle);
    float GetCycle() const { return mCycle; }
    // On (the default): no particle while the battle's effects are off (fast mode or the option).
    void HiSpeedEffect(bool check) { mEffectCheck = check; }
    // Seconds given to each particle.
    void Duration(float seconds) { mDuration = seconds; }
    const CBattleParticle& Particle() const { return mParticle; }
    // Releases the update action.
    void Terminate();

private:
    // Empty: the emitter is off.
    std::string mName;
    float mCycle = 1.0f;
    float mElapsed = 0.0f;
    eng::Node* mParent = nullptr;
    eng::Point mPosition;
    float mScale = 1.0f;
    float mDuration = 0.0f;
    int mZ = 0;
    bool mEnabled = false;
    eng::FiniteTimeAction* mUpdateAction = nullptr;
    bool mEffectCheck = true;
    CBattleParticle mParticle;
};
