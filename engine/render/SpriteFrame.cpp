/*
 * Ties a rectangle, its rotation and its trim data to a texture that the frame keeps alive through
 * one reference. Both factories go through initWithTexture(), and setTexture() is the one place
 * where references change hands.
 */
#include "engine/render/SpriteFrame.h"

namespace eng {

SpriteFrame::~SpriteFrame() {
    if (mTexture) mTexture->release();
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Without trim data the offset is zero and the original size equals the rectangle's.
    return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Point& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    mRect = rect;
    mRotated = rotated;
    mOffset = offset;
    mOriginalSize = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    // Setting the same texture again leaves the reference count alone.
    if (texture == mTexture) return;
    if (texture) texture->retain();
    if (mTexture) mTexture->release();
    mTexture = texture;
}

}  // namespace eng
