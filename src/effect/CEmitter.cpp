/*
 * Adds up frame time and turns each full cycle into one emission: the update action, then the
 * sound, then the effect. The Initialize forms all end in the one that takes a parent node. The
 * forms with a node type look the node up once, at that call, so a node registered later is not
 * picked up.
 */
#include "effect/CEmitter.h"

#include "app/CAppSpeed.h"
#include "engine/base/Log.h"

namespace {

// Progress the update action is run with.
constexpr float kRunToEnd = 1.0f;

// Null, from a missing manager or an unregistered node, is stored as the parent; Create then puts
// the effects on the manager itself.
eng::Node* RegisteredNode(CEffectManager::nNodeType type) {
    CEffectManager* manager = CEffectManager::mpInstance;
    if (manager == nullptr) {
        eng::LogError("CEmitter: no effect manager for node type %d", static_cast<int>(type));
        return nullptr;
    }
    return manager->GetNode(type);
}

}  // namespace

CEmitter::~CEmitter() {
    Terminate();
}

void CEmitter::Initialize(const char* name, float cycle, eng::Node* parent, const eng::Point& point,
                          float scale, int z, const char* se, bool ownSE) {
    mName = name;
    mCycle = cycle;
    mTimer = cycle;
    mParent = parent;
    mPosition = point;
    mScale = scale;
    mZ = z;
    mOwnSE = ownSE;
    mEnable = true;
    mSE.Init(se, false);
}

void CEmitter::Initialize(const char* name, float cycle, CEffectManager::nNodeType type,
                          const eng::Point& point, float scale, int z, const char* se, bool ownSE) {
    Initialize(name, cycle, RegisteredNode(type), point, scale, z, se, ownSE);
}

void CEmitter::Initialize(nEffectId, float cycle, eng::Node* parent, const eng::Point& point, float scale,
                          int z, const char* se, bool ownSE) {
    Initialize(CEffectManager::kDummyEffectName, cycle, parent, point, scale, z, se, ownSE);
}

void CEmitter::Initialize(nEffectId, float cycle, CEffectManager::nNodeType type, const eng::Point& point,
                          float scale, int z, const char* se, bool ownSE) {
    Initialize(CEffectManager::kDummyEffectName, cycle, RegisteredNode(type), point, scale, z, se, ownSE);
}

void CEmitter::Update(float dt) {
    if (!mEnable) return;
    mTimer += dt;
    if (mTimer < mCycle) return;
    // Keeps the remainder so that the rhythm does not drift: with cycle 1.0, a timer of 1.2 emits
    // and leaves 0.2. After a long frame the surplus is worked off one emission per call, 3.5
    // leaving 2.5.
    mTimer -= mCycle;
    if (eng::FiniteTimeAction* action = mUpdateAction) {
        // Held across the call: the action may register another in its place.
        action->retain();
        action->update(kRunToEnd);
        action->release();
    }
    const char* se = nullptr;
    if (mOwnSE) {
        mSE.Play();
    } else {
        se = mSE.GetFile();
    }
    // Tested after the action and the emitter's own sound, so high speed drops the effect alone,
    // along with any sound handed to it.
    if (mHiSpeedSkip && CAppSpeed::IsSpeedHigh()) return;
    CEffectManager* manager = CEffectManager::mpInstance;
    if (manager == nullptr) {
        eng::LogError("CEmitter: no effect manager; \"%s\" not emitted", mName ? mName : "(null)");
        return;
    }
    manager->Create(mName, mParent, mPosition, mScale, mZ, se, nullptr, false, false);
}

void CEmitter::Enable(bool enable) {
    mEnable = enable;
    if (!enable) mSE.Stop();
}

void CEmitter::RegistUpdateAction(eng::FiniteTimeAction* action) {
    // Retained before the old one is released, so registering the same action again does not
    // destroy it.
    if (action) action->retain();
    if (mUpdateAction) mUpdateAction->release();
    mUpdateAction = action;
}

void CEmitter::ResetNextCycle(float cycle) {
    mCycle = cycle;
    // Unlike Initialize, which starts with a full timer, this puts the next emission a whole cycle
    // away.
    mTimer = 0.0f;
}

void CEmitter::Terminate() {
    if (mUpdateAction) {
        mUpdateAction->release();
        mUpdateAction = nullptr;
    }
}
