// The scratch surface on gles2 over the fixture hull (ScratchFixtures.h): the mask built at 0.5, 0.25 and
// 0.1 (block reduction), a scripted battle of brush hits, a finger line and a heal with its counts and
// area rates, the same with a context loss at each stage, the budget path's cases, the opened tests at
// the mask's edges, the AI point, the target places, the heal map, and the refusal without pixels.
//
// At scale 0.5 the hull gives a 100 x 60 mask: covered columns 4..95 and rows 4..55 (bottom first) less
// the hole's columns 20..39 and rows 28..39: 92 x 52 - 20 x 12 = 4544 cells. Local x + 50 is the column.
// The opaque brush at shot scale 0.25 is drawn 64 x 0.5 x 4 x 0.25 = 32 cells a side.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ScratchFixtures.h"
#include "app/CAppSprite9.h"
#include "app/CAppTool.h"
#include "battle/CScratch3.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

namespace {

using scratch_test::FakeScratchSprite;

constexpr float kShotScale = 0.25f;
constexpr uint32_t kHullCells = 4544;

uint32_t CoveredCells(const std::vector<uint8_t>& rgba) {
    uint32_t count = 0;
    for (size_t at = 3; at < rgba.size(); at += 4) count += rgba[at] != 0;
    return count;
}

class CScratch3Test : public scratch_test::RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        scratch_test::AddScratchPictures();
        mParent = Keep(eng::Node::create());
        mHull = Keep(eng::Node::create());
        eng::Sprite* picture = eng::Sprite::create(scratch_test::kHullFile);
        picture->setAnchorPoint(eng::Point(0.0f, 0.0f));
        mHull->addChild(picture);
        mHolder = Keep(eng::Node::create());
        mBrush = Brush(scratch_test::kOpaqueClip);
        mHalfBrush = Brush(scratch_test::kHalfClip);
        mHeal = eng::Sprite::create(scratch_test::kHealFile);
        mHeal->setScale(0.25f);
        mHeal->setVisible(false);
        mHolder->addChild(mHeal);
    }
    void TearDown() override {
        mSurface.Terminate();
        for (eng::Node* node : mKept) node->release();
        RendererTest::TearDown();
    }
    eng::Node* Keep(eng::Node* node) {
        node->retain();
        mKept.push_back(node);
        return node;
    }
    eng::Sprite* Brush(const float* clip) {
        eng::Sprite* brush =
            eng::Sprite::create(scratch_test::kBrushAtlas, eng::Rect(clip[0], clip[1], clip[2], clip[3]));
        brush->setVisible(false);
        mHolder->addChild(brush);
        return brush;
    }
    bool Build(float scale, bool withAI = true, CScratch3::tScratchEnable* enable = nullptr) {
        return mSurface.Initialize(mHull,
                                   eng::Rect(0, 0, scratch_test::kHullWidth, scratch_test::kHullHeight),
                                   scale, mParent, withAI, enable);
    }
    bool HitAt(eng::Sprite* brush, const eng::Point& local, int* budget) {
        brush->setPosition(local);
        FakeScratchSprite shot;
        shot.mSprite = brush;
        shot.mScale = kShotScale;
        return mSurface.Hit(&shot, budget);
    }
    std::vector<uint8_t> ReadLive() {
        std::vector<uint8_t> rgba;
        eng::RenderTexture* live = mSurface.LiveMask();
        EXPECT_TRUE(live->readPixels(0, 0, live->getPixelsWide(), live->getPixelsHigh(), &rgba));
        return rgba;
    }
    std::vector<uint8_t> MaskBuffer() const {
        const CHpMap& map = mSurface.HpMap();
        return std::vector<uint8_t>(map.Mask(), map.Mask() + map.Width() * map.Height() * 4);
    }
    std::vector<uint8_t> MasterBuffer() const {
        const CHpMap& map = mSurface.HpMap();
        return std::vector<uint8_t>(map.Master(), map.Master() + map.Width() * map.Height() * 4);
    }

    CScratch3 mSurface;
    eng::Node* mParent = nullptr;
    eng::Node* mHull = nullptr;
    eng::Node* mHolder = nullptr;
    eng::Sprite* mBrush = nullptr;
    eng::Sprite* mHalfBrush = nullptr;
    eng::Sprite* mHeal = nullptr;
    std::vector<eng::Node*> mKept;
};

