/*
 * Draws a sprite through a program of a shared table, usually multiplying its picture by a mask
 * sampled at a second set of texture coordinates. A sprite needs three things before such a draw:
 * a shader index, a mask texture and second coordinates, which the child helpers hand to a node's
 * direct children in one call. Programs are built on first request and shared between sprites, so
 * the table and the failed marks are global state, and each sprite stores only an index. On a
 * rebuild, registered sprites first step back to their default program, then the table is built
 * again, then they take their index anew. Sprites register once, right after initialisation, so
 * the cache has to exist before they are made.
 */
#include "effect/CCCustomSprite.h"

#include <algorithm>

#include "app/CAppDelegate.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

namespace {

// Must match the sampler name declared in CUSTOM_FRAGMENT_HEADER, since the location is looked up
// by this string after linking.
constexpr const char* kUniformMask = "u_mask";
// Opacity runs 0..255; the colour helper takes it as 0..1.
constexpr float kOpacityScale = 255.0f;
// From this index on, programs read the second coordinates (attribute 3, the extended quad).
constexpr int kFirstExtendedProgram = 2;

// The system's own vertex stage of programs 2 to 8: the standard one plus the second coordinates.
const char* const kMaskVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec2 a_texCoord2;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord2;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_texCoord2;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_texCoord2 = a_texCoord2;
}
)";

// Declarations every fragment stage opens with (a macro, so that it joins each raw text at compile time).
#define CUSTOM_FRAGMENT_HEADER            \
    "#ifdef GL_ES\n"                      \
    "precision lowp float;\n"             \
    "varying mediump vec2 v_texCoord;\n"  \
    "varying mediump vec2 v_texCoord2;\n" \
    "#else\n"                             \
    "varying vec2 v_texCoord;\n"          \
    "varying vec2 v_texCoord2;\n"         \
    "#endif\n"                            \
    "varying vec4 v_fragmentColor;\n"     \
    "uniform sampler2D u_texture;\n"      \
    "uniform sampler2D u_mask;\n"

// Tint: the vertex colour over the texel by the colour's alpha times the texel's.
const char* const kFragmentTint = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float rate = v_fragmentColor.a * texel.a;
    gl_FragColor = vec4(texel.rgb * (1.0 - rate) + v_fragmentColor.rgb * rate, texel.a);
}
)";

// The mask at the first coordinates.
const char* const kFragmentMaskFirst = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord);
}
)";

// All four mask channels multiply in, so a coloured mask tints the picture as well as shaping it.
const char* const kFragmentMask = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord2);
}
)";

// Only the alpha is masked and the vertex colour is not read, so the sprite's colour and opacity
// have no effect here. A texel alpha of 0.8 under a mask alpha of 0.5 gives 0.4, with the texel's
// rgb unchanged.
const char* const kFragmentMaskAlphaOnly = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(texel.rgb, texel.a * texture2D(u_mask, v_texCoord2).a);
}
)";

// The mask's alpha scales colour and alpha alike, which keeps premultiplied texels consistent. The
// vertex colour is not read, so tint and opacity do nothing with this program.
const char* const kFragmentCut = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord2).a;
}
)";

// The same cut, but the sprite's colour and opacity take part through the vertex colour.
const char* const kFragmentColorCut = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord2).a;
}
)";

// The picture comes from the mask unit, the shape from the sprite's own texture.
const char* const kFragmentMaskPicture = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_mask, v_texCoord2) * texture2D(u_texture, v_texCoord).a;
}
)";

// The cut comes before the tint, so the tint rate falls with the mask as well. With colour alpha
// 1, texel alpha 1 and mask alpha 0.5 the pixel's alpha is 0.5 and the rate 0.5: half cut picture,
// half tint colour.
const char* const kFragmentMaskedTint = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    vec4 pixel = texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord2).a;
    float rate = v_fragmentColor.a * pixel.a;
    gl_FragColor = vec4(pixel.rgb * (1.0 - rate) + v_fragmentColor.rgb * rate, pixel.a);
}
)";

// The vertex red is the threshold the mask's alpha must pass.
const char* const kFragmentThreshold = CUSTOM_FRAGMENT_HEADER R"(
void main() {
    float maskAlpha = texture2D(u_mask, v_texCoord2).a;
    float a = maskAlpha > v_fragmentColor.r ? maskAlpha : 0.0;
    gl_FragColor = texture2D(u_texture, v_texCoord) * a;
}
)";

