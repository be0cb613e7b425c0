// The process's cache of small widget pictures by file name: loads them synchronously or through the
// engine's asynchronous loader, calls every waiting requester back when a picture arrives, and trims
// itself each frame back to its limit by dropping pictures nobody else holds. Main thread only; it never
// touches textures it did not load itself.
#pragma once

#include <deque>
#include <string>

#include "app/TSingleton.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Selectors.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

class CTextureCacheManager : public eng::Node, public TSingleton<CTextureCacheManager> {
public:
    // Entries above this count are trimmed when nobody else holds their pictures.
    static constexpr unsigned kCacheLimit = 50;

    // One cached picture and the requesters waiting for it.
    class CCacheNode : public eng::Ref {
    public:
        // Reference count of a texture held only by its entry and the engine's texture cache.
        static constexpr uint32_t kOnlyCacheHolders = 2;

        // Autoreleased entry that has started loading `name` (or loaded it, synchronously).
        static CCacheNode* create(const std::string& name, bool asynchronous, bool flag);
        ~CCacheNode() override;

        bool Initialize(const std::string& name, bool asynchronous, bool flag);
        // The picture arrived (null: it failed). Runs the waiting callbacks; a failed picture runs them
        // with null and asks the manager to drop this entry so a later request loads it again.
        // Completions after the picture is already here are ignored.
        void CallbackAsync(eng::Texture2D* texture);
        // Runs and forgets the waiting callbacks in order; ones added meanwhile run at once.
        void ExecCallback();
        // Calls target's function with the texture now when loaded (or failed), else queues it. The
        // target is retained until called.
        void AddFinishCallBack(eng::Ref* target, eng::SEL_CallFuncO function);
        // An asynchronous entry still waiting loads its picture synchronously now.
        void ChangeSyncMode();
        // Loaded, called back, and its texture is null or held by nobody but this entry and the engine.
        bool IsPossibleDead() const;
        // Releases every waiting target without calling it.
        void ResetCallArray();
        // Drops the callbacks and the texture (also from the engine's texture cache).
        void Terminate();

        eng::Texture2D* GetTexture() const { return mTexture; }
        const std::string& GetName() const { return mName; }
        bool IsLoaded() const { return mLoaded; }
        bool IsFailed() const { return mFailed; }

    private:
        struct tCallback {
            eng::Ref* target;
            eng::SEL_CallFuncO function;
        };
        void OnAsyncLoaded(eng::Ref* texture);
        void LoadSync();

        bool mFlag = false;
        std::string mName;
        eng::Texture2D* mTexture = nullptr;
        bool mAsync = false;
        std::deque<tCallback> mCallbacks;
        bool mLoaded = false;
        bool mCalled = false;
        bool mFailed = false;
        bool mTerminated = false;
    };

    // Autoreleased, initialised manager (the process's instance); null on failure.
    static CTextureCacheManager* create();
    CTextureCacheManager();
    ~CTextureCacheManager() override;

    bool init() override;
    void update(float dt) override;

    // The picture, loading it now when needed (an asynchronous load still waiting is finished now and
    // its callbacks run); null when it cannot be loaded.
    eng::Texture2D* LoadTex(const std::string& name);
    // Calls target's function with the texture once it arrives (inside this call when already here;
    // with null when the picture fails). Nothing for a null target or function.
    void LoadTexAsync(const std::string& name, eng::Ref* target, eng::SEL_CallFuncO function);
    // Removes every entry.
    void AllReleaseCache();
    // Drops possibly dead entries while above the limit, in the dictionary's order.
    void RemoveOverCacheNode();
    void Terminate();
    // Only loads on demand; kept as the place for pictures that must always stay.
    void LoadStable() {}

    // Removes the entry of `name` when it is `node` (a failed picture leaving the cache).
    void DropEntry(const std::string& name, CCacheNode* node);
    size_t GetEntryCount() const { return mEntries ? mEntries->count() : 0; }
    CCacheNode* GetEntry(const std::string& name) const;

private:
    eng::Dictionary* mEntries = nullptr;
};
