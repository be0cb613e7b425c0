// The player-ship picture over the built placeholder pictures (build/<preset>/content/parts): the deck it
// draws, the ship-base fallback, the covered rectangle, and the ship-part builder that fills it (as drawn
// and mirrored, with the gun position).
#include "battle/CBattlePlayerShip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppDelegate.h"
#include "app/CStartup.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleShipCtrl.h"
#include "data/CUserData.h"
#include "effect/CCCustomSprite.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/MasterTestFixture.h"
#include "support/TestSupport.h"

namespace {

tUserShipOne Deck(int32_t deckNo, std::vector<tUserShipParts> parts) {
    tUserShipOne deck;
    deck.mDeckNo = deckNo;
    deck.mPartsList = std::move(parts);
    return deck;
}

// The sprites directly under the picture's root, in order.
std::vector<eng::Sprite*> Pictures(const CBattlePlayerShip* ship) {
    std::vector<eng::Sprite*> sprites;
    for (eng::Node* child : ship->Root()->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) sprites.push_back(sprite);
    }
    return sprites;
}

std::string TextureName(const eng::Sprite* sprite) {
    const std::string path = eng::TextureCache::instance().keyForTexture(sprite->getTexture());
    return path.substr(path.find_last_of('/') + 1);
}

class CBattlePlayerShipTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        CCCustomSprite::createShaderCache();
        // bd0002 stands off its origin; bd0009 names a picture that is not there; bd0666 an unsafe one.
        Load(eMasterTable::kShipbase, R"([{"id":"bd0001","picture":"bd0001"},
            {"id":"bd0002","picture":"bd0002","offsetX":-10.0,"offsetY":5.0},
            {"id":"bd0009","picture":"bd0009"},{"id":"bd0666","picture":"../bd0001"}])",
             true);
        // pt0009 has no row, so a deck holding it skips it.
        Load(eMasterTable::kParts, R"([{"id":"pt0001","picture":"pt0001"},{"id":"pt0002","picture":"pt0002"},
            {"id":"pt0003","picture":"pt0003_r"}])",
             true);
        mUser = std::make_unique<CUserData>();
        mUser->mStatus.mShipBaseId = "bd0001";
        mUser->mStatus.mShipDeckNo = 2;
        mUser->mShip.mShipList = {Deck(1, {{"pt0001", 10.0f, 20.0f, false}}),
                                  Deck(2, {{"pt0002", 30.0f, 40.0f, false},
                                           {"pt0009", 0.0f, 0.0f, false},
                                           {"pt0001", 50.0f, 60.0f, false}})};
    }
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        mUser.reset();
        CCCustomSpriteCache::Destroy();
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        eng::TextureCache::instance().removeAllTextures();
    }

    CAppDelegateST mHub{CStartup::kDelegateListCapacity};
    std::vector<std::string> mSaved;
    std::unique_ptr<CUserData> mUser;
};

TEST_F(CBattlePlayerShipTest, TheCurrentDeckIsDrawnOnTheCurrentShipBase) {
    CBattlePlayerShip* ship = CBattlePlayerShip::create(-1);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->Root(), nullptr);
    EXPECT_EQ(ship->Root()->getParent(), ship);
    EXPECT_EQ(ship->Root()->getPosition(), eng::Point::zero());
    // The layout's empty tree is there too: hull group with its two layers, and the monster layer.
    ASSERT_NE(ship->Layout()->Ship(), nullptr);
    EXPECT_EQ(ship->Layout()->NumBullet(), 0u);

    // Deck 2: the ship base, then its parts in order as placed (the part without a row skipped).
    const std::vector<eng::Sprite*> pictures = Pictures(ship);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(TextureName(pictures[0]), "bd0001.png");
    EXPECT_EQ(TextureName(pictures[1]), "pt0002.png");
    EXPECT_EQ(pictures[1]->getPosition(), eng::Point(30.0f, 40.0f));
    EXPECT_EQ(TextureName(pictures[2]), "pt0001.png");
    EXPECT_EQ(pictures[2]->getPosition(), eng::Point(50.0f, 60.0f));
    for (const eng::Sprite* picture : pictures) {
        EXPECT_FALSE(picture->isFlipX());
        EXPECT_EQ(dynamic_cast<const CCCustomSprite*>(picture), nullptr) << "menus draw plain sprites";
    }

    // A deck number picks that deck.
    const std::vector<eng::Sprite*> first = Pictures(CBattlePlayerShip::create(1));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(TextureName(first[1]), "pt0001.png");
}

TEST_F(CBattlePlayerShipTest, NoDeckGivesAnEmptyPictureAndTheEmptyRectangle) {
    for (CBattlePlayerShip* ship : {CBattlePlayerShip::create(7), CBattlePlayerShip::create(nullptr)}) {
        ASSERT_NE(ship, nullptr);
        EXPECT_TRUE(Pictures(ship).empty());
        EXPECT_EQ(ship->CalcRect(), eng::Rect(0.0f, 0.0f, 0.0f, 0.0f));
    }
    // Without player data there is no current deck either.
    mUser.reset();
    CBattlePlayerShip* ship = CBattlePlayerShip::create(-1);
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(Pictures(ship).empty());
}

