// The boot through the entry points: the fit chosen for each screen, the start-up scene's two frames,
// the order in which the core services are made, the file-list fallback, stale temporaries of
// interrupted save writes removed, the hand-over to the real "boot", the root node's place in the frame,
// background/foreground around the lifecycle hub, and the GL re-init.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CAppCall.h"
#include "app/CAppDelegate.h"
#include "app/CAppObserver.h"
#include "app/CAppSpeed.h"
#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "app/CStable.h"
#include "app/CStartup.h"
#include "bridge/BrivelEntry.h"
#include "bridge/CJavaAccessor.h"
#include "bridge/CRec.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CSaveData.h"
#include "effect/CEffectManager.h"
#include "effect/CMouseTap.h"
#include "engine/action/ActionInstant.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/jni/WebView.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "support/TestApp.h"
#include "title/CTitleBoot.h"
#include "ui/CStandInScreen.h"

namespace {

using testing_support::TestApp;

// Shared by the tests and kept between them, so a test clears it after its set-up and before the
// frames it measures.
std::vector<std::string> gFrame;

// Added to the boot scene, it records each frame's update there.
class CUpdateRecorder : public eng::Node {
public:
    void update(float dt) override { gFrame.push_back("boot update"); }
};

// Puts the recorder into the scene on top of the stack, so the caller must have stepped to "boot"
// first. A failed ASSERT here returns from this helper only, and the calling test goes on.
void RecordBootUpdates() {
    auto* recorder = eng::MakeAutoreleased<CUpdateRecorder>();
    ASSERT_TRUE(recorder->init());
    CSceneManager::mpInstance->GetStack().back()->addChild(recorder);
    recorder->scheduleUpdate();
}

// One call with a null object adds 1 and one with an object adds 100, so a single sum checks both
// the number of calls and their argument: 1 is exactly one call with null, 2 would be two such
// calls, 100 one call with an object.
class CForegroundWatcher : public eng::Ref {
public:
    void Seen(eng::Ref* object) { mSeen += object == nullptr ? 1 : 100; }
    int mSeen = 0;
};

// A package folder holding the start-up logo.
void AddLogo(const testing_support::TempDir& dir) {
    eng::Image logo;
    // The buffer holds width times height times four bytes, here 4 * 2 * 4 = 32, all 255: opaque
    // white.
    ASSERT_TRUE(logo.initWithRgba(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255), false));
    ASSERT_TRUE(logo.saveToPng(dir.File(CStartupScene::kLogoFile)));
    // The scene asks for the logo by file name alone, so its folder has to be on the search paths
    // before the boot. The folder belongs to the caller and must last until the logo is loaded.
    eng::FileUtils::instance()->addSearchPath(dir.GetPath().string(), true);
}

TEST(AppDelegateTest, LongOverShortSideChoosesTheFit) {
    struct Case {
        int width;
        int height;
        int mode;
    };
    // The ratios are 1.775, 1.778 and 1.5 for mode 3 and 1.333 for both screens of mode 2, so the
    // limit lies somewhere between 1.333 and 1.5. The upright 640x960 shows that the longer side
    // is divided by the shorter: it counts as 1.5, where width over height would give 0.667.
    for (Case c : {Case{1136, 640, 3}, Case{1920, 1080, 3}, Case{960, 640, 3}, Case{1024, 768, 2},
                   Case{2048, 1536, 2}, Case{640, 960, 3}}) {
        EXPECT_EQ(AppDelegate::ResolutionModeFor(static_cast<float>(c.width), static_cast<float>(c.height)),
                  c.mode)
            << c.width << "x" << c.height;
    }
}

