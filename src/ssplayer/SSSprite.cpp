/*
 * Draws sprites through a GLSL colour-blend program and manages the process-wide table of those
 * programs. Enabling a sprite looks its index up in gSSShaderTable, where getCustomShaderProgram
 * builds the entry on first use; from then on draw() takes the blend path instead of the engine's
 * and sends the sprite's own selector and alpha. A rebuild runs in a fixed order: registered
 * sprites step back to their default program, built entries are replaced, and the sprites that
 * were blending switch over again.
 */
#include "ssplayer/SSSprite.h"

#include <algorithm>

#include "app/CAppDelegate.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kUniformSelector = "u_selector";
constexpr const char* kUniformAlpha = "u_alpha";
// Opacity runs 0..255; `u_alpha` takes it as 0..1.
constexpr float kOpacityScale = 255.0f;

// pixel = texel; rate = vertex alpha; blend = vertex colour x rate. Mix and multiply fade the texel by
// the rate first; subtract adds the negated blend; multiply adds texel x blend. The texel keeps its alpha,
// then every channel takes the overall alpha.
const char* const kBlendFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform int u_selector;
uniform float u_alpha;
void main() {
    vec4 pixel = texture2D(u_texture, v_texCoord);
    float rate = v_fragmentColor.a;
    vec4 blend = v_fragmentColor * rate;
    vec4 signedBlend = u_selector == 3 ? -blend : blend;
    vec4 color = u_selector <= 1 ? pixel * (1.0 - rate) : pixel;
    color += u_selector == 1 ? pixel * blend : signedBlend;
    pixel.rgb = color.rgb;
    pixel *= u_alpha;
    gl_FragColor = pixel;
}
)";

bool IsTableIndex(int index) {
    return index >= 0 && index < SSSprite::kShaderCount;
}

// The entry stays empty and is never built again.
void FailEntry(tSSShaderEntry& entry, eng::GLProgram* program) {
    // Drops the reference that new gave; the table has not stored the program yet, so pProgram is
    // still null here.
    program->release();
    entry.bFailed = true;
}

}  // namespace

tSSShaderEntry gSSShaderTable[SSSprite::kShaderCount] = {
    {nullptr, false, kBlendFragment},
    {nullptr, false, kBlendFragment},
    {nullptr, false, kBlendFragment},
    {nullptr, false, kBlendFragment},
};

// -1 is OpenGL's answer for a uniform that does not exist, so it also serves as "no program built
// yet".
GLint SSSprite::ssSelectorLocation = -1;
GLint SSSprite::ssAlphaLocation = -1;

SSSprite* SSSprite::create() {
    SSSprite* sprite = eng::MakeInitialized<SSSprite>([](SSSprite* s) { return s->init(); });
    if (sprite) sprite->Setup(true);
    return sprite;
}

SSSprite* SSSprite::createWithTexture(eng::Texture2D* texture) {
    eng::Rect rect;
    if (texture) rect.size = texture->getContentSize();
    SSSprite* sprite =
        eng::MakeInitialized<SSSprite>([&](SSSprite* s) { return s->initWithTexture(texture, rect, false); });
    if (sprite) sprite->Setup(false);
    return sprite;
}

void SSSprite::Setup(bool regist) {
    // Runs after the init call, once mProgram holds its initial value. The extra reference keeps
    // that program available while a blend program takes its place; null is a valid default and is
    // passed on as such.
    mDefaultProgram = mProgram;
    if (mDefaultProgram) mDefaultProgram->retain();
    if (!regist) return;
    CCCustomSSSpriteCache* cache = CCCustomSSSpriteCache::mpInstance;
    if (cache == nullptr) {
        eng::LogError(
            "SSSprite: no blend sprite cache; the sprite keeps its programs on a return to the "
            "foreground");
        return;
    }
    cache->Regist(this);
    mRegistered = true;
}

SSSprite::~SSSprite() {
    // The cache holds plain pointers, so a registered sprite has to leave before its memory goes.
    if (mRegistered && CCCustomSSSpriteCache::mpInstance) CCCustomSSSpriteCache::mpInstance->Remove(this);
    if (mDefaultProgram) mDefaultProgram->release();
}

