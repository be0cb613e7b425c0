// The host's run in-process against a game scene stack: the game's scene changes are printed by key, a
// script waits until a scene is on top or fails naming the scene that is, dialogs are printed with their
// texts, and server lines say what came back.
#include "HostRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/CAppModalUIManager.h"
#include "app/CAppSettings.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStable.h"
#include "devserver/Protocol.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"
#include "support/TestSupport.h"

namespace {

// Kept at file scope because the scenes are built from their keys by the factory, so a test holds
// no pointer to read them through. A test that reads it has to empty it before its run.
std::vector<std::string> gBackKeys;

// Enters "t_host_next" by itself on its third frame, as a game screen that moves on would.
class CMovingOnScene : public CSceneBase {
public:
    void update(float dt) override {
        // The test for exactly 3 makes the change be asked for once: on a fourth update the count
        // is 4 and nothing is pushed again.
        if (++mFrames == 3) CSceneManager::mpInstance->_State("t_host_next", nullptr, false);
    }

private:
    int mFrames = 0;
};

// Stays on top and notes the back keys it gets.
class CStayingScene : public CSceneBase {
public:
    void KeyBackClicked() override { gBackKeys.push_back(mName); }
};

// Notes the game's clock and one draw of lrand48 on each of its frames.
struct ClockNote {
    int64_t seconds;
    int32_t microseconds;
    long draw;
};
// One entry for each update, in frame order. It outlives a run, so it is emptied before each one.
std::vector<ClockNote> gClockNotes;
class CClockNotingScene : public CSceneBase {
public:
    void update(float dt) override {
        // Both halves of the time come from this one reading, and lrand48 is called once per
        // update, so entry n of two runs with the same seed can be compared directly.
        const eng::TimeOfDay now = eng::Clock::getTimeOfDay();
        gClockNotes.push_back({now.seconds, now.microseconds, lrand48()});
    }
};

// These objects are constructed before main, so the four keys are already in place when a test
// hands one to CSceneManager::First or _State.
CSceneFactoryMethod gFirst("t_host_first", &CSceneFactory::Make<CMovingOnScene>);
CSceneFactoryMethod gClockNoting("t_host_clock", &CSceneFactory::Make<CClockNotingScene>);
CSceneFactoryMethod gNext("t_host_next", &CSceneFactory::Make<CSceneBase>);
CSceneFactoryMethod gStaying("t_host_staying", &CSceneFactory::Make<CStayingScene>);

// Notes every touch event of the widgets it listens to.
class CTouchNotes : public eng::Ref {
public:
    // The cast is unchecked, so this may be registered on widgets alone. A note is the widget's
    // name and the event's number, such as "button_ok 0".
    void OnTouch(eng::Ref* sender, eng::ui::TouchEventType type) {
        auto* widget = static_cast<eng::ui::Widget*>(sender);
        notes.push_back(widget->getName() + " " + std::to_string(static_cast<int>(type)));
    }
    // Events of all the widgets listened to go into one list, which lets a test check the order
    // between widgets as well as within one.
    std::vector<std::string> notes;
};

class HostRunnerTest : public testing::Test {
protected:
    // Runs `script` in a runner whose game stack starts at "t_host_first"; the status, with the output.
    int Run(const std::string& script, std::string& output, const char* firstKey = "t_host_first",
            host::HostOptions options = {}) {
        std::vector<host::ScriptStep> steps;
        std::string error;
        // EXPECT is used here and below because gtest's ASSERT macros return without a value and
        // so cannot stand in a function that returns int.
        EXPECT_TRUE(host::ParseInputScript(script, steps, error)) << error;
        // These settings replace whatever the caller passed; the others, such as fps, seed and
        // now, go through as given. The options came by value, so the caller's own copy stays as
        // it was.
        options.scriptPath = "test";
        options.quiet = true;
        options.scene = "empty";
        host::HostRunner runner(options, {});
        // Capturing starts before Begin and stops after End, so messages from set-up and shutdown
        // are in the output too. gtest allows one capture of a stream at a time, so both have to
        // be collected before the next Run.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(runner.Begin(steps));
        // The stack is built between Begin and Run: the runner is set up by then, and the first
        // scene is on top before the first frame, which is why it is reported as frame 1.
        auto* manager = new CSceneManager();
        manager->Initialize(CStable::create());
        manager->First(firstKey);
        int status = runner.Run();
        runner.End();
        // Made with new, so it is given up by hand, and only after End so that it still exists
        // while the runner shuts down.
        manager->release();
        // Standard output comes first and standard error after it, so the position of a line tells
        // nothing about its time relative to the other stream. Tests look for lines, not for their
        // order.
        output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return status;
    }
};

TEST_F(HostRunnerTest, AScriptWaitsUntilTheSceneIsOnTop) {
    std::string output;
    // The first scene moves on in its third update, well inside the 10 frames allowed. The wait
    // ends in that same frame, so "arrived" is printed at frame 3 and not at 4.
    EXPECT_EQ(Run("wait-scene t_host_next 10\nprint arrived\n", output), host::kExitOk);
    EXPECT_NE(output.find("frame 1: scene t_host_first"), std::string::npos) << output;
    EXPECT_NE(output.find("frame 3: scene t_host_next"), std::string::npos) << output;
    EXPECT_NE(output.find("frame 3: arrived"), std::string::npos) << output;
}

TEST_F(HostRunnerTest, AWaitForASceneThatNeverComesFailsNamingTheTop) {
    std::string output;
    // One frame of waiting and five more reach past frame 3, so the scene on top when the wait
    // gives up is "t_host_next", not the one the stack started with.
    EXPECT_EQ(Run("wait 1\nwait-scene t_host_never 5\nprint never\n", output), host::kExitStepFailed);
    EXPECT_NE(
        output.find("script line 2: scene \"t_host_never\" not on top after 5 frames (top: \"t_host_next\")"),
        std::string::npos)
        << output;
    // The newline matters: the failure message itself holds "t_host_never", but followed by a
    // quote, so only the output of the print step would match.
    EXPECT_EQ(output.find("never\n"), std::string::npos) << output;
}

}  // namespace

