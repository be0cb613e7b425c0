// The GUI layer: its root widget, lookup, and the routing of touches to widgets.
#include "engine/ui/TouchGroup.h"

#include "engine/scene/Director.h"

namespace eng::ui {

namespace {

// Depth-first search that tries children before their parent and later siblings before earlier
// ones, so the first hit is the topmost widget. A hidden or disabled widget rules out its whole
// subtree.
Widget* FindTouchable(Widget* widget, const Point& location) {
    if (!widget->isVisible() || !widget->isEnabled()) return nullptr;
    // Only a clipping widget cuts its subtree off by its own bounds. Children of a non-clipping
    // widget can still be hit where they stick out of it.
    if (widget->isClippingEnabled() && !widget->hitTest(location)) return nullptr;
    const std::vector<Widget*> children = widget->getWidgetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Widget* found = FindTouchable(*it, location)) return found;
    }
    if (widget->isTouchEnabled() && widget->hitTest(location) && widget->isReachableAt(location))
        return widget;
    return nullptr;
}

}  // namespace

TouchGroup::TouchGroup() = default;

TouchGroup::~TouchGroup() {
    // Drops the references taken in handleTouchBegan for touches that never finished.
    for (auto& [id, widget] : mTracked) widget->release();
    if (mRoot != nullptr) mRoot->release();
}

TouchGroup* TouchGroup::create() {
    return CreateInitialized<TouchGroup>();
}

bool TouchGroup::init() {
    if (!Layer::init()) return false;
    mRoot = Widget::create();
    // The layer holds its own reference besides the one from addChild, and the destructor gives it
    // back.
    mRoot->retain();
    mRoot->setAnchorPoint(Point());
    mRoot->setSize(Director::instance().getWinSize());
    addChild(mRoot);
    setTouchEnabled(true);
    return true;
}

void TouchGroup::addWidget(Widget* widget) {
    mRoot->addChild(widget);
}

void TouchGroup::removeWidget(Widget* widget) {
    if (widget != nullptr && widget->getParent() == mRoot) mRoot->removeChild(widget);
}

void TouchGroup::clear() {
    mRoot->removeAllChildren();
}

Widget* TouchGroup::getWidgetByName(const std::string& name) const {
    return mRoot->getChildByName(name);
}

bool TouchGroup::touchBegan(Touch* touch) {
    return handleTouchBegan(touch->getID(), touch->getLocation());
}

void TouchGroup::touchMoved(Touch* touch) {
    handleTouchMoved(touch->getID(), touch->getLocation());
}

void TouchGroup::touchEnded(Touch* touch) {
    handleTouchEnded(touch->getID(), touch->getLocation());
}

void TouchGroup::touchCancelled(Touch* touch) {
    handleTouchCancelled(touch->getID(), touch->getLocation());
}

Widget* TouchGroup::widgetAt(const Point& location) const {
    if (!isVisible()) return nullptr;
    // FindTouchable looks only from the root widget downward, so hidden nodes above it must be
    // ruled out here.
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return nullptr;
    }
    return FindTouchable(mRoot, location);
}

bool TouchGroup::handleTouchBegan(int id, const Point& location) {
    // An id already being tracked is refused, which keeps one widget and one reference per finger.
    if (!isTouchEnabled() || mTracked.count(id) != 0) return false;
    Widget* widget = widgetAt(location);
    if (widget == nullptr) return false;
    widget->retain();
    // The touch is recorded before the handler runs, so an end or cancel raised inside the handler
    // finds it.
    mTracked[id] = widget;
    // The handler may drop the last outside reference to this layer; the extra one keeps it alive
    // until the call returns.
    retain();
    widget->onTouchBegan(location);
    release();
    return true;
}

void TouchGroup::handleTouchMoved(int id, const Point& location) {
    auto it = mTracked.find(id);
    if (it == mTracked.end()) return;
    it->second->onTouchMoved(location);
}

void TouchGroup::handleTouchEnded(int id, const Point& location) {
    finishTouch(id, location, &Widget::onTouchEnded);
}

void TouchGroup::handleTouchCancelled(int id, const Point& location) {
    finishTouch(id, location, &Widget::onTouchCancelled);
}

void TouchGroup::finishTouch(int id, const Point& location, void (Widget::*handler)(const Point&)) {
    auto it = mTracked.find(id);
    if (it == mTracked.end()) return;
    Widget* widget = it->second;
    // The entry goes before the handler is called, so a nested end or cancel of the same id finds
    // nothing and the widget gets a single final event. The tracking reference is released only
    // after the handler.
    mTracked.erase(it);
    retain();
    (widget->*handler)(location);
    widget->release();
    release();
}

void TouchGroup::onExit() {
    // Touches in progress end as cancelled: the widgets must not stay pressed.
    while (!mTracked.empty()) {
        // Starts from begin() each time, because finishTouch erases the entry and a handler may
        // change the map. There is no live touch to ask for a position, so the widget's last move
        // position is used.
        auto it = mTracked.begin();
        handleTouchCancelled(it->first, it->second->getTouchMovePos());
    }
    Layer::onExit();
}

}  // namespace eng::ui
