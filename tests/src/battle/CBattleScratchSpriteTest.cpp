// Shot sprites: geometry (mirrored rotation, scaled and unscaled collision
// sizes, the rectangle, the contact point, the spaces), moving between nodes,
// the end action with and without an animation, the bullet's picture by element
// and its scales, the copy of a given picture, dimming and blinking, and what a
// sprite without a root answers.
#include <gtest/gtest.h>

#include <vector>

#include "BattleSpriteFixture.h"
#include "battle/CBattleScratchSprite.h"
#include "engine/action/ActionInstant.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace {

using eng::Point;

class ScratchSpriteTest : public battle_test::BattleSpriteTest {
protected:
    void SetUp() override {
        BattleSpriteTest::SetUp();
        // A looping family shot at brush scale 0.5, a shot that plays once (stay
        // kind 1), and a mirrored-picture shot.
        Load(eMasterTable::kBullet1, R"([
            {"id": "tm0001", "picture": ["tm010"], "brushScale": 0.5, "brushX": 6, "brushY": -4},
            {"id": "tm0002", "picture": ["ef700"], "brushScale": 1.0, "stay": 1},
            {"id": "tm0003", "picture": ["tm020"], "brushScale": 1.0, "flags": 1}
        ])");
        mParent = eng::Node::create();
        mScene->addChild(mParent);
    }
    std::unique_ptr<CBattleBulletSprite> Make(const char* id, nElement element = kElementNone) {
        tBulletParamEx bullet = Bullet(id);
        bullet.mElement = element;
        return CBattleBulletSprite::Create(mParent, bullet, false, false, 0);
    }

    eng::Node* mParent = nullptr;
};

TEST_F(ScratchSpriteTest, BulletTakesItsElementsPictureBrushAndScale) {
    const tBulletParamEx bullet = Bullet("tm0001");
    for (const auto& [element, file] : {std::pair{kElementNone, "tm010"}, std::pair{nElement{2}, "tm012"}}) {
        std::unique_ptr<CBattleBulletSprite> shot = Make("tm0001", element);
        ASSERT_NE(shot, nullptr);
        ASSERT_NE(shot->Player(), nullptr) << file;
        eng::Texture2D* texture = shot->Player()->getImageList()->getTexture(0);
        EXPECT_NE(eng::TextureCache::instance().keyForTexture(texture).find(file), std::string::npos) << file;
        EXPECT_EQ(shot->pNode()->getParent(), mParent);
        EXPECT_EQ(shot->pNode()->getZOrder(), CBattleBulletSprite::kBulletZ);
        EXPECT_FLOAT_EQ(shot->BaseScale(), bullet.BulletFuncScale());
        EXPECT_FLOAT_EQ(shot->pNode()->getScale(), bullet.BulletFuncScale());
        // The brush: hidden, at the record's offset and scale, 64 square; the root
        // as big.
        ASSERT_NE(shot->Sprite(), nullptr);
        EXPECT_FALSE(shot->Sprite()->isVisible());
        EXPECT_EQ(shot->Sprite()->getPosition(), Point(6, -4));
        EXPECT_EQ(shot->Size(), 64.0f);
        EXPECT_EQ(shot->ContentSize(), eng::Size(64, 64));
        EXPECT_FLOAT_EQ(shot->Scale(), bullet.BulletFuncScale() * 0.5f);
        EXPECT_EQ(shot->LineSprite(), nullptr);
        EXPECT_FALSE(shot->IsExistLine());
        // Loops: never at its end.
        EXPECT_FALSE(shot->IsPlayEnd());
        shot->AddScale(3.0f);
        EXPECT_FLOAT_EQ(shot->pNode()->getScale(), 3.0f * bullet.BulletFuncScale());
    }
    EXPECT_EQ(mParent->getChildrenCount(), 0u) << "a deleted shot leaves its parent";
    // No record: no sprite.
    testing_support::LogCapture log;
    EXPECT_EQ(CBattleBulletSprite::Create(mParent, tBulletParamEx{}, false, false, 0), nullptr);
}

TEST_F(ScratchSpriteTest, GeometryOfRotationCollisionsRectangleAndContact) {
    for (const auto& [rotation, mirrored] : {std::pair{30.0f, 150.0f}, {-30.0f, -150.0f}, {0.0f, 180.0f}}) {
        std::unique_ptr<CBattleBulletSprite> shot = Make("tm0001");
        shot->Rotation(rotation);
        EXPECT_FLOAT_EQ(shot->ReverseRotateLR(), mirrored) << rotation;
    }

    // Root scale 1, brush scale 0.5, brush 64: scaled size 32, unscaled 64.
    std::unique_ptr<CBattleBulletSprite> a = Make("tm0001");
    std::unique_ptr<CBattleBulletSprite> b = Make("tm0001");
    a->Scale(1.0f);
    b->Scale(1.0f);
    a->Position(Point(100, 100));
    // Collide measures from the brush (clip) position, 6 right and 4 down of the
    // root.
    const Point clip(106, 96);
    EXPECT_EQ(a->ClipPositionN(mParent), clip);
    EXPECT_TRUE(a->Collide(mParent, tPosScale{Point(clip.x + 19.9f, clip.y), 8.0f}));
    EXPECT_FALSE(a->Collide(mParent, tPosScale{Point(clip.x + 20.1f, clip.y), 8.0f}));
    EXPECT_EQ(a->CollideRadius(mParent).mSize, 16.0f);
    EXPECT_EQ(a->PosScaleN(mParent).mSize, 32.0f);
    // CollideCircle: root positions against the sum of the unscaled sizes.
    b->Position(Point(100 + 127.9f, 100));
    EXPECT_TRUE(a->CollideCircle(mParent, *b));
    b->Position(Point(100 + 128.1f, 100));
    EXPECT_FALSE(a->CollideCircle(mParent, *b));

    // The rectangle: brush size x scale centred on the clip position.
    const eng::Rect rect = a->CollRect(mParent);
    EXPECT_EQ(rect, eng::Rect(clip.x - 16, clip.y - 16, 32, 32));
    // The contact point: brush scale x root scale x 32 out, clockwise angles.
    const Point contact = a->culcContactPoint(90.0f);
    EXPECT_NEAR(contact.x, 100.0f, 1e-4f);
    EXPECT_NEAR(contact.y, 100.0f - 16.0f, 1e-4f);
}

