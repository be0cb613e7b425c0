// A node standing for a rectangle of the screen that answers whether a point falls inside it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class CAppScreenButton : public eng::Node {
public:
    // An initialised, autoreleased button over `rect`; null when init fails.
    static CAppScreenButton* create(const eng::Rect& rect);
    // Keeps `rect`, takes its size as the content size, anchor and position (0, 0).
    bool Initialize(const eng::Rect& rect);
    // Whether the kept rectangle contains `point`.
    bool contentPoint(const eng::Point& point) const { return mRect.containsPoint(point); }

private:
    eng::Rect mRect;
};
