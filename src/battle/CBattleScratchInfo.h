// The scratch targets of one ship (weak points, stars, treasure points and scratch cells L and N): which
// the scratching has found, what each cell holds and what a found target sets off through the mediator
// (the weak-point effect, flying items, bombs, combos, the rare cut-in). CBattleWeakEffect marks the
// weak points still hidden with a looping effect. The ship is reached through CBattleScratchInfo::IShip.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/CBattleShipCtrl.h"
#include "battle/CBattleShipPoint.h"
#include "effect/CEffectManager.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
struct tEnemyParamEx;
class IBattleTargetMediator;
class IScratchIconAppear;

class CBattleScratchInfo {
public:
    // One scratch target that has a picture under the coating.
    struct tData {
        // Picture under the coating and the icon shown when it is found (the enemy record's scratch
        // texture table for the content and box kind); null for none.
        const char* pTexBG() const;
        const char* pTexIcon() const;

        // In hull-group space.
        eng::Point mPos;
        // What the cell holds (tEnemyParam::nScratch): 0 to 2 bombs, 3 treasure box, 4 money, 6 island box.
        int16_t mScratch = 0;
        // Treasure box kind (tEnemyParam::nTreasureBox) for contents 3 and 6, else 0.
        uint8_t mTreasureBox = 0;
        // Index of the target within its own point list.
        uint8_t mSlot = 0;
    };

    // What the targets ask of their ship. The battle ship answers it.
    class IShip : public CBattleShipPoint::IShip {
    public:
        virtual eng::Point toShip2World(const eng::Point& hullPoint) const = 0;
        // Targets of that type count for this kind of ship.
        virtual bool EffectivePoints(CBattleShipCtrl::ePointType type) const = 0;
        virtual bool IsHitedWeak() const = 0;
        virtual void SetWeak() = 0;
        // `mode` is a CScratchBG::nMode.
        virtual void ScratchIcon(uint32_t index, uint32_t mode, IScratchIconAppear* mediator) = 0;
        virtual eng::Sprite* ScratchIconSprite(uint32_t index) const = 0;

    protected:
        ~IShip() = default;
    };

    // Which targets a position list gives.
    enum nPosListType : int32_t { kPosListAll = 0, kPosListClosed = 1, kPosListOpened = 2 };
    // The index that stands for the star in the found lists.
    static constexpr int kStarIndex = 255;
    // Targets have indices below the star's.
    static constexpr unsigned kMaxTargets = 255;
    // Type mask of ScratchCheck: stars and both kinds of cells.
    static constexpr uint32_t kCheckMask = 26;
    static constexpr uint32_t kAllTypes = 31;
    static constexpr const char* kFindSound = "Sound/se/SE_FIND_TREASURE.mp3";
    static constexpr const char* kWeakHitEffect = "ef824";

    CBattleScratchInfo() = default;
    ~CBattleScratchInfo() { Terminate(); }
    CBattleScratchInfo(const CBattleScratchInfo&) = delete;
    CBattleScratchInfo& operator=(const CBattleScratchInfo&) = delete;

    // Takes the layout's point lists and deals the cells' contents from the enemy record.
    void Initialize(const CBattleShipCtrl* layout, const tEnemyParamEx& enemy, bool chain);
    // The same with the contents given (one per cell, L cells first) and the box kind of boxes.
    void InitializeContents(const CBattleShipCtrl* layout, std::vector<int> contents, int box, bool chain);
    // Empties the targets and the found list and lets go of the layout's point lists (no points after).
    void Terminate();
    void ReInitializeIsland(int island);
    void InitializeCachePosT(const IShip& ship);

    void VisitPoints(IBattleTargetMediator* mediator, IShip& ship, uint32_t typeMask, std::vector<int>* found,
                     uint8_t threshold);
    int ScratchCheck(IBattleTargetMediator* mediator, IShip& ship, int* index);
    bool IsScratchBom() const;
    bool IsScratchItem() const;
    bool ScratchBom(IBattleTargetMediator* mediator, IShip& ship);
    bool ScratchItem(IBattleTargetMediator* mediator, IShip& ship);
    void ResetScratch(IShip* ship);
    void ResetPoints();

    bool IsAllOpened(uint32_t typeMask) const;
    bool IsExistScratch() const;
    bool IsExistStar() const;
    // Null for an index outside the targets.
    const tData* ScratchData(int index) const;
    eng::Point ScratchPointW(int index, const IShip& ship) const;
    void GetPosList(const IShip& ship, std::vector<eng::Point>* out, nPosListType type,
                    const eng::Node* node) const;
    void GetPosList2(const IShip& ship, std::vector<tData>* out, nPosListType type,
                     const eng::Node* node) const;
    bool GetPosStar(const IShip& ship, eng::Point* out, nPosListType type, const eng::Node* node) const;

    const std::vector<tData>& Records() const { return mData; }
    const std::vector<int>& FoundThisTurn() const { return mFound; }
    const CBattleShipPoint& Points(CBattleShipCtrl::ePointType type) const { return mPoints[type]; }
    uint32_t ExcludedTypes() const { return mExcluded; }
    // Island slots without a box: opened and counted like any point, but never found.
    const std::vector<bool>& EmptySlots() const { return mEmptySlots; }

private:
    void _InitializeIsland(int island);
    bool IsUsed(size_t k) const { return k < mUsed.size() && mUsed[k]; }
    void SetUsed(size_t k) {
        if (mUsed.size() <= k) mUsed.resize(k + 1, false);
        mUsed[k] = true;
    }
    bool IsTypeOn(uint32_t mask, int type) const {
        return (mask & (1u << type)) && !(mExcluded & (1u << type));
    }
    void Found(IBattleTargetMediator* mediator, IShip& ship, int index, bool listed, bool combo,
               std::vector<int>* found);
    // Target index of point i of a type, -1 for none.
    int TargetIndex(CBattleShipCtrl::ePointType type, unsigned i) const;
    template <class F>
    void EachCell(const IShip& ship, nPosListType type, const eng::Node* node, F&& f) const;

    CBattleShipPoint mPoints[CBattleShipCtrl::ePointTypeNum];
    std::vector<tData> mData;
    std::vector<int> mFound;
    // Entry k of the found list has been collected.
    std::vector<bool> mUsed;
    uint32_t mExcluded = 0;
    std::vector<bool> mEmptySlots;
    unsigned mNumL = 0;
    unsigned mNumN = 0;
};

// The looping markers over the weak points still hidden.
class CBattleWeakEffect {
public:
    static constexpr const char* kEffect = "ef740";

    CBattleWeakEffect() = default;
    ~CBattleWeakEffect() { mEffects.Terminate(); }
    CBattleWeakEffect(const CBattleWeakEffect&) = delete;
    CBattleWeakEffect& operator=(const CBattleWeakEffect&) = delete;

    void Start(const CBattleScratchInfo& targets, const CBattleScratchInfo::IShip& ship) {
        Set(&mEffects, targets, ship);
    }
    static void Set(CLoopEffectContainer* container, const CBattleScratchInfo& targets,
                    const CBattleScratchInfo::IShip& ship);
    // Moves the k-th marker to the k-th weak point still hidden.
    void Update(const CBattleScratchInfo& targets, const CBattleScratchInfo::IShip& ship);
    void Terminate() { mEffects.Terminate(); }
    const CLoopEffectContainer& Effects() const { return mEffects; }

private:
    CLoopEffectContainer mEffects;
};
