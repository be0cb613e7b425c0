// The animation writer: sources it refuses, naming the place, values the format cannot hold, the tool's
// command line, and the built-in animations that the content build made with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ssbawriter/SSBAWriter.h"
#include "ssplayer/SSAnimationData.h"
#include "support/TestSupport.h"

namespace {

// Expects the build to fail and returns its message. EXPECT is needed because GoogleTest's ASSERT
// macros only work in functions returning void; if a source is wrongly accepted, the test is
// marked failed and the caller's text check still runs.
std::string Problem(const std::string& json) {
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_FALSE(ssbawriter::Build(json, &bytes, &problem)) << json;
    return problem;
}

TEST(SSBAWriterTest, BadSourcesAreRefusedWithTheirPlace) {
    struct Case {
        std::string json;
        const char* problem;
    };
    // A fragment without its outer braces, so that rows can append their own frames to it. Part p
    // has an image and q has none.
    const std::string parts =
        R"("images": ["a.png"], "parts": [{"name": "p", "image": "a.png"}, {"name": "q"}])";
    // Several rows sit just past a limit. The third rect value, 40000, exceeds 32767 and is
    // reported as rect[2]. A repeat of 32767 uses up the frame count, so the next single frame,
    // the 32768th, is the one refused. "thirteen byte" is 13 characters against a limit of 12. A
    // parent may be a name or an index, and index 5 does not exist among two parts.
    const Case cases[] = {
        {"{", "JSON error at byte"},
        {R"({"parts": [], "frames": [{}], "colour": 1})", "animation: unknown key \"colour\""},
        {R"({"parts": [{"name": "p"}, {"name": "p"}], "frames": [{}]})", "a second part named \"p\""},
        {R"({"parts": [{"kind": 1}], "frames": [{}]})", "parts[0]: needs a \"name\" text"},
        {R"({"parts": [{"name": "p", "image": "b.png"}], "frames": [{}]})", "no image named \"b.png\""},
        {R"({"parts": [{"name": "p", "parent": "z"}], "frames": [{}]})", "no part named \"z\""},
        {R"({"parts": [], "frames": []})", "at least one frame"},
        {"{" + parts + R"(, "frames": [{"records": [{"pos": [1, 2]}]}]})",
         "frames[0].records[0]: needs a \"part\""},
        {"{" + parts + R"(, "frames": [{"records": [{"part": "p", "rect": [0, 0, 40000, 1]}]}]})",
         "frames[0].records[0].rect[2]: must be an integer from -32768 to 32767"},
        {"{" + parts + R"(, "frames": [{"records": [{"part": "p", "blendType": "add"}]}]})",
         "blendType: is stored only with a \"color\" or \"colors\""},
        {"{" + parts + R"(, "frames": [{"records": [{"part": "p", "color": "#12345"}]}]})",
         "records[0].color: must be a colour"},
        {"{" + parts + R"(, "frames": [{"records": [{"part": "p", "vertex": {"top": [1, 1]}}]}]})",
         "vertex: unknown key \"top\""},
        {"{" + parts + R"(, "frames": [{"records": [{"part": "p", "flags": 16}]}]})",
         "extra flags may hold only"},
        {"{" + parts + R"(, "frames": [{"userData": [{"part": "q", "rect": [1, 2]}]}]})",
         "userData[0].rect: must be an array of 4 integers"},
        {"{" + parts + R"(, "frames": [{"repeat": 0}]})", "frames[0].repeat: must be an integer from 1"},
        {"{" + parts + R"(, "frames": [{"repeat": 32767}, {}]})",
         "frames[1]: more frames than 16 bits count"},
        {R"({"inherit": true, "parts": [{"name": "r"}, {"name": "c", "parent": 5}], "frames": [{}]})",
         "part 1: no such parent"},
        {R"({"identification": "thirteen byte", "parts": [], "frames": [{}]})",
         "identification longer than 12"},
    };
    for (const Case& c : cases) {
        const std::string problem = Problem(c.json);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.json << "\n  gave: " << problem;
    }
}

TEST(SSBAWriterTest, RepeatedFramesAndUnreadBitsAreWrittenAsGiven) {
    std::vector<uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(ssbawriter::Build(R"({"flags": 4, "identification": "twelve bytes", "parts": [{"name": "p"}],
        "frames": [{"repeat": 3, "records": [{"part": "p", "flags": 8, "flipX": true}]}]})",
                                  &bytes, &problem))
        << problem;
    // The text is exactly 12 characters, so it fills the field at the start of the file with no
    // terminator.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), "twelve bytes");
    auto data = SSAnimationData::CreateCopy(bytes.data(), bytes.size(), "written");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetFlags(), 4u);
    // The source lists one frame with a repeat of 3, which must count as three frames, each with
    // its own readable record.
    EXPECT_EQ(data->GetNumFrames(), 3);
    for (int frame = 0; frame < 3; ++frame) {
        uint32_t offset = data->GetFirstRecord(frame);
        SSPartFrame record;
        ASSERT_TRUE(data->ReadPartFrame(offset, &record));
        // flipX contributes bit 0x1 and the extra flags give 0x8, so both together read back as
        // 0x9.
        EXPECT_EQ(record.mFlags, 0x9u);
    }
    // Every table lies on a 4-byte boundary.
    for (size_t at : {16, 20, 24}) EXPECT_EQ(bytes[at] % 4, 0) << at;
}

