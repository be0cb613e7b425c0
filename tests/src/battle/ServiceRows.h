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

#include "app/CSceneManager.h"
#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "engine/jni/JavaRecorder.h"
#include "support/TestApp.h"

namespace services_test {

class ServiceRowTest;

// One interface line: the operation or type as the line names it, and its check.
struct tServiceRow {
    const char* mLine;
    void (*mCheck)(ServiceRowTest& env);
};

class ServiceRowTest : public ::testing::TestWithParam<tServiceRow> {
public:
    // Keys of plain scenes the rows move between.
    static constexpr const char* kSceneA = "b1_scene_a";
    static constexpr const char* kSceneB = "b1_scene_b";
    static constexpr const char* kResidentScene = "b1_scene_resident";

    testing_support::TestApp& App() { return *mApp; }
    eng::jni::JavaRecorder& Java() { return mJava; }
    CUserData& User();
    CResourceData& Master();
    CSceneManager& Scenes();
    // Replaces a table of the live master data by the rows of a JSON array.
    void Load(eMasterTable table, const std::string& rows, bool sorted = true);
    void Step(int frames = 1) { mApp->StepFrames(frames); }

protected:
    void SetUp() override;
    void TearDown() override;

private:
    eng::jni::JavaRecorder mJava;
    std::unique_ptr<testing_support::TestApp> mApp;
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
