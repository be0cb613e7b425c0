/*
 * Drives the tutorial pop-up through a booted app, from opening to the tap that closes it. The
 * fixture boots, swaps the boot scene for an empty one and opens the pop-up in a host scene
 * stacked above it, so the name of the current scene tells whether the pop-up is still up. Taps go
 * through the touch dispatcher like a player's. Time is counted in frames, and each tap steps one
 * frame itself, which the frame counts in the tests rely on.
 */
#include "app/CTutorial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSpeed.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CSaveData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIControls.h"
#include "support/TestApp.h"

namespace {

using testing_support::TestApp;

constexpr char kHost[] = "s9_tutorial";
constexpr char kUnder[] = "s9_tutorial_under";

// Stands in for the "Tutorial" scene: hosts a popup made from its parameter.
class CTutorialHost : public CSceneBase {
public:
    // Answers true even when no pop-up could be made. The pointer then stays null, and Open hands
    // that null to the test.
    bool Initialize(eng::Ref* param) override {
        mPopup = CTutorial::create(dynamic_cast<CTutorial::CTutorialParam*>(param));
        if (mPopup) addChild(mPopup);
        return true;
    }
    // Points into the scene's own tree, so it may be used only while the host is on the stack.
    CTutorial* mPopup = nullptr;
};

class CPlain : public CSceneBase {};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real "boot" comes first; the tests run over a plain scene that replaces it.
        TestApp::EnsureScene(kUnder, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kHost, &CSceneFactory::Make<CTutorialHost>);
        std::filesystem::create_directories(mSounds.GetPath() / "Sound/se");
        // The text is no real sound. The file only has to exist under its name, as the tests look
        // at the record of plays.
        std::ofstream(mSounds.File(CTutorial::kCloseSound)) << "mp3";
        mApp = std::make_unique<TestApp>();
        // Replaces the whole list, and does so before Boot, so that the boot already finds the
        // built content.
        eng::FileUtils::instance()->setSearchPaths(
            {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        // With false at the end the new scene takes the old one's place; Open passes true, which
        // leaves this scene underneath to return to.
        CSceneManager::mpInstance->_State(kUnder, nullptr, false);
    }
    void TearDown() override {
        // The game speed is static and one test sets it to 0, which would otherwise carry over to
        // the next.
        CAppSpeed::Speed(1.0f);
        mApp.reset();
        eng::TouchDispatcher::instance().reset();
    }
    // Looks at the top of the stack right after the change, without stepping a frame, so the
    // caller's frame count starts at 0. Gives null if the host is not on top or holds no pop-up.
    CTutorial* Open(int number, bool markSeen) {
        CSceneManager::mpInstance->_State(kHost, CTutorial::CTutorialParam::create(number, markSeen), true);
        auto* host = dynamic_cast<CTutorialHost*>(CSceneManager::mpInstance->GetStack().back());
        return host ? host->mPopup : nullptr;
    }
    void TapClose(CTutorial* popup) {
        eng::ui::Button* close = popup->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose);
        ASSERT_NE(close, nullptr);
        // A node's position is given in its parent's space, so the parent has to convert it, not
        // the button.
        eng::Point at = close->getParent()->convertToWorldSpace(close->getPosition());
        eng::TouchDispatcher::instance().touchBegan(1, at);
        eng::TouchDispatcher::instance().touchEnded(1, at);
        // This frame counts towards the pop-up's open time as well.
        mApp->StepFrames(1);
    }
    static int ClosePlays() {
        int plays = 0;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == CTutorial::kCloseSound)
                ++plays;
        }
        return plays;
    }

    // Declared before the app and so destroyed after it: the folder lasts as long as the app may
    // read from it.
    testing_support::TempDir mSounds;
    std::unique_ptr<TestApp> mApp;
};

TEST(TutorialPictureTest, NumbersMapToTheirPictures) {
    struct Case {
        int number;
        const char* picture;
    };
    // 0 and 1 share the first picture; 2, 24 and 29 show the number less one. 30 uses the picture
    // of 24 again, and 31 has one with a name of its own. Numbers on either side of 0 to 31 give
    // null.
    for (const Case& c : {Case{0, "UI/tutorial/tuto00.png"}, Case{1, "UI/tutorial/tuto00.png"},
                          Case{2, "UI/tutorial/tuto01.png"}, Case{24, "UI/tutorial/tuto23.png"},
                          Case{29, "UI/tutorial/tuto28.png"}, Case{30, "UI/tutorial/tuto23.png"},
                          Case{31, "UI/tutorial/gch_guide.png"}}) {
        EXPECT_STREQ(CTutorial::GetPicture(c.number), c.picture) << c.number;
    }
    EXPECT_EQ(CTutorial::GetPicture(-1), nullptr);
    EXPECT_EQ(CTutorial::GetPicture(32), nullptr);
}

