// A row of pages in a GUI scroll view that moves by whole pages: a quick swipe turns exactly one page
// its way, a slower drag settles on the nearest page, only the current page and the neighbour being
// approached stay visible, and a listener hears each move to a page start. A small stack of state
// functions shows the initial page on entering and can pin the view on the page after a move.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Selectors.h"
#include "engine/ui/UIScrollView.h"

class UIIndexView : public eng::ui::ScrollView {
public:
    // Seconds of a move to a page, and the longest press that still counts as a swipe.
    static constexpr float kMoveSeconds = 0.25f;
    static constexpr float kFlickSeconds = 0.5f;
    static constexpr int kStateCapacity = 8;

    UIIndexView() = default;
    ~UIIndexView() override;
    static UIIndexView* create();
    // Enabled, visible, touch and bounce on, scrolling sideways; culls on its own scroll events.
    bool init() override;
    // Shows the initial page (without animation) on the first frame.
    void onEnter() override;
    // The current state function, then the scroll view's own update.
    void update(float dt) override;
    std::string getDescription() const override { return "UIIndexView"; }

    // The whole row, the page pitch (its width is used), the widget's size and the margin around the row.
    void SetViewSize(const eng::Size& content, const eng::Size& pitch, const eng::Size& widget,
                     const eng::Size& margin);
    // Places the page after the others (from the position it already has) and returns its index;
    // every page but the first starts hidden.
    int AddIndex(eng::ui::Widget* page);
    // Hears the start of each notified move to a page; the sender is the view.
    void addEventListenerIndexMoveStart(eng::Ref* target, eng::SEL_CallFuncO handler);

    // Moves to the page (clamped to the pages; page 0 without pages).
    void MoveToIndex(int index, bool animated, bool notify);
    // Settles on the nearest page.
    void MoveToIndexPos();
    // One page the way of the last swipe.
    void MoveToFlick();
    // Shows the page nearest the scroll position and its neighbour on the side being approached.
    void Culling(bool on);
    void CallbackScrolling(eng::Ref* sender, eng::ui::ScrollViewEventType event);
    // Calls the move-start listener.
    void IndexMoveStartEvent();
    void StateInitMove();
    // Waits for the automatic scroll to end, then pins the view on the target page.
    void StateFixMove();
    void Terminate() {}

    void handleMoveLogic(const eng::Point& world) override;
    void handleReleaseLogic(const eng::Point& world) override;

    int GetIndexCount() const { return mIndexCount; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    int GetFlickDirection() const { return mFlickDirection; }

    // The page shown on entering the screen; its users set it directly.
    int mInitIndex = 0;
    // Every notified move ends pinned on the exact page position.
    bool mFixMove = false;

private:
    using StateFunc = void (UIIndexView::*)();
    void PushState(StateFunc state);
    void PopState();
    void ClearState();

    // Flick directions: 0 before any move, 2 after a move to the left, 3 after a move to the right.
    static constexpr int kFlickNone = 0;
    static constexpr int kFlickLeft = 2;
    static constexpr int kFlickRight = 3;

    StateFunc mStates[kStateCapacity] = {};
    int mStateDepth = 0;
    StateFunc mState = nullptr;
    int mIndexCount = 0;
    int mCurrentIndex = 0;
    eng::Size mContentSize;
    eng::Size mPitch;
    eng::Size mWidgetSize;
    eng::Size mMargin;
    int mFlickDirection = kFlickNone;
    bool mMoved = false;
    float mMoveTime = kMoveSeconds;
    float mFlickTime = kFlickSeconds;
    eng::ui::Listener<eng::SEL_CallFuncO> mMoveStartListener;
    eng::Point mTargetPosition;
};
