// Request scenes over the real boot (entry points, start-up order, master data and dialog layouts from
// the built content) against the in-process dev server: a screen enters a request scene by key, the
// connecting dialog shows, the action reaches the server, the reply fills the player data and the scene
// moves on; every failure outcome opens its dialog and its buttons lead where they should, and those
// that leave a battle behind drop its recording.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppHttp.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSettings.h"
#include "app/CFade.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "bridge/CRec.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "devserver/DevServer.h"
#include "engine/action/ActionInstant.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/scene/Director.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneBase2.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFactory.h"
#include "network/CNetworkSceneFade.h"
#include "network/CNetworkSceneGiveUpError.h"
#include "network/tResponseData.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestApp;

using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;
// Wall-clock ceiling for one wait, not a delay: a loop ends as soon as its condition holds, and a
// reply that does not come fails the test instead of hanging the run.
constexpr auto kReplyLimit = std::chrono::seconds(15);

constexpr char kHome[] = "s9_home";
// Doubles as a template argument of the request-scene factories below. A string literal cannot be
// one, so the key has to be a named array with static storage.
constexpr char kNext[] = "s9_next";

// What the stand-in screens saw.
struct Seen {
    // In order of happening, as "enter", "back" or "back key" followed by the scene's name, so one
    // vector comparison checks both what happened and in which order.
    std::vector<std::string> events;
    // Borrowed and not retained; the tests compare its address and do not look inside. A test that
    // needs the node to stay alive keeps it with Held.
    eng::Ref* lastParam = nullptr;
};
Seen gSeen;

class CStandIn : public CSceneBase {
public:
    bool Initialize(eng::Ref* param) override {
        gSeen.events.push_back(std::string("enter ") + mName);
        gSeen.lastParam = param;
        return true;
    }
    // Reached when the scenes above are gone and this one is on top again, which is how a test
    // tells a return to a living screen from a fresh entry.
    void ReInitialize(eng::Ref* param) override {
        gSeen.events.push_back(std::string("back ") + mName);
        gSeen.lastParam = param;
    }
    // Notes the key and changes no scene, so a back key that gets through shows in the events and
    // leaves the stack as it was.
    void KeyBackClicked() override { gSeen.events.push_back(std::string("back key ") + mName); }
};

// The screens requests lead to; the title ("boot", "titlelogo") is the catalogue's own.
void RegisterScenes() {
    for (const char* key : {kHome, kNext}) TestApp::EnsureScene(key, &CSceneFactory::Make<CStandIn>);
    TestApp::EnsureScene("s9_startup_t",
                         &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kStartUp, kNext>);
    TestApp::EnsureScene("s9_present_t",
                         &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kPresent, kNext>);
    // With nullptr for the next key the scene returns to the screen beneath it instead of moving
    // on to a new one.
    TestApp::EnsureScene("s9_back_t",
                         &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kPresent, nullptr>);
    TestApp::EnsureScene(
        "s9_giveup_t",
        &IRequestSceneFactoryMethod<CNetworkSceneGiveUpError, CNetworkManager::kPresent, kNext>);
    TestApp::EnsureScene(
        "s9_allow_t",
        &IRequestSceneFactoryMethod<CNetworkSceneAllowTheError, CNetworkManager::kPresent, kNext>);
    TestApp::EnsureScene(
        "s9_allow_back_t",
        &IRequestSceneFactoryMethod<CNetworkSceneAllowTheError, CNetworkManager::kPresent, nullptr>);
    TestApp::EnsureScene(
        "s9_totitle_t",
        &IRequestSceneFactoryMethod<CNetworkSceneErrorToTitle, CNetworkManager::kPresent, kNext>);
    TestApp::EnsureScene("s9_base2_t",
                         &IRequestSceneFactoryMethod<CNetworkSceneBase2, CNetworkManager::kPresent, kNext>);
    // This kind has no next key here either; the tests that need a screen change give it a success
    // action that does the change.
    TestApp::EnsureScene("s9_fade_t",
                         &IRequestSceneFactoryMethod<CNetworkSceneFade, CNetworkManager::kPresent, nullptr>);
}

// A node kept alive across frames (scene parameters are autoreleased by their makers).
struct Held {
    Held() : node(eng::Node::create()) { node->retain(); }
    ~Held() { node->release(); }
    eng::Node* node;
};

// Counts the runs of the actions handed to the request scenes by name.
struct Runs {
    // The action captures this Runs by address, so the Runs has to outlive any run of the action.
    eng::FiniteTimeAction* Action(const std::string& name) {
        return eng::CallFunc::create([this, name] { names.push_back(name); });
    }
    // Kept in run order and with repeats, so comparing with {"success"} also proves that the
    // action ran once and that no other action ran.
    std::vector<std::string> names;
};

