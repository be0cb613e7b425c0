/*
 * Drives the shared audio engine and checks it in two ways: by the state it reports and by the
 * record of events it keeps. The fixture gives each test its own package of small files, points
 * the file search at it and resets the engine, so the record starts empty. Tests read the record
 * by index, so adding or moving an engine call shifts the entries that later checks look at.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using eng::AudioEngine;
using Kind = eng::AudioEvent::Kind;

// The engine is a single instance that outlives each test, so it is reset both before and after;
// otherwise music, volumes and events would carry over into the next test.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"Sound/se/SE_OK.mp3", "Sound/se/SE_SELECT.mp3", "Sound/bgm/BGM01.mp3", "Sound/bgm/BGM07.mp3"}) {
            const std::filesystem::path path = mPackage.GetPath() / name;
            std::filesystem::create_directories(path.parent_path());
            // The files hold three letters and no sound: the tests need names that can be found,
            // not audio that can be decoded.
            std::ofstream(path) << "mp3";
        }
        eng::FileUtils::instance()->setSearchPaths({mPackage.GetPath().string()});
        mAudio.reset();
    }
    void TearDown() override {
        mAudio.reset();
        // Dropping the instance keeps later tests from searching this test's package.
        eng::FileUtils::purgeInstance();
    }

    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const eng::AudioEvent& event : mAudio.getRecord()) kinds.push_back(event.kind);
        return kinds;
    }

    testing_support::TempDir mPackage;
    AudioEngine& mAudio = AudioEngine::instance();
};

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    mAudio.playBackgroundMusic("Sound/bgm/BGM01.mp3", true);
    EXPECT_TRUE(mAudio.isBackgroundMusicPlaying());
    EXPECT_TRUE(mAudio.isBackgroundMusicLooping());
    mAudio.setBackgroundMusicVolume(0.75f);
    mAudio.pauseBackgroundMusic();
    EXPECT_FALSE(mAudio.isBackgroundMusicPlaying());
    mAudio.resumeBackgroundMusic();
    EXPECT_TRUE(mAudio.isBackgroundMusicPlaying());
    // Volumes are clamped to 0 to 1: 1.5 becomes 1 and -0.5 becomes 0.
    mAudio.setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(mAudio.getBackgroundMusicVolume(), 1.0f);
    mAudio.setBackgroundMusicVolume(-0.5f);
    EXPECT_EQ(mAudio.getBackgroundMusicVolume(), 0.0f);

    // The flag decides whether the music is released. With false it stops but stays loaded under
    // its name; with true the name is cleared too.
    mAudio.stopBackgroundMusic(false);
    EXPECT_FALSE(mAudio.isBackgroundMusicPlaying());
    EXPECT_TRUE(mAudio.isBackgroundMusicLoaded());
    EXPECT_EQ(mAudio.getBackgroundMusicFile(), "Sound/bgm/BGM01.mp3");
    mAudio.playBackgroundMusic("Sound/bgm/BGM07.mp3", false);
    mAudio.stopBackgroundMusic(true);
    EXPECT_FALSE(mAudio.isBackgroundMusicLoaded());
    EXPECT_EQ(mAudio.getBackgroundMusicFile(), "");

    // Each volume call leaves an event, even when its value was clamped. Starting BGM07 after the
    // stop adds no second StopMusic, although BGM01 was still loaded.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::PlayMusic, Kind::MusicVolume, Kind::PauseMusic,
                                          Kind::ResumeMusic, Kind::MusicVolume, Kind::MusicVolume,
                                          Kind::StopMusic, Kind::PlayMusic, Kind::StopMusic}));
    const auto& record = mAudio.getRecord();
    EXPECT_EQ(record[0].file, "Sound/bgm/BGM01.mp3");
    EXPECT_TRUE(record[0].loop);
    // An event holds the volume at the time of its call, so this is still 1 and not the later
    // 0.75.
    EXPECT_EQ(record[0].volume, 1.0f);
    EXPECT_EQ(record[1].volume, 0.75f);
    EXPECT_FALSE(record[6].release);
    EXPECT_EQ(record[7].file, "Sound/bgm/BGM07.mp3");
    EXPECT_FALSE(record[7].loop);
    EXPECT_TRUE(record[8].release);
    // The stop event still names the file, although the engine reports an empty name once the
    // music is released.
    EXPECT_EQ(record[8].file, "Sound/bgm/BGM07.mp3");
}

TEST_F(AudioEngineTest, EffectsGetIdsAndLoopingOnesPlayUntilStopped) {
    mAudio.setEffectsVolume(0.5f);
    const uint32_t ok = mAudio.playEffect("Sound/se/SE_OK.mp3", false);
    const uint32_t loopA = mAudio.playEffect("Sound/se/SE_SELECT.mp3", true);
    const uint32_t loopB = mAudio.playEffect("Sound/bgm/BGM07.mp3", true);  // music file played as an effect
    // 0 is the answer for a refused effect, so a real id must differ from it.
    EXPECT_NE(ok, 0u);
    EXPECT_NE(loopA, ok);
    EXPECT_NE(loopB, loopA);
    EXPECT_FALSE(mAudio.isEffectPlaying(ok)) << "a one-shot effect has played out";
    EXPECT_TRUE(mAudio.isEffectPlaying(loopA));

    mAudio.pauseAllEffects();
    // A paused effect counts as not playing but is kept, so resuming brings it back under the same
    // id.
    EXPECT_FALSE(mAudio.isEffectPlaying(loopA));
    mAudio.resumeAllEffects();
    EXPECT_TRUE(mAudio.isEffectPlaying(loopA));
    mAudio.stopEffect(loopA);
    EXPECT_FALSE(mAudio.isEffectPlaying(loopA));
    EXPECT_TRUE(mAudio.isEffectPlaying(loopB));
    mAudio.stopEffect(12345);  // unknown ids are ignored
    mAudio.stopAllEffects();
    EXPECT_TRUE(mAudio.getPlayingEffects().empty());

    const auto& record = mAudio.getRecord();
    // The nine events are the volume, three plays, pause, resume, two single stops and the stop of
    // all. The stop of the unknown id is therefore recorded too, at index 7, which puts
    // StopAllEffects at 8.
    ASSERT_EQ(record.size(), 9u);
    EXPECT_EQ(record[1].kind, Kind::PlayEffect);
    EXPECT_EQ(record[1].file, "Sound/se/SE_OK.mp3");
    EXPECT_EQ(record[1].volume, 0.5f);
    EXPECT_FALSE(record[1].loop);
    EXPECT_TRUE(record[2].loop);
    EXPECT_EQ(record[6].kind, Kind::StopEffect);
    EXPECT_EQ(record[6].id, loopA);
    EXPECT_EQ(record[6].file, "Sound/se/SE_SELECT.mp3");
    EXPECT_EQ(record[8].kind, Kind::StopAllEffects);
}

TEST_F(AudioEngineTest, MissingFilesAreRefusedThroughTheFileUtilities) {
    testing_support::LogCapture log;
    EXPECT_EQ(mAudio.playEffect("Sound/se/SE_NONE.mp3", false), 0u);
    EXPECT_TRUE(log.Contains("effect file not found: \"Sound/se/SE_NONE.mp3\""));
    mAudio.playBackgroundMusic("Sound/bgm/BGM01.mp3", true);
    mAudio.playBackgroundMusic("sound/bgm/BGM01.mp3", true);  // names are case-sensitive
    EXPECT_FALSE(mAudio.isBackgroundMusicPlaying());
    EXPECT_TRUE(log.Contains("music file not found"));
    // The refused effect leaves no event. The refused music leaves no PlayMusic, but it does stop
    // BGM01, so a wrong name ends in silence and not in the old track playing on.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::PlayMusic, Kind::StopMusic}));
}

}  // namespace
