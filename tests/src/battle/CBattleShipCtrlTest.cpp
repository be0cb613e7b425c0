// The ship layout reader over the built fixture layouts (build/<preset>/content/parts): node trees,
// layers, sprite kinds, scales, flips and places; monsters with their scripts, centres and small-enemy
// kinds; point lists; chain-battle mode; missing layouts; the piece-name rules and the seeded choice of
// scratch cells for ships built from parts.
#include "battle/CBattleShipCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CAppDelegate.h"
#include "app/CAppTool.h"
#include "app/CStartup.h"
#include "battle/CBattleMoveAction.h"
#include "data/tEnemyParam.h"
#include "effect/CCCustomSprite.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "support/MasterTestFixture.h"
#include "support/TestSupport.h"

namespace {

using C = CBattleShipCtrl;

class CBattleShipCtrlTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        CCCustomSprite::createShaderCache();
        // Kinds the test states; 015 has no row.
        Load(eMasterTable::kZako, R"([{"id":"012","value":"7"},{"id":"013","value":"8"},
                                      {"id":"014","value":"9"},{"id":"045","value":"4"}])",
             true);
        Load(eMasterTable::kEnemy1, R"([{"id":"en1","bomb0Count":2,"bomb1Count":1},{"id":"none"}])", true);
    }
    void TearDown() override {
        mCtrl.Terminate();
        CCCustomSpriteCache::Destroy();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        eng::ui::GUIReader::purge();
        eng::TextureCache::instance().removeAllTextures();
    }
    eng::Node* Back() const { return mCtrl.Ship()->getChildByTag(C::kTagBackLayer); }
    eng::Node* Front() const { return mCtrl.Ship()->getChildByTag(C::kTagFrontLayer); }
    static eng::Sprite* SpriteAt(eng::Node* layer, size_t i) {
        return i < layer->getChildrenCount() ? dynamic_cast<eng::Sprite*>(layer->getChildren()[i]) : nullptr;
    }
    static bool IsShader(const eng::Node* node) {
        return dynamic_cast<const CCCustomSprite*>(node) != nullptr;
    }
    static std::vector<eng::Point> Points(const C& ctrl, C::ePointType type) {
        std::vector<eng::Point> points;
        for (const C::tPointInfo& p : ctrl.Point(type)) points.push_back(p.mPos);
        return points;
    }

    CAppDelegateST mHub{CStartup::kDelegateListCapacity};
    std::vector<std::string> mSaved;
    C mCtrl;
};