// A loopback game server that answers every request with `reply` and then closes the connection,
// resets it, or holds it open without another byte: the failures that come after a 200 status line.
class ScriptedServer {
public:
    enum class End { kClose, kReset, kHold };
    ScriptedServer() {
        mListener = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port stays 0 and the system picks a free one; getsockname below reads
        // back which, and the URL is built from that.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Listening starts before the constructor returns, so a client that connects before the
        // thread reaches accept waits in the queue instead of being refused.
        listen(mListener, 4);
        socklen_t length = sizeof address;
        getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
        mUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
        // Started last, when the listener and the other members are ready for Serve to use.
        mThread = std::thread([this] { Serve(); });
    }
    ~ScriptedServer() {
        // The order matters: raise the flag, wake the thread, join it, and close the listener
        // last. Closed before the join, the descriptor number could be reused while the thread
        // still calls accept on it.
        mStopping = true;
        shutdown(mListener, SHUT_RDWR);  // ends a pending accept
        mThread.join();
        close(mListener);
    }
    // Set before the request is sent.
    void Script(std::string reply, End end) {
        // Plain members without a lock: the server thread reads them after it has accepted a
        // connection, so they must be in place before the client sends.
        mReply = std::move(reply);
        mEnd = end;
    }
    // Points into mUrl, so it holds only as long as this server lives; whoever hands it on must
    // put the old address back first.
    const char* Url() const { return mUrl.c_str(); }

private:
    // Handles one connection at a time, from accept to close, and returns when accept fails, which
    // is how the destructor ends it.
    void Serve() {
        for (;;) {
            const int connection = accept(mListener, nullptr, nullptr);
            if (connection < 0) return;
            std::string request;
            char buffer[4096];
            size_t headerEnd = std::string::npos;
            // TCP may deliver the headers in pieces, so the search runs over all that has been
            // gathered so far. The blank line ends the wait; a request body is not waited for.
            while ((headerEnd = request.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                // The client hung up or the read failed: stop reading, as no more of the request
                // will come.
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            // A client may drop the connection while a long reply is still being sent. Without
            // MSG_NOSIGNAL that would raise SIGPIPE and end the whole test process; with it, send
            // just fails.
            send(connection, mReply.data(), mReply.size(), MSG_NOSIGNAL);
            if (mEnd == End::kReset) {
                // Lingering switched on with a time of zero makes close send a reset instead of
                // the normal end of stream, so the client sees a broken connection rather than a
                // short body.
                const linger abort{1, 0};
                setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            } else if (mEnd == End::kHold) {
                // Until the client gives up (its read time-out) or the test ends.
                while (!mStopping && recv(connection, buffer, sizeof buffer, 0) > 0) {
                }
            }
            close(connection);
        }
    }

    int mListener = -1;
    std::string mUrl;
    std::string mReply;
    End mEnd = End::kClose;
    // Atomic because the destructor writes it on the test's thread while Serve reads it on its
    // own.
    std::atomic<bool> mStopping{false};
    std::thread mThread;
};

class RequestSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScenes();
        gSeen = Seen();
        // Answers the app's Java call for the device id with the seeded device, so the client
        // presents itself as one the server knows.
        mRecorder.setAnswer("getDeviceID", std::string(kSeedDevice));
        // The helper reports failure through fatal assertions, which would end only the helper.
        // The wrapper ends SetUp too, before the lines below use singletons and the app.
        ASSERT_NO_FATAL_FAILURE(testing_support::BootAgainstSeedServer(mServer, mApp, mSounds));
        // The network and user ids are set by hand to the seeded player's, so a test can send a
        // request without going through a login first.
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        User().mStatus.mId = kSeedUserId;
        // The last argument chooses between replacing the top scene (false) and pushing above it
        // (true). Replacing here leaves home at the bottom, which the expected stacks rely on.
        Scenes()->_State(kHome, nullptr, false);
        // Drops home's own "enter" so that a test sees only the events it causes.
        gSeen.events.clear();
    }
    void TearDown() override { testing_support::ShutDownSeedBoot(mApp, mServer.get()); }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    static CAppModalUIManager* Dialogs() { return CAppModalUIManager::mpInstance; }
    static CNetworkSceneBase* Request() {
        // The cast gives null for an empty stack and also for a top scene that is not a request
        // scene, so callers can use null to mean "no request on top".
        return dynamic_cast<CNetworkSceneBase*>(Scenes()->GetStack().empty() ? nullptr
                                                                             : Scenes()->GetStack().back());
    }

