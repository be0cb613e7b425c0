// The battle ship's scratch targets and monsters as the ship's parts: adapters from the ship's part
// interfaces to CBattleScratchInfo and CBattleBossCtrl, registered as the ship's makers at program start,
// and the way from the ship's mediator pointer to the mediator's operations.
#include <memory>

#include "battle/CBattleBossCtrl.h"
#include "battle/CBattleScratchInfo.h"
#include "battle/CBattleShip.h"
#include "battle/IBattleShipParts.h"
#include "battle/IBattleTargetMediator.h"

// Connects the ship's two part interfaces to the classes that do the work. Static initialisation
// stores two maker functions in tBattleShipPartMakers, and each part they make holds its
// CBattleScratchInfo or CBattleBossCtrl by value and forwards to it. Calls that need the ship wrap
// it in a CShipView for the length of that call, and calls that need the mediator pass through
// ToTargetMediator first. That conversion rests on one function pointer, null at first and handed
// out here by reference, so it must be assigned before the first call that needs a real mediator.
tTargetMediatorResolver& TargetMediatorResolver() {
    static tTargetMediatorResolver resolver = nullptr;
    return resolver;
}

// Reads the resolver afresh on each call, so a late assignment takes effect at once. Until then
// the answer is null for whatever delegate is given, and the parts pass that null on.
IBattleTargetMediator* ToTargetMediator(CBattleDelegate* delegate) {
    const tTargetMediatorResolver resolver = TargetMediatorResolver();
    return resolver ? resolver(delegate) : nullptr;
}

