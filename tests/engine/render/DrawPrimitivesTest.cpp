// The drawing primitives and the GL defaults after a context loss: colour layers fill through the
// primitives, Init readies their program, and the director's GL defaults bring back blending.
#include "engine/render/DrawPrimitives.h"

#include <gtest/gtest.h>

#include "engine/render/GLStateCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "support/RenderTestSupport.h"

namespace {

using render_test::Gles2SceneTest;
using render_test::NearColor;
using render_test::NullRendererTest;
using render_test::ReadPixel;

TEST_F(NullRendererTest, InitBuildsThePrimitivesProgramInTheCurrentContext) {
    auto* renderer = static_cast<eng::NullRenderer*>(eng::Renderer::get());
    EXPECT_EQ(renderer->getLiveProgramCount(), 0u);
    EXPECT_TRUE(eng::DrawPrimitives::init());
    EXPECT_EQ(renderer->getLiveProgramCount(), 1u);
    EXPECT_TRUE(eng::ShaderCache::instance().getProgram(eng::ShaderCache::kPositionColor)->isLinked());
    EXPECT_TRUE(eng::DrawPrimitives::init());  // found, not built twice
    EXPECT_EQ(renderer->getLiveProgramCount(), 1u);
}

TEST_F(Gles2SceneTest, AfterAContextLossLayersBlendAndTheGLDefaultsHold) {
    // A half-transparent red layer over an opaque blue one.
    scene()->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 255, 255)));
    scene()->addChild(eng::LayerColor::create(eng::Color4B(255, 0, 0, 128)));
    StepFrame();
    const render_test::Rgba blended = {128, 0, 127, 255};
    EXPECT_TRUE(NearColor(ReadPixel(32, 32), blended, 2));

    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    eng::GLStateCache::instance().invalidate();
    eng::ShaderCache::instance().reloadDefaultShaders();
    ASSERT_TRUE(eng::DrawPrimitives::init());
    eng::TextureCache::instance().reloadAllTextures();
    eng::Renderer::get()->setScissorEnabled(true);  // as a clipped draw would leave it
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    eng::Director::instance().setGLDefaultValues();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_ONE);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);

    StepFrame();
    EXPECT_TRUE(NearColor(ReadPixel(32, 32), blended, 2));
}

}  // namespace
