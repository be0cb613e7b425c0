// How the panels that live on a screen's touch layer are made: each holds its layer, so taking its widget
// off stays safe whatever the owner releases first. Touches no panel state beyond the layer and delegate.
#pragma once

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"

class CUIDelegate;

// A panel of type T built on the layer (its private Build reads the layout), autoreleased; null with a
// logged error under the tag when there is no layer or the build fails. T befriends this function.
template <class T>
T* CreatePanelOnLayer(eng::ui::TouchGroup* layer, CUIDelegate* delegate, const char* tag) {
    if (!layer) {
        eng::LogTagged(eng::LogLevel::Error, tag, "no layer to build on");
        return nullptr;
    }
    auto* panel = new T;
    layer->retain();
    panel->mLayer = layer;
    panel->mDelegate = delegate;
    if (!panel->Build()) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}