// --now starts the clock there (in Tokyo's time zone) and each frame moves it on by the fixed frame time;
// --seed makes two runs draw the same numbers.
TEST_F(HostRunnerTest, NowAndSeedPinTheClockPerFrameAndTheDraws) {
    const char* zone = getenv("TZ");
    // Copied at once, because the text getenv points to may change or go away when TZ is set
    // during the runs.
    const std::string savedZone = zone ? zone : "";
    constexpr int64_t kNow = 1405040400;  // 2014-07-11 10:00:00 in Tokyo
    // Returns a copy of the notes, since the next call empties the shared list. At 50 frames a
    // second each frame lasts 1/50 s, that is 20000 microseconds.
    auto run = [&](std::optional<long> seed, std::optional<int64_t> now) {
        host::HostOptions options;
        options.fps = 50.0;
        options.seed = seed;
        options.now = now;
        gClockNotes.clear();
        std::string output;
        EXPECT_EQ(Run("wait 3\n", output, "t_host_clock", options), host::kExitOk) << output;
        return gClockNotes;
    };
    const std::vector<ClockNote> first = run(20140711, kNow);
    ASSERT_EQ(first.size(), 3u);
    for (size_t frame = 0; frame < first.size(); ++frame) {
        EXPECT_EQ(first[frame].seconds, kNow) << frame;
        // The first update sees the start time itself and the clock moves on between frames: 0,
        // 20000, 40000. None reaches a million, so the seconds stay at kNow.
        EXPECT_EQ(first[frame].microseconds, static_cast<int32_t>(frame) * 20000) << frame;
    }
    std::tm local{};
    const time_t now = kNow;
    // Uses the process's time zone as the run left it, so this has to come before TZ is put back.
    // kNow is 3600 seconds into its UTC day, 01:00, and nine hours more make 10.
    localtime_r(&now, &local);
    EXPECT_EQ(local.tm_hour, 10) << "the time zone is Tokyo's";
    // A clock still pinned would be a fraction of a second past kNow, so a day's margin tells the
    // two apart.
    EXPECT_GT(eng::Clock::getTime(), kNow + 86400) << "the clock is the system's again after the run";

    auto draws = [](const std::vector<ClockNote>& notes) {
        std::vector<long> out;
        for (const ClockNote& note : notes) out.push_back(note.draw);
        return out;
    };
    // Run without a pinned clock, which shows that the draws follow from the seed alone and not
    // from the time.
    EXPECT_EQ(draws(run(20140711, std::nullopt)), draws(first)) << "the same seed, the same draws";
    EXPECT_NE(draws(run(7, kNow)), draws(first));
    // TZ belongs to the whole process and later tests would inherit it. With nothing saved it is
    // removed, since an empty value would be read as UTC and not as the system's zone.
    if (savedZone.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", savedZone.c_str(), 1);
    }
    // Makes the C library take up the restored value now.
    tzset();
}

