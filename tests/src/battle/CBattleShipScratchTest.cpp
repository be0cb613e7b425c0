// The battle ship's scratch surface on gles2: built once until it is freed, state 10, kind 5's cells
// drawn from a surface built and freed at set-up, the hull's alpha shader, heals, and the area rate that
// the smoke follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ShipFixtures.h"
#include "app/CAppTool.h"
#include "battle/CBattleShip.h"
#include "battle/tShipCreate.h"
#include "data/tUserShip.h"
#include "effect/CCCustomSprite.h"

namespace {

using eng::Point;

class ShipScratchTest : public ship_test::ShipTest {
protected:
    ShipScratchTest() : ShipTest(eng::RendererKind::Gles2) {}

    static std::vector<CCCustomSprite*> ShaderSprites(const CBattleShip* ship) {
        std::vector<CCCustomSprite*> sprites;
        for (eng::Node* child : ship->FrontLayer()->getChildren())
            if (auto* sprite = dynamic_cast<CCCustomSprite*>(child)) sprites.push_back(sprite);
        return sprites;
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(mTargetCalls.begin(), mTargetCalls.end(), call));
    }
};

TEST_F(ShipScratchTest, SurfaceIsBuiltOnceUntilItIsFreed) {
    CBattleShip* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    ASSERT_FALSE(ShaderSprites(ship).empty());
    EXPECT_FALSE(ship->IsScratchReady());
    mTargetCalls.clear();
    ship->ReInitializeScratch(1.0f, false, nullptr);
    ASSERT_TRUE(ship->IsScratchReady());
    ASSERT_TRUE(ship->Scratch().IsInitialized());
    eng::Texture2D* mask = ship->Scratch().pMask();
    EXPECT_GT(ship->MaxArea(), 0u);
    EXPECT_EQ(ship->Area(), ship->MaxArea());
    EXPECT_FLOAT_EQ(ship->AreaRate(), 1.0f);
    EXPECT_TRUE(ship->IsMaxArea());
    for (CCCustomSprite* sprite : ShaderSprites(ship)) EXPECT_EQ(sprite->getMaskTexture(), mask);

    ship->ReInitializeScratch(1.0f, false, nullptr);
    EXPECT_EQ(ship->Scratch().pMask(), mask);
    EXPECT_EQ(Count("Cache"), 1);

    ship->ReTerminate();
    EXPECT_FALSE(ship->IsScratchReady());
    EXPECT_FALSE(ship->Scratch().IsInitialized());
    ship->ReInitializeScratch(1.0f, false, nullptr);
    EXPECT_TRUE(ship->Scratch().IsInitialized());
    EXPECT_EQ(Count("Cache"), 2);
    // While scratching the ship-part offset node undoes the ship and scratch scales.
    EXPECT_FLOAT_EQ(ship->Scale(), 1.0f);
}

TEST_F(ShipScratchTest, ScratchStateBuildsSurfaceAndBackgroundAndHidesTheTargets) {
    CBattleShip* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    ship->WhiteBlink(true);
    mTargetCalls.clear();
    int done = 0;
    ship->State(CBattleShip::kStateScratch, Counter(&done), false);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(ship->IsScratchReady());
    EXPECT_FALSE(ship->IsDarkBlink());
    ASSERT_NE(ship->ScratchBG().BackgroundNode(), nullptr);
    EXPECT_TRUE(ship->ScratchBG().BackgroundNode()->isVisible());
    EXPECT_EQ(mTargetCalls, (std::vector<std::string>{"Cache", "ResetPoints", "ResetScratch(ship)"}));
    // Back in the foreground the surface is made again and the hull takes the new mask.
    ship->WillEnterForeground();
    for (CCCustomSprite* sprite : ShaderSprites(ship))
        EXPECT_EQ(sprite->getMaskTexture(), ship->Scratch().pMask());
}

TEST_F(ShipScratchTest, AlphaShaderCarriesTheAlphaInTheRedChannel) {
    CBattleShip* ship = Make(1);
    ship->ScratchShaderModeAlpha(true, 0.5f);
    EXPECT_EQ(ship->ShaderIndex(), 8);
    EXPECT_EQ(ship->Alpha(), 127);
    for (CCCustomSprite* sprite : ShaderSprites(ship)) {
        EXPECT_EQ(sprite->getShaderIndex(), 8);
        EXPECT_EQ(sprite->getColor(), eng::Color3B(127, 255, 255));
    }
    // The dark blink and back keeps the alpha shader and its opacity.
    ship->WhiteBlink(true);
    for (CCCustomSprite* sprite : ShaderSprites(ship)) EXPECT_EQ(sprite->getShaderIndex(), 7);
    ship->WhiteBlink(false);
    for (CCCustomSprite* sprite : ShaderSprites(ship)) {
        EXPECT_EQ(sprite->getShaderIndex(), 8);
        EXPECT_EQ(sprite->getOpacity(), 127);
    }
    ship->ScratchShaderModeAlpha(false, 1.0f);
    EXPECT_EQ(ship->ShaderIndex(), 4);
    for (CCCustomSprite* sprite : ShaderSprites(ship)) {
        EXPECT_EQ(sprite->getShaderIndex(), 4);
        EXPECT_EQ(sprite->getColor(), eng::Color3B(255, 255, 255));
    }
}

