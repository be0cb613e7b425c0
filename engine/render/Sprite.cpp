/*
 * Draws a picture, or a region of a texture, as one quad that is kept ready in mQuad. Setters do
 * the work up front: setTextureRect() places the corners, updateTextureCoords() maps them to the
 * texture and updateColor() fills the vertex colours, so draw() only submits the result. The init
 * functions pass through initWithTexture(), and setDisplayFrame() swaps the picture later by the
 * same steps. The sprite holds a reference to its texture and to a custom program, both released
 * in the destructor.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderState.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

// fx and fy run from 0 to 1 from the picture's left and top edges. The size in rect is that of the
// upright picture, so a rotated region covers height x width in the texture. For origin (100, 50),
// size 40 x 20 and rotated, the top-left corner is at pixel (120, 50), the top-right at (120, 90)
// and the bottom-left at (100, 50).
Tex2F PictureTexCoord(const Rect& rect, bool rotated, float textureWidth, float textureHeight, float fx,
                      float fy) {
    if (textureWidth <= 0.0f || textureHeight <= 0.0f) return {};
    if (!rotated) {
        return {(rect.origin.x + fx * rect.size.width) / textureWidth,
                (rect.origin.y + fy * rect.size.height) / textureHeight};
    }
    // Turned clockwise: the picture's left edge runs along the region's top, from right to left.
    return {(rect.origin.x + (1.0f - fy) * rect.size.height) / textureWidth,
            (rect.origin.y + fx * rect.size.width) / textureHeight};
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (mTexture) mTexture->release();
    if (mProgram) mProgram->release();
}

Sprite* Sprite::create() {
    return MakeInitialized<Sprite>([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::instance().addImage(file);
    // A picture that fails to load still gives a valid sprite; it has no texture, so draw() skips
    // it.
    if (!texture) return create();
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::instance().addImage(file);
    if (!texture) return create();
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Rect rect;
    if (texture) rect.size = texture->getContentSize();
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return MakeInitialized<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    // initWithSpriteFrame() uses the frame unchecked, so a null one, such as an unknown frame name
    // may give, is turned into an empty sprite here.
    return MakeInitialized<Sprite>(
        [&](Sprite* s) { return frame ? s->initWithSpriteFrame(frame) : s->init(); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    mFlipX = mFlipY = false;
    mOffsetPosition = Point();
    for (QuadVertex* v : {&mQuad.tl, &mQuad.bl, &mQuad.tr, &mQuad.br})
        v->colors = Color4B(255, 255, 255, 255);
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // This first pass treats the trimmed region as the whole picture; setDisplayFrame() then puts
    // in the trim offset and the original size.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture != mTexture) {
        // Releasing comes after retaining. With a null texture, the blend function and the
        // premultiply flag keep their last values.
        if (texture) texture->retain();
        if (mTexture) mTexture->release();
        mTexture = texture;
        // A new texture brings its own blending; setting the same one again keeps what was chosen.
        if (mTexture) {
            mBlendFunc = mTexture->getDefaultBlendFunc();
            mOpacityModifyRGB = mTexture->hasPremultipliedAlpha();
        }
    }
    // The rectangle stays, an empty one too: a sprite kept empty on purpose (a proxy whose children draw)
    // is given its texture again every frame and must not start showing the whole picture.
    updateTextureCoords();
    updateColor();
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// Places a trimmed region inside the untrimmed picture, whose size becomes the content size. The
// offset is measured between the two centres: a 60 x 40 region of a 100 x 80 picture with offset
// (5, -10) starts at (5 + 20, -10 + 20) = (25, 10) and ends at (85, 50). The content size and
// mRect must be set before the offset is worked out, as both are read there.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    mRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    updateTextureCoords();
    Point relative = mUnflippedOffsetPositionFromCenter;
    // Mirroring the picture mirrors its trim offset as well. In the example above, a horizontal
    // flip moves the region from 25..85 to 15..75.
    if (mFlipX) relative.x = -relative.x;
    if (mFlipY) relative.y = -relative.y;
    const Size& content = getContentSize();
    mOffsetPosition = Point(relative.x + (content.width - mRect.size.width) / 2.0f,
                            relative.y + (content.height - mRect.size.height) / 2.0f);
    float left = mOffsetPosition.x;
    float bottom = mOffsetPosition.y;
    float right = left + mRect.size.width;
    float top = bottom + mRect.size.height;
    mQuad.tl.vertices = {left, top, 0.0f};
    mQuad.bl.vertices = {left, bottom, 0.0f};
    mQuad.tr.vertices = {right, top, 0.0f};
    mQuad.br.vertices = {right, bottom, 0.0f};
    updateColor();
}

void Sprite::setVertexRect(const Rect& rect) {
    mRect = rect;
}

void Sprite::updateTextureCoords() {
    // The old coordinates stay, which does no harm because draw() does nothing without a texture
    // and setTexture() works them out again.
    if (!mTexture) return;
    float width = static_cast<float>(mTexture->getPixelsWide());
    float height = static_cast<float>(mTexture->getPixelsHigh());
    mQuad.tl.texCoords = PictureTexCoord(mRect, mRectRotated, width, height, 0.0f, 0.0f);
    mQuad.bl.texCoords = PictureTexCoord(mRect, mRectRotated, width, height, 0.0f, 1.0f);
    mQuad.tr.texCoords = PictureTexCoord(mRect, mRectRotated, width, height, 1.0f, 0.0f);
    mQuad.br.texCoords = PictureTexCoord(mRect, mRectRotated, width, height, 1.0f, 1.0f);
    // A flip swaps texture coordinates between corners and leaves the vertices alone. With both
    // flips set, the two swaps together turn the picture by 180 degrees.
    if (mFlipX) {
        std::swap(mQuad.tl.texCoords, mQuad.tr.texCoords);
        std::swap(mQuad.bl.texCoords, mQuad.br.texCoords);
    }
    if (mFlipY) {
        std::swap(mQuad.tl.texCoords, mQuad.bl.texCoords);
        std::swap(mQuad.tr.texCoords, mQuad.br.texCoords);
    }
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The offset has to be stored before setTextureRect(), which reads it to place the quad.
    mUnflippedOffsetPositionFromCenter = frame->getOffset();
    if (frame->getTexture() != mTexture) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// The sprite does not keep the frame itself, so the answer comes from comparing texture, region,
// rotation and offset. A different frame object with equal values also counts as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == mTexture && frame->getRect() == mRect &&
           frame->isRotated() == mRectRotated && frame->getOffset() == mUnflippedOffsetPositionFromCenter;
}

void Sprite::setFlipX(bool flip) {
    if (flip == mFlipX) return;
    mFlipX = flip;
    // Passing the current content size as the untrimmed size keeps it unchanged, while the offset,
    // corners and texture coordinates are redone for the new flip.
    setTextureRect(mRect, mRectRotated, getContentSize());
}

void Sprite::setFlipY(bool flip) {
    if (flip == mFlipY) return;
    mFlipY = flip;
    setTextureRect(mRect, mRectRotated, getContentSize());
}

void Sprite::setOpacity(uint8_t opacity) {
    // The base class must update the displayed opacity first, because updateColor() reads that and
    // not the argument.
    Node::setOpacity(opacity);
    updateColor();
}

void Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
    updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::setOpacityModifyRGB(bool modify) {
    // The choice lasts until setTexture() brings in a different texture, which sets the flag from
    // its own alpha format.
    mOpacityModifyRGB = modify;
    updateColor();
}

void Sprite::updateColor() {
    uint8_t opacity = getDisplayedOpacity();
    Color3B rgb = getDisplayedColor();
    // White at opacity 128 becomes (128, 128, 128, 128) when premultiplied and (255, 255, 255,
    // 128) otherwise. The form has to suit the blend function, or faded sprites come out too
    // bright or too dark.
    Color4B color = mOpacityModifyRGB ? Premultiplied(Color4B(rgb, opacity)) : Color4B(rgb, opacity);
    mQuad.tl.colors = mQuad.bl.colors = mQuad.tr.colors = mQuad.br.colors = color;
}

void Sprite::setShaderProgram(GLProgram* program) {
    if (program == mProgram) return;
    if (program) program->retain();
    if (mProgram) mProgram->release();
    mProgram = program;
}

GLProgram* Sprite::getShaderProgram() const {
    // The standard program is looked up on each call and not retained, so a purge of the cache
    // leaves no stale pointer in the sprite.
    return mProgram ? mProgram : ShaderCache::instance().getProgram(ShaderCache::kPositionTextureColor);
}

void Sprite::draw() {
    if (!mTexture) return;
    drawQuad();
}

void Sprite::drawQuad() {
    // The matrix is read at the moment of drawing, so moving the node needs no change to mQuad.
    QuadDrawer::drawQuads(&mQuad, 1, mTexture, mBlendFunc, getShaderProgram(),
                          RenderState::instance().getModelViewProjection());
}

}  // namespace eng
