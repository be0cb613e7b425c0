// The scratch phase on gles2: the particle pools (free first, then the oldest restarted), the sparkle
// grid over the fixture hull (13 x 8 patches for a 100 x 60 surface, patches open at preparation never
// sparkle, bursts where the patch is on a moved map layer, none with effects off or without a map
// layer), and the phase over a battle ship: strokes that miss or cross the hull, one stroke a frame, the
// layer's touches, the cockpit clock and windows, the fixed frame rate and the end of the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleDisplayFixture.h"
#include "FakeUIDelegate.h"
#include "ScratchFixtures.h"
#include "ShipFixtures.h"
#include "app/CAppSpeed.h"
#include "app/CAppSprite9.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShip.h"
#include "battle/CParticleCache.h"
#include "battle/CScratch3.h"
#include "battle/CScratchEffect.h"
#include "battle/CScratchMove.h"
#include "battle/CScratchState.h"
#include "data/tEnemyParam.h"
#include "data/tFriendListData.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace {

using eng::ParticleSystem;
using eng::Point;

// The frame counts in the first pool test depend on how short the burst in this file is.
constexpr const char* kBurst = "particl/pe00_10a.plist";

// Points that went through world transforms or a division by a scale carry float rounding, so they
// are compared within 0.01.
void ExpectNear(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// Null renderer: the pools need no pixels.
class ParticleCacheTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        mParent = eng::Node::create();
        // The scene holds the parent from here on, so a test can destroy it just by removing it.
        mStable->addChild(mParent);
    }
    // Not retained: the pointer is good only while the node hangs under mStable, and a test that
    // removes the node clears it.
    eng::Node* mParent = nullptr;
};

TEST_F(ParticleCacheTest, PlaysFreeSystemsThenRestartsTheOldestAndTakesBackFinishedOnes) {
    CParticleCache cache;
    // All systems are made here and attached to the parent at once. Playing later only moves and
    // restarts them, so the child count stays at 20 throughout.
    cache.Initialize(mParent, kBurst, CScratchEffect::kSystemsPerFile);
    ASSERT_EQ(cache.Free().size(), 20u);
    EXPECT_EQ(mParent->getChildrenCount(), 20u);
    for (ParticleSystem* system : cache.Free()) {
        EXPECT_EQ(system->getParent(), mParent);
        EXPECT_EQ(system->getZOrder(), CParticleCache::kZOrder);
        EXPECT_FALSE(system->isActive());
    }

    // The order in which the systems were started, to compare with the playing list, which runs
    // from oldest to newest.
    std::vector<ParticleSystem*> order;
    for (int i = 0; i < 20; ++i) {
        // Read before Play(), which takes its system from the back of the free list and appends it
        // to the back of the playing list.
        ParticleSystem* next = cache.Free().back();
        cache.Play(Point(static_cast<float>(i), 0));
        EXPECT_EQ(cache.Playing().back(), next) << i;
        EXPECT_TRUE(next->isActive());
        order.push_back(next);
    }
    EXPECT_TRUE(cache.Free().empty());
    // All busy: the first one started goes again, at the new place, and becomes the newest.
    cache.Play(Point(99, 5));
    ASSERT_EQ(cache.Playing().size(), 20u);
    EXPECT_EQ(cache.Playing().back(), order.front());
    // With the first system moved to the back, the second one started is now the oldest and would
    // be next to restart.
    EXPECT_EQ(cache.Playing().front(), order[1]);
    EXPECT_EQ(order.front()->getPosition(), Point(99, 5));
    EXPECT_TRUE(order.front()->isActive());
    EXPECT_FLOAT_EQ(order.front()->getElapsed(), 0.0f);
    EXPECT_EQ(mParent->getChildrenCount(), 20u) << "no system is made while playing";

    // A burst of 0.1 s whose sparks live under half a second: all back after one second.
    Frames(2);
    cache.Update();
    EXPECT_EQ(cache.Playing().size(), 20u) << "still sparkling";
    Frames(8);
    cache.Update();
    EXPECT_TRUE(cache.Playing().empty());
    EXPECT_EQ(cache.Free().size(), 20u);
}

