// The battle's shared pictures (marker, treasure boxes by kind, search icons by scratch kind, the kinds
// outside the tables), effect ids by background with the default set for unknown ones, and the effect
// preloads of the common effects and of the cards' bullets.
#include "battle/CBattleResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../effect/EffectTestSupport.h"
#include "data/CResourceData.h"
#include "effect/CCCustomSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/MasterTestFixture.h"

namespace {

// One picture per box file. The first, sv_it_03, is written to disk as well, though none of the
// box kinds tried below answers with it.
const char* const kBoxFiles[] = {"scratch/sv_it_03.png", "scratch/sv_it_04.png", "scratch/sv_it_05.png",
                                 "scratch/sv_it_06.png", "scratch/sv_it_07.png", "scratch/sv_it_08.png"};
const char* const kIconFiles[] = {"Effect/tex/sv_ic_02_dummy.png", "Effect/tex/sv_ic_03_dummy.png",
                                  "Effect/tex/sv_ic_04_dummy.png", "Effect/tex/sv_ic_05_dummy.png"};

// Puts the pictures on disk before a test creates its resource, and holds the master tables that
// the preload test fills. The resource itself is local to its test, so each test decides when it
// starts and ends.
class CBattleResourceTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        for (const char* file : kBoxFiles) WritePicture(file);
        for (const char* file : kIconFiles) WritePicture(file);
        WritePicture("UI/marker.png");
        WritePicture("Effect/tex/dot.png");
        mMaster = std::make_unique<CResourceData>();
    }
    void TearDown() override {
        // The tables go before the base fixture is torn down, the reverse of the order in SetUp.
        mMaster.reset();
        EffectTest::TearDown();
    }
    void Load(eMasterTable table, const std::string& rows) {
        master_test::LoadRows(*mMaster, table, rows, true);
    }
    void WriteEffect(const char* name) {
        // Cached builds the same path from the same short name. The two must stay alike, or a
        // preload that worked would be reported as missing.
        WriteAnime(std::string("Effect/") + name + "_anime.ssba", effect_test::Strip(2));
    }
    static bool Cached(const char* name) {
        return CSSCache2::mpInstance->IsCached((std::string("Effect/") + name + "_anime.ssba").c_str());
    }
    // The picture checks compare texture pointers, so they hold only when the resource took its
    // texture from the same cache entry as this call.
    static eng::Texture2D* Texture(const char* file) { return eng::TextureCache::instance().addImage(file); }

    std::unique_ptr<CResourceData> mMaster;
};

TEST_F(CBattleResourceTest, PicturesByKindAndNoneOutsideTheTables) {
    eng::Node* layer = eng::Node::create();
    mScene->addChild(layer);
    CBattleResource resource;
    resource.Initialize(layer);
    ASSERT_NE(resource.pMarker(), nullptr);
    EXPECT_EQ(resource.pMarker()->getParent(), layer);
    EXPECT_FALSE(resource.pMarker()->isVisible());

    // Box kinds do not follow the file numbers: kind 1 is sv_it_05, but kind 4 steps back to
    // sv_it_04. Kind 0 means no box, and -1, 6 and 7 lie outside the table; all four must answer
    // null.
    const struct {
        int box;
        const char* file;
    } boxes[] = {{0, nullptr},
                 {1, "scratch/sv_it_05.png"},
                 {2, "scratch/sv_it_06.png"},
                 {3, "scratch/sv_it_07.png"},
                 {4, "scratch/sv_it_04.png"},
                 {5, "scratch/sv_it_08.png"},
                 {6, nullptr},
                 {7, nullptr},
                 {-1, nullptr}};
    for (const auto& c : boxes) {
        eng::Sprite* box = resource.pTBox(c.box);
        if (c.file == nullptr) {
            EXPECT_EQ(box, nullptr) << c.box;
            continue;
        }
        ASSERT_NE(box, nullptr) << c.box;
        EXPECT_EQ(box->getTexture(), Texture(c.file)) << c.box;
        EXPECT_FALSE(box->isVisible());
    }
    // Indexed by scratch kind. Several kinds share a picture: 0, 1 and 2 all use sv_ic_02, and 3
    // and 6 both use sv_ic_04.
    const char* const icons[] = {"Effect/tex/sv_ic_02_dummy.png", "Effect/tex/sv_ic_02_dummy.png",
                                 "Effect/tex/sv_ic_02_dummy.png", "Effect/tex/sv_ic_04_dummy.png",
                                 "Effect/tex/sv_ic_05_dummy.png", "Effect/tex/sv_ic_03_dummy.png",
                                 "Effect/tex/sv_ic_04_dummy.png"};
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(resource.pScratchSearchIcon(kind), Texture(icons[kind])) << kind;
    // Kind 6 is the last with an icon, so 7 is the first value past the end.
    EXPECT_EQ(resource.pScratchSearchIcon(7), nullptr);
    EXPECT_EQ(resource.pScratchSearchIcon(-1), nullptr);

    // Terminate takes the marker out and lets the pictures go.
    resource.Terminate();
    // The layer held the marker before, so zero children shows that it was detached and that
    // nothing else was left behind. Kind 4 had a box above and must now answer null.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(resource.pTBox(4), nullptr);
    EXPECT_EQ(resource.pMarker(), nullptr);
}

