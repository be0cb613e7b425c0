// The prepared appear effect of one scratch target (see the header).
#include "battle/tScratchIconSet.h"

#include <utility>

#include "engine/render/Sprite.h"

tScratchIconSet::tScratchIconSet(const tScratchIconSet& other) : mIcon(other.mIcon), mEffect(other.mEffect) {
    if (mIcon) mIcon->retain();
}

tScratchIconSet& tScratchIconSet::operator=(const tScratchIconSet& other) {
    if (this == &other) return *this;
    if (other.mIcon) other.mIcon->retain();
    eng::Sprite* previous = std::exchange(mIcon, other.mIcon);
    if (previous) previous->release();
    mEffect = other.mEffect;
    return *this;
}

tScratchIconSet::~tScratchIconSet() {
    Null();
}

void tScratchIconSet::Null() {
    if (eng::Sprite* icon = std::exchange(mIcon, nullptr)) icon->release();
    mEffect.reset();
}

void tScratchIconSet::Regist(eng::Sprite* icon, std::shared_ptr<IScratchIconEffect> effect) {
    if (icon) icon->retain();
    Null();
    mIcon = icon;
    mEffect = std::move(effect);
    Play(false);
}

void tScratchIconSet::Play(bool on) {
    if (mIcon) {
        mIcon->setVisible(on);
        if (on) {
            mIcon->resumeSchedulerAndActions();
        } else {
            mIcon->pauseSchedulerAndActions();
        }
    }
    if (mEffect) mEffect->ShowAndPlay(on);
}

void tScratchIconSet::Terminate() {
    // Held across the call: removing the effect may run its end action, which may reach this set.
    if (std::shared_ptr<IScratchIconEffect> effect = mEffect) effect->RemoveFromManager();
    Null();
}