    void Enter(const char* key, eng::Ref* param = nullptr) {
        // Emptied first, so the log read later holds the requests of this entry alone: its first
        // attempt and any retries.
        mServer->ClearRequestLog();
        ASSERT_NE(Scenes()->_State(key, param, true), nullptr);
    }
    // Frames with a little real time between them until the server client is idle again.
    bool WaitForReply() {
        // The steady clock does not jump when the system time is changed, so the limit stays a
        // true length of time.
        const auto end = std::chrono::steady_clock::now() + kReplyLimit;
        while (std::chrono::steady_clock::now() < end) {
            mApp->StepFrames(1);
            CNetworkManager* client = CNetworkManager::mpInstance;
            // The test is on the client, not on a scene, so the wait also works when the request
            // scene is no longer on top. A missing client counts as not yet idle.
            if (client && client->GetAction() == CNetworkManager::kActionNone) {
                mApp->StepFrames(30);  // the dialog's open animation
                return true;
            }
            // Frames run far faster than real time here; the pause gives the server and transfer
            // threads time to do their work.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Tells the caller that the limit passed without a reply; the tests assert on it.
        return false;
    }
    // The message dialog of the request scene on top; null when none.
    static CAppModalUI2* Message() {
        CNetworkSceneBase* scene = Request();
        return scene ? scene->GetMessageDialog() : nullptr;
    }
    static std::string Label(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind) {
        eng::ui::LabelBMFont* label = dialog ? dialog->GetLabelInstance(kind) : nullptr;
        return label ? label->getStringValue() : "<none>";
    }
    static std::string Caption(CAppModalUI2* dialog, const char* name) {
        auto* label = dialog ? dynamic_cast<eng::ui::LabelBMFont*>(dialog->GetWidgetByName(name)) : nullptr;
        return label ? label->getStringValue() : "<none>";
    }
    // A real tap on the middle of a dialog button, with no frame after it: a loopback reply to a
    // request the tap sends can land in the very next frame.
    void Press(CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
        ASSERT_NE(dialog, nullptr);
        eng::ui::Button* button = dialog->GetButtonInstance(kind);
        ASSERT_NE(button, nullptr);
        // A position is given in the parent's space, so it is the parent that converts it to the
        // world space touches use.
        eng::Point at = button->getParent()->convertToWorldSpace(button->getPosition());
        // Start and end carry the same touch id and the same point, which makes them one tap and
        // not a drag.
        eng::TouchDispatcher::instance().touchBegan(1, at);
        eng::TouchDispatcher::instance().touchEnded(1, at);
    }
    // A tap and the frame that follows it.
    void Tap(CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
        Press(dialog, kind);
        mApp->StepFrames(1);
    }
    static bool Played(const std::string& file) {
        // Searches the whole record, since other sounds may have played before or after the wanted
        // one.
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == file) return true;
        }
        return false;
    }
    // Bottom scene first, so the last name is the scene on top.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }

    // Members are destroyed in reverse order: the app goes before the server it talks to, and the
    // directory made here goes last.
    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mRecorder;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestApp> mApp;
};

TEST_F(RequestSceneTest, SuccessShowsTheConnectingDialogFillsThePlayerDataAndMovesOn) {
    // Emptied so that the seeded id found at the end can only have come from the reply.
    User().mStatus.mId = "";
    Held held;
    // A slow reply keeps the connecting dialog up while frames run.
    mServer->InjectFault(CNetworkManager::kStartUp, devserver::Fault::Delay(std::chrono::milliseconds(1000)));
    eng::Node* passed = held.node;
    Enter("s9_startup_t", passed);
    CNetworkSceneBase* scene = Request();
    ASSERT_NE(scene, nullptr);
    CAppModalUI2* connecting = scene->GetConnectingDialog();
    ASSERT_NE(connecting, nullptr);
    EXPECT_EQ(connecting->GetLayoutType(), CAppModalUI2::kUILoading);
    EXPECT_EQ(connecting->getZOrder(), CAppModalUI2::kZorderTopmost);
    EXPECT_TRUE(connecting->IsShow());
    ASSERT_NE(connecting->GetWidgetByName("image_icon"), nullptr);
    mApp->StepFrames(60);  // a quarter turn a second
    // Guards the next line: had the reply arrived in the meantime, the dialog would be gone and
    // the kept pointer stale. The 60 frames take far less real time than the one-second delay.
    ASSERT_EQ(scene->GetConnectingDialog(), connecting);
    // Sixty frames are one second of game time, so the icon turns 90 degrees, or 1.5 a frame; the
    // tolerance of 2 allows for one frame more or less.
    EXPECT_NEAR(connecting->GetWidgetByName("image_icon")->getRotation(), 90.0f, 2.0f);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, kNext}));
    // The very object given to the request scene reaches the next screen.
    EXPECT_EQ(gSeen.lastParam, passed);
    EXPECT_EQ(User().mStatus.mId, kSeedUserId);
    // The connecting dialog has also left the manager, so nothing stays over the new screen.
    EXPECT_EQ(Dialogs()->Size(), 0u);
    std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].accepted) << log[0].error;
    EXPECT_EQ(log[0].action, CNetworkManager::kStartUp);
    EXPECT_EQ(log[0].path, std::string("/v10000/") + CNetworkManager::gActionName[CNetworkManager::kStartUp]);
    EXPECT_NE(
        std::find(log[0].json.begin(), log[0].json.end(), std::pair<std::string, std::string>("acs", "0")),
        log[0].json.end());
}

TEST_F(RequestSceneTest, WithoutANextKeyTheSceneGoesBackPassingItsParameter) {
    Held held;
    eng::Node* passed = held.node;
    Enter("s9_back_t", passed);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome}));
    // Home was returned to and not entered anew, and it heard of the return once.
    EXPECT_EQ(gSeen.events, (std::vector<std::string>{"back s9_home"}));
    EXPECT_EQ(gSeen.lastParam, passed);
    std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
    ASSERT_EQ(log.size(), 1u);
    // The player id travels in the query and is the one SetUp put in the player data.
    EXPECT_EQ(log[0].path, std::string("/v10000/present?opid=") + kSeedUserId);
}

TEST_F(RequestSceneTest, AReplyForASceneNoLongerOnTopChangesNoScene) {
    Enter("s9_back_t");
    // Covers the request scene before its reply is in. A reply that still acted would pop or
    // change a scene, and the three names expected below would not all be there.
    Scenes()->_State(kNext, nullptr, true);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "s9_back_t", kNext}));
}

