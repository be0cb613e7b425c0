// The one-at-a-time sound effect player of game objects.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/CAppSound.h"
#include "data/CData.h"
#include "engine/audio/AudioEngine.h"
#include "support/TestSupport.h"

namespace {

using Kind = eng::AudioEvent::Kind;

eng::AudioEngine& Audio() {
    return eng::AudioEngine::instance();
}

// Keeps the order of the record, so index 0 is the oldest event of that kind.
std::vector<eng::AudioEvent> EventsOf(Kind kind) {
    std::vector<eng::AudioEvent> out;
    for (const eng::AudioEvent& event : Audio().getRecord()) {
        if (event.kind == kind) out.push_back(event);
    }
    return out;
}

class CDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is one instance for the whole process, so events left by another test would
        // upset the counts.
        Audio().reset();
        std::ofstream(mSe) << "sound";
    }
    void TearDown() override { Audio().reset(); }

    testing_support::TempDir mDir;
    std::string mSe = mDir.File("se_fire.mp3");
    CAppSound mSound;
};

TEST_F(CDataTest, PlayStopsThePreviousPlayBeforeTheNext) {
    CData::CPlayOne one;
    one.Init(mSe.c_str(), true);
    one.Play();
    const uint32_t first = one.GetPlayId();
    ASSERT_NE(first, 0u);
    one.Play();
    const uint32_t second = one.GetPlayId();

    const std::vector<eng::AudioEvent> plays = EventsOf(Kind::PlayEffect);
    const std::vector<eng::AudioEvent> stops = EventsOf(Kind::StopEffect);
    ASSERT_EQ(plays.size(), 2u);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, first);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_NE(second, first);
    // The stop came between the two plays.
    const auto& record = Audio().getRecord();
    size_t stopAt = 0, secondPlayAt = 0;
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i].kind == Kind::StopEffect) stopAt = i;
        if (record[i].kind == Kind::PlayEffect && record[i].id == second) secondPlayAt = i;
    }
    EXPECT_LT(stopAt, secondPlayAt);

    one.Stop();
    one.Stop();
    // One stop came from the second Play and one from the first Stop. The second Stop finds the id
    // already 0 and records nothing.
    EXPECT_EQ(EventsOf(Kind::StopEffect).size(), 2u);
    EXPECT_EQ(one.GetPlayId(), 0u);
}

TEST_F(CDataTest, InitForgetsAnEarlierPlayWithoutStoppingIt) {
    CData::CPlayOne one;
    EXPECT_EQ(one.GetFile(), nullptr);
    one.Init(mSe.c_str(), true);
    // This compares addresses, not text: the player keeps the pointer it was given, so the string
    // must outlive it.
    EXPECT_EQ(one.GetFile(), mSe.c_str());
    one.Play();
    one.Init(mSe.c_str(), false);
    // The second Init has dropped the play id, so Stop has nothing to stop and the first, looping
    // effect is still listed as playing.
    one.Stop();
    EXPECT_TRUE(EventsOf(Kind::StopEffect).empty());
    EXPECT_EQ(Audio().getPlayingEffects().size(), 1u);
}

TEST_F(CDataTest, StaticFrontsReachTheSoundService) {
    CData::PlayBgm(mSe.c_str(), true);
    EXPECT_STREQ(CAppSound::CurrentBgm(), mSe.c_str());
    EXPECT_NE(CData::PlaySE(mSe.c_str(), false), 0u);
}

}  // namespace
