// Opened points of a ship's target list: newly opened bits per visit, lists longer than 32 points that
// report all opened, the effective (unopened) points, and lists that are empty or missing.
#include "battle/CBattleShipPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using eng::Point;

// Opening positions are the layout point moved by (1000, 0); the coating is open at the x values listed.
class FakeShip : public CBattleShipPoint::IShip {
public:
    // Counts its calls, so the tests can tell whether positions are converted once or on each
    // visit.
    Point PointOpenPosL(const Point& p) const override {
        ++mConversions;
        return Point(p.x + 1000, p.y);
    }
    bool IsHitOpenedL(const Point& local, uint8_t level) const override {
        mLevel = level;
        // Takes the 1000 off again. A point passed without conversion would give a negative x for
        // these lists and never count as open.
        return mOpen.count(static_cast<int>(local.x) - 1000) != 0;
    }
    std::set<int> mOpen;
    mutable int mConversions = 0;
    mutable uint8_t mLevel = 0;
};

// Point i lies at (i, 0), so the numbers in mOpen are also indices into the list.
CBattleShipCtrl::tPointList Points(int n) {
    CBattleShipCtrl::tPointList list;
    for (int i = 0; i < n; ++i) list.push_back({Point(static_cast<float>(i), 0)});
    return list;
}

TEST(CBattleShipPointTest, VisitAnswersTheNewlyOpenedPointsOfALongList) {
    // 40 points, with 33 and 39 among the open ones, go past what a 32-bit mask could hold.
    const CBattleShipCtrl::tPointList list = Points(40);
    CBattleShipPoint points;
    points.Initialize(&list);
    FakeShip ship;
    ship.mOpen = {0, 33, 39};
    CBattleShipPoint::tBits added = points.Visit(ship, 7);
    EXPECT_EQ(ship.mLevel, 7);
    ASSERT_EQ(added.size(), 40u);
    EXPECT_TRUE(added[0] && added[33] && added[39]);
    EXPECT_EQ(points.NumOpened(), 3u);
    // The cache is made once.
    EXPECT_EQ(ship.mConversions, 40);

    ship.mOpen.insert(5);
    // Points 0, 33 and 39 are still open but were reported before, so only point 5 is new.
    added = points.Visit(ship, 0);
    EXPECT_EQ(std::count(added.begin(), added.end(), true), 1);
    EXPECT_TRUE(added[5]);
    EXPECT_EQ(ship.mConversions, 40);
    EXPECT_FALSE(points.IsAllOpened());

    for (int i = 0; i < 40; ++i) ship.mOpen.insert(i);
    added = points.Visit(ship, 0);
    // Four of the 40 were already opened, which leaves 36 new ones.
    EXPECT_EQ(std::count(added.begin(), added.end(), true), 36);
    EXPECT_EQ(points.NumOpened(), 40u);
    EXPECT_TRUE(points.IsAllOpened());

    // Forgets what was opened, though the ship's coating is still open at all 40 places. Only
    // another Visit would find them again.
    points.Reset();
    EXPECT_EQ(points.NumOpened(), 0u);
    EXPECT_FALSE(points.IsAllOpened());
}

TEST(CBattleShipPointTest, EffectiveAtSkipsOpenedPoints) {
    const CBattleShipCtrl::tPointList list = Points(3);
    CBattleShipPoint points;
    points.Initialize(&list);
    FakeShip ship;
    ship.mOpen = {1};
    points.Visit(ship, 0);
    // At ignores the opened state, while EffectiveAt gives null for an opened point. Both give
    // null past the end of the list.
    ASSERT_NE(points.At(1), nullptr);
    EXPECT_EQ(points.At(1)->mPos, Point(1, 0));
    EXPECT_EQ(points.EffectiveAt(1), nullptr);
    ASSERT_NE(points.EffectiveAt(2), nullptr);
    EXPECT_EQ(points.EffectiveAt(2)->mPos, Point(2, 0));
    EXPECT_EQ(points.At(3), nullptr);
    EXPECT_EQ(points.EffectiveAt(3), nullptr);
    ASSERT_EQ(points.CachedPositions().size(), 3u);
    // The cache holds converted positions, so layout x 2 is stored as 1002.
    EXPECT_EQ(points.CachedPositions()[2], Point(1002, 0));
}

TEST(CBattleShipPointTest, EmptyOrMissingListsHaveNoPointsAndAreAllOpened) {
    const CBattleShipCtrl::tPointList empty;
    // A null list must behave just like an empty one. With no points left to open, all count as
    // opened.
    for (const CBattleShipCtrl::tPointList* list :
         {&empty, static_cast<const CBattleShipCtrl::tPointList*>(nullptr)}) {
        CBattleShipPoint points;
        points.Initialize(list);
        FakeShip ship;
        EXPECT_EQ(points.NumPoints(), 0u);
        EXPECT_TRUE(points.Visit(ship, 0).empty());
        EXPECT_TRUE(points.IsAllOpened());
        EXPECT_EQ(points.At(0), nullptr);
        // Filling the cache directly must also cope with having no points, and asks the ship for
        // no conversion.
        points.InitializeCachePosT(ship);
        EXPECT_EQ(ship.mConversions, 0);
    }
}

}  // namespace
