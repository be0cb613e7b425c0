/*
 * Creates effects, keeps them in a list and removes them once they are finished. The list holds
 * its own reference to each effect besides the parent's, and update polls the list and hands
 * finished ones to RemoveAt, where explicit removals end up too. End actions run inside a removal
 * and may call back into the manager, so an effect leaves the list before its action runs and bulk
 * removals work on a retained copy. Handles let other code name an effect that may be gone, and
 * CLoopEffectContainer stores nothing else.
 */
#include "effect/CEffectManager.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace {

// Progress an end action is run with.
constexpr float kRunToEnd = 1.0f;

}  // namespace

CEffectManager* CEffectManager::create() {
    return eng::CreateInitialized<CEffectManager>();
}

CEffectManager::CEffectManager() {
    mpInstance = this;
}

CEffectManager::~CEffectManager() {
    Terminate();
    // A manager constructed later has taken over mpInstance, so an older one destroyed after it
    // must leave the pointer alone.
    if (mpInstance == this) mpInstance = nullptr;
}

void CEffectManager::Initialize(eng::Node* node) {
    // A repeated call only changes the base node; the list and its effects stay.
    if (!mListMade) {
        mEffects.reserve(kEffectCapacity);
        mListMade = true;
    }
    mpNodeBase = node;
}

void CEffectManager::RegistNode(int type, eng::Node* node) {
    if (type == kNodeTypeBase) {
        mpNodeBase = node;
    } else if (type == kNodeTypeMap) {
        mpNodeMap = node;
    }
}

// Null for an unknown type or a node not registered, in which case Create falls back to the
// manager itself as parent.
eng::Node* CEffectManager::GetNode(int type) const {
    if (type == kNodeTypeBase) return mpNodeBase;
    if (type == kNodeTypeMap) return mpNodeMap;
    return nullptr;
}

void CEffectManager::Terminate() {
    std::vector<CEffect*> effects;
    // Releasing the last reference destroys an effect, and its destructor runs a pending end
    // action that may reach the manager, so the loop goes over a detached list. Only the list's
    // references are dropped: an effect still held by its parent lives on, no longer tracked.
    effects.swap(mEffects);
    for (CEffect* effect : effects) effect->release();
}

CEffect* CEffectManager::Create(const char* name, eng::Node* parent, const eng::Point& point, float scale,
                                int z, const char* se, eng::FiniteTimeAction* endAction, bool loop,
                                bool blendSprites) {
    // kNoLife means no timer, so a looping effect stays until something removes it or its mover
    // arrives.
    CEffect* effect =
        CEffect::create(parent ? parent : this, name, false, z, se, CEffect::kNoLife, blendSprites);
    if (effect == nullptr) {
        // The name was refused: the caller waits on its end action, so it still runs.
        if (endAction) {
            // The hold keeps the action alive if its own work drops the last other reference.
            endAction->retain();
            endAction->update(kRunToEnd);
            endAction->release();
        }
        return nullptr;
    }
    effect->setTag(mTag);
    effect->setPosition(point);
    effect->setScale(scale);
    // An effect without a player is already finished by now. Its action waits here and runs when
    // the next update removes the effect through Terminate.
    effect->SetEndDelegate(endAction);
    effect->Loop(loop);
    effect->SetHandle(++mHandleCounter);
    // The list's own reference, given back in RemoveAt or Terminate. It keeps the pointers in
    // mEffects valid even if the parent drops the effect first.
    effect->retain();
    mEffects.push_back(effect);
    return effect;
}

CEffect* CEffectManager::Create(const char* name, nNodeType type, const eng::Point& point, float scale, int z,
                                const char* se, eng::FiniteTimeAction* endAction, bool loop,
                                bool blendSprites) {
    return Create(name, GetNode(type), point, scale, z, se, endAction, loop, blendSprites);
}

CEffect* CEffectManager::Create(nEffectId, eng::Node* parent, const eng::Point& point, float scale, int z,
                                const char* se, eng::FiniteTimeAction* endAction, bool loop,
                                bool blendSprites) {
    return Create(kDummyEffectName, parent, point, scale, z, se, endAction, loop, blendSprites);
}

CEffect* CEffectManager::Create(nEffectId, nNodeType type, const eng::Point& point, float scale, int z,
                                const char* se, eng::FiniteTimeAction* endAction, bool loop,
                                bool blendSprites) {
    return Create(kDummyEffectName, GetNode(type), point, scale, z, se, endAction, loop, blendSprites);
}