// Under FixedHeight the visible height stays 640 and the width follows the screen: 1920x1080 gives
// 640 * 1920 / 1080 = 1137.78 and 960x640 gives 960. Under ShowAll the whole design size is kept,
// so 1024x768 still reports 1136.
TEST(StartupTest, BootSetsTheDesignResolutionWithItsFit) {
    struct Case {
        int width;
        int height;
        eng::ResolutionPolicy policy;
        float winWidth;
    };
    for (Case c : {Case{1136, 640, eng::ResolutionPolicy::FixedHeight, 1136.0f},
                   Case{1920, 1080, eng::ResolutionPolicy::FixedHeight, 1137.78f},
                   Case{960, 640, eng::ResolutionPolicy::FixedHeight, 960.0f},
                   Case{1024, 768, eng::ResolutionPolicy::ShowAll, 1136.0f}}) {
        TestApp::Options options;
        options.width = c.width;
        options.height = c.height;
        // Made inside the loop, so each screen gets an app of its own that is gone before the next
        // one starts.
        TestApp app(options);
        app.Boot();
        eng::Director& director = eng::Director::instance();
        EXPECT_EQ(director.getResolutionPolicy(), c.policy) << c.width << "x" << c.height;
        // The widgets are told the same fit as the director, as the policy's number.
        EXPECT_EQ(CAppTool::WidgetResolutionMode(), static_cast<int>(c.policy));
        // The design size is the same for every screen; only the window size below varies.
        EXPECT_EQ(director.getDesignResolutionSize(), eng::Size(1136.0f, 640.0f));
        EXPECT_NEAR(director.getWinSize().width, c.winWidth, 0.01f) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
        // No frame has been stepped yet, so the start-up scene is still the current one.
        EXPECT_EQ(app.CurrentScene(), "startup");
    }
}

TEST(StartupTest, TheCoreIsMadeOnTheSecondFrameThenBootTakesOver) {
    // The bridge's calls are compared as a whole list further down, so calls left by an earlier
    // test would fail that check.
    fiverocks::FiveRocksBridge::Reset();
    CStandInScreen::ClearCalls();
    TestApp app;
    testing_support::TempDir package;
    // Has to come before Boot, which already loads the logo: its texture is looked up below before
    // any frame has run.
    AddLogo(package);
    app.Boot();
    EXPECT_EQ(app.CurrentScene(), "startup");
    CStable* stable = CSceneManager::mpInstance->GetStable();
    ASSERT_NE(stable, nullptr);
    EXPECT_EQ(stable->getChildrenCount(), 2u);  // the logo and the start-up scene
    EXPECT_NE(eng::TextureCache::instance().textureForKey(CStartupScene::kLogoFile), nullptr);

    // The two frames are stepped one by one to pin down the moment. A single step of two would
    // also pass if the core were made on the first frame.
    app.StepFrames(1);
    EXPECT_FALSE(CStartup::IsCoreMade());
    EXPECT_EQ(app.CurrentScene(), "startup");
    app.StepFrames(1);
    EXPECT_TRUE(CStartup::IsCoreMade());
    EXPECT_EQ(app.CurrentScene(), "boot");
    // The boot scene shows the boot logo screen.
    CSceneBase* boot = CSceneManager::mpInstance->GetStack().back();
    // An ASSERT because the next check takes child 0, which must exist.
    ASSERT_EQ(boot->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CTitleBoot*>(boot->getChildren().at(0)), nullptr);
    // The start-up scene and its logo are gone, and so is the logo's texture.
    // The boot scene, the wipe, the recording layer, the dialog, texture cache and effect managers, and
    // the tap-marker layer with its ten markers.
    EXPECT_EQ(stable->getChildrenCount(), 17u);
    // The same key found a texture before the first frame, so a null here means it was really
    // dropped and not just never loaded.
    EXPECT_EQ(eng::TextureCache::instance().textureForKey(CStartupScene::kLogoFile), nullptr);
    // Compared whole and in sequence, so a step that is missing, added or moved fails the test.
    // Some entries are settings or loads and not objects, such as "multi-touch off" and "master
    // tables". A new step in the core needs its entry here at the place where it runs.
    const std::vector<std::string> order = {"CSaveData",
                                            "CSystemData",
                                            "CResourceManager",
                                            "CFileUtilEx",
                                            "CAppMainScene",
                                            "CAppSound",
                                            "CUserData",
                                            "CResourceData",
                                            "CNetworkManager",
                                            "CSSCache2",
                                            "CTextureCacheManager",
                                            "multi-touch off",
                                            "master tables",
                                            "CTestData::Set",
                                            "CStable::start",
                                            "CAppCall",
                                            "CMouseTapST",
                                            "CFadeST",
                                            "CAppDelegateST",
                                            "CCCustomSprite::createShaderCache",
                                            "SSPlayer::createShaderCache",
                                            "CAppModalUIManager",
                                            "CEffectManager",
                                            "CAppObserver",
                                            "frame statistics off",
                                            "sound-effect volume",
                                            "CRecST",
                                            "C5Rocks::setCampaign"};
    EXPECT_EQ(CStartup::CoreOrder(), order);
    // The recording layer sits between the dialogs and the wipe; the campaign placements are asked for
    // last, in their order.
    ASSERT_NE(CRecST::mpInstance, nullptr);
    EXPECT_EQ(CRecST::mpInstance->getParent(), stable);
    EXPECT_EQ(CRecST::mpInstance->getZOrder(), 99);
    // Tap markers above everything else; effects default to the stable node.
    ASSERT_NE(CMouseTapST::mpInstance, nullptr);
    EXPECT_EQ(CMouseTapST::mpInstance->getParent(), stable);
    EXPECT_EQ(CMouseTapST::mpInstance->getZOrder(), CMouseTap::kZOrder);
    EXPECT_EQ(eng::TouchDispatcher::instance().getPriority(CMouseTapST::mpInstance),
              CMouseTap::kTouchPriority);
    ASSERT_NE(CEffectManager::mpInstance, nullptr);
    // Without a node of their own, effects are hung on this one, so it must be set before the
    // first effect is made.
    EXPECT_EQ(CEffectManager::mpInstance->mpNodeBase, stable);
    EXPECT_EQ(CEffectManager::mpInstance->getParent(), stable);
    EXPECT_EQ(fiverocks::FiveRocksBridge::GetCalls(),
              (std::vector<std::string>{"requestPlacementContent(\"battle lose-qu00006-0\")",
                                        "requestPlacementContent(\"battle lose-qu00012-0\")",
                                        "requestPlacementContent(\"battle lose-qu00021-0\")"}));
    // These three read back engine state that matches the steps "sound-effect volume", "frame
    // statistics off" and "multi-touch off" in the list above.
    EXPECT_FLOAT_EQ(eng::AudioEngine::instance().getEffectsVolume(), 0.5f);
    EXPECT_FALSE(eng::Director::instance().isDisplayStats());
    EXPECT_FALSE(eng::TouchDispatcher::instance().isMultiTouch());
    // A fresh save file was written at once.
    EXPECT_TRUE(std::filesystem::exists(app.GetWritable().File(CSaveData::kFileName)));
}

