// The recording front with the engine's call recorder in place of the Java side and the built overlay
// layout: what the overlay is, which icon shows, what the recorder is asked in which state, and that an
// idle front or a device that cannot record leaves nothing behind.
#include "bridge/CRec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CAppModalWindow.h"
#include "bridge/CJavaAccessor.h"
#include "bridge/LobiAndroidRec.h"
#include "bridge/LobiInterface.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// Runs the recording front inside a test scene, with the built layout on the search path and a
// JavaRecorder answering for the device. SetUp creates the front, hands it to the scene and makes
// the device able to record; tests change the answers to reach the other states. Each test then
// compares the recorder's calls with the overlay, its layer and its current icon, which must
// appear and vanish together with the recording. The last test covers the LobiInterface calls
// without this fixture.
class CRecTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(testing_support::BuiltContentDir() / CRec::kLayoutFile))
            << "the content build writes build/<preset>/content/UI";
        // The search paths belong to a shared FileUtils instance, so they are saved here and put
        // back in TearDown for the tests that follow.
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mRec = CRecST::create();
        ASSERT_NE(mRec, nullptr);
        scene()->addChild(mRec, CRec::kZOrder);
        mJava.setAnswer("isSupported", true);
    }
    void TearDown() override {
        // The base teardown comes first because the front is a child of its scene; only after that
        // can the singleton pointer be expected to be null.
        SceneTest::TearDown();
        EXPECT_EQ(CRecST::mpInstance, nullptr);
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        eng::ui::GUIReader::purge();
    }
    Calls Recorder() const { return mJava.getCallTexts(LobiAndroidRec::kRecorderClass); }
    // A widget the layout does not have counts as not shown. The overlay layer itself must exist,
    // so call this only after a recBattle that built it.
    bool Shown(const char* name) const {
        eng::ui::Widget* widget = mRec->GetOverlayLayer()->getWidgetByName(name);
        return widget && widget->isVisible();
    }

    // As a member it exists before SetUp and outlives TearDown, so Java calls made while the scene
    // is taken down still land in it.
    eng::jni::JavaRecorder mJava;
    CRecST* mRec = nullptr;
    std::vector<std::string> mSaved;
};

TEST_F(CRecTest, TheOverlayIsATouchOffWindowAtTheWipesPriorityHoldingTheBattleIcon) {
    ASSERT_TRUE(mRec->recBattle(true));
    CAppModalWindow* overlay = mRec->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), mRec);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(overlay->isTouchEnabled());
    EXPECT_EQ(overlay->getTouchPriority(), -8000);
    ASSERT_NE(mRec->GetOverlayLayer(), nullptr);
    EXPECT_EQ(mRec->GetOverlayLayer()->getParent(), overlay);
    EXPECT_TRUE(Shown("image_rec_battle"));
    EXPECT_FALSE(Shown("image_rec_reward"));
    EXPECT_EQ(mRec->GetCurrentIcon(), mRec->GetOverlayLayer()->getWidgetByName("image_rec_battle"));

    // Switching hides the old icon as well as showing the new one, so one icon at most is visible,
    // and GetCurrentIcon follows the switch.
    mRec->changeRecIcon(CRec::kIconReward);
    EXPECT_FALSE(Shown("image_rec_battle"));
    EXPECT_TRUE(Shown("image_rec_reward"));
    EXPECT_EQ(mRec->GetCurrentIcon(), mRec->GetOverlayLayer()->getWidgetByName("image_rec_reward"));
}

TEST_F(CRecTest, ADeviceThatCannotRecordGetsNoOverlayAndNoFurtherRecorderCall) {
    mJava.setAnswer("isSupported", false);
    EXPECT_FALSE(mRec->recBattle(true));
    EXPECT_EQ(mRec->GetOverlay(), nullptr);
    EXPECT_EQ(mRec->GetCurrentIcon(), nullptr);
    EXPECT_EQ(mRec->getChildrenCount(), 0u);
    // The support question is the whole conversation: after a no, neither a start nor any set-up
    // call may follow.
    EXPECT_EQ(Recorder(), (Calls{"isSupported()"}));
}

