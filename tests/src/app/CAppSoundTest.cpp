// Music and sound effects under the player's switches, the music fade, and the game-speed front: system
// pause, fixed-frame reasons and the speed thresholds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/CAppSound.h"
#include "app/CAppSpeed.h"
#include "data/CSaveData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "support/TestSupport.h"

namespace {

using Kind = eng::AudioEvent::Kind;

eng::AudioEngine& Audio() {
    return eng::AudioEngine::instance();
}

// Counts over the whole record since the last reset of the engine, not since the previous call.
size_t CountKind(Kind kind) {
    size_t n = 0;
    for (const eng::AudioEvent& event : Audio().getRecord()) n += event.kind == kind ? 1 : 0;
    return n;
}

// The audio engine is a single shared object, so it is reset before and after each test; otherwise
// its record and volumes would carry over into the next one.
class CAppSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio().reset();
        // A few bytes of text are enough here, since the tests look only at what the engine
        // records and reports.
        for (std::string* file : {&mBgmA, &mBgmB, &mSe}) std::ofstream(*file) << "sound";
    }
    void TearDown() override { Audio().reset(); }

    // Must stay ahead of the file names, whose initialisers use it; members are built in the order
    // of their declaration.
    testing_support::TempDir mDir;
    // The player keeps the pointer of the music name, so the texts outlive each call.
    std::string mBgmA = mDir.File("bgm_a.mp3");
    std::string mBgmB = mDir.File("bgm_b.mp3");
    std::string mSe = mDir.File("se_ok.mp3");
    CAppSound mSound;
};

// The volume falls in a straight line: 0.5 s of 2 s leaves 1 - 0.25 = 0.75. At exactly 2 s it is 0
// but the fade still counts as running, and only the next update goes past the end, stops the
// music and clears the current name.
TEST_F(CAppSoundTest, FadeLowersTheVolumeThenStopsAndForgetsTheMusic) {
    CAppSound::PlayBgm(mBgmA.c_str(), true);
    EXPECT_TRUE(CAppSound::IsPlayBGM());
    CAppSound::FadeOutBgm(2.0f);
    CAppSound::Update(0.5f);
    EXPECT_FLOAT_EQ(Audio().getBackgroundMusicVolume(), 0.75f);
    CAppSound::Update(1.5f);  // exactly the duration: not beyond it yet
    EXPECT_TRUE(CAppSound::IsFading());
    EXPECT_FLOAT_EQ(Audio().getBackgroundMusicVolume(), 0.0f);
    CAppSound::Update(0.01f);
    EXPECT_FALSE(CAppSound::IsFading());
    EXPECT_EQ(CAppSound::CurrentBgm(), nullptr);
    EXPECT_FALSE(CAppSound::IsPlayBGM());
}

// Asking for the track that is already playing only cancels the fade. After 1 s of 2 s the volume
// is 0.5, and it stays there.
TEST_F(CAppSoundTest, SameTrackIsNotRestartedAndKeepsTheFadedVolume) {
    CAppSound::PlayBgm(mBgmA.c_str(), true);
    CAppSound::FadeOutBgm(2.0f);
    CAppSound::Update(1.0f);
    CAppSound::PlayBgm(mBgmA.c_str(), true);
    EXPECT_FALSE(CAppSound::IsFading());
    EXPECT_EQ(CountKind(Kind::PlayMusic), 1u);
    // Would carry a fade that was still running past its end and stop the music; the unchanged
    // volume shows that it was dropped.
    CAppSound::Update(1.5f);
    EXPECT_FLOAT_EQ(Audio().getBackgroundMusicVolume(), 0.5f);

    // A zero-length fade ends at once instead of dividing by zero.
    CAppSound::FadeOutBgm(0.0f);
    CAppSound::Update(0.0f);
    EXPECT_EQ(CAppSound::CurrentBgm(), nullptr);

    CAppSound::PlayBgm(mBgmB.c_str(), false);
    // A different track does start anew, at full volume and with its own loop setting.
    EXPECT_EQ(CountKind(Kind::PlayMusic), 2u);
    EXPECT_FLOAT_EQ(Audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FALSE(Audio().isBackgroundMusicLooping());
}

// A set flag means off. While music is off, a request leaves the current track and its name
// untouched, and a silenced effect returns the id 0.
TEST_F(CAppSoundTest, OptionSwitchesSilenceMusicAndEffects) {
    CAppSound::PlayBgm(mBgmA.c_str(), true);
    CSaveData save;
    save.Data().SetOptionFlag(tSaveData::kOptionMusic);
    save.Data().SetOptionFlag(tSaveData::kOptionSound);
    CAppSound::PlayBgm(mBgmB.c_str(), true);
    EXPECT_STREQ(CAppSound::CurrentBgm(), mBgmA.c_str());
    EXPECT_EQ(Audio().getBackgroundMusicFile(), mBgmA);
    EXPECT_EQ(CAppSound::PlaySE(mSe.c_str(), false), 0u);
    EXPECT_EQ(CountKind(Kind::PlayEffect), 0u);

    save.Data().UnsetOptionFlag(tSaveData::kOptionMusic);
    save.Data().UnsetOptionFlag(tSaveData::kOptionSound);
    CAppSound::PlayBgm(mBgmA.c_str(), true);
    // Still one start: the first track was never replaced, so asking for it again does not restart
    // it.
    EXPECT_EQ(CountKind(Kind::PlayMusic), 1u);
    EXPECT_NE(CAppSound::PlaySE(mSe.c_str(), false), 0u);
}

// The effect loops, so it cannot have ended by itself by the time it is checked.
TEST_F(CAppSoundTest, PauseAndResumeTouchTheMusicOnly) {
    CAppSound::PlayBgm(mBgmA.c_str(), true);
    uint32_t effect = CAppSound::PlaySE(mSe.c_str(), true);
    CAppSound::pause();
    EXPECT_FALSE(CAppSound::IsPlayBGM());
    EXPECT_TRUE(Audio().isEffectPlaying(effect));
    CAppSound::resume();
    EXPECT_TRUE(CAppSound::IsPlayBGM());
    CAppSound::VolumeSE(0.5f);
    EXPECT_FLOAT_EQ(Audio().getEffectsVolume(), 0.5f);
}

// Speed, pause flags and reasons are static and outlive a test, so all of them are undone here.
// The mask ~0u removes every fixed-frame reason at once.
class CAppSpeedTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Director::instance().reset(); }
    void TearDown() override {
        CAppSpeed::SystemPause(false);
        CAppSpeed::FixFps(false, ~0u);
        CAppSpeed::IsPauseMode(false);
        eng::Director::instance().reset();
    }
};