TEST_F(ParticleCacheTest, WithoutSystemsNothingPlaysAndAParentGoneFirstLeavesNoDanglingEntry) {
    CParticleCache none;
    // With no parent to hang them under, no systems are made, although 20 are asked for.
    none.Initialize(nullptr, kBurst, 20);
    none.Play(Point(1, 1));
    EXPECT_TRUE(none.Free().empty());
    EXPECT_TRUE(none.Playing().empty());
    CParticleCache empty;
    empty.Initialize(mParent, kBurst, 0);
    // Both lists are empty, so there is neither a free system nor an oldest one to restart. Play()
    // has to return before it looks at the end of either.
    empty.Play(Point(1, 1));
    EXPECT_TRUE(empty.Playing().empty());

    {
        // The inner block makes the cache's destructor run after its parent has gone, which is the
        // order under test.
        CParticleCache cache;
        cache.Initialize(mParent, "particl/absent.plist", 3);
        cache.Play(Point(2, 2));
        EXPECT_EQ(cache.Playing().size(), 1u) << "an unreadable file still gives systems";
        mParent->removeFromParentAndCleanup(true);
        mParent = nullptr;
        // Draining drops the references still waiting in the pool, so the parent is gone before
        // Update() and the destructor go through the cache's lists.
        eng::AutoreleasePool::current().drain();
        cache.Update();
    }  // the cache lets go of systems whose parent already went
}

// The sparkle grid over the fixture hull's 100 x 60 surface (local x + 50 is the mask column).
class ScratchEffectTest : public ship_test::ShipTest {
protected:
    // Unlike the pools, this needs real pixels: which patches count as open follows the clear
    // border and the hole in the hull picture.
    ScratchEffectTest() : ShipTest(eng::RendererKind::Gles2) {}
    void SetUp() override {
        ShipTest::SetUp();
        scratch_test::AddScratchPictures();
        mMapLayer = eng::Node::create();
        mStable->addChild(mMapLayer);
        // CScratchEffect hangs its container under the node registered as the map, so this has to
        // be done before mEffect.Initialize().
        mManager->RegistNode(CEffectManager::kNodeTypeMap, mMapLayer);
        mHull = eng::Node::create();
        // The hull is not part of the scene, so this reference keeps it alive until TearDown.
        mHull->retain();
        eng::Sprite* picture = eng::Sprite::create(scratch_test::kHullFile);
        // The lower left corner of the picture goes to the hull's origin, where it would otherwise
        // be centred.
        picture->setAnchorPoint(Point(0, 0));
        mHull->addChild(picture);
        // The brush is the opaque piece of the atlas, so a hit opens a full square with no holes
        // in it.
        mBrush = eng::Sprite::create(scratch_test::kBrushAtlas,
                                     eng::Rect(scratch_test::kOpaqueClip[0], scratch_test::kOpaqueClip[1],
                                               scratch_test::kOpaqueClip[2], scratch_test::kOpaqueClip[3]));
        mBrush->retain();
        mBrush->setVisible(false);
        ASSERT_TRUE(mSurface.Initialize(mHull,
                                        eng::Rect(0, 0, scratch_test::kHullWidth, scratch_test::kHullHeight),
                                        0.5f, mParent, false, nullptr));
    }
    void TearDown() override {
        // The effect and the surface are ended before the brush and the hull they worked with are
        // released.
        mEffect.Terminate();
        mSurface.Terminate();
        mBrush->release();
        mHull->release();
        ShipTest::TearDown();
    }
    // Scratches a square of `cells` cells a side centred on the local point.
    void Open(const Point& local, float cells) {
        // Brush positions are world positions, so the local point goes through the surface's own
        // conversion first.
        mBrush->setPosition(mSurface.PosL2W(local));
        scratch_test::FakeScratchSprite shot;
        shot.mSprite = mBrush;
        // The divisor is 128: 4 cells give a scale of 0.03125 and 56 cells give 0.4375.
        shot.mScale = cells / (64.0f * 4.0f * 0.5f);
        mSurface.Hit(&shot, nullptr);
    }
    size_t Playing(unsigned cache = 0) const { return mEffect.Cache(cache).Playing().size(); }

