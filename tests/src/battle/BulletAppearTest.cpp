// The volley layout of a bullet record against a fake of the battle's target queries: position records,
// scratch targets, fixed points, grid patterns, cells put aside, heal maps, and the entries' angle,
// power and delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CAppTool.h"
#include "battle/IBattleTargetQuery.h"
#include "data/tBulletParam.h"
#include "support/MasterTestFixture.h"

namespace {

using E = eMasterTable;
using P = eng::Point;

bool Same(const P& a, const P& b) {
    return a.x == b.x && a.y == b.y;
}

// The points of a volley sorted, to compare where the order is random.
std::vector<P> SortedPoints(const std::vector<tBulletAppear>& volley) {
    std::vector<P> points;
    for (const tBulletAppear& entry : volley) points.push_back(entry.mPoint);
    std::sort(points.begin(), points.end(),
              [](const P& a, const P& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return points;
}

void ExpectPoints(const std::vector<tBulletAppear>& volley, std::vector<P> expected) {
    std::sort(expected.begin(), expected.end(),
              [](const P& a, const P& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    const std::vector<P> actual = SortedPoints(volley);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(Same(actual[i], expected[i]))
            << i << ": (" << actual[i].x << ", " << actual[i].y << ") vs (" << expected[i].x << ", "
            << expected[i].y << ")";
    }
}

class FakeTargets : public IBattleTargetQuery {
public:
    void ScratchPoint(std::vector<P>* weak, std::vector<P>* other) override {
        *weak = mWeak;
        *other = mOther;
    }
    void ScratchPointBoth(std::vector<P>* all) override {
        *all = mWeak;
        all->insert(all->end(), mOther.begin(), mOther.end());
    }
    bool IsDefenceOpened(const P& point) override {
        return std::any_of(mOpened.begin(), mOpened.end(), [&](const P& p) { return Same(p, point); });
    }
    void DefenceStayPoint(std::vector<P>* out) override { *out = mStays; }
    bool AttackHealMap(unsigned columns, unsigned rows, tHealCells* out) override {
        mHealColumns = columns;
        mHealRows = rows;
        if (!mHasHeal) return false;
        *out = mHeal;
        return true;
    }

    std::vector<P> mWeak;
    std::vector<P> mOther;
    std::vector<P> mOpened;
    std::vector<P> mStays;
    bool mHasHeal = false;
    tHealCells mHeal;
    unsigned mHealColumns = 0;
    unsigned mHealRows = 0;
};

// Target rectangle: x 100 .. 500, y 200 .. 400, centre (300, 300).
const eng::Rect kTarget(100.0f, 200.0f, 400.0f, 200.0f);
const P kBase(10.0f, 20.0f);

class BulletAppearTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        srand48(3);
        Load(E::kBulletPos, R"([{"id":"bp1","x":[0.0,-0.25,0.25,0.5,-0.5],"y":[0.0,0.5,-0.5,0.25,0.1]}])");
        Load(E::kBullet1, R"([
            {"id":"pos","count":2,"targetKind":1,"layoutKind":5,"posId":"bp1"},
            {"id":"scr","count":5,"targetKind":1,"layoutKind":4,"spread":0.5,"cellSize":40.0},
            {"id":"weak","count":4,"targetKind":2,"layoutKind":4,"spread":0.5,"cellSize":40.0},
            {"id":"base5","count":3,"layoutKind":5,"angle":5.0,"angleStep":2.0,"powerStep":0.125,"delay":0.5,
             "delayStep":0.25,"flags":8},
            {"id":"base6","count":2,"layoutKind":6},
            {"id":"col7","count":3,"layoutKind":7,"spread":0.5,"cellSize":50.0,"offsetAcross":0.1,"offsetUp":0.2},
            {"id":"col8","count":3,"layoutKind":8,"spread":0.5,"cellSize":50.0},
            {"id":"small","count":4,"layoutKind":4,"spread":0.125,"cellSize":40.0},
            {"id":"open","count":3,"targetKind":3,"layoutKind":4,"spread":0.25,"cellSize":40.0},
            {"id":"away","count":3,"targetKind":4,"layoutKind":4,"spread":0.25,"cellSize":40.0},
            {"id":"stay","count":2,"type":0,"stay":1,"layoutKind":4,"spread":0.25,"cellSize":40.0},
            {"id":"heal","count":2,"type":1,"layoutKind":4,"cellSize":100.0},
            {"id":"heal3","count":3,"type":1,"layoutKind":0,"cellSize":100.0},
            {"id":"heal5","count":5,"type":1,"layoutKind":4,"cellSize":100.0},
            {"id":"zero","count":1,"layoutKind":4,"spread":0.5,"cellSize":0.0},
            {"id":"wide","count":1,"layoutKind":4,"spread":1.0,"cellSize":0.0001}])",
             true);
    }

