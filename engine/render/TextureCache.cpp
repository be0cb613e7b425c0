/*
 * Turns PNG pictures into textures and keeps them by key, either within the call or with the help
 * of a loader thread. A threaded request leaves its completion in mPending and a job in mJobs; the
 * loader decodes the picture and posts it back through MainThreadQueue to complete(), which makes
 * the texture and answers everyone waiting. mMutex guards mJobs and mStopLoader, while mPending,
 * mTextures and mImageData are used without a lock and so belong to the main thread. After a
 * context loss reloadAllTextures() refills the existing texture objects.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFiles.h"

namespace eng {

namespace {

// Runs on the main thread and on the loader, which is possible without a lock because it uses no
// member of the cache. A file that cannot be read and one that does not decode both give null.
std::shared_ptr<Image> LoadImage(const std::string& path, bool forLoader) {
    std::vector<uint8_t> bytes;
    if (!ReadRenderFile(path, &bytes, forLoader)) return nullptr;
    auto image = std::make_shared<Image>();
    if (!image->initWithPngData(bytes.data(), bytes.size(), path)) return nullptr;
    return image;
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    // Destroying a std::thread that is still joinable ends the process, so the loader is joined
    // first.
    stopLoader();
    // Process exit: the GL context may be gone already, so the textures' names are left to the OS.
}

std::string TextureCache::keyFor(const std::string& path) {
    std::string resolved = ResolveRenderPath(path);
    // A path that does not resolve serves as its own key, which lets textures made in memory go by
    // plain names.
    return resolved.empty() ? path : resolved;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (Texture2D* cached = textureForKey(key)) return cached;
    std::shared_ptr<Image> image = LoadImage(path, false);
    if (!image) return nullptr;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(*image)) {
        texture->release();
        return nullptr;
    }
    mTextures.setObject(texture, key);
    // The texture is born with one reference, held by this function. Giving it up leaves the
    // cache's own, which is the count of 1 that removeUnusedTextures() looks for.
    texture->release();
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, Completion completion) {
    std::string key = keyFor(path);
    if (Texture2D* cached = textureForKey(key)) {
        // For a cached picture the completion runs inside this call, before the caller gets
        // control back.
        if (completion) completion(cached);
        return;
    }
    // An entry in mPending means a job for the key is already under way. Three requests in a row
    // for one picture thus make one job and three completions.
    auto pending = mPending.find(key);
    if (pending != mPending.end()) {
        pending->second.push_back(std::move(completion));
        return;
    }
    mPending[key].push_back(std::move(completion));
    std::lock_guard<std::mutex> lock(mMutex);
    // Clears the flag left by an earlier stopLoader(); with it still set a new thread would return
    // at once.
    mStopLoader = false;
    mJobs.push_back({key, path});
    // The thread starts with the first job, and again after stopLoader() has joined the previous
    // one. It cannot take the job before this function lets go of mMutex.
    if (!mLoader.joinable()) mLoader = std::thread([this] { loaderMain(); });
    mWake.notify_one();
}

void TextureCache::addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector) {
    if (!target || !selector) {
        // With nobody to call, the picture is still loaded into the cache; complete() skips the
        // empty completion.
        addImageAsync(path, Completion());
        return;
    }
    target->retain();
    addImageAsync(path, [target, selector](Texture2D* texture) {
        (target->*selector)(texture);
        target->release();
    });
}

void TextureCache::loaderMain() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mStopLoader || !mJobs.empty(); });
            // Tested before the queue is touched, so a stop wins over jobs still waiting.
            if (mStopLoader) return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        // Reading and decoding happen outside the lock, so the main thread can queue more requests
        // meanwhile.
        std::shared_ptr<Image> image = LoadImage(job.path, true);
        // A null image is posted too: complete() has to clear the pending entry and tell the
        // callers of the failure.
        MainThreadQueue::instance().post([this, key = job.key, image] { complete(key, image); });
    }
}

void TextureCache::complete(const std::string& key, std::shared_ptr<Image> image) {
    auto pending = mPending.find(key);
    // stopLoader() empties mPending, so a result that was already posted finds no entry and ends
    // here.
    if (pending == mPending.end()) return;
    std::vector<Completion> completions = std::move(pending->second);
    // The entry goes before any completion runs. A completion that asks again for a failed picture
    // then starts a new job instead of adding to the list being walked.
    mPending.erase(pending);
    // A synchronous load of the same picture may have finished first: that texture stands, this late
    // result is dropped.
    Texture2D* texture = textureForKey(key);
    if (!texture && image) {
        texture = new Texture2D();
        if (texture->initWithImage(*image)) {
            mTextures.setObject(texture, key);
            texture->release();
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    for (Completion& completion : completions) {
        if (completion) completion(texture);
    }
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) {
        LogError("TextureCache: addTexture needs a texture and a key");
        return;
    }
    // Bytes kept for the texture this key held describe that one, not the newcomer.
    if (mTextures.objectForKey(key) != texture) mImageData.erase(key);
    mTextures.setObject(texture, key);
}

Texture2D* TextureCache::addImageData(const std::vector<uint8_t>& bytes, const std::string& key) {
    if (key.empty()) {
        LogError("TextureCache: addImageData needs a key");
        return nullptr;
    }
    // A texture already under the key wins, and the bytes passed in are ignored even if they
    // differ.
    if (Texture2D* cached = textureForKey(key)) return cached;
    Image image;
    if (!image.initWithPngData(bytes.data(), bytes.size(), key)) return nullptr;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    mTextures.setObject(texture, key);
    texture->release();
    // Kept only once the texture exists, and under the same key as in mTextures, since
    // dropUnusedData() compares the two.
    mImageData[key] = bytes;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    Ref* found = mTextures.objectForKey(key);
    // The key is tried as given first, so a name made in memory or an already resolved path needs
    // no second resolving.
    if (!found) found = mTextures.objectForKey(keyFor(key));
    return static_cast<Texture2D*>(found);
}

std::string TextureCache::keyForTexture(const Texture2D* texture) const {
    // A search through the whole cache. A texture stored under two keys yields the first one, and
    // removeTexture() then drops that entry alone.
    for (const auto& [key, value] : mTextures) {
        if (value == texture) return key;
    }
    return std::string();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    std::string key = keyForTexture(texture);
    if (!key.empty()) mTextures.removeObjectForKey(key);
    dropUnusedData();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (mTextures.hasKey(key)) {
        mTextures.removeObjectForKey(key);
    } else {
        mTextures.removeObjectForKey(keyFor(key));
    }
    dropUnusedData();
}

void TextureCache::removeUnusedTextures() {
    // Keys are gathered first because removing entries would disturb the walk over mTextures.
    std::vector<std::string> unused;
    for (const auto& [key, value] : mTextures) {
        if (value->getReferenceCount() == 1) unused.push_back(key);
    }
    for (const std::string& key : unused) mTextures.removeObjectForKey(key);
    dropUnusedData();
}

void TextureCache::removeAllTextures() {
    mTextures.removeAllObjects();
    mImageData.clear();
}

void TextureCache::dropUnusedData() {
    for (auto it = mImageData.begin(); it != mImageData.end();) {
        it = mTextures.hasKey(it->first) ? std::next(it) : mImageData.erase(it);
    }
}

// Each entry is refilled from its kept bytes if it has any, otherwise from its file. The texture
// objects stay the same, so pointers held elsewhere remain good, and one failure is logged without
// stopping the rest.
void TextureCache::reloadAllTextures() {
    for (const auto& [key, value] : mTextures) {
        auto* texture = static_cast<Texture2D*>(value);
        auto data = mImageData.find(key);
        if (data != mImageData.end()) {
            Image image;
            if (!image.initWithPngData(data->second.data(), data->second.size(), key) ||
                !texture->initWithImage(image)) {
                LogError("TextureCache: the picture data of '%s' did not decode again",
                         std::string(key).c_str());
            }
            continue;
        }
        if (ResolveRenderPath(key).empty())
            continue;  // made in memory (render targets): its owner remakes it
        std::shared_ptr<Image> image = LoadImage(key, false);
        if (!image || !texture->initWithImage(*image)) {
            LogError("TextureCache: '%s' did not reload", std::string(key).c_str());
        }
    }
    // A rebuild may let its owner drop another rebuilder: each is looked up again before its turn.
    std::vector<TextureRebuilder*> rebuilders = mRebuilders;
    // A rebuilder that registers during this loop is not in the copy and is not called in this
    // round.
    for (TextureRebuilder* rebuilder : rebuilders) {
        if (mRebuilderSlots.count(rebuilder) != 0) rebuilder->rebuildTexture();
    }
}

// Every label registers while it lives: a screen of many labels must not pay for a search per label.
void TextureCache::addRebuilder(TextureRebuilder* rebuilder) {
    if (!rebuilder) return;
    // The size before the push is the index the newcomer will get. A second registration fails to
    // emplace and changes nothing.
    if (mRebuilderSlots.emplace(rebuilder, mRebuilders.size()).second) mRebuilders.push_back(rebuilder);
}

void TextureCache::removeRebuilder(TextureRebuilder* rebuilder) {
    auto found = mRebuilderSlots.find(rebuilder);
    if (found == mRebuilderSlots.end()) return;
    const size_t slot = found->second;
    mRebuilderSlots.erase(found);
    // The last rebuilder fills the gap, which avoids shifting the others but does not keep their
    // order. Removing the first of three moves the third to index 0, records that slot and
    // shortens the list to two.
    if (slot + 1 != mRebuilders.size()) {
        mRebuilders[slot] = mRebuilders.back();
        mRebuilderSlots[mRebuilders[slot]] = slot;
    }
    mRebuilders.pop_back();
}

void TextureCache::stopLoader() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopLoader = true;
        mJobs.clear();
        mWake.notify_all();
    }
    // Joined after the lock is released: the loader needs mMutex to see the flag, and waiting for
    // it with the lock held would never end.
    if (mLoader.joinable()) mLoader.join();
    mPending.clear();
}

}  // namespace eng
