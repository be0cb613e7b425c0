// Opened points of a ship's target list. Every point has its own bit, so lists of any length can report
// all of them opened.
#include "battle/CBattleShipPoint.h"

#include <algorithm>

// Tracks which points of a borrowed list are uncovered by testing each against the ship's coating.
// Initialize sets the list and clears positions and flags; the first Visit, or an earlier
// InitializeCachePosT, turns layout points into surface positions that later visits reuse. Reset
// forgets the flags but keeps the positions.
void CBattleShipPoint::Initialize(const CBattleShipCtrl::tPointList* list) {
    mList = list != nullptr && !list->empty() ? list : nullptr;
    mCache.clear();
    mOpened.assign(NumPoints(), false);
}

void CBattleShipPoint::InitializeCachePosT(const IShip& ship) {
    if (mList == nullptr || !mCache.empty()) return;
    mCache.reserve(mList->size());
    for (const CBattleShipCtrl::tPointInfo& point : *mList) mCache.push_back(ship.PointOpenPosL(point.mPos));
}

CBattleShipPoint::tBits CBattleShipPoint::Visit(const IShip& ship, uint8_t level) {
    tBits added(NumPoints(), false);
    if (mList == nullptr) return added;
    InitializeCachePosT(ship);
    for (size_t i = 0; i < mCache.size() && i < mOpened.size(); ++i) {
        // Opened points are skipped, so a point is answered as new only once until Reset or
        // Initialize.
        if (mOpened[i] || !ship.IsHitOpenedL(mCache[i], level)) continue;
        mOpened[i] = true;
        added[i] = true;
    }
    return added;
}

unsigned CBattleShipPoint::NumOpened() const {
    return static_cast<unsigned>(std::count(mOpened.begin(), mOpened.end(), true));
}

void CBattleShipPoint::Reset() {
    mOpened.assign(NumPoints(), false);
}

const CBattleShipCtrl::tPointInfo* CBattleShipPoint::At(unsigned i) const {
    return mList != nullptr && i < mList->size() ? &(*mList)[i] : nullptr;
}

const CBattleShipCtrl::tPointInfo* CBattleShipPoint::EffectiveAt(unsigned i) const {
    return IsOpened(i) ? nullptr : At(i);
}
