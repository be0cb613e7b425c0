// The mediator's own small rules: the singleton and the target resolver, hit-stop frames, the monster
// cards' ids, which controller a bullet type joins, the rare cut, the result's boxes and stars by enemy
// index, and the bomb layout's rings.
#include "battle/CBattleDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleSpeed.h"
#include "battle/IBattleRareCut.h"
#include "battle/tBomAppear.h"
#include "data/CResourceData.h"
#include "data/tBomParam.h"
#include "support/MasterTestFixture.h"

namespace {

// The least a bomb controller needs in order to hold a bullet: the callbacks do nothing, and
// WaitingRef hands back the object itself as the counted reference.
class Waiting : public eng::Ref, public IBattleWaitingBullet {
public:
    void StateEnd() override {}
    void setTag(int) override {}
    eng::Ref* WaitingRef() override { return this; }
};

// Records the arguments of the last cut-in and counts the calls. The value, kind and flag start at
// -1, -1 and false, unlike the 0, 0 and true expected later, so a call that never came cannot pass
// for a right one.
class Cut : public IBattleRareCut {
public:
    void Initialize_BattleRare(int value, int32_t kind, const eng::Point& point, eng::FiniteTimeAction* end,
                               bool flag) override {
        ++mCalls;
        mValue = value;
        mKind = kind;
        mPoint = point;
        mEnd = end;
        mFlag = flag;
    }
    int mCalls = 0;
    int mValue = -1;
    int32_t mKind = -1;
    eng::Point mPoint;
    eng::FiniteTimeAction* mEnd = nullptr;
    bool mFlag = false;
};

TEST(MediatorRules, IsTheSingletonWhileItLivesAndAnswersTheTargetSeam) {
    // The singleton is shared by the whole process, so a mediator still alive from an earlier test
    // would already fail here. The inner block then destroys this one before the pointer is
    // checked again.
    EXPECT_EQ(TSingleton<CBattleDelegate>::mpInstance, nullptr);
    {
        auto mediator = std::make_unique<CBattleDelegate>();
        EXPECT_EQ(TSingleton<CBattleDelegate>::mpInstance, mediator.get());
        EXPECT_EQ(ToTargetMediator(mediator.get()), mediator.get());
        // Null falls back to the living singleton; after the block, with no mediator left, the
        // same call gives null.
        EXPECT_EQ(ToTargetMediator(nullptr), mediator.get());
        // Without ships, maps or displays every operation does nothing or answers false.
        EXPECT_EQ(mediator->AttackBuffResult(), nullptr);
        EXPECT_FALSE(mediator->ClipBom(nullptr));
        EXPECT_FALSE(mediator->ChainBomAll());
        EXPECT_FALSE(mediator->HitSprite9(nullptr, 0));
        // Starting at 7 shows that ScratchCheck writes -1 through the pointer on a miss instead of
        // leaving the caller's value alone.
        int index = 7;
        EXPECT_EQ(mediator->ScratchCheck(&index), -1);
        EXPECT_EQ(index, -1);
        // These three return nothing to compare; the test only asks that they come back with no
        // display or cut-in set.
        mediator->ScratchItem(eng::Point(1, 2), 3, nullptr, 0.0f);
        mediator->SetCombo(eng::Point(), 3);
        mediator->ScratchItemCut(0, 5, eng::Point());
    }
    EXPECT_EQ(TSingleton<CBattleDelegate>::mpInstance, nullptr);
    EXPECT_EQ(ToTargetMediator(nullptr), nullptr);
}

TEST(MediatorRules, HitStopFramesAsWritten) {
    // unsigned(s / frame) + 1: 0.5 s is 29.99.. frames, so 30 (not 31).
    ASSERT_FLOAT_EQ(CAppTool::FrameSec(), 1.0f / 60.0f);
    // Zero and negative times still give one frame. 0.1 s divides to 6 in float, so 6 + 1 = 7, and
    // 100 s would give about 6000 but is held at 255.
    const std::pair<float, unsigned> cases[] = {
        {0.0f, 1u}, {-1.0f, 1u}, {0.5f, 30u}, {0.1f, 7u}, {100.0f, 255u}};
    for (const auto& [seconds, frames] : cases) {
        EXPECT_EQ(CBattleDelegate::HitStopFrames(seconds), frames) << seconds;
    }
    CBattleSpeed speed;
    CBattleDelegate mediator;
    // Only the speed object is passed, which is all that HitStop needs to reach the frame counter
    // read below.
    mediator.Initialize(nullptr, nullptr, nullptr, nullptr, &speed, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
    mediator.HitStop(0.0f);
    EXPECT_EQ(speed.GetHitStopFrames(), 1u);
}

TEST(MediatorRules, MonsterCardsByKindUnitsDigitFirst) {
    // After "cd91" for fire or "cd90" for a bomb come the units digit and then the tens: 12 ends
    // in "21", 47 in "74". Kinds 4 and 5 fire with the card of kind 1, cd9110, but keep their own
    // bomb cards.
    const std::tuple<unsigned, const char*, const char*> cases[] = {
        {0, "cd9100", "cd9000"},  {1, "cd9110", "cd9010"},  {3, "cd9130", "cd9030"},
        {4, "cd9110", "cd9040"},  {5, "cd9110", "cd9050"},  {6, "cd9160", "cd9060"},
        {10, "cd9101", "cd9001"}, {12, "cd9121", "cd9021"}, {47, "cd9174", "cd9074"},
    };
    for (const auto& [kind, fire, bom] : cases) {
        EXPECT_EQ(CBattleDelegate::BossFireCardId(kind), fire) << kind;
        EXPECT_EQ(CBattleDelegate::BossBomCardId(kind), bom) << kind;
    }
}

TEST(MediatorRules, BulletTypesJoinTheirControllerAndTheRareCutPlaysAtThePoint) {
    CBattleDelegate mediator;
    Cut cut;
    mediator.Initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &cut, nullptr,
                        nullptr);
    CBattleBomCtrl stay;
    CBattleBomCtrl shield;
    mediator.InitializeTurn(nullptr, &stay, &shield, nullptr, nullptr, nullptr, 0, 0);
    auto* bullet = new Waiting();
    // Type 0 joins the first controller and type 2 the second. Types 1 and 4 get null and are
    // added nowhere, so each size below stays at 1.
    EXPECT_EQ(mediator.RegistBomCtrl(0, bullet), &stay);
    EXPECT_EQ(mediator.RegistBomCtrl(2, bullet), &shield);
    EXPECT_EQ(mediator.RegistBomCtrl(1, bullet), nullptr);
    EXPECT_EQ(mediator.RegistBomCtrl(4, bullet), nullptr);
    EXPECT_EQ(stay.SizeOfBullet(), 1u);
    EXPECT_EQ(shield.SizeOfBullet(), 1u);
    // Has to be asked before the ReleaseAll calls, while the controllers still hold the bullet.
    EXPECT_FALSE(mediator.IsEmptyChainBom());
    // The controllers let go first; release() then gives up the reference that new left with the
    // test.
    stay.ReleaseAll();
    shield.ReleaseAll();
    bullet->release();
    // The cut-in always plays value 0, kind 0, no done action, flag on.
    mediator.ScratchItemCut(3, 5, eng::Point(7, 8));
    // The 3 and 5 passed in show up in neither value nor kind; only the point is carried through.
    // The count matters for the end action too, since that field is null even without a call.
    ASSERT_EQ(cut.mCalls, 1);
    EXPECT_EQ(cut.mValue, 0);
    EXPECT_EQ(cut.mKind, 0);
    EXPECT_EQ(cut.mPoint, eng::Point(7, 8));
    EXPECT_EQ(cut.mEnd, nullptr);
    EXPECT_TRUE(cut.mFlag);
}

// Boxes are kept per enemy slot by the result itself, so the stars show the mediator's own limit.
TEST(MediatorRules, StarsAreRecordedForTheFirstEightEnemiesOnly) {
    // The star count is static, so it is cleared here and again at the end to keep it from leaking
    // into other tests.
    CGameTool::BattleData::Begin();
    CBattleDelegate mediator;
    // Index 7 is the eighth enemy, the last one whose star counts. With index 8 the same call
    // leaves the total at 1.
    mediator.InitializeTurn(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 7, 0);
    mediator.AddScratchItem(CBattleDelegate::kScratchStar, -1);
    EXPECT_EQ(CGameTool::BattleData::NumStar(), 1);
    mediator.InitializeTurn(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 8, 0);
    mediator.AddScratchItem(CBattleDelegate::kScratchStar, -1);
    EXPECT_EQ(CGameTool::BattleData::NumStar(), 1);
    CGameTool::BattleData::Begin();
}

class BomLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        mMaster = std::make_unique<CResourceData>();
        // Each row serves one case: a full circle, several rings turned by the bullet's angle, no
        // rings at all, and a count far too large.
        master_test::LoadRows(*mMaster, eMasterTable::kBom1, R"([
            {"id": "ring4", "rings": 1, "radius": 100, "perRing": 4, "angleStep": 90.0, "firstScale": 0.5,
             "lastScale": 3.0, "ringDelay": 1.0},
            {"id": "three", "rings": 3, "radius": 10, "radiusStep": 20, "startAngle": 30.0, "perRing": 1,
             "addBulletAngle": 1, "firstScale": 1.0, "lastScale": 2.0, "ringDelay": 0.25},
            {"id": "none", "rings": 0, "perRing": 4},
            {"id": "huge", "rings": 100000, "perRing": 100000}
        ])",
                              true);
    }
    std::unique_ptr<CResourceData> mMaster;
};

