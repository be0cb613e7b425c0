// The animation cache: file data and image lists loaded once by name, so that many players (every effect
// of one kind, every bullet) share one buffer and one set of textures. It never holds a player. Players
// share the cached data and retain the cached list, so one that outlives Terminate still plays.
// Made by the start-up; main thread only.
#pragma once

#include <map>
#include <string>

#include "app/TSingleton.h"
#include "ssplayer/CSSUtil.h"

class CSSCache2 : public TSingleton<CSSCache2> {
public:
    // Becomes the singleton.
    CSSCache2();
    // Terminates and clears the singleton.
    ~CSSCache2();
    CSSCache2(const CSSCache2&) = delete;
    CSSCache2& operator=(const CSSCache2&) = delete;

    void Initialize() {}
    // The cached set of `name` (data and image list, no player), loaded and stored first when the name is
    // new. The copy belongs to the cache: never release it. A file that fails to load is not stored (an
    // empty set comes back, and a later call tries again).
    CSSUtil::tLoadSet Regist(const char* name, const char* subdirectory);
    // A new set for the caller to release: with `regist`, or when the name is cached, only a new player
    // over the cached data and list; otherwise a private full load (player, list and data) not cached.
    // Empty when the file cannot be loaded.
    CSSUtil::tLoadSet Get(const char* name, const char* subdirectory, bool regist, bool blendSprites);
    // Releases every cached set and empties the map.
    void Terminate();

    bool IsCached(const char* name) const;
    size_t GetCount() const { return mSets.size(); }

private:
    std::map<std::string, CSSUtil::tLoadSet> mSets;
};
