// The GUI widget base: a node with a name, a size, enabled/bright/touch state, percent placement in its
// parent widget, hit testing, touch events (push, move, release, cancel, long tap), recursive lookup by
// name and tag, kind tests and deep cloning. A disabled widget is neither drawn nor touchable; colour
// and opacity reach the widget's own pictures only (children follow only with the cascade switches).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

// Where a widget's picture comes from: a picture file, or a frame of a loaded atlas.
enum class TextureResType { Local = 0, Plist = 1 };

// Shows the picture `path` (a file, or a frame name) on `sprite`, which takes the picture's size. False,
// logged, and the sprite left empty when the picture cannot be found.
bool LoadSpritePicture(Sprite* sprite, const std::string& path, TextureResType type);

enum class WidgetKind {
    Widget,
    Panel,
    Button,
    ImageView,
    Label,
    LabelBMFont,
    LabelAtlas,
    TextField,
    CheckBox,
    Slider,
    LoadingBar,
    ScrollView,
    PageView,
};

// Touch event kinds as the touch listener receives them.
enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

// How a widget's position and size are given: in points, or as fractions of the parent widget's size.
enum class PositionType { Absolute = 0, Percent = 1 };
enum class SizeType { Absolute = 0, Percent = 1 };

class Widget;

using SEL_TouchEvent = void (Ref::*)(Ref* sender, TouchEventType type);
template <class T>
SEL_TouchEvent TouchEventSelector(void (T::*member)(Ref*, TouchEventType)) {
    return static_cast<SEL_TouchEvent>(member);
}

// A target object and one of its members; empty when either is null.
template <class Selector>
struct Listener {
    Ref* target = nullptr;
    Selector selector = nullptr;
    explicit operator bool() const { return target != nullptr && selector != nullptr; }
};

class Widget : public Node {
public:
    // Hold time after which a press becomes a long tap unless the widget is given another.
    static constexpr float kDefaultLongTapSeconds = 0.5f;
    // Z order of a widget's own pictures: below every child.
    static constexpr int kRendererZOrder = -1000000;

    Widget();
    ~Widget() override;
    static Widget* create();
    bool init() override;

    virtual WidgetKind getKind() const { return WidgetKind::Widget; }
    Widget* asWidget() override { return this; }
    const Widget* asWidget() const override { return this; }
    // The class name as layouts spell it.
    virtual std::string getDescription() const { return "Widget"; }
    bool isKind(WidgetKind kind) const { return getKind() == kind; }

    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }

    // Size: the content size; percent sizes follow the parent widget.
    virtual void setSize(const Size& size);
    const Size& getSize() const { return getContentSize(); }
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return mSizeType; }
    void setSizePercent(const Point& percent);
    const Point& getSizePercent() const { return mSizePercent; }
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return mPositionType; }
    void setPositionPercent(const Point& percent);
    const Point& getPositionPercent() const { return mPositionPercent; }
    // When set, the widget takes the size of its picture (or text); otherwise it keeps a given size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return mIgnoreSize; }

    // Off: neither drawn nor touchable (children included).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    // Dark (false) is the dimmed look of a button.
    virtual void setBright(bool bright);
    bool isBright() const { return mBright; }
    virtual void setTouchEnabled(bool enabled) { mTouchEnabled = enabled; }
    bool isTouchEnabled() const { return mTouchEnabled; }
    // Highlighted while pressed.
    bool isHighlighted() const { return mHighlighted; }
    void setHighlighted(bool highlighted);
    virtual void setFlipX(bool flip);
    virtual void setFlipY(bool flip);
    bool isFlipX() const { return mFlipX; }
    bool isFlipY() const { return mFlipY; }

    // Colour and opacity of the widget's own pictures.
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    // Children: widgets take part in lookup, cloning and touch; other nodes are pictures.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    // Adds a plain node (a sprite, an effect) as one of the widget's own pictures: drawn with it, never
    // redirected into a container, and not a widget child.
    void addRenderer(Node* renderer, int zOrder);
    // The widget children in order.
    virtual std::vector<Widget*> getWidgetChildren() const;
    // First widget named `name` at any depth under this one (not itself), or null.
    Widget* getChildByName(const std::string& name) const;
    // First widget tagged `tag` at any depth under this one, or null.
    Widget* findChildByTag(int tag) const;
    // Exchanges the places of two widget children in the child list.
    void swapChildren(Widget* first, Widget* second);

    // A deep copy: settings, pictures, listeners and widget children (other nodes are not copied).
    Widget* clone() const;

    // Hit testing in world coordinates: inside the content rectangle.
    virtual bool hitTest(const Point& world) const;
    // Enabled and visible along the whole parent chain and inside every clipping ancestor's view.
    bool isReachableAt(const Point& world) const;
    // Clips the children to the content rectangle (scroll views do).
    bool isClippingEnabled() const { return mClipping; }
    virtual void setClippingEnabled(bool clipping) { mClipping = clipping; }

    // Listeners. Setting one replaces the previous of its kind; targets are not retained.
    void addTouchEventListener(Ref* target, SEL_TouchEvent selector) { mTouchListener = {target, selector}; }
    void addPushDownEvent(Ref* target, SEL_CallFuncO selector) { mPushListener = {target, selector}; }
    void addMoveEvent(Ref* target, SEL_CallFuncO selector) { mMoveListener = {target, selector}; }
    void addReleaseEvent(Ref* target, SEL_CallFuncO selector) { mReleaseListener = {target, selector}; }
    void addCancelEvent(Ref* target, SEL_CallFuncO selector) { mCancelListener = {target, selector}; }
    void addLongTapEvent(Ref* target, SEL_CallFuncO selector) { mLongTapListener = {target, selector}; }
    // Long tap: off by default; once the press has been held `seconds` the long-tap listener runs and
    // the release of that touch fires nothing.
    void setLongTapEnabled(bool enabled) { mLongTapEnabled = enabled; }
    bool isLongTapEnabled() const { return mLongTapEnabled; }
    void setLongTapThreshold(float seconds) { mLongTapSeconds = seconds; }
    float getLongTapThreshold() const { return mLongTapSeconds; }
    // Whether the current (or last) touch became a long tap.
    bool isLongTapped() const { return mLongTapped; }

    const Point& getTouchStartPos() const { return mTouchStart; }
    const Point& getTouchMovePos() const { return mTouchMove; }
    const Point& getTouchEndPos() const { return mTouchEnd; }

    // Touch handling, called by the GUI layer with world points. began answers whether the widget
    // takes the touch.
    virtual bool onTouchBegan(const Point& world);
    virtual void onTouchMoved(const Point& world);
    virtual void onTouchEnded(const Point& world);
    virtual void onTouchCancelled(const Point& world);
    // Ends the current press without a release (an ancestor took the touch over).
    void cancelPress();
    bool isPressed() const { return mPressed; }
    // When set, a scroll view that takes the drag over scrolls without ending the press: the widget goes
    // on getting its move events and the touch ends with its cancel event, never a release.
    void setKeepsTouchOnScroll(bool keep) { mKeepsTouchOnScroll = keep; }
    bool isKeepsTouchOnScroll() const { return mKeepsTouchOnScroll; }
    // The press an enclosing scroll view took over (kept while isKeepsTouchOnScroll).
    void losePressToScroll();
    bool isPressLostToScroll() const { return mPressLost; }
    // Ancestors see their descendants' touches first-hand; scroll views take over drags here.
    // `phase` 0 began, 1 moved, 2 ended, 3 cancelled.
    virtual void interceptTouchEvent(int phase, Widget* sender, const Point& world);

    void visit() override;

