/*
 * Keeps one load set per name, without a player, and builds each caller's player over it. Regist
 * fills the map, Get reads or bypasses it, and Terminate gives up the cache's references.
 */
#include "ssplayer/CSSCache2.h"

CSSCache2::CSSCache2() {
    mpInstance = this;
}

CSSCache2::~CSSCache2() {
    Terminate();
    if (mpInstance == this) mpInstance = nullptr;
}

CSSUtil::tLoadSet CSSCache2::Regist(const char* name, const char* subdirectory) {
    if (name == nullptr) return CSSUtil::tLoadSet();
    // The name alone is the key: once cached, a different subdirectory has no effect.
    auto found = mSets.find(name);
    if (found != mSets.end()) return found->second;
    CSSUtil::tLoadSet set = CSSUtil::LoadData(name, subdirectory, true, false);
    if (!set.mpData) {
        set.Release();
        return CSSUtil::tLoadSet();
    }
    mSets.emplace(name, set);
    return set;
}

CSSUtil::tLoadSet CSSCache2::Get(const char* name, const char* subdirectory, bool regist, bool blendSprites) {
    if (name == nullptr) return CSSUtil::tLoadSet();
    if (regist) return CSSUtil::Load(Regist(name, subdirectory), blendSprites);
    auto found = mSets.find(name);
    if (found != mSets.end()) return CSSUtil::Load(found->second, blendSprites);
    return CSSUtil::Load(name, subdirectory, true, blendSprites);
}

void CSSCache2::Terminate() {
    std::map<std::string, CSSUtil::tLoadSet> sets;
    // Swapped out first, so the map is already empty while the releases run.
    sets.swap(mSets);
    for (auto& entry : sets) entry.second.Release();
}

bool CSSCache2::IsCached(const char* name) const {
    return name != nullptr && mSets.count(name) != 0;
}