#undef CUSTOM_FRAGMENT_HEADER

// Built programs (retained) and failed marks, one per entry of gShaderSet.
eng::GLProgram* gShaderPrograms[CCCustomSprite::kShaderCount] = {};
// Without this mark a broken entry would be compiled again on every request, because its program
// slot stays null.
bool gShaderFailed[CCCustomSprite::kShaderCount] = {};

// Indices arrive unchecked from callers, and the by-tag helpers pass raw node tags, so this test
// guards both table arrays.
bool IsTableIndex(int index) {
    return index >= 0 && index < CCCustomSprite::kShaderCount;
}

// The entry stays empty and is never built again.
void FailEntry(int index, eng::GLProgram* program) {
    // Gives up the reference from `new`. The program has not been stored in gShaderPrograms at
    // this point, so no table slot is left pointing at it.
    program->release();
    gShaderFailed[index] = true;
}

// The second coordinates are left out on purpose: setTextureCoords2f writes them once, and they
// must survive the copy made at each draw.
void SetCorner(ccV3F_C4B_T2F_T2F& corner, const eng::QuadVertex& from) {
    corner.vertices = from.vertices;
    corner.colors = from.colors;
    corner.texCoords = from.texCoords;
}

// Runs `apply` on each direct child that is a custom sprite and not kept out by its tag.
template <class Apply>
void ForEachShaderChild(eng::Node* node, Apply apply) {
    // A null node is accepted and does nothing. Grandchildren are not visited, and children of
    // other node types fail the cast and are skipped.
    if (node == nullptr) return;
    for (eng::Node* child : node->getChildren()) {
        if (child->getTag() == CCCustomSprite::kTagIgnoreShader) continue;
        if (auto* sprite = dynamic_cast<CCCustomSprite*>(child)) apply(sprite);
    }
}

}  // namespace

// The position in this list is the shader index. The first two entries use the vertex stage
// without second coordinates, which has to agree with kFirstExtendedProgram: moving an entry
// across that border would make draw feed it the wrong attributes.
tCustomShaderSource gShaderSet[CCCustomSprite::kShaderCount] = {
    {eng::ShaderCache::kPositionTextureColorVertex, kFragmentTint},
    {eng::ShaderCache::kPositionTextureColorVertex, kFragmentMaskFirst},
    {kMaskVertex, kFragmentMask},
    {kMaskVertex, kFragmentMaskAlphaOnly},
    {kMaskVertex, kFragmentCut},
    {kMaskVertex, kFragmentColorCut},
    {kMaskVertex, kFragmentMaskPicture},
    {kMaskVertex, kFragmentMaskedTint},
    {kMaskVertex, kFragmentThreshold},
};

// Shared by all sprites because the enabled attribute arrays belong to the GL context, not to one
// sprite.
bool CCCustomSprite::s_bVertexAttribTexCoords2 = false;

// Runs at each extended draw, so the copy follows the engine quad as it stands at that moment.
void _ccV3F_C4B_T2F_T2F_Quad::Set(const eng::Quad& quad) {
    SetCorner(tl, quad.tl);
    SetCorner(bl, quad.bl);
    SetCorner(tr, quad.tr);
    SetCorner(br, quad.br);
}

// Setup has to follow a successful init, because it records the program that init chose.
CCCustomSprite* CCCustomSprite::create() {
    CCCustomSprite* sprite =
        eng::MakeInitialized<CCCustomSprite>([](CCCustomSprite* s) { return s->init(); });
    if (sprite) sprite->Setup();
    return sprite;
}

// A null name and an unreadable picture end the same way: a log entry and a null result.
CCCustomSprite* CCCustomSprite::create(const char* file) {
    eng::Texture2D* texture = file ? eng::TextureCache::instance().addImage(file) : nullptr;
    if (texture == nullptr) {
        eng::LogError("CCCustomSprite: picture \"%s\" cannot be read", file ? file : "(null)");
        return nullptr;
    }
    return createWithTexture(texture);
}