// Runs the tool through the shell and returns the status from std::system. That is 0 on success
// but otherwise not a plain exit code, so callers only compare it with 0. The arguments are pasted
// in unquoted, so paths must not contain spaces. The tool's location is found once, from the Linux
// link to the running program.
int RunTool(const std::string& args) {
    // The test program runs from <build>/tests; the tool is built into <build>/tools.
    static const std::string tool =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "ssbawriter")
            .string();
    // Error output is dropped because several calls are meant to fail.
    return std::system((tool + " " + args + " 2>/dev/null").c_str());
}

TEST(SSBAWriterTest, TheToolWritesWhatTheWriterBuildsAndRefusesBadSources) {
    testing_support::TempDir dir;
    // The comment line and the comma after the last part are not strict JSON, yet must be
    // accepted. The image is given by index here instead of by name.
    const std::string source = R"(// a comment
        {"images": ["a.png"], "parts": [{"name": "p", "image": 0},], "frames": [{"records": [{"part": "p"}]}]})";
    std::ofstream(dir.File("in.json")) << source;
    std::ofstream(dir.File("bad.json")) << "{\"parts\": 1}";
    // The test never creates the "out" folder, so the tool has to make it.
    ASSERT_EQ(RunTool(dir.File("in.json") + " " + dir.File("out/made.ssba")), 0);
    std::ifstream in(dir.File("out/made.ssba"), std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> made((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> expected;
    std::string problem;
    ASSERT_TRUE(ssbawriter::Build(source, &expected, &problem)) << problem;
    EXPECT_EQ(made, expected);
    EXPECT_NE(RunTool(dir.File("bad.json") + " " + dir.File("bad.ssba")), 0);
    // A refused source must leave no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.ssba")));
    EXPECT_NE(RunTool(dir.File("missing.json") + " " + dir.File("x.ssba")), 0);
    EXPECT_NE(RunTool(""), 0);
}

// Walks the animation sources and loads the built file for each one, so the content build must
// have run before this test.
TEST(SSBAWriterTest, EveryBuiltInAnimationIsAccepted) {
    const std::filesystem::path sources = testing_support::SourceDir() / "content" / "anim";
    const std::filesystem::path built = testing_support::BuildDir() / "content";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".json") continue;
        // The path is taken relative to the source folder, so subfolders are kept:
        // content/anim/a/b.json is looked for as content/a/b.ssba in the build directory.
        std::filesystem::path output = built / std::filesystem::relative(entry.path(), sources);
        output.replace_extension(".ssba");
        std::ifstream in(output, std::ios::binary);
        ASSERT_TRUE(in) << output;
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_NE(SSAnimationData::CreateCopy(bytes.data(), bytes.size(), output.c_str()), nullptr) << output;
        ++count;
    }
    // With no sources found, the loop would check nothing and the test would pass.
    EXPECT_GT(count, 0);
}

}  // namespace
