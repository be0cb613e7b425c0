// An effect emitter embedded in its owner: re-creates one named effect through the effect manager at a
// fixed cycle of the owner's frame time, with the emitter's own sound or the effect's, an optional action
// run at every cycle, and no effect at high game speed unless told otherwise. Main thread only.
#pragma once

#include "data/CData.h"
#include "effect/CEffectManager.h"
#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

class CEmitter {
public:
    // Seconds between emissions until Initialize sets the cycle.
    static constexpr float kDefaultCycle = 1.0f;

    CEmitter() = default;
    // Terminates.
    ~CEmitter();
    CEmitter(const CEmitter&) = delete;
    CEmitter& operator=(const CEmitter&) = delete;

    // Trap: `name` and `se` are not copied; the owner keeps both texts alive. The first Update emits at
    // once (the timer starts full); enables the emitter. `ownSE`: the emitter plays the sound itself
    // (one at a time) instead of each effect.
    void Initialize(const char* name, float cycle, eng::Node* parent, const eng::Point& point, float scale,
                    int z, const char* se, bool ownSE);
    // The same on the effect manager's registered node of `type`.
    void Initialize(const char* name, float cycle, CEffectManager::nNodeType type, const eng::Point& point,
                    float scale, int z, const char* se, bool ownSE);
    // A plain 0 would otherwise pick the parent form (a null node) instead of node type 0.
    void Initialize(const char* name, float cycle, int type, const eng::Point& point, float scale, int z,
                    const char* se, bool ownSE) = delete;
    // The effect-number forms play the effect "dummy".
    void Initialize(nEffectId id, float cycle, eng::Node* parent, const eng::Point& point, float scale, int z,
                    const char* se, bool ownSE);
    void Initialize(nEffectId id, float cycle, CEffectManager::nNodeType type, const eng::Point& point,
                    float scale, int z, const char* se, bool ownSE);

    // Called by the owner each frame with its frame time: at most one emission per call.
    void Update(float dt);

    void Position(const eng::Point& point) { mPosition = point; }
    // Disabling also stops the emitter's own sound.
    void Enable(bool enable);
    bool IsEnable() const { return mEnable; }
    void StopSE() { mSE.Stop(); }
    // Run once with progress 1.0 at every emission (retained; the old one is released).
    void RegistUpdateAction(eng::FiniteTimeAction* action);
    // A new cycle, counted from zero.
    void ResetNextCycle(float cycle);
    // Whether high game speed skips the effects (on by default).
    void HiSpeedEffect(bool skip) { mHiSpeedSkip = skip; }
    // Releases the update action.
    void Terminate();

private:
    const char* mName = nullptr;
    float mCycle = kDefaultCycle;
    float mTimer = 0.0f;
    eng::Node* mParent = nullptr;
    eng::Point mPosition;
    float mScale = 1.0f;
    int mZ = 0;
    bool mEnable = false;
    eng::FiniteTimeAction* mUpdateAction = nullptr;
    bool mOwnSE = false;
    bool mHiSpeedSkip = true;
    CData::CPlayOne mSE;
};
