/*
 * Drives a CFadeST through covering and uncovering a 1136 x 640 screen and checks its state, its
 * position, its colour and the touches it lets through. The wipe travels from left to right: it
 * waits at x -568, covers the screen at 568 and leaves to 1704. A cover brings it to the centre,
 * and an uncover carries it on from there. The fixture writes the picture and the layout the wipe
 * loads into a temporary folder, so both must exist before the wipe is created. End actions bump
 * counters held by the tests, which shows whether and when a request finished.
 */
#include "app/CFade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CAppModalWindow.h"
#include "app/CAppSprite9.h"
#include "engine/action/ActionInstant.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

// An empty panel the size of the screen is all the wipe needs. The positions in the tests follow
// from its width: half of it is 568, and a full width further right is 1704.
constexpr const char* kWipeLayout = R"({"widgetTree": {"classname": "Panel",
  "options": {"name": "root", "width": 1136, "height": 640}, "children": []}})";

// A full-screen layer below the wipe that counts the touches reaching it.
class TouchCounter : public eng::Layer {
public:
    static TouchCounter* create() {
        auto* layer = new TouchCounter;
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool touchBegan(eng::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class FadeTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        eng::TouchDispatcher::instance().reset();
        std::filesystem::create_directories(mDir.GetPath() / "UI");
        eng::Image image;
        image.initWithRgba(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255), true);
        ASSERT_TRUE(image.saveToPng(mDir.File("UI/w4.png")));
        std::ofstream(mDir.File("UI/wipe_1.json")) << kWipeLayout;
        // The search paths are shared by all tests in the process, so the old ones are kept here
        // and put back in TearDown.
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({mDir.GetPath().string()});
        mFade = CFadeST::create();
        ASSERT_NE(mFade, nullptr);
        scene()->addChild(mFade, CFade::kZOrder);
        StepFrames(1);
    }
    // The base class goes first because it tears down the scene that holds the wipe; only then can
    // mpInstance be expected to be null. The caches are emptied afterwards, so nothing loaded from
    // the temporary folder is found by a later test.
    void TearDown() override {
        SceneTest::TearDown();
        EXPECT_EQ(CFadeST::mpInstance, nullptr);
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        eng::ui::GUIReader::purge();
        eng::TextureCache::instance().removeAllTextures();
        eng::ShaderCache::instance().purge();
        eng::TouchDispatcher::instance().reset();
    }
    // An end action that counts its runs.
    eng::FiniteTimeAction* Counting(int& runs) {
        // The counter is captured by reference, so it must outlive the fade that carries the
        // action.
        return eng::CallFunc::create([&runs] { ++runs; });
    }
    uint8_t Opacity() const { return mFade->GetColorSprite()->GetSprite()->getOpacity(); }
    eng::Point WipeAt() const { return mFade->GetWipeLayer()->getPosition(); }
    static void Tap() {
        // This is the centre of the screen, which the wipe covers whenever it is at rest in the
        // covered state.
        eng::TouchDispatcher::instance().touchBegan(1, eng::Point(568, 320));
        eng::TouchDispatcher::instance().touchEnded(1, eng::Point(568, 320));
    }

    testing_support::TempDir mDir;
    std::vector<std::string> mSaved;
    CFadeST* mFade = nullptr;
};

TEST_F(FadeTest, StartsHiddenOffScreenLeftAndIdle) {
    EXPECT_EQ(mFade->GetState(), CFade::kStateIdle);
    EXPECT_FALSE(mFade->IsShown());
    EXPECT_FALSE(mFade->IsFadeOut());
    EXPECT_EQ(WipeAt(), eng::Point(-568, 320));
    EXPECT_EQ(mFade->GetBlockingWindow()->getTouchPriority(), CFade::kTouchPriority);
    EXPECT_FALSE(mFade->GetBlockingWindow()->isTouchEnabled());
}

// kInstantTime itself still counts as short, as does 0. No frame is stepped in this test, so the
// position, the state and the end action must all be settled when Fade returns.
TEST_F(FadeTest, ShortFadesJumpAndRunTheEndActionInTheSameCall) {
    int runs = 0;
    mFade->Fade(CFade::kColorWhite, CFade::kFadeCover, CFade::kInstantTime, Counting(runs));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(mFade->GetState(), CFade::kStateCovered);
    EXPECT_TRUE(mFade->IsShown());
    EXPECT_EQ(WipeAt(), eng::Point(568, 320));
    EXPECT_TRUE(mFade->IsFadeOut());
    EXPECT_FALSE(mFade->IsBusy());

    mFade->Fade(CFade::kColorBlack, CFade::kFadeUncover, 0.0f, Counting(runs));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(mFade->GetState(), CFade::kStateUncovered);
    EXPECT_FALSE(mFade->IsShown());
    EXPECT_EQ(WipeAt(), eng::Point(1704, 320));
    EXPECT_FALSE(mFade->IsFadeOut());
}

