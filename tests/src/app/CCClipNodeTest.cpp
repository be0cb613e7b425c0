// Clip nodes and the carousel drawn under gles2 (nested, disjoint from the enclosing clip, restored
// afterwards), the screen rectangle under a mirrored parent, node and sprite backups, and the particle
// actions.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/CCClipNode.h"
#include "app/CCLoopView.h"
#include "app/CCNodeBackup.h"
#include "app/CCParticleAction.h"
#include "engine/base/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

// The frame size and the design resolution both use this side, so one design point is one pixel,
// and the numbers given to a clip rectangle can be read back unchanged as pixel coordinates.
constexpr int kSide = 64;
const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kGreen(0, 255, 0, 255);

// Alpha is left out on purpose: the expectations compare colour only.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
const Rgb kRedPixel{255, 0, 0};
const Rgb kGreenPixel{0, 255, 0};
const Rgb kBlackPixel{0, 0, 0};

class ClipNodeDrawTest : public ::testing::Test {
protected:
    // The renderer has to be installed before the scene is run, because Frame draws through it and
    // Pixel reads from it. If the ASSERT fails, gtest skips the test body, so no test runs with
    // mScene still null.
    void SetUp() override {
        eng::Director& director = eng::Director::instance();
        director.reset();
        director.setFrameSize(eng::Size(kSide, kSide));
        director.setDesignResolutionSize(kSide, kSide, eng::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(eng::ScreenRenderHook::install(eng::RendererKind::Gles2, kSide, kSide));
        mScene = eng::Scene::create();
        director.runWithScene(mScene);
    }
    // The director goes first, while the renderer is still installed, and the pool is drained
    // last, so that autoreleased nodes made by one test do not last into the next.
    void TearDown() override {
        eng::Director::instance().reset();
        eng::ScreenRenderHook::uninstall();
        eng::AutoreleasePool::current().drain();
    }
    static void Frame() { eng::Director::instance().mainLoop(1.0f / 60.0f); }
    // Reads one pixel of what the last Frame drew, so Frame must run again after a change to the
    // scene. y counts upwards from the bottom, as in the scene: a strip 15 high at the origin
    // covers y 0 to 14.
    static Rgb Pixel(int x, int y) {
        std::vector<uint8_t> pixel;
        eng::Renderer::get()->readPixels(x, y, 1, 1, &pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }
    // The node itself stays at its default position, and the rectangle is given in the node's own
    // space. Under parents that are not transformed, it is therefore also the rectangle on screen.
    static CCClipNode* Clip(const eng::Rect& rect) {
        CCClipNode* clip = CCClipNode::create();
        clip->setViewSize(rect);
        clip->setClip(true);
        return clip;
    }

    eng::Scene* mScene = nullptr;
};

// The outer clip covers 10 to 40 on both axes and the inner one 20 to 50, so red may appear only
// from 20 to 40. The green strip has z order 1 and is drawn after the inner clip. (12, 12) lies
// outside the inner rectangle and would stay black if that one were still in force, while (50, 12)
// would turn green if no clip were in force.
TEST_F(ClipNodeDrawTest, NestedClipDrawsTheOverlapAndRestoresTheOuterClip) {
    CCClipNode* outer = Clip(eng::Rect(10, 10, 30, 30));
    CCClipNode* inner = Clip(eng::Rect(20, 20, 30, 30));
    inner->addChild(eng::LayerColor::create(kRed, kSide, kSide));
    outer->addChild(inner);
    // Drawn after the inner clip: it must be cut by the outer rectangle again, not the inner one.
    outer->addChild(eng::LayerColor::create(kGreen, kSide, 15), 1);
    mScene->addChild(outer);
    Frame();
    EXPECT_EQ(Pixel(25, 25), kRedPixel);
    EXPECT_EQ(Pixel(45, 45), kBlackPixel);  // inside the inner rectangle only
    EXPECT_EQ(Pixel(15, 30), kBlackPixel);  // inside the outer rectangle only
    EXPECT_EQ(Pixel(12, 12), kGreenPixel);
    EXPECT_EQ(Pixel(50, 12), kBlackPixel);
    // A sibling drawn after the outer clip sees no scissor at all.
    mScene->addChild(eng::LayerColor::create(kGreen, kSide, 5), 2);
    Frame();
    EXPECT_EQ(Pixel(60, 2), kGreenPixel);
}

// The rectangles 0 to 20 and 40 to 50 share no point, so the inner clip has an empty overlap. Red
// at (15, 15) would mean that the empty overlap fell back to the outer rectangle, and red at (45,
// 45) that the inner rectangle replaced the outer one. The green strip then shows that the outer
// clip is back: drawn at x 5, cut at x 30.
TEST_F(ClipNodeDrawTest, ClipOutsideTheEnclosingClipDrawsNothingAndRestoresIt) {
    CCClipNode* outer = Clip(eng::Rect(0, 0, 20, 20));
    CCClipNode* inner = Clip(eng::Rect(40, 40, 10, 10));
    inner->addChild(eng::LayerColor::create(kRed, kSide, kSide));
    outer->addChild(inner);
    outer->addChild(eng::LayerColor::create(kGreen, kSide, 10), 1);
    mScene->addChild(outer);
    Frame();
    EXPECT_EQ(Pixel(15, 15), kBlackPixel);
    EXPECT_EQ(Pixel(45, 45), kBlackPixel);
    EXPECT_EQ(Pixel(5, 5), kGreenPixel);
    EXPECT_EQ(Pixel(30, 5), kBlackPixel);
}

// The parent maps a local x to 50 - x, so the clip's edges 0 and 20 land on 50 and 30, in reversed
// order. The red layer reaches from -14 to 50, so black at x 27 can only come from the clip's left
// edge, and black at y 12 from its height of 10.
TEST_F(ClipNodeDrawTest, ClipUnderAMirroredParentCutsAtItsMirroredEdges) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition(eng::Point(50, 0));
    parent->setScaleX(-1.0f);
    CCClipNode* clip = Clip(eng::Rect(0, 0, 20, 10));
    clip->addChild(eng::LayerColor::create(kRed, kSide, kSide));
    parent->addChild(clip);
    mScene->addChild(parent);
    Frame();
    // On screen the clip runs from x 30 to 50, under the mirrored layer that covers x up to 50.
    EXPECT_EQ(Pixel(32, 5), kRedPixel);
    EXPECT_EQ(Pixel(48, 5), kRedPixel);
    EXPECT_EQ(Pixel(27, 5), kBlackPixel);
    EXPECT_EQ(Pixel(40, 12), kBlackPixel);
}

// (40, 40) is far outside the 10 x 10 view rectangle but inside the layer, so red there shows that
// the rectangle has no effect while the switch is off.
TEST_F(ClipNodeDrawTest, ClippingOffDrawsEverything) {
    CCClipNode* clip = Clip(eng::Rect(0, 0, 10, 10));
    clip->setClip(false);
    clip->addChild(eng::LayerColor::create(kRed, kSide, kSide));
    mScene->addChild(clip);
    Frame();
    EXPECT_EQ(Pixel(40, 40), kRedPixel);
}

// The carousel covers x 10 to 40 and y 10 to 30, and the enclosing clip ends at x 24, which leaves
// x 10 to 24 for the red content. The green strip lies below the carousel, so (5, 2) also shows
// that the carousel's own clip has ended by the time its sibling is drawn.
TEST_F(ClipNodeDrawTest, CarouselClipsItsContentInsideAnEnclosingClip) {
    CCClipNode* outer = Clip(eng::Rect(0, 0, 24, 64));
    CCLoopView* view = CCLoopView::create();
    view->setPosition(eng::Point(10, 10));
    view->setViewSize(eng::Size(30, 20));
    view->pContainer()->addChild(eng::LayerColor::create(kRed, kSide, kSide));
    outer->addChild(view);
    outer->addChild(eng::LayerColor::create(kGreen, kSide, 5), 1);
    mScene->addChild(outer);
    Frame();
    EXPECT_EQ(Pixel(15, 15), kRedPixel);
    EXPECT_EQ(Pixel(30, 15), kBlackPixel);  // in the carousel, outside the enclosing clip
    EXPECT_EQ(Pixel(15, 40), kBlackPixel);
    EXPECT_EQ(Pixel(5, 2), kGreenPixel);
    EXPECT_EQ(Pixel(30, 2), kBlackPixel);
}

// Needs neither renderer nor scene, since getViewRect only works out geometry. Under the mirrored
// parent the x edges 0 and 20 become 50 and 30, and the result must still start at the left edge
// with a positive width: 30 and 20. The y axis gives 5 + 0 x 2 = 5 and a height of 10 x 2 = 20.
TEST(CCClipNodeTest, ViewRectUnderScaledAndMirroredParents) {
    eng::Node* parent = eng::Node::create();
    CCClipNode* clip = CCClipNode::create();
    EXPECT_EQ(clip->getViewSize().size.width, 0.0f);
    EXPECT_FALSE(clip->isClip());
    parent->addChild(clip);
    clip->setViewSize(eng::Rect(0, 0, 20, 10));
    parent->setPosition(eng::Point(50, 5));
    parent->setScale(-1.0f, 2.0f);
    eng::Rect rect = clip->getViewRect();
    EXPECT_FLOAT_EQ(rect.origin.x, 30.0f);
    EXPECT_FLOAT_EQ(rect.origin.y, 5.0f);
    EXPECT_FLOAT_EQ(rect.size.width, 20.0f);
    EXPECT_FLOAT_EQ(rect.size.height, 20.0f);
    eng::AutoreleasePool::current().drain();
}

TEST(CCNodeBackupTest, AllBitsRestoreTheEarlierStateOnceAndChosenBitsOnly) {
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setPosition(eng::Point(1, 2));
    sprite->setAnchorPoint(eng::Point(0.5f, 0.5f));
    sprite->setScale(1.5f);
    sprite->setRotation(30.0f);
    const eng::BlendFunc blend = sprite->getBlendFunc();
    {
        // The inner scope ends the backup's life, so here the destructor does the restoring, not a
        // call to Terminate. kAll of the sprite version also covers the blend function.
        CCSpriteBackup backup(sprite, CCSpriteBackup::kAll);
        sprite->setPosition(eng::Point(9, 9));
        sprite->setAnchorPoint(eng::Point(0, 0));
        sprite->setScale(3.0f);
        sprite->setRotation(90.0f);
        sprite->setVisible(false);
        sprite->setBlendFunc(eng::BlendFunc::disable());
    }
    EXPECT_EQ(sprite->getPosition(), eng::Point(1, 2));
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Point(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 30.0f);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->getBlendFunc(), blend);

