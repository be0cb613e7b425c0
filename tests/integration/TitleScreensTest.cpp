// The boot logo, the title, the terms consent and the download window over the real boot against the
// in-process dev server: the logo's fades and hand-over, the title's labels, the terms check before the
// start-up request, the three ways on after it (first run, download, home) and the window's progress,
// tips and error dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CGameTool.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "devserver/DevServer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"
#include "menu/first/CMenuFirstPolicy.h"
#include "network/CNetworkManager.h"
#include "respack/ResourcePack.h"
#include "scene/CDownloadScene.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "title/CTitleBoot.h"
#include "title/CTitleDownloadUpdate.h"
#include "title/CTitleLogo.h"
#include "title/CTitleMenu.h"
#include "ui/title/CUIDownloadUpdate.h"
#include "ui/title/CUITitleMenu.h"

namespace {

using testing_support::kSeedDevice;
using testing_support::TestApp;
using Names = std::vector<std::string>;

constexpr const char* kNewDevice = "u5-new-device";
constexpr auto kReplyLimit = std::chrono::seconds(20);
constexpr char kUnder[] = "u5_under";
constexpr const char* kStartSound = "Sound/se/SE_FINALSTRIKE_ATTACK.mp3";

class CPlain : public CSceneBase {};

class TitleScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp::EnsureScene(kUnder, &CSceneFactory::Make<CPlain>);
        std::string error;
        ASSERT_TRUE(respack::ReadNewestVersion(testing_support::SourceDir() / "content" / "resources",
                                               &mNewest, &error))
            << error;
        devserver::DevServerOptions options;
        options.resourceDir = testing_support::BuiltContentDir() / "resources";
        options.announcedResourceVersion = static_cast<int>(mNewest);
        mRecorder.setAnswer("getDeviceID", std::string(kSeedDevice));
        ASSERT_NO_FATAL_FAILURE(testing_support::BootAgainstSeedServer(mServer, mApp, mSounds, options));
    }
    void TearDown() override { testing_support::ShutDownSeedBoot(mApp, mServer.get()); }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CSceneBase* Top() { return Scenes()->GetStack().empty() ? nullptr : Scenes()->GetStack().back(); }
    static Names Stack() {
        Names names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    template <class T>
    static T* TopScreen() {
        CSceneBase* top = Top();
        return top && top->getChildrenCount() == 1 ? dynamic_cast<T*>(top->getChildren().at(0)) : nullptr;
    }
    bool WaitFor(const std::function<bool()>& done) {
        return done() || mApp->StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(1));
    }
    bool WaitForScene(const std::string& key) {
        return WaitFor([&] { return mApp->CurrentScene() == key; });
    }
    static void Tap(const eng::Point& at) {
        eng::TouchDispatcher::instance().touchBegan(1, at);
        eng::TouchDispatcher::instance().touchEnded(1, at);
    }
    static void TapScreen() { Tap(eng::Point(568.0f, 320.0f)); }
    static void TapWidget(eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        Tap(widget->getParent()->convertToWorldSpace(widget->getPosition()));
    }
    // How many start-up requests the server saw.
    int StartUps() const {
        int n = 0;
        for (const devserver::RequestRecord& record : mServer->GetRequestLog())
            n += record.action == CNetworkManager::kStartUp;
        return n;
    }
    static int EffectsPlayed(const char* file) {
        int n = 0;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord())
            n += event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == file;
        return n;
    }
    // The title on top, its scene's screen.
    CTitleLogo* ReachTitle() {
        EXPECT_TRUE(mApp->StepUntilScene("titlelogo", 400)) << mApp->CurrentScene();
        return TopScreen<CTitleLogo>();
    }

    unsigned mNewest = 0;
    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mRecorder;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestApp> mApp;
};

// The logo shows between the black layer's fades (1 s out, 3 s shown, 1 s in, 1 s held), then the title
// replaces the boot scene; with no save file the title reads "ID:---" and "Versions:1.1.2.0".
TEST_F(TitleScreensTest, TheBootShowsTheLogoBetweenItsFadesThenTheTitleReplacesIt) {
    ASSERT_EQ(mApp->CurrentScene(), "boot");
    auto* boot = TopScreen<CTitleBoot>();
    ASSERT_NE(boot, nullptr);
    ASSERT_NE(boot->GetLayer(), nullptr);
    EXPECT_NE(boot->GetLayer()->getWidgetByName("image_logo"), nullptr);
    eng::LayerColor* black = boot->GetBlackLayer();
    ASSERT_NE(black, nullptr);
    boot->retain();
    black->retain();
    struct Step {
        int frames;  // from the boot scene's first frame
        int opacity;
        const char* scene;
    };
    int at = 0;
    for (const Step& step : {Step{2, 255, "boot"}, Step{66, 0, "boot"}, Step{236, 0, "boot"},
                             Step{306, 255, "boot"}, Step{350, 255, "boot"}, Step{372, -1, "titlelogo"}}) {
        SCOPED_TRACE(step.frames);
        mApp->StepFrames(step.frames - at);
        at = step.frames;
        if (step.opacity >= 0) {
            EXPECT_NEAR(black->getOpacity(), step.opacity, 6);
        }
        EXPECT_EQ(mApp->CurrentScene(), step.scene);
    }
    EXPECT_TRUE(boot->IsHandedOver());
    black->release();
    boot->release();
    EXPECT_EQ(Stack(), (Names{"titlelogo"}));
    auto* title = TopScreen<CTitleLogo>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetIdLabel(), nullptr);
    ASSERT_NE(title->GetVersionLabel(), nullptr);
    EXPECT_EQ(title->GetIdLabel()->getStringValue(), "ID:---");
    EXPECT_EQ(title->GetVersionLabel()->getStringValue(), "Versions:1.1.2.0");
    for (int i = 0; i < CTitleLogo::kButtonNum; ++i) {
        EXPECT_NE(title->GetButton(i), nullptr) << i;
    }
    EXPECT_EQ(eng::AudioEngine::instance().getBackgroundMusicFile(), CTitleLogo::kBgm);
}

