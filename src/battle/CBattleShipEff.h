// One sea effect of a battle ship (the wave around the hull, the sinking): an effect animation with its
// player in the ship's tree, switched on and off with its update. A value member of the ship.
#pragma once

#include "ssplayer/CSSUtil.h"

namespace eng {
class Node;
}

class CBattleShipEff {
public:
    CBattleShipEff() = default;
    // Terminates.
    ~CBattleShipEff() { Terminate(); }
    CBattleShipEff(const CBattleShipEff&) = delete;
    CBattleShipEff& operator=(const CBattleShipEff&) = delete;

    // Loads "Effect/<id>_anime.ssba" (images in "tex") with a player added to `parent` at `z`.
    void Initialize(eng::Node* parent, const char* effectId, int z);
    // The same from a whole animation path; `imageFolder` is the image subdirectory beside it.
    void InitializePath(eng::Node* parent, const char* path, const char* imageFolder, int z);
    // Shows or hides the player together with its update.
    void Enable(bool enable);
    void Show(bool show) { Enable(show); }
    void Stop() { Enable(false); }
    // Nothing unless loaded: enables, then plays `set`'s animation (its own when null).
    void Play(const CSSUtil::tLoadSet* set, bool loop);
    // Disables and releases the animation.
    void Terminate();

    bool IsLoaded() const { return mLoaded; }
    bool IsEnabled() const { return mEnabled; }
    const CSSUtil::tLoadSet& Set() const { return mSet; }

private:
    CSSUtil::tLoadSet mSet;
    bool mLoaded = false;
    bool mEnabled = false;
};
