// The scratch background on the null renderer: the layers it builds from the ship's parts and the
// targets, the element tint, the icon modes, the prepared appear effects played once, and the
// background picture's ownership in the texture cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFixtures.h"
#include "app/CStartup.h"
#include "battle/CScratchBG.h"
#include "data/tEnemyParam.h"
#include "effect/CCCustomSprite.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

namespace {

using scratch_test::FakeEffect;
using scratch_test::RecordingAppear;

// One opaque colour does for all the made-up pictures, since the tests compare nodes, tints and
// flags and read no pixels back.
constexpr eng::Color4B kGrey(128, 128, 128, 255);

// Each test gets a fresh parent, parts node, target list and background. SetUp stops short of
// building the layers, so a test can first choose what is in the texture cache and then call
// Build().
class CScratchBGTest : public scratch_test::RendererTest {
protected:
    CScratchBGTest() : RendererTest(eng::RendererKind::Null) {}
    void SetUp() override {
        RendererTest::SetUp();
        // Comes before the first CCCustomSprite is created below; TearDown destroys the cache
        // again after the nodes are released.
        CCCustomSprite::createShaderCache();
        AddCommonPictures();
        mParent = eng::Node::create();
        // Neither this node nor mParts is added to a scene, so the fixture holds its own reference
        // to both until TearDown.
        mParent->retain();
        mParts = eng::Node::create();
        mParts->retain();
        for (int i = 0; i < 2; ++i) {
            CCCustomSprite* part = CCCustomSprite::create("fixture/part.png");
            part->setPosition(eng::Point(10.0f * i, 5));
            mParts->addChild(part);
        }
        // A third part that is a plain Sprite. The layer test expects two CCCustomSprite copies
        // from these three children.
        mParts->addChild(eng::Sprite::create("fixture/part.png"));
        // Target 0 and 2 have pictures; target 1 (a box of kind 0) has none.
        mTargets.resize(3);
        // Position, content and box kind, in that order. The index in this vector is the number by
        // which ShowIcon(), IconSprite() and the tags name a target.
        mTargets[0] = {eng::Point(20, 30), tEnemyParam::kScratchBom0, 0, 0};
        mTargets[1] = {eng::Point(40, 30), tEnemyParam::kScratchTreasureBox, 0, 0};
        mTargets[2] = {eng::Point(60, 30), tEnemyParam::kScratchMoney, 0, 1};
    }
    void TearDown() override {
        // The background goes first, while the parent that holds its layers is still referenced.
        // Some tests have already called Terminate() by now, so a second call must do no harm.
        mBG.Terminate();
        mParts->release();
        mParent->release();
        CCCustomSpriteCache::Destroy();
        RendererTest::TearDown();
    }
    static void AddCommonPictures() {
        // The ic and it files are the pictures and icons of targets 0 and 2. kBackgroundFile is
        // not in the list: a test that needs it in the cache adds it before Build().
        for (const char* name : {"fixture/part.png", CScratchBG::kSilverFile, "scratch/sv_ic_00.png",
                                 "scratch/sv_it_00.png", "scratch/sv_ic_05.png", "scratch/sv_it_05.png"}) {
            scratch_test::AddPicture(name, 8, 8, [](int, int) { return kGrey; });
        }
    }
    // The layer test finds z orders 8, 11 and 12 for the 10 passed here: the background lies two
    // below it, the icons one above and the silver two above.
    eng::Node* Build(nElement element = kElementFirst) {
        return mBG.Initialize2(mParent, mParts, &mTargets, eng::Rect(0, 0, 200, 120), 10, element);
    }

