/*
 * Supplies the battle's fixed numbers and works out the few values that depend on them. Callers
 * read the constant records directly or ask the static functions, which keep no state, so they can
 * be called in any order. Counts and distances outside a curve's range are held at its end values.
 * The camera look-at point also depends on the current window size.
 */
#include "battle/CBattleSetting.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/CAppTool.h"

namespace {

// Every entry is 1, so chain depth leaves the bomb scale unchanged.
constexpr float kChainBomScales[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// Indexed by the combo count itself: 0 and 1 give 1, 2 gives 1.05, and 10 or more give 1.45.
constexpr float kComboBomScales[] = {1.0f, 1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f, 1.35f, 1.4f, 1.45f};

// Combo wait: seconds per combo step, and the most steps that count.
constexpr float kComboWaitStep = 0.25f;
constexpr unsigned kComboWaitMaxSteps = 10;

// Height rate: heights from 578 fall over 88 units per step of the zoom curve 1.8 - 0.6 r, which stops
// at 1.2 (two thirds of 1.8).
constexpr float kHeightBase = 578.0f;
constexpr float kHeightStep = 88.0f;
constexpr float kHeightMaxSteps = 2.0f;
constexpr float kHeightZoom = 1.8f;
constexpr float kHeightZoomPerStep = 0.6f;
constexpr float kHeightZoomMin = 1.2f;
// Must stay equal to kHeightZoomMin / kHeightZoom, or the rate jumps where the curve meets its
// floor.
constexpr float kHeightRateMin = 0.6666667f;

// Battle start zoom: ship points closer than 100 apart zoom to 2, 700 and more apart to 1.
constexpr float kStartNear = 100.0f;
constexpr float kStartRange = 600.0f;
constexpr float kStartZoomNear = 2.0f;
constexpr float kStartZoomFar = 1.0f;

template <size_t N>
float Clamped(const float (&table)[N], unsigned n) {
    return table[std::min<size_t>(n, N - 1)];
}

}  // namespace

// Designated initializers must follow the order in which the fields are declared. The widest zoom,
// 1.8, is the smaller number, so a clamp takes mMaxScale as its lower bound and mMinScale as its
// upper.
const CBattleSetting::tEtc CBattleSetting::gEtc = {
    .mMaxScale = 1.8f,
    .mUnused2 = 1.2f,
    .mMinScale = 6.5f,
    .mCanonW = 0.3f,
    .mCanonH = 0.4f,
    .mPullStartDistance = 100.0f,
    .mTurnZoom = 3.3f,
    .mChainBomDelay = 0.6f,
    .mCutZoom = 2.0f,
    .mUnused10 = 0.3f,
    .mUnused11 = 0.5f,
    .mTrushCells = 32,
    .mTrushWidth = 8,
    .mTrushHeight = 8,
    .mWeakEffectScale = 0.9f,
    .mFastSpeed = 3.0f,
    .mScratchMaskScale = 0.5f,
    .mBulletHpBase = 100,
    .mRareZoom = 4.0f,
    .mBomScaleMin = 0.1f,
    .mBomScaleMax = 1.1f,
    .mHitSlowTime0 = 0.2f,
    .mHitSlowTime1 = 0.5f,
    .mHitSlowTime2 = 3.0f,
    .mHitSlowRate0 = 0.05f,
    .mHitSlowRate1 = 0.03f,
    .mHitSlowRate2 = 0.05f,
    .mShadowR = 0,
    .mShadowG = 0,
    .mShadowB = 0,
    .mShadowOpacity = 200,
    .mMonsterHitStop = 0.06f,
    .mMonsterBomDelay = 0.1f,
    .mKnockBackRate = 1.333f,
    .mUnused35 = 0.2f,
    .mIsIconAppearEffect = 1,
    .mFingerScale = 1.4f,
    .mFingerOpacity = 1.0f,
    .mScratchLevel = 0.25f,
    .mUnused40 = 0.25f,
    .mScratchStartSwitch = 0,
    .mScratchTime = 10.0f,
    .mUnused43 = 3.0f,
    .mFireZoomOffset = 150.0f,
    .mHullHeightThreshold = 60.0f,
    .mUnused46 = 120.0f,
    .mShipSetupSwitch = 1,
    .mDamageTime = 1.2f,
    .mDamageShakeTime = 0.8f,
    .mDamageShakeAmplitude = 8.0f,
    .mVanishBlinkTime = 0.7f,
    .mVanishBlinkCount = 7,
    .mDuelDefenceUpBase = 0,
    .mDuelDefenceUpTurn = 5,
    .mDuelDefenceUpStep = 50,
    .mStartChance = 50,
};

const CBattleSetting::tCutParam CBattleSetting::gCutParam = {.mNormalZoom = 2.0f, .mScratchStartZoom = 3.5f};

const CBattleSetting::tSkillExpressParam CBattleSetting::gSkillExpressParam = {
    .mShrinkTime = 0.2f,
    .mGrowTime = 0.2f,
    .mRestScale = 1.0f,
    .mGrownScale = 1.2f,
    .mFadeUpTime = 1.0f,
    .mFullOpacity = 255.0f,
    .mFadeDownTime = 0.5f,
    .mDimOpacity = 127,
    .mUnused = 0.2f,
};

const bool CBattleSetting::gIsBattleUI_CutIn = true;

eng::Point CBattleSetting::tEtc::CameraLookatCanonW() const {
    const eng::Size win = CAppTool::WinSize();
    return eng::Point(win.width * mCanonW, win.height * mCanonH);
}

// The mask scale must not be 0. At 0.5 the inverse is 2 and the rate 4.
float CBattleSetting::tEtc::DeleteMpRate() const {
    const float inverse = 1.0f / mScratchMaskScale;
    return inverse * inverse;
}

// With a base of 100 and a rate of 4 this gives 25.
unsigned CBattleSetting::tEtc::BulletHp() const {
    return static_cast<unsigned>(static_cast<float>(mBulletHpBase) / DeleteMpRate());
}

// Only the horizontal distance counts. Points 400 apart give x = 0.5 and a zoom of 1.5.
// Subtracting x directly works because the near and far zooms differ by exactly 1; other zooms
// would need x multiplied by their difference.
float CBattleSetting::tCutParam::BattleStartScale(const eng::Point& p, const eng::Point& q) {
    const float x = (std::fabs(p.x - q.x) - kStartNear) / kStartRange;
    if (x < 0.0f) return kStartZoomNear;
    if (x > 1.0f) return kStartZoomFar;
    return kStartZoomNear - x;
}

float CBattleSetting::ChainBomScale(unsigned n) {
    return Clamped(kChainBomScales, n);
}

float CBattleSetting::ComboBomScale(unsigned n) {
    return Clamped(kComboBomScales, n);
}

// Zero is handled apart because n - 1 would wrap round to a huge unsigned number and yield the
// longest wait. A count of 4 waits 0.75 seconds; from 11 on it is 2.5.
float CBattleSetting::ComboWait(unsigned n) {
    const unsigned steps = n == 0 ? 0 : std::min(n - 1, kComboWaitMaxSteps);
    return static_cast<float>(steps) * kComboWaitStep;
}

// A height of 622 gives r = 0.5, a zoom of 1.5 and a rate of 1.5 / 1.8, about 0.83. The floor is
// reached at r = 1, so the last test covers heights between 666 and 754 and the earlier return
// those above.
float CBattleSetting::HeightToScaleRate(float h) {
    const float r = (h - kHeightBase) / kHeightStep;
    if (r < 0.0f) return 1.0f;
    if (r > kHeightMaxSteps) return kHeightRateMin;
    const float s = kHeightZoom - kHeightZoomPerStep * r;
    return s >= kHeightZoomMin ? s / kHeightZoom : kHeightRateMin;
}
