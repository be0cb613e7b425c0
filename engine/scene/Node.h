// The scene-graph node: a retaining child list ordered by z (equal z keep the order they were added in),
// a 2-D transform (position, anchor, scale, clockwise rotation in degrees, an additional transform),
// opacity and colour with explicit cascade switches (off by default), space conversions, the enter/exit
// life cycle, visit/draw, and the node's scheduled updates and timers. Main thread only.
// A node that is not part of the running scene has its updates and actions paused; entering resumes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Selectors.h"
#include "engine/base/SmallObjectPool.h"

namespace eng {

class Action;
class Touch;
namespace ui {
class Widget;
}

// Makes a T, runs its init() and autoreleases it; null (and nothing kept) when init fails. The
// create() of every node class is this; the game's node classes can use it too.
template <class T>
T* CreateInitialized() {
    return MakeInitialized<T>([](T* node) { return node->init(); });
}

class Node : public Ref {
public:
    // Tag of a node (and action) that was given none.
    static constexpr int kInvalidTag = -1;

    Node();
    ~Node() override;
    // Nodes lie together in their own pool, in the order they are made: a visit walks them in about
    // that order.
    ENG_SMALL_OBJECT_NEW(nodes)
    // An initialised, autoreleased node.
    static Node* create();
    // Second phase of construction; subclasses call the base first. Returns false on failure.
    virtual bool init();

    // Tree. Adding a node that already has a parent is refused with a logged error.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Removes `child`; with `cleanup` its actions and schedules (and its subtree's) are stopped too.
    // The child is released, so it is destroyed when nothing else holds it.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    // No-op without a parent.
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // First child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    // Children in drawing order (ascending z, equal z in the order they were added or reordered).
    const std::vector<Node*>& getChildren() const { return mChildren; }
    size_t getChildrenCount() const { return mChildren.size(); }
    Node* getParent() const { return mParent; }
    // This node as a GUI widget, or null: the widget layer asks of every child and parent on each
    // resize, where a dynamic_cast would cost more than the rest of the resize.
    virtual ui::Widget* asWidget() { return nullptr; }
    virtual const ui::Widget* asWidget() const { return nullptr; }
    // Moves `child` to `zOrder`; it goes after the children that already have that z.
    virtual void reorderChild(Node* child, int zOrder);
    // Exchanges two children's places in the child list (and their z orders, so that the list stays
    // sorted). Layouts that place children by list order use it.
    void exchangeChildren(size_t first, size_t second);

