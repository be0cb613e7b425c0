/*
 * Implements the scene tree: ownership and order of children, transforms, inherited opacity and
 * colour, running state and drawing. Children are retained and kept in two parallel arrays,
 * mChildren and mChildZOrders, which must change together. Setters that affect placement mark the
 * transform dirty, and updateTransform rebuilds the matrix that visit pushes and the coordinate
 * conversions chain. Entering and leaving pass down the tree and resume or pause the timers and
 * actions held for each node by the director's scheduler and action manager.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace eng {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
// How many children ahead of the one being visited the visit fetches: far enough that a child's lines
// arrive from memory while the ones before it are visited.
constexpr size_t kVisitPrefetch = 4;
// What the visit reads of a node: its first bytes, up to the cached transform.
constexpr size_t kVisitBytes = 116;
constexpr size_t kCacheLine = 64;

Scheduler& GetScheduler() {
    return Director::instance().getScheduler();
}
ActionManager& GetActionManager() {
    return Director::instance().getActionManager();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Nothing may keep calling into a destroyed node.
    Director& director = Director::instance();
    director.getScheduler().unscheduleAllForTarget(this);
    director.getActionManager().removeAllActionsFromTarget(this);
    // The list is taken out and every child orphaned before any is released: a child's destructor may
    // remove a sibling, which must then find no parent to edit.
    std::vector<Node*> children;
    children.swap(mChildren);
    mChildZOrders.clear();
    for (Node* child : children) child->mParent = nullptr;
    for (Node* child : children) child->release();
    if (mUserObject) mUserObject->release();
}

Node* Node::create() {
    return CreateInitialized<Node>();
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    // A null child passes through with default values so that the three-argument overload is the
    // one place that refuses and logs it.
    addChild(child, child ? child->mZOrder : 0, child ? child->mTag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->mTag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        LogError("Node::addChild: null child refused");
        return;
    }
    if (child->mParent) {
        LogError("Node::addChild: child already has a parent");
        return;
    }
    if (child == this) {
        LogError("Node::addChild: a node cannot be its own child");
        return;
    }
    // The child is retained, linked and given its inherited opacity and colour before it enters,
    // so its onEnter sees a complete parent link and final displayed values. A parent that is not
    // running sends no enter calls now; its own onEnter passes them on later.
    child->retain();
    child->mTag = tag;
    child->mParent = this;
    insertChild(child, zOrder);
    if (mCascadeOpacity) child->updateDisplayedOpacity(mDisplayedOpacity);
    if (mCascadeColor) child->updateDisplayedColor(mDisplayedColor);
    if (mRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->mZOrder = zOrder;
    // upper_bound puts the child after those of equal z-order, so equals draw in the order they
    // were added: inserting 0 into -1, 0, 0, 2 gives index 3. The index is taken before the
    // insert, which may move the array and invalidate pos.
    const auto pos = std::upper_bound(mChildZOrders.begin(), mChildZOrders.end(), zOrder);
    const std::ptrdiff_t index = pos - mChildZOrders.begin();
    mChildZOrders.insert(pos, zOrder);
    mChildren.insert(mChildren.begin() + index, child);
}

void Node::eraseChildAt(size_t index) {
    mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(index));
    mChildZOrders.erase(mChildZOrders.begin() + static_cast<std::ptrdiff_t>(index));
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit and cleanup run while the child is still linked, so its handlers can reach the parent.
    // The list is searched afterwards because those handlers may have changed it.
    if (mRunning) child->onExit();
    if (cleanup) child->cleanup();
    // The child may have been removed by its own exit handler.
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return;
    eraseChildAt(static_cast<size_t>(it - mChildren.begin()));
    child->mParent = nullptr;
    // Passing full opacity, and white below, takes this parent's share out of the displayed
    // values. The release comes last because it may destroy the child.
    if (mCascadeOpacity) child->updateDisplayedOpacity(255);
    if (mCascadeColor) child->updateDisplayedColor(Color3B::white());
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->mParent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        Log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

// Works from the back and reads the list afresh on each pass, so exit handlers may change it. A
// child added by such a handler is removed as well.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!mChildren.empty()) detachChild(mChildren.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's release may destroy this node, so nothing here may touch a member after the
    // call.
    if (mParent) mParent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : mChildren) {
        if (child->mTag == tag) return child;
    }
    return nullptr;
}

// Moves the child without exit, enter or a change of its retain count. Even with an unchanged
// z-order it ends up last among its equals, and therefore in front of them.
void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->mParent != this) return;
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    eraseChildAt(static_cast<size_t>(it - mChildren.begin()));
    insertChild(child, zOrder);
}

void Node::exchangeChildren(size_t first, size_t second) {
    if (first >= mChildren.size() || second >= mChildren.size()) {
        LogError("Node::exchangeChildren: index out of range (%zu, %zu; %zu children)", first, second,
                 mChildren.size());
        return;
    }
    // The nodes trade z-orders as well as places, so each slot keeps its value and the list stays
    // sorted. With A at 1 and B at 5, the result is B at 1 followed by A at 5.
    std::swap(mChildren[first], mChildren[second]);
    std::swap(mChildren[first]->mZOrder, mChildren[second]->mZOrder);
    mChildZOrders[first] = mChildren[first]->mZOrder;
    mChildZOrders[second] = mChildren[second]->mZOrder;
}

void Node::setPosition(const Point& position) {
    mPosition = position;
    setTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    mAnchorPoint = anchor;
    // This product is cached for the transform, so setContentSize has to recompute it too. A size
    // of 200 by 100 with anchor (0.5, 0.5) gives (100, 50).
    mAnchorPointInPoints = Point(mContentSize.width * anchor.x, mContentSize.height * anchor.y);
    setTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    mIgnoreAnchorPointForPosition = ignore;
    setTransformDirty();
}

void Node::setScale(float scale) {
    mScaleX = scale;
    mScaleY = scale;
    setTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    mScaleX = scaleX;
    mScaleY = scaleY;
    setTransformDirty();
}

void Node::setScaleX(float scaleX) {
    mScaleX = scaleX;
    setTransformDirty();
}

void Node::setScaleY(float scaleY) {
    mScaleY = scaleY;
    setTransformDirty();
}

void Node::setRotation(float degrees) {
    mRotation = degrees;
    setTransformDirty();
}

void Node::setZOrder(int zOrder) {
    if (mParent) {
        mParent->reorderChild(this, zOrder);
    } else {
        mZOrder = zOrder;
    }
}

void Node::setContentSize(const Size& size) {
    mContentSize = size;
    mAnchorPointInPoints = Point(size.width * mAnchorPoint.x, size.height * mAnchorPoint.y);
    setTransformDirty();
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, mContentSize.width, mContentSize.height));
}

void Node::setAdditionalTransform(const AffineTransform& transform) {
    mAdditionalTransform = transform;
    // An identity clears the flag, which spares updateTransform the extra product.
    mHasAdditionalTransform = !transform.isIdentity();
    setTransformDirty();
}

void Node::updateTransform() const {
    float x = mPosition.x;
    float y = mPosition.y;
    // Adding the anchor offset here cancels its subtraction below when the node is neither scaled
    // nor rotated, so the position then names the lower-left corner. Scaling and rotation still
    // pivot on the anchor.
    if (mIgnoreAnchorPointForPosition) {
        x += mAnchorPointInPoints.x;
        y += mAnchorPointInPoints.y;
    }
    // Clockwise degrees are a negative angle in the y-up plane.
    float c = 1.0f;
    float s = 0.0f;
    if (mRotation != 0.0f) {
        float radians = -mRotation * kRadiansPerDegree;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    float a = c * mScaleX;
    float b = s * mScaleX;
    float cc = -s * mScaleY;
    float d = c * mScaleY;
    // The translation is chosen so that the anchor lands on (x, y). With position (100, 50),
    // anchor offset (20, 10), scale 1 and rotation 90, a = 0, b = -1, cc = 1 and d = 0, giving tx
    // = 90 and ty = 70; the anchor then maps to (0 + 10 + 90, -20 + 0 + 70) = (100, 50).
    float tx = x - (a * mAnchorPointInPoints.x + cc * mAnchorPointInPoints.y);
    float ty = y - (b * mAnchorPointInPoints.x + d * mAnchorPointInPoints.y);
    mTransform = AffineTransform(a, b, cc, d, tx, ty);
    // The additional transform is applied after the node's own, so it works in the parent's space.
    if (mHasAdditionalTransform) mTransform = mTransform.concat(mAdditionalTransform);
    mTransformDirty = false;
}

// Starts with the node's own transform and appends each ancestor's up to the root; the order
// matters because a point must pass through the nearest parent first.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = mParent; p; p = p->mParent) t = t.concat(p->nodeToParentTransform());
    return t;
}

Point Node::convertToNodeSpace(const Point& world) const {
    return worldToNodeTransform().apply(world);
}

Point Node::convertToWorldSpace(const Point& local) const {
    return nodeToWorldTransform().apply(local);
}

Point Node::convertToNodeSpaceAR(const Point& world) const {
    // Shifts the origin from the lower-left corner to the anchor: with an anchor offset of (20,
    // 10), the local point (25, 10) becomes (5, 0).
    return convertToNodeSpace(world) - mAnchorPointInPoints;
}

Point Node::convertToWorldSpaceAR(const Point& local) const {
    return convertToWorldSpace(local + mAnchorPointInPoints);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

void Node::setOpacity(uint8_t opacity) {
    mRealOpacity = opacity;
    // Only a parent that cascades contributes; otherwise 255 leaves the node's own opacity
    // unchanged.
    uint8_t parentOpacity = (mParent && mParent->mCascadeOpacity) ? mParent->mDisplayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow, and the division rounds down: 128
    // under a parent at 128 gives 64. The real opacity is kept apart, so repeated updates do not
    // accumulate loss.
    mDisplayedOpacity = static_cast<uint8_t>(mRealOpacity * parentOpacity / 255);
    if (!mCascadeOpacity) return;
    for (Node* child : mChildren) child->updateDisplayedOpacity(mDisplayedOpacity);
}

void Node::setColor(const Color3B& color) {
    mRealColor = color;
    Color3B parentColor = (mParent && mParent->mCascadeColor) ? mParent->mDisplayedColor : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    mDisplayedColor = Color3B(static_cast<uint8_t>(mRealColor.r * parentColor.r / 255),
                              static_cast<uint8_t>(mRealColor.g * parentColor.g / 255),
                              static_cast<uint8_t>(mRealColor.b * parentColor.b / 255));
    // A node that does not cascade ends the descent, leaving its children's displayed colours as
    // they were.
    if (!mCascadeColor) return;
    for (Node* child : mChildren) child->updateDisplayedColor(mDisplayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    mCascadeOpacity = enabled;
    // Children are updated at once in both directions; switching off hands them 255, which
    // restores their own opacity.
    for (Node* child : mChildren) child->updateDisplayedOpacity(enabled ? mDisplayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    mCascadeColor = enabled;
    for (Node* child : mChildren) child->updateDisplayedColor(enabled ? mDisplayedColor : Color3B::white());
}

void Node::setUserObject(Ref* object) {
    // Retaining the new object first keeps it alive when the same object is set again.
    if (object) object->retain();
    if (mUserObject) mUserObject->release();
    mUserObject = object;
}

void Node::onEnter() {
    mRunning = true;
    // Index loops: a handler may add or remove children.
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->onEnter();
    // Timers and actions resume only after the children have entered. onExit goes the other way
    // and pauses them before the children leave.
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->onEnterTransitionDidFinish();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    mRunning = false;
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->onExit();
}

// Drops the timers and actions of the whole subtree for good, whereas onExit merely pauses them. A
// node removed without cleanup can therefore carry on when it is added again.
void Node::cleanup() {
    stopAllActions();
    GetScheduler().unscheduleAllForTarget(this);
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->cleanup();
}

void Node::visit() {
    // An invisible node hides its whole subtree. Returning before the push keeps the matrix stack
    // balanced.
    if (!mVisible) return;
    MatrixStack& stack = Director::instance().getMatrixStack();
    stack.pushAffine(nodeToParentTransform());
    // Index loops (a visit may change the list); children further on are fetched while this one runs.
    size_t i = 0;
    // Children with negative z-order are drawn behind the node, the rest in front, and i carries
    // on from one loop to the next. For z-orders -2, -1, 0, 3 the order is children 0 and 1,
    // draw(), then children 2 and 3.
    for (; i < mChildren.size() && mChildZOrders[i] < 0; ++i) visitChild(i);
    draw();
    for (; i < mChildren.size(); ++i) visitChild(i);
    stack.pop();
}

void Node::visitChild(size_t index) {
    // The check keeps the look-ahead inside the list, so the last four children trigger no fetch.
    if (index + kVisitPrefetch < mChildren.size()) {
        // The lines of those bytes, whatever their alignment (two for a node on a line's start).
        const char* ahead = reinterpret_cast<const char*>(mChildren[index + kVisitPrefetch]);
        // Three addresses cover any alignment. A node starting 16 bytes into a line spans bytes 16
        // to 131, and the fetches at 16, 80 and 131 touch all three of its lines.
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + kCacheLine);
        __builtin_prefetch(ahead + kVisitBytes - 1);
    }
    mChildren[index]->visit();
}

void Node::transform() {
    // Changes the current top in place, so unlike visit the caller has to push before and pop
    // after.
    Director::instance().getMatrixStack().multiplyAffine(nodeToParentTransform());
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer to this node, which stays valid because the destructor
    // unschedules it. Scheduled on a node that is not running, it starts paused and onEnter
    // resumes it.
    GetScheduler().scheduleUpdate(this, priority, !mRunning, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    GetScheduler().unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::kRepeatForever, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    GetScheduler().scheduleSelector(selector, this, interval, repeat, delay, !mRunning);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // Zero repeats means a single call, made after the delay.
    schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    GetScheduler().unscheduleSelector(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return GetScheduler().isSelectorScheduled(selector, this);
}

void Node::schedule(std::function<void(float)> call, const std::string& key, float interval) {
    GetScheduler().scheduleFunction(std::move(call), this, key, interval, Scheduler::kRepeatForever, 0.0f,
                                    !mRunning);
}

void Node::scheduleOnce(std::function<void(float)> call, const std::string& key, float delay) {
    GetScheduler().scheduleFunction(std::move(call), this, key, 0.0f, 0, delay, !mRunning);
}

void Node::unschedule(const std::string& key) {
    GetScheduler().unscheduleFunction(this, key);
}

void Node::unscheduleAllSelectors() {
    GetScheduler().unscheduleAllForTarget(this);
}

Action* Node::runAction(Action* action) {
    if (!action) {
        LogError("Node::runAction: null action");
        return nullptr;
    }
    // The action also starts paused when a running node's timers have been paused by hand, so both
    // resume together.
    GetActionManager().addAction(action, this, !mRunning || GetScheduler().isTargetPaused(this));
    return action;
}

void Node::stopAllActions() {
    GetActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    GetActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    GetActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return GetActionManager().getActionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return GetActionManager().numberOfRunningActionsInTarget(this);
}

void Node::pauseSchedulerAndActions() {
    GetScheduler().pauseTarget(this);
    GetActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    GetScheduler().resumeTarget(this);
    GetActionManager().resumeTarget(this);
}

}  // namespace eng
