// Delivers injected touches to targeted handlers (one touch at a time, by ascending priority: a lower
// number is served first; equal priorities in registration order) and then to standard handlers (all
// touches of an event at once).
// - A targeted handler claims a touch by answering true to touchBegan; it then gets that touch's moves,
//   end or cancel. A claiming handler that swallows hides the touch from every later handler; a handler
//   that declines (false) lets it go on and hears nothing more of it.
// - The dispatch switch: while off, begins and moves reach no handler; ends and cancels still reach the
//   handler that claimed the touch.
// - The mode word: 0 multi-touch (every finger is delivered); 1 single touch (while one finger is
//   tracked, other fingers are ignored for their whole life); 2 single touch once (as 1, and a second
//   finger coming down cancels the tracked touch, so a two-finger gesture never reads as a drag).
// - Handlers added, removed or re-prioritised during a dispatch: a removed handler is not called again;
//   additions and priority changes take effect from the next event.
// Handlers are not retained; they remove themselves before they go. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace eng {

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    // True claims the touch.
    virtual bool touchBegan(Touch* touch) { return false; }
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}
};

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const std::vector<Touch*>& touches) {}
    virtual void touchesMoved(const std::vector<Touch*>& touches) {}
    virtual void touchesEnded(const std::vector<Touch*>& touches) {}
    virtual void touchesCancelled(const std::vector<Touch*>& touches) {}
};

// One finger of an injected event.
struct TouchInput {
    int id;
    Point location;  // design coordinates
};

class TouchDispatcher {
public:
    // Mode word values.
    static constexpr int kModeMultiTouch = 0;
    static constexpr int kModeSingleTouch = 1;
    static constexpr int kModeSingleTouchOnce = 2;

    static TouchDispatcher& instance();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a delegate that is already registered only changes its priority (and swallowing).
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    // A removed targeted delegate loses its claims without a cancel (a delegate may be going away).
    void removeDelegate(TargetedTouchDelegate* delegate);
    // Takes back the touches the delegate has claimed, retained for the caller to cancel and release:
    // the delegate hears nothing more of them.
    std::vector<Touch*> takeClaims(TargetedTouchDelegate* delegate);
    void removeDelegate(StandardTouchDelegate* delegate);
    void removeAllDelegates();
    // Moves a registered delegate to `priority` (from the next event when called during one).
    void setPriority(TargetedTouchDelegate* delegate, int priority);
    void setPriority(StandardTouchDelegate* delegate, int priority);
    // Priority of a registered delegate, or 0.
    int getPriority(const TargetedTouchDelegate* delegate) const;
    bool isRegistered(const TargetedTouchDelegate* delegate) const;

    void setDispatchEvents(bool on) { mDispatchEvents = on; }
    bool isDispatchEvents() const { return mDispatchEvents; }
    void setTouchMode(int mode) { mTouchMode = mode; }
    int getTouchMode() const { return mTouchMode; }
    bool isMultiTouch() const { return mTouchMode == kModeMultiTouch; }

    // Called with every touch that begins, before any handler and whatever they do.
    void setTouchBeganHook(std::function<void(const Touch&)> hook) { mBeganHook = std::move(hook); }

    // Injected events, in design coordinates.
    void touchesBegan(const std::vector<TouchInput>& touches);
    void touchesMoved(const std::vector<TouchInput>& touches);
    void touchesEnded(const std::vector<TouchInput>& touches);
    void touchesCancelled(const std::vector<TouchInput>& touches);
    // One-finger shorthands.
    void touchBegan(int id, const Point& location) { touchesBegan({{id, location}}); }
    void touchMoved(int id, const Point& location) { touchesMoved({{id, location}}); }
    void touchEnded(int id, const Point& location) { touchesEnded({{id, location}}); }
    void touchCancelled(int id, const Point& location) { touchesCancelled({{id, location}}); }

    // Drops every delegate and touch and restores the defaults (dispatch on, multi-touch).
    void reset();

private:
    TouchDispatcher() = default;

    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Targeted {
        TargetedTouchDelegate* delegate;
        int priority;
        bool swallows;
        bool removed;
        std::vector<int> claimed;
    };
    struct Standard {
        StandardTouchDelegate* delegate;
        int priority;
        bool removed;
    };
    struct PendingPriority {
        void* delegate;
        bool targeted;
        int priority;
    };

    void dispatch(Phase phase, const std::vector<TouchInput>& inputs);
    // Targeted pass for one touch; true when it was swallowed.
    bool dispatchTargeted(Phase phase, Touch* touch);
    void dispatchStandard(Phase phase, const std::vector<Touch*>& touches);
    void cancelTracked();
    void insertTargeted(Targeted entry);
    void insertStandard(Standard entry);
    void applyPending();

    std::vector<Targeted> mTargeted;
    std::vector<Standard> mStandard;
    std::vector<Targeted> mPendingTargeted;
    std::vector<Standard> mPendingStandard;
    std::vector<PendingPriority> mPendingPriorities;
    std::map<int, Touch*> mTouches;
    // Fingers the single-touch modes ignore until they lift.
    std::vector<int> mIgnored;
    int mDispatching = 0;
    bool mDispatchEvents = true;
    int mTouchMode = kModeMultiTouch;
    std::function<void(const Touch&)> mBeganHook;
};

}  // namespace eng