TEST_F(ScratchSpriteTest, SpacesAndMovingToAnotherNode) {
    mParent->setPosition(Point(50, 20));
    mParent->setScale(2.0f);
    eng::Node* other = eng::Node::create();
    other->setPosition(Point(-10, 0));
    mScene->addChild(other);
    std::unique_ptr<CBattleBulletSprite> shot = Make("tm0001");
    shot->Scale(1.0f);
    shot->PosAngle(tPosAngle{Point(10, 5), -30.0f});
    EXPECT_EQ(shot->Rotation(), -30.0f);
    EXPECT_EQ(shot->PositionW(), Point(70, 30));
    EXPECT_EQ(shot->PositionN(other), Point(80, 30));
    EXPECT_EQ(shot->HeadPosition(), Point(70, 30));
    EXPECT_EQ(shot->toLocal(Point(70, 30)), Point());

    shot->ReplaceL(other, Point(1, 2), true);
    EXPECT_EQ(shot->pNode()->getParent(), other);
    EXPECT_EQ(shot->Position(), Point(1, 2));
    EXPECT_FLOAT_EQ(shot->Rotation(), -150.0f);
    EXPECT_EQ(mParent->getChildrenCount(), 0u);
    shot->Replace(mParent, Point(70, 30), false);
    EXPECT_EQ(shot->pNode()->getParent(), mParent);
    EXPECT_EQ(shot->PositionW(), Point(70, 30));
    EXPECT_FLOAT_EQ(shot->Rotation(), -150.0f);
}

TEST_F(ScratchSpriteTest, EndActionWithAndWithoutAnAnimation) {
    int ends = 0;
    // Without an animation (a copied picture) the action runs at once.
    eng::Sprite* picture = eng::Sprite::create("UI/marker.png");
    picture->setScale(2.0f);
    picture->setFlipX(true);
    eng::Node* scaleNode = eng::Node::create();
    scaleNode->setScale(1.5f, 0.5f);
    CBulletMath math(Bullet("tm0001"));
    std::unique_ptr<CBattleBulletSprite> copy =
        CBattleBulletSprite::CreateFromSprite(mParent, math, false, false, scaleNode, picture);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Player(), nullptr);
    EXPECT_TRUE(copy->IsPlayEnd());
    copy->setEndDelegate(Counter(&ends));
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(copy->BaseScale(), math.Bullet().BulletFuncScale() * 2.0f);
    // The copy: same picture and flip, the scale node's scales; the default brush
    // cut.
    eng::Sprite* drawn = nullptr;
    for (eng::Node* child : copy->pNode()->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) drawn = sprite;
    }
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getTexture(), picture->getTexture());
    EXPECT_TRUE(drawn->isFlipX());
    EXPECT_EQ(drawn->getScaleX(), 1.5f);
    EXPECT_EQ(drawn->getScaleY(), 0.5f);
    EXPECT_EQ(copy->Sprite()->getTextureRect(), eng::Rect(128, 332, 64, 64));

    // With one that plays once, at its end only.
    std::unique_ptr<CBattleBulletSprite> once = Make("tm0002");
    ASSERT_NE(once->Player(), nullptr);
    once->setEndDelegate(Counter(&ends));
    EXPECT_FALSE(once->IsPlayEnd());
    EXPECT_EQ(ends, 1);
    Frames(8);
    EXPECT_TRUE(once->IsPlayEnd());
    EXPECT_EQ(ends, 2);
}

TEST_F(ScratchSpriteTest, DimBlinkAndNoRoot) {
    std::unique_ptr<CBattleBulletSprite> shot = Make("tm0001");
    shot->Hide(true);
    SSPlayer::PartState state;
    ASSERT_TRUE(shot->Player()->getPartState(state, "shot"));
    ASSERT_NE(state.mNode, nullptr);
    EXPECT_EQ(state.mNode->getOpacity(), CBattleBulletSprite::kDimOpacity);
    shot->Hide(false);
    EXPECT_EQ(state.mNode->getOpacity(), 255);

    shot->AnimeBlink(0.5f, 2);
    Frames(5);
    EXPECT_FALSE(shot->IsShow());

    shot->Terminate();
    EXPECT_EQ(shot->pNode(), nullptr);
    EXPECT_EQ(mParent->getChildrenCount(), 0u);
    shot->Position(Point(1, 1));
    shot->AnimeBlink(0.5f, 2);
    EXPECT_EQ(shot->Position(), Point());
    EXPECT_EQ(shot->Scale(), 0.0f);
    EXPECT_EQ(shot->Size(), 0.0f);
    EXPECT_EQ(shot->PositionW(), Point());
    EXPECT_EQ(shot->CollRect(nullptr), eng::Rect());
    EXPECT_FALSE(shot->Collide(nullptr, tPosScale{}));
    EXPECT_FALSE(shot->IsShow());
}

}  // namespace
