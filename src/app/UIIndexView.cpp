/*
 * Turns a sideways scroll view into a pager. Drag steps record a direction; the release then turns
 * one page or settles on the nearest, and both ways end in MoveToIndex, which clamps the index,
 * sets the target position and scrolls or jumps there. Scroll events cull the pages on the way.
 * Each update runs just the top function of the state stack, before the scroll view's own update.
 * SetViewSize has to come before AddIndex, because a page is placed with the pitch and margin of
 * that moment.
 */
#include "app/UIIndexView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIPanel.h"

namespace {
// A move step smaller than this (points) leaves the swipe's direction as it was.
constexpr float kFlickStep = 0.1f;
constexpr float kHalf = 0.5f;
constexpr float kMargins = 2.0f;
// Scroll view events that move the row: scrolling and the four bounces.
constexpr int kFirstMoveEvent = static_cast<int>(eng::ui::ScrollViewEventType::Scrolling);
constexpr int kLastMoveEvent = static_cast<int>(eng::ui::ScrollViewEventType::BounceRight);
}  // namespace

UIIndexView::~UIIndexView() {
    Terminate();
}

UIIndexView* UIIndexView::create() {
    return eng::CreateInitialized<UIIndexView>();
}

bool UIIndexView::init() {
    if (!eng::ui::ScrollView::init()) return false;
    setEnabled(true);
    setVisible(true);
    setTouchEnabled(true);
    setBounceEnabled(true);
    // The pages lie side by side.
    setDirection(eng::ui::ScrollDirection::Horizontal);
    addEventListenerScrollView(this, eng::ui::ScrollViewEventSelector(&UIIndexView::CallbackScrolling));
    return true;
}

void UIIndexView::onEnter() {
    eng::ui::ScrollView::onEnter();
    // Drops states left from an earlier stay, so the stack holds only the initial move.
    ClearState();
    PushState(&UIIndexView::StateInitMove);
}

void UIIndexView::update(float dt) {
    if (mState != nullptr) (this->*mState)();
    eng::ui::ScrollView::update(dt);
}

void UIIndexView::PushState(StateFunc state) {
    // The last slot stays free: with a capacity of 8, seven states fit and a further push is
    // ignored.
    if (mStateDepth >= kStateCapacity - 1) return;
    mStates[mStateDepth++] = state;
    mState = state;
}

void UIIndexView::PopState() {
    if (mStateDepth > 0) --mStateDepth;
    mState = mStateDepth > 0 ? mStates[mStateDepth - 1] : nullptr;
}

void UIIndexView::ClearState() {
    std::fill(std::begin(mStates), std::end(mStates), nullptr);
    mStateDepth = 0;
    mState = nullptr;
}

void UIIndexView::SetViewSize(const eng::Size& content, const eng::Size& pitch, const eng::Size& widget,
                              const eng::Size& margin) {
    mContentSize = content;
    mPitch = pitch;
    mWidgetSize = widget;
    mMargin = margin;
    setSize(widget);
    setInnerContainerSize(
        eng::Size(content.width + kMargins * margin.width, content.height + kMargins * margin.height));
}

int UIIndexView::AddIndex(eng::ui::Widget* page) {
    if (page == nullptr) return -1;
    // The count before this page is its index: with margin 10 and pitch 320, a third page at x 0
    // lands at 650.
    page->setPositionX(page->getPositionX() + mMargin.width + static_cast<float>(mIndexCount) * mPitch.width);
    addChild(page);
    ++mIndexCount;
    setInnerContainerPosition(eng::Point(0.0f, 0.0f));
    if (mIndexCount > 1) page->setVisible(false);
    return mIndexCount - 1;
}

void UIIndexView::addEventListenerIndexMoveStart(eng::Ref* target, eng::SEL_CallFuncO handler) {
    mMoveStartListener = {target, handler};
}

void UIIndexView::MoveToIndex(int index, bool animated, bool notify) {
    // With five pages, 7 becomes 4 and -1 becomes 0, so a swipe past either end returns to the end
    // page.
    mCurrentIndex = mIndexCount > 0 ? std::clamp(index, 0, mIndexCount - 1) : 0;
    mTargetPosition =
        eng::Point(-(mPitch.width * static_cast<float>(mCurrentIndex)), getInnerContainerPosition().y);
    stopAutoScrollChildren();
    stopBounceChildren();
    if (animated) {
        startAutoScrollChildrenWithDestination(mTargetPosition, mMoveTime, true);
    } else {
        setInnerContainerPosition(mTargetPosition);
        Culling(true);
    }
    if (!notify) return;
    IndexMoveStartEvent();
    // Not pushed twice: a StateFixMove already on top reads the new mTargetPosition by itself.
    if (mFixMove && mState != &UIIndexView::StateFixMove) PushState(&UIIndexView::StateFixMove);
}

