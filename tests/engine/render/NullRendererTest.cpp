// The null back-end and the GL state cache over it: start-up choice, names and counters, read-backs
// refused, and the cache sending only changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/ShaderCache.h"
#include "support/RenderTestSupport.h"
#include "support/TestSupport.h"

namespace {

using render_test::NullRendererTest;

// Checks that the null back-end can stand in for a GL one: it is chosen by name, counts the binds,
// blend changes and draw calls sent to it, and hands out textures, programs and uniform locations,
// but refuses to give pixels back. The first test starts and ends the renderer itself; the others
// find one ready from their fixture. Counter tests call resetStats after their set-up, so only
// what runs between that call and the reading is measured. Reaching Renderer::get() also draws
// quads still held, so where it is called changes what the counters say.
TEST(RendererKindTest, ParsesTheTwoBackEndNames) {
    eng::RendererKind kind = eng::RendererKind::Gles2;
    EXPECT_TRUE(eng::Renderer::parseKind("null", &kind));
    EXPECT_EQ(kind, eng::RendererKind::Null);
    EXPECT_TRUE(eng::Renderer::parseKind("gles2", &kind));
    EXPECT_EQ(kind, eng::RendererKind::Gles2);
    EXPECT_FALSE(eng::Renderer::parseKind("vulkan", &kind));
    EXPECT_FALSE(eng::Renderer::initialize(eng::RendererKind::Null, 0, 10));
    EXPECT_FALSE(eng::Renderer::isInitialized());
    // Without a choice, the first use gets the null back-end.
    EXPECT_TRUE(eng::Renderer::get()->isNull());
    eng::Renderer::terminate();
}

TEST_F(NullRendererTest, StateCacheSendsOnlyChanges) {
    eng::Renderer* renderer = eng::Renderer::get();
    eng::GLStateCache& cache = eng::GLStateCache::instance();
    renderer->resetStats();
    cache.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    cache.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    cache.bindTexture2DN(1, 7);
    cache.bindTexture2DN(1, 7);
    cache.bindTexture2D(7);
    EXPECT_EQ(renderer->getStats().blendChanges, 1u);
    // Three binds go in and two come out: the repeat on unit 1 is dropped, but bindTexture2D works
    // on another unit, so the same name 7 has to be sent again there.
    EXPECT_EQ(renderer->getStats().textureBinds, 2u);
    EXPECT_EQ(cache.getBoundTexture(1), 7u);

    // A new context makes the cache start afresh.
    ASSERT_TRUE(renderer->recreateContext());
    // The counters are cleared after the new context is made, so the binds counted below come from
    // the cache resetting itself at its next use.
    renderer->resetStats();
    cache.bindTexture2DN(1, 7);
    EXPECT_EQ(cache.getBoundTexture(1), 7u);
    // One bind for each unit as the cache resets, plus the one asked for. A cache that still
    // trusted its old record of 7 on unit 1 would send none.
    EXPECT_GE(renderer->getStats().textureBinds, eng::Renderer::kTextureUnits + 1);
}

TEST_F(NullRendererTest, QuadsAreBuiltAndCountedButNotDrawn) {
    // The cast holds only because the fixture runs the null back-end; getLiveTextureCount is asked
    // through this type.
    auto* renderer = static_cast<eng::NullRenderer*>(eng::Renderer::get());
    eng::Texture2D* texture = render_test::MakeSolidTexture(4, 4, eng::Color4B(1, 2, 3, 4));
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getContentSize(), eng::Size(4, 4));
    EXPECT_EQ(renderer->getLiveTextureCount(), 1u);
    std::vector<eng::Quad> quads(3, render_test::MakeQuad(eng::Rect(0, 0, 1, 1)));
    renderer->resetStats();
    eng::QuadDrawer::drawQuads(quads.data(), quads.size(), texture, eng::BlendFunc::alphaPremultiplied(),
                               nullptr, eng::Mat4::identity());
    // Held until the renderer is reached again.
    EXPECT_EQ(renderer->getStats().drawCalls, 0u);
    // Only get() draws the held quads. The saved pointer used just above goes round it and so
    // still reads 0.
    EXPECT_EQ(eng::Renderer::get()->getStats().drawCalls, 1u);
    // Each quad is two triangles of 3 vertices, so 3 quads give 18.
    EXPECT_EQ(renderer->getStats().verticesDrawn, 18u);
    texture->release();
    EXPECT_EQ(renderer->getLiveTextureCount(), 0u);
}

TEST_F(NullRendererTest, ReadBacksFailLoudlyInsteadOfAnsweringZeros) {
    // Zeros would read as a cleared picture: a count of covered pixels taken from them would be 0.
    eng::RenderTexture* target = eng::RenderTexture::create(8, 8);
    ASSERT_NE(target, nullptr);
    // Filled beforehand, so that finding it empty later proves the refused read cleared it.
    std::vector<uint8_t> pixels(3, 7);
    target->beginWithClear(1, 1, 1, 1);
    {
        testing_support::LogCapture log;
        EXPECT_FALSE(target->readPixels(0, 0, 8, 8, &pixels));
        EXPECT_TRUE(log.Contains("under the null renderer"));
    }
    target->end();
    EXPECT_TRUE(pixels.empty());
    testing_support::LogCapture log;
    EXPECT_FALSE(eng::Renderer::get()->readPixels(0, 0, 1, 1, &pixels));
    EXPECT_TRUE(log.HasErrors());
    testing_support::TempDir dir;
    EXPECT_FALSE(eng::ScreenRenderHook::instance().saveScreenshot(dir.File("frame.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("frame.png")));
}

TEST_F(NullRendererTest, ProgramsLinkAndKeepUniformLocations) {
    eng::GLProgram* program =
        eng::ShaderCache::instance().getProgram(eng::ShaderCache::kPositionTextureColor);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isLinked());
    GLint location = program->getUniformLocation("u_custom");
    EXPECT_GE(location, 0);
    // Asking again for the same name must give the same number, since callers may keep it.
    EXPECT_EQ(program->getUniformLocation("u_custom"), location);
    EXPECT_EQ(eng::ShaderCache::instance().getProgram("no such program"), nullptr);
    EXPECT_EQ(eng::GLProgram::createWithSources("", "x"), nullptr);
}

}  // namespace