// Without the terms agreed a tap opens the terms and sends nothing; declining boots the title again,
// agreeing returns to the title, whose start-up begins at once with its sound.
TEST_F(TitleScreensTest, ATapStartsPlayOnlyOnceTheTermsAreAgreedTo) {
    ASSERT_NE(ReachTitle(), nullptr);
    TapScreen();
    ASSERT_EQ(Stack(), (Names{"titlelogo", "menufirstpolicy"}));
    mApp->StepFrames(30);  // the dialog's open animation
    auto* terms = TopScreen<CMenuFirstPolicy>();
    ASSERT_NE(terms, nullptr);
    ASSERT_NE(terms->GetDialog(), nullptr);
    TapWidget(terms->GetDialog()->GetButtonInstance(CAppModalUI2::kButton2));
    EXPECT_FALSE(tSaveData::Instance()->IsAgreeToPolicy());
    ASSERT_TRUE(mApp->StepUntilScene("titlelogo", 400));
    EXPECT_EQ(StartUps(), 0);

    TapScreen();
    mApp->StepFrames(30);
    terms = TopScreen<CMenuFirstPolicy>();
    ASSERT_NE(terms, nullptr);
    const int sounds = EffectsPlayed(kStartSound);
    TapWidget(terms->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_TRUE(tSaveData::Instance()->IsAgreeToPolicy());
    EXPECT_EQ(Stack(), (Names{"titlelogo", "startup_t"}));
    EXPECT_EQ(EffectsPlayed(kStartSound), sounds + 1);
    // A tap while the request runs starts nothing more.
    TapScreen();
    EXPECT_EQ(Stack(), (Names{"titlelogo", "startup_t"}));
    ASSERT_TRUE(WaitForScene("download"));
    EXPECT_EQ(StartUps(), 1);
}

// The start-up reply picks the way on: a new player's tutorial leads to the starter choice even with
// newer resources; a returning player whose resources are current goes home without a download.
TEST_F(TitleScreensTest, TheStartUpLeadsToTheFirstRunOrHomeByItsReply) {
    mRecorder.setAnswer("getDeviceID", std::string(kNewDevice));
    tSaveData::Instance()->SetAgreeToPolicy();
    ASSERT_NE(ReachTitle(), nullptr);
    TapScreen();
    ASSERT_TRUE(WaitForScene("menufirstcharaselect"));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menufirstcharaselect"}));
    EXPECT_LT(tSaveData::Instance()->GetResourceVersion(), static_cast<int32_t>(mNewest));
}

TEST_F(TitleScreensTest, AReturningPlayerWithCurrentResourcesGoesStraightHome) {
    tSaveData::Instance()->SetAgreeToPolicy();
    tSaveData::Instance()->SetResourceVersion(static_cast<int32_t>(mNewest));
    CTitleLogo* title = ReachTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetVersionLabel()->getStringValue(), "Versions:1.1.2." + std::to_string(mNewest));
    TapScreen();
    ASSERT_TRUE(WaitFor([] {
        const std::string top = CSceneManager::mpInstance->CurrentSceneName();
        return top == "menuetcnoticescene" || top == "menuloginbonus";
    }));
    const Names stack = Stack();
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(Names(stack.begin(), stack.begin() + 3), (Names{"menubg", "menu", "menuhome"}));
    for (const devserver::RequestRecord& record : mServer->GetRequestLog()) {
        EXPECT_NE(record.action, -1) << "no resource fetched: " << record.path;
    }
}

