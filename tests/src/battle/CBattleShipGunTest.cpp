// The real gun on a ship made by the ship factory: the gun's maker is registered at program start, the
// ship gets a gun built from its request, and a ship's gun state holds its done action until the gun's
// animation ends.
#include <gtest/gtest.h>

#include "ShipFixtures.h"
#include "battle/CBattleGun.h"

namespace {

class ShipGunTest : public ship_test::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // The fixture put in a recording gun; the program's own maker is the one saved before.
        tBattleShipPartMakers::Get().mGun = mSavedMakers.mGun;
    }
};

TEST_F(ShipGunTest, AShipFromTheFactoryHasTheGunAndItsStatesWaitForTheGunsAnimation) {
    ASSERT_EQ(mSavedMakers.mGun, &CBattleGun::MakeForShip);
    CBattleShip* ship = Make(1, true);
    ASSERT_NE(ship, nullptr);
    auto* gun = dynamic_cast<CBattleGun*>(ship->Gun());
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getParent(), ship->HullGroup());
    EXPECT_STREQ(gun->Param().mName, "gun");
    EXPECT_EQ(gun->Param().mValue, (std::array<float, 5>{64, 64, 64, 430, 84}));
    EXPECT_EQ(gun->Direction(), -1.0f);
    ASSERT_NE(gun->Anime(0).mpPlayer, nullptr);
    ASSERT_NE(gun->Barrel(), nullptr);
    EXPECT_FALSE(ship->IsShowGun());
    EXPECT_EQ(ship->GunHeadW(), gun->GunHeadW());

    // The shot's 5 frames at 8 a second: the done action waits for their end.
    int done = 0;
    ship->State(CBattleShip::kStateGunShot, Counter(&done), true);
    EXPECT_EQ(gun->GetState(), CBattleGun::kStateShot);
    EXPECT_TRUE(ship->IsShowGun());
    Step(3);
    EXPECT_EQ(done, 0);
    Step(3);
    EXPECT_EQ(done, 1);
    // The new animation's barrel is found again.
    EXPECT_EQ(gun->Barrel(), gun->Anime(0).Find(CBattleGun::kBarrelPart));

    // The ship's end takes the gun with it.
    gun->retain();
    ship->Terminate();
    EXPECT_EQ(ship->Gun(), nullptr);
    EXPECT_EQ(gun->getParent(), nullptr);
    EXPECT_EQ(gun->Anime(0).mpPlayer, nullptr);
    gun->release();
}

}  // namespace