TEST_F(RequestSceneTest, EachFailureOpensItsDialog) {
    struct Case {
        const char* what;
        devserver::Fault fault;
        int layout;
        // Empty means that the expected text is not fixed here; the loop then has the response
        // data build its message and compares with that.
        std::string label;
        std::string button1;
        std::string button2;  // "<none>" on the one-button layout
    };
    char http[512];
    // The expected text is made from the same format the game uses, filled with the injected
    // status, so a change of wording does not break the test.
    std::snprintf(http, sizeof http, gNetworkText_Error_Http_Text, 404);
    // Layout 10 has one button and 11 has two. The negative codes and 1013 show their own text,
    // while the last two rows fall back to a built message. A "[BR]" from the server turns into a
    // line break: "stop[BR]now" shows as "stop\nnow".
    const std::vector<Case> cases = {
        {"HTTP failure", devserver::Fault::HttpStatus(404), 11, http, "リトライ", "タイトルに戻る"},
        {"resource update", devserver::Fault::ServerError(-4), 10, gNetworkText_Error_ResourceVersion, "OK",
         "<none>"},
        {"app update", devserver::Fault::ServerError(-3), 10, gNetworkText_Error_AppVersion, "OK", "<none>"},
        {"critical", devserver::Fault::ServerError(-5, "stop[BR]now"), 11, "stop\nnow", "リトライ",
         "タイトルに戻る"},
        {"critical retry", devserver::Fault::ServerError(1013, "busy"), 10, "busy", "リトライ", "<none>"},
        {"mark-up body", devserver::Fault::MarkupPage(), 10, "", "リトライ", "<none>"},
        {"server error", devserver::Fault::ServerError(1000), 10, "", "リトライ", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An injected fault stays in force for later requests, so the one from the previous row
        // has to go first.
        mServer->ClearFaults();
        mServer->InjectFault(CNetworkManager::kPresent, c.fault);
        Enter("s9_present_t");
        ASSERT_TRUE(WaitForReply());
        CAppModalUI2* dialog = Message();
        ASSERT_NE(dialog, nullptr);
        // The connecting dialog must be gone once the failure dialog is up.
        EXPECT_EQ(Request()->GetConnectingDialog(), nullptr);
        EXPECT_EQ(dialog->GetLayoutType(), c.layout);
        EXPECT_EQ(dialog->getZOrder(), CAppModalUI2::kZorderTopmost);
        EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), "通信エラー");
        // A copy, because building the message writes into the object and the player's own
        // response should stay as the scene left it.
        tResponseData check = User().mResponse;
        if (c.label.empty()) {
            check.CreateErrorMessage();
            EXPECT_EQ(Label(dialog, CAppModalUI2::kLabel1), check.mErrorMessage);
        } else {
            EXPECT_EQ(Label(dialog, CAppModalUI2::kLabel1), c.label);
        }
        EXPECT_EQ(Caption(dialog, "text_button_1"), c.button1);
        if (c.layout == 11) {
            EXPECT_EQ(Caption(dialog, "text_button_2"), c.button2);
        }
        // The player has to choose one of the offered ways on and cannot just close the dialog.
        EXPECT_FALSE(dialog->IsButtonTouchEnable(CAppModalUI2::kButtonClose));
        EXPECT_EQ(mApp->CurrentScene(), "s9_present_t");
        // Brings the stack back to home alone, so the next row starts from the same place.
        Scenes()->_PopRepeatStable(kHome, nullptr);
        EXPECT_EQ(Dialogs()->Size(), 0u);  // a scene that goes takes its dialogs
    }
}