// At 0.25 the mask is 50 x 30: columns 2..47, rows 2..27, hole columns 10..19, rows 14..19. At 0.1 it is
// drawn so, reduced by (unsigned)(1 / 0.4) = 2 with one cell of margin to 20 x 12: only the blocks of
// cells (6..8, 8) lie wholly in the hole, so 240 - 3 = 237 cells stay covered.
TEST_F(CScratch3Test, BuildsTheMaskAtEachScale) {
    struct Case {
        float scale;
        float storedScale;
        uint32_t width, height, covered;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 100, 60, kHullCells},
        {0.25f, 0.25f, 50, 30, 46 * 26 - 10 * 6},
        {0.1f, 0.1f, 20, 12, 237},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ASSERT_TRUE(Build(c.scale));
        EXPECT_EQ(mSurface.HpMap().Width(), c.width);
        EXPECT_EQ(mSurface.HpMap().Height(), c.height);
        EXPECT_EQ(mSurface.getContentSize(), eng::Size(c.width, c.height));
        EXPECT_FLOAT_EQ(mSurface.Scale(), c.storedScale);
        EXPECT_EQ(mSurface.Hp(), c.covered);
        EXPECT_EQ(mSurface.MaxHp(), c.covered);
        EXPECT_EQ(mSurface.MaskTag(), CScratch3::kMaskTag);
        EXPECT_EQ(mSurface.CoordNode()->getTag(), CScratch3::kCoordTag);
        EXPECT_EQ(mSurface.CoordNode()->getParent(), mParent);
        // Both textures hold the normalised coating, and the hull is back as it was, but for its tag.
        EXPECT_EQ(ReadLive(), MaskBuffer());
        EXPECT_EQ(MaskBuffer(), MasterBuffer());
        EXPECT_EQ(mHull->getScale(), 1.0f);
        EXPECT_EQ(mHull->getPosition(), eng::Point(0, 0));
        EXPECT_EQ(mHull->getTag(), CScratch3::kHullTag);
    }
    // Building again replaces the first surface: one coordinate node.
    EXPECT_EQ(mParent->getChildrenCount(), 1u);
}

