// The host's input scripts: the steps a script reads into, and the line named for a bad one.
#include "InputScript.h"

#include <gtest/gtest.h>

namespace {

using host::ScriptStep;

// One script holds every form at once, including a last line with no newline. Steps are checked by
// their position, so a command added in the middle shifts the indexes of those after it.
TEST(InputScriptTest, EachCommandBecomesAStep) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(
        host::ParseInputScript("# a comment\n"
                               "\n"
                               "  wait 3  \r\n"
                               "background\n"
                               "foreground\n"
                               "screenshot shots/first one.png\n"
                               "webcall ivt$AB 12\n"
                               "java-set getDeviceID  my device\n"
                               "print hello  there\n"
                               "wait 0\n"
                               "wait-scene title\n"
                               "wait-scene home 90\n"
                               "tap 10 20.5\n"
                               "longtap -1 2 40\n"
                               "drag 1 2 3 4\n"
                               "drag 1 2 3 4 7\n"
                               "back\n"
                               "context-lost\n"
                               "tap-widget button_ok\n"
                               "type text_name  山田 太郎\n"
                               "push host_startup_t\n"
                               "wait-aim\n"
                               "wait-aim 600\n"
                               "pull 213.5 144\n"
                               "wait-widget image_window 900",
                               steps, error))
        << error;
    // The script has 25 lines; the comment and the blank line yield no step, which leaves 23.
    ASSERT_EQ(steps.size(), 23u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Wait);
    // The spaces on both sides and the carriage return are dropped before the number is read, so
    // scripts with Windows line ends work.
    EXPECT_EQ(steps[0].frames, 3);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Background);
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Foreground);
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::Screenshot);
    // The file name is the rest of the line, so it may contain spaces without quotes.
    EXPECT_EQ(steps[3].text, "shots/first one.png");
    EXPECT_EQ(steps[4].kind, ScriptStep::Kind::WebCall);
    EXPECT_EQ(steps[4].text, "ivt$AB 12");
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::JavaSet);
    EXPECT_EQ(steps[5].text, "getDeviceID");
    // The two spaces between key and value are both dropped, while the one inside the value is
    // kept.
    EXPECT_EQ(steps[5].value, "my device");
    // Spaces within a printed text are kept as written, here two of them.
    EXPECT_EQ(steps[6].text, "hello  there");
    // A wait of 0 frames is valid, unlike the 0 that the other waits refuse as their limit.
    EXPECT_EQ(steps[7].frames, 0);
    EXPECT_EQ(steps[7].line, 10);
    EXPECT_EQ(steps[8].kind, ScriptStep::Kind::WaitScene);
    EXPECT_EQ(steps[8].text, "title");
    EXPECT_EQ(steps[8].frames, host::kDefaultSceneWaitFrames);
    EXPECT_EQ(steps[9].text, "home");
    EXPECT_EQ(steps[9].frames, 90);
    EXPECT_EQ(steps[10].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(steps[10].x, 10.0f);
    // Exact comparison works because the coordinates used here, such as 20.5 and 213.5, have exact
    // binary forms.
    EXPECT_EQ(steps[10].y, 20.5f);
    EXPECT_EQ(steps[11].kind, ScriptStep::Kind::LongTap);
    // Negative coordinates are accepted, so a touch may lie outside the screen.
    EXPECT_EQ(steps[11].x, -1.0f);
    EXPECT_EQ(steps[11].frames, 40);
    EXPECT_EQ(steps[12].kind, ScriptStep::Kind::Drag);
    EXPECT_EQ(steps[12].toX, 3.0f);
    EXPECT_EQ(steps[12].toY, 4.0f);
    // A drag with no frame count leaves 0 in the step, where the waits without one get the
    // default.
    EXPECT_EQ(steps[12].frames, 0);
    EXPECT_EQ(steps[13].frames, 7);
    EXPECT_EQ(steps[14].kind, ScriptStep::Kind::Back);
    EXPECT_EQ(steps[15].kind, ScriptStep::Kind::ContextLost);
    EXPECT_EQ(steps[16].kind, ScriptStep::Kind::TapWidget);
    EXPECT_EQ(steps[16].text, "button_ok");
    EXPECT_EQ(steps[17].kind, ScriptStep::Kind::Type);
    EXPECT_EQ(steps[17].text, "text_name");
    EXPECT_EQ(steps[17].value, "山田 太郎");
    EXPECT_EQ(steps[18].kind, ScriptStep::Kind::PushScene);
    EXPECT_EQ(steps[18].text, "host_startup_t");
    EXPECT_EQ(steps[19].kind, ScriptStep::Kind::WaitAim);
    EXPECT_EQ(steps[19].frames, host::kDefaultSceneWaitFrames);
    EXPECT_EQ(steps[20].frames, 600);
    EXPECT_EQ(steps[21].kind, ScriptStep::Kind::Pull);
    EXPECT_EQ(steps[21].x, 213.5f);
    EXPECT_EQ(steps[21].y, 144.0f);
    EXPECT_EQ(steps[22].kind, ScriptStep::Kind::WaitWidget);
    EXPECT_EQ(steps[22].text, "image_window");
    EXPECT_EQ(steps[22].frames, 900);
}