// The rectangle spans the whole texture, unrotated; without a texture it keeps its default value.
CCCustomSprite* CCCustomSprite::createWithTexture(eng::Texture2D* texture) {
    eng::Rect rect;
    if (texture) rect.size = texture->getContentSize();
    CCCustomSprite* sprite = eng::MakeInitialized<CCCustomSprite>(
        [&](CCCustomSprite* s) { return s->initWithTexture(texture, rect, false); });
    if (sprite) sprite->Setup();
    return sprite;
}

// The clone passes through createWithTexture, so it gets its own default program reference and its
// own place in the cache instead of sharing the source's.
CCCustomSprite* CCCustomSprite::createClone(CCCustomSprite* source) {
    if (source == nullptr) {
        eng::LogError("CCCustomSprite: clone of no sprite");
        return nullptr;
    }
    CCCustomSprite* clone = createWithTexture(source->getTexture());
    if (clone == nullptr) return nullptr;
    // Replaces the whole-texture rectangle set by createWithTexture with the source's own frame,
    // which matters when the source shows one part of an atlas.
    clone->setTextureRect(source->getTextureRect(), source->isTextureRectRotated(), source->getContentSize());
    clone->setScaleX(source->getScaleX());
    clone->setScaleY(source->getScaleY());
    clone->setFlipX(source->isFlipX());
    clone->setFlipY(source->isFlipY());
    clone->setRotation(source->getRotation());
    clone->setAnchorPoint(source->getAnchorPoint());
    clone->setPosition(source->getPosition());
    return clone;
}

// The default program is retained because setShaderIndex later replaces the sprite's current
// program and must still be able to return to this one.
void CCCustomSprite::Setup() {
    mDefaultProgram = mProgram;
    if (mDefaultProgram) mDefaultProgram->retain();
    CCCustomSpriteCache* cache = CCCustomSpriteCache::mpInstance;
    if (cache == nullptr) {
        eng::LogError(
            "CCCustomSprite: no custom sprite cache; the sprite keeps its program on a return to the "
            "foreground");
        // Keeps the destructor from removing a sprite that never joined, even if a cache has been
        // made in the meantime.
        mRegistered = false;
        return;
    }
    // The cache does not own its sprites, so the destructor has to take this entry out again.
    cache->Regist(this);
}

// Both conditions are needed: the sprite may never have joined, and the cache may no longer exist.
CCCustomSprite::~CCCustomSprite() {
    if (mRegistered && CCCustomSpriteCache::mpInstance) CCCustomSpriteCache::mpInstance->Remove(this);
    if (mDefaultProgram) mDefaultProgram->release();
}

// Without a custom index the engine draws the sprite as usual. Otherwise the order is program,
// uniforms, blend and textures, attribute pointers, then the draw call.
void CCCustomSprite::draw() {
    if (mShaderIndex < 0) {
        eng::Sprite::draw();
        return;
    }
    eng::GLProgram* program = getShaderProgram();
    if (!program) return;
    // Every custom program places the quad as the standard one does: one off screen shades nothing.
    if (!eng::QuadDrawer::countQuad(mQuad, eng::RenderState::instance().getModelViewProjection())) return;
    // The program must be current before its uniforms are written, since GL uniform calls act on
    // the program in use.
    program->use();
    program->setUniformsForBuiltins();
    eng::GLStateCache& cache = eng::GLStateCache::instance();
    cache.blendFunc(mBlendFunc.src, mBlendFunc.dst);
    cache.bindTexture2D(mTexture ? mTexture->getName() : 0);
    // Bound even when there is no mask, so that a mask left on the unit by an earlier sprite is
    // not sampled by this one.
    cache.bindTexture2DN(kMaskTextureUnit, mMaskTexture ? mMaskTexture->getName() : 0);
    eng::Renderer* renderer = eng::Renderer::get();
    if (mShaderIndex < kFirstExtendedProgram) {
        eng::QuadDrawer::setQuadAttributes(&mQuad.tl);
    } else {
        cache.enableVertexAttribs(eng::GLStateCache::kVertexAttribFlagPosColorTex);
        cache.setVertexAttribEnabled(eng::GLProgram::kVertexAttribTexCoords2, true);
        s_bVertexAttribTexCoords2 = true;
        // The copy must come before the draw call, because the pointers set below address mExtQuad
        // and not mQuad.
        mExtQuad.Set(mQuad);
        constexpr GLsizei kStride = sizeof(ccV3F_C4B_T2F_T2F);
        const auto* base = reinterpret_cast<const uint8_t*>(&mExtQuad.tl);
        renderer->vertexAttribPointer(eng::GLProgram::kVertexAttribPosition, 3, GL_FLOAT, false, kStride,
                                      base + offsetof(ccV3F_C4B_T2F_T2F, vertices));
        // Passed as normalised bytes, so 255 reaches the shader as 1.0 and 51 as 0.2.
        renderer->vertexAttribPointer(eng::GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, true, kStride,
                                      base + offsetof(ccV3F_C4B_T2F_T2F, colors));
        renderer->vertexAttribPointer(eng::GLProgram::kVertexAttribTexCoords, 2, GL_FLOAT, false, kStride,
                                      base + offsetof(ccV3F_C4B_T2F_T2F, texCoords));
        renderer->vertexAttribPointer(eng::GLProgram::kVertexAttribTexCoords2, 2, GL_FLOAT, false, kStride,
                                      base + offsetof(ccV3F_C4B_T2F_T2F, texCoords2));
    }
    // The strip takes the corners in memory order, top-left, bottom-left, top-right, bottom-right,
    // and forms two triangles that share the bottom-left to top-right diagonal.
    renderer->drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Left on, the array would point later draws of other programs at this sprite's quad.
    if (s_bVertexAttribTexCoords2) {
        cache.setVertexAttribEnabled(eng::GLProgram::kVertexAttribTexCoords2, false);
        s_bVertexAttribTexCoords2 = false;
    }
}

