// The battle harness over a probe scene: one seed replays one trace, another seed draws another
// sequence, touch scripts and shots reach a gesture layer at their design points, "btl_menu" texts
// arrive, the deltas follow the game speed and the trace lines carry what the frame did.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/CAppObserver.h"
#include "app/CAppSound.h"
#include "app/CAppSpeed.h"
#include "app/CAppTool.h"
#include "app/CSceneFactory.h"
#include "effect/CCExtraAction.h"
#include "engine/action/ActionComposite.h"
#include "engine/base/Value.h"
#include "engine/input/GestureLayer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonValue.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "support/battle/BattleHarness.h"

namespace {

using testing_support::battle::BattleHarness;
using testing_support::battle::tBattleTrace;

// Tests the battle harness against a small scene with known behaviour, so that each recorded or
// delivered item can be compared with an expected value. The scene is registered under this key;
// OpenProbe boots a harness and pushes it, and the scene publishes itself through a static pointer
// that the tests read. SetProbe hands that pointer to the harness, which then asks the scene for
// its battle state. Stepping frames runs the scene's update and adds trace lines, so tests clear
// the trace after opening and detach the probe before the harness goes away.
constexpr const char* kProbeKey = "b1_probe";

// Records what reaches it, in its own space.
class CProbeGestures : public eng::GestureLayer {
public:
    static CProbeGestures* create() { return eng::CreateInitialized<CProbeGestures>(); }
    bool xtTouchesBegan(const eng::Point& point) override {
        mBegan.push_back(point);
        return true;
    }
    void xtTouchesMoved(const eng::Point& point) override { mMoved.push_back(point); }
    void xtTouchesEnded(const eng::Point& point) override { mEnded.push_back(point); }
    void xtTapGesture(const eng::Point& point) override { mTaps.push_back(point); }

    // Points are kept in arrival order, so tests match gestures by index. A tap followed by a drag
    // leaves two entries in mBegan and mEnded but one in mTaps.
    std::vector<eng::Point> mBegan;
    std::vector<eng::Point> mMoved;
    std::vector<eng::Point> mEnded;
    std::vector<eng::Point> mTaps;
};

// A scene that draws from the game's random stream every frame (a random shake of a "bullet" node and
// a ranged draw), plays a sound each second, and stands in for a battle through the probe.
class CProbeScene : public CSceneBase, public testing_support::battle::IBattleProbe {
public:
    // The scene is built by the factory from its key, so this pointer is how a test gets hold of
    // it. It is set in Initialize and is null again after Terminate.
    static CProbeScene* gLive;

    bool Initialize(eng::Ref* param) override {
        gLive = this;
        mGestures = CProbeGestures::create();
        mGestures->setTouchEnabled(true);
        addChild(mGestures);
        mBullet = eng::Node::create();
        mBullet->setPosition(eng::Point(568.0f, 320.0f));
        addChild(mBullet);
        mBullet->runAction(eng::RepeatForever::create(CCShakeRandTo::create(0.25f, eng::Point(30.0f, 0.0f))));
        // Without this the update below is not called: mFrames would stay at 0 and no values would
        // be drawn.
        scheduleUpdate();
        return true;
    }
    void Terminate() override {
        // Cleared only if it still points here, so a later scene that has already published itself
        // is not wiped out.
        if (gLive == this) gLive = nullptr;
    }
    void update(float dt) override {
        ++mFrames;
        // One value is stored per update, so 600 stepped frames leave 600 values to compare
        // between runs.
        mValues.push_back(CAppTool::RandAreaI(0, 1000));
        // Plays on frames 60, 120 and so on; the trace test steps exactly 60 frames and so expects
        // one sound.
        if (mFrames % 60 == 0) CAppSound::PlaySE("Sound/se/SE_OK.mp3", false);
    }

