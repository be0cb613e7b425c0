// The effect manager: makes named effects on a parent node or on one of two registered layer nodes,
// gives each a handle and the current tag, holds every live one, and removes the finished ones in its
// per-frame update (run by the stable node, not scheduled). Also CLoopEffectContainer, which remembers
// looping effects so that they can be removed together. Main thread only.
#pragma once

#include <vector>

#include "app/TSingleton.h"
#include "effect/CEffect.h"
#include "engine/scene/Node.h"

// An effect number of the battle. No table maps numbers to names: the overloads that take one play the
// effect "dummy".
enum nEffectId : int {};

class CEffectManager : public TSingleton<CEffectManager>, public eng::Node {
public:
    // Which registered node a creation by type uses; other values select none (the manager itself).
    enum nNodeType : int { kNodeTypeBase = 0, kNodeTypeMap = 1 };
    // Effects reserved for at first; the list grows beyond it.
    static constexpr size_t kEffectCapacity = 20;
    // Tag of new effects until a user sets another.
    static constexpr int kDefaultTag = -1;
    // Name the effect-number overloads play.
    static constexpr const char* kDummyEffectName = "dummy";

    // Autoreleased and initialised as a node; becomes the singleton.
    static CEffectManager* create();
    CEffectManager();
    // Terminates and clears the singleton.
    ~CEffectManager() override;

    // Makes the effect list once and registers `node` as the type-0 node.
    void Initialize(eng::Node* node);
    // Sets the type-0 or type-1 node (not retained); other types are ignored.
    void RegistNode(int type, eng::Node* node);
    eng::Node* GetNode(int type) const;
    // Releases every held effect (they stay in their parents).
    void Terminate();

    // A new effect on `parent` (the manager itself when null) at `point` with `scale` and `z`, its sound,
    // its end action (retained) and loop switch; tagged with the current tag, given the next handle and
    // held until it finishes or is removed. Null for a refused name: the end action then runs at once so
    // that the caller goes on.
    CEffect* Create(const char* name, eng::Node* parent, const eng::Point& point, float scale, int z,
                    const char* se, eng::FiniteTimeAction* endAction, bool loop, bool blendSprites);
    // The same on the registered node of `type`.
    CEffect* Create(const char* name, nNodeType type, const eng::Point& point, float scale, int z,
                    const char* se, eng::FiniteTimeAction* endAction, bool loop, bool blendSprites);
    // Trap guard: a plain 0 would otherwise pick the parent form (a null node) instead of node type 0.
    CEffect* Create(const char* name, int type, const eng::Point& point, float scale, int z, const char* se,
                    eng::FiniteTimeAction* endAction, bool loop, bool blendSprites) = delete;
    CEffect* Create(nEffectId id, eng::Node* parent, const eng::Point& point, float scale, int z,
                    const char* se, eng::FiniteTimeAction* endAction, bool loop, bool blendSprites);
    CEffect* Create(nEffectId id, nNodeType type, const eng::Point& point, float scale, int z, const char* se,
                    eng::FiniteTimeAction* endAction, bool loop, bool blendSprites);

    // Number of held effects.
    int NumPlay() const { return static_cast<int>(mEffects.size()); }
    // Terminates a held effect (running its pending end action) and removes it from its parent with
    // cleanup; returns the number left. An effect not held is ignored.
    int Remove(CEffect* effect);
    // Remove for the effect with `handle`; 0 is no effect.
    int RemoveByHndl(unsigned handle);
    // Remove for every effect tagged `tag`, in list order.
    void RemoveAllTag(int tag);
    void RemoveAll();
    CEffect* FindByHndl(unsigned handle) const;
    bool IsPlaying(const CEffect* effect) const;

    // `point` in the type-1 node's space (unchanged without one).
    eng::Point toMapNode(const eng::Point& point) const;

    // Plain fields users save and restore: the tag new effects get, and the two registered nodes.
    int mTag = kDefaultTag;
    eng::Node* mpNodeMap = nullptr;
    eng::Node* mpNodeBase = nullptr;

    // Removes the finished effects, in list order.
    void update(float dt) override;

private:
    // Takes the effect out of the list (keeping the list's reference), then ends it.
    void RemoveAt(size_t index);
    // The held effects of `tag` (every one when `all`), retained for the caller.
    std::vector<CEffect*> Snapshot(bool all, int tag) const;
    void RemoveSnapshot(std::vector<CEffect*>& effects);

    // Retained, in creation order.
    std::vector<CEffect*> mEffects;
    bool mListMade = false;
    unsigned mHandleCounter = 0;
};

// Looping effects to be removed together. Holds handles, so an effect the manager already removed is
// never mistaken for a newer one at the same address.
class CLoopEffectContainer {
public:
    // Appends a held effect (null is ignored).
    void Regist(CEffect* effect);
    // Removes each registered effect through the manager and empties the list.
    void Clear();
    void Terminate() { Clear(); }
    size_t Size() const { return mHandles.size(); }
    // The i-th registered effect while the manager still holds it, else null.
    CEffect* At(size_t i) const;

private:
    std::vector<unsigned> mHandles;
};
