// The application foundation as the battle and the scene catalogue use it: one row per operation or
// type, in the order of the interface list, each checking the result or effect its callers rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServiceRows.h"
#include "app/CAppArray.h"
#include "app/CAppCall.h"
#include "app/CAppDelegate.h"
#include "app/CAppEaseMove.h"
#include "app/CAppEasyTimer.h"
#include "app/CAppFontCode.h"
#include "app/CAppHttp.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppModalWindow.h"
#include "app/CAppMultiTouchOff.h"
#include "app/CAppObserver.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppSpeed.h"
#include "app/CAppSprite9.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CCClipNode.h"
#include "app/CCNodeBackup.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneFactory.h"
#include "app/CStable.h"
#include "app/CStartup.h"
#include "app/CTutorial.h"
#include "app/CWidgetBase.h"
#include "bridge/C5Rocks.h"
#include "bridge/CFacebookAuth.h"
#include "bridge/CPartyTrack.h"
#include "bridge/CRec.h"
#include "bridge/CTwitter.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CSaveData.h"
#include "data/tBattleTemp.h"
#include "data/tCardParam.h"
#include "data/tMenuTemp.h"
#include "engine/action/Action.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Value.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"

namespace {

using services_test::CRowScene;
using services_test::ServiceRowTest;
using services_test::tServiceRow;
using Calls = std::vector<std::string>;

// Tolerance for results that pass through several float steps. Rows that run an action frame by
// frame use wider ones, 1e-3 or 1e-2.
constexpr float kEps = 1e-4f;

// The analytics kit's record since the last take.
Calls TakeAnalytics() {
    // The copy has to be taken before Reset empties the record. Rows also call this first and drop
    // the result, so that calls made earlier do not show up in their own check.
    Calls calls = fiverocks::FiveRocksBridge::GetCalls();
    fiverocks::FiveRocksBridge::Reset();
    return calls;
}

// A sound file the audio player can find (it refuses missing files).
void MakeSound(ServiceRowTest& env, const std::string& name) {
    const testing_support::TempDir& dir = env.App().GetWritable();
    // Names such as "Sound/bgm/b1.mp3" carry folders, and an output stream does not create them,
    // so they are made first.
    std::filesystem::create_directories((dir.GetPath() / name).parent_path());
    // The content is a placeholder. The stream is a temporary, so the file is written and closed
    // by the end of this statement.
    std::ofstream(dir.File(name)) << "mp3";
    // The rows pass the relative name to the player, so the writable folder has to be on the
    // search path for that name to resolve.
    eng::FileUtils::instance()->addSearchPath(dir.GetPath().string(), true);
}

// Names run from the bottom of the stack to the top: {"menu", "download"} means that download is
// the scene on top.
std::vector<std::string> StackNames(ServiceRowTest& env) {
    std::vector<std::string> names;
    for (const CSceneBase* scene : env.Scenes().GetStack()) names.push_back(scene->mName);
    return names;
}

// The manager must already exist when a row calls this, as the pointer is dereferenced directly.
CAppModalUIManager& Dialogs() {
    return *CAppModalUIManager::mpInstance;
}

// Counts the calls of a member handler.
class CCounter : public eng::Ref {
public:
    void OnObject(eng::Ref* object) {
        ++mCount;
        mLast = object;
    }
    int mCount = 0;
    eng::Ref* mLast = nullptr;
};

// Drives a login job until it reports idle. The frame limit keeps a job whose answer does not come
// from looping forever; such a job is still busy on return. Works for both CFacebookAuth and
// CTwitter, which share IsProcesse and Update.
template <class Job>
int PollUntilIdle(Job& job, int frames) {
    int steps = 0;
    for (; job.IsProcesse() && steps < frames; ++steps) job.Update();
    return steps;
}

// Each row pairs a name with a check that receives the running test as its environment. The checks
// work on application-wide singletons, so a row that changes the playing speed or an option flag
// sets it back before it ends.
const tServiceRow kRows[] = {
    {"C5Rocks::getGroup",
     [](ServiceRowTest&) {
         // The arguments are a limit, a band width and the value. 25000 is over the limit 20000
         // and gets the open band. 5500 falls in the band of 1000 that starts at 5001. The lowest
         // band starts at 0 instead of 1.
         EXPECT_EQ(C5Rocks::getGroup(20000, 1000, 25000), "20001～");
         EXPECT_EQ(C5Rocks::getGroup(20000, 1000, 5500), "5001～6000");
         EXPECT_EQ(C5Rocks::getGroup(20000, 1000, 700), "0～1000");
         // With a limit of 0 the value 5 still gets the first band and not an open one.
         EXPECT_EQ(C5Rocks::getGroup(0, 1000, 5), "0～1000");
     }},
    {"C5Rocks::showCampaign",
     [](ServiceRowTest&) {
         TakeAnalytics();
         C5Rocks::showCampaign("battle lose-qu00006-0");
         // Without content for the placement the call stops after asking. Nothing is shown.
         EXPECT_EQ(TakeAnalytics(), (Calls{"hasPlacementContent(\"battle lose-qu00006-0\")"}));
         fiverocks::FiveRocksBridge::SetPlacementContent("battle lose-qu00006-0", true);
         C5Rocks::showCampaign("battle lose-qu00006-0");
         // The record now holds the question as well, so just its last entry is compared.
         EXPECT_EQ(TakeAnalytics().back(), "showPlacementContent(\"battle lose-qu00006-0\")");
     }},
    {"C5Rocks::trackEvent (four texts)",
     [](ServiceRowTest&) {
         TakeAnalytics();
         C5Rocks::trackEvent("クエスト", "クリア", "qu00003", nullptr);
         const Calls calls = TakeAnalytics();
         ASSERT_EQ(calls.size(), 1u);
         // rfind with position 0 tests for a prefix. The tail after the third text, where the null
         // fourth one is written, is left open on purpose.
         EXPECT_EQ(calls[0].rfind("trackEvent(\"クエスト\",\"クリア\",\"qu00003\",", 0), 0u) << calls[0];
     }},
    {"C5Rocks::trackEvent (four texts and a 64-bit value)",
     [](ServiceRowTest&) {
         TakeAnalytics();
         C5Rocks::trackEvent("ゲーム内通貨", "消費", "continue", nullptr, -5);
         const Calls calls = TakeAnalytics();
         ASSERT_EQ(calls.size(), 1u);
         // The value closes the call's text. A negative amount shows that the sign survives.
         EXPECT_NE(calls[0].find(",-5)"), std::string::npos) << calls[0];
     }},
    {"C5Rocks::trackPurchase",
     [](ServiceRowTest&) {
         TakeAnalytics();
         C5Rocks::trackPurchase("gd0001", "JPY", 480.0, nullptr);
         const Calls calls = TakeAnalytics();
         ASSERT_EQ(calls.size(), 1u);
         // Compared as a prefix up to 480.0, so neither further decimals nor the way the null last
         // text is written matters.
         EXPECT_EQ(calls[0].rfind("trackPurchase(\"gd0001\",\"JPY\",480.0", 0), 0u) << calls[0];
     }},
    {"C5Rocks::userGemCohort",
     [](ServiceRowTest&) {
         TakeAnalytics();
         // Each number is the lowest of its band, so an edge that is off by one would move it to
         // the band below: 500 must already be "500～999".
         for (uint32_t gems : {0u, 500u, 1000u, 2400u, 4800u}) C5Rocks::userGemCohort(gems);
         EXPECT_EQ(TakeAnalytics(),
                   (Calls{"setUserCohortVariable(2,\"0～499\")", "setUserCohortVariable(2,\"500～999\")",
                          "setUserCohortVariable(2,\"1000～2399\")",
                          "setUserCohortVariable(2,\"2400～4799\")", "setUserCohortVariable(2,\"4800～\")"}));
     }},
    {"C5Rocks::userGoldCohort",
     [](ServiceRowTest&) {
         TakeAnalytics();
         C5Rocks::userGoldCohort(0);
         C5Rocks::userGoldCohort(60);
         // The largest 32-bit value must land in the top band. Read as a signed number it would be
         // -1 and fall to the bottom.
         C5Rocks::userGoldCohort(4294967295u);
         EXPECT_EQ(TakeAnalytics(),
                   (Calls{"setUserCohortVariable(1,\"0～50\")", "setUserCohortVariable(1,\"51～100\")",
                          "setUserCohortVariable(1,\"100000001～\")"}));
     }},
    {"CAppArray",
     [](ServiceRowTest&) {
         CAppArray<tCardParamEx, 6> cards;
         EXPECT_EQ(cards.Num(), 0u);
         // Reading past the count is allowed while the index stays within the capacity of 6.
         EXPECT_EQ(cards[5].mElement, -1) << "entries past the count keep their default";
         tCardParamEx card;
         card.mLevel = 7;
         for (int i = 0; i < 6; ++i) EXPECT_TRUE(cards.Add(card));
         testing_support::LogCapture log;
         // The array is full with six, so the seventh Add is refused and the count stays as it
         // was. A LogCapture is alive here, as in other rows that provoke a failure.
         EXPECT_FALSE(cards.Add(card));
         EXPECT_EQ(cards.Num(), 6u);
         CAppArray<tCardParamEx, 6> copy = cards;  // by value, as a side's cards travel
         copy[0].mLevel = 9;
         EXPECT_EQ(cards[0].mLevel, 7);
         // At reports an index beyond the capacity with null, so a caller can test the result.
         EXPECT_EQ(cards.At(6), nullptr);
         cards.Clear();
         EXPECT_EQ(cards.Num(), 0u);
     }},
    {"CAppCall::RegistUpdate",
     [](ServiceRowTest& env) {
         int runs = 0;
         CAppCall* calls = TSingleton<CAppCall>::mpInstance;
         ASSERT_NE(calls, nullptr);
         // A null callback is refused with id 0, which is therefore free to mean "not registered".
         EXPECT_EQ(calls->RegistUpdate(nullptr), 0u);
         const unsigned id = calls->RegistUpdate(eng::CallFunc::create([&runs] { ++runs; }));
         EXPECT_NE(id, 0u);
         env.Step(3);
         EXPECT_EQ(runs, 3);
         // The callback refers to the local counter by reference. Left registered, it would write
         // to a dead stack variable on the next frame.
         calls->UnRegistUpdate(id);
     }},
    {"CAppCall::UnRegistUpdate",
     [](ServiceRowTest& env) {
         CAppCall* calls = TSingleton<CAppCall>::mpInstance;
         int later = 0;
         unsigned laterId = 0;
         laterId = calls->RegistUpdate(eng::CallFunc::create([&] { ++later; }));
         // Removed from inside the pass: the removal applies after it, so the call still ran this pass.
         const unsigned remover =
             calls->RegistUpdate(eng::CallFunc::create([&] { calls->UnRegistUpdate(laterId); }));
         std::swap(laterId, laterId);
         env.Step(1);
         // Taken after the first frame instead of assumed, since what matters is that the count
         // stops growing from here.
         const int afterFirst = later;
         env.Step(2);
         EXPECT_EQ(later, afterFirst);
         EXPECT_FALSE(calls->UnRegistUpdate(0));
         // Both an id of 0 and an id that is already removed answer false; the remover, still
         // registered, answers true.
         EXPECT_FALSE(calls->UnRegistUpdate(laterId));
         EXPECT_TRUE(calls->UnRegistUpdate(remover));
     }},
    {"CAppDelegateST::RegistDidEnterBackground",
     [](ServiceRowTest& env) {
         CAppDelegateST* hub = CAppDelegateST::mpInstance;
         ASSERT_NE(hub, nullptr);
         int runs = 0;
         const unsigned first = hub->RegistDidEnterBackground(eng::CallFunc::create([&runs] { ++runs; }));
         // Registered in another list than the first callback to show that ids are shared: one id
         // then suffices for ReleaseCallback, which is not told the list.
         const unsigned second = hub->RegistWillEnterForegroundUpdate(eng::CallFunc::create([] {}));
         EXPECT_GE(first, 1u);
         EXPECT_EQ(second, first + 1) << "one counter for the three lists";
         env.App().Background();
         EXPECT_EQ(runs, 1);
         // Coming back and running one frame lets the foreground callback have its turn before
         // both ids are released.
         env.App().Foreground();
         env.Step(1);
         hub->ReleaseCallback(first);
         hub->ReleaseCallback(second);
     }},
    {"CAppDelegateST::RegistWillEnterForegroundUpdate",
     [](ServiceRowTest& env) {
         CAppDelegateST* hub = CAppDelegateST::mpInstance;
         int runs = 0;
         const unsigned id = hub->RegistWillEnterForegroundUpdate(eng::CallFunc::create([&runs] { ++runs; }));
         // The full trip to the background and back is needed, as the return is what arms the
         // callback. It then runs once per return, so three more frames add nothing.
         env.App().Background();
         env.App().Foreground();
         EXPECT_EQ(runs, 0) << "runs on the first frame back, not at the return";
         env.Step(1);
         EXPECT_EQ(runs, 1);
         env.Step(3);
         EXPECT_EQ(runs, 1);
         hub->ReleaseCallback(id);
     }},
    {"CAppDelegateST::ReleaseCallback",
     [](ServiceRowTest& env) {
         CAppDelegateST* hub = CAppDelegateST::mpInstance;
         int runs = 0;
         const unsigned id = hub->RegistDidEnterBackground(eng::CallFunc::create([&runs] { ++runs; }));
         EXPECT_FALSE(hub->ReleaseCallback(0));
         EXPECT_TRUE(hub->ReleaseCallback(id));
         // A second release of the same id finds nothing and answers false. The trip below then
         // proves that the callback is really gone and not just marked.
         EXPECT_FALSE(hub->ReleaseCallback(id));
         env.App().Background();
         env.App().Foreground();
         env.Step(1);
         EXPECT_EQ(runs, 0);
     }},
    {"CAppEaseMove",
     [](ServiceRowTest&) {
         CAppEaseMove move;
         EXPECT_EQ(move.Update(0.1f), eng::Point(0, 0)) << "disabled reads as off";
         // One second from (0, 0) to (100, 0) with power 2. The move eases out: it covers three
         // quarters of the way in the first half of the time.
         move.Initialize(1.0f, eng::Point(0, 0), eng::Point(100, 0), 2.0f);
         EXPECT_NEAR(move.Update(0.5f).x, 75.0f, kEps);  // 1 - (0.5 - 1)^2
         EXPECT_NEAR(move.Update(0.5f).x, 100.0f, kEps);
         // Reaching the end and being over are two steps. The update that lands exactly on 1.0 s
         // returns the end point with IsOver still false; the next one turns it true. A caller can
         // therefore draw the end position once before it reacts.
         EXPECT_FALSE(move.IsOver());
         EXPECT_NEAR(move.Update(0.5f).x, 100.0f, kEps);
         EXPECT_TRUE(move.IsOver());
     }},
    {"CAppEaseMove1",
     [](ServiceRowTest&) {
         CAppEaseMove1 move;
         move.Initialize(2.0f, 10.0f, 20.0f, 4.0f);
         // Half of the 2 s have passed, so the rest is 0.5 to the power 4, or 0.0625. That gives
         // 10 + 10 * 0.9375 = 19.375.
         EXPECT_NEAR(move.Update(1.0f), 10.0f + 10.0f * (1.0f - 0.0625f), kEps);
         move.Terminate();
         // After Terminate the value reads 0, not the last position, so callers must not use it as
         // one.
         EXPECT_EQ(move.Update(1.0f), 0.0f);
     }},
    {"CAppEasyTimer",
     [](ServiceRowTest&) {
         CAppEasyTimer timer;
         EXPECT_FALSE(timer.IsEnable());
         EXPECT_EQ(timer.GetRemaining(), -1.0f);
         EXPECT_TRUE(timer.Update(5.0f)) << "an off timer counts as running";
         timer.Initialize(0.5f);
         EXPECT_TRUE(timer.IsTime());
         // The update that uses up the whole 0.5 s still answers true, although IsTime is already
         // false. Only the call after it answers false, so code that loops on Update gets one more
         // pass.
         EXPECT_TRUE(timer.Update(0.5f));
         EXPECT_FALSE(timer.IsTime());
         EXPECT_FALSE(timer.Update(0.1f));
     }},
    {"CAppFontCode::SJis2Utf8",
     [](ServiceRowTest&) {
         const char* text = "船長";
         // Despite the name nothing is converted: the text comes back as it went in. The next row
         // shows the same for the other direction.
         EXPECT_EQ(CAppFontCode::SJis2Utf8(text), text);
     }},
    {"CAppFontCode::Utf8_2SJis",
     [](ServiceRowTest&) {
         const char* text = "宝箱";
         EXPECT_EQ(CAppFontCode::Utf8_2SJis(text), text);
     }},
    {"CAppHttp::ReadTimeout",
     [](ServiceRowTest&) {
         // The call sets a new timeout and returns the old one. The second call therefore both
         // checks the 17 and puts back what was there.
         const int previous = CAppHttp::ReadTimeout(17);
         EXPECT_EQ(CAppHttp::ReadTimeout(previous), 17);
     }},
    {"CAppLineMove and CAppLineMove1",
     [](ServiceRowTest&) {
         CAppLineMove line;
         line.Initialize(2.0f, eng::Point(0, 0), eng::Point(10, 20), 99.0f);
         // Half of the 2 s gives half of the way, 10 of 20. The last argument, 99, sits where the
         // easing moves take their power and has no effect on a straight move.
         EXPECT_NEAR(line.Update(1.0f).y, 10.0f, kEps);
         // Six seconds in total are well past the end, and the result stays on the end point
         // instead of running on.
         EXPECT_NEAR(line.Update(5.0f).x, 10.0f, kEps);
         CAppLineMove1 value;
         value.Initialize(0.5f, 0.0f, 255.0f, 99.0f);
         EXPECT_NEAR(value.Update(0.25f), 127.5f, kEps);
         EXPECT_NEAR(value.Update(1.0f), 255.0f, kEps);
     }},
    {"CAppModalUI2",
     [](ServiceRowTest&) {
         CAppModalUI2* dialog =
             Dialogs().CreateModalUI(CAppModalUI2::kUILoading, CAppModalUI2::kZorderTopmost, false, nullptr);
         ASSERT_NE(dialog, nullptr);
         EXPECT_NE(dialog->GetWidgetByName("image_icon"), nullptr);
         // A name that the layout does not hold gives null, so callers have to check the widget
         // before use.
         EXPECT_EQ(dialog->GetWidgetByName("no_such_widget"), nullptr);
         // Dialogs live in the shared manager, so the rows that create one through it destroy it
         // themselves. A leftover would change the counts and the dimming that other checks read.
         Dialogs().DestroyModalUI(dialog);
     }},
    {"CAppModalUI2::eModalWindowUIType",
     [](ServiceRowTest&) {
         // Type numbers run up to 69; 70 is the count and has no layout, hence the null for it
         // below.
         EXPECT_EQ(CAppModalUI2::kUITypeCount, 70);
         EXPECT_STREQ(CAppModalUI2::LayoutFile(15), "UI/dialog_verify.json");
         EXPECT_STREQ(CAppModalUI2::LayoutFile(36), "UI/battle_continue.json");
         EXPECT_EQ(CAppModalUI2::LayoutFile(70), nullptr);
         // Starts at 1, so type 0 is not asked for a file. For each other type the layout must be
         // present among the test resources, or creating that dialog has nothing to load.
         for (int type = 1; type < CAppModalUI2::kUITypeCount; ++type) {
             EXPECT_TRUE(eng::FileUtils::instance()->isFileExist(CAppModalUI2::LayoutFile(type))) << type;
         }
     }},
    {"CAppModalUI2::SetButtonEnable",
     [](ServiceRowTest&) {
         // Type 15 is given by number through a cast; its layout is UI/dialog_verify.json. The
         // rows on buttons and labels use it because it has a first button, a title and a first
         // text.
         CAppModalUI2* dialog = Dialogs().CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(15),
                                                        CAppModalUI2::kZorderNormal, false, nullptr);
         ASSERT_NE(dialog, nullptr);
         ASSERT_NE(dialog->GetButtonInstance(CAppModalUI2::kButton1), nullptr);
         eng::ui::Button* button = dialog->GetButtonInstance(CAppModalUI2::kButton1);
         dialog->SetButtonEnable(CAppModalUI2::kButton1, false);
         EXPECT_FALSE(button->isEnabled());
         dialog->SetButtonEnable(CAppModalUI2::kButton1, true);
         EXPECT_TRUE(button->isEnabled());
         Dialogs().DestroyModalUI(dialog);
     }},
    {"CAppModalUI2::SetButtonText",
     [](ServiceRowTest&) {
         CAppModalUI2* dialog = Dialogs().CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(15),
                                                        CAppModalUI2::kZorderNormal, false, nullptr);
         ASSERT_NE(dialog, nullptr);
         dialog->SetButtonText(CAppModalUI2::kButton1, "はい");
         // The caption is a widget of its own, apart from the button. The cast gives null for any
         // other kind of widget, so the assertion below checks both the name and the type.
         auto* caption = dynamic_cast<eng::ui::LabelBMFont*>(dialog->GetWidgetByName("text_button_1"));
         ASSERT_NE(caption, nullptr);
         EXPECT_EQ(caption->getStringValue(), "はい");
         Dialogs().DestroyModalUI(dialog);
     }},
    {"CAppModalUI2::SetLabelText, SetLabelVisible",
     [](ServiceRowTest&) {
         CAppModalUI2* dialog = Dialogs().CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(15),
                                                        CAppModalUI2::kZorderNormal, false, nullptr);
         ASSERT_NE(dialog, nullptr);
         EXPECT_STREQ(CAppModalUI2::GetLabelName(CAppModalUI2::kLabelTitle), "text_title");
         EXPECT_STREQ(CAppModalUI2::GetLabelName(CAppModalUI2::kLabel1), "text_1");
         // Label kinds and text numbers do not match: kind 4 is "text_2". Code that computes a
         // kind from a text number has to allow for that.
         EXPECT_STREQ(CAppModalUI2::GetLabelName(static_cast<CAppModalUI2::eLabelKind>(4)), "text_2");
         dialog->SetLabelText(CAppModalUI2::kLabel1, "続けますか");
         ASSERT_NE(dialog->GetLabelInstance(CAppModalUI2::kLabel1), nullptr);
         EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(), "続けますか");
         Dialogs().DestroyModalUI(dialog);
     }},
    {"CAppModalUI2::SetLabelVisible",
     [](ServiceRowTest&) {
         CAppModalUI2* dialog = Dialogs().CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(15),
                                                        CAppModalUI2::kZorderNormal, false, nullptr);
         ASSERT_NE(dialog, nullptr);
         // The label is used three times below, so a layout without a title must stop the row here
         // and not crash it.
         ASSERT_NE(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle), nullptr);
         dialog->SetLabelVisible(CAppModalUI2::kLabelTitle, false);
         EXPECT_FALSE(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle)->isVisible());
         // Switching the label back on shows that hiding keeps it in the dialog and does not
         // remove it.
         dialog->SetLabelVisible(CAppModalUI2::kLabelTitle, true);
         EXPECT_TRUE(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle)->isVisible());
         Dialogs().DestroyModalUI(dialog);
     }},
    {"CAppModalUI2::SetReleaseDelegate",
     [](ServiceRowTest& env) {
         CAppModalUI2* dialog = Dialogs().CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(15),
                                                        CAppModalUI2::kZorderNormal, false, nullptr);
         ASSERT_NE(dialog, nullptr);
         CCounter counter;
         // The dialog is given the address of a local object, so it must be gone before this row
         // returns. DestroyModalUI at the end sees to that.
         dialog->SetReleaseDelegate(CAppModalUI2::kButton1, &counter,
                                    static_cast<eng::SEL_CallFuncO>(&CCounter::OnObject));
         eng::ui::Button* button = dialog->GetButtonInstance(CAppModalUI2::kButton1);
         ASSERT_NE(button, nullptr);
         const eng::Size size = button->getSize();
         // The touch functions take world positions. The middle of the button is worked out in its
         // own space and converted, which keeps the check valid wherever the layout puts the
         // button.
         const eng::Point at = button->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2));
         eng::TouchDispatcher::instance().touchBegan(1, at);
         // Beginning and ending at the same point makes a plain tap: the finger is released inside
         // the button, which is what the release handler waits for.
         eng::TouchDispatcher::instance().touchEnded(1, at);
         env.Step(1);
         EXPECT_EQ(counter.mCount, 1);
         EXPECT_EQ(counter.mLast, button) << "the handler takes the sender";
         Dialogs().DestroyModalUI(dialog);
     }},
    {"CAppModalUIManager::CreateModalUI",
     [](ServiceRowTest&) {
         const unsigned before = Dialogs().Size();
         // Type 36 is the layout UI/battle_continue.json. The new dialog is added at the end of
         // the manager's list, is shown at once and dims the screen behind it.
         CAppModalUI2* dialog = Dialogs().CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(36),
                                                        CAppModalUI2::kZorderNormal, true, nullptr);
         ASSERT_NE(dialog, nullptr);
         EXPECT_EQ(dialog->GetLayoutType(), 36);
         EXPECT_EQ(Dialogs().Size(), before + 1);
         EXPECT_EQ(Dialogs().GetDialogs().back(), dialog);
         EXPECT_TRUE(dialog->IsShow());
         EXPECT_EQ(Dialogs().getOpacity(), CAppModalUIManager::kDimOpacity);
         Dialogs().DestroyModalUI(dialog);
     }},
    {"CAppModalUIManager::DestroyModalUI",
     [](ServiceRowTest&) {
         CAppModalUI2* dialog =
             Dialogs().CreateModalUI(CAppModalUI2::kUINotify, CAppModalUI2::kZorderNormal, false, nullptr);
         ASSERT_NE(dialog, nullptr);
         // Counted with the dialog already open, so that one less is expected however many others
         // there are.
         const unsigned with = Dialogs().Size();
         EXPECT_TRUE(Dialogs().DestroyModalUI(dialog));
         EXPECT_EQ(Dialogs().Size(), with - 1);
         // Null is answered with false and not treated as an error.
         EXPECT_FALSE(Dialogs().DestroyModalUI(nullptr));
         // The screen stays dimmed while another dialog is shown, so the opacity can be checked
         // just when none is left.
         if (Dialogs().Size() == 0) {
             EXPECT_EQ(Dialogs().getOpacity(), 0) << "dimming restored";
         }
     }},
    {"CAppModalUIManager::show",
     [](ServiceRowTest&) {
         CAppModalUI2* dialog = Dialogs().CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(15),
                                                        CAppModalUI2::kZorderNormal, false, nullptr);
         ASSERT_NE(dialog, nullptr);
         // Hiding keeps the dialog alive in the manager but also switches off touch on its
         // buttons, so an unseen button cannot be pressed. Showing it again below brings back
         // both, along with the dimming.
         Dialogs().show(dialog, false, true);
         EXPECT_FALSE(dialog->IsShow());
         EXPECT_FALSE(dialog->IsButtonTouchEnable(CAppModalUI2::kButton1));
         EXPECT_EQ(Dialogs().getOpacity(), 0) << "no shown dialog dims the screen";
         Dialogs().show(dialog, true, true);
         EXPECT_TRUE(dialog->IsShow());
         EXPECT_TRUE(dialog->IsButtonTouchEnable(CAppModalUI2::kButton1));
         EXPECT_EQ(Dialogs().getOpacity(), CAppModalUIManager::kDimOpacity);
         Dialogs().DestroyModalUI(dialog);
     }},
    {"CAppModalUIManager::Size",
     [](ServiceRowTest&) {
         // Taken as a base instead of assuming an empty manager.
         const unsigned before = Dialogs().Size();
         CAppModalUI2* a =
             Dialogs().CreateModalUI(CAppModalUI2::kUINotify, CAppModalUI2::kZorderNormal, false, nullptr);
         // The same type may be open twice. Each call makes its own dialog, and each has to be
         // destroyed by its own pointer.
         CAppModalUI2* b =
             Dialogs().CreateModalUI(CAppModalUI2::kUINotify, CAppModalUI2::kZorderNormal, false, nullptr);
         EXPECT_EQ(Dialogs().Size(), before + 2);
         Dialogs().DestroyModalUI(a);
         Dialogs().DestroyModalUI(b);
         EXPECT_EQ(Dialogs().Size(), before);
     }},
    {"CAppModalWindow",
     [](ServiceRowTest& env) {
         CCounter below;
         struct CBelow : eng::TargetedTouchDelegate {
             int began = 0;
             bool touchBegan(eng::Touch*) override {
                 ++began;
                 // Returning true claims the touch, so a touch that got through would be counted
                 // and kept here.
                 return true;
             }
         } under;
         // Priority 0 lies behind the -9000 that the window gets in init, so the window is asked
         // first and can swallow the touch.
         eng::TouchDispatcher::instance().addTargetedDelegate(&under, 0, true);
         CAppModalWindow* window = CAppModalWindow::create();
         ASSERT_NE(window, nullptr);
         window->IsTouch(true);
         env.Scenes().GetStable()->addChild(window);
         eng::TouchDispatcher::instance().touchBegan(1, eng::Point(10, 10));
         eng::TouchDispatcher::instance().touchEnded(1, eng::Point(10, 10));
         EXPECT_EQ(under.began, 0) << "the window swallows the touch";
         window->removeFromParent();
         // The dispatcher holds a pointer to this local delegate, so it must be taken out before
         // the row ends.
         eng::TouchDispatcher::instance().removeDelegate(&under);
     }},
    {"CAppModalWindow::init",
     [](ServiceRowTest&) {
         CAppModalWindow* window = CAppModalWindow::create();
         ASSERT_NE(window, nullptr);
         // init gives the priority, the one-by-one touch mode, the window-sized area and the
         // swallowing that together block all input below. The update is scheduled here too,
         // before the window has a parent.
         EXPECT_EQ(window->getTouchPriority(), -9000);
         EXPECT_EQ(window->getTouchMode(), eng::Layer::TouchMode::OneByOne);
         EXPECT_EQ(window->getContentSize(), eng::Director::instance().getWinSize());
         EXPECT_TRUE(window->isSwallowsTouches());
         EXPECT_TRUE(eng::Director::instance().getScheduler().isUpdateScheduled(window));
     }},
    {"CAppModalWindow::IsTouch",
     [](ServiceRowTest&) {
         CAppModalWindow* window = CAppModalWindow::create();
         window->IsTouch(false);
         EXPECT_FALSE(window->isTouchEnabled());
         // IsTouch works in both directions, so a window can let touches pass for a while without
         // being removed.
         window->IsTouch(true);
         EXPECT_TRUE(window->isTouchEnabled());
     }},
    {"CAppModalWindow::setModalPriority",
     [](ServiceRowTest& env) {
         CAppModalWindow* first = CAppModalWindow::create();
         CAppModalWindow* second = CAppModalWindow::create();
         first->IsTouch(true);
         second->IsTouch(true);
         env.Scenes().GetStable()->addChild(first);
         env.Scenes().GetStable()->addChild(second);
         // Changed after the window was added, when the dispatcher already knows it. The new value
         // must reach both the window and the dispatcher, as the latter decides the order of
         // delivery.
         first->setModalPriority(-9500);
         EXPECT_EQ(first->getTouchPriority(), -9500);
         EXPECT_EQ(eng::TouchDispatcher::instance().getPriority(first), -9500);
         first->removeFromParent();
         second->removeFromParent();
     }},
    {"CAppMoveTo1",
     [](ServiceRowTest&) {
         CAppMoveTo1 move;
         EXPECT_FALSE(move.IsEnable());
         move.Initialize(10.0f, 0.0f, 20.0f, 5.0f);  // 2 s at speed 10, within the 5 s limit
         EXPECT_TRUE(move.IsEnable());
         EXPECT_NEAR(move.Update(1.0f), 10.0f, kEps);
         EXPECT_NEAR(move.Update(1.0f), 20.0f, kEps);
         // Terminate is needed to switch the move off: reaching the target at 20 does not do it in
         // this check.
         move.Terminate();
         EXPECT_FALSE(move.IsEnable());
     }},
    {"CAppMultiTouchOff::Set",
     [](ServiceRowTest&) {
         // Multi-touch is allowed while no reason against it is set. The camera's reason is
         // cleared first, because it alone would keep multi-touch off and hide the effect of the
         // other two.
         CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagCamera, false);
         EXPECT_TRUE(CAppTool::MultiTouch());
         CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagBattleDialog, true);
         CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagAim, true);
         EXPECT_FALSE(CAppTool::MultiTouch());
         // Two reasons are set, so clearing one is not enough. With a plain on/off switch the
         // closing dialog would turn multi-touch on in the middle of aiming.
         CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagBattleDialog, false);
         EXPECT_FALSE(CAppTool::MultiTouch()) << "reason 2 still holds";
         CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagAim, false);
         EXPECT_TRUE(CAppTool::MultiTouch());
         // Sets the camera's reason again, which this row cleared at its start.
         CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagCamera, true);
         EXPECT_FALSE(CAppTool::MultiTouch());
     }},
    {"CAppObserver::Add",
     [](ServiceRowTest&) {
         CCounter any;
         CCounter fromSender;
         eng::String* sender = eng::String::create("sender");
         // A null sender means any: this handler sees both notifications. The second handler names
         // its sender and sees just the one that comes from that object.
         CAppObserver::Add(&any, static_cast<eng::SEL_CallFuncO>(&CCounter::OnObject), "b1_event", nullptr);
         CAppObserver::Add(&fromSender, static_cast<eng::SEL_CallFuncO>(&CCounter::OnObject), "b1_event",
                           sender);
         CAppObserver::Notification("b1_event", eng::String::create("other"));
         CAppObserver::Notification("b1_event", sender);
         EXPECT_EQ(any.mCount, 2);
         EXPECT_EQ(fromSender.mCount, 1);
         // Both counters are local, so the observer list must forget them before they go out of
         // scope.
         CAppObserver::Remove(&any, "b1_event");
         CAppObserver::Remove(&fromSender, "b1_event");
     }},
    {"CAppObserver::Notification (name, object)",
     [](ServiceRowTest&) {
         CCounter menu;
         CAppObserver::Add(&menu, static_cast<eng::SEL_CallFuncO>(&CCounter::OnObject), "btl_menu", nullptr);
         eng::String* text = eng::String::create("retire");
         CAppObserver::Notification("btl_menu", text);
         EXPECT_EQ(menu.mCount, 1);
         // The very object that was sent arrives, not a copy of its text.
         EXPECT_EQ(menu.mLast, text);
         CAppObserver::Remove(&menu, "btl_menu");
     }},
    {"CAppObserver::Notification (name)",
     [](ServiceRowTest&) {
         CCounter counter;
         // Set to something other than null first, so that the null found below must come from the
         // call and is not simply the initial value.
         counter.mLast = &counter;
         CAppObserver::Add(&counter, static_cast<eng::SEL_CallFuncO>(&CCounter::OnObject), "b1_plain",
                           nullptr);
         CAppObserver::Notification("b1_plain");
         EXPECT_EQ(counter.mCount, 1);
         EXPECT_EQ(counter.mLast, nullptr);
         CAppObserver::Remove(&counter, "b1_plain");
     }},
    {"CAppObserver::Remove",
     [](ServiceRowTest&) {
         CCounter counter;
         CAppObserver::Add(&counter, static_cast<eng::SEL_CallFuncO>(&CCounter::OnObject), "b1_gone",
                           nullptr);
         CAppObserver::Remove(&counter, "b1_gone");
         // The name has no observer left by now. Notifying it is allowed and does nothing.
         CAppObserver::Notification("b1_gone");
         EXPECT_EQ(counter.mCount, 0);
     }},
    {"CAppScrollViewSlider::create",
     [](ServiceRowTest&) {
         eng::ui::Slider* slider = eng::ui::Slider::create();
         eng::ui::ScrollView* view = eng::ui::ScrollView::create();
         view->setSize(eng::Size(100, 100));
         view->setInnerContainerSize(eng::Size(100, 300));
         // The content is 300 high in a view of 100, so the position can move by 200. At -100 that
         // is the middle, or 50 percent; at 0 it is 100 percent.
         view->setInnerContainerPosition(eng::Point(0, -100));
         CAppScrollViewSlider* link = CAppScrollViewSlider::create(slider, view);
         ASSERT_NE(link, nullptr);
         EXPECT_EQ(slider->getPercent(), 50) << "in step from the start";
         // The row takes a reference of its own for the calls below and gives it back at the end.
         link->retain();
         view->setInnerContainerPosition(eng::Point(0, 0));
         // Moving the view does not update the slider in this check; the call to Ajustment brings
         // the two in step.
         link->Ajustment();
         EXPECT_EQ(slider->getPercent(), 100);
         link->release();
     }},
    {"CAppSound::FadeOutBgm",
     [](ServiceRowTest& env) {
         MakeSound(env, "Sound/bgm/b1.mp3");
         CAppSound::PlayBgm("Sound/bgm/b1.mp3", true);
         ASSERT_TRUE(CAppSound::IsPlayBGM());
         CAppSound::FadeOutBgm(1.0f);
         // Half of the one second fade leaves half of the volume. The next update passes the end,
         // at 1.1 s, and there the music is stopped and not just silent.
         CAppSound::Update(0.5f);
         EXPECT_NEAR(eng::AudioEngine::instance().getBackgroundMusicVolume(), 0.5f, 1e-3f);
         CAppSound::Update(0.6f);
         EXPECT_FALSE(CAppSound::IsPlayBGM());
     }},
    {"CAppSound::IsPlayBGM",
     [](ServiceRowTest& env) {
         MakeSound(env, "Sound/bgm/b1.mp3");
         // Starts from silence, whatever was playing before.
         CAppSound::StopBgm(false);
         EXPECT_FALSE(CAppSound::IsPlayBGM());
         CAppSound::PlayBgm("Sound/bgm/b1.mp3", true);
         EXPECT_TRUE(CAppSound::IsPlayBGM());
         CAppSound::StopBgm(false);
     }},
    {"CAppSound::PlayBgm",
     [](ServiceRowTest& env) {
         MakeSound(env, "Sound/bgm/b1.mp3");
         MakeSound(env, "Sound/bgm/b2.mp3");
         // The player keeps this pointer, so the name must live as long as the music may be
         // current. A static pointer to a literal meets that; the buffer of a temporary string
         // would not.
         static const char* const kFirst = "Sound/bgm/b1.mp3";
         CAppSound::PlayBgm(kFirst, true);
         EXPECT_EQ(CAppSound::CurrentBgm(), kFirst) << "the pointer is kept, not copied";
         EXPECT_FLOAT_EQ(eng::AudioEngine::instance().getBackgroundMusicVolume(), 1.0f);
         // With the record emptied, any engine call made by the second PlayBgm would show. Asking
         // for the current music must not start it again from the beginning.
         eng::AudioEngine::instance().clearRecord();
         CAppSound::PlayBgm(kFirst, true);
         EXPECT_TRUE(eng::AudioEngine::instance().getRecord().empty()) << "already current";
         CAppSound::FadeOutBgm(2.0f);
         // A new music ends the running fade. If the fade went on, it would silence and stop the
         // new piece after two seconds.
         CAppSound::PlayBgm("Sound/bgm/b2.mp3", false);
         EXPECT_FALSE(CAppSound::IsFading());
         EXPECT_EQ(eng::AudioEngine::instance().getBackgroundMusicFile(), "Sound/bgm/b2.mp3");
         // The option flag means off: setting it mutes the music. It is saved player data, so it
         // is cleared again below.
         tSaveData::Instance()->SetOptionFlag(tSaveData::kOptionMusic);
         CAppSound::StopBgm(false);
         CAppSound::PlayBgm(kFirst, true);
         EXPECT_FALSE(CAppSound::IsPlayBGM()) << "music switched off";
         tSaveData::Instance()->UnsetOptionFlag(tSaveData::kOptionMusic);
     }},
    {"CAppSound::PlaySE",
     [](ServiceRowTest& env) {
         MakeSound(env, "Sound/se/SE_AIM.mp3");
         EXPECT_NE(CAppSound::PlaySE("Sound/se/SE_AIM.mp3", false), 0u);
         tSaveData::Instance()->SetOptionFlag(tSaveData::kOptionSound);
         // An id of 0 says that nothing was played, here because sound is switched off. Played
         // effects have an id other than 0, which StopSE can use.
         EXPECT_EQ(CAppSound::PlaySE("Sound/se/SE_AIM.mp3", false), 0u);
         tSaveData::Instance()->UnsetOptionFlag(tSaveData::kOptionSound);
     }},
    {"CAppSound::StopBgm",
     [](ServiceRowTest& env) {
         MakeSound(env, "Sound/bgm/b1.mp3");
         CAppSound::PlayBgm("Sound/bgm/b1.mp3", true);
         CAppSound::FadeOutBgm(2.0f);
         // Stopping in the middle of a fade ends the fade as well. It also forgets the current
         // name; PlayBgm ignores a name that is still current, so the same piece could not be
         // started again otherwise.
         CAppSound::StopBgm(true);
         EXPECT_FALSE(CAppSound::IsPlayBGM());
         EXPECT_FALSE(CAppSound::IsFading());
         EXPECT_EQ(CAppSound::CurrentBgm(), nullptr);
     }},
    {"CAppSound::StopSE",
     [](ServiceRowTest& env) {
         MakeSound(env, "Sound/se/SE_LOOP.mp3");
         // A looping effect does not end by itself. Its id has to be kept, as StopSE needs it to
         // end the right one.
         const uint32_t id = CAppSound::PlaySE("Sound/se/SE_LOOP.mp3", true);
         ASSERT_NE(id, 0u);
         EXPECT_EQ(eng::AudioEngine::instance().getPlayingEffects().size(), 1u);
         CAppSound::StopSE(id);
         EXPECT_TRUE(eng::AudioEngine::instance().getPlayingEffects().empty());
     }},
    {"CAppSound::VolumeBGM",
     [](ServiceRowTest&) {
         CAppSound::VolumeBGM(0.25f);
         EXPECT_FLOAT_EQ(eng::AudioEngine::instance().getBackgroundMusicVolume(), 0.25f);
         // The volume belongs to the shared audio engine, so it goes back to full.
         CAppSound::VolumeBGM(1.0f);
     }},
    {"CAppSpeed::IsPauseMode",
     [](ServiceRowTest&) {
         // One name serves as both setter and getter: with an argument it sets, without one it
         // reads.
         CAppSpeed::IsPauseMode(true);
         EXPECT_TRUE(CAppSpeed::IsPauseMode());
         CAppSpeed::IsPauseMode(false);
         EXPECT_FALSE(CAppSpeed::IsPauseMode());
     }},
    {"CAppSpeed::IsSpeedHigh",
     [](ServiceRowTest&) {
         // A speed slightly above 1 still counts as normal, so rounding in a computed speed does
         // not switch on what depends on high speed.
         CAppSpeed::Speed(1.001f);
         EXPECT_FALSE(CAppSpeed::IsSpeedHigh());
         CAppSpeed::Speed(1.5f);
         EXPECT_TRUE(CAppSpeed::IsSpeedHigh());
         CAppSpeed::Speed(1.0f);
     }},
    {"CAppSpeed::IsSpeedZero",
     [](ServiceRowTest&) {
         // Speeds below 0.005 count as standing still; 0.005 itself does not. Comparing with
         // exactly 0 would miss tiny leftovers of a slowdown.
         CAppSpeed::Speed(0.004f);
         EXPECT_TRUE(CAppSpeed::IsSpeedZero());
         CAppSpeed::Speed(0.005f);
         EXPECT_FALSE(CAppSpeed::IsSpeedZero());
         CAppSpeed::Speed(1.0f);
     }},
    {"CAppSpeed::Speed",
     [](ServiceRowTest& env) {
         CAppSpeed::Speed(2.0f);
         env.Step(1);
         // The speed scales the frame time: a frame of 1/60 s counts as 2/60 s. It is set before
         // the step, since the frame time is worked out as the frame runs.
         EXPECT_FLOAT_EQ(CAppTool::dt(), 2.0f / 60.0f);
         CAppSpeed::Speed(1.0f);
     }},
    {"CAppSprite9::Adjustment",
     [](ServiceRowTest&) {
         CAppSprite9* line = CAppSprite9::create("UI/w4.png", eng::Point(0, 0), eng::Point(1, 0));
         ASSERT_NE(line, nullptr);
         // Read from the texture itself, so the expected sizes below follow the picture if it is
         // changed.
         const float h = CAppTool::pTexture("UI/w4.png")->getContentSize().height;
         line->Adjustment(eng::Point(10, 10), eng::Point(10, 110));
         eng::Scale9Sprite* sprite = line->GetSprite();
         // The sprite is as long as the line plus one texture height. For a texture 16 high and
         // this line of 100 that is 116.
         EXPECT_FLOAT_EQ(sprite->getContentSize().height, 100.0f + h);
         // The part that stretches is a band of 2 across the middle of the picture, for a height
         // of 16 from 7 to 9. The two ends outside it keep their shape at any line length.
         EXPECT_FLOAT_EQ(sprite->getCapInsets().origin.y, h / 2.0f - 1.0f);
         EXPECT_FLOAT_EQ(sprite->getCapInsets().size.height, 2.0f);
         EXPECT_EQ(sprite->getPosition(), eng::Point(10, 10));
         EXPECT_NEAR(sprite->getRotation(), 0.0f, kEps) << "90 - 90 degrees for a line straight up";
     }},
    {"CAppSprite9::create",
     [](ServiceRowTest&) {
         CAppSprite9* line = CAppSprite9::create("UI/w4.png", eng::Point(0, 0), eng::Point(50, 0));
         ASSERT_NE(line, nullptr);
         EXPECT_NE(line->GetSprite(), nullptr);
         // A line to the right has the angle 0 and gets a rotation of 90 - 0 = 90, because the
         // picture itself stands upright.
         EXPECT_NEAR(line->GetSprite()->getRotation(), 90.0f, kEps);
         testing_support::LogCapture log;
         EXPECT_EQ(CAppSprite9::create("UI/no_such.png", eng::Point(0, 0), eng::Point(1, 1)), nullptr);
     }},
    {"CAppSprite9::Position",
     [](ServiceRowTest&) {
         CAppSprite9* line = CAppSprite9::create("UI/w4.png", eng::Point(3, 4), eng::Point(30, 40));
         ASSERT_NE(line, nullptr);
         EXPECT_EQ(line->Position(0), eng::Point(3, 4));
         EXPECT_EQ(line->Position(1), eng::Point(30, 40));
         // Index 0 is the start, and other values, such as 7 here, read as the end instead of
         // failing.
         EXPECT_EQ(line->Position(7), eng::Point(30, 40));
     }},
    {"CAppSprite9::setOpacity",
     [](ServiceRowTest&) {
         CAppSprite9* line = CAppSprite9::create("UI/w4.png", eng::Point(0, 0), eng::Point(10, 0));
         ASSERT_NE(line, nullptr);
         line->setOpacity(64);
         // The opacity is passed on to the inner sprite, which is the part that gets drawn.
         EXPECT_EQ(line->GetSprite()->getOpacity(), 64);
     }},
    {"CAppSpriteBezier::Initialize",
     [](ServiceRowTest& env) {
         CAppSpriteBezier bezier;
         bezier.Initialize(eng::Point(0, 0), eng::Point(200, 0), 0.5f);
         ASSERT_NE(bezier.GetAction(), nullptr);
         EXPECT_FLOAT_EQ(bezier.GetAction()->getDuration(), 0.5f);
         eng::Node* node = eng::Node::create();
         env.Scenes().GetStable()->addChild(node);
         node->runAction(bezier.GetAction());
         // The action takes 0.5 s, which is 30 frames. Forty leave some room, and the node must
         // then rest on the end point and not beyond it.
         env.Step(40);
         EXPECT_NEAR(node->getPositionX(), 200.0f, 1e-2f);
         EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-2f);
         node->removeFromParent();
     }},
    {"CAppSpriteEmphasis::Initialize",
     [](ServiceRowTest& env) {
         CAppSpriteEmphasis pop;
         pop.Initialize(0.25f, 0.25f, 2.0f);
         ASSERT_NE(pop.GetAction(), nullptr);
         // The two times add up to the length of the action: 0.25 s up and 0.25 s back.
         EXPECT_FLOAT_EQ(pop.GetAction()->getDuration(), 0.5f);
         eng::Node* node = eng::Node::create();
         env.Scenes().GetStable()->addChild(node);
         node->runAction(pop.GetAction());
         float top = 0.0f;
         for (int i = 0; i < 40; ++i) {
             env.Step(1);
             // The peak lies in the middle of the action, so the scale is sampled in each frame
             // and the largest is kept. It climbs to 2.5 and settles at 2.0, the value given.
             top = std::max(top, node->getScaleX());
         }
         EXPECT_NEAR(top, 2.5f, 1e-3f);
         EXPECT_NEAR(node->getScaleX(), 2.0f, 1e-3f);
         node->removeFromParent();
     }},
    {"CAppTool::createRandTable",
     [](ServiceRowTest&) {
         srand48(7);
         // The count of draws grows over the whole run, so the check uses the difference from
         // here.
         const uint64_t before = CAppTool::RandCount();
         const std::vector<int> table = CAppTool::createRandTable(6, 4, 3, 100);
         ASSERT_EQ(table.size(), 4u);
         // Six values starting at 100 are shuffled and four are taken, so results lie between 100
         // and 105.
         for (int v : table) EXPECT_TRUE(v >= 100 && v < 106) << v;
         // Four swaps with two draws each make eight. The number matters because each draw moves
         // the shared random sequence on, and with it whatever is drawn next from the same seed.
         EXPECT_EQ(CAppTool::RandCount() - before, 2u * (3u + 1u)) << "min(60, 3) + 1 swaps of two draws";
     }},
    {"CAppTool::dt",
     [](ServiceRowTest& env) {
         env.Step(1);
         EXPECT_FLOAT_EQ(CAppTool::dt(), 1.0f / 60.0f);
         // At normal speed the value equals the engine's own frame time.
         EXPECT_FLOAT_EQ(CAppTool::dt(), eng::Director::instance().getDeltaTime());
     }},
    {"CAppTool::FillBit",
     [](ServiceRowTest&) {
         EXPECT_EQ(CAppTool::FillBit(0), 0u);
         EXPECT_EQ(CAppTool::FillBit(6), 0x3Fu);
         // Thirty-two is the special case: shifting a 32-bit value by 32 is undefined in C++, so
         // the full mask cannot come from the usual shift and subtract.
         EXPECT_EQ(CAppTool::FillBit(32), 0xFFFFFFFFu);
     }},
    {"CAppTool::FillMask",
     [](ServiceRowTest&) {
         EXPECT_EQ(CAppTool::FillMask(6), 0x3Fu);
         // Each byte is a count of its own and becomes that many low bits in the same byte: 2
         // gives 0x03 and 1 gives 0x01. The 0x0F gives 0x7F, seven bits and not fifteen, so it
         // does not spill into the next byte.
         EXPECT_EQ(CAppTool::FillMask(0x0F0102u), 0x7F0103u);
     }},
    {"CAppTool::IsBit",
     [](ServiceRowTest&) {
         // Bits are numbered across the words: 63 is the top bit of the second word, and 32 is its
         // lowest bit, which is not set.
         const uint32_t words[2] = {0x1u, 0x80000000u};
         EXPECT_TRUE(CAppTool::IsBit(words, 0, 64));
         EXPECT_TRUE(CAppTool::IsBit(words, 63, 64));
         EXPECT_FALSE(CAppTool::IsBit(words, 32, 64));
     }},
    {"CAppTool::Normalize",
     [](ServiceRowTest&) {
         // The vector (3, 4) has length 5, which gives 0.6 and 0.8.
         const eng::Point unit = CAppTool::Normalize(eng::Point(3, 4));
         EXPECT_NEAR(unit.x, 0.6f, kEps);
         EXPECT_NEAR(unit.y, 0.8f, kEps);
     }},
    {"CAppTool::NumBit",
     [](ServiceRowTest&) {
         EXPECT_EQ(CAppTool::NumBit(0), 0);
         EXPECT_EQ(CAppTool::NumBit(0xF0F0u), 8);
         // All 32 bits set includes the sign bit of a signed reading, so it is checked on its own.
         EXPECT_EQ(CAppTool::NumBit(0xFFFFFFFFu), 32);
     }},
    {"CAppTool::OnBit",
     [](ServiceRowTest&) {
         uint32_t words[2] = {};
         CAppTool::OnBit(words, 33, 0);  // the count is not used
         EXPECT_EQ(words[0], 0u);
         // Bit 33 is bit 1 of the second word, so that word becomes 2 and the first is left alone.
         EXPECT_EQ(words[1], 2u);
     }},
    {"CAppTool::PrintHierarchy",
     [](ServiceRowTest&) {
         testing_support::LogCapture log;
         eng::Node* parent = eng::Node::create();
         eng::Node* child = eng::Node::create();
         parent->addChild(child);
         CAppTool::PrintHierarchy(child);
         CAppTool::PrintHierarchy(nullptr);
         // The call writes nothing to the log, neither for a node with a parent nor for null.
         EXPECT_TRUE(log.GetLines().empty());
     }},
    {"CAppTool::pTexture",
     [](ServiceRowTest&) {
         eng::Texture2D* texture = CAppTool::pTexture("UI/w4.png");
         ASSERT_NE(texture, nullptr);
         EXPECT_EQ(CAppTool::pTexture("UI/w4.png"), texture) << "found in the cache";
         // The cache key is the path as given, so another spelling of the same file would not find
         // this entry.
         EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/w4.png"), texture);
         testing_support::LogCapture log;
         EXPECT_EQ(CAppTool::pTexture("UI/no_such.png"), nullptr);
     }},
    {"CAppTool::pWidget",
     [](ServiceRowTest&) {
         eng::ui::Widget* centred = CAppTool::pWidget("UI/dialog_verify.json", CAppTool::kResolutionCenter);
         ASSERT_NE(centred, nullptr);
         // The widget is shifted by the offset for the chosen alignment. The value is asked for
         // and not written as a number, because it depends on the window.
         EXPECT_FLOAT_EQ(centred->getPositionX(),
                         CAppTool::WidgetResolutionOffsetX(CAppTool::kResolutionCenter));
         testing_support::LogCapture log;
         // A missing layout file gives null, so callers check the result before they add the
         // widget.
         EXPECT_EQ(CAppTool::pWidget("UI/no_such.json", CAppTool::kResolutionCenter), nullptr);
     }},
    {"CAppTool::Rand",
     [](ServiceRowTest&) {
         srand48(11);
         const long first = lrand48();
         // Seeding again with the same value makes Rand repeat the number that lrand48 has just
         // returned, so the scaling can be checked exactly.
         srand48(11);
         const uint64_t before = CAppTool::RandCount();
         EXPECT_FLOAT_EQ(CAppTool::Rand(), static_cast<float>(first) / 2147483648.0f);
         EXPECT_EQ(CAppTool::RandCount(), before + 1);
         for (int i = 0; i < 1000; ++i) {
             const float r = CAppTool::Rand();
             // The upper end 1.0 has to be allowed. lrand48 can return 2147483647, which rounds to
             // 2147483648 as a float, and the division then gives exactly 1.
             EXPECT_TRUE(r >= 0.0f && r <= 1.0f);
         }
     }},
    {"CAppTool::RandAreaI",
     [](ServiceRowTest&) {
         srand48(3);
         int tops = 0;
         for (int i = 0; i < 2000; ++i) {
             const int v = CAppTool::RandAreaI(2, 5);
             EXPECT_TRUE(v >= 2 && v <= 5);
             if (v == 5) ++tops;
         }
         // In practice the range 2 to 5 gives 2, 3 or 4. Code that relies on this call for an even
         // choice must not count on the upper bound.
         EXPECT_EQ(tops, 0) << "the top value is practically never drawn";
         EXPECT_EQ(CAppTool::RandAreaI(4, 4), 4);
     }},
    {"CAppTool::RandArray",
     [](ServiceRowTest&) {
         uint8_t bytes[5] = {1, 2, 3, 4, 5};
         srand48(5);
         const uint64_t before = CAppTool::RandCount();
         CAppTool::RandArray(bytes, 5, 10);
         // Ten swaps cost two draws each. The sorted comparison then shows that the shuffle moves
         // the values without losing or doubling any.
         EXPECT_EQ(CAppTool::RandCount() - before, 20u);
         std::vector<uint8_t> sorted(bytes, bytes + 5);
         std::sort(sorted.begin(), sorted.end());
         EXPECT_EQ(sorted, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
         uint8_t one[1] = {9};
         // A single element has nothing to swap with and has to come through unchanged.
         CAppTool::RandArray(one, 1, 10);
         EXPECT_EQ(one[0], 9);
     }},
    {"CAppTool::RandBitIndex",
     [](ServiceRowTest&) {
         EXPECT_EQ(CAppTool::RandBitIndex(0, 32), -1);
         // Bit 8 is the ninth bit and so lies outside the eight that are looked at; the answer is
         // the same as for no bit at all.
         EXPECT_EQ(CAppTool::RandBitIndex(0x100u, 8), -1) << "only the n low bits count";
         srand48(9);
         for (int i = 0; i < 500; ++i) {
             const int index = CAppTool::RandBitIndex(0x16u, 8);  // bits 1, 2 and 4
             // With bits 1, 2 and 4 set, bit 4 does not come up in 500 draws: the highest set bit
             // is left out when there are several.
             EXPECT_TRUE(index == 1 || index == 2) << "never the highest of several: " << index;
         }
         // A single set bit is still found, although it is then the highest one.
         EXPECT_EQ(CAppTool::RandBitIndex(0x10u, 8), 4);
     }},
    {"CAppTool::RandRate100",
     [](ServiceRowTest&) {
         srand48(13);
         int hits = 0;
         for (int i = 0; i < 4000; ++i) hits += CAppTool::RandRate100(25.0f) ? 1 : 0;
         // About 1000 hits are expected of 4000. The tolerance of 0.03 is 120 hits, more than four
         // standard deviations, and the seed makes the result repeatable.
         EXPECT_NEAR(hits / 4000.0, 0.25, 0.03);
         // A rate of 0 must not hit, even if the number drawn is 0.
         EXPECT_FALSE(CAppTool::RandRate100(0.0f));
     }},
    {"CAppTool::RandRate100i",
     [](ServiceRowTest&) {
         const uint64_t before = CAppTool::RandCount();
         EXPECT_TRUE(CAppTool::RandRate100i(100));
         // Rates over 100 count as certain and negative ones as impossible, so callers may add
         // bonuses without limiting the sum first.
         EXPECT_TRUE(CAppTool::RandRate100i(250));
         EXPECT_FALSE(CAppTool::RandRate100i(0));
         EXPECT_FALSE(CAppTool::RandRate100i(-3));
         EXPECT_EQ(CAppTool::RandCount(), before) << "the sure answers draw nothing";
     }},
    {"CAppTool::RectCenter, WinCenter, FrameSec",
     [](ServiceRowTest&) {
         // Origin plus half the size: 10 + 15 and 20 + 20.
         EXPECT_EQ(CAppTool::RectCenter(eng::Rect(10, 20, 30, 40)), eng::Point(25, 40));
         // Half of the test window of 1136 by 640.
         EXPECT_EQ(CAppTool::WinCenter(), eng::Point(568, 320));
         EXPECT_FLOAT_EQ(CAppTool::FrameSec(), 1.0f / 60.0f);
     }},
    {"CAppTool::RectMerge",
     [](ServiceRowTest&) {
         eng::Rect r(0, 0, 10, 10);
         CAppTool::RectMerge(r, eng::Rect(20, -5, 0, 0));
         // Horizontally 0 to 10 grows to 20, vertically the lower edge drops to -5, which makes
         // the height 10 + 5 = 15. Merging an unset rectangle at the origin would therefore pull
         // the result there.
         EXPECT_EQ(r, eng::Rect(0, -5, 20, 15)) << "a rectangle of size 0 still adds its origin";
     }},
    {"CAppTool::Reflect",
     [](ServiceRowTest&) {
         // The vector (2, -2) bounces to (2, 2) and is returned with length 1, so the speed is
         // lost and the caller has to apply it again. The length of the normal, 5 here, has no
         // influence.
         const eng::Point v = CAppTool::Reflect(eng::Point(2, -2), eng::Point(0, 5));
         EXPECT_NEAR(v.x, std::sqrt(0.5f), kEps);
         EXPECT_NEAR(v.y, std::sqrt(0.5f), kEps);
     }},
    {"CAppTool::ReleaseTexture",
     [](ServiceRowTest&) {
         eng::Texture2D* texture = CAppTool::pTexture("UI/wipe.png");
         ASSERT_NE(texture, nullptr);
         // Takes the address of the pointer so that it can clear it. The texture leaves the cache
         // too, so the next request for this path loads it afresh.
         CAppTool::ReleaseTexture(&texture);
         EXPECT_EQ(texture, nullptr);
         EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/wipe.png"), nullptr);
         // A null address is accepted and does nothing.
         CAppTool::ReleaseTexture(nullptr);
     }},
    {"CAppTool::Rotate",
     [](ServiceRowTest&) {
         // This one takes degrees: up, (0, 1), turns to the right, (1, 0).
         const eng::Point v = CAppTool::Rotate(eng::Point(0, 1), 90.0f);
         EXPECT_NEAR(v.x, 1.0f, kEps) << "clockwise";
         EXPECT_NEAR(v.y, 0.0f, kEps);
     }},
    {"CAppTool::RotateD",
     [](ServiceRowTest&) {
         // This one takes radians, a quarter turn here. It turns clockwise as well: right becomes
         // down. Mixing up the two would give wrong angles without an error.
         const eng::Point v = CAppTool::RotateD(eng::Point(1, 0), 3.14159265f / 2.0f);
         EXPECT_NEAR(v.x, 0.0f, kEps);
         EXPECT_NEAR(v.y, -1.0f, kEps);
     }},
    {"CAppTool::SingleTouchModeOnce",
     [](ServiceRowTest&) {
         // The setting changes what the next MultiTouch(false) selects, touch mode 2 in place of
         // 1, so it has to be made before that call.
         CAppTool::SingleTouchModeOnce(true);
         CAppTool::MultiTouch(false);
         EXPECT_EQ(eng::TouchDispatcher::instance().getTouchMode(), 2);
         // Cleared and applied once more, which brings the usual single-touch mode 1 back.
         CAppTool::SingleTouchModeOnce(false);
         CAppTool::MultiTouch(false);
         EXPECT_EQ(eng::TouchDispatcher::instance().getTouchMode(), 1);
     }},
    {"CAppTool::toLocal (node, world rectangle)",
     [](ServiceRowTest&) {
         eng::Node* node = eng::Node::create();
         node->setPosition(eng::Point(100, 50));
         // The origin is moved into the node's space, 110 - 100 and 60 - 50. The size is passed
         // through.
         EXPECT_EQ(CAppTool::toLocal(node, eng::Rect(110, 60, 7, 8)), eng::Rect(10, 10, 7, 8));
     }},
    {"CAppTool::toWorld, CAppTool::toLocal",
     [](ServiceRowTest&) {
         eng::Node* parent = eng::Node::create();
         parent->setPosition(eng::Point(100, 0));
         eng::Node* node = eng::Node::create();
         node->setPosition(eng::Point(0, 50));
         node->setScale(2.0f);
         parent->addChild(node);
         // The corner (1, 1) is doubled to (2, 2) and moved by (100, 50), giving (102, 52). The
         // size stays 3 by 3 in spite of the scale, so a caller with a scaled node must scale the
         // size itself.
         EXPECT_EQ(CAppTool::toWorld(node, eng::Rect(1, 1, 3, 3)), eng::Rect(102, 52, 3, 3));
         EXPECT_EQ(CAppTool::toLocal(node, eng::Point(102, 52)), eng::Point(1, 1));
     }},
    {"CAppTool::toWorld (node, point), CAppTool::toNode (node, node)",
     [](ServiceRowTest&) {
         eng::Node* root = eng::Node::create();
         eng::Node* a = eng::Node::create();
         eng::Node* b = eng::Node::create();
         a->setPosition(eng::Point(10, 10));
         b->setPosition(eng::Point(-5, 0));
         root->addChild(a);
         root->addChild(b);
         EXPECT_EQ(CAppTool::toWorld(a, eng::Point(1, 2)), eng::Point(11, 12));
         // Gives the place of the first node as seen from the second: 10 - (-5) = 15 and 10 - 0 =
         // 10.
         EXPECT_EQ(CAppTool::toNode(a, b), eng::Point(15, 10));
     }},
    {"CAppTool::WinCenter, WinCenterLeft, WinCenterRight",
     [](ServiceRowTest&) {
         EXPECT_EQ(CAppTool::WinCenter(), eng::Point(568, 320));
         EXPECT_EQ(CAppTool::WinCenterLeft(), eng::Point(0, 320));
         EXPECT_EQ(CAppTool::WinCenterRight(), eng::Point(1136, 320));
     }},
    {"CAppUIUtil::AjustmentParagraph",
     [](ServiceRowTest&) {
         eng::ui::ScrollView* view = eng::ui::ScrollView::create();
         // Three items of 30 fit side by side in the width of 110, so seven items need three rows.
         view->setSize(eng::Size(110, 10));
         for (int i = 0; i < 7; ++i) {
             eng::ui::Panel* item = eng::ui::Panel::create();
             item->setSize(eng::Size(30, 20));
             item->setPositionX(5);
             view->addChild(item);
         }
         EXPECT_EQ(CAppUIUtil::AjustmentParagraph(view), (std::pair<unsigned, unsigned>(3, 3)));
         // Three rows of 20 and the margin of 5 make 65, which replaces the view's own height of
         // 10 for the scrolled content.
         EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 65.0f);
         // The fourth item starts the second row. Rows are laid from the top, so it sits at 65
         // less two rows of 20, which is 25.
         EXPECT_EQ(view->getWidgetChildren()[3]->getPosition(), eng::Point(5, 25));
     }},
    {"CCClipNode",
     [](ServiceRowTest&) {
         CCClipNode* clip = CCClipNode::create();
         ASSERT_NE(clip, nullptr);
         // A new node does not clip until it is told to, even if it has a view size.
         EXPECT_FALSE(clip->isClip());
         clip->setClip(true);
         clip->setViewSize(eng::Rect(10, 10, 100, 50));
         eng::Node* parent = eng::Node::create();
         parent->setScale(2.0f);
         parent->addChild(clip);
         clip->setPosition(eng::Point(5, 0));
         EXPECT_TRUE(clip->isClip());
         // The position 5 is added to the view's 10 and the parent's scale doubles the result: 30
         // and 20. Here the size is scaled too, 200 by 100, unlike in CAppTool::toWorld.
         EXPECT_EQ(clip->getViewRect(), eng::Rect(30, 20, 200, 100));
     }},
    {"CCNodeBackup::CCNodeBackup",
     [](ServiceRowTest&) {
         eng::Node* node = eng::Node::create();
         node->setPosition(eng::Point(1, 2));
         node->setScale(3.0f);
         node->setRotation(40.0f);
         node->setAnchorPoint(eng::Point(0.25f, 0.75f));
         {
             // The backup works by scope: it saves when constructed and writes back when the block
             // ends. It has to be a named object, as an unnamed one would restore at once and undo
             // nothing.
             CCNodeBackup backup(node, CCNodeBackup::kAll);
             node->setPosition(eng::Point(9, 9));
             node->setScale(1.0f);
             node->setRotation(0.0f);
             node->setAnchorPoint(eng::Point(0, 0));
             node->setVisible(false);
         }
         EXPECT_EQ(node->getPosition(), eng::Point(1, 2));
         EXPECT_FLOAT_EQ(node->getScale(), 3.0f);
         EXPECT_FLOAT_EQ(node->getRotation(), 40.0f);
         EXPECT_EQ(node->getAnchorPoint(), eng::Point(0.25f, 0.75f));
         EXPECT_TRUE(node->isVisible());
     }},
    {"CCNodeBackup::~CCNodeBackup",
     [](ServiceRowTest&) {
         eng::Node* node = eng::Node::create();
         node->setPosition(eng::Point(1, 2));
         node->setTag(5);
         {
             // The flags are joined to choose what is saved. Changes to anything else outlive the
             // block.
             CCNodeBackup backup(node, CCNodeBackup::kScale | CCNodeBackup::kVisible);
             node->setPosition(eng::Point(9, 9));
             node->setScale(4.0f);
             node->setVisible(false);
             node->setTag(6);
         }
         EXPECT_EQ(node->getPosition(), eng::Point(9, 9)) << "position not chosen";
         // Back to 1, the scale a new node has.
         EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
         EXPECT_TRUE(node->isVisible());
         EXPECT_EQ(node->getTag(), 6) << "the tag is not saved";
     }},
    {"CFacebookAuth::CFacebookAuth",
     [](ServiceRowTest& env) {
         std::string address = "http://127.0.0.1/fb";
         std::string token = "T1";
         CFacebookAuth job(address.c_str(), token.c_str());
         // The source texts are overwritten after construction. Had the job kept the pointers, the
         // address built in Update would show the changed texts.
         address = "changed";
         token = "changed";
         EXPECT_FALSE(job.IsProcesse());
         EXPECT_EQ(job.GetResult(), 0);
         job.StartOAuth();
         // The browser is opened by the first Update, not by StartOAuth. The token is added to the
         // address as the parameter "preparetoken".
         job.Update();
         EXPECT_EQ(env.Java().countCalls("startFacebookAuthBrowser"), 1u);
         EXPECT_EQ(env.Java().getCallTexts().back(),
                   "startFacebookAuthBrowser(\"http://127.0.0.1/fb?preparetoken=T1\")")
             << "both texts were copied";
     }},
    {"CFacebookAuth::GetResult",
     [](ServiceRowTest& env) {
         env.Java().setAnswer("FacebookGetResult", int32_t{1});
         CFacebookAuth job("http://127.0.0.1/fb", "T");
         job.StartOAuth();
         PollUntilIdle(job, 20);
         EXPECT_EQ(job.GetResult(), 1);
     }},
    {"CFacebookAuth::IsProcesse",
     [](ServiceRowTest& env) {
         // An answer of 0 means that the login is not finished, so the job stays busy.
         env.Java().setAnswer("FacebookGetResult", int32_t{0});
         CFacebookAuth job("http://127.0.0.1/fb", "T");
         EXPECT_FALSE(job.IsProcesse());
         job.StartOAuth();
         EXPECT_TRUE(job.IsProcesse());
         job.Update();
         EXPECT_TRUE(job.IsProcesse()) << "waiting for the answer";
     }},
    {"CFacebookAuth::StartOAuth",
     [](ServiceRowTest&) {
         CFacebookAuth job("http://127.0.0.1/fb", "T");
         job.StartOAuth();
         // Starting just arms the job. A job that is started but not updated would stay in this
         // state.
         EXPECT_EQ(job.GetState(), CFacebookAuth::kStateStart);
     }},
    {"CFacebookAuth::Update",
     [](ServiceRowTest& env) {
         env.Java().setAnswer("FacebookGetResult", int32_t{2});
         CFacebookAuth job("http://127.0.0.1/fb", "T");
         job.StartOAuth();
         job.Update();
         EXPECT_EQ(job.GetState(), CFacebookAuth::kStateWait);
         // Polling asks for the result several times if need be, but the browser must be opened
         // just once, as the count below checks.
         PollUntilIdle(job, 20);
         EXPECT_FALSE(job.IsProcesse());
         EXPECT_EQ(job.GetResult(), 2) << "2 (failure) is a result too";
         EXPECT_EQ(env.Java().countCalls("startFacebookAuthBrowser"), 1u);
     }},
    {"CFacebookAuth::~CFacebookAuth",
     [](ServiceRowTest&) {
         auto job = std::make_unique<CFacebookAuth>("http://127.0.0.1/fb", "T");
         job->StartOAuth();
         // Destroyed while a login is still under way, which has to be allowed at any point.
         job.reset();  // the sanitizers see the texts freed
         SUCCEED();
     }},
    {"CFade::Fade",
     [](ServiceRowTest& env) {
         CFadeST* fade = CFadeST::mpInstance;
         ASSERT_NE(fade, nullptr);
         int ends = 0;
         // A cover of 0.2 s takes 12 frames, so the 30 frames below see it finished and its end
         // action run.
         fade->Fade(CFade::kColorBlack, CFade::kFadeCover, 0.2f, eng::CallFunc::create([&ends] { ++ends; }));
         EXPECT_TRUE(fade->IsBusy());
         int dropped = 0;
         // Sent while the cover still moves. A caller that waits for its end action would wait
         // forever here, which is why IsBusy should be asked first.
         fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, 0.2f,
                    eng::CallFunc::create([&dropped] { ++dropped; }));
         env.Step(30);
         EXPECT_EQ(ends, 1);
         EXPECT_EQ(dropped, 0) << "a request while the wipe moves is dropped with its end action";
         // At rest the request is taken. The time is shorter than a frame, so two frames are
         // enough to finish and run the end action.
         fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, 0.01f,
                    eng::CallFunc::create([&ends] { ++ends; }));
         env.Step(2);
         EXPECT_EQ(ends, 2);
         EXPECT_FALSE(fade->IsFadeOut());
     }},
    {"CFade::IsBusy",
     [](ServiceRowTest& env) {
         CFadeST* fade = CFadeST::mpInstance;
         EXPECT_FALSE(fade->IsBusy());
         fade->Fade(CFade::kColorBlack, CFade::kFadeCover, 0.2f, nullptr);
         EXPECT_TRUE(fade->IsBusy());
         // Thirty frames are far more than the 12 of the wipe, so the check looks at the rest
         // state after it.
         env.Step(30);
         EXPECT_FALSE(fade->IsBusy()) << "covered: at rest";
         fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, 0.2f, nullptr);
         EXPECT_TRUE(fade->IsBusy());
         env.Step(30);
         EXPECT_FALSE(fade->IsBusy());
     }},
    {"CFade::IsFadeOut",
     [](ServiceRowTest& env) {
         CFadeST* fade = CFadeST::mpInstance;
         EXPECT_FALSE(fade->IsFadeOut());
         fade->Fade(CFade::kColorBlack, CFade::kFadeCover, 0.2f, nullptr);
         env.Step(30);
         EXPECT_TRUE(fade->IsFadeOut()) << "covered";
         fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, 0.2f, nullptr);
         // True as long as any of the screen may be covered, also while it opens. IsBusy differs:
         // it is false once the screen is covered and at rest.
         EXPECT_TRUE(fade->IsFadeOut()) << "moving";
         env.Step(30);
         EXPECT_FALSE(fade->IsFadeOut());
     }},
    {"CFade::kDefaultTime", [](ServiceRowTest&) { EXPECT_FLOAT_EQ(CFade::kDefaultTime, 0.5f); }},
    {"CFadeST",
     [](ServiceRowTest& env) {
         ASSERT_NE(CFadeST::mpInstance, nullptr);
         // It hangs on the stable node and not on a scene, so it outlives the scene changes that
         // it hides.
         EXPECT_EQ(CFadeST::mpInstance->getParent(), env.Scenes().GetStable());
         CFade* base = CFadeST::mpInstance;
         EXPECT_FALSE(base->IsBusy());
     }},
    {"CGameTool::BattleData::AddIslandTreasure",
     [](ServiceRowTest& env) {
         CGameTool::BattleData::Begin();
         CGameTool::BattleData::AddIslandTreasure(1, 3);
         CGameTool::BattleData::AddIslandTreasure(0, 31);
         // The first argument picks the word and the second the bit. Bit 31 is the last that fits,
         // and 32 is ignored instead of wrapping round to bit 0.
         CGameTool::BattleData::AddIslandTreasure(0, 32);
         EXPECT_EQ(env.User().mQuestGame.mIslandTreasureBit[1], 8u);
         EXPECT_EQ(env.User().mQuestGame.mIslandTreasureBit[0], 0x80000000u);
     }},
    {"CGameTool::BattleData::AddScratchMoney",
     [](ServiceRowTest& env) {
         CGameTool::BattleData::Begin();
         CGameTool::BattleData::AddScratchMoney(7);
         CGameTool::BattleData::AddScratchMoney(7);
         // Index 7 is counted twice, and a call with 8 changes nothing there.
         CGameTool::BattleData::AddScratchMoney(8);
         EXPECT_EQ(env.User().mQuestGame.mScratchMoneyNum[7], 2u);
     }},
    {"CGameTool::BattleData::AddScratchTreasure",
     [](ServiceRowTest& env) {
         CGameTool::BattleData::Begin();
         CGameTool::BattleData::AddScratchTreasure(0);
         CGameTool::BattleData::AddScratchTreasure(9);
         EXPECT_EQ(env.User().mQuestGame.mScratchBoxNum[0], 1u);
         uint32_t total = 0;
         // Adding up all the counters shows that index 9 was dropped and did not land in another
         // one.
         for (uint32_t n : env.User().mQuestGame.mScratchBoxNum) total += n;
         EXPECT_EQ(total, 1u);
     }},
    {"CGameTool::BattleData::AddStar",
     [](ServiceRowTest&) {
         CGameTool::BattleData::Begin();
         // Each call adds one star whatever its argument is; 5 and 0 make two stars, not five.
         CGameTool::BattleData::AddStar(5);
         CGameTool::BattleData::AddStar(0);
         EXPECT_EQ(CGameTool::BattleData::NumStar(), 2);
     }},
    {"CGameTool::BattleData::Begin",
     [](ServiceRowTest& env) {
         // The state of an earlier battle is filled in first, so that each zero checked below is
         // the work of Begin.
         tQuestGameData& session = env.User().mQuestGame;
         session.mIslandMoney = 40;
         session.mIslandTreasureBit = {1, 2};
         session.mIsAllStar = true;
         tBattleTemp::Instance()->mStarNum = 3;
         tBattleTemp::Instance()->mIsContinue = 1;
         tBattleTemp::Instance()->mRemainHpRate = 0.5f;
         // Level and experience are copied by Begin for the comparison after the battle, so they
         // must be right before it is called.
         env.User().mStatus.mLevel = 12;
         env.User().mStatus.mExp = 3400;
         CGameTool::BattleData::Begin();
         EXPECT_EQ(session.mIslandMoney, 0);
         EXPECT_EQ(session.mIslandTreasureBit[1], 0u);
         EXPECT_FALSE(session.mIsAllStar);
         // Here -1 stands for "not known yet", since 0 would mean that no star is missing.
         EXPECT_EQ(session.mMissingStar, -1);
         EXPECT_EQ(tBattleTemp::Instance()->mStarNum, 0);
         EXPECT_EQ(tBattleTemp::Instance()->mIsContinue, 0);
         EXPECT_EQ(tBattleTemp::Instance()->mRemainHpRate, 0.0f);
         EXPECT_EQ(CGameTool::BattleData::BeforeLevel(), 12);
         EXPECT_EQ(CGameTool::BattleData::BeforeExp(), 3400);
     }},
    {"CGameTool::BattleData::End",
     [](ServiceRowTest& env) {
         // MaxStar needs the whole chain from map to quest to enemy. The map must be ranked and
         // list the quest, and the quest names the enemy of each wave.
         env.Load(eMasterTable::kMap,
                  R"([{"id":"mp0001","ranked":1,"questId":["qu00001"],"questMaxRank":[2]}])");
         env.Load(eMasterTable::kQuest, R"([{"id":"qu00001","waveEnemyId":["en0001","en0001","en0001"]}])");
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001","type":1}])");
         // In the tutorial the most stars possible are 0, which would leave this row with nothing
         // to earn.
         env.User().mStatus.mIsTutorial = false;
         tQuestGameData& session = env.User().mQuestGame;
         session.mMapId = "mp0001";
         session.mQuestId = "qu00001";
         session.mRank = 0;
         CGameTool::BattleData::Begin();
         const int32_t max = CGameTool::BattleData::MaxStar();
         // Collects exactly as many stars as there are, so that End finds none missing.
         for (int32_t i = 0; i < max; ++i) CGameTool::BattleData::AddStar(0);
         EXPECT_EQ(CGameTool::BattleData::End(), max);
         EXPECT_EQ(session.mIsAllStar, max > 0);
         // End writes the outcome into the session. With no stars to earn the missing count keeps
         // the -1 from Begin.
         EXPECT_EQ(session.mMissingStar, max > 0 ? 0 : -1);
     }},
    {"CGameTool::BattleData::IslandMoney",
     [](ServiceRowTest& env) {
         env.User().mQuestGame.mIslandMoney = 123;
         EXPECT_EQ(CGameTool::BattleData::IslandMoney(), 123);
     }},
    {"CGameTool::BattleData::LandTreasureBox",
     [](ServiceRowTest& env) {
         tQuestGameData& session = env.User().mQuestGame;
         // The storage has the group first and the index second, while the call takes them the
         // other way round: (9, 1) reads [1][9].
         session.mIslandBox[1][9] = 5;
         EXPECT_EQ(CGameTool::BattleData::LandTreasureBox(9, 1), 5);
         EXPECT_EQ(CGameTool::BattleData::LandTreasureBox(10, 1), 0);
         // Values outside the table, index 10 or group 2, answer 0 and do not read beyond it.
         EXPECT_EQ(CGameTool::BattleData::LandTreasureBox(0, 2), 0);
     }},
    {"CGameTool::BattleData::MaxStar",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kMap, R"([{"id":"mp0001","ranked":1,"questId":["qu00001"],"questMaxRank":[2],
                                           "sixthQuestId":"qu00009"}])");
         env.Load(eMasterTable::kQuest, R"([{"id":"qu00001","waveEnemyId":["en0001","en0001"]},
                                             {"id":"qu00009","waveEnemyId":["en0001"]}])");
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001","type":1}])");
         tQuestGameData& session = env.User().mQuestGame;
         session.mMapId = "mp0001";
         session.mQuestId = "qu00009";
         // The quest named in "sixthQuestId" gives no stars, although it has a wave of its own.
         EXPECT_EQ(CGameTool::BattleData::MaxStar(), 0) << "the map's named quest";
         session.mQuestId = "qu00001";
         env.User().mStatus.mIsTutorial = true;
         EXPECT_EQ(CGameTool::BattleData::MaxStar(), 0) << "the tutorial";
         env.User().mStatus.mIsTutorial = false;
         EXPECT_GT(CGameTool::BattleData::MaxStar(), 0);
     }},
    {"CGameTool::BattleData::NumBox",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kQuest, R"([{"id":"qu00001","waveEnemyId":["en0001","en0001","en0001"]}])");
         tQuestGameData& session = env.User().mQuestGame;
         session.mQuestId = "qu00001";
         CGameTool::BattleData::Begin();
         // Filled in after Begin, so that its reset cannot touch the numbers.
         session.mEnemyBoxNum = {1, 0, 2, 0, 0, 0, 0, 0};
         EXPECT_EQ(CGameTool::BattleData::NumBox(0, true), 1);
         // With -1 all rounds are taken together. The answer is 2, as many as there are entries
         // with boxes, and not the sum 1 + 0 + 2. A box from a scratch cell adds one more below.
         EXPECT_EQ(CGameTool::BattleData::NumBox(-1, true), 2);
         CGameTool::BattleData::AddScratchTreasure(3);
         EXPECT_EQ(CGameTool::BattleData::NumBox(-1, true), 3);
     }},
    {"CGameTool::BattleData::NumStar",
     [](ServiceRowTest&) {
         CGameTool::BattleData::Begin();
         EXPECT_EQ(CGameTool::BattleData::NumStar(), 0);
         CGameTool::BattleData::AddStar(1);
         EXPECT_EQ(CGameTool::BattleData::NumStar(), 1);
     }},
    {"CGameTool::BattleData::RoundBox",
     [](ServiceRowTest& env) {
         env.User().mQuestGame.mEnemyBoxNum[7] = 4;
         EXPECT_EQ(CGameTool::BattleData::RoundBox(7), 4);
         // Index 7 is the last entry; the one after it answers 0.
         EXPECT_EQ(CGameTool::BattleData::RoundBox(8), 0);
     }},
    {"CGameTool::BattleData::ScratchBox",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kQuest, R"([{"id":"qu00001","waveEnemyId":["en0001","en0002"]}])");
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001"},{"id":"en0002"}])");
         env.User().mQuestGame.mQuestId = "qu00001";
         CGameTool::BattleData::Begin();
         CGameTool::BattleData::AddScratchTreasure(1);
         std::vector<int> boxes = CGameTool::BattleData::ScratchBox();
         EXPECT_EQ(boxes.size(), 1u);
         // Growing the returned list must not change the session, which the second call confirms.
         boxes.push_back(9);  // a copy
         EXPECT_EQ(CGameTool::BattleData::ScratchBox().size(), 1u);
     }},
    {"CGameTool::BattleData::SetBattleRank",
     [](ServiceRowTest& env) {
         CGameTool::BattleData::SetBattleRank(3);
         EXPECT_EQ(env.User().mQuestGame.mBattleRank, 3);
     }},
    {"CGameTool::BattleData::SetMoney",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kMap, R"([{"id":"mp0001","moneyRate":3}])");
         env.User().mQuestGame.mMapId = "mp0001";
         CGameTool::BattleData::Begin();
         CGameTool::BattleData::SetMoney(0, 2.0f);
         // The map's rate of 3 gives 6 for the first call and 4.5 for the second. The fraction is
         // dropped for each round on its own, so the total is 6 + 4 = 10.
         CGameTool::BattleData::SetMoney(1, 1.5f);
         EXPECT_EQ(tBattleTemp::Instance()->mMoney[1], 4u);
         EXPECT_EQ(CGameTool::BattleData::IslandMoney(), 10);
     }},
    {"CGameTool::Data::IsHaveGem",
     [](ServiceRowTest& env) {
         const int32_t gems = CGameTool::Data::NumGem();
         // Having exactly the price is enough. The count is raised to at least 0 before the cast,
         // as a negative number would turn into a huge unsigned one.
         EXPECT_TRUE(CGameTool::Data::IsHaveGem(static_cast<uint32_t>(std::max(gems, 0))));
         EXPECT_FALSE(CGameTool::Data::IsHaveGem(static_cast<uint32_t>(std::max(gems, 0)) + 1));
     }},
    {"CGameTool::Data::IsTutorial",
     [](ServiceRowTest& env) {
         env.User().mStatus.mIsTutorial = true;
         EXPECT_TRUE(CGameTool::Data::IsTutorial());
         env.User().mStatus.mIsTutorial = false;
         EXPECT_FALSE(CGameTool::Data::IsTutorial());
     }},
    {"CGameTool::Data::NumGem",
     [](ServiceRowTest& env) { EXPECT_EQ(CGameTool::Data::NumGem(), env.User().GetGem()); }},
    {"CGameTool::FixFps",
     [](ServiceRowTest&) {
         // The two numbers are separate reasons, kept side by side. The rate is free again when
         // the last one is given up.
         CGameTool::FixFps(true, 4);
         CGameTool::FixFps(true, 16);
         EXPECT_TRUE(eng::Director::instance().isFixedFrameRate());
         CGameTool::FixFps(false, 4);
         EXPECT_TRUE(eng::Director::instance().isFixedFrameRate()) << "bombs still hold it";
         CGameTool::FixFps(false, 16);
         EXPECT_FALSE(eng::Director::instance().isFixedFrameRate());
     }},
    {"CGameTool::MenuData::UseCardDeck",
     [](ServiceRowTest& env) {
         tMenuTemp::Instance()->Clear();
         env.User().mStatus.mCardDeckNo = 2;
         // Nothing has been picked since Clear, so the player's saved deck is used. A deck picked
         // in the menu goes before it until the next Clear.
         EXPECT_EQ(CGameTool::MenuData::UseCardDeck(), 2);
         CGameTool::MenuData::UseCardDeck(4);
         EXPECT_EQ(CGameTool::MenuData::UseCardDeck(), 4);
         tMenuTemp::Instance()->Clear();
     }},
    {"CGameTool::MenuData::UseShipDeck",
     [](ServiceRowTest& env) {
         tMenuTemp::Instance()->Clear();
         env.User().mStatus.mShipDeckNo = 1;
         // Same order as for the cards: the saved deck 1 first, then the picked deck 3.
         EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 1);
         CGameTool::MenuData::UseShipDeck(3);
         EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 3);
         tMenuTemp::Instance()->Clear();
     }},
    {"CGameTool::Scene::ReBoot",
     [](ServiceRowTest& env) {
         // A scene is put on the stack first, so that the check shows it being removed and not
         // just an empty stack being filled.
         env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         CGameTool::Scene::ReBoot();
         // The catalogue's "reboot" scene hands straight over to the boot scene.
         EXPECT_EQ(StackNames(env), (std::vector<std::string>{"boot"}));
     }},
    {"CGameTool::Scene::SceneChangeToDownload",
     [](ServiceRowTest& env) {
         env.Scenes()._State("menu", nullptr, false);
         env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         env.Scenes()._State(ServiceRowTest::kSceneB, nullptr, true);
         env.User().mStatus.mIsNoticePending = false;
         CGameTool::Scene::SceneChangeToDownload();
         // The scenes above the menu are dropped and download is put on top of it, so leaving
         // download leads back to the menu.
         EXPECT_EQ(StackNames(env), (std::vector<std::string>{"menu", "download"}));
         EXPECT_TRUE(env.User().mStatus.mIsNoticePending);
     }},
    {"CGameTool::Scene::SceneChangeToHome",
     [](ServiceRowTest& env) {
         for (const char* key : {"menu", "menubg", "menuhome", "menuloginbonus", "menuetcnoticescene"}) {
             // SceneChangeToHome looks these scenes up by key, so each must be registered. The
             // small row scene is offered as their maker.
             testing_support::TestApp::EnsureScene(key, &CSceneFactory::Make<CRowScene>);
         }
         // An empty key empties the stack. The first part checks the way home when no menu is
         // there yet.
         env.Scenes()._PopRepeatStable("", nullptr);
         env.User().mStatus.mIsNoticePending = false;
         CGameTool::Scene::SceneChangeToHome(false);
         std::vector<std::string> names = StackNames(env);
         ASSERT_GE(names.size(), 3u);
         EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
                   (std::vector<std::string>{"menubg", "menu", "menuhome"}));
         // From the menu again: popped down to it, then home on top.
         env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         CGameTool::Scene::SceneChangeToHome(true);
         names = StackNames(env);
         ASSERT_GE(names.size(), 3u);
         EXPECT_EQ(names[1], "menu");
         EXPECT_EQ(names[2], "menuhome");
     }},
    {"CPartyTrack::payment",
     [](ServiceRowTest& env) {
         CPartyTrack::payment("秘宝石55個", 480);
         EXPECT_EQ(env.Java().getCallTexts().back(), "callPaymentEvent(\"秘宝石55個\",480)");
     }},
    {"CRec::changeRecIcon",
     [](ServiceRowTest& env) {
         CRecST* rec = CRecST::mpInstance;
         ASSERT_NE(rec, nullptr);
         // Without the overlay there is no icon to change, and the call has to be harmless.
         rec->changeRecIcon(CRec::kIconReward);  // nothing without the overlay
         env.Java().setAnswer("isSupported", true);
         // Recording is reported as supported before this call, which then succeeds and brings up
         // the overlay with its icons.
         ASSERT_TRUE(rec->recBattle(false));
         rec->changeRecIcon(CRec::kIconReward);
         ASSERT_NE(rec->GetCurrentIcon(), nullptr);
         EXPECT_EQ(rec->GetCurrentIcon()->getName(), "image_rec_reward");
         rec->changeRecIcon(CRec::kIconBattle);
         EXPECT_EQ(rec->GetCurrentIcon()->getName(), "image_rec_battle");
         rec->recCancel();
     }},
    {"CRec::isRec",
     [](ServiceRowTest& env) {
         // The Java side is asked at each call and the answer is not kept, as the change between
         // the two checks shows.
         env.Java().setAnswer("isCapturing", true);
         EXPECT_TRUE(CRecST::mpInstance->isRec());
         env.Java().setAnswer("isCapturing", false);
         EXPECT_FALSE(CRecST::mpInstance->isRec());
     }},
    {"CRec::recCancel",
     [](ServiceRowTest& env) {
         CRecST* rec = CRecST::mpInstance;
         env.Java().setAnswer("isSupported", true);
         ASSERT_TRUE(rec->recBattle(false));
         ASSERT_NE(rec->GetOverlay(), nullptr);
         // Set before the cancel, so that a recording is running at that moment. Its video must
         // then be discarded as well as the overlay removed.
         env.Java().setAnswer("isCapturing", true);
         rec->recCancel();
         EXPECT_EQ(rec->GetOverlay(), nullptr);
         EXPECT_GE(env.Java().countCalls("removeUnretainedVideo"), 1u);
     }},
    {"CRecST",
     [](ServiceRowTest& env) {
         ASSERT_NE(CRecST::mpInstance, nullptr);
         // Like the wipe it belongs to the stable node and so stays through scene changes.
         EXPECT_EQ(CRecST::mpInstance->getParent(), env.Scenes().GetStable());
     }},
    {"CSceneBase",
     [](ServiceRowTest& env) {
         // Flag 2 stays visible under a pushed scene; flag 4 stays on the stack when replaced.
         static CSceneFactoryMethod under("b1_under_push",
                                          &CSceneFactory::Make<CRowScene, CSceneBase::kFlagShowUnderPush>);
         static CSceneFactoryMethod stays("b1_stays",
                                          &CSceneFactory::Make<CRowScene, CSceneBase::kFlagStayOnReplace>);
         // Shown and then covered by a pushed scene. Without flag 2 it would be hidden, as the row
         // for CSceneManager::_State shows.
         CSceneBase* shown = env.Scenes()._State("b1_under_push", nullptr, true);
         env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         EXPECT_TRUE(shown->isVisible());
         CSceneBase* kept = env.Scenes()._State("b1_stays", nullptr, true);
         // The last argument false asks to replace the top. The scene with flag 4 stays below the
         // new one and can still be found.
         env.Scenes()._State(ServiceRowTest::kSceneB, nullptr, false);
         EXPECT_EQ(env.Scenes().SearchScene("b1_stays"), kept);
         CSceneBase plain;
         // A derived scene that does not override Initialize therefore counts as set up.
         EXPECT_TRUE(plain.Initialize(nullptr));
     }},
    {"CSceneBase::CSceneBase",
     [](ServiceRowTest&) {
         CSceneBase scene;
         // No flags means the plain behaviour: hidden under a pushed scene and removed when
         // replaced.
         EXPECT_EQ(scene.mFlags, 0u);
         EXPECT_EQ(scene.mUpdatePriority, 0);
         EXPECT_EQ(scene.mSpare, 0);
     }},
    {"CSceneBase::initEx",
     [](ServiceRowTest&) {
         static const char* const kKey = "b1_init_ex";
         CSceneBase* scene = eng::MakeAutoreleased<CSceneBase>();
         EXPECT_TRUE(scene->initEx(kKey));
         EXPECT_EQ(scene->mName, kKey) << "the key pointer is kept";
         // A scene starts hidden and has to be shown by Show.
         EXPECT_FALSE(scene->isVisible());
     }},
    {"CSceneBase::SetTouchEnable",
     [](ServiceRowTest&) {
         CSceneBase* scene = eng::MakeAutoreleased<CSceneBase>();
         scene->SetTouchEnable(false);
         // Touch is switched off by moving the scene far outside the window, where no finger
         // reaches it. Positions read or set while it is off are therefore not the real ones.
         EXPECT_EQ(scene->getPosition(), eng::Point(100000, 100000));
         scene->SetTouchEnable(true);
         EXPECT_EQ(scene->getPosition(), eng::Point(0, 0));
     }},
    {"CSceneBase::Show",
     [](ServiceRowTest& env) {
         CSceneBase* scene = eng::MakeAutoreleased<CSceneBase>();
         scene->initEx("b1_show");
         // Set before Show, because that is where the update is scheduled.
         scene->mUpdatePriority = 7;
         env.Scenes().GetStable()->addChild(scene);
         scene->Show(true);
         EXPECT_TRUE(scene->isVisible());
         EXPECT_EQ(scene->getPosition(), eng::Point(0, 0));
         EXPECT_TRUE(eng::Director::instance().getScheduler().isUpdateScheduled(scene));
         scene->Show(false);
         EXPECT_FALSE(scene->isVisible());
         EXPECT_EQ(scene->getPosition(), eng::Point(100000, 100000));
         // Hiding undoes all three steps: the scene is invisible, out of reach of touches and no
         // longer updated.
         EXPECT_FALSE(eng::Director::instance().getScheduler().isUpdateScheduled(scene));
         scene->removeFromParent();
     }},
    {"CSceneFactory::Create",
     [](ServiceRowTest&) {
         CSceneBase* scene = CSceneFactory::Create(ServiceRowTest::kSceneA, nullptr);
         ASSERT_NE(scene, nullptr);
         EXPECT_STREQ(scene->mName, ServiceRowTest::kSceneA);
         // The scene has the type that was registered for the key, not just the base class.
         EXPECT_NE(dynamic_cast<CRowScene*>(scene), nullptr);
     }},
    {"CSceneFactory::Find",
     [](ServiceRowTest&) {
         // Keys are compared by their text. Comparing pointers would work for literals in one file
         // and fail for a key built at run time.
         const std::string key = ServiceRowTest::kSceneA;  // equal text, another pointer
         const CSceneFactoryMethod* record = CSceneFactory::Find(key.c_str());
         ASSERT_NE(record, nullptr);
         EXPECT_STREQ(record->mKey, ServiceRowTest::kSceneA);
         EXPECT_EQ(CSceneFactory::Find("b1_never_registered"), nullptr);
     }},
    {"CSceneFactoryMethod::CSceneFactoryMethod",
     [](ServiceRowTest&) {
         static const char* const kKey = "b1_registered_late";
         // Read before the static object below is built, which happens when control reaches its
         // line. Its constructor does the registration.
         const size_t before = CSceneFactory::Size();
         static CSceneFactoryMethod record(kKey, &CSceneFactory::Make<CRowScene>);
         EXPECT_EQ(record.mKey, kKey);
         EXPECT_LE(CSceneFactory::Size(), CSceneFactory::kCapacity);
         EXPECT_EQ(CSceneFactory::Size(), before + 1);
         EXPECT_EQ(CSceneFactory::Find(kKey), &record);
     }},
    {"CSceneManager::_PopRepeatStable",
     [](ServiceRowTest& env) {
         env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         env.Scenes()._State(ServiceRowTest::kSceneB, nullptr, true);
         env.Scenes()._State(ServiceRowTest::kResidentScene, nullptr, true);
         // Both scenes above the named one are taken off in one call, and the one reached is
         // returned.
         CSceneBase* top = env.Scenes()._PopRepeatStable(ServiceRowTest::kSceneA, nullptr);
         ASSERT_NE(top, nullptr);
         EXPECT_STREQ(top->mName, ServiceRowTest::kSceneA);
         // No scene has an empty name, so the whole stack is popped and there is no top to return.
         EXPECT_EQ(env.Scenes()._PopRepeatStable("", nullptr), nullptr);
         EXPECT_TRUE(env.Scenes().GetStack().empty());
     }},
    {"CSceneManager::_PopStable",
     [](ServiceRowTest& env) {
         env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         CSceneBase* resident = env.Scenes()._State(ServiceRowTest::kResidentScene, nullptr, true);
         eng::String* param = eng::String::create("back");
         CSceneBase* top = env.Scenes()._PopStable(param);
         ASSERT_NE(top, nullptr);
         EXPECT_STREQ(top->mName, ServiceRowTest::kSceneA);
         // The scene that comes back is told so by Reinitialize and does not go through its first
         // setup again.
         EXPECT_EQ(dynamic_cast<CRowScene*>(top)->mCalls.back(), "reinitialize");
         EXPECT_TRUE(top->isVisible());
         // It stays a child of the stable node, so its state is there when it is wanted again.
         EXPECT_EQ(resident->getParent(), env.Scenes().GetStable()) << "a resident scene is only hidden";
         EXPECT_FALSE(resident->isVisible());
     }},
    {"CSceneManager::_State",
     [](ServiceRowTest& env) {
         CSceneBase* a = env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         CSceneBase* resident = env.Scenes()._State(ServiceRowTest::kResidentScene, nullptr, true);
         EXPECT_FALSE(a->isVisible()) << "the old top is hidden";
         EXPECT_EQ(dynamic_cast<CRowScene*>(resident)->mCalls, (std::vector<std::string>{"initialize"}));
         // Taking the resident scene off the stack does not destroy it, so the next request gets
         // the same object back.
         env.Scenes()._State(ServiceRowTest::kSceneB, nullptr, false);  // replaces the resident top
         CSceneBase* again = env.Scenes()._State(ServiceRowTest::kResidentScene, nullptr, true);
         EXPECT_EQ(again, resident) << "reused";
         EXPECT_EQ(dynamic_cast<CRowScene*>(again)->mCalls.back(), "reinitialize");
         testing_support::LogCapture log;
         const size_t depth = env.Scenes().GetStack().size();
         EXPECT_EQ(env.Scenes()._State("b1_not_registered", nullptr, true), nullptr);
         // An unknown key must leave the stack alone. If the old top were removed first, a
         // mistyped key would leave the game without a scene.
         EXPECT_EQ(env.Scenes().GetStack().size(), depth);
     }},
    {"CSceneManager::CurrentSceneName",
     [](ServiceRowTest& env) {
         env.Scenes()._State(ServiceRowTest::kSceneB, nullptr, true);
         EXPECT_STREQ(env.Scenes().CurrentSceneName(), ServiceRowTest::kSceneB);
     }},
    {"CSceneManager::SearchScene",
     [](ServiceRowTest& env) {
         CSceneBase* a = env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         env.Scenes()._State(ServiceRowTest::kSceneB, nullptr, true);
         // The same key is now on the stack twice, and the search has to return the lower one.
         env.Scenes()._State(ServiceRowTest::kSceneA, nullptr, true);
         const std::string key = ServiceRowTest::kSceneA;
         EXPECT_EQ(env.Scenes().SearchScene(key.c_str()), a) << "bottom first";
         EXPECT_EQ(env.Scenes().SearchScene("b1_absent"), nullptr);
     }},
    {"CStartup::createCore",
     [](ServiceRowTest& env) {
         const std::vector<std::string>& order = CStartup::CoreOrder();
         const auto tables = std::find(order.begin(), order.end(), "master tables");
         const auto preset = std::find(order.begin(), order.end(), "CTestData::Set");
         const auto start = std::find(order.begin(), order.end(), "CStable::start");
         ASSERT_NE(preset, order.end());
         // The preset player comes directly after the tables and directly before the start. These
         // two checks fail if a step is put between them, which is intended.
         EXPECT_EQ(preset, tables + 1);
         EXPECT_EQ(start, preset + 1);
         EXPECT_EQ(env.User().mQuestGame.mMapId, "mp9000") << "the default player is in place";
         EXPECT_EQ(env.User().mCard.mCardList.size(), 30u);
     }},
    {"CTutorial::create",
     [](ServiceRowTest& env) {
         // The file has to exist before the popup ends, as the player refuses names that it cannot
         // find.
         MakeSound(env, CTutorial::kCloseSound);
         CTutorial* popup = CTutorial::create(CTutorial::CTutorialParam::create(3, true));
         ASSERT_NE(popup, nullptr);
         ASSERT_NE(popup->GetDialog(), nullptr);
         EXPECT_EQ(popup->GetDialog()->GetLayoutType(), CTutorial::kDialogType);
         // Without a parameter there is no popup, and the caller gets null.
         EXPECT_EQ(CTutorial::create(nullptr), nullptr);
         popup->terminate();
     }},
    {"CTutorial::CTutorialParam",
     [](ServiceRowTest&) {
         CTutorial::CTutorialParam* param = CTutorial::CTutorialParam::create(7, true);
         EXPECT_EQ(param->mTutorial, 7);
         EXPECT_TRUE(param->mMarkSeen);
         EXPECT_EQ(param->getReferenceCount(), 1u);
         // The pool holds the single reference. Whoever wants to keep the parameter beyond the
         // current frame has to retain it.
         EXPECT_TRUE(eng::AutoreleasePool::current().contains(param));
     }},
    {"CTutorial::IsBusy",
     [](ServiceRowTest&) {
         EXPECT_FALSE(CTutorial::IsBusy());
         CTutorial* popup = CTutorial::create(CTutorial::CTutorialParam::create(1, false));
         ASSERT_NE(popup, nullptr);
         // The extra reference keeps the pointer valid through terminate. The popup counts as
         // present until it is really destroyed, so the row gives up its reference and drains the
         // pool before it asks again.
         popup->retain();
         EXPECT_TRUE(CTutorial::IsBusy());
         popup->terminate();
         popup->release();
         eng::AutoreleasePool::current().drain();
         EXPECT_FALSE(CTutorial::IsBusy());
     }},
    {"CTwitter::CTwitter",
     [](ServiceRowTest& env) {
         std::string address = "http://127.0.0.1/tw";
         std::string token = "T2";
         CTwitter job(address.c_str(), token.c_str());
         // Overwrites both source texts; the address sent below must still hold the old ones.
         address = token = "x";
         EXPECT_EQ(job.GetState(), CTwitter::kStateIdle);
         EXPECT_EQ(job.GetResult(), 0);
         job.StartOAuth();
         job.Update();
         EXPECT_EQ(env.Java().getCallTexts().back(),
                   "startTwitterOAuthBrowser(\"http://127.0.0.1/tw?preparetoken=T2\")");
     }},
    {"CTwitter::GetResult",
     [](ServiceRowTest& env) {
         env.Java().setAnswer("twitterGetResult", int32_t{1});
         CTwitter job("http://127.0.0.1/tw", "T");
         job.StartOAuth();
         // The limit of 20 updates is ample, since the answer is there from the start.
         PollUntilIdle(job, 20);
         EXPECT_EQ(job.GetResult(), 1);
     }},
    {"CTwitter::IsProcesse",
     [](ServiceRowTest&) {
         CTwitter job("http://127.0.0.1/tw", "T");
         EXPECT_FALSE(job.IsProcesse());
         job.StartOAuth();
         EXPECT_TRUE(job.IsProcesse());
     }},
    {"CTwitter::StartOAuth",
     [](ServiceRowTest& env) {
         env.Java().setAnswer("twitterGetResult", int32_t{1});
         CTwitter job("http://127.0.0.1/tw", "T");
         job.StartOAuth();
         PollUntilIdle(job, 20);
         job.StartOAuth();
         // The first login left a result of 1. It has to be cleared, or a caller would take it for
         // the outcome of the second one.
         EXPECT_EQ(job.GetResult(), 0) << "armed again: result 0";
         EXPECT_EQ(job.GetState(), CTwitter::kStateStart);
     }},
    {"CTwitter::Update",
     [](ServiceRowTest& env) {
         env.Java().setAnswer("twitterGetResult", int32_t{0});
         CTwitter job("http://127.0.0.1/tw", "T");
         job.StartOAuth();
         job.Update();
         EXPECT_EQ(job.GetState(), CTwitter::kStateWait);
         // Several empty answers in a row must neither end the job nor count as a failure.
         for (int i = 0; i < 5; ++i) job.Update();
         EXPECT_TRUE(job.IsProcesse()) << "0 answers keep it waiting";
         env.Java().setAnswer("twitterGetResult", int32_t{1});
         PollUntilIdle(job, 20);
         EXPECT_EQ(job.GetResult(), 1);
     }},
    {"CTwitter::~CTwitter",
     [](ServiceRowTest&) {
         auto job = std::make_unique<CTwitter>("http://127.0.0.1/tw", "T");
         // The job is destroyed in the middle of a login, as in the row for the other service.
         job->StartOAuth();
         job.reset();
         SUCCEED();
     }},
    {"CWidgetBase",
     [](ServiceRowTest&) {
         eng::ui::TouchGroup* layer = eng::ui::TouchGroup::create();
         eng::ui::Panel* root = eng::ui::Panel::create();
         root->setName("root");
         root->setPosition(eng::Point(10, 20));
         layer->addWidget(root);
         auto* panel = eng::MakeAutoreleased<CWidgetBase>();
         // The widget is looked up by name below the layer, so the root must have its name and be
         // added before this call.
         panel->Initialize(layer, "root");
         ASSERT_EQ(panel->GetWidget(), root);
         // Home is where the widget stood at Initialize. The root is therefore placed before that.
         EXPECT_EQ(panel->GetHomePosition(), eng::Point(10, 20));
         int done = 0;
         panel->MoveTo(1.0f, eng::Point(0, 0), eng::Point(100, 0),
                       eng::CallFunc::create([&done] { ++done; }));
         panel->Update(0.5f);
         // After half of the time the rest is 0.5 to the power 4, so the widget stands at 93.75.
         EXPECT_NEAR(root->getPositionX(), 100.0f * (1.0f - 0.0625f), 1e-3f) << "power 4";
         panel->Update(0.6f);
         // The second update goes past the end, at 1.1 s, and the end action runs once.
         EXPECT_EQ(done, 1);
         panel->ShakeTo(0.2f, 5.0f);
         EXPECT_TRUE(panel->IsBusyShake());
         // Four updates make 0.4 s, twice the length of the shake. It ends at home, (10, 20), and
         // not at (100, 0) where the move above left the widget.
         for (int i = 0; i < 4; ++i) panel->Update(0.1f);
         EXPECT_EQ(root->getPosition(), eng::Point(10, 20)) << "the shake ends at home";
     }},
};

// Adds nothing of its own; it gives this table of rows a suite name apart from other tables that
// use the same base.
class FoundationServices : public ServiceRowTest {};

TEST_P(FoundationServices, Row) {
    // The fixture passes itself, so the row works on the application that was set up for this one
    // test.
    GetParam().mCheck(*this);
}

// Makes one test per row, each with its own set-up and its own name, so a failing row is reported
// by itself and the rest still run.
INSTANTIATE_TEST_SUITE_P(ApplicationFoundation, FoundationServices, ::testing::ValuesIn(kRows),
                         services_test::RowName);

}  // namespace