// The index is stored only together with a program that was really obtained, so draw can choose
// the vertex layout from it. The first request for an entry compiles and links it here.
void CCCustomSprite::setShaderIndex(int index) {
    if (index == mShaderIndex) return;
    if (index >= 0) {
        if (eng::GLProgram* program = getCustomShaderProgram(index)) {
            setShaderProgram(program);
            mShaderIndex = index;
            return;
        }
    }
    // Reached for negative indices, for indices outside the table and for entries that failed.
    // Index 9, for example, yields no program, and the sprite ends at -1.
    setShaderProgram(mDefaultProgram);
    mShaderIndex = kShaderIndexNone;
}

// Mask and coordinates are applied even if the index was already current or fell back to -1, so
// the call can also be used to refresh them alone.
void CCCustomSprite::setShaderIndex(int index, eng::Texture2D* mask, const eng::Rect& clipRect, bool flag) {
    setShaderIndex(index);
    setMaskTexture(mask);
    setTextureCoords2fFromClipRect(clipRect, flag);
}

// For origin (0.25, 0.5) and size (0.5, 0.25) the top-left corner gets (0.25, 0.5) and the
// bottom-right (0.75, 0.75).
void CCCustomSprite::setTextureCoords2f(const eng::Rect& normalised) {
    const float minX = normalised.getMinX();
    const float minY = normalised.getMinY();
    const float maxX = normalised.getMaxX();
    const float maxY = normalised.getMaxY();
    mExtQuad.tl.texCoords2 = {minX, minY};
    mExtQuad.bl.texCoords2 = {minX, maxY};
    mExtQuad.tr.texCoords2 = {maxX, minY};
    mExtQuad.br.texCoords2 = {maxX, maxY};
}

// The bounding box is read at the time of the call. A sprite that moves or scales afterwards keeps
// its old mask coordinates until this is called again.
void CCCustomSprite::setTextureCoords2fFromClipRect(const eng::Rect& clipRect, bool flag) {
    setTextureCoords2f(calcSpriteMaskRect(clipRect, this, flag));
}

void CCCustomSprite::setTextureCoords2fFromClipRect(const eng::Rect& clipRect, const eng::Rect& subRect,
                                                    bool flag) {
    setTextureCoords2f(calcSpriteMaskRect(clipRect, subRect, this, flag));
}