TEST(InputScriptTest, ABadLineIsNamed) {
    // The reasons are the beginnings of messages. The cases cover missing and surplus arguments,
    // numbers with letters after them, "inf" as a coordinate, and limits or lengths of 0.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\njump 3", "line 2: unknown command \"jump\""},
        {"wait", "line 1: wait wants"},
        {"wait -2", "line 1: wait wants"},
        {"wait 2x", "line 1: wait wants"},
        {"background now", "line 1: background takes nothing"},
        {"screenshot", "line 1: screenshot wants a file name"},
        {"wait-scene", "line 1: wait-scene wants a scene key"},
        {"tap 1", "line 1: tap wants X Y"},
        {"tap 1 2 3", "line 1: tap wants X Y"},
        {"tap a 2", "line 1: tap wants X Y"},
        {"tap 1 inf", "line 1: tap wants X Y"},
        {"longtap 1 2 0", "line 1: longtap wants X Y [FRAMES]"},
        {"drag 1 2 3", "line 1: drag wants X1 Y1 X2 Y2 [FRAMES]"},
        {"back now", "line 1: back takes nothing"},
        {"tap-widget", "line 1: tap-widget wants one widget name"},
        {"tap-widget a b", "line 1: tap-widget wants one widget name"},
        {"type", "line 1: type wants a widget name and a text"},
        {"wait-scene home 0", "line 1: wait-scene wants a scene key and at most"},
        {"wait-scene home soon", "line 1: wait-scene wants a scene key and at most"},
        {"java-set getDeviceID", "line 1: java-set wants a key and a value"},
        {"push", "line 1: push takes one scene key"},
        {"push a b", "line 1: push takes one scene key"},
        {"wait-widget", "line 1: wait-widget wants a widget name"},
        {"wait-widget image_window 0", "line 1: wait-widget wants a widget name and at most"},
        {"wait-aim 0", "line 1: wait-aim wants at most how many frames"},
        {"wait-aim soon", "line 1: wait-aim wants at most how many frames"},
        {"pull 10", "line 1: pull wants an angle in degrees and a length above 0"},
        {"pull 10 0", "line 1: pull wants an angle in degrees and a length above 0"},
    };
    for (const auto& [source, reason] : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(host::ParseInputScript(source, steps, error)) << source;
        // Searched as a part of the error, so a message may go on after the reason, for instance
        // to explain the arguments.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

// A binary file read as a script must not put raw bytes on the terminal; real UTF-8 stays readable.
TEST(InputScriptTest, MessagesQuoteTheLinePrintably) {
    // Bytes that are not valid UTF-8 are escaped one by one. The text with a zero byte needs its
    // length of 9 given, or it would end after the "a". A text of 70 characters is cut to 60 and
    // gets three dots.
    const std::pair<std::string, std::string> cases[] = {
        {"tap 山田", "tap 山田"},
        {std::string("a\0b\tc\x1b[2J", 9), "a\\x00b\\x09c\\x1b[2J"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xe5\xb1", "\\xe5\\xb1"},           // a sequence cut short
        {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {std::string(70, 'x'), std::string(60, 'x') + "..."},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(host::PrintableText(text), expected) << expected;

    std::vector<ScriptStep> steps;
    std::string error;
    // The length of 8 covers the three raw bytes, "PNG" and the line end. The line end is stripped
    // before the word is quoted, so it does not show up in the message.
    EXPECT_FALSE(host::ParseInputScript(std::string("\x01\x02\x89PNG\r\n", 8), steps, error));
    EXPECT_EQ(error, "line 1: unknown command \"\\x01\\x02\\x89PNG\"");
}

TEST(InputScriptTest, StepsThatTheOptionsCannotServeAreNamedBeforeTheRun) {
    std::vector<ScriptStep> steps;
    std::string error;
    // Holds four commands that need something from the options. The options are then met one by
    // one, and each check has to name the first step in script order that is still unserved.
    ASSERT_TRUE(host::ParseInputScript("wait 1\nscreenshot a.png\nwebcall x\njava-set k v\ncontext-lost\n",
                                       steps, error));
    host::HostOptions options;
    options.renderer = "null";
    EXPECT_FALSE(host::CheckScriptNeeds(steps, options, error));
    EXPECT_EQ(error, "line 2: screenshot needs --renderer gles2");
    options.renderer = "gles2";
    EXPECT_FALSE(host::CheckScriptNeeds(steps, options, error));
    EXPECT_EQ(error, "line 3: webcall needs --jvm");
    options.jvm = true;
    options.scene = "test";
    EXPECT_FALSE(host::CheckScriptNeeds(steps, options, error));
    EXPECT_EQ(error, "line 5: context-lost needs the game (--scene game)");
    options.scene = "game";
    // With the renderer, the JVM and the game scene all set, the same steps pass.
    EXPECT_TRUE(host::CheckScriptNeeds(steps, options, error)) << error;
}

}  // namespace