    CScratch3 mSurface;
    CScratchEffect mEffect;
    eng::Node* mMapLayer = nullptr;
    eng::Node* mHull = nullptr;
    eng::Sprite* mBrush = nullptr;
    // Read while the fixture is constructed, before SetUp() runs. The size of the grid depends on
    // it: the tests expect 63 and, with that, 13 x 8 patches.
    const uint8_t mLevel = CScratchMove::SettingLevel();
};

TEST_F(ScratchEffectTest, GridCoversTheSurfaceAndMarksWhatIsOpenAtPreparation) {
    EXPECT_EQ(mLevel, 63);
    mEffect.Initialize(mSurface, mLevel);
    EXPECT_EQ(mEffect.Columns(), 13u);
    EXPECT_EQ(mEffect.Rows(), 8u);
    // Centres are 8 units apart: column c lies at -48 + 8c and row r at 4 + 8r, so 12 steps end at
    // 48 and 7 steps at 60. The counts are rounded up: 100 / 8 = 12.5 gives 13 and 60 / 8 = 7.5
    // gives 8.
    ExpectNear(mEffect.CellCenter(0, 0), Point(-48, 4));
    ExpectNear(mEffect.CellCenter(12, 7), Point(48, 60));
    struct Case {
        unsigned column, row;
        bool marked;
        const char* why;
    };
    // A patch is judged at its centre. Patch (3, 3) is looked up at (-24, 28) and (4, 4) at (-16,
    // 36), both in the hole; (6, 7) is looked up at y 60, just past the last row of a surface 60
    // high.
    const Case cases[] = {
        {0, 2, true, "the clear border left of the hull"},
        {6, 7, true, "a centre above the surface counts as open"},
        {3, 3, true, "the hull's hole"},
        {4, 4, true, "the hull's hole"},
        {6, 2, false, "covered"},
        {11, 6, false, "covered"},
    };
    for (const Case& c : cases) EXPECT_EQ(mEffect.IsMarked(c.column, c.row), c.marked) << c.why;
    ASSERT_NE(mEffect.Container(), nullptr);
    EXPECT_EQ(mEffect.Container()->getParent(), mMapLayer);
    for (unsigned i = 0; i < CScratchEffect::kCacheCount; ++i) {
        EXPECT_EQ(mEffect.Cache(i).File(), CScratchEffect::kFiles[i]);
        EXPECT_EQ(mEffect.Cache(i).Free().size(), 20u);
    }
    // Look() starts bursts for patches that are open and not yet marked. The ones found open in
    // Initialize() are marked already, so this call has nothing to do.
    mEffect.Look(mSurface);
    EXPECT_EQ(Playing(0) + Playing(1), 0u) << "nothing opened since";

    // Preparing again starts over: the old container leaves the map layer.
    eng::Node* old = mEffect.Container();
    mEffect.Initialize(mSurface, mLevel);
    EXPECT_NE(mEffect.Container(), old);
    EXPECT_EQ(mMapLayer->getChildrenCount(), 1u);
}

TEST_F(ScratchEffectTest, OnlyPatchesOpenedSincePreparationSparkleWhereThePatchIs) {
    // The map layer has moved and zoomed with the camera since.
    mMapLayer->setPosition(Point(30, -10));
    mMapLayer->setScale(2.0f);
    mEffect.Initialize(mSurface, mLevel);
    // Column (0 + 48) / 8 = 6 and row (20 - 4) / 8 = 2. The square reaches 2 units from that
    // centre while the next centres are 8 away, so no other patch opens.
    Open(Point(0, 20), 4);    // patch (6, 2) only
    Open(Point(-24, 36), 4);  // inside the hole: open from the start
    mEffect.Look(mSurface);
    EXPECT_TRUE(mEffect.IsMarked(6, 2));
    // A new patch starts one burst in each cache, at the same place.
    for (unsigned i = 0; i < CScratchEffect::kCacheCount; ++i) {
        ASSERT_EQ(Playing(i), 1u) << i;
        const ParticleSystem* burst = mEffect.Cache(i).Playing().front();
        // A burst's position is local to the container, which takes on the layer's offset and
        // double scale. Comparing in world space shows that the patch's place was converted into
        // that moved space.
        ExpectNear(mEffect.Container()->convertToWorldSpace(burst->getPosition()),
                   mSurface.PosL2W(Point(0, 20)));
    }
    mEffect.Look(mSurface);
    EXPECT_EQ(Playing(), 1u) << "a patch sparkles once";

    // More new patches than systems: every system plays, none is made.
    Open(Point(16, 30), 56);
    mEffect.Look(mSurface);
    EXPECT_EQ(Playing(), 20u);
    EXPECT_TRUE(mEffect.Cache(0).Free().empty());
    // Two caches of 20 systems each, as many as Initialize() made.
    EXPECT_EQ(mEffect.Container()->getChildrenCount(), 40u);
}

