// One picture inside a texture: its rectangle in texture pixels (the unrotated size; a rotated frame is
// stored turned 90 degrees clockwise in the atlas), the rotated flag, the trim offset and the untrimmed
// size. Holds its texture.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;
    ~SpriteFrame() override;

    // A new frame (autoreleased) of `rect` in `texture`; the untrimmed size is the rectangle's.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Point& offset, const Size& originalSize);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return mTexture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return mRect; }
    bool isRotated() const { return mRotated; }
    // Centre of the trimmed picture relative to the centre of the untrimmed one.
    const Point& getOffset() const { return mOffset; }
    const Size& getOriginalSize() const { return mOriginalSize; }

private:
    Texture2D* mTexture = nullptr;
    Rect mRect;
    bool mRotated = false;
    Point mOffset;
    Size mOriginalSize;
};

}  // namespace eng
