/*
 * Remembers in one byte per patch which parts of the defender's surface are open, and starts
 * particles where a patch opens for the first time. Initialize sizes the grid from the surface,
 * marks what is already open and builds the pools in a container. After that Look compares the
 * surface with the marks, and Update steps the pools. Look does nothing until a grid has been
 * laid. Terminate also runs first in Initialize, so a new defender inherits no marks.
 */
#include "battle/CScratchEffect.h"

#include <cmath>

#include "battle/CBattleCalc.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleShip.h"
#include "battle/CScratch3.h"
#include "effect/CEffectManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

// Largest grid side the 16-bit counts hold.
constexpr float kMaxSide = 65535.0f;

// Rounds up, so a partly covered edge still gets a patch: 100 cells give 12.5 and so 13. The
// negated test also turns a NaN size into 0.
uint16_t PatchCount(float cells) {
    if (!(cells > 0.0f)) return 0;
    return static_cast<uint16_t>(std::min(std::ceil(cells / CScratchEffect::kPatch), kMaxSide));
}

const CScratch3* DefenderSurface(CBattleDelegate* mediator) {
    CBattleShip* defender = mediator ? mediator->Defender() : nullptr;
    return defender ? &defender->Scratch() : nullptr;
}

}  // namespace

CScratchEffect::~CScratchEffect() {
    Terminate();
}

void CScratchEffect::Initialize(CBattleDelegate* mediator, uint8_t level) {
    const CScratch3* surface = DefenderSurface(mediator);
    if (surface == nullptr) {
        Terminate();
        mLevel = level;
        eng::LogError("CScratchEffect: no defender to sparkle over");
        return;
    }
    Initialize(*surface, level);
}

// Terminate comes first, so an early return leaves either no grid or, without a map layer, a grid
// with no container, which Look still marks without playing anything.
void CScratchEffect::Initialize(const CScratch3& surface, uint8_t level) {
    Terminate();
    mLevel = level;
    if (!surface.IsInitialized()) {
        eng::LogError("CScratchEffect: the defender has no scratch surface; no sparkles");
        return;
    }
    const eng::Size size = surface.getContentSize();
    mColumns = PatchCount(size.width);
    mRows = PatchCount(size.height);
    // Stored row by row, at row * mColumns + column. The widening to size_t comes before the
    // product because two 16-bit counts multiplied as int can overflow.
    mOpened.assign(static_cast<size_t>(mColumns) * mRows, 0);
    // Patches off the surface count as open, so they never sparkle either.
    for (unsigned row = 0; row < mRows; ++row) {
        for (unsigned column = 0; column < mColumns; ++column) {
            if (surface.IsOpenedL(CellCenter(column, row), mLevel, true))
                mOpened[static_cast<size_t>(row) * mColumns + column] = 1;
        }
    }

    CEffectManager* manager = CEffectManager::mpInstance;
    eng::Node* mapLayer = manager ? manager->GetNode(CEffectManager::kNodeTypeMap) : nullptr;
    if (mapLayer == nullptr) {
        eng::LogError("CScratchEffect: no map layer; the scratch phase plays no sparkles");
        return;
    }
    mContainer = eng::Node::create();
    mContainer->retain();
    mapLayer->addChild(mContainer);
    for (unsigned i = 0; i < kCacheCount; ++i) mCaches[i].Initialize(mContainer, kFiles[i], kSystemsPerFile);
}

void CScratchEffect::Look(CBattleDelegate* mediator) {
    if (const CScratch3* surface = DefenderSurface(mediator)) Look(*surface);
}

void CScratchEffect::Look(const CScratch3& surface) {
    if (mOpened.empty() || !surface.IsInitialized()) return;
    const bool effects = CBattleCalc::IsEffect();
    for (unsigned row = 0; row < mRows; ++row) {
        for (unsigned column = 0; column < mColumns; ++column) {
            uint8_t& opened = mOpened[static_cast<size_t>(row) * mColumns + column];
            if (opened) continue;
            const eng::Point centre = CellCenter(column, row);
            if (!surface.IsOpenedL(centre, mLevel, false)) continue;
            // Marked before the effects check, so switching effects on later brings no late bursts
            // for patches opened meanwhile.
            opened = 1;
            if (!effects || mContainer == nullptr) continue;
            eng::Point world;
            surface.toWorld(&world, centre);
            // The map layer moves and zooms with the camera: the burst goes where the patch is now.
            const eng::Point at = mContainer->convertToNodeSpace(world);
            for (CParticleCache& cache : mCaches) cache.Play(at);
        }
    }
}

void CScratchEffect::Update() {
    for (CParticleCache& cache : mCaches) cache.Update();
}

void CScratchEffect::Terminate() {
    DropSparkles();
    mOpened.clear();
    mOpened.shrink_to_fit();
    mColumns = 0;
    mRows = 0;
}

// Local x is 0 at the middle of the grid, while y counts from 0 at the edge of row 0. With 10
// columns, column 0 lies at 4 - 40 = -36 and column 9 at 36; row 0 lies at 4.
eng::Point CScratchEffect::CellCenter(unsigned column, unsigned row) const {
    const float half = kPatch / 2.0f;
    return eng::Point(
        half - static_cast<float>(mColumns) * kPatch / 2.0f + static_cast<float>(kPatch * column),
        half + static_cast<float>(kPatch * row));
}

bool CScratchEffect::IsMarked(unsigned column, unsigned row) const {
    if (column >= mColumns || row >= mRows) return false;
    return mOpened[static_cast<size_t>(row) * mColumns + column] != 0;
}

// The pools are cleared before the container they were built in goes. The pointer is nulled after
// the release, so a second call does not release it again.
void CScratchEffect::DropSparkles() {
    for (CParticleCache& cache : mCaches) cache.Clear();
    if (mContainer) {
        mContainer->removeFromParentAndCleanup(true);
        mContainer->release();
        mContainer = nullptr;
    }
}
