// Widget picture cache: entries by file name, their waiting requesters, and the per-frame trim.
#include "data/CTextureCacheManager.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kLogTag = "CTextureCacheManager";

// Entries load through this cache and also remove their pictures from it, so the engine's
// reference goes when an entry ends.
eng::TextureCache& Engine() {
    return eng::TextureCache::instance();
}

}  // namespace

// ---- entries ----

CTextureCacheManager::CCacheNode* CTextureCacheManager::CCacheNode::create(const std::string& name,
                                                                           bool asynchronous, bool flag) {
    auto* node = new CCacheNode;
    // Autoreleased first: an asynchronous picture already cached may complete inside Initialize.
    node->autorelease();
    node->Initialize(name, asynchronous, flag);
    return node;
}

CTextureCacheManager::CCacheNode::~CCacheNode() {
    Terminate();
}

// Always returns true; a failed load shows in IsFailed. A synchronous entry is already loaded or
// failed when this returns.
bool CTextureCacheManager::CCacheNode::Initialize(const std::string& name, bool asynchronous, bool flag) {
    mName = name;
    mFlag = flag;
    mAsync = asynchronous;
    if (asynchronous) {
        // The engine keeps this entry alive until its completion has run.
        Engine().addImageAsync(name, this, eng::CallFuncOSelector(&CCacheNode::OnAsyncLoaded));
    } else {
        LoadSync();
    }
    return true;
}

// Sends the result, null included, through the same completion as an asynchronous load, so success
// and failure are handled in one place.
void CTextureCacheManager::CCacheNode::LoadSync() {
    CallbackAsync(Engine().addImage(mName));
}

void CTextureCacheManager::CCacheNode::OnAsyncLoaded(eng::Ref* texture) {
    CallbackAsync(static_cast<eng::Texture2D*>(texture));
}

void CTextureCacheManager::CCacheNode::CallbackAsync(eng::Texture2D* texture) {
    // A late completion of a load that a synchronous reload already finished, or of an entry that has
    // left the cache, must not take a second reference.
    if (mLoaded || mFailed || mTerminated) return;
    if (texture == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "picture \"%s\" failed to load", mName.c_str());
        // Set before the callbacks run, so a requester added by one of them is answered at once
        // instead of being queued.
        mFailed = true;
        // Kept alive across the drop: the callbacks below still need this entry.
        retain();
        ExecCallback();
        mCalled = true;
        if (CTextureCacheManager* manager = CTextureCacheManager::mpInstance) manager->DropEntry(mName, this);
        release();
        return;
    }
    // The entry's own reference, given back in Terminate. Together with the engine's it makes the
    // count of 2 that IsPossibleDead looks for.
    texture->retain();
    mTexture = texture;
    mLoaded = true;
    ExecCallback();
    // Raised only after the callbacks, so the entry does not count as dead while requesters are
    // still being handed the picture.
    mCalled = true;
}

void CTextureCacheManager::CCacheNode::ExecCallback() {
    while (!mCallbacks.empty()) {
        // The request is copied and taken off the queue before the call, because the callback may
        // add requests or empty the queue.
        const tCallback callback = mCallbacks.front();
        mCallbacks.pop_front();
        (callback.target->*callback.function)(mTexture);
        callback.target->release();
    }
}

void CTextureCacheManager::CCacheNode::AddFinishCallBack(eng::Ref* target, eng::SEL_CallFuncO function) {
    if (target == nullptr || function == nullptr) return;
    // Taken even for an immediate call, so the target survives a callback that drops its last
    // other reference.
    target->retain();
    if (mLoaded || mFailed) {
        (target->*function)(mTexture);
        target->release();
        return;
    }
    mCallbacks.push_back({target, function});
}

// The asynchronous load is not cancelled; when it completes later, CallbackAsync sees that the
// entry is finished and ignores it.
void CTextureCacheManager::CCacheNode::ChangeSyncMode() {
    if (!mAsync || mTexture != nullptr || mFailed || mTerminated) return;
    mAsync = false;
    LoadSync();
}

bool CTextureCacheManager::CCacheNode::IsPossibleDead() const {
    if (!mLoaded || !mCalled) return false;
    // A count of 3 means that somebody else, such as a widget, still holds the picture, so the
    // entry stays.
    return mTexture == nullptr || mTexture->getReferenceCount() == kOnlyCacheHolders;
}

void CTextureCacheManager::CCacheNode::ResetCallArray() {
    std::deque<tCallback> callbacks;
    // Emptied before the releases, since a release can destroy a target whose cleanup may come
    // back to this entry.
    callbacks.swap(mCallbacks);
    for (const tCallback& callback : callbacks) callback.target->release();
}