TEST_F(ShipScratchTest, HealDrawsTheBrushThroughTheFullMask) {
    CBattleShip* ship = Make(1);
    ship->ReInitializeScratch(1.0f, false, nullptr);
    CCCustomSprite* brush = CCCustomSprite::create("UI/marker.png");
    ASSERT_NE(brush, nullptr);
    ship->FrontLayer()->addChild(brush);
    const Point world = ship->CenterPosition(nullptr);
    ship->Heal(world, brush, 128.0f, false);
    EXPECT_FLOAT_EQ(brush->getScale(), 0.5f);
    EXPECT_EQ(brush->getShaderIndex(), 4);
    EXPECT_EQ(brush->getMaskTexture(), ship->Scratch().pMaskFull());
    const Point local = ship->FrontLayer()->convertToNodeSpace(world);
    EXPECT_EQ(brush->getPosition(), local);
}

TEST_F(ShipScratchTest, SmokeFollowsTheAreaRate) {
    // 0.75 and above make no smoke without a draw; below, one draw u gives 10 - (3.75 + 3.75 u)(1 - rate).
    for (float rate : {0.75f, 1.0f}) {
        const uint64_t draws = CAppTool::RandCount();
        EXPECT_FLOAT_EQ(CBattleShip::CalcSmokeEffectCycyle(rate), 1000000.0f) << rate;
        EXPECT_EQ(CAppTool::RandCount(), draws);
    }
    for (float rate : {0.7f, 0.25f, 0.0f}) {
        srand48(7);
        const float u = static_cast<float>(lrand48()) / 2147483648.0f;
        srand48(7);
        const uint64_t draws = CAppTool::RandCount();
        EXPECT_FLOAT_EQ(CBattleShip::CalcSmokeEffectCycyle(rate), 10.0f - (3.75f + u * 3.75f) * (1.0f - rate))
            << rate;
        EXPECT_EQ(CAppTool::RandCount(), draws + 1);
    }

    // A ship scratched bare: rate 0, and each puff draws its place and its next cycle.
    CBattleShip* ship = Make(1);
    ship->ReInitializeScratch(1.0f, false, nullptr);
    ship->Scratch().DebugExDamage();
    EXPECT_FLOAT_EQ(ship->AreaRate(), 0.0f);
    const uint64_t draws = CAppTool::RandCount();
    ship->callbackSmokeBefore();
    EXPECT_EQ(CAppTool::RandCount(), draws + 2);
    EXPECT_GE(ship->Smoke().GetCycle(), 2.5f);
    EXPECT_LE(ship->Smoke().GetCycle(), 6.25f);
}

TEST_F(ShipScratchTest, FriendShipBuiltFromPartsDrawsItsScratchCellsAtOnce) {
    Load(eMasterTable::kParts, R"([{"id": "pt0001", "picture": "pt0001"}])");
    Load(eMasterTable::kEnemy1, R"([{"id": "en9005", "type": 5, "element": 1, "bomb0Count": 1}])");
    tUserShipOne deck;
    // Two 300 x 100 pictures, one over the other: tall enough for cells of 10 at the battle's scale.
    deck.mPartsList.push_back({"pt0001", 0.0f, 0.0f, false});
    deck.mPartsList.push_back({"pt0001", 0.0f, 90.0f, false});
    tShipCreate create;
    create.mEnemy.Initialize(tEnemyParam::Find("en9005"), 1, 0);
    create.mShipDeck = &deck;
    create.mMapNode = mParent;
    // The battle's ship scale: the surface is then drawn small enough to answer the cell request.
    create.mScale = 0.25f;
    mTargetCalls.clear();
    auto* ship = dynamic_cast<CBattleShip*>(CBattleShipFactoryMethod::Create("normal", &create));
    ASSERT_NE(ship, nullptr);
    ASSERT_FALSE(ShaderSprites(ship).empty());
    // Built, answered and freed again before the targets read the layout.
    EXPECT_FALSE(ship->IsScratchReady());
    EXPECT_FALSE(ship->Scratch().IsInitialized());
    // Two places fit; the row has one bomb, so one becomes a cell.
    EXPECT_EQ(ship->Layout()->Point(CBattleShipCtrl::ePointScratchN).size(), 1u);
    // The targets come after the cells, so they read them.
    EXPECT_EQ(mTargetCalls, std::vector<std::string>{"Initialize"});
}

}  // namespace
