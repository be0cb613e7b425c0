/*
 * Redirects drawing into a texture through a frame buffer of its own. begin() remembers the bound
 * frame buffer, binds its own, then pushes a render target and an identity matrix; end() takes all
 * of them back, so pairs on different textures must nest. The frame buffer belongs to the context
 * generation it was made in: after a context loss begin() refuses until recreate() has made a new
 * one.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace eng {

RenderTexture::~RenderTexture() {
    // Ended before the deletion, because end() rebinds the earlier frame buffer and pops the
    // matrix and target that begin() pushed.
    if (mDrawing) end();
    deleteFramebuffer();
    if (mTexture) mTexture->release();
}

RenderTexture* RenderTexture::create(int width, int height) {
    return MakeInitialized<RenderTexture>(
        [&](RenderTexture* texture) { return texture->initWithSize(width, height); });
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        LogError("RenderTexture: bad size %d x %d", width, height);
        return false;
    }
    mWidth = width;
    mHeight = height;
    return recreate(nullptr);
}

// Serves first creation and rebuilding alike. The Texture2D object is kept between calls, so
// pointers from getTexture() stay valid.
bool RenderTexture::recreate(const uint8_t* rgba) {
    if (mDrawing) end();
    deleteFramebuffer();
    if (!mTexture) mTexture = new Texture2D();
    std::vector<uint8_t> transparent;
    if (!rgba) {
        // Null data would leave the texels undefined, so zeros are supplied, 4 bytes a pixel: 4 x
        // 2 pixels take 32. The cast widens the product before it can overflow an int.
        transparent.assign(static_cast<size_t>(mWidth) * mHeight * 4, 0);
        rgba = transparent.data();
    }
    if (!mTexture->initWithData(rgba, mWidth, mHeight, true)) return false;
    return makeFramebuffer();
}

bool RenderTexture::makeFramebuffer() {
    mFramebuffer = Renderer::get()->createFramebuffer(mTexture->getName());
    mTexture->forgetTexels();
    mGeneration = Renderer::getContextGeneration();
    if (mFramebuffer == 0) {
        LogError("RenderTexture: no frame buffer for %d x %d", mWidth, mHeight);
        return false;
    }
    return true;
}

void RenderTexture::deleteFramebuffer() {
    // A name from an older context is already gone, and the same number may now belong to another
    // frame buffer, so it is merely forgotten.
    if (mFramebuffer != 0 && mGeneration == Renderer::getContextGeneration()) {
        Renderer::get()->deleteFramebuffer(mFramebuffer);
    }
    mFramebuffer = 0;
}

void RenderTexture::begin() {
    if (mDrawing) {
        LogError("RenderTexture: begin while already drawing into it");
        return;
    }
    if (mFramebuffer == 0 || mGeneration != Renderer::getContextGeneration()) {
        LogError("RenderTexture: begin without a frame buffer (context lost?)");
        return;
    }
    Renderer* renderer = Renderer::get();
    mPreviousFramebuffer = renderer->getBoundFramebuffer();
    renderer->bindFramebuffer(mFramebuffer);
    RenderTarget target;
    target.projection = Mat4::makeOrthographic(0.0f, static_cast<float>(mWidth), 0.0f,
                                               static_cast<float>(mHeight), -1024.0f, 1024.0f);
    target.viewportWidth = mWidth;
    target.viewportHeight = mHeight;
    // The new target starts with its scissor off, so a clip active on the enclosing target does
    // not cut into this texture.
    RenderState::instance().pushTarget(target);
    MatrixStack& stack = Director::instance().getMatrixStack();
    stack.push();
    stack.loadIdentity();
    mDrawing = true;
}

void RenderTexture::beginWithClear(float red, float green, float blue, float alpha) {
    begin();
    // After a begin() refused for want of a frame buffer, a clear would wipe whichever target is
    // bound.
    if (mDrawing) Renderer::get()->clear(red, green, blue, alpha);
}

void RenderTexture::end() {
    if (!mDrawing) {
        LogError("RenderTexture: end without begin");
        return;
    }
    mDrawing = false;
    // get() draws the quads still held back, which must happen while this texture is bound or they
    // would land in the earlier target.
    Renderer* renderer = Renderer::get();
    renderer->finish();
    Director::instance().getMatrixStack().pop();
    renderer->bindFramebuffer(mPreviousFramebuffer);
    RenderState::instance().popTarget();
}

void RenderTexture::clear(float red, float green, float blue, float alpha) {
    beginWithClear(red, green, blue, alpha);
    if (mDrawing) end();
}

bool RenderTexture::fits(int x, int y, int width, int height) const {
    // The far edges may touch: at width 100, x 90 with width 10 fits and width 11 does not. Before
    // initWithSize() both sizes are 0 and nothing fits, so uploadPixels() does not reach a null
    // texture.
    return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= mWidth && y + height <= mHeight;
}

bool RenderTexture::readPixels(int x, int y, int width, int height, std::vector<uint8_t>* out) {
    if (!fits(x, y, width, height) || mFramebuffer == 0) {
        LogError("RenderTexture: read (%d, %d, %d, %d) outside %d x %d", x, y, width, height, mWidth,
                 mHeight);
        out->clear();
        return false;
    }
    Renderer* renderer = Renderer::get();
    GLuint previous = renderer->getBoundFramebuffer();
    if (previous != mFramebuffer) renderer->bindFramebuffer(mFramebuffer);
    bool read = renderer->readPixels(x, y, width, height, out);
    // Put back whether or not the read succeeded.
    if (previous != mFramebuffer) renderer->bindFramebuffer(previous);
    return read;
}

bool RenderTexture::uploadPixels(int x, int y, int width, int height, const uint8_t* rgba) {
    if (!fits(x, y, width, height) || !rgba) {
        LogError("RenderTexture: upload (%d, %d, %d, %d) outside %d x %d", x, y, width, height, mWidth,
                 mHeight);
        return false;
    }
    return mTexture->updateData(x, y, width, height, rgba);
}

bool RenderTexture::saveToPng(const std::string& path) {
    std::vector<uint8_t> pixels;
    // Under the null back-end the read fails, so no file is written.
    if (!readPixels(0, 0, mWidth, mHeight, &pixels)) return false;
    Image::flipRows(&pixels, mWidth, mHeight);
    Image image;
    return image.initWithRgba(mWidth, mHeight, std::move(pixels), true) && image.saveToPng(path);
}

}  // namespace eng
