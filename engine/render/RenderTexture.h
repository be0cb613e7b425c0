// An off-screen target of exactly width x height pixels at scale 1 (one design unit per pixel, origin
// bottom-left): begin (with or without a clear), draw or visit nodes, end; read a rectangle back
// (glReadPixels, rows bottom first) and upload one (glTexSubImage2D). Its texture's rows are bottom first,
// so a sprite showing it is flipped vertically. It is not a node and has no tag: an owner that names
// its render textures by tag keeps the tag itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderState.h"
#include "engine/render/Texture2D.h"

namespace eng {

class RenderTexture : public Ref {
public:
    RenderTexture() = default;
    ~RenderTexture() override;

    // A new render texture (autoreleased), or null when the frame buffer cannot be made.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    // Draws go into the texture until end(): viewport, projection and scissor of the target, and an
    // identity model-view pushed on the director's matrix stack (popped by end()), so nodes visited
    // inside land at their own positions in texture pixels.
    void begin();
    // begin() and a clear of the whole texture to the colour (0..1 channels).
    void beginWithClear(float red, float green, float blue, float alpha);
    // Back to the target that was current before begin(). Also ends the drawing work (glFinish), so that
    // what was drawn is complete for the reader.
    void end();
    bool isDrawing() const { return mDrawing; }
    // Clears the whole texture outside begin/end.
    void clear(float red, float green, float blue, float alpha);

    // Copies the rectangle (pixels, origin bottom-left) into `out` as RGBA8 rows, bottom row first. Inside
    // begin/end or outside (then it binds its frame buffer for the read). False (logged) when it does not
    // fit or the renderer has no pixels (null).
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>* out);
    // Replaces the rectangle with `rgba` (rows bottom first). False when it does not fit.
    bool uploadPixels(int x, int y, int width, int height, const uint8_t* rgba);
    // The whole texture as a PNG file (top row first, as pictures are stored).
    bool saveToPng(const std::string& path);

    // After a context loss: makes the texture and frame buffer anew and fills them with `rgba`
    // (width x height, rows bottom first; null leaves it cleared to transparent).
    bool recreate(const uint8_t* rgba);

    Texture2D* getTexture() const { return mTexture; }
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }

private:
    bool makeFramebuffer();
    void deleteFramebuffer();
    bool fits(int x, int y, int width, int height) const;

    Texture2D* mTexture = nullptr;
    GLuint mFramebuffer = 0;
    uint64_t mGeneration = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mDrawing = false;
    GLuint mPreviousFramebuffer = 0;
};

}  // namespace eng
