// Pixels drawn by the gles2 back-end on Mesa: blend functions, scissor nesting, render textures with
// their read-back and upload, custom programs sampling a second texture unit (also through a fourth
// attribute at a 32-byte stride), the context-loss path, and the libraries opened at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GlesLibrary.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "support/RenderTestSupport.h"
#include "support/TestSupport.h"

namespace {

using render_test::Gles2Test;
using render_test::MakeQuad;
using render_test::MakeSolidTexture;
using render_test::NearColor;
using render_test::ReadPixel;
using render_test::Rgba;

// Draws small quads through the GL ES back-end, reads single pixels back and compares them with
// colours worked out by hand or by a small model of GL blending. Most draws go through this
// helper, which takes the matrix from the current render state, so the target in force at the call
// decides where the quad lands. Scissor levels, texture units, enabled attributes and the bound
// target outlive a draw, and several tests check that they are restored. After a context is
// recreated, programs, screen target, viewport and textures must be set up again before drawing.
void DrawRect(const eng::Rect& rect, eng::Texture2D* texture, eng::BlendFunc blend,
              eng::GLProgram* program = nullptr) {
    eng::Quad quad = MakeQuad(rect);
    eng::QuadDrawer::drawQuads(&quad, 1, texture, blend, program,
                               eng::RenderState::instance().getModelViewProjection());
}

// GL's blend equation (add) for one channel, in 0..1.
float Factor(GLenum factor, const float* source, const float* destination, int channel) {
    switch (factor) {
        case GL_ZERO:
            return 0.0f;
        case GL_ONE:
            return 1.0f;
        case GL_SRC_ALPHA:
            return source[3];
        case GL_ONE_MINUS_SRC_ALPHA:
            return 1.0f - source[3];
        case GL_DST_ALPHA:
            return destination[3];
        case GL_SRC_COLOR:
            // The one modelled factor that differs between channels; the others give red, green,
            // blue and alpha the same weight.
            return source[channel];
        // A factor added to the test table but not modelled here fails the test instead of passing
        // as zero. ADD_FAILURE does not leave the function, so a value is still returned.
        default:
            ADD_FAILURE() << "factor not modelled";
            return 0.0f;
    }
}

// Predicts the stored pixel for a texel drawn over a background, both in 0..255. With {GL_ZERO,
// GL_ONE_MINUS_SRC_ALPHA}, source alpha 200 over red 64 leaves 64 * 55 / 255 = 13.8, stored as 14.
// With {GL_DST_ALPHA, GL_ONE}, red 100 over red 64 at alpha 128 gives 100 * 128 / 255 + 64 = 114.
Rgba Blend(const Rgba& source, const Rgba& destination, eng::BlendFunc blend) {
    float s[4], d[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = source[i] / 255.0f;
        d[i] = destination[i] / 255.0f;
    }
    Rgba out;
    for (int i = 0; i < 4; ++i) {
        float value = s[i] * Factor(blend.src, s, d, i) + d[i] * Factor(blend.dst, s, d, i);
        // Sums above 1 saturate, as they do in a framebuffer with 8-bit channels, before the value
        // is rounded to the nearest step.
        out[i] = static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

TEST_F(Gles2Test, QuadBlendsWithEachBlendFunction) {
    const Rgba background = {64, 128, 192, 128};
    const Rgba texel = {100, 50, 0, 200};
    eng::Texture2D* texture = MakeSolidTexture(4, 4, eng::Color4B(100, 50, 0, 200));
    struct Case {
        const char* name;
        eng::BlendFunc blend;
    };
    const Case cases[] = {
        {"disabled", eng::BlendFunc::disable()},
        {"premultiplied", eng::BlendFunc::alphaPremultiplied()},
        {"straight alpha", eng::BlendFunc::alphaNonPremultiplied()},
        {"additive", eng::BlendFunc::additive()},
        {"erase", {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}},
        {"brighten", {GL_DST_ALPHA, GL_ONE}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because the blend reads what is already there. The alpha of 128
        // matters as well: the case with GL_DST_ALPHA scales the source by it.
        eng::Renderer::get()->clear(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 128 / 255.0f);
        DrawRect(eng::Rect(8, 8, 16, 16), texture, c.blend);
        // The tolerance of 2 leaves room for rounding in GL that differs from the float model. The
        // quad covers pixels 8 to 24, so (16, 16) is inside it and (40, 40) is not.
        EXPECT_TRUE(NearColor(ReadPixel(16, 16), Blend(texel, background, c.blend), 2)) << c.name;
        EXPECT_TRUE(NearColor(ReadPixel(40, 40), background)) << c.name << ": outside the quad";
    }
    texture->release();
}

TEST_F(Gles2Test, VertexColourTintsTheTexelAndRepeatWrapTiles) {
    // Left half red, right half blue, 2 x 1 pixels, nearest filtering with repeat wrap.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    eng::Texture2D texture;
    ASSERT_TRUE(texture.initWithData(pixels, 2, 1, true));
    // Nearest filtering keeps the edge between the two texels sharp, so the samples are pure red
    // or blue. GL ES 2 supports repeat wrap only for power-of-two sizes, which 2 x 1 meets.
    texture.setTexParameters({GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT});
    eng::Renderer::get()->clear(0, 0, 0, 1);
    eng::Quad quad = MakeQuad(eng::Rect(0, 0, 64, 8), eng::Color4B(255, 255, 255, 255));
    // u from 0 to 2 shows the picture twice across the quad.
    quad.tr.texCoords.u = quad.br.texCoords.u = 2.0f;
    eng::QuadDrawer::drawQuads(&quad, 1, &texture, eng::BlendFunc::disable(), nullptr,
                               eng::RenderState::instance().getModelViewProjection());
    // Two repeats over 64 pixels make each texel 16 pixels wide. Pixel 36 has u = 36.5 / 32 =
    // 1.14, which wraps to 0.14 and is red again; with clamping it would be blue.
    EXPECT_TRUE(NearColor(ReadPixel(4, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(20, 4), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(36, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(52, 4), {0, 0, 255, 255}));

    eng::Quad tinted = MakeQuad(eng::Rect(0, 16, 8, 8), eng::Color4B(128, 255, 255, 255));
    eng::QuadDrawer::drawQuads(&tinted, 1, &texture, eng::BlendFunc::disable(), nullptr,
                               eng::RenderState::instance().getModelViewProjection());
    // Pixel 2 of 8 lies in the red half, and the vertex colour multiplies it: 255 * 128 / 255 =
    // 128 for red, while green and blue stay 0.
    EXPECT_TRUE(NearColor(ReadPixel(2, 20), {128, 0, 0, 255}));
}

TEST_F(Gles2Test, NestedScissorClipsToTheIntersectionAndRestores) {
    eng::Texture2D* white = MakeSolidTexture(1, 1, eng::Color4B(255, 255, 255, 255));
    const eng::Rect full(0, 0, 64, 64);
    eng::Renderer::get()->clear(0, 0, 0, 1);
    ASSERT_TRUE(eng::ScissorClip::push(eng::Rect(0, 0, 32, 32)));
    // Pushing intersects with the clip already in force: 0..32 and 16..48 leave 16..32 on both
    // axes.
    ASSERT_TRUE(eng::ScissorClip::push(eng::Rect(16, 16, 32, 32)));
    DrawRect(full, white, eng::BlendFunc::disable());
    // Only the common part (16..32) is drawn.
    EXPECT_TRUE(NearColor(ReadPixel(20, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(40, 40), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(8, 8), {0, 0, 0, 255}));
    eng::ScissorClip::pop();
    EXPECT_TRUE(eng::RenderState::instance().isScissorEnabled());
    EXPECT_EQ(eng::RenderState::instance().getScissorRect(), eng::Rect(0, 0, 32, 32));

    // A clip outside the enclosing one shows nothing, and the enclosing clip is unchanged after it.
    EXPECT_FALSE(eng::ScissorClip::push(eng::Rect(40, 40, 10, 10)));
    // A push that returns false still takes a level and needs its own pop. If it took none, this
    // pop would remove the outer clip and (44, 44) below would turn white.
    eng::ScissorClip::pop();
    DrawRect(full, white, eng::BlendFunc::disable());
    // This pixel was black under the inner clip, so white here shows that the draw now uses the
    // whole outer rectangle.
    EXPECT_TRUE(NearColor(ReadPixel(8, 8), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(44, 44), {0, 0, 0, 255}));
    eng::ScissorClip::pop();
    EXPECT_FALSE(eng::RenderState::instance().isScissorEnabled());
    EXPECT_EQ(eng::ScissorClip::getDepth(), 0u);
    white->release();
}

TEST_F(Gles2Test, ScissorFollowsTheViewMappingOfDesignUnits) {
    // Design units scaled by 0.5 with a 4-pixel left border, as a fitted view does.
    eng::RenderTarget target = render_test::MakePixelTarget(kWidth, kHeight);
    // A design coordinate d becomes pixel d * 0.5 + 4 across and d * 0.5 up. The clip of 40 units
    // therefore ends at 40 * 0.5 + 4 = 24 across and at 20 up.
    target.scaleX = target.scaleY = 0.5f;
    target.originX = 4.0f;
    eng::RenderState::instance().setScreenTarget(target);
    eng::Texture2D* white = MakeSolidTexture(1, 1, eng::Color4B(255, 255, 255, 255));
    eng::Renderer::get()->clear(0, 0, 0, 1);
    ASSERT_TRUE(eng::ScissorClip::push(eng::Rect(0, 0, 40, 40)));
    // The quad is larger than the clip, so the right and top edges tested below come from the
    // scissor and not from the quad.
    DrawRect(eng::Rect(0, 0, 64, 64), white, eng::BlendFunc::disable());
    eng::ScissorClip::pop();
    // Pixels 4..24 across, 0..20 up.
    EXPECT_TRUE(NearColor(ReadPixel(5, 19), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(3, 10), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(25, 10), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(10, 21), {0, 0, 0, 255}));
    white->release();
}

int CountCovered(const std::vector<uint8_t>& rgba) {
    int covered = 0;
    // Looks at the alpha bytes only (indices 3, 7, 11 and so on). A partly transparent pixel
    // counts as covered, and an empty buffer gives 0.
    for (size_t i = 3; i < rgba.size(); i += 4) covered += rgba[i] != 0 ? 1 : 0;
    return covered;
}

TEST_F(Gles2Test, RenderTextureEraseBlendAndReadBackCounts) {
    constexpr int kSide = 32;
    eng::RenderTexture* target = eng::RenderTexture::create(kSide, kSide);
    ASSERT_NE(target, nullptr);
    target->retain();
    eng::Texture2D* brush = MakeSolidTexture(2, 2, eng::Color4B(255, 255, 255, 255));
    // Starts fully opaque, so that erasing shows. The brush has alpha 1, and the blend used below
    // keeps destination * (1 - 1) = 0 wherever it lands.
    target->beginWithClear(1, 1, 1, 1);
    // The render texture has its own pixel-exact projection and viewport.
    DrawRect(eng::Rect(4, 6, 10, 5), brush, {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(target->readPixels(0, 0, kSide, kSide, &pixels));
    target->end();
    // The brush covers 10 x 5 = 50 pixels, which leaves 1024 - 50 = 974.
    EXPECT_EQ(CountCovered(pixels), kSide * kSide - 50);
    // Rows bottom first: (4, 6) is erased, (3, 6) and (4, 11) are not.
    auto alphaAt = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * kSide + x) * 4 + 3]; };
    // Pixel (4, 6) has its alpha at byte (6 * 32 + 4) * 4 + 3 = 787. An upside-down read-back
    // would put the erased rows elsewhere and fail here.
    EXPECT_EQ(alphaAt(4, 6), 0);
    EXPECT_EQ(alphaAt(3, 6), 255);
    EXPECT_EQ(alphaAt(4, 11), 255);

    // A sub-rectangle read outside begin/end gives packed rows of that rectangle.
    std::vector<uint8_t> part;
    ASSERT_TRUE(target->readPixels(2, 6, 4, 2, &part));
    ASSERT_EQ(part.size(), 4u * 2u * 4u);
    EXPECT_EQ(part[3], 255);        // (2, 6)
    // The part starts at x = 2, so x = 4 is its third pixel, with alpha at byte 11. Rows padded to
    // the full 32-pixel width would already have failed the size check of 32 bytes.
    EXPECT_EQ(part[2 * 4 + 3], 0);  // (4, 6)

    // Upload puts CPU pixels back; the screen's viewport came back at end().
    std::vector<uint8_t> opaque(static_cast<size_t>(kSide) * kSide * 4, 255);
    ASSERT_TRUE(target->uploadPixels(0, 0, kSide, kSide, opaque.data()));
    ASSERT_TRUE(target->readPixels(0, 0, kSide, kSide, &pixels));
    EXPECT_EQ(CountCovered(pixels), kSide * kSide);
    // Reading and uploading outside begin/end must leave the screen's framebuffer bound and only
    // the screen's own target on the stack.
    EXPECT_EQ(eng::Renderer::get()->getBoundFramebuffer(), 0u);
    EXPECT_EQ(eng::RenderState::instance().getTargetDepth(), 1u);
    // The rectangle would reach 30 + 4 = 34 in a 32-pixel target, so the read is refused rather
    // than cut short.
    EXPECT_FALSE(target->readPixels(30, 30, 4, 4, &part));

    brush->release();
    target->release();
}

TEST_F(Gles2Test, RenderTextureShownOnScreenThroughItsTexture) {
    eng::RenderTexture* target = eng::RenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    eng::Texture2D* red = MakeSolidTexture(1, 1, eng::Color4B(255, 0, 0, 255));
    target->beginWithClear(0, 0, 0, 0);
    // Only the lower half becomes red; the upper half keeps the transparent clear, which makes the
    // orientation visible on screen.
    DrawRect(eng::Rect(0, 0, 16, 8), red, eng::BlendFunc::disable());
    target->end();
    eng::Renderer::get()->clear(0, 0, 1, 1);
    eng::Quad quad = MakeQuad(eng::Rect(0, 0, 16, 16));
    // Its rows are bottom first: v = 0 is the bottom, the flip of a picture's quad.
    std::swap(quad.tl.texCoords, quad.bl.texCoords);
    std::swap(quad.tr.texCoords, quad.br.texCoords);
    eng::QuadDrawer::drawQuads(&quad, 1, target->getTexture(), eng::BlendFunc::alphaPremultiplied(), nullptr,
                               eng::RenderState::instance().getModelViewProjection());
    // Row 2 shows the red lower half, and row 13 shows the blue background through the transparent
    // upper half. Without the swapped coordinates the two would change places.
    EXPECT_TRUE(NearColor(ReadPixel(8, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(8, 13), {0, 0, 255, 255}));
    red->release();
}

// All four channels are multiplied by the mask's alpha, so a premultiplied colour stays
// premultiplied. Both textures are read at the same coordinates.
constexpr const char* kMaskFragment = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord).a;
}
)";

TEST_F(Gles2Test, CustomProgramSamplesASecondTextureUnit) {
    eng::GLProgram* program =
        eng::GLProgram::createWithSources(eng::ShaderCache::kPositionTextureColorVertex, kMaskFragment);
    ASSERT_NE(program, nullptr);
    // Attribute locations take effect at the next link, so they are bound before it; uniform
    // locations can be asked for only after it.
    program->bindStandardAttributes();
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    GLint mask = program->getUniformLocation("u_mask");
    ASSERT_GE(mask, 0);
    program->use();
    // A sampler uniform holds the number of a texture unit, not a texture name. It applies to the
    // program in use, hence the use() before it.
    program->setUniformLocationWith1i(mask, 1);

    eng::Texture2D* green = MakeSolidTexture(1, 1, eng::Color4B(0, 255, 0, 255));
    // Mask: left column opaque, right column transparent.
    const uint8_t maskPixels[] = {255, 255, 255, 255, 0, 0, 0, 0};
    eng::Texture2D maskTexture;
    ASSERT_TRUE(maskTexture.initWithData(maskPixels, 2, 1, true));
    // Nearest filtering stops the opaque and the transparent column from mixing at their border.
    maskTexture.setAliasTexParameters();
    eng::GLStateCache::instance().bindTexture2DN(1, maskTexture.getName());

    eng::Renderer::get()->clear(0, 0, 0, 0);
    DrawRect(eng::Rect(0, 0, 32, 32), green, eng::BlendFunc::alphaPremultiplied(), program);
    EXPECT_TRUE(NearColor(ReadPixel(8, 8), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(24, 8), {0, 0, 0, 0}));
    // The draw must bring its own texture in without disturbing unit 1, where the caller has bound
    // the mask.
    EXPECT_EQ(eng::GLStateCache::instance().getBoundTexture(1), maskTexture.getName());
    green->release();
}

// The masked sprites' layout: the engine vertex and second texture coordinates at byte 24 (32 bytes).
struct MaskedVertex {
    // Comes first, so offsets inside QuadVertex also hold from the start of MaskedVertex;
    // DrawMasked relies on this for the position, colour and first coordinates.
    eng::QuadVertex vertex;
    eng::Tex2F texCoords2;
};
// Pins the layout at compile time: 24 bytes of engine vertex plus two 4-byte floats make the
// 32-byte stride.
static_assert(sizeof(MaskedVertex) == 32 && offsetof(MaskedVertex, texCoords2) == 24);

// Passes both sets of coordinates on separately, so the mask can be placed independently of the
// picture. The extra attribute needs its own location binding, besides the standard ones.
constexpr const char* kSecondCoordinatesVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec2 a_texCoord2;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord2;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_texCoord2 = a_texCoord2;
}
)";

// GL ES gives fragment shaders no default float precision, so the precision line is required for
// the varyings to compile.
constexpr const char* kSecondCoordinatesFragment = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_texCoord2;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord2).a;
}
)";

