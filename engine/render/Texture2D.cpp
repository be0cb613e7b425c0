/*
 * Owns one GL texture name and keeps what the CPU knows about its pixels in step with each upload.
 * A name is valid only in the context generation it was created in, so the methods compare
 * generations before they use or delete it. A whole upload classifies the texels, while a partial
 * update or outside drawing discards that knowledge; each of these also takes a new content
 * serial.
 */
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"

namespace eng {

namespace {

// One counter serves all textures, which is what keeps serials distinct between them. The first
// value given out is 1, so 0 marks a texture that never had contents.
uint64_t NextContentSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

Texture2D::~Texture2D() {
    deleteName();
}

void Texture2D::deleteName() {
    // A name from an older context is gone already and may now stand for someone else's texture.
    if (mName != 0 && mGeneration == Renderer::getContextGeneration())
        GLStateCache::instance().deleteTexture(mName);
    mName = 0;
}

bool Texture2D::initWithImage(const Image& image) {
    if (image.isEmpty()) {
        LogError("Texture2D: empty image");
        return false;
    }
    return initWithData(image.getPixels().data(), image.getWidth(), image.getHeight(),
                        image.isPremultiplied());
}

bool Texture2D::initWithData(const void* rgba, int width, int height, bool premultiplied) {
    // Tested before the old name is deleted, so a refused size leaves an existing texture usable.
    if (width <= 0 || height <= 0) {
        LogError("Texture2D: bad size %d x %d", width, height);
        return false;
    }
    deleteName();
    Renderer* renderer = Renderer::get();
    mName = renderer->createTexture();
    mGeneration = Renderer::getContextGeneration();
    mPixelsWide = width;
    mPixelsHigh = height;
    mContentSize = Size(static_cast<float>(width), static_cast<float>(height));
    mPremultiplied = premultiplied;
    // Needs the pixel sizes set above, since they give the number of texels to read.
    classifyTexels(rgba);
    mContentSerial = NextContentSerial();
    renderer->texImage2D(mName, width, height, rgba);
    renderer->texParameters(mName, mParams.minFilter, mParams.magFilter, mParams.wrapS, mParams.wrapT);
    return true;
}

bool Texture2D::updateData(int x, int y, int width, int height, const void* rgba) {
    // getName() is 0 for a texture never uploaded and for one from an older context, so both are
    // refused. A rectangle that ends exactly at the edge fits: x = 48 with width 16 in a 64-wide
    // texture.
    if (getName() == 0 || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > mPixelsWide ||
        y + height > mPixelsHigh) {
        LogError("Texture2D: update (%d, %d, %d, %d) outside %s", x, y, width, height, describe().c_str());
        return false;
    }
    Renderer::get()->texSubImage2D(mName, x, y, width, height, rgba);
    // Only the replaced rectangle was seen here, so nothing can be said about the whole picture
    // any more.
    mAllZero = mAllAlphaZero = mOpaque = false;
    mContentSerial = NextContentSerial();
    return true;
}

void Texture2D::forgetTexels() {
    mAllZero = mAllAlphaZero = mOpaque = false;
    mContentSerial = NextContentSerial();
}

void Texture2D::setTexParameters(const TexParams& params) {
    mParams = params;
    // Without a current name the parameters are just stored, and initWithData() applies them at
    // the next upload.
    if (getName() != 0) {
        Renderer::get()->texParameters(mName, params.minFilter, params.magFilter, params.wrapS, params.wrapT);
    }
}

void Texture2D::setAntiAliasTexParameters() {
    TexParams params = mParams;
    params.minFilter = params.magFilter = GL_LINEAR;
    setTexParameters(params);
}

void Texture2D::setAliasTexParameters() {
    TexParams params = mParams;
    params.minFilter = params.magFilter = GL_NEAREST;
    setTexParameters(params);
}

void Texture2D::classifyTexels(const void* rgba) {
    mAllZero = mAllAlphaZero = mOpaque = false;
    // Null pixels mean undefined contents, so all three flags stay false.
    if (!rgba) return;
    const auto* texel = static_cast<const uint8_t*>(rgba);
    const size_t count = static_cast<size_t>(mPixelsWide) * static_cast<size_t>(mPixelsHigh);
    bool allZero = true;
    bool alphaZero = true;
    bool opaque = true;
    // Stops once the alphas are neither all 0 nor all 255, as no flag can hold after that. A first
    // texel with alpha 128 ends the scan at once; alpha 0 followed by 255 ends it after two.
    for (size_t i = 0; i < count && (alphaZero || opaque); ++i, texel += 4) {
        const uint8_t alpha = texel[3];
        alphaZero = alphaZero && alpha == 0;
        allZero = allZero && alpha == 0 && texel[0] == 0 && texel[1] == 0 && texel[2] == 0;
        opaque = opaque && alpha == 255;
    }
    mAllZero = allZero && alphaZero;
    mAllAlphaZero = alphaZero;
    mOpaque = opaque;
}

// Gives 0 once the context has been replaced, though mName still holds the old number; describe()
// prints that stored number.
GLuint Texture2D::getName() const {
    return mGeneration == Renderer::getContextGeneration() ? mName : 0;
}

std::string Texture2D::describe() const {
    return std::to_string(mPixelsWide) + " x " + std::to_string(mPixelsHigh) + ", name " +
           std::to_string(mName);
}

}  // namespace eng
