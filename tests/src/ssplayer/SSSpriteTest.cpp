// Blend sprites: the four blend operations and the overall alpha read back under gles2, programs that
// fail to build, switching the blend program on and off, registration with the cache and the bridge, and
// the rebuild on a return to the foreground and after a lost GL context through the real boot.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "app/CAppDelegate.h"
#include "app/CStartup.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "ssplayer/SSPlayer.h"
#include "ssplayer/SSSprite.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"

namespace {

// Frame size, design size and render target all use this side, so one design unit is one pixel and
// sprite positions can be used directly as read-back coordinates.
constexpr int kSide = 64;
// Every blend sprite below is a one-texel texture scaled to a square of this many pixels.
constexpr float kSquare = 8.0f;

// Channels run from 0 to 255 and are held as int, so a failure message prints them as numbers
// where uint8_t would stream as characters.
struct Rgba {
    int r, g, b, a;
};

::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected) {
    // Read-backs may round either way: one unit per channel.
    auto off = [](int x, int y) { return x - y > 1 || y - x > 1; };
    // A difference of exactly 1 passes in either direction: for an expected 61, the values 60, 61
    // and 62 are accepted. One channel outside that range fails the whole pixel.
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << "read (" << actual.r << ", " << actual.g << ", " << actual.b
                                             << ", " << actual.a << "), expected (" << expected.r << ", "
                                             << expected.g << ", " << expected.b << ", " << expected.a << ")";
    }
    return ::testing::AssertionSuccess();
}

// A one-texel texture, autoreleased (sprites retain their own).
eng::Texture2D* Texel(const eng::Color4B& c) {
    eng::Texture2D* texture = eng::MakeAutoreleased<eng::Texture2D>();
    const uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // compile in a function that returns a pointer.
    EXPECT_TRUE(texture->initWithData(rgba, 1, 1, true));
    return texture;
}

void SetCorners(SSSprite* sprite, const eng::Color4B& color) {
    // The reference matters: the colours are written into the sprite's own quad, and a copy would
    // leave the sprite unchanged. Each corner's RGB is the blend colour and its alpha is the blend
    // rate.
    eng::Quad& quad = sprite->getAttributeRef();
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
}

// Logic tests run on the null renderer with a lifecycle hub of their own; the table starts empty.
class SSSpriteTest : public ::testing::Test {
protected:
    // The cache goes first and the pool is drained after it, so sprites still waiting in the pool
    // are released with no cache present. The hub is a member and therefore outlives this whole
    // method.
    void TearDown() override {
        CCCustomSSSpriteCache::Destroy();
        eng::AutoreleasePool::current().drain();
        eng::ShaderCache::instance().purge();
    }
    CAppDelegateST mHub{CStartup::kDelegateListCapacity};
};