TEST_F(CBattleShipCtrlTest, HullPiecesGoToTheirLayers) {
    testing_support::LogCapture log;
    ASSERT_TRUE(mCtrl.Initialize("parts/ship_middle01.json"));
    EXPECT_FALSE(log.HasErrors());
    eng::Node* root = mCtrl.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), eng::Point(100, 0));
    ASSERT_EQ(root->getChildrenCount(), 2u);
    EXPECT_EQ(mCtrl.Ship(), root->getChildByTag(C::kTagHull));
    EXPECT_EQ(Back()->getZOrder(), C::kZBackLayer);
    EXPECT_EQ(Front()->getZOrder(), 0);

    // Reading order: the hull pass, the monster pass and the object pass of each top child in turn.
    // Every picture stands at its layout place less the "root" widget's (100, 0).
    struct Expect {
        const char* what;
        eng::Point pos;
        float scale;
        bool flipX, flipY;
        float rotation;
    };
    const Expect front[] = {
        {"body", {300, 200}, 1.0f, false, false, 0.0f},  // the hull body, also the gun sprite
        {"deck", {200, 260}, 0.5f, false, false, 0.0f},
        {"rail", {240, 270}, 0.25f, false, false, 0.0f},   // a 0.5 button inside a 0.5 button
        {"crest", {320, 180}, 1.0f, false, false, 30.0f},  // mn00a_1: a scratchable hull piece
        {"flag", {500, 300}, 1.0f, false, true, 0.0f},     // an object
        {"pin", {600, 100}, 1.0f, false, false, 0.0f},     // a part inside a button of no kind
    };
    ASSERT_EQ(Front()->getChildrenCount(), std::size(front));
    for (size_t i = 0; i < std::size(front); ++i) {
        eng::Sprite* sprite = SpriteAt(Front(), i);
        ASSERT_NE(sprite, nullptr) << front[i].what;
        EXPECT_TRUE(IsShader(sprite)) << front[i].what;
        EXPECT_EQ(sprite->getPosition(), front[i].pos) << front[i].what;
        EXPECT_EQ(sprite->getScaleX(), front[i].scale) << front[i].what;
        EXPECT_EQ(sprite->getScaleY(), front[i].scale) << front[i].what;
        EXPECT_EQ(sprite->isFlipX(), front[i].flipX) << front[i].what;
        EXPECT_EQ(sprite->isFlipY(), front[i].flipY) << front[i].what;
        EXPECT_EQ(sprite->getRotation(), front[i].rotation) << front[i].what;
        EXPECT_NE(sprite->getTexture(), nullptr) << front[i].what;
    }
    eng::Sprite* body = SpriteAt(Front(), 0);
    EXPECT_EQ(mCtrl.GunSprite(), body);
    EXPECT_EQ(body->getContentSize(), eng::Size(400, 200));
    EXPECT_EQ(body->getAnchorPoint(), eng::Point(0.5f, 0.5f));
    EXPECT_TRUE(mCtrl.IsStop());   // the body's title holds "stop"
    EXPECT_EQ(mCtrl.Number(), 1);  // mn00a_1

    // "pt_cabin01" holds a "b": a plain sprite behind the hull; "mn01b_2" likewise.
    ASSERT_EQ(Back()->getChildrenCount(), 2u);
    EXPECT_FALSE(IsShader(SpriteAt(Back(), 0)));
    EXPECT_EQ(SpriteAt(Back(), 0)->getPosition(), eng::Point(400, 280));
    EXPECT_TRUE(SpriteAt(Back(), 0)->isFlipX());
    EXPECT_FALSE(IsShader(SpriteAt(Back(), 1)));
    EXPECT_EQ(SpriteAt(Back(), 1)->getPosition(), eng::Point(150, 120));

    mCtrl.Terminate();
    EXPECT_EQ(mCtrl.Root(), nullptr);
    EXPECT_EQ(mCtrl.GunSprite(), nullptr);
    EXPECT_EQ(mCtrl.Point(C::ePointWeak).size(), 2u);  // the lists stay
}