namespace {

// The battle ship as its targets see it.
class CShipView final : public CBattleScratchInfo::IShip {
public:
    // Keeps a reference only, so the ship must outlive the view. The parts build a view per call
    // and store none.
    explicit CShipView(CBattleShip& ship) : mShip(ship) {}
    eng::Point PointOpenPosL(const eng::Point& layoutPoint) const override {
        return mShip.PointOpenPosL(layoutPoint);
    }
    bool IsHitOpenedL(const eng::Point& local, uint8_t level) const override {
        return mShip.IsHitOpenedL(local, level);
    }
    eng::Point toShip2World(const eng::Point& hullPoint) const override {
        return mShip.toShip2World(hullPoint);
    }
    bool EffectivePoints(CBattleShipCtrl::ePointType type) const override {
        return mShip.EffectivePoints(type);
    }
    bool IsHitedWeak() const override { return mShip.IsHitedWeak(); }
    void SetWeak() override { mShip.SetWeak(); }
    // The mode arrives as a plain number and the cast checks nothing, so callers must pass a value
    // of CScratchBG::nMode.
    void ScratchIcon(uint32_t index, uint32_t mode, IScratchIconAppear* mediator) override {
        mShip.ScratchIcon(index, static_cast<CScratchBG::nMode>(mode), mediator);
    }
    eng::Sprite* ScratchIconSprite(uint32_t index) const override { return mShip.ScratchIconSprite(index); }

private:
    CBattleShip& mShip;
};

class CBattleShipTargets final : public IBattleShipTargets {
public:
    void Initialize(CBattleShipCtrl* layout, const tEnemyParamEx& record, bool chain) override {
        mInfo.Initialize(layout, record, chain);
    }
    void Terminate() override { mInfo.Terminate(); }
    void ReInitializeIsland(int island) override { mInfo.ReInitializeIsland(island); }
    // The temporary view dies at the end of this statement, so the callee may use it only during
    // the call.
    void InitializeCachePosT(CBattleShip& ship) override { mInfo.InitializeCachePosT(CShipView(ship)); }
    // Points into mInfo, so it is valid no longer than this object. It is never null; the ship
    // passes a null list on only when it has no targets part.
    const std::vector<CBattleScratchInfo::tData>* Records() const override { return &mInfo.Records(); }
    // The view is a named local because a temporary could not bind to a non-const IShip reference,
    // and through the view the ship can be changed (SetWeak, ScratchIcon).
    void VisitPoints(CBattleDelegate* mediator, CBattleShip& ship, uint32_t typeMask, std::vector<int>* found,
                     uint8_t threshold) override {
        CShipView view(ship);
        mInfo.VisitPoints(ToTargetMediator(mediator), view, typeMask, found, threshold);
    }
    bool IsAllOpened(uint32_t typeMask) const override { return mInfo.IsAllOpened(typeMask); }
    int ScratchCheck(CBattleDelegate* mediator, CBattleShip& ship, int* index) override {
        CShipView view(ship);
        return mInfo.ScratchCheck(ToTargetMediator(mediator), view, index);
    }
    bool ScratchBom(CBattleDelegate* mediator, CBattleShip& ship) override {
        CShipView view(ship);
        return mInfo.ScratchBom(ToTargetMediator(mediator), view);
    }
    bool ScratchItem(CBattleDelegate* mediator, CBattleShip& ship) override {
        CShipView view(ship);
        return mInfo.ScratchItem(ToTargetMediator(mediator), view);
    }
    bool IsScratchBom() const override { return mInfo.IsScratchBom(); }
    bool IsScratchItem() const override { return mInfo.IsScratchItem(); }
    // A view holds a reference and cannot be built from a null ship, so null is forwarded as null.
    // CBattleShip::ResetScratchCombo takes this way.
    void ResetScratch(CBattleShip* ship) override {
        if (!ship) {
            mInfo.ResetScratch(nullptr);
            return;
        }
        CShipView view(*ship);
        mInfo.ResetScratch(&view);
    }
    void ResetPoints() override { mInfo.ResetPoints(); }
    // CShipView needs a mutable ship because it also carries SetWeak and ScratchIcon, hence the
    // cast. The const promise of this method then holds only while the callee keeps to the view's
    // const queries.
    eng::Point ScratchPointW(int index, const CBattleShip& ship) const override {
        return mInfo.ScratchPointW(index, CShipView(const_cast<CBattleShip&>(ship)));
    }
    void GetPosList(const CBattleShip& ship, std::vector<eng::Point>* out, int kind,
                    const eng::Node* node) const override {
        mInfo.GetPosList(CShipView(const_cast<CBattleShip&>(ship)), out,
                         static_cast<CBattleScratchInfo::nPosListType>(kind), node);
    }
    void GetPosList2(const CBattleShip& ship, std::vector<CBattleScratchInfo::tData>* out, int kind,
                     const eng::Node* node) const override {
        mInfo.GetPosList2(CShipView(const_cast<CBattleShip&>(ship)), out,
                          static_cast<CBattleScratchInfo::nPosListType>(kind), node);
    }
    bool GetPosStar(const CBattleShip& ship, eng::Point* out, int kind,
                    const eng::Node* node) const override {
        return mInfo.GetPosStar(CShipView(const_cast<CBattleShip&>(ship)), out,
                                static_cast<CBattleScratchInfo::nPosListType>(kind), node);
    }
    bool IsExistStar() const override { return mInfo.IsExistStar(); }
    bool IsExistScratch() const override { return mInfo.IsExistScratch(); }
    // The range is tested before the cast, so -1 or ePointTypeNum itself gives null instead of
    // reaching mInfo.
    const CBattleShipPoint* Points(int type) const override {
        return type >= 0 && type < CBattleShipCtrl::ePointTypeNum
                   ? &mInfo.Points(static_cast<CBattleShipCtrl::ePointType>(type))
                   : nullptr;
    }
    void WeakEffects(CLoopEffectContainer* container, CBattleShip& ship) override {
        CBattleWeakEffect::Set(container, mInfo, CShipView(ship));
    }
    // `start` picks between beginning the effect and advancing a running one; a null effect is
    // ignored.
    void WeakEffect(CBattleWeakEffect* effect, CBattleShip& ship, bool start) override {
        if (effect == nullptr) return;
        if (start)
            effect->Start(mInfo, CShipView(ship));
        else
            effect->Update(mInfo, CShipView(ship));
    }

private:
    CBattleScratchInfo mInfo;
};

class CBattleShipMonsters final : public IBattleShipMonsters {
public:
    // No mediator is at hand during set-up, so a null delegate goes through the resolver, which
    // decides what the boss control receives.
    void Initialize(const tEnemyParamEx& record, CBattleShipCtrl* layout) override {
        mBoss.Initialize(record, layout, ToTargetMediator(nullptr));
    }
    void Terminate() override { mBoss.Terminate(); }
    void Start() override { mBoss.Start(); }
    float Height(const eng::Node* node, float shipScale) const override {
        return mBoss.Height(node, shipScale);
    }
    // The mediator is resolved once and used twice, for itself and for its map node. When it
    // resolves to null the map node is null too, rather than being asked of a null pointer.
    int HitZako(const eng::Rect& bullet, tBulletParam::nMove move, nElement element, float shipScale,
                const tEnemyParamEx& record, CBattleDelegate* mediator, uint32_t* hits, uint32_t* firstHits,
                eng::Point* direction, bool probe) override {
        IBattleTargetMediator* target = ToTargetMediator(mediator);
        return mBoss.HitZako(bullet, move, element, shipScale, record, target,
                             target ? target->MapNode() : nullptr, hits, firstHits, direction, probe);
    }
    void Progress(float seconds, CBattleDelegate* mediator) override {
        mBoss.Progress(seconds, ToTargetMediator(mediator));
    }
    bool IsEnableAttack(bool next) const override { return mBoss.IsEnableAttack(next); }
    bool Update(CBattleDelegate* mediator, const tEnemyParamEx& record) override {
        return mBoss.Update(ToTargetMediator(mediator), record);
    }
    void Gauge(bool show, bool shake) override { mBoss.Gauge(show, shake); }
    // Borrowed: the pointer dies with this part.
    CBattleBossCtrl* Boss() override { return &mBoss; }

private:
    CBattleBossCtrl mBoss;
};

std::unique_ptr<IBattleShipTargets> MakeTargets() {
    return std::make_unique<CBattleShipTargets>();
}
std::unique_ptr<IBattleShipMonsters> MakeMonsters() {
    return std::make_unique<CBattleShipMonsters>();
}

// Returns a value only so that it can initialise the constant below; running it twice would store
// the same two pointers again.
bool RegisterParts() {
    tBattleShipPartMakers& makers = tBattleShipPartMakers::Get();
    makers.mTargets = &MakeTargets;
    makers.mMonsters = &MakeMonsters;
    return true;
}
// The initialiser's side effect is the purpose, not the value. A ship built by another file's
// static initialiser could run before it and find no makers.
[[maybe_unused]] const bool kPartsRegistered = RegisterParts();

}  // namespace