class SSSpriteDrawTest : public ::testing::Test {
protected:
    // If the install assertion fails, gtest skips the test body but still runs TearDown, and
    // mScene stays null.
    void SetUp() override {
        eng::Director& director = eng::Director::instance();
        director.reset();
        director.setFrameSize(eng::Size(kSide, kSide));
        director.setDesignResolutionSize(kSide, kSide, eng::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(eng::ScreenRenderHook::install(eng::RendererKind::Gles2, kSide, kSide));
        // Transparent: a read-back then shows the fragment's own colour and alpha.
        eng::ScreenRenderHook::instance().setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        mScene = eng::Scene::create();
        director.runWithScene(mScene);
    }
    void TearDown() override {
        CCCustomSSSpriteCache::Destroy();
        // Puts opaque black in place of the transparent clear colour chosen in SetUp. It has to
        // happen before the uninstall below, while the hook can still be reached.
        eng::ScreenRenderHook::instance().setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        eng::Director::instance().reset();
        eng::ScreenRenderHook::uninstall();
        eng::AutoreleasePool::current().drain();
    }
    // Adding a sprite draws nothing by itself, so a test must run a frame between its last change
    // to a sprite and its first Pixel call.
    static void Frame() { eng::Director::instance().mainLoop(1.0f / 60.0f); }
    static Rgba Pixel(int x, int y) {
        std::vector<uint8_t> pixel;
        eng::Renderer::get()->readPixels(x, y, 1, 1, &pixel);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    // An unregistered blend sprite of one texel covering the square at (x, y), blend program 0 switched on.
    SSSprite* Square(eng::Texture2D* texture, float x, float y, int selector, const eng::Color4B& corners) {
        // With the anchor at the corner, position (x, y) and scale 8 make the single texel cover x
        // to x + 8 and y to y + 8. Corner colours are written last, straight into the quad, so a
        // later setter that rewrites vertex colours, as setOpacity does, calls for another
        // SetCorners.
        SSSprite* sprite = SSSprite::createWithTexture(texture);
        sprite->setAnchorPoint(eng::Point(0, 0));
        sprite->setPosition(eng::Point(x, y));
        sprite->setScale(kSquare);
        sprite->setColorBlendFunc(selector);
        sprite->changeShaderProgram(true);
        SetCorners(sprite, corners);
        mScene->addChild(sprite);
        return sprite;
    }

    eng::Scene* mScene = nullptr;
};

// With t the texel, c the corner colour and r its rate, the expected values follow t(1 - r) + cr
// for mix, t(1 - r + cr) for multiply, t + cr for add and t - cr for subtract, clamped to 0..255.
// Alpha stays 255 throughout, so the rate must not leak into the output alpha.
TEST_F(SSSpriteDrawTest, EachSelectorBlendsTheVertexColourByItsRate) {
    const eng::Color4B white(255, 255, 255, 255);
    const eng::Color4B grey(102, 102, 102, 255);  // 0.4 in every channel
    const eng::Color4B redRate1(255, 0, 0, 255);
    const eng::Color4B redRate0(255, 0, 0, 0);
    const eng::Color4B redRateHalf(255, 0, 0, 102);  // rate 0.4
    struct Case {
        eng::Color4B texel;
        int selector;
        eng::Color4B corners;
        Rgba expected;
    };
    // Two rows traced at rate 0.4: mixing red into white leaves green at 255 * 0.6 = 153, and
    // multiplying grey by red gives green 102 * 0.6 = 61.2, read as 61, while red stays at 102 *
    // (0.6 + 0.4) = 102. Rate 0 must return the texel whatever the selector.
    const Case cases[] = {
        {white, 0, redRate1, {255, 0, 0, 255}},
        {white, 1, redRate1, {255, 0, 0, 255}},
        {white, 2, redRate1, {255, 255, 255, 255}},
        {white, 3, redRate1, {0, 255, 255, 255}},
        {white, 4, redRate1, {255, 255, 255, 255}},  // above 3 adds
        {white, -1, redRate1, {255, 0, 0, 255}},     // below 0 mixes
        {white, 0, redRate0, {255, 255, 255, 255}},
        {white, 1, redRate0, {255, 255, 255, 255}},
        {white, 2, redRate0, {255, 255, 255, 255}},
        {white, 3, redRate0, {255, 255, 255, 255}},
        // A grey texel tells mix from multiply; the blend is the colour times its rate.
        {grey, 0, redRate1, {255, 0, 0, 255}},
        {grey, 1, redRate1, {102, 0, 0, 255}},
        {grey, 2, redRate1, {255, 102, 102, 255}},
        {grey, 3, redRate1, {0, 102, 102, 255}},
        {white, 0, redRateHalf, {255, 153, 153, 255}},
        {grey, 1, redRateHalf, {102, 61, 61, 255}},
    };
    constexpr int kPerRow = 6;
    // Squares sit on a 10-pixel grid with 2-pixel gaps, so neighbours cannot touch. Case 7 is
    // column 1, row 1 and starts at (12, 12). Six rows of six end at pixel 60; a 37th case would
    // start at 62 and be read outside the 64-pixel target.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SSSprite* sprite = Square(Texel(cases[i].texel), 2.0f + 10.0f * (i % kPerRow),
                                  2.0f + 10.0f * (i / kPerRow), cases[i].selector, cases[i].corners);
        // Stops here if the program did not switch on, since the sprite would then draw plain and
        // the colour mismatches would hide the real cause.
        ASSERT_TRUE(sprite->isCustomShaderProgramEnabled());
    }
    Frame();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Reads the middle of the square, 2 + 8 / 2 = 6 from the cell's origin, well away from
        // edge rasterisation.
        const int x = 6 + 10 * static_cast<int>(i % kPerRow);
        const int y = 6 + 10 * static_cast<int>(i / kPerRow);
        EXPECT_TRUE(Near(Pixel(x, y), cases[i].expected))
            << "case " << i << ", selector " << cases[i].selector;
    }
}

