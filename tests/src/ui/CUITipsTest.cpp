// The tips window over the real boot and the built dialog layout, with tips tables of its own: which
// tip it picks, the z-order and touch blocking of its options, taps ignored during the pop-in and
// answered after it by the owner's callback and the OK sound, and a window that takes no taps letting
// them reach the screen below.
#include "ui/common/CUITips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppModalWindow.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/TestApp.h"

namespace {

using testing_support::TestApp;

// An empty scene, registered under the boot key so that the boot has something to reach.
class CPlain : public CSceneBase {};

// The owner: counts the tips' taps.
class CTipsOwner : public eng::Ref {
public:
    // Keeps the sender as well as the count, so a test can check that the callback is handed the
    // tips window itself.
    void OnTap(eng::Ref* tips) {
        ++taps;
        last = tips;
    }
    int taps = 0;
    eng::Ref* last = nullptr;
};

class CUITipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
        std::filesystem::create_directories(mSounds.GetPath() / "Sound/se");
        std::ofstream(mSounds.File(CUITips::kSoundOK)) << "mp3";
        mApp = std::make_unique<TestApp>();
        eng::FileUtils::instance()->setSearchPaths(
            {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        // ti0000 may not show and serves as the fallback; ti0001 may show and is the tip the
        // window tests expect.
        LoadTips(R"([{"id": "ti0000", "shown": 0, "text": "fallback[BR]tip"},
                     {"id": "ti0001", "shown": 1, "text": "first tip"}])");
    }
    // The window goes before the app it lives in. Terminate may already have been called by the
    // test, which is fine because a repeat does nothing. The release balances the retain in Open,
    // and the dispatcher is a singleton, so it is reset to keep touches out of the next test.
    void TearDown() override {
        if (mTips) {
            mTips->Terminate();
            mTips->release();
        }
        mApp.reset();
        eng::TouchDispatcher::instance().reset();
    }
    // Builds a table image from JSON rows and loads it in place of the current tips. The table is
    // declared sorted, so pass the rows in id order. A failed ASSERT here leaves this helper but
    // not the calling test.
    void LoadTips(const std::string& rows) {
        std::string error;
        std::vector<uint8_t> image = masterdata::BuildTable(
            GetMasterTableLayout(eMasterTable::kTips), "{\"sorted\": true, \"rows\": " + rows + "}", &error);
        ASSERT_FALSE(image.empty()) << error;
        // LoadTable takes the buffer over, so the image is copied out of the vector, which dies
        // with this call.
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(
            CResourceData::Instance()->LoadTable(eMasterTable::kTips, std::move(bytes), image.size()));
    }
    // Adds the window to the top scene and keeps a reference of its own, so a test can still query
    // it after Terminate. Call it once per test: a second call would overwrite mTips and lose the
    // first reference.
    CUITips* Open(uint32_t options) {
        mTips = CUITips::create(options);
        if (mTips) {
            mTips->retain();
            CSceneManager::mpInstance->GetStack().back()->addChild(mTips);
            mTips->SetTapCallback(&mOwner, eng::CallFuncOSelector(&CTipsOwner::OnTap));
        }
        return mTips;
    }
    // Press and release at one point with no frame between, under a single touch id.
    static void Tap(float x, float y) {
        eng::TouchDispatcher::instance().touchBegan(1, eng::Point(x, y));
        eng::TouchDispatcher::instance().touchEnded(1, eng::Point(x, y));
    }
    // Counts over the engine's whole record, so the result is a running total and not the plays
    // since the last call.
    static int PlayedOK() {
        int count = 0;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == CUITips::kSoundOK) ++count;
        }
        return count;
    }
    static std::string Text(CUITips* tips) {
        eng::ui::LabelBMFont* label = tips->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1);
        return label ? label->getStringValue() : "<none>";
    }

    testing_support::TempDir mSounds;
    std::unique_ptr<TestApp> mApp;
    // Passed to the window by address; as a member it lives until after TearDown has removed the
    // window.
    CTipsOwner mOwner;
    CUITips* mTips = nullptr;
};

TEST_F(CUITipsTest, TheTipIsTheFirstThatMayShowElseTheFallback) {
    EXPECT_EQ(CUITips::ChooseTipText(), "first tip");
    // Hidden, or waiting on a quest the player has not cleared: the fallback, line breaks made.
    LoadTips(R"([{"id": "ti0000", "shown": 0, "text": "fallback[BR]tip"},
                 {"id": "ti0001", "shown": 0, "text": "hidden"},
                 {"id": "ti0002", "shown": 1, "questId": "qu00002", "text": "after qu00002"}])");
    EXPECT_EQ(CUITips::ChooseTipText(), "fallback\ntip");
    // The table is not reloaded: clearing the quest alone makes ti0002 eligible, so the condition
    // is read at each choice.
    TSingleton<CUserData>::mpInstance->mMapList.mQuestClearList.push_back("qu00002");
    EXPECT_EQ(CUITips::ChooseTipText(), "after qu00002");
    // A tip that may show but has no text ends the search with the fallback.
    LoadTips(R"([{"id": "ti0000", "shown": 0, "text": "fallback"}, {"id": "ti0001", "shown": 1}])");
    EXPECT_EQ(CUITips::ChooseTipText(), "fallback");
}

