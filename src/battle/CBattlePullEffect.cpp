// The pull band and dot.
#include "battle/CBattlePullEffect.h"

#include "app/CAppSprite9.h"
#include "app/CAppTool.h"
#include "battle/CBattleSetting.h"
#include "effect/CCExtraAction.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionComposite.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

// Draws the pull as a dot or a band that share one blink. Only the dot runs the fade, built here
// as a repeated pair of opposite fades; Update copies its opacity to the band's sprite and so has
// to be called regularly while the band shows. Position chooses which of the two is visible and
// starts the blink through _Anim, which mAnimating holds to one start until Hide or Terminate
// clears it.
void CBattlePullEffect::RunBlink(uint8_t from) {
    // The fade runs to the opposite end: 255 goes to 0, any other start goes to 255.
    const uint8_t to = from == 255 ? 0 : 255;
    mDot->runAction(
        eng::Repeat::create(eng::Sequence::createWithTwoActions(CCFadeLoopTo::create(kBlinkHalf, from, to),
                                                                CCFadeLoopTo::create(kBlinkHalf, to, from)),
                            kBlinkTimes));
}

void CBattlePullEffect::Initialize(eng::Node* parent) {
    Terminate();
    mBand = CAppSprite9::create(kPicture, eng::Point(), eng::Point());
    mDot = eng::Sprite::create(kPicture);
    // Held by the effect too: it removes them itself in Terminate.
    if (mBand) mBand->retain();
    mDot->retain();
    if (parent) {
        if (mBand) parent->addChild(mBand);
        parent->addChild(mDot);
    }
    if (mBand) mBand->setVisible(false);
    mDot->setVisible(false);
    mDot->setPosition(eng::Point());
    if (!CBattleSetting::gIsBattleUI_CutIn) mDot->setScale(kDotScale);
    mDot->setOpacity(255);
    // mAnimating stays false here, so the first Position restarts this blink from full opacity.
    RunBlink(255);
}

void CBattlePullEffect::Position(const eng::Point& gun, const eng::Point& touch) {
    if (!mDot) return;
    // The comparison is strict: a distance of exactly kOnGunDistance already shows the band.
    if (CAppTool::Distance(gun, touch) < kOnGunDistance) {
        _VisibleSp0(true);
        mDot->setPosition(gun);
        _VisibleSp1(false);
    } else {
        _VisibleSp0(false);
        _VisibleSp1(true);
        if (mBand) mBand->Adjustment(gun, touch);
    }
    _Anim();
}

void CBattlePullEffect::_Anim() {
    if (mAnimating || !mDot) return;
    // The running blink must go first, or two fades would set the dot's opacity at once.
    mDot->stopAllActions();
    mDot->setOpacity(255);
    RunBlink(255);
    mAnimating = true;
}

void CBattlePullEffect::Update() {
    if (!mBand || !mDot || !mBand->isVisible()) return;
    // The dot is hidden while the band shows, yet its opacity remains the source of the blink.
    if (mBand->GetSprite()) mBand->GetSprite()->setOpacity(mDot->getOpacity());
}

void CBattlePullEffect::Show(bool show) {
    if (mBand) mBand->setVisible(show);
    if (mDot) mDot->setVisible(show);
    if (mEffect) mEffect->setVisible(show);
}

void CBattlePullEffect::Hide() {
    if (mBand) mBand->setVisible(false);
    if (mDot) {
        mDot->setVisible(false);
        mDot->stopAllActions();
    }
    // With the blink stopped, clearing the flag lets the next Position start a new one.
    mAnimating = false;
    if (mEffect && CEffectManager::mpInstance) CEffectManager::mpInstance->Remove(mEffect);
    mEffect = nullptr;
}

void CBattlePullEffect::_VisibleSp0(bool visible) {
    if (mDot && mDot->isVisible() != visible) mDot->setVisible(visible);
}

void CBattlePullEffect::_VisibleSp1(bool visible) {
    if (mBand && mBand->isVisible() != visible) mBand->setVisible(visible);
}

void CBattlePullEffect::Terminate() {
    if (mDot) {
        // The effect's own reference keeps the dot valid through the removal until the release
        // below.
        mDot->removeFromParentAndCleanup(true);
        mDot->release();
        mDot = nullptr;
    }
    if (mBand) {
        mBand->removeFromParentAndCleanup(true);
        mBand->release();
        mBand = nullptr;
    }
    if (mEffect && CEffectManager::mpInstance) CEffectManager::mpInstance->Remove(mEffect);
    mEffect = nullptr;
    mAnimating = false;
}