// The blend result is scaled by 128 / 255 in colour as well as alpha, so opaque red becomes (128,
// 0, 0, 128). If the colour were multiplied by alpha a second time on its way to the target, red
// would read about 64.
TEST_F(SSSpriteDrawTest, OpacityScalesEveryChannel) {
    SSSprite* plain = Square(Texel(eng::Color4B(255, 255, 255, 255)), 2, 2, SSSprite::kColorBlendMix,
                             eng::Color4B(255, 255, 255, 0));
    SSSprite* tinted = Square(Texel(eng::Color4B(255, 255, 255, 255)), 12, 2, SSSprite::kColorBlendMix,
                              eng::Color4B(255, 0, 0, 255));
    for (SSSprite* sprite : {plain, tinted}) {
        sprite->setOpacity(128);
        EXPECT_FLOAT_EQ(sprite->getAlpha(), 128.0f / 255.0f);
    }
    // The engine's opacity rewrote the corners; the player writes its colours after it.
    SetCorners(plain, eng::Color4B(255, 255, 255, 0));
    SetCorners(tinted, eng::Color4B(255, 0, 0, 255));
    Frame();
    EXPECT_TRUE(Near(Pixel(6, 6), {128, 128, 128, 128}));
    EXPECT_TRUE(Near(Pixel(16, 6), {128, 0, 0, 128}));
}

TEST_F(SSSpriteDrawTest, AProgramThatFailsToBuildStaysFailedAndItsSpritesDrawPlain) {
    testing_support::LogCapture log;
    // Entry 1 cannot link (a varying the vertex stage never writes); entry 2 links without `u_selector`.
    const char* const kUnlinkable =
        "varying lowp vec4 v_missing;\nvoid main() { gl_FragColor = v_missing; }\n";
    const char* const kNoSelector =
        "precision lowp float;\nuniform float u_alpha;\nvoid main() { gl_FragColor = vec4(u_alpha); }\n";
    // The shader table is global and outlives this test, so the source is saved for putting back.
    // The checks up to the restore are EXPECTs because an early return would leave broken shaders
    // for later tests.
    const char* const original = gSSShaderTable[1].pFragmentSource;
    gSSShaderTable[1].pFragmentSource = kUnlinkable;
    gSSShaderTable[2].pFragmentSource = kNoSelector;
    EXPECT_EQ(SSSprite::getCustomShaderProgram(1), nullptr);
    EXPECT_EQ(SSSprite::getCustomShaderProgram(2), nullptr);
    EXPECT_TRUE(log.Contains("link failed"));
    EXPECT_TRUE(log.Contains("lacks \"u_selector\""));
    gSSShaderTable[1].pFragmentSource = original;
    gSSShaderTable[2].pFragmentSource = original;
    // Failed for good, also through a rebuild; the other entries still build.
    CAppDelegateST hub(CStartup::kDelegateListCapacity);
    // The reset needs a cache to do anything, as ResetWithoutTheCacheChangesNothing shows. Working
    // sources are back in the table by now, so the nulls below come from the remembered failure
    // and not from another failed build.
    SSPlayer::createShaderCache();
    SSSprite::resetShaderST();
    EXPECT_EQ(SSSprite::getCustomShaderProgram(1), nullptr);
    EXPECT_EQ(SSSprite::getCustomShaderProgram(2), nullptr);
    EXPECT_NE(SSSprite::getCustomShaderProgram(3), nullptr);

    SSSprite* sprite = SSSprite::create();
    sprite->setTexture(Texel(eng::Color4B(255, 255, 255, 255)));
    // Asking for a failed entry must leave the switch off and keep the standard textured program,
    // so the sprite remains drawable.
    sprite->setShaderIndex(1);
    sprite->changeShaderProgram(true);
    EXPECT_FALSE(sprite->isCustomShaderProgramEnabled());
    EXPECT_EQ(sprite->getShaderProgram(),
              eng::ShaderCache::instance().getProgram(eng::ShaderCache::kPositionTextureColor));
    // The hub is local to this body and is gone before TearDown runs, so the cache made under it
    // is destroyed here first. The second Destroy in TearDown then finds no cache.
    CCCustomSSSpriteCache::Destroy();
}