    bool IsBattle() const override { return true; }
    tBattleTrace Snapshot() const override {
        tBattleTrace trace;
        trace.state = 5;
        // Wave and turn are derived from the frame count by integer division, so the snapshot
        // changes in step with time: at frame 250 the wave is 2 and the turn 25.
        trace.wave = mFrames / 100;
        trace.turn = mFrames / 10;
        // The latest draw goes into the slot, which carries a change of seed into the trace and
        // its hash. Before the first update there is no draw and 0 stands in. The constant 1234 is
        // read back from the trace as "cells".
        trace.slots.push_back({mValues.empty() ? 0 : mValues.back(), 1234});
        trace.bullets.push_back({mBullet->getPosition().x, mBullet->getPosition().y});
        trace.bullets.insert(trace.bullets.end(), mMoreBullets.begin(), mMoreBullets.end());
        return trace;
    }
    // With mReadyAt left at 0 the gun is ready at once; a test raises it to make a shot wait.
    bool IsReadyToFire() const override { return mFrames >= mReadyAt; }
    eng::Point GunPoint() const override { return eng::Point(300.0f, 200.0f); }
    std::vector<std::string> Effects() const override { return {"ef700"}; }

    // Both nodes are children of the scene, so these raw pointers hold as long as the scene does.
    CProbeGestures* mGestures = nullptr;
    eng::Node* mBullet = nullptr;
    int mFrames = 0;
    int mReadyAt = 0;
    std::vector<int> mValues;
    // Bullets the test adds to the trace after the shaking one.
    std::vector<testing_support::battle::tPieceTrace> mMoreBullets;
};
CProbeScene* CProbeScene::gLive = nullptr;

// Its construction at static initialization ties the key to the maker, which lets PushScene build
// the scene by name.
CSceneFactoryMethod gProbeScene(kProbeKey, &CSceneFactory::Make<CProbeScene>);

struct tRun {
    // Plain copies, because the harness and its scene are gone by the time the runs are compared.
    uint64_t hash = 0;
    std::vector<int> values;
    uint64_t draws = 0;
};

BattleHarness::Options WithSeed(long seed) {
    BattleHarness::Options options;
    options.app.seed = seed;
    return options;
}

// Boots and opens the probe scene, with the sound it plays present in the writable directory.
bool OpenProbe(BattleHarness& harness) {
    if (!harness.Boot()) return false;
    const testing_support::TempDir& dir = harness.App().GetWritable();
    std::filesystem::create_directories(dir.GetPath() / "Sound/se");
    // The temporary stream closes at the end of the statement, so the file is written before a
    // sound is looked up.
    std::ofstream(dir.File("Sound/se/SE_OK.mp3")) << "mp3";
    eng::FileUtils::instance()->addSearchPath(dir.GetPath().string(), true);
    return harness.PushScene(kProbeKey) && CProbeScene::gLive;
}

// Each call has its own harness, so a run starts from a fresh boot. The trace is cleared after
// opening and before stepping, so the hash covers just the 600 frames.
tRun RunProbe(long seed) {
    BattleHarness harness(WithSeed(seed));
    tRun run;
    if (!OpenProbe(harness)) return run;
    harness.SetProbe(CProbeScene::gLive);
    harness.ClearTrace();
    harness.StepFrames(600);
    run.hash = harness.TraceHash();
    run.values = CProbeScene::gLive->mValues;
    run.draws = harness.Draws();
    harness.SetProbe(nullptr);
    return run;
}

TEST(BattleHarnessTest, OneSeedReplaysOneTraceAndAnotherDrawsAnotherSequence) {
    const tRun first = RunProbe(BattleHarness::Options().app.seed);
    const tRun second = RunProbe(BattleHarness::Options().app.seed);
    const tRun other = RunProbe(12345);
    // A run that failed to open comes back empty, and two empty runs would compare equal. Checking
    // the count first keeps that from passing as a replay.
    ASSERT_EQ(first.values.size(), 600u);
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.values, second.values);
    EXPECT_EQ(first.draws, second.draws);
    EXPECT_NE(first.values, other.values);
    EXPECT_NE(first.hash, other.hash);
}