void SSSprite::draw() {
    if (!mCustomEnabled) {
        eng::Sprite::draw();
        return;
    }
    eng::GLProgram* program = getShaderProgram();
    if (!program) return;
    // Its programs place the quad as the standard one does: one off screen shades nothing.
    if (!eng::QuadDrawer::countQuad(mQuad, eng::RenderState::instance().getModelViewProjection())) return;
    program->use();
    program->setUniformsForBuiltins();
    eng::GLStateCache& cache = eng::GLStateCache::instance();
    cache.blendFunc(mBlendFunc.src, mBlendFunc.dst);
    cache.bindTexture2D(mTexture ? mTexture->getName() : 0);
    // Uniform values belong to the program, which other sprites share, so both are sent on each
    // draw. With selector 1, rate 0.5, texel 0.8 and vertex colour 0.4, blend is 0.2 and the
    // channel becomes 0.8 x 0.5 + 0.8 x 0.2 = 0.56, then times the alpha.
    program->setUniformLocationWith1i(ssSelectorLocation, mColorBlendType);
    program->setUniformLocationWith1f(ssAlphaLocation, mAlpha);
    eng::QuadDrawer::setQuadAttributes(&mQuad.tl);
    eng::Renderer::get()->drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void SSSprite::setOpacity(uint8_t opacity) {
    eng::Sprite::setOpacity(opacity);
    mAlpha = static_cast<float>(opacity) / kOpacityScale;
}

void SSSprite::setVertexRect(const eng::Rect& rect) {
    const float scale = eng::Director::instance().getContentScaleFactor();
    // At a scale factor of 2, a rect at (10, 20) sized 30 x 40 becomes one at (20, 40) sized 60 x
    // 80.
    eng::Sprite::setVertexRect(eng::Rect(rect.origin.x * scale, rect.origin.y * scale,
                                         rect.size.width * scale, rect.size.height * scale));
}

void SSSprite::changeShaderProgram(bool enable) {
    // A sprite that is already enabled returns here even if its shader index has changed; it has
    // to be switched off and on again to pick up the new entry.
    if (enable == mCustomEnabled) return;
    if (enable) {
        if (eng::GLProgram* program = getCustomShaderProgram(mShaderIndex)) {
            setShaderProgram(program);
            mCustomEnabled = true;
            return;
        }
    }
    // Reached when switching off and also when the program could not be had. The flag ends up
    // false in both cases, so draw() goes back to the engine's path.
    setShaderProgram(mDefaultProgram);
    mCustomEnabled = false;
}

eng::GLProgram* SSSprite::getCustomShaderProgram(int index) {
    if (!IsTableIndex(index)) return nullptr;
    tSSShaderEntry& entry = gSSShaderTable[index];
    if (entry.pProgram) return entry.pProgram;
    // Without the mark, each later request would compile and log the same failure again.
    if (entry.bFailed) return nullptr;

    eng::GLProgram* program = new eng::GLProgram();
    if (!program->initWithSources(eng::ShaderCache::kPositionTextureColorVertex, entry.pFragmentSource)) {
        FailEntry(entry, program);
        return nullptr;
    }
    // Attribute locations take effect at the next link, so they must be bound before link(); the
    // quad's vertex pointers rely on these fixed slots.
    program->bindAttribLocation(eng::GLProgram::kAttributeNamePosition,
                                eng::GLProgram::kVertexAttribPosition);
    program->bindAttribLocation(eng::GLProgram::kAttributeNameColor, eng::GLProgram::kVertexAttribColor);
    program->bindAttribLocation(eng::GLProgram::kAttributeNameTexCoord,
                                eng::GLProgram::kVertexAttribTexCoords);
    if (!program->link()) {
        FailEntry(entry, program);
        return nullptr;
    }
    program->updateUniforms();
    // Locations exist only after a successful link. A negative one means the fragment text lacks
    // the uniform or the GLSL compiler dropped it as unused.
    ssSelectorLocation = program->getUniformLocation(kUniformSelector);
    ssAlphaLocation = program->getUniformLocation(kUniformAlpha);
    if (ssSelectorLocation < 0 || ssAlphaLocation < 0) {
        eng::LogError("SSSprite: blend program %d lacks \"%s\" or \"%s\"", index, kUniformSelector,
                      kUniformAlpha);
        FailEntry(entry, program);
        return nullptr;
    }
    // OpenGL writes uniforms to the program in use, hence use() first. The starting values are a
    // plain mix at full alpha.
    program->use();
    program->setUniformLocationWith1i(ssSelectorLocation, kColorBlendMix);
    program->setUniformLocationWith1f(ssAlphaLocation, 1.0f);
    // Stored as the last step, so a non-null entry is a linked program with both uniforms found.
    // The table keeps the reference from new.
    entry.pProgram = program;
    return program;
}

void SSSprite::preResetShader() {
    // Leaves mCustomEnabled set on purpose: resetShader reads it to tell which sprites were
    // blending before the rebuild.
    if (mShaderIndex != kShaderIndexNone && mCustomEnabled) setShaderProgram(mDefaultProgram);
}

void SSSprite::resetShader() {
    if (mShaderIndex == kShaderIndexNone || !mCustomEnabled) return;
    // Cleared first, or changeShaderProgram(true) would see no change and return. If the rebuild
    // failed, the sprite stays on its default program with the flag off.
    mCustomEnabled = false;
    changeShaderProgram(true);
}

void SSSprite::resetShaderST() {
    CCCustomSSSpriteCache* cache = CCCustomSSSpriteCache::mpInstance;
    if (cache == nullptr) return;
    for (SSSprite* sprite : cache->GetSprites()) sprite->preResetShader();
    for (int index = 0; index < kShaderCount; ++index) {
        tSSShaderEntry& entry = gSSShaderTable[index];
        // Entries not built so far wait for their first use, and failed ones keep their mark.
        if (entry.pProgram == nullptr) continue;
        entry.pProgram->release();
        // Must be null before the call below, which otherwise hands back the released program
        // instead of building a new one.
        entry.pProgram = nullptr;
        entry.bFailed = false;
        getCustomShaderProgram(index);
    }
    for (SSSprite* sprite : cache->GetSprites()) sprite->resetShader();
}

void SSSprite::purgeShaderTable() {
    // Sprites are not visited here, unlike in resetShaderST; the next getCustomShaderProgram call
    // builds from scratch and sets the two locations again.
    for (tSSShaderEntry& entry : gSSShaderTable) {
        if (entry.pProgram) entry.pProgram->release();
        entry.pProgram = nullptr;
        entry.bFailed = false;
    }
    ssSelectorLocation = -1;
    ssAlphaLocation = -1;
}

void SSSpriteBridge::initWithTexture(eng::Texture2D* texture) {
    mSprite = SSSprite::createWithTexture(texture);
}

void SSSpriteBridge::changeShaderProgram(bool enable, int index) {
    if (mSprite == nullptr) return;
    // The index goes first because enabling reads it.
    mSprite->setShaderIndex(index);
    mSprite->changeShaderProgram(enable);
}

void SSSpriteBridge::setColorBlendFunc(int type) {
    if (mSprite) mSprite->setColorBlendFunc(type);
}