TEST_F(CBattleShipCtrlTest, MonstersWithTheirScriptsCentresAndKinds) {
    ASSERT_TRUE(mCtrl.Initialize("parts/ship_middle01.json"));
    ASSERT_EQ(mCtrl.NumBullet(), 4u);
    EXPECT_EQ(mCtrl.Bullet(4), nullptr);
    const struct {
        const char* what;
        CBattleMoveAction::nMoveKind kind;
        uint32_t zakoKind;
        int32_t element;
        eng::Point node, pivot, end;
    } monsters[] = {
        // mn012_3, "line,const_time=2": small-enemy id 012, element 3; the end label at (120, 0).
        {"crab", CBattleMoveAction::kMoveLineTime, 7, 3, {0, 0}, {200, 150}, {120, 0}},
        // A rotating monster stands at its child label (500, 50); the pivot holds the picture's offset.
        {"bat", CBattleMoveAction::kMoveRotateTime, 8, 1, {400, 50}, {0, 100}, {0, 0}},
        // mn045x014_2: of 045 and 014 the lower wins.
        {"bell", CBattleMoveAction::kMovePendulumTime, 9, 2, {550, 350}, {0, -100}, {0, 0}},
        // mn015_5: no small-enemy row, kind 0.
        {"gull", CBattleMoveAction::kMoveTripTime, 0, 5, {0, 0}, {100, 330}, {-120, 0}},
    };
    for (unsigned i = 0; i < std::size(monsters); ++i) {
        const auto& m = monsters[i];
        CBattleMoveAction* monster = mCtrl.Bullet(i);
        ASSERT_NE(monster, nullptr) << m.what;
        EXPECT_EQ(monster->MoveKind(), m.kind) << m.what;
        EXPECT_EQ(monster->Info().mKind, m.zakoKind) << m.what;
        EXPECT_EQ(monster->Info().mElement, m.element) << m.what;
        EXPECT_EQ(monster->getPosition(), m.node) << m.what;
        ASSERT_NE(monster->pJoint(), nullptr) << m.what;
        EXPECT_EQ(monster->pJoint(), monster->getChildren()[0]) << m.what;
        EXPECT_EQ(monster->pJoint()->getPosition(), m.pivot) << m.what;
        EXPECT_EQ(monster->EndPoint(), m.end) << m.what;
        // The picture: a plain sprite under the joint, at the joint's origin.
        ASSERT_NE(monster->pSprite(), nullptr) << m.what;
        EXPECT_FALSE(IsShader(monster->pSprite())) << m.what;
        EXPECT_EQ(monster->pSprite()->getParent(), monster->pJointNode()) << m.what;
        EXPECT_EQ(monster->pSprite()->getPosition(), eng::Point::zero()) << m.what;
    }
    EXPECT_EQ(mCtrl.Bullet(0)->TimeOrSpeed(), 2.0f);
    EXPECT_EQ(mCtrl.Bullet(1)->TurnDirection(), CBattleMoveAction::kTurnReverse);
    EXPECT_EQ(mCtrl.Bullet(2)->Angle(), 30.0f);
    const CBattleMoveAction::tInfo& gull = mCtrl.Bullet(3)->Info();
    EXPECT_EQ(gull.mAttackTurn, 3);
    EXPECT_EQ(gull.mLevel, 7);
    EXPECT_EQ(gull.mAttackSize, CBattleMoveAction::kAttackSizeL);
    EXPECT_EQ(gull.mDefenceSize, CBattleMoveAction::kDefenceSizeS);
    // Monsters hang in the monster layer, in the root's space: pictures land at their layout places.
    EXPECT_EQ(mCtrl.Bullet(1)->PositionN(nullptr), eng::Point(500, 150));
}

TEST_F(CBattleShipCtrlTest, LabelsGiveThePointListsAndChainModeMovesThem) {
    ASSERT_TRUE(mCtrl.Initialize("parts/ship_middle01.json"));
    // Points are not shifted by the "root" widget; "weak_star" is a weak point only; a button's own
    // labels ("scratchN_gull_end") and names of no list ("note") are no points.
    using P = std::vector<eng::Point>;
    EXPECT_EQ(Points(mCtrl, C::ePointWeak), (P{{380, 210}, {420, 220}}));
    EXPECT_EQ(Points(mCtrl, C::ePointStar), (P{{460, 200}}));
    EXPECT_EQ(Points(mCtrl, C::ePointTreasure), (P{{330, 190}, {360, 170}, {390, 150}}));
    EXPECT_EQ(Points(mCtrl, C::ePointScratchL), (P{{440, 160}}));
    EXPECT_EQ(Points(mCtrl, C::ePointScratchN), (P{{470, 180}, {500, 200}}));
    EXPECT_TRUE(mCtrl.Point(C::ePointTypeNum).empty());

    mCtrl.ChainBattleMode();
    EXPECT_TRUE(mCtrl.Point(C::ePointWeak).empty());
    EXPECT_TRUE(mCtrl.Point(C::ePointStar).empty());
    EXPECT_EQ(Points(mCtrl, C::ePointTreasure).size(), 3u);
    EXPECT_EQ(Points(mCtrl, C::ePointScratchN),
              (P{{470, 180}, {500, 200}, {330, 190}, {360, 170}, {390, 150}}));
}

