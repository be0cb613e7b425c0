/*
 * Builds small node trees and checks child order, ownership, transforms, inherited opacity and
 * colour, and the order of drawing. Nodes from create() belong to the autorelease pool, while
 * those made with new start with a reference the test must release. Destruction is observed
 * through counters that outlive the nodes. Most checks read the tree directly; the drawing test
 * needs a frame, since draw() runs only during a visit of the scene.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

using eng::Node;
using eng::Point;

constexpr float kEpsilon = 1e-3f;

// Counts its own destruction through a pointer, which may be null. The counter must outlive the
// probe.
struct Probe : Node {
    explicit Probe(int* deaths = nullptr) : mDeaths(deaths) {}
    ~Probe() override {
        if (mDeaths) ++*mDeaths;
    }
    int* mDeaths;
};

using NodeTest = engine_testing::SceneTest;

// Lists the tags in the order the parent stores its children, which makes the order easy to
// compare.
std::vector<int> Tags(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenStaySortedByZWithStableOrderForEqualZ) {
    Node* parent = Node::create();
    const int zs[] = {0, -1, 0, 2, -1, 0};
    for (int i = 0; i < 6; ++i) parent->addChild(Node::create(), zs[i], i);
    // Tags are the order of adding. Depth -1 holds 1 and 4, depth 0 holds 0, 2 and 5, and depth 1
    // holds 3; equal depths keep the order in which they came.
    EXPECT_EQ(Tags(parent), (std::vector<int>{1, 4, 0, 2, 5, 3}));
    parent->getChildByTag(0)->setZOrder(0);  // re-placed after its equals
    EXPECT_EQ(Tags(parent), (std::vector<int>{1, 4, 2, 5, 0, 3}));
    // The arguments are positions in the list, not tags: positions 2 and 3 hold the tags 2 and 5,
    // and those two change places.
    parent->exchangeChildren(2, 3);
    EXPECT_EQ(Tags(parent), (std::vector<int>{1, 4, 5, 2, 0, 3}));
    EXPECT_EQ(parent->getChildByTag(99), nullptr);

    testing_support::LogCapture capture;
    Node* other = Node::create();
    other->addChild(parent->getChildByTag(3));  // already has a parent
    EXPECT_TRUE(capture.HasErrors());
    // The refused child is not moved: it has to be removed from its old parent first.
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RemovalReleasesTheChildAndOrphanRemovalIsANoOp) {
    int deaths = 0;
    Node* parent = Node::create();
    parent->retain();
    parent->addChild(new Probe(&deaths), 0, 7);
    parent->getChildByTag(7)->release();  // the parent is now the only holder
    parent->addChild(new Probe(&deaths), 0, 8);
    parent->getChildByTag(8)->release();
    // The parent held the last reference, so the probe dies during this call.
    parent->removeChildByTag(7);
    EXPECT_EQ(deaths, 1);
    Node* orphan = Node::create();
    orphan->removeFromParent();
    parent->release();
    // The pool still holds the parent after the release. Draining it destroys the parent, and the
    // second probe with it.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 2);
}

TEST_F(NodeTest, AChildMayRemoveASiblingWhileTheParentIsDestroyed) {
    // A child whose destructor removes its sibling from the (dying) parent, as a scene tearing down its
    // own pieces does.
    struct Remover : Node {
        Remover(Node* sibling, int* deaths) : mSibling(sibling), mDeaths(deaths) {}
        ~Remover() override {
            mSibling->removeFromParent();
            ++*mDeaths;
        }
        Node* mSibling;
        int* mDeaths;
    };
    int deaths = 0;
    Node* parent = new Node();
    auto* sibling = new Probe(&deaths);
    sibling->retain();  // kept past its removal, so the remover can still reach it
    // The remover is added before the sibling, so the sibling is still among the children when the
    // remover's destructor runs.
    auto* remover = new Remover(sibling, &deaths);
    parent->addChild(remover);
    remover->release();
    parent->addChild(sibling);
    sibling->release();
    // Destroying the parent destroys the remover, which calls back into the parent for its
    // sibling. The child list must withstand a removal while it is being taken apart.
    parent->release();
    // Only the remover has died. The sibling's count went from 1 to 3 with retain and addChild, to
    // 2 with the test's release, and to 1 when the parent let go.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(sibling->getParent(), nullptr);
    sibling->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(NodeTest, UniformScaleBypassesTheVirtualAxisSetters) {
    struct Overriding : Node {
        void setScaleX(float s) override {
            ++calls;
            Node::setScaleX(s);
        }
        void setScaleY(float s) override {
            ++calls;
            Node::setScaleY(s);
        }
        int calls = 0;
    };
    auto* node = new Overriding;
    node->setScale(2.0f);
    // setScale changes both axes without calling the virtual setters, so a subclass that overrides
    // only those does not notice a uniform scale.
    EXPECT_EQ(node->calls, 0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
    node->setScaleX(3.0f);
    EXPECT_EQ(node->calls, 1);
    node->release();
}

TEST_F(NodeTest, TransformsAndSpaceConversions) {
    Node* parent = Node::create();
    parent->setContentSize(eng::Size(100, 50));
    parent->setAnchorPoint(Point(0.5f, 0.5f));
    parent->setPosition(200, 100);
    parent->setRotation(90);  // clockwise
    Node* child = Node::create();
    child->setContentSize(eng::Size(10, 10));
    child->setPosition(60, 25);
    parent->addChild(child);

    // The parent's right-middle point (100, 25) sits 50 units right of its anchor; turned clockwise by 90
    // degrees that is 50 units down.
    Point world = parent->convertToWorldSpace(Point(100, 25));
    EXPECT_NEAR(world.x, 200, kEpsilon);
    EXPECT_NEAR(world.y, 50, kEpsilon);
    // The child's origin is at (60, 25) in the parent, 10 units right of the anchor (50, 25). The
    // clockwise quarter turn makes that 10 units down from (200, 100).
    Point childOrigin = child->convertToWorldSpace(Point(0, 0));
    EXPECT_NEAR(childOrigin.x, 200, kEpsilon);
    EXPECT_NEAR(childOrigin.y, 90, kEpsilon);
    Point back = child->convertToNodeSpace(childOrigin);
    EXPECT_NEAR(back.x, 0, kEpsilon);
    EXPECT_NEAR(back.y, 0, kEpsilon);
    // This variant measures from the anchor, whose place in the world is the node's position, so
    // the result is 0.
    EXPECT_NEAR(parent->convertToNodeSpaceAR(Point(200, 100)).x, 0, kEpsilon);

    // Turned by 90 degrees, the 100 x 50 box becomes 50 wide and 100 high around (200, 100), so
    // its left edge is 200 - 25 = 175.
    eng::Rect box = parent->boundingBox();
    EXPECT_NEAR(box.origin.x, 175, kEpsilon);
    EXPECT_NEAR(box.size.width, 50, kEpsilon);
    EXPECT_NEAR(box.size.height, 100, kEpsilon);

    parent->setRotation(0);
    parent->ignoreAnchorPointForPosition(true);
    // The lower left corner now sits at the position itself. With the anchor in use the edge would
    // be at 200 - 50 = 150.
    EXPECT_NEAR(parent->boundingBox().origin.x, 200, kEpsilon);

    // The additional transform applies after the node's own one, in the parent's space.
    Node* part = Node::create();
    part->setPosition(10, 0);
    part->setAdditionalTransform(eng::AffineTransform::identity().translate(100, 0).scale(2, 2));
    Point p = part->nodeToParentTransform().apply(Point(1, 0));
    // The node's own position gives 1 + 10 = 11, then the extra transform scales before it
    // translates: 11 * 2 + 100 = 122. Applied the other way round, the two transforms would give
    // 112.
    EXPECT_NEAR(p.x, 122, kEpsilon);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenSwitchedOn) {
    auto* parent = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255));
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(127);
    EXPECT_EQ(child->getDisplayedOpacity(), 127);
    child->setOpacity(128);
    // The product is cut, not rounded: 128 * 127 / 255 is about 63.7 and becomes 63.
    EXPECT_EQ(child->getDisplayedOpacity(), 63);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), eng::Color3B(0, 0, 0));
    parent->removeChild(child, false);
    // The child's own opacity is stored apart from the displayed one, so leaving the parent brings
    // back 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

using VisitTest = NodeTest;

TEST_F(VisitTest, VisitDrawsNegativeZFirstWithTheNodeMatrixOnTop) {
    std::vector<std::string> drawn;
    struct Recorder : Node {
        Recorder(std::vector<std::string>* log, std::string name) : mLog(log), mName(std::move(name)) {}
        void draw() override {
            mLog->push_back(mName);
            const eng::Mat4& top = eng::Director::instance().getMatrixStack().top();
            // The matrix on the stack is compared with the one the node computes through its
            // parents, so the two ways of reaching world space must agree.
            Point expected = convertToWorldSpace(Point(1, 1));
            Point actual = top.transformPoint(Point(1, 1));
            EXPECT_NEAR(actual.x, expected.x, kEpsilon);
            EXPECT_NEAR(actual.y, expected.y, kEpsilon);
        }
        std::vector<std::string>* mLog;
        std::string mName;
    };
    auto make = [&](const char* name) {
        auto* node = new Recorder(&drawn, name);
        // The pool takes over the first reference, so the tree is what keeps these nodes alive
        // afterwards.
        node->autorelease();
        return node;
    };
    Node* root = make("root");
    root->setPosition(30, 40);
    root->setScale(2);
    root->addChild(make("front"), 1);
    Node* back = make("back");
    root->addChild(back, -1);
    Node* hidden = make("hidden");
    hidden->addChild(make("under-hidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    Node* nested = make("nested");
    nested->setRotation(30);
    back->addChild(nested);
    scene()->addChild(root);

    StepFrames(1);
    // A node draws after its children of negative depth and before the others. The hidden node is
    // missing together with its child, although the child itself is visible.
    EXPECT_EQ(drawn, (std::vector<std::string>{"back", "nested", "root", "front"}));
    // Back to a single matrix, so each push made during the visit was matched by a pop, also
    // around the hidden branch.
    EXPECT_EQ(director().getMatrixStack().getDepth(), 1u);
}

}  // namespace
