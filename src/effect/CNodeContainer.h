// Keepers of nodes that an owner created along the way, so that it can remove them all at once:
// CNodeContainer (plain nodes) and CParticleEffectContainer (particle systems) hold them without a
// reference; CCNodeAnimeContainer retains them and also removes each one by itself once its actions have
// finished. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {
class Array;
class Node;
class ParticleSystem;
}  // namespace eng

class CNodeContainer {
public:
    // Trap: the node is not retained; its owner keeps it alive until Clear.
    void Regist(eng::Node* node);
    // Removes every node from its parent with cleanup (an orphan is left alone) and forgets them all.
    void Clear();
    void Terminate() { Clear(); }
    size_t Size() const { return mNodes.size(); }

private:
    std::vector<eng::Node*> mNodes;
};

class CParticleEffectContainer {
public:
    // Trap: the particle system is not retained.
    void Regist(eng::ParticleSystem* particle);
    void Clear();
    void Terminate() { Clear(); }
    size_t Size() const { return mParticles.size(); }

private:
    std::vector<eng::ParticleSystem*> mParticles;
};

class CCNodeAnimeContainer {
public:
    CCNodeAnimeContainer() = default;
    ~CCNodeAnimeContainer();
    CCNodeAnimeContainer(const CCNodeAnimeContainer&) = delete;
    CCNodeAnimeContainer& operator=(const CCNodeAnimeContainer&) = delete;

    // Makes the list once; a second call does nothing.
    void Initialize(size_t capacity);
    // Appends and retains the node; nothing before Initialize.
    void Regist(eng::Node* node);
    // Called by the owner each frame: removes (with cleanup) and drops every node with no running action.
    void Update();
    // Removes every node from its parent with cleanup and empties the list.
    void ClearAll();
    // ClearAll, then releases the list.
    void Terminate();
    size_t Size() const;

private:
    eng::Array* mNodes = nullptr;
};