TEST_F(SSSpriteTest, TheBlendProgramGoesOnOnceAndOffRestoresTheProgramAfterCreation) {
    SSPlayer::createShaderCache();
    SSSprite* sprite = SSSprite::create();
    eng::GLProgram* const initial = sprite->getShaderProgram();
    EXPECT_EQ(sprite->getDefaultShaderProgram(), nullptr);  // the engine's standard program
    EXPECT_EQ(sprite->getShaderIndex(), 0);
    EXPECT_FLOAT_EQ(sprite->getAlpha(), 1.0f);

    sprite->changeShaderProgram(true);
    eng::GLProgram* const blend = SSSprite::getCustomShaderProgram(0);
    ASSERT_NE(blend, nullptr);
    EXPECT_NE(blend, initial);
    EXPECT_EQ(sprite->getShaderProgram(), blend);
    EXPECT_TRUE(sprite->isCustomShaderProgramEnabled());
    // A second enabling does nothing, even with another index waiting.
    sprite->setShaderIndex(2);
    // A new index is taken up only when the program goes from off to on; changing it on an enabled
    // sprite needs an off and on again.
    sprite->changeShaderProgram(true);
    EXPECT_EQ(sprite->getShaderProgram(), blend);

    sprite->changeShaderProgram(false);
    EXPECT_EQ(sprite->getShaderProgram(), initial);
    EXPECT_FALSE(sprite->isCustomShaderProgramEnabled());
    sprite->changeShaderProgram(false);
    EXPECT_EQ(sprite->getShaderProgram(), initial);

    // No entry for the index: the default program, still off.
    for (int index : {SSSprite::kShaderIndexNone, SSSprite::kShaderCount}) {
        // The two values are the "none" marker and kShaderCount, one past the last entry, so both
        // ends of the index check are covered.
        sprite->setShaderIndex(index);
        sprite->changeShaderProgram(true);
        EXPECT_FALSE(sprite->isCustomShaderProgramEnabled()) << index;
        EXPECT_EQ(sprite->getShaderProgram(), initial) << index;
    }
    EXPECT_EQ(SSSprite::getCustomShaderProgram(SSSprite::kShaderIndexNone), nullptr);
}

TEST_F(SSSpriteTest, CreateRegistersAndCreateWithTextureDoesNot) {
    // Without the cache a sprite cannot register: logged, and nothing to leave later.
    {
        testing_support::LogCapture log;
        SSSprite* orphan = SSSprite::create();
        EXPECT_FALSE(orphan->isRegistered());
        EXPECT_TRUE(log.Contains("no blend sprite cache"));
    }
    SSPlayer::createShaderCache();
    CCCustomSSSpriteCache* cache = CCCustomSSSpriteCache::mpInstance;
    ASSERT_NE(cache, nullptr);
    SSPlayer::createShaderCache();
    EXPECT_EQ(CCCustomSSSpriteCache::mpInstance, cache);

    SSSprite* first = SSSprite::create();
    SSSprite* second = SSSprite::create();
    // With these extra references the drain further down frees the orphan and the loose sprite,
    // while first and second survive on one reference each.
    first->retain();
    second->retain();
    SSSprite* loose = SSSprite::createWithTexture(nullptr);
    EXPECT_TRUE(first->isRegistered());
    EXPECT_FALSE(loose->isRegistered());
    EXPECT_EQ(cache->GetSprites(), (std::vector<SSSprite*>{first, second}));
    eng::AutoreleasePool::current().drain();
    // Only the first occurrence goes, the rest keep their order.
    cache->Regist(second);
    cache->Regist(first);
    cache->Remove(first);
    EXPECT_EQ(cache->GetSprites(), (std::vector<SSSprite*>{second, second, first}));
    cache->Remove(second);
    // This drops the last reference although the sprite is still listed, so the list holds no
    // reference of its own. The dying sprite removes one entry for itself, turning second, first
    // into second.
    first->release();
    EXPECT_EQ(cache->GetSprites(), (std::vector<SSSprite*>{second}));
    second->release();
    EXPECT_TRUE(cache->GetSprites().empty());
}

