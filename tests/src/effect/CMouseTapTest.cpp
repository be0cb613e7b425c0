// Tap markers: the layer and its ten markers on the root node, touches that still reach the handlers
// below, the choice of marker by stamp (the first two taps share marker 0), a restarted marker, game
// speed zero, the motion's end, and OverShow.
#include "effect/CMouseTap.h"

#include <gtest/gtest.h>

#include <vector>

#include "EffectTestSupport.h"
#include "app/CAppSpeed.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"

namespace {

using eng::Point;

// A handler below the markers that claims every touch.
class Button : public eng::Layer {
public:
    static Button* create() { return eng::CreateInitialized<Button>(); }
    bool touchBegan(eng::Touch*) override {
        ++mBegan;
        return true;
    }
    void touchEnded(eng::Touch*) override { ++mEnded; }
    int mBegan = 0;
    int mEnded = 0;
};

class MouseTapTest : public effect_test::EffectTest {
protected:
    // Shorter than the markers' 0.2 s motion.
    static constexpr float kStep = 0.0625f;

    void SetUp() override {
        EffectTest::SetUp();
        mRoot = eng::Node::create();
        mScene->addChild(mRoot);
        mButton = Button::create();
        mButton->setTouchEnabled(true);
        mRoot->addChild(mButton);
        mTap = CMouseTapST::create();
        ASSERT_NE(mTap, nullptr);
        ASSERT_TRUE(mTap->Initialize(mRoot));
    }
    void Touch(const Point& point) {
        eng::TouchDispatcher::instance().touchBegan(mNextId, point);
        eng::TouchDispatcher::instance().touchEnded(mNextId, point);
        ++mNextId;
    }
    // The marker started by tap number `stamp`, or -1.
    int MarkerOf(int stamp) const {
        for (int i = 0; i < CMouseTap::kMarkerCount; ++i) {
            const CMouseTap::COne* marker = mTap->GetMarker(i);
            if (marker->IsActive() && marker->GetStamp() == stamp) return i;
        }
        return -1;
    }

    eng::Node* mRoot = nullptr;
    Button* mButton = nullptr;
    CMouseTapST* mTap = nullptr;
    int mNextId = 1;
};

TEST_F(MouseTapTest, TheLayerAndItsMarkersSitOnTheRootNode) {
    EXPECT_EQ(CMouseTapST::mpInstance, mTap);
    EXPECT_EQ(mRoot->getChildrenCount(), 12u);  // the button, ten markers and the layer
    EXPECT_EQ(mTap->getParent(), mRoot);
    EXPECT_EQ(mTap->getZOrder(), CMouseTap::kZOrder);
    EXPECT_EQ(eng::TouchDispatcher::instance().getPriority(mTap), CMouseTap::kTouchPriority);
    EXPECT_EQ(mTap->getTouchMode(), eng::Layer::TouchMode::OneByOne);
    eng::Texture2D* picture = eng::TextureCache::instance().textureForKey(CMouseTap::kMarkerFile);
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < CMouseTap::kMarkerCount; ++i) {
        eng::Sprite* sprite = mTap->GetMarker(i)->GetSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), mRoot);
        EXPECT_EQ(sprite->getZOrder(), CMouseTap::kZOrder);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.0f);
        EXPECT_EQ(sprite->getTexture(), picture);
    }
    EXPECT_FALSE(mTap->Tapped());
    EXPECT_EQ(mTap->LastTapped(), Point::zero());
}

