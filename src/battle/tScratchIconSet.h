// The prepared appear effect of one scratch target: its icon and the effect that plays when the target
// is opened. The set holds a reference on the icon and a share of the effect's front, never the effect
// itself: the effect belongs to the effect manager, which may end or remove it at any time, so the front
// finds it again before each use. Terminate asks the manager to remove an effect that never played.
#pragma once

#include <memory>

namespace eng {
class Sprite;
}  // namespace eng

// What a prepared appear effect offers the set (the battle's effects: a CEffect found through the
// manager by its handle). Once the effect is gone, both calls do nothing.
class IScratchIconEffect {
public:
    virtual ~IScratchIconEffect() = default;
    // Shown and playing, or hidden and stopped (CEffect::ShowAndPlay).
    virtual void ShowAndPlay(bool on) = 0;
    // Removes the effect from its manager with clean-up (CEffectManager::Remove); it is gone afterwards.
    virtual void RemoveFromManager() = 0;
    // True while the manager still holds the effect.
    virtual bool IsHeld() const = 0;
};

struct tScratchIconSet {
    tScratchIconSet() = default;
    tScratchIconSet(const tScratchIconSet& other);
    tScratchIconSet& operator=(const tScratchIconSet& other);
    ~tScratchIconSet();

    // Forgets both without freeing (after a played effect, which then ends by itself).
    void Null();
    // Keeps both (the icon retained), then Play(false): prepared, hidden and paused.
    void Regist(eng::Sprite* icon, std::shared_ptr<IScratchIconEffect> effect);
    // The icon shown with its updates and actions resumed, or hidden and paused; the effect shown and
    // played, or hidden and stopped.
    void Play(bool on);
    // Removes an effect that was never played, then forgets both.
    void Terminate();
    // A prepared effect the manager still holds, waiting for its icon to show.
    bool IsWaiting() const { return mEffect != nullptr && mEffect->IsHeld(); }

    // Retained while held.
    eng::Sprite* mIcon = nullptr;
    std::shared_ptr<IScratchIconEffect> mEffect;
};
