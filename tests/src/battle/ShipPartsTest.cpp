// The battle ship with its real scratch targets and monsters (the parts registered at program start)
// and a recording mediator installed through the resolver: what the ship forwards reaches them.
#include <gtest/gtest.h>

#include "ShipFixtures.h"
#include "TargetFixtures.h"
#include "battle/CBattleShip.h"
#include "battle/IBattleTargetMediator.h"

namespace {

using ship_test::ShipTest;
using target_test::FakeTargetMediator;

FakeTargetMediator* gMediator = nullptr;

class ShipPartsTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // The program's own targets and monsters instead of the recording ones.
        tBattleShipPartMakers::Get().mTargets = mSavedMakers.mTargets;
        tBattleShipPartMakers::Get().mMonsters = mSavedMakers.mMonsters;
        gMediator = &mFake;
        TargetMediatorResolver() = [](CBattleDelegate*) -> IBattleTargetMediator* { return gMediator; };
    }
    void TearDown() override {
        ShipTest::TearDown();
        TargetMediatorResolver() = nullptr;
        gMediator = nullptr;
    }
    FakeTargetMediator mFake;
};

TEST_F(ShipPartsTest, ProgramRegistersItsTargetsAndMonsters) {
    ASSERT_NE(mSavedMakers.mTargets, nullptr);
    ASSERT_NE(mSavedMakers.mMonsters, nullptr);
    CBattleShip* ship = Make(kMonstersOverHull);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->Targets(), nullptr);
    ASSERT_NE(ship->Monsters(), nullptr);
    // ship_middle01's cells and treasure points became targets with pictures under the coating.
    const std::vector<CBattleScratchInfo::tData>* records = ship->Targets()->Records();
    ASSERT_NE(records, nullptr);
    ASSERT_FALSE(records->empty());
    EXPECT_EQ(ship->ScratchPointW(0), ship->toShip2World(records->front().mPos));
    // Nothing is scratched yet.
    int index = 5;
    EXPECT_EQ(ship->ScratchCheck(nullptr, &index), -1);
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(ship->IsAllPointOpened());
    EXPECT_FALSE(ship->ScratchItem(nullptr));
}

TEST_F(ShipPartsTest, BulletOverTheHullAsksTheMediatorForEachMonster) {
    CBattleShip* ship = Make(kMonstersOverHull);
    ASSERT_NE(ship, nullptr);
    ship->Monsters()->Start();
    mFake.mCalls.clear();
    uint32_t hits = 0, first = 0;
    // A bullet wide enough to touch every monster.
    const int result = ship->HitMonster(eng::Rect(-5000, -5000, 10000, 10000), tBulletParam::kMove0,
                                        kElementNone, nullptr, &hits, &first, nullptr, false);
    EXPECT_EQ(result, 1);
    EXPECT_GT(mFake.Count("HitMonsterGive"), 0u);
    EXPECT_EQ(hits, (1u << mFake.Count("HitMonsterGive")) - 1);
    // Monsters in the hit set are passed over by the next test.
    mFake.mCalls.clear();
    EXPECT_EQ(ship->HitMonster(eng::Rect(-5000, -5000, 10000, 10000), tBulletParam::kMove0, kElementNone,
                               nullptr, &hits, &first, nullptr, false),
              -1);
    EXPECT_EQ(mFake.Count("HitMonsterGive"), 0u);
}

}  // namespace