// The title menu's cache repair sets the saved resource version to 0 and marks the save changed, so the
// file written next holds it; the title shows it on return and the next start-up downloads again.
// Declining the repair keeps the version; the title's own buttons do not start play.
TEST_F(TitleScreensTest, TheCacheRepairOfTheTitleMenuLeadsToADownloadAgain) {
    tSaveData::Instance()->SetAgreeToPolicy();
    tSaveData::Instance()->SetResourceVersion(static_cast<int32_t>(mNewest));
    ASSERT_TRUE(CSaveData::mpInstance->Write(true));
    CTitleLogo* title = ReachTitle();
    ASSERT_NE(title, nullptr);
    TapWidget(title->GetButton(0));
    ASSERT_EQ(Stack(), (Names{"titlelogo", "titlemenu"}));
    auto* menu = TopScreen<CTitleMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetPanel(), nullptr);
    eng::ui::Widget* root = menu->GetPanel()->GetWidget();
    ASSERT_NE(root, nullptr);
    for (const char* answer : {"cancel", "ok"}) {
        SCOPED_TRACE(answer);
        TapWidget(root->getChildByName("button_reset"));
        CAppModalUI2* dialog = menu->GetPanel()->GetDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
                  gCleanCache_Confirm_Text);
        mApp->StepFrames(30);
        const bool ok = std::string(answer) == "ok";
        TapWidget(dialog->GetButtonInstance(ok ? CAppModalUI2::kButton1 : CAppModalUI2::kButton2));
        EXPECT_EQ(menu->GetPanel()->GetDialog(), nullptr);
        EXPECT_EQ(tSaveData::Instance()->GetResourceVersion(), ok ? 0 : static_cast<int32_t>(mNewest));
    }
    EXPECT_TRUE(CSaveData::mpInstance->Write(false)) << "the repair marks the save changed";
    ASSERT_TRUE(CSaveData::mpInstance->Read());
    EXPECT_EQ(tSaveData::Instance()->GetResourceVersion(), 0);
    TapWidget(root->getChildByName("button_close"));
    EXPECT_EQ(Stack(), (Names{"titlelogo"}));
    EXPECT_EQ(title->GetVersionLabel()->getStringValue(), "Versions:1.1.2.0");
    EXPECT_EQ(StartUps(), 0);
    TapScreen();
    ASSERT_TRUE(WaitForScene("download"));
}

// The window's percentage has two decimals, is held within 0..100 and reports "finish" once; taps on
// the window alternate the two memos valid now, "[BR]" breaking the line; an error dialog shows the
// number and message at 0.85 and its retry without a kept action only closes it.
TEST_F(TitleScreensTest, TheDownloadWindowShowsProgressTipsAndErrors) {
    Scenes()->_State(kUnder, nullptr, false);
    auto* window = new CTitleDownloadUpdate();
    ASSERT_TRUE(window->init());
    window->autorelease();
    Top()->addChild(window);
    CUIDownloadUpdate* panel = window->GetPanel();
    ASSERT_NE(panel, nullptr);
    eng::ui::LabelBMFont* value = panel->GetLabel(CUIDownloadUpdate::kLabelValue);
    ASSERT_NE(value, nullptr);
    ASSERT_NE(panel->GetBar(), nullptr);
    EXPECT_EQ(value->getStringValue(), "0.00");
    struct Case {
        float rate;
        const char* shown;
        int bar;
        int finished;
    };
    for (const Case& c :
         {Case{45.5f, "45.50", 45, 0}, Case{-3.0f, "0.00", 0, 0}, Case{250.0f, "100.00", 100, 1},
          Case{250.0f, "100.00", 100, 1}, Case{100.0f, "100.00", 100, 1}}) {
        SCOPED_TRACE(c.rate);
        window->SetProgressRate(c.rate);
        EXPECT_EQ(value->getStringValue(), c.shown);
        EXPECT_EQ(panel->GetBar()->getPercent(), c.bar);
        EXPECT_EQ(window->GetFinishCount(), c.finished);
    }

    ASSERT_EQ(panel->GetMemoCount(), 2u) << "the termed memo is out of its term";
    eng::ui::LabelBMFont* memo = panel->GetLabel(CUIDownloadUpdate::kLabelMemo);
    ASSERT_NE(memo, nullptr);
    mApp->StepFrames(1);
    std::vector<std::string> seen = {memo->getStringValue()};
    for (int i = 0; i < 4; ++i) {
        TapWidget(panel->GetWindowImage());
        seen.push_back(memo->getStringValue());
        EXPECT_NE(seen[seen.size() - 1], seen[seen.size() - 2]);
    }
    const std::string broken = "ダウンロード中です。\nしばらくお待ちください。";
    EXPECT_TRUE(seen[0] == broken || seen[1] == broken) << seen[0];

    window->DownloadError(nullptr, "503", "unavailable");
    CAppModalUI2* dialog = window->GetErrorDialog();
    ASSERT_NE(dialog, nullptr);
    eng::ui::LabelBMFont* text = dialog->GetLabelInstance(CAppModalUI2::kLabel1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getStringValue(), "ダウンロードに失敗しました。\nエラー番号:<503>\n<unavailable>");
    EXPECT_FLOAT_EQ(text->getScale(), CTitleDownloadUpdate::kErrorLabelScale);
    window->callbackReleaseButton_Retry(nullptr);
    EXPECT_EQ(window->GetErrorDialog(), nullptr);
}

}  // namespace