TEST_F(HostRunnerTest, TheBackKeyReachesTheGamesTopScene) {
    gBackKeys.clear();
    std::string output;
    // The key is sent at frame 2, and the closing wait gives the scene one more frame in which a
    // repeated key would show.
    EXPECT_EQ(Run("wait 2\nback\nwait 1\n", output, "t_host_staying"), host::kExitOk);
    EXPECT_NE(output.find("frame 2: back key"), std::string::npos) << output;
    EXPECT_EQ(gBackKeys, std::vector<std::string>{"t_host_staying"});
}

TEST_F(HostRunnerTest, AScriptTapsWidgetsByNameAndTypesIntoATextField) {
    // Declared before the runner, so it is destroyed after it; the widgets are given its address
    // and call it during the run.
    CTouchNotes notes;
    eng::ui::TextField* field = nullptr;
    // A GUI layer with a button-like widget and a text field, and a hidden widget of the same name as
    // the button under it.
    auto build = [&] {
        eng::ui::TouchGroup* group = eng::ui::TouchGroup::create();
        eng::ui::Widget* hidden = eng::ui::Widget::create();
        hidden->setName("button_ok");
        // Added to the group ahead of the visible button, so a search that took the first widget
        // of that name would pick this one and the tap would never reach the button.
        hidden->setVisible(false);
        group->addWidget(hidden);
        eng::ui::Widget* button = eng::ui::Widget::create();
        button->setName("button_ok");
        button->setSize(eng::Size(200, 80));
        button->setPosition(eng::Point(400, 300));
        button->setTouchEnabled(true);
        button->addTouchEventListener(&notes, eng::ui::TouchEventSelector(&CTouchNotes::OnTouch));
        group->addWidget(button);
        field = eng::ui::TextField::create();
        field->setName("text_name");
        field->setSize(eng::Size(300, 40));
        field->setPosition(eng::Point(100, 100));
        field->setTouchEnabled(true);
        field->addTouchEventListener(&notes, eng::ui::TouchEventSelector(&CTouchNotes::OnTouch));
        group->addWidget(field);
        eng::Director::instance().getRunningScene()->addChild(group);
    };
    std::vector<host::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(
        host::ParseInputScript("wait 1\ntap-widget button_ok\ntype text_name 山田 太郎\nwait 1\n"
                               "tap-widget button_gone\n",
                               steps, error));
    host::HostOptions options;
    options.scene = "empty";
    options.scriptPath = "test";
    options.quiet = true;
    host::HostRunner runner(options, {});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(runner.Begin(steps));
    // Needs the running scene that Begin sets up, and has to come before Run so that the widgets
    // are there when the script looks for them.
    build();
    int status = runner.Run();
    std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, host::kExitStepFailed) << output;
    EXPECT_NE(output.find("frame 1: tap button_ok at 400,300"), std::string::npos) << output;
    EXPECT_NE(output.find("frame 2: type into text_name at 100,100"), std::string::npos) << output;
    EXPECT_NE(output.find("script line 5: no widget \"button_gone\" is shown"), std::string::npos) << output;
    // Each widget gets event 0 and then event 2 with nothing between, and the button's pair is
    // complete before the field's begins.
    std::vector<std::string> expected = {"button_ok 0", "button_ok 2", "text_name 0", "text_name 2"};
    EXPECT_EQ(notes.notes, expected);
    // The space inside the name survives, as the text is the rest of the script line. The field is
    // read before End, while its scene is still up.
    EXPECT_EQ(field->getStringValue(), "山田 太郎");
    runner.End();
}

