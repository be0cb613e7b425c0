// The browser hand-off: a notice link pushes "browserofficial" with the address; the confirm dialog's
// yes opens the device browser after three frames and leaves the scene in the fifth, no leaves after
// three without opening; input is blocked and the game paused meanwhile; the site table.
#include "menu/etc/CMenuEtcBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppNotice.h"
#include "app/CAppSpeed.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkManager.h"
#include "scene/CMenuEtcScene.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"
#include "ui/etc/CUIEtcBrowser.h"

namespace {

using testing_support::TestApp;

// Key of the scene that lies beneath the hand-off. SetUp registers a factory for it before moving
// there, and a finished hand-off is recognised by this key being current again.
constexpr char kUnder[] = "s14_browser_under";
constexpr char kAddress[] = "https://example.com/news";

// Stands in for both the boot scene and the scene beneath; it adds nothing to the base, so the
// sounds and speed changes the tests check come from the hand-off or the notice.
class CPlain : public CSceneBase {};

class BrowserTest : public ::testing::Test {
protected:
    // The order matters: the scenes are registered and the sound files written before Boot, and
    // the step to kUnder waits until the boot scene has been reached. Each test then starts with a
    // scene for the hand-off to return to.
    void SetUp() override {
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kUnder, &CSceneFactory::Make<CPlain>);
        // An ofstream creates a missing file but not a missing directory, so the folder has to
        // exist before the loop writes the placeholder sounds.
        std::filesystem::create_directories(mSounds.GetPath() / "Sound/se");
        for (const char* sound :
             {"Sound/se/SE_SELECT.mp3", CUIEtcBrowser::kSoundOk, CUIEtcBrowser::kSoundCancel})
            std::ofstream(mSounds.File(sound)) << "mp3";
        mApp = std::make_unique<TestApp>();
        // Two roots are needed: the built content for layouts and fonts, and the temporary
        // directory for the placeholder sounds.
        eng::FileUtils::instance()->setSearchPaths(
            {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        // The last argument is false here and true in Enter, where the hand-off is laid over the
        // current scene and uncovers it again on leaving.
        CSceneManager::mpInstance->_State(kUnder, nullptr, false);
    }
    void TearDown() override {
        // The speed is static and outlives the app, so a test that ends at 1.5 or 2.0 would pass
        // it on to the next one.
        CAppSpeed::Speed(1.0f);
        mApp.reset();
        eng::TouchDispatcher::instance().reset();
    }
    // Pushes the hand-off as a notice or menu would, and returns its controller. The result is
    // null when the top scene is not the hand-off, so callers assert on it before use.
    CMenuEtcBrowser* Enter(int32_t site, const std::string& text) {
        CSceneManager::mpInstance->_State(CMenuEtcBrowser::kSceneKey,
                                          CMenuEtcBrowser::CInitData::create(site, text), true);
        return Top();
    }
    static CMenuEtcBrowser* Top() {
        auto* host = dynamic_cast<CEtcBrowserOfficialScene*>(CSceneManager::mpInstance->GetStack().back());
        return host != nullptr ? host->GetController() : nullptr;
    }
    // The position is relative to the parent, so the parent converts it to the world point the
    // dispatcher is given. A failed assertion here returns from Tap alone; the calling test goes
    // on.
    static void Tap(eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const eng::Point at = widget->getParent()->convertToWorldSpace(widget->getPosition());
        eng::TouchDispatcher::instance().touchBegan(1, at);
        eng::TouchDispatcher::instance().touchEnded(1, at);
    }
    // Counts over the whole audio record, not since the last call, so an expected 1 also rules out
    // an earlier play in the record.
    static int Plays(const char* file) {
        int plays = 0;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == file) ++plays;
        }
        return plays;
    }

    testing_support::TempDir mSounds;
    // Lives from before SetUp builds the app until after TearDown destroys it. Each test gets a
    // fresh fixture, so call counts start anew per test, but they add up within one.
    eng::jni::JavaRecorder mJava;
    std::unique_ptr<TestApp> mApp;
};

TEST_F(BrowserTest, ANoticeLinkPushesTheHandOffWithItsAddressAndYesOpensItThenLeaves) {
    // The address sits between the two tags, and the label built from it is the first child of the
    // first panel.
    CAppNotice* notice = CAppNotice::create(std::string("[/URL]") + kAddress + "[/END]");
    auto* panel = static_cast<CNoticePanel*>(notice->getPanels()->objectAtIndex(0));
    auto* link = dynamic_cast<CNoticeLabel*>(panel->getWidgetChildren().at(0));
    ASSERT_NE(link, nullptr);
    CAppNotice::callbackToBrowser(link);
    EXPECT_EQ(Plays("Sound/se/SE_SELECT.mp3"), 1);
    ASSERT_EQ(mApp->CurrentScene(), CMenuEtcBrowser::kSceneKey);
    CMenuEtcBrowser* menu = Top();
    ASSERT_NE(menu, nullptr);
    CAppModalUI2* confirm = menu->GetPanel()->GetDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetLayoutType(), CUIEtcBrowser::kDialogType);
    EXPECT_TRUE(confirm->IsShow());
    EXPECT_EQ(confirm->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "ウェブブラウザを起動します。");
    EXPECT_FALSE(menu->GetBlockDialog()->IsShow());

    // Set once the hand-off is already showing, so the 1.5 expected after leaving is the speed in
    // force at the press, not a default of 1.0. In between, the press holds it at 0.
    CAppSpeed::Speed(1.5f);
    mApp->StepFrames(1);
    Tap(confirm->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Plays(CUIEtcBrowser::kSoundOk), 1);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.0f);
    EXPECT_TRUE(menu->GetBlockDialog()->IsShow());
    // The blocking dialog lies above the confirm: a second press reaches nothing.
    Tap(confirm->GetButtonInstance(CAppModalUI2::kButton2));
    EXPECT_EQ(Plays(CUIEtcBrowser::kSoundCancel), 0);

    // Frames 1 to 3 after the press open nothing, frame 4 calls startBrowser with the hand-off
    // still on top, and frame 5 uncovers the scene beneath.
    mApp->StepFrames(3);
    EXPECT_EQ(mJava.countCalls("startBrowser"), 0u);
    mApp->StepFrames(1);
    ASSERT_EQ(mJava.countCalls("startBrowser"), 1u);
    EXPECT_EQ(mJava.getCallTexts().back(), std::string("startBrowser(\"") + kAddress + "\")");
    EXPECT_EQ(mApp->CurrentScene(), CMenuEtcBrowser::kSceneKey);
    // Read while the hand-off is still up, so the count includes its confirm and blocking dialogs;
    // leaving must take both away, hence the difference of 2.
    const unsigned dialogsBefore = CAppModalUIManager::mpInstance->Size();
    mApp->StepFrames(1);
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), dialogsBefore - 2);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.5f);
    // Further frames must not repeat the call once the scene has gone.
    mApp->StepFrames(2);
    EXPECT_EQ(mJava.countCalls("startBrowser"), 1u);
}