    std::vector<tBulletAppear> Appear(const char* id, bool facingRight = true, bool targetsDefender = true) {
        return tBulletParam::Find(id)->Appear(kBase, kTarget, 30.0f, 0.5f, facingRight, targetsDefender,
                                              &mFake);
    }

    FakeTargets mFake;
};

TEST_F(BulletAppearTest, APositionRecordGivesItsFivePointsWhateverTheCount) {
    mFake.mWeak = {P(1, 1)};
    ExpectPoints(Appear("pos"), {P(300, 300), P(200, 400), P(400, 200), P(500, 350), P(100, 320)});
    const std::vector<tBulletAppear> volley = Appear("pos");
    EXPECT_TRUE(Same(volley[1].mPoint, P(200, 400)));  // in the record's order
}

TEST_F(BulletAppearTest, ScratchTargetsOneBulletEachThenTheGrid) {
    mFake.mWeak = {P(1, 1)};
    mFake.mOther = {P(2, 2), P(3, 3)};
    ExpectPoints(Appear("scr"), {P(1, 1), P(2, 2), P(3, 3)});  // five bullets, three targets

    mFake.mWeak = {P(1, 1), P(4, 4)};
    mFake.mOther = {P(2, 2), P(3, 3), P(5, 5)};
    const std::vector<tBulletAppear> weakFirst = Appear("weak");
    ASSERT_EQ(weakFirst.size(), 4u);
    ExpectPoints({weakFirst[0], weakFirst[1]}, {P(1, 1), P(4, 4)});
    for (int i = 2; i < 4; ++i) {
        const P& p = weakFirst[i].mPoint;
        EXPECT_TRUE(Same(p, P(2, 2)) || Same(p, P(3, 3)) || Same(p, P(5, 5)));
    }
    EXPECT_FALSE(Same(weakFirst[2].mPoint, weakFirst[3].mPoint));

    mFake.mWeak.clear();
    mFake.mOther = {P(2, 2), P(3, 3)};
    ExpectPoints(Appear("weak"), {P(2, 2), P(3, 3)});  // no weak points: all from the others

    // No targets at all: the grid (area 160 x 80 from (220, 260), cells of 40: 5 x 3).
    mFake.mOther.clear();
    for (const char* id : {"scr", "weak"}) {
        const std::vector<tBulletAppear> grid = Appear(id);
        ASSERT_EQ(grid.size(), static_cast<size_t>(tBulletParam::Find(id)->Count())) << id;
        for (const tBulletAppear& e : grid) {
            EXPECT_GE(e.mPoint.x, 220.0f);
            EXPECT_LE(e.mPoint.x, 380.0f);
            EXPECT_GE(e.mPoint.y, 260.0f);
            EXPECT_LE(e.mPoint.y, 340.0f);
            EXPECT_EQ(static_cast<int>(e.mPoint.x - 220.0f) % 40, 0);
        }
    }
    // Without a mediator there are no targets either.
    EXPECT_EQ(tBulletParam::Find("scr")->Appear(kBase, kTarget, 0, 1, true, true, nullptr).size(), 5u);
}

TEST_F(BulletAppearTest, FixedPointsAndTheEntriesAngleDelayAndPower) {
    mFake.mWeak = {P(1, 1)};
    const std::vector<tBulletAppear> right = Appear("base5");
    ASSERT_EQ(right.size(), 3u);
    for (const tBulletAppear& e : right) EXPECT_TRUE(Same(e.mPoint, kBase));
    const float angles[] = {35.0f, 37.0f, 39.0f};
    const float delays[] = {0.5f, 0.75f, 1.0f};
    const float powers[] = {0.5f, 0.625f, 0.75f};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(right[j].mAngle, angles[j]);
        EXPECT_EQ(right[j].mDelay, delays[j]);
        EXPECT_EQ(right[j].mPower, powers[j]);
    }
    // Flag 0x08 turns the angles by 180 when the gun faces left.
    EXPECT_EQ(Appear("base5", false)[2].mAngle, 39.0f - 180.0f);
    EXPECT_EQ(tBulletParam::Find("base5")->FlyWaitRate(), 1.0f);
    ExpectPoints(Appear("base6"), {kBase, kBase});
    EXPECT_EQ(tBulletParam::Find("base6")->FlyWaitRate(), 0.0f);
}

TEST_F(BulletAppearTest, ColumnsOnTheEdgeTheShotFaces) {
    // Layout 7 fired right at the enemy: a column of 100 on the left edge, offset (0.1 x 200, 0.2 x 100).
    ExpectPoints(Appear("col7"), {P(120, 270), P(120, 320), P(120, 370)});
    // Fired left: the right edge, the offset mirrored.
    ExpectPoints(Appear("col7", false), {P(480, 270), P(480, 320), P(480, 370)});
    // Fired right at the own ship, and layout 8 the other way round.
    ExpectPoints(Appear("col7", true, false), {P(520, 270), P(520, 320), P(520, 370)});
    ExpectPoints(Appear("col8"), {P(500, 250), P(500, 300), P(500, 350)});
    ExpectPoints(Appear("col8", false, false), {P(500, 250), P(500, 300), P(500, 350)});
}