// Replies that fail after their 200 status line keep the server-error dialog, and each logs one line
// saying what failed.
TEST_F(RequestSceneTest, EachFailureAfterA200ShowsTheServerErrorDialogAndLogsOneLine) {
    ScriptedServer server;
    CApplicationServer* app = TSingleton<CApplicationServer>::mpInstance;
    ASSERT_NE(app, nullptr);
    // Kept so that the address can be put back at the end, before the scripted server and its URL
    // string are destroyed.
    const char* previousBase = app->GetBaseAddress();
    app->ChangeServer(server.Url());
    // The call sets the new time-out and returns the old one. The short value lets the held
    // connection fail well within the reply limit.
    const int previousTimeout = CAppHttp::ReadTimeout(1);
    // Left without the closing blank line, so each case can add its own last header and end the
    // block itself.
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    struct Case {
        const char* what;
        std::string reply;
        ScriptedServer::End end;
        const char* logged;  // in the one line
    };
    // The first two rows promise 400 bytes and send 100, leaving 300 outstanding; they differ only
    // in how the connection ends. The oversized row sends a single header of 204,800 characters,
    // and the too-long row announces more than 32 bits can hold.
    const std::vector<Case> cases = {
        {"cut body", ok + "Content-Length: 400\r\n\r\n" + std::string(100, 'x'), ScriptedServer::End::kClose,
         "bytes remaining"},
        {"reset mid-body", ok + "Content-Length: 400\r\n\r\n" + std::string(100, 'x'),
         ScriptedServer::End::kReset, "reset"},
        {"time-out after the headers", ok + "Content-Length: 400\r\n\r\n", ScriptedServer::End::kHold,
         "timed out"},
        {"a too-long Content-Length", ok + "Content-Length: 99999999999\r\n\r\nxx",
         ScriptedServer::End::kClose, "larger than"},
        {"oversized headers", ok + "X-Big: " + std::string(200 * 1024, 'h') + "\r\n\r\n",
         ScriptedServer::End::kClose, "headers too large"},
        {"an HTML page",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 22\r\n\r\n<html>proxy page</html>",
         ScriptedServer::End::kClose, "mark-up page"},
        {"an empty body", ok + "Content-Length: 0\r\n\r\n", ScriptedServer::End::kClose, "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before Enter, which sends the request that this reply answers.
        server.Script(c.reply, c.end);
        // Made anew for each case, so the lines counted below belong to this one request.
        testing_support::LogCapture log;
        Enter("s9_present_t");
        ASSERT_TRUE(WaitForReply());
        CAppModalUI2* dialog = Message();
        ASSERT_NE(dialog, nullptr);
        // One button, because each case enters a new scene whose failure count starts again; a
        // second failure in the same scene would give the two-button layout.
        EXPECT_EQ(dialog->GetLayoutType(), 10);
        EXPECT_EQ(Caption(dialog, "text_button_1"), "リトライ");
        std::vector<std::string> errors;
        for (const std::string& line : log.GetLines()) {
            // A line counts when it names the request either by its path name or by its action
            // number; unrelated log lines are left out.
            if (line.find("present") != std::string::npos || line.find("action 24") != std::string::npos)
                errors.push_back(line);
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        Scenes()->_PopRepeatStable(kHome, nullptr);
    }
    // Both settings live outside the fixture's own members, so they are put back by hand for
    // whatever uses them next. The address must also stop pointing at this scripted server.
    CAppHttp::ReadTimeout(previousTimeout);
    app->ChangeServer(previousBase);
}

TEST_F(RequestSceneTest, RetryKeepsTheFailureCountAndTheSecondServerErrorOffersTheTitle) {
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1000));
    Enter("s9_present_t");
    ASSERT_TRUE(WaitForReply());
    ASSERT_EQ(Message()->GetLayoutType(), 10);
    // Read while the retry is surely in flight: its reply may come back within one frame.
    Press(Message(), CAppModalUI2::kButton1);
    // The tap itself closes the message and starts the retry; no frame has run since.
    EXPECT_EQ(Message(), nullptr);
    EXPECT_NE(Request()->GetConnectingDialog(), nullptr);
    EXPECT_EQ(CNetworkManager::mpInstance->GetAction(), CNetworkManager::kPresent);
    EXPECT_TRUE(Played(CNetworkSceneBase::kSoundSelect));
    ASSERT_TRUE(WaitForReply());
    // The retry runs in the same scene, so the count goes from 1 to 2, and that is what brings the
    // two-button layout below.
    EXPECT_EQ(Request()->GetFailureCount(), 2u);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetLayoutType(), 11);
    EXPECT_EQ(Caption(Message(), "text_button_2"), "タイトルに戻る");
    // The first attempt and one retry: the tap sent exactly one more request.
    EXPECT_EQ(mServer->GetRequestLog().size(), 2u);
    // The fault is gone: the next retry succeeds and moves on.
    mServer->ClearFaults();
    Tap(Message(), CAppModalUI2::kButton1);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, kNext}));
}

TEST_F(RequestSceneTest, ToTitleLeavesEveryScreenForTheTitle) {
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::HttpStatus(503));
    Enter("s9_present_t");
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Request()->GetFailureCount(), 0u);  // transfer failures do not count
    // A transfer failure offers the title from the first time on, unlike a server error, which
    // needs a second failure.
    Tap(Message(), CAppModalUI2::kButton2);
    // Home is gone as well as the request scene; the title is the only scene left.
    EXPECT_EQ(Stack(), (std::vector<std::string>{CStartup::kBootSceneKey}));
    EXPECT_TRUE(User().mStatus.mIsNoticePending);
    EXPECT_EQ(Dialogs()->Size(), 0u);
}

TEST_F(RequestSceneTest, ResourceUpdateGoesToTheTitleLogoAndAskGoesToTheFatalErrorScene) {
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(-4));
    Enter("s9_present_t");
    ASSERT_TRUE(WaitForReply());
    Tap(Message(), CAppModalUI2::kButton1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{CNetworkSceneBase::kTitleLogoScene}));

    // Replaces the title logo with home, so the second half starts from the same stack as the
    // first.
    Scenes()->_State(kHome, nullptr, false);
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1015));
    Enter("s9_present_t");
    // The fatal-error road runs on to its inquiry dialog, above the failed request.
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    while (mApp->CurrentScene() != "asknumberdialogscene" && std::chrono::steady_clock::now() < end) {
        mApp->StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // This error does not close the failed request; the inquiry scene is laid over it.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "s9_present_t", "asknumberdialogscene"}));
}

TEST_F(RequestSceneTest, AppUpdateOpensTheStoreAndKeepsTheDialog) {
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(-3));
    Enter("s9_present_t");
    ASSERT_TRUE(WaitForReply());
    CAppModalUI2* dialog = Message();
    Tap(dialog, CAppModalUI2::kButton1);
    // Still the same dialog object: a player who comes back from the store without updating finds
    // it in place.
    EXPECT_EQ(Message(), dialog);
    EXPECT_EQ(mApp->CurrentScene(), "s9_present_t");
    // The recorder stands in for the Java side, so the call is counted and no browser opens.
    EXPECT_EQ(mRecorder.countCalls("startBrowser"), 1u);
}

