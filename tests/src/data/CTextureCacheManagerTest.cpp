// The widget picture cache: synchronous and asynchronous loads, callbacks, failures and the trim.
#include "data/CTextureCacheManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/MainThreadPump.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

// Records what each callback received.
class Listener : public eng::Ref {
public:
    void OnTexture(eng::Ref* texture) { received.push_back(static_cast<eng::Texture2D*>(texture)); }
    std::vector<eng::Texture2D*> received;
};

class CTextureCacheManagerTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        eng::MainThreadQueue::instance().setMainThread();
        mManager = CTextureCacheManager::create();
        ASSERT_NE(mManager, nullptr);
        mManager->retain();
        mListener = new Listener;
    }
    void TearDown() override {
        mManager->release();
        mListener->release();
        Engine().stopLoader();
        Engine().removeAllTextures();
        eng::AutoreleasePool::current().drain();
        SceneTest::TearDown();
    }
    // The pool drain that ends a frame: entries made this frame go once the cache lets them go.
    static void EndFrame() { eng::AutoreleasePool::current().drain(); }
    static eng::TextureCache& Engine() { return eng::TextureCache::instance(); }

    std::string Picture(const std::string& name) {
        eng::Image image;
        EXPECT_TRUE(image.initWithRgba(2, 2, std::vector<uint8_t>(16, 255), false));
        std::string path = mDir.File(name);
        EXPECT_TRUE(image.saveToPng(path));
        return path;
    }
    void LoadAsync(const std::string& path) {
        mManager->LoadTexAsync(path, mListener, eng::CallFuncOSelector(&Listener::OnTexture));
    }

    testing_support::TempDir mDir;
    CTextureCacheManager* mManager = nullptr;
    Listener* mListener = nullptr;
};

TEST_F(CTextureCacheManagerTest, SyncLoadsAreCachedAndAsyncCallbacksRunAtOnceWhenLoaded) {
    const std::string a = Picture("a.png");
    eng::Texture2D* texture = mManager->LoadTex(a);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getReferenceCount(), CTextureCacheManager::CCacheNode::kOnlyCacheHolders);
    EXPECT_EQ(mManager->LoadTex(a), texture);
    EXPECT_EQ(mManager->GetEntryCount(), 1u);

    LoadAsync(a);
    ASSERT_EQ(mListener->received.size(), 1u);  // before LoadTexAsync returned
    EXPECT_EQ(mListener->received[0], texture);
    EXPECT_EQ(mListener->getReferenceCount(), 1u);  // released after the call

    mManager->LoadTexAsync(a, nullptr, eng::CallFuncOSelector(&Listener::OnTexture));
    mManager->LoadTexAsync(a, mListener, nullptr);
    EXPECT_EQ(mListener->received.size(), 1u);
}

TEST_F(CTextureCacheManagerTest, AsyncLoadCallsEveryWaiterInOrderAndLateCompletionIsIgnored) {
    const std::string a = Picture("a.png");
    LoadAsync(a);
    LoadAsync(a);
    EXPECT_TRUE(mListener->received.empty());
    EXPECT_EQ(mListener->getReferenceCount(), 3u);  // each waiter holds its target

    // A synchronous request finishes the waiting load now and runs its callbacks first.
    eng::Texture2D* texture = mManager->LoadTex(a);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(mListener->received.size(), 2u);
    EXPECT_EQ(mListener->received[1], texture);
    EXPECT_EQ(mListener->getReferenceCount(), 1u);

    // The abandoned asynchronous load still completes; it must not take a second reference.
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([] { return Engine().getPendingCount() == 0; }));
    EXPECT_EQ(texture->getReferenceCount(), CTextureCacheManager::CCacheNode::kOnlyCacheHolders);
    EXPECT_EQ(mListener->received.size(), 2u);
    EXPECT_TRUE(mManager->GetEntry(a)->IsPossibleDead());
}

TEST_F(CTextureCacheManagerTest, FailedPictureCallsBackWithNullAndLeavesTheCache) {
    const std::string missing = mDir.File("missing.png");
    EXPECT_EQ(mManager->LoadTex(missing), nullptr);
    EXPECT_EQ(mManager->GetEntryCount(), 0u);

    LoadAsync(missing);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !mListener->received.empty(); }));
    EXPECT_EQ(mListener->received[0], nullptr);
    EXPECT_EQ(mManager->GetEntryCount(), 0u);
    EXPECT_EQ(mListener->getReferenceCount(), 1u);

    // A later request tries again and succeeds once the file is there.
    Picture("missing.png");
    EXPECT_NE(mManager->LoadTex(missing), nullptr);
}

TEST_F(CTextureCacheManagerTest, TrimDropsOnlyUnheldPicturesDownToTheLimit) {
    std::vector<eng::Texture2D*> held;
    for (int i = 0; i < 53; ++i) {
        eng::Texture2D* texture = mManager->LoadTex(Picture("p" + std::to_string(i) + ".png"));
        ASSERT_NE(texture, nullptr);
        // Only entries 10 and 20 are left unheld.
        if (i != 10 && i != 20) {
            texture->retain();
            held.push_back(texture);
        }
    }
    mManager->RemoveOverCacheNode();
    EndFrame();
    EXPECT_EQ(mManager->GetEntryCount(), 51u);
    EXPECT_EQ(mManager->GetEntry(mDir.File("p10.png")), nullptr);
    EXPECT_EQ(mManager->GetEntry(mDir.File("p20.png")), nullptr);
    EXPECT_EQ(Engine().textureForKey(mDir.File("p10.png")), nullptr);

    held[0]->release();  // p0 unheld: 51 -> 50
    mManager->RemoveOverCacheNode();
    EXPECT_EQ(mManager->GetEntryCount(), 50u);
    EXPECT_EQ(mManager->GetEntry(mDir.File("p0.png")), nullptr);
    held.erase(held.begin());

    // At the limit an unheld picture stays.
    held[0]->release();
    mManager->RemoveOverCacheNode();
    EXPECT_EQ(mManager->GetEntryCount(), 50u);
    held[0]->retain();

    // A picture still loading stays, even over the limit.
    LoadAsync(Picture("late.png"));
    mManager->RemoveOverCacheNode();
    EXPECT_EQ(mManager->GetEntryCount(), 51u);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !mListener->received.empty(); }));

    for (eng::Texture2D* texture : held) texture->release();
    mManager->AllReleaseCache();
    EndFrame();
    EXPECT_EQ(mManager->GetEntryCount(), 0u);
    EXPECT_EQ(Engine().getTextureCount(), 0u);
}

}  // namespace
