/*
 * Checks how CAppTool converts points and rectangles between nodes and how it scales a node to a
 * wanted size. The fixture builds one small tree whose offsets and scale make each expected number
 * easy to work out by hand. Null nodes are tried as well, and they return the input unchanged.
 */
#include <gtest/gtest.h>

#include "app/CAppTool.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

namespace {

// root -> panel at (100, 50) scaled 2 -> item at (10, 5); other at (-20, 0) under root.
class CAppToolNodeTest : public ::testing::Test {
protected:
    CAppToolNodeTest() {
        mRoot = eng::Node::create();
        mPanel = eng::Node::create();
        mItem = eng::Node::create();
        mOther = eng::Node::create();
        mPanel->setPosition({100, 50});
        mPanel->setScale(2.0f);
        mItem->setPosition({10, 5});
        mOther->setPosition({-20, 0});
        mRoot->addChild(mPanel);
        mPanel->addChild(mItem);
        mRoot->addChild(mOther);
        // The retained root keeps the whole tree alive through its children until the destructor
        // releases it and drains the pool.
        mRoot->retain();
    }
    ~CAppToolNodeTest() override {
        mRoot->release();
        eng::AutoreleasePool::current().drain();
    }

    eng::Node* mRoot;
    eng::Node* mPanel;
    eng::Node* mItem;
    eng::Node* mOther;
};

TEST_F(CAppToolNodeTest, ConvertsBetweenNodeAndWorldSpace) {
    // The panel's scale applies before its offset: 100 + 2 * 1 = 102 and 50 + 2 * 1 = 52.
    EXPECT_EQ(CAppTool::toWorld(mPanel, eng::Point(1, 1)), eng::Point(102, 52));
    EXPECT_EQ(CAppTool::toLocal(mPanel, eng::Point(102, 52)), eng::Point(1, 1));
    const eng::Rect world = CAppTool::toWorld(mPanel, eng::Rect(1, 1, 30, 40));
    EXPECT_EQ(world, eng::Rect(102, 52, 30, 40));  // the size is not scaled
    EXPECT_EQ(CAppTool::toLocal(mPanel, world), eng::Rect(1, 1, 30, 40));
    EXPECT_EQ(CAppTool::toWorld(mItem), eng::Point(120, 60));
    EXPECT_EQ(CAppTool::toWorld(mRoot), eng::Point(0, 0));
}

TEST_F(CAppToolNodeTest, ConvertsIntoAnotherNodesSpace) {
    // item's position lives in panel space: world (120, 60), which is (140, 60) from other.
    EXPECT_EQ(CAppTool::toNode(mItem, mOther), eng::Point(140, 60));
    // The given point is read in the space of item's parent, not of item: panel's origin is world
    // (100, 50), which is (120, 50) from other.
    EXPECT_EQ(CAppTool::toNode(mItem, eng::Point(0, 0), mOther), eng::Point(120, 50));
    EXPECT_EQ(CAppTool::toNode(mItem, eng::Rect(0, 0, 5, 5), mPanel), eng::Rect(0, 0, 5, 5));
}

TEST_F(CAppToolNodeTest, SpriteScaleAndNullNodes) {
    mItem->setContentSize({50, 20});
    CAppTool::SpriteScale(mItem, 100, 10);
    EXPECT_EQ(mItem->getScaleX(), 2.0f);
    EXPECT_EQ(mItem->getScaleY(), 0.5f);
    // A side of 0 or less takes the other side's factor, keeping the proportions: 60 / 20 = 3 for
    // both.
    CAppTool::SpriteScale(mItem, 0, 60);
    EXPECT_EQ(mItem->getScaleX(), 3.0f);
    EXPECT_EQ(mItem->getScaleY(), 3.0f);
    CAppTool::SpriteScale(mItem, 25, -1);
    EXPECT_EQ(mItem->getScaleX(), 0.5f);
    EXPECT_EQ(mItem->getScaleY(), 0.5f);

    testing_support::LogCapture log;
    EXPECT_EQ(CAppTool::toWorld(nullptr, eng::Point(3, 4)), eng::Point(3, 4));
    EXPECT_EQ(CAppTool::toNode(mItem, eng::Point(3, 4), nullptr), eng::Point(3, 4));
    CAppTool::SpriteScale(nullptr, 1, 1);
    EXPECT_TRUE(log.HasErrors());
}

}  // namespace