    // Transform. Rotation is in degrees, clockwise positive.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return mPosition; }
    void setPositionX(float x) { setPosition(Point(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Point(mPosition.x, y)); }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    // Normalised anchor: (0, 0) bottom-left, (1, 1) top-right of the content.
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return mAnchorPoint; }
    // The anchor in points (anchor x content size).
    const Point& getAnchorPointInPoints() const { return mAnchorPointInPoints; }
    // When set, the position places the content's bottom-left corner whatever the anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchorPointForPosition; }
    // Uniform scale. Writes both axes directly, never through the virtual setScaleX/setScaleY, so a
    // subclass overriding those is bypassed (callers rely on this).
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual float getScaleX() const { return mScaleX; }
    virtual float getScaleY() const { return mScaleY; }
    // The x scale (the uniform scale when both agree).
    virtual float getScale() const { return mScaleX; }
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return mRotation; }
    virtual void setVisible(bool visible) { mVisible = visible; }
    virtual bool isVisible() const { return mVisible; }
    // Changes the z order, re-placing the node among its siblings.
    virtual void setZOrder(int zOrder);
    int getZOrder() const { return mZOrder; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    // Applied after the node's own transform (in the parent's space); the identity switches it off.
    void setAdditionalTransform(const AffineTransform& transform);
    const AffineTransform& getAdditionalTransform() const { return mAdditionalTransform; }

    // Transforms between spaces. World space is the root of the tree this node hangs in.
    // Cached until a transform input changes. Not virtual: the visit reads the cache in place (a copy
    // returned through memory and read back at once stalls every node's visit).
    const AffineTransform& nodeToParentTransform() const {
        if (mTransformDirty) updateTransform();
        return mTransform;
    }
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    // As above, with local points measured from the anchor point.
    Point convertToNodeSpaceAR(const Point& world) const;
    Point convertToWorldSpaceAR(const Point& local) const;
    // A touch's location in this node's space (and measured from the anchor).
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // Opacity 0..255 and colour. The displayed values fold in the parent's only while the parent's
    // cascade switch is on; by default a parent's opacity and colour do not reach its children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mRealOpacity; }
    uint8_t getDisplayedOpacity() const { return mDisplayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return mRealColor; }
    const Color3B& getDisplayedColor() const { return mDisplayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return mCascadeColor; }
    // Recomputes the displayed value from the parent's displayed one (and passes it on when cascading).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // An object kept (retained) with the node, for the game's own use.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return mUserObject; }

    // Life cycle: called when the node joins or leaves the running scene (children follow).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    bool isRunning() const { return mRunning; }
    // Stops the node's actions and schedules, and its subtree's.
    virtual void cleanup();

    // Drawing. visit: push the matrix, apply the transform, visit negative-z children in list order,
    // draw, visit the rest, pop. Invisible nodes (and their subtrees) are skipped.
    virtual void visit();
    // Draws the node itself; nothing for a plain node (the renderer's node classes override it).
    virtual void draw() {}
    // Multiplies the model-view matrix by this node's transform. Not virtual: visit() pushes the product
    // itself in one step, so an override would not be seen there.
    void transform();

    // Per-frame update of this node, called while scheduled with scheduleUpdate.
    virtual void update(float dt) {}
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    // Lower priorities run first.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Member timers: every frame, every `interval` seconds, or `repeat` + 1 times after `delay`.
    void schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f); }
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    // Function timers identified by `key`.
    void schedule(std::function<void(float)> call, const std::string& key, float interval = 0.0f);
    void scheduleOnce(std::function<void(float)> call, const std::string& key, float delay);
    void unschedule(const std::string& key);
    // Removes the update and every timer.
    void unscheduleAllSelectors();
    // Actions. runAction starts `action` on this node (paused while the node is not running) and
    // returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    // Stops the first action with `tag`.
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Actions still running on this node.
    size_t numberOfRunningActions() const;

    // Holds or releases this node's updates, timers and actions together (not the children's).
    virtual void pauseSchedulerAndActions();
    virtual void resumeSchedulerAndActions();

protected:
    // Marks the cached transforms stale; setters of transform state call it.
    void setTransformDirty() { mTransformDirty = true; }

private:
    void insertChild(Node* child, int zOrder);
    void eraseChildAt(size_t index);
    void detachChild(Node* child, bool cleanup);
    void visitChild(size_t index);
    // Rebuilds the cached transform from the inputs.
    void updateTransform() const;

    // Laid out for the frame: what the visit and the action steps read comes first, in 116 bytes (the
    // flags fill the base's tail, then the child lists, the transform inputs and the cached result), two
    // cache lines of a plain node, which is 192 bytes: three whole lines in its pool.
    bool mVisible = true;
    bool mIgnoreAnchorPointForPosition = false;
    bool mHasAdditionalTransform = false;
    mutable bool mTransformDirty = true;
    std::vector<Node*> mChildren;
    // The children's z orders, beside the list: the visit and the inserts read them without touching
    // each child.
    std::vector<int> mChildZOrders;
    Point mPosition;
    Point mAnchorPointInPoints;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;
    mutable AffineTransform mTransform;
    int mZOrder = 0;

    Node* mParent = nullptr;
    Ref* mUserObject = nullptr;
    int mTag = kInvalidTag;
    Point mAnchorPoint;
    Size mContentSize;
    AffineTransform mAdditionalTransform;

    uint8_t mRealOpacity = 255;
    uint8_t mDisplayedOpacity = 255;
    Color3B mRealColor;
    Color3B mDisplayedColor;
    bool mCascadeOpacity = false;
    bool mCascadeColor = false;
    bool mRunning = false;
};

}  // namespace eng