TEST_F(CBattleShipCtrlTest, ANewReadStartsFromEmptyPointListsAndTerminateKeepsThem) {
    ASSERT_TRUE(mCtrl.Initialize("parts/ship_middle01.json"));
    std::vector<std::vector<eng::Point>> first;
    for (int type = 0; type < C::ePointTypeNum; ++type) first.push_back(Points(mCtrl, C::ePointType(type)));
    ASSERT_EQ(first[C::ePointWeak].size(), 2u);

    // The ship still reads the points after freeing its tree.
    mCtrl.Terminate();
    EXPECT_EQ(mCtrl.Root(), nullptr);
    for (int type = 0; type < C::ePointTypeNum; ++type)
        EXPECT_EQ(Points(mCtrl, C::ePointType(type)), first[type]) << type;

    // Read again, with and without a Terminate between: the same lists, not twice them.
    for (bool terminate : {false, true}) {
        if (terminate) mCtrl.Terminate();
        ASSERT_TRUE(mCtrl.Initialize("parts/ship_middle01.json"));
        for (int type = 0; type < C::ePointTypeNum; ++type)
            EXPECT_EQ(Points(mCtrl, C::ePointType(type)), first[type]) << type << " " << terminate;
    }
    // The empty tree of a ship built from parts holds no point of the layout read before.
    mCtrl.InitializeNULL();
    for (int type = 0; type < C::ePointTypeNum; ++type)
        EXPECT_TRUE(mCtrl.Point(C::ePointType(type)).empty()) << type;
}

TEST_F(CBattleShipCtrlTest, EveryBuiltLayoutReadsCleanly) {
    // coated: the layout has scratchable pictures, so a battle against it can open coating and end
    // (the shipped monster group en0003 once had none, and its waves never ended).
    const struct {
        const char* name;
        unsigned monsters;
        bool gun;
        bool coated;
    } layouts[] = {
        {"ship_small01", 0, true, true}, {"ship_middle01", 4, true, true}, {"ship_middle02", 0, true, true},
        {"ship_large01", 0, true, true}, {"island01", 0, true, true},      {"monster01", 3, false, true},
        {"zako01", 2, false, false},
    };
    for (const auto& l : layouts) {
        testing_support::LogCapture log;
        C ctrl;
        EXPECT_TRUE(ctrl.Initialize(("parts/" + std::string(l.name) + ".json").c_str())) << l.name;
        EXPECT_EQ(ctrl.NumBullet(), l.monsters) << l.name;
        EXPECT_EQ(ctrl.GunSprite() != nullptr, l.gun) << l.name;
        EXPECT_EQ(ctrl.Ship()->getChildByTag(C::kTagFrontLayer)->getChildrenCount() > 0, l.coated) << l.name;
        EXPECT_FALSE(log.HasErrors()) << l.name;
    }
}

TEST_F(CBattleShipCtrlTest, MissingLayoutGivesTheEmptyTree) {
    testing_support::LogCapture log;
    EXPECT_FALSE(mCtrl.Initialize("parts/nothing.json"));
    EXPECT_TRUE(log.Contains("parts/nothing.json"));
    EXPECT_FALSE(mCtrl.Initialize(nullptr));
    EXPECT_FALSE(mCtrl.Initialize("parts/../parts/ship_small01.json"));  // a name that leaves its folder
    for (int built = 0; built < 2; ++built) {
        if (built == 1) mCtrl.InitializeNULL();
        ASSERT_NE(mCtrl.Root(), nullptr);
        EXPECT_EQ(mCtrl.Root()->getPosition(), eng::Point::zero());
        ASSERT_NE(mCtrl.Ship(), nullptr);
        EXPECT_EQ(Back()->getChildrenCount(), 0u);
        EXPECT_EQ(Front()->getChildrenCount(), 0u);
        EXPECT_NE(mCtrl.Root()->getChildByTag(C::kTagMonster), nullptr);
        EXPECT_EQ(mCtrl.NumBullet(), 0u);
        EXPECT_EQ(mCtrl.GunSprite(), nullptr);
        for (int type = 0; type < C::ePointTypeNum; ++type)
            EXPECT_TRUE(mCtrl.Point(static_cast<C::ePointType>(type)).empty());
    }
    // The root outlives the frame's autorelease pool: the reader holds it.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(mCtrl.Root()->getChildrenCount(), 2u);
}

