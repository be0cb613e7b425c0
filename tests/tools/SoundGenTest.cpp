// The stand-in sound files: each is a chain of well-formed, silent MPEG-1 Layer III frames, read back
// here by the frame rules themselves; the manifest takes only safe relative ".mp3" names and says which
// line it refuses.
#include "soundgen/SilentSound.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

// Bit rates (kbit/s) and sampling rates (Hz) of MPEG-1 Layer III by their header index.
constexpr int kBitRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
constexpr int kSampleRates[4] = {44100, 48000, 32000, -1};

TEST(SoundGenTest, AFileIsAChainOfSilentMpegOneLayerThreeFrames) {
    const std::vector<uint8_t> file = soundgen::SilentFile();
    size_t at = 0;
    size_t frames = 0;
    while (at < file.size()) {
        ASSERT_LE(at + soundgen::kHeaderBytes, file.size());
        const uint8_t* h = &file[at];
        ASSERT_EQ(h[0], 0xFF) << "sync at " << at;
        ASSERT_EQ(h[1] & 0xE0, 0xE0) << "sync at " << at;
        EXPECT_EQ((h[1] >> 3) & 3, 3) << "MPEG-1";
        EXPECT_EQ((h[1] >> 1) & 3, 1) << "Layer III";
        EXPECT_EQ(h[1] & 1, 1) << "no checksum follows the header";
        const int bitRate = kBitRates[h[2] >> 4];
        const int sampleRate = kSampleRates[(h[2] >> 2) & 3];
        ASSERT_GT(bitRate, 0);
        ASSERT_GT(sampleRate, 0);
        EXPECT_EQ(h[3] >> 6, 3) << "mono, so the side information is 17 bytes";
        const size_t length = static_cast<size_t>(144 * bitRate * 1000 / sampleRate + ((h[2] >> 1) & 1));
        ASSERT_EQ(length, soundgen::kFrameBytes);
        ASSERT_LE(at + length, file.size()) << "a cut frame";
        // Side information all zero: main data begins here and neither granule codes a sample.
        for (size_t i = 0; i < soundgen::kSideInfoBytes; ++i)
            EXPECT_EQ(h[soundgen::kHeaderBytes + i], 0) << i;
        at += length;
        ++frames;
    }
    EXPECT_EQ(frames, soundgen::kFramesPerFile);
}

TEST(SoundGenTest, ManifestTakesSafeNamesAndNamesTheLineItRefuses) {
    std::vector<std::string> names;
    std::string problem;
    ASSERT_TRUE(
        soundgen::ParseManifest("# music\n\n  Sound/bgm/BGM02.mp3 \r\nSound/se/SE_OK.mp3", &names, &problem))
        << problem;
    EXPECT_EQ(names, (std::vector<std::string>{"Sound/bgm/BGM02.mp3", "Sound/se/SE_OK.mp3"}));

    struct Case {
        const char* text;
        const char* problem;
    };
    for (const Case& c :
         {Case{"Sound/a.mp3\n/etc/b.mp3", "line 2: \"/etc/b.mp3\" has an absolute path"},
          Case{"Sound/../../b.mp3", "\"..\""}, Case{"Sound//b.mp3", "empty"},
          Case{"Sound\\b.mp3", "backslash"}, Case{"Sound/b\x01.mp3", "control character"},
          Case{"Sound/b.wav", "\".mp3\" ending"}, Case{"Sound/.mp3x", "\".mp3\" ending"},
          Case{"Sound/b.mp3\n# again\nSound/b.mp3", "line 3: \"Sound/b.mp3\" has a name listed"}}) {
        names = {"left over"};
        EXPECT_FALSE(soundgen::ParseManifest(c.text, &names, &problem)) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
        EXPECT_TRUE(names.empty()) << c.text;
    }
}

TEST(SoundGenTest, WritesEveryNameInItsFolders) {
    testing_support::TempDir dir;
    std::string problem;
    ASSERT_TRUE(soundgen::WriteSounds(dir.GetPath(), {"Sound/bgm/BGM02.mp3", "Sound/se/SE_OK.mp3"}, &problem))
        << problem;
    for (const char* name : {"Sound/bgm/BGM02.mp3", "Sound/se/SE_OK.mp3"}) {
        std::ifstream in(dir.GetPath() / name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, soundgen::SilentFile()) << name;
    }
    // A folder that is a file cannot hold one.
    std::ofstream(dir.File("Sound2")) << "x";
    EXPECT_FALSE(soundgen::WriteSounds(dir.GetPath(), {"Sound2/se/SE_OK.mp3"}, &problem));
    EXPECT_NE(problem.find("Sound2"), std::string::npos) << problem;
}

}  // namespace