    // Rotation is not among the chosen bits, so the 45 degrees set below must survive the restore.
    CCNodeBackup backup(sprite, CCNodeBackup::kPosition | CCNodeBackup::kVisible);
    sprite->setPosition(eng::Point(7, 7));
    sprite->setRotation(45.0f);
    sprite->setVisible(false);
    backup.Terminate();
    EXPECT_EQ(sprite->getPosition(), eng::Point(1, 2));
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FLOAT_EQ(sprite->getRotation(), 45.0f);
    // Terminated: going out of scope later restores nothing more.
    sprite->setPosition(eng::Point(3, 3));
    backup.Terminate();
    EXPECT_EQ(sprite->getPosition(), eng::Point(3, 3));

    // A null node is accepted, and Terminate then has nothing to restore.
    CCNodeBackup none(nullptr, CCNodeBackup::kAll);
    none.Terminate();
    // Both backups are still in scope here and are destroyed after the drain, when the sprite may
    // already be gone. They must have been terminated before this point.
    eng::AutoreleasePool::current().drain();
}

TEST(CCParticleActionTest, SourceMovesInAStraightLineAndStopAndResetReachTheSystem) {
    eng::ParticleSystem* system = eng::ParticleSystem::createWithTotalParticles(10);
    CCParticleSrcPosTo* move = CCParticleSrcPosTo::create(1.0f, eng::Point(100, 0));
    move->startWithTarget(system);
    move->step(0.0f);
    move->step(0.5f);
    EXPECT_EQ(system->getSourcePosition(), eng::Point(50, 0));
    move->step(0.5f);
    EXPECT_EQ(system->getSourcePosition(), eng::Point(100, 0));
    EXPECT_TRUE(move->isDone());
    // The copy is taken from a finished action. It keeps the duration and the end point but takes
    // its start from the system at startWithTarget, here (0, 20), so it has to bring y back to 0
    // as well.
    CCParticleSrcPosTo* copy = move->clone();
    system->setSourcePosition(eng::Point(0, 20));
    copy->startWithTarget(system);
    copy->step(0.0f);
    copy->step(1.0f);
    EXPECT_EQ(system->getSourcePosition(), eng::Point(100, 0));

    system->resetSystem();
    CCParticleStop* stop = CCParticleStop::create();
    stop->startWithTarget(system);
    stop->step(0.0f);
    EXPECT_FALSE(system->isActive());
    EXPECT_TRUE(stop->isDone());
    // Going through clone() checks that the copy still does the reset.
    CCParticleReset* reset = CCParticleReset::create()->clone();
    reset->startWithTarget(system);
    reset->step(0.0f);
    EXPECT_TRUE(system->isActive());

    // The capture must exist before the step that logs. With a plain node as target the action
    // reports the mismatch instead of touching a particle system.
    testing_support::LogCapture log;
    eng::Node* plain = eng::Node::create();
    CCParticleStop* wrong = CCParticleStop::create();
    wrong->startWithTarget(plain);
    wrong->step(0.0f);
    EXPECT_TRUE(log.Contains("not a particle system"));
    eng::AutoreleasePool::current().drain();
}

}  // namespace
