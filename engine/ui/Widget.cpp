// The GUI widget base: state, placement, lookup, cloning and the touch event sequence.
#include "engine/ui/Widget.h"

#include "engine/base/Log.h"
#include "engine/render/RenderState.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng::ui {

namespace {

// Keeps a widget's size, position, look and press state consistent as the tree and touches change.
// A size change runs onSizeChanged, which makes child widgets recompute their percent layout and
// so spreads down the tree. A touch runs from onTouchBegan through moves to an end or cancel; the
// ancestors hear of it first, and the widget's own listeners are called only if the press is still
// on. The press flags are shared by these handlers, the long-tap timer and the two methods that
// take a press away. Cloning copies the common state, then the subclass state, then the children.
constexpr const char* kLongTapKey = "ui.longTap";

// An unset listener is skipped, so callers can fire events without testing first.
template <class Selector, class... Args>
void Call(const Listener<Selector>& listener, Args... args) {
    if (listener) (listener.target->*listener.selector)(args...);
}

}  // namespace

// Shows a picture from a loaded atlas frame or from an image file. Whenever it returns false for a
// non-null sprite, the sprite has been cleared, so an earlier picture does not linger.
bool LoadSpritePicture(Sprite* sprite, const std::string& path, TextureResType type) {
    if (sprite == nullptr) return false;
    if (path.empty()) {
        sprite->setTexture(nullptr);
        sprite->setTextureRect(Rect());
        return false;
    }
    if (type == TextureResType::Plist) {
        SpriteFrameCache& frames = SpriteFrameCache::instance();
        // Frames are only looked up here, so their atlas has to be loaded beforehand.
        if (frames.hasSpriteFrame(path)) {
            sprite->setDisplayFrame(frames.spriteFrameByName(path));
            return true;
        }
        LogError("GUI: no sprite frame '%s' in the loaded atlases", path.c_str());
    } else if (Texture2D* texture = TextureCache::instance().addImage(path)) {
        sprite->setTexture(texture);
        // The rectangle is reset to the whole texture because the sprite may still carry one from
        // an earlier atlas frame.
        sprite->setTextureRect(Rect(Point(), texture->getContentSize()));
        return true;
    } else {
        LogError("GUI: picture '%s' cannot be loaded", path.c_str());
    }
    sprite->setTexture(nullptr);
    sprite->setTextureRect(Rect());
    return false;
}

Widget::Widget() = default;

Widget::~Widget() = default;