// An edit box (as the text-entry screens lay over their text field) is emptied, typed into and closed
// with its return key, so its screen hears the return once with the whole typed text.
TEST_F(HostRunnerTest, AScriptTypesIntoAnEditBoxAndPressesReturn) {
    struct CReturns : eng::ui::EditBoxDelegate {
        void editBoxReturn(eng::ui::EditBox* box) override { texts.push_back(box->getText()); }
        std::vector<std::string> texts;
    } returns;
    eng::ui::EditBox* box = nullptr;
    auto build = [&] {
        eng::ui::TouchGroup* group = eng::ui::TouchGroup::create();
        box = eng::ui::EditBox::create(eng::Size(300, 40));
        box->setName("text_edit");
        box->setPosition(eng::Point(100, 100));
        box->setTouchEnabled(true);
        // Starting text that shows whether typing replaces or appends: appended text would come
        // back as "default船長".
        box->setText("default");
        box->setDelegate(&returns);
        group->addWidget(box);
        eng::Director::instance().getRunningScene()->addChild(group);
    };
    std::vector<host::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(host::ParseInputScript("wait 1\ntype text_edit 船長\nwait 1\n", steps, error));
    host::HostOptions options;
    options.scene = "empty";
    options.scriptPath = "test";
    options.quiet = true;
    host::HostRunner runner(options, {});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(runner.Begin(steps));
    build();
    int status = runner.Run();
    std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, host::kExitOk) << output;
    // One entry means one return, sent after the whole text was in and not after each character.
    EXPECT_EQ(returns.texts, std::vector<std::string>{"船長"});
    EXPECT_FALSE(box->isEditing());
    runner.End();
}

TEST(HostRunnerDevServerTest, TheGameIsPointedAtTheInProcessServer) {
    host::HostOptions options;
    options.quiet = true;
    options.scene = "empty";
    // The script is empty, so the frame count is what ends this run.
    options.frames = 2;
    options.devServer = true;
    // The settings are one shared object that Begin changes, so the address is saved here and put
    // back at the end.
    const std::string before = CAppSettings::Instance().mApplicationServerUrl;
    host::HostRunner runner(options, {"", "", (testing_support::SourceDir() / "content/server").string(), "",
                                      "", BRIVEL_DEVSERVER_MODULE});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(runner.Begin({}));
    // Read back after Begin because the test does not choose the port. It is copied so that the
    // checks after End still have it.
    const std::string url = CAppSettings::Instance().mApplicationServerUrl;
    EXPECT_EQ(runner.Run(), host::kExitOk);
    runner.End();
    const std::string output = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match at the very start only, which makes this a test for a
    // prefix.
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_NE(output.find("dev server at " + url), std::string::npos) << output;
    EXPECT_EQ(CAppSettings::Instance().mWebServerUrl, url);
    EXPECT_EQ(CAppSettings::Instance().mResourceServerUrl, url + "res/");
    CAppSettings::Instance().mApplicationServerUrl = before;
}