TEST_F(CBattleResourceTest, EffectIdsByBackgroundFallBackToTheDefaultSet) {
    EXPECT_STREQ(CBattleResource::ShipEffectId("bg03"), "ef713");
    EXPECT_STREQ(CBattleResource::SinkEffectId("bg03"), "ef723");
    EXPECT_STREQ(CBattleResource::HazardEffectId("bg03"), "ef913");
    // An unknown name, an empty one and null all lead to the ids ending in 0, for example ef710
    // where bg03 gives ef713. The cast gives the list a single element type; a bare nullptr beside
    // string literals would not compile in this loop.
    for (const char* unknown : {"bg99", "", static_cast<const char*>(nullptr)}) {
        EXPECT_STREQ(CBattleResource::ShipEffectId(unknown), "ef710");
        EXPECT_STREQ(CBattleResource::SinkEffectId(unknown), "ef720");
        EXPECT_STREQ(CBattleResource::HazardEffectId(unknown), "ef910");
    }
}

TEST_F(CBattleResourceTest, PreloadsCommonEffectsAndTheBulletPicturesOfCards) {
    const char* const common[] = {"ef820", "ef763", "ef740", "ef936", "ef700",
                                  "ef701", "ef800", "ef810", "ef730"};
    for (const char* name : common) WriteEffect(name);
    // ef913 is the hazard effect of bg03, and the tm and bm names are the bullet pictures of
    // cd9200. The dk names belong to the deck card alone, which lets the test tell the two
    // preloads apart.
    for (const char* name : {"ef913", "tma", "tmb", "bma", "bmb", "dka", "dkb"}) WriteEffect(name);
    // cd9200 shoots tm9001 (normal) and tm9002 (skill); cd9201 and cd9202 do not exist. The deck card
    // cd0100 shoots tm9003.
    Load(eMasterTable::kBullet1, R"([
        {"id": "tm9001", "picture": ["tma", "tmb"], "bomPicture": ["bma"]},
        {"id": "tm9002", "picture": ["tmb"], "bomPicture": ["bma", "bmb"]},
        {"id": "tm9003", "picture": ["dka"], "bomPicture": ["dkb"]}])");
    Load(eMasterTable::kCard1, R"([{"id": "cd0100", "element": 1, "bulletId": "tm9003"},
        {"id": "cd9200", "element": 2, "bulletId": "tm9001", "skillBulletId": "tm9002"}])");

    // The tables must be loaded by now, since this call follows cd9200 to its bullets and their
    // pictures.
    CBattleResource::RegistSSpCommon("bg03");
    for (const char* name : common) EXPECT_TRUE(Cached(name)) << name;
    for (const char* name : {"ef913", "tma", "tmb", "bma", "bmb"}) EXPECT_TRUE(Cached(name)) << name;
    // The common preload must not reach the bullets of other cards in the table, although cd0100
    // is there.
    EXPECT_FALSE(Cached("dka"));

    tCardParamEx deckCard;
    deckCard.mParam = tCardParam::Find("cd0100");
    ASSERT_NE(deckCard.mParam, nullptr);
    // The first entry is default-constructed and given no card. It must be passed over without
    // stopping the deck card behind it from loading.
    CBattleResource::RegistSSpCard({tCardParamEx(), deckCard});
    EXPECT_TRUE(Cached("dka"));
    EXPECT_TRUE(Cached("dkb"));

    CBattleResource::TerminateSSp();
    // Counts the whole cache, so the common effects and those of the cards must both be gone.
    EXPECT_EQ(CSSCache2::mpInstance->GetCount(), 0u);
}

}  // namespace