// The index must be within the list. Afterwards any index or iterator the caller kept may be
// stale, since the end action can change mEffects.
void CEffectManager::RemoveAt(size_t index) {
    CEffect* effect = mEffects[index];
    mEffects.erase(mEffects.begin() + static_cast<std::ptrdiff_t>(index));
    // Out of the list before its end action runs, which may create or remove other effects.
    effect->Terminate();
    effect->removeFromParentAndCleanup(true);
    // Released last, because the list's reference is what keeps the effect alive through the two
    // calls above.
    effect->release();
}

int CEffectManager::Remove(CEffect* effect) {
    // The pointer is only compared until it is found, so null or an effect already removed just
    // returns the count.
    auto found = std::find(mEffects.begin(), mEffects.end(), effect);
    if (found != mEffects.end()) RemoveAt(static_cast<size_t>(found - mEffects.begin()));
    return NumPlay();
}

int CEffectManager::RemoveByHndl(unsigned handle) {
    if (handle == 0) return NumPlay();
    return Remove(FindByHndl(handle));
}

// Each entry is retained for the caller, who must pass the result to RemoveSnapshot to give the
// references back.
std::vector<CEffect*> CEffectManager::Snapshot(bool all, int tag) const {
    std::vector<CEffect*> effects;
    for (CEffect* effect : mEffects) {
        if (!all && effect->getTag() != tag) continue;
        effect->retain();
        effects.push_back(effect);
    }
    return effects;
}

void CEffectManager::RemoveSnapshot(std::vector<CEffect*>& effects) {
    // End actions may remove later ones first; those are no longer held and are skipped.
    for (CEffect* effect : effects) {
        // The snapshot's hold also keeps a removed effect's address from being reused by a new
        // effect, which this search would then remove by mistake.
        Remove(effect);
        effect->release();
    }
    effects.clear();
}

void CEffectManager::RemoveAllTag(int tag) {
    std::vector<CEffect*> effects = Snapshot(false, tag);
    RemoveSnapshot(effects);
}

// Effects created by end actions during the pass are not in the snapshot and remain afterwards.
void CEffectManager::RemoveAll() {
    std::vector<CEffect*> effects = Snapshot(true, 0);
    RemoveSnapshot(effects);
}

CEffect* CEffectManager::FindByHndl(unsigned handle) const {
    if (handle == 0) return nullptr;
    for (CEffect* effect : mEffects) {
        if (effect->GetHandle() == handle) return effect;
    }
    return nullptr;
}

// Only compares pointers, so the effect may already be gone. A finished effect still counts as
// playing until it is removed.
bool CEffectManager::IsPlaying(const CEffect* effect) const {
    return effect != nullptr && std::find(mEffects.begin(), mEffects.end(), effect) != mEffects.end();
}

eng::Point CEffectManager::toMapNode(const eng::Point& point) const {
    return mpNodeMap ? mpNodeMap->convertToNodeSpace(point) : point;
}

void CEffectManager::update(float) {
    // The size is read anew each round because end actions may add or remove effects. After a
    // removal the index stays: in A, B, C with B finished, C slides into slot 1 and is checked
    // next. An effect shifted below the index waits for the next update.
    for (size_t i = 0; i < mEffects.size();) {
        if (mEffects[i]->IsFinished()) {
            RemoveAt(i);
        } else {
            ++i;
        }
    }
}

void CLoopEffectContainer::Regist(CEffect* effect) {
    if (effect == nullptr) return;
    // Handle 0 stands for no effect in every lookup, so storing it could never find anything.
    if (effect->GetHandle() == 0) {
        eng::LogError("CLoopEffectContainer::Regist: the effect was not made by the effect manager");
        return;
    }
    mHandles.push_back(effect->GetHandle());
}

// Null once the effect has been removed; its slot remains, so the other indices do not shift.
CEffect* CLoopEffectContainer::At(size_t i) const {
    CEffectManager* manager = CEffectManager::mpInstance;
    if (manager == nullptr || i >= mHandles.size()) return nullptr;
    return manager->FindByHndl(mHandles[i]);
}

void CLoopEffectContainer::Clear() {
    std::vector<unsigned> handles;
    // Emptied first, so an end action that registers a new effect during the loop adds to a fresh
    // list and its handle is kept. Handles of effects already gone match nothing and are passed
    // over.
    handles.swap(mHandles);
    CEffectManager* manager = CEffectManager::mpInstance;
    if (manager == nullptr) return;
    for (unsigned handle : handles) manager->RemoveByHndl(handle);
}