// Draws `quad` as a strip through attribute 3 at a 32-byte stride, as the masked sprites do, and switches
// attribute 3 off again afterwards.
void DrawMasked(const eng::Quad& quad, const eng::Rect& mask, eng::Texture2D* texture,
                eng::GLProgram* program) {
    MaskedVertex strip[4];
    // In this order the strip forms the triangles tl, bl, tr and bl, tr, br, which together fill
    // the quad. The second coordinates below follow the same order, with the smaller y at the top
    // corners.
    const eng::QuadVertex* corners[4] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    const eng::Tex2F second[4] = {{mask.getMinX(), mask.getMinY()},
                                  {mask.getMinX(), mask.getMaxY()},
                                  {mask.getMaxX(), mask.getMinY()},
                                  {mask.getMaxX(), mask.getMaxY()}};
    for (int i = 0; i < 4; ++i) strip[i] = {*corners[i], second[i]};
    program->use();
    // Uniform values go to the program in use, so this follows use().
    program->setUniformsForBuiltins();
    eng::GLStateCache& cache = eng::GLStateCache::instance();
    cache.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    cache.bindTexture2D(texture->getName());
    cache.enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagPosColorTex);
    // The standard flag covers position, colour and first coordinates only, so the fourth
    // attribute is switched on separately, after that call.
    cache.setVertexAttribEnabled(eng::GLProgram::kVertexAttribTexCoords2, true);
    eng::Renderer* renderer = eng::Renderer::get();
    // The attribute pointers are addresses in this local array. GL reads them during drawArrays,
    // so the array has to live until that call returns.
    const auto* base = reinterpret_cast<const uint8_t*>(strip);
    constexpr GLsizei kStride = sizeof(MaskedVertex);
    renderer->vertexAttribPointer(eng::GLProgram::kVertexAttribPosition, 3, GL_FLOAT, false, kStride, base);
    // Colours are stored as bytes; normalizing maps 0..255 to 0..1 for the shader.
    renderer->vertexAttribPointer(eng::GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, true, kStride,
                                  base + offsetof(eng::QuadVertex, colors));
    renderer->vertexAttribPointer(eng::GLProgram::kVertexAttribTexCoords, 2, GL_FLOAT, false, kStride,
                                  base + offsetof(eng::QuadVertex, texCoords));
    renderer->vertexAttribPointer(eng::GLProgram::kVertexAttribTexCoords2, 2, GL_FLOAT, false, kStride,
                                  base + offsetof(MaskedVertex, texCoords2));
    renderer->drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Left on, the attribute would keep pointing into this function's stack after it returns, and
    // a later draw could read through it.
    cache.setVertexAttribEnabled(eng::GLProgram::kVertexAttribTexCoords2, false);
}

