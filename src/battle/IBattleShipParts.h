// The pieces of a battle ship that are built by other modules of the battle: its gun, its scratch
// targets and its monster controller. The ship reaches them only through these interfaces and gets them
// from the makers those modules register at program start; a ship made while a maker is missing goes on
// without that piece (no gun: every gun state runs its done action at once).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/CBattleScratchInfo.h"
#include "data/tBulletParam.h"
#include "data/tEnemyParam.h"
#include "engine/base/Geometry.h"

namespace eng {
class FiniteTimeAction;
class Node;
}  // namespace eng
class CBattleBossCtrl;
class CBattleDelegate;
class CLoopEffectContainer;
class CBattleShip;
class CBattleShipPoint;
class CBattleWeakEffect;
class CBattleShipCtrl;

// The ship's gun (CBattleGun).
class IBattleShipGun {
public:
    // What the ship asks its gun to be built with.
    struct tRequest {
        // The gun's set-up record: a name and five numbers.
        const char* mName = "gun";
        float mValues[5] = {64, 64, 64, 430, 84};
        eng::Node* mParent = nullptr;
        eng::Point mBase;
        bool mFacesLeft = false;
        float mScale = 1.0f;
        eng::Point mOffset;
        bool mAnimated = true;
        int mZ = 500;
    };

    virtual ~IBattleShipGun() = default;
    // The gun's node (a child of mParent); the ship removes it when it terminates.
    virtual eng::Node* GetNode() = 0;
    // The gun's states (-2 .. 3); the done action runs when the state is reached.
    virtual void State(int state, eng::FiniteTimeAction* done, bool force) = 0;
    // The shot effect at the muzzle.
    virtual void EffectDon() = 0;
    virtual eng::Point GunHeadW() const = 0;
    // Angle in radians.
    virtual void Pull(float angle, float strength) = 0;
    virtual void PullEnd(bool reset) = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsShow() const = 0;
    virtual void Terminate() = 0;
};

// The ship's scratch targets (CBattleScratchInfo): weak points, stars, treasure points and scratch cells.
class IBattleShipTargets {
public:
    virtual ~IBattleShipTargets() = default;
    virtual void Initialize(CBattleShipCtrl* layout, const tEnemyParamEx& record, bool chain) = 0;
    virtual void Terminate() = 0;
    virtual void ReInitializeIsland(int island) = 0;
    // Called whenever the ship's scratch surface is built.
    virtual void InitializeCachePosT(CBattleShip& ship) = 0;
    // The targets with pictures under the coating.
    virtual const std::vector<CBattleScratchInfo::tData>* Records() const = 0;
    virtual void VisitPoints(CBattleDelegate* mediator, CBattleShip& ship, uint32_t typeMask,
                             std::vector<int>* found, uint8_t threshold) = 0;
    virtual bool IsAllOpened(uint32_t typeMask) const = 0;
    // The content found this turn; *index its target (-1 for none).
    virtual int ScratchCheck(CBattleDelegate* mediator, CBattleShip& ship, int* index) = 0;
    virtual bool ScratchBom(CBattleDelegate* mediator, CBattleShip& ship) = 0;
    virtual bool ScratchItem(CBattleDelegate* mediator, CBattleShip& ship) = 0;
    virtual bool IsScratchBom() const = 0;
    virtual bool IsScratchItem() const = 0;
    // Ends the turn's found list; with a ship its icons are hidden first.
    virtual void ResetScratch(CBattleShip* ship) = 0;
    virtual void ResetPoints() = 0;
    virtual eng::Point ScratchPointW(int index, const CBattleShip& ship) const = 0;
    // The targets' positions in `node`'s space (list kind 0 all, 1 closed, 2 opened); none by default.
    virtual void GetPosList(const CBattleShip& ship, std::vector<eng::Point>* out, int kind,
                            const eng::Node* node) const {}
    // The points of one kind (CBattleShipCtrl::ePointType); null by default.
    virtual const CBattleShipPoint* Points(int type) const { return nullptr; }
    // The targets with their positions in `node`'s space; none by default.
    virtual void GetPosList2(const CBattleShip& ship, std::vector<CBattleScratchInfo::tData>* out, int kind,
                             const eng::Node* node) const {}
    // The star's position in `node`'s space; false (by default) without a star of that list kind.
    virtual bool GetPosStar(const CBattleShip& ship, eng::Point* out, int kind, const eng::Node* node) const {
        return false;
    }
    virtual bool IsExistStar() const { return false; }
    virtual bool IsExistScratch() const { return false; }
    // Looping markers over the weak points still hidden, registered in `container`.
    virtual void WeakEffects(CLoopEffectContainer* container, CBattleShip& ship) {}
    // Starts `effect`'s markers over the weak points still hidden, or moves them onto those points; nothing
    // by default.
    virtual void WeakEffect(CBattleWeakEffect* effect, CBattleShip& ship, bool start) {}
};

// The ship's monsters (CBattleBossCtrl).
class IBattleShipMonsters {
public:
    virtual ~IBattleShipMonsters() = default;
    virtual void Initialize(const tEnemyParamEx& record, CBattleShipCtrl* layout) = 0;
    virtual void Terminate() = 0;
    virtual void Start() = 0;
    // Top of the monsters in `node`'s space, at least 0.
    virtual float Height(const eng::Node* node, float shipScale) const = 0;
    virtual int HitZako(const eng::Rect& bullet, tBulletParam::nMove move, nElement element, float shipScale,
                        const tEnemyParamEx& record, CBattleDelegate* mediator, uint32_t* hits,
                        uint32_t* firstHits, eng::Point* direction, bool probe) = 0;
    virtual void Progress(float seconds, CBattleDelegate* mediator) = 0;
    virtual bool IsEnableAttack(bool next) const = 0;
    virtual bool Update(CBattleDelegate* mediator, const tEnemyParamEx& record) = 0;
    virtual void Gauge(bool show, bool shake) = 0;
    // The controller itself, for the cut scenes' monster animations (null without one).
    virtual CBattleBossCtrl* Boss() { return nullptr; }
};

// The makers, registered by the modules that build the pieces.
struct tBattleShipPartMakers {
    IBattleShipGun* (*mGun)(const IBattleShipGun::tRequest& request) = nullptr;
    std::unique_ptr<IBattleShipTargets> (*mTargets)() = nullptr;
    std::unique_ptr<IBattleShipMonsters> (*mMonsters)() = nullptr;

    // The program's makers (each set once at program start; tests may replace them).
    static tBattleShipPartMakers& Get();
};