Widget* Widget::create() {
    return CreateInitialized<Widget>();
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

// The content size is set before the hook, because onSizeChanged overrides and child layout read
// the new size.
void Widget::setSize(const Size& size) {
    setContentSize(size);
    onSizeChanged();
}

void Widget::setSizeType(SizeType type) {
    mSizeType = type;
    updateSizeAndPosition();
}

void Widget::setSizePercent(const Point& percent) {
    mSizePercent = percent;
    updateSizeAndPosition();
}

void Widget::setPositionType(PositionType type) {
    mPositionType = type;
    updateSizeAndPosition();
}

void Widget::setPositionPercent(const Point& percent) {
    mPositionPercent = percent;
    updateSizeAndPosition();
}

// With ignore on, the widget takes its size from its content, and the current size is replaced at
// once.
void Widget::ignoreContentAdaptWithSize(bool ignore) {
    mIgnoreSize = ignore;
    adaptRendererSize();
}

// Both branches reach onSizeChanged, the first one through setSize, so renderers are placed again
// even if the size stays the same.
void Widget::adaptRendererSize() {
    if (mIgnoreSize)
        setSize(getContentNaturalSize());
    else
        onSizeChanged();
}

// Overrides call this version too; otherwise percent-based children would keep their old layout.
void Widget::onSizeChanged() {
    for (Widget* child : getWidgetChildren()) child->updateSizeAndPosition();
}

Widget* Widget::getWidgetParent() const {
    return getParent() != nullptr ? getParent()->asWidget() : nullptr;
}

// Percent values are fractions of the parent's size: in a 200x100 parent, (0.5, 0.25) gives a size
// of 100x25. Without a widget parent nothing changes, and addChild calls this again once there is
// one.
void Widget::updateSizeAndPosition() {
    Widget* parent = getWidgetParent();
    if (parent == nullptr) return;
    const Size& area = parent->getSize();
    if (mSizeType == SizeType::Percent) {
        // Going through setSize passes the change on to this widget's own children.
        setSize(Size(area.width * mSizePercent.x, area.height * mSizePercent.y));
    }
    if (mPositionType == PositionType::Percent) {
        Node::setPosition(Point(area.width * mPositionPercent.x, area.height * mPositionPercent.y));
    }
}

// Enabling governs drawing and touch, through visit and isReachableAt. The choice of look depends
// on mBright and mHighlighted alone.
void Widget::setEnabled(bool enabled) {
    mEnabled = enabled;
    updatePressLook();
}

void Widget::setBright(bool bright) {
    mBright = bright;
    updatePressLook();
}

void Widget::setHighlighted(bool highlighted) {
    mHighlighted = highlighted;
    updatePressLook();
}

// The dim look wins over the highlight, so a widget that is not bright shows its disabled look
// even while pressed.
void Widget::updatePressLook() {
    if (!mBright)
        onPressStateChangedToDisabled();
    else if (mHighlighted)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::setFlipX(bool flip) {
    mFlipX = flip;
    for (Node* renderer : getRenderers()) {
        // The cast gives null for a missing renderer or one that is not a sprite, and both are
        // skipped.
        if (auto* sprite = dynamic_cast<Sprite*>(renderer)) sprite->setFlipX(flip);
    }
}

void Widget::setFlipY(bool flip) {
    mFlipY = flip;
    for (Node* renderer : getRenderers()) {
        if (auto* sprite = dynamic_cast<Sprite*>(renderer)) sprite->setFlipY(flip);
    }
}

// The node keeps the value as well, so that renderers created later can be given it through
// getColor.
void Widget::setColor(const Color3B& color) {
    Node::setColor(color);
    for (Node* renderer : getRenderers()) {
        // A subclass may list a renderer it has not created yet, such as a bitmap label without a
        // font.
        if (renderer != nullptr) renderer->setColor(color);
    }
}

void Widget::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (Node* renderer : getRenderers()) {
        if (renderer != nullptr) renderer->setOpacity(opacity);
    }
}

void Widget::addChild(Node* child) {
    addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : kInvalidTag);
}

void Widget::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
}

// The other overloads end up here. Layout runs only if the child had no parent before and belongs
// to this widget afterwards.
void Widget::addChild(Node* child, int zOrder, int tag) {
    Node* before = child ? child->getParent() : nullptr;
    Node::addChild(child, zOrder, tag);
    if (child == nullptr || before != nullptr || child->getParent() != this) return;
    if (Widget* widget = child->asWidget()) widget->updateSizeAndPosition();
}

// Attaches directly through Node, without the percent layout step that addChild runs for widgets.
void Widget::addRenderer(Node* renderer, int zOrder) {
    Node::addChild(renderer, zOrder, kInvalidTag);
}

// Returns a new list, so adding or removing children during a loop over it does not disturb the
// iteration.
std::vector<Widget*> Widget::getWidgetChildren() const {
    std::vector<Widget*> widgets;
    for (Node* child : getChildren()) {
        if (Widget* widget = child->asWidget()) widgets.push_back(widget);
    }
    return widgets;
}

// Direct children are checked before any deeper level, so a near match wins over a nested one.
// After that, each child's subtree is searched in turn and the first hit is returned.
Widget* Widget::getChildByName(const std::string& name) const {
    const std::vector<Widget*> children = getWidgetChildren();
    for (Widget* child : children) {
        if (child->getName() == name) return child;
    }
    for (Widget* child : children) {
        if (Widget* found = child->getChildByName(name)) return found;
    }
    return nullptr;
}

Widget* Widget::findChildByTag(int tag) const {
    const std::vector<Widget*> children = getWidgetChildren();
    for (Widget* child : children) {
        if (child->getTag() == tag) return child;
    }
    for (Widget* child : children) {
        if (Widget* found = child->findChildByTag(tag)) return found;
    }
    return nullptr;
}

void Widget::swapChildren(Widget* first, Widget* second) {
    const std::vector<Node*>& children = getChildren();
    // The child count serves as the "not found" value, since no index can equal it.
    size_t a = children.size();
    size_t b = children.size();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == first) a = i;
        if (children[i] == second) b = i;
    }
    if (a == children.size() || b == children.size()) {
        LogError("Widget::swapChildren: '%s' is not the parent of both widgets", mName.c_str());
        return;
    }
    exchangeChildren(a, b);
}

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

