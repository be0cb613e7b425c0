// A fixed pool of one particle file's systems under one parent, so that short bursts can be played
// over and over without making systems while the battle runs: a stopped system is taken from the free
// list, and when every system is playing the one that started first is restarted at the new place.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class ParticleSystem;
}  // namespace eng

class CParticleCache {
public:
    // Z order of the systems in their parent.
    static constexpr int kZOrder = 10;

    CParticleCache() = default;
    // Unschedules every system and frees the lists; the systems stay with their parent.
    ~CParticleCache();
    CParticleCache(const CParticleCache&) = delete;
    CParticleCache& operator=(const CParticleCache&) = delete;

    // Makes `count` stopped systems of `file` in `parent` at kZOrder, all free. Whatever the cache held
    // before is dropped first. Without a parent nothing is made (logged).
    void Initialize(eng::Node* parent, const char* file, unsigned count);
    // Unschedules every system and empties both lists (the systems are left in their parent).
    void Clear();
    // Starts one burst at `position` (the parent's space): the last free system, or the oldest playing
    // one when none is free. Nothing without any system.
    void Play(const eng::Point& position);
    // Moves every playing system that has finished back to the free list (stopped).
    void Update();

    const std::vector<eng::ParticleSystem*>& Free() const { return mFree; }
    // Oldest first.
    const std::vector<eng::ParticleSystem*>& Playing() const { return mPlaying; }
    eng::Node* Parent() const { return mParent; }
    const std::string& File() const { return mFile; }

private:
    // Each list holds one reference on its systems, so that a parent removed first leaves no dangling
    // entry; capacities are reserved for the whole pool, so moves between them never allocate.
    std::vector<eng::ParticleSystem*> mFree;
    std::vector<eng::ParticleSystem*> mPlaying;
    eng::Node* mParent = nullptr;
    std::string mFile;
};
