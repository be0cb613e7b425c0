// The part finders: found once or looked up again every update, across an animation change; the texture
// put on a found part; the placement copied onto a target (local or world, once or every update).
#include "battle/CSSFindAttach.h"

#include <gtest/gtest.h>

#include <string>

#include "../ssplayer/SSTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace {

using eng::Point;
using ss_test::AddPicture;
using ss_test::Build;

// "b" is part 1 here and part 2 in the second animation, so a change of animation gives it a new node.
constexpr const char* kFirst = R"({"fps": 8, "direct": true, "images": ["sq/a.png"],
    "parts": [{"name": "a", "image": 0}, {"name": "b", "image": 0}],
    "frames": [{"records": [{"part": "a", "pos": [1, 0]},
                            {"part": "b", "pos": [20, 10], "rotation": 30, "scaleX": 2, "scaleY": 0.5}]}]})";
constexpr const char* kSecond = R"({"fps": 8, "direct": true, "images": ["sq/a.png"],
    "parts": [{"name": "z", "image": 0}, {"name": "a", "image": 0}, {"name": "b", "image": 0}],
    "frames": [{"records": [{"part": "z"}, {"part": "a"}, {"part": "b", "pos": [-5, 7]}]}]})";

class CSSFindTest : public ss_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        AddPicture("sq/a.png");
        mSet.mpData = Build(kFirst);
        mSet.mpImageList = SSImageList::create(mSet.mpData.get(), nullptr);
        mSet.mpImageList->retain();
        mSet.mpPlayer = SSPlayer::create(mSet.mpData, mSet.mpImageList, 0, false);
        mSet.mpPlayer->retain();
        mHolder = eng::Node::create();
        mHolder->setPosition(100, 50);
        mScene->addChild(mHolder);
        mHolder->addChild(mSet.mpPlayer);
        mSecond.mpData = Build(kSecond);
    }
    void TearDown() override {
        if (mOld) mOld->release();
        mSet.Release();
        SceneTest::TearDown();
    }
    // Switches the player to the second animation, keeping the old "b" alive for pointer comparisons.
    void ChangeAnimation() {
        mOld = mSet.Find("b");
        mOld->retain();
        CSSUtil::Start(mSet, mSecond, true);
        ASSERT_NE(mSet.Find("b"), mOld);
    }

    CSSUtil::tLoadSet mSet;
    CSSUtil::tLoadSet mSecond;
    eng::Node* mHolder = nullptr;
    eng::Node* mOld = nullptr;
};

TEST_F(CSSFindTest, NodeFinderFindsOnceOrKeepsLooking) {
    eng::Node* once = reinterpret_cast<eng::Node*>(1);
    eng::Node* always = nullptr;
    eng::Node* missing = reinterpret_cast<eng::Node*>(1);
    CSSFindNode findOnce, findAlways, findMissing;
    findOnce.Initialize(&mSet, "b", &once, false);
    findAlways.Initialize(&mSet, "b", &always, true);
    findMissing.Initialize(&mSet, "none", &missing, false);
    EXPECT_EQ(once, mSet.Find("b"));
    EXPECT_EQ(always, mSet.Find("b"));
    EXPECT_EQ(missing, nullptr);

    ChangeAnimation();
    findOnce.Update();
    findAlways.Update();
    EXPECT_EQ(once, mOld);
    EXPECT_EQ(always, mSet.Find("b"));
    findOnce.ResetSrc();
    EXPECT_EQ(once, nullptr);
    findOnce.Update();
    EXPECT_EQ(once, mSet.Find("b"));

    // Without a store place nothing is written anywhere.
    CSSFindNode noStore;
    noStore.Initialize(&mSet, "b", nullptr, true);
    noStore.Update();
}