TEST_F(RequestSceneTest, AHangingTransferTimesOutAfterItsFrameTime) {
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::Delay(std::chrono::milliseconds(500)));
    Enter("s9_present_t");
    mApp->StepFrames(1);
    EXPECT_EQ(Message(), nullptr);
    // Long frames stand in for the watch's 6,000 s.
    for (int i = 0; i < 59; ++i) eng::Director::instance().mainLoop(100.0f);
    // 59 frames of 100 s and the short one before them make just over 5,900 s, still under the
    // limit.
    EXPECT_EQ(Message(), nullptr);
    // This frame takes the sum past 6,000 s. Hardly any real time has gone by, so the delayed
    // reply is still outstanding.
    eng::Director::instance().mainLoop(100.0f);
    mApp->StepFrames(30);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(User().mResponse.mErrorCode, tResponseData::kCodeTimeOut);
    EXPECT_EQ(Message()->GetLayoutType(), 10);
    char text[512];
    // The time-out borrows the HTTP failure text, filled with 200, but keeps the one-button
    // layout.
    std::snprintf(text, sizeof text, gNetworkText_Error_Http_Text, 200);
    EXPECT_EQ(Label(Message(), CAppModalUI2::kLabel1), text);
    // A time-out counts as a failure, unlike the HTTP status failure, which leaves the count at 0.
    EXPECT_EQ(Request()->GetFailureCount(), 1u);
    // The abandoned transfer still ends on its worker; its late reply must change nothing.
    for (int i = 0; i < 100; ++i) {
        // A hundred rounds with a 10 ms pause last at least one second, twice the injected delay,
        // so the late reply has surely come in by the end.
        mApp->StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(User().mResponse.mErrorCode, tResponseData::kCodeTimeOut);
    EXPECT_EQ(mApp->CurrentScene(), "s9_present_t");
}

TEST_F(RequestSceneTest, GiveUpIsOfferedFromTheSecondServerErrorAndRunsTheGiveUpAction) {
    Runs runs;
    Held held;
    eng::Node* target = held.node;
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1000));
    Enter("s9_giveup_t", CNetworkSceneGiveUpError::CParam::create(
                             target, runs.Action("success"), runs.Action("giveup"), runs.Action("leave")));
    ASSERT_TRUE(WaitForReply());
    // The first failure offers only the retry; giving up appears with the second.
    EXPECT_EQ(Message()->GetLayoutType(), 10);
    Tap(Message(), CAppModalUI2::kButton1);
    ASSERT_TRUE(WaitForReply());
    ASSERT_EQ(Message()->GetLayoutType(), 11);
    EXPECT_EQ(Caption(Message(), "text_button_2"), "あきらめる");
    Tap(Message(), CAppModalUI2::kButton2);
    // Giving up runs its own action alone, not the success or the leave action.
    EXPECT_EQ(runs.names, (std::vector<std::string>{"giveup"}));
    // The scene has a next key, yet giving up returns to the screen beneath and does not move on.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome}));
    // The target is not handed to home on this way out.
    EXPECT_EQ(gSeen.lastParam, nullptr);
    EXPECT_EQ(Dialogs()->Size(), 0u);
}

TEST_F(RequestSceneTest, KindsPassTheTargetOnAndRunTheirActions) {
    Runs runs;
    Held held;
    eng::Node* target = held.node;
    Enter("s9_totitle_t", CNetworkSceneErrorToTitle::CParam::create(
                              target, runs.Action("success"), runs.Action("error"), runs.Action("leave")));
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(runs.names, (std::vector<std::string>{"success"}));
    // The next screen receives the target taken out of the parameter object, not that object
    // itself.
    EXPECT_EQ(gSeen.lastParam, target);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, kNext}));

    // Whatever the reply, the plain-forward kind runs its done action and moves on.
    Scenes()->_PopRepeatStable(kHome, nullptr);
    // Cleared so that the second half sees only its own runs.
    runs.names.clear();
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::HttpStatus(500));
    Enter("s9_base2_t",
          CNetworkSceneBase2::CParam::create(target, runs.Action("done"), runs.Action("second")));
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(runs.names, (std::vector<std::string>{"done"}));
    EXPECT_EQ(gSeen.lastParam, target);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, kNext}));
    // The failed reply opened no dialog, as this kind does not report errors to the player.
    EXPECT_EQ(Dialogs()->Size(), 0u);
}

TEST_F(RequestSceneTest, ErrorToTitleRunsTheLeaveActionOnTheWayToTheTitle) {
    Runs runs;
    // This code gives the two-button layout at the first failure, so the title button is there
    // without a retry.
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(-5, "x"));
    Enter("s9_totitle_t", CNetworkSceneErrorToTitle::CParam::create(
                              nullptr, runs.Action("success"), runs.Action("error"), runs.Action("leave")));
    ASSERT_TRUE(WaitForReply());
    Tap(Message(), CAppModalUI2::kButton2);
    // The title button belongs to the leave action; the error action does not run on this way out.
    EXPECT_EQ(runs.names, (std::vector<std::string>{"leave"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{CStartup::kBootSceneKey}));
}