TEST(StartupTest, TheRootUpdateRunsBeforeEveryScene) {
    TestApp app;
    app.Boot();
    // The boot scene stands after the second frame, so a limit of three leaves one to spare.
    ASSERT_TRUE(app.StepUntilScene("boot", 3));
    RecordBootUpdates();
    gFrame.clear();
    // Registered once, yet it runs on each of the two frames. It is also registered after the
    // recorder was scheduled and still comes first, so the order does not follow the order of
    // registration.
    CAppCall::mpInstance->RegistUpdate(eng::CallFunc::create([] { gFrame.push_back("call"); }));
    app.StepFrames(2);
    EXPECT_EQ(gFrame, (std::vector<std::string>{"call", "boot update", "call", "boot update"}));
}

TEST(StartupTest, AFileListThatFailsZeroesTheSavedResourceVersion) {
    TestApp app;
    {
        // The block ends this object's life before the boot makes its own, so the two meet only
        // through the file on disk.
        CSaveData saved;
        // Any version but 0 would do, since 0 is what the test expects to find after the boot.
        saved.Data().SetResourceVersion(5);
        ASSERT_TRUE(saved.Write(true));
    }
    app.Boot();
    app.StepFrames(2);
    ASSERT_NE(tSaveData::Instance(), nullptr);
    EXPECT_EQ(tSaveData::Instance()->GetResourceVersion(), 0);
}

