// A nine-slice sprite: a picture (or frame) cut by its cap insets into corners that keep their size,
// edges that stretch along one axis and a centre that stretches along both, laid over the content size.
// Cap insets are in picture pixels from its top-left corner; an empty rectangle means the middle third.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    Scale9Sprite() = default;
    ~Scale9Sprite() override;

    // A picture that cannot be read gives an empty nine-slice sprite (logged), never null.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return mCapInsets; }
    // The size it is drawn at (its content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // The picture's own size.
    const Size& getOriginalSize() const { return mOriginalSize; }
    SpriteFrame* getSpriteFrame() const { return mFrame; }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }

    void draw() override;
    // The nine quads (fewer when a band has no size), in the sprite's own space.
    const std::vector<Quad>& getQuads() const { return mQuads; }

private:
    void rebuild();

    SpriteFrame* mFrame = nullptr;
    Rect mCapInsets;
    Size mOriginalSize;
    BlendFunc mBlendFunc = BlendFunc::alphaPremultiplied();
    std::vector<Quad> mQuads;
};

}  // namespace eng
