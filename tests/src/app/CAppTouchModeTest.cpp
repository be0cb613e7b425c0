#include <gtest/gtest.h>

#include "app/CAppMultiTouchOff.h"
#include "app/CAppTool.h"
#include "engine/input/TouchDispatcher.h"

namespace {

int ModeWord() {
    return eng::TouchDispatcher::instance().getTouchMode();
}

// The process-wide settings are shared by every test: this one walks them in order and puts them back.
TEST(CAppTouchModeTest, ReasonsAndSingleTouchValues) {
    EXPECT_EQ(CAppMultiTouchOff::GetReasons(), 1u);  // reason 0 from the start

    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagCamera, true);  // as the start-up does
    EXPECT_EQ(ModeWord(), 1);
    EXPECT_FALSE(CAppTool::MultiTouch());
    EXPECT_EQ(CAppTool::SingleTouchMode(), 1);

    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagAim, true);
    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagCamera, false);
    EXPECT_FALSE(CAppTool::MultiTouch());  // one reason left
    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagAim, false);
    EXPECT_TRUE(CAppTool::MultiTouch());
    EXPECT_EQ(ModeWord(), 0);
    EXPECT_EQ(CAppTool::SingleTouchMode(), 0);

    // A reason beyond the word changes nothing but still applies the current state.
    CAppMultiTouchOff::Set(32, true);
    EXPECT_EQ(CAppMultiTouchOff::GetReasons(), 0u);
    EXPECT_TRUE(CAppTool::MultiTouch());

    CAppTool::SingleTouchModeOnce(true);
    EXPECT_EQ(ModeWord(), 0);  // only used when multi-touch goes off next
    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagBattleDialog, true);
    EXPECT_EQ(ModeWord(), 2);
    EXPECT_EQ(CAppTool::SingleTouchMode(), 2);
    CAppTool::SingleTouchModeOnce(false);
    CAppTool::MultiTouch(false);
    EXPECT_EQ(ModeWord(), 1);

    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagBattleDialog, false);
    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagCamera, true);
    EXPECT_EQ(CAppMultiTouchOff::GetReasons(), 1u);
    CAppTool::MultiTouch(true);
}

}  // namespace