// The reduced build answers the request from the all-covered blocks: at 0.1 these are columns 2..19
// and rows 2..11 without columns 4..10 of rows 6..10. Size 4 gives a grid of 2 x 2 cells, 10 x 6 of
// them; found places are hull units (x 10) from the bottom centre, bottom row first, right to left,
// each find skipping three grid columns (without the skip (6, 4) would answer (60, 100)).
TEST_F(CScratch3Test, ReducedBuildAnswersTargetPlacesBottomRowFirstRightToLeft) {
    CScratch3::tScratchEnable enable;
    enable.mSize = 4;
    enable.mOrigin = eng::Point(1, 2);
    ASSERT_TRUE(Build(0.1f, false, &enable));
    const std::vector<eng::Point> expected = {{81, 42}, {21, 42}, {-39, 42}, {81, 102}};
    ASSERT_EQ(enable.mPoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(enable.mPoints[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(enable.mPoints[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(mSurface.Hp(), 237u);
}

TEST_F(CScratch3Test, TargetPlacesNeedTwoGridRowsAndAGridSide) {
    ASSERT_TRUE(Build(0.5f));
    // Size 1 has a grid side of 0; size 80 a side of 40, and 60 / 40 is one grid row.
    for (int size : {1, 0, -6, 80}) {
        std::vector<eng::Point> points;
        mSurface.CalcScratchEnable(&points, size, eng::Point(), nullptr);
        EXPECT_TRUE(points.empty()) << size;
    }
}

// Hit A at local (20, 20) opens columns 54..85, rows 4..35 (1024 cells); hit B at (-20, 34) opens
// columns 14..45, rows 18..49 less the hole inside it (1024 - 240); the finger line from (4.375, 48) to
// (52.375, 48), 16 units thick, drawn at 0.5 x 1.25, opens columns 50..89 of rows 43..52 (400); the heal
// at B draws B's square back, and only B's 784 cells under the start coating stay covered.
TEST_F(CScratch3Test, ScriptedBattleGivesItsCountsAlsoAcrossAContextLoss) {
    CAppSprite9* line =
        CAppSprite9::create(scratch_test::kLineFile, eng::Point(4.375f, 48), eng::Point(52.375f, 48));
    ASSERT_NE(line, nullptr);
    Keep(line);
    const eng::Point hitA(20, 20);
    const eng::Point hitB(-20, 34);
    struct Step {
        const char* name;
        std::function<bool()> run;
        bool answer;
        uint32_t hp;
    };
    const std::vector<Step> steps = {
        {"build", [&] { return Build(0.5f); }, true, kHullCells},
        {"hit A", [&] { return HitAt(mBrush, hitA, nullptr); }, true, 3520},
        {"hit A again", [&] { return HitAt(mBrush, hitA, nullptr); }, false, 3520},
        {"hit B over the hole", [&] { return HitAt(mBrush, hitB, nullptr); }, true, 2736},
        {"finger line", [&] { return mSurface.HitSprite9(line, 0); }, true, 2336},
        {"heal at B",
         [&] {
             mSurface.Heal(mHeal, hitB, 0.0f, false);
             mSurface.UpdateHealAfter();
             return true;
         },
         true, 3120},
        {"end of turn",
         [&] {
             mSurface.StoreAfterTurn(true);
             return true;
         },
         true, 3120},
    };
    // -1: no context loss; k: the context is lost after step k and the surface restored.
    for (int lossAfter = -1; lossAfter < static_cast<int>(steps.size()); ++lossAfter) {
        SCOPED_TRACE(lossAfter);
        for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
            const Step& step = steps[k];
            EXPECT_EQ(step.run(), step.answer) << step.name;
            EXPECT_EQ(mSurface.Hp(), step.hp) << step.name;
            EXPECT_EQ(mSurface.MaxHp(), kHullCells) << step.name;
            EXPECT_FLOAT_EQ(static_cast<float>(mSurface.Hp()) / mSurface.MaxHp(),
                            static_cast<float>(step.hp) / static_cast<float>(kHullCells))
                << step.name;
            if (k == lossAfter) {
                LoseContext();
                EXPECT_EQ(mSurface.Restore(), step.hp) << step.name;
            }
        }
        // What the GL side holds is what the counts were taken from.
        EXPECT_EQ(ReadLive(), MaskBuffer());
        std::vector<uint8_t> full;
        ASSERT_TRUE(mSurface.FullMask()->readPixels(0, 0, 100, 60, &full));
        EXPECT_EQ(full, MasterBuffer());
        EXPECT_EQ(CoveredCells(full), kHullCells);
        // The hole was open at the start and the heal left it open; B's other cells are covered again.
        EXPECT_TRUE(mSurface.IsOpenedL(eng::Point(-20, 34), 0, false));
        EXPECT_FALSE(mSurface.IsOpenedL(eng::Point(-30, 20), 0, false));
        EXPECT_TRUE(mSurface.IsOpenedL(hitA, 0, false));
        EXPECT_TRUE(mSurface.IsOpenedL(eng::Point(20, 48), 0, false));
    }
}

TEST_F(CScratch3Test, HealsNeverCoverMoreThanTheStartButAnEarlierCountRaisesTheMaximum) {
    ASSERT_TRUE(Build(0.5f));
    // Drawn over the hole: the buffer counts the hole's 240 cells until the heal is settled.
    mSurface.Heal(mHeal, eng::Point(-20, 34), 0.0f, false);
    mSurface.StoreAfterTurn(true);
    EXPECT_EQ(mSurface.Hp(), kHullCells + 240);
    EXPECT_EQ(mSurface.MaxHp(), kHullCells + 240);
    mSurface.UpdateHealAfter();
    EXPECT_EQ(mSurface.Hp(), kHullCells);
    mSurface.StoreAfterTurn(false);
    EXPECT_EQ(mSurface.MaxHp(), kHullCells + 240);
    EXPECT_TRUE(mSurface.IsOpenedL(eng::Point(-20, 34), 0, false));
    // The heal picture is back as it was.
    EXPECT_FALSE(mHeal->isVisible());
    EXPECT_EQ(mHeal->getScale(), 0.25f);
}

// The budget path reads back the brush's rectangle plus a cell of margin (33 x 33 cells here, clamped
// to the mask) and counts only there.
TEST_F(CScratch3Test, BudgetHitsAnswerWhetherTheBudgetRanOut) {
    struct Case {
        const char* name;
        bool half;
        eng::Point at;
        int budget;
        bool answer;
        int budgetAfter;
        uint32_t hp;
    };
    const Case cases[] = {
        {"used up exactly", false, {20, 20}, 1024, false, 0, kHullCells - 1024},
        {"one cell more", false, {20, 20}, 1023, true, -1, kHullCells - 1024},
        {"alpha lowered only", true, {20, 20}, 100, false, 100, kHullCells},
        // Columns 79..95 of rows 29..55 are under coating; the rectangle stops at column 99, row 59.
        {"clamped at the right edge", false, {45, 45}, 10000, false, 10000 - 459, kHullCells - 459},
        {"off the mask", false, {500, 500}, 100, false, 100, kHullCells},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(0.5f));
        testing_support::LogCapture log;
        int budget = c.budget;
        EXPECT_EQ(HitAt(c.half ? mHalfBrush : mBrush, c.at, &budget), c.answer);
        EXPECT_EQ(budget, c.budgetAfter);
        EXPECT_EQ(mSurface.Hp(), c.hp);
        EXPECT_EQ(mSurface.HpMap().CalcHp(), c.hp);
        EXPECT_EQ(CoveredCells(ReadLive()), c.hp);
        EXPECT_FALSE(log.HasErrors());
    }
    // The same place again: covered cells in the margin, none opened.
    ASSERT_TRUE(Build(0.5f));
    EXPECT_TRUE(HitAt(mBrush, eng::Point(20, 20), nullptr));
    int budget = 50;
    EXPECT_FALSE(HitAt(mBrush, eng::Point(20, 20), &budget));
    EXPECT_EQ(budget, 50);
    EXPECT_EQ(mSurface.Hp(), kHullCells - 1024);
    // Without a budget an alpha-only hit is no hit either.
    EXPECT_FALSE(HitAt(mHalfBrush, eng::Point(-20, 34), nullptr));
    EXPECT_EQ(mSurface.Hp(), kHullCells - 1024);
}

TEST_F(CScratch3Test, DrawnSpritesGetTheirTransformBack) {
    ASSERT_TRUE(Build(0.5f));
    eng::Sprite* line = Brush(scratch_test::kOpaqueClip);
    mBrush->setPosition(eng::Point(20, 20));
    mBrush->setRotation(12.0f);
    mBrush->setScale(0.75f);
    FakeScratchSprite shot;
    shot.mSprite = mBrush;
    shot.mLine = line;
    shot.mScale = kShotScale;
    int budget = 1;
    EXPECT_TRUE(mSurface.Hit(&shot, &budget));
    for (eng::Sprite* sprite : {mBrush, line}) {
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::alphaPremultiplied());
    }
    EXPECT_EQ(mBrush->getPosition(), eng::Point(20, 20));
    EXPECT_EQ(mBrush->getRotation(), 12.0f);
    EXPECT_EQ(mBrush->getScale(), 0.75f);
    EXPECT_EQ(line->getPosition(), eng::Point(0, 0));
}

TEST_F(CScratch3Test, OpenedTestsAtTheMaskEdges) {
    ASSERT_TRUE(Build(0.5f));
    struct Case {
        eng::Point local;
        uint8_t threshold;
        bool outside;
        bool answer;
    };
    const Case cases[] = {
        {{49, 10}, 0, false, true},                                    // column 99 = width - 1: inside, open
        {{49.5f, 10}, 0, false, false},                                // beyond width - 1: the default
        {{50, 10}, 0, false, false},                                   // column width
        {{50, 10}, 0, true, true},       {{-50, 10}, 0, false, true},  // column 0
        {{-50.5f, 10}, 0, false, false}, {{0, 59}, 0, false, true},    // row height - 1
        {{0, 60}, 0, false, false},      {{0, 30}, 0, true, false},    // covered
        {{0, 30}, 254, true, false},     {{0, 30}, 255, false, true},  // alpha at or below the threshold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mSurface.IsOpenedL(c.local, c.threshold, c.outside), c.answer)
            << c.local.x << ", " << c.local.y << " threshold " << int(c.threshold);
    }
    EXPECT_EQ(mSurface.OpenPosLValue(eng::Point(0, 30)), 255);
    EXPECT_EQ(mSurface.OpenPosLValue(eng::Point(50, 30)), 0);
    // World points go through the coordinate node: the parent moved by (100, 0).
    mParent->setPosition(eng::Point(100, 0));
    EXPECT_FALSE(mSurface.IsOpened(eng::Point(100, 30), 0));
    EXPECT_TRUE(mSurface.IsOpened(eng::Point(149, 10), 0));
    EXPECT_FALSE(mSurface.IsOpened(eng::Point(150, 10), 0));
    EXPECT_EQ(mSurface.PosL2W(eng::Point(0, 30)), eng::Point(100, 30));
    EXPECT_EQ(mSurface.OpenPosL(eng::Point(100, 30)), eng::Point(0, 30));
}

TEST_F(CScratch3Test, AIPointIsACoveredBlockOrNothing) {
    ASSERT_TRUE(Build(0.5f, false));
    EXPECT_EQ(mSurface.PointAI(0.0f), eng::Point(0, 0));
    ASSERT_TRUE(Build(0.5f, true));
    const CAIMap* ai = mSurface.AIMap();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->Columns(), 50);
    EXPECT_EQ(ai->Rows(), 30);
    srand48(1);
    for (int draw = 0; draw < 20; ++draw) {
        const eng::Point p = mSurface.PointAI(0.0f);
        EXPECT_GT(ai->Count(static_cast<uint32_t>(p.x * 50 + 0.5f), static_cast<uint32_t>(p.y * 30 + 0.5f)),
                  0);
    }
    // A hit puts the map out of date; the next point is drawn from the rebuilt map.
    EXPECT_TRUE(HitAt(mBrush, eng::Point(20, 20), nullptr));
    EXPECT_TRUE(ai->IsOutOfDate());
    mSurface.PointAI(0.0f);
    EXPECT_EQ(ai->Count(35, 10), 0);
    // The debug command bares the hull: the map is out of date after it too.
    EXPECT_EQ(mSurface.DebugExDamage(), 0u);
    EXPECT_EQ(mSurface.PointAI(0.0f), eng::Point(0, 0));
}

// Heal cells of 10 x 10 over the 100 x 60 mask; hit A opens columns 54..85 and rows 4..35, so heal
// columns 6 and 7 of rows 1 and 2 count 100, their neighbours 60, the corners 36.
TEST_F(CScratch3Test, HealMapRanksTheMostScratchedCells) {
    ASSERT_TRUE(Build(0.5f));
    CScratch3::tHealMap map;
    mSurface.HealMap(&map, 10, 6);
    EXPECT_EQ(map.mColumns, 10u);
    EXPECT_EQ(map.mRows, 6u);
    EXPECT_FLOAT_EQ(map.mCell, 10.0f);
    map.CalcRank(0.5f);
    EXPECT_EQ(map.mHighEnd, -1);
    EXPECT_EQ(map.mLowEnd, -1);

    EXPECT_TRUE(HitAt(mBrush, eng::Point(20, 20), nullptr));
    mSurface.HealMap(&map, 10, 6);
    map.CalcRank(0.5f);
    EXPECT_EQ(map.mHighEnd, 11);
    EXPECT_EQ(map.mLowEnd, 15);
    const std::vector<int32_t> top(map.mRanked.begin(), map.mRanked.begin() + 4);
    EXPECT_EQ(top, (std::vector<int32_t>{16, 17, 26, 27}));
    EXPECT_EQ(map.mCounts[16], 100);
    EXPECT_EQ(map.mCounts[5], 36);
    EXPECT_EQ(map.ClipPos(6, 1), eng::Point(15, 15));
    map.Terminate();
    EXPECT_TRUE(map.mCounts.empty());
}

// One heal cell over a 256 x 128 mask scratched bare counts 32,768 cells: in 16 bits that wraps to
// -32,768 and the cell would rank as untouched.
TEST_F(CScratch3Test, HealCountsDoNotWrapOnLargeCells) {
    scratch_test::AddPicture("fixture/big.png", 512, 256,
                             [](int, int) { return eng::Color4B(9, 9, 9, 255); });
    eng::Node* big = Keep(eng::Node::create());
    eng::Sprite* picture = eng::Sprite::create("fixture/big.png");
    picture->setAnchorPoint(eng::Point(0, 0));
    big->addChild(picture);
    ASSERT_TRUE(mSurface.Initialize(big, eng::Rect(0, 0, 512, 256), 0.5f, mParent, false, nullptr));
    EXPECT_EQ(mSurface.Hp(), 32768u);
    mSurface.DebugExDamage();
    CScratch3::tHealMap map;
    mSurface.HealMap(&map, 1, 1);
    ASSERT_EQ(map.mCounts.size(), 1u);
    EXPECT_EQ(map.mCounts[0], 32768);
    map.CalcRank(0.5f);
    EXPECT_EQ(map.mHighEnd, 0);
}

TEST_F(CScratch3Test, BeforeInitializeNothingHappens) {
    CScratch3 surface;
    EXPECT_FALSE(surface.IsInitialized());
    EXPECT_EQ(surface.Restore(), 0u);
    surface.StoreAfterTurn(true);
    EXPECT_EQ(surface.MaxHp(), 0u);
    int budget = 5;
    FakeScratchSprite shot;
    shot.mSprite = mBrush;
    EXPECT_FALSE(surface.Hit(&shot, &budget));
    EXPECT_EQ(budget, 5);
    EXPECT_TRUE(surface.IsOpenedL(eng::Point(0, 0), 0, true));
    EXPECT_EQ(surface.PointAI(0), eng::Point(0, 0));
    EXPECT_EQ(surface.MaskTag(), eng::Node::kInvalidTag);
}

class CScratch3NullTest : public scratch_test::RendererTest {
protected:
    CScratch3NullTest() : RendererTest(eng::RendererKind::Null) {}
};

TEST_F(CScratch3NullTest, RefusesToBuildWithoutPixels) {
    scratch_test::AddScratchPictures();
    eng::Node* parent = eng::Node::create();
    eng::Sprite* hull = eng::Sprite::create(scratch_test::kHullFile);
    testing_support::LogCapture log;
    CScratch3 surface;
    EXPECT_FALSE(surface.Initialize(hull, eng::Rect(0, 0, 200, 120), 0.5f, parent, true, nullptr));
    EXPECT_TRUE(log.Contains("scratch surface is not built"));
    EXPECT_FALSE(surface.IsInitialized());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(surface.Hp(), 0u);
    EXPECT_EQ(hull->getTag(), CScratch3::kHullTag);
    EXPECT_EQ(hull->getScale(), 1.0f);
}

}  // namespace