TEST(StartupTest, StaleTemporariesOfTheSaveAndSystemFilesGoBeforeTheFirstRead) {
    TestApp app;
    {
        CSaveData saved;
        // The flag is looked for after the boot, to show that the file was loaded and not replaced
        // by a fresh one.
        saved.Data().SetOptionFlag(tSaveData::kOptionSound);
        ASSERT_TRUE(saved.Write(true));
    }
    // Opens the file anew on each call, in binary so that no byte is translated. The empty braces
    // are the end iterator; a file that can't be opened gives an empty string.
    const auto bytesOf = [&](const char* name) {
        std::ifstream file(app.GetWritable().File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string saveBefore = bytesOf(CSaveData::kFileName);
    // A stale name is "sv.bin" or "sy.bin", then ".tmp." and exactly six letters or digits. The
    // others each miss by one point: five or seven characters at the end, a hyphen among them, a
    // letter before the name, another file's name, another ending.
    const struct {
        const char* name;
        bool stale;
    } files[] = {
        {"sv.bin.tmp.Ab3xYz", true},         {"sy.bin.tmp.000000", true},  {"sv.bin.tmp.Ab3xY", false},
        {"sv.bin.tmp.Ab3xYz7", false},       {"sv.bin.tmp.Ab-xYz", false}, {"xsv.bin.tmp.Ab3xYz", false},
        {"filelist1.xtb.tmp.Ab3xYz", false}, {"sv.bin.part", false},
    };
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the boot looks for them.
    for (const auto& f : files) std::ofstream(app.GetWritable().File(f.name)) << "half";
    // "Folder" has six letters, so the name itself fits the pattern. Only its being a directory
    // keeps it from removal.
    std::filesystem::create_directory(app.GetWritable().File("sv.bin.tmp.Folder"));

    app.Boot();
    app.StepFrames(2);
    // Checked first because the files that must stay would also be there if the core had never
    // been made.
    ASSERT_TRUE(CStartup::IsCoreMade());
    for (const auto& f : files) {
        EXPECT_EQ(std::filesystem::exists(app.GetWritable().File(f.name)), !f.stale) << f.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(app.GetWritable().File("sv.bin.tmp.Folder")));
    // The real save file was read as it was, and kept.
    EXPECT_EQ(bytesOf(CSaveData::kFileName), saveBefore);
    ASSERT_NE(tSaveData::Instance(), nullptr);
    EXPECT_TRUE(tSaveData::Instance()->IsOptionFlag(tSaveData::kOptionSound));
}

TEST(StartupTest, BackgroundAndForegroundAroundTheLifecycleHub) {
    TestApp app;
    // Collects the calls made to Java; it stands before the boot so that calls from the early part
    // count too.
    eng::jni::JavaRecorder java;
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    eng::Director& director = eng::Director::instance();
    app.Boot();
    // Before the core exists only the director and the music pause.
    app.Background();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(audio.getRecord().back().kind, eng::AudioEvent::Kind::PauseMusic);
    app.Foreground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(audio.getRecord().back().kind, eng::AudioEvent::Kind::ResumeMusic);
    // This early return to the foreground makes no call to Java, whereas the later one, with the
    // core made, cancels a notification.
    EXPECT_TRUE(java.getCallTexts().empty());
    ASSERT_TRUE(app.StepUntilScene("boot", 3));
    RecordBootUpdates();

    // The hub is one of the core's objects, so it can be fetched only after the start-up scene has
    // done its work.
    CAppDelegateST* hub = CAppDelegateST::mpInstance;
    ASSERT_NE(hub, nullptr);
    gFrame.clear();
    // The state is read when the callback runs, not when it is registered. "background, stopped"
    // thus shows that the director stops before the hub calls out, and "foreground, stopped" that
    // the hub calls out before the director starts again.
    hub->RegistDidEnterBackground(eng::CallFunc::create(
        [&] { gFrame.push_back(director.isAnimating() ? "background, animating" : "background, stopped"); }));
    hub->RegistWillEnterForeground(eng::CallFunc::create(
        [&] { gFrame.push_back(director.isAnimating() ? "foreground, animating" : "foreground, stopped"); }));
    // Unlike the callback above, this one waits for the first frame after the return.
    hub->RegistWillEnterForegroundUpdate(eng::CallFunc::create([] { gFrame.push_back("first frame"); }));
    // A speed other than the normal 1.0, so that bringing back the earlier value can be told from
    // a plain reset to 1.0.
    CAppSpeed::Speed(1.25f);
    app.Background();
    EXPECT_FALSE(eng::TouchDispatcher::instance().isDispatchEvents());
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.0f);
    EXPECT_EQ(audio.getRecord().back().kind, eng::AudioEvent::Kind::PauseMusic);
    app.Foreground();
    // Touches come back with the call itself, but the speed stays at 0 until the next frame has
    // run.
    EXPECT_TRUE(eng::TouchDispatcher::instance().isDispatchEvents());
    EXPECT_EQ(java.getCallTexts(), (std::vector<std::string>{"cancelLocalNotification(1)"}));
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.0f);
    app.StepFrames(1);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.25f);
    // The last two entries come from the same frame: the hub's callback runs before the scene's
    // update.
    EXPECT_EQ(gFrame, (std::vector<std::string>{"background, stopped", "foreground, stopped", "first frame",
                                                "boot update"}));
}

