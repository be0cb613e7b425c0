/*
 * Checks the arithmetic that places and scales nodes on a 1136 x 640 screen, and the hit test of a
 * screen button. One set of bits selects the edge or centre from which the offset counts, and a
 * second set selects how much of the node's scaled size is added or taken away. The tests share
 * one node from the fixture, and each placement replaces the position left by the one before.
 */
#include "app/CAppPosUtil.h"

#include <gtest/gtest.h>

#include "app/CAppScreenButton.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

class CAppPosUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().setFrameSize(eng::Size(1136, 640));
        // The design size equals the frame size, so no scaling comes between the expected numbers
        // and the screen edges.
        eng::Director::instance().setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
        mNode = eng::Node::create();
        mNode->setContentSize(eng::Size(100, 50));
        mNode->setScale(2.0f);  // scaled content 200 x 100
    }
    void TearDown() override { eng::AutoreleasePool::current().drain(); }

    eng::Node* mNode = nullptr;
};

// Right and top offsets count inwards: 1136 - 10 = 1126 and 640 - 20 = 620. Centre offsets are
// added to the middle: 568 + 10 = 578 and 320 + 20 = 340.
TEST_F(CAppPosUtilTest, PlacesFromEdgesAndCentreWithAnchorCorrections) {
    using P = CAppPosUtil;
    struct Case {
        int offset;
        int use;
        eng::Point expected;
    };
    const eng::Point point(10, 20);
    // The node counts as 200 x 100, its scaled size. From the right edge, kUseX1 gives 1136 - 10 -
    // 200 = 926 and kUseX4 gives 1136 - 10 - 100 = 1026.
    const Case cases[] = {
        {0, 0, {10, 20}},
        {P::kOffsetRight | P::kOffsetTop, 0, {1126, 620}},
        {P::kOffsetCenterX | P::kOffsetCenterY, 0, {578, 340}},
        // Left rule: 0, half or whole of the width, in that priority.
        {P::kOffsetLeftRule, P::kUseX1 | P::kUseX4, {10, 20}},
        {P::kOffsetLeftRule, P::kUseX4 | P::kUseX2, {110, 20}},
        {P::kOffsetLeftRule, P::kUseX2, {210, 20}},
        // Right edge: the whole or half of the width back, nothing for "whole".
        {P::kOffsetRight, P::kUseX1, {926, 20}},
        {P::kOffsetRight, P::kUseX4, {1026, 20}},
        {P::kOffsetRight, P::kUseX2, {1126, 20}},
        // The vertical rules with their own bits.
        {P::kOffsetBottomRule, P::kUseY4, {10, 70}},
        {P::kOffsetBottomRule, P::kUseY2, {10, 120}},
        {P::kOffsetTop, P::kUseY1, {10, 520}},
        {P::kOffsetTop, P::kUseY4, {10, 570}},
    };
    for (const Case& c : cases) {
        CAppPosUtil::Pos(mNode, point, c.offset, c.use);
        EXPECT_EQ(mNode->getPosition(), c.expected) << "offset " << c.offset << " use " << c.use;
    }
}

TEST_F(CAppPosUtilTest, PlacesBesideAnotherNodeAndScalesToASize) {
    eng::Node* other = eng::Node::create();
    other->setPosition(eng::Point(100, 100));
    // The other node's position, the offset and half the scaled size add up: 100 + 5 + 100 = 205
    // and 100 + 5 + 50 = 155.
    CAppPosUtil::Pos(mNode, eng::Point(5, 5), other, CAppPosUtil::kUseX4 | CAppPosUtil::kUseY4);
    EXPECT_EQ(mNode->getPosition(), eng::Point(205, 155));

    CAppPosUtil::Scl(mNode, eng::Size(50, 100));
    EXPECT_FLOAT_EQ(mNode->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(mNode->getScaleY(), 2.0f);
    // A zero on either side falls back to scale 1: the width would divide by zero, and the height
    // would shrink the node to nothing.
    mNode->setContentSize(eng::Size(0, 50));
    CAppPosUtil::Scl(mNode, eng::Size(50, 0));
    EXPECT_FLOAT_EQ(mNode->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(mNode->getScaleY(), 1.0f);
}

// Both edges belong to the rectangle, so 10 + 100 = 110 and 20 + 40 = 60 still hit. The node
// itself stays at the origin; the rectangle's corner counts only in the hit test.
TEST_F(CAppPosUtilTest, ScreenButtonTestsItsRectangle) {
    CAppScreenButton* button = CAppScreenButton::create(eng::Rect(10, 20, 100, 40));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), eng::Size(100, 40));
    EXPECT_EQ(button->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_EQ(button->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(button->GetFloatSetting(), 500.0f);
    EXPECT_TRUE(button->contentPoint(eng::Point(10, 20)));
    EXPECT_TRUE(button->contentPoint(eng::Point(110, 60)));
    EXPECT_FALSE(button->contentPoint(eng::Point(9, 30)));
    EXPECT_FALSE(button->contentPoint(eng::Point(50, 61)));
}

}  // namespace
