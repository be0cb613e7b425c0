/*
 * Runs a table row inside an app of its own: SetUp registers the scenes, optionally starts a
 * server, boots the app and seeds the player, and TearDown takes it all down again. The scenes
 * must be registered and the search paths set before Boot, while the singletons behind User and
 * Scenes are used after it. A server row then calls Enter, WaitForReply and Message or Tap in that
 * order, each stepping or reading the same scene stack. Plain scenes write what happens to them
 * into one static log, which SetUp empties.
 */
#include "ServiceRows.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/CAppSettings.h"
#include "app/CAppSpeed.h"
#include "app/CStartup.h"
#include "data/CSystemData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/UIControls.h"
#include "masterdata/MasterTableBuilder.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase2.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFactory.h"
#include "network/CNetworkSceneFade.h"
#include "network/CNetworkSceneGiveUpError.h"
#include "support/SeedServer.h"

namespace services_test {

namespace {

class CBootStandIn : public CSceneBase {};

// The seeded identity of the dev server's first player.
using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;
// Real time a reply may take on a loaded machine, and the pause between frames while waiting.
constexpr auto kReplyLimit = std::chrono::seconds(15);
// One frame is stepped per pause, so the 15 s limit allows at most about 7500 frames.
constexpr auto kReplyPoll = std::chrono::milliseconds(2);
// Frames for a dialog's open animation after a reply.
constexpr int kDialogOpenFrames = 30;

}  // namespace

// Static, so a scene's "terminate" entry can still be read once the scene and its own mCalls are
// gone.
std::vector<std::string> CRowScene::gLog;

bool CRowScene::Initialize(eng::Ref* param) {
    mCalls.push_back("initialize");
    gLog.push_back(std::string("initialize ") + mName);
    return true;
}

void CRowScene::ReInitialize(eng::Ref* param) {
    mCalls.push_back("reinitialize");
    gLog.push_back(std::string("reinitialize ") + mName);
}

void CRowScene::Terminate() {
    gLog.push_back(std::string("terminate ") + mName);
}

void ServiceRowTest::SetUp() {
    using testing_support::TestApp;
    TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CBootStandIn>);
    TestApp::EnsureScene(kSceneA, &CSceneFactory::Make<CRowScene>);
    TestApp::EnsureScene(kSceneB, &CSceneFactory::Make<CRowScene>);
    TestApp::EnsureScene(kResidentScene, &CSceneFactory::Make<CRowScene, CSceneBase::kFlagResident>);
    TestApp::EnsureScene(CNetworkSceneBase::kTitleLogoScene, &CSceneFactory::Make<CRowScene>);
    TestApp::EnsureScene(
        kRequestBase,
        &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kPresent, kNextSceneKey>);
    TestApp::EnsureScene(kRequestBack,
                         &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kPresent, nullptr>);
    TestApp::EnsureScene(
        kRequestBase2,
        &IRequestSceneFactoryMethod<CNetworkSceneBase2, CNetworkManager::kPresent, kNextSceneKey>);
    TestApp::EnsureScene(
        kRequestAllow,
        &IRequestSceneFactoryMethod<CNetworkSceneAllowTheError, CNetworkManager::kPresent, kNextSceneKey>);
    TestApp::EnsureScene(
        kRequestToTitle,
        &IRequestSceneFactoryMethod<CNetworkSceneErrorToTitle, CNetworkManager::kPresent, kNextSceneKey>);
    // Like the "back" scene, this one is registered without a next scene key.
    TestApp::EnsureScene(kRequestFade,
                         &IRequestSceneFactoryMethod<CNetworkSceneFade, CNetworkManager::kPresent, nullptr>);
    TestApp::EnsureScene(
        kRequestGiveUp,
        &IRequestSceneFactoryMethod<CNetworkSceneGiveUpError, CNetworkManager::kPresent, kNextSceneKey>);
    // Cleared before Boot, so calls made while booting stay in the log and those of an earlier row
    // do not.
    CRowScene::gLog.clear();
    const bool server = (GetParam().mNeeds & kNeedsServer) != 0;
    if (server) {
        mServer = testing_support::StartSeedServer();
        ASSERT_TRUE(mServer);
        mJava.setAnswer("getDeviceID", std::string(kSeedDevice));
    }
    mApp = std::make_unique<TestApp>();
    testing_support::WriteRequestSceneSounds(mSounds);
    // The built content is searched first; the sounds folder supplies what is not found there.
    eng::FileUtils::instance()->setSearchPaths(
        {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
    mApp->Boot();
    mApp->StepFrames(2);
    ASSERT_TRUE(CStartup::IsCoreMade());
    ASSERT_NE(CSceneManager::mpInstance, nullptr);
    if (server) {
        // Written only after the checks above, since the singletons are dereferenced here without
        // a test for null.
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        User().mStatus.mId = kSeedUserId;
        Scenes()._State(kSceneA, nullptr, false);
    }
}

// The server's log is emptied first, so afterwards it holds only requests from this scene onwards.
// A failed assertion leaves this helper but not the row that called it.
void ServiceRowTest::Enter(const char* key, eng::Ref* param) {
    if (mServer) mServer->ClearRequestLog();
    ASSERT_NE(Scenes()._State(key, param, true), nullptr);
}

// Takes an idle client as the sign that the reply was handled. A frame runs before each look, so a
// scene just entered has had at least one frame by then. While there is no client the wait goes
// on, up to the limit.
bool ServiceRowTest::WaitForReply() {
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    while (std::chrono::steady_clock::now() < end) {
        mApp->StepFrames(1);
        CNetworkManager* client = CNetworkManager::mpInstance;
        if (client && client->GetAction() == CNetworkManager::kActionNone) {
            // Run whether or not a dialog opened, so that a following Tap meets one that has
            // finished opening.
            mApp->StepFrames(kDialogOpenFrames);
            return true;
        }
        std::this_thread::sleep_for(kReplyPoll);
    }
    return false;
}

// The back of the stack is its top. The answer is null for an empty stack and also once a plain
// scene is on top, for example after the request scene has moved on.
CNetworkSceneBase* ServiceRowTest::Request() {
    return Scenes().GetStack().empty() ? nullptr
                                       : dynamic_cast<CNetworkSceneBase*>(Scenes().GetStack().back());
}

CAppModalUI2* ServiceRowTest::Message() {
    CNetworkSceneBase* scene = Request();
    return scene ? scene->GetMessageDialog() : nullptr;
}

// Sends a real touch through the dispatcher instead of calling the button. The button's position
// is relative to its parent, so the parent converts it: (10, 20) in an unscaled parent at (100,
// 50) is touched at (110, 70).
void ServiceRowTest::Tap(CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
    ASSERT_NE(dialog, nullptr);
    eng::ui::Button* button = dialog->GetButtonInstance(kind);
    ASSERT_NE(button, nullptr);
    const eng::Point at = button->getParent()->convertToWorldSpace(button->getPosition());
    eng::TouchDispatcher::instance().touchBegan(1, at);
    eng::TouchDispatcher::instance().touchEnded(1, at);
    mApp->StepFrames(1);
}

std::vector<std::string> ServiceRowTest::StackNames() {
    std::vector<std::string> names;
    for (const CSceneBase* scene : Scenes().GetStack()) names.push_back(scene->mName);
    return names;
}

eng::FiniteTimeAction* ServiceRowTest::Action(const std::string& name) {
    // The name is captured by value because the action runs after this call returns; it also holds
    // the fixture, which must still exist then.
    return eng::CallFunc::create([this, name] { mRuns.push_back(name); });
}

void ServiceRowTest::TearDown() {
    // Drained while the app still exists, so objects released late do not outlive it. The app then
    // goes before the server it talks to.
    eng::AutoreleasePool::current().drain();
    mApp.reset();
    if (mServer) {
        mServer->Stop();
        CAppSettings::Instance().ResetToDefaults();
    }
    eng::TouchDispatcher::instance().reset();
    // Process-wide switches a row may leave behind when the rows run in one process.
    CAppSpeed::SystemPause(false);
    CAppSpeed::IsPauseMode(false);
    CAppSpeed::Speed(1.0f);
    // Checked last, so that a failure logged during the teardown counts too.
    mScratchGuard.Check();
}

// gtest finds this by argument lookup, so it must stay in the namespace of tServiceRow.
void PrintTo(const tServiceRow& row, std::ostream* out) {
    *out << row.mLine;
}

CUserData& ServiceRowTest::User() {
    return *TSingleton<CUserData>::mpInstance;
}

CResourceData& ServiceRowTest::Master() {
    return *CResourceData::Instance();
}

CSceneManager& ServiceRowTest::Scenes() {
    return *CSceneManager::mpInstance;
}

// Wraps the rows in the source object the builder reads, so [{"id": 1}] becomes {"sorted": true,
// "rows": [{"id": 1}]}. An empty image means the build failed, with the reason in error.
void ServiceRowTest::Load(eMasterTable table, const std::string& rows, bool sorted) {
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(
        GetMasterTableLayout(table),
        std::string("{\"sorted\": ") + (sorted ? "true" : "false") + ", \"rows\": " + rows + "}", &error);
    ASSERT_FALSE(image.empty()) << error;
    // LoadTable takes over a buffer of its own, so the image is copied; the vector stays valid and
    // still gives the size.
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    ASSERT_TRUE(Master().LoadTable(table, std::move(bytes), image.size()));
}

// Runs of other characters shrink to one '_' and those at either end are dropped:
// "CSceneManager::_State" at index 3 gives "CSceneManager_State_3".
std::string RowName(const ::testing::TestParamInfo<tServiceRow>& info) {
    std::string name;
    for (const char* c = info.param.mLine; *c; ++c) {
        // std::isalnum is undefined for negative values, which a plain char can hold.
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch)) {
            name += static_cast<char>(ch);
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    // The index keeps names unique, as gtest requires, when two lines differ only in punctuation.
    return name + "_" + std::to_string(info.index);
}

}  // namespace services_test
