// The shared set-up of the menu chains against the in-process dev server: the real boot with the seed
// player's data loaded by a start-up request, a home scene to stand on, the recording analytics kit and
// Java side, and helpers to run a request key to its end and to build the events a hook must send.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppSettings.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneFactory.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "ui/CStandInScreen.h"

// Compares what the kit was sent with the expected calls, taking the record first (Recorded, which
// builds the expected calls, empties it).
#define EXPECT_SENT(...)                                         \
    do {                                                         \
        const menu_chain::Calls sentCalls_ = menu_chain::Sent(); \
        EXPECT_EQ(sentCalls_, __VA_ARGS__);                      \
    } while (false)

namespace menu_chain {

using testing_support::TestApp;
using Calls = std::vector<std::string>;

using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;
inline constexpr auto kReplyLimit = std::chrono::seconds(15);
inline constexpr char kHome[] = "c3_home";
inline constexpr char kStartUpKey[] = "c3_startup_t";

class CHome : public CSceneBase {};

inline Calls Sent() {
    return fiverocks::FiveRocksBridge::GetCalls();
}

// The record the kit keeps for the calls made by `call` alone.
inline Calls Recorded(const std::function<void()>& call) {
    fiverocks::FiveRocksBridge::Reset();
    call();
    Calls made = fiverocks::FiveRocksBridge::GetCalls();
    fiverocks::FiveRocksBridge::Reset();
    return made;
}

class MenuChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CHome>);
        TestApp::EnsureScene(kHome, &CSceneFactory::Make<CHome>);
        TestApp::EnsureScene(
            kStartUpKey, &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kStartUp, kHome>);
        mJava.setAnswer("getDeviceID", std::string(kSeedDevice));
        ASSERT_NO_FATAL_FAILURE(
            testing_support::BootAgainstSeedServer(mServer, mApp, mSounds, ServerOptions()));
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        Scenes()->_State(kHome, nullptr, false);
    }
    void TearDown() override {
        testing_support::ShutDownSeedBoot(mApp, mServer.get());
        fiverocks::FiveRocksBridge::Reset();
        CStandInScreen::ClearCalls();
    }

    // The dev server's options (a chain that needs the server on the app's clock sets its own).
    virtual devserver::DevServerOptions ServerOptions() const { return {}; }

    // The seed player as the server has it (after any change made with WithPlayer), as the start-up
    // brings it; then the logs are emptied.
    void LoadPlayer() {
        Scenes()->_State(kStartUpKey, nullptr, false);
        ASSERT_TRUE(WaitForScene(kHome));
        ASSERT_FALSE(User().mCard.mCardList.empty());
        ClearLogs();
    }
    void WithPlayer(const std::function<void(devserver::Player&)>& change) {
        testing_support::WithSeedPlayer(*mServer, change);
    }
    void ClearLogs() {
        mServer->ClearRequestLog();
        fiverocks::FiveRocksBridge::Reset();
        mJava.clearCalls();
        CStandInScreen::ClearCalls();
    }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    static std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    static CSceneBase* Top() { return Scenes()->GetStack().back(); }
    // Frames with a little real time between them until `done` holds (checked after each frame).
    bool WaitFor(const std::function<bool()>& done) {
        return mApp->StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(2));
    }
    bool WaitForScene(const std::string& key) {
        return WaitFor([&] { return mApp->CurrentScene() == key; });
    }
    // Pushes a request key as a screen would and waits until the server client is idle again and the
    // request scene is gone; whether it went.
    bool RunRequest(const char* key, eng::Ref* param = nullptr) {
        if (!Scenes()->_State(key, param, true)) return false;
        return WaitFor([&] {
            return CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone &&
                   Scenes()->SearchScene(key) == nullptr;
        });
    }
    // The actions the server was sent since the logs were emptied, in order.
    std::vector<int> SentActions() const {
        std::vector<int> actions;
        for (const devserver::RequestRecord& record : mServer->GetRequestLog())
            actions.push_back(record.action);
        return actions;
    }
    // One member of the JSON the server got with the last request.
    std::string LastRequestMember(const std::string& name) const {
        const std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
        if (log.empty()) return "(no request)";
        for (const auto& [key, value] : log.back().json) {
            if (key == name) return value;
        }
        return "(no member)";
    }
    static Calls Sent() { return menu_chain::Sent(); }
    // The payment tracking calls made on the Java side.
    std::vector<std::string> Payments() const {
        std::vector<std::string> payments;
        for (const std::string& call : mJava.getCallTexts()) {
            if (call.rfind("callPaymentEvent(", 0) == 0) payments.push_back(call);
        }
        return payments;
    }
    static uint32_t Gems() { return static_cast<uint32_t>(std::max(User().GetGem(), 0)); }
    static uint32_t Money() { return static_cast<uint32_t>(std::max(User().mStatus.mMoney, 0)); }

    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mJava;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestApp> mApp;
};

}  // namespace menu_chain