TEST(StartupTest, ASecondRendererInitKeepsTheDelegateAndTheScenes) {
    TestApp app;
    app.Boot();
    ASSERT_TRUE(app.StepUntilScene("boot", 3));
    AppDelegate* delegate = BrivelAppDelegate();
    // Kept only to compare addresses after the second boot: the scene must be the same object, not
    // a new one of the same kind.
    CSceneBase* top = CSceneManager::mpInstance->GetStack().back();
    CForegroundWatcher* watcher = new CForegroundWatcher();
    CAppObserver::Add(watcher, eng::CallFuncOSelector(&CForegroundWatcher::Seen),
                      CAppObserver::kComeToForeground, nullptr);
    // The programs went with the context; the GL defaults are watched through a hook of the test's.
    struct DefaultsHook : eng::RenderHook {
        // Only counts; the real GL defaults are not set while this hook is in place.
        void setGLDefaults() override { ++mDefaults; }
        int mDefaults = 0;
    } hook;
    eng::ShaderCache::instance().purge();
    auto* renderer = static_cast<eng::NullRenderer*>(eng::Renderer::get());
    // Taken after the purge, so the difference below is what the second boot builds and not what
    // was alive before.
    const size_t programs = renderer->getLiveProgramCount();
    eng::RenderHook* frameHook = eng::Director::instance().getRenderHook();
    // The hook is a local of this test, so it is in place for the second boot only. The earlier
    // one goes back before any check, or the director would be left with a pointer to a dead
    // object.
    eng::Director::instance().setRenderHook(&hook);
    // With the core and the scenes in place, the same entry point now acts as a re-init of the
    // renderer.
    app.Boot();
    eng::Director::instance().setRenderHook(frameHook);
    EXPECT_EQ(watcher->mSeen, 1);
    EXPECT_EQ(hook.mDefaults, 1);
    EXPECT_EQ(renderer->getLiveProgramCount(), programs + 1);  // the drawing primitives' program
    // Taken off the observer before the release, which gives up the reference that came with new.
    CAppObserver::Remove(watcher, CAppObserver::kComeToForeground);
    watcher->release();
    EXPECT_EQ(BrivelAppDelegate(), delegate);
    EXPECT_EQ(CSceneManager::mpInstance->GetStack().back(), top);
    // One scene as before, so the second boot pushed nothing on the stack.
    EXPECT_EQ(CSceneManager::mpInstance->GetStack().size(), 1u);
    app.StepFrames(1);
    EXPECT_EQ(app.CurrentScene(), "boot");
}

// The library load also gives the engine the game's settings: the activity class of the web view and
// the folder of the user's data that stands in for the app's own files.
TEST(StartupTest, LibraryLoadAnswersJniOneFourAndGivesTheEngineTheGamesNames) {
    testing_support::TempDir data;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may make the pointer from getenv invalid. From here on that
    // pointer only tells whether the variable was set at all. A null must not reach std::string,
    // hence the empty text.
    const std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", data.GetPath().c_str(), 1);
    // Emptied first, so the name found below can only have been set by the library load.
    eng::WebView::setJavaClass("");
    // The number is JNI version 1.4, with the major version in the upper 16 bits and the minor in
    // the lower.
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x00010004);
    EXPECT_EQ(eng::WebView::getJavaClass(), CJavaAccessor::kActivityClass);
    // Drops the present instance, so the next call makes one under the changed variable and the
    // new folder name.
    eng::FileUtils::purgeInstance();
    EXPECT_EQ(eng::FileUtils::instance()->getWritablePath(), data.GetPath().string() + "/brivel/");
    // These settings are static and would reach later tests. The purge comes after the default
    // name is back, so the next instance starts from it.
    eng::WebView::setJavaClass("");
    eng::FileUtils::setDataFolderName(eng::FileUtils::kDefaultDataFolderName);
    eng::FileUtils::purgeInstance();
    // A variable that was unset has to be unset again, since setting it to an empty text is not
    // the same state.
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
