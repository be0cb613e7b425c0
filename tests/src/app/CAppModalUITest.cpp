/*
 * Opens modal dialogs from small layout files in a temporary directory and drives them with
 * simulated touches and stepped frames. The manager is a node in the scene that creates, stacks
 * and destroys the dialogs, and it is also reachable as a singleton. Each new dialog gets a stack
 * value, from which its tag and the touch priorities of its three layers follow, and these decide
 * who receives a tap. The manager's own opacity is the dimming behind the dialogs and is
 * recomputed as they are opened, shown, hidden or destroyed. Animations advance only with the
 * stepped frames, so the tests count frames to check the state partway and at the end.
 */
#include "app/CAppModalUIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CAppModalWindow.h"
#include "engine/action/ActionInstant.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

// A dialog with a 200 x 100 button in the middle of the screen, its caption and two labels.
constexpr const char* kDialogLayout = R"({"widgetTree": {"classname": "Panel",
  "options": {"name": "root", "width": 1136, "height": 640},
  "children": [
    {"classname": "Button", "options": {"name": "button_1", "x": 568, "y": 320, "ignoreSize": false,
       "width": 200, "height": 100, "normalData": {"resourceType": 0, "path": "b.png"}},
     "children": [{"classname": "LabelBMFont", "options": {"name": "text_button_1", "text": "ok",
       "fileNameData": {"resourceType": 0, "path": "font/font.fnt"}}}]},
    {"classname": "Button", "options": {"name": "button_close", "x": 1000, "y": 600, "ignoreSize": false,
       "width": 50, "height": 50, "normalData": {"resourceType": 0, "path": "b.png"}}},
    {"classname": "LabelBMFont", "options": {"name": "text_title", "x": 568, "y": 500, "text": "title",
       "fileNameData": {"resourceType": 0, "path": "font/font.fnt"}}},
    {"classname": "LabelBMFont", "options": {"name": "text_1", "x": 568, "y": 450, "text": "",
       "fileNameData": {"resourceType": 0, "path": "font/font.fnt"}}}
  ]}})";

// The position of "button_1" in the layout, which is also the middle of the 1136 x 640 root panel.
const eng::Point kMiddle(568, 320);
// Far from both buttons, which sit at (568, 320) and (1000, 600).
const eng::Point kOutside(100, 100);

// Counts taps by the dialog they came from.
class TapRecorder : public eng::Ref {
public:
    // The dialogs share one layout and thus their widget names, so the sender's address is what
    // tells them apart.
    void OnTap(eng::Ref* sender) { taps.push_back(static_cast<eng::ui::Widget*>(sender)); }
    std::vector<eng::ui::Widget*> taps;
};

