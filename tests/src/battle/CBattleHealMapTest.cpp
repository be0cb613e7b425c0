// The mediator's heal map on gles2 over a real hull: the attacker's most scratched cells ranked first, each
// with its centre in map space on the spot that was scratched; none without a built surface; and a heal
// volley over more cells than 16 bits can number still lands on the scratched spot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ShipFixtures.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleShip.h"
#include "battle/CScratch3.h"
#include "data/CSaveData.h"
#include "data/tBulletParam.h"
#include "engine/render/Sprite.h"

namespace {

using eng::Point;

class HealMapTest : public ship_test::ShipTest {
protected:
    HealMapTest() : ShipTest(eng::RendererKind::Gles2) {}

    void SetUp() override {
        ShipTest::SetUp();
        mSave = std::make_unique<CSaveData>();
        mMap = CBattleMap::create("bg00");
        ASSERT_NE(mMap, nullptr);
        mScene->addChild(mMap);
        // The hull stands in the map's space, as in a battle.
        mParent->retain();
        mParent->removeFromParent();
        mMap->pNode()->addChild(mParent);
        mParent->release();
        mParent->setPosition(Point(552, 500));
        mMediator = std::make_unique<CBattleDelegate>();
        mMediator->Initialize(mMap, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr);
    }
    void TearDown() override {
        if (mShip) mShip->Terminate();
        mMediator.reset();
        ShipTest::TearDown();
        mSave.reset();
    }
    // The attacker: ship row 1 with its coating drawn at `scale` cells per unit.
    CBattleShip* Attacker(float scale) {
        mShip = Make(1);
        if (!mShip) return nullptr;
        mShip->ReInitializeScratch(scale, false, nullptr);
        mMediator->InitializeTurn(mShip, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0);
        return mShip;
    }
    // Scratches the coating open around a map point with the marker picture, as a finger stroke does.
    void ScratchAt(const Point& map, float scale) {
        eng::Sprite* brush = eng::Sprite::create("UI/marker.png");
        ASSERT_NE(brush, nullptr);
        mMap->pNode()->addChild(brush);
        brush->setPosition(map);
        brush->setScale(scale);
        EXPECT_TRUE(mShip->Scratch().HitSprite(brush, 0));
        brush->removeFromParent();
    }
    bool IsOpenAt(const Point& map) { return mShip->Scratch().IsOpened(mMap->toWorld(map), 0); }

    std::unique_ptr<CSaveData> mSave;
    CBattleMap* mMap = nullptr;
    std::unique_ptr<CBattleDelegate> mMediator;
    CBattleShip* mShip = nullptr;
};

TEST_F(HealMapTest, TheAttackersMostScratchedCellsComeFirstWithTheirCentresInMapSpace) {
    IBattleTargetQuery::tHealCells cells;
    // No attacker, and an attacker whose surface is not built, have no heal map.
    EXPECT_FALSE(mMediator->AttackHealMap(4, 4, &cells));
    mShip = Make(1);
    ASSERT_NE(mShip, nullptr);
    mMediator->InitializeTurn(mShip, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_FALSE(mMediator->AttackHealMap(4, 4, &cells));
    mShip->Terminate();

    ASSERT_NE(Attacker(1.0f), nullptr);
    const eng::Rect hull = mShip->CollRect(mMap->pNode());
    // Untouched: every cell ranks, none in a scratched group.
    ASSERT_TRUE(mMediator->AttackHealMap(4, 4, &cells));
    ASSERT_FALSE(cells.mRanked.empty());
    EXPECT_EQ(cells.mRanked.size(), cells.mPoints.size());
    EXPECT_EQ(cells.mHighEnd, -1);
    EXPECT_EQ(cells.mLowEnd, -1);

    // On the hull's body, away from the cell edges of a 4 x 4 map.
    const Point spot(hull.getMinX() + hull.size.width * 0.4f, hull.getMinY() + hull.size.height * 0.3f);
    ASSERT_FALSE(IsOpenAt(spot));
    ScratchAt(spot, 0.25f);
    ASSERT_TRUE(IsOpenAt(spot));
    ASSERT_TRUE(mMediator->AttackHealMap(4, 4, &cells));
    EXPECT_EQ(cells.mRanked.size(), cells.mPoints.size());
    ASSERT_GE(cells.mLowEnd, 0);
    // The cell ranked first holds the spot: its centre is nearer the spot than to any other cell centre,
    // and it lies on the hull.
    const Point first = cells.mPoints[static_cast<size_t>(cells.mRanked[0])];
    for (const Point& other : cells.mPoints) {
        EXPECT_LE(first.distance(spot), other.distance(spot) + 0.001f);
    }
    EXPECT_TRUE(hull.containsPoint(first)) << first.x << "," << first.y;
    // Every cell is listed once.
    std::vector<bool> seen(cells.mPoints.size(), false);
    for (int32_t index : cells.mRanked) {
        ASSERT_GE(index, 0);
        ASSERT_LT(static_cast<size_t>(index), seen.size());
        EXPECT_FALSE(seen[static_cast<size_t>(index)]);
        seen[static_cast<size_t>(index)] = true;
    }
}

TEST_F(HealMapTest, AHealVolleyOverMoreCellsThanSixteenBitsNumberLandsOnTheScratchedSpot) {
    // One bullet on a grid of cell 1 over the whole hull: a heal map of one mask cell a heal cell.
    Load(eMasterTable::kBullet1, R"([{"id": "b_heal", "type": 1, "bomKind": 3, "layoutKind": 4, "count": 1,
        "cellSize": 1.0, "picture": ["ef021"], "stay": 1}])");
    const tBulletParam* heal = tBulletParam::Find("b_heal");
    ASSERT_NE(heal, nullptr);
    ASSERT_NE(Attacker(2.0f), nullptr);
    const eng::Rect hull = mShip->CollRect(mMap->pNode());
    const eng::Size mask = mShip->Scratch().getContentSize();
    // Rows are numbered from the bottom: the top rows of a map this size lie past index 32767.
    ASSERT_GT(mask.width * mask.height, 2.0f * 32768.0f) << mask.width << " x " << mask.height;
    // High on the mast.
    const Point spot(hull.getMinX() + hull.size.width * 0.65f, hull.getMinY() + hull.size.height * 0.9f);
    ScratchAt(spot, 0.05f);
    ASSERT_TRUE(IsOpenAt(spot));

    IBattleTargetQuery::tHealCells cells;
    // The volley's grid is held to 256 cells a side, and the heal map is asked for as many.
    ASSERT_TRUE(mMediator->AttackHealMap(256, 256, &cells));
    ASSERT_GE(cells.mHighEnd, 0);
    EXPECT_GT(cells.mRanked[0], 32767);

    srand48(3);
    const std::vector<tBulletAppear> volley =
        heal->Appear(Point(), hull, 0.0f, 1.0f, true, false, mMediator.get());
    ASSERT_EQ(volley.size(), 1u);
    EXPECT_TRUE(IsOpenAt(volley[0].mPoint)) << volley[0].mPoint.x << "," << volley[0].mPoint.y;
    EXPECT_LT(volley[0].mPoint.distance(spot), hull.size.height * 0.1f);
}

}  // namespace