TEST_F(RequestSceneTest, AllowTheErrorNoticeAndErrorPaths) {
    Runs runs;
    // An empty message moves on at once.
    Enter("s9_allow_t", CNetworkSceneAllowTheError::CParam::create(nullptr, runs.Action("success"), nullptr,
                                                                   nullptr, nullptr));
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, kNext}));

    Scenes()->_PopRepeatStable(kHome, nullptr);
    runs.names.clear();
    // The same success as before, but with a message: the scene now stops at a notice and moves on
    // after its button.
    Enter("s9_allow_t", CNetworkSceneAllowTheError::CParam::create(nullptr, runs.Action("success"), nullptr,
                                                                   nullptr, "done!"));
    ASSERT_TRUE(WaitForReply());
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetLayoutType(), CAppModalUI2::kUINotify);
    EXPECT_EQ(Label(Message(), CAppModalUI2::kLabel1), "done!");
    // The success action waits for the player to confirm the notice and does not run on the reply.
    EXPECT_TRUE(runs.names.empty());
    Tap(Message(), CAppModalUI2::kButton1);
    EXPECT_EQ(runs.names, (std::vector<std::string>{"success"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, kNext}));

    Scenes()->_PopRepeatStable(kHome, nullptr);
    runs.names.clear();
    mServer->InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1000));
    Enter("s9_allow_t", CNetworkSceneAllowTheError::CParam::create(
                            nullptr, runs.Action("success"), runs.Action("error"), runs.Action("leave"), ""));
    ASSERT_TRUE(WaitForReply());
    // This kind offers no retry: its one button accepts the error.
    EXPECT_EQ(Caption(Message(), "text_button_1"), "OK");
    Tap(Message(), CAppModalUI2::kButton1);
    EXPECT_EQ(runs.names, (std::vector<std::string>{"error"}));
    // Accepting the error goes back to home even though the scene has a next key.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome}));
    EXPECT_EQ(Dialogs()->Size(), 0u);
}

// A success action may change scenes itself (the account transfer's check pops to the title and pushes
// its confirmation): the request scene, destroyed by that change, finishes its success without touching
// itself or its parameter, and pops nothing of what the action pushed.
TEST_F(RequestSceneTest, ASuccessActionThatChangesScenesItselfIsTheLastWordOfTheSuccess) {
    Runs runs;
    // An extra screen between home and the request, so the action below has something to pop
    // besides the request scene.
    Scenes()->_State(kNext, nullptr, true);
    // Pops down to home, which destroys the running request scene, and then pushes a new screen in
    // its place.
    auto* leave = eng::CallFunc::create([&runs] {
        runs.names.push_back("success");
        Scenes()->_PopRepeatStable(kHome, nullptr);
        Scenes()->_State(kNext, nullptr, true);
    });
    // The kind without a next key is the telling one: after a success it would normally pop. If it
    // still did so here, the screen just pushed would be lost and home would be left alone.
    Enter("s9_allow_back_t", CNetworkSceneAllowTheError::CParam::create(nullptr, leave, runs.Action("error"),
                                                                        runs.Action("leave"), nullptr));
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(runs.names, (std::vector<std::string>{"success"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, kNext}));
    EXPECT_EQ(Dialogs()->Size(), 0u);
}

TEST_F(RequestSceneTest, FadeKindRunsItsSuccessBehindTheWipeAndTheWipeBlocksTheBackKey) {
    Runs runs;
    // The success action replaces the request scene itself, because this key has no next screen of
    // its own.
    Enter("s9_fade_t", CNetworkSceneFade::CParam::create(eng::CallFunc::create([&runs] {
                                                             runs.names.push_back("success");
                                                             Scenes()->_State(kNext, nullptr, false);
                                                         }),
                                                         runs.Action("giveup")));
    CFadeST* wipe = CFadeST::mpInstance;
    ASSERT_NE(wipe, nullptr);
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    // Waits for the wipe and not for the client, since the checks have to start while the cover is
    // still closing.
    while (!wipe->IsBusy() && std::chrono::steady_clock::now() < end) {
        mApp->StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(wipe->GetState(), CFade::kStateCovering);
    // The cover has begun but is not complete, and the success waits for the full cover so that
    // the change of screens is hidden.
    EXPECT_TRUE(runs.names.empty());
    // While the wipe is up the back key never reaches the top scene.
    gSeen.events.clear();
    mApp->PressBack();
    // Enough frames to complete the cover; at that point the success runs and the uncovering
    // starts.
    mApp->StepFrames(31);
    EXPECT_EQ(runs.names, (std::vector<std::string>{"success"}));
    EXPECT_EQ(wipe->GetState(), CFade::kStateUncovering);
    // A second press, now during the uncovering, when the new screen is already on top but must
    // not get the key yet.
    mApp->PressBack();
    mApp->StepFrames(31);
    EXPECT_EQ(wipe->GetState(), CFade::kStateUncovered);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, kNext}));
    // Neither press left a trace; the entry of the new screen is the only event.
    EXPECT_EQ(gSeen.events, (std::vector<std::string>{"enter s9_next"}));
    // With the wipe fully open the key gets through again, so it was the wipe that held it back.
    mApp->PressBack();
    EXPECT_EQ(gSeen.events, (std::vector<std::string>{"enter s9_next", "back key s9_next"}));
}

