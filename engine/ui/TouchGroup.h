// The GUI layer: a layer holding widget trees under one root widget, registered with the touch
// dispatcher as a targeted, swallowing handler at its own priority (touch on from creation). A touch goes to
// the topmost touch-enabled widget under it that is enabled and visible along its parent chain and inside
// every clipping ancestor; that widget gets the touch's moves and its end. The layer claims (and swallows)
// only touches that reach a widget.
#pragma once

#include <map>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class TouchGroup : public Layer {
public:
    TouchGroup();
    ~TouchGroup() override;
    static TouchGroup* create();
    bool init() override;

    // Widget trees go under the root widget (window-sized, at the origin).
    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void clear();
    Widget* getRootWidget() const { return mRoot; }
    // First widget named `name` anywhere in the layer's trees, or null.
    Widget* getWidgetByName(const std::string& name) const;

    // Priority and the touch switch are the layer's (setTouchPriority, setTouchEnabled).

    // The dispatcher's entry.
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    // The same by finger id, in design coordinates. began answers whether the layer claims the touch.
    bool handleTouchBegan(int id, const Point& location);
    void handleTouchMoved(int id, const Point& location);
    void handleTouchEnded(int id, const Point& location);
    void handleTouchCancelled(int id, const Point& location);

    // The widget that a touch beginning at `location` would reach, or null.
    Widget* widgetAt(const Point& location) const;

    // Touches still in progress end as cancelled for their widgets.
    void onExit() override;

private:
    // Stops tracking touch `id` and hands its widget the last event; both stay alive through it.
    void finishTouch(int id, const Point& location, void (Widget::*handler)(const Point&));

    Widget* mRoot = nullptr;
    // Touches in progress and the widget each reached (retained while tracked).
    std::map<int, Widget*> mTracked;
};

}  // namespace eng::ui
