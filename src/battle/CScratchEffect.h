// The sparkles of the scratch phase: a grid of 8 x 8-cell patches over the defender's scratch surface
// that remembers which patches are open, and two particle pools (a burst and a glow) that play over
// every patch the finger opens. Patches already open when the phase is prepared never sparkle.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/CParticleCache.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
}  // namespace eng

class CBattleDelegate;
class CScratch3;

class CScratchEffect {
public:
    // Side of a grid patch, surface cells.
    static constexpr unsigned kPatch = 8;
    // Systems per particle file: as many bursts as can overlap; the oldest is restarted beyond that.
    static constexpr unsigned kSystemsPerFile = 20;
    static constexpr unsigned kCacheCount = 2;
    static constexpr const char* kFiles[kCacheCount] = {"particl/pe00_10a.plist", "particl/pe00_10b.plist"};

    CScratchEffect() = default;
    ~CScratchEffect();
    CScratchEffect(const CScratchEffect&) = delete;
    CScratchEffect& operator=(const CScratchEffect&) = delete;

    // Prepares for the mediator's defender: drops what was there, lays the grid over its surface and
    // marks the patches already open at `level`, and makes the pools in a container on the effect
    // manager's map layer. Without a built surface there is no grid (logged); without a map layer there
    // are no sparkles (logged).
    void Initialize(CBattleDelegate* mediator, uint8_t level);
    void Initialize(const CScratch3& surface, uint8_t level);
    // Marks every patch that has opened since and, with battle effects on, plays a burst of each pool
    // over it.
    void Look(CBattleDelegate* mediator);
    void Look(const CScratch3& surface);
    // Returns finished bursts to their pools.
    void Update();
    // Unschedules and drops the sparkles, removes the container and frees the grid.
    void Terminate();

    // Centre of patch (column, row) in the surface's local space.
    eng::Point CellCenter(unsigned column, unsigned row) const;
    unsigned Columns() const { return mColumns; }
    unsigned Rows() const { return mRows; }
    uint8_t Level() const { return mLevel; }
    bool IsMarked(unsigned column, unsigned row) const;
    const CParticleCache& Cache(unsigned index) const { return mCaches[index]; }
    eng::Node* Container() const { return mContainer; }

private:
    void DropSparkles();

    std::vector<uint8_t> mOpened;
    // 16 bits: a surface wider or taller than 255 patches keeps its whole grid.
    uint16_t mColumns = 0;
    uint16_t mRows = 0;
    uint8_t mLevel = 0;
    // Retained while it is ours.
    eng::Node* mContainer = nullptr;
    CParticleCache mCaches[kCacheCount];
};
