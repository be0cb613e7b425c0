#include "battle/tScratchIconSet.h"

#include "engine/render/Sprite.h"

void tScratchIconSet::Null() {
    mIcon = nullptr;
    mEffect = nullptr;
}

void tScratchIconSet::Regist(eng::Sprite* icon, IScratchIconEffect* effect) {
    mIcon = icon;
    mEffect = effect;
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
    if (mEffect) mEffect->RemoveFromManager();
    Null();
}
