// A node showing a rectangle of a texture through the engine quad (corners top-left, bottom-left,
// top-right, bottom-right, in the sprite's own space): texture rectangle with the rotated flag and the
// untrimmed size, flips, colour and opacity in the quad's colours (premultiplied for premultiplied
// textures), blend function, program, and an overridable draw. Inside a sprite batch node the batch
// draws it. Main thread only.
#pragma once

#include <string>

#include "engine/render/GLProgram.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteBatchNode;

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;

    // An empty sprite (no texture, draws nothing).
    static Sprite* create();
    // The whole picture from the texture cache. A picture that cannot be read gives an empty sprite
    // (with the loader's logged error), never null.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame from the sprite-frame cache; an unknown name gives an empty sprite (logged).
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Texture (retained). Setting one never changes the texture rectangle, an empty one included; callers
    // that want the whole picture set the rectangle themselves.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mTexture; }
    // The rectangle of the texture shown, in texture pixels (the unrotated size); the untrimmed size
    // becomes the content size and the rectangle is centred in it.
    void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    // Where the quad's corners lie in the sprite's own space.
    virtual void setVertexRect(const Rect& rect);
    const Rect& getTextureRect() const { return mRect; }
    bool isTextureRectRotated() const { return mRectRotated; }
    // Offset of the trimmed rectangle inside the content (from the frame's offset).
    const Point& getOffsetPosition() const { return mOffsetPosition; }

    // Shows the frame: its texture, rectangle, rotation and untrimmed size.
    virtual void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;

    virtual void setFlipX(bool flip);
    virtual void setFlipY(bool flip);
    bool isFlipX() const { return mFlipX; }
    bool isFlipY() const { return mFlipY; }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    // Whether opacity also scales the colour (on for premultiplied textures).
    virtual void setOpacityModifyRGB(bool modify);
    bool isOpacityModifyRGB() const { return mOpacityModifyRGB; }

    void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    void setBlendFunc(GLenum source, GLenum destination) { mBlendFunc = {source, destination}; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }

    // The program it draws with (retained); null means the standard position-texture-colour one.
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const;

    // The engine quad, for code that edits corners in place.
    Quad& getQuad() { return mQuad; }
    const Quad& getQuad() const { return mQuad; }

    // The batch node drawing this sprite, or null.
    SpriteBatchNode* getBatchNode() const { return mBatchNode; }
    void setBatchNode(SpriteBatchNode* batch) { mBatchNode = batch; }

    void draw() override;
    // Adds the sprite's own quad to the current draw: program, built-in uniforms, blend, texture,
    // attributes, a 4-vertex strip. What draw() does when visible and textured.
    void drawQuad();

protected:
    // Writes the quad's colours from the displayed colour and opacity.
    virtual void updateColor();
    // Writes the quad's texture coordinates from the rectangle, rotation and flips.
    void updateTextureCoords();

    Quad mQuad;
    Texture2D* mTexture = nullptr;
    GLProgram* mProgram = nullptr;
    BlendFunc mBlendFunc = BlendFunc::alphaPremultiplied();
    Rect mRect;
    bool mRectRotated = false;
    Point mOffsetPosition;
    Point mUnflippedOffsetPositionFromCenter;
    bool mFlipX = false;
    bool mFlipY = false;
    bool mOpacityModifyRGB = true;
    SpriteBatchNode* mBatchNode = nullptr;
};

// Texture coordinates of the point (fx, fy) of a picture (0..1 across and down from its top-left)
// stored in `rect` of a width x height texture; a rotated picture lies turned 90 degrees clockwise.
Tex2F PictureTexCoord(const Rect& rect, bool rotated, float textureWidth, float textureHeight, float fx,
                      float fy);

}  // namespace eng