TEST_F(BomLayoutTest, RingsTurnClockwiseAndGrowRingByRing) {
    const tBomParam* ring = tBomParam::Find("ring4");
    ASSERT_NE(ring, nullptr);
    // This row has no addBulletAngle, so the 45 degrees do not turn the ring and the first point
    // lies straight to the right, at 500 + 100. With a single ring the scale stays at firstScale
    // and lastScale 3 is never reached.
    const std::vector<tBomAppear> four = ring->Appear(eng::Point(500, 300), 45.0f, -1.0f);
    ASSERT_EQ(four.size(), 4u);
    // With y growing upward, a clockwise step of 90 degrees goes from the right to below the
    // centre, 300 - 100 = 200.
    const eng::Point at[] = {{600, 300}, {500, 200}, {400, 300}, {500, 400}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(four[i].mPoint.x, at[i].x, 1e-3f) << i;
        EXPECT_NEAR(four[i].mPoint.y, at[i].y, 1e-3f) << i;
        EXPECT_FLOAT_EQ(four[i].mScale, 0.5f);
        EXPECT_FLOAT_EQ(four[i].mDelay, 0.0f);
    }
    // Three rings: scales 1, 1.5, 2; delays 0, 0.25, 0.5; radii 10, 30, 50 at 30 + 60 degrees.
    const std::vector<tBomAppear> three = tBomParam::Find("three")->Appear(eng::Point(), 60.0f, 1.0f);
    ASSERT_EQ(three.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The scale runs from first to last over the gaps between rings, not their number: (2 - 1)
        // / 2 = 0.5 a ring.
        EXPECT_FLOAT_EQ(three[i].mScale, 1.0f + 0.5f * i);
        EXPECT_FLOAT_EQ(three[i].mDelay, 0.25f * i);
        // Start angle 30 plus bullet angle 60 is 90 degrees clockwise, straight down, so x is 0
        // but for float error and y is minus the radius.
        EXPECT_NEAR(three[i].mPoint.x, 0.0f, 1e-3f);
        EXPECT_NEAR(three[i].mPoint.y, -(10.0f + 20.0f * i), 1e-3f);
    }
    EXPECT_TRUE(tBomParam::Find("none")->Appear(eng::Point(), 0, 0).empty());
    // A corrupt row asking for ten billion explosions gets none.
    EXPECT_TRUE(tBomParam::Find("huge")->Appear(eng::Point(), 0, 0).empty());
}

}  // namespace
