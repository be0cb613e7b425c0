// The debug user interface's hooks into a view that zooms and scrolls: a pinch and a scroll lock. The
// battle camera implements them; both do nothing by default.
#pragma once

#include "engine/base/Geometry.h"

class CAppCcsDebugUIBridge {
public:
    virtual ~CAppCcsDebugUIBridge() = default;
    virtual void callbackPinch(float scale, const eng::Point& screen) {}
    virtual void callbackScrollLock(bool lock) {}
};