TEST_F(ScratchEffectTest, WithEffectsOffOrWithoutAMapLayerPatchesAreMarkedSilently) {
    CAppSpeed::Speed(4.0f);  // fast mode turns battle effects off
    mEffect.Initialize(mSurface, mLevel);
    Open(Point(0, 20), 4);
    mEffect.Look(mSurface);
    EXPECT_TRUE(mEffect.IsMarked(6, 2));
    EXPECT_EQ(Playing(), 0u);
    // The speed is global state. Normal speed is put back before the second look, so that nothing
    // but the mark can keep the patch quiet.
    CAppSpeed::Speed(1.0f);
    mEffect.Look(mSurface);
    EXPECT_EQ(Playing(), 0u) << "marked while silent, so never later";

    mManager->RegistNode(CEffectManager::kNodeTypeMap, nullptr);
    // The grid is built even when there is no layer to draw in, so patches are still marked and
    // Look() needs no special case from its caller.
    mEffect.Initialize(mSurface, mLevel);
    EXPECT_EQ(mEffect.Container(), nullptr);
    EXPECT_EQ(mEffect.Columns(), 13u);
    // Another patch than before, because (6, 2) is open by now and the new Initialize() has marked
    // it from the start. Here the column is (8 + 48) / 8 = 7.
    Open(Point(8, 20), 4);
    mEffect.Look(mSurface);
    EXPECT_TRUE(mEffect.IsMarked(7, 2));
    // The layer itself still stands in the scene. No children means that the first container was
    // removed and no second one was made.
    EXPECT_EQ(mMapLayer->getChildrenCount(), 0u);
}