// The second pause must not store again, or it would overwrite the kept 2.0 with the paused 0.
// Likewise, ending a pause that is not active must leave the new speed of 0.5 alone instead of
// bringing back the old one.
TEST_F(CAppSpeedTest, SystemPauseStoresTheSpeedOnceAndRestoresIt) {
    CAppSpeed::Speed(2.0f);
    CAppSpeed::SystemPause(true);
    CAppSpeed::SystemPause(true);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.0f);
    EXPECT_FLOAT_EQ(CAppSpeed::StackedSpeed(), 2.0f);
    EXPECT_TRUE(CAppSpeed::IsPauseMode());
    EXPECT_TRUE(CAppSpeed::IsSystemPauseMode());
    CAppSpeed::SystemPause(false);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 2.0f);
    CAppSpeed::Speed(0.5f);
    CAppSpeed::SystemPause(false);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.5f);
    EXPECT_FALSE(CAppSpeed::IsPauseMode());
    // The plain pause flag is separate: pause mode is reported for either kind of pause, system
    // pause only for its own.
    CAppSpeed::IsPauseMode(true);
    EXPECT_TRUE(CAppSpeed::IsPauseMode());
    EXPECT_FALSE(CAppSpeed::IsSystemPauseMode());
}

// Reasons are bits in one mask. Taking away the first leaves 8, the bit of the second, and the
// rate is freed only when the mask reaches 0.
TEST_F(CAppSpeedTest, FixedFrameRateStaysOnWhileAnyReasonRemains) {
    eng::Director& director = eng::Director::instance();
    CAppSpeed::FixFps(true, CAppSpeed::kFixFpsBattleA);
    CAppSpeed::FixFps(true, CAppSpeed::kFixFpsBattleB);
    CAppSpeed::FixFps(false, CAppSpeed::kFixFpsBattleA);
    EXPECT_TRUE(director.isFixedFrameRate());
    EXPECT_EQ(CAppSpeed::FixFpsReasons(), 8u);
    CAppSpeed::FixFps(false, CAppSpeed::kFixFpsBattleB);
    EXPECT_FALSE(director.isFixedFrameRate());
}

// Both limits are exclusive: 0.005 is no longer zero and 1.001 is not yet high. Each value is
// checked as an argument and then as the current speed, which must agree.
TEST_F(CAppSpeedTest, SpeedThresholds) {
    struct Case {
        float speed;
        bool zero;
        bool high;
    };
    for (Case c : {Case{0.0f, true, false}, Case{0.004f, true, false}, Case{0.005f, false, false},
                   Case{1.0f, false, false}, Case{1.001f, false, false}, Case{1.0011f, false, true}}) {
        EXPECT_EQ(CAppSpeed::IsSpeedZero(c.speed), c.zero) << c.speed;
        EXPECT_EQ(CAppSpeed::IsSpeedHigh(c.speed), c.high) << c.speed;
        CAppSpeed::Speed(c.speed);
        EXPECT_EQ(CAppSpeed::IsSpeedZero(), c.zero) << c.speed;
        EXPECT_EQ(CAppSpeed::IsSpeedHigh(), c.high) << c.speed;
    }
}

}  // namespace