void UIIndexView::MoveToIndexPos() {
    int index = 0;
    if (mPitch.width != 0.0f) {
        // The half rounds to the nearest page: with pitch 320, margin 10 and x -500 this is 1.59 +
        // 0.5 = 2.09, page 2.
        const float pages = std::fabs((getInnerContainerPosition().x - mMargin.width) / mPitch.width) + kHalf;
        // Far beyond the row still means the last page.
        index = static_cast<int>(std::min(pages, static_cast<float>(mIndexCount)));
    }
    MoveToIndex(index, true, true);
}

void UIIndexView::MoveToFlick() {
    // Counts from the current page, not from the scroll position, so even a long swipe turns one
    // page. With no direction recorded yet it goes forward.
    if (mFlickDirection == kFlickNone || mFlickDirection == kFlickLeft) {
        MoveToIndex(mCurrentIndex + 1, true, true);
    } else {
        MoveToIndex(mCurrentIndex - 1, true, true);
    }
}

void UIIndexView::Culling(bool) {
    // With four pages, content width 1280 and x -480, ratio is 0.375 and near is int(1.5 + 0.5) =
    // 2. Page 2 starts at 0.5, beyond the ratio, so other is page 1.
    const float ratio = mContentSize.width != 0.0f
                            ? std::min(std::fabs(getInnerContainerPosition().x / mContentSize.width), 1.0f)
                            : 0.0f;
    const float count = static_cast<float>(mIndexCount);
    const int near = static_cast<int>(count * ratio + kHalf);
    const float nearRatio = mIndexCount > 0 ? static_cast<float>(near) / count : 0.0f;
    const int other = ratio - nearRatio < 0.0f ? near - 1 : near + 1;
    int position = 0;
    for (eng::Node* child : getInnerContainer()->getChildren()) {
        auto* panel = dynamic_cast<eng::ui::Widget*>(child);
        // Child order stands for the page index. Counting ends at the first child that is no
        // panel, and later children keep their visibility.
        if (panel == nullptr || !panel->isKind(eng::ui::WidgetKind::Panel)) break;
        panel->setVisible(position == near || position == other);
        ++position;
    }
}

void UIIndexView::CallbackScrolling(eng::Ref*, eng::ui::ScrollViewEventType event) {
    const int kind = static_cast<int>(event);
    if (kind >= kFirstMoveEvent && kind <= kLastMoveEvent && mIndexCount > 0) Culling(true);
}

void UIIndexView::IndexMoveStartEvent() {
    if (mMoveStartListener) (mMoveStartListener.target->*mMoveStartListener.selector)(this);
}

void UIIndexView::StateInitMove() {
    // Without notify no state is pushed, so the pop below removes this state and not another.
    MoveToIndex(mInitIndex, false, false);
    PopState();
}

void UIIndexView::StateFixMove() {
    if (isAutoScrolling()) return;
    setInnerContainerPosition(mTargetPosition);
    Culling(true);
    PopState();
}

void UIIndexView::handleMoveLogic(const eng::Point& world) {
    // Read before the base call moves it on; the difference is this step alone. From x 100 to 97
    // gives -3, a move to the left.
    const eng::Point before = getLastMovePoint();
    eng::ui::ScrollView::handleMoveLogic(world);
    const eng::Point step = getLastMovePoint() - before;
    if (step.x <= -kFlickStep) {
        mFlickDirection = kFlickLeft;
    } else if (step.x >= kFlickStep) {
        mFlickDirection = kFlickRight;
    }
    mMoved = true;
}

void UIIndexView::handleReleaseLogic(const eng::Point& world) {
    const float slideTime = getSlideTime();
    eng::ui::ScrollView::handleReleaseLogic(world);
    // With the default 0.5 s, a moved touch of 0.3 s turns a page and one of 0.8 s settles by
    // position, as does a touch that never moved.
    if (slideTime <= mFlickTime && mMoved) {
        MoveToFlick();
    } else {
        MoveToIndexPos();
    }
    mMoved = false;
}
