// The texture cache over the null back-end: keys, reference counts, removal of unused textures,
// asynchronous loads completing on the main thread (failures with null, late results ignored), and
// pictures added as data decoded again after a context loss.
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/render/Image.h"
#include "support/MainThreadPump.h"
#include "support/RenderTestSupport.h"
#include "support/TestSupport.h"

namespace {

class TextureCacheTest : public render_test::NullRendererTest {
protected:
    // The base fixture brings up the null renderer first. The thread running the test is then
    // declared the main one, so completions are delivered when this thread pumps the queue.
    void SetUp() override {
        NullRendererTest::SetUp();
        eng::MainThreadQueue::instance().setMainThread();
    }
    // The order matters: the loader stops before the cache is emptied, and the renderer goes last,
    // so the textures are dropped while the renderer they were made with is still there.
    void TearDown() override {
        cache().stopLoader();
        cache().removeAllTextures();
        NullRendererTest::TearDown();
    }
    // The cache is one object for the whole process. Tests that expect a count of 0 or 1 rely on
    // the previous test having emptied it in TearDown.
    static eng::TextureCache& cache() { return eng::TextureCache::instance(); }

    // A width x height opaque picture written as PNG into the scratch folder.
    std::string WritePicture(const std::string& name, int width, int height) {
        eng::Image image;
        // Four bytes per pixel, with the product taken in size_t: 8 x 4 needs 128 bytes.
        EXPECT_TRUE(
            image.initWithRgba(width, height, std::vector<uint8_t>(size_t(width) * height * 4, 255), false));
        std::string path = mDir.File(name);
        EXPECT_TRUE(image.saveToPng(path));
        return path;
    }

    // Paths made here double as cache keys in the tests that load from files.
    testing_support::TempDir mDir;
};

TEST_F(TextureCacheTest, CacheHoldsOneReferenceAndRemovesUnusedOnes) {
    std::string a = WritePicture("a.png", 8, 4);
    std::string b = WritePicture("b.png", 2, 2);
    eng::Texture2D* first = cache().addImage(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 8);
    EXPECT_EQ(first->getPixelsHigh(), 4);
    EXPECT_TRUE(first->hasPremultipliedAlpha());
    // The returned pointer is borrowed: the single reference is the cache's own, so a caller that
    // wants to keep the texture must retain it.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(cache().addImage(a), first);
    EXPECT_EQ(cache().textureForKey(a), first);
    eng::Texture2D* second = cache().addImage(b);
    ASSERT_NE(second, nullptr);

    second->retain();  // a sprite holding it
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // A count of 1 means that only the cache holds the texture. The first picture has 1 and goes,
    // the second has 2 and stays. The pointer in first must not be used after this.
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().textureForKey(a), nullptr);
    EXPECT_EQ(cache().textureForKey(b), second);
    EXPECT_EQ(second->getReferenceCount(), 2u);

    // Only the cache's reference is given up, so the count falls from 2 to 1 and the texture lives
    // until the release below.
    cache().removeTexture(second);
    EXPECT_EQ(cache().getTextureCount(), 0u);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();

    // The file is loaded anew, as its key went with the removal of unused textures.
    ASSERT_NE(cache().addImage(a), nullptr);
    cache().removeTextureForKey(a);
    EXPECT_EQ(cache().textureForKey(a), nullptr);
    ASSERT_NE(cache().addImage(a), nullptr);
    ASSERT_NE(cache().addImage(b), nullptr);
    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingOrCorruptPicturesGiveNullAndALoggedError) {
    std::string corrupt = mDir.File("corrupt.png");
    FILE* file = std::fopen(corrupt.c_str(), "wb");
    // This file can be opened but holds no picture, which is a different failure from the missing
    // one. The hex escape ends before the P, as P is not a hex digit.
    std::fputs("\x89PNG not really", file);
    std::fclose(file);
    for (const std::string& path : {mDir.File("missing.png"), corrupt}) {
        // A new capture for each path, so that an error logged for the first cannot pass for one
        // from the second.
        testing_support::LogCapture log;
        EXPECT_EQ(cache().addImage(path), nullptr) << path;
        EXPECT_TRUE(log.HasErrors()) << path;
    }
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadCompletesOnTheMainThreadAndSharesOneRead) {
    std::string path = WritePicture("async.png", 4, 4);
    std::vector<eng::Texture2D*> results;
    std::thread::id completedOn;
    for (int i = 0; i < 2; ++i) {
        cache().addImageAsync(path, [&](eng::Texture2D* texture) {
            results.push_back(texture);
            completedOn = std::this_thread::get_id();
        });
    }
    // Loads are counted by path, not by callback: two requests, one pending. The count cannot drop
    // before the main thread's pass, even if the file has already been read.
    EXPECT_EQ(cache().getPendingCount(), 1u);
    // Nothing completes outside the main thread's pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(results.empty());
    // The callbacks write to locals by reference, so both must have run before the test ends.
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(cache().textureForKey(path), results[0]);
    EXPECT_EQ(results[0]->getReferenceCount(), 1u);

    // Already cached: completes at once.
    eng::Texture2D* immediate = nullptr;
    // The callback runs inside the call, with no pump. Callers must have their state ready before
    // asking, since the completion may come before addImageAsync returns.
    cache().addImageAsync(path, [&](eng::Texture2D* texture) { immediate = texture; });
    EXPECT_EQ(immediate, results[0]);
}

