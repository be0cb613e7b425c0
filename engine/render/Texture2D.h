// A GL texture of RGBA8 pixels: pixel size, content size (the part that holds the picture), the
// premultiplied-alpha flag, filtering and wrap parameters (linear and clamp-to-edge by default).
// Rows are uploaded as given: for pictures the top row first, so texture coordinate v = 0 is the top.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace eng {

class Image;

class Texture2D : public Ref {
public:
    struct TexParams {
        GLenum minFilter = GL_LINEAR;
        GLenum magFilter = GL_LINEAR;
        GLenum wrapS = GL_CLAMP_TO_EDGE;
        GLenum wrapT = GL_CLAMP_TO_EDGE;
    };

    Texture2D() = default;
    ~Texture2D() override;

    // Uploads a decoded picture; false when the image is empty.
    bool initWithImage(const Image& image);
    // Uploads width x height RGBA8 pixels (null: contents undefined, as for render targets).
    bool initWithData(const void* rgba, int width, int height, bool premultiplied);
    // Replaces a rectangle of the pixels (glTexSubImage2D); false when it does not fit.
    bool updateData(int x, int y, int width, int height, const void* rgba);

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParams() const { return mParams; }
    // Linear filtering (the default) or nearest filtering, keeping the wrap modes.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    GLuint getName() const;
    int getPixelsWide() const { return mPixelsWide; }
    int getPixelsHigh() const { return mPixelsHigh; }
    // In points; equal to the pixel size (content scale 1 on this platform).
    const Size& getContentSize() const { return mContentSize; }
    bool hasPremultipliedAlpha() const { return mPremultiplied; }
    // The blend function sprites of this texture start with.
    BlendFunc getDefaultBlendFunc() const {
        return mPremultiplied ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
    }
    // From the pixels last uploaded whole (unknown after a partial update or for undefined contents):
    // every texel is (0, 0, 0, 0); every texel's alpha is 0; every texel's alpha is 255. The quad drawer
    // leaves out quads that cannot change a pixel and those hidden under an opaque one.
    bool isAllZero() const { return mAllZero; }
    bool isAllAlphaZero() const { return mAllAlphaZero; }
    bool isOpaque() const { return mOpaque; }
    // Its pixels change where the CPU cannot see them (a frame buffer draws into it): nothing is known.
    void forgetTexels();
    // Changes with every upload, update and forgetTexels, and differs between textures: equal serials
    // mean the same texels.
    uint64_t getContentSerial() const { return mContentSerial; }
    // A short label for logs ("64 x 32, name 3").
    std::string describe() const;

private:
    void deleteName();
    void classifyTexels(const void* rgba);

    GLuint mName = 0;
    uint64_t mGeneration = 0;
    uint64_t mContentSerial = 0;
    int mPixelsWide = 0;
    int mPixelsHigh = 0;
    Size mContentSize;
    bool mPremultiplied = false;
    bool mAllZero = false;
    bool mAllAlphaZero = false;
    bool mOpaque = false;
    TexParams mParams;
};

}  // namespace eng