class ModalUITest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The dispatcher is shared by the whole process, so touch state from an earlier test is
        // cleared first.
        eng::TouchDispatcher::instance().reset();
        WriteFixtures();
        // The old search paths are kept for TearDown. With the temporary directory as the one
        // path, "UI/..." files are found there.
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({mDir.GetPath().string()});
        mManager = CAppModalUIManager::create();
        scene()->addChild(mManager, CAppModalUI2::kZorderNormal);
        StepFrames(1);
    }
    void TearDown() override {
        // Two steps are needed: leaving the scene drops the scene's reference, and the release
        // drops the manager's own. Only then is the singleton pointer cleared.
        mManager->removeFromParentAndCleanup(true);
        mManager->release();  // the hold it takes on itself
        EXPECT_EQ(TSingleton<CAppModalUIManager>::mpInstance, nullptr);
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        // The caches outlive a test. Emptying them keeps pictures and layouts from this temporary
        // directory out of the next one.
        eng::ui::GUIReader::purge();
        eng::TextureCache::instance().removeAllTextures();
        eng::ShaderCache::instance().purge();  // drawn sprites built the standard programs
        eng::TouchDispatcher::instance().reset();
        SceneTest::TearDown();
    }
    void WriteFixtures() {
        // The directories come first, since opening an output stream does not create them.
        std::filesystem::create_directories(mDir.GetPath() / "UI/font");
        WritePng("UI/b.png", 8, 8);
        WritePng("UI/font/font.png", 8, 8);
        std::ofstream font(mDir.File("UI/font/font.fnt"));
        font << "common lineHeight=8 base=7 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"font.png\"\n";
        // Covers the printable ASCII characters 32 to 126. Each uses the same 8 x 8 picture and
        // advances by 8.
        for (int c = 32; c < 127; ++c) {
            font << "char id=" << c << " x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n";
        }
        // Closing writes out what is still buffered, so the font is complete before a dialog reads
        // it.
        font.close();
        for (const char* name :
             {"UI/dialog_notify.json", "UI/loading.json", "UI/dialog_noiconbutton2.json"}) {
            // The stream is a temporary and closes at the end of the statement, so each file is
            // complete before the next one is opened.
            std::ofstream(mDir.File(name)) << kDialogLayout;
        }
    }
    void WritePng(const std::string& name, int w, int h) {
        eng::Image image;
        image.initWithRgba(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), true);
        ASSERT_TRUE(image.saveToPng(mDir.File(name)));
    }
    // Uses EXPECT_NE because an ASSERT cannot be used in a function that returns a value.
    CAppModalUI2* Open(CAppModalUI2::eModalWindowUIType type, bool emerge = false,
                       CAppModalUI2::eZorderType z = CAppModalUI2::kZorderNormal,
                       eng::FiniteTimeAction* follow = nullptr) {
        CAppModalUI2* dialog = mManager->CreateModalUI(type, z, emerge, follow);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Begins and ends the same touch at one point with no frame in between.
    static void Tap(const eng::Point& where) {
        eng::TouchDispatcher::instance().touchBegan(1, where);
        eng::TouchDispatcher::instance().touchEnded(1, where);
    }
    static int Priority(eng::Layer* layer) { return layer->getTouchPriority(); }

    testing_support::TempDir mDir;
    std::vector<std::string> mSaved;
    CAppModalUIManager* mManager = nullptr;
};

TEST_F(ModalUITest, StackedDialogsGetPrioritiesAndOnlyTheTopTakesATap) {
    TapRecorder recorder;
    std::vector<CAppModalUI2*> dialogs;
    for (int i = 0; i < 3; ++i) {
        dialogs.push_back(Open(CAppModalUI2::kUINotify));
        dialogs.back()->SetReleaseDelegate(CAppModalUI2::kButton1, &recorder,
                                           eng::CallFuncOSelector(&TapRecorder::OnTap));
    }
    StepFrames(1);
    for (int i = 0; i < 3; ++i) {
        // Stack values go up in steps of 10. In the second dialog the back window has -7119, the
        // widgets -7120 and the front window -7121. The third dialog starts at -7129, so the
        // layers of two dialogs never mix.
        const int n = 10 * (i + 1);
        CAppModalUI2* d = dialogs[i];
        EXPECT_EQ(d->GetStackValue(), unsigned(n));
        EXPECT_EQ(d->getTag(), n);
        EXPECT_EQ(Priority(d->GetUILayer()), -7100 - n);
        EXPECT_EQ(Priority(d->GetBackWindow()), -7099 - n);
        EXPECT_EQ(Priority(d->GetFrontWindow()), -7101 - n);
    }
    Tap(kMiddle);
    // One tap on three buttons lying at the same place gives one call, from the dialog with the
    // lowest priority number.
    ASSERT_EQ(recorder.taps.size(), 1u);
    EXPECT_EQ(recorder.taps[0], dialogs[2]->GetButtonInstance(CAppModalUI2::kButton1));
    // A tap beside the top dialog's widgets is swallowed by its back window.
    Tap(kOutside);
    EXPECT_EQ(recorder.taps.size(), 1u);

    // Destroying the top: the counter falls to the largest value left, so the next dialog gets 30 again.
    EXPECT_TRUE(mManager->DestroyModalUI(dialogs[2]));
    EXPECT_EQ(mManager->Size(), 2u);
    StepFrames(1);
    Tap(kMiddle);
    ASSERT_EQ(recorder.taps.size(), 2u);
    EXPECT_EQ(recorder.taps[1], dialogs[1]->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Open(CAppModalUI2::kUINotify)->GetStackValue(), 30u);
}