TEST_F(CSSFindTest, TextureFinderPutsItsTextureOnTheFoundPart) {
    eng::Texture2D* red = AddPicture("sq/red.png", 8, 8, eng::Color4B(255, 0, 0, 255));
    eng::Texture2D* plain = eng::TextureCache::instance().textureForKey("sq/a.png");
    CSSFindTexture finder;
    finder.Initialize(&mSet, "b", red, false);
    auto* b = dynamic_cast<eng::Sprite*>(mSet.Find("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTexture(), red);
    EXPECT_EQ(finder.GetPart(), b);

    // Known and not looking again: a texture put back stays.
    b->setTexture(plain);
    finder.Update();
    EXPECT_EQ(b->getTexture(), plain);
    finder.ResetSrc();
    finder.Update();
    EXPECT_EQ(b->getTexture(), red);

    CSSFindTexture none;
    none.Initialize(nullptr, "b", red, true);
    none.Update();
    EXPECT_EQ(none.GetPart(), nullptr);
}

TEST_F(CSSFindTest, AttachCopiesThePlacementLocallyOrInWorldSpace) {
    eng::Node* b = mSet.Find("b");
    ASSERT_NE(b, nullptr);
    eng::Node* local = eng::Node::create();
    eng::Node* world = eng::Node::create();
    mScene->addChild(local);
    mScene->addChild(world);
    CSSFindAttach toLocal, toWorld;
    toLocal.Initialize(&mSet, "b", local, false, false, false);
    toWorld.Initialize(&mSet, "b", world, false, false, true);
    EXPECT_EQ(local->getPosition(), b->getPosition());
    EXPECT_EQ(world->getPosition(), b->getParent()->convertToWorldSpace(b->getPosition()));
    EXPECT_NE(world->getPosition(), local->getPosition());
    EXPECT_FLOAT_EQ(local->getRotation(), b->getRotation());
    EXPECT_FLOAT_EQ(local->getScaleX(), b->getScaleX());
    EXPECT_FLOAT_EQ(local->getScaleY(), b->getScaleY());

    // Every update follows the part; without `apply` only the part is looked up.
    b->setPosition(3, 4);
    toLocal.Update(false);
    EXPECT_NE(local->getPosition(), Point(3, 4));
    toLocal.Update(true);
    EXPECT_EQ(local->getPosition(), Point(3, 4));
}

TEST_F(CSSFindTest, AttachOnceCopiesUntilResetAndKeepLookingFollowsAnimationChanges) {
    eng::Node* target = eng::Node::create();
    mScene->addChild(target);
    CSSFindAttach once;
    once.Initialize(&mSet, "b", target, true, false, false);
    const Point first = target->getPosition();
    mSet.Find("b")->setPosition(90, 90);
    once.Update(true);
    EXPECT_EQ(target->getPosition(), first);
    once.ResetSrc();
    once.Update(true);
    EXPECT_EQ(target->getPosition(), Point(90, 90));

    CSSFindAttach follow;
    follow.Initialize(&mSet, "b", target, true, true, false);
    ChangeAnimation();
    follow.Update(true);
    EXPECT_EQ(follow.GetPart(), mSet.Find("b"));
    EXPECT_EQ(target->getPosition(), mSet.Find("b")->getPosition());

    // A new target takes the placement at once; after Terminate nothing moves.
    eng::Node* other = eng::Node::create();
    mScene->addChild(other);
    follow.ResetTgt(other);
    EXPECT_EQ(other->getPosition(), mSet.Find("b")->getPosition());
    follow.Terminate();
    mSet.Find("b")->setPosition(1, 1);
    follow.Update(true);
    EXPECT_NE(other->getPosition(), Point(1, 1));

    // A missing part leaves the target where it is.
    eng::Node* still = eng::Node::create();
    still->setPosition(7, 7);
    CSSFindAttach missing;
    missing.Initialize(&mSet, "none", still, false, true, false);
    EXPECT_EQ(still->getPosition(), Point(7, 7));
    EXPECT_EQ(missing.GetPart(), nullptr);
}

}  // namespace
