// The battle's game speed: fast factor, hit-stop frames counted by Progress (held at 255), and the menu
// pause that freezes the count and sets the application's pause mode.
#include "battle/CBattleSpeed.h"

#include <gtest/gtest.h>

#include "app/CAppSpeed.h"

namespace {

class CBattleSpeedTest : public ::testing::Test {
protected:
    void TearDown() override {
        CAppSpeed::IsPauseMode(false);
        CAppSpeed::Speed(1.0f);
    }
    // Progress calls until the speed comes back (at most `limit`).
    int FramesHeld(int limit = 1000) {
        int frames = 0;
        while (CAppSpeed::Speed() == 0.0f && frames < limit) {
            mSpeed.Progress();
            ++frames;
        }
        return frames;
    }

    CBattleSpeed mSpeed;
};

TEST_F(CBattleSpeedTest, SpeedIsNormalTimesFastFactorOutsideHitStops) {
    mSpeed.NormalSpeed(1.0f);
    mSpeed.SlowSpeed(2.0f);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 2.0f);
    mSpeed.NormalSpeed(0.5f);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.0f);
    EXPECT_FALSE(CAppSpeed::IsPauseMode());
}

TEST_F(CBattleSpeedTest, HitStopHoldsTheSpeedForItsFramesAndSaturatesAt255) {
    struct Case {
        unsigned frames;
        int held;
    };
    for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{255, 255}, Case{256, 255}, Case{300, 255}}) {
        mSpeed.SlowSpeed(2.0f);
        mSpeed.HitStop(c.frames);
        EXPECT_EQ(CAppSpeed::Speed(), 0.0f) << c.frames;
        EXPECT_EQ(FramesHeld(), c.held) << c.frames;
        EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 2.0f) << c.frames;
    }
    // Without a hit stop Progress changes nothing.
    mSpeed.Progress();
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 2.0f);
}

TEST_F(CBattleSpeedTest, PauseFreezesTheHitStopCount) {
    mSpeed.HitStop(3);
    mSpeed.Progress();
    mSpeed.Pause(true);
    EXPECT_TRUE(CAppSpeed::IsPauseMode());
    for (int i = 0; i < 10; ++i) mSpeed.Progress();
    EXPECT_EQ(mSpeed.GetHitStopFrames(), 2u);
    EXPECT_EQ(CAppSpeed::Speed(), 0.0f);
    mSpeed.Pause(false);
    EXPECT_FALSE(CAppSpeed::IsPauseMode());
    EXPECT_EQ(CAppSpeed::Speed(), 0.0f);
    EXPECT_EQ(FramesHeld(), 2);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.0f);
    // A pause alone holds the speed until it ends.
    mSpeed.Pause(true);
    EXPECT_EQ(CAppSpeed::Speed(), 0.0f);
    mSpeed.Pause(false);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.0f);
}

}  // namespace
