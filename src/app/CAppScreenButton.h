// A node standing for a rectangle of the screen that answers whether a point falls inside it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class CAppScreenButton : public eng::Node {
public:
    // The float setting Initialize gives the button; nothing in the game reads it back.
    static constexpr float kFloatSetting = 500.0f;

    // An initialised, autoreleased button over `rect`; null when init fails.
    static CAppScreenButton* create(const eng::Rect& rect);
    // Keeps `rect`, takes its size as the content size, anchor and position (0, 0), and the float
    // setting kFloatSetting.
    bool Initialize(const eng::Rect& rect);
    // Whether the kept rectangle contains `point`.
    bool contentPoint(const eng::Point& point) const { return mRect.containsPoint(point); }
    float GetFloatSetting() const { return mFloatSetting; }

private:
    eng::Rect mRect;
    float mFloatSetting = 0.0f;
};
