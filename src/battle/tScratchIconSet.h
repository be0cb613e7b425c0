// The prepared appear effect of one scratch target: its icon and the effect that plays when the target
// is opened. The set borrows both; the effect belongs to the effect manager, which Terminate asks to
// remove it. IScratchIconEffect is what the set needs of an effect.
#pragma once

namespace eng {
class Sprite;
}  // namespace eng

// What a prepared appear effect offers the set (the battle's effects: CEffect through the manager).
class IScratchIconEffect {
public:
    // Shown and playing, or hidden and stopped (CEffect::ShowAndPlay).
    virtual void ShowAndPlay(bool on) = 0;
    // Removes the effect from its manager with clean-up (CEffectManager::Remove); it is gone afterwards.
    virtual void RemoveFromManager() = 0;

protected:
    ~IScratchIconEffect() = default;
};

struct tScratchIconSet {
    tScratchIconSet() = default;

    // Forgets both without freeing (after a played effect, which then ends by itself).
    void Null();
    // Keeps both, then Play(false): prepared, hidden and paused.
    void Regist(eng::Sprite* icon, IScratchIconEffect* effect);
    // The icon shown with its updates and actions resumed, or hidden and paused; the effect shown and
    // played, or hidden and stopped.
    void Play(bool on);
    // Removes an effect that was never played, then forgets both.
    void Terminate();

    eng::Sprite* mIcon = nullptr;
    IScratchIconEffect* mEffect = nullptr;
};