TEST_F(MouseTapTest, TouchesReachTheButtonBelowAndLeaveAMarker) {
    Touch(Point(300, 200));
    EXPECT_EQ(mButton->mBegan, 1);
    EXPECT_EQ(mButton->mEnded, 1);
    EXPECT_TRUE(mTap->Tapped());
    EXPECT_NEAR(mTap->LastTapped().x, 300.0f, 1e-3f);
    EXPECT_NEAR(mTap->LastTapped().y, 200.0f, 1e-3f);
    const eng::Sprite* sprite = mTap->GetMarker(0)->GetSprite();
    EXPECT_TRUE(mTap->GetMarker(0)->IsActive());
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_NEAR(sprite->getPosition().x, 300.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.0f);
    EXPECT_EQ(sprite->getOpacity(), CMouseTap::kStartOpacity);
    mTap->ResetTapped();
    EXPECT_FALSE(mTap->Tapped());

    // Grown and faded, then hidden and free.
    Frames(2, kStep);
    EXPECT_GT(sprite->getScale(), 0.0f);
    EXPECT_LT(sprite->getOpacity(), CMouseTap::kStartOpacity);
    Frames(4, kStep);
    EXPECT_FALSE(mTap->GetMarker(0)->IsActive());
    EXPECT_FALSE(sprite->isVisible());
}

TEST_F(MouseTapTest, MarkersAreChosenByTheOldestStamp) {
    // The first tap's stamp 0 equals the untouched markers' stamps, so the second tap reuses marker 0.
    const std::vector<int> expected = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int tap = 0; tap < 11; ++tap) {
        Touch(Point(10.0f * tap, 100));
        EXPECT_EQ(MarkerOf(tap), expected[static_cast<size_t>(tap)]) << tap;
    }
    EXPECT_EQ(mTap->GetTapCounter(), 11);
    EXPECT_EQ(mButton->mBegan, 11);

    // The twelfth reuses marker 0 (stamp 1, the oldest), starting again from scale 0 and opacity 192.
    Frames(2, kStep);
    const eng::Sprite* sprite = mTap->GetMarker(0)->GetSprite();
    ASSERT_GT(sprite->getScale(), 0.0f);
    Touch(Point(500, 500));
    EXPECT_EQ(MarkerOf(11), 0);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.0f);
    EXPECT_EQ(sprite->getOpacity(), CMouseTap::kStartOpacity);
    EXPECT_NEAR(sprite->getPosition().x, 500.0f, 1e-3f);
    // The restarted motion runs its whole length again: marker 1, started earlier, is over first.
    Frames(3, kStep);
    EXPECT_TRUE(mTap->GetMarker(0)->IsActive());
    EXPECT_FALSE(mTap->GetMarker(1)->IsActive());
}

TEST_F(MouseTapTest, AtGameSpeedZeroATouchIsRecordedWithoutAMarker) {
    CAppSpeed::Speed(0.0f);
    Touch(Point(40, 60));
    EXPECT_TRUE(mTap->Tapped());
    EXPECT_NEAR(mTap->LastTapped().y, 60.0f, 1e-3f);
    EXPECT_EQ(mButton->mBegan, 1);
    EXPECT_EQ(mTap->GetTapCounter(), 0);
    for (int i = 0; i < CMouseTap::kMarkerCount; ++i) {
        EXPECT_FALSE(mTap->GetMarker(i)->IsActive());
        EXPECT_FALSE(mTap->GetMarker(i)->GetSprite()->isVisible());
    }
}

TEST_F(MouseTapTest, OverShowShowsOnlyActiveMarkers) {
    Touch(Point(1, 1));
    Touch(Point(2, 2));
    Touch(Point(3, 3));  // markers 0 and 1 active
    mTap->OverShow(false);
    for (int i = 0; i < CMouseTap::kMarkerCount; ++i)
        EXPECT_FALSE(mTap->GetMarker(i)->GetSprite()->isVisible());
    mTap->OverShow(true);
    for (int i = 0; i < CMouseTap::kMarkerCount; ++i) {
        EXPECT_EQ(mTap->GetMarker(i)->GetSprite()->isVisible(), i < 2) << i;
    }
    // Going away takes the markers with it.
    mTap->removeFromParentAndCleanup(true);
    Frame();
    EXPECT_EQ(CMouseTapST::mpInstance, nullptr);
    EXPECT_EQ(mRoot->getChildrenCount(), 1u);
}

}  // namespace
