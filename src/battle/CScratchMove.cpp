/*
 * Turns finger movement into strokes, at most one per visit, and scratches them into the
 * defender's surface. A touch sets mLast, a move stretches mLine from there and raises mNew, and
 * Visit lowers mNew and hands the stroke to the mediator.
 */
#include "battle/CScratchMove.h"

#include "app/CAppSprite9.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShip.h"
#include "battle/CScratchEffect.h"
#include "engine/base/Log.h"

namespace {

// Opacity settings are fractions of full opacity.
constexpr float kFullOpacity = 255.0f;

// Cuts off the fraction: 0.25 gives 63.75 and so 63. Zero, negative and NaN values give 0, and 1
// or more gives 255.
uint8_t ToByte(float fraction) {
    const float value = fraction * kFullOpacity;
    if (!(value > 0.0f)) return 0;
    return value >= kFullOpacity ? 255 : static_cast<uint8_t>(value);
}

}  // namespace

CScratchMove* CScratchMove::create() {
    return eng::CreateInitialized<CScratchMove>();
}

uint8_t CScratchMove::SettingLevel() {
    return ToByte(CBattleSetting::gEtc.mScratchLevel);
}

void CScratchMove::Initialize(eng::Node* parent) {
    const CBattleSetting::tEtc& etc = CBattleSetting::gEtc;
    mLine = CAppSprite9::create(kLineFile, eng::Point(), eng::Point());
    if (mLine == nullptr)
        eng::LogError("CScratchMove: cannot load %s; the finger scratches nothing", kLineFile);
    if (parent) parent->addChild(this);
    if (mLine) {
        addChild(mLine);
        mLine->setVisible(false);
        mLine->setScale(etc.mFingerScale);
        mLine->setOpacity(ToByte(etc.mFingerOpacity));
    }
    mLevel = SettingLevel();
    setTouchMode(TouchMode::OneByOne);
    Show(false);
}

void CScratchMove::Show(bool show) {
    mShow = show;
    // The phase begins with no stroke: one left from an earlier phase (or the zero stroke made with
    // the line) would scratch where the finger never went.
    if (show) mNew = false;
    setTouchEnabled(show);
    setVisible(show);
}

bool CScratchMove::xtTouchesBegan(const eng::Point& point) {
    if (mLine == nullptr) return false;
    mLast = point;
    return true;
}

// A move refused because mNew is up leaves mLast alone, so the next stroke starts where the last
// accepted one ended and the trail has no gap.
void CScratchMove::xtTouchesMoved(const eng::Point& point) {
    if (mLine == nullptr || mNew) return;
    const float scale = mLine->getScale();
    // The line is itself scaled, so its ends are given in unscaled units: at scale 0.5 a
    // coordinate of 100 becomes 200.
    if (scale != 0.0f) mLine->Adjustment(mLast / scale, point / scale);
    mLast = point;
    mNew = true;
}

bool CScratchMove::Visit(CBattleDelegate* mediator, CScratchEffect* effect) {
    if (!mNew) return false;
    // Lowered before the checks, so a stroke that hits nothing does not block later moves.
    mNew = false;
    if (mediator == nullptr || mLine == nullptr) return false;
    if (!mediator->HitSprite9(mLine, mLevel)) return false;
    if (CBattleShip* defender = mediator->Defender()) defender->VisitPoints(mediator, mLevel);
    if (effect) effect->Look(mediator);
    return true;
}