// The usual end of a dialog: its own button's handler destroys it in the middle of the tap.
class Closer : public eng::Ref {
public:
    // Runs while the button's touch is still being handled, so the dialog is destroyed underneath
    // its own caller. It finds the manager through the singleton.
    void OnTap(eng::Ref* sender) {
        closed = TSingleton<CAppModalUIManager>::mpInstance->DestroyModalUI(dialog);
    }
    CAppModalUI2* dialog = nullptr;
    bool closed = false;
};

TEST_F(ModalUITest, AHandlerMayDestroyItsOwnDialog) {
    Closer closer;
    closer.dialog = Open(CAppModalUI2::kUINotify);
    closer.dialog->SetReleaseDelegate(CAppModalUI2::kButton1, &closer,
                                      eng::CallFuncOSelector(&Closer::OnTap));
    StepFrames(1);
    Tap(kMiddle);
    EXPECT_TRUE(closer.closed);
    // The list and the dimming change within the tap itself, before another frame runs.
    EXPECT_EQ(mManager->Size(), 0u);
    EXPECT_EQ(mManager->getOpacity(), 0);
    StepFrames(2);
    // The frames before this give delayed cleanup time to happen. The tap then goes through the
    // dispatcher once more, where a layer left registered would show itself.
    Tap(kMiddle);  // nothing is left to take it
}

TEST_F(ModalUITest, TopmostDialogsMoveTheManagerAndComeFirst) {
    CAppModalUI2* normal = Open(CAppModalUI2::kUINotify);
    CAppModalUI2* top = Open(CAppModalUI2::kUILoading, false, CAppModalUI2::kZorderTopmost);
    // One topmost dialog is enough to lift the manager from 90 to 110. It drops back when the
    // ordinary dialog alone is left.
    EXPECT_EQ(mManager->getZOrder(), 110);
    // The 20 is the shared stack value, since the ordinary dialog already holds 10. The result,
    // -8021, lies well below the -7110 of that dialog, so the topmost one takes touches first.
    EXPECT_EQ(Priority(top->GetUILayer()), -8001 - 20);
    EXPECT_EQ(Priority(top->GetBackWindow()), -8000 - 20);
    mManager->DestroyModalUI(top);
    EXPECT_EQ(mManager->getZOrder(), 90);
    mManager->DestroyModalUI(normal);
    EXPECT_EQ(mManager->getZOrder(), 90);  // none left: kept
    EXPECT_EQ(mManager->GetStackCounter(), 0u);
    // A null dialog is refused, also with an empty list.
    EXPECT_FALSE(mManager->DestroyModalUI(nullptr));
}

