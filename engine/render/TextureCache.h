// The process's texture cache: pictures by key (the resolved path), loaded synchronously or on a loader
// thread that reads through the file utilities' loader path and decodes there; textures are made and
// completions run on the main thread (through the main-thread queue), with null when the picture failed.
// The cache holds exactly one reference to each texture it keeps; every other holder adds one.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Selectors.h"
#include "engine/render/Texture2D.h"

namespace eng {

class Image;

// An owner of a texture made in memory (a label's text) that can make it again after a context loss.
class TextureRebuilder {
public:
    virtual ~TextureRebuilder() = default;
    // Makes the texture again in the same object, from what the owner kept.
    virtual void rebuildTexture() = 0;
};

class TextureCache {
public:
    using Completion = std::function<void(Texture2D* texture)>;

    static TextureCache& instance();

    // The cached texture for the picture, loading it now when it is not cached; null (logged) when the
    // file is missing or not a readable PNG. Not retained for the caller.
    Texture2D* addImage(const std::string& path);
    // Starts loading on the loader thread; `completion` runs on the main thread with the texture, or with
    // null when the picture failed (the failed request is dropped, so asking again retries). A picture
    // already cached completes at once. Requests for a picture already loading share one read.
    void addImageAsync(const std::string& path, Completion completion);
    // The same with a member of `target` taking the texture (or null); the target is retained until its
    // completion has run.
    void addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector);
    // Keeps `texture` under `key` (retained), replacing what the key held.
    void addTexture(Texture2D* texture, const std::string& key);
    // The texture cached for `key`, or a new one decoded from the encoded picture `bytes` (PNG) and kept
    // under `key` with those bytes, so that a reload decodes them again. Null (logged) when they do not
    // decode.
    Texture2D* addImageData(const std::vector<uint8_t>& bytes, const std::string& key);

    // The texture cached for `key` (a path as given to addImage), or null.
    Texture2D* textureForKey(const std::string& key) const;
    // The key the texture is cached under; empty when it is not cached.
    std::string keyForTexture(const Texture2D* texture) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that nothing but the cache holds (reference count 1), in insertion order.
    void removeUnusedTextures();
    void removeAllTextures();
    // After a context loss: every texture from a file or from kept picture bytes is decoded and uploaded
    // again into the same object, then every registered rebuilder makes its texture again.
    void reloadAllTextures();
    // Owners of in-memory textures register while they hold one (not owned; unregister before dying).
    void addRebuilder(TextureRebuilder* rebuilder);
    void removeRebuilder(TextureRebuilder* rebuilder);

    size_t getTextureCount() const { return mTextures.count(); }
    // Keys in insertion order.
    std::vector<std::string> getKeys() const { return mTextures.allKeys(); }
    // Requests whose completions have not run yet.
    size_t getPendingCount() const { return mPending.size(); }

    // Stops the loader thread after the request it is on (completions not delivered yet are dropped
    // with the queue's own shutdown, never run on a dead cache).
    void stopLoader();

private:
    TextureCache() = default;
    ~TextureCache();
    struct Job {
        std::string key;
        std::string path;
    };

    static std::string keyFor(const std::string& path);
    // Drops the kept picture bytes of keys no longer cached.
    void dropUnusedData();
    void loaderMain();
    void complete(const std::string& key, std::shared_ptr<Image> image);

    Dictionary mTextures;
    // Main thread only: completions waiting per key.
    std::map<std::string, std::vector<Completion>> mPending;
    // Encoded pictures of textures made from data rather than files, by key.
    std::map<std::string, std::vector<uint8_t>> mImageData;
    std::vector<TextureRebuilder*> mRebuilders;
    // Each rebuilder's index in mRebuilders.
    std::unordered_map<TextureRebuilder*, size_t> mRebuilderSlots;

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Job> mJobs;
    std::thread mLoader;
    bool mStopLoader = false;
};

}  // namespace eng
