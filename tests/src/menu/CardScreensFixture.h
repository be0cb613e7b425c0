// The card screens against the in-process dev server on the gles2 harness: the real boot with the seed
// player loaded by a start-up request, a home scene to stand on, taps, long taps and drags in design
// coordinates, and screenshots (the harness's writable folder, and BRIVEL_SCREENSHOT_DIR when set).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSettings.h"
#include "app/CFade.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "data/tMenuTemp.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/Widget.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneFactory.h"
#include "support/MainThreadPump.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "support/battle/BattleHarness.h"
#include "ui/card/CUICharaCardList.h"

namespace card_screens {

using testing_support::TestApp;
inline constexpr char kHome[] = "u7_home";
inline constexpr char kStartUpKey[] = "u7_startup_t";
inline constexpr auto kReplyLimit = std::chrono::seconds(15);

class CHome : public CSceneBase {};

class CardScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The menus' deck choice outlives an app; every test starts on the main deck.
        tMenuTemp::Instance()->Clear();
        // The server's clock is the game's (pinned by a test, else the system's).
        devserver::DevServerOptions options;
        options.clock = [] { return static_cast<uint32_t>(eng::Clock::getTime()); };
        mServer = testing_support::StartSeedServer(std::move(options));
        ASSERT_TRUE(mServer) << "the dev server did not start";
        if (mChangePlayer) {
            mServer->WithState([&](devserver::GameState& state) {
                devserver::Player* player = state.FindByUserId(testing_support::kSeedUserId);
                ASSERT_NE(player, nullptr);
                mChangePlayer(*player);
            });
        }
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CHome>);
        TestApp::EnsureScene(kHome, &CSceneFactory::Make<CHome>);
        TestApp::EnsureScene(
            kStartUpKey, &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kStartUp, kHome>);
        mHarness = std::make_unique<testing_support::battle::BattleHarness>();
        ASSERT_TRUE(mHarness->App().IsRendererReady()) << "the card screens' pictures need gles2";
        testing_support::WriteRequestSceneSounds(mSounds);
        eng::FileUtils::instance()->setSearchPaths(
            {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
        mHarness->Java().setAnswer("getDeviceID", std::string(testing_support::kSeedDevice));
        ASSERT_TRUE(mHarness->Boot());
        ASSERT_TRUE(mHarness->App().StepUntilScene(CStartup::kBootSceneKey, 5));
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(testing_support::kSeedNetworkId);
        TSingleton<CUserData>::mpInstance->mStatus.mId = testing_support::kSeedUserId;
        Scenes()->_State(kHome, nullptr, false);
        Scenes()->_State(kStartUpKey, nullptr, false);
        ASSERT_TRUE(WaitFor([&] { return mHarness->App().CurrentScene() == kHome; }));
        ASSERT_FALSE(User().mCard.mCardList.empty());
        mServer->ClearRequestLog();
    }
    void TearDown() override {
        // Card pictures still loading hold their cards until they arrive.
        if (mHarness) {
            WaitFor(testing_support::PicturesSettled);
        }
        mHarness.reset();
        tMenuTemp::Instance()->Clear();
        if (mServer) mServer->Stop();
        CAppSettings::Instance().ResetToDefaults();
        eng::TouchDispatcher::instance().reset();
    }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    static std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    bool WaitFor(const std::function<bool()>& done) {
        return mHarness->App().StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(2));
    }
    // Frames until the top scene is `key` and no wipe moves.
    bool WaitForScene(const std::string& key) {
        return WaitFor([&] {
            CFadeST* fade = CFadeST::mpInstance;
            return mHarness->App().CurrentScene() == key && (!fade || !fade->IsBusy()) &&
                   CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone;
        });
    }
    // The button of `serial`'s card in `grid`, its row scrolled into view.
    eng::ui::Widget* ScrollToGridCard(CUICharaCardList* grid, int serial) {
        eng::ui::Widget* panel = grid ? grid->SeekPanel(serial) : nullptr;
        if (!panel) return nullptr;
        eng::ui::ScrollView* view = grid->GetScrollView();
        const float viewHeight = view->getSize().height;
        const float low = viewHeight - view->getInnerContainerSize().height;
        const float y =
            std::clamp(-panel->getPositionY() + (viewHeight - panel->getSize().height) / 2.0f, low, 0.0f);
        view->setInnerContainerPosition(eng::Point(0.0f, y));
        grid->CullingCardPanel(true);
        mHarness->StepFrame();
        return panel->getChildByName("button_icon");
    }
    std::vector<int> SentActions() const {
        std::vector<int> actions;
        for (const devserver::RequestRecord& record : mServer->GetRequestLog())
            actions.push_back(record.action);
        return actions;
    }
    std::string LastRequestMember(const std::string& name) const {
        const std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
        if (log.empty()) return "(no request)";
        for (const auto& [key, value] : log.back().json) {
            if (key == name) return value;
        }
        return "(no member)";
    }
    // The index of a card in the box, as the deck update numbers its members.
    static int BoxIndex(int serial) {
        const auto& cards = User().mCard.mCardList;
        for (size_t i = 0; i < cards.size(); ++i) {
            if (cards[i].mSerial == serial) return static_cast<int>(i);
        }
        return -1;
    }

    static eng::Point Centre(const eng::ui::Widget* widget) {
        const eng::Size& size = widget->getSize();
        return widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f));
    }
    void Tap(const eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        mHarness->Tap(Centre(widget));
    }
    // Held for `seconds` of frames, then let go.
    void LongTap(const eng::ui::Widget* widget, float seconds) {
        ASSERT_NE(widget, nullptr);
        mHarness->LongTap(Centre(widget), static_cast<int>(seconds * 60.0f) + 2);
    }
    bool TapName(const char* name) { return mHarness->TapWidget(name); }
    // Sound effects played since the record was last emptied.
    static std::vector<std::string> Played() {
        std::vector<std::string> files;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect) files.push_back(event.file);
        }
        eng::AudioEngine::instance().clearRecord();
        return files;
    }
    // Draws a frame and writes it; the path, or empty when it could not be written.
    std::string Shot(const std::string& name) {
        mHarness->StepFrame();
        const std::string file = mHarness->App().GetWritable().File(name);
        if (!eng::ScreenRenderHook::instance().saveScreenshot(file)) return {};
        if (const char* dir = std::getenv("BRIVEL_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(dir);
            std::filesystem::copy_file(file, std::filesystem::path(dir) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return file;
    }

    // Set before SetUp to change the seed player on the server first.
    std::function<void(devserver::Player&)> mChangePlayer;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<testing_support::battle::BattleHarness> mHarness;
    testing_support::TempDir mSounds;
};

}  // namespace card_screens