// The phase over a battle ship (ship_small01: a 232 x 136 surface, local (0, 0) at world (632, 243),
// two world units a cell; the hull covers world x 400 to 864 from y 243 up).
class ScratchPhaseTest : public ship_test::ShipTest {
protected:
    ScratchPhaseTest() : ShipTest(eng::RendererKind::Gles2) {}
    void SetUp() override {
        ShipTest::SetUp();
        mMapLayer = eng::Node::create();
        mStable->addChild(mMapLayer);
        mManager->RegistNode(CEffectManager::kNodeTypeMap, mMapLayer);
        mBattleLayer = eng::Node::create();
        mStable->addChild(mBattleLayer);
        mShip = Make(1);
        ASSERT_NE(mShip, nullptr);
        // The scratch surface has to exist before the phase starts, as the strokes open its cells
        // and the sparkle grid is laid over it.
        mShip->ReInitializeScratch(1.0f, false, nullptr);
        ASSERT_TRUE(mShip->Scratch().IsInitialized());
        mMediator = std::make_unique<CBattleDelegate>();
        // The ship takes the defender's place in the turn, and its hull is the one the strokes
        // open. The other places stay empty.
        mMediator->InitializeTurn(nullptr, nullptr, nullptr, mShip, nullptr, nullptr, 0, 0);
        mState.Initialize(mBattleLayer, CBattleSetting::gEtc.mScratchTime);
    }
    void TearDown() override {
        // The dispatcher is shared between tests, so it is reset before the touch layer it may
        // still know goes with mState.
        eng::TouchDispatcher::instance().reset();
        mState.Terminate();
        // The mediator goes before the cockpit it was given, so it never holds a pointer to a
        // removed one.
        mMediator.reset();
        if (mCockpit) mCockpit->removeFromParentAndCleanup(true);
        ShipTest::TearDown();
    }
    // A cockpit in the mediator, for the clock and the windows.
    void AddCockpit() {
        Load(eMasterTable::kCard1, R"([{"id":"cd0001","skillBulletId":"tm0001"}])");
        // The master tables are filled before this: Find() looks up rows that Load() and EnemyId()
        // provide.
        mParam.Initialize(tEnemyParam::Find(EnemyId(1).c_str()), 1, 0);
        tCardParamEx card;
        card.mParam = tCardParam::Find("cd0001");
        for (int i = 0; i < 3; ++i) mCards.Add(card);
        mUI.cards = mCards;
        mCockpit = new CBattleCockpit0();
        ASSERT_TRUE(mCockpit->Initialize(mCards, mCards, &mParam, &mParam, &mUI, tFriendListOne{}));
        mStable->addChild(mCockpit);
        mMediator->Initialize(nullptr, nullptr, nullptr, mCockpit, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr);
    }
    // One finger dragged through the dispatcher over world points, one frame of the phase after each move.
    void Drag(const std::vector<Point>& points) {
        eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
        touches.touchBegan(kFinger, points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            touches.touchMoved(kFinger, points[i]);
            // The frame has to follow each move, because further moves are dropped until Update()
            // has used the stroke. A drag over three points therefore makes two strokes.
            mState.Update(kFrame, mMediator.get());
        }
        touches.touchEnded(kFinger, points.back());
    }
    size_t Sparkles() const {
        return mState.Effect()->Cache(0).Playing().size() + mState.Effect()->Cache(1).Playing().size();
    }
    size_t Visits() const {
        size_t n = 0;
        // rfind() with position 0 matches only at the start of the text, so this counts the calls
        // whose name begins with Visit; each comparison adds 0 or 1.
        for (const std::string& call : mTargetCalls) n += call.rfind("Visit", 0) == 0;
        return n;
    }
    // Needs AddCockpit() first, since it reads the text the player would see from the cockpit's
    // label.
    std::string Timer() const { return battle_testing::TextOf(mCockpit->GetChance()->mCountLabel); }

    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kFinger = 1;
    eng::Node* mMapLayer = nullptr;
    eng::Node* mBattleLayer = nullptr;
    CBattleShip* mShip = nullptr;
    std::unique_ptr<CBattleDelegate> mMediator;
    CScratchState mState;
    CBattleCockpit0* mCockpit = nullptr;
    tEnemyParamEx mParam;
    CBattleCockpit0::tCards mCards;
    battle_testing::FakeUIDelegate mUI;
};

TEST_F(ScratchPhaseTest, ADragThatMissesTheHullOpensNothingAndADragAcrossItOpensAndSparkles) {
    // The hull covers x 400 to 864, so the drag starts left of it, turns inside it at 630 and ends
    // right of it. Both strokes cross hull cells.
    const Point across[] = {Point(350, 380), Point(630, 380), Point(900, 380)};
    mState.PreStart(mMediator.get());
    // Drops the calls recorded while the phase was being set up, so Visits() counts those of the
    // strokes alone.
    mTargetCalls.clear();
    const uint32_t area = mShip->Area();
    Drag({across[0], across[1], across[2]});
    EXPECT_EQ(mShip->Area(), area) << "the layer takes no touch before the phase runs";
    mState.Start(mMediator.get());
    // Each point lies left of x 400 and below y 243, so the strokes are real touches that meet no
    // hull.
    Drag({Point(20, 20), Point(200, 60), Point(380, 100)});
    EXPECT_EQ(mShip->Area(), area);
    EXPECT_EQ(Visits(), 0u);
    EXPECT_EQ(Sparkles(), 0u);

    Drag({across[0], across[1], across[2]});
    EXPECT_LT(mShip->Area(), area);
    EXPECT_EQ(Visits(), 2u) << "each stroke that opened cells opens the targets under it";
    EXPECT_GT(Sparkles(), 0u);
}