TEST_F(BulletAppearTest, AGridSmallerThanTheCountRunsPastItsLastRow) {
    // Area 40 x 20 about the centre: 2 columns, 1 row of 40, from (280, 290); four bullets.
    ExpectPoints(Appear("small"), {P(280, 290), P(320, 290), P(280, 330), P(320, 330)});
}

TEST_F(BulletAppearTest, CellsPutAsideComeBackInTheirOrder) {
    // Area 80 x 40 from (260, 280): 3 x 2 cells of 40.
    auto cell = [](int k) { return P(260.0f + 40.0f * static_cast<float>(k % 3), 280.0f + 40.0f * (k / 3)); };
    // Opened everywhere but cell 4: cell 4 first, then the opened ones in the random order.
    for (int k : {0, 1, 2, 3, 5}) mFake.mOpened.push_back(cell(k));
    srand48(11);
    const std::vector<int> order = CAppTool::createRandTable(6, 6, 200, 0);
    std::vector<P> aside;
    for (int k : order) {
        if (k != 4) aside.push_back(cell(k));
    }
    srand48(11);
    const std::vector<tBulletAppear> open = Appear("open");
    ASSERT_EQ(open.size(), 3u);
    EXPECT_TRUE(Same(open[0].mPoint, cell(4)));
    EXPECT_TRUE(Same(open[1].mPoint, aside[0]));
    EXPECT_TRUE(Same(open[2].mPoint, aside[1]));

    // Lying bombs within half a cell put their neighbours aside; a bomb just beyond does not.
    mFake.mOpened.clear();
    mFake.mStays = {P(260, 280), P(300, 280), P(340, 280), P(340, 340), P(260, 340.5f)};
    for (const char* id : {"away", "stay"}) {
        srand48(11);
        aside.clear();
        for (int k : order) {
            if (k != 4 && k != 3) aside.push_back(cell(k));
        }
        srand48(11);
        const std::vector<tBulletAppear> away = Appear(id);
        const size_t n = static_cast<size_t>(tBulletParam::Find(id)->Count());
        ASSERT_EQ(away.size(), n) << id;
        // Cells 3 and 4 are free, in the random order; then the first put aside.
        const bool threeFirst =
            std::find(order.begin(), order.end(), 3) < std::find(order.begin(), order.end(), 4);
        EXPECT_TRUE(Same(away[0].mPoint, cell(threeFirst ? 3 : 4))) << id;
        EXPECT_TRUE(Same(away[1].mPoint, cell(threeFirst ? 4 : 3))) << id;
        if (n > 2) {
            EXPECT_TRUE(Same(away[2].mPoint, aside[0])) << id;
        }
    }
}

TEST_F(BulletAppearTest, HealsTheMostScratchedCellsFirst) {
    mFake.mHasHeal = true;
    mFake.mHeal.mRanked = {7, 2, 9, 0};
    mFake.mHeal.mHighEnd = 0;
    mFake.mHeal.mLowEnd = 1;
    for (int i = 0; i < 15; ++i) mFake.mHeal.mPoints.push_back(P(1000.0f + i, 2000.0f));
    const std::vector<tBulletAppear> heal = Appear("heal");
    // The whole rectangle in cells of 100: 5 x 3.
    EXPECT_EQ(mFake.mHealColumns, 5u);
    EXPECT_EQ(mFake.mHealRows, 3u);
    ASSERT_EQ(heal.size(), 2u);
    EXPECT_TRUE(Same(heal[0].mPoint, P(1007, 2000)));
    EXPECT_TRUE(Same(heal[1].mPoint, P(1002, 2000)));

    // A high group of three is shuffled within itself; more bullets than cells heal every cell once.
    mFake.mHeal.mHighEnd = 2;
    mFake.mHeal.mLowEnd = -1;
    ExpectPoints(Appear("heal3", true, false), {P(1007, 2000), P(1002, 2000), P(1009, 2000)});
    ExpectPoints(Appear("heal5"), {P(1007, 2000), P(1002, 2000), P(1009, 2000), P(1000, 2000)});
    mFake.mHasHeal = false;
    EXPECT_TRUE(Appear("heal").empty());
}

TEST_F(BulletAppearTest, CorruptCellSizesStayBounded) {
    // A cell size of 0 counts as 1: area 160 x 80 gives cells of 1 inside the area.
    const std::vector<tBulletAppear> zero = Appear("zero");
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_GE(zero[0].mPoint.x, 220.0f);
    EXPECT_LE(zero[0].mPoint.x, 380.0f);
    // A tiny cell is held to a bounded grid.
    EXPECT_EQ(Appear("wide").size(), 1u);
}

}  // namespace
