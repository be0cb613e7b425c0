// The bomb controller: the twenty-first waiting bullet ends the oldest, which leaves the list when it
// takes itself off (at once or later); the list's references; tags; the utility's calls and ownership.
#include <gtest/gtest.h>

#include <vector>

#include "battle/CBattleBomCtrl.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Ref.h"

namespace {

class FakeBullet : public eng::Ref, public IBattleWaitingBullet {
public:
    void StateEnd() override {
        ++mEnded;
        if (mRemoveOnEnd) mCtrl->RemoveBullet(this);
    }
    void setTag(int tag) override { mTag = tag; }
    eng::Ref* WaitingRef() override { return this; }
    void LeftByCtrl() override { ++mLeft; }

    CBattleBomCtrl* mCtrl = nullptr;
    int mLeft = 0;
    bool mRemoveOnEnd = false;
    int mEnded = 0;
    int mTag = 7;
};

class FakeUtil : public IBattleBomUtil {
public:
    explicit FakeUtil(std::vector<const char*>* calls) : mCalls(calls) {}
    ~FakeUtil() override { mCalls->push_back("deleted"); }
    void Initialize(eng::FiniteTimeAction* done) override {
        mCalls->push_back(done ? "Initialize" : "Initialize(null)");
    }
    void Create(const tBomCreateParam&) override { mCalls->push_back("Create"); }
    bool IsBusy() const override { return true; }
    void Update() override { mCalls->push_back("Update"); }
    void ReleaseAll() override { mCalls->push_back("ReleaseAll"); }

    std::vector<const char*>* mCalls;
};

class BomCtrlTest : public ::testing::Test {
protected:
    ~BomCtrlTest() override {
        mCtrl.Terminate();
        eng::AutoreleasePool::current().drain();
        for (FakeBullet* bullet : mBullets) bullet->release();
    }
    // `count` bullets, each held once by the fixture.
    void Make(int count, bool removeOnEnd) {
        for (int i = 0; i < count; ++i) {
            FakeBullet* bullet = new FakeBullet();
            bullet->mCtrl = &mCtrl;
            bullet->mRemoveOnEnd = removeOnEnd;
            mBullets.push_back(bullet);
        }
    }
    void RegistAll() {
        for (FakeBullet* bullet : mBullets) mCtrl.RegistBullet(bullet);
    }

    CBattleBomCtrl mCtrl;
    std::vector<FakeBullet*> mBullets;
};

TEST_F(BomCtrlTest, TwentyFirstEndsTheOldestWhichLeavesWhenItRemovesItself) {
    for (bool removeOnEnd : {true, false}) {
        mCtrl.ReleaseAll();
        for (FakeBullet* bullet : mBullets) bullet->release();
        mBullets.clear();
        Make(21, removeOnEnd);
        for (int i = 0; i < 20; ++i) mCtrl.RegistBullet(mBullets[i]);
        EXPECT_EQ(mBullets[0]->mEnded, 0);
        mCtrl.RegistBullet(mBullets[20]);
        EXPECT_EQ(mBullets[0]->mEnded, 1);
        for (int i = 1; i <= 20; ++i) EXPECT_EQ(mBullets[i]->mEnded, 0) << i;
        if (!removeOnEnd) {
            // Ended, but still listed until it takes itself off.
            EXPECT_EQ(mCtrl.SizeOfBullet(), 21u);
            EXPECT_EQ(mCtrl.pAtBullet(0), mBullets[0]);
            mCtrl.RemoveBullet(mBullets[0]);
        }
        EXPECT_EQ(mCtrl.SizeOfBullet(), 20u);
        EXPECT_EQ(mCtrl.pAtBullet(0), mBullets[1]);
        EXPECT_EQ(mCtrl.pAtBullet(19), mBullets[20]);
        EXPECT_EQ(mCtrl.pAtBullet(20), nullptr);
        // The removed bullet's list reference goes with the frame, not while it removes itself.
        EXPECT_EQ(mBullets[0]->getReferenceCount(), 2u);
        eng::AutoreleasePool::current().drain();
        EXPECT_EQ(mBullets[0]->getReferenceCount(), 1u);
    }
}

TEST_F(BomCtrlTest, ListHoldsOneReferenceEachAndTagsGoToZero) {
    Make(3, false);
    RegistAll();
    for (FakeBullet* bullet : mBullets) EXPECT_EQ(bullet->getReferenceCount(), 2u);
    // Removing a bullet that is not listed, or twice, does nothing more.
    mCtrl.RemoveBullet(mBullets[1]);
    mCtrl.RemoveBullet(mBullets[1]);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(mBullets[1]->getReferenceCount(), 1u);
    EXPECT_EQ(mCtrl.SizeOfBullet(), 2u);

    mCtrl.UpdateTag();
    EXPECT_EQ(mBullets[0]->mTag, 0);
    EXPECT_EQ(mBullets[1]->mTag, 7);
    EXPECT_EQ(mBullets[2]->mTag, 0);

    mCtrl.ReleaseAll();
    EXPECT_EQ(mCtrl.SizeOfBullet(), 0u);
    // Each bullet still listed is told it was let go, so one that lives on forgets the controller.
    for (FakeBullet* bullet : mBullets) EXPECT_EQ(bullet->getReferenceCount(), 1u);
    EXPECT_EQ(mBullets[0]->mLeft, 1);
    EXPECT_EQ(mBullets[1]->mLeft, 0);
    EXPECT_EQ(mBullets[2]->mLeft, 1);
}

TEST_F(BomCtrlTest, UtilityIsOwnedAndAskedThrough) {
    EXPECT_FALSE(mCtrl.IsBusy());
    mCtrl.Update();
    std::vector<const char*> calls;
    mCtrl.Initialize(eng::CallFunc::create([] {}), std::make_unique<FakeUtil>(&calls));
    EXPECT_TRUE(mCtrl.IsBusy());
    mCtrl.Update();
    mCtrl.Terminate();
    mCtrl.Terminate();
    EXPECT_EQ(calls, (std::vector<const char*>{"Initialize", "Update", "ReleaseAll", "deleted"}));
    EXPECT_FALSE(mCtrl.IsBusy());
}

}  // namespace