TEST_F(BrowserTest, NoLeavesAfterThreeFramesWithoutOpeningAndASiteOpensItsPage) {
    CMenuEtcBrowser* menu = Enter(CUIEtcBrowser::kSiteTwitter, "");
    ASSERT_NE(menu, nullptr);
    Tap(menu->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton2));
    EXPECT_EQ(Plays(CUIEtcBrowser::kSoundCancel), 1);
    // With nothing to open, this path is one frame shorter than yes: still on the hand-off after
    // frame 3, gone in frame 4.
    mApp->StepFrames(3);
    EXPECT_EQ(mApp->CurrentScene(), CMenuEtcBrowser::kSceneKey);
    mApp->StepFrames(1);
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
    EXPECT_EQ(mJava.countCalls("startBrowser"), 0u);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.0f);

    // A site index takes its address from the site table, here page 19, and the text passed along
    // has no effect on it.
    menu = Enter(CUIEtcBrowser::kSiteTwitter, "ignored");
    ASSERT_NE(menu, nullptr);
    Tap(menu->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    mApp->StepFrames(5);
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
    ASSERT_EQ(mJava.countCalls("startBrowser"), 1u);
    EXPECT_EQ(mJava.getCallTexts().back(),
              "startBrowser(\"" + CNetworkManager::GetURL(CNetworkManager::nURLAction(19)) + "\")");
}

TEST_F(BrowserTest, AGivenAddressThatIsNoWebPageIsNotOpenedAndYesOnlyCloses) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {{"ftp://example.com/files", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"", false},
                 {"HTTPS://example.com/a", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The recorder spans the whole loop, so without clearing, a row placed after an opening
        // one would count that call too. The log capture is made anew for each row for the same
        // reason.
        mJava.clearCalls();
        testing_support::LogCapture log;
        CMenuEtcBrowser* menu = Enter(CMenuEtcBrowser::CInitData::kIndexAddress, c.address);
        ASSERT_NE(menu, nullptr);
        Tap(menu->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        mApp->StepFrames(5);
        EXPECT_EQ(mApp->CurrentScene(), kUnder);
        EXPECT_EQ(mJava.countCalls("startBrowser"), c.opens ? 1u : 0u);
        EXPECT_EQ(log.Contains("is not an http or https address"), !c.opens);
    }
}

// Since neither button is pressed, the speed must stay at 2.0 throughout. The stack grows to
// kUnder, hand-off, kUnder; the one pop ends on the lower kUnder, with the cancel sound played
// once and no frame stepped.
TEST_F(BrowserTest, LeavingWithoutAPressKeepsTheSpeedAndReEntryPopsTheScene) {
    CAppSpeed::Speed(2.0f);
    ASSERT_NE(Enter(CMenuEtcBrowser::CInitData::kIndexAddress, kAddress), nullptr);
    CSceneManager::mpInstance->_State(kUnder, nullptr, true);
    CSceneManager::mpInstance->_PopStable(nullptr);  // uncovers the hand-off, which then goes too
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
    EXPECT_EQ(Plays(CUIEtcBrowser::kSoundCancel), 1);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 2.0f);
    mApp->StepFrames(1);
    EXPECT_EQ(mJava.countCalls("startBrowser"), 0u);
}

TEST(BrowserSiteTest, SitesPickTheirWebPagesAndNoDataMakesNoHandOff) {
    EXPECT_EQ(CMenuEtcBrowser::create(nullptr), nullptr);
    // Indexed by site, so site 0 maps to page 18 and site 4 to page 17. The loop runs to
    // kSiteCount, so a new site needs an entry here as well, or the read passes the end of the
    // array.
    const int pages[] = {18, 19, 20, 21, 17};
    for (int site = 0; site < CUIEtcBrowser::kSiteCount; ++site)
        EXPECT_EQ(CUIEtcBrowser::mURL[site], pages[site]);
}

// Comparing the resolved path, not just the name, shows that the font comes from the built content
// and not from a fallback elsewhere.
TEST_F(BrowserTest, NoticeLabelsReadTheShippedFont) {
    CNoticeLabel* label = CNoticeLabel::create();
    EXPECT_EQ(label->getFontName(), CNoticeLabel::kFontFile);
    const std::filesystem::path resolved = eng::LabelTTF::resolveFontPath(CNoticeLabel::kFontFile);
    EXPECT_EQ(resolved, testing_support::BuiltContentDir() / CNoticeLabel::kFontFile);
}

}  // namespace