protected:
    // Pressed-look changes: normal, pressed, disabled (dark).
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The size changed: re-lay the pictures and the percent children.
    virtual void onSizeChanged();
    // The widget's own pictures; colour, opacity and flips reach these.
    virtual std::vector<Node*> getRenderers() const { return {}; }
    // The natural size of the widget's picture or text.
    virtual Size getContentNaturalSize() const { return getContentSize(); }
    // Re-applies the natural size while sizes are ignored.
    void adaptRendererSize();
    // Cloning: a blank widget of the same kind, then the kind's own settings.
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* model) {}
    void copyProperties(const Widget* model);
    // Takes the model's sizing: whether it follows its picture and, when not, the size it keeps.
    void copySizing(const Widget* model);
    // Applies percent placement against the parent widget's size.
    void updateSizeAndPosition();
    void updatePressLook();
    Widget* getWidgetParent() const;

    void fireRelease();

private:
    void onLongTapTimer(float dt);
    void stopLongTapTimer();
    void fireTouch(TouchEventType type);
    void passToAncestors(int phase, const Point& world);

    std::string mName;
    bool mEnabled = true;
    bool mBright = true;
    bool mTouchEnabled = false;
    bool mHighlighted = false;
    bool mFlipX = false;
    bool mFlipY = false;
    bool mIgnoreSize = false;
    bool mClipping = false;
    SizeType mSizeType = SizeType::Absolute;
    Point mSizePercent;
    PositionType mPositionType = PositionType::Absolute;
    Point mPositionPercent;

    bool mPressed = false;
    bool mKeepsTouchOnScroll = false;
    bool mPressLost = false;
    bool mLongTapEnabled = false;
    bool mLongTapped = false;
    bool mLongTapTimerOn = false;
    float mLongTapSeconds = kDefaultLongTapSeconds;
    Point mTouchStart;
    Point mTouchMove;
    Point mTouchEnd;

    Listener<SEL_TouchEvent> mTouchListener;
    Listener<SEL_CallFuncO> mPushListener;
    Listener<SEL_CallFuncO> mMoveListener;
    Listener<SEL_CallFuncO> mReleaseListener;
    Listener<SEL_CallFuncO> mCancelListener;
    Listener<SEL_CallFuncO> mLongTapListener;
};

// The widget as `T` when it is of that kind, else null.
template <class T>
T* WidgetAs(Widget* widget) {
    return widget != nullptr && widget->getKind() == T::kKind ? static_cast<T*>(widget) : nullptr;
}

}  // namespace eng::ui