TEST_F(RequestSceneTest, FadeKindWaitsForAMovingWipeInsteadOfLosingItsSuccess) {
    Runs runs;
    CFadeST* wipe = CFadeST::mpInstance;
    ASSERT_NE(wipe, nullptr);
    // A long cover of another screen is still moving when the reply arrives.
    wipe->Fade(CFade::kColorBlack, CFade::kFadeCover, 1000.0f, nullptr);
    Enter("s9_fade_t", CNetworkSceneFade::CParam::create(runs.Action("success"), runs.Action("giveup")));
    ASSERT_TRUE(WaitForReply());
    // The reply is in, but the other screen's cover of 1,000 s has hardly moved, so the success
    // has to be kept for later.
    EXPECT_EQ(wipe->GetState(), CFade::kStateCovering);
    EXPECT_TRUE(runs.names.empty());
    // Eleven frames of 100 s make 1,100 s and take the long cover past its end.
    for (int i = 0; i < 11; ++i) eng::Director::instance().mainLoop(100.0f);
    // Leaves room for the request's own cover and uncover, which the previous test steps through
    // in 31 frames each.
    mApp->StepFrames(70);
    EXPECT_EQ(runs.names, (std::vector<std::string>{"success"}));
    EXPECT_EQ(wipe->GetState(), CFade::kStateUncovered);
}

TEST_F(RequestSceneTest, WaysOutThatLeaveTheBattleCancelItsRecording) {
    struct Case {
        const char* what;
        const char* key;
        devserver::Fault fault;
        bool secondFailure;  // the way out is offered from the second failure on
        CAppModalUI2::eButtonKind button;
    };
    // The button is the one that leads out in that kind's dialog: the second where the first is a
    // retry, and the first where a single press already leaves. Only the give-up kind has to fail
    // twice before it offers its way out.
    const std::vector<Case> cases = {
        {"to title", "s9_present_t", devserver::Fault::HttpStatus(503), false, CAppModalUI2::kButton2},
        {"to download", "s9_present_t", devserver::Fault::ServerError(-4), false, CAppModalUI2::kButton1},
        {"to the app store", "s9_present_t", devserver::Fault::ServerError(-3), false,
         CAppModalUI2::kButton1},
        {"give up", "s9_fade_t", devserver::Fault::ServerError(1000), false, CAppModalUI2::kButton1},
        {"give-up kind", "s9_giveup_t", devserver::Fault::ServerError(1000), true, CAppModalUI2::kButton2},
        {"allow-the-error kind", "s9_allow_t", devserver::Fault::ServerError(1000), false,
         CAppModalUI2::kButton1},
        {"error-to-title kind", "s9_totitle_t", devserver::Fault::ServerError(-5), false,
         CAppModalUI2::kButton2},
    };
    // Both answers come from the Java side; with them the app believes that capture is supported
    // and running, so the battle recording can start.
    mRecorder.setAnswer("isSupported", true);
    mRecorder.setAnswer("isCapturing", true);
    CRecST* rec = CRecST::mpInstance;
    ASSERT_NE(rec, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runs runs;
        mServer->ClearFaults();
        mServer->InjectFault(CNetworkManager::kPresent, c.fault);
        // Started anew for each case, because the way out of the previous one has ended the
        // recording.
        ASSERT_TRUE(rec->recBattle(true));
        eng::Ref* param = nullptr;
        // Each request kind expects its own parameter class, so the object is chosen by key; the
        // plain kind goes without one.
        if (std::string(c.key) == "s9_fade_t") {
            param = CNetworkSceneFade::CParam::create(runs.Action("success"), runs.Action("giveup"));
        } else if (std::string(c.key) == "s9_giveup_t") {
            param = CNetworkSceneGiveUpError::CParam::create(nullptr, runs.Action("success"),
                                                             runs.Action("giveup"), runs.Action("leave"));
        } else if (std::string(c.key) == "s9_allow_t") {
            param = CNetworkSceneAllowTheError::CParam::create(
                nullptr, runs.Action("success"), runs.Action("error"), runs.Action("leave"), "");
        } else if (std::string(c.key) == "s9_totitle_t") {
            param = CNetworkSceneErrorToTitle::CParam::create(nullptr, runs.Action("success"),
                                                              runs.Action("error"), runs.Action("leave"));
        }
        Enter(c.key, param);
        ASSERT_TRUE(WaitForReply());
        // The first button retries; the fault is still in force, so the second failure brings the
        // layout with the give-up button.
        if (c.secondFailure) {
            Tap(Message(), CAppModalUI2::kButton1);
            ASSERT_TRUE(WaitForReply());
        }
        ASSERT_NE(Message(), nullptr);
        EXPECT_NE(rec->GetOverlay(), nullptr);  // a failure alone keeps the recording
        // Forgets the calls made while the recording started, so the counts below belong to the
        // tap alone.
        mRecorder.clearCalls();
        Tap(Message(), c.button);
        EXPECT_EQ(rec->GetOverlay(), nullptr);
        // Exactly one stop and one removal: the recording is ended and its video dropped, and
        // neither is asked for twice.
        EXPECT_EQ(mRecorder.countCalls("stopRecording"), 1u);
        EXPECT_EQ(mRecorder.countCalls("removeUnretainedVideo"), 1u);
        Scenes()->_PopRepeatStable("", nullptr);
        // The ways out end on different stacks, so home is set up again for the next case.
        Scenes()->_State(kHome, nullptr, false);
    }
}

}  // namespace