    // Members are destroyed in reverse order, so the hub declared first is still there while the
    // background and the effects go.
    CAppDelegateST mHub{CStartup::kDelegateListCapacity};
    // Outlives the background's sets: their effects are removed at tear-down.
    RecordingAppear mAppear;
    CScratchBG mBG;
    eng::Node* mParent = nullptr;
    eng::Node* mParts = nullptr;
    // Initialize2() gets the address of this vector, so its size and contents stay as SetUp left
    // them while the background is up.
    std::vector<CBattleScratchInfo::tData> mTargets;
};

// A target's files follow its content and, for the two box contents, its box kind.
TEST(CBattleScratchInfoDataTest, FilesFollowTheContentAndTheBoxKind) {
    struct Case {
        int16_t content;
        uint8_t box;
        const char* picture;
        const char* icon;
    };
    // Rows two and three share a picture but not an icon: box kind 4 gives icon 04, box kind 2
    // gives icon 06. With box kind 0 neither name exists.
    const Case cases[] = {
        {tEnemyParam::kScratchRareBom, 0, "scratch/sv_ic_02.png", "scratch/sv_it_02.png"},
        {tEnemyParam::kScratchIslandBox, 4, "scratch/sv_ic_04.png", "scratch/sv_it_04.png"},
        {tEnemyParam::kScratchTreasureBox, 2, "scratch/sv_ic_04.png", "scratch/sv_it_06.png"},
        {tEnemyParam::kScratchTreasureBox, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const CBattleScratchInfo::tData target{eng::Point(0, 0), c.content, c.box, 0};
        // to_string() promotes the uint8_t to int, so the message shows digits; streaming the box
        // directly would print a character.
        const std::string where = std::to_string(c.content) + "/" + std::to_string(c.box);
        // EXPECT_STREQ takes two null pointers as equal and a null against a string as different,
        // so the last row needs no branch of its own.
        EXPECT_STREQ(target.pTexBG(), c.picture) << where;
        EXPECT_STREQ(target.pTexIcon(), c.icon) << where;
    }
}

TEST_F(CScratchBGTest, BuildsTheLayersUnderTheCoating) {
    // Added before Build() so that the copies find a texture for their mask and the wrap settings
    // can be read from it below.
    scratch_test::AddPicture(CScratchBG::kBackgroundFile, 64, 32, [](int, int) { return kGrey; });
    eng::Node* background = Build(static_cast<nElement>(7));
    ASSERT_EQ(background, mBG.BackgroundNode());
    EXPECT_EQ(mBG.TargetCount(), 3);
    EXPECT_EQ(mBG.BackgroundNode()->getZOrder(), 8);
    EXPECT_EQ(mBG.IconNode()->getZOrder(), 11);
    EXPECT_EQ(mBG.SilverNode()->getZOrder(), 12);
    // All three layers hang directly under the parent and start hidden; nothing shows until
    // ShowBG().
    for (eng::Node* layer : {mBG.BackgroundNode(), mBG.IconNode(), mBG.SilverNode()}) {
        EXPECT_EQ(layer->getParent(), mParent);
        EXPECT_FALSE(layer->isVisible());
    }
    // Two copies of the shader-sprite parts, tinted by element 7 (row 2), on the repeating background.
    int copies = 0;
    for (eng::Node* child : background->getChildren()) {
        // The target pictures are children of the same node, so the copies are picked out by type.
        auto* copy = dynamic_cast<CCCustomSprite*>(child);
        if (copy == nullptr) continue;
        ++copies;
        EXPECT_EQ(copy->getTag(), CScratchBG::kPartCopyTag);
        EXPECT_EQ(copy->getZOrder(), -2);
        EXPECT_EQ(copy->getColor(), eng::Color3B(210, 240, 255));
        EXPECT_EQ(copy->getShaderIndex(), 6);
        EXPECT_EQ(copy->getMaskTexture(),
                  eng::TextureCache::instance().textureForKey(CScratchBG::kBackgroundFile));
    }
    EXPECT_EQ(copies, 2);
    const eng::Texture2D::TexParams& params =
        eng::TextureCache::instance().textureForKey(CScratchBG::kBackgroundFile)->getTexParams();
    // Repeating needs sides that are powers of two in plain OpenGL ES 2, which the 64 x 32 picture
    // has.
    EXPECT_EQ(params.wrapS, static_cast<GLenum>(GL_REPEAT));
    EXPECT_EQ(params.wrapT, static_cast<GLenum>(GL_REPEAT));
    // Pictures, icons and caps of the targets with pictures, at their places.
    for (int i : {0, 2}) {
        // Tags keep the target's own index, gaps included: target 2 is at base + 2 although target
        // 1 has no picture. In the silver layer the bare index is the tag.
        eng::Node* picture = background->getChildByTag(CScratchBG::kPictureTagBase + i);
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(picture->getPosition(), mTargets[i].mPos);
        ASSERT_NE(mBG.IconSprite(i), nullptr) << i;
        EXPECT_FALSE(mBG.IconSprite(i)->isVisible());
        ASSERT_NE(mBG.SilverNode()->getChildByTag(i), nullptr) << i;
        EXPECT_EQ(mBG.SilverNode()->getChildByTag(i)->getPosition(), mTargets[i].mPos);
    }
    EXPECT_EQ(background->getChildByTag(CScratchBG::kPictureTagBase + 1), nullptr);
    EXPECT_EQ(mBG.IconSprite(1), nullptr);

    // This shows the background and icon layers and leaves the silver one hidden. The icons in the
    // shown layer stay hidden one by one until ShowIcon() turns them on.
    mBG.ShowBG(true);
    EXPECT_TRUE(mBG.BackgroundNode()->isVisible());
    EXPECT_TRUE(mBG.IconNode()->isVisible());
    EXPECT_FALSE(mBG.SilverNode()->isVisible());
    mBG.Terminate();
    // The parent had no children of its own, so zero means that all three layers were detached.
    EXPECT_EQ(mParent->getChildrenCount(), 0u);
}

TEST_F(CScratchBGTest, ElementTintKeepsAtLeast32Of255) {
    struct Case {
        int element;
        eng::Color3B tint;
        eng::Color3B colour;
    };
    // Each channel of the tint is raised to 32 if it is lower, then scaled by the element's row.
    // The floor comes first, so a result may be below 32: 0 becomes 32, and 32 x 210 / 255 = 26.35
    // gives 26.
    const Case cases[] = {
        {1, {0, 0, 0}, {32, 26, 26}},  // 255, 210, 210 x 32 / 255
        {1, {255, 255, 255}, {255, 210, 210}},
        {6, {255, 255, 255}, {255, 210, 210}},  // a full form uses its element's row
        {4, {128, 64, 255}, {128, 64, 150}},
        {0, {31, 33, 32}, {32, 33, 32}},
        {12, {255, 255, 255}, {240, 210, 255}},  // beyond the table: its last row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CScratchBG::ElementColor(static_cast<nElement>(c.element), c.tint), c.colour) << c.element;
    }
    Build();
    // Retints layers that are already built. Black is raised to 32 and the row 210, 240, 255 turns
    // it into 26, 30, 32; children without the copy tag must stay white.
    mBG.Element(static_cast<nElement>(2), eng::Color3B(0, 0, 0));
    for (eng::Node* child : mBG.BackgroundNode()->getChildren()) {
        if (child->getTag() == CScratchBG::kPartCopyTag) {
            EXPECT_EQ(child->getColor(), eng::Color3B(26, 30, 32));
        } else {
            EXPECT_EQ(child->getColor(), eng::Color3B(255, 255, 255));
        }
    }
}

TEST_F(CScratchBGTest, IconModes) {
    Build();
    eng::Sprite* icon = mBG.IconSprite(0);
    eng::Node* picture = mBG.BackgroundNode()->getChildByTag(CScratchBG::kPictureTagBase);
    // Mode 1 without a mediator: a pulse from scale 1.
    icon->setScale(3.0f);
    mBG.ShowIcon(0, CScratchBG::kModeAppear, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getScale(), 1.0f);
    EXPECT_EQ(icon->numberOfRunningActions(), 1u);
    struct Case {
        uint32_t mode;
        bool visible;
        uint8_t pictureOpacity;
    };
    // Each row starts from what the one before left. The first 2 has to stop the pulse, and the
    // second 2 shows the icon again so that 4 has something to hide. Mode 3 also takes the picture
    // to half opacity, 128 of 255.
    const Case cases[] = {{2, true, 255}, {0, false, 255}, {2, true, 255}, {4, false, 255}, {3, false, 128}};
    for (const Case& c : cases) {
        mBG.ShowIcon(0, static_cast<CScratchBG::nMode>(c.mode), nullptr);
        EXPECT_EQ(icon->isVisible(), c.visible) << c.mode;
        EXPECT_EQ(icon->numberOfRunningActions(), 0u) << c.mode;
        EXPECT_EQ(picture->getOpacity(), c.pictureOpacity) << c.mode;
    }
    // Modes above 4 and unknown targets change nothing.
    mBG.ShowIcon(0, static_cast<CScratchBG::nMode>(5), nullptr);
    EXPECT_FALSE(icon->isVisible());
    // Target 1 is in range but has no sprites, and 99 is past the end of the three targets. Both
    // calls must return before they use a sprite.
    mBG.ShowIcon(1, CScratchBG::kModeAppear, nullptr);
    mBG.ShowIcon(99, CScratchBG::kModeDim, nullptr);
    // Before the layers are built nothing happens.
    CScratchBG empty;
    empty.ShowIcon(0, CScratchBG::kModeShow, nullptr);
    empty.ShowBG(true);
    EXPECT_EQ(empty.IconSprite(0), nullptr);
}

TEST_F(CScratchBGTest, PreparedEffectPlaysOnceThenTheMediatorIsAskedAgain) {
    Build();
    RecordingAppear& appear = mAppear;
    mBG.PreLoad(&appear);
    // There is a set for each target, even the one without an icon, so a set's index is the target
    // number. The mediator is asked for targets 0 and 2 alone.
    ASSERT_EQ(mBG.IconSets().size(), 3u);
    ASSERT_EQ(appear.mPrepared.size(), 2u);
    eng::Sprite* icon = mBG.IconSprite(0);
    EXPECT_EQ(mBG.IconSets()[0].mIcon, icon);
    EXPECT_EQ(mBG.IconSets()[1].mEffect, nullptr);
    // Prepared hidden, paused and stopped.
    FakeEffect& first = *appear.mEffects[0];
    // mPlays records the argument of each play call; the single false is the stop made during
    // preparation.
    EXPECT_EQ(first.mPlays, (std::vector<bool>{false}));
    EXPECT_FALSE(icon->isVisible());

    mBG.ShowIcon(0, CScratchBG::kModeAppear, &appear);
    EXPECT_EQ(first.mPlays, (std::vector<bool>{false, true}));
    EXPECT_TRUE(icon->isVisible());
    // Playing hands the effect over: the set forgets it, which is why the next request goes to the
    // mediator and TerminatePreLoad() leaves it alone.
    EXPECT_EQ(mBG.IconSets()[0].mEffect, nullptr);
    EXPECT_TRUE(appear.mPlayedAtOnce.empty());
    mBG.ShowIcon(0, CScratchBG::kModeAppear, &appear);
    EXPECT_EQ(first.mPlays.size(), 2u);
    EXPECT_EQ(appear.mPlayedAtOnce, (std::vector<eng::Sprite*>{icon}));

    // The effect that never played is removed; the played one is left to end by itself.
    mBG.TerminatePreLoad();
    EXPECT_EQ(first.mRemoved, 0);
    EXPECT_EQ(appear.mEffects[1]->mRemoved, 1);
    EXPECT_TRUE(mBG.IconSets().empty());
    // Preparing again drops the sets made before.
    mBG.PreLoad(&appear);
    mBG.PreLoad(&appear);
    EXPECT_EQ(appear.mEffects[2]->mRemoved, 1);
    EXPECT_EQ(appear.mEffects[4]->mRemoved, 0);
}

TEST_F(CScratchBGTest, BackgroundPictureLeavesTheCacheOnlyWhenItWasNotThereBefore) {
    eng::TextureCache& cache = eng::TextureCache::instance();
    // Cached before: the background only borrows it.
    scratch_test::AddPicture(CScratchBG::kBackgroundFile, 64, 32, [](int, int) { return kGrey; });
    Build();
    mBG.Terminate();
    EXPECT_NE(cache.textureForKey(CScratchBG::kBackgroundFile), nullptr);

    // Not cached: loaded from its file, owned, and out of the cache again with the background.
    cache.removeTextureForKey(CScratchBG::kBackgroundFile);
    testing_support::TempDir dir;
    // kBackgroundFile is used as a path relative to the temporary directory, so its folder must
    // exist before the picture is saved.
    std::filesystem::create_directories(dir.GetPath() / "scratch");
    eng::Image image;
    ASSERT_TRUE(image.initWithRgba(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255), false));
    ASSERT_TRUE(image.saveToPng(dir.File(CScratchBG::kBackgroundFile)));
    eng::FileUtils* files = eng::FileUtils::instance();
    // FileUtils is shared by the whole process. The old paths are put back at the end, or the list
    // would keep pointing at a directory that goes with this test.
    const std::vector<std::string> paths = files->getSearchPaths();
    files->addSearchPath(dir.GetPath().string(), true);
    // The same object is built a second time after Terminate(), so who owns the picture has to be
    // decided afresh in each build.
    Build();
    EXPECT_NE(cache.textureForKey(CScratchBG::kBackgroundFile), nullptr);
    mBG.Terminate();
    EXPECT_EQ(cache.textureForKey(CScratchBG::kBackgroundFile), nullptr);
    files->setSearchPaths(paths);
}

}  // namespace