TEST_F(TutorialTest, CloseAnswersOnlyAfterASecondThenPopsAndCleansUp) {
    CTutorial* popup = Open(1, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(CTutorial::IsBusy());
    ASSERT_NE(popup->GetDialog(), nullptr);
    EXPECT_EQ(popup->GetDialog()->GetLayoutType(), CTutorial::kDialogType);
    EXPECT_EQ(popup->GetDialog()->getZOrder(), CAppModalUI2::kZorderNormal);
    EXPECT_TRUE(tSaveData::Instance()->IsTutorialFlag(1));
    // Thirty frames of 1/60 second are half a second, too early for the tap to count.
    mApp->StepFrames(30);
    TapClose(popup);
    EXPECT_EQ(mApp->CurrentScene(), kHost);
    EXPECT_EQ(ClosePlays(), 0);
    mApp->StepFrames(30);
    // By now 30 + 1 + 30 = 61 frames have passed, the one being the refused tap's. The time still
    // equals the delay, so it stops there and does not run on.
    EXPECT_FLOAT_EQ(popup->GetOpenTime(), CTutorial::kCloseDelay);
    TapClose(popup);
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
    EXPECT_EQ(ClosePlays(), 1);
    EXPECT_FALSE(CTutorial::IsBusy());
    // Closing also has to take the dialog out of the manager and drop the picture that number 1
    // loaded.
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), 0u);
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/tutorial/tuto00.png"), nullptr);
}

TEST_F(TutorialTest, AtGameSpeedZeroItUnlocksOnFrameSixtyNotFiftyNineAndLeavesTheSaveDataAlone) {
    // Set before the pop-up opens: its clock must run on real frames, or it could never be closed
    // while the game stands still.
    CAppSpeed::Speed(0.0f);
    CTutorial* popup = Open(0, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(tSaveData::Instance()->IsTutorialFlag(0));
    mApp->StepFrames(59);
    EXPECT_LT(popup->GetOpenTime(), CTutorial::kCloseDelay);
    TapClose(popup);  // at frame 59: refused; the tap's own frame is the sixtieth
    EXPECT_EQ(mApp->CurrentScene(), kHost);
    // Compared exactly, because the time has to be the delay itself and not a sum of frame times
    // that comes close to it.
    EXPECT_EQ(popup->GetOpenTime(), CTutorial::kCloseDelay);
    TapClose(popup);
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
}

// A pop-up is its picture on the close button: every number's picture is shipped (a missing one leaves
// nothing to tap, so the pop-up never closes) and lies inside the dialog's window.
TEST_F(TutorialTest, EveryPopUpShowsItsPictureInsideItsWindow) {
    for (int number = 0; number < CTutorial::kTutorialCount; ++number) {
        SCOPED_TRACE(number);
        CTutorial* popup = Open(number, false);
        ASSERT_NE(popup, nullptr);
        mApp->StepFrames(30);
        CAppModalUI2* dialog = popup->GetDialog();
        eng::ui::Button* close = dialog->GetButtonInstance(CAppModalUI2::kButtonClose);
        eng::ui::Widget* window = dialog->GetWidgetByName("image_window");
        ASSERT_NE(close, nullptr);
        ASSERT_NE(window, nullptr);
        const eng::Size picture = close->getSize();
        // Far above what a button without a picture would measure, so an empty one fails here.
        EXPECT_GT(picture.width, 100.0f);
        EXPECT_GT(picture.height, 100.0f);
        // Button and window each have a space of their own, so the opposite corners of both are
        // taken to world space before they are compared.
        const eng::Point low = close->convertToWorldSpace(eng::Point(0, 0));
        const eng::Point high = close->convertToWorldSpace(eng::Point(picture.width, picture.height));
        const eng::Point windowLow = window->convertToWorldSpace(eng::Point(0, 0));
        const eng::Size& windowSize = window->getSize();
        const eng::Point windowHigh =
            window->convertToWorldSpace(eng::Point(windowSize.width, windowSize.height));
        EXPECT_GE(low.x, windowLow.x);
        EXPECT_GE(low.y, windowLow.y);
        EXPECT_LE(high.x, windowHigh.x);
        EXPECT_LE(high.y, windowHigh.y);
        // Closes the scene directly, without a tap, so the loop needn't wait out the delay for
        // each number.
        CSceneManager::mpInstance->_PopStable(nullptr);
        mApp->StepFrames(1);
        // Stops the loop if the pop-up is still up, since the next one would otherwise open on top
        // of it.
        ASSERT_EQ(mApp->CurrentScene(), kUnder);
    }
}

}  // namespace
