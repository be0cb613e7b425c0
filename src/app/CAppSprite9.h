// Small display pieces: CAppSprite9 (a nine-slice line stretched and turned between two points),
// CAppWhiteSprite (a coloured rectangle of any size from a white picture), and the holders of two
// ready-made actions, CAppSpriteEmphasis (a scale pulse) and CAppSpriteBezier (a curved move).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class ActionInterval;
class Scale9Sprite;
class Sprite;
}  // namespace eng

class CAppSprite9 : public eng::Node {
public:
    // The line from `from` to `to` (autoreleased); null when the picture cannot be loaded.
    static CAppSprite9* create(const char* file, const eng::Point& from, const eng::Point& to);
    // The same, first scaled so that the picture is 2 x `width` wide.
    static CAppSprite9* create(const char* file, const eng::Point& from, const eng::Point& to, float width);

    // Stretches and turns the picture so that it runs from `from` to `to`, its lower half-cap on `from`.
    void Adjustment(const eng::Point& from, const eng::Point& to);
    // The start point for 0, the end point for any other value.
    eng::Point Position(unsigned index) const;
    eng::Rect GetRect() const;
    void setOpacity(uint8_t opacity) override;
    eng::Scale9Sprite* GetSprite() const { return mSprite; }

private:
    bool Initialize(const char* file, const eng::Point& from, const eng::Point& to, float width);

    eng::Point mEnd;
    eng::Size mNaturalSize;
    // Scale that the width form applied; lengths are divided by it.
    float mLengthScale = 1.0f;
    eng::Scale9Sprite* mSprite = nullptr;
};

class CAppWhiteSprite : public eng::Node {
public:
    // The white picture every coloured rectangle is cut from.
    static constexpr const char* kPicture = "UI/w4.png";

    // A rectangle of `size` in the colour's red, green and blue with its alpha as opacity (autoreleased);
    // null when the picture cannot be loaded.
    static CAppWhiteSprite* create(const eng::Size& size, const eng::Color4B& color);

    void setColor(const eng::Color3B& color) override;
    // The value converted to an unsigned integer (negative as 0) and cut to its low 8 bits.
    void setOpacity(float opacity);
    // The sprite's anchor point, not the node's.
    void setAnchorPoint(const eng::Point& anchor) override;
    eng::Sprite* GetSprite() const { return mSprite; }

private:
    eng::Sprite* mSprite = nullptr;
};

// Holds a scale pulse: to base + 0.5 over `up` seconds, back to base over `down`. The owner runs it.
class CAppSpriteEmphasis {
public:
    CAppSpriteEmphasis() = default;
    ~CAppSpriteEmphasis();
    CAppSpriteEmphasis(const CAppSpriteEmphasis&) = delete;
    CAppSpriteEmphasis& operator=(const CAppSpriteEmphasis&) = delete;

    void Initialize(float up, float down, float base);
    // The held action (retained by the holder), or null before Initialize.
    eng::ActionInterval* GetAction() const { return mAction; }

private:
    eng::ActionInterval* mAction = nullptr;
};

// Holds a curved move over `t` seconds to `to`, bowed by control points `from` and half the distance.
class CAppSpriteBezier {
public:
    CAppSpriteBezier() = default;
    ~CAppSpriteBezier();
    CAppSpriteBezier(const CAppSpriteBezier&) = delete;
    CAppSpriteBezier& operator=(const CAppSpriteBezier&) = delete;

    void Initialize(const eng::Point& from, const eng::Point& to, float t);
    eng::ActionInterval* GetAction() const { return mAction; }

private:
    eng::ActionInterval* mAction = nullptr;
};