// The virtual createCloneInstance picks the type of the copy. Common properties come first because
// subclass steps may refine them, as copySizing does with the size. Children are cloned
// recursively and added last, so their percent layout sees the finished parent.
Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (copy == nullptr) return nullptr;
    copy->copyProperties(this);
    copy->copySpecialProperties(this);
    for (Widget* child : getWidgetChildren()) {
        if (Widget* childCopy = child->clone())
            copy->addChild(childCopy, child->getZOrder(), child->getTag());
    }
    return copy;
}

// The mode is set before the size: a content-following copy measures its own content, while a
// fixed one takes the model's size.
void Widget::copySizing(const Widget* model) {
    ignoreContentAdaptWithSize(model->isIgnoreContentAdaptWithSize());
    if (!model->isIgnoreContentAdaptWithSize()) setSize(model->getSize());
}

void Widget::copyProperties(const Widget* model) {
    mName = model->mName;
    setTag(model->getTag());
    setZOrder(model->getZOrder());
    mSizeType = model->mSizeType;
    mSizePercent = model->mSizePercent;
    mPositionType = model->mPositionType;
    mPositionPercent = model->mPositionPercent;
    // Assigned directly, since the setter would measure content that the copy does not have yet.
    mIgnoreSize = model->mIgnoreSize;
    // Runs the subclass's onSizeChanged, so its renderers must already exist, which create has
    // taken care of.
    setSize(model->getSize());
    setAnchorPoint(model->getAnchorPoint());
    Node::setPosition(model->getPosition());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setVisible(model->isVisible());
    mEnabled = model->mEnabled;
    mBright = model->mBright;
    mTouchEnabled = model->mTouchEnabled;
    mClipping = model->mClipping;
    mFlipX = model->mFlipX;
    mFlipY = model->mFlipY;
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    mLongTapEnabled = model->mLongTapEnabled;
    mLongTapSeconds = model->mLongTapSeconds;
    mTouchListener = model->mTouchListener;
    mPushListener = model->mPushListener;
    mMoveListener = model->mMoveListener;
    mReleaseListener = model->mReleaseListener;
    mCancelListener = model->mCancelListener;
    mLongTapListener = model->mLongTapListener;
    mKeepsTouchOnScroll = model->mKeepsTouchOnScroll;
}

// Tests in the widget's own space, so scale and rotation are accounted for. The far edges are
// excluded: at a width of 100, x = 0 hits and x = 100 does not.
bool Widget::hitTest(const Point& world) const {
    const Point local = convertToNodeSpace(world);
    const Size& size = getContentSize();
    return local.x >= 0.0f && local.y >= 0.0f && local.x < size.width && local.y < size.height;
}

// Walks up to the root: a hidden node or a disabled widget on the way blocks the point, and so
// does a clipping ancestor that does not contain it. The widget's own bounds are not tested, so
// touch handlers pair this with hitTest.
bool Widget::isReachableAt(const Point& world) const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (const Widget* widget = node->asWidget()) {
            if (!widget->mEnabled) return false;
            if (widget != this && widget->mClipping && !widget->hitTest(world)) return false;
        }
    }
    return true;
}

// A disabled widget returns before drawing anything, its children included.
void Widget::visit() {
    if (!mEnabled) return;
    if (!mClipping || !isVisible()) {
        Node::visit();
        return;
    }
    // The clip area is the content rectangle in world space, and drawing is skipped when push
    // returns false.
    const Rect area = nodeToWorldTransform().apply(Rect(Point(), getContentSize()));
    if (ScissorClip::push(area)) Node::visit();
    ScissorClip::pop();
}

void Widget::fireTouch(TouchEventType type) {
    Call(mTouchListener, static_cast<Ref*>(this), type);
}

void Widget::fireRelease() {
    Call(mReleaseListener, static_cast<Ref*>(this));
}

// Goes from the nearest parent outwards and stops at the first parent that is not a widget. The
// handlers pass phase 0 for began, 1 for moved, 2 for ended and 3 for cancelled.
void Widget::passToAncestors(int phase, const Point& world) {
    for (Widget* parent = getWidgetParent(); parent != nullptr; parent = parent->getWidgetParent()) {
        parent->interceptTouchEvent(phase, this, world);
    }
}

