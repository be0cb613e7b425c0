// Fixtures of the battle ship tests: the effect test scene with the application delegate and master data,
// ship, monster, sea-effect and boss animations written as readable sources, enemy rows of every kind over
// the built ship layouts, and recording fakes of the gun, the scratch targets and the monsters, put in as
// the ship's part makers for the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../effect/EffectTestSupport.h"
#include "app/CAppDelegate.h"
#include "battle/CBattleShip.h"
#include "data/CResourceData.h"
#include "data/MasterTableLayout.h"
#include "engine/render/Renderer.h"

namespace ship_test {

// An animation of `frames` frames at 8 a second over image `image`: each part in `parts` has an 8 x 8
// picture; part i stands at (10 x frame + 100 x i, 5 x i).
std::string Anime(int frames, const std::vector<std::string>& parts, const std::string& image);

// A gun that records its states and runs every done action at once.
class RecordingGun : public eng::Node, public IBattleShipGun {
public:
    static RecordingGun* Make(const tRequest& request);
    eng::Node* GetNode() override { return this; }
    void State(int state, eng::FiniteTimeAction* done, bool force) override;
    void EffectDon() override { ++mEffectDon; }
    eng::Point GunHeadW() const override { return eng::Point(-7, -7); }
    void Pull(float angle, float strength) override { mPulls.push_back(angle); }
    void PullEnd(bool reset) override { mPullEnds.push_back(reset); }
    void Show(bool show) override { setVisible(show); }
    bool IsShow() const override { return isVisible(); }
    void Terminate() override { ++mTerminated; }

    tRequest mRequest;
    std::vector<int> mStates;
    std::vector<bool> mForced;
    std::vector<float> mPulls;
    std::vector<bool> mPullEnds;
    int mEffectDon = 0;
    int mTerminated = 0;
};

// Scratch targets that record the calls the ship forwards.
class RecordingTargets : public IBattleShipTargets {
public:
    void Initialize(CBattleShipCtrl* layout, const tEnemyParamEx&, bool chain) override {
        mCalls.push_back(chain ? "Initialize(chain)" : "Initialize");
        mLayout = layout;
    }
    void Terminate() override { mCalls.push_back("Terminate"); }
    void ReInitializeIsland(int island) override { mCalls.push_back("Island" + std::to_string(island)); }
    void InitializeCachePosT(CBattleShip&) override { mCalls.push_back("Cache"); }
    const std::vector<CBattleScratchInfo::tData>* Records() const override { return &mRecords; }
    void VisitPoints(CBattleDelegate*, CBattleShip&, uint32_t mask, std::vector<int>*, uint8_t) override {
        mCalls.push_back("Visit" + std::to_string(mask));
    }
    bool IsAllOpened(uint32_t) const override { return mAllOpened; }
    int ScratchCheck(CBattleDelegate*, CBattleShip&, int* index) override {
        if (index) *index = 4;
        return 3;
    }
    bool ScratchBom(CBattleDelegate*, CBattleShip&) override { return true; }
    bool ScratchItem(CBattleDelegate*, CBattleShip&) override { return true; }
    bool IsScratchBom() const override { return true; }
    bool IsScratchItem() const override { return false; }
    void ResetScratch(CBattleShip* ship) override {
        mCalls.push_back(ship ? "ResetScratch(ship)" : "ResetScratch");
    }
    void ResetPoints() override { mCalls.push_back("ResetPoints"); }
    eng::Point ScratchPointW(int index, const CBattleShip&) const override {
        return eng::Point(static_cast<float>(index), 0);
    }

    // The calls of the targets made last (shared with the test).
    static std::vector<std::string>* sCalls;
    std::vector<std::string>& mCalls = *sCalls;
    std::vector<CBattleScratchInfo::tData> mRecords;
    CBattleShipCtrl* mLayout = nullptr;
    bool mAllOpened = false;
};

// Monsters that record the calls the ship forwards.
class RecordingMonsters : public IBattleShipMonsters {
public:
    void Initialize(const tEnemyParamEx&, CBattleShipCtrl*) override { mCalls.push_back("Initialize"); }
    void Terminate() override { mCalls.push_back("Terminate"); }
    void Start() override { mCalls.push_back("Start"); }
    float Height(const eng::Node*, float) const override { return 5000.0f; }
    int HitZako(const eng::Rect&, tBulletParam::nMove, nElement, float scale, const tEnemyParamEx&,
                CBattleDelegate*, uint32_t*, uint32_t*, eng::Point*, bool) override {
        mCalls.push_back("Hit");
        mHitScale = scale;
        return 2;
    }
    void Progress(float, CBattleDelegate*) override { ++mProgress; }
    bool IsEnableAttack(bool next) const override { return next; }
    bool Update(CBattleDelegate*, const tEnemyParamEx&) override { return true; }
    void Gauge(bool show, bool shake) override {
        mCalls.push_back(std::string("Gauge") + (show ? "1" : "0") + (shake ? "1" : "0"));
    }

    static std::vector<std::string>* sCalls;
    std::vector<std::string>& mCalls = *sCalls;
    int mProgress = 0;
    float mHitScale = 0.0f;
};

class ShipTest : public effect_test::EffectTest {
protected:
    // The renderer the ships draw with (the scratch surface needs gles2's pixels).
    explicit ShipTest(eng::RendererKind renderer = eng::RendererKind::Null) : mRenderer(renderer) {}

    // Enemy rows "en900k" of kind k (0 to 8), "en9099" of kind 12, and kMonstersOverHull: monsters (kind 2)
    // over the hull pictures of "ship_middle01".
    static constexpr int kMonstersOverHull = 20;
    static std::string EnemyId(int kind) {
        return kind < 10 ? "en900" + std::to_string(kind) : kind == kMonstersOverHull ? "en9020" : "en9099";
    }

    void SetUp() override;
    void TearDown() override;
    // Replaces a table by the rows of a JSON array.
    void Load(eMasterTable table, const std::string& rows);
    // A ship made through the factory under `kindName` from the enemy row of `kind`, in mParent.
    CBattleShip* Make(int kind, bool facingLeft = false, const char* kindName = "normal");
    // Frames of 1/8 s.
    static void Step(int frames = 1) { Frames(frames); }

    eng::RendererKind mRenderer;
    std::unique_ptr<CAppDelegateST> mApp;
    std::unique_ptr<CResourceData> mMaster;
    tBattleShipPartMakers mSavedMakers;
    eng::Node* mParent = nullptr;
    std::vector<RecordingGun*> mGuns;
    std::vector<std::string> mTargetCalls;
    std::vector<std::string> mMonsterCalls;
};

}  // namespace ship_test
