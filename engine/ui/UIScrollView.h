// The GUI scroll view and the page view. A scroll view shows part of its inner container (origin at
// the container's bottom left, the view's own rectangle as window): drags move the container along the
// view's direction, a quick drag glides on with attenuation, automatic scrolls move it to a destination
// over a time, and with bounce on a container dragged past its edges springs back. Children added to
// the view go into the container. Listeners get the event kinds below (4 scrolling, 5 to 8 bounces).
#pragma once

#include <vector>

#include "engine/ui/UIPanel.h"

namespace eng::ui {

enum class ScrollDirection { None = 0, Vertical = 1, Horizontal = 2, Both = 3 };

enum class ScrollViewEventType {
    ScrollToTop = 0,
    ScrollToBottom = 1,
    ScrollToLeft = 2,
    ScrollToRight = 3,
    Scrolling = 4,
    BounceTop = 5,
    BounceBottom = 6,
    BounceLeft = 7,
    BounceRight = 8,
};
using SEL_ScrollViewEvent = void (Ref::*)(Ref* sender, ScrollViewEventType type);
template <class T>
SEL_ScrollViewEvent ScrollViewEventSelector(void (T::*member)(Ref*, ScrollViewEventType)) {
    return static_cast<SEL_ScrollViewEvent>(member);
}

class ScrollView : public Panel {
public:
    static constexpr WidgetKind kKind = WidgetKind::ScrollView;
    // A drag farther than this (points) from the press takes the touch from the pressed child.
    static constexpr float kChildFocusCancelOffset = 5.0f;
    // A release within this time of the press glides on.
    static constexpr float kInertiaMaxSlideSeconds = 0.5f;
    static constexpr float kInertiaSeconds = 0.5f;
    static constexpr float kBounceSeconds = 0.3f;

    static ScrollView* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "ScrollView"; }

    void setDirection(ScrollDirection direction) { mDirection = direction; }
    ScrollDirection getDirection() const { return mDirection; }
    void setBounceEnabled(bool enabled) { mBounceEnabled = enabled; }
    bool isBounceEnabled() const { return mBounceEnabled; }

    Panel* getInnerContainer() const { return mInner; }
    // Never smaller than the view; the container's top stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return mInner->getSize(); }
    // Placed as given, without events.
    void setInnerContainerPosition(const Point& position);
    const Point& getInnerContainerPosition() const { return mInner->getPosition(); }

    // Moves at once. Percent 0 shows the top (or left), 100 the bottom (or right).
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Point& percent);
    // Moves over `seconds`, slowing towards the end when `attenuated`.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void startAutoScrollChildrenWithDestination(const Point& destination, float seconds, bool attenuated);
    void stopAutoScrollChildren();
    bool isAutoScrolling() const { return mAutoScroll.running; }
    void stopBounceChildren();
    bool isBouncing() const { return mBouncing; }

    // Seconds since the current (or last) press.
    float getSlideTime() const { return mSlideTime; }
    // The last point a drag moved to (world).
    const Point& getLastMovePoint() const { return mLastMove; }

    // One listener at a time; setting replaces it.
    void addEventListenerScrollView(Ref* target, SEL_ScrollViewEvent selector) {
        mListener = {target, selector};
    }

    // The drag itself; subclasses may take it over.
    virtual void handlePressLogic(const Point& world);
    virtual void handleMoveLogic(const Point& world);
    virtual void handleReleaseLogic(const Point& world);

    bool onTouchBegan(const Point& world) override;
    void onTouchMoved(const Point& world) override;
    void onTouchEnded(const Point& world) override;
    void onTouchCancelled(const Point& world) override;
    void interceptTouchEvent(int phase, Widget* sender, const Point& world) override;
    void update(float dt) override;

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The container's widgets.
    std::vector<Widget*> getWidgetChildren() const override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void fireEvent(ScrollViewEventType type);

    // Container positions that keep it covering the view.
    float minX() const;
    float minY() const;
    Point clampToBounds(const Point& position) const;
    // Moves the container by `delta` along the view's direction; true when it moved.
    bool moveInner(const Point& delta);

private:
    struct AutoScroll {
        bool running = false;
        bool bounce = false;
        Point from;
        Point to;
        float elapsed = 0.0f;
        float seconds = 0.0f;
        bool attenuated = false;
    };
    void startBounceIfOutside();
    void fireEdgeEvents();

    Panel* mInner = nullptr;
    ScrollDirection mDirection = ScrollDirection::Vertical;
    bool mBounceEnabled = false;
    bool mBouncing = false;
    bool mDragging = false;
    bool mTouchDown = false;
    float mSlideTime = 0.0f;
    Point mPressPoint;
    Point mLastMove;
    AutoScroll mAutoScroll;
    Listener<SEL_ScrollViewEvent> mListener;
};

enum class PageViewEventType { Turning = 0 };
using SEL_PageViewEvent = void (Ref::*)(Ref* sender, PageViewEventType type);
template <class T>
SEL_PageViewEvent PageViewEventSelector(void (T::*member)(Ref*, PageViewEventType)) {
    return static_cast<SEL_PageViewEvent>(member);
}

// Pages side by side, each the view's size; a drag past a quarter of the width turns the page.
class PageView : public Panel {
public:
    static constexpr WidgetKind kKind = WidgetKind::PageView;
    static constexpr float kTurnSeconds = 0.3f;
    static constexpr float kTurnFraction = 0.25f;

    static PageView* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "PageView"; }

    // Widget children become pages, in order.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void addPage(Widget* page);
    void removePage(Widget* page);
    const std::vector<Widget*>& getPages() const { return mPages; }
    int getCurPageIndex() const { return mCurrent; }
    // Turns to page `index` (clamped) over the turn time.
    void scrollToPage(int index);
    void addEventListenerPageView(Ref* target, SEL_PageViewEvent selector) { mListener = {target, selector}; }

    bool onTouchBegan(const Point& world) override;
    void onTouchMoved(const Point& world) override;
    void onTouchEnded(const Point& world) override;
    void onTouchCancelled(const Point& world) override;
    void interceptTouchEvent(int phase, Widget* sender, const Point& world) override;
    void update(float dt) override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;

private:
    void layoutPages();
    void finishDrag(const Point& world);

    std::vector<Widget*> mPages;
    int mCurrent = 0;
    float mOffset = 0.0f;
    float mTurnFrom = 0.0f;
    float mTurnElapsed = 0.0f;
    bool mTurning = false;
    bool mDragging = false;
    Point mPressPoint;
    Point mLastMove;
    Listener<SEL_PageViewEvent> mListener;
};

}  // namespace eng::ui