void Widget::interceptTouchEvent(int, Widget*, const Point&) {}

bool Widget::onTouchBegan(const Point& world) {
    mTouchStart = world;
    mTouchMove = world;
    mPressed = true;
    // Flags left from the previous touch are cleared, or an old long tap would silence the end of
    // this one.
    mPressLost = false;
    mLongTapped = false;
    setHighlighted(true);
    retain();  // listeners may drop the widget from its tree
    if (mLongTapEnabled) {
        mLongTapTimerOn = true;
        scheduleOnce([this](float dt) { onLongTapTimer(dt); }, kLongTapKey, mLongTapSeconds);
    }
    passToAncestors(0, world);
    // An ancestor's intercept may have ended the press through cancelPress, in which case the
    // listeners are not told that it began.
    if (mPressed) {
        Call(mPushListener, static_cast<Ref*>(this));
        fireTouch(TouchEventType::Began);
    }
    release();
    return true;
}

void Widget::onTouchMoved(const Point& world) {
    mTouchMove = world;
    retain();
    passToAncestors(1, world);
    if (mPressed) {
        // Once lost to scrolling, a press never counts as inside again, even if the finger returns
        // to the widget.
        const bool inside = !mPressLost && hitTest(world) && isReachableAt(world);
        setHighlighted(inside);
        // Leaving the widget gives up the long tap for this touch, because coming back does not
        // restart the timer.
        if (!inside) stopLongTapTimer();
        Call(mMoveListener, static_cast<Ref*>(this));
        fireTouch(TouchEventType::Moved);
    }
    release();
}

void Widget::onTouchEnded(const Point& world) {
    mTouchEnd = world;
    retain();
    passToAncestors(2, world);
    if (mPressed) {
        // Cleared before the listeners run, so a cancelPress called from one of them does nothing.
        mPressed = false;
        stopLongTapTimer();
        setHighlighted(false);
        // A long tap already used up this touch, so neither a release nor a cancel follows it.
        if (!mLongTapped) {
            // Only a release over the reachable widget counts as a tap; one outside, or after the
            // press was lost, is reported as cancelled.
            if (!mPressLost && hitTest(world) && isReachableAt(world)) {
                fireTouch(TouchEventType::Ended);
                fireRelease();
            } else {
                fireTouch(TouchEventType::Canceled);
                Call(mCancelListener, static_cast<Ref*>(this));
            }
        }
    }
    release();
}

void Widget::onTouchCancelled(const Point& world) {
    mTouchEnd = world;
    retain();
    passToAncestors(3, world);
    if (mPressed) {
        mPressed = false;
        stopLongTapTimer();
        setHighlighted(false);
        if (!mLongTapped) {
            fireTouch(TouchEventType::Canceled);
            Call(mCancelListener, static_cast<Ref*>(this));
        }
    }
    release();
}

// Unlike cancelPress, this leaves mPressed on: move events keep coming, and the touch ends as
// cancelled instead of as a tap. Repeated calls have no further effect.
void Widget::losePressToScroll() {
    if (!mPressed || mPressLost) return;
    mPressLost = true;
    stopLongTapTimer();
    setHighlighted(false);
}

// Ends the press at once and tells the listeners. With mPressed off, the rest of the touch still
// reaches the ancestors but fires nothing here.
void Widget::cancelPress() {
    if (!mPressed) return;
    mPressed = false;
    stopLongTapTimer();
    setHighlighted(false);
    fireTouch(TouchEventType::Canceled);
    Call(mCancelListener, static_cast<Ref*>(this));
}

void Widget::onLongTapTimer(float) {
    // The one-shot timer has fired, so stopLongTapTimer must find nothing left to unschedule.
    mLongTapTimerOn = false;
    if (!mPressed) return;
    mLongTapped = true;
    setHighlighted(false);
    Call(mLongTapListener, static_cast<Ref*>(this));
}

// The flag makes this harmless to call when no timer is running, as the move and end handlers do.
void Widget::stopLongTapTimer() {
    if (!mLongTapTimerOn) return;
    mLongTapTimerOn = false;
    unschedule(kLongTapKey);
}

}  // namespace eng::ui
