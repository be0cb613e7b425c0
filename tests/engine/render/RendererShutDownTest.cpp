// The engine's end at process exit: with sprite frames and textures still cached, the caches are emptied
// while the renderer is alive, then the renderer ends, and nothing released later reaches a renderer.
// Each case runs in a child process of its own, so that the order its statics are made in is the test's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/RenderTestSupport.h"

namespace {

// Exit statuses of the child besides 0.
constexpr int kRendererDidNotStart = 3;
constexpr int kRendererLeftAtExit = 4;

// Runs last at exit: by then the engine's end has run and no release has made a renderer again.
void ExpectNoRendererLeft() {
    if (eng::Renderer::isInitialized()) _exit(kRendererLeftAtExit);
}

// Caches frames and textures under `kind` and exits without any clean-up of its own.
[[noreturn]] void ExitWithFramesCached(eng::RendererKind kind) {
    std::atexit(ExpectNoRendererLeft);
    // The cache is made before the renderer, so that its own destructor would run after the renderer's:
    // the order that crashed.
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    if (!eng::Renderer::initialize(kind, 64, 64)) _exit(kRendererDidNotStart);
    eng::Texture2D* texture = render_test::MakeSolidTexture(8, 8, eng::Color4B(255, 0, 0, 255), true);
    eng::TextureCache::instance().addTexture(texture, "exit-texture");
    frames.addSpriteFrame(eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 4, 4)), "exit-frame");
    texture->release();
    eng::AutoreleasePool::current().drain();  // the frame's end: the caches alone hold them
    std::exit(0);
}

class RendererShutDownTest : public ::testing::TestWithParam<eng::RendererKind> {
protected:
    // Started again from the program's beginning: nothing made by earlier tests is in the child.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(RendererShutDownTest, TheProcessExitsCleanlyWithFramesStillCached) {
    EXPECT_EXIT(ExitWithFramesCached(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(EachRenderer, RendererShutDownTest,
                         ::testing::Values(eng::RendererKind::Null, eng::RendererKind::Gles2),
                         [](const ::testing::TestParamInfo<eng::RendererKind>& info) {
                             return std::string(eng::Renderer::kindName(info.param));
                         });

}  // namespace