// Builds a new harness for each test with the probe scene open but not yet set as the probe; tests
// that need battle state call SetProbe themselves.
class BattleHarnessSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHarness.App().IsRendererReady());
        ASSERT_TRUE(OpenProbe(mHarness));
        mScene = CProbeScene::gLive;
        mHarness.ClearTrace();
    }
    // Runs before the harness member is destroyed, and also when an assertion ended the test
    // early, so the probe is detached in both cases.
    void TearDown() override { mHarness.SetProbe(nullptr); }

    BattleHarness mHarness;
    CProbeScene* mScene = nullptr;
};

class CWidgetNotes : public eng::Ref {
public:
    void OnTouch(eng::Ref*, eng::ui::TouchEventType type) { mTypes.push_back(static_cast<int>(type)); }
    std::vector<int> mTypes;
};

TEST_F(BattleHarnessSceneTest, ScriptsReachTheGestureLayerAtTheirDesignPoints) {
    std::string error;
    ASSERT_TRUE(mHarness.RunScript("tap 100 200\nwait 20\ndrag 300 300 500 340 4\n", &error)) << error;
    const CProbeGestures& gestures = *mScene->mGestures;
    ASSERT_EQ(gestures.mBegan.size(), 2u);
    EXPECT_EQ(gestures.mBegan[0], eng::Point(100.0f, 200.0f));
    ASSERT_EQ(gestures.mTaps.size(), 1u);
    EXPECT_EQ(gestures.mTaps[0], eng::Point(100.0f, 200.0f));
    EXPECT_EQ(gestures.mBegan[1], eng::Point(300.0f, 300.0f));
    // One stretch a frame.
    const std::vector<eng::Point> moves = {
        {350.0f, 310.0f}, {400.0f, 320.0f}, {450.0f, 330.0f}, {500.0f, 340.0f}};
    // The drag covers (200, 40) in four frames, which is (50, 10) a frame. The start point appears
    // only in mBegan, and the last move already lies on the end point.
    EXPECT_EQ(gestures.mMoved, moves);
    ASSERT_EQ(gestures.mEnded.size(), 2u);
    EXPECT_EQ(gestures.mEnded[1], eng::Point(500.0f, 340.0f));

    // A widget by name: its centre, in design coordinates, through the GUI layer's touch handling.
    CWidgetNotes notes;
    eng::ui::TouchGroup* group = eng::ui::TouchGroup::create();
    eng::ui::Widget* button = eng::ui::Widget::create();
    button->setName("probe_button");
    button->setSize(eng::Size(200, 80));
    button->setPosition(eng::Point(700, 400));
    button->setTouchEnabled(true);
    button->addTouchEventListener(&notes, eng::ui::TouchEventSelector(&CWidgetNotes::OnTouch));
    group->addWidget(button);
    group->setTouchPriority(-100);
    mScene->addChild(group);
    mHarness.StepFrame();
    ASSERT_TRUE(mHarness.RunScript("tap-widget probe_button\n", &error)) << error;
    // A tap adds no event between the press and the release.
    EXPECT_EQ(notes.mTypes, (std::vector<int>{0, 2})) << "began and ended on the widget";
    // The button's listener is a local of this test, so the group leaves the scene before that
    // object goes out of scope.
    group->removeFromParent();

    // RunScript returns false both for a known command whose widget does not exist, naming the
    // widget in the error, and for a line it does not accept.
    EXPECT_FALSE(mHarness.RunScript("tap-widget nothing_here\n", &error));
    EXPECT_NE(error.find("nothing_here"), std::string::npos);
    EXPECT_FALSE(mHarness.RunScript("webcall x\n", &error));
}