// The server comes from a module opened at run time: one that is missing, or a library that is not the
// module, stops the set-up with a message naming it.
TEST(HostRunnerDevServerTest, AMissingOrWrongModuleStopsTheSetUp) {
    struct Case {
        const char* module;
        const char* message;
    };
    // The first path cannot be opened at all. The second library opens but lacks the entry
    // function, so it gets past the opening and fails at the lookup with a different message.
    const Case cases[] = {
        {"/nonexistent/libbrivel-devserver.so", "the dev server module cannot be opened"},
        {"libz.so.1", "\"libz.so.1\" is not the dev server module (no brivel_devserver_create)"},
    };
    for (const Case& c : cases) {
        host::HostOptions options;
        options.quiet = true;
        options.scene = "empty";
        options.devServer = true;
        host::HostRunner runner(
            options, {"", "", (testing_support::SourceDir() / "content/server").string(), "", "", c.module});
        testing::internal::CaptureStderr();
        EXPECT_FALSE(runner.Begin({})) << c.module;
        // Called although Begin failed, so End has to cope with a set-up that stopped half way.
        runner.End();
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

TEST(HostRunnerDialogTest, ADialogThatOpensIsPrintedOnceWithItsTitleAndText) {
    // The built content's dialog layouts.
    eng::FileUtils* files = eng::FileUtils::instance();
    const std::vector<std::string> saved = files->getSearchPaths();
    // Replaces the whole list, so the layouts can come from the built content alone. The list is
    // shared by the process and is restored at the end.
    files->setSearchPaths({(testing_support::BuildDir() / "content").string()});
    std::vector<host::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(host::ParseInputScript("wait 3\n", steps, error));
    host::HostOptions options;
    options.scene = "empty";
    options.scriptPath = "test";
    options.quiet = true;
    host::HostRunner runner(options, {});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(runner.Begin(steps));
    CAppModalUIManager* manager = CAppModalUIManager::create();
    eng::Director::instance().getRunningScene()->addChild(manager, CAppModalUI2::kZorderNormal);
    constexpr auto kOneButton = static_cast<CAppModalUI2::eModalWindowUIType>(10);
    CAppModalUI2* dialog = manager->CreateModalUI(kOneButton, CAppModalUI2::kZorderNormal, false, nullptr);
    ASSERT_NE(dialog, nullptr);
    // Both labels are set before the first frame, so the single line printed at frame 1 already
    // holds them.
    dialog->SetLabelText(CAppModalUI2::kLabelTitle, "通信エラー");
    dialog->SetLabelText(CAppModalUI2::kLabel1, "もう一度お試しください");
    EXPECT_EQ(runner.Run(), host::kExitOk);
    const std::string output = testing::internal::GetCapturedStdout();
    // Taken down in the reverse order of building: the manager destroys the dialog, so it has to
    // go after it, and both go while the runner is still up.
    manager->DestroyModalUI(dialog);
    manager->removeFromParentAndCleanup(true);
    manager->release();  // the hold it takes on itself
    runner.End();
    eng::ui::GUIReader::purge();
    files->setSearchPaths(saved);

    const std::string line = std::string("frame 1: dialog ") + CAppModalUI2::LayoutFile(kOneButton) +
                             ": \"通信エラー\" \"もう一度お試しください\"\n";
    EXPECT_NE(output.find(line), std::string::npos) << output;
    // Looks on from the end of the line found above, so a second report in either of the two
    // remaining frames would fail the test.
    EXPECT_EQ(output.find("dialog", output.find(line) + line.size()), std::string::npos) << output;
}

TEST(HostServerLineTest, EachLineSaysWhatCameBack) {
    struct Case {
        int status;
        const char* dataStatus;
        int errorCode;
        const char* errorMessage;
        const char* error;
        const char* expected;
    };
    // A part is printed only when it has something to say. An error in brackets is left out when
    // it equals the error message, as "cannot decipher" shows, and quotes inside a message are
    // printed unescaped.
    const Case cases[] = {
        {200, "ok", 0, "", "", "action 0 /v10000/startup -> 200, dataStatus ok"},
        {200, "ng", 500, "no \"uuid\"", "",
         "action 0 /v10000/startup -> 200, dataStatus ng, errorCode 500 \"no \"uuid\"\""},
        {200, "ng", 500, "cannot decipher", "cannot decipher",
         "action 0 /v10000/startup -> 200, dataStatus ng, errorCode 500 \"cannot decipher\""},
        {503, "", 0, "", "", "action 0 /v10000/startup -> 503"},
        {404, "", 0, "", "no such path", "action 0 /v10000/startup -> 404 (no such path)"},
    };
    for (const Case& c : cases) {
        // The action and path are the same for each case, so the expected lines differ only after
        // the arrow.
        devserver::RequestRecord record;
        record.action = 0;
        record.path = "/v10000/startup";
        record.httpStatus = c.status;
        record.dataStatus = c.dataStatus;
        record.errorCode = c.errorCode;
        record.errorMessage = c.errorMessage;
        record.error = c.error;
        EXPECT_EQ(host::DescribeServerAnswer(record), c.expected);
    }
}
