// The battle's sounds in the built content: every sound name the battle's code asks for is a file there
// (a stand-in MPEG audio file of the content build), and a battle won through the "battle" scene plays its
// music and sound effects without the audio player refusing any.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BattleScenarioSupport.h"
#include "ShownWidget.h"
#include "app/CAppTool.h"
#include "engine/audio/AudioEngine.h"
#include "support/TestSupport.h"
#include "ui/common/CUITips.h"

namespace {

using namespace battle_scenario;

// Every "Sound/..." text of the battle's sources: the names the battle plays, read from the code itself
// so that a sound added there without its file is caught.
std::set<std::string> BattleSoundNames() {
    std::set<std::string> names;
    const std::string opening = "\"Sound/";
    for (const auto& entry :
         std::filesystem::directory_iterator(testing_support::SourceDir() / "src/battle")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (size_t at = source.find(opening); at != std::string::npos; at = source.find(opening, at + 1)) {
            const size_t end = source.find('"', at + 1);
            if (end != std::string::npos) names.insert(source.substr(at + 1, end - at - 1));
        }
    }
    return names;
}

TEST(BattleSoundsTest, EverySoundNameOfTheBattleCodeIsAnMpegFileOfTheContent) {
    const std::set<std::string> names = BattleSoundNames();
    ASSERT_FALSE(names.empty()) << "no sound names found under " << testing_support::SourceDir();
    const std::filesystem::path content = testing_support::BuiltContentDir();
    for (const std::string& name : names) {
        std::ifstream in(content / name, std::ios::binary);
        ASSERT_TRUE(in) << name << " is not in " << content << " (content/sound/sounds.txt)";
        unsigned char header[2] = {0, 0};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        // An MPEG audio frame's sync word: eleven set bits.
        EXPECT_TRUE(header[0] == 0xFF && (header[1] & 0xE0) == 0xE0) << name;
    }
}

// Frames from the last shot to the reward request: the end cut, the scratch phase and its cuts.
constexpr int kToRewardFrames = 3000;

TEST(BattleSoundsTest, AWonBattlePlaysItsSoundsAndTheAudioPlayerRefusesNone) {
    testing_support::LogCapture log;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    const std::string opened = OpenToFirstAim(harness, probe, recorder, "qu9001",
                                              [] { eng::AudioEngine::instance().clearRecord(); });
    ASSERT_TRUE(opened.empty()) << opened;
    CLayerProbe::Layer()->EnemySlot().mShip->Record().mHp = 0;
    ASSERT_TRUE(harness.Fire(kShotDegrees, kShotLength));
    int tipsShown = 0;
    for (int i = 0; i < kToRewardFrames && harness.App().CurrentScene() != "QuestReward_t"; ++i) {
        tipsShown = host::FindShownWidget(CUITips::kWindowName) != nullptr ? tipsShown + 1 : 0;
        if (tipsShown == kTipsReadFrames) {
            const eng::Size win = CAppTool::WinSize();
            harness.Tap(eng::Point(win.width / 2, win.height / 2));
        } else {
            harness.StepFrame();
        }
    }
    EXPECT_EQ(harness.App().CurrentScene(), "QuestReward_t");
    harness.SetProbe(nullptr);

    std::set<std::string> played;
    for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
        if (event.kind == eng::AudioEvent::Kind::PlayEffect || event.kind == eng::AudioEvent::Kind::PlayMusic)
            played.insert(event.file);
    }
    std::string heard;
    for (const std::string& file : played) heard += file + " ";
    std::vector<std::string> refused;
    for (const std::string& line : log.GetLines()) {
        if (line.find("audio:") != std::string::npos) refused.push_back(line);
    }
    EXPECT_TRUE(refused.empty()) << Join(refused);
    // The quest's music and banner, the gun's set-up, pull, aim steps and shot, the sinking enemy, the
    // scratch phase's music, its count-up and the victory tune.
    for (const char* expected :
         {"Sound/bgm/BGM02.mp3", "Sound/se/SE_START_QUEST.mp3", "Sound/se/SE_SETUP_ATTACK.mp3",
          "Sound/se/SE_PULL.mp3", "Sound/se/SE_AIM.mp3", "Sound/se/SE_SHOT.mp3", "Sound/se/SE_DESTROY.mp3",
          "Sound/bgm/BGM06.mp3", "Sound/se/SE_COUNTUP_POINT.mp3", "Sound/bgm/BGM07.mp3"}) {
        EXPECT_EQ(played.count(expected), 1u) << expected << " was not played; heard " << heard;
    }
    const std::set<std::string> known = BattleSoundNames();
    for (const std::string& file : played) EXPECT_EQ(known.count(file), 1u) << file;
}

}  // namespace