TEST_F(CRecTest, StopAndCancelAskTheRecorderOnlyWhileItRecords) {
    struct Case {
        const char* what;
        bool capturing;
        bool cancel;
        Calls calls;
    };
    // Both ways of ending ask isCapturing first, since the kit may have stopped by itself.
    // Cancelling removes the video only after stopRecording, and when the kit is no longer
    // capturing neither call is made.
    const std::vector<Case> cases = {
        {"stop while recording", true, false, {"isCapturing()", "stopRecording()"}},
        {"cancel while recording",
         true,
         true,
         {"isCapturing()", "stopRecording()", "removeUnretainedVideo()"}},
        {"stop after the kit stopped", false, false, {"isCapturing()"}},
        {"cancel after the kit stopped", false, true, {"isCapturing()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one front, so each successful start also shows that the case before it
        // left the front idle.
        ASSERT_TRUE(mRec->recBattle(false));
        mJava.setAnswer("isCapturing", c.capturing);
        // Clearing here drops the calls made by the start, leaving only those of the stop or
        // cancel. The scripted answers are kept.
        mJava.clearCalls();
        c.cancel ? mRec->recCancel() : mRec->recStop();
        EXPECT_EQ(Recorder(), c.calls);
        // The overlay goes away in all four cases, including those where the kit had already
        // stopped and was asked nothing more.
        EXPECT_EQ(mRec->GetOverlay(), nullptr);
        EXPECT_EQ(mRec->GetOverlayLayer(), nullptr);
        EXPECT_EQ(mRec->GetCurrentIcon(), nullptr);
        EXPECT_EQ(mRec->getChildrenCount(), 0u);
    }
}

TEST_F(CRecTest, WhileIdleStopCancelAndTheIconSwitchDoNothing) {
    mJava.setAnswer("isCapturing", true);  // even a recorder that says it records is left alone
    mRec->changeRecIcon(CRec::kIconReward);
    mRec->recStop();
    mRec->recCancel();
    // Not even isCapturing is asked, so the front decides from its own state that there is nothing
    // to stop.
    EXPECT_TRUE(mJava.getCalls().empty());
    EXPECT_EQ(mRec->getChildrenCount(), 0u);
}

TEST_F(CRecTest, ASecondStartLeavesOneOverlay) {
    ASSERT_TRUE(mRec->recBattle(true));
    // There is no stop between the two starts. One child must remain, and a single cancel must be
    // enough to remove it.
    ASSERT_TRUE(mRec->recBattle(true));
    EXPECT_EQ(mRec->getChildrenCount(), 1u);
    mJava.setAnswer("isCapturing", true);
    mRec->recCancel();
    EXPECT_EQ(mRec->getChildrenCount(), 0u);
}

TEST_F(CRecTest, AMissingLayoutStillRecordsAndStops) {
    // Emptying the paths is not enough if the reader still holds a layout from earlier, so it is
    // purged as well.
    eng::FileUtils::instance()->setSearchPaths({});
    eng::ui::GUIReader::purge();
    testing_support::LogCapture log;
    ASSERT_TRUE(mRec->recBattle(true));
    EXPECT_TRUE(log.Contains("UI/rec.json"));
    // The overlay window exists without its layout, but there is no icon. Code that uses
    // GetCurrentIcon therefore has to cope with null even while recording.
    EXPECT_NE(mRec->GetOverlay(), nullptr);
    EXPECT_EQ(mRec->GetCurrentIcon(), nullptr);
    EXPECT_EQ(mJava.countCalls("startRecording"), 1u);
    mRec->changeRecIcon(CRec::kIconReward);  // no icon to switch
    mJava.setAnswer("isCapturing", true);
    mRec->recStop();
    EXPECT_EQ(mRec->GetOverlay(), nullptr);
    EXPECT_EQ(mJava.countCalls("stopRecording"), 1u);
}

TEST(LobiInterfaceTest, TheKitsScreensGetTheGamesValues) {
    eng::jni::JavaRecorder java;
    LobiInterface::presentShare("勝利!", "見てね");
    LobiInterface::presentLobiPlay();
    LobiInterface::presentLobiPlay("10000001", "battle", true, "t");
    LobiInterface::initOpenSLAudio();
    LobiInterface::recStart(true);  // the device cannot record: nothing but the question
    LobiInterface::prepareExternalId("a", "b", "c");
    LobiInterface::enableStrictExid();
    LobiInterface::openOfficialCommunity();
    // The title goes first and the message last, with fixed values between them. initOpenSLAudio
    // takes no argument here, yet 22050 reaches Java. No answer was set for isSupported, so it
    // reads as false and recStart ends there.
    EXPECT_EQ(java.getCallTexts(LobiAndroidRec::kRecorderClass),
              (Calls{"openPostVideoActivity(\"勝利!\",\"\",100,\"\",\"見てね\")", "openLobiPlayActivity()",
                     "openLobiPlayActivity(\"10000001\",\"battle\",true,\"t\")", "initOpenSLAudio(22050)",
                     "isSupported()"}));
    // The calls spread over three Java classes and each list is filtered by class, so order is
    // checked within a class but not between classes.
    EXPECT_EQ(java.getCallTexts(LobiAndroidCore::kCoreClass),
              (Calls{"prepareExternalId(\"a\",\"b\",\"c\")", "enableStrictExid()"}));
    EXPECT_EQ(java.getCallTexts(CJavaAccessor::kActivityClass), (Calls{"openOfficialCommunity_Test()"}));
    // J is a 64-bit long, which carries the 100, and the closing Z means that the method returns a
    // boolean.
    EXPECT_EQ(java.getCalls()[0].signature,
              "(Ljava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;)Z");
}

}  // namespace
