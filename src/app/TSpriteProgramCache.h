// The shape both shader-sprite caches share: a singleton list of the sprites whose programs the game
// rebuilds, made once with a foreground callback on the lifecycle hub that rebuilds them on a return.
// `Derived` names itself (kName), its room (kReserveSprites) and its program table's RebuildPrograms and
// PurgePrograms. Main thread only.
#pragma once

#include <algorithm>
#include <vector>

#include "app/CAppDelegate.h"
#include "app/TSingleton.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

template <class Derived, class Sprite>
class TSpriteProgramCache : public TSingleton<Derived>, public eng::Ref {
public:
    // Makes the singleton once (later calls return it) and registers its foreground callback with the
    // lifecycle hub (logged when there is none: the programs are then not rebuilt on a return).
    static Derived* Create() {
        if (Self()) return Self();
        Derived* cache = new Derived();
        TSingleton<Derived>::mpInstance = cache;
        CAppDelegateST* hub = CAppDelegateST::mpInstance;
        if (hub == nullptr) {
            eng::LogError("%s: no lifecycle hub; its programs are not rebuilt on a return", Derived::kName);
            return cache;
        }
        // Looked up at call time: the callback may outlive a cache that tests destroy.
        cache->mForegroundCallbackId = hub->RegistWillEnterForeground(eng::CallFunc::create([] {
            if (Self()) Self()->WillEnterForeground();
        }));
        return cache;
    }
    // Drops the cache (and its foreground callback while the lifecycle hub lives) and empties the program
    // table: the state before Create. For tests and a restarted host only; call it before the lifecycle
    // hub goes.
    static void Destroy() {
        if (Derived* cache = Self()) {
            if (CAppDelegateST::mpInstance && cache->mForegroundCallbackId != 0)
                CAppDelegateST::mpInstance->ReleaseCallback(cache->mForegroundCallbackId);
            TSingleton<Derived>::mpInstance = nullptr;
            cache->release();
        }
        Derived::PurgePrograms();
    }

    void Regist(Sprite* sprite) {
        if (sprite) mSprites.push_back(sprite);
    }
    // Removes the first occurrence of `sprite`, keeping the order of the rest.
    void Remove(Sprite* sprite) {
        auto found = std::find(mSprites.begin(), mSprites.end(), sprite);
        if (found != mSprites.end()) mSprites.erase(found);
    }
    const std::vector<Sprite*>& GetSprites() const { return mSprites; }
    // The foreground callback: rebuilds the programs.
    void WillEnterForeground() { Derived::RebuildPrograms(); }

protected:
    TSpriteProgramCache() { mSprites.reserve(Derived::kReserveSprites); }
    ~TSpriteProgramCache() override {
        // Compared as addresses: the derived part is already gone here. The cache is Derived's only base.
        if (static_cast<const void*>(TSingleton<Derived>::mpInstance) == static_cast<const void*>(this))
            TSingleton<Derived>::mpInstance = nullptr;
    }

private:
    static Derived* Self() { return TSingleton<Derived>::mpInstance; }

    std::vector<Sprite*> mSprites;
    unsigned mForegroundCallbackId = 0;
};