TEST_F(Gles2Test, FourthAttributeAtA32ByteStrideCarriesTheMaskCoordinates) {
    eng::GLProgram* program =
        eng::GLProgram::createWithSources(kSecondCoordinatesVertex, kSecondCoordinatesFragment);
    ASSERT_NE(program, nullptr);
    program->bindStandardAttributes();
    program->bindAttribLocation(eng::GLProgram::kAttributeNameTexCoord2,
                                eng::GLProgram::kVertexAttribTexCoords2);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    // Registering the program with the cache is what lets reloadDefaultShaders rebuild it after
    // the context loss below.
    eng::ShaderCache::instance().addProgram(program, "masked");
    // Looks the location up on each call, because a relinked program may place its uniforms
    // elsewhere and starts with them at zero.
    auto pointMaskAtUnit1 = [&] {
        program->use();
        program->setUniformLocationWith1i(program->getUniformLocation("u_mask"), 1);
    };
    pointMaskAtUnit1();

    eng::Texture2D* green = MakeSolidTexture(1, 1, eng::Color4B(0, 255, 0, 255));
    eng::Texture2D* white = MakeSolidTexture(1, 1, eng::Color4B(255, 255, 255, 255));
    // Mask: left column opaque, right column transparent, sampled through the second coordinates only.
    const uint8_t maskPixels[] = {255, 255, 255, 255, 0, 0, 0, 0};
    eng::Texture2D mask;
    ASSERT_TRUE(mask.initWithData(maskPixels, 2, 1, true));
    mask.setAliasTexParameters();

    // The quad's second coordinates run the mask backwards: its right half shows, its left half not. A
    // wrong stride or offset reads the first coordinates or the next vertex and shows another pattern.
    auto drawAndCheck = [&](const char* when) {
        // Bound again on each run, since the mask's texture is created anew after the context
        // loss.
        eng::GLStateCache::instance().bindTexture2DN(1, mask.getName());
        eng::Renderer::get()->clear(0, 0, 0, 0);
        // A rectangle at x 1 with width -1 runs the second u from 1 on the left to 0 on the right.
        // Pixel 8 gets 1 - 8.5 / 32 = 0.73, the transparent column, and pixel 24 gets 0.23, the
        // opaque one.
        DrawMasked(MakeQuad(eng::Rect(0, 0, 32, 32)), eng::Rect(1, 0, -1, 1), green, program);
        EXPECT_TRUE(NearColor(ReadPixel(8, 16), {0, 0, 0, 0})) << when;
        EXPECT_TRUE(NearColor(ReadPixel(24, 16), {0, 255, 0, 255})) << when;
        // Attribute 3 is off again: the standard path draws as before next to it.
        DrawRect(eng::Rect(40, 0, 16, 16), white, eng::BlendFunc::disable());
        EXPECT_TRUE(NearColor(ReadPixel(48, 8), {255, 255, 255, 255})) << when;
        EXPECT_EQ(eng::Renderer::get()->takeError(), static_cast<GLenum>(GL_NO_ERROR)) << when;
    };
    drawAndCheck("first context");

    // After a context loss the kept program is rebuilt with its fourth binding; its owner points the mask
    // sampler at unit 1 again, as the masked sprites' foreground call does.
    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    eng::ShaderCache::instance().reloadDefaultShaders();
    // The screen target and the viewport are set again for the new context; without them the quads
    // could miss the pixels being tested.
    eng::RenderState::instance().setScreenTarget(render_test::MakePixelTarget(kWidth, kHeight));
    eng::Renderer::get()->viewport(0, 0, kWidth, kHeight);
    ASSERT_TRUE(program->isLinked());
    pointMaskAtUnit1();
    // Textures made in the old context are gone with it, so the two solid ones are replaced and
    // the mask object is filled again from the CPU pixels.
    green->release();
    white->release();
    green = MakeSolidTexture(1, 1, eng::Color4B(0, 255, 0, 255));
    white = MakeSolidTexture(1, 1, eng::Color4B(255, 255, 255, 255));
    ASSERT_TRUE(mask.initWithData(maskPixels, 2, 1, true));
    drawAndCheck("after the context loss");
    green->release();
    white->release();
}

