// The conformance tables of the services the battle and the scene catalogue use from the application
// foundation, the game data and server link, and the animation and effects layer: one row per
// operation or type, each a check of what the caller relies on. Every row runs in its own freshly
// booted app (null renderer, the built content, the Java side recorded), so rows never share state.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ScratchSurfaceGuard.h"
#include "app/CAppModalUI2.h"
#include "app/CSceneManager.h"
#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "devserver/DevServer.h"
#include "engine/jni/JavaRecorder.h"
#include "network/CNetworkSceneBase.h"
#include "support/TestApp.h"

namespace services_test {

class ServiceRowTest;

// The scene the request scenes of the rows go on to (an array: it is a template argument).
inline constexpr char kNextSceneKey[] = "b1_scene_b";

// What a row needs beyond the booted app.
enum : uint32_t {
    // The in-process dev server as the game server, the player's identity seeded (device id, network
    // id, user id) and the request scenes' sounds present.
    kNeedsServer = 1,
};

// One interface line: the operation or type as the line names it, its check and its needs.
struct tServiceRow {
    const char* mLine;
    void (*mCheck)(ServiceRowTest& env);
    uint32_t mNeeds = 0;
};

class ServiceRowTest : public ::testing::TestWithParam<tServiceRow> {
public:
    // Keys of plain scenes the rows move between.
    static constexpr const char* kSceneA = "b1_scene_a";
    static constexpr const char* kSceneB = kNextSceneKey;
    static constexpr const char* kResidentScene = "b1_scene_resident";
    // Request scenes of each kind sending the present-box action, going on to kSceneB ("back": no next
    // key); the server rows start on kSceneA.
    static constexpr const char* kRequestBase = "b1_base_t";
    static constexpr const char* kRequestBack = "b1_back_t";
    static constexpr const char* kRequestBase2 = "b1_base2_t";
    static constexpr const char* kRequestAllow = "b1_allow_t";
    static constexpr const char* kRequestToTitle = "b1_totitle_t";
    static constexpr const char* kRequestFade = "b1_fade_t";
    static constexpr const char* kRequestGiveUp = "b1_giveup_t";

    testing_support::TestApp& App() { return *mApp; }
    eng::jni::JavaRecorder& Java() { return mJava; }
    CUserData& User();
    CResourceData& Master();
    CSceneManager& Scenes();
    // Replaces a table of the live master data by the rows of a JSON array.
    void Load(eMasterTable table, const std::string& rows, bool sorted = true);
    void Step(int frames = 1) { mApp->StepFrames(frames); }

    // Server rows: the dev server, entering a request scene, frames until the reply was handled (false
    // after a real-time limit), the request scene on top and its message dialog, and a tap on a dialog
    // button followed by a frame.
    devserver::DevServer& Server() { return *mServer; }
    void Enter(const char* key, eng::Ref* param = nullptr);
    bool WaitForReply();
    CNetworkSceneBase* Request();
    CAppModalUI2* Message();
    void Tap(CAppModalUI2* dialog, CAppModalUI2::eButtonKind button);
    std::vector<std::string> StackNames();
    // An action that appends `name` to Runs() when it runs.
    eng::FiniteTimeAction* Action(const std::string& name);
    std::vector<std::string>& Runs() { return mRuns; }

protected:
    void SetUp() override;
    void TearDown() override;

private:
    // No row makes a ship: the null renderer serves, and the guard fails a row that would need one.
    battle_testing::ScratchSurfaceGuard mScratchGuard;
    eng::jni::JavaRecorder mJava;
    std::unique_ptr<devserver::DevServer> mServer;
    testing_support::TempDir mSounds;
    std::unique_ptr<testing_support::TestApp> mApp;
    std::vector<std::string> mRuns;
};

// The row's line, in test output.
void PrintTo(const tServiceRow& row, std::ostream* out);

// A gtest name for a row: its line's letters and digits, '_' for anything else, and its index.
std::string RowName(const ::testing::TestParamInfo<tServiceRow>& info);

// A scene that records its calls.
class CRowScene : public CSceneBase {
public:
    bool Initialize(eng::Ref* param) override;
    void ReInitialize(eng::Ref* param) override;
    void Terminate() override;
    std::vector<std::string> mCalls;
    // Calls of every row scene, in order ("initialize b1_scene_a", ...).
    static std::vector<std::string> gLog;
};

}  // namespace services_test