TEST_F(CUITipsTest, ATappableTipBlocksTouchesIgnoresTapsDuringThePopInAndThenCallsItsOwner) {
    CUITips* tips = Open(CUITips::kOptionTap | CUITips::kOptionPopIn);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->GetDialog()->GetLayoutType(), CUITips::kDialogType);
    EXPECT_EQ(tips->GetDialog()->getZOrder(), CAppModalUI2::kZorderNormal);
    EXPECT_EQ(Text(tips), "first tip");
    // A touch-enabled back window is what keeps taps from the screen below; the topmost test
    // expects it disabled and the tap to get through.
    EXPECT_TRUE(tips->GetDialog()->GetBackWindow()->isTouchEnabled());
    ASSERT_NE(tips->GetTapArea(), nullptr);
    EXPECT_TRUE(tips->GetTapArea()->isTouchEnabled());

    mApp->StepFrames(6);  // 0.1 s into the pop-in
    EXPECT_FALSE(tips->IsReady());
    Tap(100.0f, 100.0f);
    EXPECT_EQ(mOwner.taps, 0);
    EXPECT_EQ(PlayedOK(), 0);

    // 13 frames in all, about 0.22 s, so the pop-in has to end somewhere between 0.1 s and that.
    mApp->StepFrames(7);
    ASSERT_TRUE(tips->IsReady());
    EXPECT_FLOAT_EQ(tips->GetDialog()->GetWidgetByName(CUITips::kWindowName)->getScale(), 1.0f);
    Tap(100.0f, 100.0f);
    // One and not two: the tap made during the pop-in was dropped, not kept for later.
    EXPECT_EQ(mOwner.taps, 1);
    EXPECT_EQ(mOwner.last, tips);
    EXPECT_EQ(PlayedOK(), 1);
}

TEST_F(CUITipsTest, ATopmostTipTakesNoTapsAndLetsThemThrough) {
    // A touchable screen below the dialogs.
    struct Below : eng::Ref {
        void OnTouch(eng::Ref*, eng::ui::TouchEventType type) {
            // Counting the end alone makes one tap one touch, whatever other events it sends.
            if (type == eng::ui::TouchEventType::Ended) ++touches;
        }
        int touches = 0;
    } below;
    eng::ui::TouchGroup* layer = eng::ui::TouchGroup::create();
    eng::ui::Panel* screen = eng::ui::Panel::create();
    // Large enough to hold the tap point (100, 100).
    screen->setSize(eng::Size(1136.0f, 640.0f));
    screen->setTouchEnabled(true);
    screen->addTouchEventListener(&below, eng::ui::TouchEventSelector(&Below::OnTouch));
    layer->addWidget(screen);
    CSceneManager::mpInstance->GetStack().back()->addChild(layer);

    CUITips* tips = Open(CUITips::kOptionTopmost);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->GetDialog()->getZOrder(), CAppModalUI2::kZorderTopmost);
    // Ready means that no pop-in is running, not that taps are taken.
    EXPECT_TRUE(tips->IsReady());
    EXPECT_FALSE(tips->GetDialog()->GetBackWindow()->isTouchEnabled());
    mApp->StepFrames(1);
    Tap(100.0f, 100.0f);
    EXPECT_EQ(mOwner.taps, 0);
    EXPECT_EQ(PlayedOK(), 0);
    EXPECT_EQ(below.touches, 1);

    // Terminated, the dialog goes and the dimmer may draw again; a second call does nothing.
    const unsigned before = CAppModalUIManager::mpInstance->Size();
    tips->Terminate();
    tips->Terminate();
    // Down by exactly one after two calls, so the second did not remove another dialog.
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), before - 1);
    // The window object is still valid here through the reference taken in Open; its dialog is
    // gone.
    EXPECT_EQ(tips->GetDialog(), nullptr);
}

TEST_F(CUITipsTest, ATapWithoutPopInIsAnsweredAtOnce) {
    CUITips* tips = Open(CUITips::kOptionTap);
    ASSERT_NE(tips, nullptr);
    // Ready before a single frame has run.
    EXPECT_TRUE(tips->IsReady());
    mApp->StepFrames(1);
    Tap(100.0f, 100.0f);
    EXPECT_EQ(mOwner.taps, 1);
    EXPECT_EQ(PlayedOK(), 1);
}

}  // namespace