TEST_F(ScratchPhaseTest, OneStrokeAFrameFromWhereTheLastOneEnded) {
    mState.PreStart(mMediator.get());
    mState.Start(mMediator.get());
    CScratchMove* move = mState.Move();
    // The line is scaled, so its end points are kept in its own space: world x 560 is stored as
    // 560 / 1.4 = 400.
    const float scale = move->Line()->getScale();
    EXPECT_FLOAT_EQ(scale, 1.4f);
    mTargetCalls.clear();
    // The layer is called directly, without the dispatcher, so that two moves can arrive with no
    // frame between them.
    ASSERT_TRUE(move->xtTouchesBegan(Point(500, 300)));
    move->xtTouchesMoved(Point(560, 300));
    move->xtTouchesMoved(Point(620, 300));  // before the frame: dropped
    ExpectNear(move->Line()->Position(1), Point(560, 300) / scale);
    // The last point is a plain world position and stays at the move that was taken. The dropped
    // move must not shift it, or the next stroke would leave a gap.
    ExpectNear(move->LastPoint(), Point(560, 300));
    mState.Update(kFrame, mMediator.get());
    EXPECT_EQ(Visits(), 1u);
    // The same move is taken now that a frame has passed. It starts at 560, where the first stroke
    // ended, so the line goes on without a break.
    move->xtTouchesMoved(Point(620, 300));
    ExpectNear(move->Line()->Position(0), Point(560, 300) / scale);
    ExpectNear(move->Line()->Position(1), Point(620, 300) / scale);
    mState.Update(kFrame, mMediator.get());
    // No move came since the last frame, so this one finds no stroke and must not open the targets
    // again.
    mState.Update(kFrame, mMediator.get());
    EXPECT_EQ(Visits(), 2u) << "a stroke is visited once";
}

TEST_F(ScratchPhaseTest, TheLayerTakesTouchesOnlyWhileThePhaseRuns) {
    CScratchMove* move = mState.Move();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getParent(), mBattleLayer);
    EXPECT_EQ(move->Level(), 63);
    ASSERT_NE(move->Line(), nullptr);
    EXPECT_EQ(move->Line()->getParent(), move);
    EXPECT_FALSE(move->Line()->isVisible());
    EXPECT_EQ(move->getTouchMode(), eng::Layer::TouchMode::OneByOne);
    struct Step {
        const char* name;
        void (CScratchState::*run)(CBattleDelegate*);
        bool shown;
    };
    // The steps run in this order on one state. The first calls nothing and checks what SetUp
    // left; PreStart() must not show the layer yet.
    const Step steps[] = {{"initialised", nullptr, false},
                          {"prepared", &CScratchState::PreStart, false},
                          {"running", &CScratchState::Start, true},
                          {"ended", &CScratchState::End, false}};
    for (const Step& step : steps) {
        if (step.run) (mState.*step.run)(mMediator.get());
        EXPECT_EQ(move->IsShow(), step.shown) << step.name;
        EXPECT_EQ(move->isVisible(), step.shown) << step.name;
        EXPECT_EQ(move->isTouchEnabled(), step.shown) << step.name;
        // Even without a touch to test, the answer follows whether the layer is shown.
        EXPECT_EQ(move->isViewArea(nullptr), step.shown) << step.name;
    }
}