TEST_F(BattleHarnessSceneTest, AShotWaitsForTheGunAndPullsFromIt) {
    EXPECT_FALSE(mHarness.Fire(0.0f, 100.0f)) << "no probe: no gun";
    mHarness.SetProbe(mScene);
    // Puts readiness 30 frames ahead. Nothing here steps the harness, so Fire has to step the
    // frames itself until the gun is ready.
    mScene->mReadyAt = mScene->mFrames + 30;
    ASSERT_TRUE(mHarness.Fire(180.0f, 150.0f));
    EXPECT_GE(mScene->mFrames, mScene->mReadyAt);
    const CProbeGestures& gestures = *mScene->mGestures;
    ASSERT_EQ(gestures.mBegan.size(), 1u);
    EXPECT_EQ(gestures.mBegan[0], eng::Point(300.0f, 200.0f));
    ASSERT_EQ(gestures.mMoved.size(), static_cast<size_t>(BattleHarness::kFireDragFrames));
    ASSERT_EQ(gestures.mEnded.size(), 1u);
    // The pull starts at the gun and goes 150 along 180 degrees: x is 300 - 150 = 150 and y stays
    // 200. The tolerance absorbs rounding in the sine and cosine.
    EXPECT_NEAR(gestures.mEnded[0].x, 150.0f, 1e-3f);
    EXPECT_NEAR(gestures.mEnded[0].y, 200.0f, 1e-3f);

    // A frame count that cannot be reached within the limit of 5 passed to Fire, so the shot gives
    // up and returns false.
    mScene->mReadyAt = 1 << 30;
    EXPECT_FALSE(mHarness.Fire(0.0f, 100.0f, 5));
}

class CMenuListener : public eng::Ref {
public:
    void OnMenu(eng::Ref* object) {
        auto* text = dynamic_cast<eng::String*>(object);
        // Anything that is not a string is still recorded, so a wrong argument shows in the
        // comparison and does not shorten the list.
        mTexts.push_back(text ? text->getString() : "(none)");
    }
    std::vector<std::string> mTexts;
};

TEST_F(BattleHarnessSceneTest, MenuTextsArriveOnTheBattleMenuChannel) {
    CMenuListener listener;
    CAppObserver::Add(&listener, static_cast<eng::SEL_CallFuncO>(&CMenuListener::OnMenu), "btl_menu",
                      nullptr);
    // No frame is stepped between posting and checking, so the texts must be delivered during the
    // call itself and in order.
    for (const char* text : {"menuOpen", "menuClose", "retire", "continue", "startScratch"}) {
        BattleHarness::PostMenu(text);
    }
    // The listener lives on the stack, so it is taken off the channel before the test returns.
    CAppObserver::Remove(&listener, "btl_menu");
    EXPECT_EQ(listener.mTexts,
              (std::vector<std::string>{"menuOpen", "menuClose", "retire", "continue", "startScratch"}));
}