eng::Rect CCCustomSprite::calcSpriteMaskRect(const eng::Rect& clipRect, const eng::Node* sprite, bool flag) {
    const float width = clipRect.size.width;
    const float height = clipRect.size.height;
    // Both sizes are divisors below, so an empty clip has to be turned away first.
    if (sprite == nullptr || width == 0.0f || height == 0.0f) {
        eng::LogError("CCCustomSprite: no mask coordinates for %s",
                      sprite ? "an empty clip rectangle" : "no sprite");
        return eng::Rect();
    }
    // Example: clip origin (100, 100), size (200, 100), and a box from (150, 120) to (200, 160).
    // Then left is 50 / 200 = 0.25 and right is 100 / 200 = 0.5. Nothing is clamped, so a sprite
    // reaching past the clip gets values below 0 or above 1.
    const eng::Rect box = sprite->boundingBox();
    const float left = (box.getMinX() - clipRect.getMinX()) / width;
    const float right = (box.getMaxX() - clipRect.getMinX()) / width;
    float top = 0.0f;
    float bottom = 0.0f;
    // In the same example, measuring up from the bottom gives top 0.6 and bottom 0.2, hence a
    // height of -0.4. Measuring down from the top gives top 0.4 and bottom 0.8, hence a height of
    // 0.4.
    if (flag) {
        top = (box.getMaxY() - clipRect.getMinY()) / height;
        bottom = (box.getMinY() - clipRect.getMinY()) / height;
    } else {
        top = (clipRect.getMaxY() - box.getMaxY()) / height;
        bottom = (clipRect.getMaxY() - box.getMinY()) / height;
    }
    return eng::Rect(left, top, right - left, bottom - top);
}

// Scales the plain result into the sub-rectangle. A result of (0.25, 0.4, 0.25, 0.4) in a
// sub-rectangle (0.5, 0, 0.5, 0.5) becomes (0.625, 0.2, 0.125, 0.2). After a failure the zero
// rectangle maps all corners to the sub-rectangle's origin.
eng::Rect CCCustomSprite::calcSpriteMaskRect(const eng::Rect& clipRect, const eng::Rect& subRect,
                                             const eng::Node* sprite, bool flag) {
    const eng::Rect r = calcSpriteMaskRect(clipRect, sprite, flag);
    return eng::Rect(subRect.origin.x + r.origin.x * subRect.size.width,
                     subRect.origin.y + r.origin.y * subRect.size.height, r.size.width * subRect.size.width,
                     r.size.height * subRect.size.height);
}

// Returns a pointer owned by the table; the caller gets no reference of its own. A build also
// changes the program in use, which draw allows for by calling use() itself.
eng::GLProgram* CCCustomSprite::getCustomShaderProgram(int index) {
    if (!IsTableIndex(index)) return nullptr;
    if (gShaderPrograms[index]) return gShaderPrograms[index];
    if (gShaderFailed[index]) return nullptr;

    eng::GLProgram* program = new eng::GLProgram();
    if (!program->initWithSources(gShaderSet[index].pVertexSource, gShaderSet[index].pFragmentSource)) {
        FailEntry(index, program);
        return nullptr;
    }
    // Attribute locations take effect only at link time, so they are bound between compiling and
    // linking.
    program->bindAttribLocation(eng::GLProgram::kAttributeNamePosition,
                                eng::GLProgram::kVertexAttribPosition);
    program->bindAttribLocation(eng::GLProgram::kAttributeNameColor, eng::GLProgram::kVertexAttribColor);
    program->bindAttribLocation(eng::GLProgram::kAttributeNameTexCoord,
                                eng::GLProgram::kVertexAttribTexCoords);
    program->bindAttribLocation(eng::GLProgram::kAttributeNameTexCoord2,
                                eng::GLProgram::kVertexAttribTexCoords2);
    // An error left by earlier GL work must not be read as this program's.
    eng::Renderer::get()->takeError();
    if (!program->link()) {
        FailEntry(index, program);
        return nullptr;
    }
    program->updateUniforms();
    // A sampler uniform is written to the current program, so it has to be in use. The value stays
    // with the program, which is why it is set once here and not at each draw.
    program->use();
    program->setUniformLocationWith1i(program->getUniformLocation(kUniformMask), kMaskTextureUnit);
    // Stored only after every step has succeeded; the table keeps the reference from `new`.
    gShaderPrograms[index] = program;
    return program;
}

// The index is deliberately left in place, because resetShaderIndex reads it to find the program
// to apply again.
void CCCustomSprite::preResetShaderIndex() {
    if (mShaderIndex != kShaderIndexNone) setShaderProgram(mDefaultProgram);
}

void CCCustomSprite::resetShaderIndex() {
    const int index = mShaderIndex;
    // Differs from every stored index, so that setShaderIndex applies `index` again.
    mShaderIndex = kShaderIndexNone - 1;
    // If the entry could not be rebuilt, this falls back to the default program and -1. A sprite
    // already at -1 has its default program set again.
    setShaderIndex(index);
}

