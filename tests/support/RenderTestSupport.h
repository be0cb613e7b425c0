// Shared pieces of the render tests: a fixture that starts the gles2 back-end on a small frame buffer
// with a pixel-exact screen target, solid-colour textures, quads for rectangles, pixel reads, base64.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

namespace render_test {

using Rgba = std::array<int, 4>;

// Starts `kind` with a width x height default frame buffer and a screen target of one design unit per
// pixel (origin bottom-left); stops it again at tear-down.
class RendererFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;
    explicit RendererFixture(eng::RendererKind kind) : mKind(kind) {}
    void SetUp() override;
    void TearDown() override;

    eng::RendererKind mKind;
};

class Gles2Test : public RendererFixture {
protected:
    Gles2Test() : RendererFixture(eng::RendererKind::Gles2) {}
};

class NullRendererTest : public RendererFixture {
protected:
    NullRendererTest() : RendererFixture(eng::RendererKind::Null) {}
};

// The director at start-up state with a 64 x 64 frame and design size, the renderer of `kind` hooked into
// its frame, and a running scene; frames are stepped with StepFrame().
class SceneRenderTest : public ::testing::Test {
protected:
    static constexpr int kSide = 64;
    explicit SceneRenderTest(eng::RendererKind kind) : mKind(kind) {}
    void SetUp() override;
    void TearDown() override;
    eng::Scene* scene() const { return mScene; }
    // One frame of 1/60 s: update, draw into the default frame buffer.
    static void StepFrame();

    eng::RendererKind mKind;
    eng::Scene* mScene = nullptr;
};

class Gles2SceneTest : public SceneRenderTest {
protected:
    Gles2SceneTest() : SceneRenderTest(eng::RendererKind::Gles2) {}
};

class NullSceneTest : public SceneRenderTest {
protected:
    NullSceneTest() : SceneRenderTest(eng::RendererKind::Null) {}
};

// A pixel-exact target for a frame buffer of width x height.
eng::RenderTarget MakePixelTarget(int width, int height);
// A new texture of width x height pixels of one premultiplied colour (caller releases).
eng::Texture2D* MakeSolidTexture(int width, int height, eng::Color4B color, bool premultiplied = true);
// The quad covering `rect` with the whole texture (v = 0 at the top) and one vertex colour.
eng::Quad MakeQuad(const eng::Rect& rect, eng::Color4B color = eng::Color4B(255, 255, 255, 255));
// Pixel (x, y) of the bound frame buffer, origin bottom-left.
Rgba ReadPixel(int x, int y);
// Standard base64 with padding, as particle files embed their pictures.
std::string EncodeBase64(const std::vector<uint8_t>& bytes);
// Equal within `tolerance` per channel.
::testing::AssertionResult NearColor(const Rgba& actual, const Rgba& expected, int tolerance = 1);

}  // namespace render_test