struct Receiver : eng::Ref {
    // The parameter is a plain Ref to fit the selector type, and the cast back is unchecked, so
    // this may only be registered for texture loads.
    void OnTexture(eng::Ref* texture) { received = static_cast<eng::Texture2D*>(texture), ++calls; }
    eng::Texture2D* received = nullptr;
    int calls = 0;
};

TEST_F(TextureCacheTest, AsyncTargetIsHeldUntilItsCompletionRan) {
    std::string path = WritePicture("target.png", 2, 2);
    auto* receiver = new Receiver();
    cache().addImageAsync(path, receiver, eng::CallFuncOSelector(&Receiver::OnTexture));
    // One reference is the test's, the other is held for the pending load. The caller could
    // therefore let go of the target before the picture arrives.
    EXPECT_EQ(receiver->getReferenceCount(), 2u);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; }));
    EXPECT_EQ(receiver->received, cache().textureForKey(path));
    EXPECT_EQ(receiver->getReferenceCount(), 1u);
    receiver->release();
}

TEST_F(TextureCacheTest, FailedAsyncLoadCompletesWithNullAndLaterRequestsRetry) {
    testing_support::LogCapture log;
    std::string path = mDir.File("later.png");
    bool done = false;
    // A non-null marker that is never dereferenced: a null afterwards proves that the callback
    // wrote it.
    eng::Texture2D* result = reinterpret_cast<eng::Texture2D*>(1);
    cache().addImageAsync(path, [&](eng::Texture2D* texture) {
        result = texture;
        done = true;
    });
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return done; }));
    EXPECT_EQ(result, nullptr);
    // The failed load is no longer pending, so the next request for the path starts a new read
    // instead of joining the old one.
    EXPECT_EQ(cache().getPendingCount(), 0u);
    EXPECT_TRUE(log.HasErrors());

    WritePicture("later.png", 2, 2);
    // Without this reset the pump's condition would already hold and the second result would not
    // be awaited.
    done = false;
    cache().addImageAsync(path, [&](eng::Texture2D* texture) {
        result = texture;
        done = true;
    });
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return done; }));
    EXPECT_NE(result, nullptr);
}

TEST_F(TextureCacheTest, LateAsyncResultAfterASynchronousLoadIsIgnored) {
    std::string path = WritePicture("both.png", 2, 2);
    eng::Texture2D* asyncResult = nullptr;
    bool done = false;
    cache().addImageAsync(path, [&](eng::Texture2D* texture) {
        asyncResult = texture;
        done = true;
    });
    // The synchronous call neither waits for the pending load nor cancels it. It fills the key
    // first, because the completion cannot run until the pump below.
    eng::Texture2D* sync = cache().addImage(path);
    ASSERT_NE(sync, nullptr);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return done; }));
    // The late callback receives the texture already cached, so pointers handed out earlier stay
    // valid.
    EXPECT_EQ(asyncResult, sync);
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(sync->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, PicturesFromDataAreDecodedAgainAfterAContextLoss) {
    eng::Image picture;
    ASSERT_TRUE(picture.initWithRgba(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255), false));
    std::vector<uint8_t> png;
    ASSERT_TRUE(picture.encodePng(&png));
    eng::Texture2D* texture = cache().addImageData(png, "embedded/spark.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    // The key is known, so the cached texture comes back and the three bytes do not matter. Under
    // a new key the same bytes fail, as the end of this test shows.
    EXPECT_EQ(cache().addImageData({1, 2, 3}, "embedded/spark.png"), texture);

    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    // The texture object survives the loss and only its name becomes 0. The reload gives the same
    // object a new name, so holders need not fetch it again.
    EXPECT_EQ(texture->getName(), 0u);
    cache().reloadAllTextures();
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 4);

    // A texture put under the key in its place is not overwritten by the earlier bytes at a reload.
    eng::Texture2D* replacement = render_test::MakeSolidTexture(2, 2, eng::Color4B(0, 0, 0, 255));
    // The pointer in texture must not be used from here on. Once the test releases its own
    // reference, the cache keeps the replacement alive.
    cache().addTexture(replacement, "embedded/spark.png");
    replacement->release();
    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    cache().reloadAllTextures();
    // The width would be 4 if the bytes stored for the earlier picture had been decoded into this
    // texture.
    EXPECT_EQ(replacement->getPixelsWide(), 2);

    testing_support::LogCapture log;
    EXPECT_EQ(cache().addImageData({1, 2, 3}, "embedded/broken.png"), nullptr);
    EXPECT_TRUE(log.HasErrors());
    EXPECT_EQ(cache().textureForKey("embedded/broken.png"), nullptr);
}

}  // namespace
