// Which points of one target-point list of a ship (read from its layout) the scratching has opened, as a
// bit set of the list's size. The list is borrowed from the ship's layout; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/CBattleShipCtrl.h"

class CBattleShipPoint {
public:
    // What the points ask of their ship: where a layout point lies on the scratch surface, and whether
    // the coating is open there. The battle ship answers it.
    class IShip {
    public:
        // The surface's local opening position of a point of the layout.
        virtual eng::Point PointOpenPosL(const eng::Point& layoutPoint) const = 0;
        // The coating is open (alpha at or below `level`) at the local position.
        virtual bool IsHitOpenedL(const eng::Point& local, uint8_t level) const = 0;

    protected:
        ~IShip() = default;
    };
    // One flag per point of the list.
    using tBits = std::vector<bool>;

    CBattleShipPoint() = default;
    ~CBattleShipPoint() { Terminate(); }
    CBattleShipPoint(const CBattleShipPoint&) = delete;
    CBattleShipPoint& operator=(const CBattleShipPoint&) = delete;

    // Keeps a list of at least one point (none otherwise) and clears the opened set.
    void Initialize(const CBattleShipCtrl::tPointList* list);
    // Once, with a list and no cache: the opening position of every point.
    void InitializeCachePosT(const IShip& ship);
    // Marks the points newly opened at `level` and answers them (the cache is made first when missing).
    tBits Visit(const IShip& ship, uint8_t level);

    unsigned NumPoints() const { return mList ? static_cast<unsigned>(mList->size()) : 0; }
    unsigned Size() const { return NumPoints(); }
    unsigned NumOpened() const;
    bool IsAllOpened() const { return NumOpened() >= NumPoints(); }
    bool IsOpened(unsigned i) const { return i < mOpened.size() && mOpened[i]; }
    void Reset();
    // The i-th point, or null past the end.
    const CBattleShipCtrl::tPointInfo* At(unsigned i) const;
    // The same, null also when the point is opened.
    const CBattleShipCtrl::tPointInfo* EffectiveAt(unsigned i) const;
    // The cached opening positions (empty until made).
    const std::vector<eng::Point>& CachedPositions() const { return mCache; }
    // Frees the cache.
    void Terminate() { mCache.clear(); }

private:
    const CBattleShipCtrl::tPointList* mList = nullptr;
    std::vector<eng::Point> mCache;
    tBits mOpened;
};
