/*
 * Cuts one picture into up to nine textured quads and draws them in a single call. The create
 * functions all lead to initWithSpriteFrame(), which retains the frame and calls rebuild().
 * Setters for size, insets, colour and opacity store their value first and then call rebuild(),
 * which reads that state and fills mQuads from scratch. draw() only submits what rebuild() left,
 * so a new property that affects geometry, texture coordinates or vertex colours must trigger a
 * rebuild too.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderState.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

constexpr float kHalfTexel = 0.5f;

}  // namespace

Scale9Sprite::~Scale9Sprite() {
    if (mFrame) mFrame->release();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return create(file, Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::instance().addImage(file);
    SpriteFrame* frame =
        texture ? SpriteFrame::createWithTexture(texture, Rect(Point(), texture->getContentSize())) : nullptr;
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return MakeInitialized<Scale9Sprite>(
        [&](Scale9Sprite* sprite) { return sprite->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    // The new frame is retained before the old one is released, so passing the frame already held
    // cannot drop its last reference in between.
    if (frame) frame->retain();
    if (mFrame) mFrame->release();
    mFrame = frame;
    mOriginalSize = frame ? frame->getRect().size : Size();
    // Without a texture the blend function stays as it was.
    if (frame && frame->getTexture()) mBlendFunc = frame->getTexture()->getDefaultBlendFunc();
    mCapInsets = capInsets;
    // The base version is called by name because the override would rebuild as well; this way the
    // quads are built once, when frame, insets and size are all in place.
    Node::setContentSize(mOriginalSize);
    rebuild();
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    mCapInsets = capInsets;
    rebuild();
}

void Scale9Sprite::setContentSize(const Size& size) {
    // The size must be stored first, since rebuild() reads it back through getContentSize().
    Node::setContentSize(size);
    rebuild();
}

void Scale9Sprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    rebuild();
}

void Scale9Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
    rebuild();
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base class works out the displayed opacity that rebuild() then puts into the vertex
    // colours, so the order matters.
    Node::updateDisplayedOpacity(parentOpacity);
    rebuild();
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    rebuild();
}

void Scale9Sprite::rebuild() {
    mQuads.clear();
    // The quads are already cleared here, so a sprite without a frame or texture ends up with none
    // and draw() returns early.
    if (!mFrame || !mFrame->getTexture()) return;
    const float width = mOriginalSize.width;
    const float height = mOriginalSize.height;
    Rect insets = mCapInsets;
    // Only a rectangle at the origin with no size means thirds: a 30 x 30 picture then gets the
    // insets (10, 10, 10, 10). A sizeless rectangle elsewhere is kept and gives an empty centre
    // band.
    if (insets.size.width <= 0.0f && insets.size.height <= 0.0f && insets.origin == Point()) {
        insets = Rect(width / 3.0f, height / 3.0f, width / 3.0f, height / 3.0f);
    }
    // Picture bands across (left, centre, right) and down (top, centre, bottom), in picture pixels.
    float sourceX[4] = {0.0f, std::clamp(insets.getMinX(), 0.0f, width), 0.0f, width};
    // The lower bound is the previous cut, which keeps the cuts in ascending order. Insets from 10
    // to 50 on a picture 30 wide give 0, 10, 30, 30, so the right band is empty.
    sourceX[2] = std::clamp(insets.getMaxX(), sourceX[1], width);
    float sourceY[4] = {0.0f, std::clamp(insets.getMinY(), 0.0f, height), 0.0f, height};
    sourceY[2] = std::clamp(insets.getMaxY(), sourceY[1], height);

    // Target bands: the corners keep their size unless the content is smaller than both together.
    const Size& content = getContentSize();
    // With caps of 10 and 10, a target of 100 gives 0, 10, 90, 100. A target of 10 shrinks both
    // caps by half and gives 0, 5, 5, 10, leaving no middle.
    auto bands = [](const float* source, float target, float* out) {
        float first = source[1] - source[0];
        float last = source[3] - source[2];
        float fixed = first + last;
        float shrink = fixed > target && fixed > 0.0f ? target / fixed : 1.0f;
        out[0] = 0.0f;
        out[1] = first * shrink;
        out[3] = target;
        out[2] = target - last * shrink;
    };
    float targetX[4];
    float targetYDown[4];
    bands(sourceX, content.width, targetX);
    bands(sourceY, content.height, targetYDown);

    Color3B rgb = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    bool premultiplied = mFrame->getTexture()->hasPremultipliedAlpha();
    // Vertex colours must be in the same form as the texels they are multiplied with, so they are
    // premultiplied when the texture is.
    Color4B color = premultiplied ? Premultiplied(Color4B(rgb, opacity)) : Color4B(rgb, opacity);
    Texture2D* texture = mFrame->getTexture();
    float texWidth = static_cast<float>(texture->getPixelsWide());
    float texHeight = static_cast<float>(texture->getPixelsHigh());
    const Rect& rect = mFrame->getRect();
    bool rotated = mFrame->isRotated();
    // Turns picture pixels into fractions of the picture; PictureTexCoord then handles the place
    // in the texture and a rotated frame. A picture with no width or height uses 0 instead of
    // dividing by zero.
    auto uv = [&](float px, float py) {
        return PictureTexCoord(rect, rotated, texWidth, texHeight, width > 0 ? px / width : 0.0f,
                               height > 0 ? py / height : 0.0f);
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            float left = targetX[column];
            float right = targetX[column + 1];
            // Rows run down from the top; node space runs up.
            float top = content.height - targetYDown[row];
            float bottom = content.height - targetYDown[row + 1];
            if (right - left <= 0.0f || top - bottom <= 0.0f) continue;
            Quad quad;
            quad.tl.vertices = {left, top, 0.0f};
            quad.bl.vertices = {left, bottom, 0.0f};
            quad.tr.vertices = {right, top, 0.0f};
            quad.br.vertices = {right, bottom, 0.0f};
            // A stretched band samples half a texel inside its edges, so that linear filtering does not
            // smear the neighbouring cap across the whole stretch.
            float u0 = sourceX[column], u1 = sourceX[column + 1];
            float v0 = sourceY[row], v1 = sourceY[row + 1];
            // A band from 10 to 20 is sampled from 10.5 to 19.5. Bands of one pixel or less are
            // left alone, as the inset would collapse or reverse them.
            if (column == 1 && u1 - u0 > 1.0f) u0 += kHalfTexel, u1 -= kHalfTexel;
            if (row == 1 && v1 - v0 > 1.0f) v0 += kHalfTexel, v1 -= kHalfTexel;
            quad.tl.texCoords = uv(u0, v0);
            quad.bl.texCoords = uv(u0, v1);
            quad.tr.texCoords = uv(u1, v0);
            quad.br.texCoords = uv(u1, v1);
            quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
            mQuads.push_back(quad);
        }
    }
}

void Scale9Sprite::draw() {
    // Quads exist only when rebuild() found a frame with a texture, so this check also covers the
    // use of mFrame below.
    if (mQuads.empty()) return;
    QuadDrawer::drawQuads(mQuads.data(), mQuads.size(), mFrame->getTexture(), mBlendFunc, nullptr,
                          RenderState::instance().getModelViewProjection());
}

}  // namespace eng