TEST_F(ModalUITest, DimmingFollowsTheShownDialogs) {
    CAppModalUI2* loading = Open(CAppModalUI2::kUILoading);
    EXPECT_EQ(mManager->getOpacity(), 0);  // the connecting indicator never dims
    CAppModalUI2* notice = Open(CAppModalUI2::kUINotify);
    // The notice dims although the loading dialog, which does not, is open as well.
    EXPECT_EQ(mManager->getOpacity(), 127);
    // Hiding a dialog leaves it in the list but takes it out of the dimming.
    mManager->show(notice, false, false);
    EXPECT_EQ(mManager->getOpacity(), 0);
    mManager->show(notice, true, false);
    EXPECT_EQ(mManager->getOpacity(), 127);

    mManager->forceZeroOpacity(true);
    EXPECT_EQ(mManager->getOpacity(), 127);  // only at the next recomputation
    // Showing the loading dialog serves here as the recomputation. The forced zero now wins over
    // the notice, which is still shown.
    mManager->show(loading, true, false);
    EXPECT_EQ(mManager->getOpacity(), 0);
    mManager->forceZeroOpacity(false);
    // Lifting the forced zero also waits for a recomputation, and destroying a dialog brings one
    // about.
    mManager->DestroyModalUI(loading);
    EXPECT_EQ(mManager->getOpacity(), 127);

    // Close: the UI goes at the next frame; the dialog stays listed and the dimming stays.
    notice->Close(nullptr);
    EXPECT_NE(notice->GetUILayer(), nullptr);
    StepFrames(1);
    EXPECT_EQ(notice->GetUILayer(), nullptr);
    EXPECT_FALSE(notice->IsShow());
    EXPECT_EQ(mManager->Size(), 1u);
    EXPECT_EQ(mManager->getOpacity(), 127);
    // Recomputes by hand. The closed notice is still listed but no longer shown, so the dimming
    // ends.
    mManager->inspectOpacity();
    EXPECT_EQ(mManager->getOpacity(), 0);
}

TEST_F(ModalUITest, EmergeScalesInThenRunsTheFollowUp) {
    int follows = 0;
    CAppModalUI2* dialog = Open(CAppModalUI2::kUINotify, true, CAppModalUI2::kZorderNormal,
                                eng::CallFunc::create([&follows] { ++follows; }));
    EXPECT_TRUE(dialog->IsScalingAnime());
    // The animation starts from scale 0, and no frame has run yet.
    EXPECT_FLOAT_EQ(dialog->GetHolder()->getScale(), 0.0f);
    EXPECT_TRUE(dialog->GetFrontWindow()->isVisible());
    // The front window is ahead of the dialog's widgets while the animation runs.
    StepFrames(1);
    TapRecorder recorder;
    dialog->SetReleaseDelegate(CAppModalUI2::kButton1, &recorder,
                               eng::CallFuncOSelector(&TapRecorder::OnTap));
    Tap(kMiddle);
    EXPECT_TRUE(recorder.taps.empty());
    // The frame stepped above only starts the animation; counted with these seven it would make
    // 0.133 s and the scaling would be over.
    StepFrames(7);  // 0.117 s of the 0.125 s
    EXPECT_TRUE(dialog->IsScalingAnime());
    EXPECT_EQ(follows, 0);
    StepFrames(2);
    EXPECT_FLOAT_EQ(dialog->GetHolder()->getScale(), 1.0f);
    EXPECT_FALSE(dialog->IsScalingAnime());
    // With the front window hidden again, taps reach the button, as the next one proves.
    EXPECT_FALSE(dialog->GetFrontWindow()->isVisible());
    EXPECT_EQ(follows, 1);
    Tap(kMiddle);
    EXPECT_EQ(recorder.taps.size(), 1u);

    // Close animation: scale 1 to 0 over the same time, then the user's follow-up.
    int hidden = 0;
    dialog->Anime_Out(eng::CallFunc::create([&hidden] { ++hidden; }));
    // One frame to start and eight more, about 0.133 s, are enough for the 0.125 s.
    StepFrames(9);
    EXPECT_FLOAT_EQ(dialog->GetHolder()->getScale(), 0.0f);
    EXPECT_EQ(hidden, 1);
}

TEST_F(ModalUITest, AtGameSpeedZeroTheDialogOpensAtOnceWithoutItsFollowUp) {
    // At speed 0 a scaling animation would not advance and the dialog would stay at scale 0. The
    // request to emerge is therefore dropped, and IsEmerge answers false.
    director().setGameSpeed(0.0f);
    int follows = 0;
    CAppModalUI2* dialog = Open(CAppModalUI2::kUINotify, true, CAppModalUI2::kZorderNormal,
                                eng::CallFunc::create([&follows] { ++follows; }));
    EXPECT_FALSE(dialog->IsEmerge());
    EXPECT_FALSE(dialog->IsScalingAnime());
    EXPECT_FLOAT_EQ(dialog->GetHolder()->getScale(), 1.0f);
    EXPECT_TRUE(dialog->IsShow());
    director().setGameSpeed(1.0f);
    // Twenty frames at normal speed are far more than the animation needs, so the follow-up is
    // left out for good and not merely late.
    StepFrames(20);
    EXPECT_EQ(follows, 0);
}