void CTextureCacheManager::CCacheNode::Terminate() {
    // Set first, so a load that completes afterwards cannot attach a picture to this entry. A
    // second call finds no callbacks and no texture and does nothing more.
    mTerminated = true;
    ResetCallArray();
    if (mTexture == nullptr) return;
    eng::Texture2D* texture = mTexture;
    mTexture = nullptr;
    // The entry's reference is released only after this, so the texture is still valid while the
    // engine removes it.
    Engine().removeTexture(texture);
    texture->release();
}

// ---- manager ----

CTextureCacheManager* CTextureCacheManager::create() {
    return eng::CreateInitialized<CTextureCacheManager>();
}

CTextureCacheManager::CTextureCacheManager() {
    mpInstance = this;
}

CTextureCacheManager::~CTextureCacheManager() {
    Terminate();
    if (mpInstance == this) mpInstance = nullptr;
}

bool CTextureCacheManager::init() {
    if (!eng::Node::init()) return false;
    // Null before this point and again after Terminate; the methods that use the entries test for
    // it and then do nothing or return null.
    mEntries = new eng::Dictionary;
    LoadStable();
    scheduleUpdate();
    return true;
}

void CTextureCacheManager::update(float dt) {
    RemoveOverCacheNode();
}

CTextureCacheManager::CCacheNode* CTextureCacheManager::GetEntry(const std::string& name) const {
    return mEntries ? static_cast<CCacheNode*>(mEntries->objectForKey(name)) : nullptr;
}

// The returned texture is not retained for the caller. One who keeps it must retain it, or a later
// trim may drop it.
eng::Texture2D* CTextureCacheManager::LoadTex(const std::string& name) {
    if (mEntries == nullptr) return nullptr;
    if (CCacheNode* node = GetEntry(name)) {
        if (node->IsLoaded()) return node->GetTexture();
        node->retain();  // a failure drops it from the dictionary inside ChangeSyncMode
        node->ChangeSyncMode();
        eng::Texture2D* texture = node->GetTexture();
        node->release();
        return texture;
    }
    CCacheNode* node = CCacheNode::create(name, false, false);
    // A picture that could not be loaded is not kept, so asking again retries.
    if (node->IsFailed()) return nullptr;
    // Stored only after success: when the load fails inside create, DropEntry finds no such entry
    // to remove.
    mEntries->setObject(node, name);
    return node->GetTexture();
}

void CTextureCacheManager::LoadTexAsync(const std::string& name, eng::Ref* target,
                                        eng::SEL_CallFuncO function) {
    if (mEntries == nullptr || target == nullptr || function == nullptr) return;
    CCacheNode* node = GetEntry(name);
    if (node == nullptr) {
        node = CCacheNode::create(name, true, false);
        // Stored while still loading, so a second request for the same name joins this entry's
        // queue instead of starting another load.
        if (!node->IsFailed()) mEntries->setObject(node, name);
    }
    // Also reached by an entry that failed at once and was not stored: its requester is called
    // with null, and the autorelease pool keeps the entry alive until then.
    node->AddFinishCallBack(target, function);
}

void CTextureCacheManager::AllReleaseCache() {
    if (mEntries) mEntries->removeAllObjects();
}

void CTextureCacheManager::RemoveOverCacheNode() {
    if (mEntries == nullptr || mEntries->count() <= kCacheLimit) return;
    // The test above ensures this unsigned difference is at least 1. With 53 entries it is 3, so
    // at most three are dropped; if fewer are dead, the cache stays over its limit until a later
    // frame.
    const size_t over = mEntries->count() - kCacheLimit;
    std::vector<std::string> dead;
    for (const auto& [key, value] : *mEntries) {
        if (static_cast<CCacheNode*>(value)->IsPossibleDead()) dead.push_back(key);
        if (dead.size() == over) break;
    }
    // Removal waits until the walk is over, because changing the dictionary during it could
    // invalidate the iteration.
    for (const std::string& key : dead) mEntries->removeObjectForKey(key);
}

void CTextureCacheManager::DropEntry(const std::string& name, CCacheNode* node) {
    // The name may by now belong to a newer entry, which must stay, so the entry itself is
    // compared too.
    if (mEntries != nullptr && GetEntry(name) == node) mEntries->removeObjectForKey(name);
}

void CTextureCacheManager::Terminate() {
    if (mEntries == nullptr) return;
    eng::Dictionary* entries = mEntries;
    // Cleared before the release, so code that runs while the entries are destroyed and calls the
    // manager finds no dictionary instead of a half-destroyed one.
    mEntries = nullptr;
    entries->release();
}