TEST_F(Gles2Test, CompileAndLinkFailuresAreReported) {
    testing_support::LogCapture log;
    EXPECT_EQ(eng::GLProgram::createWithSources("void main() { gl_Position = nope; }",
                                                eng::ShaderCache::kPositionTextureColorFragment),
              nullptr);
    // Creation fails as a whole when one stage does not compile, and the log line names that
    // stage.
    EXPECT_TRUE(log.Contains("vertex shader does not compile"));

    // The fragment stage reads a varying the vertex stage never declares.
    eng::GLProgram* program = eng::GLProgram::createWithSources(
        "attribute vec4 a_position; void main() { gl_Position = a_position; }",
        "precision lowp float; varying vec4 v_missing; void main() { gl_FragColor = v_missing; }");
    // Each stage compiles alone, so a program is returned. The mismatch between them shows only at
    // link, which gives false and fills the program's log.
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->link());
    EXPECT_FALSE(program->getLog().empty());
    EXPECT_TRUE(log.Contains("link failed"));
}

TEST_F(Gles2Test, ContextLossRebuildsProgramsAndDrawsAgain) {
    eng::GLProgram* standard =
        eng::ShaderCache::instance().getProgram(eng::ShaderCache::kPositionTextureColor);
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    eng::ShaderCache::instance().reloadDefaultShaders();
    // The pointer was taken before the loss, so this checks that the program is rebuilt in place
    // and that holders of the pointer can keep using it.
    EXPECT_TRUE(standard->isLinked());
    EXPECT_NE(standard->getProgram(), 0u);
    eng::RenderState::instance().setScreenTarget(render_test::MakePixelTarget(kWidth, kHeight));
    eng::Renderer::get()->viewport(0, 0, kWidth, kHeight);
    // Created after the context was recreated, so it needs no reload of its own.
    eng::Texture2D* red = MakeSolidTexture(1, 1, eng::Color4B(255, 0, 0, 255));
    eng::Renderer::get()->clear(0, 0, 0, 1);
    DrawRect(eng::Rect(0, 0, 8, 8), red, eng::BlendFunc::disable());
    EXPECT_TRUE(NearColor(ReadPixel(4, 4), {255, 0, 0, 255}));
    red->release();
}