TEST(CBattleShipCtrlNames, PieceNameRules) {
    const struct {
        const char* name;
        const char* kind;
        const char* zako;
        int32_t number;
        char mark;
    } cases[] = {
        {"mn012_3.png", "mn", "012", 3, '2'},
        {"mn00a_1.png", "mn", "", 1, 'a'},
        {"mn045x014_2.png", "mn", "014", 2, '4'},  // the lowest number wins, not the first
        {"mn100_7.png", "mn", "", 7, '0'},         // 100 is no small-enemy number
        {"mn12_4,x_9", "mn", "", 4, 'x'},          // the element ends at the ","
        {"mnab", "mn", "", 0, '\0'},               // without "_": element 0
        {"mn_-4.png", "mn", "", -4, 'n'},
        {"b", "b", "", 0, '\0'},
        {"", "", "", 0, '\0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(C::PieceKind(c.name), c.kind) << c.name;
        EXPECT_EQ(C::ZakoId(c.name), c.zako) << c.name;
        EXPECT_EQ(C::NumberAfterUnderscore(c.name), c.number) << c.name;
        EXPECT_EQ(C::MonsterMark(c.name), c.mark) << c.name;
    }
}

TEST_F(CBattleShipCtrlTest, ScratchCellsOfAShipBuiltFromParts) {
    std::vector<eng::Point> candidates;
    for (int i = 0; i < 25; ++i) candidates.emplace_back(static_cast<float>(10 * i), 0.0f);
    const tEnemyParam* record = tEnemyParam::Find("en1");
    ASSERT_NE(record, nullptr);

    // min(25, 2 + 1) candidates in an order drawn with min(10 x 25, 200) + 1 swaps.
    srand48(7);
    mCtrl.InitializeScratchPoint(candidates, record);
    srand48(7);
    const std::vector<int> order = CAppTool::createRandTable(25, 3, 200, 0);
    ASSERT_EQ(mCtrl.Point(C::ePointScratchN).size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(mCtrl.Point(C::ePointScratchN)[i].mPos, candidates[static_cast<size_t>(order[i])]);
    // The same seed gives the same cells, a fixed set for this seed.
    srand48(7);
    C again;
    again.InitializeScratchPoint(candidates, record);
    EXPECT_EQ(Points(again, C::ePointScratchN), Points(mCtrl, C::ePointScratchN));

    // Fewer candidates than bombs: all of them; none: nothing drawn at all.
    C few;
    few.InitializeScratchPoint({{1, 1}, {2, 2}}, record);
    EXPECT_EQ(few.Point(C::ePointScratchN).size(), 2u);
    srand48(9);
    testing_support::LogCapture log;  // the record-less call is logged
    C none;
    none.InitializeScratchPoint({}, record);
    none.InitializeScratchPoint(candidates, nullptr);
    const long next = lrand48();
    srand48(9);
    EXPECT_EQ(lrand48(), next);
    EXPECT_TRUE(none.Point(C::ePointScratchN).empty());
    EXPECT_TRUE(log.Contains("without an enemy record"));
    // A record without bombs draws but keeps none.
    C zero;
    zero.InitializeScratchPoint(candidates, tEnemyParam::Find("none"));
    EXPECT_TRUE(zero.Point(C::ePointScratchN).empty());
}

}  // namespace