TEST_F(CBattlePlayerShipTest, CalcRectCoversThePicturesAndTheOrigin) {
    // One part right of the origin: 300 x 100 centred at (400, 200) covers x 250 .. 550, y 150 .. 250.
    const tUserShipOne right = Deck(5, {{"pt0001", 400.0f, 200.0f, false}});
    mUser->mStatus.mShipBaseId = "bd0009";  // no picture: only the part is drawn
    CBattlePlayerShip* ship = CBattlePlayerShip::create(&right);
    ASSERT_EQ(Pictures(ship).size(), 1u);
    EXPECT_EQ(ship->CalcRect(), eng::Rect(0.0f, 0.0f, 550.0f, 250.0f));

    // Moving or scaling the picture itself does not change its own-space answer; a sprite in the back
    // layer counts too, through the layers' positions.
    ship->setPosition(1000.0f, -300.0f);
    eng::Node* back = ship->Layout()->Ship()->getChildByTag(CBattleShipCtrl::kTagBackLayer);
    eng::Sprite* behind = eng::Sprite::create("parts/pt0002.png");
    ASSERT_NE(behind, nullptr);
    behind->setPosition(-100.0f, 0.0f);  // x -250 .. 50, y -50 .. 50
    back->addChild(behind);
    EXPECT_EQ(ship->CalcRect(), eng::Rect(-250.0f, -50.0f, 800.0f, 300.0f));
    // Nodes that are not sprites are not pictures.
    eng::Node* other = eng::Node::create();
    other->setContentSize(eng::Size(5000.0f, 5000.0f));
    ship->Root()->addChild(other);
    EXPECT_EQ(ship->CalcRect(), eng::Rect(-250.0f, -50.0f, 800.0f, 300.0f));
}

TEST_F(CBattlePlayerShipTest, ShipBaseByIdWithTheCurrentOneAsFallback) {
    struct Case {
        const char* id;
        bool shader;
        const char* picture;  // null: no sprite
        eng::Point at;
    };
    const Case cases[] = {
        {"bd0002", false, "bd0002.png", {-10.0f, 5.0f}},
        {"bd0002", true, "bd0002.png", {-10.0f, 5.0f}},
        {"bd7777", false, "bd0001.png", {0.0f, 0.0f}},  // unknown: the current ship base
        {nullptr, false, "bd0001.png", {0.0f, 0.0f}},
        {"bd0009", false, nullptr, {}},  // the picture cannot be read
        {"bd0666", false, nullptr, {}},  // a name that leaves the parts folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id ? c.id : "(null)");
        testing_support::LogCapture log;
        eng::Sprite* sprite = CBattlePlayerShip::createShipBase(c.shader, c.id);
        if (c.picture == nullptr) {
            EXPECT_EQ(sprite, nullptr);
            EXPECT_TRUE(log.HasErrors());
            continue;
        }
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(TextureName(sprite), c.picture);
        EXPECT_EQ(sprite->getPosition(), c.at);
        EXPECT_EQ(dynamic_cast<CCCustomSprite*>(sprite) != nullptr, c.shader);
    }
    // No record and no current ship base.
    mUser->mStatus.mShipBaseId = "bd7777";
    testing_support::LogCapture log;
    EXPECT_EQ(CBattlePlayerShip::createShipBase(false, "bd7778"), nullptr);
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(CBattlePlayerShipTest, ShipPartBuilderMirrorsForTheOtherSideAndFindsTheGun) {
    const tUserShipOne deck = Deck(
        3, {{"pt0001", 30.0f, 40.0f, false}, {"pt0003", 50.0f, 60.0f, false}, {"pt0009", 1.0f, 1.0f, false}});
    eng::Node* parent = eng::Node::create();
    eng::Point gun(-1.0f, -1.0f);
    ASSERT_TRUE(CBattleCalc::CreateShipup(parent, &deck, true, &gun, false, "bd0002"));
    std::vector<eng::Sprite*> sprites;
    for (eng::Node* child : parent->getChildren()) sprites.push_back(dynamic_cast<eng::Sprite*>(child));
    ASSERT_EQ(sprites.size(), 3u);
    for (const eng::Sprite* sprite : sprites) {
        ASSERT_NE(dynamic_cast<const CCCustomSprite*>(sprite), nullptr);
    }
    // The hull mirrored about the origin; a part mirrored unless its picture is drawn mirrored already.
    EXPECT_EQ(TextureName(sprites[0]), "bd0002.png");
    EXPECT_TRUE(sprites[0]->isFlipX());
    EXPECT_EQ(sprites[0]->getPosition(), eng::Point(10.0f, 5.0f));
    EXPECT_TRUE(sprites[1]->isFlipX());
    EXPECT_EQ(sprites[1]->getPosition(), eng::Point(-30.0f, 40.0f));
    EXPECT_EQ(TextureName(sprites[2]), "pt0003_r.png");
    EXPECT_FALSE(sprites[2]->isFlipX());
    EXPECT_EQ(sprites[2]->getPosition(), eng::Point(-50.0f, 60.0f));
    // The muzzle of the mirrored 434 x 322 hull at (10, 5), anchor in the middle: x = 217 - 80 = 137,
    // y = 161 - 30 = 131; mirrored (137 - 10 - 217, 5 + 131 - 161).
    EXPECT_EQ(gun, eng::Point(-90.0f, -25.0f));
    EXPECT_EQ(gun, CBattleCalc::CalcGunPos(sprites[0], true));

    // Without a ship nothing is added.
    eng::Node* empty = eng::Node::create();
    EXPECT_FALSE(CBattleCalc::CreateShipup(empty, nullptr, false, nullptr, true, nullptr));
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

}  // namespace