TEST_F(SSSpriteTest, TheBridgeForwardsToAnUnregisteredSpriteAndDoesNothingWithoutOne) {
    SSSpriteBridge empty;
    // Calls made before initWithTexture must be harmless and must not create a sprite as a side
    // effect.
    empty.changeShaderProgram(true, 1);
    empty.setColorBlendFunc(SSSprite::kColorBlendAdd);
    EXPECT_EQ(empty.pSprite(), nullptr);

    SSPlayer::createShaderCache();
    SSSpriteBridge bridge;
    bridge.initWithTexture(nullptr);
    SSSprite* sprite = bridge.pSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isRegistered());
    EXPECT_TRUE(CCCustomSSSpriteCache::mpInstance->GetSprites().empty());
    bridge.setColorBlendFunc(SSSprite::kColorBlendSubtract);
    // The bridge has to store the index before switching on, otherwise the sprite would take the
    // program of its initial index 0.
    bridge.changeShaderProgram(true, 3);
    EXPECT_EQ(sprite->getColorBlendFunc(), SSSprite::kColorBlendSubtract);
    EXPECT_EQ(sprite->getShaderIndex(), 3);
    EXPECT_EQ(sprite->getShaderProgram(), SSSprite::getCustomShaderProgram(3));
    bridge.changeShaderProgram(false, 3);
    EXPECT_FALSE(sprite->isCustomShaderProgramEnabled());
}

TEST_F(SSSpriteTest, ResetWithoutTheCacheChangesNothing) {
    SSSprite* sprite = SSSprite::createWithTexture(nullptr);
    // Switching the blend program on works without a cache; only registration and the reset depend
    // on one.
    sprite->changeShaderProgram(true);
    eng::GLProgram* program = sprite->getShaderProgram();
    SSSprite::resetShaderST();
    EXPECT_EQ(SSSprite::getCustomShaderProgram(0), program);
    EXPECT_EQ(sprite->getShaderProgram(), program);
}

// Through the real boot: the start-up made the cache, so the foreground list and the renderer's re-init
// after a lost context both rebuild the programs.
TEST(SSSpriteBootTest, ForegroundAndALostContextRebuildTheProgramsOfRegisteredSprites) {
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CSceneBase>);
    testing_support::TestApp app;
    app.Boot();
    ASSERT_TRUE(app.StepUntilScene(CStartup::kBootSceneKey, 3));
    ASSERT_NE(CCCustomSSSpriteCache::mpInstance, nullptr);

    // Three roles: registered with blending on, registered with blending off, and unregistered
    // with blending on. Only the first may be moved to a rebuilt program.
    SSSprite* blended = SSSprite::create();
    SSSprite* plain = SSSprite::create();
    SSSprite* loose = SSSprite::createWithTexture(nullptr);
    // The sprites are autoreleased, so these references keep them alive while the app is stepped
    // through its lifecycle.
    for (SSSprite* sprite : {blended, plain, loose}) sprite->retain();
    blended->changeShaderProgram(true);
    loose->changeShaderProgram(true);
    eng::GLProgram* const standard = plain->getShaderProgram();
    eng::GLProgram* const before = loose->getShaderProgram();
    // The GL name is copied as a number, so later comparisons need not read it from the old
    // program object.
    const GLuint beforeName = before->getProgram();
    ASSERT_EQ(blended->getShaderProgram(), before);

    // An ASSERT inside a lambda returns from the lambda only, so the test goes on after a failed
    // check. The loose sprite is expected to keep its first program pointer through both rebuilds.
    auto expectRebuilt = [&](GLuint oldName, const char* when) {
        eng::GLProgram* rebuilt = SSSprite::getCustomShaderProgram(0);
        ASSERT_NE(rebuilt, nullptr) << when;
        EXPECT_NE(rebuilt->getProgram(), oldName) << when;
        EXPECT_TRUE(blended->isCustomShaderProgramEnabled()) << when;
        EXPECT_EQ(blended->getShaderProgram(), rebuilt) << when;
        EXPECT_EQ(plain->getShaderProgram(), standard) << when;
        EXPECT_FALSE(plain->isCustomShaderProgramEnabled()) << when;
        EXPECT_EQ(loose->getShaderProgram(), before) << when;
    };
    app.Background();
    app.Foreground();
    expectRebuilt(beforeName, "foreground");

    // The foreground rebuild becomes the new baseline; comparing with the first name again would
    // not prove that the context loss caused another rebuild.
    const GLuint foregroundName = SSSprite::getCustomShaderProgram(0)->getProgram();
    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    app.Boot();
    expectRebuilt(foregroundName, "new context");
    // Released while the app is still in scope, before its own teardown begins.
    for (SSSprite* sprite : {blended, plain, loose}) sprite->release();
}

}  // namespace