TEST_F(ModalUITest, ShakeReturnsTheDialogHome) {
    CAppModalUI2* dialog = Open(CAppModalUI2::kUINotify);
    const eng::Point home = dialog->GetHolder()->getPosition();
    int after = 0;
    dialog->Anime_Shake(eng::CallFunc::create([&after] { ++after; }));
    StepFrames(2);
    // Two frames in, the holder must be away from its place; otherwise the check for home below
    // would pass without any shake.
    EXPECT_NE(dialog->GetHolder()->getPosition(), home);
    StepFrames(30);
    // Compared exactly: the shake must put the stored position back, not merely come near it.
    EXPECT_EQ(dialog->GetHolder()->getPosition(), home);
    EXPECT_EQ(after, 1);
}

TEST_F(ModalUITest, StandardWidgetSetters) {
    CAppModalUI2* dialog = Open(CAppModalUI2::kUINotify);
    // The arguments are joined into one text, the number included.
    dialog->SetLabelText(CAppModalUI2::kLabel1, "ab", 5u);
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(), "ab5");
    auto* caption = eng::ui::WidgetAs<eng::ui::LabelBMFont>(dialog->GetWidgetByName("text_button_1"));
    ASSERT_NE(caption, nullptr);
    dialog->SetButtonText(CAppModalUI2::kButton1, "yes");
    EXPECT_EQ(caption->getStringValue(), "yes");
    // The layout has no captions for these buttons. The calls must do nothing, and above all must
    // not write to the caption of button 1.
    for (auto kind : {CAppModalUI2::kButtonClose, CAppModalUI2::kButtonAll, CAppModalUI2::kButtonClear,
                      CAppModalUI2::kButtonGet}) {
        dialog->SetButtonText(kind, "no");
    }
    EXPECT_EQ(caption->getStringValue(), "yes");
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelCaution), nullptr);  // not in this layout
    dialog->SetButtonBright(CAppModalUI2::kButton1, false);
    EXPECT_FALSE(dialog->IsButtonActive(CAppModalUI2::kButton1));
    // The caption is darkened along with its button: 204 is 80 percent of 255.
    EXPECT_EQ(caption->getColor(), eng::Color3B(204, 204, 204));
    dialog->SetButtonTouchEnable(CAppModalUI2::kButton1, false);
    EXPECT_FALSE(dialog->IsButtonTouchEnable(CAppModalUI2::kButton1));
    EXPECT_STREQ(CAppModalUI2::GetButtonName(CAppModalUI2::kButtonGet), "button_get");
    EXPECT_STREQ(CAppModalUI2::LayoutFile(69), "UI/dialog_battle_result.json");
    // Number 69 is the last one with a layout file; the next gives null instead of reading past
    // the end.
    EXPECT_EQ(CAppModalUI2::LayoutFile(70), nullptr);

    // An empty dialog is stacked but not shown and does not dim.
    CAppModalUI2* empty = mManager->CreateEmptyModalUI(CAppModalUI2::kZorderNormal);
    EXPECT_EQ(empty->GetLayoutType(), CAppModalUI2::kUIEmpty);
    // The notice above holds 10, so the empty dialog is stacked at 20 like any other. Its UI layer
    // exists too and gets the usual priority, -7100 - 20.
    EXPECT_EQ(empty->GetStackValue(), 20u);
    EXPECT_FALSE(empty->IsShow());
    EXPECT_EQ(Priority(empty->GetUILayer()), -7120);
}

}  // namespace