TEST_F(FadeTest, UncoverMovesRightFadesTheColourOutLinearlyThenRunsTheEndAction) {
    // An instant cover puts the wipe in the centre, the starting point of an uncover.
    mFade->Fade(CFade::kColorWhite, CFade::kFadeCover, 0.0f, nullptr);
    int runs = 0;
    mFade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, Counting(runs));
    EXPECT_EQ(mFade->GetState(), CFade::kStateUncovering);
    EXPECT_TRUE(mFade->IsBusy());
    EXPECT_EQ(mFade->GetColorSprite()->GetSprite()->getColor(), eng::Color3B(0, 0, 0));
    // At 60 frames a second, 15 frames are half of the half-second fade: opacity falls from 255 to
    // about 127, and the wipe is half-way from 568 to 1704, at 1136. One frame of movement is 1136
    // / 30, about 38 points, hence the tolerance of 40 for the late start.
    StepFrames(15);  // a quarter second: half-way
    EXPECT_NEAR(Opacity(), 127, 2);
    EXPECT_NEAR(WipeAt().x, 568 + 568, 40);  // the move starts one frame after it is run
    EXPECT_EQ(runs, 0);
    // 35 frames in all, enough for the 30 of the fade plus the late start.
    StepFrames(20);
    EXPECT_EQ(mFade->GetState(), CFade::kStateUncovered);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(mFade->IsShown());
    EXPECT_EQ(Opacity(), 0);
}

// A request is refused by the state the wipe is in, not by its duration, so even the instant one
// must not cut the running cover short. The white colour at the end shows that the black of the
// dropped requests was not taken over either.
TEST_F(FadeTest, CoverEndsCoveredInWhiteAndAnotherFadeWhileMovingIsDropped) {
    int cover = 0;
    int dropped = 0;
    mFade->Fade(CFade::kColorWhite, CFade::kFadeCover, CFade::kDefaultTime, Counting(cover));
    EXPECT_EQ(mFade->GetState(), CFade::kStateCovering);
    EXPECT_EQ(WipeAt(), eng::Point(-568, 320));
    // Both a slow and an instant request are dropped while the wipe moves, and their end never runs.
    mFade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, Counting(dropped));
    mFade->Fade(CFade::kColorBlack, CFade::kFadeUncover, 0.0f, Counting(dropped));
    StepFrames(40);
    EXPECT_EQ(mFade->GetState(), CFade::kStateCovered);
    EXPECT_EQ(cover, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(Opacity(), 255);
    EXPECT_EQ(mFade->GetColorSprite()->GetSprite()->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(WipeAt(), eng::Point(568, 320));
    // A cover after a cover starts again from the left.
    mFade->Fade(CFade::kColorWhite, CFade::kFadeCover, CFade::kDefaultTime, nullptr);
    EXPECT_EQ(WipeAt(), eng::Point(-568, 320));
    EXPECT_EQ(mFade->GetState(), CFade::kStateCovering);
}

// The count stays at 1 for the tap made while the wipe is still coming in as well as for the one
// made after it has covered. It rises to 2 only once the uncover has finished.
TEST_F(FadeTest, SwallowsTouchesOnlyWhileShown) {
    TouchCounter* below = TouchCounter::create();
    below->setTouchEnabled(true);
    scene()->addChild(below);
    StepFrames(1);
    Tap();
    EXPECT_EQ(below->began, 1);
    mFade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime, nullptr);
    Tap();
    StepFrames(40);
    Tap();
    EXPECT_EQ(mFade->GetState(), CFade::kStateCovered);
    EXPECT_EQ(below->began, 1);
    mFade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    StepFrames(40);
    Tap();
    EXPECT_EQ(below->began, 2);
}

TEST_F(FadeTest, EndActionMayStartTheNextFade) {
    // Screens cover and, in the end action, change scene and uncover: the wipe is at rest by then.
    int runs = 0;
    // The state must already be covered when this action runs; if it were still covering, the
    // inner request would be dropped and runs would stay 0. The 80 frames leave room for two fades
    // of 30 frames each and their late starts.
    mFade->Fade(CFade::kColorWhite, CFade::kFadeCover, CFade::kDefaultTime, eng::CallFunc::create([&] {
                    mFade->Fade(CFade::kColorWhite, CFade::kFadeUncover, CFade::kDefaultTime, Counting(runs));
                }));
    StepFrames(80);
    EXPECT_EQ(mFade->GetState(), CFade::kStateUncovered);
    EXPECT_EQ(runs, 1);
}

}  // namespace