TEST_F(ScratchPhaseTest, TheClockRunsDownToZeroAndEveryPhaseRunsItsWholeLength) {
    AddCockpit();
    CBattleCockpit0::CScratchChance* chance = mCockpit->GetChance();
    mCockpit->Command(CBattleCockpit0::kKindChanceStart, 0, 0.0f, nullptr, nullptr);
    // The second pass shows that End() puts the clock back: without that it would start with over
    // 30 seconds elapsed and be finished at once.
    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase);
        mState.PreStart(mMediator.get());
        mState.Start(mMediator.get());
        EXPECT_TRUE(chance->IsShow(CBattleCockpit0::CScratchChance::kCount));
        EXPECT_FALSE(chance->IsShow(CBattleCockpit0::CScratchChance::kStart));
        // Fixed frame rate reasons are bits that several users may set, so the test looks at this
        // phase's own bit and ignores the rest.
        EXPECT_NE(CAppSpeed::FixFpsReasons() & CScratchState::kFixFpsReason, 0u);
        EXPECT_FALSE(mState.IsHold());
        struct Tick {
            float dt;
            const char* shown;
            bool finished;
        };
        // The label shows the whole seconds left of 10: after 0.25 s 9.75 are left and it shows 9,
        // after 5.25 s it shows 4. At 9.75 s it shows 0 while a quarter of a second is still to
        // run, so the end is taken from the time and not from the label.
        const Tick ticks[] = {
            {0.25f, "9", false}, {5.0f, "4", false}, {4.5f, "0", false},
            {0.5f, "0", true},   {20.0f, "0", true},
        };
        for (const Tick& tick : ticks) {
            mState.Update(tick.dt, mMediator.get());
            EXPECT_EQ(Timer(), tick.shown) << mState.Elapsed();
            EXPECT_EQ(mState.IsFinished(), tick.finished) << mState.Elapsed();
        }
        mState.End(mMediator.get());
        // -1 means that no phase is running, and it keeps IsFinished() false until the next
        // Start().
        EXPECT_FLOAT_EQ(mState.Elapsed(), -1.0f);
        EXPECT_FALSE(mState.IsFinished());
        EXPECT_FALSE(chance->IsShow(CBattleCockpit0::CScratchChance::kCount));
        EXPECT_FALSE(chance->IsShow(CBattleCockpit0::CScratchChance::kStart));
        EXPECT_EQ(CAppSpeed::FixFpsReasons() & CScratchState::kFixFpsReason, 0u);
    }
    // Whatever the clock says, the cockpit never shows a negative count.
    for (float elapsed : {10.0f, 10.5f, 1e30f, -1.0f})
        EXPECT_GE(CScratchState::TimerValue(10.0f, elapsed), 0) << elapsed;
}

TEST_F(ScratchPhaseTest, AllOpenedFollowsTheDefendersTargets) {
    // The fixture gives its ships targets that record calls and let a test set the answer
    // directly, so no hull has to be scratched open here.
    auto* targets = dynamic_cast<ship_test::RecordingTargets*>(mShip->Targets());
    ASSERT_NE(targets, nullptr);
    EXPECT_FALSE(mState.IsAllOpened(mMediator.get()));
    targets->mAllOpened = true;
    EXPECT_TRUE(mState.IsAllOpened(mMediator.get()));
    // The flag is still set, yet without a mediator or a defender there is no one to ask and the
    // answer is false.
    EXPECT_FALSE(mState.IsAllOpened(nullptr));
    CBattleDelegate noDefender;
    EXPECT_FALSE(mState.IsAllOpened(&noDefender));
}

TEST_F(ScratchPhaseTest, TerminateLeavesNothingBehindAlsoMidPhase) {
    mState.PreStart(mMediator.get());
    mState.Start(mMediator.get());
    // One stroke leaves bursts playing and the phase running, with End() not called.
    Drag({Point(350, 380), Point(630, 380)});
    ASSERT_GT(Sparkles(), 0u);
    mState.Terminate();
    EXPECT_EQ(mBattleLayer->getChildrenCount(), 0u);
    EXPECT_EQ(mMapLayer->getChildrenCount(), 0u);
    // Terminate() has to clear this bit itself when End() was skipped, or the frame rate would
    // stay fixed after the battle.
    EXPECT_EQ(CAppSpeed::FixFpsReasons() & CScratchState::kFixFpsReason, 0u);
    EXPECT_EQ(mState.Move(), nullptr);
    EXPECT_EQ(mState.Effect(), nullptr);
    // Back to the values of an idle state: 0 here, not the -1 that End() leaves.
    EXPECT_FLOAT_EQ(mState.Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(mState.Duration(), 1.0f);
    // Nothing is left to free by now, and TearDown calls it once more.
    mState.Terminate();
    // Without a layer or a drawer the phase steps harmlessly.
    mState.PreStart(mMediator.get());
    mState.Start(mMediator.get());
    // Move() and Effect() are null from here on while the mediator is still valid, so each step
    // has to check for them before use.
    mState.Update(kFrame, mMediator.get());
    mState.End(mMediator.get());
    // Lets two frames pass, so that anything the removed nodes left scheduled would run here.
    Frames(2);
}

}  // namespace