void CCCustomSprite::resetShader() {
    CCCustomSpriteCache* cache = CCCustomSpriteCache::mpInstance;
    if (cache == nullptr) return;
    // All sprites leave before any program is released, and return only after the last one is
    // rebuilt, so that no sprite uses a released program in between.
    for (CCCustomSprite* sprite : cache->GetSprites()) sprite->preResetShaderIndex();
    for (int index = 0; index < kShaderCount; ++index) {
        // Entries that were never built stay empty and are built when first asked for.
        if (gShaderPrograms[index] == nullptr) continue;
        gShaderPrograms[index]->release();
        gShaderPrograms[index] = nullptr;
        gShaderFailed[index] = false;
        getCustomShaderProgram(index);
    }
    for (CCCustomSprite* sprite : cache->GetSprites()) sprite->resetShaderIndex();
}

// Sprites are not visited here and keep their stored index.
void CCCustomSprite::purgeShaderTable() {
    for (int index = 0; index < kShaderCount; ++index) {
        if (gShaderPrograms[index]) gShaderPrograms[index]->release();
        gShaderPrograms[index] = nullptr;
        gShaderFailed[index] = false;
    }
}

// Sprites made before this call stay unregistered, since Setup looks for the cache only once.
void CCCustomSprite::createShaderCache() {
    CCCustomSpriteCache::Create();
}

void CCCustomSprite::setColorChild(eng::Node* node, const eng::Color3B& color, float alpha) {
    // Held within 0..1: a float outside the byte's range has no defined conversion.
    const float held = std::clamp(alpha, 0.0f, 1.0f);
    // The fraction is cut off: an alpha of 0.5 gives 127.5 and so 127.
    const auto opacity = static_cast<uint8_t>(held * kOpacityScale);
    ForEachShaderChild(node, [&](CCCustomSprite* sprite) {
        sprite->setColor(color);
        sprite->setOpacity(opacity);
    });
}

// The clip rectangle is in the space of `node`, the parent of these children. Each child computes
// coordinates from its own box, so together they show one continuous mask.
void CCCustomSprite::setShaderChild(eng::Node* node, int index, eng::Texture2D* mask,
                                    const eng::Rect& clipRect, bool flag) {
    ForEachShaderChild(node,
                       [&](CCCustomSprite* sprite) { sprite->setShaderIndex(index, mask, clipRect, flag); });
}

void CCCustomSprite::setShaderChild(eng::Node* node, int index, eng::Texture2D* mask,
                                    const eng::Rect& clipRect, const eng::Rect& subRect, bool flag) {
    // Done in three steps because the combined setShaderIndex has no form with a sub-rectangle.
    ForEachShaderChild(node, [&](CCCustomSprite* sprite) {
        sprite->setShaderIndex(index);
        sprite->setMaskTexture(mask);
        sprite->setTextureCoords2fFromClipRect(clipRect, subRect, flag);
    });
}

// A child tagged 3 gets program 3; a negative tag or one of 9 and above leaves it on its default
// program.
void CCCustomSprite::setShaderChildByTag(eng::Node* node, eng::Texture2D* mask, const eng::Rect& clipRect,
                                         bool flag) {
    ForEachShaderChild(node, [&](CCCustomSprite* sprite) {
        sprite->setShaderIndex(sprite->getTag(), mask, clipRect, flag);
    });
}

void CCCustomSprite::setShaderChildByTag(eng::Node* node, eng::Texture2D* mask, const eng::Rect& clipRect,
                                         const eng::Rect& subRect, bool flag) {
    ForEachShaderChild(node, [&](CCCustomSprite* sprite) {
        sprite->setShaderIndex(sprite->getTag());
        sprite->setMaskTexture(mask);
        sprite->setTextureCoords2fFromClipRect(clipRect, subRect, flag);
    });
}

// Second coordinates from an earlier call are kept. This form suits index 0 or -1, where the mask
// is not sampled.
void CCCustomSprite::setShaderChild(eng::Node* node, int index) {
    ForEachShaderChild(node, [&](CCCustomSprite* sprite) {
        sprite->setShaderIndex(index);
        sprite->setMaskTexture(nullptr);
    });
}