TEST_F(BattleHarnessSceneTest, TheScaledDeltaFollowsTheGameSpeedAndTheRealOneDoesNot) {
    CAppSpeed::Speed(0.5f);
    mHarness.StepFrame();
    // Half speed on a frame of 1/60 second gives 1/60 x 0.5 = 1/120.
    EXPECT_FLOAT_EQ(mHarness.ScaledDelta(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(mHarness.RealDelta(), 1.0f / 60.0f);
    // The speed is global state; setting it back also keeps it from reaching later tests.
    CAppSpeed::Speed(1.0f);
    mHarness.StepFrame();
    EXPECT_FLOAT_EQ(mHarness.ScaledDelta(), 1.0f / 60.0f);
}

// The member `name` of an object, or a null value.
const eng::JsonValue& Member(const eng::JsonValue& object, const char* name) {
    // Static because a reference is returned and must outlive the call. A found member is a
    // reference into the object, which therefore has to stay alive while the result is used.
    static const eng::JsonValue kNone;
    const eng::JsonValue* found = object.find(name);
    return found ? *found : kNone;
}

TEST_F(BattleHarnessSceneTest, EachTraceLineIsOneJsonRecordOfItsFrame) {
    mHarness.SetProbe(mScene);
    const uint64_t drawsBefore = mHarness.Draws();
    mHarness.StepFrames(60);
    ASSERT_EQ(mHarness.Trace().size(), 60u);
    uint64_t draws = 0;
    size_t sounds = 0;
    for (const std::string& line : mHarness.Trace()) {
        eng::JsonValue json;
        std::string error;
        ASSERT_TRUE(eng::JsonValue::parse(line, json, &error)) << line << ": " << error;
        const eng::JsonValue& scenes = Member(json, "scenes");
        ASSERT_TRUE(scenes.isArray());
        // The last entry is the scene pushed last, here the probe.
        EXPECT_EQ(scenes.getAt(scenes.getSize() - 1).getString(), kProbeKey);
        const eng::JsonValue& battle = Member(json, "battle");
        EXPECT_EQ(Member(battle, "state").getNumber(), 5.0);
        EXPECT_EQ(Member(Member(battle, "slots").getAt(0), "cells").getNumber(), 1234.0);
        EXPECT_EQ(Member(json, "effectNames").getAt(0).getString(), "ef700");
        EXPECT_TRUE(Member(json, "effects").isNumber());
        draws += static_cast<uint64_t>(Member(json, "draws").getNumber());
        sounds += Member(json, "sounds").getSize();
        // A position in the trace has three decimals.
        const eng::JsonValue& bullet = Member(battle, "bullets").getAt(0);
        ASSERT_EQ(bullet.getSize(), 2u);
        const double x = bullet.getAt(0).getNumber();
        EXPECT_NEAR(x * 1000.0, std::round(x * 1000.0), 1e-6);
    }
    // Each line counts only the draws of its own frame, so the 60 lines must add up to the growth
    // of the harness's running total.
    EXPECT_EQ(draws, mHarness.Draws() - drawsBefore);
    EXPECT_GE(draws, 60u);
    EXPECT_EQ(sounds, 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the line's
    // prefix.
    EXPECT_EQ(mHarness.Trace()[0].rfind("{\"frame\":", 0), 0u);
}

// A shot gone non-finite shows as such, not as a position at the origin, and the hash tells them apart.
TEST_F(BattleHarnessSceneTest, ANonFinitePositionIsWrittenAsSuch) {
    mHarness.SetProbe(mScene);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // These follow the shaking bullet, so they are entries 1 and 2 of the three. The second pair
    // mixes -inf with 0 to show that a finite half stays a number.
    mScene->mMoreBullets = {{kNaN, kInf}, {-kInf, 0.0f}};
    mHarness.StepFrame();
    eng::JsonValue json;
    std::string error;
    ASSERT_TRUE(eng::JsonValue::parse(mHarness.Trace().back(), json, &error)) << error;
    const eng::JsonValue& bullets = Member(Member(json, "battle"), "bullets");
    ASSERT_EQ(bullets.getSize(), 3u);
    EXPECT_EQ(bullets.getAt(1).getAt(0).getString(), "nan");
    EXPECT_EQ(bullets.getAt(1).getAt(1).getString(), "inf");
    EXPECT_EQ(bullets.getAt(2).getAt(0).getString(), "-inf");
    EXPECT_EQ(bullets.getAt(2).getAt(1).getNumber(), 0.0);

    const std::string nonFinite = mHarness.Trace().back();
    const size_t at = nonFinite.find("[\"nan\"");
    // Replacing at npos would throw, so the pair must be found first.
    ASSERT_NE(at, std::string::npos) << nonFinite;
    std::string origin = nonFinite;
    // Swaps the pair for the text a bullet at the origin would have and leaves the rest of the
    // line alone, so a differing hash comes from that pair alone.
    origin.replace(at, std::string("[\"nan\",\"inf\"]").size(), "[0.000,0.000]");
    EXPECT_NE(BattleHarness::Fnv1a64(nonFinite), BattleHarness::Fnv1a64(origin));
}

// Known FNV-1a results tie the function to the standard. Two replays would still agree with each
// other if the algorithm changed, so the replay test alone would not notice.
TEST(BattleHarnessHashTest, TheHashIsSixtyFourBitFnv1a) {
    EXPECT_EQ(BattleHarness::Fnv1a64(""), 14695981039346656037ull);
    EXPECT_EQ(BattleHarness::Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(BattleHarness::Fnv1a64("foobar"), 0x85944171f73967e8ull);
}

TEST_F(BattleHarnessSceneTest, TheGles2BootReadsPixelsBack) {
    // Draws a frame first so there is one to read back. Only the success of saving is checked, not
    // the picture's content.
    mHarness.StepFrame();
    EXPECT_TRUE(
        eng::ScreenRenderHook::instance().saveScreenshot(mHarness.App().GetWritable().File("probe.png")));
}

}  // namespace