// EGL and GL ES are opened at run time: a missing library, or one that is not EGL or GL ES, is refused
// with a log line, while the build's own are bound once.
TEST(GlesLibraryTest, OnlyLibrariesWithEveryEntryPointAreBound) {
    struct Case {
        const char* egl;
        const char* gles;
        const char* logged;
    };
    // The first two cases fail while opening a library, one for each name. In the third both
    // libraries open, but zlib exports no GL functions, so the lookup of entry points fails with a
    // different message.
    const Case cases[] = {
        {"libbrivel-no-such-egl.so.1", "libGLESv2.so.2", "EGL and GL ES are not available"},
        {"libEGL.so.1", "libbrivel-no-such-gles.so.2", "EGL and GL ES are not available"},
        {"libEGL.so.1", "libz.so.1", "lack entry points the renderer uses"},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        eng::GlesApi api{};
        EXPECT_FALSE(eng::OpenGlesLibrary(c.egl, c.gles, &api)) << c.egl << " " << c.gles;
        EXPECT_TRUE(log.Contains(c.logged)) << c.egl << " " << c.gles;
    }
    const eng::GlesApi* api = eng::GlesLibrary();
    ASSERT_NE(api, nullptr);
    // The call without arguments hands out one shared table, so a second call must return the same
    // address.
    EXPECT_EQ(api, eng::GlesLibrary()) << "opened once";
    EXPECT_NE(api->eglGetDisplay, nullptr);
    EXPECT_NE(api->glViewport, nullptr);
}

}  // namespace
