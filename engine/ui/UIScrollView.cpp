// Scroll view drags, glides, automatic scrolls and bounces; page view turns.
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

// Moves a clipped inner container (ScrollView) or a row of pages (PageView) in answer to touches
// and elapsed time. Touches come in through the onTouch methods or, from a child widget, through
// interceptTouchEvent, and both routes lead to the same press, move and release steps. ScrollView
// keeps its scroll state in the container's position, which rests between minX or minY and 0; a
// release can start a glide or a spring-back, and update carries out either one through the single
// mAutoScroll record. PageView instead keeps mOffset, from which layoutPages places the pages
// while drags and timed turns change it.
constexpr float kPercentMax = 100.0f;

// Fast start, slow end.
float Attenuate(float t) {
    // Cubic ease-out: at half the time, 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way is done. Inputs 0
    // and 1 give exactly 0 and 1.
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}

}  // namespace

// --- ScrollView ---

ScrollView* ScrollView::create() {
    return CreateInitialized<ScrollView>();
}

bool ScrollView::init() {
    if (!Panel::init()) return false;
    mInner = Panel::create();
    // Plain addChild would not do here, because this class forwards it to mInner, which would then
    // be asked to contain itself.
    addRenderer(mInner, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::addChild(Node* child) {
    mInner->addChild(child);
}

void ScrollView::addChild(Node* child, int zOrder) {
    mInner->addChild(child, zOrder);
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    mInner->addChild(child, zOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Children given to the view live in the container. Anything else is a direct child, such as
    // the background nodes that Panel removes through this same virtual method.
    if (child != nullptr && child->getParent() == mInner)
        mInner->removeChild(child, cleanup);
    else
        Panel::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    mInner->removeAllChildrenWithCleanup(cleanup);
}

std::vector<Widget*> ScrollView::getWidgetChildren() const {
    return mInner->getWidgetChildren();
}

float ScrollView::minX() const {
    // The position at which the right edges meet: a 100 wide view over a 300 wide container gives
    // -200. It is zero or less as long as the container is at least as wide as the view.
    return getSize().width - mInner->getSize().width;
}

float ScrollView::minY() const {
    return getSize().height - mInner->getSize().height;
}

Point ScrollView::clampToBounds(const Point& position) const {
    // std::clamp needs a lower bound that is not above the upper one, here 0.
    // setInnerContainerSize provides this by never fitting the container smaller than the view.
    return Point(std::clamp(position.x, minX(), 0.0f), std::clamp(position.y, minY(), 0.0f));
}

void ScrollView::onSizeChanged() {
    Panel::onSizeChanged();
    // The container exists only after Panel::init has returned, so an earlier size change has
    // nothing to fit.
    if (mInner == nullptr) return;
    setInnerContainerSize(mInner->getSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getSize();
    // A copy, because setSize below overwrites the container's size. The size argument may refer
    // to that same object, as it does from onSizeChanged, so it is also read before that call.
    const Size old = mInner->getSize();
    const Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    const float top = mInner->getPositionY() + old.height;
    // Positions are of the bottom edge, so keeping the top means moving the bottom. A 200 high
    // container at y -100 has its top at 100; grown to 300 it goes to 100 - 300 = -200.
    mInner->setSize(fitted);
    // The top stays in place; a first size shows the top.
    const float y = old.height == 0.0f ? view.height - fitted.height : top - fitted.height;
    mInner->setPosition(clampToBounds(Point(mInner->getPositionX(), y)));
}

void ScrollView::setInnerContainerPosition(const Point& position) {
    mInner->setPosition(position);
}

void ScrollView::jumpToTop() {
    // At minY the top edges of container and view meet; at y 0 the bottom edges do.
    mInner->setPosition(Point(mInner->getPositionX(), minY()));
}

void ScrollView::jumpToBottom() {
    mInner->setPosition(Point(mInner->getPositionX(), 0.0f));
}

void ScrollView::jumpToLeft() {
    mInner->setPosition(Point(0.0f, mInner->getPositionY()));
}

void ScrollView::jumpToRight() {
    mInner->setPosition(Point(minX(), mInner->getPositionY()));
}

void ScrollView::jumpToPercentVertical(float percent) {
    const float p = std::clamp(percent, 0.0f, kPercentMax) / kPercentMax;
    // Reversed, because 0 percent is the top and the top lies at minY. With minY at -200, 25
    // percent gives -200 * 0.75 = -150. The horizontal form needs no reversal, since x 0 already
    // shows the left.
    mInner->setPosition(Point(mInner->getPositionX(), minY() * (1.0f - p)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    const float p = std::clamp(percent, 0.0f, kPercentMax) / kPercentMax;
    mInner->setPosition(Point(minX() * p, mInner->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Point& percent) {
    // Each jump keeps the other axis as it is, so the two calls do not disturb each other.
    jumpToPercentHorizontal(percent.x);
    jumpToPercentVertical(percent.y);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    startAutoScrollChildrenWithDestination(Point(mInner->getPositionX(), minY()), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScrollChildrenWithDestination(Point(mInner->getPositionX(), 0.0f), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, kPercentMax) / kPercentMax;
    startAutoScrollChildrenWithDestination(Point(mInner->getPositionX(), minY() * (1.0f - p)), seconds,
                                           attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, kPercentMax) / kPercentMax;
    startAutoScrollChildrenWithDestination(Point(minX() * p, mInner->getPositionY()), seconds, attenuated);
}

// Replaces any automatic scroll or bounce in progress. The destination is not clamped, so callers
// that want it within the edges must pass it so. With a positive time this only fills in the
// record, and update does the moving and fires the events.
void ScrollView::startAutoScrollChildrenWithDestination(const Point& destination, float seconds,
                                                        bool attenuated) {
    mAutoScroll = AutoScroll{};
    mBouncing = false;
    // update divides by the duration, so a time of zero or less must never reach it; the container
    // is placed and its events are fired here instead.
    if (seconds <= 0.0f) {
        mInner->setPosition(destination);
        fireEvent(ScrollViewEventType::Scrolling);
        fireEdgeEvents();
        return;
    }
    mAutoScroll.running = true;
    mAutoScroll.from = mInner->getPosition();
    mAutoScroll.to = destination;
    mAutoScroll.seconds = seconds;
    mAutoScroll.attenuated = attenuated;
}

void ScrollView::stopAutoScrollChildren() {
    mAutoScroll.running = false;
}

void ScrollView::stopBounceChildren() {
    // Only a spring-back is halted; an ordinary automatic scroll goes on.
    if (mAutoScroll.bounce) mAutoScroll.running = false;
    mBouncing = false;
}

// Drops the part of the drag that lies across the view's direction. Without bounce the target is
// clamped, so pushing against an edge changes nothing and returns false, which keeps
// handleMoveLogic from firing events.
bool ScrollView::moveInner(const Point& delta) {
    Point step = delta;
    if (mDirection == ScrollDirection::Vertical) step.x = 0.0f;
    if (mDirection == ScrollDirection::Horizontal) step.y = 0.0f;
    if (mDirection == ScrollDirection::None) step = Point();
    Point target = mInner->getPosition() + step;
    if (!mBounceEnabled) target = clampToBounds(target);
    if (target == mInner->getPosition()) return false;
    mInner->setPosition(target);
    return true;
}

void ScrollView::fireEvent(ScrollViewEventType type) {
    if (mListener) (mListener.target->*mListener.selector)(this, type);
}

void ScrollView::fireEdgeEvents() {
    const Point& at = mInner->getPosition();
    const bool vertical = mDirection == ScrollDirection::Vertical || mDirection == ScrollDirection::Both;
    const bool horizontal = mDirection == ScrollDirection::Horizontal || mDirection == ScrollDirection::Both;
    // Exact comparison works for a clamped position, because clamping yields the bound itself.
    // When container and view are equally high, minY is 0 and both the top and the bottom event
    // fire.
    if (vertical && at.y == minY()) fireEvent(ScrollViewEventType::ScrollToTop);
    if (vertical && at.y == 0.0f) fireEvent(ScrollViewEventType::ScrollToBottom);
    if (horizontal && at.x == 0.0f) fireEvent(ScrollViewEventType::ScrollToLeft);
    if (horizontal && at.x == minX()) fireEvent(ScrollViewEventType::ScrollToRight);
}

void ScrollView::startBounceIfOutside() {
    const Point& at = mInner->getPosition();
    const Point inside = clampToBounds(at);
    if (inside == at) return;
    // A listener may let go of the view during these events; the extra reference keeps it alive
    // until the last field is written.
    retain();
    if (at.y < minY()) fireEvent(ScrollViewEventType::BounceTop);
    if (at.y > 0.0f) fireEvent(ScrollViewEventType::BounceBottom);
    if (at.x > 0.0f) fireEvent(ScrollViewEventType::BounceLeft);
    if (at.x < minX()) fireEvent(ScrollViewEventType::BounceRight);
    startAutoScrollChildrenWithDestination(inside, kBounceSeconds, true);
    // Starting the scroll resets the whole record and mBouncing, so the bounce marks must be set
    // after it.
    mAutoScroll.bounce = true;
    mBouncing = true;
    release();
}

void ScrollView::handlePressLogic(const Point& world) {
    mTouchDown = true;
    mDragging = false;
    mSlideTime = 0.0f;
    mPressPoint = world;
    mLastMove = world;
    // A press catches a gliding or bouncing container where it is.
    stopAutoScrollChildren();
    mBouncing = false;
}

void ScrollView::handleMoveLogic(const Point& world) {
    // Both points are converted to the view's own space, in which the container is positioned, so
    // the container keeps up with the finger when the view is scaled.
    const Point delta = convertToNodeSpace(world) - convertToNodeSpace(mLastMove);
    mLastMove = world;
    mDragging = true;
    if (moveInner(delta)) {
        retain();
        fireEvent(ScrollViewEventType::Scrolling);
        // With bounce on, a drag can carry the container past an edge, so the edge events are left
        // to the end of an automatic scroll.
        if (!mBounceEnabled) fireEdgeEvents();
        release();
    }
}

void ScrollView::handleReleaseLogic(const Point& world) {
    mTouchDown = false;
    const bool dragged = mDragging;
    mDragging = false;
    const Point& at = mInner->getPosition();
    // Springing back comes before gliding and does not need a drag: a press alone can have stopped
    // a bounce halfway.
    if (mBounceEnabled && clampToBounds(at) != at) {
        startBounceIfOutside();
        return;
    }
    // The slide time is the divisor below and grows only in update, so a press and release within
    // one frame gives no glide. Neither does a press held longer than kInertiaMaxSlideSeconds.
    if (!dragged || mSlideTime <= 0.0f || mSlideTime > kInertiaMaxSlideSeconds) return;
    // The average speed over the whole press, not the speed of the last move. A drag of 100 points
    // in 0.25 seconds gives 400 points per second and a glide of 400 * 0.25 = 100 points, before
    // clamping.
    Point velocity = (convertToNodeSpace(world) - convertToNodeSpace(mPressPoint)) / mSlideTime;
    if (mDirection == ScrollDirection::Vertical) velocity.x = 0.0f;
    if (mDirection == ScrollDirection::Horizontal) velocity.y = 0.0f;
    // An attenuated glide covers half of what the release speed would in the same time.
    const Point glide = clampToBounds(at + velocity * (kInertiaSeconds * 0.5f));
    if (glide != at) startAutoScrollChildrenWithDestination(glide, kInertiaSeconds, true);
}

bool ScrollView::onTouchBegan(const Point& world) {
    // Keeps the view alive until the drag step is done, should a handler called on the way release
    // it. The other touch methods do the same.
    retain();
    const bool taken = Panel::onTouchBegan(world);
    handlePressLogic(world);
    release();
    return taken;
}

void ScrollView::onTouchMoved(const Point& world) {
    retain();
    Panel::onTouchMoved(world);
    handleMoveLogic(world);
    release();
}

void ScrollView::onTouchEnded(const Point& world) {
    retain();
    Panel::onTouchEnded(world);
    handleReleaseLogic(world);
    release();
}

void ScrollView::onTouchCancelled(const Point& world) {
    retain();
    Panel::onTouchCancelled(world);
    // A cancelled touch ends the drag as a release does, so the container is not left outside its
    // edges.
    handleReleaseLogic(world);
    release();
}

// Follows a touch that belongs to a child widget: phase 0 is the press, 1 a move, and any other
// value ends the touch.
void ScrollView::interceptTouchEvent(int phase, Widget* sender, const Point& world) {
    if (!isTouchEnabled() || !isEnabled()) return;
    switch (phase) {
        case 0:
            handlePressLogic(world);
            break;
        case 1:
            // Up to this distance the child keeps its press and the container stays still, so a
            // slightly unsteady tap still reaches the child.
            if (sender->isPressed() && world.distance(mPressPoint) > kChildFocusCancelOffset) {
                if (sender->isKeepsTouchOnScroll()) {
                    sender->losePressToScroll();
                } else {
                    sender->cancelPress();
                }
            }
            // Tested after the press may have been taken above, so the same move can already
            // scroll. mLastMove has not advanced while the child held the press, so that first
            // step covers the whole distance since the press.
            if (!sender->isPressed() || sender->isPressLostToScroll()) handleMoveLogic(world);
            break;
        default:
            handleReleaseLogic(world);
            break;
    }
}

void ScrollView::update(float dt) {
    // Counted even when no automatic scroll runs, because handleReleaseLogic works out the glide
    // from it.
    if (mTouchDown) mSlideTime += dt;
    if (!mAutoScroll.running) return;
    mAutoScroll.elapsed += dt;
    // Capped so that a long frame cannot carry the container past the destination.
    const float t = std::min(mAutoScroll.elapsed / mAutoScroll.seconds, 1.0f);
    const float eased = mAutoScroll.attenuated ? Attenuate(t) : t;
    mInner->setPosition(mAutoScroll.from.lerp(mAutoScroll.to, eased));
    retain();
    fireEvent(ScrollViewEventType::Scrolling);
    if (t >= 1.0f) {
        // Cleared before the edge events, so a scroll that a listener starts from one of them is
        // kept.
        mAutoScroll.running = false;
        mBouncing = false;
        fireEdgeEvents();
    }
    release();
}

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Panel::copySpecialProperties(model);
    const auto* view = static_cast<const ScrollView*>(model);
    mDirection = view->mDirection;
    mBounceEnabled = view->mBounceEnabled;
    mListener = view->mListener;
    // Size before position: fitting the size can move the container, and the last line then puts
    // it where the model has it.
    setInnerContainerSize(view->getInnerContainerSize());
    mInner->setPosition(view->getInnerContainerPosition());
}

// --- PageView ---

PageView* PageView::create() {
    return CreateInitialized<PageView>();
}

bool PageView::init() {
    if (!Panel::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void PageView::addChild(Node* child) {
    // The shorter overloads all lead to the three-argument one, the only place where pages are
    // registered. A null child is passed on with default values instead of being read.
    addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : kInvalidTag);
}

void PageView::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
}

void PageView::addChild(Node* child, int zOrder, int tag) {
    auto* page = dynamic_cast<Widget*>(child);
    Panel::addChild(child, zOrder, tag);
    // Children that are not widgets are added but do not become pages. The parent check leaves out
    // a widget that was not taken as a child, and the search prevents a second entry for the same
    // page.
    if (page != nullptr && page->getParent() == this &&
        std::find(mPages.begin(), mPages.end(), page) == mPages.end()) {
        mPages.push_back(page);
        layoutPages();
    }
}

void PageView::addPage(Widget* page) {
    addChild(page);
}

void PageView::removePage(Widget* page) {
    auto it = std::find(mPages.begin(), mPages.end(), page);
    if (it == mPages.end()) return;
    // The list holds plain pointers, so the entry goes before removeChild, which may drop the last
    // reference to the page.
    mPages.erase(it);
    removeChild(page);
    // The index stays unless it now lies past the end: with three pages and index 2, removing one
    // gives 1. An empty list gives 0.
    mCurrent = std::clamp(mCurrent, 0, std::max(static_cast<int>(mPages.size()) - 1, 0));
    mOffset = -mCurrent * getSize().width;
    layoutPages();
}

void PageView::layoutPages() {
    const float width = getSize().width;
    for (size_t i = 0; i < mPages.size(); ++i) {
        Widget* page = mPages[i];
        page->setAnchorPoint(Point());
        // With width 100 and mOffset -100, page 0 stands at -100 and page 1 at 0, filling the
        // view. The zero anchor makes this position the page's bottom-left corner.
        page->setPosition(Point(static_cast<float>(i) * width + mOffset, 0.0f));
    }
}

void PageView::onSizeChanged() {
    Panel::onSizeChanged();
    for (Widget* page : mPages) page->setSize(getSize());
    // The old offset was measured in the old width, so it is set anew to show the current page.
    mOffset = -mCurrent * getSize().width;
    layoutPages();
}

// Starts a turn that update then carries out from wherever the pages are now. getCurPageIndex
// gives the target at once, and the Turning event fires at the start, not on arrival. Asking for
// the current page still moves the row, which is how a short drag slides back, but fires no event.
void PageView::scrollToPage(int index) {
    if (mPages.empty()) return;
    const int target = std::clamp(index, 0, static_cast<int>(mPages.size()) - 1);
    const bool changed = target != mCurrent;
    mCurrent = target;
    mTurnFrom = mOffset;
    mTurnElapsed = 0.0f;
    mTurning = true;
    if (changed && mListener) (mListener.target->*mListener.selector)(this, PageViewEventType::Turning);
}

void PageView::update(float dt) {
    if (!mTurning) return;
    mTurnElapsed += dt;
    const float t = std::min(mTurnElapsed / kTurnSeconds, 1.0f);
    // Worked out anew each frame, so a turn still ends on the page if the width changes on the
    // way.
    const float to = -mCurrent * getSize().width;
    mOffset = mTurnFrom + (to - mTurnFrom) * t;
    layoutPages();
    if (t >= 1.0f) mTurning = false;
}

void PageView::finishDrag(const Point& world) {
    // Only an accepted press sets mDragging, so a release after a press ignored by a disabled view
    // turns nothing.
    if (!mDragging) return;
    mDragging = false;
    const float moved = convertToNodeSpace(world).x - convertToNodeSpace(mPressPoint).x;
    const float limit = getSize().width * kTurnFraction;
    // Moving left brings the next page. In a 400 wide view the limit is 100: a drag of -120 turns
    // forward, while exactly -100 slides back. On the first and last page scrollToPage clamps the
    // index, so the row returns.
    if (moved < -limit)
        scrollToPage(mCurrent + 1);
    else if (moved > limit)
        scrollToPage(mCurrent - 1);
    else
        scrollToPage(mCurrent);
}

bool PageView::onTouchBegan(const Point& world) {
    retain();
    const bool taken = Panel::onTouchBegan(world);
    // The view's own touches share the path for child touches, with the view itself as sender.
    interceptTouchEvent(0, this, world);
    release();
    return taken;
}

void PageView::onTouchMoved(const Point& world) {
    retain();
    Panel::onTouchMoved(world);
    interceptTouchEvent(1, this, world);
    release();
}

void PageView::onTouchEnded(const Point& world) {
    retain();
    Panel::onTouchEnded(world);
    // Called directly, so the enabled check in interceptTouchEvent cannot leave a drag unfinished.
    finishDrag(world);
    release();
}

void PageView::onTouchCancelled(const Point& world) {
    retain();
    Panel::onTouchCancelled(world);
    finishDrag(world);
    release();
}

void PageView::interceptTouchEvent(int phase, Widget* sender, const Point& world) {
    if (!isTouchEnabled() || !isEnabled()) return;
    if (phase == 0) {
        mPressPoint = world;
        mLastMove = world;
        mDragging = true;
        // A press stops a running turn where it is; the release then starts a new one from that
        // offset.
        mTurning = false;
        return;
    }
    if (phase == 1) {
        if (sender != this && sender->isPressed()) {
            // Only sideways distance counts, so vertical movement within a child does not take its
            // press. Returning before mLastMove changes lets the first drag step make up the
            // distance held back.
            if (std::abs(world.x - mPressPoint.x) <= ScrollView::kChildFocusCancelOffset) return;
            sender->cancelPress();
        }
        mOffset += convertToNodeSpace(world).x - convertToNodeSpace(mLastMove).x;
        mLastMove = world;
        layoutPages();
        return;
    }
    finishDrag(world);
}

Widget* PageView::createCloneInstance() const {
    return PageView::create();
}

}  // namespace eng::ui
